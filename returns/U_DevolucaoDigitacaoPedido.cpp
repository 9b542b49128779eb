/*
 * Builds and drives the window where the header of a replacement order is typed. Digita and
 * Consulta open the order record and go through Abre, which creates the window over it and
 * releases it on return; FormShow then loads the parameters that decide which rows and lookups
 * apply. A lookup ends in escolhido, which stores the picked code and runs the same exit rule as a
 * typed one. The rules build on each other: agent before client, and client before section,
 * category, price table and payment. Closing discards an order without items and, once confirmed,
 * creates the load.
 */
#include "returns/U_DevolucaoDigitacaoPedido.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "returns/Consulta.h"
#include "returns/Transacao.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

// The window currently open, set by the constructor. The destructor clears it just when it still
// points to the window being destroyed, so closing an older window does not wipe out the pointer
// to a newer one.
TF_DevolucaoDigitacaoPedido* F_DevolucaoDigitacaoPedido = nullptr;

namespace {

// Shows the text and then throws Abort, so it never returns. The exit rules rely on this: the
// field writes that follow a check are reached only when the check passed.
void recusa(const std::string& texto, MsgType tipo) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

// Insert counts as editing too. The exit rules test this first, because leaving an edit while the
// record is merely being browsed must not write to its fields.
bool editando(const data::Dataset& q) {
    return q.state() == data::DatasetState::Edit || q.state() == data::DatasetState::Insert;
}

// A code typed into an edit as a plain integer (0 when it is not a number).
long long inteiro(const Value& v) { return rtl::strToInt64Def(rtl::trim(data::valueAsString(v)), 0); }
// Goes through inteiro, so text that is not a number gives 0. It is used for parameter flags and
// the item limit, where 0 then acts as "off" or "not set".
int numero(const Value& v) { return int(inteiro(v)); }


// The lookup dialog in word search; null when cancelled or when there is no dialog.
Value pesquisa(const std::string& sql, int resultado, int operador, int campo,
               std::vector<std::pair<std::string, Value>> valores = {}) {
    if (!F_PesquisaGlobal2) return Value();
    // The bind values are handed to the dialog before Open, which takes no binds itself. Take care
    // with the argument order: this function receives operador before campo, while Open expects
    // campo before operador.
    F_PesquisaGlobal2->Valores = std::move(valores);
    return F_PesquisaGlobal2->Open(sql, resultado, campo, operador, pgWordSearch);
}

// Categories offered by the sales parameters' filter (0 agent, 1 client, 2 and 3 both);
// none for other values. `comEmpresa`: only those allowed for the order's company.
std::string sqlCategorias(int filtro, bool comEmpresa) {
    // A category whose PERMISSAO_EMPRESA is null or 0 is open to all companies; any other needs a
    // row for the order's company. The clause brings in the bind :EMPRESA, so a caller that passes
    // true has to supply it, and one that passes false has no such bind in the text.
    const std::string empresa =
        comEmpresa ? " AND (NVL(C.PERMISSAO_EMPRESA, 0) = 0 OR EXISTS (SELECT 1 FROM KALDO_VEN.CATEGORIA_PEDIDO_EMPRESA CE"
                     " WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND CE.CODIGO_EMPRESA = :EMPRESA))"
                   : "";
    // {TIPO_R} here and {TIPO_C} below mark where a fourth column can go. A single select drops
    // the mark; the union fills it with a letter telling which side the category came from. Both
    // selects must keep the same columns in the same order, since the union and the ORDER BY
    // positions depend on it.
    const std::string agente =
        "SELECT DISTINCT C.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", C.DESCRICAO \"Descrição\", C.CATEGORIA_DEFAULT \"Default\""
        "{TIPO_R} FROM KALDO_VEN.CATEGORIA_PEDIDO C JOIN KALDO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE CR"
        " ON CR.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO WHERE CR.CODIGO_REPRESENTANTE = :REPRESENTANTE" +
        empresa;
    const std::string cliente =
        "SELECT DISTINCT C.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", C.DESCRICAO \"Descrição\", C.CATEGORIA_DEFAULT \"Default\""
        "{TIPO_C} FROM KALDO_VEN.CATEGORIA_PEDIDO C JOIN KALDO_VEN.CATEGORIA_PEDIDO_CLIENTE CC"
        " ON CC.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO WHERE CC.CODIGO_CLIENTE = :CLIENTE" +
        empresa;
    auto tipo = [](std::string s, const char* marca, const char* valor) {
        return rtl::stringReplace(s, marca, valor, rtl::ReplaceAll);
    };
    switch (filtro) {
    case 0: return "/*PRG# 0263*/ " + tipo(agente, "{TIPO_R}", "") + " ORDER BY 3 DESC";
    case 1: return "/*PRG# 0263*/ " + tipo(cliente, "{TIPO_C}", "") + " ORDER BY 3 DESC";
    case 2:
    case 3: {
        // Column 4 is the side, 'R' for agent or 'C' for client. Filter 2 sorts it downwards, so
        // the agent's categories come first; filter 3 sorts it upwards, so the client's do. As the
        // letter differs, a category tied to both sides survives the UNION as two rows.
        std::string u = tipo(agente, "{TIPO_R}", ", 'R' \"Tipo\"") + " UNION " + tipo(cliente, "{TIPO_C}", ", 'C' \"Tipo\"");
        return "/*PRG# 0263*/ " + u + (filtro == 2 ? " ORDER BY 4 DESC, 3 DESC, 1 DESC" : " ORDER BY 4, 3, 1 DESC");
    }
    default: return {};
    }
}

} // namespace

