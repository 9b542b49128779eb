// The replacement order of a return: the record's defaults and checks, the order window's
// items and pricing, and what closing the window writes.
#include "Fixture.h"

#include <memory>

#include "framework/routines/Chaves.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/OpenWrites.h"
#include "returns/PedidoDevolucao.h"
#include "returns/RegrasPedidoDevolucao.h"
#include "tests/support/ModoConsulta.h"
#include "returns/U_DevolucaoDigitacaoPedido.h"

namespace {

using Linhas = std::vector<std::vector<std::string>>;

// An agent (entity and code 5), a client (entity and code 100) with its situation, region,
// payment condition, price table 400, category 1 and kind of collection 2 all in place.
class Reposicao : public Devolucao {
protected:
    // Seeds one row for each thing the record looks up when an order is posted. The table of
    // refused cases further down removes or alters these rows one at a time, so a row dropped here
    // would make the orders of the other tests fail too. The context and the query of returned
    // items are filled before the record that uses them is created.
    Reposicao() {
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'FRIGORIFICO DEMO')");
        // With category filter 0 the category is checked against the agent. Filter 1 checks the
        // client, and 2 and 3 accept either of them; later tests switch the value.
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_CATEGORIA_PEDIDO, FILTRO_DIGITACAO_PEDIDO, "
             "TABELA_PRECO_DESCENTRALIZADA) VALUES (1, 0, 'N', 0)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (5, 5, 'AGENTE SUL LTDA', 'AGENTE SUL')");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (100, 100, "
             "'CASA DE CARNES ALFA', 'ALFA')");
        exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE, VENDA_PADRAO) "
             "VALUES (5, 'AGENTE SUL LTDA', 5, 'VD')");
        // An UPDATE, because the base fixture has already inserted client 100.
        exec("UPDATE KALDO_FIN.CLIENTE SET ID_ENTIDADE = 100, SEQUENCIAL_SITUACAO_CLIENTE = 1, "
             "SEQUENCIAL_REGIAO_VENDA = 3 WHERE CODIGO_CLIENTE = 100");
        exec("INSERT INTO KALDO_FIN.SITUACAO_CLIENTE VALUES (1, 'NORMAL')");
        exec("INSERT INTO KALDO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (3, 'SUL')");
        exec("INSERT INTO KALDO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (100, 5)");
        // Key 7 and code 30 differ on purpose, as do key 40 and number 400 of the price table. An
        // order is typed with the code and must be stored with the key.
        exec("INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, DESCRICAO) "
             "VALUES (7, 30, '30 DIAS')");
        exec("INSERT INTO KALDO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (1, 7)");
        exec("INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, CODIGO_EMPRESA, "
             "TIPO_PRECO, CANCELADO) VALUES (40, '400', 'TABELA SUL', 1, 'UN', 0)");
        exec("INSERT INTO KALDO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (40, 5)");
        // Product 3 is not among the returned items, but it gets a price too, as it is used as a
        // component of product 1.
        for (int p : {1, 2, 3})
            exec("INSERT INTO KALDO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, PRECO_MINIMO) "
                 "VALUES (40, :p, 20, 18)",
                 binds({{"p", p}}));
        exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE) VALUES (1, 5)");
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (2, 'CO', 'BOLETO')");
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA) VALUES (5, 2)");
        // The total shown in the grid needs the net weight: 4 boxes of 10 kg at 21,50 make 860.
        exec("UPDATE KALDO_VEN.PRODUTO SET PESO_LIQUIDO = 10, PESO_BRUTO = 10.5");
        ui.acknowledgeOkBoxes();

        contexto.codigo_empresa = data::Value(1);
        contexto.id_devolucao_pedido = data::Value(900);
        // Plate, seal and carrier are not used by the order itself; they come back on the load
        // list that saving creates.
        contexto.placa_veiculo = data::Value("ABC1D23");
        contexto.numero_lacre = data::Value("555");
        contexto.sequencial_transportadora = data::Value(8);
        // Returned: 4 boxes (38 kg) of product 1 by units, 12.5 kg of product 2 by kilo without a billing unit.
        devolvidos = std::make_unique<data::Query>();
        // The first SELECT names the columns for both rows. The NULL billing fields of the second
        // row are what makes product 2 arrive with price 0 although its returned price is 30.
        devolvidos->sql = {"SELECT 1 SEQUENCIAL_PRODUTO, 'U' TIPO_UNIDADE_MEDIDA, 38 QUANTIDADE, 4 QUANTIDADE_CAIXAS,",
                           "       21.5 VALOR_UNITARIO, 'CX' UNIDADE_MEDIDA_FATURAMENTO, 4 QUANTIDADE_FATURAMENTO,",
                           "       21.5 VALOR_UNITARIO_FATURAMENTO, 19 VALOR_UNITARIO_TABELA FROM DUAL",
                           "UNION ALL SELECT 2, 'P', 12.5, 1, 30, NULL, NULL, NULL, 25 FROM DUAL"};
        devolvidos->open();
        // The context holds only a plain pointer. The query is owned by devolvidos and has to live
        // as long as the record uses it.
        contexto.Q_WorkItemPedido = devolvidos.get();
        registro = new PedidoDevolucao(nullptr, contexto);
    }
    // The record is deleted in the body, before the members are destroyed, so the context and the
    // returned items still exist while it goes.
    ~Reposicao() override { delete registro; }

    data::Query& q() { return *registro->Q_Pedido; }
    // A new order with every party and term filled in.
    void preenche() {
        // Opening on key 0 finds no stored order; the insert that follows starts the new one and
        // gives it its key.
        registro->AbrePedido(data::Value(0));
        q().insert();
        // Table and payment condition are given by number and code, as a clerk types them; their
        // keys are left to the post. An empty section, team and region are also left to it.
        for (auto [campo, valor] : std::initializer_list<std::pair<const char*, data::Value>>{
                 {"CODIGO_ENTIDADE_REPRESENTANTE", 5}, {"CODIGO_REPRESENTANTE", 5}, {"CODIGO_ENTIDADE_CLIENTE", 100},
                 {"CODIGO_CLIENTE", 100}, {"SEQUENCIAL_CATEGORIA_PEDIDO", 1}, {"NUMERO_TABELA", "400"},
                 {"CODIGO_CONDICAO_PAGAMENTO", 30}, {"ID_ESPECIE_COBRANCA", 2}})
            q().fieldByName(campo).setValue(valor);
    }
    // Counts the entries for the current order in the shared list under key 0. The result is text,
    // as valor returns it, so it is compared with "1" and not with 1.
    std::string pedidosNaChave0() {
        return valor("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0 AND NUMERO = " +
                     std::to_string(q().fieldByName("SEQUENCIAL_PEDIDO").asInteger()));
    }

    // The record reads this object and not a copy made at construction: a test may still change a
    // field afterwards, as the rebilling test does with tipo_operacao.
    ContextoPedidoDevolucao contexto;
    std::unique_ptr<data::Query> devolvidos;
    PedidoDevolucao* registro;
};

