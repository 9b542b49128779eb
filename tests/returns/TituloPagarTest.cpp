// The payable title that the wizard makes for the client, and its link to the return.
#include "tests/payables/Fixture.h"

#include "returns/U_DevolucaoMercadoriaAssistente.h"

namespace {

// Opens the wizard on its first page with a context for return 7, supplier 10 and a value of 150.
// The expected strings in the test are built from these numbers.
class TituloPagarDevolucao : public Pagar {
protected:
    TituloPagarDevolucao() {
        ctx.tipo_operacao = tdTituloPagar;
        ctx.codigo_empresa = data::Value(1);
        ctx.codigo_fornecedor = 10;
        ctx.valor_devolucao = 150;
        ctx.id_devolucao_pedido = 7;
        // The global pointer is set once the context is filled and before the window is built, so
        // the wizard can read it from its constructor on.
        F_DevolucaoMercadoria = &ctx;
        w = new TF_DevolucaoMercadoriaAssistente(nullptr);
        w->show();
        w->Notebook1->setActivePageIndex(0);
    }
    // The window is released while the context is still reachable; then the pointer is cleared, so
    // it doesn't dangle once ctx is destroyed with the fixture.
    ~TituloPagarDevolucao() override {
        w->release();
        F_DevolucaoMercadoria = nullptr;
    }
    ContextoDevolucao ctx;
    TF_DevolucaoMercadoriaAssistente* w;
};

// The saved title and its link row are committed together; the page can only conclude then.
TEST_F(TituloPagarDevolucao, ASavedTitleIsLinkedToTheReturn) {
    ui.acknowledgeOkBoxes();
    ui.answerWhen("Dados alterados. Deseja gravar o registro?", ui::Result_No);
    // The dialog opens inside the click below, so its handler and answers must be registered
    // first. The handler enters neither value nor supplier: 150 and 10 have to come from the
    // context.
    ui.onModal<TF_Titulo_Pagar_Detalhe>([](TF_Titulo_Pagar_Detalhe& d) {
        data::Dataset& t = *d.MainTable;
        t.fieldByName("NUMERO_TITULO").setString("DEV-7");
        t.fieldByName("SEQUENCIAL_ESPECIE_TITULO").setValue(data::Value(1));
        t.fieldByName("CODIGO_ESPECIE").setString("DUP");
        t.fieldByName("DATA_VENCIMENTO").setValue(data::Value(rtl::DateTime::encode(2024, 7, 1)));
        t.fieldByName("DATA_VENCIMENTO_ORIGINAL").setValue(data::Value(rtl::DateTime::encode(2024, 7, 1)));
        t.fieldByName("CODIGO_INDICE").setValue(data::Value(1));
        d.B_Grava->click();
    });
    w->SpeedButton2->click();
    // The question about changed data is tolerated; any other message fails the test and prints
    // its text.
    for (auto& m : ui.messageTexts())
        if (m.find("Dados alterados") == std::string::npos) ADD_FAILURE() << m;
    const std::string titulo = data::valueAsString(valor("SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM KALDO_FIN.TITULO_PAGAR"));
    EXPECT_EQ(data::valueAsString(valor("SELECT VALOR || '/' || CODIGO_FORNECEDOR FROM KALDO_FIN.TITULO_PAGAR")), "150/10");
    EXPECT_EQ(data::valueAsString(valor("SELECT ID_DEVOLUCAO_PEDIDO || '/' || SEQUENCIAL_TITULO_PAGAR "
                                        "FROM KALDO_VEN.DEVOLUCAO_PEDIDO_PAGAR")),
              "7/" + titulo);
    // The wizard keeps the new title's key as a number, hence the conversion from text.
    EXPECT_EQ(w->gerou_titulo, std::stod(titulo));
    EXPECT_EQ(w->SpeedButton2->text(), "&Concluir");
    EXPECT_FALSE(w->SpeedButton25->enabled());
    EXPECT_FALSE(db.inTransaction());
}

} // namespace
