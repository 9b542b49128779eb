// Order items: prices and totals, the items query, and items added, refused and deleted
// through the item editor.
#include "orders/RegrasItemPedido.h"
#include "orders/U_DigitacaoPedidoCorteProduto.h"
#include "orders/U_DigitacaoPedidoListaCortesProdutos.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "orders/U_DigitacaoPedidoDetalheReserva.h"
#include "tests/orders/Fixture.h"

namespace {

using orders::ChecagemPreco;
using orders::LinhaPauta;

// Runs each price line through orders::precoProduto and checks the price and the start of its
// label. The rows pin the precedence: a released 9.5 wins over an agreement of 9, and the
// agreement of 9 wins over a cheaper promotion of 8, so the order of the sources decides and not
// the lowest price.
TEST(RegrasItemPedido, PriceTakesReleasedThenAgreementThenPromotionThenTable) {
    struct Case {
        const char* nome;
        LinhaPauta linha;
        double preco;
        const char* rotulo;
    } casos[] = {
        {"released beats agreement", {.precoTabela = 10, .precoLiberado = 9.5, .precoAcordo = 9}, 9.5, "(*Preço Liberado*)"},
        {"agreement beats promotion", {.precoTabela = 10, .precoAcordo = 9, .precoPromocao = 8}, 9,
         "(*Acordo Comercial sobre Preço Tabela*)"},
        {"promotion", {.precoTabela = 10, .precoPromocao = 8}, 8, "(*Preço Promocional*)"},
        {"minimum replaces the table price", {.precoTabela = 10, .precoMinimo = 11}, 11, ""},
        {"four decimals", {.precoTabela = 12.34567}, 12.3457, ""},
    };
    // The loop carries on after a failed row, so nome is streamed into the messages to tell which
    // row broke.
    for (const Case& c : casos) {
        orders::PrecoProduto p = orders::precoProduto(c.linha);
        // The last row shows the rounding: 12.34567 comes back as 12.3457, four decimals and not
        // two.
        EXPECT_DOUBLE_EQ(p.preco, c.preco) << c.nome;
        // Compares just the beginning of the description, as long as rotulo is. An empty rotulo
        // therefore matches whatever text comes back, so the rows for the minimum and for the four
        // decimals check the price alone.
        EXPECT_EQ(p.descricao.substr(0, std::string(c.rotulo).size()), c.rotulo) << c.nome;
    }
    // Here the whole description is compared. The table value quoted after the label is 11, the
    // minimum that replaced the table's 10, written with a decimal comma and four places.
    EXPECT_EQ(orders::precoProduto({.precoTabela = 10, .precoMinimo = 11, .precoPromocao = 8}).descricao,
              "(*Preço Promocional*) - Valor Tabela: 11,0000");
}

// Checks how a typed price is rounded before it is compared, and which price it is compared with.
// Without a base table 12.34567 rounds to 12.3457 and meets the minimum of 12.3457; with one it is
// cut to 12.3456 and falls below the same figure.
TEST(RegrasItemPedido, MinimumPriceCheckRoundsAsTheTableSays) {
    // minimo is the price the check reports along with a refusal; the rows that are accepted, and
    // the one whose product is missing in the base table, expect 0. With acrescer set, the
    // agreement of 11 is the bound in place of the minimum of 20, and a released price of 9 goes
    // before that agreement, so 10 passes.
    struct Case {
        const char* nome;
        LinhaPauta linha;
        double unitario;
        bool acrescer, campanha;
        ChecagemPreco::Resultado resultado;
        double minimo;
    } casos[] = {
        {"no base table: 12.34567 counts as 12.3457", {.precoMinimo = 12.3457}, 12.34567, false, false, ChecagemPreco::Aceita, 0},
        {"below the minimum", {.precoMinimo = 12.3457}, 12.3456, false, false, ChecagemPreco::Recusa, 12.3457},
        {"base table truncates first", {.precoTabela = 12.3457, .precoBase = 12.3457, .tabelaPrecoBase = 1, .temProdutoBase = true},
         12.34567, false, false, ChecagemPreco::Recusa, 12.3457},
        {"base table promotion first",
         {.precoTabela = 12, .precoBase = 13, .precoPromocao = 12.5, .tabelaPrecoBase = 1, .temProdutoBase = true}, 12.2, false,
         false, ChecagemPreco::Recusa, 12.5},
        {"product missing in the base table", {.tabelaPrecoBase = 1}, 10, false, false, ChecagemPreco::SemProdutoBase, 0},
        {"campaign skips the minimum", {.precoMinimo = 20}, 10, false, true, ChecagemPreco::Aceita, 0},
        {"surcharge condition: agreement", {.precoAcordo = 11, .precoMinimo = 20}, 10, true, false, ChecagemPreco::Recusa, 11},
        {"surcharge condition: released price", {.precoLiberado = 9, .precoAcordo = 11}, 10, true, false, ChecagemPreco::Aceita, 0},
    };
    for (const Case& c : casos) {
        // In the base table promotion row 12.2 is measured against the promotion of 12.5, not
        // against the base price of 13, and 12.5 is also the minimum handed back.
        ChecagemPreco r = orders::checaPrecoMinimo(c.linha, c.unitario, c.acrescer, c.campanha);
        EXPECT_EQ(r.resultado, c.resultado) << c.nome;
        EXPECT_DOUBLE_EQ(r.minimo, c.minimo) << c.nome;
    }
    // The message takes the minimum with four decimals and a comma, so a refusal over the last
    // decimal is readable to the clerk.
    EXPECT_EQ(orders::textoPrecoMinimo(12.3457), "Valor unitário não pode ser menor que 12,3457 !");
}

// Covers the arithmetic of an item with plain numbers, without a database or a window. In the
// first check 10 x 3 x 2.5 gives 75, and the 10 percent discount leaves 67.5.
TEST(RegrasItemPedido, TotalAndAverageCount) {
    // units of a product priced per kilo: price x units x average weight, less the discount
    EXPECT_DOUBLE_EQ(orders::valorTotalItem(10, 3, 10, false, "KG", 2.5, false), 67.5);
    // With the fourth argument true the average weight of 2.5 is left out even though the price is
    // per kilo: 10 x 3 is 30, not 75.
    EXPECT_DOUBLE_EQ(orders::valorTotalItem(10, 3, 0, true, "KG", 2.5, false), 30);
    EXPECT_DOUBLE_EQ(orders::valorTotalItem(0.333, 1.5, 0, true, "KG", 0, false), 0.5);
    // The last argument decides the rounding of the total. 0.333 x 1.5 is 0.4995: the line above
    // expects 0.5, rounded to cents, while true keeps the four decimals.
    EXPECT_DOUBLE_EQ(orders::valorTotalItem(0.333, 1.5, 0, true, "KG", 0, true), 0.4995);
    // Turns a weight into a whole count of units: 25 / 12 is 2.08 and counts as 2, 8 / 12 is 0.67
    // and counts as 1. An average weight of zero gives 0 instead of a division by zero.
    EXPECT_EQ(orders::mediaQuantidade(25, 12), 2);
    EXPECT_EQ(orders::mediaQuantidade(8, 12), 1);
    EXPECT_EQ(orders::mediaQuantidade(8, 0), 0);
}

// Base of the item tests: it adds to the Pedidos fixture what an item of product 100 needs, and a
// way to script the modal item editor. GoogleTest builds a new object for each test, so the
// constructor's rows are set up again every time.
class ItensPedido : public Pedidos {
protected:
    ItensPedido() {
        // These values turn up again in the tests: a new item is expected to store unit type P and
        // shipping mode L. The update reaches the products that exist now; one inserted later,
        // such as product 200 in CamposItem, does not get them.
        exec("UPDATE KALDO_VEN.PRODUTO SET SEQUENCIAL_LINHA = 7, TIPO_UNIDADE_EXPEDICAO = 'P', FORMA_EXPEDICAO_PADRAO = 'L'");
        exec("INSERT INTO KALDO_VEN.LINHA_REPRESENTANTE (SEQUENCIAL_LINHA, CODIGO_REPRESENTANTE) VALUES (7, 5)");
        // 32.5 differs on purpose-relevant ground from the 5 at which pedido() stores its items,
        // so a test can tell a price proposed from the table from one already stored: 4 units make
        // 130 at the table's price and 20 at the other.
        exec("INSERT INTO KALDO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO) VALUES (10, 1, 32.5)");
    }
    // Scripts the item editor: `acao` fills it, then "&Grava" saves and closes.
    void noEditor(std::function<void(TF_DigitacaoPedidoDetalheProduto&)> acao) {
        // Registers the script for the next item editor, so it has to be called before the click
        // that opens the editor. The lambda keeps its own copy of acao, but what acao captured by
        // reference must still be alive at that click. acao itself has to end the editor, for
        // example with B_Grava or B_Sair.
        ui.onModal<TF_DigitacaoPedidoDetalheProduto>([acao](TF_DigitacaoPedidoDetalheProduto& w) { acao(w); });
    }
};

// Order 1 gets items 101 and 102, and 102 is marked cancelled through ROTULO. The query still
// returns both rows, while the order total counts 101 alone. The updates come before abre(1),
// because the query reads the items when the window opens.
TEST_F(ItensPedido, TheItemsQueryLeavesCancelledItemsOutOfTheTotals) {
    pedido(1, 2);
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET ROTULO = 'CANCELADO' WHERE SEQUENCIAL_ITEM_PEDIDO = 102");
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 25, PESO_MEDIO_ESTOQUE = 12 WHERE SEQUENCIAL_ITEM_PEDIDO = 101");
    auto& w = abre(1);
    // A reference to the window's own query, so closing and reopening it further down also
    // refreshes what the grid shows.
    data::Query& i = *w.Q_Item_Pedido;
    ASSERT_EQ(i.recordCount(), 2);
    EXPECT_DOUBLE_EQ(i.fieldByName("VALOR_TOTAL_GERAL_PEDIDO").asFloat(), 125);   // 25 kg at 5
    EXPECT_EQ(i.fieldByName("QUANTIDADE_ITEM").asInteger(), 2);                   // 25 kg of 12 kg units
    EXPECT_EQ(i.fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "KG");
    EXPECT_EQ(i.fieldByName("VALOR_TOTAL").displayText(), "125,00");
    // the quantity the item was ordered with takes no display format of its own
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_ORIGINAL = 5000 WHERE SEQUENCIAL_ITEM_PEDIDO = 101");
    // exec writes straight to the database and the open query keeps its old rows, so it has to be
    // read again before QUANTIDADE_ORIGINAL shows 5000. The text has neither thousands separator
    // nor decimals, unlike the 125,00 of VALOR_TOTAL.
    i.close();
    i.open();
    EXPECT_EQ(w.grdItensView->displayText(0, w.grdItensView->columnByFieldName("QUANTIDADE_ORIGINAL")), "5000");
    i.next();
    // Row 1 counts from zero and is item 102, the cancelled one; its cells are written in red.
    EXPECT_EQ(w.grdItensView->cellStyle(1, w.grdItensView->columns().at(0)).fontColor, ui::clRed);
}

// Follows a new item from the editor to its stored row and back into the order window. The product
// supplies the unit type and the shipping mode, the order's price table supplies the price.
TEST_F(ItensPedido, AnItemAddedInTheEditorIsPricedAndStored) {
    pedido(1, 0);
    auto& w = abre(1);
    adicionaNoEditor("100", 4);
    // The editor is modal, so its whole scripted session runs inside this click. When the click
    // returns, the item is either stored or dropped and the checks can read the database.
    w.B_Adiciona->click();
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1")), 1);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT VALOR_UNITARIO FROM KALDO_VEN.ITEM_PEDIDO")), 32.5);
    EXPECT_EQ(data::valueAsString(valor("SELECT TIPO_UNIDADE_MEDIDA FROM KALDO_VEN.ITEM_PEDIDO")), "P");
    EXPECT_EQ(data::valueAsString(valor("SELECT MODO_EMBARQUE FROM KALDO_VEN.ITEM_PEDIDO")), "L");
    EXPECT_TRUE(valor("SELECT SEQUENCIAL_TABELA_PRECO FROM KALDO_VEN.ITEM_PEDIDO").isNull());   // the order's table
    // 4 units at 32.5. The test does not reopen the query, so this also shows that the window
    // reads its items again after the editor closes.
    EXPECT_DOUBLE_EQ(w.Q_Item_Pedido->fieldByName("VALOR_TOTAL").asFloat(), 130);
    EXPECT_FALSE(w.DBEdit4->enabled());                                       // client fixed once the order has items
    // The order window's pointer to the editor is back to null once the editor is closed, so
    // nothing can reach the finished form through it.
    EXPECT_EQ(w.F_DigitacaoPedidoDetalheProduto, nullptr);
}

