// Links the V3 import form ties the invoice to: purchase orders, an expense contract's
// instalment, the refund rule of a return and the state of a CT-e's referenced invoices.
#include "tests/supplierimport/Fixture.h"

namespace {

// Purchase orders of supplier 501 on top of the common fixture. The tests depend on the exact
// seeds: order 2024/15 reaches its warehouse and accounts through purchase requests, 2024/16 is
// direct and has none, and three more orders exist to be left out of the lookup.
class Ordens : public Importacao {
protected:
    // The two requests of 2024/15 are worth 300 and 100, which gives the 3:1 share between
    // accounts 41 and 42 that the cost tests expect. Both name warehouse 20, while the box's rows
    // start in warehouse 10, so a change of warehouse shows that the request was applied. Changing
    // a value here changes the expected costs.
    Ordens() {
        for (const char* sql : {
                 "UPDATE KALDO_MAT.MATERIAL SET CODIGO_FAMILIA = 1, CODIGO_GRUPO = 1",
                 "INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO) VALUES (1, 1)",
                 "INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (10, 'GERAL', 1)",
                 "INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (20, 'MANUTENCAO', "
                 "1)",
                 "INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (20, 1001)",
                 "INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO) VALUES (41, 'EMBALAGENS')",
                 "INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO) VALUES (42, 'MANUTENCAO')",
                 "INSERT INTO KALDO_MAT.CONDICAO_PAGAMENTO_COMPRA VALUES (1, '30/60 DIAS')",
                 "INSERT INTO KALDO_MAT.COTACAO_COMPRA VALUES (1, 2024, 7)",
                 "INSERT INTO KALDO_MAT.COTACAO_COMPRA_FORNECEDOR VALUES (1, 1, 501, 1)",
                 // 2024/15: open, of the supplier, two items of the box through purchase requests
                 "INSERT INTO KALDO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, "
                 "CODIGO_FORNECEDOR, NUMERO_ORDEM, ENVIADA, APROVADO, VALOR_TOTAL, ANO_PROCESSO, NUMERO_PROCESSO, "
                 "CODIGO_EMPENHO, DIRETA, DATA_EMISSAO, CODIGO_INDICE) VALUES (2024, 15, 1, 501, 'OC-15', 1, 'S', 400, "
                 "2024, 7, 41, 0, DATE '2024-05-02', 1)",
                 "INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (1, 'REAL')",
                 "INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                 "CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO) VALUES "
                 "(1, 2024, 15, 1001, 30, 0, 10, 300, 1)",
                 "INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                 "CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO) VALUES "
                 "(2, 2024, 15, 1001, 10, 0, 10, 100, 1)",
                 "INSERT INTO KALDO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, ANO_PROCESSO, "
                 "NUMERO_PROCESSO, CODIGO_MATERIAL, TIPO, CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, VALOR_TOTAL) VALUES "
                 "(1, 1, 2024, 7, 1001, 2, 20, 41, 300)",
                 "INSERT INTO KALDO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, ANO_PROCESSO, "
                 "NUMERO_PROCESSO, CODIGO_MATERIAL, TIPO, CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, VALOR_TOTAL) VALUES "
                 "(2, 2, 2024, 7, 1001, 2, 20, 42, 100)",
                 // 2024/16: a direct order of the tape, its cost line
                 "INSERT INTO KALDO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, "
                 "CODIGO_FORNECEDOR, NUMERO_ORDEM, ENVIADA, APROVADO, VALOR_TOTAL, DIRETA, CODIGO_INDICE) VALUES (2024, "
                 "16, 1, 501, 'OC-16', 1, 'S', 8, 1, 1)",
                 "INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                 "CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO, "
                 "TIPO_APLICACAO) VALUES (3, 2024, 16, 1002, 2, 0, 4, 8, 1, 'A')",
                 // not offered: without an index; closed by hand; another company's
                 "INSERT INTO KALDO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, "
                 "CODIGO_FORNECEDOR, NUMERO_ORDEM, ENVIADA, APROVADO, VALOR_TOTAL) VALUES (2024, 19, 1, 501, 'OC-19', "
                 "1, 'S', 50)",
                 "INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                 "CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO) VALUES "
                 "(6, 2024, 19, 1001, 5, 0, 10, 50, 1)",
                 "INSERT INTO KALDO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, "
                 "CODIGO_FORNECEDOR, ENVIADA, APROVADO, DATA_BAIXA) VALUES (2024, 17, 1, 501, 1, 'S', DATE "
                 "'2024-05-30')",
                 "INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                 "CODIGO_MATERIAL, QUANTIDADE, APROVADO) VALUES (4, 2024, 17, 1001, 5, 1)",
                 "INSERT INTO KALDO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, "
                 "CODIGO_FORNECEDOR, ENVIADA, APROVADO) VALUES (2024, 18, 2, 501, 1, 'S')",
                 "INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                 "CODIGO_MATERIAL, QUANTIDADE, APROVADO) VALUES (5, 2024, 18, 1001, 5, 1)",
             })
            exec(sql);
    }
    // The order lookup answers with the given order (year "/" number).
    void escolheOrdem(const char* ordem, int oferecidas) {
        // Call this before the click that opens the lookup: the handler is only registered here
        // and runs when the window appears. It captures by value because this function has
        // returned by then; the order's text is held as a pointer, so pass a literal or something
        // that lives as long.
        ui.onModal<TF_PesquisaGlobal>([=](TF_PesquisaGlobal& p) {
            EXPECT_EQ(p.Query->recordCount(), oferecidas);
            // A failed ASSERT leaves the handler alone, not the test, and then OK is not clicked.
            ASSERT_TRUE(p.Query->locate("Ordem Compra", Value(ordem)));
            p.B_OK->click();
        });
    }
    // Drops the dataset's filter first, so that the rows are read whichever material the form has
    // filtered on. The filter stays off afterwards, which matters to a test that goes on to use
    // the cost grid.
    static std::vector<std::vector<std::string>> custos(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
        f.RxMDistribuicaoCusto->setFiltered(false);
        return linhasDe(*f.RxMDistribuicaoCusto, {"ProdutoPara", "CodigoContaContabil", "ContaContabil", "Valor"});
    }
};

} // namespace

