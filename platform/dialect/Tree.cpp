// The Oracle dialect's token tree, shared by the drivers' translators.
#include "platform/dialect/Tree.h"

#include <cctype>

#include "platform/dialect/DatabaseLink.h"
#include "platform/dialect/Errors.h"

namespace dialect {

// Maps byte for byte, so the length and all offsets stay the same. The cast is needed because
// toupper is undefined for negative char values.
std::string upper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool iequals(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Compares case-sensitively, so the name must already be upper case. KALDO and KALDO_X match,
// KALDO2 does not.
bool isSchema(const std::string& n) {
    return n == "KALDO" || n.rfind("KALDO_", 0) == 0;
}


// Does not return, so callers go on after it without a check of their own.
[[noreturn]] void syntax(const std::string& what, const std::string& sql) {
    throw dialect::errors::invalidStatement(sql, what);
}

// Yields a flat list; parentheses come out as plain operators for nest to pair up. In each token,
// text is the form later steps compare and render, and orig the form kept for showing the source.
std::vector<Node> tokenize(const std::string& s) {
    std::vector<Node> out;
    size_t i = 0, n = s.size();
    auto isIdStart = [](unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; };
    auto isId = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; };
    while (i < n) {
        unsigned char c = s[i];
        if (std::isspace(c)) { ++i; continue; }
        // A link is no token of its own but is stored on the name just before it. After anything
        // else, @ falls through to the operators.
        if (c == '@' && !out.empty() && (out.back().type == T::Ident || out.back().type == T::QIdent)) {
            std::string link;
            i = readDatabaseLink(s, i, link);
            if (link.empty()) syntax("database link name expected after @", s);
            out.back().link = link;
            continue;
        }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            auto e = s.find("*/", i + 2);
            // An unterminated comment swallows the rest of the text instead of raising an error.
            i = e == std::string::npos ? n : e + 2;
            continue;
        }
        Node t;
        if (c == '\'') {
            size_t j = i + 1;
            std::string v = "'";
            for (;;) {
                if (j >= n) syntax("quoted string not properly terminated", s);
                if (s[j] == '\'') {
                    // A doubled quote stays doubled and the outer quotes are kept, so text remains
                    // a complete SQL literal: 'it''s' comes out unchanged.
                    if (j + 1 < n && s[j + 1] == '\'') { v += "''"; j += 2; continue; }
                    break;
                }
                v += s[j++];
            }
            v += "'";
            t.type = T::String;
            t.text = t.orig = v;
            i = j + 1;
        } else if (c == '"') {
            auto e = s.find('"', i + 1);
            if (e == std::string::npos) syntax("missing closing quote", s);
            t.type = T::QIdent;
            t.text = t.orig = s.substr(i, e - i + 1);
            // The name without its quotes goes into parts, while text keeps them; the quotes
            // preserve the case and keep the name from matching a keyword.
            t.parts = {s.substr(i + 1, e - i - 1)};
            i = e + 1;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            size_t j = i;
            while (j < n && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) {
                // Stops before a range operator, so 1..5 splits into 1, .. and 5.
                if (s[j] == '.' && j + 1 < n && s[j + 1] == '.') break;   // 1..5
                ++j;
            }
            // The E belongs to the number only when a digit or sign follows; otherwise 1E gives
            // the number 1 and the identifier E.
            if (j < n && (s[j] == 'e' || s[j] == 'E') && j + 1 < n &&
                (std::isdigit(static_cast<unsigned char>(s[j + 1])) || s[j + 1] == '-' || s[j + 1] == '+')) {
                j += 2;
                while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            }
            t.type = T::Number;
            t.text = t.orig = s.substr(i, j - i);
            i = j;
        } else if (c == ':' && i + 1 < n && (isId(static_cast<unsigned char>(s[i + 1])))) {
            // The colon stays in the token's text, so readers of the bare name cut it off. An
            // assignment := does not get here, because = is no name character.
            size_t j = i + 1;
            while (j < n && isId(static_cast<unsigned char>(s[j]))) ++j;
            t.type = T::Bind;
            t.text = t.orig = s.substr(i, j - i);
            i = j;
        } else if (isIdStart(c)) {
            size_t j = i;
            while (j < n && isId(static_cast<unsigned char>(s[j]))) ++j;
            t.type = T::Ident;
            // Unquoted names are folded to upper case in orig too, so the typed case survives only
            // in the statement itself.
            t.text = t.orig = upper(s.substr(i, j - i));
            i = j;
        } else {
            // Two-character operators are tried first, or <= would split into < and =.
            static const char* two[] = {"||", "<=", ">=", "<>", "!=", ":=", "=>", ".."};
            std::string op(1, char(c));
            for (auto* w : two)
                if (s.compare(i, 2, w) == 0) { op = w; break; }
            t.type = T::Op;
            // Later steps need to know only one spelling of inequality; orig keeps the one that
            // was written.
            t.text = t.orig = op == "!=" ? "<>" : op;
            if (op == "!=") t.orig = "!=";
            i += op.size();
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Nests parenthesised runs into Group nodes.
std::vector<Node> nest(const std::vector<Node>& toks, size_t& i, bool inner, const std::string& sql) {
    // The index i is shared with the recursive calls: an inner call consumes its own closing
    // parenthesis and leaves i just behind it, where the outer level goes on. The inner flag tells
    // whether a closing parenthesis is due, so both a stray and a missing one raise an error.
    std::vector<Node> level;
    while (i < toks.size()) {
        const Node& t = toks[i];
        if (t.type == T::Op && t.text == "(") {
            ++i;
            Node g;
            g.type = T::Group;
            g.kids = nest(toks, i, true, sql);
            level.push_back(std::move(g));
            continue;
        }
        if (t.type == T::Op && t.text == ")") {
            if (!inner) syntax("unexpected )", sql);
            ++i;
            return level;
        }
        level.push_back(t);
        ++i;
    }
    if (inner) syntax("missing right parenthesis", sql);
    return level;
}

bool isOp(const Node& n, const char* op) { return n.type == T::Op && n.text == op; }
// kw must be given in upper case. Quoted names have another type and joined names have name set,
// so neither "FROM" in quotes nor A.FROM counts as the keyword.
bool isKw(const Node& n, const char* kw) { return n.type == T::Ident && !n.name && n.text == kw; }
bool isKwAny(const Node& n, std::initializer_list<const char*> kws) {
    for (auto k : kws)
        if (isKw(n, k)) return true;
    return false;
}

// Words that cannot be a bare alias or column. unitStart also uses the set to tell a minus sign
// from a subtraction.
const std::set<std::string>& reserved() {
    static const std::set<std::string> r = {
        "WHERE", "ON", "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "FULL", "CROSS", "SET", "GROUP", "ORDER",
        "HAVING", "UNION", "MINUS", "INTERSECT", "CONNECT", "START", "WHEN", "THEN", "ELSE", "END", "AND",
        "OR", "NOT", "IN", "IS", "AS", "USING", "VALUES", "SELECT", "FROM", "INTO", "FOR", "WITH", "NATURAL",
        "LIMIT", "RETURNING", "PARTITION", "BY", "ASC", "DESC", "NULLS", "LIKE", "BETWEEN", "CASE", "DISTINCT",
        "ALL", "EXISTS", "NULL", "ROWS", "RANGE", "OVER", "ESCAPE", "ANY", "SOME", "PRIOR", "NOWAIT", "WAIT",
        "MODE", "SHARE", "EXCLUSIVE", "OFFSET", "FETCH", "LOG", "ERRORS"};
    return r;
}

// A quoted name qualifies even when it spells a reserved word.
bool isAliasToken(const Node& n) {
    if (n.type == T::QIdent) return true;
    return n.type == T::Ident && !n.name && !reserved().count(n.text);
}

std::string renderNode(const Node& n) {
    if (n.type == T::Group) return "(" + render(n.kids) + ")";
    return n.text;
}

// Tokens are parted by one blank except around dots, before commas and between a name and its
// group, so NVL ( A , 0 ) renders as NVL(A, 0). Keywords are identifiers as well, which gives
// IN(1, 2).
std::string render(const std::vector<Node>& level) {
    std::string out;
    for (size_t i = 0; i < level.size(); ++i) {
        std::string t = renderNode(level[i]);
        if (!out.empty()) {
            char last = out.back();
            bool glue = last == '(' || last == '.' || t == ")" || t == "," || t == "." ||
                        (level[i].type == T::Group && i > 0 && (level[i - 1].type == T::Ident || level[i - 1].name));
            if (!glue) out += ' ';
        }
        out += t;
    }
    return out;
}

std::string origOf(const Node& n) {
    if (n.type == T::Group) {
        std::string s = "(";
        for (size_t i = 0; i < n.kids.size(); ++i) s += origOf(n.kids[i]);
        return s + ")";
    }
    return n.orig;
}

std::string origOf(const std::vector<Node>& v, size_t a, size_t b) {
    std::string s;
    for (size_t i = a; i < b; ++i) {
        std::string o = origOf(v[i]);
        // keep a blank between two words ("A AS B" stays readable)
        if (!s.empty() && (std::isalnum(static_cast<unsigned char>(s.back())) || s.back() == '_') && !o.empty() &&
            (std::isalnum(static_cast<unsigned char>(o[0])) || o[0] == '_'))
            s += ' ';
        s += o;
    }
    return s;
}

// isKw and isOp check the node type, so finished text in a Raw node is not taken for a keyword or
// operator by later rules.
Node raw(std::string text, std::string orig) {
    Node n;
    n.type = T::Raw;
    n.text = std::move(text);
    n.orig = std::move(orig);
    return n;
}

// Doubles inner quotes, so O'X becomes 'O''X'.
std::string quoteText(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        r += c;
        if (c == '\'') r += '\'';
    }
    return r + "'";
}
// Joins identifier chains (A.B.C) into one name node.
std::vector<Node> joinNames(std::vector<Node> in) {
    // S.T.C becomes one node with three parts and name set, while a lone word gets one part,
    // leaves name false and can still match as a keyword. Group nodes are moved over without
    // joining the names inside them.
    std::vector<Node> out;
    for (size_t i = 0; i < in.size(); ++i) {
        Node& t = in[i];
        if ((t.type == T::Ident || t.type == T::QIdent)) {
            Node nm = t;
            nm.parts = {t.type == T::QIdent ? t.parts[0] : t.text};
            size_t j = i;
            while (j + 2 < in.size() + 0 && isOp(in[j + 1], ".") &&
                   (in[j + 2].type == T::Ident || in[j + 2].type == T::QIdent)) {
                nm.parts.push_back(in[j + 2].type == T::QIdent ? in[j + 2].parts[0] : in[j + 2].text);
                nm.text += "." + in[j + 2].text;
                nm.orig += "." + in[j + 2].orig;
                // The tokenizer hangs a link on the last word before @, so for A.B@L it is lifted
                // from B to the joined name.
                if (!in[j + 2].link.empty()) nm.link = in[j + 2].link;
                j += 2;
            }
            // A trailing star goes into text and orig but not into parts, so T.* still has a
            // single part and name stays false.
            if (j + 2 < in.size() + 1 && j + 1 < in.size() && isOp(in[j + 1], ".") && j + 2 < in.size() &&
                isOp(in[j + 2], "*")) {
                nm.text += ".*";
                nm.orig += ".*";
                j += 2;
            }
            nm.name = nm.parts.size() > 1;
            out.push_back(std::move(nm));
            i = j;
            continue;
        }
        out.push_back(std::move(t));
    }
    return out;
}

// The column a lone name refers to: (alias or "", column), or empty when it is no column.
std::optional<std::pair<std::string, std::string>> columnRef(const Node& c) {
    // A.ID gives {"A", "ID"} and ID gives {"", "ID"}. A joined name counts only while its text
    // equals its orig, that is, while no rewrite has changed it; one with three parts is refused,
    // and so is a lone quoted name.
    std::vector<std::string> parts;
    if (c.type == T::Ident && !c.name && !reserved().count(c.text)) parts = {c.text};
    else if (c.name && c.text == c.orig && c.text.find('*') == std::string::npos) parts = c.parts;
    else if (c.type == T::Raw && plainName(c.text) && c.text.find('*') == std::string::npos) {
        // Raw text has no parts, so it is split at its last dot.
        size_t dot = c.text.rfind('.');
        parts = dot == std::string::npos ? std::vector<std::string>{c.text}
                                         : std::vector<std::string>{c.text.substr(0, dot), c.text.substr(dot + 1)};
    } else return std::nullopt;
    if (parts.empty() || parts.size() > 2) return std::nullopt;
    return std::pair<std::string, std::string>{parts.size() == 2 ? upper(parts[0]) : "", upper(parts.back())};
}

// Digits and dots pass as well as letters, so this only rules out blanks, quotes, parentheses and
// operators other than the star.
bool plainName(const std::string& t) {
    if (t.empty()) return false;
    for (char c : t)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '*' || c == '$' || c == '#'))
            return false;
    return true;
}

