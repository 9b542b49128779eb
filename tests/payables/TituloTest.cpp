// The title editor on a stored title: instalments, the cost check, the payment history,
// occurrences and the demo titles.
#include "tests/payables/Fixture.h"

#include "payables/U_GerarParcelasContasPagar.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

using data::Value;
using rtl::DateTime;

namespace {

// One row of TITULO_PAGAR as parcelas() reads it back, so that a test compares number, value and
// due date without touching the raw columns.
struct Parcela {
    std::string numero;
    double valor;
    DateTime vencimento;
};

} // namespace

// Starting state for the generation tests: title 101 of 1.000,00, linked to invoice 50, with cost
// lines that add up to its value. A test queues the dialog answers and presses OK inside gera(),
// then reads what was stored with parcelas().
class Parcelas : public Pagar {
protected:
    Parcelas() {
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
             "VALOR_TOTAL) VALUES (50, 4521, 1, 10, 4000.10)");
        titulo({.chave = 101, .numero = "500-3", .valor = 1000, .vencimento = DateTime::encode(2024, 1, 10),
                .origem = "M", .nota = 50});
        exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO) VALUES (31, 'Embalagens', 1)");
        // Here 101 and 102 are keys of cost lines; both lines belong to title 101. Their sum, 600
        // + 400 = 1000, equals the title's value, so the cost check passes unless a test changes a
        // line.
        for (auto [id, v] : {std::pair{101, 600.0}, {102, 400.0}})
            exec("INSERT INTO KALDO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, "
                 "VALOR, ORIGEM) VALUES (:i, 101, 31, :v, 'M')",
                 binds({{"i", id}, {"v", v}}));
    }

    // Opens the editor on title 101 and runs the instalment window with the steps given.
    void gera(std::function<void(TF_GerarParcelasContasPagar&)> passos) {
        // The windows open from inside the clicks, so each onModal handler has to be registered
        // before the click that opens its window. A failed ASSERT_TRUE here leaves only gera(),
        // not the test that called it.
        auto& l = mostra();
        controle<ui::CheckBox>(l, "CheckBox2")->setChecked(true);
        controle<ui::CheckBox>(l, "CheckBox3")->setChecked(true);
        l.B_PesquisaClick();
        ASSERT_TRUE(l.Q_TituloPagar->locate("SEQUENCIAL_TITULO_PAGAR", Value(101)));
        // This handler runs while the editor is open. It registers the handler of the instalment
        // window first and then presses the button that opens that window.
        ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
            ui.onModal<TF_GerarParcelasContasPagar>([&](TF_GerarParcelasContasPagar& g) {
                passos(g);
                // Set whatever the steps did, so that the window also closes after a B_OKClick
                // that threw and was caught by the test.
                g.setModalResult(ui::Result_OK);
            });
            d.b_parcelaClick();
            // The editor is left by cancelling. When the generation was stopped halfway the editor
            // still holds edits and asks about them, so those tests queue one more answer as the
            // last of their steps.
            d.setModalResult(ui::Result_Cancel);
        });
        l.B_AlteraClick();
    }
    // The instalments created (keys from the sequence, below the fixture's own).
    std::vector<Parcela> parcelas() {
        // The limit of 100 leaves out the source title 101 and the title 102 that some tests add
        // to occupy a number. Ordering by key lets the tests index the rows as first, second and
        // third instalment.
        std::vector<Parcela> v;
        for (auto& r : query("SELECT NUMERO_TITULO, VALOR, DATA_VENCIMENTO FROM KALDO_FIN.TITULO_PAGAR "
                             "WHERE SEQUENCIAL_TITULO_PAGAR < 100 ORDER BY SEQUENCIAL_TITULO_PAGAR")
                          .rows)
            v.push_back({data::valueAsString(r[0]), data::valueAsFloat(r[1]), DateTime(data::valueAsFloat(r[2]))});
        return v;
    }
    // Picks an option by its index, counted from 0; nome has to be the name of a ui::RadioGroup of
    // the window.
    static void escolhe(TF_GerarParcelasContasPagar& g, const char* nome, int item) {
        dynamic_cast<ui::RadioGroup*>(g.findComponent(nome))->setItemIndex(item);
    }
    // Types into a field of the window; nome has to be the name of a ui::Edit. The text is passed
    // as typed, so counts are given as strings such as "3".
    static void texto(TF_GerarParcelasContasPagar& g, const char* nome, const std::string& t) {
        dynamic_cast<ui::Edit*>(g.findComponent(nome))->setText(t);
    }
};

