#pragma once
// Pre-printed boleto forms: one page per receivable title of the caller's titles
// query, in one job on the caller's printer component. Each entry point takes the
// address of the titles query and the address of the printer component.
#include <string>
#include <string_view>

#include "platform/data/Query.h"
#include "platform/print/MatrixPrinter.h"

namespace printing {

void Impressao_Boleto_Wendal(void* titulos, void* impressora);
void Imprime_Boletos_Nota_Saida_Banco_do_Brasil(void* titulos, void* impressora);
void Imprime_Boletos_Nota_Saida_Bradesco(void* titulos, void* impressora);
void Imprime_Boletos_Nota_Saida_Credinosp(void* titulos, void* impressora);
void Imprime_Boletos_Nota_Saida_Real(void* titulos, void* impressora);

namespace boleto {

// The page a layout asks of the component before the job.
enum class Pagina {
    DoChamador,   // as the caller set it
    Linhas24,     // 24 lines of 82 columns at 12 cpi
    Linhas32,     // 32 lines of 82 columns at 12 cpi and 8 lpi
};

// Prints the current title's page; n is its boleto number.
using Layout = void (*)(const data::Query& q, print::MatrixPrinter& p, double n);

// Opens the titles, numbers them from numero_primeiro_boleto on and prints one page
// each. The titles get their bank number and printed state only when the set-up was
// confirmed, the job is not a preview and it ended without a failure.
void imprime(void* titulos, void* impressora, Pagina pagina, Layout layout);

// The titles of the boleto dialog of the billed invoices: the open titles of collection
// kind 'CO' of bank :banco (0: any bank), valued on :data_base, numbered from
// :numero_primeiro_boleto; the caller adds the invoices' condition and the order.
void textoTitulos(data::Query& q);

// A column as the dataset gives it as text ("" when null).
std::string campo(const data::Query& q, const char* nome);
// 1.234,56
std::string numero(double v);
// R$ 1.234,56
std::string moeda(double v);
// Column at which a text ends in column `fim`.
int terminaEm(std::string_view texto, int fim);
// "Nota Fiscal: " and the title's observations joined by "/" when the cooperative
// code is set; "" otherwise.
std::string notasFiscais(const data::Query& q);

} // namespace boleto
} // namespace printing
