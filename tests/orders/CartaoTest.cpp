// The card payment link: closing an order paid by card creates its link at the checkout
// (a stand-in on 127.0.0.1), a refusal stops the closing; deleting a link is refused once the
// card operator already got a pre-authorization.
#include <cstdlib>
#include <functional>

#include <nlohmann/json.hpp>

#include "integrations/U_HistoricoTransacaoPagamento.h"
#include "orders/CheckoutCartao.h"
#include "platform/net/testing/StandinServer.h"
#include "tests/orders/Fixture.h"

namespace {

using net::testing::Reply;

class Cartao : public Pedidos {
protected:
    Cartao() {
        ui.acknowledgeOkBoxes();
        // The checkout works on a session of its own.
        setenv("BRENVO_KALDO_USER_ROLE_PASSWORD", "papel-de-teste", 1);
        // This role password has to equal the one just put in the environment, and the user
        // created next has to match the two params below.
        standin::setRolePassword(mem.connection(), "papel-de-teste");
        standin::createUser(mem.connection(), "VENDAS", "senha-de-vendas", 7);
        db.params.setValue("USER NAME", "VENDAS");
        db.params.setValue("PASSWORD", "senha-de-vendas");
        // The driver is set through a free function and outlives this object, so the destructor
        // has to put the empty one back.
        data::setDriver(standin::sessionDriver());
        exec("INSERT INTO KALDO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, TOKEN, VALIDADE_TOKEN)"
             " VALUES (1, 'CIELO', :u, 'tk', :v)",
             binds({{"u", checkout.url("/")}, {"v", rtl::DateTime::encode(2024, 6, 13)}}));
        // The API's URL ends in a slash and this path starts without one, so together they give
        // the "/api/public/v1/products" that the tests register.
        exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE)"
             " VALUES (1, 1, 'CriarLinkPagamento', 'api/public/v1/products')");
        exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE)"
             " VALUES (2, 1, 'ExcluirLinkPagamento', 'api/public/v1/products')");
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO, TIPO_INTEGRACAO_API,"
             " ID_INTEGRACAO_API) VALUES (31, 'CT', 'CARTAO', 1, 1)");
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO)"
             " VALUES (5, 31, 0)");
        pedido(1);
        // There is no WHERE, so this touches the orders that exist by now; it has to come after
        // `pedido(1)`.
        exec("UPDATE KALDO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 31");
    }
    ~Cartao() override {
        data::setDriver({});
        unsetenv("BRENVO_KALDO_USER_ROLE_PASSWORD");
    }
    // An order without a link reads as "", which is what the tests compare with.
    std::string link() {
        return data::valueAsString(valor("SELECT ID_LINK FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1"));
    }
    long long fechado() { return data::valueAsInteger(valor("SELECT FECHADO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1")); }

    net::testing::StandinServer checkout;
};

