// The order window: opened from the billing window, what its show sets up, choosing the
// client and the terms of a new order, the discounts tab and the client's credit limits.
#include "billing/U_Faturamento.h"
#include "framework/bases/U_Pesquisa.h"
#include "orders/EdicaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "tests/orders/Fixture.h"

namespace {

// Opens the order window on orders inserted by SQL and checks its controls, its current record and
// the rows it stores. Most tests insert an order with pedido and open it with abre, or start one
// with novo, then set fields of registro() and call an edit's exit handler by hand, so that its
// check runs at a known moment. Answers to windows and questions must be scripted before the call
// that opens them. A refusal appears as rtl::Abort plus the last message. Parameters and rows that
// the opening reads are changed before abre.
class JanelaPedido : public Pedidos {
protected:
    JanelaPedido() { ui.acknowledgeOkBoxes(); }
};

// Goes the whole way a user does, from the order number typed in the billing window to the edit
// button, so it covers the installed callback as well as the order window.
TEST_F(JanelaPedido, EditarPedidoOfTheBillingWindowOpensTheOrderWindow) {
    exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA) SELECT 2 FROM DUAL WHERE 1 = 0");
    pedido(7, 2);
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B'");
    orders::instalaEdicaoPedido();
    struct Desinstala {
        // The callback belongs to the billing module and outlives the test. Resetting it in a
        // destructor puts it back to empty even when the test leaves early, so that later tests
        // don't inherit it.
        ~Desinstala() { billing::setEdicaoPedido({}); }
    } desinstala;
    auto* f = new TF_Faturamento(nullptr);
    // Locals are destroyed in reverse order, so this guard goes before desinstala and the callback
    // is still installed while the billing window is let go.
    ui::Released<TF_Faturamento> libera(f);
    f->show();
    f->edtPedidoExpedicao->setText("7");
    f->btnLocalizaPedidosClick();
    // The expectations inside the handler prove nothing if the window never opens, so the handler
    // sets this flag and the test checks it after the click.
    bool abriu = false;
    ui.onModal<TF_DigitacaoPedidoDetalhe>([&](TF_DigitacaoPedidoDetalhe& w) {
        abriu = true;
        EXPECT_TRUE(w.FEdicaoDoRomaneio);
        EXPECT_EQ(w.MainTable->state(), data::DatasetState::Edit);
        EXPECT_EQ(w.MainTable->fieldByName("NUMERO_PEDIDO").asInteger(), 7);
        EXPECT_EQ(w.B_FecharPedido->caption(), "&Fechar");
        EXPECT_FALSE(w.DBEdit4->enabled());   // an existing order keeps its client
        // The window runs inside the click below, so the handler has to leave it before the click
        // can return.
        w.B_SairClick();
    });
    f->btnEditarPedido->click();
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(F_DigitacaoPedido, nullptr);          // the list is freed with the window
    EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
}

