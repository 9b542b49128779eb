// The item list's save and removal events of the purchase-invoice window.
#include "platform/data/Field.h"
#include "platform/data/UpdateSql.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/Importacao.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Posts and deletes items of a purchase invoice through the window's own dataset events and checks
// what the user would meet: a message, an abort, a changed control or changed rows. A test seeds
// rows with exec, opens the window through itemEmEdicao or abre, changes fields of Q_Item_Entrada
// and posts. A refusal is read from rtl::Abort, the last recorded message and the dataset state; a
// side effect is read back with SQL. Tests that loop over cases reset the window and delete the
// CFOP row between rounds, because itemEmEdicao inserts that row again and reopens the window.
class ItemGravacao : public Detalhe {
protected:
    // The window on invoice 101 with its item (entry CFOP, 10 units) in edit; country 0: none.
    data::Query& itemEmEdicao(int pais = 55) {
        // Inserted on each call, so a test that calls this helper in a loop deletes
        // NATUREZA_OPERACAO at the end of a round.
        exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, OPERACAO) VALUES (1102, 'E')");
        // Runs before abre(), so the window loads the item with these values already in place.
        // They give a plain item an entry CFOP and a stock quantity above zero, which the checks
        // ask for.
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_NATUREZA_OPERACAO = 1102, QUANTIDADE_UND = 10");
        abre();
        // The country goes into the open invoice dataset and not into a table, so it has to be set
        // after abre() and holds for this window alone.
        if (pais) b->Q_Nota_Entrada->fieldByName("CODIGO_PAIS").setInteger(pais);
        else b->Q_Nota_Entrada->fieldByName("CODIGO_PAIS").clear();
        data::Query& q = *tela().Q_Item_Entrada;
        q.first();
        q.edit();
        // Forgets what was shown while the window opened, so a later null lastMessage() means that
        // the post itself said nothing.
        ui.clearRecords();
        return q;
    }
};

} // namespace

TEST_F(ItemGravacao, EachRefusedCheckShowsItsMessageAndKeepsTheItemInEdit) {
    // A row that leaves out the last value gets country 55, under which the tax-code checks run.
    // The ICMS_DIFERIDO rows pin an inclusive range: 0 and 100 pass, -0.01 and 100.01 are refused.
    struct Caso {
        const char* campo;
        Value valor;
        const char* mensagem;   // "" when the post goes through
        int pais = 55;
    } casos[] = {
        {"ICMS_DIFERIDO", Value(100.0), ""},
        {"ICMS_DIFERIDO", Value(0.0), ""},
        {"ICMS_DIFERIDO", Value(100.01), "Atenção! O Porcentagem de ICMS Diferido não pode ser maior 100%"},
        {"ICMS_DIFERIDO", Value(-0.01), "Atenção! O Porcentagem de ICMS Diferido não pode ser Menor que 0(zero)%"},
        {"ICMS_DIFERIDO", Value(100.01), "", 1058},   // another country skips the tax-code checks
        {"ICMS_DIFERIDO", Value(100.01), "", 0},      // and so does a company without one
        {"CODIGO_NATUREZA_OPERACAO", Value(5102.0), "", 0},
        {"QUANTIDADE_UND", Value(0.0), "Quantidade de estoque deve ser maior que ZERO!", 1058},
        {"CODIGO_NATUREZA_OPERACAO", Value(5102.0), "É necessário informar um CFOP válido!"},
        {"UF_DESEMBARACO", Value(std::string("EX")), "UF do desembaraço deve ser diferente de EX!"},
        {"VALOR_UNITARIO", Value(-1.0), "O Custo Médio Unitário não pode ficar negativo!"},
        {"CODIGO_SITUACAO_TRIBUTARIA", Value(std::string("099")), "Código Situação Tributária ICMS inválido!", 1058},
        {"IMPRIME_OBS_LIVROS", Value(1), "Após marcar a opção \"Imprime na OBS. dos Livros\" é obrigatório", 1058},
        {"IMPORT_TIPO_INTERMEDIADOR", Value(3), "Campo Intermediador não informado.", 1058},
        {"IMPORT_TIPO_INTERMEDIADOR", Value(1), "", 1058},
    };
    notaComItem("A");
    // Both flags are written as 0 and not left empty. With an empty complement flag a zero
    // QUANTIDADE_UND is accepted, and the case that expects the stock message would fail.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_COMPLEMENTO = 0, NOTA_TRANSFERENCIA_ICMS = 0");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.mensagem);
        // The window of the previous case goes first, so its edit state and flags cannot reach the
        // next case when the helper changes the tables and opens the invoice again.
        w.reset();
        data::Query& q = itemEmEdicao(c.pais);
        // One field departs from the valid item per case, so the message can be traced to that
        // field.
        q.fieldByName(c.campo).setValue(c.valor);
        if (!*c.mensagem) {
            EXPECT_NO_THROW(q.post());
            EXPECT_EQ(q.state(), data::DatasetState::Browse);
        } else {
            // A refusal has two halves: the message for the user and an Abort that stops the post.
            // Both are checked, since an Abort alone would leave the user without a reason.
            EXPECT_THROW(q.post(), rtl::Abort);
            ASSERT_NE(ui.lastMessage(), nullptr);
            // rfind with position 0 can match only at the start, so this is a prefix test: 0 on a
            // match, npos otherwise. It lets a row hold just the beginning of a long message, as
            // the IMPRIME_OBS_LIVROS one does.
            EXPECT_EQ(ui.lastMessage()->text.rfind(c.mensagem, 0), 0u) << ui.lastMessage()->text;
            EXPECT_EQ(q.state(), data::DatasetState::Edit);
            // The refused post left the row in Edit, so the change is dropped here before the CFOP
            // row is deleted and the window is reset.
            q.cancel();
        }
        exec("DELETE FROM KALDO_MAT.NATUREZA_OPERACAO");
    }
}

