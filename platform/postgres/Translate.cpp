// Oracle dialect -> PostgreSQL: the shared token tree, rendered level by level in the
// server's SQL. Unquoted names stay unquoted (the server folds them, as Oracle does, only
// to lower case); Oracle's functions become the brenvo extension's; DATE is timestamp(0)
// and its arithmetic in days is the extension's operators.
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "platform/dialect/Rules.h"
#include "platform/postgres/Internal.h"

namespace postgres::detail {

std::string sessionTableName(const std::string& oracleName) {
    std::string n;
    for (char c : oracleName) n += c == '.' ? std::string("__") : std::string(1, char(std::tolower(static_cast<unsigned char>(c))));
    return n;
}

namespace {

// The longest name the server keeps (NAMEDATALEN - 1 bytes).
const size_t kMaxName = 63;

std::string quoteName(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        q += c;
        if (c == '"') q += '"';
    }
    return q + "\"";
}

bool plainUpperName(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_' ||
              c == '$' || c == '#'))
            return false;
    return true;
}

// The quoted parts of a dotted name written in capitals, as the server keeps them (lower
// case): A."NOME" is a.nome; a part with small letters stays as written.
std::string foldQuotedParts(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && !(text[end] == '"' && (end + 1 >= text.size() || text[end + 1] != '"'))) end += text[end] == '"' ? 2 : 1;
        std::string inner = text.substr(i + 1, end - i - 1);
        if (plainUpperName(inner)) {
            for (char& c : inner) c = char(std::tolower(static_cast<unsigned char>(c)));
            out += quoteName(inner);
        } else {
            out += text.substr(i, end + 1 - i);
        }
        i = end + 1;
    }
    return out;
}

// Functions whose Oracle meaning the extension gives (brenvo.<name>).
const std::set<std::string>& extensionFunctions() {
    static const std::set<std::string> f = {"TO_CHAR", "TO_DATE", "TO_NUMBER", "TRUNC", "ROUND", "ADD_MONTHS",
                                            "LAST_DAY", "MONTHS_BETWEEN", "SUBSTR", "INSTR", "LPAD", "RPAD",
                                            "LTRIM", "RTRIM", "LENGTH", "REPLACE", "MOD", "INITCAP", "TRANSLATE"};
    return f;
}

// Oracle's column types as the server's.
void mapTypes(std::vector<Node>& lv) {
    std::vector<Node> out;
    for (size_t i = 0; i < lv.size(); ++i) {
        Node n = lv[i];
        bool group = i + 1 < lv.size() && lv[i + 1].type == T::Group;
        if (n.type == T::Ident && !n.name) {
            const std::string& t = n.text;
            if (t == "VARCHAR2" || t == "NVARCHAR2" || t == "VARCHAR" || t == "CHAR" || t == "NCHAR") {
                std::string text = t == "CHAR" || t == "NCHAR" ? "CHAR" : "VARCHAR";
                if (group) {
                    // VARCHAR2(40 CHAR), VARCHAR2(40 BYTE)
                    const auto& k = lv[i + 1].kids;
                    text += "(" + (k.empty() ? std::string("1") : k[0].text) + ")";
                    ++i;
                }
                out.push_back(raw(text, n.orig));
                continue;
            }
            if (t == "NUMBER" || t == "NUMERIC" || t == "DECIMAL") {
                std::string text = "NUMERIC";
                if (group) {
                    std::string args = render(lv[i + 1].kids);
                    if (args.find('*') == std::string::npos) text += "(" + args + ")";
                    ++i;
                }
                out.push_back(raw(text, n.orig));
                continue;
            }
            if (t == "INTEGER" || t == "INT" || t == "SMALLINT") { out.push_back(raw("NUMERIC(38)", n.orig)); continue; }
            if (t == "DATE") { out.push_back(raw("TIMESTAMP(0)", n.orig)); continue; }
            if (t == "CLOB" || t == "NCLOB" || t == "LONG") { out.push_back(raw("TEXT", n.orig)); continue; }
            if (t == "BLOB" || t == "RAW") {
                if (group) ++i;
                out.push_back(raw("BYTEA", n.orig));
                continue;
            }
            if (t == "FLOAT" || t == "BINARY_DOUBLE") {
                if (group) ++i;
                out.push_back(raw("DOUBLE PRECISION", n.orig));
                continue;
            }
        }
        out.push_back(std::move(n));
    }
    lv = std::move(out);
}

bool isNumberLiteral(const std::vector<Node>& a) {
    return (a.size() == 1 && a[0].type == T::Number) || (a.size() == 2 && isOp(a[0], "-") && a[1].type == T::Number);
}
bool isStringLiteral(const std::vector<Node>& a) { return a.size() == 1 && a[0].type == T::String; }
// A number literal written as text: DECODE(x, 1, 'A', 2, 0) gives '0' as Oracle does.
std::string asText(const std::vector<Node>& a) { return quoteText(render(a)); }

// The schema where a linked database's schema has its foreign tables: "MASTER__KALDO_VEN".
std::string linkedSchema(const std::string& schema, const std::string& link) {
    return link.empty() ? schema : link + "__" + schema;
}

struct Rewriter {
    const TranslateContext& ctx;
    const std::string& sql;
    Translation& tr;
    std::vector<std::pair<std::string, std::string>> levelTables{};   // alias, table as written
    std::vector<std::pair<std::string, std::string>> scannedTables{};  // the same, found before rewriting
    int subqueries = 0;

    std::string routineName(const std::vector<std::string>& P) {
        std::string q;
        for (size_t k = 0; k < P.size(); ++k) q += (k ? "." : "") + P[k];
        if (ctx.isRoutine && ctx.isRoutine(q)) return q;
        if (ctx.resolveRoutine && !isSchema(P[0])) return ctx.resolveRoutine(q);
        return "";
    }

    // "KALDO.PKG_KALDO.GET_EMPRESA" -> kaldo."PKG_KALDO.GET_EMPRESA": the server function of a
    // package routine, in the schema of its package.
    static std::string routineFunction(const std::string& q) {
        auto dot = q.find('.');
        return q.substr(0, dot) + "." + quoteName(q.substr(dot + 1));
    }

    std::string tableText(const std::string& schema, const std::string& name) {
        std::string full = schema + "." + name;
        if (name == "DUAL") return "brenvo.dual";
        if (ctx.isSessionTable && ctx.isSessionTable(full)) return "pg_temp." + sessionTableName(full);
        return full;
    }

    // The type of (alias, column) in the tables of this level, "" when unknown.
    std::string typeOf(const std::pair<std::string, std::string>& ref) {
        if (!ctx.columnType) return "";
        std::string found;
        for (auto& [al, table] : levelTables.empty() ? scannedTables : levelTables) {
            if (!ref.first.empty() && al != ref.first) continue;
            std::string t = ctx.columnType(table, ref.second);
            if (t.empty()) continue;
            if (!found.empty() && found != t) return "";
            found = t;
        }
        return found;
    }
    bool isTextColumn(const std::vector<Node>& a) {
        if (a.size() != 1) return false;
        auto ref = columnRef(a[0]);
        if (!ref) return false;
        std::string t = typeOf(*ref);
        return t == "text" || t == "character varying" || t == "character";
    }

    // A text by its kind alone: a string literal, a text column, or a call of a function that
    // gives text (already rewritten: "brenvo.substr" or "UPPER" before its arguments).
    bool isTextOperand(const std::vector<Node>& a) {
        if (isStringLiteral(a) || isTextColumn(a)) return true;
        if (a.size() != 2 || a[1].type != T::Group || (a[0].type != T::Raw && a[0].type != T::Ident)) return false;
        std::string fn;
        for (char c : a[0].text) fn += char(std::toupper(static_cast<unsigned char>(c)));
        if (fn.rfind("BRENVO.", 0) == 0) fn = fn.substr(7);
        static const std::set<std::string> text = {"SUBSTR", "TRIM", "LTRIM", "RTRIM", "UPPER", "LOWER", "INITCAP",
                                                   "LPAD", "RPAD", "REPLACE", "TRANSLATE", "CHR", "TO_CHAR"};
        return text.count(fn) > 0;
    }

