// The return wizard: its routes by kind of return, the booking and the follow-ups.
#include <sstream>

#include "Fixture.h"

#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/MemTable.h"
#include "receivables/U_Instrucao_Titulo.h"
#include "returns/U_DevolucaoDigitacaoPedido.h"
#include "returns/U_DevolucaoMercadoriaAssistente.h"
#include "returns/U_ExportacaoProdutosExpedidos.h"

namespace {

// Drives the real return wizard through its buttons against a prepared database and checks three
// things: the page it lands on, the rows it writes and the child windows it opens. The fixture's
// constructor stores the orders, invoice and title, fills the in-memory list of returned items and
// publishes a context through the global F_DevolucaoMercadoria, which has to be set before a
// wizard is created. A test then adjusts the context, calls abre, gives a reason with motivo and
// presses buttons through clica. Child windows are answered by handlers that record what they were
// opened on, so tests read instrucoes and novos afterwards.
class Assistente : public Devolucao {
protected:
    Assistente() {
        exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET OPERACAO = 'V'");
        exec("INSERT INTO KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA (CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO, ATIVO) "
             "VALUES (50, 'AVARIA NO TRANSPORTE', 1)");
        pedido(10);
        item(101, 10, 1);
        item(102, 10, 2);
        pedido(20);   // another sale of the client, with an open title: the abatement order
        // No WHERE clause, so orders 10 and 20 both get agent 5. An order added later by a test,
        // such as 40, is not touched by it.
        exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 5");
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR) VALUES (900, '900-1', 80)");
        exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER) "
             "VALUES (20, 900)");
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (7001, 501, 10)");

        // The order of the fields is also the order of the values in appendRecord: product,
        // discount, quantity. The first row is therefore product 1 with discount 12.5 and quantity
        // 2, and it matches item 101 of order 10 by its product number.
        itens.addField("SEQUENCIAL_PRODUTO", data::FieldType::Float);
        itens.addField("DESCONTO", data::FieldType::Float);
        itens.addField("QUANTIDADE", data::FieldType::Float);
        itens.createTable();
        itens.appendRecord({data::Value(1.0), data::Value(12.5), data::Value(2.0)});
        itens.appendRecord({data::Value(2.0), data::Value(7.0), data::Value(1.0)});
        ctx.codigo_empresa = data::Value(1);
        ctx.sequencial_pedido = 10;
        ctx.sequencial_nota_saida = 7001;
        ctx.codigo_cliente = 100;
        ctx.Q_WorkItemPedido = &itens;
        ctx.sqlInstrucaoTitulo = kSqlInstrucaoTitulo;
        // Stands in for the return window's own removal. It deletes the row the cursor is on, so
        // the wizard empties the list by calling it repeatedly.
        ctx.removeItem = [this] { itens.deleteRecord(); };
        F_DevolucaoMercadoria = &ctx;

        // the instruction and order windows record what they were opened on and close
        ui.onEveryModal("TF_Instrucao_Titulo", [this](ui::Form& f) {
            auto& j = dynamic_cast<TF_Instrucao_Titulo&>(f);
            // The order number is read from the query's parameter, which shows whose titles the
            // window was opened on even when no row matters to the test.
            instrucoes.push_back(data::valueAsFloat(j.Q_Titulo->paramByName("SEQUENCIAL_PEDIDO").value()));
            j.close();
        });
        ui.onEveryModal("TF_DevolucaoDigitacaoPedido", [this](ui::Form& f) {
            auto& j = dynamic_cast<TF_DevolucaoDigitacaoPedido&>(f);
            // Only a window opened on a new record counts as a replacement order; one opened to
            // browse or edit leaves novos unchanged.
            if (j.MainTable->state() == data::DatasetState::Insert) novos.push_back(j.MainTable->fieldByName("CODIGO_EMPRESA").asString());
            j.setModalResult(ui::Result_Cancel);
        });
        ui.answerWhen("Dados alterados. Deseja gravar o registro?", ui::Result_No);
        ui.acknowledgeOkBoxes();
    }
    // The global points into this fixture, so it is cleared before ctx dies and the next test
    // cannot reach a dead context. A test that never opened a wizard leaves w null.
    ~Assistente() override {
        if (w) w->release();
        F_DevolucaoMercadoria = nullptr;
    }

    // The kind and extent go into the context before the wizard is built, so a test must set its
    // other context fields before calling this too. Extent 1 is integral, 0 partial and -1 none
    // chosen. The call overwrites w without releasing it, so a second call in one test needs
    // w->release() first.
    TF_DevolucaoMercadoriaAssistente& abre(int tipo, int extensao = 0) {
        ctx.tipo_operacao = tipo;
        ctx.parcial_integral = extensao;
        w = new TF_DevolucaoMercadoriaAssistente(nullptr);
        w->show();
        return *w;
    }
    // Setting the value alone validates nothing; the exit event looks the reason up and opens the
    // way forward. The default 50 is the reason stored by the constructor.
    void motivo(double codigo = 50) {
        w->CurrencyEdit1->setValue(codigo);
        w->CurrencyEdit1->exit();
    }
    // Clicks a button as the user does; false when it is disabled or hidden.
    bool clica(const std::string& nome) {
        // A wrong name, or a component that is not a button, throws here. It is thus told apart
        // from a disabled button, which only gives false.
        auto* b = dynamic_cast<ui::Button*>(w->findComponent(nome));
        if (!b) throw std::logic_error("sem botão " + nome);
        // The booking button asks for confirmation, so the Yes is queued just before the click.
        // Tests that book need not script it themselves.
        if (nome == "B_GerarPedido") ui.answerNext("Confirma atualização do pedido?", ui::Result_Yes);
        return b->userClick();
    }

    // Declared before ctx, which keeps a pointer to it, so it is destroyed after ctx.
    data::MemTable itens;
    ContextoDevolucao ctx;
    TF_DevolucaoMercadoriaAssistente* w = nullptr;
    std::vector<double> instrucoes;
    std::vector<std::string> novos;   // companies of the replacement orders started
};