TEST_F(ItemGravacao, SelectionTicksAndItemsWithoutMaterialSkipEveryCheck) {
    notaComItem("A");
    data::Query& q = itemEmEdicao();
    // 500 lies far outside the 0 to 100 range and would be refused for country 55, so a post that
    // goes through shows that the checks were skipped.
    q.fieldByName("ICMS_DIFERIDO").setFloat(500);
    w->vSelecao = true;
    EXPECT_NO_THROW(q.post());
    // Switched off again so that the second post can pass only because the material is empty, not
    // because of the selection flag.
    w->vSelecao = false;
    // The accepted post returned the dataset to Browse, so a new edit is needed before the
    // material can be cleared. ICMS_DIFERIDO is not corrected in between.
    q.edit();
    q.fieldByName("CODIGO_MATERIAL").clear();
    EXPECT_NO_THROW(q.post());
    EXPECT_EQ(ui.lastMessage(), nullptr);
    EXPECT_EQ(q.fieldByName("UTILIZACAO").asString(), "C");
}

TEST_F(ItemGravacao, UnattendedImportStopsWithTheMultiCteError) {
    notaComItem("A");
    data::Query& q = itemEmEdicao();
    // The same value that brings up a message and an Abort in an attended save. With the import
    // flag set, the refusal has to arrive as an exception with its own text.
    q.fieldByName("UF_DESEMBARACO").setString("EX");
    // A global that outlives the window and this test. It is turned off again below, or later
    // tests would get exceptions where they expect messages.
    ImportacaoMultiCTeOculta = true;
    try {
        q.post();
        ADD_FAILURE() << "post accepted";
    } catch (const rtl::Abort&) {
        // Handlers are tried in order, so Abort is caught ahead of the general exception and a
        // silent stop cannot be taken for the expected error.
        ADD_FAILURE() << "aborted silently";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Multi CTe importado com inconsistências.");
    }
    ImportacaoMultiCTeOculta = false;
    EXPECT_EQ(ui.lastMessage(), nullptr);
}