// Three instalments of a 1.000,00 title of an invoice of 4.000,10: copies of the title 30 days
// apart, the last taking what the invoice still lacks, each with its cost lines, the last
// line taking the difference; each committed, the source as it was.
TEST_F(Parcelas, InstalmentsAreCopiesOfTheTitleAndTheLastTakesWhatTheInvoiceLacks) {
    gera([&](TF_GerarParcelasContasPagar& g) {
        texto(g, "Edit1", "3");
        // Both answers are queued before the click, in the order in which B_OKClick asks for them:
        // the confirmation first, the success notice once everything is stored.
        ui.answerNext("Confirma a criação das parcelas?", ui::Result_Yes);
        ui.answerNext("Parcelas geradas com sucesso !", ui::Result_OK);
        g.B_OKClick();
    });
    auto p = parcelas();
    ASSERT_EQ(p.size(), 3u);
    // The numbering goes on from the suffix of the source title: 500-3 is followed by 500-4.
    const char* numeros[] = {"500-4", "500-5", "500-6"};
    // Counted in days, not months: 10 January + 30 is 9 February, + 60 is 10 March (February 2024
    // has 29 days) and + 90 is 9 April.
    const DateTime datas[] = {DateTime::encode(2024, 2, 9), DateTime::encode(2024, 3, 10), DateTime::encode(2024, 4, 9)};
    // The source title counts towards the invoice as well: 4000.10 - 1000 (source) - 2 x 1000
    // (first two instalments) leaves 1000.10 for the last.
    const double valores[] = {1000, 1000, 1000.10};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p[i].numero, numeros[i]);
        EXPECT_EQ(p[i].vencimento, datas[i]) << i;
        EXPECT_NEAR(p[i].valor, valores[i], 1e-9) << i;
    }
    EXPECT_EQ(data::valueAsFloat(valor("SELECT VALOR FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 101")), 1000);
    // The conditions that hold for every instalment are put into one count: a row that lost its
    // origin or invoice, has differing due dates or lacks a creation date would bring it below 3.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR < 100 AND ORIGEM = 'M' "
                    "AND SEQUENCIAL_NOTA_ENTRADA = 50 AND DATA_VENCIMENTO_ORIGINAL = DATA_VENCIMENTO AND DATA_CRIACAO IS NOT NULL"),
              Value(3));
    // Sorted by title number, the source 500-3 comes first, so rows 0 and 1 are its own lines and
    // rows 2 to 7 those of the instalments. Four titles with two lines each make 8 rows.
    auto custos = query("SELECT T.NUMERO_TITULO, C.VALOR FROM KALDO_FIN.CUSTO_TITULO_PAGAR C JOIN KALDO_FIN.TITULO_PAGAR T "
                        "ON T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR ORDER BY T.NUMERO_TITULO, C.ID_CUSTO_TITULO_PAGAR");
    ASSERT_EQ(custos.rows.size(), 8u);
    // The lines are copied, not scaled to the new value: the last instalment keeps 600 in its
    // first line, and the second takes 1000.10 - 600 = 400.10.
    const double esperados[] = {600, 400, 600, 400, 600, 400, 600, 400.10};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(data::valueAsFloat(custos.rows[i][1]), esperados[i], 1e-9) << i;
    // Holds only when the queued dialogs have all appeared, so a confirmation or notice that is no
    // longer shown fails the test.
    EXPECT_TRUE(ui.scriptDone());
}

