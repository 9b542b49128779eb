// The NF-e send and resolve roads of the console against the stand-in manager.
#include <algorithm>

#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/net/testing/StandinServer.h"
#include "tests/edoc/Fixture.h"

using Resultado = edoc::testing::ManagerStandin::Resultado;
using net::testing::Reply;

namespace {

// Runs `passos` on the console opened on load list 1, keeping the log before it closes.
struct Sessao {
    std::vector<std::string> log;
    // Only the texts shown during this session, so a second run in the same test does not see the
    // first one's warnings.
    std::vector<std::string> mensagens;
};

} // namespace

class Envio : public Edoc {
protected:
    Sessao abre(std::function<void(TF_eDoc&)> passos, int romaneio = 1) {
        Sessao s;
        // The message list keeps growing over the test, so its size is noted before the console
        // opens. With 3 messages before and 5 after, the session gets those at indexes 3 and 4,
        // including any shown while opening or closing.
        size_t antes = ui.messages().size();
        abreRomaneio({romaneio}, [&](TF_eDoc& f) {
            passos(f);
            s.log = log();
        });
        for (size_t i = antes; i < ui.messages().size(); ++i) s.mensagens.push_back(ui.messages()[i].text);
        return s;
    }
    // Selects every note of the load list and presses "Envia".
    Sessao envia(std::function<void(TF_eDoc&)> antes = {}, int romaneio = 1) {
        return abre(
            [&](TF_eDoc& f) {
                // Runs before the ticks and the click, so timeouts, a contingency reason or a
                // stopped server are in place when the send starts. The test for an empty function
                // is needed because calling one throws.
                if (antes) antes(f);
                // The argument is 1 for load lists 2 and 3 as well, so it is not the list's
                // number.
                f.marcarRomaneio(1);
                f.tela().btnEnvia->userClick();
            },
            romaneio);
    }
    // Presses "Resolve" with the notes the list marks itself (those in typing or processing).
    Sessao resolve() {
        // Takes no list number and so opens load list 1. Notes billed on another list cannot be
        // settled through this helper.
        return abre([&](TF_eDoc& f) {
            f.tela().btnResolve->userClick();
        });
    }
    // The column name is pasted into the SQL, which lets callers pass an expression such as
    // SUBSTR(CHAVE_ACESSO, 35, 1). Only the id is bound, so pass literals here. The result comes
    // back as text whatever the column's type.
    std::string campo(std::int64_t id, const char* coluna) {
        return texto(std::string("SELECT ") + coluna + " FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id",
                     binds({{"id", id}}));
    }
    // Plain substring search within one line: case and accents must match, and a text split over
    // two log lines is not found.
    static bool contem(const std::vector<std::string>& linhas, const std::string& parte) {
        for (const auto& l : linhas)
            if (l.find(parte) != std::string::npos) return true;
        return false;
    }
    // Method and path must match exactly. The count covers the whole test and not just the last
    // session, so after a second send that never left the console it still shows the first one.
    int pedidos(const char* metodo, const char* caminho) {
        int n = 0;
        for (const auto& r : manager.servidor().requests())
            if (r.method == metodo && r.path == caminho) ++n;
        return n;
    }
};

TEST_F(Envio, SendingALoadListsNotesAuthorisesThemAndStoresTheirXml) {
    auto ids = romaneioFaturado(1, 2);
    Sessao s = envia();
    for (auto id : ids) {
        EXPECT_EQ(situacao(id), "A");
        EXPECT_EQ(campo(id, "USUARIO_TRANSMISSAO"), "FATURISTA");
        EXPECT_FALSE(campo(id, "NUMERO_PROTOCOLO").empty());
        EXPECT_EQ(campo(id, "TO_CHAR(DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI')"), "12/06/2024 10:30");
        EXPECT_NE(campo(id, "ARQUIVO_NFE").find("<nfeProc"), std::string::npos);
        EXPECT_NE(campo(id, "ARQUIVO_TX2").find("INCLUIR"), std::string::npos);
    }
    EXPECT_TRUE(contem(s.log, "NFe: 1011 : Autorizado o uso da NF-e"));
    EXPECT_TRUE(contem(s.log, "NFe 1012 adicionado ao lote."));
    // One batch with both notes; the password travels only in the Cookie.
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/nfe/envia"), 1);
    EXPECT_EQ(manager.documentos().size(), 2u);
    for (const auto& l : s.log) EXPECT_EQ(l.find("s3cr3t"), std::string::npos);
}

