/*
 * Tells a PL/SQL block from plain SQL by its first word, and turns blocks away: prepare and run
 * both go through parse, which throws a DatabaseError.
 */
#include "platform/sqlite/plsql/Interpreter.h"

#include <cctype>

namespace plsql {

struct Program {};

bool isBlock(std::string_view sql) {
    size_t i = 0;
    for (;;) {
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
        if (sql.substr(i, 2) == "--") {
            while (i < sql.size() && sql[i] != '\n') ++i;
        } else if (sql.substr(i, 2) == "/*") {
            auto e = sql.find("*/", i + 2);
            i = e == std::string_view::npos ? sql.size() : e + 2;
        } else {
            break;
        }
    }
    auto word = [&](std::string_view w) {
        if (sql.size() - i < w.size()) return false;
        for (size_t k = 0; k < w.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(sql[i + k])) != w[k]) return false;
        size_t e = i + w.size();
        // The word must end here: "begin x" is a block, "BEGINNING" or "begin_x" is not.
        return e == sql.size() || !(std::isalnum(static_cast<unsigned char>(sql[e])) || sql[e] == '_');
    };
    return word("BEGIN") || word("DECLARE");
}

Interpreter::Interpreter() = default;
Interpreter::~Interpreter() = default;

std::shared_ptr<const Program> Interpreter::parse(const std::string&) {
    throw data::DatabaseError("ORA-06550", "PL/SQL blocks are not supported yet");
}

void Interpreter::prepare(const std::string& block) { parse(block); }

void Interpreter::run(const std::string& block, data::Params&, Host&) { parse(block); }

} // namespace plsql
