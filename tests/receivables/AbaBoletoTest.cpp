// The "Boleto" tab of the title window: the filed boletos newest first, view of the newest,
// "Atualizar" through the boleto dialog and its refusals, the e-mail, and the buttons of a
// title with a supplier authorization code.
#include "BoletoFixture.h"

#include "platform/data/Field.h"
#include "integrations/U_Notify.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

namespace {

// Each test starts with the window open on one title of outbound invoice 10211. The window is
// created by hand, so the destructor releases it.
class AbaBoleto : public BoletoDemo {
protected:
    AbaBoleto() {
        // at throws if the invoice has no title, which stops the test here and not later on a
        // wrong key.
        titulo = titulos(10211).at(0);
        w = new TF_Titulo_Receber_Novo_Detalhe(nullptr);
        w->setChave(double(titulo));
        w->show();
    }
    ~AbaBoleto() override { w->release(); }
    // "Atualizar" with the dialog filled and viewed.
    void atualiza(const std::string& justificativa = "Segunda via do boleto") {
        // The dialog is modal and runs inside the click below, so its handler has to be registered
        // first. Capturing the text by reference is sound because the click returns before
        // atualiza does.
        ui.onModal<TF_Titulo_Receber_Novo_Detalhe_Boleto>([&](TF_Titulo_Receber_Novo_Detalhe_Boleto& d) {
            d.mmJustificativa->setText(justificativa);
            // The justification is typed before this click, since viewing is the step that files
            // the boleto with that text.
            d.B_Visualiza->userClick();
            d.close();
        });
        w->btnNovoBoleto->userClick();
    }
    // Gives an empty string when no message was shown, so that a missing refusal fails as a plain
    // text difference.
    std::string ultima() const { return ui.messages().empty() ? std::string() : ui.messages().back().text; }
    long long titulo = 0;
    TF_Titulo_Receber_Novo_Detalhe* w = nullptr;
};

TEST_F(AbaBoleto, UpdateMakesANewBoletoAndTheListShowsItFirst) {
    EXPECT_TRUE(w->qryTituloReceberBoleto->isEmpty());
    atualiza("Primeira via do boleto");
    atualiza();
    ASSERT_EQ(w->qryTituloReceberBoleto->recordCount(), 2);
    // The cursor is moved to the first row on purpose: the check is about the order of the list,
    // in which the second boleto precedes the first.
    w->qryTituloReceberBoleto->first();
    EXPECT_EQ(w->qryTituloReceberBoleto->fieldByName("JUSTIFICATIVA").asString(), "Segunda via do boleto");
    EXPECT_EQ(w->qryTituloReceberBoleto->fieldByName("DESCRICAO_ORIGEM").asString(), "Manual");
    EXPECT_EQ(w->grdBoleto->view()->columnByFieldName("VALOR_BOLETO")->caption(), "Valor Boleto");
    // "Visualiza" opens the newest.
    acoes.clear();
    w->btnVisualizaBoleto->userClick();
    // The list of actions was emptied before the click, so exactly one entry means that the button
    // opened one file. The first element of an action is the program started.
    ASSERT_EQ(acoes.size(), 1u);
    EXPECT_EQ(acoes[0].front(), "xdg-open");
}

TEST_F(AbaBoleto, RefusalsOfUpdate) {
    // preparo brings about the condition for one refusal and desfaz removes it again. texto is the
    // whole message expected.
    struct Caso {
        std::string nome, preparo, desfaz, texto;
    };
    const std::string t = std::to_string(titulo);
    const Caso casos[] = {
        {"recebido",
         "INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, "
         "VALOR_LIQUIDO) VALUES (1, " + t + ", SYSDATE, 10, 10)",
         "DELETE FROM KALDO_FIN.RECEBIMENTO_TITULO",
         "Operação não permitida porque o título já possui histórico de recebimento. Por favor utilize a opção "
         "Complementar!"},
        {"nao homologado", "DELETE FROM KALDO_FIN.HOMOLOGACAO_BOLETO",
         "INSERT INTO KALDO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, ID_ESPECIE_COBRANCA, "
         "SEQUENCIAL_CONTA_CORRENTE, HOMOLOGADO) VALUES (1, 1, 2371, 1)",
         "ATENÇÃO: Não está homologada a impressão de boleto para a conta 0012345, espécie de cobrança 00001  e não "
         "será possível a emissão do boleto, por favor, contacte o administrador do sistema!"},
    };
    // The title is moved to account 2371, the one named by the approval row that the second case
    // restores. The key is then set again so that the window works with the changed title.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET SEQUENCIAL_CONTA_CORRENTE = 2371 WHERE SEQUENCIAL_TITULO_RECEBER = " + t);
    w->setChave(double(titulo));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(c.preparo);
        w->btnNovoBoleto->userClick();   // no dialog opens
        EXPECT_EQ(ultima(), c.texto);
        // Without this step the receipt of the first case would remain, and the second case would
        // meet the same refusal instead of the one about approval.
        exec(c.desfaz);
    }
    // A refusal must leave nothing behind, so no boleto may have been filed by any of the cases.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "0");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(AbaBoleto, ViewWithoutBoletoOffersToMakeOneAndAnInvoiceNotAuthorisedStopsIt) {
    // Answering No must end the action: nothing is generated and nothing is opened.
    ui.answerNext("ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?", ui::Result_No);
    w->btnVisualizaBoleto->userClick();
    EXPECT_TRUE(acoes.empty());
    // A boleto has to exist now, or the next view would stop at the same question and never reach
    // the check of the invoice.
    atualiza();
    // The message has to quote the document number 4321 and not the internal id 777, hence the two
    // different values.
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, NUMERO_DOCUMENTO) VALUES (777, 'D', 4321)");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = 777 WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    // Drops what making the boleto has recorded, so that the empty list at the end speaks only of
    // the refused view.
    acoes.clear();
    w->btnVisualizaBoleto->userClick();
    EXPECT_EQ(ultima(), "Só é possível visualizar o boleto se a Nota Fiscal 4321 estiver Autorizada! Por favor, verifique!");
    EXPECT_TRUE(acoes.empty());
}

