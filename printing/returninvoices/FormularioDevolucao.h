#pragma once
// A return-invoice form laid out by coordinates: the header, items, totals, carrier,
// volumes and referenced-invoice boxes that several plants' forms share, each plant
// giving its lines and columns (0: not printed).
#include "printing/returninvoices/U_Impressao_Nota_Devolucao.h"

namespace printing::devolucao {

struct Posicao {
    int linha = 0, coluna = 0;
};

struct Coordenadas {
    Pagina pagina;
    bool spool = false;
    Posicao xx, numero;
    Posicao natureza, codigoNatureza;
    bool naturezaComp17 = false;
    Posicao razao, cgc, emissao, endereco, bairro, cep, entrada, cidade, fone, uf, inscricao;
    // Items: code mask and width, and the columns of one item row.
    BlocoItens bloco;
    const char* mascaraCodigo = "#######";
    int larguraCodigo = 7;
    int codigo = 0, descricao = 0, quantidade = 0, classificacao = 0, cst = 0, unidade = 0, peso = 0, unitario = 0,
        total = 0, aliquota = 0;
    int limite = 20;
    // Totals rows.
    int totais1 = 0, base = 0, icms = 0, baseSt = 0, icmsSt = 0, produtos = 0;
    int totais2 = 0, frete = 0, seguro = 0, despesas = 0, ipi = 0, valorTotal = 0;
    // Carrier and volumes.
    int transp1 = 0, razaoTransp = 0, tipoFrete = 0, placa = 0, cgcTransp = 0;
    int transp2 = 0, enderecoTransp = 0, cidadeTransp = 0, ufTransp = 0, inscricaoTransp = 0;
    int volumes = 0, quantidadeVolumes = 0, especieVolumes = 0, pesoBruto = 0, pesoLiquido = 0;
    // Referenced invoices: heading line, last line, column (0: none).
    int referencias = 0, ultimaReferencia = 0, colunaReferencias = 0;
};

// Prints every return of key 0 on the form.
void imprimeFormulario(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint, const Coordenadas& c);

} // namespace printing::devolucao
