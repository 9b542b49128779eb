// The demo's title of an authorised invoice on the homologated account: the titles list's
// "Boleto" turns it into a boleto; without the homologation it is told why.
#include "BoletoFixture.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "framework/bases/U_Preview.h"
#include "platform/data/Field.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "receivables/U_ValidacaoHomologacaoBoleto.h"

namespace {

class ListaBoleto : public BoletoDemo {
protected:
    ListaBoleto() {
        standin::seedDemoReceber(mem.connection());
        EXPECT_TRUE(standin::seedDemoBoletoLista(mem.connection()));
        EXPECT_FALSE(standin::seedDemoBoletoLista(mem.connection()));   // written once
        // the account's homologation approved on its configuration, as the host leaves it
        EXPECT_TRUE(HomologaContaBoleto(9111));
        EXPECT_FALSE(mem.connection().transactionActive());   // committed: no other workstation waits
        EXPECT_EQ(valor("SELECT HOMOLOGADO FROM KALDO_FIN.HOMOLOGACAO_BOLETO"), "1");
        EXPECT_FALSE(valor("SELECT CHAVE_BOLETO FROM KALDO_FIN.HOMOLOGACAO_BOLETO").empty());
    }
    ~ListaBoleto() override {
        if (lista) lista->release();
    }
    // The list on the open titles with the demo title ticked, and "Boleto" confirmed.
    void geraBoleto(const char* gerado = "Não") {
        lista = new TF_Titulo_Receber_Novo(nullptr);
        lista->show();
        lista->B_PesquisaClick();
        data::Query& q = *lista->Q_Titulo_Receber;
        ASSERT_TRUE(q.locate("CHAVE", data::Value(9111)));
        EXPECT_EQ(q.fieldByName("GERADO").asString(), gerado);
        lista->vSelecao = true;
        q.edit();
        q.fieldByName("check").setValue(data::Value(1));
        q.post();
        ui.answerNext("Confirma a geração do boleto do Título selecionado?", ui::Result_Yes);
        lista->B_Boleto->click();
    }
    std::string gerado() {
        data::Query& q = *lista->Q_Titulo_Receber;
        return q.locate("CHAVE", data::Value(9111)) ? q.fieldByName("GERADO").asString() : "?";
    }
    TF_Titulo_Receber_Novo* lista = nullptr;
};

TEST_F(ListaBoleto, TheDemoTitleOfAnAuthorisedInvoiceGetsItsBoletoFromTheList) {
    ui.onModal<TF_Titulo_Receber_Novo_Detalhe_Boleto>([](TF_Titulo_Receber_Novo_Detalhe_Boleto& d) {
        d.mmJustificativa->setText("Primeira via do boleto");
        d.B_Visualiza->userClick();
        d.close();
    });
    geraBoleto();
    ASSERT_EQ(acoes.size(), 1u);   // the boleto's PDF opened
    EXPECT_EQ(acoes[0].front(), "xdg-open");
    for (const auto& m : ui.messages()) EXPECT_EQ(m.type, ui::MsgType::Confirmation) << m.text;
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 9111"), "1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE SEQUENCIAL_TITULO_RECEBER = 9111"),
              "0");
    EXPECT_EQ(gerado(), "Sim");
    // the bank's observation names the invoice and its order
    EXPECT_THAT(valor("SELECT MENSAGEM_COMPLETA FROM KALDO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 9111"),
                ::testing::HasSubstr("NF 11051 pedido 10051. Não receber após 30 dias do vencimento."));
}

// The batch clears the title's former reasons first; the dialog waits with them stored, both
// for a title without boleto and, in the next batch, for one that has it.
TEST_F(ListaBoleto, TheBoletoDialogWaitsForTheClerkWithNoWriteOpen) {
    for (int vez = 0; vez < 2; ++vez) {
        bool escritaAberta = true;
        ui.onModal<TF_Titulo_Receber_Novo_Detalhe_Boleto>([&](TF_Titulo_Receber_Novo_Detalhe_Boleto& d) {
            escritaAberta = mem.connection().transactionActive();
            d.mmJustificativa->setText("Primeira via do boleto");
            d.B_Visualiza->userClick();
            d.close();
        });
        geraBoleto(vez ? "Sim" : "Não");
        EXPECT_FALSE(escritaAberta) << (vez ? "boleto já gerado" : "boleto novo");
        EXPECT_TRUE(ui.scriptDone());
        lista->release();
        lista = nullptr;
    }
}

