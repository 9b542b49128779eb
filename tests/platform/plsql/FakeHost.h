#pragma once
// A plsql::Host over a raw in-memory SQLite database, for the interpreter's tests.
// Statements are SQLite SQL; a few Oracle words are rewritten (USER, SYSDATE, FROM DUAL,
// seq.NEXTVAL, schema names as attached databases).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/plsql/Host.h"

struct sqlite3;

class FakeHost : public plsql::Host {
public:
    FakeHost();
    ~FakeHost() override;

    long long execute(const std::string& sql, data::Params& params, data::ResultSet* out) override;
    bool hasRoutine(const std::string& qualifiedName) const override;
    data::Value callRoutine(const std::string& qualifiedName, std::vector<plsql::RoutineArg>& args) override;
    void commit() override;
    void rollback() override;

    // Direct access for fixtures and checks.
    void exec(const std::string& sql);
    data::Value scalar(const std::string& sql);
    bool inTransaction() const;

    using Routine = std::function<data::Value(std::vector<plsql::RoutineArg>&)>;
    std::map<std::string, Routine> routines;     // upper-case qualified names
    std::vector<std::string> statements;         // every statement sent through execute()
    std::vector<std::string> calls;              // every routine called
    int commits = 0;
    int rollbacks = 0;

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, long long> sequences_;
};
