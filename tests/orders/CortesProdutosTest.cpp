// Product cuts: what the cut dialog accepts and writes, how the list derives weights and
// units, discarding, and recovering into the current order while stock lasts.
#include "orders/U_DigitacaoPedidoCorteProduto.h"
#include "orders/U_DigitacaoPedidoListaCortesProdutos.h"
#include "platform/rtl/Format.h"
#include "tests/orders/Fixture.h"

namespace {

class CortesProdutos : public Pedidos {
protected:
    CortesProdutos() {
        ui.acknowledgeOkBoxes();
        // This runs before product 2 exists, so product 2 keeps 'KG' while product 1 becomes 'CX'.
        // The list's totals depend on that difference: weight times price for one, boxes times
        // price for the other.
        exec("UPDATE KALDO_VEN.PRODUTO SET CODIGO_MATERIAL = 7, CODIGO_UNIDADE_MEDIDA = 'CX'");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA,"
             " CODIGO_MATERIAL) VALUES (2, '20', 'ALCATRA', 'KG', 7)");
    }
    // The stock row carries the date 12 June 2024, the same day the discard test reads back as the
    // date of the discard, so it counts as today's stock.
    void saldo(int produto, double caixas, double peso) {
        exec("INSERT INTO KALDO_MAT.SALDO_DISPONIVEL_PRODUCAO (CODIGO_EMPRESA, DATA, SEQUENCIAL_PRODUTO,"
             " QTDE_DISPONIVEL_PRODUCAO, PESO_DISPONIVEL_PRODUCAO) VALUES (1, DATE '2024-06-12', :p, :c, :k)",
             binds({{"p", produto}, {"c", caixas}, {"k", peso}}));
    }
    // A cut item: `tipo` its unit type, `media` the average weight of a unit.
    void corte(int item, int pedido, int produto, const char* tipo, double corte, double media) {
        // The amount is bound once and used both as the original quantity and as the cut quantity,
        // with 0 left in QUANTIDADE: the item is cut whole. The unit price 2 and the table price 3
        // differ so that a test can tell which one was used.
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE,"
             " QUANTIDADE_ORIGINAL, VALOR_UNITARIO, VALOR_UNITARIO_TABELA, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, QUANTIDADE_CORTE,"
             " PESO_MEDIO_ESTOQUE, DATA_CORTE, USUARIO_CORTE, JUSTIFICATIVA_CORTE) VALUES (:i, :p, :pr, 0, :c, 2, 3, :t, 'L',"
             " :c, :m, SYSDATE,"
             " 'VENDAS', 'SEM PRODUCAO')",
             binds({{"i", item}, {"p", pedido}, {"pr", produto}, {"t", tipo}, {"c", corte}, {"m", media}}));
    }
    // `colunas` is spliced into the statement, so it can be an expression that joins several
    // columns and lets one comparison check them all; only the item's number is bound.
    std::string item(int i, const char* colunas) {
        return data::valueAsString(valor(std::string("SELECT ") + colunas + " FROM KALDO_VEN.ITEM_PEDIDO"
                                         " WHERE SEQUENCIAL_ITEM_PEDIDO = :i",
                                         binds({{"i", i}})));
    }
};

