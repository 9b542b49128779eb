// The order record's checks on save: refusals leave the order unsaved and editable, the
// derivations are stored with it.
#include <cctype>
#include <functional>

#include "tests/orders/Fixture.h"

namespace {

class GravacaoPedido : public Pedidos {
protected:
    GravacaoPedido() {
        ui.acknowledgeOkBoxes();
        pedido(1);
    }
    std::string grava() {
        try {
            janela->Grava();
        } catch (const rtl::Abort&) {
            EXPECT_EQ(registro().state(), data::DatasetState::Edit);
            return ui.lastMessage() ? ui.lastMessage()->text : "(sem mensagem)";
        }
        return "";
    }
    data::Value armazenado(const char* coluna) {
        return valor(std::string("SELECT ") + coluna + " FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1");
    }
};

TEST_F(GravacaoPedido, AChangedOrderIsStoredWithItsDerivations) {
    abre(1);
    registro().fieldByName("OBS_CONT").setString("Entregar pela manhã");
    EXPECT_EQ(grava(), "");
    EXPECT_EQ(data::valueAsString(armazenado("TIPO_FRETE")), "C");
    EXPECT_EQ(data::valueAsString(armazenado("PEDIDO_CLIENTE")), "S/N");
    EXPECT_EQ(data::valueAsInteger(armazenado("SEQUENCIAL_TABELA_PRECO")), 10);
}

// The address check reads the municipal code the postal-code lookup fills, not the city's other code.
TEST_F(GravacaoPedido, ACityWithTheMunicipalCodeAlonePassesTheAddressCheck) {
    exec("UPDATE KALDO_FIN.CIDADE SET CODIGO_IBGE = NULL");
    abre(1);
    registro().fieldByName("OBS_CONT").setString("Entregar pela manhã");
    EXPECT_EQ(grava(), "");
    EXPECT_EQ(data::valueAsString(armazenado("OBS_CONT")), "Entregar pela manhã");
}

// With decentralised tables only the order's own table's occurrences count.
TEST_F(GravacaoPedido, AnotherCompanysBlockOfTheSameTableNumberDoesNotRefuse) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET TABELA_PRECO_DESCENTRALIZADA = 1");
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, CODIGO_EMPRESA)"
         " VALUES (11, '10', 'TABELA VAREJO 2', 'UN', 2)");
    exec("INSERT INTO KALDO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO)"
         " VALUES (1, 11, DATE '2024-06-01', 'B')");
    abre(1);
    registro().fieldByName("OBS_CONT").setString("Entregar pela manhã");
    EXPECT_EQ(grava(), "");
    EXPECT_EQ(data::valueAsInteger(armazenado("SEQUENCIAL_TABELA_PRECO")), 10);
}

// A changed category needs an ICMS row for the group of each item whose product has a group;
// items whose product has no group (or one not registered) are not listed.
TEST_F(GravacaoPedido, ACategoryChangeChecksTheItemsOfProductsWithAnIcmsGroup) {
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, CONSULTA_SIT_CLIENTE_SEFAZ,"
         " PERMISSAO_EMPRESA) VALUES (2, 'BONIFICACAO', 1, 0, 0)");
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE) VALUES (2, 5)");
    exec("INSERT INTO KALDO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, DESCRICAO) VALUES (1, 'CARNES')");
    struct Caso {
        const char* grupo;
        std::string mensagem;
    } casos[] = {
        {"NULL", ""},
        {"9", ""},
        {"1", "Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a categoria 2 e destino 3"
              "\rGrupo ICMS: 1\rProdutos: \r100 PICANHA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grupo);
        exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 1");
        exec(std::string("UPDATE KALDO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = ") + c.grupo);
        abre(1);
        registro().fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setInteger(2);
        EXPECT_EQ(grava(), c.mensagem);
        fecha();
    }
}

struct Recusa {
    const char* nome;
    std::vector<std::string> preparo;
    std::function<void(data::Query&)> altera;
    std::string mensagem;
};

void PrintTo(const Recusa& r, std::ostream* os) { *os << r.nome; }

