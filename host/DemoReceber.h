#pragma once
// The receivables part of the demo: the receivable titles on the demo titles, and the title
// window on a manual title.
#include "platform/data/Connection.h"
#include "platform/ui/Form.h"

class TF_Titulo_Receber_Novo_Detalhe;

namespace host {

// Creates the receivable-titles list, shows it modally and frees it.
void mostraTitulosReceber();

// On the list: every state is searched and the demo's pending manual title is opened.
void abreTituloReceberDemo(ui::Form& lista);

// On the list: the approved overdue title with a boleto is opened; on its window the boleto is
// substituted; the substitute title is generated.
void substituiBoletoDemo(ui::Form& lista);
void substituiBoletoDemo(TF_Titulo_Receber_Novo_Detalhe& janela);
void geraBoletoSubstitutoDemo(ui::Form& complementar);

// The demo's collection account homologated on its configuration (once: while its homologation
// row has no key), so that the list's boletos of title 9111 pass the homologation check.
void homologaContaDemo(data::Connection& c);
// On the list: title 9111 of the authorised invoice 11051 ticked and "Boleto" pressed (the
// question answered by the caller); on the boleto dialog the boleto is viewed.
void geraBoletoListaDemo(ui::Form& lista);
void visualizaBoletoListaDemo(ui::Form& dialogo);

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