// "Previsão": the instalments are forecasts with the local company and emission date typed, and
// keep the title's value (no invoice remainder); without a local company nothing is made.
TEST_F(Parcelas, ForecastInstalmentsTakeTheTypedLocalCompanyAndEmissionDate) {
    gera([&](TF_GerarParcelasContasPagar& g) {
        texto(g, "Edit1", "2");
        escolhe(g, "cxRadioGroup1", 1);   // shows the local company and emission date of the title
        // Emptied on purpose, to bring the first OK to the refusal.
        texto(g, "EditEmpresaLocal", "");
        // The confirmation comes before the check of the local company, so it is asked again on
        // the second attempt and has to be queued twice.
        ui.answerNext("Confirma a criação das parcelas?", ui::Result_Yes);
        ui.answerNext("É necessário informar a Empresa Local!  ", ui::Result_OK);
        // The refusal ends in rtl::Abort but leaves the window usable: the same window takes the
        // corrected company and a second OK.
        EXPECT_THROW(g.B_OKClick(), rtl::Abort);
        texto(g, "EditEmpresaLocal", "2");
        dynamic_cast<ui::DateEdit*>(g.findComponent("cxDateEdit2"))->setDate(DateTime::encode(2024, 1, 5));
        ui.answerNext("Confirma a criação das parcelas?", ui::Result_Yes);
        ui.answerNext("Parcelas geradas com sucesso !", ui::Result_OK);
        g.B_OKClick();
    });
    // No ORDER BY is needed, as both rows have to hold the same values. Exactly two rows also show
    // that the refused first attempt stored nothing.
    auto r = query("SELECT ORIGEM, CODIGO_EMPRESA_LOCAL, DATA_EMISSAO, VALOR FROM KALDO_FIN.TITULO_PAGAR "
                   "WHERE SEQUENCIAL_TITULO_PAGAR < 100");
    ASSERT_EQ(r.rows.size(), 2u);
    for (const auto& l : r.rows) {
        EXPECT_EQ(l[0], Value("P"));
        EXPECT_EQ(data::valueAsInteger(l[1]), 2);
        // The date column is read as a number, so it is compared with the numeric value of the
        // DateTime.
        EXPECT_EQ(data::valueAsFloat(l[2]), DateTime::encode(2024, 1, 5).value);
        // With the invoice remainder applied, the last of two instalments would be 4000.10 - 1000
        // - 1000 = 2000.10; a forecast stays at 1000.
        EXPECT_EQ(data::valueAsFloat(l[3]), 1000);
    }
}

// Without a base date the day count cannot be added: the conversion error, nothing written.
TEST_F(Parcelas, ATitleWithoutAnOriginalDueDateStopsAtTheConversionError) {
    // Only the original due date is cleared; DATA_VENCIMENTO is left alone. The failure therefore
    // shows that the days are counted from the original date and that the current due date is no
    // substitute.
    exec("UPDATE KALDO_FIN.TITULO_PAGAR SET DATA_VENCIMENTO_ORIGINAL = NULL WHERE SEQUENCIAL_TITULO_PAGAR = 101");
    gera([&](TF_GerarParcelasContasPagar& g) {
        texto(g, "Edit1", "2");
        ui.answerNext("Confirma a criação das parcelas?", ui::Result_Yes);
        EXPECT_THROW(g.B_OKClick(), rtl::Exception);
        // Asked when gera() cancels the editor, after these steps have returned. Answering No
        // drops the edits that the stopped generation left behind.
        ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_No);
    });
    EXPECT_TRUE(parcelas().empty());
}

// A number already used stops the generation; the instalments made before it stay.
TEST_F(Parcelas, ANumberAlreadyUsedStopsTheGenerationKeepingTheInstalmentsBeforeIt) {
    // Takes the number that the second of the three instalments would get. Its key of 102 keeps it
    // out of parcelas().
    titulo({.chave = 102, .numero = "500-5"});
    gera([&](TF_GerarParcelasContasPagar& g) {
        texto(g, "Edit1", "3");
        escolhe(g, "AdrockRadioGroup1", 0);   // "Data Fixa": every instalment on the base date
        ui.answerNext("Confirma a criação das parcelas?", ui::Result_Yes);
        ui.answerNext("Já existe um título a pagar com este mesmo número", ui::Result_OK);
        // The first instalment, 500-4, is already committed when the second one meets the used
        // number, so the Abort does not take it back.
        EXPECT_THROW(g.B_OKClick(), rtl::Abort);
        ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_No);
    });
    auto p = parcelas();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].numero, "500-4");
    // With the fixed date nothing is added: the instalment falls due on 10 January, not on 9
    // February as it would with the 30-day interval.
    EXPECT_EQ(p[0].vencimento, DateTime::encode(2024, 1, 10));
    // Looks through the messages shown, since a generation that stopped partway must not announce
    // success.
    for (const auto& m : ui.messages()) EXPECT_EQ(m.text.find("sucesso"), std::string::npos);
    EXPECT_TRUE(ui.scriptDone());
}

// Another workstation made the first instalment meanwhile: nothing is made, and the editor
// closes when its edits are dropped.
TEST_F(Parcelas, AFirstInstalmentMadeElsewhereStopsTheGenerationAndTheEditorStillCloses) {
    // Source 500-3 makes 500-4 the first number to be generated, so the stop comes before anything
    // is stored, unlike the case above where 500-5 was taken.
    titulo({.chave = 102, .numero = "500-4"});
    gera([&](TF_GerarParcelasContasPagar& g) {
        texto(g, "Edit1", "3");
        ui.answerNext("Confirma a criação das parcelas?", ui::Result_Yes);
        ui.answerNext("Já existe um título a pagar com este mesmo número", ui::Result_OK);
        EXPECT_THROW(g.B_OKClick(), rtl::Abort);
        ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_No);
    });
    EXPECT_TRUE(parcelas().empty());
    EXPECT_TRUE(ui.scriptDone());
}