// "Envia" opens the notification composer for the title's entity with the newest boleto
// attached and, when the company e-mails its boletos, the subject and text of its template.
TEST_F(AbaBoleto, SendOpensTheComposerWithTheNewestBoletoAndTheCompanysTemplate) {
    atualiza("Primeira via");
    atualiza("Segunda via");
    atualiza("Terceira via");
    // Every row gets a name built from its own id, so the attachment's name tells which of the
    // three boletos was chosen.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER_BOLETO SET NOME_ARQUIVO = 'via' || ID_TITULO_RECEBER_BOLETO || '.pdf'");
    const std::string novo = valor("SELECT NOME_ARQUIVO FROM KALDO_FIN.TITULO_RECEBER_BOLETO WHERE JUSTIFICATIVA = 'Terceira via'");
    exec("INSERT INTO KALDO.AUTO_TEXTO (ID_AUTO_TEXTO, ASSUNTO, MENSAGEM, ID_PROCESSO_NOTIFICACAO) VALUES "
         "(5, 'Seu boleto', 'Segue o boleto <LISTA_ANEXO>.', 1)");
    // The template applies only if the parameters of the title's own company were changed.
    // Asserting one updated row keeps a missing row from surfacing later as a wrong subject.
    ASSERT_EQ(exec("UPDATE KALDO_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = 1, ID_AUTO_TEXTO = 5 WHERE CODIGO_EMPRESA = "
                   "(SELECT CODIGO_EMPRESA FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " +
                   std::to_string(titulo) + ")"),
              1);
    ui.answerNext("Deseja Gerar Notificação para o Título Selecionado?", ui::Result_Yes);
    // The expectations on the composer sit inside the handler and would be skipped silently if it
    // never opened. This flag makes that case fail.
    bool aberto = false;
    ui.onModal<TF_Notify>([&](TF_Notify& n) {
        aberto = true;
        // Stops the handler, though not the test, before the index below would read past an empty
        // list.
        ASSERT_EQ(n.anexos().size(), 1u);
        EXPECT_EQ(n.anexos()[0].nomeArquivo, novo);
        // A name alone is not enough: the file has to be on disk by the time the composer opens.
        EXPECT_TRUE(std::filesystem::exists(n.anexos()[0].caminhoArquivo));
        EXPECT_EQ(n.edtAssunto->text(), "Seu boleto");
        // The tag is still in the text here, so the composer shows the template's message as it
        // was written.
        EXPECT_EQ(n.meMensagens->text(), "Segue o boleto <LISTA_ANEXO>.");
        n.close();
    });
    w->btnEnvia->userClick();
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.NOTIFICACAO"), "0");   // queued only from the composer
}

