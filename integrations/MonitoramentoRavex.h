#pragma once
// Delivery monitoring of billed load lists: the load list registered as a trip at the
// monitoring service (and withdrawn), with copies of request and reply kept on the load
// list. Settings per company in KALDO_VEN.PARAMETROS; active with
// UTILIZA_MONITORAMENTO_VIAGEM = 1 and LAYOUT_INTEGRACAO = "R".
#include <string>

#include "integrations/WSIntegracaoRavex.h"
#include "platform/ui/Types.h"

namespace ui {
class Memo;
}

namespace integrations {

/// Registers load list `romaneio` as a trip. OUT xmlEnvio, xmlRetorno: the recorded copies;
/// OUT status: the reply's Id (> 0 accepted, -1 when no reply came); OUT mensagem: for the log.
/// With `gravar`, the copies and the status go to KALDO_VEN.ROMANEIO. Never raises.
void EnviaViagemMonitoramento(std::string& xmlEnvio, std::string& xmlRetorno, int& status, std::string& mensagem,
                              bool gravar, double romaneio, int empresa);

/// Withdraws trip `protocolo` (the service's Id) of load list `identificador`.
/// OUT mensagem, status, xmlRetorno as for the send. Never raises.
void CancelaViagemMonitoramento(int protocolo, const std::string& identificador, const std::string& cnpj,
                                std::string& mensagem, bool gravar, int& status, std::string& xmlRetorno,
                                int empresa);

// Fills an empty trip from the database; it stays empty when the load list is not found.
void CarregaViagem(Viagem& viagem, double romaneio);

// The recorded copies (the password never goes in).
std::string copiaEnvio(const std::string& ns, const std::string& login, const Viagem& viagem);
std::string copiaRetorno(const std::string& ns, const std::string& operacao, const Retorno& r);

// Appends a coloured line to a progress log (bold unless black) and repaints.
void AdicionaLinhaLog(ui::Memo* rich, const std::string& texto, ui::Color cor);

} // namespace integrations
