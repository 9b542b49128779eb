#pragma once
// The PostgreSQL driver: data::Connection over a libpq session, speaking the Oracle dialect
// (translated on prepare, with the brenvo extension's functions in the server), with the
// same C++ package routines and session state as the SQLite stand-in.
//
// A session behaves as an Oracle session: its changes open a transaction that lasts until
// COMMIT or ROLLBACK, a failed statement undoes only itself, DDL commits, writers lock the
// rows they change (so another session's open window blocks only a writer of the very same
// rows), readers never wait, and a lock wait gives up after the lock timeout with ORA-00054.
// Session language settings are the Brazilian ones, as on SQLite.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/data/Database.h"
#include "platform/dialect/Session.h"

typedef struct pg_conn PGconn;

namespace postgres {

// How long a session waits for another session's lock before it gives up with ORA-00054
// (sessions opened from now on; 30 seconds unless set).
void setLockTimeout(int milliseconds);

// How a session meets a server that does not answer (sessions opened or connected again from
// now on, by every copy of this driver in the process; 0 leaves a bound out):
// - connectSeconds bounds a logon (and a connection made again): ORA-12170 past it;
// - keepaliveSeconds of silence on a connection have the system check that the server's
//   machine is there (three checks, a third of it apart), so a peer gone is noticed;
// - answerSeconds bound a statement's wait for a server that says nothing: after most of it in
//   silence (all but a third, or connectSeconds when less) the server is asked, on a connection
//   of its own whose logon and question take the rest, whether it still works on it: a long
//   statement or a list it is sending goes on (the wait starts again), a server that does not
//   answer is given up with ORA-03135 once answerSeconds have passed (the connection shut, an
//   open transaction lost; the next statement connects again).
// The address's own libpq settings (connect_timeout, keepalives...) win.
struct Timeouts {
    int connectSeconds = 10;
    int keepaliveSeconds = 30;
    int answerSeconds = 30;
};
void setTimeouts(const Timeouts& t);
Timeouts timeouts();

// True for a "postgresql://" or "postgres://" connection URI.
bool isUri(const std::string& text);

// A session on the server. `conninfo` is a URI or "key=value" pairs; a password given here
// (from the settings) is used instead of the one of the connection text or of the
// password file; a database named here is used instead of the connection text's.
// ORA-01017 for a refused logon, ORA-12541 when no server answers.
std::unique_ptr<data::Connection> open(const std::string& conninfo, const std::string& password = {},
                                       const std::string& database = {});
// A second connection on a handle that another connection opened: it shares the session.
std::unique_ptr<data::Connection> attach(PGconn* handle);
// A separate session on the database of `peer`, logged on as `user` with `password`: the
// server checks them.
std::unique_ptr<data::Connection> openSession(PGconn* peer, const std::string& user, const std::string& password);

// The session behind a connection made by this driver, or of a handle (nullptr for others).
dialect::Session* sessionOf(data::Connection& c);
dialect::Session* sessionOf(PGconn* handle);

// Creates the server's SQL functions of the routines the server module runs (the stand-in's
// package routines, in their packages' schemas) and gives them to the connection's session;
// the database's owner runs it once the schemas are there. Commits.
void installRoutines(data::Connection& c);

// The data layer's driver for handles of either engine: a handle this driver opened (a
// PostgreSQL session of this process) is attached, and a second session logged on to its
// server, here; any other handle goes to `embedded`.
data::Driver withServer(data::Driver embedded);

// A login of the server (CREATE ROLE ... LOGIN, or a new password for one there already),
// member of `role` when given; the password goes as the server's SCRAM verifier, made here,
// never as text. Commits.
void createLogin(data::Connection& c, const std::string& user, const std::string& password, const std::string& role = {});

// The server role `role` (made when missing, without a login) may read and write every table
// and take every sequence of the database's schemas (the system's and the extension's aside).
// Commits.
void grantUse(data::Connection& c, const std::string& role);

// A row trigger of the server: after the events on `table` (Oracle names), for each row,
// runs `statement` (the Oracle dialect, translated here) with :KEY bound to the row's `key`
// column, once for the old row and once more for the new one when its key differs. `events`
// is "INSERT", "UPDATE", "DELETE" or several joined by " OR "; `changed`, for UPDATE alone,
// fires it only when that column's value changes. Made again when it is there. Commits.
struct RowTrigger {
    std::string name;
    std::string table;
    std::string events;
    std::string changed;
    std::string key;
    std::string statement;
};
void createRowTrigger(data::Connection& c, const RowTrigger& t);

// Only the table's owner (the installation's, and the server's superusers) may read or write
// `table` (a qualified name): every grant on it is taken back. Commits.
void keepPrivate(data::Connection& c, const std::string& table);

// The server's statistics of the database's tables gathered again and their pages marked as
// seen by every transaction (VACUUM (ANALYZE)), as its autovacuum does some time after a load:
// the planner estimates the rows of the searches by them, and reads an index alone where the
// table's pages need not be read. Commits.
void analyze(data::Connection& c);

// The tables and views of the connected database ("schema.name", lower case) outside the
// server's own schemas and the extension's, whoever owns them; read only.
std::vector<std::string> tables(data::Connection& c);

// A statement of the server's own SQL, untranslated, on the connection's session (what the Oracle
// dialect has no words for: the install's advisory locks), sent and waited for as the session's
// statements are, so that a server fallen silent ends it with ORA-03135 (the next statement
// connects again). The first column of each row (none: NULL).
std::vector<std::optional<std::string>> serverCommand(data::Connection& c, const std::string& sql);

// Puts the brenvo extension into the connected database, or brings an older one up to this
// program's version: CREATE EXTENSION brenvo, or ALTER EXTENSION brenvo UPDATE, when the server
// has its files; otherwise, given the path of the built module, its scripts are run with that
// path (a superuser's session, as in tests). Returns whether it installed or updated it
// (the stand-in is installed again then); nothing is done when it is current.
bool installExtension(data::Connection& c, const std::string& modulePath = {});

// The workstation's links (data/Links.h) that lead to a server's database, put into the
// connected database by its owner: for each link the postgres_fdw foreign server of its address
// ("brenvo_link_<link>") with the link's login as the user mapping of every local user, and the
// linked database's KALDO schemas imported as foreign tables into schemas named
// "<link>__<schema>" (what a statement that reads both databases reads of the linked one; made
// again at each install, so they follow the linked database's tables); and the table where the
// two-phase commits over links record their decisions (schema brenvo_link). The server's
// superuser puts postgres_fdw into the database (CREATE EXTENSION postgres_fdw) when the owner
// may not. ORA-12541 for a link whose server does not answer. Commits.
void installLinks(data::Connection& c);
// Whether every such link of the workstation has its foreign tables in the database, their
// foreign server leading to the database the link's address names now.
bool linksInstalled(data::Connection& c);

namespace testing {
// Called at the steps of a two-phase commit over links ("preparada": the linked parts are
// prepared, this database's commit comes next; "decidida": committed here, the prepared
// parts are committed next), for tests that stop a server there.
void onTwoPhaseStep(std::function<void(const std::string&)> hook);
} // namespace testing

} // namespace postgres
