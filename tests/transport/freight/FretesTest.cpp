// The freight-bill list: its filter, cancel, return to pending, release for issue and for
// change, deletion; the record window's numbering and save; print, preview and the cargo
// manifests with their conference report.
#include "Fixture.h"

#include "platform/print/MatrixPrinter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "tests/support/ModoConsulta.h"
#include "transport/freight/U_Frete_CTRC_Nota.h"
#include "transport/freight/U_Fretes_CTRC.h"
#include "transport/freight/U_Fretes_CTRC_Detalhe.h"
#include "transport/freight/U_Fretes_CTRC_Titulo.h"
#include "transport/freight/U_ManifestoCarga.h"
#include "framework/bases/U_Pesquisa.h"
#include "tests/printing/support/Suporte.h"
#include "tests/support/PlanoConsulta.h"

namespace {

// Opens the list window over the seeded data and drives its grid, boxes and buttons. Tests insert
// their bills before calling abre, so that the list finds them when it opens.
class Fretes : public Frete {
protected:
    // The window has no owner, so the fixture keeps the pointer and releases it at the end. Call
    // it once per test: a second call would overwrite the pointer and the first window would never
    // be released.
    TF_Fretes_CTRC& abre() {
        lista = new TF_Fretes_CTRC(nullptr);
        lista->show();
        return *lista;
    }
    // Runs before the destructor of Frete, so the window goes while the database and the printer
    // port still exist. The pointer is null when a test never opened the list.
    ~Fretes() override {
        if (lista) lista->release();
    }
    // Selects the bills (0-based rows of the list), the cursor on the first.
    void seleciona(std::initializer_list<int> linhas) {
        auto* v = lista->DBGrid1->view();
        // Clearing first keeps an earlier selection out of the new one. The rows are positions in
        // the list as it is filtered now, not bill keys, and at least one must be given because
        // the cursor goes to the first.
        v->selectNone();
        for (int l : linhas) v->selectRow(l, true);
        v->focusDataRow(*linhas.begin());
    }
    // One word per bill in key order: situation, released flag, then the key of the freight's own
    // invoice or a dash. "P0- " is pending, not released, no invoice; "I02 " is printed, not
    // released, invoice 2. This invoice column is not the one that Bill::nota fills.
    std::string situacoes() {
        std::string s;
        for (auto& r : query("SELECT SITUACAO || LIBERADO || NVL(TO_CHAR(SEQUENCIAL_NOTA_SAIDA_FRETE), '-') "
                             "FROM KALDO_PEC.FRETE_CTRC ORDER BY ID_FRETE_CTRC").rows)
            s += data::valueAsString(r[0]) + " ";
        return s;
    }
    TF_Fretes_CTRC* lista = nullptr;
};

TEST_F(Fretes, ListShowsTheCompanysBillsOfThePeriodInTheTickedSituations) {
    frete({1, 10, "P"});
    frete({2, 11, "I"});
    frete({3, 12, "C"});
    auto& w = abre();
    EXPECT_EQ(w.Q_Fretes.recordCount(), 1);   // only "Pendentes" at start
    w.cbImpressos->setChecked(true);
    w.cbCancelados->setChecked(true);
    EXPECT_EQ(w.Q_Fretes.recordCount(), 3);
    // With no box ticked the list is empty; it does not fall back to showing every situation.
    for (ui::CheckBox* c : {w.cbPendentes, w.cbImpressos, w.cbCancelados}) c->setChecked(false);
    EXPECT_EQ(w.Q_Fretes.recordCount(), 0);
    EXPECT_FALSE(w.B_Libera->visible());   // the company does not issue CT-e
}

TEST_F(Fretes, TheListsSearchFindsThePeriodThroughAnIndex) {
    frete({1, 10, "P"});
    auto& w = abre();
    // The checks below take the text of the query the window opened, so a window that failed to
    // open it must stop the test here.
    ASSERT_TRUE(w.Q_Fretes.active());
    const std::string plano = support::planoDe(mem.session(), w.Q_Fretes.text());
    // Both checks return their findings as a list and pass when it is empty. The plan goes into
    // the failure message, so that a failure shows what the database chose.
    EXPECT_EQ(support::varreduras(mem.session(), w.Q_Fretes), std::vector<std::string>{}) << plano;
    // the period is in the index, not read from every bill of the company
    EXPECT_EQ(support::soPorEmpresa(mem.session(), w.Q_Fretes.text()), std::vector<std::string>{}) << plano;
}

TEST_F(Fretes, CancelAndReturnToPendingRunTheirProcedurePerSelectedBill) {
    frete({1, 10, "I"});
    frete({2, 11, "I"});
    auto& w = abre();
    w.cbImpressos->setChecked(true);
    seleciona({0, 1});
    // Answers are queued before the click because the dialog opens and is answered inside it. The
    // scriptDone check at the end then shows that the queued answers were used up.
    ui.answerNext("Deseja Realmente Cancelar o CTRC ???", ui::Result_Yes);
    w.B_Cancelar->click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_PEC.FRETE_CTRC WHERE SITUACAO = 'C' AND USUARIO_CANCELAMENTO = 'FATURISTA'"), "2");

    // The two bills are now in situation C and have left the list, so their box must be ticked
    // before row 1, bill 2, can be selected again.
    w.cbCancelados->setChecked(true);
    seleciona({1});
    ui.answerNext("Deseja Voltar o Frete para a Situação Pendente ???", ui::Result_Yes);
    w.B_Liberar->click();
    // "P1" joins the situation and the ALTERADO flag: going back to pending also marks the bill as
    // changed. Bill 1 was not selected this time and must stay cancelled.
    EXPECT_EQ(valor("SELECT SITUACAO || ALTERADO FROM KALDO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = 2"), "P1");
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = 1"), "C");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Fretes, NothingSelectedIsRefusedBeforeAnyChange) {
    frete({1, 10, "I"});
    auto& w = abre();
    w.cbImpressos->setChecked(true);
    // Cleared explicitly, so the test does not depend on what the list selects when it opens.
    w.DBGrid1->view()->selectNone();
    // The warning is the one dialog scripted here. The question about returning to pending is not
    // expected, and the bill must still be printed afterwards.
    ui.answerNext("ATENÇÃO: É necessário selecionar o(s) frete(s) !", ui::Result_OK);
    w.B_Liberar->click();
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_PEC.FRETE_CTRC"), "I");
}

TEST_F(Fretes, ReleaseForIssueNeedsTransportedInvoicesAndMarksEverySelectedBill) {
    // The parameters are changed before the list opens. A list that is already open has to be told
    // with ReabreParametros, as the numbering test further down does.
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_CTE = 1, IDENTIFICACAO_AMBIENTE_CTE = 2");
    exec("UPDATE KALDO.CONFIG_KALDO SET GERAR_TITULO_FRETE_CTRC = 1");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO) VALUES (3, 'BOLETO')");
    frete({1, 10});
    frete({2, 11});
    auto& w = abre();
    EXPECT_TRUE(w.B_Libera->visible());
    seleciona({0, 1});
    ui.answerNext("Não é possível liberar o CTRC para emissão, pois não há notas transportadas cadastradas!",
                  ui::Result_OK);
    w.B_Libera->click();
    // The refusal covers the whole selection: neither bill is released and neither has an invoice.
    EXPECT_EQ(situacoes(), "P0- P0- ");

