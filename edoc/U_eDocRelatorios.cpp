// The console's own report layouts: the conference DANFE, the return voucher, the list of
// invoice stubs, the delivery receipt and the freight letter.
#include "edoc/U_eDoc.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"

namespace {

// Returns the same item, so it can wrap a label call in place.
report::Item& negrito(report::Item& i) {
    i.font.bold = true;
    return i;
}

// Sets no height; the item is a horizontal rule of width w.
void linha(report::Band& b, const std::string& nome, double x, double y, double w) {
    report::Item l;
    l.kind = report::ItemKind::Line;
    l.name = nome;
    l.left = x;
    l.top = y;
    l.width = w;
    b.add(std::move(l));
}

// Wrapping is off unless the caller turns it on. The result refers to the item stored in the band,
// and callers use it in the same statement to adjust it.
report::Item& memo(report::Band& b, const std::string& nome, double x, double y, double w, double h) {
    report::Item m;
    m.kind = report::ItemKind::Memo;
    m.name = nome;
    m.left = x;
    m.top = y;
    m.width = w;
    m.height = h;
    m.wordWrap = false;
    return b.add(std::move(m));
}

// The company logo's place at the band's top right.
void logo(report::Band& b, const std::string& nome) {
    // Only reserves the place, 160 to 190 across. The picture is put in later by carregarLogo,
    // which finds the item by this name, so the two names must match.
    report::Item i;
    i.kind = report::ItemKind::Image;
    i.name = nome;
    i.left = 160;
    i.width = 30;
    i.height = 9;
    b.add(std::move(i));
}

// A caption and its field on one line.
void campo(report::Band& b, const std::string& nome, double x, double y, double wRotulo, double wCampo,
           const std::string& rotulo, const std::string& field, const std::string& formato = {}) {
    // One name yields two items, "lbl" and "db" plus nome, so it must be unique in the report. The
    // field starts where the caption ends: x 95 with a caption of 20 puts the data at 115.
    negrito(b.label("lbl" + nome, x, y, wRotulo, 5, rotulo));
    b.dataText("db" + nome, x + wRotulo, y, wCampo, 5, field, formato);
}

} // namespace

