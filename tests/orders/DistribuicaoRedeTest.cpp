// Retail-chain distribution: the stores of the chain chosen in their dialog, the tab with one
// column per store, the quantities it takes, and the row an item gets when it is posted.
#include "orders/DistribuicaoRede.h"
#include "orders/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "platform/rtl/Exceptions.h"
#include "tests/orders/Fixture.h"

namespace {

namespace rede = orders::rede;

TEST(RegrasDistribuicaoRede, TheTotalTakesTheTypedValueInItsColumnAndNullsAsZero) {
    const std::vector<data::Value> linha{data::Value(4.0), data::Value(), data::Value(3.0)};
    EXPECT_DOUBLE_EQ(rede::totalDistribuido(linha), 7);
    // Columns count from 1. The typed text replaces the 4 of column 1 and is read with a decimal
    // comma: 2.5 + 0 + 3 = 5.5.
    EXPECT_DOUBLE_EQ(rede::totalDistribuido(linha, 1, data::Value(std::string("2,5"))), 5.5);
    EXPECT_DOUBLE_EQ(rede::totalDistribuido(linha, 3, data::Value(std::string(""))), 4);   // an emptied cell
    // The typed 1 fills the null of column 2: 4 + 1 + 3 = 8.
    EXPECT_DOUBLE_EQ(rede::totalDistribuido(linha, 2, data::Value(1.0)), 8);
}

// The client heads a chain (its own CNPJ as head office) of three stores besides itself:
// 201 "LOJA B", 202 "LOJA A" (blocked by its latest history row), 203 "LOJA C".
class DistribuicaoRede : public Pedidos {
protected:
    DistribuicaoRede() {
        ui.acknowledgeOkBoxes();
        // A client whose head-office number equals its own number heads the chain. The stores
        // inserted below carry that number as their head office, which is what ties them to client
        // 100.
        exec("UPDATE KALDO_FIN.CLIENTE SET CGC_MATRIZ = CGC WHERE CODIGO_CLIENTE = 100");
        // The names run B, A, C against the codes 201, 202, 203, so a list sorted by name cannot
        // be mistaken for one sorted by code.
        for (auto [codigo, nome] : {std::pair{201, "LOJA B"}, std::pair{202, "LOJA A"}, std::pair{203, "LOJA C"}})
            exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, CGC_MATRIZ)"
                 " VALUES (:c, :n, :f, :cgc, '45997418000153')",
                 binds({{"c", codigo}, {"n", nome}, {"f", std::string("FANTASIA ") + nome + " CENTRO"},
                        {"cgc", "4599741800" + std::to_string(codigo)}}));
        // Store 202 has three rows, two of them on 10 June: 'D' with id 3 and 'B' with id 4. The
        // higher id decides between rows of the same date, so the store is blocked.
        exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO)"
             " VALUES (1, 202, DATE '2024-06-01', 'D')");
        exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO)"
             " VALUES (3, 202, DATE '2024-06-10', 'D')");
        exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO)"
             " VALUES (4, 202, DATE '2024-06-10', 'B')");
        // Store 201 is the opposite case: blocked on 11 June and released on 12 June, so its
        // latest row leaves it free.
        exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO)"
             " VALUES (2, 201, DATE '2024-06-11', 'B')");
        exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO)"
             " VALUES (5, 201, DATE '2024-06-12', 'D')");
    }
    // Order 1 distributed, with `itens` items of 10; item 101 has its row with `colunas`.
    void distribuido(int itens, const std::string& colunas = "", const std::string& valores = "") {
        // Only item 101 gets a distribution row, whatever `itens` is. Further items start without
        // one, and the tests watch the window or the dialog create it. `colunas` and `valores` are
        // spliced in, so each has to begin with a comma and both have to list the same number of
        // entries.
        pedido(1, itens);
        exec("UPDATE KALDO_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1");
        exec("INSERT INTO KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO" + colunas +
             ") VALUES (900, 101" + valores + ")");
    }
    // A null result means that the column is empty. The column's name is spliced into the
    // statement, so it can be any of the numbered store or quantity columns.
    data::Value celula(const std::string& coluna, int item) {
        return valor("SELECT " + coluna + " FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO = :i",
                     binds({{"i", item}}));
    }
    long long linhas() { return data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE")); }
    // Each store becomes "code:ticked:situation" in the order of the dataset, so one comparison
    // checks order, ticks and blocking. The walk leaves the dataset at its end.
    std::vector<std::string> lojas(TF_DigitacaoPedidoDetalhesRedeLojas& d) {
        std::vector<std::string> out;
        for (d.Q_RedesLojas->first(); !d.Q_RedesLojas->eof(); d.Q_RedesLojas->next())
            out.push_back(d.Q_RedesLojas->fieldByName("CODIGO_CLIENTE").asString() + ":" +
                          d.Q_RedesLojas->fieldByName("SELECIONADO").asString() + ":" +
                          d.Q_RedesLojas->fieldByName("DESCRICAO_SIT_CLIENTE").asString());
        return out;
    }
    // The dialog's row of a store.
    int linhaDe(TF_DigitacaoPedidoDetalhesRedeLojas& d, int loja) {
        // Locating the store also makes it the current record. Record numbers start at 1 and grid
        // rows at 0, hence the subtraction; the two match as long as the grid shows the dataset's
        // own order.
        EXPECT_TRUE(d.Q_RedesLojas->locate("CODIGO_CLIENTE", data::Value(loja)));
        return d.Q_RedesLojas->recNo() - 1;
    }
    // The click toggles: it ticks a store that is free and unticks one that is ticked. The dataset
    // stays on that store, which is why tests can read SELECIONADO right after it.
    void marca(TF_DigitacaoPedidoDetalhesRedeLojas& d, int loja) {
        d.grdLojas->view()->clickCell(linhaDe(d, loja), d.colSelecionado);
    }
};

