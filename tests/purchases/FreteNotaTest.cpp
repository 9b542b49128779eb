// The purchase invoices a freight invoice carries, the search of the complemented invoice and
// the history notes of the assets an invoice bought.
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/U_Consulta_Divergencia.h"
#include "purchases/U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"
#include "purchases/U_Nota_Entrada_Frete_Novo.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Drives the invoice window against a seeded database and then reads the tables back, so the
// checks cover what was really stored. The fixtures insert rows with exec, abre() opens the window
// over them, and handlers registered on ui stand in for the user in the modal windows. Rows must
// exist before abre(), and a handler or scripted answer must be registered before the click that
// needs it, because the click runs the modal to its end. FreteNota covers linking invoices to
// freight invoice 1 and the complement search, while JanelasDaNota covers asset notes, advances,
// sales invoices, the energy tab and divergences.
class FreteNota : public Detalhe {
protected:
    // Invoice 1 from notaComItem plays the freight. Number 102 belongs to one candidate and number
    // 103 to two, invoices 3 and 4, which is what makes the search by number ambiguous. The two
    // search windows are globals, so they are created before a test can open them.
    void SetUp() override {
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
        notaComItem("A");
        nota(2, 102, "F", "2024-06-10");
        nota(3, 103, "F", "2024-06-09");
        nota(4, 103, "F", "2024-06-08");
    }
    // The base is torn down while the search windows still exist. Clearing the globals afterwards
    // leaves no dangling pointer for the next test, whose SetUp assigns new ones.
    void TearDown() override {
        Detalhe::TearDown();
        delete F_PesquisaGlobal2;
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal2 = nullptr;
        F_PesquisaGlobal5 = nullptr;
    }
    data::Query& fretes() { return *tela().Q_Frete_Nota; }
    // The link window with supplier 501 and invoice number `numero`, saved.
    void vincula(int numero, std::function<void(TF_Nota_Entrada_Frete_Novo&)> depois = {}) {
        // The handler runs inside the click at the end of vincula and captures numero and depois
        // by copy.
        ui.onModal<TF_Nota_Entrada_Frete_Novo>([=, this](TF_Nota_Entrada_Frete_Novo& j) {
            EXPECT_FALSE(j.tela().b_Nota->enabled());
            fretes().fieldByName("CODIGO_FORNECEDOR").setInteger(501);
            // Setting the field from code does not stand for leaving the edit, so the exit handler
            // is called by hand. It looks up the supplier's name and enables the invoice button,
            // which is disabled until then.
            j.DBEdit1Exit();
            EXPECT_TRUE(j.tela().b_Nota->enabled());
            EXPECT_EQ(fretes().fieldByName("RAZAO_SOCIAL").asString(), "CASA DAS EMBALAGENS LTDA");
            fretes().fieldByName("NOTA_ENTRADA").setInteger(numero);
            // A callback takes over the whole ending of the window: it must save, or cancel and
            // close, itself.
            if (depois) depois(j);
            else j.B_GravaClick();
        });
        w->B_Adiciona_NotaClick();
    }
    std::string vinculadas() {
        // The ordering inside LISTAGG makes the text independent of row order, for example "2,4".
        // Without links the aggregate is null, which the tests read as an empty string.
        return texto("SELECT LISTAGG(SEQUENCIAL_NOTA_ENTRADA, ',') WITHIN GROUP (ORDER BY SEQUENCIAL_NOTA_ENTRADA) "
                     "FROM KALDO_MAT.FRETE_NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_FRETE = 1");
    }
};

} // namespace

TEST_F(FreteNota, AnInvoiceOfTheSameEntryDateIsLinkedWithoutAQuestion) {
    abre();
    vincula(102);
    EXPECT_EQ(vinculadas(), "2");
    ASSERT_EQ(fretes().recordCount(), 1);
    EXPECT_EQ(fretes().fieldByName("NOTA_ENTRADA").asString(), "102");
    // The delete asks for confirmation, so the answer is queued before the click. The link is gone
    // from the table right after it, without a further save.
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    w->B_Exclui_NotaClick();
    EXPECT_EQ(vinculadas(), "");
}