TEST_F(Ordens, AnAddedOrderIsListedAndGivesTheItemsItsRequestsWarehouseAndCosts) {
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    EXPECT_TRUE(f->gbOrdemCompra->visible());
    EXPECT_EQ(campo(*f, 1, "CodigoAlmoxarifado"), "10");
    // Puts the dataset on the box's first row before the order is added, so the test does not
    // depend on where the category left the cursor.
    ASSERT_TRUE(f->RxMemoryData->locate("id_item", Value(1)));
    // Two of the five seeded orders qualify, 2024/15 and 2024/16. 2024/17 is closed, 2024/18
    // belongs to company 2 and 2024/19 has no index.
    escolheOrdem("2024/15", 2);
    f->b_add_ordemClick();
    data::Dataset& o = *f->RxMemoryOrdemCompra;
    // The payment term is not on the order itself: it is the condition of the supplier's quotation
    // in process 2024/7, the process the order names.
    EXPECT_EQ(linhasDe(o, {"ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "CODIGO_EMPENHO", "PRAZO_PAGAMENTO"}),
              (std::vector<std::vector<std::string>>{{"2024", "15", "41", "30/60 DIAS"}}));
    EXPECT_EQ(f->Memo_OrdemCompra->lines(), std::vector<std::string>{"2024/15"});
    // The order was seeded with DIRETA = 0, so the flag stays 0 and the items take their data from
    // the requests.
    EXPECT_EQ(f->ordemCompraDireta, 0);
    // The box's purchase requests ask for direct application in warehouse 20; its first
    // row shares its value, expenses and IPI 3:1 between the requests' accounts.
    for (int item : {1, 2}) {
        EXPECT_EQ(campo(*f, item, "AplicacaoDireta"), "1") << item;
        EXPECT_EQ(campo(*f, item, "CodigoAlmoxarifado"), "20") << item;
    }
    EXPECT_EQ(campo(*f, 3, "AplicacaoDireta"), "");   // no material: not applied
    // The amount shared is 117.50: three quarters are 88.125 and one quarter 29.375, shown as
    // 88,13 and 29,37. The two rounded parts still add up to 117,50, so no cent is lost or gained.
    EXPECT_EQ(custos(*f), (std::vector<std::vector<std::string>>{{"1001", "41", "EMBALAGENS", "88,13"},
                                                                  {"1001", "42", "MANUTENCAO", "29,37"}}));
    // The same order again: listed twice, the material's cost rows stay.
    escolheOrdem("2024/15", 2);
    f->b_add_ordemClick();
    EXPECT_EQ(o.recordCount(), 2);
    // Still two rows, not four: adding the order again must not book the material's cost twice.
    EXPECT_EQ(custos(*f).size(), 2u);
    // Removing asks first and leaves the items as they are.
    ui.answerNext("Confirma exclusão", ui::Result_No);
    // The answer No is queued before the click, and both listed rows must survive it.
    f->b_exclui_ordemClick();
    EXPECT_EQ(o.recordCount(), 2);
    ui.answerNext("Confirma exclusão", ui::Result_Yes);
    f->b_exclui_ordemClick();
    // One of the two equal rows goes and the memo follows the dataset, so a single line is left.
    EXPECT_EQ(f->Memo_OrdemCompra->lines(), std::vector<std::string>{"2024/15"});
    // The warehouse from the request stays at 20; removing an order does not bring back the 10 the
    // row had before.
    EXPECT_EQ(campo(*f, 1, "CodigoAlmoxarifado"), "20");
    // Checks that the queued answers and window handlers were used up, so a question that was
    // never asked fails the test too.
    EXPECT_TRUE(ui.scriptDone());
}

// With an order listed the material lookup offers that order's materials first, then
// every material, and searches by the order column.
TEST_F(Ordens, TheMaterialLookupOffersTheListedOrdersMaterialsFirst) {
    abrePesquisas();
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    ASSERT_TRUE(f->RxMemoryData->locate("id_item", Value(1)));
    // The order has to be listed before the material lookup opens, because the list decides both
    // the lookup's rows and its search column.
    escolheOrdem("2024/15", 2);
    f->b_add_ordemClick();
    std::vector<std::vector<std::string>> oferecidos;
    int busca = -1;
    // Capturing by reference works here: the handler runs inside clickButton, while both variables
    // are alive. The window is cancelled, so the row keeps its material and the test looks at the
    // offer alone.
    ui.onModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
        busca = p.ComboBox1->itemIndex();
        oferecidos = linhasDe(*p.Query, {"Código", "Ordem Compra"});
        p.setModalResult(ui::Result_Cancel);
    });
    f->cxGrid1DBBandedTableView1->columnByFieldName("ProdutoPara")->clickButton();
    EXPECT_EQ(busca, 1);
    // Material 1001 comes twice with the order, once for each of its two order items. The
    // remaining three rows are the general list, where the order column is empty.
    ASSERT_EQ(oferecidos.size(), 5u);
    EXPECT_EQ(oferecidos[0], (std::vector<std::string>{"1001", "2024/15"}));
    EXPECT_EQ(oferecidos[1], (std::vector<std::string>{"1001", "2024/15"}));
    EXPECT_EQ(oferecidos[2][1], "");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Ordens, TheFirstListedOrderDecidesWhetherTheOrdersAreDirect) {
    auto f = forma("nfe400.xml", "NFE");
    struct Caso {
        std::vector<std::string> memo;
        int direta;
    };
    // The cases share one form, so each call has to set the flag afresh: after 2024/16 gives 1,
    // the next case must bring it back to 0. That case also shows that a blank line is skipped
    // when the first order is looked for. An order that does not exist, 2099/1, counts as not
    // direct.
    for (const Caso& c : {Caso{{}, 0}, Caso{{"2024/16"}, 1}, Caso{{"  ", "2024/15"}, 0}, Caso{{"2099/1"}, 0}}) {
        f->Memo_OrdemCompra->setLines(c.memo);
        f->verificaOrdemCompraDireta();
        // The check for an empty memo is needed because back() on an empty vector is undefined
        // behaviour.
        EXPECT_EQ(f->ordemCompraDireta, c.direta) << (c.memo.empty() ? "" : c.memo.back());
    }
    // A direct order's item tells the application; its material's warehouse is kept.
    categoria(*f, "1");
    completaFita(*f);
    // Writing the memo directly skips the add button, so the items are not touched until
    // AtualizaProdutosItens is called.
    f->Memo_OrdemCompra->setLines({"2024/16"});
    f->AtualizaProdutosItens();
    // The order's item for the tape was seeded with TIPO_APLICACAO 'A', and that is what sets
    // direct application here; no purchase request is involved.
    EXPECT_EQ(campo(*f, 3, "AplicacaoDireta"), "1");
    EXPECT_EQ(campo(*f, 3, "CodigoAlmoxarifado"), "10");
    // the box is in no listed direct order: neither warehouse nor application
    EXPECT_EQ(campo(*f, 1, "AplicacaoDireta"), "0");
    EXPECT_EQ(campo(*f, 1, "CodigoAlmoxarifado"), "0");
}