// The window keeps a reference to registro and binds its controls to that record's data source, so
// registro has to outlive it. The constructor only builds controls, queries and handlers; the
// values that depend on the order are loaded in FormShow.
TF_DevolucaoDigitacaoPedido::TF_DevolucaoDigitacaoPedido(ui::Component* owner, PedidoDevolucao& registro)
    : TF_DetailGrid2(owner), registro_(registro) {
    setName("F_DevolucaoDigitacaoPedido");
    setCaption("Digitação Pedido");
    setWidth(900);
    setHeight(640);
    F_DevolucaoDigitacaoPedido = this;
    data::DataSource* ds = registro.DS_Pedido;

    b_devolucao = create<ui::Button>("b_devolucao", ToolBar1, "&Devolução");
    b_devolucao->setFontColor(ui::clNavy);
    b_devolucao->setFontStyle(ui::fsBold);

    pnlCabecalho = create<ui::Panel>("pnlCabecalho", this);
    pnlCabecalho->setAlign(ui::Align::Top);
    // Ten rows of 24 take 240 and fit in 262. There are eleven rows in all, which would need 264,
    // but FormShow shows either the region row or the sales-team row and hides the other.
    pnlCabecalho->setHeight(262);
    auto linha = [&](const char* nome, const char* rotulo) {
        auto* p = create<ui::Panel>(nome, pnlCabecalho);
        p->setAlign(ui::Align::Top);
        p->setHeight(24);
        create<ui::Label>(std::string(nome) + "_Label", p, rotulo)->setBounds(6, 4, 120, 18);
        return p;
    };
    // The three helpers share one row layout: the edit covers 130 to 210, the lookup button 212 to
    // 234, and the description starts at 240. A change to one of these widths has to be carried
    // through to the others.
    auto edit = [&](const char* nome, ui::Panel* p, const char* campo) {
        auto* e = create<ui::DbEdit>(nome, p);
        e->setDataSource(ds);
        e->setDataField(campo);
        e->setBounds(130, 2, 80, 20);
        return e;
    };
    auto botao = [&](const char* nome, ui::Panel* p) {
        auto* b = create<ui::Button>(nome, p, "...");
        b->setKind(ui::ButtonKind::Speed);
        b->setBounds(212, 2, 22, 20);
        return b;
    };
    auto descricao = [&](const char* nome, ui::Panel* p, const char* campo, int largura = 420) {
        auto* l = create<ui::DbLabel>(nome, p);
        l->setDataSource(ds);
        l->setDataField(campo);
        l->setBounds(240, 4, largura, 18);
        return l;
    };

    pnlEmpresa = linha("pnlEmpresa", "Empresa");
    DBEdit2 = edit("DBEdit2", pnlEmpresa, "CODIGO_EMPRESA");
    SpeedButton1 = botao("SpeedButton1", pnlEmpresa);
    lblRazaoSocial = descricao("lblRazaoSocial", pnlEmpresa, "RAZAO_SOCIAL", 360);
    create<ui::Label>("lblPedido", pnlEmpresa, "Pedido")->setBounds(620, 4, 60, 18);
    lblNumeroPedido = descricao("lblNumeroPedido", pnlEmpresa, "NUMERO_PEDIDO", 120);
    lblNumeroPedido->setLeft(690);
    lblNumeroPedido->setFontColor(ui::clRed);
    lblNumeroPedido->setFontStyle(ui::fsBold);
    pnlRegiao = linha("pnlRegiao", "Região de Venda");
    DBEdit7 = edit("DBEdit7", pnlRegiao, "SEQUENCIAL_REGIAO_VENDA");
    SpeedButton2 = botao("SpeedButton2", pnlRegiao);
    lblRegiao = descricao("lblRegiao", pnlRegiao, "REGIAO_VENDA");
    pnlData = linha("pnlData", "Data");
    lblDataEmissao = create<ui::DbLabel>("lblDataEmissao", pnlData);
    lblDataEmissao->setDataSource(ds);
    lblDataEmissao->setDataField("DATA_EMISSAO");
    lblDataEmissao->setBounds(130, 4, 90, 18);
    ckDataEntrega = create<ui::CheckBox>("ckDataEntrega", pnlData, "Data Entrega");
    ckDataEntrega->setBounds(240, 2, 100, 20);
    edtDataEntrega = create<ui::DbDateEdit>("edtDataEntrega", pnlData);
    edtDataEntrega->setDataSource(ds);
    edtDataEntrega->setDataField("DATA_ENTREGA");
    edtDataEntrega->setBounds(344, 2, 100, 20);
    pnlEquipeVenda = linha("pnlEquipeVenda", "Equipe de Venda");
    dbEquipeVenda = edit("dbEquipeVenda", pnlEquipeVenda, "CODIGO_EQUIPE_VENDA");
    b_EquipeVenda = botao("b_EquipeVenda", pnlEquipeVenda);
    lblEquipeVenda = descricao("lblEquipeVenda", pnlEquipeVenda, "DESCRICAO_EQUIPE_VENDA");
    pnlAgente = linha("pnlAgente", "Agente");
    DBEdit1 = edit("DBEdit1", pnlAgente, "CODIGO_ENTIDADE_REPRESENTANTE");
    b_representante = botao("b_representante", pnlAgente);
    lblRepresentante = descricao("lblRepresentante", pnlAgente, "NOME_FANTASIA_REPRESENTANTE");
    pnlCliente = linha("pnlCliente", "Cliente");
    DBEdit4 = edit("DBEdit4", pnlCliente, "CODIGO_ENTIDADE_CLIENTE");
    b_Cliente = botao("b_Cliente", pnlCliente);
    lblCliente = descricao("lblCliente", pnlCliente, "NOME_FANTASIA_CLIENTE");
    pnlSecao = linha("pnlSecao", "Seção");
    DBEdit9 = edit("DBEdit9", pnlSecao, "ID_SECAO_COMERCIAL");
    b_secao = botao("b_secao", pnlSecao);
    lblSecao = descricao("lblSecao", pnlSecao, "DESCRICAO_SECAO_COMERCIAL");
    pnlCategoria = linha("pnlCategoria", "Categoria");
    DBEdit3 = edit("DBEdit3", pnlCategoria, "SEQUENCIAL_CATEGORIA_PEDIDO");
    B_Categoria = botao("B_Categoria", pnlCategoria);
    lblCategoria = descricao("lblCategoria", pnlCategoria, "DESCRICAO_CATEGORIA", 300);
    b_adiciona = create<ui::Button>("b_adiciona", pnlCategoria, "&Adiciona Itens");
    b_adiciona->setBounds(560, 1, 110, 22);
    b_Composicao = create<ui::Button>("b_Composicao", pnlCategoria, "&Composição");
    b_Composicao->setBounds(674, 1, 100, 22);
    b_Composicao->setHint("Inclui Produto Composição");
    b_Composicao->setEnabled(false);
    pnlTabelaPreco = linha("pnlTabelaPreco", "Tabela Preço");
    DBEdit5 = edit("DBEdit5", pnlTabelaPreco, "NUMERO_TABELA");
    B_TabelaPreco = botao("B_TabelaPreco", pnlTabelaPreco);
    lblTabelaPreco = descricao("lblTabelaPreco", pnlTabelaPreco, "DESCRICAO_TABELA_PRECO");
    pnlCondicao = linha("pnlCondicao", "Condição Pagamento");
    DBEdit6 = edit("DBEdit6", pnlCondicao, "CODIGO_CONDICAO_PAGAMENTO");
    B_CondicaoPagamento = botao("B_CondicaoPagamento", pnlCondicao);
    lblCondicao = descricao("lblCondicao", pnlCondicao, "DESCRICAO_CONDICAO_PAGAMENTO");
    pnlEspecie = linha("pnlEspecie", "Espécie Pagamento");
    DBEdit11 = edit("DBEdit11", pnlEspecie, "ID_ESPECIE_COBRANCA");
    B_EspeciePagamento = botao("B_EspeciePagamento", pnlEspecie);
    lblEspecie = descricao("lblEspecie", pnlEspecie, "DESCRICAO_ESPECIE_COBRANCA");

    // The client's credit, shown only.
    Q_Credito_Cliente = create<data::Query>("Q_Credito_Cliente");
    // The balance is the credit limit less the debt less the pending orders, and the debt adds
    // open titles and open pre-dated cheques. With a limit of 10,000, titles of 3,000, cheques of
    // 1,000 and pending orders of 2,000, the debt is 4,000 and SALDO is 4,000. The NVLs matter:
    // one null term would make the whole balance null. LIMITE_PEDIDO is shown beside it but takes
    // no part in the sum.
    Q_Credito_Cliente->sql = {
        "SELECT /*PRG #5122*/ X.*, X.LIMITE_CREDITO - X.LIMITE_DEBITO - X.PEDIDOS_PENDENTES SALDO FROM (",
        "SELECT NVL(C.LIMITE_CREDITO, 0) LIMITE_CREDITO,",
        "       NVL((SELECT SUM(KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE)))",
        "              FROM KALDO_FIN.TITULO_RECEBER T WHERE T.CODIGO_CLIENTE = C.CODIGO_CLIENTE), 0) +",
        "       NVL((SELECT SUM(KALDO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO(CH.SEQUENCIAL_CHEQUE_PRE, TRUNC(SYSDATE)))",
        "              FROM KALDO_FIN.CHEQUE_PRE CH WHERE CH.CODIGO_CLIENTE = C.CODIGO_CLIENTE), 0) LIMITE_DEBITO,",
        "       NVL(C.LIMITE_PEDIDO, 0) LIMITE_PEDIDO, S.DESCRICAO_SITUACAO DESCRICAO,",
        "       NVL(kaldo_fin.pkg_cliente.pedidos_pendentes(:codigo_cliente, :codigo_empresa, :sequencial_pedido), 0)",
        "         PEDIDOS_PENDENTES",
        "  FROM KALDO_FIN.CLIENTE C",
        "  JOIN KALDO_FIN.SITUACAO_CLIENTE S ON S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE",
        " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE) X"};
    Q_Credito_Cliente->afterOpen = [](data::Dataset& q) {
        for (const char* f : {"LIMITE_PEDIDO", "LIMITE_CREDITO", "LIMITE_DEBITO", "SALDO"})
            q.fieldByName(f).setDisplayFormat("#,###,###,##0.00");
    };
    DS_Credito_Cliente = create<data::DataSource>("DS_Credito_Cliente", Q_Credito_Cliente);
    gbSituacaoCliente = create<ui::GroupBox>("gbSituacaoCliente", this, "Situação do Cliente ");
    gbSituacaoCliente->setAlign(ui::Align::Top);
    gbSituacaoCliente->setHeight(64);
    auto* credito_ = create<ui::Panel>("pnlCreditoCliente", gbSituacaoCliente);
    credito_->setAlign(ui::Align::Client);
    // With a caption, the value starts 100 to the right of x, so "Limite Crédito" at 330 has its
    // value at 430. A null caption, used for the client's situation, makes no label and puts a
    // wider value at x itself.
    auto credito = [&](const char* nome, const char* rotulo, const char* campo, int x) {
        if (rotulo) create<ui::Label>(std::string(nome) + "_Label", credito_, rotulo)->setBounds(x, 4, 100, 18);
        auto* l = create<ui::DbLabel>(nome, credito_);
        l->setDataSource(DS_Credito_Cliente);
        l->setDataField(campo);
        l->setBounds(rotulo ? x + 100 : x, 4, rotulo ? 84 : 160, 18);
        return l;
    };
    lblSituacao = credito("lblSituacao", nullptr, "DESCRICAO", 8);
    lblLimitePedido = credito("lblLimitePedido", "Limite p/ Pedido", "LIMITE_PEDIDO", 150);
    lblLimiteCredito = credito("lblLimiteCredito", "Limite Crédito", "LIMITE_CREDITO", 330);
    lblDebito = credito("lblDebito", "Débito", "LIMITE_DEBITO", 510);
    lblDebito->setFontColor(ui::clRed);
    lblSaldo = credito("lblSaldo", "Saldo", "SALDO", 690);

    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);
    tsProdutos = create<ui::TabSheet>("tsProdutos", PageControl1, "&Produtos");
    tsObservacoes = create<ui::TabSheet>("tsObservacoes", PageControl1, "&Observações");
    tsDescontos = create<ui::TabSheet>("tsDescontos", PageControl1, "Descontos");
    auto memo = [&](const char* nome, const char* titulo, const char* campo) {
        auto* g = create<ui::GroupBox>(std::string(nome) + "_Grupo", tsObservacoes, titulo);
        g->setAlign(ui::Align::Left);
        g->setWidth(290);
        auto* m = create<ui::DbMemo>(nome, g);
        m->setAlign(ui::Align::Client);
        m->setDataSource(ds);
        m->setDataField(campo);
        return m;
    };
    memoObsFaturamento = memo("memoObsFaturamento", " Obs. Faturamento ", "OBSERVACAO_NOTA");
    memoObsExpedicao = memo("memoObsExpedicao", " Obs. Expedição ", "OBSERVACAO");
    auto* gRomaneio = create<ui::GroupBox>("gbObsRomaneio", tsObservacoes, " Obs. Romaneio ");
    gRomaneio->setAlign(ui::Align::Client);
    memoObsRomaneio = create<ui::Memo>("memoObsRomaneio", gRomaneio);
    memoObsRomaneio->setAlign(ui::Align::Client);
    // Returns the panel along with its edit, because Visualiza_Descontos shows or hides each
    // discount by its whole row.
    auto desconto = [&](const char* painel, const char* nome, const char* rotulo, const char* campo) {
        auto* p = create<ui::Panel>(painel, tsDescontos);
        p->setAlign(ui::Align::Top);
        p->setHeight(26);
        create<ui::Label>(std::string(nome) + "_Label", p, rotulo)->setBounds(8, 4, 140, 18);
        auto* e = create<ui::DbNumberEdit>(nome, p);
        e->setDataSource(ds);
        e->setDataField(campo);
        e->setBounds(150, 2, 80, 20);
        e->spin = true;
        create<ui::Label>(std::string(nome) + "_Pct", p, "%")->setBounds(234, 4, 16, 18);
        return std::pair{p, e};
    };
    std::tie(pnlDescontoPromocional, edtDescontoPromocional) =
        desconto("pnlDescontoPromocional", "edtDescontoPromocional", "Desconto Promocional", "DESCONTO_PROMOCIONAL");
    std::tie(pnlDescontoEspecial, edtDescontoEspecial) =
        desconto("pnlDescontoEspecial", "edtDescontoEspecial", "Desconto Especial", "DESCONTO_ESPECIAL");
    std::tie(pnlDescontoFinanceiro, edtDescontoFinanceiro) =
        desconto("pnlDescontoFinanceiro", "edtDescontoFinanceiro", "Desconto Financeiro", "DESCONTO_DUPLICATA");

    Q_VerificaPermissao = create<data::Query>("Q_VerificaPermissao");
    Q_VerificaPermissao->sql = {"SELECT /*PRG #5122*/ VISUALIZAR_PEDIDOS, ALTERAR_PEDIDOS FROM KALDO_RH.FUNCIONARIO",
                                " WHERE USERNAME = :USUARIO"};
    Q_Entidade = create<data::Query>("Q_Entidade");
    Q_Entidade->sql = {"SELECT /*PRG #5122*/ ID_ENTIDADE FROM KALDO_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE"};
    // The client is joined from the entity's side with an outer join, so an entity that is not a
    // client still gives a row, with a null CODIGO_CLIENTE and a section count of 0. Only an
    // unknown entity code gives an empty result.
    Q_Cliente = create<data::Query>("Q_Cliente");
    Q_Cliente->sql = {"SELECT /*PRG #5122*/ E.ID_ENTIDADE, C.CGC_MATRIZ, C.CODIGO_CLIENTE,",
                      "       (SELECT COUNT(*) FROM kaldo_ven.secao_comercial_cliente S",
                      "         WHERE S.CODIGO_CLIENTE = C.CODIGO_CLIENTE) tem_secao",
                      "  FROM KALDO_VEN.ENTIDADE E LEFT JOIN KALDO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE",
                      " WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE"};
    // Runs on each opening of Q_Cliente, both from FormShow and from the client's exit rule. A
    // client with sections gets the section row, and on a new order the price table is then
    // locked, because DBEdit9Exit takes the table from the chosen section. Nothing changes while
    // the order is merely viewed.
    Q_Cliente->afterOpen = [this](data::Dataset& q) {
        if (!editando(pedido())) return;
        const bool secoes = q.fieldByName("TEM_SECAO").asInteger() > 0;
        pnlSecao->setVisible(secoes);
        if (pedido().state() == data::DatasetState::Insert)
            habilita(DBEdit5, B_TabelaPreco, !secoes);
    };

    criaItens();

    FirstTabField = DBEdit2;
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormCloseDevolucao(a); };
    B_Grava->onClick = [this] { B_GravaDevolucaoClick(); };
    // Stores the current order before starting the next one. FormShow is run again by hand since
    // the window is already open, and it needs the new record to be in the insert state to apply
    // the rules for a new order.
    B_Novo->onClick = [this] {
        editaPedido();
        Grava();
        Novo();
        FormShow();
    };
    b_devolucao->onClick = [this] { b_devolucaoClick(); };
    ckDataEntrega->onClick = [this] { ckDataEntregaClick(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    b_EquipeVenda->onClick = [this] { b_EquipeVendaClick(); };
    b_representante->onClick = [this] { b_representanteClick(); };
    b_Cliente->onClick = [this] { b_ClienteClick(); };
    b_secao->onClick = [this] { b_secaoClick(); };
    B_Categoria->onClick = [this] { B_CategoriaClick(); };
    B_TabelaPreco->onClick = [this] { B_TabelaPrecoClick(); };
    B_CondicaoPagamento->onClick = [this] { B_CondicaoPagamentoClick(); };
    B_EspeciePagamento->onClick = [this] { B_EspeciePagamentoClick(); };
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    DBEdit7->onExit = [this] { DBEdit7Exit(); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    DBEdit4->onExit = [this] { DBEdit4Exit(); };
    DBEdit9->onExit = [this] { DBEdit9Exit(); };
    DBEdit3->onExit = [this] { DBEdit3Exit(); };
    DBEdit5->onExit = [this] { DBEdit5Exit(); };
    DBEdit6->onExit = [this] { DBEdit6Exit(); };
    DBEdit11->onExit = [this] { DBEdit11Exit(); };
    dbEquipeVenda->onExit = [this] { dbEquipeVendaExit(); };
    // F4 opens the edit's lookup (company, region, section and team only while their button is enabled).
    auto f4 = [](ui::DbEdit* e, ui::Button* b, bool soHabilitado) {
        e->onKeyDown = [b, soHabilitado](int& key, ui::ShiftState) {
            if (key == ui::key::F4 && (!soHabilitado || b->enabled())) b->click();
        };
    };
    f4(DBEdit2, SpeedButton1, true);
    f4(DBEdit7, SpeedButton2, true);
    f4(DBEdit9, b_secao, true);
    f4(dbEquipeVenda, b_EquipeVenda, true);
    f4(DBEdit1, b_representante, false);
    f4(DBEdit3, B_Categoria, false);
    f4(DBEdit5, B_TabelaPreco, false);
    f4(DBEdit6, B_CondicaoPagamento, false);
    // Escape goes back to the agent, the edit that the client's check depends on, provided that
    // edit can take the focus.
    DBEdit4->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == ui::key::F4) b_Cliente->click();
        else if (key == ui::key::Escape && DBEdit1->canFocus()) DBEdit1->setFocus();
    };
    // This is the last edit of the header, so Enter carries on to adding items.
    DBEdit11->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == ui::key::F4) B_EspeciePagamento->click();
        else if (key == ui::key::Enter) b_adiciona->click();
    };

    // The order record's checks read what this window decides.
    registro.janela.filtroDigitacao = [this] { return vFiltro_digitacao_pedido; };
    // These functions capture this window, while registro lives on after it; the destructor has to
    // take them away again.
    registro.janela.focaEquipeVenda = [this] { dbEquipeVenda->setFocus(); };
    registro.janela.tabelaPrecoHabilitada = [this] { return B_TabelaPreco->enabled(); };
    registro.janela.especiePagamentoCliente = [this] { return especie_pagamento_cliente; };
    // Gives 0 until FormShow has opened the permission query, and also when the user has no
    // employee row. 0 is the narrow case: the lookups then keep to the user's own regions.
    registro.janela.visualizarPedidos = [this] {
        return Q_VerificaPermissao->active() && !Q_VerificaPermissao->isEmpty()
                   ? int(Q_VerificaPermissao->fieldByName("VISUALIZAR_PEDIDOS").asInteger())
                   : 0;
    };
    // Becomes true when the user confirms with B_Grava. FormCloseDevolucao creates the load only
    // in that case.
    efetivado = false;
}