    // Oracle's number functions read a text argument as the number it writes (ORA-01722 when it
    // is none): TO_CHAR(c, 'FM990') and TRUNC(c) of a VARCHAR2 column convert c first. TO_CHAR
    // of a text alone, and TRUNC or ROUND with a date format, keep it. `args`: the call's
    // arguments, rewritten.
    void numbersFromText(const std::string& fn, std::vector<Node>& args) {
        auto parts = splitCommas(args);
        if (parts.empty() || parts[0].empty()) return;
        std::set<size_t> numbers;   // the arguments that are numbers
        if (fn == "TO_CHAR") {
            if (parts.size() >= 2) numbers = {0};
        } else if (fn == "TRUNC" || fn == "ROUND") {
            if (parts.size() == 1 || !isStringLiteral(parts[1])) numbers = {0};
        } else if (fn == "MOD" || fn == "POWER") {
            numbers = {0, 1};
        } else if (fn == "ABS" || fn == "SIGN" || fn == "FLOOR" || fn == "CEIL") {
            numbers = {0};
        }
        if (numbers.empty()) return;
        std::vector<Node> out, arg;
        size_t k = 0;
        auto put = [&] {
            if (numbers.count(k) && isTextOperand(arg))
                out.push_back(raw("brenvo.to_number(" + render(arg) + ")", origOf(arg, 0, arg.size())));
            else
                out.insert(out.end(), arg.begin(), arg.end());
            arg.clear();
        };
        for (Node& n : args) {
            if (!isOp(n, ",")) {
                arg.push_back(std::move(n));
                continue;
            }
            put();
            out.push_back(std::move(n));
            ++k;
        }
        put();
        args = std::move(out);
    }

    // NVL(a, b): COALESCE, with a number literal given as text where a is text.
    std::string nvl(const std::vector<Node>& args) {
        auto parts = splitCommas(args);
        if (parts.size() != 2) syntax("NVL takes two arguments", sql);
        std::string b = render(parts[1]);
        if (isNumberLiteral(parts[1]) && (isStringLiteral(parts[0]) || isTextColumn(parts[0]))) b = asText(parts[1]);
        if (isNumberLiteral(parts[0]) && isStringLiteral(parts[1])) b = render(parts[1]);
        return "COALESCE(" + render(parts[0]) + ", " + b + ")";
    }

    // NVL(column, k) <op> m with literals k and m of the column's kind, standing alone in a
    // condition: the same truth on the bare column, "(c IS NULL OR c <op> m)" when k passes
    // the test, else "(c IS NOT NULL AND c <op> m)". The planner reads the column's statistics
    // for it (for COALESCE it guesses) and an index of the column serves it. `at` is the NVL
    // token in `lv`, `prev` the token before it; gives the tokens it stands for, 0 when it
    // does not apply.
    size_t nvlComparison(const std::vector<Node>& lv, size_t at, const Node* prev, std::string& text) {
        if (prev && !isKwAny(*prev, {"WHERE", "AND", "OR", "ON", "WHEN", "HAVING", "NOT"}) && !isOp(*prev, "("))
            return 0;
        if (at + 3 >= lv.size() || lv[at + 2].type != T::Op) return 0;
        const std::string op = lv[at + 2].text;
        static const std::set<std::string> ops = {"=", "<>", "<", "<=", ">", ">="};
        if (!ops.count(op)) return 0;
        size_t lit = at + 3, end = lit + 1;
        bool negative = false;
        if (isOp(lv[lit], "-") && end < lv.size() && lv[end].type == T::Number) {
            negative = true;
            ++lit;
            ++end;
        }
        if (lv[lit].type != T::Number && lv[lit].type != T::String) return 0;
        if (end < lv.size() && !isKwAny(lv[end], {"AND", "OR", "THEN", "ORDER", "GROUP", "UNION", "MINUS", "INTERSECT"}))
            return 0;
        auto parts = splitCommas(lv[at + 1].kids);
        if (parts.size() != 2 || parts[0].size() != 1) return 0;
        auto ref = columnRef(parts[0][0]);
        if (!ref) return 0;
        const std::string type = typeOf(*ref);
        bool number = lv[lit].type == T::Number;
        std::optional<bool> passes;
        if (number) {
            if (type != "numeric" || !isNumberLiteral(parts[1])) return 0;
            double k = std::strtod(render(parts[1]).c_str(), nullptr);
            if (parts[1].size() == 2) k = -std::strtod(parts[1][1].text.c_str(), nullptr);
            double m = std::strtod(lv[lit].text.c_str(), nullptr) * (negative ? -1 : 1);
            passes = op == "=" ? k == m : op == "<>" ? k != m : op == "<" ? k < m : op == "<=" ? k <= m : op == ">" ? k > m : k >= m;
        } else {
            // text compares by the collation beyond equality: only = and <>; '' is NULL
            if (type != "text" && type != "character varying") return 0;
            if (!isStringLiteral(parts[1]) || (op != "=" && op != "<>")) return 0;
            const std::string& k = parts[1][0].text;
            const std::string& m = lv[lit].text;
            if (k == "''" || m == "''") return 0;
            passes = (k == m) == (op == "=");
        }
        std::string column = render(parts[0]), value = (negative ? "-" : "") + lv[lit].text;
        text = *passes ? "(" + column + " IS NULL OR " + column + " " + op + " " + value + ")"
                       : "(" + column + " IS NOT NULL AND " + column + " " + op + " " + value + ")";
        return end - at;
    }

    // TRUNC(c) <op> x and TRUNC(c) BETWEEN a AND b, c a date column, stand with the ranges of the
    // bare column they imply (TRUNC(c) = x: c >= x AND c < x + 1; >= x: c >= x; <= x: c < x + 1):
    // the same rows, and an index of the column serves the ranges. x is made of binds, literals,
    // names and calls (no subquery) joined by + and -; the whole keeps its place in parentheses.
    void truncRanges(std::vector<Node>& lv) {
        if (!ctx.columnType) return;
        scanTables(lv);
        scannedTables = levelTables;
        levelTables.clear();
        auto ends = [&](size_t j) {
            return j >= lv.size() || isKwAny(lv[j], {"AND", "OR", "THEN", "ELSE", "END", "WHEN", "ORDER", "GROUP", "HAVING",
                                                     "UNION", "MINUS", "INTERSECT", "CONNECT", "START", "FOR"});
        };
        std::function<bool(const std::vector<Node>&)> noQuery = [&](const std::vector<Node>& v) {
            for (const Node& k : v)
                if (isKwAny(k, {"SELECT", "WITH"}) || (k.type == T::Group && !noQuery(k.kids))) return false;
            return true;
        };
        // the operand from j to where the comparison ends; false when it is not of the kinds above
        auto operand = [&](size_t& j, std::vector<Node>& x) {
            for (; !ends(j); ++j) {
                const Node& k = lv[j];
                bool call = k.type == T::Group && !x.empty() && x.back().type == T::Ident;
                if (!(k.type == T::Bind || k.type == T::String || k.type == T::Number || k.type == T::Ident ||
                      (k.type == T::Op && (k.text == "+" || k.text == "-")) || (call && noQuery(k.kids))))
                    return false;
                x.push_back(k);
            }
            return !x.empty();
        };
        std::vector<Node> out;
        for (size_t i = 0; i < lv.size(); ++i) {
            const Node* prev = out.empty() ? nullptr : &out.back();
            bool start = !prev || isKwAny(*prev, {"WHERE", "AND", "OR", "ON", "WHEN", "HAVING", "NOT"});
            if (!start || lv[i].type != T::Ident || lv[i].text != "TRUNC" || i + 3 >= lv.size() ||
                lv[i + 1].type != T::Group || lv[i + 1].kids.size() != 1) {
                out.push_back(lv[i]);
                continue;
            }
            auto ref = columnRef(lv[i + 1].kids[0]);
            const std::string type = ref ? typeOf(*ref) : "";
            const Node& op = lv[i + 2];
            const bool between = isKw(op, "BETWEEN");
            static const std::set<std::string> ops = {"=", "<", "<=", ">", ">="};
            std::vector<Node> low, high;
            size_t j = i + 3;
            bool fits = (type.rfind("timestamp", 0) == 0 || type == "date") && (between || (op.type == T::Op && ops.count(op.text)));
            if (fits && between) fits = operand(j, low) && j < lv.size() && isKw(lv[j], "AND") && operand(++j, high);
            else if (fits) {
                fits = operand(j, op.text == "<" || op.text == "<=" ? high : low);
                if (op.text == "=") high = low;
            }
            if (!fits) {
                out.push_back(lv[i]);
                continue;
            }
            const Node column = raw(render(lv[i + 1].kids), origOf(lv[i + 1]));
            out.push_back(raw("(", ""));
            for (size_t k = i; k < j; ++k) out.push_back(lv[k]);
            if (!low.empty()) {
                out.insert(out.end(), {raw("AND", ""), column, raw(op.text == ">" ? ">" : ">=", "")});
                out.insert(out.end(), low.begin(), low.end());
            }
            if (!high.empty()) {
                out.insert(out.end(), {raw("AND", ""), column, raw("<", "")});
                out.insert(out.end(), high.begin(), high.end());
                out.push_back(raw("+ 1", ""));
            }
            out.push_back(raw(")", ""));
            i = j - 1;
        }
        lv = std::move(out);
    }

