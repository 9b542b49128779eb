#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <filesystem>
#include <fstream>

#include "platform/net/Http.h"
#include "platform/net/Rest.h"
#include "platform/net/testing/StandinServer.h"
#include "platform/net/testing/TcpStandin.h"

using namespace std::chrono_literals;
using net::testing::Reply;
using net::testing::StandinServer;

namespace {

net::Request get(const std::string& url) {
    net::Request r;
    r.url = url;
    r.service = "Consulta";
    return r;
}

} // namespace

TEST(Http, GetSendsHeadersAuthCookieAndEncodedQuery) {
    StandinServer server;
    server.on("GET", "/api/status", Reply::text("ok"));
    auto r = get(server.url("/api/status"));
    r.query = {{"Filtro", "chave=35 1&2"}, {"limite", "1"}};
    r.user = "joao";
    r.password = "s3nh@";
    r.cookie = "ManagerAPIWeb=cnpj=1&grupo=2;";
    r.headers = {{"X-App", "123"}};
    r.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    r.accept = "*/*";

    auto resp = net::send(r);
    EXPECT_EQ(resp.status, 200);
    EXPECT_EQ(resp.body, "ok");
    EXPECT_EQ(resp.contentType, "text/plain");

    auto got = server.lastRequest();
    EXPECT_EQ(got.method, "GET");
    EXPECT_EQ(got.query, "Filtro=chave%3D35%201%262&limite=1");
    EXPECT_EQ(got.param("Filtro"), "chave=35 1&2");
    EXPECT_EQ(got.header("Authorization"), "Basic am9hbzpzM25oQA==");
    EXPECT_EQ(got.header("Cookie"), "ManagerAPIWeb=cnpj=1&grupo=2;");
    EXPECT_EQ(got.header("X-App"), "123");
    EXPECT_EQ(got.header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(got.header("Accept"), "*/*");
}

TEST(Http, MethodsCarryTheirBodies) {
    StandinServer server;
    for (auto m : {"POST", "PUT", "DELETE", "PATCH"})
        server.on(m, "/r", [](const net::testing::RecordedRequest& q) { return Reply::text(q.method + ":" + q.body); });
    for (auto [method, name] : {std::pair{net::Method::Post, "POST"}, {net::Method::Put, "PUT"},
                                {net::Method::Delete, "DELETE"}, {net::Method::Patch, "PATCH"}}) {
        auto r = get(server.url("/r"));
        r.method = method;
        r.body = "{\"a\":1}";
        r.contentType = "application/json";
        EXPECT_EQ(net::send(r).body, std::string(name) + ":{\"a\":1}");
        EXPECT_EQ(server.lastRequest().header("Content-Type"), "application/json");
    }
}

TEST(Http, FormAndMultipartBodies) {
    StandinServer server;
    server.on("POST", "/form", Reply::text("ok"));
    auto r = get(server.url("/form"));
    r.method = net::Method::Post;
    r.form = {{"chaveNota", "3519 00/12"}, {"Texto", "ação"}};
    net::send(r);
    auto got = server.lastRequest();
    EXPECT_EQ(got.body, "chaveNota=3519%2000%2F12&Texto=a%C3%A7%C3%A3o");
    EXPECT_EQ(got.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(got.param("Texto"), "ação");

    r.form.clear();
    r.multipart = {{"username", "u1", "", "", ""}, {"password", "p1", "", "", ""}, {"grant_type", "password", "", "", ""}};
    net::send(r);
    got = server.lastRequest();
    EXPECT_NE(got.header("Content-Type").find("multipart/form-data"), std::string::npos);
    EXPECT_EQ(got.files["username"], "u1");
    EXPECT_EQ(got.files["grant_type"], "password");
}

TEST(Http, BearerTokenHeader) {
    StandinServer server;
    server.on("GET", "/t", Reply::json("{}"));
    auto r = get(server.url("/t"));
    r.bearerToken = "abc.def";
    net::send(r);
    EXPECT_EQ(server.lastRequest().header("Authorization"), "Bearer abc.def");
}

TEST(Http, ErrorStatusRaisesWithStatusBodyAndRedactedUrl) {
    StandinServer server;
    server.on("GET", "/x", Reply::text("recurso inexistente", 404));
    auto r = get("http://user:pw@127.0.0.1:" + std::to_string(server.port()) + "/x");
    r.query = {{"token", "T0K3N"}, {"id", "7"}};
    try {
        net::send(r);
        FAIL() << "no error";
    } catch (const net::HttpError& e) {
        EXPECT_EQ(e.status(), 404);
        EXPECT_EQ(e.body(), "recurso inexistente");
        EXPECT_EQ(e.service(), "Consulta");
        std::string what = e.what();
        EXPECT_NE(what.find("Consulta"), std::string::npos);
        EXPECT_NE(what.find("404"), std::string::npos);
        EXPECT_EQ(what.find("T0K3N"), std::string::npos);
        EXPECT_EQ(what.find("pw@"), std::string::npos);
        EXPECT_NE(what.find("id=7"), std::string::npos);
    }
    // A caller that reads error statuses itself.
    r.errorFromStatus = 500;
    EXPECT_EQ(net::send(r).status, 404);
}

TEST(Http, ConnectionRefused) {
    auto r = get("http://127.0.0.1:" + std::to_string(net::testing::unusedPort()) + "/");
    EXPECT_THROW(net::send(r), net::RefusedError);
    try {
        net::send(r);
    } catch (const net::ConnectError& e) {
        EXPECT_NE(std::string(e.what()).find("Falha na conexão: "), std::string::npos) << e.what();
    }
    auto ftp = get("ftp://127.0.0.1/");
    try {
        net::send(ftp);
        ADD_FAILURE();
    } catch (const net::NetError& e) {
        EXPECT_NE(std::string(e.what()).find("Não é um endereço HTTP"), std::string::npos) << e.what();
    }
}

TEST(Http, TimeOutIsReportedAndNotRetried) {
    StandinServer server;
    Reply slow = Reply::text("late");
    slow.delay = 30s;  // released when the server stops
    server.on("GET", "/slow", slow);
    auto r = get(server.url("/slow"));
    r.timeout = 200ms;
    EXPECT_THROW(net::send(r), net::TimeoutError);
    server.stop();
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST(Http, IdleTimeOutWhileWaitingForData) {
    StandinServer server;
    Reply slow = Reply::text("late");
    slow.delay = 30s;  // released when the server stops
    server.on("GET", "/slow", slow);
    auto r = get(server.url("/slow"));
    r.idleTimeout = 1s;
    EXPECT_THROW(net::send(r), net::TimeoutError);
}

TEST(Http, TruncatedReply) {
    StandinServer server;
    Reply cut = Reply::text(std::string(1000, 'x'));
    cut.failure = Reply::Failure::Truncate;
    server.on("GET", "/cut", cut);
    EXPECT_THROW(net::send(get(server.url("/cut"))), net::ReplyError);
}

TEST(Http, ClosedConnectionAndGarbageAreReplyErrors) {
    net::testing::TcpStandin closes([](net::testing::Connection& c) {
        std::string head;
        c.readUntil("\r\n\r\n", head);
    });
    EXPECT_THROW(net::send(get("http://127.0.0.1:" + std::to_string(closes.port()) + "/")), net::ReplyError);

    net::testing::TcpStandin garbage([](net::testing::Connection& c) {
        std::string head;
        c.readUntil("\r\n\r\n", head);
        c.write("HTTP/1.1 abc\r\nfoo\r\n\r\n");
    });
    EXPECT_THROW(net::send(get("http://127.0.0.1:" + std::to_string(garbage.port()) + "/")), net::ReplyError);
}

TEST(Http, TlsHandshakeFailureIsTlsError) {
    StandinServer server;  // speaks plain HTTP only
    server.on("GET", "/", Reply::text("ok"));
    auto r = get("https://127.0.0.1:" + std::to_string(server.port()) + "/");
    r.timeout = 5s;
    EXPECT_THROW(net::send(r), net::TlsError);
}

TEST(Http, ServerCertificateIsCheckedByDefault) {
    StandinServer server(StandinServer::Transport::Https);
    server.on("GET", "/boletos", Reply::json("[]"));
    auto r = get(server.url("/boletos"));
    r.timeout = 10s;
    try {
        net::send(r);
        FAIL() << "an untrusted certificate was accepted";
    } catch (const net::TlsError& e) {
        EXPECT_NE(e.reason().find("TLS"), std::string::npos);
    }
    EXPECT_EQ(server.requestCount(), 0u);

    r.caFile = server.certificateFile();
    EXPECT_EQ(net::send(r).body, "[]");
    EXPECT_EQ(server.requestCount(), 1u);
}

// Every transport failure is said in Portuguese; curl's English reason only follows in
// parentheses, and the address closes the message.
TEST(Http, TransportFailuresAreSaidInPortuguese) {
    StandinServer plain;
    plain.on("GET", "/", Reply::text("ok"));
    Reply slow = Reply::text("late");
    slow.delay = 30s;  // released when the server stops
    plain.on("GET", "/slow", slow);
    Reply cut = Reply::text(std::string(1000, 'x'));
    cut.failure = Reply::Failure::Truncate;
    plain.on("GET", "/cut", cut);
    StandinServer tls(StandinServer::Transport::Https);
    tls.on("GET", "/", Reply::text("ok"));
    net::testing::TcpStandin closes([](net::testing::Connection& c) {
        std::string head;
        c.readUntil("\r\n\r\n", head);
    });
    net::testing::TcpStandin garbage([](net::testing::Connection& c) {
        std::string head;
        c.readUntil("\r\n\r\n", head);
        c.write("HTTP/1.1 abc\r\nfoo\r\n\r\n");
    });
    auto local = [](int port, const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    };
    struct Case {
        const char* name;
        net::Request request;
        std::string text;   // the Portuguese reason, before curl's own in parentheses
    } cases[] = {
        {"refused", get(local(net::testing::unusedPort(), "/")),
         "Falha na conexão: não foi possível conectar ao servidor"},
        {"slow", get(plain.url("/slow")), "Tempo esgotado: o servidor não respondeu a tempo"},
        {"cut short", get(plain.url("/cut")), "Resposta incompleta: a conexão caiu antes do fim da resposta"},
        {"nothing", get(local(closes.port(), "/")), "Resposta vazia: o servidor fechou a conexão sem responder"},
        {"garbage", get(local(garbage.port(), "/")), "Resposta mal formada: o servidor respondeu fora do protocolo"},
        {"plain server", get("https://127.0.0.1:" + std::to_string(plain.port()) + "/"),
         "Falha na conexão segura (TLS) com o servidor"},
        {"untrusted", get(tls.url("/")),
         "Falha na conexão segura (TLS): o certificado do servidor não foi aceito"},
    };
    cases[1].request.timeout = 200ms;
    for (auto& c : cases) {
        if (c.request.timeout.count() == 0) c.request.timeout = 10s;
        try {
            net::send(c.request);
            ADD_FAILURE() << c.name;
        } catch (const net::NetError& e) {
            const std::string& reason = e.reason();
            EXPECT_EQ(reason.rfind(c.text + " (", 0), 0u) << c.name << ": " << reason;
            EXPECT_EQ(reason.back(), ')') << c.name;
            EXPECT_GT(reason.size(), c.text.size() + 3) << c.name;   // curl's reason kept as the detail
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("Consulta: " + c.text, 0), 0u) << c.name << ": " << what;
            const std::string endereco = " (" + c.request.url + ")";
            EXPECT_EQ(what.substr(what.size() - std::min(what.size(), endereco.size())), endereco) << what;
        }
    }
}

TEST(Http, ProxySettingRoutesTheCallThroughTheProxy) {
    StandinServer proxy;
    proxy.on("GET", "/api/cep", Reply::json("{\"cep\":\"01001000\"}"));
    auto r = get("http://cep.example.invalid/api/cep");
    r.proxy = proxy.url();
    EXPECT_EQ(net::send(r).body, "{\"cep\":\"01001000\"}");
    EXPECT_EQ(proxy.lastRequest().header("Host"), "cep.example.invalid");
}

TEST(Http, DownloadWritesFileOnlyOnSuccess) {
    StandinServer server;
    std::string pdf = "%PDF-1.4\n" + std::string(100000, 'z');
    server.on("GET", "/nfe/imprime", Reply::text(pdf));
    server.on("GET", "/missing", Reply::text("no", 404));
    auto dir = std::filesystem::temp_directory_path() / ("net_dl_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto r = get(server.url("/nfe/imprime"));
    r.downloadTo = (dir / "danfe.pdf").string();
    auto resp = net::send(r);
    EXPECT_TRUE(resp.body.empty());
    std::ifstream in(r.downloadTo, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, pdf);

    r.url = server.url("/missing");
    r.downloadTo = (dir / "missing.pdf").string();
    EXPECT_THROW(net::send(r), net::HttpError);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.pdf"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.pdf.part"));
    std::filesystem::remove_all(dir);
}

TEST(Http, HooksSeeAndChangeTextAndLogEveryCall) {
    StandinServer server;
    server.on("POST", "/echo", [](const net::testing::RecordedRequest& q) { return Reply::text("got " + q.body); });
    server.on("POST", "/fail", Reply::text("boom", 500));
    std::vector<net::CallRecord> log;
    net::HttpClient client({
        [](net::Request& r) { r.body += "!"; },
        [](const net::Request&, net::Response& resp) { resp.body += "?"; },
        [&](const net::CallRecord& c) { log.push_back(c); },
    });
    auto r = get(server.url("/echo?senha=xyz"));
    r.method = net::Method::Post;
    r.body = "hi";
    EXPECT_EQ(client.send(r).body, "got hi!?");
    r.url = server.url("/fail");
    EXPECT_THROW(client.send(r), net::HttpError);

    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].requestBody, "hi!");
    EXPECT_EQ(log[0].responseBody, "got hi!?");
    EXPECT_EQ(log[0].status, 200);
    EXPECT_EQ(log[0].url.find("xyz"), std::string::npos);
    EXPECT_TRUE(log[0].error.empty());
    EXPECT_EQ(log[1].status, 500);
    EXPECT_FALSE(log[1].error.empty());
}

