#include "orders/EdicaoPedido.h"

#include "billing/DigitacaoPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"

namespace orders {

void EditarPedido(ui::Component* owner, const data::Value& empresa, const data::Value& pedido, rtl::DateTime emissao) {
    auto* lista = new TF_DigitacaoPedido(owner);
    struct LiberaLista {
        TF_DigitacaoPedido* l;
        ~LiberaLista() { l->release(); }
    } liberaLista{lista};
    lista->origem = "CA";
    if (!lista->AbrePedido(empresa, pedido, emissao)) {
        ui::messageDlg("Pedido não encontrado na lista de pedidos do usuário!", ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    data::Query& q = *lista->MainTable;
    // Straight into edit state: the list's own change checks are not run on this path.
    auto* janela = new TF_DigitacaoPedidoDetalhe(owner);
    struct LiberaJanela {
        TF_DigitacaoPedidoDetalhe* w;
        ~LiberaJanela() { w->release(); }
    } liberaJanela{janela};
    janela->FEdicaoDoRomaneio = true;
    janela->AlteraRegistro(q);
}

void instalaEdicaoPedido() { billing::setEdicaoPedido(&EditarPedido); }

} // namespace orders