TEST_F(ItemGravacao, ImportCategoryItemsNeedTheirImportDataInOrder) {
    notaComItem("A");
    // Set before the window opens. It turns the import data into required fields for the items of
    // this category.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPORTACAO = 1");
    data::Query& q = itemEmEdicao();
    EXPECT_THROW(q.post(), rtl::Abort);
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text, "Para nota de importação é necessário informar o Tipo DI!");
    // The refused post left the item in Edit, so the missing fields can be filled without another
    // edit(). With type and number given, the next gap reported is the registration date, which
    // fixes the order of the checks.
    q.fieldByName("TIPO_DI").setInteger(1);
    q.fieldByName("NUMERO_DI").setString("123");
    EXPECT_THROW(q.post(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Para nota de importação é necessário informar a Data Registro DI!");
}

TEST_F(ItemGravacao, RemovingAnItemAsksAboutPrintedLabelsAndNoKeepsItsRows) {
    notaComItem("A");
    // The printed-label flag on this lot of item 1 is what raises the question. The three inserts
    // after it give the item one dependent row per table, to be counted below.
    exec("INSERT INTO KALDO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, ETIQUETA_IMPRESSA) VALUES (1, 1, 1)");
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA_ADICAO (ID_ITEM_ENTRADA_ADICAO, SEQUENCIAL_ITEM_ENTRADA) VALUES (1, 1)");
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA_BEM (ID_ITEM_ENTRADA_BEM, SEQUENCIAL_ITEM_ENTRADA) VALUES (1, 1)");
    exec("INSERT INTO KALDO_FIS.LOCALIZACAO_BEM (ID_LOCALIZACAO_BEM, SEQUENCIAL_ITEM_ENTRADA) VALUES (1, 1)");
    abre();
    // Joins three row counts into one string, one digit per table: "111" is one row in each, "000"
    // none. A mismatch shows which table differs, as long as each count stays below ten.
    auto linhas = [&] {
        return texto("SELECT (SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA_ADICAO) || (SELECT COUNT(*) FROM "
                     "KALDO_MAT.ITEM_ENTRADA_BEM) || (SELECT COUNT(*) FROM KALDO_FIS.LOCALIZACAO_BEM) FROM DUAL");
    };
    data::Query& q = *tela().Q_Item_Entrada;
    ui.answerNext("Existem etiquetas impressas", ui::Result_No);
    // The handler is called directly and no delete is issued, so the row counts show its own work:
    // "No" has to abort before any dependent row is removed.
    EXPECT_THROW(w->Q_Item_EntradaBeforeDelete(q), rtl::Abort);
    EXPECT_EQ(linhas(), "111");
    ui.answerNext("Existem etiquetas impressas", ui::Result_Yes);
    w->Q_Item_EntradaBeforeDelete(q);
    EXPECT_EQ(linhas(), "000");
    // Both scripted answers were used up, so the question came once for the refused try and once
    // for the accepted one.
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ItemGravacao, TheDeleteButtonTakesTheItemsDependentRowsAndInstalmentsWithIt) {
    notaComItem("A");
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA_BEM (ID_ITEM_ENTRADA_BEM, SEQUENCIAL_ITEM_ENTRADA) VALUES (1, 1)");
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA_BEM_CIAP (ID_ITEM_ENTRADA_BEM_CIAP, SEQUENCIAL_ITEM_ENTRADA) VALUES (1, 1)");
    abre();
    // The button works on the selected records, as its question says, so the items are ticked
    // before it is pressed.
    w->b_MarcarTodosClick();
    ui.answerNext("Deseja excluir todos os registros selecionados?", ui::Result_Yes);
    w->b_exclui_itemClick();
    EXPECT_EQ(texto("SELECT (SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA) || (SELECT COUNT(*) FROM "
                    "KALDO_MAT.ITEM_ENTRADA_BEM) || (SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA_BEM_CIAP) FROM DUAL"),
              "000");
}

TEST_F(ItemGravacao, OnlyAStoredItemWithValuesRegeneratesTheAutomaticTaxLines) {
    // The two cases depend on their order: the first stores a goods value of 50, and the second
    // then shows that a zero value does not replace it.
    struct Caso {
        double mercadoria;
        bool regenera;
    } casos[] = {{50, true}, {0, false}};
    notaComItem("A", 100, ", ALIQUOTA_ICMS", ", 12");
    data::UpdateSql gravacao;
    // The statement writes just the goods value, found by the item's old key. It gives the cached
    // update a way into the table, so a later SELECT tells whether the post was applied.
    gravacao.modifySql = {"UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = :VALOR_MERCADORIA",
                          " WHERE SEQUENCIAL_ITEM_ENTRADA = :OLD_SEQUENCIAL_ITEM_ENTRADA"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mercadoria);
        exec("DELETE FROM KALDO_MAT.TRIBUTACAO_ENTRADA");
        // An automatic line (ORIGEM 'A') with recognisable figures, 50 x 7 % = 3.5. If the lines
        // are regenerated, no line with 3.5 is left.
        exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, "
             "CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, ORIGEM) VALUES (1, 1, 1, 50, 7, 3.5, 'A')");
        w.reset();
        data::Query& q = itemEmEdicao(1058);
        // The helper leaves the item in Edit. That edit is dropped so that the update object and
        // cached updates are in place before the edit under test begins.
        q.cancel();
        q.setUpdateObject(&gravacao);
        q.setCachedUpdates(true);
        q.edit();
        q.fieldByName("VALOR_UNITARIO_ITEM").setFloat(5);
        q.fieldByName("VALOR_MERCADORIA").setFloat(c.mercadoria);
        q.post();
        // Compares two booleans: the seeded line is gone exactly when the case expects
        // regeneration.
        EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.TRIBUTACAO_ENTRADA WHERE IMPOSTO_CREDITADO = 3.5") == "0",
                  c.regenera);
        EXPECT_EQ(texto("SELECT VALOR_MERCADORIA FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 1"),
                  "50");   // the second post, without values, stays in the cache
        EXPECT_EQ(q.updatesPending(), c.mercadoria == 0);
        // Drops the change still pending in the second case before the update object is taken
        // away.
        q.cancelUpdates();
        // The dataset belongs to the window, while gravacao is local to this test. The pointer is
        // cleared so that the dataset does not keep it after the test ends.
        q.setUpdateObject(nullptr);
        exec("DELETE FROM KALDO_MAT.NATUREZA_OPERACAO");
    }
}

