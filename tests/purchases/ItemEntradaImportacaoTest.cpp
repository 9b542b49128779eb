// The item window's import tab: declaration lookups, intermediary, route and additions.
#include "platform/rtl/Exceptions.h"
#include "tests/purchases/ItemEntradaFixture.h"

namespace {

// Adds suppliers whose codes differ from their entity ids, so a test can tell which of the two was
// stored: typing 601 must give 903. Supplier 602 has situation 'I' and stands for the lookup that
// must fail. Item 5 is stored in the constructor, ahead of the item query that naJanela() opens.
class ItemImportacao : public ItemEntrada {
protected:
    ItemImportacao() {
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPORTACAO = 1");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (902, 'TRADING DO PORTO SA', 1)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (903, 'PAPELERA DEL SUR', 1)");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE, UF, SITUACAO) "
             "VALUES (601, 'PAPELERA DEL SUR', 903, 'EX', 'A')");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE, UF, SITUACAO) "
             "VALUES (602, 'CELULOSA INATIVA', 904, 'EX', 'I')");
        itemGravado();
    }
    // Runs the steps inside the modal window. The handler is registered before Abre(), because the
    // steps execute while that call is showing the window; once naJanela() returns, the tables can
    // be checked. With grava the window is saved, otherwise it is left through B_SairClick() with
    // "No" already lined up for the changed-data question.
    void naJanela(const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&)>& passos, bool grava = false) {
        auto& j = janelaItem();
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            EXPECT_TRUE(t.tela().TS_Importacao->tabVisible());
            passos(t);
            if (grava) {
                t.B_GravaClick();
            } else {
                ui.answerWhen("Dados alterados", ui::Result_No);
                t.B_SairClick();
            }
        });
        j.Abre(*itens, false);
    }
};

} // namespace

// Typing 602 after a successful 601 shows that a failed lookup also wipes the earlier result: both
// the caption and entity 903 must go, not just stay unchanged.
TEST_F(ItemImportacao, ExporterMustBeAnActiveSupplierAndClearingStateClearsItsName) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        digita(t.tela().DBEdtExportador, "601");
        EXPECT_EQ(t.tela().DBTxtEsportador->caption(), "PAPELERA DEL SUR");
        EXPECT_EQ(campo("ID_ENTIDADE_EXPORTADOR").asInteger(), 903);
        digita(t.tela().DBEdtExportador, "602");   // inactive: not found
        EXPECT_EQ(t.tela().DBTxtEsportador->caption(), "");
        EXPECT_TRUE(campo("ID_ENTIDADE_EXPORTADOR").isNull());
        digita(t.tela().DBEdit66, "SP");
        EXPECT_EQ(campo("UF_DESEMBARACO").asString(), "SP");
        EXPECT_EQ(t.tela().DBText17->caption(), "SAO PAULO");
        digita(t.tela().DBEdit66, "");
        EXPECT_EQ(t.tela().DBText17->caption(), "");
    });
}

// Sets each value before the choice that must remove it, since a field that was never filled would
// pass as well. The 120 is written straight to the field, then route index 3 has to bring it to 0.
// The stored codes are the list index plus one: route 3 gives 4 and intermediary 0 gives 1. NVL
// turns the cleared intermediary into the final 0 of "4/1/0".
TEST_F(ItemImportacao, OwnAccountClearsTheIntermediaryAndOnlySeaRoutesKeepTheSurcharge) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.tela().rgTipoIntermediador->setItemIndex(1);
        EXPECT_TRUE(t.tela().DBIntermediador->visible());
        digita(t.tela().DBIntermediador, "902");
        EXPECT_EQ(t.tela().DBTxtIntermediador->caption(), "TRADING DO PORTO SA");
        t.tela().rgTipoIntermediador->setItemIndex(0);
        EXPECT_FALSE(t.tela().DBIntermediador->visible());
        EXPECT_TRUE(campo("IMPORT_ID_ENTIDADE_INTER").isNull());
        t.tela().rgViaTransporteIntermediador->setItemIndex(0);
        EXPECT_TRUE(t.tela().DBEValorAdicionalRenovacao->visible());
        campo("IMPORT_VALOR_ADICIONAL_RENOV").setFloat(120);
        t.tela().rgViaTransporteIntermediador->setItemIndex(3);
        EXPECT_FALSE(t.tela().DBEValorAdicionalRenovacao->visible());
        EXPECT_EQ(campo("IMPORT_VALOR_ADICIONAL_RENOV").asFloat(), 0);
    }, true);
    EXPECT_EQ(texto("SELECT TPVIA_TRANSPORTE_INTERMEDIARIO || '/' || IMPORT_TIPO_INTERMEDIADOR || '/' || "
                    "NVL(IMPORT_ID_ENTIDADE_INTER, 0) FROM KALDO_MAT.ITEM_ENTRADA"),
              "4/1/0");
}

// The two refused saves leave the dialog open, so the same one is completed step by step: first
// the number, then the manufacturer. Each answer is queued just before the click that raises its
// message. Supplier code 601 is stored as entity 903, and the trailing 5 ties the addition to the
// seeded item. The item window itself is not saved here, so the row comes from the dialog's own
// save.
TEST_F(ItemImportacao, AdditionNeedsNumberAndManufacturerAndKeepsItsEntity) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.onModal<TF_NotaEntradaDetalheItemAdicao_Novo>([&](TF_NotaEntradaDetalheItemAdicao_Novo& a) {
            ui.answerNext("O campo número adição deve ser informado!", ui::Result_OK);
            a.B_Grava->userClick();
            digita(a.DBEdit1, "1");
            ui.answerNext("Código do Fabricante inválido ou não informado!", ui::Result_OK);
            a.B_Grava->userClick();
            digita(a.DBEdtCodFabricante, "601");
            digita(a.DBEdit3, "12,5");
            a.B_GravaClick();
        });
        t.SpeedButton12Click();
    });
    EXPECT_EQ(texto("SELECT NUMERO_ADICAO || '/' || CODIGO_FABRICANTE || '/' || DESCONTO || '/' || "
                    "SEQUENCIAL_ITEM_ENTRADA FROM KALDO_MAT.ITEM_ENTRADA_ADICAO"),
              "1/903/12,5/5");
    EXPECT_TRUE(ui.scriptDone());
}

// With no addition stored, the modify button must open the dialog on a record in Insert state. The
// flag aberta proves that the dialog appeared, as the checks inside its handler would otherwise be
// skipped silently.
TEST_F(ItemImportacao, ModifyOnAnEmptyListStartsANewAddition) {
    bool aberta = false;
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.onModal<TF_NotaEntradaDetalheItemAdicao_Novo>([&](TF_NotaEntradaDetalheItemAdicao_Novo& a) {
            aberta = true;
            EXPECT_EQ(a.DBEdit1->field()->dataSet().state(), data::DatasetState::Insert);
            digita(a.DBEdit1, "2");
            digita(a.DBEdtCodFabricante, "601");
            a.B_GravaClick();
        });
        t.SpeedButton13Click();
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(texto("SELECT NUMERO_ADICAO || '/' || CODIGO_FABRICANTE FROM KALDO_MAT.ITEM_ENTRADA_ADICAO"), "2/903");
}
