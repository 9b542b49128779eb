// Animal purchase orders and fuelling orders linked to the purchase invoice.
#include <algorithm>

#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Seeds five animal purchase orders and five fuelling rows for each test, then drives the invoice
// window's add and remove buttons against them. A test opens the window with abre, queues a lookup
// choice with escolhe, clicks, and compares what the lookup offered in vistos with the links left
// in the database. The choice has to be queued before the click, because the click opens the modal
// that the queued handler answers.
class OrdensGado : public Detalhe {
protected:
    OrdensGado() {
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (906, 'JOSE PECUARISTA', 1)");
        exec("INSERT INTO KALDO_PEC.PECUARISTA (ID_PECUARISTA, ID_ENTIDADE) VALUES (40, 906)");
        // Order 2 (total 0) and order 3 (total NULL) are the two ways of having no total. Order 5
        // gets linked to invoice 1 below and order 4 to invoice 2, so a lookup from invoice 1 is
        // left with 1 and 4.
        exec("INSERT INTO KALDO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ID_PECUARISTA, VALOR_TOTAL, DATA_EMISSAO) "
             "VALUES (1, 40, 5000, TO_DATE('2024-06-01', 'YYYY-MM-DD')), (2, 40, 0, TO_DATE('2024-06-02', 'YYYY-MM-DD')), "
             "(3, 40, NULL, TO_DATE('2024-06-03', 'YYYY-MM-DD')), (4, 40, 7000, TO_DATE('2024-06-04', 'YYYY-MM-DD')), "
             "(5, 40, 900, TO_DATE('2024-06-05', 'YYYY-MM-DD'))");
        exec("INSERT INTO KALDO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, DATA_EMISSAO) VALUES (70, TO_DATE('2024-06-03', 'YYYY-MM-DD'))");
        // 11 ours (two rows), 12 other supplier, 13 cancelled, 14 already linked to invoice 2
        exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_ABASTECIMENTO (ID_CTE_VIAGEM_ABASTECIMENTO, ID_CTE_VIAGEM, "
             "CODIGO_ORDEM_ABASTECIMENTO, CODIGO_FORNECEDOR, DATA_CANCELAMENTO, SEQUENCIAL_NOTA_ENTRADA) VALUES "
             "(1, 70, 11, 501, NULL, NULL), (2, 70, 11, 501, NULL, NULL), (3, 70, 12, 999, NULL, NULL), "
             "(4, 70, 13, 501, TO_DATE('2024-06-04', 'YYYY-MM-DD'), NULL), (5, 70, 14, 501, NULL, 2)");
        notaComItem("A");
        nota(2, 102, "F");
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO (ID_NOTA_ENTRADA_ORD_COMP_GADO, SEQUENCIAL_NOTA_ENTRADA, "
             "ID_ORDEM_COMPRA_GADO) VALUES (900, 1, 5), (901, 2, 4)");
        ui.acknowledgeOkBoxes();
    }
    // The next lookup chooses `escolha` (0: cancel); `vistos` gets what it offered (first column).
    void escolhe(long long escolha) {
        // The lambda runs later, when the lookup opens, so escolha is captured by value. Codes are
        // appended to vistos without clearing it: a second lookup in the same test would add to
        // the first one's list.
        ui.onModal<TF_PesquisaGlobal5>([this, escolha](TF_PesquisaGlobal5& f) {
            f.B_Localiza->click();
            for (f.Query->first(); !f.Query->eof(); f.Query->next()) vistos.push_back(f.Query->fields()[0]->asInteger());
            // The first column's own name is used because the two lookups have different keys. A
            // code that was not offered fails the locate and cancels, just as 0 does, so the test
            // then fails on its missing link.
            if (escolha && f.Query->locate(f.Query->fields()[0]->fieldName(), Value(escolha))) f.B_OK->click();
            else f.B_Cancela->click();
        });
    }
    std::vector<long long> vistos;
};

} // namespace

TEST_F(OrdensGado, AnAnimalOrderWithATotalNotYetOnTheInvoiceIsLinkedAtOnce) {
    abre();
    escolhe(4);
    w->btnAdicionaOcClick();
    // Sorted so that the check does not depend on the order in which the lookup lists its rows.
    std::sort(vistos.begin(), vistos.end());
    EXPECT_EQ(vistos, (std::vector<long long>{1, 4}));   // 4 is on another invoice only
    // Order 5 from the seed plus the newly picked 4. The count in the table below shows that the
    // click itself wrote the link, with no separate save.
    EXPECT_EQ(tela().qryOrdCompAnimais->recordCount(), 2);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO WHERE SEQUENCIAL_NOTA_ENTRADA = 1"), "2");
    EXPECT_TRUE(w->valida_ordem_compra_animais());

    // The removal works on the current row, so the cursor is put on order 5 first; order 4 must
    // survive it.
    ASSERT_TRUE(tela().qryOrdCompAnimais->locate("ID_ORDEM_COMPRA_GADO", Value(5)));
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    w->btnExcluiOcClick();
    EXPECT_EQ(texto("SELECT ID_ORDEM_COMPRA_GADO FROM KALDO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO WHERE SEQUENCIAL_NOTA_ENTRADA = 1"),
              "4");
    EXPECT_FALSE(w->OrdensCompraAnimaisVazia());
}

TEST_F(OrdensGado, FuellingOrdersOfTheSupplierAreLinkedByCodeAndUnlinkedByRow) {
    abre();
    escolhe(11);
    w->btnAdicionaOrdemAbastecimentoClick();
    // Rows 1 and 2 share code 11 and are offered separately, yet one pick links both.
    EXPECT_EQ(vistos, (std::vector<long long>{11, 11}));
    EXPECT_EQ(tela().Q_OrdemAbastecimento->recordCount(), 2);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIS.CTE_VIAGEM_ABASTECIMENTO WHERE SEQUENCIAL_NOTA_ENTRADA = 1"), "2");

    // Removal goes by row and not by code: row 2 loses its invoice number while row 1, also of
    // code 11, keeps it.
    ASSERT_TRUE(tela().Q_OrdemAbastecimento->locate("ID_CTE_VIAGEM_ABASTECIMENTO", Value(2)));
    ui.answerNext("Deseja remover a Ordem de Abastecimento selecionada?", ui::Result_Yes);
    w->btnExcluiOrdemAbastecimentoClick();
    EXPECT_EQ(texto("SELECT ID_CTE_VIAGEM_ABASTECIMENTO FROM KALDO_FIS.CTE_VIAGEM_ABASTECIMENTO "
                    "WHERE SEQUENCIAL_NOTA_ENTRADA = 1"),
              "1");
}

TEST_F(OrdensGado, TheCategoryShowsTheGroups) {
    // Without a WHERE clause the flags reach whichever category the invoice uses. They are set
    // before abre so that the window finds them when it opens.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET EXIGE_ORDEM_ABASTECIMENTO = 1, EXIGE_ORDEM_COMPRA_ANIMAIS = 1");
    exec("UPDATE KALDO.CONFIG_KALDO SET INICIO_NOVA_DEV_FINANCEIRA = TO_DATE('2024-01-01', 'YYYY-MM-DD')");
    abre();
    EXPECT_TRUE(tela().GroupBoxOrdemAbastecimento->visible());
    EXPECT_TRUE(tela().GroupBoxOCAnimais->visible());
    EXPECT_FALSE(tela().GroupBox1->visible());
}
