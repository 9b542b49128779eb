// Cancellation of authorised CT-e from the CT-e and trip tabs: the cancel dialog, the
// registration in the database inside a transaction that is committed only when the manager
// confirms, and the cancelled state written back.
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "framework/routines/CodificaURL.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/TimeZone.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

void TF_eDoc::cancelarCTeFacade() {
    // The selection is checked before the user is asked, and it is read again inside the dialog
    // callback and for the closing steps. The inner try runs concluirOperacaoCTe after an error
    // too; the outer one writes that error to the log in red instead of passing it on. An Abort
    // goes through both without either.
    data::Query* selecao = selecionarCTe();
    verificaSelecaoCancelamentoCTe(*selecao);
    if (ui::messageDlg("Deseja realmente Cancelar esta(s) CTe(s)?", MsgType::Confirmation, ui::Buttons_YesNo) !=
        ui::Result_Yes)
        return;
    try {
        try {
            abrirParametrosVendasDaLista();
            // The flag is lowered before the dialog opens, so a confirmation from an earlier run
            // cannot count for this one; confirmaDialogoCancelamento returns whatever it holds
            // once the dialog has closed.
            cancelamento.cancelamento_nota = false;
            comDialogoCancelamento(0, [&] {
                RichProgresso->clear();
                habilitarBotoes(false, false);
                gerenciaCancelamentoCTe(*selecionarCTe());
            });
        } catch (const rtl::Abort&) {
            throw;
        } catch (...) {
            concluirOperacaoCTe(*selecionarCTe());
            throw;
        }
        concluirOperacaoCTe(*selecionarCTe());
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        atualizarSelecaoCTe(*selecionarCTe());
        exibirLog("", ui::clRed);
        exibirLog(e.what(), ui::clRed);
    }
}

// The sales parameters of the company of the console's active list.
void TF_eDoc::abrirParametrosVendasDaLista() {
    // The company is that of the current row of the list in front. A list that is closed, empty or
    // without CODIGO_EMPRESA falls back to empresaAtiva().
    data::Query* lista = mdfeTabAtiva() ? Q_MDFe : PageControl1->activePage() == TabSheetCTe ? Q_Cte : Q_Viagem;
    std::int64_t empresa = lista->active() && !lista->isEmpty() && lista->findField("CODIGO_EMPRESA")
                               ? lista->fieldByName("CODIGO_EMPRESA").asInteger()
                               : empresaAtiva();
    Q_ParametrosVendas->close();
    Q_ParametrosVendas->paramByName("codigo_empresa").setInteger(empresa);
    Q_ParametrosVendas->open();
}

// Shows the run's cancel dialog; true when the user confirmed the cancellation.
bool TF_eDoc::confirmaDialogoCancelamento() {
    // The dialog object must already exist; without it there would be nowhere to type the
    // justification, so the run stops here.
    if (!F_eDocCancelamento) throw rtl::Exception("O cancelamento não foi iniciado pela tela de Cancelamento.");
    F_eDocCancelamento->MemoJustificativaCancelamento->clear();
    F_eDocCancelamento->validaReimpressao(tipoSaida);
    F_eDocCancelamento->showModal();
    return cancelamento.cancelamento_nota;
}

// Returning here on a refused dialog leaves every CT-e untouched. The status is asked once for the
// whole selection, not per CT-e, and the list is reopened after the last one.
void TF_eDoc::gerenciaCancelamentoCTe(data::Query& selecao) {
    if (!confirmaDialogoCancelamento()) return;
    consultarStatusServicoCTe();
    for (selecao.first(); !selecao.eof(); selecao.next()) cancelarCTe(selecao.fieldByName("ID_CTE").asFloat());
    atualizarSelecaoCTe(selecao);
}