// The route of each kind: the page after every step, "fim" once concluded.
TEST_F(Assistente, EachKindFollowsItsRoute) {
    struct Caso {
        const char* nome;
        int tipo, extensao;
        const char* operacaoCategoria;
        // A step is a button name, or "pedido N" to type the abatement order N into its field.
        std::vector<std::string> passos;
        // Holds one entry more than passos, because the starting page comes first. Two steps in
        // "instruções" give "5 5 fim": opened on 5, still on 5 after the first, concluded after
        // the second.
        const char* paginas;
        int reservas;   // return records booked
    };
    // Kind 4 appears twice to show that the order category matters: with "B" the route ends right
    // after the booking, with "V" it goes on to page 1 and then 7. Extent -1 shows a return that
    // stays on page 0 after the booking, where extent 0 moves on to page 1.
    const std::vector<Caso> casos = {
        {"devolução", 0, 0, "V", {"SpeedButton14", "B_GerarPedido", "SpeedButton2", "B_Instrucao", "SpeedButton3"},
         "6 0 0 1 1 fim", 1},
        {"devolução sem extensão escolhida", 0, -1, "V", {"SpeedButton14", "B_GerarPedido", "SpeedButton2"},
         "6 0 0 0", 1},
        {"refaturamento", 1, 0, "V",
         {"SpeedButton14", "B_GerarPedido", "SpeedButton2", "b_Pedido", "SpeedButton15", "SpeedButton23", "SpeedButton42",
          "B_Instrucao", "SpeedButton3"},
         "6 0 0 4 4 8 11 1 1 fim", 1},
        {"instruções", 2, 0, "V", {"SpeedButton4", "SpeedButton8"}, "5 5 fim", 0},
        {"bonificação", 3, 0, "V", {"SpeedButton14", "B_GerarPedido", "SpeedButton2", "B_Instrucao", "SpeedButton3"},
         "6 0 0 1 1 fim", 1},
        {"retorno de bonificação de categoria B", 4, 0, "B", {"SpeedButton14", "B_GerarPedido", "SpeedButton2"},
         "6 0 0 fim", 1},
        {"retorno de bonificação", 4, 0, "V", {"SpeedButton14", "B_GerarPedido", "SpeedButton2", "B_Instrucao", "SpeedButton3"},
         "6 0 0 1 1 7", 1},
        {"rejeitada", 5, 0, "V", {"SpeedButton14", "SpeedButton13"}, "6 6 fim", 0},
        {"classificação", 6, 0, "V", {"SpeedButton14", "B_GerarPedido", "SpeedButton2", "SpeedButton33", "SpeedButton34"},
         "6 0 0 9 9 fim", 1},
        {"abatimento outra venda", 8, 0, "V",
         {"SpeedButton14", "pedido 20", "SpeedButton39", "B_GerarPedido", "SpeedButton2", "SpeedButton4", "SpeedButton8"},
         "6 10 10 0 0 5 5 fim", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET OPERACAO = :o", binds({{"o", c.operacaoCategoria}}));
        // Each case counts its own bookings, so the records of the case before must go first.
        exec("DELETE FROM KALDO_VEN.DEVOLUCAO_PEDIDO");
        if (w) w->release();
        // The context is shared by all the cases; without this reset a concluded case would make
        // the next one look concluded.
        ctx.concluido = false;
        abre(c.tipo, c.extensao);
        // The instructions-only kind starts on page 5 and has no reason to fill in.
        if (c.tipo != tdInstrucoes) motivo();
        std::ostringstream vistas;
        vistas << w->pagina();
        for (const std::string& passo : c.passos) {
            // The prefix "pedido " is seven characters long, so substr(7) of "pedido 20" is "20".
            // Leaving the field triggers the check of the order, as in real use.
            if (w->showing() && passo.rfind("pedido ", 0) == 0) {
                w->CurrencyEdit2->setValue(std::stod(passo.substr(7)));
                w->CurrencyEdit2->exit();
            } else {
                EXPECT_TRUE(clica(passo)) << passo << " desabilitado";
            }
            if (w->showing()) vistas << " " << w->pagina();
            else vistas << " fim";
        }
        EXPECT_EQ(vistas.str(), c.paginas);
        // A rejected return also closes its window, and so shows "fim", but it must not report
        // itself as concluded.
        EXPECT_EQ(ctx.concluido, std::string(c.paginas).ends_with("fim") && c.tipo != tdRejeitada);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.DEVOLUCAO_PEDIDO"), std::to_string(c.reservas));
    }
    // Only the rebilling route presses b_Pedido, so one new order is expected, for company 1 of
    // the context.
    EXPECT_EQ(novos, std::vector<std::string>{"1"});
    // the abatement kind instructs the abatement order's titles, the others the returned order's
    EXPECT_EQ(instrucoes, (std::vector<double>{10, 10, 10, 10, 10, 10, 20}));
}

TEST_F(Assistente, BookingWritesTheReturnAndEveryReturnedItem) {
    // Takes precedence over the kind in the letter: a rebilling would be "R", but is booked as "Q"
    // here.
    ctx.quebra_peso = true;
    abre(tdRefaturamento);
    motivo();
    clica("SpeedButton14");
    EXPECT_TRUE(clica("B_GerarPedido"));
    EXPECT_EQ(ui.lastMessage()->text, "Processamento Concluído!");
    // NVL turns the missing abatement order into -1, so the row shows that the column stayed null.
    EXPECT_EQ(linhas("SELECT ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA, CODIGO_MOTIVO_DEVOLUCAO, "
                     "NVL(SEQUENCIAL_PEDIDO_ABATIMENTO, -1), TIPO_DEVOLUCAO FROM KALDO_VEN.DEVOLUCAO_PEDIDO"),
              (std::vector<std::vector<std::string>>{{"1", "10", "7001", "50", "-1", "Q"}}));
    // Each item is found by product number within order 10 and receives the record's id, letter
    // and reason along with its own quantity and discount. The discount 12.5 reads back as "12,5"
    // because values come out with a decimal comma.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PRODUTO, ID_DEVOLUCAO_PEDIDO, QUANTIDADE_DEVOLVIDA, DESCONTO, TIPO_DEVOLUCAO, "
                     "CODIGO_MOTIVO_DEVOLUCAO FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 10 ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1", "1", "2", "12,5", "Q", "50"}, {"2", "1", "1", "7", "Q", "50"}}));
    EXPECT_EQ(ctx.id_devolucao_pedido, 1);
    // Once booked, the same return cannot be booked again from this page, and only the way forward
    // is open.
    EXPECT_FALSE(w->B_GerarPedido->enabled());
    EXPECT_TRUE(w->SpeedButton2->enabled());
    EXPECT_FALSE(w->SpeedButton1->enabled());
}

