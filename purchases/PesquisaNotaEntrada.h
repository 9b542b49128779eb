#pragma once
// The condition the search bar of the purchase-invoice browser puts at "/*FILTRO*/" of a
// tab's list: the column of the chosen field on that tab, the operator and one bound
// parameter (:PESQUISA_VALOR) holding the value or its LIKE pattern.
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/Value.h"

namespace purchases {

enum class AbaNotaEntrada { NotasEntrada, ImportacaoXML, MultiCTe };
// The items of ComboCampo, in order.
enum CampoPesquisa { cpDocumento = 0, cpChaveAcesso, cpCodigoEmitente, cpCpfCnpjEmitente, cpNomeEmitente };
inline constexpr const char* kCamposPesquisa[] = {"Documento", "Chave de Acesso", "Código Emitente",
                                                  "CPF/CNPJ Emitente", "Nome Emitente"};
// The items of ComboOperador, in order.
inline constexpr const char* kOperadoresPesquisa[] = {"Contendo", "Iniciado", "Finalizado", "=",  "<",
                                                      "<=",       ">",       ">=",         "<>"};

inline constexpr const char* kMarcaFiltro = "/*FILTRO*/";
inline constexpr const char* kParametroPesquisa = "PESQUISA_VALOR";

struct CondicaoPesquisa {
    std::string sql;       // " AND <column> <op> :PESQUISA_VALOR"
    data::Value valor;
};

// A value that is not a number for "Documento" or "Código Emitente".
struct ValorInvalido {
    std::string mensagem;  // "Conteúdo digitado é inválido para pesquisar o campo "<field>"."
};

// The condition for the typed text (trimmed); nothing for an empty text. An unknown
// field or operator gives nothing too.
std::optional<CondicaoPesquisa> MontaCondicao(AbaNotaEntrada aba, int campo, std::string_view operador,
                                              std::string_view texto);
// The same, or the refusal of a text that is not a number for a numeric field.
std::optional<ValorInvalido> ValidaValorPesquisa(int campo, std::string_view texto);

} // namespace purchases