// Operand bounds around "||": returns [a, b) of the operand ending at e (exclusive).
size_t unitStart(const std::vector<Node>& lv, size_t e) {
    // Looks left from e, which must be at least 1, and returns the index where the unit ending
    // there begins.
    size_t a = e - 1;
    if (isKw(lv[a], "END")) {
        int depth = 0;
        // Starts on the END itself, which brings depth to 1; inner CASE ... END pairs cancel out,
        // and the CASE that returns depth to 0 is the matching one.
        for (size_t k = a + 1; k-- > 0;) {
            if (isKw(lv[k], "END")) ++depth;
            else if (isKw(lv[k], "CASE") && --depth == 0) return k;
        }
        return a;
    }
    // A group behind a name is a call's argument list, so the name comes along. Behind words such
    // as IN or THEN the group stands alone.
    if (lv[a].type == T::Group && a > 0 && (lv[a - 1].type == T::Ident || lv[a - 1].type == T::Raw) &&
        !isKwAny(lv[a - 1], {"IN", "AND", "OR", "NOT", "WHEN", "THEN", "ELSE", "SELECT", "EXISTS", "VALUES", "WHERE"}))
        --a;
    // The minus is a sign when it opens the level or follows an operator or reserved word: it is
    // taken in A * - B but left in A - B, where it subtracts.
    if (a > 0 && isOp(lv[a - 1], "-") &&
        (a == 1 || (lv[a - 2].type == T::Op && lv[a - 2].text != ")") ||
         (lv[a - 2].type == T::Ident && !lv[a - 2].name && reserved().count(lv[a - 2].text))))
        --a;
    return a;
}

