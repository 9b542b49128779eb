#pragma once
// The receivable titles of an outgoing invoice ("Adicionar Títulos", "Modificar Títulos"):
// the receivables install the window that adds or changes one when the library starts;
// without it the two commands are not available.
#include <functional>

#include "platform/data/Value.h"
#include "platform/ui/Component.h"

namespace billing {

struct TituloDaNota {
    data::Value notaSaida, pedido;   // the invoice and its order, to which a saved title is tied
    data::Value titulo;              // the title to change; null: a new title
    data::Value empresa, cliente, emissao, especieCobranca, agente;
    data::Value valor, numero;       // filled for companies of branch "FRIG" or "SOAP"
};
using JanelaTitulosNota = std::function<void(ui::Component* owner, const TituloDaNota& titulo)>;
void setJanelaTitulosNota(JanelaTitulosNota f);
const JanelaTitulosNota& janelaTitulosNota();

} // namespace billing
