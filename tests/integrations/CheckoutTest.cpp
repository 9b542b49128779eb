// The card checkout: its connection (second session, methods, the expired-payment rule, the
// log) and the card-payment operations against a stand-in of the acquirer on 127.0.0.1.
#include "Fixture.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "integrations/CieloCheckout.h"
#include "integrations/U_HistoricoTransacaoPagamento.h"
#include "integrations/VarquelCheckoutConn.h"
#include "integrations/testing/CheckoutStandin.h"

namespace {

using integrations::TAutenticacao;
using integrations::TCieloCheckout;
using integrations::TVarquelCheckoutConn;
using net::testing::Reply;
using Linhas = std::vector<std::vector<std::string>>;

// Tests the card checkout from the order's rows to the HTTP requests, with a local server in the
// acquirer's place. The fixture prepares the login for the connection's second session, the API's
// address and token, a path for each named resource, and order 9, charged by card. A test changes
// rows with exec, sets the server's replies with cielo.on and calls an operation of
// TCieloCheckout, which answers "OK" or a message in Portuguese and leaves the reply in resposta.
// The checks then compare the requests received, the order's columns, the history rows and the
// log.
class Checkout : public Integracoes {
protected:
    Checkout() {
        // The variable and the role's password set on the next line must agree, as the second
        // session takes the role with it.
        setenv("BRENVO_KALDO_USER_ROLE_PASSWORD", "papel-de-teste", 1);
        standin::setRolePassword(mem.connection(), "papel-de-teste");
        standin::createUser(mem.connection(), "FATURISTA", "senha-do-faturista", 7);
        db.params.setValue("USER NAME", "FATURISTA");
        db.params.setValue("PASSWORD", "senha-do-faturista");
        data::setDriver(standin::sessionDriver());
        exec("INSERT INTO KALDO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, TOKEN, VALIDADE_TOKEN) "
             "VALUES (3, 'CIELO', :url, ' loja ', ' chave-secreta ', 'tk-valido', :validade)",
             binds({{"url", cielo.url("/")}, {"validade", rtl::DateTime::encode(2024, 6, 13)}}));
        int id = 30;
        // Operations find their path by the resource's name, not by the path, since several names
        // share one. The eight rows get the ids 30 to 37.
        for (auto [nome, caminho] : {std::pair{"Token", "api/public/v2/token"},
                                     {"CriarLinkPagamento", "api/public/v1/products"},
                                     {"ConsultarLinkPagamento", "api/public/v1/products"},
                                     {"ExcluirLinkPagamento", "api/public/v1/products"},
                                     {"ConsultarPagamentoIDLink", "api/public/v1/products"},
                                     {"ConsultarPagamentoCheckoutOrderNumber", "api/public/v2/orders"},
                                     {"CapturarTransacao", "api/public/v2/orders"},
                                     {"CancelarTransacao", "api/public/v2/orders"}})
            exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
                 "STORED_PROCEDURE) VALUES (:id, 3, :n, :c)",
                 binds({{"id", id++}, {"n", nome}, {"c", caminho}}));
        // TIPO_INTEGRACAO_API 1 is what makes the order eligible for this checkout; the refusals
        // test shows that 2 is turned down. The 10 is a percentage added to the order's value.
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO, TIPO_INTEGRACAO_API, "
             "ID_INTEGRACAO_API, PREC_ACRESC_PRE_AUTORIZADO) VALUES (31, 'CT', 'CARTAO', 1, 3, 10)");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
             "PESO_LIQUIDO) VALUES (1, '1001', 'PICANHA BOVINA RESFRIADA', 'KG', 1)");
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, ID_ESPECIE_COBRANCA) "
             "VALUES (9, 4711, 1, 31)");
        // 12.5 at 40 makes 500.00 before the surcharge, the base of the amounts expected below.
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
             "VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA) VALUES (91, 9, 1, 12.5, 40, 'KG')");
    }
    ~Checkout() override {
        data::setDriver({});
        unsetenv("BRENVO_KALDO_USER_ROLE_PASSWORD");
    }
    // Rows come in id order, which is the order of the operations unless a test inserts an id of
    // its own. A missing brand reads as a dash.
    Linhas historico() {
        return linhas("SELECT OPERACAO, STATUS, VALOR, NVL(BANDEIRA, '-') FROM KALDO_VEN.HISTORICO_TRANSACAO_CARTAO "
                      "ORDER BY ID_HISTORICO_TRANSACAO_CARTAO");
    }
    // The argument goes into the SQL text as it stands, so it must be a column name, never a
    // value.
    std::string pedido(const char* coluna) {
        return valor(std::string("SELECT ") + coluna + " FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 9");
    }
    // The amount sent in the last history row and the titles of the invoice, in currency.
    void valores(double enviado, double titulos) {
        // Id 100 is higher than the ids given to rows recorded during the test, so this row sorts
        // last in historico().
        exec("INSERT INTO KALDO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
             "OPERACAO, STATUS, VALOR) VALUES (100, 9, 'F', 2, :v)",
             binds({{"v", enviado}}));
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (500, :v)", binds({{"v", titulos}}));
        // Without this link the title would not count towards the order's invoiced amount.
        exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER) "
             "VALUES (9, 500)");
        // Capture and cancellation address the acquirer's order by ORDER_NUMBER_LINK and refuse an
        // order without it.
        exec("UPDATE KALDO_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'ord-1', ID_LINK = 'lnk-1'");
    }

    net::testing::StandinServer cielo;
    TCieloCheckout checkout;
    // Overwritten by each call, so it must be read before the next operation.
    std::string resposta;
};

