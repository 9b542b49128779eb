// What both drivers read of a statement's database links.
#include "platform/dialect/DatabaseLink.h"

#include <cctype>

#include "platform/dialect/Tree.h"

namespace dialect {

namespace {

// A dot, "$" or "#" ends a link's name.
bool linkChar(unsigned char c) { return std::isalnum(c) || c == '_'; }

// A name of the session's own database: SCHEMA.X (DUAL aside) without a link.
bool localName(const Node& n) {
    // A name without a schema proves nothing about where its object is, so it does not count as
    // local.
    if (!n.link.empty() || !n.name || n.parts.size() < 2) return false;
    const std::string schema = upper(n.parts[0]);
    if (!isSchema(schema)) return false;
    return !(n.parts.size() == 2 && upper(n.parts[1]) == "DUAL");
}

void addUse(const Node& n, LinkUse& use) {
    // A linked name counts for its link alone, even when its schema also exists in the session's
    // own database.
    if (!n.link.empty()) use.links.insert(n.link);
    else if (localName(n)) use.local = true;
}

LinkUse useOf(const std::vector<Node>& v, size_t a, size_t b) {
    LinkUse u;
    for (size_t i = a; i < b; ++i) addUse(v[i], u);
    return u;
}

// Whether [a, b) reads a column of the rows the statement goes through (a name that is no
// schema's object, no function called and no pseudo-column of the session).
bool readsColumns(const std::vector<Node>& v, size_t a, size_t b) {
    static const std::set<std::string> session = {"USER", "UID", "SYSDATE", "SYSTIMESTAMP", "NULL", "SESSIONTIMEZONE"};
    for (size_t i = a; i < b; ++i) {
        const Node& n = v[i];
        if (n.type != T::Ident && n.type != T::QIdent) continue;
        if (!n.link.empty() || localName(n)) continue;
        // In "NVL(QTD, 0)" the name NVL is passed over as a function and QTD is then found as a
        // column; "SYSDATE" alone reads none.
        if (i + 1 < b && isOp(v[i + 1], "(")) continue;   // a function
        if (n.type == T::Ident && !n.name && (session.count(n.text) || reserved().count(n.text))) continue;
        return true;
    }
    return false;
}

// The text of the run [a, b) of flat tokens, without links.
std::string textOf(const std::vector<Node>& v, size_t a, size_t b) { return origOf(v, a, b); }

} // namespace

size_t readDatabaseLink(const std::string& s, size_t at, std::string& name) {
    // For "T@master x" with `at` 1, reading starts at 2 and returns 8 with "MASTER".
    size_t e = at + 1;
    name.clear();
    while (e < s.size() && linkChar(static_cast<unsigned char>(s[e])))
        name += char(std::toupper(static_cast<unsigned char>(s[e++])));
    return e;
}

std::pair<std::string, std::string> splitLink(const std::string& qualifiedName) {
    auto at = qualifiedName.find('@');
    if (at == std::string::npos) return {qualifiedName, ""};
    return {qualifiedName.substr(0, at), upper(qualifiedName.substr(at + 1))};
}

LinkUse linkUse(const std::string& sql) {
    auto toks = joinNames(tokenize(sql));
    return useOf(toks, 0, toks.size());
}

std::string withoutLinks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    bool afterName = false;   // the last thing read is a name (a link may follow it)
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        auto copyTo = [&](size_t e) {
            out.append(s, i, e - i);
            i = e;
        };
        if (c == '\'') {
            size_t e = i + 1;
            while (e < s.size()) {
                // A doubled quote is part of the literal and is stepped over as a pair, so an "@"
                // after it is still text.
                if (s[e] == '\'' && e + 1 < s.size() && s[e + 1] == '\'') e += 2;
                else if (s[e] == '\'') break;
                else ++e;
            }
            // In an unclosed literal e is already the size; min keeps the copy within the string.
            copyTo(std::min(e + 1, s.size()));
            afterName = false;
        } else if (c == '"') {
            size_t e = s.find('"', i + 1);
            copyTo(e == std::string::npos ? s.size() : e + 1);
            afterName = true;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            size_t e = s.find('\n', i);
            copyTo(e == std::string::npos ? s.size() : e);
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            size_t e = s.find("*/", i + 2);
            copyTo(e == std::string::npos ? s.size() : e + 2);
        } else if (c == '@' && afterName) {
            std::string name;
            // Moves past the link without copying it: "A.B@M WHERE" becomes "A.B WHERE".
            i = readDatabaseLink(s, i, name);
            afterName = false;
        } else if (std::isspace(c)) {
            copyTo(i + 1);
        } else if (std::isalpha(c) || c == '_' || c >= 0x80) {
            // Bytes from 0x80 up count as name characters, so an accented UTF-8 letter does not
            // split a name.
            size_t e = i;
            while (e < s.size() && (std::isalnum(static_cast<unsigned char>(s[e])) || s[e] == '_' || s[e] == '$' ||
                                    s[e] == '#' || static_cast<unsigned char>(s[e]) >= 0x80))
                ++e;
            // a bind's name is no name a link may follow
            afterName = !(i > 0 && s[i - 1] == ':');
            copyTo(e);
        } else {
            afterName = false;
            copyTo(i + 1);
        }
    }
    return out;
}

