// The conference layouts of the documents the manager cannot render yet: the DACTE of CT-e
// issued here and of CT-e typed by hand, and the NFS-e's; the CT-e preview that shows them.
#include "edoc/U_eDoc.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// The query is created under `dono`, so callers keep the returned pointer without deleting it.
// Only the SQL is set here: parameters are bound and the query opened later, by the print events
// for the detail queries.
data::Query* consulta(ui::Component& dono, const char* nome, data::Strings sql) {
    auto* q = dono.create<data::Query>(nome);
    q->sql = std::move(sql);
    return q;
}

// Hands back the same item it received, so a caller can go on to set the font size in the same
// statement.
report::Item& negrito(report::Item& i) {
    i.font.bold = true;
    return i;
}

// Horizontal rule 190 wide, the full width the layouts use; only the vertical position varies.
void linha(report::Band& b, const std::string& nome, double y) {
    report::Item l;
    l.kind = report::ItemKind::Line;
    l.name = nome;
    l.top = y;
    l.width = 190;
    b.add(std::move(l));
}

// Reserves an empty picture slot in the right corner, from 160 to 190. The picture arrives later,
// when a print event passes this item's name to carregarLogo, so the name given here and the one
// used there must match.
void imagem(report::Band& b, const std::string& nome) {
    report::Item i;
    i.kind = report::ItemKind::Image;
    i.name = nome;
    i.left = 160;
    i.width = 30;
    i.height = 12;
    b.add(std::move(i));
}

// A caption over its field, in a box of the layout.
void campo(report::Band& b, const std::string& nome, double x, double y, double w, const std::string& rotulo,
           const std::string& field, const std::string& formato = {}) {
    // The caption takes 3 units and the value 4.5 below it, so a box is 7.5 high and rows set 8
    // apart do not touch: at y = 31 the caption runs to 34 and the value to 38.5, and the next row
    // starts at 39.
    b.label("lbl" + nome, x, y, w, 3, rotulo).font.size = 6;
    b.dataText("ppDB" + nome, x, y + 3, w, 4.5, field, formato).font.size = 8;
}

// The parties of a CT-e, by the view's column prefixes.
struct Parte {
    // Middle part of the item names: "Remetente" yields lblRemetente, ppDBRemetente,
    // ppDBRemetenteCnpj and ppDBRemetenteCidade.
    const char* nome;
    const char* rotulo;
    // Completed with _NOME, _CPF_CNPJ and _CIDADE to form field names, so Q_DacteConferencia has
    // to return those three columns for each prefix listed below.
    const char* prefixo;
};
// Array order is print order. The TOM entry reads computed columns: the query fills them from
// whichever party takes the payer's role.
constexpr Parte kPartes[] = {{"Remetente", "REMETENTE", "REM"},
                             {"Destinatario", "DESTINATÁRIO", "DEST"},
                             {"Expedidor", "EXPEDIDOR", "EXPED"},
                             {"Recebedor", "RECEBEDOR", "RECEB"},
                             {"Tomador", "TOMADOR DO SERVIÇO", "TOM"}};

} // namespace

