#pragma once
// The windows' session on a plant year built on the server, as the host leaves it.
#include <string>

#include "bench/billing/PlantYear.h"
#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "tests/platform/postgres/Engines.h"

namespace engines {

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