TEST_F(DistribuicaoRede, TheDialogListsTheChainWithItsChosenStoresFirst) {
    // The number at the end of a column name pairs a store with its quantity: store 203 sits in
    // column 3 with 4 units.
    distribuido(1, ", CODIGO_CLIENTE_3, QUANTIDADE_3", ", 203, 4");
    ui::Released<TF_DigitacaoPedidoDetalhesRedeLojas> d(new TF_DigitacaoPedidoDetalhesRedeLojas(nullptr, 1, 100));
    d->show();
    EXPECT_EQ(d->caption(), "Redes Lojas");
    // 203 holds a column; then by company name; 202's latest row of its latest date blocks it
    EXPECT_EQ(lojas(*d), (std::vector<std::string>{"203:1:Desbloqueado", "202:0:Bloqueado", "201:0:Desbloqueado",
                                                   "100:0:Desbloqueado"}));
    // The count starts from the stores that already hold a column, here only 203.
    EXPECT_EQ(d->qtdeSelecionada, 1);
    // Row 1 is store 202, the blocked one, because 203 comes first for holding a column.
    EXPECT_EQ(d->grdLojas->view()->cellStyle(1, d->colCodigo).fontColor, ui::clRed);
}

TEST_F(DistribuicaoRede, ABlockedStoreAndAFiftyFirstStoreStayUnticked) {
    distribuido(1, ", CODIGO_CLIENTE_3", ", 203");
    ui::Released<TF_DigitacaoPedidoDetalhesRedeLojas> d(new TF_DigitacaoPedidoDetalhesRedeLojas(nullptr, 1, 100));
    d->show();
    // A refused tick has to leave both the row's flag and the count untouched; a count that moved
    // would bring the limit of 50 closer with nothing chosen.
    marca(*d, 202);
    EXPECT_EQ(ui.lastMessage()->text, "ATENÇÃO! O Cliente está Bloqueado. Por favor verifique.");
    EXPECT_EQ(d->Q_RedesLojas->fieldByName("SELECIONADO").asInteger(), 0);
    EXPECT_EQ(d->qtdeSelecionada, 1);

    // The limit is checked against this count and not against the rows, so setting it is enough to
    // reach the limit with only four stores in the list.
    d->qtdeSelecionada = 50;   // as if 50 stores held columns
    marca(*d, 201);
    EXPECT_EQ(ui.lastMessage()->text,
              "ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. Por favor verifique.");
    EXPECT_EQ(d->Q_RedesLojas->fieldByName("SELECIONADO").asInteger(), 0);
    // Unticking 203 takes the count from 50 to 49, and that makes room for 201, which brings it
    // back to 50.
    marca(*d, 203);   // one given up, another taken
    EXPECT_EQ(d->qtdeSelecionada, 49);
    marca(*d, 201);
    EXPECT_EQ(d->Q_RedesLojas->fieldByName("SELECIONADO").asInteger(), 1);
    EXPECT_EQ(d->qtdeSelecionada, 50);
}