// The forward counterpart of unitStart: returns the index just past one term, counting a leading
// minus, a whole CASE ... END, or a name with its argument group. A CASE without its END runs to
// the end of the level.
size_t operandEnd(const std::vector<Node>& lv, size_t a, const std::string& sql) {
    size_t b = a;
    if (b >= lv.size()) syntax("missing expression", sql);
    if (isOp(lv[b], "-") && b + 1 < lv.size()) ++b;
    if (isKw(lv[b], "CASE")) {
        int depth = 0;
        for (size_t k = b; k < lv.size(); ++k) {
            if (isKw(lv[k], "CASE")) ++depth;
            else if (isKw(lv[k], "END") && --depth == 0) return k + 1;
        }
        return lv.size();
    }
    if ((lv[b].type == T::Ident || lv[b].type == T::Raw) && b + 1 < lv.size() && lv[b + 1].type == T::Group)
        return b + 2;
    return b + 1;
}

bool isArith(const Node& n) {
    return isOp(n, "+") || isOp(n, "-") || isOp(n, "*") || isOp(n, "/");
}

// The left operand of ||: the arithmetic before it counts too (|| ranks with + and -).
size_t operandStart(const std::vector<Node>& lv, size_t e) {
    // For A * 2 + B || C the start moves from B at 4 to 2 and then to A at 0, so the whole sum is
    // the operand. The guard a >= 2 ensures a node exists before the operator.
    size_t a = unitStart(lv, e);
    while (a >= 2 && isArith(lv[a - 1])) a = unitStart(lv, a - 1);
    return a;
}