TEST_F(Ordens, TheBookingDeliversTheListedOrdersAndDemandsOneWhereTheCategoryDoes) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBRIGATORIO_ORDEM_COMPRA = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    // The requests no longer ask for direct application, but they keep warehouse 20, which the
    // booked items must still show at the end.
    exec("UPDATE KALDO_MAT.SOLICITACAO_COMPRA SET TIPO = 1");
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    completaFita(*f);
    // The missing order stops the booking with rtl::Abort after its own message. The form stays
    // usable: the same one is booked below once an order is listed.
    EXPECT_THROW(f->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Operação não realizada! Ordem de Compra deve ser preenchida, pois na Categoria "
                                      "Informada é Obrigatório.");
    escolheOrdem("2024/15", 2);
    f->b_add_ordemClick();
    f->B_GravaClick();
    // The number is read after the booking, because the delivery row must point to the invoice
    // just written.
    const std::string nota = std::to_string(int(f->SequencialNotaEntrada));
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA FROM "
                     "KALDO_MAT.ORDEM_COMPRA_ENTREGUE"),
              (std::vector<std::vector<std::string>>{{nota, "2024", "15"}}));
    // the 15 boxes of the invoice are received against the order's items
    EXPECT_EQ(linhas("SELECT ID_ITEM_COMPRA, QUANTIDADE_RECEBIDA FROM KALDO_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = "
                     "15 ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1", "15"}, {"2", "10"}}));
    // The box is booked in its request's warehouse. The tape is not in order 2024/15 and keeps its
    // own, 10.
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, CODIGO_ALMOXARIFADO FROM KALDO_MAT.ITEM_ENTRADA ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1001", "20"}, {"1002", "10"}}));
}

