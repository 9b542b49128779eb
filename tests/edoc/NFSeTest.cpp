// NFS-e on the console against the stand-in manager: the batch with the key step, the two
// RPS layouts against golden files, the consults of the resolve, the RPS the manager
// already holds, the key dialog on the manager's database and the e-mail resend.
#include "edoc/U_eDocSetaChaveNFSe.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/net/testing/SmtpStandin.h"
#include "platform/rtl/Text.h"
#include "platform/sqlite/Sqlite.h"
#include "tests/edoc/Fixture.h"

using data::Value;
using Resultado = edoc::testing::ManagerStandin::Resultado;

// Runs the NFS-e console end to end against an in-process manager, checking the invoice status,
// the log lines and the text sent. The constructor builds two invoices, the key list the console
// opens on and a handler that answers the key dialog, so a test changes rows or manager replies
// first and then calls abre. That call shows the console, runs the test's action inside it and
// keeps the log, which contem searches afterwards. The manager's database is shared: tests write
// rows through manager_db, while edocNFSe is attached to the same handle.
class NFSe : public Edoc {
protected:
    NFSe() {
        manager_db.exec("CREATE TABLE \"TspdNFSe\" (nrps VARCHAR(10), situacao VARCHAR(20), nprotocolo VARCHAR(100), "
                        "dtautorizacao DATE, nnota VARCHAR(10), codverificacao VARCHAR(20))");
        manager_db.connection().commit();   // the manager's rows as another program left them
        edocNFSe.attach(sqlite::attach(manager_db.handle()));
        exec("UPDATE KALDO_FIS.EMPRESA SET INSCRICAO_MUNICIPAL = '12345', EMAIL_FINANCEIRO = 'fin@frigum.com.br'");
        // Note 5001 gets one receivable title and note 5002 none, so one batch covers print data
        // both with and without titles.
        for (int i : {1, 2}) nota(5000 + i, i == 1 ? 1 : 0);
        // The list is reached without an object, so it is not part of the fixture; clearing it
        // first keeps ids from an earlier test out of this one. The number 17 must match the one
        // abre passes to the console.
        U_KALDO::LimpaClausulaIn(17);
        // Relies on the nota calls above having filled ids in creation order: ids[0] is 901 and
        // ids[1] is 902.
        for (int i : {1, 2}) U_KALDO::InsereClausulaIn(17, Value(ids[size_t(i - 1)]));
        // Answers each key dialog the console opens. It notes the RPS number the dialog came up
        // with before typing, so tests can check which numbers were asked for, or that none were.
        // The key is typed in lower case on purpose: the stored value is expected in capitals.
        ui.onEveryModal("TF_eDocSetaChaveNFSe", [this](ui::Form& f) {
            auto& d = dynamic_cast<TF_eDocSetaChaveNFSe&>(f);
            chavesPedidas.push_back(d.edNFSe->text());
            d.edChave->setText("abcd-efgh");
            d.B_OK->click();
            d.setModalResult(ui::Result_OK);
        });
    }
    // An outgoing service invoice with its NFS-e in typing and `titulos` receivable titles.
    void nota(int numero, int titulos) {
        // Ids derive from the last two digits: 5001 gives fiscal id 901 and invoice sequence 701.
        // Two numbers with the same last two digits would therefore collide.
        std::int64_t id = 900 + numero % 100;
        int ns = 700 + numero % 100;
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, "
             "DATA_EMISSAO, VALOR_TOTAL, CODIGO_CLIENTE, ID_NOTA_FISCAL, OBSERVACOES_CORPO, CODIGO_ATIVIDADE_SERVICO) "
             "VALUES (:ns, :n, 1, 'NFSE', '1', SYSDATE, 1500, 201, :id, 'Servico de desossa', '0702')",
             binds({{"ns", Value(ns)}, {"n", Value(numero)}, {"id", Value(id)}}));
        // Shares the fiscal id with the row above, which is how the two are linked. Situation 'D'
        // is typing, the state a note must be in for these tests to send it.
        exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO, ESPECIE, SERIE, "
             "NUMERO_DOCUMENTO, NOME_DEST, ID_ENTIDADE_DEST, DATA_EMISSAO, CODIGO_EMPRESA, TIPO_DOCUMENTO, VALOR_TOTAL, "
             "DEST_CPF_CNPJ, DEST_LOGRADOURO, DEST_NUMERO, DEST_BAIRRO, DEST_CODIGO_MUNICIPIO, DEST_MUNICIPIO, DEST_UF, "
             "DEST_CEP, DEST_FONE, USUARIO_CRIACAO, DATA_CRIACAO) VALUES (:id, 'D', 1, 'NFSE', '1', :n, "
             "'MERCADO CENTRAL LTDA', 1021, SYSDATE, 1, 1, 1500, '45997418000153', 'AV PAULISTA', '900', 'BELA VISTA', "
             "'3550308', 'SAO PAULO', 'SP', '01310-100', '(11) 3222-1000', 'FATURISTA', SYSDATE)",
             binds({{"id", Value(id)}, {"n", Value(numero)}}));
        // The sequence of the invoice doubles as that of its item, so a note has exactly one. 10 x
        // 150 gives the 1500 used as the total in both header rows; change them together, along
        // with the golden files.
        exec("INSERT INTO KALDO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA, DESCRICAO, "
             "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, ISS, INSS, IRRF, CSLL, ALIQUOTA_PIS, ALIQUOTA_COFINS, "
             "CODIGO_NATUREZA_OPERACAO) VALUES (:ns, :ns, 'DESOSSA DE TRASEIRO', 10, 150, 1500, 5, 11, 1.5, 1, 0.65, 3, 5933)",
             binds({{"ns", Value(ns)}}));
        // Splits 1500 evenly, with due dates 30 days apart: two titles on sequence 701 would be
        // 7011 and 7012 at 750 each. With zero titles the body never runs, so the division by
        // titulos is not reached.
        for (int t = 1; t <= titulos; ++t)
            exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, "
                 "SEQUENCIAL_NOTA_SAIDA) VALUES (:t, :nt, TO_DATE('12/07/2024', 'DD/MM/YYYY') + :d, :v, :ns)",
                 binds({{"t", Value(ns * 10 + t)}, {"nt", Value(std::to_string(numero) + "/" + std::to_string(t))},
                        {"d", Value(30 * (t - 1))}, {"v", Value(1500.0 / titulos)}, {"ns", Value(ns)}}));
        ids.push_back(id);
    }
    // Opens the console on the NFS-e of key 17 and runs `acao` while it is shown.
    void abre(std::function<void(TF_eDoc&)> acao) {
        // The handler has to be registered before the console is opened, since it runs while the
        // form is shown. It may hold acao by reference because it is used within this call.
        ui.onModal<TF_eDoc>([&](TF_eDoc& f) {
            acao(f);
            // Taken after the action and before the form is told to close; a later abre replaces
            // these lines, so contem sees the last run only.
            linhas = log();
            f.setModalResult(ui::Result_OK);
        });
        console().gerenciarNFSe(17);
    }
    // Returns the stored text in the form the golden files use: line breaks reduced to a bare line
    // feed, plus one at the end.
    std::string tx2(std::int64_t id) {
        std::string t = texto("SELECT ARQUIVO_TX2 FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id", binds({{"id", Value(id)}}));
        return rtl::stringReplace(t, "\r\n", "\n", rtl::ReplaceAll) + "\n";
    }
    bool contem(const std::string& parte) {
        for (const auto& l : linhas)
            if (l.find(parte) != std::string::npos) return true;
        return false;
    }

    standin::MemoryDatabase manager_db = standin::memoryDatabase();
    data::Database edocNFSe{"EdocNFSe"};
    std::vector<std::int64_t> ids;
    std::vector<std::string> chavesPedidas, linhas;
};

