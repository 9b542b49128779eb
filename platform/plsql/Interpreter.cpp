#include "platform/plsql/Interpreter.h"

#include <cctype>

#include "platform/plsql/Parser.h"
#include "platform/plsql/Runtime.h"

namespace plsql {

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
        return e == sql.size() || !(std::isalnum(static_cast<unsigned char>(sql[e])) || sql[e] == '_' ||
                                    sql[e] == '$' || sql[e] == '#');
    };
    return word("BEGIN") || word("DECLARE");
}

Interpreter::Interpreter() = default;
Interpreter::~Interpreter() = default;

std::shared_ptr<const Program> Interpreter::parse(const std::string& block) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = cache_.find(block);
        if (it != cache_.end()) return it->second;
    }
    std::shared_ptr<const Program> program = parseProgram(block);
    std::lock_guard<std::mutex> lock(mutex_);
    if (cache_.size() > 500) cache_.clear();
    return cache_.emplace(block, std::move(program)).first->second;
}

void Interpreter::prepare(const std::string& block) { parse(block); }

void Interpreter::run(const std::string& block, data::Params& binds, Host& host) {
    auto program = parse(block);
    execute(*program, binds, host);
}

} // namespace plsql
