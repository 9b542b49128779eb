// The billing window's other actions: ticking, grouping and transport checks, the
// billing-date control and its dashboard, the expedition tab's actions and the
// expedition login.
#include "billing/Romaneios.h"
#include "billing/U_DocumentosInconsistentes.h"
#include "billing/U_ExpedicaoLogin.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Agrupar_Romaneios.h"
#include "integrations/U_IntegracaoMonitoramentoViagens.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Sqlite.h"
#include "tests/billing/JanelaFaturamento.h"

using data::Value;
using rtl::DateTime;

namespace {

// Sets up the rows for the tests below. Most tests insert them before abre(), so that the window
// finds them on opening; a row changed later is there to show whether an action reads the database
// again.
class Acoes : public JanelaFaturamento {
protected:
    // GoogleTest builds a new fixture for each test, so this setting is in place before any test
    // body runs. Tests that need further parameters update the same table themselves.
    Acoes() {
        exec("UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_CONTROLE_DT_FATURAMENTO = 1");
    }
    // A list billed with its invoice ('I' printed: the list counts as authorised).
    void faturada(int seq, const char* situacaoNota, const char* nfe = "A", int forma = 1,
                  DateTime saida = DateTime::encode(2024, 6, 12)) {
        // Every other key comes from the list's number: list 2 gets order 20, invoice 20 and
        // electronic document 20. The tests rely on this when they name orders such as 950 or 1200
        // directly.
        romaneio({.seq = seq, .placa = "ABC1D23", .uf = "SP", .lacre = "L1"});
        pedido(seq * 10, seq, "F");
        nota(seq * 10, seq * 10, situacaoNota, saida);
        exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO, ESPECIE, NUMERO_DOCUMENTO) "
             "VALUES (:s, :n, :f, 'NFE', :s)",
             binds({{"s", seq * 10}, {"n", nfe}, {"f", forma}}));
        // Ties the sale invoice to the electronic document inserted above, which carries the
        // status and the emission form.
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = :s WHERE SEQUENCIAL_NOTA_SAIDA = :s", binds({{"s", seq * 10}}));
    }
    // Returns the numbers stored under one key of the IN-list table, sorted so that a test can
    // compare them with a plain vector. Key 14 holds the lists to group and key 99 those taken
    // from the dashboard.
    std::vector<long long> chaves(int chave) {
        std::vector<long long> r;
        for (auto& l : query("SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = :c ORDER BY NUMERO", binds({{"c", chave}}))
                           .rows)
            r.push_back(data::valueAsInteger(l[0]));
        return r;
    }
    // The id is 100 plus the day, so day 12 becomes 112 and two different days can be opened in
    // one test without a clash. 'A' is the open state.
    void diaAberto(int dia = 12) {
        exec("INSERT INTO KALDO_FIS.CONTROLE_DATA_FATURAMENTO (ID_CONTROLE_DATA_FATURAMENTO, CODIGO_EMPRESA, "
             "DATA_FATURAMENTO, SITUACAO) VALUES (:i, 1, :d, 'A')",
             binds({{"i", 100 + dia}, {"d", DateTime::encode(2024, 6, dia)}}));
    }
};

} // namespace

TEST_F(Acoes, SelectAllReloadsAndInvertFlipsEveryTick) {
    faturada(1, "I");
    faturada(2, "G");
    auto& f = abre();
    marca(f, 1);
    // With list 1 ticked out of two, the count is 1 before and after the inversion. The check on
    // the ticked number, now 2, is what proves that both ticks changed.
    f.b_InverterSelecao->click();
    EXPECT_EQ(f.QuantidadeRomaneiosSelecionados(), 1);
    EXPECT_EQ(f.RomaneioMarcado(), Value(2));
    exec("DELETE FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 2");   // gone from the next reading
    // List 2 has lost its order, so it drops out of a new reading. A count of one row shows that
    // selecting all queried again instead of ticking the rows already loaded.
    f.b_SelecionarTodos->click();
    EXPECT_EQ(f.Q_Romaneio->recordCount(), 1);
    EXPECT_EQ(f.QuantidadeRomaneiosSelecionados(), 1);
    f.b_DesmarcarTodos->click();
    EXPECT_EQ(f.QuantidadeRomaneiosSelecionados(), 0);
}

