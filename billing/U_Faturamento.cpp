/*
 * Builds the billing window in code and runs its searches, row selection, MDFe generation and the
 * checks made before a load list is saved. Opening the window reads the settings, fills the
 * company list, loads the chosen company's parameters and picks the starting tab; later searches
 * go through b_executaClick, which acts on the active tab. The chosen company is spread over
 * shared state (the combo, empresa, ramoEmpresa with vRamoAtividade, and Q_Parametros), which a
 * change of company must refresh together. Posts of Q_Romaneio pass through Q_RomaneioBeforePost,
 * where grava_romaneio tells a real save from a mere tick. Refusals show a message and throw
 * rtl::Abort, so the calling code stops there.
 */
#include "billing/U_Faturamento.h"

#include <cmath>

#include "billing/Faturar.h"
#include "billing/Romaneios.h"
#include "billing/U_Faturamento_Impressao_Parametros.h"
#include "billing/U_Nota_Faturada.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

// Set in FormCreate, not in the constructor, so it is still null while the constructor runs.
TF_Faturamento* F_Faturamento = nullptr;

using data::Value;
using rtl::DateTime;
using ui::MsgType;

namespace {

// grdRomaneioCustomDrawCell reads this colour back from the font of cbAptos, so changing it here
// recolours both the box and the matching rows.
const ui::Color kCorAptos = ui::rgb(0x3E, 0x9E, 0xFF);
const ui::Color kCorSelecao = ui::rgb(0x0A, 0x24, 0x6A);

// Date columns computed through nested selects may come back as day numbers: shown as dates.
void colunaData(ui::GridColumn* c) {
    // The lambda keeps the column pointer and reads the raw value of the drawn row from its view.
    // Only Float and Integer values are rewritten; real dates and nulls keep the text the grid
    // already made.
    c->onGetDisplayText = [c](int linha, std::string& texto) {
        data::Value v = c->view()->value(linha, c);
        if (v.type() == data::ValueType::Float || v.type() == data::ValueType::Integer)
            texto = rtl::dateToStr(data::valueAsDateTime(v));
    };
}

// Compares in upper case, so "Frig" counts, but without trimming, so "FRIG " does not. The answer
// decides whether a search returns to the remembered row, whether the timer searches, and whether
// the distribution button is considered.
bool ramoFrigorifico(const std::string& ramo) {
    std::string r = rtl::upper(ramo);
    return r == "FRIG" || r == "SOAP";
}

// A one-off query on "Data_Base".
struct Consulta {
    data::Query q;
    // Takes the SQL first, then the parameters named in it, and opens at once, so a database error
    // surfaces from the constructor. Callers whose SELECT can come back without rows test
    // q.isEmpty() before reading fields.
    Consulta(std::vector<std::string> sql, std::initializer_list<std::pair<const char*, Value>> binds = {}) {
        q.sql = std::move(sql);
        for (auto& [n, v] : binds) q.paramByName(n).setValue(v);
        q.open();
    }
    data::Field& operator[](const char* f) { return q.fieldByName(f); }
};

} // namespace