// The recipient column shows the entity's code, not its id.
TEST_F(NFSe, TheListShowsTheRecipientsCode) {
    exec("UPDATE KALDO_VEN.ENTIDADE SET CODIGO_ENTIDADE = 77 WHERE ID_ENTIDADE = 1021");
    std::string codigo;
    // The value is copied out while the form is open, because the query belongs to the form.
    abre([&](TF_eDoc& f) { codigo = f.tela().Q_NFSe->fieldByName("CODIGO_ENTIDADE_DEST").asString(); });
    EXPECT_EQ(codigo, "77");
}

TEST_F(NFSe, SendingABatchAsksForTheKeysResolvesTheRpsAndAuthorisesTheNotes) {
    // A rejected row for 5002 gives the key dialog something to update; the checks below expect it
    // to become 'ENVIADA' with the key in nprotocolo.
    manager_db.exec("INSERT INTO \"TspdNFSe\" (nrps, situacao) VALUES ('5002', 'REJEITADA')");
    manager_db.connection().commit();   // the manager's rows as another program left them
    abre([](TF_eDoc& f) { f.tela().btnEnvia->userClick(); });
    for (auto id : ids) EXPECT_EQ(situacao(id), "A");
    EXPECT_TRUE(contem("NFSe 5001 adicionada ao lote."));
    EXPECT_TRUE(contem("NFS-e: 5001 :"));
    // One key per reply line, for the batch's last document (as the manager's reply carries no number).
    EXPECT_EQ(chavesPedidas, (std::vector<std::string>{"5002", "5002"}));
    auto r = manager_db.query("SELECT situacao, nprotocolo, nnota FROM \"TspdNFSe\"");
    EXPECT_EQ(data::valueAsString(r.rows[0][0]), "ENVIADA");
    EXPECT_EQ(data::valueAsString(r.rows[0][1]), "ABCD-EFGH_12/06/2024 00:00:00_1_0000000");
    // Stops the test here on a wrong count, since the next line indexes the first element.
    ASSERT_EQ(manager.rps().size(), 2u);
    EXPECT_EQ(manager.rps()[0].cidade, "SAO PAULO");
    confereGolden(tx2(ids[0]), "nfse_padrao.tx2");
    // Without a title the print data is only the observations.
    EXPECT_NE(tx2(ids[1]).find("DADOSIMPRESSAO=|Observacao=Servico de desossa"), std::string::npos);
}