// The list's own change permissions belong to its "Altera"; the billing path edits at once.
TEST_F(JanelaPedido, EditarPedidoOpensAShippedOrderWithoutTheListsChangePermission) {
    pedido(7, 1);
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B'");
    exec("UPDATE KALDO_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = 0");
    bool abriu = false;
    ui.onModal<TF_DigitacaoPedidoDetalhe>([&](TF_DigitacaoPedidoDetalhe& w) {
        abriu = true;
        EXPECT_EQ(w.MainTable->state(), data::DatasetState::Edit);
        w.B_SairClick();
    });
    ui::Component dono;
    // Calls the edit entry directly, without the billing window, so no callback has to be
    // installed here.
    orders::EditarPedido(&dono, 1, 7, rtl::DateTime::encode(2024, 6, 12));
    EXPECT_TRUE(abriu);
    // Looks through the whole message list and not just the last entry, because a permission
    // refusal could be followed by another message. The text is streamed so that a failure shows
    // which one it was.
    for (const auto& m : ui.messages()) EXPECT_EQ(m.text.find("sem permissão"), std::string::npos) << m.text;
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(JanelaPedido, TheShowSetsTheWindowUpForTheOrder) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET PED_EXIBIR_OBS_CORPO = 1, LAYOUT_EXPORTACAO_DADOS = 3");
    pedido(1);
    // Changes the stored order between pedido and abre: the values have to be in the row when the
    // show reads it.
    exec("UPDATE KALDO_VEN.PEDIDO SET DATA_ENTREGA = DATE '2024-06-13', SITUACAO_SINTEGRA = 'N'");
    abre(1);
    EXPECT_TRUE(janela->gbObsCorpoNota->visible());
    EXPECT_FALSE(janela->gbObsFaturamento->visible());
    EXPECT_FALSE(janela->Panel_EquipeVenda->visible());     // mode "R"
    EXPECT_FALSE(janela->DataEntrega_OK);                   // layout 3 asks a delivery date first
    EXPECT_TRUE(janela->CheckBox1->checked());
    EXPECT_TRUE(janela->AdrockDBDateTimeEdit1->enabled());
    EXPECT_TRUE(janela->btnHabilitaPedido->enabled());
    EXPECT_EQ(janela->txtSituacaoConsultaSefaz->caption(), "Não foi possível consultar...");
    EXPECT_EQ(janela->PageControl1->activePage(), janela->Tab_Produto);
    EXPECT_FALSE(janela->tabHistoricoReentrega->tabVisible());
    EXPECT_FALSE(janela->tabDistribuicaoRede->tabVisible());
    EXPECT_EQ(janela->Q_Item_Pedido->recordCount(), 1);
    // 50 is the value of the single item that pedido gives an order; the credit tests build their
    // sums on the same figure.
    EXPECT_DOUBLE_EQ(janela->Q_Item_Pedido->fieldByName("VALOR_TOTAL_GERAL_PEDIDO").asFloat(), 50);
    EXPECT_FALSE(janela->B_SolicitaCredito->visible());     // no credit-analysis permission row
}

// The credit request button follows the user's permission row of the current company only.
TEST_F(JanelaPedido, TheCreditRequestButtonFollowsTheUsersRowOfTheCompany) {
    // The control is on for all three cases, so the company on the permission row is the only
    // thing that differs between them.
    exec("UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1");
    // The user has one row in each case: for company 1 the button shows, for company 2 it does
    // not, and a row with a null company does not count as a row for every company.
    struct Caso {
        const char* empresa;
        bool visivel;
    } casos[] = {{"1", true}, {"2", false}, {"NULL", false}};
    pedido(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.empresa);
        // The order is inserted once, but the permission row is replaced in each round, so a row
        // of the previous case can't decide the next one.
        exec("DELETE FROM KALDO_VEN.PERMISSAO_ANALISE_CREDITO");
        // The company is joined in without quotes, which lets the text NULL become an SQL null and
        // not a string.
        exec(std::string("INSERT INTO KALDO_VEN.PERMISSAO_ANALISE_CREDITO (USERNAME, SOLICITAR_CREDITO, CODIGO_EMPRESA)"
                         " VALUES ('VENDAS', 1, ") + c.empresa + ")");
        abre(1);
        EXPECT_EQ(janela->B_SolicitaCredito->visible(), c.visivel);
        EXPECT_EQ(janela->B_SolicitaCredito->enabled(), c.visivel);
        // Closing here makes the next abre run the show again, which is where the button takes its
        // state from the new row.
        fecha();
    }
}

// A commercial section's link brings its price table; a link without one changes nothing.
TEST_F(JanelaPedido, ASectionTakesItsLinksPriceTableAndALinkWithoutOneChangesNothing) {
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, CODIGO_EMPRESA)"
         " VALUES (11, '11', 'TABELA ATACADO', 'UN', 1)");
    exec("INSERT INTO KALDO_VEN.SECAO_COMERCIAL (ID_SECAO_COMERCIAL, DESCRICAO) VALUES (1, 'FOOD SERVICE')");
    pedido(1);
    // With table 11 on the link, the order goes from table 10 to 11, gets the section's
    // description and has its table flag set. With a null table it keeps 10, the description stays
    // empty and the flag stays down.
    for (const char* tabela : {"11", "NULL"}) {
        SCOPED_TRACE(tabela);
        exec("DELETE FROM KALDO_VEN.SECAO_COMERCIAL_CLIENTE");
        exec(std::string("INSERT INTO KALDO_VEN.SECAO_COMERCIAL_CLIENTE (ID_SECAO_COMERCIAL, CODIGO_CLIENTE,"
                         " SEQUENCIAL_TABELA_PRECO) VALUES (1, 100, ") + tabela + ")");
        abre(1);
        const bool comTabela = std::string(tabela) != "NULL";
        // Lowered by hand, so that its value after the exit tells what the exit did and not what
        // the opening left behind.
        janela->TabelaPreco_OK = false;
        registro().fieldByName("ID_SECAO_COMERCIAL").setInteger(1);
        janela->DBEdit9Exit();
        EXPECT_EQ(registro().fieldByName("NUMERO_TABELA").asString(), comTabela ? "11" : "10");
        EXPECT_EQ(registro().fieldByName("DESCRICAO_SECAO_COMERCIAL").asString(), comTabela ? "FOOD SERVICE" : "");
        EXPECT_EQ(janela->TabelaPreco_OK, comTabela);
        // Drops the unsaved section before closing, so that the next case starts again from the
        // stored order with table 10.
        registro().cancel();
        fecha();
    }
}