// With the species flag set, the cost lines must add up to the title's value before any instalment
// is made. The check comes after the confirmation and stops the whole generation.
TEST_F(Parcelas, CostLinesThatDoNotAddUpStopTheGenerationOfASpeciesThatRequiresThem) {
    exec("UPDATE KALDO_FIN.ESPECIE_TITULO SET OBRIGATORIO_RATEIO_CUSTO_PAGAR = 1");
    // Leaves 600 + 300 = 900 against a title of 1000, the two amounts quoted in the refusal.
    exec("UPDATE KALDO_FIN.CUSTO_TITULO_PAGAR SET VALOR = 300 WHERE ID_CUSTO_TITULO_PAGAR = 102");
    gera([&](TF_GerarParcelasContasPagar& g) {
        texto(g, "Edit1", "2");
        ui.answerNext("Confirma a criação das parcelas?", ui::Result_Yes);
        // The text has to match to the character, including the space before the line break and
        // the amounts with a point for thousands and a comma for decimals.
        const char* recusa = "O total do rateio custo ( 900,00 ) não confere com o \nvalor do título ( 1.000,00 ) !";
        ui.answerNext(recusa, ui::Result_OK);
        EXPECT_THROW(g.B_OKClick(), rtl::Abort);
        // Still 0, so the refusal came before a new title key was set.
        EXPECT_EQ(g.v_new_sequencial, 0);
        // Restored inside the steps, while the editor is still open: its closing meets the same
        // check, and 600 + 400 = 1000 satisfies it again.
        exec("UPDATE KALDO_FIN.CUSTO_TITULO_PAGAR SET VALOR = 400 WHERE ID_CUSTO_TITULO_PAGAR = 102");   // lets the editor close
    });
    EXPECT_TRUE(parcelas().empty());
}

// A count of 0 is accepted like any other: the user confirms, no title is created and the success
// notice still appears. Both queued answers must be used up.
TEST_F(Parcelas, ACountOfNoneCreatesNothingAndStillReportsSuccess) {
    gera([&](TF_GerarParcelasContasPagar& g) {
        texto(g, "Edit1", "0");
        ui.answerNext("Confirma a criação das parcelas?", ui::Result_Yes);
        ui.answerNext("Parcelas geradas com sucesso !", ui::Result_OK);
        g.B_OKClick();
    });
    EXPECT_TRUE(parcelas().empty());
    EXPECT_TRUE(ui.scriptDone());
}

// Seeds the demo titles, finds them through the list's own search and opens one of them in the
// editor. Selecting the tabs one by one brings out errors that appear only when a tab is shown.
TEST_F(Pagar, TheDemoTitlesOpenInTheListAndTheEditorShowsEveryTab) {
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME) VALUES (2, 'DEMO')");
    mem.session().setUser("DEMO", 100);
    data::Connection& c = mem.connection();
    ASSERT_TRUE(standin::seedDemoPagar(c));
    // A second call reports false and must add nothing; the count of 5 further down would show
    // titles seeded twice.
    EXPECT_FALSE(standin::seedDemoPagar(c));
    auto& l = mostra();
    controle<ui::CheckBox>(l, "CheckBox2")->setChecked(true);
    controle<ui::CheckBox>(l, "CheckBox3")->setChecked(true);
    l.B_PesquisaClick();
    data::Query& q = *l.Q_TituloPagar;
    int demo = 0;
    // Keys above 9000 are taken as the demo titles. The comparison adds 1 for each such row and 0
    // for the others.
    for (q.first(); !q.eof(); q.next()) demo += q.fieldByName("SEQUENCIAL_TITULO_PAGAR").asInteger() > 9000;
    EXPECT_EQ(demo, 5);
    ASSERT_TRUE(q.locate("SEQUENCIAL_TITULO_PAGAR", Value(9004)));
    EXPECT_EQ(q.fieldByName("VALOR_ABERTO").asFloat(), 0);   // settled
    ASSERT_TRUE(q.locate("SEQUENCIAL_TITULO_PAGAR", Value(9001)));
    EXPECT_EQ(q.fieldByName("RAZAO_SOCIAL_FORNECEDOR").asString(), "Embalagens Sul Ltda");
    ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
        auto* abas = controle<ui::PageControl>(d, "PageControl1");
        // Hidden tabs are skipped, since a user could not select them. The selection runs as a
        // user action, as a click would.
        for (int i = 0; i < abas->pageCount(); ++i)
            if (abas->page(i)->tabVisible()) ui::runUserAction([&] { abas->selectPage(abas->page(i)); });
        EXPECT_EQ(d.Q_Custo_Titulo_Pagar->recordCount(), 2);
        d.setModalResult(ui::Result_Cancel);
    });
    l.B_AlteraClick();
    // No dialog is expected in this test, so any message shown becomes a failure that carries its
    // text.
    for (const auto& m : ui.messages()) ADD_FAILURE() << m.text;
}

