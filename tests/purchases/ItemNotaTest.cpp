// The rules the purchase-invoice window applies to its items: ICMS substitution, the cost
// distribution check, the stock quantity, lots and the DIFAL titles.
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/RegrasItemNota.h"
#include "tests/purchases/Detalhe.h"

using data::Value;
using purchases::CampoIcmsSt;
using purchases::IcmsStItem;

// A table over NormalizaIcmsSt, which both corrects the item and reports the first refusal. The
// credit flag picks the rule set: with credit, base, rate and value are demanded in that order and
// the retained format is cleared; without credit, the format and its retained values are judged
// instead. A refusal names the field to correct, and the corrections made to the item stand even
// when it is refused.
TEST(RegrasItemNota, IcmsSubstitutionValuesAndRefusals) {
    struct Caso {
        const char* nome;
        IcmsStItem item;
        bool comCredito;
        const char* recusa;   // start of the message, "" none
        CampoIcmsSt campo;
        double valor;         // VALOR_ICMS_ST after
        bool formatoLimpo;
    } casos[] = {
        {"with credit needs a base", {0, 18, 0, 10.0}, true, "Informe Base Calculo", CampoIcmsSt::Base, 10, false},
        {"with credit needs a rate", {100, 0, 0, 10.0}, true, "Informe Aliquota", CampoIcmsSt::Aliquota, 10, false},
        {"with credit needs a value", {100, 18, 0, std::nullopt}, true, "Informe Valor", CampoIcmsSt::Valor, 0, false},
        {"with credit clears the retained format", {100, 18, 0, 18.0, 2, 50, 12, 5, 6}, true, "", CampoIcmsSt::Base, 18,
         true},
        {"without credit, format 2 forces the value to 0 and needs base and rate", {100, 18, 3, 18.0, 2, 0, 12, 0, 6},
         false, "Quando ICMS ST Sem Aproveitamento de Crédito e Formato ICMS/ST Apurado", CampoIcmsSt::Formato, 0, false},
        {"without credit, format 2 needs the retained value", {0, 0, 0, 5.0, 2, 50, 12, 0, 0}, false,
         "Quando ICMS ST Sem Aproveitamento de Crédito e for informado o Formato", CampoIcmsSt::Formato, 0, false},
        {"without credit, a value needs a valid format", {0, 0, 0, 5.0, 3}, false,
         "Quando ICMS ST Sem Aproveitamento de Crédito e for informado o valor", CampoIcmsSt::Formato, 5, false},
        {"without credit, no value passes", {7, 7, 7, std::nullopt}, false, "", CampoIcmsSt::Base, 0, false},
    };
    // Each case is taken by copy because NormalizaIcmsSt changes the item it receives, and the
    // checks below read the changed item.
    for (Caso c : casos) {
        auto r = purchases::NormalizaIcmsSt(c.item, c.comCredito);
        // An empty recusa means no refusal may come back; the campo given in such a row is only a
        // filler and is not compared.
        if (!*c.recusa) {
            EXPECT_FALSE(r) << c.nome;
        } else {
            ASSERT_TRUE(r) << c.nome;
            // rfind with position 0 matches only at the start, so the table can hold just the
            // opening of each message.
            EXPECT_EQ(r->mensagem.rfind(c.recusa, 0), 0u) << c.nome << ": " << r->mensagem;
            EXPECT_EQ(r->campo, c.campo) << c.nome;
        }
        // A null value reads as 0 here. Format 2 without credit turns 18 into 0 before refusing,
        // while the invalid format 3 is refused with its 5 intact.
        EXPECT_DOUBLE_EQ(c.item.valor.value_or(0), c.valor) << c.nome;
        if (c.formatoLimpo) { EXPECT_FALSE(c.item.formato) << c.nome; }
        // Without credit the item's own base, rate and reduction are zeroed in every row, refused
        // or not: 100, 18 and 3 sum to 0 afterwards, and so do 7, 7 and 7.
        if (!c.comCredito) { EXPECT_EQ(c.item.base + c.item.aliquota + c.item.reducao, 0) << c.nome; }
    }
}

