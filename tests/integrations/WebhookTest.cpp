// The reclassification webhook and the integration connection's log.
#include "Fixture.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "integrations/ConexaoApi.h"
#include "integrations/Reclassificacao.h"

namespace {

using data::Value;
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
        // The address ends in "/" while the resource path below starts without one, so the
        // expected request path has a single slash between them. The user and password are stored
        // with blanks around them on purpose.
        exec("INSERT INTO KALDO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA) "
             "VALUES (1, 'VarquelWebhooks', :url, ' webhook ', ' s3gredo ')",
             binds({{"url", webhook.url("/api/")}}));
        // The path of the request is the STORED_PROCEDURE column of the resource, appended to the
        // connection's address: "/api/" and "webhooks/reclassificacao" give the route that the
        // tests register.
        exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
             "STORED_PROCEDURE) VALUES (10, 1, 'Reclassificacao', 'webhooks/reclassificacao')");
        // Load list 700: one order, an item whose entry movement is of product 2 and whose
        // lots are of product 1 (two boxes) and 2 (one box).
        exec("INSERT INTO KALDO_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD) VALUES (1)");
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, ID_TIPO_ITEM_EFD) VALUES (20, 1)");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL) VALUES (1, '1001', 10)");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL) VALUES (2, '2002', 20)");
        // Movement 900 is the item's entry movement, referred to by SEQ_CONTA_CORRENTE_ENTRADA
        // below. It is of product 2, which becomes the destination 2002 of the posted item.
        exec("INSERT INTO KALDO_VEN.CONTA_CORRENTE_PRODUTO (SEQ_CONTA_CORRENTE, SEQUENCIAL_PRODUTO) VALUES (900, 2)");
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, DATA_EMISSAO) "
             "VALUES (71, 1, 700, :d)",
             binds({{"d", rtl::DateTime::encode(2024, 6, 10)}}));
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "SEQ_CONTA_CORRENTE_ENTRADA) VALUES (711, 71, 2, 900)");
        // Boxes 1 and 2 are of product 1 and differ from the item's product, so they form one
        // posted item with quantity 2 and weight 20.5 + 19.5 = 40.0. Box 3 is already of product
        // 2, and its 30.0 must not appear in the total.
        for (auto [id, produto, peso] : {std::tuple{1, 1, 20.5}, {2, 1, 19.5}, {3, 2, 30.0}})
            exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
                 "PESO, CODIGO_ALMOXARIFADO) VALUES (:id, 711, :p, :peso, 3)",
                 binds({{"id", id}, {"p", produto}, {"peso", peso}}));
    }
    // The session driver and the environment variable belong to the whole process, not to the
    // fixture. Without this reset they would still be set when the next test of the same
    // executable starts.
    ~Webhook() override {
        data::setDriver({});
        unsetenv("BRENVO_KALDO_USER_ROLE_PASSWORD");
    }
    // Posts load list 700 as type "FAT". The operation letter is translated in the document: "I"
    // is sent as "insert" and "D" as "delete".
    std::string posta(const std::string& operacao = "I") {
        return TReclassificacao().Post_Reclassificacao("700", operacao, "FAT", "N");
    }
    // Rows come oldest first because of the ordering by id, so back() is the latest call. The
    // tests use the positions: 1 is the kind of operation, 3 the situation and 5 the id of the row
    // that superseded this one. NVL turns a missing id into "0", so a row nobody superseded ends
    // in "0".
    std::vector<std::vector<std::string>> log() {
        return linhas("SELECT ID_INTEGRACAO_LOG, IDENTIFICADOR, CHAVE, SITUACAO, RESOLVE_INTEGRACAO, "
                      "NVL(ID_RESOLVE_INTEGRACAO, 0) FROM KALDO_MAT.INTEGRACAO_LOG ORDER BY 1");
    }
    net::testing::StandinServer webhook;
};