// A return note is open only with a situation other than "F" and "C"; one without a situation is not.
TEST_F(JanelaPedido, AReturnNoteWithoutASituationIsRefused) {
    exec("INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, SOLICITAR_BOLETIM_OCORRENCIA)"
         " VALUES (1, 'DEVOLUCAO', 1)");
    // The insert names no situation, so this is the note without one. In SQL a comparison of null
    // with 'F' or 'C' is never true, not even "different from", which agrees with the refusal
    // expected here.
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, CODIGO_EMPRESA,"
         " SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (77, 1234, '1', 1, 1)");
    pedido(1);
    abre(1);
    // The field takes the note's sequential, 77, and not its printed number, 1234.
    registro().fieldByName("NOTA_DEVOLUCAO").setInteger(77);
    EXPECT_THROW(janela->DBNotaDevolucaoExit(), rtl::Abort);
    // An ASSERT and not an EXPECT, because the next check dereferences the message and must not
    // run without one.
    ASSERT_TRUE(ui.lastMessage());
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! Nota de Devolução não está aberta ou não pertence ao cliente informado neste "
                                      "pedido! Por favor Verifique!");
    EXPECT_FALSE(janela->NotaDevolucao_Ok);
    registro().cancel();
}

// The return-bulletin area serves orders of the bulletin windows, which this system has not:
// it stays hidden, and its entries say nothing when reached.
TEST_F(JanelaPedido, TheReturnBulletinAreaStaysHiddenAndSilent) {
    pedido(1);
    abre(1);
    EXPECT_FALSE(janela->pnlBoletim->visible());
    EXPECT_FALSE(janela->mnuBoletim->visible);
    EXPECT_FALSE(janela->mnuComposicao->visible);
    // Opening the order may already have left messages, so the test compares the count before and
    // after and does not ask for an empty list.
    const std::size_t antes = ui.messages().size();
    // The handlers are called directly, so being hidden does not shield them: they must stay
    // silent by themselves. An entry with no handler at all passes too.
    for (ui::MenuItem* m : {janela->mnuBoletim, janela->mnuComposicao})
        if (m->onClick) m->onClick();
    for (ui::Button* b : {janela->B_AdicionaItens, janela->B_AdicionaComposicao})
        if (b->onClick) b->onClick();
    EXPECT_EQ(ui.messages().size(), antes);
}

TEST_F(JanelaPedido, ATransferOrderIsOnlyShown) {
    pedido(1);
    // The row points at order 1 through TRANSF_SEQUENCIAL_PEDIDO; this link is what makes the
    // order a transfer order when it opens.
    exec("INSERT INTO KALDO_PCP.ORDEM_TRANSFERENCIA (ID_ORDEM_TRANSFERENCIA, TRANSF_SEQUENCIAL_PEDIDO) VALUES (1, 1)");
    abre(1);
    EXPECT_EQ(ui.lastMessage()->text, "Pedido Gerado Automaticamente através do processo de Ordem de Transferência. "
                                      "Somente é permitido visualizar os dados");
    EXPECT_FALSE(janela->B_Grava->enabled());
    EXPECT_TRUE(janela->B_Sair->enabled());
    // The disabled button is not the only barrier: Grava itself aborts, so other callers can't
    // save the order either.
    EXPECT_THROW(janela->Grava(), rtl::Abort);
}