// A new item's price is proposed on product entry only when the price is not the clerk's.
TEST_F(ItensPedido, ProductEntryProposesANewItemsPriceOnlyWhenThePriceIsNotTheClerks) {
    // preparo is an optional statement run after the order exists, and proposto says whether
    // leaving the product code should fill in the price. The last row has the same permission as
    // the second, 1, and differs just by the order's condition, which makes the price be proposed
    // after all.
    struct Case {
        const char* nome;
        int permiteAlterar;   // of the table's type
        const char* preparo;
        bool proposto;
    } casos[] = {
        {"table type keeps its prices", 0, nullptr, true},
        {"table type lets the clerk change the price", 1, nullptr, false},
        {"table without a type", 0, "UPDATE KALDO_VEN.TABELA_PRECO SET ID_TIPO_TABELA = NULL", false},
        {"the order's condition adds to the price", 1, "UPDATE KALDO_VEN.PEDIDO SET CONDICAO_DESCONTO_ACRESCER = 1", true},
    };
    for (const Case& c : casos) {
        SCOPED_TRACE(c.nome);
        // The rounds reuse order number 1, so the former order has to go before pedido(1, 0)
        // creates it again.
        mem.exec("DELETE FROM KALDO_VEN.PEDIDO");
        mem.exec("UPDATE KALDO_VEN.TIPO_TABELA SET PERMITIR_ALTERAR_PRECO = :p", binds({{"p", c.permiteAlterar}}));
        // Puts back the type that the third row sets to NULL. Without it the last row would run on
        // a table without a type and no longer test the order's condition.
        mem.exec("UPDATE KALDO_VEN.TABELA_PRECO SET ID_TIPO_TABELA = 1");
        mem.connection().commit();
        pedido(1, 0);
        // Has to follow pedido(): the last row updates KALDO_VEN.PEDIDO and would find no order to
        // change if it ran earlier.
        if (c.preparo) exec(c.preparo);
        auto& w = abre(1);
        data::Value preco;
        noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
            e.MainTable->fieldByName("CODIGO_PRODUTO").setString("100");
            // Leaving the field is what enters the product: setting the code on the dataset fills
            // the field, and the price proposal hangs on this exit.
            e.DBEdit1->exit();
            // Taken while the editor is still open, because the unsaved item is given up with
            // B_Sair. The value lives outside the lambda so that it can be checked after the
            // click.
            preco = e.MainTable->fieldValue("VALOR_UNITARIO");
            e.B_Sair->click();
        });
        // Leaving a changed item asks whether to save it, and No drops it. The answer is
        // registered before the click because the question comes up inside the modal session.
        ui.answerWhen("Deseja gravar", ui::Result_No);
        w.B_Adiciona->click();
        if (c.proposto) EXPECT_DOUBLE_EQ(data::valueAsFloat(preco), 32.5);
        else EXPECT_TRUE(preco.isNull()) << data::valueAsString(preco);
        // Closes the order window so that the next round's abre(1) opens it on the new data.
        fecha();
    }
}

// An empty expedition unit type in the product must reach the item as NULL, not as the P of the
// fixture nor as some default.
TEST_F(ItensPedido, AProductWithoutExpeditionUnitTypeStoresNoUnitType) {
    exec("UPDATE KALDO_VEN.PRODUTO SET TIPO_UNIDADE_EXPEDICAO = NULL");
    pedido(1, 0);
    auto& w = abre(1);
    adicionaNoEditor("100", 4);
    w.B_Adiciona->click();
    // Stops the test here if nothing was stored, so that the null checked next is the field of a
    // real row and not the lack of one.
    ASSERT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO")), 1);
    EXPECT_TRUE(valor("SELECT TIPO_UNIDADE_MEDIDA FROM KALDO_VEN.ITEM_PEDIDO").isNull());
}

// The credit check stores the client's available credit in the item, the order's first item too.
TEST_F(ItensPedido, TheFirstItemStoresTheClientsAvailableCredit) {
    // Set before the order window and its editor are opened, so the credit check of the new item
    // works with a limit of 1000.
    exec("UPDATE KALDO_FIN.CLIENTE SET LIMITE_CREDITO = 1000");
    pedido(1, 0);
    auto& w = abre(1);
    adicionaNoEditor("100", 4);
    w.B_Adiciona->click();
    // The item itself is worth 4 x 32.5 = 130, which is not yet taken off: the expected text below
    // is 1000 and not 870. NVL turns a credit that was not stored into the word nulo, so the
    // failure message tells it apart from a zero.
    ASSERT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO")), 1);
    // available before this item: the limit, nothing owed or pending yet
    EXPECT_EQ(data::valueAsString(valor("SELECT NVL(TO_CHAR(LIMITE_CREDITO_CLIENTE), 'nulo') FROM KALDO_VEN.ITEM_PEDIDO")),
              "1000");
}

// Tries to save items that break one rule at a time. A refusal shows its message, raises
// rtl::Abort, leaves the new record in the editor and adds no row to the database.
TEST_F(ItensPedido, RefusedItemsStayInTheEditorAndAreNotStored) {
    // preparo changes the configuration for one row, after the loop has reset it. The product's
    // material is not reset by the loop, so the row that sets it to 99 has to stay the last one,
    // or the rows after it would be refused for want of a price line.
    struct Case {
        const char* nome;
        const char* preparo;
        double quantidade, unitario;
        const char* mensagem;
    } casos[] = {
        {"zero quantity", nullptr, 0, 30, "Valor inválido para o campo quantidade.\rValor informado: 0"},
        {"below the minimum price", "UPDATE KALDO_VEN.ITEM_PRECO SET PRECO_MINIMO = 32.5", 2, 30,
         "Valor unitário não pode ser menor que 32,5000 !"},
        {"product not sold", "UPDATE KALDO_VEN.ITEM_PRECO SET VENDA_LIBERADA = 0", 2, 40,
         "Este produto não está liberado na tabela de preço ! "},
        {"item limit reached", "UPDATE KALDO.CONFIG_KALDO SET LIMITE_ITENS_PEDIDO = 1", 2, 40,
         "Quantidade de itens maior que a quantidade permitida."},
        // the product's key is read through its material: none, no key and no price line
        {"product without material", "UPDATE KALDO_VEN.PRODUTO SET CODIGO_MATERIAL = 99", 2, 40,
         "Este produto não está liberado na tabela de preço ! "},
    };
    for (const Case& c : casos) {
        SCOPED_TRACE(c.nome);
        // Items go before their order, children first, and the order number can then be used
        // again.
        mem.exec("DELETE FROM KALDO_VEN.ITEM_PEDIDO");
        mem.exec("DELETE FROM KALDO_VEN.PEDIDO");
        // Undoes what the former row's preparo changed in the item limit; the next two lines do
        // the same for the price line and keep the clerk free to type a price.
        mem.exec("UPDATE KALDO.CONFIG_KALDO SET UTILIZA_TABELA_PRECO = 1, LIMITE_ITENS_PEDIDO = 0");
        mem.exec("UPDATE KALDO_VEN.ITEM_PRECO SET VENDA_LIBERADA = 1, PRECO_MINIMO = NULL");
        mem.exec("UPDATE KALDO_VEN.TIPO_TABELA SET PERMITIR_ALTERAR_PRECO = 1");   // the clerk types the price
        mem.connection().commit();
        // The limit of 1 is reached just when the order already holds an item, so this one row
        // starts with one. It is recognised by its name, so the text in the table and the text
        // here must change together.
        pedido(1, std::string(c.nome) == "item limit reached" ? 1 : 0);
        if (c.preparo) exec(c.preparo);
        auto& w = abre(1);
        // 1 in the item limit row and 0 in the others; comparing with the count from before the
        // attempt lets both kinds share one check.
        const auto antes = data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO"));
        bool recusado = false;
        noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
            e.MainTable->fieldByName("CODIGO_PRODUTO").setString("100");
            e.DBEdit1->exit();
            e.MainTable->fieldByName("QUANTIDADE").setFloat(c.quantidade);
            e.MainTable->fieldByName("VALOR_UNITARIO").setFloat(c.unitario);
            // Expects the message before the click that raises it, since the box is answered
            // inside the click. The text matters: two rules that both refuse the item are told
            // apart by it.
            ui.answerNext(c.mensagem, ui::Result_OK);
            try {
                e.B_Grava->click();
            } catch (const rtl::Abort&) {
                recusado = true;
            }
            // Still inserting: the refused item keeps its typed values in the editor, where the
            // clerk can correct it and save again.
            EXPECT_EQ(e.MainTable->state(), data::DatasetState::Insert);
            e.B_Sair->click();
        });
        ui.answerWhen("Deseja gravar", ui::Result_No);
        w.B_Adiciona->click();
        EXPECT_TRUE(recusado);
        EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO")), antes);
        fecha();
    }
}

