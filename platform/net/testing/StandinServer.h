#pragma once
// An HTTP server on 127.0.0.1 standing in for an outside service in tests:
// scripted replies per method and path, delays, failures, and a record of the
// requests it got. Listening starts in the constructor, so it is ready at once.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/Http.h"

namespace net::testing {

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;                           // raw, as sent
    std::vector<Header> headers;
    std::string body;
    std::map<std::string, std::string> params;   // decoded query and form fields
    std::map<std::string, std::string> files;    // multipart parts: name -> content

    std::string header(const std::string& name) const;  // case-insensitive; empty when absent
    std::string param(const std::string& name) const;
};

struct Reply {
    enum class Failure {
        None,
        Truncate,   // announces the whole body, sends half of it and drops the connection
    };

    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<Header> headers;
    // Holds the reply back this long, or until the server stops, whichever comes first.
    std::chrono::milliseconds delay{0};
    Failure failure = Failure::None;

    static Reply text(std::string body, int status = 200) {
        Reply r;
        r.body = std::move(body);
        r.status = status;
        return r;
    }
    static Reply json(std::string body, int status = 200) {
        Reply r = text(std::move(body), status);
        r.contentType = "application/json";
        return r;
    }
    static Reply xml(std::string body, int status = 200) {
        Reply r = text(std::move(body), status);
        r.contentType = "text/xml; charset=utf-8";
        return r;
    }
};

class StandinServer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    enum class Transport { Http, Https };

    // Https: a certificate for 127.0.0.1 made for this server, which no client
    // trusts unless it is given certificateFile().
    explicit StandinServer(Transport transport = Transport::Http);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = {}) const;
    // PEM file of the server's certificate (Https only).
    const std::string& certificateFile() const { return certificateFile_; }

    // The reply for method and path (query not included). A later script for
    // the same route replaces the earlier one. Unscripted routes answer 404.
    void on(const std::string& method, const std::string& path, Reply reply);
    void on(const std::string& method, const std::string& path, Handler handler);
    // Replies given once each, in order, before the route's standing script.
    void queue(const std::string& method, const std::string& path, Reply reply);

    std::vector<RecordedRequest> requests() const;
    RecordedRequest lastRequest() const;        // throws when none arrived
    std::size_t requestCount() const;

    // Ends held-back replies and stops listening; called by the destructor.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    bool https_ = false;
    std::string certificateFile_;
};

} // namespace net::testing
