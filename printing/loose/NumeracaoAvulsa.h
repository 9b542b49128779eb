#pragma once
// Numbering at print time of the loose-invoice layouts that give an invoice the company's
// next number: the number taken and the invoice numbered and closed in the run's transaction,
// which the job's output commits.
#include <functional>
#include <string>

#include "platform/data/Query.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/ui/Component.h"
#include "printing/invoices/Numerador.h"

namespace printing::avulsa {

// SQL texts; `comentario` ("/*PRG#...*/ " of some layouts) goes after UPDATE. The numbering
// block writes the invoice printed with its number and the client's state and renumbers its
// titles; the closing block marks it printed. The run's numbering commits them.
std::string sqlNumeracao(const std::string& comentario = "");
std::string sqlFechamento(const std::string& comentario = "");

// The header query of the numbered forms: `colunasTotais` (each ending in a comma) go after
// the invoice's total, `colunasImpostos` (each starting with a comma) after the nature.
std::string sqlCabecalhoNumerado(const std::string& colunasTotais = "", const std::string& colunasImpostos = "");

// The company's next number for the header's current invoice, taken by the run's numbering
// (a number ending in six zeros skipped), and the invoice numbered with it in the run's
// transaction (sqlNumeracao, a query of `owner`).
double numera(Numerador& numerador, ui::Component* owner, const data::Query& cab, const std::string& comentario = "");
// The closing block for the header's current invoice, in the run's transaction.
void fecha(Numerador& numerador, ui::Component* owner, const data::Query& cab, const std::string& comentario = "");

// The job of a numbered form (66 lines, 166 columns, 12 cpi): after the set-up dialog, the
// header query on `sqlCabecalho` left in `cab`, each invoice printed by `folha` with its
// number (its own when printed already, else the company's next one, numbered and closed in
// the run's transaction) on a page of its own. The numbers are committed as the job goes out,
// also from its preview; a job that does not go out gives them back.
void imprimeNumeradas(ui::Component* owner, print::MatrixPrinter& p, data::Query*& cab,
                      const std::string& sqlCabecalho, const std::function<void(double nota)>& folha);

} // namespace printing::avulsa