// Enters the agent first and the client second, because several of the terms that the client's
// exit fills in come from the agent: the default category, the only table and the only charge
// species.
TEST_F(JanelaPedido, TheClientOfANewOrderBringsItsTerms) {
    novo();
    EXPECT_TRUE(janela->DBEdit4->enabled());
    data::Query& q = registro();
    // 50 is the agent's entity code. The exit handler finds the agent behind it and stores his own
    // code, 5, in CODIGO_REPRESENTANTE.
    q.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setInteger(50);
    janela->DBEdit1Exit();
    EXPECT_TRUE(janela->Agente_OK);
    EXPECT_EQ(q.fieldByName("CODIGO_REPRESENTANTE").asInteger(), 5);
    // The enter handler runs before the new code is set, as it would when a user moves into the
    // edit; the other tests that pick a client keep the same order.
    janela->DBEdit4Enter();
    q.fieldByName("CODIGO_ENTIDADE_CLIENTE").setInteger(100);
    bool itemPedido = false;
    // Has to be registered before DBEdit4Exit, because the item window opens from inside that call
    // once the terms are settled.
    ui.onModal<TF_DigitacaoPedidoDetalheProduto>([&](TF_DigitacaoPedidoDetalheProduto& w) {
        itemPedido = true;
        w.B_Sair->click();
    });
    janela->DBEdit4Exit();
    EXPECT_EQ(q.fieldByName("CODIGO_CLIENTE").asInteger(), 100);
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_REGIAO_VENDA").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("REGIAO_VENDA").asString(), "Capital");
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").asInteger(), 1);    // the agent's default category
    EXPECT_EQ(q.fieldByName("NUMERO_TABELA").asString(), "10");               // the agent's only table, locked
    EXPECT_EQ(q.fieldByName("CODIGO_CONDICAO_PAGAMENTO").asInteger(), 20);     // the only condition that fits
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").asInteger(), 20);
    EXPECT_EQ(q.fieldByName("ID_ESPECIE_COBRANCA").asInteger(), 30);           // the agent's only species
    EXPECT_EQ(q.fieldByName("DESCR_VALOR_MIN_PARCELA").asString(), "Não há");
    EXPECT_TRUE(janela->Cliente_OK && janela->Categoria_OK && janela->TabelaPreco_OK && janela->CondicaoPagamento_OK);
    // Every flag settled: the item window was asked for.
    EXPECT_TRUE(itemPedido);
    // the item action saved the order first
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO")), 1);
    // The observations are a separate query that belongs to the list and not to this window. It is
    // put into edit only from Browse, since the save may have left it already editing or
    // inserting.
    if (lista->Q_Observacoes->state() == data::DatasetState::Browse) lista->Q_Observacoes->edit();
    lista->Q_Observacoes->fieldByName("OBSERVACAO").setString("Portão 2");
    janela->Grava();
    // Still one row: the second save updates the order that the item action had stored and does
    // not insert another.
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO")), 1);
    EXPECT_EQ(data::valueAsString(valor("SELECT OBSERVACAO FROM KALDO_VEN.PEDIDO")), "Portão 2");
}

// The table's negotiation type is taken as it stands: none is no negotiation by item.
TEST_F(JanelaPedido, ATableWithoutANegotiationTypeNegotiatesNoQuantityPerItem) {
    // The unit variation is switched on while the type is null, so the test shows that the
    // variation alone does not turn on negotiation by item.
    exec("UPDATE KALDO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = NULL, VARIACAO_UNIDADE_VENDIDA = 1");
    novo();
    data::Query& q = registro();
    q.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setInteger(50);
    janela->DBEdit1Exit();
    janela->DBEdit4Enter();
    q.fieldByName("CODIGO_ENTIDADE_CLIENTE").setInteger(100);
    ui.onModal<TF_DigitacaoPedidoDetalheProduto>([](TF_DigitacaoPedidoDetalheProduto& w) { w.B_Sair->click(); });
    janela->DBEdit4Exit();
    EXPECT_EQ(q.fieldByName("NUMERO_TABELA").asString(), "10");
    // The null is copied to the order as it is; the exit does not put a default type in its place.
    EXPECT_TRUE(q.fieldByName("TIPO_QTDE_NEGOCIADA").isNull());
    EXPECT_FALSE(lista->vQtdeNegociadaPorItem);
    EXPECT_FALSE(lista->vExibirQtdeNegociadaMixProduto);
}

