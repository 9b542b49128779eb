#pragma once
// The Lustav plant's fiscal-post line, printed on its invoices, loose invoices and returns:
// the code is a setting of the installation.
#include <string>

#include "platform/files/Settings.h"

namespace printing {

inline std::string linhaPostoFiscalLustav()
{
    return "CODIGO DO POSTO FISCAL: " +
           files::Settings().readString("Software\\Varquel\\preferencias\\ImpressaoNotaLustav", "PostoFiscal");
}

} // namespace printing
