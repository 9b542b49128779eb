#pragma once
// Text routines of the route-planning library: accents and special characters out of the
// planners' fields, padding and fixed-width fields. Texts are UTF-8; widths count characters.
#include <string>
#include <string_view>

namespace routing {

// The accented letters of the library's table replaced by plain ones (other letters such
// as ê or ÿ pass unchanged); with `removerEspeciais`, the special characters of the second
// table are removed too.
std::string RemoverAcentos(std::string_view texto, bool removerEspeciais);

// Puts `preenchimento` in front of (behind) the text until it is at least `largura`
// characters long, then keeps its first `largura` characters.
std::string PreencherEsquerda(std::string_view texto, int largura, std::string_view preenchimento);
std::string PreencherDireita(std::string_view texto, int largura, std::string_view preenchimento);

// A fixed-width field: the value trimmed of blanks and control characters, then kind "A"
// appends blanks and kind "N" puts zeros in front up to the width (any other kind keeps
// the trimmed value); with `cortar`, cut to its first `largura` characters.
void FormatarCampo(std::string_view valor, std::string_view tipo, int largura, std::string& resultado,
                   bool cortar);
std::string FormatarCampo(std::string_view valor, std::string_view tipo, int largura);

} // namespace routing
