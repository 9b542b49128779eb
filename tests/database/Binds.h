#pragma once
// Named binds of the stand-in tests: params({{"r", 1}, {"d", data}}).
#include <initializer_list>
#include <utility>

#include "platform/data/Connection.h"

inline data::Params params(std::initializer_list<std::pair<const char*, data::Value>> l) {
    data::Params p;
    for (auto& [k, v] : l) p[k].value = v;
    return p;
}
