// The CT-e and trip tabs of the console against the stand-in manager: the lists, the send in
// batch and single mode, the resolve and discard, the state writes, the cancellation reply,
// the modes and status, the load list's trip and the billing undo.
#include <algorithm>

#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "edoc/U_eDocCancelamento.h"
#include "tests/edoc/FixtureCTe.h"

using data::Value;
using Resultado = edoc::testing::ManagerStandin::Resultado;

// Drives the CT-e side of the console for the tests below. noConsole hands sessao two callbacks,
// one that opens the console on the given CT-e and one with the steps to run in it, and the
// returned Sessao carries the log and the messages for the assertions that follow. envia builds on
// it: the optional steps first, then a user click on the send button. State written to the
// database is read back with situacaoCTe and campoCTe.
class CTe : public EdocCTe {
protected:
    // Runs `passos` on the console opened on the CT-e.
    Sessao noConsole(std::vector<std::int64_t> ctes, std::function<void(TF_eDoc&)> passos) {
        // The opener captures ctes by reference, so it is valid only while this call is running;
        // sessao has to run it before returning.
        return sessao([&](auto acao) { abreCTe(ctes, acao); }, std::move(passos));
    }
    Sessao envia(std::vector<std::int64_t> ctes, std::function<void(TF_eDoc&)> antes = {}) {
        // antes runs in the same window as the click, so a mode, a reason or a sort order set
        // there applies to this send. An empty std::function tests false and is skipped, since
        // calling it would throw std::bad_function_call.
        return noConsole(ctes, [&](TF_eDoc& f) {
            if (antes) antes(f);
            f.tela().btnEnvia->userClick();
        });
    }
};

// Lists and selection ----------------------------------------------------------------------

TEST_F(CTe, TheCteTabListsClosedCteOfKey15AndLeavesManualOnesUnselected) {
    // Three CT-e that differ in one property each: 201 keeps the defaults, 202 is open (fechado 0)
    // and 203 has category 2. The expected rows are 201 ticked and 203 listed with SEL 0, while
    // 202 does not appear.
    auto normal = cte(201);
    auto aberto = cte(202, {.fechado = 0});
    auto manual = cte(203, {.categoria = 2});
    std::vector<std::pair<std::int64_t, int>> linhas;
    noConsole({normal, aberto, manual}, [&](TF_eDoc& f) {
        data::Query& q = *f.tela().Q_Cte;
        // The walk uses the console's own dataset and leaves it at its end, so the total checked a
        // few lines down belongs to the row it stops on. There 1500 must show as "1.500,00", with
        // a point for thousands and a comma for decimals.
        for (q.first(); !q.eof(); q.next()) linhas.emplace_back(q.fieldByName("ID_CTE").asInteger(), q.fieldByName("SEL").asInteger());
        EXPECT_TRUE(f.tela().TabSheetCTe->tabVisible());
        EXPECT_FALSE(f.tela().TabSheetRomaneio->tabVisible());
        EXPECT_EQ(f.tela().lblDanfe->caption(), "DACTE");
        EXPECT_EQ(f.tela().Q_Cte->fieldByName("VALOR_PREST_SERVICO_TOTAL").displayText(), "1.500,00");
    });
    // Comparing whole vectors checks the order and the number of rows as well as the ticks; an
    // extra row for 202 would fail here.
    EXPECT_EQ(linhas, (std::vector<std::pair<std::int64_t, int>>{{normal, 1}, {manual, 0}}));

    // Nothing to list: a warning and no window.
    size_t janelas = ui.windows().size();
    // abreCTe is called directly because there is no window to run steps in. The callback is
    // reached only if a console opens, and then it fails the test; the window count also catches a
    // window that was created without running it.
    abreCTe({aberto}, [](TF_eDoc&) { FAIL() << "the console opened"; });
    EXPECT_EQ(ui.messages().back().text, "Nenhum documento eletrônico (Próprio) a ser gerenciado");
    EXPECT_EQ(ui.windows().size(), janelas);
}

TEST_F(CTe, TheTripTabListsOnlyCteOfTheTripsIssuer) {
    auto a = cte(211, {.viagem = 50});
    auto b = cte(212, {.viagem = 51});
    // Trips 50 and 51 are both handed to the console, but 51 now has another issuer, so its CT-e
    // 212 must drop out and 211 remains.
    exec("UPDATE KALDO_FIS.CTE_VIAGEM SET EMITENTE_ID_ENTIDADE = 3001 WHERE ID_CTE_VIAGEM = 51");
    std::vector<std::int64_t> listados;
    abreViagem({50, 51}, [&](TF_eDoc& f) {
        data::Query& q = *f.tela().Q_Viagem;
        for (q.first(); !q.eof(); q.next()) listados.push_back(q.fieldByName("ID_CTE").asInteger());
        EXPECT_TRUE(f.tela().TabSheetViagem->tabVisible());
        EXPECT_FALSE(f.tela().TabSheetCTe->tabVisible());
    });
    EXPECT_EQ(listados, (std::vector<std::int64_t>{a}));
    (void)b;
}