// Works in a fixed order: controls, queries, grids, events, then the parts built by the Cria
// methods. Initial values such as ticked boxes are set before their handlers are attached, so they
// start no search. Q_Empresa is opened later in FormCreate, and Q_Parametros in ReabreParametros.
TF_Faturamento::TF_Faturamento(ui::Component* owner) : TF_Single_Form(owner) {
    setCaption("Faturamento de Saída");
    setWindowState(ui::WindowState::Maximized);
    position = ui::FormPosition::ScreenCenter;
    B_Sair->setTag(3);
    B_Sair->setHint("Fechar a tela");

    B_Localiza = create<ui::Button>("B_Localiza", ToolBar1, "&Localiza");
    B_Localiza->setTag(1);
    B_Localiza->setHint("Localizar Romaneio");
    b_frete = create<ui::Button>("b_frete", ToolBar1, "Fre&te");
    b_frete->setHint("Incluir Frete");
    b_frete->hide();
    b_distribuir = create<ui::Button>("b_distribuir", ToolBar1, "Dis&tribuir");
    b_distribuir->setHint("Distribuir Pedidos");
    b_distribuir->hide();
    b_ordem_entrega = create<ui::Button>("b_ordem_entrega", ToolBar1, "&Ordem Entrega");
    b_ordem_entrega->setHint("Imprime Ordem de Entrega");

    ExecutaConsulta1 = PopupMenu3->addItem("ExecutaConsulta1", "Executa Consulta", ui::key::F9);
    Faturar1 = PopupMenu3->addItem("Faturar1", "&Faturar", ui::shortCut('F', ui::ssCtrl));
    Fechamento1 = PopupMenu3->addItem("Fechamento1", "F&echamento", ui::shortCut('E', ui::ssCtrl));
    Pedidos1 = PopupMenu3->addItem("Pedidos1", "&Pedidos", ui::shortCut('P', ui::ssCtrl));
    eDoc1 = PopupMenu3->addItem("eDoc1", "e&Doc", ui::shortCut('D', ui::ssCtrl));
    Frete1 = PopupMenu3->addItem("Frete1", "Fre&te", ui::shortCut('T', ui::ssCtrl));
    Frete1->visible = false;
    ConcluirExpedicao1 = PopupMenu3->addItem("ConcluirExpedicao1", "&Concluir Expedição", ui::key::F5);

    // Top panel: company, billing date, controlled date with its dashboard.
    pnlTopo = create<ui::Panel>("pnlTopo", this);
    pnlTopo->setAlign(ui::Align::Top);
    // FormShow sets the height again: it stays 68 for the plain billing date and becomes 130 when
    // the controlled date is on, whose panel holds three lines.
    pnlTopo->setHeight(68);
    lblEmpresa = create<ui::Label>("lblEmpresa", pnlTopo, "Empresa");
    combo_empresas = create<ui::ComboBox>("combo_empresas", pnlTopo);
    combo_empresas->style = ui::ComboStyle::DropDownList;
    pnlDataFaturamento = create<ui::Panel>("pnlDataFaturamento", pnlTopo);
    create<ui::Label>("lblDataFaturamento", pnlDataFaturamento, "Data Faturamento");
    AdrockDateTimeEdit3 = create<ui::DateEdit>("AdrockDateTimeEdit3", pnlDataFaturamento);
    AdrockDateTimeEdit3->setReadOnly(true);
    pnlControleDataFaturamento = create<ui::Panel>("pnlControleDataFaturamento", pnlTopo);
    pnlControleDataFaturamento->hide();
    // One line each: the date with its buttons and state, who opened and closed it, the dashboard.
    auto linhaControle = [this](const char* nome) {
        return PainelSemBorda(nome, pnlControleDataFaturamento, ui::Align::Top);
    };
    auto* pnlData = linhaControle("pnlDataControlada");
    create<ui::Label>("lblDataFaturamentoNew", pnlData, "Data Faturamento");
    AdrockDateTimeEdit3_new = create<ui::DateEdit>("AdrockDateTimeEdit3_new", pnlData);
    btn_abrir = create<ui::Button>("btn_abrir", pnlData, "Abrir");
    btn_abrir->setHint("Abrir Data Faturamento");
    btn_Fechar = create<ui::Button>("btn_Fechar", pnlData, "Fechar");
    btn_Fechar->setHint("Fechar Data Faturamento");
    btnAtualizar = create<ui::Button>("btnAtualizar", pnlData, "Atualizar");
    btnAtualizar->setHint("Atualiza Controle Data Faturamento");
    pnl_EtiquetaSituacaoFat = create<ui::Label>("pnl_EtiquetaSituacaoFat", pnlData);
    pnl_EtiquetaSituacaoFat->hide();
    auto* pnlAbertura = linhaControle("pnlAberturaFechamento");
    lblAbertura = create<ui::Label>("lblAbertura", pnlAbertura, "Abertura:");
    lblFechamento = create<ui::Label>("lblFechamento", pnlAbertura, "Fechamento:");
    auto* pnlPainel = linhaControle("pnlPainel");
    // The position in this array is the index into lblPainel. AtualizaPainel uses the same order
    // for its columns and captions, so a new or moved counter has to change in all three arrays.
    const char* paineis[8] = {"Faturadas",     "Autorizadas", "Digitação", "Processamento",
                              "Contingências", "Anteriores",  "Denegadas", "Canceladas"};
    for (int i = 0; i < 8; ++i) {
        lblPainel[i] = create<ui::Label>("lblPainel" + std::to_string(i + 1), pnlPainel);
        lblPainel[i]->setHint(std::string("Clique aqui para visualizar as notas ") + paineis[i]);
        lblPainel[i]->setText(std::string(paineis[i]) + ": 0");
    }
    lblUsuarioConectado = create<ui::Label>("lblUsuarioConectado", pnlPainel);

    pgcPrincipal = create<ui::PageControl>("pgcPrincipal", this);
    pgcPrincipal->setAlign(ui::Align::Client);
    tbsExpedicao = create<ui::TabSheet>("tbsExpedicao", pgcPrincipal, " Expedição ");
    tbsRomaneio = create<ui::TabSheet>("tbsRomaneio", pgcPrincipal, " Romaneio ");
    tbsFaturamento = create<ui::TabSheet>("tbsFaturamento", pgcPrincipal, " Faturamento ");
    tbsMDFe = create<ui::TabSheet>("tbsMDFe", pgcPrincipal, " MDFe ");

    // "Faturamento" tab.
    auto* pnlFiltro = create<ui::Panel>("pnlFiltro", tbsFaturamento);
    pnlFiltro->setAlign(ui::Align::Top);
    ComboPeriodo = create<ui::ComboBox>("ComboPeriodo", pnlFiltro);
    ComboPeriodo->style = ui::ComboStyle::DropDownList;
    ComboPeriodo->setItems(billing::PeriodoItens());
    // The billing period constants serve as item positions here, so the order of PeriodoItens()
    // and the values of Hoje and PeriodoPersonalizado have to agree.
    ComboPeriodo->setItemIndex(billing::Hoje);
    pnData = create<ui::Panel>("pnData", pnlFiltro);
    pnData->hide();
    DataInicial = create<ui::DateEdit>("DataInicial", pnData);
    DataFinal = create<ui::DateEdit>("DataFinal", pnData);
    cbPendentes = estadoBox("cbPendentes", pnlFiltro, "Pendentes", ui::clWindowText);
    // Of the four state boxes this one starts ticked, so the first search sends PENDENTES = 1 and
    // 0 for the other three.
    cbPendentes->setChecked(true);
    cbAptos = estadoBox("cbAptos", pnlFiltro, "Aptos a Faturar", kCorAptos);
    cbFaturados = estadoBox("cbFaturados", pnlFiltro, "Faturados", ui::clNavy);
    cbAutorizados = estadoBox("cbAutorizados", pnlFiltro, "Autorizados", ui::clGreen);
    auto* pnlBotoes = create<ui::Panel>("pnlBotoes", tbsFaturamento);
    pnlBotoes->setAlign(ui::Align::Top);
    b_faturar = create<ui::Button>("b_faturar", pnlBotoes, "&Faturar");
    b_faturar->setHint("Gerar Notas Fiscais para os Pedidos do Romaneio");
    b_fechamento = create<ui::Button>("b_fechamento", pnlBotoes, "F&echamento");
    b_fechamento->setHint("Fechar Romaneio");
    b_Pedidos = create<ui::Button>("b_Pedidos", pnlBotoes, "Pe&didos");
    b_Pedidos->setHint("Exibir Pedidos do Romaneio");
    b_eDoc = create<ui::Button>("b_eDoc", pnlBotoes, "&eDoc");
    b_eDoc->setHint("Abrir gerenciador eDoc");
    b_Agrupar = create<ui::Button>("b_Agrupar", pnlBotoes, "&Agrupar");
    b_Agrupar->setHint("Agrupar romaneios faturados em único romaneio");
    b_Monitoramento = create<ui::Button>("b_Monitoramento", pnlBotoes, "Monitoramento");
    b_Monitoramento->hide();
    b_SelecionarTodos = create<ui::Button>("b_SelecionarTodos", pnlBotoes, "Todos");
    b_SelecionarTodos->setHint("Selecionar Todos");
    b_DesmarcarTodos = create<ui::Button>("b_DesmarcarTodos", pnlBotoes, "Nenhum");
    b_DesmarcarTodos->setHint("Desmarcar Todos");
    b_InverterSelecao = create<ui::Button>("b_InverterSelecao", pnlBotoes, "Inverter");
    b_InverterSelecao->setHint("Inverter Seleção");
    b_MultiCTe = create<ui::Button>("b_MultiCTe", pnlBotoes, "&Multi CTe");
    b_MultiCTe->setHint("Abrir Gerenciador Multi CTe");
    b_MultiCTe->hide();
    gbRomaneios = create<ui::GroupBox>("gbRomaneios", tbsFaturamento, "Romaneios");
    gbRomaneios->setAlign(ui::Align::Client);
    grdRomaneio = create<ui::Grid>("grdRomaneio", gbRomaneios);
    grdRomaneio->setAlign(ui::Align::Client);
    gbObservacoes = create<ui::GroupBox>("gbObservacoes", tbsFaturamento, "Observações p/ faturamento");
    gbObservacoes->setAlign(ui::Align::Bottom);
    gbObservacoes->hide();
    grdObservacao = create<ui::Grid>("grdObservacao", gbObservacoes);
    grdObservacao->setAlign(ui::Align::Client);

    // "MDFe" tab.
    auto* pnlFiltroMDFe = create<ui::Panel>("pnlFiltroMDFe", tbsMDFe);
    pnlFiltroMDFe->setAlign(ui::Align::Top);
    cbPeriodoMDFe = create<ui::ComboBox>("cbPeriodoMDFe", pnlFiltroMDFe);
    cbPeriodoMDFe->style = ui::ComboStyle::DropDownList;
    cbPeriodoMDFe->setItems(billing::PeriodoItens());
    cbPeriodoMDFe->setItemIndex(billing::Hoje);
    pnlPeriodoMDFe = create<ui::Panel>("pnlPeriodoMDFe", pnlFiltroMDFe);
    pnlPeriodoMDFe->hide();
    dtInicialMDFe = create<ui::DateEdit>("dtInicialMDFe", pnlPeriodoMDFe);
    dtFinalMDFe = create<ui::DateEdit>("dtFinalMDFe", pnlPeriodoMDFe);
    cbMDFeAbertos = estadoBox("cbMDFeAbertos", pnlFiltroMDFe, "Abertos", ui::clWindowText);
    cbMDFeEmitidos = estadoBox("cbMDFeEmitidos", pnlFiltroMDFe, "Emitidos", ui::clHighlight);
    cbMDFeDenegados = estadoBox("cbMDFeDenegados", pnlFiltroMDFe, "Denegados", ui::clGray);
    cbMDFeEncerrados = estadoBox("cbMDFeEncerrados", pnlFiltroMDFe, "Encerrados", ui::clGreen);
    cbSemMDFe = estadoBox("cbSemMDFe", pnlFiltroMDFe, "Sem MDFe", ui::clRed);
    // The MDFe tab starts on lists without an MDFe, which are the ones btnGerarMDFeClick accepts.
    cbSemMDFe->setChecked(true);
    cbMDFeCancelados = estadoBox("cbMDFeCancelados", pnlFiltroMDFe, "Cancelados", ui::Color(2396927));
    b_eDocMDFe = create<ui::Button>("b_eDocMDFe", pnlFiltroMDFe, "e&Doc");
    b_eDocMDFe->setHint("Abrir gerenciador eDoc");
    btnGerarMDFe = create<ui::Button>("btnGerarMDFe", pnlFiltroMDFe, "&Gerar MDFe");
    SpeedButton9 = create<ui::Button>("SpeedButton9", pnlFiltroMDFe, "Inverter");
    SpeedButton9->setHint("Inverter Seleção");
    SpeedButton10 = create<ui::Button>("SpeedButton10", pnlFiltroMDFe, "Nenhum");
    SpeedButton10->setHint("Desmarcar Todos");
    SpeedButton11 = create<ui::Button>("SpeedButton11", pnlFiltroMDFe, "Todos");
    SpeedButton11->setHint("Selecionar Todos");
    grdMDFe = create<ui::Grid>("grdMDFe", tbsMDFe);
    grdMDFe->setAlign(ui::Align::Client);

    // "Expedição" and "Romaneio" tabs.
    auto* pnlPedido = create<ui::Panel>("pnlPedido", tbsExpedicao);
    pnlPedido->setAlign(ui::Align::Top);
    auto* lblPedido = create<ui::Label>("lblPedido", pnlPedido, "Pedido");
    edtPedidoExpedicao = create<ui::Edit>("edtPedidoExpedicao", pnlPedido);
    lblPedido->focusControl = edtPedidoExpedicao;
    btnLocalizaPedidos = create<ui::Button>("btnLocalizaPedidos", pnlPedido);
    btnLocalizaPedidos->glyph = ui::glyph::Localizar;
    btnLocalizaPedidos->setHint("Localizar Pedido");
    btnConcluirExpedicao = create<ui::Button>("btnConcluirExpedicao", pnlPedido, "&Concluir Expedição");
    btnConcluirExpedicao->setHint("Concluir Expedição do Pedido");
    btnEditarPedido = create<ui::Button>("btnEditarPedido", pnlPedido, "&Editar Pedido");
    btnEditarPedido->setHint("Realizar alterações no pedido selecionado");
    grdItemPedido = create<ui::Grid>("grdItemPedido", tbsExpedicao);
    grdItemPedido->setAlign(ui::Align::Client);
    auto* pnlRomaneio = create<ui::Panel>("pnlRomaneio", tbsRomaneio);
    pnlRomaneio->setAlign(ui::Align::Top);
    lblNumeroRomaneio = create<ui::Label>("lblNumeroRomaneio", pnlRomaneio, "&Romaneio");
    lblNumeroRomaneio->setWidth(150);   // room for "Romaneio  - " and the list's number
    ComboRomaneio = create<ui::ComboBox>("ComboRomaneio", pnlRomaneio);
    lblNumeroRomaneio->focusControl = ComboRomaneio;
    edtRomaneio = create<ui::Edit>("edtRomaneio", pnlRomaneio);
    edtRomaneio->setText("Novo");
    edtRomaneio->setReadOnly(true);
    btnGravaRomaneio = create<ui::Button>("btnGravaRomaneio", pnlRomaneio, "&Grava");
    btnGravaRomaneio->glyph = ui::glyph::Gravar;
    btnCancelaRomaneio = create<ui::Button>("btnCancelaRomaneio", pnlRomaneio, "&Cancela");
    btnCancelaRomaneio->glyph = ui::glyph::Cancelar;
    // Dispatched orders on the left, the list being assembled on the right, each with its buttons.
    pnlPedidosExpedidos = PainelSemBorda("pnlPedidosExpedidos", tbsRomaneio, ui::Align::Left);
    auto* pnlBotoesExpedidos = PainelSemBorda("pnlBotoesExpedidos", pnlPedidosExpedidos, ui::Align::Top);
    btnAdicionar = create<ui::Button>("btnAdicionar", pnlBotoesExpedidos);
    btnAdicionar->glyph = ui::glyph::Adicionar;
    grdPedidosExpedidos = create<ui::Grid>("grdPedidosExpedidos", pnlPedidosExpedidos);
    grdPedidosExpedidos->setAlign(ui::Align::Client);
    auto* pnlPedidosRomaneio = PainelSemBorda("pnlPedidosRomaneio", tbsRomaneio, ui::Align::Client);
    auto* pnlBotoesRomaneio = PainelSemBorda("pnlBotoesRomaneio", pnlPedidosRomaneio, ui::Align::Top);
    btnRemover = create<ui::Button>("btnRemover", pnlBotoesRomaneio);
    btnRemover->glyph = ui::glyph::Remover;
    btnOrdemUp = create<ui::Button>("btnOrdemUp", pnlBotoesRomaneio);
    btnOrdemUp->glyph = ui::glyph::Acima;
    btnOrdemUp->setHint("Antecipar na ordem de carregamento");
    btnOrdemDown = create<ui::Button>("btnOrdemDown", pnlBotoesRomaneio);
    btnOrdemDown->glyph = ui::glyph::Abaixo;
    btnOrdemDown->setHint("Adiar na ordem de carregamento");
    grdRomaneioTMP = create<ui::Grid>("grdRomaneioTMP", pnlPedidosRomaneio);
    grdRomaneioTMP->setAlign(ui::Align::Client);

    Timer1 = create<ui::Timer>("Timer1");
    // The interval is in milliseconds, so the timer ticks once a minute. It stays off until
    // AplicaModoExpedicao finds PESQUISA_AUTOMATICA_ROMANEIO set to 1.
    Timer1->setInterval(60000);
    Timer1->setEnabled(false);

    // Queries.
    Q_Empresa = create<data::Query>("Q_Empresa");
    // The UNION adds a row with code 0 for all companies, and EmpresaCombo returns that 0. Code
    // that needs a real company replaces it with the session's current one. The combo is filled in
    // this query's row order, which FormShow relies on to turn a record number into an item index.
    Q_Empresa->sql = {"/*PRG# 4405*/ SELECT EMPRESA.CODIGO_EMPRESA,",
                      "       '(' || TO_CHAR(EMPRESA.CODIGO_EMPRESA, '09') || ') ' || EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL,",
                      "       PAIS.CODIGO_PAIS",
                      "  FROM KALDO_FIS.EMPRESA EMPRESA",
                      "  LEFT JOIN KALDO_FIS.PAIS PAIS ON PAIS.CODIGO_PAIS = EMPRESA.ID_PAIS",
                      " WHERE KALDO.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1",
                      "UNION",
                      "SELECT 0, '<Todas>', 55 FROM DUAL",
                      " ORDER BY 2"};
    DS_Empresa = create<data::DataSource>("DS_Empresa");
    DS_Empresa->setDataSet(Q_Empresa);

    Q_Parametros = create<data::Query>("Q_Parametros");
    // Holds the settings of one company at a time. Most options are read through param(), which
    // returns 0 when this query is closed or has no row, so a company without settings runs with
    // those options off.
    Q_Parametros->sql = {
        "/*PRG# 4405*/ SELECT DISTRIBUICAO_ZAZADARI, CONFERIR_PESAGEM, FECHAMENTO_EXPEDICAO, DESCONTO_ABATIMENTO_BOLETO,",
        "       FECHAMENTO_FRETE_FATURAMENTO, CALCULA_FRETE_AUTOMATICO, PESO_MAXIMO_BALANCAO, PESO_MINIMO_BALANCAO,",
        "       SOLICITA_PLACA_EXPEDICAO, DESABILITAR_PESAGEM_BALANCAO, PESQUISA_AUTOMATICA_ROMANEIO,",
        "       INCLUIR_LINHA_DIGITAVEL_DANFE, ATIVAR_CONTROLE_DT_FATURAMENTO, DATA_INICIO_CONTROLE_FAT,",
        "       NVL(EXPEDICAO_MANUAL_SIMPLIFICADA, 0) EXPEDICAO_MANUAL_SIMPLIFICADA, TIPO_NOME_CLIENTE,",
        "       DECODE(TIPO_NOME_CLIENTE, 'R', 'Razão Social', 'Nome Fantasia') DESC_NOME_CLIENTE,",
        "       NVL(VERSAO_XML_NFE, '3.10') VERSAO_XML_NFE, VALIDAR_TIPO_FRETE_ROMANEIO,",
        "       NVL(HORA_SAIDA_FATURAMENTO, 0) HORA_SAIDA_FATURAMENTO, TIPO_CARGA, SEQ_PRODUTO_PREDOMINANTE,",
        "       NVL(PREENCHER_CEP_AUTOMATICAMENTE, 0) PREENCHER_CEP_AUTOMATICAMENTE,",
        "       NVL(ATIVAR_INTEGRACAO_MULTI_CTE, 0) ATIVAR_INTEGRACAO_MULTI_CTE, CONSISTE_EXPED_PESO_LIQUIDO,",
        "       NVL(UTILIZA_MONITORAMENTO_VIAGEM, 0) UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO,",
        "       ID_API_CARGA_PATHFIND, ID_API_CARGA_TRAFEGUS, ID_API_RAVEX, ID_EMPRESA_RAVEX, ID_EMBARCADOR_RAVEX",
        "  FROM KALDO_VEN.PARAMETROS",
        " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};

    Q_Romaneio = create<data::Query>("Q_Romaneio");
    Q_Romaneio->sql = billing::SqlRomaneio();
    // Posted rows stay in the cache and reach the table through Upd_Romaneio when the updates are
    // applied, not at the post itself.
    Q_Romaneio->setCachedUpdates(true);
    Upd_Romaneio = create<data::UpdateSql>("Upd_Romaneio");
    {
        // These are the columns an applied update writes. SELECAO_EDOC is not among them, so
        // ticking a row leaves the table's data as it is. A column added here must also be a field
        // of Q_Romaneio, because its parameter takes the name of the field.
        const char* colunas[] = {
            "PLACA_VEICULO", "UF_PLACA", "NUMERO_LACRE", "NUMERO_CERTIFICADO", "SEQUENCIAL_TRANSPORTADORA",
            "QUANTIDADE_GANCHO", "QUANTIDADE_GANCHEIRA", "CODIGO_VEICULO", "CODIGO_MOTORISTA", "CODIGO_ENTREGADOR",
            "CODIGO_ENTREGADOR2", "FRETE", "VALOR_FRETE_TABELA", "HORARIO_LACRE", "NUMERO_CONTAINER",
            "NUMERO_LACRE_AGENCIA", "PLACA_CARRETA", "PLACA_CARRETA2", "CARREGAMENTO", "ID_SETOR_ENTREGA",
            "PAGAR_DESCARGA", "PAGAR_ENTREGA", "DESPESA_ADICIONAL_FRETE", "JUSTIFICATIVA_ALTERACAO_FRETE",
            "USUARIO_FECHAMENTO_FRETE", "DATA_FECHAMENTO_FRETE", "ID_PESAGEM", "QUANTIDADE_PALLET", "ID_CTE_PEDIDO",
            "SELO_FISCAL_NUMERO", "SELO_FISCAL_DIGITO", "SELO_FISCAL_SERIE", "SEQUENCIAL_NOTA_ENTRADA", "LACRE_NAVIO",
            "LACRE_INSPECAO", "CODIGO_MODALIDADE_FRETE", "VALOR_DESCARGA", "VALOR_PEDAGIO", "VALOR_SEGURO",
            "SQ_PRODUTO_PREDOMINANTE", "TIPO_CARGA", "CEP_INICIAL", "CEP_FINAL", "DATA_LIBERACAO_FATURAMENTO",
            "USUARIO_LIBERACAO_FATURAMENTO", "ID_TIPO_OPERACAO_TRANSP"};
        Upd_Romaneio->modifySql.add("UPDATE KALDO_VEN.ROMANEIO SET");
        size_t n = std::size(colunas);
        // Writes one assignment per column with a comma after all but the last: the first line is
        // PLACA_VEICULO = :PLACA_VEICULO, and the closing ID_TIPO_OPERACAO_TRANSP line has none,
        // since a comma before WHERE would be a syntax error.
        for (size_t i = 0; i < n; ++i)
            Upd_Romaneio->modifySql.add(std::string("  ") + colunas[i] + " = :" + colunas[i] + (i + 1 < n ? "," : ""));
        // The OLD_ prefix binds the key as it was fetched, so the row is found by its stored
        // number even if the field was changed in memory.
        Upd_Romaneio->modifySql.add("WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO");
    }
    Q_Romaneio->setUpdateObject(Upd_Romaneio);
    DS_Romaneio = create<data::DataSource>("DS_Romaneio");
    DS_Romaneio->setDataSet(Q_Romaneio);

    Q_ObservacaoFaturamento = create<data::Query>("Q_ObservacaoFaturamento");
    // Orders with a null note are left out, so an empty result means nothing to show, and
    // LocalizaFaturamento then hides the whole group. Notes are cut at 1024 characters.
    Q_ObservacaoFaturamento->sql = {"/*PRG# 4405*/ SELECT NUMERO_PEDIDO, SUBSTR(OBSERVACAO_NOTA, 1, 1024) OBSERVACAO_NOTA",
                                    "  FROM KALDO_VEN.PEDIDO",
                                    " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                                    "   AND OBSERVACAO_NOTA IS NOT NULL",
                                    " ORDER BY NUMERO_PEDIDO"};
    // The current Q_Romaneio row supplies :SEQUENCIAL_ROMANEIO through this link;
    // LocalizaFaturamento closes and opens the query without binding it.
    Q_ObservacaoFaturamento->setDataSource(DS_Romaneio);
    DS_ObservacaoFaturamento = create<data::DataSource>("DS_ObservacaoFaturamento");
    DS_ObservacaoFaturamento->setDataSet(Q_ObservacaoFaturamento);

    Q_MDFe = create<data::Query>("Q_MDFe");
    Q_MDFe->sql = billing::SqlMDFe();
    Q_MDFe->setCachedUpdates(true);
    UPD_MDFe = create<data::UpdateSql>("UPD_MDFe");
    UPD_MDFe->modifySql.add("/* a selecao fica na memoria */");
    Q_MDFe->setUpdateObject(UPD_MDFe);
    DS_MDFe = create<data::DataSource>("DS_MDFe");
    DS_MDFe->setDataSet(Q_MDFe);

    Q_Painel = create<data::Query>("Q_Painel");
    Q_Painel->sql = billing::SqlPainel();

    Q_ControleDataFaturamento = create<data::Query>("Q_ControleDataFaturamento");
    // Fetches the opening and closing record of one company and one day. TRUNC removes the stored
    // time, so the parameter has to be a date at midnight; AtualizaControleDataFaturamento passes
    // dateOnly() for that reason.
    Q_ControleDataFaturamento->sql = {
        "/*PRG# 4405*/ SELECT ID_CONTROLE_DATA_FATURAMENTO, CODIGO_EMPRESA, DATA_FATURAMENTO, USUARIO_ABERTURA,",
        "       DATA_ABERTURA, USUARIO_FECHAMENTO, DATA_FECHAMENTO, SITUACAO,",
        "       USUARIO_ABERTURA || ' ' || TO_CHAR(DATA_ABERTURA, 'DD/MM/YYYY HH24:MI:SS') DESC_ABERTURA,",
        "       USUARIO_FECHAMENTO || ' ' || TO_CHAR(DATA_FECHAMENTO, 'DD/MM/YYYY HH24:MI:SS') DESC_FECHAMENTO",
        "  FROM KALDO_FIS.CONTROLE_DATA_FATURAMENTO",
        " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND TRUNC(DATA_FATURAMENTO) = :DATA_FATURAMENTO"};
    Q_ControleDataFaturamento->setCachedUpdates(true);

    Q_VerificaRomaneio = create<data::Query>("Q_VerificaRomaneio");
    Q_VerificaRomaneio->sql = billing::SqlVerificaRomaneio();

    // Grids.
    auto* v = grdRomaneio->view();
    grdRomaneio->setDataSource(DS_Romaneio);
    auto* sel = v->addColumn("SELECAO_EDOC", " ");
    sel->kind = ui::ColumnKind::CheckBox;
    // The change of the tick lowers grava_romaneio before the row is posted, so the post is not
    // taken for a save of the load list.
    sel->onChange = [this] { SelecaoEdocChange(); };
    auto* colRomaneio = v->addColumn("SEQUENCIAL_ROMANEIO", "Romaneio");
    v->addColumn("SEQUENCIAL_ROMANEIO_MESTRE", "Rom. Mestre");
    v->addColumn("POSSUI_TRANSBORDO", "Transbordo")->kind = ui::ColumnKind::CheckBox;
    v->addColumn("PLACA_VEICULO", "Placa");
    auto* colData = v->addColumn("DATA_ROMANEIO", "Data");
    colunaData(colData);
    colunaData(v->addColumn("DATA_FATURAMENTO", "Data Faturamento"));
    v->addColumn("PEDIDOS", "Pedido");
    v->addColumn("NOTAS_FISCAIS", "Notas Fiscais");
    v->addColumn("NOTAS_IMPRESSAS", "Notas Autorizadas");
    v->addColumn("SITUACAO_MULTI_CTE", "Multi CTe", "colMultiCTe")->visible = false;
    v->addColumn("MONITORAMENTO", "Monitoramento", "colMonitoramento")->visible = false;
    v->addColumn("QTD_CTE", "CTes ");
    v->addColumn("QTD_CTE_AUTORIZADOS", "CTes Autorizados");
    v->addColumn("QUANTIDADE_BOLETOS", "Boletos");
    v->addColumn("QUANTIDADE_DUPLICATAS", "Duplicatas");
    v->addColumn("DESCRICAO_REGIAO_VENDA", "Região de Venda");
    v->addColumn("OBSERVACOES_ROMANEIO", "Observações")->kind = ui::ColumnKind::Memo;
    v->addColumn("SEQUENCIAL_TRANSPORTADORA", "Transportadora");
    v->addColumn("RAZAO_SOCIAL", "Razão Social");
    v->addColumn("GERA_MDFE_AUTOMATICO", "MDFe Automático");
    // Hidden columns still hold values for the drawn row: the painter takes TIPO_ROMANEIO from
    // here, so removing it would turn all unselected rows black.
    for (const char* oculto : {"TIPO_ROMANEIO", "LIBERADO", "LOCAL_EXPEDICAO", "CODIGO_MODALIDADE_FRETE",
                               "CODIGO_VEICULO", "CODIGO_MOTORISTA", "ID_MDFE", "RM"})
        v->addColumn(oculto)->visible = false;
    colData->setSortOrder(ui::SortOrder::Ascending);
    colRomaneio->setSortOrder(ui::SortOrder::Ascending);
    // Runs after the last addColumn, because a column added later would stay editable. The tick is
    // left as the one cell the user can change.
    for (auto* c : v->columns())
        if (c != sel) c->readOnly = true;
    v->onCustomDrawCell = [this](ui::CellDraw& c) { grdRomaneioCustomDrawCell(c); };
    grdObservacao->setDataSource(DS_ObservacaoFaturamento);
    grdObservacao->addColumn("NUMERO_PEDIDO", "Número Pedido");
    grdObservacao->addColumn("OBSERVACAO_NOTA", "Observação Nota");
    grdObservacao->setReadOnly(true);

    auto* m = grdMDFe->view();
    grdMDFe->setDataSource(DS_MDFe);
    auto* selM = m->addColumn("SELECAO", " ", "DBTVSelecao");
    selM->kind = ui::ColumnKind::CheckBox;
    m->addColumn("SEQUENCIAL_ROMANEIO", "Romaneio", "DBTVSequencialRomaneio");
    colunaData(m->addColumn("DATA_ROMANEIO", "Data"));
    m->addColumn("OBS_ROMANEIO", "Observações");
    m->addColumn("CODIGO_TRANSPORTADORA", "Transportadora");
    m->addColumn("NOME_TRANSPORTADORA", "Razão Social");
    m->addColumn("PLACA_VEICULO", "Placa");
    m->addColumn("SITUACAO_DESCRICAO", "Situação MDFe");
    m->addColumn("MODELO_CODIGO_DOCUMENTO", "Mod.");
    m->addColumn("ESPECIE", "Esp.");
    m->addColumn("NUMERO_MDFE", "Documento");
    m->addColumn("SERIE", "Série");
    m->addColumn("DESC_FORMA_EMISSAO", "Modo");
    m->addColumn("DATA_EMISSAO", "Emissão");
    m->addColumn("EMITENTE_RAZAO_SOCIAL", "Emitente");
    m->addColumn("TOTAL_VALOR_MERCADORIA_TRANSP", "Valor Total");
    m->addColumn("TOTAL_PESO_BRUTO_CARGA", "Peso Total")->displayFormat = "0.000";
    // ID_MDFE and SITUACAO_MDFE are not shown but decide the row colour in
    // grdMDFeDBTableView1CustomDrawCell.
    m->addColumn("ID_MDFE", "Chave", "DBTVChave")->visible = false;
    m->addColumn("SITUACAO_MDFE", "", "DBTVSituacao_MDFE")->visible = false;
    for (auto* c : m->columns())
        if (c != selM) c->readOnly = true;
    m->onCustomDrawCell = [this](ui::CellDraw& c) { grdMDFeDBTableView1CustomDrawCell(c); };

    // Events.
    onCreate = [this] {
        // The base class's creation step runs before this window's own.
        TF_Single_Form::FormCreate();
        FormCreate();
    };
    onShow = [this] { FormShow(); };
    onDestroy = [this] { FormDestroy(); };
    combo_empresas->onSelect = [this] { combo_empresasCloseUp(); };
    B_Localiza->onClick = [this] { b_executaClick(); };
    ExecutaConsulta1->onClick = [this] { b_executaClick(); };
    ComboPeriodo->onSelect = [this] { ComboPeriodoCloseUp(ComboPeriodo); };
    cbPeriodoMDFe->onSelect = [this] { ComboPeriodoCloseUp(cbPeriodoMDFe); };
    for (auto* cb : {cbPendentes, cbAptos, cbFaturados, cbAutorizados, cbMDFeAbertos, cbMDFeEmitidos, cbMDFeDenegados,
                     cbMDFeEncerrados, cbSemMDFe, cbMDFeCancelados})
        cb->onClick = [this] {
            // Both conditions keep boxes that are set while the window is being built or is hidden
            // from starting a search. The search covers the active tab, whichever tab the box
            // belongs to.
            if (wasCreated() && visible()) b_executaClick();
        };
    pgcPrincipal->onChange = [this] { pgcPrincipalChange(); };
    Timer1->onTimer = [this] { Timer1Timer(); };
    btnAtualizar->onClick = [this] { AtualizaPainel(); };
    AdrockDateTimeEdit3_new->onChange = [this] {
        if (!visible() || abrindo_) return;   // the opening reads the day's dashboard once
        AtualizaPainel();
        AtualizaControleDataFaturamento();
    };
    btnGerarMDFe->onClick = [this] { btnGerarMDFeClick(); };
    b_Pedidos->onClick = [this] { b_PedidosClick(); };
    Pedidos1->onClick = [this] { b_PedidosClick(); };
    // The argument is the mode handed to MarcaVisiveis: 1 ticks, 0 clears.
    b_SelecionarTodos->onClick = [this] { MarcaRomaneiosEDoc(1); };
    b_DesmarcarTodos->onClick = [this] { MarcaRomaneiosEDoc(0); };
    b_InverterSelecao->onClick = [this] { InverteSelecaoRomaneios(); };
    SpeedButton11->onClick = [this] { MarcaMDFe(1); };
    SpeedButton10->onClick = [this] { MarcaMDFe(0); };
    SpeedButton9->onClick = [this] { InverteSelecaoMDFe(); };
    btnOrdemUp->onClick = [this] { OrdemCarregamento(-1); };
    btnOrdemDown->onClick = [this] { OrdemCarregamento(1); };
    Q_Romaneio->beforePost = [this](data::Dataset&) { Q_RomaneioBeforePost(); };
    Q_Romaneio->afterPost = [this](data::Dataset&) { Q_RomaneioAfterPost(); };
    // AtualizaBotoes opens a query on each call. Leaving out edits and moves made with the
    // controls disabled keeps a reload or a locate from running it for rows merely passed over.
    Q_Romaneio->afterScroll = [this](data::Dataset&) {
        if (Q_Romaneio->state() == data::DatasetState::Browse && !Q_Romaneio->controlsDisabled()) AtualizaBotoes();
    };
    Q_Empresa->afterScroll = [this](data::Dataset&) {
        if (!Q_Empresa->controlsDisabled()) Q_EmpresaAfterScroll();
    };

    b_ordem_entrega->onClick = [this] { b_ordem_entregaClick(); };
    b_fechamento->onClick = [this] { b_fechamentoClick(); };
    Fechamento1->onClick = [this] { b_fechamentoClick(); };
    b_frete->onClick = [this] { b_freteClick(); };
    Frete1->onClick = [this] { b_freteClick(); };
    b_eDoc->onClick = [this] { b_eDocClick(); };
    eDoc1->onClick = [this] { b_eDocClick(); };
    b_eDocMDFe->onClick = [this] { b_eDocMDFeClick(); };
    // Gives the dispatched orders half the tab's width. Other tabs skip this, since
    // pgcPrincipalChange sets the width again when the tab is entered.
    onResize = [this] {
        if (pgcPrincipal->activePage() == tbsRomaneio) pnlPedidosExpedidos->setWidth(LarguraAbaRomaneio() / 2);
    };
    onCloseQuery = [this](bool& podeFechar) { FormCloseQuery(podeFechar); };
    CriaAbaRomaneio();
    CriaAbaExpedicao();
    CriaFaturar();
}

// The application becomes the owner of the window, so the caller gets a pointer it need not
// delete.
TF_Faturamento* CriaFaturamento() { return new TF_Faturamento(ui::application()); }

ui::Panel* TF_Faturamento::PainelSemBorda(const std::string& nome, ui::Control* pai, ui::Align alinhamento) {
    auto* p = create<ui::Panel>(nome, pai);
    p->setAlign(alinhamento);
    p->bevel = false;
    return p;
}

// The colour is more than decoration: the boxes serve as the legend of the grids, and both cell
// painters take most row colours from the fonts set here.
ui::CheckBox* TF_Faturamento::estadoBox(const char* nome, ui::Control* pai, const std::string& caption, ui::Color cor) {
    auto* cb = create<ui::CheckBox>(nome, pai, caption);
    cb->setFontColor(cor);
    return cb;
}

// Does not return: after the message it throws rtl::Abort, so nothing after a call to it runs.
void TF_Faturamento::NaoDisponivel(const std::string& acao) {
    ui::messageDlg(billing::textoNaoDisponivel(acao), MsgType::Information, ui::Buttons_OK);
    throw rtl::Abort();
}

// Publishes the global pointer and creates the two companion windows, both owned by the
// application, then opens the company list that FormShow walks through. FormShow depends on that
// list being open already.
void TF_Faturamento::FormCreate() {
    F_Faturamento = this;
    F_Nota_Faturada = new TF_Nota_Faturada(ui::application());
    F_Faturamento_Impressao_Parametros = new TF_Faturamento_Impressao_Parametros(ui::application());
    Timer1->setEnabled(false);
    // the company's branch is looked up when the window shows, for the company chosen then
    Q_Empresa->disableControls();
    // Controls are enabled again on failure as well as on success; otherwise the list would stay
    // detached from its controls and its scroll event would go on being ignored.
    try {
        Q_Empresa->open();
    } catch (...) {
        Q_Empresa->enableControls();
        throw;
    }
    Q_Empresa->enableControls();
    DefineCabecalhoRomaneio();
    exibindoNotasPaineis = 0;
}

// Closing (the exit button, Esc) with changes not saved asks as the record windows do:
// Yes saves through the tab's own path, No drops them, Cancel keeps the window open.
void TF_Faturamento::FormCloseQuery(bool& CanClose) {
    // Text still in a cell or field editor has not reached its dataset yet. It is pushed there
    // first, so the checks for pending changes below also see a value the user typed without
    // leaving the field.
    if (auto* g = dynamic_cast<ui::Grid*>(activeControl())) g->postEditor();
    else if (auto* c = dynamic_cast<ui::DataAware*>(activeControl())) c->updateRecord();
    auto editando = [](data::Dataset& d) {
        return d.active() && (d.state() == data::DatasetState::Edit || d.state() == data::DatasetState::Insert);
    };
    // The items count as pending only when the dataset is being edited and a value has changed, so
    // merely entering edit mode asks nothing. The load list has its own test in RomaneioPendente.
    bool itens = editando(*Q_Item_Pedido) && Q_Item_Pedido->modified();
    bool romaneio = RomaneioPendente();
    if (!itens && !romaneio) return;
    ui::ModalResult r =
        ui::messageDlg("Dados alterados. Deseja gravar o registro?", MsgType::Confirmation, ui::Buttons_YesNoCancel);
    // No cancels both datasets if they are being edited, whichever of them raised the question,
    // and CanClose keeps the value it came with.
    if (r == ui::Result_No) {
        if (editando(*Q_Item_Pedido)) Q_Item_Pedido->cancel();
        if (editando(*Q_RomaneioTMP)) Q_RomaneioTMP->cancel();
        return;
    }
    // Any answer other than Yes and No, such as Cancel, ends here with the window open and the
    // edits untouched.
    if (r != ui::Result_Yes) {
        CanClose = false;
        return;
    }
    // The items are posted before the load list, and a failure in either keeps the window open.
    // Abort means the user has already been told, so it is swallowed; other errors go to the
    // application's handler, or further up when none is installed.
    try {
        if (itens) Q_Item_Pedido->post();   // its checks, then applied at once
        if (romaneio) {
            // The header is checked before GravaRomaneio, so a refused header stops the save
            // through the Abort caught below.
            ValidaCabecalhoRomaneio();
            GravaRomaneio();
        }
    } catch (const rtl::Abort&) {
        CanClose = false;
    } catch (const std::exception& e) {
        CanClose = false;
        if (!ui::exceptionHandler()) throw;
        ui::exceptionHandler()(e);
    }
}

// Returns 0 for a closed or empty Q_Parametros, so an option reads as off until ReabreParametros
// has loaded a row.
int TF_Faturamento::param(const char* campo) const {
    if (!Q_Parametros->active() || Q_Parametros->isEmpty()) return 0;
    return int(Q_Parametros->fieldByName(campo).asInteger());
}

// Gives the code kept beside the chosen item. The result is 0 with nothing chosen, for the
// all-companies item and for text that is not a number, so callers treat 0 as "no single company".
// The list in values must stay parallel to the combo's items.
double TF_Faturamento::EmpresaCombo() const {
    if (combo_empresas->itemIndex() < 0 || combo_empresas->values.empty()) return 0;
    return rtl::strToFloatDef(combo_empresas->values[size_t(combo_empresas->itemIndex())], 0);
}

// Asks the database package for the company's billing date and drops the time. Selecting from DUAL
// gives exactly one row, so there is no test for an empty result.
DateTime TF_Faturamento::DataFaturamento(double codigoEmpresa) {
    Consulta c({"/*PRG# 4405*/ SELECT KALDO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO(:CODIGO_EMPRESA) DATA_FATURAMENTO",
                "  FROM DUAL"},
               {{"CODIGO_EMPRESA", Value(std::int64_t(codigoEmpresa))}});
    return c["DATA_FATURAMENTO"].asDateTime().dateOnly();
}

// Reloads the settings and applies those that show or hide parts of the window. It has to run
// before AplicaModoExpedicao and MostraMonitoramento, which read the values stored here.
void TF_Faturamento::ReabreParametros(double codigoEmpresa) {
    Q_Parametros->close();
    Q_Parametros->paramByName("CODIGO_EMPRESA").setInteger(std::int64_t(codigoEmpresa));
    Q_Parametros->open();
    // This flag drives both tabs below and also sends AplicaModoExpedicao to the dispatch tab
    // instead of the billing one.
    ProcessoSimplificadoExpedicaoManual = param("EXPEDICAO_MANUAL_SIMPLIFICADA") != 0;
    tbsExpedicao->setTabVisible(ProcessoSimplificadoExpedicaoManual);
    tbsRomaneio->setTabVisible(ProcessoSimplificadoExpedicaoManual);
    bool multi = param("ATIVAR_INTEGRACAO_MULTI_CTE") == 1;
    b_MultiCTe->setVisible(multi);
    grdRomaneio->view()->columnByFieldName("SITUACAO_MULTI_CTE")->visible = multi;
}

// Needs two settings at once: monitoring switched on and a layout of P, T, R, X or A. With the
// option at 1 and an empty layout, the button and the grid column stay hidden.
void TF_Faturamento::MostraMonitoramento() {
    std::string layout = Q_Parametros->active() && !Q_Parametros->isEmpty()
                             ? Q_Parametros->fieldByName("LAYOUT_INTEGRACAO").asString()
                             : "";
    bool mostra = param("UTILIZA_MONITORAMENTO_VIAGEM") == 1 &&
                  (layout == "P" || layout == "T" || layout == "R" || layout == "X" || layout == "A");
    b_Monitoramento->setVisible(mostra);
    grdRomaneio->view()->columnByFieldName("MONITORAMENTO")->visible = mostra;
}

// Chooses the starting tab and how the first search happens. In the simplified mode the timer
// stops and nothing is searched. Otherwise, with automatic search on and localiza false, the first
// reload waits for the timer; with localiza true the search runs at once and the timer is started
// as well. Without automatic search it runs at once in both cases.
void TF_Faturamento::AplicaModoExpedicao(bool localiza) {
    if (ProcessoSimplificadoExpedicaoManual) {
        Timer1->setEnabled(false);
        pgcPrincipal->setActivePage(tbsExpedicao);
        edtPedidoExpedicao->setFocus();
        return;
    }
    pgcPrincipal->setActivePage(tbsFaturamento);
    ComboPeriodo->setFocus();
    bool automatica = param("PESQUISA_AUTOMATICA_ROMANEIO") == 1;
    if (localiza || !automatica) b_executaClick();
    if (automatica) Timer1->setEnabled(true);
}

// The order matters: the date edits first, then the company list and the combo, since the branch,
// the settings, the starting search and the billing date all read the chosen company from the
// combo.
void TF_Faturamento::FormShow() {
    // the settings in one reading
    const std::vector<Value> config = U_KALDO::ConfigValues(
        {"forma_faturamento", "calculo_faturamento", "calculo_mora", "Utiliza_Liberacao_Romaneio", "utiliza_pedido_balcao"});
    // The results are taken by position in the list of names above, so inserting a name in the
    // middle would shift the settings read after it.
    forma_faturamento = data::valueAsString(config[0]);
    calculo_faturamento = data::valueAsString(config[1]);
    Metodo_Faturamento = calculo_faturamento;
    Calculo_Mora = data::valueAsString(config[2]);
    Utiliza_Liberacao_Romaneio = data::valueAsFloat(config[3]);
    utiliza_pedido_balcao = data::valueAsFloat(config[4]);

    // The server's time is read once and reused through DataServidor while the window opens.
    dataAbertura_ = U_KALDO::ServerDateTime();
    abrindo_ = true;
    // The destructor lowers abrindo_ on any way out, an exception included. Were it left raised,
    // DataServidor would keep returning the opening time and later changes of the controlled date
    // would be ignored.
    struct Aberta {
        bool& abrindo;
        ~Aberta() { abrindo = false; }
    } aberta{abrindo_};
    DateTime d = dataAbertura_.dateOnly();
    // Both tabs start with yesterday to today, shown if the user picks the typed period; a preset
    // overwrites these dates when it searches.
    DataInicial->setDate(d.addDays(-1));
    DataFinal->setDate(d);
    dtInicialMDFe->setDate(d.addDays(-1));
    dtFinalMDFe->setDate(d);

    // The company list and the current company: the company's branch looked up once, for the
    // one chosen, not for each row passed on the way (controls disabled).
    std::vector<std::string> nomes, codigos;
    std::int64_t atual = data::valueAsInteger(U_KALDO::CurrentCompany());
    Q_Empresa->disableControls();
    try {
        // Names and codes are collected in the same pass, so position i in one belongs to position
        // i in the other.
        for (Q_Empresa->first(); !Q_Empresa->eof(); Q_Empresa->next()) {
            nomes.push_back(Q_Empresa->fieldByName("RAZAO_SOCIAL").asString());
            codigos.push_back(Q_Empresa->fieldByName("CODIGO_EMPRESA").asString());
        }
        combo_empresas->setItems(nomes);
        combo_empresas->values = codigos;
        // Record numbers start at 1 and item indexes at 0, so a company on the third row gives
        // index 2. If the current company is not in the list, the all-companies row, code 0, is
        // chosen.
        if (Q_Empresa->locate("CODIGO_EMPRESA", Value(atual)))
            combo_empresas->setItemIndex(Q_Empresa->recNo() - 1);
        else if (Q_Empresa->locate("CODIGO_EMPRESA", Value(std::int64_t(0))))
            combo_empresas->setItemIndex(Q_Empresa->recNo() - 1);
    } catch (...) {
        Q_Empresa->enableControls();
        throw;
    }
    Q_Empresa->enableControls();
    // Called by hand because the scroll event was ignored while the controls were disabled. It
    // reads the combo, so it has to follow setItemIndex.
    Q_EmpresaAfterScroll();

    ReabreParametros(EmpresaCombo());
    AplicaModoExpedicao(false);
    // With all companies chosen, EmpresaCombo() is 0 and the session's current company is used
    // instead.
    empresa = EmpresaCombo() != 0 ? EmpresaCombo() : double(atual);
    b_ordem_entrega->setVisible(rtl::upper(vRamoAtividade) == "AGRI");

    // The value read here is kept for later: combo_empresasCloseUp, LocalizaFaturamento and this
    // method use it to tell which of the two date edits is in use.
    FparametroControleDataFaturamento = param("ATIVAR_CONTROLE_DT_FATURAMENTO");
    pnlDataFaturamento->setVisible(FparametroControleDataFaturamento == 0);
    pnlControleDataFaturamento->setVisible(FparametroControleDataFaturamento == 1);
    pnlTopo->setHeight(FparametroControleDataFaturamento == 0 ? 68 : 130);
    DateTime data = DataFaturamento(EmpresaCombo());
    if (FparametroControleDataFaturamento == 1) {
        // The edit's onChange does nothing while abrindo_ is set, so the two calls below load the
        // dashboard and the day's record explicitly.
        AdrockDateTimeEdit3_new->setDate(data);
        AtualizaPainel();
        AtualizaControleDataFaturamento();
    } else {
        AdrockDateTimeEdit3->setDate(data);
    }
    U_KALDO::OrdenaBotoesToolBar(*ToolBar1);
    MostraMonitoramento();
    // titles fit as the renderer draws them, also on grids still empty
    for (ui::Grid* g : {grdItemPedido, grdPedidosExpedidos, grdRomaneioTMP}) g->view()->bestFit();
}

// During the opening this returns the time already read, which spares the starting search a second
// request; afterwards each call asks the server.
DateTime TF_Faturamento::DataServidor() const { return abrindo_ ? dataAbertura_ : U_KALDO::ServerDateTime(); }

// Reads the combo, not the row the dataset is on. The branch and the company it belongs to are
// stored as a pair, because AtualizaBotoes compares ramoEmpresa with a load list's company to
// decide whether vRamoAtividade can be reused.
void TF_Faturamento::Q_EmpresaAfterScroll() {
    double codigo = EmpresaCombo();
    std::int64_t e = codigo != 0 ? std::int64_t(codigo) : data::valueAsInteger(U_KALDO::CurrentCompany());
    vRamoAtividade = U_KALDO::RamoAtividadeEmpresa(e);
    ramoEmpresa = e;
}

// Brings the window over to the newly chosen company: branch, billing date and settings are
// renewed first, since the search started by AplicaModoExpedicao(true) uses them.
void TF_Faturamento::combo_empresasCloseUp() {
    Q_EmpresaAfterScroll();
    double codigo = EmpresaCombo();
    empresa = codigo != 0 ? codigo : double(data::valueAsInteger(U_KALDO::CurrentCompany()));
    DateTime data = DataFaturamento(codigo);
    if (FparametroControleDataFaturamento == 1)
        AdrockDateTimeEdit3_new->setDate(data);
    else
        AdrockDateTimeEdit3->setDate(data);
    ReabreParametros(empresa);
    AplicaModoExpedicao(true);
    MostraMonitoramento();
}

// Shows the state of the controlled day. With situation A the day can be closed but not opened;
// with F it can be opened again but not closed. With no record for the day, s is empty: the label
// is hidden and only opening is offered.
void TF_Faturamento::AtualizaControleDataFaturamento() {
    Q_ControleDataFaturamento->close();
    Q_ControleDataFaturamento->paramByName("CODIGO_EMPRESA").setInteger(std::int64_t(EmpresaCombo()));
    Q_ControleDataFaturamento->paramByName("DATA_FATURAMENTO")
        .setDateTime(AdrockDateTimeEdit3_new->dateOr().dateOnly());
    Q_ControleDataFaturamento->open();
    std::string s = Q_ControleDataFaturamento->isEmpty()
                        ? ""
                        : Q_ControleDataFaturamento->fieldByName("SITUACAO").asString();
    pnl_EtiquetaSituacaoFat->setVisible(s == "A" || s == "F");
    if (s == "A") {
        pnl_EtiquetaSituacaoFat->setText("ABERTO");
        pnl_EtiquetaSituacaoFat->setFontColor(ui::clGreen);
    } else if (s == "F") {
        pnl_EtiquetaSituacaoFat->setText("FECHADO");
        pnl_EtiquetaSituacaoFat->setFontColor(ui::clGray);
    }
    btn_abrir->setEnabled(s != "A");
    btn_Fechar->setEnabled(s == "A");
    // Both texts start empty, so a day without a record clears the names left over from the day
    // shown before.
    std::string ab, fe;
    if (!Q_ControleDataFaturamento->isEmpty()) {
        ab = Q_ControleDataFaturamento->fieldByName("DESC_ABERTURA").asString();
        fe = Q_ControleDataFaturamento->fieldByName("DESC_FECHAMENTO").asString();
    }
    lblAbertura->setText("Abertura: " + ab);
    lblFechamento->setText("Fechamento: " + fe);
}

// Loads the dashboard's eight counters for the controlled date and the chosen company, where 0 is
// passed on for all companies.
void TF_Faturamento::AtualizaPainel() {
    Q_Painel->close();
    const DateTime dia = AdrockDateTimeEdit3_new->dateOr().dateOnly();
    Q_Painel->paramByName("DATA_FATURAMENTO").setDateTime(dia);
    // The day goes in as two midnights: for the 10th, DATA_FATURAMENTO is the 10th at 00:00 and
    // DIA_SEGUINTE the 11th at 00:00.
    Q_Painel->paramByName("DIA_SEGUINTE").setDateTime(dia.addDays(1));
    Q_Painel->paramByName("CODIGO_EMPRESA").setInteger(std::int64_t(EmpresaCombo()));
    Q_Painel->open();
    // Column i fills lblPainel[i], so this order has to match the captions below and the hints
    // given in the constructor.
    const char* colunas[8] = {"QTD_FATURADA",     "QTD_AUTORIZADA", "QTD_DIGITACAO", "QTD_PROCESSAMENTO",
                              "QTD_CONTINGENCIA", "QTD_ANTERIORES", "QTD_DENEGADA",  "QTD_CANCELADA"};
    const char* rotulos[8] = {"Faturadas",     "Autorizadas", "Digitação", "Processamento",
                              "Contingências", "Anteriores",  "Denegadas", "Canceladas"};
    for (int i = 0; i < 8; ++i)
        lblPainel[i]->setText(std::string(rotulos[i]) + ": " +
                              std::to_string(Q_Painel->fieldByName(colunas[i]).asInteger()));
    lblUsuarioConectado->setText(Q_Painel->fieldByName("USUARIO_CONECTADO").asString());
}

// Sends one command, from the button, F9, a state box or a preset, to the search of the active
// tab. On the dispatch tab none of the branches applies and nothing happens.
void TF_Faturamento::b_executaClick() {
    ui::TabSheet* aba = pgcPrincipal->activePage();
    if (aba == tbsFaturamento)
        LocalizaFaturamento();
    else if (aba == tbsMDFe)
        LocalizaMDFe();
    else if (aba == tbsRomaneio)
        AtualizaPedidosExpedidos();
}

namespace {

// Steps 2 and 4 of a search: the typed period, or the preset's dates put into the edits.
void aplicaPeriodo(ui::ComboBox& combo, ui::DateEdit& ini, ui::DateEdit& fim, data::Query& q) {
    // A preset passes straight through, as its dates are worked out later by datasDoPreset. The
    // checks concern only the period typed by the user.
    if (combo.itemIndex() == billing::PeriodoPersonalizado) {
        if (ini.isNull() || fim.isNull()) {
            ui::messageDlg("Data Inicial e Data Final não podem ser nulas !", MsgType::Warning, ui::Buttons_OK);
            ini.setFocus();
            // With a date missing the previous result is closed too, so the grid does not go on
            // showing rows of another period.
            q.close();
            throw rtl::Abort();
        }
        // Equal dates pass, which makes a one-day period possible. A reversed period stops the
        // search before the dataset is closed, so the earlier result stays on screen.
        if (*fim.date() < *ini.date()) {
            ui::messageDlg("Data inicial não pode ser maior que a final !", MsgType::Warning, ui::Buttons_OK);
            throw rtl::Abort();
        }
    }
}

// Writes the dates of a preset into the edits, from which both searches then read their
// parameters. The server's date comes as a function so that it is asked for only when needed.
void datasDoPreset(ui::ComboBox& combo, ui::DateEdit& ini, ui::DateEdit& fim, const std::function<DateTime()>& hoje) {
    // the server's date only for a preset (a typed period does not need it)
    const int item = combo.itemIndex();
    DateTime a, b;
    // The range test comes first, so hoje() is not called for a typed period or for an item below
    // Hoje. When DatasPeriodo returns false the edits keep their dates.
    if (item >= billing::Hoje && item < billing::PeriodoPersonalizado && billing::DatasPeriodo(item, hoje(), a, b)) {
        ini.setDate(a.dateOnly());
        fim.setDate(b.dateOnly());
    }
}

} // namespace

// Searches the load lists and brings what depends on them up to date: the notes, the buttons and,
// with the controlled date, the dashboard. The steps run in this order because the period must be
// valid before the old result is closed, and the parameters must be set before the open.
void TF_Faturamento::LocalizaFaturamento() {
    Value lembrado;
    // The current number is saved before the close, as the row cannot be read afterwards.
    if (Q_Romaneio->active() && !Q_Romaneio->isEmpty()) lembrado = Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO");
    aplicaPeriodo(*ComboPeriodo, *DataInicial, *DataFinal, *Q_Romaneio);
    double codigo = EmpresaCombo();
    // The field empresa gets a real company, while the query below receives codigo, which may be
    // 0.
    empresa = codigo != 0 ? codigo : double(data::valueAsInteger(U_KALDO::CurrentCompany()));
    Q_Romaneio->close();
    datasDoPreset(*ComboPeriodo, *DataInicial, *DataFinal, [this] { return DataServidor(); });
    Q_Romaneio->paramByName("DATA_INICIAL").setDateTime(DataInicial->dateOr().dateOnly());
    // The end is the last second of the final day: the 10th becomes the 10th at 23:59:59. Adding
    // works because a DateTime value counts days, with the time as the fraction.
    Q_Romaneio->paramByName("DATA_FINAL")
        .setDateTime(DateTime(DataFinal->dateOr().dateOnly().value + DateTime::encodeTime(23, 59, 59).value));
    Q_Romaneio->paramByName("CODIGO_EMPRESA").setInteger(std::int64_t(codigo));
    Q_Romaneio->paramByName("PENDENTES").setInteger(cbPendentes->checked() ? 1 : 0);
    Q_Romaneio->paramByName("APTOS").setInteger(cbAptos->checked() ? 1 : 0);
    Q_Romaneio->paramByName("FATURADOS").setInteger(cbFaturados->checked() ? 1 : 0);
    Q_Romaneio->paramByName("AURORIZADOS").setInteger(cbAutorizados->checked() ? 1 : 0);
    // Opening and locating move the cursor. With the controls disabled the scroll handler does
    // nothing, and AtualizaBotoes is called once near the end.
    Q_Romaneio->disableControls();
    try {
        Q_Romaneio->open();
        for (const char* f : {"QUANTIDADE_GANCHO", "QUANTIDADE_PALLET"}) Q_Romaneio->fieldByName(f).setDisplayFormat("##,##0");
        for (const char* f : {"VALOR_FRETE", "VALOR_FRETE_TABELA"}) Q_Romaneio->fieldByName(f).setDisplayFormat("##,##0.0000");
        for (const char* f : {"DESPESA_ADICIONAL_PEDIDO", "TOTAL_FRETE_ROMANEIO", "VALOR_DESCARGA", "VALOR_PEDAGIO",
                              "VALOR_SEGURO", "CAPACIDADE_CARGA"})
            Q_Romaneio->fieldByName(f).setDisplayFormat("##,##0.00");
        Q_Romaneio->fieldByName("DESPESA_ADICIONAL_FRETE").setDisplayFormat(",0.00");
        // Returning to the remembered row is limited to the FRIG and SOAP branches.
        if (ramoFrigorifico(vRamoAtividade) && !lembrado.isNull()) Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", lembrado);
    } catch (...) {
        Q_Romaneio->enableControls();
        throw;
    }
    Q_Romaneio->enableControls();
    b_ordem_entrega->setEnabled(!Q_Romaneio->isEmpty());
    // If the current list has no invoices yet, the working company becomes that of the list, which
    // matters when the search covered all companies.
    if (!Q_Romaneio->isEmpty() && Q_Romaneio->fieldByName("NOTAS_FISCAIS").asFloat() <= 0)
        empresa = Q_Romaneio->fieldByName("CODIGO_EMPRESA").asFloat();
    grdRomaneio->view()->bestFit();
    // Reopened so that it takes the number of the row now current.
    Q_ObservacaoFaturamento->close();
    Q_ObservacaoFaturamento->open();
    grdObservacao->view()->bestFit();
    gbObservacoes->setVisible(!Q_ObservacaoFaturamento->isEmpty());
    AtualizaBotoes();
    if (FparametroControleDataFaturamento == 1) AtualizaPainel();
}

// Follows the same steps as the load-list search. A typed period is checked before the old result
// is closed, and the dates of a preset are in the edits before the parameters read them.
void TF_Faturamento::LocalizaMDFe() {
    aplicaPeriodo(*cbPeriodoMDFe, *dtInicialMDFe, *dtFinalMDFe, *Q_MDFe);
    double codigo = EmpresaCombo();
    empresa = codigo != 0 ? codigo : double(data::valueAsInteger(U_KALDO::CurrentCompany()));
    Q_MDFe->close();
    datasDoPreset(*cbPeriodoMDFe, *dtInicialMDFe, *dtFinalMDFe, [this] { return DataServidor(); });
    Q_MDFe->paramByName("DATA_INICIAL").setDateTime(dtInicialMDFe->dateOr().dateOnly());
    // Here the end is the midnight after the final day: for the 10th the parameter is the 11th at
    // 00:00, unlike the 23:59:59 used for Q_Romaneio. The comparison in the SQL depends on which
    // form it is given.
    Q_MDFe->paramByName("DATA_FINAL_SEGUINTE").setDateTime(dtFinalMDFe->dateOr().dateOnly().addDays(1));
    Q_MDFe->paramByName("CODIGO_EMPRESA").setInteger(std::int64_t(codigo));
    Q_MDFe->paramByName("SEM_MDFE").setInteger(cbSemMDFe->checked() ? 1 : 0);
    Q_MDFe->paramByName("ABERTO").setInteger(cbMDFeAbertos->checked() ? 1 : 0);
    Q_MDFe->paramByName("EMITIDO").setInteger(cbMDFeEmitidos->checked() ? 1 : 0);
    Q_MDFe->paramByName("DENEGADO").setInteger(cbMDFeDenegados->checked() ? 1 : 0);
    Q_MDFe->paramByName("CANCELADO").setInteger(cbMDFeCancelados->checked() ? 1 : 0);
    Q_MDFe->paramByName("ENCERRADO").setInteger(cbMDFeEncerrados->checked() ? 1 : 0);
    Q_MDFe->open();
    grdMDFe->view()->bestFit();
}

// Serves both period combos and tells them apart by pointer. The typed period shows its date edits
// and waits for the user; a preset hides them and searches at once.
void TF_Faturamento::ComboPeriodoCloseUp(ui::ComboBox* combo) {
    ui::Panel* datas = combo == ComboPeriodo ? pnData : pnlPeriodoMDFe;
    if (combo->itemIndex() == billing::PeriodoPersonalizado) {
        datas->show();
        (combo == ComboPeriodo ? DataInicial : dtInicialMDFe)->setFocus();
        return;
    }
    datas->hide();
    combo->setFocus();
    b_executaClick();
}

// Sets the buttons for the current load list. The freight button starts hidden and b_faturar gets
// back its standard caption and hint, so nothing set for the previous row is left behind.
void TF_Faturamento::AtualizaBotoes() {
    b_frete->hide();
    Frete1->visible = false;
    if (!Q_Romaneio->active()) return;
    // Without a current list the number 0 is bound in place of a null, and the query is opened all
    // the same.
    Q_VerificaRomaneio->close();
    Q_VerificaRomaneio->paramByName("SEQUENCIAL_ROMANEIO")
        .setValue(Q_Romaneio->isEmpty() ? Value(std::int64_t(0)) : Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO"));
    Q_VerificaRomaneio->open();
    b_faturar->setCaption("&Faturar");
    b_faturar->setHint("Gerar Notas Fiscais para os Pedidos do Romaneio");
    if (Q_Romaneio->isEmpty()) return;
    // the branch of the load list's company, read again only for another company than the chosen one's
    const std::int64_t empresaRomaneio = Q_Romaneio->fieldByName("CODIGO_EMPRESA").asInteger();
    // The branch already known is reused when the list belongs to the chosen company. Other lists,
    // possible when all companies are searched, cost one lookup.
    if (ramoFrigorifico(empresaRomaneio == ramoEmpresa ? vRamoAtividade : U_KALDO::RamoAtividadeEmpresa(empresaRomaneio))) {
        // A list qualifies through a positive ZAZADARI or through DISTRIBUIR = 'C'. It must also
        // be of type P for the button to show, so a list of type F does not offer distribution.
        bool distribui = Q_Romaneio->fieldByName("ZAZADARI").asInteger() > 0 ||
                         Q_Romaneio->fieldByName("DISTRIBUIR").asString() == "C";
        b_distribuir->setVisible(distribui && Q_Romaneio->fieldByName("TIPO_ROMANEIO").asString() == "P");
    }
}

// Updates the working company and the billing date at each tick. The search itself is repeated
// only for the FRIG and SOAP branches, and not while exibindoNotasPaineis is nonzero, when the
// grid holds the documents of a dashboard counter.
void TF_Faturamento::Timer1Timer() {
    if (Q_Romaneio->active() && !Q_Romaneio->isEmpty())
        empresa = Q_Romaneio->fieldByName("CODIGO_EMPRESA").asFloat();
    else
        empresa = EmpresaCombo() != 0 ? EmpresaCombo() : double(data::valueAsInteger(U_KALDO::CurrentCompany()));
    if (ramoFrigorifico(vRamoAtividade) && exibindoNotasPaineis == 0) LocalizaFaturamento();
    AdrockDateTimeEdit3->setDate(DataFaturamento(EmpresaCombo()));
}

// Entering the billing or MDFe tab searches it. Entering the load-list tab starts a new list: the
// number reads "Novo", the temporary orders are emptied and the dispatched ones loaded again.
void TF_Faturamento::pgcPrincipalChange() {
    ui::TabSheet* aba = pgcPrincipal->activePage();
    if (aba == tbsFaturamento || aba == tbsMDFe) {
        b_executaClick();
    } else if (aba == tbsRomaneio) {
        // Rounds to the nearest pixel, so a width of 1001 gives 501.
        pnlPedidosExpedidos->setWidth(int(std::lround(LarguraAbaRomaneio() / 2.0)));
        edtRomaneio->setText("Novo");
        if (Q_Pedido_RomaneioTMP->active()) Q_Pedido_RomaneioTMP->emptyTable();
        AtualizaPedidosExpedidos();
        // The title of the customer column follows the company's setting, with "Nome Fantasia"
        // when no settings are loaded.
        std::string nome = Q_Parametros->active() && !Q_Parametros->isEmpty()
                               ? Q_Parametros->fieldByName("DESC_NOME_CLIENTE").asString()
                               : "Nome Fantasia";
        for (auto* g : {grdPedidosExpedidos, grdRomaneioTMP})
            if (auto* c = g->view()->columnByFieldName("NOME_CLIENTE")) c->setCaption(nome);
        ReabreRomaneiosNaoFaturados();
        // Asked last, after the steps that can change the temporary table; editing is enabled only
        // if it holds orders.
        HabilitaEdicaoRomaneio(Q_Pedido_RomaneioTMP->active() && !Q_Pedido_RomaneioTMP->isEmpty());
    }
}

void TF_Faturamento::grdRomaneioCustomDrawCell(ui::CellDraw& c) {
    std::string tipo = data::valueAsString(c.valueOf("TIPO_ROMANEIO"));
    if (tipo == "A")
        c.fontColor = cbAptos->font().color;
    else if (tipo == "P")
        c.fontColor = cbPendentes->font().color;
    else if (tipo == "F")
        c.fontColor = ui::clNavy;
    else if (tipo == "I")
        c.fontColor = ui::clGreen;
    else
        c.fontColor = ui::clBlack;
    // Tested after the type so that the selected row gets white text on its own background
    // whatever its type.
    if (c.selected) {
        c.fontColor = ui::clWhite;
        c.brush = kCorSelecao;
    }
}

// The situation decides first: D and P both use the colour of the open box. A row whose situation
// matches none of the letters and whose ID_MDFE is null takes the colour of the box for lists
// without an MDFe.
void TF_Faturamento::grdMDFeDBTableView1CustomDrawCell(ui::CellDraw& c) {
    c.fontColor = ui::clBlack;
    std::string s = data::valueAsString(c.valueOf("SITUACAO_MDFE"));
    if (s == "D" || s == "P")
        c.fontColor = cbMDFeAbertos->font().color;
    else if (s == "A")
        c.fontColor = cbMDFeEmitidos->font().color;
    else if (s == "G")
        c.fontColor = cbMDFeDenegados->font().color;
    else if (s == "C")
        c.fontColor = cbMDFeCancelados->font().color;
    else if (s == "E")
        c.fontColor = cbMDFeEncerrados->font().color;
    else if (c.valueOf("ID_MDFE").isNull())
        c.fontColor = cbSemMDFe->font().color;
    // Overrides the colour chosen above, keeping the text readable on the dark background.
    if (c.selected) {
        c.fontColor = ui::clWhite;
        c.brush = ui::Color(6956042);
    }
}

// Counts the ticks over all rows of the dataset, including those a grid filter hides. Values are
// read by row index, so the cursor does not move and no scroll event fires.
int TF_Faturamento::QuantidadeRomaneiosSelecionados() {
    int n = 0;
    if (!Q_Romaneio->active()) return 0;
    for (int r = 0; r < Q_Romaneio->recordCount(); ++r)
        if (data::valueAsInteger(Q_Romaneio->valueAt(r, Q_Romaneio->fieldByName("SELECAO_EDOC").index())) == 1) ++n;
    return n;
}

// The rows the view shows ticked, as rows of Q_MDFe.
std::vector<int> TF_Faturamento::MDFeSelecionados() const {
    // Goes through the rows that pass the grid's filter, unlike the count for load lists, so a
    // ticked row that is filtered out is ignored. The numbers returned are dataset rows, ready for
    // valueAt.
    std::vector<int> linhas;
    if (!Q_MDFe->active()) return linhas;
    int sel = Q_MDFe->fieldByName("SELECAO").index();
    for (int r : grdMDFe->view()->filteredRows())
        if (data::valueAsString(Q_MDFe->valueAt(r, sel)) == "1") linhas.push_back(r);
    return linhas;
}

int TF_Faturamento::ContaMDFeSelecionados() { return int(MDFeSelecionados().size()); }

void TF_Faturamento::MarcaVisiveis(ui::Grid* grade, const char* campo, int modo) {
    // The sign of modo chooses the action: 1 ticks, 0 clears, -1 inverts. Rows the view does not
    // show keep their mark.
    ui::GridView* v = grade->view();
    v->markShownRows(v->columnByFieldName(campo), modo > 0    ? ui::GridView::Mark::Tick
                                                 : modo == 0 ? ui::GridView::Mark::Clear
                                                             : ui::GridView::Mark::Invert);
}

// Ticking or clearing every list reloads the list first, then takes every row the view
// shows, its groups expanded.
void TF_Faturamento::MarcaRomaneiosEDoc(int valor) {
    // Lowered first, so that posts caused by changing the marks skip the rules meant for a real
    // save.
    grava_romaneio = false;
    // Closing drops the ticks held in the cache, also on rows hidden by a filter, which the
    // marking below would not reach but QuantidadeRomaneiosSelecionados would count. The
    // parameters of the last search remain in force.
    Q_Romaneio->close();
    Q_Romaneio->open();
    grdRomaneio->view()->fullExpand();
    MarcaVisiveis(grdRomaneio, "SELECAO_EDOC", valor);
}

// Does not reload the list, since the present ticks are what is to be inverted.
void TF_Faturamento::InverteSelecaoRomaneios() {
    grava_romaneio = false;
    MarcaVisiveis(grdRomaneio, "SELECAO_EDOC", -1);
}

void TF_Faturamento::MarcaMDFe(int modo) { MarcaVisiveis(grdMDFe, "SELECAO", modo); }
void TF_Faturamento::InverteSelecaoMDFe() { MarcaVisiveis(grdMDFe, "SELECAO", -1); }

// Uses the window's width while the tab has none yet, so the left panel is not given a width of 0.
int TF_Faturamento::LarguraAbaRomaneio() const { return tbsRomaneio->width() > 0 ? tbsRomaneio->width() : width(); }

// Runs the last search again with its parameters unchanged and returns to a row: the number passed
// in, or the current list when romaneio is 0. With neither, the cursor stays where the open leaves
// it.
void TF_Faturamento::ReabreRomaneios(double romaneio) {
    Value alvo = romaneio != 0 ? Value(std::int64_t(romaneio))
                 : Q_Romaneio->active() && !Q_Romaneio->isEmpty() ? Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO")
                                                                   : Value();
    Q_Romaneio->disableControls();
    try {
        Q_Romaneio->close();
        Q_Romaneio->open();
        if (!alvo.isNull()) Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", alvo);
    } catch (...) {
        Q_Romaneio->enableControls();
        throw;
    }
    Q_Romaneio->enableControls();
}

// Demands exactly one tick. The list opened is the ticked one, which need not be the row the
// cursor is on.
void TF_Faturamento::b_PedidosClick() {
    int n = QuantidadeRomaneiosSelecionados();
    if (n == 0) {
        ui::messageDlg("Não foi selecionado um romaneio para exibir os pedidos.", MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (n > 1) {
        ui::messageDlg("É permitido selecionar apenas 1 romaneio para exibir os pedidos .", MsgType::Warning,
                       ui::Buttons_OK);
        throw rtl::Abort();
    }
    MostraPedidosRomaneio(RomaneioMarcado());
}

// Generates the MDFe for exactly one ticked list. The checks come first, then the database package
// runs in its own commit or rollback, and the search is repeated so that the grid shows the new
// situation.
void TF_Faturamento::btnGerarMDFeClick() {
    int n = ContaMDFeSelecionados();
    if (n == 0) {
        ui::messageDlg("Não foi selecionado um Romaneio para gerar o MDFe.", MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (n > 1) {
        ui::messageDlg("É permitido selecionar apenas 1 romaneio para gerar o MDFe.", MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (Q_MDFe->isEmpty()) return;
    Value romaneio = Q_MDFe->valueAt(MDFeSelecionados().front(), Q_MDFe->fieldByName("SEQUENCIAL_ROMANEIO").index());
    Q_MDFe->disableControls();
    try {
        // The ticked row may not be the current one, so the cursor is moved there; the checks and
        // the call below read fields of the current row.
        Q_MDFe->locate("SEQUENCIAL_ROMANEIO", romaneio);
        if (!Q_MDFe->fieldByName("ID_MDFE").isNull()) {
            ui::messageDlg("Para gerar o MDFe o Romaneio deve estar com a situação \"Sem MDFe\".", MsgType::Warning,
                           ui::Buttons_OK);
            throw rtl::Abort();
        }
        // A value of 0 means the MDFe is issued in the company's own name, which requires a
        // registered carrier with the company's CGC. Without one the user is told which carrier
        // caused the refusal.
        if (Q_MDFe->fieldByName("GERAR_CONHECIMENTO_TRANSPORTE").asInteger() == 0) {
            Consulta t({"/*PRG# 4405*/ SELECT T.SEQUENCIAL_TRANSPORTADORA FROM KALDO_VEN.TRANSPORTADORA T",
                        "  JOIN KALDO_FIS.EMPRESA E ON E.CGC = T.CGC",
                        " WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA"},
                       {{"CODIGO_EMPRESA", Value(std::int64_t(EmpresaCombo()))}});
            if (t.q.isEmpty()) {
                ui::messageDlg("Não é possível gerar o MDFe porque a transportadora \"" +
                                   Q_MDFe->fieldByName("CODIGO_TRANSPORTADORA").asString() + " - " +
                                   Q_MDFe->fieldByName("NOME_TRANSPORTADORA").asString() +
                                   "\" está configurada para gerar o MDFe em nome da Empresa do Romaneio e não foi "
                                   "encontrada uma transportadora com o mesmo CNPJ cadastrado.",
                               MsgType::Warning, ui::Buttons_OK);
                throw rtl::Abort();
            }
        }
        data::Query bloco;
        bloco.sql = {"/*PRG# 4405*/ BEGIN KALDO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(:seq_romaneio, 1); END;"};
        bloco.paramByName("seq_romaneio").setValue(Q_MDFe->fieldValue("SEQUENCIAL_ROMANEIO"));
        data::Database& db = data::Database::byName("Data_Base");
        // The result is committed before the message, so the user is told of success only once it
        // is stored. A failure rolls back and goes on to the outer handler, which enables the
        // controls.
        try {
            bloco.execSql();
            db.commitActive();
        } catch (...) {
            db.rollbackActive();
            throw;
        }
        ui::messageDlg("Operação concluída.", MsgType::Information, ui::Buttons_OK);
        LocalizaMDFe();
    } catch (...) {
        Q_MDFe->enableControls();
        throw;
    }
    Q_MDFe->enableControls();
}

// Answers whether the carrier is an outside one, meaning that no company has its CGC. It also
// leaves the carrier's CT-e setting in transp_conhecimento_tr, which the caller reads right after.
bool TF_Faturamento::TransportadoraTerceira(double transportadora) {
    Consulta t({"/*PRG# 4405*/ SELECT T.GERAR_CONHECIMENTO_TRANSPORTE,",
                "       (SELECT COUNT(*) FROM KALDO_FIS.EMPRESA E",
                "         WHERE KALDO.SO_NUMERO(E.CGC) = KALDO.SO_NUMERO(T.CGC)) EMPRESAS",
                "  FROM KALDO_VEN.TRANSPORTADORA T",
                " WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA"},
               {{"SEQUENCIAL_TRANSPORTADORA", Value(std::int64_t(transportadora))}});
    // An unknown carrier counts as outside, but with the setting at 0, so Q_RomaneioBeforePost
    // does not ask for a CT-e order because of it.
    if (t.q.isEmpty()) {
        transp_conhecimento_tr = 0;
        return true;
    }
    transp_conhecimento_tr = t["GERAR_CONHECIMENTO_TRANSPORTE"].asFloat();
    return t["EMPRESAS"].asInteger() == 0;
}

// One order is enough: flags 0, 0 and 1 give a maximum of 1, and the result is true. Null flags
// count as 0.
bool TF_Faturamento::cobrarFreteCliente(double romaneio) {
    Consulta c({"/*PRG# 4405*/ SELECT MAX(NVL(COBRAR_FRETE_VENDA, 0)) COBRAR FROM KALDO_VEN.PEDIDO",
                " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
               {{"SEQUENCIAL_ROMANEIO", Value(std::int64_t(romaneio))}});
    return !c.q.isEmpty() && c["COBRAR"].asFloat() > 0;
}

// A listed state gives the mask with a space after the letters; anything else, an empty text
// included, gives the one without. The comparison is exact, so "sp" is not taken as "SP".
std::string TF_Faturamento::MascaraPlaca(const std::string& uf) {
    static const char* ufs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    for (const char* u : ufs)
        if (uf == u) return "lll 9a99";
    return "lll9a99";
}


// Validation of a load-list record --------------------------------------------------

void TF_Faturamento::recusa(const std::string& texto, MsgType tipo) {
    // The Abort after the message stops the post when this is called from Q_RomaneioBeforePost, so
    // a refused record is not written to the cache.
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

// The detail window may not exist, or may exist but be hidden; rules that need the user in front
// of it ask this.
bool TF_Faturamento::detalheMostrando() const { return detalhe.janela && detalhe.janela->visible(); }

void TF_Faturamento::focaDetalhe(ui::Control* c) {
    // Accepts a null control and skips one that cannot take the focus, so a refusal still reaches
    // its Abort.
    if (c && c->canFocus()) c->setFocus();
}

namespace {

// Text made of blanks counts as empty, just like null.
bool vazio(const data::Field& f) { return f.isNull() || rtl::trim(f.asString()).empty(); }

} // namespace

// Checks a load list before it is posted; the first broken rule shows its message and aborts. The
// numbered steps are not independent: step 3 ends the method for a mere tick, so the later rules
// and their queries run only for other changes. Some steps also correct fields, such as the
// operation type and the delivery sector.
void TF_Faturamento::Q_RomaneioBeforePost() {
    data::Query& q = *Q_Romaneio;
    auto campo = [&](const char* n) -> data::Field& { return q.fieldByName(n); };
    auto textoAntigo = [&](const char* n) { return data::valueAsString(campo(n).oldValue()); };
    // Existence of the detail window is enough for the rules of steps 2 and 4; whether it is
    // visible matters only for the demand of a CT-e order.
    bool existe = detalhe.janela != nullptr;
    int modalidade = int(campo("CODIGO_MODALIDADE_FRETE").asInteger());
    // True for every modality except 2 and 9. Those two are excused from the rules on carrier,
    // weighing, CT-e order and active parties, and their delivery sector is cleared.
    bool foraFrete = modalidade != 2 && modalidade != 9;
    Value seq = q.fieldValue("SEQUENCIAL_ROMANEIO");

    // 1. Seal and freight closure.
    if (grava_romaneio && frete && campo("NUMERO_LACRE").asString() != textoAntigo("NUMERO_LACRE") &&
        !campo("NUMERO_LACRE").asString().empty() && vazio(campo("USUARIO_LIBERACAO_FATURAMENTO")))
        recusa("Atenção! É Necessário fazer o Encerramento do Frete, caso informado o número do lacre!", MsgType::Warning);

    // 2. Transport operation type.
    if (existe && grava_romaneio) {
        if (param("ATIVAR_INTEGRACAO_MULTI_CTE") == 1) {
            if (campo("ID_TIPO_OPERACAO_TRANSP").asInteger() <= 0)
                recusa("Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique.",
                       MsgType::Information);
        } else {
            // With the integration off the field is emptied, so a type chosen earlier is not
            // stored with the list.
            campo("ID_TIPO_OPERACAO_TRANSP").clear();
        }
    }

    // 3. A tick of the selection box alone.
    if (data::valueAsString(campo("SELECAO_EDOC").value()) != data::valueAsString(campo("SELECAO_EDOC").oldValue()))
        return;

    // 4. Rules of the detail window.
    if (existe) {
        if (grava_romaneio) {
            // Concerns a seal entered for the first time. Replacing one number by another does not
            // run this query again.
            if (textoAntigo("NUMERO_LACRE").empty() && !campo("NUMERO_LACRE").asString().empty()) {
                Consulta c({"SELECT /*PRG # 4405*/ COUNT(*) QTD_PEDIDOS FROM KALDO_VEN.PEDIDO",
                            " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND EXPEDIDO = 0"},
                           {{"SEQUENCIAL_ROMANEIO", seq}});
                if (c["QTD_PEDIDOS"].asInteger() > 0) {
                    ui::messageBox("Não é permitido gravar o número do lacre no romaneio, pois existem pedidos que não "
                                   "foram encerrados na Expedição. Por favor, verifique!",
                                   ".:: Advertência ::.", MsgType::Warning);
                    focaDetalhe(detalhe.lacre);
                    throw rtl::Abort();
                }
            }
            if (foraFrete && vazio(campo("SEQUENCIAL_TRANSPORTADORA")))
                recusa("É necessário selecionar a Transportadora !", MsgType::Error);
            // Hooks are accepted only when the list carries dispatched CCO items; a quantity of 0
            // skips the check and its query.
            if (campo("QUANTIDADE_GANCHO").asFloat() != 0) {
                const std::string itens =
                    "  FROM KALDO_VEN.PEDIDO P"
                    "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
                    "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO";
                const std::string condicao =
                    " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND P.EXPEDIDO = 1 AND I.EXPEDIDO = 1"
                    "   AND PR.TIPO_CLASSIFICACAO = 'CCO'";
                // Items without lots contribute their dispatched quantity, items with lots the
                // number of lots. Each half drops out when it has nothing, so no row at all means
                // no such load.
                Consulta c({"SELECT /*PRG # 4405*/ QUANTIDADE FROM (",
                            "SELECT SUM(I.QUANTIDADE_EXPEDIDO) QUANTIDADE" + itens + condicao,
                            "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
                            "                    WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO)",
                            ") A WHERE QUANTIDADE > 0",
                            "UNION ALL",
                            "SELECT QUANTIDADE FROM (",
                            "SELECT COUNT(*) QUANTIDADE" + itens +
                                "  JOIN KALDO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO" +
                                condicao,
                            ") B WHERE QUANTIDADE > 0"},
                           {{"SEQUENCIAL_ROMANEIO", seq}});
                if (c.q.isEmpty())
                    recusa("Operação não permitida! Foi informado a quantidade de ganchos, mas o romaneio não possui "
                           "carregamento de carne com osso!",
                           MsgType::Error);
                double carga = std::fabs(c["QUANTIDADE"].asFloat());
                // Compares absolute values, and equality passes: against a load of 12, 12 hooks
                // are accepted and 13 refused.
                if (std::fabs(campo("QUANTIDADE_GANCHO").asFloat()) > carga)
                    recusa("Operação não permitida! Quantidade de ganchos maior que o carregamento de carne c/ osso (" +
                               rtl::floatToStr(carga) + ")!",
                           MsgType::Error);
            }
            if (foraFrete && param("SOLICITA_PLACA_EXPEDICAO") == 1 && campo("ID_PESAGEM").isNull()) {
                ui::messageBox("É necessário informar uma pesagem para este romaneio.", "Faturamento", MsgType::Error);
                throw rtl::Abort();
            }
        }
        // Delivery sector.
        if (foraFrete && !campo("CODIGO_SETOR_ENTREGA").isNull())
            campo("ID_SETOR_ENTREGA").setValue(U_KALDO::RetornaCampo("kaldo_ven.setor_entrega", "id_setor_entrega",
                                                                     "codigo_setor_entrega", "",
                                                                     campo("CODIGO_SETOR_ENTREGA").value()));
        else
            campo("ID_SETOR_ENTREGA").clear();
        // CT-e order required by a third-party carrier.
        if (detalheMostrando() && foraFrete) {
            // This call has to come before the test below, because it also fills
            // transp_conhecimento_tr for the carrier of this record.
            bool terceira = TransportadoraTerceira(campo("SEQUENCIAL_TRANSPORTADORA").asFloat());
            if (terceira && transp_conhecimento_tr == 1 && campo("ID_CTE_PEDIDO").isNull()) {
                ui::messageDlg("Atenção! A Transportadora informada está parametrizada para gerar Conhecimento de "
                               "Transporte.\nÉ necessário informar o Pedido CT-e. ",
                               MsgType::Information, ui::Buttons_OK);
                focaDetalhe(detalhe.ctePedido);
                throw rtl::Abort();
            }
        }
        // CT-e order valid.
        if (foraFrete && !campo("ID_CTE_PEDIDO").isNull()) {
            // Fetches situation, carrier and balance in one query. The carrier is found through
            // the entity that issues the CT-e order, so it can be compared with the one on the
            // list.
            Consulta c({"/*PRG# 4405*/ SELECT cp.situacao, t.sequencial_transportadora,",
                        "       kaldo_fis.pkg_cte_pedido.saldo_pedido_cte(cp.id_cte_pedido) saldo",
                        "  FROM kaldo_fis.cte_pedido cp",
                        "  JOIN kaldo_ven.transportadora t ON cp.id_emitente = t.id_entidade",
                        " WHERE cp.id_cte_pedido = :id_cte_pedido"},
                       {{"id_cte_pedido", campo("ID_CTE_PEDIDO").value()}});
            // Like recusa, but puts the user back in the CT-e order field before aborting.
            auto falha = [&](const std::string& texto, MsgType tipo) {
                ui::messageDlg(texto, tipo, ui::Buttons_OK);
                focaDetalhe(detalhe.ctePedido);
                throw rtl::Abort();
            };
            // Must be the first test, since the ones after it read the row.
            if (c.q.isEmpty()) falha("Atenção! Pedido CT-e não cadastrado.", MsgType::Information);
            if (c["SEQUENCIAL_TRANSPORTADORA"].asString() != campo("SEQUENCIAL_TRANSPORTADORA").asString())
                falha("Atenção! O emitente do Pedido CT-e é diferente da transportadora informada.",
                      MsgType::Confirmation);
            if (c["SITUACAO"].asString() == "F")
                falha("Atenção! O Pedido CT-e informado já está Fechado.", MsgType::Confirmation);
            if (c["SITUACAO"].asString() == "C")
                falha("Atenção! O Pedido CT-e informado foi Cancelado.", MsgType::Confirmation);
            // A balance of exactly 0 is refused as well.
            if (c["SALDO"].asFloat() <= 0)
                falha("Atenção! O Saldo do Pedido CT-e deve ser maior que zero.", MsgType::Information);
        }
    }

    // 5. Return invoice of a warehouse list.
    if (campo("LOCAL_EXPEDICAO").asString() == "A" && !campo("SEQUENCIAL_NOTA_ENTRADA").isNull()) {
        // The invoice counts when its supplier is the same entity as the warehouse's administrator
        // and no other load list uses it. The list being saved is excluded from that search, so
        // saving it again with the same invoice passes.
        Consulta c({"/*PRG# 4405*/ SELECT COUNT(*) QTD FROM KALDO_MAT.NOTA_ENTRADA NE",
                    "  JOIN KALDO_VEN.ARMAZEM_EXPORTACAO A ON A.ID_ARMAZEM_EXPORTACAO = :ID_ARMAZEM_EXPORTACAO",
                    "  JOIN KALDO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = A.ID_ENTIDADE",
                    "  JOIN KALDO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = EN.ID_ENTIDADE",
                    " WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
                    "   AND NE.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR",
                    "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ROMANEIO R",
                    "                    WHERE R.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA",
                    "                      AND R.SEQUENCIAL_ROMANEIO <> :SEQUENCIAL_ROMANEIO)"},
                   {{"ID_ARMAZEM_EXPORTACAO", campo("ID_ARMAZEM_EXPORTACAO").value()},
                    {"SEQUENCIAL_NOTA_ENTRADA", campo("SEQUENCIAL_NOTA_ENTRADA").value()},
                    {"SEQUENCIAL_ROMANEIO", seq}});
        if (c["QTD"].asInteger() == 0)
            recusa("Nota Fiscal de Retorno não pertence ao Administrador do Armazém ou está vinculada a outro Romaneio! ",
                   MsgType::Error);
    }

    // 6. Freight justification.
    if (GravandoFreteRomaneio && rtl::length(rtl::trim(campo("JUSTIFICATIVA_ALTERACAO_FRETE").asString())) < 15)
        recusa("É Necessário informar uma Justificativa maior que 15 caracteres", MsgType::Warning);

    // 7. Active parties.
    if (foraFrete) {
        // Takes the entity number found for a carrier or an employee; 0 from EntidadeAtiva means
        // inactive.
        auto inativa = [](const Value& entidade) {
            return U_KALDO::EntidadeAtiva(data::valueAsInteger(entidade)) == 0;
        };
        // The carrier is looked up only when it has a positive code and a name, so an unfilled
        // carrier is not reported as inactive.
        if (campo("SEQUENCIAL_TRANSPORTADORA").asFloat() > 0 && !vazio(campo("RAZAO_SOCIAL")) &&
            inativa(U_KALDO::RetornaCampo("KALDO_VEN.transportadora", "id_entidade", "Sequencial_Transportadora", "",
                                          campo("SEQUENCIAL_TRANSPORTADORA").value())))
            recusa("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
                   MsgType::Error);
        struct Pessoa {
            const char* codigo;
            const char* nome;
            const char* quem;
        };
        // Driver and both deliverers follow the same rule, so one loop serves the three. An entry
        // pairs the code field with its name field and the words used in the message.
        for (auto [codigo, nome, quem] : {Pessoa{"CODIGO_MOTORISTA", "MOTORISTA_NOME", "Esse Mototrista"},
                                          Pessoa{"CODIGO_ENTREGADOR", "ENTREGADOR_NOME", "Esse Entregador 1"},
                                          Pessoa{"CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", "Esse Entregador 2"}}) {
            if (campo(codigo).asFloat() > 0 && !vazio(campo(nome)) &&
                inativa(U_KALDO::RetornaCampo("KALDO_RH.FUNCIONARIO", "ID_ENTIDADE", "CODIGO_FUNCIONARIO", "",
                                              campo(codigo).value())))
                recusa(std::string("Atenção! ") + quem +
                           " encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
                       MsgType::Error);
        }
    }

    // 8. Vehicle.
    if (!vazio(campo("CODIGO_VEICULO"))) {
        // The parameter :codigo appears twice in the text and is bound once by name. The code is
        // passed as a number.
        Consulta c({"SELECT substr(kaldo_fro.descricao_equipamento(:codigo),1,30) Descricao , e.capacidade_carga, "
                    "e.ativo_inativo ",
                    "  FROM KALDO_FRO.EQUIPAMENTO E",
                    " WHERE CODIGO_EQUIPAMENTO = :codigo"},
                   {{"codigo", Value(campo("CODIGO_VEICULO").asInteger())}});
        // Existence is tested before the state is read, and each case has its own message. Any
        // state other than 'A' is refused, a null one included.
        if (c.q.isEmpty()) recusa("Atenção! Veículo não localizado. Verifique!", MsgType::Warning);
        if (c["ATIVO_INATIVO"].asString() != "A")
            recusa("Atenção! Veículo encontra-se Inativo no sistema. Verifique!", MsgType::Warning);
    }

    // 9. Pallets per order.
    if (campo("ATIVAR_CONTROLE_PALLET").asInteger() == 1) {
        // Brings one row per order of the list with the quantity of pallets entered, the distinct
        // pallets found through its lots, and its item counts. The LEFT JOINs keep items without
        // lots; COUNT(DISTINCT) ignores their null pallet.
        Consulta c({"/*PRG# 4405*/ SELECT P.SEQUENCIAL_PEDIDO, NVL(P.QUANTIDADE_PALLET, 0) QUANTIDADE_PALLET,",
                    "       (SELECT COUNT(DISTINCT LE.ID_PALLET_EXPEDICAO) FROM KALDO_VEN.ITEM_PEDIDO I",
                    "          JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                    "          LEFT JOIN KALDO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO",
                    "          LEFT JOIN KALDO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE = L.ID_LOTE",
                    "         WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.TIPO_CLASSIFICACAO = 'CSO') PALLETS,",
                    "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I",
                    "          JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                    "         WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.TIPO_CLASSIFICACAO = 'CSO') ITENS_CSO,",
                    "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I",
                    "          JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                    "         WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.TIPO_CLASSIFICACAO = 'CCO') ITENS_CCO",
                    "  FROM KALDO_VEN.PEDIDO P",
                    " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
                   {{"SEQUENCIAL_ROMANEIO", seq}});
        // Stops at the first order that has pallets and CSO items but no quantity entered. For
        // example 2 pallets, 5 items and a null quantity, read as 0, is refused; with no pallets
        // on the lots the order passes.
        for (c.q.first(); !c.q.eof(); c.q.next())
            if (c["PALLETS"].asInteger() > 0 && c["ITENS_CSO"].asInteger() > 0 && c["QUANTIDADE_PALLET"].asInteger() == 0)
                recusa("Atenção! Informe a quantidade de pallets por pedido em Controle de Pallets!",
                       MsgType::Information);
    }
}

void TF_Faturamento::Q_RomaneioAfterPost() {
    // After a post that did not change the tick the flag goes up again, so the next post is
    // checked as a save. After a tick it stays down.
    if (data::valueAsString(Q_Romaneio->fieldByName("SELECAO_EDOC").value()) ==
        data::valueAsString(Q_Romaneio->fieldByName("SELECAO_EDOC").oldValue()))
        grava_romaneio = true;
}

// Marks the coming post as a mere tick; Q_RomaneioBeforePost reads this flag, and
// Q_RomaneioAfterPost raises it again.
void TF_Faturamento::SelecaoEdocChange() { grava_romaneio = false; }
