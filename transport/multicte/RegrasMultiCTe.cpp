/*
 * Holds the decisions of the transport-platform window that need neither a screen nor a database:
 * it turns platform states into texts and stored letters, judges answer codes, prepares the
 * request text and checks whether a CT-e may be booked. The functions keep no state between calls.
 * The request functions have an order: ajustaRequisicao renames the token element, and ocultaToken
 * then looks for the renamed one.
 */
#include "transport/multicte/RegrasMultiCTe.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/print/Page.h"
#include "platform/rtl/Exceptions.h"
#include "transport/soap/Remotable.h"

namespace multicte {

namespace ws = transport::soap;

// The keys must match the platform's spelling exactly, "PendeciaDocumentos" included. An unknown
// or empty state, as on a load not yet sent, reads "Aguardando Envio".
std::string descricaoSituacaoCarga(const std::string& situacao) {
    static const std::map<std::string, std::string> textos = {
        {"NaLogistica", "Na Logística"},
        {"Nova", "Nova"},
        {"CalculoFrete", "Cálculo de Frete"},
        {"AgTransportador", "Aguardando Transportador"},
        {"AgNFe", "Aguardando NFe"},
        {"PendeciaDocumentos", "Pendência de Documentos"},
        {"AgImpressaoDocumentos", "Aguardando Impressão dos Documentos"},
        {"ProntoTransporte", "Pronto para Transporte"},
        {"EmTransporte", "Em Transporte"},
        {"LiberadoPagamento", "Liberado para Pagamento"},
        {"Encerrada", "Encerrada"},
        {"Cancelada", "Cancelada"},
        {"AgIntegracao", "Aguardando Integração"},
        {"EmTransbordo", "Em Transbordo"},
        {"Anulada", "Anulada"},
        {"Todas", "Todas"},
        {"PermiteCTeManual", "Permite CTe Manual"}};
    auto i = textos.find(situacao);
    return i == textos.end() ? "Aguardando Envio" : i->second;
}

std::string descricaoSituacaoMDFe(const std::string& letra) {
    static const std::map<std::string, std::string> textos = {{"D", "Digitação"},  {"A", "Autorizada"},
                                                              {"G", "Denegada"},   {"C", "Cancelada"},
                                                              {"E", "Encerrada"},  {"P", "Processamento"}};
    auto i = textos.find(letra);
    return i == textos.end() ? "Não Emitido" : i->second;
}

// The ranges differ by operation: 0 passes for the searches and for EnviarArquivoXMLNFe but not
// for AdicionarCarga, and 500 passes for the three operations that add or link invoices. Callers
// pass -1 when no answer came; it lies outside every range, so a true result also tells them there
// is an answer to read.
bool sucesso(Operacao op, int c) {
    switch (op) {
    case Operacao::AdicionarCarga:
    case Operacao::IntegrarNotasFiscais: return (c >= 200 && c <= 299) || c == 500;
    case Operacao::EnviarArquivoXMLNFe: return (c >= 0 && c <= 299) || c == 500;
    case Operacao::BuscarCTesPorCarga:
    case Operacao::BuscarMDFesPorCarga:
    case Operacao::BuscarSituacaoCarga: return c >= 0 && c <= 299;
    case Operacao::SolicitarCancelamentoDaCarga:
    case Operacao::ConsultarDetalhesCancelamentoDaCarga: return c >= 200 && c <= 299;
    }
    return false;
}

// Several states share a letter. "A" is the one btnResolveNFeClick books, and a state without a
// case of its own counts as "P".
std::string letraSituacaoCTe(ws::Embarcador_Enumeradores::SituacaoCTeSefaz s) {
    using S = ws::Embarcador_Enumeradores::SituacaoCTeSefaz;
    switch (s) {
    case S::Autorizada: return "A";
    case S::Cancelada:
    case S::Inutilizada:
    case S::AnuladoGerencialmente: return "C";
    case S::Denegada: return "G";
    case S::Rejeitada:
    case S::Anulado: return "R";
    case S::Enviada: return "T";
    case S::EmDigitacao: return "I";
    default: return "P";
    }
}

std::string letraSituacaoMDFe(ws::Dominio_Enumeradores::StatusMDFe s) {
    using S = ws::Dominio_Enumeradores::StatusMDFe;
    switch (s) {
    case S::EmDigitacao:
    case S::Rejeicao: return "D";
    // A closed manifest keeps "A", the letter the window tests before it enables viewing and
    // printing.
    case S::Autorizado:
    case S::Encerrado: return "A";
    case S::Cancelado: return "C";
    default: return "P";
    }
}

std::string cancelamento(ws::Embarcador_Enumeradores::RetornoSolicitacaoCancelamento s) {
    using S = ws::Embarcador_Enumeradores::RetornoSolicitacaoCancelamento;
    switch (s) {
    case S::Cancelada: return "C";
    case S::CancelamentoRejeitado: return "R";
    default: return "E";
    }
}

namespace {

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty.
void substitui(std::string& s, const std::string& de, const std::string& para) {
    for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size())) s.replace(p, de.size(), para);
}

} // namespace

