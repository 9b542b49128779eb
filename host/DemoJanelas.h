#pragma once
// What the host's offscreen demo does in a window with tabs before its pictures: a picture
// of each tab of its main page control, the billing window's tabs showing something of the
// demo rows.
#include <functional>
#include <string>

#include "platform/data/Connection.h"
#include "platform/ui/Form.h"

namespace host {

struct Fotografo {
    // Takes the window's picture now, under a name of its own.
    std::function<void(const std::string& nome)> fotografa;
    // The answer the next message box gets without showing.
    std::function<void(ui::ModalResult)> respondeProxima;
};

// One picture per visible tab ("<class>-<tab>"); false when the window has no page
// control (the caller takes one picture).
bool fotografaAbas(ui::Form& f, data::Connection& c, const Fotografo& foto);

// Brings the tab of that name of the window's main page control to the front, as a click on it.
void mostraAba(ui::Form& f, const std::string& aba);

// The purchase-invoice browser on the demo company, shown modally as the transport-platform
// and import windows would show it (no entry point of the library shows it).
void mostraNotasEntrada();
// On the shown browser: the manifestation history of the first invoice that has one.
void historicoNotaEntrada(ui::Form& f);
// On the shown browser: the received NF-e 77502, NF-e 23871 and CT-e 4518 of "Importação XML", each ticked
// in turn and "Gerar Nota Entrada"; then "Novo" for an invoice typed by hand.
void importaNotaDemo(ui::Form& f);
// A refusal the demo meets when another workstation's demo on the same database did that step
// first (booked the same received document): told on the terminal, not a failure of the run.
bool feitoPorOutraEstacao(const std::string& mensagem);
// The import's failure that ends a refusal it showed in its box: "Erro ao importar nota N -
// Operação cancelada".
bool fimDeRecusaDaImportacao(const std::string& mensagem);
// On the import form: today's entry date and the purchase category, then "&Importar".
void lancaImportacaoDemo(ui::Form& f);
// On the import form of NF-e 23871: the purchase category, the own materials typed, "&Importar".
void lancaEmbalagensDemo(ui::Form& f);
// The carrier's CT-e 4518 booked in the freight category, its duplicata without a value dropped.
void lancaCTeDemo(ui::Form& f);
// On the purchase-invoice window: "Modifica" on its first item opens the item window.
void abreItemNotaEntradaDemo(ui::Form& f);
// The item window leaves its item as it found it.
void fechaItemNotaEntradaDemo(ui::Form& f);
// On the purchase-invoice window: closes the demo invoice ("&Fechar Nota").
void fechaNotaEntradaDemo(ui::Form& f);
void mostraFinanceiroNotaEntradaDemo(ui::Form& f);
// The purchase-invoice windows of the demo: invoice 18230's first item opened, every invoice but
// the CT-e closed (18230, without its payable titles, stays divergent), then its financial tab.
// A divergent invoice is left: `respondeProxima` answers the question that leaving it asks.
// On a new invoice: `digitaNotaEntradaDemo`.
void notaEntradaDemo(ui::Form& f, const std::function<void(ui::ModalResult)>& respondeProxima);
// The new invoice typed by hand: supplier 9101, category 9001, number 4127 with its key, "Grava"
// (divergent, the clerk stays), one item ("Adicionar": `digitaItemNotaEntradaDemo`), the totals,
// one payable title ("Adicionar": `digitaTituloNotaEntradaDemo`), "Fechar Nota".
void digitaNotaEntradaDemo(ui::Form& f, const std::function<void(ui::ModalResult)>& respondeProxima);
// On the item window: material 9503, 100 units at 2,50, CFOP 1101, situation 000, "Grava".
void digitaItemNotaEntradaDemo(ui::Form& f);
// On the payables editor of the invoice's title: due in 30 days, "Grava".
void digitaTituloNotaEntradaDemo(ui::Form& f);

} // namespace host