TEST_F(Webhook, TheBilledListsReclassifiedProductsArePostedAndLogged) {
    // The text comes under "mensagem" here and under "message" in the other tests; with status
    // "OK" the result is "OK" either way.
    webhook.on("POST", "/api/webhooks/reclassificacao", net::testing::Reply::json(R"({"status":"OK","mensagem":"gravado"})"));
    EXPECT_EQ(posta(), "OK");
    auto r = webhook.lastRequest();
    // The body is compared as text, so the order of the keys and the form of the numbers count
    // too: the quantity is written as 2 and the weight as 40.0. An empty storage address is sent
    // as a single blank, not as null or an empty string.
    EXPECT_EQ(r.body,
              R"({"documento":"Reclassificacao","operacao":"insert","id_integracao":700,"dados":{"codigo_empresa":1,)"
              R"("data":"2024-06-10 00:00:00","documento":"ROM700","itens":[{"codigo_produto_origem":"1001",)"
              R"("codigo_almoxarifado_origem":3,"id_endereco_origem":" ","codigo_produto_destino":"2002",)"
              R"("codigo_almoxarifado_destino":3,"id_endereco_destino":" ","quantidade":2,"peso":40.0}]}})");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    // rfind with start position 0 can match just at the beginning, so a result of 0 means that the
    // header starts with "Basic ".
    EXPECT_EQ(r.header("Authorization").rfind("Basic ", 0), 0u);   // user and password trimmed
    EXPECT_EQ(log(), (std::vector<std::vector<std::string>>{{"1", "INCLUSÃO", "700", "Integração Concluida", "0", "0"}}));
    // Besides the log row, a successful call updates the resource's own row with a time and a
    // message.
    EXPECT_EQ(linhas("SELECT PONTEIRO_INTEGRACAO, ULTIMA_MENSAGEM FROM KALDO_MAT.INTEGRACAO_RECURSO"),
              (std::vector<std::vector<std::string>>{{"12/06/2024 10:31:00", "Integração OK"}}));
}

// A reclassification production order (table 500), a purchase invoice (800) and a deboning
// order with composition (table 600), beside load list 700.
class Reclassificacoes : public Webhook {
protected:
    // Runs after the base constructor, so load list 700 and products 1 and 2 already exist. The OK
    // reply registered here serves the tests that expect something to be sent; the documents share
    // the product and composition rows, so a change to one of those can alter the expected result
    // of several types.
    Reclassificacoes() {
        webhook.on("POST", "/api/webhooks/reclassificacao", net::testing::Reply::json(R"({"status":"OK","message":""})"));
        struct Produto {
            int seq, material, romaneioComposicao, apuracao, almoxarifado;
        };
        // The code is the sequence times 1001 (product 8 is 8008) while the material is the
        // sequence times ten (product 4 has 40), so an expected document shows which of the two
        // codes was sent. A zero in the last three fields is stored as null: product 5 has the
        // composition flag, 4 and 7 the counted quantity, and 8 its own warehouse 9.
        for (Produto p : {Produto{3, 30, 0, 0, 0}, {4, 40, 0, 1, 0}, {5, 50, 1, 0, 0}, {6, 60, 0, 0, 0}, {7, 70, 0, 1, 0},
                          {8, 80, 0, 0, 9}})
            exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, ROMANEIO_COMPOSICAO, "
                 "APURACAO_QUANTIDADE_EXPEDIDA, CODIGO_ALMOXARIFADO) VALUES (:s, :c, :m, :r, :a, :x)",
                 binds({{"s", p.seq}, {"c", std::to_string(p.seq * 1001)}, {"m", p.material},
                        {"r", p.romaneioComposicao ? Value(1) : Value()}, {"a", p.apuracao ? Value(1) : Value()},
                        {"x", p.almoxarifado ? Value(p.almoxarifado) : Value()}}));
        // Product 4 has the parents 2, 3 and 8, and product 6 has 2, 5 and 8, so picking the
        // origin depends on which parents the document holds. The parts of product 5 add up to 1.5
        // + 2.5 = 4.0, which is the quantity expected for it on the invoice.
        for (auto [pai, filho, qtde] : {std::tuple{2, 4, 2.0}, {3, 4, 1.0}, {3, 5, 1.0}, {5, 7, 1.5}, {5, 6, 2.5},
                                        {2, 6, 1.0}, {8, 4, 1.0}, {8, 6, 1.0}})
            exec("INSERT INTO KALDO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) "
                 "VALUES (:p, :f, :q)",
                 binds({{"p", pai}, {"f", filho}, {"q", qtde}}));