// A failing item leaves nothing booked; booking again after mending makes one record only.
TEST_F(Assistente, AFailedBookingIsUndoneWholeAndMayBeRepeated) {
    // Placed after two valid rows, so the test covers a booking that has good items as well as a
    // bad one.
    itens.appendRecord({data::Value(3.0), data::Value(1.0), data::Value(1.0)});   // not an item of the order
    abre(tdDevolucao);
    motivo();
    clica("SpeedButton14");
    clica("B_GerarPedido");
    // Both the return record and the marks on the valid items have to be gone, which calls for one
    // transaction around the whole booking.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.DEVOLUCAO_PEDIDO"), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO WHERE ID_DEVOLUCAO_PEDIDO IS NOT NULL"), "0");
    EXPECT_TRUE(w->B_GerarPedido->enabled());
    EXPECT_FALSE(w->SpeedButton2->enabled());
    EXPECT_TRUE(w->SpeedButton1->enabled());
    EXPECT_TRUE(ui.messages().size() == 1);   // only the question: the error is not shown

    // deleteRecord works on the current row, so the cursor is first moved to the bad row, the last
    // one appended.
    itens.last();
    itens.deleteRecord();
    clica("B_GerarPedido");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.DEVOLUCAO_PEDIDO"), "1");
    EXPECT_TRUE(w->SpeedButton2->enabled());
}

