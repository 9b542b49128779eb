#pragma once
// Numbers of the invoices printed in one job that holds the whole run. Each invoice not
// printed before takes its company's next number or the window's next form number; a
// reprint keeps its own. Each invoice is marked with its number once composed, and the
// marks are committed as the job goes out; a preview shows the numbers the invoices would
// take and marks nothing.
#include <map>
#include <string>

#include "printing/invoices/NotaFaturada.h"
#include "printing/invoices/Numerador.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

class NumerosDoTrabalho {
public:
    // marca: the job marks its invoices (not a preview).
    NumerosDoTrabalho(NotaFaturada& janela, Numerador& numerador, bool marca)
        : j(janela), numerador_(numerador), marca_(marca), inicial_(janela.numero_nota_inicial) {}

    // The number of the print query's current invoice.
    double numero();

    // Marks the current invoice with the number numero() gave it (when the job marks and the
    // invoice did not keep its own): with Q_Atualiza_Nota or, comCategoria, with
    // Q_Atualiza_NotaC and the series and kind of its category.
    void marca(double numero, bool comCategoria);

private:
    NotaFaturada& j;
    Numerador& numerador_;
    bool marca_;
    double inicial_;                             // the window's start number for the run
    int numeradas_ = 0;                          // invoices of the job given a form number
    bool propria_ = false;                       // the current invoice kept its own number
    std::map<std::string, double> previstas_;    // a preview's next number by company
};

// One job over the print query, a page per invoice, each with its number from
// NumerosDoTrabalho and marked once composed (comCategoria: see marca); the marks are
// committed as the job goes out. The printer is set up by the caller.
template <class Layout> void imprimeNumerando(NotaFaturada& j, Layout& layout, bool comCategoria)
{
    auto& p = j.RDprint;
    p.Abrir();
    frame::abreImpressao(j);
    auto& q = j.Q_Imprime_Nota;
    Numerador numerador(p);
    NumerosDoTrabalho numeros(j, numerador, !p.OpcoesPreview.Preview);
    for (bool primeira = true; !q.eof(); primeira = false) {
        if (!primeira) p.Novapagina();
        const double n = numeros.numero();
        layout.nota(n);
        numeros.marca(n, comCategoria);
        q.next();
    }
    q.close();
    p.Fechar();
}

} // namespace printing