TEST_F(CTe, RowsHiddenByAGridFilterAreNotSelected) {
    auto a = cte(221), b = cte(222);
    std::vector<std::int64_t> selecionados;
    noConsole({a, b}, [&](TF_eDoc& f) {
        ui::GridView* v = f.tela().cxGridCTeAvulso->view();
        // The filter sits on the grid view and not on the query: 221 is still in the dataset,
        // where it was loaded ticked, and only the view hides it. A selection that walked the
        // dataset alone would return both CT-e.
        v->addFilter(v->columnByFieldName("NUMERO_DOCUMENTO"), ui::FilterOp::Equal, Value(222));
        data::Query* q = f.selecionarCTe();
        for (q->first(); !q->eof(); q->next()) selecionados.push_back(q->fieldByName("ID_CTE").asInteger());
    });
    EXPECT_EQ(selecionados, (std::vector<std::int64_t>{b}));
}

// Only the rows the grid shows are read: a ticked row inside a collapsed group is not, and the
// clerk's groups stay as they are.
TEST_F(CTe, RowsInsideACollapsedGroupAreNotSelected) {
    auto a = cte(223), b = cte(224);
    std::vector<std::int64_t> selecionados;
    noConsole({a, b}, [&](TF_eDoc& f) {
        ui::GridView* v = f.tela().cxGridCTeAvulso->view();
        // Grouping by document number puts each CT-e in a group of its own, so one can be hidden
        // while the other stays visible.
        v->columnByFieldName("NUMERO_DOCUMENTO")->setGroupIndex(0);
        v->fullCollapse();
        // After the full collapse only group rows are left to look at. The one whose text holds
        // "224" is opened again, and the id of the other is kept in fechado; -1 means that no
        // second group was found, and the assertion after the loop then ends these steps before
        // the id is used.
        int fechado = -1;
        for (const auto& r : v->viewRows())
            if (r.isGroup) {
                if (r.groupText.find("224") != std::string::npos) v->setExpanded(r.groupId, true);
                else fechado = r.groupId;
            }
        ASSERT_NE(fechado, -1);
        data::Query* q = f.selecionarCTe();
        for (q->first(); !q->eof(); q->next()) selecionados.push_back(q->fieldByName("ID_CTE").asInteger());
        // Checked after the selection, because opening the groups to read their rows would also
        // yield a list, but would change what the clerk sees.
        EXPECT_FALSE(v->expanded(fechado));
    });
    EXPECT_EQ(selecionados, (std::vector<std::int64_t>{b}));
    (void)a;
}

// The ticks decide the buttons by the last ticked CT-e's species; none ticked switches them off.
TEST_F(CTe, UntickingEveryCteSwitchesTheButtonsOff) {
    auto a = cte(225);
    noConsole({a}, [&](TF_eDoc& f) {
        auto& t = f.tela();
        // The tick's handler is called by hand here, because the test changes SEL through the
        // dataset and not through the grid's check box. The first call, with the row ticked, gives
        // the enabled state that the second one must reverse.
        f.cxGridDBTCTeAvulsoSelPropertiesEditValueChanged();
        EXPECT_TRUE(t.btnEnvia->enabled());
        // The row is put in edit and not posted, so the handler has to take the new tick from the
        // pending edit and not from a stored row.
        t.Q_Cte->edit();
        t.Q_Cte->fieldByName("SEL").setInteger(0);
        f.cxGridDBTCTeAvulsoSelPropertiesEditValueChanged();
        EXPECT_FALSE(t.btnEnvia->enabled());
        EXPECT_FALSE(t.btnCancela->enabled());
    });
}

// Send ---------------------------------------------------------------------------------------

TEST_F(CTe, ABatchSendAuthorisesTheCteAndStoresTheirXml) {
    auto a = cte(301), b = cte(302);
    // No result is queued on the manager, and both CT-e come back authorised with code 100, so
    // tests that need another outcome queue it before sending.
    Sessao s = envia({a, b});
    for (auto id : {a, b}) {
        EXPECT_EQ(situacaoCTe(id), "A");
        EXPECT_EQ(campoCTe(id, "USUARIO_TRANSMISSAO"), "FATURISTA");
        EXPECT_FALSE(campoCTe(id, "NUMERO_PROTOCOLO").empty());
        // Two different texts are stored: ARQUIVO_CTE holds the processed XML, whose root cteProc
        // joins the CT-e with its protocol, and ARQUIVO_TX2 holds the text that was submitted,
        // recognised by its incluirCTe command.
        EXPECT_NE(campoCTe(id, "ARQUIVO_CTE").find("<cteProc"), std::string::npos);
        EXPECT_NE(campoCTe(id, "ARQUIVO_TX2").find("incluirCTe"), std::string::npos);
        EXPECT_EQ(campoCTe(id, "FORMA_EMISSAO"), "1");
    }
    EXPECT_TRUE(contem(s.log, "CTe 301 adicionado ao lote."));
    EXPECT_TRUE(contem(s.log, "CTe: 302 : Resultado: 100  Autorizado o uso do CT-e"));
    // One request for two CT-e is what tells the batch from the single mode, where the same number
    // of CT-e takes two.
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/cte/envia"), 1);
    EXPECT_EQ(manager.ultimoLote().front(), "incluirenviCTe");
}