TEST_F(Assistente, WithoutReturnedItemsOnlyTheRecordIsBooked) {
    // An empty list is not an error: the record is still written and the success message still
    // shown.
    itens.emptyTable();
    abre(tdDevolucao);
    motivo();
    clica("SpeedButton14");
    clica("B_GerarPedido");
    EXPECT_EQ(ui.lastMessage()->text, "Processamento Concluído!");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.DEVOLUCAO_PEDIDO"), "1");
}

TEST_F(Assistente, TheReasonIsRequired) {
    abre(tdDevolucao);
    // motivo(0) is not used, so that only the exit event stands inside the throw check. The
    // message is shown first and Abort then stops the event.
    w->CurrencyEdit1->setValue(0);
    EXPECT_THROW(w->CurrencyEdit1->exit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "É necessário informar o motivo da Devolução! ");
    EXPECT_FALSE(w->SpeedButton14->enabled());
    motivo();
    EXPECT_EQ(w->Label16->text(), "AVARIA NO TRANSPORTE");
    EXPECT_TRUE(w->SpeedButton14->enabled());
}

// Cancelling takes every returned item out of the return window; the database keeps the booking.
TEST_F(Assistente, CancellingAsksThenEmptiesTheReturnedItems) {
    abre(tdDevolucao);
    motivo();
    clica("SpeedButton14");
    clica("B_GerarPedido");
    // Answering No must leave both the window and the two rows as they were; the Yes below then
    // empties the list.
    ui.answerNext("Todo processo já realizado será desfeito!", ui::Result_No);
    clica("SpeedButton25");
    EXPECT_TRUE(w->showing());
    EXPECT_EQ(itens.recordCount(), 2);
    ui.answerNext("Todo processo já realizado será desfeito!", ui::Result_Yes);
    clica("SpeedButton25");
    EXPECT_FALSE(w->showing());
    EXPECT_EQ(itens.recordCount(), 0);
    EXPECT_FALSE(ctx.concluido);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.DEVOLUCAO_PEDIDO"), "1");
}

