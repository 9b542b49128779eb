// Dremvik return invoices: the Cralvin continuation form on a 166-column page, lower on
// the sheet; without form control a new return takes the company's next series-6 number,
// under the counter's lock of the run's numbering.
#include <string>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Exceptions.h"
#include "printing/returninvoices/FormularioContinuacao.h"

namespace printing {

using namespace devolucao;

namespace {

FormaContinuacao dremvik()
{
    FormaContinuacao f;
    f.colunas = 166;
    f.xx = {8, 102};
    f.numero = {4, 144};
    f.natureza = {14, 2};
    f.codigoNatureza = {14, 49};
    f.razao = {17, 2};
    f.cgc = {17, 104};
    f.emissao = {17, 148};
    f.endereco = {19, 4};
    f.bairro = {19, 79};
    f.cep = {19, 124};
    f.entrada = {19, 148};
    f.cidade = {21, 4};
    f.fone = {21, 66};
    f.uf = {21, 95};
    f.inscricao = {21, 106};
    f.codigo = 2;
    f.descricao = 12;
    f.peso = 72;
    f.cst = 88;
    f.unidade = 94;
    f.quantidade = 99;
    f.unitario = 119;
    f.total = 145;
    f.aliquota = 156;
    f.linhaInicial = 24;
    f.linhaQuebra = 21;
    f.legal = {39, 12};
    f.totais1 = 42;
    f.totais2 = 44;
    f.asteriscos = {{47, 2, "****************"}, {47, 98, "**"},       {47, 102, "********"},
                    {47, 128, "********"},       {49, 2, "****************"}, {49, 82, "****************"},
                    {49, 120, "***"},            {49, 128, "*********"},      {51, 12, "***"},
                    {51, 20, "*****"},           {51, 116, "*******"},        {51, 142, "*******"}};
    f.contaFolhas = {52, 2};
    f.canhotoContinua = {63, 144};
    f.transp1 = 47;
    f.razaoTransp = 2;
    f.tipoFrete = 98;
    f.placa = 102;
    f.transp2 = 49;
    f.enderecoTransp = 2;
    f.cidadeTransp = 82;
    f.ufTransp = 120;
    f.volumes = 51;
    f.especieVolumes = 20;
    f.marca = 50;
    f.canhoto = {63, 144};
    return f;
}

class Dremvik : public Continuacao {
public:
    using Continuacao::Continuacao;

protected:
    void numera() override
    {
        data::Value controla = U_KALDO::ConfigValue("controla_formulario");
        if (controla.isNull() || data::valueAsFloat(controla) != 0) return;
        // A return printed before keeps its entry invoice's number.
        if (texto("SITUACAO_DEVOLUCAO") == "I") return;
        // One more than the company's highest series-6 number, among its invoices and the
        // returns numbered so (whose number is not their entry invoice's), earlier ones of this
        // job too. A company without any starts at 1.
        const data::Value empresa = principal.fieldValue("CODIGO_EMPRESA");
        nota = numerador.pelaRegra(deveMarcar(), [&] {
            return data::valueAsFloat(U_KALDO::detail::valor(
                {"SELECT NVL(MAX(nota_entrada), 0) + 1 numero_nota",
                 "FROM (",
                 "SELECT MAX(nota_entrada) nota_entrada",
                 "FROM kaldo_mat.nota_entrada",
                 "WHERE codigo_empresa = :codigo_empresa",
                 "AND serie = '6'",
                 "AND especie = 'NF'",
                 "UNION ALL",
                 "SELECT MAX(nota_saida) nota_entrada",
                 "FROM kaldo_mat.nota_saida",
                 "WHERE codigo_empresa = :codigo_empresa",
                 "AND serie = '6'",
                 "AND especie = 'NF'",
                 "UNION ALL",
                 "SELECT MAX(dc.numero_nota_entrada) nota_entrada",
                 "FROM kaldo_ven.devolucao_cliente dc",
                 "JOIN kaldo_mat.nota_entrada ne ON ne.sequencial_nota_entrada = dc.sequencial_nota_entrada",
                 "WHERE ne.codigo_empresa = :codigo_empresa",
                 "AND dc.situacao = 'I'",
                 "AND dc.numero_nota_entrada <> NVL(ne.nota_entrada, 0) )"},
                {{"codigo_empresa", empresa}}));
        });
    }
};

} // namespace

void Impressao_Nota_Devolucao_Dremvik(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    static const FormaContinuacao f = dremvik();
    Dremvik c(*Owner, *RDprint, f);
    imprimeContinuacao(Owner, c);
}

} // namespace printing
