#pragma once
// The release of a load list some of whose clients the taxpayer registry could not answer.
#include "platform/ui/Component.h"

namespace billing {

// The registry windows' `validarPedidosSemConsulta`: a user without the permission to release
// orders without the registry is told so (false); one with it confirms a database login in
// the expedition login dialog, and the answer is whether that login connected.
bool validarPedidosSemConsulta(ui::Component* owner);

} // namespace billing
