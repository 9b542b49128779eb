/*
 * Checks payment codes, converts between their written forms and cuts them into fields by
 * position. Layout positions are 1-based, and trecho turns them into string offsets. Utility codes
 * take their check-digit modulus from the third digit, so DecodificaCodBarFEBRABAN and
 * VerificaBlocoLinha both go through moduloUtilidade. A refusal comes back as a value with its
 * message, while an amount that is not a number raises from DecodificaLeiaute.
 */
#include "payables/CodigoBarrasPagamento.h"

#include <algorithm>
#include <charconv>

#include "framework/routines/Digitos.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace pagar {

namespace {

// True for an empty text too, so the callers also check the length.
bool soDigitos(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 1-based substring that never reads past the end.
std::string trecho(std::string_view s, size_t pos, size_t n) {
    // Position 0 would wrap to a huge offset and a start beyond the end would make substr throw;
    // both give an empty piece instead.
    if (pos < 1 || pos > s.size()) return {};
    return std::string(s.substr(pos - 1, n));
}

int digitoOuZero(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

int moduloUtilidade(char terceiro) { return terceiro == '6' || terceiro == '7' ? 10 : 11; }

} // namespace

std::optional<Recusa> VerificaCodigoBoleto(std::string_view texto, int leiaute) {
    if (leiaute != LeiauteCodigoBarra) {
        if (texto.size() >= 48) return Recusa{"Atenção! Quantidade de dígitos da Linha Digitável Incorreta!"};
        if (!Rotinas::ValidaLinhaDigitavel(texto))
            return Recusa{"Atenção! Linha Digitável Incorreta!\nDac´s da Linha Digitável não conferem!"};
        return std::nullopt;
    }
    if (texto.size() > 44) return Recusa{"Atenção! Quantidade de dígitos do Código de Barra Incorreta!"};
    // The lower bound comes first so that a text without its fifth character, where a slip's check
    // digit stands, is never handed to ValidaCodigoBarras.
    if (texto.size() < 5 || !Rotinas::ValidaCodigoBarras(texto))
        return Recusa{"Atenção! Código de Barra Incorreto!\nDígito verificador do Código de Barras não confere!"};
    return std::nullopt;
}

std::string LinhaDigitavelParaCodigoBarras(std::string_view l) {
    // The pieces add up to 4 + 1 + 14 + 5 + 10 + 10 = 44. Characters 10, 21 and 32 are left out:
    // they are the check digits of the line's first three fields and have no place in the bar
    // code.
    return trecho(l, 1, 4) + trecho(l, 33, 1) + trecho(l, 34, 14) + trecho(l, 5, 5) + trecho(l, 11, 10) +
           trecho(l, 22, 10);
}

ResultadoFebraban DecodificaCodBarFEBRABAN(std::string_view codigo, rtl::DateTime emissao) {
    ResultadoFebraban r;
    if (codigo.size() > 44) {
        r.recusa = Recusa{"Atenção! Quantidade de dígitos do Código de Barra Incorreta!"};
        return r;
    }
    TCodBarFEBRABAN c;
    c.codigoBarra = std::string(codigo);
    // Blocks start at 1, 12, 23 and 34 with 11 characters each; their own check digits are added
    // only once the whole code has passed.
    for (size_t i = 0; i < 4; ++i) c.blocos[i] = trecho(codigo, 1 + i * 11, 11);
    std::string valor = trecho(codigo, 5, 11);
    long long centavos = 0;
    // A piece that is short or not numeric leaves 0; "00000012345" reads as 12345 cents, 123.45.
    if (valor.size() == 11 && soDigitos(valor)) std::from_chars(valor.data(), valor.data() + valor.size(), centavos);
    c.Valor = double(centavos) / 100.0;
    std::string livre = trecho(codigo, 2, 1) == "6" ? trecho(codigo, 24, 21) : trecho(codigo, 20, 25);
    int ano = 0, mes = 0, dia = 0;
    rtl::DateTime vencimento{0};
    // The free field may hold anything, so its first 8 characters count as a due date only if they
    // form a real date not before the issue day. Otherwise DataVencimento stays 0 and the code can
    // still pass.
    if (livre.size() >= 8 && soDigitos(livre.substr(0, 8)) &&
        rtl::tryStrToInt(livre.substr(0, 4), ano) && rtl::tryStrToInt(livre.substr(4, 2), mes) &&
        rtl::tryStrToInt(livre.substr(6, 2), dia) && rtl::DateTime::tryEncodeDate(ano, mes, dia, vencimento) &&
        vencimento.value >= emissao.dateOnly().value)
        c.DataVencimento = vencimento;
    // A code too short to have a third character passes a blank, which selects modulus 11.
    int modulo = moduloUtilidade(codigo.size() >= 3 ? codigo[2] : ' ');
    // The check digit at position 4 covers the other 43 characters, so it is cut out of the base.
    std::string base = trecho(codigo, 1, 3) + trecho(codigo, 5, 40);
    int geral = codigo.size() >= 4 ? digitoOuZero(codigo[3]) : 0;
    if (Rotinas::DigitoVerificador(base, modulo) != geral) {
        // r.codigo keeps its defaults on a refusal, so look at recusa first.
        r.recusa = Recusa{"Atenção! Dígito Verificador não confere!"};
        return r;
    }
    for (auto& b : c.blocos) b += std::to_string(Rotinas::DigitoVerificador(b, modulo));
    r.codigo = std::move(c);
    return r;
}

bool CodigoBarrasTemVencimento(std::string_view codigo, rtl::DateTime emissao) {
    if (codigo.size() != 44) return false;
    // The length test above makes sure that the index and the 8-character piece exist.
    std::string data = trecho(codigo, codigo[1] == '6' ? 24 : 20, 8);
    int ano = 0, mes = 0, dia = 0;
    rtl::DateTime vencimento{0};
    if (!soDigitos(data) || !rtl::tryStrToInt(data.substr(0, 4), ano) || !rtl::tryStrToInt(data.substr(4, 2), mes) ||
        !rtl::tryStrToInt(data.substr(6, 2), dia) || !rtl::DateTime::tryEncodeDate(ano, mes, dia, vencimento))
        return false;
    return vencimento.value >= emissao.value && vencimento.value > 0;
}

std::optional<RecusaBloco> VerificaBlocoLinha(std::string_view bloco, std::string_view bloco1) {
    if (bloco.size() != 12)
        return RecusaBloco{{"Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique.",
                            ui::MsgType::Warning},
                           FalhaBloco::Tamanho};
    // Block 1 holds the digit that selects the modulus for every block, so none can be checked
    // without it.
    if (bloco1.size() < 12)
        return RecusaBloco{{"Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor "
                            "verifique.",
                            ui::MsgType::Warning},
                           FalhaBloco::Bloco1};
    int modulo = moduloUtilidade(bloco1[2]);
    if (Rotinas::DigitoVerificador(bloco.substr(0, 11), modulo) != digitoOuZero(bloco[11]))
        return RecusaBloco{{"Atenção! Dígito Verificardo não confere!"}, FalhaBloco::Digito};
    return std::nullopt;
}

int PosicaoMaxima(const std::vector<CampoLeiaute>& campos) {
    int m = 0;
    // A field at position 20 with size 8 ends at 27; an empty layout gives 0, which any code
    // satisfies.
    for (const auto& c : campos) m = std::max(m, c.posicao + c.tamanho - 1);
    return m;
}

std::string MensagemCodigoCurto(int posicaoMaxima, int tamanho) {
    return "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
           "Existem campos parametrizados que vão até a posição " +
           std::to_string(posicaoMaxima) + " e o código de barras informado possui apenas " + std::to_string(tamanho) +
           " posições.";
}

std::optional<std::vector<ValorColuna>> DecodificaLeiaute(std::string_view codigo, const std::vector<CampoLeiaute>& campos,
                                                          const std::function<bool(const std::string&)>& numero) {
    if (int(codigo.size()) < PosicaoMaxima(campos)) return std::nullopt;
    std::vector<ValorColuna> saida;
    DecodificaLeiaute(codigo, campos, numero, saida);
    return saida;
}

void DecodificaLeiaute(std::string_view codigo, const std::vector<CampoLeiaute>& campos,
                       const std::function<bool(const std::string&)>& numero, std::vector<ValorColuna>& saida) {
    saida.clear();
    for (const auto& c : campos) {
        // A position below 1 is read as 1 and a negative size as 0, before the casts to size_t
        // would turn them into huge numbers.
        std::string peca = trecho(codigo, size_t(std::max(c.posicao, 1)), size_t(std::max(c.tamanho, 0)));
        auto it = std::find_if(saida.begin(), saida.end(), [&](const ValorColuna& v) { return v.coluna == c.nomeCampo; });
        if (it == saida.end()) {
            std::string texto = peca;
            if (rtl::upper(c.nomeCampo) == "VALOR_DOCUMENTO") texto = rtl::floatToStr(rtl::strToFloat(peca) / 100.0);
            saida.push_back({c.nomeCampo, texto});
        } else if (numero(c.nomeCampo)) {
            // Going through the number drops leading zeros: "007" followed by "12" gives "712",
            // where a text column gives "00712".
            it->texto = rtl::formatFloat("0.##", rtl::strToFloat(it->texto)) + peca;
        } else {
            it->texto += peca;
        }
    }
}

} // namespace pagar
