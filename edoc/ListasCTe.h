#pragma once
// The console's CT-e lists: the CT-e under key 15 of KALDO.CLAUSULA_IN, the CT-e of the trips
// under key 14, and the CT-e that carry the invoices of the load list :sequencial_romaneio.
#include <string>
#include <vector>

namespace edoc {

std::vector<std::string> SqlCTe();
std::vector<std::string> SqlViagem();
std::vector<std::string> SqlViagemDoRomaneio();

} // namespace edoc