TEST_F(Cartao, ClosingCreatesTheLinkWithTheOrdersValueAndKeepsItsId) {
    // The reply has to be registered before the click, because the request goes out while the
    // click runs.
    checkout.on("POST", "/api/public/v1/products", Reply::json(R"({"id":"lnk-77","shortUrl":"https://x/y","price":5000})", 201));
    abre(1);
    janela->B_FecharPedidoClick();
    EXPECT_EQ(fechado(), 1);
    EXPECT_EQ(link(), "lnk-77");
    ASSERT_EQ(checkout.requestCount(), 1u);
    auto corpo = nlohmann::json::parse(checkout.lastRequest().body);
    // The price travels as a text, not as a number: a JSON number 5000 would not compare equal
    // here.
    EXPECT_EQ(corpo["price"], "5000");   // 10 kg at 5, in cents
    EXPECT_EQ(corpo["name"], "Pedido (1)");
    // The log row's key is the order's number as text.
    EXPECT_EQ(data::valueAsString(valor("SELECT SITUACAO FROM KALDO_MAT.INTEGRACAO_LOG WHERE CHAVE = '1'")),
              "Integração Concluida");
}

TEST_F(Cartao, ARefusalStopsTheClosingWithTheAcquirersText) {
    checkout.on("POST", "/api/public/v1/products", Reply::json(R"({"message":"Merchant inválido"})", 401));
    abre(1);
    try {
        janela->B_FecharPedidoClick();
        // FAIL leaves the test at once, so the checks below run only when the click has thrown.
        FAIL() << "closing should stop";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Erro ao comunicar com a Cielo \r"
                  R"({"errorCode":"404","status":"Erro","message":"Erro ao executar {\"message\":\"Merchant inválido\"}"})");
    }
    EXPECT_EQ(fechado(), 0);
    EXPECT_EQ(link(), "");
    EXPECT_EQ(janela->B_FecharPedido->caption(), "&Fechar");
}

// A checkout that answers nonsense or is down stops the closing with a message naming the
// acquirer; the order stays open and without a link.
TEST_F(Cartao, NonsenseOrNoAnswerStopsTheClosingAndKeepsTheOrderOpen) {
    struct Caso {
        const char* nome;
        std::function<void(net::testing::StandinServer&)> prepara;
        const char* texto;
    };
    // All the cases share one server, so the one that stops it has to come last. The second case
    // registers the same route again and relies on the newer reply winning.
    const Caso casos[] = {
        {"html", [](auto& s) { s.on("POST", "/api/public/v1/products", Reply::text("<html>erro</html>", 200)); },
         "Erro ao comunicar com a Cielo \rRetorno da API não é um objeto JSON. Por favor verifique."},
        {"sem id", [](auto& s) { s.on("POST", "/api/public/v1/products", Reply::json(R"({"shortUrl":"x"})", 201)); },
         "Erro ao comunicar com a Cielo \rRetorno da API sem o campo \"id\". Por favor verifique."},
        {"fora do ar", [](auto& s) { s.stop(); }, "Erro ao comunicar com a Cielo \r"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara(checkout);
        abre(1);
        try {
            janela->B_FecharPedidoClick();
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run; FAIL
            // would end the whole test.
            ADD_FAILURE() << "closing should stop";
        } catch (const std::exception& e) {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // check. The last case needs it, as its text gives only the beginning of the message.
            EXPECT_EQ(std::string(e.what()).rfind(c.texto, 0), 0u) << e.what();
        }
        EXPECT_EQ(fechado(), 0);
        EXPECT_EQ(link(), "");
        fecha();
    }
}

TEST_F(Cartao, SpeciesOutsideTheCheckoutCloseWithoutACall) {
    // Only the integration type changes; the species keeps its type 'CT' and its API row, so it is
    // the 1 in this column that leads to the checkout.
    exec("UPDATE KALDO_FIN.ESPECIE_COBRANCA SET TIPO_INTEGRACAO_API = 2 WHERE ID_ESPECIE_COBRANCA = 31");
    abre(1);
    janela->B_FecharPedidoClick();
    EXPECT_EQ(fechado(), 1);
    EXPECT_EQ(checkout.requestCount(), 0u);
}

// Reopening leaves the link at the checkout as it is; closing again asks for a new one.
TEST_F(Cartao, ReopeningLeavesTheLinkAtTheCheckout) {
    exec("UPDATE KALDO_VEN.PEDIDO SET FECHADO = 1, ID_LINK = 'lnk-77'");
    checkout.on("DELETE", "/api/public/v1/products/lnk-77", Reply::text("", 204));
    abre(1);
    // On an order whose FECHADO is 1 the same button reopens it instead of closing it.
    janela->B_FecharPedidoClick();
    EXPECT_EQ(fechado(), 0);
    EXPECT_EQ(link(), "lnk-77");
    EXPECT_EQ(checkout.requestCount(), 0u);
}

TEST_F(Cartao, DeletingTheLinkIsRefusedBeforeAnyCallOnceTheOperatorHasAnOrderNumber) {
    checkout.on("DELETE", "/api/public/v1/products/lnk-77", Reply::text("", 204));
    // The order number alone makes the difference: the second half of the test clears it, keeps
    // the link, and the deletion goes through.
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_LINK = 'lnk-77', ORDER_NUMBER_LINK = 'ord-1'");
    abre(1);
    try {
        janela->ExcluiSuperLinkCartao();
        FAIL() << "deleting should be refused";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Operação não permitida! Não é permitido Reabrir"), std::string::npos);
    }
    EXPECT_EQ(checkout.requestCount(), 0u);
    fecha();

    exec("UPDATE KALDO_VEN.PEDIDO SET ORDER_NUMBER_LINK = NULL");
    // The window is opened again so that it works on the changed row.
    abre(1);
    // The result is false although the deletion succeeded: one request went out and the link was
    // cleared.
    EXPECT_FALSE(janela->ExcluiSuperLinkCartao());
    EXPECT_EQ(checkout.requestCount(), 1u);
    EXPECT_EQ(link(), "");
}

TEST_F(Cartao, ThePaymentButtonShowsTheOrdersCardHistory) {
    exec("INSERT INTO KALDO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, OPERACAO,"
         " STATUS, VALOR) VALUES (1, 1, 'A', 1, 50)");
    abre(1);
    // Starting at -1 tells a handler that never ran from a grid with no rows.
    int linhas = -1;
    // The handler has to be in place before the click, which opens the dialog modally; closing it
    // there lets the click return.
    ui.onModal<TF_HistoricoTransacaoPagamento>([&](TF_HistoricoTransacaoPagamento& w) {
        linhas = w.cxGridTransacao->view()->displayRowCount();
        w.close();
    });
    janela->btnSituacaoPagamento->click();
    EXPECT_EQ(linhas, 1);
}

} // namespace
