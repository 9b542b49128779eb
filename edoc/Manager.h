#pragma once
// What every conversation with the e-document manager shares, without the window: the
// reply record, the emission modes, the error form of replies and the reading of the
// consult, status and configuration replies. Texts are UTF-8; positions count characters.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace edoc {

// The manager's result for one document.
struct TRetornoManager {
    double id_documento = 0;
    std::string protocolo;
    std::string chaveAcesso;
    std::string digitoChaveAcesso;
    std::string formaEmissao;
    std::string modeloDocumento;
    std::string codigoRetorno;
    std::string descricaoRetorno;
    std::string situacao;
    std::string descricaoSituacao;
    std::string eMailEnviado;
    std::string destinatariosEmail;
    std::string descricaoFormaEmissao;
    std::string dataCancelamento;
    std::string dataAutorizacao;
    std::string numero_documento;
    std::string serie_documento;
    std::string protocoloCancelamento;
    std::string xmlDestinatario;
    std::string dataEncerramento;
    std::string protocoloEncerramento;
    std::string retorno_completo;
    bool EPEC = false;
};

// An emission mode of the console.
struct TFormaEmissao {
    int codigo = 1;
    std::string descricao = "Normal";
    std::string MotivoContingencia;
};

// A document being sent: its key in the database, its TX2 lines and its state.
struct TNFe {
    std::int64_t id_nota = 0;
    std::vector<std::string> NFe;
    std::string chave_acesso, descricaoFormaEmissao, situacao, descricao_situacao;
};
struct TCTe {
    std::int64_t id_cte = 0;
    std::vector<std::string> CTe;
    std::string chave_acesso, descricaoFormaEmissao, situacao, descricao_situacao;
};
struct TMDFe {
    std::int64_t id_mdfe = 0;
    std::vector<std::string> MDFe;
    std::string chave_acesso, descricaoFormaEmissao, situacao, descricao_situacao, retorno_completo;
};

// An error the manager reported in its reply: the kind, a blank and its message.
class ErroManager : public rtl::Exception {
public:
    ErroManager(std::string tipo, std::string mensagem);
    const std::string& tipo() const { return tipo_; }
    const std::string& mensagem() const { return mensagem_; }

private:
    std::string tipo_, mensagem_;
};

// The manager could not be reached, did not answer in time or answered something that
// is not a reply (cut, HTTP error). `semResposta`: no reply at all arrived. `naoEnviado`: the
// request never left (no address, or the connection was refused), so the manager cannot have
// taken it; after a time-out or a cut reply it may have.
class ErroComunicacao : public rtl::Exception {
public:
    ErroComunicacao(const std::string& mensagem, bool semResposta, bool naoEnviado = false)
        : rtl::Exception(mensagem), semResposta_(semResposta), naoEnviado_(naoEnviado) {}
    bool semResposta() const { return semResposta_; }
    bool naoEnviado() const { return naoEnviado_; }

private:
    bool semResposta_;
    bool naoEnviado_;
};

// Raises ErroManager when the upper-cased reply holds "EXCEPTION": the text between the
// first and the second delimiter is the kind, the rest after the second one the message.
void validaException(const std::string& retorno, const std::string& delimitador);
bool validaExceptionSemRetornarExcecao(const std::string& retorno);

// The text holds the part; the text without its trailing line breaks.
bool contem(const std::string& texto, const std::string& parte);
std::string semQuebraFinal(std::string s);

// The fields of a reply line split by the delimiter (an empty delimiter gives the line).
std::vector<std::string> campos(const std::string& linha, const std::string& delimitador);
// The reply's lines without line-break characters; empty lines dropped.
std::vector<std::string> linhas(const std::string& retorno);

// An access key from a reply or from the database, checked before it names a file or goes
// into a manager address: anything but a well-formed key (U_KALDO::ChaveAcessoValida) raises
// rtl::Exception.
const std::string& chaveConferida(const std::string& chave);
// The checked key as a value of a manager address (encoded).
std::string chaveNaUrl(const std::string& chave);
// The file of a checked key's document in `pasta`: the key and the extension.
std::string arquivoDaChave(const std::string& pasta, const std::string& chave, const std::string& extensao = ".pdf");

