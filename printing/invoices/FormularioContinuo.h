#pragma once
// The continuous Velmora forms: items carried from page to page with a running total.
#include <string>
#include <vector>

#include "printing/invoices/FormularioVelmora.h"

namespace printing::continuo {

using velmora::Duplicata;
using velmora::Pos;

// Columns of a product row.
struct ColunasProduto {
    int codigo, descricao, quantidade, classificacao, cst, unidade, peso, unitario, total, aliquota;
};

// A star mark of a page that is carried.
struct Asterisco {
    int l, c;
    const char* marca;
};

enum class Frete { Nenhum, Cif, CifOuMS };

struct Formulario {
    // Header of every page.
    Pos xx, numero, numeroPe, natureza, naturezaCodigo;
    print::Fonte fonteNatureza = print::comp17;
    Pos nome, cgc, emissao, endereco, bairro, cep, saida, cidade, fone, uf, ie, hora;
    int cursorCabecalho = 27;
    int limitePagina = 25;
    // Amount in words (0: none) and duplicata slots (absolute lines).
    int cursorExtenso = 0, colunaExtenso = 17;
    std::vector<Duplicata> duplicatas;
    // Item area.
    int colunaDescricao = 0, colunaValor = 140, colunaTexto = 11;
    ColunasProduto produto{};
    int larguraQuantidade = 8, larguraPeso = 10;
    int colunaObservacao = 0;
    bool linhaAntesObservacao = false;
    Frete frete = Frete::Cif;
    // Last page.
    int totais1 = 0, totais2 = 0;
    int colunasTotais1[5]{}, colunasTotais2[5]{};
    Pos transportadora, tipoFrete, placa, cgcTransp, enderecoTransp, cidadeTransp, ufTransp, ieTransp;
    Pos volumes, especie, marca, pesoBruto, pesoLiquido, pedido, origem, suframa;
    bool firmaZormel = false;  // company 9 has a firm of its own in the origin line
    int linhaResumo = 0;
    int colunasResumo[5]{};
    bool pauta = false;
    int linhaClassificacao = 0;
    bool classificacaoEmColunas = false;  // four per line from column 88, else one per line at column 3
    Pos motorista, cliente, valorTotal, numeroRodape;
    std::vector<Asterisco> asteriscos;
};

extern const Formulario Continuo;
extern const Formulario Fannor;
extern const Formulario Wistral;

// The whole run on this form, after the hand-over of companies 4 and 5 (reading the
// company's state when `leUf`).
void imprime(void* F_Nota_Faturada, const Formulario& f, bool leUf);

} // namespace printing::continuo