TEST_F(DistribuicaoRede, ConfirmingGivesNewStoresFreeColumnsAndFreesTheOnesGivenUp) {
    // column 1 once held a store: its quantities are left, so column 2 is the first free one
    distribuido(2, ", CODIGO_CLIENTE_3, QUANTIDADE_3, QUANTIDADE_1", ", 203, 4, 2");
    ui::Released<TF_DigitacaoPedidoDetalhesRedeLojas> d(new TF_DigitacaoPedidoDetalhesRedeLojas(nullptr, 1, 100));
    d->show();
    marca(*d, 201);
    marca(*d, 100);
    marca(*d, 203);
    // The new stores go to columns 2 and 4. Column 1 is passed over for its leftover quantity, and
    // column 3 is not reused although 203 gives it up in this same confirmation.
    d->btnConfirmar->click();
    EXPECT_FALSE(d->visible());
    EXPECT_EQ(linhas(), 2);   // item 102 got its row
    // A column has to stand for the same store on all the items of the order, so the row created
    // for item 102 gets the same numbers as that of item 101.
    for (int item : {101, 102}) {
        EXPECT_EQ(data::valueAsInteger(celula("CODIGO_CLIENTE_2", item)), 201) << item;
        EXPECT_EQ(data::valueAsInteger(celula("CODIGO_CLIENTE_4", item)), 100) << item;
        EXPECT_TRUE(celula("CODIGO_CLIENTE_3", item).isNull()) << item;
    }
    EXPECT_EQ(data::valueAsInteger(celula("QUANTIDADE_3", 101)), 4);   // stays in place
}

TEST_F(DistribuicaoRede, ConfirmingWithNoStoreRemovesTheWholeDistribution) {
    distribuido(2, ", CODIGO_CLIENTE_3, QUANTIDADE_3", ", 203, 4");
    {   // "Sair" writes nothing
        ui::Released<TF_DigitacaoPedidoDetalhesRedeLojas> d(new TF_DigitacaoPedidoDetalhesRedeLojas(nullptr, 1, 100));
        d->show();
        // The tick is removed on screen only; leaving through the exit button keeps store 203 in
        // the table.
        marca(*d, 203);
        d->B_Sair->click();
        EXPECT_EQ(data::valueAsInteger(celula("CODIGO_CLIENTE_3", 101)), 203);
    }
    ui::Released<TF_DigitacaoPedidoDetalhesRedeLojas> d(new TF_DigitacaoPedidoDetalhesRedeLojas(nullptr, 1, 100));
    d->show();
    marca(*d, 203);
    d->btnConfirmar->click();
    // With no store ticked the rows themselves are deleted, not just emptied of their stores.
    EXPECT_EQ(linhas(), 0);
}

TEST_F(DistribuicaoRede, TheTabShowsAColumnPerStoreAndBringsNewItemsIn) {
    distribuido(2, ", CODIGO_CLIENTE_2, QUANTIDADE_2, CODIGO_CLIENTE_5, QUANTIDADE_5", ", 201, 4, 203, 3");
    auto& w = abre(1);
    EXPECT_TRUE(w.ckbDistribuicaoRede->checked());
    EXPECT_TRUE(w.tabDistribuicaoRede->tabVisible());
    // This test goes through the page change, as a user would, while others call
    // `montaGradeDistribuicaoRede` directly. Item 102 still has no row at this point.
    w.PageControl1->setActivePage(w.tabDistribuicaoRede);
    w.PageControl1Change();
    ui::GridView* v = w.grdDistribuicao->view();
    std::vector<std::string> titulos;
    for (ui::GridColumn* c : v->visibleColumns())
        if (c->band == 1) titulos.push_back(c->caption());
    // A caption is the store's code, a line break and the first 11 characters of its trade name.
    // Both names start with "FANTASIA LO", so only the code tells these two apart.
    EXPECT_EQ(titulos, (std::vector<std::string>{"201\rFANTASIA LO", "203\rFANTASIA LO"}));
    EXPECT_EQ(v->headerLines, 2);   // code and trade name on lines of their own
    EXPECT_TRUE(v->bands[1].visible);
    EXPECT_EQ(v->bands[1].width, 160);
    ASSERT_EQ(v->displayRowCount(), 2);
    // Item 101 has 4 for store 201 and 3 for store 203, shown with three decimals and a decimal
    // comma.
    EXPECT_EQ(v->displayText(0, v->columnByFieldName("TOTAL_DISTRIBUIDO")), "7,000");
    // the item added after the stores were chosen got its row with the same stores
    EXPECT_EQ(data::valueAsInteger(celula("CODIGO_CLIENTE_2", 102)), 201);
    EXPECT_EQ(data::valueAsInteger(celula("CODIGO_CLIENTE_5", 102)), 203);
}

