// Quistal return invoices: 66 x 160 form at six lines per inch, fiscal classification in
// place of the quantity, 13 rows, no referenced invoices.
#include "printing/returninvoices/FormularioDevolucao.h"

namespace printing {

namespace {

devolucao::Coordenadas quistal()
{
    devolucao::Coordenadas c;
    // 66 lines at six per inch make an 11-inch sheet.
    c.pagina = {66, 160, print::Seis, print::S20cpp};
    c.spool = true;
    c.xx = {4, 96};
    c.numero = {4, 128};
    c.natureza = {9, 1};
    c.naturezaComp17 = true;
    c.codigoNatureza = {9, 52};
    c.razao = {12, 1};
    c.cgc = {12, 96};
    c.emissao = {12, 138};
    c.endereco = {14, 1};
    c.bairro = {14, 83};
    c.cep = {14, 111};
    c.entrada = {14, 138};
    c.cidade = {16, 1};
    c.fone = {16, 68};
    c.uf = {16, 89};
    c.inscricao = {16, 96};
    // linhas is a column in spite of its name: blocoItens passes it to ImprimeLinhas as the column
    // for multi-line observations. Observation pieces of 141 characters from column 11 end at 151,
    // inside the 160 columns.
    c.bloco = {.primeira = 22, .texto = 11, .desconto = 135, .linhas = 8, .observacao = 11, .largura = 141};
    c.mascaraCodigo = "#####";
    c.larguraCodigo = 5;
    c.codigo = 1;
    c.descricao = 9;
    c.classificacao = 76;
    c.cst = 84;
    c.unidade = 93;
    c.peso = 97;
    c.unitario = 108;
    c.total = 127;
    c.aliquota = 145;
    c.limite = 13;
    c.totais1 = 41;
    c.base = 19;
    c.icms = 50;
    c.baseSt = 85;
    c.icmsSt = 115;
    c.produtos = 140;
    c.totais2 = 43;
    c.frete = 19;
    c.seguro = 54;
    c.despesas = 50;
    c.ipi = 115;
    c.valorTotal = 140;
    c.transp1 = 46;
    c.razaoTransp = 2;
    c.tipoFrete = 73;
    c.placa = 79;
    c.cgcTransp = 105;
    c.transp2 = 48;
    c.enderecoTransp = 2;
    c.cidadeTransp = 70;
    c.ufTransp = 97;
    c.inscricaoTransp = 105;
    c.volumes = 50;
    c.quantidadeVolumes = 11;
    c.especieVolumes = 20;
    c.pesoBruto = 105;
    c.pesoLiquido = 138;
    return c;
}

} // namespace

void ImpressaoNotaDevolucaoQuistal(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    // Built on the first call and kept for the life of the process, as Formulario holds only a
    // reference to it.
    static const devolucao::Coordenadas c = quistal();
    devolucao::imprimeFormulario(Owner, RDprint, c);
}

} // namespace printing