        // Table 500: order of product 2002 whose table holds lots of 1001 (two) and of 2002.
        exec("INSERT INTO KALDO_PCP.TABELA_PCP (ID_TABELA_PCP, ID_ORDEM_PRODUCAO, OPERACAO, CODIGO_EMPRESA, DATA_CRIACAO) "
             "VALUES (500, 50, 'C', 1, :d)",
             binds({{"d", rtl::DateTime::encode(2024, 7, 1, 8, 30)}}));
        exec("INSERT INTO KALDO_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, SEQUENCIAL_PRODUTO) VALUES (50, 2)");
        exec("INSERT INTO KALDO_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO) VALUES (51, 500, 1)");
        exec("INSERT INTO KALDO_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO) VALUES (52, 500, 2)");
        // Lots L1 and L2 differ from the order's product 2 and give quantity 2 and weight 10.25 +
        // 9.75 = 20.0. L3 is of product 2 itself and adds nothing.
        for (auto [lote, produto, peso] : {std::tuple{"L1", 1, 10.25}, {"L2", 1, 9.75}, {"L3", 2, 5.0}})
            exec("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, PESO) "
                 "VALUES (:l, 500, :p, 4, :peso)",
                 binds({{"l", lote}, {"p", produto}, {"peso", peso}}));

