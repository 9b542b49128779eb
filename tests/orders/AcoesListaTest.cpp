// The order list's actions: cancelling with a reason (and the card link), moving an order to
// another company, the load-list window on the listed orders, the saved situation choices, and
// the reason dialog of an order enabled without the tax authority.
#include "billing/U_Adiciona_Pedido_Romaneio.h"
#include "framework/bases/U_Preview.h"
#include "orders/U_DigitacaoPedidoCancelamento.h"
#include "orders/U_DigitacaoPedidoMover.h"
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"
#include "orders/U_MotivoSintegra.h"
#include "platform/net/testing/StandinServer.h"
#include "tests/orders/Fixture.h"

namespace {

using net::testing::Reply;

class AcoesLista : public Pedidos {
protected:
    AcoesLista() {
        ui.acknowledgeOkBoxes();
        // Gives the user the right to cancel, on which the cancel button depends. The update has
        // no condition, so it reaches whatever employees the base fixture created.
        exec("UPDATE KALDO_RH.FUNCIONARIO SET CANCELAR_PEDIDO = 1");
        // Reason 1 is the system's own and must stay out of the dialog; reason 4 is the one the
        // tests choose. Its id differs from its position in the box, so storing the position by
        // mistake would be noticed.
        exec("INSERT INTO KALDO_VEN.MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES (1, 'SISTEMA')");
        exec("INSERT INTO KALDO_VEN.MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES (4, 'SEM ESTOQUE')");
    }
    // Opens the list and moves to the given order, since the actions work on the current row. The
    // check is EXPECT_TRUE because the ASSERT macros return without a value and cannot be used in
    // a function that returns a reference.
    TF_DigitacaoPedido& mostra(int pedidoAtual) {
        lista = new TF_DigitacaoPedido(nullptr);
        lista->show();
        EXPECT_TRUE(lista->MainTable->locate("SEQUENCIAL_PEDIDO", data::Value(pedidoAtual)));
        return *lista;
    }
    // Reads the order's row directly, so the answer does not depend on what the open list has
    // loaded.
    std::string situacao(int p) {
        return data::valueAsString(
            valor("SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p", binds({{"p", p}})));
    }
    // The cancel dialog: the reason chosen by its text, then "Confirmar".
    void cancelaCom(const char* motivo) {
        // The handler runs later, after this method has returned, so the pointer is captured by
        // value. The callers pass string literals, which live long enough.
        ui.onModal<TF_DigitacaoPedidoCancelamento>([motivo](TF_DigitacaoPedidoCancelamento& d) {
            const auto& itens = d.cbMotivo->items();
            // A reason that is not in the box leaves the selection as it was, and confirming would
            // then be refused for lack of a reason.
            for (size_t i = 0; i < itens.size(); ++i)
                if (itens[i] == motivo) d.cbMotivo->select(int(i));
            d.btnConfirmar->click();
        });
    }
};

// Goes through the dialog twice: a confirmation without a reason is refused, then one with a
// reason is accepted.
TEST_F(AcoesLista, CancellingAsksTheReasonAndCancelsAsOfTheServersClock) {
    pedido(1);
    mostra(1);
    ui.answerNext("Deseja cancelar o pedido selecionado ?", ui::Result_Yes);
    ui.onModal<TF_DigitacaoPedidoCancelamento>([&](TF_DigitacaoPedidoCancelamento& d) {
        // A blank first row, and the system's own reason is not offered.
        EXPECT_EQ(d.cbMotivo->items(), (std::vector<std::string>{"", "SEM ESTOQUE"}));
        d.btnConfirmar->click();
        EXPECT_EQ(ui.lastMessage()->text, "É Necessário Informar o Motivo de Cancelamento!");
        EXPECT_EQ(d.modalResult(), ui::Result_None);   // the dialog stays open
        // Row 0 is the blank one, so row 1 is "SEM ESTOQUE". The order must end up with that
        // reason's id, 4, as the string below shows.
        d.cbMotivo->select(1);
        d.btnConfirmar->click();
    });
    lista->B_Cancela->click();
    EXPECT_TRUE(ui.scriptDone());
    // Situation, reason and time are joined into one value so that a single comparison covers what
    // the cancellation wrote.
    EXPECT_EQ(data::valueAsString(valor("SELECT SITUACAO || '/' || SEQUENCIAL_MOTIVO_CANCELAMENTO || '/' ||"
                                        " TO_CHAR(DATA_CANCELAMENTO, 'DD/MM/YYYY HH24:MI') FROM KALDO_VEN.PEDIDO")),
              "C/4/12/06/2024 10:30");
    EXPECT_EQ(lista->MainTable->fieldByName("SITUACAO_PED").asString(), "Cancelado");   // the list was reopened
}

// Goes through situations that stop a cancellation before the reason dialog. A null final message
// means that the user's own "no" ended the action, so there is no closing text to compare. The
// statement on DUAL prepares nothing; it fills the place of a preparation where none is needed.
TEST_F(AcoesLista, RefusalsAndQuestionsBeforeTheReason) {
    struct Caso {
        const char* nome;
        const char* preparo;
        std::vector<std::pair<const char*, ui::ModalResult>> respostas;
        const char* mensagemFinal;
    };
    const Caso casos[] = {
        {"bulletin", "INSERT INTO KALDO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV,"
                     " SEQUENCIAL_PEDIDO) VALUES (1, 77, 1)",
         {{"Deseja cancelar", ui::Result_Yes}},
         "Não é possivel Cancelar o Pedido 1, ele esta vinculado ao Boletim de Ocorrencia 77"},
        {"re-invoicing row without a bulletin",
         "INSERT INTO KALDO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, SEQUENCIAL_PEDIDO) VALUES (1, 1)",
         {{"Deseja cancelar", ui::Result_Yes}},
         "Não é possivel Cancelar o Pedido 1, ele esta vinculado ao Boletim de Ocorrencia "},
        {"route planner", "INSERT INTO KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO,"
                          " ID_RETORNO_ROTEIRIZADOR, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (3, 9, 1, 1)",
         {{"Deseja cancelar", ui::Result_Yes},
          {"O pedido que está tentando cancelar está vinculado ao roteirizador 9, deseja realmente cancelar o pedido?",
           ui::Result_No}},
         nullptr},
        {"live invoice", "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO,"
                         " CODIGO_EMPRESA) VALUES (5, 1, 123, 'I', 1)",
         {{"Deseja cancelar", ui::Result_Yes}},
         "É necessário cancelar a(s) nota(s) referente(s) a este pedido! "},
        {"user says no", "SELECT 1 FROM DUAL", {{"Deseja cancelar", ui::Result_No}}, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        pedido(1, 1, "A", 1);
        exec(c.preparo);
        mostra(1);
        // Answers are queued in the order in which the questions appear. For the route planner the
        // first is "yes" and the second "no", so the order must survive on the second answer.
        for (auto [t, r] : c.respostas) ui.answerNext(t, r);
        lista->B_CancelaClick();
        EXPECT_TRUE(ui.scriptDone());
        if (c.mensagemFinal) { EXPECT_EQ(ui.lastMessage()->text, c.mensagemFinal); }
        EXPECT_EQ(situacao(1), "A");
        // The situation alone would not show whether the user had been asked for a reason, so the
        // opened windows are searched for that dialog as well.
        for (const auto& w : ui.windows()) EXPECT_NE(w.className, "TF_DigitacaoPedidoCancelamento");
        fecha();
        // Rows that refer to the order go before the order itself. The next case creates order 1
        // again and would otherwise meet the leftovers of this one.
        for (const char* t : {"KALDO_VEN.BOLETIM_PEDIDO_REFATURADO", "KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO",
                              "KALDO_MAT.NOTA_SAIDA", "KALDO_VEN.ITEM_PEDIDO", "KALDO_VEN.PEDIDO"})
            exec(std::string("DELETE FROM ") + t);
    }
}

// Only invoices whose situation is other than "C" hold the order; one without a situation does not.
TEST_F(AcoesLista, AnInvoicedOrderWithItsInvoicesCancelledAsksOnceMore) {
    // The values are SQL literals, quotes included, because they are joined into the statement;
    // that way NULL can stand in the same place as 'C'.
    for (const char* sit : {"'C'", "NULL"}) {
        SCOPED_TRACE(sit);
        pedido(1, 1, "F", 1);
        exec(std::string("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO,"
                         " CODIGO_EMPRESA) VALUES (5, 1, 123, ") + sit + ", 1)");
        exec("UPDATE KALDO_VEN.PEDIDO SET DESCONTO_ESPECIAL = 100");   // billed without invoice value: "FATURADO"
        mostra(1);
        // The extra question depends on this condition, so the test stops here if the data did not
        // produce it, instead of failing later on an unused answer.
        ASSERT_EQ(lista->MainTable->fieldByName("CONDICAO_PEDIDO").asString(), "FATURADO");
        // Two questions come before the reason for an order in this condition: the usual one and a
        // second confirmation.
        ui.answerNext("Deseja cancelar", ui::Result_Yes);
        ui.answerNext("Confirma o cancelamento do pedido?", ui::Result_Yes);
        cancelaCom("SEM ESTOQUE");
        lista->B_CancelaClick();
        EXPECT_TRUE(ui.scriptDone());
        EXPECT_EQ(situacao(1), "C");
        fecha();
        for (const char* t : {"KALDO_MAT.NOTA_SAIDA", "KALDO_VEN.ITEM_PEDIDO", "KALDO_VEN.PEDIDO"})
            exec(std::string("DELETE FROM ") + t);
    }
}

class CancelaCartao : public AcoesLista {
protected:
    // Prepares an order paid by a card link. The role password and the user's login are written on
    // both sides, as the new session has to match them. The checkout member is already constructed
    // when this body runs, although it is declared below, so its address can be stored.
    CancelaCartao() {
        // The checkout works on a session of its own.
        setenv("BRENVO_KALDO_USER_ROLE_PASSWORD", "papel-de-teste", 1);
        standin::setRolePassword(mem.connection(), "papel-de-teste");
        standin::createUser(mem.connection(), "VENDAS", "senha-de-vendas", 7);
        db.params.setValue("USER NAME", "VENDAS");
        db.params.setValue("PASSWORD", "senha-de-vendas");
        data::setDriver(standin::sessionDriver());
        // The token is valid for another day. The tests count the requests exactly, and a call to
        // renew the token would add to that count.
        exec("INSERT INTO KALDO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, TOKEN, VALIDADE_TOKEN) VALUES (1, 'CIELO', :u,"
             " 'tk', SYSDATE + 1)",
             binds({{"u", checkout.url("/")}}));
        int id = 1;
        // The names are those under which the calls are looked up, and the paths are just the
        // common beginnings; the link or order number and endings such as "/void" are added for
        // the request, as the registered routes show.
        for (const auto& [r, caminho] : {std::pair{"ConsultarPagamentoIDLink", "api/public/v1/products"},
                                         std::pair{"CancelarTransacao", "api/public/v2/orders"},
                                         std::pair{"ExcluirLinkPagamento", "api/public/v1/products"}})
            exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO,"
                 " STORED_PROCEDURE) VALUES (:i, 1, :r, :c)",
                 binds({{"i", id++}, {"r", r}, {"c", caminho}}));
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO, TIPO_INTEGRACAO_API,"
             " ID_INTEGRACAO_API) VALUES (31, 'CT', 'CARTAO', 1, 1)");
        pedido(1, 1, "A", 1);
        // The order has a link but no order number yet, so the number must first be asked for. A
        // test that wants to skip that step sets ORDER_NUMBER_LINK itself.
        exec("UPDATE KALDO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 31, ID_LINK = 'lnk-9'");
    }
    // Queues the answer and the reason, then calls the handler directly, so an exception from the
    // checkout reaches the test that called this.
    void cancela() {
        mostra(1);
        ui.answerNext("Deseja cancelar", ui::Result_Yes);
        cancelaCom("SEM ESTOQUE");
        lista->B_CancelaClick();
    }
    net::testing::StandinServer checkout;
};