// A category whose complement flag is left empty asks no stock quantity.
TEST_F(ItemGravacao, AnEmptyComplementFlagLetsAZeroStockQuantityThrough) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_COMPLEMENTO = NULL, NOTA_TRANSFERENCIA_ICMS = 0");
    data::Query& q = itemEmEdicao(1058);
    // Stops the test if all three are zero, so that the accepted post cannot be explained by an
    // item for which none of them is set.
    ASSERT_NE(w->obriga_ordem_compra + w->Estoque + w->contrato_despesa(), 0);
    q.fieldByName("QUANTIDADE_UND").setFloat(0);
    EXPECT_NO_THROW(q.post());
}

// A stored item locks the entry date before the costing date without a word.
TEST_F(ItemGravacao, AStoredItemLocksAnEntryDateBeforeTheCostingDate) {
    struct Caso {
        const char* corte;
        bool livre;
    } casos[] = {{"2024-06-11", false}, {"2024-06-10", true}, {nullptr, true}};
    notaComItem("A", 100);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.corte ? c.corte : "none");
        // A null cut-off is bound as an empty Value, so the column becomes NULL; building a
        // std::string from the null pointer would be undefined.
        exec("UPDATE KALDO.CONFIG_KALDO SET DATA_SISTEMA_CUSTO_NE = TO_DATE(:d, 'YYYY-MM-DD')",
             binds({{"d", c.corte ? Value(std::string(c.corte)) : Value()}}));
        w.reset();
        data::Query& q = itemEmEdicao(1058);
        // The edit starts in the opposite of the expected state, so the check after the post
        // passes only if the post itself switched it.
        tela().DBDateEdit1->setEnabled(!c.livre);
        q.fieldByName("VALOR_UNITARIO_ITEM").setFloat(5);
        q.fieldByName("VALOR_MERCADORIA").setFloat(50);
        EXPECT_NO_THROW(q.post());
        EXPECT_EQ(tela().DBDateEdit1->enabled(), c.livre);
        EXPECT_EQ(ui.messages().size(), 0u);
        exec("DELETE FROM KALDO_MAT.NATUREZA_OPERACAO");
    }
}