// Saving an untouched new item is refused before anything is written. With no item stored, the
// order's client can still be changed, the opposite of what holds once an order has one.
TEST_F(ItensPedido, SavingWithoutAProductAsksForTheData) {
    pedido(1, 0);
    auto& w = abre(1);
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        ui.answerNext("Informe os dados antes de gravar !", ui::Result_OK);
        EXPECT_THROW(e.B_Grava->click(), rtl::Abort);
        e.B_Sair->click();
    });
    ui.answerWhen("Deseja gravar", ui::Result_No);
    w.B_Adiciona->click();
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO")), 0);
    EXPECT_TRUE(w.DBEdit4->enabled());
}

TEST_F(ItensPedido, DeletingAnItemRemovesItsExportRows) {
    pedido(1, 2);
    // The export row hangs on item 101, the first of the two and the one the window stands on
    // after opening, so B_Exclui is expected to take both rows away and to leave item 102.
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 101)");
    auto& w = abre(1);
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    w.B_Exclui->click();
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 101")), 0);
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO")), 0);
    EXPECT_EQ(w.Q_Item_Pedido->recordCount(), 1);
}

// A lot row for the item is enough to count as being in expedition. The check tells its caller by
// returning false, and names the product in a message, rather than raising an exception.
TEST_F(ItensPedido, AnItemInExpeditionCannotBeCut) {
    pedido(1, 1);
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 101)");
    auto& w = abre(1);
    // Answers the box without giving its text here, because the whole message is compared
    // afterwards through lastMessage().
    ui.answerNext(ui::Result_OK);
    EXPECT_FALSE(w.validaItemEmExpedicao());
    EXPECT_EQ(ui.lastMessage()->text, "ATENÇÃO: O produto 100 - PICANHA encontra-se em expedição! Não será possível "
                                      "realizar o corte de produtos.");
}

TEST_F(ItensPedido, CutButtonsOpenTheirDialogsAndShowTheStoredItemsAfter) {
    pedido(1, 1);
    auto& w = abre(1);
    ASSERT_TRUE(w.btnCortarProdutoPedido->enabled());
    // The script stands in for the cut dialog by writing the new quantity straight to the
    // database. The window can show 4 after the click only if it reads its items again once the
    // dialog closes.
    ui.onModal<TF_DigitacaoPedidoCorteProduto>([this](TF_DigitacaoPedidoCorteProduto& d) {
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 4");   // as the dialog writes a cut
        d.close();
    });
    w.btnCortarProdutoPedido->click();
    EXPECT_EQ(w.Q_Item_Pedido->fieldByName("QUANTIDADE").asFloat(), 4);
    // Set from inside the dialog. If the button opened nothing, the lambda would not run and the
    // flag would stay false; without it the test would pass unnoticed.
    bool lista = false;
    ui.onModal<TF_DigitacaoPedidoListaCortesProdutos>([&lista](TF_DigitacaoPedidoListaCortesProdutos& l) {
        lista = true;
        l.close();
    });
    w.btnListaCortesProdutos->click();
    EXPECT_TRUE(lista);
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace

namespace {

// Opens a stored item by double click, changes the quantity and saves. The flag aberto proves that
// the checks inside the editor really ran.
TEST_F(ItensPedido, ChangingAnItemStoresTheNewQuantity) {
    pedido(1, 1);
    auto& w = abre(1);
    bool aberto = false;
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        aberto = true;
        EXPECT_EQ(e.MainTable->state(), data::DatasetState::Edit);
        EXPECT_FALSE(e.DBEdit1->enabled());                                   // the product of a stored item is fixed
        EXPECT_EQ(e.rgTipoMedida->value(), "P");                              // "KG" of the grid back to its code
        // Entering and leaving the quantity around the change imitates the clerk, so the handlers
        // of both moments run as they do in use.
        e.DBEdit2->enter();
        e.MainTable->fieldByName("QUANTIDADE").setFloat(12);
        e.DBEdit2->exit();
        e.B_Grava->click();
    });
    w.grdItensView->onDblClick();
    EXPECT_TRUE(aberto);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT QUANTIDADE FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 101")), 12);
    // 12 at the item's stored price of 5. The table's 32.5 would give 390, so a change of quantity
    // does not price the item again.
    EXPECT_DOUBLE_EQ(w.Q_Item_Pedido->fieldByName("VALOR_TOTAL").asFloat(), 60);
}

// Order 1 comes from the platform and is grouped into order 2: the distribution points to order 2
// and its item row points to order 1. While that grouping stands, a change to an item of order 1
// is refused; a cancelled invoice on order 2 frees it.
TEST_F(ItensPedido, AGroupedPlatformOrdersItemsStayAsTheyAreWhileItsGroupingStands) {
    ui.acknowledgeOkBoxes();
    exec("UPDATE KALDO.CONFIG_KALDO SET UTILIZA_PEDIDO_PLATAFORMA = 1");
    pedido(1, 1);
    exec("UPDATE KALDO_VEN.PEDIDO SET PEDIDO_PLATAFORMA = 1 WHERE SEQUENCIAL_PEDIDO = 1");
    pedido(2, 0);   // the order the grouping program made
    exec("INSERT INTO KALDO_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (1, 2)");
    exec("INSERT INTO KALDO_VEN.ITEM_DISTRIBUICAO_PEDIDO (ID_ITEM_DISTRIBUICAO_PEDIDO, ID_DISTRIBUICAO_PEDIDO,"
         " SEQUENCIAL_PEDIDO) VALUES (1, 1, 1)");
    struct Caso {
        const char* nome;
        const char* nota;   // situation of the grouping order's invoice; nullptr: no invoice
        bool recusa;
    } casos[] = {{"no invoice", nullptr, true}, {"cancelled invoice", "C", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each round starts without an invoice and with quantity 10, so that 10 or 12 at the end
        // shows what this round did.
        exec("DELETE FROM KALDO_MAT.NOTA_SAIDA");
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 10");
        if (c.nota)
            exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO,"
                 " CODIGO_EMPRESA) VALUES (1, 2, 1, :s, 1)",
                 binds({{"s", c.nota}}));
        auto& w = abre(1);
        bool recusado = false;
        noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
            e.DBEdit2->enter();
            e.MainTable->fieldByName("QUANTIDADE").setFloat(12);
            e.DBEdit2->exit();
            // A successful save closes the editor by itself, and the refused one leaves it open.
            // B_Sair therefore stands in the catch block and not after it.
            try {
                e.B_Grava->click();
            } catch (const rtl::Abort&) {
                recusado = true;
                EXPECT_EQ(ui.lastMessage()->text,
                          "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!");
                e.B_Sair->click();
            }
        });
        ui.answerWhen("Deseja gravar", ui::Result_No);
        w.grdItensView->onDblClick();
        EXPECT_EQ(recusado, c.recusa);
        EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT QUANTIDADE FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 101")),
                         c.recusa ? 10 : 12);
        fecha();
    }
}

// With no items there is no record to edit. No editor is scripted here, and the check looks at the
// window on top; the empty() test comes first because back() may not be called on an empty list.
TEST_F(ItensPedido, ADoubleClickOnAnEmptyGridDoesNothing) {
    pedido(1, 0);
    auto& w = abre(1);
    w.grdItensView->onDblClick();
    EXPECT_TRUE(ui.windows().empty() || ui.windows().back().className != "TF_DigitacaoPedidoDetalheProduto");
}

} // namespace

