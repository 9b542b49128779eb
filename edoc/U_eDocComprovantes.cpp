// Delivery receipts of outgoing invoices (two copies per chunk of items) and the list of
// invoice stubs, chosen in the receipt dialog.
#include "edoc/U_eDoc.h"
#include "edoc/U_eDoc_Impressao_Comprovantes.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/report/Output.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// The report on screen in the viewer, or to the printer.
void saida(ui::Component* dono, report::Report& r, bool visualiza) {
    // The printer path returns early, so no preview window is created for it.
    if (!visualiza) {
        report::printDocument(r.run());
        return;
    }
    TF_Preview preview(dono);
    preview.Execute(r);
}

} // namespace

// MAX with NVL always yields one row, so an invoice that is not found, or has no category, gives 0
// like one whose category has the flag off.
int TF_eDoc::geraDocSemValidadeFiscal(std::int64_t id_nota_fiscal) {
    return int(data::valueAsInteger(U_KALDO::detail::valor(
        {"SELECT NVL(MAX(CP.GERA_DOC_SEM_VALIDADE_FISCAL), 0) FROM KALDO_MAT.NOTA_SAIDA NS",
         "  JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO",
         " WHERE NS.ID_NOTA_FISCAL = :id"},
        {{"id", Value(id_nota_fiscal)}})));
}

// Checks the selection, lets the dialog choose the outputs and prints the receipts before the
// stubs. That order matters because both use key 13 for different things: the receipts collect
// orders in it, the stubs list refills it with invoices.
void TF_eDoc::btnComprovanteClick() {
    try {
        data::Query* sel = selecionarNFe();
        if (sel->isEmpty()) {
            ui::messageDlg("Nenhum Documento Selecionado para Impressão do Comprovante!", MsgType::Warning, ui::Buttons_OK);
            return;
        }
        std::string lista;
        for (sel->first(); !sel->eof(); sel->next()) {
            std::string s = sel->fieldByName("SITUACAO").asString();
            // An invoice is listed only if all the conditions hold: neither "A" nor "C", normal
            // emission, and a category without the flag. The category query stands last, so it
            // runs only for invoices that the cheaper tests did not already let through.
            if (s != "A" && s != "C" && sel->fieldByName("FORMA_EMISSAO").asInteger() == 1 &&
                geraDocSemValidadeFiscal(sel->fieldByName("ID_NOTA_FISCAL").asInteger()) == 0)
                lista += (lista.empty() ? "" : ", ") + sel->fieldByName("NUMERO_DOCUMENTO").asString();
        }
        if (!lista.empty()) {
            ui::messageDlg("Os Documentos " + lista +
                               " não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!\r"
                               "OS outros Documentos Selecionados foram impressos!",
                           MsgType::Warning, ui::Buttons_OK);
            return;
        }
        // Emptied before the receipts because ppDetailBand8BeforePrint only adds to this key;
        // orders of an earlier run would otherwise remain.
        U_KALDO::LimpaClausulaIn(13);
        auto* dialogo = new TF_eDoc_Impressao_Comprovantes(this);
        // Releases the dialog on every way out, cancel and exceptions included. It must outlive
        // both prints, since the boxes and vVisualiza are read from it after showModal returns.
        struct Libera {
            TF_eDoc_Impressao_Comprovantes* d;
            ~Libera() { d->release(); }
        } libera{dialogo};
        if (dialogo->showModal() != ui::Result_OK) return;
        // This 13 is the value for the query's linhas parameter and has nothing to do with key 13.
        if (dialogo->cbxComprovanteEntrega->checked()) imprimeComprovante(13, dialogo->vVisualiza);
        if (dialogo->cbxRelacaoCanhotos->checked()) imprimeRelacaoCanhotos(dialogo->vVisualiza);
    } catch (const std::exception&) {
        // The receipts never stop the console.
    }
}

