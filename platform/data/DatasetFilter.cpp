/*
 * Turns the text of a filter into a tree of Nodes and evaluates that tree against one record at a
 * time. The parser looks one token ahead: advance() loads tok_, and the parse methods descend from
 * OR through AND and NOT to a single comparison, each leaving tok_ on the first token it did not
 * use. Malformed text throws rtl::Exception while parsing. eval() then walks the finished tree and
 * reads field values only through the getter, so one tree can serve many records.
 */
#include "platform/data/DatasetFilter.h"
#include "platform/rtl/Format.h"

#include <cctype>
#include <cstdlib>

#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

namespace data::filter {

namespace {

struct Token {
    enum Kind { End, Name, Text, Number, Op, LParen, RParen } kind = End;
    std::string text;
};

class Parser {
public:
    // Loads the first token, so text that starts badly already throws from the constructor.
    explicit Parser(const std::string& s) : src_(s) { advance(); }

    // Leftover tokens are an error: "A = 1 B" stops at B and throws instead of silently ignoring
    // it. Empty text throws too, because an operand is required.
    Node parseAll()
    {
        Node n = parseOr();
        if (tok_.kind != Token::End) fail();
        return n;
    }

private:
    [[noreturn]] void fail() const
    {
        throw rtl::Exception("Expressão de filtro mal formada: " + src_);
    }

    // Keywords reach the parser as ordinary Name tokens and are told apart only here, in any
    // letter case; k must be given in upper case. A bracketed [OR] remains a field name.
    bool keyword(const char* k) const
    {
        return tok_.kind == Token::Name && rtl::upper(tok_.text) == k && !quotedName_;
    }

    void advance()
    {
        quotedName_ = false;
        while (i_ < src_.size() && std::isspace(static_cast<unsigned char>(src_[i_]))) ++i_;
        tok_ = Token{};
        if (i_ >= src_.size()) return;
        const char c = src_[i_];
        if (c == '(') { tok_ = {Token::LParen, "("}; ++i_; return; }
        if (c == ')') { tok_ = {Token::RParen, ")"}; ++i_; return; }
        if (c == '\'' || c == '"') {
            const char q = c;
            std::string t;
            ++i_;
            for (;;) {
                if (i_ >= src_.size()) fail();
                if (src_[i_] == q) {
                    // A doubled quote stands for one quote inside the text: 'D''AGUA' yields
                    // D'AGUA.
                    if (i_ + 1 < src_.size() && src_[i_ + 1] == q) { t += q; i_ += 2; continue; }
                    ++i_;
                    break;
                }
                t += src_[i_++];
            }
            tok_ = {Token::Text, t};
            return;
        }
        if (c == '[') {
            const size_t end = src_.find(']', i_);
            if (end == std::string::npos) fail();
            tok_ = {Token::Name, src_.substr(i_ + 1, end - i_ - 1)};
            quotedName_ = true;
            i_ = end + 1;
            return;
        }
        if (c == '<' || c == '>' || c == '=' || c == '!') {
            std::string op(1, c);
            ++i_;
            if (i_ < src_.size() && (src_[i_] == '=' || (c == '<' && src_[i_] == '>'))) op += src_[i_++];
            // Both spellings of "not equal" become one, so compare() has a single form to test.
            if (op == "!=") op = "<>";
            if (op == "!") fail();
            tok_ = {Token::Op, op};
            return;
        }
        // A minus sign belongs to the number and must touch its first digit; there is no
        // arithmetic, so "A - 1" fails.
        if (std::isdigit(static_cast<unsigned char>(c)) || ((c == '-' || c == '.') && i_ + 1 < src_.size() &&
                                                              std::isdigit(static_cast<unsigned char>(src_[i_ + 1])))) {
            size_t j = i_ + 1;
            while (j < src_.size() && (std::isdigit(static_cast<unsigned char>(src_[j])) || src_[j] == '.')) ++j;
            tok_ = {Token::Number, src_.substr(i_, j - i_)};
            i_ = j;
            return;
        }
        // Bytes from 0x80 up count as letters, which admits accented field names without brackets.
        // The casts matter because isalpha and isalnum are undefined for negative char values.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
            size_t j = i_ + 1;
            while (j < src_.size() && (std::isalnum(static_cast<unsigned char>(src_[j])) || src_[j] == '_' ||
                                       src_[j] == '.' || src_[j] == '$' || src_[j] == '#' ||
                                       static_cast<unsigned char>(src_[j]) >= 0x80))
                ++j;
            tok_ = {Token::Name, src_.substr(i_, j - i_)};
            i_ = j;
            return;
        }
        fail();
    }

    // AND binds tighter than OR because its chain is the operand here: "A=1 OR B=2 AND C=3"
    // becomes Or(A=1, And(B=2, C=3)).
    Node parseOr() { return parseChain("OR", Node::Or, &Parser::parseAnd); }
    Node parseAnd() { return parseChain("AND", Node::And, &Parser::parseNot); }

    // operand {word operand}, grouped from the left
    Node parseChain(const char* word, Node::Kind kind, Node (Parser::*operand)())
    {
        Node left = (this->*operand)();
        while (keyword(word)) {
            advance();
            Node n;
            n.kind = kind;
            n.children.push_back(std::move(left));
            n.children.push_back((this->*operand)());
            left = std::move(n);
        }
        return left;
    }