namespace {

class MixProduto : public ItensPedido {
protected:
    MixProduto() {
        exec("UPDATE KALDO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1");
        exec("UPDATE KALDO_VEN.ITEM_PRECO SET PRECO_MINIMO = 6");
        // The order has to exist before the updates below; they set the expected quantity and the
        // quantities of items 101 and 102.
        pedido(1, 2);
        exec("UPDATE KALDO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 120");
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 50 WHERE SEQUENCIAL_ITEM_PEDIDO = 101");
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 46.5 WHERE SEQUENCIAL_ITEM_PEDIDO = 102");
    }
};

// With 90 expected and 96.5 ordered the difference is negative, and the panel shows 0 instead.
TEST_F(MixProduto, TheRemainingQuantityNeverGoesBelowZero) {
    exec("UPDATE KALDO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 90");
    auto& w = abre(1);
    EXPECT_TRUE(w.pnlMixProduto->visible());
    EXPECT_DOUBLE_EQ(registro().fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 0);
    registro().fieldByName("QUANTIDADE_PREVISTA").setFloat(100);
    // Setting the field does not recalculate what remains; leaving the expected quantity does, so
    // the test calls that handler itself.
    w.edtQuantidadePrevistaExit();
    EXPECT_DOUBLE_EQ(registro().fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 4);   // 96.5 rounds to the even 96
}

// A closed mix order keeps its panel, read only, with the quantities it closed with.
TEST_F(MixProduto, ClosingKeepsThePanelReadOnly) {
    // An expected 90 is already covered by the 96.5 ordered, so the order is closed with nothing
    // remaining. The button that closed it then carries the caption for reopening.
    exec("UPDATE KALDO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 90");
    auto& w = abre(1);
    ui.acknowledgeOkBoxes();
    w.B_FecharPedido->click();
    ASSERT_EQ(data::valueAsInteger(valor("SELECT FECHADO FROM KALDO_VEN.PEDIDO")), 1);
    EXPECT_EQ(w.B_FecharPedido->caption(), "&Reabrir");
    EXPECT_TRUE(w.pnlMixProduto->visible());
    EXPECT_TRUE(w.edtQuantidadePrevista->readOnly());
    EXPECT_FALSE(w.btnCalcular->enabled());
}

// Taking a price table sets the panel up again: the expected quantity must be above zero.
TEST_F(MixProduto, ATableTakenAgainChecksTheExpectedQuantity) {
    auto& w = abre(1);
    EXPECT_TRUE(w.QuantidadePrevista_OK);
    registro().fieldByName("QUANTIDADE_PREVISTA").setFloat(0);
    // Gives the table the order already has, so the table check passes and the expected quantity
    // of 0 is the one thing left to fail. The two flags are kept apart: one turns false without
    // dragging the other along.
    registro().fieldByName("NUMERO_TABELA").setString("10");
    w.DBEdit5Exit();
    EXPECT_TRUE(w.TabelaPreco_OK);
    EXPECT_FALSE(w.QuantidadePrevista_OK);
    // Drops the unsaved zero and the table entry so that the test does not end with the order
    // still being edited.
    registro().cancel();
}

// The minimum comes from the product's line in the price table, set to 6 by the fixture, and the
// grid writes it with four decimals like the other price texts.
TEST_F(MixProduto, TheGridShowsTheMinimumPriceOfEachItem) {
    auto& w = abre(1);
    EXPECT_EQ(w.grdItensView->displayText(0, w.colPrecoMinimo), "6,0000");
    EXPECT_TRUE(w.colPrecoMinimo->visible);
}

// Plays both answers to the same question. No raises rtl::Abort and leaves the prices at 5; Yes
// lowers the expected quantity from 120 to the ordered 96, since 96.5 rounds to the even number,
// and prices the items at 6.
TEST_F(MixProduto, CalculateAsksToLowerTheExpectedQuantityAndPricesEveryItemAtTheMinimum) {
    auto& w = abre(1);
    ui.answerNext("A Quantidade Prevista Negociada não foi atingida", ui::Result_No);
    EXPECT_THROW(w.btnCalcular->click(), rtl::Abort);
    // MAX shows that not even one item was raised after the refusal; the MIN used further down
    // shows in the same way that no item was left at the old price.
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT MAX(VALOR_UNITARIO) FROM KALDO_VEN.ITEM_PEDIDO")), 5);
    ui.answerNext("A Quantidade Prevista Negociada não foi atingida", ui::Result_Yes);
    w.btnCalcular->click();
    EXPECT_DOUBLE_EQ(registro().fieldByName("QUANTIDADE_PREVISTA").asFloat(), 96);
    EXPECT_DOUBLE_EQ(registro().fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 0);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT MIN(VALOR_UNITARIO) FROM KALDO_VEN.ITEM_PEDIDO")), 6);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT MIN(VALOR_UNITARIO_MINIMO) FROM KALDO_VEN.ITEM_PEDIDO")), 6);
}

} // namespace

namespace {

// The item editor on a new item of product 100, for checks of its other fields.
class CamposItem : public ItensPedido {
protected:
    // Builds one good and several bad choices for each field under test: units, campaigns and
    // slaughter destinations. Product 200 gets no line in the price table, which the test of a
    // product outside the table relies on.
    CamposItem() {
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (50, 'PICANHA')");
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (60, 'ALCATRA')");
        // Has to come before product 200 is inserted: the update has no condition and would move
        // that product to material 50 too.
        exec("UPDATE KALDO_VEN.PRODUTO SET CODIGO_MATERIAL = 50");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, PESO_LIQUIDO)"
             " VALUES (2, '200', 'ALCATRA', 60, 1)");
        exec("INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'CAIXA')");
        // CX converts for material 60, product 200, and not for material 50, product 100. The
        // billing test turns on this difference.
        exec("INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO) VALUES (60, 'CX')");
        exec("INSERT INTO KALDO_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, CODIGO_EMPRESA, DESCRICAO, DATA_VIGENCIA_INICIAL,"
             " DATA_VIGENCIA_FINAL) VALUES (1, 1, 'QUEIMA JUNHO', DATE '2024-06-01', DATE '2024-06-30')");
        exec("INSERT INTO KALDO_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, CODIGO_EMPRESA, DESCRICAO, DATA_VIGENCIA_INICIAL,"
             " DATA_VIGENCIA_FINAL) VALUES (2, 1, 'MAIO', DATE '2024-05-01', DATE '2024-06-11')");
        exec("INSERT INTO KALDO_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, CODIGO_EMPRESA, DESCRICAO, DATA_VIGENCIA_INICIAL,"
             " DATA_VIGENCIA_FINAL) VALUES (3, 2, 'OUTRA EMPRESA', DATE '2024-06-01', DATE '2024-06-30')");
        // Campaigns 1, 2 and 3 hold product 1; campaign 4 is inserted afterwards and stays without
        // it. Campaign 2 has ended and 3 belongs to company 2, which leaves campaign 1 as the
        // valid one for the order.
        for (int c : {1, 2, 3})
            exec("INSERT INTO KALDO_VEN.CAMPANHA_FIFO_ITEM (ID_CAMPANHA_FIFO, SEQUENCIAL_PRODUTO, PRECO) VALUES (:c, 1, 30)",
                 binds({{"c", c}}));
        exec("INSERT INTO KALDO_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, CODIGO_EMPRESA, DESCRICAO, DATA_VIGENCIA_INICIAL,"
             " DATA_VIGENCIA_FINAL) VALUES (4, 1, 'SEM O PRODUTO', DATE '2024-06-01', DATE '2024-06-30')");
        // One destination with an empty ATIVO and one with 0, so that the check has to tell unset
        // from switched off.
        exec("INSERT INTO KALDO_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, ATIVO) VALUES (1, 'CHINA', NULL)");
        exec("INSERT INTO KALDO_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, ATIVO) VALUES (2, 'UNIAO EUROPEIA', 0)");
        pedido(1, 0);
    }
    // Runs `passos` in the editor on a new item of product 100, then leaves without saving.
    void editor(std::function<void(TF_DigitacaoPedidoDetalheProduto&)> passos) {
        // Opens the order window itself, so settings a test needs must be written before editor()
        // is called. passos must leave the editor open, because B_Sair follows it, and its changes
        // to the item are dropped.
        auto& w = abre(1);
        bool aberto = false;
        noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
            aberto = true;
            e.MainTable->fieldByName("CODIGO_PRODUTO").setString("100");
            e.DBEdit1->exit();
            passos(e);
            e.B_Sair->click();
        });
        ui.answerWhen("Deseja gravar", ui::Result_No);
        w.B_Adiciona->click();
        // A failed opening would skip every check in passos and look like a pass, so the helper
        // insists that the script ran.
        EXPECT_TRUE(aberto);
    }
};

// An ended campaign, one of another company and one without the product get the same message, with
// their number in it; a number that does not exist gets a different one. The cases share one
// editor and one record, each overwriting the campaign of the case before.
TEST_F(CamposItem, TheCampaignMustHoldTheProductTheCompanyAndTheEmissionDate) {
    struct Case {
        int campanha;
        const char* mensagem;   // null: accepted
    } casos[] = {{1, nullptr},
                 {2, "Data de vigência da campanha 2 está fora da data de emissão deste pedido!"},
                 {3, "Data de vigência da campanha 3 está fora da data de emissão deste pedido!"},
                 {4, "Data de vigência da campanha 4 está fora da data de emissão deste pedido!"},
                 {9, "Não foi localizado Campanha. Por favor verifique."}};
    editor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        for (const Case& c : casos) {
            SCOPED_TRACE(c.campanha);
            e.pnlCampanha->setVisible(true);
            e.MainTable->fieldByName("ID_CAMPANHA_FIFO").setInteger(c.campanha);
            if (!c.mensagem) {
                // The accepted campaign also fills in its description, which proves that the right
                // row was found and not merely that nothing was raised.
                e.edtCampanhaExit();
                EXPECT_EQ(e.MainTable->fieldByName("DESCRICAO_CAMPANHA").asString(), "QUEIMA JUNHO");
                continue;
            }
            ui.answerNext(c.mensagem, ui::Result_OK);
            EXPECT_THROW(e.edtCampanhaExit(), rtl::Abort);
        }
    });
}

// The campaign lookup is captioned for its search; the billing unit and the export invoice
// are picked from a plain list, without the search panel.
TEST_F(CamposItem, LookupCaptionsAndStyles) {
    editor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        std::string titulo;
        bool painel = true;
        // Scripts the next opening of the search window: it notes the caption and the panel, then
        // cancels. It is called again before each of the three lookups.
        auto roteiro = [&] {
            ui.onModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& f) {
                titulo = f.caption();
                painel = f.Panel1->visible();
                f.B_Cancela->click();
            });
        };
        roteiro();
        e.pnlCampanha->setVisible(true);
        e.B_CampanhaClick();
        EXPECT_EQ(titulo, "Pesquisa Campanha FIFO");
        EXPECT_TRUE(painel);
        // The search window is shared by the lookups, so the campaign's caption has to be taken
        // back after use, or the next lookup would open under the wrong title.
        EXPECT_EQ(PesquisaGlobal5().caption(), "Pesquisa");
        roteiro();
        e.B_UnidadeFaturamentoClick();
        EXPECT_EQ(titulo, "Pesquisa");
        EXPECT_FALSE(painel);
        // The billing unit lookup left false here. Setting it to true again makes the last check
        // fail if the export lookup does not open or shows the panel.
        painel = true;
        e.AtualizaNotasExportacao();
        roteiro();
        e.F_Exportacao->btnNEClick();
        EXPECT_FALSE(painel);
    });
}

