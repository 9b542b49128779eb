#pragma once
// Pieces of the SQLite driver shared by its source files.
#include <functional>
#include <map>
#include <optional>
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
    std::function<std::vector<std::string>(const std::string&)> sysdateDefaults;     // table -> columns DEFAULT SYSDATE
    // A name followed by "@LINK": the schema the link's database is attached under, once the
    // session has attached it (ORA-02019 for a link the workstation does not know, ORA-12541
    // for one whose file cannot be opened).
    std::function<std::string(const std::string&)> linkSchema;
    // A routine of a linked database runs: its names without a link are that database's
    // (but for the session-private tables, which `isPrivate` tells by their flat name).
    std::string defaultLink;
    std::function<bool(const std::string&)> isPrivate;
};

// What a column's declared type lets it hold: a text of `length` characters (VARCHAR2(n),
// CHAR(n)), or a number of `precision` digits, `scale` of them decimals (NUMBER(p, s)).
struct Limits {
    int length = 0;
    int precision = 0, scale = 0;
    std::string type;              // "VARCHAR2(1)", "NUMBER(15,2)"
};
// The limits of a declared type; nullopt when it has none (DATE, CLOB, NUMBER).
std::optional<Limits> limitsOf(const std::string& declared);
// The column constraint that keeps a value within `declared` ("" when it has no limits). It is
// named "<SCHEMA>.<TABLE>.<COLUMN> <type>", which the driver reads back when it fails, and uses
// only what the stock sqlite3 tool evaluates too.
std::string columnCheck(const std::string& flatTable, const std::string& column, const std::string& declared);
// A table's stored CREATE TABLE text with the constraints of columnCheck on every column that
// lacks them and SYSDATE defaults in their stock form; "" when nothing changes. A column that
// `definedSql` (the table's CREATE TABLE as the stand-in defines it now) declares with a type
// that holds more takes that type.
std::string withColumnChecks(const std::string& flatTable, const std::string& createSql,
                             const std::string& definedSql = "");
// DEFAULT SYSDATE as a schema holds it: the workstation's clock in days since 1899-12-30.
extern const char* const kStockSysdate;
// The length LENGTH measured last on this thread (what a failed length check held).
long long lastMeasuredLength();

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
    std::vector<std::string> routines;     // the package routines the statement calls
    bool callsWriter = false;              // one of them writes (the session marks it)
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
    // session knows the column's declared type; TO_CHAR(col) stands as '@@C<n>(@@col@@C<n>)@@',
    // a cast for a whole-number column.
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
    // Binds written into a NUMBER(p, s) column and used nowhere else: rounded to `scale`
    // decimals as Oracle stores them.
    struct Rounded {
        std::string bind;
        int scale = 0;
    };
    std::vector<Rounded> roundedBinds;
};

// Name of the table-valued function behind TABLE(<routine>(...)).
std::string pipeName(const std::string& routine);
// "KALDO_VEN.PEDIDO" -> "KALDO_VEN__PEDIDO"; "KALDO.DUAL" -> "DUAL".
std::string flatName(const std::string& schema, const std::string& name);
// A table of a linked database as the translation names it among its tables: "MASTER.KALDO_VEN__PEDIDO"
// (flat names hold no "."); linkOfTable/tableOfLinked take it apart ("" and the name itself
// for a table of the session's own database).
std::string linkedTable(const std::string& link, const std::string& flat);
std::string linkOfTable(const std::string& table);
std::string tableOfLinked(const std::string& table);

// The Oracle error for an SQLite result code and message.
data::DatabaseError sqliteError(int code, const std::string& msg, const std::string& stmt);

// Raises data::DatabaseError (ORA-00900 family) for text it cannot read.
Translation translate(const std::string& oracleSql, const TranslateContext& ctx);


// Oracle SQL functions on a connection; `session` is handed back to the callbacks.
void registerFunctions(sqlite3* db, void* session);


} // namespace sqlite::detail
