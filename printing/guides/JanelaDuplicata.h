#pragma once
// The billed-invoice window's members that the duplicata routines read and change,
// beside those the invoice routines use.
#include <string>

#include "platform/data/Query.h"
#include "platform/print/MatrixPrinter.h"
#include "printing/invoices/NotaFaturada.h"

namespace printing {

class JanelaDuplicata : public NotaFaturada {
public:
    // Titles to print; the routines replace its text.
    data::Query Q_Impressao_Duplicata;
    // Design selections: titles of a meat plant's invoices and of a carcass trader's, and
    // instalments of invoices without titles; only their texts are used.
    data::Query Q_Impressao_Duplicata_MetodoC;
    data::Query Q_Duplicata_Zazadari;
    data::Query Q_DuplicataSemTitulo;
    // Titles of the invoices under key 1, for the Mivrel form.
    data::Query Q_Impressao_Duplicata_Mivrel;
    data::Query Q_Titulo_Observacao;

    // Base text of Q_Impressao_Duplicata: it ends inside its WHERE clause.
    std::string sql_impressao_duplicata;
    // Pieces of the amount in words.
    std::string texto1, texto2, texto3;

    print::MatrixPrinter RDPrintDup{36, 80, print::Seis, print::S10cpp};

    std::string CondEspeciais;
    bool VerificouCondEspeciais = false;
};

// The billed-invoice window's duplicata selections over the invoice and title tables (each
// text ends inside its WHERE clause, the invoice as "nf"; the Mivrel one reads key 1) and the
// title observations.
void preencheConsultasDuplicata(JanelaDuplicata& j);

// The window behind the address a duplicata entry point receives.
JanelaDuplicata& janelaDuplicataDe(void* enderecoVariavel);

void Impressao_Duplicata_Drubix(void* F_Nota_Faturada);
void Impressao_Duplicata_Wendal(void* F_Nota_Faturada);
void Impressao_Duplicata_Pastrune(void* F_Nota_Faturada);
void Impressao_Duplicata_Mivrel(void* F_Nota_Faturada);
void Impressao_Duplicata_Lustav(void* F_Nota_Faturada);

namespace duplicata {

// Marks a generated title printed ('G' to 'I'); other states stay. No commit.
void marcaImpressa(const data::Value& sequencialTituloReceber);

// The amount in words into the window's extenso and its three pieces of `tamanho`
// characters each.
void extensoEmPartes(JanelaDuplicata& j, double valor, int tamanho, bool comAsteriscos);

} // namespace duplicata
} // namespace printing
