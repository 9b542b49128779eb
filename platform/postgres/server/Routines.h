#pragma once
// The routines the server module runs: registered by the stand-in (database/), which links
// them into the module, on the process's session at its first use.
#include "platform/dialect/Session.h"

namespace postgres::server {

void registerRoutines(dialect::Session& s);

} // namespace postgres::server
