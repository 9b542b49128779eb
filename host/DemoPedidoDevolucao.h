#pragma once
// The demo's replacement order: goods of the billed load list come back, and the order window
// of the return opens on a new order for the same client, adds the returned items, prices
// those that came unpriced and saves it; closing puts it on a new load list of the returned load.
#include <functional>
#include <string>

#include "platform/data/Connection.h"
#include "platform/ui/Form.h"

namespace host {

using Roteiro = std::function<void(const std::string& classe, std::function<void(ui::Form&)> passos)>;

// `roteiro` registers the steps taken on the window when it shows; `respondeProxima` answers
// the next message box without showing it.
void digitaPedidoDevolucaoDemo(data::Connection& c, long long romaneio, const Roteiro& roteiro,
                               const std::function<void(ui::ModalResult)>& respondeProxima);

} // namespace host
