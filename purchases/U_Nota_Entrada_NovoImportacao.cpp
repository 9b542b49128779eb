// The tab "Importação XML": the fiscal documents received for the company, the recipient's
// manifestation, the forced XML export, ignoring documents, the history and export windows,
// and a purchase invoice generated from a received document.
#include <algorithm>
#include <stdexcept>

#include "framework/routines/Arquivos.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/net/Http.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "purchases/DocumentoRecebido.h"
#include "purchases/Manifestacao.h"
#include "framework/routines/Verificacoes.h"
#include "purchases/RegrasNotaEntrada.h"
#include "purchases/U_HistoricoManifesto.h"
#include "purchases/U_Nota_Entrada_ExportarXml.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"
#include "purchases/U_Notas_Destinadas_Mde.h"

using data::Value;
using nota_entrada::campo;
using nota_entrada::reabre;
using nota_entrada::texto;

namespace {

// Columns default to visible and to band 0. The pointer is returned so the caller can go on to set
// what differs, such as readOnly, a check box kind or a button.
ui::GridColumn* coluna(ui::GridView* v, const char* campo, const char* titulo, bool visivel = true, int banda = 0) {
    ui::GridColumn* c = v->addColumn(campo, titulo);
    c->visible = visivel;
    c->band = banda;
    return c;
}

// Walks every row of a list with its controls disabled and comes back to the row it was
// on, also after an error.
template <class F>
void percorre(data::Dataset& d, F&& passo) {
    // On a closed or empty list the step is not run at all, so marcadas returns an empty vector
    // and the counts built on it are 0.
    if (!d.active() || d.isEmpty()) return;
    d.disableControls();
    // The position is kept as a record number, so the step may edit rows but must not insert,
    // delete or reorder them, or the walk would end on another row.
    const int atual = d.recNo();
    try {
        d.first();
        while (!d.eof()) {
            passo(d);
            d.next();
        }
    } catch (...) {
        // The row is restored before the controls are enabled again, so the grid does not show the
        // last row visited. Both exits keep this order.
        d.setRecNo(atual);
        d.enableControls();
        throw;
    }
    d.setRecNo(atual);
    d.enableControls();
}

void marca(data::Dataset& d, int valor) {
    // A row that already has the value is left alone, so marking everything twice does not put
    // each row through edit and post again.
    if (d.fieldByName("CHECK").asInteger() == valor) return;
    d.edit();
    d.fieldByName("CHECK").setInteger(valor);
    d.post();
}

} // namespace

