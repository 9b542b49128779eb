#pragma once
// What the payables and the receivables title lists share: the criteria of a title's state,
// of its creating user and of its company in their main queries (which read their titles as
// T), and the switch that turns the state criteria on for the query's three check boxes.
#include <string>
#include <vector>

#include "platform/data/Query.h"

namespace pagar {

// The lines of the blocks "CRITERIO-A" (open), "-B" (not yet due), "-C" (overdue),
// "-D" (settled), "-F" (not yet due or settled), "-U" (created by :USUARIO) and "-E" (of
// :EMPRESA), all switched off.
const std::vector<std::string>& CriteriosSituacao();
// Switches on the state blocks that the parameters ABERTO, LIQUIDADO and VENCIDO ("S"/"N")
// choose (BlocosSituacao).
void AtivaSituacao(data::Query& q);

} // namespace pagar
