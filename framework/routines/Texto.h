#pragma once
// Text, date and number routines of the routine units (no database, no state).
// Texts are UTF-8; lengths and positions count characters. A blank is ' ' only.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"

namespace Rotinas {

std::string SomenteNumeros(std::string_view texto);
std::string RemoveEspacosEsquerda(std::string_view texto);
std::string RemoveEspacosDireita(std::string_view texto);
std::string RemoveEspacos(std::string_view texto);

// The padding count comes from the length of the text as passed; the text placed
// beside it is trimmed of blanks. A longer text is returned trimmed, not cut.
std::string PadLeftSpaces(std::string_view texto, int largura);
std::string PadRightSpaces(std::string_view texto, int largura);
std::string PadLeftZeros(std::string_view texto, int largura);

std::string ReplicateChar(char32_t caractere, int quantidade);
std::string ReplicaTexto(std::string_view texto, int quantidade);
std::string Espacos(int quantidade);
std::string SubstituiCaractere(std::string_view texto, char32_t antigo, char32_t novo);
// Removes `quantidade` characters from `posicao` (1-based); nothing outside the text.
std::string RemoveTrecho(std::string_view texto, int posicao, int quantidade);

// Accented letters to plain ones, one for one.
std::string RemoveAcentos(std::string_view texto);
// Latin-1 and a few Windows-1252 characters to plain ASCII; quotes become blanks.
std::string RemoveCaracteresEspeciais(std::string_view texto);

// The digits as a 15-digit number with leading zeros.
std::string FormataDigitos15(std::string_view texto);
// "99.999.999/9999-99" from the digits read as one number, zeros in front, its first 14
// digits (an alphanumeric CNPJ keeps its letters: "12.ABC.345/01DE-35"); the result is also
// stored back into `texto`. A text without any digit raises rtl::ConvertError.
std::string FormataCNPJ(std::string& texto);
// "999.999.999-99" the same way, with 11 digits.
std::string FormataCPF(std::string& texto);

// The number in the text (thousands dots dropped under the decimal comma), or `padrao`.
double TextoParaValor(std::string_view texto, double padrao);
// Rounded to `casas` decimal places, ties to even.
double ArredondaDecimais(int casas, double valor);
// Integer part, plus 1 when the fraction is 0.5 or more; negatives truncate toward zero.
std::int64_t ArredondaInteiro(double valor);

// "Janeiro" .. "Dezembro"; empty outside 1..12.
std::string MesExtenso(int mes);
rtl::DateTime PrimeiroDiaMes(rtl::DateTime data);

struct DataHora {
    std::uint16_t ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, milissegundo = 0;
    friend bool operator==(const DataHora&, const DataHora&) = default;
};
void DecodificaDataHora(rtl::DateTime valor, DataHora& resultado);

} // namespace Rotinas

namespace U_KALDO {

// The Portuguese month name (same table as Rotinas::MesExtenso).
std::string NomeMes(int mes);

} // namespace U_KALDO
