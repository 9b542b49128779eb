#include <gtest/gtest.h>

#include "platform/net/Address.h"

namespace {

struct Case {
    const char* ours;
    const char* reply;
    bool same;
};

} // namespace

// The manager's own address written another way is its server; another host, port or scheme,
// or an address that hides its host, is not.
TEST(Address, SameServerHoweverTheAddressIsWritten) {
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/ManagerAPIWeb/pdf/1.pdf", true},
        {"http://127.0.0.1:8080", "http://localhost:8080/ManagerAPIWeb/pdf/1.pdf", true},
        {"http://localhost:8080", "http://127.0.0.1:8080/x", true},
        {"http://127.0.0.1:8080/", "HTTP://127.0.0.1:8080/x", true},
        {"http://127.0.0.1:8080/ManagerAPIWeb", "http://127.0.0.1:8080?ChaveNota=1", true},
        {"http://127.0.0.1", "http://127.0.0.1:80/x", true},
        {"https://127.0.0.1:443", "https://127.0.0.1/x", true},
        {"http://LocalHost:8080", "http://localhost:8080/x", true},
        {"http://[::1]:8080", "http://[0:0::1]:8080/x", true},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8081/x", false},
        {"http://127.0.0.1:8080", "https://127.0.0.1:8080/x", false},
        {"http://127.0.0.1", "https://127.0.0.1/x", false},
        {"http://127.0.0.1:8080", "http://127.0.0.2:8080/x", false},
        {"http://127.0.0.1:8080", "http://10.1.2.3:8080/x", false},
        {"http://127.0.0.1:8080", "http://servidor.invalid:8080/x", false},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080@servidor.invalid/x", false},
        {"http://127.0.0.1:8080", "http://user:senha@127.0.0.1:8080/x", false},
        {"http://127.0.0.1:8080", "http://servidor.invalid\\@127.0.0.1:8080/x", false},
        {"http://127.0.0.1:8080", "http://127.0.0.1 :8080/x", false},
        {"http://127.0.0.1:8080", "ftp://127.0.0.1:8080/x", false},
        {"http://127.0.0.1:8080", "http://:8080/x", false},
        {"http://127.0.0.1:8080", "http://127.0.0.1:80a/x", false},
        {"http://127.0.0.1:8080", "http://127.0.0.1:99999/x", false},
        {"http://127.0.0.1:8080", "127.0.0.1:8080/x", false},
        {"http://127.0.0.1:8080", "Exception|EspdManException|falhou", false},
        {"", "http://127.0.0.1:8080/x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(net::sameServer(c.ours, c.reply), c.same) << c.ours << " / " << c.reply;
}

TEST(Address, PartsOfAnAddress) {
    auto a = net::parseAddress("HTTPS://Servidor.Local/ManagerAPIWeb/mdfe/pdf?ChaveNota=1");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->scheme, "https");
    EXPECT_EQ(a->host, "servidor.local");
    EXPECT_EQ(a->port, 443);
    EXPECT_EQ(a->target, "/ManagerAPIWeb/mdfe/pdf?ChaveNota=1");
    EXPECT_EQ(net::parseAddress("http://h:81?x=1")->target, "/?x=1");
    EXPECT_EQ(net::parseAddress("http://h:81")->target, "/");
    EXPECT_EQ(net::parseAddress("http://[::1]:81/a")->host, "::1");
}
