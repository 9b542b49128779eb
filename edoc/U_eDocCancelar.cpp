// Cancellation of authorised NF-e from the console: the selection checks, the cancel dialog,
// the registration in the database inside a transaction that is committed only when the
// manager confirms, the cancelled state written back, and the database cancellation of a
// CT-e.
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "framework/routines/CodificaURL.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// Shows the message, then throws rtl::Abort, so nothing after a call runs and the checks need no
// return or result code of their own.
[[noreturn]] void recusa(const std::string& texto, MsgType tipo = MsgType::Warning) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

// Trims the number and pads it with zeros on the left, so "1234" becomes "00001234"; eight digits
// or more pass through unpadded. The length test has to come first: the subtraction is unsigned
// and would wrap to a huge count for a longer number.
std::string oitoDigitos(const std::string& numero) {
    std::string n = rtl::trim(numero);
    return n.size() >= 8 ? n : std::string(8 - n.size(), '0') + n;
}

data::Database& banco() { return data::Database::byName("Data_Base"); }

// The run's justification; when blank, the document's own, else (null) the default text.
// The run's value is left as it is: another document of the session keeps its own.
std::string justificativaDe(const std::string& daExecucao, data::Query& documento) {
    // Text made only of spaces counts as blank, but a text that is used goes out untrimmed.
    if (!rtl::trim(daExecucao).empty()) return daExecucao;
    // A closed or empty query also gives the default text, and both are tested before the field is
    // read. A field that is not null is returned as it stands, even when it is blank.
    if (!documento.active() || documento.isEmpty() || documento.fieldByName("JUSTIFICATIVA_CANCELAMENTO").isNull())
        return "Erro na Digitação da Nota Fiscal";
    return documento.fieldByName("JUSTIFICATIVA_CANCELAMENTO").asString();
}

} // namespace

// Stores the answers for the run in progress. cancelamento_nota is the go-ahead: while it is
// false, gerenciaCancelamento stops after the dialog and cancelarNFe stops before opening a
// transaction.
void TF_eDoc::dadosCancelamento(const std::string& justificativa, const std::string& motivo, int reimprime,
                                int id_recepcao_produto, int sequencial_pedido_destino, bool cancelamento_nota) {
    cancelamento.justificativa = justificativa;
    cancelamento.motivo = motivo;
    cancelamento.reimprime = reimprime;
    cancelamento.id_recepcao_produto = id_recepcao_produto;
    cancelamento.sequencial_pedido_destino = sequencial_pedido_destino;
    cancelamento.cancelamento_nota = cancelamento_nota;
}

// Runs the steps while F_eDocCancelamento points at a fresh dialog. That pointer is more than a
// handle: gerenciaCancelamento refuses to run without it, and cancelarNFeBanco takes a non-null
// value as the sign that a cancel run is under way.
void TF_eDoc::comDialogoCancelamento(int imprime, const std::function<void()>& passos) {
    auto* dialogo = new TF_eDocCancelamento(this, *this);
    dialogo->imprime = imprime;
    F_eDocCancelamento = dialogo;
    // The previous run's text and go-ahead must not carry over: a dialog closed without an answer
    // has to leave the flag false. The other fields of cancelamento keep their old values until
    // dadosCancelamento sets them.
    cancelamento.justificativa.clear();
    cancelamento.cancelamento_nota = false;
    try {
        passos();
    } catch (...) {
        // The pointer is cleared before the dialog is released, on this path as on the normal one,
        // so later code neither reaches a released form nor believes a run is still open.
        F_eDocCancelamento = nullptr;
        dialogo->release();
        throw;
    }
    F_eDocCancelamento = nullptr;
    dialogo->release();
}

// The button and its facade -------------------------------------------------------

void TF_eDoc::btnCancelaClick() {
    comandoControlado("Cancelamento do Documento Fiscal", [this] { cancelarFacade(); });
}