// Emptying janela drops the functions that capture this window. Without it, the order record's
// next check would call into a destroyed object.
TF_DevolucaoDigitacaoPedido::~TF_DevolucaoDigitacaoPedido() {
    registro_.janela = {};
    if (F_DevolucaoDigitacaoPedido == this) F_DevolucaoDigitacaoPedido = nullptr;
}

// Opens the record on key 0, which gives an empty query ready for an insert. LimpaClausulaIn(0) is
// called before the window opens because closing it assigns the load to the orders whose numbers
// stand in clausula_in under key 0.
void TF_DevolucaoDigitacaoPedido::Digita(ui::Component* owner, PedidoDevolucao& registro) {
    registro.AbrePedido(Value(0));
    U_KALDO::LimpaClausulaIn(0);
    Abre(owner, registro, false);
}

// Opens an existing order for viewing. The record query is moved to that order, so whoever shares
// the same registro sees it there afterwards.
void TF_DevolucaoDigitacaoPedido::Consulta(ui::Component* owner, PedidoDevolucao& registro, const Value& sequencialPedido) {
    registro.AbrePedido(sequencialPedido);
    Abre(owner, registro, true);
}

// The window belongs to this call and is released on each way out, including an exception.
void TF_DevolucaoDigitacaoPedido::Abre(ui::Component* owner, PedidoDevolucao& registro, bool consulta) {
    ui::Released<TF_DevolucaoDigitacaoPedido> janela(new TF_DevolucaoDigitacaoPedido(owner, registro));
    if (!consulta) {
        janela->NovoRegistro(*registro.Q_Pedido);
        return;
    }
    // Has to be set before AlteraRegistro: FormShow reads it to leave the locks and the order's
    // fields alone, and FormCloseDevolucao reads it to skip the deletions and the load.
    janela->consulta_ = true;
    // Disables all controls and then gives back the exit button; the reverse order would lock that
    // button as well.
    U_KALDO::HabilitaControles(*janela, false);
    janela->B_Sair->setEnabled(true);
    janela->AlteraRegistro(*registro.Q_Pedido);
}

// Keeps the edit and its lookup button in step, so a field that cannot be typed in cannot be
// changed through the lookup either. The colour cor counts only when enabling; a locked edit takes
// the menu colour.
void TF_DevolucaoDigitacaoPedido::habilita(ui::DbEdit* e, ui::Button* b, bool sim, ui::Color cor) {
    e->setEnabled(sim);
    e->setReadOnly(!sim);
    e->setColor(sim ? cor : ui::clMenu);
    b->setEnabled(sim);
}

// A record in insert stays in insert. Calling edit unconditionally would be wrong for new orders,
// whose state several rules test.
void TF_DevolucaoDigitacaoPedido::editaPedido() {
    if (!editando(pedido())) pedido().edit();
}

// Posts into the query's cached updates, writes them to the database in one transaction, and
// clears the cache afterwards. If applyUpdates fails, the transaction is rolled back and the error
// leaves before commitUpdates, so the changes remain pending.
void TF_DevolucaoDigitacaoPedido::gravaPedido() {
    data::Query& q = pedido();
    if (editando(q)) q.post();
    devolucao::emTransacao([&] { q.applyUpdates(); });
    q.commitUpdates();
}

// Showing ------------------------------------------------------------------------------