// A freighted invoice without an entry date differs from the freight's: the question is asked.
TEST_F(FreteNota, AnInvoiceWithoutAnEntryDateAsksToGoOn) {
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET DATA_ENTRADA = NULL WHERE SEQUENCIAL_NOTA_ENTRADA = 2");
    abre();
    // The two spaces before "diferente" are where the date would stand: an empty date leaves the
    // blanks on both its sides. The scripted text stops before the freight's date, so the
    // beginning of the question is enough to match.
    ui.answerWhen("A nota entrada 102 a qual irá fazer o rateio possui data entrada  diferente da nota do frete",
                  ui::Result_Yes, 1);
    vincula(102);
    EXPECT_EQ(vinculadas(), "2");
    // Without this check the test would also pass if the link were saved and the question never
    // came up.
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(FreteNota, ANumberTwiceForTheSupplierAsksWhichAndAnotherEntryDateAsksToGoOn) {
    // The question below quotes 05/06/2024 for the freight, which is this DATA_EMISSAO, against
    // 08/06/2024, the date SetUp gave invoice 4.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET DATA_EMISSAO = TO_DATE('2024-06-05', 'YYYY-MM-DD') WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
    abre();
    ui.onEveryModal("TF_PesquisaGlobal2", [](ui::Form& form) {
        // The handler receives the base form, and the cast is unchecked, so the class name given
        // as text above must agree with the type cast to here.
        auto& f = static_cast<TF_PesquisaGlobal2&>(form);
        f.B_Pesquisa->click();
        ASSERT_EQ(f.Query->recordCount(), 2);
        f.Query->last();   // the older one, invoice 4
        f.B_OK->click();
    });
    const std::string pergunta = "A nota entrada 103 a qual irá fazer o rateio possui data entrada 08/06/2024 diferente "
                                 "da nota do frete 05/06/2024, deseja prosseguir ?";
    // The answers are scripted one at a time: No is used up by the first save, and Yes is
    // registered only after that save has aborted.
    ui.answerWhen(pergunta, ui::Result_No, 1);
    vincula(103, [&](TF_Nota_Entrada_Frete_Novo& j) {
        EXPECT_THROW(j.B_GravaClick(), rtl::Abort);
        // The refused save keeps the invoice chosen in the search in the row, so the second save
        // starts from invoice 4.
        EXPECT_EQ(fretes().fieldByName("SEQUENCIAL_NOTA_ENTRADA").asString(), "4");
        ui.answerWhen(pergunta, ui::Result_Yes, 1);
        j.B_GravaClick();
    });
    EXPECT_EQ(vinculadas(), "4");
    // The first message is the ambiguity notice, which comes ahead of the question about the
    // dates.
    EXPECT_EQ(ui.messages().front().text, "Existe  mais de uma Nota de Entrada com o Número 103 cadastrada para este "
                                          "Fornecedor\rPor favor clique em OK e selecione a Nota desejada");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(FreteNota, ANumberThatIsNoIntegerOrNoInvoiceSavesNothing) {
    abre();
    vincula(999, [&](TF_Nota_Entrada_Frete_Novo& j) {
        EXPECT_THROW(j.B_GravaClick(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Nota de Entrada não cadastrada para este Fornecedor!");
        fretes().fieldByName("NOTA_ENTRADA").clear();
        // An empty number fails with a different exception than an unknown one: ConvertError here,
        // Abort after a message for 999. Code that catches just Abort lets this one through.
        EXPECT_THROW(j.B_GravaClick(), rtl::ConvertError);
        // Neither save went through, so the row is still being edited. It is cancelled before the
        // window closes, and the table stays without a link.
        fretes().cancel();
        j.close();
    });
    EXPECT_EQ(vinculadas(), "");
}

TEST_F(FreteNota, TheComplementedInvoiceComesFromTheSearchWithItsSupplier) {
    abre();
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
        f.B_Localiza->click();
        // The result is located through its displayed column title, and the value is the invoice's
        // sequential key 2, not its number 102.
        ASSERT_TRUE(f.Query->locate("Chave NF", Value(2)));
        f.B_OK->click();
    });
    w->b_NF_OrigemClick();
    data::Dataset& n = w->NotaAtual();
    // Choosing key 2 brings over the number and series of that invoice, 102 and 1, together with
    // its supplier.
    EXPECT_EQ(n.fieldByName("NOTA_COMPLEMENTO").asString(), "102");
    EXPECT_EQ(n.fieldByName("SERIE_COMPLEMENTO").asString(), "1");
    EXPECT_EQ(n.fieldByName("CODIGO_FORNECEDOR").asString(), "501");
}

namespace {

// Adds no rows and creates neither of the two search globals, so a test here starts from an empty
// seed and calls notaComItem itself.
class JanelasDaNota : public Detalhe {};

} // namespace

TEST_F(JanelasDaNota, OnlyAnAssetOfTheInvoicesItemsTakesAHistoryNote) {
    notaComItem("A");
    // The assets have two identifiers: the code typed in the window (70, 71) and the ID_BEM that
    // is stored (700, 710).
    exec("INSERT INTO KALDO_FIS.BEM (CODIGO_BEM, DESCRICAO, ID_BEM) VALUES (70, 'CAMARA FRIA 2', 700), "
         "(71, 'EMPILHADEIRA', 710)");
    // This cost row is what ties asset 700 to material 7 of invoice 1. Asset 710 gets none, so its
    // code 71 is the one to be refused.
    exec("INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_MATERIAL, ID_BEM, VALOR) VALUES (1, 1, 7, 700, 100)");
    abre();
    data::Query& h = *tela().Q_HistoricoEquip;
    ui.onModal<TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo>([&](TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo& j) {
        // The search opens from within the history window, so its handler is registered there,
        // just before the button that opens it.
        ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
            EXPECT_EQ(p.Query->recordCount(), 1);   // the forklift is no asset of this invoice
            p.B_OK->click();
        });
        j.b_equipamentoClick();
        EXPECT_EQ(h.fieldByName("DESCRICAO").asString(), "CAMARA FRIA 2");
        h.fieldByName("CODIGO_BEM").setInteger(71);
        EXPECT_THROW(j.DBEdit4Exit(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Bem Inválido! Não existe lançamento para o mesmo nesta nota !");
        h.fieldByName("CODIGO_BEM").clear();   // no asset is none of the invoice's either
        // The expected text is the same as for code 71. Clearing the records makes sure that the
        // message read next was produced by the empty code and is not the earlier one.
        ui.clearRecords();
        EXPECT_THROW(j.DBEdit4Exit(), rtl::Abort);
        ASSERT_NE(ui.lastMessage(), nullptr);
        EXPECT_EQ(ui.lastMessage()->text, "Bem Inválido! Não existe lançamento para o mesmo nesta nota !");
        h.fieldByName("CODIGO_BEM").setInteger(70);
        // With code 70 the exit returns without throwing, and the note is then stored under ID_BEM
        // 700.
        j.DBEdit4Exit();
        h.fieldByName("OBSERVACOES").setString("Instalada na desossa");
        j.B_Grava->click();
    });
    w->b_AdicionaHistoricoClick();
    EXPECT_EQ(texto("SELECT ID_BEM || ':' || OBSERVACOES FROM KALDO_MAT.HISTORICO_NOTA_EQUIPAMENTO"),
              "700:Instalada na desossa");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(JanelasDaNota, SettledAdvancesAreTiedUntilAnUnsettledOneStopsTheWalk) {
    notaComItem("A");
    exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, SITUACAO) "
         "VALUES (502, 'OUTRO FORNECEDOR', '99888777000100', 'A')");
    // Titles 60 and 61 are of supplier 501 with origin A, 60 settled and 61 without a settlement
    // date. Title 62 differs by supplier and 63 by origin, so those two must stay out of the list.
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, CODIGO_FORNECEDOR, CODIGO_EMPRESA, "
         "VALOR, ORIGEM, DATA_BAIXA) VALUES (60, 'AD-60', 501, 1, 300, 'A', TO_DATE('2024-06-01', 'YYYY-MM-DD')), "
         "(61, 'AD-61', 501, 1, 200, 'A', NULL), (62, 'AD-62', 502, 1, 100, 'A', TO_DATE('2024-06-01', 'YYYY-MM-DD')), "
         "(63, 'DP-63', 501, 1, 100, 'M', TO_DATE('2024-06-01', 'YYYY-MM-DD'))");
    exec("INSERT INTO KALDO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_PAGAR, "
         "ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (1, 60, 2024, 7), (2, 61, 2024, 9)");
    abre();
    // The window works on the open invoice's record and title query, so it is built after abre().
    // As a local it is destroyed before the fixture is torn down.
    TF_Nota_Entrada_Detalhe_Titulo_Adiantamento j(nullptr, w->NotaAtual(), *tela().Q_Titulo_Pagar);
    j.Abre();
    data::Query& q = *j.Q_Titulo_Adiantamento;
    ASSERT_EQ(q.recordCount(), 2);   // the other supplier's and the invoice title are not advances of this group
    EXPECT_EQ(q.fieldByName("OC").asString(), "2024/7");
    // With nothing selected the button gives a message and returns without throwing.
    j.SpeedButton1Click();
    EXPECT_EQ(ui.lastMessage()->text, "ATENÇÃO: É necessário selecionar o(s) Titulo(s) !");
    j.DBGrid1->view()->selectAll();
    // The walk takes AD-60 first, which is settled and is tied to the invoice. It then meets
    // AD-61, gives the message and stops. The link already made is not undone, as the query below
    // shows.
    j.SpeedButton1Click();
    EXPECT_EQ(ui.lastMessage()->text, "O adiantamento não está liquidado! Efetue a liquidação deste título (AD-61) para "
                                      "poder inclui-lo nos Vencimentos desta Nota!");
    EXPECT_EQ(texto("SELECT LISTAGG(SEQUENCIAL_TITULO_PAGAR, ',') WITHIN GROUP (ORDER BY SEQUENCIAL_TITULO_PAGAR) "
                    "FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = 1"),
              "60");
    // a column's title sorts the list by it
    ui::GridView& v = *j.DBGrid1->view();
    v.onTitleClick(v.columnByFieldName("VALOR"));
    // The list is moved to its first row after sorting. In ascending order of VALOR that is AD-61
    // with 200, where AD-60 has 300.
    q.first();
    EXPECT_EQ(q.fieldByName("NUMERO_TITULO").asString(), "AD-61");
}