TEST_F(JanelaPedido, AClientOfAnotherAgentIsRefused) {
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (200, 200, 'BETA', 1)");
    // The client lies in region 1, the same region that the accepted client 100 brings, and
    // nothing ties it to agent 5. The region therefore can't be the cause of the refusal, although
    // the message names both.
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, SEQUENCIAL_REGIAO_VENDA) VALUES (200, 200, 1)");
    novo();
    registro().fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setInteger(50);
    janela->DBEdit1Exit();
    janela->DBEdit4Enter();
    registro().fieldByName("CODIGO_ENTIDADE_CLIENTE").setInteger(200);
    EXPECT_THROW(janela->DBEdit4Exit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text,
              "Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda informada!");
    // Besides aborting, the handler clears the refused code, so the record does not keep a client
    // that was turned down.
    EXPECT_TRUE(registro().fieldByName("CODIGO_ENTIDADE_CLIENTE").isNull());
}

// Each term is tried with a value that must fail. Category and table are put back to good values
// before the next term is tried, so that a later refusal has only one possible cause.
TEST_F(JanelaPedido, TermsTheClientOrTheAgentDoNotAdmitAreRefused) {
    pedido(1);
    abre(1);
    data::Query& q = registro();
    q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setInteger(99);
    EXPECT_THROW(janela->DBEdit3Exit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text,
              "Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou Representante, ou se está ativa!");
    q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setInteger(1);
    // Table 11 exists but is linked to neither the client nor the agent, so it is refused for whom
    // it belongs to and not for being unknown.
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO) "
         "VALUES (11, '11', 'OUTRA', 'UN')");
    q.fieldByName("NUMERO_TABELA").setString("11");
    EXPECT_THROW(janela->DBEdit5Exit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
    q.fieldByName("NUMERO_TABELA").setString("10");
    // The counterpart of the refusal: table 10 passes the same check, and the exit fills in its
    // description.
    janela->DBEdit5Exit();
    EXPECT_EQ(q.fieldByName("DESCRICAO_TABELA_PRECO").asString(), "TABELA VAREJO");
    // Condition 21 exists as well, and no row authorizes it for the client.
    exec("INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, DESCRICAO)"
         " VALUES (21, 21, 'A VISTA')");
    q.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setInteger(21);
    EXPECT_THROW(janela->DBEdit6Exit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Esta Condição de Pagamento não é autorizada para este Cliente!");
    // A code 0 that names no condition is neither checked nor cleared.
    ui.clearRecords();
    q.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setInteger(0);
    janela->DBEdit6Exit();
    EXPECT_TRUE(ui.messages().empty());
    // The 21 comes from the refused attempt above, whose exit had filled in the sequential before
    // it aborted. The exit with code 0 leaves it as it was.
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").asInteger(), 21);
}

// "..." of the category lists the categories of the company's filter, the link's default first,
// then the category's own.
// A client's table link counts as the client's own whatever its cancellation mark: the check
// and the list take the client's links, and the agent's tables are then not his.
TEST_F(JanelaPedido, AClientsCancelledTableLinkStillMakesTheTableHis) {
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO) "
         "VALUES (11, '11', 'OUTRA', 'UN')");
    exec("INSERT INTO KALDO_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, CANCELADO) VALUES (100, 11, 1)");
    pedido(1);
    abre(1);
    data::Query& q = registro();
    q.fieldByName("NUMERO_TABELA").setString("11");
    janela->DBEdit5Exit();
    EXPECT_EQ(q.fieldByName("DESCRICAO_TABELA_PRECO").asString(), "OUTRA");
    // Table 10 is accepted in the previous test, where the client has no links. One link row of
    // the client's own, cancelled or not, is enough for the agent's tables to stop counting.
    q.fieldByName("NUMERO_TABELA").setString("10");
    EXPECT_THROW(janela->DBEdit5Exit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
    std::string sql;
    // The query text is handed back through the second argument. Finding the client's link table
    // in it shows that the list draws on the same rows as the check in DBEdit5Exit.
    janela->alimentaSqlTabelaPreco("L", sql);
    EXPECT_NE(sql.find("CLIENTE_TABELA_PRECO"), std::string::npos);
}