// Q_ComprovanteQuebra drives the report: each row is one chunk, with its invoice, its item range
// and its number among the invoice's chunks. The page counter is a member, so it is set back to
// zero before each run.
void TF_eDoc::imprimeComprovante(int linhas, bool Visualiza) {
    Q_ComprovanteQuebra->close();
    Q_ComprovanteQuebra->paramByName("linhas").setInteger(linhas);
    Q_ComprovanteQuebra->open();
    paginaComprovante_ = 0;
    ppComprovante->page = report::PageSetup::a4();
    saida(this, *ppComprovante, Visualiza);
}

// The chunk's invoice, its lines and titles; the copy label; the placeholder or the totals.
void TF_eDoc::ppDetailBand8BeforePrint(report::Band& b, int copia) {
    data::Query& q = *Q_ComprovanteQuebra;
    // The detail queries depend on the chunk, so they are closed, given the new invoice and item
    // range, and opened again each time the band prints.
    Q_Comprovante->close();
    Q_Comprovante->paramByName("id_nota_fiscal").setValue(q.fieldValue("ID_NOTA_FISCAL"));
    Q_Comprovante->paramByName("inicio").setValue(q.fieldValue("INICIO_SELECAO"));
    Q_Comprovante->paramByName("fim").setValue(q.fieldValue("FIM_SELECAO"));
    Q_Comprovante->open();
    // Collects the printed orders for the traceability part in the summary. It runs for every copy
    // and chunk, so the same order can be handed over more than once.
    if (!Q_Comprovante->isEmpty()) U_KALDO::InsereClausulaIn(13, Q_Comprovante->fieldValue("SEQUENCIAL_PEDIDO"));
    Q_ComprovanteTitulos->close();
    Q_ComprovanteTitulos->paramByName("id_nota_fiscal").setValue(q.fieldValue("ID_NOTA_FISCAL"));
    Q_ComprovanteTitulos->open();
    // Shown again here because ppSummaryBand5AfterPrint may have hidden the footer at the end of
    // the previous run.
    ppComprovante->band("ppFooterBand4")->visible = true;
    b.item("ppLabelVia").text = copia == 0 ? "1a. Via" : "2a. Via";
    // The second of three chunks prints "Pag. 2/3". The numbering is per invoice and not per
    // report.
    b.item("ppLabelPagina").text =
        "Pag. " + q.fieldByName("QUEBRA").asString() + "/" + q.fieldByName("QUEBRA_FINAL").asString();
    data::Query& c = *Q_Comprovante;
    // With no row to read, every text comes back empty, so the labels keep just their fixed part,
    // such as "Documento: ".
    auto texto = [&](const char* f) { return c.isEmpty() ? std::string() : c.fieldByName(f).asString(); };
    b.item("ppLabelEmpresa").text = texto("CODIGO_EMPRESA") + " - " + texto("NOME_EMPRESA");
    b.item("ppLabelDocumento").text = "Documento: " + texto("DOCUMENTO");
    b.item("ppLabelEmissao").text =
        "Emissão: " + (c.isEmpty() ? std::string() : rtl::dateToStr(c.fieldByName("DATA_EMISSAO").asDateTime()));
    b.item("ppLabelPedido").text = "Pedido: " + texto("NUMERO_PEDIDO");
    b.item("ppLabelCliente").text = "Cliente: " + texto("CLIENTE") + "  " + texto("FANTASIA");
    b.item("ppLabelEndereco").text = texto("ENDERECO1") + "  " + texto("ENDERECO2");
}

