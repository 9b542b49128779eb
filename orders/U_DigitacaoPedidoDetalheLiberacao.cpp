// The order window's price-release request for its current item.
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_LiberacaoPreco.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"

// Looks up a price release that fits the order and its current item, then opens the release window
// on it, or on a new release when none is found. criaLiberacaoPreco builds the query and the
// window that the click handler uses without testing them, so it has to run first. The handler
// binds order and item fields to the query and hands values to the window through
// vLiberacaoTelaPedido, a vector holding one record. A guard object empties that vector and
// reloads the items whenever the handler ends after its first checks, by return or by exception.
void TF_DigitacaoPedidoDetalhe::criaLiberacaoPreco() {
    // A release made for this very item comes before a general one (nulls last).
    Q_LiberacaoPreco = create<data::Query>("Q_LiberacaoPreco");
    Q_LiberacaoPreco->sql = {"/*PRG#270*/ SELECT ID_LIBERACAO_PRECO FROM KALDO_VEN.LIBERACAO_PRECO",
                             " WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE",
                             "   AND CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE",
                             "   AND SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO",
                             "   AND SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
                             "   AND CODIGO_EMPRESA = :CODIGO_EMPRESA",
                             "   AND DATA_VENCIMENTO = TRUNC(:DATA_EMISSAO)",
                             "   AND PESO_MINIMO_LIBERACAO = :QUANTIDADE_PREVISTA",
                             "   AND (SEQUENCIAL_ITEM_PEDIDO IS NULL OR SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO)",
                             " ORDER BY SEQUENCIAL_ITEM_PEDIDO"};
    F_LiberacaoPreco = new TF_LiberacaoPreco(this);
}

void TF_DigitacaoPedidoDetalhe::btnLiberarPrecoVendaClick() {
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return;
    data::Query& p = registro();
    data::Query& i = *Q_Item_Pedido;
    // Tested before the guard exists, so this refusal leaves the items as they are. With 100
    // expected and 80 entered the remainder is 20 and the request stops.
    if (p.fieldByName("RESTANTE_MIX_PRODUTO").asFloat() > 0) {
        ui::messageDlg("Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior que zero",
                       ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // Whatever the release windows did, the hand-over is dropped and the stored items shown.
    struct Encerra {
        TF_DigitacaoPedidoDetalhe* w;
        ~Encerra() {
            w->F_LiberacaoPreco->vLiberacaoTelaPedido.clear();
            // An exception leaving a destructor would end the program, hence the guarded call.
            ui::runGuarded([this] { w->abreItens(); });
        }
    } encerra{this};

    Q_LiberacaoPreco->close();
    for (const char* f : {"CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "SEQUENCIAL_TABELA_PRECO", "CODIGO_EMPRESA", "DATA_EMISSAO",
                          "QUANTIDADE_PREVISTA"})
        Q_LiberacaoPreco->paramByName(f).setValue(p.fieldValue(f));
    Q_LiberacaoPreco->paramByName("SEQUENCIAL_PRODUTO").setValue(i.fieldValue("SEQUENCIAL_PRODUTO"));
    Q_LiberacaoPreco->paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(i.fieldValue("SEQUENCIAL_ITEM_PEDIDO"));
    Q_LiberacaoPreco->open();

    TF_LiberacaoPreco& lib = *F_LiberacaoPreco;
    lib.DBLookupComboBox1->setKeyValue(p.fieldValue("CODIGO_EMPRESA"));
    lib.vLiberacaoTelaPedido.assign(1, TLiberacaoTelaPedido{});
    lib.B_LocalizaClick();
    // Taken after the search; the reference holds only as long as the vector is not resized.
    TLiberacaoTelaPedido& t = lib.vLiberacaoTelaPedido[0];
    if (!Q_LiberacaoPreco->isEmpty()) {
        lib.MainTable->locate("ID_LIBERACAO_PRECO", Q_LiberacaoPreco->fieldValue("ID_LIBERACAO_PRECO"));
        // An existing release gets just the new price; the other members keep their defaults.
        t.PRECO_LIBERADO = i.fieldByName("VALOR_UNITARIO").asFloat();
        lib.B_NovoClick(lib.B_Altera);
        return;
    }
    // The hand-over carries the entity codes, whereas the query above was bound to CODIGO_CLIENTE
    // and CODIGO_REPRESENTANTE.
    t.CODIGO_CLIENTE = p.fieldByName("CODIGO_ENTIDADE_CLIENTE").asFloat();
    t.CODIGO_EMPRESA = p.fieldByName("CODIGO_EMPRESA").asFloat();
    t.CODIGO_REPRESENTANTE = p.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").asFloat();
    t.SEQUENCIAL_TABELA_PRECO = p.fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat();
    t.NUMERO_TABELA = p.fieldByName("NUMERO_TABELA").asString();
    t.CODIGO_PRODUTO = i.fieldByName("CODIGO_PRODUTO").asFloat();
    t.PRECO_LIBERADO = i.fieldByName("VALOR_UNITARIO").asFloat();
    t.DATA = p.fieldByName("DATA_EMISSAO").asDateTime();
    const std::string negociada = p.fieldByName("TIPO_QTDE_NEGOCIADA").asString();
    // With 500 expected on the order and 20 on the item, "P" gives 500, "I" gives 20 and anything
    // else 0.
    t.PESO_MINIMO_LIBERACAO = negociada == "P"   ? p.fieldByName("QUANTIDADE_PREVISTA").asFloat()
                              : negociada == "I" ? i.fieldByName("QUANTIDADE_ITEM_FATOR").asFloat()
                                                 : 0;
    t.SEQUENCIAL_CONDICAO_PAGAMENTO = p.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").asFloat();
    t.CODIGO_CONDICAO_PAGAMENTO = p.fieldByName("CODIGO_CONDICAO_PAGAMENTO").asString();
    t.SEQUENCIAL_ITEM_PEDIDO = i.fieldByName("SEQUENCIAL_ITEM_PEDIDO").asFloat();
    lib.B_NovoClick(lib.B_Novo);
}