// Builds the tab in dependency order: queries and calculated fields, then panels and buttons, then
// the grid bound to DS_ImportaXML, and last the handlers, which use the controls made before them.
// The import window is not opened from here directly but through the abreImportacaoDocumento
// callback.
void TF_Nota_Entrada_Novo::criaImportacaoXML() {
    Q_ImportaXML = create<data::Query>("Q_ImportaXML");
    Q_ImportaXML->sql = nota_entrada::sqlImportaXML();
    UpImportaXML = create<data::UpdateSql>("UpImportaXML");
    UpImportaXML->modifySql = {"/*PRG #1753*/ UPDATE KALDO_FIS.MDE_CONSULTARETORNO SET CHAVE = :CHAVE",
                               " WHERE ID_MDECONSULTARETORNO = :OLD_ID_MDECONSULTARETORNO"};
    // With cached updates a tick posted by marca stays in the client's cache instead of running
    // the UPDATE row by row. That statement sets only CHAVE, so CHECK is a working mark of the
    // list and not stored data.
    Q_ImportaXML->setCachedUpdates(true);
    Q_ImportaXML->setUpdateObject(UpImportaXML);
    // The query does not deliver these columns or VALORTOTAL. importaXmlCalcFields fills them from
    // CNPJ_MDE, NOME_MDE and VALOR_MDE, or from the stored XML of a CT-e.
    for (const char* n : {"CNPJ", "NOMEEMITENTE"})
        Q_ImportaXML->addField(n, data::FieldType::String, 255, data::FieldKind::Calculated);
    Q_ImportaXML->addField("VALORTOTAL", data::FieldType::Float, 0, data::FieldKind::Calculated)
        .setDisplayFormat("###,###,##0.00");
    Q_ImportaXML->onCalcFields = [this](data::Dataset& d) { importaXmlCalcFields(d); };
    DS_ImportaXML = create<data::DataSource>("DS_ImportaXML");
    DS_ImportaXML->setDataSet(Q_ImportaXML);
    Q_ParametrosEDoc = create<data::Query>("Q_ParametrosEDoc");
    Q_ParametrosEDoc->sql = nota_entrada::sqlParametrosEDoc();
    // Takes the history row with the highest id for the key as the latest answer.
    // EnviaManifestacao opens it right after each call to the procedure, so the reply it shows
    // depends on ids growing with time.
    Q_ResultadoCiencia = create<data::Query>("Q_ResultadoCiencia");
    Q_ResultadoCiencia->sql = {"/* PRG# 1753 */ SELECT H.WEBSERVICE_RETORNO FROM KALDO_NFE.HISTORICO_MANIFESTO H",
                               " WHERE H.ID_HISTORICO_MANIFESTO = (SELECT MAX(H2.ID_HISTORICO_MANIFESTO)",
                               "   FROM KALDO_NFE.HISTORICO_MANIFESTO H2 WHERE H2.CHAVE_ACESSO = :CHAVE)"};
    // Finds a purchase invoice with the same access key in the same company. ImportaXMLNotaEntrada
    // uses it to refuse a second entry for an NF-e.
    Q_ConsultaNota = create<data::Query>("Q_ConsultaNota");
    Q_ConsultaNota->sql = {"/* PRG# 1753 */ SELECT * FROM KALDO_MAT.NOTA_ENTRADA",
                           " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND CHAVE_ACESSO_NFE = :CHAVE"};

    auto* topo = create<ui::Panel>("pnFiltrosImportacao", tsImportacaoXML);
    topo->setAlign(ui::Align::Top);
    lbPeriodoEmissao = create<ui::Label>("lbPeriodoEmissao", topo, "Período Emissão");
    cxDataInicial = create<ui::DateEdit>("cxDataInicial", topo);
    cxDataFinal = create<ui::DateEdit>("cxDataFinal", topo);
    b_mde = create<ui::Button>("b_mde", topo, "Manifestação");
    b_mde->setHint("Manifestação");
    btnForcarDownloadXML = create<ui::Button>("btnForcarDownloadXML", topo, "Forçar importação");
    btnForcarDownloadXML->setHint("Forçar importação do XML");
    btnIgnorarImportacao = create<ui::Button>("btnIgnorarImportacao", topo, "Ignorar");
    btnIgnorarImportacao->setHint("Marcar documento como \"Importação de XML ignorada\"");
    btnDesfazerIgnorarImportacao = create<ui::Button>("btnDesfazerIgnorarImportacao", topo, "Desfazer ignorar");
    btnDesfazerIgnorarImportacao->setHint("Desmarcar documento como \"Importação de XML ignorada\"");
    cbExibiDocumentosImportacaoXmllgnorada = create<ui::CheckBox>(
        "cbExibiDocumentosImportacaoXmllgnorada", topo, "Exibir documentos com importação de XML ignorada");
    cxButton2 = create<ui::Button>("cxButton2", topo, "Exportar XML");
    cxButton2->setHint("Exportar XML em pasta local");
    b_importa_nota = create<ui::Button>("b_importa_nota", topo, "&Gerar Nota Entrada");
    b_importa_nota->setHint("Importar XML e Gerar Documento de Entrada");
    cxButton1 = create<ui::Button>("cxButton1", topo, "Carga manual");
    cxButton1->setHint("Fazer carga do XML manualmente");
    cxButton1->setEnabled(false);
    b_download = create<ui::Button>("b_download", topo, "Download");
    b_download->setHint("Forçar download do XML no servidor");
    b_download->setEnabled(false);
    b_SelecionarTodos = create<ui::Button>("b_SelecionarTodos", topo, "Selecionar Todos");
    b_DesmarcarTodos = create<ui::Button>("b_DesmarcarTodos", topo, "Desmarcar Todos");
    b_InverterSelecao = create<ui::Button>("b_InverterSelecao", topo, "Inverter Seleção");
    btnExportaExcel = create<ui::Button>("btnExportaExcel", topo, "Excel");
    btnExportaExcel->setHint("Exportar para Excel");

    auto* rodape = create<ui::Panel>("pnResultado", tsImportacaoXML);
    rodape->setAlign(ui::Align::Bottom);
    lbPendente = create<ui::Label>("lbPendente", rodape, "Pendente");
    // The legend labels are also the colour table of the grid: coresImportacao takes a row's font
    // colour from them, so a colour changed here changes the legend and the rows together.
    lbPendente->setFontColor(ui::clRed);
    lbManifestado = create<ui::Label>("lbManifestado", rodape, "Manifestado");
    lbManifestado->setFontColor(ui::clFuchsia);
    lbManifestadoConfirmado = create<ui::Label>("lbManifestadoConfirmado", rodape, "Manifestado e Confirmado");
    lbManifestadoConfirmado->setFontColor(ui::clGreen);
    lbManifestadoDesconhecimento = create<ui::Label>(
        "lbManifestadoDesconhecimento", rodape, "Manifestado - Desconhecimento ou Operação não realizada");
    lbManifestadoDesconhecimento->setFontColor(ui::clBlack);
    lbXmlBaixado = create<ui::Label>("lbXmlBaixado", rodape, "XML Baixado");
    lbXmlBaixado->setFontColor(ui::clBlue);
    ProgressBar1 = create<ui::ProgressBar>("ProgressBar1", rodape);
    ProgressBar1->setVisible(false);
    redtResultado = create<ui::Memo>("redtResultado", rodape);
    redtResultado->setReadOnly(true);
    redtResultado->scrollBars = true;
    OpenDialog1 = create<ui::OpenDialog>("OpenDialog1");
    OpenDialog1->filter = "xml|*.xml";

    grd_ImportacaoXml = create<ui::Grid>("grd_ImportacaoXml", tsImportacaoXML);
    grd_ImportacaoXml->setAlign(ui::Align::Client);
    view_ImportacaoXml = create<ui::GridView>("view_ImportacaoXml");
    grd_ImportacaoXml->setView(view_ImportacaoXml);
    view_ImportacaoXml->setDataSource(DS_ImportaXML);
    // The band number given to coluna is an index into this list: 0 holds the tick, status, number
    // and total, 1 the issuer's two columns, 2 the rest. A band inserted in the middle would shift
    // the columns of those after it.
    view_ImportacaoXml->bands = {{"", 0, true}, {"Emitente", 0, true}, {"", 0, true}};
    ui::GridColumn* tick = coluna(view_ImportacaoXml, "CHECK", " ");
    tick->kind = ui::ColumnKind::CheckBox;
    // Runs after each change of a tick and passes the species of the current row, which is
    // compared with that of the ticked rows.
    tick->onChange = [this] { ValidaEspecieSelecionada(texto(*Q_ImportaXML, "ESPECIE")); };
    for (const char* n : {"SITUACAO", "SERIE", "NNF", "VALORTOTAL"}) {
        static const std::map<std::string, const char*> titulos = {
            {"SITUACAO", "Situação"}, {"SERIE", "Série"}, {"NNF", "Documento"}, {"VALORTOTAL", "Valor Total"}};
        // at() throws when a name has no title, so a column added to the loop needs an entry in
        // the map too.
        coluna(view_ImportacaoXml, n, titulos.at(n))->readOnly = true;
    }
    coluna(view_ImportacaoXml, "CNPJ", "CNPJ / CPF", true, 1)->readOnly = true;
    coluna(view_ImportacaoXml, "NOMEEMITENTE", "Nome Emitente", true, 1)->readOnly = true;
    const std::pair<const char*, const char*> resto[] = {{"XML", "XML"},        {"DTEMISSAO", "Emissão"},
                                                          {"ESPECIE", "Esp."},   {"MDEDESCRICAO", "MDe"},
                                                          {"CHAVE", "Chave"},    {"MULTICTE", "Multi Cte"}};
    for (auto [n, t] : resto) coluna(view_ImportacaoXml, n, t, true, 2)->readOnly = true;
    // the last event, and the history's button for a document with a manifestation
    ui::GridColumn* mde = view_ImportacaoXml->columnByFieldName("MDEDESCRICAO");
    mde->buttons = {"..."};
    mde->cellHint = "Clique aqui para visualizar os Detalhes da Manifestação";
    mde->buttonHints = {"Histórico de Manifesto"};
    // The button appears only for the exact texts "Sim" and "Sim/Confirmado" in the hidden MDE
    // column. Any other value leaves the cell without access to the history.
    mde->showButtons = [this](int linha) {
        std::string m = data::valueAsString(view_ImportacaoXml->value(linha, "MDE"));
        return m == "Sim" || m == "Sim/Confirmado";
    };
    mde->onButtonClick = [this](int) { cxEditRepository1ButtonItem1PropertiesButtonClick(); };
    // These columns are not displayed, but the row colours and the history button read MDE,
    // CADASTRADO, EVENTO and CIENCIAOPERACAO_CONFIRMADA from the grid by name, so removing one
    // affects them.
    for (const char* n : {"AUTORIZACAO", "MDE", "CADASTRADO", "EVENTO", "DESTINATARIO", "ARQUIVO_XML_INVALIDO",
                          "CIENCIAOPERACAO_CONFIRMADA", "ID_MDECONSULTARETORNO"})
        coluna(view_ImportacaoXml, n, n, false, 2);
    view_ImportacaoXml->onCustomDrawCell = [this](ui::CellDraw& c) { coresImportacao(c); };
    // The forced import follows the current row, not the ticks: it is enabled only while that
    // row's XML column says "Não", and is disabled on a closed or empty list.
    Q_ImportaXML->afterScroll = [this](data::Dataset& d) {
        btnForcarDownloadXML->setEnabled(d.active() && !d.isEmpty() && texto(d, "XML") == "Não");
    };

    b_mde->onClick = [this] { b_mdeClick(); };
    btnForcarDownloadXML->onClick = [this] { btnForcarDownloadXMLClick(); };
    btnIgnorarImportacao->onClick = [this] { btnIgnorarImportacaoClick(); };
    btnDesfazerIgnorarImportacao->onClick = [this] { btnDesfazerIgnorarImportacaoClick(); };
    cbExibiDocumentosImportacaoXmllgnorada->onClick = [this] { cbExibiDocumentosImportacaoXmllgnoradaClick(); };
    cxButton2->onClick = [this] { cxButton2Click(); };
    b_importa_nota->onClick = [this] { b_importa_notaClick(); };
    cxButton1->onClick = [this] { cxButton1Click(); };
    b_SelecionarTodos->onClick = [this] { MarcarTodos(1); };
    b_DesmarcarTodos->onClick = [this] { MarcarTodos(0); };
    b_InverterSelecao->onClick = [this] { InverterSelecao(); };
    btnExportaExcel->onClick = [this] { btnExportaExcelClick(); };

    // the supplier-document import registers its window when the library loads
    abreImportacaoDocumento = [this](const ImportacaoDocumento& d) {
        // The registration is looked up when the window is opened, not when this form is built, so
        // the order in which the two are set up does not matter as long as it is there by the
        // first import.
        if (!ImportacaoRegistrada()) throw std::logic_error("the supplier-document import is not registered");
        ImportacaoRegistrada()(*this, d);
    };
}

