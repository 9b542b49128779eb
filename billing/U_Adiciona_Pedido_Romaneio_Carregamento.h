#pragma once
// The twin of "Adiciona Pedido ao Romaneio" for companies that number their loads by
// loading order: the orders of one add step share one loading order.
#include "billing/C_AdicionaPedidoRomaneio.h"

class TF_AdicionaPedidoRomaneioCarregamento : public TCF_AdicionaPedidoRomaneio {
public:
    TF_AdicionaPedidoRomaneioCarregamento(ui::Component* owner, DigitacaoPedido& lista);

    void b_AdicionaClick() override;
    void b_Adiciona_TodosClick() override;
    // Refuses the step when an order of the first `n` of the list (from index 1) has a
    // category with another cost object than the load list.
    void VerificaObjetoCusto(const std::vector<double>& pedidos, int n, const std::string& romaneio);
    // The first `count` orders of the inclusion list, all with the same loading order.
    void IncluiPedidosRomaneio(int count, int ordem, const std::string& romaneio, const std::vector<double>& pedidos);

private:
    void inclui(int ordemCarregamento);
};