    // The transported invoice goes to bill 1, the row that seleciona puts the cursor on. Bill 2
    // has none of its own and is released together with it.
    notaTransportada(1, 1);
    // The handler is registered before the click and runs while the title window is open.
    // Collection kind 3 is the one inserted at the top of this test.
    ui.onModal<TF_Fretes_CTRC_Titulo>([](TF_Fretes_CTRC_Titulo& t) {
        t.edtEspecieCobranca->setText("3");
        t.edtContaPagar->setText("3101");
        t.B_OK->click();
    });
    // The rows are selected again, so the second click does not depend on the selection surviving
    // the refused one.
    seleciona({0, 1});
    w.B_Libera->click();
    // Both bills get their invoice and are released, not only the last one.
    EXPECT_EQ(situacoes(), "P11 P12 ");
    EXPECT_TRUE(ui.scriptDone());
}

// The selected bills are handled in order and the run ends at the first authorised one, CT-e state
// A. Bill 1 has by then gone from "I1-" to "P0-" and keeps that. Bill 3 would qualify by its own
// state but is not reached and stays "I1-".
TEST_F(Fretes, ReleaseForChangeStopsAtAnAuthorisedCte) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_CTE = 1, IDENTIFICACAO_AMBIENTE_CTE = 2");
    frete({1, 10, "I", 1, "D"});
    frete({2, 11, "I", 1, "A"});
    frete({3, 12, "I", 1, "D"});
    auto& w = abre();
    w.cbImpressos->setChecked(true);
    seleciona({0, 1, 2});
    // The button that releases for issue serves this action too; for these printed and released
    // bills it carries the other caption. The ampersand marks the accelerator key and is part of
    // the compared text.
    EXPECT_EQ(w.B_Libera->caption(), "Libera&r p/ Alteração");
    ui.answerNext("Deseja Liberar o Frete para alteração ???", ui::Result_Yes);
    ui.answerNext("Não é possível Alterar o CTRC, pois o CTRC já está autorizado!", ui::Result_OK);
    w.B_Libera->click();
    EXPECT_EQ(situacoes(), "P0- I1- I1- ");
}

TEST_F(Fretes, DeleteRemovesTheSelectedPendingBills) {
    frete({1, 10});
    frete({2, 11});
    auto& w = abre();
    seleciona({0, 1});
    // Stops the test if two selected pending bills do not enable the button, since the click and
    // the count below would then say nothing about deletion. One answer is queued for the two
    // bills.
    ASSERT_TRUE(w.B_Exclui->enabled());
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    w.B_Exclui->click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_PEC.FRETE_CTRC"), "0");
}

TEST_F(Fretes, NewBillIsNumberedAfterTheLastAndSavedThroughTheListsChecks) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET IDENTIFICACAO_AMBIENTE_CTE = 2");
    frete({901, 41});   // keys of the sequence are still free
    auto& w = abre();
    // The body runs inside B_Novo's click, while the record window is open over the list's own
    // query. That is why the new record can be read and filled through w.Q_Fretes.
    ui.onModal<TF_Fretes_CTRC_Detalhe>([this, &w](TF_Fretes_CTRC_Detalhe& d) {
        auto& q = w.Q_Fretes;
        // The last number on file is 41, so the proposal is 42. The key 901 of that bill plays no
        // part in the number.
        EXPECT_EQ(q.fieldByName("NUMERO_CTRC").asInteger(), 42);
        EXPECT_EQ(q.fieldByName("SERIE").asString(), "U");
        EXPECT_EQ(q.fieldByName("SITUACAO_CTE").asString(), "D");
        // Without a receiver the save is refused and the receiver's page comes to the front.
        ui.answerNext("O campo Entidade do Remetente não foi informado!", ui::Result_OK);
        d.B_Grava->userClick();
        // A refused save leaves the record in insert state, so the same record can be completed
        // and saved by the second click.
        EXPECT_EQ(q.state(), data::DatasetState::Insert);
        // The columns filled before the second save, with keys seeded by Frete. The types are left
        // to setValue, as each value is a plain integer.
        for (auto [c, v] : {std::pair{"ID_ENTIDADE_REMETENTE", 100}, std::pair{"ID_ENTIDADE_DESTINATARIO", 200},
                            std::pair{"ID_NATUREZA_CARGA", 1}, std::pair{"ID_CIDADE_COLETA", 10},
                            std::pair{"ID_CIDADE_ENTREGA", 20}, std::pair{"CODIGO_NATUREZA_OPERACAO", 6352}})
            q.fieldByName(c).setValue(data::Value(v));
        // Typed in lower case on purpose: the row is expected to hold it in capitals.
        q.fieldByName("OBSERVACAO").setValue(data::Value("entrega rapida"));
        d.B_Grava->userClick();
    });
    w.B_Novo->click();
    EXPECT_TRUE(ui.scriptDone());
    // DATA_RETORNO is never typed and must come out equal to the issue date. The expected text
    // takes that date from the same row, so the check does not depend on how dates are written as
    // text.
    EXPECT_EQ(valor("SELECT NUMERO_CTRC || ' ' || OBSERVACAO || ' ' || DATA_RETORNO FROM KALDO_PEC.FRETE_CTRC "
                    "WHERE NUMERO_CTRC = 42"),
              "42 ENTREGA RAPIDA " + valor("SELECT DATA_EMISSAO FROM KALDO_PEC.FRETE_CTRC WHERE NUMERO_CTRC = 42"));
}