// The active tab picks the document type: MDF-e first, then CT-e, otherwise the NF-e steps below.
// Selection checks come before the question and outside the try, so a refused selection creates no
// dialog and writes nothing to the progress log.
void TF_eDoc::cancelarFacade() {
    if (mdfeTabAtiva()) {
        cancelarMDFeFacade();
        return;
    }
    if (abaCTeAtiva()) {
        cancelarCTeFacade();
        return;
    }
    data::Query* selecionadas = selecionarNFe();
    verificaSelecaoCancelamento(*selecionadas);
    if (ui::messageDlg("Deseja realmente Cancelar esta(s) NFe(s)?", MsgType::Confirmation, ui::Buttons_YesNo) !=
        ui::Result_Yes)
        return;
    try {
        comDialogoCancelamento(0, [&] {
            RichProgresso->clear();
            habilitarBotoes(false, false);
            gerenciaCancelamento(*selecionadas);
            if (utilizaSistemaMonitoramento) cancelarIntegracaoViagemRomaneios();
        });
        // The answers live in the console and not in the dialog, so they can still be read after
        // the dialog has been released.
        if (cancelamento.cancelamento_nota && TabSheetNFe->tabVisible()) GroupCancelamento->show();
    } catch (const rtl::Abort&) {
        // An Abort is a deliberate stop, so it goes on to the caller without the red log lines
        // that other errors get.
        throw;
    } catch (const std::exception& e) {
        // An error leaves gerenciaCancelamento before its own call at the end, so the selection is
        // updated here instead.
        atualizarSelecao(*selecionadas);
        exibirLog("", ui::clRed);
        exibirLog(e.what(), ui::clRed);
    }
}

// Checks -------------------------------------------------------------------------------

void TF_eDoc::verificaSelecaoCancelamento(data::Query& sel) {
    // One pass gathers everything, and the refusals follow in a fixed order, so the user sees one
    // reason at a time. tipoSaida becomes "1" as soon as one counted note has TIPO_DOCUMENTO "1",
    // and is later given to the dialog.
    tipoSaida = "0";
    std::string lista;
    int contadas = 0, scan = 0;
    for (sel.first(); !sel.eof(); sel.next()) {
        std::string numero = sel.fieldByName("NUMERO_DOCUMENTO").asString();
        // Such a note is reported and left out of every count, without stopping the others. If the
        // whole selection is like this, contadas stays 0 and the run is refused as if nothing were
        // selected.
        if (VerificaBO(sel.fieldByName("ID_NOTA_FISCAL").asInteger())) {
            ui::messageDlg("Nota fiscal [" + oitoDigitos(numero) + "] \rcontem Ocorrencia de Devolução não podendo ser "
                           "cancelada!",
                           MsgType::Information, ui::Buttons_OK);
            continue;
        }
        // Builds the list for the message: notes 15 and 18 in another state give "15,18".
        if (sel.fieldByName("SITUACAO").asString() != "A") lista += (lista.empty() ? "" : ",") + numero;
        if (sel.fieldByName("TIPO_DOCUMENTO").asString() == "1") tipoSaida = "1";
        ++contadas;
        if (sel.fieldByName("FORMA_EMISSAO").asInteger() == 3) ++scan;
    }
    // Rewound before the refusals, because recusa throws and would otherwise leave the cursor at
    // the end.
    sel.first();
    if (!lista.empty())
        recusa("Não é permitido o cancelamento da(s) nota(s) " + lista +
               " pois somente é permitido o cancelamento de notas fiscais Autorizadas! ");
    if (contadas == 0) recusa("Atenção! Selecione uma nota para prosseguir! ");
    // A single note issued under form 3 is enough to require the console to be in that form too.
    if (scan > 0 && formaEmissaoAtual().codigo != 3)
        recusa("Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe NFe selecionada transmitida em "
               "Contigência SCAN ");
    if (V_ValidaSigSifApuracaoFechamentoAbate)
        recusa("Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa de Abate SIGSIF. Caso "
               "seja necessário reabra a apuração.!");
    if (V_ExistGuiaRecolhimento)
        recusa("Atenção! Operação não permitida, Nota(s) de Entrada de Acerto selecionada(s) possui(em) Guia(s) de "
               "Recolhimento de ICMS vinculada(s). Deverá excluir todas as Guia Recolhimento ICMS Antes de prosseguir "
               "com o cancelamento.");
}

