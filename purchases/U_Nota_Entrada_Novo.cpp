// The browser window: its controls, creation, show and destruction, the purchase-invoice
// record's events (but its checks before posting) and the commands of the "Notas de
// Entrada" tab.
#include "purchases/U_Nota_Entrada_Novo.h"

#include "edoc/U_eDoc.h"
#include "framework/routines/Arquivos.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "purchases/Importacao.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

// Points to the latest browser window created. The constructor sets it, and the destructor clears
// it only if it still points to the window being destroyed, so a newer window keeps its own entry.
TF_Nota_Entrada_Novo* F_Nota_Entrada_Novo = nullptr;

using data::Value;
using nota_entrada::campo;
using nota_entrada::reabre;
using nota_entrada::texto;
using purchases::AbaNotaEntrada;

namespace {

using nota_entrada::consulta;
using nota_entrada::fonte;

// Adds a column and returns it for further setup. Columns made with visivel false are not shown,
// but their values can still be read by field name.
ui::GridColumn* coluna(ui::GridView* v, const char* campo, const char* titulo, bool visivel = true) {
    ui::GridColumn* c = v->addColumn(campo, titulo);
    c->visible = visivel;
    return c;
}

// The situation check boxes in the order of the record query's parameters ABERTA,
// DIVERGENTE, FECHADA, ADVERTENCIA, CANCELADA, DENEGADA, AG_ANALISE, ANALISADO.
struct Situacao {
    const char* parametro;
    const char* codigo;
};
constexpr Situacao kSituacoes[] = {{"ABERTA", "A"},    {"DIVERGENTE", "D"}, {"FECHADA", "F"},    {"ADVERTENCIA", "V"},
                                   {"CANCELADA", "C"}, {"DENEGADA", "R"},   {"AG_ANALISE", "O"}, {"ANALISADO", "L"}};

} // namespace

