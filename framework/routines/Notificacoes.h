#pragma once
// The e-mail notification queue (KALDO.NOTIFICACAO and its attachments), which a process
// outside these libraries sends. The caller commits.
#include <cstdint>
#include <string>

#include "platform/data/Value.h"

namespace U_KALDO {

struct Notificacao {
    data::Value processo;
    std::string remetente, destinatario, assunto, mensagem, chave;
    data::Value empresa;
    std::string tabela;             // the table the key belongs to
};

// One e-mail queued (type "E", not sent yet); returns its id.
std::int64_t EnfileiraNotificacao(const Notificacao& n);
// The file's bytes attached to a queued e-mail under the file's name.
void AnexaNotificacao(std::int64_t notificacao, const std::string& arquivo);

} // namespace U_KALDO
