#pragma once
// The return in progress, as the host's return window "Devolução de Produtos" holds it.
#include <functional>
#include <string>

#include "platform/data/Dataset.h"
#include "platform/data/Value.h"

// What the return window exposes to the wizard and to the replacement-order window.
struct ContextoDevolucao {
    /// @name Read by the wizard
    int tipo_operacao = 0;                 // kind of return, 0..8 (see TipoDevolucao)
    int parcial_integral = 0;              // 0 "Parcial", 1 "Integral"
    bool quebra_peso = false;              // "Quebra de Peso" checked
    data::Value codigo_empresa;
    double sequencial_pedido = 0;          // the returned order
    double sequencial_nota_saida = 0;      // the returned outgoing invoice
    double pedido_agrupado = 0;            // 1: billed through a distribution order
    double codigo_cliente = 0;
    double codigo_fornecedor = 0;          // the supplier under which the client is paid
    double valor_devolucao = 0;
    data::Dataset* Q_WorkItemPedido = nullptr;   // returned items: SEQUENCIAL_PRODUTO, DESCONTO, QUANTIDADE
    data::Dataset* Q_Parametros = nullptr;       // the company's instruction codes (KALDO_FIN.PARAMETROS)
    std::string sqlInstrucaoTitulo;        // open receivable titles of :SEQUENCIAL_PEDIDO
    std::string composicao;                // COMPOSICAO of the returned items
    double total_desconto = 0, total_desconto_2 = 0, total_valor_icms_st = 0, total_geral = 0,
           desconto_sobrepreco = 0;        // totals of the returned items
    // Takes the current returned item out of Q_WorkItemPedido.
    std::function<void()> removeItem;

    /// @name Read by the replacement-order window only
    data::Value sequencial_transportadora;
    std::string placa_veiculo, numero_lacre;

    /// @name Written by the wizard
    double id_devolucao_pedido = 0;        // key of the return record of the booking
    bool concluido = false;
    int assistente_ativo = 0;              // 1 while the wizard is open
};

// The return window's instance; nullptr when none is open.
extern ContextoDevolucao* F_DevolucaoMercadoria;

// The open-titles query of a returned order (parameter SEQUENCIAL_PEDIDO), as the return
// window passes it on to the instruction window.
extern const char* const kSqlInstrucaoTitulo;