    // DECODE(x, s1, r1, ..., default): NULL matches NULL; the results take the first one's kind.
    std::string decode(const std::vector<Node>& args) {
        auto parts = splitCommas(args);
        if (parts.size() < 3) throw data::DatabaseError("ORA-00938", "not enough arguments for function", sql);
        bool textResults = isStringLiteral(parts[2]) || isTextColumn(parts[2]) ||
                           (!parts[2].empty() && ((parts[2][0].type == T::Ident && parts[2][0].text == "TO_CHAR") ||
                                                  (parts[2][0].type == T::Raw && parts[2][0].text == "brenvo.to_char")));
        bool textSubject = isTextColumn(parts[0]) || isStringLiteral(parts[0]);
        auto result = [&](const std::vector<Node>& r) {
            if (textResults && isNumberLiteral(r)) return asText(r);
            // a bind among text results is text, as Oracle converts it to the first result's kind
            if (textResults && r.size() == 1 && r[0].type == T::Bind) return "CAST(" + render(r) + " AS text)";
            return render(r);
        };
        std::string subject = render(parts[0]);
        // a bind compared with numbers compares as a number, as Oracle converts it to the first
        // search value's kind (DECODE(:MES, 0, ...) with '00'); it stays text for the results
        if (parts[0].size() == 1 && parts[0][0].type == T::Bind && parts.size() > 1 && isNumberLiteral(parts[1]))
            subject = "brenvo.to_number(CAST(" + subject + " AS text))";
        std::string text = "CASE";
        size_t i = 1;
        for (; i + 1 < parts.size(); i += 2) {
            std::string search = textSubject && isNumberLiteral(parts[i]) ? asText(parts[i]) : render(parts[i]);
            if (search == "NULL") text += " WHEN (" + subject + ") IS NULL THEN " + result(parts[i + 1]);
            else text += " WHEN (" + subject + ") = (" + search + ") THEN " + result(parts[i + 1]);
        }
        if (i < parts.size()) text += " ELSE " + result(parts[i]);
        return text + " END";
    }

    // The tables of this level's FROM list and joins (alias, table as written), known before
    // its select list is rewritten: NVL and DECODE there look at their columns' types.
    void scanTables(const std::vector<Node>& lv) {
        levelTables.clear();
        bool from = false;
        for (size_t i = 0; i < lv.size(); ++i) {
            const Node& n = lv[i];
            if (isKwAny(n, {"FROM", "JOIN"})) from = true;
            else if (isKwAny(n, {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "MINUS", "INTERSECT", "ON", "CONNECT"}))
                from = false;
            if (!from || !n.name || n.parts.size() != 2) continue;
            const Node* prev = i ? &lv[i - 1] : nullptr;
            if (!prev || !(isKwAny(*prev, {"FROM", "JOIN"}) || isOp(*prev, ","))) continue;
            std::string schema = upper(n.parts[0]), table = upper(n.parts[1]);
            if (!isSchema(schema)) continue;
            schema = linkedSchema(schema, n.link);
            std::string alias = table;
            const Node* next = i + 1 < lv.size() ? &lv[i + 1] : nullptr;
            if (next && isAliasToken(*next)) alias = upper(next->parts.empty() ? next->text : next->parts[0]);
            else if (next && isKw(*next, "AS") && i + 2 < lv.size()) alias = upper(lv[i + 2].text);
            levelTables.push_back({alias, schema + "." + table});
        }
    }

