// The purchase invoice's item list: selection ticks and deleting the ticked items, the
// checks the item post adds, the search box, a new item's defaults and the totals and
// weights the header takes from the items.
#include <map>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "purchases/Importacao.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Helpers for tests on the open invoice window. The usual order is to write the rows, call abre()
// and then read through itens() or the window; rows changed afterwards are seen only by code that
// queries again, so many cases reset w and reopen.
class ItensLista : public Detalhe {
protected:
    // Invoice 1 with items 1 (material 7) and 2 (material 8, "carne bovina").
    void duasLinhas() {
        notaComItem("A");
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (8, 'carne bovina')");
        exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
             "CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (2, 1, 8, 1, 5, 4, 20)");
    }
    // The window with the first item in edit (a foreign company: no tax-code checks).
    data::Query& itemEmEdicao() {
        // Goes to the table before abre(), so the window loads the stock quantity with the item.
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET QUANTIDADE_UND = 10");
        abre();
        b->Q_Nota_Entrada->fieldByName("CODIGO_PAIS").setInteger(1058);
        data::Query& q = itens();
        q.first();
        q.edit();
        // Forgets what was shown while opening, so that a null lastMessage() after a post means
        // that the post itself was silent.
        ui.clearRecords();
        return q;
    }
    // The reference points into the open window, so it must be fetched again after w.reset() and
    // abre().
    data::Query& itens() { return *tela().Q_Item_Entrada; }
    // Counts stored rows, not the ones in the grid, so an insert or delete that was never written
    // does not show.
    int linhas() { return std::stoi(texto("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA")); }
    // Looks through every recorded message, not just the last, for one that begins with the text;
    // rfind from position 0 can match only at the start.
    bool mostrou(const std::string& inicio) {
        for (const auto& m : ui.messages())
            if (m.text.rfind(inicio, 0) == 0) return true;
        return false;
    }
};

} // namespace

TEST_F(ItensLista, TickingPostsWithoutChecksAndWritesNothing) {
    duasLinhas();
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET ICMS_DIFERIDO = 500, VALOR_UNITARIO_ITEM = 5, VALOR_MERCADORIA = 50");
    abre();
    // Inserted after abre() so that opening cannot touch it. The credit 3.5 is 7% of 50; finding
    // it unchanged after the ticking shows that the selection posts did not rewrite the taxes.
    exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
         "BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, ORIGEM) VALUES (1, 1, 1, 50, 7, 3.5, 'A')");
    data::Query& q = itens();
    // Starts on item 2 because marking all has to walk the whole list; ending on item 1 or past
    // the end would show that the position was not restored.
    q.last();
    w->b_MarcarTodosClick();
    EXPECT_EQ(ui.lastMessage(), nullptr);
    EXPECT_EQ(w->QuantidadeItensSelecionados(), 2);
    EXPECT_EQ(q.recNo(), 2);   // back on the remembered item
    // The selection flag must be down again after the walk, or later posts would still pass as
    // ticks and skip their checks.
    EXPECT_FALSE(w->vSelecao);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.TRIBUTACAO_ENTRADA WHERE IMPOSTO_CREDITADO = 3.5"), "1");
    w->b_DesmarcarTodosClick();
    EXPECT_EQ(w->QuantidadeItensSelecionados(), 0);

    // a tick in the grid is a selection post too; while an item is edited the column is locked
    ui::GridView& v = *tela().grd_ItensEntrada->view();
    EXPECT_TRUE(v.setCellValue(0, w->colSelecionado, Value(1)));
    EXPECT_EQ(ui.lastMessage(), nullptr);
    EXPECT_EQ(w->QuantidadeItensSelecionados(), 1);
    // The lock follows the dataset's state: it closes with the edit and opens again on cancel,
    // without a post in between.
    q.edit();
    EXPECT_TRUE(w->colSelecionado->readOnly);
    q.cancel();
    EXPECT_FALSE(w->colSelecionado->readOnly);
}

