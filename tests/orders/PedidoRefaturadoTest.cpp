// Re-invoiced orders of a return bulletin: the shared load list, its links, the plates written
// on a new load list, and undoing an order.
#include "orders/PedidoRefaturado.h"
#include "tests/orders/Fixture.h"

namespace {

// Sets up bulletin 9, pending re-invoicing, and load list 500 of the returned order, and ties
// three queries together in the context the functions work on. The context holds plain pointers to
// the fixture's own queries, so they must live as long as it is used.
class PedidoRefaturado : public Pedidos {
protected:
    PedidoRefaturado() {
        exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, REFATURAMENTO, PENDENTE_REFATURAMENTO)"
             " VALUES (9, 1, 1)");
        // One plate of each kind: seven characters once the blank is trimmed, eight characters,
        // and null. Only the first is to be split on the new load list.
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO, PLACA_CARRETA,"
             " PLACA_CARRETA2, UF_PLACA, NUMERO_LACRE) VALUES (500, 1, 'ABC1D23 ', 'XYZ12345', NULL, 'SP', 'L-77')");
        // Restarting the sequence makes the numbers predictable: the first load list created is
        // 800, the next 801.
        exec("DROP SEQUENCE KALDO_VEN.SQ_ROMANEIO");
        exec("CREATE SEQUENCE KALDO_VEN.SQ_ROMANEIO START WITH 800");
        // DESC_RAFATURAMENTO is a constant of the query, "NÃO" at each opening, so a "SIM" found
        // in it was written by the code under test.
        boletim.sql = {"SELECT B.*, 'NÃO' DESC_RAFATURAMENTO FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B"};
        boletim.open();
        romaneio.sql = {"SELECT * FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 500"};
        romaneio.open();
        contexto.boletim = &boletim;
        contexto.pedido = &ordem;
        contexto.romaneio = &romaneio;
        // The section's visibility is asked for when needed, so a test can change secaoVisivel
        // after the context is built.
        contexto.secaoRefaturamentoVisivel = [this] { return secaoVisivel; };
    }
    // Creates the order, puts it in the query the context points to, and only then calls the
    // function, which gets its order through that query.
    void refatura(int seq) {
        pedido(seq);
        ordem.close();
        ordem.sql = {"SELECT * FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p"};
        ordem.paramByName("p").setInteger(seq);
        ordem.open();
        orders::GeraRomaneioPedidoRefaturado(contexto, 9, seq);
    }
    // `colunas` goes into the SELECT as it is and must yield one value: several columns are joined
    // with ||, and COUNT(*) tells whether the order still exists.
    std::string doPedido(int seq, const char* colunas) {
        return data::valueAsString(valor(std::string("SELECT ") + colunas + " FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p",
                                         binds({{"p", seq}})));
    }
    data::Query boletim, ordem, romaneio;
    orders::ContextoBoletim contexto;
    bool secaoVisivel = false;
};

TEST_F(PedidoRefaturado, OrdersOfABulletinShareItsOpenLoadListUntilOneIsBilled) {
    refatura(1);
    refatura(2);
    // Load list 800, order closed, loading position 0.
    EXPECT_EQ(doPedido(1, "SEQUENCIAL_ROMANEIO || '/' || FECHADO || '/' || ORDEM_CARREGAMENTO"), "800/1/0");
    EXPECT_EQ(doPedido(2, "SEQUENCIAL_ROMANEIO"), "800");
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.BOLETIM_PEDIDO_REFATURADO")), 2);
    // The new load list carries the returned order's vehicle, plates of 7 characters split.
    EXPECT_EQ(data::valueAsString(valor("SELECT PLACA_VEICULO || '|' || PLACA_CARRETA || '|' || NVL(PLACA_CARRETA2, '-') ||"
                                        " '|' || UF_PLACA || '|' || NUMERO_LACRE || '|' || LIBERADO || '|' || EXPEDIDO"
                                        " FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 800")),
              "ABC 1D23|XYZ12345|-|SP|L-77|1|1");

    // With its orders billed, load list 800 takes no more, so order 3 of the same bulletin gets a
    // new one, 801.
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO IN (1, 2)");
    refatura(3);
    EXPECT_EQ(doPedido(3, "SEQUENCIAL_ROMANEIO"), "801");
}

TEST_F(PedidoRefaturado, LinkingTwiceKeepsOneLink) {
    // The same bulletin, order and load list twice: the second call must find the link and add
    // nothing.
    orders::RelacionaPedidoRefaturado(nullptr, 9, 1, 500);
    orders::RelacionaPedidoRefaturado(nullptr, 9, 1, 500);
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.BOLETIM_PEDIDO_REFATURADO")), 1);
}

