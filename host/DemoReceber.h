#pragma once
// The receivables part of the demo: the receivable titles on the demo titles, and the title
// window on a manual title.
#include "platform/ui/Form.h"

namespace host {

// Creates the receivable-titles list, shows it modally and frees it.
void mostraTitulosReceber();

// On the list: every state is searched and the demo's pending manual title is opened.
void abreTituloReceberDemo(ui::Form& lista);

// The settlement window as the return wizard opens it for the demo client: two open titles
// settled by deposit into the movement account, then the day's settled list.
void liquidaTitulosDemo();
void liquidaTitulosDemo(ui::Form& recebimento);
// The collection-instruction window on the demo titles, with its steps and the detail dialog's.
void mostraInstrucoesTitulo();
void instrucaoDemo(ui::Form& janela);
void detalheInstrucaoDemo(ui::Form& dialogo);

// The promissory note of the demo's manual title, previewed.
void mostraNotaPromissoria();

} // namespace host
