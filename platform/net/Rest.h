#pragma once
// JSON over the HTTP client.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/Http.h"

namespace net::rest {

// A request whose body is the JSON text, content type "application/json".
Request jsonRequest(Method method, std::string url, const nlohmann::json& body, std::string service = {});

// The text as JSON; ReplyError naming the service and address when it is not JSON.
nlohmann::json parse(const std::string& text, const std::string& service = {}, const std::string& url = {});
// The text as JSON, or nothing when it is not JSON.
std::optional<nlohmann::json> tryParse(const std::string& text);

struct JsonReply {
    int status = 0;
    std::string text;
    nlohmann::json json;   // null when the text is empty or not JSON
};

// Sends and reads the reply as JSON where it is JSON; errors as HttpClient::send.
JsonReply call(const HttpClient& client, const Request& request);

} // namespace net::rest