// The record -------------------------------------------------------------------------

TEST_F(Reposicao, ANewOrderTakesItsDefaultsAndWritesItsOccurrenceBeforeItIsSaved) {
    // With this setting on, the order number is expected to be the same as the order's key.
    exec("INSERT INTO KALDO.CONFIG_KALDO (CONTROLA_NUMERACAO_PEDIDO) VALUES (1)");
    registro->AbrePedido(data::Value(0));
    q().insert();
    // The key is there straight after the insert, before anything has been posted.
    const std::string seq = q().fieldByName("SEQUENCIAL_PEDIDO").asString();
    EXPECT_EQ(seq, std::to_string(static_cast<long long>(registro->pedido)));
    EXPECT_EQ(q().fieldByName("NUMERO_PEDIDO").asString(), seq);
    // Four defaults joined into one text: company 1, market I, situation A and user EXPEDICAO.
    EXPECT_EQ(q().fieldByName("CODIGO_EMPRESA").asString() + q().fieldByName("MERCADO").asString() +
                  q().fieldByName("SITUACAO").asString() + q().fieldByName("USUARIO_DIGITACAO").asString(),
              "1IAEXPEDICAO");
    // The clock is set to 10:31 on that day, so the equality also shows that the issue date
    // carries no time.
    EXPECT_EQ(q().fieldByName("DATA_EMISSAO").asDateTime(), rtl::DateTime::encode(2024, 6, 12));
    q().cancel();
    // abandoned, the order leaves its occurrence row
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, STATUS_PEDIDO, USUARIO_ULT_ALT_PEDIDO FROM "
                     "KALDO_VEN.OCORRENCIA_PEDIDO"),
              (Linhas{{seq, "1", "0", "EXPEDICAO"}}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), "0");
}

TEST_F(Reposicao, APostedOrderTakesTheClientsRegionTheAgentsSaleKindAndTheKeysOfItsTerms) {
    preenche();
    q().post();
    // The post runs the checks and fills in the derived fields; applyUpdates then writes the row
    // to the table, which is queried below.
    q().applyUpdates();
    q().commitUpdates();
    EXPECT_TRUE(ui.messages().empty());
    // Region 3 comes from the client and VD from the agent; 40 and 7 are the keys of table 400 and
    // condition 30. A client order number that was not given becomes "S/N", the discounts become 0
    // and the team stays empty.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_REGIAO_VENDA, FORMA_PEDIDO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
                     "PEDIDO_CLIENTE, DESCONTO_PROMOCIONAL, DESCONTO_ESPECIAL, ID_EQUIPE_VENDA FROM KALDO_VEN.PEDIDO"),
              (Linhas{{"3", "VD", "40", "7", "S/N", "0", "0", ""}}));
    EXPECT_EQ(pedidosNaChave0(), "1");
}

// The return wizard keeps its own order query; the record sets it up and the window opens on it.
TEST_F(Reposicao, TheRecordSetsUpTheWizardsOwnOrderQuery) {
    // The three objects are declared before the record, so they are destroyed after it; the record
    // is given their addresses.
    data::Query doAssistente;
    data::UpdateSql upd;
    data::DataSource ds(&doAssistente);
    PedidoDevolucao r(nullptr, contexto, &doAssistente, &upd, &ds);
    r.AbrePedido(data::Value(0));
    doAssistente.insert();
    // The test never sets the situation, so the A shows that the record's defaults also work on a
    // query it did not create.
    EXPECT_EQ(doAssistente.fieldByName("SITUACAO").asString(), "A");
    for (auto [campo, valor] : std::initializer_list<std::pair<const char*, data::Value>>{
             {"CODIGO_ENTIDADE_REPRESENTANTE", 5}, {"CODIGO_REPRESENTANTE", 5}, {"CODIGO_ENTIDADE_CLIENTE", 100},
             {"CODIGO_CLIENTE", 100}, {"SEQUENCIAL_CATEGORIA_PEDIDO", 1}, {"NUMERO_TABELA", "400"},
             {"CODIGO_CONDICAO_PAGAMENTO", 30}, {"ID_ESPECIE_COBRANCA", 2}})
        doAssistente.fieldByName(campo).setValue(valor);
    doAssistente.post();
    doAssistente.applyUpdates();
    doAssistente.commitUpdates();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), "1");
    ui.onModal<TF_DevolucaoDigitacaoPedido>([&](TF_DevolucaoDigitacaoPedido& w) {
        // Compares addresses: the window has to work on this very query, not on another one opened
        // on the same order.
        EXPECT_EQ(w.MainTable, &doAssistente);
        EXPECT_TRUE(w.DBEdit1->readOnly());
        w.B_Sair->click();
    });
    // The last argument, true, opens the window read-only, which the handler checks on DBEdit1.
    TF_DevolucaoDigitacaoPedido::Abre(nullptr, r, true);
}