// Without the homologation the title's reason is recorded and the list shows it not generated;
// no box of the batch's own.
TEST_F(ListaBoleto, WithoutTheHomologationTheReasonIsRecorded) {
    exec("DELETE FROM KALDO_FIN.HOMOLOGACAO_BOLETO");
    mem.connection().commit();
    ui.onModal<TF_Preview>([](TF_Preview& p) { p.close(); });   // the homologation divergences
    geraBoleto();
    EXPECT_THAT(valor("SELECT MENSAGEM FROM KALDO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE SEQUENCIAL_TITULO_RECEBER = 9111"),
                ::testing::HasSubstr("Não está homologada a impressão de boleto para a conta \" 0012345 \""));
    for (const auto& m : ui.messages()) EXPECT_NE(m.type, ui::MsgType::Warning) << m.text;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 9111"), "0");
    EXPECT_EQ(gerado(), "Não");
}

// A configuration changed since the homologation refuses the boleto with the key's message.
TEST_F(ListaBoleto, AConfigurationChangedSinceTheHomologationIsRefused) {
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET NOME_CEDENTE = 'OUTRO CEDENTE', ACEITE_COBRANCA = 'S' WHERE SEQUENCIAL_CONTA_CORRENTE = 2371");
    mem.connection().commit();
    ui.onModal<TF_Titulo_Receber_Novo_Detalhe_Boleto>([](TF_Titulo_Receber_Novo_Detalhe_Boleto& d) {
        d.mmJustificativa->setText("Primeira via do boleto");
        d.B_Visualiza->userClick();
        d.close();
    });
    ui.onEveryModal("TF_Preview", [](ui::Form& p) { p.close(); });   // the divergences
    geraBoleto();
    bool recusou = false;
    for (const auto& m : ui.messages())
        recusou |= m.text == "Chave inválida! Não é possível gerar o boleto porque a parametrização homologada foi alterada!";
    EXPECT_TRUE(recusou);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 9111"), "0");
}

// A title numbered by another workstation while its boleto is being made: the batch records
// the refusal as the title's reason, with no box of its own, and files nothing.
TEST_F(ListaBoleto, ATitleNumberedElsewhereMeanwhileHasTheRefusalAsItsReason) {
    // the engine clears the homologation divergences after reading the title: the other
    // workstation numbers it then
    exec("INSERT INTO KALDO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO (SEQUENCIAL_CONTA_CORRENTE) VALUES (0)");
    ASSERT_EQ(sqlite3_exec(mem.handle(),
                           "CREATE TRIGGER TESTE_OUTRA_ESTACAO AFTER DELETE ON KALDO_FIN__DIVERGENCIA_HOMOLOGACAO_BOLETO "
                           "BEGIN UPDATE KALDO_FIN__TITULO_RECEBER SET NUMERO_TITULO_BANCO = 900 "
                           "WHERE SEQUENCIAL_TITULO_RECEBER = 9111; END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ui.onModal<TF_Titulo_Receber_Novo_Detalhe_Boleto>([](TF_Titulo_Receber_Novo_Detalhe_Boleto& d) {
        d.mmJustificativa->setText("Primeira via do boleto");
        d.B_Visualiza->userClick();
        d.close();
    });
    geraBoleto();
    EXPECT_THAT(valor("SELECT MENSAGEM FROM KALDO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE SEQUENCIAL_TITULO_RECEBER = 9111"),
                ::testing::HasSubstr("não foi impresso: outra estação acabou de imprimi-lo com o nosso número 900. "
                                     "Atualize a lista."));
    for (const auto& m : ui.messages()) EXPECT_EQ(m.type, ui::MsgType::Confirmation) << m.text;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 9111"), "0");
    EXPECT_EQ(gerado(), "Não");
}

} // namespace