// Walks the billing fields in the order in which they depend on each other: the unit is checked
// against the billing product when there is one, otherwise against the item's own product.
TEST_F(CamposItem, BillingCriterionAndDestinationChecks) {
    editor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        data::Query& i = *e.MainTable;
        const std::string unidadeRecusada = "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida "
                                            "nas conversões de unidade do cadastro de produto.";
        i.fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setString("CX");   // not a unit of product 100
        ui.answerNext(unidadeRecusada, ui::Result_OK);
        EXPECT_THROW(e.DBEdit6Exit(), rtl::Abort);
        // CX was refused for product 100 a moment ago. With product 200 as billing product the
        // same unit passes, because material 60 has a conversion for it.
        i.fieldByName("CODIGO_PRODUTO_FATURAMENTO").setString("200");   // the billing product's units count
        e.edtProdutoFaturamentoExit();
        EXPECT_EQ(i.fieldByName("NOME_PRODUTO_FATURAMENTO").asString(), "ALCATRA");
        e.DBEdit6Exit();
        EXPECT_EQ(i.fieldByName("DESC_UNIDADE_MEDIDA_FAT").asString(), "CAIXA");
        exec("INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA) VALUES ('PC')");   // a unit without description
        exec("INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO) VALUES (60, 'PC')");
        // The description must be emptied along with the new unit. CAIXA from the unit before
        // would otherwise stay beside PC.
        i.fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setString("PC");
        e.DBEdit6Exit();
        EXPECT_TRUE(i.fieldByName("DESC_UNIDADE_MEDIDA_FAT").isNull());
        i.fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setString("CX");
        e.DBEdit6Exit();
        i.fieldByName("QUANTIDADE_FATURAMENTO").setFloat(3);
        i.fieldByName("VALOR_UNITARIO_FATURAMENTO").setFloat(0.3333);
        // 3 x 0.3333 is 0.9999 and stays so: the billing total keeps four decimals and is not
        // rounded to 1,00.
        e.CalculaValorFaturamento();
        EXPECT_DOUBLE_EQ(i.fieldByName("VALOR_TOTAL_FATURAMENTO").asFloat(), 0.9999);
        i.fieldByName("ID_DESTINO_ABATE").setInteger(1);                // empty ATIVO counts as active
        e.edtDestinoAbateExit();
        EXPECT_EQ(i.fieldByName("DESCRICAO_DESTINO_ABATE").asString(), "CHINA");
        i.fieldByName("ID_DESTINO_ABATE").setInteger(2);
        ui.answerNext("Destino Abate não cadastrado ou inativo!", ui::Result_OK);
        // A destination with ATIVO 0 is refused and also taken out of the field, so an inactive
        // one cannot be saved by ignoring the message.
        EXPECT_THROW(e.edtDestinoAbateExit(), rtl::Abort);
        EXPECT_TRUE(i.fieldByName("ID_DESTINO_ABATE").isNull());
    });
}

// editor() has already entered product 100 with its name, so the empty NOME at the end shows that
// the refusal also clears the data of the product entered before, not just the rejected code.
TEST_F(CamposItem, AProductOutsideThePriceTableIsClearedAndRefused) {
    editor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        e.MainTable->fieldByName("CODIGO_PRODUTO").setString("200");
        ui.answerNext("Este produto não pertence à tabela de preço selecionada ! ", ui::Result_OK);
        EXPECT_THROW(e.DBEdit1->exit(), rtl::Abort);
        EXPECT_TRUE(e.MainTable->fieldByName("CODIGO_PRODUTO").isNull());
        EXPECT_TRUE(e.MainTable->fieldByName("NOME").isNull());
    });
}

TEST_F(CamposItem, ABlockedMaterialIsRefusedByItsLatestHistory) {
    // Three rows for material 50: released, later blocked, and one released without a date. The
    // second must win. Oracle puts nulls first in a descending sort, so a query that merely sorts
    // by date downwards would take the third row and let the material through.
    exec("INSERT INTO KALDO_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO, CODIGO_MATERIAL, DATA, TIPO)"
         " VALUES (1, 50, DATE '2024-01-01', 'D')");
    exec("INSERT INTO KALDO_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO, CODIGO_MATERIAL, DATA, TIPO)"
         " VALUES (2, 50, DATE '2024-05-01', 'B')");
    // a row without a date is not the latest
    exec("INSERT INTO KALDO_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO, CODIGO_MATERIAL, DATA, TIPO)"
         " VALUES (3, 50, NULL, 'D')");
    auto& w = abre(1);
    bool aberto = false;
    // Scripted by hand rather than through editor(), which enters product 100 itself and would run
    // into the refusal before the test could expect it.
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        aberto = true;
        e.MainTable->fieldByName("CODIGO_PRODUTO").setString("100");
        ui.answerNext("Não é possível realizar esta operação com um material bloqueado", ui::Result_OK);
        EXPECT_THROW(e.DBEdit1->exit(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->title, "Material bloqueado");
        e.B_Sair->click();
    });
    ui.answerWhen("Deseja gravar", ui::Result_No);
    w.B_Adiciona->click();
    EXPECT_TRUE(aberto);
}

} // namespace

namespace {

// A balance of 3 units and 30 kilos is on hand, and the item asks for 40 kilos. The shortage is
// announced, and the item is stored all the same.
TEST_F(CamposItem, TheCommercialStockShowsTheProductsBalanceAndACutIsAnnounced) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = 1");
    exec("INSERT INTO KALDO_MAT.SALDO_DISPONIVEL_PRODUCAO (CODIGO_EMPRESA, DATA, SEQUENCIAL_PRODUTO, QTDE_DISPONIVEL_PRODUCAO,"
         " PESO_DISPONIVEL_PRODUCAO) VALUES (1, DATE '2024-06-12', 1, 3, 30)");
    // the shipping date may be left out
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM TABLE(KALDO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL("
                                         "1, NULL, 50, DATE '2024-06-12'))")),
              1);
    auto& w = abre(1);
    bool aberto = false;
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        aberto = true;
        EXPECT_TRUE(e.gbEstoqueComercial->visible());
        e.MainTable->fieldByName("CODIGO_PRODUTO").setString("100");
        e.DBEdit1->exit();
        // In a lambda a failed ASSERT leaves just the lambda, not the test. It guards the next
        // line, which reads a field of the first stock row.
        ASSERT_FALSE(e.Q_Estoque_venda->isEmpty());
        EXPECT_DOUBLE_EQ(e.Q_Estoque_venda->fieldByName("DISPONIVEL_PESO").asFloat(), 30);
        e.MainTable->fieldByName("QUANTIDADE").setFloat(40);               // kilos, beyond the 30 available
        ui.answerNext("Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de pedidos!",
                      ui::Result_OK);
        e.B_Grava->click();
    });
    w.B_Adiciona->click();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO")), 1);   // the notice refuses nothing
    // Searches the whole list of messages instead of the last one, so the check holds even if
    // saving shows something else after the notice.
    const auto textos = ui.messageTexts();
    EXPECT_NE(std::find(textos.begin(), textos.end(),
                        "Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de pedidos!"),
              textos.end());
}

TEST_F(ItensPedido, AQuantityBelowTheExpeditedAmountIsRefused) {
    pedido(1, 1);
    // 130 ordered and 120.5 already expedited. The weight shipped is the lower bound for a new
    // quantity: 120.5 itself still passes and 120.4 does not.
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 130, QUANTIDADE_PESO = 120.5");
    auto& w = abre(1);
    bool aberto = false;
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        aberto = true;
        e.MainTable->fieldByName("QUANTIDADE").setFloat(120.5);
        EXPECT_NO_THROW(e.VerificaExpedicao());
        e.MainTable->fieldByName("QUANTIDADE").setFloat(120.4);
        // This refusal carries its text in the exception, so it is caught here to compare the
        // message, unlike the ones that show a box and raise rtl::Abort. ADD_FAILURE covers the
        // case where nothing is thrown.
        try {
            e.VerificaExpedicao();
            ADD_FAILURE() << "120,4 kg passed";
        } catch (const rtl::Exception& x) {
            EXPECT_STREQ(x.what(), "Este Item está Expedido. Somente quantidades maiores do que a expedida (120,500) serão "
                                   "aceitas.");
        }
        e.B_Sair->click();
    });
    ui.answerWhen("Deseja gravar", ui::Result_No);
    w.B_Altera->click();
    EXPECT_TRUE(aberto);
}

} // namespace