TEST_F(Envio, FiftyOneNotesAreRefusedBeforeAnyStateChangesAndSelectingAllOffersTheFirstFifty) {
    auto ids = romaneioFaturado(1, 51);
    // Answering No keeps all 51 notes ticked, one over the limit, so the send itself has to refuse
    // them.
    ui.answerWhen("Deseja selecionar apenas as 50 primeiras", ui::Result_No, 1);
    Sessao s = envia();
    EXPECT_TRUE(contem(s.mensagens, "Atenção! Envio não permitido, selecione no máximo 50 NFe´s"));
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL WHERE SITUACAO = 'D'"), "51");
    // The total equals the mode and status queries only if no other path was called, so nothing
    // about the notes reached the manager.
    EXPECT_EQ(manager.servidor().requestCount(), pedidos("GET", "/ManagerAPIWeb/nfe/modo") +
                                                     pedidos("GET", "/ManagerAPIWeb/nfe/status"));

    ui.answerWhen("Deseja selecionar apenas as 50 primeiras", ui::Result_Yes, 1);
    int marcadas = 0;
    // Uses abre() and not envia(), because only the ticks are of interest and nothing should be
    // sent.
    abre([&](TF_eDoc& f) {
        f.marcarRomaneio(1);
        data::Query& q = *f.tela().Q_Romaneio;
        // SEL is 1 on a ticked row and 0 otherwise, so the sum is the number of ticked notes.
        for (q.first(); !q.eof(); q.next()) marcadas += int(q.fieldByName("SEL").asInteger());
    });
    EXPECT_EQ(marcadas, 50);
}

TEST_F(Envio, ASelectionWithANoteInProcessingIsRefused) {
    auto ids = romaneioFaturado(1, 2);
    // One note in processing is enough. The other stays in typing and no batch goes out, so the
    // selection is refused as a whole and not trimmed to the notes that qualify.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = :id", binds({{"id", ids[1]}}));
    Sessao s = envia();
    EXPECT_TRUE(contem(s.mensagens, "Atenção! Somente é permitido enviar NFe em Digitação!\rUtilize o botão resolver"));
    EXPECT_EQ(situacao(ids[0]), "D");
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/nfe/envia"), 0);
}

TEST_F(Envio, ResultsOfTheAuthorityDecideEachNotesState) {
    auto ids = romaneioFaturado(1, 4);
    // Results are handed out in the order they are queued, which follows the order of the notes:
    // the first goes to ids[0], the fourth to ids[3]. They must be queued before the send.
    manager.proximoResultado(Resultado::Rejeitada);
    manager.proximoResultado(Resultado::Pendente);
    manager.proximoResultado(Resultado::Rejeitada, "Rejeição: NF-e já autorizado anteriormente");
    manager.proximoResultado(Resultado::Denegada);
    Sessao s = envia();
    // Rejected: discarded at the manager and back to typing, in normal form.
    EXPECT_EQ(situacao(ids[0]), "D");
    EXPECT_TRUE(manager.documentos()[0].descartado);
    EXPECT_TRUE(contem(s.log, "NFe: 1011 : Código 233  Rejeição: IE do destinatário não cadastrada"));
    // Sent without a final result: stays in processing, to be resolved.
    EXPECT_EQ(situacao(ids[1]), "P");
    EXPECT_TRUE(campo(ids[1], "ARQUIVO_NFE").empty());
    // Rejected though the reason says it is authorised: processing.
    EXPECT_EQ(situacao(ids[2]), "P");
    // Denied by the package.
    EXPECT_EQ(situacao(ids[3]), "G");
    EXPECT_EQ(texto("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :id", binds({{"id", ids[3]}})),
              "R");

    // Resolve settles the pending and the "already authorised" notes with a fresh consult.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL IN (:a, :b)",
         binds({{"a", ids[0]}, {"b", ids[3]}}));
    // The list marks notes in typing or processing by itself. With ids[0] and ids[3] set to 'A',
    // only ids[1] and ids[2] remain to be marked.
    s = resolve();
    EXPECT_EQ(situacao(ids[1]), "A");
    EXPECT_NE(campo(ids[1], "ARQUIVO_NFE").find("<nfeProc"), std::string::npos);
    // One request per note: resolving is not batched as sending is.
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/nfe/resolve"), 2);
}

