#pragma once
// Pieces of the SQLite driver shared by its source files.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/dialect/Oracle.h"
#include "platform/dialect/Tree.h"

struct sqlite3;

namespace sqlite::detail {

using namespace dialect;

// What the translator asks of the session while it rewrites a statement.
struct TranslateContext {
    std::function<bool(const std::string&)> isRoutine;            // qualified name, upper case
    std::function<std::string(const std::string&)> resolveRoutine; // "PKG.FN" -> "KALDO.PKG.FN" or ""
    std::function<std::string(const std::string&, const std::string&)> columnType;   // table, column -> "NUMBER(10)", "" unknown
};

enum class StatementKind { Query, Dml, Ddl, Block, LockTable, SetRole, CreateSequence, DropSequence,
                           Commit, Rollback, Empty };

struct Translation {
    StatementKind kind = StatementKind::Query;
    std::string sql;                       // SQLite text (may hold several statements for DDL)
    std::vector<std::string> extra;        // further statements to run after `sql`
    bool temporary = false;                // session-private table (runs on every session)
    bool deleteOnCommit = false;           // ... whose rows go at every commit (`name` holds it)
    bool view = false;                     // CREATE VIEW: dateColumns/columnSources describe its columns
    // CREATE SEQUENCE / SET ROLE details
    std::string name;
    long long start = 1, increment = 1;
    std::string password;
    std::string target;                    // DML: the flat name of the table written
    bool forUpdate = false;                // SELECT ... FOR UPDATE (its row locks dropped)
    int rownumSlots = 0;
    std::vector<bool> dateColumns;         // result columns known to hold dates
    std::set<std::string> starDates;       // SELECT *: columns of nested selects known to hold dates
    // Result columns computed from one column (TRUNC(R.DATA), NVL(DATA, ...)): the tables
    // and column it may come from; a DATE there makes the result a date.
    struct Source {
        std::vector<std::string> tables;
        std::string column;
    };
    std::vector<Source> columnSources;
    // Columns whose type decides how they turn to text (TO_CHAR(col), 'x' || col): the text
    // holds the placeholder '@@T<n>@@' for each, replaced by 'D' (a date) or 'N' once the
    // session knows the column's declared type.
    std::vector<Source> typeProbes;
    // Binds written into a column (INSERT ... VALUES, UPDATE ... SET) or compared with one
    // (col = :b, col BETWEEN :a AND :b): text bound there converts to the column's type as
    // Oracle converts it. `tables` are the tables the column may belong to.
    struct BindTarget {
        std::string bind;
        std::vector<std::string> tables;
        std::string column;
    };
    std::vector<BindTarget> bindTargets;
    // How often each bind appears in the statement: one also used outside its targets
    // keeps its text there (a number column compares with it by its own affinity).
    std::map<std::string, int> bindUses;
};

// Name of the table-valued function behind TABLE(<routine>(...)).
std::string pipeName(const std::string& routine);
// "KALDO_VEN.PEDIDO" -> "KALDO_VEN__PEDIDO"; "KALDO.DUAL" -> "DUAL".
std::string flatName(const std::string& schema, const std::string& name);

// The Oracle error for an SQLite result code and message.
data::DatabaseError sqliteError(int code, const std::string& msg, const std::string& stmt);

// Raises data::DatabaseError (ORA-00900 family) for text it cannot read.
Translation translate(const std::string& oracleSql, const TranslateContext& ctx);


// Oracle SQL functions on a connection; `session` is handed back to the callbacks.
void registerFunctions(sqlite3* db, void* session);


} // namespace sqlite::detail