// Each failing check shows its message and leaves the record in insert state.
TEST_F(Reposicao, TheChecksBeforePostRefuseWithTheirMessages) {
    // Each case spoils one thing in an order that would otherwise be accepted. The category cases
    // show that a PERMISSAO_EMPRESA of 1, of NULL and of 2 all refuse, the last even with company
    // 1 linked to the category; only 0 passes in this test data.
    struct Caso {
        const char* nome;
        const char* prepara;
        const char* mensagem;
    } casos[] = {
        {"bloqueado", "INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) "
                      "VALUES (1, 100, DATE '2024-06-01', 'B')",
         "Não é possível realizar esta operação com um Cliente Bloqueado!"},
        {"outro agente", "DELETE FROM KALDO_FIN.CLIENTE_REPRESENTANTE", "Esse Cliente não é desse Representante!"},
        {"sem região", "UPDATE KALDO_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = NULL",
         " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou informe uma "
         "região \r na tela de seleção de pedidos."},
        {"categoria", "DELETE FROM KALDO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE",
         "Esta não é uma Categoria válida para o Agente, ou não permitida para a Empresa do Pedido!"},
        {"categoria da empresa", "UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET PERMISSAO_EMPRESA = 1",
         "Esta não é uma Categoria válida para o Agente, ou não permitida para a Empresa do Pedido!"},
        {"categoria sem permissão", "UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET PERMISSAO_EMPRESA = NULL",
         "Esta não é uma Categoria válida para o Agente, ou não permitida para a Empresa do Pedido!"},
        {"categoria de permissão 2",
         "BEGIN UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET PERMISSAO_EMPRESA = 2; "
         "INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO_EMPRESA (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_EMPRESA) VALUES (1, 1); END;",
         "Esta não é uma Categoria válida para o Agente, ou não permitida para a Empresa do Pedido!"},
        {"categoria do cliente", "UPDATE KALDO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = 1",
         "Esta não é uma Categoria válida para o Cliente, ou não permitida para a Empresa do Pedido!!"},
        {"condição", "DELETE FROM KALDO_FIN.CONDICAO_SITUACAO",
         "Esta Condição de Pagamento não é autorizada para este Cliente!"},
        {"espécie", "DELETE FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES", "Essa Espécie de Pagamento não é desse Representante!"},
        {"seção", "INSERT INTO KALDO_VEN.SECAO_COMERCIAL_CLIENTE (ID_SECAO_COMERCIAL, CODIGO_CLIENTE) VALUES (1, 100)",
         "Seção inválida para o cliente informado !"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // the case's set-up is undone after it: a transaction of the test's own, held on purpose
        ui::BoxesInHeldTransaction doCaso("o caso desfaz a sua preparação");
        // The transaction starts before the set-up statement, so the rollback at the end of the
        // round restores the rows for the next case.
        mem.connection().startTransaction();
        mem.exec(c.prepara, {});
        preenche();
        // The set-up gives the client section 1 and the order asks for section 2. The other cases
        // leave the section empty.
        if (std::string(c.nome) == "seção") q().fieldByName("ID_SECAO_COMERCIAL").setValue(data::Value(2));
        // Clears what was shown so far, so that the single message counted below belongs to this
        // post.
        ui.clearRecords();
        EXPECT_THROW(q().post(), rtl::Abort);
        // The refused order is still being inserted, so the clerk could correct it and post again.
        EXPECT_EQ(q().state(), data::DatasetState::Insert);
        ASSERT_EQ(ui.messageTexts().size(), 1u);
        EXPECT_EQ(ui.messageTexts()[0], c.mensagem);
        // a refusal by the section check comes after the order was put on key 0
        if (std::string(c.nome) == "seção") {
            EXPECT_EQ(pedidosNaChave0(), "1");
        }
        // The order is abandoned first and the database is rolled back after it, so no half-typed
        // record is left over when the next round opens the query.
        q().cancel();
        mem.connection().rollback();
    }
}

TEST_F(Reposicao, CategoryFiltersTwoAndThreeAcceptTheAgentsOrTheClientsCategories) {
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, PERMISSAO_EMPRESA) "
         "VALUES (2, 'BONIFICACAO', 0)");
    // Category 2 belongs only to the client and category 1 only to the agent, from the fixture.
    // Category 9 belongs to neither, so it is the one that both filters refuse.
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO_CLIENTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE) VALUES (2, 100)");
    for (int filtro : {2, 3})
        for (int categoria : {1, 2, 9}) {
            SCOPED_TRACE(std::to_string(filtro) + "/" + std::to_string(categoria));
            exec("UPDATE KALDO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = :f", binds({{"f", filtro}}));
            preenche();
            q().fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(data::Value(categoria));
            ui.clearRecords();
            if (categoria == 9) {
                EXPECT_THROW(q().post(), rtl::Abort);
                EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"Esta não é uma Categoria válida para o "
                                                                      "Agente/Cliente, ou não permitida para a Empresa do Pedido!!"});
                // A refused order is still in insert state and is dropped with cancel. An accepted
                // one is already posted and needs cancelUpdates, which discards it before it is
                // written.
                q().cancel();
            } else {
                q().post();
                q().cancelUpdates();
            }
        }
}

