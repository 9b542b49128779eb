#pragma once
// The NFS-e consult reply, read in the order the NFS-e consults ask for its fields:
// protocol, integration id, reason, state, e-mail sent, addresses, cancellation date,
// authorisation date, RPS number, series, cancellation protocol.
#include <string>

#include "edoc/Manager.h"

namespace edoc {

// The integration id goes to chaveAcesso; the state word becomes the console's letter
// ("AUTORIZADA" A, "CANCELADA" C, "DENEGADA" G, "REJEITADA" and "INUTILIZADA" D); other
// words (REGISTRADA, PENDENTE, ENVIADA) are kept; descricaoSituacao is the word itself.
void lerRetornoNFSe(const std::string& retorno, const std::string& delimitador, TRetornoManager& r);

} // namespace edoc
