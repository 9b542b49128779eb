// The laser boleto of one receivable title: its bank number, the range warning, and the title
// component filled from the laser query's current row.
#include <cmath>

#include "billing/BoletoCobreBemX.h"
#include "billing/NossoNumero.h"
#include "billing/U_Nota_Faturada_Detalhe_Impressao.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;

namespace {

// Null reads as empty text, so the tests below can use empty() and == on a nullable column.
std::string texto(const data::Query& q, const char* campo) {
    const auto& f = q.fieldByName(campo);
    return f.isNull() ? std::string() : f.asString();
}

// The new values take effect at open(), so the query is closed first and its old row is gone
// afterwards.
void reabre(data::Query& q, std::initializer_list<std::pair<const char*, Value>> binds) {
    q.close();
    for (auto& [n, v] : binds) q.paramByName(n).setValue(v);
    q.open();
}

} // namespace

// Prints the title in the current row. It first sets the members the two print routes read
// (Seq_Titulo, Codigo_Banco, NumeroBoletoTitulo, sequencial_conta) and opens the agency, parameter
// and cedente queries for it, so neither route can run on its own.
void TF_Nota_Faturada_Detalhe_Impressao::ImprimeTitulo() {
    auto& q = *Q_Impressao_Boleto_Laser;
    Seq_Titulo = q.fieldValue("SEQUENCIAL_TITULO_RECEBER");
    Codigo_Banco = q.fieldValue("CODIGO_BANCO");
    Banco_Correspondente = q.fieldValue("BANCO_CORRESPONDENTE");
    conta_correspondente = q.fieldValue("SEQ_CONTA_CORRESPONDENTE");
    reabre(*Q_AgenciaBoleto, {{"SEQUENCIAL_CONTA_CORRENTE", q.fieldValue("SEQ_CONTA_CORRENTE_DEFAULT")},
                              {"SEQ_CONTA_CORRESPONDENTE", conta_correspondente}});
    reabre(*Q_Parametros, {{"codigo_empresa", q.fieldValue("CODIGO_EMPRESA")}});
    reabre(*Q_DadosCedente, {{"EMPRESA", q.fieldValue("EMPRESA_LOCAL")}});
    NumeroBoletoTitulo = billing::GeraNossoNumeroTitulo(U_KALDO::tituloBoleto(q));
    // A correspondent bank brings its own number range: both the bank and the account given to
    // AcabouFaixaNN are then the correspondent's, not the title's.
    bool correspondente = !Banco_Correspondente.isNull();
    banco_NN = correspondente ? Banco_Correspondente : Codigo_Banco;
    sequencial_conta = correspondente ? conta_correspondente : q.fieldValue("SEQ_CONTA_CORRENTE_DEFAULT");
    billing::AcabouFaixaNN(banco_NN, sequencial_conta);
    // This route calls PreencheBoletoLaser itself and prints through its own component, hence the
    // return.
    if (q.fieldByName("UTILIZA_COBREBEMX").asInteger() == 1) {
        ImprimeBoletoCobreBemX();
        return;
    }
    PreencheBoletoLaser();
    gbBoleto.Imprimir();
}

