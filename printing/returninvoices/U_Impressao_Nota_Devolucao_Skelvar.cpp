// Skelvar and Rennik return invoices: one 86 x 160 form at eight lines per inch, each
// plant with its own coordinates.
#include "printing/returninvoices/FormularioDevolucao.h"

namespace printing {

namespace {

// What the two plants' forms share.
devolucao::Coordenadas comum()
{
    // Both plants start from a copy of these values and add their own, so a change here moves both
    // forms. A field set neither here nor in the plant's function keeps the default of
    // Coordenadas.
    devolucao::Coordenadas c;
    c.pagina = {86, 160, print::Oito, print::S20cpp};
    c.limite = 20;
    // The two lines of totals share their columns: 23, 52, 83, 111 and 141 appear once for the tax
    // and product values and again for freight to grand total. Moving a box on one line alone
    // breaks that alignment.
    c.base = 23;
    c.icms = 52;
    c.baseSt = 83;
    c.icmsSt = 111;
    c.produtos = 141;
    c.frete = 23;
    c.seguro = 52;
    c.despesas = 83;
    c.ipi = 111;
    c.valorTotal = 141;
    c.razaoTransp = 12;
    c.enderecoTransp = 12;
    c.quantidadeVolumes = 15;
    c.pesoBruto = 120;
    c.pesoLiquido = 141;
    c.colunaReferencias = 12;
    return c;
}

devolucao::Coordenadas skelvar()
{
    devolucao::Coordenadas c = comum();
    // Pairs are line first, column second: 113 could not be a line on a form of 86.
    c.numero = {6, 113};
    c.natureza = {14, 12};
    c.codigoNatureza = {14, 56};
    c.razao = {18, 12};
    c.cgc = {18, 101};
    c.emissao = {18, 140};
    c.endereco = {20, 12};
    c.bairro = {20, 83};
    c.cep = {20, 112};
    c.entrada = {20, 140};
    c.cidade = {23, 12};
    c.fone = {23, 65};
    c.uf = {23, 91};
    c.inscricao = {23, 98};
    c.bloco = {.primeira = 29, .texto = 22, .desconto = 133, .linhas = 8, .observacao = 22, .largura = 133};
    // From here to the rate the numbers are columns of the item rows; the totals, carrier and
    // volume groups after them mix lines and columns.
    c.codigo = 12;
    c.descricao = 22;
    c.quantidade = 73;
    c.cst = 85;
    c.unidade = 91;
    c.peso = 96;
    c.unitario = 109;
    c.total = 133;
    c.aliquota = 147;
    // Lines run down the form in the order 57, 59, 63, 65, 68, then the references from 72 to 78.
    c.totais1 = 57;
    c.totais2 = 59;
    c.transp1 = 63;
    c.tipoFrete = 93;
    c.placa = 100;
    c.cgcTransp = 126;
    c.transp2 = 65;
    c.cidadeTransp = 85;
    c.ufTransp = 118;
    c.inscricaoTransp = 124;
    c.volumes = 68;
    c.especieVolumes = 38;
    c.referencias = 72;
    c.ultimaReferencia = 78;
    return c;
}

devolucao::Coordenadas rennik()
{
    devolucao::Coordenadas c = comum();
    c.numero = {1, 127};
    c.natureza = {11, 12};
    c.codigoNatureza = {11, 59};
    c.razao = {15, 12};
    c.cgc = {15, 114};
    c.emissao = {15, 149};
    c.endereco = {17, 12};
    c.bairro = {17, 89};
    c.cep = {17, 121};
    c.entrada = {17, 149};
    c.cidade = {20, 12};
    c.fone = {20, 66};
    c.uf = {20, 98};
    c.inscricao = {20, 106};
    // Differs from Skelvar's block only in the first line and the text column.
    c.bloco = {.primeira = 26, .texto = 20, .desconto = 133, .linhas = 8, .observacao = 22, .largura = 133};
    c.codigo = 11;
    c.descricao = 21;
    c.quantidade = 79;
    c.cst = 91;
    c.unidade = 99;
    c.peso = 109;
    c.unitario = 124;
    c.total = 145;
    c.aliquota = 157;
    c.totais1 = 58;
    c.totais2 = 61;
    c.transp1 = 65;
    c.tipoFrete = 102;
    c.placa = 107;
    c.cgcTransp = 133;
    c.transp2 = 67;
    c.cidadeTransp = 87;
    c.ufTransp = 128;
    c.inscricaoTransp = 133;
    c.volumes = 70;
    c.especieVolumes = 28;
    c.referencias = 74;
    // The references may go down to 85, one line short of the form's 86.
    c.ultimaReferencia = 85;
    return c;
}

} // namespace

void Impressao_Nota_Devolucao_Skelvar(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    // Built on the first call and reused by later ones, since the coordinates never change while
    // the program runs.
    static const devolucao::Coordenadas c = skelvar();
    devolucao::imprimeFormulario(Owner, RDprint, c);
}

void ImpressaoNotaDevolucaoRennik(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    static const devolucao::Coordenadas c = rennik();
    devolucao::imprimeFormulario(Owner, RDprint, c);
}

} // namespace printing