// Movement 1 is an ordinary payment of 400. Movement 2 was reversed by movement 3, for 300, and is
// known only through the reversal tables. The history must list all three, although only the first
// has a payment row.
TEST_F(Pagar, ThePaymentHistoryShowsSettlementsAndBothSidesOfAReversal) {
    titulo({.chave = 101, .valor = 1000});
    // Creates movements 1, 2 and 3 on 1, 2 and 5 June with documents DOC1, DOC2 and DOC3, so that
    // each history line can be traced to its movement.
    for (auto [m, d] : {std::pair{1, 1}, {2, 2}, {3, 5}})
        exec("INSERT INTO KALDO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, DATA, ESPECIE, DOCUMENTO, "
             "DATA_CRIACAO, USUARIO_CRIACAO) VALUES (:m, :d, 'TED', :doc, :d, 'PAGADOR')",
             binds({{"m", m}, {"d", DateTime::encode(2024, 6, d)}, {"doc", "DOC" + std::to_string(m)}}));
    pagamento(1, 101, 400, 400, DateTime::encode(2024, 6, 1), 1);
    // Links the two sides: movement 2 is the one reversed and movement 3 the one generated by the
    // reversal.
    exec("INSERT INTO KALDO_FIN.ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, ID_MOVIMENTO_ESTORNADO, ID_MOVIMENTO_GERADO, DATA, "
         "USUARIO_CRIACAO, DATA_CRIACAO) VALUES (1, 2, 3, :d, 'PAGADOR', :d)",
         binds({{"d", DateTime::encode(2024, 6, 5)}}));
    exec("INSERT INTO KALDO_FIN.ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, CODIGO_TIPO_BAIXA, "
         "VALOR_BRUTO, VALOR_LIQUIDO, MOEDA_PAGAMENTO) VALUES (1, 101, 1, 300, 300, 1)");
    auto& l = mostra();
    ASSERT_TRUE(l.Q_TituloPagar->locate("SEQUENCIAL_TITULO_PAGAR", Value(101)));
    // Only the payment counts: 1000 - 400 = 600. The 300 that was settled and then reversed leaves
    // the open value as it was.
    EXPECT_DOUBLE_EQ(l.Q_TituloPagar->fieldByName("VALOR_ABERTO").asFloat(), 600);
    ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
        auto* abas = controle<ui::PageControl>(d, "PageControl1");
        // The tab is selected the way a user would do it before the rows of Q_Baixa are read.
        ui::runUserAction([&] { abas->selectPage(controle<ui::TabSheet>(d, "TabSheet3")); });
        data::Query& b = *d.Q_Baixa;
        std::vector<std::pair<long long, std::string>> linhas;
        for (b.first(); !b.eof(); b.next())
            linhas.emplace_back(b.fieldByName("ESTORNO").asInteger(), b.fieldByName("DOCUMENTO").asString());
        // The single reversal row yields two lines: the settlement it undid, with ESTORNO 0, and
        // the reversal itself, with ESTORNO 1. DOCUMENTO is the movement's kind in brackets
        // followed by its document.
        EXPECT_EQ(linhas, (std::vector<std::pair<long long, std::string>>{{0, "(TED) DOC1"}, {0, "(TED) DOC2"}, {1, "(TED) DOC3"}}));
        d.setModalResult(ui::Result_Cancel);
    });
    l.B_AlteraClick();
}

