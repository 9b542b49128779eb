#pragma once
// Pieces of the PostgreSQL driver shared by its source files.
#include <functional>
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/dialect/Session.h"
#include "platform/dialect/Tree.h"

typedef struct pg_conn PGconn;

namespace postgres::detail {

using namespace dialect;

// What the database links of a session (Links.cpp) ask of a session of this driver: the
// session that coordinates them and each session on a linked database.
class LinkSession {
public:
    virtual ~LinkSession() = default;
    // A statement or a routine in the Oracle dialect, as the session's caller runs it.
    virtual long long linkRun(const std::string& sql, data::Params& params, data::ResultSet* out) = 0;
    virtual data::Value linkCall(const std::string& routine, std::vector<dialect::RoutineArg>& args) = 0;
    // A transaction of the session is open (work neither committed nor rolled back).
    virtual bool linkWorkOpen() const = 0;
    // Opens the session's transaction when none is (its work from now on is inside it).
    virtual void linkBegin() = 0;
    virtual void linkCommit() = 0;
    virtual void linkRollback() = 0;
    // Ends the transaction prepared for a two-phase commit under `gid` (PREPARE TRANSACTION):
    // the transaction is then the server's, until COMMIT PREPARED or ROLLBACK PREPARED.
    virtual void linkPrepare(const std::string& gid) = 0;
    // SAVEPOINT, ROLLBACK TO SAVEPOINT and RELEASE of the open transaction.
    virtual void linkSavepoint(const std::string& name) = 0;
    virtual void linkRollbackTo(const std::string& name) = 0;
    virtual void linkRelease(const std::string& name) = 0;
    virtual PGconn* linkHandle() const = 0;
};
// The session of a connection of this driver (nullptr for others).
LinkSession* linkSessionOf(data::Connection& c);

// A new connection with the parameters of `c` (the same server, database and login); the
// caller checks its status and PQfinishes it. `startOnly`: begun without waiting, for the
// caller to complete with PQconnectPoll.
PGconn* connectLike(PGconn* c, bool startOnly = false);

// What the translator asks of the session while it rewrites a statement.
struct TranslateContext {
    std::function<bool(const std::string&)> isRoutine;             // qualified name, upper case
    std::function<std::string(const std::string&)> resolveRoutine;  // "PKG.FN" -> "KALDO.PKG.FN" or ""
    std::function<bool(const std::string&)> isSessionTable;        // "KALDO.CLAUSULA_IN"
    std::function<std::string(const std::string&)> resolveSequence; // "SQ_X" -> "KALDO_VEN.SQ_X" or ""
    // The server's type of a column ("text", "numeric", "timestamp"), "" when unknown;
    // the table as written ("KALDO_VEN.PEDIDO").
    std::function<std::string(const std::string&, const std::string&)> columnType;
    // The server's type names of the columns of a query in its own SQL (empty when it cannot
    // tell): a set operation's NULL items take the type of a later branch's column.
    std::function<std::vector<std::string>(const std::string&)> describe;
};

enum class StatementKind { Query, Dml, Ddl, Block, LockTable, SetRole, Commit, Rollback, Empty, SessionTable };

struct Translation {
    StatementKind kind = StatementKind::Query;
    std::string sql;                       // the server's text, binds as $1, $2, ...
    std::vector<std::string> binds;        // bind names (without the colon) in $n order
    std::vector<std::string> before;       // run first (the schema a DDL statement creates in)
    std::string name;                      // SET ROLE: the role; session table: its Oracle name
    std::string password;                  // SET ROLE ... IDENTIFIED BY
    bool forUpdate = false;                // SELECT ... FOR UPDATE: takes row locks
    // INSERT, UPDATE, DELETE or MERGE of a session-private table: its server name
    // ("kaldo__clausula_in"); "" when the statement changes a table of the database.
    std::string sessionTableChanged;
    bool view = false;                     // CREATE OR REPLACE VIEW (`name` holds it)
    // Headings of the top-level select list as Oracle reports them, in order; a "*" item
    // leaves the server's names for the columns it stands for.
    std::vector<std::string> headings;
    bool star = false;
    int hidden = 0;                        // trailing columns that only order the rows
    // The binds ($n order, 0-based) that bound a range (<, <=, >, >=, BETWEEN, LIKE, also
    // through a function of them): how many rows the statement takes depends on their values.
    std::vector<int> rangePlaces;
    bool patternRange = false;             // one of them by BETWEEN or LIKE
    // Binds the server cannot type from the text ($n order, 0-based): each place the bind
    // stands is alone in the select list of the query or of a table it reads from (taken as
    // text), the one argument of TRUNC (of a date or a number: no type chosen) or a whole
    // argument of a package routine (of any type).
    // `truncBinds`: those of them that stand in a TRUNC or a routine's arguments.
    std::vector<int> untypedBinds, truncBinds;
};

// The server's name of a session-private table: "KALDO.CLAUSULA_IN" -> "kaldo__clausula_in".
std::string sessionTableName(const std::string& oracleName);

// Raises data::DatabaseError (ORA-00900 family) for text it cannot read.
Translation translate(const std::string& oracleSql, const TranslateContext& ctx);

} // namespace postgres::detail
