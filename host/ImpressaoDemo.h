#pragma once
// Prints the demo invoice through a print entry point of the billed-invoice kind, as the
// billed-invoice window does: the set-up is answered here, the printer ports go where the
// installation's settings send them or else to files in the output folder, and the pages
// are also written as text and PDF.
#include <string>
#include <vector>

#include "platform/data/Connection.h"

namespace host {

// The printer ports LPT1, LPT2, LPT3 and PRN that the installation's settings leave out,
// as files "impressao-<port>.prn" in `pasta` (an old one removed first).
void portasEmArquivos(const std::string& pasta);

// Key 0 on the invoice (the demo invoice unless given), the window's queries over the demo
// views, the entry point called with the address of the window variable. Returns the
// files written.
std::vector<std::string> imprimeNotaDemo(data::Connection& c, void (*entrada)(void*), const std::string& pasta,
                                         long long nota = -1);

} // namespace host
