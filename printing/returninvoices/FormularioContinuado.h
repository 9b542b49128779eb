#pragma once
// A return-invoice form whose items run over as many sheets as they need: the running
// total of the products carried out at the foot of a full sheet, the value boxes of that
// sheet masked with asterisks, and the header repeated with the total carried in.
#include <string>
#include <vector>

#include "printing/returninvoices/FormularioDevolucao.h"

namespace printing::devolucao {

struct Texto {
    int linha, coluna;
    const char* texto;
};

struct Continuado {
    Posicao xx, numero, canhoto, natureza, codigoNatureza;
    print::Fonte fonteNatureza;
    Posicao razao, cgc, emissao, entrada, endereco, bairro, cep, cidade, fone, uf, inscricao, hora;
    int ultimaCabecalho;   // line counter after the header
    int linhasFolha;       // rows per sheet
    // Item columns.
    int codigo, descricao, quantidade, classificacao, cst, unidade, peso, unitario, total, aliquota, desconto;
    int observacao;        // column of the observation pieces
    int totais1, base, icms, baseSt, icmsSt, produtos;
    int totais2, frete, seguro, despesas, ipi, valorTotal;
    int transp1, razaoTransp, tipoFrete, placa, cgcTransp;
    int transp2, enderecoTransp, cidadeTransp, ufTransp, inscricaoTransp;
    int volumes, quantidadeVolumes, especieVolumes, pesoBruto, pesoLiquido;
    Posicao numeroVolumes; // the number once more after the volumes (0: not printed)
    int referencias;       // heading line of the referenced invoices
    std::vector<Texto> asteriscos;
};

// Companies 4 and 5 go to their plants' routines; the others print on the form.
void imprimeContinuado(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint, const Continuado& c);

} // namespace printing::devolucao