// Read-only, the special-conditions image button is disabled; the invoice buttons are push buttons.
TEST_F(Fretes, ConsultModeDisablesTheImageButton) {
    frete({901, 41});
    auto& w = abre();
    ui.onModal<TF_Fretes_CTRC_Detalhe>([&](TF_Fretes_CTRC_Detalhe& d) {
        // Of the two names asked about, the invoice button alone comes back as enabled, so the
        // image button is the one that consult mode switched off.
        EXPECT_EQ(habilitadosEmConsulta(d, {"b_condicoes", "b_nota_adiciona"}), std::vector<std::string>{"b_nota_adiciona"});
        // The insert begun by B_Novo is dropped before the window closes, so no question about
        // saving is scripted.
        d.Lista->Q_Fretes.cancel();
        d.close();
    });
    w.B_Novo->click();
    EXPECT_TRUE(ui.scriptDone());
}

// Outside a CT-e environment nothing numbers a new bill: it is proposed as 1 and the clerk
// types the real number.
TEST_F(Fretes, ANewBillIsNumberedOnlyInACteEnvironment) {
    frete({901, 41});
    auto& w = abre();
    // NULL and 0 both count as no environment and give 1; environment 2 gives 41 + 1 = 42. Each
    // pass cancels its new bill, so 41 remains the last number for the next pass.
    for (auto [ambiente, numero] : {std::pair{"NULL", 1}, std::pair{"0", 1}, std::pair{"2", 42}}) {
        exec(std::string("UPDATE KALDO_VEN.PARAMETROS SET IDENTIFICACAO_AMBIENTE_CTE = ") + ambiente);
        // The list stays open through the three passes, so it must read the parameters again after
        // each update.
        w.ReabreParametros();
        ui.onModal<TF_Fretes_CTRC_Detalhe>([&](TF_Fretes_CTRC_Detalhe& d) {
            EXPECT_EQ(w.Q_Fretes.fieldByName("NUMERO_CTRC").asInteger(), numero) << ambiente;
            d.Lista->Q_Fretes.cancel();
            d.close();
        });
        w.B_Novo->click();
        EXPECT_TRUE(ui.scriptDone()) << ambiente;
    }
}

TEST_F(Fretes, ATripOfAnotherPlateIsAskedBeforeTheVehiclesRntrcIsRefused) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_CTE = 1");
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, CODIGO_TIPO_REDUCAO) VALUES ('000', 0)");
    exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA) VALUES (5, 'ABC1D23')");   // no RNTRC
    // The trip has plate XYZ9876 and the bill ABC1D23, which brings the question. Vehicle 5 does
    // match the bill's plate, so the refusal that follows is about its empty RNTRC and not about
    // the plate.
    exec("INSERT INTO KALDO_VEN.VIAGEM_TRANSPORTADORA (ID_VIAGEM_TRANSPORTADORA, PLACA_VEICULO, CODIGO_MOTORISTA) "
         "VALUES (3, 'XYZ9876', 8)");
    frete({1, 10});
    exec("UPDATE KALDO_PEC.FRETE_CTRC SET TOTAL_FATURA = 5000, SITUACAO_TRIBUTACAO_ICMS = '000', CODIGO_VEICULO = 5, "
         "PLACA = 'ABC1D23', ID_VIAGEM_TRANSPORTADORA = 3");
    auto& w = abre();
    ui.onModal<TF_Fretes_CTRC_Detalhe>([this, &w](TF_Fretes_CTRC_Detalhe& d) {
        // The order of these two answers is what the test is about: the trip question must come
        // first and the RNTRC refusal second.
        ui.answerNext("Esta viagem não possui a mesma placa e motorista informados no CTRC. Deseja Continuar? ",
                      ui::Result_Yes);
        ui.answerNext("É necessário cadastrar Registro Nacional de Transportadores(RNTRC) no cadastro de Bens!",
                      ui::Result_OK);
        d.B_Grava->userClick();
        // Answering Yes to the trip does not save the bill. The later refusal leaves it in edit
        // state, and the edit is cancelled before the window is left.
        EXPECT_EQ(w.Q_Fretes.state(), data::DatasetState::Edit);
        w.Q_Fretes.cancel();
        d.B_Sair->click();
    });
    w.B_Altera->click();
    EXPECT_TRUE(ui.scriptDone());
}

// The own-invoice number is read as an integer on leaving it: an empty field is no number.
TEST_F(Fretes, LeavingTheInvoiceNumberEmptyStopsWithTheConversionError) {
    frete({1, 10});
    notaTransportada(1, 5);
    auto& w = abre();
    ui.onModal<TF_Fretes_CTRC_Detalhe>([this](TF_Fretes_CTRC_Detalhe& d) {
        // The inner handler is registered from within the outer one, before the click that opens
        // the invoice window on top of the record window. Row 5, written above, is the invoice it
        // opens.
        ui.onModal<TF_Frete_CTRC_Nota>([](TF_Frete_CTRC_Nota& n) {
            n.DBEditNotaSaida->setText("");
            // The exit handler is called directly, so the exception arrives here. The edit is then
            // cancelled and the window closed, as the field still holds no number.
            EXPECT_THROW(n.DBEditNotaSaidaExit(), rtl::ConvertError);
            n.Detalhe->Q_FreteCTRCNota.cancel();
            n.close();
        });
        d.b_nota_modifica->click();
        d.B_Sair->click();
    });
    w.B_Altera->click();
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Fretes, PreviewPrintsOnePagePerBillAndChangesNothing) {
    frete({1, 7});
    frete({2, 8});
    // Payer 3 leads to the "Outros" mark, a rate of 12 is above 0 and so gets printed, and 400
    // characters are more than the observation area takes. The parameters are built by a lambda
    // called on the spot. Both bills receive the same values.
    exec("UPDATE KALDO_PEC.FRETE_CTRC SET ALIQUOTA = 12, VALOR_ICMS = 18, QUEMPAGA = 3, OBSERVACAO = :o",
         [] {
             data::Params p;
             p["o"].value = std::string(400, 'X');
             return p;
         }());
    auto& w = abre();
    seleciona({0, 1});
    w.B_Visualiza->click();
    const print::Job& job = w.RDprint1->lastJob();
    ASSERT_EQ(job.pages.size(), 2u);
    // the preview's print button off, its set-up on; the form's margins of 10
    EXPECT_EQ(job.printButton, print::Inativo);
    EXPECT_EQ(job.setupButton, print::Ativo);
    EXPECT_EQ(job.pages[1].margins().Esquerda, 10);
    EXPECT_EQ(job.pages[1].margins().Superior, 10);
    auto g = job.pages[0].grid();
    EXPECT_EQ(rtl::trim(g[2].substr(76)), "000007");
    EXPECT_EQ(rtl::trim(g[8].substr(12, 20)), "FRIGORIFICO UM");
    EXPECT_EQ(g[21].substr(25, 1), "X");            // "Outros" marks the "A Pagar" box
    EXPECT_NE(g[34].find("12,0"), std::string::npos);   // rate printed when above 0
    // Previewing must leave both bills pending and without an invoice, unlike printing, which the
    // test further down shows to mark them.
    EXPECT_EQ(situacoes(), "P0- P0- ");
    std::string obs;
    // Rows 39 to 45 are the seven observation lines. Joined without their padding they give back
    // what was printed: 390 of the 400 characters, the last 10 dropped.
    for (int l = 39; l <= 45; ++l) obs += rtl::trim(g[size_t(l)]);
    EXPECT_EQ(obs, std::string(390, 'X'));   // cut at 390 characters
}

