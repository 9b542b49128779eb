/*
 * Builds the constant position tables of three continuous forms, each once at start-up by a lambda
 * called on the spot. Continuo is filled from the defaults of Formulario; Fannor and Wistral start
 * as copies of it and overwrite what differs. A field they do not set therefore follows Continuo,
 * and changing it there moves it on those forms too. Positions are line first, then column.
 */
#include "printing/invoices/FormularioContinuo.h"

#include <algorithm>

namespace printing::continuo {

namespace {

// Arrays cannot be assigned from a braced list, hence this helper. The list may hold at most N
// values; a shorter one leaves the tail as it was, which on a copied form means the columns of
// Continuo.
template <std::size_t N>
void copia(int (&destino)[N], std::initializer_list<int> valores)
{
    std::copy(valores.begin(), valores.end(), destino);
}

} // namespace

// Must stay above Fannor and Wistral: objects of one source file are initialised in the order of
// their definitions, and both copy this one.
const Formulario Continuo = [] {
    Formulario f;
    f.xx = {3, 102};
    f.numero = {4, 147};
    f.numeroPe = {85, 147};
    f.natureza = {10, 3};
    f.naturezaCodigo = {10, 55};
    f.nome = {13, 3};
    f.cgc = {13, 104};
    f.emissao = {13, 150};
    f.endereco = {15, 3};
    f.bairro = {15, 90};
    f.cep = {15, 119};
    f.saida = {15, 150};
    f.cidade = {17, 3};
    f.fone = {17, 64};
    f.uf = {17, 93};
    f.ie = {17, 103};
    f.hora = {17, 150};
    f.cursorExtenso = 19;
    for (int l = 21; l <= 24; ++l) f.duplicatas.push_back({l, 107, 130, 149});
    f.colunaDescricao = 14;
    // Filled by position in the order of ColunasProduto: code at 2, description at 14, quantity at
    // 61 and so on to the rate at 153. Reordering that struct would shift the columns without an
    // error.
    f.produto = {2, 14, 61, 71, 79, 89, 100, 120, 140, 153};
    f.colunaObservacao = 14;
    f.frete = Frete::CifOuMS;
    f.totais1 = 57;
    f.totais2 = 59;
    copia(f.colunasTotais1, {19, 50, 85, 115, 145});
    copia(f.colunasTotais2, {19, 50, 85, 115, 145});
    f.transportadora = {63, 3};
    f.tipoFrete = {63, 99};
    f.placa = {63, 107};
    f.cgcTransp = {63, 133};
    f.enderecoTransp = {65, 3};
    f.cidadeTransp = {65, 96};
    f.ufTransp = {65, 126};
    f.ieTransp = {65, 133};
    f.volumes = {67, 11};
    f.especie = {67, 23};
    f.marca = {67, 55};
    f.pesoBruto = {67, 125};
    f.pesoLiquido = {67, 149};
    f.pedido = {70, 23};
    f.origem = {71, 3};
    f.suframa = {73, 3};
    f.linhaResumo = 72;
    copia(f.colunasResumo, {87, 93, 110, 125, 143});
    f.pauta = true;
    f.linhaClassificacao = 76;
    f.classificacaoEmColunas = true;
    f.motorista = {78, 2};
    f.cliente = {85, 40};
    f.valorTotal = {85, 108};
    // The marks repeat the lines of the totals (57 and 59), the carrier (63 and 65) and the
    // volumes (67) as plain numbers, so a box that is moved needs its mark moved too. Columns may
    // differ slightly from the field's, as with the gross weight at 125 and its mark at 128.
    f.asteriscos = {{57, 19, "********"}, {57, 50, "********"}, {57, 85, "********"}, {57, 115, "********"},
                    {57, 145, "********"}, {59, 19, "********"}, {59, 50, "********"}, {59, 85, "********"},
                    {59, 115, "********"}, {59, 145, "********"}, {63, 2, "********"}, {63, 99, "*"},
                    {63, 107, "********"}, {63, 133, "********"}, {65, 2, "********"}, {65, 96, "********"},
                    {65, 126, "**"}, {65, 133, "********"}, {67, 5, "********"}, {67, 23, "********"},
                    {67, 128, "********"}, {67, 151, "********"}};
    return f;
}();

const Formulario Fannor = [] {
    Formulario f = Continuo;
    f.xx = {3, 104};
    f.numero = {1, 147};
    f.numeroPe = {81, 147};
    f.natureza = {9, 2};
    // The operation text has 46 columns before its code here (2 to 48), against 52 on Continuo (3
    // to 55), and is set in comp20 instead of the default comp17.
    f.fonteNatureza = print::comp20;
    f.naturezaCodigo = {9, 48};
    f.endereco = {16, 3};
    f.bairro = {16, 90};
    f.cep = {16, 119};
    f.saida = {16, 150};
    f.cidade = {19, 3};
    f.fone = {19, 66};
    f.uf = {19, 95};
    f.ie = {19, 103};
    f.hora = {19, 150};
    f.limitePagina = 24;
    f.cursorExtenso = 0;
    // The copied slots have to go first, since push_back would only add behind them. The nine new
    // ones are ordered by block: four in the left one, then five in the right one.
    f.duplicatas.clear();
    for (int l = 22; l <= 25; ++l) f.duplicatas.push_back({l, 22, 34, 50});
    for (int l = 22; l <= 26; ++l) f.duplicatas.push_back({l, 60, 75, 85});
    f.colunaDescricao = 10;
    f.produto = {1, 10, 53, 64, 70, 75, 79, 88, 110, 132};
    f.colunaObservacao = 10;
    f.frete = Frete::Nenhum;
    f.totais1 = 53;
    f.totais2 = 56;
    // The first column is 18 on this line and 19 on the next; the star marks below follow the same
    // difference.
    copia(f.colunasTotais1, {18, 45, 80, 110, 145});
    copia(f.colunasTotais2, {19, 45, 80, 110, 145});
    f.transportadora = {60, 3};
    f.tipoFrete = {60, 92};
    f.placa = {60, 98};
    f.cgcTransp = {60, 133};
    f.enderecoTransp = {62, 3};
    f.cidadeTransp = {62, 80};
    f.ufTransp = {62, 119};
    f.ieTransp = {62, 133};
    f.volumes = {65, 11};
    f.especie = {65, 23};
    f.marca = {65, 55};
    f.pesoBruto = {65, 117};
    f.pesoLiquido = {65, 145};
    f.pedido = {67, 23};
    f.origem = {68, 3};
    f.suframa = {69, 3};
    f.linhaResumo = 71;
    copia(f.colunasResumo, {3, 10, 26, 44, 60});
    f.pauta = false;
    f.linhaClassificacao = 73;
    f.classificacaoEmColunas = false;
    f.motorista = {76, 2};
    f.cliente = {84, 2};
    f.valorTotal = {84, 68};
    f.asteriscos = {{53, 18, "********"}, {53, 45, "********"}, {53, 80, "********"}, {53, 110, "********"},
                    {53, 145, "********"}, {56, 19, "********"}, {56, 45, "********"}, {56, 80, "********"},
                    {56, 110, "********"}, {56, 145, "********"}, {60, 2, "********"}, {60, 92, "*"},
                    {60, 98, "********"}, {60, 133, "********"}, {62, 3, "********"}, {62, 80, "********"},
                    {62, 119, "**"}, {62, 133, "********"}, {65, 5, "********"}, {65, 23, "********"},
                    {65, 117, "********"}, {65, 145, "********"}};
    return f;
}();

// The product row, the description column and both sets of totals columns come from Continuo
// unchanged; mostly lines move.
const Formulario Wistral = [] {
    Formulario f = Continuo;
    f.xx = {2, 102};
    f.numero = {3, 145};
    f.numeroPe = {83, 145};
    f.natureza = {9, 3};
    f.naturezaCodigo = {9, 55};
    f.nome = {12, 3};
    f.cgc = {12, 104};
    f.emissao = {12, 150};
    f.endereco = {14, 3};
    f.bairro = {14, 90};
    f.cep = {14, 119};
    f.saida = {14, 150};
    f.cidade = {16, 3};
    f.fone = {16, 64};
    f.uf = {16, 93};
    f.ie = {16, 103};
    f.hora = {16, 150};
    f.cursorCabecalho = 26;
    f.cursorExtenso = 18;
    f.duplicatas.clear();
    for (int l = 19; l <= 24; ++l) f.duplicatas.push_back({l, 107, 130, 149});
    f.linhaAntesObservacao = true;
    f.frete = Frete::Cif;
    f.totais1 = 52;
    f.totais2 = 54;
    f.transportadora = {58, 3};
    f.tipoFrete = {58, 99};
    f.placa = {58, 107};
    f.cgcTransp = {58, 133};
    f.enderecoTransp = {60, 3};
    f.cidadeTransp = {60, 96};
    f.ufTransp = {60, 126};
    f.ieTransp = {60, 133};
    f.volumes = {62, 11};
    f.especie = {62, 23};
    f.marca = {62, 55};
    f.pesoBruto = {62, 125};
    f.pesoLiquido = {62, 149};
    f.pedido = {65, 3};
    f.origem = {66, 3};
    f.suframa = {67, 3};
    f.firmaZormel = true;
    f.linhaResumo = 69;
    copia(f.colunasResumo, {3, 12, 26, 46, 65});
    f.pauta = false;
    f.linhaClassificacao = 70;
    f.classificacaoEmColunas = false;
    f.motorista = {75, 2};
    f.cliente = {84, 40};
    f.valorTotal = {84, 108};
    // Set on this form only; on the other two the line stays 0, which means not printed.
    f.numeroRodape = {69, 108};
    // Replaces the copied marks as a whole. Their totals columns match the inherited ones, so a
    // change of those columns in Continuo must be repeated here.
    f.asteriscos = {{52, 19, "********"}, {52, 50, "********"}, {52, 85, "********"}, {52, 115, "********"},
                    {52, 145, "********"}, {54, 19, "********"}, {54, 50, "********"}, {54, 85, "********"},
                    {54, 115, "********"}, {54, 145, "********"}, {58, 2, "********"}, {58, 99, "*"},
                    {58, 107, "********"}, {58, 133, "********"}, {60, 3, "********"}, {60, 96, "********"},
                    {60, 126, "**"}, {60, 133, "********"}, {62, 5, "********"}, {62, 23, "********"},
                    {62, 125, "********"}, {62, 149, "********"}};
    return f;
}();

} // namespace printing::continuo