TEST(Http, HeadersThatCouldForgeOthersOrLoseTextAreRefused) {
    StandinServer server;
    server.on("GET", "/", Reply::text("ok"));
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::function<void(net::Request&)> set;
    } cases[] = {
        {"line break in the cookie", [](net::Request& r) { r.cookie = "a=1\r\nX-Injected: 1"; }},
        {"colon in a name", [](net::Request& r) { r.headers.push_back({"X-A: forged", "1"}); }},
        {"blank in a name", [](net::Request& r) { r.headers.push_back({"X A", "1"}); }},
        {"empty name", [](net::Request& r) { r.headers.push_back({"", "1"}); }},
        {"NUL in a value", [](net::Request& r) { r.headers.push_back({"X-A", "1\0X-B: 2"s}); }},
        {"NUL in a name", [](net::Request& r) { r.headers.push_back({"X-A\0"s, "1"}); }},
        {"NUL in the token", [](net::Request& r) { r.bearerToken = "abc\0def"s; }},
    };
    for (const auto& c : cases) {
        auto r = get(server.url("/"));
        c.set(r);
        EXPECT_THROW(net::send(r), net::NetError) << c.what;
    }
    EXPECT_EQ(server.requestCount(), 0u);
    auto r = get(server.url("/"));
    r.headers.push_back({"X-Trace_Id.1~", "a: b\tc"});   // what a header may hold
    EXPECT_NO_THROW(net::send(r));
    EXPECT_EQ(server.requests().at(0).header("X-Trace_Id.1~"), "a: b\tc");
}