// Works on tokens in three steps: match the fixed head, cut the select list into items, then give
// each item to VALUES or to the source query. For a target at MASTER and local rows, an item
// naming a sequence at MASTER goes into VALUES, and a column of the rows is fetched and bound as
// :BRENVO_L1.
std::optional<ShippedInsert> shippedInsert(const std::string& sql) {
    std::vector<Node> t;
    try {
        t = joinNames(tokenize(sql));
    } catch (const data::DatabaseError&) {
        // Text the tokenizer refuses is simply not of this form.
        return std::nullopt;
    }
    while (!t.empty() && isOp(t.back(), ";")) t.pop_back();
    // INSERT INTO name (columns) SELECT items FROM ...
    if (t.size() < 6 || !isKw(t[0], "INSERT") || !isKw(t[1], "INTO") || !(t[2].name || t[2].type == T::Ident))
        return std::nullopt;
    // The column list is required, as its count is checked against the select items.
    if (!isOp(t[3], "(")) return std::nullopt;
    size_t i = 4;
    size_t columns = 0;
    for (; i < t.size() && !isOp(t[i], ")"); ++i) {
        if (t[i].type == T::Ident || t[i].type == T::QIdent) ++columns;
        else if (!isOp(t[i], ",")) return std::nullopt;
    }
    if (i + 1 >= t.size() || !isKw(t[i + 1], "SELECT")) return std::nullopt;
    const size_t columnsEnd = i + 1;   // past ")"
    size_t from = 0;
    std::vector<std::pair<size_t, size_t>> items;
    // Only commas and FROM outside parentheses count: "NVL(A, 0), B" is two items, and the FROM
    // inside an EXTRACT call does not end the list.
    int depth = 0;
    size_t start = i + 2;
    for (size_t k = start; k < t.size(); ++k) {
        if (isOp(t[k], "(")) ++depth;
        else if (isOp(t[k], ")")) --depth;
        else if (depth == 0 && isOp(t[k], ",")) {
            items.push_back({start, k});
            start = k + 1;
        } else if (depth == 0 && isKw(t[k], "FROM")) {
            items.push_back({start, k});
            from = k;
            break;
        }
    }
    // FROM cannot be token 0, so 0 means none was found. "SELECT *" into three columns counts as
    // one item and is refused.
    if (!from || items.size() != columns) return std::nullopt;
    // DISTINCT works on the whole row; with some items moved to VALUES, the source query would
    // merge different rows.
    if (isKwAny(t[items[0].first], {"DISTINCT", "ALL", "UNIQUE"})) return std::nullopt;
    // Only the first branch's items were cut, so a second branch would keep its full column list.
    // A set operator inside a subquery is refused too.
    for (size_t k = from; k < t.size(); ++k)
        if (isKwAny(t[k], {"UNION", "INTERSECT", "MINUS", "EXCEPT"})) return std::nullopt;
    const LinkUse source = useOf(t, from, t.size());
    // The source rows must be readable by one statement in one database.
    if (source.links.size() > 1 || (source.local && !source.links.empty())) return std::nullopt;
    ShippedInsert s;
    s.targetLink = t[2].link;
    s.sourceLink = source.links.empty() ? "" : *source.links.begin();
    // With both ends in the same database there is nothing to ship.
    if (s.targetLink == s.sourceLink) return std::nullopt;
    auto side = [](const LinkUse& u, const std::string& link) {
        return link.empty() ? u.local : u.links.count(link) > 0;
    };
    std::string selected, values;
    for (size_t k = 0; k < items.size(); ++k) {
        const LinkUse u = useOf(t, items[k].first, items[k].second);
        const bool target = side(u, s.targetLink);
        // Columns belong to the source's rows, so an item that reads one can only be evaluated
        // there.
        const bool read = side(u, s.sourceLink) || readsColumns(t, items[k].first, items[k].second);
        // An item that needs both sides cannot be evaluated whole on either.
        if (target && read) return std::nullopt;
        if (u.links.size() + (u.local ? 1 : 0) > 1) return std::nullopt;
        // neither: evaluated on the session's own side
        const bool written = target || (!read && s.targetLink.empty());
        if (!values.empty()) values += ", ";
        // SYSDATE, which belongs to neither side, goes into VALUES when the target is local and is
        // fetched when the target is behind a link.
        if (written) {
            values += textOf(t, items[k].first, items[k].second);
        } else {
            // Numbered by fetched items, not by position in the list, so column k of the select
            // pairs with fetched[k].
            const std::string bind = "BRENVO_L" + std::to_string(s.fetched.size() + 1);
            s.fetched.push_back(bind);
            values += ":" + bind;
            selected += (selected.empty() ? "" : ", ") + textOf(t, items[k].first, items[k].second);
        }
    }
    // The query must still return one row for each row to insert, even when no value of it is
    // needed.
    if (s.fetched.empty()) selected = "1";
    s.select = "SELECT " + selected + " " + textOf(t, from, t.size());
    // Tokens 2 up to columnsEnd are the target's name and its column list with both parentheses.
    s.insert = "INSERT INTO " + textOf(t, 2, columnsEnd) + " VALUES (" + values + ")";
    return s;
}

} // namespace dialect
