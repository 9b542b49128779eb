#pragma once
// Traceability of shipped boxes: one document per order of a billed load list whose client
// takes part, kept in KALDO_VEN.SAFETRACE_PEDIDO (the load list's state in KALDO_VEN.SAFETRACE)
// and handed to the traceability service; a failure queues an e-mail notification.
// Settings per company in KALDO_VEN.PARAMETROS (INTEGRA_SAFE_TRACE, URL/USUARIO/SENHA/
// DESTINATARIO_SAFE_TRACE, ID_AUTO_TEXTO_SAFE_TRACE).
#include <string>

#include "integrations/WSIntegracaoSafeTrace.h"

namespace integrations {

// Sends the documents of the load list's orders; raises rtl::Exception on failure.
void EnviaSafeTrace(bool gerar, double sequencialRomaneio, int empresa);

// The load list's orders (all when `sequencialPedido` is 0) with their boxes and entries.
romaneio CarregaRomaneioSafeTrace(double sequencialRomaneio, double sequencialPedido);

} // namespace integrations
