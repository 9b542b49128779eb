#pragma once
// The transfer window with both orders' box lists open, as a clerk leaves it who types the two
// orders and leaves the item fields at 0 (all items).
#include "returns/U_ExportacaoProdutosExpedidos.h"

inline void abreListas(TF_ExportacaoProdutosExpedidos& j, double origem, double destino) {
    j.nedtPedOrigem->setValue(origem);
    j.nedtPedOrigemExit();
    j.nedtPedDestino->setValue(destino);
    j.nedtPedDestinoExit();
    j.Edt_ItemOrigemExit();
    j.Edt_ItemDestinoExit();
}