// A shipped item sold by unit (not by the kilo) is valued at its shipped quantity, the
// ordered one only when none is recorded.
TEST_F(Checkout, AShippedItemByUnitIsValuedAtItsShippedQuantity) {
    exec("UPDATE KALDO_VEN.PRODUTO SET CODIGO_UNIDADE_MEDIDA = 'CX'");
    cielo.on("POST", "/api/public/v1/products",
             Reply::json(R"({"id":"lnk-9","shortUrl":"https://cielo.test/AbC","price":55000})", 201));
    struct Caso {
        const char* expedido;   // QUANTIDADE_EXPEDIDO
        const char* valor;      // in the description
    } casos[] = {{"NULL", "R$500,00"}, {"0", "R$0,00"}, {"3", "R$120,00"}};
    // Traced at 40 a unit: NULL falls back to the ordered 12.5 and gives 500.00, 0 is a recorded
    // quantity and gives 0.00, and 3 gives 120.00.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.expedido);
        exec(std::string("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, TIPO_UNIDADE_MEDIDA = 'U', "
                         "QUANTIDADE_EXPEDIDO = ") + c.expedido);
        // The previous round stored a link on the order; each round starts from an order without
        // one.
        exec("UPDATE KALDO_VEN.PEDIDO SET ID_LINK = NULL, URL_LINK = NULL");
        ASSERT_EQ(checkout.CriarLinkPagamento("9", resposta), "OK") << resposta;
        const auto corpo = nlohmann::json::parse(cielo.lastRequest().body);
        const std::string descricao = corpo["description"];
        // The blank before and the bar after the amount make the match cover the whole figure, not
        // the tail of a longer one.
        EXPECT_NE(descricao.find(std::string(" ") + c.valor + "|"), std::string::npos) << descricao;
    }
}

TEST_F(Checkout, CreatingALinkRenewsTheTokenSendsTheDocumentAndRecordsTheLink) {
    // A token without an expiry date counts as expired, which forces the renewal before the link
    // call.
    exec("UPDATE KALDO_MAT.INTEGRACAO_API SET VALIDADE_TOKEN = NULL");
    cielo.on("POST", "/api/public/v2/token",
             Reply::json(R"({"access_token":"tk-novo","token_type":"Bearer","expires_in":1200})", 201));
    cielo.on("POST", "/api/public/v1/products",
             Reply::json(R"({"id":"lnk-9","shortUrl":"https://cielo.test/AbC","price":55000})", 201));
    EXPECT_EQ(checkout.CriarLinkPagamento("9", resposta), "OK");

    auto pedidos = cielo.requests();
    // ASSERT, because the lines below index both requests: the token's first, then the link's.
    ASSERT_EQ(pedidos.size(), 2u);
    // rfind from position 0 is a starts-with test. The token is requested with Basic credentials,
    // and the link call already carries the new token.
    EXPECT_EQ(pedidos[0].header("Authorization").rfind("Basic ", 0), 0u);
    EXPECT_EQ(pedidos[1].header("Authorization"), "Bearer tk-novo");
    // 12,5 kg at 40 plus the species' 10 %: 550,00 in cents; the weight in grams.
    EXPECT_EQ(pedidos[1].body,
              R"j({"Type":"Asset","name":"Pedido (4711)","description":"PICANHA BOVINA RESFR -     12,500(KG) -      R$500,00|",)j"
              R"j("showDescription":"true","price":"55000","weight":"12500","shipping":{"type":"Free"},)j"
              R"j("SoftDescriptor":"Pedido4711"})j");
    EXPECT_EQ(linhas("SELECT ID_LINK, URL_LINK, SITUACAO, CARTAO_SITUACAO FROM KALDO_VEN.PEDIDO"),
              (Linhas{{"lnk-9", "https://cielo.test/AbC", "E", "P"}}));
    // The history keeps currency, not the cents sent to the acquirer: 55000 there is 550 here.
    EXPECT_EQ(historico(), (Linhas{{"A", "1", "550", "-"}}));
    // Without an expiration date the link is valid for 15 days.
    EXPECT_EQ(valor("SELECT VIGENCIA_AUTORIZACAO - DATA FROM KALDO_VEN.HISTORICO_TRANSACAO_CARTAO"), "15");
    EXPECT_EQ(valor("SELECT TOKEN FROM KALDO_MAT.INTEGRACAO_API"), "tk-novo");
    // Only the link call is logged; the token is nowhere in the log.
    EXPECT_EQ(linhas("SELECT IDENTIFICADOR, CHAVE, SITUACAO FROM KALDO_MAT.INTEGRACAO_LOG"),
              (Linhas{{"INCLUSÃO", "9", "Integração Concluida"}}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.INTEGRACAO_LOG WHERE JSON_RETORNO LIKE '%tk-novo%' "
                    "OR JSON_ENVIO LIKE '%tk-novo%'"),
              "0");
}

TEST_F(Checkout, RefusalsBeforeAnyCall) {
    // The pointer to a member function lets each row of the table choose the operation to call.
    struct Caso {
        const char* preparo;
        std::string (TCieloCheckout::*operacao)(const std::string&, std::string&);
        const char* pedido;
        std::string resultado;
    };
    // The cases share one database and run in order, so a preparation lasts into the later ones.
    // The third therefore sets the type back to 1 after the second changed it, and a new case must
    // allow for what the earlier ones left.
    const Caso casos[] = {
        {"", &TCieloCheckout::ConsultarLinkPagamento, "77", "Pedido não foi encontrado, Verifique."},
        {"UPDATE KALDO_FIN.ESPECIE_COBRANCA SET TIPO_INTEGRACAO_API = 2", &TCieloCheckout::CriarLinkPagamento, "9",
         "Espécie de Cobrança não configurada para Checkout Cielo, Verifique."},
        {"UPDATE KALDO_FIN.ESPECIE_COBRANCA SET TIPO_INTEGRACAO_API = 1", &TCieloCheckout::ConsultarPagamentoIDLink, "9",
         "ID Link Checkout Cielo não localizado, Verifique."},
        {"", &TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber, "9",
         "Order Number Link não gerado para o pedido, Verifique."},
        {"UPDATE KALDO_VEN.PEDIDO SET CARTAO_SITUACAO = 'C'", &TCieloCheckout::CancelarTransacao, "9",
         "A Transação já está cancelado no sistema Cielo, Verifique."},
        // no "CriarLinkPagamento" resource: no call, and the recording finds no reply
        {"DELETE FROM KALDO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'CriarLinkPagamento'",
         &TCieloCheckout::CriarLinkPagamento, "9", "Retorno da API vazio. Por favor verifique."},
    };
    for (const Caso& c : casos) {
        // An empty preparation means that the case runs on the rows as they are.
        if (*c.preparo) exec(c.preparo);
        EXPECT_EQ((checkout.*c.operacao)(c.pedido, resposta), c.resultado);
    }
    // No case may reach the server or leave a history row.
    EXPECT_EQ(cielo.requestCount(), 0u);
    EXPECT_TRUE(historico().empty());
}

TEST_F(Checkout, CaptureAsksForTheInvoicesAmountOnlyWhenItDiffersAndRecordsByStatus) {
    // 1500.00 was sent for payment and 1234.56 invoiced; the amounts differ, so the capture must
    // name the invoiced one.
    valores(1500, 1234.56);
    struct Caso {
        const char* resposta;
        std::string resultado;
        size_t linhas;   // history rows after the call
    };
    // The count stays at 2 throughout: the row inserted by valores and the one recorded for status
    // 2. The failures, status 0 and the reply without a status add nothing, although status 0 also
    // answers "OK".
    const Caso casos[] = {
        {R"({"status": 2})", "OK", 2},
        {R"({"status": 3})", "Erro ao capturar a transação: Transação não autorizada", 2},
        {R"({"status": 6})", "Erro ao capturar a transação: Transação em processamento", 2},
        {R"({"status": 0})", "OK", 2},
        {R"({"semStatus": 1})", "Retorno da API sem o campo \"status\". Por favor verifique.", 2},
    };
    for (const Caso& c : casos) {
        // Setting the same route again replaces the reply of the round before.
        cielo.on("PUT", "/api/public/v2/orders/ord-1/capture", Reply::json(c.resposta));
        EXPECT_EQ(checkout.CapturarTransacao("9", resposta), c.resultado) << c.resposta;
        EXPECT_EQ(historico().size(), c.linhas) << c.resposta;
    }
    // The amount goes out in cents without a separator: 1234.56 becomes 123456.
    EXPECT_EQ(cielo.lastRequest().query, "amount=123456");
    EXPECT_EQ(cielo.lastRequest().header("Authorization"), "Bearer tk-valido");
    EXPECT_EQ(historico().at(0), (std::vector<std::string>{"V", "2", "1234,56", "-"}));   // the sent row is id 100
    // The state set by the successful capture survives the refused attempts after it.
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), "A");

    // Equal amounts: the bare path; a smaller amount sent than invoiced is refused.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR = 1500");
    cielo.on("PUT", "/api/public/v2/orders/ord-1/void", Reply::json(R"({"status": 5})"));
    EXPECT_EQ(checkout.CancelarTransacao("9", resposta), "OK");
    // With 1500 on both sides the amount is left out and the whole payment is cancelled.
    EXPECT_EQ(cielo.lastRequest().query, "");
    // Index 1, because the cancellation was recorded after the capture but still has an id below
    // 100.
    EXPECT_EQ(historico().at(1), (std::vector<std::string>{"C", "5", "1500", "-"}));
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), "C");
    // 1600 invoiced against 1500 sent: the capture would need more than the customer authorised.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR = 1600");
    EXPECT_EQ(checkout.CapturarTransacao("9", resposta),
              "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique.");
}