    void rewriteNames(std::vector<Node>& lv) {
        scanTables(lv);
        scannedTables = levelTables;
        levelTables.clear();
        std::vector<Node> out;
        for (size_t i = 0; i < lv.size(); ++i) {
            Node n = std::move(lv[i]);
            const Node* next = i + 1 < lv.size() ? &lv[i + 1] : nullptr;
            const Node* prev = out.empty() ? nullptr : &out.back();
            bool call = next && next->type == T::Group;
            bool dotted = prev && isOp(*prev, ".");
            if (n.type == T::Group && !n.kids.empty() && isKwAny(n.kids[0], {"SELECT", "WITH"}) && prev &&
                (isKwAny(*prev, {"FROM", "JOIN"}) || (isOp(*prev, ",") && inFromList(out))) &&
                !(next && (isAliasToken(*next) || isKw(*next, "AS")))) {
                // the server names every subquery of FROM
                out.push_back(std::move(n));
                out.push_back(raw("AS brenvo_q" + std::to_string(++subqueries), ""));
                continue;
            }
            if (n.type == T::String && n.text == "''") {
                n = raw("NULL", n.orig);
            } else if (n.type == T::QIdent) {
                // "NOME" is the column NOME, which the server keeps as nome
                if (plainUpperName(n.parts[0])) {
                    std::string lower;
                    for (char c : n.parts[0]) lower += char(std::tolower(static_cast<unsigned char>(c)));
                    n.text = quoteName(lower);
                }
            } else if (n.type == T::Ident && !n.name && !dotted) {
                const std::string& t = n.text;
                if (call) numbersFromText(t, lv[i + 1].kids);
                if (!call && (t == "SYSDATE" || t == "SYSTIMESTAMP")) n = raw("brenvo.sysdate()", n.orig);
                else if (!call && t == "USER") n = raw("brenvo.\"user\"()", n.orig);
                else if (!call && t == "UID") n = raw("brenvo.uid()", n.orig);
                else if (!call && t == "SESSIONTIMEZONE") n = raw("pg_catalog.to_char(pg_catalog.now(), 'TZH:TZM')", n.orig);
                else if (!call && t == "ROWID") n = raw("ctid", n.orig);
                else if (!call && t == "DUAL" && prev && isKwAny(*prev, {"FROM", "JOIN"})) n = raw("brenvo.dual", n.orig);
                else if (!call && t == "ALL_TAB_COLUMNS" && prev &&
                         (isKwAny(*prev, {"FROM", "JOIN"}) || (isOp(*prev, ",") && inFromList(out)))) {
                    // the data dictionary's columns, from the catalog, names as Oracle keeps them
                    bool aliased = next && (isAliasToken(*next) || isKw(*next, "AS"));
                    n = raw("(SELECT pg_catalog.upper(ns.nspname::text) AS owner, pg_catalog.upper(cl.relname::text) AS table_name,"
                            " pg_catalog.upper(a.attname::text) AS column_name, a.attnum::numeric AS column_id"
                            " FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class cl ON cl.oid = a.attrelid"
                            " JOIN pg_catalog.pg_namespace ns ON ns.oid = cl.relnamespace"
                            " WHERE a.attnum > 0 AND NOT a.attisdropped AND cl.relkind IN ('r', 'p', 'v', 'm', 'f'))" +
                                std::string(aliased ? "" : " AS all_tab_columns"),
                            n.orig);
                }
                else if (t == "MINUS") n.text = "EXCEPT";
                else if (t == "UNIQUE" && prev && isKw(*prev, "SELECT")) n.text = "DISTINCT";
                else if (t == "DATE" && next && next->type == T::String) {
                    n = raw("TIMESTAMP " + next->text, n.orig + " " + next->orig);
                    ++i;
                } else if (call && t == "NVL") {
                    std::string cond;
                    if (size_t used = nvlComparison(lv, i, prev, cond)) {
                        n = raw(cond, origOf(lv, i, i + used));
                        i += used - 1;
                    } else {
                        n = raw(nvl(next->kids), n.orig + origOf(*next));
                        ++i;
                    }
                } else if (call && t == "NVL2") {
                    auto parts = splitCommas(next->kids);
                    if (parts.size() != 3) syntax("NVL2 takes three arguments", sql);
                    n = raw("CASE WHEN (" + render(parts[0]) + ") IS NOT NULL THEN " + render(parts[1]) + " ELSE " +
                                render(parts[2]) + " END",
                            n.orig + origOf(*next));
                    ++i;
                } else if (call && t == "DECODE") {
                    n = raw(decode(next->kids), n.orig + origOf(*next));
                    ++i;
                } else if (call && t == "LISTAGG") {
                    // LISTAGG(x [, sep]) [WITHIN GROUP (ORDER BY ...)]
                    auto parts = splitCommas(next->kids);
                    std::string text = "pg_catalog.string_agg(brenvo.txt(" + render(parts[0]) + "), " +
                                       (parts.size() > 1 ? render(parts[1]) : std::string("''"));
                    std::string orig = n.orig + origOf(*next);
                    ++i;
                    if (i + 2 < lv.size() && isKw(lv[i + 1], "WITHIN") && isKw(lv[i + 2], "GROUP") && i + 3 < lv.size() &&
                        lv[i + 3].type == T::Group) {
                        text += " " + render(lv[i + 3].kids);
                        i += 3;
                    }
                    n = raw("NULLIF(" + text + "), '')", orig);
                } else if (call && t == "TRIM") {
                    bool ansi = false;
                    for (const auto& k : next->kids)
                        if (isKwAny(k, {"FROM", "LEADING", "TRAILING", "BOTH"})) ansi = true;
                    if (!ansi) n = raw("brenvo.trim", n.orig);
                } else if (call && t == "CAST") {
                    mapTypes(lv[i + 1].kids);
                } else if (call && extensionFunctions().count(t)) {
                    std::string lower;
                    for (char c : t) lower += char(std::tolower(static_cast<unsigned char>(c)));
                    n = raw("brenvo." + lower, n.orig);
                } else if (call && t == "TABLE" && next->kids.size() == 1 && !next->kids[0].text.empty() &&
                           next->kids[0].type == T::Raw && next->kids[0].text.find('(') != std::string::npos) {
                    // TABLE(pkg.fn(...)): the routine's rows from its set-returning server function
                    n = raw(next->kids[0].text, n.orig + origOf(*next));
                    ++i;
                }
            } else if (n.name) {
                std::vector<std::string> P;
                for (auto& p : n.parts) P.push_back(upper(p));
                std::string last = P.back();
                bool star = n.text.size() > 2 && n.text.compare(n.text.size() - 2, 2, ".*") == 0;
                if (!n.link.empty() && !star && (last == "NEXTVAL" || last == "CURRVAL" || !routineName(P).empty()))
                    throw data::DatabaseError("ORA-02070",
                                              "um comando que lê os dois bancos de dados não chama sequências nem rotinas "
                                              "da ligação " + n.link + " (" + n.orig + ")",
                                              sql);
                if (!star && (last == "NEXTVAL" || last == "CURRVAL") && P.size() >= 2) {
                    std::string seq;
                    for (size_t k = 0; k + 1 < P.size(); ++k) seq += (k ? "." : "") + P[k];
                    if (seq.find('.') == std::string::npos && ctx.resolveSequence) {
                        std::string q = ctx.resolveSequence(seq);
                        if (!q.empty()) seq = q;
                    }
                    n = raw(std::string(last == "NEXTVAL" ? "pg_catalog.nextval(" : "pg_catalog.currval(") +
                                quoteText(seq) + ")",
                            n.orig);
                } else if (!star && !routineName(P).empty()) {
                    std::string q = routineName(P);
                    std::string fn = routineFunction(q);
                    if (call) {
                        std::string orig = n.orig + origOf(*next);
                        n = raw(fn + "(" + render(next->kids) + ")", orig);
                        ++i;
                    } else {
                        n = raw(fn + "()", n.orig);
                    }
                } else if (P.size() == 2 && P[1] == "DUAL" && !star) {
                    n = raw("brenvo.dual", n.orig);
                } else if (P.size() >= 2 && isSchema(P[0])) {
                    bool tableCtx = prev && (isKwAny(*prev, {"FROM", "JOIN", "UPDATE", "INTO", "TABLE"}) ||
                                             (isKw(*prev, "DELETE")) || (isOp(*prev, ",") && inFromList(out)));
                    // a linked database's table: its foreign table here
                    std::string table = n.link.empty() ? tableText(P[0], P[1]) : linkedSchema(P[0], n.link) + "." + P[1];
                    std::string rest;
                    for (size_t k = 2; k < P.size(); ++k) rest += "." + P[k];
                    if (star) rest += ".*";
                    if (tableCtx && P.size() == 2) {
                        std::string alias = P[1];
                        if (next && isAliasToken(*next)) alias = upper(next->parts.empty() ? next->text : next->parts[0]);
                        else if (next && isKw(*next, "AS") && i + 2 < lv.size()) alias = upper(lv[i + 2].text);
                        levelTables.push_back({alias, linkedSchema(P[0], n.link) + "." + P[1]});
                        // a session table keeps the name it is known by
                        bool aliased = (next && isAliasToken(*next)) || (next && isKw(*next, "AS"));
                        if (table.rfind("pg_temp.", 0) == 0 && !aliased && !isKw(*prev, "INTO")) table += " AS " + P[1];
                    } else if (table.rfind("pg_temp.", 0) == 0 && P.size() > 2) {
                        table = P[1];   // SCHEMA.TABLE.COLUMN: the table by its own name
                    }
                    n = raw(table + rest, n.orig);
                } else {
                    n.text = foldQuotedParts(n.text);   // alias."COLUMN": the column as the server keeps it
                }
            }
            out.push_back(std::move(n));
        }
        lv = std::move(out);
    }

    // a || b || c: NULL operands are nothing, numbers and dates as the session writes them,
    // and an empty result is NULL.
    void concatChains(std::vector<Node>& lv) {
        dialect::concatChains(lv, sql, [](const std::vector<Node>& part) { return "brenvo.txt(" + render(part) + ")"; });
    }

    // a / b: Oracle divides exactly (7 / 2 is 3.5).
    void division(std::vector<Node>& lv) {
        divisions(lv, sql, [](const std::string& b) { return "(" + b + ")::NUMERIC"; });
    }

    // A UNION / INTERSECT / MINUS of branches with bare NULL items: the server types a set
    // operation's columns two branches at a time, so NULL beside NULL becomes text and then
    // clashes with a later branch's number or date; and a SELECT DISTINCT branch types its NULL
    // as text before it meets the others. Those NULLs take the type of the first branch that has
    // a value there (asked of the server), as Oracle types a NULL by the other branches.
    static bool setOperator(const Node& n) { return isKwAny(n, {"UNION", "INTERSECT", "MINUS", "EXCEPT"}); }

    static void withoutBinds(std::vector<Node>& v) {
        for (auto& n : v) {
            if (n.type == T::Bind) n = raw("NULL", n.orig);
            else if (n.type == T::Group) withoutBinds(n.kids);
        }
    }

    void typedNulls(std::vector<Node>& lv) {
        if (!ctx.describe || lv.empty() || !isKw(lv[0], "SELECT")) return;
        // the branches: [start, end) of each SELECT
        std::vector<std::pair<size_t, size_t>> branches;
        size_t s = 0;
        for (size_t i = 0; i < lv.size(); ++i)
            if (setOperator(lv[i])) {
                branches.push_back({s, i});
                s = i + 1;
                if (s < lv.size() && isKw(lv[s], "ALL")) ++s;
            } else if (isKw(lv[i], "ORDER")) {
                break;
            }
        if (branches.empty()) return;
        size_t e = s;
        while (e < lv.size() && !isKw(lv[e], "ORDER")) ++e;
        branches.push_back({s, e});
        // the items of a branch: token ranges of its select list
        auto items = [&](std::pair<size_t, size_t> b) {
            std::vector<std::pair<size_t, size_t>> out;
            if (b.first >= b.second || !isKw(lv[b.first], "SELECT")) return out;
            size_t k = b.first + 1;
            if (k < b.second && isKwAny(lv[k], {"DISTINCT", "ALL", "UNIQUE"})) ++k;
            size_t a = k;
            for (; k < b.second && !isKwAny(lv[k], {"FROM", "INTO"}); ++k)
                if (isOp(lv[k], ",")) {
                    out.push_back({a, k});
                    a = k + 1;
                }
            out.push_back({a, k});
            return out;
        };
        auto bareNull = [&](std::pair<size_t, size_t> it) {
            return it.second > it.first && isKw(lv[it.first], "NULL") &&
                   (it.second - it.first == 1 || (it.second - it.first == 2 && isAliasToken(lv[it.first + 1])) ||
                    (it.second - it.first == 3 && isKw(lv[it.first + 1], "AS")));
        };
        std::vector<std::vector<std::pair<size_t, size_t>>> all;
        for (auto& b : branches) all.push_back(items(b));
        if (all[0].empty()) return;
        auto distinct = [&](size_t b) {
            size_t k = branches[b].first + 1;
            return k < branches[b].second && isKwAny(lv[k], {"DISTINCT", "UNIQUE"});
        };
        std::map<size_t, std::vector<std::string>> described;
        std::vector<std::pair<size_t, std::string>> casts;   // token of a NULL item, type
        for (size_t k = 0; k < all[0].size(); ++k) {
            // the first branch with a value there gives the column's type
            size_t j = 0;
            while (j < all.size() && (all[j].size() <= k || bareNull(all[j][k]))) ++j;
            if (j >= all.size()) continue;
            std::vector<size_t> typed;   // the branches whose NULL is typed here
            if (j >= 2) typed.push_back(0);
            for (size_t b = 0; b < all.size(); ++b)
                if (b != j && all[b].size() > k && bareNull(all[b][k]) && distinct(b) && (b || j < 2)) typed.push_back(b);
            if (typed.empty()) continue;
            if (!described.count(j)) {
                std::vector<Node> b(lv.begin() + branches[j].first, lv.begin() + branches[j].second);
                withoutBinds(b);
                described[j] = ctx.describe(render(b));
            }
            const auto& types = described[j];
            if (k >= types.size() || types[k].empty()) continue;
            for (size_t b : typed) casts.push_back({all[b][k].first, types[k]});
        }
        for (const auto& [at, type] : casts) lv[at] = raw("CAST(NULL AS " + type + ")", lv[at].orig);
    }

