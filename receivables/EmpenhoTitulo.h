#pragma once
// Checks of a receivable title's accounting item (commitment), shared by the title window and
// the new titles of a conversion.
#include <string>

#include "platform/data/Value.h"

namespace receber {

// The type of the commitment's group ("R" revenue, "I" non-operating, ...); "" when none.
std::string TipoGrupoEmpenho(const data::Value& empenho);
// Under the unified chart of accounts: the commitment is active and financial and equals a
// ledger account without children of the company or of a company that lists it as branch.
bool ContaContabilValida(const data::Value& empenho, const data::Value& empresa);
// The condition (" AND EXISTS ...") that keeps, under the unified chart, the commitments `E`
// that are a ledger account without children of the company :EMPRESA or of a company that
// lists it as branch.
std::string SqlContaContabilDaEmpresa();

} // namespace receber
