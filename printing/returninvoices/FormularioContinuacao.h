#pragma once
// The continuation form of the Cralvin family: 66 lines at six lines per inch after the
// window's print dialog; items with the returned invoices' body observations, 13 rows
// a page, the carried total, asterisks in the boxes and a page count on every page but
// the last. Each plant gives its positions (0: not printed).
#include <string>
#include <vector>

#include "printing/returninvoices/FormularioContinuado.h"

namespace printing::devolucao {

struct FormaContinuacao {
    std::string comentario;   // program-number comment of the statements
    bool ipi = false;         // items with the IPI columns and the decree's observation rule
    int colunas = 96;
    Posicao xx, numero, natureza, codigoNatureza, razao, cgc, emissao, endereco, bairro, cep, entrada, cidade, fone,
        uf, inscricao;
    int codigo = 0, descricao = 0, peso = 0, cst = 0, unidade = 0, quantidade = 0, unitario = 0, total = 0,
        aliquota = 0;
    int linhaInicial = 19, linhaQuebra = 20;
    // Continuation block.
    Posicao legal;
    std::vector<Texto> asteriscos;
    Posicao contaFolhas, canhotoContinua;
    // Closing blocks.
    int totais1 = 0, totais2 = 0;
    int transp1 = 0, razaoTransp = 0, tipoFrete = 0, placa = 0;
    int transp2 = 0, enderecoTransp = 0, cidadeTransp = 0, ufTransp = 0;
    int volumes = 0, especieVolumes = 0, marca = 0, pesoBruto = 0, pesoLiquido = 0;
    Posicao canhoto;
};

class Continuacao : public Devolucoes {
public:
    Continuacao(JanelaDevolucao& w, print::MatrixPrinter& p, const FormaContinuacao& f);
    const FormaContinuacao& forma() const { return f; }

protected:
    void montaItens(data::Query& consulta) override;
    ColunasPrincipal colunasPrincipal() const override { return {.horaETipo = false, .substituicao = false}; }
    bool comentaPropriedade() const override { return false; }
    TextosMarca textosMarca() const override;
    void abreJob() override;
    bool deveMarcar() const override;
    void imprime() override;
    void itemLinha() override;
    // The invoice number of the current return; by default the entry invoice's.
    virtual void numera() {}

    void cabecalho();
    void continuacao();
    void itensComQuebra();
    std::string contaFolhas(double folha) const;
    void imp(Posicao pos, const std::string& t);
    void imp(int l, int col, const std::string& t);

    const FormaContinuacao& f;
    double totalFolhas = 0, folha = 0;
};

// Runs the print dialog, then prints every return of key 0.
void imprimeContinuacao(JanelaDevolucao* Owner, Continuacao& c);

} // namespace printing::devolucao
