#pragma once
// The payables part of the demo: the payables list on the demo titles, and the title editor
// on the first demo title.
#include "platform/ui/Form.h"

namespace host {

// Creates the payables list, shows it modally and frees it.
void mostraTitulosPagar();

// On the list: every situation is searched and the first demo title is opened in the editor.
void abreTituloDemo(ui::Form& lista);
// Opens the title of that key in the editor again.
void reabreTituloDemo(ui::Form& lista, int chave);
// On the editor: the "Modalidade Pagamento" tab and its first modality in the modality window,
// then that modality opened again as stored, then the title with that boleto split into three
// instalments ("Gerar Parcelas").
void abreModalidadeDemo(ui::Form& editor);
// On the modality window: a boleto's bar code split into the modality's fields.
void mostraModalidadeDemo(ui::Form& modalidade);

} // namespace host
