#pragma once
// The database links of a server session: a link that leads to another server's database is a
// session of this driver on it, opened the first time a statement names the link.
// - A statement that names the linked database's objects alone runs there, on that session;
//   a routine or a sequence called with the link too.
// - INSERT INTO t@L ... SELECT ... FROM <this database's tables>, and the other way round:
//   the rows are read where they are and written where they go (dialect::shippedInsert).
// - Any other statement that reads both databases runs here, the linked tables read through
//   the foreign tables that installLinks put into this database (postgres_fdw): it reads the
//   linked database's committed rows. A link given another address since they were put in has
//   them put in again where it leads now, on a connection of their own, before the statement
//   runs (refused, ORA-02080, while the session's transaction holds the old ones).
// A statement that names a link given another address while the session's transaction has
// work on the database it led to is refused (ORA-02080) until the transaction ends.
// The work done over links stays in the session's transaction: it is committed with the
// session's own work in two phases (the linked transactions prepared, the decision recorded in
// this database within its own commit, then the prepared ones committed), and a prepared
// transaction that a failure left behind is resolved by the decision the next time the link
// opens: committed when the decision was, rolled back when it was not.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Links.h"
#include "platform/postgres/Internal.h"

namespace postgres::detail {

/// @name The links' foreign tables in this database (LinkInstall.cpp)
// The database a link's address leads to, whatever login it names (libpq's defaults where it
// names no server or port), and the one a link's foreign server here leads to (none: no server).
struct LinkTarget {
    std::string host, port, database;
    bool operator==(const LinkTarget&) const = default;
};
LinkTarget linkTarget(const std::string& address);
std::optional<LinkTarget> installedLink(PGconn* c, const std::string& link);
// The transaction of the session of `c` has read the link's foreign tables (it holds them).
bool usesForeignTables(PGconn* c, const std::string& link);
// Puts the links' foreign servers and tables into the database of `c`, in a transaction of its
// own, committed; DatabaseError when it cannot.
void installLinks(PGconn* c, const std::vector<data::DatabaseLink>& links);

class Links {
public:
    explicit Links(LinkSession& local) : local_(local) {}
    ~Links();
    Links(const Links&) = delete;
    Links& operator=(const Links&) = delete;

    // Runs a statement that names a link where it goes; nothing when it runs here (it names no
    // link, or reads both databases: the caller runs it, its linked tables the foreign ones).
    std::optional<long long> run(const std::string& sql, data::Params& params, data::ResultSet* out);
    // "PKG.FN@LINK": the routine of the linked database.
    static bool isLinked(const std::string& routine);
    data::Value call(const std::string& routine, std::vector<dialect::RoutineArg>& args);

    // A linked session has work neither committed nor rolled back.
    bool workOpen() const;
    // Commits the linked sessions' work with the session's own: `commitLocal` commits this
    // session's transaction (which `localWork` says holds work of its own), `rollbackLocal`
    // undoes it when the whole cannot be committed.
    void commit(const std::function<void()>& commitLocal, const std::function<void()>& rollbackLocal, bool localWork);
    // Undoes the linked sessions' work (the session's own is the caller's).
    void rollback();
    // This session's transaction went with its connection: the linked work goes too.
    void abandon();

    // A block brackets its statements: on failure the linked work it did is undone too.
    struct Mark {
        std::vector<std::string> savepoints;   // links whose open work had a savepoint made
        std::vector<std::string> open;         // links with work open when the block began
    };
    Mark blockStart();
    void blockEnd(const Mark& m, bool failed, bool committedInside);

private:
    struct Linked {
        std::string name, address;
        std::unique_ptr<data::Connection> conn;
        LinkSession* s = nullptr;
        bool lost = false;          // its transaction went with its connection
        bool recover = true;        // prepared transactions of this coordinator may be left there
    };
    Linked& linked(const std::string& link, const std::string& stmt);
    template <class F>
    auto onLink(Linked& l, const std::string& stmt, F f) -> decltype(f());
    long long ship(const std::string& sql, data::Params& params);
    void recover(Linked& l);
    std::string coordinator();
    void finish(Linked& l, const std::string& gid, bool commit);
    void foreignTablesInstalled(const std::string& link, const std::string& stmt);
    void followLinks();

    LinkSession& local_;
    std::map<std::string, Linked> linked_;
    std::map<std::string, bool> installed_;   // link -> its foreign tables are in this database
    unsigned long long linksSeen_ = 0;
    std::string coordinator_;
    unsigned long long transactions_ = 0;
};

} // namespace postgres::detail
