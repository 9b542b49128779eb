#pragma once
// Boletos of the bank accounts set to print through the CobreBemX component. The component is
// not part of this system: its route runs on the laser boleto page, with what of the
// account's settings that page honours (the component's receipt-on-top layout, the logo of
// the image folder, the top margin, the charging document's values and cashier
// instructions). E-mail is never sent from here (the component's send flag stays off), and
// a bank's custom HTML layout is not drawn.
#include <string>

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
    bool descontoAbatimento = false;   // DESCONTO_ABATIMENTO_BOLETO = 1
};
// The charging document of the row. False when the nosso número is empty or 0: the caller
// says "Nosso Número em branco ou Inválido (...)" and ends the print.
bool PreencheDocumentoCobreBemX(report::TituloBoleto& b, const data::Dataset& titulo, const DocumentoCobreBemX& d);

} // namespace billing
