/*
 * Reads and rewrites a single level of a token tree; nested parentheses stay out of reach because
 * they sit inside Group nodes. Spans are half-open index pairs [a, b) into that level.
 * concatChains and divisions collapse a span into one Raw node holding both the new text and the
 * source text, so indexes taken before such a call may not hold after it. The end found by
 * conditionEnd can bound conjuncts, whose terms have the form rownumTerm takes.
 */
#include "platform/dialect/Rules.h"

namespace dialect {

// The nearest clause word to the left decides, so the scan runs backward: after SELECT A FROM T it
// meets FROM and answers true, after a later WHERE it answers false.
bool inFromList(const std::vector<Node>& out) {
    for (size_t k = out.size(); k-- > 0;) {
        const Node& t = out[k];
        if (t.type == T::Raw || t.type == T::Ident) {
            if (isKwAny(t, {"FROM"})) return true;
            if (isKwAny(t, {"SELECT", "WHERE", "SET", "VALUES", "ON", "BY", "INTO", "HAVING"})) return false;
        }
    }
    return false;
}

void concatChains(std::vector<Node>& lv, const std::string& sql,
                  const std::function<std::string(const std::vector<Node>&)>& operand) {
    for (size_t i = 0; i < lv.size(); ++i) {
        if (!isOp(lv[i], "||")) continue;
        if (i == 0 || i + 1 >= lv.size()) syntax("missing expression", sql);
        size_t a = operandStart(lv, i);
        std::vector<std::pair<size_t, size_t>> ops{{a, i}};
        size_t k = i;
        while (k < lv.size() && isOp(lv[k], "||")) {
            if (k + 1 >= lv.size()) syntax("missing expression", sql);
            size_t b = concatOperandEnd(lv, k + 1, sql);
            ops.push_back({k + 1, b});
            k = b;
        }
        std::string text = "NULLIF(";
        for (size_t o = 0; o < ops.size(); ++o)
            text += (o ? " || " : "") + operand(std::vector<Node>(lv.begin() + long(ops[o].first), lv.begin() + long(ops[o].second)));
        text += ", '')";
        // The source text has to be read before the erase. For A || B || C the operands are [0,1),
        // [2,3) and [4,5), k ends at 5, and five nodes become one at index 0.
        Node r = raw(text, origOf(lv, a, k));
        lv.erase(lv.begin() + long(a), lv.begin() + long(k));
        lv.insert(lv.begin() + long(a), std::move(r));
        // The new node stands at a, so the scan resumes right behind it; the old i could skip
        // tokens in the shortened level.
        i = a;
    }
}

void divisions(std::vector<Node>& lv, const std::string& sql, const std::function<std::string(const std::string&)>& divisor) {
    // The bounds leave room for a node on both sides of the slash. In A / B / C the divisors are
    // replaced one by one, B at index 2 and then C at index 4.
    for (size_t i = 1; i + 1 < lv.size(); ++i) {
        if (!isOp(lv[i], "/")) continue;
        size_t b = operandEnd(lv, i + 1, sql);
        std::vector<Node> part(lv.begin() + long(i + 1), lv.begin() + long(b));
        Node r = raw(divisor(render(part)), origOf(lv, i + 1, b));
        lv.erase(lv.begin() + long(i + 1), lv.begin() + long(b));
        lv.insert(lv.begin() + long(i + 1), std::move(r));
    }
}

size_t conditionEnd(const std::vector<Node>& lv, size_t w) {
    size_t e = w + 1;
    while (e < lv.size() && !isKwAny(lv[e], {"GROUP", "ORDER", "HAVING", "UNION", "MINUS", "INTERSECT", "EXCEPT", "CONNECT",
                                             "START", "FOR", "RETURNING"}) &&
           !isOp(lv[e], ";"))
        ++e;
    return e;
}

std::vector<std::pair<size_t, size_t>> conjuncts(const std::vector<Node>& lv, size_t from, size_t to) {
    std::vector<std::pair<size_t, size_t>> conj;
    size_t s = from;
    // Set by BETWEEN and cleared by the next AND, which then separates nothing: A BETWEEN 1 AND 5
    // AND B = 2 gives [0,5) and [6,9).
    bool between = false;
    for (size_t k = from; k < to; ++k) {
        if (isKw(lv[k], "BETWEEN")) between = true;
        else if (isKw(lv[k], "AND")) {
            if (between) {
                between = false;
                continue;
            }
            conj.push_back({s, k});
            s = k + 1;
        }
    }
    conj.push_back({s, to});
    return conj;
}

std::optional<RownumTerm> rownumTerm(const std::vector<Node>& lv, size_t a, size_t b) {
    if (b - a != 3 || lv[a + 1].type != T::Op) return std::nullopt;
    auto value = [](const Node& n) { return n.type == T::Number || n.type == T::Bind; };
    bool rn = isKw(lv[a], "ROWNUM") && value(lv[a + 2]);
    bool rnRev = isKw(lv[a + 2], "ROWNUM") && value(lv[a]);
    if (!rn && !rnRev) return std::nullopt;
    RownumTerm t;
    t.op = lv[a + 1].text;
    t.reversed = !rn;
    if (t.reversed) {
        const std::string& o = t.op;
        // Turns the comparison round: 10 >= ROWNUM comes out as <= with the value 10, while = and
        // <> stay as they are.
        t.op = o == "<" ? ">" : o == ">" ? "<" : o == "<=" ? ">=" : o == ">=" ? "<=" : o;
    }
    // Points into lv, so the term must be used before that vector changes.
    t.value = rn ? &lv[a + 2] : &lv[a];
    return t;
}

void eachSelectItem(std::vector<Node>& lv, const std::function<void(std::vector<Node>& out, size_t a, size_t b)>& item) {
    if (lv.empty() || !isKw(lv[0], "SELECT")) return;
    size_t k = 1;
    if (k < lv.size() && isKwAny(lv[k], {"DISTINCT", "ALL"})) ++k;
    size_t end = k;
    while (end < lv.size() && !isKwAny(lv[end], {"FROM", "INTO"})) ++end;
    std::vector<Node> out(lv.begin(), lv.begin() + long(k));
    // An empty item copies nothing and gets no callback. The indexes stay valid throughout because
    // lv is replaced only after the last item.
    auto one = [&](size_t a, size_t b) {
        out.insert(out.end(), lv.begin() + long(a), lv.begin() + long(b));
        if (b > a) item(out, a, b);
    };
    size_t s = k;
    for (size_t i = k; i < end; ++i)
        if (isOp(lv[i], ",")) {
            one(s, i);
            out.push_back(lv[i]);
            s = i + 1;
        }
    one(s, end);
    out.insert(out.end(), lv.begin() + long(end), lv.end());
    lv = std::move(out);
}

void setRole(const std::vector<Node>& toks, const std::string& sql, std::string& name, std::string& password) {
    if (toks.size() >= 3) name = toks[2].type == T::QIdent ? toks[2].parts[0] : toks[2].text;
    for (size_t i = 3; i + 2 < toks.size(); ++i)
        if (toks[i].text == "IDENTIFIED" && toks[i + 1].text == "BY") {
            const Node& p = toks[i + 2];
            if (p.type == T::QIdent) password = p.parts[0];
            else {
                std::string up = upper(sql);
                size_t pos = up.find(p.text, up.find("IDENTIFIED"));
                password = pos == std::string::npos ? p.text : sql.substr(pos, p.text.size());
            }
        }
}

} // namespace dialect