TEST_F(Reposicao, SalesTeamsByUserWhenAgentsAreChosenByTeam) {
    // The keys 61 and 62 differ from the codes 11 and 12: the clerk types a code, and the order
    // stores the key.
    exec("INSERT INTO KALDO_VEN.EQUIPE_VENDA VALUES (61, 11, 'EQUIPE LESTE')");
    exec("INSERT INTO KALDO_VEN.EQUIPE_VENDA VALUES (62, 12, 'EQUIPE OESTE')");
    std::string filtro = "E";
    // The lambda captures the string by reference, so assigning a new value further down changes
    // the mode without installing another function.
    registro->janela.filtroDigitacao = [&] { return filtro; };
    // With one linked team an empty code is enough and that team is taken. With two teams the code
    // must be given, and 0 counts as not given. A team the user is not linked to is refused like
    // one that does not exist.
    struct Caso {
        const char* equipesDoUsuario;   // ids linked to the user
        const char* codigo;             // typed team code
        const char* mensagem;           // "" = accepted
        const char* id;
    } casos[] = {
        {"61", "11", "", "61"},
        {"61", "", "", "61"},
        {"61", "12",
         "O usuário \"EXPEDICAO\" não possui permissão de cadastro de pedidos\rna Equipe de Venda informada ou a equipe "
         "de venda não existe.\r\rInforme uma Equipe de Venda válida!",
         ""},
        {"", "", "O usuário \"EXPEDICAO\" não possui permissão de cadastro de pedidos\rem nenhuma Equipe de Venda. "
                 "Complemente o cadastro de Equipe de Vendas por usuários.",
         ""},
        {"61,62", "0", "O usuário \"EXPEDICAO\" possui permissão de cadastro de pedidos \rem várias Equipes de Vendas. "
                       "Informe a Equipe de Vendas para continuar.",
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.equipesDoUsuario) + "/" + c.codigo);
        // Removes the links of the round before, so the user has only the teams of this case.
        exec("DELETE FROM KALDO_VEN.EQUIPE_VENDA_USUARIO");
        // The leading 0 keeps the list valid when a case has no teams: "61,62" gives IN (0,61,62),
        // and an empty text gives IN (0), which matches no team.
        exec(std::string("INSERT INTO KALDO_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME) SELECT ID_EQUIPE_VENDA, "
                         "'EXPEDICAO' FROM KALDO_VEN.EQUIPE_VENDA WHERE ID_EQUIPE_VENDA IN (0") +
             (*c.equipesDoUsuario ? "," : "") + c.equipesDoUsuario + ")");
        preenche();
        // An empty code is set as a null value, not as an empty text.
        q().fieldByName("CODIGO_EQUIPE_VENDA").setValue(*c.codigo ? data::Value(c.codigo) : data::Value());
        ui.clearRecords();
        if (*c.mensagem) {
            EXPECT_THROW(q().post(), rtl::Abort);
            EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{c.mensagem});
            q().cancel();
            continue;
        }
        q().post();
        // Both accepted cases end on the same team, once found by its code 11 and once as the only
        // team of the user.
        EXPECT_EQ(q().fieldByName("ID_EQUIPE_VENDA").asString(), c.id);
        EXPECT_EQ(q().fieldByName("DESCRICAO_EQUIPE_VENDA").asString(), "EQUIPE LESTE");
        q().cancelUpdates();
    }
    // With any other way of typing orders the team is dropped.
    filtro = "R";
    preenche();
    // A team is set by hand so that the check below shows the post clearing it, and not just a
    // field that was empty all along.
    q().fieldByName("ID_EQUIPE_VENDA").setValue(data::Value(61));
    // Region 3 is the client's region; here it is linked to the agent and to the user as well
    // before the order is posted.
    exec("INSERT INTO KALDO_FIN.REGIAO_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA) VALUES (5, 3)");
    exec("INSERT INTO KALDO_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA, USUARIO) VALUES (3, 'EXPEDICAO')");
    q().post();
    EXPECT_TRUE(q().fieldByName("ID_EQUIPE_VENDA").isNull());
}

// The window --------------------------------------------------------------------------

