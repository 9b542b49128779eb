/*
 * Holds the rules for a freight bill apart from any screen or printer: checks before saving,
 * amounts, the wording of codes and the observation text. The checks return the first refusal
 * found, with a message and the field it concerns, or no value when the data passes. Amounts build
 * on each other, from the taxable base to the total, and arredonda does the rounding for the
 * weight-based price.
 */
#include "transport/freight/RegrasFrete.h"

#include <cmath>

#include "framework/routines/SqlTexto.h"
#include "platform/data/Database.h"
#include "platform/rtl/Text.h"

namespace frete {

// The number and issue date are required in every case; the rest is checked only when utilizaCte
// is set. The order of the tests decides which message appears when several fields are missing.
std::optional<Recusa> validaFrete(const FreteEditado& f, bool utilizaCte) {
    auto recusa = [](const char* msg, const char* campo, bool erro = false) {
        return std::optional<Recusa>(Recusa{msg, campo, erro});
    };
    if (!f.numero) return recusa("É necessário Informar o número CTRC!", "NUMERO_CTRC");
    if (!f.emissao) return recusa("É necessário Informar a data de Emissão!", "DATA_EMISSAO");
    if (utilizaCte) {
        if (f.cidadeColeta == 0) return recusa("É necessário Informar o Local de Coleta!", "ID_CIDADE_COLETA");
        if (!f.totalFatura) return recusa("É necessário Informar o Valor da Fatura!", "TOTAL_FATURA");
        if (f.cidadeEntrega == 0) return recusa("É necessário Informar o Local da Entrega!", "ID_CIDADE_ENTREGA");
        if (f.remetente == 0) return recusa("É necessário Informar dados do Remetente!", "ID_ENTIDADE_REMETENTE");
        if (f.destinatario == 0)
            return recusa("É necessário Informar dados do Destinatário!", "ID_ENTIDADE_DESTINATARIO");
        if (f.situacaoIcms.empty())
            return recusa("É necessário Informar a Situação Tributária do ICMS!", "SITUACAO_TRIBUTACAO_ICMS");
        // The reduction rate is demanded only for a tax situation with reduction, where zero
        // counts as not filled in.
        if (f.icmsComReducao && f.aliquotaReducao == 0)
            return recusa("É necessário informar o campo Alíquota de Redução!", "ALIQUOTA_REDUCAO");
        if (!f.cfop) return recusa("É necessário Informar o CFOP.", "CODIGO_NATUREZA_OPERACAO");
        if (!f.quemPaga) return recusa("É necessário Informar o campo Quem Paga do Frete!", "QUEMPAGA");
        if (!f.veiculo) return recusa("É necessário Informar o campo Código Veículo!", "CODIGO_VEICULO");
        // Comes after the test for an empty tax situation, so this refusal concerns a code that
        // was entered but does not exist. It is one of the refusals raised with the erro flag.
        if (!f.icmsExiste)
            return recusa("Situação Tributária ICMS inexistente !", "SITUACAO_TRIBUTACAO_ICMS", true);
    }
    return std::nullopt;
}

// Unlike validaFrete, these tests do not depend on utilizaCte, so their fields are required in
// either mode.
std::optional<Recusa> validaCampos(const FreteEditado& f) {
    auto recusa = [](const char* msg, const char* campo, bool erro = false) {
        return std::optional<Recusa>(Recusa{msg, campo, erro});
    };
    if (f.remetente == 0)
        return recusa("O campo Entidade do Remetente não foi informado!", "ID_ENTIDADE_REMETENTE");
    if (f.destinatario == 0)
        return recusa("O campo Entidade do Destinatário não foi informado!", "ID_ENTIDADE_DESTINATARIO");
    if (f.naturezaCarga == 0) return recusa("O campo Natureza Carga não foi informado!", "ID_NATUREZA_CARGA");
    if (f.cidadeColeta == 0) return recusa("O campo Local de Coleta não foi informado!", "ID_CIDADE_COLETA");
    if (f.cidadeEntrega == 0) return recusa("O campo Local de Entrega não foi informado!", "ID_CIDADE_ENTREGA");
    if (!f.cfop) return recusa("O campo CFOP não foi informado!", "CODIGO_NATUREZA_OPERACAO");
    // Reached only with a CFOP present. Both refusals name the same field, but this one sets the
    // erro flag.
    if (!f.cfopSaida) return recusa("Natureza de Operação inexistente !", "CODIGO_NATUREZA_OPERACAO", true);
    return std::nullopt;
}

// A bill without a vehicle passes here; validaFrete is the check that demands one.
std::optional<Recusa> validaVeiculo(const FreteEditado& f, bool utilizaCte) {
    if (utilizaCte && f.veiculo && f.veiculoSemRntrc)
        return Recusa{"É necessário cadastrar Registro Nacional de Transportadores(RNTRC) no cadastro de Bens!",
                      "CODIGO_VEICULO", true};
    return std::nullopt;
}

// Scales, rounds to a whole number and scales back: 0.125 to two places gives 12.5, then 12, then
// 0.12, while 0.375 gives 0.38. Ties are judged on the binary value, so 1.005 scales to just under
// 100.5 and gives 1.00.
double arredonda(double valor, int decimais) {
    double f = std::pow(10.0, decimais);
    return std::nearbyint(valor * f) / f;   // the default rounding mode: halves to even
}

double valorFrete(double pesoKg, double valorTonelada) {
    // The weight goes from kilograms to tonnes, and the price is rounded to three places and then
    // to two. The two steps can differ from a single one: 1000 kg at 10.3748 gives 10.375 and then
    // 10.38, where rounding once would give 10.37.
    return arredonda(arredonda(pesoKg / 1000.0 * valorTonelada, 3), 2);
}

double baseCalculo(const Composicao& c) { return c.subtotal + c.secCat + c.despesas + c.pedagio + c.outros; }

// The tax goes on top only when icmsPagoTomador is set. With parts adding up to 115.00 and a tax
// of 13.80, the total is 128.80 with the flag and 115.00 without it. Neither sum is rounded here.
double valorTotal(const Composicao& c, bool icmsPagoTomador) {
    return baseCalculo(c) + (icmsPagoTomador ? c.icms : 0.0);
}

// Codes outside the listed ones, 2 among them, give an empty string.
std::string pagoPagar(int quemPaga) {
    switch (quemPaga) {
    case 0: return "Pago";
    case 1: return "A Pagar";
    case 3: return "Pago por";
    default: return "";
    }
}

// Units count from 0, so 2 gives TON; the range test guards the array and turns other codes into
// an empty string.
std::string descricaoUnidade(int unidade) {
    static const char* const nomes[] = {"M3", "KG", "TON", "UNIDADE", "LITROS"};
    return unidade >= 0 && unidade < 5 ? nomes[unidade] : "";
}

// Types count from 1, unlike the units above, hence the shift by one: 1 gives CARNE and 0 gives an
// empty string.
std::string tipoFrete(int tipo) {
    static const char* const nomes[] = {"CARNE", "FARINHA", "SEBO"};
    return tipo >= 1 && tipo <= 3 ? nomes[tipo - 1] : "";
}

namespace {

// Each break character becomes one space, so the length is kept and a CR LF pair leaves two
// spaces.
std::string semQuebras(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

} // namespace

// Each part is added with its label only when it holds more than spaces, and each label starts
// with a space to separate it from what came before. The order is fixed because the printed form
// cuts the result by character position.
std::string observacaoImpressa(const DadosObservacao& d) {
    std::string t = semQuebras(d.observacao);
    if (!rtl::trim(d.rntrc).empty()) t += " RNTRC " + semQuebras(d.rntrc);
    if (!rtl::trim(d.seguradora).empty()) t += " SEGURADORA " + semQuebras(d.seguradora);
    if (!rtl::trim(d.apolice).empty()) t += " APOLICE " + semQuebras(d.apolice);
    if (!rtl::trim(d.averbacao).empty()) t += " AVERBACAO " + semQuebras(d.averbacao);
    // The party responsible for the insurance is mentioned only when an insurer is given. A code
    // outside 0 to 5, such as the -1 passed for a null field, leaves the label without a name.
    if (!rtl::trim(d.seguradora).empty()) {
        static const char* const responsaveis[] = {"REMETENTE",    "EXPEDIDOR",    "RECEBEDOR",
                                                   "DESTINATARIO", "EMITENTE CTE", "TOMADOR DO SERVICO"};
        t += " RESPONSAVEL SEGURO ";
        if (d.responsavelSeguro >= 0 && d.responsavelSeguro < 6) t += responsaveis[d.responsavelSeguro];
    }
    // The trim also removes the leading space left by the first label when the observation itself
    // is empty.
    return rtl::trim(U_KALDO::TextoEmLinhaUnica(t));
}

void confirma() {
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.commit();
}

} // namespace frete
