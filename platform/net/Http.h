#pragma once
// Synchronous HTTP client: one request in, one response out. Nothing is retried;
// every failure raises an error of Errors.h.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/Errors.h"

namespace net {

enum class Method { Get, Post, Put, Delete, Patch };
const char* methodName(Method m);

struct Header {
    std::string name;
    std::string value;
};

struct Field {
    std::string name;
    std::string value;
};

// One part of a multipart/form-data body: either in-memory data or a file.
struct Part {
    std::string name;
    std::string data;
    std::string filePath;     // sent instead of data when set
    std::string fileName;     // file name announced to the server
    std::string contentType;  // left to the library when empty
};

struct Request {
    Method method = Method::Get;
    std::string url;
    std::string service;              // names the service in errors and in the call log

    std::vector<Header> headers;
    std::vector<Field> query;         // encoded and appended to the URL
    std::string body;                 // sent as is
    std::string contentType;          // Content-Type of body
    std::vector<Field> form;          // application/x-www-form-urlencoded body, replaces body
    std::vector<Part> multipart;      // multipart/form-data body, replaces body

    std::string user, password;       // basic authentication, sent with the first request
    std::string bearerToken;
    std::string cookie;               // value of the Cookie header, sent as given
    std::string userAgent;
    std::string accept;

    std::chrono::milliseconds connectTimeout{0};  // 0: the library's own
    std::chrono::milliseconds timeout{0};         // whole call; 0: none
    std::chrono::seconds idleTimeout{0};          // reading: longest wait without data; 0: none
    std::string proxy;                // empty: no proxy at all (environment ignored)
    bool verifyTls = true;
    std::string caFile;               // extra trusted certificates (PEM)
    bool followRedirects = false;

    std::string downloadTo;           // body written to this file instead of Response::body
    int errorFromStatus = 400;        // a status at or above raises HttpError; 0: never
};

struct Response {
    int status = 0;
    std::vector<Header> headers;
    std::string body;
    std::string contentType;

    // First header of that name (case-insensitive); empty when absent.
    std::string header(const std::string& name) const;
};

// What a call log receives after every call, successful or not.
struct CallRecord {
    std::string service;
    Method method = Method::Get;
    std::string url;                  // redacted
    std::string requestBody;
    int status = 0;                   // 0 when no reply arrived
    std::string responseBody;
    std::string error;                // empty on success
    std::chrono::milliseconds elapsed{0};
};

struct Hooks {
    std::function<void(Request&)> beforeSend;                    // see or change the request
    std::function<void(const Request&, Response&)> afterReceive; // see or change the reply
    std::function<void(const CallRecord&)> log;
};

class HttpClient {
public:
    HttpClient() = default;
    explicit HttpClient(Hooks hooks) : hooks_(std::move(hooks)) {}

    Hooks& hooks() { return hooks_; }
    Response send(Request request) const;

private:
    Hooks hooks_;
};

// Plain call without hooks.
Response send(const Request& request);

// Percent-encoding of RFC 3986 (unreserved characters kept, space as %20).
std::string urlEncode(const std::string& text);
std::string urlDecode(const std::string& text);
// "." or "..": as a segment of an address's path (encoded or not, a server reads it so) it
// names another resource; a value put there as a segment must not be one.
bool isDotSegment(const std::string& text);
// name=value pairs, each encoded, joined with "&".
std::string formEncode(const std::vector<Field>& fields);
// The URL with the encoded fields appended after "?" or "&".
std::string withQuery(const std::string& url, const std::vector<Field>& fields);

} // namespace net