TEST_F(NFSe, TheCityLayoutWritesInvoicesAndServicesAfterTheRps) {
    exec("UPDATE KALDO_FIS.EMPRESA SET CIDADE = 'VORNELA'");
    // Together with title 7011 from the constructor, this gives note 5001 two titles, while 5002
    // still has none. Sequence 7019 stays clear of the numbers nota generates for it.
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, "
         "SEQUENCIAL_NOTA_SAIDA) VALUES (7019, '5001/2', TO_DATE('12/08/2024', 'DD/MM/YYYY'), 500, 701)");
    abre([](TF_eDoc& f) { f.tela().btnEnvia->userClick(); });
    confereGolden(tx2(ids[0]), "nfse_vornela.tx2");
    // A single title writes no invoice block.
    EXPECT_EQ(tx2(ids[1]).find("INCLUIRFATURA"), std::string::npos);
    // The body is URL-encoded, so %3D stands for the equals sign. The first request of the run
    // must not name the standard layout.
    EXPECT_EQ(manager.servidor().requests().front().body.find("padrao%3DTecnoNFSe"), std::string::npos);
}

TEST_F(NFSe, AnRpsTheManagerAlreadyHoldsIsConsultedByItsNumberWithoutTheKeyStep) {
    abre([](TF_eDoc& f) { f.tela().btnEnvia->userClick(); });
    // The first send also went through the key dialog; without this clear its entries would fail
    // the emptiness check below.
    chavesPedidas.clear();
    // Puts the notes back to typing on the console's side only. The manager still holds both RPS,
    // which is the situation under test.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'D'");
    abre([](TF_eDoc& f) { f.tela().btnEnvia->userClick(); });
    EXPECT_TRUE(chavesPedidas.empty());
    for (auto id : ids) EXPECT_EQ(situacao(id), "A");
    bool porRps = false;
    // One matching request is enough, wherever it falls in the sequence. The plus signs are the
    // encoded blanks of the filter.
    for (const auto& r : manager.servidor().requests()) porRps |= r.query.find("nrps=5001+and+serie=1") != std::string::npos;
    EXPECT_TRUE(porRps);
}

TEST_F(NFSe, AReplyLineWithoutTheDelimiterEndsTheHandlingOfTheReply) {
    // The first line has no "|" and the second is well formed. Since no key is asked for and no
    // resolve is requested, the good line after the bad one must be left unread too, and the notes
    // stay at 'P'.
    manager.servidor().queue("POST", "/ManagerAPIWeb/nfse/envia",
                             net::testing::Reply::text("Lote recebido\r\n1|901|RPS recebido\r\n"));
    abre([](TF_eDoc& f) { f.tela().btnEnvia->userClick(); });
    EXPECT_TRUE(chavesPedidas.empty());
    for (auto id : ids) EXPECT_EQ(situacao(id), "P");
    for (const auto& r : manager.servidor().requests()) EXPECT_NE(r.path, "/ManagerAPIWeb/nfse/resolve");
}