TEST_F(ItensLista, TheDeleteButtonTakesOnlyTheTickedItems) {
    // Result_None marks a refusal that only shows a message, with no question to answer. The rows
    // left are 2 wherever nothing may be deleted, and 1 only after a Yes.
    struct Caso {
        const char* nome;
        int importada;
        bool marcaPrimeiro;
        ui::ModalResult resposta;   // to the confirmation, when asked
        const char* mensagem;
        int restam;
    } casos[] = {
        {"imported, not every item ticked", 1, true, ui::Result_None, "Atenção! \r\nSelecione Todos os itens", 2},
        {"nothing ticked", 0, false, ui::Result_None, "Não há ítens selecionados!", 2},
        {"one ticked, No", 0, true, ui::Result_No, "Deseja excluir todos os registros selecionados?", 2},
        {"one ticked, Yes", 0, true, ui::Result_Yes, "Deseja excluir todos os registros selecionados?", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The window goes first because it works on the queries of b; both are rebuilt by abre()
        // on this case's rows.
        w.reset();
        b.reset();
        // Clears what duasLinhas() inserts, since it uses the same keys in every case.
        exec("DELETE FROM KALDO_MAT.ITEM_ENTRADA");
        exec("DELETE FROM KALDO_MAT.MATERIAL");
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
        duasLinhas();
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET IMPORTADA = :i", binds({{"i", c.importada}}));
        abre();
        // Row 0 is item 1, of material 7. On the imported invoice this leaves one of two items
        // unticked, which is what the refusal is about.
        if (c.marcaPrimeiro) tela().grd_ItensEntrada->view()->setCellValue(0, w->colSelecionado, Value(1));
        // Drops the messages of opening and ticking, so that the last one recorded comes from the
        // delete button.
        ui.clearRecords();
        // Queued only when a question is expected, so that no answer is left over for a later
        // case.
        if (c.resposta != ui::Result_None) ui.answerNext(c.mensagem, c.resposta);
        // A refusal may leave by Abort or by a plain return, and both are accepted: what counts is
        // the message and the rows left.
        try {
            w->b_exclui_itemClick();
        } catch (const rtl::Abort&) {
        }
        ASSERT_NE(ui.lastMessage(), nullptr);
        EXPECT_EQ(ui.lastMessage()->text.rfind(c.mensagem, 0), 0u) << ui.lastMessage()->text;
        EXPECT_EQ(linhas(), c.restam);
        // The ticked item was material 7, so material 8 must be the survivor; the count alone
        // would not notice the wrong item being deleted.
        if (c.restam == 1) { EXPECT_EQ(texto("SELECT CODIGO_MATERIAL FROM KALDO_MAT.ITEM_ENTRADA"), "8"); }
    }
}

TEST_F(ItensLista, RemovingAnItemWithAPhysicalReceptionAdjustmentAsksFirst) {
    notaComItem("A");
    // The adjustment is tied to the item by invoice and material, not by the item's key; the asset
    // row below hangs on the item's key.
    exec("INSERT INTO KALDO_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE (ID_CONTA_CORRENTE_ESTOQUE_AJU, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_MATERIAL) VALUES (1, 1, 7)");
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA_BEM (ID_ITEM_ENTRADA_BEM, SEQUENCIAL_ITEM_ENTRADA) VALUES (1, 1)");
    abre();
    ui.answerNext("Atenção! Este item possui ajuste de recepção física", ui::Result_No);
    // The handler is called directly, without a delete, so the same item can go through both
    // answers.
    EXPECT_THROW(w->Q_Item_EntradaBeforeDelete(itens()), rtl::Abort);
    // No must stop before anything is removed: the asset row is still there, and only the Yes
    // below takes it away.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA_BEM"), "1");
    ui.answerNext("Atenção! Este item possui ajuste de recepção física", ui::Result_Yes);
    w->Q_Item_EntradaBeforeDelete(itens());
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA_BEM"), "0");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ItensLista, ItemPostRefusesBoxesReturnsAndRemittanceAsTheCategoryAsks) {
    struct Caso {
        const char* nome;
        const char* categoria;        // columns of category 1
        int solicitaBoletim;
        // A marker and not SQL: empty means no report, BO a report with reason 1, and BO QUEBRA
        // one with reason 2, the weight break.
        const char* preparo;          // extra rows
        double caixas;
        const char* mensagem;         // "" when the post goes through
    } casos[] = {
        {"boxes needed", "UTILIZA_QUANTIDADE_CAIXA = 1", 0, "", 0,
         "A quantidade de \"Quantidade Caixas / Peças\" deve ser maior que zero!"},
        {"boxes given", "UTILIZA_QUANTIDADE_CAIXA = 1", 0, "", 3, ""},
        {"boxes only for a loose shipment: none", "UTILIZA_QUANTIDADE_CAIXA = 1, INFORMAR_QTDE_AUX_MOV_ESTOQUE = 1", 0,
         "", 0, ""},
        {"material outside the report", "ESTOQUE = 0", 1, "", 0,
         "O Material deverá pertencer ao Boletim de Ocorrência selecionado! "},
        {"report's reason is not a weight break", "UTILIZA_QUANTIDADE_CAIXA = 1", 1, "BO", 0,
         "Não é permitido informar \"Quantidade Caixas / Peças\" igual a zero se o Motivo da Devolução"},
        {"weight break takes no boxes", "UTILIZA_QUANTIDADE_CAIXA = 1", 1, "BO QUEBRA", 0, ""},
        {"remittance note missing", "REALIZAR_APONTAMENTO_RET_REM = 1", 0, "", 0,
         "Operação não permitida! A Categoria Nota Entrada está configurada para Realizar apontamento"},
    };
    notaComItem("A");
    // the auxiliary stock quantity is the billing method M's
    exec("UPDATE KALDO.CONFIG_KALDO SET CALCULO_FATURAMENTO = 'METODO_M'");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL) VALUES (70, 7)");
    exec("INSERT INTO KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA (CODIGO_MOTIVO_DEVOLUCAO_VENDA, QUEBRA_PESO) VALUES (1, 0)");
    exec("INSERT INTO KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA (CODIGO_MOTIVO_DEVOLUCAO_VENDA, QUEBRA_PESO) VALUES (2, 1)");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The window is rebuilt for each case because the category and the report rows change
        // underneath it.
        w.reset();
        // All switches go off first, since a case names only the ones it turns on and would
        // otherwise inherit the previous case's.
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET UTILIZA_QUANTIDADE_CAIXA = 0, INFORMAR_QTDE_AUX_MOV_ESTOQUE = 0, "
             "REALIZAR_APONTAMENTO_RET_REM = 0, ESTOQUE = 0");
        // The case's text is pasted after SET, so it needs at least one column even when it wants
        // no switch; hence ESTOQUE = 0, which repeats the reset above.
        exec(std::string("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ") + c.categoria);
        exec("DELETE FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV");
        exec("DELETE FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM");
        std::string preparo = c.preparo;
        // The case of a material outside the report leaves this block out: with no report rows at
        // all, material 7 cannot belong to one.
        if (!preparo.empty()) {
            exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_NOTA_ENTRADA) "
                 "VALUES (10, 1)");
            // Product 70 is the one of material 7, so the item belongs to the report and the post
            // gets as far as the reason. Reason 1 refuses zero boxes, reason 2 lets them through.
            exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA, "
                 "SEQUENCIAL_PRODUTO, CODIGO_MOTIVO_DEVOLUCAO_VENDA) VALUES (1, 10, 70, :m)",
                 binds({{"m", preparo == "BO QUEBRA" ? 2 : 1}}));
        }
        data::Query& q = itemEmEdicao();
        w->solicita_boletim_ocorrencia = c.solicitaBoletim;
        q.fieldByName("QUANTIDADE_CAIXA").setFloat(c.caixas);
        // Zero stands for no remittance note. With the category's switch on it is refused as
        // missing; without it the post turns it into null.
        q.fieldByName("SEQUENCIAL_NOTA_SAIDA").setInteger(0);
        if (!*c.mensagem) {
            EXPECT_NO_THROW(q.post());
            EXPECT_EQ(ui.lastMessage(), nullptr);
            EXPECT_TRUE(q.fieldByName("SEQUENCIAL_NOTA_SAIDA").isNull());   // cleared without the switch
        } else {
            // The refused post must leave the row in edit so the user can correct it.
            EXPECT_THROW(q.post(), rtl::Abort);
            ASSERT_NE(ui.lastMessage(), nullptr);
            EXPECT_EQ(ui.lastMessage()->text.rfind(c.mensagem, 0), 0u) << ui.lastMessage()->text;
            EXPECT_EQ(q.state(), data::DatasetState::Edit);
            // Ends the refused edit, so that the next case does not tear down a window with a row
            // still pending.
            q.cancel();
        }
    }
}

