#pragma once
// Filter expressions of datasets: comparisons of fields with literals joined by
// AND, OR, NOT and parentheses.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace data::filter {

struct Node {
    enum Kind { Or, And, Not, Compare, IsNull, Field, Literal } kind = Literal;
    std::string op;                   // "=", "<>", "<", ">", "<=", ">=" (Compare); "NOT" (IsNull negated)
    std::string name;                 // Field
    Value value;                      // Literal
    std::vector<Node> children;
};

// rtl::Exception naming the expression when it does not parse.
Node parse(const std::string& expression);

using FieldGetter = std::function<Value(const std::string& name)>;
bool eval(const Node& n, const FieldGetter& get, bool caseInsensitive, bool partialCompare = true);

} // namespace data::filter