    // A SELECT without GROUP BY, DISTINCT, set operators or aggregates.
    static bool ungrouped(const std::vector<Node>& lv) {
        if (lv.empty() || !isKw(lv[0], "SELECT")) return false;
        bool inList = true;
        for (size_t i = 1; i < lv.size(); ++i) {
            const Node& n = lv[i];
            if (isKwAny(n, {"GROUP", "HAVING", "DISTINCT", "UNIQUE", "UNION", "MINUS", "EXCEPT", "INTERSECT", "CONNECT",
                            "LIMIT"}))
                return false;
            if (isKw(n, "FROM")) inList = false;
            if (inList && n.type == T::Ident && i + 1 < lv.size() && lv[i + 1].type == T::Group &&
                (n.text == "COUNT" || n.text == "SUM" || n.text == "AVG" || n.text == "MIN" || n.text == "MAX" ||
                 n.text == "LISTAGG" || n.text == "STDDEV" || n.text == "VARIANCE"))
                return false;
            if (inList && n.type == T::Raw && n.text.rfind("pg_catalog.string_agg", 0) != std::string::npos) return false;
        }
        return true;
    }

    // WHERE ... ROWNUM <op> n: the first rows that pass, counted before ORDER BY; ROWNUM in the
    // select list numbers the rows in the order they are found.
    // Returns true when the level became one text (ROWNUM before ORDER BY).
    bool rownum(std::vector<Node>& lv, bool top) {
        bool whole = false;
        for (size_t w = 0; w < lv.size(); ++w) {
            if (!isKw(lv[w], "WHERE")) continue;
            const size_t e = conditionEnd(lv, w);
            std::vector<Node> rest;
            std::string limit;
            bool none = false;
            for (auto [a, b] : conjuncts(lv, w + 1, e)) {
                auto term = rownumTerm(lv, a, b);
                if (term && limit.empty() && !none) {
                    const std::string& op = term->op;
                    const Node& val = *term->value;
                    if (op == "<=") limit = val.text;
                    else if (op == "<") limit = "(" + val.text + ") - 1";
                    else if (op == "=" && val.text == "1") limit = "1";
                    else if (op == "=" || op == ">" || op == ">=") {
                        // ROWNUM = 2, ROWNUM > 1: no row is ever the first to pass
                        if (val.type == T::Number && (op == "=" || (op == ">=" && val.text != "1") || op == ">")) none = true;
                        else if (op == ">=" && val.text == "1") continue;
                        else syntax("ROWNUM " + op + " " + val.text, sql);
                    } else syntax("ROWNUM " + op, sql);
                    continue;
                }
                if (!rest.empty()) rest.push_back(raw("AND", "AND"));
                rest.insert(rest.end(), lv.begin() + a, lv.begin() + b);
            }
            if (limit.empty() && !none) continue;
            if (none) {
                rest.clear();
                rest.push_back(raw("FALSE", "FALSE"));
            }
            std::vector<Node> cut(lv.begin(), lv.begin() + (rest.empty() ? w : w + 1));
            cut.insert(cut.end(), rest.begin(), rest.end());
            std::vector<Node> tail(lv.begin() + e, lv.end());
            if (limit.empty()) {
                cut.insert(cut.end(), tail.begin(), tail.end());
                lv = std::move(cut);
                break;
            }
            size_t order = 0;
            while (order + 1 < tail.size() && !(isKw(tail[order], "ORDER") && isKw(tail[order + 1], "BY"))) ++order;
            if (!ungrouped(lv)) {
                // grouped rows: the first rows that pass are grouped (one table in FROM)
                size_t f = 0;
                while (f < cut.size() && !isKw(cut[f], "FROM")) ++f;
                size_t n = w - f - 1;
                if (f < cut.size() && n > 2 && !levelTables.empty()) {
                    // several tables: the rows of the first n that pass, known by their tables' row ids
                    std::string keys, match;
                    for (size_t t = 0; t < levelTables.size(); ++t) {
                        std::string k = "brenvo_k" + std::to_string(t), ref = levelTables[t].first + ".ctid";
                        keys += (t ? ", " : "") + ref + " AS " + k;
                        match += std::string(t ? " AND " : "") + "brenvo_r." + k + " IS NOT DISTINCT FROM " + ref;
                    }
                    std::vector<Node> from(lv.begin() + f + 1, lv.begin() + w);
                    std::string first = "EXISTS (SELECT 1 FROM (SELECT " + keys + " FROM " + render(from) +
                                        (rest.empty() ? "" : " WHERE " + render(rest)) + " LIMIT " + limit +
                                        ") AS brenvo_r WHERE " + match + ")";
                    if (rest.empty()) cut.push_back(raw("WHERE", "WHERE"));
                    else cut.push_back(raw("AND", "AND"));
                    cut.push_back(raw(first, ""));
                    cut.insert(cut.end(), tail.begin(), tail.end());
                    lv = std::move(cut);
                    break;
                }
                if (f >= cut.size() || (n != 1 && n != 2)) syntax("ROWNUM with grouped rows of several tables", sql);
                std::string table = render({lv[f + 1]});
                std::string alias = n == 2 ? render({lv[f + 2]}) : table.substr(table.rfind('.') + 1);
                std::string inner = "(SELECT * FROM " + table + " " + alias +
                                    (rest.empty() ? "" : " WHERE " + render(rest)) + " LIMIT " + limit + ") AS " + alias;
                std::vector<Node> out(lv.begin(), lv.begin() + f + 1);
                out.push_back(raw(inner, ""));
                out.insert(out.end(), tail.begin(), tail.end());
                lv = std::move(out);
                break;
            }
            if (order + 1 >= tail.size()) {
                // no sorting of its own: the first rows that pass
                cut.insert(cut.end(), tail.begin(), tail.end());
                cut.push_back(raw("LIMIT " + limit, ""));
                lv = std::move(cut);
                break;
            }
            // counted before ORDER BY: the first rows found, sorted afterwards
            for (auto& n : cut)
                if (isKw(n, "ROWNUM")) n = raw("pg_catalog.row_number() OVER ()", "ROWNUM");
            sortAfterLimit(lv, cut, tail, order, limit, top);
            whole = true;
            break;
        }
        for (auto& n : lv)
            if (isKw(n, "ROWNUM")) n = raw("pg_catalog.row_number() OVER ()", "ROWNUM");
        return whole;
    }