// Copies the title, cedente, account and payer into gbBoleto without printing. ImprimeTitulo
// prints the result directly; the CobreBemX route uses it as the page it copies. Several steps
// override earlier ones, so their order counts.
void TF_Nota_Faturada_Detalhe_Impressao::PreencheBoletoLaser() {
    auto& q = *Q_Impressao_Boleto_Laser;
    auto& t = gbBoleto;
    auto& c = t.Cedente;
    auto& conta = c.ContaBancaria;
    long long bancoTitulo = q.fieldByName("CODIGO_BANCO").asInteger();
    std::string correspondente = texto(q, "BANCO_CORRESPONDENTE");

    // The row's own text wins, then the fixed sentence for bank 341, then the city.
    if (!q.fieldByName("LOCAL_PAGAMENTO").isNull()) t.LocalPagamento = texto(q, "LOCAL_PAGAMENTO");
    else if (bancoTitulo == 341) t.LocalPagamento = "APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ";
    else t.LocalPagamento = texto(q, "CIDADE");
    t.DataVencimento = q.fieldByName("DATA_VENCIMENTO").asDateTime();
    t.DataJuliana = texto(q, "VENCIMENTO_JULIANO");
    t.Parcela = texto(q, "PARCELA");
    t.TipoIdentificadorBoleto = texto(q, "TIPO_IDENTIFICADOR_BOLETO");
    t.CobrancaRegistrada = int(q.fieldByName("COBRANCA_REGISTRADA").asInteger());
    // Banks 107 and 741 are printed under code 237. Later tests on bancoTitulo still see the
    // title's own bank, while those on conta.Banco.Codigo see the printed one: a 741 title prints
    // 237 and still gets carteira 19.
    conta.Banco.Codigo = bancoTitulo == 107 || bancoTitulo == 741 ? "237" : std::to_string(bancoTitulo);
    c.Nome = texto(q, "NOME_CEDENTE").empty() ? texto(*Q_DadosCedente, "CEDENTE") : texto(q, "NOME_CEDENTE");
    if (q.fieldByName("IMPRIME_ENDERECO_CEDENTE").asInteger() == 1) c.EnderecoCedente = texto(q, "ENDERECO_CEDENTE");
    // Padded with zeros to nine digits: 12345 becomes 000012345.
    c.CodigoCedente = rtl::formatFloat("000000000", q.fieldByName("CODIGO_CEDENTE").asFloat());
    c.DigitoCodigoCedente = texto(q, "DIGITO_CEDENTE");
    c.IdentificacaoEmpresa = texto(q, "IDENTIFICACAO_EMPRESA_COBRANCA");
    c.CodigoConvenio = texto(q, "CODIGO_EMPRESA_BANCO");
    conta.NumeroConta = texto(q, "CONTA_CORRENTE_DEFAULT");
    conta.DigitoConta = texto(q, "DIGITO_CONTA_CORRENTE_DEFAULT");
    conta.TipoConta = texto(q, "TIPO_CONTA");
    conta.BancoCorrespondente = correspondente;
    conta.UsoBanco = texto(q, "USO_BANCO_COBRANCA");
    conta.ImprimirDigitoBoleto = q.fieldByName("IMPRIME_DIGITO_VERIFICADOR").asInteger() != 0;
    conta.CIP = texto(q, "CIP");
    t.AceiteDocumento = texto(q, "ACEITE_COBRANCA") == "S" ? report::Aceite::Sim : report::Aceite::Nao;
    // The contract is cut out of the identification by position, counted from 1: 12345678901234
    // gives type 56, number 7890123 and digit 4.
    if (bancoTitulo == 453) {
        std::string id = c.IdentificacaoEmpresa;
        c.TipoContrato = rtl::copy(id, 5, 2);
        c.NumeroContrato = rtl::copy(id, 7, 7);
        c.DigitoContrato = rtl::copy(id, 14, 1);
    }
    // With correspondent 320 the cedente's registration and address come from the company's row in
    // Q_DadosCedente.
    if (correspondente == "320") {
        std::string cgc = texto(*Q_DadosCedente, "CGC");
        c.RazaoSocial = texto(*Q_DadosCedente, "CEDENTE");
        c.NumeroCPFCGC = Rotinas::FormataDigitos15(cgc);
        c.Endereco.Rua = texto(*Q_DadosCedente, "ENDERECO");
        c.Endereco.CEP = rtl::copy(texto(*Q_DadosCedente, "CEP"), 1, 8);
        c.Endereco.Bairro = texto(*Q_DadosCedente, "BAIRRO");
        c.Endereco.Cidade = texto(*Q_DadosCedente, "CIDADE");
        c.Endereco.Estado = rtl::copy(texto(*Q_DadosCedente, "UF"), 1, 2);
    }
    // Runs after the block for 320, so if both apply the street from ENDERECO_CEDENTE is the one
    // kept.
    if (conta.Banco.Codigo == "399" && q.fieldByName("COBRANCA_REGISTRADA").asInteger() == 0) {
        c.Endereco.Rua = texto(q, "ENDERECO_CEDENTE");
        c.Endereco.Complemento = texto(q, "COMPLEMENTO_CEDENTE");
    }
    conta.CodigoAgencia = texto(*Q_AgenciaBoleto, "CODIGO_AGENCIA_DEFAULT");
    conta.DigitoAgencia = texto(*Q_AgenciaBoleto, "DIGITO_AGENCIA_DEFAULT");
    conta.CodigoAgenciaCorrespondente = texto(*Q_AgenciaBoleto, "CODIGO_AGENCIA_CORRESPONDENTE");
    conta.DigitoAgenciaCorrespondente = texto(*Q_AgenciaBoleto, "DIGITO_AGENCIA_CORRESPONDENTE");
    conta.NumeroContaCorrespondente = texto(*Q_AgenciaBoleto, "NUMERO_CONTA_CORRESPONDENTE");
    conta.DigitoContaCorrespondente = texto(*Q_AgenciaBoleto, "DIGITO_CONTA_CORRESPONDENTE");
    // Replaces the CODIGO_EMPRESA_BANCO set above. The agreement is the start of the bank number:
    // 7 digits of a 17-digit number, 6 for other lengths.
    if (bancoTitulo == 1)
        c.CodigoConvenio = rtl::copy(NumeroBoletoTitulo, 1, rtl::length(NumeroBoletoTitulo) == 17 ? 7 : 6);
    t.DataDocumento = q.fieldByName("DATA_EMISSAO").asDateTime();
    t.NumeroDocumento = texto(q, "NUMERO_TITULO");
    t.DataProcessamento = rtl::now();
    t.NossoNumero = NumeroBoletoTitulo;

    // CARTEIRA_IMPRESSAO is printed as it is, except for bank 741 (19) and for bank 399 with
    // TIPO_COBRANCA_CARTEIRA 0. When it is null the bank decides, and CARTEIRA is the last resort.
    // A registered 399 title without CARTEIRA_IMPRESSAO prints CSB, an unregistered one CNR.
    std::string carteira;
    bool registrada = q.fieldByName("COBRANCA_REGISTRADA").asInteger() == 1;
    if (q.fieldByName("CARTEIRA_IMPRESSAO").isNull()) {
        if (bancoTitulo == 453) carteira = "CS-46";
        else if (bancoTitulo == 422 && Metodo_Faturamento == "METODO_H") carteira = "02";
        else if (bancoTitulo == 399) carteira = registrada ? "CSB" : "CNR";
        else if (bancoTitulo == 741) carteira = "19";
        else carteira = texto(q, "CARTEIRA");
    } else if (bancoTitulo == 741) {
        carteira = "19";
    } else if (bancoTitulo == 399 && q.fieldByName("TIPO_COBRANCA_CARTEIRA").asInteger() == 0) {
        carteira = registrada ? "CSB" : "CNR";
    } else {
        carteira = texto(q, "CARTEIRA_IMPRESSAO");
    }
    t.Carteira = carteira;
    t.ValorDocumento = q.fieldByName("VALOR").asFloat();
    // VALOR_DESCONTO is a dated discount, except under METODO_H and METODO_E, which print the same
    // amount as an abatimento; of these two, METODO_E alone gives it a date.
    if (Metodo_Faturamento != "METODO_H" && Metodo_Faturamento != "METODO_E") {
        t.DataDesconto = q.fieldByName("DATA_DESCONTO").asDateTime();
        t.ValorDesconto = q.fieldByName("VALOR_DESCONTO").asFloat();
    } else {
        t.ValorAbatimento = q.fieldByName("VALOR_DESCONTO").asFloat();
        if (Metodo_Faturamento == "METODO_E") t.DataAbatimento = q.fieldByName("DATA_DESCONTO").asDateTime();
    }
    // Under METODO_C MORA_DIARIA is a percentage: 1500.00 at 0.1 gives 1.50 a day. Otherwise it is
    // the amount itself.
    t.ValorMoraJuros = Calculo_Mora == "METODO_C"
                           ? q.fieldByName("VALOR").asFloat() * q.fieldByName("MORA_DIARIA").asFloat() / 100
                           : q.fieldByName("MORA_DIARIA").asFloat();

    // gbBoleto serves one title after another and lines are appended below, so the last title's
    // instructions have to go first.
    t.Instrucoes.clear();
    // The account is the one chosen in ImprimeTitulo. The bank is the title's own, unless the
    // correspondent is 320.
    reabre(*Q_Observacao_Banco, {{"SEQUENCIAL_CONTA_CORRENTE", sequencial_conta},
                                 {"BANCO", correspondente == "320" ? Value(320) : Codigo_Banco}});
    // Remembered because METODO_E adds its standard sentences just when the bank has no
    // observation.
    bool observacao = false;
    if (!Q_Observacao_Banco->isEmpty() && !Q_Observacao_Banco->fieldByName("OBSERVACAO_BOLETO").isNull()) {
        if (correspondente != "320") t.Instrucoes.push_back("  ");
        std::string o = Q_Observacao_Banco->fieldByName("OBSERVACAO_BOLETO").asString();
        // Each call works on the text the one before returned, so the replacements add up in one
        // string.
        o = billing::SubstituiNumeroNota(o, Seq_Titulo);
        o = billing::SubstituiNumeroPedido(o, Seq_Titulo);
        o = billing::SubstituiClienteAgente(o, Seq_Titulo);
        o = billing::SubstituiValorAbatimento(o, q.fieldByName("DESCONTO_ABATIMENTO").asFloat(), ObservacaoValorAbatimento);
        o = billing::SubstituiValorMulta(o, q.fieldByName("VALOR_MULTA").asFloat());
        t.Instrucoes.push_back(o);
        observacao = true;
    }
    std::string especie = rtl::trim(texto(q, "ESPECIE_BOLETO"));
    if (especie == "DM") t.Especie = report::EspecieDocumento::DuplicataMercantil;
    else if (especie == "DMI") t.Especie = report::EspecieDocumento::DuplicataMercantilIndicacao;

    double valor = q.fieldByName("VALOR").asFloat();
    std::string multa = texto(q, "MULTA");
    if (Metodo_Faturamento == "METODO_B" && q.fieldByName("EMPRESA_LOCAL").asInteger() == 1) {
        // Above 300.00 the protest term is 5 days; up to and including 300.00 it is 20.
        t.Instrucoes = {"  ",
                        valor > 300 ? "PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO"
                                    : "PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO",
                        "  ", "C.N.P.J./CEDENTE - " + texto(*Q_DadosCedente, "CGC"), "  "};
        if (!observacao) t.Instrucoes.insert(t.Instrucoes.end(), {"  ", "  "});
        t.Instrucoes.push_back("(" + texto(q, "CODIGO_CLIENTE_REPRESENTANTE") + ") (NF: " + texto(q, "NOTA_SAIDA") + ")");
    } else if (Metodo_Faturamento == "METODO_E" && !observacao) {
        // Bank 453 announces protest after 5 days, other banks after 3. For those other banks no
        // text is added when the correspondent is 320, and the kind stays as it was.
        if (bancoTitulo == 453) {
            t.Especie = report::EspecieDocumento::Fatura;
            t.Instrucoes.push_back("Apos o vencimento cobrar " + multa + "%");
            t.Instrucoes.push_back("Sujeito a protesto apos 05 dias do vencimento");
        } else if (correspondente != "320") {
            t.Especie = report::EspecieDocumento::Fatura;
            t.Instrucoes.push_back("Apos o vencimento cobrar " + multa + "%");
            t.Instrucoes.push_back("Sujeito a protesto apos 03 dias do vencimento");
            t.Instrucoes.push_back("***Ordem de pagamento nao quita o boleto***");
        }
    } else if (Metodo_Faturamento == "METODO_H" && bancoTitulo == 107) {
        t.Especie = report::EspecieDocumento::Fatura;
        t.Instrucoes.push_back("Após o vencimento cobrar R$" +
                               rtl::formatFloat(",0.00", valor * q.fieldByName("MULTA").asFloat()) +
                               " diários, referentes a mora.");
        t.Instrucoes.push_back("Crédito empenhado ao banco BBM o pagamento somente pode ser feito por este boleto.");
    }

    t.Sacado.Nome = texto(q, "NOME_CLIENTE");
    t.Sacado.NumeroCPFCGC = Rotinas::FormataDigitos15(texto(q, "CNPJ_CLIENTE"));
    t.Sacado.Tipo = texto(q, "TIPO_INSCRICAO") == "F" ? report::TipoInscricao::PessoaFisica
                                                       : report::TipoInscricao::PessoaJuridica;
    t.Sacado.Endereco.Rua = texto(q, "ENDERECO");
    t.Sacado.Endereco.CEP = rtl::copy(texto(q, "CEP"), 1, 8);
    t.Sacado.Endereco.Bairro = texto(q, "BAIRRO");
    t.Sacado.Endereco.Cidade = texto(q, "CIDADE");
    t.Sacado.Endereco.Estado = rtl::copy(texto(q, "UF"), 1, 2);
    bool descontoAbatimento =
        !Q_Parametros->isEmpty() && Q_Parametros->fieldByName("DESCONTO_ABATIMENTO_BOLETO").asInteger() == 1;
    t.DescontoAbatimento = descontoAbatimento ? q.fieldByName("DESCONTO_ABATIMENTO").asFloat() : 0;
    if (!correspondente.empty() || q.fieldByName("IMPRIME_SACADOR_AVALISTA").asInteger() == 1) {
        t.SacadoAvalista.Nome = texto(q, "SACADOR_AVALISTA");
        t.SacadoAvalista.NumeroCPFCGC = Rotinas::FormataDigitos15(texto(q, "CNPJ"));
    }
    // The CobreBemX route passes this query on after PreencheBoletoLaser returns, so it has to
    // stay open on this company's row.
    reabre(*Q_ParametrosFinanceiro, {{"CODIGO_EMPRESA", q.fieldValue("CODIGO_EMPRESA")}});
    if (!Q_ParametrosFinanceiro->isEmpty())
        t.ImprimeComprovanteEntrega = Q_ParametrosFinanceiro->fieldByName("IMPRIME_COMPROVANTE_ENTREGA").asInteger() == 1;
}

