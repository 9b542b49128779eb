// Credit-limit change requests: who may use the list, the period's edges, the request the
// order window opens, approved requests locked, and the client's network column.
#include "orders/U_Solicita_Alteracao_Limite_Credito.h"
#include "orders/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "tests/orders/Fixture.h"

namespace {

// The constructor turns the credit control on and lets VENDAS ask for credit in company 1, so each
// test starts where the list may stay open and then changes what it needs.
class SolicitacaoLimite : public Pedidos {
protected:
    SolicitacaoLimite() {
        ui.acknowledgeOkBoxes();
        exec("UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1");
        exec("INSERT INTO KALDO_VEN.PERMISSAO_ANALISE_CREDITO (USERNAME, SOLICITAR_CREDITO, CODIGO_EMPRESA)"
             " VALUES ('VENDAS', 1, 1)");
    }
    // A test that releases the window itself must null the pointer, or it would be released a
    // second time here.
    ~SolicitacaoLimite() override {
        if (lista_) lista_->release();
    }
    // The date must be written as DD/MM/YYYY HH24:MI. Situation "P" is listed as "Pendente" and
    // origin "MA" as "Manual".
    void solicitacao(int id, const char* data, const char* situacao = "P") {
        exec("INSERT INTO KALDO_FIN.LIMITE_SOLICITACAO (ID_LIMITE_SOLICITACAO, CODIGO_CLIENTE, DATA, USUARIO,"
             " VALOR_SOLICITADO, MOTIVO, SITUACAO, ORIGEM) VALUES (:i, 100, TO_DATE(:d, 'DD/MM/YYYY HH24:MI'), 'VENDAS',"
             " 5000, 'COMPRAS DE NATAL', :s, 'MA')",
             binds({{"i", id}, {"d", data}, {"s", situacao}}));
    }
    // Overwrites the pointer without releasing the window it held, so a test that opens the list
    // again must release the old one first.
    TF_Solicita_Alteracao_Limite_Credito& mostra() {
        lista_ = new TF_Solicita_Alteracao_Limite_Credito(nullptr);
        lista_->show();
        return *lista_;
    }
    TF_Solicita_Alteracao_Limite_Credito* lista_ = nullptr;
};

TEST_F(SolicitacaoLimite, ThePeriodEndsAtMidnightOfTheNextDay) {
    // One minute separates the two sides of the edge: 13/06 00:00 still belongs to the period,
    // 00:01 does not.
    solicitacao(1, "13/06/2024 00:00");
    solicitacao(2, "13/06/2024 00:01");
    solicitacao(3, "12/06/2024 08:00");
    mostra();   // both dates are today, 12/06/2024
    std::vector<long long> ids;
    for (lista_->MainTable->first(); !lista_->MainTable->eof(); lista_->MainTable->next())
        ids.push_back(lista_->MainTable->fieldByName("ID_LIMITE_SOLICITACAO").asInteger());
    // The comparison also fixes the order: request 3 comes before request 1, although 1 was
    // inserted first.
    EXPECT_EQ(ids, (std::vector<long long>{3, 1}));
    EXPECT_EQ(lista_->MainTable->fieldByName("INFO_SITUACAO").asString(), "Pendente");
    EXPECT_EQ(lista_->MainTable->fieldByName("ORIGEM_SOLICITACAO").asString(), "Manual");
}

TEST_F(SolicitacaoLimite, OnlyUsersAllowedToAskForCreditKeepTheListOpen) {
    struct Caso {
        const char* preparo;
        const char* mensagem;
    };
    // The cases build on each other: the second gives back the right the first took away, and the
    // DELETE stands last because a later UPDATE would find no row. The last three leave no
    // permission row for company 1 and get the message about the parameter, although the parameter
    // itself stays at 1.
    const Caso casos[] = {
        {"UPDATE KALDO_VEN.PERMISSAO_ANALISE_CREDITO SET SOLICITAR_CREDITO = 0",
         "Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por favor, verifique em Parâmetros de "
         "Vendas, abas Crédito e Cobrança, Análise de Crédito."},
        {"UPDATE KALDO_VEN.PERMISSAO_ANALISE_CREDITO SET SOLICITAR_CREDITO = 1, CODIGO_EMPRESA = NULL",
         "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar Controle de Análise de Crédito\" "
         "estiver marcado. Por favor, verifique!"},
        {"UPDATE KALDO_VEN.PERMISSAO_ANALISE_CREDITO SET CODIGO_EMPRESA = 2",
         "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar Controle de Análise de Crédito\" "
         "estiver marcado. Por favor, verifique!"},
        {"DELETE FROM KALDO_VEN.PERMISSAO_ANALISE_CREDITO",
         "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar Controle de Análise de Crédito\" "
         "estiver marcado. Por favor, verifique!"},
    };
    mostra();
    EXPECT_FALSE(lista_->closePosted());
    for (const Caso& c : casos) {
        exec(c.preparo);
        // The window was opened while the user still had the permission, so the check must read
        // the table again on each call.
        EXPECT_FALSE(lista_->ValidaPermissaoSolicitacao());
        EXPECT_EQ(ui.lastMessage()->text, c.mensagem);
        EXPECT_TRUE(lista_->closePosted());
    }
}

TEST_F(SolicitacaoLimite, TheOrderWindowsRequestStartsPendingFromTheOrderWithTheClientFixed) {
    // With 10 stored in the categories, the "0,00" expected below shows that no category's
    // tolerance reached the window.
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET TOLERANCIA = 10");
    lista_ = new TF_Solicita_Alteracao_Limite_Credito(nullptr);
    // Registered before DadosCliente, because the modal window opens and closes inside that call.
    ui.onModal<TF_Solicita_Alteracao_Limite_Credito_Detalhe>([](TF_Solicita_Alteracao_Limite_Credito_Detalhe& d) {
        EXPECT_FALSE(d.DBE_Codigo->enabled());
        EXPECT_FALSE(d.B_ProcuraCliente->enabled());
        EXPECT_FALSE(d.B_Novo->enabled());
        EXPECT_EQ(d.DBE_RazaoSocial->text(), "MERCADO ALFA LTDA");
        EXPECT_EQ(d.lblCGC->caption(), "CPF ");                // the client is a natural person
        EXPECT_EQ(d.lblTolerancia->caption(), "0,00");         // no category on this path
        EXPECT_FALSE(d.pnlRede->visible());                    // no head office
        d.MainTable->fieldByName("VALOR_SOLICITADO").setFloat(8000);
        d.MainTable->fieldByName("MOTIVO").setString("AUMENTO DE VENDAS");
        d.B_Grava->click();
    });
    lista_->F_Detalhe->DadosCliente(100, "PD");
    // Without this, a window that never opened would skip the handler's expectations unnoticed.
    EXPECT_TRUE(ui.scriptDone());
    // The handler typed just the value and the reason; client, origin, situation and user were
    // filled in by the window.
    EXPECT_EQ(data::valueAsString(valor("SELECT CODIGO_CLIENTE || '/' || ORIGEM || '/' || SITUACAO || '/' || USUARIO || '/' ||"
                                        " VALOR_SOLICITADO || '/' || MOTIVO FROM KALDO_FIN.LIMITE_SOLICITACAO")),
              "100/PD/P/VENDAS/8000/AUMENTO DE VENDAS");
    EXPECT_TRUE(lista_->F_Detalhe->DBE_Codigo->enabled());   // the next opening starts unlocked
}

TEST_F(SolicitacaoLimite, AnApprovedRequestCannotBeChangedARefusedOneCan) {
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, TIPO_PESSOA, LIMITE_PEDIDO)"
         " VALUES (900, 'MATRIZ ALFA', '45997418000234', 'J', 30000)");
    // Client 100 is tied to its head office by CGC, not by code: the value matches client 900,
    // whose limit of 30000 then shows as "30.000,00".
    exec("UPDATE KALDO_FIN.CLIENTE SET CGC_MATRIZ = '45997418000234' WHERE CODIGO_CLIENTE = 100");
    for (auto [situacao, travado] : {std::pair{"A", true}, std::pair{"C", false}}) {
        SCOPED_TRACE(situacao);
        exec("DELETE FROM KALDO_FIN.LIMITE_SOLICITACAO");
        solicitacao(1, "12/06/2024 08:00", situacao);
        mostra();
        ui.onModal<TF_Solicita_Alteracao_Limite_Credito_Detalhe>([travado](TF_Solicita_Alteracao_Limite_Credito_Detalhe& d) {
            EXPECT_EQ(d.B_Grava->enabled(), !travado);
            EXPECT_EQ(d.DBE_ValorSolicitado->enabled(), !travado);
            EXPECT_EQ(d.DBM_Motivo->enabled(), !travado);
            EXPECT_FALSE(d.DBE_Codigo->enabled());
            EXPECT_TRUE(d.pnlRede->visible());
            EXPECT_EQ(d.lblLimitePedidoRede->caption(), "30.000,00");
            d.MainTable->cancel();
            d.B_Sair->click();
        });
        lista_->B_Altera->click();
        EXPECT_TRUE(ui.scriptDone());
        // Each round opens a new list, so the old one goes first; the null keeps the destructor
        // from releasing it again.
        lista_->release();
        lista_ = nullptr;
    }
}

} // namespace
