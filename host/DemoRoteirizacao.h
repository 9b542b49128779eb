#pragma once
// The demo's route planning: on the route-planning window, the pending orders are sent to the
// planner (Pathfind files in the export folder) and the planner's answer comes back as a
// return file that becomes a load list.
#include <functional>
#include <string>

#include "platform/data/Connection.h"
#include "platform/ui/Form.h"

namespace host {

// Search, tick every pending order and "Gerar"; then write the planner's answer for the
// orders sent into the folder, hand its path to `escolheArquivo` (the open dialog's answer)
// and press "Processar Retorno"; the imports' tab is left showing.
void roteirizaDemo(ui::Form& janela, data::Connection& c, const std::string& pasta,
                   const std::function<void(const std::string&)>& escolheArquivo);

// The Pathfind return file of the orders sent to the planner and not on a load list: one
// route of the demo's first vehicle, in order of the orders. Returns its path ("" when no
// order was sent).
std::string retornoPathfindDemo(data::Connection& c, const std::string& pasta);

} // namespace host