// The right operand of ||: one term, with the * and / that bind tighter.
size_t concatOperandEnd(const std::vector<Node>& lv, size_t a, const std::string& sql) {
    // In A || B * 2 + C the operand is B * 2. The + C stays outside and applies to the finished
    // chain.
    size_t b = operandEnd(lv, a, sql);
    while (b + 1 < lv.size() && (isOp(lv[b], "*") || isOp(lv[b], "/"))) b = operandEnd(lv, b + 1, sql);
    return b;
}

long long numberAfter(const std::vector<Node>& lv, size_t i, const std::string& sql) {
    bool neg = false;
    // The tokenizer gives a minus as its own token, so -5 arrives as two nodes.
    if (i < lv.size() && isOp(lv[i], "-")) { neg = true; ++i; }
    if (i >= lv.size() || lv[i].type != T::Number) syntax("number expected", sql);
    long long v = std::stoll(lv[i].text);
    return neg ? -v : v;
}


// Commas inside parentheses do not split, since they sit in a Group: F(A, B), C gives two pieces.
// The result holds at least one piece, so an empty list yields one empty piece, not none.
std::vector<std::vector<Node>> splitCommas(const std::vector<Node>& v) {
    std::vector<std::vector<Node>> out(1);
    for (const auto& n : v) {
        if (isOp(n, ",")) out.emplace_back();
        else out.back().push_back(n);
    }
    return out;
}


