// The title component filled from the boleto record with each bank's rules: cedente and
// account, wallet, values, instructions and the placeholders of the bank's observation.
#include <utility>

#include "billing/NossoNumero.h"
#include "framework/routines/Arquivos.h"
#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "receivables/U_EdocImpressaoBoleto.h"

using data::Value;

namespace {

// Null reads as empty text, which the fallbacks below rely on when they test for an empty name.
std::string texto(const data::Dataset& q, const char* campo) {
    const auto& f = q.fieldByName(campo);
    return f.isNull() ? std::string() : f.asString();
}

// Every occurrence replaced; whether there was one.
bool troca(std::string& t, const std::string& marcador, const std::string& valor) {
    // The search resumes after the inserted value, so a value that contained the marker would not
    // be replaced again without end. With the marker at 5 and "2.00" inserted, it goes on from 9;
    // with an empty value it goes on from 5, where the following text now starts.
    bool achou = false;
    for (size_t p = t.find(marcador); p != std::string::npos; p = t.find(marcador, p + valor.size())) {
        t.replace(p, marcador.size(), valor);
        achou = true;
    }
    return achou;
}

// Two decimals and no thousands separator, unlike the rebate, whose format groups thousands.
std::string valor2(double v) { return rtl::formatFloat("####0.00", v); }

// A value of 0 or less counts as no date and gives empty text, so the marker disappears from the
// observation.
std::string dataTexto(rtl::DateTime d) { return d.value <= 0 ? std::string() : rtl::formatDateTime("dd/mm/yyyy", d); }

} // namespace

// Replaces the markers that don't depend on the boleto's bank rules. The two output parameters
// receive 1 when the rebate or protest marker was in the text and 0 otherwise; PreencheBoleto uses
// them to avoid printing the same information twice.
std::string SubstituiMarcadoresComuns(std::string t, const MarcadoresBoleto& m, int& valorAbatimento,
                                     int& diasProtesto) {
    t = billing::SubstituiNumeroNota(t, m.titulo);
    t = billing::SubstituiNumeroPedido(t, m.titulo);
    t = billing::SubstituiClienteAgente(t, m.titulo);
    // With gerarPadraoVariaveis at 1 the marker becomes a whole sentence, but only for a positive
    // rebate and opcaoValor 0; otherwise it is erased. In the other modes it becomes the bare
    // number, even when that is zero.
    std::string abatimento;
    if (m.gerarPadraoVariaveis != 1)
        abatimento = rtl::formatFloat(",0.00", m.descontoAbatimento);
    else if (m.descontoAbatimento > 0 && m.opcaoValor == 0)
        abatimento = " Conceder Abatimento de R$" + rtl::formatFloat(",0.00", m.descontoAbatimento) +
                     " sobre o Valor do Título";
    // The flag tells that the marker was present, not that a rebate exists: it is 1 even when the
    // replacement was empty.
    valorAbatimento = troca(t, "<valor abatimento>", abatimento) ? 1 : 0;
    troca(t, "<valor_multa>", valor2(m.valorMulta));
    // The same two modes: 5 days give the full protest sentence in mode 1 and just "5" in the
    // others, while 0 days give nothing in mode 1 and "0" in the others.
    std::string protesto;
    if (m.gerarPadraoVariaveis != 1)
        protesto = std::to_string(m.diasProtesto);
    else if (m.diasProtesto > 0)
        protesto = "Sujeito a Protesto após " + std::to_string(m.diasProtesto) + " dias do Vencimento";
    diasProtesto = troca(t, "<dias protesto>", protesto) ? 1 : 0;
    return t;
}