TEST_F(DistribuicaoRede, AQuantityUpToTheItemsIsTakenAndStoredOneMoreIsRefused) {
    distribuido(1, ", CODIGO_CLIENTE_2, QUANTIDADE_2, CODIGO_CLIENTE_5, QUANTIDADE_5", ", 201, 4, 203, 3");
    auto& w = abre(1);
    w.montaGradeDistribuicaoRede();
    ui::GridView* v = w.grdDistribuicao->view();
    ui::GridColumn* loja2 = v->columnByFieldName("QUANTIDADE_2");
    try {
        v->setCellText(0, loja2, "8");   // 8 + 3 > 10
        FAIL() << "refused";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), rede::kTextoExcedeQuantidade);
    }
    EXPECT_EQ(data::valueAsInteger(celula("QUANTIDADE_2", 101)), 4);
    // 7 + 3 is exactly the item's 10, so the limit itself is allowed; only going past it is
    // refused.
    EXPECT_TRUE(v->setCellText(0, loja2, "7"));
    EXPECT_EQ(w.Q_ItemDistribuicaoRede->state(), data::DatasetState::Browse);   // posted at once
    EXPECT_EQ(data::valueAsInteger(celula("QUANTIDADE_2", 101)), 7);
    EXPECT_DOUBLE_EQ(w.Q_ItemDistribuicaoRede->fieldByName("TOTAL_DISTRIBUIDO").asFloat(), 10);
}

