// The billing window on the demo rows, driven with the keyboard as a clerk does: order
// search, quantities typed into the item grid, Esc, the load-list header and its checks.
#include "billing/U_Faturamento.h"
#include "framework/bases/U_Pesquisa.h"

#include "platform/rtl/Exceptions.h"
#include "tests/billing/Fixture.h"

using data::Value;

// Each test runs on a fresh fixture: the constructor seeds the demo rows through the in-memory
// connection and shows the billing window, and the tests then act through focus, typed text and
// keys. Refused input arrives as an exception text in erros, a question arrives through the
// scripted ui, and expedido() reads the table itself, so a test can tell a value held in the
// dataset from one that was written.
class Digitacao : public Faturamento {
protected:
    Digitacao()
    {
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        standin::seedDemo(mem.connection());
        // Installed before the window exists, so what its creation and show() report to the
        // handler is recorded too. The lambda holds this fixture's pointer, so the destructor has
        // to remove it.
        ui::setExceptionHandler([this](const std::exception& e) { erros.push_back(e.what()); });
        w = new TF_Faturamento(nullptr);
        w->show();
    }
    ~Digitacao() override
    {
        // The window goes first, while the handler still has a live fixture to write to. The null
        // test matches the member's initial value.
        if (w) w->release();
        ui::setExceptionHandler(nullptr);
    }
    double expedido(int pedido)
    {
        // Goes to the table and not to Q_Item_Pedido, so an unsaved edit is not seen. The first
        // row is taken without an order, which suits orders with one item such as 10121; with no
        // row, at(0) throws.
        return data::valueAsFloat(query("SELECT QUANTIDADE_EXPEDIDO FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :p",
                                        binds({{"p", pedido}}))
                                      .rows.at(0)
                                      .at(0));
    }
    // The order typed and found with Enter, then the dispatched quantity typed into its cell.
    void digitaQuantidade(const char* pedido, const char* quantidade)
    {
        w->edtPedidoExpedicao->setFocus();
        w->typeText(pedido);
        w->sendKey(ui::key::Enter);
        // Relies on the grid giving focus to the dispatched quantity cell of the item just found,
        // so the search must come first. The closing Enter commits the cell and moves to the
        // weight cell but leaves the row unsaved; refused text keeps the editor open.
        w->grdItemPedido->setFocus();
        w->typeText(quantidade);
        w->sendKey(ui::key::Enter);
    }
    // The "Romaneio" tab with the dispatched orders of the demo on a new list.
    void montaRomaneio()
    {
        w->pgcPrincipal->selectPage(w->tbsRomaneio);
        // The orders are marked first because the add button moves the marked ones to the
        // temporary list. The tests for the header need that list filled.
        w->MarcaPedidosExpedidos(1);
        w->btnAdicionarClick();
        ASSERT_FALSE(w->Q_Pedido_RomaneioTMP->isEmpty());
    }
    TF_Faturamento* w = nullptr;
    // Texts in the order they were reported. Tests compare the whole vector, so an extra error
    // fails them as well.
    std::vector<std::string> erros;
};

TEST_F(Digitacao, EnterInTheOrderEditFindsTheOrderAndTheKeysStayThere)
{
    w->edtPedidoExpedicao->setFocus();
    w->typeText("10121");
    w->sendKey(ui::key::Enter);
    EXPECT_TRUE(w->Q_Item_Pedido->active());
    EXPECT_EQ(w->Q_Item_Pedido->recordCount(), 1);
    EXPECT_TRUE(w->edtPedidoExpedicao->focused());
    // Backspace turns 10121 into 1012 and the typed 2 makes 10122. This works only if the search
    // left focus in the edit and did not select its text.
    w->sendKey(ui::key::Back);
    w->typeText("2");
    w->sendKey(ui::key::Enter);
    EXPECT_EQ(w->edtPedidoExpedicao->text(), "10122");
    EXPECT_EQ(w->Q_Pedido->fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 10122);
}

TEST_F(Digitacao, AQuantityTypedIntoItsCellIsSavedWhenTheGridIsLeft)
{
    digitaQuantidade("10121", "480");
    EXPECT_DOUBLE_EQ(w->Q_Item_Pedido->fieldByName("QUANTIDADE_EXPEDIDO").asFloat(), 480);
    EXPECT_EQ(w->grdItemPedido->view()->focusedColumn()->fieldName, "QUANTIDADE_PESO");
    // The comma is the decimal separator, so the column receives 470.5. Tab then leaves the grid
    // from its weight cell, and that saves the row with both typed values.
    w->typeText("470,5");
    w->sendKey(ui::key::Tab);
    EXPECT_DOUBLE_EQ(expedido(10121), 480);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(query("SELECT QUANTIDADE_PESO FROM KALDO_VEN.ITEM_PEDIDO "
                                              "WHERE SEQUENCIAL_PEDIDO = 10121").rows.at(0).at(0)),
                     470.5);
    EXPECT_TRUE(erros.empty());
}