// Runs the common replacements first, then the markers that only this fuller version knows. Since
// the markers include their brackets, a short one such as multa can't match inside a longer one,
// and the order of these calls doesn't matter.
std::string SubstituiMarcadoresBoleto(std::string t, const MarcadoresBoleto& m, int& valorAbatimento,
                                      int& diasProtesto) {
    t = SubstituiMarcadoresComuns(std::move(t), m, valorAbatimento, diasProtesto);
    // Spelled with a space; the spelling with an underscore was already handled among the common
    // markers.
    troca(t, "<valor multa>", valor2(m.valorMulta));
    // This marker and the percentage one below print the same field, so texts using either name
    // give the same result.
    troca(t, "<multa>", valor2(m.multa));
    troca(t, "<percentual multa>", valor2(m.multa));
    troca(t, "<valor mora diaria>", valor2(m.moraDiaria));
    troca(t, "<percentual mora diaria>", valor2(m.percentualMoraDiaria));
    troca(t, "<valor desconto>", valor2(m.valorDesconto));
    troca(t, "<percentual desconto>", valor2(m.desconto));
    troca(t, "<data desconto>", dataTexto(m.dataDesconto));
    troca(t, "<data protesto>", dataTexto(m.dataProtesto));
    return t;
}

// Fills gbBoleto from the current record of the boleto query; the agency, cedente and parameter
// datasets and members such as Codigo_Banco, Metodo_Faturamento and NumeroBoletoTitulo must be
// ready before the call. OpcaoValor 2 is the boleto with an already updated value, so discount and
// late interest are left out. With direto on, most bank exceptions for the cedente are skipped and
// the V_ members keep their contents.
void TF_eDocImpressaoBoleto::PreencheBoleto(int OpcaoValor, bool direto) {
    auto& q = *Q_Impressao_Boleto_Laser;
    auto& a = *Q_AgenciaBoleto;
    // Every title starts from the design settings.
    gbBoleto = report::TituloBoleto{};
    auto& t = gbBoleto;
    auto& c = t.Cedente;
    auto& conta = c.ContaBancaria;
    const long long banco = static_cast<long long>(Codigo_Banco);
    // Empty means no correspondent bank; the tests below compare this text, not a number.
    const std::string correspondente = Banco_Correspondente.isNull() ? std::string()
                                                                     : data::valueAsString(Banco_Correspondente);
    const double valor = q.fieldByName("VALOR").asFloat();

    // The record's own text comes first, then the fixed sentence of bank 341, then the city.
    if (!q.fieldByName("LOCAL_PAGAMENTO").isNull()) t.LocalPagamento = texto(q, "LOCAL_PAGAMENTO");
    else if (banco == 341) t.LocalPagamento = "APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ";
    else t.LocalPagamento = texto(q, "CIDADE");
    t.DataVencimento = q.fieldByName("DATA_VENCIMENTO").asDateTime();
    t.DataJuliana = texto(q, "VENCIMENTO_JULIANO");
    t.Parcela = texto(q, "PARCELA");
    t.TipoIdentificadorBoleto = texto(q, "TIPO_IDENTIFICADOR_BOLETO");
    t.CobrancaRegistrada = int(q.fieldByName("COBRANCA_REGISTRADA").asInteger());
    // Banks 107 and 741 are issued under code 237. Only the component sees that code: the tests on
    // banco further down still see 107 and 741.
    conta.Banco.Codigo = banco == 107 || banco == 741 ? "237" : std::to_string(banco);
    c.Nome = texto(q, "NOME_CEDENTE").empty() ? texto(*Q_DadosCedente, "CEDENTE") : texto(q, "NOME_CEDENTE");
    // Placed after the general rule because it replaces the name just chosen, even with an empty
    // one.
    if (banco == 604 && !direto) c.Nome = texto(q, "NOME_BENEFICIARIO");
    c.LinhaDigitavelRecibPagador = q.fieldByName("LINHA_DIGITAVEL_RECIB_PAGADOR").asInteger() == 1;
    if (q.fieldByName("IMPRIME_ENDERECO_CEDENTE").asInteger() == 1) c.EnderecoCedente = texto(q, "ENDERECO_CEDENTE");
    c.IdentificacaoEmpresa = texto(q, "IDENTIFICACAO_EMPRESA_COBRANCA");
    c.CodigoEmpresaBanco = texto(q, "CODIGO_EMPRESA_BANCO");
    const std::string cedente = texto(q, "CODIGO_CEDENTE");
    auto formata = [](const std::string& v, int n) { return Rotinas::PadLeftZeros(v, n); };
    // Tested before the banks, so the direct print uses the general columns for banks 707 and 224
    // as well.
    if (direto) {
        c.CodigoCedente = formata(cedente, 9);
        c.DigitoCodigoCedente = texto(q, "DIGITO_CEDENTE");
        c.CodigoConvenio = texto(q, "CODIGO_EMPRESA_BANCO");
    } else if (banco == 707) {
        c.CodigoCedente = formata(texto(q, "CODIGO_CEDENTE_DAYCOVAL"), 9);
        c.DigitoCodigoCedente = texto(q, "DIGITO_CEDENTE_DAYCOVAL");
        c.CodigoConvenio = texto(q, "OPERACAO_DAYCOVAL");
    } else if (banco == 224) {
        // Bank 224 keeps the ordinary cedente code and digit and shares only the operation column
        // with bank 707.
        c.CodigoCedente = formata(cedente, 9);
        c.DigitoCodigoCedente = texto(q, "DIGITO_CEDENTE");
        c.CodigoConvenio = texto(q, "OPERACAO_DAYCOVAL");
    } else {
        // For bank 33 a code of up to 7 characters is padded to 7, so "12345" becomes "0012345"; a
        // longer one, and the codes of other banks, are padded to 9.
        c.CodigoCedente = formata(cedente, banco == 33 && rtl::length(cedente) <= 7 ? 7 : 9);
        c.DigitoCodigoCedente = texto(q, "DIGITO_CEDENTE");
        c.CodigoConvenio = texto(q, "CODIGO_EMPRESA_BANCO");
    }
    // Measured on the code as stored, because CodigoCedente has already been padded to 9 and would
    // no longer show a length of 7.
    c.Cedente7posicoes = !direto && banco == 104 && rtl::length(cedente) == 7;
    conta.NumeroConta = texto(q, "CONTA_CORRENTE_DEFAULT");
    conta.DigitoConta = texto(q, "DIGITO_CONTA_CORRENTE_DEFAULT");
    conta.TipoConta = texto(q, "TIPO_CONTA");
    conta.BancoCorrespondente = correspondente;
    conta.UsoBanco = texto(q, "USO_BANCO_COBRANCA");
    conta.ImprimirDigitoBoleto = q.fieldByName("IMPRIME_DIGITO_VERIFICADOR").asInteger() != 0;
    conta.CIP = texto(q, "CIP");
    conta.NossoNumeroRegraPadrao = int(q.fieldByName("NOSSO_NUMERO_REGRA_PADRAO").asInteger());
    // A null column is taken as "B".
    conta.BoletoResponsabilidade = q.fieldByName("BOLETO_RESPONSABILIDADE").isNull() ? "B" : texto(q, "BOLETO_RESPONSABILIDADE");
    // Anything other than "S", null included, means not accepted.
    t.AceiteDocumento = texto(q, "ACEITE_COBRANCA") == "S" ? report::Aceite::Sim : report::Aceite::Nao;
    // Must stay after the cedente block, as it overrides the agreement code set there, in the
    // direct print too.
    if (banco == 246 || banco == 643) c.CodigoConvenio = texto(q, "CODIGO_CONVENIO_PAGAMENTO");
    if (banco == 453) {
        // The contract is cut out of the company's identification by position, counted from 1:
        // "12345678901234" gives type "56", number "7890123" and digit "4".
        c.TipoContrato = rtl::copy(c.IdentificacaoEmpresa, 5, 2);
        c.NumeroContrato = rtl::copy(c.IdentificacaoEmpresa, 7, 7);
        c.DigitoContrato = rtl::copy(c.IdentificacaoEmpresa, 14, 1);
    }
    // For this correspondent the component also needs the cedente's full registration, which comes
    // from the company's data and not from the boleto record.
    if (correspondente == "320") {
        c.RazaoSocial = texto(*Q_DadosCedente, "CEDENTE");
        c.NumeroCPFCGC = Rotinas::FormataDigitos15(texto(*Q_DadosCedente, "CGC"));
        c.Endereco.Rua = texto(*Q_DadosCedente, "ENDERECO");
        c.Endereco.CEP = rtl::copy(texto(*Q_DadosCedente, "CEP"), 1, 8);
        c.Endereco.Bairro = texto(*Q_DadosCedente, "BAIRRO");
        c.Endereco.Cidade = texto(*Q_DadosCedente, "CIDADE");
        c.Endereco.Estado = rtl::copy(texto(*Q_DadosCedente, "UF"), 1, 2);
    }
    // Comes after the correspondent's block, so when both apply this street replaces the one set
    // there.
    if (conta.Banco.Codigo == "399" && q.fieldByName("COBRANCA_REGISTRADA").asInteger() == 0) {
        c.Endereco.Rua = texto(q, "ENDERECO_CEDENTE");
        c.Endereco.Complemento = texto(q, "COMPLEMENTO_CEDENTE");
    }
    conta.CodigoAgencia = texto(a, "CODIGO_AGENCIA_DEFAULT");
    conta.DigitoAgencia = texto(a, "DIGITO_AGENCIA_DEFAULT");
    conta.CodigoAgenciaCorrespondente = texto(a, "CODIGO_AGENCIA_CORRESPONDENTE");
    conta.DigitoAgenciaCorrespondente = texto(a, "DIGITO_AGENCIA_CORRESPONDENTE");
    conta.NumeroContaCorrespondente = texto(a, "NUMERO_CONTA_CORRESPONDENTE");
    conta.DigitoContaCorrespondente = texto(a, "DIGITO_CONTA_CORRESPONDENTE");
    conta.PostoAgencia = texto(a, "POSTO_AGENCIA");
    // Kept outside the component for the normal print only; the direct print must not overwrite
    // these members.
    if (!direto) V_PostoAgencia = texto(a, "POSTO_AGENCIA");
    // Six agency and account parts in fixed order. An empty part still leaves its separator, so
    // the positions don't shift.
    if (!direto) V_DadosAgenciaBoleto = conta.CodigoAgencia + "|" + conta.DigitoAgencia + "|" + conta.CodigoAgenciaCorrespondente +
                           "|" + conta.DigitoAgenciaCorrespondente + "|" + conta.NumeroContaCorrespondente + "|" +
                           conta.DigitoContaCorrespondente;
    t.DataDocumento = q.fieldByName("DATA_EMISSAO").asDateTime();
    t.NumeroDocumento = U_KALDO::NomeArquivoValido(texto(q, "NUMERO_TITULO"));
    t.DataProcessamento = rtl::now();
    t.NossoNumero = NumeroBoletoTitulo;

    // Wallet.
    const bool registrada = q.fieldByName("COBRANCA_REGISTRADA").asInteger() == 1;
    const bool tipoCarteira0 = q.fieldByName("TIPO_COBRANCA_CARTEIRA").asInteger() == 0;
    // Without a wallet for printing, certain banks have a fixed one and the others use CARTEIRA.
    // With one, bank 741 still prints "19", and bank 399 still chooses by registration when the
    // wallet's collection type is 0.
    if (q.fieldByName("CARTEIRA_IMPRESSAO").isNull()) {
        // The order matters for bank 422, which has its fixed wallet only under METODO_H and
        // otherwise falls through to CARTEIRA.
        if (banco == 453) t.Carteira = "CS-46";
        else if (banco == 422 && Metodo_Faturamento == "METODO_H") t.Carteira = "02";
        else if (banco == 399) t.Carteira = registrada ? "CSB" : "CNR";
        else if (banco == 741) t.Carteira = "19";
        else t.Carteira = texto(q, "CARTEIRA");
    } else if (banco == 741) {
        t.Carteira = "19";
    } else if (banco == 399 && tipoCarteira0) {
        t.Carteira = registrada ? "CSB" : "CNR";
    } else {
        t.Carteira = texto(q, "CARTEIRA_IMPRESSAO");
    }
    t.ValorDocumento = valor;

    // Values.
    const bool metodoCHE = Metodo_Faturamento == "METODO_C" || Metodo_Faturamento == "METODO_H" ||
                           Metodo_Faturamento == "METODO_E";
    // With OpcaoValor 2 these fields stay as the fresh component left them, since the amount
    // charged already includes interest and deductions.
    if (OpcaoValor != 2) {
        // The same column feeds two different fields: a discount with a deadline in general, a
        // rebate under METODO_C, METODO_H and METODO_E. Of these three only METODO_E keeps the
        // date.
        if (!metodoCHE) {
            t.DataDesconto = q.fieldByName("DATA_DESCONTO").asDateTime();
            t.ValorDesconto = q.fieldByName("VALOR_DESCONTO").asFloat();
        } else {
            t.ValorAbatimento = q.fieldByName("VALOR_DESCONTO").asFloat();
            if (Metodo_Faturamento == "METODO_E") t.DataAbatimento = q.fieldByName("DATA_DESCONTO").asDateTime();
        }
        // MORA_DIARIA is an amount per day, except under METODO_C, where it is a percentage of the
        // title: 1000 at 0.1 gives 1000 * 0.1 / 100 = 1 per day.
        t.ValorMoraJuros = Calculo_Mora != "METODO_C" ? q.fieldByName("MORA_DIARIA").asFloat()
                                                      : valor * q.fieldByName("MORA_DIARIA").asFloat() / 100;
    }

    // Instructions.
    t.Instrucoes.clear();
    t.GeraObservacaoPadraoVariaveis = 0;
    observacaoTitulo_.clear();
    // Closed before the parameters change, so that opening it again runs the query for this
    // title's bank and account. When there is a correspondent, its observation is used instead of
    // the bank's own.
    Q_Observacao_Banco->close();
    Q_Observacao_Banco->paramByName("BANCO").setValue(correspondente.empty() ? Value(Codigo_Banco)
                                                                             : Banco_Correspondente);
    Q_Observacao_Banco->paramByName("SEQUENCIAL_CONTA_CORRENTE").setValue(q.fieldValue("SEQ_CONTA_CORRENTE_DEFAULT"));
    Q_Observacao_Banco->open();
    bool observacao = false;
    if (!Q_Observacao_Banco->isEmpty() && !Q_Observacao_Banco->fieldByName("OBSERVACAO_BOLETO").isNull()) {
        // A blank line sets the observation apart, except for correspondent 320.
        if (correspondente != "320") t.Instrucoes.push_back("  ");
        // Must be read before the markers are replaced, because it decides between whole sentences
        // and bare values.
        t.GeraObservacaoPadraoVariaveis = int(Q_Observacao_Banco->fieldByName("GERAR_OBS_PADRAO_VARIAVEIS").asInteger());
        MarcadoresBoleto m;
        m.titulo = q.fieldValue("SEQUENCIAL_TITULO_RECEBER");
        m.descontoAbatimento = q.fieldByName("DESCONTO_ABATIMENTO").asFloat();
        m.valorMulta = q.fieldByName("VALOR_MULTA").asFloat();
        m.multa = q.fieldByName("MULTA").asFloat();
        m.moraDiaria = q.fieldByName("MORA_DIARIA").asFloat();
        m.percentualMoraDiaria = q.fieldByName("PERCENTUAL_MORA_DIARIA").asFloat();
        m.valorDesconto = q.fieldByName("VALOR_DESCONTO").asFloat();
        m.desconto = q.fieldByName("DESCONTO").asFloat();
        m.diasProtesto = int(q.fieldByName("DIAS_PROTESTO").asInteger());
        m.dataDesconto = q.fieldByName("DATA_DESCONTO").asDateTime();
        // The protest date arrives as text; one that can't be read becomes the default date
        // instead of raising an error.
        if (!q.fieldByName("DATA_PROTESTO").isNull())
            m.dataProtesto = rtl::strToDateDef(q.fieldByName("DATA_PROTESTO").asString(), rtl::DateTime{});
        m.gerarPadraoVariaveis = t.GeraObservacaoPadraoVariaveis;
        m.opcaoValor = OpcaoValor;
        // The two members passed last receive the marker flags, which the protest lines and the
        // rebate field consult further down.
        observacaoTitulo_ = SubstituiMarcadoresBoleto(Q_Observacao_Banco->fieldByName("OBSERVACAO_BOLETO").asString(), m,
                                                      ObservacaoValorAbatimento, ObservacaoDiasProtesto);
        t.Instrucoes.push_back(observacaoTitulo_);
        // Remembered because an observation suppresses the default instructions of METODO_E and
        // the filler lines of METODO_B.
        observacao = true;
    }
    // Keeps the text as stored, with its markers; the replaced version is in observacaoTitulo_.
    if (!direto) V_ObservacaoBoleto = texto(*Q_Observacao_Banco, "OBSERVACAO_BOLETO");
    // Other kinds leave the component's default. Some branches below set Fatura afterwards and so
    // override what is chosen here.
    const std::string especie = rtl::trim(texto(q, "ESPECIE_BOLETO"));
    if (especie == "DM") t.Especie = report::EspecieDocumento::DuplicataMercantil;
    else if (especie == "DMI") t.Especie = report::EspecieDocumento::DuplicataMercantilIndicacao;

    const std::string multa = texto(q, "MULTA");
    // Three ways follow: METODO_B for a local company has its own layout; other methods, or
    // METODO_E with an observation, add at most the lines of bank 107; METODO_E without an
    // observation gets default instructions by bank.
    if (Metodo_Faturamento == "METODO_B" && q.fieldByName("EMPRESA_LOCAL").asInteger() == 1) {
        t.Instrucoes.push_back("  ");
        if (!direto) {   // the direct print has no protest line
            // Exactly 300 still gets the longer term of 20 days; only a higher value gets 5.
            t.Instrucoes.push_back(valor > 300 ? "PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO"
                                               : "PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO");
            t.Instrucoes.push_back("  ");
        }
        t.Instrucoes.push_back("C.N.P.J./CEDENTE - " + texto(*Q_DadosCedente, "CGC"));
        t.Instrucoes.push_back("  ");
        // An observation normally added two entries, a blank and its text; two blanks take their
        // place when there was none.
        if (!observacao) t.Instrucoes.insert(t.Instrucoes.end(), {"  ", "  "});
        t.Instrucoes.push_back("(" + texto(q, "CODIGO_CLIENTE_REPRESENTANTE") + ") (NF: " +
                               rtl::floatToStr(q.fieldByName("NOTA_SAIDA").asFloat()) + ")");
    } else if (Metodo_Faturamento != "METODO_E" || observacao) {
        if (Metodo_Faturamento == "METODO_H" && banco == 107) {
            t.Especie = report::EspecieDocumento::Fatura;
            if (OpcaoValor != 2)
                t.Instrucoes.push_back("Após o vencimento cobrar R$" +
                                       rtl::formatFloat(",0.00", valor * q.fieldByName("MULTA").asFloat()) +
                                       " diários, referentes a mora.");
            t.Instrucoes.push_back("Crédito empenhado ao banco BBM o pagamento somente pode ser feito por este boleto.");
        }
    } else if (banco == 453) {
        // Reached only under METODO_E without an observation, as are the branches that follow.
        t.Especie = report::EspecieDocumento::Fatura;
        if (OpcaoValor != 2) t.Instrucoes.push_back("Apos o vencimento cobrar " + multa + "%");
        t.Instrucoes.push_back("Sujeito a protesto apos 05 dias do vencimento");
    } else if (correspondente != "320") {
        // Correspondent 320 is kept out and gets no default instruction.
        t.Especie = report::EspecieDocumento::Fatura;
        if (direto) {   // protest before the payment-order line, bank 1 too
            t.Instrucoes.push_back("Apos o vencimento cobrar " + multa + "%");
            if (ObservacaoDiasProtesto == 0) t.Instrucoes.push_back("Sujeito a protesto apos 03 dias do vencimento");
            t.Instrucoes.push_back("***Ordem de pagamento nao quita o boleto***");
        } else if (banco != 1) {
            // Bank 1 never gets here outside the direct print: it only has its kind changed to
            // Fatura.
            if (OpcaoValor != 2) t.Instrucoes.push_back("Apos o vencimento cobrar " + multa + "%");
            t.Instrucoes.push_back("***Ordem de pagamento nao quita o boleto***");
            if (ObservacaoDiasProtesto == 0) t.Instrucoes.push_back("Sujeito a protesto apos 03 dias do vencimento");
        }
    }
    if (OpcaoValor == 2) {
        // Added last, after whatever the bank's rules produced, to explain why this boleto can't
        // be paid after its due date.
        t.Instrucoes.push_back("ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CAMPO VENCIMENTO.");
        t.Instrucoes.push_back("VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS.");
    }

    t.Sacado.Nome = texto(q, "NOME_CLIENTE");
    // A person's number is printed as stored; any other type is treated as a company and its
    // number is formatted to 15 digits.
    if (texto(q, "TIPO_INSCRICAO") == "F") {
        t.Sacado.Tipo = report::TipoInscricao::PessoaFisica;
        t.Sacado.NumeroCPFCGC = texto(q, "CNPJ_CLIENTE");
    } else {
        t.Sacado.Tipo = report::TipoInscricao::PessoaJuridica;
        t.Sacado.NumeroCPFCGC = Rotinas::FormataDigitos15(texto(q, "CNPJ_CLIENTE"));
    }
    t.Sacado.Endereco.Rua = texto(q, "ENDERECO");
    t.Sacado.Endereco.CEP = rtl::copy(texto(q, "CEP"), 1, 8);
    t.Sacado.Endereco.Bairro = texto(q, "BAIRRO");
    t.Sacado.Endereco.Cidade = texto(q, "CIDADE");
    t.Sacado.Endereco.Estado = rtl::copy(texto(q, "UF"), 1, 2);
    // A missing parameter row counts as the option being off.
    const bool descontoAbatimento =
        !Q_Parametros->isEmpty() && Q_Parametros->fieldByName("DESCONTO_ABATIMENTO_BOLETO").asInteger() == 1;
    // The rebate goes to its own field only if the company wants it and the observation flag is 0;
    // otherwise the text already carries it.
    t.DescontoAbatimento =
        descontoAbatimento && ObservacaoValorAbatimento == 0 ? q.fieldByName("DESCONTO_ABATIMENTO").asFloat() : 0;
    // A correspondent bank makes the guarantor compulsory, whatever the title's own switch says.
    if (!correspondente.empty() || q.fieldByName("IMPRIME_SACADOR_AVALISTA").asInteger() == 1) {
        t.SacadoAvalista.Nome = texto(q, "SACADOR_AVALISTA");
        std::string d;
        // Punctuation is dropped before padding, so "1.234-5" becomes "12345" and then
        // "00000000012345".
        for (char ch : texto(q, "SACADOR_AVALISTA_CNPJ"))
            if (ch >= '0' && ch <= '9') d += ch;
        // With no digits at all the number is fifteen zeros, not fourteen.
        t.SacadoAvalista.NumeroCPFCGC = d.empty() ? "000000000000000" : Rotinas::PadLeftZeros(d, 14);
    }
    // Without a parameter row the component's default stays.
    if (!Q_ParametrosFinanceiro->isEmpty())
        t.ImprimeComprovanteEntrega = Q_ParametrosFinanceiro->fieldByName("IMPRIME_COMPROVANTE_ENTREGA").asInteger() == 1;
}