TEST_F(Checkout, DeletingALinkClearsItEvenWithoutTheResource) {
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_LINK = 'lnk-1', URL_LINK = 'https://x', CARTAO_SITUACAO = 'P'");
    exec("DELETE FROM KALDO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'ExcluirLinkPagamento'");
    // With no resource to call, the deletion is done on the order alone and still ends as "OK".
    EXPECT_EQ(checkout.ExcluirLinkPagamento("9", resposta), "OK");
    EXPECT_EQ(cielo.requestCount(), 0u);
    EXPECT_EQ(linhas("SELECT NVL(ID_LINK, '-'), NVL(URL_LINK, '-'), CARTAO_SITUACAO FROM KALDO_VEN.PEDIDO"),
              (Linhas{{"-", "-", "C"}}));
    // The row has status 5, as for a cancellation, and no amount; the null reads as empty text.
    EXPECT_EQ(historico(), (Linhas{{"C", "5", "", "-"}}));
}

TEST_F(Checkout, PaymentQueriesRecordTheAcquirersStatus) {
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_LINK = 'lnk-1'");
    cielo.on("GET", "/api/public/v1/products/lnk-1/payments",
             Reply::json(R"({"orders":[{"orderNumber":"ord-77","payment":{"createdDate":"2024-06-12T13:00:00.000Z",)"
                         R"("status":"Pago","price":55000}}]})"));
    EXPECT_EQ(checkout.ConsultarPagamentoIDLink("9", resposta), "OK");
    // The name is matched without regard to case or to blanks around it.
    EXPECT_EQ(TCieloCheckout::getCamposJsonString(resposta, " ORDERNUMBER "), "ord-77");
    // The order number found through the link is saved on the order, because the next query and
    // the capture work with that number.
    EXPECT_EQ(linhas("SELECT ORDER_NUMBER_LINK, SITUACAO, CARTAO_SITUACAO FROM KALDO_VEN.PEDIDO"),
              (Linhas{{"ord-77", "A", "A"}}));
    // "Pago" is recorded as status 2, and the price of 55000 cents as 550.
    EXPECT_EQ(historico(), (Linhas{{"P", "2", "550", "-"}}));

    cielo.on("GET", "/api/public/v2/orders/ord-77",
             Reply::json(R"({"cart":{"items":[{"unitPrice":54000}]},"payment":{"createdDate":"2024-06-12T10:00:00-03:00",)"
                         R"("finishedDate":"2024-06-12T10:05:00-03:00","status":"Authorized","brand":"Visa",)"
                         R"("authorizationCode":"A1"}})"));
    EXPECT_EQ(checkout.ConsultarPagamentoCheckoutOrderNumber("9", resposta), "OK");
    // This amount comes from the cart item's unitPrice, 54000 cents, and not from a price member
    // as in the query by link. "Authorized" is recorded as status 7.
    EXPECT_EQ(historico().back(), (std::vector<std::string>{"F", "7", "540", "Visa"}));
    // The event time is the acquirer's, in UTC.
    EXPECT_EQ(valor("SELECT TO_CHAR(MAX(DATA_EVENTO), 'HH24:MI') FROM KALDO_VEN.HISTORICO_TRANSACAO_CARTAO "
                    "WHERE OPERACAO = 'F'"),
              "13:00");

    // A cart without items gives no amount: nothing recorded.
    cielo.on("GET", "/api/public/v2/orders/ord-77", Reply::json(R"({"cart":{"items":[]},"payment":{}})"));
    EXPECT_NE(checkout.ConsultarPagamentoCheckoutOrderNumber("9", resposta), "OK");
    EXPECT_EQ(historico().size(), 2u);
}

