#pragma once
// Runs a parsed Program over a Host.
#include "platform/data/Connection.h"
#include "platform/sqlite/plsql/Ast.h"
#include "platform/sqlite/plsql/Host.h"

namespace plsql {

void execute(const Program& program, data::Params& binds, Host& host);

} // namespace plsql
