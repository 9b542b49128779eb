/*
 * Recognises PL/SQL blocks and runs them over a Host by one of two paths. runBlock first tries
 * dialect::parseSimpleBlock; a block it accepts becomes a list of steps that runStep carries out
 * one by one against the host, without a parsed Program. Other blocks go to Interpreter::run,
 * which takes a Program from the cache or from parseProgram and hands it to execute. The mutex
 * covers the cache lookup and insert, but neither parsing nor a run.
 */
#include "platform/plsql/Interpreter.h"

#include <cctype>
#include <charconv>

#include "platform/dialect/Tree.h"

#include "platform/plsql/Parser.h"
#include "platform/plsql/Runtime.h"

namespace plsql {

bool isBlock(std::string_view sql) {
    // i stays at most sql.size(), which substr needs. An unterminated comment moves it to the end,
    // where word finds nothing and the answer is false.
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
    // Matches a whole word in either case: BEGIN before a space or semicolon counts, BEGINNING and
    // BEGIN_X do not.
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
    // Parsing happens outside the lock, so two threads may parse the same block at once; emplace
    // keeps the entry that came first and both callers get that one.
    std::shared_ptr<const Program> program = parseProgram(block);
    std::lock_guard<std::mutex> lock(mutex_);
    // Clears the whole cache once it holds 501 blocks. A run in progress holds its own shared_ptr,
    // so its Program survives.
    if (cache_.size() > 500) cache_.clear();
    return cache_.emplace(block, std::move(program)).first->second;
}

void Interpreter::prepare(const std::string& block) { parse(block); }

void Interpreter::run(const std::string& block, data::Params& binds, Host& host) {
    auto program = parse(block);
    execute(*program, binds, host);
}

namespace {

[[noreturn]] void fail(const std::string& code, const std::string& msg, const std::string& stmt) {
    throw data::DatabaseError(code, msg, stmt);
}

void runStep(const dialect::SimpleStep& s, data::Params& params, const std::string& sql, Host& host) {
    using dialect::SimpleStep;
    if (s.kind == SimpleStep::Commit) return host.commit();
    if (s.kind == SimpleStep::Rollback) return host.rollback();
    if (s.kind == SimpleStep::Null) return;
    std::vector<RoutineArg> args;
    for (const auto& a : s.args) {
        RoutineArg r;
        r.name = a.name;
        if (!a.bind.empty()) {
            auto it = params.find(a.bind);
            if (it == params.end()) fail("ORA-01008", "not all variables bound (:" + a.bind + ")", sql);
            r.value = it->second.value;
            r.dir = it->second.dir;
        } else if (a.isNull) {
            r.value = data::Value();
        } else if (a.isNumber) {
            // the literal as written, whatever the C library's locale
            const char* b = a.literal.data();
            const char* e = b + a.literal.size();
            if (a.literal.find_first_of(".eE") == std::string::npos) {
                long long v = 0;
                std::from_chars(b, e, v);
                r.value = data::Value(v);
            } else {
                double v = 0;
                std::from_chars(b, e, v);
                r.value = data::Value(v);
            }
        } else {
            r.value = a.literal;
        }
        args.push_back(std::move(r));
    }
    if (!host.hasRoutine(s.routine))
        fail("ORA-06550", "line 1, column 7: PLS-00201: identifier '" + s.routine + "' must be declared", sql);
    data::Value result;
    try {
        result = host.callRoutine(s.routine, args);
    } catch (const data::DatabaseError& e) {
        // Cuts the message up to its first ": ", so "ORA-20001: text" becomes "text", and throws
        // it again with the same code and the block as its statement.
        std::string m = e.what();
        auto colon = m.find(": ");
        throw data::DatabaseError(e.code(), colon == std::string::npos ? m : m.substr(colon + 2), sql);
    }
    for (size_t i = 0; i < s.args.size(); ++i)
        if (!s.args[i].bind.empty() && args[i].dir != data::ParamDir::In) params[s.args[i].bind].value = args[i].value;
    if (!s.target.empty()) {
        // Creates the bind for the function result when it is absent. A bind marked In becomes
        // Out; another direction is kept.
        auto& p = params[s.target];
        p.value = result;
        if (p.dir == data::ParamDir::In) p.dir = data::ParamDir::Out;
    }
}

} // namespace

void runBlock(Interpreter& interpreter, const std::string& block, data::Params& binds, Host& host) {
    std::vector<dialect::SimpleStep> steps;
    if (dialect::parseSimpleBlock(block, steps)) {
        for (auto& s : steps) runStep(s, binds, block, host);
        return;
    }
    interpreter.run(block, binds, host);
}

} // namespace plsql