// The acquirer's identifiers go into its address as one segment each: a stored link id with
// slashes or a query names no other resource.
TEST_F(Checkout, TheAcquirersIdentifiersAreOneSegmentOfTheAddress) {
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_LINK = '../../v2/orders/x?y=1'");
    // The result is ignored, as no reply is set for this address; only the request that arrives
    // matters.
    checkout.ConsultarPagamentoIDLink("9", resposta);
    ASSERT_GE(cielo.requestCount(), 1u);
    // (the stand-in shows the path decoded: sent as it is, it would have reached /api/public/v2/orders/x)
    EXPECT_EQ(cielo.lastRequest().path, "/api/public/v1/products/../../v2/orders/x?y=1/payments");
    // The empty query shows that the question mark travelled encoded, as part of the path.
    EXPECT_EQ(cielo.lastRequest().query, "");
    // Encoding does not change dots, and an address treats a segment of two dots as a step
    // upwards. Such an id is therefore refused before any call.
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_LINK = '..'");
    const size_t antes = cielo.requestCount();
    EXPECT_EQ(checkout.ConsultarPagamentoIDLink("9", resposta), "Identificador inválido retornado pela Cielo: \"..\".");
    EXPECT_EQ(cielo.requestCount(), antes);
}

TEST_F(Checkout, ATokenThatCannotBeRenewedStopsTheOperation) {
    // The expiry equals the test clock's time, 10:31, so a token that runs out at this very minute
    // is already renewed.
    exec("UPDATE KALDO_MAT.INTEGRACAO_API SET VALIDADE_TOKEN = :v", binds({{"v", rtl::DateTime::encode(2024, 6, 12, 10, 31)}}));
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_LINK = 'lnk-1'");
    // Two ways to fail: a refusal with an empty body, and a successful reply that has no
    // access_token.
    for (Reply r : {Reply::text("", 401), Reply::json(R"({"token_type":"Bearer"})")}) {
        cielo.on("POST", "/api/public/v2/token", r);
        EXPECT_EQ(checkout.ConsultarLinkPagamento("9", resposta), "Falha ao gerar novo token.");
    }
    // One token request for each of the two rounds.
    EXPECT_EQ(cielo.requestCount(), 2u);   // no call of the link itself
    // A failed renewal must leave the stored token as it was.
    EXPECT_EQ(valor("SELECT TOKEN FROM KALDO_MAT.INTEGRACAO_API"), "tk-valido");
}

