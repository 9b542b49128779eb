#pragma once
// The console's trip lists: the CT-e of the trips under key 14 of KALDO.CLAUSULA_IN, and the
// CT-e that carry the invoices of the load list :sequencial_romaneio.
#include <string>
#include <vector>

namespace edoc {

std::vector<std::string> SqlViagem();
std::vector<std::string> SqlViagemDoRomaneio();

} // namespace edoc
