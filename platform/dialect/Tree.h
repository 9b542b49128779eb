#pragma once
// The Oracle dialect's token tree: statements read into tokens, parenthesised runs nested
// into groups, and the helpers that walk a level of it. Each driver renders the tree in its
// own engine's SQL.
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Connection.h"

namespace dialect {

std::string upper(std::string s);
bool iequals(const std::string& a, const std::string& b);
// KALDO and the KALDO_* schemas.
bool isSchema(const std::string& upperName);

enum class T { Ident, QIdent, String, Number, Bind, Op, Group, Raw };

struct Node {
    T type = T::Raw;
    std::string text;                 // rendered SQLite text (upper-cased for identifiers)
    std::string orig;                 // Oracle text as the user wrote it (for column headings)
    std::vector<Node> kids;           // for Group
    std::vector<std::string> parts;   // dotted name parts (Ident with dots)
    bool name = false;                // a (possibly dotted) name
    std::string callName, callArgs;   // a routine call: its name and argument text
    std::string link;                 // the database link after the name ("MASTER"), upper case
};

// Raises ORA-00900 for text the translator cannot read.
[[noreturn]] void syntax(const std::string& what, const std::string& sql);

// Tokens of a statement (identifiers upper case, comments dropped; a database link after a
// name goes onto the name's token).
std::vector<Node> tokenize(const std::string& s);
// Nests parenthesised runs into Group nodes.
std::vector<Node> nest(const std::vector<Node>& toks, size_t& i, bool inner, const std::string& sql);

bool isOp(const Node& n, const char* op);
bool isKw(const Node& n, const char* kw);
bool isKwAny(const Node& n, std::initializer_list<const char*> kws);
// Words that end an expression or start a clause (never an alias).
const std::set<std::string>& reserved();
bool isAliasToken(const Node& n);

// The level as text, tokens separated by blanks where they need them.
std::string render(const std::vector<Node>& level);
std::string renderNode(const Node& n);
// The statement's own text of a node or of the run [a, b) (for column headings).
std::string origOf(const Node& n);
std::string origOf(const std::vector<Node>& v, size_t a, size_t b);
Node raw(std::string text, std::string orig);
// A string literal of the text.
std::string quoteText(const std::string& s);
std::vector<std::vector<Node>> splitCommas(const std::vector<Node>& v);
long long numberAfter(const std::vector<Node>& lv, size_t i, const std::string& sql);

// Joins identifier chains (A.B.C) into one name node (with the link of its last part).
std::vector<Node> joinNames(std::vector<Node> in);
// The column a lone name refers to: (alias or "", column), or empty when it is no column.
std::optional<std::pair<std::string, std::string>> columnRef(const Node& c);
bool plainName(const std::string& t);

// Operand bounds around || and the arithmetic operators, on one level.
size_t unitStart(const std::vector<Node>& lv, size_t e);
size_t operandEnd(const std::vector<Node>& lv, size_t a, const std::string& sql);
bool isArith(const Node& n);
// The left operand of ||: the arithmetic before it counts too (|| ranks with + and -).
size_t operandStart(const std::vector<Node>& lv, size_t e);
// The right operand of ||: one term, with the * and / that bind tighter.
size_t concatOperandEnd(const std::vector<Node>& lv, size_t a, const std::string& sql);

// UPDATE T A SET A.COL = ...: the columns of SET are named without their table.
void unqualifySet(std::vector<Node>& lv);
// DELETE T WHERE ...: DELETE FROM T WHERE ...
void deleteFrom(std::vector<Node>& lv);

// The simple block forms run without the interpreter:
//   BEGIN a.b.c(:x, 1, p => :y); :r := a.b.f(:x); COMMIT; ROLLBACK; NULL; END;
struct SimpleArg {
    std::string name;          // named argument, upper case, or empty
    std::string bind;          // bind name without the colon, or empty for a literal
    bool isNull = false;
    bool isNumber = false;
    std::string literal;       // text of a number or string literal
};
struct SimpleStep {
    enum Kind { Call, Commit, Rollback, Null } kind = Call;
    std::string target;        // bind receiving a function result
    std::string routine;       // as written, upper case
    std::vector<SimpleArg> args;
};
bool parseSimpleBlock(const std::string& sql, std::vector<SimpleStep>& steps);

} // namespace dialect