class Janela : public Reposicao {
protected:
    using W = TF_DevolucaoDigitacaoPedido;
    // Opens the window on a new replacement order, fills its parties and runs `fn`.
    void digita(std::function<void(W&)> fn) {
        // The handler is registered first and runs while Digita has the window open on the new
        // order, which is why the fields can already be set in it. It keeps its own copy of fn.
        // The function passed in has to close the window itself, by leaving, saving or closing.
        ui.onModal<W>([this, fn](W& w) {
            for (auto [campo, valor] : std::initializer_list<std::pair<const char*, data::Value>>{
                     {"CODIGO_ENTIDADE_REPRESENTANTE", 5}, {"CODIGO_REPRESENTANTE", 5}, {"CODIGO_ENTIDADE_CLIENTE", 100},
                     {"CODIGO_CLIENTE", 100}, {"SEQUENCIAL_CATEGORIA_PEDIDO", 1}, {"NUMERO_TABELA", "400"},
                     {"CODIGO_CONDICAO_PAGAMENTO", 30}, {"ID_ESPECIE_COBRANCA", 2}})
                q().fieldByName(campo).setValue(valor);
            w.DBEdit2Exit();   // the company edit has the focus first
            fn(w);
        });
        W::Digita(nullptr, *registro);
    }
    // The order's items: product, quantity, unit price, unit type, table unit value.
    Linhas itens() {
        // Reads the table and not the grid, so it shows only what was really written, with the
        // stored unit types U and P. Sorting by quantity as well keeps two rows of the same
        // product in a fixed order.
        return linhas("SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO_TABELA "
                      "FROM KALDO_VEN.ITEM_PEDIDO ORDER BY SEQUENCIAL_PRODUTO, QUANTIDADE");
    }
    // Changes the price of the product's row and posts it, which runs the price check. A refusal
    // throws out of this helper and leaves the row in edit. ASSERT_TRUE only ends the helper, not
    // the test that called it.
    void precifica(W& w, int produto, double preco) {
        data::Query& it = *w.Q_Item_Pedido;
        ASSERT_TRUE(it.locate("SEQUENCIAL_PRODUTO", data::Value(produto)));
        if (it.state() != data::DatasetState::Edit) it.edit();
        it.fieldByName("VALOR_UNITARIO").setValue(data::Value(preco));
        it.post();
    }
};

// Read-only, the header's lookup buttons are disabled; "&Adiciona Itens" is a push button.
TEST_F(Janela, ConsultModeDisablesTheLookupButtons) {
    digita([&](W& w) {
        std::vector<std::string> lupas;
        for (ui::Component* c : w.components())
            if (auto* b = dynamic_cast<ui::Button*>(c); b && b->caption() == "...") lupas.push_back(b->name());
        // Without this check the loop below would pass even if no lookup button were found.
        ASSERT_FALSE(lupas.empty());
        // The window was opened for typing, so the flag is set and the activation is run by hand
        // to put it into read-only mode.
        w.SaveObjectsNow = true;
        w.FormActivate();
        for (ui::Component* c : w.components()) {
            auto* b = dynamic_cast<ui::Button*>(c);
            if (b && b->caption() == "...") {
                EXPECT_FALSE(b->enabled()) << b->name();
            }
        }
        EXPECT_EQ(habilitadosEmConsulta(w, {"b_adiciona"}), std::vector<std::string>{"b_adiciona"});
        // The unfinished order is dropped before the window closes.
        q().cancel();
        w.close();
    });
}

TEST_F(Janela, ReturnedItemsBecomeItemsOfTheOrderUnitsCountedInBoxes) {
    digita([&](W& w) {
        w.b_adiciona->click();
        // Nothing is left to bring in once all returned products are on the order, so the button
        // is off until one of them is missing.
        EXPECT_FALSE(w.b_adiciona->enabled());
        EXPECT_TRUE(w.b_Composicao->enabled());
        // a unit item brings its boxes; one without a billing unit comes unpriced
        EXPECT_EQ(itens(), (Linhas{{"1", "4", "21,5", "U", ""}, {"2", "12,5", "0", "P", ""}}));
        // The link row ties the new order to return 900 of the context.
        EXPECT_EQ(linhas("SELECT ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO FROM KALDO_VEN.DEVOLUCAO_PEDIDO_REFATURADO"),
                  (Linhas{{"900", q().fieldByName("SEQUENCIAL_PEDIDO").asString()}}));
        // the grid shows the unit types as "UN" and "KG", the order's total on every row
        data::Query& it = *w.Q_Item_Pedido;
        std::vector<std::string> mostrados;
        for (it.first(); !it.eof(); it.next())
            mostrados.push_back(it.fieldByName("TIPO_UNIDADE_MEDIDA").asString() + " " +
                                it.fieldByName("VALOR_TOTAL_GERAL").asString());
        EXPECT_EQ(mostrados, (std::vector<std::string>{"UN 860", "KG 860"}));   // 4 x 10 kg x 21,50
        // after a deletion only the missing product comes back, with one more link row
        ASSERT_TRUE(w.Q_Item_Pedido->locate("SEQUENCIAL_PRODUTO", data::Value(2)));
        // The answer must be waiting before the click, as the question is asked during it.
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        w.b_excluiItem->click();
        EXPECT_TRUE(w.b_adiciona->enabled());
        // Product 1 gets a price of 25 before the second run. That it is still 25 afterwards, and
        // not 21,5, shows that rows already on the order are not copied again.
        precifica(w, 1, 25);
        w.b_adiciona->click();
        EXPECT_EQ(itens(), (Linhas{{"1", "4", "25", "U", ""}, {"2", "12,5", "0", "P", ""}}));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.DEVOLUCAO_PEDIDO_REFATURADO"), "2");
        // A price is needed before leaving: with an item at zero the window would ask whether to
        // delete the order.
        precifica(w, 2, 30);
        w.B_Sair->click();
    });
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), "1");
}

TEST_F(Janela, RebillingKeepsTheReturnedTableValue) {
    // Set after the record was created, and still effective. With operation type 1 the table
    // values 19 and 25 of the returned rows are kept; without it the column stays empty.
    contexto.tipo_operacao = 1;
    digita([&](W& w) {
        w.b_adiciona->click();
        // The new price of 31 leaves the table value at 25.
        precifica(w, 2, 31);
        EXPECT_EQ(itens(), (Linhas{{"1", "4", "21,5", "U", "19"}, {"2", "12,5", "31", "P", "25"}}));
        w.B_Sair->click();
    });
}