TEST_F(Checkout, PaymentStatusTexts) {
    // Plain letters match in either case, but the accented one only as a capital: "NÃO FINALIZADO"
    // gives 6 and "Não Finalizado" gives 0, the code for a text that is not known.
    const std::pair<const char*, int> casos[] = {{"Pago", 2},         {"paid", 2},           {"DENIED", 3},
                                                 {"Expirado", 4},     {"voided", 5},         {"NÃO FINALIZADO", 6},
                                                 {"Não Finalizado", 0}, {"not finished", 6}, {"Authorized", 7},
                                                 {"chargeback", 8},   {"qualquer", 0}};
    for (auto [texto, codigo] : casos) EXPECT_EQ(integrations::CodigoStatusPagamento(texto), codigo) << texto;
}

// The connection on its own: the path parameter, the expired-payment rule, a missing address
// and the log, which keeps every failure pending.
class ConexaoCheckout : public Checkout {
protected:
    // Fixes the arguments that the connection tests have in common. With verifica set, an empty
    // 404 may be read as an expired payment, and vigente tells whether the authorisation still
    // holds. The HTTP status comes back through the reference.
    std::string chama(const std::string& parametro, bool verifica, bool vigente, int& status) {
        return conn.RequestJson("3", "G", "api/public/v1/products", "ConsultarPagamentoIDLink", "9",
                                nlohmann::ordered_json::object(), parametro, status, resposta, "G",
                                TAutenticacao::OAUTH2, verifica, vigente);
    }
    TVarquelCheckoutConn conn;
};