TEST_F(CortesProdutos, TheCutDialogAcceptsUpToWhatIsLeftOfTheOriginalQuantity) {
    struct Caso {
        double quantidade, original, cortado, corte;
        const char* mensagem;
        const char* resultado;   // QUANTIDADE/EXPEDIDO/QUANTIDADE_CORTE after
    };
    // The limit is the original quantity minus what was already cut, 12 - 5 = 7, so 8 is refused
    // and 7 is taken. In the third case the quantity is 10, yet 7 is still the limit that applies,
    // and 10 - 7 leaves 3. Only the second case brings the quantity to 0, and that sets EXPEDIDO
    // to 1.
    const Caso casos[] = {
        {7, 12, 5, 8, "Operação não permitida! A Quantidade de Corte não pode ser maior que a Quantidade Original do item do pedido!",
         "7/0/5"},
        {7, 12, 5, 7, nullptr, "0/1/12"},
        {10, 12, 5, 7, nullptr, "3/0/12"},
        {10, 12, 5, 0, "A quantidade à cortar deve ser maior que zero!", "10/0/5"},
    };
    pedido(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resultado);
        // Every case starts from a full reset. Without EXPEDIDO = 0 the 1 left by the second case
        // would show up in the third.
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = :q, QUANTIDADE_ORIGINAL = :o, QUANTIDADE_CORTE = :c,"
             " TIPO_UNIDADE_MEDIDA = 'U', EXPEDIDO = 0",
             binds({{"q", c.quantidade}, {"o", c.original}, {"c", c.cortado}}));
        TF_DigitacaoPedidoCorteProduto d(nullptr, data::Value(101));
        // The handler is registered first because `showModal` blocks until the dialog closes; it
        // plays the user's part inside that call.
        ui.onModal<TF_DigitacaoPedidoCorteProduto>([&](TF_DigitacaoPedidoCorteProduto& w) {
            EXPECT_EQ(w.edtQuantidadeCortada->text(), rtl::formatFloat("###,##0", c.cortado) + " UNIDADE");
            w.edtQuantidadeCortar->setValue(c.corte);
            w.memJustificativa->setText("SEM PRODUCAO");
            w.btnCortarProduto->click();
            // A refused cut leaves the dialog open, so the handler has to leave through the exit
            // button. An accepted cut needs no such step.
            if (c.mensagem) {
                EXPECT_EQ(ui.lastMessage()->text, c.mensagem);
                w.B_Sair->click();
            }
        });
        d.showModal();
        EXPECT_TRUE(ui.scriptDone());
        EXPECT_EQ(item(101, "QUANTIDADE || '/' || EXPEDIDO || '/' || QUANTIDADE_CORTE"), c.resultado);
    }
    // The last case was refused, so the user and the justification read here are those left by the
    // accepted cuts before it.
    EXPECT_EQ(item(101, "USUARIO_CORTE || '/' || JUSTIFICATIVA_CORTE || '/' || QUANTIDADE_RESGATADA"),
              "VENDAS/SEM PRODUCAO/0");
}

TEST_F(CortesProdutos, EnterInTheJustificationCutsWhenBothAreFilled) {
    pedido(1);
    TF_DigitacaoPedidoCorteProduto d(nullptr, data::Value(101));
    ui.onModal<TF_DigitacaoPedidoCorteProduto>([&](TF_DigitacaoPedidoCorteProduto& w) {
        int enter = ui::key::Enter;
        w.edtQuantidadeCortar->setValue(2.5);
        w.FormKeyUp(enter, 0);   // no justification yet: nothing happens
        EXPECT_EQ(w.modalResult(), ui::Result_None);
        // The text ends in the line break that Enter itself types into a memo; the cut has to go
        // through all the same.
        w.memJustificativa->setText("AVARIA\r\n");
        w.FormKeyUp(enter, 0);
    });
    d.showModal();
    EXPECT_TRUE(ui.scriptDone());
    // 10 - 2.5 leaves 7.5, and the database's text form uses a decimal comma.
    EXPECT_EQ(item(101, "QUANTIDADE || '/' || QUANTIDADE_CORTE"), "7,5/2,5");
}