TEST_F(Envio, ADocumentThatLacksARequiredFieldIsRejectedByTheManager) {
    auto ids = romaneioFaturado(1, 1);
    // There is no WHERE, so every item loses its NCM and the result does not depend on which item
    // the manager checks first.
    exec("UPDATE KALDO_NFE.ITEM_NOTA SET NCM = NULL");
    Sessao s = envia();
    EXPECT_EQ(situacao(ids[0]), "D");
    EXPECT_TRUE(contem(s.log, "Campo obrigatório não informado: NCM_I05"));
}

// No check of the console's own: the note goes to the manager, which rejects it.
TEST_F(Envio, AnAddresseeWithoutItsStreetIsSentAndRejectedByTheManager) {
    auto ids = romaneioFaturado(1, 1);
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET DEST_LOGRADOURO = NULL, DEST_BAIRRO = ' '");
    Sessao s = envia();
    // The count shows that the document did leave the console, so the rejection below is the
    // manager's answer and not a local check.
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/nfe/envia"), 1);
    EXPECT_EQ(situacao(ids[0]), "D");
    EXPECT_FALSE(contem(s.mensagens, "incompleto")) << ::testing::PrintToString(s.mensagens);
    EXPECT_TRUE(contem(s.log, "Campo obrigatório não informado: XLGR_E06"));
}

TEST_F(Envio, AnAuthorisedNoteWithoutXmlFetchesItAndAFailedFetchKeepsWhatWasStored) {
    auto ids = romaneioFaturado(1, 1);
    // The consult answers without the XML column; the XML comes from nfe/xml.
    manager.servidor().on("GET", "/ManagerAPIWeb/nfe/consulta", [&](const net::testing::RecordedRequest&) {
        // The row is built when the request arrives, from the document the manager took last. This
        // handler stays registered, so in the second half it answers for the note of list 2.
        auto d = manager.documentos().back();
        return Reply::text(d.protocolo + "|" + d.chave + "|100|Autorizado o uso da NF-e|AUTORIZADA|0|||" +
                           d.dataAutorizacao + "|" + d.numero + "|" + d.serie + "|\r\n");
    });
    // Queued for the one fetch that the first send makes; the second send gets its own reply
    // further down.
    manager.servidor().queue("GET", "/ManagerAPIWeb/nfe/xml", Reply::text("<nfeProc>buscado</nfeProc>"));
    envia();
    EXPECT_EQ(situacao(ids[0]), "A");
    EXPECT_EQ(campo(ids[0], "ARQUIVO_NFE"), "<nfeProc>buscado</nfeProc>");

    // This note already has an XML stored, so a failed fetch that blanked the column would show
    // up.
    auto outro = romaneioFaturado(2, 1);
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET ARQUIVO_NFE = '<nfeProc>antigo</nfeProc>' WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", outro[0]}}));
    // The manager reports an error as ordinary text made of the word Exception, a class and a
    // message, so the console has to recognise it by content. Stored as it came, it would replace
    // the note's XML.
    manager.servidor().queue("GET", "/ManagerAPIWeb/nfe/xml", Reply::text("Exception|EspdManException|indisponível"));
    Sessao s = envia({}, 2);
    // The authorisation stands even though its XML could not be fetched.
    EXPECT_EQ(situacao(outro[0]), "A");
    EXPECT_EQ(campo(outro[0], "ARQUIVO_NFE"), "<nfeProc>antigo</nfeProc>");
    EXPECT_TRUE(contem(s.log, "não pôde ser obtido do Manager eDoc"));
}

