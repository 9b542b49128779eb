// Companies without NF-e print their invoices on pre-printed forms, each by the layout of
// its order category; a printed invoice is cancelled in full or as a spoiled form.
#include <algorithm>

#include "edoc/U_LayoutNotaFiscal.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/U_eDocValidaNumeroNota.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/print/Forms.h"
#include "platform/report/Output.h"
#include "platform/report/Template.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

void TF_eDoc::btnImprimeNotaClick() { imprimirNotasFormulario(*selecionarNFe()); }

// Shows a message for each check that fails. With no rows there is nothing to count or read, so
// the later checks pass. The loop over the rows leaves Q_NFeSelecionada at its end, so a caller
// must move it before reading a field.
bool TF_eDoc::validarSelecaoImpressao() {
    data::Query& sel = *Q_NFeSelecionada;
    bool ok = true;
    if (!sel.active() || sel.isEmpty()) {
        ui::messageDlg("Atenção! Selecione uma nota para prosseguir! ", MsgType::Warning, ui::Buttons_OK);
        ok = false;
    }
    if (sel.active() && sel.recordCount() >= 51) {
        ui::messageDlg("Atenção! Envio não permitido, selecione no máximo 50 Notas", MsgType::Warning, ui::Buttons_OK);
        return false;
    }
    bool fora = false;
    if (sel.active())
        for (sel.first(); !sel.eof(); sel.next())
            if (sel.fieldByName("SITUACAO").asString() != "D") fora = true;
    if (fora) {
        ui::messageDlg("Atenção! Somente é permitido imprimir Notas em Digitação!", MsgType::Warning, ui::Buttons_OK);
        ok = false;
    }
    return ok;
}

void TF_eDoc::AtribuiPropriedadesImpressora() {
    // The window is created just to register the paper form and is not shown here. Libera releases
    // it when the method ends, also when SetCustomForm throws.
    auto* layouts = new TF_LayoutNotaFiscal(this);
    struct Libera {
        TF_LayoutNotaFiscal* w;
        ~Libera() { w->release(); }
    } libera{layouts};
    layouts->SetCustomForm("Custom", 18, 18);
}

// The user's e-document printer, when one is chosen.
static std::string impressoraPreferida(data::Query& preferencias) {
    // An inactive or empty preferences query gives an empty name. The name serves both to look up
    // the paper form and to preset the print dialog.
    return preferencias.active() && !preferencias.isEmpty() ? rtl::trim(preferencias.fieldByName("IMPRESSORA").asString())
                                                            : std::string();
}

// Starts each invoice from an empty report, so nothing of the previous template remains. Form
// sizes come in microns: 210000 by 297000 gives a page of 210 by 297 millimetres. Without a
// selected form the report keeps its default page.
void TF_eDoc::CriaNovoReport() {
    CurrentReport = std::make_unique<report::Report>();
    if (auto forma = print::PaperForms().selectedForm(impressoraPreferida(*Q_UsuarioPreferencias)))
        CurrentReport->page = report::PageSetup::custom(forma->widthMicrons / 1000.0, forma->heightMicrons / 1000.0);
}

// pipelinesNota_ goes first because it refers to the other two objects; freed in the other order,
// it would for a moment hold references to destroyed pipelines.
void TF_eDoc::removerPipelinesNotaFiscal() {
    pipelinesNota_.reset();
    RBpp_NotaFiscal.reset();
    RBpp_ItemNota.reset();
}

// Loads one invoice and its items under the same id, then builds the pipelines the template reads.
// The queries are closed first so that the new id takes effect on opening.
void TF_eDoc::criarPipelinesNotaFiscal(double id_nota_fiscal) {
    for (data::Query* q : {Q_NotaFiscal, Q_ItemNota}) {
        q->close();
        q->paramByName("id_nota_fiscal").setFloat(id_nota_fiscal);
        q->open();
    }
    if (!DS_NotaFiscal) {
        DS_NotaFiscal = create<data::DataSource>("DS_NotaFiscal");
        DS_ItemNota = create<data::DataSource>("DS_ItemNota");
    }
    DS_NotaFiscal->setDataSet(Q_NotaFiscal);
    DS_ItemNota->setDataSet(Q_ItemNota);
    RBpp_NotaFiscal = std::make_unique<report::DatasetPipeline>(*Q_NotaFiscal);
    RBpp_ItemNota = std::make_unique<report::DatasetPipeline>(*Q_ItemNota);
}

