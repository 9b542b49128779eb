#pragma once
// Database links in statements ("kaldo_ven.item_pedido_lote@MASTER"): a name followed by "@"
// and a link names an object of the database the link leads to (data/Links.h). The tokenizer
// keeps the link on the name; what follows is what both drivers read of a statement's links.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Connection.h"

namespace dialect {

// `at` is on the '@' after a name: the index just past the link's name, which goes into
// `name` (upper case; empty when no name follows the '@').
size_t readDatabaseLink(const std::string& s, size_t at, std::string& name);

// "KALDO.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER" -> {"KALDO.PKG_RPL.ENABLE_REPLICATION_MODE",
// "MASTER"}; a name without a link gives an empty link.
std::pair<std::string, std::string> splitLink(const std::string& qualifiedName);

// What a statement names: the links it reaches, and whether it names an object of the
// session's own database as well (a schema's table, view, sequence or routine, a session
// table; DUAL is on both).
struct LinkUse {
    std::set<std::string> links;
    bool local = false;
};
LinkUse linkUse(const std::string& sql);

// The statement's text with each "@LINK" after a name left out: what the linked database
// runs of a statement that names its objects alone.
std::string withoutLinks(const std::string& sql);

// INSERT INTO t [(columns)] SELECT ... FROM ... whose target is in one database and whose
// source rows are read in the other ("" is the session's own database): the rows are read
// where they are and written where they go, one statement on each side. A select item that
// names the target's objects (its sequence's NEXTVAL) is evaluated where the row is written;
// one that names the source's, where it is read; the others on the session's own side, as a
// distributed statement evaluates them where it is issued. Nothing when the statement is not
// of that form.
struct ShippedInsert {
    std::string targetLink, sourceLink;
    std::string select;   // the source's query, its columns in `fetched` order
    std::string insert;   // INSERT ... VALUES with each fetched column as :<fetched[k]>
    std::vector<std::string> fetched;
};
std::optional<ShippedInsert> shippedInsert(const std::string& sql);

} // namespace dialect
