// Voiding number ranges of NF-e and CT-e through the manager.
#include "edoc/Inutilizacao.h"
#include "edoc/U_Inutilizacao_CTe.h"
#include "edoc/U_Inutilizacao_eDoc.h"
#include "platform/data/Field.h"
#include "tests/edoc/Fixture.h"

// The tests drive the dialogs either through their button, with the confirmation answered, or by
// calling inutiliza() directly. They then compare the manager's list of voided ranges with the
// table's rows.
class Inutilizacao : public Edoc {
protected:
    // The dialogs work for the session's company.
    Inutilizacao() { exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;"); }
    // Takes the controls rather than a dialog, so the NF-e and CT-e dialogs can share it.
    void preenche(ui::Edit* serie, ui::Edit* ini, ui::Edit* fim, ui::Memo* motivo, const char* s, const char* i,
                  const char* f, const char* m) {
        serie->setText(s);
        ini->setText(i);
        fim->setText(f);
        motivo->setText(m);
    }
};

TEST_F(Inutilizacao, AConfirmedRangeIsRecordedWithTheManagersProtocol) {
    romaneioFaturado(1, 1);
    // The handler is registered first because the click on btnInutiliza, at the end of the test,
    // is what opens this dialog.
    ui.onModal<TF_Inutilizacao_eDoc>([&](TF_Inutilizacao_eDoc& d) {
        preenche(d.edtSerie, d.edtNumeroInicial, d.edtNumeroFinal, d.memoMotivo, "1", "1500", "1500",
                 "Salto de numeração no sistema");
        // The button asks before sending; the answer is tied to the question's text, so it must
        // match exactly.
        ui.answerNext("Deseja realmente Inutilizar essa faixa de numeração?", ui::Result_Yes);
        d.B_Grava->click();
        // After success the dialog reloads its list and clears the fields for the next range.
        EXPECT_EQ(d.Q_Inutilizacoes->recordCount(), 1);
        EXPECT_TRUE(d.edtSerie->text().empty());
        d.setModalResult(ui::Result_OK);
    });
    abreRomaneio({1}, [](TF_eDoc& f) { f.tela().btnInutiliza->userClick(); });
    auto feitas = manager.inutilizacoes();
    ASSERT_EQ(feitas.size(), 1u);
    EXPECT_EQ(feitas[0].tipo, "nfe");
    EXPECT_EQ(feitas[0].inicio, "1500");
    // The year goes to the manager with two digits.
    EXPECT_EQ(feitas[0].ano, "24");
    EXPECT_EQ(feitas[0].justificativa, "Salto de numeração no sistema");
    // Joins protocol, series, first number, operation indicator and user in one string. The
    // protocol must equal the one the manager issued.
    EXPECT_EQ(texto("SELECT NUMERO_PROTOCOLO || '/' || SERIE || '/' || NUMERO_INICIAL || '/' || INDICADOR_OPERACAO || '/' "
                    "|| USUARIO_CRIACAO FROM KALDO_MAT.INUTILIZACAO_NFE"),
              feitas[0].protocolo + "/1/1500/1/FATURISTA");
    EXPECT_EQ(ui.messages().back().text, "Inutilização de número homologado");
}

TEST_F(Inutilizacao, ChecksAndRefusalsRecordNothing) {
    struct Caso {
        const char *serie, *ini, *fim, *motivo, *mensagem;
    };
    // Each row breaks one rule and keeps the other fields valid, so the message identifies the
    // check. The pair 10 and 9 has to be compared as numbers: as text, "10" sorts before "9" and
    // would pass. The last reason has 14 characters, one short of the accepted minimum.
    const Caso casos[] = {
        {"1", "", "9", "Salto de numeração no sistema", "O Campo faixa inicial deve ser preenchido!"},
        {"1", "9", "", "Salto de numeração no sistema", "O Campo faixa final deve ser preenchido!"},
        {"", "9", "9", "Salto de numeração no sistema", "O Campo Série deve ser preenchido!"},
        {"1", "10", "9", "Salto de numeração no sistema", "O campo faixa inicial não pode ser maior que o campo faixa final!"},
        {"1", "9", "9", "quatorze chars", "O Campo motivo deve ser preenchido e ter mais de 15 caracteres!"},
    };
    TF_Inutilizacao_eDoc d(nullptr);
    d.FormShow();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        preenche(d.edtSerie, d.edtNumeroInicial, d.edtNumeroFinal, d.memoMotivo, c.serie, c.ini, c.fim, c.motivo);
        // The message is shown first and the run then ends with Abort, before anything is sent or
        // stored.
        EXPECT_THROW(d.inutiliza(), rtl::Abort);
        EXPECT_EQ(ui.messages().back().text, c.mensagem);
    }
    // Fifteen characters pass; a reply with "|102|" that also says "Rejeição" is a refusal.
    manager.recusarProximaInutilizacao("135240000000009|102|Rejeição: numeração já utilizada, faixa 9 a 9");
    preenche(d.edtSerie, d.edtNumeroInicial, d.edtNumeroFinal, d.memoMotivo, "1", "9", "9", "quinze caracter");
    EXPECT_THROW(d.inutiliza(), rtl::Abort);
    // The user sees the part of the reply after its comma, leading space included.
    EXPECT_EQ(ui.messages().back().text, "Problemas ao inutilizar faixa de numeração!\r faixa 9 a 9");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.INUTILIZACAO_NFE"), "0");
}

