// The wizard's follow-ups that open the receivable windows: the settlement of the client's
// titles and a new receivable title.
#include "tests/receivables/TituloFixture.h"

#include "receivables/U_Recebimento_Titulo.h"
#include "returns/U_DevolucaoMercadoriaAssistente.h"

namespace {

class AcoesDevolucao : public Receber {
protected:
    AcoesDevolucao() {
        ctx.codigo_empresa = data::Value(1);
        ctx.sequencial_pedido = 10;
        ctx.codigo_cliente = 10;
        F_DevolucaoMercadoria = &ctx;
        w = new TF_DevolucaoMercadoriaAssistente(nullptr);
        w->show();
    }
    ~AcoesDevolucao() override {
        w->release();
        F_DevolucaoMercadoria = nullptr;
    }
    ContextoDevolucao ctx;
    TF_DevolucaoMercadoriaAssistente* w;
};

// An integral return settles on the returning client only; the page may conclude afterwards.
TEST_F(AcoesDevolucao, TheSettlementIsLockedOnTheClient) {
    ctx.tipo_operacao = tdDevolucao;
    ctx.parcial_integral = 1;
    titulo({.chave = 1, .numero = "100-1"});
    bool visto = false;
    ui.onModal<TF_Recebimento_Titulo>([&](TF_Recebimento_Titulo& j) {
        visto = j.devolucao && j.devolucao_integral && j.Edit2->text() == "10" && !j.Edit2->enabled() &&
                !j.ComboBox1->enabled() && j.Q_Titulo_Aberto->recordCount() == 1;
        j.close();
    });
    w->B_BaixaTitulo->click();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(w->SpeedButton10->enabled());
    EXPECT_FALSE(w->SpeedButton12->enabled());
}

// The title window works in return mode while the step runs; Concluir opens afterwards.
TEST_F(AcoesDevolucao, ANewReceivableTitleOpensInReturnMode) {
    ctx.tipo_operacao = tdRetornoBonificacao;
    w->SpeedButton18->setEnabled(false);
    bool modo = false;
    ui.onModal<TF_Titulo_Receber_Novo_Detalhe>([&](TF_Titulo_Receber_Novo_Detalhe& d) {
        modo = d.ModoDevolucao && w->titulo_devolucao && d.MainTable->state() == data::DatasetState::Insert;
        d.setModalResult(ui::Result_Cancel);
    });
    w->SpeedButton20->click();
    EXPECT_TRUE(modo);
    EXPECT_FALSE(w->titulo_devolucao);
    EXPECT_TRUE(w->SpeedButton18->enabled());
    EXPECT_TRUE(ui.scriptDone());
}

// Page 10 takes only an order of the client and agent with an open title.
TEST_F(AcoesDevolucao, TheAbatementOrderMustHaveAnOpenTitle) {
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (10, 10, 5)");
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (20, 10, 5)");
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (21, 10, 5)");
    titulo({.chave = 1, .numero = "200-1"});
    titulo({.chave = 2, .numero = "210-1", .baixa = hoje});
    exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER) VALUES (20, 1)");
    exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER) VALUES (21, 2)");
    struct Caso {
        double pedido;
        bool aceito;
    };
    for (Caso c : {Caso{21, false}, Caso{20, true}, Caso{0, true}}) {
        SCOPED_TRACE(c.pedido);
        w->CurrencyEdit2->setValue(c.pedido);
        w->CurrencyEdit2Exit();
        EXPECT_EQ(w->SpeedButton39->enabled(), c.aceito);
    }
    EXPECT_EQ(w->sequencial_pedido_abatimento, 20);   // 0 changes nothing
}

} // namespace
