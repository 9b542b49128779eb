#include "platform/net/Errors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace net {

namespace {

std::string compose(const std::string& service, const std::string& url, const std::string& reason) {
    std::string m = service.empty() ? std::string() : service + ": ";
    m += reason;
    if (!url.empty())
        m += " (" + url + ")";
    return m;
}

bool secretName(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static constexpr std::array<std::string_view, 12> words = {
        "token", "senha", "password", "passwd", "pwd", "secret", "key", "auth", "signature", "sig",
        "credential", "session"};
    for (auto w : words)
        if (n.find(w) != std::string::npos)
            return true;
    return false;
}

} // namespace

std::string redactUrl(const std::string& url) {
    std::string out = url;
    // user:password@ in the authority
    auto scheme = out.find("://");
    std::size_t authStart = scheme == std::string::npos ? 0 : scheme + 3;
    std::size_t authEnd = out.find_first_of("/?#", authStart);
    if (authEnd == std::string::npos)
        authEnd = out.size();
    auto at = out.rfind('@', authEnd - 1);
    if (at != std::string::npos && at >= authStart && at < authEnd)
        out.replace(authStart, at - authStart, "***");

    auto q = out.find('?');
    if (q == std::string::npos)
        return out;
    auto hash = out.find('#', q);
    std::string query = out.substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1);
    std::string rest = hash == std::string::npos ? std::string() : out.substr(hash);
    std::string result;
    std::size_t pos = 0;
    while (pos <= query.size()) {
        auto amp = query.find('&', pos);
        std::string pair = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        auto eq = pair.find('=');
        if (eq != std::string::npos && secretName(std::string_view(pair).substr(0, eq)))
            pair = pair.substr(0, eq + 1) + "***";
        if (!result.empty() || pos > 0)
            result += '&';
        result += pair;
        if (amp == std::string::npos)
            break;
        pos = amp + 1;
    }
    return out.substr(0, q + 1) + result + rest;
}

NetError::NetError(std::string service, std::string url, std::string reason)
    : rtl::Exception(compose(service, redactUrl(url), reason)), service_(std::move(service)),
      url_(redactUrl(url)), reason_(std::move(reason)) {}

NetError::NetError(std::string service, std::string url, std::string reason, std::string message)
    : rtl::Exception(message), service_(std::move(service)), url_(redactUrl(url)), reason_(std::move(reason)) {}

HttpError::HttpError(std::string service, std::string url, int status, std::string body)
    : NetError(std::move(service), std::move(url), "HTTP status " + std::to_string(status)), status_(status),
      body_(std::move(body)) {}

SoapFault::SoapFault(std::string service, std::string url, std::string faultCode, std::string faultString,
                     std::string faultActor, std::string detail)
    : NetError(std::move(service), std::move(url), "SOAP fault " + faultCode + ": " + faultString, faultString),
      faultCode_(std::move(faultCode)), faultString_(std::move(faultString)), faultActor_(std::move(faultActor)),
      detail_(std::move(detail)) {}

} // namespace net

#include <curl/curl.h>

#include <mutex>

#include "platform/net/Curl.h"

namespace net::detail {

void curlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace net::detail