TEST_F(PedidoRefaturado, UndoingRemovesTheOrderAndClearsThePendingFlagOnlyWithTheSectionHidden) {
    // The second pass can create order 1 again only because the first one removed it.
    for (bool visivel : {true, false}) {
        SCOPED_TRACE(visivel);
        secaoVisivel = visivel;
        exec("UPDATE KALDO_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 1");
        refatura(1);
        // The flag was reset directly in the table, so the bulletin is read again; it is then put
        // in edit because undoing writes to its fields.
        boletim.close();
        boletim.open();
        boletim.edit();
        orders::DesfazPedidoRefaturado(contexto, 1);
        EXPECT_EQ(doPedido(1, "COUNT(*)"), "0");
        EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO")), 0);
        EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.BOLETIM_PEDIDO_REFATURADO")), 0);
        EXPECT_EQ(boletim.fieldByName("PENDENTE_REFATURAMENTO").asInteger(), visivel ? 1 : 0);
        EXPECT_EQ(boletim.fieldByName("DESC_RAFATURAMENTO").asString(), visivel ? "NÃO" : "SIM");
        // Drops the edit, which was never posted, so that the next pass can start from the table.
        boletim.cancel();
    }
    // Undoing takes away the order, its items and its link, but leaves the load list.
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 800")), 1);
}

TEST_F(PedidoRefaturado, TheReinvoicingTextIsYesOnlyWhenNothingIsPending) {
    struct Caso {
        // These go into the UPDATE as text, so "NULL" writes a real null. A null pending flag
        // counts as still pending: only 1 with 0 gives "SIM".
        const char *refaturamento, *pendente, *texto;
    } casos[] = {{"1", "0", "SIM"}, {"1", "1", "NÃO"}, {"1", "NULL", "NÃO"}, {"0", "0", "NÃO"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.refaturamento) + "/" + c.pendente);
        exec(std::string("UPDATE KALDO_VEN.BOLETIM_OCORRENCIA_DEV SET REFATURAMENTO = ") + c.refaturamento +
             ", PENDENTE_REFATURAMENTO = " + c.pendente);
        boletim.close();
        boletim.open();
        boletim.edit();
        orders::AtualizaSituacaoRefaturamento(contexto);
        EXPECT_EQ(boletim.fieldByName("DESC_RAFATURAMENTO").asString(), c.texto);
        boletim.cancel();
    }
}

TEST_F(PedidoRefaturado, TheOrderWindowPutsItsOrderOnTheBulletinsLoadListOrUndoesIt) {
    pedido(1);
    abre(1);
    janela->contextoBoletim = &contexto;
    janela->B_AdicionaItens->click();
    EXPECT_EQ(doPedido(1, "SEQUENCIAL_ROMANEIO || '/' || FECHADO"), "800/1");
    EXPECT_EQ(data::valueAsString(valor("SELECT ID_BOLETIM_OCORRENCIA_DEV || '/' || SEQUENCIAL_PEDIDO"
                                        " FROM KALDO_VEN.BOLETIM_PEDIDO_REFATURADO")),
              "9/1");
    // The context started out pointing to the fixture's `ordem`; the window has put its own table
    // there, so the functions work on the order being edited.
    EXPECT_EQ(contexto.pedido, janela->MainTable);
    fecha();

    // Without a load list to take it, the order is removed and the clerk is told why.
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 1");
    // Order 1 is now billed, so its load list can't be shared and order 2 needs a new one, which
    // can't be numbered without the sequence.
    exec("DROP SEQUENCE KALDO_VEN.SQ_ROMANEIO");
    pedido(2);
    abre(2);
    janela->contextoBoletim = &contexto;
    ui.acknowledgeOkBoxes();
    // Forgets earlier messages, so that the last one can only come from this click.
    ui.clearRecords();
    janela->B_AdicionaItens->click();
    EXPECT_EQ(doPedido(2, "COUNT(*)"), "0");
    ASSERT_TRUE(ui.lastMessage());
    // rfind from position 0 tests for a prefix: the text may go on after it.
    EXPECT_EQ(ui.lastMessage()->text.rfind("Não foi possível incluir o pedido. \rProblemas ao Gerar o Romaneio! ", 0), 0u)
        << ui.lastMessage()->text;
    fecha();
}

TEST(PlacaRefaturado, SevenCharactersAfterTrimmingAreSplit) {
    // The length is counted after trimming: " ABC1234 " has nine characters, seven without its
    // blanks, and is split after the third. Eight or four characters stay as they are.
    const std::pair<const char*, const char*> casos[] = {
        {"ABC1D23", "ABC 1D23"}, {" ABC1234 ", "ABC 1234"}, {"ABCD12345", "ABCD12345"}, {"AB12", "AB12"}};
    for (auto [placa, esperado] : casos)
        EXPECT_EQ(data::valueAsString(orders::placaFormatada(data::Value(placa))), esperado) << placa;
    // A missing plate stays null and doesn't become an empty text.
    EXPECT_TRUE(orders::placaFormatada(data::Value()).isNull());
}

} // namespace