namespace {

// The criteria of an item may add up to its 100 units and no further. Adding 11 to 60 + 30 gives
// 101 and is refused; changing the 60 to 71 gives 101 as well; changing it to 70 gives exactly 100
// and is stored.
TEST_F(ItensPedido, CriteriaOfAUnitItemStayWithinItsUnits) {
    pedido(1, 1);
    exec("UPDATE KALDO_RH.FUNCIONARIO SET VISUALIZA_CRITERIO_EXPEDICAO = 1");
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 100, TIPO_UNIDADE_MEDIDA = 'U'");
    exec("INSERT INTO KALDO_VEN.CRITERIO_EXPEDICAO (ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE, CRITERIO)"
         " VALUES (901, 101, 60, 'L')");
    exec("INSERT INTO KALDO_VEN.CRITERIO_EXPEDICAO (ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE, CRITERIO,"
         " AUTOMATICO) VALUES (902, 101, 30, 'L', 1)");
    auto& w = abre(1);
    // altera picks between changing criterion 901 and adding one. For a change the stored 60 must
    // be left out of the sum, or 70 would count as 160 and be refused.
    struct Case {
        bool altera;
        double quantidade;
        bool aceita;
    } casos[] = {{false, 11, false}, {true, 71, false}, {true, 70, true}};   // 60 + 30 of 100 units
    ui.answerWhen("Deseja gravar", ui::Result_No);
    // One registration serves both refused rounds, as their sums come to the same 101 and the text
    // is identical.
    ui.answerWhen("Quantidade do critério(101) deve ser menor ou igual a quantidade do Pedido(100)!!", ui::Result_OK);
    bool aberto = false;
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        aberto = true;
        EXPECT_FALSE(e.RBDataProducao->enabled());               // locked to the lot kind of the criteria
        EXPECT_FALSE(e.RBDataProducao->checked());
        for (const Case& c : casos) {
            SCOPED_TRACE(c.quantidade);
            ui.onModal<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(
                [&](TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao& d) {
                    EXPECT_FALSE(d.pnlData->visible());
                    d.edtNumeroLote->setText("L-7");
                    d.edtNumeroLote->exit();
                    e.Q_CriterioExpedicao->fieldByName("QUANTIDADE").setFloat(c.quantidade);
                    if (c.aceita) {
                        d.B_Grava->click();
                        return;
                    }
                    EXPECT_THROW(d.B_Grava->click(), rtl::Abort);
                    d.B_Sair->click();
                });
            // A change works on the row the query stands on, and that may have moved since the
            // last round, so 901 is looked up again each time.
            if (c.altera) e.Q_CriterioExpedicao->locate("ID_CRITERIO_EXPEDICAO", {data::Value(901)});
            (c.altera ? e.btnAlteraCriterio : e.btnIncluiCriterio)->click();
        }
        // Criterion 902 is marked AUTOMATICO. It counts in the sum like the other, but deleting it
        // is refused.
        e.Q_CriterioExpedicao->locate("ID_CRITERIO_EXPEDICAO", {data::Value(902)});
        ui.answerNext("Critério de Expedição incluido automaticamente, não será possível Excluir !", ui::Result_Yes);
        EXPECT_THROW(e.btnExcluiCriterio->click(), rtl::Abort);
        e.B_Sair->click();
    });
    w.B_Altera->click();
    EXPECT_TRUE(aberto);
    // 70 + 30. The total proves at once that the accepted change was stored and that the refused
    // 11 left no row behind.
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT SUM(QUANTIDADE) FROM KALDO_VEN.CRITERIO_EXPEDICAO")), 100);
    EXPECT_EQ(data::valueAsString(valor("SELECT NUMERO_LOTE FROM KALDO_VEN.CRITERIO_EXPEDICAO WHERE ID_CRITERIO_EXPEDICAO = 901")),
              "L-7");
}

} // namespace

namespace {

// A new item of an export order is shipped by hand only when it is sold for indirect export;
// otherwise the product's default shipping mode holds.
// With a price table per item, picking another table clears the product checked against the
// former one and checks the new table for the order.
TEST_F(ItensPedido, PickingAnotherPriceTableClearsTheProductAndChecksTheTable) {
    exec("UPDATE KALDO.CONFIG_KALDO SET MULTI_TABELA_APP_PEDIDO = 1");
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, CODIGO_EMPRESA)"
         " VALUES (11, '11', 'TABELA ATACADO', 'UN', 1)");
    // Runs after table 11 is inserted, so that the setting is the same in both tables.
    exec("UPDATE KALDO_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = 0");
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (11, 5)");
    // Blocks table 11 while leaving it in the list, so that the clerk can pick it and the refusal
    // comes from the check on picking.
    exec("INSERT INTO KALDO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO)"
         " VALUES (1, 11, DATE '2024-06-01', 'B')");
    pedido(1, 0);
    auto& w = abre(1);
    bool aberto = false;
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        aberto = true;
        ASSERT_TRUE(e.pnlTabelaPreco->visible());
        EXPECT_DOUBLE_EQ(e.vSequencialTabelaPreco, 10);
        e.MainTable->fieldByName("CODIGO_PRODUTO").setString("100");
        e.DBEdit1->exit();
        EXPECT_EQ(e.MainTable->fieldByName("NOME").asString(), "PICANHA");
        int atacado = -1;
        const auto itens = e.cbTabelaPreco->listItems();
        // Looks for the entry by its description, so the test does not depend on the order in
        // which the list offers the tables.
        for (int k = 0; k < int(itens.size()); ++k)
            if (itens[size_t(k)].second == "TABELA ATACADO") atacado = k;
        ASSERT_GE(atacado, 0);
        ui.answerNext("Não é possível realizar esta operação com uma Tabela Bloqueada!", ui::Result_OK);
        // The refusal does not bring the former table back: the editor is left on table 11 with
        // the product cleared, and a product has to be entered again under a table that passes.
        EXPECT_THROW(e.cbTabelaPreco->select(atacado), rtl::Abort);
        EXPECT_DOUBLE_EQ(e.vSequencialTabelaPreco, 11);
        EXPECT_TRUE(e.MainTable->fieldByName("CODIGO_PRODUTO").isNull());
        EXPECT_TRUE(e.MainTable->fieldByName("NOME").isNull());
        e.B_Sair->click();
    });
    ui.answerWhen("Deseja gravar", ui::Result_No);
    w.B_Adiciona->click();
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(ui.scriptDone());
}

// A new item whose order's table is not among the tables offered takes the list's table, the
// one its prices and checks follow.
TEST_F(ItensPedido, ANewItemTakesTheOfferedTableWhenTheOrdersIsNotAmongThem) {
    exec("UPDATE KALDO.CONFIG_KALDO SET MULTI_TABELA_APP_PEDIDO = 1");
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, CODIGO_EMPRESA)"
         " VALUES (11, '11', 'TABELA ATACADO', 'UN', 1)");
    exec("UPDATE KALDO_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = 0");
    // Cancels the representative's links that exist so far, and must therefore come before the
    // link to table 11 is added. After both, table 11 is what the list can offer, though the order
    // itself is on table 10.
    exec("UPDATE KALDO_VEN.TABELA_PRECO_REPRESENTANTE SET CANCELADO = 1");
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (11, 5)");
    pedido(1, 0);
    auto& w = abre(1);
    bool aberto = false;
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        aberto = true;
        EXPECT_DOUBLE_EQ(e.vSequencialTabelaPreco, 11);
        // The editor's variable and the item's field must agree, since the one is used for the
        // checks and the other is what gets stored.
        EXPECT_DOUBLE_EQ(e.MainTable->fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat(), 11);
        e.B_Sair->click();
    });
    ui.answerWhen("Deseja gravar", ui::Result_No);
    w.B_Adiciona->click();
    EXPECT_TRUE(aberto);
}

// Pairs the indirect export flag with the shipping mode expected once the product is entered: L is
// the product's default from the fixture, and B replaces it for indirect export. The export tab
// shows in both cases.
TEST_F(ItensPedido, ANewExportItemShipsByHandOnlyForIndirectExport) {
    const std::pair<int, const char*> casos[] = {{0, "L"}, {1, "B"}};
    pedido(1, 0);
    for (auto [indireta, modo] : casos) {
        SCOPED_TRACE(indireta);
        // Changed before abre(1), and the window is closed at the end of each round, so that each
        // editor works with the category of its own round.
        exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = 'EXP', VENDA_EXPORTACAO_INDIRETA = :i",
             binds({{"i", indireta}}));
        auto& w = abre(1);
        std::string lido;
        noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
            EXPECT_TRUE(e.tabExportacao->tabVisible());
            e.MainTable->fieldByName("CODIGO_PRODUTO").setString("100");
            e.DBEdit1->exit();
            lido = e.MainTable->fieldByName("MODO_EMBARQUE").asString();
            e.B_Sair->click();
        });
        ui.answerWhen("Deseja gravar", ui::Result_No);
        w.B_Adiciona->click();
        EXPECT_EQ(lido, modo);
        fecha();
    }
}

// The exported quantities, 600 + 399.999, fall 0.001 short of the item's 1000 and are refused.
// With 400.0004 in the second row the sum is 1000.0004 and passes, so a difference in the fourth
// decimal is tolerated.
TEST_F(ItensPedido, IndirectExportQuantitiesMustMatchTheItem) {
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = 'EXP', VENDA_EXPORTACAO_INDIRETA = 1");
    pedido(1, 1);
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 1000, MODO_EMBARQUE = 'B'");
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO,"
         " QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (901, 101, 600, 'RE1')");
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO,"
         " QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (902, 101, 399.999, 'RE2')");
    auto& w = abre(1);
    bool aberto = false;
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        aberto = true;
        EXPECT_TRUE(e.tabExportacao->tabVisible());
        EXPECT_TRUE(e.gbNotaReferenciada->visible());
        EXPECT_FALSE(e.rgFormaExpedicao->enabled());
        ui.answerNext("Atenção! Na aba exportação, a quantidade informada que será exportada está menor que a quantidade "
                      "do item do Pedido! Quantidade exportada:999,999, Quantidade do pedido:1000.  Por Favor verifique!",
                      ui::Result_OK);
        EXPECT_THROW(e.validaQuantidadeExpIndireta(), rtl::Abort);
        // Written past the editor's dataset while the editor is open; the second check passes
        // because it sums the stored rows afresh.
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO_EXPORTACAO SET QUANTIDADE_EXPORTADA = 400.0004 WHERE ID_ITEM_PEDIDO_EXPORTACAO = 902");
        EXPECT_NO_THROW(e.validaQuantidadeExpIndireta());
        // a referenced invoice needs its R.E. number and a quantity above zero
        e.AtualizaNotasExportacao();
        e.Q_ItemPedidoExportacao->insert();
        e.Q_ItemPedidoExportacao->fieldByName("QUANTIDADE_EXPORTADA").setFloat(5);
        ui.answerNext("Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor verifique!",
                      ui::Result_OK);
        // A refused post leaves the row in insert mode, so the same row is corrected and posted
        // again below instead of being started anew.
        EXPECT_THROW(e.Q_ItemPedidoExportacao->post(), rtl::Abort);
        e.Q_ItemPedidoExportacao->fieldByName("NUMERO_RE").setString("RE3");
        e.Q_ItemPedidoExportacao->fieldByName("QUANTIDADE_EXPORTADA").setFloat(0);
        ui.answerNext("Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!", ui::Result_OK);
        EXPECT_THROW(e.Q_ItemPedidoExportacao->post(), rtl::Abort);
        // Discards the row that could not be posted, so the editor can be left without a pending
        // export row.
        e.Q_ItemPedidoExportacao->cancel();
        e.B_Sair->click();
    });
    ui.answerWhen("Deseja gravar", ui::Result_No);
    w.B_Altera->click();
    EXPECT_TRUE(aberto);
}