TEST_F(CTe, TheSingleModeSendsInTheGridsOrderAndLeavesOpenResultsInProcessing) {
    // With layout 4.00 the CT-e go out one per request, hence the two POSTs counted at the end.
    layoutCTe("4.00");
    auto a = cte(311), b = cte(312);
    // Queued results are used in the order the CT-e arrive, not in the order they were created.
    // The grid is sorted descending, so 312 arrives first and takes Autorizada, while 311 takes
    // Pendente; with the sort ignored, the two states would be swapped.
    manager.proximoResultado(Resultado::Autorizada);
    manager.proximoResultado(Resultado::Pendente);
    envia({a, b}, [](TF_eDoc& f) {
        ui::GridView* v = f.tela().cxGridCTeAvulso->view();
        // The first click on the title sorts ascending and the second reverses it, so both are
        // needed to get 312 ahead of 311.
        v->clickTitle(v->columnByFieldName("NUMERO_DOCUMENTO"));
        v->clickTitle(v->columnByFieldName("NUMERO_DOCUMENTO"));   // descending
    });
    auto docs = manager.documentos();
    // An assertion and not an expectation, since the next lines index both entries.
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0].numero, "312");
    EXPECT_EQ(docs[1].numero, "311");
    EXPECT_EQ(situacaoCTe(b), "A");
    EXPECT_EQ(situacaoCTe(a), "P");   // finished by the resolve
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/cte/envia"), 2);
}

TEST_F(CTe, ASelectionMixingTypingAndProcessingIsRefusedAndNothingIsSent) {
    // 321 alone could be sent, as it is closed and in typing. Together with 322, which is in
    // processing, the whole selection is refused: 321 stays in D and no request leaves.
    auto a = cte(321), b = cte(322, {.situacao = "P"});
    Sessao s = envia({a, b});
    EXPECT_TRUE(contem(s.mensagens, "Atenção! Somente é permitido enviar CTe fechado e em Digitação!\rUtilize o botão "
                                    "resolver caso tenha CTe em Processamento."));
    EXPECT_EQ(situacaoCTe(a), "D");
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/cte/envia"), 0);
}

// The check of a CT-e selection refuses one marked open (FECHADO 0); one whose mark was never set
// is not refused for it.
TEST_F(CTe, OnlyACteMarkedOpenIsRefusedAsNotClosed) {
    auto fechado = cte(323), aberto = cte(324, {.fechado = 0}), semMarca = cte(325);
    // The mark is set to NULL directly in the table, because NULL and 0 must be told apart: 0
    // means open and is refused, NULL passes like a closed CT-e.
    exec("UPDATE KALDO_FIS.CTE SET FECHADO = NULL WHERE ID_CTE = :id", binds({{"id", semMarca}}));
    noConsole({fechado}, [&](TF_eDoc& f) {
        f.selecionarCTe();
        // The first element names std::pair, which fixes the element type for the two plain braces
        // after it. The open CT-e can be tried here although the tab does not list it, because the
        // check takes its ids from the IN list filled below.
        for (auto [id, passa] : {std::pair{aberto, false}, {semMarca, true}, {fechado, true}}) {
            SCOPED_TRACE(id);
            // Clearing list 1 before each insert makes the check see one CT-e at a time. Without
            // it the open CT-e of the first round would still be in the list and the later ones
            // would be refused because of it.
            U_KALDO::LimpaClausulaIn(1);
            U_KALDO::InsereClausulaIn(1, Value(id));
            EXPECT_EQ(f.verificaSelecaoEnvioDocumento(f.roadCTe(), "E"), passa);
        }
    });
}

TEST_F(CTe, ABatchWhoseCteAllFailTheirCheckIsStillPostedAndConsulted) {
    auto a = cte(331);
    // Seven characters against a limit of six, so the CT-e fails its own check while the batch is
    // being built.
    exec("UPDATE KALDO_FIS.CTE_VEICULO SET CAPACIDADE_KG = '1234567' WHERE ID_CTE = :id", binds({{"id", a}}));
    layoutCTe("2.00");
    Sessao s = envia({a});
    EXPECT_TRUE(contem(s.log, "ERRO TAG CTe 331.O campo Capacidade (KG) do Veículo FRZ2A11 ultrapassou 6 caracteres."));
    EXPECT_FALSE(contem(s.log, "Enviando Lote"));
    // The failed CT-e is left out of the batch, yet the request and its consultation still take
    // place. What is posted is just the five lines around the missing document, and since nothing
    // of the CT-e was sent, it stays in D.
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/cte/envia"), 1);
    EXPECT_EQ(pedidos("GET", "/ManagerAPIWeb/cte/consulta"), 1);
    EXPECT_EQ(manager.ultimoLote().size(), 5u);   // the envelope and "Formato=tx2"
    EXPECT_EQ(situacaoCTe(a), "D");
}

