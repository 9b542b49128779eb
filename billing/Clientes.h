#pragma once
// Clients as the hand-made invoices and the traders' distributions see them.
#include <string>

#include "platform/data/Value.h"

namespace billing {

// A client is blocked when its latest block entry (highest key among the entries of its
// latest date) has TIPO 'B'; without entries it is not.
bool clienteBloqueado(const data::Value& codigoCliente);
// The same, and the latest entry is of that reason (TIPO_MOTIVO).
bool clienteBloqueado(const data::Value& codigoCliente, int tipoMotivo);

// The condition "client C (KALDO_FIN.CLIENTE) is not blocked", for the client searches.
const std::string& condicaoClienteNaoBloqueado();

} // namespace billing