const std::vector<Recusa> kRecusas = {
    {"blocked client",
     {"INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO)"
      " VALUES (1, 100, DATE '2024-06-01', 'B')"},
     nullptr,
     "Não é possível realizar esta operação com um Cliente Bloqueado!"},
    {"the latest block of a day is the one with the greatest key",
     {"INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO)"
      " VALUES (2, 100, DATE '2024-06-01', 'L')",
      "INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO)"
      " VALUES (3, 100, DATE '2024-06-01', 'B')"},
     nullptr,
     "Não é possível realizar esta operação com um Cliente Bloqueado!"},
    {"client of another agent",
     {"DELETE FROM KALDO_FIN.CLIENTE_REPRESENTANTE"},
     nullptr,
     "Esse Cliente não é deste Representante!"},
    {"blocked price table",
     {"INSERT INTO KALDO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO)"
      " VALUES (1, 10, DATE '2024-06-01', 'B')"},
     nullptr,
     "Não é possível realizar esta operação com uma Tabela Bloqueada!"},
    {"a table's occurrence without a date is not its latest",
     {"INSERT INTO KALDO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO)"
      " VALUES (1, 10, DATE '2024-06-01', 'B')",
      "INSERT INTO KALDO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO)"
      " VALUES (2, 10, NULL, 'L')"},
     nullptr,
     "Não é possível realizar esta operação com uma Tabela Bloqueada!"},
    {"a decentralised table's own block counts, not another company's later release",
     {"UPDATE KALDO_VEN.PARAMETROS SET TABELA_PRECO_DESCENTRALIZADA = 1",
      "INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, CODIGO_EMPRESA)"
      " VALUES (11, '10', 'TABELA VAREJO 2', 'UN', 2)",
      "INSERT INTO KALDO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO)"
      " VALUES (1, 10, DATE '2024-06-01', 'B')",
      "INSERT INTO KALDO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO)"
      " VALUES (2, 11, DATE '2024-06-05', 'L')"},
     nullptr,
     "Não é possível realizar esta operação com uma Tabela Bloqueada!"},
    {"condition not allowed for the client's situation",
     {"DELETE FROM KALDO_FIN.CONDICAO_SITUACAO"},
     nullptr,
     "Esta Condição de Pagamento não é autorizada para este Cliente!"},
    {"condition not in a table of its own conditions",
     {"UPDATE KALDO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CA'"},
     nullptr,
     "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"},
    {"species of another agent",
     {"INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (32, 'CO', 'DEPOSITO')"},
     [](data::Query& q) { q.fieldByName("ID_ESPECIE_COBRANCA").setInteger(32); },
     "Essa Espécie Cobrança não é desse Representante ou não permitida para a Condição de Pagamento!"},
    {"category not granted to the agent",
     {"DELETE FROM KALDO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE"},
     nullptr,
     "Categoria de Pedido inválida para o Agente ou não permitida para a empresa do  Pedido!"},
    {"client's entity without postal code",
     {"UPDATE KALDO_VEN.ENTIDADE SET CEP = NULL WHERE ID_ENTIDADE = 100"},
     nullptr,
     "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!"},
    {"city without IBGE code",
     {"UPDATE KALDO_FIN.CIDADE SET CODIGO_MUNICIPIO_IBGE = NULL"},
     nullptr,
     "Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\rCidade: 1 - SAO PAULO"},
    {"inactive client",
     {"UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 100"},
     nullptr,
     "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
    {"freight charged with modality 1",
     {},
     [](data::Query& q) {
         q.fieldByName("CODIGO_MODALIDADE_FRETE").setInteger(1);
         q.fieldByName("COBRAR_FRETE_VENDA").setInteger(1);
     },
     "Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! "},
    {"sales team mode without a team",
     {"UPDATE KALDO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E'"},
     nullptr,
     "Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique."},
    {"discount above the agreed maximum",
     {"INSERT INTO KALDO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, DESCONTO_FINANCEIRO, DESCONTO_FINANCEIRO_ATE)"
      " VALUES (1, 0, 3)",
      "UPDATE KALDO_FIN.REPRESENTANTE SET DESCONTO_CONCEDIDO = 1"},
     [](data::Query& q) { q.fieldByName("DESCONTO_DUPLICATA").setFloat(4); },
     "O desconto financeiro informado é maior que o desconto financeiro máximo permitido."},
};

class RecusaGravacao : public GravacaoPedido, public ::testing::WithParamInterface<Recusa> {};

TEST_P(RecusaGravacao, LeavesTheOrderUnsavedAndEditable) {
    const Recusa& c = GetParam();
    for (const auto& sql : c.preparo) exec(sql);
    abre(1);
    if (c.altera) c.altera(registro());
    EXPECT_EQ(grava(), c.mensagem);
}

INSTANTIATE_TEST_SUITE_P(Gravacao, RecusaGravacao, ::testing::ValuesIn(kRecusas),
                         [](const ::testing::TestParamInfo<Recusa>& i) {
                             std::string n;
                             for (char ch : std::string(i.param.nome)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

TEST_F(GravacaoPedido, ACardSpeciesSkipsTheBlockChecks) {
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (31, 'CT', 'CARTAO')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA) VALUES (5, 31)");
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 31");
    exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO)"
         " VALUES (1, 100, DATE '2024-06-01', 'B')");
    abre(1);
    EXPECT_EQ(grava(), "");
}

TEST_F(GravacaoPedido, FreightTypeAndAgreementAreDerived) {
    exec("INSERT INTO KALDO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_CLIENTE, DESCONTO_FINANCEIRO,"
         " DESCONTO_FINANCEIRO_ACRESCIDO) VALUES (1, 100, 2.5, 1)");
    exec("INSERT INTO KALDO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, DESCONTO_INSTRUCAO, DESCONTO_INSTRUCAO_ACRESCIDO)"
         " VALUES (2, 9, 9)");
    abre(1);
    registro().fieldByName("CODIGO_MODALIDADE_FRETE").setInteger(4);
    registro().fieldByName("CODIGO_CLIENTE").setInteger(100);   // touched: the agreement is read again
    registro().fieldByName("ID_ESPECIE_COBRANCA").setInteger(30);
    registro().fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setInteger(20);
    EXPECT_EQ(grava(), "");
    EXPECT_EQ(data::valueAsString(armazenado("TIPO_FRETE")), "F");
}

TEST_F(GravacaoPedido, TheDeliveryDateMayNotPassTheWorkingDaysAllowed) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET DIAS_MAXIMO_ENTREGA = 2, TIPO_DIAS_MAXIMO_ENTREGA = 'U'");
    abre(1);
    janela->CheckBox1->setChecked(true);
    registro().fieldByName("DATA_ENTREGA").setDateTime(rtl::DateTime::encode(2024, 6, 14));   // Friday: 2 working days
    EXPECT_EQ(grava(), "");
    registro().edit();
    registro().fieldByName("DATA_ENTREGA").setDateTime(rtl::DateTime::encode(2024, 6, 15));
    EXPECT_EQ(grava(), "Data de Entrega ultrapassou o limite permitido de 2 dias úteis! Verificar o Parametro \"Dias Máximo "
                       "Entrega\" nos cadastro de Parametro Comercial!");
    EXPECT_EQ(data::valueAsDateTime(armazenado("DATA_ENTREGA")), rtl::DateTime::encode(2024, 6, 14));
}