TEST_F(Ordens, ADirectOrdersCostLinesShareTheItemAtBooking) {
    // Both cost lines belong to order item 3, the tape of 2024/16: 6 on account 41 and 2 on
    // account 42.
    for (const char* sql : {"INSERT INTO KALDO_MAT.ITEM_COMPRA_CUSTO VALUES (1, 3, 41, NULL, 6)",
                            "INSERT INTO KALDO_MAT.ITEM_COMPRA_CUSTO VALUES (2, 3, 42, NULL, 2)",
                            "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CODIGO_EMPRESA, "
                            "DESCRICAO) VALUES (1, 41, 1, 'EMBALAGENS')"})
        exec(sql);
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    completaFita(*f);
    f->Memo_OrdemCompra->setLines({"2024/16"});
    // This must come before the rows are edited: it sets the warehouse of the boxes to 0, since
    // they are in no listed direct order, and would undo the 10 written below.
    f->AtualizaProdutosItens();
    // the boxes in their warehouse again, a tape without freight, no cost row yet
    data::Dataset& d = *f->RxMemoryData;
    // The first element fixes the tuple's type, and the plain braces after it convert to that
    // type. The tape's freight goes to 0 so that the amount to share is exactly its 8.00.
    for (auto [item, campo, v] : {std::tuple{1, "CodigoAlmoxarifado", 10}, {2, "CodigoAlmoxarifado", 10},
                                  {3, "ValorFrete", 0}}) {
        // Each round looks its row up again, because the dataset has one cursor and edit() works
        // on the row it stands on.
        ASSERT_TRUE(d.locate("id_item", Value(item)));
        d.edit();
        d.fieldByName(campo).setFloat(v);
        d.post();
    }
    // Reopening the memory table empties it, so the cost rows found after the booking can come
    // only from the booking itself.
    f->RxMDistribuicaoCusto->close();
    f->RxMDistribuicaoCusto->open();
    f->B_GravaClick();
    // the tape's 8.00, 3:1
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, CODIGO_EMPENHO, VALOR FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA ORDER BY 2"),
              (std::vector<std::vector<std::string>>{{"1002", "41", "6"}, {"1002", "42", "2"}}));
}

