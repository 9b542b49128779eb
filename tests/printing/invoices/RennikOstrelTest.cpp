/*
 * Runs the invoice entry points against the fixture's window and checks both the printed pages and
 * what the database holds afterwards. Each test inserts its invoices, selects them and queues the
 * dialog answers it needs before it calls imprime, because the run uses them as it goes. The
 * parameterised tests run once per layout, while the others loop over several entry points or
 * exercise a single one. Pages are compared with a golden file or read at fixed lines and columns.
 */
#include <gtest/gtest.h>

#include "NotaLimitadaFixture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

// C linkage keeps the parameter types out of the symbol, so a signature that differs from the
// definition would still link.
extern "C" void ex_ImpressaoNotaSaidaRennik(void*);
extern "C" void ex_impressao_nota_saida_ostrel(void*);
extern "C" void ex_impressao_nota_saida_skelvar(void*);

namespace teste {
namespace {

// nome becomes the last part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct Layout {
    const char* nome;
    void (*entrada)(void*);
    const char* golden;
};

class UmaFolha : public NotaLimitada, public ::testing::WithParamInterface<Layout> {};

TEST_P(UmaFolha, NumbersPrintsAndMarksEachInvoice)
{
    duasNotas();
    imprime(GetParam().entrada);
    ASSERT_EQ(janela.RDprint.jobs().size(), 2u);
    confereGolden(janela.RDprint, GetParam().golden);
    auto r = query("SELECT NOTA_SAIDA, SITUACAO FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    // The sequence of company 1 stands at 122, so the two invoices take 123 and 124 in order.
    EXPECT_EQ(r.rows[0][0].integer(), 123);
    EXPECT_EQ(r.rows[1][0].integer(), 124);
    EXPECT_EQ(r.rows[1][1].string(), "I");
}

TEST_P(UmaFolha, TwentyLinesPrintTwentyOneStopTheRun)
{
    notaComLinhas(1, 20);
    notaComLinhas(2, 21);
    seleciona({1, 2});
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(GetParam().entrada), rtl::Abort);
    auto r = query("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].string(), "I");
    EXPECT_EQ(r.rows[1][0].string(), "F");
}

TEST_P(UmaFolha, PreviewNumbersNothing)
{
    duasNotas();
    setupConfirma(true);
    imprime(GetParam().entrada);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA IS NOT NULL").integer(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO LIKE 'PROV%'").integer(), 5);
}

INSTANTIATE_TEST_SUITE_P(Layouts, UmaFolha,
                         ::testing::Values(Layout{"Rennik", ex_ImpressaoNotaSaidaRennik, "rennik.txt"},
                                           Layout{"Ostrel", ex_impressao_nota_saida_ostrel, "ostrel.txt"}),
                         [](const auto& i) { return std::string(i.param.nome); });

// A window that printed another invoice before reprints an invoice with the invoice's own
// number, and writes nothing.
TEST_F(NotaLimitada, AReprintPrintsTheInvoicesOwnNumberWhateverTheWindowTookLast)
{
    insere({.seq = 1, .numero = 4711, .situacao = "I"});
    itens(1, {{.codigo = 101, .descricao = "PICANHA", .peso = 10, .unitario = 40, .total = 400}});
    seleciona({1});
    for (auto entrada : {ex_impressao_nota_saida_skelvar, ex_impressao_nota_saida_ostrel, ex_ImpressaoNotaSaidaRennik}) {
        janela.numero_nota_inicial = 999;   // the number the window took last
        imprime(entrada);
        std::string pagina;
        for (const std::string& l : janela.RDprint.lastJob().pages.at(0).grid()) pagina += l + "\n";
        // Numbers print padded to six digits, so 4711 must show as 004711 and the window's 999
        // must not show as 000999.
        EXPECT_NE(pagina.find("004711"), std::string::npos) << pagina;
        EXPECT_EQ(pagina.find("000999"), std::string::npos) << pagina;
        seleciona({1});
    }
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 122);
    EXPECT_EQ(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA").integer(), 4711);
}