// The number ORD-5 in the first reply is what builds the path of the second request. Afterwards
// the order keeps that number and loses its link, which NVL shows as "-".
TEST_F(CancelaCartao, TheLinkIsAskedForItsOrderNumberVoidedAndDeleted) {
    checkout.on("GET", "/api/public/v1/products/lnk-9/payments", Reply::json(R"({"orders":[{"orderNumber":"ORD-5","payment":{"createdDate":"2024-06-12T13:00:00.000Z",)"
                            R"("status":"Pago","price":0}}]})"));
    checkout.on("PUT", "/api/public/v2/orders/ORD-5/void", Reply::json(R"({"status": 5})"));
    checkout.on("DELETE", "/api/public/v1/products/lnk-9", Reply::json("{}", 204));
    cancela();
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(checkout.requestCount(), 3u);
    EXPECT_EQ(situacao(1), "C");
    EXPECT_EQ(data::valueAsString(valor("SELECT ORDER_NUMBER_LINK || '/' || NVL(ID_LINK, '-') FROM KALDO_VEN.PEDIDO")),
              "ORD-5/-");
}

TEST_F(CancelaCartao, AFailingCallKeepsTheOrderAndNamesTheCall) {
    // With the number already stored, the link's payments are not asked for, and the void is the
    // first request.
    exec("UPDATE KALDO_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'ORD-5'");
    checkout.on("PUT", "/api/public/v2/orders/ORD-5/void", Reply::json(R"({"message":"Transação já capturada"})", 400));
    try {
        cancela();
        // Reached when no exception comes. FAIL returns from the test at once, so the checks after
        // the block do not run in that case.
        FAIL() << "the cancellation should stop";
    } catch (const std::exception& e) {
        const std::string erro = e.what();
        // A result of 0 means that the text starts with this prefix, which names the call that
        // failed; the server's own message comes somewhere after it.
        EXPECT_EQ(erro.rfind("Erro cancelamento Cielo (CancelarTransacao) \r", 0), 0u) << erro;
        EXPECT_NE(erro.find("Transação já capturada"), std::string::npos) << erro;
    }
    // The order is still active after the failed void, so a refusal by the checkout does not leave
    // an order cancelled here with its payment still standing.
    EXPECT_EQ(situacao(1), "A");
    EXPECT_EQ(checkout.requestCount(), 1u);   // the link is not deleted
}

