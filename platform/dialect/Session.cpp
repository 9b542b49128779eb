#include "platform/dialect/Session.h"

#include <cstdio>

namespace dialect {

void raiseApplicationError(int code, const std::string& message) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "ORA-%05d", code < 0 ? -code : code);
    throw data::DatabaseError(buf, message);
}

} // namespace dialect