// Builds the four queries first and the two layouts after, because the layouts dereference the
// query pointers to make their pipelines. Both layouts read the same queries and differ in title,
// item names and logo slot, so a new field added in the lambda appears in both.
void TF_eDoc::criaConferenciaDacte() {
    // The CT-e to print are those whose ids are in CLAUSULA_IN, under key 25 when :manual is 1 and
    // key 5 for any other value, null included; whoever opens the query must bind :manual and fill
    // that list first. TOMADOR_PAPEL picks the payer's columns: 0 copies REM, 1 EXPED, 2 RECEB, 3
    // DEST, and anything else uses the CT-e's own TOM columns. The four DECODEs must keep the same
    // mapping, or the name of one party would print with the tax id of another.
    Q_DacteConferencia = consulta(*this, "Q_DacteConferencia", {
        "SELECT C.ID_CTE, C.NUMERO_DOCUMENTO, C.SERIE, NVL(C.MODELO_DOCUMENTO_FISCAL, '57') MODELO,",
        "       TO_CHAR(C.DATA_EMISSAO, 'DD/MM/YYYY HH24:MI') DATA_EMISSAO,",
        "       C.CHAVE_ACESSO, C.CFOP || ' - ' || C.NATUREZA_OPERACAO NATUREZA_OPERACAO, C.PRODUTO_PREDOMINANTE,",
        "       C.MUNICIPIO_INICIO_NOME || ' - ' || C.MUNICIPIO_INICIO_UF INICIO_PRESTACAO,",
        "       C.MUNICIPIO_FIM_NOME || ' - ' || C.MUNICIPIO_FIM_UF FIM_PRESTACAO,",
        "       DECODE(C.TIPO_CTE, 1, 'COMPLEMENTO', 2, 'ANULAÇÃO', 3, 'SUBSTITUTO', 'NORMAL') TIPO_CTE,",
        "       DECODE(C.TIPO_SERVICO, 1, 'SUBCONTRATAÇÃO', 2, 'REDESPACHO', 3, 'REDESPACHO INTERMEDIÁRIO', 'NORMAL')",
        "         TIPO_SERVICO,",
        "       C.EMIT_NOME, C.EMIT_CPF_CNPJ, C.EMIT_IE, C.EMIT_ENDERECO || ', ' || C.EMIT_NUMERO EMIT_ENDERECO,",
        "       C.EMIT_CIDADE || ' - ' || C.EMIT_UF EMIT_CIDADE, C.EMIT_FONE, C.RNTRC,",
        "       C.REM_NOME, C.REM_CPF_CNPJ, C.REM_IE, C.REM_CIDADE || ' - ' || C.REM_UF REM_CIDADE,",
        "       C.DEST_NOME, C.DEST_CPF_CNPJ, C.DEST_IE, C.DEST_CIDADE || ' - ' || C.DEST_UF DEST_CIDADE,",
        "       C.EXPED_NOME, C.EXPED_CPF_CNPJ, C.EXPED_IE, C.EXPED_CIDADE || ' - ' || C.EXPED_UF EXPED_CIDADE,",
        "       C.RECEB_NOME, C.RECEB_CPF_CNPJ, C.RECEB_IE, C.RECEB_CIDADE || ' - ' || C.RECEB_UF RECEB_CIDADE,",
        "       DECODE(C.TOMADOR_PAPEL, 0, C.REM_NOME, 1, C.EXPED_NOME, 2, C.RECEB_NOME, 3, C.DEST_NOME, C.TOM_NOME) TOM_NOME,",
        "       DECODE(C.TOMADOR_PAPEL, 0, C.REM_CPF_CNPJ, 1, C.EXPED_CPF_CNPJ, 2, C.RECEB_CPF_CNPJ, 3, C.DEST_CPF_CNPJ,",
        "              C.TOM_CPF_CNPJ) TOM_CPF_CNPJ,",
        "       DECODE(C.TOMADOR_PAPEL, 0, C.REM_IE, 1, C.EXPED_IE, 2, C.RECEB_IE, 3, C.DEST_IE, C.TOM_IE) TOM_IE,",
        "       DECODE(C.TOMADOR_PAPEL, 0, C.REM_CIDADE || ' - ' || C.REM_UF, 1, C.EXPED_CIDADE || ' - ' || C.EXPED_UF,",
        "              2, C.RECEB_CIDADE || ' - ' || C.RECEB_UF, 3, C.DEST_CIDADE || ' - ' || C.DEST_UF,",
        "              C.TOM_CIDADE || ' - ' || C.TOM_UF) TOM_CIDADE,",
        "       C.CST_ICMS, C.BASE_ICMS ICMS_BASE_CALCULO, C.ALIQUOTA_ICMS ICMS_ALIQUOTA,",
        "       C.PERCENTUAL_REDUCAO_BC ICMS_ALIQUOTA_REDUCAO, C.VALOR_ICMS ICMS_VALOR, C.VALOR_TOTAL_CARGA,",
        "       C.SUBST_DOC_VALOR CTESUB_VALOR_DOCUMENTO, C.VALOR_RECEBER VALOR_PRESTACAO_SERV_RECEBER,",
        "       C.VALOR_PREST_SERVICO_TOTAL, C.OBSERVACOES_GERAIS, C.SITUACAO",
        "  FROM KALDO_FIS.V_CTE C",
        " WHERE C.ID_CTE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = DECODE(:manual, 1, 25, 5))",
        " ORDER BY C.NUMERO_DOCUMENTO, C.ID_CTE"});
    // The amount boxes of the layout pass no format of their own, so their two decimals come from
    // here. It runs on every open, and a column absent from the result is skipped. Inside the loop
    // `campo` is the field and hides the helper of the same name.
    Q_DacteConferencia->afterOpen = [this](data::Dataset& q) {
        for (const char* f : {"ICMS_BASE_CALCULO", "ICMS_ALIQUOTA", "ICMS_ALIQUOTA_REDUCAO", "ICMS_VALOR",
                              "VALOR_TOTAL_CARGA", "CTESUB_VALOR_DOCUMENTO", "VALOR_PRESTACAO_SERV_RECEBER",
                              "VALOR_PREST_SERVICO_TOTAL"})
            if (auto* campo = q.findField(f)) campo->setDisplayFormat("#,0.00");
    };
    // A document with an access key gets a text built from it; characters 26 to 34 of the key are
    // the invoice number. Without a key, DESC_DOC_NFE is null and the row is described by DESC_NF,
    // such as 1/250 for series 1 and number 250. NFE_CHAVE_ACESSO is returned as well because
    // ppDetailBand6BeforePrint decides by it which text to show.
    Q_DocDacte = consulta(*this, "Q_DocDacte", {
        "SELECT D.ID_CTE_DOCUMENTO,",
        "       CASE WHEN D.CHAVE_ACESSO IS NOT NULL THEN 'CHAVE: ' || D.CHAVE_ACESSO || ' NF ' ||",
        "            SUBSTR(D.CHAVE_ACESSO, 26, 9) END DESC_DOC_NFE,",
        "       CASE WHEN D.CHAVE_ACESSO IS NOT NULL THEN 'NFe' ELSE 'NF' END TP_DOC, D.RETIRADA_CNPJ,",
        "       D.SERIE || '/' || D.NUMERO DESC_NF, D.CHAVE_ACESSO NFE_CHAVE_ACESSO",
        "  FROM KALDO_FIS.CTE_DOCUMENTO D",
        " WHERE D.ID_CTE = :ID_CTE",
        " ORDER BY D.ID_CTE_DOCUMENTO"});
    // Components come first, by name, and the TARIFA row last, through the constant 0 or 1 in the
    // third column. The tariff is the sum of the components divided by the cargo quantity, with
    // unit 01 (kilograms) turned into tonnes: 500.00 over 25000 kg gives 500 / 25 = 20.00. Zero or
    // null quantities are filtered out so the division cannot fail. As an aggregate without GROUP
    // BY, the second half still returns its row when no cargo qualifies, with a null value.
    Q_ServicoDacte = consulta(*this, "Q_ServicoDacte", {
        "SELECT M.DESCRICAO NOME, S.VALOR, 0 ORDEM",
        "  FROM KALDO_FIS.CTE_SERVICO_COMPONENTE S",
        "  JOIN KALDO_FIS.CTE_COMPONENTE_TRANSPORTE CT ON CT.ID_CTE_COMPONENTE_TRANSPORTE = S.ID_CTE_COMPONENTE_TRANSPORTE",
        "  LEFT JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = CT.CODIGO_MATERIAL",
        " WHERE S.ID_CTE = :ID_CTE",
        "UNION ALL",
        "SELECT 'TARIFA', SUM(T.TOTAL / DECODE(CG.CODIGO_UNIDADE, '01', CG.QUANTIDADE / 1000, CG.QUANTIDADE)), 1",
        "  FROM KALDO_FIS.CTE_CARGA CG",
        "  JOIN (SELECT SUM(VALOR) TOTAL FROM KALDO_FIS.CTE_SERVICO_COMPONENTE WHERE ID_CTE = :ID_CTE) T ON 1 = 1",
        " WHERE CG.ID_CTE = :ID_CTE AND CG.CODIGO_UNIDADE IN ('01', '02') AND NVL(CG.QUANTIDADE, 0) <> 0",
        " ORDER BY 3, 1"});
    // Kept apart from the two queries the header event opens: ppDetailBand4BeforePrint binds and
    // opens this one when the vehicle report starts.
    Q_DacteTransportador = consulta(*this, "Q_DacteTransportador", {
        "SELECT V.PLACA, V.UF, V.RENAVAM, V.PROPRIETARIO_NOME, V.PROPRIETARIO_CPF_CNPJ, V.PROPRIETARIO_RNTRC",
        "  FROM KALDO_FIS.CTE_VEICULO V",
        " WHERE V.ID_CTE = :ID_CTE",
        " ORDER BY V.ID_CTE_VEICULO"});

    // Builds one complete layout: a main band per CT-e, with three nested reports chained beneath
    // it. `manual` changes only band names, while `nomeLogo` must be the same name
    // ppHeaderBand1BeforePrint looks up for that layout.
    auto layout = [this](const char* titulo, const char* nomeLogo, bool manual) {
        auto r = std::make_unique<report::Report>();
        r->title = titulo;
        // The form owns the pipeline and the report keeps a plain pointer to it. Later additions
        // to the list may move the owning pointers but not the pipelines themselves, so the
        // address stays good as long as the list is not cleared while a report is in use.
        pipelinesConferencia_.push_back(std::make_unique<report::DatasetPipeline>(*Q_DacteConferencia));
        r->pipeline = pipelinesConferencia_.back().get();
        // Despite the item names this is a Detail band, so it is printed once for each CT-e of
        // Q_DacteConferencia, and its print event can load the rows belonging to that CT-e.
        report::Band& h = r->addBand(report::BandKind::Detail, manual ? "ppHeaderBandRCT" : "ppHeaderBand1", 122);
        negrito(h.dataText("ppDBEmitente", 0, 0, 150, 5, "EMIT_NOME")).font.size = 10;
        h.dataText("ppDBEmitenteEndereco", 0, 5, 150, 4, "EMIT_ENDERECO").font.size = 8;
        h.dataText("ppDBEmitenteCidade", 0, 9, 100, 4, "EMIT_CIDADE").font.size = 8;
        h.label("lblEmitenteCnpj", 0, 13, 12, 4, "CNPJ:").font.size = 8;
        h.dataText("ppDBEmitenteCnpj", 12, 13, 45, 4, "EMIT_CPF_CNPJ").font.size = 8;
        h.label("lblEmitenteIE", 60, 13, 8, 4, "IE:").font.size = 8;
        h.dataText("ppDBEmitenteIE", 68, 13, 40, 4, "EMIT_IE").font.size = 8;
        imagem(h, nomeLogo);
        negrito(h.label("ppLabelDacte", 0, 19, 120, 6, "DACTE - Documento para Conferência")).font.size = 12;
        h.label("ppLabelAviso", 0, 25, 190, 4, "Sem valor fiscal: CT-e ainda não autorizado pela SEFAZ.").font.size = 7;
        // Initial text only; ppHeaderBand1BeforePrint finds this item by name and rewrites it for
        // each CT-e.
        h.label("ppLabelPagina", 170, 19, 20, 5, "1/1").align = report::Align::Right;
        linha(h, "ppLinha1", 30);
        campo(h, "Modelo", 0, 31, 15, "MODELO", "MODELO");
        campo(h, "Serie", 16, 31, 15, "SÉRIE", "SERIE");
        campo(h, "Numero", 32, 31, 25, "NÚMERO", "NUMERO_DOCUMENTO");
        campo(h, "Emissao", 58, 31, 35, "DATA E HORA DE EMISSÃO", "DATA_EMISSAO");
        campo(h, "TipoCTe", 94, 31, 30, "TIPO DO CT-E", "TIPO_CTE");
        campo(h, "TipoServico", 125, 31, 45, "TIPO DO SERVIÇO", "TIPO_SERVICO");
        campo(h, "Chave", 0, 39, 190, "CHAVE DE ACESSO", "CHAVE_ACESSO");
        campo(h, "Natureza", 0, 47, 190, "CFOP - NATUREZA DA PRESTAÇÃO", "NATUREZA_OPERACAO");
        campo(h, "Inicio", 0, 55, 95, "INÍCIO DA PRESTAÇÃO", "INICIO_PRESTACAO");
        campo(h, "Fim", 96, 55, 94, "TÉRMINO DA PRESTAÇÃO", "FIM_PRESTACAO");
        linha(h, "ppLinha2", 63);
        // Five rows of 5 units start at 64, 69, 74, 79 and 84. The last ends at 88, just above the
        // rule at 90, so a sixth party would mean moving everything below.
        double y = 64;
        for (const Parte& p : kPartes) {
            const std::string pre = p.prefixo;
            h.label(std::string("lbl") + p.nome, 0, y, 30, 4, p.rotulo).font.size = 6;
            h.dataText(std::string("ppDB") + p.nome, 30, y, 90, 4, pre + "_NOME").font.size = 8;
            h.dataText(std::string("ppDB") + p.nome + "Cnpj", 121, y, 35, 4, pre + "_CPF_CNPJ").font.size = 8;
            h.dataText(std::string("ppDB") + p.nome + "Cidade", 157, y, 33, 4, pre + "_CIDADE").font.size = 8;
            y += 5;
        }
        linha(h, "ppLinha3", 90);
        // From here down the amounts are shown with the display format that the query's afterOpen
        // sets on the fields.
        campo(h, "Produto", 0, 91, 100, "PRODUTO PREDOMINANTE", "PRODUTO_PREDOMINANTE");
        campo(h, "ValorCarga", 101, 91, 40, "VALOR TOTAL DA CARGA", "VALOR_TOTAL_CARGA");
        campo(h, "Cst", 0, 99, 20, "CST", "CST_ICMS");
        campo(h, "BaseIcms", 21, 99, 35, "BASE DE CÁLCULO", "ICMS_BASE_CALCULO");
        campo(h, "AliquotaIcms", 57, 99, 25, "ALÍQ. ICMS", "ICMS_ALIQUOTA");
        campo(h, "ReducaoIcms", 83, 99, 25, "% RED. BC", "ICMS_ALIQUOTA_REDUCAO");
        campo(h, "ValorIcms", 109, 99, 35, "VALOR DO ICMS", "ICMS_VALOR");
        campo(h, "ValorTotal", 0, 107, 45, "VALOR TOTAL DO SERVIÇO", "VALOR_PREST_SERVICO_TOTAL");
        campo(h, "ValorReceber", 46, 107, 45, "VALOR A RECEBER", "VALOR_PRESTACAO_SERV_RECEBER");
        campo(h, "Observacoes", 0, 115, 190, "OBSERVAÇÕES", "OBSERVACOES_GERAIS");
        // The handler keeps the report's raw address so the event can tell which layout is
        // printing. Returning the unique_ptr moves ownership but not the report, so the address
        // remains valid.
        h.beforePrint = [this, rel = r.get()](report::Band&, int) { ppHeaderBand1BeforePrint(*rel); };

        // The service components and the tariff.
        auto* servicos = new report::Report();
        // This pipeline reads Q_ServicoDacte, which the main band's event reopens for the current
        // CT-e, so the components always follow the record being printed.
        pipelinesConferencia_.push_back(std::make_unique<report::DatasetPipeline>(*Q_ServicoDacte));
        servicos->pipeline = pipelinesConferencia_.back().get();
        report::Band& sh = servicos->addBand(report::BandKind::Title, "ppTitleBandServico", 5);
        negrito(sh.label("lblComponentes", 0, 0, 190, 5, "COMPONENTES DO VALOR DA PRESTAÇÃO DO SERVIÇO")).font.size = 7;
        report::Band& sd = servicos->addBand(report::BandKind::Detail, "ppDetailBandServico", 4);
        sd.dataText("ppDBServicoNome", 0, 0, 60, 4, "NOME").font.size = 8;
        sd.dataText("ppDBServicoValor", 60, 0, 30, 4, "VALOR", "#,0.00").align = report::Align::Right;
        // The list takes over the report made with new; the band that shows it receives just the
        // pointer. Dropping the entry would leave that band pointing at a destroyed report.
        subRelatoriosConferencia_.emplace_back(servicos);

        // The documents carried.
        auto* docs = new report::Report();
        pipelinesConferencia_.push_back(std::make_unique<report::DatasetPipeline>(*Q_DocDacte));
        docs->pipeline = pipelinesConferencia_.back().get();
        report::Band& dh = docs->addBand(report::BandKind::Title, "ppTitleBandDocumentos", 5);
        negrito(dh.label("lblDocumentos", 0, 0, 190, 5, "DOCUMENTOS ORIGINÁRIOS")).font.size = 7;
        // The event is attached to the band itself, so the two names lead to the same handler.
        report::Band& dd = docs->addBand(report::BandKind::Detail, manual ? "ppDetailBand16" : "ppDetailBand6", 4);
        dd.dataText("ppDBTipoDocumento", 0, 0, 12, 4, "TP_DOC").font.size = 8;
        dd.dataText("ppDBChave", 12, 0, 140, 4, "DESC_DOC_NFE").font.size = 8;
        // Starts at the same position as ppDBChave and would print over it;
        // ppDetailBand6BeforePrint leaves only one of the two visible on each row.
        dd.dataText("ppDBDocumentoDescricao", 12, 0, 60, 4, "DESC_NF").font.size = 8;
        dd.dataText("ppDBcpfEmitente", 75, 0, 40, 4, "RETIRADA_CNPJ").font.size = 8;
        dd.beforePrint = [this](report::Band& b, int) { ppDetailBand6BeforePrint(b); };
        subRelatoriosConferencia_.emplace_back(docs);
        // The nested reports form a chain: the main band shows the components, their summary shows
        // the documents, and the documents' summary shows the vehicles. That fixes the print
        // order, and cutting one link also drops what hangs after it.
        servicos->addBand(report::BandKind::Summary, "ppSummaryServico", 1).subReport = docs;

        // The vehicles and their owners.
        auto* veiculos = new report::Report();
        pipelinesConferencia_.push_back(std::make_unique<report::DatasetPipeline>(*Q_DacteTransportador));
        veiculos->pipeline = pipelinesConferencia_.back().get();
        // A Title band in spite of its name, so the caption heads the vehicle list once instead of
        // repeating per vehicle.
        report::Band& vh = veiculos->addBand(report::BandKind::Title, manual ? "ppDetailBand15" : "ppDetailBand4", 5);
        negrito(vh.label("lblVeiculos", 0, 0, 190, 5, "VEÍCULOS")).font.size = 7;
        // Opened at the start of this report rather than in a band event, so the rows of the
        // current CT-e are in place before the detail band goes through them.
        veiculos->beforeStart = [this](report::Report&) { ppDetailBand4BeforePrint(); };
        report::Band& vd = veiculos->addBand(report::BandKind::Detail, "ppDetailBandVeiculo", 4);
        vd.dataText("ppDBPlaca", 0, 0, 25, 4, "PLACA").font.size = 8;
        vd.dataText("ppDBUfVeiculo", 25, 0, 10, 4, "UF").font.size = 8;
        vd.dataText("ppDBRenavam", 35, 0, 30, 4, "RENAVAM").font.size = 8;
        vd.dataText("ppDBProprietario", 65, 0, 80, 4, "PROPRIETARIO_NOME").font.size = 8;
        vd.dataText("ppDBProprietarioCnpj", 145, 0, 45, 4, "PROPRIETARIO_CPF_CNPJ").font.size = 8;
        subRelatoriosConferencia_.emplace_back(veiculos);
        docs->addBand(report::BandKind::Summary, "ppSummaryDocumentos", 1).subReport = veiculos;
        h.subReport = servicos;
        return r;
    };
    // The titles and logo names here must agree with ppHeaderBand1BeforePrint, which recognises
    // the typed-in layout by comparing addresses with ppRCT.
    DacteConferencia = layout("DACTE", "ppImageDacte", false);
    ppRCT = layout("DACTE - Digitação", "ppImage4", true);
}

