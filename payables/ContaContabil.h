#pragma once
// The accounting account of a commitment (unified chart of accounts): whether it takes a
// cost centre and how many cost objects it allows; and the lookups of the commitments and
// cost objects a cost line (of a payable title or of a purchase invoice) may take.
#include <string>
#include <vector>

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

// Condition: the account `alias` belongs to the company :EMPRESA or to a company of which
// :EMPRESA is a branch.
std::string ContaDaEmpresaSql(const std::string& alias);

// The commitments a cost line may take, as "Descrição" and the code: with the unified chart
// ("Conta Contábil") the active financial ones whose code is a last-level account CC of the
// company, `filtroConta` being a further condition on CC; otherwise ("Código Empenho") those
// mapped for :EMPRESA to one of the user's cost objects. `umCodigo` adds :CODIGO.
std::vector<std::string> SqlEmpenhosCusto(bool unificado, bool umCodigo, const std::string& filtroConta = {});

// The check of one code :CODIGO of the unified chart ("Descrição", "Conta Contábil"): an active
// financial budget item whose code is a last-level account CC of the company, the expense
// group being the account's; `filtroConta` is a further condition on CC.
std::vector<std::string> SqlContaUnificadaCusto(const std::string& filtroConta = {});

// The user's cost objects ("Descrição", "Código") a cost line may take: with the unified
// chart those of the account :CONTA when it has more than one (:OBJETOS); otherwise those
// mapped to :EMPENHO for :EMPRESA. `soAtivos` keeps the active ones only and leaves the
// column ATIVO out.
std::vector<std::string> SqlObjetosCusto(bool unificado, bool soAtivos = true);

} // namespace pagar
