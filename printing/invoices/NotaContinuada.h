#pragma once
// Invoices that already carry their number, printed on a pre-printed form whose item
// area continues on further sheets: each full sheet ends with the carried total, void
// total boxes and its sheet label, and the next one starts with the carried total.
// After the job the invoice is marked printed with the company's series and committed.
// A layout gives its positions and overrides the blocks that differ.
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Query.h"
#include "printing/invoices/NotaFaturada.h"

namespace printing {

class NotaContinuada {
public:
    NotaContinuada(NotaFaturada& janela, print::MatrixPrinter& impressora) : j(janela), p(impressora) {}
    virtual ~NotaContinuada() = default;

    // Prints the print query's current invoice and marks it.
    void nota();

protected:
    // Positions of the layout.
    int N = 14;                 // item rows on the first sheet (one less on the following)
    int primeiraLinha = 20;     // first item line
    int colunaTexto = 2;        // body texts and observations
    int linhaObservacao = 34;   // ICMS observations
    int linhaNota = 36;         // the order's body note
    int tamanhoNota = 85;       // characters of the order's body note
    std::string prg = "6197";   // program number in the SQL texts
    bool comSetup = false;      // set-up dialog after Abrir
    bool portaPorTipo = true;   // printer port of the billing type
    bool emissaoAutorizada = true;
    int linhaEmissao = 36;

    struct Totais {
        int impostos = 39, valores = 41, transportadora = 44, endereco = 46, volumes = 48;
        int transp[4] = {2, 99, 102, 128};
        int asteriscoFrete = 98;
        int end[4] = {2, 82, 120, 128};
        int vol[5] = {12, 20, 50, 116, 142};
        int linhaPedido = 49, colunaPedido = 30;
    } t;

    NotaFaturada& j;
    print::MatrixPrinter& p;
    int linha = 0;
    int noFolha = 0;
    double total = 0;
    std::string transporta = "N";
    int continuacao = 0;
    int folha = 0;
    int restantes = 0;
    int totalFolhas = 0;
    std::vector<std::pair<std::string, std::string>> classificacoes;

    data::Query& q() { return j.Q_Imprime_Nota; }
    double num(const char* campo) { return q().fieldByName(campo).asFloat(); }
    std::string dinheiro(const char* campo);
    static std::string dois(int n);
    bool seloFiscal();
    bool comEstado();

    // Up to three pieces of 143 characters of the text joined into one line.
    virtual void ImprimeObservacao(const std::string& texto);
    // One line per carriage return; the last part does not advance the line.
    void ImprimeTextoQuebrado(const std::string& texto);

    virtual void cabecalho(bool primeira) = 0;
    virtual void linhaProduto(data::Query& i) = 0;
    // A row without product code nor body text: description and value.
    virtual void linhaDesconto(data::Query& i);
    // Sheet label, fillers and footer of a full sheet.
    virtual void fechaFolha() = 0;
    virtual void rodape(bool ultima) = 0;
    // ICMS observations and the order's body note.
    virtual void observacoes();
    virtual std::string sqlObservacao();
    // Everything after the observations: totals, carrier, tax block, letters, footer.
    virtual void fimDaNota() = 0;
    // Whether a row of the item query is left out of the count; the loop skips it too, unless
    // it is the query's first row.
    virtual bool ignorada(data::Query&) { return false; }

    void asteriscos();
    void totais();
    // ICMS summary from the title line; returns nothing, leaves the line on the last row.
    void resumo(int linhaTitulo, int colunaTitulo);
    // Pauta prices: title at 'titulo', lines up to 'limite'.
    void pauta(int titulo, int limite);
    void contrato(int l, int c);
    // The order's invoice note in pieces of 73 from line l, at most 'pecas' pieces.
    void notaPedido(int l, int pecas);
    void cotacao(int l);
    void letras(int l, std::initializer_list<int> colunas);

private:
    void abreClassificacoes();
    data::Value itens();
    bool pulada(data::Query& i, bool primeira);
    // Sheet breaks the rows make (the carried-total line takes a row's place once printed).
    int quebrasPrevistas(data::Query& i, int linhas);
    void quebra();
};

} // namespace printing
