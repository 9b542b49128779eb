// The console's HTTP client of the manager: what it sends and how transport faults read.
#include <gtest/gtest.h>

#include "edoc/ClienteManager.h"
#include "platform/net/testing/StandinServer.h"

using namespace edoc;
using net::testing::Reply;
using net::testing::StandinServer;

namespace {

ClienteManager cliente(const StandinServer& s) {
    ClienteManager c;
    c.configurar({"127.0.0.1", std::to_string(s.port()), "MATRIZ", "faturista", "s&nha=1", "|", "11222333000181"});
    c.setTempos(std::chrono::milliseconds(500), std::chrono::milliseconds(300));
    return c;
}

} // namespace

TEST(ClienteManager, SendsTheCompanysCookieTheRawQueryAndTheFormBody) {
    StandinServer s;
    s.on("GET", "/ManagerAPIWeb/nfe/consulta", Reply::text("linha"));
    s.on("POST", "/ManagerAPIWeb/nfe/envia", Reply::text("OK"));
    ClienteManager c = cliente(s);
    EXPECT_EQ(c.serverURL(), "http://127.0.0.1:" + std::to_string(s.port()));
    EXPECT_EQ(c.get("/ManagerAPIWeb/nfe/consulta?Campos=a,b&Filtro=chave=35&Ordem=handle desc"), "linha");
    auto g = s.lastRequest();
    EXPECT_EQ(g.query, "Campos=a,b&Filtro=chave=35&Ordem=handle%20desc");
    EXPECT_EQ(g.header("Cookie"), "ManagerAPIWeb=cnpj=11222333000181&grupo=MATRIZ&usuario=faturista&senha=s&nha=1;");
    EXPECT_EQ(g.header("Accept"), "*/*");
    EXPECT_EQ(c.post("/ManagerAPIWeb/nfe/envia", {{"arquivo", "NumLote%3D1"}, {"x", "y"}}), "OK");
    EXPECT_EQ(s.lastRequest().body, "arquivo=NumLote%3D1&x=y");
}

TEST(ClienteManager, TransportFaultsBecomeClearMessagesWithoutThePassword) {
    StandinServer s;
    s.on("GET", "/lento", [](const net::testing::RecordedRequest&) {
        Reply r = Reply::text("tarde");
        r.delay = std::chrono::milliseconds(2000);
        return r;
    });
    s.on("GET", "/erro", Reply::text("falhou", 500));
    Reply cortada = Reply::text(std::string(4000, 'x'));
    cortada.failure = Reply::Failure::Truncate;
    s.on("GET", "/cortada", cortada);
    ClienteManager c = cliente(s);

    struct Caso {
        const char* caminho;
        const char* parte;
        bool semResposta;   // and sent all the same: the manager may have taken it
    };
    for (Caso k : {Caso{"/lento", "não respondeu em", true}, Caso{"/erro", "erro HTTP 500: falhou", false},
                   Caso{"/cortada", "incompleta", true}}) {
        try {
            c.get(k.caminho);
            ADD_FAILURE() << k.caminho;
        } catch (const ErroComunicacao& e) {
            EXPECT_NE(std::string(e.what()).find(k.parte), std::string::npos) << e.what();
            EXPECT_EQ(e.semResposta(), k.semResposta) << k.caminho;
            EXPECT_FALSE(e.naoEnviado()) << k.caminho;
            EXPECT_EQ(std::string(e.what()).find("s&nha"), std::string::npos);
        }
    }
    int porta = s.port();
    s.stop();
    ClienteManager fora;
    fora.configurar({"127.0.0.1", std::to_string(porta), "G", "u", "p", "|", "1"});
    // refused, or no address: nothing was sent
    auto naoEnviado = [](const ClienteManager& c) {
        try {
            c.get("/x");
        } catch (const ErroComunicacao& e) {
            return e.naoEnviado();
        }
        return false;
    };
    EXPECT_TRUE(naoEnviado(fora)) << "refused";
    EXPECT_TRUE(naoEnviado(ClienteManager())) << "no address";
}

// Every request declares its encoding, and cookies the manager sets go back with the next ones.
TEST(ClienteManager, DeclaresItsEncodingAndSendsBackTheCookiesTheManagerSets) {
    StandinServer s;
    Reply comCookie = Reply::text("ok");
    comCookie.headers.push_back({"Set-Cookie", "SESSAO=abc123; Path=/; HttpOnly"});
    s.on("GET", "/primeira", comCookie);
    Reply apaga = Reply::text("ok");
    apaga.headers.push_back({"Set-Cookie", "SESSAO=; Max-Age=0"});
    s.on("GET", "/sai", apaga);
    s.on("GET", "/segunda", Reply::text("ok"));
    ClienteManager c = cliente(s);
    c.get("/primeira");
    const std::string login = "ManagerAPIWeb=cnpj=11222333000181&grupo=MATRIZ&usuario=faturista&senha=s&nha=1;";
    EXPECT_EQ(s.lastRequest().header("Cookie"), login);
    EXPECT_EQ(s.lastRequest().header("Content-Encoding"), "UFT-8");
    EXPECT_EQ(s.lastRequest().header("Content-Language"), "pt-br");
    c.get("/segunda");
    EXPECT_EQ(s.lastRequest().header("Cookie"), login + " SESSAO=abc123;");
    c.get("/sai");
    c.get("/segunda");
    EXPECT_EQ(s.lastRequest().header("Cookie"), login);
}