    // NOT covers just the next condition: "NOT A=1 AND B=2" is And(Not(A=1), B=2). Parentheses
    // group whole conditions, not operands, so "(A) = 1" is rejected.
    Node parseNot()
    {
        if (keyword("NOT")) {
            advance();
            Node n;
            n.kind = Node::Not;
            n.children.push_back(parseNot());
            return n;
        }
        if (tok_.kind == Token::LParen) {
            advance();
            Node n = parseOr();
            if (tok_.kind != Token::RParen) fail();
            advance();
            return n;
        }
        return parseComparison();
    }

    Node parseOperand()
    {
        Node n;
        if (tok_.kind == Token::Text) {
            n.value = Value(tok_.text);
        } else if (tok_.kind == Token::Number) {
            // Numbers without a point stay integers; strtoll clamps those outside the 64-bit
            // range.
            if (tok_.text.find('.') != std::string::npos)
                n.value = Value(rtl::cNumber(tok_.text));
            else
                n.value = Value(std::strtoll(tok_.text.c_str(), nullptr, 10));
        } else if (keyword("NULL")) {
            n.value = Value();
        } else if (tok_.kind == Token::Name) {
            n.kind = Node::Field;
            n.name = tok_.text;
        } else {
            fail();
        }
        advance();
        return n;
    }

    Node parseComparison()
    {
        Node left = parseOperand();
        if (keyword("IS")) {
            advance();
            Node n;
            n.kind = Node::IsNull;
            if (keyword("NOT")) {
                // For an IsNull node, op is only a marker: "NOT" means IS NOT NULL, and eval()
                // reads it that way.
                n.op = "NOT";
                advance();
            }
            if (!keyword("NULL")) fail();
            advance();
            n.children.push_back(std::move(left));
            return n;
        }
        if (tok_.kind != Token::Op) fail();
        Node n;
        n.kind = Node::Compare;
        n.op = tok_.text;
        advance();
        n.children.push_back(std::move(left));
        n.children.push_back(parseOperand());
        return n;
    }

    std::string src_;
    // Position just past tok_, where advance() resumes.
    size_t i_ = 0;
    Token tok_;
    bool quotedName_ = false;
};

Value operand(const Node& n, const FieldGetter& get)
{
    return n.kind == Node::Field ? get(n.name) : n.value;
}

// Nulls are settled first and, unlike in SQL, give a plain true or false: null = null holds, null
// <> 5 holds, and any ordering against null is false.
bool compare(const Value& a, const Value& b, const std::string& op, bool ci, bool partial)
{
    if (a.isNull() || b.isNull()) {
        if (op == "=") return a.isNull() && b.isNull();
        if (op == "<>") return a.isNull() != b.isNull();
        return false;
    }
    int c = 0;
    const bool textA = a.type() == ValueType::String, textB = b.type() == ValueType::String;
    if (textA && textB) {
        std::string x = a.string(), y = b.string();
        if (ci) {
            x = rtl::upperAccents(x);
            y = rtl::upperAccents(y);
        }
        // Only a star ending the right operand is a wildcard, and only for = and <>. With 'AB*'
        // the first two bytes are compared, so "ABC" matches and "A" does not; '*' alone matches
        // every non-null text.
        if (partial && (op == "=" || op == "<>") && !y.empty() && y.back() == '*') {
            const bool m = x.compare(0, y.size() - 1, y, 0, y.size() - 1) == 0;
            return op == "=" ? m : !m;
        }
        c = x.compare(y);
    } else {
        try {
            // A text against a number or date converts to the other side's type.
            const Value x = textA ? convertForField(fieldTypeOf(b.type()), a) : a;
            const Value y = textB ? convertForField(fieldTypeOf(a.type()), b) : b;
            const double dx = valueAsFloat(x), dy = valueAsFloat(y);
            c = dx < dy ? -1 : (dx > dy ? 1 : 0);
        } catch (const rtl::Exception&) {
            // A text that cannot be converted is simply different from the other side, so one bad
            // value does not abort the filtering.
            return op == "<>";
        }
    }
    if (op == "=") return c == 0;
    if (op == "<>") return c != 0;
    if (op == "<") return c < 0;
    if (op == ">") return c > 0;
    if (op == "<=") return c <= 0;
    return c >= 0;
}

} // namespace

Node parse(const std::string& expression)
{
    return Parser(expression).parseAll();
}

bool eval(const Node& n, const FieldGetter& get, bool ci, bool partial)
{
    switch (n.kind) {
    // Short-circuits: the right side's fields are not fetched once the left side decides, and the
    // same goes for AND.
    case Node::Or: return eval(n.children[0], get, ci, partial) || eval(n.children[1], get, ci, partial);
    case Node::And: return eval(n.children[0], get, ci, partial) && eval(n.children[1], get, ci, partial);
    // Logic is two-valued, so NOT (A > 5) accepts a record whose A is null, where SQL would not.
    case Node::Not: return !eval(n.children[0], get, ci, partial);
    case Node::IsNull: {
        const bool isNull = operand(n.children[0], get).isNull();
        return n.op == "NOT" ? !isNull : isNull;
    }
    case Node::Compare:
        return compare(operand(n.children[0], get), operand(n.children[1], get), n.op, ci, partial);
    case Node::Field: return valueAsBoolean(get(n.name));
    case Node::Literal: return valueAsBoolean(n.value);
    }
    return false;
}

} // namespace data::filter