// Follows the same pattern as the NF-e check, but has no test for return occurrences and always
// leaves tipoSaida at "0".
void TF_eDoc::verificaSelecaoCancelamentoCTe(data::Query& sel) {
    tipoSaida = "0";
    std::string lista;
    int contados = 0, scan = 0;
    for (sel.first(); !sel.eof(); sel.next()) {
        if (sel.fieldByName("SITUACAO").asString() != "A")
            lista += (lista.empty() ? "" : ",") + sel.fieldByName("NUMERO_DOCUMENTO").asString();
        ++contados;
        // The field is looked up first because the query may not carry it; without it, the
        // document does not count as SCAN.
        if (sel.findField("FORMA_EMISSAO") && sel.fieldByName("FORMA_EMISSAO").asInteger() == 3) ++scan;
    }
    sel.first();
    if (!lista.empty())
        recusa("Não é permitido o cancelamento da(s) CTe(s) " + lista +
               " pois somente é permitido o cancelamento de CTe Autorizadas! ");
    if (contados == 0) recusa("Atenção! Selecione uma CTe para prosseguir! ");
    if (scan > 0 && formaEmissaoAtual().codigo != 3)
        recusa("Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe CTe selecionada transmitida em "
               "Contigência SCAN ");
}

// The run ------------------------------------------------------------------------------

void TF_eDoc::gerenciaCancelamento(data::Query& selecionadas) {
    // Must be entered through comDialogoCancelamento; otherwise it stops here before any query or
    // note is touched.
    if (!F_eDocCancelamento) throw rtl::Exception("O cancelamento não foi iniciado pela tela de Cancelamento.");
    // The first selected note decides whose sales parameters apply to the whole run; the active
    // company serves only for an empty selection.
    std::int64_t empresa = empresaAtiva();
    if (!selecionadas.isEmpty()) {
        selecionadas.first();
        empresa = selecionadas.fieldByName("CODIGO_EMPRESA").asInteger();
    }
    Q_ParametrosVendas->close();
    Q_ParametrosVendas->paramByName("codigo_empresa").setInteger(empresa);
    Q_ParametrosVendas->open();
    F_eDocCancelamento->MemoJustificativaCancelamento->clear();
    F_eDocCancelamento->validaReimpressao(tipoSaida);
    // Blocks until the dialog closes. The answers come back through the cancelamento fields, not
    // through the modal result.
    F_eDocCancelamento->showModal();
    if (!cancelamento.cancelamento_nota) return;
    // A company without a parameter row counts as not using NF-e, so its notes go to
    // cancelarNotaImpressa.
    bool usaNFe = !Q_ParametrosVendas->isEmpty() && Q_ParametrosVendas->fieldByName("UTILIZA_NFE").asInteger() != 0;
    // Notes are handled one by one, each NF-e with its own commit or rollback. An exception ends
    // the loop: if the second of three fails, the first stays cancelled and the third is not
    // tried.
    for (selecionadas.first(); !selecionadas.eof(); selecionadas.next()) {
        std::int64_t id = selecionadas.fieldByName("ID_NOTA_FISCAL").asInteger();
        // A note with a return occurrence was refused by the check: it stays as it is.
        if (VerificaBO(id)) continue;
        if (usaNFe) cancelarNFe(rtl::trim(selecionadas.fieldByName("CHAVE_ACESSO").asString()), id);
        else cancelarNotaImpressa(id);
    }
    atualizarSelecao(selecionadas);
}

