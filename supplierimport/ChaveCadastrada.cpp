/*
 * Looks up an access key among a company's entry invoices and words the refusal when it finds one.
 */
#include "supplierimport/ChaveCadastrada.h"

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

namespace supplierimport {

std::optional<std::string> chaveJaCadastrada(const data::Value& empresa, const std::string& chave)
{
    // Where several invoices carry the key, the ordering makes the message name the one with the
    // lowest SEQUENCIAL_NOTA_ENTRADA, as the first row alone is read.
    auto n = U_KALDO::detail::abre({"/*PRG# 1755*/ SELECT NOTA_ENTRADA, DATA_ENTRADA FROM KALDO_MAT.NOTA_ENTRADA",
                                    " WHERE CODIGO_EMPRESA = :empresa AND CHAVE_ACESSO_NFE = :chave",
                                    " ORDER BY SEQUENCIAL_NOTA_ENTRADA"},
                                   {{"empresa", empresa}, {"chave", data::Value(chave)}});
    if (n->isEmpty()) return std::nullopt;
    data::Value entrada = n->fieldByName("DATA_ENTRADA").value();
    // A null entry date leaves its label with nothing behind it.
    return "Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\r\rDocumento: " +
           n->fieldByName("NOTA_ENTRADA").asString() + "\rData de Entrada: " +
           (entrada.isNull() ? std::string() : rtl::formatDateTime("dd/mm/yyyy", data::valueAsDateTime(entrada)));
}

} // namespace supplierimport
