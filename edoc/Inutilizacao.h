#pragma once
// What the two number-voiding dialogs share: their range fields and list of voidings, the
// manager's connection of a company (as read from its parameters), the form post, the
// reading of the voiding reply, and the record of a confirmed voiding.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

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

// The range fields, each under its label: series, first and last number.
struct CamposFaixa {
    ui::Edit *serie, *inicial, *final;
};
CamposFaixa criaCamposFaixa(ui::Control& dono);

// The list of the confirmed voidings at the dialog's foot: series, range, reason, date,
// protocol and user, then the `extras` columns.
ui::Grid* criaGradeInutilizacoes(ui::Control& dono, data::Query*& lista, data::DataSource*& fonte,
                                 std::initializer_list<std::pair<const char*, const char*>> extras);

// Asks before voiding; `inutiliza` runs on a yes.
void confirmaInutilizacao(const std::function<void()>& inutiliza);

// Runs `enviar` for a checked range; a failure (not an abort) becomes the voiding's failure.
void executaInutilizacao(const FaixaInutilizacao& f, const bool* emitenteInformado, const std::function<void()>& enviar);

// Posts the voiding (`postar` returns the manager's reply) and reads the reply; any failure
// is shown and aborts.
RetornoInutilizacao solicitaInutilizacao(const std::function<std::string()>& postar, bool cte);

// Records a confirmed voiding in `registro` (cached updates): the range, reason and
// protocol, and what `demais` sets; then shows the manager's message.
void gravaInutilizacao(data::Query& registro, const FaixaInutilizacao& f, const RetornoInutilizacao& r,
                       const std::function<void(data::Query&)>& demais);

// Empties the range fields and the reason.
void limpaCamposFaixa(const CamposFaixa& c, ui::Memo& motivo);

} // namespace edoc