// An invoice payment, approved or waiting for approval, shows the return note whose abatement
// points to it in place of the title's document.
TEST_F(Pagar, AnInvoicePaymentOfAReturnShowsTheReturnNote) {
    titulo({.chave = 101, .valor = 1000});
    exec("INSERT INTO KALDO_MAT.NOTA_DEVOLUCAO (SEQUENCIAL_NOTA_DEVOLUCAO, NUMERO_NOTA_SAIDA) VALUES (1, 5501)");
    exec("INSERT INTO KALDO_MAT.NOTA_DEVOLUCAO (SEQUENCIAL_NOTA_DEVOLUCAO, NUMERO_NOTA_SAIDA) VALUES (2, 5502)");
    // The abatement ties a return note to an invoice payment by ID_PAGAMENTO_FATURA: note 5501 to
    // payment 71 and note 5502 to payment 72.
    exec("INSERT INTO KALDO_MAT.NOTA_DEVOLUCAO_ABATIMENTO (SEQUENCIAL_NOTA_DEVOLUCAO, ID_PAGAMENTO_FATURA) VALUES (1, 71)");
    exec("INSERT INTO KALDO_MAT.NOTA_DEVOLUCAO_ABATIMENTO (SEQUENCIAL_NOTA_DEVOLUCAO, ID_PAGAMENTO_FATURA) VALUES (2, 72)");
    exec("INSERT INTO KALDO_FIN.PAGAMENTO_FATURA (ID_PAGAMENTO_FATURA, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR_BRUTO, "
         "VALOR_LIQUIDO, DATA_CRIACAO) VALUES (71, 101, :d, 100, 100, :d)",
         binds({{"d", DateTime::encode(2024, 6, 1)}}));
    // The first pending row names payment 72, which has no row in PAGAMENTO_FATURA, so its note
    // must be found from the pending row alone. The second names no payment and therefore has no
    // note.
    for (auto [id, pagamento, dia] : {std::tuple{1, Value(72), 2}, {2, Value(), 3}})
        exec("INSERT INTO KALDO_GER.PAGAMENTO_FATURA_WF (ID_PAGAMENTO_FATURA_WF, SEQUENCIAL_TITULO_PAGAR, ID_PAGAMENTO_FATURA, "
             "SITUACAO, DATA, VALOR_BRUTO, VALOR_LIQUIDO, DATA_CRIACAO) VALUES (:id, 101, :p, 'P', :d, 50, 50, :d)",
             binds({{"id", id}, {"p", pagamento}, {"d", DateTime::encode(2024, 6, dia)}}));
    auto& l = mostra();
    ASSERT_TRUE(l.Q_TituloPagar->locate("SEQUENCIAL_TITULO_PAGAR", Value(101)));
    ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
        data::Query& b = *d.Q_Baixa;
        std::vector<std::pair<std::string, std::string>> linhas;
        for (b.first(); !b.eof(); b.next())
            linhas.emplace_back(b.fieldByName("SITUACAO").asString(), b.fieldByName("DOCUMENTO").asString());
        // Payment 71 is approved and shows note 5501; the pending row for 72 shows 5502. The
        // pending row without a payment falls back to the title's own document, (DUP) 100.
        EXPECT_EQ(linhas, (std::vector<std::pair<std::string, std::string>>{{"Aprovado", "(DEV-NF: 5501)"},
                                                                            {"Aguardando Aprovação", "(DEV-NF: 5502)"},
                                                                            {"Aguardando Aprovação", "(DUP) 100"}}));
        d.setModalResult(ui::Result_Cancel);
    });
    l.B_AlteraClick();
}

