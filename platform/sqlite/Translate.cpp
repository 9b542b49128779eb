// Oracle dialect -> SQLite: a token tree rewritten level by level.
#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <set>

#include "platform/data/Connection.h"
#include "platform/dialect/Errors.h"
#include "platform/dialect/Rules.h"
#include "platform/sqlite/Internal.h"

namespace sqlite::detail {

std::string pipeName(const std::string& routine) {
    std::string n = "BRENVO_PIPE__";
    for (char c : upper(routine)) n += c == '.' ? std::string("__") : std::string(1, c);
    return n;
}

std::string flatName(const std::string& schema, const std::string& name) {
    if (name == "DUAL") return "DUAL";
    return schema + "__" + name;
}

std::string linkedTable(const std::string& link, const std::string& flat) { return link.empty() ? flat : link + "." + flat; }
std::string linkOfTable(const std::string& table) {
    auto dot = table.find('.');
    return dot == std::string::npos ? "" : table.substr(0, dot);
}
std::string tableOfLinked(const std::string& table) {
    auto dot = table.find('.');
    return dot == std::string::npos ? table : table.substr(dot + 1);
}

const char* const kStockSysdate = "(julianday('now', 'localtime') - 2415018.5)";

std::optional<Limits> limitsOf(const std::string& declared) {
    const std::string d = upper(declared);
    const size_t open = d.find('(');
    if (open == std::string::npos) return std::nullopt;
    std::string name = d.substr(0, open);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const size_t close = d.find(')', open);
    if (close == std::string::npos) return std::nullopt;
    const std::string args = d.substr(open + 1, close - open - 1);
    Limits l;
    if (name == "VARCHAR2" || name == "VARCHAR" || name == "NVARCHAR2" || name == "CHAR" || name == "NCHAR") {
        // VARCHAR2(40), VARCHAR2(40 CHAR), VARCHAR2(40 BYTE): characters
        l.length = std::atoi(args.c_str());
        if (l.length <= 0) return std::nullopt;
        l.type = name + "(" + std::to_string(l.length) + ")";
        return l;
    }
    if (name == "NUMBER" || name == "NUMERIC" || name == "DECIMAL") {
        const size_t comma = args.find(',');
        std::string p = args.substr(0, comma);
        p.erase(std::remove(p.begin(), p.end(), ' '), p.end());
        l.precision = p == "*" ? 38 : std::atoi(p.c_str());
        l.scale = comma == std::string::npos ? 0 : std::atoi(args.c_str() + comma + 1);
        if (l.precision <= 0 || l.scale < 0) return std::nullopt;
        l.type = name + "(" + std::to_string(l.precision) + (l.scale ? "," + std::to_string(l.scale) : "") + ")";
        return l;
    }
    return std::nullopt;
}

std::string columnCheck(const std::string& table, const std::string& column, const std::string& declared) {
    auto l = limitsOf(declared);
    if (!l) return "";
    auto unquoted = [](const std::string& n) {
        return n.size() > 1 && n.front() == '"' ? n.substr(1, n.size() - 2) : n;
    };
    const std::string bare = unquoted(column), flat = unquoted(table);
    auto sep = flat.find("__");
    std::string owner = sep == std::string::npos ? flat : flat.substr(0, sep) + "." + flat.substr(sep + 2);
    std::string condition;
    if (l->length) {
        // most columns of a row are null: they skip the call
        condition = column + " IS NULL OR length(" + column + ") <= " + std::to_string(l->length);
    } else {
        // what rounds to 10^(p - s) or more has more digits than p - s before the point
        const int whole = l->precision - l->scale;
        if (whole <= 0) return "";
        std::string bound;
        if (whole > 15) bound.append("1e").append(std::to_string(whole));
        else bound.append(size_t(whole), '9').append(".").append(size_t(l->scale), '9').append("5");
        condition = column + " < " + bound + " AND " + column + " > -" + bound;   // no call: every row pays it
    }
    return "CONSTRAINT \"" + owner + "." + bare + " " + l->type + "\" CHECK (" + condition + ")";
}

namespace {

Node token(T type, const std::string& text) {
    Node n;
    n.type = type;
    n.text = n.orig = text;
    return n;
}

std::vector<Node> joinedWithCommas(const std::vector<std::vector<Node>>& items) {
    std::vector<Node> out;
    for (size_t k = 0; k < items.size(); ++k) {
        if (k) out.push_back(token(T::Op, ","));
        out.insert(out.end(), items[k].begin(), items[k].end());
    }
    return out;
}

// The declared type of a column definition "NAME TYPE[(...)] ..."; "" for a table constraint.
std::string declaredType(const std::vector<Node>& def) {
    if (def.size() < 2 || !((def[0].type == T::Ident && !def[0].name) || def[0].type == T::QIdent)) return "";
    if (isKwAny(def[0], {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"}) || def[1].type != T::Ident) return "";
    std::string declared = def[1].text;
    if (def.size() > 2 && def[2].type == T::Group) declared += "(" + render(def[2].kids) + ")";
    return declared;
}

std::string bareName(const Node& n) { return n.type == T::QIdent ? n.parts[0] : n.text; }

// A column definition gets the constraint of its type; false for a table constraint, a type
// without limits or a definition that has it already.
bool addCheck(std::vector<Node>& def, const std::string& table) {
    const std::string declared = declaredType(def);
    const std::string check = declared.empty() ? "" : columnCheck(table, renderNode(def[0]), declared);
    if (check.empty()) return false;
    const std::string name = check.substr(check.find('"'), check.find("\" CHECK") - check.find('"') + 1);
    for (const auto& n : def)
        if (n.type == T::QIdent && n.text == name) return false;
    def.push_back(raw(check, ""));
    return true;
}

// Whether every value `old` admits fits `wider` too (of the same kind: texts or numbers).
bool admitsAll(const Limits& wider, const Limits& old) {
    if (bool(wider.length) != bool(old.length)) return false;
    if (old.length) return wider.length >= old.length;
    return wider.precision - wider.scale >= old.precision - old.scale && wider.scale >= old.scale;
}

// A stored column definition takes the type that the table's definition now gives it when that
// type holds more (VARCHAR2(1) that became VARCHAR2(20)); its former constraint goes. A column
// that an older build guessed as a number where the definition now has a text keeps how the
// file stores it (a text column may not hold its numbers) and loses its precision: it holds
// texts as it did before the checks.
bool widen(std::vector<Node>& def, const std::string& table, const std::map<std::string, std::string>& types) {
    const std::string declared = declaredType(def);
    auto it = declared.empty() ? types.end() : types.find(bareName(def[0]));
    if (it == types.end()) return false;
    auto now = limitsOf(declared), then = limitsOf(it->second);
    if (!now || !then || now->type == then->type) return false;
    std::string type = it->second;
    if (now->precision && then->length) type = "NUMBER";
    else if (!admitsAll(*then, *now)) return false;
    // the name of the constraint it has: "<owner>.<column> <type>"
    const std::string former = columnCheck(table, renderNode(def[0]), declared).substr(11);
    std::vector<Node> out{def[0]};
    auto typeToks = tokenize(type);
    size_t i = 0;
    auto typeNodes = nest(typeToks, i, false, type);
    out.insert(out.end(), typeNodes.begin(), typeNodes.end());
    for (size_t k = def.size() > 2 && def[2].type == T::Group ? 3 : 2; k < def.size(); ++k) {
        // CONSTRAINT "<former>" CHECK (...)
        if (isKw(def[k], "CONSTRAINT") && k + 3 < def.size() && def[k + 1].type == T::QIdent &&
            former.rfind(def[k + 1].text, 0) == 0 && def[k + 1].text.size() == former.find('"', 1) + 1) {
            k += 3;
            continue;
        }
        out.push_back(def[k]);
    }
    def = std::move(out);
    return true;
}

// The column definitions of CREATE TABLE's group; `types` (column -> declared type) widens them.
bool addChecks(Node& group, const std::string& table, const std::map<std::string, std::string>* types = nullptr) {
    auto items = splitCommas(group.kids);
    bool changed = false;
    for (auto& it : items) {
        if (types) changed = widen(it, table, *types) || changed;
        changed = addCheck(it, table) || changed;
    }
    if (changed) group.kids = joinedWithCommas(items);
    return changed;
}

// DEFAULT (brenvo_sysdate()) of an older build: the stock form.
bool stockDefaults(std::vector<Node>& lv) {
    bool changed = false;
    for (size_t i = 0; i < lv.size(); ++i) {
        if (lv[i].type == T::Group) changed = stockDefaults(lv[i].kids) || changed;
        if (i + 1 == lv.size() || !isKw(lv[i], "DEFAULT") || lv[i + 1].type != T::Group) continue;
        const auto& k = lv[i + 1].kids;
        if (k.size() == 2 && k[0].type == T::Ident && k[0].text == "BRENVO_SYSDATE" && k[1].type == T::Group &&
            k[1].kids.empty()) {
            lv[i + 1] = raw(kStockSysdate, "SYSDATE");
            changed = true;
        }
    }
    return changed;
}

// CREATE TABLE's text as a level, and where its column group is; false for other text.
bool createTable(const std::string& sql, std::vector<Node>& lv, size_t& group) {
    try {
        auto toks = tokenize(sql);
        size_t i = 0;
        lv = nest(toks, i, false, sql);
    } catch (const data::DatabaseError&) {
        return false;
    }
    if (lv.size() < 4 || !isKw(lv[0], "CREATE")) return false;
    group = 1;
    if (isKwAny(lv[group], {"TEMP", "TEMPORARY"})) ++group;
    if (!isKw(lv[group], "TABLE")) return false;
    group += isKw(lv[group + 1], "IF") ? 5 : 2;
    return group < lv.size() && lv[group].type == T::Group;
}

} // namespace

std::string withColumnChecks(const std::string& table, const std::string& createSql, const std::string& definedSql) {
    std::vector<Node> lv, defined;
    size_t g = 0, dg = 0;
    if (!createTable(createSql, lv, g)) return "";
    std::map<std::string, std::string> types;
    if (!definedSql.empty() && createTable(definedSql, defined, dg))
        for (const auto& def : splitCommas(defined[dg].kids)) {
            std::string t = declaredType(def);
            if (!t.empty()) types[bareName(def[0])] = t;
        }
    bool changed = addChecks(lv[g], table, definedSql.empty() ? nullptr : &types);
    changed = stockDefaults(lv) || changed;
    return changed ? render(lv) : "";
}

namespace {

struct Rewriter {
    const TranslateContext& ctx;
    const std::string& sql;
    Translation& tr;
    bool indexable = false;   // comparisons with functions are written so that indexes serve them
    bool schema = false;      // a table's definition: what it holds is evaluated by the stock tool too


    std::string seqCall(const std::vector<std::string>& parts, const std::string& link) {
        // parts: [schema.]seq.NEXTVAL; a linked database's sequence is named "SEQ@LINK"
        std::string seqName;
        for (size_t k = 0; k + 1 < parts.size(); ++k) seqName += (k ? "." : "") + upper(parts[k]);
        if (!link.empty()) seqName += "@" + link;
        const std::string& op = upper(parts.back());
        return std::string(op == "NEXTVAL" ? "brenvo_nextval(" : "brenvo_currval(") + quoteText(seqName) + ")";
    }

    // The link a name reaches: its own, or the one its routine runs under (never for a
    // session-private table); "" for the session's own database.
    std::string linkOf(const Node& n, const std::string& flat = {}) {
        std::string link = n.link;
        if (link.empty() && !ctx.defaultLink.empty() && !(ctx.isPrivate && !flat.empty() && ctx.isPrivate(flat)))
            link = ctx.defaultLink;
        if (!link.empty() && !ctx.linkSchema) throw errors::linkNotConfigured(link, sql);
        if (!link.empty()) ctx.linkSchema(link);
        return link;
    }

    std::vector<std::pair<std::string, std::string>> levelTables{};   // alias, table of the current level
    std::set<std::string> levelDates{};    // date columns of the selects nested in the current level
    std::set<std::string> selectDates{};   // date columns of the select just read
    std::vector<std::pair<std::string, std::string>> allTables{};     // of every level


    // A placeholder for the kind of a column, resolved by the session.
    std::string probe(const std::pair<std::string, std::string>& ref) {
        Translation::Source src;
        src.tables = {ref.first};   // the alias for now; tables once the statement is read
        src.column = ref.second;
        tr.typeProbes.push_back(src);
        return "'@@T" + std::to_string(tr.typeProbes.size() - 1) + "@@'";
    }

    // A column where Oracle takes a text (the first argument of its text functions, the left
    // side of LIKE): a DATE column turns to text in the session's date format and a number's
    // with decimals as TO_CHAR writes it, once the statement's tables are known (Sqlite.cpp);
    // any other stays as it is (an index of UPPER(col) serves it).
    std::string asText(const std::pair<std::string, std::string>& ref, const std::string& column) {
        probe(ref);
        const std::string k = std::to_string(tr.typeProbes.size() - 1);
        return "@@X" + k + "(@@" + column + "@@X" + k + ")@@";
    }
    static const std::set<std::string>& textArgument() {
        static const std::set<std::string> f = {"UPPER", "LOWER",   "INITCAP", "TRIM", "LTRIM", "RTRIM", "REPLACE",
                                                "INSTR", "TRANSLATE", "SUBSTR", "LENGTH", "LPAD", "RPAD"};
        return f;
    }

    // col <op> :b, :b <op> col, col BETWEEN :a AND :b: the binds meet the column's type.
    void comparedBinds(const std::vector<Node>& lv) {
        static const std::set<std::string> ops = {"=", "<>", "<", ">", "<=", ">="};
        auto add = [&](const Node& col, const Node& bind) {
            auto ref = columnRef(col);
            if (!ref || bind.type != T::Bind) return;
            comparisons.push_back({bind.text.substr(1), {ref->first}, ref->second});
        };
        for (size_t i = 0; i + 2 < lv.size(); ++i) {
            if (lv[i + 1].type == T::Op && ops.count(lv[i + 1].text)) {
                if (lv[i + 2].type == T::Bind) add(lv[i], lv[i + 2]);
                else if (lv[i].type == T::Bind) add(lv[i + 2], lv[i]);
            } else if (isKw(lv[i + 1], "BETWEEN") && i + 4 < lv.size() && isKw(lv[i + 3], "AND")) {
                add(lv[i], lv[i + 2]);
                add(lv[i], lv[i + 4]);
            }
        }
    }
    std::vector<Translation::BindTarget> comparisons{};   // tables hold the alias until resolved

    // Aliases of the probes become the tables they name.
    void resolveProbes() {
        for (auto& c : comparisons) {
            std::string alias = c.tables.empty() ? "" : c.tables[0];
            c.tables.clear();
            for (auto& [al, table] : allTables)
                if (alias.empty() || al == alias) c.tables.push_back(table);
            if (!c.tables.empty()) tr.bindTargets.push_back(c);
        }
        for (auto& p : tr.typeProbes) {
            std::string alias = p.tables.empty() ? "" : p.tables[0];
            p.tables.clear();
            for (auto& [al, table] : allTables)
                if (alias.empty() || al == alias) p.tables.push_back(table);
        }
    }

    void rewriteNames(std::vector<Node>& lv) {
        levelTables.clear();
        std::vector<Node> out;
        for (size_t i = 0; i < lv.size(); ++i) {
            // LISTAGG(...) WITHIN GROUP (ORDER BY ...): the rows are joined in the order they
            // come (a sub-query orders them)
            if (isKw(lv[i], "WITHIN") && i + 2 < lv.size() && isKw(lv[i + 1], "GROUP") && lv[i + 2].type == T::Group &&
                out.size() >= 2 && out[out.size() - 2].type == T::Ident && out[out.size() - 2].text == "GROUP_CONCAT") {
                i += 2;
                continue;
            }
            Node n = std::move(lv[i]);
            const Node* next = i + 1 < lv.size() ? &lv[i + 1] : nullptr;
            const Node* prev = out.empty() ? nullptr : &out.back();
            // col LIKE x, col NOT LIKE x: the column as a text
            if (isKw(n, "LIKE")) {
                size_t k = out.size() >= 2 && isKw(out.back(), "NOT") ? out.size() - 2 : out.size() - 1;
                if (!out.empty() && k < out.size() && (k == 0 || !isOp(out[k - 1], ".")))
                    if (auto ref = columnRef(out[k])) out[k] = raw(asText(*ref, render({out[k]})), out[k].orig);
            }
            if (n.type == T::String && n.text == "''") {
                n = raw("NULL", n.orig);
            } else if (n.type == T::Ident && !n.name) {
                bool call = next && next->type == T::Group;
                bool dotted = prev && isOp(*prev, ".");
                if (!dotted && !call && schema && (n.text == "SYSDATE" || n.text == "SYSTIMESTAMP"))
                    n = raw(kStockSysdate, n.orig);
                else if (!dotted && !call && n.text == "SYSDATE") n = raw("brenvo_sysdate()", n.orig);
                else if (!dotted && !call && n.text == "SYSTIMESTAMP") n = raw("brenvo_sysdate()", n.orig);
                else if (!dotted && call && n.text == "NVL" && splitCommas(next->kids).size() == 2)
                    n.text = "COALESCE";   // the same, and the stock tool evaluates it
                else if (!dotted && !call && n.text == "USER") n = raw("brenvo_user()", n.orig);
                else if (!dotted && !call && n.text == "ALL_TAB_COLUMNS" && prev &&
                         (isKwAny(*prev, {"FROM", "JOIN"}) || (isOp(*prev, ",") && inFromList(out)))) {
                    // the data dictionary's columns: SCHEMA__TABLE is the table TABLE of SCHEMA
                    bool aliased = next && (isAliasToken(*next) || isKw(*next, "AS"));
                    n = raw("(SELECT substr(m.name, 1, instr(m.name, '__') - 1) AS OWNER,"
                            " substr(m.name, instr(m.name, '__') + 2) AS TABLE_NAME, upper(c.name) AS COLUMN_NAME,"
                            " c.cid + 1 AS COLUMN_ID FROM sqlite_master m JOIN pragma_table_info(m.name) c"
                            " WHERE m.type IN ('table', 'view') AND instr(m.name, '__') > 0)" +
                                std::string(aliased ? "" : " AS ALL_TAB_COLUMNS"),
                            n.orig);
                }
                else if (!dotted && !call && n.text == "UID") n = raw("brenvo_uid()", n.orig);
                else if (!dotted && !call && n.text == "SESSIONTIMEZONE") n = raw("brenvo_sessiontimezone()", n.orig);
                else if (!dotted && n.text == "MINUS") n.text = "EXCEPT";
                else if (!dotted && call && n.text == "LISTAGG") {
                    // LISTAGG(x) joins without a separator; group_concat's default is a comma
                    n.text = "GROUP_CONCAT";
                    if (splitCommas(next->kids).size() == 1) {
                        Node comma, none;
                        comma.type = T::Op;
                        comma.text = comma.orig = ",";
                        none.type = T::String;
                        none.text = none.orig = "''";
                        lv[i + 1].kids.push_back(std::move(comma));
                        lv[i + 1].kids.push_back(std::move(none));
                    }
                }
                else if (!dotted && call && n.text == "TO_CHAR" && next->kids.size() == 1 && columnRef(next->kids[0])) {
                    // TO_CHAR(col): a date column turns to text as a date, a whole number's
                    // column as its digits (a cast, which an index may hold: the stock tool has it)
                    std::string orig = n.orig + origOf(*next);
                    probe(*columnRef(next->kids[0]));
                    const std::string k = std::to_string(tr.typeProbes.size() - 1);
                    n = raw("@@C" + k + "(@@" + render(next->kids) + "@@C" + k + ")@@", orig);
                    ++i;
                }
                else if (!dotted && call && textArgument().count(n.text) && !lv[i + 1].kids.empty() &&
                         (lv[i + 1].kids.size() == 1 || isOp(lv[i + 1].kids[1], ",")) && columnRef(lv[i + 1].kids[0])) {
                    // F(col, ...) of Oracle's text functions: the column as a text
                    Node& arg = lv[i + 1].kids[0];
                    arg = raw(asText(*columnRef(arg), render({arg})), arg.orig);
                }
                else if (!dotted && n.text == "DATE" && next && next->type == T::String) {
                    // DATE 'YYYY-MM-DD'
                    std::string orig = n.orig + " " + next->orig;
                    n = raw("TO_DATE(" + next->text + ", 'YYYY-MM-DD')", orig);
                    ++i;
                }
                else if (!dotted && call && n.text == "TABLE" && next->kids.size() == 1 && !next->kids[0].callName.empty()) {
                    // TABLE(pkg.fn(...)): the routine's rows as a table-valued function
                    const Node& c = next->kids[0];
                    std::string orig = n.orig + origOf(*next);
                    n = raw(pipeName(c.callName) + "(" + c.callArgs + ")", orig);
                    tr.routines.push_back(c.callName);
                    ++i;
                }
            } else if (n.name) {
                std::vector<std::string> P;
                for (auto& p : n.parts) P.push_back(upper(p));
                bool call = next && next->type == T::Group;
                std::string last = P.back();
                bool star = n.text.size() > 2 && n.text.compare(n.text.size() - 2, 2, ".*") == 0;
                if (!star && (last == "NEXTVAL" || last == "CURRVAL") && P.size() >= 2) {
                    n = raw(seqCall(P, linkOf(n)), n.orig);
                } else if (!star && routineName(P) != "") {
                    std::string q = routineName(P);
                    // a routine of a linked database runs there: "KALDO.PKG.FN@MASTER"
                    const std::string link = linkOf(n);
                    const std::string called = link.empty() ? q : q + "@" + link;
                    if (call) {
                        Node g = std::move(lv[i + 1]);
                        ++i;
                        std::string args = render(g.kids);
                        std::string orig = n.orig + origOf(g);
                        n = raw("brenvo_call(" + quoteText(called) + (args.empty() ? "" : ", " + args) + ")", orig);
                        n.callArgs = args;
                    } else {
                        n = raw("brenvo_call(" + quoteText(called) + ")", n.orig);
                    }
                    n.callName = q;
                    tr.routines.push_back(q);
                } else if (P.size() == 2 && P[1] == "DUAL" && !star) {
                    n = raw("DUAL", n.orig);   // SYS.DUAL, PUBLIC.DUAL
                } else if (isSchema(P[0]) && P.size() >= 2) {
                    if (P.size() == 2 || (P.size() == 3 && star)) {
                        std::string flat = flatName(P[0], P[1]);
                        if (star) {
                            n = raw(P[1] + ".*", n.orig);
                        } else {
                            bool tableCtx = prev && (isKwAny(*prev, {"FROM", "JOIN", "UPDATE", "DELETE"}) ||
                                                     (isOp(*prev, ",") && inFromList(out)));
                            // a table of a linked database: its attached schema's
                            const std::string link = flat == "DUAL" ? "" : linkOf(n, flat);
                            std::string text = link.empty() ? flat : ctx.linkSchema(link) + "." + flat;
                            flat = linkedTable(link, flat);
                            bool aliased = (next && isAliasToken(*next)) || (next && isKw(*next, "AS"));
                            if (tableCtx && text != P[1] && !aliased) text += " AS " + P[1];
                            if (tableCtx && next && isAliasToken(*next)) text += " AS";   // UPDATE T A needs AS
                            if (tableCtx) {
                                std::string alias = P[1];
                                if (next && isAliasToken(*next)) alias = upper(next->parts.empty() ? next->text : next->parts[0]);
                                else if (next && isKw(*next, "AS") && i + 2 < lv.size()) alias = upper(lv[i + 2].text);
                                levelTables.push_back({alias, flat});
                                allTables.push_back({alias, flat});
                            }
                            n = raw(text, n.orig);
                        }
                    } else {
                        // schema.table.column: the table is aliased by its own name
                        std::string text;
                        for (size_t k = 1; k < P.size(); ++k) text += (k > 1 ? "." : "") + P[k];
                        n = raw(text, n.orig);
                    }
                }
            }
            // DEFAULT SYSDATE: an expression default goes in parentheses
            if (prev && isKw(*prev, "DEFAULT") && n.type == T::Raw && n.text.find('(') != std::string::npos &&
                n.text[0] != '(')
                n.text = "(" + n.text + ")";
            out.push_back(std::move(n));
        }
        lv = std::move(out);
    }

    std::string routineName(const std::vector<std::string>& P) {
        std::string q;
        for (size_t k = 0; k < P.size(); ++k) q += (k ? "." : "") + P[k];
        if (ctx.isRoutine && ctx.isRoutine(q)) return q;
        if (ctx.resolveRoutine && !isSchema(P[0])) return ctx.resolveRoutine(q);
        return "";
    }

    // a || b || c: NULL operands are nothing, numbers and dates turn to text as the session's
    // formats write them, and an empty result is NULL.
    void concatChains(std::vector<Node>& lv) {
        dialect::concatChains(lv, sql, [this](const std::vector<Node>& part) {
            if (part.size() == 1 && part[0].type == T::String) return render(part);
            std::optional<std::pair<std::string, std::string>> col;
            if (part.size() == 1) col = columnRef(part[0]);
            return "brenvo_text(" + render(part) + (col ? ", " + probe(*col) : "") + ")";
        });
    }

    void nullOrdering(std::vector<Node>& lv) {
        for (size_t i = 0; i + 1 < lv.size(); ++i) {
            if (!(isKw(lv[i], "ORDER") && isKw(lv[i + 1], "BY"))) continue;
            size_t k = i + 2;
            std::vector<Node> out(lv.begin(), lv.begin() + k);
            size_t itemStart = k;
            auto closeItem = [&](size_t end) {
                bool hasNulls = false, desc = false;
                for (size_t q = itemStart; q < end; ++q) {
                    if (isKw(lv[q], "NULLS")) hasNulls = true;
                    out.push_back(lv[q]);
                }
                if (end > itemStart && isKw(lv[end - 1], "DESC")) desc = true;
                if (!hasNulls && end > itemStart) out.push_back(raw(desc ? "NULLS FIRST" : "NULLS LAST", ""));
            };
            for (; k < lv.size(); ++k) {
                if (isOp(lv[k], ",")) {
                    closeItem(k);
                    out.push_back(lv[k]);
                    itemStart = k + 1;
                } else if (isKwAny(lv[k], {"LIMIT", "OFFSET", "FETCH", "ROWS", "RANGE", "FOR", "UNION", "MINUS",
                                           "INTERSECT", "EXCEPT"}) ||
                           isOp(lv[k], ";")) {
                    break;
                }
            }
            closeItem(k);
            size_t resume = out.size();
            out.insert(out.end(), lv.begin() + k, lv.end());
            lv = std::move(out);
            i = resume - 1;
        }
    }

    // WHERE ... ROWNUM <op> n: counted when the rest of the condition holds, before ORDER BY.
    void rownum(std::vector<Node>& lv) {
        int slot = -1;
        for (size_t w = 0; w < lv.size(); ++w) {
            if (!isKw(lv[w], "WHERE")) continue;
            const size_t e = conditionEnd(lv, w);
            std::vector<Node> rest;
            std::string check, limit;
            for (auto [a, b] : conjuncts(lv, w + 1, e)) {
                auto term = rownumTerm(lv, a, b);
                if (term && check.empty()) {
                    if (slot < 0) slot = tr.rownumSlots++;
                    const std::string& op = term->op;
                    const Node& val = *term->value;
                    const bool rn = !term->reversed, rnRev = term->reversed;
                    check = "brenvo_rownum_check(" + std::to_string(slot) + ", '" + op + "', " + val.text + ")";
                    if (op == "<=" || op == ">=") limit = val.text;
                    if (op == "<" || op == ">") limit = "(" + val.text + ") - 1";
                    if (op == "=" && val.text == "1") limit = "1";
                    if ((op == ">=" || op == ">") && rn) limit.clear();
                    if ((op == "<=" || op == "<") && rnRev) limit.clear();
                    continue;
                }
                if (!rest.empty()) rest.push_back(raw("AND", "AND"));
                rest.insert(rest.end(), lv.begin() + a, lv.begin() + b);
            }
            if (check.empty()) continue;
            if (!limit.empty() && plainBlock(lv)) {
                // no sorting, grouping or aggregates: the first rows that pass, in the order
                // they come (which keeps the order of a sorted subquery)
                std::vector<Node> out(lv.begin(), lv.begin() + (rest.empty() ? w : w + 1));
                out.insert(out.end(), rest.begin(), rest.end());
                out.insert(out.end(), lv.begin() + e, lv.end());
                out.push_back(raw("LIMIT " + limit, ""));
                lv = std::move(out);
                tr.rownumSlots = std::max(tr.rownumSlots, slot + 1);
                slot = -1;
                break;
            }
            std::string text;
            if (rest.empty()) text = check;
            else {
                std::string r = render(rest);
                text = "(" + r + ") AND CASE WHEN (" + r + ") THEN " + check + " ELSE 0 END";
            }
            std::vector<Node> out(lv.begin(), lv.begin() + w + 1);
            out.push_back(raw(text, ""));
            out.insert(out.end(), lv.begin() + e, lv.end());
            lv = std::move(out);
        }
        for (auto& n : lv) {
            if (isKw(n, "ROWNUM")) {
                if (slot < 0) {
                    slot = tr.rownumSlots++;
                    n = raw("brenvo_rownum_next(" + std::to_string(slot) + ")", "ROWNUM");
                } else {
                    n = raw("brenvo_rownum_peek(" + std::to_string(slot) + ")", "ROWNUM");
                }
            }
        }
    }


    // a / b: Oracle divides exactly and refuses a zero divisor.
    void division(std::vector<Node>& lv) {
        divisions(lv, sql, [](const std::string& b) { return "brenvo_divisor(" + b + ")"; });
    }

    // FUNC(col, ...) of the functions that keep a date a date: where col may come from.
    Translation::Source sourceOf(const std::vector<Node>& lv, size_t a, size_t e) {
        Translation::Source src;
        if (e - a == 1) {
            // a plain column: its type when the engine does not know it (a view's expression)
            if (auto ref = columnRef(lv[a])) {
                for (auto& [al, table] : levelTables)
                    if (ref->first.empty() || al == ref->first) src.tables.push_back(table);
                src.column = ref->second;
            }
            return src;
        }
        if (e - a != 2 || lv[a].type != T::Ident || lv[a + 1].type != T::Group || lv[a + 1].kids.empty()) return src;
        static const std::set<std::string> keep = {"TRUNC", "ROUND", "NVL", "MAX", "MIN", "GREATEST", "LEAST",
                                                   "COALESCE", "NVL2", "DECODE"};
        if (!keep.count(lv[a].text)) return src;
        const auto& k = lv[a + 1].kids;
        // NVL2(x, value, other), DECODE(x, search, result, ...): the first value gives the type
        size_t first = lv[a].text == "NVL2" || lv[a].text == "DECODE" ? 2 : 0;
        size_t pos = 0, i = 0;
        while (i < k.size() && pos < first) {
            if (isOp(k[i], ",")) ++pos;
            ++i;
        }
        if (i >= k.size() || (i + 1 < k.size() && !isOp(k[i + 1], ","))) return src;
        const Node& c = k[i];
        std::vector<std::string> parts;
        if (c.type == T::Ident && !c.name) parts = {c.text};
        else if (c.name) parts = c.parts;
        else if (c.type == T::Raw && plainName(c.text) && c.text.find('*') == std::string::npos) {
            std::string t = c.text;
            size_t dot = t.rfind('.');
            parts = dot == std::string::npos ? std::vector<std::string>{t}
                                             : std::vector<std::string>{t.substr(0, dot), t.substr(dot + 1)};
        } else return src;
        src.column = upper(parts.back());
        std::string alias = parts.size() >= 2 ? upper(parts[parts.size() - 2]) : "";
        for (auto& [al, table] : levelTables)
            if (alias.empty() || al == alias) src.tables.push_back(table);
        return src;
    }

    // A SELECT without ORDER BY, GROUP BY, DISTINCT, set operators or aggregates.
    static bool plainBlock(const std::vector<Node>& lv) {
        if (lv.empty() || !isKw(lv[0], "SELECT")) return false;
        bool inList = true;
        for (size_t i = 1; i < lv.size(); ++i) {
            const Node& n = lv[i];
            if (isKwAny(n, {"ORDER", "GROUP", "HAVING", "DISTINCT", "UNIQUE", "UNION", "MINUS", "INTERSECT", "EXCEPT",
                            "CONNECT", "LIMIT"}))
                return false;
            if (isKw(n, "FROM")) inList = false;
            if (inList && n.type == T::Ident && i + 1 < lv.size() && lv[i + 1].type == T::Group &&
                (n.text == "COUNT" || n.text == "SUM" || n.text == "AVG" || n.text == "MIN" || n.text == "MAX" ||
                 n.text == "LISTAGG" || n.text == "GROUP_CONCAT" || n.text == "STDDEV" || n.text == "VARIANCE"))
                return false;
        }
        return true;
    }

    // ---- what an expression of a SELECT list gives: a date stays a date ----
    //
    // Oracle: a date plus or minus a number is a date, a date minus a date a number of days;
    // TRUNC and ROUND of a date, ADD_MONTHS, LAST_DAY and TO_DATE give dates; NVL, COALESCE,
    // DECODE, CASE and the like give what their results give. SQLite keeps no type for a
    // computed column: the driver types it from what is worked out here.
    enum class Ty { Unknown, Null, Date, Other };

    // A column of this level: a date when a table it may belong to declares it one, or a
    // select nested in FROM gives it as one.
    Ty columnTy(const std::pair<std::string, std::string>& ref) const {
        bool known = false;
        for (auto& [al, table] : levelTables) {
            if (!ref.first.empty() && al != ref.first) continue;
            const std::string t = ctx.columnType ? upper(ctx.columnType(table, ref.second)) : "";
            if (t.rfind("DATE", 0) == 0 || t.rfind("TIMESTAMP", 0) == 0) return Ty::Date;
            if (!t.empty()) known = true;
        }
        if (!known && levelDates.count(ref.second)) return Ty::Date;
        return known ? Ty::Other : Ty::Unknown;
    }

    // The first of the results that is known (a NULL result says nothing).
    Ty firstKnown(const std::vector<std::vector<Node>>& results) const {
        bool null = !results.empty();
        for (const auto& r : results) {
            Ty t = typeOf(r, 0, r.size());
            if (t == Ty::Date || t == Ty::Other) return t;
            if (t != Ty::Null) null = false;
        }
        return null ? Ty::Null : Ty::Unknown;
    }

    Ty functionTy(const std::string& fn, const std::vector<Node>& args) const {
        static const std::set<std::string> dates = {"TO_DATE", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY", "TO_TIMESTAMP"};
        static const std::set<std::string> others = {
            "TO_CHAR", "TO_NUMBER", "SUBSTR", "UPPER", "LOWER", "INITCAP", "LPAD", "RPAD", "TRIM", "LTRIM",
            "RTRIM", "REPLACE", "TRANSLATE", "CHR", "LENGTH", "INSTR", "MOD", "ABS", "SIGN", "FLOOR", "CEIL",
            "POWER", "SQRT", "COUNT", "SUM", "AVG", "MONTHS_BETWEEN", "GROUP_CONCAT", "ROW_NUMBER", "RANK"};
        if (dates.count(fn)) return Ty::Date;
        if (others.count(fn)) return Ty::Other;
        auto parts = splitCommas(args);
        if (!parts.empty() && !parts[0].empty() && isKwAny(parts[0][0], {"DISTINCT", "ALL"}))
            parts[0].erase(parts[0].begin());
        if (fn == "TRUNC" || fn == "ROUND") {
            Ty t = typeOf(parts[0], 0, parts[0].size());
            return t == Ty::Date || t == Ty::Unknown ? t : Ty::Other;
        }
        std::vector<std::vector<Node>> results;
        if (fn == "NVL" || fn == "COALESCE" || fn == "GREATEST" || fn == "LEAST" || fn == "MAX" || fn == "MIN") {
            results = parts;
        } else if (fn == "NVL2" && parts.size() == 3) {
            results = {parts[1], parts[2]};
        } else if (fn == "DECODE" && parts.size() >= 3) {
            for (size_t k = 2; k < parts.size(); k += 2) results.push_back(parts[k]);
            if (parts.size() % 2 == 0) results.push_back(parts.back());
        } else {
            return Ty::Unknown;
        }
        return firstKnown(results);
    }

    // CASE ... END at [a, e): what its THEN and ELSE results give.
    Ty caseTy(const std::vector<Node>& lv, size_t a, size_t e) const {
        std::vector<std::vector<Node>> results;
        std::vector<Node>* into = nullptr;
        int depth = 0;
        for (size_t i = a; i < e; ++i) {
            const Node& n = lv[i];
            if (isKw(n, "CASE") && ++depth == 1) continue;
            if (isKw(n, "END") && --depth == 0) break;
            if (depth == 1 && isKwAny(n, {"WHEN", "THEN", "ELSE"})) {
                into = isKw(n, "WHEN") ? nullptr : &results.emplace_back();
                continue;
            }
            if (into) into->push_back(n);
        }
        return firstKnown(results);
    }

    // One operand of + and -.
    Ty termTy(const std::vector<Node>& lv, size_t a, size_t e) const {
        for (size_t i = a, depth = 0; i < e; ++i) {
            if (isKw(lv[i], "CASE")) ++depth;
            else if (isKw(lv[i], "END") && depth) --depth;
            else if (!depth && (isOp(lv[i], "*") || isOp(lv[i], "/"))) return Ty::Other;
        }
        const Node& n = lv[a];
        if (isKw(n, "CASE")) return caseTy(lv, a, e);
        const size_t len = e - a;
        if (len == 1) {
            if (n.type == T::Group) {
                if (n.kids.empty() || isKw(n.kids[0], "SELECT")) return Ty::Unknown;
                return typeOf(n.kids, 0, n.kids.size());
            }
            if (n.type == T::Number || n.type == T::String) return Ty::Other;
            if (n.type == T::Bind) return Ty::Unknown;
            if (isKw(n, "NULL") || (n.type == T::Raw && n.text == "NULL")) return Ty::Null;
            if (n.type == T::Raw) {
                const std::string o = upper(n.orig);
                if (o == "SYSDATE" || o == "SYSTIMESTAMP") return Ty::Date;
                for (const char* fn : {"TO_DATE(", "ADD_MONTHS(", "LAST_DAY(", "NEXT_DAY("})
                    if (o.rfind(fn, 0) == 0 || n.text.rfind(fn, 0) == 0) return Ty::Date;
                if (n.text.rfind("NULLIF(", 0) == 0 || n.text.rfind("@@C", 0) == 0) return Ty::Other;   // texts
            }
            if (auto ref = columnRef(n)) return columnTy(*ref);
            return Ty::Unknown;
        }
        const bool call = n.type == T::Ident && !n.name && lv[a + 1].type == T::Group;
        // F(...), F(...) OVER (...)
        if (call && (len == 2 || (len == 4 && isKw(lv[a + 2], "OVER") && lv[a + 3].type == T::Group)))
            return functionTy(n.text, lv[a + 1].kids);
        return Ty::Unknown;
    }

    // [a, e) of a level: its terms joined by + and -; a date when the dates among them add
    // up to one (D + n, n + D, D - n, D - D + D), else not a date.
    Ty typeOf(const std::vector<Node>& lv, size_t a, size_t e) const {
        if (a >= e) return Ty::Unknown;
        int dates = 0;
        bool unknown = false, date = false;
        size_t terms = 0;
        Ty single = Ty::Unknown;
        int sign = 1;
        size_t s = a, depth = 0;
        auto term = [&](size_t from, size_t to) {
            bool negated = false;
            while (from < to && (isOp(lv[from], "-") || isOp(lv[from], "+"))) negated ^= isOp(lv[from++], "-");
            Ty t = from < to ? termTy(lv, from, to) : Ty::Unknown;
            if (negated && t == Ty::Date) t = Ty::Other;
            ++terms;
            single = t;
            if (t == Ty::Date) {
                date = true;
                dates += sign;
            } else if (t != Ty::Other) {
                unknown = true;
            }
        };
        for (size_t i = a; i < e; ++i) {
            if (isKw(lv[i], "CASE")) ++depth;
            else if (isKw(lv[i], "END") && depth) --depth;
            // a binary + or -: after an operand, not after another operator
            else if (!depth && i > s && (isOp(lv[i], "+") || isOp(lv[i], "-")) && lv[i - 1].type != T::Op) {
                term(s, i);
                sign = isOp(lv[i], "-") ? -1 : 1;
                s = i + 1;
            }
        }
        term(s, e);
        if (terms == 1) return single;
        if (date) return dates == 1 ? Ty::Date : Ty::Other;
        return unknown ? Ty::Unknown : Ty::Other;
    }

    // Gives expression columns of a SELECT list the heading Oracle would report.
    void selectHeadings(std::vector<Node>& lv, bool top) {
        if (lv.size() > 1 && isKw(lv[0], "SELECT") && isKw(lv[1], "UNIQUE")) lv[1].text = "DISTINCT";
        eachSelectItem(lv, [&](std::vector<Node>& out, size_t a, size_t b) {
            // an alias follows an operand, never an operator (A - B ends with B, no alias)
            bool hasAlias = b - a >= 2 && isAliasToken(lv[b - 1]) && lv[b - 2].type != T::Op;
            bool simple = b - a == 1 && (lv[a].type == T::Ident || lv[a].type == T::QIdent ||
                                        (lv[a].name && lv[a].text == lv[a].orig) || isOp(lv[a], "*") ||
                                        (lv[a].type == T::Raw && plainName(lv[a].text)));
            size_t e = hasAlias ? b - 1 : b;
            if (e > a && isKw(lv[e - 1], "AS")) --e;
            Translation::Source src = sourceOf(lv, a, e);
            // a date computed here, or a date column of a select nested in this level's FROM
            bool date = typeOf(lv, a, e) == Ty::Date;
            if (top) {
                tr.dateColumns.push_back(date);
                tr.columnSources.push_back(std::move(src));
                if (isOp(lv[b - 1], "*") || (lv[b - 1].type == T::Raw && lv[b - 1].text.size() > 2 &&
                                             lv[b - 1].text.compare(lv[b - 1].text.size() - 2, 2, ".*") == 0))
                    tr.starDates.insert(levelDates.begin(), levelDates.end());
            } else if (date) {
                const Node& last = lv[b - 1];
                if (hasAlias) selectDates.insert(last.type == T::QIdent ? last.parts[0] : upper(last.text));
                else if (e - a == 1) selectDates.insert(src.column);
            }
            if (!hasAlias && !simple) {
                std::string h = origOf(lv, a, b), q;
                for (char c : h) {
                    q += c;
                    if (c == '"') q += '"';
                }
                out.push_back(raw("AS \"" + q + "\"", ""));
            }
        });
    }

    // ---- comparisons of a function with a column ----
    //
    // F(...) <op> col: SQLite compares with the column's affinity, and an index on F(...) (an
    // expression without affinity) cannot serve such a comparison. Where every value F can
    // give already has that affinity (columns of the same kind, literals of that kind, null),
    // the comparison is also written against +col, which has none: the result is the same
    // and the index serves it, while col's own index still serves the first form.
    enum class Kind { None, Number, Text, Unknown };
    struct Leaf {
        Kind kind = Kind::Unknown;
        std::pair<std::string, std::string> column;   // (alias, column) when kind is Unknown
    };
    struct FunctionComparison {
        std::vector<Leaf> leaves;
        std::pair<std::string, std::string> column;
    };
    std::vector<FunctionComparison> functionComparisons_{};

    static bool isFunctionCall(const std::vector<Node>& lv, size_t i) {
        return i + 1 < lv.size() && lv[i].type == T::Ident && !lv[i].name && !reserved().count(lv[i].text) &&
               lv[i + 1].type == T::Group;
    }

    // The values F(args) may give, as leaves; false when one cannot be told.
    bool resultLeaves(const std::string& fn, const std::vector<Node>& args, std::vector<Leaf>& out) {
        static const std::set<std::string> numeric = {"TRUNC", "ROUND", "TO_NUMBER", "TO_DATE", "ADD_MONTHS",
                                                      "LAST_DAY", "MONTHS_BETWEEN", "MOD", "SIGN", "FLOOR",
                                                      "CEIL", "LENGTH", "INSTR"};
        static const std::set<std::string> text = {"UPPER", "LOWER", "INITCAP", "SUBSTR", "LPAD",
                                                   "RPAD", "REPLACE", "TO_CHAR"};
        if (numeric.count(fn) || text.count(fn)) {
            out.push_back({numeric.count(fn) ? Kind::Number : Kind::Text, {}});
            return true;
        }
        auto parts = splitCommas(args);
        std::vector<size_t> results;
        if (fn == "NVL" || fn == "COALESCE" || fn == "GREATEST" || fn == "LEAST") {
            for (size_t k = 0; k < parts.size(); ++k) results.push_back(k);
        } else if (fn == "NVL2" && parts.size() == 3) {
            results = {1, 2};
        } else if (fn == "DECODE" && parts.size() >= 3) {
            for (size_t k = 2; k < parts.size(); k += 2) results.push_back(k);
            if (parts.size() % 2 == 0) results.push_back(parts.size() - 1);
        } else {
            return false;
        }
        for (size_t k : results) {
            const auto& a = parts[k];
            if (a.size() == 1 && a[0].type == T::Number) out.push_back({Kind::Number, {}});
            else if (a.size() == 2 && isOp(a[0], "-") && a[1].type == T::Number) out.push_back({Kind::Number, {}});
            else if (a.size() == 1 && a[0].type == T::String) out.push_back({Kind::Text, {}});
            else if (a.size() == 1 && (isKw(a[0], "NULL") || (a[0].type == T::Raw && a[0].text == "NULL")))
                out.push_back({Kind::None, {}});
            else if (a.size() == 1 && columnRef(a[0])) out.push_back({Kind::Unknown, *columnRef(a[0])});
            else if (a.size() == 2 && isFunctionCall(a, 0)) {
                if (!resultLeaves(a[0].text, a[1].kids, out)) return false;
            } else return false;
        }
        return true;
    }

    void functionComparisons(std::vector<Node>& lv) {
        static const std::set<std::string> ops = {"=", "<", ">", "<=", ">="};
        std::vector<bool> ofBetween(lv.size());   // the AND of BETWEEN starts no term
        bool pending = false;
        for (size_t k = 0; k < lv.size(); ++k) {
            if (isKw(lv[k], "BETWEEN")) pending = true;
            else if (isKw(lv[k], "AND") && pending) {
                ofBetween[k] = true;
                pending = false;
            }
        }
        auto startsTerm = [&](size_t i) {
            return i == 0 || (isKwAny(lv[i - 1], {"WHERE", "ON", "AND", "OR", "NOT", "WHEN", "HAVING"}) && !ofBetween[i - 1]);
        };
        auto endsTerm = [&](size_t e) {
            return e == lv.size() || isKwAny(lv[e], {"AND", "OR", "THEN", "ORDER", "GROUP", "HAVING", "UNION", "MINUS",
                                                    "EXCEPT", "INTERSECT", "JOIN", "LEFT", "RIGHT", "INNER",
                                                    "CROSS", "FULL", "NATURAL", "WHERE", "CONNECT", "START"});
        };
        // from the end, so that a rewritten term leaves the positions before it as they were
        for (size_t i = lv.size() < 4 ? 0 : lv.size() - 3; i-- > 0;) {
            if (!startsTerm(i) || !endsTerm(i + 4)) continue;
            size_t fnAt, colAt;
            if (isFunctionCall(lv, i) && lv[i + 2].type == T::Op && ops.count(lv[i + 2].text)) {
                fnAt = i;
                colAt = i + 3;
            } else if (lv[i + 1].type == T::Op && ops.count(lv[i + 1].text) && isFunctionCall(lv, i + 2)) {
                fnAt = i + 2;
                colAt = i;
            } else {
                continue;
            }
            auto column = columnRef(lv[colAt]);
            if (!column) continue;
            FunctionComparison fc;
            fc.column = *column;
            if (!resultLeaves(lv[fnAt].text, lv[fnAt + 1].kids, fc.leaves)) continue;
            const std::string n = std::to_string(functionComparisons_.size());
            functionComparisons_.push_back(std::move(fc));
            std::vector<Node> term(lv.begin() + i, lv.begin() + i + 4);
            const std::string plain = render(term);
            term[colAt - i].text = "+" + term[colAt - i].text;
            Node r = raw("@@F" + n + "(@@" + plain + "@@F" + n + "|@@ AND " + render(term) + "@@F" + n + ")@@",
                         origOf(lv, i, i + 4));
            lv.erase(lv.begin() + i, lv.begin() + i + 4);
            lv.insert(lv.begin() + i, std::move(r));
        }
    }

    // SQLite's kind of a declared type: INTEGER, REAL and NUMERIC compare as numbers; a
    // column without affinity may hold anything.
    static Kind kindOf(const std::string& declared) {
        std::string d = upper(declared);
        if (d.empty() || d.find("BLOB") != std::string::npos) return Kind::Unknown;
        if (d.find("INT") != std::string::npos) return Kind::Number;
        if (d.find("CHAR") != std::string::npos || d.find("CLOB") != std::string::npos ||
            d.find("TEXT") != std::string::npos)
            return Kind::Text;
        return Kind::Number;
    }

    // The kind of (alias, column) over the tables it may belong to; Unknown when they disagree.
    Kind kindOf(const std::pair<std::string, std::string>& ref) {
        if (!ctx.columnType) return Kind::Unknown;
        Kind k = Kind::Unknown;
        for (auto& [al, table] : allTables) {
            if (!ref.first.empty() && al != ref.first) continue;
            std::string t = ctx.columnType(table, ref.second);
            if (t.empty()) continue;
            Kind here = kindOf(t);
            if (k != Kind::Unknown && k != here) return Kind::Unknown;
            k = here;
        }
        return k;
    }

    // Writes each function comparison in its final form into the rendered text.
    void finishFunctionComparisons(std::string& text) {
        for (size_t n = 0; n < functionComparisons_.size(); ++n) {
            const auto& fc = functionComparisons_[n];
            Kind want = kindOf(fc.column);
            bool same = want == Kind::Number || want == Kind::Text;
            for (const auto& leaf : fc.leaves) {
                Kind k = leaf.kind == Kind::Unknown ? kindOf(leaf.column) : leaf.kind;
                if (k != Kind::None && k != want) same = false;
            }
            const std::string open = "@@F" + std::to_string(n) + "(@@", mid = "@@F" + std::to_string(n) + "|@@",
                              close = "@@F" + std::to_string(n) + ")@@";
            // a term may stand more than once (ROWNUM repeats its condition)
            for (size_t a = text.find(open); a != std::string::npos; a = text.find(open, a)) {
                size_t m = text.find(mid, a), e = text.find(close, m);
                if (m == std::string::npos || e == std::string::npos) break;
                if (same) {
                    text.replace(e, close.size(), ")");
                    text.erase(m, mid.size());
                    text.replace(a, open.size(), "(");
                } else {
                    text.erase(m, e + close.size() - m);
                    text.erase(a, open.size());
                }
            }
        }
    }

    void level(std::vector<Node>& lv, bool top) {
        std::set<std::string> nestedDates;   // date columns of the selects nested in this level
        for (auto& n : lv) {
            if (n.type == T::Group && n.kids.size() == 1 && isOp(n.kids[0], "+"))
                syntax("the (+) outer join is not supported: write it as LEFT JOIN", sql);
            if (n.type == T::Group) {
                level(n.kids, false);
                nestedDates.merge(selectDates);
                selectDates.clear();
            }
        }
        levelDates = std::move(nestedDates);
        lv = joinNames(std::move(lv));
        deleteFrom(lv);
        for (size_t i = 0; i + 1 < lv.size(); ++i)
            if (isKw(lv[i], "FOR") && isKw(lv[i + 1], "UPDATE")) {
                tr.forUpdate = true;
                lv.resize(i);   // row locks: SQLite locks the database when it writes
                break;
            }
        rewriteNames(lv);
        comparedBinds(lv);
        if (indexable) functionComparisons(lv);
        rownum(lv);
        concatChains(lv);
        division(lv);
        nullOrdering(lv);
        selectHeadings(lv, top);
    }
};

std::string flatOf(const Node& n) {
    if (n.parts.size() == 2 && isSchema(upper(n.parts[0]))) return flatName(upper(n.parts[0]), upper(n.parts[1]));
    return upper(n.text);
}

// What the statement being translated is translated for (the link its names without one
// reach, when a linked database's routine runs it).
thread_local const TranslateContext* tContext = nullptr;

// Reads "S.T" or "T" at lv[i]; returns the flat table name (of a linked database's table,
// as linkedTable names it) and moves i past it.
std::string tableAt(const std::vector<Node>& lv, size_t& i) {
    if (i >= lv.size() || lv[i].type != T::Ident) return "";
    std::string a = lv[i].text;
    if (i + 2 < lv.size() && isOp(lv[i + 1], ".") && lv[i + 2].type == T::Ident) {
        std::string b = lv[i + 2].text;
        i += 3;
        if (!isSchema(a)) return b;
        const std::string flat = flatName(a, b);
        std::string link = lv[i - 1].link;
        if (link.empty() && tContext && !tContext->defaultLink.empty() &&
            !(tContext->isPrivate && tContext->isPrivate(flat)))
            link = tContext->defaultLink;
        return linkedTable(link, flat);
    }
    ++i;
    return a;
}

// The table an INSERT, UPDATE, DELETE or MERGE writes.
std::string dmlTarget(const std::vector<Node>& lv) {
    size_t i = 1;
    if (i < lv.size() && isKwAny(lv[i], {"INTO", "FROM"})) ++i;
    return tableAt(lv, i);
}

void bindTargets(const std::vector<Node>& lv, Translation& tr) {
    if (lv.size() > 4 && isKw(lv[0], "INSERT") && isKw(lv[1], "INTO")) {
        size_t i = 2;
        std::string table = tableAt(lv, i);
        if (table.empty() || i + 2 >= lv.size() || lv[i].type != T::Group || !isKw(lv[i + 1], "VALUES") ||
            lv[i + 2].type != T::Group)
            return;
        auto cols = splitCommas(lv[i].kids), vals = splitCommas(lv[i + 2].kids);
        if (cols.size() != vals.size()) return;
        for (size_t k = 0; k < cols.size(); ++k)
            if (cols[k].size() == 1 && cols[k][0].type == T::Ident && vals[k].size() == 1 && vals[k][0].type == T::Bind)
                tr.bindTargets.push_back({vals[k][0].text.substr(1), {table}, cols[k][0].text});
    } else if (lv.size() > 3 && isKw(lv[0], "UPDATE")) {
        size_t i = 1;
        std::string table = tableAt(lv, i);
        while (i < lv.size() && !isKw(lv[i], "SET")) ++i;
        if (table.empty() || i >= lv.size()) return;
        size_t e = i + 1;
        while (e < lv.size() && !isKwAny(lv[e], {"WHERE", "RETURNING"})) ++e;
        for (auto& item : splitCommas(std::vector<Node>(lv.begin() + i + 1, lv.begin() + e))) {
            // COL = :b or ALIAS.COL = :b
            size_t n = item.size();
            if (n >= 3 && isOp(item[n - 2], "=") && item[n - 1].type == T::Bind && item[n - 3].type == T::Ident)
                tr.bindTargets.push_back({item[n - 1].text.substr(1), {table}, item[n - 3].text});
        }
    }
}

// The decimals a NUMBER(p, s) column keeps; -1 for other columns.
int scaleOf(const TranslateContext& ctx, const std::string& table, const std::string& column) {
    if (!ctx.columnType || table.empty()) return -1;
    auto l = limitsOf(ctx.columnType(table, column));
    return l && l->precision ? l->scale : -1;
}

// A value written into a NUMBER(p, s) column is stored rounded to s decimals, as Oracle
// stores it: a bind in the binding, an expression through ROUND. Returns whether `v` changed.
bool roundValue(std::vector<Node>& v, int scale, Translation& tr) {
    if (v.empty() || scale < 0) return false;
    if (v.size() == 1 && v[0].type == T::Bind) {
        const std::string b = v[0].text.substr(1);
        if (tr.bindUses[b] == 1) tr.roundedBinds.push_back({b, scale});
        return false;
    }
    const Node& last = v.back();
    if (last.type == T::Number && (v.size() == 1 || (v.size() == 2 && isOp(v[0], "-")))) {
        const size_t dot = last.text.find('.');
        const bool more = dot != std::string::npos && last.text.find_first_of("eE") == std::string::npos &&
                          last.text.size() - dot - 1 > size_t(scale);
        if (!more) return false;
    } else if (v.size() == 1 && (v[0].type == T::String || isKw(v[0], "NULL"))) {
        return false;
    } else if (isKwAny(last, {"NEXTVAL", "CURRVAL"})) {
        return false;
    }
    Node g;
    g.type = T::Group;
    g.kids = std::move(v);
    g.kids.push_back(token(T::Op, ","));
    g.kids.push_back(token(T::Number, std::to_string(scale)));
    v = {token(T::Ident, "ROUND"), std::move(g)};
    return true;
}

// A SELECT list's item without its alias: [a, e) of the item.
size_t withoutAlias(const std::vector<Node>& item) {
    size_t n = item.size();
    if (n >= 2 && isAliasToken(item[n - 1]) && item[n - 2].type != T::Op) {
        --n;
        if (n >= 2 && isKw(item[n - 1], "AS")) --n;
    }
    return n;
}

// Columns of INSERT and UPDATE and the values written into them: the columns left out of an
// INSERT that default to SYSDATE get the session's clock, values of NUMBER(p, s) columns are
// rounded.
void writtenValues(std::vector<Node>& lv, Translation& tr, const TranslateContext& ctx) {
    if (lv.size() > 4 && isKw(lv[0], "INSERT") && isKw(lv[1], "INTO")) {
        size_t i = 2;
        const std::string table = tableAt(lv, i);
        if (table.empty() || i + 1 >= lv.size() || lv[i].type != T::Group) return;
        auto colItems = splitCommas(lv[i].kids);
        std::vector<std::string> cols;
        for (const auto& c : colItems) cols.push_back(c.size() == 1 && c[0].type == T::Ident ? c[0].text : "");
        // the values: VALUES (...), one row or several, or one SELECT's list
        std::vector<Node>* select = nullptr;
        std::vector<std::vector<Node>*> rows;
        size_t from = 0, to = 0;
        if (isKw(lv[i + 1], "VALUES")) {
            for (size_t g = i + 2; g < lv.size(); g += 2) {
                if (lv[g].type != T::Group) return;
                rows.push_back(&lv[g].kids);
                if (g + 1 == lv.size()) break;
                if (!isOp(lv[g + 1], ",") || g + 2 >= lv.size()) return;
            }
            if (rows.empty()) return;
        } else if (isKw(lv[i + 1], "SELECT")) {
            for (size_t q = i + 2; q < lv.size(); ++q)
                if (isKwAny(lv[q], {"UNION", "MINUS", "INTERSECT", "EXCEPT"})) return;
            from = i + 2;
            if (from < lv.size() && isKwAny(lv[from], {"DISTINCT", "ALL", "UNIQUE"})) ++from;
            to = from;
            while (to < lv.size() && !isKw(lv[to], "FROM")) ++to;
            select = &lv;
            rows.push_back(&lv);
        } else {
            return;
        }
        // each row's values, one for every column (else SELECT *)
        std::vector<std::vector<std::vector<Node>>> valores;
        for (std::vector<Node>* into : rows) {
            const size_t f = into == select ? from : 0, t = into == select ? to : into->size();
            valores.push_back(splitCommas(std::vector<Node>(into->begin() + long(f), into->begin() + long(t))));
            if (valores.back().size() != cols.size()) return;
        }
        bool changed = false;
        if (ctx.sysdateDefaults)
            for (const auto& c : ctx.sysdateDefaults(table))
                if (std::find(cols.begin(), cols.end(), c) == cols.end()) {
                    lv[i].kids.push_back(token(T::Op, ","));
                    lv[i].kids.push_back(token(T::Ident, c));
                    cols.push_back(c);
                    for (auto& vals : valores) vals.push_back({token(T::Ident, "SYSDATE")});
                    changed = true;
                }
        for (size_t r = 0; r < rows.size(); ++r) {
            std::vector<std::vector<Node>>& vals = valores[r];
            for (size_t k = 0; k < cols.size(); ++k) {
                if (cols[k].empty()) continue;
                size_t e = rows[r] == select ? withoutAlias(vals[k]) : vals[k].size();
                std::vector<Node> value(vals[k].begin(), vals[k].begin() + long(e));
                if (!roundValue(value, scaleOf(ctx, table, cols[k]), tr)) continue;
                value.insert(value.end(), vals[k].begin() + long(e), vals[k].end());
                vals[k] = std::move(value);
                changed = true;
            }
        }
        if (!changed) return;
        for (size_t r = 0; r < rows.size(); ++r) {
            std::vector<Node>* into = rows[r];
            const size_t f = into == select ? from : 0, t = into == select ? to : into->size();
            std::vector<Node> list = joinedWithCommas(valores[r]);
            into->erase(into->begin() + long(f), into->begin() + long(t));
            into->insert(into->begin() + long(f), list.begin(), list.end());
        }
    } else if (lv.size() > 3 && isKw(lv[0], "UPDATE")) {
        size_t i = 1;
        const std::string table = tableAt(lv, i);
        while (i < lv.size() && !isKw(lv[i], "SET")) ++i;
        if (table.empty() || i >= lv.size()) return;
        size_t e = i + 1;
        while (e < lv.size() && !isKwAny(lv[e], {"WHERE", "RETURNING"})) ++e;
        auto items = splitCommas(std::vector<Node>(lv.begin() + long(i) + 1, lv.begin() + long(e)));
        bool changed = false;
        for (auto& item : items) {
            size_t eq = 0;
            while (eq < item.size() && !isOp(item[eq], "=")) ++eq;
            if (eq == 0 || eq >= item.size() || item[eq - 1].type != T::Ident) continue;
            std::vector<Node> value(item.begin() + long(eq) + 1, item.end());
            if (!roundValue(value, scaleOf(ctx, table, item[eq - 1].text), tr)) continue;
            item.resize(eq + 1);
            item.insert(item.end(), value.begin(), value.end());
            changed = true;
        }
        if (!changed) return;
        std::vector<Node> set = joinedWithCommas(items);
        lv.erase(lv.begin() + long(i) + 1, lv.begin() + long(e));
        lv.insert(lv.begin() + long(i) + 1, set.begin(), set.end());
    }
}

} // namespace


Translation translate(const std::string& sql, const TranslateContext& ctx) {
    struct Context {
        explicit Context(const TranslateContext* c) : was(tContext) { tContext = c; }
        ~Context() { tContext = was; }
        const TranslateContext* was;
    } context(&ctx);
    Translation tr;
    auto toks = tokenize(sql);
    while (!toks.empty() && isOp(toks.back(), ";")) toks.pop_back();
    for (const Node& t : toks)
        if (t.type == T::Bind) ++tr.bindUses[t.text.substr(1)];
    if (toks.empty()) {
        tr.kind = StatementKind::Empty;
        return tr;
    }
    const std::string first = toks[0].type == T::Ident ? toks[0].text : "";
    if (first == "BEGIN" || first == "DECLARE") {
        tr.kind = StatementKind::Block;
        return tr;
    }
    if (first == "COMMIT") { tr.kind = StatementKind::Commit; return tr; }
    if (first == "ROLLBACK") { tr.kind = StatementKind::Rollback; return tr; }
    if (first == "LOCK") { tr.kind = StatementKind::LockTable; return tr; }
    if (first == "SET" && toks.size() >= 2 && toks[1].text == "ROLE") {
        tr.kind = StatementKind::SetRole;
        setRole(toks, sql, tr.name, tr.password);
        return tr;
    }

    size_t i = 0;
    Rewriter rw{ctx, sql, tr};
    auto lv = nest(toks, i, false, sql);

    if (first == "CREATE" || first == "DROP" || first == "ALTER" || first == "TRUNCATE" || first == "COMMENT") {
        tr.kind = StatementKind::Ddl;
        if (first == "COMMENT") { tr.kind = StatementKind::Empty; return tr; }
        size_t k = 1;
        bool orReplace = false;
        if (first == "CREATE" && k + 1 < lv.size() && isKw(lv[k], "OR") && isKw(lv[k + 1], "REPLACE")) {
            orReplace = true;
            k += 2;
        }
        if (first == "TRUNCATE") {
            auto names = joinNames(std::vector<Node>(lv.begin() + 2, lv.end()));
            if (names.empty()) syntax("table name expected", sql);
            tr.sql = "DELETE FROM " + flatOf(names[0]);
            return tr;
        }
        if (k < lv.size() && isKw(lv[k], "SEQUENCE")) {
            auto rest = joinNames(std::vector<Node>(lv.begin() + k + 1, lv.end()));
            if (rest.empty()) syntax("sequence name expected", sql);
            tr.name = upper(rest[0].text);
            tr.kind = first == "CREATE" ? StatementKind::CreateSequence : StatementKind::DropSequence;
            for (size_t q = 1; q + 1 < rest.size(); ++q) {
                if (isKw(rest[q], "START") && isKw(rest[q + 1], "WITH")) tr.start = numberAfter(rest, q + 2, sql);
                if (isKw(rest[q], "INCREMENT") && isKw(rest[q + 1], "BY")) tr.increment = numberAfter(rest, q + 2, sql);
            }
            return tr;
        }
        if (first == "CREATE" && k + 1 < lv.size() && isKw(lv[k], "GLOBAL") && isKw(lv[k + 1], "TEMPORARY")) {
            tr.temporary = true;
            std::vector<Node> body(lv.begin() + k + 2, lv.end());   // TABLE name (...) [ON COMMIT ...]
            for (size_t q = 0; q < body.size(); ++q)
                if (isKw(body[q], "ON") && q + 1 < body.size() && isKw(body[q + 1], "COMMIT")) {
                    tr.deleteOnCommit = q + 2 < body.size() && isKw(body[q + 2], "DELETE");
                    body.resize(q);
                    break;
                }
            rw.schema = true;
            rw.level(body, false);
            if (body.size() >= 3 && body[2].type == T::Group) addChecks(body[2], renderNode(body[1]));
            std::string text = render(body);
            // "TABLE X" -> "TABLE IF NOT EXISTS X"
            std::string rest = text.substr(text.find(' ') + 1);
            tr.sql = "CREATE TEMP TABLE IF NOT EXISTS " + rest;
            if (tr.deleteOnCommit) tr.name = rest.substr(0, rest.find_first_of(" ("));
            return tr;
        }
        if (first == "CREATE" && k < lv.size() && (isKw(lv[k], "VIEW") || isKw(lv[k], "FORCE"))) {
            if (isKw(lv[k], "FORCE")) ++k;
            auto names = joinNames(std::vector<Node>(lv.begin() + k + 1, lv.begin() + std::min(lv.size(), k + 4)));
            if (names.empty()) syntax("view name expected", sql);
            std::string flat = flatOf(names[0]);
            size_t as = k + 1;
            while (as < lv.size() && !isKw(lv[as], "AS")) ++as;
            if (as >= lv.size()) syntax("AS expected", sql);
            std::vector<Node> head(lv.begin() + k + 1, lv.begin() + as);   // name [(cols)]
            std::vector<Node> body(lv.begin() + as + 1, lv.end());
            rw.level(head, false);
            Rewriter rw2{ctx, sql, tr};
            rw2.indexable = true;
            rw2.level(body, true);
            rw2.resolveProbes();
            tr.bindTargets.clear();
            tr.view = true;
            if (orReplace) tr.extra.push_back("");   // marker: drop first
            tr.sql = "CREATE VIEW " + render(head) + " AS " + render(body);
            rw2.finishFunctionComparisons(tr.sql);
            tr.name = flat;
            return tr;
        }
        // default DDL: names flattened, DEFAULT expressions parenthesised, the limits of the
        // columns' types kept by constraints
        rw.schema = true;
        std::string indexed;   // CREATE INDEX: the table
        for (size_t q = k; q + 1 < lv.size() && first == "CREATE" && indexed.empty(); ++q)
            if (isKw(lv[q], "ON") && (isKw(lv[k], "INDEX") || isKw(lv[k], "UNIQUE"))) {
                size_t at = q + 1;
                indexed = tableAt(lv, at);
            }
        rw.level(lv, false);
        if (!indexed.empty()) {
            rw.allTables.push_back({indexed, indexed});
            rw.resolveProbes();
        }
        if (first == "CREATE" && k + 2 < lv.size() && isKw(lv[k], "TABLE")) {
            size_t at = k + 1;
            if (isKw(lv[at], "IF")) at += 3;
            if (at + 1 < lv.size() && lv[at + 1].type == T::Group) addChecks(lv[at + 1], renderNode(lv[at]));
        } else if (first == "ALTER" && lv.size() > 4 && isKw(lv[1], "TABLE") && isKw(lv[3], "ADD")) {
            // ALTER TABLE t ADD [COLUMN] col type ...
            size_t at = isKw(lv[4], "COLUMN") ? 5 : 4;
            std::vector<Node> def(lv.begin() + long(at), lv.end());
            if (addCheck(def, renderNode(lv[2]))) {
                lv.resize(at);
                lv.insert(lv.end(), def.begin(), def.end());
            }
        }
        tr.sql = render(lv);
        return tr;
    }

    tr.kind = (first == "SELECT" || first == "WITH" || (lv[0].type == T::Group)) ? StatementKind::Query
                                                                                 : StatementKind::Dml;
    if (first != "SELECT" && first != "WITH" && first != "INSERT" && first != "UPDATE" && first != "DELETE" &&
        first != "MERGE" && lv[0].type != T::Group && first != "EXPLAIN" && first != "CALL")
        syntax(toks[0].orig, sql);
    if (first == "CALL") {
        tr.kind = StatementKind::Block;
        return tr;
    }
    bindTargets(lv, tr);
    if (tr.kind == StatementKind::Dml) tr.target = dmlTarget(lv);
    if (first == "UPDATE") unqualifySet(lv);
    writtenValues(lv, tr, ctx);
    rw.indexable = true;
    rw.level(lv, true);
    rw.resolveProbes();
    tr.sql = render(lv);
    rw.finishFunctionComparisons(tr.sql);
    return tr;
}

} // namespace sqlite::detail
