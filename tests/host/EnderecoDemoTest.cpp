// The address of a demo stand-in service shared by the hosts of one machine: the first host
// relays it to its own stand-in, a second one finds it held and uses it, and takes it over once
// the first one ends; a port held with nobody answering is replaced by a free one.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "host/EnderecoDemo.h"
#include "platform/net/testing/StandinServer.h"

namespace {

// The body of GET / at 127.0.0.1:porta ("" when nothing answers).
std::string pergunta(int porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(porta));
    std::string resposta;
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const std::string pedido = "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (::send(s, pedido.data(), pedido.size(), MSG_NOSIGNAL) == ssize_t(pedido.size())) {
            char buf[4096];
            for (ssize_t n; (n = ::recv(s, buf, sizeof buf, 0)) > 0;) resposta.append(buf, size_t(n));
        }
    }
    ::close(s);
    const size_t corpo = resposta.find("\r\n\r\n");
    return corpo == std::string::npos ? std::string() : resposta.substr(corpo + 4);
}

struct Servico {
    explicit Servico(const char* nome) { servidor.on("GET", "/", net::testing::Reply::text(nome)); }
    net::testing::StandinServer servidor;
};

} // namespace

TEST(EnderecoDemo, TheSecondHostUsesTheFirstOnesStandInAndTakesItOverWhenItEnds) {
    Servico um("um"), dois("dois");
    auto primeiro = std::make_unique<host::EnderecoDemo>(0, um.servidor.port());
    const int porta = primeiro->porta();
    ASSERT_GT(porta, 0);
    EXPECT_TRUE(primeiro->proprio());
    host::EnderecoDemo segundo(porta, dois.servidor.port());
    EXPECT_EQ(segundo.porta(), porta);   // the rows stay as they are
    EXPECT_FALSE(segundo.proprio());
    EXPECT_EQ(pergunta(porta), "um");

    primeiro.reset();   // the first host ends
    for (int i = 0; i < 100 && !segundo.proprio(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(segundo.proprio());
    EXPECT_EQ(pergunta(porta), "dois");
    EXPECT_EQ(pergunta(porta), "dois");
}

TEST(EnderecoDemo, APortHeldWithNobodyAnsweringIsReplacedByAFreeOne) {
    Servico um("um");
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), n), 0);   // bound, not listening
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    const int ocupada = ntohs(a.sin_port);
    host::EnderecoDemo endereco(ocupada, um.servidor.port());
    EXPECT_NE(endereco.porta(), ocupada);
    EXPECT_TRUE(endereco.proprio());
    EXPECT_EQ(pergunta(endereco.porta()), "um");
    ::close(s);
}

TEST(EnderecoDemo, OnlyAnAddressOnThisMachinesLoopbackHasAPortOfTheDemo) {
    struct Caso {
        const char* endereco;
        int porta;
    } casos[] = {
        {"http://127.0.0.1:8443/sivirafull/Service.asmx", 8443}, {"127.0.0.1:21", 21}, {"LOCALHOST:80", 80},
        {"http://[::1]:9000", 9000}, {"http://sefaz.fazenda.gov.br:443/ws", 0}, {"10.0.0.7:8080", 0},
        {"127.0.0.1", 0}, {"127.0.0.1:", 0}, {"127.0.0.1:99999", 0}, {"", 0},
    };
    for (const auto& c : casos) EXPECT_EQ(host::portaLocal(c.endereco), c.porta) << c.endereco;
    EXPECT_EQ(host::comPorta("http://127.0.0.1:1234/LeitorCarnesWS", 5678), "http://127.0.0.1:5678/LeitorCarnesWS");
    EXPECT_EQ(host::comPorta("http://127.0.0.1:1234", 5678), "http://127.0.0.1:5678");
}
