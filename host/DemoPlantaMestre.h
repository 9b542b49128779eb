#pragma once
// The demo's box transfer between two plants: the transfer window opened on its own, as the
// return wizard opens it; the clerk types the plant's order 10301 as origin and the master
// plant's order 20301 (in the master plant's database, over the link MASTER) as destination,
// chooses the rump on both sides, selects the first box and moves it with ">".
#include <functional>
#include <string>

#include "platform/ui/Form.h"

namespace host {

// Shows the window; afterwards the box is in the master plant's order (else it raises).
void mostraTransferenciaDemo();

// On the window: the orders and items typed, the first box selected (pictured by `foto`), ">"
// confirmed through `responde`.
void transfereCaixaDemo(ui::Form& janela, const std::function<void(ui::ModalResult)>& responde,
                        const std::function<void(const std::string&)>& foto);

} // namespace host
