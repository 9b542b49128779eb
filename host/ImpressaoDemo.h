#pragma once
// Prints the demo data through a print entry point as its callers do, without a printer:
// the billed-invoice window's invoices and duplicatas (as the window holds them), the
// boleto dialog's titles, and the host's own loose and return invoices. Printer ports go
// where the installation's settings send them or else to files in the output folder, and
// the pages are also written as text and PDF. Without a display no dialog waits for an
// answer: set-up and print dialogs are confirmed.
#include <string>
#include <vector>

#include "framework/shell/EntryPoints.h"
#include "platform/data/Connection.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/ui/Form.h"

namespace host {

// The printer ports LPT1, LPT2, LPT3 and PRN that the installation's settings leave out,
// as files "impressao-<port>.prn" in `pasta` (an old one removed first).
void portasEmArquivos(const std::string& pasta);
// The PDF documents printed (boletos, DANFE, templates) as files "impressao-<name>" in
// `pasta` while the installation names no PDF printer: this host has none. The other desktop
// programs start as always.
void pdfsEmArquivos(const std::string& pasta);

// The pages a window's dot-matrix printers printed (or previewed), as "<nomeBase>.txt" and ".pdf"
// (then "-2", "-3", ...) in `pasta`: the billed-invoice window's after its "&Nota Fiscal".
std::vector<std::string> gravaTrabalhos(const std::vector<const print::MatrixPrinter*>& impressoras,
                                        const std::string& nomeBase, const std::string& pasta);
std::vector<std::string> gravaImpressoesJanela(ui::Form& janela, const std::string& nomeBase, const std::string& pasta);

// The demo documents of the entry point's kind, the entry point called as its callers call
// it; invoices and duplicatas of `romaneio` when given, else of the demo's billed lists.
// Returns the files written; throws rtl::Exception with the reason (in Portuguese) when the
// kind is one whose caller the host does not have.
std::vector<std::string> imprimeDemo(data::Connection& c, const shell::EntradaImpressao& e, void* entrada,
                                     const std::string& pasta, bool semTela, long long romaneio = 0);

} // namespace host