TEST_F(AbaBoleto, SupplierAuthorisedTitleOnlyViewsAndSends) {
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET SUPPLIER_CODIGO_AUTORIZACAO = 'AUT-9' WHERE SEQUENCIAL_TITULO_RECEBER = " +
         std::to_string(titulo));
    // The code was written straight to the table, so the title is loaded again before the buttons
    // are set from it.
    w->setChave(double(titulo));
    w->HabilitaBotoesBoletoAutorizacao();
    EXPECT_TRUE(w->btnVisualizaBoleto->enabled());
    EXPECT_TRUE(w->btnEnvia->enabled());
    // The three buttons that would create or change a boleto are closed, while viewing and sending
    // stay open.
    EXPECT_FALSE(w->btnNovoBoleto->enabled());
    EXPECT_FALSE(w->btnSubstituirBoleto->enabled());
    EXPECT_FALSE(w->btnComplementar->enabled());
}

TEST_F(AbaBoleto, SubstituteAndComplementCheckBeforeTheirWindow) {
    // The title has no boleto yet, so substituting is refused for that reason before any window
    // opens.
    w->btnSubstituirBoleto->userClick();
    EXPECT_EQ(ultima(), "Não é permitido gerar um complemento se não foi gerado boleto! Por favor, verifique!");
    atualiza();
    // With a boleto but no receipt the title fails the opposite condition to "Atualizar", which
    // refuses a title that has receipts and points to Complementar.
    w->btnComplementar->userClick();
    EXPECT_EQ(ultima(), "Operação não permitida porque o título não possui histórico de recebimento! Por favor utilize "
                        "a opção Substituir!");
    // This row makes the title the result of a conversion with origin 'B'. A boleto exists by now,
    // so the refusal that follows can only come from that origin.
    exec("INSERT INTO KALDO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_TITULO_DESTINO, ORIGEM) VALUES (" +
         std::to_string(titulo) + ", 'B')");
    w->btnSubstituirBoleto->userClick();
    EXPECT_EQ(ultima(), "Não é permitido gerar um Boleto Substituto de um Título que foi originado de um Boleto "
                        "Substituto ou Complementar! ");
}

