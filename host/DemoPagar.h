#pragma once
// The payables part of the demo: the payables list on the demo titles, and the title editor
// on the first demo title.
#include "platform/ui/Form.h"

namespace host {

// Creates the payables list, shows it modally and frees it.
void mostraTitulosPagar();

// On the list: every situation is searched and the first demo title is opened in the editor.
void abreTituloDemo(ui::Form& lista);

} // namespace host