TEST_F(ItemGravacao, AnIcmsTransferInvoiceKeepsTheRateOfItsOtherOperationsCode) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_TRANSFERENCIA_ICMS = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO, "
         "DIFERIMENTO, CODIGO_TIPO_REDUCAO) VALUES ('090', 'OUTRAS', 3, 0, 0)");
    exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (3, 'INSUMOS', 1)");
    exec("INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ATIVO) VALUES (3, 7, 1)");
    // Moves the item to warehouse 3, which has just been given an active stock row for material 7.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_ALMOXARIFADO = 3");
    data::Query& q = itemEmEdicao();
    TF_Nota_Entrada_Detalhe_Item_Novo& janela = JanelaItemNotaEntrada(*w, b->Q_ConfigKaldo);
    // The item window is not opened here, so its table and its data source are both pointed by
    // hand at the item being posted.
    janela.MainTable = &q;   // the item window's rate edit, which the check opens or closes
    janela.tela().DS_Item->setDataSet(&q);
    w->NFE_transferenciaICMS = 1;   // as the category's exit leaves it
    q.fieldByName("CODIGO_SITUACAO_TRIBUTARIA").setString("090");
    q.fieldByName("ICMS").setFloat(12);
    EXPECT_NO_THROW(q.post()) << (ui.lastMessage() ? ui.lastMessage()->text : "");
    EXPECT_DOUBLE_EQ(q.fieldByName("ICMS").asFloat(), 12);
    mem.connection().rollback();   // the item window's save would end the item's transaction
}

