/*
 * Computes and compares check digits by weighting the digits from the right and taking the sum
 * modulo 10 or 11. Modulo11 and Modulo11Alfanumerico share one template and differ only in how a
 * character becomes a number. The rules for remainders without a usable digit vary by routine, so
 * the routines are not interchangeable.
 */
#include "framework/routines/Digitos.h"

#include "platform/rtl/Exceptions.h"
#include "framework/routines/Texto.h"

namespace Rotinas {

namespace {

int digito(char c)
{
    if (c < '0' || c > '9') throw rtl::ConvertError::integer(std::string(1, c));
    return c - '0';
}

// Modulus-10 digit of a typeable-line field: weights 2,1,... from the right.
int digitoCampo(std::string_view campo)
{
    int soma = 0, peso = 2;
    for (size_t i = campo.size(); i-- > 0;) {
        int p = digito(campo[i]) * peso;
        // A two-digit product counts as the sum of its digits: 7 * 2 = 14 adds 5.
        soma += p > 9 ? p / 10 + p % 10 : p;
        peso = peso == 2 ? 1 : 2;
    }
    // The distance to the next multiple of ten: a sum of 23 gives 30 - 23 = 7.
    return soma % 10 == 0 ? 0 : (soma / 10 + 1) * 10 - soma;
}

} // namespace

bool ValidaCodigoBarras(std::string_view cb)
{
    int soma = 0, peso = 2;
    for (int pos = 44; pos >= 1; --pos) {
        // The check digit itself is skipped without advancing the weight, so positions 6 and 4 get
        // consecutive weights.
        if (pos == 5) continue;
        int d = pos <= int(cb.size()) ? digito(cb[size_t(pos - 1)]) : 0;
        soma += d * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    int r = soma % 11;
    // Remainders 0, 1 and 10 give digit 1, so this digit is never 0.
    int dv = (r >= 2 && r <= 9) ? 11 - r : 1;
    return cb.size() >= 5 && digito(cb[4]) == dv;
}

bool ValidaLinhaDigitavel(std::string_view linha)
{
    if (linha.size() < 32) return false;
    struct { size_t inicio, tamanho, dv; } campos[] = {{0, 9, 9}, {10, 10, 20}, {21, 10, 31}};
    bool ok = true;
    // The loop goes on after a mismatch, so a non-digit in a later field still raises.
    for (auto& c : campos)
        if (digitoCampo(linha.substr(c.inicio, c.tamanho)) != digito(linha[c.dv])) ok = false;
    return ok;
}

std::string DigitoAgenciaConta(std::string_view numero)
{
    // Padding lines the number up with the fixed weights: "1234" becomes 0001234, sum 5 + 8 + 9 +
    // 8 = 30, remainder 8, digit 3.
    std::string n = PadLeftZeros(numero, 7);
    static const int pesos[7] = {2, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (size_t i = 0; i < 7 && i < n.size(); ++i) soma += digito(n[i]) * pesos[i];
    int r = soma % 11;
    return std::to_string(r <= 1 ? 0 : 11 - r);
}

namespace {

template <class Valor> std::string modulo11(std::string_view caracteres, int pesoMaximo, bool retornaResto, Valor valor)
{
    int soma = 0, peso = 2;
    // With "123" and a maximum weight of 9 the sum is 3*2 + 2*3 + 1*4 = 16, remainder 5, digit 6.
    // Empty text gives 0.
    for (size_t i = caracteres.size(); i-- > 0;) {
        soma += valor(caracteres[i]) * peso;
        peso = peso >= pesoMaximo ? 2 : peso + 1;
    }
    int r = soma % 11;
    if (retornaResto) return std::to_string(r);
    return std::to_string(r > 1 ? 11 - r : 0);
}

} // namespace

std::string Modulo11(std::string_view digitos, int pesoMaximo, bool retornaResto)
{
    return modulo11(digitos, pesoMaximo, retornaResto, digito);
}

std::string Modulo11Alfanumerico(std::string_view caracteres, int pesoMaximo)
{
    // Anything but an upper-case letter goes to digito, so a lower-case letter raises.
    return modulo11(caracteres, pesoMaximo, false, [](char c) { return c >= 'A' && c <= 'Z' ? c - '0' : digito(c); });
}

int DigitoVerificador(std::string_view digitos, int modulo)
{
    int soma = 0, peso = 2;
    for (size_t i = digitos.size(); i-- > 0;) {
        char c = digitos[i];
        // A skipped character does not use up a weight, so punctuation leaves the result
        // unchanged.
        if (c < '0' || c > '9') continue;
        int p = (c - '0') * peso;
        if (modulo == 10) {
            soma += p / 10 + p % 10;
            peso = peso == 2 ? 1 : 2;
        } else {
            soma += p;
            peso = peso == 9 ? 2 : peso + 1;
        }
    }
    // Any other modulus yields 0.
    if (modulo != 10 && modulo != 11) return 0;
    int r = soma < 1 ? 0 : soma % modulo;
    if (r == 0) return 0;
    if (modulo == 10) return 10 - r;
    return r == 1 ? 0 : 11 - r;
}

} // namespace Rotinas