TEST_F(Ordens, TypingAMaterialAppliesEveryMappedRowFirst) {
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    // the box was blocked since its rows were mapped
    exec("UPDATE KALDO_MAT.MATERIAL SET SITUACAO = 'B' WHERE CODIGO_MATERIAL = 1001");
    ui::GridView* v = f->cxGrid1DBBandedTableView1;
    ui::GridColumn* material = v->columnByFieldName("ProdutoPara");
    // on a row without material only that row takes the code
    ASSERT_TRUE(f->RxMemoryData->locate("id_item", Value(3)));
    // The dataset counts records from 1 and the view counts rows from 0, hence the - 1.
    v->setCellText(f->RxMemoryData->recNo() - 1, material, "1002");
    // No message although 1001 is already blocked: filling an empty row does not check the other
    // rows again.
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(campo(*f, 1, "ProdutoPara"), "1001");
    // over a material: the blocked box leaves both its rows, then the row takes the tape
    ASSERT_TRUE(f->RxMemoryData->locate("id_item", Value(1)));
    v->setCellText(f->RxMemoryData->recNo() - 1, material, "1002");
    // ASSERT, not EXPECT, because the next lines dereference the last message.
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.lastMessage()->text, "Material não existe ou está bloqueado!");
    EXPECT_EQ(ui.lastMessage()->title, "Material");
    // The second box row was not typed on. It loses its material because the rows are applied
    // again before the new code is written, and that pass finds 1001 blocked.
    EXPECT_EQ(campo(*f, 2, "ProdutoPara"), "");
    EXPECT_EQ(campo(*f, 1, "ProdutoPara"), "1002");
    EXPECT_EQ(campo(*f, 1, "DescricaoProdutoPara"), "FITA ADESIVA");
}

// Without orders the re-application writes the warehouse it finds, also none.
TEST_F(Ordens, ReapplyingWritesTheWarehouseFoundAlsoNone) {
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    EXPECT_EQ(campo(*f, 2, "CodigoAlmoxarifado"), "10");
    // Two sources can give a warehouse, the material's own field and its stock rows. Both are
    // removed, so that the search for 1001 finds nothing.
    exec("UPDATE KALDO_MAT.MATERIAL SET CODIGO_ALMOXARIFADO = NULL WHERE CODIGO_MATERIAL = 1001");
    exec("DELETE FROM KALDO_MAT.ESTOQUE WHERE CODIGO_MATERIAL = 1001");
    ui::GridView* v = f->cxGrid1DBBandedTableView1;
    // Typing over the material of row 1 is what starts the re-application; the result is read on
    // row 2, which still holds 1001.
    ASSERT_TRUE(f->RxMemoryData->locate("id_item", Value(1)));
    v->setCellText(f->RxMemoryData->recNo() - 1, v->columnByFieldName("ProdutoPara"), "1002");
    EXPECT_EQ(campo(*f, 2, "ProdutoPara"), "1001");
    // The 10 found earlier is overwritten with nothing. Keeping the old value would show a
    // warehouse that the tables no longer give.
    EXPECT_EQ(campo(*f, 2, "CodigoAlmoxarifado"), "");
}

