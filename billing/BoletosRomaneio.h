#pragma once
// The boletos of a billed load list: the receivables' boleto engine, installed when the
// library starts, generates them for the invoices listed under keys 7 and 9.
#include <functional>

#include "platform/ui/Component.h"

namespace billing {

// Runs the boleto engine in billing mode (no merge nor print at the end) for the company's
// invoices under keys 7 and 9; `somenteLinhaDigitavel` lets titles of invoices not yet
// authorised through, for their typeable line.
using GeracaoBoletos = std::function<void(ui::Component* owner, double empresa, bool somenteLinhaDigitavel)>;
void setGeracaoBoletos(GeracaoBoletos f);
const GeracaoBoletos& geracaoBoletos();

} // namespace billing