TEST_F(ItensLista, ItemPostFillsTheAggregateAssetAndTheDiefOperationOfANewCfop) {
    notaComItem("A");
    // The code 33 and the ID 330 differ on purpose: a post that copied the typed code into
    // ID_AGREGADO would be caught.
    exec("INSERT INTO KALDO_FIS.BEM (CODIGO_BEM, DESCRICAO, ID_BEM) VALUES (33, 'CAMINHAO 1', 330)");
    // The nature carries two operations, 7 and 8, so the value found on the item shows which one
    // was chosen.
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, TIPO_NATUREZA, OPERACAO_ST_DIEF, "
         "OPERACAO_ST_DIEF_SEM) VALUES (1403, 'DE', 7, 8)");
    data::Query& q = itemEmEdicao();
    q.fieldByName("CODIGO_AGREGADO").setInteger(33);
    q.fieldByName("CODIGO_NATUREZA_OPERACAO").setInteger(1403);
    q.post();
    EXPECT_EQ(q.fieldByName("ID_AGREGADO").asInteger(), 330);
    EXPECT_EQ(q.fieldByName("DESC_AGREGADO").asString(), "CAMINHAO 1");
    EXPECT_EQ(q.fieldByName("OPERACAO_ST_DIEF").asInteger(), 8);   // no ST value: the operation "without"

    q.edit();
    // Clearing the code has to empty the two fields derived from it as well, or the item would
    // keep the ID and name of an asset it no longer has.
    q.fieldByName("CODIGO_AGREGADO").clear();
    q.post();
    EXPECT_TRUE(q.fieldByName("ID_AGREGADO").isNull());
    EXPECT_EQ(q.fieldByName("DESC_AGREGADO").asString(), "");
}

TEST_F(ItensLista, SearchByCodeOrByTheStartOfTheName) {
    duasLinhas();
    abre();
    data::Query& q = itens();
    q.first();
    w->cbCampoPesq->select(0);   // "Código"
    // A search by code accepts digits only: a single letter empties the whole box, it does not
    // just drop the letter.
    w->edtPesq->setText("12a");
    EXPECT_EQ(w->edtPesq->text(), "");
    // The list moves as soon as the text changes; no key or button is needed.
    w->edtPesq->setText("8");
    EXPECT_EQ(q.fieldByName("CODIGO_MATERIAL").asInteger(), 8);
    // Changing the search field empties the box, so an old code is not looked for among the names.
    w->cbCampoPesq->select(1);   // "Descrição"
    EXPECT_EQ(w->edtPesq->text(), "");
    q.first();
    // The stored name is in lower case, so the search ignores case. The third letter matters: CA
    // would also fit CAIXA PAPELAO, the first item.
    w->edtPesq->setText("CAR");
    EXPECT_EQ(q.fieldByName("CODIGO_MATERIAL").asInteger(), 8);
    w->edtPesq->setText("XYZ");
    EXPECT_EQ(q.fieldByName("CODIGO_MATERIAL").asInteger(), 8);   // no match: stays
}

TEST_F(ItensLista, ComposedItemsByThePackingOrTheProductsComposition) {
    struct Caso {
        // Pasted into the SQL as written, which is how the last case stores a real NULL. A 1 makes
        // the item composed whatever the composition says, a 0 leaves it to the composition rows,
        // and NULL is not composed even when such rows exist.
        const char* romaneio;
        bool composicao, composto;
    } casos[] = {{"1", false, true}, {"0", true, true}, {"0", false, false}, {"NULL", true, false}};
    notaComItem("A");
    abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.romaneio) + (c.composicao ? " with composition" : ""));
        exec("DELETE FROM KALDO_VEN.PRODUTO");
        exec("DELETE FROM KALDO_VEN.COMPOSICAO");
        exec(std::string("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, ROMANEIO_COMPOSICAO) "
                         "VALUES (70, 7, ") + c.romaneio + ")");
        if (c.composicao)
            exec("INSERT INTO KALDO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO) VALUES (70, 71)");
        // The window is opened once, before any of these rows exist, so each call has to query the
        // product and its composition again.
        EXPECT_EQ(w->existemItensCompostos(), c.composto);
    }
}