void TF_DevolucaoDigitacaoPedido::FormShow() {
    // The base class goes first. What follows reads the parameters, sets the rows, loads the
    // client, credit and items, and finally decides the agent; the later steps use the values of
    // the earlier ones.
    TF_DetailGridBase::FormShow();
    ContextoPedidoDevolucao& ctx = registro_.contexto();
    // Selects which categories sqlCategorias offers. It belongs to the company of the return in
    // progress, as does the typing filter read next.
    vFiltroCategoriaVenda = numero(U_KALDO::RetornaCampo("KALDO_VEN.PARAMETROS", "FILTRO_CATEGORIA_PEDIDO",
                                                              "CODIGO_EMPRESA", "", ctx.codigo_empresa));
    vFiltro_digitacao_pedido = data::valueAsString(U_KALDO::RetornaCampo(
        "KALDO_VEN.PARAMETROS", "FILTRO_DIGITACAO_PEDIDO", "CODIGO_EMPRESA", "", ctx.codigo_empresa));
    // "E" works by sales team, and any other value by region of sale. The same value later decides
    // how agents are searched and checked and whether clients are limited to the region.
    pnlEquipeVenda->setVisible(vFiltro_digitacao_pedido == "E");
    pnlRegiao->setVisible(vFiltro_digitacao_pedido != "E");
    pnlCabecalho->setHeight(262);
    // Flag 1 means that price tables belong to a company; the price-table lookup and DBEdit5Exit
    // then accept only tables of the order's company. The parameter row is found by the company
    // number standing in the company edit, so the record must already be bound when this runs.
    tabela_preco_descentralizada =
        numero(consulta::valor({" select p.tabela_preco_descentralizada from kaldo_ven.parametros p",
                                     " where p.codigo_empresa = :codigo_empresa"},
                                    {{"codigo_empresa", Value(inteiro(Value(DBEdit2->text())))}}));
    LimiteItensPedido = numero(U_KALDO::ConfigValue("LIMITE_ITENS_PEDIDO"));
    MainTable = registro_.Q_Pedido;
    data::Query& q = pedido();
    // An order opened for editing shows its delivery date and permitted discounts at once. In the
    // other states the discount tab starts hidden; on a new order it appears when the agent or
    // client exit rule finds a discount that is allowed.
    if (q.state() == data::DatasetState::Edit) {
        ckDataEntrega->setChecked(!q.fieldByName("DATA_ENTREGA").isNull());
        Visualiza_Descontos();
    } else {
        tsDescontos->setTabVisible(false);
    }
    edtDataEntrega->setEnabled(ckDataEntrega->checked());
    edtDataEntrega->setColor(ckDataEntrega->checked() ? ui::clWindow : ui::clMenu);
    if (ckDataEntrega->checked() && edtDataEntrega->canFocus()) edtDataEntrega->setFocus();
    if (DBEdit2->canFocus()) DBEdit2->setFocus();
    // The section row is hidden before abreCliente because opening Q_Cliente may show it again.
    // Done the other way round, the row would be hidden even for a client with sections.
    pnlSecao->setVisible(false);

    abreCliente();
    abreCredito();
    abreItens();
    Q_VerificaPermissao->close();
    Q_VerificaPermissao->paramByName("USUARIO").setValue(Value(U_KALDO::UsuarioAtual()));
    Q_VerificaPermissao->open();

    // Left out when viewing, as enabling edits here would undo the locks that Abre has just set.
    if (!consulta_) {
        habilita(DBEdit5, B_TabelaPreco, Q_Item_Pedido->isEmpty());
        habilita(DBEdit5, B_TabelaPreco, q.fieldByName("TABELA_CLIENTE").isNull());
        // On a stored order the payment term can be changed just by a user whose
        // VISUALIZAR_PEDIDOS is exactly 1. The region and agent lookups are wider: there any value
        // other than 0 lifts the limits.
        const bool condicao = q.state() == data::DatasetState::Insert || registro_.janela.visualizarPedidos() == 1;
        habilita(DBEdit6, B_CondicaoPagamento, condicao, ui::clWhite);
    }
    PageControl1->setActivePage(tsProdutos);
    b_devolucao->setVisible(Historico_Pedido);
    b_devolucao->setEnabled(Historico_Pedido);

    // The three invoicing columns of the item grid appear only when the order's company has the
    // parameter set to 1; a missing parameter row leaves them hidden.
    const bool criterio = numero(consulta::valor({" SELECT /*PRG# 271*/ habilita_criterio_faturamento FROM kaldo_ven.parametros ",
                                                       "  WHERE codigo_empresa = :codigo_empresa"},
                                                      {{"codigo_empresa", q.fieldValue("CODIGO_EMPRESA")}})) == 1;
    for (const char* f : {"UNIDADE_MEDIDA_FATURAMENTO", "QUANTIDADE_FATURAMENTO", "VALOR_UNITARIO_FATURAMENTO"})
        DBGrid1->view()->columnByFieldName(f)->visible = criterio;

    // Finds out whether the database user is an agent, going from the user's employee row to its
    // entity and from there to an agent with the same entity. An empty result means an ordinary
    // employee is typing.
    auto agente = consulta::abre({"select /*PRG #5122*/ e.codigo_entidade, r.codigo_representante, r.tipo_agente, e.fantasia",
                                  "  from kaldo_fin.representante r",
                                  "  join kaldo_ven.entidade e on e.id_entidade = r.id_entidade",
                                  "  join kaldo_rh.funcionario f on f.id_entidade = e.id_entidade",
                                  " where f.username = USER"});
    vRepresentanteDigitando = !agente->isEmpty();
    // The rest writes agent fields into the order and unlocks the agent edit, neither of which may
    // happen while viewing.
    if (consulta_) return;
    if (vRepresentanteDigitando) {
        vTipoRepresentante = agente->fieldByName("TIPO_AGENTE").asString();
        // An agent typing under the team filter gets a new order in their own name. A stored order
        // keeps the agent it has.
        if (vFiltro_digitacao_pedido == "E") {
            if (q.state() == data::DatasetState::Insert) {
                q.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(agente->fieldValue("CODIGO_ENTIDADE"));
                q.fieldByName("CODIGO_REPRESENTANTE").setValue(agente->fieldValue("CODIGO_REPRESENTANTE"));
                q.fieldByName("NOME_FANTASIA_REPRESENTANTE").setValue(agente->fieldValue("FANTASIA"));
            }
            // Agents of type S or G may still choose another agent; for other types the edit is
            // read-only and its button disabled, so the order stays with the agent filled in
            // above.
            const bool livre = vTipoRepresentante == "S" || vTipoRepresentante == "G";
            DBEdit1->setReadOnly(!livre);
            DBEdit1->setColor(livre ? ui::clWindow : ui::clMenu);
            b_representante->setEnabled(livre);
        }
    } else {
        // An employee has no agent of their own, so a new order starts with the agent blank and
        // the edit open. The code, name and internal key are cleared together, because the client
        // lookup filters by the internal key.
        if (q.state() == data::DatasetState::Insert) {
            q.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").clear();
            q.fieldByName("NOME_FANTASIA_REPRESENTANTE").clear();
            q.fieldByName("CODIGO_REPRESENTANTE").clear();
        }
        DBEdit1->setReadOnly(false);
        DBEdit1->setColor(ui::clWindow);
        b_representante->setEnabled(true);
    }
}

void TF_DevolucaoDigitacaoPedido::abreCliente() {
    // Opening the query also runs its afterOpen handler, so this call can change the section row
    // and, on a new order, the price-table lock.
    Q_Cliente->close();
    Q_Cliente->paramByName("CODIGO_ENTIDADE").setValue(pedido().fieldValue("CODIGO_ENTIDADE_CLIENTE"));
    Q_Cliente->open();
}

void TF_DevolucaoDigitacaoPedido::abreCredito() {
    // Reads client, company and order from the record, so on a change of client it has to be
    // called after CODIGO_CLIENTE has been written, as DBEdit4Exit does.
    data::Query& q = pedido();
    Q_Credito_Cliente->close();
    Q_Credito_Cliente->paramByName("CODIGO_CLIENTE").setValue(q.fieldValue("CODIGO_CLIENTE"));
    Q_Credito_Cliente->paramByName("CODIGO_EMPRESA").setValue(q.fieldValue("CODIGO_EMPRESA"));
    Q_Credito_Cliente->paramByName("SEQUENCIAL_PEDIDO").setValue(q.fieldValue("SEQUENCIAL_PEDIDO"));
    Q_Credito_Cliente->open();
}

void TF_DevolucaoDigitacaoPedido::ckDataEntregaClick() {
    if (ckDataEntrega->checked()) {
        edtDataEntrega->setEnabled(true);
        edtDataEntrega->setColor(ui::clWindow);
        if (edtDataEntrega->canFocus()) edtDataEntrega->setFocus();
        return;
    }
    // Unticking the box removes the delivery date as well, so an order cannot keep a date that the
    // window shows as switched off. FormShow works the other way round and ticks the box when a
    // date is present.
    if (editando(pedido())) pedido().fieldByName("DATA_ENTREGA").clear();
    edtDataEntrega->setEnabled(false);
    edtDataEntrega->setColor(ui::clMenu);
    // A new order goes on to the agent; a stored one, which already has agent and client, goes on
    // to the category.
    ui::Control* proximo = pedido().state() == data::DatasetState::Insert ? static_cast<ui::Control*>(DBEdit1) : DBEdit3;
    if (proximo->canFocus()) proximo->setFocus();
}

// The promotional and financial discounts depend on the agent alone, while the special one needs
// both the agent's and the client's permission. If agent or client is still missing, the query has
// no row and all three count as not allowed, which hides the tab.
void TF_DevolucaoDigitacaoPedido::Visualiza_Descontos() {
    data::Query& q = pedido();
    auto d = consulta::abre({" select /*PRG #5122*/ r.desconto_promocional, r.desconto_concedido, r.desconto_especial,",
                             "        c.permitir_desconto_especial cliente_permite_especial ",
                             "   from kaldo_fin.representante r, kaldo_fin.cliente c",
                             "  where r.codigo_representante = :codigo_representante and c.codigo_cliente = :codigo_cliente"},
                            {{"codigo_representante", q.fieldValue("CODIGO_REPRESENTANTE")},
                             {"codigo_cliente", q.fieldValue("CODIGO_CLIENTE")}});
    auto n = [&](const char* f) { return d->isEmpty() ? 0 : int(d->fieldByName(f).asInteger()); };
    const bool promocional = n("DESCONTO_PROMOCIONAL") == 1;
    const bool financeiro = n("DESCONTO_CONCEDIDO") == 1;
    const bool especial = n("CLIENTE_PERMITE_ESPECIAL") == 1 && n("DESCONTO_ESPECIAL") == 1;
    if (!promocional && !financeiro && !especial) {
        tsDescontos->setTabVisible(false);
        return;
    }
    tsDescontos->setTabVisible(true);
    // A discount that is not permitted loses its row, and its value is set to 0 while the order is
    // being edited. Otherwise a percentage typed under an earlier agent or client would stay in
    // the order where nobody could see it.
    auto linha = [&](ui::Panel* p, bool visivel, const char* campo) {
        p->setVisible(visivel);
        if (!visivel && editando(q)) q.fieldByName(campo).setValue(Value(0));
    };
    linha(pnlDescontoPromocional, promocional, "DESCONTO_PROMOCIONAL");
    linha(pnlDescontoFinanceiro, financeiro, "DESCONTO_DUPLICATA");
    linha(pnlDescontoEspecial, especial, "DESCONTO_ESPECIAL");
}

