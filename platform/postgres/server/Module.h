#pragma once
// Pieces of the server module shared by its source files: the session state of this server
// process (one process serves one session) and the boundary between C++ and the server's
// errors.
#include <optional>
#include <string>

namespace postgres::server {

// The session's database clock (SYSDATE): a fixed day number, or the real clock.
double sysdateDays();
void setSysdateDays(std::optional<double> fixed);
// The session's user (USER, UID).
const std::string& sessionUser();
long long sessionUid();
void setSessionUser(const std::string& name, long long uid);

// Raises the text as a server error (never returns): "ORA-nnnnn: text" keeps its code.
[[noreturn]] void raiseError(const char* message);

} // namespace postgres::server
