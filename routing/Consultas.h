#pragma once
// SQL texts of the route-planning window: the order lists, the imports, the initial-load
// lists and the source queries of the remittance writers. Every value is a parameter; the
// date column of the period filter is one of the order's date columns, chosen by the
// sales parameter ROTEIRIZAR_PEDIDOS_FILTRO ("F" billing, "E" issue, "T" delivery).
#include <string>
#include <vector>

namespace routing {

using Sql = std::vector<std::string>;

// The order's date column that the period filters ("P.DATA_FATURAMENTO", ...).
std::string ColunaDataPedidos(const std::string& filtro);

// Order lists: :CODIGO_EMPRESA, :DATA_INICIAL, :DATA_FINAL (the pending list also
// :ROTEIRIZAR_PEDIDOS).
Sql SqlPedidosPendentes(const std::string& filtro);
Sql SqlPedidosInconsistentes(const std::string& filtro);
Sql SqlPedidosEnviados(const std::string& filtro);
// Imports of the company in the period.
Sql SqlRetornos();

// Source queries of the writers (orders under key 1, vehicles under key 2, families and
// groups under keys 3 and 4).
Sql SqlRemessaCliente();
Sql SqlRemessaPedido();
Sql SqlRemessaItensPedido();
Sql SqlRemessaProduto();
Sql SqlCargaInicialProduto();
Sql SqlCargaInicialCliente(const std::string& filtro);
Sql SqlRemessaVeiculo();
// Lists of the initial-load tab.
Sql SqlProdutos();
Sql SqlVeiculos();

// The order's value: the sum of its items' values rounded to cents (:SEQUENCIAL_PEDIDO
// as P.SEQUENCIAL_PEDIDO of the enclosing query).
std::string ValorPedido(const std::string& pedido);

} // namespace routing
