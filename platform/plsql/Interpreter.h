#pragma once
// Runs the anonymous PL/SQL blocks that the windows send, over a plsql::Host.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/data/Connection.h"
#include "platform/plsql/Host.h"

namespace plsql {

// True when the text starts (after comments and space) with BEGIN or DECLARE.
bool isBlock(std::string_view sql);

struct Program;   // a parsed block

// Parse cache per block text; one interpreter may be shared by the connections of a
// session (the cache is locked), a run itself keeps no state in the interpreter.
class Interpreter {
public:
    Interpreter();
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Runs the block; bind variables (:name) are read from and written back to `binds`
    // (OUT / IN OUT). Errors are data::DatabaseError with Oracle codes: "ORA-20001" with
    // the application's text, "ORA-01403" no data found, "ORA-06550" for a construct
    // outside the supported subset (raised when parsing, before anything runs).
    void run(const std::string& block, data::Params& binds, Host& host);

    // Parses only (raises ORA-06550 as run() would); the result is cached.
    void prepare(const std::string& block);

private:
    std::shared_ptr<const Program> parse(const std::string& block);

    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const Program>> cache_;
};

// Runs a block the windows send: the simple forms (BEGIN a.b.c(:x, 1, p => :y); :r :=
// a.b.f(:x); COMMIT; ROLLBACK; NULL; END;) call the host directly, the rest go through the
// interpreter.
void runBlock(Interpreter& interpreter, const std::string& block, data::Params& binds, Host& host);

} // namespace plsql
