#pragma once
// The parts of an http(s) address that name its server, and whether two addresses name the
// same server however each is written (a name or a number for the host, a port left to its
// scheme's default, a path or none).
#include <optional>
#include <string>

namespace net {

struct Address {
    std::string scheme;   // lower case: "http", "https"
    std::string host;     // lower case; an IPv6 number without its brackets
    int port = 0;         // the scheme's default when the address names none
    std::string target;   // path and query as written, "/" when there is none
};

// None for what is not an http or https address with a host: a text of another kind, a user
// or password before the host, blanks, control bytes or backslashes before the path, a port
// out of range.
std::optional<Address> parseAddress(const std::string& text);

// Both addresses parse and name one server: the same scheme and port, and hosts written
// alike or that resolve to a common network address.
bool sameServer(const std::string& a, const std::string& b);

} // namespace net