TEST_F(JanelasDaNota, ASalesOrderInvoiceIsLinkedOnceAndTheLinkIsWrittenAtOnce) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET UTILIZA_INVOICE = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    exec("INSERT INTO KALDO_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, DESCRICAO, CODIGO_EMPRESA) VALUES (30, 'CONTAINER CHINA', 1)");
    exec("INSERT INTO KALDO_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE) VALUES (40, 30, 'INV-2024-40')");
    abre();
    data::Query& l = *tela().Q_NotaEntradaInvoice;
    // Both rounds enter the same invoice 40 in a new row. The first post writes it, and the second
    // is refused because the link already exists.
    for (int vez = 0; vez < 2; ++vez) {
        w->SpeedButton4Click();
        l.fieldByName("ID_INVOICE").setInteger(40);
        l.fieldByName("VALOR").setFloat(250);
        if (vez == 0) l.post();
        else EXPECT_THROW(l.post(), rtl::Abort);
    }
    EXPECT_EQ(ui.lastMessage()->text,
              "Operação não permitida ! Selecione uma invoice que não esteja relacionada para esta Nota de Entrada !");
    EXPECT_EQ(l.recordCount(), 1);
    // A second row would have given "2:500". The first one is in the table although the invoice
    // itself was never saved.
    EXPECT_EQ(texto("SELECT COUNT(*) || ':' || SUM(VALOR) FROM KALDO_MAT.NOTA_ENTRADA_INVOICE"), "1:250");
}

