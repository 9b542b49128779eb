// Fannor return invoices: 88 x 165 form, 24 rows a sheet, items carried to further sheets.
#include "printing/returninvoices/FormularioContinuado.h"

namespace printing {

namespace {

// Fills the position table that the shared continued-form routine uses to print Fannor returns.
// The entry function builds the table on its first call and hands the same constant table to
// imprimeContinuado with the window and the printer. No printing happens while the table is being
// filled, so a layout change is a change of numbers here.
devolucao::Continuado fannor()
{
    // The empty braces value-initialise the struct, so a position not set below, such as
    // numeroVolumes, keeps its default.
    devolucao::Continuado c{};
    c.xx = {3, 112};
    c.numero = {1, 147};
    c.canhoto = {81, 147};
    c.natureza = {9, 2};
    c.fonteNatureza = print::comp20;
    c.codigoNatureza = {9, 48};
    c.razao = {13, 3};
    c.cgc = {13, 104};
    c.emissao = {13, 150};
    c.entrada = {16, 150};
    c.endereco = {16, 3};
    c.bairro = {16, 90};
    c.cep = {16, 119};
    c.cidade = {19, 3};
    c.fone = {19, 66};
    c.uf = {19, 95};
    c.inscricao = {19, 103};
    c.hora = {19, 150};
    c.ultimaCabecalho = 27;
    c.linhasFolha = 24;
    c.codigo = 1;
    c.descricao = 10;
    c.quantidade = 53;
    c.classificacao = 64;
    c.cst = 70;
    c.unidade = 75;
    c.peso = 79;
    c.unitario = 88;
    c.total = 110;
    c.aliquota = 132;
    c.desconto = 135;
    c.observacao = 10;
    c.totais1 = 53;
    c.base = 18;
    c.icms = 45;
    c.baseSt = 80;
    c.icmsSt = 110;
    c.produtos = 145;
    c.totais2 = 56;
    c.frete = 19;
    c.seguro = 45;
    c.despesas = 80;
    c.ipi = 110;
    c.valorTotal = 145;
    c.transp1 = 60;
    c.razaoTransp = 3;
    c.tipoFrete = 92;
    c.placa = 98;
    c.cgcTransp = 133;
    c.transp2 = 62;
    c.enderecoTransp = 3;
    c.cidadeTransp = 80;
    c.ufTransp = 119;
    c.inscricaoTransp = 133;
    c.volumes = 65;
    c.quantidadeVolumes = 11;
    c.especieVolumes = 23;
    c.pesoBruto = 117;
    c.pesoLiquido = 145;
    c.referencias = 68;
    const char* a = "********";
    // The rows repeat totais1, totais2, transp1, transp2 and volumes as literals (53, 56, 60, 62,
    // 65). Moving one of those boxes means moving its asterisks here too. Narrow boxes take a
    // shorter mark, such as two asterisks for the state.
    c.asteriscos = {{53, 18, a}, {53, 45, a},  {53, 80, a},   {53, 110, a},  {53, 145, a},
                    {56, 19, a}, {56, 45, a},  {56, 80, a},   {56, 110, a},  {56, 145, a},
                    {60, 2, a},  {60, 92, "*"}, {60, 98, a},  {60, 133, a},
                    {62, 3, a},  {62, 80, a},  {62, 119, "**"}, {62, 133, a},
                    {65, 5, a},  {65, 23, a},  {65, 117, a},  {65, 145, a}};
    return c;
}

} // namespace

void Impressao_Nota_Devolucao_Velmora_Fannor(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    static const devolucao::Continuado c = fannor();
    devolucao::imprimeContinuado(Owner, RDprint, c);
}

} // namespace printing
