#pragma once
// What the two number-voiding dialogs share: the manager's connection of a company (as
// read from its parameters), the form post, and the reading of the voiding reply.
#include <string>
#include <utility>
#include <vector>

namespace edoc {

struct ConexaoInutilizacao {
    std::string host, porta, grupo, usuario, senha, cnpj;
};

// Posts the fields, each form-encoded, to "http://host:port" + `caminho` with the
// company's Cookie line; the reply's text. Transport failures raise with a Portuguese text.
std::string postarInutilizacao(const ConexaoInutilizacao& c, const std::string& caminho,
                               const std::vector<std::pair<std::string, std::string>>& campos);

// A success holds "|102|" and none of "EXCEPTION" (as written), "REJEICAO" and "Rejeição"
// (any case); otherwise raises the reply cut after its first and second comma.
void validaExceptionInutilizacao(const std::string& retorno);

// The protocol (up to the first blank once "|" and ";" are blanks) and the message: the rest
// after the next comma (NF-e) or after the next blank (CT-e).
struct RetornoInutilizacao {
    std::string protocolo, mensagem;
};
RetornoInutilizacao lerRetornoInutilizacao(const std::string& retorno, bool cte);

// The typed range checked before anything is sent: each refusal shown, then a silent abort.
// `emitente` (the CT-e dialog's issuer) is checked right after the series when given.
struct FaixaInutilizacao {
    std::string inicio, fim, serie, motivo;
};
void verificaFaixaInutilizacao(const FaixaInutilizacao& f, const bool* emitenteInformado = nullptr);

} // namespace edoc
