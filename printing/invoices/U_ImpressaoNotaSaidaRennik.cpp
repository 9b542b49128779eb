// Rennik layout: one 100 x 165 sheet at 8 lines per inch, numbered while printed,
// room for 20 item and note lines, duplicatas in the header, no exit mark.
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/EntradaNotaSaida.h"
#include "printing/invoices/NotaLimitada.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

// Prints invoices on the one-sheet Rennik form by filling in the steps of NotaLimitada. The
// constructor hands the base its item and title lines, cabecalho writes the top and fimDaNota the
// foot, while imprimeFolhaLimitada creates the layout for the window behind the handle.
void ImpressaoNotaSaidaRennik(void* F_Nota_Faturada);

using namespace frame;
using print::Fonte;

namespace {

class Rennik : public NotaLimitada {
public:
    Rennik(NotaFaturada& janela, print::MatrixPrinter& impressora) : NotaLimitada(janela, impressora)
    {
        // Line positions the base class works from; the title lines are not consecutive, since 25
        // is skipped.
        linhaItens = 31;
        linhasDuplicata[0] = 23;
        linhasDuplicata[1] = 24;
        linhasDuplicata[2] = 26;
    }

protected:
    void cabecalho() override
    {
        p.ImpF(1, 127, fmt("000000", numero), {Fonte::expandido});
        destinatario(11, 15, 18, 20, 18);
    }

    void fimDaNota() override
    {
        totais(58, 61, false);
        transportadora(65, 67, 70, 102);
        p.Imp(71, 43, "Pedido No. - " + texto(q(), "NUMERO_PEDIDO"));
        // An exempt invoice gets its registration line, if it has one, in place of the summary and
        // the pauta list; without a state neither list is printed.
        if (isento) {
            if (!q().fieldByName("SUFRAMA").isNull()) p.Imp(76, 12, "CADASTRO SUFRAMA Nº " + texto(q(), "SUFRAMA"));
        } else if (comEstado()) {
            resumo(75);
            pauta(75, 76, 82);
        }
        letras(82);
    }
};

} // namespace

void ImpressaoNotaSaidaRennik(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    imprimeFolhaLimitada<Rennik>(j);
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_ImpressaoNotaSaidaRennik, ImpressaoNotaSaidaRennik)

} // namespace printing