TEST_F(CTe, ResultsOfTheAuthorityDecideEachCtesState) {
    auto rejeitado = cte(341), denegado = cte(342);
    // Title 77 starts in state A and is linked to the denied CT-e, so its change to C shows that
    // the denial reached the receivables and not just the CT-e's own row.
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, SITUACAO) VALUES (77, 1500, 'A')");
    exec("INSERT INTO KALDO_FIS.CTE_TITULO_RECEBER (ID_CTE, SEQUENCIAL_TITULO_RECEBER) VALUES (:id, 77)",
         binds({{"id", denegado}}));
    // Queued in sending order: 341 gets the rejection and 342 the denial.
    manager.proximoResultado(Resultado::Rejeitada);
    manager.proximoResultado(Resultado::Denegada);
    Sessao s = envia({rejeitado, denegado});
    // A rejection while sending writes nothing more: the CT-e waits in processing for the resolve.
    EXPECT_EQ(situacaoCTe(rejeitado), "P");
    EXPECT_TRUE(contem(s.log, "CTe: 341 : Resultado: 233  Rejeição"));
    // Denied: state G and the package's cancellation of its titles.
    EXPECT_EQ(situacaoCTe(denegado), "G");
    EXPECT_EQ(texto("SELECT SITUACAO FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 77"), "C");
}

TEST_F(CTe, ContingencyNeedsItsReasonAndWritesTheFormDateAndReason) {
    auto a = cte(351);
    // envia's steps below move the mode box with setItemIndex and do not call its onSelect, which
    // is the handler that switches the manager. The manager is therefore put in FSDA directly, to
    // agree with the box.
    manager.modo("FSDA");
    Sessao s = envia({a}, [](TF_eDoc& f) { f.tela().comboModo->setItemIndex(1); });
    EXPECT_TRUE(contem(s.mensagens, "Atenção! Informe o motivo da Contingência para prosseguir! "));
    EXPECT_EQ(situacaoCTe(a), "D");
    // The second send repeats the first one with the reason filled in. The refusal left the CT-e
    // in D, so it can be sent again without any repair.
    envia({a}, [](TF_eDoc& f) {
        f.tela().comboModo->setItemIndex(1);
        f.tela().ComboBoxMotivoContingencia->setText("Falha na SEFAZ");
    });
    // Form 5 is also what formaEmissaoCTe returns when FS-DA is chosen in the box; a normal send
    // stores 1.
    EXPECT_EQ(campoCTe(a, "FORMA_EMISSAO"), "5");
    EXPECT_EQ(campoCTe(a, "CONTINGENCIA_JUSTIFICATIVA"), "Falha na SEFAZ");
    // An expression stands in the place of the column name, so the date comes back as text in a
    // stated format and does not depend on the session's date format.
    EXPECT_EQ(campoCTe(a, "TO_CHAR(CONTINGENCIA_DATA, 'DD/MM/YYYY')"), "12/06/2024");
}

TEST_F(CTe, AutomaticNumberingOnTheManagerStopsTheSend) {
    auto a = cte(361);
    manager.numeroAutomatico(true);
    // The numbering check comes before any state is written: the CT-e is still in D, not P, and no
    // request was made.
    Sessao s = envia({a});
    EXPECT_TRUE(contem(s.log, "O ducumento CT-e está com numeração"));
    EXPECT_EQ(situacaoCTe(a), "D");
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/cte/envia"), 0);
}

// Resolve, discard and cancellation reply -------------------------------------------------

TEST_F(CTe, ResolveFinishesCteLeftInProcessing) {
    // Three ways to be in processing: 401 is pending on the manager, 402 is finished there, and
    // 403 was never sent.
    auto pendente = cte(401), autorizado = cte(402), perdido = cte(403);
    manager.proximoResultado(Resultado::Pendente);
    manager.proximoResultado(Resultado::Autorizada);
    envia({pendente, autorizado});
    // 402 was authorised by the send and 403 is still in typing, so both are forced to P here; 401
    // already got there through its pending result. The second session then starts with all three
    // in P.
    exec("UPDATE KALDO_FIS.CTE SET SITUACAO = 'P' WHERE ID_CTE IN (:a, :b)", binds({{"a", autorizado}, {"b", perdido}}));
    Sessao s = noConsole({pendente, autorizado, perdido}, [](TF_eDoc& f) { f.tela().btnResolve->userClick(); });
    EXPECT_EQ(situacaoCTe(pendente), "A");
    EXPECT_EQ(situacaoCTe(autorizado), "A");
    // Unknown to the manager: back to typing, without a discard request.
    EXPECT_EQ(situacaoCTe(perdido), "D");
    // The two requests are for 401, which the manager finishes, and for 403, which it does not
    // know. 402 needs none, because the manager already has it as authorised.
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/cte/resolve"), 2);   // not for the authorised one
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/cte/descarta"), 0);
    EXPECT_TRUE(contem(s.log, "EspdManCTeHandleNotFoundException"));

    // In contingency the resolve only warns.
    Sessao c = noConsole({pendente}, [](TF_eDoc& f) {
        f.tela().comboModo->setItemIndex(1);
        f.tela().btnResolve->userClick();
    });
    EXPECT_EQ(c.mensagens.back(), "Atenção! Somente é possível utilizar o Resolve no modo Normal!");
}

