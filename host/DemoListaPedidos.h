#pragma once
// The order list on the demo company, shown modally as a host of the list would show it (no
// entry point of the library shows it): its current order is printed through "Impressão de
// Pedidos" and previewed in the sales layout, and a new order is typed from zero.
#include <functional>
#include <string>

#include "platform/ui/Form.h"

namespace host {

void mostraListaPedidos();
// On the shown list: "Imprime", then the print window's preview.
void imprimePedidoDemo(ui::Form& lista);
// On the shown list: "Novo" for a new order of the demo client, its agent, delivery date and
// species typed and two products of the agent's table; "Grava" stores it open, "Altera"
// reopens it and "&Fechar" closes it. `roteiro` registers the steps taken on a window of a
// class when it shows; `respondeProxima` answers the next question.
void digitaPedidoNovoDemo(ui::Form& lista,
                          const std::function<void(const std::string&, std::function<void(ui::Form&)>)>& roteiro,
                          const std::function<void(ui::ModalResult)>& respondeProxima);
// On the list shown again after the new order: today's orders, the new one under the cursor;
// `falha` is told when the list does not show it.
void mostraPedidoNovoDemo(ui::Form& lista, const std::function<void(const std::string&)>& falha);
// On the shown print window: the preview of the chosen layout.
void visualizaPedidosDemo(ui::Form& impressao);
// On a shown report viewer: its pages produced, the first one drawn, and written as PDF
// when a path is given.
void produzVisualizacao(ui::Form& visualizador, const std::string& pdf = {});

} // namespace host