        // Invoice 800 of materials 20 and 30, received as products 4 (twice), 5, 6 and 7; a
        // reception of another supplier under the same number does not count.
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE) VALUES (5, 55)");
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, CODIGO_FORNECEDOR, "
             "CODIGO_EMPRESA, DATA_ENTRADA) VALUES (800, 4321, '1', 5, 1, :d)",
             binds({{"d", rtl::DateTime::encode(2024, 8, 2)}}));
        // The invoice names materials, not products. Materials 20 and 30 lead to products 2 and 3,
        // which are therefore the possible parents of what was received.
        for (auto [item, material] : {std::pair{801, 20}, {802, 30}})
            exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL) "
                 "VALUES (:i, 800, :m)",
                 binds({{"i", item}, {"m", material}}));
        // Reception 81 belongs to the invoice because number, series and entity agree: supplier 5
        // has entity 55. Reception 82 has the same number and series but entity 99.
        exec("INSERT INTO KALDO_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, NUMERO_NOTA_ENTRADA, SERIE, ID_ENTIDADE) "
             "VALUES (81, 4321, '1', 55)");
        exec("INSERT INTO KALDO_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, NUMERO_NOTA_ENTRADA, SERIE, ID_ENTIDADE) "
             "VALUES (82, 4321, '1', 99)");
        struct Recebido {
            int id, recepcao, produto;
            double quantidade, peso;
        };
        // Product 4 comes twice: quantity 3 counts as 3 and quantity 0 as 1, giving 4 with weight
        // 30 + 10 = 40. The 9 of products 5 and 6 has to be ignored, since 5 uses its composition
        // sum and 6 counts as 1. Item 6 is in the other supplier's reception; if it were counted,
        // product 4 would weigh 70.
        for (Recebido r : {Recebido{1, 81, 4, 3, 30}, {2, 81, 4, 0, 10}, {3, 81, 5, 9, 12}, {4, 81, 6, 9, 5},
                           {5, 81, 7, 2, 8}, {6, 82, 4, 3, 30}})
            exec("INSERT INTO KALDO_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, ID_RECEPCAO_PRODUTO, "
                 "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, CODIGO_ALMOXARIFADO) VALUES (:i, :r, :p, :q, :peso, 6)",
                 binds({{"i", r.id}, {"r", r.recepcao}, {"p", r.produto}, {"q", r.quantidade}, {"peso", r.peso}}));

        // Table 600: order of product 8 (children 4 and 6) with three weighings; only the
        // reclassifying outgoing movements of table 600 count.
        exec("INSERT INTO KALDO_PCP.TABELA_PCP (ID_TABELA_PCP, ID_ORDEM_PRODUCAO, CODIGO_EMPRESA, DATA_CRIACAO) "
             "VALUES (600, 60, 2, :d)",
             binds({{"d", rtl::DateTime::encode(2024, 9, 3)}}));
        exec("INSERT INTO KALDO_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, SEQUENCIAL_PRODUTO) VALUES (60, 8)");
        // The weights of the posted document come from these weighings, reached through the
        // movements below, which carry no weight themselves.
        for (auto [id, peso] : {std::pair{61, 11.0}, {62, 12.0}, {63, 13.5}})
            exec("INSERT INTO KALDO_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, PESO) VALUES (:i, 60, :p)",
                 binds({{"i", id}, {"p", peso}}));
        exec("INSERT INTO KALDO_MAT.TIPO_MOVIMENTACAO (ID_TIPO_MOVIMENTACAO, CLASSIFICACAO) VALUES (1, 'R')");
        exec("INSERT INTO KALDO_MAT.TIPO_MOVIMENTACAO (ID_TIPO_MOVIMENTACAO, CLASSIFICACAO) VALUES (2, 'N')");
        struct Movimento {
            int seq, produto, pesagem, tipo;
            const char* operacao;
            double quantidade2;
            const char* documento;
        };
        // Three movements remain after the exclusions noted on the rows. 1001 and 1002 give
        // product 4 a quantity of 2 and 11.0 + 12.0 = 23.0; 1007 gives product 6 a quantity of 1
        // and 13.5. An excluded row fails on a single condition, so a condition lost from the
        // query shows up as a wrong total.
        for (Movimento m : {Movimento{1001, 4, 61, 1, "S", 1, "600"}, {1002, 4, 62, 1, "S", 1, "600"},
                            {1003, 4, 63, 2, "S", 1, "600"},     // not a reclassification
                            {1004, 6, 61, 1, "S", 0, "600"},     // no second quantity
                            {1005, 6, 62, 1, "E", 1, "600"},     // incoming
                            {1006, 6, 61, 1, "S", 1, "601"},     // another table
                            {1007, 6, 63, 1, "S", 1, "600"}})
            exec("INSERT INTO KALDO_VEN.CONTA_CORRENTE_PRODUTO (SEQ_CONTA_CORRENTE, SEQUENCIAL_PRODUTO, OPERACAO, "
                 "QUANTIDADE, QUANTIDADE2, DOCUMENTO, ID_PESAGEM_DESOSSA, ID_TIPO_MOVIMENTACAO) "
                 "VALUES (:s, :p, :o, 1, :q2, :d, :w, :t)",
                 binds({{"s", m.seq}, {"p", m.produto}, {"o", m.operacao}, {"q2", m.quantidade2}, {"d", m.documento},
                        {"w", m.pesagem}, {"t", m.tipo}}));
    }
    // The posted document's "dados" (numbers compared by value), or null when nothing was sent.
    nlohmann::json dados(const std::string& id, const std::string& tipo) {
        // The count is taken before the call because lastRequest would otherwise hand back the
        // document of an earlier case when nothing was sent.
        const size_t antes = webhook.requestCount();
        const std::string resultado = TReclassificacao().Post_Reclassificacao(id, "I", tipo, "N");
        // "OK" is also the result for a document that does not exist under the given type, so the
        // text alone does not tell whether something was posted. The request count below does.
        EXPECT_EQ(resultado, "OK") << tipo << " " << id;
        if (webhook.requestCount() == antes) return nullptr;
        auto doc = nlohmann::json::parse(webhook.lastRequest().body);
        // The id is passed in as text but has to arrive as a JSON number, hence the conversion
        // before comparing.
        EXPECT_EQ(doc["id_integracao"], std::stoi(id));
        return doc["dados"];
    }
};