// Cancels one note: registers it in the database, asks the manager, then commits or rolls back on
// the outcome. A note that may not be cancelled gets a message and a plain return, so the loop
// goes on with the next; an error is rethrown and ends the loop.
void TF_eDoc::cancelarNFe(const std::string& chave, std::int64_t id) {
    Q_cancelamento->close();
    Q_cancelamento->paramByName("id_nota_fiscal").setInteger(id);
    Q_cancelamento->open();
    // The situation is read again from the database, since the selection was loaded earlier and
    // may no longer match it.
    if (Q_cancelamento->isEmpty() || Q_cancelamento->fieldByName("SITUACAO").asString() != "A") {
        ui::messageDlg("Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação \"Autorizada\"!",
                       MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // The message takes its text from Q_MDFeDocumentos, so it relies on what this call leaves
    // there; keep the two together.
    if (existeMDFeAtivoDocumento(0, double(id))) {
        ui::messageDlg("Atenção! A Nota Fiscal não poderá ser cancelada pois está ligada a um MDFe que está com a "
                       "situação \"" + Q_MDFeDocumentos->fieldByName("DESCRICAO_SITUACAO").asString() + "\"!",
                       MsgType::Warning, ui::Buttons_OK);
        return;
    }
    setarSituacaoNFeProcessamento(id);
    mensagemCancelamento.clear();
    if (!cancelamento.cancelamento_nota) return;
    data::Database& db = banco();
    try {
        exibirLog("Configurando Cancelamento...");
        // A transaction that is already open is joined, and the commit or rollback below then ends
        // it with everything it held.
        if (!db.inTransaction()) db.startTransaction();
        // Registered before the manager is contacted: if the database refuses, the exception comes
        // before any request is sent. The registration stays pending until the outcome is known.
        cancelarNFeBanco(id, Q_cancelamento->fieldByName("DATA_CANCELAMENTO_NFE").asDateTime());
        std::string justificativa = justificativaDe(cancelamento.justificativa, *Q_cancelamento);
        edoc::TRetornoManager r;
        // The visible tab, not the note itself, chooses between the NFS-e request and the NF-e
        // one.
        bool nfse = mostrando(TabSheetNFSe);
        if (nfse) {
            edoc::ClienteManager::Campos campos = {
                {"NomeCidade", Rotinas::CodificaURL(Q_Parametros->fieldByName("CIDADE").asString())},
                {"SerieRPS", Rotinas::CodificaURL(Q_cancelamento->fieldByName("SERIE").asString())},
                {"NumRPS", Q_cancelamento->fieldByName("NUMERO_DOCUMENTO").asString()},
                {"IDIntegracao", rtl::intToStr(id)},
                {"CNPJ", Q_Parametros->fieldByName("CNPJ").asString()},
                {"Grupo", Rotinas::CodificaURL(Q_Parametros->fieldByName("EDOC_GRUPO").asString())}};
            exibirLog("Carregando dados Cancelamento...");
            exibirLog("Recebendo Retorno...");
            std::string retorno = manager_.post("/ManagerAPIWeb/nfse/cancela", campos);
            validaException(retorno);
            r = validaRetornoCancelamento(retorno, id, chave);
            r.situacao = "C";
            r.protocoloCancelamento.clear();
            r.dataCancelamento = rtl::dateToStr(U_KALDO::ServerDateTime());
            mensagemCancelamento = "Cancelamento de NFSe feito com sucesso!";
        } else {
            // The justification is typed by the user: encoded, so it can never add fields.
            edoc::ClienteManager::Campos campos = {
                {"ChaveNota", chave},
                {"Justificativa", Rotinas::CodificaURL(justificativa)},
                {"CNPJ", Q_Parametros->fieldByName("CNPJ").asString()},
                {"Grupo", Rotinas::CodificaURL(Q_Parametros->fieldByName("EDOC_GRUPO").asString())}};
            exibirLog("Carregando dados Cancelamento...");
            exibirLog("Recebendo Retorno...");
            std::string retorno = manager_.post("/ManagerAPIWeb/nfe/cancela", campos);
            validaException(retorno);
            r = validaRetornoCancelamento(retorno, id, chave);
        }
        // Anything other than "C" undoes the pending registration. This is not treated as an
        // error: the manager's message is logged and the loop continues.
        if (r.situacao != "C") {
            db.rollback();
            exibirLog("", ui::clGreen);
            exibirLog(mensagemCancelamento, ui::clGreen);
        } else {
            // Committed before the XML and protocol are written, so a failure in those later steps
            // does not undo the registration.
            db.commit();
            if (!nfse) {
                setarSituacaoNFeCancelada(id, chave, r.protocoloCancelamento, r.dataCancelamento);
                cancelarFaturamentoSupplierPay(double(id));
            }
            exibirLog("", ui::clGreen);
            exibirLog(mensagemCancelamento, ui::clGreen);
        }
        mensagemCancelamento.clear();
    } catch (const std::exception& e) {
        db.rollbackActive();   // undone before the clerk is told
        // The parameters only choose the wording of the message, so a query that is already open
        // is reused.
        if (!Q_ParametrosVendas->active()) {
            Q_ParametrosVendas->paramByName("codigo_empresa").setInteger(empresaAtiva());
            Q_ParametrosVendas->open();
        }
        // With NF-e in use the message points to the progress log, where cancelarFacade writes the
        // error text once the exception reaches it. Without it, the text is shown in the message
        // itself.
        bool usaNFe = !Q_ParametrosVendas->isEmpty() && Q_ParametrosVendas->fieldByName("UTILIZA_NFE").asInteger() != 0;
        if (usaNFe)
            ui::messageDlg("Ocorreu um erro durante o cancelamento da NFe.\rVerifique a mensagem destacada em vermelho "
                           "no campo \"Progresso\" !",
                           MsgType::Error, ui::Buttons_OK);
        else
            ui::messageDlg("Ocorreu um erro durante o cancelamento da NFe.\rSegue abaixo o erro retornado.\r" +
                               std::string(e.what()),
                           MsgType::Error, ui::Buttons_OK);
        throw;
    }
}

// Sets mensagemCancelamento and returns the note's state. The message is the reply without its
// first two fields: a, b, c, d leaves c and d joined by the delimiter, and fewer than three fields
// leave it empty. The state does not come from this reply but from a new lookup through
// consultarNFe.
edoc::TRetornoManager TF_eDoc::validaRetornoCancelamento(const std::string& retorno, std::int64_t id_nota,
                                                         const std::string& chave_acesso) {
    std::vector<std::string> c = edoc::campos(rtl::trim(retorno), manager_.delimitador());
    std::string resto;
    for (size_t i = 2; i < c.size(); ++i) resto += (i > 2 ? manager_.delimitador() : "") + c[i];
    mensagemCancelamento = resto;
    edoc::TRetornoManager resultado;
    consultarNFe(chave_acesso, resultado, double(id_nota));
    // Set after the lookup, so the result carries this note's id whatever consultarNFe put there.
    resultado.id_documento = double(id_nota);
    return resultado;
}

// Any failure gives an empty string instead of an exception, so a missing XML does not keep the
// cancelled state from being written.
std::string TF_eDoc::buscarXmlCancelamento(const std::string& chave) {
    try {
        std::string retorno = manager_.get(
            "/ManagerAPIWeb/nfe/consulta?limite=1&Campos=xmlcancdestinatario&Visao=TspdNFe&Filtro=chave=" +
            Rotinas::CodificaURL(chave));
        validaException(retorno);
        return edoc::extrairXml(rtl::trim(retorno), "</procCancNFe>");
    } catch (const std::exception&) {
        return {};
    }
}

void TF_eDoc::setarSituacaoNFeCancelada(std::int64_t id, const std::string& chave, const std::string& protocolo,
                                        const std::string& data) {
    // Q_cancelamento must stand on this note: the cancellation date is read from it, and so is the
    // justification when the run has none. It is reopened only when it is closed, empty or on
    // another note.
    if (!Q_cancelamento->active() || Q_cancelamento->isEmpty() ||
        Q_cancelamento->fieldByName("ID_NOTA_FISCAL").asInteger() != id) {
        Q_cancelamento->close();
        Q_cancelamento->paramByName("id_nota_fiscal").setInteger(id);
        Q_cancelamento->open();
    }
    std::string xml = buscarXmlCancelamento(chave);
    cancelarNFeBanco(id, Q_cancelamento->fieldByName("DATA_CANCELAMENTO_NFE").asDateTime());
    data::Query q;
    // The inner handler turns replication mode off before raising again, so a failed update does
    // not leave it on. The block commits by itself, which also ends any transaction open on that
    // session. The date arrives as text, day first; a date without a time is accepted by TO_DATE
    // and means midnight.
    q.sql = {"BEGIN",
             "  KALDO.PKG_RPL.ENABLE_REPLICATION_MODE;",
             "  BEGIN",
             "    UPDATE KALDO_NFE.NOTA_FISCAL",
             "       SET XML_CANCELAMENTO = :xml, NUMERO_PROTOCOLO_CANCELAMENTO = :protocolo, SITUACAO = 'C',",
             "           DATA_CANCELAMENTO = TO_DATE(:data_cancelamento, 'dd/MM/YYYY HH24:MI:ss')",
             "     WHERE ID_NOTA_FISCAL = :id_nota;",
             "  EXCEPTION",
             "    WHEN OTHERS THEN",
             "      KALDO.PKG_RPL.DISABLE_REPLICATION_MODE;",
             "      RAISE;",
             "  END;",
             "  KALDO.PKG_RPL.DISABLE_REPLICATION_MODE;",
             "  COMMIT;",
             "END;"};
    // Bound as a memo, the type for long text, because a whole XML document goes in here.
    q.paramByName("xml").setDataType(data::FieldType::Memo);
    q.paramByName("xml").setString(xml);
    q.paramByName("protocolo").setString(protocolo);
    q.paramByName("data_cancelamento").setString(data);
    q.paramByName("id_nota").setInteger(id);
    q.execSql();
}

// The database cancellation -------------------------------------------------------------

void TF_eDoc::cancelarNFeBanco(std::int64_t id_nota_fiscal, rtl::DateTime data_cancelamento) {
    // A blank justification falls back to the row in Q_cancelamento, so callers open that query on
    // the note first.
    std::string justificativa = justificativaDe(cancelamento.justificativa, *Q_cancelamento);
    // Inside a cancel run the dialog's data count; otherwise (a note found cancelled at the
    // manager) the registration names no motive of its own, reception or destination.
    bool emExecucao = F_eDocCancelamento != nullptr;
    // Reads the row on which Q_NFeSelecionada currently stands, not one looked up by
    // id_nota_fiscal. Outside a run, or with no row or a null field, the result is 0, meaning no
    // value.
    data::Query& sel = *Q_NFeSelecionada;
    auto doDocumento = [&](const char* campo) {
        return emExecucao && sel.active() && !sel.isEmpty() && !sel.fieldByName(campo).isNull()
                   ? sel.fieldByName(campo).asInteger()
                   : 0;
    };
    // Sends null when neither the run nor the document has a positive number. Otherwise the
    // dialog's flag decides: with several documents, a row holding 57 sends 57 whatever the run
    // holds; without the flag, the run's number is sent for each note.
    auto escolhe = [&](int daExecucao, const char* campo) -> Value {
        int doc = doDocumento(campo);
        if (!emExecucao || (daExecucao < 1 && doc < 1)) return Value();
        return Value(F_eDocCancelamento->vVariosDocumentosComLeitor ? doc : daExecucao);
    };
    data::Query q;
    q.sql = {"BEGIN",
             "  KALDO.PKG_KALDO.SET_USUARIO(USER);",
             "  KALDO_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE(:id_nota_fiscal, :reimprime_nota, :justificativa, :data_cancelamento,",
             "                                         :motivo_cancelamento, :id_recepcao_fisica, :sequencia_pedido_destino);",
             "END;"};
    q.paramByName("id_nota_fiscal").setInteger(id_nota_fiscal);
    q.paramByName("reimprime_nota").setInteger(emExecucao ? cancelamento.reimprime : 0);
    q.paramByName("justificativa").setString(justificativa);
    q.paramByName("data_cancelamento").setDateTime(data_cancelamento);
    q.paramByName("motivo_cancelamento").setString(emExecucao ? cancelamento.motivo : std::string("D"));
    q.paramByName("id_recepcao_fisica").setValue(escolhe(cancelamento.id_recepcao_produto, "ID_RECEPCAO_PRODUTO"));
    q.paramByName("sequencia_pedido_destino")
        .setValue(escolhe(cancelamento.sequencial_pedido_destino, "SEQUENCIAL_PEDIDO_DESTINO"));
    // The package's error text is reworded before it goes on, and this is the text the callers
    // show and log.
    try {
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(U_KALDO::MensagemErroPkg(e.what()));
    }
}

// Unlike the NF-e path, the chosen justification is stored back in cancelamento, where later
// readers find it. The package call itself receives just the id, the date as text and 'C', and its
// errors reach the caller unchanged.
void TF_eDoc::cancelarCTeBanco(std::int64_t id_cte, const std::string& data_cancelamento) {
    cancelamento.justificativa = justificativaDe(cancelamento.justificativa, *Q_CancelamentoCTe);
    data::Query q;
    q.sql = {"BEGIN",
             "  KALDO.PKG_KALDO.SET_USUARIO(USER);",
             "  KALDO_FIS.PKG_CTE.CANCELAR_CTE(:ID_CTE, :data_cancelamento, 'C');",
             "END;"};
    q.paramByName("ID_CTE").setInteger(id_cte);
    q.paramByName("data_cancelamento").setString(data_cancelamento);
    q.execSql();
}