// The CobreBemX route: the account and the charging document of the row on the laser page,
// printed without preview; the next title follows.
void TF_Nota_Faturada_Detalhe_Impressao::ImprimeBoletoCobreBemX() {
    auto& q = *Q_Impressao_Boleto_Laser;
    // For bank 104 the first character is dropped, 1234 becoming 234, before PreencheBoletoLaser
    // copies the number to the page. The 1000 just means the rest of the text.
    if (q.fieldByName("CODIGO_BANCO").asInteger() == 104) NumeroBoletoTitulo = rtl::copy(NumeroBoletoTitulo, 2, 1000);
    // Shows the reason and throws Abort, so it does not return and the code after a call needs no
    // else.
    auto recusa = [this](billing::RecusaCobreBemX r) {
        const bool pasta = r == billing::RecusaCobreBemX::SemPastaImagens;
        ui::messageDlg(billing::TextoRecusaCobreBemX(r, NumeroBoletoTitulo) + (pasta ? " " : ""), ui::MsgType::Error,
                       ui::Buttons_OK);
        throw rtl::Abort();
    };
    if (Q_ParametrosFinanceiro->isEmpty() || Q_ParametrosFinanceiro->fieldByName("CAMINHO_IMAGENS_COBREBEMX").isNull())
        recusa(billing::RecusaCobreBemX::SemPastaImagens);
    PreencheBoletoLaser();   // bank, cedente and payer as on any laser boleto
    reabre(*Q_AgenciaBoleto, {{"SEQUENCIAL_CONTA_CORRENTE", q.fieldValue("SEQ_CONTA_CORRENTE_DEFAULT")},
                              {"SEQ_CONTA_CORRESPONDENTE", q.fieldValue("SEQ_CONTA_CORRESPONDENTE")}});

    billing::DocumentoCobreBemX d;
    d.nossoNumero = NumeroBoletoTitulo;
    d.calculoMora = Calculo_Mora;
    d.descontoAbatimento =
        !Q_Parametros->isEmpty() && Q_Parametros->fieldByName("DESCONTO_ABATIMENTO_BOLETO").asInteger() == 1;
    const std::string correspondente = gbBoleto.Cedente.ContaBancaria.BancoCorrespondente;
    // Looked up afresh, with the title's default account and, when there is one, the correspondent
    // as bank; PreencheBoletoLaser uses other keys. Correspondent "320" binds 320, a text that is
    // no number binds 0.
    reabre(*Q_Observacao_Banco,
           {{"SEQUENCIAL_CONTA_CORRENTE", q.fieldValue("SEQ_CONTA_CORRENTE_DEFAULT")},
            {"BANCO", correspondente.empty() ? Codigo_Banco : Value(rtl::strToInt64Def(correspondente, 0))}});
    // Without an observation d.observacao stays empty and the document prints no instruction
    // lines, since PreencheDocumentoCobreBemX clears those copied from the page.
    if (!Q_Observacao_Banco->isEmpty() && !Q_Observacao_Banco->fieldByName("OBSERVACAO_BOLETO").isNull()) {
        std::string o = Q_Observacao_Banco->fieldByName("OBSERVACAO_BOLETO").asString();
        o = billing::SubstituiNumeroNota(o, Seq_Titulo);
        o = billing::SubstituiNumeroPedido(o, Seq_Titulo);
        o = billing::SubstituiClienteAgente(o, Seq_Titulo);
        o = billing::SubstituiValorAbatimento(o, q.fieldByName("DESCONTO_ABATIMENTO").asFloat(), ObservacaoValorAbatimento);
        d.observacao = billing::SubstituiValorMulta(o, q.fieldByName("VALOR_MULTA").asFloat());
    }
    // gbBoleto is read as the model and CobreBemX receives the copy that is printed. A number that
    // is empty, all zeros or not numeric comes back here as a refusal.
    const auto r = billing::ImprimeCobreBemX(CobreBemX, gbBoleto, q, *Q_AgenciaBoleto, *Q_ParametrosFinanceiro, d);
    if (r != billing::RecusaCobreBemX::Nenhuma) recusa(r);
}
