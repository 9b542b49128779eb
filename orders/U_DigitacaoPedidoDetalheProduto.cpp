// The order item editor: opening, locks, saving and closing; product entry and its checks;
// unit price, item total and average; price table and commission; the expedition check.
#include "orders/U_DigitacaoPedidoDetalheProduto.h"

#include <tuple>

#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "orders/SqlPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace orders {
extern double vIndiceDolar;
}

namespace {

// Creates a control under pai through dono and binds it to one field of ds. Every editor control
// that shows or stores data is made through here, so the field name passed at the call is the only
// link between a control and its column; the handlers below then read the dataset field instead of
// the control's text in most places.
template <class T>
T* ligado(ui::Component* dono, const char* nome, ui::Control* pai, data::DataSource* ds, const char* campo) {
    auto* c = dono->create<T>(nome, pai);
    c->setDataSource(ds);
    c->setDataField(campo);
    return c;
}

// Reads a null as 0, so callers can test one value for both "no figure" and "zero". CalculaMedia
// relies on this when it falls back to another weight, and VerificaExpedicao when it treats an
// item without shipments as having nothing to check.
double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

} // namespace

// Refuses to build without the order window, because the controls bind to that window's
// DSQ_Item_Pedido. Controls and queries are created first, events are wired next, and the cria...
// calls come last. Which tabs, panels and edits are usable is not settled here: aberturaItem
// decides it on each opening.
TF_DigitacaoPedidoDetalheProduto::TF_DigitacaoPedidoDetalheProduto(ui::Component* owner) : TF_DetailGrid5(owner) {
    if (!F_DigitacaoPedidoDetalhe) throw rtl::Exception("O detalhe do item precisa da janela do pedido.");
    setCaption("Detalhe Itens");
    data::DataSource* ds = F_DigitacaoPedidoDetalhe->DSQ_Item_Pedido;

    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);
    tabGeral = create<ui::TabSheet>("tabGeral", PageControl1, "Geral");
    create<ui::Label>("lblProduto", tabGeral, "Produto");
    DBEdit1 = ligado<ui::DbEdit>(this, "DBEdit1", tabGeral, ds, "CODIGO_PRODUTO");
    B_Produto = create<ui::Button>("B_Produto", tabGeral, "...");
    B_Produto->setKind(ui::ButtonKind::Speed);
    lblNomeProduto = ligado<ui::DbLabel>(this, "lblNomeProduto", tabGeral, ds, "NOME");
    rgTipoMedida = ligado<ui::DbRadioGroup>(this, "rgTipoMedida", tabGeral, ds, "TIPO_UNIDADE_MEDIDA");
    rgTipoMedida->setCaption("Tipo de Medida");
    rgTipoMedida->setItems({"Unidade", "Quilos"});
    // The stored values run parallel to the captions above: the first choice writes "U" and the
    // second "P". The rest of the class tests for these two letters, so captions and values must
    // be reordered together.
    rgTipoMedida->values = {"U", "P"};
    rgFormaExpedicao = ligado<ui::DbRadioGroup>(this, "rgFormaExpedicao", tabGeral, ds, "MODO_EMBARQUE");
    rgFormaExpedicao->setCaption("Forma de Expedição");
    rgFormaExpedicao->setItems({"Leitor", "Manual"});
    // "Leitor" stores "L" and "Manual" stores "B". aberturaItem shows a stock box on a stored item
    // just for "L", and the auxiliary quantity goes with "B".
    rgFormaExpedicao->values = {"L", "B"};
    create<ui::Label>("lblQuantidade", tabGeral, "Quantidade");
    DBEdit2 = ligado<ui::DbEdit>(this, "DBEdit2", tabGeral, ds, "QUANTIDADE");
    lblDescUnidade = ligado<ui::DbLabel>(this, "lblDescUnidade", tabGeral, ds, "DESC_UNIDADE");
    pnlRefaturamento = create<ui::Panel>("pnlRefaturamento", tabGeral);
    create<ui::Label>("lblUnidadeRefaturamento", pnlRefaturamento, "Unidade");
    edtQuantidadeExpedido = ligado<ui::DbEdit>(this, "edtQuantidadeExpedido", pnlRefaturamento, ds, "QUANTIDADE_EXPEDIDO");
    pnlRefaturamento->setVisible(false);
    create<ui::Label>("lblUnitario", tabGeral, "Unitário");
    DBEdit3 = ligado<ui::DbEdit>(this, "DBEdit3", tabGeral, ds, "VALOR_UNITARIO");
    edtDesconto = ligado<ui::DbEdit>(this, "edtDesconto", tabGeral, ds, "DESCONTO");
    edtDesconto->setVisible(false);
    pnlComissao = create<ui::Panel>("pnlComissao", tabGeral);
    create<ui::Label>("lblComissao", pnlComissao, "Comissão");
    edtComissao = ligado<ui::DbEdit>(this, "edtComissao", pnlComissao, ds, "COMISSAO");
    create<ui::Label>("lblPercentual", pnlComissao, "%");
    pnlComissao->setVisible(false);
    create<ui::Label>("lblTotalItemTitulo", tabGeral, "Total do Item");
    lblTotalItem = ligado<ui::DbLabel>(this, "lblTotalItem", tabGeral, ds, "VALOR_TOTAL");
    create<ui::Label>("lblTotalPedidoTitulo", tabGeral, "Total do Pedido");
    lblTotalPedido = ligado<ui::DbLabel>(this, "lblTotalPedido", tabGeral, ds, "VALOR_TOTAL_GERAL_PEDIDO");
    lbTituloMedia = create<ui::Label>("lbTituloMedia", tabGeral, "Peso Médio :");
    lbMedia = create<ui::Label>("lbMedia", tabGeral, "0,000");
    lblDescricaoPreco = create<ui::Label>("lblDescricaoPreco", tabGeral, "");
    pnlQtdeAuxiliar = create<ui::Panel>("pnlQtdeAuxiliar", tabGeral);
    create<ui::Label>("lblQtdeAuxiliar", pnlQtdeAuxiliar, "Quantidade Auxiliar");
    edtQtdeAuxiliar = ligado<ui::DbEdit>(this, "edtQtdeAuxiliar", pnlQtdeAuxiliar, ds, "QUANTIDADE_AUXILIAR");
    ligado<ui::DbLabel>(this, "lblUnidadeAuxiliar", pnlQtdeAuxiliar, ds, "DESC_UNIDADE_PRODUTO");
    pnlCampanha = create<ui::Panel>("pnlCampanha", tabGeral);
    create<ui::Label>("lblCampanha", pnlCampanha, "Campanha FIFO");
    edtCampanha = ligado<ui::DbEdit>(this, "edtCampanha", pnlCampanha, ds, "ID_CAMPANHA_FIFO");
    lblDescricaoCampanha = ligado<ui::DbLabel>(this, "lblDescricaoCampanha", pnlCampanha, ds, "DESCRICAO_CAMPANHA");
    pnlCliente = create<ui::Panel>("pnlCliente", tabGeral);
    create<ui::Label>("lblItemPedidoCliente", pnlCliente, "Item Pedido Cliente");
    edtItemPedidoCliente = ligado<ui::DbEdit>(this, "edtItemPedidoCliente", pnlCliente, ds, "CODIGO_ITEM_PEDIDO_CLIENTE");
    create<ui::Label>("lblCodigoProdutoCliente", pnlCliente, "Código Produto Cliente");
    edtCodigoProdutoCliente = ligado<ui::DbEdit>(this, "edtCodigoProdutoCliente", pnlCliente, ds, "CODIGO_PRODUTO_CLIENTE");
    pnlTabelaPreco = create<ui::Panel>("pnlTabelaPreco", tabGeral);
    create<ui::Label>("lblTabelaPreco", pnlTabelaPreco, "Tabela Preço");
    // Two sources meet in this combo: the rows offered come from Q_TabelaPreco, while the key
    // picked is written to the item's own SEQUENCIAL_TABELA_PRECO. The query has no SQL yet;
    // configuraTabelaPreco writes and opens it when the feature is on.
    Q_TabelaPreco = create<data::Query>("Q_TabelaPreco");
    DS_TabelaPreco = create<data::DataSource>("DS_TabelaPreco", Q_TabelaPreco);
    cbTabelaPreco = ligado<ui::DbLookupCombo>(this, "cbTabelaPreco", pnlTabelaPreco, ds, "SEQUENCIAL_TABELA_PRECO");
    cbTabelaPreco->listSource = DS_TabelaPreco;
    cbTabelaPreco->keyField = "SEQUENCIAL_TABELA_PRECO";
    cbTabelaPreco->listField = "DESCRICAO";
    // Both events report the choice, but only closing the list passes true, which makes
    // cbTabelaPrecoEscolhida run the product exit steps as well. Leaving the combo after closing
    // it finds the same table already in force and does nothing more.
    cbTabelaPreco->onCloseUp = [this] { cbTabelaPrecoEscolhida(true); };
    cbTabelaPreco->onExit = [this] { cbTabelaPrecoEscolhida(false); };
    gbEstoqueComercial = create<ui::GroupBox>("gbEstoqueComercial", tabGeral, "Estoque Comercial");
    gbEstoqueVendas = create<ui::GroupBox>("gbEstoqueVendas", tabGeral, "Estoque Vendas (Cota)");
    Q_Estoque_venda = create<data::Query>("Q_Estoque_venda");
    DS_Estoque_venda = create<data::DataSource>("DS_Estoque_venda", Q_Estoque_venda);
    Q_Disponibilidade = create<data::Query>("Q_Disponibilidade");
    DS_Disponibilidade = create<data::DataSource>("DS_Disponibilidade", Q_Disponibilidade);
    // Asks the quota package for one figure and derives the weight from it: 10 volumes of a
    // product with a net weight of 12.5 give a DISPONIVEL_PESO of 125. A product without net
    // weight counts as 0, and the left join keeps the row even if the product is not found.
    // abreCota fills the parameters.
    Q_Disponibilidade->sql = {
        "/*PRG#270*/ SELECT X.DISPONIVEL, X.DISPONIVEL * NVL(P.PESO_LIQUIDO, 0) DISPONIVEL_PESO,",
        "       NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA",
        "  FROM (SELECT KALDO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA(:p_codigo_empresa,",
        "          :p_sequencial_produto, :p_sequencial_regiao_venda, :p_sequencial_setor_venda, :p_data,",
        "          :p_id_campanha_fifo) DISPONIVEL FROM DUAL) X",
        "  LEFT JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = :p_sequencial_produto"};
    // Lays out both stock boxes from one description. The box name is part of each control name
    // because DISPONIVEL_PESO and UNIDADE_MEDIDA occur in both: without it the two weight labels
    // would share a name, instead of being lblDISPONIVEL_PESOgbEstoqueComercial and
    // lblDISPONIVEL_PESOgbEstoqueVendas.
    for (auto [caixa, ds2, caixaCampo, pesoCampo] :
         {std::tuple{gbEstoqueComercial, DS_Estoque_venda, "DISPONIVEL_CAIXA", "DISPONIVEL_PESO"},
          std::tuple{gbEstoqueVendas, DS_Disponibilidade, "DISPONIVEL", "DISPONIVEL_PESO"}}) {
        create<ui::Label>(std::string("lblVolumes") + caixa->name(), caixa, "Volumes");
        ligado<ui::DbLabel>(this, (std::string("lbl") + caixaCampo + caixa->name()).c_str(), caixa, ds2, caixaCampo);
        create<ui::Label>(std::string("lblQuantidade") + caixa->name(), caixa, "Quantidade");
        ligado<ui::DbLabel>(this, (std::string("lbl") + pesoCampo + caixa->name()).c_str(), caixa, ds2, pesoCampo);
        ligado<ui::DbLabel>(this, (std::string("lblUnidade") + caixa->name()).c_str(), caixa, ds2, "UNIDADE_MEDIDA");
    }
    btnAtualizaEstoque = create<ui::Button>("btnAtualizaEstoque", gbEstoqueComercial, "Atualizar");
    btnAtualizaCota = create<ui::Button>("btnAtualizaCota", gbEstoqueVendas, "Atualizar");
    for (ui::Button* b : {btnAtualizaEstoque, btnAtualizaCota}) b->setHint("Atualizar Situação do Cliente");
    btnAtualizaEstoque->onClick = [this] { Estoque_Vendas(rtl::trim(DBEdit1->text())); };
    // Reopens with the parameters abreCota set last, so the figure is refreshed for the same
    // product, region and campaign. After a change of any of these, abreCota has to run instead.
    btnAtualizaCota->onClick = [this] {
        Q_Disponibilidade->close();
        Q_Disponibilidade->open();
    };
    // One handler serves both queries, whose columns differ: the commercial stock has
    // DISPONIVEL_CAIXA and the quota has DISPONIVEL. Hence findField with a null test instead of
    // fieldByName. The format is applied again after each opening.
    Q_Estoque_venda->afterOpen = Q_Disponibilidade->afterOpen = [](data::Dataset& d) {
        for (const char* c : {"DISPONIVEL_CAIXA", "DISPONIVEL", "DISPONIVEL_PESO"})
            if (data::Field* f = d.findField(c)) f->setDisplayFormat(",0.000");
    };

    tabCriterioExpedicao = create<ui::TabSheet>("tabCriterioExpedicao", PageControl1, "Critério Expedição");
    chkProducaoDia = ligado<ui::DbCheckBox>(this, "chkProducaoDia", tabCriterioExpedicao, ds, "PERMITE_CARREGAR_PRODUCAO_DIA");
    chkProducaoDia->setCaption("Permite Carregar Produção Dia");
    pnlDesativarContrato = create<ui::Panel>("pnlDesativarContrato", tabCriterioExpedicao);
    chkDesativarContrato = ligado<ui::DbCheckBox>(this, "chkDesativarContrato", pnlDesativarContrato, ds, "DESATIVAR_CONTRATO");
    chkDesativarContrato->setCaption("Desativar Validação da Ordem de Venda");
    create<ui::Label>("lblOrdemVenda", tabCriterioExpedicao, "Ordem de Venda");
    edtOrdemVenda = ligado<ui::DbEdit>(this, "edtOrdemVenda", tabCriterioExpedicao, ds, "ID_ORDEM_VENDA");
    create<ui::Label>("lblDestinoAbate", tabCriterioExpedicao, "Mercado Destino");
    edtDestinoAbate = ligado<ui::DbEdit>(this, "edtDestinoAbate", tabCriterioExpedicao, ds, "ID_DESTINO_ABATE");

    tabCriterioFaturamento = create<ui::TabSheet>("tabCriterioFaturamento", PageControl1, "Critério Faturamento");
    create<ui::Label>("lblProdutoFaturamento", tabCriterioFaturamento, "Produto Faturamento");
    edtProdutoFaturamento = ligado<ui::DbEdit>(this, "edtProdutoFaturamento", tabCriterioFaturamento, ds,
                                               "CODIGO_PRODUTO_FATURAMENTO");
    ligado<ui::DbLabel>(this, "lblNomeProdutoFaturamento", tabCriterioFaturamento, ds, "NOME_PRODUTO_FATURAMENTO");
    create<ui::Label>("lblUnidadeFaturamento", tabCriterioFaturamento, "Código Unidade Medida");
    DBEdit6 = ligado<ui::DbEdit>(this, "DBEdit6", tabCriterioFaturamento, ds, "UNIDADE_MEDIDA_FATURAMENTO");
    DBEdit6->setCharCase(ui::CharCase::Upper);
    ligado<ui::DbLabel>(this, "lblDescUnidadeFaturamento", tabCriterioFaturamento, ds, "DESC_UNIDADE_MEDIDA_FAT");
    create<ui::Label>("lblQuantidadeFaturamento", tabCriterioFaturamento, "Quantidade Faturamento");
    edtQuantidadeFaturamento = ligado<ui::DbEdit>(this, "edtQuantidadeFaturamento", tabCriterioFaturamento, ds,
                                                  "QUANTIDADE_FATURAMENTO");
    create<ui::Label>("lblValorFaturamento", tabCriterioFaturamento, "Valor Unitário Faturamento");
    edtValorUnitarioFaturamento = ligado<ui::DbEdit>(this, "edtValorUnitarioFaturamento", tabCriterioFaturamento, ds,
                                                     "VALOR_UNITARIO_FATURAMENTO");
    create<ui::Label>("lblTotalFaturamento", tabCriterioFaturamento, "Total Pedido");
    ligado<ui::DbLabel>(this, "lblValorTotalFaturamento", tabCriterioFaturamento, ds, "VALOR_TOTAL_FATURAMENTO");

    tabObservacao = create<ui::TabSheet>("tabObservacao", PageControl1, "Observação");
    memoObservacao = ligado<ui::DbMemo>(this, "memoObservacao", tabObservacao, ds, "OBSERVACAO");
    tabExportacao = create<ui::TabSheet>("tabExportacao", PageControl1, "Exportação");
    create<ui::Label>("lblDrawnback", tabExportacao, "Drawnback");
    edtDrawnback = ligado<ui::DbEdit>(this, "edtDrawnback", tabExportacao, ds, "NUMERO_DRAWNBACK");
    tabExportacao->setTabVisible(false);

    Q_Comissao = create<data::Query>("Q_Comissao");
    // Gives the commission setup of the order's representative. The inner joins mean that an order
    // without category, representative or company parameters yields no row, which
    // comissaoDoProduto tests for; a representative without a commission type still yields a row,
    // with ID_TIPO_COMISSAO and COMPOSICAO null.
    Q_Comissao->sql = {"/*PRG#270*/ SELECT R.ID_TIPO_COMISSAO, T.COMPOSICAO, PA.ALTERA_COMISSAO_ITEM_PEDIDO,",
                       "       C.UTILIZA_COMISSAO_PEDIDO",
                       "  FROM KALDO_VEN.PEDIDO P",
                       "  JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
                       "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
                       "  LEFT JOIN KALDO_FIN.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO",
                       "  JOIN KALDO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
                       "  CROSS JOIN KALDO.CONFIG_KALDO C",
                       " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"};

    onShow = [this] { FormShow(); };
    onActivate = [this] {
        TF_DetailGrid5::FormActivate();
        ConfiguraAbaExportacao();
    };
    PageControl1->onChange = [this] { PageControl1Change(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    onKeyDown = [this](int& k, ui::ShiftState) { FormKeyDown(k); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    DBEdit1->onEnter = [this] { DBEdit1Enter(); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    B_Produto->onClick = [this] { B_ProdutoClick(); };
    // The three quantity edits share their handlers. Both handlers look at the QUANTIDADE field,
    // whichever edit raised the event: entering records it and leaving compares it, so price and
    // total are redone when QUANTIDADE itself has changed.
    for (ui::DbEdit* e : {DBEdit2, edtQuantidadeExpedido, edtQtdeAuxiliar}) {
        e->onEnter = [this] { DBEdit2Enter(); };
        e->onExit = [this] { DBEdit2Exit(); };
    }
    DBEdit3->onExit = [this] { DBEdit3Exit(); };
    edtComissao->onExit = [this] { edtComissaoExit(); };
    rgTipoMedida->onClick = [this] { rgTipoMedidaClick(); };
    rgTipoMedida->onExit = [this] { rgTipoMedidaExit(); };
    rgFormaExpedicao->onClick = [this] { rgFormaExpedicaoClick(); };
    criaCriterios();
    criaCriteriosExpedicao();
    criaExportacao();
    criaReservas();
    pnlCampanha->setVisible(false);
    // With key preview on, the form receives keys before the focused edit does. FormKeyDown needs
    // this for the F3 searches and for Enter on an empty product.
    setKeyPreview(true);
}

// Turns the global pointer into a reference and throws if the window is gone, so callers use the
// result without testing it. The pointer is read afresh on each call; lista() does the same for
// the order list.
TF_DigitacaoPedidoDetalhe& TF_DigitacaoPedidoDetalheProduto::pedidoJanela() const {
    if (!F_DigitacaoPedidoDetalhe) throw rtl::Exception("A janela do pedido não está aberta.");
    return *F_DigitacaoPedidoDetalhe;
}
TF_DigitacaoPedido& TF_DigitacaoPedidoDetalheProduto::lista() const {
    if (!F_DigitacaoPedido) throw rtl::Exception("A lista de pedidos não está aberta.");
    return *F_DigitacaoPedido;
}
// The order is the row the list's MainTable currently stands on, not a copy. Every rule here that
// reads the order therefore depends on that cursor staying put while an item is being edited.
data::Query& TF_DigitacaoPedidoDetalheProduto::pedido() const { return *lista().MainTable; }
bool TF_DigitacaoPedidoDetalheProduto::inserindo() const { return item().state() == data::DatasetState::Insert; }
// True in the two states in which item fields can be written. Handlers test it and then either
// return or call edit() first, since assigning a field in browse state raises an error.
bool TF_DigitacaoPedidoDetalheProduto::editandoItem() const {
    return item().state() == data::DatasetState::Insert || item().state() == data::DatasetState::Edit;
}
// Says whether the typed unit price stands. Two conditions must hold: the price table lets prices
// be altered, and the order's CONDICAO_DESCONTO_ACRESCER is not 1. AlteraPreco is read once, in
// aberturaItem, for the price table in force at that moment.
bool TF_DigitacaoPedidoDetalheProduto::precoDoUsuario() const {
    return AlteraPreco && pedido().fieldByName("CONDICAO_DESCONTO_ACRESCER").asInteger() != 1;
}

// Puts the user back where typing resumes after a message: the product for a new item, the
// quantity for a stored one. In other states the focus stays where it is, as it does when the
// target edit cannot take it.
void TF_DigitacaoPedidoDetalheProduto::FocaEditAposMensagem() {
    if (!MainTable) return;
    if (item().state() == data::DatasetState::Insert) {
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
    } else if (item().state() == data::DatasetState::Edit) {
        if (DBEdit2->canFocus()) DBEdit2->setFocus();
    }
}

// ------------------------------------------------------------------ opening

void TF_DigitacaoPedidoDetalheProduto::FormShow() {
    TF_DetailGrid5::FormShow();
    aberturaItem();
}

// Prepares the window for the current item. It is separate from FormShow because B_NovoClick runs
// it again on a window that is already open, so each step has to set its state outright and not
// rely on what the former item left. The order of the steps matters: later ones read members set
// earlier and overwrite some of the enabled states.
void TF_DigitacaoPedidoDetalheProduto::aberturaItem() {
    data::Query& i = item();
    data::Query& p = pedido();
    TF_DigitacaoPedidoDetalhe& w = pedidoJanela();
    const bool novo = inserindo();
    // Goes first because it settles vSequencialTabelaPreco, which PermiteAlterarPreco reads
    // further down and the price lookups use later.
    configuraTabelaPreco();                                                    // 2
    const Value almoxarifado = U_KALDO::RetornaCampo("KALDO_VEN.PARAMETROS", "ALMOXARIFADO_PADRAO", "CODIGO_EMPRESA", "",
                                                     p.fieldValue("CODIGO_EMPRESA"));
    // The default warehouse counts only if it belongs to the order's company; otherwise the code
    // stays 0. It is set before CalculaMedia and Estoque_Vendas, which both pass it to the
    // database.
    Codigo_Almoxarifado = 0;                                                   // 3
    if (!almoxarifado.isNull() &&
        data::valueAsInteger(consulta::valor({"SELECT COUNT(*) FROM KALDO_MAT.V_ALMOXARIFADO",
                                              " WHERE ID_ALMOXARIFADO = :A AND CODIGO_EMPRESA = :E"},
                                             {{"A", almoxarifado}, {"E", p.fieldValue("CODIGO_EMPRESA")}})) > 0)
        Codigo_Almoxarifado = int(data::valueAsInteger(almoxarifado));
    // Taking the stored code as the old one makes a later exit from the product edit count as
    // "unchanged", so DBEdit1Exit does not reapply the product's defaults to an item that was
    // merely opened.
    Old_produto = i.fieldByName("CODIGO_PRODUTO").asString();                  // 4
    // The key is loaded before abreCota and CalculaMedia because both look the product up by this
    // member and not by the dataset field.
    sequencial_produto = i.fieldByName("SEQUENCIAL_PRODUTO").asFloat();        // 6
    w.old_sequencial_produto = sequencial_produto;
    if (!novo) abreCota();                                                     // 5
    Quantidade = i.fieldByName("QUANTIDADE").asFloat();
    PageControl1->setActivePage(tabGeral);                                     // 7
    AlteraPreco = PermiteAlterarPreco(vSequencialTabelaPreco);
    if (DBEdit1->enabled() && DBEdit1->canFocus()) DBEdit1->setFocus();
    // Rewrites the long unit codes to the letters the radio group knows: "UN" becomes "U" and "KG"
    // becomes "P". It has to precede the next statement, which tests for "P": an item stored with
    // "KG" would otherwise be taken for units. Only the edit state allows the write, so an item
    // being browsed keeps its code.
    if (i.state() == data::DatasetState::Edit) {                               // 8
        const std::string t = i.fieldByName("TIPO_UNIDADE_MEDIDA").asString();
        if (t == "UN") i.fieldByName("TIPO_UNIDADE_MEDIDA").setString("U");
        else if (t == "KG") i.fieldByName("TIPO_UNIDADE_MEDIDA").setString("P");
    }
    vUnidadeMedida = i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "P" ? "KG" : "UN";
    CalculaMedia();                                                            // 9
    // Sets the locks that follow from the order. The steps for stored items further down set some
    // of the same controls again, so moving this call below them would change the outcome.
    travasEdicao();                                                            // 10
    pnlComissao->setVisible(false);                                            // 11
    auto func = consulta::abre({"/*PRG#270*/ SELECT NVL(PERMITE_VISUALIZAR_COMISSAO, 0) PERMITE_VISUALIZAR_COMISSAO,",
                                "       MODO_ALTERACAO_COMISSAO, NVL(PERMITE_DESATIVAR_VALIDACAO, 0) PERMITE_DESATIVAR_VALIDACAO",
                                "  FROM KALDO_RH.FUNCIONARIO WHERE UPPER(USERNAME) = USER"});
    visualizaComissao_ = func->isEmpty() ? 0 : int(func->fieldByName("PERMITE_VISUALIZAR_COMISSAO").asInteger());
    // -1 stands for "no restriction recorded": ValidaPermissaoUsuario blocks reductions on 0 and
    // increases on 1, so any other number lets both through. A user without an employee row gets
    // the same treatment.
    modoComissao_ = func->isEmpty() || func->fieldByName("MODO_ALTERACAO_COMISSAO").isNull()
                        ? -1
                        : int(func->fieldByName("MODO_ALTERACAO_COMISSAO").asInteger());
    // Decides for stored items only. On a new item the panel stays hidden until a product is
    // entered, when comissaoDoProduto shows it under the same two conditions.
    if (i.state() == data::DatasetState::Edit)
        pnlComissao->setVisible(lista().parametroInt("ALTERA_COMISSAO_ITEM_PEDIDO") == 1 && visualizaComissao_ == 1);
    // a stored item keeps its own commission as the base of the change permission until its product is entered again
    OldComissao = novo ? 0 : i.fieldByName("COMISSAO").asFloat();
    pnlDesativarContrato->setVisible(!func->isEmpty() &&                       // 12
                                     func->fieldByName("PERMITE_DESATIVAR_VALIDACAO").asInteger() == 1);
    // A null answer becomes 0 through Nvl and hides the tab, so the criteria are seen only by
    // users whose flag is exactly 1.
    tabCriterioExpedicao->setTabVisible(                                       // 13
        data::valueAsInteger(U_KALDO::Nvl(consulta::valor({"/*PRG#270*/ SELECT VISUALIZA_CRITERIO_EXPEDICAO",
                                                           "  FROM KALDO_RH.FUNCIONARIO WHERE USERNAME = USER"}),
                                          Value(0))) == 1);
    AtualizaCriterioExpedicao();                                               // 14
    AtualizaDadosReserva();
    situacao_alteracao = 0;
    vVisualizaCriterioFat = int(data::valueAsInteger(U_KALDO::RetornaCampo(  // 15
        "KALDO_VEN.PARAMETROS", "NVL(HABILITA_CRITERIO_FATURAMENTO, 0)", "CODIGO_EMPRESA", "", p.fieldValue("CODIGO_EMPRESA"))));
    tabCriterioFaturamento->setTabVisible(vVisualizaCriterioFat == 1);
    lblDescricaoPreco->setCaption("");                                         // 16
    // At most one of the two stock boxes is shown, the quota or the commercial stock, depending on
    // what the order window validates. This must be settled before Estoque_Vendas is called just
    // below, since that method returns at once while the commercial box is hidden.
    const bool leitor = novo || i.fieldByName("MODO_EMBARQUE").asString() == "L";   // 17
    gbEstoqueVendas->setVisible(leitor && w.vValidarCotaEstoqueComercial);
    gbEstoqueComercial->setVisible(leitor && !w.vValidarCotaEstoqueComercial);
    if (novo) Q_Estoque_venda->close();
    else {
        Estoque_Vendas(i.fieldByName("CODIGO_PRODUTO").asString());
        i.fieldByName("QUANTIDADE").setDisplayFormat("###,###,##0.000");
    }
    // The slaughter destination applies to "CCO" products. A new item has no product yet, so the
    // controls normally start hidden and DBEdit1Exit decides again once a product is typed.
    const bool cco = i.fieldByName("TIPO_CLASSIFICACAO").asString() == "CCO";  // 18
    for (ui::Control* c : {static_cast<ui::Control*>(edtDestinoAbate), static_cast<ui::Control*>(B_DestinoAbate),
                           static_cast<ui::Control*>(lblDescDestinoAbate)})
        c->setVisible(cco);
    const bool simplificado = lista().ProcessoSimplificadoExpedicaoManual != 0;
    // Product, measure and expedition form identify a stored item and are locked on it. To change
    // the product, the user has to enter another item.
    const bool alterando = i.state() == data::DatasetState::Edit;              // 19
    rgFormaExpedicao->setEnabled(!alterando && !simplificado);
    rgTipoMedida->setEnabled(!alterando);
    DBEdit1->setEnabled(!alterando);
    B_Produto->setEnabled(!alterando);
    // Once something of the item has been expedited, the criteria that guided the expedition can
    // no longer be changed. The controls stay visible, so the values can still be read.
    const bool semExpedicao = i.fieldByName("EXPEDIDO").asInteger() <= 0;      // 20
    for (ui::Control* c : {static_cast<ui::Control*>(chkProducaoDia), static_cast<ui::Control*>(edtOrdemVenda),
                           static_cast<ui::Control*>(B_OrdemVenda), static_cast<ui::Control*>(lblDescOrdemVenda),
                           static_cast<ui::Control*>(edtDestinoAbate), static_cast<ui::Control*>(B_DestinoAbate),
                           static_cast<ui::Control*>(lblDescDestinoAbate), static_cast<ui::Control*>(btnIncluiCriterio),
                           static_cast<ui::Control*>(btnAlteraCriterio), static_cast<ui::Control*>(btnExcluiCriterio)})
        c->setEnabled(semExpedicao);
    // Arms the save again. B_GravaClick returns early while Gravou is true, and B_NovoClick sets
    // it to true just before calling this method, so without this reset the next new item could
    // not be saved with the button.
    Gravou = false;                                                            // 21
    pnlCliente->setVisible(w.vExigeInfPedidoCompraXML == 1);                   // 22
    pnlQtdeAuxiliar->setVisible(w.vExigeInfQtdeAuxiliar == 1 && i.fieldByName("MODO_EMBARQUE").asString() == "B");
    AplicaPermissaoEdicao();                                                   // 23
    ConfiguraAbaExportacao();
    // An item under a FIFO campaign takes its price from the lookup, so neither the campaign nor
    // the unit price can be typed. On a closed order the quantity is locked too. This comes after
    // the general locks so that none of them opens these edits again.
    if (i.fieldByName("ID_CAMPANHA_FIFO").asFloat() > 0) {                     // 24
        edtCampanha->setEnabled(false);
        DBEdit3->setEnabled(false);
        if (p.fieldByName("FECHADO").asInteger() == 1) DBEdit2->setEnabled(false);
        pnlCampanha->setVisible(true);
    }
    HabilitaFormaExpedicao();                                                  // 25
    if (simplificado) rgFormaExpedicao->setEnabled(false);
    // The first focus request, near the top, aims at the product edit. A stored item has that edit
    // locked by now, so the focus goes to the quantity, the first value that can be changed.
    if (alterando && DBEdit2->enabled() && DBEdit2->canFocus()) DBEdit2->setFocus();   // 26
}

// Sets the edit locks from the order's situation; the first case that fits decides and returns. A
// closed order or one derived from another locks everything typed, an order rebilled from a return
// locks the product but may leave the quantity open, and any other order is open. The last case
// enables each control explicitly, because the window may have been locked for the item shown
// before.
void TF_DigitacaoPedidoDetalheProduto::travasEdicao() {
    data::Query& p = pedido();
    data::Query& i = item();
    const bool simplificado = lista().ProcessoSimplificadoExpedicaoManual != 0;
    if (p.fieldByName("FECHADO").asInteger() == 1 || !p.fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull()) {
        for (ui::Control* c : {static_cast<ui::Control*>(DBEdit1), static_cast<ui::Control*>(rgTipoMedida),
                               static_cast<ui::Control*>(rgFormaExpedicao), static_cast<ui::Control*>(B_Produto),
                               static_cast<ui::Control*>(DBEdit2), static_cast<ui::Control*>(DBEdit3)})
            c->setEnabled(false);
        pnlRefaturamento->setVisible(false);
        pnlBotoesExportacao->setEnabled(false);
        return;
    }
    // Asked only when the first case did not apply, which spares closed orders the query. One link
    // to a return is enough, hence the count compared with 0.
    const bool refaturado = data::valueAsInteger(consulta::valor(
                                {"/*PRG#270*/ SELECT COUNT(*) FROM KALDO_VEN.DEVOLUCAO_PEDIDO_REFATURADO R",
                                 "  JOIN KALDO_VEN.DEVOLUCAO_PEDIDO D ON D.ID_DEVOLUCAO_PEDIDO = R.ID_DEVOLUCAO_PEDIDO",
                                 " WHERE R.SEQUENCIAL_PEDIDO = :P"},
                                {{"P", p.fieldValue("SEQUENCIAL_PEDIDO")}})) > 0;
    if (refaturado) {
        for (ui::Control* c : {static_cast<ui::Control*>(DBEdit1), static_cast<ui::Control*>(B_Produto),
                               static_cast<ui::Control*>(rgTipoMedida), static_cast<ui::Control*>(rgFormaExpedicao)})
            c->setEnabled(false);
        // A rebilled item sold by weight also needs its number of units, so the extra quantity
        // edit appears only for "P". Both quantities follow the same lock:
        // TRAVA_QTDE_ITEM_REFATURADO at 1 closes them together.
        pnlRefaturamento->setVisible(i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "P");
        const bool trava = i.fieldByName("TRAVA_QTDE_ITEM_REFATURADO").asInteger() == 1;
        DBEdit2->setEnabled(!trava);
        edtQuantidadeExpedido->setEnabled(!trava);
        return;
    }
    DBEdit1->setEnabled(true);
    rgTipoMedida->setEnabled(true);
    rgFormaExpedicao->setEnabled(!simplificado);
    B_Produto->setEnabled(true);
    DBEdit2->setEnabled(true);
    pnlRefaturamento->setVisible(false);
    pnlBotoesExportacao->setEnabled(true);
}

// Applies the order window's permission on top of the locks already set. It only takes rights away
// on the tabs, while the toolbar is switched both ways.
void TF_DigitacaoPedidoDetalheProduto::AplicaPermissaoEdicao() {
    TF_DigitacaoPedidoDetalhe& w = pedidoJanela();
    const bool livre = w.alterarPedido();
    // an order that may change keeps the locks the opening set on these tabs
    if (!livre)
        for (ui::TabSheet* t : {tabCriterioExpedicao, tabCriterioFaturamento, tabObservacao})
            U_KALDO::HabilitaControles(*t, false);
    U_KALDO::HabilitaControles(*ToolBar1, livre);
    // Outside the permission on purpose of the flow: the toolbar was just set as a whole, and the
    // window must still be possible to leave when nothing in it can be changed.
    B_Sair->setEnabled(true);
    if (w.pnlNotaDevolucao->visible()) rgFormaExpedicao->setEnabled(false);
}

// ------------------------------------------------------------------ saving and closing

void TF_DigitacaoPedidoDetalheProduto::B_NovoClick() {
    // Saves the current item and starts the next one. An empty product means there is nothing to
    // save, so the focus simply returns to it. The check of the indirect expedition quantity
    // stands outside the try below, so its abort reaches the caller instead of being absorbed.
    if (rtl::trim(DBEdit1->text()).empty()) {
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        return;
    }
    validaQuantidadeExpIndireta();
    DBEdit1->setEnabled(true);
    // The total is recomputed before saving because Grava stores whatever VALOR_TOTAL holds, and a
    // value typed last may not have passed through its exit handler yet.
    Valor_Total();
    if (item().fieldByName("ID_CAMPANHA_FIFO").asFloat() == 0) pnlCampanha->setVisible(false);
    // The steps depend on one another: Novo may run only after Grava has succeeded, and
    // aberturaItem reads the new, empty item. If one fails, the exception stops here, the user
    // stays in the window, the stock shown is refreshed and Gravou goes back to false so that
    // saving can be tried again.
    try {
        Grava();
        Novo();
        Gravou = true;
        aberturaItem();
    } catch (const std::exception&) {
        Estoque_Vendas(DBEdit1->text());
        Gravou = false;
    }
}

void TF_DigitacaoPedidoDetalheProduto::B_GravaClick() {
    // Moving the focus to the product makes the edit being left run its exit handler, so the last
    // value typed takes part in prices, totals and checks before the save.
    if (DBEdit1->canFocus()) {
        // the item typed is the one "Grava" stores and closes on
        struct Volta {
            // gravaFocando_ is true only while the focus moves. Leaving the price or commission
            // edit would otherwise reach AvancaProximoItem and click B_Novo, starting another item
            // in the middle of this save. The destructor clears the flag even if an exit handler
            // throws.
            bool& b;
            ~Volta() { b = false; }
        } volta{gravaFocando_ = true};
        DBEdit1->setFocus();
    }
    // The focus change above can itself save, since DBEdit3Exit clicks this button for a stored
    // item. Gravou is then already true and the item must not be saved a second time.
    if (Gravou) return;
    // Tests both the edit's text and the field, because either may hold the product alone. Only
    // when both are empty is there nothing to save; the abort then ends the click after the
    // message has been shown.
    if (rtl::trim(DBEdit1->text()).empty() && item().fieldByName("CODIGO_PRODUTO").asString().empty()) {
        ui::messageDlg("Informe os dados antes de gravar !", MsgType::Warning, ui::Buttons_OK);
        FocaEditAposMensagem();
        throw rtl::Abort();
    }
    validaQuantidadeExpIndireta();
    Valor_Total();
    // Raised before the inherited save, so a second click raised while it runs returns at the test
    // above. A failure of any kind lowers it again and passes the exception on; the stock is
    // reread first, since it may be the reason for the refusal.
    Gravou = true;
    try {
        TF_DetailGrid5::B_GravaClick();
    } catch (...) {
        if (!rtl::trim(DBEdit1->text()).empty()) Estoque_Vendas(DBEdit1->text());
        Gravou = false;
        throw;
    }
}

// Drops the pending changes of the order's items before closing. The order of the two calls
// counts: FormClose checks the item and the inherited close looks at it, and both should meet the
// state left after the cancellation.
void TF_DigitacaoPedidoDetalheProduto::B_SairClick() {
    pedidoJanela().Q_Item_Pedido->cancelUpdates();
    close();
}

// Closing has two chances to be refused. An Abort from the quantity check keeps the window open,
// and so does the inherited close when it answers None; the work on the order window below is done
// only after both have agreed. Other exceptions are not caught here.
void TF_DigitacaoPedidoDetalheProduto::FormClose(ui::CloseAction& action) {
    try {
        validaQuantidadeExpIndireta();
    } catch (const rtl::Abort&) {
        action = ui::CloseAction::None;
        return;
    }
    TF_DetailGrid5::FormClose(action);
    if (action == ui::CloseAction::None) return;
    TF_DigitacaoPedidoDetalhe& w = pedidoJanela();
    if (data::Field* f = item().findField("QUANTIDADE")) f->setDisplayFormat("###,###,##0.000");
    w.inseriu = true;
    // The controls are tried in order and the first that accepts the focus gets it, so a closed or
    // locked order, where the first edits may be disabled, still receives the focus somewhere.
    for (ui::Control* c : {static_cast<ui::Control*>(w.DBEdit1), static_cast<ui::Control*>(w.dbEquipeVenda),
                           static_cast<ui::Control*>(w.Panel_AgenteCliente), static_cast<ui::Control*>(w.PageControl1)})
        if (c->canFocus()) {
            c->setFocus();
            break;
        }
    // Rereads the items of the order window, but not while the item is still being inserted or
    // edited, as reopening the dataset would lose that pending row.
    if (!editandoItem()) w.abreItens();
}

// Moves on to a new item by clicking B_Novo, which also saves the current one. It needs an item
// being inserted, a typed product and an enabled product edit, and it holds back while
// B_GravaClick is moving the focus, because that save is meant to end on the current item.
void TF_DigitacaoPedidoDetalheProduto::AvancaProximoItem(bool avanca) {
    if (avanca && !gravaFocando_ && !rtl::trim(DBEdit1->text()).empty() && DBEdit1->enabled() && inserindo()) B_Novo->click();
}

void TF_DigitacaoPedidoDetalheProduto::FormKeyDown(int& key) {
    if (key == ui::key::F3) {
        // Pairs each searchable edit with its button, so F3 works like a click on the button
        // beside the focused edit. A disabled button is skipped, which keeps the locks in force
        // for the keyboard too. A new searchable edit only needs a pair here.
        const std::pair<ui::Control*, ui::Button*> pesquisas[] = {
            {DBEdit1, B_Produto}, {edtProdutoFaturamento, B_ProdutoFaturamento}, {DBEdit6, B_UnidadeFaturamento},
            {edtOrdemVenda, B_OrdemVenda}, {edtDestinoAbate, B_DestinoAbate}, {edtCampanha, B_Campanha}};
        for (auto [edit, botao] : pesquisas)
            if (activeControl() == edit && botao->enabled()) botao->click();
        return;
    }
    // Enter on an empty product is how the user ends a run of items. The key is zeroed so that it
    // is not processed further, and the exit button then discards the blank item and closes.
    if (key == ui::key::Enter && activeControl() == DBEdit1 && rtl::trim(DBEdit1->text()).empty()) {
        setKeyPreview(false);
        key = 0;
        B_Sair->click();
    }
}

// ------------------------------------------------------------------ product entry

void TF_DigitacaoPedidoDetalheProduto::DBEdit1Enter() {
    // Keeps the code as it was before typing. DBEdit1Exit compares with it to tell a new product
    // from a mere pass through the edit, and only a new product replaces defaults and price.
    Old_produto = item().fieldByName("CODIGO_PRODUTO").asString();
    DBEdit3->setEnabled(true);
}

void TF_DigitacaoPedidoDetalheProduto::B_ProdutoClick() {
    if (!B_Produto->enabled()) return;
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
    data::Query& p = pedido();
    // Offers only what DBEdit1Exit would accept: products of the representative's lines that have
    // a price in the table in force. The two places repeat the same extra conditions for "CO"
    // tables and return notes, so a change to one must be made in the other.
    std::string sql = "SELECT SUBSTR(P.DESCRICAO, 1, 70) \"Descrição\", P.CODIGO_PRODUTO \"Código\""
                      "  FROM KALDO_VEN.PRODUTO P"
                      "  JOIN KALDO_VEN.LINHA_REPRESENTANTE L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA"
                      "  JOIN KALDO_VEN.ITEM_PRECO IP ON IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO"
                      " WHERE L.CODIGO_REPRESENTANTE = :REPRESENTANTE AND IP.SEQUENCIAL_TABELA_PRECO = :TABELA";
    std::vector<std::pair<std::string, Value>> valores = {{"REPRESENTANTE", p.fieldValue("CODIGO_REPRESENTANTE")},
                                                          {"TABELA", Value(vSequencialTabelaPreco)}};
    if (p.fieldByName("TIPO_PRECO").asString() == "CO") {
        sql += " AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO";
        valores.push_back({"CONDICAO", p.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO")});
    }
    if (p.fieldByName("NOTA_DEVOLUCAO").asFloat() > 0) {
        sql += " AND P.CODIGO_MATERIAL IN (SELECT CODIGO_MATERIAL FROM KALDO_MAT.ITEM_ENTRADA"
               " WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA)";
        valores.push_back({"NOTA", p.fieldValue("NOTA_DEVOLUCAO")});
    }
    // A product can have several price rows in one table, for instance one per payment condition.
    // The grouping folds them into a single line of the list.
    sql += " GROUP BY SUBSTR(P.DESCRICAO, 1, 70), P.CODIGO_PRODUTO ORDER BY 1";
    Value v = orders::pesquisa(sql, 2, 3, 1, valores);
    if (v.isNull()) return;
    // Choosing from the list writes the field directly, which does not raise the edit's exit
    // event, so the handler is called by hand. The item must be in an editing state first, both
    // for the write and because DBEdit1Exit returns at once otherwise.
    if (!editandoItem()) item().edit();
    item().fieldByName("CODIGO_PRODUTO").setString(data::valueAsString(v));
    DBEdit1Exit();
}

// Checks the typed product and fills in what follows from it. The checks run from price table to
// representative's line to material block, and each one that fails stops before price and stock
// are touched. After them, line and product keys are stored first, since the price, the commission
// and the quota all read them. An empty code skips the product part but still passes through
// commission, campaign and expedition form.
void TF_DigitacaoPedidoDetalheProduto::DBEdit1Exit() {
    data::Query& i = item();
    data::Query& p = pedido();
    TF_DigitacaoPedidoDetalhe& w = pedidoJanela();
    if (!editandoItem()) return;
    // The quota on screen belongs to the former product, so it is emptied before any check.
    // abreCota opens it again only after the new product has been accepted.
    Q_Disponibilidade->close();                                                // 1
    const std::string codigo = rtl::trim(i.fieldByName("CODIGO_PRODUTO").asString());
    if (!codigo.empty()) {
        New_produto = codigo;                                                  // 3
        std::vector<std::string> sql = {
            "/*PRG#270*/ SELECT COUNT(*) FROM KALDO_VEN.PRODUTO P",
            "  JOIN KALDO_VEN.ITEM_PRECO IP ON IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
            " WHERE P.CODIGO_PRODUTO = :CODIGO AND IP.SEQUENCIAL_TABELA_PRECO = :TABELA"};
        const bool porCondicao = p.fieldByName("TIPO_PRECO").asString() == "CO";
        const bool devolucao = p.fieldByName("NOTA_DEVOLUCAO").asFloat() > 0;
        // A "CO" table prices each payment condition separately, so having some price in the table
        // is not enough: there must be one for the order's condition. With a return note, the
        // product's material must also appear on that note.
        if (porCondicao) sql.push_back("   AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO");
        if (devolucao)
            sql.push_back("   AND P.CODIGO_MATERIAL IN (SELECT CODIGO_MATERIAL FROM KALDO_MAT.ITEM_ENTRADA"
                          " WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA)");
        auto q = std::make_unique<data::Query>();
        q->sql = sql;
        q->paramByName("CODIGO").setString(codigo);
        q->paramByName("TABELA").setFloat(vSequencialTabelaPreco);
        if (porCondicao) q->paramByName("CONDICAO").setValue(p.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO"));
        if (devolucao) q->paramByName("NOTA").setValue(p.fieldValue("NOTA_DEVOLUCAO"));
        q->open();
        // Code and name are cleared before the message, so the refused product cannot be saved
        // from the item. The abort then ends whatever was running, such as a save that moved the
        // focus here.
        if (q->fields().at(0)->asInteger() == 0) {                             // 4
            i.fieldByName("CODIGO_PRODUTO").clear();
            i.fieldByName("NOME").clear();
            if (DBEdit1->canFocus()) DBEdit1->setFocus();
            ui::messageDlg("Este produto não pertence à tabela de preço selecionada ! ", MsgType::Warning, ui::Buttons_OK);
            throw rtl::Abort();
        }
        auto prod = consulta::abre(
            {"/*PRG#270*/ SELECT P.SEQUENCIAL_PRODUTO, P.DESCRICAO, P.SEQUENCIAL_LINHA, P.CODIGO_MATERIAL,",
             "       P.TIPO_UNIDADE_EXPEDICAO, P.FORMA_EXPEDICAO_PADRAO, P.PERMITE_CARREGAR_PRODUCAO_DIA, P.TIPO_CLASSIFICACAO,",
             "       NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE, U.DESCRICAO DESC_UNIDADE, M.TIPO_MATERIAL",
             "  FROM KALDO_VEN.PRODUTO P",
             "  LEFT JOIN KALDO_MAT.UNIDADE_MEDIDA U",
             "    ON U.CODIGO_UNIDADE_MEDIDA = NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA)",
             "  LEFT JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
             " WHERE P.CODIGO_PRODUTO = :CODIGO"},
            {{"CODIGO", Value(codigo)}});
        // The product's defaults are copied only to a new item whose code has really changed.
        // Passing through the edit again with the same code leaves the user's own choice of
        // measure and expedition form alone, and items of an order tied to a return note are left
        // out altogether.
        if (inserindo() && New_produto != Old_produto && p.fieldByName("NOTA_DEVOLUCAO").isNull()) {   // 5
            std::string modo;
            // The first case that fits gives the expedition form. Material type "S" or the
            // simplified process forces "B" and locks the choice; a visible referenced note also
            // gives "B"; otherwise the product's default counts, where "L" stays "L" and anything
            // else, null included, becomes "B".
            if (prod->fieldByName("TIPO_MATERIAL").asString() == "S" || lista().ProcessoSimplificadoExpedicaoManual != 0) {
                rgFormaExpedicao->setEnabled(false);
                modo = "B";
            } else if (tabExportacao->tabVisible() && gbNotaReferenciada->visible()) {
                modo = "B";
            } else {
                modo = prod->fieldByName("FORMA_EXPEDICAO_PADRAO").asString() == "L" ? "L" : "B";
            }
            i.fieldByName("MODO_EMBARQUE").setString(modo);
            i.fieldByName("DESC_UNIDADE_PRODUTO").setValue(prod->fieldValue("DESC_UNIDADE"));
            i.fieldByName("TIPO_UNIDADE_MEDIDA").setValue(prod->fieldValue("TIPO_UNIDADE_EXPEDICAO"));
            i.fieldByName("CODIGO_UNIDADE_MEDIDA").setValue(prod->fieldValue("UNIDADE"));
        }
        const bool linhaLiberada =                                             // 6
            data::valueAsInteger(consulta::valor({"/*PRG#270*/ SELECT COUNT(*) FROM KALDO_VEN.LINHA_REPRESENTANTE",
                                                  " WHERE SEQUENCIAL_LINHA = :L AND CODIGO_REPRESENTANTE = :R"},
                                                 {{"L", prod->fieldValue("SEQUENCIAL_LINHA")},
                                                  {"R", p.fieldValue("CODIGO_REPRESENTANTE")}})) > 0;
        // Unlike the price table check, this ends with a plain return: the code is cleared and the
        // focus goes back, but the action that caused the exit is not aborted. Price, stock and
        // commission keep their values.
        if (!linhaLiberada) {
            ui::messageDlg("Este produto pertence a uma linha que não está liberada para o agente.\r"
                           "Verifique as preferências do cadastro do agente.",
                           MsgType::Warning, ui::Buttons_OK);
            i.fieldByName("CODIGO_PRODUTO").clear();
            if (DBEdit1->canFocus()) DBEdit1->setFocus();
            return;
        }
        // Applies to new and stored items alike. When the new product is not "CCO", the
        // destination is cleared along with hiding its controls; otherwise a value chosen for the
        // former product would be saved unseen.
        if (codigo != Old_produto) {                                           // 7
            i.fieldByName("PERMITE_CARREGAR_PRODUCAO_DIA").setValue(prod->fieldValue("PERMITE_CARREGAR_PRODUCAO_DIA"));
            const bool cco = prod->fieldByName("TIPO_CLASSIFICACAO").asString() == "CCO";
            for (ui::Control* c : {static_cast<ui::Control*>(edtDestinoAbate), static_cast<ui::Control*>(B_DestinoAbate),
                                   static_cast<ui::Control*>(lblDescDestinoAbate)})
                c->setVisible(cco);
            if (!cco) {
                i.fieldByName("ID_DESTINO_ABATE").clear();
                i.fieldByName("DESCRICAO_DESTINO_ABATE").clear();
            }
        }
        i.fieldByName("NOME").setValue(prod->fieldValue("DESCRICAO"));        // 8
        // Only the latest entry of the material's history counts, so a block followed by a release
        // does not stop the item. The ordering sits in an inner query because Oracle assigns
        // ROWNUM before sorting; in a single query the row kept would be an arbitrary one. Entries
        // without a date go last.
        const std::string bloqueio = data::valueAsString(consulta::valor(      // 9
            {"/*PRG#270*/ SELECT TIPO FROM (SELECT TIPO FROM KALDO_MAT.HISTORICO_BLOQUEIO_MATERIAL",
             " WHERE CODIGO_MATERIAL = :M ORDER BY DATA DESC NULLS LAST) WHERE ROWNUM = 1"},
            {{"M", prod->fieldValue("CODIGO_MATERIAL")}}));
        if (bloqueio == "B") {
            ui::messageBox("Não é possível realizar esta operação com um material bloqueado", "Material bloqueado",
                           MsgType::Warning, ui::Buttons_OK);
            if (DBEdit1->canFocus()) DBEdit1->setFocus();
            throw rtl::Abort();
        }
        // The line and the product key must be in place before RetornaPrecoProduto runs below,
        // since the price rows are looked up with both of them.
        w.sequencial_linha = prod->fieldByName("SEQUENCIAL_LINHA").asFloat(); // 10
        sequencial_produto = prod->fieldByName("SEQUENCIAL_PRODUTO").asFloat(); // 11
        i.fieldByName("SEQUENCIAL_PRODUTO").setFloat(sequencial_produto);
        abreCota();
        // 12: the unit price on product entry
        if (lista().vQtdeNegociadaPorItem) {
            // With quantities negotiated per item the price is looked up on each exit. Otherwise a
            // new item gets the looked-up price only if the user may not set it. On a stored item
            // a changed product takes a new price, while an unchanged one is priced only if its
            // price is empty and not the user's to set.
            i.fieldByName("VALOR_UNITARIO").setFloat(RetornaPrecoProduto(codigo));
        } else if (inserindo()) {
            if (w.vExigeInfQtdeAuxiliar == 1) i.fieldByName("CODIGO_UNIDADE_MEDIDA").setValue(prod->fieldValue("UNIDADE"));
            if (!precoDoUsuario()) i.fieldByName("VALOR_UNITARIO").setFloat(RetornaPrecoProduto(codigo));
        } else if ((!precoDoUsuario() && i.fieldByName("VALOR_UNITARIO").isNull()) || codigo != Old_produto) {
            i.fieldByName("VALOR_UNITARIO").setFloat(RetornaPrecoProduto(codigo));
        }
    }
    comissaoDoProduto();                                                       // 13
    if (!codigo.empty()) Estoque_Vendas(codigo);                               // 14
    // Suggests the customer's own code for this product from the latest other order of the same
    // customer and company that has one. It is tried only while the field is empty, so a code
    // already typed is kept.
    if (w.vExigeInfPedidoCompraXML == 1 && !codigo.empty() && i.fieldByName("CODIGO_PRODUTO_CLIENTE").isNull()) {   // 15
        Value anterior = consulta::valor(
            {"/*PRG#270*/ SELECT CODIGO_PRODUTO_CLIENTE FROM (SELECT I.CODIGO_PRODUTO_CLIENTE",
             "  FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
             " WHERE P.CODIGO_CLIENTE = :C AND P.CODIGO_EMPRESA = :E AND P.SEQUENCIAL_PEDIDO <> :P",
             "   AND I.SEQUENCIAL_PRODUTO = :PR AND I.CODIGO_PRODUTO_CLIENTE IS NOT NULL",
             " ORDER BY P.SEQUENCIAL_PEDIDO DESC, I.SEQUENCIAL_ITEM_PEDIDO DESC) WHERE ROWNUM = 1"},
            {{"C", p.fieldValue("CODIGO_CLIENTE")},
             {"E", p.fieldValue("CODIGO_EMPRESA")},
             {"P", p.fieldValue("SEQUENCIAL_PEDIDO")},
             {"PR", Value(sequencial_produto)}});
        if (!anterior.isNull()) i.fieldByName("CODIGO_PRODUTO_CLIENTE").setValue(anterior);
    }
    ofereceCampanha();                                                         // 16
    HabilitaFormaExpedicao();                                                  // 17
    ui::driver().processMessages();                                            // 18
}

int TF_DigitacaoPedidoDetalheProduto::RetornaBloqueioFormaExpedicao(const Value& empresa) {
    return int(data::valueAsInteger(U_KALDO::Nvl(
        U_KALDO::RetornaCampo("KALDO_VEN.PARAMETROS", "BLOQUEIA_FORMA_EXPEDICAO", "CODIGO_EMPRESA", "", empresa), Value(0))));
}

bool TF_DigitacaoPedidoDetalheProduto::PermiteAlterarFormaExpedicao() {
    data::Query& p = pedido();
    // Two levels decide. If the company blocks the expedition form, only users listed for that
    // company may change it, and the order's own flag is not consulted. If it does not, the
    // order's flag decides, and an order dataset without that column counts as not blocked.
    if (RetornaBloqueioFormaExpedicao(p.fieldValue("CODIGO_EMPRESA")) == 1)
        return data::valueAsInteger(consulta::valor({"/*PRG#270*/ SELECT COUNT(*) FROM KALDO_VEN.USUARIO_FORMA_EXPEDICAO",
                                                     " WHERE UPPER(USUARIO) = UPPER(USER) AND CODIGO_EMPRESA = :E"},
                                                    {{"E", p.fieldValue("CODIGO_EMPRESA")}})) > 0;
    const data::Field* f = p.findField("BLOQUEIA_FORMA_EXPEDICAO");
    return !f || f->asInteger() == 0;
}

void TF_DigitacaoPedidoDetalheProduto::HabilitaFormaExpedicao() {
    if (lista().ProcessoSimplificadoExpedicaoManual != 0) rgFormaExpedicao->setEnabled(false);
    else rgFormaExpedicao->setEnabled(PermiteAlterarFormaExpedicao());
}

void TF_DigitacaoPedidoDetalheProduto::rgFormaExpedicaoClick() {
    // Shows the auxiliary quantity only for manual expedition, and only where the order window
    // requires it. Under the simplified process the choice is locked again instead, and the panel
    // stays as it is.
    if (rgFormaExpedicao->value() == "L") {
        pnlQtdeAuxiliar->setVisible(false);
        return;
    }
    if (lista().ProcessoSimplificadoExpedicaoManual != 0) {
        rgFormaExpedicao->setEnabled(false);
        return;
    }
    if (pedidoJanela().vExigeInfQtdeAuxiliar == 1) pnlQtdeAuxiliar->setVisible(true);
}

void TF_DigitacaoPedidoDetalheProduto::rgTipoMedidaClick() {
    // A quantity has no meaning once its measure changes, 10 units not being 10 kilos, so it has
    // to be typed again.
    if (editandoItem()) item().fieldByName("QUANTIDADE").clear();
}

void TF_DigitacaoPedidoDetalheProduto::rgTipoMedidaExit() {
    data::Query& i = item();
    if (editandoItem()) {
        i.fieldByName("QUANTIDADE").setDisplayFormat("###,###,##0.000");
        // The measure is kept in three forms that must agree: "U" or "P" in the item, the
        // description shown beside the quantity, and "UN" or "KG" in vUnidadeMedida. CalculaMedia
        // follows because the average changes its meaning with the measure.
        const bool unidade = i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "U";
        i.fieldByName("DESC_UNIDADE").setString(unidade ? "UNIDADE" : "QUILOS");
        vUnidadeMedida = unidade ? "UN" : "KG";
        CalculaMedia();
        i.fieldByName("NOME").setValue(U_KALDO::RetornaCampo("KALDO_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO", "",
                                                             Value(rtl::trim(DBEdit1->text()))));
    }
}

// ------------------------------------------------------------------ price, total, average

bool TF_DigitacaoPedidoDetalheProduto::PermiteAlterarPreco(double tabela) {
    // Altering the price is allowed unless the table's type forbids it. A table without a type, a
    // type with no setting and a table that is not found all end as allowed: the first two through
    // the NVL, the last through the null test.
    Value v = consulta::valor({"/*PRG#270*/ SELECT NVL(T.PERMITIR_ALTERAR_PRECO, 1) FROM KALDO_VEN.TABELA_PRECO TP",
                               "  LEFT JOIN KALDO_VEN.TIPO_TABELA T ON T.ID_TIPO_TABELA = TP.ID_TIPO_TABELA",
                               " WHERE TP.SEQUENCIAL_TABELA_PRECO = :T"},
                              {{"T", Value(tabela)}});
    return v.isNull() || data::valueAsInteger(v) == 1;
}

// Works out the item's average and leaves it in three members and a label. xPeso feeds
// Valor_Total, MediaQuantidade and MediaPeso hold the item's units and weight, and
// RetornaPrecoProduto reads the figure back from lbMedia's caption, so the caption is more than
// display. sequencial_produto and Codigo_Almoxarifado must be set before the call.
void TF_DigitacaoPedidoDetalheProduto::CalculaMedia() {
    data::Query& i = item();
    xPeso = 0;
    MediaQuantidade = 0;
    auto exp = consulta::abre({"/*PRG#270*/ SELECT NVL(SUM(NVL(QUANTIDADE_PESO, 0)), 0) PESO,",
                               "       NVL(SUM(NVL(QUANTIDADE_EXPEDIDO, 0)), 0) UNIDADES",
                               "  FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :I"},
                              {{"I", i.fieldValue("SEQUENCIAL_ITEM_PEDIDO")}});
    const double peso = exp->fieldByName("PESO").asFloat(), unidades = exp->fieldByName("UNIDADES").asFloat();
    xPeso = peso;
    const bool porUnidade = i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "U";
    const bool kg = i.fieldByName("CODIGO_UNIDADE_MEDIDA").asString() == "KG";
    // With a complete shipment the real figures replace the estimate. For 250 kg in 20 units, an
    // item sold by unit in KG shows 250 / 20 = 12,500 and keeps 12.5 in xPeso; one sold by weight
    // shows 20 units and keeps the whole 250 in xPeso. Requiring both sums to be nonzero also
    // rules out a division by zero.
    if (i.fieldByName("EXPEDIDO_ITEM").asInteger() == 1 && peso != 0 && unidades != 0) {
        if (porUnidade) {
            lbTituloMedia->setCaption("Peso Médio :");
            if (!kg) lbMedia->setCaption("0,000");
            else {
                xPeso = peso / unidades;
                lbMedia->setCaption(rtl::formatFloat(",0.000", xPeso));
            }
        } else {
            lbTituloMedia->setCaption("Unidade Média :");
            MediaQuantidade = int(unidades);
            lbMedia->setCaption(rtl::formatFloat(",0", MediaQuantidade));
        }
    } else {
        // Without shipments the weight per unit is an estimate. Companies that reserve stock use
        // the average the package gives for the warehouse, and fall back to the product's net
        // weight when that is 0; the others use the net weight directly.
        const bool reservado = lista().parametroInt("UTILIZA_ESTOQUE_RESERVADO") == 1;
        Value v;
        if (!reservado)
            v = U_KALDO::RetornaCampo("KALDO_VEN.PRODUTO", "PESO_LIQUIDO", "SEQUENCIAL_PRODUTO", "", Value(sequencial_produto));
        else
            v = consulta::valor({"SELECT KALDO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO(:P, :E, TRUNC(SYSDATE), :A) FROM DUAL"},
                                {{"P", Value(sequencial_produto)},
                                 {"E", pedido().fieldValue("CODIGO_EMPRESA")},
                                 {"A", Value(Codigo_Almoxarifado)}});
        xPeso = numero(v);
        if (xPeso == 0 && reservado)
            xPeso = numero(
                U_KALDO::RetornaCampo("KALDO_VEN.PRODUTO", "PESO_LIQUIDO", "SEQUENCIAL_PRODUTO", "", Value(sequencial_produto)));
        if (porUnidade) {
            lbTituloMedia->setCaption("Peso Médio :");
            lbMedia->setCaption(kg ? rtl::formatFloat(",0.000", xPeso) : "0,000");
        } else {
            lbTituloMedia->setCaption("Unidade Média :");
            MediaQuantidade = orders::mediaQuantidade(i.fieldByName("QUANTIDADE").asFloat(), xPeso);
            lbMedia->setCaption(rtl::formatFloat(",0", MediaQuantidade));
        }
    }
    // Brings the quantity to weight whatever the measure: 20 units at 12.5 give 250, while an item
    // sold by weight already states it.
    MediaPeso = porUnidade ? i.fieldByName("QUANTIDADE").asFloat() * xPeso : i.fieldByName("QUANTIDADE").asFloat();
}

double TF_DigitacaoPedidoDetalheProduto::RetornaPrecoProduto(const std::string&) {
    data::Query& i = item();
    lblDescricaoPreco->setCaption("");
    // The factor is the average on screen. If it is missing or zero, it is calculated once more,
    // and if that still gives nothing, as for a unit item not measured in KG whose label shows
    // 0,000, the factor becomes 1 so that the quantity is passed on unchanged.
    double fator = rtl::strToFloatDef(lbMedia->caption(), 0);
    if (fator <= 0) {
        CalculaMedia();
        fator = rtl::strToFloatDef(lbMedia->caption(), 0);
    }
    if (fator <= 0) fator = 1;
    double peso, prevista;
    // With the negotiated quantity spread over a mix of products, the item's own weight does not
    // pick the price: the larger of the two totals does, so 300 and 500 give 500. Otherwise the
    // item's weight counts: 10 units at a factor of 12.5 give 125, and 125 typed as weight stays
    // 125.
    if (lista().vExibirQtdeNegociadaMixProduto) {
        peso = 0;
        prevista = std::max(i.fieldByName("TOTAL_QUANTIDADE_ITEM").asFloat(), pedido().fieldByName("QUANTIDADE_PREVISTA").asFloat());
    } else {
        const double q = i.fieldByName("QUANTIDADE").asFloat();
        peso = i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "P" ? q * fator : q;
        prevista = 0;
    }
    // The order window fetches the candidate prices and precoProduto picks from them. The product
    // is identified by sequencial_produto, which therefore has to be current. Besides returning
    // the price, the call records the table price and shows the price's description.
    const orders::PrecoProduto p = orders::precoProduto(pedidoJanela().precosDoItem(
        Value(vSequencialTabelaPreco), Value(sequencial_produto), Value(pedidoJanela().sequencial_linha), peso, prevista,
        i.fieldValue("SEQUENCIAL_ITEM_PEDIDO"), i.fieldValue("ID_CAMPANHA_FIFO")));
    v_preco_tabela = p.precoTabela;
    lblDescricaoPreco->setCaption(p.descricao);
    return p.preco;
}

void TF_DigitacaoPedidoDetalheProduto::Valor_Total() {
    // CalculaMedia goes first because the total below uses xPeso, which depends on quantity and
    // measure as they are now. The method also puts the item into edit state if needed, so calling
    // it may turn a browsed item into one with changes.
    CalculaMedia();
    data::Query& i = item();
    if (!editandoItem()) i.edit();
    const double total = orders::valorTotalItem(
        i.fieldByName("VALOR_UNITARIO").asFloat(), i.fieldByName("QUANTIDADE").asFloat(), i.fieldByName("DESCONTO").asFloat(),
        i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "P", i.fieldByName("CODIGO_UNIDADE_MEDIDA").asString(), xPeso,
        pedidoJanela().totalEmMoedaEstrangeira());
    i.fieldByName("VALOR_TOTAL").setFloat(total);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Enter() {
    if (rtl::trim(DBEdit1->text()).empty() && DBEdit1->canFocus()) DBEdit1->setFocus();
    // Records the quantity before typing, so that DBEdit2Exit can tell whether it has changed.
    // Without a product there is nothing to price, so the focus is first sent back to the product.
    Old_quantidade = item().fieldByName("QUANTIDADE").asFloat();
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Exit() {
    data::Query& i = item();
    // The check against what has been shipped comes before everything else and throws when the
    // quantity is too low, so no price or total is worked out from a refused quantity.
    if (activeControl()) VerificaExpedicao();
    New_quantidade = i.fieldByName("QUANTIDADE").asFloat();
    // An unchanged quantity ends here. Tabbing through the edit therefore neither looks the price
    // up again nor puts the item's total through a new calculation.
    if (!editandoItem() || New_quantidade == Old_quantidade) return;
    const std::string codigo = rtl::trim(DBEdit1->text());
    // The price can depend on the quantity, so it may have to be looked up again. Negotiated
    // quantities do so in any case; a new item does when auxiliary quantities are in use and the
    // price is not the user's; a stored item only when it has no price. The campaign test further
    // down applies whatever was decided here.
    if (lista().vQtdeNegociadaPorItem) i.fieldByName("VALOR_UNITARIO").setFloat(RetornaPrecoProduto(codigo));
    else if (inserindo()) {
        if (pedidoJanela().vExigeInfQtdeAuxiliar == 1 && !precoDoUsuario())
            i.fieldByName("VALOR_UNITARIO").setFloat(RetornaPrecoProduto(codigo));
    } else if (!precoDoUsuario() && i.fieldByName("VALOR_UNITARIO").isNull()) {
        i.fieldByName("VALOR_UNITARIO").setFloat(RetornaPrecoProduto(codigo));
    }
    if (i.fieldByName("ID_CAMPANHA_FIFO").asFloat() != 0) i.fieldByName("VALOR_UNITARIO").setFloat(RetornaPrecoProduto(codigo));
    Valor_Total();
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit3Exit() {
    Valor_Total();
    // The price is the last value typed when the commission panel is hidden, so leaving it
    // finishes the item: a stored one is saved, a new one is saved and followed by the next. With
    // the panel visible, edtComissaoExit does this instead. A missing price or quantity, or a
    // visible export tab, leaves the item open.
    if (pnlComissao->visible()) return;
    data::Query& i = item();
    if (i.fieldByName("VALOR_UNITARIO").asFloat() > 0 && i.fieldByName("QUANTIDADE").asFloat() > 0 &&
        !tabExportacao->tabVisible()) {
        if (!DBEdit1->enabled()) DBEdit1->setEnabled(B_Produto->enabled());
        if (i.state() == data::DatasetState::Edit) B_Grava->click();
        else AvancaProximoItem(true);
    }
}

void TF_DigitacaoPedidoDetalheProduto::edtComissaoExit() {
    Valor_Total();
    // AvancaProximoItem does nothing while the product edit is disabled, so it is enabled first.
    if (!DBEdit1->enabled()) DBEdit1->setEnabled(true);
    AvancaProximoItem(true);
}

// ------------------------------------------------------------------ price table and commission

void TF_DigitacaoPedidoDetalheProduto::configuraTabelaPreco() {
    // Settles which price table the item's prices come from. The order's table is the starting
    // value and stays in force when items may not have their own table or when the list offers
    // none.
    data::Query& p = pedido();
    vMultiTabelaAppPedido = data::valueAsString(U_KALDO::ConfigValue("MULTI_TABELA_APP_PEDIDO")) == "1";
    pnlTabelaPreco->setVisible(vMultiTabelaAppPedido);
    vSequencialTabelaPreco = p.fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat();
    if (!vMultiTabelaAppPedido) return;
    std::string sql;
    pedidoJanela().alimentaSqlTabelaPreco("P", sql);
    Q_TabelaPreco->close();
    Q_TabelaPreco->sql = {"SELECT TMP.* FROM (" + sql + ") TMP WHERE TMP.VARIACAO_UNIDADE_VENDIDA = :VARIACAO_UNIDADE_VENDIDA"};
    // The extra filter and its parameter go together: the condition is added only when the order
    // varies by units sold, and the parameter exists only once the text contains it.
    if (p.fieldByName("VARIACAO_UNIDADE_VENDIDA").asInteger() == 1) {
        Q_TabelaPreco->sql.add(" AND TMP.TIPO_QTDE_NEGOCIADA = :TIPO_QTDE_NEGOCIADA");
        Q_TabelaPreco->paramByName("TIPO_QTDE_NEGOCIADA").setValue(p.fieldValue("TIPO_QTDE_NEGOCIADA"));
    }
    Q_TabelaPreco->paramByName("VARIACAO_UNIDADE_VENDIDA").setValue(p.fieldValue("VARIACAO_UNIDADE_VENDIDA"));
    // The order window supplies values for every parameter its SQL might use, and the text it
    // built may contain only some of them. Names not found among the query's parameters are passed
    // over.
    for (auto& [nome, valor] : pedidoJanela().valoresTabelaPreco())
        if (auto* prm = Q_TabelaPreco->params().find(nome)) prm->setValue(valor);
    Q_TabelaPreco->open();
    if (inserindo()) {
        cbTabelaPreco->setEnabled(true);
        // the list's table, the order's when offered: the one the item's prices follow
        Q_TabelaPreco->locate("SEQUENCIAL_TABELA_PRECO", {p.fieldValue("SEQUENCIAL_TABELA_PRECO")});
        if (!Q_TabelaPreco->isEmpty())
            item().fieldByName("SEQUENCIAL_TABELA_PRECO").setValue(Q_TabelaPreco->fieldValue("SEQUENCIAL_TABELA_PRECO"));
    } else {
        // A stored item keeps the table it was entered with. The list is only moved to that row,
        // so that the assignment at the end takes the item's table and not the order's.
        cbTabelaPreco->setEnabled(false);
        Q_TabelaPreco->locate("SEQUENCIAL_TABELA_PRECO", {item().fieldValue("SEQUENCIAL_TABELA_PRECO")});
    }
    if (!Q_TabelaPreco->isEmpty() && !Q_TabelaPreco->fieldByName("SEQUENCIAL_TABELA_PRECO").isNull())
        vSequencialTabelaPreco = Q_TabelaPreco->fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat();
}

void TF_DigitacaoPedidoDetalheProduto::cbTabelaPrecoEscolhida(bool fechou) {
    if (!vMultiTabelaAppPedido || !Q_TabelaPreco->active() || cbTabelaPreco->keyValue().isNull()) return;
    Q_TabelaPreco->locate("SEQUENCIAL_TABELA_PRECO", {cbTabelaPreco->keyValue()});
    const double tabela = Q_TabelaPreco->fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat();
    // This test makes the second event harmless: when closing the list has already changed the
    // table, leaving the combo must not clear the product typed in the meantime.
    if (tabela == vSequencialTabelaPreco) return;
    // the product was checked against the former table: it is typed again
    vSequencialTabelaPreco = tabela;
    if (!editandoItem()) item().edit();
    item().fieldByName("CODIGO_PRODUTO").clear();
    item().fieldByName("NOME").clear();
    // Runs with the code just cleared, so the product checks are skipped; what it does is empty
    // the quota of the former product and go through the steps that do not need a code.
    if (fechou) DBEdit1Exit();
    validaTabelaPrecoItem();
}

// Checks that the table chosen fits the order: payment condition, block, and link to the customer
// or representative. The result is true or an Abort; recusa has a bool return type only so that it
// can be used in a return statement.
bool TF_DigitacaoPedidoDetalheProduto::validaTabelaPrecoItem() {
    data::Query& p = pedido();
    // The checks go by table number and not by key, so any table row carrying the same number can
    // satisfy them.
    const Value numero = U_KALDO::RetornaCampo("KALDO_VEN.TABELA_PRECO", "NUMERO_TABELA", "SEQUENCIAL_TABELA_PRECO", "",
                                               Value(vSequencialTabelaPreco));
    auto recusa = [this](const std::string& m) -> bool {
        ui::messageDlg(m, MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    };
    // What counts as registered depends on the table's type: "UN" fits any payment condition, "CA"
    // needs the condition linked to the table, and "CO" needs at least one item priced for it.
    const bool condicao = data::valueAsInteger(consulta::valor(
                              {"/*PRG#270*/ SELECT COUNT(*) FROM KALDO_VEN.TABELA_PRECO T",
                               " WHERE T.NUMERO_TABELA = :N AND (T.TIPO_PRECO = 'UN'",
                               "   OR (T.TIPO_PRECO = 'CA' AND EXISTS (SELECT 1 FROM KALDO_VEN.TABELA_PRECO_CONDICAO C",
                               "        WHERE C.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO",
                               "          AND C.SEQUENCIAL_CONDICAO_PAGAMENTO = :C))",
                               "   OR (T.TIPO_PRECO = 'CO' AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PRECO I",
                               "        WHERE I.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO",
                               "          AND I.SEQUENCIAL_CONDICAO_PAGAMENTO = :C)))"},
                              {{"N", numero}, {"C", p.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO")}})) > 0;
    if (!condicao)
        return recusa("Esta Condição de Pagamento informada no Pedido não está cadastrada para a tabela de preço informada "
                      "neste Item !");
    if (orders::tabelaBloqueada(numero)) return recusa("Não é possível realizar esta operação com uma Tabela Bloqueada!");
    const bool descentralizada = lista().parametroInt("TABELA_PRECO_DESCENTRALIZADA") == 1;
    // The company condition and its :E value are added together. The two value lists below differ
    // for that reason: without the condition, the statement has no :E to receive a value.
    const std::string empresa = descentralizada ? " AND T.CODIGO_EMPRESA = :E" : "";
    // The customer's own tables take precedence. A customer with at least one table linked to it
    // is accepted only with one of those; the representative's tables count just for customers
    // with none. A customer linked to table A is therefore refused table B, even if the
    // representative sells with B.
    const bool pertence = data::valueAsInteger(consulta::valor(
                              {"/*PRG#270*/ SELECT COUNT(*) FROM KALDO_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = :N" + empresa,
                               "   AND ((EXISTS (SELECT 1 FROM KALDO_VEN.TABELA_PRECO_REPRESENTANTE R",
                               "          WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO",
                               "            AND R.CODIGO_REPRESENTANTE = :R)",
                               "        AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.CLIENTE_TABELA_PRECO X WHERE X.CODIGO_CLIENTE = :CL))",
                               "     OR EXISTS (SELECT 1 FROM KALDO_FIN.CLIENTE_TABELA_PRECO X",
                               "          WHERE X.CODIGO_CLIENTE = :CL AND X.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO))"},
                              descentralizada ? std::initializer_list<consulta::Bind>{{"N", numero},
                                                                                      {"E", p.fieldValue("CODIGO_EMPRESA")},
                                                                                      {"R", p.fieldValue("CODIGO_REPRESENTANTE")},
                                                                                      {"CL", p.fieldValue("CODIGO_CLIENTE")}}
                                              : std::initializer_list<consulta::Bind>{{"N", numero},
                                                                                      {"R", p.fieldValue("CODIGO_REPRESENTANTE")},
                                                                                      {"CL", p.fieldValue("CODIGO_CLIENTE")}})) > 0;
    if (!pertence) return recusa("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
    return true;
}

void TF_DigitacaoPedidoDetalheProduto::comissaoDoProduto() {
    data::Query& i = item();
    Q_Comissao->close();
    Q_Comissao->paramByName("SEQUENCIAL_PEDIDO").setValue(pedido().fieldValue("SEQUENCIAL_PEDIDO"));
    Q_Comissao->open();
    // Everything after this concerns users who may see commissions in companies that allow them to
    // be changed per item. For the others the field is left untouched.
    if (lista().parametroInt("ALTERA_COMISSAO_ITEM_PEDIDO") != 1 || visualizaComissao_ != 1) return;
    Value padrao = consulta::valor({"SELECT KALDO_VEN.PKG_PEDIDO.COMISSAO(:P, :PR, :T) FROM DUAL"},
                                   {{"P", pedido().fieldValue("SEQUENCIAL_PEDIDO")},
                                    {"PR", Value(sequencial_produto)},
                                    {"T", i.fieldValue("SEQUENCIAL_TABELA_PRECO")}});
    // A missing default is normal in some setups and an error in others. It stops the entry only
    // when the order's commission is not in use and the representative has a commission type whose
    // composition is not "R", a setup from which a percentage should have come.
    if (padrao.isNull() && !Q_Comissao->isEmpty() && Q_Comissao->fieldByName("UTILIZA_COMISSAO_PEDIDO").asInteger() == 0 &&
        !Q_Comissao->fieldByName("ID_TIPO_COMISSAO").isNull() && Q_Comissao->fieldByName("COMPOSICAO").asString() != "R") {
        ui::messageDlg("Verifique a configuração do Tipo de Comissão do Agente: !", MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (!editandoItem()) i.edit();
    // A new item takes the default on every product entry, replacing what was there, while a
    // stored item keeps its percentage and is filled only when empty. In both cases the default
    // becomes the base that ValidaPermissaoUsuario compares with.
    if (inserindo() || i.fieldByName("COMISSAO").isNull()) i.fieldByName("COMISSAO").setValue(padrao);
    OldComissao = numero(padrao);
    pnlComissao->setVisible(true);
}

bool TF_DigitacaoPedidoDetalheProduto::ValidaPermissaoUsuario(double Value) {
    // Compares a typed percentage with OldComissao. From a base of 5, mode 0 refuses 4.5 and
    // accepts 5.5, mode 1 does the opposite, and 5 itself passes in both. Users who may not see
    // commissions are let through, as the panel with the edit is hidden from them.
    if (visualizaComissao_ != 1) return true;
    if (modoComissao_ == 0 && Value < OldComissao) {
        ui::messageDlg("Usuário não possui permissão para reduzir o percentual de comissão!", MsgType::Information,
                       ui::Buttons_OK);
        return false;
    }
    if (modoComissao_ == 1 && Value > OldComissao) {
        ui::messageDlg("Usuário não possui permissão para aumentar o percentual de comissão!", MsgType::Information,
                       ui::Buttons_OK);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ stock and expedition

void TF_DigitacaoPedidoDetalheProduto::Estoque_Vendas(const std::string& codigoProduto) {
    // A hidden box costs no query. Callers therefore need no test of their own, but aberturaItem
    // has to set the visibility before it calls this method.
    if (!gbEstoqueComercial->visible()) return;
    data::Query& p = pedido();
    Q_Estoque_venda->close();
    const bool versao2 = data::valueAsInteger(consulta::valor({"SELECT MAX(VERSAO_ESTOQUE_COMERCIAL) FROM KALDO.CONFIG_KALDO"})) == 2;
    // The two stock versions differ in function, arguments and column names. The statement below
    // renames their columns to the same DISPONIVEL_CAIXA and DISPONIVEL_PESO, so the labels work
    // with either one.
    const std::string funcao =
        versao2 ? "KALDO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL(:CODIGO_ALMOXARIFADO, P.CODIGO_MATERIAL,"
                  " TRUNC(SYSDATE), :DATA_EMBARQUE)"
                : "KALDO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(:CODIGO_EMPRESA, :CODIGO_ALMOXARIFADO, P.CODIGO_MATERIAL,"
                  " TRUNC(SYSDATE), :DATA_EMBARQUE)";
    Q_Estoque_venda->sql = {
        std::string("/*PRG#270*/ SELECT S.") + (versao2 ? "QUANTIDADE_DISPONIVEL" : "QTDE_DISPONIVEL_PRODUCAO") +
            " DISPONIVEL_CAIXA, S." + (versao2 ? "PESO_DISPONIVEL" : "PESO_DISPONIVEL_PRODUCAO") + " DISPONIVEL_PESO,",
        "       NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA",
        "  FROM KALDO_VEN.PRODUTO P, TABLE(" + funcao + ") S",
        " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO AND S.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO"};
    // Only the older function takes the company, so the parameter is missing from the other
    // statement and is set under the same condition.
    if (!versao2) Q_Estoque_venda->paramByName("CODIGO_EMPRESA").setValue(p.fieldValue("CODIGO_EMPRESA"));
    Q_Estoque_venda->paramByName("CODIGO_ALMOXARIFADO").setInteger(Codigo_Almoxarifado);
    Q_Estoque_venda->paramByName("CODIGO_PRODUTO").setString(rtl::trim(codigoProduto));
    // The stock is projected to the shipping date; without one the delivery date serves, and
    // without either the database server's current day, so the function is not given a null date.
    Value embarque = p.fieldValue("DATA_EMBARQUE");
    if (embarque.isNull()) embarque = p.fieldValue("DATA_ENTREGA");
    if (embarque.isNull()) embarque = Value(U_KALDO::ServerDateTime().dateOnly());
    Q_Estoque_venda->paramByName("DATA_EMBARQUE").setValue(embarque);
    Q_Estoque_venda->open();
}

void TF_DigitacaoPedidoDetalheProduto::abreCota() {
    data::Query& p = pedido();
    // Closes, sets every parameter for the current item and opens again, so that nothing of the
    // former product remains. The product comes from sequencial_produto, which must be set first.
    // The order list may lack the sales sector column, in which case a null is passed.
    Q_Disponibilidade->close();
    Q_Disponibilidade->paramByName("p_codigo_empresa").setValue(p.fieldValue("CODIGO_EMPRESA"));
    Q_Disponibilidade->paramByName("p_sequencial_produto").setFloat(sequencial_produto);
    Q_Disponibilidade->paramByName("p_sequencial_regiao_venda").setValue(p.fieldValue("SEQUENCIAL_REGIAO_VENDA"));
    const data::Field* setor = p.findField("SEQUENCIAL_SETOR_VENDA");
    Q_Disponibilidade->paramByName("p_sequencial_setor_venda").setValue(setor ? setor->value() : Value());
    Q_Disponibilidade->paramByName("p_data").setValue(p.fieldValue("DATA_EMISSAO"));
    Q_Disponibilidade->paramByName("p_id_campanha_fifo").setValue(item().fieldValue("ID_CAMPANHA_FIFO"));
    Q_Disponibilidade->open();
}

void TF_DigitacaoPedidoDetalheProduto::VerificaExpedicao() {
    data::Query& i = item();
    // The comparison is made in the item's own measure: shipped units for "U", shipped weight
    // otherwise. Mixing them would, for example, set 20 units against 250 kg.
    const bool unidade = i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "U";
    const double expedido = numero(consulta::valor(
        {std::string("/*PRG#270*/ SELECT NVL(SUM(NVL(") + (unidade ? "QUANTIDADE_EXPEDIDO" : "QUANTIDADE_PESO") + ", 0)), 0)",
         "  FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :I"},
        {{"I", i.fieldValue("SEQUENCIAL_ITEM_PEDIDO")}}));
    // With 40 shipped, 30 is refused while 40 itself passes, as the test is strictly "less than".
    // An item with no shipments, including a new one that has no row yet, sums to 0 and is not
    // checked.
    if (expedido > 0 && i.fieldByName("QUANTIDADE").asFloat() < expedido)
        throw rtl::Exception("Este Item está Expedido. Somente quantidades maiores do que a expedida (" +
                             rtl::formatFloat("###,###,##0.000", expedido) + ") serão aceitas.");
}