TEST_F(ItensLista, AReturnNamesTheItemAsTheProductWasBilledOrExported) {
    notaComItem("A");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, DESCRICAO_FATURAMENTO, DESCRICAO_EXPORTACAO) "
         "VALUES (70, 7, 'CAIXA FATURADA', 'BOX EXPORTED')");
    // Reopens the window for every reading, because the name has to be loaded again after each new
    // row. The rows add up over the test, and each step finds a name that outranks the previous
    // one.
    auto nome = [&] {
        w.reset();
        abre();
        itens().first();
        return itens().fieldByName("NOME_MATERIAL").asString();
    };
    EXPECT_EQ(nome(), "CAIXA PAPELAO");   // no report: the material's name
    // The report joins the invoice to order 55, and the container below is found through that same
    // order. Without a container the product's billing name is used.
    exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, "
         "SEQUENCIAL_NOTA_ENTRADA) VALUES (10, 55, 1)");
    exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA, "
         "SEQUENCIAL_PRODUTO) VALUES (1, 10, 70)");
    EXPECT_EQ(nome(), "CAIXA FATURADA");
    exec("INSERT INTO KALDO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO) VALUES (3, 55)");
    exec("INSERT INTO KALDO_VEN.CONTAINER_PRODUTO (ID_CONTAINER, SEQUENCIAL_PRODUTO) VALUES (3, 70)");
    EXPECT_EQ(nome(), "BOX EXPORTED");
}

TEST_F(ItensLista, ANewItemTakesTheDefaultsAndTheLastItemsCfop) {
    notaComItem("A");
    // Gives the existing item a CFOP and a tax situation for the new one to copy.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_NATUREZA_OPERACAO = 1102, CODIGO_SITUACAO_TRIBUTARIA = '000'");
    // The three credit switches are not all alike, so a new item that filled them with one fixed
    // value would fail.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET CREDITA_ICMS = 0, CREDITA_IPI = 1, CREDITA_DIFERENCIAL_ALIQUOTA = 1");
    abre();
    b->Q_Nota_Entrada->fieldByName("CODIGO_PAIS").setInteger(1058);
    data::Query& q = itens();
    q.append();
    // The key is assigned on append, before any post.
    EXPECT_GT(q.fieldByName("SEQUENCIAL_ITEM_ENTRADA").asInteger(), 0);
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_NOTA_ENTRADA").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("CREDITA_ICMS").asInteger(), 0);
    EXPECT_EQ(q.fieldByName("CREDITA_IPI").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("CREDITA_DIFERENCIAL_ALIQUOTA").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("CODIGO_NATUREZA_OPERACAO").asInteger(), 1102);
    EXPECT_EQ(q.fieldByName("CODIGO_SITUACAO_TRIBUTARIA").asString(), "000");
    EXPECT_EQ(q.fieldByName("SITUACAO_TRIBUTARIA_PIS").asString(), "70");
    EXPECT_EQ(q.fieldByName("SITUACAO_TRIBUTARIA_IPI").asString(), "003");   // foreign company
    EXPECT_EQ(q.fieldByName("IMPORT_TIPO_INTERMEDIADOR").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("CALCULAR_DEPRECIACAO").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("VALOR_MERCADORIA").asFloat(), 0);
    // The material must be open on a new item, whereas modifying a stored one locks it.
    EXPECT_FALSE(q.fieldByName("CODIGO_MATERIAL").readOnly());
    q.cancel();

    // without a category row: ICMS credited, IPI not
    exec("DELETE FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    // The window has stayed open since the category was deleted, so the append has to look it up
    // again. The fallback, 1 and 0, is the reverse of what the category gave, so values left from
    // before cannot pass.
    q.append();
    EXPECT_EQ(q.fieldByName("CREDITA_ICMS").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("CREDITA_IPI").asInteger(), 0);
    q.cancel();
}

TEST_F(ItensLista, TheHeaderTakesTheItemsTaxesFreightAndWeights) {
    duasLinhas();
    // Applies to both items: ICMS ST gives 2 x 2.5 = 5 and freight 2 x 10 = 20. The import tax is
    // null in both, and its sum must reach the header as 0, not as null.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_ICMS_ST = 2.5, VALOR_FRETE = 10, VALOR_IMPOSTO_IMPORTACAO = NULL");
    // item 1: 10 units of a product of 1.5 kg net, packed (2 x 0.1 individual + box 0.3 + collective 0.2);
    // item 2: 5 KG of a product counted by quantity
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_UNIDADE_MEDIDA = 'UN' WHERE SEQUENCIAL_ITEM_ENTRADA = 1");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_UNIDADE_MEDIDA = 'KG' WHERE SEQUENCIAL_ITEM_ENTRADA = 2");
    exec("INSERT INTO KALDO_VEN.EMBALAGEM (ID_EMBALAGEM, PESO) VALUES (1, 0.3)");
    // With APURACAO_QUANTIDADE_EXPEDIDA at 0 the weight is quantity times net weight, 10 x 1.5 =
    // 15. Product 80 below has it at 1, so its quantity of 5 already is the weight.
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, APURACAO_QUANTIDADE_EXPEDIDA, PESO_LIQUIDO, "
         "QUANTIDADE_EMBALAGEM, EMBALAGEM_INDIVIDUAL, EMBALAGEM_COLETIVA, ID_EMBALAGEM) VALUES (70, 7, 0, 1.5, 2, 0.1, 0.2, 1)");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, APURACAO_QUANTIDADE_EXPEDIDA) VALUES (80, 8, 1)");
    abre();
    w->AtualizaValorNota();
    // Read from the table and not from the query, so the totals must have been posted before the
    // header went back into edit.
    EXPECT_EQ(texto("SELECT SUBSTITUICAO_ICMS || '/' || FRETE || '/' || VALOR_IMPOSTO_IMPORTACAO FROM KALDO_MAT.NOTA_ENTRADA"),
              "5/20/0");
    EXPECT_NE(b->Q_Nota_Entrada->state(), data::DatasetState::Browse);   // back in edit

    w->PesoNota();
    data::Query& n = *b->Q_Nota_Entrada;
    // Net weight: 15 from the first item plus 5 from the second, 20 in all.
    EXPECT_NEAR(n.fieldByName("PESO_LIQUIDO").asFloat(), 10 * 1.5 + 5, 1e-9);
    // Packing adds 0.7 for the first item, which makes 20.7. The second product has no packing
    // columns filled, and those nulls count as 0 instead of making the sum null.
    EXPECT_NEAR(n.fieldByName("PESO_BRUTO").asFloat(), 10 * 1.5 + 0.2 + 0.3 + 0.2 + 5 + 2 * 0 + 0, 1e-9);

    // no item has a product row: both weights 0
    exec("DELETE FROM KALDO_VEN.PRODUTO");
    // The second call must overwrite the 20 and 20.7 left by the first, not keep them when no
    // product is found.
    w->PesoNota();
    EXPECT_EQ(n.fieldByName("PESO_BRUTO").asFloat(), 0);
    EXPECT_EQ(n.fieldByName("PESO_LIQUIDO").asFloat(), 0);
}

