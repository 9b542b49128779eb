#pragma once
// Product list of the layouts that leave the sheet's boxes to a block of the window.
#include <functional>

#include "printing/certificates/U_Rel_Certificado_Sanitario.h"

namespace printing {

struct GeometriaLista {
    int S;          // first body line
    int C;          // column offset
    int N;          // body lines a sheet
    int descricao, peso, quantidade, natureza, continua;   // columns before the offset
};

// Prints the rows, breaking sheets with the block and "CONTINUA..."; returns the next line.
class ListaBloco {
public:
    ListaBloco(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w, GeometriaLista g, std::function<void()> bloco)
        : w_(w), g_(g), bloco_(std::move(bloco)) {}
    void produtos();
    // Sheet break as in the product list (block, "CONTINUA...", new page, sums cleared).
    void quebra();
    // After the rows: a line of asterisks and up to three pieces of 126 characters of the
    // memo (the trimmed length decides, the pieces are cut from the text as typed).
    void observacoes(int asteriscos, int coluna);
    int L = 0;
    // Sums of the rows of the current sheet.
    double quantidade = 0, peso = 0;
    // Whether the rows' sums and first consignee and destination go to the window.
    bool escreveJanela = true;

private:
    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w_;
    GeometriaLista g_;
    std::function<void()> bloco_;
    int ultima_ = 0;
};

} // namespace printing