// Runs before each CT-e is printed and prepares what its nested reports will read, so
// Q_DacteConferencia must be on the record being printed. The vehicles are not loaded here but
// when their own report starts.
void TF_eDoc::ppHeaderBand1BeforePrint(report::Report& relatorio) {
    const bool manual = &relatorio == ppRCT.get();
    // Each layout has its own picture item and therefore its own loaded flag; with a shared flag,
    // loading one logo would mark the other as done.
    carregarLogo(relatorio, manual ? "ppImage4" : "ppImageDacte", manual ? logoRCTCarregado_ : logoDacteCarregado_);
    // Each query is closed before its new ID_CTE is bound and then reopened; otherwise the
    // documents and components of the previous CT-e would be printed under this one.
    for (data::Query* q : {Q_DocDacte, Q_ServicoDacte}) {
        q->close();
        q->paramByName("ID_CTE").setValue(Q_DacteConferencia->fieldValue("ID_CTE"));
        q->open();
    }
    // Counts printed CT-e, not sheets, and the two layouts share the counter. Starting from zero,
    // the third CT-e reads 1/3. This function only adds to it, so a new print run continues the
    // numbering unless the counter is set back first.
    ++paginaDacte_;
    if (report::Item* p = relatorio.item("ppLabelPagina")) p->text = "1/" + std::to_string(paginaDacte_);
}