TEST_F(Janela, PricesBelowTheListAreRefusedWhenPriceListsAreUsed) {
    exec("INSERT INTO KALDO.CONFIG_KALDO (UTILIZA_TABELA_PRECO) VALUES (1)");
    digita([&](W& w) {
        w.b_adiciona->click();
        ui.clearRecords();
        // The list's minimum is 18, so 17,50 is refused and 18 itself, tried below, is accepted.
        EXPECT_THROW(precifica(w, 2, 17.5), rtl::Abort);
        EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"Valor unitário não pode ser menor que 18,00 !"});
        EXPECT_EQ(w.Q_Item_Pedido->state(), data::DatasetState::Edit);
        // The refused 17,50 is still being edited in the row, so it is discarded before the next
        // price is tried.
        w.Q_Item_Pedido->cancel();
        precifica(w, 2, 18);
        // the list's minimum is the table value
        EXPECT_EQ(itens()[1], (std::vector<std::string>{"2", "12,5", "18", "P", "18"}));
        w.B_Sair->click();
    });
}

TEST_F(Janela, WithoutPriceListsAnAgentOfCompositionOGetsNoTableValue) {
    exec("INSERT INTO KALDO.CONFIG_KALDO (VALOR_UNITARIO_TABELA_PRECO) VALUES ('T')");
    exec("INSERT INTO KALDO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, COMPOSICAO) VALUES (1, 'O')");
    exec("UPDATE KALDO_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 1");
    digita([&](W& w) {
        w.b_adiciona->click();
        // 10 is below the list's minimum of 18, but UTILIZA_TABELA_PRECO is not set in this test,
        // so the price passes. The table value is stored as 0 and not left empty.
        precifica(w, 1, 10);   // no minimum applies
        EXPECT_EQ(itens()[0], (std::vector<std::string>{"1", "4", "10", "U", "0"}));
        precifica(w, 2, 10);
        w.B_Sair->click();
    });
}

TEST_F(Janela, TypingKInTheUnitColumnStoresAKiloItem) {
    digita([&](W& w) {
        w.b_adiciona->click();
        data::Query& it = *w.Q_Item_Pedido;
        ASSERT_TRUE(it.locate("SEQUENCIAL_PRODUTO", data::Value(1)));
        it.edit();
        // The typed key is meant for the unit column, so that column gets the focus first.
        w.DBGrid1->view()->setFocusedColumn(w.DBGrid1->view()->columnByFieldName("TIPO_UNIDADE_MEDIDA"));
        // A small k is enough: the field changes to "KG" at once, the post stores P, and the grid
        // goes on showing "KG".
        w.DBGrid1->keyPress(U'k');
        EXPECT_EQ(it.fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "KG");
        it.post();
        EXPECT_EQ(itens()[0][3], "P");
        EXPECT_EQ(it.fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "KG");
        w.Q_Item_Pedido->cancel();
        precifica(w, 2, 30);
        w.B_Sair->click();
    });
}

TEST_F(Janela, AComposedProductIsReplacedByItsComponents) {
    // Product 1 consists of two of product 3 and one of product 2. Product 2 is also a returned
    // item, so it can end up on the order twice.
    exec("INSERT INTO KALDO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES (1, 3, 2)");
    exec("INSERT INTO KALDO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES (1, 2, 1)");
    digita([&](W& w) {
        w.b_adiciona->click();
        ASSERT_TRUE(w.Q_Item_Pedido->locate("SEQUENCIAL_PRODUTO", data::Value(2)));
        // a price being typed on a product without composition survives the refusal
        w.Q_Item_Pedido->edit();
        w.Q_Item_Pedido->fieldByName("VALOR_UNITARIO").setValue(data::Value(30.0));
        ui.clearRecords();
        EXPECT_THROW(w.b_ComposicaoClick(), rtl::Abort);
        EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"Este produto não possui composição!"});
        EXPECT_EQ(w.Q_Item_Pedido->state(), data::DatasetState::Edit);
        EXPECT_EQ(w.Q_Item_Pedido->fieldByName("VALOR_UNITARIO").asFloat(), 30);
        // Drops the typed price of 30, which is why product 2 is still at 0 in the list expected
        // below.
        w.Q_Item_Pedido->cancel();
        ASSERT_TRUE(w.Q_Item_Pedido->locate("SEQUENCIAL_PRODUTO", data::Value(1)));
        w.b_Composicao->click();
        // the components come at zero with the unit type of the current returned row
        EXPECT_EQ(itens(), (Linhas{{"2", "0", "0", "P", ""}, {"2", "12,5", "0", "P", ""}, {"3", "0", "0", "P", ""}}));
        // Product 1 is now missing from the order, so it could be brought in again.
        EXPECT_TRUE(w.b_adiciona->enabled());
        // The new component rows have no price, so leaving asks the question about items at zero;
        // yes lets the window close.
        ui.answerNext("Há produto(s) com valor unitário zerado!", ui::Result_Yes);
        w.B_Sair->click();
    });
}

TEST_F(Janela, ClosingWithItemsPricedAtZeroAsksOnceAndYesDeletesTheOrder) {
    digita([&](W& w) {
        w.b_adiciona->click();
        ui.answerNext("Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será excluído. Deseja "
                      "continuar?",
                      ui::Result_No);
        // Starts as Hide, so the None checked below can only have been set by the close handler.
        ui::CloseAction fecha = ui::CloseAction::Hide;
        w.FormCloseDevolucao(fecha);
        EXPECT_EQ(fecha, ui::CloseAction::None);   // the window stays open, the order intact
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO"), "2");
        // The first answer was used up by the refused close, so the second attempt needs its own.
        ui.answerNext("Há produto(s) com valor unitário zerado!", ui::Result_Yes);
        w.B_Sair->click();
    });
    // Three counts joined as text: no order, no items, but one link row that stays behind. An
    // order closed without any items loses its link row too, as the next test shows.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO") + valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO") +
                  valor("SELECT COUNT(*) FROM KALDO_VEN.DEVOLUCAO_PEDIDO_REFATURADO"),
              "001");
    // A deleted order must not leave a load list behind.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO"), "0");
}