// The holder is a local static, created on first use. A module that registers while static objects
// are still being initialised therefore finds it already constructed, and it writes through the
// returned reference.
TF_Nota_Entrada_Novo::AberturaImportacao& TF_Nota_Entrada_Novo::ImportacaoRegistrada() {
    static AberturaImportacao abertura;
    return abertura;
}

// ---------------------------------------------------------------- list and its columns

std::string TF_Nota_Entrada_Novo::xmlArmazenado(const std::string& chave) {
    // Picks the lowest id among the rows that do have an XML. The filter is repeated in the
    // subselect for this reason: with id 10 empty and id 12 filled, the minimum must be 12, while
    // an unfiltered minimum of 10 would return nothing.
    Value v = U_KALDO::detail::valor({"/* PRG# 1753 */ SELECT X.ARQUIVO_XML FROM KALDO_FIS.MDE_XMLNFE X",
                                      " WHERE X.CHAVE = :CHAVE AND X.ARQUIVO_XML IS NOT NULL",
                                      "   AND X.ID_MDE_XMLNFE = (SELECT MIN(X2.ID_MDE_XMLNFE) FROM KALDO_FIS.MDE_XMLNFE X2",
                                      "                          WHERE X2.CHAVE = :CHAVE AND X2.ARQUIVO_XML IS NOT NULL)"},
                                     {{"CHAVE", Value(rtl::trim(chave))}});
    // An empty string stands for "no XML stored", and both callers test for it. A blob is copied
    // byte by byte, with no character conversion.
    if (v.isNull()) return {};
    if (v.type() == data::ValueType::Blob) return std::string(v.blob().begin(), v.blob().end());
    return data::valueAsString(v);
}

// A CT-e's issuer and total come from its stored XML; an NF-e's from the received row.
void TF_Nota_Entrada_Novo::importaXmlCalcFields(data::Dataset& d) {
    // the row being calculated is read through its fields (the list may not show it yet)
    auto t = [&d](const char* n) { return d.fieldByName(n).isNull() ? std::string() : d.fieldByName(n).asString(); };
    // The received row's own values are the starting point, and they stay in place for an NF-e,
    // for a CT-e without a stored XML and for one whose XML cannot be read.
    std::string cnpj = t("CNPJ_MDE"), nome = t("NOME_MDE");
    Value total = d.fieldByName("VALOR_MDE").value();
    if (t("ESPECIE") == "CTE") {
        std::string chave = t("CHAVE");
        // Calculated fields can be evaluated many times for one row, so the XML text is fetched
        // once per key. An empty result is kept as well, which spares the query for a CT-e without
        // XML but means that one stored later is seen only after the entry leaves xmlCte_.
        auto it = xmlCte_.find(chave);
        if (it == xmlCte_.end()) it = xmlCte_.emplace(chave, xmlArmazenado(chave)).first;
        if (!it->second.empty()) {
            try {
                // Parsing comes before any assignment, so an exception here leaves the three
                // values as the row gave them.
                purchases::DocumentoRecebido doc = purchases::LeDocumentoRecebido(it->second);
                if (!doc.cnpjEmitente.empty()) cnpj = doc.cnpjEmitente;
                if (!doc.nomeEmitente.empty()) nome = doc.nomeEmitente;
                // Issuer and name from the XML replace the row's, but the total only fills a gap:
                // with VALOR_MDE null and 150.00 in the XML the list shows 150.00, with VALOR_MDE
                // at 140.00 it stays at 140.00.
                if (total.isNull()) total = Value(doc.valorTotal);
            } catch (const std::exception&) {
                // a damaged XML shows the received row's own columns
            }
        }
    }
    // A missing tax number is written as null, while a missing name is written as an empty text.
    d.fieldByName("CNPJ").setValue(cnpj.empty() ? Value() : Value(cnpj));
    d.fieldByName("NOMEEMITENTE").setValue(Value(nome));
    d.fieldByName("VALORTOTAL").setValue(total);
}

