#pragma once
// The replacement order of a return: a new sales order that bills the returned goods again.
// Its record query, update statements, the defaults of a new order and the checks before a
// record is posted. The return wizard owns one; the replacement-order window edits it.
#include <functional>
#include <string>

#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Component.h"

// What the return in progress lends to the replacement order (filled from the return window's
// context by whoever opens it).
struct ContextoPedidoDevolucao {
    data::Value codigo_empresa;
    data::Value id_devolucao_pedido;
    data::Value sequencial_transportadora, placa_veiculo, numero_lacre;   // the returned load
    int tipo_operacao = 0;                     // 1: rebilling
    data::Dataset* Q_WorkItemPedido = nullptr;  // the returned items
};

class PedidoDevolucao : public ui::Component {
public:
    PedidoDevolucao(ui::Component* owner, ContextoPedidoDevolucao& contexto);
    // Sets up an order query, its update object and data source that the owner already has
    // (the return wizard's) instead of making its own.
    PedidoDevolucao(ui::Component* owner, ContextoPedidoDevolucao& contexto, data::Query* pedido, data::UpdateSql* upd,
                    data::DataSource* ds);

    data::Query* Q_Pedido;
    data::UpdateSql* UPD_Pedido;
    data::DataSource* DS_Pedido;
    data::Query* I_OcorrenciaPedido;
    double pedido = 0;                         // key of the order last inserted
    int v_controla_numeracao_pedido = 0;

    ContextoPedidoDevolucao& contexto() const { return contexto_; }

    // Opens the record query on one order (0: empty, ready for a new order).
    void AbrePedido(const data::Value& sequencialPedido);

    void Q_PedidoAfterInsert();
    void Q_PedidoBeforePost();

    /// @name What the replacement-order window lends to the checks (defaults without one)
    struct Janela {
        std::function<std::string()> filtroDigitacao;           // vFiltro_digitacao_pedido
        std::function<void()> focaEquipeVenda;                    // dbEquipeVenda takes the focus
        std::function<bool()> tabelaPrecoHabilitada;              // B_TabelaPreco enabled
        std::function<int()> especiePagamentoCliente;             // especie_pagamento_cliente
        std::function<int()> visualizarPedidos;                   // VISUALIZAR_PEDIDOS of Q_VerificaPermissao
    };
    Janela janela;

private:
    void prepara();
    void sequencialDaTabela();
    void equipeVenda(const std::string& filtro);
    void categoria();
    ContextoPedidoDevolucao& contexto_;
};
