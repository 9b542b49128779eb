#pragma once
// What a taxpayer-registry query of a client leaves in the database: the client's occurrence
// "Consulta Automática Sefaz" with the registry's reply and, for a registration found in
// another situation, the client's block history. The caller commits.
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

} // namespace integrations