// Thirteen items under their pauta price: twelve entries, down lines 80 to 84 and then in the
// next group 24 columns right, all within the page; the thirteenth is not printed.
TEST_F(NotaLimitada, PautaEntriesRunDownTheLinesThenToTheNextGroup)
{
    for (int k = 0; k < 13; ++k)
        exec("INSERT INTO KALDO_MAT.TESTE_PAUTA VALUES (" + std::to_string(100 + k) + ", 1, " + std::to_string(10 + k) + ")");
    long long seq = 0;
    for (auto entrada : {ex_impressao_nota_saida_skelvar, ex_impressao_nota_saida_ostrel}) {
        // Each entry point gets its own unprinted invoice, so the second run is not a reprint of
        // the first.
        notaComLinhas(++seq, 13);
        seleciona({seq});
        imprime(entrada);
        const print::Page& pg = janela.RDprint.lastJob().pages.at(0);
        EXPECT_EQ(linha(pg, 78).substr(11), "Pauta Fiscal:");
        EXPECT_EQ(linha(pg, 79).substr(11), "Produto   Valor Pauta");
        for (int k = 0; k < 12; ++k) {
            const int l = 80 + k % 5, c = 12 + 24 * (k / 5);
            EXPECT_EQ(linha(pg, l).substr(c - 1, 21),
                      "    " + std::to_string(100 + k) + std::string(9, ' ') + std::to_string(10 + k) + ",00")
                << "entrada " << k + 1;
        }
        for (int l = 80; l <= 85; ++l) EXPECT_EQ(linha(pg, l).find("22,00"), std::string::npos) << l;
    }
}

using Ostrel = NotaLimitada;

// With numbered forms, a reprinted invoice uses up a form too: the next invoice prints and is
// recorded with the number after it.
TEST_F(Ostrel, AReprintMovesTheFormNumberOn)
{
    janela.controla_formulario = 1;
    // Form 500 goes to the reprint, which still shows its own 10. Invoice 2 then takes 501 in
    // place of its stored 20, and the window is left at 502.
    janela.numero_nota_inicial = 500;
    insere({.seq = 1, .numero = 10, .situacao = "I"});
    itens(1, {{.codigo = 101, .descricao = "PICANHA", .peso = 10, .unitario = 40, .total = 400}});
    insere({.seq = 2, .numero = 20});
    itens(2, {{.codigo = 101, .descricao = "PICANHA", .peso = 10, .unitario = 40, .total = 400}});
    seleciona({1, 2});
    imprime(ex_impressao_nota_saida_ostrel);
    ASSERT_EQ(janela.RDprint.jobs().size(), 2u);
    EXPECT_EQ(linha(janela.RDprint.jobs()[0].pages[0], 7).substr(105), "000010");
    EXPECT_EQ(linha(janela.RDprint.jobs()[1].pages[0], 7).substr(105), "000501");
    EXPECT_EQ(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 2").integer(), 501);
    EXPECT_EQ(janela.numero_nota_inicial, 502);
}

TEST_F(Ostrel, DriverOfTheLoadListFillsTheCarrierBox)
{
    // The carrier's data is reached in steps: load list 77 names employee 31, whose ID_ENTIDADE
    // 900 leads to the CPF.
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CPF_CNPJ, TIPO_ENTIDADE) VALUES (900, '12345678909', 'F')");
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) VALUES (31, 'JOAO MOTORISTA', 900)");
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_MOTORISTA) VALUES (77, 31)");
    notaComLinhas(1, 1);
    seleciona({1});
    imprime(ex_impressao_nota_saida_ostrel);
    std::string l = linha(janela.RDprint.lastJob().pages[0], 67);
    EXPECT_EQ(l.substr(11, 14), "JOAO MOTORISTA");
    EXPECT_EQ(l.substr(132), "123.456.789-09");
}

} // namespace
} // namespace teste
