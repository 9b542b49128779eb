// The reclassification webhook and the integration connection's log.
#include "Fixture.h"

#include <cstdlib>

#include "integrations/ConexaoApi.h"
#include "integrations/Reclassificacao.h"

namespace {

using integrations::TReclassificacao;

class Webhook : public Integracoes {
protected:
    Webhook() {
        setenv("BRENVO_KALDO_USER_ROLE_PASSWORD", "papel-de-teste", 1);
        standin::setRolePassword(mem.connection(), "papel-de-teste");
        standin::createUser(mem.connection(), "FATURISTA", "senha-do-faturista", 7);
        db.params.setValue("USER NAME", "FATURISTA");
        db.params.setValue("PASSWORD", "senha-do-faturista");
        data::setDriver(standin::sessionDriver());
        exec("INSERT INTO KALDO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA) "
             "VALUES (1, 'VarquelWebhooks', :url, ' webhook ', ' s3gredo ')",
             binds({{"url", webhook.url("/api/")}}));
        exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
             "STORED_PROCEDURE) VALUES (10, 1, 'Reclassificacao', 'webhooks/reclassificacao')");
        // Load list 700: one order, an item whose entry movement is of product 2 and whose
        // lots are of product 1 (two boxes) and 2 (one box).
        exec("INSERT INTO KALDO_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD) VALUES (1)");
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, ID_TIPO_ITEM_EFD) VALUES (20, 1)");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL) VALUES (1, '1001', 10)");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL) VALUES (2, '2002', 20)");
        exec("INSERT INTO KALDO_VEN.CONTA_CORRENTE_PRODUTO (SEQ_CONTA_CORRENTE, SEQUENCIAL_PRODUTO) VALUES (900, 2)");
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, DATA_EMISSAO) "
             "VALUES (71, 1, 700, :d)",
             binds({{"d", rtl::DateTime::encode(2024, 6, 10)}}));
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "SEQ_CONTA_CORRENTE_ENTRADA) VALUES (711, 71, 2, 900)");
        for (auto [id, produto, peso] : {std::tuple{1, 1, 20.5}, {2, 1, 19.5}, {3, 2, 30.0}})
            exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
                 "PESO, CODIGO_ALMOXARIFADO) VALUES (:id, 711, :p, :peso, 3)",
                 binds({{"id", id}, {"p", produto}, {"peso", peso}}));
    }
    ~Webhook() override {
        data::setDriver({});
        unsetenv("BRENVO_KALDO_USER_ROLE_PASSWORD");
    }
    std::string posta(const std::string& operacao = "I") {
        return TReclassificacao().Post_Reclassificacao("700", operacao, "FAT", "N");
    }
    std::vector<std::vector<std::string>> log() {
        return linhas("SELECT ID_INTEGRACAO_LOG, IDENTIFICADOR, CHAVE, SITUACAO, RESOLVE_INTEGRACAO, "
                      "NVL(ID_RESOLVE_INTEGRACAO, 0) FROM KALDO_MAT.INTEGRACAO_LOG ORDER BY 1");
    }
    net::testing::StandinServer webhook;
};

TEST_F(Webhook, TheBilledListsReclassifiedProductsArePostedAndLogged) {
    webhook.on("POST", "/api/webhooks/reclassificacao", net::testing::Reply::json(R"({"status":"OK","mensagem":"gravado"})"));
    EXPECT_EQ(posta(), "OK");
    auto r = webhook.lastRequest();
    EXPECT_EQ(r.body,
              R"({"documento":"Reclassificacao","operacao":"insert","id_integracao":700,"dados":{"codigo_empresa":1,)"
              R"("data":"2024-06-10 00:00:00","documento":"ROM700","itens":[{"codigo_produto_origem":"1001",)"
              R"("codigo_almoxarifado_origem":3,"id_endereco_origem":" ","codigo_produto_destino":"2002",)"
              R"("codigo_almoxarifado_destino":3,"id_endereco_destino":" ","quantidade":2,"peso":40.0}]}})");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.header("Authorization").rfind("Basic ", 0), 0u);   // user and password trimmed
    EXPECT_EQ(log(), (std::vector<std::vector<std::string>>{{"1", "INCLUSÃO", "700", "Integração Concluida", "0", "0"}}));
    EXPECT_EQ(linhas("SELECT PONTEIRO_INTEGRACAO, ULTIMA_MENSAGEM FROM KALDO_MAT.INTEGRACAO_RECURSO"),
              (std::vector<std::vector<std::string>>{{"12/06/2024 10:31:00", "Integração OK"}}));
}