TEST_F(CTe, AResolveRefusedWhoseDiscardFailsLeavesTheCteInProcessing) {
    auto a = cte(404);
    // The pending result leaves 404 in P and known to the manager, which is the starting point for
    // a resolve; the assertion below stops the test if that was not reached.
    manager.proximoResultado(Resultado::Pendente);
    envia({a});
    ASSERT_EQ(situacaoCTe(a), "P");
    using net::testing::Reply;
    // The queued replies stand in for the manager's own answers. The resolve fails with a general
    // exception and not with the handle-not-found one of the previous test, which sends the
    // console on to the discard, and that one fails too. Returning the CT-e to D at this point
    // would let it be sent again while the manager still holds it.
    manager.servidor().queue("POST", "/ManagerAPIWeb/cte/resolve",
                             Reply::text("Exception|EspdManCTeException|Rejeicao: lote em uso"));
    manager.servidor().queue("POST", "/ManagerAPIWeb/cte/descarta",
                             Reply::text("Exception|EspdManCTeException|Manager ocupado"));
    Sessao s = noConsole({a}, [](TF_eDoc& f) { f.tela().btnResolve->userClick(); });
    // Still open on the manager: the CT-e is not given back to typing.
    EXPECT_EQ(situacaoCTe(a), "P");
    EXPECT_TRUE(contem(s.log, "Problemas ao descartar CTe do Manager e-Doc!EspdManCTeException Manager ocupado"));
}

TEST_F(CTe, ADiscardOfACteTheManagerDoesNotKnowPasses) {
    auto a = cte(405);
    // Nothing was sent in this test, so the manager has no document for the key. The discard must
    // treat that as done and not throw, since there is nothing left to remove.
    noConsole({a}, [](TF_eDoc& f) { EXPECT_NO_THROW(f.descartarCTe("35240611222333000181570010000000011000000013")); });
}

TEST_F(CTe, TheCancellationReplyRecordsItsProtocolOnlyForAnAcceptedCode) {
    auto id = cte(411, {.situacao = "A"});
    noConsole({id}, [&](TF_eDoc& f) {
        // The dialog is skipped here, so the justification it would supply is put in by hand; the
        // accepted reply stores this text with the protocol.
        f.eventos().cancelamento.justificativa = "Valor do frete digitado errado";
        std::string cStat;
        // The reply is read as protocol|code|text. A refusal has an empty protocol, hence the
        // leading bar. The code is handed out through cStat before the exception leaves, so the
        // caller can still tell that it was 501, and the CT-e stays in A.
        EXPECT_THROW(f.validaRetornoCancelamentoCTe("|501|Rejeição: Prazo de cancelamento superior", cStat, double(id)),
                     rtl::Exception);
        EXPECT_EQ(cStat, "501");
        EXPECT_EQ(situacaoCTe(id), "A");
        // Only the first two bars separate fields. The text is everything after them, so the bar
        // inside "Evento registrado|vinculado ao CT-e" is kept in the returned value and in the
        // log.
        EXPECT_EQ(f.validaRetornoCancelamentoCTe("135240000001|135|Evento registrado|vinculado ao CT-e", cStat, double(id)),
                  "Evento registrado|vinculado ao CT-e");
        EXPECT_EQ(log().back(), "Evento registrado|vinculado ao CT-e");
    });
    EXPECT_EQ(situacaoCTe(id), "C");
    EXPECT_EQ(campoCTe(id, "NUMERO_PROTOCOLO_CANCELAMENTO"), "135240000001");
    EXPECT_EQ(campoCTe(id, "JUSTIFICATIVA_CANCELAMENTO"), "Valor do frete digitado errado");
    EXPECT_EQ(campoCTe(id, "USUARIO_CANCELAMENTO"), "FATURISTA");
}