// Two checks with different weight: a distribution total that differs from the item's value gives
// a warning and lets the save go on, whereas a work order quantity that differs from the item's
// gives an error and stops it. The second applies only when the category demands work orders and
// the invoice is not closed.
TEST(RegrasItemNota, TheCostDistributionOnlyWarnsUnlessTheWorkOrderQuantityDiffers) {
    using purchases::ValoresRateioItem;
    using purchases::NotaRateioItem;
    // An invoice without discount, so an item's own discount is ignored: 100 + 10 + 2 + 3 = 115
    // matches although the item carries a discount of 5. With an invoice discount of 50 the same 5
    // is taken off and 95 matches. The last two flags are the category's demand for work orders
    // and the closed invoice.
    const NotaRateioItem semDesconto{0, 1000, 0, true, false};
    struct Caso {
        const char* nome;
        ValoresRateioItem item;
        NotaRateioItem nota;
        double total, os;
        bool linhas, prossegue;
        const char* aviso;
    } casos[] = {
        {"value 0 with rows warns with 0,00", {0, 0}, semDesconto, 50, 0, true, true,
         "O total do rateio custo ( 50,00 ) não confere com o \r\nvalor da nota ( 0,00 ) !"},
        {"value 0 without rows says nothing", {0, 0}, semDesconto, 0, 0, false, true, ""},
        {"freight, expenses and retained ST count", {100, 100, 5, 10, 2, 0, 3, 4}, semDesconto, 115, 4, true, true, ""},
        {"the invoice discount counts when the invoice has one", {100, 100, 5, 0, 0, 0, 0, 4}, {50, 1000, 0}, 95, 4, true,
         true, ""},
        {"a different total only warns", {100, 1234.5, 0, 0, 0, 0, 0, 4}, semDesconto, 1000, 4, true, true,
         "O total do rateio custo ( 1.000,00 ) não confere com o \r\nvalor da nota ( 1.234,50 ) !"},
        {"work orders short of the quantity stop the save", {100, 100, 0, 0, 0, 0, 0, 4}, semDesconto, 100, 3, true, false,
         ""},
        {"not on a closed invoice", {100, 100, 0, 0, 0, 0, 0, 4}, {0, 1000, 0, true, true}, 100, 3, true, true, ""},
        {"nor when the category does not demand them", {100, 100, 0, 0, 0, 0, 0, 4}, {0, 1000, 0, false, false}, 100, 3,
         true, true, ""},
    };
    for (const Caso& c : casos) {
        auto r = purchases::ConfereRateioItem(c.item, c.nota, c.total, c.os, c.linhas);
        EXPECT_EQ(r.prossegue, c.prossegue) << c.nome;
        EXPECT_EQ(r.aviso, c.aviso) << c.nome;
        // The error text is filled exactly when the save is stopped; a warning alone leaves it
        // empty.
        EXPECT_EQ(r.erro.empty(), c.prossegue) << c.nome << ": " << r.erro;
    }
}

namespace {

// Gives the tests the window's own item dataset, so values they set on the current row are the
// ones BeforePostItemEntrada reads and corrects.
class ItemNota : public Detalhe {
protected:
    data::Query& itens() { return *tela().Q_Item_Entrada; }
};

} // namespace

TEST_F(ItemNota, TheStockQuantityComesFromThePurchaseUnitOrStaysTheConvertedQuantity) {
    notaComItem("A");
    // One CX holds 12 stock units, so 3 CX must give a QUANTIDADE of 36.
    exec("INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO) "
         "VALUES (7, 'CX', 12)");
    abre();
    data::Query& i = itens();
    i.edit();
    i.fieldByName("QUANTIDADE_UND").setFloat(3);
    // Differs on purpose from both 3 and 36, so the fallback to the converted quantity can be told
    // apart from the multiplication.
    i.fieldByName("QUANTIDADE_CONVERSAO").setFloat(5);
    i.fieldByName("UNIDADE_ENTRADA").setString("CX");
    // Only the PIS side is filled; the hook copies the situation and the base to COFINS.
    i.fieldByName("SITUACAO_TRIBUTARIA_PIS").setString("50");
    i.fieldByName("BASE_CALCULO_PIS").setFloat(80);
    w->BeforePostItemEntrada(i);
    EXPECT_DOUBLE_EQ(i.fieldByName("QUANTIDADE").asFloat(), 36);
    EXPECT_EQ(i.fieldByName("SITUACAO_TRIBUTARIA_COFINS").asString(), "50");
    EXPECT_DOUBLE_EQ(i.fieldByName("BASE_CALCULO_COFINS").asFloat(), 80);
    // With no factor for PCT, QUANTIDADE takes QUANTIDADE_CONVERSAO, 5, replacing the 36 of the
    // previous call.
    i.fieldByName("UNIDADE_ENTRADA").setString("PCT");   // no conversion
    w->BeforePostItemEntrada(i);
    EXPECT_DOUBLE_EQ(i.fieldByName("QUANTIDADE").asFloat(), 5);
}

