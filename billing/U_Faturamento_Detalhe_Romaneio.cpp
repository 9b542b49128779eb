// The load-list detail window: its screen, start-up, saving, closing, keys, the closed-list
// lock, the plate mask, the sanitary certificates and the predominant product.
#include "billing/U_Faturamento_Detalhe_Romaneio.h"

#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Detalhe_RomaneioInterno.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using ui::MsgType;
using namespace detalhe_romaneio;

namespace detalhe_romaneio {

// Builds the SQL expression for one item's money value and expects the aliases ip (order item) and
// pr (product) in the query around it. unidade is spliced in as SQL text, so it must be a column
// or expression, not a bare unit code. The outer parentheses let callers put the result inside SUM
// or further arithmetic. Example: type 'U', unit 'KG', no recorded weight, quantity 10, net weight
// 2.5 and price 8 give 10 * 2.5 * 8 = 200; with a recorded weight of 24 it is 24 * 8 = 192.
std::string ValorItemSql(const std::string& unidade) {
    return "(CASE WHEN ip.tipo_unidade_medida = 'U' AND " + unidade + " = 'KG'"
           " THEN (CASE WHEN NVL(ip.quantidade_peso, 0) <> 0 THEN ip.quantidade_peso"
           " ELSE NVL(ip.quantidade, 0) * NVL(pr.peso_liquido, 0) END) * NVL(ip.valor_unitario, 0)"
           " WHEN ip.tipo_unidade_medida = 'U'"
           " THEN (CASE WHEN NVL(ip.quantidade_expedido, 0) <> 0 THEN ip.quantidade_expedido ELSE NVL(ip.quantidade, 0)"
           " END) * NVL(ip.valor_unitario, 0)"
           " ELSE (CASE WHEN NVL(ip.quantidade_peso, 0) <> 0 THEN ip.quantidade_peso ELSE NVL(ip.quantidade, 0) END)"
           " * NVL(ip.valor_unitario, 0) END)";
}

// Values an item by its ordered quantity alone: unlike ValorItemSql it never looks at
// ip.quantidade_peso or ip.quantidade_expedido, so weighing or expediting an item does not change
// this figure. The unit comes from pr.codigo_unidade_medida, and each factor is wrapped in NVL, so
// a missing price or quantity gives 0 instead of turning a surrounding sum's term into null.
const std::string kValorItemPendente =
    "(CASE WHEN ip.tipo_unidade_medida = 'U' AND pr.codigo_unidade_medida = 'KG'"
    " THEN NVL(ip.quantidade, 0) * NVL(pr.peso_liquido, 0) * NVL(ip.valor_unitario, 0)"
    " ELSE NVL(ip.quantidade, 0) * NVL(ip.valor_unitario, 0) END)";

// A recorded gross weight wins even when it is 0, because NVL replaces null alone. Otherwise the
// weight is the quantity to bill plus packaging and tare per unit. Example: quantity 10,
// individual packaging 0.02 with 5 of them, package weight 0.3 and tare 0.1 give (0.1 + 0.3 + 0.1)
// * 10 = 5 on top of 10, so 15. For classification 'CCO' the result stays 10. The query must
// supply the aliases I, PR and EMB; EMB may come from an outer join, since its weight is covered
// by NVL.
const std::string kPesoBrutoItem =
    "NVL(I.QUANTIDADE_PESO_BRUTO, NVL(I.QUANTIDADE_FATURAR, 0) + CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN 0"
    " ELSE ((NVL(PR.EMBALAGEM_INDIVIDUAL, 0) * NVL(PR.QUANTIDADE_EMBALAGEM, 0)) + NVL(EMB.PESO, 0) +"
    " NVL(PR.TARA_PRODUCAO, 0)) * NVL(I.QUANTIDADE_FATURAR, 0) END)";

} // namespace detalhe_romaneio

namespace {

// Binds a data-aware control to a source and field and hands the same pointer back with its
// concrete type, so creation, binding and assignment to a typed member fit in one expression. The
// source pointer must already exist, which is why the queries are built before any screen part.
template <class T>
T* liga(T* c, data::DataSource* ds, const char* campo) {
    c->setDataSource(ds);
    c->setDataField(campo);
    return c;
}

// F3 in a code edit clicks its lookup button.
void f3(ui::Control* edit, ui::Button* botao) {
    // Takes over the edit's onKeyDown slot, so a control that needs its own key handling must not
    // also go through this helper. The button is captured by pointer and has to live as long as
    // the edit does.
    edit->onKeyDown = [botao](int& key, ui::ShiftState) {
        if (key != ui::key::F3) return;
        // The key is consumed before the click, because the click can open a search dialog and F3
        // should not still be pending when it returns.
        key = 0;
        botao->click();
    };
}

// Read-only columns of a grid view, in order.
void soLeitura(ui::GridView* v, std::initializer_list<std::pair<const char*, const char*>> colunas) {
    for (auto [f, c] : colunas) v->addColumn(f, c)->readOnly = true;
}

// Rows grouped by order, the order column itself hidden.
void agrupaPorPedido(ui::GridView* v) {
    auto* grupo = v->addColumn("DESCRICAO_PEDIDO", "Pedido");
    grupo->setGroupIndex(0);
    grupo->visible = false;
}

// Freight grids: weight and both freights summed in the footer.
void somaNoRodape(std::initializer_list<ui::GridColumn*> colunas) {
    // The footer shows two decimals whatever the column's own format is: a weight column displayed
    // with three decimals in its cells, such as 12.345, still gets a total with two.
    for (auto* c : colunas) {
        c->footerKind = ui::SummaryKind::Sum;
        c->footerFormat = ",0.00";
    }
}

} // namespace

