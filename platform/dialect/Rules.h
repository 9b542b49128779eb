#pragma once
// The rewriting rules both drivers apply alike to a level of the token tree; each gives the
// text its engine writes where they differ.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialect/Tree.h"

namespace dialect {

// Whether the tokens written so far of a level (`out`) stand in its FROM list.
bool inFromList(const std::vector<Node>& out);

// Each a || b || c of the level becomes one node: NULLIF(x || y || z, ''), x, y and z the
// texts `operand` gives for the operands (NULL operands are nothing and an empty result is
// NULL, as in Oracle).
void concatChains(std::vector<Node>& lv, const std::string& sql,
                  const std::function<std::string(const std::vector<Node>&)>& operand);

// Each a / b of the level: its divisor b becomes `divisor` of b's text.
void divisions(std::vector<Node>& lv, const std::string& sql, const std::function<std::string(const std::string&)>& divisor);

// Where the condition that starts after WHERE at lv[w] ends (the next clause).
size_t conditionEnd(const std::vector<Node>& lv, size_t w);
// The AND terms [a, b) of lv[from, to) (the AND of a BETWEEN belongs to it).
std::vector<std::pair<size_t, size_t>> conjuncts(const std::vector<Node>& lv, size_t from, size_t to);

// A term [a, b) that compares ROWNUM with a number or a bind: the operator as ROWNUM's
// (n < ROWNUM is ROWNUM > n), the value, and whether ROWNUM stood on the right.
struct RownumTerm {
    std::string op;
    const Node* value = nullptr;
    bool reversed = false;
};
std::optional<RownumTerm> rownumTerm(const std::vector<Node>& lv, size_t a, size_t b);

// A SELECT level's list written again item by item: each item's tokens [a, b) of `lv` go into
// `out` as they are, then `item(out, a, b)` adds what the engine wants after them (an alias);
// the commas, DISTINCT or ALL, and the rest of the level are kept.
void eachSelectItem(std::vector<Node>& lv, const std::function<void(std::vector<Node>& out, size_t a, size_t b)>& item);

// SET ROLE name [IDENTIFIED BY password] (the statement's tokens): the role and the password,
// an unquoted one in the case it was typed in.
void setRole(const std::vector<Node>& toks, const std::string& sql, std::string& name, std::string& password);

} // namespace dialect