// State A is what cancelarNotaImpressa later asks for. The block commits by itself, so an invoice
// stays marked even if a later one in the same run fails.
void TF_eDoc::marcarNotaImpressa(double id_nota_fiscal) {
    executaBloco({"BEGIN",
                  "  UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = :id_nota_fiscal;",
                  "  COMMIT;",
                  "END;"},
                 {{"id_nota_fiscal", Value(id_nota_fiscal)}}, "Problemas ao marcar a Nota como Impressa");
}

void TF_eDoc::imprimirNotasFormulario(data::Query& selecionadas) {
    // Stands outside the try, so that a refused selection aborts the caller too instead of ending
    // in the catch below.
    if (!validarSelecaoImpressao()) throw rtl::Abort();
    try {
        AtribuiPropriedadesImpressora();
        selecionadas.first();
        auto* dialogo = new TF_eDocValidaNumeroNota(this);
        struct Libera {
            TF_eDocValidaNumeroNota* d;
            ~Libera() { d->release(); }
        } libera{dialogo};
        dialogo->v_numero_nota = selecionadas.fieldByName("NUMERO_DOCUMENTO").asFloat();
        if (dialogo->showModal() == ui::Result_OK) {
            std::string impressora = impressoraPreferida(*Q_UsuarioPreferencias);
            for (selecionadas.first(); !selecionadas.eof(); selecionadas.next()) {
                double id = selecionadas.fieldByName("ID_NOTA_FISCAL").asFloat();
                CriaNovoReport();
                removerPipelinesNotaFiscal();
                criarPipelinesNotaFiscal(id);
                double layout = Q_NotaFiscal->fieldByName("ID_LAYOUT_NOTA_FISCAL").asFloat();
                ppQ_Reports->close();
                ppQ_Reports->paramByName("ID_LAYOUT_NOTA_FISCAL").setFloat(layout);
                ppQ_Reports->open();
                // A layout id of zero or less, or an id with no row, ends the run here, before
                // anything of this invoice is printed.
                if (layout <= 0 || ppQ_Reports->isEmpty()) {
                    ui::messageDlg("Layout não cadastrado na Categoria " +
                                       Q_NotaFiscal->fieldByName("DESC_CATEGORIA").asString() + "! Por favor, verifique!",
                                   MsgType::Error, ui::Buttons_OK);
                    throw rtl::Abort();
                }
                // loadTemplate works on the whole report and may bring its own page, so the page
                // set by CriaNovoReport is kept aside and put back afterwards; the paper form then
                // wins over the template.
                report::PageSetup pagina = CurrentReport->page;
                CurrentReport->title = ppQ_Reports->fieldByName("DESCRICAO").asString();
                std::string principal = report::loadTemplate(*CurrentReport, ppQ_Reports->fieldByName("LAYOUT").asString());
                CurrentReport->page = pagina;
                Q_NotaFiscal->first();
                // The template names its main pipeline. The name is compared in capitals, so
                // RBpp_NotaFiscal selects the invoice header; every other name, an empty one
                // included, selects the items.
                pipelinesNota_ = std::make_unique<report::NamedPipelines>(
                    rtl::upper(principal) == "RBPP_NOTAFISCAL" ? static_cast<report::Pipeline&>(*RBpp_NotaFiscal)
                                                               : static_cast<report::Pipeline&>(*RBpp_ItemNota),
                    std::map<std::string, report::Pipeline*>{{"RBpp_NotaFiscal", RBpp_NotaFiscal.get()},
                                                             {"RBpp_ItemNota", RBpp_ItemNota.get()}});
                CurrentReport->pipeline = pipelinesNota_.get();
                // The print dialog decides printer and copies; cancelled, nothing prints and the
                // invoice is not marked printed.
                ui::PrintDialog dialogoImpressao(nullptr);
                dialogoImpressao.printer = impressora;
                if (!dialogoImpressao.execute()) throw rtl::Abort();
                // The report is run once and the finished document is sent for each copy: 3 copies
                // give three sends, and 0 still gives one.
                const report::Document documento = CurrentReport->run();
                for (int i = 0; i < std::max(1, dialogoImpressao.copies); ++i)
                    report::printDocument(documento, dialogoImpressao.printer);
                // Marked only after the last copy has been sent, so an exception in running or
                // printing leaves the invoice in its former state.
                marcarNotaImpressa(id);
            }
        }
    } catch (const std::exception&) {
        // The run ends at the invoice that failed; the ones printed before stay printed.
    }
    atualizarSelecao(selecionadas);
}