TEST_F(ItensLista, ItemDivergesFromItsDistributionToTheCent) {
    // The distributed amount is compared with value plus freight, less the item's share of the
    // invoice discount: 100 + 10 - 5 = 105. The share counts only while the header has a discount,
    // so with the header at 0 the expected sum is 110 again.
    struct Caso {
        double valorTotal, descontoNota, descontosNota, distribuido;
        bool diverge;
    } casos[] = {
        {100, 0, 0, 110, false},     // value + freight 10
        {100, 0, 0, 110.01, true},
        {100, 5, 5, 105, false},     // the invoice discount comes off
        {100, 5, 0, 110, false},     // no invoice discount: the share is ignored
        {0, 0, 0, 0, true},          // an item of value 0 always diverges
    };
    notaComItem("A");
    // The distribution is found by invoice, material and warehouse, so the item's warehouse must
    // match the cost object's 1. The freight of 10 applies to every case.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_ALMOXARIFADO = 1, VALOR_FRETE = 10");
    exec("INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, VALOR) VALUES (1, 1, 7, 1, 0)");
    for (const Caso& c : casos) {
        // The label is only the sum of two amounts, so the first and fourth cases both print 210.
        SCOPED_TRACE(c.valorTotal + c.distribuido);
        // The window is closed before the rows change and opened again below, so the item and the
        // header are read with this case's values.
        w.reset();
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_TOTAL = :v, DESCONTO_NOTA = :d",
             binds({{"v", c.valorTotal}, {"d", c.descontoNota}}));
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET DESCONTOS = :d", binds({{"d", c.descontosNota}}));
        exec("UPDATE KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = :v", binds({{"v", c.distribuido}}));
        abre();
        itens().first();
        EXPECT_EQ(w->ItemDivergeRateio(), c.diverge);
    }
}

TEST_F(ItensLista, EachItemReadsItsAverageCostProcessSumsAndOriginRate) {
    duasLinhas();
    // material 7 entered before at 3.00 a unit in a closed invoice of the same company
    nota(2, 102, "F", "2024-05-02", "", "");
    // 60 over 20 stock units gives the average cost of 3 expected for item 1. Material 8 has no
    // such entry and gets 0.
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
         "CODIGO_ALMOXARIFADO, QUANTIDADE, QUANTIDADE_UND, VALOR_TOTAL) VALUES (9, 2, 7, 1, 20, 20, 60)");
    // Sums by type: the two P rows make 10 + 5 = 15 as principal, and the A row alone makes 2 as
    // additional.
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA_PROCESSO (ID_ITEM_ENTRADA_PROCESSO, SEQUENCIAL_ITEM_ENTRADA, TIPO, VALOR) "
         "VALUES (1, 1, 'P', 10), (2, 1, 'P', 5), (3, 1, 'A', 2)");
    // The origin rate is the internal rate less the differential, 18 - 6 = 12. Item 2 has neither
    // and shows an empty text, not 0.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET ALIQUOTA_ICMS_INTERNO = 18, DIFERENCIAL_ALIQUOTA = 6 "
         "WHERE SEQUENCIAL_ITEM_ENTRADA = 1");
    abre();
    data::Query& q = itens();
    struct Caso {
        int item;
        double custo, principal, adicional;
        const char* origem;
    } casos[] = {{1, 3, 15, 2, "12"}, {2, 0, 0, 0, ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        // Moving to the record is what brings in its calculated fields. Item 2 is read after item
        // 1, so values carried over from the previous record would show up as 3, 15 and 2.
        ASSERT_TRUE(q.locate("SEQUENCIAL_ITEM_ENTRADA", Value(c.item)));
        EXPECT_DOUBLE_EQ(q.fieldByName("CUSTO_MEDIO").asFloat(), c.custo);
        EXPECT_DOUBLE_EQ(q.fieldByName("PREV_VALOR_PROCESSO_PRINCIPAL").asFloat(), c.principal);
        EXPECT_DOUBLE_EQ(q.fieldByName("PREV_VALOR_PROCESSO_ADICIONAL").asFloat(), c.adicional);
        EXPECT_EQ(q.fieldByName("ALIQUOTAESTADOORIGEM").asString(), c.origem);
    }
}