TEST_F(Fretes, NumbersLeftEmptyPrintAsZeroInTheirPattern) {
    frete({1, 7});
    exec("UPDATE KALDO_PEC.FRETE_CTRC SET QTDE_VOLUMES = NULL, PESO_FATURA = NULL, NOTA_SAIDA_TRANSPORTADA = NULL, "
         "TOTAL_FATURA = NULL, PESO_FRETE = NULL, VALOR_SUBTOTAL = NULL, VALOR_TOTAL = NULL");
    auto& w = abre();
    seleciona({0});
    w.B_Visualiza->click();
    auto g = w.RDprint1->lastJob().pages.at(0).grid();
    // Line and column are counted from 1, as on the form, and the loop below takes 1 off each.
    // {27, 62, 6, "000000"} therefore reads g[26].substr(61, 6).
    struct Caso {
        size_t linha, coluna, largura;
        const char* texto;
    };
    // An empty value keeps the pattern of its own field: a plain count gives "0", a decimal "0,00"
    // and a document number six zeros.
    const Caso casos[] = {{27, 20, 1, "0"},     {27, 47, 4, "0,00"}, {27, 62, 6, "000000"}, {27, 80, 4, "0,00"},
                          {35, 5, 4, "0,00"},   {35, 16, 4, "0,00"}, {35, 44, 4, "0,00"}};
    for (const Caso& c : casos)
        EXPECT_EQ(g[c.linha - 1].substr(c.coluna - 1, c.largura), c.texto) << c.linha << ":" << c.coluna;
}

TEST_F(Fretes, PrintGeneratesTheInvoiceAndMarksPrintedAlsoWhenARoutineIsConfigured) {
    frete({1, 7});
    frete({2, 8});
    auto& w = abre();
    // A configured routine: the bill is generated and marked, then the message, and no page.
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_CTRC = 'ex_imprime_ctrc_alfa'");
    // Row 1 is bill 2. Bill 1 is left out on purpose, to show below that it stays untouched and to
    // serve the later runs.
    seleciona({1});
    ui.onModal<TF_Fretes_CTRC_Titulo>([](TF_Fretes_CTRC_Titulo& t) {
        t.edtContaPagar->setText("3101");
        t.B_OK->click();
    });
    ui.answerNext("Não foi possível executar a impressão do(s) Conhecimento(s) de Transportes Rodoviário de Cargas!",
                  ui::Result_OK);
    w.B_Print->click();
    // Bill 2 has its invoice and counts as printed although no page was produced. Bill 1 is as it
    // was.
    EXPECT_EQ(situacoes(), "P0- I02 ");
    EXPECT_TRUE(w.RDprint1->jobs().empty());

    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_CTRC = NULL");
    // The payer is a group company: the titles come first.
    // An empty payable account is no number: the run stops with the conversion error.
    ui.onModal<TF_Fretes_CTRC_Titulo>([](TF_Fretes_CTRC_Titulo& t) { t.B_OK->click(); });
    seleciona({0});
    EXPECT_THROW(w.B_Print->click(), rtl::ConvertError);
    // The failed run changed nothing: bill 1 is still pending without an invoice, so the same bill
    // can be printed again below.
    EXPECT_EQ(situacoes(), "P0- I02 ");
    // Registered anew for the next click, this time with the account filled in. The payable group
    // asks for an incoming invoice and the receivable group is hidden.
    ui.onModal<TF_Fretes_CTRC_Titulo>([](TF_Fretes_CTRC_Titulo& t) {
        EXPECT_EQ(t.gbPagar->caption(), "Nota de Entrada");
        EXPECT_FALSE(t.gbReceber->visible());
        t.edtContaPagar->setText("3101");
        t.B_OK->click();
    });
    seleciona({0});
    w.B_Print->click();
    EXPECT_EQ(situacoes(), "I01 I02 ");
    // One bill was selected, so the job has one page.
    EXPECT_EQ(w.RDprint1->lastJob().pages.size(), 1u);
}