TEST_F(Inutilizacao, TheReplyIsReadByTheDialogsRules) {
    // The success code is accepted even though the reply contains a comma.
    EXPECT_NO_THROW(edoc::validaExceptionInutilizacao("135|102|102,Inutilizacao homologada"));
    // A reply with neither a success code nor a known refusal still counts as a failure.
    EXPECT_THROW(edoc::validaExceptionInutilizacao("sem codigo de sucesso"), rtl::Exception);
    try {
        edoc::validaExceptionInutilizacao("Exception,EspdManInutilizacaoException,Rejeição: faixa inválida");
        // Reached if nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL();
    } catch (const rtl::Exception& e) {
        // With several commas the text after the last one is kept, which drops the exception's
        // class name.
        EXPECT_STREQ(e.what(), "Rejeição: faixa inválida");
    }
    // without any comma, the whole reply
    try {
        edoc::validaExceptionInutilizacao("|241|Rejeição: Um número da faixa já foi utilizado");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "|241|Rejeição: Um número da faixa já foi utilizado");
    }
    // The flag selects the reply's layout. For NF-e (false) the message follows the comma, and
    // outer spaces are trimmed from both protocol and message.
    auto nfe = edoc::lerRetornoInutilizacao(" 1352|102|102,Inutilização de número homologado ", false);
    EXPECT_EQ(nfe.protocolo, "1352");
    EXPECT_EQ(nfe.mensagem, "Inutilização de número homologado");
    // For CT-e (true) there is no comma, and the message is the field after the second bar.
    auto cte = edoc::lerRetornoInutilizacao("1353|102|Inutilização de número homologado", true);
    EXPECT_EQ(cte.protocolo, "1353");
    EXPECT_EQ(cte.mensagem, "Inutilização de número homologado");
}

TEST_F(Inutilizacao, ACteRangeIsVoidedForTheCompanysOwnCarrier) {
    // The entity has an id, 3001, and a separate code, 77. The dialog shows the code while the
    // stored row holds the id.
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, ATIVA) VALUES "
         "(3001, 77, 'FRIGORIFICO UM TRANSPORTES', '11.222.333/0001-81', 1)");
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE, "
         "GERAR_CONHECIMENTO_TRANSPORTE) VALUES (5, 'FRIGORIFICO UM TRANSPORTES', 3001, 1)");
    TF_Inutilizacao_CTe d(nullptr);
    d.FormShow();
    // Filled in by FormShow, without the user choosing an issuer.
    EXPECT_EQ(d.edtEmitente->text(), "77");
    EXPECT_EQ(d.lblNomeEmitente->caption(), "FRIGORIFICO UM TRANSPORTES");
    preenche(d.edtSerie, d.edtNumeroInicial, d.edtNumeroFinal, d.memoMotivo, "2", "40", "42", "Numeração pulada no CT-e");
    d.inutiliza();
    auto feitas = manager.inutilizacoes();
    ASSERT_EQ(feitas.size(), 1u);
    EXPECT_EQ(feitas[0].tipo, "cte");
    EXPECT_EQ(feitas[0].fim, "42");
    // Issuer id, company and last number: 3001, not the 77 shown on screen.
    EXPECT_EQ(texto("SELECT ID_ENTIDADE_EMIT || '/' || CODIGO_EMPRESA || '/' || NUMERO_FINAL FROM KALDO_FIS.CTE_INUTILIZACAO"),
              "3001/1/42");
    EXPECT_EQ(d.Q_Inutilizacoes->recordCount(), 1);
}

TEST_F(Inutilizacao, ANumberTheAuthorityHasSeenIsNotVoided) {
    // Makes the manager know numbers 1151 and 1152 of series 1, one authorised and one cancelled.
    manager.documento("35240611222333000181550010000011511000011516", "AUTORIZADA", "1151", "1");
    manager.documento("35240611222333000181550010000011521000011521", "CANCELADA", "1152", "1");
    TF_Inutilizacao_eDoc d(nullptr);
    d.FormShow();
    // Both ranges start at 1150, which the manager does not know, so a used number further along
    // is enough to refuse the whole range.
    for (const char* faixa : {"1151", "1152"}) {
        SCOPED_TRACE(faixa);
        preenche(d.edtSerie, d.edtNumeroInicial, d.edtNumeroFinal, d.memoMotivo, "1", "1150", faixa,
                 "Salto de numeração no sistema");
        EXPECT_THROW(d.inutiliza(), rtl::Abort);
        EXPECT_NE(ui.messages().back().text.find("Um número da faixa já foi utilizado"), std::string::npos)
            << ui.messages().back().text;
    }
    // A refused range leaves no trace, neither in the manager nor in the table.
    EXPECT_TRUE(manager.inutilizacoes().empty());
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.INUTILIZACAO_NFE"), "0");
    // a number of another series is free
    preenche(d.edtSerie, d.edtNumeroInicial, d.edtNumeroFinal, d.memoMotivo, "2", "1151", "1151",
             "Salto de numeração no sistema");
    // The same number 1151 goes through in series 2, since numbers are checked within their
    // series.
    d.inutiliza();
    EXPECT_EQ(manager.inutilizacoes().size(), 1u);
}