// Lookups ------------------------------------------------------------------------------

void TF_DevolucaoDigitacaoPedido::escolhido(const char* campo, const Value& v, void (TF_DevolucaoDigitacaoPedido::*saida)()) {
    // A null value means the dialog was cancelled, and the order stays untouched. Otherwise the
    // record is put into edit before the write, and the edit's own exit rule is called through the
    // member pointer, so a picked code passes the same checks as a typed one and its description
    // is filled in. The rule may throw Abort.
    if (v.isNull()) return;
    editaPedido();
    pedido().fieldByName(campo).setValue(v);
    (this->*saida)();
}

void TF_DevolucaoDigitacaoPedido::SpeedButton1Click() {
    // Moving the focus first makes the exit rule of the edit being left run before the search. The
    // other lookups begin the same way, and the ones further down use values that such a rule may
    // just have written.
    if (DBEdit2->canFocus()) DBEdit2->setFocus();
    Value v = pesquisa("SELECT CODIGO_EMPRESA \"Código Empresa\", '('||to_char(codigo_empresa,'09')||') '||razao_social"
                       " \"Razão Social\" FROM kaldo_fis.empresa WHERE KALDO.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1",
                       1, 1, 2);
    escolhido("CODIGO_EMPRESA", v, &TF_DevolucaoDigitacaoPedido::DBEdit2Exit);
}

void TF_DevolucaoDigitacaoPedido::SpeedButton2Click() {
    if (DBEdit7->canFocus()) DBEdit7->setFocus();
    // Any value other than 0 offers all regions; 0 offers just those linked to the user in
    // REGIAO_USUARIO. DBEdit7Exit applies the same distinction to a typed code.
    const bool todas = registro_.janela.visualizarPedidos() != 0;
    Value v = pesquisa(todas ? "SELECT RV.SEQUENCIAL_REGIAO_VENDA \"Código\", RV.NOME \"Nome\" FROM KALDO_FIN.REGIAO_VENDA RV"
                             : "SELECT RV.SEQUENCIAL_REGIAO_VENDA \"Código\", RV.NOME \"Nome\" FROM KALDO_FIN.REGIAO_VENDA RV,"
                               " KALDO_FIN.REGIAO_USUARIO RU WHERE RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA"
                               " AND RU.USUARIO = USER",
                       1, 1, 2);
    escolhido("SEQUENCIAL_REGIAO_VENDA", v, &TF_DevolucaoDigitacaoPedido::DBEdit7Exit);
}

void TF_DevolucaoDigitacaoPedido::b_EquipeVendaClick() {
    if (dbEquipeVenda->canFocus()) dbEquipeVenda->setFocus();
    // Offers only the teams the database user belongs to, which is also the condition in
    // dbEquipeVendaExit.
    Value v = pesquisa("SELECT DISTINCT EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\""
                       " FROM KALDO_VEN.EQUIPE_VENDA EV JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EU"
                       " ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA WHERE EU.USERNAME = USER ORDER BY 2",
                       1, 1, 2);
    escolhido("CODIGO_EQUIPE_VENDA", v, &TF_DevolucaoDigitacaoPedido::dbEquipeVendaExit);
}

void TF_DevolucaoDigitacaoPedido::b_representanteClick() {
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
    data::Query& q = pedido();
    std::string sql;
    std::vector<std::pair<std::string, Value>> binds;
    // Any filter other than "R" searches through the teams of the user. DISTINCT is needed since
    // an agent may belong to several of those teams and would otherwise be listed once for each.
    if (vFiltro_digitacao_pedido != "R") {
        sql = "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\" FROM KALDO_FIN.REPRESENTANTE R"
              " JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE"
              " JOIN kaldo_ven.equipe_venda_membro M ON M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE"
              " JOIN KALDO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA"
              " JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND EU.USERNAME = USER";
        // Blank and "0" both mean that no team was chosen, and the search then covers all of the
        // user's teams. The bind is added together with the clause that names it, so the text and
        // the binds stay matched.
        const std::string equipe = rtl::trim(q.fieldByName("CODIGO_EQUIPE_VENDA").asString());
        if (!equipe.empty() && equipe != "0") {
            sql += " WHERE EV.CODIGO_EQUIPE_VENDA = :EQUIPE";
            binds.push_back({"EQUIPE", Value(equipe)});
        }
    } else {
        // Offers the agents of the order's region. A nonzero :TODAS drops the test on the user,
        // but because it stands inside the EXISTS the region must still be linked to at least one
        // user. An order without a region searches for region 0.
        sql = "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\" FROM KALDO_FIN.REPRESENTANTE R"
              " JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE"
              " JOIN KALDO_FIN.REGIAO_REPRESENTANTE RR ON RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE"
              " WHERE RR.SEQUENCIAL_REGIAO_VENDA = :REGIAO AND EXISTS (SELECT 1 FROM KALDO_FIN.REGIAO_USUARIO RU"
              " WHERE RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA AND (:TODAS <> 0 OR RU.USUARIO = USER))";
        binds.push_back({"REGIAO", Value(inteiro(q.fieldValue("SEQUENCIAL_REGIAO_VENDA")))});
        binds.push_back({"TODAS", Value(registro_.janela.visualizarPedidos())});
    }
    Value v = pesquisa(sql, 1, 1, 2, std::move(binds));
    escolhido("CODIGO_ENTIDADE_REPRESENTANTE", v, &TF_DevolucaoDigitacaoPedido::DBEdit1Exit);
}

void TF_DevolucaoDigitacaoPedido::b_ClienteClick() {
    if (DBEdit4->canFocus()) DBEdit4->setFocus();
    data::Query& q = pedido();
    std::string sql = "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\","
                      " E.CPF_CNPJ \"CNPJ\" FROM KALDO_FIN.CLIENTE C"
                      " JOIN KALDO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE"
                      " JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE";
    std::vector<std::pair<std::string, Value>> binds;
    // Under "R" a client must belong to both the agent and the region. Under the other filters the
    // agent alone limits the list, and while no agent is chosen all clients that have some agent
    // are offered. DISTINCT keeps a client with several agents to one row.
    if (vFiltro_digitacao_pedido == "R") {
        sql += " WHERE CR.CODIGO_REPRESENTANTE = :REPRESENTANTE AND C.SEQUENCIAL_REGIAO_VENDA = :REGIAO";
        binds.push_back({"REPRESENTANTE", Value(inteiro(q.fieldValue("CODIGO_REPRESENTANTE")))});
        binds.push_back({"REGIAO", Value(inteiro(q.fieldValue("SEQUENCIAL_REGIAO_VENDA")))});
    } else if (!q.fieldByName("CODIGO_REPRESENTANTE").isNull()) {
        sql += " WHERE CR.CODIGO_REPRESENTANTE = :REPRESENTANTE";
        binds.push_back({"REPRESENTANTE", Value(inteiro(q.fieldValue("CODIGO_REPRESENTANTE")))});
    }
    Value v = pesquisa(sql + " ORDER BY 2", 1, 1, 2, std::move(binds));
    escolhido("CODIGO_ENTIDADE_CLIENTE", v, &TF_DevolucaoDigitacaoPedido::DBEdit4Exit);
}

void TF_DevolucaoDigitacaoPedido::b_secaoClick() {
    if (DBEdit9->canFocus()) DBEdit9->setFocus();
    // The description is the first column here and the code the second, hence 2 as the result
    // column, where the lookups above that list the code first pass 1.
    Value v = pesquisa("SELECT S.DESCRICAO \"Descrição\", S.ID_SECAO_COMERCIAL \"Código\" FROM kaldo_ven.secao_comercial S"
                       " JOIN kaldo_ven.secao_comercial_cliente SC ON SC.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL"
                       " WHERE SC.CODIGO_CLIENTE = :CLIENTE",
                       2, 3, 1, {{"CLIENTE", Value(inteiro(pedido().fieldValue("CODIGO_CLIENTE")))}});
    escolhido("ID_SECAO_COMERCIAL", v, &TF_DevolucaoDigitacaoPedido::DBEdit9Exit);
}

void TF_DevolucaoDigitacaoPedido::B_CategoriaClick() {
    if (DBEdit3->canFocus()) DBEdit3->setFocus();
    // Includes the company's restriction, so :EMPRESA is always bound. An unknown filter value
    // gives an empty text, and the method ends without opening the dialog.
    const std::string sql = sqlCategorias(vFiltroCategoriaVenda, true);
    if (sql.empty()) return;
    data::Query& q = pedido();
    std::vector<std::pair<std::string, Value>> binds{{"EMPRESA", Value(inteiro(q.fieldValue("CODIGO_EMPRESA")))}};
    // The binds follow the selects that sqlCategorias chose: filter 0 names only the agent, filter
    // 1 only the client, and 2 and 3 name both. A new filter value has to be handled in both
    // places.
    if (vFiltroCategoriaVenda != 1) binds.push_back({"REPRESENTANTE", Value(inteiro(q.fieldValue("CODIGO_REPRESENTANTE")))});
    if (vFiltroCategoriaVenda != 0) binds.push_back({"CLIENTE", Value(inteiro(q.fieldValue("CODIGO_CLIENTE")))});
    Value v = pesquisa(sql, 1, 3, 1, std::move(binds));
    escolhido("SEQUENCIAL_CATEGORIA_PEDIDO", v, &TF_DevolucaoDigitacaoPedido::DBEdit3Exit);
}