    // SELECT list FROM ... WHERE rest LIMIT n, then sorted: the sort keys ride along as
    // trailing columns of the inner query.
    void sortAfterLimit(std::vector<Node>& lv, std::vector<Node>& cut, const std::vector<Node>& tail, size_t order,
                        const std::string& limit, bool top) {
        size_t from = 1;
        while (from < cut.size() && !isKw(cut[from], "FROM")) ++from;
        std::vector<Node> items(cut.begin() + 1, cut.begin() + from);
        std::set<std::string> aliases;
        for (auto& item : splitCommas(items))
            if (item.size() >= 2 && isAliasToken(item.back())) aliases.insert(upper(item.back().text));
        size_t end = order + 2;
        while (end < tail.size() && !isKwAny(tail[end], {"FOR", "LIMIT", "OFFSET", "FETCH"})) ++end;
        std::vector<Node> keys(tail.begin() + order + 2, tail.begin() + end);
        std::string inner = render(std::vector<Node>(cut.begin(), cut.begin() + from));
        std::string outerOrder;
        int hidden = 0;
        for (auto& key : splitCommas(keys)) {
            size_t k = key.size();
            std::vector<Node> dir;
            while (k > 0 && isKwAny(key[k - 1], {"ASC", "DESC", "NULLS", "FIRST", "LAST"})) --k;
            dir.assign(key.begin() + k, key.end());
            std::vector<Node> expr(key.begin(), key.begin() + k);
            std::string ref;
            if (expr.size() == 1 && expr[0].type == T::Number) ref = expr[0].text;
            else if (expr.size() == 1 && expr[0].type == T::Ident && aliases.count(expr[0].text)) ref = expr[0].text;
            else {
                ref = "brenvo_k" + std::to_string(++hidden);
                inner += ", " + render(expr) + " AS " + ref;
            }
            outerOrder += (outerOrder.empty() ? "" : ", ") + ref + (dir.empty() ? "" : " " + render(dir));
        }
        inner += " " + render(std::vector<Node>(cut.begin() + from, cut.end()));
        inner += " " + render(std::vector<Node>(tail.begin(), tail.begin() + order));
        inner += " LIMIT " + limit;
        std::string text = "SELECT * FROM (" + inner + ") AS brenvo_rownum ORDER BY " + outerOrder;
        if (end < tail.size()) text += " " + render(std::vector<Node>(tail.begin() + end, tail.end()));
        if (top) tr.hidden = hidden;
        // the headings are those of the inner select list
        std::vector<Node> head(cut.begin(), cut.begin() + from);
        if (top) headings(head);
        lv = {raw(text, "")};
    }

    // The names Oracle reports for the top-level select list; expressions get theirs as aliases.
    void headings(std::vector<Node>& lv, bool record = true) {
        eachSelectItem(lv, [&](std::vector<Node>& out, size_t a, size_t b) {
            const Node& last = lv[b - 1];
            bool hasAlias = b - a >= 2 && isAliasToken(last) && !isOp(lv[b - 2], ".");
            std::string heading;
            if (hasAlias) {
                heading = last.type == T::QIdent ? last.parts[0] : upper(last.text);
            } else if (b - a == 1 && (isOp(last, "*") || (last.text.size() > 2 &&
                                                        last.text.compare(last.text.size() - 2, 2, ".*") == 0))) {
                heading = "*";
            } else if (b - a == 1 && (last.type == T::Ident || last.name || last.type == T::QIdent)) {
                heading = last.type == T::QIdent ? last.parts[0] : upper(last.parts.empty() ? last.text : last.parts.back());
            } else if (b - a == 1 && last.type == T::Raw && plainName(last.orig) &&
                       last.orig.find('*') == std::string::npos) {
                // SYSDATE, ROWID, S.T.COLUMN, SEQ.NEXTVAL: the last part of the name
                std::string o = upper(last.orig);
                heading = o.substr(o.rfind('.') == std::string::npos ? 0 : o.rfind('.') + 1);
            } else {
                heading = origOf(lv, a, b);
                if (heading.size() <= kMaxName) out.push_back(raw("AS " + quoteName(heading), ""));
            }
            if (record) {
                if (heading == "*") tr.star = true;
                tr.headings.push_back(heading);
            }
        });
    }

    static bool hasSubquery(const std::vector<Node>& lv) {
        for (const auto& n : lv)
            if (n.type == T::Group && ((!n.kids.empty() && isKwAny(n.kids[0], {"SELECT", "WITH"})) || hasSubquery(n.kids)))
                return true;
        return false;
    }

    // A WITH query that only filters one table (no join, subquery, grouping or set operator)
    // is read in place at each of its references: the server then plans each reference with
    // the table's statistics and indexes, where a query kept once gives it none. Such a query
    // costs an index range scan a reference.
    static void inlineFilters(std::vector<Node>& lv) {
        if (lv.empty() || !isKw(lv[0], "WITH")) return;
        for (size_t i = 1; i + 2 < lv.size() && !isKw(lv[i], "SELECT"); ++i) {
            if (!isKw(lv[i + 1], "AS") || lv[i + 2].type != T::Group || isKw(lv[i], "RECURSIVE")) continue;
            const auto& q = lv[i + 2].kids;
            if (!ungrouped(q) || hasSubquery(q)) continue;
            size_t from = 0;
            while (from < q.size() && !isKw(q[from], "FROM")) ++from;
            size_t tables = 0;
            bool single = from < q.size();
            for (size_t k = from + 1; single && k < q.size() && !isKw(q[k], "WHERE"); ++k) {
                if (isOp(q[k], ",") || isKwAny(q[k], {"JOIN", "CROSS", "NATURAL", "ON", "USING"})) single = false;
                else if (q[k].type == T::Group) single = false;
                else if (isKw(q[k], "AS")) continue;
                else if (!isAliasToken(q[k]) || k == from + 1) ++tables;
            }
            if (!single || tables != 1) continue;
            lv.insert(lv.begin() + long(i + 2), raw("NOT MATERIALIZED", ""));
            i += 2;
        }
    }

    void level(std::vector<Node>& lv, bool top) {
        for (auto& n : lv) {
            if (n.type == T::Group && n.kids.size() == 1 && isOp(n.kids[0], "+"))
                syntax("the (+) outer join is not supported: write it as LEFT JOIN", sql);
            if (n.type == T::Group) level(n.kids, false);
        }
        lv = joinNames(std::move(lv));
        deleteFrom(lv);
        for (size_t i = 0; i + 1 < lv.size(); ++i)
            if (isKw(lv[i], "FOR") && isKw(lv[i + 1], "UPDATE")) {
                tr.forUpdate = true;
                // FOR UPDATE [OF col, ...] [NOWAIT | WAIT n]: the rows of the query; a wait
                // gives up after the session's lock timeout
                bool nowait = false;
                for (size_t k = i + 2; k < lv.size(); ++k)
                    if (isKw(lv[k], "NOWAIT")) nowait = true;
                lv.resize(i);
                lv.push_back(raw(nowait ? "FOR UPDATE NOWAIT" : "FOR UPDATE", ""));
                break;
            }
        truncRanges(lv);
        rewriteNames(lv);
        concatChains(lv);
        division(lv);
        typedNulls(lv);
        inlineFilters(lv);
        if (rownum(lv, top)) return;
        headings(lv, top);
    }
};

// Binds become $1, $2, ... (one number per name).
void numberBinds(std::vector<Node>& toks, Translation& tr) {
    std::map<std::string, size_t> seen;
    for (auto& t : toks) {
        if (t.type != T::Bind) continue;
        std::string name = t.text.substr(1);
        std::string key = upper(name);
        auto it = seen.find(key);
        if (it == seen.end()) {
            tr.binds.push_back(name);
            it = seen.emplace(key, tr.binds.size()).first;
        }
        t.text = "$" + std::to_string(it->second);
    }
}

std::string schemaOf(const Node& n) { return n.parts.size() >= 2 && isSchema(upper(n.parts[0])) ? upper(n.parts[0]) : ""; }

// CREATE [UNIQUE] INDEX s.ix ON s.t (a, UPPER(b)): the index takes its table's schema;
// expressions in parentheses.
std::string createIndex(std::vector<Node> lv, size_t k, Rewriter& rw) {
    std::string text = "CREATE ";
    if (isKw(lv[k], "UNIQUE")) {
        text += "UNIQUE ";
        ++k;
    }
    ++k;   // INDEX
    auto rest = joinNames(std::vector<Node>(lv.begin() + k, lv.end()));
    if (rest.size() < 4 || !isKw(rest[1], "ON")) syntax("index name expected", rw.sql);
    std::string name = rest[0].parts.empty() ? rest[0].text : upper(rest[0].parts.back());
    std::string table = rest[2].text;
    if (rest[3].type != T::Group) syntax("index columns expected", rw.sql);
    std::vector<Node> cols = rest[3].kids;
    rw.level(cols, false);
    std::string list;
    for (auto& c : splitCommas(cols)) {
        size_t n = c.size();
        std::string dir;
        if (n > 1 && isKwAny(c[n - 1], {"ASC", "DESC"})) {
            dir = " " + c[n - 1].text;
            c.pop_back();
        }
        bool plain = c.size() == 1 && c[0].type == T::Ident;
        list += (list.empty() ? "" : ", ") + (plain ? render(c) : "(" + render(c) + ")") + dir;
    }
    return text + "INDEX " + name + " ON " + table + " (" + list + ")";
}

} // namespace

// The binds ($n, 0-based) of the level and of the groups within it.
void bindsOf(const std::vector<Node>& lv, std::set<int>& out) {
    for (const auto& n : lv) {
        if (n.type == T::Bind) out.insert(std::atoi(n.text.c_str() + 1) - 1);
        else if (n.type == T::Group) bindsOf(n.kids, out);
    }
}