TEST_F(ConexaoCheckout, APathParameterIsJoinedWithOneSlash) {
    // The address ends in "/" (the fixture's).
    cielo.on("GET", "/api/public/v1/products", Reply::json("{}"));
    cielo.on("GET", "/api/public/v1/products/abc", Reply::json("{}"));
    int status = 0;
    // An empty parameter adds nothing to the path, not even a slash.
    EXPECT_EQ(chama("", false, true, status), "OK");
    EXPECT_EQ(chama("abc", false, true, status), "OK");
    EXPECT_EQ(cielo.lastRequest().path, "/api/public/v1/products/abc");
    EXPECT_EQ(status, 200);
}

TEST_F(ConexaoCheckout, ANotFoundWithoutBodyStandsForAnExpiredPaymentOnlyWhenTheAuthorisationLapsed) {
    cielo.on("GET", "/api/public/v1/products/lnk-1/payments", Reply::text("", 404));
    int status = 0;
    // The 404 is turned into a reply of the connection's own, with status EXPIRED, and the call
    // counts as done, while the caller still sees the HTTP status 404.
    EXPECT_EQ(chama("lnk-1/payments", true, false, status), "OK");
    EXPECT_EQ(status, 404);
    EXPECT_EQ(TCieloCheckout::getCamposJsonString(resposta, "status"), "EXPIRED");
    // stamped with the UTC instant of the plant's clock (10:31 at São Paulo)
    EXPECT_EQ(TCieloCheckout::getCamposJsonString(resposta, "createdDate"), "2024-06-12T13:31:00.000Z");
    // Reset so that the next call cannot pass on the status left by this one.
    status = 0;
    // The same 404 with the authorisation still valid is an ordinary error.
    EXPECT_EQ(chama("lnk-1/payments", true, true, status),
              R"({"errorCode":"404","status":"Erro","message":"Erro ao executar "})");
    // Two pending rows of the same key: neither supersedes the other.
    EXPECT_EQ(linhas("SELECT SITUACAO, RESOLVE_INTEGRACAO, NVL(MENSAGEM_RETORNO, '-') FROM KALDO_MAT.INTEGRACAO_LOG "
                     "ORDER BY ID_INTEGRACAO_LOG"),
              (Linhas{{"Integração Pendente (Cliente)", "1", "-"},
                      {"Integração Pendente (Cliente)", "1", R"({"errorCode":"404","status":"Erro","message":"Erro ao executar "})"}}));
}

