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
// The close question of an editor whose step the demo could not finish (another workstation
// took the number meanwhile): answered "Não" in every step, so its edits are dropped.
inline constexpr const char* kDadosAlterados = "Dados alterados. Deseja gravar o registro?";

// The first invoice billed for the list, 0 when it was not billed.
long long notaFaturadaDemo(data::Connection& c, long long romaneio = romaneioDemo());
// Before the demo prints `nota` (its sequential): the session's transaction opened with the
// company's form counter locked, and the counter set to go on at the invoice's number (so that
// printing keeps it) unless an invoice printed meanwhile holds that number or a later one (the
// counter never goes back over them; the terminal says the invoice takes the company's next
// number). The print numbers in that transaction, and another workstation's numbering waits for
// it; the caller rolls back what a print that did not go out left.
void numeracaoDaNotaDemo(data::Connection& c, long long nota);

} // namespace host