TEST_F(DistribuicaoRede, ARefusedPostKeepsTheStoredRowAndTheFocusGoesToThePreviousRow) {
    distribuido(2, ", CODIGO_CLIENTE_2, QUANTIDADE_2, CODIGO_CLIENTE_5, QUANTIDADE_5", ", 201, 4, 203, 3");
    auto& w = abre(1);
    w.montaGradeDistribuicaoRede();   // item 102 gets its row
    // This needs the row of item 102, which only exists after the first
    // `montaGradeDistribuicaoRede`. The second call, after both updates, makes the grid work on
    // the changed values.
    exec("UPDATE KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE SET QUANTIDADE_2 = 6, QUANTIDADE_5 = 3 WHERE SEQUENCIAL_ITEM_PEDIDO = 102");
    // With 5 on every item, the stored 4 + 3 = 7 and 6 + 3 = 9 are both over the limit, and so is
    // the edit below, 5 + 3 = 8.
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 5");   // the stored quantities already pass the items'
    w.montaGradeDistribuicaoRede();
    ui::GridView* v = w.grdDistribuicao->view();
    data::Query& q = *w.Q_ItemDistribuicaoRede;
    // The last row is tried first, so the focus has a previous row to go to; from row 0 there is
    // none and it stays.
    for (int linha : {1, 0}) {   // the second row goes back to the first; the first stays
        SCOPED_TRACE(linha);
        v->focusDisplayRow(linha);
        q.edit();
        q.fieldByName("QUANTIDADE_2").setFloat(5);
        // On this path the text is shown as an error message and a silent Abort stops the post,
        // whereas typing in a cell raises the text itself. The edit is cancelled, leaving the
        // dataset in browse state.
        EXPECT_THROW(q.post(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, rede::kTextoExcedeQuantidade);
        EXPECT_EQ(ui.lastMessage()->type, ui::MsgType::Error);
        EXPECT_EQ(q.state(), data::DatasetState::Browse);
        EXPECT_EQ(v->focusedIndex(), linha > 0 ? linha - 1 : 0);
    }
    EXPECT_EQ(data::valueAsInteger(celula("QUANTIDADE_2", 101)), 4);
    EXPECT_EQ(data::valueAsInteger(celula("QUANTIDADE_2", 102)), 6);
}

TEST_F(DistribuicaoRede, AnOrderWithoutItemsShowsNoStoreColumns) {
    // With no items the order has nothing to show, although `distribuido` still inserts a row for
    // 101. The store band is hidden along with the rows.
    distribuido(0);
    auto& w = abre(1);
    w.montaGradeDistribuicaoRede();
    EXPECT_EQ(w.grdDistribuicao->view()->displayRowCount(), 0);
    EXPECT_FALSE(w.grdDistribuicao->view()->bands[1].visible);
}

TEST_F(DistribuicaoRede, ACancelledOrderDoesNotSpreadItsStores) {
    distribuido(2, ", CODIGO_CLIENTE_2", ", 201");
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'C'");
    auto& w = abre(1);
    w.montaGradeDistribuicaoRede();
    // The cancelled order still gets the missing row for item 102, but the stores of item 101 are
    // not copied into it.
    EXPECT_EQ(linhas(), 2);
    EXPECT_TRUE(celula("CODIGO_CLIENTE_2", 102).isNull());
}

TEST_F(DistribuicaoRede, TheCheckBoxSwitchesTheTabAndTheRecordsFlag) {
    pedido(1, 1);
    auto& w = abre(1);
    ASSERT_TRUE(w.ckbDistribuicaoRede->enabled());   // the client heads a chain
    EXPECT_FALSE(w.tabDistribuicaoRede->tabVisible());
    // Ticking the box has three effects that have to stay together: the flag in the open record,
    // the tab's visibility and the opening of the tab's dataset. Unticking undoes all three.
    w.ckbDistribuicaoRede->setChecked(true);
    EXPECT_EQ(registro().fieldByName("DISTRIBUICAO_REDE").asInteger(), 1);
    EXPECT_TRUE(w.tabDistribuicaoRede->tabVisible());
    EXPECT_TRUE(w.Q_ItemDistribuicaoRede->active());
    w.ckbDistribuicaoRede->setChecked(false);
    EXPECT_EQ(registro().fieldByName("DISTRIBUICAO_REDE").asInteger(), 0);
    EXPECT_FALSE(w.tabDistribuicaoRede->tabVisible());
    EXPECT_FALSE(w.Q_ItemDistribuicaoRede->active());
}

TEST_F(DistribuicaoRede, OrdersCreatedFromADistributionPointBackToIt) {
    distribuido(1, ", CODIGO_CLIENTE_1, QUANTIDADE_1", ", 201, 4");
    auto& w = abre(1);
    EXPECT_FALSE(w.possuiPedidosDistribuidos());
    EXPECT_FALSE(w.ehPedidoDistribuido());
    // The window is closed before the procedure runs and opened again afterwards, so the second
    // answer comes from the new state of the tables.
    fecha();
    exec("BEGIN KALDO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(1); COMMIT; END;");
    // Only one store has a quantity, so one order is created and this query finds a single row.
    const auto filho = data::valueAsInteger(valor("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 1"));
    EXPECT_EQ(data::valueAsInteger(valor("SELECT CODIGO_CLIENTE FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 1")), 201);
    // The quantity 4 given to store 201 becomes the quantity of the new order's item, not the 10
    // of the original item.
    EXPECT_EQ(data::valueAsInteger(valor("SELECT QUANTIDADE FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :p",
                                         binds({{"p", filho}}))),
              4);
    abre(1);
    EXPECT_TRUE(janela->possuiPedidosDistribuidos());
    fecha();
    abre(int(filho));
    // The two questions look in opposite directions: the original order has orders made from it,
    // while the new one was made from another and has none of its own.
    EXPECT_TRUE(janela->ehPedidoDistribuido());
    EXPECT_FALSE(janela->possuiPedidosDistribuidos());
}

TEST_F(DistribuicaoRede, APostedItemGetsItsRowWithTheOrdersStores) {
    exec("UPDATE KALDO_VEN.PRODUTO SET SEQUENCIAL_LINHA = 7, TIPO_UNIDADE_EXPEDICAO = 'P', FORMA_EXPEDICAO_PADRAO = 'L'");
    exec("INSERT INTO KALDO_VEN.LINHA_REPRESENTANTE (SEQUENCIAL_LINHA, CODIGO_REPRESENTANTE) VALUES (7, 5)");
    exec("INSERT INTO KALDO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO) VALUES (10, 1, 32.5)");
    distribuido(1, ", CODIGO_CLIENTE_4, QUANTIDADE_4", ", 203, 2");
    auto& w = abre(1);
    adicionaNoEditor("100", 4);
    w.B_Adiciona->click();
    // Order 1 had only item 101, so the other item in the table is the one just added.
    const auto item = valor("SELECT SEQUENCIAL_ITEM_PEDIDO FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO <> 101");
    ASSERT_FALSE(item.isNull());
    EXPECT_EQ(data::valueAsInteger(valor("SELECT CODIGO_CLIENTE_4 FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE"
                                         " WHERE SEQUENCIAL_ITEM_PEDIDO = :i",
                                         binds({{"i", item}}))),
              203);
    // Only the store is carried over to the new row. The quantity 2 belongs to item 101, so the
    // new item starts with nothing distributed.
    EXPECT_TRUE(valor("SELECT QUANTIDADE_4 FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO = :i",
                      binds({{"i", item}}))
                    .isNull());
    EXPECT_EQ(linhas(), 2);
}

} // namespace
