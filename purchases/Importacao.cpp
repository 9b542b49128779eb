/*
 * Keeps the two process-wide import flags and answers two questions from the database: from which
 * day automatic entry taxes apply, and whether an access key is already booked in a company.
 */
#include "purchases/Importacao.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

bool ImportacaoGravando = false;
bool ImportacaoMultiCTeOculta = false;

// Tells only that a start day is configured, not that it has arrived: a future day already gives
// true.
bool ImpostoEntradaAutomaticoAtivo() { return InicioImpostoEntradaAutomatico().has_value(); }

std::optional<rtl::DateTime> InicioImpostoEntradaAutomatico() {
    data::Value v = U_KALDO::ConfigValue("INICIO_IMPOSTO_ENTRADA_AUTO");
    if (v.isNull()) return std::nullopt;
    return data::valueAsDateTime(v).dateOnly();
}

namespace purchases {

std::optional<std::string> ChaveJaCadastrada(const data::Value& empresa, const std::string& chave,
                                             const data::Value& exceto) {
    // Invoices without a key must not count as duplicates of one another.
    if (chave.empty()) return std::nullopt;
    auto n = U_KALDO::detail::abre({"/*PRG# 1755*/ SELECT NOTA_ENTRADA, DATA_ENTRADA FROM KALDO_MAT.NOTA_ENTRADA",
                                    " WHERE CODIGO_EMPRESA = :empresa AND CHAVE_ACESSO_NFE = :chave",
                                    "   AND SEQUENCIAL_NOTA_ENTRADA <> NVL(:exceto, -1)",
                                    " ORDER BY SEQUENCIAL_NOTA_ENTRADA"},
                                   {{"empresa", empresa}, {"chave", data::Value(chave)}, {"exceto", exceto}});
    if (n->isEmpty()) return std::nullopt;
    // With several matches the message names the one with the lowest sequence; a null entry date
    // leaves its place blank.
    data::Value entrada = n->fieldByName("DATA_ENTRADA").value();
    return "Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\r\rDocumento: " +
           n->fieldByName("NOTA_ENTRADA").asString() + "\rData de Entrada: " +
           (entrada.isNull() ? std::string() : rtl::dateTimeToStr(data::valueAsDateTime(entrada)));
}

} // namespace purchases