// The user still answers the question and confirms a reason, since the script is used up, but the
// order keeps its situation and no request goes out.
TEST_F(CancelaCartao, ASpeciesNotIntegratedWithTheCardApiIsNeverCancelledHere) {
    exec("UPDATE KALDO_FIN.ESPECIE_COBRANCA SET TIPO_INTEGRACAO_API = 2 WHERE ID_ESPECIE_COBRANCA = 31");
    cancela();
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(situacao(1), "A");
    EXPECT_EQ(checkout.requestCount(), 0u);
}

// Three states of an order that stop the move with a message of their own, before the move dialog
// opens.
TEST_F(AcoesLista, MovingRefusesOrdersOnALoadListCancelledOrOpen) {
    struct Caso {
        const char* preparo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 44",
         "Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio 44! Por favor verifique."},
        {"UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'C'",
         "Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por favor verifique."},
        {"UPDATE KALDO_VEN.PEDIDO SET FECHADO = 0",
         "Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor verifique."},
    };
    // The load list is created once for the loop, because the clean-up at the end of a round
    // removes the order and its items but not this row.
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (44, 1)");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        pedido(1, 1, "A", 1);
        exec(c.preparo);
        mostra(1);
        lista->B_Mover->click();
        EXPECT_EQ(ui.lastMessage()->text, c.mensagem);
        for (const auto& w : ui.windows()) EXPECT_NE(w.className, "TF_DigitacaoPedidoMover");
        fecha();
        exec("DELETE FROM KALDO_VEN.ITEM_PEDIDO");
        exec("DELETE FROM KALDO_VEN.PEDIDO");
    }
}

