#pragma once
// The accounting account of a commitment (unified chart of accounts): whether it takes a
// cost centre and how many cost objects it allows.
#include <string>

#include "platform/data/Value.h"

namespace pagar {

struct ContaDoEmpenho {
    data::Value codigoContaContabil;   // null when the commitment has no account
    long long possuiCentroCusto = 0;
    long long possuiObjetoCusto = 0;   // cost objects linked to the account
    data::Value codigoObjetoCusto;     // the only one, when there is exactly one
    std::string descricao;             // its description
};

// The account whose CONTA is the commitment, of the company or of a company it is a branch of.
ContaDoEmpenho LeContaDoEmpenho(const data::Value& empenho, const data::Value& empresa);

} // namespace pagar
