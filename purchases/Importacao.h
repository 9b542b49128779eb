#pragma once
// What the supplier document imports share with the purchase-invoice windows: the two
// flags they raise while they drive those windows, the start of the automatic
// entry-tax rules, and a supplier's document booked once in a company.
#include <optional>
#include <string>

#include "platform/data/Value.h"
#include "platform/rtl/DateTime.h"

// Raised while an import window writes an invoice through the purchase-invoice windows:
// the record's checks raise errors instead of asking, and closing uses the import's invoice.
extern bool ImportacaoGravando;
// Raised while a transport-platform CT-e is booked with the windows hidden: item problems
// go to the CT-e's error log.
extern bool ImportacaoMultiCTeOculta;

// Whether automatic entry taxes are configured (KALDO.CONFIG_KALDO.INICIO_IMPOSTO_ENTRADA_AUTO).
bool ImpostoEntradaAutomaticoAtivo();
// The day the automatic entry taxes start; nothing when not configured.
std::optional<rtl::DateTime> InicioImpostoEntradaAutomatico();

namespace purchases {

// The text that refuses booking the access key again in the company, naming the entry invoice
// that carries it (other than `exceto`, the invoice being saved); nothing when none does.
std::optional<std::string> ChaveJaCadastrada(const data::Value& empresa, const std::string& chave,
                                             const data::Value& exceto = {});

} // namespace purchases
