#pragma once
// Invoice numbering shared by the stand-in's invoice packages.
#include <string>

#include "platform/data/Value.h"
#include "platform/sqlite/Sqlite.h"

namespace standin {

// The next number of the company's series, taken under the numbering row's lock (the
// billing run's numbering).
long long proximoNumeroNota(sqlite::Session& s, const data::Value& empresa, const std::string& serie);

} // namespace standin