TEST_F(Janela, ClosingAnOrderWithoutItemsDeletesItAndItsLink) {
    // The same query object gets a statement with the same columns and no rows, so the pointer in
    // the context stays valid and the fields can still be found.
    devolvidos->close();
    devolvidos->sql = {"SELECT 1 SEQUENCIAL_PRODUTO, 'U' TIPO_UNIDADE_MEDIDA, 1 QUANTIDADE, 1 QUANTIDADE_CAIXAS, 1 VALOR_UNITARIO,",
                       "       NULL UNIDADE_MEDIDA_FATURAMENTO, 1 QUANTIDADE_FATURAMENTO, 1 VALOR_UNITARIO_FATURAMENTO,",
                       "       1 VALOR_UNITARIO_TABELA FROM DUAL WHERE 1 = 0"};
    devolvidos->open();
    digita([&](W& w) {
        w.b_adiciona->click();
        // The click has saved the order even though there was no item to copy, so there is
        // something to delete on leaving.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), "1");
        // No answer is queued here: an order without items is deleted without the question about
        // prices at zero.
        w.B_Sair->click();
    });
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO") + valor("SELECT COUNT(*) FROM KALDO_VEN.DEVOLUCAO_PEDIDO_REFATURADO"),
              "00");
}

TEST_F(Janela, SavingPutsTheOrdersOfTheReturnOnANewReleasedLoadListOfTheReturnedLoad) {
    digita([&](W& w) {
        w.b_adiciona->click();
        precifica(w, 2, 30);
        w.memoObsRomaneio->setText("REENTREGA DA DEVOLUCAO");
        w.B_Grava->click();
    });
    // Plate, seal and carrier come from the context, the region from the order and the remarks
    // from the memo. LIBERADO is 1, and the departure date is the current day without its time.
    EXPECT_EQ(linhas("SELECT CODIGO_EMPRESA, SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, OBSERVACOES, PLACA_VEICULO, NUMERO_LACRE, "
                     "SEQUENCIAL_TRANSPORTADORA, LIBERADO, DATA_SAIDA, SITUACAO FROM KALDO_VEN.ROMANEIO"),
              (Linhas{{"1", "3", "EXPEDICAO", "REENTREGA DA DEVOLUCAO", "ABC1D23", "555", "8", "1",
                       data::valueAsString(data::Value(rtl::DateTime::encode(2024, 6, 12))), ""}}));
    // There is one order and one load list, so the join needs no condition. A difference of 0
    // shows that the order points to this list without the test knowing its key.
    EXPECT_EQ(linhas("SELECT P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_ROMANEIO - R.SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO P, "
                     "KALDO_VEN.ROMANEIO R"),
              (Linhas{{"0", "0"}}));
}

TEST_F(Janela, TheClientBringsItsPriceTableTheOnlyConditionOfItsSituationAndTheAgentsDiscounts) {
    // The fixture leaves the client without a price table of its own; giving it table 40 lets the
    // test see number 400 filled in from the client.
    exec("UPDATE KALDO_FIN.CLIENTE SET SEQUENCIAL_TABELA_PRECO = 40");
    exec("UPDATE KALDO_FIN.REPRESENTANTE SET DESCONTO_PROMOCIONAL = 1");
    // The first round saves no order, so the second can add another condition to the same data.
    // With one condition the code 30 is filled in; with two the choice is open and the field stays
    // empty.
    for (bool duasCondicoes : {false, true}) {
        SCOPED_TRACE(duasCondicoes ? "duas condições" : "uma condição");
        if (duasCondicoes) {
            exec("INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
                 "DESCRICAO) VALUES (8, 60, '60 DIAS')");
            exec("INSERT INTO KALDO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO) "
                 "VALUES (1, 8)");
        }
        // The window is opened without digita, because that helper would fill in agent and client
        // before the hidden tab could be checked.
        ui.onModal<W>([&](W& w) {
            EXPECT_FALSE(w.tsDescontos->tabVisible());   // hidden until agent or client are known
            // These fields are emptied first, so what they hold after the client is entered was
            // brought by the client.
            for (const char* campo : {"NUMERO_TABELA", "CODIGO_CONDICAO_PAGAMENTO", "ID_ESPECIE_COBRANCA"})
                q().fieldByName(campo).clear();
            q().fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(data::Value(5));
            q().fieldByName("CODIGO_REPRESENTANTE").setValue(data::Value(5));
            q().fieldByName("CODIGO_ENTIDADE_CLIENTE").setValue(data::Value(100));
            // Only the client's entity code was set; leaving this edit finds the client code, the
            // trade name, the table and the condition.
            w.DBEdit4Exit();
            EXPECT_EQ(q().fieldByName("CODIGO_CLIENTE").asString() + "|" + q().fieldByName("NOME_FANTASIA_CLIENTE").asString() +
                          "|" + q().fieldByName("NUMERO_TABELA").asString() + "|" +
                          q().fieldByName("CODIGO_CONDICAO_PAGAMENTO").asString(),
                      duasCondicoes ? "100|ALFA|400|" : "100|ALFA|400|30");
            // The table came with the client, so the button to choose another one is off.
            EXPECT_FALSE(w.B_TabelaPreco->enabled());
            EXPECT_TRUE(w.tsDescontos->tabVisible());
            // Only the promotional discount was switched on for the agent, so its panel shows and
            // the one for the special discount stays hidden.
            EXPECT_TRUE(w.pnlDescontoPromocional->visible());
            EXPECT_FALSE(w.pnlDescontoEspecial->visible());
            // clearing the delivery date box empties the date
            q().fieldByName("DATA_ENTREGA").setValue(data::Value(rtl::DateTime::encode(2024, 6, 20)));
            w.ckDataEntrega->setChecked(false);
            w.ckDataEntregaClick();
            EXPECT_TRUE(q().fieldByName("DATA_ENTREGA").isNull());
            w.B_Sair->click();
            ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_No);
        });
        W::Digita(nullptr, *registro);
    }
}