TEST_F(ItensLista, TheInvoiceDiscountEditClosesWhileItemsCarryTheirOwnDiscount) {
    duasLinhas();
    // One item with its own discount is enough to close the header's edit; item 1 has none.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_DESCONTO_ITEM = 3 WHERE SEQUENCIAL_ITEM_ENTRADA = 2");
    abre();
    EXPECT_FALSE(tela().DBEdit8->enabled());   // shown closed
    // "S" writes the sum of the items' discounts, 3, to the header. The last argument names an
    // item to leave out, and no item here has key 0.
    w->configurarCampoDesconto("S", 0, 0);
    EXPECT_FALSE(tela().DBEdit8->enabled());
    EXPECT_EQ(b->Q_Nota_Entrada->fieldByName("DESCONTOS").asFloat(), 3);
    // leaving out item 2 (its discount typed again as 0) opens the edit; "N" writes nothing
    w->configurarCampoDesconto("N", 0, 2);
    EXPECT_TRUE(tela().DBEdit8->enabled());
    EXPECT_EQ(b->Q_Nota_Entrada->fieldByName("DESCONTOS").asFloat(), 3);
}

namespace {

// For the header amounts shared over the items. Every item is worth 100 of 300, so each share is a
// third and never divides evenly into cents, which brings the rounding rule into play.
class Rateio : public ItensLista {
protected:
    // Three items of 100 (materials 7, 8, 9) on products 300, none changed by hand; item 1
    // distributed 60 + 40 over two cost objects.
    void tresItens() {
        notaComItem("A");
        // Must equal the sum of the three goods values, because each item's share is its value
        // over this total.
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = 300");
        exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
             "CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_TOTAL) VALUES (2, 1, 8, 1, 10, 100), (3, 1, 9, 1, 10, 100)");
        // The 0 is not the same as leaving the flag null: with null in all items the recalculation
        // leaves them alone, as a case below shows.
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 100, CODIGO_ALMOXARIFADO = 1, "
             "TRIBUTACAO_ALTERADA_MANUAL = 0");
        exec("INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
             "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, VALOR) VALUES (1, 1, 7, 1, 60), (2, 1, 7, 1, 40)");
    }
    // LISTAGG skips nulls, so items that never received a share give an empty text, while a
    // written 0 would appear in the list.
    std::string descontos() {
        return texto("SELECT LISTAGG(DESCONTO_NOTA, '/') WITHIN GROUP (ORDER BY SEQUENCIAL_ITEM_ENTRADA) "
                     "FROM KALDO_MAT.ITEM_ENTRADA");
    }
    // Stands for typing the discount and leaving the edit. Setting the field alone shares nothing;
    // the exit handler does it.
    void digitaDesconto(double d) {
        b->Q_Nota_Entrada->fieldByName("DESCONTOS").setFloat(d);
        w->DBEdit8Exit();
    }
};

} // namespace

TEST_F(Rateio, TheInvoiceDiscountIsSharedAndTheLargestItemTakesTheRoundingLeft) {
    tresItens();
    abre();
    digitaDesconto(100);
    // Each share is 100 x 100 / 300 = 33.33 to the cent, which adds up to 99.99. The missing cent
    // goes to a single item, and as all three are equal it is the first.
    EXPECT_EQ(descontos(), "33.34/33.33/33.33");
    // item 1's distribution follows its value (100 - 33.34) to the cent, on its last cost object
    EXPECT_EQ(texto("SELECT LISTAGG(VALOR, '/') WITHIN GROUP (ORDER BY ID_OBJETO_CUSTO_ITEM_ENTRADA) "
                    "FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"),
              "60/6.66");
    // unit cost net of the discount (200 / 3); no stock quantity: divided by 1
    EXPECT_EQ(texto("SELECT ROUND(VALOR_UNITARIO, 4) || '' FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 2"),
              "66,6667");
    EXPECT_EQ(w->old_descontos, 100);
}

TEST_F(Rateio, WhatLeavesTheItemsAlone) {
    struct Caso {
        const char* nome;
        // Here the text is a whole statement, run after the three items are in place; empty means
        // nothing to change.
        const char* preparo;
        double despesas, produtos;
        const char* mensagem;   // "" none
    } casos[] = {
        {"products total alone", "", 0, 250, ""},
        {"no item ever taxed by hand or by the invoice", "UPDATE KALDO_MAT.ITEM_ENTRADA SET TRIBUTACAO_ALTERADA_MANUAL = NULL",
         10, 300, ""},
        {"expenses without products", "UPDATE KALDO_MAT.NOTA_ENTRADA SET VALOR_SERVICO = 0", 10, 0,
         "Para informar despesas acessórias o campo Valor Produtos deve ser maior que zero!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        w.reset();
        b.reset();
        // tresItens() inserts with fixed keys, cost objects included, so each of these tables has
        // to be emptied before it runs again.
        exec("DELETE FROM KALDO_MAT.ITEM_ENTRADA");
        exec("DELETE FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA");
        exec("DELETE FROM KALDO_MAT.MATERIAL");
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
        tresItens();
        if (*c.preparo) exec(c.preparo);
        abre();
        ui.clearRecords();
        // Sets the header field and the window's new_ figures by hand, because the recalculation
        // is called directly and no edit's exit fills them.
        b->Q_Nota_Entrada->fieldByName("TOTAL_PRODUTOS").setFloat(c.produtos);
        w->new_total_produtos = c.produtos;
        w->new_despesas_acessorias = c.despesas;
        if (*c.mensagem) {
            EXPECT_THROW(w->RecalculaImpostoItens(), rtl::Abort);
            ASSERT_NE(ui.lastMessage(), nullptr);
            EXPECT_EQ(ui.lastMessage()->text, c.mensagem);
        } else {
            w->RecalculaImpostoItens();
            EXPECT_EQ(ui.lastMessage(), nullptr);
        }
        // Checked after the refusal too: the Abort must come before any item has been written. A
        // share of 0 would also count here, since only null means untouched.
        EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA WHERE DESPESAS_ACESSORIAS IS NOT NULL "
                        "OR DESCONTO_NOTA IS NOT NULL"),
                  "0");
    }
}

