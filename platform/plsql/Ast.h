#pragma once
// The parsed form of a block: declarations, statements, expressions and embedded SQL.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace plsql {

// Type of a variable as declared; conversions happen on assignment.
struct VarType {
    enum Kind { Any, Number, Integer, Varchar, Date, Boolean };
    Kind kind = Any;
    int length = 0;        // VARCHAR2(n), characters
    int precision = -1;    // NUMBER(p[,s])
    int scale = -1;
    bool notNull = false;
};

// Something outside SQL that an embedded statement reads: becomes a bind.
struct SqlRef {
    enum Kind { Var, Field, SqlCode, SqlErrm, RowCount, Found, NotFound };
    Kind kind = Var;
    int slot = -1;           // variable or record slot
    std::string field;       // record field (upper case)
    std::string bindName;    // the generated bind's name
};

// Embedded SQL with block variables turned into generated binds.
struct SqlTemplate {
    std::string sql;
    std::vector<SqlRef> refs;
    std::vector<std::string> blockBinds;   // :names of the caller's binds it uses
};

// Where an assignment or an INTO / OUT argument writes.
struct Target {
    enum Kind { None, Var, Bind };
    Kind kind = None;
    int slot = -1;
    std::string name;        // bind name, or the variable's name for messages
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
    enum Kind {
        Literal, Var, Bind, Field, SqlCode, SqlErrm, SqlAttr,
        Neg, Not, And, Or, Add, Sub, Mul, Div, Concat,
        Eq, Ne, Lt, Le, Gt, Ge, IsNull, IsNotNull, Like, Between, In,
        Nvl,
        Call,       // name(args): a host routine, else evaluated by the database
        Name,       // a dotted name: a routine without arguments, else by the database
        Sql         // evaluated by the database as SELECT <sql> FROM DUAL
    };
    Kind kind = Literal;
    data::Value value;                 // Literal
    int slot = -1;                     // Var, Field (record slot)
    std::string name;                  // Bind, Field, Call, Name; SqlAttr: ROWCOUNT/FOUND/NOTFOUND/ISOPEN
    bool negated = false;              // NOT LIKE / NOT BETWEEN / NOT IN
    std::vector<ExprPtr> args;
    std::vector<std::string> argNames; // Call: "" or the name before =>
    std::vector<Target> argTargets;    // Call: where an OUT value may go back
    SqlTemplate sql;                   // Call (fallback), Name (fallback), Sql
};

struct Block;
struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using StmtList = std::vector<StmtPtr>;

struct Stmt {
    enum Kind {
        Assign, If, ForQuery, ForRange, While, Loop, Exit, Sql, SelectInto, Call,
        Commit, Rollback, Null, Raise, RaiseAppError, Nested
    };
    Kind kind = Null;
    int line = 0;
    Target target;                     // Assign; ForRange/ForQuery: loop slot in target.slot
    ExprPtr expr;                      // Assign value, While/Exit condition, range low
    ExprPtr expr2;                     // range high
    bool reverse = false;
    std::vector<ExprPtr> conds;        // If: conditions, in order
    std::vector<StmtList> branches;    // If: one per condition, then ELSE when present
    StmtList body;                     // loops
    SqlTemplate sql;                   // Sql, SelectInto, ForQuery
    std::vector<Target> into;          // SELECT INTO / RETURNING INTO
    bool returning = false;
    int code = 0;                      // Raise: Oracle error number of a named exception (0: re-raise)
    ExprPtr call;                      // Call: an Expr of kind Call
    std::unique_ptr<Block> block;      // Nested
};

struct VarDecl {
    int slot = -1;
    std::string name;
    VarType type;
    int typeOfSlot = -1;               // x%TYPE of another variable
    bool constant = false;
    ExprPtr init;
};

struct Handler {
    std::vector<int> codes;            // Oracle error numbers caught; empty with others
    bool others = false;
    StmtList body;
};

struct Block {
    std::vector<VarDecl> decls;
    StmtList body;
    std::vector<Handler> handlers;
};

struct Program {
    std::string text;
    Block block;
    std::vector<VarType> slotTypes;    // per variable slot
    std::vector<std::string> slotNames;
    std::vector<bool> slotIsRecord;
    std::vector<bool> slotReadOnly;    // constants and loop indexes
    std::vector<std::string> procedures;   // routines called as statements, checked before running
};

} // namespace plsql