// The first rule that applies wins: a selected cell is white on navy whatever its status, then a
// struck-out document stays black with no legend colour, and only the remaining rows are coloured
// by the legend.
void TF_Nota_Entrada_Novo::coresImportacao(ui::CellDraw& c) {
    if (c.selected) {
        c.fontColor = ui::clWhite;
        c.brush = ui::clNavy;
        return;
    }
    // Colour and style are set back first, because the cases below change only what they need and
    // the Nenhuma case relies on this black.
    c.fontColor = ui::clBlack;
    c.fontStyle = 0;
    std::string situacao = data::valueAsString(c.valueOf("SITUACAO"));
    if (purchases::DocumentoRiscado(situacao)) {
        c.fontStyle = ui::fsStrikeOut;
        return;
    }
    auto s = [&c](const char* n) { return data::valueAsString(c.valueOf(n)); };
    // The values are passed by position, so their order here must match the fields that
    // LegendaDocumento expects.
    switch (purchases::LegendaDocumento({situacao, s("MDE"), s("XML"), s("CADASTRADO"), s("EVENTO"),
                                         s("CIENCIAOPERACAO_CONFIRMADA")})) {
    case purchases::LegendaImportacao::Pendente: c.fontColor = lbPendente->font().color; break;
    case purchases::LegendaImportacao::Manifestado: c.fontColor = lbManifestado->font().color; break;
    case purchases::LegendaImportacao::ManifestadoConfirmado: c.fontColor = lbManifestadoConfirmado->font().color; break;
    case purchases::LegendaImportacao::ManifestadoDesconhecimento:
        c.fontColor = lbManifestadoDesconhecimento->font().color;
        break;
    case purchases::LegendaImportacao::XmlBaixado: c.fontColor = lbXmlBaixado->font().color; break;
    case purchases::LegendaImportacao::Nenhuma: break;
    }
}

// Of the style bits only bold is used. Pending window messages are handled after each line, so
// progress becomes visible during a long loop, and other events of the form can run inside this
// call.
void TF_Nota_Entrada_Novo::LogResultado(const std::string& linha, ui::Color cor, unsigned estilo) {
    redtResultado->addLine(linha, cor, (estilo & ui::fsBold) != 0);
    ui::processMessages();
}

void TF_Nota_Entrada_Novo::MarcarTodos(int valor) { percorre(*Q_ImportaXML, [valor](data::Dataset& d) { marca(d, valor); }); }

void TF_Nota_Entrada_Novo::InverterSelecao() {
    // Only 1 counts as ticked: 1 becomes 0, and any other value becomes 1.
    percorre(*Q_ImportaXML, [](data::Dataset& d) { marca(d, d.fieldByName("CHECK").asInteger() == 1 ? 0 : 1); });
}

namespace {
// The ticked rows of the list, in list order, as copies of the named columns.
std::vector<std::map<std::string, Value>> marcadas(data::Dataset& d, std::initializer_list<const char*> campos,
                                                   bool soAutorizadas = false) {
    // The values are copied out of the dataset, so callers can keep using them after the cursor
    // moves or the list is refreshed.
    std::vector<std::map<std::string, Value>> r;
    percorre(d, [&](data::Dataset& q) {
        if (q.fieldByName("CHECK").asInteger() != 1) return;
        // The status is compared without regard to case, and ticked rows with another status are
        // skipped silently when soAutorizadas is set.
        if (soAutorizadas && rtl::upper(q.fieldByName("SITUACAO").asString()) != "AUTORIZADA") return;
        std::map<std::string, Value> m;
        for (const char* c : campos) m[c] = q.fieldByName(c).value();
        r.push_back(std::move(m));
    });
    return r;
}
} // namespace

// With no column names each ticked row yields an empty map, so the size of the vector is the
// number of ticks.
int TF_Nota_Entrada_Novo::QtdeSelecionadas() { return int(marcadas(*Q_ImportaXML, {}).size()); }

// Ticked rows that are not authorised are left out: with one authorised and one cancelled document
// ticked the result is 1, and b_importa_notaClick goes on with the authorised one.
int TF_Nota_Entrada_Novo::QtdeSelecionadasAutorizadas() { return int(marcadas(*Q_ImportaXML, {}, true).size()); }

void TF_Nota_Entrada_Novo::ValidaEspecieSelecionada(const std::string& especie) {
    for (auto& m : marcadas(*Q_ImportaXML, {"ESPECIE"}))
        if (data::valueAsString(m["ESPECIE"]) != especie) {
            LogResultado("Não é permitido selecionar NF-e e CTe simultaneamente!", ui::clRed);
            // marcadas has already come back to the row it started from, so the tick removed is
            // that of the current row and the earlier selection stays. One mismatch is enough,
            // hence the return.
            marca(*Q_ImportaXML, 0);
            return;
        }
}

// ---------------------------------------------------------------- e-document manager

void TF_Nota_Entrada_Novo::ConectaEDoc() {
    reabre(*Q_ParametrosEDoc, {{"CODIGO_EMPRESA", Value(empresaSelecionada())}});
    data::Query& p = *Q_ParametrosEDoc;
    const std::pair<const char*, const char*> exigidos[] = {
        {"XML_HOST", "Atenção! Host não configurado!"},     {"XML_PORTA", "Atenção! Porta não configurada!"},
        {"XML_GRUPO", "Atenção! Grupo não configurado!"},   {"XML_USUARIO", "Atenção! Usuario não configurado!"},
        {"XML_SENHA", "Atenção! Senha não configurada!"},   {"EDOC_DELIMITADOR", "Atenção! Delimitador não configurado!"}};
    // All the settings are checked before giving up, so a company without port and password gets
    // both messages in one attempt rather than one after the other.
    bool completo = true;
    for (auto [c, msg] : exigidos)
        if (texto(p, c).empty()) {
            LogResultado(msg, ui::clRed);
            completo = false;
        }
    // Set before the completeness test, so e_delimitador holds a usable value even when the
    // connection is refused.
    e_delimitador = texto(p, "EDOC_DELIMITADOR").empty() ? "|" : texto(p, "EDOC_DELIMITADOR");
    const std::string cnpj = texto(p, "CNPJ");
    if (!completo) {
        IdHTTP1.limpa();
        // The text is the same whichever setting is missing; the lines already logged tell which.
        // The exception also ends the calling operation before anything is sent.
        throw rtl::Exception("Atenção! Host não configurado para CNPJ " + cnpj);
    }
    ServerURL = purchases::EnderecoManager(texto(p, "XML_HOST"), texto(p, "XML_PORTA"));
    IdHTTP1.configura(ServerURL, cnpj, texto(p, "XML_GRUPO"), texto(p, "XML_USUARIO"), texto(p, "XML_SENHA"));
    LogResultado("Conectado no e-Doc (" + ServerURL + "). CNPJ: " + cnpj, ui::clBlack);
}

