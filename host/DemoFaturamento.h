#pragma once
// The demo's billing: on the billing window, the demo load list that is ready to bill is
// ticked and billed as a clerk would ("Faturar", then "Sim" to the confirmation).
#include <map>
#include <string>

#include "platform/data/Connection.h"
#include "platform/ui/Form.h"

namespace host {

// The load list the demo bills: the demo's list ready to bill (1002), or the one the road
// assembled and closed.
long long romaneioDemo();
void usaRomaneioDemo(long long romaneio);

// Ticks the list on the billing window and presses "Faturar"; errors go to the error dialog.
void faturaRomaneioDemo(ui::Form& faturamento, long long romaneio = romaneioDemo());

// The answers the demo gives to the questions of the billing: message text -> button.
const std::map<std::string, std::string>& respostasDemo();

// The first invoice billed for the list, 0 when it was not billed. The company's printed
// form numbering is set to go on at that invoice's number, so that printing keeps it.
long long notaFaturadaDemo(data::Connection& c, long long romaneio = romaneioDemo());

} // namespace host
