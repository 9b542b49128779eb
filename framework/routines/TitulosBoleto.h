#pragma once
// A boleto print holds its titles before the paper goes out, as an invoice's print holds its
// invoice: in the session's transaction, under their row locks, each title must still be
// there with the bank number it had when the print read it (another workstation may have
// undone the billing, or printed the boleto, meanwhile). The locks end with the print's
// commit or rollback; an undo of the billing waits for them and then sees the boletos out.
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Dataset.h"
#include "platform/data/Value.h"

namespace U_KALDO {

// A title as the print read it.
struct TituloBoleto {
    data::Value sequencial;    // SEQUENCIAL_TITULO_RECEBER
    std::string numero;        // NUMERO_TITULO, told to the clerk
    std::optional<data::Value> numeroBanco;   // NUMERO_TITULO_BANCO; not compared when not read
};

// The current row's title of a boleto print's dataset (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO and,
// when it reads it, NUMERO_TITULO_BANCO).
TituloBoleto tituloBoleto(const data::Dataset& q);

// Holds the titles on "Data_Base" (a transaction is opened when none is), in key order.
// Returns the refusal for the first title gone or changed, "" when all are held.
std::string retemTitulosBoleto(std::vector<TituloBoleto> titulos);

// As retemTitulosBoleto; a refusal rolls the session's transaction back, is shown to the clerk
// (error box, nothing held by then) and ends with rtl::Abort. lote: the refusal adds that no
// boleto of the job went out.
void retemTitulosBoletoOuRecusa(const std::vector<TituloBoleto>& titulos, bool lote = false);

// Marks a held title printed with its bank number (NUMERO_TITULO_BANCO, SITUACAO 'I') in the
// open transaction. No row marked: rolled back, told and aborted as a refusal above.
void marcaBoletoImpresso(const TituloBoleto& titulo, const data::Value& numeroBanco, bool lote = false);

} // namespace U_KALDO
