#pragma once
// Remittance files of the Pathfind and Roadnet planners. Each writer closes the query it
// is given, sets the parameters named, opens it, writes one record per row into a file of
// the export folder named by the remittance rule, shows its end message and closes the
// query again. A failure is shown as the writer's message and the writer returns false;
// no file is left behind then (also no partial one).
#include <cstdint>
#include <string>

#include "platform/data/Query.h"

namespace routing {

// Pathfind: fixed-width records.
// OUT caminho: the file's full path once it is named ("" before).
bool GerarRemessaClientesPathfind(const std::string& pasta, std::int64_t empresa, data::Query& qryCliente,
                                  std::string& caminho);
// modo 0 (order export) sets :CODIGO_EMPRESA; other modes (initial load) set nothing and
// show the success message.
bool GerarRemessaProdutosPathfind(const std::string& pasta, std::int64_t empresa, int modo, data::Query& qryProduto);
bool GerarRemessaPedidosPathfind(const std::string& pasta, std::int64_t empresa, data::Query& qryPedido,
                                 std::string& caminho, data::Query& qryItens);
bool GerarRemessaVeiculosPathfind(const std::string& pasta, data::Query& qryVeiculo);

// Roadnet: clients in the Pathfind layout (coordinates with a decimal comma), products,
// orders and items as ";"-separated texts.
bool GerarRemessaClientesRoadnet(const std::string& pasta, std::int64_t empresa, data::Query& qryCliente,
                                 std::string& caminho);
bool GerarRemessaProdutosRoadnet(const std::string& pasta, std::int64_t empresa, int modo, data::Query& qryProduto);
// OUT caminho: the path of the "Pedido" file.
bool GerarRemessaPedidosRoadnet(const std::string& pasta, std::int64_t empresa, data::Query& qryPedido,
                                std::string& caminho, data::Query& qryItens);

} // namespace routing