// The item's save checks its tax codes strictly, on the item window's edits: a taxed code
// needs its rate and then its value; an untaxed ICMS code keeps the rate typed.
TEST_F(ItemGravacao, TheSaveRefusesATaxedCodeWithoutItsRateOrValue) {
    notaComItem("A");
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO, "
         "DIFERIMENTO, CODIGO_TIPO_REDUCAO) VALUES ('000', 'TRIBUTADA', 1, 0, 0)");
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO, "
         "DIFERIMENTO, CODIGO_TIPO_REDUCAO) VALUES ('040', 'ISENTA', 2, 0, 0)");
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, OPERACAO, CODIGO_TIPO_TRIBUTACAO, "
         "TRIBUTADO_ALIQUOTA_ZERO) VALUES ('00', 'E', 1, 0)");
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, OPERACAO, "
         "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO) VALUES ('50', 'E', 1, 0)");
    exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (3, 'INSUMOS', 1)");
    exec("INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ATIVO) VALUES (3, 7, 1)");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_ALMOXARIFADO = 3");
    struct Caso {
        const char* nome;
        // Field and value pairs written in the listed order over an item whose three tax codes
        // were cleared. The rows climb step by step: code alone, then with rate, then with value,
        // so the rate's message comes before the value's.
        std::vector<std::pair<const char*, Value>> campos;
        const char* mensagem;   // "" when the post goes through
    } casos[] = {
        {"ICMS without rate", {{"CODIGO_SITUACAO_TRIBUTARIA", Value("000")}},
         "A alíquota de ICMS deve ser maior que zero. Por favor verifique!"},
        {"ICMS without value", {{"CODIGO_SITUACAO_TRIBUTARIA", Value("000")}, {"ICMS", Value(12.0)}},
         "O valor de ICMS deve ser maior que zero. Por favor verifique!"},
        {"ICMS with both",
         {{"CODIGO_SITUACAO_TRIBUTARIA", Value("000")}, {"ICMS", Value(12.0)}, {"VALOR_ICMS_NFE", Value(12.0)}}, ""},
        {"untaxed ICMS keeps its rate", {{"CODIGO_SITUACAO_TRIBUTARIA", Value("040")}, {"ICMS", Value(12.0)}}, ""},
        {"IPI without rate", {{"SITUACAO_TRIBUTARIA_IPI", Value("00")}},
         "A alíquota de IPI deve ser maior que zero. Por favor verifique!"},
        {"IPI without value", {{"SITUACAO_TRIBUTARIA_IPI", Value("00")}, {"IPI", Value(5.0)}},
         "O valor de IPI deve ser maior que zero. Por favor verifique!"},
        {"PIS/COFINS without rates", {{"SITUACAO_TRIBUTARIA_PIS", Value("50")}, {"ALIQUOTA_PERCENTUAL_PIS", Value(1.65)}},
         "A alíquota de PIS/Cofins deve ser maior que zero. Por favor verifique!"},
        {"PIS/COFINS without values",
         {{"SITUACAO_TRIBUTARIA_PIS", Value("50")}, {"ALIQUOTA_PERCENTUAL_PIS", Value(1.65)},
          {"ALIQUOTA_PERCENTUAL_COFINS", Value(7.6)}},
         "O valor de PIS/Cofins deve ser maior que zero. Por favor verifique!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        w.reset();
        data::Query& q = itemEmEdicao();
        TF_Nota_Entrada_Detalhe_Item_Novo& janela = JanelaItemNotaEntrada(*w, b->Q_ConfigKaldo);
        janela.MainTable = &q;
        janela.tela().DS_Item->setDataSet(&q);
        janela.setVisible(true);   // the item's own save, its window shown
        // Empties the three codes so that a case brings under check only the tax it names.
        for (const char* f : {"CODIGO_SITUACAO_TRIBUTARIA", "SITUACAO_TRIBUTARIA_IPI", "SITUACAO_TRIBUTARIA_PIS"})
            q.fieldByName(f).clear();
        for (const auto& [campo, valor] : c.campos) q.fieldByName(campo).setValue(valor);
        if (!*c.mensagem) {
            EXPECT_NO_THROW(q.post()) << (ui.lastMessage() ? ui.lastMessage()->text : "");
            // Both accepted rows type an ICMS rate of 12, so one check serves them. A new accepted
            // row with another rate would need its own expected value.
            EXPECT_DOUBLE_EQ(q.fieldByName("ICMS").asFloat(), 12);
        } else {
            EXPECT_THROW(q.post(), rtl::Abort);
            ASSERT_NE(ui.lastMessage(), nullptr);
            EXPECT_EQ(ui.lastMessage()->text, c.mensagem);
            q.cancel();
        }
        mem.connection().rollback();
        exec("DELETE FROM KALDO_MAT.NATUREZA_OPERACAO");
    }
    // an item posted with its window not shown (the invoice's closing, an import) is not
    // checked on the window's edits
    w.reset();
    data::Query& q = itemEmEdicao();
    TF_Nota_Entrada_Detalhe_Item_Novo& janela = JanelaItemNotaEntrada(*w, b->Q_ConfigKaldo);
    janela.MainTable = &q;
    janela.tela().DS_Item->setDataSet(&q);
    // The same taxed code without a rate that the first case above sees refused. Here setVisible
    // is not called, so the accepted post shows that the window's visibility decides.
    q.fieldByName("CODIGO_SITUACAO_TRIBUTARIA").setValue(Value("000"));
    EXPECT_NO_THROW(q.post()) << (ui.lastMessage() ? ui.lastMessage()->text : "");
    mem.connection().rollback();
}