TEST_F(AcoesLista, MovingCancelsTheOrderHereAndCopiesItToTheChosenCompany) {
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'FILIAL DOIS')");
    // The user needs access to company 2 for it to be offered as a target. Company 1, where the
    // order is, does not appear in the box.
    exec("INSERT INTO KALDO.EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('VENDAS', 2)");
    pedido(1, 2, "A", 1);
    mostra(1);
    // The question names the target company, so it can be asked just once the dialog has one. It
    // is queued here beforehand like the other answers.
    ui.answerNext("O Pedido 1 será cancelado na Empresa 1 e será movido para a Empresa 2. Confirma a operação?",
                  ui::Result_Yes);
    ui.onModal<TF_DigitacaoPedidoMover>([](TF_DigitacaoPedidoMover& d) {
        EXPECT_EQ(d.edtCliente->text(), "100 - " + F_DigitacaoPedido->MainTable->fieldByName("NOME_CLIENTE").asString());
        EXPECT_EQ(d.edtAgente->text(), "50 - CARLOS");
        EXPECT_EQ(d.edtCategoria->text(), "1 - VENDA");
        EXPECT_EQ(d.edtTotalPedido->text(), "100,00");
        EXPECT_EQ(d.cbEmpresaDestino->items(), (std::vector<std::string>{"( 02) FILIAL DOIS"}));
        // Nothing is selected before confirming: the single company offered is already the chosen
        // one.
        d.B_Confirmar->click();
    });
    lista->B_Mover->click();
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(situacao(1), "C");
    // The copy is found by its link back to order 1. The first 2 is the new company and the second
    // the number of items copied.
    EXPECT_EQ(data::valueAsString(valor("SELECT CODIGO_EMPRESA || '/' || (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I"
                                        " WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO P"
                                        " WHERE SEQUENCIAL_PEDIDO_ORIGEM = 1")),
              "2/2");
}