// A batch the manager took but answered too late stays in processing: "Resolve" settles it.
// A manager down before the batch is built leaves the notes in typing.
TEST_F(Envio, AFailedSendLeavesItsNotesInProcessingForResolve) {
    auto ids = romaneioFaturado(1, 2);
    manager.atrasaProximaResposta("/ManagerAPIWeb/nfe/envia", std::chrono::milliseconds(1500));
    // Both limits, 500 and 300 ms, are below the 1500 ms delay, so the client gives up first
    // whichever of them applies to the reply.
    Sessao s = envia([](TF_eDoc& f) { f.cliente().setTempos(std::chrono::milliseconds(500), std::chrono::milliseconds(300)); });
    for (auto id : ids) EXPECT_EQ(situacao(id), "P");
    EXPECT_TRUE(contem(s.log, "O Manager eDoc não respondeu em"));
    // The manager holds both documents although the console saw no answer. That is why the notes
    // may not return to typing, where they could be sent a second time.
    EXPECT_EQ(manager.documentos().size(), 2u);
    resolve();
    for (auto id : ids) EXPECT_EQ(situacao(id), "A");
    // Still the single request of the first send: Resolve asked for the results and did not send
    // the batch again.
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/nfe/envia"), 1);

    // A refusal while the batch is built: the notes already switched stay in processing.
    auto terceiros = romaneioFaturado(3, 2);
    // Only the second note is made invalid, so the build fails with the first one already switched
    // to processing. Both are expected in 'P'.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET MODALIDADE_FRETE = 2, TRANSP_CPF_CNPJ = NULL WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", terceiros[1]}}));
    s = envia({}, 3);
    for (auto id : terceiros) EXPECT_EQ(situacao(id), "P");
    EXPECT_TRUE(contem(s.log, "frete por conta de terceiros exige a transportadora com CNPJ/CPF."));
    // The count has not moved, so the batch that failed while being built never went out.
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/nfe/envia"), 1);

    auto outros = romaneioFaturado(2, 1);
    // The server stops once the console is open, so start-up succeeds and the failure falls on the
    // send. This has to be the last part, since nothing after it could reach the manager.
    s = envia([&](TF_eDoc&) { manager.servidor().stop(); }, 2);
    EXPECT_EQ(situacao(outros[0]), "D");
    EXPECT_TRUE(contem(s.log, "Não foi possível conectar ao Manager eDoc"));
}

TEST_F(Envio, ACutOrEmptyResultLeavesTheNotesInProcessingForResolve) {
    auto ids = romaneioFaturado(1, 1);
    Reply cortada = Reply::text(std::string(2000, '|'));
    cortada.failure = Reply::Failure::Truncate;
    manager.servidor().queue("GET", "/ManagerAPIWeb/nfe/consulta", cortada);
    Sessao s = envia();
    // The batch had been accepted, and a broken answer says nothing about the note's result, so it
    // may go neither to 'A' nor back to 'D'.
    EXPECT_EQ(situacao(ids[0]), "P");
    EXPECT_TRUE(contem(s.log, "incompleta"));

    auto outros = romaneioFaturado(2, 1);
    // This reply arrives complete but has no result line. It must be treated like the cut one, and
    // not as a note the manager does not know.
    manager.servidor().queue("GET", "/ManagerAPIWeb/nfe/consulta", Reply::text(""));
    s = envia({}, 2);
    EXPECT_EQ(situacao(outros[0]), "P");
    EXPECT_TRUE(contem(s.log, "Utilize o botão Resolve"));
}

TEST_F(Envio, AutomaticNumberingAtTheManagerRefusesTheSend) {
    auto ids = romaneioFaturado(1, 1);
    // Set before the console opens, so the send meets it from the start. The note never leaves
    // typing.
    manager.numeroAutomatico(true);
    Sessao s = envia();
    EXPECT_EQ(situacao(ids[0]), "D");
    EXPECT_TRUE(contem(s.log, "Atenção! Operação não permitida!\r    O ducumento NF-e está com numeração\r      "
                              "automática ativa no ManagerEdoc."));
}

