#pragma once
// Boletos of the bank accounts set to print through the CobreBemX component. The component is
// not part of this system: its route runs on the laser boleto page, with what of the
// account's settings that page honours (the logo of the image folder, the top margin, the
// bank's own receipt text or else the receipt on top, the charging document's values and
// cashier instructions). E-mail is never sent from here (the component's send flag stays
// off), so its mail settings are not read; a bank's receipt HTML is printed as its text.
#include <string>
#include <vector>

#include "platform/data/Dataset.h"
#include "platform/report/Boleto.h"

namespace billing {

// The account from the laser title row, its agency row and the company's financial
// parameters. False when the company has no image folder (CAMINHO_IMAGENS_COBREBEMX): the
// caller says so and ends the print.
bool ConfiguraContaCobreBemX(report::TituloBoleto& b, const data::Dataset& titulo, const data::Dataset& agencia,
                             const data::Dataset& parametrosFinanceiro);

struct DocumentoCobreBemX {
    std::string nossoNumero;
    std::string observacao;         // the bank's observation with its placeholders replaced
    std::string calculoMora;        // "calculo_mora"
    bool descontoAbatimento = false;   // the discount goes on the document
};
// The charging document of the row. False when the nosso número is empty or 0: the caller
// says "Nosso Número em branco ou Inválido (...)" and ends the print.
bool PreencheDocumentoCobreBemX(report::TituloBoleto& b, const data::Dataset& titulo, const DocumentoCobreBemX& d);

// HTML_BOLETO_COBREBEMX of the bank, empty when it has none.
std::string HTMLBoletoBanco(const data::Value& banco);
// The lines of text of a receipt's HTML (tags dropped, line and paragraph ends kept, the
// common entities read).
std::vector<std::string> TextoReciboHTML(const std::string& html);

enum class RecusaCobreBemX { Nenhuma, SemPastaImagens, NossoNumeroInvalido };
// One title through the component's route, as both boleto windows run it: `cobreBemX` (the
// window's component, made anew for each title) starts from the laser page the window filled
// from the row and gets the account, the receipt and the document; it is printed without
// preview. Nothing is printed when it refuses. The laser page itself is left as it was.
RecusaCobreBemX ImprimeCobreBemX(report::TituloBoleto& cobreBemX, const report::TituloBoleto& pagina,
                                 const data::Dataset& titulo, const data::Dataset& agencia,
                                 const data::Dataset& parametrosFinanceiro, const DocumentoCobreBemX& d);
// The refusal's text ("" for none): "É necessário informar o caminho das imagens nos
// Parâmetros Financeiro!" or "Nosso Número em branco ou Inválido (<n>)".
std::string TextoRecusaCobreBemX(RecusaCobreBemX r, const std::string& nossoNumero);

} // namespace billing
