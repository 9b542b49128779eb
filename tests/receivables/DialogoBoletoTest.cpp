// The boleto dialog of a title: its checks, view then print of the same boleto, the updated
// value's base date, and the e-mail queued with the boleto attached.
#include "BoletoFixture.h"

#include "platform/data/Field.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto.h"

namespace {

class DialogoBoleto : public BoletoDemo {
protected:
    DialogoBoleto() { titulo = titulos(10211).at(0); }
    // The dialog of the title shown modally, `fn` run in it.
    void dialogo(std::function<void(TF_Titulo_Receber_Novo_Detalhe_Boleto&)> fn) {
        auto* d = new TF_Titulo_Receber_Novo_Detalhe_Boleto(nullptr);
        d->setSequencialTitulo(double(titulo));
        ui.onModal<TF_Titulo_Receber_Novo_Detalhe_Boleto>([&](TF_Titulo_Receber_Novo_Detalhe_Boleto& w) {
            fn(w);
            w.close();
        });
        d->showModal();
        d->release();
    }
    std::string ultima() const { return ui.messages().empty() ? std::string() : ui.messages().back().text; }
    std::string boletos() { return valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"); }
    long long titulo = 0;
};

TEST_F(DialogoBoleto, JustificationOfTenCharactersAndViewThenPrintTheSameBoleto) {
    dialogo([&](TF_Titulo_Receber_Novo_Detalhe_Boleto& d) {
        EXPECT_FALSE(d.B_Envia->visible());   // the company does not e-mail boletos
        d.mmJustificativa->setText("curta");
        d.B_Visualiza->userClick();
        EXPECT_EQ(ultima(), "ATENÇÃO: A justificativa deverá conter ao menos dez (10) caracteres. Por favor verifique.");
        EXPECT_EQ(boletos(), "0");
        d.mmJustificativa->setText("0123456789");
        d.B_Visualiza->userClick();
        EXPECT_EQ(boletos(), "1");
        EXPECT_TRUE(d.getNovoBoletoGerado());
        EXPECT_FALSE(d.rdgValorDocumento->enabled());
        d.B_Imprime->userClick();
        EXPECT_EQ(boletos(), "1");   // printed, not made again
    });
    EXPECT_EQ(valor("SELECT ORIGEM || '|' || JUSTIFICATIVA FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "M|0123456789");
    ASSERT_EQ(acoes.size(), 2u);
    EXPECT_EQ(acoes[0].front(), "xdg-open");   // the merged file of the run, opened
    EXPECT_EQ(acoes[1].front(), "lp");         // then the filed boleto, printed
}

TEST_F(DialogoBoleto, UpdatedValueNeedsABaseDateFromToday) {
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET DATA_VENCIMENTO_ORIGINAL = TRUNC(SYSDATE) - 10, "
         "DATA_VENCIMENTO = TRUNC(SYSDATE) - 10 WHERE SEQUENCIAL_TITULO_RECEBER = " + std::to_string(titulo));
    dialogo([&](TF_Titulo_Receber_Novo_Detalhe_Boleto& d) {
        d.rdgValorDocumento->setItemIndex(2);
        EXPECT_EQ(d.edtDataBase->dateOr().dateOnly().value, rtl::date().value);   // overdue: today
        d.edtDataBase->setDate(rtl::date().addDays(-1));
        d.mmJustificativa->setText("Cobrança atualizada");
        d.B_Visualiza->userClick();
        EXPECT_EQ(ultima(), "A Data Base não pode ser menor que a data corrente!");
        EXPECT_EQ(boletos(), "0");
    });
}

// A company that e-mails its boletos: the notification goes to the client's financial
// addresses with the boleto attached and the template's tags replaced.
class EmailBoleto : public DialogoBoleto {
protected:
    EmailBoleto() {
        exec("INSERT INTO KALDO.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, REMETENTE_DEFAULT) "
             "VALUES (1, 'Boletos', 'financeiro@frigorifico.com.br')");
        exec("INSERT INTO KALDO.AUTO_TEXTO (ID_AUTO_TEXTO, ASSUNTO, MENSAGEM, ID_PROCESSO_NOTIFICACAO) VALUES "
             "(5, 'Boleto de <CLIENTE_RAZAO_SOCIAL>', 'Segue o boleto <LISTA_ANEXO>.', 1)");
        exec("UPDATE KALDO_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = 1, ID_AUTO_TEXTO = 5 WHERE CODIGO_EMPRESA = 1");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (9201, 201, 'CLIENTE')");
        exec("UPDATE KALDO_FIN.CLIENTE SET ID_ENTIDADE = 9201 WHERE CODIGO_CLIENTE = 201");
    }
};

TEST_F(EmailBoleto, EmailIsQueuedWithTheBoletoAttached) {
    exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES "
         "(1, 9201, 'FI', 'contas@cliente.com.br')");
    exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES "
         "(2, 9201, 'FI', 'pagar@cliente.com.br')");
    exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES "
         "(3, 9201, 'NF', 'fiscal@cliente.com.br')");
    dialogo([&](TF_Titulo_Receber_Novo_Detalhe_Boleto& d) {
        EXPECT_TRUE(d.B_Envia->visible());
        d.mmJustificativa->setText("Envio ao cliente");
        d.B_Envia->userClick();
        EXPECT_EQ(ultima(), "Notificação de Envio de E-mail gerado com sucesso!");
    });
    // Made and queued once.
    EXPECT_EQ(boletos(), "1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.NOTIFICACAO"), "1");
    EXPECT_EQ(valor("SELECT MIN(DESTINATARIO) || '|' || MIN(REMETENTE) || '|' || MIN(TABELA) FROM KALDO.NOTIFICACAO"),
              "contas@cliente.com.br;pagar@cliente.com.br|financeiro@frigorifico.com.br|KALDO_FIN.TITULO_RECEBER");
    const std::string nome = valor("SELECT NOME_ARQUIVO FROM KALDO_FIN.TITULO_RECEBER_BOLETO");
    EXPECT_EQ(valor("SELECT MIN(MENSAGEM) FROM KALDO.NOTIFICACAO"), "Segue o boleto " + nome + ".");
    EXPECT_EQ(valor("SELECT MIN(ASSUNTO) FROM KALDO.NOTIFICACAO"),
              "Boleto de " + valor("SELECT RAZAO_SOCIAL FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 201"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.NOTIFICACAO_ANEXO WHERE NOME_ARQUIVO = '" + nome + "'"), "1");
}

// Without a boleto to attach the message goes without attachment and its list tag is
// left as the template has it.
TEST_F(EmailBoleto, WithoutAFiledBoletoNothingIsAttached) {
    exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES "
         "(1, 9201, 'FI', 'contas@cliente.com.br')");
    EXPECT_TRUE(motor(10211).GerarNotificacaoEnvioBoleto(double(titulo), true));
    EXPECT_EQ(valor("SELECT MIN(MENSAGEM) || '|' || COUNT(*) FROM KALDO.NOTIFICACAO"), "Segue o boleto <LISTA_ANEXO>.|1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.NOTIFICACAO_ANEXO"), "0");
}

} // namespace