// Every save settles the asset's brand and model ids from their codes; an asset item takes its
// category's depreciation and drops its CIAP base when CIAP is not generated.
TEST_F(ItemNota, TheSaveSettlesTheAssetsBrandModelDepreciationAndCiapBase) {
    notaComItem("A");
    exec("INSERT INTO KALDO_FIS.MARCA_BEM (ID_MARCA_BEM, CODIGO_MARCA_BEM, DESCRICAO) VALUES (31, 3, 'TRAMONTINA')");
    exec("INSERT INTO KALDO_FIS.MARCA_BEM (ID_MARCA_BEM, CODIGO_MARCA_BEM, DESCRICAO) VALUES (41, 4, 'OUTRA')");
    // Model code 7 exists under two brands, so the code alone is ambiguous: brand code 3 resolves
    // to id 31 first, and only then does model 7 resolve to 72 rather than 71.
    exec("INSERT INTO KALDO_FIS.MODELO_BEM (ID_MODELO_BEM, CODIGO_MODELO_BEM, ID_MARCA_BEM) VALUES (71, 7, 41)");
    exec("INSERT INTO KALDO_FIS.MODELO_BEM (ID_MODELO_BEM, CODIGO_MODELO_BEM, ID_MARCA_BEM) VALUES (72, 7, 31)");
    exec("INSERT INTO KALDO_FIS.CATEGORIA (ID_CATEGORIA, DESCRICAO, CALCULAR_DEPRECIACAO) VALUES (5, 'MAQUINAS', 0)");
    abre();
    data::Query& i = itens();
    i.edit();
    i.fieldByName("CODIGO_MARCA_BEM").setInteger(3);
    i.fieldByName("CODIGO_MODELO_BEM").setInteger(7);
    i.fieldByName("ID_CATEGORIA_BEM").setInteger(5);
    i.fieldByName("CALCULAR_DEPRECIACAO").setInteger(1);
    i.fieldByName("GERAR_CIAP_BEM").setInteger(0);
    i.fieldByName("VALOR_BASE_CIAP_BEM").setFloat(250);
    w->BeforePostItemEntrada(i);
    EXPECT_EQ(i.fieldByName("ID_MARCA_BEM").asInteger(), 31);
    EXPECT_EQ(i.fieldByName("ID_MODELO_BEM").asInteger(), 72);   // the model of that brand
    EXPECT_EQ(i.fieldByName("CALCULAR_DEPRECIACAO").asInteger(), 1);   // not an asset item: left alone
    EXPECT_DOUBLE_EQ(i.fieldByName("VALOR_BASE_CIAP_BEM").asFloat(), 250);
    // The third member marks the item as an asset. Category 5 does not depreciate, so the 1
    // becomes 0, and with GERAR_CIAP_BEM at 0 the base of 250 is dropped.
    w->BeforePostItemEntrada(i, ItemJanela{false, {}, true});
    EXPECT_EQ(i.fieldByName("CALCULAR_DEPRECIACAO").asInteger(), 0);
    EXPECT_DOUBLE_EQ(i.fieldByName("VALOR_BASE_CIAP_BEM").asFloat(), 0);
    i.cancel();
}

