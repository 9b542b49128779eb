#include "framework/routines/CodificaURL.h"

#include "platform/net/Http.h"

namespace Rotinas {

// libcurl's escape (net::urlEncode) keeps letters, digits, "-", "." and "_" and writes every
// other byte as "%XX"; the blank, "!$'()*@" and "~" are where this form differs from it.
std::string CodificaURL(std::string_view texto)
{
    std::string out;
    size_t inicio = 0;
    auto escapa = [&](size_t fim) {
        if (fim > inicio) out += net::urlEncode(std::string(texto.substr(inicio, fim - inicio)));
        inicio = fim + 1;
    };
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == ' ') {
            escapa(i);
            out += '+';
        } else if (c == '~') {
            escapa(i);
            out += "%7E";
        } else if (c == '!' || c == '$' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '@') {
            escapa(i);
            out += c;
        }
    }
    escapa(texto.size());
    return out;
}

} // namespace Rotinas
