#pragma once
// Boleto bank numbers (nosso número): the warning that an account's range is running out or
// has run out, the title's number taken from the database, and the placeholders of the
// boleto instruction texts.
#include <string>

#include "framework/routines/TitulosBoleto.h"
#include "platform/data/Value.h"

namespace billing {

// Whether the account's range is exhausted; shows the range warning when it is, or when it
// is running out and the account asks for it. Any failure of the check answers false.
bool AcabouFaixaNN(const data::Value& CodigoBanco, const data::Value& SeqContaCorrente);

// The text with every placeholder of the title (SEQUENCIAL_TITULO_RECEBER) replaced: the
// invoice number, the order number, the client and agent codes. On a database error the
// text comes back as it was.
std::string SubstituiNumeroNota(const std::string& texto, const data::Value& titulo);
std::string SubstituiNumeroPedido(const std::string& texto, const data::Value& titulo);
std::string SubstituiClienteAgente(const std::string& texto, const data::Value& titulo);
// "<valor abatimento>": removed for a value <= 0, else the rebate sentence; `substituiu`
// becomes 1 when a placeholder was replaced (0 otherwise).
std::string SubstituiValorAbatimento(const std::string& texto, double valor, int& substituiu);
std::string SubstituiValorMulta(const std::string& texto, double valor);

// Generates the title's nosso número in the database and returns it; committed, or with
// `confirma` false left in the open transaction for the caller to commit with what uses it.
// The title is held first: one gone, or numbered by another workstation since it was read, is
// refused (rolled back, told, rtl::Abort). A failure rolls the transaction back.
std::string GeraNossoNumeroTitulo(const U_KALDO::TituloBoleto& titulo, bool confirma = true);

} // namespace billing
