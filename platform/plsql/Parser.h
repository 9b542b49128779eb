#pragma once
// Turns a block's text into a Program; refuses (ORA-06550) what is outside the subset.
#include <memory>
#include <string>

#include "platform/plsql/Ast.h"

namespace plsql {

std::shared_ptr<const Program> parseProgram(const std::string& text);

} // namespace plsql