TEST_F(Envio, AManagerDownAtStartUpLeavesTheConsoleWithoutControl) {
    auto ids = romaneioFaturado(1, 1);
    // Stopped before the console opens, unlike in the failed-send test, so it is the start-up
    // contact that fails.
    manager.servidor().stop();
    Sessao s = abre([&](TF_eDoc& f) {
        EXPECT_TRUE(f.tela().FSemControle);
        EXPECT_TRUE(f.tela().pnlStatusComunicacaoManager->visible());
        EXPECT_FALSE(f.tela().btnEnvia->enabled());
        EXPECT_NE(f.tela().MemoMensagemFalhaComunicacao->text().find("Falha de comunicação com o Manager eDoc"),
                  std::string::npos);
        // The button is disabled, so the handler is called directly to show that it refuses on its
        // own as well, ending in rtl::Abort.
        EXPECT_THROW(f.btnEnviaClick(), rtl::Abort);
    });
    EXPECT_TRUE(contem(s.mensagens, "\"Não poder ser efetuado o Envio do Documento Fiscal\"! Processo sem Controle."));
    EXPECT_EQ(situacao(ids[0]), "D");
}

TEST_F(Envio, ResolveSettlesNotesTheManagerDoesNotKnowAndNotesWithoutKey) {
    auto ids = romaneioFaturado(1, 2);
    // The notes are put in processing without any send, so the manager has no document for either
    // of them.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'P'");
    // Without an access key there is nothing to look the note up by, so this one takes a different
    // road from ids[0] to the same state.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET CHAVE_ACESSO = NULL WHERE ID_NOTA_FISCAL = :id", binds({{"id", ids[1]}}));
    Sessao s = resolve();
    // Unknown at the manager: typing again, without a discard.
    EXPECT_EQ(situacao(ids[0]), "D");
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/nfe/descarta"), 0);
    EXPECT_TRUE(contem(s.log, "EspdManNFeHandleNotFoundException"));
    EXPECT_EQ(situacao(ids[1]), "D");
    EXPECT_TRUE(contem(s.log, "NFe Resolvida!!"));
}

TEST_F(Envio, AResolveRefusedWhoseDiscardFailsLeavesTheNoteInProcessing) {
    auto ids = romaneioFaturado(1, 1);
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'P'");
    // Two failures in a row are needed: the refusal makes the console try a discard, and the
    // second queued reply makes that discard fail. In the authority's results test a discard that
    // succeeds gives the note back to typing.
    manager.servidor().queue("POST", "/ManagerAPIWeb/nfe/resolve",
                             Reply::text("Exception|EspdManNFeException|Rejeicao: lote em uso"));
    manager.servidor().queue("POST", "/ManagerAPIWeb/nfe/descarta",
                             Reply::text("Exception|EspdManNFeException|Manager ocupado"));
    Sessao s = resolve();
    // Still open on the manager: the note is not given back to typing.
    EXPECT_EQ(situacao(ids[0]), "P");
    EXPECT_TRUE(contem(s.log, "Problemas ao descartar NFe do Manager e-Doc!"));
}

TEST_F(Envio, FsdaContingencyStampsTheNoteAndEpecIsResentAlone) {
    auto ids = romaneioFaturado(1, 1);
    // The mode is set before the console opens, as the console takes its form of emission from the
    // manager.
    manager.modo("FSDA");
    // A contingency send needs a reason; without one it is refused before any note changes.
    Sessao s = envia([](TF_eDoc& f) { f.tela().ComboBoxMotivoContingencia->setText("Falha de comunicação com a SEFAZ"); });
    EXPECT_EQ(situacao(ids[0]), "P");
    EXPECT_EQ(campo(ids[0], "FORMA_EMISSAO"), "5");
    // The 35th digit of the access key carries the form of emission, so the key has to be made
    // anew when the form changes. It must agree with the 5 in FORMA_EMISSAO.
    EXPECT_EQ(campo(ids[0], "SUBSTR(CHAVE_ACESSO, 35, 1)"), "5");
    EXPECT_EQ(campo(ids[0], "JUSTIFICATIVA_CONTINGENCIA"), "Falha de comunicação com a SEFAZ");
    EXPECT_TRUE(contem(s.log, "NFe: 1011 : NFe emitida em Contingência FS-DA"));

    // Resolve runs only in Normal mode.
    s = resolve();
    EXPECT_TRUE(contem(s.mensagens, "Atenção! Somente é possível utilizar o Resolve no modo Normal!"));

    auto epec = romaneioFaturado(2, 1);
    // Changed between two sessions; the console opened next starts in the new mode.
    manager.modo("EPEC");
    envia(
        [](TF_eDoc& f) {
            EXPECT_EQ(f.formaEmissaoAtual().descricao, "EPEC");
            f.tela().ComboBoxMotivoContingencia->setText("Sem acesso à internet");
        },
        2);
    // Registered in EPEC, discarded at the manager and sent again alone: authorised.
    EXPECT_EQ(situacao(epec[0]), "A");
    EXPECT_EQ(campo(epec[0], "FORMA_EMISSAO"), "4");
    // The last document the manager received carries the flag that lets it through while the
    // manager is still in EPEC. FORMA_EMISSAO stays 4 although the note ends up authorised.
    EXPECT_NE(manager.ultimoLote().back().find("ignorarmodo=true"), std::string::npos);
}