// The totals only on the invoice's last chunk, the placeholder on the others.
void TF_eDoc::ppGroupFooterBand4BeforePrint(report::Band& b) {
    data::Query& q = *Q_ComprovanteQuebra;
    Q_ComprovanteTotal->close();
    Q_ComprovanteTotal->paramByName("id_nota_fiscal").setValue(q.fieldValue("ID_NOTA_FISCAL"));
    Q_ComprovanteTotal->open();
    // With three chunks, QUEBRA 1 and 2 show the placeholder and 3 shows the totals.
    bool ultima = q.fieldByName("QUEBRA").asInteger() >= q.fieldByName("QUEBRA_FINAL").asInteger();
    b.item("ppLabelPontilhado").visible = !ultima;
    for (const char* nome : {"ppLabelItens", "ppLabelTotalValor"}) b.item(nome).visible = ultima;
    data::Query& t = *Q_ComprovanteTotal;
    b.item("ppLabelItens").text = "Itens: " + t.fieldByName("ITENS").asString() +
                                  "   Volumes: " + t.fieldByName("VOLUMES").asString() +
                                  "   Peso: " + rtl::formatFloat("#,0.000", t.fieldByName("PESO").asFloat());
    b.item("ppLabelTotalValor").text = "Total: " + rtl::formatFloat("#,0.00", t.fieldByName("VALOR_TOTAL").asFloat());
    // Walks the titles that ppDetailBand8BeforePrint opened for this invoice, so that band has to
    // come first. The first title gets the "Títulos: " prefix, the next ones three spaces, and an
    // invoice without titles leaves the label empty.
    std::string titulos;
    for (Q_ComprovanteTitulos->first(); !Q_ComprovanteTitulos->eof(); Q_ComprovanteTitulos->next())
        titulos += (titulos.empty() ? "Títulos: " : "   ") + Q_ComprovanteTitulos->fieldByName("NUMERO_TITULO").asString() +
                   " " + rtl::dateToStr(Q_ComprovanteTitulos->fieldByName("DATA_VENCIMENTO").asDateTime()) + " " +
                   rtl::formatFloat("#,0.00", Q_ComprovanteTitulos->fieldByName("VALOR").asFloat());
    b.item("ppLabelTitulos").text = titulos;
    // The receipt sentence belongs to the page footer, another band, but is composed here because
    // the invoice's totals row is at hand.
    ppComprovante->band("ppFooterBand4")->item("ppMemoRecibo").text = t.isEmpty() ? std::string()
                                              : t.fieldByName("FRASE_RECIBO").asString() + " referente ao documento " +
                                                    t.fieldByName("DOCUMENTO").asString() + " de " +
                                                    rtl::dateToStr(t.fieldByName("DATA_EMISSAO").asDateTime()) +
                                                    ", pedido " + t.fieldByName("NUMERO_PEDIDO").asString() + ".";
}

// The traceability of the printed orders starts on a new page when it has rows.
void TF_eDoc::ppSummaryBand5BeforePrint(report::Band& b) {
    // Opened only now, when the detail bands have already put their orders under key 13; opening
    // it before the run would find the key still empty.
    Q_ComprovanteRastreabilidade->close();
    Q_ComprovanteRastreabilidade->open();
    b.newPage = !Q_ComprovanteRastreabilidade->isEmpty();
}

// The last page keeps the receipt part only without traceability, when the company asks
// for a payment receipt on delivery.
void TF_eDoc::ppSummaryBand5AfterPrint() {
    // Relies on the query that ppSummaryBand5BeforePrint left open. The tests run from left to
    // right, so the parameter field is read only when its query is open and has a row. With
    // traceability rows the footer is hidden whatever the parameter says.
    ppComprovante->band("ppFooterBand4")->visible =
        Q_ComprovanteRastreabilidade->isEmpty() && Q_ParametrosVendas->active() && !Q_ParametrosVendas->isEmpty() &&
        Q_ParametrosVendas->fieldByName("IMPRIME_RECIBO_PGTO_ENTREGA").asInteger() == 1;
}

// Replaces the orders in key 13 with the ids of the selected invoices, so it must not run before
// the receipts are finished. Q_NFeSelecionada has to be open by then.
void TF_eDoc::imprimeRelacaoCanhotos(bool Visualiza) {
    U_KALDO::LimpaClausulaIn(13);
    for (Q_NFeSelecionada->first(); !Q_NFeSelecionada->eof(); Q_NFeSelecionada->next())
        U_KALDO::InsereClausulaIn(13, Q_NFeSelecionada->fieldValue("ID_NOTA_FISCAL"));
    Q_Canhotos->close();
    Q_Canhotos->open();
    // With no stubs the list ends quietly, without an empty page or a message.
    if (Q_Canhotos->isEmpty()) return;
    Q_Canhotos->fieldByName("VALOR_TOTAL").setDisplayFormat("#,0.00");
    saida(this, *ppCanhotos, Visualiza);
}