TEST_F(NFSe, ARejectedRpsIsDiscardedAndTheNoteGoesBackToTyping) {
    manager.resultadoNFSe(Resultado::Rejeitada, "Código de tributação inválido");
    abre([](TF_eDoc& f) { f.tela().btnEnvia->userClick(); });
    for (auto id : ids) EXPECT_EQ(situacao(id), "D");
    for (const auto& r : manager.rps()) EXPECT_TRUE(r.descartado);
    EXPECT_TRUE(contem("Código de tributação inválido"));
}

TEST_F(NFSe, ResolveConsultsTwiceAndSetsTypingWhenNeitherFindsTheRps) {
    // The notes are marked 'P' without ever being sent, so the manager has no RPS for either
    // consult to find.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'P'");
    abre([](TF_eDoc& f) { f.tela().btnResolve->userClick(); });
    for (auto id : ids) EXPECT_EQ(situacao(id), "D");
    EXPECT_TRUE(contem("  NFSe não localizada, envie-a novamente..."));
    EXPECT_TRUE(contem("Consultando segunda tentativa......"));
    for (const auto& r : manager.servidor().requests()) EXPECT_NE(r.path, "/ManagerAPIWeb/nfse/resolve");
}

TEST_F(NFSe, ResolveRecordsTheCancellationTheCityMade) {
    abre([](TF_eDoc& f) { f.tela().btnEnvia->userClick(); });
    // Cancels on the manager's side alone; the console can learn of it only through a consult.
    // Moving both notes to 'P' next lets resolve pick them up: 5001 ends as 'C' and 5002 returns
    // to 'A'.
    manager.cancelarRps("5001");
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'P'");
    abre([](TF_eDoc& f) { f.tela().btnResolve->userClick(); });
    EXPECT_EQ(situacao(ids[0]), "C");
    EXPECT_EQ(situacao(ids[1]), "A");
    EXPECT_FALSE(texto("SELECT NUMERO_PROTOCOLO_CANCELAMENTO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id",
                       binds({{"id", Value(ids[0])}}))
                     .empty());
}

TEST_F(NFSe, TheKeyDialogNeedsEightCharactersAndChangesOnlyRejectedRps) {
    manager_db.exec("INSERT INTO \"TspdNFSe\" (nrps, situacao, nprotocolo) VALUES ('77', 'ENVIADA', 'ORIGINAL')");
    manager_db.connection().commit();   // the manager's rows as another program left them
    manager_db.exec("INSERT INTO \"TspdNFSe\" (nrps, situacao) VALUES ('78', 'REJEITADA')");
    manager_db.connection().commit();   // the manager's rows as another program left them
    TF_eDocSetaChaveNFSe d(nullptr);
    d.edNFSe->setText("77");
    // Six characters counting the hyphen, so too short. The expected message must be queued before
    // the click that raises it.
    d.edChave->setText("ABC-12");
    ui.answerNext("Informe a chave!", ui::Result_OK);
    d.B_OK->click();
    // This key is long enough, but row 77 is 'ENVIADA' and not rejected, so its protocol must stay
    // as it was.
    d.edChave->setText("wxyz-1234");
    d.B_OK->click();
    EXPECT_EQ(data::valueAsString(manager_db.query("SELECT nprotocolo FROM \"TspdNFSe\" WHERE nrps = '77'").rows[0][0]),
              "ORIGINAL");
    // Only the number changes; the key typed for 77 is still in the field, hence the WXYZ-1234
    // expected for 78.
    d.edNFSe->setText("78");
    d.B_OK->click();
    EXPECT_EQ(data::valueAsString(manager_db.query("SELECT nprotocolo FROM \"TspdNFSe\" WHERE nrps = '78'").rows[0][0]),
              "WXYZ-1234_12/06/2024 00:00:00_1_0000000");
    // Eight characters as typed, blanks included.
    manager_db.exec("INSERT INTO \"TspdNFSe\" (nrps, situacao) VALUES ('79', 'REJEITADA')");
    manager_db.connection().commit();
    d.edNFSe->setText("79");
    // Exactly eight with the hyphen and the trailing blank: trimming it, or leaving the hyphen out
    // of the count, would give seven and refuse the key. The blank is also kept in the stored
    // value, before the underscore.
    d.edChave->setText("ABCD-XY ");
    d.B_OK->click();
    EXPECT_EQ(data::valueAsString(manager_db.query("SELECT nprotocolo FROM \"TspdNFSe\" WHERE nrps = '79'").rows[0][0]),
              "ABCD-XY _12/06/2024 00:00:00_1_0000000");
}

