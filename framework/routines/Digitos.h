#pragma once
// Check digits of boleto bar codes and typeable lines (FEBRABAN), bank agencies and
// accounts, and the general modulus-11 and modulus-10/11 digits.
// A non-digit raises rtl::ConvertError, except in DigitoVerificador, which skips it.
#include <string>
#include <string_view>

namespace Rotinas {

// Position 5 of the 44-digit bar code holds the general check digit of the other 43.
bool ValidaCodigoBarras(std::string_view codigoBarras);
// Positions 10, 21 and 32 of the 47-digit line hold the check digits of its three fields.
bool ValidaLinhaDigitavel(std::string_view linha);
// Check digit of an agency or account number of up to 7 digits.
std::string DigitoAgenciaConta(std::string_view numero);
// Weights 2..pesoMaximo from the right; the digit (11 - r, or 0 when r <= 1) or r itself.
std::string Modulo11(std::string_view digitos, int pesoMaximo, bool retornaResto);
// Modulo11's digit over the characters of an alphanumeric document, upper-case letters
// worth their code minus 48 ('A' 17 ... 'Z' 42) as in an alphanumeric CNPJ.
std::string Modulo11Alfanumerico(std::string_view caracteres, int pesoMaximo);
// Modulus 10 (weights 2,1; digits of the products summed) or 11 (weights 2..9).
int DigitoVerificador(std::string_view digitos, int modulo);

} // namespace Rotinas