void TF_eDoc::criaRelatorioConferencia() {
    // The report only receives a bare pointer to the pipeline, so this member has to live as long
    // as the report uses it.
    pipelineDanfe_ = std::make_unique<report::DatasetPipeline>(*Q_DanfeConferencia);
    Relatorio = std::make_unique<report::Report>();
    report::Report& r = *Relatorio;
    r.title = "DANFE";
    r.pipeline = pipelineDanfe_.get();
    // Header and items share one detail band: the band holds the note's data, and the sub-report
    // attached at the end prints its items.
    report::Band& t = r.addBand(report::BandKind::Detail, "ppDetailBand1", 62);
    t.label("ppLabelTitulo1", 0, 0, 60, 7, "Documento").font = report::Font{"Arial", 14, true};
    t.label("ppLabelTitulo2", 62, 0, 30, 7, "para").font = report::Font{"Arial", 14, true};
    t.label("ppLabelTitulo3", 94, 0, 90, 7, "Conferência").font = report::Font{"Arial", 14, true};
    negrito(t.label("lblDanfe", 0, 9, 190, 5, "DANFE - Documento Auxiliar da Nota Fiscal Eletrônica"));
    campo(t, "Emitente", 0, 15, 25, 165, "Emitente:", "EMIT_NOME");
    campo(t, "EmitenteCnpj", 0, 20, 25, 60, "CNPJ:", "EMIT_CNPJ");
    campo(t, "Numero", 95, 20, 20, 30, "Nº:", "NUMERO_DOCUMENTO");
    campo(t, "Serie", 150, 20, 15, 25, "Série:", "SERIE");
    campo(t, "Destinatario", 0, 26, 25, 165, "Destinatário:", "NOME_DEST");
    campo(t, "DestCnpj", 0, 31, 25, 60, "CNPJ/CPF:", "DEST_CPF_CNPJ");
    campo(t, "Emissao", 95, 31, 25, 40, "Emissão:", "DATA_EMISSAO");
    campo(t, "Chave", 0, 37, 30, 160, "Chave de acesso:", "CHAVE_ACESSO");
    campo(t, "Situacao", 0, 42, 25, 60, "Situação:", "DESCRICAO_SITUACAO");
    campo(t, "Total", 95, 42, 30, 40, "Valor Total:", "VALOR_TOTAL", "#,0.00");
    // The column heads start at 0, 30, 120, 145 and 165; the item band below uses the same places
    // and widths, so a change here has to be made there too.
    negrito(t.label("lblItens", 0, 50, 30, 5, "Código"));
    negrito(t.label("lblItensDescricao", 30, 50, 90, 5, "Descrição"));
    negrito(t.label("lblItensQtde", 120, 50, 25, 5, "Quantidade"));
    negrito(t.label("lblItensUnitario", 145, 50, 20, 5, "Unitário"));
    negrito(t.label("lblItensTotal", 165, 50, 25, 5, "Total"));
    linha(t, "ppLinhaItens", 0, 56, 190);

    // The items of each note, below its header.
    auto* sub = new report::Report();
    // Shared because the sub-report stores only the bare pointer. The copy captured by the
    // callback below keeps the pipeline alive after this method returns.
    auto pipelineItens = std::make_shared<report::DatasetPipeline>(*Q_DanfeConferenciaItem);
    sub->pipeline = pipelineItens.get();
    // Runs each time the sub-report starts and reopens the items for the note the main query then
    // stands on. Without the close, the items of the previous note would remain.
    sub->beforeStart = [this, pipelineItens](report::Report&) {
        Q_DanfeConferenciaItem->close();
        Q_DanfeConferenciaItem->paramByName("id_nota_fiscal").setValue(Q_DanfeConferencia->fieldValue("ID_NOTA_FISCAL"));
        Q_DanfeConferenciaItem->open();
    };
    report::Band& d = sub->addBand(report::BandKind::Detail, "ppDetailBandItem", 5);
    d.dataText("dbCodigo", 0, 0, 30, 5, "CODIGO_PRODUTO");
    d.dataText("dbDescricao", 30, 0, 90, 5, "DESCRICAO");
    d.dataText("dbQuantidade", 120, 0, 25, 5, "QUANTIDADE", "#,0.000").align = report::Align::Right;
    d.dataText("dbUnitario", 145, 0, 20, 5, "VALOR_UNITARIO", "#,0.00").align = report::Align::Right;
    d.dataText("dbTotalItem", 165, 0, 25, 5, "VALOR_TOTAL", "#,0.00").align = report::Align::Right;
    // subRelatorios_ keeps the sub-report, while the band merely points to it.
    subRelatorios_.emplace_back(sub);
    t.subReport = sub;
}

// Each report passes a flag of its own, so loading the logo for one does not stop it from being
// loaded for another.
void TF_eDoc::ppRelatorioBeforePrint() { carregarLogo(*ppRelatorio, "ppImage3", logoRelatorioCarregado_); }

void TF_eDoc::ppVoucherBeforePrint() { carregarLogo(*ppVoucher, "ppImage7", logoVoucherCarregado_); }

// Puts the company logo into the named image item at most once per flag. A missing or hidden item
// returns without setting the flag, so a later print can still load it.
void TF_eDoc::carregarLogo(report::Report& relatorio, const char* imagem, bool& carregado) {
    report::Item* logo = relatorio.item(imagem);
    if (!logo || !logo->visible || carregado) return;
    // Set before the attempt: a logo that is absent or fails to load is not asked for again, and
    // the report prints without it.
    carregado = true;
    try {
        if (auto b = U_KALDO::LogotipoEmpresa()) logo->image = *b;
    } catch (const std::exception&) {
    }
}

