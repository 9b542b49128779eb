#pragma once
// Bar codes and typeable lines of the bills a payment modality pays: the checks on leaving
// a bank-slip or utility code, the utility (FEBRABAN collection) decoding, and the split of
// a code into modality columns by a bar-code type's field layout.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "payables/Regras.h"
#include "platform/rtl/DateTime.h"

namespace pagar {

// Layout kinds of a bar-code type (TIPO of the layout, item of the " Tipo Lay-Out " group).
constexpr int LeiauteCodigoBarra = 0;
constexpr int LeiauteLinhaDigitavel = 1;

// The bank-slip code of a verified modality on leaving its edit: lengths and check digits.
// A character that is not a digit fails the digit conversion (rtl::ConvertError).
std::optional<Recusa> VerificaCodigoBoleto(std::string_view texto, int leiaute);

// The 44-digit bar code of a 47-digit bank-slip line (no check made here).
std::string LinhaDigitavelParaCodigoBarras(std::string_view linha);

// A utility bill's bar code, split: the four 12-digit blocks of its typeable line (11
// digits and their check digit), its value and due date (0 when none or before the issue).
struct TCodBarFEBRABAN {
    std::string codigoBarra;
    std::array<std::string, 4> blocos;
    double Valor = 0;
    rtl::DateTime DataVencimento{0};
    std::string linhaDigitavel() const { return blocos[0] + blocos[1] + blocos[2] + blocos[3]; }
};
struct ResultadoFebraban {
    std::optional<Recusa> recusa;
    TCodBarFEBRABAN codigo;
};
ResultadoFebraban DecodificaCodBarFEBRABAN(std::string_view codigo, rtl::DateTime emissao);

// Whether a utility bill's bar code carries its due date: 44 characters, the 8 from
// position 20 (24 for segment 6, a body known by its CNPJ) a date YYYYMMDD not before the
// title's issue, its time of day included.
bool CodigoBarrasTemVencimento(std::string_view codigo, rtl::DateTime emissao);

// Leaving block `bloco` of a utility typeable line: its length, block 1 first, its digit.
enum class FalhaBloco { Nenhuma, Tamanho, Bloco1, Digito };
struct RecusaBloco {
    Recusa recusa;
    FalhaBloco falha;
};
std::optional<RecusaBloco> VerificaBlocoLinha(std::string_view bloco, std::string_view bloco1);

// One field of a bar-code type's layout (a row of V_CONFIG_BOLETO).
struct CampoLeiaute {
    std::string nomeCampo;
    int posicao = 0, tamanho = 0;
};
// Position of the layout's last character (POSICAO + TAMANHO - 1 at most).
int PosicaoMaxima(const std::vector<CampoLeiaute>& campos);
// The code split into its columns, in order of first appearance: VALOR_DOCUMENTO's first
// piece is a number of cents; a column named twice takes its pieces one after another (a
// number column its value as "0.##" followed by the piece). `numero` says which columns
// hold numbers. A value's text is in the current locale; an amount that is not a number
// raises rtl::ConvertError. Empty when the code is shorter than the layout.
struct ValorColuna {
    std::string coluna;
    std::string texto;
};
std::optional<std::vector<ValorColuna>> DecodificaLeiaute(std::string_view codigo, const std::vector<CampoLeiaute>& campos,
                                                          const std::function<bool(const std::string&)>& numero);
// The same into `saida`, which keeps the columns split before an amount that is not a number.
void DecodificaLeiaute(std::string_view codigo, const std::vector<CampoLeiaute>& campos,
                       const std::function<bool(const std::string&)>& numero, std::vector<ValorColuna>& saida);
// "Atenção! Quantidade de dígitos do Código de Barra é insuficiente ..." for a short code.
std::string MensagemCodigoCurto(int posicaoMaxima, int tamanho);

} // namespace pagar
