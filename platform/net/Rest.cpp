/*
 * Builds requests with a JSON body for the HTTP client and turns reply text into JSON, either
 * strictly, with ReplyError for malformed text, or leniently, with nothing.
 */
#include "platform/net/Rest.h"

namespace net::rest {

Request jsonRequest(Method method, std::string url, const nlohmann::json& body, std::string service) {
    Request r;
    r.method = method;
    r.url = std::move(url);
    r.service = std::move(service);
    // A null value leaves the request body empty instead of sending the word null.
    if (!body.is_null())
        r.body = body.dump();
    r.contentType = "application/json";
    return r;
}

nlohmann::json parse(const std::string& text, const std::string& service, const std::string& url) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw ReplyError(service, url, std::string("Resposta JSON mal formada (") + e.what() + ")");
    }
}

std::optional<nlohmann::json> tryParse(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

JsonReply call(const HttpClient& client, const Request& request) {
    Response response = client.send(request);
    JsonReply reply;
    reply.status = response.status;
    reply.text = std::move(response.body);
    // Text that is not JSON is no error here: json stays null and the caller still has status and
    // text.
    if (auto j = tryParse(reply.text))
        reply.json = std::move(*j);
    return reply;
}

} // namespace net::rest