TEST_F(Acoes, GroupingChecksTheTickedListsBeforeTheGroupingWindow) {
    faturada(1, "I");
    faturada(2, "G");   // billed, not authorised
    auto& f = abre();
    // With nothing ticked the refusal comes before any question: no answer has been scripted yet.
    EXPECT_THROW(f.b_Agrupar->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Selecione um romaneio para continuar.");

    marca(f, 1);
    // The No must stop the action before the ticked lists are stored, hence the empty key 14
    // afterwards.
    ui.answerNext("Deseja agrupar os romaneios? Esse processo não poderá ser desfeito.", ui::Result_No);
    f.b_Agrupar->click();
    EXPECT_TRUE(chaves(14).empty());

    // One authorised list alone passes every comparison and goes to the grouping window.
    ui.answerNext("Deseja agrupar os romaneios?", ui::Result_Yes);
    ui.onModal<TF_Faturamento_Agrupar_Romaneios>([&](TF_Faturamento_Agrupar_Romaneios& a) {
        EXPECT_EQ(a.grdRomaneio->view()->displayRowCount(), 1);
        a.B_Sair->click();
    });
    f.b_Agrupar->click();
    // After the Yes the list is stored under key 14, and the grouping query returns that same
    // single list.
    EXPECT_EQ(chaves(14), std::vector<long long>{1});
    EXPECT_EQ(f.Q_AgruparRomaneios->recordCount(), 1);

    marca(f, 2);
    // The Yes is scripted although the action fails, because the comparison of the lists runs
    // after the question.
    ui.answerNext("Deseja agrupar os romaneios?", ui::Result_Yes);
    EXPECT_THROW(f.b_Agrupar->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text,
              "Para continuar todos os romaneios selecionados devem estar \"Faturados\" e \"Autorizados\".");
    // Confirms that each scripted answer and window was used, so a question that was never asked
    // also fails the test.
    EXPECT_TRUE(ui.scriptDone());
}

// The lists' fields are compared as stored: only the MDF-e, the master and "RM" are trimmed.
TEST_F(Acoes, GroupingComparesThePlateAsStored) {
    faturada(1, "I");
    faturada(2, "I");
    // faturada gives both lists the same plate, so the trailing blank is their one difference.
    // "ABC1D23" and "ABC1D23 " must count as two plates.
    exec("UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = 'ABC1D23 ' WHERE SEQUENCIAL_ROMANEIO = 2");
    auto& f = abre();
    marca(f, 1);
    marca(f, 2);
    ui.answerNext("Deseja agrupar os romaneios?", ui::Result_Yes);
    EXPECT_THROW(f.b_Agrupar->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Para continuar todos os romaneios selecionados devem ter a mesma \"Placa\".");
}

// Back from the grouping window the list is read again and stays on the load list it was on.
TEST_F(Acoes, GroupingWindowClosedKeepsTheCurrentList) {
    exec("UPDATE KALDO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'OUTR' WHERE CODIGO_EMPRESA = 1");
    faturada(1, "I");
    faturada(2, "I");
    auto& f = abre();
    marca(f, 1);
    // Moves to the second row on purpose: a reload that simply went back to the top would
    // otherwise pass unnoticed.
    f.Q_Romaneio->first();
    f.Q_Romaneio->next();
    Value atual = f.Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO");
    ui.answerNext("Deseja agrupar os romaneios?", ui::Result_Yes);
    ui.onModal<TF_Faturamento_Agrupar_Romaneios>([&](TF_Faturamento_Agrupar_Romaneios& a) { a.B_Sair->click(); });
    f.b_Agrupar->click();
    EXPECT_EQ(f.Q_Romaneio->recNo(), 2);
    EXPECT_EQ(f.Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO"), atual);

    // A period chosen but not searched yet is left for the next search.
    f.ComboPeriodo->setItemIndex(billing::PeriodoPersonalizado);
    // The custom period without a start date is a half-made choice. The reload after grouping has
    // to keep to the last search, so both lists remain and no message about the period appears.
    f.DataInicial->clear();
    marca(f, 1);
    ASSERT_TRUE(f.Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", atual));
    // Forgets the earlier messages, so that the count below covers this grouping alone.
    ui.clearRecords();
    ui.answerNext("Deseja agrupar os romaneios?", ui::Result_Yes);
    ui.onModal<TF_Faturamento_Agrupar_Romaneios>([&](TF_Faturamento_Agrupar_Romaneios& a) { a.B_Sair->click(); });
    f.b_Agrupar->click();
    EXPECT_EQ(ui.messages().size(), 1u) << ui.lastMessage()->text;   // the question only
    EXPECT_EQ(f.Q_Romaneio->recordCount(), 2);
    EXPECT_EQ(f.Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO"), atual);
}

TEST_F(Acoes, GroupingMovesEveryOrderAndInvoiceToTheSmallestList) {
    // The numbers are given out of order, so the smallest list, 95, is neither the first created
    // nor the first ticked.
    for (int seq : {120, 95, 130}) faturada(seq, "I");
    pedido(1201, 120, "F");
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_EMPRESA = 2 WHERE SEQUENCIAL_PEDIDO = 1201");
    // Company 1 has loading positions 3 in list 95, 1 in list 120 and 1 in list 130. Order 1201,
    // at position 2, was moved to company 2 above.
    for (auto [p, o] : {std::pair{950, 3}, {1200, 1}, {1201, 2}, {1300, 1}})
        exec("UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :o WHERE SEQUENCIAL_PEDIDO = :p", binds({{"o", o}, {"p", p}}));
    auto& f = abre();
    for (int seq : {120, 95, 130}) marca(f, seq);
    ui.answerNext("Deseja agrupar os romaneios?", ui::Result_Yes);
    ui.onModal<TF_Faturamento_Agrupar_Romaneios>([&](TF_Faturamento_Agrupar_Romaneios& a) {
        auto* v = a.grdRomaneio->view();
        // The target list is the first row of the window, whatever the order of ticking.
        EXPECT_EQ(v->value(v->displayRows().front(), "SEQUENCIAL_ROMANEIO"), Value(95));
        ui.answerNext("Deseja agrupar os romaneios? Esse processo não poderá ser desfeito.", ui::Result_No);
        a.B_Grava->click();
        EXPECT_EQ(a.modalResult(), ui::Result_None);   // No: nothing moved, the window stays
        EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 95").rows[0][0], Value(1));
        ui.answerNext("Deseja agrupar os romaneios? Esse processo não poderá ser desfeito.", ui::Result_Yes);
        a.B_Grava->click();
    });
    f.b_Agrupar->click();
    // Order 950 stays at position 3 with no former list. Orders 1200 and 1300 continue from there
    // as 4 and 5, while 1201 starts at 1 because list 95 held nothing of company 2. The moved
    // orders keep their old list in SEQUENCIAL_ROMANEIO_ANTERIOR.
    EXPECT_EQ(query("SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_ANTERIOR, ORDEM_CARREGAMENTO "
                    "FROM KALDO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO")
                  .rows,
              (std::vector<std::vector<Value>>{{950, 95, Value(), 3},
                                               {1200, 95, 120, 4},
                                               {1201, 95, 120, 1},   // numbered within its own company
                                               {1300, 95, 130, 5}}));
    // One distinct value means that the invoices of all three lists followed their orders.
    EXPECT_EQ(query("SELECT DISTINCT SEQUENCIAL_ROMANEIO FROM KALDO_MAT.NOTA_SAIDA").rows,
              (std::vector<std::vector<Value>>{{95}}));
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO").rows[0][0], Value(3));   // the emptied lists stay
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Acoes, TransportActionsNeedAuthorisedLists) {
    faturada(1, "I");
    faturada(2, "G");
    exec("UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 1, UTILIZA_MONITORAMENTO_VIAGEM = 1, "
         "LAYOUT_INTEGRACAO = 'T'");
    auto& f = abre();
    EXPECT_THROW(f.b_MultiCTe->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Não foi selecionado um romaneio para realizar a integração Multi CTe.");
    EXPECT_THROW(f.b_Monitoramento->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Não foi selecionado um romaneio para realizar o monitoramento.");
    marca(f, 1);
    marca(f, 2);
    // With two lists ticked, the Multi CTe action objects to their number before it looks at their
    // status. Monitoring accepts several lists and so gets as far as the status, where list 2 with
    // 'G' is refused.
    EXPECT_THROW(f.b_MultiCTe->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "É permitido selecionar apenas 1 romaneio para realizar a integração Multi CTe.");
    EXPECT_THROW(f.b_Monitoramento->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Para continuar todas as NFes devem estar na situação \"Autorizado\".");
    // Clears the ticks first; with list 2 still ticked the action would refuse again for having
    // two lists.
    f.MarcaRomaneiosEDoc(0);
    marca(f, 1);
    // This window is matched by its class name, so the handler receives it as a plain form.
    ui.onModal("TF_MultiCTe", [](ui::Form& w) {
        EXPECT_EQ(w.caption(), "Multi CTe");
        w.setModalResult(ui::Result_Cancel);
    });
    f.b_MultiCTe->click();   // the one authorised list opens in the transport-platform window
    EXPECT_TRUE(ui.scriptDone());
    // Trip monitoring opens its window on the ticked list; with Ravex without "Resolve".
    exec("UPDATE KALDO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'X'");
    // The window read its parameters when it opened; closing and opening the query makes it see
    // the layout just changed.
    f.Q_Parametros->close();
    f.Q_Parametros->open();
    ui.onModal<TF_IntegracaoMonitoramentoViagens>([](TF_IntegracaoMonitoramentoViagens& w) {
        EXPECT_EQ(w.vSequencialRomaneio, 1);
        EXPECT_EQ(w.vForm, "Faturamento");
        EXPECT_FALSE(w.btnCorrige->visible());
        EXPECT_EQ(w.btnCancela->left(), 81);
        w.setModalResult(ui::Result_Cancel);
    });
    f.b_Monitoramento->click();
    EXPECT_TRUE(ui.scriptDone());
    // With Trafegus a pending status is reset, stored before the window waits.
    exec("UPDATE KALDO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'T'");
    exec("UPDATE KALDO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'P' WHERE SEQUENCIAL_ROMANEIO = 1");
    f.Q_Parametros->close();
    f.Q_Parametros->open();
    ui.onModal<TF_IntegracaoMonitoramentoViagens>([&](TF_IntegracaoMonitoramentoViagens& w) {
        // Checked while the window is still open, because after it closes a late commit would look
        // the same as an early one.
        EXPECT_FALSE(mem.connection().changesHeld());
        EXPECT_EQ(data::valueAsString(
                      query("SELECT STATUS_MONITORAMENTO FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1").rows.at(0).at(0)),
                  "0");
        w.setModalResult(ui::Result_Cancel);
    });
    marca(f, 1);
    f.b_Monitoramento->click();
    EXPECT_TRUE(ui.scriptDone());

    // The answer depends on a transfer order that names the list: false without one, then true
    // with a message once the row below exists.
    EXPECT_FALSE(f.RomaneioOrdemTransferenciaAbate(1));
    exec("INSERT INTO KALDO_PCP.ORDEM_TRANSFERENCIA (ID_ORDEM_TRANSFERENCIA, TRANSF_ROMANEIO) VALUES (1, 1)");
    EXPECT_TRUE(f.RomaneioOrdemTransferenciaAbate(1));
    EXPECT_EQ(ui.lastMessage()->text,
              "Operação Não Permitida, Romaneio Fechado Automaticamente através do processo Ordem de Transferência Abate");
}

TEST_F(Acoes, BillingDayOpensClosesAndShowsTheDatabaseRefusal) {
    auto& f = abre();
    // The control table has no row for the day yet, so it can be opened.
    EXPECT_TRUE(f.btn_abrir->enabled());
    ui.answerNext("Deseja Abrir o Faturamento do dia 12/06/2024?", ui::Result_Yes);
    f.btn_abrir->click();
    EXPECT_EQ(f.pnl_EtiquetaSituacaoFat->text(), "ABERTO");
    EXPECT_FALSE(f.btn_abrir->enabled());
    EXPECT_TRUE(f.btn_Fechar->enabled());

    // An invoice still in contingency: the user is asked; No keeps the day open.
    faturada(1, "G", "P", 2);
    // Two questions come in turn, and the second one appears because invoice 1 was issued in
    // contingency and is still 'P'.
    ui.answerNext("Deseja Fechar o Faturamento do dia 12/06/2024?", ui::Result_Yes);
    ui.answerNext("Encontramos notas em contingência que não foram transmitidas ainda. Deseja continuar?", ui::Result_No);
    EXPECT_THROW(f.btn_Fechar->click(), rtl::Abort);
    EXPECT_EQ(query("SELECT SITUACAO FROM KALDO_FIS.CONTROLE_DATA_FATURAMENTO").rows[0][0], Value("A"));
    // A part of the question's text is enough to match a scripted answer.
    ui.answerNext("Deseja Fechar", ui::Result_Yes);
    ui.answerNext("Encontramos notas em contingência", ui::Result_Yes);
    f.btn_Fechar->click();
    EXPECT_EQ(f.pnl_EtiquetaSituacaoFat->text(), "FECHADO");

    ui.answerNext("Deseja Abrir", ui::Result_Yes);
    // The Yes is accepted first and the refusal comes afterwards. The user sees it as an
    // information message, and the action ends with an Abort.
    EXPECT_THROW(f.btn_abrir->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Erro: A data de faturamento 12/06/2024 já foi fechada e não pode ser reaberta.");
    EXPECT_EQ(ui.lastMessage()->type, ui::MsgType::Information);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Acoes, DashboardCounterListsItsInvoicesAndTakesThemBack) {
    diaAberto();
    // List 1 feeds the counter of the day's authorised invoices. List 2 left on day 10, before the
    // open day 12, so it is counted under the earlier days.
    faturada(1, "I", "A");
    faturada(2, "G", "P", 2, DateTime::encode(2024, 6, 10));   // contingency of an earlier day
    auto& f = abre();
    EXPECT_EQ(f.lblPainel[1]->text(), "Autorizadas: 1");
    EXPECT_EQ(f.lblPainel[5]->text(), "Anteriores: 1");

    // A counter without invoices answers with a message and opens no window; none has been
    // scripted at this point.
    f.lblPainel[6]->click();   // "Denegadas"
    EXPECT_EQ(ui.lastMessage()->text, "Sem dados para exibir!");

    ui.onModal<TF_DocumentosInconsistentes>([&](TF_DocumentosInconsistentes& d) {
        // The invoice of list 2 alone is listed, with its codes turned into words: status 'P'
        // reads "Processamento" and emission form 2 reads "Contingência FS".
        ASSERT_EQ(d.Q_DocumentosInconsistentes->recordCount(), 1);
        EXPECT_EQ(d.Q_DocumentosInconsistentes->fieldByName("SEQUENCIAL_ROMANEIO").asInteger(), 2);
        EXPECT_EQ(d.Q_DocumentosInconsistentes->fieldByName("SITUACAO_NOTA").asString(), "Processamento");
        EXPECT_EQ(d.Q_DocumentosInconsistentes->fieldByName("MODO").asString(), "Contingência FS");
        // Sends the listed invoices back to the billing window, which stores their load list under
        // key 99 and searches by it.
        d.B_Localiza->click();
    });
    f.lblPainel[5]->click();   // "Anteriores"
    EXPECT_EQ(chaves(99), std::vector<long long>{2});
    EXPECT_EQ(f.exibindoNotasPaineis, 1);
    EXPECT_TRUE(f.cbPendentes->checked() && f.cbAutorizados->checked());
    // The invoice left on day 10, yet the start date is the 12th.
    EXPECT_EQ(*f.DataInicial->date(), DateTime::encode(2024, 6, 12));   // the list's date
    EXPECT_TRUE(ui.scriptDone());
}

// "Exibir Notas" runs the search of the billing window's active tab.
TEST_F(Acoes, ShowingTheInconsistentInvoicesSearchesTheActiveTab) {
    diaAberto();
    faturada(2, "G", "P", 2, DateTime::encode(2024, 6, 10));
    auto& f = abre();
    // Added after abre(), so finding list 3 in the load-list query later would mean that the wrong
    // tab had been searched.
    faturada(3, "I", "A");                                 // a list the load-list tab has not seen yet
    f.pgcPrincipal->setActivePage(f.tbsMDFe);
    // Closed by hand, so that the query being active again can only come from the search.
    f.Q_MDFe->close();
    ui.onModal<TF_DocumentosInconsistentes>([&](TF_DocumentosInconsistentes& d) { d.B_Localiza->click(); });
    f.lblPainel[5]->click();   // "Anteriores"
    EXPECT_TRUE(f.Q_MDFe->active());
    EXPECT_FALSE(f.Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", Value(3)));
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Acoes, ConcludingExpeditionMarksEveryItemAndClearsTheOrder) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET EXPEDICAO_MANUAL_SIMPLIFICADA = 1");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (1, '100')");
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, EXPEDIDO) VALUES (7, 1, 'A', 0)");
    // One item in mode 'B' and one in mode 'L'. The grid shows the first alone, but concluding has
    // to mark both.
    for (auto [item, modo] : {std::pair{71, "B"}, {72, "L"}})
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
             "MODO_EMBARQUE, EXPEDIDO) VALUES (:i, 7, 1, 5, :m, 0)",
             binds({{"i", item}, {"m", modo}}));
    auto& f = abre();
    f.edtPedidoExpedicao->setText("7");
    f.btnLocalizaPedidosClick();
    ASSERT_EQ(f.Q_Item_Pedido->recordCount(), 1);   // the reader item is not shown

    f.btnEditarPedido->click();
    EXPECT_EQ(ui.lastMessage()->text, "A ação \"Editar Pedido\" ainda não está disponível nesta versão do sistema.");
    EXPECT_TRUE(f.Q_Item_Pedido->active());          // loaded again as after the order window

    ui.answerNext("Deseja concluir a expedição do pedido?", ui::Result_Yes);
    // F5 takes the same path as the conclude button, including its question.
    f.sendKey(ui::key::F5);
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 1").rows[0][0], Value(2));
    EXPECT_FALSE(f.Q_Pedido->active());
    EXPECT_EQ(f.edtPedidoExpedicao->text(), "");
    // the grid's sold columns
    for (const char* c : {"CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "QUANTIDADE_PESO_PEDIDO", "QUANTIDADE_UND_PEDIDO"})
        EXPECT_NE(f.grdItemPedido->view()->columnByFieldName(c), nullptr) << c;

    // with no order shown nothing is marked, and the typed number is cleared all the same
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 0");
    // Order 8 is typed but never searched, and the previous conclusion closed the order query. The
    // question is still asked, and the count of marked items stays at zero.
    f.edtPedidoExpedicao->setText("8");
    ui.answerNext("Deseja concluir a expedição do pedido?", ui::Result_Yes);
    f.btnConcluirExpedicao->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 1").rows[0][0], Value(0));
    EXPECT_EQ(f.edtPedidoExpedicao->text(), "");
    EXPECT_TRUE(ui.scriptDone());
}

// Concluding without typing stores the quantities the grid shows for the items none was typed
// for, so the order can be billed; a typed one keeps its own. A shown quantity the item's
// checks refuse leaves every item as it was.
TEST_F(Acoes, ConcludingExpeditionStoresTheShownQuantitiesOfItemsNoneWasTypedFor) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET EXPEDICAO_MANUAL_SIMPLIFICADA = 1");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (1, '100')");
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, EXPEDIDO) VALUES (7, 1, 'A', 0)");
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE,"
         " MODO_EMBARQUE, EXPEDIDO) VALUES (71, 7, 1, 5, 'B', 0)");
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE,"
         " MODO_EMBARQUE, EXPEDIDO, QUANTIDADE_EXPEDIDO, QUANTIDADE_FATURAR, QUANTIDADE_PESO)"
         " VALUES (73, 7, 1, 5, 'B', 0, 3, 3, 3.5)");
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE,"
         " MODO_EMBARQUE, EXPEDIDO) VALUES (72, 7, 1, 5, 'L', 0)");
    // Reads the stored quantities in item order, so positions 0, 1 and 2 below are items 71, 72
    // and 73.
    auto itens = [&] {
        return query("SELECT SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE_EXPEDIDO, QUANTIDADE_FATURAR, QUANTIDADE_PESO, EXPEDIDO"
                     "  FROM KALDO_VEN.ITEM_PEDIDO ORDER BY 1").rows;
    };
    auto& f = abre();

    // refused: a negative ordered quantity shows a negative dispatch
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = -1 WHERE SEQUENCIAL_ITEM_PEDIDO = 71");
    // Taken after the quantity was made negative, so the comparison covers what the conclusion
    // itself changed.
    auto antes = itens();
    f.edtPedidoExpedicao->setText("7");
    f.btnLocalizaPedidosClick();
    ui.answerNext("Deseja concluir a expedição do pedido?", ui::Result_Yes);
    // Unlike click() elsewhere in these tests, no exception is expected here: the refusal is
    // checked through the message shown to the user.
    f.btnConcluirExpedicao->userClick();
    EXPECT_EQ(ui.lastMessage()->text, "A \"quantidade\" não pode ser menor que zero!");
    EXPECT_EQ(itens(), antes);
    // The refused conclusion must not leave its transaction open.
    EXPECT_FALSE(db.inTransaction());

    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 5 WHERE SEQUENCIAL_ITEM_PEDIDO = 71");
    // Searches again so that the grid shows the corrected 5; the earlier search had loaded -1.
    f.btnLocalizaPedidosClick();
    ui.answerNext("Deseja concluir a expedição do pedido?", ui::Result_Yes);
    f.btnConcluirExpedicao->click();
    auto r = itens();
    ASSERT_EQ(r.size(), 3u);
    // Item 71 had nothing typed, so its shown 5 is stored as dispatched, billable and weight. Item
    // 72 is not in the grid and keeps its nulls, but is marked all the same. Item 73 keeps its
    // typed 3, 3 and 3.5 although 5 were ordered.
    EXPECT_EQ(r[0], (std::vector<Value>{Value(71), Value(5.0), Value(5.0), Value(5.0), Value(1)}));
    EXPECT_EQ(r[1], (std::vector<Value>{Value(72), Value(), Value(), Value(), Value(1)}));
    EXPECT_EQ(r[2], (std::vector<Value>{Value(73), Value(3.0), Value(3.0), Value(3.5), Value(1)}));
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Acoes, ExpeditionLoginChecksWhenThePasswordIsLeft) {
    data::Driver d;
    d.attach = [](void* h) { return sqlite::attach(static_cast<sqlite3*>(h)); };
    // Opens a real session with the typed user and password on the test's own database, so a wrong
    // pair fails as a login would.
    d.login = [](const data::LoginRequest& r) -> std::unique_ptr<data::Connection> {
        return sqlite::openSession(static_cast<sqlite3*>(r.peerHandle), r.user, r.password);
    };
    data::setDriver(d);
    standin::createUser(mem.connection(), "CONFERENTE", "pa55", 60);
    TF_ExpedicaoLogin login(nullptr);
    ui.onModal<TF_ExpedicaoLogin>([&](TF_ExpedicaoLogin& l) {
        // The window comes with a user filled in and the focus already on the password.
        EXPECT_EQ(l.Usuario->text(), "FATURISTA");
        EXPECT_TRUE(l.Senha->focused());
        // Enter moves on, from the user to the password.
        l.Usuario->setFocus();
        l.sendChar(U'\r');
        EXPECT_TRUE(l.Senha->focused());
        l.Usuario->setText("conferente");
        l.Senha->setText("errada");
        // Leaving the password field is what starts the check. A wrong password shows the message
        // and keeps the window open for another try.
        l.Senha->exit();
        EXPECT_EQ(ui.lastMessage()->text, "Senha e usuário não combinam !");
        EXPECT_EQ(l.modalResult(), ui::Result_None);
        // Both the user and the password differ in case from the way they were created, and the
        // login still succeeds and closes the window with OK.
        l.Senha->setText("Pa55");
        l.Senha->exit();
    });
    EXPECT_EQ(login.showModal(), ui::Result_OK);
    EXPECT_TRUE(login.Conectou);
    // The driver is shared by the whole process and the one set above works on this test's
    // database, so it is replaced before the test ends.
    data::setDriver({});
}
