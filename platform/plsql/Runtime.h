#pragma once
// Runs a parsed Program over a Host.
#include "platform/data/Connection.h"
#include "platform/plsql/Ast.h"
#include "platform/plsql/Host.h"

namespace plsql {

void execute(const Program& program, data::Params& binds, Host& host);

} // namespace plsql
