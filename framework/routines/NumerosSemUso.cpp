/*
 * Collects the NF-e numbers tied to a load list's invoices and turns them into one warning for the
 * clerk. The query depends on the invoices still being there, so its result is taken before the
 * undo and handed over afterwards. The notice is built from that list alone, without going back to
 * the database.
 */
#include "framework/routines/NumerosSemUso.h"

#include <algorithm>

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/ui/Driver.h"

namespace U_KALDO {

// Series and number come from the linked NF-e record when it has them, else from the invoice
// itself. An invoice without a link counts only when ESPECIE is NFE or null, and one with no
// number in either place is left out.
std::vector<NumeroSemUso> numerosDoFaturamento(const data::Value& romaneio, const data::Value& pedido) {
    // the invoices DESFAZER_FATURAMENTO removes, with the numbers their NF-e took
    auto q = detail::abre({"SELECT NVL(NF.SERIE, N.SERIE) SERIE, NVL(NF.NUMERO_DOCUMENTO, N.NOTA_SAIDA) NUMERO",
                           "  FROM KALDO_MAT.NOTA_SAIDA N",
                           "  LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
                           " WHERE N.SEQUENCIAL_ROMANEIO = :romaneio",
                           "   AND (:pedido IS NULL OR N.SEQUENCIAL_PEDIDO = :pedido)",
                           "   AND (N.ID_NOTA_FISCAL IS NOT NULL OR NVL(N.ESPECIE, 'NFE') = 'NFE')",
                           "   AND NVL(NF.NUMERO_DOCUMENTO, N.NOTA_SAIDA) IS NOT NULL",
                           " ORDER BY 1, 2"},
                          {{"romaneio", romaneio}, {"pedido", pedido}});
    std::vector<NumeroSemUso> out;
    for (q->first(); !q->eof(); q->next())
        out.push_back({q->fieldByName("SERIE").asString(), q->fieldByName("NUMERO").asInteger()});
    return out;
}

std::string avisoInutilizacao(const std::vector<NumeroSemUso>& dados) {
    std::vector<NumeroSemUso> numeros = dados;
    auto antes = [](const NumeroSemUso& a, const NumeroSemUso& b) {
        return a.serie != b.serie ? a.serie < b.serie : a.numero < b.numero;
    };
    // std::unique drops only neighbouring duplicates, so the sort has to come first; it also
    // brings each series together for the headings below.
    std::sort(numeros.begin(), numeros.end(), antes);
    numeros.erase(std::unique(numeros.begin(), numeros.end(),
                              [](const NumeroSemUso& a, const NumeroSemUso& b) {
                                  return a.serie == b.serie && a.numero == b.numero;
                              }),
                  numeros.end());
    if (numeros.empty()) return {};
    // Counted after the duplicates are gone: one number listed twice still gets the singular
    // wording.
    const bool um = numeros.size() == 1;
    std::string texto = um ? "O número da NF-e abaixo ficou sem uso com o faturamento desfeito e deve ser inutilizado "
                             "na SEFAZ"
                           : "Os números da NF-e abaixo ficaram sem uso com o faturamento desfeito e devem ser "
                             "inutilizados na SEFAZ";
    texto += " (\"Inutilizar\", no console de documentos eletrônicos):";
    // one line per series, its numbers in order
    for (size_t i = 0; i < numeros.size(); ++i) {
        // Numbers 5 and 4 of series 1 and 7 of series 2 give "Série 1: 4, 5" and then "Série 2:
        // 7"; an empty series is shown as "-".
        const bool novaSerie = i == 0 || numeros[i].serie != numeros[i - 1].serie;
        if (novaSerie) texto += "\rSérie " + (numeros[i].serie.empty() ? std::string("-") : numeros[i].serie) + ": ";
        else texto += ", ";
        texto += std::to_string(numeros[i].numero);
    }
    return texto;
}

void avisaInutilizacao(const std::vector<NumeroSemUso>& numeros) {
    const std::string texto = avisoInutilizacao(numeros);
    if (!texto.empty()) ui::messageDlg(texto, ui::MsgType::Warning, ui::Buttons_OK);
}

} // namespace U_KALDO