// Runs the same fixture data through the four types. The codes sent differ by type: "OP" uses
// product codes on both sides, "NF" material codes on both sides, and "EP" the material code of
// the child and the product code of the order's product.
TEST_F(Reclassificacoes, EachTypeSendsItsOwnDocumentsMovedProducts) {
    struct Caso {
        std::string tipo, id, dados;
    };
    for (const Caso& c : {
             // order product 2002 becomes the table's item 1001; 2002 to itself is no move
             Caso{"OP", "500",
                  R"({"codigo_empresa":1,"data":"2024-07-01 08:30:00","documento":"OP500","itens":[)"
                  R"({"codigo_produto_origem":"2002","codigo_almoxarifado_origem":4,"id_endereco_origem":" ",)"
                  R"("codigo_produto_destino":"1001","codigo_almoxarifado_destino":4,"id_endereco_destino":" ",)"
                  R"("quantidade":2,"peso":20.0}]})"},
             // origin: the highest parent on the invoice; quantity: composition sum (5), the
             // item's quantity or 1 (4), 1 without counted quantity (6); 7 has no parent
             Caso{"NF", "800",
                  R"({"codigo_empresa":1,"data":"2024-08-02 00:00:00","documento":"NE800","itens":[)"
                  R"({"codigo_produto_origem":"20","codigo_almoxarifado_origem":6,"id_endereco_origem":" ",)"
                  R"("codigo_produto_destino":"60","codigo_almoxarifado_destino":6,"id_endereco_destino":" ",)"
                  R"("quantidade":1,"peso":5.0},)"
                  R"({"codigo_produto_origem":"30","codigo_almoxarifado_origem":6,"id_endereco_origem":" ",)"
                  R"("codigo_produto_destino":"40","codigo_almoxarifado_destino":6,"id_endereco_destino":" ",)"
                  R"("quantidade":4.0,"peso":40.0},)"
                  R"({"codigo_produto_origem":"30","codigo_almoxarifado_origem":6,"id_endereco_origem":" ",)"
                  R"("codigo_produto_destino":"50","codigo_almoxarifado_destino":6,"id_endereco_destino":" ",)"
                  R"("quantidade":4.0,"peso":12.0}]})"},
             // children 40 and 60 become the order's product 8008 in its own warehouse, by the
             // weighings moved out as reclassified
             Caso{"EP", "600",
                  R"({"codigo_empresa":2,"data":"2024-09-03 00:00:00","documento":"EP600","itens":[)"
                  R"({"codigo_produto_origem":"40","codigo_almoxarifado_origem":9,"id_endereco_origem":" ",)"
                  R"("codigo_produto_destino":"8008","codigo_almoxarifado_destino":9,"id_endereco_destino":" ",)"
                  R"("quantidade":2,"peso":23.0},)"
                  R"({"codigo_produto_origem":"60","codigo_almoxarifado_origem":9,"id_endereco_origem":" ",)"
                  R"("codigo_produto_destino":"8008","codigo_almoxarifado_destino":9,"id_endereco_destino":" ",)"
                  R"("quantidade":1,"peso":13.5}]})"},
             // a document is only found under its own type
             Caso{"OP", "600", ""},
             Caso{"EP", "500", ""},
             Caso{"NF", "700", ""},
             Caso{"FAT", "800", ""},
         })
        EXPECT_EQ(dados(c.id, c.tipo), c.dados.empty() ? nlohmann::json() : nlohmann::json::parse(c.dados))
            << c.tipo << " " << c.id;
}

