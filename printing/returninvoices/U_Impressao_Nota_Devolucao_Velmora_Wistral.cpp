// Wistral return invoices: 88 x 165 form, items carried to further sheets, the number
// once more under the volumes.
#include "printing/returninvoices/FormularioContinuado.h"

namespace printing {

namespace {

// Fills the position table with which the shared continued-form routine prints Wistral returns.
// The entry function creates it once, on the first call, and passes it on with the window and the
// printer. Positions written as pairs are row and column; the other numbers are either a row
// shared by a group of boxes or a column within such a row.
devolucao::Continuado wistral()
{
    devolucao::Continuado c{};
    c.xx = {2, 115};
    c.numero = {3, 147};
    c.canhoto = {83, 147};
    c.natureza = {9, 3};
    c.fonteNatureza = print::comp17;
    c.codigoNatureza = {9, 55};
    c.razao = {12, 3};
    c.cgc = {12, 104};
    c.emissao = {12, 150};
    c.entrada = {14, 150};
    c.endereco = {14, 3};
    c.bairro = {14, 90};
    c.cep = {14, 119};
    c.cidade = {16, 3};
    c.fone = {16, 64};
    c.uf = {16, 93};
    c.inscricao = {16, 103};
    c.hora = {16, 150};
    c.ultimaCabecalho = 26;
    // A full sheet carries out on line 51, above the first totals row.
    c.linhasFolha = 24;
    c.codigo = 2;
    c.descricao = 14;
    c.quantidade = 61;
    c.classificacao = 71;
    c.cst = 79;
    c.unidade = 89;
    c.peso = 100;
    c.unitario = 120;
    c.total = 140;
    c.aliquota = 153;
    c.desconto = 135;
    c.observacao = 11;
    c.totais1 = 52;
    c.base = 19;
    c.icms = 50;
    c.baseSt = 85;
    c.icmsSt = 115;
    c.produtos = 145;
    c.totais2 = 54;
    c.frete = 19;
    c.seguro = 50;
    c.despesas = 85;
    c.ipi = 115;
    c.valorTotal = 145;
    c.transp1 = 58;
    c.razaoTransp = 3;
    c.tipoFrete = 99;
    c.placa = 107;
    c.cgcTransp = 133;
    c.transp2 = 60;
    c.enderecoTransp = 3;
    c.cidadeTransp = 96;
    c.ufTransp = 126;
    c.inscricaoTransp = 133;
    c.volumes = 62;
    c.quantidadeVolumes = 11;
    c.especieVolumes = 23;
    c.pesoBruto = 125;
    c.pesoLiquido = 149;
    // This optional position, which prints the number a second time, would stay at its default if
    // it were left out.
    c.numeroVolumes = {69, 108};
    c.referencias = 64;
    const char* a = "********";
    // These marks go into the boxes of a sheet that is continued. Their rows copy totais1,
    // totais2, transp1, transp2 and volumes (52, 54, 58, 60, 62), so both sets of numbers have to
    // move together.
    c.asteriscos = {{52, 19, a},      {52, 50, a},      {52, 85, a},   {52, 115, a},  {52, 145, a},
                    {54, 19, a},      {54, 50, a},      {54, 85, a},   {54, 115, a},  {54, 145, a},
                    {58, 3, a},       {58, 99, "*"},    {58, 107, a},  {58, 133, a},
                    {60, 3, a},       {60, 96, a},      {60, 126, "**"}, {60, 133, a},
                    {62, 11, "*****"}, {62, 23, "*****"}, {62, 125, a},  {62, 149, a}};
    return c;
}

} // namespace

void Impressao_Nota_Devolucao_Velmora_Wistral(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    // A function-local static is initialised once, on the first call, and later prints reuse it;
    // being const, it carries no state from one return to the next.
    static const devolucao::Continuado c = wistral();
    devolucao::imprimeContinuado(Owner, RDprint, c);
}

} // namespace printing