// Which tab reads a reply: it decides the XML end tag and the MDF-e fields.
enum class Aba { NFe, CTe, MDFe, NFSe };

// One consult line into the record (fields in the console's `Campos` order); the key of an
// NF-e, CT-e or MDF-e reply is checked (chaveConferida) before anything is taken. The state
// word becomes the console's letter; `descricao` gives the description of a letter (the
// database's; on the NFS-e tab the state itself is used instead).
void lerRetornoManager(const std::string& retorno, const std::string& delimitador, TRetornoManager& resultado,
                       double id, Aba aba, const std::function<std::string(const std::string&)>& descricao);

// The contingency marks of an emission mode over a parsed result: the flag from the mode
// and the reply, the EPEC notice (code 468) and the contingency code and texts.
bool flagContingencia(const std::string& modo, const std::string& retorno);
void aplicarContingencia(const std::string& modo, bool flag, TRetornoManager& r);

// The processed document inside a reply field: its first 9 characters ("<![CDATA[")
// dropped, up to and including the end tag ("</nfeProc>", "</cteProc>"). Empty when the
// end tag is missing (a cut reply never passes for a document).
std::string extrairXmlProcessado(const std::string& texto, bool cte);
// The same for any end tag ("</procCancNFe>").
std::string extrairXml(const std::string& texto, const std::string& tagFinal);
// The CT-e event document of a reply: up to and including the first "</procEventoCTe>".
std::string extrairProcEventoCTe(const std::string& retorno);

// The manager's reply to a cancellation event: protocol, status code and the message
// (everything after the second delimiter, further delimiters kept).
struct RetornoCancelamento {
    std::string protocolo, codigo, mensagem;
};
RetornoCancelamento lerRetornoCancelamento(const std::string& retorno, const std::string& delimitador);

// A document inside a reply field: its first 9 characters ("<![CDATA[") dropped, up to and
// including `fim`; empty when `fim` is missing.
std::string extrairDocumento(const std::string& texto, const std::string& fim);

// The value of the line "nome=valor" (name compared without regard to case); empty when absent.
std::string valorConfiguracao(const std::string& retorno, const std::string& nome);

// The status reply: environment, mode word, SCAN and authority service states.
struct StatusServico {
    std::string ambiente, modo, scan, sefaz;
};
StatusServico lerStatus(const std::string& retorno);

// The CT-e and MDF-e status replies, cut at their labels as the console cuts them (a missing
// label removes only its own length, a missing end label gives an empty text). The mode is
// the reply's word as written ("Normal", "FSDA", "SVCRS", "SVCSP"); the MDF-e has no SCAN.
StatusServico lerStatusCTe(const std::string& retorno);
StatusServico lerStatusMDFe(const std::string& retorno);
// A line of a lot's reply that begins with the access key: a contingency registration
// ("999" or "Contingência" in any letter case).
bool contem999OuContingencia(const std::string& linha);

// The warning of an expired certificate in a status reply ("Atenção! " and 43 characters
// of the reply from "CERTIFICADO VENCIDO EM"); nothing when the reply does not say so.
std::optional<std::string> certificadoVencido(const std::string& retorno);

// 108 or 109 when the reply says the authority's service is paralysed, else 0.
int servicoParalisado(const std::string& retorno);

// A state code of two letters ("FN" counts); an empty text is valid.
bool validarUF(const std::string& uf);

// Emission modes of the NF-e combo: the form of a combo text ("Normal" for any other)
// and the manager's word for a description ("FS-DA" -> "FSDA").
TFormaEmissao formaEmissaoDoTexto(const std::string& texto);
std::string palavraModo(const std::string& descricao);
// The combo item of a manager mode word: 0 Normal, 1 FS-DA, 2 SVC, 3 EPEC; -1 otherwise.
int itemDoModo(const std::string& palavra);

// ";"-separated entries, each trimmed, empty ones left out.
std::vector<std::string> listaSeparada(const std::string& texto);

} // namespace edoc