// Builds the window in dependent order: the queries and data sources come before the tabs whose
// grids bind to them, and the events are assigned once both exist. created() stays last, when
// onCreate and the other handlers are in place.
TF_Nota_Entrada_Novo::TF_Nota_Entrada_Novo(ui::Component* owner) : TF_EntryGrid2(owner) {
    setCaption("Notas Entrada");
    setName("F_Nota_Entrada_Novo");
    setWindowState(ui::WindowState::Maximized);
    F_Nota_Entrada_Novo = this;

    B_Print->setVisible(false);
    Imprime1->visible = false;
    Permissoes1->visible = false;
    BtneDoc = create<ui::Button>("BtneDoc", ToolBar1, "e&Doc");
    BtneDoc->setHint("Abrir gerenciador eDoc");
    // Numbers the toolbar buttons from 0 to 6, with eDoc at 4 between the filter and print.
    // FormShow passes this toolbar to OrdenaBotoesToolBar.
    B_Novo->setTag(0);
    B_Altera->setTag(1);
    B_Exclui->setTag(2);
    B_Filtro->setTag(3);
    BtneDoc->setTag(4);
    B_Print->setTag(5);
    B_Sair->setTag(6);
    eDoc1 = PopupMenu1->addItem("eDoc1", "eDoc");
    ImportaXML1 = PopupMenu1->addItem("ImportaXML1", "Importa XML");
    ExecutaConsulta1 = PopupMenu1->addItem("ExecutaConsulta1", "Executa Consulta", ui::key::F9);
    Localizar1 = PopupMenu1->addItem("Localizar1", "Localizar", ui::key::F3);

    Q_Nota_Entrada = consulta(*this, "Q_Nota_Entrada", nota_entrada::sqlNotaEntrada());
    Upd_Nota_Entrada = create<data::UpdateSql>("Upd_Nota_Entrada");
    nota_entrada::sqlAtualizacaoNotaEntrada(*Upd_Nota_Entrada);
    // With cached updates a posted record waits in the dataset until the updates are applied,
    // which then go through the statements of Upd_Nota_Entrada rather than through the SELECT.
    Q_Nota_Entrada->setCachedUpdates(true);
    Q_Nota_Entrada->setUpdateObject(Upd_Nota_Entrada);
    DS_Nota_Entrada = fonte(*this, "DS_Nota_Entrada", Q_Nota_Entrada);
    Q_Empresa = consulta(*this, "Q_Empresa", nota_entrada::sqlEmpresa());
    DS_Empresa = fonte(*this, "DS_Empresa", Q_Empresa);
    Q_NotaEntradaParametro = consulta(*this, "Q_NotaEntradaParametro",
                                      {"/* PRG# 1753 */ SELECT MASCARA_NUMERO_DOCUMENTO, PERMITE_VARIAS_ORDENS_COMPRA,",
                                       "       UTILIZA_CONSOLE_DIVERGENCIA FROM KALDO_MAT.NOTA_ENTRADA_PARAMETROS",
                                       " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    Q_ConfigKaldo = consulta(*this, "Q_ConfigKaldo",
                             {"/* PRG# 1753 */ SELECT CODIGO_PAIS_EMPRESA, CALCULO_FATURAMENTO FROM KALDO.CONFIG_KALDO"});
    qryFluxoEntrada = consulta(*this, "qryFluxoEntrada",
                               {"/* PRG# 1753 */ SELECT FLUXO_ENTRADA FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    SP_DESCRICAO_SITUACAO_TELAS = create<data::StoredProc>("SP_DESCRICAO_SITUACAO_TELAS");
    SP_DESCRICAO_SITUACAO_TELAS->storedProcName = "KALDO_NFE.DESCRICAO_SITUACAO_TELAS";
    // SITUACAO goes in as a code and comes back as the caption, hence InOut; legendasSituacao
    // therefore has to set it anew before each call.
    SP_DESCRICAO_SITUACAO_TELAS->addParam("SITUACAO", data::ParamDir::InOut, data::FieldType::String);
    SP_DESCRICAO_SITUACAO_TELAS->addParam("COR_LABEL", data::ParamDir::Out, data::FieldType::String);
    Q_BuscaNFOrigem = consulta(*this, "Q_BuscaNFOrigem", nota_entrada::sqlBuscaNFOrigem());

    criaPesquisa();
    pgPrincipal = create<ui::PageControl>("pgPrincipal", this);
    pgPrincipal->setAlign(ui::Align::Client);
    tsNotasEntrada = create<ui::TabSheet>("tsNotasEntrada", pgPrincipal, "Notas de Entrada");
    tsImportacaoXML = create<ui::TabSheet>("tsImportacaoXML", pgPrincipal, "Importação XML");
    tsMultiCte = create<ui::TabSheet>("tsMultiCte", pgPrincipal, "Multi CTe");
    criaNotasEntrada();
    criaImportacaoXML();
    criaMultiCTe();

    Q_Nota_Entrada->beforeOpen = [this](data::Dataset& d) { Q_Nota_EntradaBeforeOpen(d); };
    Q_Nota_Entrada->afterOpen = [this](data::Dataset& d) { Q_Nota_EntradaAfterOpen(d); };
    Q_Nota_Entrada->afterInsert = [this](data::Dataset& d) { Q_Nota_EntradaAfterInsert(d); };
    Q_Nota_Entrada->beforePost = [this](data::Dataset& d) { Q_Nota_EntradaBeforePost(d); };
    Q_Nota_Entrada->afterPost = [this](data::Dataset& d) { Q_Nota_EntradaAfterPost(d); };
    Q_Nota_Entrada->afterScroll = [this](data::Dataset& d) { Q_Nota_EntradaAfterScroll(d); };
    Q_Nota_Entrada->beforeDelete = [this](data::Dataset& d) { Q_Nota_EntradaBeforeDelete(d); };

    B_Novo->onClick = [this] { B_NovoClick(); };
    Novo1->onClick = [this] { B_Novo->click(); };
    BtneDoc->onClick = [this] { BtneDocClick(); };
    eDoc1->onClick = [this] { BtneDocClick(); };
    ImportaXML1->onClick = [this] { btnLocalizaClick(); };
    pgPrincipal->onChange = [this] { pgPrincipalChange(); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onDestroy = [this] { FormDestroy(); };
    // Kept as a callable member, through which BtneDocClick opens the console. The identifier is
    // set before gerenciarNFe, so the console already has it when it starts on the document.
    abreConsoleNFe = [this](std::int64_t id) {
        ui::Released<TF_eDoc> console(new TF_eDoc(this));
        console->tela().vIdentificador = "Ex_F_Nota_Entrada_Novo";
        console->gerenciarNFe(id);
    };
    created();
}

TF_Nota_Entrada_Novo::~TF_Nota_Entrada_Novo() {
    if (F_Nota_Entrada_Novo == this) F_Nota_Entrada_Novo = nullptr;
}

JanelaNotaEntrada& TF_Nota_Entrada_Novo::janela() {
    return F_Nota_Entrada_Detalhe_Novo ? *F_Nota_Entrada_Detalhe_Novo : JanelaNotaEntrada::Nenhuma();
}

void TF_Nota_Entrada_Novo::criaNotasEntrada() {
    auto* filtros = create<ui::Panel>("pnFiltrosNotas", tsNotasEntrada);
    filtros->setAlign(ui::Align::Top);
    lbPeriodoEntrada = create<ui::Label>("lbPeriodoEntrada", filtros, "Período Entrada");
    DataInicialEd = create<ui::DateEdit>("DataInicialEd", filtros);
    DataFinalEd = create<ui::DateEdit>("DataFinalEd", filtros);
    lbSituacao = create<ui::Label>("lbSituacao", filtros, "Situação");
    CkbAbertas = create<ui::CheckBox>("CkbAbertas", filtros, "Abertas");
    CkbDivergentes = create<ui::CheckBox>("CkbDivergentes", filtros, "Divergentes");
    CkbAdvertencia = create<ui::CheckBox>("CkbAdvertencia", filtros, "Advertências");
    CkbCanceladas = create<ui::CheckBox>("CkbCanceladas", filtros, "Canceladas");
    CkbDenegadas = create<ui::CheckBox>("CkbDenegadas", filtros, "Denegadas");
    ChkAgAnalise = create<ui::CheckBox>("ChkAgAnalise", filtros, "* Ag. Análise");
    ChkAnalisado = create<ui::CheckBox>("ChkAnalisado", filtros, "* Analisado");
    CkbFechadas = create<ui::CheckBox>("CkbFechadas", filtros, "Fechadas");
    // Five situations start ticked; cancelled, denied and closed invoices start unticked, so the
    // user must ask for them.
    for (ui::CheckBox* c : {CkbAbertas, CkbDivergentes, CkbAdvertencia, ChkAgAnalise, ChkAnalisado}) c->setChecked(true);
    btn_ExportaExcelNotaEntrada = create<ui::Button>("btn_ExportaExcelNotaEntrada", filtros, "Excel");
    btn_ExportaExcelNotaEntrada->setHint("Exportar para Excel");
    btn_ExportaExcelNotaEntrada->onClick = [this] { btn_ExportaExcelNotaEntradaClick(); };

    grd_NotasEntrada = create<ui::Grid>("grd_NotasEntrada", tsNotasEntrada);
    grd_NotasEntrada->setAlign(ui::Align::Client);
    view_NotasEntrada = create<ui::GridView>("view_NotasEntrada");
    grd_NotasEntrada->setView(view_NotasEntrada);
    view_NotasEntrada->setDataSource(DS_Nota_Entrada);
    view_NotasEntrada->readOnly = true;
    coluna(view_NotasEntrada, "CODIGO_EMPRESA", "Emp.");
    coluna(view_NotasEntrada, "CODIGO_MODELO_DOCUMENTO", "Mod.");
    coluna(view_NotasEntrada, "ESPECIE", "Esp.");
    coluna(view_NotasEntrada, "SERIE", "Série");
    coluna(view_NotasEntrada, "NOTA_ENTRADA", "Documento");
    coluna(view_NotasEntrada, "DESC_SITUACAO", "Situação");
    coluna(view_NotasEntrada, "DESC_FORMA_EMISSAO", "Modo");
    coluna(view_NotasEntrada, "SEQUENCIAL_CATEGORIA_ENTRADA", "Categoria");
    coluna(view_NotasEntrada, "CODIGO_CLIENTE_FORNECEDOR", "Remetente");
    coluna(view_NotasEntrada, "NOME_CLIENTE_FORNECEDOR", "Razão Social");
    coluna(view_NotasEntrada, "DATA_EMISSAO", "Emissão");
    coluna(view_NotasEntrada, "DATA_ENTRADA", "Entrada");
    coluna(view_NotasEntrada, "VALOR_TOTAL", "Valor Total");
    coluna(view_NotasEntrada, "CHAVE_ACESSO_NFE", "Chave de Acesso");
    coluna(view_NotasEntrada, "IMPORTADA_D", "Importada");
    coluna(view_NotasEntrada, "CRIACAO", "Criação");
    // the last event, and the history's button for an imported or confirmed invoice
    ui::GridColumn* mde = coluna(view_NotasEntrada, "ULTIMO_EVENTO", "MDe");
    mde->buttons = {"..."};
    mde->buttonHints = {"Histórico de Manifesto"};
    // Works on the row being drawn, not on the current record, so each row decides for itself
    // whether it has the button.
    mde->showButtons = [this](int linha) {
        return data::valueAsString(view_NotasEntrada->value(linha, "IMPORTADA_D")) == "Sim" ||
               data::valueAsString(view_NotasEntrada->value(linha, "MDE")) == "Sim/Confirmado";
    };
    mde->onButtonClick = [this](int) { cxEditRepository1ButtonItem1PropertiesButtonClick(); };
    coluna(view_NotasEntrada, "MULTICTE", "Multi Cte");
    // Hidden, but needed: coresNotasEntrada picks the row's colour by SITUACAO, and the MDe button
    // test reads MDE. Removing either column would break its reader.
    coluna(view_NotasEntrada, "SITUACAO", "SITUACAO", false);
    coluna(view_NotasEntrada, "SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", false);
    coluna(view_NotasEntrada, "MDE", "MDE", false);
    view_NotasEntrada->onCustomDrawCell = [this](ui::CellDraw& c) { coresNotasEntrada(c); };
    // Goes through the button, so a double click and the toolbar share one path for altering an
    // invoice.
    view_NotasEntrada->onDblClick = [this] { B_Altera->click(); };
    Grid = grd_NotasEntrada;
}

// ---------------------------------------------------------------- creation, show, destruction

void TF_Nota_Entrada_Novo::FormCreate() {
    TF_EntryGrid2::FormCreate();
    // Records whether the window may be used. FormShow and FormDestroy test it, so a window
    // refused below neither sets up its lists nor touches the session's package state.
    vAtivaCadNotaEntrada = true;
    if (data::valueAsInteger(U_KALDO::ConfigValue("ATIVA_NOTA_ENTRADA_UNIFICADA")) != 0) {
        // The three statements are kept as they were built, before a search or filter of this
        // window has changed them.
        SQLOriginalNotaEntrada = Q_Nota_Entrada->text();
        SQLOriginalImportaXML = Q_ImportaXML->text();
        SQLOriginalMultiCTE = Q_MultiCTE->text();
        telaChamadaNotaEntrada = false;
        MainTable = Q_Nota_Entrada;
        if (const auto& cria = JanelaNotaEntrada::Registrado()) F_Nota_Entrada_Detalhe_Novo = cria(*this);
    } else {
        vAtivaCadNotaEntrada = false;
        ui::messageDlg("É necessário configurar o sistema para ativar a utilização da tela! Ative o parâmetro "
                       "\"Ativa Nota de Entrada Unificada\" nas Configurações do Sistema!",
                       ui::MsgType::Error, ui::Buttons_OK);
        // The close is only posted: the rest of this method still runs, with the flag already
        // false.
        postClose();
    }
    if (!Q_Empresa->active()) Q_Empresa->open();
    // The company of the list's first record serves for the layout; if it is missing or not
    // positive, the session's current company takes its place.
    Value empresa = campo(*Q_Empresa, "CODIGO_EMPRESA");
    if (data::valueAsInteger(empresa) <= 0) empresa = U_KALDO::CurrentCompany();
    reabre(*Q_NotaEntradaParametro, {{"CODIGO_EMPRESA", empresa}});
    const bool console = data::valueAsInteger(campo(*Q_NotaEntradaParametro, "UTILIZA_CONSOLE_DIVERGENCIA")) == 1;
    // The two analysis boxes exist only for companies with the divergence console. With them
    // shown, "Fechadas" stands at 1079; without them it moves left to 897 and closes the gap.
    CkbFechadas->setLeft(console ? 1079 : 897);
    ChkAgAnalise->setVisible(console);
    ChkAnalisado->setVisible(console);
    // Both queries were opened just for the layout. FormShow opens the companies again, and the
    // parameters are read again each time the invoice list opens.
    Q_Empresa->close();
    Q_NotaEntradaParametro->close();
}

void TF_Nota_Entrada_Novo::datasDoPeriodo() {
    // Uses the server's date without its time, so a wrong clock on the workstation does not shift
    // the period. The invoice list starts 60 days back: on 31 March of a non-leap year that is 30
    // January. The other five edits get today, so the import and Multi CTe periods start as a
    // single day.
    rtl::DateTime hoje = U_KALDO::ServerDateTime().dateOnly();
    DataInicialEd->setDate(rtl::DateTime(hoje.value - 60));
    for (ui::DateEdit* d : {DataFinalEd, cxDataInicial, cxDataFinal, cxDataInicialMultiCTE, cxDataFinalMultiCTE})
        d->setDate(hoje);
}

void TF_Nota_Entrada_Novo::legendasSituacao() {
    // The database's codes of the screens: open invoices are "D", divergent ones "I".
    const std::pair<ui::CheckBox*, const char*> caixas[] = {
        {CkbAbertas, "D"},    {CkbAdvertencia, "V"}, {CkbDivergentes, "I"}, {CkbCanceladas, "C"},
        {CkbDenegadas, "R"}, {CkbFechadas, "F"},    {ChkAgAnalise, "O"},   {ChkAnalisado, "L"}};
    // One procedure call per box gives both its caption and its colour. SITUACAO is overwritten by
    // the call and COR_LABEL is cleared, so nothing from the previous box carries over. A colour
    // name that cannot be resolved becomes black. The font colour set here is also what
    // coresNotasEntrada paints the rows with, so this must run before the list is drawn.
    for (auto [caixa, codigo] : caixas) {
        SP_DESCRICAO_SITUACAO_TELAS->paramByName("SITUACAO").setString(codigo);
        SP_DESCRICAO_SITUACAO_TELAS->paramByName("COR_LABEL").clear();
        SP_DESCRICAO_SITUACAO_TELAS->execProc();
        caixa->setCaption(SP_DESCRICAO_SITUACAO_TELAS->paramByName("SITUACAO").asString());
        caixa->setFontColor(ui::colorFromName(SP_DESCRICAO_SITUACAO_TELAS->paramByName("COR_LABEL").asString(), ui::clBlack));
    }
}

void TF_Nota_Entrada_Novo::FormShow() {
    // Skipped when FormCreate refused the window. Inside, order counts: the dates, captions and
    // current company must be set before pgPrincipalChange runs the first search with them.
    if (vAtivaCadNotaEntrada) {
        vLimpaMemo = true;
        U_KALDO::OrdenaBotoesToolBar(*ToolBar1);
        pgPrincipal->setActivePageIndex(0);
        lbEmitente->hide();
        btnPesquisaEmitente->hide();
        Word_Search->setWidth(280);
        datasDoPeriodo();
        ComboCampo->setItemIndex(0);
        reabre(*Q_ConfigKaldo);
        vCalculoFaturamento = texto(*Q_ConfigKaldo, "CALCULO_FATURAMENTO");
        legendasSituacao();
        v_ExibeMensagem = true;
        reabre(*Q_Empresa);
        posicionaEmpresaAtual();

        // The list is opened once, by the tab's search below, not by the base.
        data::Query& q = *Q_Nota_Entrada;
        q.close();
        AbreMainTableAoMostrar = false;
        TF_EntryGrid2::FormShow();

        // Sets a state in the database package that FormDestroy puts back to 0; the two calls
        // belong together.
        U_KALDO::detail::executa({"BEGIN KALDO_MAT.PKG_NOTA_ENTRADA.SET_NOTA_SUPRIMENTO(1); COMMIT; END;"});
        v_AprovacaoTituloPagar = false;

        // These parameters belong to the company the database session is set to (GET_EMPRESA), not
        // to the one chosen in the window's combo.
        auto par = U_KALDO::detail::abre(
            {"/* PRG# 1753 */ SELECT UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE, TIPO_EMISSOR,",
             "       NVL(ATIVAR_INTEGRACAO_MULTI_CTE, 0) ATIVAR_INTEGRACAO_MULTI_CTE",
             "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = KALDO.PKG_KALDO.GET_EMPRESA"});
        utiliza_nfe = int(data::valueAsInteger(campo(*par, "UTILIZA_NFE")));
        tipo_ambiente = int(data::valueAsInteger(campo(*par, "IDENTIFICACAO_AMBIENTE_NFE")));
        tipo_emissor = int(data::valueAsInteger(campo(*par, "TIPO_EMISSOR")));
        // NVL turns a missing setting into 0, so the Multi CTe tab shows only where the
        // integration is switched on with 1.
        tsMultiCte->setTabVisible(data::valueAsInteger(campo(*par, "ATIVAR_INTEGRACAO_MULTI_CTE")) == 1);
        // Runs the search of the first tab and sets the buttons. It has to come before the next
        // query, which takes its company from the invoice list opened here.
        pgPrincipalChange();
        reabre(*qryFluxoEntrada, {{"CODIGO_EMPRESA", campo(q, "CODIGO_EMPRESA")}});
        vFluxoEntrada = texto(*qryFluxoEntrada, "FLUXO_ENTRADA");
    }
    // The two buttons exclude each other: while ignored documents are listed, the user can undo
    // the ignoring; otherwise the user can ignore. This also runs for a refused window.
    btnIgnorarImportacao->setVisible(!cbExibiDocumentosImportacaoXmllgnorada->checked());
    btnDesfazerIgnorarImportacao->setVisible(cbExibiDocumentosImportacaoXmllgnorada->checked());
}

void TF_Nota_Entrada_Novo::FormDestroy() {
    TF_EntryGrid2::FormDestroy();
    if (!vAtivaCadNotaEntrada) return;
    try {
        U_KALDO::detail::executa({"BEGIN KALDO_MAT.PKG_NOTA_ENTRADA.SET_NOTA_SUPRIMENTO(0); COMMIT; END;"});
    } catch (const std::exception&) {
        // the connection may be gone when the library shuts down
    }
    if (F_Nota_Entrada_Detalhe_Novo) {
        if (ui::Form* f = F_Nota_Entrada_Detalhe_Novo->Formulario()) f->release();
        F_Nota_Entrada_Detalhe_Novo = nullptr;
    }
}

// ---------------------------------------------------------------- the record's events

void TF_Nota_Entrada_Novo::Q_Nota_EntradaBeforeOpen(data::Dataset&) {
    // Chooses between two optional blocks of the SQL just before it runs. With CHAVE 0 and no
    // ELIMINAR_FILTRO_DATA the DATA block is on, and the period limits the list. With CHAVE 4711,
    // or with ELIMINAR_FILTRO_DATA at 1, DATA stays off and the CHAVE block is used. The key is
    // read before the statement is touched, and parameters the statement lacks are tolerated.
    data::Query& q = *Q_Nota_Entrada;
    Value chave = q.params().find("CHAVE") ? q.paramByName("CHAVE").value() : Value(0);
    U_KALDO::AtivaBlocoSQL(q, {"DATA"}, false);
    const bool semPeriodo = q.params().find("ELIMINAR_FILTRO_DATA") &&
                            data::valueAsInteger(q.paramByName("ELIMINAR_FILTRO_DATA").value()) == 1;
    if (data::valueAsInteger(chave) == 0 && !semPeriodo) U_KALDO::AtivaBlocoSQL(q, {"DATA"}, true);
    else U_KALDO::AtivaBlocoSQL(q, {"CHAVE"}, true);
    // Done last, once the blocks have settled the statement, so that the type is set on the
    // parameter the query will really run with.
    if (data::QueryParam* p = q.params().find("SEQUENCIAL_NOTA_ENTRADA")) {
        p->setParamType(data::ParamDir::In);
        p->setDataType(data::FieldType::Float);
    }
}

void TF_Nota_Entrada_Novo::leParametroNotaEntrada(const Value& empresa) {
    reabre(*Q_NotaEntradaParametro, {{"CODIGO_EMPRESA", empresa}});
}

void TF_Nota_Entrada_Novo::formataRegistro(data::Query& q) {
    // Opened on demand, since the country is needed here and the caller may not have opened the
    // configuration yet.
    if (!Q_ConfigKaldo->active()) Q_ConfigKaldo->open();
    // Only for this country code does the invoice number get the company's mask, both for display
    // and for typing. The mask comes from Q_NotaEntradaParametro, which must already hold the
    // right company.
    if (data::valueAsInteger(campo(*Q_ConfigKaldo, "CODIGO_PAIS_EMPRESA")) == 5860) {
        std::string mascara = texto(*Q_NotaEntradaParametro, "MASCARA_NUMERO_DOCUMENTO");
        if (data::Field* f = q.findField("NOTA_ENTRADA")) {
            f->setDisplayFormat(mascara);
            f->setEditMask(mascara);
        }
    }
    // Fields are looked up with findField, so a query that lacks some of them can be formatted
    // too. Zero shows as 0.00, and 1234.5 gets a thousands separator and two decimals.
    for (const char* n : {"TOTAL_PRODUTOS", "DESCONTOS", "FRETE", "DESPESAS_ACESSORIAS", "VALOR_TOTAL", "VALOR_IPI",
                          "VALOR_SERVICO", "VALOR_TITULO"})
        if (data::Field* f = q.findField(n)) f->setDisplayFormat("###,###,##0.00");
    for (const char* n : {"SUBSTITUICAO_ICMS", "PESO_BRUTO", "PESO_LIQUIDO", "QUANTIDADE_VOLUMES"})
        if (data::Field* f = q.findField(n)) f->setDisplayFormat(",0.00");
    // The mask takes the 44 digits of an NF-e access key and groups them. The 0 after the first
    // semicolon keeps the separators out of the stored value, which stays digits only.
    if (data::Field* f = q.findField("CHAVE_ACESSO_NFE"))
        f->setEditMask("99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_");
}

void TF_Nota_Entrada_Novo::Q_Nota_EntradaAfterOpen(data::Dataset&) {
    // The parameters are read before formataRegistro, because the number mask is taken from them.
    // The company is the selected one or, with the company list closed or without a valid code,
    // the session's current one.
    if (!Q_ConfigKaldo->active()) Q_ConfigKaldo->open();
    std::int64_t empresa = Q_Empresa->active() ? data::valueAsInteger(campo(*Q_Empresa, "CODIGO_EMPRESA")) : 0;
    leParametroNotaEntrada(empresa > 0 ? Value(empresa) : U_KALDO::CurrentCompany());
    formataRegistro(*Q_Nota_Entrada);
}

void TF_Nota_Entrada_Novo::Q_Nota_EntradaAfterInsert(data::Dataset& d) {
    // Fills a new invoice with its starting values, so that the required amounts are 0 and not
    // null when totals are worked out or the record is posted.
    auto f = [&d](const char* n) -> data::Field& { return d.fieldByName(n); };
    f("TIPO_FRETE").setString("C");
    for (const char* n : {"TOTAL_PRODUTOS", "VALOR_SERVICO", "VALOR_TOTAL"}) f(n).setFloat(0);
    // The key is drawn at insert and not at post, so the record can be referred to by it before it
    // is saved.
    f("SEQUENCIAL_NOTA_ENTRADA").setInteger(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_NOTA_ENTRADA"));
    std::int64_t empresa = Q_Empresa->active() ? data::valueAsInteger(campo(*Q_Empresa, "CODIGO_EMPRESA")) : 0;
    Value codigo = empresa != 0 ? Value(empresa) : U_KALDO::CurrentCompany();
    f("CODIGO_EMPRESA").setValue(codigo);
    // One query brings the company's name, state and country into the record. The country then
    // decides the series: code 598 starts with "A", and for other countries the series is left for
    // the user or a later step.
    auto e = U_KALDO::detail::abre({"/* PRG# 1753 */ SELECT E.RAZAO_SOCIAL, E.UF, P.CODIGO_PAIS FROM KALDO_FIS.EMPRESA E",
                                    "  JOIN KALDO_FIS.PAIS P ON P.CODIGO_PAIS = E.ID_PAIS WHERE E.CODIGO_EMPRESA = :e"},
                                   {{"e", codigo}});
    f("RAZAO_SOCIAL_EMPRESA").setValue(campo(*e, "RAZAO_SOCIAL"));
    f("UF_EMPRESA").setValue(campo(*e, "UF"));
    f("CODIGO_PAIS").setValue(campo(*e, "CODIGO_PAIS"));
    if (data::valueAsInteger(campo(*e, "CODIGO_PAIS")) == 598) f("SERIE").setString("A");
    f("CONFERIDA").setString("N");
    f("DATA_ENTRADA").setDateTime(U_KALDO::ServerDateTime().dateOnly());
    f("SENHA").setInteger(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_SENHA_NOTA"));
    for (const char* n : {"SUBSTITUICAO_ICMS", "FRETE", "DESCONTOS", "DESPESAS_ACESSORIAS", "VALOR_IPI", "VALOR_SERVICO"})
        f(n).setFloat(0);
    // Code and text are set as a pair. The grid colours go by the code, while
    // Q_Nota_EntradaAfterPost tests the text, so a change of situation has to update both.
    f("SITUACAO").setString("A");
    f("DESCRICAO_SITUACAO").setString("ABERTA");
    f("ORIGEM").setString("M");
    f("TRANSFERENCIA").setInteger(0);
    f("CODIGO_INDICE").setInteger(1);
    f("IMPORTADA").setInteger(0);
    f("TIPO_DOCUMENTOS_RELACIONADOS").setString("NE");
    for (const char* n : {"RATEIO_MANUAL", "VOUCHER", "VOUCHER_UTILIZADO", "VALOR_RESSARCIMENTO"}) f(n).setInteger(0);
    // B_AlteraClick passes DEVOLUCAO to this same call, so a new invoice starts out like one whose
    // DEVOLUCAO is 0.
    janela().HabilitaFornecedorOuCliente(0);
}

void TF_Nota_Entrada_Novo::Q_Nota_EntradaAfterPost(data::Dataset& d) {
    // Tells the detail window whether category and company are filled in the record just posted.
    janela().NotaGravada(!d.fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").isNull(), !d.fieldByName("CODIGO_EMPRESA").isNull());
    // Marks the linked occurrence report with 'I' when three things hold: the invoice is closed,
    // IMPRIME_NOTA is 0 and a report is linked. A closed invoice with IMPRIME_NOTA 1 leaves the
    // report as it is.
    if (d.fieldByName("DESCRICAO_SITUACAO").asString() == "FECHADA" && data::valueAsInteger(d.fieldValue("IMPRIME_NOTA")) == 0 &&
        !d.fieldByName("ID_BOLETIM_OCORRENCIA_DEV").isNull())
        U_KALDO::detail::executa({"/*PRG #1753*/ UPDATE KALDO_VEN.BOLETIM_OCORRENCIA_DEV SET SITUACAO = 'I'",
                                  " WHERE ID_BOLETIM_OCORRENCIA_DEV = :boletim"},
                                 {{"boletim", d.fieldValue("ID_BOLETIM_OCORRENCIA_DEV")}});
}

void TF_Nota_Entrada_Novo::Q_Nota_EntradaAfterScroll(data::Dataset& d) {
    // The active and empty tests come first, and the && stops there, so IMPORTADA is not read when
    // there is no current record.
    janela().ExibeChaveValidaSefaz(d.active() && !d.isEmpty() && data::valueAsInteger(d.fieldValue("IMPORTADA")) == 1);
}

void TF_Nota_Entrada_Novo::Q_Nota_EntradaBeforeDelete(data::Dataset& d) {
    // An invoice with delivered purchase orders must not be deleted: the count is taken in the
    // database for this key, and one row is enough to refuse.
    Value ordem = U_KALDO::detail::valor(
        {"/* PRG# 1753 */ SELECT COUNT(*) FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial"},
        {{"sequencial", d.fieldValue("SEQUENCIAL_NOTA_ENTRADA")}});
    if (data::valueAsInteger(ordem) > 0) {
        ui::messageDlg("NÃO FOI POSSÍVEL EXCLUIR A NOTA PORQUE POSSUI ORDEM DE COMPRA. EXCLUA A ORDEM DE COMPRA ANTES "
                       "DE EXCLUIR A NOTA",
                       ui::MsgType::Error, ui::Buttons_OK);
        // Abort is a silent exception: it stops the deletion before it happens, without a second
        // message after the one just shown.
        throw rtl::Abort();
    }
}

// ---------------------------------------------------------------- tabs and commands

purchases::AbaNotaEntrada TF_Nota_Entrada_Novo::abaAtiva() const {
    // Any page other than the two tested counts as the invoice tab.
    if (pgPrincipal->activePage() == tsImportacaoXML) return AbaNotaEntrada::ImportacaoXML;
    if (pgPrincipal->activePage() == tsMultiCte) return AbaNotaEntrada::MultiCTe;
    return AbaNotaEntrada::NotasEntrada;
}

void TF_Nota_Entrada_Novo::pgPrincipalChange() {
    AbaNotaEntrada aba = abaAtiva();
    // Changing tabs runs the search of the new tab, except when the import tab already has rows:
    // coming back to it keeps the list and the place in it. An import list that is closed or empty
    // is searched again.
    if (aba != AbaNotaEntrada::ImportacaoXML || !Q_ImportaXML->active() || Q_ImportaXML->isEmpty()) btnLocalizaClick();
    const bool notas = aba == AbaNotaEntrada::NotasEntrada;
    // These commands act on the invoice list, so they are switched off on the other two tabs.
    for (ui::Button* b : {B_Novo, B_Altera, B_Exclui, B_Filtro, BtneDoc}) b->setEnabled(notas);
}

void TF_Nota_Entrada_Novo::B_NovoClick() {
    // A new invoice takes its company from the selection, so with none selected nothing is
    // inserted. The current company is preselected and the combo focused, so the user can simply
    // try again.
    if (empresaSelecionada() == 0) {
        ui::messageBox("Empresa não foi selecionada.", "Informação", ui::MsgType::Information);
        posicionaEmpresaAtual();
        if (Combo_Empresa->canFocus()) Combo_Empresa->setFocus();
        return;
    }
    // the clerk's new invoice is no import: the booked invoice's key no longer stands for the record's
    ImportacaoGravando = false;
    encontrouDivergencia = false;
    janela().LiberaEmpresaParaNovaNota();
    // Comes after the flags are reset and the company is released, so the insert and its events
    // already find the state of a manual entry.
    janela().NovoRegistro(*Q_Nota_Entrada);
}

void TF_Nota_Entrada_Novo::B_AlteraClick() {
    TF_EntryGrid2::B_AlteraClick();
    // The window is prepared and the flags left by an import or an earlier record are reset before
    // AlteraRegistro opens the invoice. DEVOLUCAO then decides whether supplier or customer can be
    // edited.
    janela().PreparaAlteracao();
    ImportacaoGravando = false;
    encontrouDivergencia = false;
    geraCustoMedio = false;
    janela().HabilitaFornecedorOuCliente(int(data::valueAsInteger(campo(*Q_Nota_Entrada, "DEVOLUCAO"))));
    janela().AlteraRegistro(*Q_Nota_Entrada);
}

void TF_Nota_Entrada_Novo::B_ExcluiClick() {
    TF_EntryGrid2::B_ExcluiClick();
    janela().ExcluiRegistro(*Q_Nota_Entrada);
}

void TF_Nota_Entrada_Novo::BtneDocClick() {
    // An invoice without ID_NOTA_FISCAL has no electronic document to manage, so the user gets a
    // message and the console is not opened.
    Value id = campo(*Q_Nota_Entrada, "ID_NOTA_FISCAL");
    if (id.isNull()) {
        ui::messageDlg("Nenhum Documento Selecionado ou Documento Não Possui Uma NFe Correspondente!",
                       ui::MsgType::Information, ui::Buttons_OK);
        return;
    }
    abreConsoleNFe(data::valueAsInteger(id));
    // The console may have changed the document, so the list is read again. Reopening passes
    // through Q_Nota_EntradaBeforeOpen, which chooses the SQL blocks anew.
    Q_Nota_Entrada->close();
    Q_Nota_Entrada->open();
}

void TF_Nota_Entrada_Novo::btn_ExportaExcelNotaEntradaClick() {
    // A closed or empty list is skipped without a message, so no empty sheet is produced.
    if (Q_Nota_Entrada->active() && !Q_Nota_Entrada->isEmpty()) U_KALDO::ExportaGridExcel(*grd_NotasEntrada);
}

void TF_Nota_Entrada_Novo::coresNotasEntrada(ui::CellDraw& c) {
    // The selected row keeps white on navy whatever its situation, since a situation colour might
    // be unreadable on that background.
    if (c.selected) {
        c.fontColor = ui::clWhite;
        c.brush = ui::clNavy;
        return;
    }
    // These are the codes stored in the invoice, which differ from those legendasSituacao sends:
    // here "D" is divergent and "A" open, there "I" and "D". The check box is the link between the
    // two, so a row with "D" gets the colour of CkbDivergentes. A code not listed stays black.
    const std::pair<const char*, ui::CheckBox*> cores[] = {
        {"D", CkbDivergentes}, {"A", CkbAbertas},   {"F", CkbFechadas},  {"V", CkbAdvertencia},
        {"C", CkbCanceladas},  {"R", CkbDenegadas}, {"O", ChkAgAnalise}, {"L", ChkAnalisado}};
    std::string situacao = data::valueAsString(c.valueOf("SITUACAO"));
    c.fontColor = ui::clBlack;
    for (auto [codigo, caixa] : cores)
        if (situacao == codigo) c.fontColor = caixa->font().color;
}

void TF_Nota_Entrada_Novo::GravaLogErroMultiCTE(const std::string& protocolo, const std::string& mensagem) {
    // The current row's TIPO decides which table gets the message; when the list is closed the
    // type is empty and the message goes to ITEM_MULTICTE.
    std::string tipo = Q_MultiCTE->active() ? rtl::upper(texto(*Q_MultiCTE, "TIPO")) : std::string();
    const char* tabela =
        tipo == "MULTICTE COMPLEMENTAR" ? "KALDO_VEN.MULTICTE_COMPLEMENTAR" : "KALDO_VEN.ITEM_MULTICTE";
    // The table name cannot be a bind parameter, so it is joined into the text, from one of the
    // two literals above. Message and protocol are bound.
    U_KALDO::detail::executa({std::string("/*PRG #1753*/ UPDATE ") + tabela + " SET CTE_LOG_ERROS = :mensagem",
                              " WHERE PROTOCOLO_INTEGRACAO = :protocolo"},
                             {{"mensagem", mensagem.empty() ? Value() : Value(mensagem.substr(0, 4000))},
                              {"protocolo", Value(protocolo)}});
    nota_entrada::gravaSemTransacao();
}

namespace nota_entrada {

// Creates the query as a component of dono and gives it its SQL without opening it; parameters and
// events can still be set before the first open.
data::Query* consulta(ui::Component& dono, const char* nome, const std::vector<std::string>& sql) {
    auto* q = dono.create<data::Query>(nome);
    q->sql = sql;
    return q;
}

data::DataSource* fonte(ui::Component& dono, const char* nome, data::Dataset* ds) {
    auto* s = dono.create<data::DataSource>(nome);
    s->setDataSet(ds);
    return s;
}

} // namespace nota_entrada
