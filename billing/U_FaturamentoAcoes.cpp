// Actions of the billing window around the billing road: grouping, trip monitoring and the
// transport platform on the ticked lists, the billing-date control and its dashboard, and
// the "Expedição" tab's conclusion and order edit.
#include "billing/DigitacaoPedido.h"
#include "billing/Faturar.h"
#include "billing/U_DocumentosInconsistentes.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Agrupar_Romaneios.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "integrations/U_IntegracaoMonitoramentoViagens.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "transport/multicte/U_MultiCTe.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// Shows the warning and then throws rtl::Abort, so it never returns: the code after a call can
// rely on the tested condition being false.
[[noreturn]] void avisa(const std::string& texto) {
    ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK);
    throw rtl::Abort();
}

} // namespace

// ---------------------------------------------------------------- ticked lists

void TF_Faturamento::b_AgruparClick() {
    if (QuantidadeRomaneiosSelecionados() == 0) avisa("Selecione um romaneio para continuar.");
    if (ui::messageDlg("Deseja agrupar os romaneios? Esse processo não poderá ser desfeito.", MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // Key 14 is emptied before the loop adds to it; otherwise lists ticked for an earlier grouping
    // would still be there.
    U_KALDO::LimpaClausulaIn(14);
    Q_AgruparRomaneios->close();
    // Gives the working table the same fields in the same order as Q_Romaneio, which the copy in
    // the loop relies on because it passes values by position.
    Q_AgruparRomaneios->copyStructure(*Q_Romaneio);
    Q_AgruparRomaneios->createTable();

    auto texto = [this](int linha, const char* campo) {
        return data::valueAsString(Q_Romaneio->valueAt(linha, Q_Romaneio->fieldByName(campo).index()));
    };
    // Empty until the first ticked row is met; that row then becomes the one the others are
    // measured against.
    std::optional<billing::RomaneioAgrupar> referencia;
    for (int linha : grdRomaneio->view()->displayRows()) {
        if (data::valueAsInteger(Q_Romaneio->valueAt(linha, Q_Romaneio->fieldByName("SELECAO_EDOC").index())) != 1)
            continue;
        billing::RomaneioAgrupar r{texto(linha, "DATA_ROMANEIO"),       texto(linha, "DATA_FATURAMENTO"),
                                   texto(linha, "PLACA_VEICULO"),       texto(linha, "CODIGO_VEICULO"),
                                   texto(linha, "SEQUENCIAL_TRANSPORTADORA"), texto(linha, "CODIGO_MOTORISTA"),
                                   texto(linha, "TIPO_ROMANEIO"),       texto(linha, "ID_MDFE"),
                                   texto(linha, "SEQUENCIAL_ROMANEIO_MESTRE"), texto(linha, "RM")};
        if (!referencia) referencia = r;
        // With A, B and C ticked the checks are A with A, A with B and A with C, so even a single
        // list goes through validaAgrupamento. A refusal aborts before the window opens; rows
        // already copied are dropped by the clearing at the start of the next click.
        if (auto recusa = billing::validaAgrupamento(*referencia, r)) avisa(recusa->texto);
        U_KALDO::InsereClausulaIn(14, Q_Romaneio->valueAt(linha, Q_Romaneio->fieldByName("SEQUENCIAL_ROMANEIO").index()));
        std::vector<Value> valores;
        for (int i = 0; i < Q_Romaneio->fieldCount(); ++i) valores.push_back(Q_Romaneio->valueAt(linha, i));
        Q_AgruparRomaneios->appendRecord(valores);
    }
    {
        ui::Released<TF_Faturamento_Agrupar_Romaneios> w(new TF_Faturamento_Agrupar_Romaneios(this, *this));
        w->showModal();
    }
    // Runs whatever the window returned, since its modal result isn't looked at.
    AtualizaRomaneios(0);
}

// The list read again with the search it had, on the load list given (0: the current one).
void TF_Faturamento::AtualizaRomaneios(double romaneio) { ReabreRomaneios(romaneio); }

// Checks each ticked list but hands over one: with 10, 11 and 12 ticked in that view order, all of
// type "I", the window receives 12. A ticked list of another type aborts before anything is
// written.
void TF_Faturamento::b_MonitoramentoClick() {
    if (QuantidadeRomaneiosSelecionados() == 0) avisa("Não foi selecionado um romaneio para realizar o monitoramento.");
    int sel = Q_Romaneio->fieldByName("SELECAO_EDOC").index(), tipo = Q_Romaneio->fieldByName("TIPO_ROMANEIO").index();
    const int seq = Q_Romaneio->fieldByName("SEQUENCIAL_ROMANEIO").index();
    double romaneio = 0;  // with several ticked, the last in view order
    for (int linha : grdRomaneio->view()->displayRows())
        if (data::valueAsInteger(Q_Romaneio->valueAt(linha, sel)) == 1) {
            if (data::valueAsString(Q_Romaneio->valueAt(linha, tipo)) != "I")
                avisa("Para continuar todas as NFes devem estar na situação \"Autorizado\".");
            romaneio = data::valueAsFloat(Q_Romaneio->valueAt(linha, seq));
        }
    // Tested after the checks, so with the button disabled the warnings above can still appear,
    // but no window opens.
    if (!b_Monitoramento->enabled()) return;
    // A closed or empty parameter query gives an empty layout, which matches neither branch below,
    // and the window opens with its plain setup.
    const std::string layout = Q_Parametros->active() && !Q_Parametros->isEmpty()
                                   ? Q_Parametros->fieldByName("LAYOUT_INTEGRACAO").asString()
                                   : std::string();
    {
        ui::Released<TF_IntegracaoMonitoramentoViagens> w(new TF_IntegracaoMonitoramentoViagens(nullptr));
        F_IntegracaoMonitoramentoViagens = w.get();
        w->vCodigoEmpresa = int(EmpresaCombo());
        w->vSequencialRomaneio = romaneio;
        if (layout == "T") {
            // The status condition limits the reset to a list standing at 'P'; with another status
            // the update touches no row.
            consulta::executa({"/*PRG# 4405*/ update kaldo_ven.romaneio set status_monitoramento = 0",
                               " where status_monitoramento = 'P' and sequencial_romaneio = :sequencial_romaneio"},
                              {{"sequencial_romaneio", Value(romaneio)}});
            // The commit also ends the row lock taken by the update, which would otherwise last
            // for as long as the user keeps the window open.
            data::Database::byName("Data_Base").commitActive();   // reset before the window waits
        } else if (layout == "X") {
            w->vForm = "Faturamento";
            w->btnCorrige->hide();
            w->btnCancela->setLeft(81);
        }
        w->showModal();
    }
    LocalizaFaturamento();
}

// Unlike the monitoring, this needs exactly one ticked list; none and several are refused apart,
// so that RomaneioMarcado has a single candidate.
void TF_Faturamento::b_MultiCTeClick() {
    int n = QuantidadeRomaneiosSelecionados();
    if (n == 0) avisa("Não foi selecionado um romaneio para realizar a integração Multi CTe.");
    if (n > 1) avisa("É permitido selecionar apenas 1 romaneio para realizar a integração Multi CTe.");
    Value romaneio = RomaneioMarcado();
    // The type is looked up by the ticked list's key, because the ticked row need not be the
    // dataset's current one.
    Value tipo = Q_Romaneio->lookup("SEQUENCIAL_ROMANEIO", {romaneio}, "TIPO_ROMANEIO");
    if (data::valueAsString(tipo) != "I") avisa("Para continuar todas as NFes devem estar na situação \"Autorizado\".");
    if (!b_MultiCTe->enabled()) return;
    ui::Released<TF_MultiCTe> w(new TF_MultiCTe(this));
    w->setSequencialRomaneio(data::valueAsFloat(romaneio));
    w->showModal();
}

// True means the operation is refused and the user has already been told, so a caller just has to
// stop. One transfer order pointing to the load list is enough; a null result means there is none.
bool TF_Faturamento::RomaneioOrdemTransferenciaAbate(double romaneio) {
    if (consulta::valor({"/*PRG# 4405*/ SELECT 1 FROM KALDO_PCP.ORDEM_TRANSFERENCIA WHERE TRANSF_ROMANEIO = :ROMANEIO"},
                        {{"ROMANEIO", Value(romaneio)}})
            .isNull())
        return false;
    ui::messageDlg("Operação Não Permitida, Romaneio Fechado Automaticamente através do processo Ordem de Transferência "
                   "Abate",
                   MsgType::Information, ui::Buttons_OK);
    return true;
}

// ---------------------------------------------------------------- billing-date control

namespace {

// Runs an opening or closing of the billing day; the database's refusal is shown.
void executaControle(const std::string& rotina, double empresa, rtl::DateTime dia) {
    data::Database& db = data::Database::byName("Data_Base");
    try {
        consulta::executa({"/*PRG# 4405*/ BEGIN KALDO_MAT.PKG_NOTA_SAIDA." + rotina +
                               "(:CODIGO_EMPRESA, :DATA_FATURAMENTO); END;"},
                          {{"CODIGO_EMPRESA", Value(empresa)}, {"DATA_FATURAMENTO", Value(dia)}});
        db.commitActive();
    } catch (const data::DatabaseError& e) {
        // Rolled back before the message, so the transaction isn't held open while the dialog
        // waits for the user.
        db.rollbackActive();
        // The text taken out of the package error is preferred; when that comes back empty, the
        // database's full message is shown.
        std::string m = U_KALDO::MensagemErroPkg(e.what());
        ui::messageDlg("Erro: " + (m.empty() ? std::string(e.what()) : m), MsgType::Information, ui::Buttons_OK);
        // Aborting keeps the caller from going on to its final refresh as if the day had been
        // opened or closed.
        throw rtl::Abort();
    }
}

} // namespace

void TF_Faturamento::btn_abrirClick() {
    if (ui::messageDlg("Deseja Abrir o Faturamento do dia " + AdrockDateTimeEdit3_new->text() + "?",
                       MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // The control and the dashboard are refreshed before the call, and the control again after it
    // to show the new state. That second refresh is reached only when the database accepted the
    // opening.
    AtualizaControleDataFaturamento();
    AtualizaPainel();
    executaControle("ABRIR_DATA_FATURAMENTO", EmpresaCombo(), AdrockDateTimeEdit3_new->dateOr().dateOnly());
    AtualizaControleDataFaturamento();
}

// Same path as the opening, with one more question between the refresh and the call when
// contingency invoices are still pending.
void TF_Faturamento::btn_FecharClick() {
    if (ui::messageDlg("Deseja Fechar o Faturamento do dia " + AdrockDateTimeEdit3_new->text() + "?",
                       MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    AtualizaControleDataFaturamento();
    AtualizaPainel();
    // The time is cut off because the query compares this value with TRUNC(DATA_SAIDA); with an
    // hour in it, no invoice would be equal to it.
    rtl::DateTime dia = AdrockDateTimeEdit3_new->dateOr().dateOnly();
    Value contingencia = consulta::valor({"/*PRG# 4405*/ SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA NS",
                                          "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
                                          " WHERE NF.SITUACAO = 'P' AND NF.FORMA_EMISSAO IN (2, 3, 4, 5)",
                                          "   AND NS.ORIGEM = 'A' AND NS.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                                          "   AND TRUNC(NS.DATA_SAIDA) = :DATA_FATURAMENTO"},
                                         {{"CODIGO_EMPRESA", Value(EmpresaCombo())}, {"DATA_FATURAMENTO", Value(dia)}});
    // With a count of 0 the question is skipped. With 3, say, anything but Yes aborts and the day
    // stays as it was.
    if (data::valueAsInteger(contingencia) > 0 &&
        ui::messageDlg("Encontramos notas em contingência que não foram transmitidas ainda. Deseja continuar?",
                       MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
    executaControle("FECHAR_DATA_FATURAMENTO", EmpresaCombo(), dia);
    AtualizaControleDataFaturamento();
}

// One query serves the dashboard's counters: contador decides which of its SQL blocks are active,
// and so which documents are listed.
void TF_Faturamento::PainelClick(int contador) {
    ui::Released<TF_DocumentosInconsistentes> w(new TF_DocumentosInconsistentes(this, *this));
    data::Query& q = *w->Q_DocumentosInconsistentes;
    // The dashboard blocks are switched off first and the counter's own ones on afterwards; in the
    // reverse order the chosen blocks would be switched off again.
    U_KALDO::AtivaBlocoSQL(q, billing::todosBlocosPainel(), false);
    U_KALDO::AtivaBlocoSQL(q, billing::blocosPainel(contador), true);
    // The date parameter may be missing from the query, hence the search that tolerates its
    // absence; the company is set unconditionally.
    if (auto* p = q.params().find("data_faturamento")) p->setDateTime(AdrockDateTimeEdit3_new->dateOr().dateOnly());
    q.paramByName("codigo_empresa").setInteger(std::int64_t(EmpresaCombo()));
    q.open();
    // The window is already built at this point, since it owns the query, but it is shown only
    // when there are rows.
    if (q.isEmpty()) ui::messageDlg("Sem dados para exibir!", MsgType::Information, ui::Buttons_OK);
    else w->showModal();
}

// ---------------------------------------------------------------- "Expedição" tab

void TF_Faturamento::btnConcluirExpedicaoClick() {
    if (ui::messageDlg("Deseja concluir a expedição do pedido?", MsgType::Confirmation, ui::Buttons_YesNo) !=
        ui::Result_Yes)
        return;
    // no order shown: nothing is marked, the tab is cleared all the same
    Value pedido = Q_Pedido->active() && !Q_Pedido->isEmpty() ? Q_Pedido->fieldValue("SEQUENCIAL_PEDIDO") : Value();
    data::Database& db = data::Database::byName("Data_Base");
    try {
        // A transaction already open is joined, not nested. The item posts and the EXPEDIDO update
        // below thus commit or roll back together, along with any work pending in it.
        if (!db.inTransaction()) db.startTransaction();
        // An item shown with the order's quantities, none typed for it, is dispatched with what
        // the grid shows: left unstored, its order could never be billed.
        if (!pedido.isNull() && Q_Item_Pedido->active())
            for (Q_Item_Pedido->first(); !Q_Item_Pedido->eof(); Q_Item_Pedido->next())
                if (Q_Item_Pedido->fieldByName("QUANTIDADE_FATURAR").isNull()) {
                    // No field is changed between edit and post; the post itself is what is
                    // wanted. A typed quantity, zero included, is not null, so such an item is
                    // skipped.
                    Q_Item_Pedido->edit();
                    Q_Item_Pedido->post();   // its checks, then stored in this transaction
                }
        // Marks the items of the whole order, not just those posted above. A null order key equals
        // no row, so the update then changes nothing.
        consulta::executa({"/*PRG# 4405*/ UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1",
                           " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                          {{"SEQUENCIAL_PEDIDO", pedido}});
        db.commitActive();
    } catch (...) {
        // A post refused by its checks leaves the item in edit; the edit is cancelled first so
        // that the dataset doesn't keep a pending record after the rollback.
        if (Q_Item_Pedido->active() && Q_Item_Pedido->state() != data::DatasetState::Browse) Q_Item_Pedido->cancel();
        db.rollbackActive();
        // Passing the error on skips the clearing below, so the order stays on screen for another
        // try.
        throw;
    }
    AtualizaControleDataFaturamento();
    AtualizaPainel();
    LimpaPedidoExpedicao();
    edtPedidoExpedicao->setText("");
    if (edtPedidoExpedicao->canFocus()) edtPedidoExpedicao->setFocus();
}

// The order window on the typed order; then the order and its items are loaded again.
void TF_Faturamento::btnEditarPedidoClick() {
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return;
    // The order window is reached through a function kept in billing. While none is set the user
    // gets a message, and the reload below runs in both cases.
    if (!billing::edicaoPedido())
        ui::messageDlg(billing::textoNaoDisponivel("Editar Pedido"), MsgType::Information, ui::Buttons_OK);
    else
        billing::edicaoPedido()(this, Q_Pedido->paramByName("CODIGO_EMPRESA").value(),
                                Q_Pedido->fieldValue("SEQUENCIAL_PEDIDO"),
                                Q_Pedido->fieldByName("DATA_EMISSAO").asDateTime().dateOnly());
    // Loading through the locate click brings in what the order window may have changed in the
    // order and its items.
    btnLocalizaPedidosClick();
    if (grdItemPedido->canFocus()) grdItemPedido->setFocus();
    grdItemPedido->view()->setFocusedColumn(grdItemPedido->view()->columnByFieldName("QUANTIDADE_EXPEDIDO"));
}

// Keeps the items in step with the current order. They are closed before the test, so an empty
// order query leaves no items of the previous order on screen; the key is set before the query
// opens again.
void TF_Faturamento::Q_PedidoAfterScroll() {
    Q_Item_Pedido->close();
    if (!Q_Pedido->active() || Q_Pedido->isEmpty()) return;
    Q_Item_Pedido->paramByName("SEQUENCIAL_PEDIDO").setValue(Q_Pedido->fieldValue("SEQUENCIAL_PEDIDO"));
    Q_Item_Pedido->open();
}
