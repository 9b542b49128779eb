// States of an order in its window: closing with the database's check, reopening and its
// refusals, the minimum order value, the next order, and the registry situation of the
// order's clients with the manual release.
#include "framework/bases/U_Login_Confirmacao.h"
#include "orders/ConsultaCadastro.h"
#include "orders/U_MotivoSintegra.h"
#include "platform/sqlite/Sqlite.h"
#include "tests/support/ModoConsulta.h"
#include "tests/orders/Fixture.h"

namespace {

// Opens the order window on seeded orders, calls its handlers directly and checks what they leave
// in the database, on the controls and in the message boxes. The constructor stores order 1, abre
// shows it in janela over the list lista, and armazenado reads a column back from the table, so an
// unsaved edit cannot pass for a stored one. Plain Ok boxes are acknowledged without a script,
// while questions and modal windows are scripted before the call that raises them, and scriptDone
// then tells that the script was used up. The fixtures derived from this one add a minimum order
// value, a scripted registry lookup or a second user who can log in.
class SituacaoPedido : public Pedidos {
protected:
    SituacaoPedido() {
        ui.acknowledgeOkBoxes();
        pedido(1);
    }
    // The column name is joined into the text because a bind can carry only a value, not an
    // identifier; the order's key is bound.
    data::Value armazenado(const char* coluna, int seq = 1) {
        return valor(std::string("SELECT ") + coluna + " FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p",
                     binds({{"p", seq}}));
    }
};

// Read-only, the remittance client's speed button is disabled with the toolbar; push buttons stay.
TEST_F(SituacaoPedido, ConsultModeDisablesTheSpeedButtons) {
    abre(1);
    EXPECT_EQ(habilitadosEmConsulta(*janela, {"SpeedButton4", "btnCalcular"}), std::vector<std::string>{"btnCalcular"});
    EXPECT_TRUE(janela->B_Sair->enabled());
}

TEST_F(SituacaoPedido, ClosingStoresTheOrderClosedAndTheButtonReopens) {
    abre(1);
    janela->B_FecharPedidoClick();
    EXPECT_EQ(data::valueAsInteger(armazenado("FECHADO")), 1);
    EXPECT_EQ(data::valueAsInteger(armazenado("REVALIDAR_PEDIDO")), 0);
    EXPECT_EQ(janela->B_FecharPedido->caption(), "&Reabrir");
    // Closed means locked for changes but not for reading: the items grid stays enabled so that
    // the clerk can still move through it, while the edit field is disabled.
    EXPECT_FALSE(janela->alterarPedido());
    EXPECT_TRUE(janela->grdItens->enabled());
    EXPECT_FALSE(janela->DBEdit6->enabled());
}

TEST_F(SituacaoPedido, TheDatabasesRefusalLeavesTheOrderOpen) {
    exec("DELETE FROM KALDO_VEN.ITEM_PEDIDO");
    abre(1);
    // The window's own refusal shows its message first and then raises Abort, which carries no
    // text for the user, so the text is looked up among the messages. The database's refusal
    // further down is the other kind, with its text in the exception.
    EXPECT_THROW(janela->fecharPedido(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! É Necessário informar os itens do pedido.");
    fecha();
    // VALIDAR_PEDIDO's text arrives as a database error.
    pedido(2);
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = NULL WHERE SEQUENCIAL_PEDIDO = 2");
    // List and window are put together by hand here: the window works on the list's MainTable, so
    // that has to be assigned after AbrePedido and before Altera and show.
    lista = new TF_DigitacaoPedido(nullptr);
    lista->AbrePedido(1, 2, rtl::DateTime::encode(2024, 6, 12));
    janela = new TF_DigitacaoPedidoDetalhe(nullptr);
    janela->MainTable = lista->MainTable;
    janela->Altera();
    janela->show();
    lista->validarGravacaoPedido = false;   // the record's own checks would stop first
    try {
        janela->fecharPedido();
        FAIL() << "closing should fail";
    } catch (const data::DatabaseError& e) {
        // Searched for rather than compared, so that anything the database puts around the
        // procedure's text does not matter.
        EXPECT_NE(std::string(e.what()).find("O pedido não possui cliente."), std::string::npos);
    }
    EXPECT_EQ(data::valueAsInteger(armazenado("FECHADO", 2)), 0);
}

// The client's order number of a derived order is stored as the field is left, with
// nothing left held while the clerk goes on editing.
TEST_F(SituacaoPedido, ADerivedOrdersClientNumberIsStoredAsTheFieldIsLeft) {
    // A filled origin is what makes the order a derived one; no order 99 is inserted for it.
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_PEDIDO_ORIGEM = 99 WHERE SEQUENCIAL_PEDIDO = 1");
    abre(1);
    // The number is text: its leading zeros have to survive the way to the table and back.
    Pedidos::registro().fieldByName("PEDIDO_CLIENTE").setString("00452");
    janela->DBEdit12Exit();
    EXPECT_FALSE(mem.connection().changesHeld());
    EXPECT_EQ(data::valueAsString(armazenado("PEDIDO_CLIENTE")), "00452");
}

TEST_F(SituacaoPedido, SavingAsksWhetherToCloseAndNoKeepsItOpen) {
    abre(1);
    ui.answerNext("Fechar o pedido?", ui::Result_No);
    janela->B_GravaClick();
    EXPECT_EQ(data::valueAsInteger(armazenado("FECHADO")), 0);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(SituacaoPedido, AnOrderOnALoadListClosesItselfWithoutTheQuestion) {
    // The load list number alone is enough for this; no ROMANEIO row is inserted for 77.
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 77");
    abre(1);
    janela->B_GravaClick();
    EXPECT_EQ(data::valueAsInteger(armazenado("FECHADO")), 1);
    // Looks through the whole message history, because the question could have come before some
    // later message.
    for (const auto& m : ui.messages()) EXPECT_NE(m.text, "Fechar o pedido?");
}

TEST_F(SituacaoPedido, ReopeningNeedsThePermissionAndAnUnsealedLoadList) {
    exec("UPDATE KALDO_VEN.PEDIDO SET FECHADO = 1");
    exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 0");
    abre(1);
    EXPECT_EQ(janela->B_FecharPedido->caption(), "&Reabrir");
    EXPECT_THROW(janela->reabrirPedido(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! Usuário sem permissão para Reabrir pedido. Verifique!");
    // The window stays open while the permission and the load list change underneath it. The next
    // refusal names the seal instead of the permission, so reabrirPedido has to read both afresh
    // at each call.
    exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 1");
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, PLACA_VEICULO, NUMERO_LACRE) VALUES (77, 'ABC1D23', 'L-1')");
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 77");
    EXPECT_THROW(janela->reabrirPedido(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Operação não permitida! O Pedido 1 já teve seu romaneio encerrado ao receber o lacre.");
    // The order remains on load list 77; with the seal gone it may be reopened, so the seal is the
    // obstacle and not the list.
    exec("UPDATE KALDO_VEN.ROMANEIO SET NUMERO_LACRE = NULL");
    janela->reabrirPedido();
    EXPECT_EQ(data::valueAsInteger(armazenado("FECHADO")), 0);
    EXPECT_EQ(janela->B_FecharPedido->caption(), "&Fechar");
    // the clerk edits the reopened order with nothing held; the mark goes with the save
    EXPECT_FALSE(mem.connection().changesHeld());
    EXPECT_EQ(data::valueAsInteger(armazenado("REVALIDAR_PEDIDO")), 0);
    // closed again at once, the order is not left marked by the closing's own saves
    janela->B_FecharPedidoClick();
    EXPECT_EQ(data::valueAsInteger(armazenado("FECHADO")), 1);
    EXPECT_EQ(data::valueAsInteger(armazenado("REVALIDAR_PEDIDO")), 0);
    janela->reabrirPedido();
    // Reopening by itself left the mark at 0; this first save after it sets the mark to 1. Closing
    // straight after reopening, as above, must leave it at 0.
    janela->Grava();
    EXPECT_EQ(data::valueAsInteger(armazenado("REVALIDAR_PEDIDO")), 1);
}

TEST_F(SituacaoPedido, ACardOrderSentToTheAcquirerIsNotReopened) {
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (31, 'CT', 'CARTAO')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA) VALUES (5, 31)");
    // The order is closed and uses the species of type CT inserted above. The message checked
    // below tells this refusal from those for the permission or the seal, which raise the same
    // Abort.
    exec("UPDATE KALDO_VEN.PEDIDO SET FECHADO = 1, ID_ESPECIE_COBRANCA = 31, CARTAO_SITUACAO = 'P'");
    abre(1);
    EXPECT_THROW(janela->reabrirPedido(), rtl::Abort);
    EXPECT_NE(ui.lastMessage()->text.find("Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento"),
              std::string::npos);
}

TEST_F(SituacaoPedido, ReopeningADistributedOrderUndoesItsDistribution) {
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (101, 101, 'LOJA', 1)");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE) VALUES (101, 101)");
    exec("UPDATE KALDO_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1");
    exec("INSERT INTO KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO, CODIGO_CLIENTE_1,"
         " QUANTIDADE_1) VALUES (1, 101, 101, 4)");
    // Turns the distribution row into an order of its own with origin 1 and leaves the distributed
    // order in situation C. The two ASSERTs check this start, so that the changes seen later can
    // only come from the reopening.
    exec("BEGIN KALDO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(1); COMMIT; END;");
    // Limited to order 1 because the generated order is now in the same table.
    exec("UPDATE KALDO_VEN.PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = 1");
    ASSERT_EQ(data::valueAsString(armazenado("SITUACAO")), "C");
    ASSERT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 1")), 1);
    abre(1);
    janela->reabrirPedido();
    EXPECT_EQ(data::valueAsString(armazenado("SITUACAO")), "A");
    EXPECT_TRUE(armazenado("DATA_CANCELAMENTO").isNull());
    EXPECT_EQ(data::valueAsInteger(armazenado("FECHADO")), 0);
    // The generated order is deleted, not merely cancelled: no row with origin 1 remains.
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 1")), 0);
}

TEST_F(SituacaoPedido, AMixOrderClosesWithItsItemsRoundedToEven) {
    exec("UPDATE KALDO_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = 1, TIPO_QTDE_NEGOCIADA = 'P'");
    // The total must reach the planned quantity before any rounding: 8.6 against 9 is refused
    // although it would round to 9. On closing, the total rounded half to even replaces the
    // planned quantity, so 8.5 is stored as 8 and 9.5 as 10. A refused order keeps its planned 9.
    struct Caso {
        double prevista, total;
        bool fecha;
        double guardada;
    } casos[] = {{8, 8.5, true, 8}, {9, 8.5, false, 9}, {9, 8.6, false, 9}, {9, 9.5, true, 10}};
    for (const Caso& c : casos) {
        // Each round sets the quantities and reopens the order in the table before the window
        // loads it, and ends by closing the window so that the next round reads fresh data. The
        // member c.fecha is the expected outcome; the call fecha() closes the window.
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = :q", binds({{"q", c.total}}));
        exec("UPDATE KALDO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = :q, FECHADO = 0", binds({{"q", c.prevista}}));
        abre(1);
        if (c.fecha) {
            janela->fecharPedido();
        } else {
            EXPECT_THROW(janela->fecharPedido(), rtl::Abort);
            EXPECT_EQ(ui.lastMessage()->text, "Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! Ajuste a "
                                              "Quantidade Prevista para realizar o Fechamento do Pedido!");
        }
        EXPECT_EQ(data::valueAsInteger(armazenado("FECHADO")), c.fecha ? 1 : 0) << c.prevista << " / " << c.total;
        EXPECT_DOUBLE_EQ(data::valueAsFloat(armazenado("QUANTIDADE_PREVISTA")), c.guardada) << c.prevista << " / " << c.total;
        fecha();
    }
}

class PedidoMinimo : public SituacaoPedido {
protected:
    // Runs after the base constructor, so order 1 already exists. The seeded order is worth less
    // than 80, which is what the refusals below rest on.
    PedidoMinimo() { exec("UPDATE KALDO_FIN.ESPECIE_COBRANCA_REPRES SET PEDIDO_MINIMO = 80"); }
};

TEST_F(PedidoMinimo, SavingBelowTheMinimumIsRefused) {
    abre(1);
    EXPECT_THROW(janela->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "O Valor do pedido está abaixo do valor mínimo ( 80,00 ) para a Espécie Pagamento ( 30 )!");
    // Abort leaves the save half way, and the flag must be down again by then, or the window would
    // still count as saving.
    EXPECT_FALSE(janela->GravandoPedido);
}

TEST_F(PedidoMinimo, LeavingBelowTheMinimumOffersToDeleteTheItems) {
    abre(1);
    ui.answerNext("Deseja continuar digitando o pedido?", ui::Result_OK);
    bool pode = true;
    // The answer comes back through pode. OK means go on typing, so closing is denied and the item
    // stays.
    janela->FormCloseQuery(pode);
    EXPECT_FALSE(pode);
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO")), 1);
    ui.answerNext("Deseja continuar digitando o pedido?", ui::Result_Cancel);
    // Enters with pode still false from the first call, so the handler has to set it to true
    // itself. Cancel gives up the order's items and lets the window close.
    janela->FormCloseQuery(pode);
    EXPECT_TRUE(pode);
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO")), 0);
    EXPECT_FALSE(armazenado("NUMERO_PEDIDO").isNull());   // the order stays
}

TEST_F(PedidoMinimo, AClientWithSpeciesOfItsOwnOrItemsShippedWithoutQuantityAreNotChecked) {
    // Shipped with a quantity of 0. That the save gets as far as the closing question is the proof
    // that the minimum of 80 did not stop it.
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = 0");
    abre(1);
    ui.answerNext("Fechar o pedido?", ui::Result_No);
    janela->B_GravaClick();
    EXPECT_TRUE(ui.scriptDone());
}

// Only a shipped quantity of 0 lifts the minimum; an item without one is checked.
TEST_F(PedidoMinimo, AShippedItemWithoutAShippedQuantityKeepsTheMinimum) {
    // NULL must not be read as 0 here, or this item would lift the minimum like the one in the
    // test before.
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = NULL");
    abre(1);
    EXPECT_THROW(janela->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "O Valor do pedido está abaixo do valor mínimo ( 80,00 ) para a Espécie Pagamento ( 30 )!");
}

TEST_F(SituacaoPedido, NovoAsksWhetherToCloseAnOrderOnNoLoadListAlsoWhenItIsClosed) {
    exec("UPDATE KALDO_VEN.PEDIDO SET FECHADO = 1");
    abre(1);
    ui.answerNext("Fechar o pedido?", ui::Result_No);
    // The closed state does not spare the question; what decides is that the order is on no load
    // list.
    janela->B_NovoClick();
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(SituacaoPedido, NovoSavesAndStartsTheNextOrderInTheSameWindow) {
    abre(1);
    // Left unsaved on purpose: finding it in the table afterwards shows that Novo stored the old
    // order before starting the new one.
    registro().fieldByName("OBS_CONT").setString("FILIAL 2");
    ui.answerNext("Fechar o pedido?", ui::Result_No);
    janela->B_NovoClick();
    EXPECT_EQ(data::valueAsString(armazenado("OBS_CONT")), "FILIAL 2");
    EXPECT_EQ(registro().state(), data::DatasetState::Insert);
    // The new record has its key while still being inserted, before any save.
    EXPECT_GT(registro().fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 1);
    // The client check must start over, or the previous client's result would count for the new
    // order.
    EXPECT_FALSE(janela->Cliente_OK);
    EXPECT_TRUE(janela->DBEdit4->enabled());
    EXPECT_TRUE(lista->novo);
}

// ------------------------------------------------------------------ registry situation

class CadastroFalso : public orders::ConsultaCadastro {
public:
    // Scripts one outcome for each query, whatever is asked: with falha set the query throws and
    // resposta is never returned, otherwise resposta is the answer.
    explicit CadastroFalso(int resposta, bool falha = false) : resposta_(resposta), falha_(falha) {}
    int ConsultaCNPJ(const std::string&, const std::string&, const data::Value&) override {
        if (falha_) throw rtl::Exception("Conexão com eDoc falhou");
        return resposta_;
    }
    std::string XMLCadastro() const override { return "<retConsCad/>"; }

private:
    int resposta_;
    bool falha_;
};

// Sets up the two conditions for a registry query: the client is of person type J and the order's
// category asks for the consultation. Tests switch the first one off or choose the answer through
// registro.
class SituacaoSefaz : public SituacaoPedido {
protected:
    SituacaoSefaz() {
        exec("UPDATE KALDO_FIN.CLIENTE SET TIPO_PESSOA = 'J'");
        exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = 1");
    }
    // The factory is set for the whole program and outlives the fixture, so it is emptied here to
    // keep a scripted answer from reaching the next test.
    ~SituacaoSefaz() override { orders::setFabricaConsultaCadastro({}); }
    // Hides the inherited registro(), which is why the order's record is reached as
    // Pedidos::registro() in this fixture and its tests. The lambda copies both values because the
    // factory is called long after this method has returned.
    void registro(int resposta, bool falha = false) {
        orders::setFabricaConsultaCadastro(
            [=](ui::Component*) { return std::make_unique<CadastroFalso>(resposta, falha); });
    }
    // A new order of the client saved through the window.
    void gravaNovo() {
        novo();
        data::Query& q = Pedidos::registro();
        for (auto [c, v] : {std::pair{"CODIGO_ENTIDADE_REPRESENTANTE", 50}, std::pair{"CODIGO_REPRESENTANTE", 5},
                            std::pair{"CODIGO_ENTIDADE_CLIENTE", 100}, std::pair{"CODIGO_CLIENTE", 100},
                            std::pair{"SEQUENCIAL_CATEGORIA_PEDIDO", 1}, std::pair{"CODIGO_CONDICAO_PAGAMENTO", 20},
                            std::pair{"ID_ESPECIE_COBRANCA", 30}})
            q.fieldByName(c).setInteger(v);
        q.fieldByName("NUMERO_TABELA").setString("10");
        // The query runs within this save, so the registry answer has to be installed before
        // gravaNovo is called.
        janela->Grava();
    }
    long long conta(const char* tabela) {
        return data::valueAsInteger(valor(std::string("SELECT COUNT(*) FROM ") + tabela));
    }
};

TEST_F(SituacaoSefaz, AnIndividualIsEnabledWithoutAQuery) {
    exec("UPDATE KALDO_FIN.CLIENTE SET TIPO_PESSOA = 'F'");
    // Answer 1 would block the client, as the next test shows, so an H here proves that nothing
    // was asked.
    registro(1);
    gravaNovo();
    EXPECT_EQ(Pedidos::registro().fieldByName("SITUACAO_SINTEGRA").asString(), "H");
    EXPECT_EQ(conta("KALDO_FIN.OCORRENCIA_CLIENTE"), 0);
}

TEST_F(SituacaoSefaz, AnInactiveRegistrationBlocksTheClient) {
    registro(1);
    gravaNovo();
    EXPECT_EQ(Pedidos::registro().fieldByName("SITUACAO_SINTEGRA").asString(), "B");
    // The block leaves two traces, the occurrence with its file name and an entry in the client's
    // block history. The other answers are told apart by which of these they write.
    EXPECT_EQ(conta("KALDO_FIN.OCORRENCIA_CLIENTE"), 1);
    EXPECT_EQ(data::valueAsString(valor("SELECT NOME_ARQUIVO FROM KALDO_FIN.OCORRENCIA_CLIENTE")),
              "4599741800015312062024.xml");
    EXPECT_EQ(data::valueAsInteger(valor("SELECT TIPO_MOTIVO FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE")), 7);
    // A client blocked by the answer cannot be enabled by hand, unlike one whose query failed.
    EXPECT_FALSE(janela->btnHabilitaPedido->enabled());
    // The next save is refused by the block.
    Pedidos::registro().edit();
    Pedidos::registro().fieldByName("OBS_CONT").setString("X");
    EXPECT_THROW(janela->Grava(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Não é possível realizar esta operação com um Cliente Bloqueado!");
}

TEST_F(SituacaoSefaz, AnOrderRefusedAfterTheQueryRecordsNothing) {
    registro(1);
    // The answer alone would record an occurrence and a block. The inactive entity stops the save
    // after the query, and both must vanish with it.
    exec("UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 100");
    EXPECT_THROW(gravaNovo(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    EXPECT_EQ(conta("KALDO_FIN.OCORRENCIA_CLIENTE"), 0);
    EXPECT_EQ(conta("KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE"), 0);
}

TEST_F(SituacaoSefaz, AnAnswerWithoutRegistrationStillEnablesAndRecords) {
    registro(-1);
    gravaNovo();
    EXPECT_EQ(Pedidos::registro().fieldByName("SITUACAO_SINTEGRA").asString(), "H");
    EXPECT_EQ(conta("KALDO_FIN.OCORRENCIA_CLIENTE"), 1);
    // The answer is recorded as an occurrence, but no block goes with it, so the client's later
    // saves are not refused on its account.
    EXPECT_EQ(conta("KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE"), 0);
}

TEST_F(SituacaoSefaz, AFailingQueryLeavesTheOrderToBeEnabledByHand) {
    // The 0 is never returned, since the query throws. The exception must not stop the save: the
    // order is stored with N and without an occurrence, and the button is left enabled for the
    // manual release.
    registro(0, true);
    gravaNovo();
    EXPECT_EQ(Pedidos::registro().fieldByName("SITUACAO_SINTEGRA").asString(), "N");
    EXPECT_EQ(conta("KALDO_FIN.OCORRENCIA_CLIENTE"), 0);
    EXPECT_TRUE(janela->btnHabilitaPedido->enabled());
    EXPECT_EQ(janela->txtSituacaoConsultaSefaz->caption(), "Não foi possível consultar...");
}

// Without a lookup of its own the order list asks the registry window, which without the
// company's manager settings finds no registration: the client counts as exempt.
TEST_F(SituacaoSefaz, TheRegistryWindowAnswersWhenNoLookupIsInstalled) {
    gravaNovo();
    EXPECT_EQ(Pedidos::registro().fieldByName("SITUACAO_SINTEGRA").asString(), "H");
    EXPECT_EQ(conta("KALDO_FIN.OCORRENCIA_CLIENTE"), 1);
}

TEST_F(SituacaoSefaz, TheRemittanceClientsOldBlockShowsItsPanel) {
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = 1");
    // An older entry with the same reason number 7 that the registry block writes, but of type L.
    // It has to bring up the panel even though the client's new answer is H.
    exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO, TIPO_MOTIVO)"
         " VALUES (1, 100, DATE '2023-01-01', 'L', 7)");
    registro(0);
    abre(1);
    EXPECT_TRUE(janela->tabRemessaContaOrdem->tabVisible());
    Pedidos::registro().fieldByName("CODIGO_CLIENTE_REMESSA").setInteger(100);
    // the consultation runs as a step of the order's save, whose transaction the test holds
    db.startTransaction();
    lista->ConsultaClienteNotaRemessaSituacaoSEFAZ();
    db.commit();
    EXPECT_EQ(Pedidos::registro().fieldByName("SITUACAO_SEFAZ_REMESSA").asString(), "H");
    EXPECT_TRUE(janela->tabRemessaContaOrdemPanelSituacaoSEFAZ->visible());
    Pedidos::registro().fieldByName("CODIGO_CLIENTE_REMESSA").clear();
    // Without a client there is nothing to consult, and this call runs with no transaction open.
    // It must still clear the situation and hide the panel that the first call left.
    lista->ConsultaClienteNotaRemessaSituacaoSEFAZ();
    EXPECT_TRUE(Pedidos::registro().fieldByName("SITUACAO_SEFAZ_REMESSA").isNull());
    EXPECT_FALSE(janela->tabRemessaContaOrdemPanelSituacaoSEFAZ->visible());
}

class HabilitaPedido : public SituacaoPedido {
protected:
    // The confirmation dialog opens a session of its own, so a driver is installed whose login
    // works on the SQLite handle of the running connection. The second user then sees the same
    // data. The order starts at N, the situation a failed query leaves, from which it can be
    // enabled.
    HabilitaPedido() {
        data::Driver d;
        d.attach = [](void* h) { return sqlite::attach(static_cast<sqlite3*>(h)); };
        d.login = [](const data::LoginRequest& r) -> std::unique_ptr<data::Connection> {
            return sqlite::openSession(static_cast<sqlite3*>(r.peerHandle), r.user, r.password);
        };
        data::setDriver(d);
        standin::createUser(mem.connection(), "SUPERVISOR", "segredo1", 9);
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, LIBERA_PEDIDO_SEM_SINTEGRA)"
             " VALUES (2, 'SUPERVISOR', 1)");
        exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'N'");
    }
    // The driver is shared by the whole program, so it is taken out again after each test.
    ~HabilitaPedido() override { data::setDriver({}); }
    // Only scripts the dialog and must come before the click that opens it. Where a reason dialog
    // follows, its script is registered second, in the order the windows appear.
    void login(const char* usuario) {
        ui.onModal<TF_Login_Confirmacao>([usuario](TF_Login_Confirmacao& l) {
            l.Usuario->setText(usuario);
            // Typed with a capital S although the user was created with a small one: the login is
            // expected to open all the same.
            l.Senha->setText(std::string(usuario) == "SUPERVISOR" ? "Segredo1" : "x");
            l.B_OK->click();
        });
    }
};

TEST_F(SituacaoPedido, TheReasonDialogConfirmsOnlyThroughOkOrEsc) {
    // Each case closes the dialog in another way and compares its ok flag. Only the way out
    // decides: a typed reason does not count after Cancelar or the close box, while text of blanks
    // and a line break passes through Esc.
    struct Caso {
        const char* nome;
        const char* texto;
        void (*fecha)(TF_MotivoSintegra&);
        bool ok;
    } casos[] = {
        {"Esc is Ok; blanks are a reason", " \r\n", [](TF_MotivoSintegra& m) { m.Sair1->click(); }, true},
        {"Cancelar after typing", "motivo", [](TF_MotivoSintegra& m) { m.SpeedButton1->click(); }, false},
        {"the close box", "motivo", [](TF_MotivoSintegra& m) { m.close(); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui::Released<TF_MotivoSintegra> d(new TF_MotivoSintegra(nullptr));
        // Capturing c by reference is sound because showModal runs the script before this round of
        // the loop ends.
        ui.onModal<TF_MotivoSintegra>([&c](TF_MotivoSintegra& m) {
            m.Memo1->setText(c.texto);
            c.fecha(m);
        });
        d->showModal();
        EXPECT_TRUE(ui.scriptDone());
        EXPECT_EQ(d->ok, c.ok);
    }
}

TEST_F(HabilitaPedido, OnlyAUserWithThePermissionMayEnable) {
    abre(1);
    // No login is scripted: the refusal has to come from the permission of the user at the window
    // before any dialog opens.
    janela->btnHabilitaPedidoClick();
    EXPECT_EQ(ui.lastMessage()->text, "Usuário sem permissão para Habilitar o Pedido");
    for (const auto& w : ui.windows()) EXPECT_FALSE(w.modal) << w.className;   // no login asked
}

TEST_F(HabilitaPedido, AConfirmedReasonEnablesTheOrder) {
    // VENDAS is the user at the window and SUPERVISOR the one who confirms; the permission is
    // needed on the first.
    exec("UPDATE KALDO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'VENDAS'");
    abre(1);
    login("SUPERVISOR");
    ui.onModal<TF_MotivoSintegra>([&](TF_MotivoSintegra& m) {
        m.B_Sair->click();
        // The memo is still empty, so Ok must not close the dialog. The script goes on in the same
        // window, types a reason and clicks again.
        EXPECT_FALSE(m.closeModal());
        EXPECT_EQ(ui.lastMessage()->text, "Informe um Motivo!");
        m.Memo1->setText("Cliente regular, consulta fora do ar");
        m.B_Sair->click();
    });
    janela->btnHabilitaPedidoClick();
    EXPECT_TRUE(ui.scriptDone());
    // F marks an order enabled by a user, as against the H that the registry consultation gives.
    EXPECT_EQ(data::valueAsString(armazenado("SITUACAO_SINTEGRA")), "F");
    EXPECT_EQ(janela->txtSituacaoConsultaSefaz->caption(), "HABILITADO PELO USUÁRIO");
    // Joins both columns into one value, so a single read checks the typed reason and the kind of
    // consultation.
    EXPECT_EQ(data::valueAsString(valor("SELECT HISTORICO || '/' || TIPO_CONSULTA FROM KALDO_FIN.OCORRENCIA_CLIENTE")),
              "Cliente regular, consulta fora do ar/O");
    EXPECT_FALSE(janela->btnHabilitaPedido->enabled());
}

// The reason's occurrence goes with the order's save: a refused save shows its box with
// nothing written, and the next save stores both.
TEST_F(HabilitaPedido, TheReasonIsStoredWithTheSaveThatEnablesTheOrder) {
    exec("UPDATE KALDO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'VENDAS'");
    // Blocks the client of order 1, whichever it is, so that the save behind the button is refused
    // after the reason has been confirmed.
    exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO, TIPO_MOTIVO)"
         " SELECT 1, CODIGO_CLIENTE, DATE '2023-01-01', 'B', 1 FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1");
    abre(1);
    login("SUPERVISOR");
    ui.onModal<TF_MotivoSintegra>([](TF_MotivoSintegra& m) {
        m.Memo1->setText("Consulta fora do ar");
        m.B_Sair->click();
    });
    janela->btnHabilitaPedidoClick();
    EXPECT_EQ(ui.lastMessage()->text, "Não é possível realizar esta operação com um Cliente Bloqueado!");
    EXPECT_EQ(data::valueAsString(armazenado("SITUACAO_SINTEGRA")), "N");
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_FIN.OCORRENCIA_CLIENTE")), 0);
    exec("DELETE FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    // No dialog is scripted this time: the window still holds the confirmed reason, and this save
    // writes it together with the situation F.
    janela->Grava();
    EXPECT_EQ(data::valueAsString(armazenado("SITUACAO_SINTEGRA")), "F");
    EXPECT_EQ(data::valueAsString(valor("SELECT HISTORICO FROM KALDO_FIN.OCORRENCIA_CLIENTE")), "Consulta fora do ar");
    // Once stored, the reason must be let go, or each further save would add the same occurrence
    // again; the count stays at 1.
    janela->Grava();
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_FIN.OCORRENCIA_CLIENTE")), 1);
}

// Only the user at the window needs the permission; the confirming login only has to open.
TEST_F(HabilitaPedido, TheConfirmingUserNeedsNoPermissionOfHisOwn) {
    exec("UPDATE KALDO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'VENDAS'");
    exec("UPDATE KALDO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 0 WHERE USERNAME = 'SUPERVISOR'");
    abre(1);
    login("SUPERVISOR");
    ui.onModal<TF_MotivoSintegra>([](TF_MotivoSintegra& m) {
        m.Memo1->setText("Consulta fora do ar");
        m.B_Sair->click();
    });
    janela->btnHabilitaPedidoClick();
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(data::valueAsString(armazenado("SITUACAO_SINTEGRA")), "F");
}

} // namespace
