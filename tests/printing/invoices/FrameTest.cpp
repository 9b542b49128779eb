/*
 * Checks the steps shared by the invoice layouts one at a time, without running a whole print
 * routine: finding the printer port, marking the invoice with its series, and formatting customer
 * and amount texts. The database cases insert an invoice, select it and call `abreImpressao`
 * before the step under test, because that step works on the window's current invoice. Refusals
 * are expected as exceptions, with the dialog answers queued beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Impressao.h"
#include "platform/rtl/Exceptions.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace teste {
namespace {

using namespace printing::frame;
using Frame = Impressao;

// The billing type follows species and category; its port names a configured printer.
TEST_F(Frame, PortOfTheBillingTypeNamesAConfiguredPrinter)
{
    exec("INSERT INTO KALDO_VEN.TIPO_FATURAMENTO VALUES (3, 'LPT1')");
    // The blanks around this port must be gone in the result, which is compared with "LPT2".
    exec("INSERT INTO KALDO_VEN.TIPO_FATURAMENTO VALUES (4, ' LPT2 ')");
    exec("INSERT INTO KALDO_VEN.TIPO_FATURAMENTO VALUES (5, '/tmp/brenvo_porta_do_banco')");
    struct Caso {
        const char* especie;
        const char* categoria;
        const char* porta;
    };
    long long seq = 0;
    // NF with category 99 still expects type 3, so the category alone does not lead to type 4.
    // Each case gets its own invoice and a new selection.
    for (Caso c : {Caso{"NS", "99", "LPT2"}, Caso{"NA", "150", "/tmp/brenvo_porta_do_banco"}, Caso{"NF", "99", "LPT1"}}) {
        insere({.seq = ++seq, .especie = c.especie, .categoria = c.categoria});
        seleciona({seq});
        abreImpressao(janela);
        print::MatrixPrinter p;
        portaDoTipoFaturamento(janela, p);
        EXPECT_EQ(p.PortaComunicacao, c.porta) << c.especie;
    }
    // A port that is no configured printer is refused; nothing is written to that path.
    print::MatrixPrinter p;
    p.PortaComunicacao = "/tmp/brenvo_porta_do_banco";
    p.Abrir();
    p.Imp(1, 1, "NOTA");
    // The refusal comes on closing: `Abrir` and `Imp` are expected to pass without an exception.
    EXPECT_THROW(p.Fechar(), rtl::Exception);
    EXPECT_FALSE(std::filesystem::exists("/tmp/brenvo_porta_do_banco"));
}

TEST_F(Frame, MissingPortOrSeriesIsToldAndEndsTheRun)
{
    // Company 3 has no row in the sales parameters, since the fixture adds one for company 1 only,
    // and no billing type is inserted at all.
    insere({.seq = 1, .empresa = 3});
    seleciona({1});
    abreImpressao(janela);
    print::MatrixPrinter p;
    ui.answerNext("Não há cadastro de porta para impressão para o tipo de faturamento.", ui::Result_OK);
    EXPECT_THROW(portaDoTipoFaturamento(janela, p), rtl::Abort);
    ui.answerNext("É necessário informar a Série no Cadastro de Parâmetros de Vendas, na aba Faturamento, para a "
                  "empresa 3.",
                  ui::Result_OK);
    EXPECT_THROW(marcaPropria(janela, Serie::Obrigatoria), rtl::Abort);
    // Both queued answers must have been used, which proves that both messages were shown.
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "F");
    // Without numbering control the series is "1".
    marcaPropria(janela, Serie::ControlaNumeracao);
    EXPECT_EQ(valor("SELECT SERIE FROM KALDO_MAT.NOTA_SAIDA").string(), "1");
}

TEST_F(Frame, CustomerNumberAndNatureMasks)
{
    EXPECT_EQ(documentoCliente("J", "12345678000195"), "12.345.678/0001-95");
    EXPECT_EQ(documentoCliente("F", "12345678909"), "123.456.789-09");
    EXPECT_EQ(naturezaFormatada(" 5101 "), "5.101");
    // Pads on the left up to the width: five characters in a width of 8 get three blanks. A longer
    // text comes back whole, not cut.
    EXPECT_EQ(printing::NotaFaturada::RetRec("12,50", 8), "   12,50");
    EXPECT_EQ(printing::NotaFaturada::RetRec("123456789", 4), "123456789");
}

} // namespace
} // namespace teste
