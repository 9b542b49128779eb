// Ostrel layout: one 100 x 165 sheet at 8 lines per inch, numbered while printed,
// room for 20 item and note lines, the load list's driver in the carrier box.
#include "framework/routines/Consulta.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/EntradaNotaSaida.h"
#include "printing/invoices/NotaLimitada.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

// Prints the outgoing invoice by giving the Ostrel class to imprimeFolhaLimitada, which works with
// the window's queries and printer. The class sets the rows and columns in its constructor and
// supplies the header and the closing part, while item handling stays in NotaLimitada. The closing
// part runs one query of its own, for the driver of the load list.
void Impressao_Nota_Saida_Ostrel(void* F_Nota_Faturada);

using namespace frame;
using print::Fonte;

namespace {

class Ostrel : public NotaLimitada {
public:
    Ostrel(NotaFaturada& janela, print::MatrixPrinter& impressora) : NotaLimitada(janela, impressora)
    {
        prg = "8163";
        formularioAvancaSempre = true;
        linhaItens = 33;
        linhasDuplicata[0] = 25;
        linhasDuplicata[1] = 27;
        linhasDuplicata[2] = 28;
        colunas = {.codigo = 10, .descricao = 20, .quantidade = 79, .cst = 91, .unidade = 98, .peso = 109,
                   .unitario = 115, .total = 143, .aliquota = 156};
    }

protected:
    void cabecalho() override
    {
        p.ImpF(7, 106, fmt("000000", numero), {Fonte::expandido});
        destinatario(13, 17, 19, 22, 19);
    }

    // Looks up the driver by the invoice's load list number and prints name and document on row
    // 67, the row that also takes freight type and plate in fimDaNota.
    void motorista()
    {
        // The joins are inner: a load list without a driver, or a driver without an entity record,
        // yields no row, and the name and document cells stay blank.
        auto m = U_KALDO::detail::abre(
            {" SELECT /*PRG#8163*/ R.SEQUENCIAL_ROMANEIO, ", "        R.CODIGO_MOTORISTA, ",
             "        F.NOME NOME_MOTORISTA, ", "        E.CPF_CNPJ, ", "        E.TIPO_ENTIDADE ",
             "   FROM KALDO_VEN.ROMANEIO R, ", "        KALDO_RH.FUNCIONARIO F, ", "        KALDO_VEN.ENTIDADE E ",
             "  WHERE F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA ", "    AND E.ID_ENTIDADE = F.ID_ENTIDADE ",
             "    AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO "},
            {{"SEQUENCIAL_ROMANEIO", q().fieldValue("SEQUENCIAL_ROMANEIO")}});
        if (m->isEmpty()) return;
        p.Imp(67, 12, texto(*m, "NOME_MOTORISTA"));
        std::string tipo = rtl::trim(texto(*m, "TIPO_ENTIDADE"));
        // Only "J" is passed on as such; a blank or other type falls back to "F".
        p.Imp(67, 133, documentoCliente(tipo == "J" ? "J" : "F", texto(*m, "CPF_CNPJ")));
    }

    void fimDaNota() override
    {
        totais(60, 63, true);
        motorista();
        p.Imp(67, 99, texto(q(), "TIPO_FRETE"));
        p.ImpF(67, 104, texto(q(), "PLACA_VEICULO"), {Fonte::comp12});
        if (num("QUANTIDADE_VOLUMES") != 0) p.Imp(72, 15, texto(q(), "QUANTIDADE_VOLUMES"));
        p.Imp(72, 45, texto(q(), "ESPECIE_VOLUMES"));
        p.Imp(72, 125, fmt("###.00", num("PESO_BRUTO")));
        p.Imp(72, 145, fmt("###.00", num("PESO_LIQUIDO")));
        p.Imp(76, 10, "Pedido No. - " + texto(q(), "NUMERO_PEDIDO"));
        // With isento set the pauta is left out, and the SUFRAMA line needs a registration that is
        // not null.
        if (isento) {
            if (!q().fieldByName("SUFRAMA").isNull()) p.Imp(76, 12, "CADASTRO SUFRAMA Nº " + texto(q(), "SUFRAMA"));
        } else if (comEstado()) {
            pauta(78, 79, 85, true);
        }
    }
};

} // namespace

void Impressao_Nota_Saida_Ostrel(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    imprimeFolhaLimitada<Ostrel>(j);
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_ostrel, Impressao_Nota_Saida_Ostrel)

} // namespace printing
