// The item window's social-security withholding (REINF) and its processes window.
#include "framework/bases/U_Pesquisa.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Processos.h"
#include "tests/purchases/ItemEntradaFixture.h"

namespace {

// Seeds the tax types and one item of 10 units at 100, which gives the base of 1000 the expected
// retentions start from.
class ItemPrevidencia : public ItemEntrada {
protected:
    ItemPrevidencia() {
        exec("INSERT INTO KALDO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA, REINF_RETENCAO_PREVIDENCIARIA, "
             "REINF_ALIQUOTA_PRINCIPAL, REINF_ALIQUOTA_CPRB, REINF_ALIQUOTA_15_ANOS, REINF_ALIQUOTA_20_ANOS, "
             "REINF_ALIQUOTA_25_ANOS) VALUES (30, 'INSS RETIDO', 1, 1, 11, 3.5, 4, 3, 2)");
        // This type is not open to all categories and is not linked to any, so typing its code
        // must end as not found.
        exec("INSERT INTO KALDO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA, REINF_RETENCAO_PREVIDENCIARIA, "
             "PERMITIR_TODAS_CATEGORIAS) VALUES (31, 'INSS DE OUTRA CATEGORIA', 1, 1, 0)");
        exec("INSERT INTO KALDO_FIS.REINF_CLASSIFICACAO_SERVICO (CODIGO, DESCRICAO) "
             "VALUES ('100000003', 'Limpeza, conservação ou zeladoria')");
        itemGravado(10, 100);
    }
    // Runs the steps inside the open window and then discards the form's changes. Whatever a test
    // finds in the tables afterwards was therefore written by the steps themselves.
    void naJanela(const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&)>& passos,
                  const std::string& situacao = "A") {
        auto& j = janelaItem(situacao);
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            passos(t);
            // Registered after the steps, so that it does not cover a question raised by one of
            // them.
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        j.Abre(*itens, false);
    }
    // Null reads as 0, so an expected 0 accepts an empty field as well.
    double n(const char* c) { return campo(c).isNull() ? 0 : campo(c).asFloat(); }
};

} // namespace

// The principal is 11 % of 1000 = 110. Each special-retirement base has its own rate from type 30:
// 4, 3 and 2 % for 15, 20 and 25 years.
TEST_F(ItemPrevidencia, TaxTypeBringsItsRatesAndTheDatabaseComputesBothRetentions) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.tela().chkPossuiContribuicao->setChecked(true);
        EXPECT_DOUBLE_EQ(n("PREV_BASE_CALCULO"), 1000);   // goods + expenses - the invoice discount share
        EXPECT_TRUE(t.tela().chkLiberaRetencaoPrincipal->enabled());
        digita(t.tela().edtTipoImposto, "30");
        EXPECT_EQ(t.tela().lblTipoImposto->caption(), "INSS RETIDO");
        EXPECT_DOUBLE_EQ(n("PREV_ALIQUOTA"), 11);
        EXPECT_DOUBLE_EQ(n("PREV_RETENCAO_PRINCIPAL"), 110);
        digita(t.tela().edt15Anos, "200");
        digita(t.tela().edt25Anos, "100");
        EXPECT_DOUBLE_EQ(n("PREV_RETENCAO_ADICIONAL"), 10);   // 4 % of 200 + 2 % of 100
        digita(t.tela().edtPrincipalSub, "10");
        EXPECT_DOUBLE_EQ(t.PREV_TOTAL_GERAL, 110);   // 110 - 10 + 10
        // a released principal stays as typed while the other retention follows its bases
        t.tela().chkLiberaRetencaoPrincipal->setChecked(true);
        campo("PREV_RETENCAO_PRINCIPAL").setFloat(90);
        // Doubling the base would give a principal of 220, but the released 90 stays. The 20-year
        // base of 100 then adds 3 to the additional retention, 10 + 3 = 13, and withdrawing the
        // release brings the 220.
        digita(t.tela().edtPrevBaseCalculo, "2000");
        digita(t.tela().edt20anos, "100");
        EXPECT_DOUBLE_EQ(n("PREV_RETENCAO_PRINCIPAL"), 90);
        EXPECT_DOUBLE_EQ(n("PREV_RETENCAO_ADICIONAL"), 13);
        t.tela().chkLiberaRetencaoPrincipal->setChecked(false);
        EXPECT_DOUBLE_EQ(n("PREV_RETENCAO_PRINCIPAL"), 220);
        // a type of another category is neither found nor accepted
        ui.answerNext("Código tipo imposto informado não foi encontrado.\r Verifique o cadastro de Tipo Imposto!",
                      ui::Result_OK);
        digita(t.tela().edtTipoImposto, "31");
        EXPECT_EQ(t.tela().lblTipoImposto->caption(), "");
    });
    EXPECT_TRUE(ui.scriptDone());
}

