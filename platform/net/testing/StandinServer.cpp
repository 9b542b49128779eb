#include "platform/net/testing/StandinServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <future>
#include <stdexcept>
#include <thread>

namespace net::testing {

namespace {

bool iequals(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& h : headers)
        if (iequals(h.name, name))
            return h.value;
    return {};
}

std::string RecordedRequest::param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

struct StandinServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, Handler> routes;
    std::map<std::string, std::deque<Reply>> queued;
    std::vector<RecordedRequest> requests;

    static std::string key(const std::string& method, const std::string& path) { return method + " " + path; }

    void handle(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest rec;
        rec.method = req.method;
        rec.path = req.path;
        auto q = req.target.find('?');
        if (q != std::string::npos)
            rec.query = req.target.substr(q + 1);
        for (const auto& [name, value] : req.headers)
            rec.headers.push_back({name, value});
        rec.body = req.body;
        for (const auto& [name, value] : req.params)
            rec.params[name] = value;
        for (const auto& [name, file] : req.files)
            rec.files[name] = file.content;

        Handler handler;
        Reply reply;
        bool haveReply = false;
        {
            std::lock_guard lock(mutex);
            requests.push_back(rec);
            auto k = key(req.method, req.path);
            auto qit = queued.find(k);
            if (qit != queued.end() && !qit->second.empty()) {
                reply = std::move(qit->second.front());
                qit->second.pop_front();
                haveReply = true;
            } else if (auto it = routes.find(k); it != routes.end()) {
                handler = it->second;
            }
        }
        if (!haveReply) {
            if (handler)
                reply = handler(rec);
            else
                reply = Reply::text("no script for " + req.method + " " + req.path, 404);
        }

        if (reply.delay.count() > 0) {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, reply.delay, [this] { return stopping; });
        }

        res.status = reply.status;
        for (const auto& h : reply.headers)
            res.set_header(h.name.c_str(), h.value);
        if (reply.failure == Reply::Failure::Truncate) {
            auto body = std::make_shared<std::string>(reply.body);
            res.set_content_provider(body->size(), reply.contentType.c_str(),
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0)
                                             sink.write(body->data(), body->size() / 2);
                                         return false;
                                     });
        } else {
            res.set_content(reply.body, reply.contentType.c_str());
        }
    }
};

StandinServer::StandinServer() : impl_(std::make_unique<Impl>()) {
    auto h = [this](const httplib::Request& req, httplib::Response& res) { impl_->handle(req, res); };
    impl_->server.Get(".*", h);
    impl_->server.Post(".*", h);
    impl_->server.Put(".*", h);
    impl_->server.Delete(".*", h);
    impl_->server.Patch(".*", h);
    impl_->server.Options(".*", h);
    // Bound and listening before the constructor returns: connections wait in the backlog.
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("stand-in server could not bind");
    // The server asks for its task queue once it counts as running, so that is
    // the moment from which stop() takes effect.
    auto ready = std::make_shared<std::promise<void>>();
    impl_->server.new_task_queue = [ready] {
        ready->set_value();
        return new httplib::ThreadPool(8);
    };
    auto started = ready->get_future();
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    started.wait();
}

StandinServer::~StandinServer() { stop(); }

void StandinServer::stop() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    if (impl_->thread.joinable()) {
        impl_->server.stop();
        impl_->thread.join();
    }
}

std::string StandinServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void StandinServer::on(const std::string& method, const std::string& path, Reply reply) {
    on(method, path, [reply](const RecordedRequest&) { return reply; });
}

void StandinServer::on(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[Impl::key(method, path)] = std::move(handler);
}

void StandinServer::queue(const std::string& method, const std::string& path, Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->queued[Impl::key(method, path)].push_back(std::move(reply));
}

std::vector<RecordedRequest> StandinServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

RecordedRequest StandinServer::lastRequest() const {
    std::lock_guard lock(impl_->mutex);
    if (impl_->requests.empty())
        throw std::runtime_error("the stand-in server got no request");
    return impl_->requests.back();
}

std::size_t StandinServer::requestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests.size();
}

} // namespace net::testing