TEST_F(AcoesLista, WithOnlyOneCompanyTheMoveOffersNoTarget) {
    pedido(1, 1, "A", 1);
    mostra(1);
    ui.onModal<TF_DigitacaoPedidoMover>([](TF_DigitacaoPedidoMover& d) {
        EXPECT_TRUE(d.cbEmpresaDestino->items().empty());
        // Without a target this click neither moves the order nor closes the dialog, so the exit
        // button has to follow.
        d.B_Confirmar->click();   // nothing to confirm
        d.B_Sair->click();
    });
    lista->B_Mover->click();
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(situacao(1), "A");
}

TEST_F(AcoesLista, TheLoadListNeedsThePermissionAndSeesOnlyTheListedOrders) {
    pedido(1, 1, "A", 1);
    mostra(1);
    // The button is enabled by hand and the handler called directly, so the refusal seen here
    // comes from the handler's own check.
    lista->B_Carregamento->setEnabled(true);
    lista->B_CarregamentoClick();
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! Usuário sem permissão para gerar romaneio! Verifique!");

    exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_GERAR_ROM_TELA_PEDIDO = 1");
    // The list keeps the permission it has read, so the change in the table counts after this call
    // reads it again.
    lista->BuscaPermissaoUsuario();
    ui.onModal<TF_AdicionaPedidoRomaneio>([&](TF_AdicionaPedidoRomaneio& w) {
        // Both queries of the window are restricted through the rows that CLAUSULA_IN holds under
        // key 2. The numbers themselves are checked further down, after the window has closed.
        EXPECT_NE(w.Q_PedidosRegiao->text().find("CLAUSULA_IN WHERE CHAVE = 2"), std::string::npos);
        EXPECT_NE(w.Q_PedidosEquipe->text().find("CLAUSULA_IN WHERE CHAVE = 2"), std::string::npos);
        w.B_Sair->click();
    });
    lista->B_CarregamentoClick();
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(data::valueAsString(valor("SELECT LISTAGG(NUMERO, ',') FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2")), "1");
    // The flag must be down again once the window has closed.
    EXPECT_FALSE(lista->ChamadaTelaDetalhe);
}

TEST_F(AcoesLista, AnEmptyListIsExportedToo) {
    lista = new TF_DigitacaoPedido(nullptr);
    lista->show();
    ASSERT_TRUE(lista->MainTable->isEmpty());
    // Answers the file dialog with a cancel, so no file is written; that the dialog was opened at
    // all is what shows the empty list was not refused.
    ui.cancelFile();
    lista->btnExportaExcelClick();
    ASSERT_FALSE(ui.fileDialogs().empty());
    EXPECT_EQ(ui.fileDialogs().back().title, "Exportar dados do grid");
}