// Closing the editor on a new item checks the exported quantities as saving does: the refusal
// keeps the editor open and stores nothing.
TEST_F(ItensPedido, ClosingOnANewIndirectExportItemChecksTheExportedQuantities) {
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = 'EXP', VENDA_EXPORTACAO_INDIRETA = 1");
    pedido(1, 0);
    auto& w = abre(1);
    bool aberto = false, ficou = false;
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        aberto = true;
        e.MainTable->fieldByName("CODIGO_PRODUTO").setString("100");
        e.DBEdit1->exit();
        e.MainTable->fieldByName("QUANTIDADE").setFloat(1000);
        ui.answerNext("Atenção! Na aba exportação, a quantidade informada que será exportada está menor que a quantidade "
                      "do item do Pedido! Quantidade exportada:0, Quantidade do pedido:1000.  Por Favor verifique!",
                      ui::Result_OK);
        // Imitates closing the window without B_Sair. closeModal() gives false when the form
        // refuses to close, which ficou records.
        e.setModalResult(ui::Result_Cancel);
        ficou = !e.closeModal();
        // Without a quantity there is nothing to match against the exported 0, so B_Sair can then
        // leave the editor.
        e.MainTable->fieldByName("QUANTIDADE").clear();
        e.B_Sair->click();
    });
    ui.answerWhen("Deseja gravar", ui::Result_No);
    w.B_Adiciona->click();
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(ficou);
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO")), 0);
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace

namespace {

TEST_F(CamposItem, TheSalesQuotaIsTheRegionsAllocationLessWhatWasSold) {
    // This flag on the order's category swaps the stock boxes: the sales quota shows and the
    // commercial stock is hidden.
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET UTILIZA_COTA_ESTOQUE = 1");
    exec("INSERT INTO KALDO_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, DATA)"
         " VALUES (1, 1, DATE '2024-06-12')");
    exec("INSERT INTO KALDO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA,"
         " SEQUENCIAL_PRODUTO) VALUES (1, 1, 1)");
    exec("INSERT INTO KALDO_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_REGIAO, ID_DISPONIBILIDADE_PRODUTO,"
         " SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA, VENDIDO) VALUES (1, 1, 1, 40, 5, 12)");
    editor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        EXPECT_TRUE(e.gbEstoqueVendas->visible());
        EXPECT_FALSE(e.gbEstoqueComercial->visible());
        ASSERT_TRUE(e.Q_Disponibilidade->active());
        // 40 allocated plus 5 reallocated less 12 sold leaves 33.
        EXPECT_DOUBLE_EQ(e.Q_Disponibilidade->fieldByName("DISPONIVEL").asFloat(), 33);
        EXPECT_DOUBLE_EQ(e.Q_Disponibilidade->fieldByName("DISPONIVEL_PESO").asFloat(), 33);   // 1 kg a unit
    });
}

} // namespace

namespace {

TEST_F(ItensPedido, ALateRefusalLeavesTheOrderTotalAsItWas) {
    pedido(1, 1);                                                            // 10 kg at 5
    auto& w = abre(1);
    // The total before the attempt is the yardstick for both the refusal and the later success.
    const double antes = registro().fieldByName("VALOR_TOTAL").asFloat();
    bool aberto = false;
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        aberto = true;
        e.MainTable->fieldByName("CODIGO_PRODUTO").setString("100");
        e.DBEdit1->exit();
        e.MainTable->fieldByName("QUANTIDADE").setFloat(4);
        // Set without leaving the field, so the unknown unit is not noticed until B_Grava checks
        // it, by which time the item's product and quantity have already been accepted.
        e.MainTable->fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setString("ZZ");
        ui.answerNext("Unidade de Medida não permitida!", ui::Result_OK);
        EXPECT_THROW(e.B_Grava->click(), rtl::Abort);
        EXPECT_DOUBLE_EQ(registro().fieldByName("VALOR_TOTAL").asFloat(), antes);
        e.MainTable->fieldByName("UNIDADE_MEDIDA_FATURAMENTO").clear();
        e.B_Grava->click();
    });
    w.B_Adiciona->click();
    EXPECT_TRUE(aberto);
    // 4 x 32.5 is added exactly once. If the refused attempt had already touched the order, the
    // total would have grown by 260.
    EXPECT_DOUBLE_EQ(registro().fieldByName("VALOR_TOTAL").asFloat(), antes + 130);
}

} // namespace

namespace {

TEST_F(CamposItem, EnterInAnEmptyProductCodeClosesTheEditor) {
    // Uses noEditor and not editor(), because the product code has to stay empty. The focus must
    // be on the code for the Enter key to reach it, and no B_Sair follows since the key itself
    // ends the editor with Cancel.
    auto& w = abre(1);
    bool aberto = false;
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        aberto = true;
        e.DBEdit1->setFocus();
        e.sendKey(ui::key::Enter);
        EXPECT_EQ(e.modalResult(), ui::Result_Cancel);
    });
    ui.answerWhen("Deseja gravar", ui::Result_No);
    w.B_Adiciona->click();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO")), 0);
}

// The shipping mode is closed to a user just when the company blocks it and the user is not on the
// list. Being listed lifts the block, and without the block the list does not matter.
TEST_F(CamposItem, WhoMayChangeTheShippingMode) {
    struct Case {
        int bloqueioEmpresa;
        bool usuarioListado;
        bool permite;
    } casos[] = {{1, false, false}, {1, true, true}, {0, false, true}};
    for (const Case& c : casos) {
        // Gives 10, 11 and 0 for the three rows, a short mark that tells them apart in a failure.
        SCOPED_TRACE(c.bloqueioEmpresa * 10 + c.usuarioListado);
        exec("UPDATE KALDO_VEN.PARAMETROS SET BLOQUEIA_FORMA_EXPEDICAO = :b", binds({{"b", c.bloqueioEmpresa}}));
        exec("DELETE FROM KALDO_VEN.USUARIO_FORMA_EXPEDICAO");
        if (c.usuarioListado) exec("INSERT INTO KALDO_VEN.USUARIO_FORMA_EXPEDICAO (USUARIO, CODIGO_EMPRESA) VALUES ('vendas', 1)");
        editor([&](TF_DigitacaoPedidoDetalheProduto& e) {
            EXPECT_EQ(e.PermiteAlterarFormaExpedicao(), c.permite);
            // The control has to follow the rule, otherwise the clerk could change a mode that the
            // method forbids.
            EXPECT_EQ(e.rgFormaExpedicao->enabled(), c.permite);
        });
        fecha();
    }
}

} // namespace

