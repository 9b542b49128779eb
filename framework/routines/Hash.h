#pragma once
// SHA-1 digest, hexadecimal and radix-64 texts (the responsible technician's hash of
// electronic documents), and the file name of this library's own module.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Rotinas {

using Digest = std::array<std::uint8_t, 20>;

// SHA-1 of the text's characters taken as single bytes (Latin-1; other characters as '?').
Digest HashSHA1(std::string_view texto);
// 40 lower-case hexadecimal digits.
std::string HashParaHex(const Digest& digest);
// Six bits at a time with the alphabet 0-9 A-Z a-z + /, without padding. Characters
// above U+00FF raise rtl::ConvertError.
std::string CodificaRadix64(std::string_view texto);
// Full path of the module (shared library or program) this code is linked into.
std::string NomeModulo();

} // namespace Rotinas