// With the unified chart the payable cost object follows the account: an account with cost
// centres and one linked cost object fixes it, one without cost centres empties it.
TEST_F(Fretes, UnifiedChartAccountDecidesTheTitlesCostObject) {
    frete({1, 7});
    exec("UPDATE KALDO.CONFIG_KALDO SET PLANO_CONTAS_UNIFICADO = 1");
    exec("UPDATE KALDO_VEN.PARAMETROS SET EMPENHO_FRETE = 3101");
    // The two accounts are the two cases. 3101 has cost centres and is linked to the single cost
    // object 77; 3102 has none. The link goes through the ledger account: 3101 is held by account
    // code 40, which the link row names.
    exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO) "
         "VALUES (3101, 'FRETES', 1, 1), (3102, 'TAXAS', 1, 1)");
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
         "POSSUI_CENTRO_CUSTO) VALUES (40, 3101, 'FRETES', 1, 1), (41, 3102, 'TAXAS', 1, 0)");
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES (40, 77)");
    exec("INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (77, 'EXPEDICAO', 1)");
    auto& w = abre();
    seleciona({0});
    ui.onModal<TF_Fretes_CTRC_Titulo>([](TF_Fretes_CTRC_Titulo& t) {
        // EMPENHO_FRETE proposes account 3101 when the window opens, so cost object 77 is already
        // set and locked before anything is typed.
        EXPECT_EQ(t.edtObjetoCusto->text(), "77");
        EXPECT_EQ(t.lblObjetoCusto->caption(), "EXPEDICAO");
        EXPECT_FALSE(t.edtObjetoCusto->enabled());
        t.edtContaPagar->setText("3102");
        // Setting the text does not leave the field, so the exit is raised by hand to have the new
        // account applied.
        t.edtContaPagar->onExit();
        EXPECT_EQ(t.edtObjetoCusto->text(), "");
        EXPECT_TRUE(t.edtObjetoCusto->readOnly());
        EXPECT_FALSE(t.btnObjetoCusto->enabled());
        // Going back to 3101 must bring object 77 back after 3102 emptied it, which the last check
        // of this test confirms.
        t.edtContaPagar->setText("3101");
        t.edtContaPagar->onExit();
        t.B_OK->click();
    });
    w.B_Print->click();
    EXPECT_TRUE(ui.scriptDone());
    // The object decided in the title window has to reach the list, which keeps it in its own
    // objeto_custo.
    EXPECT_EQ(w.objeto_custo, "77");
}

TEST_F(Fretes, ManifestLoadsTheBillsInvoicesAndTheConferenceReportBreaksAt33Rows) {
    frete({1, 7, "I"});
    std::string notas;
    // Invoices 1 to 34 get keys 501 to 534, so a number taken for a key would find nothing. 34 is
    // one row more than a report page holds.
    for (int i = 1; i <= 34; ++i) {
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, CODIGO_CLIENTE, "
             "VALOR_TOTAL, SITUACAO) VALUES (" + std::to_string(500 + i) + ", " + std::to_string(i) + ", 1, 50, 10, 'I')");
        notas += (i > 1 ? "," : "") + std::to_string(i);
    }
    // The list ends in ",X", which is no invoice number. It is passed over, and the load still
    // gives 34 rows.
    exec("UPDATE KALDO_PEC.FRETE_CTRC SET NOTAS_MANIFESTO = '" + notas + ",X'");
    // The last manifest, number 7, belongs to company 2, and the new one of company 1 is expected
    // to be 8: the numbering runs across companies.
    exec("INSERT INTO KALDO_PEC.MANIFESTO_CARGA (ID_MANIFESTO_CARGA, NUMERO_MANIFESTO, CODIGO_EMPRESA) VALUES (90, 7, 2)");
    auto& w = abre();
    w.cbImpressos->setChecked(true);
    seleciona({0});
    ui.onModal<TF_ManifestoCargaDetalhe>([this](TF_ManifestoCargaDetalhe& d) {
        EXPECT_EQ(d.Lista->Q_ManifestoCarga.fieldByName("NUMERO_MANIFESTO").asInteger(), 8);
        d.SpeedButton2->click();
        EXPECT_EQ(d.Q_ManifestoCargaItem.recordCount(), 34);
        // The loaded items are unsaved at this point. Leaving the window raises the question, and
        // Yes is what stores the manifest and its 34 items.
        ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_Yes);
        d.B_Sair->click();
    });
    w.B_Manifesto->click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_PEC.ITEM_MANIFESTO_CARGA"), "34");
    // The three values are joined: situation G, bill 1 and the session's user. Printing the
    // manifest, further down, turns G into I.
    EXPECT_EQ(valor("SELECT SITUACAO || ID_FRETE_CTRC || USUARIO_EMISSAO FROM KALDO_PEC.MANIFESTO_CARGA "
                    "WHERE NUMERO_MANIFESTO = 8"),
              "G1FATURISTA");

    w.B_ImprimeManifesto->click();
    const print::Job& job = w.RDprint2->lastJob();
    // 34 rows at 33 to a page make two pages, the second with a single row.
    ASSERT_EQ(job.pages.size(), 2u);
    // the report's default font is bold: every text, in its own pitch
    int claros = 0;
    // Counts the texts that are not bold; has gives a truth value, so each such text adds 1. A
    // single count gives one failure instead of one per text.
    for (const print::Page& pagina : job.pages)
        for (const auto& [linha, textos] : pagina.lines())
            for (const print::Run& r : textos) claros += !r.fonts.has(print::negrito);
    EXPECT_EQ(claros, 0);
    EXPECT_TRUE(job.pages[0].runs(9).at(0).fonts.has(print::comp17));
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_PEC.MANIFESTO_CARGA WHERE NUMERO_MANIFESTO = 8"), "I");
    EXPECT_TRUE(ui.scriptDone());
}

// The invoices already on the manifest are not looked for: a second load adds them again.
TEST_F(Fretes, LoadingAManifestsInvoicesTwicePutsEachOnItTwice) {
    frete({1, 7, "I"});
    for (int i = 1; i <= 2; ++i)
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, CODIGO_CLIENTE, "
             "VALOR_TOTAL, SITUACAO) VALUES (" + std::to_string(500 + i) + ", " + std::to_string(i) + ", 1, 50, 10, 'I')");
    exec("UPDATE KALDO_PEC.FRETE_CTRC SET NOTAS_MANIFESTO = '1,2'");
    auto& w = abre();
    w.cbImpressos->setChecked(true);
    seleciona({0});
    ui.onModal<TF_ManifestoCargaDetalhe>([](TF_ManifestoCargaDetalhe& d) {
        d.SpeedButton2->click();
        d.SpeedButton2->click();
        EXPECT_EQ(d.Q_ManifestoCargaItem.recordCount(), 4);
        d.B_Sair->click();
    });
    w.B_Manifesto->click();
    // Four rows for two different invoices: the list "1,2" was loaded twice.
    EXPECT_EQ(valor("SELECT COUNT(*) || '/' || COUNT(DISTINCT SEQUENCIAL_NOTA_SAIDA) FROM KALDO_PEC.ITEM_MANIFESTO_CARGA"), "4/2");
    EXPECT_TRUE(ui.scriptDone());
}

