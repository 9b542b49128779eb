#pragma once
// Numbers of the invoices printed in one job that holds the whole run. Each invoice not
// printed before takes the company's next number (one more for each after the first)
// or the window's next form number; a reprint keeps its own. The invoices are marked
// with their numbers only after the job has ended, unless it was a preview.
#include <vector>

#include "platform/data/Value.h"
#include "printing/invoices/NotaFaturada.h"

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
    double proxima_ = -1;
};

} // namespace printing