// Cancellation of printed invoices ---------------------------------------------------------

void TF_eDoc::cancelarImpressao(int pImprime) {
    data::Query* sel = selecionarNFe();
    // Both handlers lead to the buttons being turned on again: an abort does it before passing on
    // to the caller, other errors are logged and reach the last line.
    try {
        verificaSelecaoCancelamento(*sel);
        if (ui::messageDlg("Deseja realmente Cancelar esta(s) Nota(s)?", MsgType::Confirmation, ui::Buttons_YesNo) ==
            ui::Result_Yes) {
            comDialogoCancelamento(pImprime, [&] {
                habilitaControlesImpressao(false, false);
                gerenciaCancelamento(*sel);
            });
            if (cancelamento.cancelamento_nota && TabSheetNFe->tabVisible()) GroupCancelamento->show();
        }
    } catch (const rtl::Abort&) {
        habilitaControlesImpressao(true, false);
        throw;
    } catch (const std::exception& e) {
        atualizarSelecao(*sel);
        exibirLog("", ui::clRed);
        exibirLog(e.what(), ui::clRed);
    }
    habilitaControlesImpressao(true, false);
}

// Reads the invoice again by its id instead of relying on the selection, and refuses any state but
// A. A refusal, or a cancelamento_nota flag that is off, returns normally and changes nothing.
void TF_eDoc::cancelarNotaImpressa(std::int64_t id) {
    Q_cancelamento->close();
    Q_cancelamento->paramByName("id_nota_fiscal").setInteger(id);
    Q_cancelamento->open();
    if (Q_cancelamento->isEmpty() || Q_cancelamento->fieldByName("SITUACAO").asString() != "A") {
        ui::messageDlg("Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação \"Impressa\"!",
                       MsgType::Warning, ui::Buttons_OK);
        return;
    }
    if (!cancelamento.cancelamento_nota) return;
    data::Database& db = data::Database::byName("Data_Base");
    try {
        if (!db.inTransaction()) db.startTransaction();
        cancelarNFeBanco(id, Q_cancelamento->fieldByName("DATA_CANCELAMENTO_NFE").asDateTime());
        db.commit();
    } catch (const std::exception& e) {
        db.rollbackActive();   // undone before the clerk is told
        if (data::valueAsInteger(U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA")) != 5860)
            ui::messageDlg("Ocorreu um erro durante o cancelamento da Nota.\rVerifique a mensagem destacada em vermelho no "
                           "campo \"\"Progresso\"\" !",
                           MsgType::Error, ui::Buttons_OK);
        throw rtl::Exception(e.what());
    }
}

// habilitarCasoException touches just the last two buttons: with false and true the cancel buttons
// are off while those two stay on. BtnCancelaFormulario also needs the TabSheetRomaneio tab to be
// shown.
void TF_eDoc::habilitaControlesImpressao(bool habilitar, bool habilitarCasoException) {
    BtnCancelaIntegral->setEnabled(habilitar);
    BtnCancelaFormulario->setEnabled(habilitar && mostrando(TabSheetRomaneio));
    btnComprovantePy->setEnabled(habilitar || habilitarCasoException);
    btnDocumentosPy->setEnabled(habilitar || habilitarCasoException);
}