void TF_eDoc::cancelarCTe(double id_cte) {
    const std::int64_t id = std::int64_t(id_cte);
    data::Query& q = *Q_CancelamentoCTe;
    q.close();
    q.paramByName("id_cte").setInteger(id);
    q.open();
    // The state is read again from the database, since the list on screen may be older. Each
    // refusal below returns after its warning, so the loop in gerenciaCancelamentoCTe goes on to
    // the next CT-e.
    if (q.isEmpty() || q.fieldByName("SITUACAO").asString() != "A") {
        ui::messageDlg("Atenção! Somente é permitido cancelar uma CTe na situação \"Autorizada\"!", MsgType::Warning,
                       ui::Buttons_OK);
        return;
    }
    if (existeMDFeAtivoDocumento(double(id), 0)) {
        ui::messageDlg("Atenção! O CTe não poderá ser cancelado pois está ligado a um MDFe que está com a situação \"" +
                           Q_MDFeDocumentos->fieldByName("DESCRICAO_SITUACAO").asString() + "\"!",
                       MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // SUM over no rows is NULL, which NVL turns into 0, so a CT-e without receivables passes. With
    // two of them, received 0 and 150.00, the sum is 150 and the cancellation is refused.
    Value recebido = U_KALDO::detail::valor(
        {"SELECT NVL(SUM(KALDO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO_TODOS(T.SEQUENCIAL_TITULO_RECEBER)), 0)",
         "  FROM KALDO_FIS.CTE_TITULO_RECEBER T",
         " WHERE T.ID_CTE = :id_cte"},
        {{"id_cte", Value(id)}});
    if (data::valueAsFloat(recebido) > 0) {
        ui::messageDlg("Atenção! O CTe não poderá ser cancelado pois existe titulo receber baixado. Por favor cancele a "
                       "baixa do Titulo se quiser continuar o Cancelamento!",
                       MsgType::Warning, ui::Buttons_OK);
        return;
    }
    setarSituacaoCTeProcessamento(id);
    mensagemCancelamento.clear();
    if (!cancelamento.cancelamento_nota) return;
    const std::string chave = q.fieldByName("CHAVE_ACESSO").asString();
    data::Database& db = data::Database::byName("Data_Base");
    try {
        exibirLog("Configurando Cancelamento...");
        // A transaction already open is joined instead of opening a second one.
        if (!db.inTransaction()) db.startTransaction();
        // The database registers the cancellation first, still uncommitted, and only then is the
        // manager asked. If the database refuses, the manager is never called; if the manager
        // refuses, the rollback removes the registration.
        cancelarCTeBanco(id, q.fieldByName("DATA_CANCELAMENTO_CTE").asString());
        if (q.fieldByName("DOCUMENTO_EMITIDO_FORA_SISTEMA").asInteger() != 0) {
            // Issued outside the system: the manager does not know it; the cancellation is the database's.
            U_KALDO::detail::executa({"UPDATE KALDO_FIS.CTE SET SITUACAO = 'C' WHERE ID_CTE = :id_cte"},
                                     {{"id_cte", Value(id)}});
            db.commit();
            return;
        }
        // The justification is typed by the user: encoded, so it can never add fields.
        edoc::ClienteManager::Campos campos = {
            {"ChaveNota", chave},
            {"Justificativa", Rotinas::CodificaURL(cancelamento.justificativa)},
            {"fuso", Rotinas::CodificaURL(rtl::fiscalUtcOffsetNow(q.fieldByName("UF").asString()))},
            {"CNPJ", q.fieldByName("CNPJ").asString()},
            {"Grupo", Rotinas::CodificaURL(Q_Parametros->fieldByName("EDOC_GRUPO").asString())}};
        exibirLog("Carregando dados Cancelamento...");
        exibirLog("Recebendo Retorno...");
        std::string retorno = manager_.post("/ManagerAPIWeb/cte/cancela", campos);
        validaException(retorno);
        std::string cStat;
        // For a code other than 101 or 135 this throws with the manager's message, which leads to
        // the rollback below. Otherwise it writes the protocol and state inside the open
        // transaction.
        validaRetornoCancelamentoCTe(retorno, cStat, id_cte);
        if (cStat != "101" && cStat != "135") {
            db.rollback();
            exibirLog("", ui::clGreen);
            exibirLog(mensagemCancelamento, ui::clRed);
            return;
        }
        db.commit();
        // This comes after the commit because its block commits by itself. "N" leaves out
        // PKG_CTE.CANCELAR_CTE, which is called only for "R".
        setarSituacaoCTeCancelado(chave, "N", id);
    } catch (const std::exception&) {
        db.rollbackActive();   // undone before the clerk is told
        ui::messageDlg("Ocorreu um erro durante o cancelamento da CTe.\rVerifique a mensagem destacada em vermelho no "
                       "campo \"Progresso\" !",
                       MsgType::Error, ui::Buttons_OK);
        throw;
    }
}
