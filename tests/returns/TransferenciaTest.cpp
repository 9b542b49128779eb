// Moving the shipped boxes of an order to another one and back.
#include "Fixture.h"
#include "Listas.h"

#include "platform/ui/Form.h"
#include "platform/rtl/Exceptions.h"
#include "returns/U_ExportacaoProdutosExpedidos.h"

namespace {

using Janela = TF_ExportacaoProdutosExpedidos;

// Drives the window through its public flow and reads the outcome back from the tables, so the
// tests check stored rows as well as the window's state.
class TransferenciaCaixas : public Devolucao {
protected:
    TransferenciaCaixas() {
        // Order 10 shipped three boxes of picanha; order 20 is to be billed instead.
        pedido(10);
        // The arguments are item key, order and product; for a box they are row key, item key,
        // product and box number. Box 5001 thus starts as row 1 on item 101.
        item(101, 10, 1);
        caixa(1, 101, 1, 5001);
        caixa(2, 101, 1, 5002);
        caixa(3, 101, 1, 5003);
        pedido(20, 200);
        item(201, 20, 1);
        ui.acknowledgeOkBoxes();
    }
    // Ownership passes to the wrapper, so tests that use nova() never call release() themselves.
    ui::Released<Janela> nova() { return ui::Released<Janela>(new Janela(nullptr)); }
    // Runs the transfer flow; `naJanela` sees the window while it is shown.
    bool transfere(double origem, double destino, std::function<void(Janela&)> naJanela = {}) {
        // The window is shown modally inside SetarPedidoOrigemDestino, so the handler has to be in
        // place before that call. It holds its own copy of the callback and closes the window so
        // that the flow can go on.
        ui.onModal<Janela>([naJanela](Janela& j) {
            if (naJanela) naJanela(j);
            j.close();
        });
        auto j = nova();
        j->SetarPedidoOrigemDestino(origem, destino);
        // The flag is read after the modal run has ended but while j still owns the window.
        return j->vFinalizadaTransferencia;
    }
    std::string controles() {
        // Each control row becomes one word, such as 5001:10>20:EXPEDICAO, sorted by box number.
        // Every word is followed by a space, so expected strings end in one, and no rows give an
        // empty string.
        auto r = linhas("SELECT NUMERO_CAIXA || ':' || SEQUENCIAL_PEDIDO_ORIGEM || '>' || SEQUENCIAL_PEDIDO_DESTINO || ':' "
                        "|| USUARIO_TRANSFERENCIA FROM KALDO_VEN.CONTROLE_ETIQUETA ORDER BY NUMERO_CAIXA");
        std::string s;
        for (auto& l : r) s += l[0] + " ";
        return s;
    }
};

TEST_F(TransferenciaCaixas, WithoutCompositeProductsEveryBoxMovesAtOnceAndTheWindowOnlyShowsIt) {
    // The start values are the opposite of what is expected, so the test also fails if the
    // callback never runs.
    bool habilitado = true;
    int destino = -1;
    bool finalizada = transfere(10, 20, [&](Janela& j) {
        // Joined with "or", so one control left enabled is enough to fail the check.
        habilitado = j.btnOrigemDestinoTodos->enabled() || j.Edt_ItemOrigem->enabled();
        destino = j.Q_Destino->recordCount();
    });
    EXPECT_TRUE(finalizada);
    EXPECT_FALSE(habilitado);
    EXPECT_EQ(destino, 3);
    // Each pair is a box number and the item it now belongs to: all three have gone from item 101
    // to 201.
    EXPECT_EQ(caixas(), (std::vector<std::vector<std::string>>{{"5001", "201"}, {"5002", "201"}, {"5003", "201"}}));
    // Between two local orders the batch keeps its key.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE IN (1, 2, 3)"), "3");
    EXPECT_EQ(valor("SELECT EXPEDIDO FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 201"), "1");
    EXPECT_EQ(controles(), "5001:10>20:EXPEDICAO 5002:10>20:EXPEDICAO 5003:10>20:EXPEDICAO ");
}

TEST_F(TransferenciaCaixas, UndoMovesTheBoxesBackAndDeletesTheirControlRows) {
    transfere(10, 20);
    // The undo runs on a fresh window, so it must find what to move back in the database and not
    // in members left over from the transfer.
    auto j = nova();
    EXPECT_TRUE(j->DesfazerTransferenciaPedidoOrigemDestino(10, 20));
    EXPECT_EQ(caixas(), (std::vector<std::vector<std::string>>{{"5001", "101"}, {"5002", "101"}, {"5003", "101"}}));
    EXPECT_EQ(controles(), "");
    // Nothing left to undo: true, no message.
    ui.clearRecords();
    // Records were cleared just above, so the empty message list speaks for the repeated undo
    // alone.
    EXPECT_TRUE(nova()->DesfazerTransferenciaPedidoOrigemDestino(10, 20));
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_TRUE(nova()->DesfazerTransferenciaPedidoOrigemDestino(0, 20));
}

TEST_F(TransferenciaCaixas, AnOrderNumberNotAboveZeroNeitherMovesNorUndoes) {
    // A real transfer comes first so that the refused calls have something to disturb: the boxes
    // must still be on item 201 at the end.
    transfere(10, 20);
    ui.clearRecords();
    EXPECT_FALSE(transfere(-10, 20));
    EXPECT_TRUE(nova()->DesfazerTransferenciaPedidoOrigemDestino(-10, 20));
    EXPECT_TRUE(nova()->DesfazerTransferenciaPedidoOrigemDestino(10, -20));
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(caixas(), (std::vector<std::vector<std::string>>{{"5001", "201"}, {"5002", "201"}, {"5003", "201"}}));
}

TEST_F(TransferenciaCaixas, ACompositeProductLeavesTheMovesToTheUserItemByItem) {
    // This flag is the one difference from the automatic case: with it set, the item fields and
    // the panel stay enabled and no box moves by itself.
    exec("UPDATE KALDO_VEN.PRODUTO SET ROMANEIO_COMPOSICAO = 1 WHERE SEQUENCIAL_PRODUTO = 1");
    bool habilitado = false;
    std::string recusa;
    bool finalizada = transfere(10, 20, [&](Janela& j) {
        habilitado = j.Edt_ItemOrigem->enabled() && j.Panel5->enabled();
        j.Edt_ItemOrigem->setValue(0);
        EXPECT_THROW(j.Edt_ItemOrigemExit(), rtl::Abort);
        // The text is copied now because later steps may add messages, and back() would then
        // return another one.
        recusa = ui.messages().back().text;
        // Item by item: picanha to picanha, one selected box.
        j.Edt_ItemOrigem->setValue(1001);
        j.Edt_ItemOrigemExit();
        j.Edt_ItemDestino->setValue(1001);
        j.Edt_ItemDestinoExit();
        // Rows count from zero, so row 1 is the second box, 5002, the one found on item 201
        // afterwards.
        j.cxGridOrigemDBTableView1->selectRow(1);
        // The confirmation appears during the click, so its answer is queued beforehand and
        // matched by a fragment of the question.
        ui.answerNext("caixas selecionadas", ui::Result_Yes);
        j.btnOrigemDestino->click();
    });
    EXPECT_TRUE(habilitado);
    EXPECT_EQ(recusa, "O Pedido Origem possui itens com produto composto! É necessário transferir item a item!");
    EXPECT_FALSE(finalizada);   // two boxes are still in the origin order
    EXPECT_EQ(caixas(), (std::vector<std::vector<std::string>>{{"5001", "101"}, {"5002", "201"}, {"5003", "101"}}));
    EXPECT_EQ(controles(), "5002:10>20:EXPEDICAO ");

    // The undo refuses while boxes are left in the destination order.
    EXPECT_FALSE(nova()->DesfazerTransferenciaPedidoOrigemDestino(10, 20));
    EXPECT_EQ(ui.messages().back().text,
              "Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra serem transferidos "
              "para o Pedido de Destino! Por favor, clique novamente em \"Transferência Expedição\" de todos os Pedidos "
              "de Destino");
}

TEST_F(TransferenciaCaixas, OrderFieldsRefuseWhatCannotTakePart) {
    pedido(30, 200, "F");
    pedido(40, 200, "C");
    struct Caso {
        double origem, destino;
        const char* texto;
    };
    // The text tells which field refused: the destination's message mentions cancelled orders, the
    // origin's does not. For 10 and 30 the origin must therefore pass first, while 99 is stopped
    // at the origin. Two zeros count as equal orders, not as missing ones.
    for (const Caso& c : {Caso{10, 30, "Pedido Inexistente, Cancelado ou já Faturado!"},
                          Caso{10, 40, "Pedido Inexistente, Cancelado ou já Faturado!"},
                          Caso{10, 99, "Pedido Inexistente, Cancelado ou já Faturado!"},
                          Caso{10, 10, "Pedido de Origem e Destino iguais, verifique!"},
                          Caso{0, 0, "Pedido de Origem e Destino iguais, verifique!"},
                          Caso{99, 20, "Pedido Inexistente ou já Faturado!"}}) {
        // A new window for each case keeps one refusal from influencing the next.
        auto j = nova();
        j->nedtPedOrigem->setValue(c.origem);
        j->nedtPedDestino->setValue(c.destino);
        ui.clearRecords();
        EXPECT_THROW(
            {
                j->nedtPedOrigemExit();
                j->nedtPedDestinoExit();
            },
            rtl::Abort)
            << c.origem << " > " << c.destino;
        // This must be an assertion that stops the test, since back() on an empty list is
        // undefined.
        ASSERT_FALSE(ui.messages().empty());
        EXPECT_EQ(ui.messages().back().text, c.texto);
        EXPECT_EQ(ui.messages().back().type, ui::MsgType::Error);
    }
    // Opened by the return wizard (no entry operation), a billed origin order is refused too.
    auto j = nova();
    // Order 30 was created with status F, the billed one, and no entry operation is set on this
    // window.
    j->nedtPedOrigem->setValue(30);
    EXPECT_THROW(j->nedtPedOrigemExit(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "Pedido Inexistente ou já Faturado!");
}

TEST_F(TransferenciaCaixas, BoxesWhoseProductTheDestinationLacksStayAndAreNamedOnce) {
    // Order 20 has an item for product 1 alone, so boxes 5004 to 5006 find no place. Two of them
    // are the same product, which is how the test shows that a name isn't repeated.
    item(102, 10, 2);
    caixa(4, 102, 2, 5004);
    caixa(5, 102, 2, 5005);
    item(103, 10, 3);
    caixa(6, 103, 3, 5006);
    transfere(10, 20);
    // Products are separated by a carriage return, with none after the last, and codes are padded
    // with zeros to eight digits.
    EXPECT_EQ(ui.messages().back().text,
              "Os seguintes produtos não estão cadastrados no pedido destino e não puderam ser transferidos.\r"
              "00002002 - ALCATRA BOVINA\r00003003 - TRASEIRO BOVINO");
    // The refusal works per product and not per transfer: the three picanha boxes still move.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = 201"), "3");
    EXPECT_EQ(controles(), "");   // no control row while some boxes stayed
}

TEST_F(TransferenciaCaixas, AChildProductFindsTheItemOfItsParentOrGrandparent) {
    // Destination sells the whole hindquarter (3); picanha (1) is part of the rump (2), part of it.
    exec("INSERT INTO KALDO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES (3, 2, 1)");
    exec("INSERT INTO KALDO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES (2, 1, 1)");
    // Order 30 has neither product 1 nor product 2, so a picanha box must climb two levels, from 1
    // to 2 to 3, before it reaches item 301.
    pedido(30, 200);
    item(301, 30, 3);
    EXPECT_TRUE(transfere(10, 30));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = 301"), "3");
}

// The move on its own: opened lists, then TransferirCaixas with the links chosen.
class Movimento : public TransferenciaCaixas {
protected:
    Movimento() {
        j = new Janela(nullptr);
        abreListas(*j, 10, 20);
    }
    // A derived destructor runs before its base's, so the window is released while the fixture's
    // database still exists.
    ~Movimento() override { j->release(); }
    // Item 0 with the final true asks for the whole list without an item filter. The source is the
    // local database in every call; linkPara alone decides whether the boxes stay there or go to
    // the master plant.
    void move(const std::string& linkPara) {
        j->nTodos = 1;
        j->TransferirCaixas(j->cxGridOrigemDBTableView1, j->cxGridDestinoDBTableView1, 10, 20, 0, "LOCAL", linkPara,
                            true);
    }
    Janela* j;
};

// Order 20's twin in the master plant's database takes the boxes moved there.
void itemNaMatriz(standin::MemoryDatabase& m) {
    m.exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
           "EXPEDIDO) VALUES (201, 20, 1, 10, 0)");
    m.connection().commit();
}

// The rows of a query on the master plant's database, each value as text.
std::vector<std::vector<std::string>> naMatriz(standin::MemoryDatabase& m, const std::string& sql) {
    std::vector<std::vector<std::string>> r;
    for (auto& row : m.query(sql).rows) {
        // An empty row is appended first and then filled through back().
        r.emplace_back();
        for (auto& v : row) r.back().push_back(data::valueAsString(v));
    }
    return r;
}

TEST_F(Movimento, AcrossPlantsTheBatchIsCopiedUnderANewKeyAndTheSourceRowGoes) {
    itemNaMatriz(mestre);
    // Using up 100 numbers makes the copies start at 101, so a new key can't be mistaken for the
    // old keys 1 to 3.
    for (int i = 0; i < 100; ++i) mestre.query("SELECT KALDO_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL FROM DUAL");
    move("REMOTO");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE"), "0");
    // NVL turns a null account into -1, so the check below proves that the copy carries no
    // account. Sorting by box number lines row k up with batch L1, L2 and L3.
    auto r = naMatriz(mestre, "SELECT ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, ID_LOTE, LIBERADO, USUARIO_CRIACAO, "
                              "ID_LOTE_VALIDADE, NVL(SEQUENCIAL_CONTA_CORRENTE, -1) FROM KALDO_VEN.ITEM_PEDIDO_LOTE "
                              "ORDER BY NUMERO_CAIXA");
    // The count is asserted before the loop, as a loop over no rows would pass without checking
    // anything.
    ASSERT_EQ(r.size(), 3u);
    for (size_t k = 0; k < r.size(); ++k) {
        EXPECT_GT(std::stoi(r[k][0]), 100);
        EXPECT_EQ(r[k][1], "201");
        EXPECT_EQ(r[k][2], "L" + std::to_string(k + 1));
        EXPECT_EQ(r[k][3], "1");
        EXPECT_EQ(r[k][4], "EXPEDICAO");
        EXPECT_EQ(r[k][5], "77");
        EXPECT_EQ(r[k][6], "-1");
    }
}

TEST_F(Movimento, AFailureOnTheThirdBoxLeavesNothingOfTheCall) {
    // The receiving plant's sequence runs into a key already taken on the third copy.
    itemNaMatriz(mestre);
    // After 100 draws the three copies would get keys 101, 102 and 103. The row inserted next
    // already holds 103, so two copies succeed before the third fails.
    for (int i = 0; i < 100; ++i) mestre.query("SELECT KALDO_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL FROM DUAL");
    mestre.exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
                "NUMERO_CAIXA, QUANTIDADE) VALUES (103, 501, 2, 9999, 1)");
    // Without this commit the planted row would belong to an open transaction and could vanish
    // with the rollback that the test expects.
    mestre.connection().commit();
    EXPECT_ANY_THROW(move("REMOTO"));
    EXPECT_EQ(caixas(), (std::vector<std::vector<std::string>>{{"5001", "101"}, {"5002", "101"}, {"5003", "101"}}));
    // Just the planted box is left, so the copies under 101 and 102 were undone in the receiving
    // database too, not just the deletions at the source.
    EXPECT_EQ(naMatriz(mestre, "SELECT NUMERO_CAIXA FROM KALDO_VEN.ITEM_PEDIDO_LOTE"),
              (std::vector<std::vector<std::string>>{{"9999"}}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.CONTROLE_ETIQUETA"), "0");
    EXPECT_EQ(j->Q_Origem->recordCount(), 3);   // the lists show the unchanged state
    EXPECT_EQ(j->Q_Destino->recordCount(), 0);
}

TEST_F(Movimento, RefusalsComeBeforeAnythingIsWritten) {
    struct Caso {
        double item;            // origin item field
        bool todos;
        double para;
        const char* texto;
    };
    // Each case breaks one rule: an origin item without a destination item, no selected rows when
    // not moving everything, and a destination order of zero.
    for (const Caso& c : {Caso{1001, true, 20, "Selecione o item de destino!"},
                          Caso{0, false, 20,
                               "Selecione a(s) etiqueta(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !"},
                          Caso{0, true, 0, "É necessário selecionar o pedido para onde serão movidas as etiquetas !"}}) {
        j->Edt_ItemOrigem->setValue(c.item);
        // The window is shared by the cases, so the selection is cleared each time; the second
        // case depends on its being empty.
        j->cxGridOrigemDBTableView1->selectNone();
        EXPECT_THROW(j->TransferirCaixas(j->cxGridOrigemDBTableView1, j->cxGridDestinoDBTableView1, 10, c.para, 0,
                                         "LOCAL", "LOCAL", c.todos),
                     rtl::Abort);
        EXPECT_EQ(ui.messages().back().text, c.texto);
    }
    // Counted once after all cases, so a write by any of them would show here.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = 101"), "3");
}

TEST_F(Devolucao, TheMasterLinkLeadsToTheMasterPlantsDatabaseAndNoOtherLinkExists) {
    pedido(10);
    // Order 70 is inserted in the master database and order 10 locally, so each query below shows
    // which database it reached.
    mestre.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SITUACAO) "
                "VALUES (70, 1, 100, 'A')");
    mestre.connection().commit();
    // A link that was ignored would find the local order 10 and return 1.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO@MASTER P WHERE P.SEQUENCIAL_PEDIDO = 10"), "0");
    // The block writes the link in both cases and the table in lower case, so it also checks that
    // names are matched without regard to case.
    exec("BEGIN KALDO.PKG_RPL.ENABLE_REPLICATION_MODE@master; "
         "UPDATE kaldo_ven.pedido@MASTER SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 70; "
         "KALDO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER; END;");
    EXPECT_EQ(naMatriz(mestre, "SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 70"),
              (std::vector<std::vector<std::string>>{{"F"}}));
    // The local order keeps its status, so the update went through the link alone.
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10"), "A");
    // A try block is used because the error code matters as well as the throw: ORA-02019 is
    // Oracle's error for a database link it can't find. The failure line is reached if nothing is
    // thrown.
    try {
        valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO@FILIAL");
        ADD_FAILURE() << "an unknown link was accepted";
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(e.code(), "ORA-02019");
    }
}

} // namespace