TEST_F(CTe, CancellingAnAuthorisedCteGoesThroughTheDialogAndTheManager) {
    // The cancellation carries the time zone of the state, so the row for SP has to exist; its
    // "-03:00" is looked for on the manager's document further down.
    exec("INSERT INTO KALDO_MAT.ESTADO (UF, NOME, FUSO_HORARIO) VALUES ('SP', 'SAO PAULO', '-03:00')");
    auto aceito = cte(421, {.situacao = "A"});
    auto recusado = cte(422, {.situacao = "A"});
    // These CT-e were created as authorised in the database and never sent. The manager is given a
    // matching document for each access key, or it would have nothing to cancel.
    for (auto id : {aceito, recusado}) manager.documentoCTeMDFe("cte", campoCTe(id, "CHAVE_ACESSO"), "AUTORIZADA");
    // The answer to the question and the dialog's handler are both registered before the console
    // opens, because the click on the cancel button runs through both of them before it returns.
    // The handler keeps its own copy of the text.
    auto cancela = [&](std::int64_t id, const std::string& justificativa) {
        ui.answerWhen("Deseja realmente Cancelar esta(s) CTe(s)?", ui::Result_Yes, 1);
        ui.onModal<TF_eDocCancelamento>([justificativa](TF_eDocCancelamento& d) {
            d.MemoJustificativaCancelamento->setText(justificativa);
            d.B_Sair->click();   // "&OK"
        });
        return noConsole({id}, [](TF_eDoc& f) {
            f.marcarCTe(1);
            f.tela().btnCancela->userClick();
        });
    };
    // An ampersand separates fields in a form body, so this text arrives whole only if it was
    // encoded.
    cancela(aceito, "Frete cobrado em duplicidade & refeito");
    EXPECT_EQ(situacaoCTe(aceito), "C");
    EXPECT_FALSE(campoCTe(aceito, "NUMERO_PROTOCOLO_CANCELAMENTO").empty());
    EXPECT_EQ(campoCTe(aceito, "JUSTIFICATIVA_CANCELAMENTO"), "Frete cobrado em duplicidade & refeito");
    // The justification travels as one field, whatever it holds; the state's time zone with it.
    const auto docs = manager.documentos();
    // The search runs over one local copy of the list, so begin, end and the found iterator belong
    // to the same container. The assertion after it guards the dereferences.
    auto doc = std::find_if(docs.begin(), docs.end(),
                            [&](const auto& d) { return d.chave == campoCTe(aceito, "CHAVE_ACESSO"); });
    ASSERT_NE(doc, docs.end());
    EXPECT_EQ(doc->situacao, "CANCELADA");
    EXPECT_EQ(doc->justificativaCancelamento, "Frete cobrado em duplicidade & refeito");
    EXPECT_EQ(doc->fuso, "-03:00");

    // Refused by the authority: an error, the database registration undone, the CT-e in processing.
    manager.recusarProximoCancelamento("Rejeição: Prazo de cancelamento superior ao previsto");
    Sessao s = cancela(recusado, "Frete cobrado em duplicidade");
    EXPECT_TRUE(contem(s.mensagens, "Ocorreu um erro durante o cancelamento da CTe."));
    EXPECT_TRUE(contem(s.log, "Rejeição: Prazo de cancelamento superior ao previsto"));
    // P and not A: after a refused cancellation the real state is left for a resolve to settle,
    // while the empty cancellation date shows that the registration was rolled back.
    EXPECT_EQ(situacaoCTe(recusado), "P");
    EXPECT_EQ(campoCTe(recusado, "DATA_CANCELAMENTO"), "");
}

// Modes and status ---------------------------------------------------------------------------

TEST(StatusCTe, TheStatusTextIsCutAtItsLabels) {
    // Each row feeds the same text to both readers. In the second row the separator is ";" instead
    // of "|": the CT-e reader skips the number in "SCAN=999;inativo;" and gives "inativo", and in
    // the same way "NORMAL=108;Paralisado;" gives "Paralisado".
    struct Caso {
        const char* retorno;
        edoc::StatusServico cte, mdfe;
    } casos[] = {
        {"AMBIENTE=Homologação|MODOATUAL=Normal|SCAN=999|Serviço SCAN inativo|NORMAL=107|Serviço em Operação|[Estatística]|x",
         {"Homologação", "Normal", "Serviço SCAN inativo", "Serviço em Operação"},
         {"Homologação", "Normal", "", "Serviço em Operação"}},
        {"AMBIENTE=Produção;MODOATUAL=FSDA;SCAN=999;inativo;NORMAL=108;Paralisado;[Estatística]",
         {"Produção", "FSDA", "inativo", "Paralisado"},
         {"Produção", "FSDA;SCAN=99", "", "Paralisado"}},
        // Without its end label the shown text is empty.
        {"AMBIENTE=Produção|MODOATUAL=SVCSP|SCAN=999|x|NORMAL=107|ok", {"Produção", "SVCSP", "x", ""}, {"Produção", "SVCSP|SCAN=9", "", ""}},
    };
    for (const Caso& c : casos) {
        auto cte = edoc::lerStatusCTe(c.retorno);
        auto mdfe = edoc::lerStatusMDFe(c.retorno);
        // std::tie compares the four texts as tuples, so StatusServico needs no equality operator
        // of its own.
        EXPECT_EQ(std::tie(cte.ambiente, cte.modo, cte.scan, cte.sefaz),
                  std::tie(c.cte.ambiente, c.cte.modo, c.cte.scan, c.cte.sefaz))
            << c.retorno;
        // scan is not part of the MDF-e comparison; the empty string in that column of the table
        // only fills the place.
        EXPECT_EQ(std::tie(mdfe.ambiente, mdfe.modo, mdfe.sefaz), std::tie(c.mdfe.ambiente, c.mdfe.modo, c.mdfe.sefaz))
            << c.retorno;
    }
}