// The binds ($n, 0-based) standing where a range is compared (after <, <=, >, >=, BETWEEN or
// LIKE, alone or inside a function call or expression there), into `places`; `pattern` is set
// when one of them bounds it by BETWEEN or LIKE. `inherited`: the level stands in a range
// (of that kind when `inPattern`).
void rangeBinds(const std::vector<Node>& lv, bool inherited, bool inPattern, std::set<int>& places, bool& pattern) {
    auto index = [](const Node& b) { return std::atoi(b.text.c_str() + 1) - 1; };
    bool range = false, between = false, like = false;
    std::set<int> left;   // binds on the left of what follows
    auto take = [&](int b, bool byPattern) {
        places.insert(b);
        if (byPattern) pattern = true;
    };
    for (const auto& n : lv) {
        if (n.type == T::Bind) {
            if (range || inherited) take(index(n), range ? like : inPattern);
            left.insert(index(n));
        } else if (n.type == T::Group) {
            std::set<int> inner;
            bool innerPattern = false;
            rangeBinds(n.kids, range || inherited, range ? like : inPattern, inner, innerPattern);
            places.insert(inner.begin(), inner.end());
            pattern = pattern || innerPattern;
            bindsOf(n.kids, left);
        } else if (n.type == T::Op && (n.text == "<" || n.text == "<=" || n.text == ">" || n.text == ">=")) {
            for (int b : left) take(b, false);
            range = true;
            like = false;
        } else if (isKwAny(n, {"BETWEEN", "LIKE"})) {
            for (int b : left) take(b, true);
            range = like = true;
            between = isKw(n, "BETWEEN");
        } else if (isKw(n, "AND") && between) {
            between = false;   // BETWEEN a AND b: b bounds it too
        } else if (isKwAny(n, {"AND", "OR", "NOT", "WHERE", "ON", "WHEN", "THEN", "ELSE", "END", "SELECT", "HAVING", "SET",
                               "FROM", "IN", "IS", "VALUES"}) ||
                   (n.type == T::Op && (n.text == "=" || n.text == "<>" || n.text == ","))) {
            range = like = false;
            left.clear();
        }
    }
}

// The places of the binds ($n, 0-based) that the server types from nothing: alone in a select
// list (of the query, or of a table in its FROM, not beside a set operator), the one
// argument of TRUNC, or a whole argument of a package routine (its parameters take any type).
// `trunc`: the binds of the last two kinds, that no value's type of the text would serve.
void openPlaces(const std::vector<Node>& lv, bool list, const std::function<bool(const std::vector<std::string>&)>& routine,
                std::map<int, int>& places, std::set<int>& trunc) {
    auto index = [](const Node& b) { return std::atoi(b.text.c_str() + 1) - 1; };
    bool setOp = false;
    for (const auto& n : lv)
        if (isKwAny(n, {"UNION", "INTERSECT", "EXCEPT", "MINUS"})) setOp = true;
    bool inList = false;
    for (size_t i = 0; i < lv.size(); ++i) {
        const Node& n = lv[i];
        if (isKw(n, "SELECT")) inList = list && !setOp;
        else if (isKwAny(n, {"FROM", "INTO"})) inList = false;
        if (n.type == T::Group) {
            // a table read from: FROM (SELECT ...) or JOIN (SELECT ...)
            bool table = i > 0 && isKwAny(lv[i - 1], {"FROM", "JOIN"}) && !n.kids.empty() && isKw(n.kids[0], "SELECT");
            openPlaces(n.kids, list && table, routine, places, trunc);
            // the arguments of a call: the name before them, its parts joined
            std::vector<std::string> name;
            auto part = [&](size_t k) { return lv[k].type == T::QIdent ? lv[k].parts[0] : lv[k].text; };
            auto ident = [&](size_t k) { return lv[k].type == T::Ident || lv[k].type == T::QIdent; };
            if (i > 0 && ident(i - 1)) {
                size_t k = i - 1;
                name.insert(name.begin(), part(k));
                while (k >= 2 && isOp(lv[k - 1], ".") && ident(k - 2)) {
                    k -= 2;
                    name.insert(name.begin(), part(k));
                }
            }
            if (!name.empty() && routine(name)) {
                const auto& args = n.kids;
                for (size_t a = 0; a < args.size(); ++a)
                    if (args[a].type == T::Bind && (a == 0 || isOp(args[a - 1], ",")) &&
                        (a + 1 == args.size() || isOp(args[a + 1], ","))) {
                        ++places[index(args[a])];
                        trunc.insert(index(args[a]));
                    }
            }
            continue;
        }
        if (n.type == T::Ident && n.text == "TRUNC" && i + 1 < lv.size() && lv[i + 1].type == T::Group &&
            lv[i + 1].kids.size() == 1 && lv[i + 1].kids[0].type == T::Bind) {
            ++places[index(lv[i + 1].kids[0])];
            trunc.insert(index(lv[i + 1].kids[0]));
            ++i;
            continue;
        }
        if (inList && n.type == T::Bind && i > 0 && (isKwAny(lv[i - 1], {"SELECT", "DISTINCT", "ALL"}) || isOp(lv[i - 1], ","))) {
            const Node* next = i + 1 < lv.size() ? &lv[i + 1] : nullptr;
            if (!next || isOp(*next, ",") || isKwAny(*next, {"FROM", "INTO", "AS"}) || isAliasToken(*next))
                ++places[index(n)];
        }
    }
}

void untypedBinds(const std::vector<Node>& toks, const std::vector<Node>& lv, const TranslateContext& ctx, Translation& tr) {
    if (tr.binds.empty() || toks.empty() || !isKw(toks[0], "SELECT")) return;
    // a package routine's name, as the rewrite finds it
    auto routine = [&ctx](const std::vector<std::string>& parts) {
        std::string q;
        for (size_t k = 0; k < parts.size(); ++k) q += (k ? "." : "") + upper(parts[k]);
        if (ctx.isRoutine && ctx.isRoutine(q)) return true;
        return ctx.resolveRoutine && !isSchema(upper(parts[0])) && !ctx.resolveRoutine(q).empty();
    };
    std::map<int, int> places, all;
    std::set<int> trunc;
    openPlaces(lv, true, routine, places, trunc);
    if (places.empty()) return;
    for (const auto& t : toks)
        if (t.type == T::Bind) ++all[std::atoi(t.text.c_str() + 1) - 1];
    for (const auto& [b, n] : places)
        if (all[b] == n) {
            tr.untypedBinds.push_back(b);
            if (trunc.count(b)) tr.truncBinds.push_back(b);
        }
}

namespace {

// The session-private table a DML statement changes, as the rewritten statement names it
// ("pg_temp.kaldo__clausula_in" -> "kaldo__clausula_in"); "" for a table of the database.
std::string changedSessionTable(const std::string& first, const std::vector<Node>& lv) {
    size_t k = 1;
    if (first == "INSERT" || first == "MERGE" || (first == "DELETE" && k < lv.size() && isKw(lv[k], "FROM"))) ++k;
    else if (first != "UPDATE" && first != "DELETE") return "";
    if (k >= lv.size()) return "";
    const std::string& t = lv[k].text;
    if (t.rfind("pg_temp.", 0) != 0) return "";
    return t.substr(8, t.find(' ') == std::string::npos ? std::string::npos : t.find(' ') - 8);
}

} // namespace

