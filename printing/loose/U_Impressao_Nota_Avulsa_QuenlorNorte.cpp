// QuenlorNorte loose invoices: the Quenlor design on a 66 x 166 form, eleven item lines
// a form, every text plain.
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"
#include "printing/loose/U_Impressao_Nota_Avulsa_Quenlor.h"

namespace printing {

// Fills a quenlor::Leiaute with the measures of this form and hands it to quenlor::imprime, which
// does the printing. Fields not assigned here keep the defaults of the struct, and the header
// block goes along as a callback that draws through the Formulario it receives.
void Impressao_Nota_Avulsa_QuenlorNorte(ui::Component* owner, print::MatrixPrinter* printer)
{
    quenlor::Leiaute l;
    l.colunas = 166;
    l.capacidade = 11;
    l.linhaItens = 22;
    l.comFontes = false;
    l.pulaMilhao = false;
    l.numeroCurto = false;
    l.colunaAdicionais = 2;
    l.linhaTotais = 40;
    // Single entries are replaced: the fourth and fifth totals columns stay at the default 70 and
    // 82, so a default changed in Leiaute moves this form too.
    l.colunasTotais[0] = 14;
    l.colunasTotais[1] = 30;
    l.colunasTotais[2] = 55;
    l.colunasTransportadora[0] = 4;
    l.colunasTransportadora[1] = 57;
    l.colunasEndereco[0] = 4;
    l.colunasEndereco[2] = 70;
    l.corteCidade = 0;
    l.sqlCabecalho = quenlor::sqlCabecalhoQuenlor();
    l.cabecalho = [](quenlor::Formulario& f) {
        f.imp(2, 61, "XX");
        f.numeroNota(2, 88);
        f.caixaCliente({{7, 2}, {7, 31},
                        {10, 2}, {10, 62}, {10, 86},
                        {12, 2}, {12, 53}, {12, 73}, {12, 86},
                        {14, 2}, {14, 37}, {14, 57}, {14, 62}});
        f.imp(14, 86, f.hora());
    };
    quenlor::imprime(owner, printer, l);
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_quenlornorte, Impressao_Nota_Avulsa_QuenlorNorte)

} // namespace printing
