// Skelvar layout: one 100 x 165 sheet at 8 lines per inch, numbered while printed,
// room for 20 item and note lines, duplicatas in the header.
#include <string>

#include "framework/routines/Sessao.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/EntradaNotaSaida.h"
#include "printing/invoices/NotaLimitada.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

// Prints the outgoing invoice by giving the Skelvar class to imprimeFolhaLimitada; the class adds
// only the header and the closing part and inherits constructor and item handling from
// NotaLimitada.
void Impressao_Nota_Saida_Skelvar(void* F_Nota_Faturada);

using namespace frame;
using print::Fonte;

namespace {

class Skelvar : public NotaLimitada {
public:
    using NotaLimitada::NotaLimitada;

protected:
    void cabecalho() override
    {
        p.ImpF(4, 106, fmt("000000", numero), {Fonte::expandido});
        p.Imp(6, 108, "XX");
        destinatario(14, 18, 21, 23, 20);
    }

    void fimDaNota() override
    {
        totais(61, 64, false);
        transportadora(68, 71, 73, 99);
        p.Imp(75, 23, "Pedido No. - " + texto(q(), "NUMERO_PEDIDO"));
        // With isento set, the SUFRAMA line takes the place of both the tax summary and the pauta;
        // otherwise those two print only if comEstado() holds.
        if (isento) {
            p.Imp(79, 12, "CADASTRO SUFRAMA Nº " + texto(q(), "SUFRAMA"));
        } else if (comEstado()) {
            resumo(78);
            pauta(78, 79, 85, true);
        }
        // Stands outside the branches, so the letters print whichever of the cases applied.
        letras(85);
    }
};

} // namespace

void Impressao_Nota_Saida_Skelvar(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    U_KALDO::ConfigValue("calculo_faturamento");
    imprimeFolhaLimitada<Skelvar>(j);
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_skelvar, Impressao_Nota_Saida_Skelvar)

} // namespace printing