// A distribution-billed order is booked with the distribution order's invoice and instructed
// on the distribution order's titles.
TEST_F(Assistente, ADistributionBilledOrderUsesTheDistributionOrder) {
    pedido(40);
    exec("INSERT INTO KALDO_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (1, 40)");
    exec("INSERT INTO KALDO_VEN.ITEM_DISTRIBUICAO_PEDIDO (ID_ITEM_DISTRIBUICAO_PEDIDO, ID_DISTRIBUICAO_PEDIDO, "
         "SEQUENCIAL_PEDIDO) VALUES (1, 1, 10)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (7040, 540, 40)");
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR) VALUES (940, '540-1', 80)");
    exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER) VALUES (40, 940)");
    // Makes the wizard go from order 10 through distribution 1 to order 40. Invoice 7040 is then
    // booked in place of the 7001 held in the context, and the titles instructed are those of 40.
    ctx.pedido_agrupado = 1;
    abre(tdDevolucao);
    motivo();
    clica("SpeedButton14");
    clica("B_GerarPedido");
    clica("SpeedButton2");
    clica("B_Instrucao");
    EXPECT_EQ(valor("SELECT SEQUENCIAL_NOTA_SAIDA FROM KALDO_VEN.DEVOLUCAO_PEDIDO"), "7040");
    EXPECT_EQ(instrucoes, std::vector<double>{40});
}

// Closing the payable title's window without saving: no title, no link, every button enabled.
TEST_F(Assistente, APayableTitleNotSavedLeavesNoLink) {
    ctx.codigo_fornecedor = 300;
    ctx.valor_devolucao = 150;
    abre(tdTituloPagar);
    motivo();
    clica("SpeedButton14");
    clica("B_GerarPedido");
    bool proposto = false;
    ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
        // Checked inside the handler because the window and its dataset are only at hand while it
        // is open. The values are those put in the context above.
        proposto = d.MainTable->fieldByName("VALOR").asFloat() == 150 &&
                   d.MainTable->fieldByName("CODIGO_FORNECEDOR").asFloat() == 300;
        d.setModalResult(ui::Result_Cancel);
    });
    ui.answerWhen("Deseja gravar", ui::Result_No);
    clica("SpeedButton2");
    EXPECT_TRUE(proposto);
    EXPECT_EQ(w->gerou_titulo, 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.DEVOLUCAO_PEDIDO_PAGAR"), "0");
    EXPECT_EQ(w->SpeedButton2->text(), "&Avançar");
    for (ui::Button* b : {w->SpeedButton2, w->SpeedButton1, w->SpeedButton25, w->B_GerarPedido})
        EXPECT_TRUE(b->enabled()) << b->name();
}

// "Gerar Pedido" starts a new order of the return's company; the way forward opens afterwards.
TEST_F(Assistente, GerarPedidoStartsANewOrderOfTheReturnsCompany) {
    abre(tdRefaturamento);
    motivo();
    clica("SpeedButton14");
    clica("B_GerarPedido");
    clica("SpeedButton2");
    clica("b_Pedido");
    EXPECT_EQ(novos, std::vector<std::string>{"1"});
    // The fixture's handler cancels the order window, yet the wizard already holds the new order's
    // number and opens SpeedButton15.
    EXPECT_GT(w->pedido, 0);
    EXPECT_TRUE(w->SpeedButton15->enabled());
    EXPECT_FALSE(w->SpeedButton16->enabled());
}