TEST(Http, RedactUrl) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"https://u:p@host/a?b=1", "https://***@host/a?b=1"},
        {"http://host/x?access_token=abc&Senha=1&q=2", "http://host/x?access_token=***&Senha=***&q=2"},
        {"http://host/x?apiKey=k#frag", "http://host/x?apiKey=***#frag"},
        {"http://host/path@x", "http://host/path@x"},
        {"http://host/", "http://host/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::redactUrl(c.in), c.out) << c.in;
}

TEST(Http, UrlEncoding) {
    EXPECT_EQ(net::urlEncode("a b+c/é~"), "a%20b%2Bc%2F%C3%A9~");
    EXPECT_EQ(net::urlDecode("a%20b+c%2f%C3%A9%"), "a b c/é%");
    EXPECT_EQ(net::withQuery("http://h/p?x=1", {{"y", "2 3"}}), "http://h/p?x=1&y=2%203");
    EXPECT_EQ(net::urlDecode("%00%zz%4"), std::string("\0%zz%4", 6));
    // A whole document, longer than one call of the escaping library takes.
    std::string documento;
    while (documento.size() < 3'000'000) documento += "Ação=1&x y+%\n";
    EXPECT_EQ(net::urlDecode(net::urlEncode(documento)), documento);
}

TEST(Rest, JsonRoundTripAndMalformedReply) {
    StandinServer server;
    server.on("POST", "/api/login", [](const net::testing::RecordedRequest& q) {
        auto body = nlohmann::json::parse(q.body);
        return Reply::json(nlohmann::json{{"token", "T-" + body["userCode"].get<std::string>()}}.dump());
    });
    server.on("GET", "/api/bad", Reply::json("{\"a\": "));
    net::HttpClient client;
    auto reply = net::rest::call(client, net::rest::jsonRequest(net::Method::Post, server.url("/api/login"),
                                                                {{"userCode", "u9"}, {"uuid", "x"}}, "PathFind"));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json["token"], "T-u9");
    EXPECT_EQ(server.lastRequest().header("Content-Type"), "application/json");

    auto bad = net::rest::call(client, net::rest::jsonRequest(net::Method::Get, server.url("/api/bad"), nullptr));
    EXPECT_TRUE(bad.json.is_null());
    EXPECT_EQ(bad.text, "{\"a\": ");
    EXPECT_THROW(net::rest::parse(bad.text, "PathFind", server.url("/api/bad")), net::ReplyError);
}