namespace {

// Reserves stock for an item of 10 units, first by pallet and then by box, and follows the count
// still missing: 10, then 0 with two pallets, 4 after one is taken out, 2 after two boxes are
// added.
TEST_F(ItensPedido, PalletsAndBoxesAreReservedUpToTheItemsUnits) {
    pedido(1, 1);
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 10, TIPO_UNIDADE_MEDIDA = 'U'");
    exec("UPDATE KALDO_VEN.PRODUTO SET PRINCIPAL = 1");
    // Makes chamber 2 the separation chamber, which keeps pallet 3 out of the offer although its
    // chamber is open for sale.
    exec("UPDATE KALDO_VEN.PARAMETROS SET ID_CAMARA_SEPARACAO = 2");
    for (const char* s : {"INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (1, 'A', 1)",
                          "INSERT INTO KALDO_MAT.CAMARA (ID_CAMARA, DESCRICAO, NAO_DISPONIVEL_VENDA) VALUES (1, 'CAMARA 1', 0)",
                          "INSERT INTO KALDO_MAT.CAMARA (ID_CAMARA, DESCRICAO, NAO_DISPONIVEL_VENDA) VALUES (2, 'SEPARACAO', 0)",
                          "INSERT INTO KALDO_MAT.CAMARA (ID_CAMARA, DESCRICAO) VALUES (3, 'SEM SITUACAO')",
                          "INSERT INTO KALDO_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, DESCRICAO, ID_CAMARA,"
                          " ID_ALMOXARIFADO) VALUES (3, 'RUA 3', 3, 1)",
                          "INSERT INTO KALDO_PCP.PALLET (ID_PALLET, SITUACAO, ID_ENDERECO_ALMOXARIFADO) VALUES (4, 'C', 1)",
                          "INSERT INTO KALDO_PCP.PALLET (ID_PALLET, SITUACAO, ID_ENDERECO_ALMOXARIFADO) VALUES (5, 'C', 3)",
                          "INSERT INTO KALDO_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, DESCRICAO, ID_CAMARA,"
                          " ID_ALMOXARIFADO) VALUES (1, 'RUA 1', 1, 1)",
                          "INSERT INTO KALDO_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, DESCRICAO, ID_CAMARA,"
                          " ID_ALMOXARIFADO) VALUES (2, 'DOCA', 2, 1)",
                          "INSERT INTO KALDO_PCP.PALLET (ID_PALLET, SITUACAO, ID_ENDERECO_ALMOXARIFADO) VALUES (1, 'C', 1)",
                          "INSERT INTO KALDO_PCP.PALLET (ID_PALLET, SITUACAO, ID_ENDERECO_ALMOXARIFADO) VALUES (2, 'I', 1)",
                          "INSERT INTO KALDO_PCP.PALLET (ID_PALLET, SITUACAO, ID_ENDERECO_ALMOXARIFADO) VALUES (3, 'C', 2)"})
        exec(s);
    // Runs on across the pallets, so box numbers are unique: 0 to 5 lie on pallet 1, 6 to 12 on
    // pallet 2, 13 on pallet 3 and 14 on pallet 5.
    int caixa = 0;
    for (auto [pallet, caixas] : {std::pair{1, 6}, std::pair{2, 7}, std::pair{3, 1}, std::pair{5, 1}})
        for (int n = 0; n < caixas; ++n, ++caixa)
            exec("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, ID_PALLET,"
                 " DATA_PRODUCAO, EXPEDIDO, CANCELADO) VALUES (:l, :c, :c, 1, :p, DATE '2024-06-01', 0, 0)",
                 binds({{"l", std::to_string(caixa)}, {"c", caixa}, {"p", pallet}}));
    // a box without its shipped and cancelled flags, and one in a chamber without its sale flag, are not offered
    exec("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, ID_PALLET,"
         " DATA_PRODUCAO) VALUES ('90', 90, 90, 1, 4, DATE '2024-06-01')");
    auto& w = abre(1);
    bool aberto = false;
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        aberto = true;
        EXPECT_EQ(e.lblFaltam->caption(), "10");
        ui.onModal<TF_DigitacaoPedidoDetalheReservaPallet>([&](TF_DigitacaoPedidoDetalheReservaPallet& d) {
            EXPECT_EQ(d.Q_Selecao->recordCount(), 2);                   // not the separation chamber's
            d.b_SelecionarTodos->click();
            ui.answerNext("Deseja incluir os Pallet's selecionados na reserva?", ui::Result_Yes);
            d.B_Grava->click();
        });
        e.btnReservaPallet->click();
        // The two pallets hold 6 + 7 = 13 boxes, but the reservation stops at the item's 10: 6
        // from pallet 1 and the remaining 4 from pallet 2.
        EXPECT_EQ(e.lblFaltam->caption(), "0");
        EXPECT_EQ(e.lblTotalItemReserva->caption(), "10");
        // The last reservation is pallet 2's, so taking it out frees 4 units and leaves the 6 of
        // pallet 1.
        e.Q_ReservaPallet->last();
        ui.answerNext("Deseja excluir o Pallet da reserva?", ui::Result_Yes);
        e.btnExcluiReservaPallet->click();
        EXPECT_EQ(e.lblFaltam->caption(), "04");
        ui.onModal<TF_DigitacaoPedidoDetalheReservaCaixa>([&](TF_DigitacaoPedidoDetalheReservaCaixa& d) {
            EXPECT_EQ(d.Q_Selecao->recordCount(), 7);                   // the reserved pallet's boxes are not offered
            d.Word_Search->setText("12");
            d.B_Pesquisa->click();
            EXPECT_EQ(d.Q_Selecao->recordCount(), 1);
            // Emptying the search and running it again brings back the full list; otherwise box 12
            // would be the single row left to mark.
            d.Word_Search->setText("");
            d.B_Pesquisa->click();
            for (int n = 0; n < 2; ++n) {
                // Record numbers start at 1, hence n + 1. Each mark is posted before moving on, so
                // that B_Grava finds both boxes selected.
                d.Q_Selecao->setRecNo(n + 1);
                d.Q_Selecao->edit();
                d.Q_Selecao->fieldByName("SELECIONADO").setInteger(1);
                d.Q_Selecao->post();
            }
            ui.answerNext("Deseja incluir as Caixas selecionados na reserva?", ui::Result_Yes);
            d.B_Grava->click();
        });
        e.btnReservaCaixa->click();
        EXPECT_EQ(e.lblFaltam->caption(), "02");
        e.B_Sair->click();
    });
    ui.answerWhen("Deseja gravar", ui::Result_No);
    w.B_Altera->click();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(data::valueAsString(valor("SELECT LISTAGG(QUANTIDADE_RESERVADA, ',') WITHIN GROUP (ORDER BY ID_PALLET)"
                                        " FROM KALDO_VEN.ITEM_RESERVA_PALLET")),
              "6");
    // The editor was left without saving the item, yet the pallet and the two boxes are in the
    // database: the reservation dialogs store on their own.
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_RESERVA_CAIXA")), 2);
}

} // namespace

namespace {

TEST_F(ItensPedido, ClientCodesAndAuxiliaryQuantityWhenTheOrderAsksForThem) {
    pedido(1, 0);
    exec("UPDATE KALDO_FIN.CLIENTE SET EXIGE_INF_PEDIDO_COMPRA_XML = 1");
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET INFORMAR_QTDE_AUX_MOV_ESTOQUE = 1");
    auto& w = abre(1);
    lista->vCalculoFaturamento = "METODO_M";                                  // the category's flag counts
    // Each step fills in the field that the refusal before it asked for, so the order of the rows
    // is the order in which saving checks them. The first row fills in nothing.
    struct Passo {
        const char* campo;
        data::Value valor;
        const char* recusa;   // null: stored
    } passos[] = {
        {nullptr, {}, "ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!"},
        {"CODIGO_ITEM_PEDIDO_CLIENTE", data::Value(3), "ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!"},
        {"CODIGO_PRODUTO_CLIENTE", data::Value(" "), "ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!"},
        {"QUANTIDADE_AUXILIAR", data::Value(2), nullptr},
    };
    bool aberto = false;
    noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
        aberto = true;
        e.DBEdit1->setFocus();
        e.MainTable->fieldByName("CODIGO_PRODUTO").setString("100");
        e.DBEdit2->setFocus();                                                // leaving the code enters the product
        // Must come after the product has been entered, which writes the product's default L into
        // the shipping mode and would overwrite a B set earlier.
        e.MainTable->fieldByName("MODO_EMBARQUE").setString("B");
        e.MainTable->fieldByName("QUANTIDADE").setFloat(2);
        for (const Passo& p : passos) {
            SCOPED_TRACE(p.recusa ? p.recusa : "stored");
            if (p.campo) e.MainTable->fieldByName(p.campo).setValue(p.valor);
            if (!p.recusa) {
                e.B_Grava->click();
                // A successful save closes the editor, so the loop may not touch the item again.
                break;
            }
            ui.answerNext(p.recusa, ui::Result_OK);
            EXPECT_THROW(e.B_Grava->click(), rtl::Abort);
        }
    });
    w.B_Adiciona->click();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(data::valueAsString(valor("SELECT CODIGO_PRODUTO_CLIENTE || '/' || CODIGO_ITEM_PEDIDO_CLIENTE || '/' ||"
                                        " QUANTIDADE_AUXILIAR || '/' || EXPEDIDO FROM KALDO_VEN.ITEM_PEDIDO")),
              " /3/2/1");   // a blank code is a code; a manual-shipping item is marked shipped
}

} // namespace

namespace {

TEST_F(ItensPedido, TheDefaultWarehouseCountsOnlyWhenItBelongsToTheOrdersCompany) {
    pedido(1, 1);
    exec("UPDATE KALDO_VEN.PARAMETROS SET ALMOXARIFADO_PADRAO = 9");
    auto& w = abre(1);
    // The order window stays open over both rounds while warehouse 9 changes its company
    // underneath. The editor has to look the warehouse up anew at each opening: 0 for company 2, 9
    // for company 1.
    for (int empresa : {2, 1}) {
        SCOPED_TRACE(empresa);
        exec("DELETE FROM KALDO_MAT.ALMOXARIFADO");
        exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (9, 'CAMARA', :e)",
             binds({{"e", empresa}}));
        // Starts at a value that neither round expects, so an editor that does not open fails the
        // check.
        int lido = -1;
        noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
            lido = e.Codigo_Almoxarifado;
            e.B_Sair->click();
        });
        w.grdItensView->onDblClick();
        EXPECT_EQ(lido, empresa == 1 ? 9 : 0);
    }
}

} // namespace

namespace {

TEST_F(ItensPedido, AChangedItemsStoredCommissionIsTheBaseOfTheChangePermission) {
    pedido(1, 1);
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET COMISSAO = 2");
    // The stored commission of 2 is what a new one is measured against. An unchanged 2 passes in
    // both modes; mode 1 refuses the rise to 2.5 and mode 0 the cut to 1.5.
    struct Case {
        int modo;
        double comissao;
        const char* recusa;   // null: stored
    } casos[] = {
        {1, 2, nullptr},   // only the quantity changes
        {0, 2, nullptr},
        {1, 2.5, "Usuário não possui permissão para aumentar o percentual de comissão!"},
        {0, 1.5, "Usuário não possui permissão para reduzir o percentual de comissão!"},
    };
    auto& w = abre(1);
    for (const Case& c : casos) {
        SCOPED_TRACE(c.comissao);
        exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = 1, MODO_ALTERACAO_COMISSAO = :m",
             binds({{"m", c.modo}}));
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 10, COMISSAO = 2");
        // The window stays open between rounds and its query still holds the former values, so the
        // items are read again after the reset to 10 and 2.
        w.abreItens();
        noEditor([&](TF_DigitacaoPedidoDetalheProduto& e) {
            e.DBEdit2->enter();
            e.MainTable->fieldByName("QUANTIDADE").setFloat(12);
            e.DBEdit2->exit();
            e.MainTable->fieldByName("COMISSAO").setFloat(c.comissao);
            if (!c.recusa) {
                e.B_Grava->click();
                return;
            }
            ui.answerNext(c.recusa, ui::Result_OK);
            // Accepts whatever type of exception the refusal raises; the expected message is what
            // identifies it.
            EXPECT_ANY_THROW(e.B_Grava->click());
            e.B_Sair->click();
        });
        if (c.recusa) ui.answerWhen("Deseja gravar", ui::Result_No);
        w.B_Altera->click();
        // A refused commission holds back the whole item: the new quantity of 12, allowed in
        // itself, is not stored either.
        EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT QUANTIDADE FROM KALDO_VEN.ITEM_PEDIDO")), c.recusa ? 10 : 12);
    }
}

} // namespace
