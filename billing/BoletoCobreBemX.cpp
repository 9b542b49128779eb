/*
 * Turns a filled laser page into the CobreBemX boleto and prints it, or returns the reason for a
 * refusal. ImprimeCobreBemX drives the rest: it copies the page, overwrites the account, puts the
 * bank's own HTML receipt in as plain lines, fills the charging document and calls Imprimir. The
 * copy comes first, since the later steps replace just part of its fields. A refusal returns
 * before printing, and TextoRecusaCobreBemX words it for the caller.
 */
#include "billing/BoletoCobreBemX.h"

#include <filesystem>

#include "framework/routines/Arquivos.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace billing {

namespace {
// A column the query lacks reads the same as a null one: empty text.
std::string texto(const data::Dataset& q, const char* campo) {
    const auto* f = q.findField(campo);
    return !f || f->isNull() ? std::string() : f->asString();
}
} // namespace

bool ConfiguraContaCobreBemX(report::TituloBoleto& b, const data::Dataset& titulo, const data::Dataset& agencia,
                             const data::Dataset& parametros) {
    // Checked before b is touched, so a refusal here leaves the account as it was.
    std::string pasta = parametros.isEmpty() ? std::string() : rtl::trim(texto(parametros, "CAMINHO_IMAGENS_COBREBEMX"));
    if (pasta.empty()) return false;
    auto& conta = b.Cedente.ContaBancaria;
    conta.CodigoAgencia = texto(agencia, "CODIGO_AGENCIA_DEFAULT");
    conta.DigitoAgencia = rtl::trim(texto(agencia, "DIGITO_AGENCIA_DEFAULT"));
    conta.NumeroConta = texto(titulo, "CONTA_CORRENTE_DEFAULT");
    conta.DigitoConta = texto(titulo, "DIGITO_CONTA_CORRENTE_DEFAULT");
    b.Cedente.CodigoCedente = rtl::trim(texto(titulo, "CODIGO_CEDENTE_FORMATADO"));
    // Emptied because the page copied into b may carry the digit from DIGITO_CEDENTE.
    b.Cedente.DigitoCodigoCedente.clear();
    // The folder of the bar-code images and the banner; either separator ends it.
    if (pasta.back() != '/' && pasta.back() != '\\') pasta += '/';
    // With ec, a missing or unreachable path gives false instead of an exception, and the logo
    // becomes an empty blob.
    std::error_code ec;
    const std::filesystem::path logo = pasta + "BannerCBX.gif";
    b.Logotipo = std::filesystem::is_regular_file(logo, ec) ? files::readFile(logo) : data::Blob();
    b.MargemSuperior = 3;
    return true;
}

// Fills b to the end before it judges the number, so after false b holds a complete document that
// must not be printed.
bool PreencheDocumentoCobreBemX(report::TituloBoleto& b, const data::Dataset& q, const DocumentoCobreBemX& d) {
    b.NumeroDocumento = U_KALDO::NomeArquivoValido(texto(q, "NUMERO_DOCUMENTO"));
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
    // A null due date keeps the one copied from the page.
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
    // Digits alone, with at least one above zero: "00012" passes, while "000", "12-3" and an empty
    // text fail.
    bool numero = false;
    for (char c : d.nossoNumero) {
        if (c < '0' || c > '9') return false;
        numero = numero || c != '0';
    }
    return numero;
}

std::string HTMLBoletoBanco(const data::Value& banco) {
    data::Value html = U_KALDO::detail::valor(
        {"SELECT HTML_BOLETO_COBREBEMX FROM KALDO_FIN.BANCO",
         " WHERE CODIGO_BANCO = :BANCO AND HTML_BOLETO_COBREBEMX IS NOT NULL"},
        {{"BANCO", banco}});
    return html.isNull() ? std::string() : data::valueAsString(html);
}

// Block tags end a line, other tags become a blank, and empty lines are dropped. The text "Pague",
// a bold tag, "R$ 10" and a closing p give the one line "Pague R$ 10".
std::vector<std::string> TextoReciboHTML(const std::string& html) {
    std::vector<std::string> linhas;
    std::string linha;
    auto fecha = [&] {
        std::string t = rtl::trim(linha);
        if (!t.empty()) linhas.push_back(t);
        linha.clear();
    };
    static const std::pair<const char*, const char*> entidades[] = {
        {"&nbsp;", " "}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}};
    // No step in the loop header: each branch moves i past what it has read.
    for (size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            const size_t fim = html.find('>', i);
            // An unclosed tag ends the scan; the text gathered so far is still kept by the last
            // fecha().
            if (fim == std::string::npos) break;
            std::string tag = rtl::lower(html.substr(i + 1, fim - i - 1));
            // Opening and closing tags are treated alike; where two meet, the second fecha() finds
            // an empty line and adds nothing.
            if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
            const std::string nome = tag.substr(0, tag.find_first_of(" /\t"));
            if (nome == "br" || nome == "p" || nome == "div" || nome == "tr" || nome == "li" || nome == "h1" ||
                nome == "h2" || nome == "h3")
                fecha();
            else
                linha += ' ';
            i = fim + 1;
            continue;
        }
        // An ampersand that starts none of the six entities falls through and is kept as it
        // stands.
        if (c == '&') {
            bool lida = false;
            for (const auto& [e, t] : entidades)
                if (html.compare(i, std::char_traits<char>::length(e), e) == 0) {
                    linha += t;
                    i += std::char_traits<char>::length(e);
                    lida = true;
                    break;
                }
            if (lida) continue;
        }
        if (c == '\r' || c == '\n' || c == '\t') linha += ' ';
        else linha += c;
        ++i;
    }
    fecha();
    // blanks run together
    for (auto& l : linhas) {
        std::string t;
        for (char c : l)
            if (c != ' ' || t.empty() || t.back() != ' ') t += c;
        l = t;
    }
    return linhas;
}

RecusaCobreBemX ImprimeCobreBemX(report::TituloBoleto& b, const report::TituloBoleto& pagina,
                                 const data::Dataset& titulo, const data::Dataset& agencia,
                                 const data::Dataset& parametrosFinanceiro, const DocumentoCobreBemX& d) {
    b = pagina;
    if (!ConfiguraContaCobreBemX(b, titulo, agencia, parametrosFinanceiro)) return RecusaCobreBemX::SemPastaImagens;
    // The bank's own receipt when it has one, else the receipt on top.
    const std::string html = HTMLBoletoBanco(titulo.fieldByName("CODIGO_BANCO").value());
    b.ReciboPersonalizado = html.empty() ? std::vector<std::string>() : TextoReciboHTML(html);
    if (!PreencheDocumentoCobreBemX(b, titulo, d)) return RecusaCobreBemX::NossoNumeroInvalido;
    b.Imprimir();
    return RecusaCobreBemX::Nenhuma;
}

std::string TextoRecusaCobreBemX(RecusaCobreBemX r, const std::string& nossoNumero) {
    switch (r) {
    case RecusaCobreBemX::SemPastaImagens: return "É necessário informar o caminho das imagens nos Parâmetros Financeiro!";
    case RecusaCobreBemX::NossoNumeroInvalido: return "Nosso Número em branco ou Inválido (" + nossoNumero + ")";
    // No refusal, no text: the empty string below.
    case RecusaCobreBemX::Nenhuma: break;
    }
    return {};
}

} // namespace billing