TEST_F(GravacaoPedido, AnotherOpenOrderForTheSameDayAsksFirst) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET VALIDAR_DUPLICIDADE_PEDIDO = 1, DIAS_MAXIMO_ENTREGA = 5");
    pedido(2);
    exec("UPDATE KALDO_VEN.PEDIDO SET DATA_ENTREGA = DATE '2024-06-13'");
    abre(1);
    const std::string pergunta = "Esse cliente já possui pedido para a entrega no dia 13/06/2024. Este pedido foi digitado em "
                                 "12/06/2024! Deseja continuar?";
    ui.answerNext(pergunta, ui::Result_No);
    EXPECT_EQ(grava(), pergunta);
    ui.answerNext(pergunta, ui::Result_Yes);
    EXPECT_EQ(grava(), "");
}

TEST_F(GravacaoPedido, SwitchingChainDistributionOffDeletesTheStoreRows) {
    exec("UPDATE KALDO_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1");
    exec("INSERT INTO KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO, CODIGO_CLIENTE_1,"
         " QUANTIDADE_1) VALUES (1, 101, 100, 5)");
    abre(1);
    registro().fieldByName("DISTRIBUICAO_REDE").setInteger(0);
    EXPECT_EQ(grava(), "");
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE")), 0);
}

TEST_F(GravacaoPedido, ARefusedOrderKeepsItsStoreRows) {
    exec("UPDATE KALDO_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1");
    exec("INSERT INTO KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO, CODIGO_CLIENTE_1,"
         " QUANTIDADE_1) VALUES (1, 101, 100, 5)");
    exec("UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 100");
    abre(1);
    registro().fieldByName("DISTRIBUICAO_REDE").setInteger(0);
    EXPECT_EQ(grava(), "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE")), 1);
}

TEST_F(GravacaoPedido, AGroupedPlatformOrderIsRefusedWhileItsGroupingHasNoCancelledInvoice) {
    exec("UPDATE KALDO.CONFIG_KALDO SET UTILIZA_PEDIDO_PLATAFORMA = 1");
    exec("UPDATE KALDO_VEN.PEDIDO SET PEDIDO_PLATAFORMA = 1");
    pedido(2);   // the order the grouping program made
    exec("INSERT INTO KALDO_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (1, 2)");
    exec("INSERT INTO KALDO_VEN.ITEM_DISTRIBUICAO_PEDIDO (ID_ITEM_DISTRIBUICAO_PEDIDO, ID_DISTRIBUICAO_PEDIDO,"
         " SEQUENCIAL_PEDIDO) VALUES (1, 1, 1)");
    const char* agrupado = "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!";
    struct Caso {
        const char* nome;
        const char* nota;   // situation of the grouping order's invoice; nullptr: no invoice
        const char* mensagem;
    } casos[] = {{"no invoice", nullptr, agrupado},
                 {"invoice of no situation", "", agrupado},
                 {"cancelled invoice", "C", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM KALDO_MAT.NOTA_SAIDA");
        if (c.nota)
            exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO,"
                 " CODIGO_EMPRESA) VALUES (1, 2, 1, :s, 1)",
                 binds({{"s", *c.nota ? data::Value(c.nota) : data::Value()}}));
        abre(1);
        registro().fieldByName("OBS_CONT").setString("FILIAL");
        EXPECT_EQ(grava(), c.mensagem);
        fecha();
    }
}

} // namespace