TEST_F(Digitacao, LettersInANumberCellGetAPortugueseMessageAndNothingIsWritten)
{
    digitaQuantidade("10121", "abc");
    // Exactly one error is expected. The editor stays open on the bad text, and the table keeps
    // the 0 of the demo row.
    EXPECT_EQ(erros, std::vector<std::string>{"'abc' não é um número válido"});
    EXPECT_TRUE(w->grdItemPedido->editing());
    EXPECT_DOUBLE_EQ(expedido(10121), 0);
}

TEST_F(Digitacao, EscDropsTheCellBeingTypedThenClosingAsksAboutTheChangedRow)
{
    digitaQuantidade("10121", "480");
    w->typeText("1");                                    // the weight cell being typed
    // The first Esc belongs to the open cell editor: it drops the "1" and asks nothing. The 480
    // committed before stays pending in the row, so the next Esc reaches the window and raises the
    // question.
    w->sendKey(ui::key::Escape);
    EXPECT_FALSE(w->grdItemPedido->editing());
    EXPECT_TRUE(w->visible());
    EXPECT_TRUE(ui.messages().empty());

    // The answer is queued before the key because the question is modal and is answered inside
    // sendKey. Cancel keeps the window open and the row changed but unsaved, which is why the same
    // question comes again below.
    ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_Cancel);
    w->sendKey(ui::key::Escape);
    EXPECT_TRUE(w->visible());
    EXPECT_DOUBLE_EQ(expedido(10121), 0);

    ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_Yes);
    w->sendKey(ui::key::Escape);
    EXPECT_FALSE(w->visible());
    EXPECT_DOUBLE_EQ(expedido(10121), 480);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Digitacao, ClosingWithoutSavingDropsTheTypedQuantity)
{
    digitaQuantidade("10121", "480");
    // The exit button raises the same question as Esc. With No the window closes and the table
    // still holds 0.
    ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_No);
    w->B_Sair->click();
    EXPECT_FALSE(w->visible());
    EXPECT_DOUBLE_EQ(expedido(10121), 0);
}

TEST_F(Digitacao, DatesThatDoNotExistAreRefused)
{
    montaRomaneio();
    w->deDataSaida->setFocus();
    // Digits alone are typed; the field supplies the slashes, so the message shows 31/02/2026.
    // February has no day 31, and focus stays on the field.
    w->typeText("31022026");
    w->sendKey(ui::key::Tab);
    EXPECT_EQ(erros, std::vector<std::string>{"'31/02/2026' não é uma data válida"});
    EXPECT_TRUE(w->deDataSaida->focused());
}

TEST_F(Digitacao, HeaderFieldsTakeTheirLimitsFromTheColumns)
{
    montaRomaneio();
    EXPECT_EQ(w->mmObservacoes->maxLength(), 2000);
    EXPECT_EQ(w->dbeLacre->maxLength(), 100);
    w->mmObservacoes->setFocus();
    // 2001 characters are typed against a limit of 2000: the y is the last to fit and the z is
    // dropped. Moving focus to the next field hands the memo's text to the dataset.
    w->typeText(std::string(1999, 'x') + "yz");
    w->dbeLacre->setFocus();
    EXPECT_EQ(w->Q_RomaneioTMP->fieldByName("OBSERVACOES").asString(), std::string(1999, 'x') + "y");
}

