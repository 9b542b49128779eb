#pragma once
// Database links in statements ("kaldo_ven.item_pedido_lote@MASTER").
#include <cctype>
#include <string>

#include "platform/data/Connection.h"

namespace dialect {

// `at` is on the '@' after a name: the index just past the link's name. The stand-in knows one
// link, MASTER (the master plant's database), and it leads back to this same database, as a
// loopback link does, so the link is dropped; any other link raises ORA-02019.
inline size_t skipDatabaseLink(const std::string& s, size_t at) {
    size_t e = at + 1;
    std::string link;
    while (e < s.size() && (std::isalnum(static_cast<unsigned char>(s[e])) || s[e] == '_'))
        link += char(std::toupper(static_cast<unsigned char>(s[e++])));
    if (link != "MASTER")
        throw data::DatabaseError("ORA-02019", "connection description for remote database not found", s);
    return e;
}

} // namespace dialect