TEST_F(ConexaoCheckout, AnApiWithoutAddressAnswersForItselfAndIsLogged) {
    exec("UPDATE KALDO_MAT.INTEGRACAO_API SET URL = NULL");
    int status = 0;
    // The 404 inside the text is part of the fixed error format; the status handed to the caller
    // is 500.
    const std::string erro = R"({"errorCode":"404","status":"Erro","message":"URL API não informado."})";
    EXPECT_EQ(chama("", false, true, status), erro);
    EXPECT_EQ(status, 500);
    EXPECT_EQ(resposta, erro);
    // A 500 is logged as pending on the server's side, whereas the 404 of the test above was
    // logged on the client's.
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.INTEGRACAO_LOG"), "Integração Pendente (Servidor)");
    // A server that is down: no reply, the caller's status stays.
    exec("UPDATE KALDO_MAT.INTEGRACAO_API SET URL = 'http://127.0.0.1:1'");
    // Starts at 0 to show below that a connection that fails leaves the caller's variable
    // untouched.
    status = 0;
    EXPECT_EQ(chama("", false, true, status), R"({"errorCode":"404","status":"Erro","message":"Erro ao executar "})");
    EXPECT_EQ(status, 0);
    // Row 2 is this second call; with no HTTP status to go by, it is neither the client's nor the
    // server's error.
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.INTEGRACAO_LOG WHERE ID_INTEGRACAO_LOG = 2"), "ERRO DESCONHECIDO");
}

TEST_F(Checkout, TheHistoryWindowListsTheOrdersTransactionsInWords) {
    exec("INSERT INTO KALDO_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO (CODIGO_RESPOSTA, SIGNIFICADO) VALUES ('57', 'Cartão expirado')");
    // The id also serves as the day in June, so the rows are in the same order by id and by date.
    // Operation X is not a known one and has an empty text in the grid.
    for (auto [id, operacao, status, motivo] : {std::tuple{1, "A", "1", ""}, {2, "F", "8", "57"}, {3, "X", "", ""}})
        exec("INSERT INTO KALDO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, OPERACAO, "
             "DATA, STATUS, VALOR, MOTIVO) VALUES (:id, 9, :op, :d, :st, 1234.5, :m)",
             binds({{"id", id}, {"op", operacao}, {"d", rtl::DateTime::encode(2024, 6, id)}, {"st", status}, {"m", motivo}}));
    // The window is shown twice and so must outlive the first close; release() at the end of the
    // test gives it up.
    auto* janela = new TF_HistoricoTransacaoPagamento(nullptr);
    // The order must be set before showModal, as it decides which rows the grid lists.
    janela->SetSequencialPedido(9);
    ui.onModal<TF_HistoricoTransacaoPagamento>([](TF_HistoricoTransacaoPagamento& w) {
        ui::GridView* v = w.cxGridTransacao->view();
        std::vector<std::string> vistos;
        // Flattens the grid to four texts a row, in the order of the columns named here, so three
        // rows make the twelve values compared below.
        for (int r : v->displayRows())
            for (const char* c : {"OPERACAO", "STATUS", "VALOR", "MOTIVO"})
                vistos.push_back(v->displayText(r, v->columnByFieldName(c)));
        EXPECT_EQ(vistos, (std::vector<std::string>{"Pré-Autorização Crédito", "Pendente", "1.234,50", "",
                                                    "Consulta Faturamento", "Chargeback", "1.234,50", "Cartão expirado",
                                                    "", "Chargeback", "1.234,50", ""}));
        w.close();
    });
    janela->showModal();
    // The same window is pointed at another order, which must clear the rows of the first.
    janela->SetSequencialPedido(10);   // no history: an empty grid
    ui.onModal<TF_HistoricoTransacaoPagamento>([](TF_HistoricoTransacaoPagamento& w) {
        EXPECT_EQ(w.cxGridTransacao->view()->displayRowCount(), 0);
        w.close();
    });
    janela->showModal();
    janela->release();
}