// Here the document exists but has no product that changes, which gives a message with its id. An
// unknown document gives "OK" instead.
TEST_F(Reclassificacoes, ADocumentWhoseProductsStayTheSameIsNotSent) {
    struct Caso {
        std::string tipo, id, mudanca;
    };
    for (const Caso& c : {
             Caso{"OP", "500", "UPDATE KALDO_PCP.LOTE_ENTRADA SET SEQUENCIAL_PRODUTO = 2"},
             // received as the parent itself
             Caso{"NF", "800", "UPDATE KALDO_VEN.ITEM_RECEPCAO_PRODUTO SET SEQUENCIAL_PRODUTO = 2"},
             Caso{"EP", "600", "UPDATE KALDO_MAT.TIPO_MOVIMENTACAO SET CLASSIFICACAO = 'N'"},
         }) {
        // The changes add up over the loop without disturbing one another, because they touch
        // three different tables. For "OP" the lots become the order's own product, for "NF" the
        // received items become product 2, which is on the invoice, and for "EP" no movement type
        // is left with class 'R'.
        exec(c.mudanca);
        EXPECT_EQ(TReclassificacao().Post_Reclassificacao(c.id, "I", c.tipo, "N"),
                  "Não foi encontrado o item para a Reclassificacao informada: " + c.id)
            << c.tipo;
    }
    EXPECT_EQ(webhook.requestCount(), 0u);
}

// Pairs a reply with the returned text and the situations logged for it. A reply that arrives with
// success but is refused for its content can leave two rows, first the finished call and then a
// pending one. A failure status leaves one row, whose situation follows the code: 403 is pending
// at the client, 503 at the server, and 415 is unknown.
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
             // both words, but not an object: a failed call
             Caso{net::testing::Reply::json(R"(["status","message"])"),
                  "A resposta da integração não é um objeto JSON: [\"status\",\"message\"]",
                  {"Integração Concluida", "Integração Pendente (Cliente)"}},
             Caso{net::testing::Reply::text("", 403), R"({"errorCode":"404","status":"Erro","message":"403 : Permissão negada"})",
                  {"Integração Pendente (Cliente)"}},
             Caso{net::testing::Reply::text("ERRO interno", 503), "ERRO interno", {"Integração Pendente (Servidor)"}},
             Caso{net::testing::Reply::text("não suportado", 415), "não suportado", {"ERRO DESCONHECIDO"}},
         }) {
        // Emptying the log limits the rows read below to those of the current case. Registering
        // the route again replaces the previous reply.
        exec("DELETE FROM KALDO_MAT.INTEGRACAO_LOG");
        webhook.on("POST", "/api/webhooks/reclassificacao", c.resposta);
        EXPECT_EQ(posta(), c.resultado);
        std::vector<std::string> situacoes;
        for (auto& l : log()) situacoes.push_back(l[3]);
        EXPECT_EQ(situacoes, c.situacoes) << c.resultado;
    }
}

// Row 1 keeps its pending situation when the second call succeeds; what changes is its last
// column, which receives 2, the id of the row that replaced it.
TEST_F(Webhook, ANewCallSupersedesThePendingOneOfTheSameKey) {
    webhook.on("POST", "/api/webhooks/reclassificacao", net::testing::Reply::text("", 500));
    posta();
    // Read between the two calls, as the comparison further down needs the message left by the
    // failed one.
    auto ponteiro = linhas("SELECT ULTIMA_MENSAGEM FROM KALDO_MAT.INTEGRACAO_RECURSO");
    webhook.on("POST", "/api/webhooks/reclassificacao", net::testing::Reply::json(R"({"status":"OK","message":""})"));
    EXPECT_EQ(posta(), "OK");
    EXPECT_EQ(log(), (std::vector<std::vector<std::string>>{{"1", "INCLUSÃO", "700", "Integração Pendente (Servidor)", "0", "2"},
                                                            {"2", "INCLUSÃO", "700", "Integração Concluida", "0", "0"}}));
    // the resource keeps what the first call set
    EXPECT_EQ(linhas("SELECT ULTIMA_MENSAGEM FROM KALDO_MAT.INTEGRACAO_RECURSO"), ponteiro);
    // An undo posts "delete" (still a POST) and is logged as an exclusion.
    EXPECT_EQ(posta("D"), "OK");
    // The text is searched without decoding the body, so it relies on the compact form with no
    // blank after the colon.
    EXPECT_NE(webhook.lastRequest().body.find(R"("operacao":"delete")"), std::string::npos);
    EXPECT_EQ(log().back()[1], "EXCLUSÃO");
}