// The window works on the billing window's current load list, reached through fat_, and keeps no
// copy of the row. The billing window must therefore outlive this one, the destructor included.
// The constructor builds queries and controls and wires the handlers; loading data and deciding
// which parts are visible or editable is left to FormShow.
TF_Faturamento_Detalhe_Romaneio::TF_Faturamento_Detalhe_Romaneio(ui::Component* owner, TF_Faturamento& faturamento)
    : TF_DetailGrid2(owner), fat_(faturamento) {
    setCaption("Detalhes Romaneio");
    // The inherited "new" button and its menu entry are taken away: this window edits the list
    // that is current in the billing window.
    B_Novo->hide();
    Novo1->visible = false;
    b_ImportaPesos = create<ui::Button>("b_ImportaPesos", ToolBar1, "Importar Pesos");
    b_CalcularFrete = create<ui::Button>("b_CalcularFrete", ToolBar1, "Calcular Frete");
    b_FecharFrete = create<ui::Button>("b_FecharFrete", ToolBar1, "Fechar Frete");
    btnEncerrar = create<ui::Button>("btnEncerrar", ToolBar1, "&Fechar Romaneio");
    btnControlePallet = create<ui::Button>("btnControlePallet", ToolBar1, "&Controle Pallet");

    pgc_dados_gerais = create<ui::PageControl>("pgc_dados_gerais", this);
    pgc_dados_gerais->setAlign(ui::Align::Client);
    TBS_dados_gerais = create<ui::TabSheet>("TBS_dados_gerais", pgc_dados_gerais, "Dados Gerais");
    TBS_frete = create<ui::TabSheet>("TBS_frete", pgc_dados_gerais, "Frete");
    pgc_dados_gerais->setActivePage(TBS_dados_gerais);

    // Order matters here. The screen builders bind their controls to data sources such as
    // DS_Item_Pedido, DS_Credito_Cliente and DS_TabelaPreco, so the queries and sources have to
    // exist first; run the other way round, the controls would be bound to pointers not yet set.
    CriaConsultas();
    CriaDadosGerais();
    CriaCredito();
    CriaPaginas();
    CriaFrete();

    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    onKeyPress = [this](char32_t& k) { FormKeyPress(k); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    btnEncerrar->onClick = [this] { btnEncerrarClick(); };
    b_ImportaPesos->onClick = [this] { b_ImportaPesosClick(); };
    b_CalcularFrete->onClick = [this] { b_CalcularFreteClick(); };
    b_FecharFrete->onClick = [this] { b_FecharFreteClick(); };
    btnControlePallet->onClick = [this] { btnControlePalletClick(); };
    pgc_dados_gerais->onChange = [this] { pgc_dados_geraisChange(); };

    // Registers this window and two of its edits with the billing window, which can then reach
    // them while the detail is open. It comes after CriaDadosGerais, where DBEditLacre and
    // edtPedidoCTe are created; the destructor takes the registration back.
    fat_.detalhe.janela = this;
    fat_.detalhe.lacre = DBEditLacre;
    fat_.detalhe.ctePedido = edtPedidoCTe;
}

TF_Faturamento_Detalhe_Romaneio::~TF_Faturamento_Detalhe_Romaneio() {
    // Clears the registration only if it still points to this window. If another detail window has
    // registered itself in the meantime, its pointers must survive the destruction of this one.
    if (fat_.detalhe.janela == this) fat_.detalhe = {};
}

// Builds the general data page. The edits are bound directly to the billing window's list source,
// so typing here changes that dataset's current row. Names shown beside codes are further fields
// of the same row, filled by the lookup and exit handlers wired at the end.
void TF_Faturamento_Detalhe_Romaneio::CriaDadosGerais() {
    data::DataSource* ds = fat_.DS_Romaneio;
    Panel1 = create<ui::Panel>("Panel1", TBS_dados_gerais);
    Panel1->setAlign(ui::Align::Top);
    PanelNumeroRomaneio = create<ui::Panel>("PanelNumeroRomaneio", Panel1);
    create<ui::Label>("lblRomaneio", PanelNumeroRomaneio, "Romaneio");
    DBEditRomaneio = liga(create<ui::DbEdit>("DBEditRomaneio", PanelNumeroRomaneio), ds, "SEQUENCIAL_ROMANEIO");
    DBEditRomaneio->setReadOnly(true);
    DBEditRomaneio->setTabStop(false);
    pnlPainelDados = create<ui::Panel>("pnlPainelDados", Panel1);
    pnlDadosEsquerda = create<ui::Panel>("pnlDadosEsquerda", pnlPainelDados);

    // One code edit with its lookup button and the name it shows.
    auto codigo = [&](ui::Control* pai, const char* legenda, const char* nomeEdit, const char* campo, const char* nomeBotao,
                      const char* nomeRotulo, const char* campoNome, ui::DbEdit*& edit, ui::Button*& botao) {
        // The label's name is derived from the edit's, for example "lblDBEdit2", so each edit name
        // passed to this helper has to be unique in the window for the labels to be unique too.
        create<ui::Label>(std::string("lbl") + nomeEdit, pai, legenda);
        // edit and botao are references to members, so they are filled here and can be used by the
        // caller as soon as the helper returns.
        edit = liga(create<ui::DbEdit>(nomeEdit, pai), ds, campo);
        botao = create<ui::Button>(nomeBotao, pai);
        botao->setKind(ui::ButtonKind::Speed);
        botao->setCaption("...");
        botao->setHint("Pesquisar (F3)");
        // A null nomeRotulo would leave out the name label and its binding; campoNome is used only
        // together with it.
        if (nomeRotulo) liga(create<ui::DbLabel>(nomeRotulo, pai), ds, campoNome);
        f3(edit, botao);
    };
    codigo(pnlDadosEsquerda, "Transportadora", "DBEdit2", "SEQUENCIAL_TRANSPORTADORA", "b_transportadora",
           "lblRazaoSocial", "RAZAO_SOCIAL", DBEdit2, b_transportadora);
    // The helper does not return the name label, so it is fetched by the name just given to it.
    // The cast is valid because the helper created that component as a DbLabel; renaming it in the
    // call above means renaming it here.
    lblRazaoSocial = static_cast<ui::DbLabel*>(findComponent("lblRazaoSocial"));
    create<ui::Label>("lblModalidade", pnlDadosEsquerda, "Modalidade Frete");
    dblkModalidadeFrete = liga(create<ui::DbLookupCombo>("dblkModalidadeFrete", pnlDadosEsquerda), ds,
                               "CODIGO_MODALIDADE_FRETE");
    lblCarregamento = create<ui::Label>("lblCarregamento", pnlDadosEsquerda, "Carregamento");
    DBEditCarregamento = liga(create<ui::DbEdit>("DBEditCarregamento", pnlDadosEsquerda), ds, "CARREGAMENTO");
    lblPedidoCTe = create<ui::Label>("lblPedidoCTe", pnlDadosEsquerda, "Pedido CT-e");
    edtPedidoCTe = liga(create<ui::DbEdit>("edtPedidoCTe", pnlDadosEsquerda), ds, "ID_CTE_PEDIDO");
    btnPesquisaPedidoCTe = create<ui::Button>("btnPesquisaPedidoCTe", pnlDadosEsquerda);
    btnPesquisaPedidoCTe->setKind(ui::ButtonKind::Speed);
    btnPesquisaPedidoCTe->setCaption("...");
    // This pair is built by hand instead of through the code helper because it has no name label
    // and its caption label is kept in a member. It still gets the same F3 behaviour.
    f3(edtPedidoCTe, btnPesquisaPedidoCTe);
    lblTipoOperacao = create<ui::Label>("lblTipoOperacao", pnlDadosEsquerda, "Tipo Operação");
    cmbTipoOperacao = liga(create<ui::DbLookupCombo>("cmbTipoOperacao", pnlDadosEsquerda), ds, "ID_TIPO_OPERACAO_TRANSP");
    PanelSetorEntrega = create<ui::Panel>("PanelSetorEntrega", pnlDadosEsquerda);
    codigo(PanelSetorEntrega, "Setor Entrega", "DBEdit15", "CODIGO_SETOR_ENTREGA", "b_setor_entrega",
           "lblSetorEntrega", "DESCRICAO_SETOR_ENTREGA", DBEdit15, b_setor_entrega);
    codigo(pnlDadosEsquerda, "Veículo", "DBEdit7", "CODIGO_VEICULO", "b_veiculo", "lblVeiculo", "VEICULO_DESCRICAO",
           DBEdit7, b_veiculo);
    pnlPlacaVeiculo = create<ui::Panel>("pnlPlacaVeiculo", pnlPainelDados);
    create<ui::Label>("lblPlaca", pnlPlacaVeiculo, "Placa Veículo / UF");
    DBEdit1 = create<ui::DbEdit>("DBEdit1", pnlPlacaVeiculo);
    DBEdit1->setCharCase(ui::CharCase::Upper);
    liga(DBEdit1, ds, "PLACA_VEICULO");
    cmbUF = liga(create<ui::DbComboBox>("cmbUF", pnlPlacaVeiculo), ds, "UF_PLACA");
    create<ui::Label>("lblPlacaCarreta", pnlPlacaVeiculo, "Placa 1a. Carreta");
    DBEditPlacaCarreta = create<ui::DbEdit>("DBEditPlacaCarreta", pnlPlacaVeiculo);
    DBEditPlacaCarreta->setCharCase(ui::CharCase::Upper);
    liga(DBEditPlacaCarreta, ds, "PLACA_CARRETA");
    create<ui::Label>("lblPlacaCarreta2", pnlPlacaVeiculo, "Placa 2a. Carreta");
    DBEditPlacaCarreta2 = create<ui::DbEdit>("DBEditPlacaCarreta2", pnlPlacaVeiculo);
    DBEditPlacaCarreta2->setCharCase(ui::CharCase::Upper);
    liga(DBEditPlacaCarreta2, ds, "PLACA_CARRETA2");
    codigo(pnlPainelDados, "Motorista", "DBEdit8", "CODIGO_MOTORISTA", "b_motorista", "lblMotorista", "MOTORISTA_NOME",
           DBEdit8, b_motorista);
    codigo(pnlPainelDados, "Entregador 1", "DBEdit9", "CODIGO_ENTREGADOR", "b_entregador", "lblEntregador",
           "ENTREGADOR_NOME", DBEdit9, b_entregador);
    codigo(pnlPainelDados, "Entregador 2", "DBE_Entregador2", "CODIGO_ENTREGADOR2", "b_entregador2", "lblEntregador2",
           "ENTREGADOR_NOME2", DBE_Entregador2, b_entregador2);
    create<ui::Label>("lblLacre", pnlPainelDados, "Lacre");
    DBEditLacre = liga(create<ui::DbEdit>("DBEditLacre", pnlPainelDados), ds, "NUMERO_LACRE");
    create<ui::Label>("lblHorarioLacre", pnlPainelDados, "Horário Lacre");
    teHorarioLacre = liga(create<ui::DbDateEdit>("teHorarioLacre", pnlPainelDados), ds, "HORARIO_LACRE");
    teHorarioLacre->showDate = false;   // the seal's hour and minute, as the billing window's
    teHorarioLacre->showTime = true;
    create<ui::Label>("lblCertificado", pnlPainelDados, "Número Certificado");
    DBEditCertificado = liga(create<ui::DbEdit>("DBEditCertificado", pnlPainelDados), ds, "NUMERO_CERTIFICADO");
    codigo(pnlPainelDados, "Pesagem", "DBEdit13", "ID_PESAGEM", "btn_pesagem", "lblPesagem", "DESCRICAO_PESAGEM", DBEdit13,
           btn_pesagem);
    lblSeloFiscal = create<ui::Label>("lblSeloFiscal", pnlPainelDados, "Selo Fiscal");
    DBEditSeloNumero = liga(create<ui::DbEdit>("DBEditSeloNumero", pnlPainelDados), ds, "SELO_FISCAL_NUMERO");
    DBEditSeloDigito = liga(create<ui::DbEdit>("DBEditSeloDigito", pnlPainelDados), ds, "SELO_FISCAL_DIGITO");
    lblSerie = create<ui::Label>("lblSerie", pnlPainelDados, "Série");
    DBEditSeloSerie = liga(create<ui::DbEdit>("DBEditSeloSerie", pnlPainelDados), ds, "SELO_FISCAL_SERIE");
    CheckBox1 = create<ui::CheckBox>("CheckBox1", Panel1, "Importar Pesos");

    Panel2 = create<ui::Panel>("Panel2", TBS_dados_gerais);
    Panel2->setAlign(ui::Align::Top);
    create<ui::Label>("lblGanchos", Panel2, "Qtde. Ganchos");
    DBEdit4 = liga(create<ui::DbEdit>("DBEdit4", Panel2), ds, "QUANTIDADE_GANCHO");
    create<ui::Label>("lblPallet", Panel2, "Qtde. Pallet");
    DBEdit5 = liga(create<ui::DbEdit>("DBEdit5", Panel2), ds, "QUANTIDADE_PALLET");
    lblStatusImportacao = create<ui::Label>("lblStatusImportacao", Panel2);

    b_transportadora->onClick = [this] { b_transportadoraClick(); };
    b_veiculo->onClick = [this] { b_veiculoClick(); };
    // The three staff fields share one lookup handler and one exit handler, told apart by an
    // index: 0 is the driver, 1 the first and 2 the second delivery man. The indexes given to
    // FuncionarioExit below must keep the same meaning.
    b_motorista->onClick = [this] { b_funcionarioClick(0); };
    b_entregador->onClick = [this] { b_funcionarioClick(1); };
    b_entregador2->onClick = [this] { b_funcionarioClick(2); };
    b_setor_entrega->onClick = [this] { b_setor_entregaClick(); };
    btn_pesagem->onClick = [this] { btn_pesagemClick(); };
    btnPesquisaPedidoCTe->onClick = [this] { btnPesquisaPedidoCTeClick(); };
    // FormShow also calls this handler directly, so it has to work without the user having been in
    // the field.
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    DBEdit7->onExit = [this] { DBEdit7Exit(); };
    DBEdit8->onExit = [this] { FuncionarioExit(0); };
    DBEdit9->onExit = [this] { FuncionarioExit(1); };
    DBE_Entregador2->onExit = [this] { FuncionarioExit(2); };
    DBEdit15->onExit = [this] { DBEdit15Exit(); };
    DBEdit13->onExit = [this] { DBEdit13Exit(); };
    edtPedidoCTe->onExit = [this] { edtPedidoCTeExit(); };
    cmbUF->onExit = [this] { cmbUFExit(); };
    // Lets the pallet field refuse typing while pallet control is active; see DBEdit5KeyPress.
    DBEdit5->onKeyPress = [this](char32_t& k) { DBEdit5KeyPress(k); };
    CheckBox1->onClick = [this] { CheckBox1Click(); };
}

// Builds the credit box as three panels side by side: captions, client figures and network
// figures. Nothing ties a figure to its caption except its position from the top, so rows must be
// added in the same order and number in each panel.
void TF_Faturamento_Detalhe_Romaneio::CriaCredito() {
    GroupBox4 = create<ui::GroupBox>("GroupBox4", TBS_dados_gerais, "Situação do Cliente ");
    GroupBox4->setAlign(ui::Align::Right);
    // The figures' rows down the left, one column of figures each for the client and its network:
    // a row's caption beside its figures.
    auto coluna = [this](const std::string& nome, int largura) {
        // Panels are aligned left in creation order, so the order of the calls to this helper is
        // the order of the columns on screen.
        auto* p = create<ui::Panel>(nome, GroupBox4);
        p->setAlign(ui::Align::Left);
        p->setWidth(largura);
        return p;
    };
    auto linha = [](ui::Label* l) {
        l->setAlign(ui::Align::Top);
        return l;
    };
    auto* rotulos = coluna("pnlCreditoRotulos", 130);
    // An empty label that keeps the caption column level with the other two, whose first row is
    // the title "Cliente" or "Rede".
    linha(create<ui::Label>("lblCabecalho", rotulos, ""));
    // The component name is the caption without its spaces: "Pedidos Pendentes" becomes
    // "lblPedidosPendentes".
    for (const char* r : {"Limite Crédito", "Tolerância Categ.", "Débito", "Pedidos Pendentes", "Saldo"})
        linha(create<ui::Label>(std::string("lbl") + rtl::stringReplace(r, " ", "", rtl::ReplaceAll), rotulos, r));
    // Created apart from the loop because its pointer is kept in a member; it has to stay the last
    // caption, opposite the limit row that closes each figure column.
    lblLimitePedido = linha(create<ui::Label>("lblLimitePedido", rotulos, "Limite p/ Pedido"));
    // Five fields for the five captions above, in the same order: credit limit, category
    // tolerance, debt, pending orders, balance. Adding or moving a caption means doing the same
    // here.
    const char* campos[] = {"VALOR_CREDITO_TOTAL", "VALOR_TOLERANCIA_CTG", "VALOR_DEBITO_FINANCEIRO",
                            "VALOR_DEBITO_PED_EXIBICAO", "VALOR_DISPONIVEL_EXIBICAO"};
    pnlCreditoCliente = coluna("pnlCreditoCliente", 110);
    pnlCreditoRede = coluna("pnlCreditoRede", 110);
    for (auto [pai, titulo, limite] : {std::tuple{pnlCreditoCliente, "Cliente", "VALOR_LIMITE_PEDIDO"},
                                       std::tuple{pnlCreditoRede, "Rede", "VALOR_LIMITE_PEDIDO_REDE"}}) {
        linha(create<ui::Label>(pai->name() + "Titulo", pai, titulo));
        // The panel name is put in front of the field name, since the same fields are used in both
        // columns and the labels need different names, such as
        // "pnlCreditoClienteVALOR_CREDITO_TOTAL".
        for (const char* c : campos) linha(liga(create<ui::DbLabel>(pai->name() + c, pai), DS_Credito_Cliente, c));
        linha(liga(create<ui::DbLabel>(pai->name() + limite, pai), DS_Credito_Cliente, limite));
    }
    // The window starts with the client column alone.
    pnlCreditoRede->hide();
}

// Builds the lower pages, with every page present from the start. Which of them the user sees is
// settled in FormShow by switching tab visibility, so a new page also needs a rule there or it
// stays visible in both freight and normal mode.
void TF_Faturamento_Detalhe_Romaneio::CriaPaginas() {
    PageControl1 = create<ui::PageControl>("PageControl1", TBS_dados_gerais);
    PageControl1->setAlign(ui::Align::Client);
    TabPedidoSemLeitor = create<ui::TabSheet>("TabPedidoSemLeitor", PageControl1, "Pedidos Sem Leitor");
    TabPedidoSemLeitorLustav = create<ui::TabSheet>("TabPedidoSemLeitorLustav", PageControl1, "Pedido Sem Leitor");
    TabSheet2 = create<ui::TabSheet>("TabSheet2", PageControl1, "Fretes por Pedido");
    TabSheet3 = create<ui::TabSheet>("TabSheet3", PageControl1, "Certificado Sanitário Nacional");
    TabFreteAutomatico = create<ui::TabSheet>("TabFreteAutomatico", PageControl1, "Fretes por Pedido");
    TabExpedicaoArmazem = create<ui::TabSheet>("TabExpedicaoArmazem", PageControl1, "Expedição Armazém");
    tbsTransporte = create<ui::TabSheet>("tbsTransporte", PageControl1, "Transporte");
    tabRemessaFormacaoLote = create<ui::TabSheet>("tabRemessaFormacaoLote", PageControl1, "Remessa Formação Lote");
    // TabPedidoSemLeitor is created first and therefore has index 0, the index FormShow activates
    // when it starts. Putting another page in front of it would change the page selected there.
    PageControl1->setActivePage(TabPedidoSemLeitor);

    // Order items.
    grdItens = create<ui::Grid>("grdItens", TabPedidoSemLeitor);
    grdItens->setAlign(ui::Align::Client);
    grdItens->setDataSource(DS_Item_Pedido);
    {
        auto* v = grdItens->view();
        agrupaPorPedido(v);
        v->addColumn("CODIGO_PRODUTO", "Produto")->readOnly = true;
        v->addColumn("DESCRICAO", "Descrição")->readOnly = true;
        // "Em Falta" is the one check box of this grid and acts at once through EmFaltaChange,
        // without waiting for the row to be left. Its read-only state is switched together with
        // quantity and weight in EdicaoColunasItens.
        auto* falta = v->addColumn("CANCELADO", "Em Falta");
        falta->kind = ui::ColumnKind::CheckBox;
        falta->onChange = [this] { EmFaltaChange(); };
        v->addColumn("NUMERO_LOTE_PRODUTO", "Nr. Lote")->readOnly = true;
        auto* qtd = v->addColumn("QUANTIDADE_EXPEDIDO", "Quantidade");
        // One assignment sets both the footer of each order group and the footer of the whole grid
        // to a sum.
        qtd->groupFooterKind = qtd->footerKind = ui::SummaryKind::Sum;
        qtd->footerFormat = "#,##0.00";
        auto* peso = v->addColumn("QUANTIDADE_PESO", "Peso");
        peso->groupFooterKind = peso->footerKind = ui::SummaryKind::Sum;
        peso->footerFormat = "#,##0.000";
        v->addColumn("CODIGO_UNIDADE_MEDIDA", "Und")->readOnly = true;
        // Left editable here; EdicaoColunasItens decides per item whether gross weight may be
        // typed.
        v->addColumn("QUANTIDADE_PESO_BRUTO", "Peso Bruto");
        v->showFooter = v->showGroupFooter = true;
    }
    auto* rodapeItens = create<ui::Panel>("pnlRodapeItens", TabPedidoSemLeitor);
    rodapeItens->setAlign(ui::Align::Bottom);
    create<ui::Label>("lblValorTotalTitulo", rodapeItens, "Valor Total");
    lblValorTotal = liga(create<ui::DbLabel>("lblValorTotal", rodapeItens), DS_TotalItem, "VALOR_TOTAL");
    btnObterPeso = create<ui::Button>("btnObterPeso", rodapeItens, "Obter Peso");
    btnObterPeso->onClick = [this] { ObtemPesoPesagem(); };

    // Single-client page without reader.
    grdItensLustav = create<ui::Grid>("grdItensLustav", TabPedidoSemLeitorLustav);
    grdItensLustav->setAlign(ui::Align::Client);
    grdItensLustav->setDataSource(DS_ItensSemLeitorLustav);
    {
        auto* v = grdItensLustav->view();
        soLeitura(v, {{"SEQUENCIAL_PEDIDO", "Pedido"}, {"CODIGO_PRODUTO", "Produto"},
                      {"DESCRICAO_PRODUTO", "Descrição"}, {"DESCRICAO_TIPO_UNIDADE_MEDIDA", "Und."},
                      {"QUANTIDADE_PEDIDO", "Qtd. Pedido"}});
        v->addColumn("PESO_BRUTO", "Expedido (Kg)");
        v->addColumn("QUANTIDADE_EXPEDIDA", "Quantidade");
        v->addColumn("PESO_EMBALAGEM", "Peso Embalagem")->readOnly = true;
    }
    auto* totaisLustav = create<ui::Panel>("pnlTotaisLustav", TabPedidoSemLeitorLustav);
    totaisLustav->setAlign(ui::Align::Bottom);
    // These three are plain captions; the figures come from the bound labels in the next loop.
    for (const char* t : {"Total", "Und", "Peso"}) create<ui::Label>(std::string("lblTotais") + t, totaisLustav, t);
    for (const char* f : {"QUANTIDADE_PEDIDO_UND", "QUANTIDADE_PEDIDO_PESO", "QUANTIDADE_EXPEDIDO_UND",
                          "QUANTIDADE_EXPEDIDO_PESO"})
        liga(create<ui::DbLabel>(std::string("lbl") + f, totaisLustav), DS_TotalItensLustav, f);

    // Manual freight per order.
    cxGrid1 = create<ui::Grid>("cxGrid1", TabSheet2);
    cxGrid1->setAlign(ui::Align::Client);
    cxGrid1->setDataSource(DS_PedidoFrete);
    {
        auto* v = cxGrid1->view();
        soLeitura(v, {{"NUMERO_PEDIDO", "Pedido"}, {"DESCRICAO_CATEGORIA", "Categoria"},
                      {"CLIENTE", "Cliente"}, {"CIDADE_CLIENTE", "Cidade"}});
        // The second part of the format is for negative amounts, which appear in parentheses:
        // -12.5 is shown as (12.50), with the separators of the locale.
        v->addColumn("DESPESA_ADICIONAL", "Despesas Adicionais")->displayFormat = " ,0.00;( ,0.00)";
        auto* peso = v->addColumn("PESO_BRUTO", "Peso Bruto");
        peso->readOnly = true;
        peso->displayFormat = " ,0.000;( ,0.000)";
        auto* receber = v->addColumn("VALOR_FRETE", "Frete à Receber Cliente");
        receber->displayFormat = " ,0.00;( ,0.00)";
        auto* pagar = v->addColumn("VALOR_FRETE_PAGAR", "Frete à Pagar Transp.");
        pagar->readOnly = true;
        somaNoRodape({receber, peso, pagar});
        v->addColumn("RATEIO_FRETE", "Rateio Frete")->kind = ui::ColumnKind::CheckBox;
        // The ICMS retention columns are created hidden, and FormShow shows the four together when
        // the retention rule applies. Their field names are repeated there and must match.
        for (auto [f, c] : {std::pair{"FRETE_BASE_ICMS_RETENCAO", "Base Retenção ICMS"},
                            std::pair{"FRETE_ALIQUOTA_ICMS_RETENCAO", "Alíquota Retenção"},
                            std::pair{"FRETE_VALOR_ICMS_RETENCAO", "Valor ICMS Retido"},
                            std::pair{"FRETE_CFOP_RETENCAO", "Nat. Operação"}}) {
            auto* col = v->addColumn(f, c);
            // Three of the columns are read-only and the CFOP can be typed. Wrapping the literal
            // in std::string makes this a comparison of text; two const char pointers would be
            // compared by address.
            col->readOnly = f != std::string("FRETE_CFOP_RETENCAO");
            col->visible = false;
        }
        v->showFooter = true;
    }
    cxGrid1->onEnter = [this] { cxGrid1Enter(); };
    cxGrid1->onExit = [this] { cxGrid1Exit(); };

    // Sanitary certificates.
    DBGrid2 = create<ui::Grid>("DBGrid2", TabSheet3);
    DBGrid2->setAlign(ui::Align::Client);
    // The grid edits Q_Certificado directly, whose events apply each posted row at once, so
    // certificates are stored independently of the window's save button.
    DBGrid2->setDataSource(DS_Certificado);
    DBGrid2->addColumn("CERTIFICADO_SANITARIO_NACIONAL", "Certificado Sanitário Nacional");
    DBGrid2->setPopupMenu(PopupMenu2);
    auto* botoesCertificado = create<ui::Panel>("pnlBotoesCertificado", TabSheet3);
    botoesCertificado->setAlign(ui::Align::Right);
    btn_Adiciona = create<ui::Button>("btn_Adiciona", botoesCertificado, "&Adiciona");
    btn_excluir = create<ui::Button>("btn_excluir", botoesCertificado, "&Exclui");
    btn_Adiciona->onClick = [this] { btn_AdicionaClick(); };
    btn_excluir->onClick = [this] { btn_excluirClick(); };
    // The popup entries run the same handlers as the buttons, so a change to adding or deleting
    // covers both ways in.
    Adiciona1->onClick = [this] { btn_AdicionaClick(); };
    Exclui1->onClick = [this] { btn_excluirClick(); };
    Modifica1->visible = false;
    // Despite the handler's name it is wired to leaving the whole grid, not to moving between
    // columns.
    DBGrid2->onExit = [this] { DBGrid2ColExit(); };

    // Automatic freight per order.
    grdFreteAutomatico = create<ui::Grid>("grdFreteAutomatico", TabFreteAutomatico);
    grdFreteAutomatico->setAlign(ui::Align::Client);
    grdFreteAutomatico->setDataSource(DS_FretePedidoAutomatico);
    {
        auto* v = grdFreteAutomatico->view();
        soLeitura(v, {{"NUMERO_PEDIDO", "Pedido"}, {"DESCRICAO_CATEGORIA", "Categoria"},
                      {"CLIENTE", "Cliente"}, {"CIDADE", "Cidade"}, {"UF", "UF"}});
        auto* peso = v->addColumn("PESO_BRUTO", "Peso Bruto");
        peso->readOnly = true;
        auto* receber = v->addColumn("VALOR_FRETE", "Frete à Receber Cliente");
        auto* pagar = v->addColumn("VALOR_FRETE_PAGAR", "Frete à Pagar Transp.");
        pagar->readOnly = true;
        somaNoRodape({receber, peso, pagar});
        v->addColumn("RATEIO_FRETE", "Rateio Frete")->kind = ui::ColumnKind::CheckBox;
        v->showFooter = true;
    }

    // Warehouse shipment.
    auto* pnlArmazem = create<ui::Panel>("pnlArmazem", TabExpedicaoArmazem);
    pnlArmazem->setAlign(ui::Align::Top);
    create<ui::Label>("lblArmazem", pnlArmazem, "Armazém");
    DBTextArmazem = liga(create<ui::DbLabel>("DBTextArmazem", pnlArmazem), fat_.DS_Romaneio, "DESC_ARMAZEM");
    create<ui::Label>("lblNotaRetorno", pnlArmazem, "Nota Retorno");
    DBEditNotaRetorno = liga(create<ui::DbEdit>("DBEditNotaRetorno", pnlArmazem), fat_.DS_Romaneio,
                             "SEQUENCIAL_NOTA_ENTRADA");
    SpeedButton1 = create<ui::Button>("SpeedButton1", pnlArmazem);
    SpeedButton1->setKind(ui::ButtonKind::Speed);
    SpeedButton1->setCaption("...");
    // This edit has its own key handler instead of the shared F3 helper.
    DBEditNotaRetorno->onKeyDown = [this](int& key, ui::ShiftState) { DBEditNotaRetornoKeyDown(key); };
    create<ui::Label>("lblNumeroNota", pnlArmazem, "Número");
    liga(create<ui::DbLabel>("DBTextNotaEntrada", pnlArmazem), fat_.DS_Romaneio, "NOTA_ENTRADA");
    create<ui::Label>("lblDataEmissao", pnlArmazem, "Data Emissão");
    liga(create<ui::DbLabel>("DBTextDataEmissao", pnlArmazem), fat_.DS_Romaneio, "DATA_EMISSAO");
    B_importar = create<ui::Button>("B_importar", pnlArmazem, "&Importar");
    B_Detalhes = create<ui::Button>("B_Detalhes", pnlArmazem, "&Detalhes");
    PageControl2 = create<ui::PageControl>("PageControl2", TabExpedicaoArmazem);
    PageControl2->setAlign(ui::Align::Client);
    TabPedidosArmazem = create<ui::TabSheet>("TabPedidosArmazem", PageControl2, "Pedidos");
    TabInconsistencias = create<ui::TabSheet>("TabInconsistencias", PageControl2, "Inconsistências");
    PageControl2->setActivePage(TabPedidosArmazem);
    grdPedidosArmazem = create<ui::Grid>("grdPedidosArmazem", TabPedidosArmazem);
    grdPedidosArmazem->setAlign(ui::Align::Client);
    // Shares DS_Item_Pedido with grdItens, so both grids show the same rows and move the same
    // cursor; scrolling here also changes the current item there. The view is made read-only
    // below, which leaves editing to the other grid.
    grdPedidosArmazem->setDataSource(DS_Item_Pedido);
    {
        auto* v = grdPedidosArmazem->view();
        agrupaPorPedido(v);
        soLeitura(v, {{"CODIGO_PRODUTO", "Produto"}, {"DESCRICAO", "Descrição"},
                      {"QUANTIDADE_EXPEDIDO", "Quantidade"}, {"QUANTIDADE_PESO", "Peso"}});
        v->readOnly = true;
    }
    auto* totaisArmazem = create<ui::Panel>("pnlTotaisArmazem", TabPedidosArmazem);
    totaisArmazem->setAlign(ui::Align::Bottom);
    create<ui::Label>("lblPesoTotalArmazem", totaisArmazem, "Peso Total");
    liga(create<ui::DbLabel>("DBTextPesoTotalArmazem", totaisArmazem), DS_TotalItem, "QUANTIDADE_QUILOS");
    create<ui::Label>("lblValorTotalArmazem", totaisArmazem, "Valor Total");
    liga(create<ui::DbLabel>("DBTextValorTotalArmazem", totaisArmazem), DS_TotalItem, "VALOR_TOTAL");
    grdInconsistencias = create<ui::Grid>("grdInconsistencias", TabInconsistencias);
    grdInconsistencias->setAlign(ui::Align::Client);
    grdInconsistencias->setDataSource(DS_Inconsistencias);
    grdInconsistencias->addColumn("TIPO", "Tipo");
    grdInconsistencias->addColumn("DESCRICAO", "Descrição");
    grdInconsistencias->setReadOnly(true);
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    DBEditNotaRetorno->onExit = [this] { DBEditNotaRetornoExit(); };
    B_importar->onClick = [this] { B_importarClick(); };
    B_Detalhes->onClick = [this] { B_DetalhesClick(); };

    // Transport documents.
    PageControl3 = create<ui::PageControl>("PageControl3", tbsTransporte);
    PageControl3->setAlign(ui::Align::Client);
    TabProdutoPredominante = create<ui::TabSheet>("TabProdutoPredominante", PageControl3, "Produto Predominante");
    TabValePedagio = create<ui::TabSheet>("TabValePedagio", PageControl3, "Vale Pedágio");
    TabPagamentoFrete = create<ui::TabSheet>("TabPagamentoFrete", PageControl3, "Pagamento Frete");
    PageControl3->setActivePage(TabProdutoPredominante);
    create<ui::Label>("lblTipoCarga", TabProdutoPredominante, "Tipo Carga");
    cmbTipoCarga = liga(create<ui::DbLookupCombo>("cmbTipoCarga", TabProdutoPredominante), fat_.DS_Romaneio, "TIPO_CARGA");
    // keyField and listField are the quoted, accented column aliases of Q_TipoCarga. They must
    // match them letter for letter, including the accents.
    cmbTipoCarga->listSource = DS_TipoCarga;
    cmbTipoCarga->keyField = "Código";
    cmbTipoCarga->listField = "Descrição";
    create<ui::Label>("lblProdPredominante", TabProdutoPredominante, "Produto Predominante");
    DBEProdPredominante = liga(create<ui::DbEdit>("DBEProdPredominante", TabProdutoPredominante), fat_.DS_Romaneio,
                               "CODIGO_PRODUTO");
    B_ProdPredominante = create<ui::Button>("B_ProdPredominante", TabProdutoPredominante);
    B_ProdPredominante->setKind(ui::ButtonKind::Speed);
    B_ProdPredominante->setCaption("...");
    f3(DBEProdPredominante, B_ProdPredominante);
    liga(create<ui::DbLabel>("DBTextDescProduto", TabProdutoPredominante), fat_.DS_Romaneio, "DESC_PRODUTO");
    create<ui::Label>("lblNCMTitulo", TabProdutoPredominante, "NCM");
    // The NCM and GTIN labels have no data source. FormShow fills them from the product code when
    // the transport page is visible.
    lblNCM = create<ui::Label>("lblNCM", TabProdutoPredominante, "-");
    create<ui::Label>("lblGTINTitulo", TabProdutoPredominante, "GTIN");
    lblGTIN = create<ui::Label>("lblGTIN", TabProdutoPredominante);
    create<ui::Label>("lblCEPInicial", TabProdutoPredominante, "CEP Inicial");
    DBE_CEPInicial = liga(create<ui::DbEdit>("DBE_CEPInicial", TabProdutoPredominante), fat_.DS_Romaneio, "CEP_INICIAL");
    B_CEPInicial = create<ui::Button>("B_CEPInicial", TabProdutoPredominante);
    B_CEPInicial->setKind(ui::ButtonKind::Speed);
    B_CEPInicial->setCaption("...");
    create<ui::Label>("lblCEPFinal", TabProdutoPredominante, "CEP Final");
    DBE_CEPFinal = liga(create<ui::DbEdit>("DBE_CEPFinal", TabProdutoPredominante), fat_.DS_Romaneio, "CEP_FINAL");
    B_CEPFinal = create<ui::Button>("B_CEPFinal", TabProdutoPredominante);
    B_CEPFinal->setKind(ui::ButtonKind::Speed);
    B_CEPFinal->setCaption("...");
    B_ProdPredominante->onClick = [this] { B_ProdPredominanteClick(); };
    DBEProdPredominante->onExit = [this] { DBEProdPredominanteExit(); };
    // One pair of handlers serves both postal codes; the edit and the field name passed in say
    // which end of the route is meant and have to belong together.
    B_CEPInicial->onClick = [this] { B_CEPClick(DBE_CEPInicial, "CEP_INICIAL"); };
    B_CEPFinal->onClick = [this] { B_CEPClick(DBE_CEPFinal, "CEP_FINAL"); };
    DBE_CEPInicial->onExit = [this] { DBE_CEPExit(DBE_CEPInicial, "CEP_INICIAL"); };
    DBE_CEPFinal->onExit = [this] { DBE_CEPExit(DBE_CEPFinal, "CEP_FINAL"); };
    PageControl1->onChange = [this] { PageControl1Change(); };

    grdValePedagio = create<ui::Grid>("grdValePedagio", TabValePedagio);
    grdValePedagio->setAlign(ui::Align::Client);
    grdValePedagio->setDataSource(DS_CteValePedagio);
    for (auto [f, c] : {std::pair{"FORNECEDOR_CNPJ", "CNPJ Fornecedor"}, std::pair{"NUM_COMPROVANTE", "Número Comprovante"},
                        std::pair{"RESPONSAVEL_CNPJ", "CNPJ Responsável pelo Pagamento"},
                        std::pair{"VALOR", "Valor Vale Pedágio"}})
        grdValePedagio->addColumn(f, c);
    grdValePedagio->setReadOnly(true);
    auto* botoesPedagio = create<ui::Panel>("pnlBotoesPedagio", TabValePedagio);
    botoesPedagio->setAlign(ui::Align::Right);
    btnInserirValePedagio = create<ui::Button>("btnInserirValePedagio", botoesPedagio, "Inclui");
    btnInserirValePedagio->setHint("Inclui Vale Pedagio");
    btnAlterarValePedagio = create<ui::Button>("btnAlterarValePedagio", botoesPedagio, "Altera");
    btnAlterarValePedagio->setHint("Altera o Vale Pedagio");
    btnExcluirValePedagio = create<ui::Button>("btnExcluirValePedagio", botoesPedagio, "Exclui");
    btnExcluirValePedagio->setHint("Exclui o Vale Pedagio");
    btnInserirValePedagio->onClick = [this] { btnInserirValePedagioClick(); };
    btnAlterarValePedagio->onClick = [this] { btnAlterarValePedagioClick(); };
    btnExcluirValePedagio->onClick = [this] { btnExcluirValePedagioClick(); };
    // A double click on a row does the same as the "Altera" button, here and in the freight
    // payment grid below.
    grdValePedagio->view()->onDblClick = [this] { btnAlterarValePedagioClick(); };

    CXG_PagamentoFrete = create<ui::Grid>("CXG_PagamentoFrete", TabPagamentoFrete);
    CXG_PagamentoFrete->setAlign(ui::Align::Client);
    CXG_PagamentoFrete->setDataSource(DS_PagamentoFrete);
    for (auto [f, c] : {std::pair{"FANTASIA", "Responsável Pagamento"}, std::pair{"DESC_PAGAMENTO", "Tipo Pagamento"},
                        std::pair{"VALOR_TOTAL_FRETE", "Valor Frete"}})
        CXG_PagamentoFrete->addColumn(f, c);
    CXG_PagamentoFrete->setReadOnly(true);
    auto* botoesPagamento = create<ui::Panel>("pnlBotoesPagamento", TabPagamentoFrete);
    botoesPagamento->setAlign(ui::Align::Right);
    B_AddPagFrete = create<ui::Button>("B_AddPagFrete", botoesPagamento, "Inclui");
    B_ModPagFrete = create<ui::Button>("B_ModPagFrete", botoesPagamento, "Altera");
    B_ExcluiPagFrete = create<ui::Button>("B_ExcluiPagFrete", botoesPagamento, "Exclui");
    B_AddPagFrete->onClick = [this] { B_AddPagFreteClick(); };
    B_ModPagFrete->onClick = [this] { B_ModPagFreteClick(); };
    B_ExcluiPagFrete->onClick = [this] { B_ExcluiPagFreteClick(); };
    CXG_PagamentoFrete->view()->onDblClick = [this] { B_ModPagFreteClick(); };

    // Export batch formation.
    grdRemessaFormacaoLote = create<ui::Grid>("grdRemessaFormacaoLote", tabRemessaFormacaoLote);
    grdRemessaFormacaoLote->setAlign(ui::Align::Client);
    grdRemessaFormacaoLote->setDataSource(DS_ItemPedidoExportacao);
    {
        auto* v = grdRemessaFormacaoLote->view();
        auto* pedido = v->addColumn("GRUPO_PEDIDO", "Pedido:");
        // Two grouping levels: first by order, then by NFe inside the order. Both columns are
        // hidden because their values head the groups.
        pedido->setGroupIndex(0);
        pedido->visible = false;
        auto* nfe = v->addColumn("GRUPO_NFE", "NFe");
        nfe->setGroupIndex(1);
        nfe->visible = false;
        for (auto [f, c] : {std::pair{"CODIGO_PRODUTO", "Produto"}, std::pair{"DESCRICAO_PRODUTO", "Descrição"},
                            std::pair{"QUANTIDADE_ENVIADA", "Qtde Lote"},
                            std::pair{"QUANTIDADE_EXPORTADA", "Quantidade Exportado"}, std::pair{"NUMERO_RE", "Número RE"}})
            v->addColumn(f, c);
        v->readOnly = true;
    }
    auto* botoesRemessa = create<ui::Panel>("pnlBotoesRemessa", tabRemessaFormacaoLote);
    botoesRemessa->setAlign(ui::Align::Right);
    btnInserirRemessaFormacaoLote = create<ui::Button>("btnInserirRemessaFormacaoLote", botoesRemessa, "Inclui");
    btnInserirRemessaFormacaoLote->setHint("Inclui Remessa Formação Lote");
    btnExcluirRemessaFormacaoLote = create<ui::Button>("btnExcluirRemessaFormacaoLote", botoesRemessa, "Exclui");
    btnExcluirRemessaFormacaoLote->setHint("Exclui Remessa Formação Lote");
    btnInserirRemessaFormacaoLote->onClick = [this] { btnInserirRemessaFormacaoLoteClick(); };
    btnExcluirRemessaFormacaoLote->onClick = [this] { btnExcluirRemessaFormacaoLoteClick(); };

    // Export data.
    Panel5 = create<ui::Panel>("Panel5", TBS_dados_gerais);
    Panel5->setAlign(ui::Align::Bottom);
    data::DataSource* ds = fat_.DS_Romaneio;
    // Each tuple carries the address of the member to fill, so the four export edits are created
    // in one loop and can still be used by name. FormShow gives DBEditNumeroContainer its mask and
    // decides whether Panel5 is shown.
    for (auto [nome, campo, legenda, alvo] :
         {std::tuple{"DBEditNumeroContainer", "NUMERO_CONTAINER", "Número Container", &DBEditNumeroContainer},
          std::tuple{"DBEditLacreAgencia", "NUMERO_LACRE_AGENCIA", "Lacre Agência", &DBEditLacreAgencia},
          std::tuple{"DBEditLacreNavio", "LACRE_NAVIO", "Lacre Navio", &DBEditLacreNavio},
          std::tuple{"DBEditLacreInspecao", "LACRE_INSPECAO", "Lacre Inspeção", &DBEditLacreInspecao}}) {
        create<ui::Label>(std::string("lbl") + nome, Panel5, legenda);
        *alvo = liga(create<ui::DbEdit>(nome, Panel5), ds, campo);
    }
}

// Builds the freight page. Edits write to the list's own fields, while the bound labels show
// results of separate queries, so those figures change when the queries are reopened and not while
// the user types.
void TF_Faturamento_Detalhe_Romaneio::CriaFrete() {
    data::DataSource* ds = fat_.DS_Romaneio;
    pFrete = create<ui::Panel>("pFrete", TBS_frete);
    pFrete->setAlign(ui::Align::Client);
    pnlTopoFrete = create<ui::Panel>("pnlTopoFrete", pFrete);
    pnlTopoFrete->setAlign(ui::Align::Top);
    gbTabelaFrete = create<ui::GroupBox>("gbTabelaFrete", pnlTopoFrete, "Tabela Frete");
    lblDescricaoTabela = liga(create<ui::DbLabel>("lblDescricaoTabela", gbTabelaFrete), DS_TabelaPreco, "DESCRICAO_TABELA");
    lblDescricaoFrota = liga(create<ui::DbLabel>("lblDescricaoFrota", gbTabelaFrete), DS_TabelaPreco, "DESCRICAO_FROTA");
    lblValorTabela = liga(create<ui::DbLabel>("lblValorTabela", gbTabelaFrete), DS_TabelaPreco, "VALOR");
    lblTipoValor = liga(create<ui::DbLabel>("lblTipoValor", gbTabelaFrete), DS_TabelaPreco, "DESCRICAO_TIPO_VALOR");
    // These three labels, like lblPesoAcima below, have no data source and must be given their
    // text in code.
    lblFator = create<ui::Label>("lblFator", gbTabelaFrete);
    lblFaixa = create<ui::Label>("lblFaixa", gbTabelaFrete);
    lblCapacidade = create<ui::Label>("lblCapacidade", gbTabelaFrete);
    pnlBonus = create<ui::Panel>("pnlBonus", gbTabelaFrete);
    for (auto [legenda, campo] : {std::pair{"Valor Fechado", "VALOR"}, std::pair{"Bônus KM", "BONUS_KM"},
                                  std::pair{"Bônus Peso", "BONUS_PESO"}, std::pair{"Total Frete", "VALOR_TOTAL_FRETE"}}) {
        create<ui::Label>(std::string("lblBonus") + campo, pnlBonus, legenda);
        liga(create<ui::DbLabel>(std::string("DBTextBonus") + campo, pnlBonus), DS_TabelaPreco, campo);
    }
    lblPesoAcima = create<ui::Label>("lblPesoAcima", pnlBonus);
    // The bonus block starts hidden and has to be shown explicitly when it applies.
    pnlBonus->hide();

    auto edit = [&](const char* nome, const char* campo, const char* legenda) {
        create<ui::Label>(std::string("lbl") + nome, pFrete, legenda);
        return liga(create<ui::DbEdit>(nome, pFrete), ds, campo);
    };
    DBEditCapacidade = edit("DBEditCapacidade", "CAPACIDADE_CARGA", "Capacidade Veículo");
    DBEditCapacidade->setReadOnly(true);
    DBEditDespAdicional = edit("DBEditDespAdicional", "DESPESA_ADICIONAL_FRETE", "Desp. Adicional");
    LbValorFrete = create<ui::Label>("LbValorFrete", pFrete, "Valor Frete (Kg)");
    // Kept apart from the edit helper because its caption, LbValorFrete, is held in a member of
    // its own. Leaving the field runs DBEdit101Exit.
    edtValorFrete = liga(create<ui::DbEdit>("edtValorFrete", pFrete), ds, "VALOR_FRETE_TABELA");
    create<ui::Label>("lblTotalFrete", pFrete, "Total Frete");
    liga(create<ui::DbLabel>("DBTextTotalFrete", pFrete), DS_ValorFrete, "VALOR_FRETE");
    DBEditDescarga = edit("DBEditDescarga", "VALOR_DESCARGA", "Valor Descarga");
    DBEditPedagio = edit("DBEditPedagio", "VALOR_PEDAGIO", "Valor Pedágio");
    DBEditSeguro = edit("DBEditSeguro", "VALOR_SEGURO", "Valor Seguro");
    create<ui::Label>("lblValorEntrega", pFrete, "Taxa Entregas");
    liga(create<ui::DbLabel>("DBTextValorEntrega", pFrete), DS_ValoresTelaAutomatico, "VALOR_ENTREGA");
    chkPagarEntrega = liga(create<ui::DbCheckBox>("chkPagarEntrega", pFrete, "Pagar Taxa No. Entregas"), ds,
                           "PAGAR_ENTREGA");
    // Each row names its own source: scale weight, the two weights of the list and the distance
    // come from three different queries. Their rows are independent, so one being empty does not
    // blank the others.
    for (auto [legenda, nome, fonte, campo] :
         {std::tuple{"Peso Balanção", "DBTextPesoBalancao", DS_Pesagem, "PESO_LIQUIDO"},
          std::tuple{"Peso Bruto Romaneio", "DBTextPesoBruto", DS_PesoBruto, "PESO_BRUTO"},
          std::tuple{"Peso Liquido Romaneio", "DBTextPesoLiquido", DS_PesoBruto, "PESO_LIQUIDO"},
          std::tuple{"Distância Km", "DBTextDistancia", DS_Distancia_km, "DISTANCIA_KM"}}) {
        create<ui::Label>(std::string("lbl") + nome, pFrete, legenda);
        liga(create<ui::DbLabel>(nome, pFrete), fonte, campo);
    }
    pnlBotoesFrete = create<ui::Panel>("pnlBotoesFrete", pFrete);
    b_AlterarFrete = create<ui::Button>("b_AlterarFrete", pnlBotoesFrete, "&Alterar");
    b_AlterarFrete->onClick = [this] { b_AlterarFreteClick(); };
    edtValorFrete->onExit = [this] { DBEdit101Exit(); };
    // The freight tab stays out of sight unless FormShow finds the window in freight mode.
    TBS_frete->setTabVisible(false);
}

// Creates the queries, their update statements and events. Nothing is opened here: parameters such
// as the list's key are set by FormShow, and a query has to be closed and opened again for a new
// value to take effect.
void TF_Faturamento_Detalhe_Romaneio::CriaConsultas() {
    Q_Parametros = create<data::Query>("Q_Parametros");
    // Outer joins keep the parameter row even when the company or its country is not found; the
    // country code is then null. Columns with NVL have a default built in, such as '3.10' for the
    // XML version; the others can come back null.
    Q_Parametros->sql = {
        "/*PRG#4407*/ SELECT pa.importa_pesos_pedido, pa.fechamento_frete_faturamento, pa.calcula_frete_automatico,",
        "       pa.validar_tipo_frete_romaneio, pa.utiliza_controle_csn, p.codigo_pais, pa.UTILIZA_SELO_FISCAL,",
        "       pa.desabilitar_pesagem_balancao, pa.retencao_icms_frete, pa.retencao_icms_frete_aliquota,",
        "       pa.retencao_icms_frete_cfop, pa.inf_numero_lote_produto, NVL(pa.versao_xml_nfe, '3.10') versao_xml_nfe,",
        "       NVL(pa.ativar_integracao_multi_cte, 0) ativar_integracao_multi_cte, pa.layout_integracao,",
        "       NVL(pa.validar_frete_prev_realizado, 0) validar_frete_prev_realizado",
        "  FROM KALDO_VEN.PARAMETROS pa",
        "  LEFT JOIN KALDO_FIS.EMPRESA e ON e.codigo_empresa = pa.codigo_empresa",
        "  LEFT JOIN KALDO_FIS.PAIS p ON p.codigo_pais = e.id_pais",
        " WHERE pa.codigo_empresa = :codigo_empresa"};
    Q_ParametrosExportacao = create<data::Query>("Q_ParametrosExportacao");
    Q_ParametrosExportacao->sql = {"/*PRG#4407*/ SELECT mascara_certificado_sanitario, mascara_numero_container",
                                   "  FROM KALDO_VEN.PARAMETRO_EXPORTACAO WHERE codigo_empresa = :codigo_empresa"};
    Q_Funcionario = create<data::Query>("Q_Funcionario");
    // Looks the employee up by the database user of the session, whereas Q_PermissaoFuncionario
    // below takes the user name as a parameter and trims both sides before comparing.
    Q_Funcionario->sql = {"/*PRG#4407*/ SELECT permite_fechamento_frete_venda FROM KALDO_RH.FUNCIONARIO",
                          " WHERE username = user"};
    Q_PermissaoFuncionario = create<data::Query>("Q_PermissaoFuncionario");
    Q_PermissaoFuncionario->sql = {"/*PRG#4407*/ SELECT PERMITE_INF_QTDE_GANCHOS_ROMAN, PERMITE_INF_QTDE_PALLET_ROMAN",
                                   "  FROM KALDO_RH.FUNCIONARIO WHERE trim(username) = trim(:usuario)"};

    Q_Certificado = create<data::Query>("Q_Certificado");
    Q_Certificado->sql = {"/*PRG#4407*/ SELECT ID_ROMANEIO_CERTIFICADO, SEQUENCIAL_ROMANEIO, CERTIFICADO_SANITARIO_NACIONAL",
                          "  FROM KALDO_VEN.ROMANEIO_CERTIFICADO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                          " ORDER BY ID_ROMANEIO_CERTIFICADO"};
    // With cached updates an edited row stays in memory until applyUpdates sends it through
    // UpdateSQLCertificado. The afterPost and afterDelete events below do that for each row.
    Q_Certificado->setCachedUpdates(true);
    UpdateSQLCertificado = create<data::UpdateSql>("UpdateSQLCertificado");
    UpdateSQLCertificado->insertSql = {
        "INSERT INTO KALDO_VEN.ROMANEIO_CERTIFICADO (ID_ROMANEIO_CERTIFICADO, SEQUENCIAL_ROMANEIO,",
        "  CERTIFICADO_SANITARIO_NACIONAL) VALUES (:ID_ROMANEIO_CERTIFICADO, :SEQUENCIAL_ROMANEIO,",
        "  :CERTIFICADO_SANITARIO_NACIONAL)"};
    // Only the certificate text can change. The row is found through OLD_ID_ROMANEIO_CERTIFICADO,
    // the key value as it was read.
    UpdateSQLCertificado->modifySql = {
        "UPDATE KALDO_VEN.ROMANEIO_CERTIFICADO SET CERTIFICADO_SANITARIO_NACIONAL = :CERTIFICADO_SANITARIO_NACIONAL",
        " WHERE ID_ROMANEIO_CERTIFICADO = :OLD_ID_ROMANEIO_CERTIFICADO"};
    UpdateSQLCertificado->deleteSql = {"DELETE FROM KALDO_VEN.ROMANEIO_CERTIFICADO",
                                       " WHERE ID_ROMANEIO_CERTIFICADO = :OLD_ID_ROMANEIO_CERTIFICADO",
                                       "   AND SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"};
    Q_Certificado->setUpdateObject(UpdateSQLCertificado);
    DS_Certificado = create<data::DataSource>("DS_Certificado", Q_Certificado);
    // The key is drawn from the sequence when the row is started, not when it is posted, so a row
    // that is begun and then cancelled has already used up its number. The list's key is filled in
    // at the same time, ready for the insert statement.
    Q_Certificado->onNewRecord = [this](data::Dataset& d) {
        d.fieldByName("ID_ROMANEIO_CERTIFICADO")
            .setInteger(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_ROMANEIO_CERTIFICADO"));
        d.fieldByName("SEQUENCIAL_ROMANEIO").setValue(seq());
    };
    // A row without a certificate is dropped instead of stored. This matters because leaving the
    // grid appends a blank row, which would otherwise end up in the table.
    Q_Certificado->beforePost = [](data::Dataset& d) {
        if (d.fieldByName("CERTIFICADO_SANITARIO_NACIONAL").isNull()) d.cancel();
    };
    // Sends the row to the database and then clears the cache. The two calls belong in this order:
    // commitUpdates marks the cached changes as done, so calling it first would leave nothing to
    // apply.
    Q_Certificado->afterPost = [](data::Dataset& d) {
        d.applyUpdates();
        d.commitUpdates();
    };
    // Copies the handler assigned just above, so this line must stay below it; a later change to
    // afterPost alone would not reach deletions.
    Q_Certificado->afterDelete = Q_Certificado->afterPost;

    Q_Container = create<data::Query>("Q_Container");
    // Sorted by ID_CONTAINER because FormShow takes the first row as the list's container.
    Q_Container->sql = {"/*PRG#4407*/ SELECT C.SEQUENCIAL_PEDIDO, C.NUMERO_CONTAINER FROM KALDO_VEN.CONTAINER C",
                        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO",
                        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ORDER BY C.ID_CONTAINER"};
    Q_UF = create<data::Query>("Q_UF");
    // The null row gives the combo a blank choice. Oracle puts nulls last in ascending order, so
    // the blank comes after the states. The entry '.' is a row of the table that is not offered.
    Q_UF->sql = {"/*PRG#4407*/ SELECT NULL UF FROM DUAL", "UNION ALL",
                 "SELECT UF FROM KALDO_MAT.ESTADO WHERE UF <> '.'", " ORDER BY 1"};
    Q_ModalidadePadrao = create<data::Query>("Q_ModalidadePadrao");
    // The first digit of the XML version decides how many freight codes are offered. '3.10' gives
    // 3, which is not above 3, so just the listed codes appear; '4.00' gives 4 and every code in
    // the table qualifies. A null version counts as 3. The ascending order also matters to
    // FormShow, which takes the first row as the default.
    Q_ModalidadePadrao->sql = {
        "/*PRG#4407*/ SELECT CODIGO_MODALIDADE_FRETE,",
        "       SUBSTR(CODIGO_MODALIDADE_FRETE || ' - ' || DESCRICAO, 1, 120) DESC_MODALIDADE",
        "  FROM KALDO_FIS.MODALIDADE_FRETE_NFE",
        " WHERE CODIGO_MODALIDADE_FRETE IN (0, 1, 2, 3, 4, 9)",
        "    OR TO_NUMBER(NVL(SUBSTR(:VERSAO_XML_NFE, 1, 1), '3')) > 3",
        " ORDER BY CODIGO_MODALIDADE_FRETE"};
    DS_ModalidadePadrao = create<data::DataSource>("DS_ModalidadePadrao", Q_ModalidadePadrao);
    Q_TIpoOperacaoTransportadora = create<data::Query>("Q_TIpoOperacaoTransportadora");
    Q_TIpoOperacaoTransportadora->sql = {
        "/*PRG#4407*/ SELECT ID_TIPO_OPERACAO_TRANSP, CODIGO_INTEGRACAO_MULTICTE || ' - ' || DESCRICAO DESCRICAO",
        "  FROM KALDO_VEN.TIPO_OPERACAO_TRANSP ORDER BY CODIGO_INTEGRACAO_MULTICTE"};
    DS_TIpoOperacaoTransportadora = create<data::DataSource>("DS_TIpoOperacaoTransportadora", Q_TIpoOperacaoTransportadora);
    Q_TipoCarga = create<data::Query>("Q_TipoCarga");
    Q_TipoCarga->sql = {"/*PRG#4407*/ SELECT CODIGO \"Código\", DESCRICAO \"Descrição\" FROM KALDO_FIS.V_TIPO_CARGA",
                        " ORDER BY 1"};
    DS_TipoCarga = create<data::DataSource>("DS_TipoCarga", Q_TipoCarga);
    // Not the billing window's query of the same name, which R() returns: this one reads a single
    // column, whether a file was imported for the list.
    Q_Romaneio = create<data::Query>("Q_Romaneio");
    Q_Romaneio->sql = {"/*PRG#4407*/ SELECT ARQUIVO_IMPORTADO FROM KALDO_VEN.ROMANEIO",
                       " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"};
    Q_Pesagem = create<data::Query>("Q_Pesagem");
    // Picks the weighing with the highest ID for a plate, ignoring hyphens and spaces on both
    // sides, so "ABC-1234" finds "ABC 1234". Upper and lower case still count. Weighings without a
    // gross weight are skipped, and a null plate matches nothing and leaves the result empty.
    Q_Pesagem->sql = {"/*PRG#4407*/ SELECT PESO_LIQUIDO FROM KALDO_PEC.PESAGEM",
                      " WHERE ID_PESAGEM = (SELECT MAX(ID_PESAGEM) FROM KALDO_PEC.PESAGEM",
                      "   WHERE TRIM(REPLACE(REPLACE(PLACA, '-', ''), ' ', '')) = TRIM(REPLACE(REPLACE(:PLACA, '-', ''), ' ', ''))",
                      "     AND CODIGO_EMPRESA = :CODIGO_EMPRESA AND PESO_BRUTO > 0",
                      "     AND TRUNC(DATA_PESO_BRUTO) BETWEEN :DATA_INICIAL AND :DATA_FINAL)"};
    // Display formats are set each time the query opens, when its fields are available.
    Q_Pesagem->afterOpen = [](data::Dataset& d) { d.fieldByName("PESO_LIQUIDO").setDisplayFormat("#,###,###,##0.00"); };
    DS_Pesagem = create<data::DataSource>("DS_Pesagem", Q_Pesagem);
    Q_PesoBruto = create<data::Query>("Q_PesoBruto");
    // An aggregate without GROUP BY returns one row even for a list without items, and the outer
    // NVL turns its null sums into 0. The aliases I, PR and EMB are the ones kPesoBrutoItem
    // expects. EMB is outer joined so that products without packaging still count.
    Q_PesoBruto->sql = {"/*PRG#4407*/ SELECT NVL(SUM(" + kPesoBrutoItem + "), 0) PESO_BRUTO,",
                        "       NVL(SUM(I.QUANTIDADE_PESO), 0) PESO_LIQUIDO",
                        "  FROM KALDO_VEN.ITEM_PEDIDO I",
                        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
                        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                        "  LEFT JOIN KALDO_VEN.EMBALAGEM EMB ON EMB.ID_EMBALAGEM = PR.ID_EMBALAGEM",
                        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"};
    Q_PesoBruto->afterOpen = [](data::Dataset& d) {
        for (const char* f : {"PESO_BRUTO", "PESO_LIQUIDO"}) d.fieldByName(f).setDisplayFormat("#,###,###,##0.000");
    };
    DS_PesoBruto = create<data::DataSource>("DS_PesoBruto", Q_PesoBruto);
    Q_Inconsistencias = create<data::Query>("Q_Inconsistencias");
    Q_Inconsistencias->sql = {"/*PRG#4407*/ SELECT DISTINCT ID_ROMANEIO_DIVERGENCIA, TIPO, DESCRICAO",
                              "  FROM kaldo_ven.romaneio_divergencia WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                              " ORDER BY id_romaneio_divergencia"};
    DS_Inconsistencias = create<data::DataSource>("DS_Inconsistencias", Q_Inconsistencias);
    // The same divergences narrowed to type 'O', in a query of its own so that checking for them
    // does not disturb the rows shown in the grid.
    Q_InconsistenciasObrigatorias = create<data::Query>("Q_InconsistenciasObrigatorias");
    Q_InconsistenciasObrigatorias->sql = {
        "/*PRG#4407*/ SELECT DISTINCT ID_ROMANEIO_DIVERGENCIA, TIPO, DESCRICAO",
        "  FROM kaldo_ven.romaneio_divergencia WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND TIPO = 'O'",
        " ORDER BY id_romaneio_divergencia"};

    // These builders create the remaining queries and sources. They belong to the same step,
    // because CriaCredito, CriaPaginas and CriaFrete bind controls to them right afterwards.
    CriaConsultasItens();
    CriaConsultasPesos();
    CriaConsultasFrete();
    CriaConsultasTransporte();
    CriaConsultasDocumentos();
    CriaConsultasArmazem();
    CriaConsultasExportacao();
}

// Shared access ------------------------------------------------------------------------

data::Query& TF_Faturamento_Detalhe_Romaneio::R() const { return *fat_.Q_Romaneio; }
// Returns the live field of the billing window's current row. Reading is possible at any time
// while that query is open; before a write the list has to be in edit state, hence the Altera
// calls ahead of each setValue.
data::Field& TF_Faturamento_Detalhe_Romaneio::campo(const char* nome) const { return R().fieldByName(nome); }
// Returned as a Value instead of a number, so it can go straight into a query parameter.
Value TF_Faturamento_Detalhe_Romaneio::seq() const { return R().fieldValue("SEQUENCIAL_ROMANEIO"); }

// Gives 0 when the parameters are not open or the company has no row, so a flag compared with 1
// then reads as off. FormShow has to open Q_Parametros before the first call that matters.
int TF_Faturamento_Detalhe_Romaneio::parametro(const char* nome) const {
    if (!Q_Parametros->active() || Q_Parametros->isEmpty()) return 0;
    return int(Q_Parametros->fieldByName(nome).asInteger());
}

// Text counterpart of parametro: an empty string stands for parameters that are closed or absent.
std::string TF_Faturamento_Detalhe_Romaneio::parametroTexto(const char* nome) const {
    if (!Q_Parametros->active() || Q_Parametros->isEmpty()) return {};
    return Q_Parametros->fieldByName(nome).asString();
}

// Reads the billing window's own parameter set, which is a different query from this window's
// Q_Parametros; a column may exist in one and not in the other.
int TF_Faturamento_Detalhe_Romaneio::parametroFat(const char* nome) const {
    data::Query& p = *fat_.Q_Parametros;
    if (!p.active() || p.isEmpty()) return 0;
    return int(p.fieldByName(nome).asInteger());
}

bool TF_Faturamento_Detalhe_Romaneio::editandoRomaneio() const { return editando(R()); }
bool TF_Faturamento_Detalhe_Romaneio::modoFrete() const { return fat_.frete; }
// The closed state is not stored anywhere in the window: it is read back from the button caption
// that HabilitaEdicaoPorLacre sets. The text must stay identical in both places, accelerator mark
// included, or a closed list would count as open.
bool TF_Faturamento_Detalhe_Romaneio::fechado() const { return btnEncerrar->caption() == "&Reabrir Romaneio"; }

void TF_Faturamento_Detalhe_Romaneio::gravaEVolta() {
    // Saves and goes straight back to editing, for actions that need the list stored but leave the
    // user at work. If the save throws, Altera is not reached.
    Grava();
    Altera();
}

// Start-up ----------------------------------------------------------------------------

std::string TF_Faturamento_Detalhe_Romaneio::MascaraPlaca(const std::string& uf) {
    // Lets the database test the state against the list, with the value passed as a parameter. The
    // comparison is exact, so a lower-case, foreign or missing state finds no row.
    Value membro = valor({"/*PRG#4407*/ SELECT 1 FROM DUAL WHERE :UF IN ('AC', 'AL', 'AP', 'AM', 'BA', 'CE', 'DF', 'ES',",
                          "  'GO', 'MA', 'MT', 'MS', 'MG', 'PA', 'PB', 'PR', 'PE', 'PI', 'RJ', 'RN', 'RS', 'RO', 'RR',",
                          "  'SC', 'SP', 'SE', 'TO')"},
                         {{"UF", Value(uf)}});
    // The two masks differ only in the space after the first three positions, which is used for a
    // state from the list: "SP" gives the one with the space.
    return membro.isNull() ? "lll9a99" : "lll 9a99";
}

// Loads and arranges the window for the current list. The numbered steps depend on one another:
// the parameters of step 3 drive most later choices, step 25 picks the item page that step 28
// activates, and the seal lock of step 30 sets the caption that step 31 reads. Moving a step means
// checking which earlier results it uses.
void TF_Faturamento_Detalhe_Romaneio::FormShow() {
    // 1.
    std::string mascara = MascaraPlaca(campo("UF_PLACA").asString());
    // The mask goes on the field as well as on the edit. The field belongs to the billing window's
    // dataset and outlives this window, so FormClose clears its mask again.
    campo("PLACA_VEICULO").setEditMask(mascara);
    DBEdit1->setEditMask(mascara);
    pgc_dados_gerais->setActivePage(TBS_dados_gerais);
    PageControl1->setActivePageIndex(0);
    // Keeps the freight code as it was on opening. The manual freight branch below and
    // B_GravaClick both judge by this number, not by the field.
    vCodigoModalidadeFrete = int(campo("CODIGO_MODALIDADE_FRETE").asInteger());
    FirstTabField = DBEdit2;
    vCodigoVeiculoOld = campo("CODIGO_VEICULO").asFloat();
    // Runs after FirstTabField is set, so the base class finds it in place.
    TF_DetailGrid2::FormShow();
    // 2.
    bool semNotas = campo("NOTAS_FISCAIS").asFloat() <= 0;
    for (auto* p : {Panel1, Panel2, Panel5}) p->setEnabled(semNotas);
    // The import is offered only while the pending filter of the billing window is ticked.
    B_importar->setEnabled(fat_.cbPendentes->checked());
    vExecutouAtualizacaoLimiteCredCliente = false;
    // 3.
    Q_Parametros->close();
    // The parameters are those of the list's own company, while the export parameters below use
    // the company selected in the billing window.
    Q_Parametros->paramByName("codigo_empresa").setValue(campo("CODIGO_EMPRESA").value());
    Q_Parametros->open();
    Q_ParametrosExportacao->close();
    Q_ParametrosExportacao->paramByName("codigo_empresa").setInteger(std::int64_t(fat_.empresa));
    Q_ParametrosExportacao->open();
    Q_Funcionario->close();
    Q_Funcionario->open();
    Q_Certificado->close();
    Q_Certificado->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
    Q_Certificado->open();
    Q_PedidoFrete->close();
    Q_PedidoFrete->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
    Q_PedidoFrete->open();
    Q_PesoBruto->close();
    Q_PesoBruto->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
    Q_PesoBruto->open();
    Q_Pesagem->close();
    Q_Pesagem->paramByName("PLACA").setValue(campo("PLACA_VEICULO").value());
    Q_Pesagem->paramByName("CODIGO_EMPRESA").setValue(campo("CODIGO_EMPRESA").value());
    rtl::DateTime saida = campo("DATA_SAIDA").asDateTime();
    // The scale weighing is looked for from the day before departure up to departure: for a
    // DATA_SAIDA of 10 May without a time, that covers 9 and 10 May.
    Q_Pesagem->paramByName("DATA_INICIAL").setDateTime(rtl::DateTime(saida.value - 1));
    Q_Pesagem->paramByName("DATA_FINAL").setDateTime(saida);
    Q_Pesagem->open();
    MASK_CNPJ = data::valueAsString(U_KALDO::ConfigValue("MASCARA_CNPJ"));
    Q_CteValePedagio->close();
    Q_CteValePedagio->open();
    Q_PagamentoFrete->close();
    Q_PagamentoFrete->open();
    // 4.
    v_pedido_exportacao = false;
    // Removes the plate masks from the fields and the edits and marks the order as an export. It
    // can run more than once in the same start-up without harm, and both the country check and the
    // client loop use it.
    auto semMascaras = [this] {
        for (const char* f : {"PLACA_VEICULO", "PLACA_CARRETA", "PLACA_CARRETA2"}) campo(f).setEditMask("");
        for (auto* e : {DBEdit1, DBEditPlacaCarreta, DBEditPlacaCarreta2}) e->setEditMask("");
        v_pedido_exportacao = true;
    };
    // Without a parameter row parametro returns 0, which also differs from 55, so the masks go in
    // that case too.
    if (parametro("CODIGO_PAIS") != 55) semMascaras();
    AjustaTipoOperacaoTransportadora();
    // 5.
    Q_Cliente->close();
    Q_Cliente->paramByName("sequencial_romaneio").setValue(seq());
    Q_Cliente->open();
    CaptionLimiteCliente();
    auto* lote = grdItens->view()->columnByFieldName("NUMERO_LOTE_PRODUTO");
    // A single client of type 'E' is enough to drop the masks and open the lot number for typing.
    // The loop runs to the end and leaves the query past its last row, so later code that needs a
    // client has to position it first.
    for (Q_Cliente->first(); !Q_Cliente->eof(); Q_Cliente->next())
        if (Q_Cliente->fieldByName("TIPO_ENTIDADE").asString() == "E") {
            semMascaras();
            lote->readOnly = false;
        }
    // 6.
    if (Q_ParametrosExportacao->active() && !Q_ParametrosExportacao->isEmpty()) {
        std::string m = Q_ParametrosExportacao->fieldByName("MASCARA_NUMERO_CONTAINER").asString();
        if (!m.empty()) DBEditNumeroContainer->setEditMask(m);
    }
    // 7.
    bool semPesagem = campo("ID_PESAGEM").isNull();
    // With a weighing attached, plate and state are not typed by hand. If the plate is still
    // missing, the exit handler of the weighing field is run as if the user had just left it.
    DBEdit1->setEnabled(semPesagem);
    cmbUF->setEnabled(semPesagem);
    if (!semPesagem && campo("PLACA_VEICULO").isNull()) DBEdit13Exit();
    // 8. and 9.
    if (modoFrete()) {
        // Freight mode and normal mode are two faces of the same window. Each branch sets the
        // visibility of the parts it owns explicitly, so a control added to one branch needs its
        // opposite in the other.
        CheckBox1->hide();
        b_ImportaPesos->hide();
        Panel2->hide();
        GroupBox4->hide();
        TBS_frete->setTabVisible(true);
        for (auto* q : {Qr_TipoTabelaFrete, Q_Distancia_km, Q_TabelaPreco, Q_ValorFrete}) {
            q->close();
            q->open();
        }
        bool mostraFechar = parametro("VALIDAR_FRETE_PREV_REALIZADO") != 1;
        // Automatic freight locks the four amounts and offers the "Alterar" and "Calcular Frete"
        // buttons; manual freight does the reverse and swaps the per-order page. The button for
        // closing the freight depends on the same parameter in both.
        if (freteAutomatico()) {
            Q_FretePedidoAutomatico->close();
            Q_FretePedidoAutomatico->open();
            for (auto* e : {edtValorFrete, DBEditDescarga, DBEditPedagio, DBEditSeguro}) editavel(e, false);
            b_AlterarFrete->show();
            TabSheet2->setTabVisible(false);
            TabFreteAutomatico->setTabVisible(true);
            b_CalcularFrete->show();
            b_FecharFrete->setVisible(mostraFechar);
            PanelSetorEntrega->show();
            AtualizaValoresTela();
            HabilitaBotoesFrete();
            AtualizaFreteRomaneio();
        } else {
            for (auto* e : {edtValorFrete, DBEditDescarga, DBEditPedagio, DBEditSeguro}) editavel(e, true);
            b_AlterarFrete->hide();
            b_CalcularFrete->hide();
            TabSheet2->setTabVisible(true);
            TabFreteAutomatico->setTabVisible(false);
            b_FecharFrete->setVisible(mostraFechar);
            PanelSetorEntrega->hide();
            AtualizaFreteRomaneio();
            HabilitaBotoesFrete();
            // Looks at the first digit of the freight code, so a two-digit code such as 10 would
            // be treated like 1. Codes 1, 2, 4 and 9 lock the freight value, 0 and 3 leave it
            // open. It has to follow the editavel calls above, which unlock the same edit.
            char d = std::to_string(vCodigoModalidadeFrete).front();
            if (d == '1' || d == '2' || d == '4' || d == '9') {
                edtValorFrete->setEnabled(false);
                edtValorFrete->setColor(ui::clMenu);
            } else {
                edtValorFrete->setEnabled(true);
                edtValorFrete->setColor(ui::clWindow);
            }
        }
    } else {
        // The quantities are filled in before AbreItens loads the items further down, so the grid
        // already shows the result.
        if (parametro("IMPORTA_PESOS_PEDIDO") == 1) PreencheQuantidadesPedidos();
        Panel2->show();
        GroupBox4->show();
        b_ImportaPesos->show();
        TabSheet2->setTabVisible(false);
        TabFreteAutomatico->setTabVisible(false);
        TBS_frete->setTabVisible(false);
        b_CalcularFrete->hide();
        b_FecharFrete->hide();
        PanelSetorEntrega->hide();
        // Set in this branch alone; step 25 uses it to choose between the two item pages.
        vRamoAtividade = data::valueAsString(U_KALDO::RetornaCampo("KALDO_FIS.EMPRESA", "RAMO_ATIVIDADE",
                                                                   "CODIGO_EMPRESA", "", campo("CODIGO_EMPRESA").value()));
    }
    // 10.
    vMetodoExpedicao = U_KALDO::ConfigValue("metodo_expedicao");
    vUtilizaReplicacaoDados = U_KALDO::ConfigValue("utiliza_replicacao_dados");
    try {
        vUtilizaLimiteCreditoRpl = U_KALDO::RetornaCampo("KALDO_VEN.PARAMETROS", "utiliza_limite_credito_rpl",
                                                         "codigo_empresa", "", U_KALDO::CurrentCompany());
        // Null and a failed lookup both end as 0, so later code can treat the setting as a number
        // and the window still opens when the column cannot be read.
        if (vUtilizaLimiteCreditoRpl.isNull()) vUtilizaLimiteCreditoRpl = Value(0);
    } catch (const std::exception&) {
        vUtilizaLimiteCreditoRpl = Value(0);
    }
    // 11.
    Q_VerificaItensSemLeitorLustav->close();
    // Wraps the item query as a subselect, so its text has to be set by now and must expose
    // expedido and sequencial_pedido. Parameters inside that text become parameters of this query
    // as well. COUNT skips nulls and the CASE has no ELSE, so 5 items of which 3 are expedited
    // give 5 and 3.
    Q_VerificaItensSemLeitorLustav->sql = {
        "/*PRG#4407*/ SELECT COUNT(*) total, COUNT(CASE WHEN v.expedido = 1 THEN 1 END) total_expedido",
        "  FROM (" + Q_ItensSemLeitorLustav->text() + ") v",
        " WHERE v.sequencial_pedido = :sequencial_pedido"};
    // 12.
    AbreItens();
    if (PageControl1->activePage() == TabPedidoSemLeitorLustav) AbreItensSemLeitor();
    bool temItens = !Q_Item_Pedido->isEmpty();
    // Importing weights makes sense only with items to receive them, so the visibility set in step
    // 9 is decided again after the items are open.
    CheckBox1->setVisible(temItens && !modoFrete());
    b_ImportaPesos->setVisible(temItens && !modoFrete());
    // The handler is run by hand so that whatever depends on the check box matches its present
    // state from the start.
    CheckBox1Click();
    // 13.
    Q_Container->close();
    Q_Container->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
    Q_Container->open();
    bool conteineres = !Q_Container->isEmpty();
    Panel5->setVisible(conteineres || data::valueAsString(U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA")) == "5860");
    // The first container of the list's orders overrides the number stored on the list. Altera is
    // called only when the two differ, so merely opening the window does not put an unchanged list
    // into edit state for this reason.
    if (conteineres && Q_Container->fieldValue("NUMERO_CONTAINER") != campo("NUMERO_CONTAINER").value()) {
        Altera();
        campo("NUMERO_CONTAINER").setValue(Q_Container->fieldValue("NUMERO_CONTAINER"));
    }
    // 14. and 15.
    bool csn = parametro("UTILIZA_CONTROLE_CSN") == 1 && !modoFrete();
    TabSheet3->setTabVisible(csn);
    lblCarregamento->setVisible(csn);
    DBEditCarregamento->setVisible(csn);
    bool selo = parametro("UTILIZA_SELO_FISCAL") == 1;
    for (ui::Control* c : std::initializer_list<ui::Control*>{lblSeloFiscal, DBEditSeloNumero, DBEditSeloDigito, lblSerie,
                                                              DBEditSeloSerie})
        c->setVisible(selo);
    // 16. and 17.
    AtualizaCreditoCliente();
    DBEdit2Exit();
    std::string local = campo("LOCAL_EXPEDICAO").asString();
    // The warehouse page belongs to lists expedited from location 'A' or 'M'.
    TabExpedicaoArmazem->setTabVisible(local == "A" || local == "M");
    if (TabExpedicaoArmazem->tabVisible()) {
        PageControl2->setActivePage(TabPedidosArmazem);
        grdPedidosArmazem->view()->fullExpand();
    }
    // 18.
    EstadoArquivoImportado(false);
    // 19.
    if (parametroFat("SOLICITA_PLACA_EXPEDICAO") == 1 && !campo("ID_PESAGEM").isNull()) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit13, btn_pesagem, DBEdit1, cmbUF}) {
            c->setEnabled(false);
            c->setColor(ui::clMenu);
        }
    }
    // 20.
    usuario = U_KALDO::UsuarioAtual();
    Q_PermissaoFuncionario->close();
    Q_PermissaoFuncionario->paramByName("usuario").setString(usuario);
    Q_PermissaoFuncionario->open();
    auto permite = [this](const char* f) {
        // A user without an employee row gets no permission, so both quantity fields end up
        // disabled and greyed.
        return !Q_PermissaoFuncionario->isEmpty() && Q_PermissaoFuncionario->fieldByName(f).asInteger() != 0;
    };
    DBEdit4->setEnabled(permite("PERMITE_INF_QTDE_GANCHOS_ROMAN"));
    DBEdit4->setColor(DBEdit4->enabled() ? ui::clWindow : ui::clBtnFace);
    DBEdit5->setEnabled(permite("PERMITE_INF_QTDE_PALLET_ROMAN"));
    DBEdit5->setColor(DBEdit5->enabled() ? ui::clWindow : ui::clBtnFace);
    Q_UF->close();
    Q_UF->open();
    std::vector<std::string> ufs;
    for (Q_UF->first(); !Q_UF->eof(); Q_UF->next()) ufs.push_back(Q_UF->fieldByName("UF").asString());
    cmbUF->setItems(ufs);
    // 21. (on every item, Q_Item_PedidoAfterScroll) 22.
    vReterICMSFrete = false;
    // The retention columns appear when freight is manual, at least one order is interstate, the
    // company withholds ICMS on freight and FRETE is 'E'. If any of these fails they stay hidden.
    // The freight query is checked for rows first, since the interstate flag is read from its
    // current row.
    if (!freteAutomatico() && Q_PedidoFrete->active() && !Q_PedidoFrete->isEmpty())
        vReterICMSFrete = Q_PedidoFrete->fieldByName("POSSUI_PEDIDO_INTERESTADUAL").asInteger() >= 1 &&
                          parametro("RETENCAO_ICMS_FRETE") == 1 && campo("FRETE").asString() == "E";
    for (const char* f : {"FRETE_BASE_ICMS_RETENCAO", "FRETE_ALIQUOTA_ICMS_RETENCAO", "FRETE_VALOR_ICMS_RETENCAO",
                          "FRETE_CFOP_RETENCAO"})
        cxGrid1->view()->columnByFieldName(f)->visible = vReterICMSFrete;
    // A fresh object for each showing; the assignment releases a previous one, and FormClose
    // releases this one.
    cPedidoFrete = std::make_unique<TPedidoFrete>();
    // 23.
    lote->visible = parametro("INF_NUMERO_LOTE_PRODUTO") == 1;
    // 24.
    Q_ModalidadePadrao->close();
    // The query depends on the XML version, so it is reopened once the parameters are known, and
    // the combo gets its list afterwards.
    Q_ModalidadePadrao->paramByName("VERSAO_XML_NFE").setString(parametroTexto("VERSAO_XML_NFE"));
    Q_ModalidadePadrao->open();
    dblkModalidadeFrete->listSource = DS_ModalidadePadrao;
    dblkModalidadeFrete->keyField = "CODIGO_MODALIDADE_FRETE";
    dblkModalidadeFrete->listField = "DESC_MODALIDADE";
    // A list without a freight code receives the first one offered, which is the lowest because
    // the query is sorted by code. This puts the list into edit state, so the default is kept only
    // if the user saves.
    if (campo("CODIGO_MODALIDADE_FRETE").isNull() && !Q_ModalidadePadrao->isEmpty()) {
        Altera();
        dblkModalidadeFrete->setKeyValue(Q_ModalidadePadrao->fieldValue("CODIGO_MODALIDADE_FRETE"));
    }
    // 25.
    TabPedidoSemLeitor->setTabVisible(false);
    TabPedidoSemLeitorLustav->setTabVisible(false);
    bool leitorB = !valor({"/*PRG#4407*/ SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I",
                           "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
                           " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND I.MODO_EMBARQUE = 'B'"},
                      {{"SEQUENCIAL_ROMANEIO", seq()}})
                        .isNull();
    if (leitorB) {
        if (rtl::upper(vRamoAtividade) != "OUTR") TabPedidoSemLeitor->setTabVisible(true);
        else TabPedidoSemLeitorLustav->setTabVisible(true);
        // Comes after the freight branch, so a list with such items shows the credit box in
        // freight mode too.
        GroupBox4->show();
    }
    // 26. and 27.
    AjustaLayout();
    if (tbsTransporte->tabVisible()) {
        Q_TipoCarga->close();
        Q_TipoCarga->open();
        std::string produto = campo("CODIGO_PRODUTO").asString();
        if (!produto.empty()) {
            lblNCM->setCaption(BuscaNCMProduto(produto));
            lblGTIN->setCaption(BuscaGTINProduto(produto, fat_.empresa));
        }
        PreencheDadosTransporte();
        // A temporary choice: if an item page is visible, step 28 activates that one instead.
        PageControl1->setActivePage(tbsTransporte);
    }
    // 28.
    AjustaAbaRemessaFormacaoLote();
    if (TabPedidoSemLeitor->tabVisible()) PageControl1->setActivePage(TabPedidoSemLeitor);
    else if (TabPedidoSemLeitorLustav->tabVisible()) PageControl1->setActivePage(TabPedidoSemLeitorLustav);
    BloqueiaDadosFaturados();
    // 29.
    DBEdit2Exit();
    if (DBEdit2->canFocus()) DBEdit2->setFocus();
    grdItens->view()->fullExpand();
    // 30.
    btnEncerrar->setEnabled(campo("DATA_FATURAMENTO").isNull());
    // Has to come before HabilitaEdicaoItens, which asks fechado() and so depends on the caption
    // set in here. It also follows the steps that enabled single controls, so the lock has the
    // last word over them.
    HabilitaEdicaoPorLacre(campo("NUMERO_LACRE").asString());
    // 31.
    HabilitaEdicaoItens();
    // 32.
    btnControlePallet->setVisible(campo("ATIVAR_CONTROLE_PALLET").asInteger() == 1);
    ui::processMessages();
}

void TF_Faturamento_Detalhe_Romaneio::AjustaLayout() {
    bool algumaPagina = false;
    // Asks for tabVisible, the setting the code controls, so pages that are merely not in front at
    // the moment still count.
    for (int i = 0; i < PageControl1->pageCount(); ++i) algumaPagina = algumaPagina || PageControl1->page(i)->tabVisible();
    PageControl1->setVisible(algumaPagina);
    // The height is adjusted after the page control's visibility has changed, since that decides
    // how much room is needed.
    AjustaAlturaJanela();
    if (PageControl1->visible()) {
        for (int i = 0; i < PageControl1->pageCount(); ++i)
            if (PageControl1->page(i)->tabVisible()) {
                // The first visible tab in creation order wins. Without this step the active page
                // could be one whose tab has just been hidden.
                PageControl1->setActivePage(PageControl1->page(i));
                break;
            }
    }
}

// The closed-list lock: a seal number locks the transport data and the detail pages.
void TF_Faturamento_Detalhe_Romaneio::HabilitaEdicaoPorLacre(const std::string& lacre) {
    // A seal number made of spaces counts as no seal, so the list stays open.
    bool habilita = rtl::trim(lacre).empty();
    // Within these containers the lock goes through HabilitaControlesMarcados. A control added
    // outside them is not reached and has to be handled on its own, as the three buttons below
    // are.
    for (ui::Control* c : std::initializer_list<ui::Control*>{pnlPainelDados, TabSheet2, TabFreteAutomatico, TabSheet3,
                                                              TabExpedicaoArmazem, TabPedidosArmazem, TabInconsistencias,
                                                              tabRemessaFormacaoLote, pFrete})
        U_KALDO::HabilitaControlesMarcados(*c, habilita, 99);
    // More than a label: fechado() reads this caption to tell whether the list is closed.
    btnEncerrar->setCaption(habilita ? "&Fechar Romaneio" : "&Reabrir Romaneio");
    b_FecharFrete->setEnabled(habilita);
    btnControlePallet->setEnabled(habilita);
}

// "Quantidade", "Peso" and "Em Falta" of the current item as the window opens: an
// indirect-export item tied to an export is locked; any other follows the list's closing.
void TF_Faturamento_Detalhe_Romaneio::HabilitaEdicaoItens() {
    bool editaveis = !fechado();
    if (Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty() &&
        Q_Item_Pedido->fieldByName("VENDA_EXPORTACAO_INDIRETA").asInteger() == 1) {
        // The table is asked only for indirect-export items, so ordinary items cost no extra
        // query. A row found means the item is tied to an export, and its columns are locked even
        // on an open list.
        bool exportado = !valor({"/*PRG#4407*/ SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO",
                                 " WHERE sequencial_item_pedido = :sequencial_item_pedido"},
                                {{"sequencial_item_pedido", Q_Item_Pedido->fieldValue("SEQUENCIAL_ITEM_PEDIDO")}})
                              .isNull();
        editaveis = !exportado && !fechado();
    }
    // Covers the current item alone. Since the columns are switched for the whole grid, the
    // decision has to be repeated when the cursor moves to another item.
    EdicaoColunasItens(editaveis);
}

void TF_Faturamento_Detalhe_Romaneio::EdicaoColunasItens(bool editaveis) {
    for (const char* f : {"QUANTIDADE_EXPEDIDO", "QUANTIDADE_PESO", "CANCELADO"})
        grdItens->view()->columnByFieldName(f)->readOnly = !editaveis;
    // Gross weight follows its own rule: it can be typed when the current item has
    // INF_PESO_BRUTO_FECHA_ROMANEIO set, whatever editaveis says. The checks for an open,
    // non-empty query come first so that the field is not read without a row.
    grdItens->view()->columnByFieldName("QUANTIDADE_PESO_BRUTO")->readOnly =
        !Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty() ||
        Q_Item_Pedido->fieldByName("INF_PESO_BRUTO_FECHA_ROMANEIO").asInteger() == 0;
}

// Saving --------------------------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::exigeTransporteMonitorado() {
    // The check applies only with integration layout 'T' and a route already stored on the list;
    // otherwise saving goes on without it.
    if (parametroTexto("LAYOUT_INTEGRACAO") != "T" || campo("POLYLINE_ROTEIRIZADOR").asString().empty()) return;
    // Tests the text in the edits, so a code the user has typed or erased counts even if it has
    // not reached the field yet.
    if (DBEdit2->text().empty())
        recusa("Atenção! É Necessário selecionar a Transportadora para a utilização do Monitoramento de Viagens "
               "Trafegus!",
               MsgType::Warning);
    if (DBEdit8->text().empty())
        recusa("Atenção! É Necessário selecionar o Motorista para a utilização do Monitoramento de Viagens Trafegus!",
               MsgType::Warning);
}

void TF_Faturamento_Detalhe_Romaneio::B_GravaClick() {
    // 1.
    exigeTransporteMonitorado();
    // 2.
    char d = std::to_string(vCodigoModalidadeFrete).front();
    // For freight codes starting with 0 or 3 driver, vehicle and carrier are all mandatory.
    // Example: code 0 with a carrier and a vehicle but driver 0 shows the message and stops. If
    // the parameters are not open, the check is skipped.
    if (Q_Parametros->active() && parametro("VALIDAR_TIPO_FRETE_ROMANEIO") == 1 && (d == '0' || d == '3')) {
        if (campo("CODIGO_MOTORISTA").asFloat() == 0 || campo("CODIGO_VEICULO").asFloat() == 0 ||
            campo("SEQUENCIAL_TRANSPORTADORA").asFloat() == 0) {
            ui::messageBox("Atenção!\nO Frete deste Romaneio está configurado como \"Emitente \"\nNeste caso, os campos, "
                           "Motorista, Veículo e Transportadora são Obrigatórios. Verifique!",
                           "Atenção", MsgType::Warning, ui::Buttons_OK);
            // The user has already seen the message, so the save is ended with Abort and not with
            // an error of its own.
            throw rtl::Abort();
        }
    }
    // 3.
    fat_.grava_romaneio = true;
    // 4.
    if (Q_Certificado->active() && !Q_Certificado->isEmpty()) {
        // Clears away the blank row that leaving the certificate grid appends. A row still being
        // inserted exists only in memory and is cancelled; a stored row whose text was erased is
        // deleted from the table.
        if (Q_Certificado->fieldByName("CERTIFICADO_SANITARIO_NACIONAL").isNull()) {
            if (Q_Certificado->state() == data::DatasetState::Insert) Q_Certificado->cancel();
            else Q_Certificado->deleteRecord();
        } else if (editando(*Q_Certificado)) {
            Q_Certificado->post();
        }
    }
    // 5.
    if (PageControl1->activePage() == TabPedidoSemLeitor && editando(*Q_Item_Pedido)) Q_Item_Pedido->post();
    if (PageControl1->activePage() == TabPedidoSemLeitorLustav && editando(*Q_ItensSemLeitorLustav))
        Q_ItensSemLeitorLustav->post();
    // Reopened after the posts above, so the rows read back include them.
    AbreItensSemLeitor();
    // 6.
    TF_DetailGrid2::B_GravaClick();
}

void TF_Faturamento_Detalhe_Romaneio::FormClose(ui::CloseAction& action) {
    // The base class decides first whether the window may close. If it answers None, the window
    // stays in use, so nothing may be posted or released before that.
    TF_DetailGridBase::FormClose(action);
    if (action == ui::CloseAction::None) return;
    // Only rows in edit state are posted; a row still being inserted is not stored by closing.
    if (Q_Item_Pedido->state() == data::DatasetState::Edit) Q_Item_Pedido->post();
    if (Q_PedidoFrete->state() == data::DatasetState::Edit) Q_PedidoFrete->post();
    cPedidoFrete.reset();
    // The field lives on in the billing window, where the plate mask of this window must not
    // affect it.
    if (R().active()) R().fieldByName("PLACA_VEICULO").setEditMask("");
}

void TF_Faturamento_Detalhe_Romaneio::FormKeyPress(char32_t& key) {
    // Enter in the last certificate column starts the next certificate, so several can be typed in
    // a row. Zeroing the key and returning keeps the base class from also handling this Enter.
    if (key == U'\r' && activeControl() == DBGrid2) {
        auto cols = DBGrid2->view()->visibleColumns();
        if (!cols.empty() && DBGrid2->view()->focusedColumn() == cols.back()) {
            key = 0;
            btn_AdicionaClick();
            DBGrid2->view()->setFocusedColumn(cols.front());
            return;
        }
    }
    TF_DetailGridBase::FormKeyPress(key);
}

void TF_Faturamento_Detalhe_Romaneio::DBEdit5KeyPress(char32_t& key) {
    // With pallet control active the quantity comes from the "Controle Pallet" button, so each key
    // typed here is swallowed. The key is cleared before the message, so the character does not
    // get in when the message ends this call.
    if (campo("ATIVAR_CONTROLE_PALLET").asInteger() != 1) return;
    key = 0;
    recusa("Atenção! O controle de pallet está ativo, informe a quantidade de pallets clicando no botão Controle Pallet! ",
           MsgType::Information);
}

// Sanitary certificates ------------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::btn_AdicionaClick() {
    // Finishes the row in progress first, which applies it to the database; if it has no
    // certificate, the beforePost event drops it. The append then draws a new key through
    // onNewRecord.
    if (editando(*Q_Certificado)) Q_Certificado->post();
    Q_Certificado->append();
    if (DBGrid2->canFocus()) DBGrid2->setFocus();
    auto cols = DBGrid2->view()->visibleColumns();
    if (!cols.empty()) DBGrid2->view()->setFocusedColumn(cols.front());
}

void TF_Faturamento_Detalhe_Romaneio::btn_excluirClick() {
    if (Q_Certificado->isEmpty()) {
        ui::messageBox("Não existe nenhum registro para ser excluído!", ".:: Advertência ::.", MsgType::Warning,
                       ui::Buttons_OK);
        throw rtl::Abort();
    }
    // A row still being inserted has nothing in the table to delete, so it is cancelled. Deleting
    // a stored row fires afterDelete, which sends the deletion at once, without waiting for the
    // window to be saved.
    if (Q_Certificado->state() == data::DatasetState::Insert) Q_Certificado->cancel();
    else Q_Certificado->deleteRecord();
}

void TF_Faturamento_Detalhe_Romaneio::DBGrid2ColExit() {
    // Stores a finished certificate and then leaves a blank row ready for the next one. A row
    // already being inserted without text is kept, so leaving the grid repeatedly does not pile up
    // blank rows. The blank that remains is removed in B_GravaClick.
    if (editando(*Q_Certificado) && !Q_Certificado->fieldByName("CERTIFICADO_SANITARIO_NACIONAL").isNull())
        Q_Certificado->post();
    if (Q_Certificado->state() != data::DatasetState::Insert) Q_Certificado->append();
    auto cols = DBGrid2->view()->visibleColumns();
    if (!cols.empty()) DBGrid2->view()->setFocusedColumn(cols.front());
}

// Predominant product, NCM and GTIN -----------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::B_ProdPredominanteClick() {
    TF_PesquisaGlobal5 pesquisa(this);
    Value v = pesquisa.Open("SELECT CODIGO_PRODUTO \"Código\", DESCRICAO \"Descrição\" FROM KALDO_VEN.PRODUTO"
                            " /* Clausula WHERE */ /* Clausula ORDER BY */",
                            1, 2, 1, pgWordSearch, "");
    // Null means nothing was chosen; the list is then neither changed nor put into edit state.
    if (v.isNull()) return;
    Altera();
    campo("CODIGO_PRODUTO").setValue(v);
    // The code shown and the product's internal key are written together, so they always name the
    // same product.
    campo("SQ_PRODUTO_PREDOMINANTE")
        .setValue(U_KALDO::RetornaCampo("KALDO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "", v));
    // Assigning the field in code does not make the edit lose focus, so its exit handler is called
    // to bring what depends on the product up to date.
    DBEProdPredominanteExit();
}

std::string TF_Faturamento_Detalhe_Romaneio::BuscaNCMProduto(const std::string& codigoProduto) {
    // Two steps: from the product code to its fiscal classification, then from that to the NCM. A
    // product that is unknown or unclassified gives no positive id, and the result is an empty
    // string without a second lookup.
    Value id = U_KALDO::RetornaCampo("KALDO_VEN.PRODUTO", "ID_CLASSIFICACAO_FISCAL", "CODIGO_PRODUTO", "",
                                     Value(codigoProduto));
    if (data::valueAsFloat(id) <= 0) return {};
    return data::valueAsString(
        U_KALDO::RetornaCampo("KALDO_FIS.CLASSIFICACAO_FISCAL", "CODIGO_NCM", "ID_CLASSIFICACAO_FISCAL", "", id));
}

std::string TF_Faturamento_Detalhe_Romaneio::BuscaGTINProduto(const std::string& codigoProduto, double empresa) {
    // Each range bound: the contract prefix and the product number with leading zeros to the
    // digits the standard leaves (1 to 6).
    const std::string faixa =
        "H.CONTRATO || LPAD(TO_CHAR(H.FAIXA_PRODUTO_%s), GREATEST(LEAST(H.PADRAO - LENGTH(H.CONTRATO), 6), 1), '0')";
    // Builds the range expression for the lower or upper bound. Example: standard 13 and a 9-digit
    // contract leave 4 digits, so product 42 becomes the contract followed by "0042"; a 7-digit
    // contract leaves 6, giving "000042". The lower limit of 1 is needed because Oracle's LPAD
    // returns null for a length of 0 or less, and that would empty the range.
    auto limite = [&](const char* qual) { return rtl::stringReplace(faixa, "%s", qual, rtl::ReplaceAll); };
    // Tries three sources and takes the first that has a value: the bar code of the product's
    // material, then a product EAN (nature 'P') inside an approved range, then an EAN of nature
    // 'M'. MIN reduces several codes to one and gives null when there is none, which lets COALESCE
    // move on. The range test compares text, so the code must also be as long as the range bound;
    // with equal lengths, text order equals numeric order.
    Value ean = valor(
        {"/*DB# 9944*/ SELECT COALESCE(",
         " (SELECT MIN(M.CODIGO_BARRA) FROM KALDO_MAT.MATERIAL M",
         "   JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL",
         "  WHERE M.TIPO_MATERIAL = 'M' AND NVL(M.PADRAO_CODIGO_BARRA, ' ') <> 'UI'",
         "    AND P.CODIGO_PRODUTO = :P_CODIGO_PRODUTO),",
         " (SELECT MIN(TRIM(E.CODIGO_EAN)) FROM KALDO_VEN.PRODUTO_EAN E",
         "   JOIN KALDO_MAT.EAN_HOMOLOGADO H ON TO_CHAR(H.PADRAO) = TO_CHAR(E.PADRAO)",
         "  WHERE E.NATUREZA = 'P' AND E.CODIGO_EMPRESA = :P_CODIGO_EMPRESA AND NVL(TO_CHAR(E.PADRAO), ' ') <> 'UI'",
         "    AND E.CODIGO_PRODUTO = KALDO.SO_NUMERO(:P_CODIGO_PRODUTO)",
         "    AND TRIM(E.CODIGO_EAN) BETWEEN " + limite("INICIAL") + " AND " + limite("FINAL"),
         "    AND LENGTH(TRIM(E.CODIGO_EAN)) = LENGTH(" + limite("INICIAL") + ")),",
         " (SELECT MIN(TRIM(E.CODIGO_EAN)) FROM KALDO_VEN.PRODUTO_EAN E",
         "  WHERE E.NATUREZA = 'M' AND E.CODIGO_PRODUTO = KALDO.SO_NUMERO(:P_CODIGO_PRODUTO)",
         "    AND NVL(TO_CHAR(E.PADRAO), ' ') <> 'UI' AND E.CODIGO_EMPRESA = :P_CODIGO_EMPRESA)) EAN",
         "  FROM DUAL"},
        {{"P_CODIGO_PRODUTO", Value(codigoProduto)}, {"P_CODIGO_EMPRESA", Value(std::int64_t(empresa))}});
    // A product without a code in any of the three sources leaves ean null, and the caller gets
    // whatever text valueAsString gives for null.
    return data::valueAsString(ean);
}
