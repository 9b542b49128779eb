// The price-list line of an item under the order's terms, the minimum prices of the items grid
// and the negotiated product mix: expected quantity, remaining quantity and repricing.
#include "framework/routines/Consulta.h"
#include "orders/RegrasPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

// Builds the query on the database function that prices one product under given terms, and
// connects the mix controls to their handlers. The query is opened later by consultaPrecosTabela,
// so this has to run before a price is asked for.
void TF_DigitacaoPedidoDetalhe::criaConsultaPauta() {
    Q_PPL_TABELA_PRECO = create<data::Query>("Q_PPL_TABELA_PRECO");
    Q_PPL_TABELA_PRECO->sql = {
        "/*PRG#270*/ SELECT PPL.* FROM TABLE(KALDO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(:SEQ_TABELA_PRECO, :SEQ_PRODUTO,",
        "  :CODIGO_EMPRESA, :CODIGO_CLIENTE, :SEQ_CONDICAO_PAGAMENTO, :DATA, :SEQUENCIAL_LINHA, :SEQUENCIAL_REGIAO_VENDA,",
        "  :CODIGO_REPRESENTANTE, :SEQ_ESPECIE_COBRANCA, :ID_SECAO_COMERCIAL, :PESO, :QUANTIDADE_PREVISTA,",
        "  :SEQUENCIAL_ITEM_PEDIDO, :ID_CAMPANHA_FIFO)) PPL"};
    btnCalcular->setHint("Calcula Preço Mínimo para os itens do pedido");
    btnCalcular->onClick = [this] { btnCalcularClick(); };
    edtQuantidadePrevista->onExit = [this] { edtQuantidadePrevistaExit(); };
    // The column's text comes from precosMinimos_, which atualizaPrecoMinimoItens fills, and not
    // from the items query. The key is read from the row being painted, which need not be the
    // current one, and a row without an entry keeps the text it came with.
    colPrecoMinimo->onGetDisplayText = [this](int linha, std::string& texto) {
        const data::Field* f = Q_Item_Pedido->findField("SEQUENCIAL_ITEM_PEDIDO");
        if (!f) return;
        const Value chave = Q_Item_Pedido->valueAt(linha, f->index());
        if (chave.isNull()) return;
        auto it = precosMinimos_.find(data::valueAsFloat(chave));
        if (it != precosMinimos_.end()) texto = rtl::formatFloat("###,##0.0000", it->second);
    };
}

// Runs the price function for one product and copies its first row into a LinhaPauta. No row gives
// a default LinhaPauta, and callers get no other sign that nothing was found.
orders::LinhaPauta TF_DigitacaoPedidoDetalhe::consultaPrecosTabela(const Value& tabela, const Value& produto,
                                                                  const Value& empresa, const Value& cliente,
                                                                  const Value& condicao, const Value& dataEmissao,
                                                                  const Value& linha, const Value& regiao,
                                                                  const Value& representante, const Value& especie,
                                                                  const Value& secao, double peso, double quantidade,
                                                                  const Value& item, const Value& campanha) {
    data::Query& q = *Q_PPL_TABELA_PRECO;
    q.close();
    // Every parameter is set on each call, so none keeps a value from the item priced before. The
    // names have to match those in the statement of criaConsultaPauta.
    const std::pair<const char*, Value> valores[] = {
        {"SEQ_TABELA_PRECO", tabela},  {"SEQ_PRODUTO", produto},        {"CODIGO_EMPRESA", empresa},
        {"CODIGO_CLIENTE", cliente},   {"SEQ_CONDICAO_PAGAMENTO", condicao}, {"DATA", dataEmissao},
        {"SEQUENCIAL_LINHA", linha},   {"SEQUENCIAL_REGIAO_VENDA", regiao}, {"CODIGO_REPRESENTANTE", representante},
        {"SEQ_ESPECIE_COBRANCA", especie}, {"ID_SECAO_COMERCIAL", secao}, {"PESO", Value(peso)},
        {"QUANTIDADE_PREVISTA", Value(quantidade)}, {"SEQUENCIAL_ITEM_PEDIDO", item}, {"ID_CAMPANHA_FIFO", campanha}};
    for (const auto& [nome, valor] : valores) q.paramByName(nome).setValue(valor);
    q.open();
    orders::LinhaPauta l;
    if (q.isEmpty()) return l;
    auto f = [&](const char* c) { return q.fieldByName(c).asFloat(); };
    l.vendaLiberada = f("VENDA_LIBERADA");
    l.precoFifo = f("PRECO_FIFO");
    l.precoTabela = f("PRECO_TABELA");
    l.precoLiberado = f("PRECO_LIBERADO");
    l.precoAcordo = f("PRECO_ACORDO");
    l.precoMaximo = f("PRECO_MAXIMO");
    l.precoMinimo = f("PRECO_MINIMO");
    l.precoMinimoTabela = f("PRECO_MINIMO_TABELA");
    l.precoBase = f("PRECO_BASE");
    l.precoPromocao = f("PRECO_PROMOCAO");
    l.tabelaPrecoBase = f("TABELA_PRECO_BASE");
    l.pesoMinimoNegociado = f("PESO_MINIMO_NEGOCIADO");
    l.temProdutoBase = !q.fieldByName("SEQUENCIAL_PRODUTO_BASE").isNull();
    l.numeroTabelaBase = q.fieldByName("NUMERO_TABELA_BASE").asString();
    return l;
}

