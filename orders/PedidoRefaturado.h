#pragma once
// The database side of an order that invoices again the goods of a return bulletin: the load
// list shared by the bulletin's re-invoiced orders, the bulletin-order links, and undoing an
// order that could not be completed.
#include <functional>

#include "platform/data/Query.h"
#include "platform/ui/Component.h"

namespace orders {

// What the bulletin's record window lends these routines.
struct ContextoBoletim {
    data::Query* boletim = nullptr;    // current row: ID_BOLETIM_OCORRENCIA_DEV, PENDENTE_REFATURAMENTO, DESC_RAFATURAMENTO
    data::Query* pedido = nullptr;     // the re-invoiced order: CODIGO_EMPRESA, DATA_EMISSAO, SEQUENCIAL_REGIAO_VENDA
    data::Query* romaneio = nullptr;   // the load list of the returned order (its vehicle data)
    std::function<bool()> secaoRefaturamentoVisivel;
};

// The bulletin's load list still open for its re-invoiced orders; 0 when none.
double RetornaRomaneioBoletim(ui::Component* owner, double boletim);
// Puts the order on the bulletin's load list (a new one when none is open) and links them.
void GeraRomaneioPedidoRefaturado(ContextoBoletim& contexto, double boletim, double pedido);
// The link of bulletin, load list and order, written once.
void RelacionaPedidoRefaturado(ui::Component* owner, double boletim, double pedido, double romaneio);
// Removes the order, its items and links (the load list stays).
void DesfazPedidoRefaturado(ContextoBoletim& contexto, double pedido);
// The bulletin's re-invoicing state copied into its record while it is being edited.
void AtualizaSituacaoRefaturamento(ContextoBoletim& contexto);

// A plate of 7 characters (after trimming) as "ABC 1D23"; null stays null, others as stored.
data::Value placaFormatada(const data::Value& placa);

} // namespace orders