// ---------------------------------------------------------------- manifestation

void TF_Nota_Entrada_Novo::b_mdeClick() {
    if (!Q_ImportaXML->active() || Q_ImportaXML->isEmpty()) return;
    auto linhas = marcadas(*Q_ImportaXML, {"CHAVE", "ESPECIE", "MDEDESCRICAO"});
    if (linhas.empty()) {
        LogResultado("Nenhuma nota foi selecionada para Manifestar!", ui::clRed);
        return;
    }
    // Must come before the dialog is filled: it opens Q_ParametrosEDoc, from which the time zone
    // is read, and with incomplete settings it throws, so the dialog does not open.
    ConectaEDoc();
    ui::Released<TF_Notas_Destinadas_Mde> dlg(new TF_Notas_Destinadas_Mde(this));
    dlg->edFuso->setText(texto(*Q_ParametrosEDoc, "FUSO_HORARIO"));
    dlg->Memo1->clear();
    std::string especie, primeiraCTe;
    bool primeira = true, misturada = false;
    for (auto& l : linhas) {
        dlg->Memo1->addLine(data::valueAsString(l["CHAVE"]));
        // After the loop this holds the species of the last row. It can stand for the whole
        // selection because ValidaEspecieSelecionada does not let the two species be ticked
        // together.
        especie = data::valueAsString(l["ESPECIE"]);
        if (especie == "CTE") {
            std::string d = rtl::upper(data::valueAsString(l["MDEDESCRICAO"]));
            // Each CT-e is compared with the first one, and only a difference that involves
            // "DESACORDO" counts. "DESACORDO" followed by an empty description is a mixture; two
            // different descriptions that are both something else are not.
            if (primeira) {
                primeiraCTe = d;
                primeira = false;
            } else if (d != primeiraCTe && (d == "DESACORDO" || primeiraCTe == "DESACORDO")) {
                misturada = true;
            }
        }
    }
    redtResultado->clear();
    const int chaves = int(linhas.size());
    // An empty selection has already returned, so in practice this is the upper limit: 50 keys
    // pass and 51 are refused.
    if (chaves < 1 || chaves > 50) {
        LogResultado("Selecione no mímino 1 chave e no máximo 50 chaves.", ui::clRed);
        return;
    }
    ui::ComboBox* eventos = dlg->ComboBox1;
    if (especie != "CTE") {
        eventos->clearItems();
        // For an NF-e the list is rebuilt with the first four events only, so the chosen index, 0
        // to 3, is still the number that TipoEventoManifesto receives.
        for (int i = 0; i < 4; ++i) eventos->addItem(purchases::kEventosDialogo[i]);
        eventos->setItemIndex(0);
        eventos->setEnabled(true);
    } else {
        if (misturada) {
            LogResultado("As chaves selecionadas estão com situação MDe Diferentes. Por favor verifique!", ui::clRed);
            return;
        }
        // The dialog's own list is left as it is here, so positions 4 and 5 are valid. The event
        // follows from the current state: 5 if the documents are already in "DESACORDO", otherwise
        // 4. The box is locked so that it cannot be changed.
        eventos->setItemIndex(primeiraCTe == "DESACORDO" ? 5 : 4);
        eventos->setEnabled(false);
    }
    if (dlg->showModal() != ui::Result_OK) return;
    // The keys are read back from the dialog's memo, not from the copied rows, so what it contains
    // when OK is pressed is what gets sent.
    EnviaManifestacao(especie, dlg->Memo1->lines(), eventos->itemIndex(), dlg->Memo2->text());
}

void TF_Nota_Entrada_Novo::EnviaManifestacao(const std::string& especie, const std::vector<std::string>& chaves,
                                             int evento, const std::string& justificativa) {
    ui::BusyCursor ampulheta;
    redtResultado->clear();
    // The destructor hides the bar on every way out, including an exception from ConectaEDoc or
    // from the procedure call.
    struct EscondeProgresso {
        ui::ProgressBar* p;
        ~EscondeProgresso() { p->setVisible(false); }
    } esconde{ProgressBar1};
    ConectaEDoc();
    // Positions start at 0, so three keys give a maximum of 2 and the last key fills the bar. The
    // lower bound keeps an empty list from giving -1.
    ProgressBar1->max = std::max(0, int(chaves.size()) - 1);
    ProgressBar1->setVisible(true);
    // A CT-e's event list holds only the two disagreement items (4 and 5).
    const std::string tipo = purchases::TipoEventoManifesto(evento);
    int posicao = 0;
    for (const std::string& linha : chaves) {
        std::string chave = rtl::trim(linha);
        ProgressBar1->setPosition(posicao++);
        // A blank line still advances the bar but sends nothing.
        if (chave.empty()) continue;
        const bool cte = especie == "CTE";
        // The reason typed in the dialog is used only for the events that take one; for the others
        // it is dropped and the parameter is bound as null.
        std::string just = purchases::EnviaJustificativa(especie, evento) ? justificativa : std::string();
        if (!cte) {
            LogResultado("Chave: " + chave, ui::clBlack);
            LogResultado("Enviando MDe a Sefaz...", ui::clBlue);
        }
        // The block commits by itself, key by key. If the third of five keys raises an error, the
        // first two remain registered and the last two are not sent.
        U_KALDO::detail::executa(
            {"BEGIN KALDO_FIS.PKG_MDE.MANIFESTO_MDE_INDIVIDUAL(pv_manifesto_tipo => :pv_manifesto_tipo,",
             "  pv_tipo_consulta => :pv_tipo_consulta, pv_chave => :pv_chave, pv_codigo_empresa => :pv_codigo_empresa,",
             "  pv_justificativa => :pv_justificativa); COMMIT; END;"},
            {{"pv_manifesto_tipo", Value(tipo)},
             {"pv_tipo_consulta", Value(cte ? "CTE" : "NFE")},
             {"pv_chave", Value(chave)},
             {"pv_codigo_empresa", Value(empresaSelecionada())},
             {"pv_justificativa", just.empty() ? Value() : Value(just)}});
        reabre(*Q_ResultadoCiencia, {{"CHAVE", Value(chave)}});
        std::string resposta = texto(*Q_ResultadoCiencia, "WEBSERVICE_RETORNO");
        // The delimiter cannot be empty here, since ConectaEDoc throws when EDOC_DELIMITADOR is
        // not filled in. Rejections and exceptions show the service's own text, and an answer of
        // kind Outra adds nothing to the log.
        switch (purchases::InterpretaResposta(resposta, texto(*Q_ParametrosEDoc, "EDOC_DELIMITADOR"))) {
        case purchases::RespostaManifesto::Sucesso: LogResultado("Operação executada com sucesso!", ui::clGreen); break;
        case purchases::RespostaManifesto::JaExecutada: LogResultado("Essa operação já foi executada!", ui::clGreen); break;
        case purchases::RespostaManifesto::Rejeitada:
        case purchases::RespostaManifesto::Excecao: LogResultado(resposta, ui::clRed); break;
        case purchases::RespostaManifesto::Outra: break;
        }
    }
}

