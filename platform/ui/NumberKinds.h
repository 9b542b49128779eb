#pragma once
// Numbers that no display format formats are shown in the Brazilian format of their kind,
// told by the name of their column: money with two decimals and thousands, weight with three.
#include <string>

#include "platform/data/Field.h"

namespace ui {

// ",0.00" for money (VALOR_TOTAL, PRECO_UNITARIO, CUSTO, SALDO), ",0.000" for weight
// (PESO_BRUTO); empty when the name tells neither (codes, quantities, rates).
const std::string& kindFormat(const std::string& fieldName);

// The Brazilian text of an amount of money ("1.234,56") and of a weight ("1.234,560").
std::string moneyText(double value);
std::string weightText(double value);

// The field's text for display: its display format or text handler when it has one, else
// a number by its kind's format, else the field's own text.
std::string fieldDisplayText(const data::Field& f);
// The field's text for editing: its edit or display format or text handler when it has one,
// else a number by its kind's format (so that an amount reads "1.560,40" while edited too),
// else the field's own text.
std::string fieldEditText(const data::Field& f);

} // namespace ui
