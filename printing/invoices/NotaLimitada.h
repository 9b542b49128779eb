#pragma once
// Invoices numbered while they are printed, on a one-sheet form with room for a fixed
// number of item and note lines: an invoice that needs more is refused and the run
// stops. The titles take the number before the duplicatas are printed; the invoice is
// marked with Q_Atualiza_NotaC after its job. A layout gives the positions.
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Query.h"
#include "printing/invoices/NotaFaturada.h"

namespace printing {

class NotaLimitada {
public:
    NotaLimitada(NotaFaturada& janela, print::MatrixPrinter& impressora) : j(janela), p(impressora) {}
    virtual ~NotaLimitada() = default;

    void nota();

protected:
    int limite = 20;            // item and note lines of the form
    int linhaItens = 34;        // the line before the first item
    int colunaTexto = 20;       // notes and observations
    int larguraObservacao = 133;
    std::string prg = "7869";

    NotaFaturada& j;
    print::MatrixPrinter& p;
    int linha = 0;
    int contagem = 0;
    bool isento = false;        // SUFRAMA exemption
    std::vector<std::pair<std::string, std::string>> classificacoes;

    data::Query& q() { return j.Q_Imprime_Nota; }
    double num(const char* campo) { return q().fieldByName(campo).asFloat(); }
    std::string dinheiro(const char* campo);
    bool comEstado();

    void ImprimeObservacao(const std::string& texto);
    void ImprimeTextoQuebrado(const std::string& texto);

    virtual void cabecalho() = 0;
    // The first four titles side by side.
    virtual void duplicata(int n, data::Query& f) = 0;
    virtual void linhaProduto(data::Query& i) = 0;
    virtual void linhaDesconto(data::Query& i) = 0;
    virtual void linhaCorpo(data::Query& i) = 0;
    // Totals, carrier, volumes, tax block and classification letters.
    virtual void fimDaNota() = 0;

    // ICMS summary rows and the pauta price entries, as each layout places them.
    double percentualBase();
    void abreResumo();
    data::Value tabelaPauta();
    void abreClassificacoes();

private:
    void duplicatas();
    void itens();
};

} // namespace printing
