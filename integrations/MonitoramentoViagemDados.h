#pragma once
// Reading the trip-monitoring window's queries the way the providers receive the values: the
// current row's column as text (empty without a row), decimals with a point, dates as ISO text.
#include <string>
#include <vector>

#include "platform/data/Query.h"
#include "platform/data/Value.h"
#include "platform/ui/Component.h"

namespace integrations::monitoramento {

std::string txt(data::Query* q, const char* coluna);
bool nulo(data::Query* q, const char* coluna);
std::string dec(data::Query* q, const char* coluna);       // first "," as "."
std::string dataIso(data::Query* q, const char* coluna);   // isoZ; empty when null
std::string numero(double v);                              // without decimals
data::Value textoOuNulo(const std::string& s);             // "" as null

// Re-opens the query for a company and a load list, or for a company and an order.
void abre(data::Query* q, int empresa, double romaneio);
void abrePedido(data::Query* q, int empresa, double pedido);

// A query of the window on "Data_Base", owned by it.
data::Query* consulta(ui::Component& dono, const char* nome, std::vector<std::string> sql);

inline constexpr const char* kVerifique = ", verifique no console de integração";
inline constexpr const char* kVerique = ", verique no console de integração";

} // namespace integrations::monitoramento