// A PEFIN item of the title, in a remittance closed or still open.
class AbaBoletoPefin : public AbaBoleto {
protected:
    AbaBoletoPefin() { standin::advanceSequences(mem.connection()); }   // as the host does after the demo
    // A closed remittance has both a closing date and a closing user, and an open one has null in
    // both. The remaining rows are the same in the two cases, so the closing alone decides how the
    // button behaves.
    void item(bool fechada) {
        exec(std::string("INSERT INTO KALDO_FIN.SERASA_PEFIN (ID_SERASA_PEFIN, NUMERO_REMESSA, DATA_FECHAMENTO, "
                         "USUARIO_FECHAMENTO) VALUES (1, 55, ") +
             (fechada ? "SYSDATE, 'COBRANCA'" : "NULL, NULL") + ")");
        exec("INSERT INTO KALDO_FIN.SERASA_PEFIN_ITEM (ID_SERASA_PEFIN_ITEM, ID_SERASA_PEFIN, INDICADOR_TIPO_COMUNICADO, "
             "CODIGO_EMPRESA, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, DATA_BASE) VALUES (7, 1, 'B', 1, 'PEFIN-7', "
             "TRUNC(SYSDATE) + 10, 123.45, TRUNC(SYSDATE))");
        // Ties item 7 to the title shown in the window, which is how the tab finds it.
        exec("INSERT INTO KALDO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO (ID_SERASA_PEFIN_ITEM, SEQUENCIAL_TITULO_RECEBER) VALUES (7, " +
             std::to_string(titulo) + ")");
        // The rows are in place before the tab is chosen. The change handler is then called
        // directly so that the tab reads them.
        w->PageControl1->setActivePage(w->TabSheetSerasa);
        w->PageControl1Change();
    }
};

TEST_F(AbaBoletoPefin, TheItemsBoletoIsDrawnOnAPassingTitleAndFiledOnTheItem) {
    item(true);
    // Counted beforehand because the demo data already has titles. Only the difference shows
    // whether the passing one was removed.
    const std::string titulosAntes = valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER");
    ASSERT_TRUE(w->btnVisualizaBoletoSerasa->enabled());
    w->btnVisualizaBoletoSerasa->userClick();
    // No message is expected here, and each one shown is reported as a failure with its own text.
    for (const auto& m : ui.messages()) ADD_FAILURE() << m.text;
    // the boleto is on the item, with its line; the title it was drawn on is gone again
    EXPECT_NE(valor("SELECT NOME_ARQUIVO FROM KALDO_FIN.SERASA_PEFIN_ITEM WHERE ID_SERASA_PEFIN_ITEM = 7"), "");
    // The length is asked for instead of the content: a null boleto gives an empty string, and any
    // stored one gives a number.
    EXPECT_NE(valor("SELECT LENGTH(BOLETO_IMPRESSO) FROM KALDO_FIN.SERASA_PEFIN_ITEM"), "");
    EXPECT_NE(valor("SELECT LINHA_DIGITAVEL FROM KALDO_FIN.SERASA_PEFIN_ITEM"), "");
    // The item may not keep a reference to the passing title once that title has been deleted.
    EXPECT_EQ(valor("SELECT SEQUENCIAL_TITULO_GERADO FROM KALDO_FIN.SERASA_PEFIN_ITEM"), "");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), titulosAntes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "0");
    // The working rows under key 10 must be cleared as well, or a later run using that key would
    // pick them up.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 10"), "0");
    // The title is created and removed within the one click, and the transaction must be finished
    // when the click returns.
    EXPECT_FALSE(db.inTransaction());
    // it is opened for the clerk
    ASSERT_FALSE(acoes.empty());
    EXPECT_EQ(acoes.back().front(), "xdg-open");
}

TEST_F(AbaBoletoPefin, AnItemOfAnOpenRemittanceHasNoBoletoYet) {
    item(false);
    // The refusal has to name the remittance number, 55, and not the row's id, 1.
    ui.answerNext("Atenção! Não é possivel visualizar o boleto pois a remessa 55 ainda não foi fechada. Por favor, "
                  "verifique!",
                  ui::Result_OK);
    w->btnVisualizaBoletoSerasa->userClick();
    EXPECT_TRUE(ui.scriptDone());
    // The passing title would carry the item's number, PEFIN-7. Finding none shows that the check
    // comes before any title is created.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'PEFIN-7'"), "0");
    EXPECT_EQ(valor("SELECT NOME_ARQUIVO FROM KALDO_FIN.SERASA_PEFIN_ITEM"), "");
    EXPECT_TRUE(acoes.empty());
}

} // namespace