TEST_F(Digitacao, HeaderChecksRefuseWhatTheColumnsAndLookupsWouldNotHold)
{
    montaRomaneio();
    ui.acknowledgeOkBoxes();
    auto& h = *w->Q_RomaneioTMP;
    struct Caso {
        const char* nome;
        ui::DbEdit* campo;
        const char* digitado;
        // Null when the refusal comes as a conversion error through erros and not as a message
        // box.
        const char* mensagem;
    };
    w->pgcRomaneio->selectPage(w->tbsTransporte);
    h.edit();
    h.fieldByName("UF_PLACA").setString("SP");
    // The state was put straight into the dataset, so the combo's exit handler is called by hand.
    w->cmbUFExit();
    for (const Caso& c : {Caso{"plate off its mask", w->DBEdit1, "ab-12", "Atenção! Placa do veículo inválida. Verifique!"},
                          Caso{"letters in a code", w->DBEdit2, "abc", nullptr}}) {
        ui.clearRecords();
        erros.clear();
        c.campo->setFocus();
        w->typeText(c.digitado);
        w->sendKey(ui::key::Tab);
        EXPECT_TRUE(c.campo->focused()) << c.nome;
        if (c.mensagem)
            EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{c.mensagem}) << c.nome;
        else
            EXPECT_EQ(erros, std::vector<std::string>{"'abc' não é um valor inteiro válido"}) << c.nome;
        // A refused value holds the focus, so the text is emptied before moving on to DBEdit10.
        c.campo->setText("");
        w->DBEdit10->setFocus();
    }
    EXPECT_EQ(w->DBEdit1->editText(), "___ ____");

    // A plate in its mask passes; a carrier of nobody leaves its field. The release asks only
    // its question and writes the header as typed, without freight modality.
    w->DBEdit1->setFocus();
    // The mask turns the letters to capitals and puts in the space, giving "FRZ 2A19".
    w->typeText("frz2a19");
    w->sendKey(ui::key::Tab);
    EXPECT_EQ(h.fieldByName("PLACA_VEICULO").asString(), "FRZ 2A19");
    w->DBEdit2->setFocus();
    w->typeText("999");
    w->sendKey(ui::key::Tab);
    EXPECT_FALSE(w->DBEdit2->focused());
    h.edit();
    h.fieldByName("CODIGO_MODALIDADE_FRETE").clear();
    // Cleared so that the release question can be shown to be the single message of the click.
    ui.clearRecords();
    ui.answerNext("Deseja liberar o Romaneio para o Faturamento?", ui::Result_Yes);
    w->btnGravaRomaneioClick();
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"Deseja liberar o Romaneio para o Faturamento?"});
    auto r = query("SELECT CODIGO_MODALIDADE_FRETE, SEQUENCIAL_TRANSPORTADORA FROM KALDO_VEN.ROMANEIO "
                   "WHERE PLACA_VEICULO = 'FRZ 2A19'");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_TRUE(r.rows[0][0].isNull());
    EXPECT_EQ(data::valueAsInteger(r.rows[0][1]), 999);
}

TEST_F(Digitacao, SelectionButtonsTickOnlyTheOrdersTheGridShows)
{
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    auto* v = w->grdPedidosExpedidos->view();
    v->addFilter(v->columnByFieldName("SEQUENCIAL_PEDIDO"), ui::FilterOp::Equal, Value(std::int64_t(10111)));
    dynamic_cast<ui::Button&>(*w->findComponent("SpeedButton3")).click();   // "Todos"
    w->btnAdicionarClick();
    ASSERT_EQ(w->Q_Pedido_RomaneioTMP->recordCount(), 1);
    EXPECT_EQ(w->Q_Pedido_RomaneioTMP->fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 10111);
}

TEST_F(Digitacao, DemoLookupsOfTheHeaderFindTheirRows)
{
    montaRomaneio();
    EXPECT_EQ(w->dblkModalidadeFrete->listItems().size(), 6u);
    w->pgcRomaneio->selectPage(w->tbsTransporte);
    // Starts at -1, so a search window that never opens cannot pass for one that found nothing.
    int achados = -1;
    ui.onModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& d) {
        d.Word_Search->setText("rápido");           // the clerk's word, in any case
        d.B_Pesquisa->click();
        achados = d.Query->recordCount();
        d.setModalResult(ui::Result_OK);
    });
    w->DBEdit2->setFocus();
    w->sendKey(ui::key::F3);
    EXPECT_EQ(achados, 1);
    EXPECT_EQ(w->Q_RomaneioTMP->fieldByName("RAZAO_SOCIAL").asString(), "TRANSPORTES RÁPIDO SUL LTDA");
    // This window has its row without a search being pressed. achados already holds 1 from the
    // first window, so scriptDone() at the end is what tells that this one was opened too.
    ui.onModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& d) {
        achados = d.Query->recordCount();
        d.setModalResult(ui::Result_Cancel);
    });
    w->DBEdit7->setFocus();
    w->sendKey(ui::key::F3);
    EXPECT_EQ(achados, 1);
    EXPECT_TRUE(ui.scriptDone());
}