TEST_F(Janela, ACategoryOfNeitherPartyIsRefusedWhenLeftAndAnOpenedOrderIsOnlyShown) {
    digita([&](W& w) {
        // Category 9 belongs to neither party. Here the refusal comes when the edit is left,
        // before any post.
        q().fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(data::Value(9));
        ui.clearRecords();
        EXPECT_THROW(w.DBEdit3Exit(), rtl::Abort);
        EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"Essa Categoria não pertence a este Cliente ou Representante!"});
        q().fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(data::Value(1));
        w.DBEdit3Exit();
        // Leaving the edit with a valid category also fills in its description.
        EXPECT_EQ(q().fieldByName("DESCRICAO_CATEGORIA").asString(), "VENDA");
        w.b_adiciona->click();
        precifica(w, 2, 30);
        w.B_Grava->click();
    });
    const std::string pedido = valor("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO");
    // read-only from the return details: nothing can change and closing writes nothing
    ui.onModal<W>([&](W& w) {
        EXPECT_EQ(q().fieldByName("NOME_FANTASIA_CLIENTE").asString(), "ALFA");
        EXPECT_EQ(w.Q_Item_Pedido->recordCount(), 2);
        EXPECT_FALSE(w.b_adiciona->enabled());
        EXPECT_TRUE(w.DBEdit4->readOnly());
        EXPECT_TRUE(w.B_Sair->enabled());
        w.B_Sair->click();
    });
    // The key was read as text, so it is turned into a number before the stored order is opened by
    // it.
    W::Consulta(nullptr, *registro, data::Value(std::stoll(pedido)));
    // The one load list was made by the save above; closing the read-only window has not added a
    // second.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO"), "1");
}

// Price rules -------------------------------------------------------------------------

TEST(RegrasPedidoDevolucao, PricesAreComparedInCentsAgainstTheListOrItsBaseTable) {
    // A line without a base table, where only the list's own minimum counts.
    orders::LinhaPauta simples;
    simples.precoMinimo = 18;
    // A line with base table 410, where the product costs 20; that price is the limit unless a
    // released or a promotional price is set.
    orders::LinhaPauta base;
    base.tabelaPrecoBase = 41;
    base.temProdutoBase = true;
    base.numeroTabelaBase = "410";
    base.precoBase = 20;
    // Takes the line by value, so each case gets its own copy and base stays as it was. A price of
    // 0 stands for none.
    auto com = [](orders::LinhaPauta l, double liberado, double promocao) {
        l.precoLiberado = liberado;
        l.precoPromocao = promocao;
        return l;
    };
    orders::LinhaPauta semProduto = base;
    semProduto.temProdutoBase = false;
    // An empty recusa means that the price is accepted. 17.996 rounds to 18,00 and passes, while
    // 17.99 does not. A promotional price of 19.5 replaces the 20 as the limit, so 19 is refused
    // with 19,50 in the message, and with 18.5 it passes; a released price works in the same way.
    // A product missing from the base table is refused even at 50.
    struct Caso {
        const char* nome;
        orders::LinhaPauta linha;
        double unitario;
        std::optional<std::string> recusa;
    } casos[] = {
        {"minimo", simples, 17.99, "Valor unitário não pode ser menor que 18,00 !"},
        {"minimo em centavos", simples, 17.996, std::nullopt},
        {"acima do minimo", simples, 18, std::nullopt},
        {"base sem produto", semProduto, 50, "O Produto 1001 não está informado na Tabela Base 410 .Verifique!"},
        {"base", com(base, 0, 0), 19, "Valor unitário não pode ser menor que 20,00 !"},
        {"promocao abaixo", com(base, 0, 19.5), 19, "Valor unitário não pode ser menor que 19,50 !"},
        {"promocao atendida", com(base, 0, 18.5), 19, std::nullopt},
        {"liberado", com(base, 19.5, 0), 19, "Valor unitário não pode ser menor que 19,50 !"},
        {"liberado atendido", com(base, 18, 0), 19, std::nullopt},
        {"acima da base", com(base, 0, 0), 20, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(devolucao::recusaPreco(c.linha, "1001", c.unitario), c.recusa);
    }
    // Small and capital letters both work; a key that stands for no unit gives no value.
    EXPECT_EQ(devolucao::unidadeDaTecla(U'k'), "KG");
    EXPECT_EQ(devolucao::unidadeDaTecla(U'N'), "UN");
    EXPECT_EQ(devolucao::unidadeDaTecla(U'x'), std::nullopt);
    // KG becomes P and UN becomes U, while a unit with no stored letter, such as CX, comes back
    // unchanged: together "PUCX".
    EXPECT_EQ(devolucao::unidadeGravada("KG") + devolucao::unidadeGravada("UN") + devolucao::unidadeGravada("CX"), "PUCX");
}

} // namespace
