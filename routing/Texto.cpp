/*
 * Replaces accented letters, drops special characters and brings texts to fixed widths. Two
 * constant tables drive RemoverAcentos, both padding functions share preencher, and the
 * value-returning FormatarCampo goes through the one with the cut switch. No state is kept between
 * calls.
 */
#include "routing/Texto.h"

#include <utility>

#include "platform/rtl/Text.h"

namespace routing {

namespace {

// Accented letters and their replacements, in table order.
constexpr std::pair<char32_t, char32_t> kAcentos[] = {
    {U'á', U'a'}, {U'à', U'a'}, {U'ã', U'a'}, {U'â', U'a'}, {U'ä', U'a'},
    {U'Á', U'A'}, {U'À', U'A'}, {U'Ã', U'A'}, {U'Â', U'A'}, {U'Ä', U'A'},
    {U'é', U'e'}, {U'è', U'e'}, {U'É', U'E'}, {U'È', U'E'},
    {U'í', U'i'}, {U'ì', U'i'}, {U'Í', U'I'}, {U'Ì', U'I'},
    {U'ó', U'o'}, {U'ò', U'o'}, {U'ö', U'o'}, {U'õ', U'o'}, {U'ô', U'o'},
    {U'Ó', U'O'}, {U'Ò', U'O'}, {U'Ö', U'O'}, {U'Õ', U'O'}, {U'Ô', U'O'},
    {U'ú', U'u'}, {U'ù', U'u'}, {U'ü', U'u'}, {U'Ú', U'U'}, {U'Ù', U'U'}, {U'Ü', U'U'},
    {U'ç', U'c'}, {U'Ç', U'C'}, {U'ñ', U'n'}, {U'Ñ', U'N'},
};
static_assert(std::size(kAcentos) == 38);

// Special characters removed on request (the asterisk and the diaeresis stand twice).
constexpr char32_t kEspeciais[] = {
    U'<', U'>', U'!', U'@', U'#', U'$', U'%', U'¨', U'&', U'*', U'(', U')', U'_', U'+', U'=', U'{',
    U'}', U'[', U']', U'?', U';', U':', U',', U'|', U'*', U'"', U'~', U'^', U'´', U'`', U'¨', U'æ',
    U'Æ', U'ø', U'£', U'Ø', U'ƒ', U'ª', U'º', U'¿', U'®', U'½', U'¼', U'ß', U'µ', U'þ', U'ý', U'Ý',
};
static_assert(std::size(kEspeciais) == 48);

// An empty filler would never lengthen s and the loop would not end, so the text is then only cut.
// With filler 0 and width 3, 7 becomes 007 on the left side and 700 on the right, while 12345
// becomes 123.
std::string preencher(std::string_view texto, int largura, std::string_view preenchimento, bool esquerda) {
    std::string s(texto);
    if (!preenchimento.empty())
        while (rtl::length(s) < largura) s = esquerda ? std::string(preenchimento) + s : s + std::string(preenchimento);
    return rtl::copy(s, 1, largura);
}

} // namespace

std::string RemoverAcentos(std::string_view texto, bool removerEspeciais) {
    // Whole code points let one comparison match a letter that takes several bytes in UTF-8.
    std::u32string s = rtl::toUtf32(texto);
    std::u32string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        for (auto [de, para] : kAcentos)
            if (c == de) {
                c = para;
                break;
            }
        // Tested after the replacement: "Ção;" gives "Cao;" without the switch and "Cao" with it.
        bool especial = false;
        if (removerEspeciais)
            for (char32_t e : kEspeciais)
                if (c == e) especial = true;
        if (!especial) out += c;
    }
    return rtl::toUtf8(out);
}

std::string PreencherEsquerda(std::string_view texto, int largura, std::string_view preenchimento) {
    return preencher(texto, largura, preenchimento, true);
}

std::string PreencherDireita(std::string_view texto, int largura, std::string_view preenchimento) {
    return preencher(texto, largura, preenchimento, false);
}

void FormatarCampo(std::string_view valor, std::string_view tipo, int largura, std::string& resultado,
                   bool cortar) {
    // Trimming comes first so that blanks around the value do not use up the width: " 42 " at
    // width 5 gives 00042 for kind N. The result is assigned last, so valor may point into
    // resultado.
    std::string v = rtl::trim(valor);
    if (tipo == "A") v = rtl::padRight(v, largura, U' ');
    else if (tipo == "N") v = rtl::padLeft(v, largura, U'0');
    resultado = cortar ? rtl::copy(v, 1, largura) : v;
}

std::string FormatarCampo(std::string_view valor, std::string_view tipo, int largura) {
    std::string r;
    FormatarCampo(valor, tipo, largura, r, true);
    return r;
}

} // namespace routing