// Completes the call with the order's company, customer, payment condition, date, region and the
// rest, read from the record as it stands now; the caller supplies what varies by item.
orders::LinhaPauta TF_DigitacaoPedidoDetalhe::precosDoItem(const Value& tabela, const Value& produto, const Value& linha,
                                                           double peso, double quantidade, const Value& item,
                                                           const Value& campanha) {
    data::Query& p = registro();
    return consultaPrecosTabela(tabela, produto, p.fieldValue("CODIGO_EMPRESA"), p.fieldValue("CODIGO_CLIENTE"), p.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                                p.fieldValue("DATA_EMISSAO"), linha, p.fieldValue("SEQUENCIAL_REGIAO_VENDA"),
                                p.fieldValue("CODIGO_REPRESENTANTE"), p.fieldValue("ID_ESPECIE_COBRANCA"),
                                p.fieldValue("ID_SECAO_COMERCIAL"), peso, quantidade, item, campanha);
}

// Units still missing to reach the expected quantity (never below 0).
void TF_DigitacaoPedidoDetalhe::atualizaRestanteMix() {
    data::Query& p = registro();
    // The total is read from the current row instead of being summed, and a closed or empty items
    // query counts as 0.
    const double itens = Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty()
                             ? Q_Item_Pedido->fieldByName("TOTAL_QUANTIDADE_ITEM").asFloat()
                             : 0.0;
    // With 100 expected and 80.5 entered, 80.5 rounds to the even 80 and 20 remain; with 120
    // entered the result is -20 and 0 is stored.
    const double restante = p.fieldByName("QUANTIDADE_PREVISTA").asFloat() - rtl::roundHalfEven(itens);
    editaRegistroSeNavegando();
    p.fieldByName("RESTANTE_MIX_PRODUTO").setFloat(restante < 0 ? 0 : restante);
}

void TF_DigitacaoPedidoDetalhe::atualizaPainelMixProduto() {
    data::Query& p = registro();
    // The mix applies to an order without an origin order, and then only if the list window has
    // the option on.
    const bool mix = p.fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull() && lista().vExibirQtdeNegociadaMixProduto;
    pnlMixProduto->setVisible(mix);
    const bool fechado = p.fieldByName("FECHADO").asInteger() == 1;
    if (mix) {
        QuantidadePrevista_OK = p.fieldByName("QUANTIDADE_PREVISTA").asFloat() > 0;
        // btnCalcularClick tests this state again, so it is what keeps a closed order or one
        // without items from being repriced.
        btnCalcular->setEnabled(!fechado && Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty());
        edtQuantidadePrevista->setReadOnly(fechado);
        edtQuantidadePrevista->setColor(fechado ? ui::clBtnFace : ui::clWindow);
    } else {
        // Without the mix there is no quantity to ask for, so the flag must not hold anything
        // back.
        QuantidadePrevista_OK = true;
    }
    B_FecharPedido->setCaption(fechado ? "&Reabrir" : "&Fechar");
}

void TF_DigitacaoPedidoDetalhe::edtQuantidadePrevistaExit() {
    if (!lista().vExibirQtdeNegociadaMixProduto) return;
    data::Query& p = registro();
    atualizaRestanteMix();
    QuantidadePrevista_OK = p.fieldByName("QUANTIDADE_PREVISTA").asFloat() > 0;
    // A new order whose nine checks have all passed goes straight on to B_Adiciona. An order
    // already stored skips this and just has its minimum prices refreshed.
    if (p.state() == data::DatasetState::Insert && Agente_OK && Cliente_OK && Categoria_OK && DataEntrega_OK &&
        TabelaPreco_OK && CondicaoPagamento_OK && EspeciePagamento_OK && NotaDevolucao_Ok && QuantidadePrevista_OK)
        B_Adiciona->click();
    atualizaPrecoMinimoItens();
}