// Accepts BEGIN, a run of COMMIT, ROLLBACK, NULL or routine calls with plain arguments, then END;
// anything else gives false, as does text that cannot be tokenized. Steps are appended while
// reading, so after false the vector may hold a partial list and must not be used.
bool parseSimpleBlock(const std::string& sql, std::vector<SimpleStep>& steps) {
    std::vector<Node> t;
    try {
        t = tokenize(sql);
    } catch (const data::DatabaseError&) {
        return false;
    }
    size_t i = 0;
    auto kw = [&](const char* w) { return i < t.size() && t[i].type == T::Ident && t[i].text == w; };
    auto op = [&](const char* o) { return i < t.size() && t[i].type == T::Op && t[i].text == o; };
    if (!kw("BEGIN")) return false;
    ++i;
    for (;;) {
        if (kw("END")) {
            ++i;
            if (op(";")) ++i;
            // The semicolon after END is optional, but nothing may follow it and an empty block is
            // refused.
            return i == t.size() && !steps.empty();
        }
        SimpleStep st;
        if (kw("COMMIT")) { st.kind = SimpleStep::Commit; ++i; }
        else if (kw("ROLLBACK")) { st.kind = SimpleStep::Rollback; ++i; }
        else if (kw("NULL")) { st.kind = SimpleStep::Null; ++i; }
        else {
            if (i < t.size() && t[i].type == T::Bind) {
                st.target = t[i].text.substr(1);
                ++i;
                if (!op(":=")) return false;
                ++i;
            }
            // Any identifier is taken as a routine name at first. A statement such as UPDATE T SET
            // is turned away further down, because no parenthesis or semicolon follows its first
            // word.
            if (i >= t.size() || t[i].type != T::Ident) return false;
            st.routine = t[i++].text;
            while (op(".") && i + 1 < t.size() && t[i + 1].type == T::Ident) {
                st.routine += "." + t[i + 1].text;
                i += 2;
            }
            // The link sits on the last word of the name, which is the token just passed.
            if (!t[i - 1].link.empty()) st.routine += "@" + t[i - 1].link;   // the linked database's routine
            if (op("(")) {
                ++i;
                if (op(")")) ++i;
                else
                    for (;;) {
                        SimpleArg a;
                        if (i + 1 < t.size() && t[i].type == T::Ident && t[i + 1].type == T::Op && t[i + 1].text == "=>") {
                            a.name = t[i].text;
                            i += 2;
                        }
                        bool neg = false;
                        // A minus is accepted before a number only; before a bind, a text or NULL
                        // the block is refused.
                        if (op("-")) { neg = true; ++i; }
                        if (i >= t.size()) return false;
                        const Node& v = t[i];
                        if (v.type == T::Bind && !neg) a.bind = v.text.substr(1);
                        else if (v.type == T::Number) { a.isNumber = true; a.literal = (neg ? "-" : "") + v.text; }
                        else if (v.type == T::String && !neg) {
                            // Undoes the literal form: the outer quotes go and doubled ones become
                            // single, so 'it''s' gives it's. An empty text is marked as null.
                            std::string s = v.text.substr(1, v.text.size() - 2), u;
                            for (size_t k = 0; k < s.size(); ++k) {
                                u += s[k];
                                if (s[k] == '\'' && k + 1 < s.size() && s[k + 1] == '\'') ++k;
                            }
                            a.literal = u;
                            a.isNull = u.empty();
                        } else if (v.type == T::Ident && v.text == "NULL" && !neg) a.isNull = true;
                        else return false;
                        ++i;
                        st.args.push_back(a);
                        if (op(",")) { ++i; continue; }
                        if (op(")")) { ++i; break; }
                        return false;
                    }
            }
        }
        if (!op(";")) return false;
        ++i;
        steps.push_back(std::move(st));
    }
}