// F3 in the receiver's field offers the user's entities (the user bound, not spliced) and
// the choice copies the receiver's address into the bill.
TEST_F(Fretes, ReceiverSearchOffersTheUsersEntitiesAndCopiesTheAddress) {
    frete({1, 10});
    // The search is narrowed by entity type: the user's set-up 1 allows type 3, and entity 200 is
    // related to type 3. Entity 100 has no such relation, so the search is expected to find
    // exactly one entity.
    exec("INSERT INTO KALDO_VEN.SETUP_ENTIDADE (ID_SETUP_ENTIDADE, USERNAME) VALUES (1, 'FATURISTA')");
    exec("INSERT INTO KALDO_VEN.ITEM_SETUP_ENTIDADE (ID_ITEM_SETUP_ENTIDADE, ID_SETUP_ENTIDADE, ID_TIPO_ENTIDADE) "
         "VALUES (1, 1, 3)");
    exec("INSERT INTO KALDO_VEN.RELACIONAMENTO_ENTIDADE (ID_ENTIDADE, ID_TIPO_ENTIDADE) VALUES (200, 3)");
    // The bill starts with the sender as its receiver, so the 200 found at the end can only come
    // from the choice made in the search.
    exec("UPDATE KALDO_PEC.FRETE_CTRC SET ID_ENTIDADE_DESTINATARIO = 100");
    auto& w = abre();
    w.cbPendentes->setChecked(true);
    ui.onModal<TF_Fretes_CTRC_Detalhe>([this](TF_Fretes_CTRC_Detalhe& d) {
        ui.onModal<TF_PesquisaGlobal2>([](TF_PesquisaGlobal2& p) {
            EXPECT_EQ(p.Query->recordCount(), 1);
            p.B_OK->click();
        });
        int f3 = ui::key::F3;
        d.Campo("ID_ENTIDADE_DESTINATARIO")->onKeyDown(f3, ui::ShiftState{});
        EXPECT_EQ(d.lblDestinatario->caption(), "MERCADO BOM");
        // Street and number are joined with a space: "AV B" and "2" give "AV B 2".
        EXPECT_EQ(d.Lista->Q_Fretes.fieldByName("ENDERECO_DESTINATARIO").asString(), "AV B 2");
        d.B_Grava->userClick();
    });
    w.B_Altera->click();
    EXPECT_TRUE(ui.scriptDone());
    // Checks what was stored, not just what was shown: the new receiver, its state and the flag
    // that marks the bill as changed.
    EXPECT_EQ(valor("SELECT ID_ENTIDADE_DESTINATARIO || ' ' || UF_DESTINATARIO || ' ' || ALTERADO FROM KALDO_PEC.FRETE_CTRC"),
              "200 SP 1");
}

// The consignee's exit states its address, city and state in the bill; the collection and
// delivery places show their city when the bill opens.
TEST_F(Fretes, ConsigneeExitCopiesItsAddressAndPlacesShowTheirCity) {
    frete({1, 10});
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL) VALUES (4, 'RODO SUL')");
    auto& w = abre();
    ui.onModal<TF_Fretes_CTRC_Detalhe>([](TF_Fretes_CTRC_Detalhe& d) {
        EXPECT_EQ(d.lblColeta->caption(), "ARAXA - MG");
        EXPECT_EQ(d.lblEntrega->caption(), "SAO PAULO - SP");
        auto& q = d.Lista->Q_Fretes;
        // Writing the field does not leave it. The exit is raised by hand because that is the
        // moment when the name, document and address are looked up.
        q.fieldByName("ID_ENTIDADE_CONSIGNATARIO").setValue(data::Value(200));
        d.Campo("ID_ENTIDADE_CONSIGNATARIO")->onExit();
        EXPECT_EQ(q.fieldByName("NOME_CONSIGNATARIO").asString(), "MERCADO BOM");
        EXPECT_EQ(q.fieldByName("CPF_CNPJ_CONSIGNATARIO").asString(), "99.888.777/0001-00");
        q.fieldByName("TRANSPORTADORA").setValue(data::Value(4));
        d.Campo("TRANSPORTADORA")->onExit();
        EXPECT_EQ(q.fieldByName("RAZAO_SOCIAL_TRANSPORTADORA").asString(), "RODO SUL");
        d.B_Grava->userClick();
    });
    w.B_Altera->click();
    EXPECT_TRUE(ui.scriptDone());
    // The address, city and state were not checked inside the window, so they are read here from
    // the saved row.
    EXPECT_EQ(valor("SELECT ENDERECO_CONSIGNATARIO || '/' || CIDADE_CONSIGNATARIO || '/' || UF_CONSIGNATARIO "
                    "FROM KALDO_PEC.FRETE_CTRC"),
              "AV B 2/SAO PAULO/SP");
}

// The list reads a bill's stated invoice number (its invoice's, else 0) and rural flags (0 when
// null) as the record window saves them back.
TEST_F(Fretes, SavingABillWritesBackTheValuesAsTheListReadsThem) {
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, CODIGO_CLIENTE, VALOR_TOTAL, "
         "SITUACAO) VALUES (501, 777, 1, 50, 10, 'I')");
    // The bill refers to its invoice by key, 501, while the number to be written back is 777. Bill
    // 11 has no invoice and must come out as 0.
    frete({1, 10, "P", 0, "D", 501});
    frete({2, 11});
    exec("UPDATE KALDO_PEC.FRETE_CTRC SET PROPRIEDADE_RURAL_REMETENTE = NULL");
    auto& w = abre();
    for (int linha : {0, 1}) {
        seleciona({linha});
        ui.onModal<TF_Fretes_CTRC_Detalhe>([](TF_Fretes_CTRC_Detalhe& d) {
            // The observation is changed just to give the save something to do. The two values
            // under test are left alone and must still be written as the list read them.
            d.Lista->Q_Fretes.fieldByName("OBSERVACAO").setValue(data::Value("X"));
            d.B_Grava->userClick();
        });
        w.B_Altera->click();
    }
    EXPECT_TRUE(ui.scriptDone());
    for (auto [numero, esperado] : {std::pair{10, "777:0"}, std::pair{11, "0:0"}})
        EXPECT_EQ(valor("SELECT NOTA_SAIDA_TRANSPORTADA || ':' || PROPRIEDADE_RURAL_REMETENTE "
                        "FROM KALDO_PEC.FRETE_CTRC WHERE NUMERO_CTRC = " + std::to_string(numero)),
                  esperado)
            << numero;
}