// ---------------------------------------------------------------- forced export, ignoring

void TF_Nota_Entrada_Novo::btnForcarDownloadXMLClick() {
    data::Query& q = *Q_ImportaXML;
    if (!q.active() || q.isEmpty()) return;
    q.disableControls();
    // Enables the controls again on every exit, also when the procedure or the refresh throws;
    // otherwise the grid would stay frozen.
    struct Reabilita {
        data::Query& q;
        ~Reabilita() { q.enableControls(); }
    } reabilita{q};
    // Copied before the refresh, because afterwards the cursor may stand on another document and
    // this key is the way back to it.
    const std::string chave = texto(q, "CHAVE");
    U_KALDO::detail::executa(
        {"BEGIN KALDO_FIS.PKG_MDE.PR_EXPORTA_XML(pn_codigo_empresa => :pn_codigo_empresa,",
         "  pv_tipo_consulta => :pv_tipo_consulta, pv_dhemi => :pv_dhemi, pv_nnf => :pv_nnf, pv_chave => :pv_chave,",
         "  pv_nsu => :pv_nsu, pv_handle => :pv_handle); COMMIT; END;"},
        {{"pn_codigo_empresa", campo(q, "CODIGO_EMPRESA")},
         {"pv_tipo_consulta", campo(q, "ESPECIE")},
         {"pv_dhemi", campo(q, "DTEMISSAO")},
         {"pv_nnf", campo(q, "NNF")},
         {"pv_chave", Value(chave)},
         {"pv_nsu", campo(q, "NSU")},
         {"pv_handle", campo(q, "HANDLE")}});
    refresca();
    // The warning appears only if the document is still in the list and still has no XML. If the
    // refresh no longer brings it, there is no message.
    if (q.active() && q.locate("CHAVE", Value(chave)) && texto(q, "XML") == "Não")
        ui::messageDlg("Arquivo de importação não disponivel no eDoc no momento.", ui::MsgType::Warning, ui::Buttons_OK);
}

namespace {
// Works on the row under the cursor, whatever is ticked. The UPDATE goes straight to the table and
// not through the dataset, which is why both callers refresh the list afterwards.
void marcaIgnorada(data::Dataset& q, int valor) {
    U_KALDO::detail::executa({"/* PRG# 1753 */ UPDATE KALDO_FIS.MDE_CONSULTARETORNO SET IGNORAR_IMPORTACAO = :valor",
                              " WHERE ID_MDECONSULTARETORNO = :id"},
                             {{"valor", Value(valor)}, {"id", nota_entrada::campo(q, "ID_MDECONSULTARETORNO")}});
    nota_entrada::gravaSemTransacao();
}
} // namespace

