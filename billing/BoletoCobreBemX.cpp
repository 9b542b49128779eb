#include "billing/BoletoCobreBemX.h"

#include <filesystem>

#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace billing {

namespace {
std::string texto(const data::Dataset& q, const char* campo) {
    const auto* f = q.findField(campo);
    return !f || f->isNull() ? std::string() : f->asString();
}
} // namespace

bool ConfiguraContaCobreBemX(report::TituloBoleto& b, const data::Dataset& titulo, const data::Dataset& agencia,
                             const data::Dataset& parametros) {
    std::string pasta = parametros.isEmpty() ? std::string() : rtl::trim(texto(parametros, "CAMINHO_IMAGENS_COBREBEMX"));
    if (pasta.empty()) return false;
    auto& conta = b.Cedente.ContaBancaria;
    conta.CodigoAgencia = texto(agencia, "CODIGO_AGENCIA_DEFAULT");
    conta.DigitoAgencia = rtl::trim(texto(agencia, "DIGITO_AGENCIA_DEFAULT"));
    conta.NumeroConta = texto(titulo, "CONTA_CORRENTE_DEFAULT");
    conta.DigitoConta = texto(titulo, "DIGITO_CONTA_CORRENTE_DEFAULT");
    b.Cedente.CodigoCedente = rtl::trim(texto(titulo, "CODIGO_CEDENTE_FORMATADO"));
    b.Cedente.DigitoCodigoCedente.clear();
    // The folder of the bar-code images and the banner; either separator ends it.
    if (pasta.back() != '/' && pasta.back() != '\\') pasta += '/';
    std::error_code ec;
    const std::filesystem::path logo = pasta + "BannerCBX.gif";
    b.Logotipo = std::filesystem::is_regular_file(logo, ec) ? files::readFile(logo) : data::Blob();
    b.MargemSuperior = 3;
    return true;
}

bool PreencheDocumentoCobreBemX(report::TituloBoleto& b, const data::Dataset& q, const DocumentoCobreBemX& d) {
    b.NumeroDocumento = texto(q, "NUMERO_DOCUMENTO");
    b.Sacado.Nome = texto(q, "NOME_CLIENTE");
    b.Sacado.Tipo = texto(q, "TIPO_INSCRICAO") == "F" ? report::TipoInscricao::PessoaFisica
                                                       : report::TipoInscricao::PessoaJuridica;
    b.Sacado.NumeroCPFCGC = texto(q, "CNPJ_CLIENTE");
    b.Sacado.Endereco.Rua = texto(q, "ENDERECO");
    b.Sacado.Endereco.Bairro = texto(q, "BAIRRO");
    b.Sacado.Endereco.Cidade = texto(q, "CIDADE");
    b.Sacado.Endereco.Estado = texto(q, "UF");
    b.Sacado.Endereco.CEP = texto(q, "CEP");
    b.DataDocumento = rtl::date();
    b.DataProcessamento = rtl::date();
    if (!q.fieldByName("DATA_VENCIMENTO").isNull()) b.DataVencimento = q.fieldByName("DATA_VENCIMENTO").asDateTime();
    const double valor = q.fieldByName("VALOR").asFloat(), mora = q.fieldByName("MORA_DIARIA").asFloat();
    b.ValorDocumento = valor;
    // the component's daily percentage, as an amount on this page
    b.ValorMoraJuros = d.calculoMora == "METODO_C" ? valor * mora / 100 : mora;
    b.ValorDesconto = d.descontoAbatimento ? q.fieldByName("DESCONTO_ABATIMENTO").asFloat() : 0;
    b.ValorAbatimento = 0;
    b.DescontoAbatimento = 0;
    b.Instrucoes.clear();
    if (!d.observacao.empty()) b.Instrucoes.push_back(d.observacao);
    b.NossoNumero = d.nossoNumero;
    bool numero = false;
    for (char c : d.nossoNumero) {
        if (c < '0' || c > '9') return false;
        numero = numero || c != '0';
    }
    return numero;
}

} // namespace billing
