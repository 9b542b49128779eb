#pragma once
// A scripted driver connection: records statements and binds, answers queries from
// canned results, fails on demand.
#include <map>
#include <string>
#include <vector>

#include "platform/data/Connection.h"

namespace datatest {

struct Executed {
    std::string sql;
    data::Params params;
};

class FakeConnection : public data::Connection {
public:
    // Results by a piece of the statement text.
    std::vector<std::pair<std::string, data::ResultSet>> results;
    std::vector<Executed> log;
    std::string failOn;                     // a statement containing this text fails
    long long affected = 1;
    bool inTx = false;
    int commits = 0, rollbacks = 0;
    // OUT parameter values to write back by name.
    std::map<std::string, data::Value, data::NameLess> outValues;

    long long execute(const std::string& sql, data::Params& params, data::ResultSet* out) override
    {
        log.push_back({sql, params});
        if (!failOn.empty() && sql.find(failOn) != std::string::npos)
            throw data::DatabaseError("ORA-00001", "unique constraint (X) violated", sql);
        for (auto& [name, p] : params)
            if (p.dir != data::ParamDir::In) {
                auto it = outValues.find(name);
                if (it != outValues.end()) p.value = it->second;
            }
        if (out) {
            for (const auto& [key, rs] : results)
                if (sql.find(key) != std::string::npos) {
                    *out = rs;
                    return static_cast<long long>(rs.rows.size());
                }
            *out = {};
            return 0;
        }
        return affected;
    }
    void startTransaction() override { inTx = true; }
    void commit() override { inTx = false; ++commits; }
    void rollback() override { inTx = false; ++rollbacks; }
    bool inTransaction() const override { return inTx; }
    bool transactionActive() const override { return inTx; }
    void* nativeHandle() const override { return const_cast<FakeConnection*>(this); }

    // Statements run that contain `piece`.
    std::vector<Executed> ran(const std::string& piece) const
    {
        std::vector<Executed> out;
        for (const auto& e : log)
            if (e.sql.find(piece) != std::string::npos) out.push_back(e);
        return out;
    }
};

} // namespace datatest