// Covers three ways of sending nothing, with two different results. The lots still hold product 2
// when the address is set to null, yet the last call returns "OK" and not the message about the
// missing item, so a missing address is noticed before the items are judged. None of the three
// calls writes a log row.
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
    // Port 1 on the local machine is expected to have no listener, so the connection is refused at
    // once and no outside network is needed.
    exec("UPDATE KALDO_MAT.INTEGRACAO_API SET URL = 'http://127.0.0.1:1'");
    EXPECT_NE(posta(), "OK");
    // at(0) throws if the log is empty, which fails the test cleanly, where operator[] would read
    // past the end.
    EXPECT_EQ(log().at(0)[3], "Conexão Recusada (Servidor não está online)");
    EXPECT_EQ(linhas("SELECT ULTIMA_MENSAGEM FROM KALDO_MAT.INTEGRACAO_RECURSO"),
              (std::vector<std::vector<std::string>>{{"Não Houve Integração"}}));
}

// One trailing "/" of the address is dropped, not every one.
TEST_F(Webhook, OneTrailingSlashOfTheAddressIsDropped) {
    // The stored address ends in two slashes. One is dropped and one is put back before the
    // resource path, so "/api//" leads to "/api//webhooks/reclassificacao" with both still there.
    exec("UPDATE KALDO_MAT.INTEGRACAO_API SET URL = :url", binds({{"url", webhook.url("/api//")}}));
    webhook.on("POST", "/api//webhooks/reclassificacao", net::testing::Reply::json(R"({"status":"OK","message":""})"));
    EXPECT_EQ(posta(), "OK");
    EXPECT_EQ(webhook.lastRequest().path, "/api//webhooks/reclassificacao");
}

// A reply longer than the log's column is kept to its first 4000 characters, whole letters.
TEST_F(Webhook, ALongReplyIsLoggedToItsFirst4000Characters) {
    std::string longa;
    // The letter takes two bytes in UTF-8, so this reply has 4100 characters in 8200 bytes. A cut
    // counted in bytes would keep 2000 letters, and the comparison below would show it.
    for (int i = 0; i < 4100; ++i) longa += "ç";
    webhook.on("POST", "/api/webhooks/reclassificacao", net::testing::Reply::text(longa, 500));
    posta();
    std::string esperada;
    for (int i = 0; i < 4000; ++i) esperada += "ç";
    EXPECT_EQ(linhas("SELECT MENSAGEM_RETORNO FROM KALDO_MAT.INTEGRACAO_LOG"),
              (std::vector<std::vector<std::string>>{{esperada}}));
}

// Only a refused connection is 10061: a host that is not found is logged as any other failure.
TEST_F(Webhook, AnUnknownHostIsLoggedAsAPendingCall) {
    // Names under ".invalid" are reserved and do not resolve, so the failure happens at the name
    // lookup, before a connection can be refused. Both the situation and the resource's message
    // differ from those of a refused connection.
    exec("UPDATE KALDO_MAT.INTEGRACAO_API SET URL = 'http://servidor-inexistente.invalid'");
    EXPECT_NE(posta(), "OK");
    EXPECT_EQ(log().at(0)[3], "Integração Pendente (Cliente)");
    EXPECT_EQ(linhas("SELECT ULTIMA_MENSAGEM FROM KALDO_MAT.INTEGRACAO_RECURSO"),
              (std::vector<std::vector<std::string>>{{"Integração com pendências"}}));
}

} // namespace