TEST_F(ItemNota, AChangedItemMustKeepItsLotsQuantityButANewOneIsNotChecked) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET UTILIZA_LOTE_VALIDADE = 'S', QUANTIDADE_UND = 10");
    exec("INSERT INTO KALDO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, QUANTIDADE) VALUES (1, 1, 10)");
    abre();
    data::Query& i = itens();
    i.edit();
    // Passes because the single lot of 10 equals QUANTIDADE_UND.
    w->BeforePostItemEntrada(i);
    i.fieldByName("QUANTIDADE_UND").setFloat(12);
    EXPECT_THROW(w->BeforePostItemEntrada(i), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Quantidade da Nota divergente da Quantidade do Lote!");
    // The first member skips the lot comparison, so 12 against lots of 10 is accepted while lots
    // are still being entered.
    w->BeforePostItemEntrada(i, ItemJanela{true, {}});   // the window is adding lots
    // a lot transferred from another invoice counts with the transfer's quantity
    exec("INSERT INTO KALDO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, QUANTIDADE) VALUES (2, 99, 5)");
    // Item 1 now has 10 of its own plus 2 transferred, which equals 12. Counting lot 2 with its
    // full 5 would give 15 and abort.
    exec("INSERT INTO KALDO_MAT.LOTE_VALIDADE_TRANSFERENCIA (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, QUANTIDADE) "
         "VALUES (2, 1, 2)");
    w->BeforePostItemEntrada(i);
    i.cancel();
    // An inserted row has no lots yet; it passes with 12 and lot control on because the comparison
    // is limited to rows being edited.
    i.insert();
    i.fieldByName("UTILIZA_LOTE_VALIDADE").setString("S");
    i.fieldByName("QUANTIDADE_UND").setFloat(12);
    w->BeforePostItemEntrada(i);
    i.cancel();
}

TEST_F(ItemNota, AnIcmsStRefusalShowsTheStPageUnlessTheCategoryReimbursesIt) {
    notaComItem("A");
    // The substitution flag on situation 010 is what brings the item under the ICMS ST rules.
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, SUBSTITUICAO_TRIBUTARIA) VALUES ('010', 1)");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '010'");
    abre();
    data::Query& i = itens();
    i.edit();
    std::vector<CampoIcmsSt> focos;
    // The callback stands in for the window's jump to the ST page and records which field was
    // asked for.
    ItemJanela janela{false, [&](CampoIcmsSt c) { focos.push_back(c); }};
    EXPECT_THROW(w->BeforePostItemEntrada(i, janela), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Informe Base Calculo ICMS ST ");
    EXPECT_EQ(focos, std::vector<CampoIcmsSt>{CampoIcmsSt::Base});
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET RESSARCIMENTO_ST = 1");
    w->BeforePostItemEntrada(i, janela);
    // Still one entry: with RESSARCIMENTO_ST set, the same item passes without a base and the
    // callback is not called again.
    EXPECT_EQ(focos.size(), 1u);
}

TEST_F(ItemNota, AnItemOfValueZeroWithDistributionRowsWarnsAndIsSaved) {
    notaComItem("A");
    // The distribution row below is tied to the item by invoice, material and warehouse, not by
    // item sequence, so the item needs warehouse 3 to match it.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_ALMOXARIFADO = 3, VALOR_MERCADORIA = 0");
    exec("INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, VALOR) VALUES (1, 1, 7, 3, 40)");
    abre();
    // True means the save may go on; the mismatch of 40 against 0 is only shown as a message.
    EXPECT_TRUE(w->Verifica_RateioItem(itens()));
    EXPECT_EQ(ui.lastMessage()->text, "O total do rateio custo ( 40,00 ) não confere com o \r\nvalor da nota ( 0,00 ) !");
}

TEST_F(ItemNota, DeletingTheLastItemRemovesTheDifalTitlesWhenTheCompanyGeneratesThem) {
    notaComItem("A");
    exec("INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, GERAR_TITULO_PAGAR_DIFAL) VALUES (1, 1)");
    // Tax row 8 carries a differential of 6 and row 9 has none. Title 80 points to row 8, 82 to
    // row 9 and 81 to no tax row, so only 80 counts as a DIFAL title.
    exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, DIFERENCIAL_ALIQUOTA) VALUES (8, 1, 1, 4, 6), (9, 1, 1, 1, NULL)");
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_NOTA_ENTRADA, VALOR, ORIGEM, "
         "SEQUENCIAL_TRIBUTACAO_ENTRADA) VALUES (80, 1, 6, 'M', 8), (81, 1, 100, 'M', NULL), (82, 1, 3, 'M', 9)");
    abre();
    w->b_MarcarTodosClick();
    // The answer is queued before the click because the delete handler asks for confirmation while
    // it runs.
    ui.answerNext("Deseja excluir todos os registros selecionados?", ui::Result_Yes);
    w->b_exclui_itemClick();
    EXPECT_EQ(texto("SELECT LISTAGG(SEQUENCIAL_TITULO_PAGAR, ',') WITHIN GROUP (ORDER BY SEQUENCIAL_TITULO_PAGAR) "
                    "FROM KALDO_FIN.TITULO_PAGAR"),
              "81,82");
}