// Prices the items of an order that is not closed and keeps the results in precosMinimos_ for the
// grid column; no price is written to the items.
void TF_DigitacaoPedidoDetalhe::atualizaPrecoMinimoItens() {
    data::Query& p = registro();
    if (p.fieldByName("FECHADO").asInteger() > 0) return;
    if (p.fieldByName("VARIACAO_UNIDADE_VENDIDA").asInteger() > 0) lblPrecoMinimo->setVisible(false);
    if (!Q_Item_Pedido->active()) return;
    precosMinimos_.clear();
    const bool mix = lista().vExibirQtdeNegociadaMixProduto;
    data::Dataset& i = *Q_Item_Pedido;
    // The loop moves the query's cursor, so the current item's key is kept to return to it at the
    // end; an empty query leaves the key null.
    const Value marca = i.isEmpty() ? Value() : i.fieldValue("SEQUENCIAL_ITEM_PEDIDO");
    for (i.first(); !i.eof(); i.next()) {
        // Under the mix the price follows the larger quantity: 100 expected and 120 entered give
        // 120, while 100 and 80 give 100.
        const double quantidade = mix ? std::max(p.fieldByName("QUANTIDADE_PREVISTA").asFloat(),
                                                 i.fieldByName("TOTAL_QUANTIDADE_ITEM").asFloat())
                                      : i.fieldByName("QUANTIDADE_ITEM_FATOR").asFloat();
        // An item's own price table goes before the order's.
        const Value tabela = i.fieldByName("SEQUENCIAL_TABELA_PRECO").isNull() ? p.fieldValue("SEQUENCIAL_TABELA_PRECO")
                                                                              : i.fieldValue("SEQUENCIAL_TABELA_PRECO");
        orders::LinhaPauta l = precosDoItem(tabela, i.fieldValue("SEQUENCIAL_PRODUTO"), i.fieldValue("SEQUENCIAL_LINHA"), 0,
                                            quantidade, i.fieldValue("SEQUENCIAL_ITEM_PEDIDO"),
                                            i.fieldValue("ID_CAMPANHA_FIFO"));
        precosMinimos_[i.fieldByName("SEQUENCIAL_ITEM_PEDIDO").asFloat()] = orders::arredondaValor(4, l.precoMinimo);
    }
    if (!marca.isNull()) i.locate("SEQUENCIAL_ITEM_PEDIDO", {marca});
}

// Ends the current edit, by saving or by cancelling as alterarPedido decides, and then asks for
// the record to be edited again, because btnCalcularClick writes order fields straight afterwards.
void TF_DigitacaoPedidoDetalhe::salvaOuCancelaPedido() {
    if (!editando()) return;
    if (alterarPedido()) Grava();
    else registro().cancel();
    editaRegistro();
}

// Gives the order's items their minimum price as unit price. Pending order changes are settled
// first, since the loop reads the order's fields and updates the item table directly.
void TF_DigitacaoPedidoDetalhe::btnCalcularClick() {
    if (!btnCalcular->enabled()) return;
    data::Query& p = registro();
    if (p.fieldByName("RESTANTE_MIX_PRODUTO").asFloat() > 0) {
        if (ui::messageDlg("ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja atualizar a quantidade "
                           "prevista e prosseguir?\n(Obs: O Valor Unitário Mínimo será calculado com base na nova "
                           "quantidade prevista).",
                           MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
            throw rtl::Abort();
        if (editando()) {
            modifica_item = true;
            salvaOuCancelaPedido();
            // Written after salvaOuCancelaPedido, because cancelling would have discarded it. With
            // 100 expected and 80 entered, 80 becomes the expected quantity and the remainder
            // becomes 0.
            p.fieldByName("QUANTIDADE_PREVISTA")
                .setFloat(rtl::roundHalfEven(Q_Item_Pedido->fieldByName("TOTAL_QUANTIDADE_ITEM").asFloat()));
            p.fieldByName("RESTANTE_MIX_PRODUTO").setFloat(0);
        }
    }
    if (editando()) {
        modifica_item = false;
        salvaOuCancelaPedido();
    }
    if (grdItens->canFocus()) grdItens->setFocus();
    data::Query& i = *Q_Item_Pedido;
    i.cancelUpdates();
    i.disableControls();
    struct Volta {
        TF_DigitacaoPedidoDetalhe* w;
        ~Volta() {
            w->Q_Item_Pedido->enableControls();
            // Caught here because an exception leaving a destructor ends the program, and this one
            // may run while another exception is already on its way.
            try {
                w->abreItens();
            } catch (const std::exception&) {
            }
        }
    } volta{this};
    // each item is stored as it is sent: those before a failure stay
    U_KALDO::detail::semTransacao([&] {
    for (i.first(); !i.eof(); i.next()) {
        orders::LinhaPauta l =
            precosDoItem(p.fieldValue("SEQUENCIAL_TABELA_PRECO"), i.fieldValue("SEQUENCIAL_PRODUTO"), Value(sequencial_linha),
                         0, i.fieldByName("TOTAL_QUANTIDADE_ITEM").asFloat(), i.fieldValue("SEQUENCIAL_ITEM_PEDIDO"),
                         i.fieldValue("ID_CAMPANHA_FIFO"));
        // An item without a minimum above 0 keeps its stored prices.
        if (l.precoMinimo > 0)
            U_KALDO::detail::executa({"/*PRG#270*/ UPDATE KALDO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = :MINIMO,",
                                      "  PESO_MINIMO_NEGOCIADO = :PESO, VALOR_UNITARIO_TABELA = :TABELA,",
                                      "  VALOR_UNITARIO_MINIMO = :MINIMO WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM"},
                                     {{"MINIMO", Value(l.precoMinimo)},
                                      {"PESO", Value(l.pesoMinimoNegociado)},
                                      {"TABELA", Value(l.precoMinimoTabela)},
                                      {"ITEM", i.fieldValue("SEQUENCIAL_ITEM_PEDIDO")}});
        i.cancelUpdates();
    }
    });
}
