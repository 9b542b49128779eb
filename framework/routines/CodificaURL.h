#pragma once
// Form and query values for the e-document manager server.
#include <string>
#include <string_view>

namespace Rotinas {

// Blank -> "+"; letters, digits and ! $ ' ( ) * - . @ _ unchanged; every other
// character as its UTF-8 bytes in "%XX" form (upper-case hexadecimal).
std::string CodificaURL(std::string_view texto);

} // namespace Rotinas