// A new cargo nature takes the CFOP of the sender's and receiver's states, from a pair of
// states both known; otherwise the CFOP stays.
TEST_F(Fretes, ANewCargoNatureTakesTheCfopOfTheKnownStates) {
    exec("INSERT INTO KALDO_PEC.NATUREZA_CARGA (ID_NATUREZA_CARGA, DESCRICAO, SITUACAO) VALUES (2, 'SEBO', 'A')");
    // The row for MG to SP belongs to company 3 and the bill to company 1, yet its CFOP 6353 is
    // the one expected in the second pass.
    exec("INSERT INTO KALDO_VEN.NATUREZA_OPERACAO_FRETE (ID_NATUREZA_OPERACAO_FRETE, CODIGO_EMPRESA, UF_REMETENTE, "
         "UF_DESTINATARIO, CODIGO_NATUREZA_OPERACAO) VALUES (1, 3, 'MG', 'SP', 6353)");
    exec("INSERT INTO KALDO_MAT.ESTADO (UF, NOME) VALUES ('MG', 'MINAS GERAIS')");
    frete({1, 10});
    exec("UPDATE KALDO_PEC.FRETE_CTRC SET UF_DESTINATARIO = 'SP'");
    auto& w = abre();
    // First pass: SP is not yet among the states, so the pair is not known and 6352 stays. Second
    // pass: SP is added and the same exit gives 6353.
    for (auto [estado, cfop] : {std::pair{"", 6352}, std::pair{"SP", 6353}}) {
        if (*estado) exec(std::string("INSERT INTO KALDO_MAT.ESTADO (UF, NOME) VALUES ('") + estado + "', 'X')");
        ui.onModal<TF_Fretes_CTRC_Detalhe>([&](TF_Fretes_CTRC_Detalhe& d) {
            auto& q = d.Lista->Q_Fretes;
            // The window may already have put the bill in edit state, so edit is called only when
            // it is still browsing.
            if (q.state() == data::DatasetState::Browse) q.edit();
            q.fieldByName("ID_NATUREZA_CARGA").setValue(data::Value(2));
            d.Campo("ID_NATUREZA_CARGA")->onExit();
            EXPECT_EQ(q.fieldByName("CODIGO_NATUREZA_OPERACAO").asInteger(), cfop) << estado;
            q.cancel();
            d.close();
        });
        w.B_Altera->click();
        EXPECT_TRUE(ui.scriptDone()) << estado;
    }
}

// On a new bill the first completed exit of the price entry leaves the toll alone, also after
// a refused code.
TEST_F(Fretes, ARefusedPriceCodeLeavesTheFirstChoiceOfANewBillWithoutTheToll) {
    exec("INSERT INTO KALDO_PEC.PRECO_FRETE (ID_PRECO_FRETE, CODIGO_EMPRESA, VALOR_FRETE, VALOR_PEDAGIO, "
         "COMPLEMENTO_CIDADE, TIPO_FRETE) VALUES (5, 1, 100, 12, 'SAO PAULO', 1)");
    auto& w = abre();
    ui.onModal<TF_Fretes_CTRC_Detalhe>([this](TF_Fretes_CTRC_Detalhe& d) {
        auto& q = d.Lista->Q_Fretes;
        ui::Control* preco = d.Campo("ID_PRECO_FRETE");
        q.fieldByName("ID_PRECO_FRETE").setValue(data::Value(99));
        ui.answerNext("Código preço frete inválido", ui::Result_OK);
        // The message is followed by an abort that leaves the handler early, so this exit does not
        // count as the completed one.
        EXPECT_THROW(preco->onExit(), rtl::Abort);
        q.fieldByName("ID_PRECO_FRETE").setValue(data::Value(5));
        preco->onExit();
        // Price 5 has a toll of 12, but this is the first completed exit on the new bill, so the
        // toll stays at 0. The price type is taken from the same row, which shows that the price
        // itself was found.
        EXPECT_EQ(q.fieldByName("VALOR_PEDAGIO").asFloat(), 0);
        EXPECT_EQ(q.fieldByName("TIPO_PRECO").asInteger(), 1);
        q.cancel();
        d.close();
    });
    w.B_Novo->click();
    EXPECT_TRUE(ui.scriptDone());
}

// Adds one rural property per side of the bill: 7 belongs to the receiver and has a document of
// its own, 8 belongs to the sender and has none. The seeds of Frete are already in place when this
// constructor runs, so the entities and CEPs used here exist.
class Propriedades : public Fretes {
protected:
    Propriedades() {
        exec("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP, INSCRICAO_PRODUTOR, "
             "ID_ENTIDADE, CNPJ_PROPRIEDADE) VALUES (7, 'FAZENDA BOA VISTA', '01000000', 'P-77', 200, '123.456.789-09')");
        exec("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP, INSCRICAO_PRODUTOR, "
             "ID_ENTIDADE) VALUES (8, 'SITIO DO RIO', '38180000', 'P-88', 100)");
        frete({1, 10});
    }
};

