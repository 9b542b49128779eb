// Freight bills generated from a billed load list's selected invoices, and the options
// dialog that opens the load list's bills in the list.
#include "Fixture.h"

#include "transport/freight/U_Fretes_CTRC.h"
#include "transport/freight/U_GerarFrete.h"
#include "transport/freight/U_Nota_Faturada_CTRC.h"

namespace {

class GerarFrete : public Frete {
protected:
    GerarFrete() {
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, FRETE, PLACA_VEICULO, UF_PLACA) "
             "VALUES (1001, 1, 'E', 'ABC1234', 'MG')");
        exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ACEITA_OBS_SUBCONTRATO) "
             "VALUES (5, 'TRANSPORTES RAPIDO', 1)");
        nota(301, 11, "I", 600);
        nota(302, 12, "C", 400);   // cancelled: weighs nothing, gets no bill
        nota(303, 13, "I", 200);
    }
    void nota(int seq, int numero, const char* situacao, double peso) {
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
             "CODIGO_CLIENTE, SITUACAO, SEQUENCIAL_ROMANEIO, VALOR_TOTAL, SERIE) VALUES (" + std::to_string(seq) + ", " +
             std::to_string(numero) + ", " + std::to_string(seq) + ", 1, 50, '" + situacao + "', 1001, 1000, '1')");
        exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, QUANTIDADE, PESO) "
             "VALUES (" + std::to_string(seq) + ", " + std::to_string(seq) + ", 2, " + std::to_string(peso) + ")");
    }
    frete::OrigemFrete origem() {
        frete::OrigemFrete o;
        o.romaneio = 1001;
        o.empresa = 1;
        o.frete = "E";
        for (int s : {301, 302, 303}) o.notas.push_back({double(s), double(s), 1});
        return o;
    }
};

TEST_F(GerarFrete, ManualModeWeighsTheLiveInvoicesAndTheDatabaseBillsThem) {
    exec("INSERT INTO KALDO_PEC.PRECO_FRETE (ID_PRECO_FRETE, CODIGO_EMPRESA, VALOR_FRETE, COMPLEMENTO_CIDADE, TIPO_FRETE) "
         "VALUES (4, 1, 100, 'SAO PAULO', 3)");
    ui::Released<TF_GerarFrete> g(new TF_GerarFrete(nullptr, origem()));
    g->show();
    EXPECT_FALSE(g->gbAutomatico->visible());
    EXPECT_DOUBLE_EQ(g->NumEdit4->valueOr(), 800);
    EXPECT_DOUBLE_EQ(g->NumEdit7->valueOr(), 4);
    EXPECT_EQ(g->AdrockRadioGroup1->itemIndex(), 0);   // freight 'E': "Pago"
    EXPECT_DOUBLE_EQ(g->NumEdit1->valueOr(), 100);     // the company's own entity is the sender
    EXPECT_FALSE(g->NumEdit1->enabled());

    g->NumEdit2->setValue(4);
    g->NumEdit2Exit();
    EXPECT_EQ(g->lblTipoFrete->caption(), "SEBO");
    g->NumEdit3->setValue(1);
    g->Edit1->setText("5");
    g->Edit1Exit();
    g->b_ObservacaoTransporteClick();
    EXPECT_EQ(g->Memo1->text(), "TRANSPORTE SUBCONTRATADO COM TRANSPORTES RAPIDO, PROPRIETARIA DO VEICULO MARCA , "
                                "PLACA ABC1234, UF MG");
    ui.onModal<TF_Fretes_CTRC>([](TF_Fretes_CTRC& l) { l.B_Sair->click(); });
    g->B_GerarFrete->click();
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_PEC.FRETE_CTRC"), "2");
    // Manual mode passes freight type 1 whatever the price's type.
    EXPECT_EQ(valor("SELECT TIPO_PRECO || '/' || QUEMPAGA || '/' || TRANSPORTADORA || '/' || PESO_FRETE FROM "
                    "KALDO_PEC.FRETE_CTRC WHERE SEQUENCIAL_NOTA_SAIDA = 301"),
              "1/0/5/600");
}

// The company's standard observation is copied as stored; only an empty one is refused.
TEST_F(GerarFrete, TheStandardObservationIsCopiedUnlessEmpty) {
    ui::Released<TF_GerarFrete> g(new TF_GerarFrete(nullptr, origem()));
    g->show();
    exec("UPDATE KALDO_VEN.PARAMETROS SET OBSERVACAO_CTRC = '   '");
    g->b_ObservacaoPadraoClick();
    EXPECT_EQ(g->Memo1->text(), "   ");
    exec("UPDATE KALDO_VEN.PARAMETROS SET OBSERVACAO_CTRC = NULL");
    ui.answerNext("Observação não cadastrada", ui::Result_OK);
    g->b_ObservacaoPadraoClick();
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(GerarFrete, AnInvalidPriceOrCarrierStopsBeforeTheProcedure) {
    ui::Released<TF_GerarFrete> g(new TF_GerarFrete(nullptr, origem()));
    g->show();
    g->NumEdit2->setValue(99);
    ui.answerNext("Código preço frete inválido!", ui::Result_OK);
    EXPECT_THROW(g->NumEdit2Exit(), rtl::Abort);
    g->Edit1->setText("");
    EXPECT_THROW(g->B_GerarFrete->click(), rtl::ConvertError);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_PEC.FRETE_CTRC"), "0");
}

TEST_F(GerarFrete, EditOpensTheLoadListsBillsFromTheOldestEmission) {
    frete({1, 10, "P", 0, "D", 301});
    frete({2, 11, "I", 0, "D", 303});
    frete({3, 12, "P"});   // another load list's
    exec("UPDATE KALDO_PEC.FRETE_CTRC SET DATA_EMISSAO = DATA_EMISSAO - 5 WHERE ID_FRETE_CTRC = 2");
    ui::Released<TF_Nota_Faturada_CTRC> o(new TF_Nota_Faturada_CTRC(nullptr, origem()));
    int linhas = -1;
    ui.onModal<TF_Fretes_CTRC>([&](TF_Fretes_CTRC& l) {
        linhas = l.Q_Fretes.recordCount();
        l.B_Sair->click();
    });
    o->SpeedButton2->click();
    EXPECT_EQ(linhas, 2);
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace
