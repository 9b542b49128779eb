#pragma once
// What the order window hands to the price-release record window for one of its items.
#include <string>

#include "platform/rtl/DateTime.h"

struct TLiberacaoTelaPedido {
    double CODIGO_CLIENTE = 0, CODIGO_EMPRESA = 0, CODIGO_REPRESENTANTE = 0, SEQUENCIAL_TABELA_PRECO = 0;
    std::string NUMERO_TABELA;
    double CODIGO_PRODUTO = 0, PRECO_ANTERIOR = 0, PRECO_LIBERADO = 0;
    rtl::DateTime DATA;
    double COMISSAO = 0, ALTERA_COMISSAO = 0, PRECO_CUSTO_ANTERIOR = 0, PRECO_CUSTO_LIBERADO = 0, ALTERA_PRECO_CUSTO = 0,
           VENDA_LIBERADA = 0, LIBERADO_PRECO_FORA_ALCADA = 0, PESO_MINIMO_LIBERACAO = 0, SEQUENCIAL_CONDICAO_PAGAMENTO = 0;
    std::string CODIGO_CONDICAO_PAGAMENTO;
    double SEQUENCIAL_ITEM_PEDIDO = 0;
};