TEST_F(JanelasDaNota, TheEnergiaTabShowsForAnElectricityBillWithTheCompanysDefaults) {
    notaComItem("A");
    exec("INSERT INTO KALDO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO, ESPECIE, DESCRICAO, "
         "ELETRONICO) VALUES (6, '06', 'NFEE', 'NOTA FISCAL DE ENERGIA ELETRICA', 0)");
    // These are the company's defaults: connection type 3 and voltage group 2.
    exec("INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, CODIGO_TIPO_LIGACAO, CODIGO_GRUPO_TENSAO) "
         "VALUES (1, '3', '2')");
    abre();
    EXPECT_FALSE(tela().tbsEnergia->tabVisible());
    EXPECT_TRUE(tela().PageControl2->visible());   // the transport tab still shows
    // The first window is released before the row changes, so that the next abre() builds a new
    // one that reads the updated invoice.
    w.reset();
    // The connection type is filled with 1, unlike the default 3, and the voltage group stays
    // empty. One field therefore shows that a value survives and the other that the default 2 is
    // taken.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_MODELO_DOCUMENTO_EFD = 6, CODIGO_TIPO_LIGACAO = '1'");
    abre();
    ASSERT_EQ(w->NotaAtual().fieldByName("CODIGO_MODELO_DOCUMENTO").asString(), "06");
    EXPECT_TRUE(tela().tbsEnergia->tabVisible());
    EXPECT_EQ(w->NotaAtual().fieldByName("CODIGO_TIPO_LIGACAO").asString(), "1");   // a typed value is kept
    EXPECT_EQ(w->NotaAtual().fieldByName("CODIGO_GRUPO_TENSAO").asString(), "2");
}

TEST_F(JanelasDaNota, TheDivergenceSummaryListsTheInvoicesDivergencesOfAKnownSituationOtherThanResolved) {
    notaComItem("A");
    // One row is pending, one resolved and one without a situation. In SQL a comparison with null
    // is not true, so a filter of the form "other than R" leaves the third out as well.
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA (ID_NOTA_ENTRADA_DIVERGENCIA, SEQUENCIAL_NOTA_ENTRADA, DESCRICAO, "
         "TIPO, SITUACAO) VALUES (1, 1, 'PENDENTE', 'O', 'P'), (2, 1, 'RESOLVIDA', 'O', 'R'), (3, 1, 'SEM SITUACAO', 'O', NULL)");
    TF_Consulta_Divergencia_Detalhe_Novo d(nullptr);
    // The window is never shown; its query is used directly, with the parameter bound before it
    // opens.
    d.Q_Compra->paramByName("SEQUENCIAL_NOTA_ENTRADA").setInteger(1);
    d.Q_Compra->open();
    ASSERT_EQ(d.Q_Compra->recordCount(), 1);
    EXPECT_EQ(d.Q_Compra->fieldByName("OCORRENCIA").asString(), "PENDENTE");
}