TEST_F(CTe, ModesAreSwitchedOnTheManagerAndTheStatusMovesTheBox) {
    auto a = cte(501);
    noConsole({a}, [&](TF_eDoc& f) {
        auto& t = f.tela();
        EXPECT_EQ(t.comboModo->items(), (std::vector<std::string>{"Normal", "FS-DA", "SVC-RS", "SVC-SP"}));
        // Registered before onSelect, whose handler asks the question while it runs. setItemIndex
        // alone moves the box and does not trigger the switch, so each change of mode in this test
        // takes both calls.
        ui.answerWhen("Deseja realmente mudar o Modo de Transmissão?", ui::Result_Yes);
        t.comboModo->setItemIndex(3);
        t.comboModo->onSelect();
        EXPECT_EQ(manager.modoCTe(), "SVCSP");
        EXPECT_EQ(ui.messages().back().text, "Modo de Emissão alterado com sucesso para SVC-SP");
        // This changes the manager's general mode and leaves its CT-e mode at SVCSP. The box
        // staying at 3 after the refresh shows which of the two the status follows.
        manager.modo("NORMAL");
        // The timer's handler is run by hand in place of waiting for it, before each click on the
        // status button.
        t.TimerAtualizaStatus->onTimer();
        t.btnAtualizaStatus->userClick();
        EXPECT_EQ(t.comboModo->itemIndex(), 3);   // the manager's CT-e mode
        EXPECT_FALSE(t.GroupBoxMotivoContingencia->visible());
        t.comboModo->setItemIndex(1);
        t.comboModo->onSelect();
        EXPECT_EQ(manager.modoCTe(), "FSDA");
        // The reason box belongs to FS-DA: it was hidden under SVC-SP and has to appear now,
        // because a send in this mode is refused without a reason.
        EXPECT_TRUE(t.GroupBoxMotivoContingencia->visible());
        EXPECT_EQ(f.formaEmissaoCTe().codigo, 5);

        // A failed status query leaves the button disabled and starts no timer.
        t.TimerAtualizaStatus->onTimer();
        // One failing reply is queued for the status address, so just the next query fails.
        manager.servidor().queue("GET", "/ManagerAPIWeb/cte/status", net::testing::Reply::text("falhou", 500));
        t.btnAtualizaStatus->userClick();
        EXPECT_FALSE(t.btnAtualizaStatus->enabled());
        EXPECT_FALSE(t.TimerAtualizaStatus->enabled());
    });
    // Companies of country 5860 ask nothing.
    exec("INSERT INTO KALDO.CONFIG_KALDO (CODIGO_PAIS_EMPRESA) VALUES (5860)");
    // Earlier clicks have already made status requests, so the count is taken now and must not
    // grow, instead of being compared with zero.
    int antes = pedidos("GET", "/ManagerAPIWeb/cte/status");
    noConsole({a}, [](TF_eDoc& f) {
        f.tela().TimerAtualizaStatus->onTimer();
        f.tela().btnAtualizaStatus->userClick();
    });
    EXPECT_EQ(pedidos("GET", "/ManagerAPIWeb/cte/status"), antes);
}

TEST_F(CTe, FsdaForbiddenIsShownDisabled) {
    auto a = cte(511);
    exec("UPDATE KALDO_VEN.PARAMETROS SET PERMITE_CONTIGENCIA_FSDA = 0");
    noConsole({a}, [](TF_eDoc& f) {
        f.carregarModosCTe();
        // The forbidden mode keeps its place with a suffix and is not removed, so the indexes of
        // the modes after it do not shift. Both loaders, for CT-e and for NF-e, must do this.
        EXPECT_EQ(f.tela().comboModo->items()[1], "FS-DA (Desabilitado)");
        f.carregarModosNFe();
        EXPECT_EQ(f.tela().comboModo->items()[1], "FS-DA (Desabilitado)");
    });
}

// The load list's trip and the billing undo -------------------------------------------------

class CTeRomaneio : public CTe {
protected:
    // Load list 1 billed with one invoice whose trip order has CT-e 601.
    std::int64_t preparar() {
        auto notas = romaneioFaturado(1, 1);
        // The list is billed first, so that invoice 11 exists when the CT-e refers to it. That
        // link is what lets the console find the trip from the load list, and the note 1011 that
        // the CT-e has to wait for.
        return cte(601, {.viagem = 60, .notaSaida = 11});
    }
};