TEST_F(CortesProdutos, TheListDerivesWeightAndUnitsAndHidesProductsWithoutStockRows) {
    pedido(1, 0);
    corte(11, 1, 1, "U", 3, 20);     // 3 units of 20 kg
    corte(12, 1, 2, "P", 45, 20);    // 45 kg: 45 / 20 + 0.499 rounds to 3 units
    saldo(1, 5, 100);
    saldo(2, 2, 40);
    abre(1);
    TF_DigitacaoPedidoListaCortesProdutos l(nullptr, *janela);
    l.show();
    data::Query& q = *l.Q_Pendentes;
    ASSERT_EQ(q.recordCount(), 2);
    q.first();
    // Product 1 has the code "100": compared as text it would come before "20", compared as a
    // number it comes after.
    EXPECT_EQ(q.fieldByName("CODIGO_PRODUTO").asString(), "20");   // by product code as a number
    // 45 / 20 is 2.25, plus 0.499 gives 2.749, which rounds to 3. An exact multiple such as 40 /
    // 20 gives 2.499 and stays at 2.
    EXPECT_EQ(q.fieldByName("QTDE_CORTE").asFloat(), 3);
    EXPECT_EQ(q.fieldByName("PESO_CORTE").asFloat(), 45);
    EXPECT_EQ(q.fieldByName("VALOR_TOTAL_ITEM").asFloat(), 90);     // sold by kilo: 45 kg at 2
    q.next();
    EXPECT_EQ(q.fieldByName("QTDE_CORTE").asFloat(), 3);
    EXPECT_EQ(q.fieldByName("PESO_CORTE").asFloat(), 60);
    EXPECT_EQ(q.fieldByName("VALOR_TOTAL_ITEM").asFloat(), 6);      // sold by box: 3 at 2
    exec("DELETE FROM KALDO_MAT.SALDO_DISPONIVEL_PRODUCAO WHERE SEQUENCIAL_PRODUTO = 2");
    // Changing the filter reads the list again. Product 2 no longer has a stock row, so its cut
    // disappears, and the row that remains keeps the recover button enabled.
    l.rdgTipoFiltro->setItemIndex(1);
    EXPECT_EQ(l.Q_Pendentes->recordCount(), 1);
    EXPECT_TRUE(l.btnRecuperar->enabled());
}

TEST_F(CortesProdutos, TheFilterTakesTheClientOfTheCurrentOrder) {
    struct Caso {
        data::Value cliente;
        int lista;
        int linhas;
    } casos[] = {
        {data::Value(100), 0, 2},   // every order of the client
        {data::Value(100), 1, 1},   // only the current order
        {data::Value(0), 0, 3},     // client 0: every client
        {data::Value(), 0, 0},      // no client: nothing
    };
    pedido(1, 0);
    pedido(2, 0);
    pedido(3, 0);
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 200 WHERE SEQUENCIAL_PEDIDO = 3");
    // One cut for each order, items 11 to 13. Orders 1 and 2 belong to client 100 and order 3 to
    // client 200, which gives the 2, 1, 3 and 0 rows of the cases.
    for (int p = 1; p <= 3; ++p) corte(10 + p, p, 1, "U", 3, 20);
    saldo(1, 5, 100);
    abre(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linhas);
        // The client is changed only in the open window's record, not in the table, and before the
        // list is built, since the list takes it from there.
        registro().fieldByName("CODIGO_CLIENTE").setValue(c.cliente);
        TF_DigitacaoPedidoListaCortesProdutos l(nullptr, *janela);
        l.rdgTipoFiltro->setItemIndex(c.lista);
        l.show();
        EXPECT_EQ(l.Q_Pendentes->recordCount(), c.linhas);
        l.close();
    }
}

TEST_F(CortesProdutos, DiscardedCutsLeaveThePendingList) {
    pedido(1, 0);
    corte(11, 1, 1, "U", 3, 20);
    saldo(1, 5, 100);
    abre(1);
    TF_DigitacaoPedidoListaCortesProdutos l(nullptr, *janela);
    l.show();
    l.btnDescartarClick();
    EXPECT_EQ(ui.lastMessage()->text, "Não há itens selecionados para realizar o descarte!");
    l.btnSelecionarTodosClick();
    // The answer has to be queued before the click, which asks the question and waits for it. The
    // earlier click with nothing selected never got as far as asking.
    ui.answerNext("Os itens selecionados serão descartados", ui::Result_Yes);
    l.btnDescartarClick();
    EXPECT_TRUE(l.Q_Pendentes->isEmpty());
    EXPECT_EQ(l.Q_Descartados->recordCount(), 1);
    EXPECT_FALSE(l.btnRecuperar->enabled());
    EXPECT_EQ(item(11, "USUARIO_DESCARTE || '/' || TO_CHAR(DATA_DESCARTE, 'DD/MM/YYYY')"), "VENDAS/12/06/2024");
}

