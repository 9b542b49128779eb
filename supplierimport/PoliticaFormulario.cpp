/*
 * Supplies the three constant policies that make one import form behave as generation V3, V2 or
 * V1, and the answers that take more than reading a flag. Each policy is a function-local static:
 * it is built on the first call and handed out by const reference, so its callers share one
 * unchanging object. The title check and the message texts pick their branch from the policy's own
 * fields, so the form never has to say which generation it is. The designated initialisers must
 * keep the order in which the struct declares its members.
 */
#include "supplierimport/PoliticaFormulario.h"

#include "platform/rtl/Format.h"
#include "supplierimport/RegrasLancamento.h"

namespace supplierimport {

// The first mode that applies wins: titulosContraItens is looked at before conferenciaPorInteiro,
// and the comparison in cents is what remains when both are false.
bool PoliticaFormulario::titulosConferem(double titulos, double totalDocumento, double itens) const {
    // The two doubles must be identical, with no tolerance, and totalDocumento plays no part.
    if (titulosContraItens) return titulos == itens;
    // Whole-number mode: titles of 1000.40 and a total of 999.60 both round to 1000 and agree,
    // though they are 0.80 apart.
    if (conferenciaPorInteiro) return rtl::roundTo(titulos, 0) == rtl::roundTo(totalDocumento, 0);
    // Rounding both sides to cents drops the binary residue of a sum, so 33.33 + 33.33 + 33.34
    // agrees with 100.00.
    return R(titulos) == R(totalDocumento);
}

// Only V3 puts numeroNota in the text; the other two ignore it and set the reason apart with two
// carriage returns.
std::string PoliticaFormulario::falha(const std::string& numeroNota, const std::string& motivo) const {
    if (geracao == Geracao::V3) return "Erro ao importar nota " + numeroNota + " - " + motivo;
    return "Importação não realizada!\r\r" + motivo;
}

// V1 leaves the number out; V2 and V3 share the numbered text.
std::string PoliticaFormulario::sucesso(const std::string& numeroNota) const {
    if (geracao == Geracao::V1) return "Dados Importados com sucesso.";
    return "Documento " + numeroNota + " - Dados Importados com sucesso.";
}

const PoliticaFormulario& PoliticaV3() {
    // Both title-comparison flags are false here, so titulosConferem ends in the comparison in
    // cents. With prefixoMensagens false, texto returns a check's text unchanged.
    static const PoliticaFormulario p{
        .geracao = Geracao::V3,
        .nome = "F_Nota_Entrada_DE_PARA_Produtos_V3_Novo",
        .titulo = "Importação de XML CTe 3.00 e NFe 4.00",
        .alturaGradeNFe = 262, .alturaGradeCTe = 210,
        .regrasAutomaticas = true, .adiantamentos = true, .linhaPorComponenteCTe = false,
        .ordensDoDocumento = false, .vinculosCategoria = true, .maiusculasUnidade = true, .itensCompra = false,
        .prefixoMensagens = false, .caixaEmVezDeErro = false, .conferenciaCfop = true, .cfopCTePorEstado = true,
        .cfopQuatroDigitos = false, .conferenciaPorInteiro = false, .titulosContraItens = false,
        .custoComImpostos = true, .custosAutomaticosCTe = true, .fechaNota = true, .quantidadeEmDevolucao = false,
        .cobrancaDosParametros = false,
        .quantidadeAuxiliar = false, .totalComIpi = true,
        .avisoAplicacaoDireta = false, .falhaSemEnvelope = false,
        .moveArquivo = false,
        .tributacaoNoBanco = false,
        .quantidadeComoConvertida = false,
        .impostosComoAgrupados = false,
        .tipoDocumentosRelacionados = true,
        .rateioPorItem = false,
        .custoMedio = CustoMedioUnitario::Nao,
        .arquivoXml = ArquivoXml::ComAsJanelas, .ipiNaBaseDoMaterial = true, .liberaPisCofins = false,
    };
    return p;
}

const PoliticaFormulario& PoliticaV2() {
    // conferenciaPorInteiro sends titulosConferem to whole numbers, and prefixoMensagens makes
    // texto turn number 123 and a check's text into "123 - " plus that text.
    static const PoliticaFormulario p{
        .geracao = Geracao::V2,
        .nome = "F_Nota_Entrada_DE_PARA_Produtos_V2_Novo",
        .titulo = "Importação de XML CTe 2.00 e NFe 3.10",
        .alturaGradeNFe = 262, .alturaGradeCTe = 135,
        .regrasAutomaticas = true, .adiantamentos = false, .linhaPorComponenteCTe = true,
        .ordensDoDocumento = true, .vinculosCategoria = false, .maiusculasUnidade = false, .itensCompra = false,
        .prefixoMensagens = true, .caixaEmVezDeErro = true, .conferenciaCfop = true, .cfopCTePorEstado = false,
        .cfopQuatroDigitos = true, .conferenciaPorInteiro = true, .titulosContraItens = false,
        .custoComImpostos = false, .custosAutomaticosCTe = false, .fechaNota = false, .quantidadeEmDevolucao = true,
        .cobrancaDosParametros = true,
        .quantidadeAuxiliar = true, .totalComIpi = false,
        .avisoAplicacaoDireta = false, .falhaSemEnvelope = false,
        .moveArquivo = true,
        .tributacaoNoBanco = false,
        .quantidadeComoConvertida = true,
        .impostosComoAgrupados = false,
        .tipoDocumentosRelacionados = false,
        .rateioPorItem = false,
        .custoMedio = CustoMedioUnitario::AntesDoCommit,
        .arquivoXml = ArquivoXml::NaTransacao, .ipiNaBaseDoMaterial = false, .liberaPisCofins = true,
    };
    return p;
}

const PoliticaFormulario& PoliticaV1() {
    // titulosContraItens makes titulosConferem ignore the document total and return before any
    // rounding.
    static const PoliticaFormulario p{
        .geracao = Geracao::V1,
        .nome = "F_Nota_Entrada_DE_PARA_Produtos",
        .titulo = "Importação de XML",
        .alturaGradeNFe = 347, .alturaGradeCTe = 135,
        .regrasAutomaticas = false, .adiantamentos = false, .linhaPorComponenteCTe = true,
        .ordensDoDocumento = false, .vinculosCategoria = false, .maiusculasUnidade = false, .itensCompra = true,
        .prefixoMensagens = false, .caixaEmVezDeErro = true, .conferenciaCfop = false, .cfopCTePorEstado = false,
        .cfopQuatroDigitos = false, .conferenciaPorInteiro = false, .titulosContraItens = true,
        .custoComImpostos = false, .custosAutomaticosCTe = false, .fechaNota = false, .quantidadeEmDevolucao = true,
        .cobrancaDosParametros = true,
        .quantidadeAuxiliar = false, .totalComIpi = false,
        .avisoAplicacaoDireta = true, .falhaSemEnvelope = true,
        .moveArquivo = false,
        .tributacaoNoBanco = true,
        .quantidadeComoConvertida = true,
        .impostosComoAgrupados = true,
        .tipoDocumentosRelacionados = false,
        .rateioPorItem = true,
        .custoMedio = CustoMedioUnitario::DepoisDoCommit,
        .arquivoXml = ArquivoXml::DepoisDoCommit, .ipiNaBaseDoMaterial = false, .liberaPisCofins = true,
    };
    return p;
}

} // namespace supplierimport
