#pragma once
// The accounting account of a commitment (unified chart of accounts): whether it takes a
// cost centre and how many cost objects it allows.
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace pagar {

// The company's accounts and those of the companies it is a branch of (alias CC, :EMPRESA).
inline constexpr const char* kContaDaEmpresa =
    "(CC.CODIGO_EMPRESA = :EMPRESA OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL FI "
    "WHERE FI.CODIGO_EMPRESA_FILIAL = :EMPRESA))";

struct ContaDoEmpenho {
    data::Value codigoContaContabil;   // null when the commitment has no account
    long long possuiCentroCusto = 0;
    long long possuiObjetoCusto = 0;   // cost objects linked to the account
    data::Value codigoObjetoCusto;     // the only one, when there is exactly one
    std::string descricao;             // its description
};

// The account whose CONTA is the commitment, of the company or of a company it is a branch of.
ContaDoEmpenho LeContaDoEmpenho(const data::Value& empenho, const data::Value& empresa);

// The financial commitments a cost line may take (columns "Descrição" and the code):
// accounts of the unified chart of the company (:EMPRESA) when `planoContasUnificado` is not
// 0, else the commitments of the user's cost objects. `umCodigo`: only :CODIGO.
std::vector<std::string> SqlEmpenhoFinanceiro(int planoContasUnificado, bool umCodigo);
// The user's active cost objects (columns "Descrição" and "Código"): with the unified chart,
// those of the account (:CONTA) when it has more than one (:OBJETOS); else those linked to
// the commitment (:EMPENHO) for the company (:EMPRESA).
std::vector<std::string> SqlObjetoCustoUsuario(int planoContasUnificado);

} // namespace pagar