TEST_F(Rateio, HandTaxedItemsAskFirstAndNoPutsTheHeaderBack) {
    tresItens();
    // A single item changed by hand is enough to raise the question for the whole invoice.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET TRIBUTACAO_ALTERADA_MANUAL = 1 WHERE SEQUENCIAL_ITEM_ENTRADA = 3");
    abre();
    ui.answerNext("Existem tributações que foram alteradas manualmente", ui::Result_No);
    // After a No the header field and new_descontos both go back to 0. If only the field did, the
    // window would go on holding a discount the invoice does not have.
    digitaDesconto(100);
    EXPECT_EQ(b->Q_Nota_Entrada->fieldByName("DESCONTOS").asFloat(), 0);
    EXPECT_EQ(w->new_descontos, 0);
    // Empty, not a list of zeros: the No came before any item received a share.
    EXPECT_EQ(descontos(), "");
    ui.answerNext("Existem tributações que foram alteradas manualmente", ui::Result_Yes);
    digitaDesconto(100);
    EXPECT_EQ(descontos(), "33.34/33.33/33.33");
    // After a Yes item 3 gets its share like the others and loses its mark, as its hand-made taxes
    // have been replaced.
    EXPECT_EQ(texto("SELECT MAX(TRIBUTACAO_ALTERADA_MANUAL) FROM KALDO_MAT.ITEM_ENTRADA"), "0");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ItensLista, TheItemWindowOpensANewItemWithTheDefaults) {
    notaComItem("A");
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, OPERACAO, TIPO_NATUREZA) "
         "VALUES (1102, 'E', 'DE')");
    // the CFOP exit needs the credit base and type the nature allows
    exec("INSERT INTO KALDO_FIS.BASE_CREDITO_CFOP (CODIGO_BASE_CREDITO, CODIGO_NATUREZA_OPERACAO) VALUES (1, 1102)");
    exec("INSERT INTO KALDO_FIS.TIPO_CREDITO_CFOP (CODIGO_TIPO_CREDITO, CODIGO_NATUREZA_OPERACAO) VALUES (101, 1102)");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_NATUREZA_OPERACAO = 1102");
    abre();
    // The expectations in the handler run only if the window opens, so the count makes sure that
    // they ran, and just once.
    int abertas = 0;
    ui.onEveryModal("TF_Nota_Entrada_Detalhe_Item_Novo", [&](ui::Form& f) {
        ++abertas;
        data::Query& q = itens();
        // The append, with its defaults, has already happened when the window appears; the window
        // does not create the record itself.
        EXPECT_EQ(q.state(), data::DatasetState::Insert);
        EXPECT_EQ(q.fieldByName("CODIGO_NATUREZA_OPERACAO").asInteger(), 1102);
        EXPECT_EQ(q.fieldByName("SITUACAO_TRIBUTARIA_PIS").asString(), "70");
        f.setModalResult(ui::Result_Cancel);
    });
    ui.answerWhen("Dados alterados", ui::Result_No);
    tela().b_add_item->setEnabled(true);
    w->b_add_itemClick();
    EXPECT_EQ(abertas, 1);
    // Cancelling must drop the appended record: only the original item is left in the table.
    EXPECT_EQ(linhas(), 1);
}

// "Modificar" opens a stored item with its material fixed, the warehouse open and the
// import's unattended booking ended; "Adicionar" frees the material again.
TEST_F(ItensLista, ModifyFixesTheMaterialAndOpensTheWarehouse) {
    notaComItem("A");
    abre();
    // What the window looks like while open, taken from inside the handler. The defaulted == lets
    // the whole sequence be compared in one step at the end.
    struct Estado {
        bool materialSomenteLeitura, pesquisaMaterial, almoxarifado, botaoAlmoxarifado;
        bool operator==(const Estado&) const = default;
    };
    std::vector<Estado> vistos;
    ui.onEveryModal("TF_Nota_Entrada_Detalhe_Item_Novo", [&](ui::Form& f) {
        // Casting to a reference makes a component that is not a control throw, instead of passing
        // as a disabled one.
        auto ligado = [&](const char* nome) { return dynamic_cast<ui::Control&>(*f.findComponent(nome)).enabled(); };
        vistos.push_back({itens().fieldByName("CODIGO_MATERIAL").readOnly(), ligado("b_fornecedor"), ligado("DBEdit11"),
                          ligado("b_almoxarifado")});
        f.setModalResult(ui::Result_Cancel);
    });
    ui.answerWhen("Dados alterados", ui::Result_No);
    tela().b_modifica_item->setEnabled(true);
    tela().b_add_item->setEnabled(true);
    w->b_modifica_itemClick();   // a changed item's warehouse is closed by the item window itself
    // with occurrence reports the item window leaves the warehouse as "Modificar" set it
    w->solicita_boletim_ocorrencia = 1;
    // Raised on purpose, to see that modifying an item takes it down.
    ImportacaoGravando = true;
    w->b_modifica_itemClick();
    EXPECT_FALSE(ImportacaoGravando);
    // The flag is global and outlives the window, so it is put down here even if the expectation
    // above failed; otherwise it would leak into the next tests.
    ImportacaoGravando = false;
    w->b_add_itemClick();
    // In order: modified without reports, material locked and warehouse closed; modified with
    // reports, warehouse edit and button open; added, material and its search open as well.
    EXPECT_EQ(vistos, (std::vector<Estado>{{true, false, false, false}, {true, false, true, true}, {false, true, true, true}}));
}