TEST_F(Envio, AContingencyModeWithoutAReasonRefusesTheSend) {
    auto ids = romaneioFaturado(1, 2);
    manager.modo("FSDA");
    Sessao s = envia();
    EXPECT_TRUE(contem(s.mensagens, "Atenção! Informe o motivo da Contingência para prosseguir! "));
    EXPECT_EQ(situacao(ids[0]), "D");

    // The state check does not hide the reason check: both warn.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = :id", binds({{"id", ids[1]}}));
    s = envia();
    EXPECT_TRUE(contem(s.mensagens, "Atenção! Somente é permitido enviar NFe em Digitação!"));
    EXPECT_TRUE(contem(s.mensagens, "Atenção! Informe o motivo da Contingência para prosseguir! "));
    EXPECT_EQ(situacao(ids[0]), "D");
}

TEST_F(Envio, TheBillingDateMustBeOpenAndMatchTheNotesExit) {
    romaneioFaturado(1, 1);
    // Opens a console with the given billing date, expects the send to abort and returns the
    // refusal text. The handler is called directly so that the Abort reaches EXPECT_THROW.
    auto tenta = [&](const char* data) {
        abre([&](TF_eDoc& f) {
            f.vParametroDataFaturamento = 1;
            f.vDataFaturamento = data;
            f.vCodigoEmpresa = 1;
            f.marcarRomaneio(1);
            EXPECT_THROW(f.btnEnviaClick(), rtl::Abort) << data;
        });
        // Read after the console has closed, so the refusal has to be the last message shown.
        return ui.messages().back().text;
    };
    // No row exists yet for this date. The cases below build on each other: a row in 'F' is found
    // but closed, and then an open one gets past both checks.
    EXPECT_EQ(tenta("12/06/2024"), "Operação não permitida! A Data de Faturamento escolhida não foi aberta! ");
    exec("INSERT INTO KALDO_FIS.CONTROLE_DATA_FATURAMENTO (ID_CONTROLE_DATA_FATURAMENTO, CODIGO_EMPRESA, "
         "DATA_FATURAMENTO, SITUACAO) VALUES (1, 1, TO_DATE('12/06/2024', 'DD/MM/YYYY'), 'F')");
    EXPECT_EQ(tenta("12/06/2024"), "Operação não permitida! A Data de Faturamento escolhida está Fechada! ");
    exec("INSERT INTO KALDO_FIS.CONTROLE_DATA_FATURAMENTO (ID_CONTROLE_DATA_FATURAMENTO, CODIGO_EMPRESA, "
         "DATA_FATURAMENTO, SITUACAO) VALUES (2, 1, TO_DATE('11/06/2024', 'DD/MM/YYYY'), 'A')");
    // 11/06 is open, so only the comparison with the note is left: its date, 12/06, is later than
    // the billing date.
    EXPECT_EQ(tenta("11/06/2024"), "A Data Movimento 12/06/2024 maior que a Data do Faturamento 11/06/2024");
}

