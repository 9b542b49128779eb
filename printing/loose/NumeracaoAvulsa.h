#pragma once
// Numbering at print time of the layouts that give an invoice the company's next number:
// the sequence lock, the next number, and the writes made once the job has gone out.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/data/Query.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/ui/Component.h"

namespace printing::avulsa {

// An invoice of the job: numbered (number, company and client state written) or only marked.
struct Marcacao {
    bool numerar;
    data::Value sequencial, nota, empresa, uf;
};

// SQL texts; `comentario` ("/*PRG#...*/ " of some layouts) goes after UPDATE / Select.
std::string sqlNumeracao(const std::string& comentario = "");
std::string sqlFechamento(const std::string& comentario = "");

// The header query of the numbered forms: `colunasTotais` (each ending in a comma) go after
// the invoice's total, `colunasImpostos` (each starting with a comma) after the nature.
std::string sqlCabecalhoNumerado(const std::string& colunasTotais = "", const std::string& colunasImpostos = "");

// 1000000 becomes 1000001: a number whose text is longer than 6 and ends in six zeros.
double pulaZero(double n);

// The sequence lock, taken once (`travou`) in the connection's transaction, started when
// none is open; it lasts until that transaction ends.
void travaSequencia(bool& travou);
// Ends the lock's transaction: committed when `confirma`, else rolled back.
void soltaSequencia(bool& travou, bool confirma);

// The company's next number for the header's current invoice, under the sequence lock
// (taken once, `travou`); `ultimoNumero` holds the numbers given in this run by company.
// The invoice is added to `marcar` to be numbered.
double proximoNumero(const data::Query& cab, std::map<double, double>& ultimoNumero, bool& travou,
                     std::vector<Marcacao>& marcar, const std::string& comentario = "");

// After the job: numbers the invoices to number, commits the lock's transaction and marks
// every invoice printed; `previa` (a job that did not end printed: a preview closed without
// printing) rolls the lock's transaction back and writes nothing.
void gravaNumeracao(ui::Component* owner, const std::vector<Marcacao>& marcar, bool previa, bool& travou,
                    const std::string& comentario = "");

// The job of a numbered form (66 lines, 166 columns, 12 cpi): after the set-up dialog, the
// header query on `sqlCabecalho` left in `cab`, each invoice printed by `folha` with its
// number (its own when printed already, else the company's next one) on a page of its
// own, then the numbering; the lock's transaction is rolled back on any failure.
void imprimeNumeradas(ui::Component* owner, print::MatrixPrinter& p, data::Query*& cab,
                      const std::string& sqlCabecalho, const std::function<void(double nota)>& folha);

} // namespace printing::avulsa