TEST_F(CortesProdutos, RecoveringAddsTheCutToTheOrderAndRecordsWhatTheStockCovered) {
    pedido(1, 0);
    pedido(2, 1);                        // the order being edited: 10 kg of product 1 (item 201)
    corte(11, 1, 1, "U", 10, 20);        // 10 boxes cut from an earlier order of the client
    corte(12, 1, 2, "U", 3, 20);         // product 2 has no stock today
    saldo(1, 4, 80);
    // A row of zeros is not the same as no row: without one the product would be left out of the
    // list altogether.
    saldo(2, 0, 0);
    abre(2);
    TF_DigitacaoPedidoListaCortesProdutos l(nullptr, *janela);
    ui.onModal<TF_DigitacaoPedidoListaCortesProdutos>([&](TF_DigitacaoPedidoListaCortesProdutos& w) {
        w.btnSelecionarTodosClick();
        w.btnRecuperarClick();
    });
    l.showModal();
    EXPECT_TRUE(ui.scriptDone());
    // Item 201 is sold by weight: it takes the cut's 200 kg; 4 of the 10 boxes were available.
    EXPECT_EQ(item(201, "QUANTIDADE"), "210");
    EXPECT_EQ(item(11, "QUANTIDADE_RESGATADA"), "4");
    // NVL turns null into -1, so this tells an item that recovery never wrote to from one with 0
    // recovered.
    EXPECT_EQ(item(12, "NVL(QUANTIDADE_RESGATADA, -1)"), "-1");
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 2")), 1);
}

TEST_F(CortesProdutos, ARecoveredCutOfAProductTheOrderLacksBecomesANewItem) {
    pedido(1, 0);
    pedido(2, 0);
    corte(12, 1, 2, "U", 3, 20);
    saldo(2, 5, 100);
    abre(2);
    TF_DigitacaoPedidoListaCortesProdutos l(nullptr, *janela);
    ui.onModal<TF_DigitacaoPedidoListaCortesProdutos>([&](TF_DigitacaoPedidoListaCortesProdutos& w) {
        w.btnRecuperarClick();
        EXPECT_EQ(ui.lastMessage()->text, "Não há itens selecionados para recuperar!");
        // Inverting an empty selection selects the only row.
        w.btnInverterSelecaoClick();
        w.btnRecuperarClick();
    });
    l.showModal();
    EXPECT_TRUE(ui.scriptDone());
    // The new item takes its unit type, both prices and shipping mode from the cut. The quantity
    // stays at 3 units and is not turned into 60 kg, as happens when a cut joins an item sold by
    // weight.
    EXPECT_EQ(data::valueAsString(valor("SELECT SEQUENCIAL_PRODUTO || '/' || QUANTIDADE || '/' || TIPO_UNIDADE_MEDIDA ||"
                                        " '/' || VALOR_UNITARIO || '/' || VALOR_UNITARIO_TABELA || '/' || MODO_EMBARQUE FROM KALDO_VEN.ITEM_PEDIDO"
                                        " WHERE SEQUENCIAL_PEDIDO = 2")),
              "2/3/U/2/3/L");
    // The stock of 5 covers all 3 units, so the full cut is recorded as recovered.
    EXPECT_EQ(item(12, "QUANTIDADE_RESGATADA"), "3");
}

} // namespace