TEST_F(ItensLista, TheItemWindowShowsTheTaxValuesInTheirFormats) {
    notaComItem("A");
    // Mixes a value in the thousands, one with decimals and two zeros, since a zero has to be
    // shown as a number and not as an empty edit.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET BASE_DIFERENCIAL_ALIQUOTA = 1250, VALOR_DESONERACAO = 0, "
         "ALIQUOTA_DESONERACAO = 0, VALOR_DIFERENCIAL_ALIQUOTA = 72.5, ALIQUOTA_ICMS_INTERNO = 18");
    abre();
    // An edit that is not found leaves no entry, so the lookup below yields an empty text and its
    // expectation fails.
    std::map<std::string, std::string> textos;
    ui.onEveryModal("TF_Nota_Entrada_Detalhe_Item_Novo", [&](ui::Form& f) {
        for (const char* e : {"DBEditBASEDIFERENCIAL", "Edt_ValorDesoneracao", "Edt_AliquotaDesoneracao",
                              "Edt_ValorDiferencialAliquota", "DBEdit37"})
            if (auto* c = dynamic_cast<ui::Edit*>(f.findComponent(e))) textos[e] = c->text();
        f.setModalResult(ui::Result_Cancel);
    });
    ui.answerWhen("Dados alterados", ui::Result_No);
    tela().b_modifica_item->setEnabled(true);
    w->b_modifica_itemClick();
    // Point for thousands, comma for decimals and always two places: 1250 becomes 1.250,00 and
    // 72.5 becomes 72,50.
    EXPECT_EQ(textos["DBEditBASEDIFERENCIAL"], "1.250,00");
    EXPECT_EQ(textos["Edt_ValorDesoneracao"], "0,00");
    EXPECT_EQ(textos["Edt_AliquotaDesoneracao"], "0,00");
    EXPECT_EQ(textos["Edt_ValorDiferencialAliquota"], "72,50");
    EXPECT_EQ(textos["DBEdit37"], "18,00");
}

TEST_F(ItensLista, AMissingImportValueShowsItsOwnPageOfTheImportTab) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPORTACAO = 1");
    // Completes the import declaration, so that the first refusal comes from the value cleared in
    // the window and not from a gap in these columns.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET QUANTIDADE_UND = 10, TIPO_DI = 0, NUMERO_DI = '24/0001', "
         "DATA_REGISTRO_DI = TO_DATE('2024-06-01', 'YYYY-MM-DD'), ID_ENTIDADE_EXPORTADOR = 901, UF_DESEMBARACO = 'SP', "
         "LOCAL_DESEMBARACO = 'SANTOS', DATA_DESEMBARACO = TO_DATE('2024-06-02', 'YYYY-MM-DD')");
    abre();
    b->Q_Nota_Entrada->fieldByName("CODIGO_PAIS").setInteger(1058);
    std::vector<std::string> paginas;
    ui.onEveryModal("TF_Nota_Entrada_Detalhe_Item_Novo", [&](ui::Form& f) {
        auto* t = dynamic_cast<ui::PageControl*>(f.findComponent("PageControl2"));
        data::Query& q = itens();
        q.fieldByName("QUANTIDADE_UND").setFloat(10);
        q.fieldByName("SITUACAO_TRIBUTARIA_IPI").clear();
        // The fields are emptied one after the other and not restored. On the second pass both are
        // missing and the declaration's page is shown, so the declaration number is checked before
        // the calculation base.
        for (const char* vazio : {"BASE_CALCULO_IMPORTACAO", "NUMERO_DI"}) {
            q.fieldByName(vazio).clear();
            // Saves through the base class, without the button. The Abort leaves the window open,
            // which allows a second attempt and a look at the page it switched to.
            EXPECT_THROW(dynamic_cast<TF_DetailGrid2&>(f).Grava(), rtl::Abort);
            // Read straight after each failure, since the next one switches the page again. With
            // no page control or active page the name is empty and the comparison fails.
            paginas.push_back(t && t->activePage() ? t->activePage()->name() : "");
        }
        f.setModalResult(ui::Result_Cancel);
    });
    ui.answerWhen("Dados alterados", ui::Result_No);
    tela().b_modifica_item->setEnabled(true);
    w->b_modifica_itemClick();
    EXPECT_EQ(paginas, (std::vector<std::string>{"tsValores", "tsDeclaracaoImportacao"}));
    // Searched among all messages, because the last one belongs to the missing declaration number.
    EXPECT_TRUE(mostrou("Para nota de importação é necessário informar a base de Cálculo"));
}