std::string ajustaRequisicao(const std::string& request) {
    std::string r = request;
    const std::string base = ws::kDataContractBase;
    substitui(r, "<SOAP-ENV:Token>", "<Token xmlns=\"Token\">");
    substitui(r, "</SOAP-ENV:Token>", "</Token>");
    substitui(r, "<Produto>", "<Produto xmlns=\"" + base + "Dominio.ObjetosDeValor.Embarcador.Pedido\">");
    substitui(r, "<Motorista>", "<Motorista xmlns=\"" + base + "Dominio.ObjetosDeValor.Embarcador.Carga\">");
    return r;
}

std::string ocultaToken(const std::string& request, const std::string& token) {
    std::string r = request;
    // With an empty token the pattern would be "></Token>" and asterisks would appear where no
    // token was sent.
    if (!token.empty()) substitui(r, ">" + token + "</Token>", ">***</Token>");
    return r;
}

std::string utf16le(const std::string& utf8) {
    std::string r;
    for (char32_t c : print::toU32(utf8)) {
        auto unidade = [&r](unsigned u) {
            r.push_back(char(u & 0xFF));
            r.push_back(char((u >> 8) & 0xFF));
        };
        if (c >= 0x10000) {
            // Above U+FFFF a character takes two units. U+1F600 leaves 0xF600, whose upper bits
            // give 0xD83D and lower ten bits 0xDE00, written as the bytes 3D D8 00 DE.
            c -= 0x10000;
            unidade(0xD800 + (c >> 10));
            unidade(0xDC00 + (c & 0x3FF));
        } else {
            unidade(unsigned(c));
        }
    }
    return r;
}

void gravaArquivo(const std::string& caminho, const std::string& conteudo) {
    // Binary mode keeps the bytes as given, without line-end translation, and an existing file is
    // replaced.
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    if (!f) throw rtl::Exception(std::strerror(errno));
    f.write(conteudo.data(), std::streamsize(conteudo.size()));
    if (!f) throw rtl::Exception(std::strerror(errno));
}

// The order decides which message the user gets when several settings are missing. A CT-e issued
// on the very day the rules start passes, and the cost object is required only when the account
// has cost centres.
std::optional<std::string> condicaoImportacao(const CondicoesImportacao& c) {
    if (!c.regrasAtivas)
        return "É necessário ativar as Regras de Imposto Automático para realizar a importação do Multi Cte";
    if (c.emissao < c.inicioRegras)
        return "Data de Emissão é \"anterior\" a data de ativação das Regras de Imposto Automático";
    if (c.categoria == 0)
        return "Não foi configurado uma \"Categoria de Entrada\" para a importação do Multi Cte!\rVerifique em: "
               "Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> \"Categoria CTe\".";
    if (c.contaContabil == 0)
        return "Não foi configurado uma \"Conta Contábil\" para a importação do Multi Cte!\rVerifique em: Parâmetros "
               "Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição Financeira -> \"Conta Contábil\".";
    if (c.possuiCentroCusto && c.objetoCusto == 0)
        return "Não foi configurado um \"Objeto de Custo\" para a importação do Multi Cte!\rVerifique em: Parâmetros "
               "Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição Financeira -> \"Objeto de Custo\".";
    return std::nullopt;
}

} // namespace multicte