void TF_Nota_Entrada_Novo::btnIgnorarImportacaoClick() {
    if (!Q_ImportaXML->active() || Q_ImportaXML->isEmpty()) return;
    if (ui::messageDlg("Deseja realmente marcar esse documento como \"Importação de XML ignorada\"?",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    marcaIgnorada(*Q_ImportaXML, 1);
    refresca();
}

void TF_Nota_Entrada_Novo::btnDesfazerIgnorarImportacaoClick() {
    if (!Q_ImportaXML->active() || Q_ImportaXML->isEmpty()) return;
    if (ui::messageDlg("Deseja realmente desmarcar esse documento como \"Importação de XML ignorada\"?",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    marcaIgnorada(*Q_ImportaXML, 0);
    refresca();
}

void TF_Nota_Entrada_Novo::cbExibiDocumentosImportacaoXmllgnoradaClick() {
    const bool ignoradas = cbExibiDocumentosImportacaoXmllgnorada->checked();
    // Exactly one of the two buttons is visible, matching what the list shows: "Ignorar" for the
    // normal list, "Desfazer ignorar" when ignored documents are displayed.
    btnIgnorarImportacao->setVisible(!ignoradas);
    btnDesfazerIgnorarImportacao->setVisible(ignoradas);
    // The check box may change while another tab is in front; the refresh is then skipped, so that
    // tab is not reloaded for nothing.
    if (abaAtiva() == purchases::AbaNotaEntrada::ImportacaoXML) refresca();
}

// ---------------------------------------------------------------- history and export windows

void TF_Nota_Entrada_Novo::cxEditRepository1ButtonItem1PropertiesButtonClick() {
    ui::Released<TF_HistoricoManifesto> h(new TF_HistoricoManifesto(this));
    // The same window serves several tabs, and the key's column depends on the tab:
    // CHAVE_ACESSO_NFE among the purchase invoices, CHAVE in the two document lists. Only the
    // invoice tab shows B_Grava and hands over species and company. Any tab other than these two
    // reads from Q_MultiCTE.
    if (abaAtiva() == purchases::AbaNotaEntrada::NotasEntrada) {
        h->B_Grava->setVisible(true);
        h->Q_Historico->paramByName("chave").setString(texto(*Q_Nota_Entrada, "CHAVE_ACESSO_NFE"));
        h->sEspecie = texto(*Q_Nota_Entrada, "ESPECIE");
        h->empresa = std::to_string(empresaSelecionada());
    } else {
        data::Query& lista = abaAtiva() == purchases::AbaNotaEntrada::ImportacaoXML ? *Q_ImportaXML : *Q_MultiCTE;
        h->B_Grava->setVisible(false);
        h->Q_Historico->paramByName("chave").setString(texto(lista, "CHAVE"));
    }
    // The key must be set before this, since the query takes its parameter when it opens.
    h->Q_Historico->open();
    h->showModal();
}

void TF_Nota_Entrada_Novo::cxButton2Click() {
    ui::Released<TF_Nota_Entrada_ExportarXml> x(new TF_Nota_Entrada_ExportarXml(this));
    // The date comes from the database server rather than the workstation, without its time, so
    // both ends of the period are today.
    rtl::DateTime hoje = U_KALDO::ServerDateTime().dateOnly();
    x->DataInicialEd->setDate(hoje);
    x->DataFinalEd->setDate(hoje);
    x->AtualizaDados();
    // The colours are copied from this form's check boxes, so the legend of the export window
    // follows them without a second list of colours.
    const std::pair<ui::Label*, ui::CheckBox*> legendas[] = {
        {x->lbLegendaAbertas, CkbAbertas},         {x->lbLegendaAdvertencias, CkbAdvertencia},
        {x->lbLegendaDivergentes, CkbDivergentes}, {x->lbLegendaCanceladas, CkbCanceladas},
        {x->lbLegendaDenegadas, CkbDenegadas},     {x->lbLegendaFechadas, CkbFechadas}};
    for (auto [label, caixa] : legendas) label->setFontColor(caixa->font().color);
    formataRegistro(*x->Q_Nota_Entrada);
    x->showModal();
}

void TF_Nota_Entrada_Novo::btnExportaExcelClick() {
    if (Q_ImportaXML->active() && !Q_ImportaXML->isEmpty()) U_KALDO::ExportaGridExcel(*grd_ImportacaoXml);
}

// ---------------------------------------------------------------- purchase invoice from a document

std::string TF_Nota_Entrada_Novo::ValidaSituacaoDocumento(const std::string& situacao) {
    // An empty text means the document is allowed; anything else is the reason for refusing it.
    return rtl::upper(situacao) == "CANCELADA" ? "Operação não permitida, a Nota está Cancelada." : "";
}

// Generates the entry for exactly one ticked and authorised document. The checks run from the
// cheapest to the import itself, each refusal logs its own reason, and the list is refreshed at
// the end in either case.
void TF_Nota_Entrada_Novo::b_importa_notaClick() {
    const int n = QtdeSelecionadasAutorizadas();
    if (n == 0) {
        LogResultado("Nenhuma nota foi selecionada para gerar a entrada!", ui::clRed);
        return;
    }
    if (n > 1) {
        const char* msg = "Não é permitido selecionar mais que 1 nota simultaneamente!";
        LogResultado(msg, ui::clRed);
        ui::messageDlg(msg, ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    data::Database& db = data::Database::byName("Data_Base");
    // A transaction still open is committed, not rolled back, so pending changes on this
    // connection become permanent before the import starts.
    if (db.inTransaction()) db.commit();
    redtResultado->clear();
    // front() needs at least one row. It has one because this uses the same filter as the count
    // above, which was exactly 1, so the two filters must stay alike.
    auto linha = marcadas(*Q_ImportaXML,
                          {"CHAVE", "XML", "EVENTO", "NNF", "ESPECIE", "SITUACAO", "ID_MDECONSULTARETORNO", "CODIGO_EMPRESA"},
                          true)
                     .front();
    auto s = [&linha](const char* c) { return data::valueAsString(linha[c]); };
    const std::string chave = s("CHAVE"), especie = s("ESPECIE");
    // Refusal is the default, and only a successful import clears it. A new check added to the
    // chain therefore ends in the common refusal message without further code.
    bool recusado = true;
    // vLimpaMemo is false only while refresca runs after a refusal. The destructor sets it back to
    // true afterwards, also if the refresh throws.
    struct Restaura {
        TF_Nota_Entrada_Novo& b;
        ~Restaura() { b.vLimpaMemo = true; }
    } restaura{*this};
    if (s("XML") == "Não") {
        LogResultado("XML não encontrado! Chave de acesso: " + chave, ui::clRed);
    } else {
        // The status is asked for again by key, because the one in the list may be out of date.
        // The reply is searched for a word rather than compared, and cancellation is tested first,
        // so a reply containing both words counts as cancelled.
        std::string situacao = data::valueAsString(U_KALDO::detail::valor(
            {"SELECT kaldo_fis.pkg_mde.fn_situacao_chave(:pn_cod_empresa, :pv_tipo_consulta,:pv_chave) vv_retorno FROM DUAL"},
            {{"pn_cod_empresa", linha["CODIGO_EMPRESA"]},
             {"pv_tipo_consulta", Value(rtl::upper(especie))},
             {"pv_chave", Value(chave)}}));
        if (situacao.find("CANCELADA") != std::string::npos) {
            // The cancellation is written to the received row too, so the refresh at the end can
            // show the new status.
            U_KALDO::detail::executa({"/* PRG# 1753 */ UPDATE KALDO_FIS.MDE_CONSULTARETORNO SET SITUACAO_NFE = 'CANCELADA'",
                                      " WHERE ID_MDECONSULTARETORNO = :id"},
                                     {{"id", linha["ID_MDECONSULTARETORNO"]}});
            nota_entrada::gravaSemTransacao();
            std::string msg = especie != "CTE" ? "Essa NF-e foi cancelada na SEFAZ! Chave de acesso: " + chave
                                               : "Esse CT-e foi cancelado na SEFAZ! Chave de acesso: " + chave;
            LogResultado(msg, ui::clRed);
            ui::messageDlg(msg, ui::MsgType::Warning, ui::Buttons_OK);
        } else if (situacao.find("AUTORIZADA") == std::string::npos) {
            LogResultado(situacao, ui::clRed);
        } else if (std::string m = ValidaSituacaoDocumento(s("SITUACAO")); !m.empty()) {
            LogResultado(m + " Chave de acesso: " + chave, ui::clRed);
        } else if (purchases::EventoImpedeEntrada(s("EVENTO"))) {
            LogResultado("Não é permitido gerar entrada quando o evento do Manifesto é \"Desconhecimento da Operação\", "
                         "\"Operação não realizada\" ou \"Desacordo(CTe)\"! Chave de acesso: " + chave,
                         ui::clRed);
        } else {
            recusado = !ImportaXMLNotaEntrada(Value(empresaSelecionada()), chave, especie, linha["NNF"]);
        }
    }
    if (recusado) {
        LogResultado("Não foi gerado Entrada para a Chave de acesso: " + chave, ui::clRed);
        LogResultado("", ui::clBlack);
        vLimpaMemo = false;
    }
    refresca();
}

std::string TF_Nota_Entrada_Novo::VersaoXML(const std::string& xml, const std::string& especie) {
    // Any species other than "NFE" is read with the CT-e rule.
    return especie == "NFE" ? purchases::VersaoXMLNFe(xml) : purchases::VersaoXMLCTe(xml);
}

namespace {
// A CT-e of another layout is told with the NF-e's wording.
constexpr const char* kVersaoNaoSuportada = "Versão de XML não suportada! Apenas permitida versão 4.00 do layout da NFe!";
} // namespace

bool TF_Nota_Entrada_Novo::PreparaImportacaoCTe(const std::string& xml) {
    std::string versao = VersaoXML(xml, "CTE");
    // The version is compared as text, so "4.00" passes and "4.0" does not. A CT-e may also be
    // 3.00, unlike an NF-e.
    if (versao != "4.00" && versao != "3.00") {
        LogResultado(kVersaoNaoSuportada, ui::clRed);
        return false;
    }
    // The result is not kept: the call is made for its exception. An unreadable document throws
    // here and is reported by the catch in ImportaXMLNotaEntrada.
    purchases::LeDocumentoRecebido(xml);
    return true;
}

// Returns true only once the import window has been called; each false has already logged its
// reason. The order is: stored XML, version, parsing, then for an NF-e the duplicate and supplier
// checks.
bool TF_Nota_Entrada_Novo::ImportaXMLNotaEntrada(const Value& empresa, const std::string& chave,
                                                 const std::string& especie, const Value& numero) {
    reabre(*Q_ParametrosEDoc, {{"CODIGO_EMPRESA", empresa}});
    codEmpresa = empresa;
    std::string xml;
    purchases::DocumentoRecebido doc;
    Value fornecedor;
    // Failures in reading or parsing become a logged refusal. The lookups after this block are
    // outside it, so a database error there reaches the caller as an exception.
    try {
        xml = xmlArmazenado(chave);
        if (xml.empty()) {
            LogResultado("Erro ao importar XML da Chave de Acesso: " + chave + " não encontrada!", ui::clRed);
            return false;
        }
        if (especie == "CTE" && !PreparaImportacaoCTe(xml)) return false;
        if (especie == "NFE") {
            if (VersaoXML(xml, "NFE") != "4.00") {
                LogResultado(std::string(kVersaoNaoSuportada) + " Chave de Acesso: " + chave, ui::clRed);
                return false;
            }
        }
        doc = purchases::LeDocumentoRecebido(xml);
    } catch (const std::exception& e) {
        LogResultado(std::string("Erro ao importar XML: ") + e.what() + " - Chave de Acesso: " + chave, ui::clRed);
        return false;
    }
    // Only an NF-e is checked for an existing entry and a registered supplier. A CT-e goes on with
    // fornecedor null.
    if (especie == "NFE") {
        reabre(*Q_ConsultaNota, {{"CODIGO_EMPRESA", codEmpresa}, {"CHAVE", Value(chave)}});
        if (!Q_ConsultaNota->isEmpty()) {
            Value entrada = campo(*Q_ConsultaNota, "DATA_ENTRADA");
            LogResultado("Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\r\rDocumento: " +
                             texto(*Q_ConsultaNota, "NOTA_ENTRADA") + "\r" + "Data de Entrada: " +
                             (entrada.isNull() ? std::string()
                                               : rtl::formatDateTime("dd/mm/yyyy", data::valueAsDateTime(entrada))) +
                             "\r" + "Chave de Acesso: " + chave,
                         ui::clRed);
            return false;
        }
        // The supplier is found by the tax number in the XML, not by the one in the list. If
        // several share it, the lowest code is taken: with 120 and 345 the entry uses 120.
        auto f = U_KALDO::detail::abre({"/* PRG# 1753 */ SELECT F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL FROM KALDO_MAT.FORNECEDOR F",
                                        "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE",
                                        " WHERE E.CPF_CNPJ = :cnpj ORDER BY F.CODIGO_FORNECEDOR"},
                                       {{"cnpj", Value(doc.cnpjEmitente)}});
        if (f->isEmpty()) {
            LogResultado("Fornecedor não cadastrado! Chave de Acesso: " + chave, ui::clRed);
            return false;
        }
        fornecedor = f->fieldByName("CODIGO_FORNECEDOR").value();
    }
    std::string versao = VersaoXML(xml, especie);
    // The earlier tests apply only to the exact texts "CTE" and "NFE". This one covers any other
    // species as well, holding it to the CT-e versions before the window is opened.
    if (especie == "NFE" ? versao != "4.00" : (versao != "3.00" && versao != "4.00")) {
        LogResultado(std::string(kVersaoNaoSuportada) + " Chave de Acesso: " + chave, ui::clRed);
        return false;
    }
    // The window gets both the raw XML and the parsed document, so it need not query or parse
    // again. True is returned whatever the user then does in it, and without a registered window
    // the call throws.
    abreImportacaoDocumento({empresa, texto(*Q_ParametrosEDoc, "UF"), chave, especie, numero, xml, doc, fornecedor});
    return true;
}

void TF_Nota_Entrada_Novo::cxButton1Click() {
    if (!OpenDialog1->execute()) return;
    redtResultado->clear();
    // Configures IdHTTP1 for the selected company and has to run before the post below. Incomplete
    // settings throw, and the file is then not read.
    ConectaEDoc();
    std::string valor;
    try {
        // The content travels as a form field, so characters such as "&", "+" and "<" must be
        // encoded or they would break the field. A file that cannot be read is logged and nothing
        // is sent.
        valor = net::urlEncode(purchases::LeArquivoDocumento(OpenDialog1->fileName));
    } catch (const std::exception& e) {
        LogResultado(e.what(), ui::clRed);
        return;
    }
    LogResultado("Tentando importar arquivo XML para o eDoc...", ui::clBlue);
    std::string resposta;
    try {
        // Any failure of the request is reported with one fixed message, without the exception's
        // own text.
        resposta = IdHTTP1.postFormulario("/ManagerAPIWeb/nfe/importa", "arquivo", valor);
    } catch (const std::exception&) {
        LogResultado("Erro na comunicação com o Manager eDOC", ui::clRed);
        return;
    }
    LogResultado(resposta, ui::clPurple);
    // Success is recognised by "OK" in capitals anywhere in the reply. The document is not added
    // to the list here, so the user is told to search again.
    if (resposta.find("OK") != std::string::npos)
        LogResultado("Atualize a pesquisa (F3), e importe Notas de Entrada.", ui::clBlue);
}
