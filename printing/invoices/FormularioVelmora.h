#pragma once
// The Velmora family of forms: one composition with the positions of each form.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/data/Query.h"
#include "printing/invoices/NotaFaturada.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing::velmora {

struct Pos {
    int l = 0;   // 0: not printed on this form
    int c = 0;
};

// Columns of a product row; 0 leaves the field out.
struct ColunasProduto {
    int codigo, descricao, quantidade, classificacao, cst, unidade, peso, unitario, total, aliquota;
};

// Columns of one duplicata: number, due date, value; `linha` counts from the cursor.
struct Duplicata {
    int linha, numero, vencimento, valor;
};

struct Formulario {
    int linhas = 0, colunas = 0;
    // Header.
    Pos xx, numero, natureza, naturezaCodigo;
    bool naturezaComp17 = false;
    Pos nome, cgc, emissao, endereco, bairro, cep, saida, cidade, fone, uf, ie, hora;
    // Amount in words (line 0: none) and the duplicata slots.
    int linhaExtenso = 0, colunaExtenso = 0;
    int linhaDuplicatas = 0;   // with no amount in words
    std::vector<Duplicata> duplicatas;
    // Item area.
    int inicioItens = 0;
    int colunaTexto = 0;       // description and body texts
    int colunaValor = 0;       // value of description and text rows
    ColunasProduto produto{};
    int fatiaObservacao = 0;   // characters per observation slice
    // Totals, carrier and volumes.
    int totais1 = 0, totais2 = 0;
    int colunasTotais[5]{};
    bool substituicao = false; // ICMS substitution on the first totals line, else "0,00"
    Pos transportadora, tipoFrete, placa, cgcTransp, enderecoTransp, cidadeTransp, ufTransp, ieTransp;
    bool placaComp12 = false;
    Pos volumes, especie, marca, pesoBruto, pesoLiquido, pedido;
    // Additional data.
    Pos origem;
    int fatiaOrigem = 0;       // 0: one line; else slices of this width on the following lines
    Pos suframa;
    int linhaResumo = 0;
    int colunasResumo[5]{};
    int larguraObsResumo = 0;
    int pautaCabecalho = 0, pautaUltima = 0, pautaProduto = 0, pautaValor = 0, pautaPasso = 0;
    int pautaRetorno = 0;      // heading line the block returns to after a column
    int linhaClassificacao = 0;
    int colunasClassificacao[4]{};
    Pos motorista;
    int corteMotorista = 0;
    // Footer.
    int linhaRodape = 0;
    Pos rodapeEmissao, rodapeCliente, rodapeValor, rodapeNumero;
    int corteCliente = 0;
    bool canhoto = false;      // delivery stub with the products
    const char* prg = "7780";  // program number of the form's own queries
    const char* prgNumero = "";  // comment of the counter's lock and next-number query
};

// Prints t at pos unless the form leaves the field out.
inline void imp(print::MatrixPrinter& p, Pos pos, const std::string& t)
{
    if (pos.l) p.Imp(pos.l, pos.c, t);
}

// Operation code and the customer box up to the state, at the form's positions.
template <class F> void caixaCliente(print::MatrixPrinter& p, const data::Query& q, const F& f)
{
    using namespace frame;
    bool estrangeiro = texto(q, "TIPO_PESSOA") == "E";
    imp(p, f.naturezaCodigo, naturezaFormatada(texto(q, "CODIGO_NATUREZA_OPERACAO")));
    imp(p, f.nome, texto(q, "NOME_CLIENTE"));
    imp(p, f.cgc, estrangeiro ? "00.000.000/0000-00" : documentoCliente(texto(q, "TIPO_PESSOA"), texto(q, "CGC_CLIENTE")));
    imp(p, f.emissao, data(q, "DATA_EMISSAO"));
    imp(p, f.endereco, texto(q, "ENDERECO_CLIENTE"));
    imp(p, f.bairro, texto(q, "BAIRRO_CLIENTE"));
    imp(p, f.cep, texto(q, "CEP_CLIENTE"));
    imp(p, f.saida, data(q, "DATA_SAIDA"));
    imp(p, f.cidade, texto(q, "CIDADE_CLIENTE"));
    imp(p, f.fone, texto(q, "FONE_CLIENTE"));
    imp(p, f.uf, texto(q, "UF_CLIENTE"));
}

extern const Formulario Velmora;
extern const Formulario Kestov;
extern const Formulario Ombrel;

// The whole run on this form: page set-up, every invoice of key 0, marking.
void imprime(NotaFaturada& j, const Formulario& f);

// Hand-over by the company of the invoice under the window's cursor: company 4 to
// Kestov, 5 to Ombrel; returns whether the run was handed over.
bool passaAdiante(void* F_Nota_Faturada);

} // namespace printing::velmora
