#pragma once
// Numbers of the invoices printed in one job that holds the whole run. Each invoice not
// printed before takes its company's next number (one more for each invoice of the same
// company after the first) or the window's next form number; a reprint keeps its own.
// The invoices are marked with their numbers only after the job has ended, unless it was
// a preview.
#include <map>
#include <string>
#include <vector>

#include "platform/data/Value.h"
#include "printing/invoices/NotaFaturada.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

class NumerosDoTrabalho {
public:
    explicit NumerosDoTrabalho(NotaFaturada& janela) : j(janela) {}

    // The number of the print query's current invoice.
    double numero();

    // After Fechar: marks the numbered invoices with Q_Atualiza_Nota or, comCategoria,
    // with Q_Atualiza_NotaC and the series and kind of their category.
    void marca(bool comCategoria);

private:
    struct Marca {
        data::Value sequencial, pedido, empresa, serie, especie;
        double numero;
    };
    NotaFaturada& j;
    std::vector<Marca> marcas_;
    std::map<std::string, double> proximas_;   // next number by company
};

// One job over the print query, a page per invoice, each with its number from
// NumerosDoTrabalho; the invoices are marked (comCategoria: see marca) once the job
// has ended, unless it was a preview. The printer is set up by the caller.
template <class Layout> void imprimeNumerando(NotaFaturada& j, Layout& layout, bool comCategoria)
{
    auto& p = j.RDprint;
    p.Abrir();
    frame::abreImpressao(j);
    auto& q = j.Q_Imprime_Nota;
    NumerosDoTrabalho numeros(j);
    for (bool primeira = true; !q.eof(); primeira = false) {
        if (!primeira) p.Novapagina();
        layout.nota(numeros.numero());
        q.next();
    }
    q.close();
    bool preview = p.OpcoesPreview.Preview;
    // The job ends before the marking: invoices whose output failed stay unmarked.
    p.Fechar();
    if (!preview) numeros.marca(comCategoria);
}

} // namespace printing