TEST_F(Webhook, RepliesThatAreNotOkBecomeTheResultAndStayPending) {
    struct Caso {
        net::testing::Reply resposta;
        std::string resultado;
        std::vector<std::string> situacoes;   // of the rows this call wrote
    };
    for (const Caso& c : {
             Caso{net::testing::Reply::json(R"({"status":"ERRO","message":"produto inexistente"})"), "produto inexistente",
                  {"Integração Concluida", "Integração Pendente (Cliente)"}},
             Caso{net::testing::Reply::json(R"({"ok":true})"),
                  "Atenção Json fora do padrão esperado pelo Varquel ERP! Campos esperados: status e message, por favor "
                  "verifique!",
                  {"Integração Pendente (Cliente)"}},
             Caso{net::testing::Reply::text("", 403), R"({"errorCode":"404","status":"Erro","message":"403 : Permissão negada"})",
                  {"Integração Pendente (Cliente)"}},
             Caso{net::testing::Reply::text("ERRO interno", 503), "ERRO interno", {"Integração Pendente (Servidor)"}},
             Caso{net::testing::Reply::text("não suportado", 415), "não suportado", {"ERRO DESCONHECIDO"}},
         }) {
        exec("DELETE FROM KALDO_MAT.INTEGRACAO_LOG");
        webhook.on("POST", "/api/webhooks/reclassificacao", c.resposta);
        EXPECT_EQ(posta(), c.resultado);
        std::vector<std::string> situacoes;
        for (auto& l : log()) situacoes.push_back(l[3]);
        EXPECT_EQ(situacoes, c.situacoes) << c.resultado;
    }
}

TEST_F(Webhook, ANewCallSupersedesThePendingOneOfTheSameKey) {
    webhook.on("POST", "/api/webhooks/reclassificacao", net::testing::Reply::text("", 500));
    posta();
    auto ponteiro = linhas("SELECT ULTIMA_MENSAGEM FROM KALDO_MAT.INTEGRACAO_RECURSO");
    webhook.on("POST", "/api/webhooks/reclassificacao", net::testing::Reply::json(R"({"status":"OK","message":""})"));
    EXPECT_EQ(posta(), "OK");
    EXPECT_EQ(log(), (std::vector<std::vector<std::string>>{{"1", "INCLUSÃO", "700", "Integração Pendente (Servidor)", "0", "2"},
                                                            {"2", "INCLUSÃO", "700", "Integração Concluida", "0", "0"}}));
    // the resource keeps what the first call set
    EXPECT_EQ(linhas("SELECT ULTIMA_MENSAGEM FROM KALDO_MAT.INTEGRACAO_RECURSO"), ponteiro);
    // An undo posts "delete" (still a POST) and is logged as an exclusion.
    EXPECT_EQ(posta("D"), "OK");
    EXPECT_NE(webhook.lastRequest().body.find(R"("operacao":"delete")"), std::string::npos);
    EXPECT_EQ(log().back()[1], "EXCLUSÃO");
}

TEST_F(Webhook, NothingIsSentWithoutTheResourceOrTheDocument) {
    EXPECT_EQ(TReclassificacao().Post_Reclassificacao("999", "I", "FAT", "N"), "OK");   // no such list
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO_LOTE SET SEQUENCIAL_PRODUTO = 2");
    EXPECT_EQ(posta(), "Não foi encontrado o item para a Reclassificacao informada: 700");
    exec("UPDATE KALDO_MAT.INTEGRACAO_API SET URL = NULL");
    EXPECT_EQ(posta(), "OK");
    EXPECT_EQ(webhook.requestCount(), 0u);
    EXPECT_TRUE(log().empty());
}

TEST_F(Webhook, ARefusedConnectionIsLoggedAsSuch) {
    exec("UPDATE KALDO_MAT.INTEGRACAO_API SET URL = 'http://127.0.0.1:1'");
    EXPECT_NE(posta(), "OK");
    EXPECT_EQ(log().at(0)[3], "Conexão Recusada (Servidor não está online)");
}

} // namespace
