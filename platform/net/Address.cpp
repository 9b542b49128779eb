/*
 * Splits an http(s) address into scheme, host, port and target, and compares two addresses by the
 * server they name. sameServer parses both, compares scheme and port, then the host texts, and
 * asks the resolver only when those differ, so such a call can block on the network.
 */
#include "platform/net/Address.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace net {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The numeric network addresses a host names (none when it resolves to nothing).
std::set<std::string> addressesOf(const std::string& host) {
    std::set<std::string> out;
    addrinfo hints{};
    // Takes IPv4 and IPv6 alike; fixing the socket type avoids getting the same address once per
    // type.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0) return out;
    for (addrinfo* a = list; a; a = a->ai_next) {
        char text[NI_MAXHOST];
        if (::getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0)
            out.insert(text);
    }
    ::freeaddrinfo(list);
    return out;
}

} // namespace

std::optional<Address> parseAddress(const std::string& text) {
    const size_t sep = text.find("://");
    if (sep == std::string::npos) return std::nullopt;
    Address a;
    a.scheme = lower(text.substr(0, sep));
    int standard = 0;
    if (a.scheme == "http") standard = 80;
    else if (a.scheme == "https") standard = 443;
    else return std::nullopt;
    const size_t start = sep + 3;
    // With nothing after the host the search gives npos, which min turns into the end of the text.
    const size_t end = std::min(text.find_first_of("/?#", start), text.size());
    const std::string authority = text.substr(start, end - start);
    auto unsafe = [](unsigned char c) { return c <= ' ' || c == 0x7f || c == '\\' || c == '@'; };
    if (authority.empty() || std::any_of(authority.begin(), authority.end(), unsafe)) return std::nullopt;
    std::string port;
    // Brackets keep an IPv6 number's colons apart from the port's. Without them "fe80::1" splits
    // at its first colon and is refused, as ":1" is no port.
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        a.host = authority.substr(1, close - 1);
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return std::nullopt;
        if (!rest.empty()) port = rest.substr(1);
    } else {
        const size_t colon = authority.find(':');
        a.host = authority.substr(0, colon);
        if (colon != std::string::npos) port = authority.substr(colon + 1);
    }
    if (a.host.empty()) return std::nullopt;
    a.host = lower(a.host);
    // A bare colon, as in "host:", also leaves the port to the scheme.
    if (port.empty()) {
        a.port = standard;
    } else {
        // At most five digits keep stoi within int; 99999 passes here and fails the range test.
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
        a.port = std::stoi(port);
        if (a.port < 1 || a.port > 65535) return std::nullopt;
    }
    a.target = text.substr(end);
    // A query right after the host gets its slash: "?x=1" becomes "/?x=1".
    if (a.target.empty() || a.target.front() != '/') a.target = "/" + a.target;
    return a;
}

bool sameServer(const std::string& a, const std::string& b) {
    const auto x = parseAddress(a), y = parseAddress(b);
    if (!x || !y || x->scheme != y->scheme || x->port != y->port) return false;
    if (x->host == y->host) return true;
    // A host that does not resolve gives an empty set, which matches nothing, so the answer is
    // then false.
    const std::set<std::string> ours = addressesOf(x->host);
    for (const std::string& n : addressesOf(y->host))
        if (ours.count(n)) return true;
    return false;
}

} // namespace net