// The totals panel of the payment history shows the lines of the currencies the title was paid
// in, and showing the editor again repeats no currency symbol.
TEST_F(Pagar, TheHistoryTotalsShowTheLinesOfThePaymentCurrencies) {
    // One installation setup with the title and payment used in it, followed by the panel layout
    // and captions expected from them.
    struct Caso {
        const char* nome;
        // Two SQL literals pasted into the VALUES list after the national currency, which lets a
        // case give NULL for the foreign currency.
        const char* config;   // MOEDA_ESTRANGEIRA1, CONTA_MOEDA_INTERNACIONAL
        int indice;           // the title's currency
        int moedaPagamento;   // of its settlement (0: none)
        // Visibility of the two foreign-currency lines, then of the quotation and foreign-value
        // panels that appear for a title in a foreign currency.
        bool linha1, linha2, estrangeiro;
        // Top of the open-value line and height of the panel: both grow when the first currency
        // line is shown, from 68 to 94 and from 83 to 110 or 112.
        int emAberto, altura;
        std::string rotulo1, moedaEstrangeira;
    } casos[] = {
        {"national only", "NULL, 0", 1, 0, false, false, false, 68, 83, "Liquidado", "R$"},
        {"foreign title", "2, 0", 2, 0, true, false, true, 94, 110, "Liquidado (US$) ", "US$"},
        {"paid in a foreign currency", "NULL, 1", 1, 2, true, false, false, 94, 112, "Liquidado (US$) ", "R$ (US$) "},
    };
    titulo({.chave = 101, .valor = 1000});
    titulo({.chave = 102, .numero = "102", .valor = 1000, .indice = 2});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM KALDO.CONFIG_KALDO");
        exec(std::string("INSERT INTO KALDO.CONFIG_KALDO (MOEDA_NACIONAL, MOEDA_ESTRANGEIRA1, CONTA_MOEDA_INTERNACIONAL) "
                         "VALUES (1, ") + c.config + ")");
        // The payments of the previous case would bring their currency into this one, so the table
        // is emptied first.
        exec("DELETE FROM KALDO_FIN.PAGAMENTO_TITULO");
        int chave = c.indice == 2 ? 102 : 101;
        if (c.moedaPagamento) {
            pagamento(1, chave, 100, 100, DateTime::encode(2024, 6, 5));
            // No WHERE is needed: the table was emptied above and holds just the payment created
            // on the line before.
            exec("UPDATE KALDO_FIN.PAGAMENTO_TITULO SET MOEDA_PAGAMENTO = :m", binds({{"m", c.moedaPagamento}}));
        }
        // The second showing must give the same captions as the first. A symbol appended at each
        // showing would turn "Liquidado (US$) " into a text with US$ twice.
        for (int vez = 0; vez < 2; ++vez) {
            naChave(chave);
            ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
                auto visivel = [&](const char* n) { return controle<ui::Control>(d, n)->visible(); };
                EXPECT_EQ(visivel("LbEstrangeira1"), c.linha1);
                EXPECT_EQ(visivel("DBText27"), c.linha1);
                EXPECT_EQ(visivel("DBText41"), c.linha1);
                EXPECT_EQ(visivel("LbEstrangeira2"), c.linha2);
                EXPECT_EQ(visivel("DBText43"), c.linha2);
                EXPECT_EQ(controle<ui::Control>(d, "Label42")->top(), c.emAberto);
                EXPECT_EQ(controle<ui::Control>(d, "DBText42")->top(), c.emAberto);
                EXPECT_EQ(controle<ui::Control>(d, "Panel3")->height(), c.altura);
                EXPECT_EQ(visivel("pCotacao"), c.estrangeiro);
                EXPECT_EQ(visivel("pMoedaEstrangeira"), c.estrangeiro);
                // The national panel is 608 wide when it stands alone and 409 when the quotation
                // and foreign-value panels share the row with it.
                EXPECT_EQ(controle<ui::Control>(d, "pMoedaNacional")->width(), c.estrangeiro ? 409 : 608);
                if (c.estrangeiro) {
                    EXPECT_EQ(controle<ui::Control>(d, "pCotacao")->left(), 602);
                    EXPECT_EQ(controle<ui::Control>(d, "pMoedaEstrangeira")->left(), 680);
                }
                EXPECT_EQ(controle<ui::Label>(d, "lbMoedaNacional")->caption(), "Moeda Nacional (R$) ");
                EXPECT_EQ(controle<ui::Label>(d, "LbEstrangeira1")->caption(), c.rotulo1);
                // Checked in all three cases, even where the panel that shows the foreign value is
                // hidden.
                EXPECT_EQ(controle<ui::Label>(d, "lbMoedaEstrangeira")->caption(), c.moedaEstrangeira);
                d.setModalResult(ui::Result_Cancel);
            });
            lista->B_AlteraClick();
        }
    }
}