void TF_DevolucaoDigitacaoPedido::B_TabelaPrecoClick() {
    if (DBEdit5->canFocus()) DBEdit5->setFocus();
    data::Query& q = pedido();
    // Offers the agent's price tables that are not cancelled. With tabela_preco_descentralizada at
    // 1 the table must also be of the order's company; with any other value the first half of the
    // OR is true and tables of all companies appear.
    Value v = pesquisa("SELECT T.DESCRICAO \"Descrição\", T.NUMERO_TABELA \"Número\" FROM KALDO_VEN.Tabela_Preco T"
                       " JOIN KALDO_VEN.Tabela_Preco_Representante R ON R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
                       " WHERE R.CODIGO_REPRESENTANTE = :REPRESENTANTE AND NVL(T.Cancelado, 0) <> 1"
                       " AND (:DESC <> 1 OR T.CODIGO_EMPRESA = :EMPRESA)",
                       2, 1, 1,
                       {{"REPRESENTANTE", Value(inteiro(q.fieldValue("CODIGO_REPRESENTANTE")))},
                        {"DESC", Value(tabela_preco_descentralizada)},
                        {"EMPRESA", Value(inteiro(q.fieldValue("CODIGO_EMPRESA")))}});
    escolhido("NUMERO_TABELA", v, &TF_DevolucaoDigitacaoPedido::DBEdit5Exit);
}

void TF_DevolucaoDigitacaoPedido::B_CondicaoPagamentoClick() {
    if (DBEdit6->canFocus()) DBEdit6->setFocus();
    // Payment terms are not tied to the client directly but to the client's situation, so a change
    // of situation changes the list without touching the client's own rows.
    Value v = pesquisa("SELECT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\""
                       " FROM KALDO_VEN.Condicao_Pagamento CP JOIN KALDO_FIN.Condicao_Situacao CS"
                       " ON CS.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO"
                       " JOIN KALDO_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE"
                       " WHERE C.CODIGO_CLIENTE = :CLIENTE",
                       2, 1, 1, {{"CLIENTE", Value(inteiro(pedido().fieldValue("CODIGO_CLIENTE")))}});
    escolhido("CODIGO_CONDICAO_PAGAMENTO", v, &TF_DevolucaoDigitacaoPedido::DBEdit6Exit);
}

