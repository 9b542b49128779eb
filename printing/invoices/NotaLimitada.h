#pragma once
// Invoices numbered while they are printed, on a one-sheet form with room for a fixed
// number of item and note lines: an invoice that needs more is refused and the run
// stops. The titles take the number before the duplicatas are printed; the invoice is
// marked with Q_Atualiza_NotaC once composed, committed as its job goes out. A layout
// gives the positions.
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Query.h"
#include "printing/invoices/NotaFaturada.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

class NotaLimitada {
public:
    NotaLimitada(NotaFaturada& janela, print::MatrixPrinter& impressora) : j(janela), p(impressora) {}
    virtual ~NotaLimitada() = default;

    // The current invoice in a job of its own, numbered and marked through the run's numbering.
    void nota(Numerador& numerador);

protected:
    int limite = 20;            // item and note lines of the form
    int linhaItens = 34;        // the line before the first item
    int colunaTexto = 20;       // notes and observations
    int larguraObservacao = 133;
    std::string prg = "7869";
    // The window's form number moves on after every invoice, also one not marked.
    bool formularioAvancaSempre = false;

    NotaFaturada& j;
    print::MatrixPrinter& p;
    double numero = 0;          // the current invoice's number, its own on a reprint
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

    // Columns of a product row.
    struct ColunasProduto {
        int codigo = 11, descricao = 20, quantidade = 79, cst = 91, unidade = 99, peso = 109, unitario = 124,
            total = 145, aliquota = 157;
    } colunas;
    // Lines of the duplicatas' number, due date and value.
    int linhasDuplicata[3] = {26, 28, 29};

    // Nature of operation and the customer box; the exit date on linhaSaida.
    void destinatario(int linhaNatureza, int linhaNome, int linhaEndereco, int linhaCidade, int linhaSaida);
    // The two rows of the totals box; substituicao prints the ICMS ST base and tax.
    void totais(int linhaImpostos, int linhaValores, bool substituicao);
    // Carrier box on two lines and the volumes line; the plate 5 columns after the freight type.
    void transportadora(int linhaNome, int linhaEndereco, int linhaVolumes, int colunaFrete);

    virtual void cabecalho() = 0;
    // Totals, carrier, volumes, tax block and classification letters.
    virtual void fimDaNota() = 0;

    void linhaProduto(data::Query& i);
    // A row without product nor body text: its description unless ".", its value.
    void linhaDesconto(data::Query& i);
    // A body text, then its SUFRAMA discount on the line where it ended.
    void linhaCorpo(data::Query& i);

    double percentualBase();
    // ICMS summary: the title on its line for each row, the rows below it.
    void resumo(int linhaTitulo);
    // Pauta prices above the unit value: "Pauta Fiscal:" on linhaPauta, the column
    // title on linhaTitulo, the first entry below it; at most 12 entries and none from
    // line 'limite' on. Later entries go side by side on the next line, 24 columns apart,
    // or (descendo) down the lines under the title, then to the group 24 columns right.
    void pauta(int linhaPauta, int linhaTitulo, int limite, bool descendo = false);
    void abreClassificacoes();
    // Up to eight classification letters, four a line at columns 97, 113, 129, 145.
    void letras(int l);

private:
    void duplicata(int n, data::Query& f);
    void duplicatas();
    void itens();
};

// One 100 x 165 sheet at 8 lines per inch: every invoice of the job in layout T.
template <class T> void imprimeFolhaLimitada(NotaFaturada& j)
{
    auto& p = j.RDprint;
    frame::abreFormulario(j, 100, 165, print::Oito);
    auto& q = j.Q_Imprime_Nota;
    Numerador numerador(p);
    for (; !q.eof(); q.next()) T(j, p).nota(numerador);
    q.close();
}

} // namespace printing