void TF_eDoc::criaRelatoriosDocumentos() {
    // The return voucher of the current note.
    pipelineVoucher_ = std::make_unique<report::DatasetPipeline>(*QVoucher);
    ppVoucher = std::make_unique<report::Report>();
    ppVoucher->title = "Voucher de Devolução";
    ppVoucher->pipeline = pipelineVoucher_.get();
    // The height of 40 leaves room below the rule at 36.
    report::Band& v = ppVoucher->addBand(report::BandKind::Detail, "ppDetailBandVoucher", 40);
    v.label("lblVoucher", 0, 0, 155, 8, "VOUCHER DE DEVOLUÇÃO").font = report::Font{"Arial", 14, true};
    logo(v, "ppImage7");
    // Loads the logo when the report starts, not when the layout is built, so opening the console
    // does not wait for it.
    ppVoucher->beforeStart = [this](report::Report&) { ppVoucherBeforePrint(); };
    campo(v, "VoucherCliente", 0, 10, 30, 160, "Cliente:", "RAZAO_SOCIAL");
    campo(v, "VoucherNota", 0, 16, 30, 40, "Nota Saída:", "NOTA_SAIDA");
    campo(v, "VoucherEntrada", 80, 16, 35, 40, "Nota Entrada:", "NOTA_ENTRADA");
    campo(v, "VoucherValor", 0, 22, 30, 40, "Valor:", "VALOR_TOTAL", "#,0.00");
    linha(v, "ppLinhaVoucher", 0, 36, 190);

    // "Relação de Canhotos" of the load lists handed to the console.
    pipelineRelatorio_ = std::make_unique<report::DatasetPipeline>(*Q_Relatorio);
    // This list prints one line per record under a common title; ppCanhotos, built elsewhere under
    // the same title, prints a full stub for each invoice.
    ppRelatorio = std::make_unique<report::Report>();
    ppRelatorio->title = "Relação de Canhotos";
    ppRelatorio->pipeline = pipelineRelatorio_.get();
    // A Title band, so logo and column heads appear once at the start and are not repeated by the
    // detail band.
    report::Band& h = ppRelatorio->addBand(report::BandKind::Title, "ppTitleBandRelacao", 16);
    h.label("lblRelacao", 0, 0, 155, 8, "Relação de Canhotos").font = report::Font{"Arial", 14, true};
    logo(h, "ppImage3");
    ppRelatorio->beforeStart = [this](report::Report&) { ppRelatorioBeforePrint(); };
    negrito(h.label("lblRelRomaneio", 0, 10, 25, 5, "Romaneio"));
    negrito(h.label("lblRelNota", 25, 10, 25, 5, "Nota"));
    negrito(h.label("lblRelCliente", 50, 10, 90, 5, "Cliente"));
    negrito(h.label("lblRelEmissao", 140, 10, 25, 5, "Emissão"));
    negrito(h.label("lblRelValor", 165, 10, 25, 5, "Valor"));
    // Twelve high for two rows: the data at 0 and the line for the signature at 6.
    report::Band& d = ppRelatorio->addBand(report::BandKind::Detail, "ppDetailBandRelacao", 12);
    d.dataText("dbRelRomaneio", 0, 0, 25, 5, "SEQUENCIAL_ROMANEIO");
    d.dataText("dbRelNota", 25, 0, 25, 5, "NOTA_SAIDA");
    d.dataText("dbRelCliente", 50, 0, 90, 5, "RAZAO_SOCIAL");
    d.dataText("dbRelEmissao", 140, 0, 25, 5, "DATA_EMISSAO", "dd/mm/yyyy");
    d.dataText("dbRelValor", 165, 0, 25, 5, "VALOR_TOTAL", "#,0.00").align = report::Align::Right;
    d.label("lblRelAssinatura", 0, 6, 190, 5, "Recebido em ____/____/______  Assinatura: ______________________________");
}