// ---------------------------------------------------------------- expense contract

namespace {

// Supplier 501 with two contracts, in a category that asks for a contract.
class Contrato : public Importacao {
protected:
    // Three instalments cover the cases. C77-1 is open, C77-0 is already paid, and C78-1 is taken
    // by invoice 900. That leaves contract 77 with one instalment to choose and contract 78 with
    // none. Invoice 900 stays in the table, so a count of booked invoices has to leave it out.
    Contrato() {
        for (const char* sql : {
                 "UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTRATO_DESPESA = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1",
                 "INSERT INTO KALDO_FIN.TIPO_CONTRATO (ID_TIPO_CONTRATO, DESCRICAO) VALUES (1, 'MANUTENCAO')",
                 "INSERT INTO KALDO_FIN.CONTRATO (ID_CONTRATO, CODIGO_FORNECEDOR, DESCRICAO, ID_TIPO_CONTRATO) VALUES "
                 "(77, 501, 'EMBALAGENS 2024', 1)",
                 "INSERT INTO KALDO_FIN.CONTRATO (ID_CONTRATO, CODIGO_FORNECEDOR, DESCRICAO, ID_TIPO_CONTRATO) VALUES "
                 "(78, 501, 'EMBALAGENS 2023', 1)",
                 "INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, ID_CONTRATO, "
                 "DATA_VENCIMENTO, VALOR) VALUES (101, 'C77-1', 77, DATE '2024-07-10', 174.5)",
                 "INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, ID_CONTRATO, "
                 "DATA_VENCIMENTO, VALOR, DATA_BAIXA) VALUES (102, 'C77-0', 77, DATE '2024-05-10', 174.5, DATE "
                 "'2024-05-10')",
                 "INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, ID_CONTRATO, "
                 "DATA_VENCIMENTO, VALOR) VALUES (103, 'C78-1', 78, DATE '2024-07-10', 50)",
                 "INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR) VALUES (900, 103)",
             })
            exec(sql);
    }
};

} // namespace