// An integral rebilling moves every shipped box to the replacement order, only after both questions.
TEST_F(Assistente, AnIntegralRebillingMovesEveryBoxAfterTheQuestion) {
    caixa(1, 101, 1, 5001);
    caixa(2, 101, 1, 5002);
    // Order 20 needs an item of the same product 1 as item 101, since the boxes move from item 101
    // to item 201.
    item(201, 20, 1);
    abre(tdRefaturamento, 1);
    // Set by hand in place of the step that creates the replacement order. The buttons of later
    // pages are then pressed with click(), as the wizard still stands on its first page.
    w->pedido = 20;
    ui.answerNext("Deseja exportar todas as caixas do pedido origem (10) para o pedido destino (20) gerado?",
                  ui::Result_No);
    w->SpeedButton22->click();
    EXPECT_EQ(caixas(), (std::vector<std::vector<std::string>>{{"5001", "101"}, {"5002", "101"}}));
    ui.answerNext("Deseja exportar todas as caixas", ui::Result_Yes);
    ui.answerNext("Deseja transferir todas caixas", ui::Result_Yes);
    w->SpeedButton22->click();
    EXPECT_EQ(caixas(), (std::vector<std::vector<std::string>>{{"5001", "201"}, {"5002", "201"}}));
    // Shows that every scripted answer was used, so both questions really were asked.
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Assistente, APartialRebillingLeavesTheBoxesToTheUser) {
    abre(tdRefaturamento, 0);
    w->pedido = 20;
    // Zero is not an expected value, so the test also fails if the transfer window never opens.
    double origem = 0, destino = 0;
    ui.onModal<TF_ExportacaoProdutosExpedidos>([&](TF_ExportacaoProdutosExpedidos& t) {
        origem = t.nedtPedOrigem->valueOr(0);
        destino = t.nedtPedDestino->valueOr(0);
        t.close();
    });
    w->SpeedButton22->click();
    EXPECT_EQ(origem, 10);
    EXPECT_EQ(destino, 20);
}

// Checks two plain functions, so it needs no fixture, database or window.
TEST(DevolucaoRegras, LettersAndProposedInstructionsByKind) {
    struct Caso {
        int tipo, extensao;
        bool quebra;
        const char *letra, *instrucao;
    };
    // The quebra flag changes the letter to "Q" for kinds 0 and 1 alike, but not the instruction
    // in the same way: 0/0 goes from the partial column to CLASSIFICACAO_SEM_ENVIO, while 1/1 with
    // the flag set still proposes the integral column.
    const Caso casos[] = {
        {0, 0, false, "D", "CODIGO_INSTRUCAO_PARCIAL"},    {0, 1, false, "D", "CODIGO_INSTRUCAO_INTEGRAL"},
        {0, 0, true, "Q", "CLASSIFICACAO_SEM_ENVIO"},      {1, 0, false, "R", "CODIGO_INSTRUCAO_PARCIAL"},
        {1, 1, true, "Q", "CODIGO_INSTRUCAO_INTEGRAL"},    {2, 0, false, "D", ""},
        {3, 0, false, "B", "CODIGO_BONIFICACAO"},           {4, 1, false, "B", "CODIGO_BONIFICACAO"},
        {5, 0, false, "D", ""},                             {6, 0, false, "D", "CLASSIFICACAO_SEM_ENVIO"},
        {7, 0, false, "D", ""},                             {8, 0, false, "O", "DEVOLUCAO_OUTRA_VENDA_S_ENVIO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipo) + "/" + std::to_string(c.extensao) + (c.quebra ? " quebra" : ""));
        EXPECT_EQ(LetraDevolucao(c.tipo, c.quebra), c.letra);
        EXPECT_EQ(ColunaInstrucaoDevolucao(c.tipo, c.extensao, c.quebra), c.instrucao);
    }
}

} // namespace