Translation translate(const std::string& sql, const TranslateContext& ctx) {
    Translation tr;
    auto toks = tokenize(sql);
    while (!toks.empty() && isOp(toks.back(), ";")) toks.pop_back();
    if (toks.empty()) {
        tr.kind = StatementKind::Empty;
        return tr;
    }
    const std::string first = toks[0].type == T::Ident ? toks[0].text : "";
    if (first == "BEGIN" || first == "DECLARE" || first == "CALL") {
        tr.kind = StatementKind::Block;
        return tr;
    }
    if (first == "COMMIT") { tr.kind = StatementKind::Commit; return tr; }
    if (first == "ROLLBACK") { tr.kind = StatementKind::Rollback; return tr; }
    if (first == "COMMENT") { tr.kind = StatementKind::Empty; return tr; }
    if (first == "SET" && toks.size() >= 2 && toks[1].text == "ROLE") {
        tr.kind = StatementKind::SetRole;
        setRole(toks, sql, tr.name, tr.password);
        return tr;
    }
    numberBinds(toks, tr);
    size_t i = 0;
    auto lv = nest(toks, i, false, sql);
    {
        std::set<int> places;
        rangeBinds(lv, false, false, places, tr.patternRange);
        tr.rangePlaces.assign(places.begin(), places.end());
    }
    untypedBinds(toks, lv, ctx, tr);
    Rewriter rw{ctx, sql, tr};

    if (first == "LOCK") {
        // LOCK TABLE s.t IN <mode> MODE [NOWAIT]
        tr.kind = StatementKind::LockTable;
        auto names = joinNames(std::vector<Node>(lv.begin() + 2, lv.end()));
        if (names.empty()) syntax("table name expected", sql);
        std::string mode;
        bool nowait = false;
        for (size_t k = 1; k < names.size(); ++k) {
            if (isKw(names[k], "NOWAIT")) nowait = true;
            else if (!isKwAny(names[k], {"IN", "MODE"})) mode += (mode.empty() ? "" : " ") + names[k].text;
        }
        if (mode == "SHARE UPDATE") mode = "ROW EXCLUSIVE";
        if (mode.empty()) mode = "EXCLUSIVE";
        std::vector<Node> t{names[0]};
        std::vector<Node> withFrom{raw("TABLE", "TABLE"), names[0]};
        rw.rewriteNames(withFrom);
        tr.sql = "LOCK TABLE " + withFrom[1].text + " IN " + mode + " MODE" + (nowait ? " NOWAIT" : "");
        return tr;
    }

    if (first == "CREATE" || first == "DROP" || first == "ALTER" || first == "TRUNCATE") {
        tr.kind = StatementKind::Ddl;
        size_t k = 1;
        if (first == "CREATE" && k + 1 < lv.size() && isKw(lv[k], "OR") && isKw(lv[k + 1], "REPLACE")) k += 2;
        if (first == "CREATE" && k + 1 < lv.size() && isKw(lv[k], "GLOBAL") && isKw(lv[k + 1], "TEMPORARY")) {
            // TABLE s.t (...) [ON COMMIT DELETE|PRESERVE ROWS]: every session makes its own
            tr.kind = StatementKind::SessionTable;
            auto body = joinNames(std::vector<Node>(lv.begin() + k + 3, lv.end()));
            if (body.empty() || body[0].parts.size() != 2) syntax("table name expected", sql);
            tr.name = upper(body[0].parts[0]) + "." + upper(body[0].parts[1]);
            bool deleteRows = false;
            for (size_t q = 1; q < body.size(); ++q)
                if (isKw(body[q], "ON") && q + 2 < body.size() && isKw(body[q + 1], "COMMIT")) {
                    deleteRows = isKw(body[q + 2], "DELETE");
                    body.resize(q);
                    break;
                }
            std::vector<Node> cols(body.begin() + 1, body.end());
            for (auto& c : cols)
                if (c.type == T::Group) mapTypes(c.kids);
            rw.level(cols, false);
            tr.sql = "CREATE TEMP TABLE IF NOT EXISTS " + sessionTableName(tr.name) + " " + render(cols) +
                     (deleteRows ? " ON COMMIT DELETE ROWS" : " ON COMMIT PRESERVE ROWS");
            return tr;
        }
        if (first == "CREATE" && k < lv.size() && isKwAny(lv[k], {"INDEX", "UNIQUE"})) {
            tr.sql = createIndex(lv, k, rw);
            return tr;
        }
        if (k < lv.size() && isKw(lv[k], "SEQUENCE")) {
            auto rest = joinNames(std::vector<Node>(lv.begin() + k + 1, lv.end()));
            if (rest.empty()) syntax("sequence name expected", sql);
            std::string name = upper(rest[0].text);
            if (first == "DROP") {
                tr.sql = "DROP SEQUENCE " + name;
                return tr;
            }
            long long start = 1, increment = 1;
            for (size_t q = 1; q + 1 < rest.size(); ++q) {
                if (isKw(rest[q], "START") && isKw(rest[q + 1], "WITH")) start = numberAfter(rest, q + 2, sql);
                if (isKw(rest[q], "INCREMENT") && isKw(rest[q + 1], "BY")) increment = numberAfter(rest, q + 2, sql);
            }
            if (increment == 0) increment = 1;
            if (!schemaOf(rest[0]).empty()) tr.before.push_back("CREATE SCHEMA IF NOT EXISTS " + schemaOf(rest[0]));
            tr.sql = "CREATE SEQUENCE " + name + " START WITH " + std::to_string(start) + " INCREMENT BY " +
                     std::to_string(increment) + (increment < 0 ? " MAXVALUE " + std::to_string(start) : "");
            return tr;
        }
        if (first == "CREATE" && k < lv.size() && isKwAny(lv[k], {"VIEW", "FORCE"})) {
            if (isKw(lv[k], "FORCE")) ++k;
            size_t as = k + 1;
            while (as < lv.size() && !isKw(lv[as], "AS")) ++as;
            if (as >= lv.size()) syntax("AS expected", sql);
            auto head = joinNames(std::vector<Node>(lv.begin() + k + 1, lv.begin() + as));
            if (head.empty()) syntax("view name expected", sql);
            std::vector<Node> body(lv.begin() + as + 1, lv.end());
            Translation inner;
            Rewriter rw2{ctx, sql, inner};
            rw2.level(body, true);
            if (!schemaOf(head[0]).empty()) tr.before.push_back("CREATE SCHEMA IF NOT EXISTS " + schemaOf(head[0]));
            tr.view = true;
            tr.name = upper(head[0].text);
            tr.sql = "CREATE OR REPLACE VIEW " + render(head) + " AS " + render(body);
            return tr;
        }
        if (first == "CREATE" && k < lv.size() && isKw(lv[k], "TABLE")) {
            auto rest = joinNames(std::vector<Node>(lv.begin() + k + 1, lv.end()));
            if (rest.empty()) syntax("table name expected", sql);
            for (auto& c : rest)
                if (c.type == T::Group) mapTypes(c.kids);
            if (!schemaOf(rest[0]).empty()) tr.before.push_back("CREATE SCHEMA IF NOT EXISTS " + schemaOf(rest[0]));
            std::string name = rest[0].text;
            std::vector<Node> tail(rest.begin() + 1, rest.end());
            rw.level(tail, false);
            tr.sql = "CREATE TABLE " + name + " " + render(tail);
            return tr;
        }
        if (first == "ALTER" && k < lv.size() && isKw(lv[k], "TABLE")) {
            // ADD (c type, ...) and MODIFY (c type) as the server writes them
            auto rest = joinNames(std::vector<Node>(lv.begin() + k + 1, lv.end()));
            if (rest.size() >= 3 && isKwAny(rest[1], {"ADD", "MODIFY"}) && rest[2].type == T::Group) {
                bool add = isKw(rest[1], "ADD");
                std::vector<Node> items = rest[2].kids;
                mapTypes(items);
                rw.level(items, false);
                std::string text;
                for (auto& item : splitCommas(items)) {
                    if (item.empty()) continue;
                    std::string col = render({item[0]});
                    std::vector<Node> def(item.begin() + 1, item.end());
                    text += (text.empty() ? "" : ", ") +
                            (add ? "ADD COLUMN " + col + " " + render(def) : "ALTER COLUMN " + col + " TYPE " + render(def));
                }
                tr.sql = "ALTER TABLE " + rest[0].text + " " + text;
                return tr;
            }
        }
        if (first == "DROP" && k < lv.size() && isKw(lv[k], "TABLE")) {
            auto rest = joinNames(std::vector<Node>(lv.begin() + k + 1, lv.end()));
            if (rest.empty()) syntax("table name expected", sql);
            bool cascade = false;
            for (auto& n : rest)
                if (isKw(n, "CASCADE")) cascade = true;
            tr.sql = "DROP TABLE " + rest[0].text + (cascade ? " CASCADE" : "");
            return tr;
        }
        mapTypes(lv);
        rw.level(lv, false);
        tr.sql = render(lv);
        return tr;
    }

    tr.kind = (first == "SELECT" || first == "WITH" || lv[0].type == T::Group) ? StatementKind::Query : StatementKind::Dml;
    if (first != "SELECT" && first != "WITH" && first != "INSERT" && first != "UPDATE" && first != "DELETE" &&
        first != "MERGE" && lv[0].type != T::Group && first != "EXPLAIN")
        syntax(toks[0].orig, sql);
    if (first == "UPDATE") unqualifySet(lv);
    rw.level(lv, true);
    tr.sql = render(lv);
    tr.sessionTableChanged = changedSessionTable(first, lv);
    return tr;
}

} // namespace postgres::detail
