#pragma once
// "Adiciona Pedido ao Romaneio": a sales user assembles a load list from orders on no load
// list yet, puts them in loading order and releases the list to expedition.
#include "billing/C_AdicionaPedidoRomaneio.h"

class TF_AdicionaPedidoRomaneio : public TCF_AdicionaPedidoRomaneio {
public:
    TF_AdicionaPedidoRomaneio(ui::Component* owner, DigitacaoPedido& lista);

    ui::CheckBox* chkMeusPedidos;        // "Visualizar Somente  meus Pedidos"

    void b_AdicionaClick() override;
    void b_Adiciona_TodosClick() override;
    void chkMeusPedidosClick();
    // Puts the first `count` orders of the inclusion list on the load list (those whose
    // client passes the order list's overdue check).
    void IncluiPedidosRomaneio();
    void GravaOrdemCarregamento(const data::Value& pedido, int ordem);

private:
    // The collected orders of a step: ordinary ones and carcass traders' ones.
    struct Selecao {
        std::vector<data::Value> comuns, zazadari;
        std::string textoZazadari;
    };
    Selecao separa(const std::vector<int>& linhas) const;
    // The refusal or notice of carcass-trader orders when a new list is made.
    void verificaZazadari(const Selecao& s);
    bool incluiUm(const data::Value& pedido, int ordem);
    // An open list takes the step's orders unless it holds a carcass trader's order; the
    // current order being a trader's is told, and stops a step without other orders.
    bool podeAcrescentar(const Selecao& s, bool zazadariAtual);
};