TEST_F(CTeRomaneio, ALoadListWithTripCteShowsThemOnTheTripTab) {
    auto id = preparar();
    abreRomaneio({1}, [&](TF_eDoc& f) {
        auto& t = f.tela();
        EXPECT_TRUE(t.TabSheetViagem->tabVisible());
        // Stops the steps here if the tab is empty, as the lines below read the current row.
        ASSERT_FALSE(t.Q_Viagem->isEmpty());
        EXPECT_EQ(t.Q_Viagem->fieldByName("ID_CTE").asInteger(), id);
        // the load list's trip text has no access key: its column shows nothing
        ui::GridView* grade = t.cxGridViagem->view();
        EXPECT_EQ(t.Q_Viagem->findField("CHAVE_ACESSO"), nullptr);
        EXPECT_EQ(grade->displayText(grade->focusedDataRow(), grade->columnByFieldName("CHAVE_ACESSO")), "");
        // The console remembers both the load list and the trip found through it, 1 and 60.
        EXPECT_EQ(t.v_sequencial_romaneio_viagem, 1);
        EXPECT_EQ(t.v_id_viagem_romaneio, 60);
        // The caption follows the selected page, so it is checked in both directions; a caption
        // set once on opening would pass just one of the two.
        t.PageControl1->selectPage(t.TabSheetViagem);
        EXPECT_EQ(t.lblDanfe->caption(), "DACTE");
        EXPECT_FALSE(t.btnComprovante->visible());
        t.PageControl1->selectPage(t.TabSheetRomaneio);
        EXPECT_EQ(t.lblDanfe->caption(), "DANFE");
    });
}

TEST_F(CTeRomaneio, SendingTripCteWaitsForTheLoadListsNfe) {
    auto id = preparar();
    std::vector<std::string> mensagens;
    abreRomaneio({1}, [&](TF_eDoc& f) {
        // The send button acts on the page in front. The trip page has to be selected first, or
        // the click would go to the load list's own NF-e.
        f.tela().PageControl1->selectPage(f.tela().TabSheetViagem);
        f.tela().btnEnvia->userClick();
    });
    EXPECT_EQ(ui.messages().back().text, "Atenção! O(s) CTe(s) possuem NFe(s) que ainda não foram Autorizadas!\rVerifique: "
                                         "\rCTe 601 - NFe 1011");
    // The CT-e is refused because its NF-e 1011 was billed but not authorised. It keeps state D,
    // so it can be sent once the note is through.
    EXPECT_EQ(situacaoCTe(id), "D");
}

TEST_F(CTeRomaneio, TheUndoGoesThroughTheLoadListsProcedureAndNeedsThePermission) {
    auto id = preparar();
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, SITUACAO) VALUES (88, 1500, 'A')");
    exec("INSERT INTO KALDO_FIS.CTE_TITULO_RECEBER (ID_CTE, SEQUENCIAL_TITULO_RECEBER) VALUES (:id, 88)", binds({{"id", id}}));
    // The permission is looked up by user name, and FATURISTA is the user the console runs as in
    // these tests. It starts at 0 so that the first attempt is refused.
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, CTE_PERMITIR_FATURAR) VALUES (1, 'FATURISTA', 0)");
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.tela().PageControl1->selectPage(f.tela().TabSheetViagem);
        EXPECT_THROW(f.btnDesfazerFaturamentoCTeClick(), rtl::Abort);
        EXPECT_NE(ui.messages().back().text.find("não tem Permissão para Manifestar um CTe"), std::string::npos);
        // The permission is granted while the window stays open, and the second attempt passes: it
        // is read again at each attempt and not kept from the opening.
        exec("UPDATE KALDO_RH.FUNCIONARIO SET CTE_PERMITIR_FATURAR = 1");
        ui.answerNext("Deseja desfazer o faturamento do(s) CTe(s) selecionado(s)?", ui::Result_Yes);
        f.btnDesfazerFaturamentoCTeClick();
        EXPECT_EQ(ui.messages().back().text, "Processamento Concluído!");
    });
    EXPECT_EQ(campoCTe(id, "FECHADO"), "0");
    // Title 88 was linked to the CT-e above, so a count of zero shows that the undo removed the
    // link as well as the closed mark.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIS.CTE_TITULO_RECEBER"), "0");
}

TEST_F(CTe, AHandedTripsUndoGoesThroughTheTripProcedureWithItsTrip) {
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, CTE_PERMITIR_FATURAR) VALUES (1, 'FATURISTA', 1)");
    auto id = cte(611, {.viagem = 61});
    // The console is opened on the trip itself, with no load list behind it, so the undo has to
    // work from the trip id it was handed.
    abreViagem({61}, [&](TF_eDoc& f) {
        ui.answerNext("Deseja desfazer o faturamento", ui::Result_Yes);
        f.btnDesfazerFaturamentoCTeClick();
    });
    EXPECT_EQ(campoCTe(id, "FECHADO"), "0");
    // A CT-e in processing cannot be undone.
    auto p = cte(612, {.situacao = "P", .viagem = 62});
    abreViagem({62}, [&](TF_eDoc& f) { EXPECT_THROW(f.btnDesfazerFaturamentoCTeClick(), rtl::Abort); });
    EXPECT_EQ(ui.messages().back().text, "Somente é permitido Desfazer o faturamento de CTe´s em digitaçao!");
    // The refusal comes before anything is changed, so the closed mark is still 1.
    EXPECT_EQ(campoCTe(p, "FECHADO"), "1");
}
