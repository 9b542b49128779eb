#pragma once
// What a taxpayer-registry query of a client leaves in the database: the client's occurrence
// "Consulta Automática Sefaz" with the registry's reply and, for a registration found in
// another situation, the client's block history. The caller commits.
#include <exception>
#include <string>

#include "platform/data/Value.h"

namespace integrations {

// How the reply is kept on the occurrence.
enum class RespostaSefaz {
    Texto,    // as received, under its file name
    Linhas,   // as lines each ended by a line break; neither name nor text when it is empty
};

void GravaConsultaSefaz(const data::Value& cliente, const std::string& cgc, const std::string& xml, bool bloqueado,
                        RespostaSefaz forma);

// The result line of a client whose check raised: "***ERRO NA CONSULTA A SEFAZ***", unless the
// database itself stopped it (another workstation holding the rows past the lock wait, a
// deadlock, the connection lost, a server fallen silent on a statement or on the logon made
// again), which is told in its own words.
std::string linhaErroConsulta(const std::exception& e);

} // namespace integrations