TEST_F(Contrato, TheInstalmentOfAContractWithPendingValueIsChosenAndBooked) {
    abrePesquisas();
    auto f = forma("nfe400.xml", "NFE");
    std::string numeroTitulo;
    // The form writes the number of the chosen instalment through this pointer as well as into its
    // own field; both are compared further down.
    f->v_numero_titulo = &numeroTitulo;
    categoria(*f, "1");
    // The contract group is shown and the order group is not, although the same category shows the
    // order group where it has no contract flag.
    EXPECT_TRUE(f->gbContratoDespesas->visible());
    EXPECT_FALSE(f->gbOrdemCompra->visible());
    completaFita(*f);
    // The contract is checked before the due date, so with both empty the first message is about
    // the contract.
    EXPECT_THROW(f->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Operação não realizada! Contrato de Despesa deve ser preenchido, pois na "
                                      "Categoria Informada é Obrigatório.");
    // 78's only instalment is another invoice's: it has nothing pending.
    f->edtContrato->setText("78");
    // setText does not leave the field, so the exit handler is called by hand to run the lookup of
    // the description.
    f->edtContratoExit();
    EXPECT_EQ(f->txtContrato->caption(), "");
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& p) {
        // One contract is offered: 78 is left out here for the same reason its description stayed
        // empty above.
        EXPECT_EQ(p.Query->recordCount(), 1);
        p.B_OK->click();
    });
    f->btnContratoClick();
    EXPECT_EQ(f->edtContrato->text(), "77");
    EXPECT_EQ(f->txtContrato->caption(), "EMBALAGENS 2024");
    // no instalment chosen yet: an empty due date is before any entry date
    f->edtDataVencimento->setText("");
    EXPECT_THROW(f->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Operação não realizada! A data de entrada da nota não pode ser maior que a data "
                                      "de vencimento da parcela do título do contrato");
    // The refused booking has written no invoice; 900 is the seeded one.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA <> 900"), "0");
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& p) {
        // C77-0 belongs to the same contract but has a payment date, so C77-1 is the single
        // choice.
        EXPECT_EQ(p.Query->recordCount(), 1);
        p.B_OK->click();
    });
    // Choosing the instalment fills its number, value and due date together, and the due date it
    // brings is after the entry date.
    f->btnParcelaClick();
    EXPECT_EQ(f->edtParcela->text(), "C77-1");
    EXPECT_EQ(f->NumeroTitulo, "C77-1");
    EXPECT_EQ(numeroTitulo, "C77-1");
    EXPECT_EQ(f->txtValor->caption(), "174,50");
    EXPECT_EQ(f->edtDataVencimento->text(), "10/07/2024");
    // A due date before the entry date is refused while the category is a contract expense.
    f->edtDataVencimento->setText("11/06/2024");
    EXPECT_THROW(f->edtDataVencimentoExit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da "
                                      "parcela do título do contrato!");
    f->edtDataVencimento->setText("12/06/2024");
    f->edtDataVencimentoExit();
    f->B_GravaClick();
    // The invoice keeps the due date typed in the form, 12/06/2024, not the 10/07/2024 of the
    // instalment.
    EXPECT_EQ(linhas("SELECT ID_CONTRATO, TO_CHAR(VENCIMENTO_PARCELA, 'DD/MM/YYYY') FROM KALDO_MAT.NOTA_ENTRADA WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = " + std::to_string(int(f->SequencialNotaEntrada))),
              (std::vector<std::vector<std::string>>{{"77", "12/06/2024"}}));
    EXPECT_TRUE(ui.scriptDone());
}

// A typed contract shows its description whoever its supplier; the lookup offers the supplier's
// contracts of a contract type.
TEST_F(Contrato, ATypedContractShowsItsDescriptionAndTheLookupOffersTypedContracts) {
    abrePesquisas();
    // Both new contracts get an open instalment, so having nothing pending cannot be what keeps
    // them out. Contract 79 differs by its supplier, 502, and contract 80 by having no type.
    for (const char* sql : {
             "INSERT INTO KALDO_FIN.CONTRATO (ID_CONTRATO, CODIGO_FORNECEDOR, DESCRICAO, ID_TIPO_CONTRATO) VALUES "
             "(79, 502, 'FRETES 2024', 1)",
             "INSERT INTO KALDO_FIN.CONTRATO (ID_CONTRATO, CODIGO_FORNECEDOR, DESCRICAO) VALUES (80, 501, 'SEM TIPO')",
             "INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, ID_CONTRATO, "
             "DATA_VENCIMENTO, VALOR) VALUES (104, 'C79-1', 79, DATE '2024-07-10', 90)",
             "INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, ID_CONTRATO, "
             "DATA_VENCIMENTO, VALOR) VALUES (105, 'C80-1', 80, DATE '2024-07-10', 60)",
         })
        exec(sql);
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    // Leaving the field looks the contract up by its number alone, so the one of supplier 502 is
    // described although the invoice is from 501.
    f->edtContrato->setText("79");
    f->edtContratoExit();
    EXPECT_EQ(f->txtContrato->caption(), "FRETES 2024");
    std::vector<std::vector<std::string>> oferecidos;
    ui.onModal<TF_PesquisaGlobal5>([&oferecidos](TF_PesquisaGlobal5& p) {
        oferecidos = linhasDe(*p.Query, {"Contrato"});
        p.setModalResult(ui::Result_Cancel);
    });
    f->btnContratoClick();
    // Of four contracts one is left: 78 has nothing pending, 79 is another supplier's and 80 has
    // no type.
    EXPECT_EQ(oferecidos, (std::vector<std::vector<std::string>>{{"77"}}));
}