// The base of 400 stored beforehand is kept instead of the item's 1000, and this supplier's rate
// is 3.5 instead of 11: 400 * 3.5 % = 14.
TEST_F(ItemPrevidencia, GrossRevenueSupplierTakesTheCprbRateAndAFilledBaseIsKept) {
    exec("UPDATE KALDO_MAT.FORNECEDOR SET PREVIDENCIA_SOBRE_RECEITA_BRU = 1");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET PREV_BASE_CALCULO = 400");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.tela().chkPossuiContribuicao->setChecked(true);
        EXPECT_DOUBLE_EQ(n("PREV_BASE_CALCULO"), 400);
        digita(t.tela().edtTipoImposto, "30");
        EXPECT_DOUBLE_EQ(n("PREV_ALIQUOTA"), 3.5);
        EXPECT_DOUBLE_EQ(n("PREV_RETENCAO_PRINCIPAL"), 14);
    });
}

TEST_F(ItemPrevidencia, ClosedInvoiceIgnoresTheWithholdingBox) {
    naJanela(
        [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            // The click may abort or simply return; the test cares only that the base stays empty
            // and its fields locked.
            try {
                t.chkPossuiContribuicaoClick();
            } catch (const rtl::Abort&) {
            }
            EXPECT_DOUBLE_EQ(n("PREV_BASE_CALCULO"), 0);
            EXPECT_FALSE(t.tela().edtPrevBaseCalculo->enabled());
            EXPECT_FALSE(t.tela().chkLiberaRetencaoPrincipal->enabled());
        },
        "F");
}

// The value withheld under a process is taken off the principal: 110 - 11.65 = 98.35. Its row is
// stored with type P for item 5 and remains although the item's own changes are discarded.
TEST_F(ItemPrevidencia, ProcessValuesAreKeptPerItemAndLeaveTheTotals) {
    exec("INSERT INTO KALDO_FIS.REINF_PROCESSO (ID_REINF_PROCESSO, NUMERO_PROCESSO, CODIGO_TIPO_PROCESSO, CODIGO_EMPRESA) "
         "VALUES (1, '12345672024401000100', 2, 1)");
    exec("INSERT INTO KALDO_FIS.REINF_PROCESSO_SUSPENSAO (ID_REINF_PROCESSO_SUSPENSAO, ID_REINF_PROCESSO, "
         "CODIGO_SUSPENSAO, CODIGO_INDICATIVO_SUSPENSAO) VALUES (5, 1, '1', '01')");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.tela().chkPossuiContribuicao->setChecked(true);
        digita(t.tela().edtTipoImposto, "30");
        // The handlers are nested as the windows are: the label clicked below opens the processes
        // window, whose add button opens the search.
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Processos>([&](TF_Nota_Entrada_Detalhe_Item_Processos& p) {
            EXPECT_EQ(p.valorTotalDosProcessos(), 0);
            ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& s) { s.B_OK->click(); });
            p.b_add_obj_custo_empenho->click();
            EXPECT_EQ(p.qryItemProcesso->fieldByName("DESCRICAO_INDICATIVO_SUSPENSAO").asString(),
                      "Liminar em Mandado de Segurança");
            ui.answerNext("O valor retido não foi informado", ui::Result_OK);
            // A row without a value is refused and stays in edit, so the value can be filled in
            // and the same row posted.
            EXPECT_THROW(p.qryItemProcesso->post(), rtl::Abort);
            p.qryItemProcesso->fieldByName("VALOR").setFloat(11.65);
            p.qryItemProcesso->post();
            p.B_SairClick();
        });
        t.tela().lblPrevProcessoPrincipal->click();
        EXPECT_DOUBLE_EQ(t.PREV_VALOR_PROCESSO_PRINCIPAL, 11.65);
        EXPECT_NEAR(t.PREV_TOTAL_PRINCIPAL, 110 - 11.65, 1e-9);
    });
    EXPECT_EQ(texto("SELECT TIPO || '/' || VALOR || '/' || SEQUENCIAL_ITEM_ENTRADA FROM KALDO_MAT.ITEM_ENTRADA_PROCESSO"),
              "P/11,65/5");
    EXPECT_TRUE(ui.scriptDone());
}
