// The items tab of the order window: the items query of the order and the item commands.
// Items are edited in the item window (another part of order entry); its commands say so
// until it exists.
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Field.h"

namespace orders {
extern double vIndiceDolar;
}

void TF_DigitacaoPedidoDetalhe::abreItens() {
    data::Value pedido = registro().fieldValue("SEQUENCIAL_PEDIDO");
    Q_Item_Pedido->close();
    Q_Item_Pedido->paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    Q_Item_Pedido->paramByName("V_INDICE_DOLAR").setFloat(orders::vIndiceDolar);
    Q_Item_Pedido->open();
    Q_Peso->close();
    Q_Peso->paramByName("sequencial_pedido").setValue(pedido);
    Q_Peso->open();
}

void TF_DigitacaoPedidoDetalhe::B_AdicionaClick() { naoDisponivel("Inclui Itens Pedido"); }
void TF_DigitacaoPedidoDetalhe::B_AlteraClick() { naoDisponivel("Altera Itens Pedido"); }
void TF_DigitacaoPedidoDetalhe::B_ExcluiClick() { naoDisponivel("Exclui Itens Pedido"); }