TEST_F(NFSe, TheEmailResendRefusesNotesNotAuthorisedAndSendsEachAddress) {
    net::testing::SmtpStandin smtp;
    manager.smtp("127.0.0.1", smtp.port());
    exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES (1, 1021, 'FA', "
         "'compras@mercado.com.br')");
    abre([this](TF_eDoc& f) {
        f.tela().btnEnvia->userClick();
        // Both notes were just authorised; taking 5002 back to typing makes a mixed selection.
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = :id", binds({{"id", Value(ids[1])}}));
        U_KALDO::LimpaClausulaIn(1);
        for (auto id : ids) U_KALDO::InsereClausulaIn(1, Value(id));
        data::Query& sel = *f.tela().Q_NFeSelecionada;
        // The query has to be reopened after the list changes, so that it reads the new selection.
        sel.close();
        sel.open();
        ui.answerNext("Para a(s) NFSe(s) 5002 selecionada(s) não é permitido envio de email!", ui::Result_OK);
        EXPECT_THROW(f.gerenciaReenvioemailsNFSe(sel), rtl::Abort);
        // One unauthorised note stops the whole selection: 5001 was authorised, yet nothing is
        // sent for it either.
        EXPECT_TRUE(manager.emails().empty());
        U_KALDO::LimpaClausulaIn(1);
        U_KALDO::InsereClausulaIn(1, Value(ids[0]));
        sel.close();
        sel.open();
        ui.answerNext("Deseja reenviar o email da NFS-e?", ui::Result_Yes);
        f.gerenciaReenvioemailsNFSe(sel);
    });
    ASSERT_EQ(manager.emails().size(), 1u);
    EXPECT_EQ(manager.emails()[0].destinatario, "compras@mercado.com.br");
    ASSERT_EQ(smtp.mails().size(), 1u);
    EXPECT_EQ(smtp.mails()[0].recipients, std::vector<std::string>{"compras@mercado.com.br"});
    EXPECT_TRUE(contem("! Nota: 5001 ! Destinatário :MERCADO CENTRAL LTDA"));
}

// The e-mail names the RPS by the handle the manager keeps for the company's CNPJ and the
// note's integration id; an RPS the manager does not hold is named in the log.
TEST_F(NFSe, TheEmailOfAnRpsTheManagerDoesNotHoldNamesItsIntegrationId) {
    exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES (1, 1021, 'FA', "
         "'compras@mercado.com.br')");
    // Marked authorised without being sent, so the notes pass the status check while the manager
    // knows neither of them.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
    std::string cnpj;
    abre([&](TF_eDoc& f) {
        // Read from the console's own parameters so that the expected log text follows the
        // fixture's data.
        cnpj = f.tela().Q_Parametros->fieldByName("CNPJ").asString();
        U_KALDO::LimpaClausulaIn(1);
        U_KALDO::InsereClausulaIn(1, Value(ids[0]));
        data::Query& sel = *f.tela().Q_NFeSelecionada;
        sel.close();
        sel.open();
        ui.answerNext("Deseja reenviar o email da NFS-e?", ui::Result_Yes);
        f.gerenciaReenvioemailsNFSe(sel);
    });
    EXPECT_TRUE(manager.emails().empty());
    // The integration id is the fiscal id, 901, and not the note number 5001.
    EXPECT_TRUE(contem("NFSe não encontrada no Manager e-Doc! CNPJ " + cnpj + "Código Integração: " +
                       std::to_string(ids[0])));
}

// A company without NF-e prints on forms: of the cancellation group only "Formulário" is off.
TEST_F(NFSe, WithoutNFeOnlyTheFormCancellationIsDisabled) {
    // Set before the console opens, as the buttons are checked without any further action. The
    // group itself is checked too, because the disabling must touch the one button and not its
    // container.
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 0");
    abre([](TF_eDoc& f) {
        EXPECT_TRUE(f.tela().Pnl_Impressao->visible());
        EXPECT_TRUE(f.tela().gbCancelamento->enabled());
        EXPECT_TRUE(f.tela().BtnCancelaIntegral->enabled());
        EXPECT_FALSE(f.tela().BtnCancelaFormulario->enabled());
    });
}