TEST_F(Contrato, WithoutSupplierOrContractTheLookupsAreRefused) {
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    // No window handler is registered, because the button must refuse before it opens the lookup.
    f->btnParcelaClick();
    EXPECT_EQ(ui.lastMessage()->text, "É necessário informar o contrato antes de pesquisar a parcela!");
    // A typed instalment is refused in the same way when the field is left, with a shorter text.
    f->edtParcela->setText("C77-1");
    f->edtParcelaExit();
    EXPECT_EQ(ui.lastMessage()->text, "É necessário informar o contrato!");
    // Clearing the supplier's code stands for an invoice without a supplier. The contract typed
    // next must be emptied by the refusal, so that none remains that was not checked against a
    // supplier.
    f->codFornec = 0;
    f->edtContrato->setText("77");
    f->btnContratoClick();
    EXPECT_EQ(ui.lastMessage()->text, "É necessário informar o fornecedor!");
    EXPECT_EQ(f->edtContrato->text(), "");
}

// ---------------------------------------------------------------- return and CT-e

namespace {
// Adds no data of its own; it gives these tests their suite name and each of them seeds what it
// needs.
class Vinculos : public Importacao {};
} // namespace

// Only a card-paid order's return gets its rule from the import: the refund.
TEST_F(Vinculos, ANonCardReturnGetsNoRefundRuleFromTheImport) {
    for (const char* sql : {
             "UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = 1 WHERE "
             "SEQUENCIAL_CATEGORIA_ENTRADA = 1",
             "INSERT INTO KALDO.CONFIG_KALDO (INICIO_NOVA_DEV_FINANCEIRA) VALUES (DATE '2024-01-01')",
             "INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO, "
             "CODIGO_EMPRESA, NOTA_ENTRADA) VALUES (41, 900, 'I', 1, 0)",
         })
        exec(sql);
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    completaFita(*f);
    // The values go in by position, in the order of the dataset's fields: 41 is the seeded
    // bulletin and 900 its order. The "Não" is what makes this a return not paid by card.
    f->RxMemoryBO->appendRecord({Value(41), Value(), Value(900), Value("Não"), Value(), Value("Integral")});
    // A rule is chosen on the form on purpose: the booking must still leave the column empty.
    f->cxDB_RegraFinanceira->setValue("C");
    f->B_GravaClick();
    // NVL turns an empty column into "-", so a missing rule can be told apart from a stored text.
    EXPECT_EQ(valor("SELECT NVL(REGRA_FINANCEIRA_DEVOLUCAO, '-') FROM KALDO_MAT.NOTA_ENTRADA"), "-");
}

TEST_F(Vinculos, ReferencedInvoicesShowTheirState) {
    // The CT-e refers to two invoices by access key. Just one of the keys is seeded, which makes
    // row 0 a known invoice and row 1 an unknown one.
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CHAVE_ACESSO) VALUES (77, "
         "'35240611222333000181550010000077771000077777')");
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (9)");
    // The outgoing invoice is reached through ID_NOTA_FISCAL 77, the record that holds the key.
    // Its situation 'C' is what the blue style below depends on.
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SERIE, SITUACAO, "
         "ID_NOTA_FISCAL, SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (700, 7777, 1, '1', 'C', 77, 9)");
    // The form reads the states while it loads the document, so the seeds have to be in place
    // before this call.
    auto f = forma("cte300.xml", "CTE");
    ui::GridView* v = f->cxGrid3DBTableView1;
    ui::GridColumn* nota = v->columnByFieldName("Nota");
    // Each state has its own colour and its own legend panel. Both panels must show together,
    // because the grid holds one row of each kind.
    EXPECT_EQ(v->cellStyle(0, nota).fontColor, ui::clBlue);   // an outgoing invoice not authorised
    EXPECT_TRUE(f->pnlDocRefNaoEncontradoSaida->visible());
    EXPECT_EQ(v->cellStyle(1, nota).fontColor, ui::clRed);    // not found
    EXPECT_TRUE(f->pnlDocRefNaoEncontrado->visible());
    EXPECT_EQ(f->lbDocRefNaoEncontrado->caption(), "Documento Referenciado não encontrado");
}
