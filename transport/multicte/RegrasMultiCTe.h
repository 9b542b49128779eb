#pragma once
// Rules of the transport-platform window apart from it: texts of the platform's states,
// the success range of each operation, the letters stored, the request as the platform
// reads it and the conditions for booking a CT-e.
#include <optional>
#include <string>

#include "platform/rtl/DateTime.h"
#include "transport/soap/Types.h"

namespace multicte {

std::string descricaoSituacaoCarga(const std::string& situacao);
std::string descricaoSituacaoMDFe(const std::string& letra);

enum class Operacao {
    AdicionarCarga,
    EnviarArquivoXMLNFe,
    IntegrarNotasFiscais,
    BuscarCTesPorCarga,
    BuscarMDFesPorCarga,
    SolicitarCancelamentoDaCarga,
    ConsultarDetalhesCancelamentoDaCarga,
    BuscarSituacaoCarga,
};
// Whether CodigoMensagem is a success of the operation.
bool sucesso(Operacao op, int codigo);

std::string letraSituacaoCTe(transport::soap::Embarcador_Enumeradores::SituacaoCTeSefaz s);
std::string letraSituacaoMDFe(transport::soap::Dominio_Enumeradores::StatusMDFe s);
// "C", "E" or "R" for the platform's cancellation state.
std::string cancelamento(transport::soap::Embarcador_Enumeradores::RetornoSolicitacaoCancelamento s);

// The request as the platform reads it: the header "Token" in its own namespace, products
// and drivers in their data-contract namespaces.
std::string ajustaRequisicao(const std::string& request);
// The request as the log keeps it: the access token replaced by asterisks.
std::string ocultaToken(const std::string& request, const std::string& token);
// The text's UTF-16 little-endian code units, no byte-order mark.
std::string utf16le(const std::string& utf8);
// Writes a file whole; raises with the system's reason.
void gravaArquivo(const std::string& caminho, const std::string& conteudo);

struct CondicoesImportacao {
    bool regrasAtivas = false;
    rtl::DateTime emissao, inicioRegras;   // date parts
    double categoria = 0, contaContabil = 0, objetoCusto = 0;
    bool possuiCentroCusto = false;
};
// The first booking condition that fails, with its message.
std::optional<std::string> condicaoImportacao(const CondicoesImportacao& c);

} // namespace multicte