// UPDATE T A SET A.COL = ...: the columns of SET are named without their table.
void unqualifySet(std::vector<Node>& lv) {
    // Needs the dots still as separate tokens, so it must run before joinNames. Without a SET, i
    // is already past the end and nothing changes.
    size_t i = 0;
    while (i < lv.size() && !isKw(lv[i], "SET")) ++i;
    bool itemStart = true;
    for (++i; i < lv.size() && !isKwAny(lv[i], {"WHERE", "RETURNING"});) {
        if (itemStart && i + 3 < lv.size() && lv[i].type == T::Ident && isOp(lv[i + 1], ".") &&
            lv[i + 2].type == T::Ident && isOp(lv[i + 3], "=")) {
            lv.erase(lv.begin() + i, lv.begin() + i + 2);
        }
        // True only right after SET or a comma, so targets lose their table but values keep it:
        // A.X = A.Y + 1 becomes X = A.Y + 1.
        itemStart = isOp(lv[i], ",");
        ++i;
    }
}

// DELETE T becomes DELETE FROM T, so later steps find the table behind FROM in both spellings. A
// DELETE that ends the level is left alone.
void deleteFrom(std::vector<Node>& lv) {
    for (size_t i = 0; i + 1 < lv.size(); ++i)
        if (isKw(lv[i], "DELETE") && !isKw(lv[i + 1], "FROM")) {
            Node f;
            f.type = T::Ident;
            f.text = f.orig = "FROM";
            lv.insert(lv.begin() + i + 1, std::move(f));
        }
}

} // namespace dialect
