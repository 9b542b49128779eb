#pragma once
// The windows' session on a plant year built on the server, as the host leaves it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bench/billing/PlantYear.h"
#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/rtl/DateTime.h"
#include "tests/platform/postgres/Engines.h"

namespace engines {

// A test on a small plant year built on the server, at the plant's clock (skipped without a
// server); the clock is the workstation's again after it.
class PlantaNoServidor : public ::testing::Test {
protected:
    void SetUp() override {
        if (serverUri().empty())
            GTEST_SKIP() << "no PostgreSQL server: set BRENVO_PG_URI (and PGPASSFILE), e.g. with .ci/pg-server start";
        base_ = std::make_unique<Db>(Engine::PostgreSQL, true);
        rtl::setNow(bench::serverClock());
        bench::generatePlantYear(base_->conn(), 0.01);
    }
    void TearDown() override { rtl::clearNow(); }
    Db& planta() { return *base_; }

private:
    std::unique_ptr<Db> base_;
};

// Another session of `base` for `usuario` (its employee code `codigo`), at the plant's clock,
// attached to `db` ("Data_Base").
inline void ligaSessaoDasJanelas(Db& base, data::Database& db, const std::string& usuario, int codigo) {
    auto c = base.another();
    dialect::Session* s = standin::sessionOf(*c);
    s->setUser(usuario, codigo);
    s->setSysdate(data::Value(bench::serverClock()));
    db.attach(std::move(c));
}

} // namespace engines