TEST_F(JanelaPedido, TheCategorySearchListsTheCategoriesOfTheFilter) {
    // Category 2 is marked as default on the category itself but not on its links, while category
    // 3 is the reverse for the client. That 3 is then offered before 2 shows that the link's mark
    // ranks above the category's.
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, CATEGORIA_DEFAULT, "
         "PERMISSAO_EMPRESA) VALUES (2, 'BONIFICACAO', 1, 1, 0)");
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, PERMISSAO_EMPRESA) "
         "VALUES (3, 'TROCA', 1, 0)");
    // DEFAULT is a reserved word in SQL, so as a column name it has to stand in double quotes.
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE, \"DEFAULT\") "
         "VALUES (2, 5, 0)");
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO_CLIENTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, \"DEFAULT\") "
         "VALUES (3, 100, 1)");
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO_CLIENTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, \"DEFAULT\") "
         "VALUES (2, 100, 0)");
    // The search window is a global that has to exist before the button is clicked, so the test
    // creates it once for all four cases.
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    struct Caso {
        int filtro;
        std::vector<std::string> codigos;   // in the order offered
    };
    // Filter 0 offers the agent's categories (1, 2), filter 1 the client's (3, 2), filter 2 the
    // agent's and then the client's, and filter 3 the client's and then the agent's. Category 2 is
    // linked to both, so filters 2 and 3 list it twice: the two parts are joined without removing
    // duplicates.
    for (const Caso& c : {Caso{0, {"1", "2"}}, Caso{1, {"3", "2"}}, Caso{2, {"1", "2", "3", "2"}}, Caso{3, {"3", "2", "1", "2"}}}) {
        SCOPED_TRACE(c.filtro);
        exec("UPDATE KALDO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = " + std::to_string(c.filtro));
        pedido(1);
        abre(1);
        std::vector<std::string> oferecidos;
        ui.onModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& f) {
            // Reads the codes from the first column while the window is still open, walking from
            // the first row because the cursor may stand elsewhere.
            for (f.Query->first(); !f.Query->eof(); f.Query->next()) oferecidos.push_back(f.Query->fields().at(0)->asString());
            f.B_Cancela->click();
        });
        // Removes whatever the opening reported, so that the emptiness check after the click
        // speaks only of the search.
        ui.clearRecords();
        janela->B_Categoria->userClick();
        EXPECT_EQ(oferecidos, c.codigos);
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().front();
        fecha();
        // The next round inserts order 1 again, so the old one has to go, items before the order
        // they belong to.
        exec("DELETE FROM KALDO_VEN.ITEM_PEDIDO");
        exec("DELETE FROM KALDO_VEN.PEDIDO");
    }
    F_PesquisaGlobal5->release();
    // The pointer is global; without this reset later code would see a window that has been
    // released.
    F_PesquisaGlobal5 = nullptr;
}

TEST_F(JanelaPedido, FreightModalitiesOtherThanZeroAndThreeLockTheCharge) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_FRETE_PEDIDO = 1");
    pedido(1);
    // The order starts with a charge and a value of 35, so that the zeros expected below are the
    // work of the modality change.
    exec("UPDATE KALDO_VEN.PEDIDO SET COBRAR_FRETE_VENDA = 1, VALOR_FRETE = 35");
    abre(1);
    EXPECT_TRUE(janela->cxDBCheckBox1->enabled());
    registro().fieldByName("CODIGO_MODALIDADE_FRETE").setInteger(1);
    // Choosing modality 1 does three things: it disables the charge box, sets the charge flag from
    // 1 and the value from 35 to zero, and makes the value edit read-only.
    janela->dblkModalidadeFreteCloseUp();
    EXPECT_FALSE(janela->cxDBCheckBox1->enabled());
    EXPECT_EQ(registro().fieldByName("COBRAR_FRETE_VENDA").asInteger(), 0);
    EXPECT_EQ(registro().fieldByName("VALOR_FRETE").asFloat(), 0);
    EXPECT_TRUE(janela->edtValorFrete->readOnly());
}

