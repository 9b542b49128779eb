#include "platform/net/testing/StandinServer.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <future>
#include <stdexcept>
#include <thread>

#include "platform/net/Ascii.h"

namespace net::testing {

using net::detail::iequals;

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

namespace {

struct Certificate {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    ~Certificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

// A self-signed certificate for 127.0.0.1.
void makeCertificate(Certificate& c) {
    c.key = EVP_EC_gen("P-256");
    c.cert = X509_new();
    if (!c.key || !c.cert)
        throw std::runtime_error("cannot make a certificate");
    X509_set_version(c.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c.cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(c.cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c.cert), 24 * 3600);
    X509_set_pubkey(c.cert, c.key);
    X509_NAME* name = X509_get_subject_name(c.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(c.cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, c.cert, c.cert, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              {NID_basic_constraints, "critical,CA:TRUE"},
                              {NID_key_usage, "critical,digitalSignature,keyCertSign"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(c.cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    if (!X509_sign(c.cert, c.key, EVP_sha256()))
        throw std::runtime_error("cannot sign the certificate");
}

} // namespace

struct StandinServer::Impl {
    std::unique_ptr<httplib::Server> owned;
    httplib::Server& server() { return *owned; }
    Certificate certificate;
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
        // A request through a proxy names the whole address: route on its path.
        for (const char* scheme : {"http://", "https://"})
            if (rec.path.rfind(scheme, 0) == 0) {
                auto slash = rec.path.find('/', std::strlen(scheme));
                rec.path = slash == std::string::npos ? "/" : rec.path.substr(slash);
            }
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
            auto k = key(req.method, rec.path);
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
                reply = Reply::text("no script for " + req.method + " " + rec.path, 404);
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

StandinServer::StandinServer(Transport transport) : impl_(std::make_unique<Impl>()) {
    https_ = transport == Transport::Https;
    if (https_) {
        makeCertificate(impl_->certificate);
        static std::atomic<int> counter{0};
        certificateFile_ = (std::filesystem::temp_directory_path() /
                            ("standin_cert_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".pem"))
                               .string();
        std::FILE* f = std::fopen(certificateFile_.c_str(), "w");
        if (!f)
            throw std::runtime_error("cannot write " + certificateFile_);
        PEM_write_X509(f, impl_->certificate.cert);
        std::fclose(f);
        impl_->owned = std::make_unique<httplib::SSLServer>(impl_->certificate.cert, impl_->certificate.key);
    } else {
        impl_->owned = std::make_unique<httplib::Server>();
    }
    auto h = [this](const httplib::Request& req, httplib::Response& res) { impl_->handle(req, res); };
    impl_->server().Get(".*", h);
    impl_->server().Post(".*", h);
    impl_->server().Put(".*", h);
    impl_->server().Delete(".*", h);
    impl_->server().Patch(".*", h);
    impl_->server().Options(".*", h);
    // Bound and listening before the constructor returns: connections wait in the backlog.
    port_ = impl_->server().bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("stand-in server could not bind");
    // The server asks for its task queue once it counts as running, so that is
    // the moment from which stop() takes effect.
    auto ready = std::make_shared<std::promise<void>>();
    impl_->server().new_task_queue = [ready] {
        ready->set_value();
        return new httplib::ThreadPool(8);
    };
    auto started = ready->get_future();
    impl_->thread = std::thread([this] { impl_->server().listen_after_bind(); });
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
        impl_->server().stop();
        impl_->thread.join();
    }
    if (!certificateFile_.empty())
        std::remove(certificateFile_.c_str());
}

std::string StandinServer::url(const std::string& path) const {
    return (https_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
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
