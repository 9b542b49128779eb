#include "orders/EdicaoPedido.h"

#include "billing/DigitacaoPedido.h"
#include "framework/routines/SqlTexto.h"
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
    // The list works in the order's company: its parameters are the ones the order's rules read.
    lista->ComboEmpresa->setKeyValue(empresa);
    data::Query& q = *lista->MainTable;
    q.close();
    U_KALDO::SubstituiTextoSQL(q, "/*FILTRO_DATA*/", " AND TRUNC(PEDIDO.DATA_EMISSAO) = :DATA ");
    U_KALDO::SubstituiTextoSQL(q, "/*FILTRO_PEDIDO*/", " AND PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ");
    for (const char* p : {"SOMENTE_AGUARDANDO_LIBERACAO", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA", "CONSULTA"})
        q.paramByName(p).setInteger(0);
    q.paramByName("CODIGO_EMPRESA").setValue(empresa);
    q.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    q.paramByName("DATA").setDate(emissao);
    q.paramByName("DATA_FINAL").setDate(emissao);
    q.open();
    if (q.isEmpty()) {
        ui::messageDlg("Pedido não encontrado na lista de pedidos do usuário!", ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // The same permissions as changing the order from the list: read only when updates are
    // forbidden, refused for shipped or approved orders without the user's permission.
    if (!lista->podeAlterar()) return;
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