TEST_F(JanelaPedido, TheClientsOwnModalityComesFirstUnlessTheCompanysIsLower) {
    // The client has modality 1 and the company's default is 0. As 0 is the lower of the two, the
    // company's comes first here.
    exec("UPDATE KALDO_FIN.CLIENTE SET CODIGO_MODALIDADE_FRETE = 1, COBRAR_FRETE_VENDA = 0");
    pedido(1);
    abre(1);
    janela->Q_ModalidadePadrao->first();
    EXPECT_EQ(janela->Q_ModalidadePadrao->fieldByName("CODIGO_MODALIDADE_FRETE").asInteger(), 0);   // company default 0
    EXPECT_EQ(janela->Q_ModalidadePadrao->fieldByName("DESC_MODALIDADE").asString(), "0 - REMETENTE");
}

TEST_F(JanelaPedido, TheDiscountsTabStoresTheConditionsDiscounts) {
    exec("UPDATE KALDO_FIN.REPRESENTANTE SET DESCONTO_CONCEDIDO = 1");
    // Only the financial discount is given: 2 is the discount itself and 4 its upper bound. That
    // is why the special discount panel stays hidden.
    exec("INSERT INTO KALDO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_REPRESENTANTE, DESCONTO_FINANCEIRO,"
         " DESCONTO_FINANCEIRO_ATE) VALUES (1, 5, 2, 4)");
    pedido(1);
    abre(1);
    EXPECT_TRUE(janela->TabSheet1->tabVisible());
    EXPECT_TRUE(janela->pnlDescontoFinanceiro->visible());
    EXPECT_FALSE(janela->edtDescontoFinanceiro->enabled());
    EXPECT_FALSE(janela->pnlDescontoEspecial->visible());
    EXPECT_EQ(registro().fieldByName("DESCONTO_DUPLICATA").asFloat(), 2);
    EXPECT_EQ(janela->financeiro_ate, 4);
    // Nothing is typed before the save. The 2 that the opening put into the record must reach the
    // table by itself.
    janela->Grava();
    EXPECT_EQ(data::valueAsFloat(valor("SELECT DESCONTO_DUPLICATA FROM KALDO_VEN.PEDIDO")), 2);
}

// Common ground for the credit tests: a category that blocks by limit with a tolerance of 10, a
// blocking client with a limit of 100 and one order worth 50. The order is inserted but not
// opened, so each test can still change rows before its own abre.
class CreditoPedido : public JanelaPedido {
protected:
    CreditoPedido() {
        exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1, TOLERANCIA = 10");
        exec("UPDATE KALDO_FIN.CLIENTE SET BLOQUEIO_LIMITE = 1, LIMITE_CREDITO = 100");
        pedido(1, 1);   // 50 of value
    }
};

TEST_F(CreditoPedido, AvailableCreditCountsTheCategorysTolerance) {
    abre(1);
    ASSERT_TRUE(janela->Q_Credito_Cliente->active());
    // The available amount is read from the window's query and used as the boundary: exactly that
    // much passes and one cent more does not, so the comparison is strict.
    const double disponivel = janela->Q_Credito_Cliente->fieldByName("VALOR_DISPONIVEL").asFloat();
    EXPECT_FALSE(janela->UltrapassouLimiteCredito(false, disponivel));
    EXPECT_TRUE(janela->UltrapassouLimiteCredito(false, disponivel + 0.01));
    EXPECT_DOUBLE_EQ(janela->Q_Credito_Cliente->fieldByName("VALOR_TOLERANCIA_CTG").asFloat(), 10);
}

TEST_F(CreditoPedido, ACardOrderPassesCreditAndOrderLimitsButNotTheDailyOne) {
    exec("UPDATE KALDO_FIN.CLIENTE SET LIMITE_PEDIDO = 60");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (31, 'CT', 'CARTAO')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA) VALUES (5, 31)");
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 31");
    pedido(2, 1);
    // These two would change the outcome if they counted: the day would have used 150 of 60, and a
    // day that is used up passes, as the next test shows.
    pedido(3, 1, "C");   // cancelled, and without a situation: neither counts
    pedido(4, 1, "");
    abre(1);
    EXPECT_FALSE(janela->UltrapassouLimiteCredito(false, 1e6));
    EXPECT_FALSE(janela->UltrapassouLimitePedido(1e6));
    // Other orders of the day use 50 of the 60: what is left (10) is below 50 + 1.
    EXPECT_TRUE(janela->UltrapassouLimiteDia(1));
}