// Serves both layouts. It takes the id from the main query's current record, so it depends on that
// query not moving until the vehicles are printed.
void TF_eDoc::ppDetailBand4BeforePrint() {
    Q_DacteTransportador->close();
    Q_DacteTransportador->paramByName("ID_CTE").setValue(Q_DacteConferencia->fieldValue("ID_CTE"));
    Q_DacteTransportador->open();
}

// Called for each document row. All three items are set every time, since a band's items are
// reused and a value hidden for one row would stay hidden on the next. With a key only the key
// text shows; without one, the series/number and the RETIRADA_CNPJ column show instead.
void TF_eDoc::ppDetailBand6BeforePrint(report::Band& b) {
    const bool semChave = Q_DocDacte->fieldByName("NFE_CHAVE_ACESSO").isNull();
    b.item("ppDBDocumentoDescricao").visible = semChave;
    b.item("ppDBcpfEmitente").visible = semChave;
    b.item("ppDBChave").visible = !semChave;
}

// NFS-e --------------------------------------------------------------------------------

void TF_eDoc::criaConferenciaNFSe() {
    // Takes its own copy of the NF-e selection SQL, so Q_NFeSelecionada must exist before this
    // runs, and later changes to either text do not reach the other query.
    Q_NFSeSelecionada = consulta(*this, "Q_NFSeSelecionada", Q_NFeSelecionada->sql);
    // Reads its ids from CLAUSULA_IN under key 5, the same key the DACTE query uses when :manual
    // is not 1, so the list must hold invoice ids when this query is opened. SUBSTR limits the
    // status description to 100 characters.
    Q_DanfeConferenciaNFSe = consulta(*this, "Q_DanfeConferenciaNFSe", {
        "SELECT V.*, SUBSTR(KALDO_NFE.DESCRICAO_SITUACAO(V.SITUACAO), 1, 100) DESCRICAO_SITUACAO",
        "  FROM KALDO_NFE.VW_NFE2 V",
        " WHERE V.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 5)",
        " ORDER BY V.NUMERO_DOCUMENTO"});
    // Duplicates with a null or zero amount are left out, so an invoice without instalments to
    // collect yields no rows.
    Q_DanfeConferenciaFatura = consulta(*this, "Q_DanfeConferenciaFatura", {
        "SELECT NDUP, VDUP, DVENC FROM KALDO_NFE.VW_FATURA2",
        " WHERE ID_NOTA_FISCAL = :id_nota_fiscal AND NVL(VDUP, 0) > 0",
        " ORDER BY NDUP"});

    RelatorioNFSe = std::make_unique<report::Report>();
    report::Report& r = *RelatorioNFSe;
    r.title = "NFS-e";
    pipelinesConferencia_.push_back(std::make_unique<report::DatasetPipeline>(*Q_DanfeConferenciaNFSe));
    r.pipeline = pipelinesConferencia_.back().get();
    // The logo is loaded once as the report starts, not per invoice, and logoNFSeCarregado_ is
    // kept apart from the flags of the DACTE layouts.
    r.beforeStart = [this](report::Report& rel) { carregarLogo(rel, "ppImage5", logoNFSeCarregado_); };
    report::Band& t = r.addBand(report::BandKind::Detail, "ppDetailBandNFSe", 50);
    negrito(t.label("ppLabelNFSe", 0, 0, 150, 7, "NFS-e - Documento para Conferência")).font.size = 14;
    imagem(t, "ppImage5");
    campo(t, "Prestador", 0, 14, 150, "PRESTADOR DO SERVIÇO", "EMIT_NOME");
    campo(t, "PrestadorCnpj", 0, 22, 60, "CNPJ", "EMIT_CNPJ");
    campo(t, "Rps", 62, 22, 30, "RPS", "NUMERO_DOCUMENTO");
    campo(t, "SerieRps", 94, 22, 20, "SÉRIE", "SERIE");
    campo(t, "EmissaoNFSe", 116, 22, 40, "EMISSÃO", "DATA_EMISSAO");
    campo(t, "Tomador", 0, 30, 150, "TOMADOR DO SERVIÇO", "NOME_DEST");
    campo(t, "TomadorCnpj", 0, 38, 60, "CNPJ/CPF", "DEST_CPF_CNPJ");
    campo(t, "SituacaoNFSe", 62, 38, 60, "SITUAÇÃO", "DESCRICAO_SITUACAO");
    // The format is given here because, unlike the DACTE query, this one has no afterOpen that
    // sets display formats.
    campo(t, "TotalNFSe", 124, 38, 40, "VALOR TOTAL", "VALOR_TOTAL", "#,0.00");

    // The services, then the duplicates.
    auto* itens = new report::Report();
    // Q_DanfeConferenciaItem is not created in this function and must already exist here, since
    // the pipeline is built from a dereferenced pointer.
    pipelinesConferencia_.push_back(std::make_unique<report::DatasetPipeline>(*Q_DanfeConferenciaItem));
    itens->pipeline = pipelinesConferencia_.back().get();
    report::Band& ih = itens->addBand(report::BandKind::Title, "ppDetailBand19", 5);
    negrito(ih.label("lblServicos", 0, 0, 190, 5, "DISCRIMINAÇÃO DOS SERVIÇOS")).font.size = 7;
    // The title band comes before the service rows, which makes its event the place to load the
    // items of the current invoice.
    ih.beforePrint = [this](report::Band&, int) { ppDetailBand19BeforePrint(); };
    report::Band& id = itens->addBand(report::BandKind::Detail, "ppDetailBandServicoNFSe", 5);
    id.dataText("ppDBServico", 0, 0, 140, 5, "DESCRICAO").font.size = 8;
    id.dataText("ppDBServicoTotal", 150, 0, 40, 5, "VALOR_TOTAL", "#,0.00").align = report::Align::Right;
    subRelatoriosConferencia_.emplace_back(itens);

    auto* faturas = new report::Report();
    pipelinesConferencia_.push_back(std::make_unique<report::DatasetPipeline>(*Q_DanfeConferenciaFatura));
    faturas->pipeline = pipelinesConferencia_.back().get();
    report::Band& fh = faturas->addBand(report::BandKind::Title, "ppGroupHeaderBand9", 5);
    negrito(fh.label("lblFaturas", 0, 0, 190, 5, "DUPLICATAS")).font.size = 7;
    fh.beforePrint = [this](report::Band&, int) { ppGroupHeaderBand9BeforePrint(); };
    report::Band& fd = faturas->addBand(report::BandKind::Detail, "ppDetailBandFatura", 5);
    fd.dataText("ppDBNDup", 0, 0, 30, 5, "NDUP").font.size = 8;
    fd.dataText("ppDBVDup", 30, 0, 30, 5, "VDUP", "#,0.00").align = report::Align::Right;
    fd.dataText("ppDBDVenc", 62, 0, 30, 5, "DVENC").font.size = 8;
    subRelatoriosConferencia_.emplace_back(faturas);
    // Same chaining as in the DACTE: the invoice band shows the services, and their summary shows
    // the duplicates, so these print after the last service.
    itens->addBand(report::BandKind::Summary, "ppSummaryItensNFSe", 1).subReport = faturas;
    t.subReport = itens;
}

// Reloads the service rows for the invoice on which Q_DanfeConferenciaNFSe stands. The close comes
// first so the new id takes effect on open and no items of the previous invoice remain.
void TF_eDoc::ppDetailBand19BeforePrint() {
    Q_DanfeConferenciaItem->close();
    Q_DanfeConferenciaItem->paramByName("id_nota_fiscal").setValue(Q_DanfeConferenciaNFSe->fieldValue("ID_NOTA_FISCAL"));
    Q_DanfeConferenciaItem->open();
}

// Does for the duplicates what ppDetailBand19BeforePrint does for the services, and likewise
// relies on the main query still being on the invoice in print.
void TF_eDoc::ppGroupHeaderBand9BeforePrint() {
    Q_DanfeConferenciaFatura->close();
    Q_DanfeConferenciaFatura->paramByName("id_nota_fiscal").setValue(Q_DanfeConferenciaNFSe->fieldValue("ID_NOTA_FISCAL"));
    Q_DanfeConferenciaFatura->open();
}