// The batch's result lines are the notes' results: a paralysed service leaves them in
// processing, and "Resolve" settles them later.
TEST_F(Envio, AParalysedServiceKeepsTheNotesInProcessingForTheResolve) {
    auto ids = romaneioFaturado(1, 1);
    manager.servicoParalisado(108);
    Sessao s = envia();
    EXPECT_EQ(situacao(ids[0]), "P");
    // The service's answer must not show up in the log under this wording, since it is taken as
    // the note's own result.
    EXPECT_FALSE(contem(s.log, "SEFAZ: Serviço paralizado Momentaneamente"));
    // Resolve opens a new console against the same document, which can now get its final result.
    manager.servicoParalisado(0);
    resolve();
    EXPECT_EQ(situacao(ids[0]), "A");
}

TEST_F(Envio, AfterTheSendBoletosAndExpeditionFilesAreOfferedWhereTheyApply) {
    auto ids = romaneioFaturado(1, 2);
    // The first invoice is charged by boleto with a title; the second by portfolio (a duplicata).
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (2, 'CA', 'CARTEIRA')");
    // Order 12 belongs to the second note of list 1. Order 11 keeps its charge type and gets the
    // title below, so only one of the two invoices has a boleto to offer.
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 2 WHERE SEQUENCIAL_PEDIDO = 12");
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, ID_ESPECIE_COBRANCA, "
         "SUPPLIER_CODIGO_AUTORIZACAO) VALUES (1, 12450, 1, 'AUT-1')");
    exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TITULO_RECEBER) "
         "VALUES (11, 1)");
    // The clients' expedition layouts: one inactive, one not of expedition, one to be sent.
    exec("INSERT INTO KALDO_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, ATIVO, EXPEDICAO) VALUES (8, 0, 1)");
    // There is no WHERE, so every client uses layout 8 and asks for the file by e-mail. Being
    // inactive, the layout is the only thing that holds the file back.
    exec("UPDATE KALDO_FIN.CLIENTE SET ID_LAYOUT_ARQUIVO_EXP_REC = 8, ENVIAR_ARQUIVO_EXPEDICAO_EMAIL = 1");
    Sessao s = envia();
    EXPECT_TRUE(contem(s.log, "Iniciando geração e envio dos Boletos..."));
    // The boleto engine runs: the title has no client, so it finds no boleto to make.
    EXPECT_TRUE(contem(s.log, "Falha no Envio dos Boletos!"));
    EXPECT_NE(std::find_if(ui.messages().begin(), ui.messages().end(),
                           [](const auto& m) { return m.text == "Não há boletos a serem impressos!"; }),
              ui.messages().end());
    // The rows under these keys are gone even though the boleto step failed, so the next session
    // does not start with this one's selection.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE IN (7, 9)"), "0");
    EXPECT_TRUE(contem(s.log, "Arquivo Expedição não enviado porque o Layout 8 parametrizado nas Preferências do Cliente "
                              "1021 não está Ativo."));

    auto outros = romaneioFaturado(2, 1);
    // With the layout active, the run gets past the refusal seen above and reaches the layout's
    // fields.
    exec("UPDATE KALDO_VEN.LAYOUT_ARQUIVO_EXP_REC SET ATIVO = 1");
    exec("INSERT INTO KALDO_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_ARQUIVO_EXP_REC, CAMPO, ORDEM) VALUES (8, 'NOTA', 1)");
    exec("INSERT INTO KALDO_VEN.EXP_EXPEDICAO_CAMPOS_DISP (CAMPO, DESCRICAO) VALUES ('NOTA', 'Número da nota')");
    // A company whose default account remits through the boleto service.
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, TIPO_REMESSA) VALUES (1, 'PM')");
    exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, SEQ_CONTA_CORRENTE_DEFAULT) VALUES (1, 1)");
    s = envia({}, 2);
    // Boletos and expedition files come after the authorisation, so a failure in them does not
    // change the note's state.
    EXPECT_EQ(situacao(outros[0]), "A");
    // the boleto-service road: the load lists' titles (none with a client here), keys left clean
    EXPECT_FALSE(contem(s.log, "ainda não está disponível"));
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE IN (9, 10, 12, 13)"), "0");
    EXPECT_TRUE(contem(s.log, "Configurando Layout Da Expedição para envio de email..."));
    // NOTA is no column of the expedition data: the layout is reported, the send stands.
    EXPECT_TRUE(contem(s.log, "com problema de formato. Por favor, verifique o Cadastro de Layout de Arquivo "
                              "Expedição/Recepção!"));
}