TEST_F(AcoesLista, AnEmptyListOpensTheLoadListWindowUnrestricted) {
    exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_GERAR_ROM_TELA_PEDIDO = 1");
    lista = new TF_DigitacaoPedido(nullptr);
    lista->show();
    lista->B_Carregamento->setEnabled(true);
    ui.onModal<TF_AdicionaPedidoRomaneio>([&](TF_AdicionaPedidoRomaneio& w) {
        // With no orders listed the query carries no restriction, unlike the case with a listed
        // order above.
        EXPECT_EQ(w.Q_PedidosRegiao->text().find("CLAUSULA_IN"), std::string::npos);
        w.B_Sair->click();
    });
    lista->B_CarregamentoClick();
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(AcoesLista, SavedSituationChoicesComeBackWhenTheListIsShown) {
    lista = new TF_DigitacaoPedido(nullptr);
    lista->show();
    lista->cbTodasSituacoes->setChecked(false);
    lista->cbPendentes->setChecked(true);
    lista->cbFaturados->setChecked(false);
    // Saving asks for confirmation first; the choices are kept because the answer is "yes".
    ui.answerNext("Deseja salvar as personalização de filtros da tela?", ui::Result_Yes);
    lista->cxButton1Click();
    fecha();
    // A new window is created, so the choices can no longer come from the old one's controls and
    // must have been stored.
    lista = new TF_DigitacaoPedido(nullptr);
    lista->show();
    EXPECT_TRUE(lista->cbPendentes->checked());
    EXPECT_FALSE(lista->cbFaturados->checked());
}

// ------------------------------------------------------------------ reason of an enabled order

TEST(MotivoSintegra, OnlyAConfirmedReasonCounts) {
    struct Caso {
        const char* nome;
        const char* texto;
        bool esc, cancelar;
        bool ok;
    };
    const Caso casos[] = {{"blanks count as a reason", "  \r\n", false, false, true},
                          {"Esc confirms like Ok", "Consulta fora do ar", true, false, true},
                          {"Cancelar ignores the text", "Consulta fora do ar", false, true, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new driver for each case keeps the messages and handlers of one case out of the next,
        // so the check for no messages concerns the current case alone.
        ui::testing::ScriptedDriver ui;
        TF_MotivoSintegra m(nullptr);
        ui.onModal<TF_MotivoSintegra>([&](TF_MotivoSintegra& d) {
            d.Memo1->setText(c.texto);
            if (c.cancelar) d.SpeedButton1->click();
            else if (c.esc) d.sendKey(ui::key::Escape);
            else d.B_Sair->click();
        });
        m.showModal();
        EXPECT_TRUE(ui.scriptDone());
        // The dialog object outlives showModal, so the caller reads the outcome from ok after it
        // has closed.
        EXPECT_EQ(m.ok, c.ok);
        EXPECT_TRUE(ui.messages().empty());
    }
}

TEST(MotivoSintegra, AnEmptyReasonKeepsTheDialogOpenAndUnconfirmed) {
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    TF_MotivoSintegra m(nullptr);
    ui.onModal<TF_MotivoSintegra>([&](TF_MotivoSintegra& d) {
        d.B_Sair->click();
        // After the refused confirmation, a request to close the dialog is turned down too.
        // Cancelling is what ends it, with ok still false.
        EXPECT_FALSE(d.closeModal());
        EXPECT_EQ(ui.lastMessage()->text, "Informe um Motivo!");
        EXPECT_FALSE(d.ok);
        d.SpeedButton1->click();
    });
    m.showModal();
    EXPECT_FALSE(m.ok);
}

} // namespace

namespace {

// The right to cancel is read again when the focused row changes, so a right withdrawn during the
// session takes effect at the next row and not just when the list is reopened.
TEST_F(AcoesLista, MovingInTheGridReadsTheCancelPermissionAgain) {
    pedido(1);
    pedido(2);
    mostra(1);
    lista->cxGridPedidoFocusedRecordChanged();
    EXPECT_TRUE(lista->B_Cancela->enabled());
    exec("UPDATE KALDO_RH.FUNCIONARIO SET CANCELAR_PEDIDO = 0");   // withdrawn while the list is open
    lista->MainTable->locate("SEQUENCIAL_PEDIDO", data::Value(2));
    // Moving the data set is followed by a direct call of the grid's handler, which is where the
    // button is switched.
    lista->cxGridPedidoFocusedRecordChanged();
    EXPECT_FALSE(lista->B_Cancela->enabled());
}

} // namespace