void TF_eDoc::criaRelatoriosComprovante() {
    // The delivery receipt: one record per chunk of an invoice's items, printed twice.
    pipelineComprovante_ = std::make_unique<report::DatasetPipeline>(*Q_ComprovanteQuebra);
    ppComprovante = std::make_unique<report::Report>();
    report::Report& r = *ppComprovante;
    r.title = "Comprovante de Entrega";
    r.pipeline = pipelineComprovante_.get();
    report::Band& t = r.addBand(report::BandKind::Detail, "ppDetailBand8", 38);
    // The band prints twice per record, and the copy number reaches ppDetailBand8BeforePrint as
    // copia; "1a. Via" below is only the starting text.
    t.printCount = 2;
    t.label("ppLabelComprovante", 0, 0, 120, 7, "COMPROVANTE DE ENTREGA").font = report::Font{"Arial", 13, true};
    t.label("ppLabelVia", 150, 0, 40, 5, "1a. Via");
    t.label("ppLabelPagina", 150, 5, 40, 5, "");
    // Filled from the chunk's invoice when the band prints.
    t.label("ppLabelEmpresa", 0, 8, 190, 5, "");
    t.label("ppLabelDocumento", 0, 13, 95, 5, "");
    t.label("ppLabelEmissao", 95, 13, 55, 5, "");
    t.label("ppLabelPedido", 150, 13, 40, 5, "");
    t.label("ppLabelCliente", 0, 18, 190, 5, "");
    t.label("ppLabelEndereco", 0, 23, 190, 5, "");
    negrito(t.label("lblCodigo", 0, 30, 25, 5, "Código"));
    negrito(t.label("lblProduto", 25, 30, 80, 5, "Produto"));
    negrito(t.label("lblQtde", 105, 30, 25, 5, "Quantidade"));
    negrito(t.label("lblUnit", 130, 30, 25, 5, "Unitário"));
    negrito(t.label("lblTotal", 155, 30, 35, 5, "Total"));
    linha(t, "ppLinhaComprovante", 0, 36, 190);
    // Hands over the band and the copy number, so the handler can tell the first print from the
    // second.
    t.beforePrint = [this](report::Band& b, int copia) { ppDetailBand8BeforePrint(b, copia); };

    // The chunk's item lines, its totals and the receipt part.
    auto* itens = new report::Report();
    auto pipelineItens = std::make_shared<report::DatasetPipeline>(*Q_Comprovante);
    itens->pipeline = pipelineItens.get();
    // The empty body is intentional to keep: the capture holds the pipeline, to which the
    // sub-report has only a bare pointer. Removing the callback would destroy the pipeline at the
    // end of this method.
    itens->beforeStart = [pipelineItens](report::Report&) {};
    report::Band& i = itens->addBand(report::BandKind::Detail, "ppDetailBand10", 5);
    i.dataText("dbCodigoItem", 0, 0, 25, 5, "CODIGO_PRODUTO");
    i.dataText("dbProdutoItem", 25, 0, 80, 5, "PRODUTO");
    i.dataText("dbQtdeItem", 105, 0, 25, 5, "QUANTIDADE", "#,0.000").align = report::Align::Right;
    i.dataText("dbUnitItem", 130, 0, 25, 5, "VALOR_UNITARIO", "#,0.00").align = report::Align::Right;
    i.dataText("dbTotalItem", 155, 0, 35, 5, "TOTAL", "#,0.00").align = report::Align::Right;
    // Attached as a Summary band in spite of its name, so it prints once after the last item line.
    report::Band& f = itens->addBand(report::BandKind::Summary, "ppGroupFooterBand4", 21);
    linha(f, "ppLinhaTotais", 0, 0, 190);
    f.label("ppLabelPontilhado", 0, 1, 190, 5, "...............");
    // Item count, total and titles start empty; the band's beforePrint handler runs before they
    // are shown.
    f.label("ppLabelItens", 0, 1, 60, 5, "");
    f.label("ppLabelTotalValor", 120, 1, 70, 5, "").align = report::Align::Right;
    f.label("ppLabelTitulos", 0, 7, 190, 5, "");
    f.label("ppLabelAssinatura", 0, 14, 190, 5, "Data ____/____/______   Assinatura: ______________________________");
    f.beforePrint = [this](report::Band& b, int) { ppGroupFooterBand4BeforePrint(b); };
    subRelatorios_.emplace_back(itens);
    t.subReport = itens;

    // The receipt part at the foot of the page.
    report::Band& rodape = r.addBand(report::BandKind::PageFooter, "ppFooterBand4", 20);
    negrito(rodape.label("ppLabelRecibo", 0, 0, 30, 5, "RECIBO"));
    // memo() creates the item without wrapping, and here it is turned on for the longer receipt
    // text.
    memo(rodape, "ppMemoRecibo", 0, 5, 190, 5).wordWrap = true;

    // The slaughter traceability of the printed orders, after the receipts.
    auto* rastreio = new report::Report();
    auto pipelineRastreio = std::make_shared<report::DatasetPipeline>(*Q_ComprovanteRastreabilidade);
    rastreio->pipeline = pipelineRastreio.get();
    // Empty for the same reason as in the item sub-report: the capture keeps the pipeline alive.
    rastreio->beforeStart = [pipelineRastreio](report::Report&) {};
    // One receipt of the goods per client, its batches by slaughter sequence.
    report::Group& cliente = rastreio->addGroup("CODIGO_CLIENTE", 26, 0);
    report::Band& rt = *cliente.header;
    rt.name = "ppGroupHeaderBand7";
    rt.label("lblRastreio", 0, 0, 150, 7, "Comprovante de entrega de mercadorias").font = report::Font{"Arial", 12, true};
    logo(rt, "ppImage1SbrCompRast");
    rt.dataText("dbRastreioCliente", 0, 10, 110, 5, "RAZAO_SOCIAL");
    rt.dataText("dbRastreioCnpj", 110, 10, 40, 5, "CNPJ");
    // Client, tax number and city fill the row without gaps: 0 to 110, 110 to 150 and 150 to 190.
    rt.dataText("dbRastreioCidade", 150, 10, 40, 5, "CIDADE");
    rt.dataText("dbRastreioNota", 0, 15, 30, 5, "NOTA_SAIDA");
    rt.dataText("dbRastreioEmissao", 30, 15, 25, 5, "DATA_EMISSAO", "dd/mm/yyyy");
    rt.dataText("dbRastreioPedido", 55, 15, 25, 5, "NUMERO_PEDIDO");
    rt.dataText("dbRastreioCondicao", 80, 15, 110, 5, "CONDICAO_PAGAMENTO");
    // The eight heads match the places and widths of ppDetailBandRastreio below, so both sets have
    // to be moved together.
    negrito(rt.label("lblRastreioEspecie", 0, 21, 20, 5, "Espécie"));
    negrito(rt.label("lblRastreioSequencia", 20, 21, 20, 5, "Seq. Abate"));
    negrito(rt.label("lblRastreioAbate", 40, 21, 20, 5, "Data Abate"));
    negrito(rt.label("lblRastreioProduto", 60, 21, 55, 5, "Produto"));
    negrito(rt.label("lblRastreioQtde", 115, 21, 15, 5, "Qtde"));
    negrito(rt.label("lblRastreioPeso", 130, 21, 20, 5, "Peso"));
    negrito(rt.label("lblRastreioUnit", 150, 21, 20, 5, "Unitário"));
    negrito(rt.label("lblRastreioTotal", 170, 21, 20, 5, "Total"));
    // The company logo, loaded once for the window's lifetime.
    rt.beforePrint = [this, rastreio](report::Band&, int) {
        carregarLogo(*rastreio, "ppImage1SbrCompRast", logoRastreioCarregado_);
    };
    report::Band& rd = rastreio->addBand(report::BandKind::Detail, "ppDetailBandRastreio", 5);
    rd.dataText("dbRastreioEspecie", 0, 0, 20, 5, "ESPECIE");
    rd.dataText("dbRastreioSequencia", 20, 0, 20, 5, "SEQUENCIAL_ABATE");
    rd.dataText("dbRastreioDataAbate", 40, 0, 20, 5, "DATA_ABATE", "dd/mm/yyyy");
    rd.dataText("dbRastreioProduto", 60, 0, 55, 5, "PRODUTO");
    // Up to three decimals here, while the weight beside it shows three at all times: 2.5 prints
    // with one decimal as a quantity and with three as a weight.
    rd.dataText("dbRastreioQtde", 115, 0, 15, 5, "QUANTIDADE", "#,0.###").align = report::Align::Right;
    rd.dataText("dbRastreioPeso", 130, 0, 20, 5, "PESO", "#,0.000").align = report::Align::Right;
    rd.dataText("dbRastreioUnit", 150, 0, 20, 5, "VALOR_UNITARIO", "#,0.00").align = report::Align::Right;
    rd.dataText("dbRastreioTotal", 170, 0, 20, 5, "TOTAL", "#,0.00").align = report::Align::Right;
    subRelatorios_.emplace_back(rastreio);
    // The height is 0 because the band has no items of its own; it only gives the traceability
    // sub-report its place after the last receipt.
    report::Band& resumo = r.addBand(report::BandKind::Summary, "ppSummaryBand5", 0);
    resumo.subReport = rastreio;
    // The handlers before and after the band work as a pair around the sub-report, so both must
    // stay attached to this band.
    resumo.beforePrint = [this](report::Band& b, int) { ppSummaryBand5BeforePrint(b); };
    resumo.afterPrint = [this](report::Band&, int) { ppSummaryBand5AfterPrint(); };

    // The stub list: one stub per invoice.
    pipelineCanhotos_ = std::make_unique<report::DatasetPipeline>(*Q_Canhotos);
    ppCanhotos = std::make_unique<report::Report>();
    ppCanhotos->title = "Relação de Canhotos";
    ppCanhotos->pipeline = pipelineCanhotos_.get();
    // The stub is 34 high, with its lower rule at 33 closing it off from the next one.
    report::Band& c = ppCanhotos->addBand(report::BandKind::Detail, "ppDetailBandCanhoto", 34);
    negrito(c.label("lblDataRecebimento", 0, 0, 60, 5, "DATA DE RECEBIMENTO"));
    negrito(c.label("lblRecebedor", 60, 0, 100, 5, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"));
    negrito(c.label("lblNFe", 160, 0, 30, 5, "NF-e"));
    c.dataText("dbSerieTexto", 160, 5, 30, 5, "SERIE_TEXTO");
    c.dataText("dbNumeroTexto", 160, 10, 30, 5, "NUMERO_TEXTO");
    // Built by hand because the helpers above offer lines, memos, images and text but no barcode.
    // Its content comes from the access key field.
    report::Item codigo;
    codigo.kind = report::ItemKind::Barcode;
    codigo.name = "ppBarCodeChave";
    codigo.field = "CHAVE_ACESSO";
    codigo.left = 0;
    codigo.top = 12;
    codigo.width = 150;
    codigo.height = 8;
    c.add(codigo);
    // Caption 0 to 15 and data 15 to 65, so the client's name follows directly at 65 without a
    // caption.
    campo(c, "CanhotoCnpj", 0, 21, 15, 50, "CNPJ:", "CNPJ");
    c.dataText("dbCanhotoCliente", 65, 21, 125, 5, "RAZAO_SOCIAL");
    campo(c, "CanhotoPedido", 0, 26, 18, 30, "PEDIDO:", "NUMERO_PEDIDO");
    campo(c, "CanhotoAgente", 60, 26, 18, 100, "AGENTE:", "REPRESENTANTE");
    linha(c, "ppLinhaCanhoto", 0, 33, 190);
}

namespace {

// One field of a freight letter's copy: caption and data at a place of the copy.
struct CampoCarta {
    // Base name of the pair; the copy's suffix is added to it, so it must be unique within the
    // table.
    const char* nome;
    // y counts from the top of the copy, not of the band, so one table serves the three copies.
    double x, y, wRotulo, wCampo;
    const char* rotulo;
    const char* field;
    // The default lets rows of plain text leave the format out; dates and amounts give one.
    const char* formato = "";
};

// Places are relative to a copy 92 high. The last row starts at 86 and ends at 91, so a further
// row would need a taller copy. The gap between 54 and 70 is left for the four vehicles, which the
// loop adds itself. The sixth entry has to name a column of Q_CartaFrete exactly as it is spelled
// there.
constexpr CampoCarta kCamposCarta[] = {
    {"EmitenteCnpj", 30, 5, 12, 45, "CNPJ:", "EMITENTE_CNPJ"},
    {"EmitenteIE", 90, 5, 10, 45, "IE:", "EMITENTE_INSCRICAO_ESTADUAL"},
    {"NumeroCarta", 140, 8, 10, 40, "Nº", "NUMERO_CARTA_FRETE"},
    {"Tomador", 0, 30, 22, 100, "Tomador:", "TOMADOR_NOME"},
    {"TomadorCnpj", 125, 30, 15, 50, "CNPJ:", "TOMADOR_CNPJ"},
    {"MotoristaNome", 0, 34, 22, 70, "Motorista:", "MOTORISTA_NOME"},
    {"MotoristaCpf", 95, 34, 10, 32, "CPF:", "MOTORISTA_CPF"},
    {"MotoristaRg", 140, 34, 9, 41, "RG:", "MOTORISTA_RG"},
    {"MotoristaFone", 0, 38, 22, 30, "Fone:", "MOTORISTA_FONE"},
    {"MotoristaCidade", 55, 38, 15, 50, "Cidade:", "MOTORISTA_CIDADE"},
    {"MotoristaUF", 122, 38, 8, 8, "UF:", "MOTORISTA_UF"},
    {"MotoristaPis", 140, 38, 9, 41, "PIS:", "MOTORISTA_PIS"},
    {"MotoristaCnh", 0, 42, 22, 40, "CNH:", "MOTORISTA_CNH"},
    {"MotoristaValidadeCnh", 65, 42, 20, 25, "Validade:", "MOTORISTA_VALIDADE_CNH", "dd/mm/yyyy"},
    {"Subcontratado", 0, 46, 26, 84, "Proprietário:", "SUBCONTRATADO_NOME"},
    {"SubcontratadoCpfCnpj", 115, 46, 20, 55, "CPF/CNPJ:", "SUBCONTRATADO_CPF_CNPJ"},
    {"SubcontratadoEndereco", 0, 50, 26, 84, "Endereço:", "SUBCONTRATADO_ENDERECO"},
    {"SubcontratadoRg", 115, 50, 20, 55, "RG/IE:", "SUBCONTRATADO_RG_INSCRICAO"},
    {"SubcontratadoCidade", 0, 54, 26, 60, "Cidade:", "SUBCONTRATADO_CIDADE"},
    {"SubcontratadoUF", 90, 54, 8, 10, "UF:", "SUBCONTRATADO_UF"},
    {"SubcontratadoFone", 115, 54, 20, 55, "Fone:", "SUBCONTRATADO_FONE"},
    {"Produto", 0, 70, 22, 75, "Produto:", "PRODUTO_PREDOMINANTE"},
    {"ValorCarga", 100, 70, 25, 25, "Valor Carga:", "VALOR_TOTAL_CARGA", "#,0.00"},
    {"Quantidade", 152, 70, 10, 28, "Qtd.:", "QUANTIDADE_CARGA"},
    {"NotasFiscais", 0, 74, 28, 162, "Notas Fiscais:", "NOTAS_FISCAIS"},
    {"Combinado", 0, 78, 35, 25, "Valor Combinado:", "TOTAL_SUBCONTRATACAO", "#,0.00"},
    {"Seguro", 62, 78, 15, 25, "Seguro:", "VALOR_SEGURO", "#,0.00"},
    {"Pedagio", 104, 78, 17, 25, "Pedágio:", "VALOR_PEDAGIO", "#,0.00"},
    {"INSS", 148, 78, 12, 25, "INSS:", "VALOR_INSS", "#,0.00"},
    {"SestSenat", 0, 82, 25, 25, "SEST/SENAT:", "VALOR_SISTSENAT", "#,0.00"},
    {"IRRF", 52, 82, 12, 25, "IRRF:", "VALOR_IRRF", "#,0.00"},
    {"ValorAdiantamento", 91, 82, 27, 25, "Adiantamento:", "SUBCONTRATADO_ADIANTAMENTO", "#,0.00"},
    {"Saldo", 0, 86, 35, 30, "Saldo a Receber:", "SALDO_RECEBER", "#,0.00"},
    {"Reimpresso", 90, 86, 30, 70, "Reimpresso por:", "FUNCINARIO"},
};

} // namespace

// The freight letter: three copies on the page, one below the other, each with its own
// logo, warning memo, title and "Sem Valor" watermark; the first copy's items keep their
// names, the others' end in 1 and 2.
void TF_eDoc::criaRelatorioCartaFrete() {
    // Created before the report and kept in a member, because the report holds only the bare
    // pointer.
    ppBDECartaFrete = std::make_unique<report::DatasetPipeline>(*Q_CartaFrete);
    ppCartaFrete = std::make_unique<report::Report>();
    report::Report& r = *ppCartaFrete;
    r.title = "Carta Frete";
    r.pipeline = ppBDECartaFrete.get();
    // Runs as printing starts, when the named logos, memos and watermarks created below already
    // exist in the band.
    r.beforeStart = [this](report::Report&) { ppCartaFreteBeforePrint(); };
    // Height of one copy. The band is three times that, 276, with the copies starting at 0, 92 and
    // 184.
    const double altura = 92;
    report::Band& d = r.addBand(report::BandKind::Detail, "ppDetailBandCarta", 3 * altura);
    // Only what differs between the copies: the name and text of the title and the name of the
    // warning memo. These names are complete and get no suffix.
    struct Via { const char* titulo; const char* textoTitulo; const char* memo; };
    constexpr Via vias[] = {{"lblAdiantamento", "ADIANTAMENTO DE FRETE", "ppMemo1"},
                            {"lblMotorista", "MOTORISTA", "ppMemo2"},
                            {"ppLabel278", "RODOVIARIO DE BENS", "ppMemo3"}};
    for (int k = 0; k < 3; ++k) {
        // The suffix is empty, "1" or "2", so "ppLogoEmpresa" becomes "ppLogoEmpresa1" in the
        // second copy. Code that looks items up by name depends on this pattern.
        const std::string s = k == 0 ? "" : std::to_string(k);
        const double y = k * altura;
        // No picture is assigned at this point, only the place, 28 by 14, at the left of the
        // sender's data.
        report::Item logo;
        logo.kind = report::ItemKind::Image;
        logo.name = "ppLogoEmpresa" + s;
        logo.top = y;
        logo.width = 28;
        logo.height = 14;
        d.add(logo);
        d.dataText("ppDBEmitente" + s, 30, y, 110, 5, "EMITENTE_RAZAO_SOCIAL").font.bold = true;
        d.dataText("ppDBEmitenteEndereco" + s, 30, y + 10, 110, 5, "EMITENTE_LOGRADOURO_COMPLETO");
        d.dataText("ppDBEmitenteCep" + s, 30, y + 15, 110, 5, "EMITENTE_CEP_COMPLETO");
        d.label("pplblcontrato" + s, 140, y, 50, 7, "CARTA FRETE").font = report::Font{"Arial", 12, true};
        d.label(vias[k].titulo, 0, y + 20, 90, 5, vias[k].textoTitulo).font.bold = true;
        // Created empty, in small type, to the right of the title; only the name ties it to the
        // text it is to show.
        memo(d, vias[k].memo, 95, y + 20, 95, 10).font.size = 7;
        // The same table is laid out again for each copy. The field MOTORISTA_CPF at y 34, for
        // example, lands at 34, 126 and 218.
        for (const CampoCarta& c : kCamposCarta)
            campo(d, c.nome + s, c.x, y + c.y, c.wRotulo, c.wCampo, c.rotulo, c.field, c.formato);
        // Four vehicles side by side, each reading its own columns: n = 2 takes VEICULO2_PLACA,
        // VEICULO2_CIDADE and so on, so the query must supply the four sets.
        for (int n = 1; n <= 4; ++n) {
            const std::string v = std::to_string(n), col = "VEICULO" + v + "_";
            // Each vehicle gets a quarter of the width of 190, so they start at 0, 47.5, 95 and
            // 142.5. The widest part of a vehicle ends at 45, which leaves a small gap.
            const double x = (n - 1) * 47.5;
            // The vehicle number comes before the copy suffix: vehicle 1 is "Placa1" in the first
            // copy and "Placa12" in the third.
            campo(d, "Placa" + v + s, x, y + 58, 14, 30, "Placa " + v + ":", col + "PLACA");
            campo(d, "PlacaCidade" + v + s, x, y + 62, 14, 22, "Cidade:", col + "CIDADE");
            d.dataText("dbPlacaUF" + v + s, x + 37, y + 62, 8, 5, col + "UF");
            campo(d, "Marca" + v + s, x, y + 66, 14, 30, "Marca:", col + "MARCA");
        }
        // Numbered 1 to 3, unlike the suffix used for the other items, which is empty in the first
        // copy.
        report::Item& sv = d.label("pplblSemValor" + std::to_string(k + 1), 40, y + 30, 120, 25, "Sem Valor");
        sv.font = report::Font{"Arial", 60, true};
        sv.font.color = 0xC0C0C0;   // light grey
        // Hidden from the start. Showing the watermark means setting visible on the three labels,
        // one for each copy.
        sv.visible = false;
        // Drawn 2 above the end of the copy, it separates this copy from the next one.
        linha(d, "ppLinhaCarta" + s, 0, y + 90, 190);
    }
}