// The receiver's property search offers the receiver's own properties; the choice states the
// property as the bill's receiver address and shows its document and registration.
TEST_F(Propriedades, ReceiverPropertySearchOffersItsPropertiesAndStatesTheirAddress) {
    auto& w = abre();
    ui.onModal<TF_Fretes_CTRC_Detalhe>([this](TF_Fretes_CTRC_Detalhe& d) {
        // The search button appears only once the rural box is ticked; the bill opens with the
        // flag at 0. The edit is started before the click because the box changes the bill.
        EXPECT_FALSE(d.btnPropDestinatario->visible());
        d.Lista->Q_Fretes.edit();
        d.cbRuralDestinatario->click();
        ASSERT_TRUE(d.btnPropDestinatario->visible());
        ui.onModal<TF_PesquisaGlobal2>([](TF_PesquisaGlobal2& p) {
            EXPECT_EQ(p.Query->recordCount(), 1);   // not the sender's property 8
            // The property stores no city, just CEP 01000000, which leads to city 20.
            EXPECT_EQ(p.Query->fieldByName("Cidade").asString(), "SAO PAULO");
            p.B_OK->click();
        });
        int f3 = ui::key::F3;
        d.Campo("ID_PROPRIEDADE_DESTINATARIO")->onKeyDown(f3, ui::ShiftState{});
        // Property 7 has its own document, so that is shown instead of the receiver's
        // 99.888.777/0001-00.
        EXPECT_EQ(d.lblCPFDestinatario->caption(), "123.456.789-09");
        EXPECT_EQ(d.lblInscricaoDestinatario->caption(), "P-77");
        d.B_Grava->userClick();
    });
    w.B_Altera->click();
    EXPECT_TRUE(ui.scriptDone());
    // The property's description takes the place of the street address. The leading "1 7" is the
    // rural flag and the property's key.
    EXPECT_EQ(valor("SELECT PROPRIEDADE_RURAL_DESTINATARIO || ' ' || ID_PROPRIEDADE_DESTINATARIO || ' ' || "
                    "ENDERECO_DESTINATARIO || '/' || CIDADE_DESTINATARIO || '/' || UF_DESTINATARIO FROM KALDO_PEC.FRETE_CTRC"),
              "1 7 FAZENDA BOA VISTA/SAO PAULO/SP");
}

// A stored sender property fills the sender's labels when the bill opens; a property that
// does not exist changes nothing, and unticking the box empties the property.
TEST_F(Propriedades, SenderPropertyShowsOnOpeningAndAnUnknownOneChangesNothing) {
    exec("UPDATE KALDO_PEC.FRETE_CTRC SET PROPRIEDADE_RURAL_REMETENTE = 1, ID_PROPRIEDADE_REMETENTE = 8, "
         "ENDERECO_DESTINATARIO = 'AV B 2', CIDADE_DESTINATARIO = 'SAO PAULO', UF_DESTINATARIO = 'SP'");
    auto& w = abre();
    ui.onModal<TF_Fretes_CTRC_Detalhe>([](TF_Fretes_CTRC_Detalhe& d) {
        EXPECT_EQ(d.lblRemetente->caption(), "FRIGORIFICO UM");
        EXPECT_EQ(d.lblEnderecoRemetente->caption(), "SITIO DO RIO");
        EXPECT_EQ(d.lblCidadeRemetente->caption(), "ARAXA");
        // Property 8 has no document, so the sender's own stays on show, while the registration is
        // the property's.
        EXPECT_EQ(d.lblCPFRemetente->caption(), "11.222.333/0001-81");   // the owner's document
        EXPECT_EQ(d.lblInscricaoRemetente->caption(), "P-88");
        EXPECT_TRUE(d.btnPropRemetente->visible());
        auto& q = d.Lista->Q_Fretes;
        q.edit();
        d.cbRuralDestinatario->click();
        // There is no property 99. The receiver's address must stay as stored, and its label keeps
        // the entity's document.
        q.fieldByName("ID_PROPRIEDADE_DESTINATARIO").setValue(data::Value(99));
        d.Campo("ID_PROPRIEDADE_DESTINATARIO")->onExit();
        EXPECT_EQ(q.fieldByName("ENDERECO_DESTINATARIO").asString(), "AV B 2");
        EXPECT_EQ(d.lblCPFDestinatario->caption(), "99.888.777/0001-00");
        // The bill opened with this box ticked, so one click unticks it.
        d.cbRuralRemetente->click();
        EXPECT_TRUE(q.fieldByName("ID_PROPRIEDADE_REMETENTE").isNull());
        EXPECT_FALSE(d.btnPropRemetente->visible());
        d.Cancela();
        d.close();
    });
    w.B_Altera->click();
    // The emptied property lived only in the cancelled edit; the stored row must still name
    // property 8.
    EXPECT_EQ(valor("SELECT ID_PROPRIEDADE_REMETENTE FROM KALDO_PEC.FRETE_CTRC"), "8");
}

// The whole form of a bill with a rural sender, a consignee, ICMS and a long observation
// with its insurance data: the observation lines at 8 lines per inch, 6 again after them.
TEST_F(Propriedades, FormPageMatchesGolden) {
    // The observation has a line break followed by 120 equal letters, so the page shows both how a
    // typed break and how an overlong line are laid out.
    exec("UPDATE KALDO_PEC.FRETE_CTRC SET PROPRIEDADE_RURAL_REMETENTE = 1, ID_PROPRIEDADE_REMETENTE = 8, "
         "ALIQUOTA = 12, VALOR_ICMS = 18, CODIGO_FRETE = 5, QTDE_VOLUMES = 40, ESPECIE = 'CAIXAS', PESO_FATURA = 1000, "
         "TOTAL_FATURA = 25000, MARCA_VEICULO = 'VOLVO', PLACA = 'ABC 1D23', NUMERO_RNTRC = '123456', "
         "SEGURADORA = 'SEGURA BEM', NUMERO_APOLICE = 'AP-9', RESPONSAVEL_SEGURO = 4, "
         "ID_ENTIDADE_CONSIGNATARIO = 200, OBSERVACAO = :o",
         suporte::binds({{"o", data::Value("MANTER RESFRIADO DE 0C A 5C\r\n" + std::string(120, 'O'))}}));
    auto& w = abre();
    seleciona({0});
    w.B_Visualiza->click();
    // FREIGHT_GOLDEN must be defined as a string literal, because it is joined to the file name by
    // plain literal concatenation.
    suporte::confereGolden(suporte::paginas({w.RDprint1->lastJob()}), FREIGHT_GOLDEN "/frete.txt", "frete.txt");
    const print::Page& pagina = w.RDprint1->lastJob().pages[0];
    // Form lines are counted from 1 here: the tighter spacing holds from 40 to 46, the seven
    // observation lines. The checks on 39 and 47 show that the lines around them keep the normal
    // spacing.
    EXPECT_EQ(pagina.spacingAt(39), print::Seis);
    EXPECT_EQ(pagina.spacingAt(40), print::Oito);
    EXPECT_EQ(pagina.spacingAt(46), print::Oito);
    EXPECT_EQ(pagina.spacingAt(47), print::Seis);
}

} // namespace