TEST_F(CreditoPedido, TheOrderLimitFallsBackToTheChainsAndADayUsedUpPasses) {
    // Client 100 has no order limit of its own here, so the 5000 of the client whose CGC matches
    // its CGC_MATRIZ applies. The order already holds 50, so 4950 more just fits and 4950.01 does
    // not.
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, CGC, LIMITE_PEDIDO) VALUES (900, '99888777000100', 5000)");
    exec("UPDATE KALDO_FIN.CLIENTE SET CGC_MATRIZ = '99888777000100' WHERE CODIGO_CLIENTE = 100");
    abre(1);
    EXPECT_FALSE(janela->UltrapassouLimitePedido(4950));
    EXPECT_TRUE(janela->UltrapassouLimitePedido(4950.01));
    fecha();
    // The chain link is still in place. With the chain's 5000 the amount of 1e6 would be refused,
    // so a negative own limit means no limit and does not fall back to the chain.
    exec("UPDATE KALDO_FIN.CLIENTE SET LIMITE_PEDIDO = -1 WHERE CODIGO_CLIENTE = 100");
    abre(1);
    EXPECT_FALSE(janela->UltrapassouLimitePedido(1e6));      // a negative limit is none
    fecha();
    // The limit of 40 is less than the 50 that order 2 uses on the same day, so nothing is left
    // (40 - 50 = -10), and in that case the daily check lets any amount through.
    exec("UPDATE KALDO_FIN.CLIENTE SET LIMITE_PEDIDO = 40 WHERE CODIGO_CLIENTE = 100");
    exec("UPDATE KALDO_FIN.CLIENTE SET CGC_MATRIZ = NULL WHERE CODIGO_CLIENTE = 100");
    pedido(2, 1);
    abre(1);
    EXPECT_FALSE(janela->UltrapassouLimiteDia(1e6));         // the day's other orders used it all
}

TEST_F(CreditoPedido, ReplicatedFiguresAreRefreshedOncePerChange) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_LIMITE_CREDITO_RPL = 1");
    abre(1);
    // Opening the order has already refreshed the figures once, which is why the button below asks
    // a second question about a recent update.
    EXPECT_TRUE(janela->vExecutouAtualizacaoLimiteCredCliente);
    EXPECT_TRUE(janela->memoObservacaoAtualizacao->visible());
    EXPECT_EQ(janela->Q_Credito_Cliente->fieldByName("OBSERVACAO_ATUALIZACAO").asString().empty(), false);
    // The answers are matched by a piece of the question's text and must be queued before the
    // click. scriptDone then proves that both questions were asked; the No declines the repeated
    // refresh.
    ui.answerNext("Deseja sincronizar", ui::Result_Yes);
    ui.answerNext("já atualizou os dados recentemente", ui::Result_No);
    janela->btnAtualizaLimiteCreditoClick();
    EXPECT_TRUE(ui.scriptDone());
}

// Without species of its own the client takes the species of its latest billed order of the
// category; an order without a creation date is not the latest.
TEST_F(JanelaPedido, TheDefaultSpeciesIsTheOneOfTheLatestBilledOrder) {
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (31, 'CA', 'CARTEIRA')");
    pedido(7);
    for (int seq : {8, 9}) pedido(seq, 0, "F");
    exec("UPDATE KALDO_VEN.PEDIDO SET DATA_CRIACAO = DATE '2024-06-01' WHERE SEQUENCIAL_PEDIDO = 8");
    // Order 9 has the highest number but no creation date. Choosing by number, or by a descending
    // sort that puts nulls first, would give its species 31; the dated order 8 gives 30.
    exec("UPDATE KALDO_VEN.PEDIDO SET DATA_CRIACAO = NULL, ID_ESPECIE_COBRANCA = 31 WHERE SEQUENCIAL_PEDIDO = 9");
    abre(7);
    EXPECT_EQ(janela->buscaEspecieCobrancaPadrao(20, 1, 100, 1), 30);
}

} // namespace
