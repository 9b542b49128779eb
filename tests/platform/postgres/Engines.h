#pragma once
// Tests written once for both engines: a fixture parameter picks the embedded SQLite
// stand-in or a PostgreSQL server (BRENVO_PG_URI, the password from PGPASSFILE; the
// PostgreSQL leg is skipped when it is not set). Each test gets a fresh database.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/data/Database.h"
#include "platform/dialect/Session.h"

namespace data {
// Values in test messages.
void PrintTo(const Value& v, std::ostream* os);
} // namespace data

namespace engines {

enum class Engine { SQLite, PostgreSQL };

// The server given to the tests, "" when none.
std::string serverUri();
// A second server, the master plant's (BRENVO_PG_MASTER_URI), "" when none.
std::string masterServerUri();

// The server's own answer to `sql` on the session of `c`, untranslated (PostgreSQL only): the
// first column of each row as the server writes it. serverRun: a command, checked to run.
std::vector<std::string> serverRows(data::Connection& c, const std::string& sql);
void serverRun(data::Connection& c, const std::string& sql);

// A fresh database of the engine, with its first session: empty, or with the stand-in
// installed (schemas, routines, views; no rows).
class Db {
public:
    explicit Db(Engine e, bool standIn = false);
    // On another server than the tests' own (PostgreSQL; ignored for SQLite).
    Db(Engine e, bool standIn, const std::string& server);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    Engine engine() const { return engine_; }
    data::Connection& conn() { return *c_; }
    dialect::Session& session();
    // Another session on the same database (its own transaction and session tables).
    std::unique_ptr<data::Connection> another();
    // The database as the host is given it: the file's path, or the server database's address.
    std::string address() const;
    // A session of a database user of the stand-in (standin::createUser), as a clerk logs on.
    std::unique_ptr<data::Connection> login(const std::string& user, const std::string& password);
    dialect::Session& sessionOf(data::Connection& c);

    long long exec(const std::string& sql, data::Params p = {}) { return c_->execute(sql, p); }
    data::ResultSet query(const std::string& sql, data::Params p = {}) {
        data::ResultSet r;
        c_->execute(sql, p, &r);
        return r;
    }
    data::Value one(const std::string& sql, data::Params p = {}) {
        auto r = query(sql, std::move(p));
        if (r.rows.empty()) return data::Value("<no rows>");
        return r.rows.at(0).at(0);
    }
    // The Oracle error code a statement raises, or "" when it runs.
    std::string errorOf(const std::string& sql, data::Params p = {});

private:
    Engine engine_;
    std::string server_;     // PostgreSQL: the server
    std::string file_;       // SQLite: the database file
    std::string database_;   // PostgreSQL: the database made for the test
    std::unique_ptr<data::Connection> c_;
};

// The lock wait of the sessions of either engine opened while it lives (30 s again after).
struct LockWait {
    explicit LockWait(int ms);
    ~LockWait();
};

inline data::Params params(std::initializer_list<std::pair<const char*, data::Value>> l) {
    data::Params p;
    for (auto& [k, v] : l) p[k].value = v;
    return p;
}

inline std::string errorOf(data::Connection& c, const std::string& sql, data::Params p = {}) {
    try {
        data::ResultSet r;
        c.execute(sql, p, &r);
    } catch (const data::DatabaseError& e) {
        return e.code();
    }
    return "";
}

// The fixture: GetParam() is the engine; the PostgreSQL leg skips without a server.
class EngineTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::PostgreSQL && serverUri().empty())
            GTEST_SKIP() << "no PostgreSQL server: set BRENVO_PG_URI (and PGPASSFILE), e.g. with .ci/pg-server start";
        db = std::make_unique<Db>(GetParam());
    }
    void TearDown() override { db.reset(); }
    bool postgres() const { return GetParam() == Engine::PostgreSQL; }
    std::unique_ptr<Db> db;
};

// The same on the stand-in database.
class StandInTest : public EngineTest {
protected:
    void SetUp() override {
        if (GetParam() == Engine::PostgreSQL && serverUri().empty())
            GTEST_SKIP() << "no PostgreSQL server: set BRENVO_PG_URI (and PGPASSFILE), e.g. with .ci/pg-server start";
        db = std::make_unique<Db>(GetParam(), true);
    }
};

std::string engineName(const ::testing::TestParamInfo<Engine>& info);

// The registers a billing of company 1 needs: the company, its NF-e series 7, a client of MG, a
// product, a 30-day payment condition and the city of the company.
void cadastraFaturamento(Db& db);
// Attaches to `janelas` another session of `db` for the clerk FATURISTA (employee 7) in company 1,
// as the host hands the library its database; `agora` is that session's clock.
void ligaJanelasDoFaturista(Db& db, data::Database& janelas, std::optional<data::Value> agora = std::nullopt);

#define BRENVO_BOTH_ENGINES(suite)                                                                           \
    INSTANTIATE_TEST_SUITE_P(Engines, suite,                                                                 \
                             ::testing::Values(engines::Engine::SQLite, engines::Engine::PostgreSQL),        \
                             engines::engineName)

} // namespace engines