void TF_DevolucaoDigitacaoPedido::B_EspeciePagamentoClick() {
    if (DBEdit11->canFocus()) DBEdit11->setFocus();
    data::Query& q = pedido();
    // A client that has payment kinds of its own is limited to them; otherwise the agent's kinds
    // are offered. DBEdit4Exit sets the flag, and the bound code has to come from the same side as
    // the joined table.
    const bool doCliente = especie_pagamento_cliente == 1;
    Value v = pesquisa(std::string("SELECT E.DESCRICAO \"Descrição\", E.ID_ESPECIE_COBRANCA \"Código\","
                                   " DECODE(E.Tipo, 'CO','Cobrança', 'CA', 'Carteira', 'CH', 'Cheque-Pré', 'AV', 'À Vista',"
                                   " E.Tipo) \"Tipo\" FROM KALDO_FIN.ESPECIE_COBRANCA E ") +
                           (doCliente ? "JOIN KALDO_FIN.Especie_Cobranca_Cliente X ON X.ID_ESPECIE_COBRANCA = "
                                        "E.ID_ESPECIE_COBRANCA WHERE X.CODIGO_CLIENTE = :CODIGO"
                                      : "JOIN KALDO_FIN.Especie_Cobranca_Repres X ON X.ID_ESPECIE_COBRANCA = "
                                        "E.ID_ESPECIE_COBRANCA WHERE X.CODIGO_REPRESENTANTE = :CODIGO"),
                       2, 1, 1,
                       {{"CODIGO", Value(inteiro(q.fieldValue(doCliente ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE")))}});
    escolhido("ID_ESPECIE_COBRANCA", v, &TF_DevolucaoDigitacaoPedido::DBEdit11Exit);
}

// Exit rules ---------------------------------------------------------------------------

void TF_DevolucaoDigitacaoPedido::DBEdit2Exit() {
    data::Query& q = pedido();
    if (!editando(q)) return;
    const Value razao =
        U_KALDO::RetornaCampo("KALDO_FIS.Empresa", "Razao_Social", "CODIGO_EMPRESA", "", q.fieldValue("CODIGO_EMPRESA"));
    // The name is written only when it differs, so merely passing through the edit does not set a
    // field on the record.
    if (data::valueAsString(razao) != q.fieldByName("RAZAO_SOCIAL").asString()) q.fieldByName("RAZAO_SOCIAL").setValue(razao);
}

void TF_DevolucaoDigitacaoPedido::DBEdit7Exit() {
    data::Query& q = pedido();
    if (!editando(q)) return;
    const Value regiao = q.fieldValue("SEQUENCIAL_REGIAO_VENDA");
    // A user who may see all orders gets the region's name by a plain lookup, with no test of the
    // link between user and region.
    if (registro_.janela.visualizarPedidos() != 0) {
        q.fieldByName("REGIAO_VENDA")
            .setValue(U_KALDO::RetornaCampo("KALDO_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", "", regiao));
        return;
    }
    // An empty region or 0 is accepted and simply clears the name; whether the order may be stored
    // without one is not decided here.
    if (regiao.isNull() || inteiro(regiao) == 0) {
        q.fieldByName("REGIAO_VENDA").clear();
        return;
    }
    Value nome = consulta::valor({"SELECT RV.NOME FROM KALDO_FIN.REGIAO_VENDA RV, KALDO_FIN.REGIAO_USUARIO RU",
                                  " WHERE RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA",
                                  "  AND RU.USUARIO = USER AND RV.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA"},
                                 {{"SEQUENCIAL_REGIAO_VENDA", regiao}});
    // The region does not exist or is not one of the user's. The name is cleared, so the old one
    // does not stand beside the new code, and the focus goes back before Abort; no message is
    // shown.
    if (nome.isNull()) {
        q.fieldByName("REGIAO_VENDA").clear();
        if (DBEdit7->canFocus()) DBEdit7->setFocus();
        throw rtl::Abort();
    }
    q.fieldByName("REGIAO_VENDA").setValue(nome);
}

void TF_DevolucaoDigitacaoPedido::DBEdit1Exit() {
    data::Query& q = pedido();
    const Value entidade = q.fieldValue("CODIGO_ENTIDADE_REPRESENTANTE");
    // The rule does nothing when the record is unchanged, so tabbing through an order does not ask
    // the database again. Code 0 counts as not filled in.
    if (!editando(q) || entidade.isNull() || inteiro(entidade) == 0 || !U_KALDO::RegistroAlterado(&q)) return;
    if (vFiltro_digitacao_pedido == "E") {
        const std::string equipe = rtl::trim(q.fieldByName("CODIGO_EQUIPE_VENDA").asString());
        const bool comEquipe = !equipe.empty() && equipe != "0";
        // Accepts the agent only if a team ties them to the user. The bind :equipe is null when no
        // team was typed, which makes the first half of the OR true, so membership in any of the
        // user's teams is enough.
        auto r = consulta::abre({"SELECT DISTINCT r.codigo_representante, r.razao_social, e.fantasia nome_fantasia",
                                 "  FROM kaldo_fin.representante r",
                                 "  JOIN kaldo_ven.entidade e ON e.id_entidade = r.id_entidade",
                                 "  JOIN kaldo_ven.equipe_venda_membro m ON m.codigo_representante = r.codigo_representante",
                                 "  JOIN kaldo_ven.equipe_venda ev ON ev.id_equipe_venda = m.id_equipe_venda",
                                 "  JOIN kaldo_ven.equipe_venda_usuario eu ON eu.id_equipe_venda = ev.id_equipe_venda",
                                 " WHERE eu.username = USER AND e.codigo_entidade = :codigo_entidade_representante",
                                 "   AND (:equipe IS NULL OR ev.codigo_equipe_venda = :equipe)"},
                                {{"codigo_entidade_representante", entidade},
                                 {"equipe", comEquipe ? Value(equipe) : Value()}});
        if (r->isEmpty()) {
            ui::messageDlg("Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !",
                           MsgType::Warning, ui::Buttons_OK);
            // The focus returns to the edit only for an employee; for an agent the edit may be
            // locked to their own code. Abort is thrown in both cases, before any agent field is
            // written.
            if (!vRepresentanteDigitando && DBEdit1->canFocus()) DBEdit1->setFocus();
            throw rtl::Abort();
        }
        q.fieldByName("CODIGO_REPRESENTANTE").setValue(r->fieldValue("CODIGO_REPRESENTANTE"));
        q.fieldByName("NOME_FANTASIA_REPRESENTANTE").setValue(r->fieldValue("NOME_FANTASIA"));
    } else if (vFiltro_digitacao_pedido == "R") {
        // Under the region filter the typed entity code is first turned into ID_ENTIDADE, because
        // the agent's internal key and trade name are both found by that id.
        Q_Entidade->close();
        Q_Entidade->paramByName("CODIGO_ENTIDADE").setValue(entidade);
        Q_Entidade->open();
        const Value id = Q_Entidade->fieldValue("ID_ENTIDADE");
        q.fieldByName("CODIGO_REPRESENTANTE")
            .setValue(U_KALDO::RetornaCampo("KALDO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", "ID_ENTIDADE", "", id));
        q.fieldByName("NOME_FANTASIA_REPRESENTANTE")
            .setValue(U_KALDO::RetornaCampo("KALDO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", id));
    }
    // The form of sale follows the agent: their default is copied into the order, and an agent
    // without one empties the field, so the previous agent's value does not remain.
    Value venda = U_KALDO::RetornaCampo("KALDO_FIN.REPRESENTANTE", "VENDA_PADRAO", "CODIGO_REPRESENTANTE", "",
                                        q.fieldValue("CODIGO_REPRESENTANTE"));
    q.fieldByName("FORMA_PEDIDO").setValue(venda.isNull() ? Value() : Value(data::valueAsString(venda)));
    // Runs after CODIGO_REPRESENTANTE has been set, because the permitted discounts are read by
    // that key.
    Visualiza_Descontos();
}

void TF_DevolucaoDigitacaoPedido::DBEdit4Exit() {
    // The checks come before CODIGO_CLIENTE and the name are written, so a refused client leaves
    // those two fields as they were. After them the rule fills in the defaults that depend on the
    // client, each one only where the order has no value yet.
    data::Query& q = pedido();
    const Value entidade = q.fieldValue("CODIGO_ENTIDADE_CLIENTE");
    if (!editando(q) || entidade.isNull() || !U_KALDO::RegistroAlterado(&q)) return;
    abreCliente();
    const Value codigo = Q_Cliente->fieldValue("CODIGO_CLIENTE");
    // This is a question and not a refusal: the user may go on with a second order on the same
    // day. TRUNC removes the time on both sides, so an order issued at 08:15 still matches at
    // 17:40.
    if (consulta::valor({"SELECT /*PRG #5122*/ 1 FROM KALDO_VEN.PEDIDO WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE",
                         "   AND TRUNC(DATA_EMISSAO) = TRUNC(SYSDATE)"},
                        {{"CODIGO_CLIENTE", entidade}})
                .isNull() == false &&
        ui::messageDlg("Já existe pedido para este Cliente nesta mesma data! Deseja continuar?", MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
    // The newest history entry comes first and alone decides. A client blocked in March and
    // released in April passes, and one with no history passes too.
    if (consulta::valor({"SELECT H.TIPO FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H WHERE H.CODIGO_CLIENTE = :C",
                         " ORDER BY H.DATA DESC"},
                        {{"C", entidade}}) == Value("B"))
        recusa("Não é possível realizar esta operação com um Cliente Bloqueado!", MsgType::Error);
    if (consulta::valor({"SELECT 1 FROM KALDO_FIN.CLIENTE_REPRESENTANTE WHERE CODIGO_CLIENTE = :C AND CODIGO_REPRESENTANTE = :R"},
                        {{"C", entidade}, {"R", q.fieldValue("CODIGO_ENTIDADE_REPRESENTANTE")}})
            .isNull())
        recusa("Esse Cliente não é desse Representante!", MsgType::Error);
    // Written before the two calls below, which read the client's key from the order; with the old
    // key still there they would show the previous client's discounts and credit.
    q.fieldByName("CODIGO_CLIENTE").setValue(codigo);
    q.fieldByName("NOME_FANTASIA_CLIENTE")
        .setValue(U_KALDO::RetornaCampo("KALDO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", Q_Cliente->fieldValue("ID_ENTIDADE")));
    Visualiza_Descontos();
    abreCredito();

    // Only a client without sections gets a table here, since with sections the section decides
    // it. A table already in the order is kept. When the client has a table of its own it is
    // filled in and locked; otherwise the user has to choose one.
    if (Q_Cliente->fieldByName("TEM_SECAO").asInteger() == 0 && q.fieldByName("NUMERO_TABELA").isNull()) {
        Value numero = consulta::valor({"SELECT T.NUMERO_TABELA FROM KALDO_FIN.CLIENTE C, KALDO_VEN.TABELA_PRECO T",
                                        " WHERE T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO",
                                        "   AND C.CODIGO_CLIENTE = :C",
                                        "   AND T.CANCELADO <> 1 "},
                                       {{"C", codigo}});
        if (!numero.isNull()) {
            q.fieldByName("NUMERO_TABELA").setValue(numero);
            q.fieldByName("DESCRICAO_TABELA_PRECO")
                .setValue(consulta::valor({"SELECT DESCRICAO FROM KALDO_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :N",
                                           "   AND CODIGO_EMPRESA = :E"},
                                          {{"N", numero}, {"E", q.fieldValue("CODIGO_EMPRESA")}}));
            habilita(DBEdit5, B_TabelaPreco, false);
        } else {
            habilita(DBEdit5, B_TabelaPreco, true);
        }
    }
    if (q.fieldByName("CODIGO_CONDICAO_PAGAMENTO").isNull()) {
        auto c = consulta::abre({"SELECT CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO FROM KALDO_VEN.CONDICAO_PAGAMENTO CP",
                                 "  JOIN KALDO_FIN.CONDICAO_SITUACAO CS ON CS.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO",
                                 "  JOIN KALDO_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE",
                                 " WHERE C.CODIGO_CLIENTE = :C"},
                                {{"C", codigo}});
        // Filled in only when the client's situation allows exactly one term. With two or more the
        // choice is left to the user, and with none the field stays empty.
        if (c->recordCount() == 1) {
            q.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setValue(c->fieldValue("CODIGO_CONDICAO_PAGAMENTO"));
            q.fieldByName("DESCRICAO_CONDICAO_PAGAMENTO").setValue(c->fieldValue("DESCRICAO"));
        }
    }
    if (q.fieldByName("ID_ESPECIE_COBRANCA").isNull()) {
        auto e = consulta::abre({"SELECT X.ID_ESPECIE_COBRANCA, X.PADRAO, E.DESCRICAO FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE X",
                                 "  JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = X.ID_ESPECIE_COBRANCA",
                                 " WHERE X.CODIGO_CLIENTE = :C AND NVL(X.PADRAO, 0) = 1"},
                                {{"C", codigo}});
        // Records whether the client has payment kinds of its own, default or not.
        // B_EspeciePagamentoClick, DBEdit11Exit and the checks before posting read it to decide
        // between the client's list and the agent's.
        especie_pagamento_cliente =
            consulta::valor({"SELECT 1 FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :C"}, {{"C", codigo}})
                    .isNull()
                ? 0
                : 1;
        // A client may have kinds of its own and none marked as default; then the flag is 1 but
        // the field stays empty for the user to fill in.
        if (especie_pagamento_cliente == 1 && e->recordCount() == 1) {
            q.fieldByName("ID_ESPECIE_COBRANCA").setValue(e->fieldValue("ID_ESPECIE_COBRANCA"));
            q.fieldByName("DESCRICAO_ESPECIE_COBRANCA").setValue(e->fieldValue("DESCRICAO"));
        }
    }
    // The section comes next if its row is showing, because it brings the price table; otherwise
    // the category does.
    if (pnlSecao->visible() && DBEdit9->enabled() && DBEdit9->canFocus()) DBEdit9->setFocus();
    else if (DBEdit3->enabled() && DBEdit3->canFocus()) DBEdit3->setFocus();
}

void TF_DevolucaoDigitacaoPedido::DBEdit9Exit() {
    data::Query& q = pedido();
    if (!editando(q) || q.fieldByName("ID_SECAO_COMERCIAL").isNull() || !U_KALDO::RegistroAlterado(&q)) return;
    // The price table hangs on the pair of section and client, so the same section can bring
    // different tables for two clients. It replaces the table already in the order. If there is no
    // such pair the method returns and leaves the description and table alone.
    auto s = consulta::abre({"SELECT /*PRG #5122*/ SC.descricao descricao_secao, T.numero_tabela, T.descricao descricao_tabela ",
                             "  FROM kaldo_ven.secao_comercial SC, kaldo_ven.secao_comercial_cliente SCC, kaldo_ven.tabela_preco T",
                             " WHERE SCC.ID_SECAO_COMERCIAL = SC.ID_SECAO_COMERCIAL AND SCC.CODIGO_CLIENTE = :CLIENTE",
                             "   AND T.SEQUENCIAL_TABELA_PRECO = SCC.SEQUENCIAL_TABELA_PRECO AND SC.ID_SECAO_COMERCIAL = :SECAO"},
                            {{"CLIENTE", q.fieldValue("CODIGO_CLIENTE")}, {"SECAO", q.fieldValue("ID_SECAO_COMERCIAL")}});
    if (s->isEmpty()) return;
    q.fieldByName("DESCRICAO_SECAO_COMERCIAL").setValue(s->fieldValue("DESCRICAO_SECAO"));
    q.fieldByName("NUMERO_TABELA").setValue(s->fieldValue("NUMERO_TABELA"));
    q.fieldByName("DESCRICAO_TABELA_PRECO").setValue(s->fieldValue("DESCRICAO_TABELA"));
}

void TF_DevolucaoDigitacaoPedido::DBEdit3Exit() {
    data::Query& q = pedido();
    const Value categoria = q.fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO");
    if (!editando(q) || categoria.isNull() || inteiro(categoria) == 0 || !U_KALDO::RegistroAlterado(&q)) return;
    // Uses the same selects as the lookup but without the company's restriction, so no :EMPRESA is
    // bound below. An unknown filter value gives no text, and the category is then accepted
    // without a check or a description.
    const std::string sql = sqlCategorias(vFiltroCategoriaVenda, false);
    if (sql.empty()) return;
    // The lookup's select is wrapped as a subquery and filtered by its quoted alias, so renaming
    // "Código" or "Descrição" in sqlCategorias would break this query as well.
    auto c = devolucao::abreCom("SELECT X.\"Descrição\" DESCRICAO FROM (" + sql + ") X WHERE X.\"Código\" = :CATEGORIA",
                            {{"CATEGORIA", categoria},
                             {"REPRESENTANTE", q.fieldValue("CODIGO_REPRESENTANTE")},
                             {"CLIENTE", q.fieldValue("CODIGO_CLIENTE")}});
    if (c->isEmpty()) {
        ui::messageDlg("Essa Categoria não pertence a este Cliente ou Representante!", MsgType::Warning, ui::Buttons_OK);
        if (DBEdit3->canFocus()) DBEdit3->setFocus();
        throw rtl::Abort();
    }
    q.fieldByName("DESCRICAO_CATEGORIA").setValue(c->fieldValue("DESCRICAO"));
}

void TF_DevolucaoDigitacaoPedido::DBEdit5Exit() {
    data::Query& q = pedido();
    const Value numero = q.fieldValue("NUMERO_TABELA");
    if (!editando(q) || numero.isNull() || inteiro(numero) == 0 || !U_KALDO::RegistroAlterado(&q)) return;
    // Accepts a table only if it is linked to the order's agent and, with decentralised tables, if
    // it is of the order's company. The agent therefore has to be filled in before the table.
    if (consulta::valor({"SELECT /*PRG #5122*/ 1 FROM KALDO_VEN.TABELA_PRECO_REPRESENTANTE R, KALDO_VEN.TABELA_PRECO T",
                         " WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND T.NUMERO_TABELA = :NUMERO",
                         "   AND R.CODIGO_REPRESENTANTE = :REPRESENTANTE AND (:DESC <> 1 OR T.CODIGO_EMPRESA = :EMPRESA)"},
                        {{"NUMERO", numero},
                         {"REPRESENTANTE", q.fieldValue("CODIGO_REPRESENTANTE")},
                         {"DESC", Value(tabela_preco_descentralizada)},
                         {"EMPRESA", q.fieldValue("CODIGO_EMPRESA")}})
            .isNull())
        recusa("Essa Tabela de Preço não pertence a este Representante!", MsgType::Error);
    // The description is searched by number and company together, as the same table number may
    // exist in more than one company.
    q.fieldByName("DESCRICAO_TABELA_PRECO")
        .setValue(consulta::valor({"SELECT DESCRICAO FROM KALDO_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :N AND CODIGO_EMPRESA = :E"},
                                  {{"N", numero}, {"E", q.fieldValue("CODIGO_EMPRESA")}}));
}

void TF_DevolucaoDigitacaoPedido::DBEdit6Exit() {
    data::Query& q = pedido();
    const Value codigo = q.fieldValue("CODIGO_CONDICAO_PAGAMENTO");
    // Unlike most of the other exit rules, this one does not ask whether the record has changed,
    // so a term is checked again each time the edit is left while the order is being edited.
    if (!editando(q) || codigo.isNull() || inteiro(codigo) == 0) return;
    if (consulta::valor({"SELECT 1 FROM KALDO_VEN.CONDICAO_PAGAMENTO CP, KALDO_FIN.CONDICAO_SITUACAO CS, KALDO_FIN.CLIENTE C",
                         " WHERE CS.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO",
                         "   AND C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE",
                         "   AND CP.CODIGO_CONDICAO_PAGAMENTO = :CODIGO AND C.CODIGO_CLIENTE = :CLIENTE"},
                        {{"CODIGO", codigo}, {"CLIENTE", q.fieldValue("CODIGO_ENTIDADE_CLIENTE")}})
            .isNull())
        recusa("Esta Condição de Pagamento não é autorizada para este Cliente!", MsgType::Error);
    q.fieldByName("DESCRICAO_CONDICAO_PAGAMENTO")
        .setValue(U_KALDO::RetornaCampo("KALDO_VEN.CONDICAO_PAGAMENTO", "DESCRICAO", "CODIGO_CONDICAO_PAGAMENTO", "", codigo));
}

void TF_DevolucaoDigitacaoPedido::DBEdit11Exit() {
    data::Query& q = pedido();
    const Value especie = q.fieldValue("ID_ESPECIE_COBRANCA");
    if (!editando(q) || especie.isNull() || inteiro(especie) == 0 || !U_KALDO::RegistroAlterado(&q)) return;
    // Checks against the same side that B_EspeciePagamentoClick offers: the client's list when the
    // client has one, otherwise the agent's. The two must stay alike, or a kind picked from the
    // lookup could be refused here.
    if (especie_pagamento_cliente == 1) {
        if (consulta::valor({"SELECT 1 FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE ID_ESPECIE_COBRANCA = :E",
                             "   AND CODIGO_CLIENTE = :C"},
                            {{"E", especie}, {"C", q.fieldValue("CODIGO_ENTIDADE_CLIENTE")}})
                .isNull())
            recusa("Essa Espécie de Pagamento não é autorizada para este Cliente!", MsgType::Error);
    } else if (consulta::valor({"SELECT 1 FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES WHERE ID_ESPECIE_COBRANCA = :E",
                                "   AND CODIGO_REPRESENTANTE = :R"},
                               {{"E", especie}, {"R", q.fieldValue("CODIGO_ENTIDADE_REPRESENTANTE")}})
                   .isNull()) {
        recusa("Essa Espécie de Pagamento não é desse Representante!", MsgType::Error);
    }
    q.fieldByName("DESCRICAO_ESPECIE_COBRANCA")
        .setValue(U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_COBRANCA", "DESCRICAO", "ID_ESPECIE_COBRANCA", "", especie));
}

void TF_DevolucaoDigitacaoPedido::dbEquipeVendaExit() {
    data::Query& q = pedido();
    if (!editando(q) || q.fieldByName("CODIGO_EQUIPE_VENDA").isNull() || !U_KALDO::RegistroAlterado(&q)) return;
    auto e = consulta::abre({" SELECT DISTINCT /*PRG#270*/ EQP.ID_EQUIPE_VENDA, EQP.DESCRICAO",
                             "   FROM KALDO_VEN.EQUIPE_VENDA EQP, KALDO_VEN.EQUIPE_VENDA_USUARIO EQP_U",
                             "  WHERE EQP_U.ID_EQUIPE_VENDA = EQP.ID_EQUIPE_VENDA AND EQP_U.USERNAME = USER",
                             "    AND EQP.CODIGO_EQUIPE_VENDA = :CODIGO"},
                            {{"CODIGO", q.fieldValue("CODIGO_EQUIPE_VENDA")}});
    // A code that is not one of the user's teams is not refused at this point: description and
    // ID_EQUIPE_VENDA are emptied together, so the id of the previous team does not stay behind a
    // new code.
    q.fieldByName("DESCRICAO_EQUIPE_VENDA").setValue(e->isEmpty() ? Value() : e->fieldValue("DESCRICAO"));
    q.fieldByName("ID_EQUIPE_VENDA").setValue(e->isEmpty() ? Value() : e->fieldValue("ID_EQUIPE_VENDA"));
}

// Buttons and closing ------------------------------------------------------------------

void TF_DevolucaoDigitacaoPedido::b_devolucaoClick() {
    // Only an opener from the host's client history sets Historico_Pedido; it lends the details window.
    if (AbreDetalhesDevolucao) AbreDetalhesDevolucao(*this);
}

void TF_DevolucaoDigitacaoPedido::Novo() {
    // MainTable is assigned in FormShow, so this can be called only after the window has been
    // shown. Adding items is switched on again for the new order.
    MainTable->insert();
    b_adiciona->setEnabled(true);
}

void TF_DevolucaoDigitacaoPedido::B_GravaDevolucaoClick() {
    // The flag has to be set before close, since the closing handler reads it to decide on the
    // load. editaPedido makes sure there is a record in edit for Grava to store, and if Grava
    // throws, the window stays open.
    efetivado = true;
    editaPedido();
    Grava();
    close();
}

void TF_DevolucaoDigitacaoPedido::FormCloseDevolucao(ui::CloseAction& action) {
    // The base class decides first and may already keep the window open; in that case, and when
    // viewing, nothing below runs. The rest goes in order: discard an order without items, deal
    // with items that have no price, then create the load if the user confirmed.
    FormClose(action);
    if (action == ui::CloseAction::None || consulta_) return;
    const ContextoPedidoDevolucao& ctx = registro_.contexto();
    const Value pedidoWizard(static_cast<long long>(registro_.pedido));
    // Only an item query that is open and empty counts as "no items"; a closed one proves nothing.
    // The row that links the order to the return is deleted before the order it refers to, and
    // both go in one transaction.
    if (Q_Item_Pedido->active() && Q_Item_Pedido->isEmpty()) {
        devolucao::emTransacao([&] {
            consulta::executa({"BEGIN",
                               "  DELETE /*PRG #5122*/ FROM KALDO_VEN.DEVOLUCAO_PEDIDO_REFATURADO",
                               "   WHERE SEQUENCIAL_PEDIDO = :PEDIDO AND ID_DEVOLUCAO_PEDIDO = :DEVOLUCAO;",
                               "  DELETE FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO;",
                               "END;"},
                              {{"PEDIDO", pedidoWizard}, {"DEVOLUCAO", ctx.id_devolucao_pedido}});
        });
    }
    const Value sequencial = pedido().fieldValue("SEQUENCIAL_PEDIDO");
    // Looks in the database and not in the grid, so it judges the items as stored. A null unit
    // price counts as 0, and one such item is enough to ask the question.
    if (!consulta::valor({"SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND NVL(VALOR_UNITARIO, 0) <= 0"},
                         {{"P", sequencial}})
             .isNull()) {
        if (ui::messageDlg("Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será excluído. "
                           "Deseja continuar?",
                           MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) {
            // Answering No keeps the window open so that the prices can be completed. Nothing has
            // been deleted at this point.
            action = ui::CloseAction::None;
            return;
        }
        // Answering Yes removes the whole order, including the items that do have a price. The
        // items go before the order they belong to, and a failure restores both.
        devolucao::emTransacao([&] {
            consulta::executa({"DELETE /*PRG #5122*/ FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"}, {{"P", sequencial}});
            consulta::executa({"DELETE /*PRG #5122*/ FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"}, {{"P", sequencial}});
        });
    }
    // Leaving without B_Grava ends here: no load is created.
    if (!efetivado) return;
    data::Query& q = pedido();
    // The new load and its assignment to the orders share one transaction, so a failed update does
    // not leave a load without orders behind. The vehicle, seal and carrier are those of the
    // returned load, taken from the context, while company, region and departure date come from
    // the order.
    devolucao::emTransacao([&] {
        const std::int64_t romaneio = U_KALDO::ProximoSequencial("Kaldo_Ven.SQ_Romaneio");
        consulta::executa({"insert /*PRG #5122*/ into Kaldo_Ven.Romaneio (Sequencial_Romaneio, Codigo_Empresa, Data, Data_Saida,",
                           "  Sequencial_Regiao_Venda, Usuario_visto,Observacoes, placa_veiculo, numero_lacre,",
                           "  sequencial_transportadora, liberado)",
                           "values (:romaneio, :empresa, SYSDATE, :saida, :regiao, :usuario, :observacoes, :placa, :lacre,",
                           "  :transportadora, 1)"},
                          {{"romaneio", Value(romaneio)},
                           {"empresa", q.fieldValue("CODIGO_EMPRESA")},
                           {"saida", q.fieldValue("DATA_EMISSAO")},
                           {"regiao", q.fieldValue("SEQUENCIAL_REGIAO_VENDA")},
                           {"usuario", Value(U_KALDO::UsuarioAtual())},
                           {"observacoes", Value(memoObsRomaneio->text())},
                           {"placa", ctx.placa_veiculo},
                           {"lacre", ctx.numero_lacre},
                           {"transportadora", ctx.sequencial_transportadora}});
        // Reaches all orders listed in clausula_in under key 0, not just the one on screen, so
        // orders typed one after another in the same session travel on the same load. Digita calls
        // LimpaClausulaIn for that key at the start.
        consulta::executa({"update /*PRG #5122*/ kaldo_ven.pedido set ordem_carregamento = :ordem_carregamento,",
                           "       sequencial_romaneio = :sequencial_romaneio",
                           " where sequencial_pedido in (select numero from kaldo.clausula_in where chave = 0) "},
                          {{"ordem_carregamento", Value(0)}, {"sequencial_romaneio", Value(romaneio)}});
    });
}
