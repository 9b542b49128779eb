// Exported print entry points: each passes its argument to the routine of the same name.
#include "printing/invoices/U_ImpressaoNotaSaida.h"

#define BRENVO_EXPORT extern "C" __attribute__((visibility("default")))

BRENVO_EXPORT void ex_ImpressaoNotaSaidaQuistal(void* F_Nota_Faturada)
{
    printing::ImpressaoNotaSaidaQuistal(F_Nota_Faturada);
}