// The advance's balance and the liquidated totals compare the title's approval state and the
// installation's international-currency flag as stored: a null is neither 0 nor "not R".
TEST_F(Pagar, TheAdvanceBalanceAndTheLiquidatedTotalsTakeANullStateAsStored) {
    // A third currency is needed to tell the two rules apart: a payment in euros is foreign, yet
    // not in the installation's own foreign currency, which is 2.
    exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA, CIFRA) VALUES (3, 'Euro', ',0.00', 'EUR')");
    exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO) VALUES (5)");
    // Each case pairs an approval state with a currency flag; the state decides whether the
    // balance has a row, the flag which payment the first liquidated total takes.
    struct Caso {
        const char* nome;
        const char* situacao;   // the advance's SITUACAO_APROVACAO
        const char* conta;      // CONTA_MOEDA_INTERNACIONAL
        bool saldo;             // the advance's balance has its row
        double liquidado1;      // VALOR_LIQUIDADO1_E
    } casos[] = {
        {"pending advance, own foreign currency", "N", "0", true, 100},
        {"advance without a state, no flag", nullptr, "NULL", false, 50},
        {"refused advance, international currencies", "R", "1", false, 50},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The title, its cost line and its payments are created again with the same keys in each
        // case, so the rows of the previous one have to go first.
        exec("DELETE FROM KALDO_FIN.TITULO_PAGAR");
        exec("DELETE FROM KALDO_FIN.CUSTO_TITULO_PAGAR");
        exec("DELETE FROM KALDO_FIN.PAGAMENTO_TITULO");
        exec("DELETE FROM KALDO.CONFIG_KALDO");
        exec(std::string("INSERT INTO KALDO.CONFIG_KALDO (MOEDA_NACIONAL, MOEDA_ESTRANGEIRA1, CONTA_MOEDA_INTERNACIONAL) "
                         "VALUES (1, 2, ") + c.conta + ")");
        titulo({.chave = 101, .valor = 1000, .origem = "A"});
        // A null pointer in the case is bound as a null Value, so the column holds NULL and not an
        // empty text.
        exec("UPDATE KALDO_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = :s", binds({{"s", c.situacao ? Value(c.situacao) : Value()}}));
        exec("INSERT INTO KALDO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, VALOR) "
             "VALUES (1, 101, 5, 1000)");
        // paid in euros first, then in dollars (the installation's foreign currency)
        pagamento(1, 101, 50, 50, DateTime::encode(2024, 6, 5), 1);
        pagamento(2, 101, 100, 100, DateTime::encode(2024, 6, 6), 2);
        // Payment 1 becomes currency 3 (euro) and every other payment currency 2, so the 50 are
        // euros and the 100 are dollars.
        exec("UPDATE KALDO_FIN.PAGAMENTO_TITULO SET MOEDA_PAGAMENTO = DECODE(ID_PAGAMENTO_TITULO, 1, 3, 2)");
        naChave(101);
        ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
            // Only the state N gives a row. A stored null behaves like R here, because in SQL a
            // comparison such as NULL <> 'R' is not true and drops the row.
            EXPECT_EQ(!d.Q_Total->isEmpty(), c.saldo);
            if (c.saldo) {
                EXPECT_EQ(d.Q_Total->fieldByName("VALOR_ADIANTAMENTO").asFloat(), 1000);
            }
            // Flag 0 selects the installation's foreign currency, hence the 100 in dollars. With 1
            // or null the total follows the currency paid first, hence the 50 in euros: a null
            // flag is not read as 0.
            EXPECT_EQ(d.Q_Resumo->fieldByName("VALOR_LIQUIDADO1_E").asFloat(), c.liquidado1);
            d.setModalResult(ui::Result_Cancel);
        });
        lista->B_AlteraClick();
    }
    EXPECT_TRUE(ui.scriptDone());
}

// Leaving the invoice origin unlinks the title's invoices when the clerk confirms: stored at
// once, so no other workstation waits on them while the editor stays open.
TEST_F(Parcelas, LeavingTheInvoiceOriginUnlinksItsInvoicesAtOnce) {
    exec("INSERT INTO KALDO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, VALOR_PAGO) "
         "VALUES (50, 101, 1000)");
    naChave(101);
    ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
        auto* origem = controle<ui::RadioGroup>(d, "RG_Origem");
        // The link has to be visible before the change; otherwise the empty query afterwards would
        // prove nothing.
        ASSERT_FALSE(d.Q_NotaEntrada->isEmpty());
        // Queued before the selection, because the question is asked while the new index is being
        // set.
        ui.answerNext("As notas relacionadas ao título serão excluidas!\nConfirma a exclusão?", ui::Result_Yes);
        ui::runUserAction([&] { origem->setItemIndex(3); });
        EXPECT_TRUE(d.Q_NotaEntrada->isEmpty());
        // Read while the editor is still open and before its edits are dropped, so the deletion
        // cannot come from closing it.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = 101"), Value(0));
        // The title refers to the invoice in a column of its own as well, and that reference has
        // to be cleared together with the link rows.
        EXPECT_TRUE(valor("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 101")
                        .isNull());
        // Refusing to save drops the remaining edits of the title; the unlinking was already
        // stored by then.
        ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_No);
        d.setModalResult(ui::Result_Cancel);
    });
    lista->B_AlteraClick();
    EXPECT_TRUE(ui.scriptDone());
}