// The whole road against the acquirer's stand-in: the token, the link, the customer's
// payment found by the link, the invoice's check by the order number, the capture.
TEST_F(Checkout, ALinkPaidAndCapturedAgainstTheAcquirersStandIn) {
    integrations::testing::CheckoutStandin acquirer("loja", "chave-secreta");
    exec("UPDATE KALDO_MAT.INTEGRACAO_API SET URL = :u, VALIDADE_TOKEN = NULL", binds({{"u", acquirer.url()}}));
    // ASSERT, since all later steps need the link that this call stores.
    ASSERT_EQ(checkout.CriarLinkPagamento("9", resposta), "OK");
    const std::string link = pedido("ID_LINK");
    // A link nobody has paid is no error: the answer is "OK", the card state stays P, and the
    // history at the end has no row for this query.
    EXPECT_EQ(checkout.ConsultarPagamentoIDLink("9", resposta), "OK");   // nobody paid yet
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), "P");
    // Pays in the customer's place and returns the acquirer's order number, which the next query
    // has to find on its own.
    const std::string ordem = acquirer.paga(link, "Pago");
    EXPECT_EQ(checkout.ConsultarPagamentoIDLink("9", resposta), "OK");
    EXPECT_EQ(pedido("ORDER_NUMBER_LINK"), ordem);
    EXPECT_EQ(checkout.ConsultarPagamentoCheckoutOrderNumber("9", resposta), "OK");
    EXPECT_EQ(checkout.CapturarTransacao("9", resposta), "OK");
    // One row for each step that had an effect: link, payment, invoice check and capture.
    EXPECT_EQ(historico(), (Linhas{{"A", "1", "550", "-"}, {"P", "2", "550", "-"}, {"F", "2", "550", "Visa"},
                                   {"V", "2", "550", "-"}}));
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), "A");
}

} // namespace

// The lifetime is in seconds and may come as a number or as text with blanks around it and a
// decimal point. A missing or non-text token, a missing or null lifetime, a decimal comma, and a
// reply that is empty or not an object all raise rtl::Exception.
TEST(TokenCheckout, TheTokenReplyGivesTheTokenAndItsLifetime) {
    auto t = integrations::LeTokenCheckout(R"({"access_token":"tk","token_type":"Bearer","expires_in":1200})");
    EXPECT_EQ(t.token, "tk");
    EXPECT_DOUBLE_EQ(t.segundos, 1200);
    EXPECT_DOUBLE_EQ(integrations::LeTokenCheckout(R"({"access_token":"tk","expires_in":" 3600.5 "})").segundos, 3600.5);
    for (const char* r : {"", "[]", R"({"expires_in":10})", R"({"access_token":1,"expires_in":10})",
                          R"({"access_token":"tk"})", R"({"access_token":"tk","expires_in":"3600,5"})",
                          R"({"access_token":"tk","expires_in":null})"})
        EXPECT_THROW(integrations::LeTokenCheckout(r), rtl::Exception) << r;
}

TEST(CamposCheckout, TheOrderNumberIsTheFirstPlainMemberOfThatName) {
    using integrations::TCieloCheckout;
    // The name is searched for at any depth, here inside an object in a list.
    EXPECT_EQ(TCieloCheckout::getCamposJsonString(R"({"orders":[{"orderNumber":"7"}]})", "orderNumber"), "7");
    // An object or list under the name is searched, never taken; an empty list ends the search.
    EXPECT_EQ(TCieloCheckout::getCamposJsonString(R"({"orderNumber":{"x":1},"orders":[{"orderNumber":"7"}]})",
                                                  "orderNumber"),
              "7");
    EXPECT_EQ(TCieloCheckout::getCamposJsonString(R"({"orders":[],"orderNumber":"8"})", "orderNumber"), "");
}
