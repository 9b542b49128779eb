#pragma once
// Rules of the receivable-titles list and title window that need no database: the search
// of the list, its sort, the supplier-advance limit of a reimbursing title and the approval
// panel of a manual title.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Types.h"

namespace receber {

// Search of the titles list ------------------------------------------------------------

enum class TipoCampo {
    Texto,
    Numero,        // a text that is no number raises the conversion error
    NumeroOuZero,  // a text that is no number is 0
    Data,          // dd/mm/yyyy; a text that is no date raises the conversion error
    Periodo        // the two period dates, no search text
};

struct CampoPesquisa {
    const char* item;
    const char* parametro;
    TipoCampo tipo;
};
extern const std::array<CampoPesquisa, 22> kCamposPesquisa;

// The operators of a field (index into kCamposPesquisa).
std::vector<std::string> OperadoresCampo(int indiceCampo);
// Every tagged criterion of the list's query, switched off before each opening.
const std::vector<std::string>& CriteriosPesquisa();
// In every line holding the tag, the slot "==" becomes LIKE (for "Contendo", "Iniciado",
// "Finalizado") or the chosen operator; an operator the search does not offer is refused.
std::vector<std::string> AplicaOperador(std::vector<std::string> linhas, const std::string& tag,
                                        const std::string& operador);
// "sim" in any case becomes "Sim"; "não" or "nao" in any case "Não"; anything else stays.
std::string NormalizaGerado(const std::string& texto);

// The grid's sort as an ORDER BY list: field " ASC" or field " DESC ", joined by ",".
std::string Ordenacao(const std::vector<std::pair<std::string, bool /*descendente*/>>& colunas);
// The query text with its order marker: a text without "/*ORDENACAO*/" loses everything
// from its first "ORDER BY" outside parentheses and gets an empty line and the marker.
std::vector<std::string> GaranteMarcadorOrdenacao(std::vector<std::string> linhas);

// Titles -------------------------------------------------------------------------------

// A title that reimburses a supplier advance: the other reimbursing titles, what invoice
// instalments compensated and the advance.
struct Adiantamento {
    double valorPago = 0, totalTitulo = 0, valorAdiantamento = 0;
    std::string dataCriacao;   // as shown
};
// The refusal when this title's value takes the reimbursements past the advance.
std::optional<std::string> RessarcimentoExcedido(double valorTitulo, const Adiantamento& a);

// The approval button and panel of a manual title, by its situation (the colours count an
// empty one as "P", the button does not).
struct PainelAprovacao {
    std::string botao, dica, rotulo;
    ui::Color fundo, fonte;
};
PainelAprovacao Aprovacao(const std::string& situacao);

} // namespace receber
