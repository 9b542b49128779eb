/*
 * Cleans, pads and formats text, and adds a few rounding and date helpers. Character replacement
 * goes through UTF-32, so an accented letter counts as one character and not as its UTF-8 bytes.
 * The document formatters first reduce their input to bare characters, then bring it to the fixed
 * length and lay it over a pattern, so text that is already formatted can be passed in again. Bad
 * input is treated differently by each: a default value, an empty text, the unchanged text or an
 * exception.
 */
#include "framework/routines/Texto.h"

#include <cctype>
#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace Rotinas {

namespace {

const char* const kMeses[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

// Maps one code point to exactly one other, so the number of characters stays the same even though
// the number of bytes may shrink.
std::string mapChars(std::string_view texto, char32_t (*map)(char32_t))
{
    std::u32string s = rtl::toUtf32(texto);
    for (auto& c : s) c = map(c);
    return rtl::toUtf8(s);
}

// Keeps the case of the letter and returns characters not listed here unchanged, symbols such as
// "º" included.
char32_t semAcento(char32_t c)
{
    switch (c) {
    case U'À': case U'Á': case U'Â': case U'Ã': case U'Ä': return U'A';
    case U'Ç': return U'C';
    case U'È': case U'É': case U'Ê': case U'Ë': return U'E';
    case U'Ì': case U'Í': case U'Î': case U'Ï': return U'I';
    case U'Ñ': return U'N';
    case U'Ò': case U'Ó': case U'Ô': case U'Õ': case U'Ö': return U'O';
    case U'Ù': case U'Ú': case U'Û': case U'Ü': return U'U';
    case U'à': case U'á': case U'â': case U'ã': case U'ä': return U'a';
    case U'ç': return U'c';
    case U'è': case U'é': case U'ê': case U'ë': return U'e';
    case U'ì': case U'í': case U'î': case U'ï': return U'i';
    case U'ñ': return U'n';
    case U'ò': case U'ó': case U'ô': case U'õ': case U'ö': return U'o';
    case U'ù': case U'ú': case U'û': case U'ü': return U'u';
    default: return c;
    }
}

// The numbers are Unicode code points. The switch decides first and the ranges below take the
// remaining accented letters: 231 returns "c" at once, while 227 matches no case and gets "a" from
// the range 224 to 230.
char32_t semEspecial(char32_t c)
{
    switch (c) {
    case 34: case 39: case 163: case 164: case 169: case 172: case 177: case 182:
    case 188: case 189: case 190: case 191: case 222: case 247: case 254:
    case 8221: case 8224: case 8225:
        return U' ';
    case 161: return U'I';
    case 162: return U'c';
    case 165: case 253: case 255: return U'y';
    case 166: case 170: return U'a';
    case 167: case 176: case 186: case 248: return U'o';
    case 178: return U'2';
    case 179: return U'3';
    case 181: return U'u';
    case 199: return U'C';
    case 208: return U'D';
    case 209: return U'N';
    case 216: return U'O';
    case 221: case 376: return U'Y';
    case 223: return U'b';
    case 231: return U'c';
    case 241: return U'n';
    case 338: return U'R';
    case 339: case 352: return U'S';
    case 381: return U'Z';
    case 382: return U'z';
    case 402: return U'f';
    default: break;
    }
    if (c >= 192 && c <= 198) return U'A';
    if (c >= 200 && c <= 203) return U'E';
    if (c >= 204 && c <= 207) return U'I';
    if (c >= 210 && c <= 214) return U'O';
    if (c >= 217 && c <= 219) return U'U';
    if (c >= 224 && c <= 230) return U'a';
    if (c >= 232 && c <= 235) return U'e';
    if (c >= 236 && c <= 239) return U'i';
    if (c >= 242 && c <= 246) return U'o';
    if (c >= 249 && c <= 251) return U'u';
    return c;
}

// Digits of the text without leading zeros ("0" when none).
std::string numeroDosDigitos(std::string_view texto)
{
    std::string d = SomenteNumeros(texto);
    size_t p = d.find_first_not_of('0');
    // "00.012" gives "12", while "000" and a text without digits both give "0".
    return p == std::string::npos ? "0" : d.substr(p);
}

// The digits read as one number, written with at least `largura` digits, zeros in front,
// cut to the first `largura`; a text without any digit is no number.
std::string numeroComDigitos(std::string_view texto, size_t largura)
{
    // Needed because numeroDosDigitos answers "0" for a text without digits, which would come out
    // as a number made of zeros.
    if (SomenteNumeros(texto).empty()) throw rtl::ConvertError::number(std::string());
    std::string d = numeroDosDigitos(texto);
    // Leading zeros were dropped before the length is measured, so surplus zeros in front never
    // cause the cut below to remove real digits.
    if (d.size() < largura) d.insert(0, largura - d.size(), '0');
    return d.substr(0, largura);
}

// The 14 characters of an alphanumeric CNPJ (twelve letters or digits, at least one
// letter, then the two check digits), in upper case; empty when the text is none.
std::string cnpjAlfanumerico(std::string_view texto)
{
    std::string c;
    for (char ch : texto)
        if (std::isalnum(static_cast<unsigned char>(ch))) c += char(std::toupper(static_cast<unsigned char>(ch)));
    // The length is checked first, so c[12] and c[13] exist when they are read.
    if (c.size() != 14 || !std::isdigit(static_cast<unsigned char>(c[12])) ||
        !std::isdigit(static_cast<unsigned char>(c[13])))
        return {};
    // A text of 14 digits without a letter is turned away here and takes the numeric path in
    // FormataCNPJ.
    for (char ch : c)
        if (std::isalpha(static_cast<unsigned char>(ch))) return c;
    return {};
}

// There is no length check: digitos must hold at least as many characters as the pattern has 9s.
// The callers ensure this with 14 and 11 characters.
std::string mascara(const std::string& digitos, std::string_view padrao)
{
    // '9' in the pattern takes the next character; anything else is copied.
    std::string out;
    size_t i = 0;
    for (char c : padrao) out += (c == '9') ? digitos[i++] : c;
    return out;
}

} // namespace

std::string SomenteNumeros(std::string_view texto) { return rtl::digitsOnly(texto); }

// Only the blank is stripped, here and in the functions for the right end and both ends; tabs and
// line breaks stay.
std::string RemoveEspacosEsquerda(std::string_view texto)
{
    size_t p = texto.find_first_not_of(' ');
    return p == std::string_view::npos ? std::string() : std::string(texto.substr(p));
}

std::string RemoveEspacosDireita(std::string_view texto)
{
    size_t p = texto.find_last_not_of(' ');
    return p == std::string_view::npos ? std::string() : std::string(texto.substr(0, p + 1));
}

std::string RemoveEspacos(std::string_view texto) { return RemoveEspacosDireita(RemoveEspacosEsquerda(texto)); }

std::string PadLeftSpaces(std::string_view texto, int largura)
{
    return Espacos(largura - rtl::length(texto)) + RemoveEspacos(texto);
}

std::string PadRightSpaces(std::string_view texto, int largura)
{
    return RemoveEspacos(texto) + Espacos(largura - rtl::length(texto));
}

std::string PadLeftZeros(std::string_view texto, int largura)
{
    return ReplicateChar(U'0', largura - rtl::length(texto)) + RemoveEspacos(texto);
}

// A zero or negative count gives an empty text. The padding functions rely on this, since the
// difference is negative for a text longer than the width.
std::string ReplicateChar(char32_t caractere, int quantidade)
{
    return quantidade > 0 ? rtl::stringOfChar(caractere, quantidade) : std::string();
}

std::string ReplicaTexto(std::string_view texto, int quantidade)
{
    std::string out;
    for (int i = 0; i < quantidade; ++i) out += texto;
    return out;
}

std::string Espacos(int quantidade) { return ReplicateChar(U' ', quantidade); }

std::string SubstituiCaractere(std::string_view texto, char32_t antigo, char32_t novo)
{
    std::u32string s = rtl::toUtf32(texto);
    for (auto& c : s)
        if (c == antigo) c = novo;
    return rtl::toUtf8(s);
}

// Positions start at 1. A position below that, or nothing to remove, returns the text as it was.
std::string RemoveTrecho(std::string_view texto, int posicao, int quantidade)
{
    if (posicao < 1 || quantidade <= 0) return std::string(texto);
    return rtl::deleteChars(texto, posicao, quantidade);
}

std::string RemoveAcentos(std::string_view texto) { return mapChars(texto, semAcento); }

std::string RemoveCaracteresEspeciais(std::string_view texto) { return mapChars(texto, semEspecial); }

// A text without digits gives fifteen zeros here, where the CNPJ and CPF formatters raise an
// error.
std::string FormataDigitos15(std::string_view texto) { return rtl::padLeft(numeroDosDigitos(texto), 15, U'0'); }

// Changes the argument itself and also returns it; when the conversion throws, the argument keeps
// its old text. The alphanumeric form is tried first because the numeric path would drop the
// letters. "1234" is filled up to 14 digits and becomes "00.000.000/0012-34".
std::string FormataCNPJ(std::string& texto)
{
    std::string d = cnpjAlfanumerico(texto);
    if (d.empty()) d = numeroComDigitos(texto, 14);
    texto = mascara(d, "99.999.999/9999-99");
    return texto;
}

// Also writes back into its argument: "123" becomes "00000000123" and then "000.000.001-23".
std::string FormataCPF(std::string& texto)
{
    texto = mascara(numeroComDigitos(texto, 11), "999.999.999-99");
    return texto;
}

double TextoParaValor(std::string_view texto, double padrao)
{
    const rtl::FormatSettings& fs = rtl::formatSettings();
    std::string s(texto);
    // With a decimal comma the points can only group thousands and would stop the parse:
    // "1.234,56" is read as "1234,56". Under other settings the text is parsed as it stands.
    if (fs.decimalSeparator == ',') s = rtl::stringReplace(s, ".", "", rtl::ReplaceAll);
    double v = 0;
    return rtl::tryStrToFloat(s, v, fs) ? v : padrao;
}

double ArredondaDecimais(int casas, double valor)
{
    long double fator = std::pow(10.0L, casas);
    // std::nearbyint follows the current rounding mode, by default half to even: 0.125 with 2
    // places becomes 12.5, then 12, and returns 0.12. The long double steps keep the scaling from
    // adding error at such halves.
    return double(std::nearbyint(static_cast<long double>(valor) * fator) / fator);
}

std::int64_t ArredondaInteiro(double valor)
{
    // A currency holds four decimals.
    std::int64_t c = std::llround(valor * 10000.0);
    std::int64_t inteiro = c / 10000;
    // Rounding happens twice, first to four decimals and then to the whole number: 2.49996 becomes
    // 25000, whose remainder of 5000 lifts it to 3. Negative values are cut toward zero, so -2.7
    // gives -2.
    if (c >= 0 && c % 10000 >= 5000) ++inteiro;
    return inteiro;
}

// A month outside 1 to 12 gives an empty text and never reaches the array.
std::string MesExtenso(int mes) { return mes >= 1 && mes <= 12 ? kMeses[mes - 1] : std::string(); }

// Built from year and month only, so the time of day is not carried over.
rtl::DateTime PrimeiroDiaMes(rtl::DateTime data)
{
    return rtl::DateTime::encodeDate(data.year(), data.month(), 1);
}

void DecodificaDataHora(rtl::DateTime valor, DataHora& r)
{
    int y, m, d, h, n, s, ms;
    valor.decodeDate(y, m, d);
    valor.decodeTime(h, n, s, ms);
    // The values are assigned by position, so their order has to match the order of the fields in
    // DataHora.
    r = DataHora{std::uint16_t(y), std::uint16_t(m), std::uint16_t(d), std::uint16_t(h),
                 std::uint16_t(n), std::uint16_t(s), std::uint16_t(ms)};
}

} // namespace Rotinas

namespace U_KALDO {

std::string NomeMes(int mes) { return Rotinas::MesExtenso(mes); }

} // namespace U_KALDO
