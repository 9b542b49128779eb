#pragma once
// Two plants' databases of one engine with the stand-in installed: the plant's own and the
// master plant's, which the first reaches over the link MASTER. On the embedded engine two
// files; on the server a database on each of two servers (BRENVO_PG_URI and
// BRENVO_PG_MASTER_URI, the password of each from PGPASSFILE: the server leg is skipped
// without both).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engines.h"
#include "platform/data/Field.h"
#include "platform/data/Links.h"
#include "platform/postgres/Postgres.h"

namespace engines {

class PlantaMestreTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (postgres() && (serverUri().empty() || masterServerUri().empty()))
            GTEST_SKIP() << "no two PostgreSQL servers: set BRENVO_PG_URI and BRENVO_PG_MASTER_URI (and a PGPASSFILE "
                            "with both), e.g. with .ci/pg-server start twice";
        master = std::make_unique<Db>(GetParam(), true, masterServerUri());
        data::setDatabaseLink("MASTER", master->address());
        local = std::make_unique<Db>(GetParam(), true);
        instalaLigacoes(local->conn());
    }
    void TearDown() override {
        local.reset();
        master.reset();
        data::clearDatabaseLinks();
    }
    bool postgres() const { return GetParam() == Engine::PostgreSQL; }
    // The links of the workstation put into its database (on the server: its foreign tables).
    static void instalaLigacoes(data::Connection& c) {
        if (postgres::sessionOf(c)) postgres::installLinks(c);
    }

    // The first value of a query on a session, as text ("<nenhuma>" without rows).
    static std::string valor(data::Connection& c, const std::string& sql, data::Params p = {}) {
        data::ResultSet r;
        c.execute(sql, p, &r);
        return r.rows.empty() ? std::string("<nenhuma>") : data::valueAsString(r.rows[0][0]);
    }
    static long long exec(data::Connection& c, const std::string& sql, data::Params p = {}) { return c.execute(sql, p); }
    // The Oracle error a statement raises (code and text), "" when it runs.
    static std::string erro(data::Connection& c, const std::string& sql, data::Params p = {}) {
        try {
            data::ResultSet r;
            c.execute(sql, p, &r);
        } catch (const data::DatabaseError& e) {
            return e.what();
        }
        return "";
    }

    std::unique_ptr<Db> master, local;
};

} // namespace engines
