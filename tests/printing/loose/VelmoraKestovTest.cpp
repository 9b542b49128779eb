#include <gtest/gtest.h>

#include "NotaAvulsaTeste.h"
#include "framework/shell/EntryPoints.h"
#include "platform/rtl/Exceptions.h"

extern "C" void ex_impressao_nota_avulsa_velmora_kestov(void*, void*);

namespace avulsa_teste {
namespace {

class VelmoraKestov : public NotaAvulsaTeste {
protected:
    void imprime() { ex_impressao_nota_avulsa_velmora_kestov(&owner, &printer); }
};

TEST_F(VelmoraKestov, EntryPointIsTheTablesLooseInvoiceEntry)
{
    const auto* e = shell::entradaImpressao("ex_impressao_nota_avulsa_velmora_kestov");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tipo, shell::TipoImpressao::NotaAvulsa);
    EXPECT_EQ(e->rotina, "Impressao_Nota_Avulsa_Velmora_Kestov");
}

TEST_F(VelmoraKestov, PrintsEachInvoiceOnItsFormAndMarksIt)
{
    duasNotas();
    imprime();
    // Both invoices belong to one print job, one page each; a job per invoice would fail here.
    ASSERT_EQ(printer.jobs().size(), 1u);
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    confereGolden("velmora_kestov.txt");

    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1"), "I");
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 2"), "I");
    // MIN and MAX compare the numbers as text, which gives the right order here because the
    // instalments have one digit.
    EXPECT_EQ(campo("SELECT MIN(NUMERO_TITULO) || ' ' || MAX(NUMERO_TITULO) FROM KALDO_FIN.TITULO_RECEBER"),
              "1501-1 1501-6");
    // The company's sequence takes the number just printed.
    EXPECT_EQ(campo("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1"), "1501");
}

TEST_F(VelmoraKestov, PrintedInvoiceIsReprintedWithoutTouchingTheDatabase)
{
    insere({.seq = 1, .situacao = "I"});
    itens(1, {{}});
    titulos(1, {{"777-1", "15/01/2027", 100}});
    seleciona({1});
    imprime();
    // The invoice number is printed with six digits, filled with zeros on the left.
    EXPECT_EQ(pagina()[2].substr(119, 6), "001501");
    EXPECT_EQ(campo("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER"), "777-1");
    EXPECT_EQ(campo("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"), "1400");
}

TEST_F(VelmoraKestov, TitleWithoutInstalmentTakesTheNumberAlone)
{
    insere({.seq = 1});
    // The stored number has no hyphen and instalment part, so the new one is plain 1501, with no
    // suffix added.
    titulos(1, {{"4711", "15/01/2027", 100}});
    seleciona({1});
    imprime();
    EXPECT_EQ(campo("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER"), "1501");
}

TEST_F(VelmoraKestov, CancelledSetUpOrPreviewLeavesInvoicesUnmarked)
{
    insere({.seq = 1});
    itens(1, {{}});
    seleciona({1});
    // The two set-ups run on the same invoice: the first is cancelled, the second confirms with
    // preview. The status must still be F after the first, or the second check would prove
    // nothing. The preview does build its page.
    setupCancela();
    imprime();
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "F");
    setupConfirma(true);
    imprime();
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "F");
    EXPECT_EQ(printer.lastJob().pages.size(), 1u);
}

TEST_F(VelmoraKestov, OnlyLooseInvoicesOfKeyZeroPrint)
{
    // Each invoice misses one condition: number 1 is selected but has origin P, number 2 is not
    // selected. Neither may be printed or marked.
    insere({.seq = 1, .origem = "P"});
    insere({.seq = 2, .numero = 1502});
    seleciona({1});
    imprime();
    ASSERT_EQ(printer.jobs().size(), 1u);
    // The order of the two tests matters: a job without pages must end the expression before
    // pagina() reads a page.
    EXPECT_TRUE(printer.lastJob().pages.empty() || pagina()[2].empty());
    EXPECT_EQ(campo("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SITUACAO = 'I'"), "0");
}

TEST_F(VelmoraKestov, TwentyBodyLinesFitAndTheLowerListEndsOnLine91)
{
    insere({.seq = 1});
    itens(1, std::vector<Item>(20));
    seleciona({1});
    imprime();
    auto p = pagina();
    EXPECT_NE(p[21].find("PICANHA BOVINA RESFRIADA"), std::string::npos);   // line 22
    EXPECT_NE(p[40].find("PICANHA BOVINA RESFRIADA"), std::string::npos);   // line 41
    EXPECT_NE(p[90].find("PICANHA BOVINA RESFRIADA"), std::string::npos);   // line 91
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "I");
}

TEST_F(VelmoraKestov, TwentyFirstBodyLineStopsTheRunUnmarked)
{
    // Nineteen items and a CIF freight line fit; a body observation makes it 21.
    insere({.seq = 1, .frete = 50});
    itens(1, std::vector<Item>(19));
    insere({.seq = 2, .numero = 1502, .frete = 50, .observacoesCorpo = "ENTREGA URGENTE"});
    itens(2, std::vector<Item>(19));
    seleciona({1, 2});
    // The answer has to be queued before printing, since the message comes up in the middle of the
    // run. scriptDone() below proves that it was really asked.
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
    // The abort leaves the run in mid-job, so the pages are read from the current job and not from
    // the last finished one. The second page was already begun when the run stopped.
    const auto& job = printer.currentJob();
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1"), "I");
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 2"), "F");
}

TEST_F(VelmoraKestov, BodyAndBoxRules)
{
    // 250 characters: 200 print on four lines; count 4 + observation 0 + freight line.
    insere({.seq = 1, .empresa = 2, .cliente = 3, .frete = 10, .observacoesAdicionais = "ENTREGAR PELA MANHA"});
    itens(1, {{.descricao = std::string(50, 'A') + std::string(50, 'B') + std::string(50, 'C') +
                            std::string(50, 'D') + std::string(50, 'E')}});
    seleciona({1});
    imprime();
    auto p = pagina();
    EXPECT_EQ(p[21].substr(15, 50), std::string(50, 'A'));
    EXPECT_EQ(p[24].substr(15), std::string(50, 'D'));
    EXPECT_EQ(p[25], "");
    // Line 26 is the first free line, left blank before the freight line on line 27.
    EXPECT_NE(p[26].find("FRETE INCLUSO NO VALOR DA MERCADORIA......FRETE R$ 10,00"), std::string::npos);
    // Person: CPF form; company 2's own firm name in the SIF line.
    EXPECT_NE(p[10].find("123.456.789-09"), std::string::npos);
    EXPECT_NE(p[54].find("MERCADORIA PRODUZIDA POR FRIGORIFICO Tolmira S/A"), std::string::npos);
    EXPECT_EQ(p[55].substr(4), " SIF 77");   // pieces cut by position
    EXPECT_EQ(p[56].substr(4), "ENTREGAR PELA MANHA");
    // Only the first 50 characters in the lower list.
    EXPECT_EQ(p[71].substr(16, 51), std::string(50, 'A') + " ");
}

// The document is cut from the stored text, a leading blank included.
TEST_F(VelmoraKestov, ClientDocumentIsCutFromTheTextAsStored)
{
    // The 14 stored characters are cut 2-3-3-4-2, so the first piece is a blank and the digit 2.
    // Trimming the text first would shift every later piece by one.
    exec("UPDATE KALDO_FIN.CLIENTE SET CGC = ' 2345678000195' WHERE CODIGO_CLIENTE = 1");
    insere({.seq = 1});
    seleciona({1});
    imprime();
    EXPECT_EQ(pagina()[10].substr(91, 18), " 2.345.678/0001-95");
}

TEST_F(VelmoraKestov, HeaderAndDueDateColumnsFollowThePropertyTheForeignClientAndTheConfiguration)
{
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRESSAO_VENCIMENTO_FAT = 'O', CALCULO_FATURAMENTO = 'METODO_C'");
    // City and state are reached from the property through its postal code: property 5 has
    // 13970-000, which points to city 9, ITAPIRA in MG.
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (9, 'ITAPIRA', 'MG')");
    exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('13970-000', 9)");
    exec("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ENDERECO, NUMERO, BAIRRO, CEP, "
         "INSCRICAO_PRODUTOR) VALUES (5, 'FAZENDA SANTA FE', 'KM 3', 'RURAL', '13970-000', 'PR-777')");
    insere({.seq = 1, .valorIpi = 33, .propriedade = 5});
    itens(1, {{.unidade = "0"}});
    // The titles are given out of date order on purpose: A-2 falls due on 10/01 and must print
    // before A-1 of 15/01.
    titulos(1, {{"A-1", "15/01/2027", 10}, {"A-2", "10/01/2027", 20}});
    insere({.seq = 2, .numero = 1502, .cliente = 2});
    seleciona({1, 2});
    imprime();
    auto p = pagina();
    // The property's address, no district, its postal code, city, state and producer registration.
    EXPECT_EQ(p[12].substr(4, 21), "FAZENDA SANTA FE KM 3");
    EXPECT_EQ(p[12].substr(80, 23), std::string(23, ' '));
    EXPECT_EQ(p[12].substr(103, 9), "13970-000");
    EXPECT_EQ(p[14].substr(4, 7), "ITAPIRA");
    EXPECT_EQ(p[14].substr(82, 2), "MG");
    EXPECT_EQ(p[14].substr(91, 6), "PR-777");
    // The entity's CPF_CNPJ without its punctuation, formatted again.
    EXPECT_EQ(p[10].substr(91, 18), "12.345.678/0001-95");
    // Original due dates, in the order of the current ones.
    EXPECT_EQ(p[16].substr(11, 3), "A-2");
    // A-2 is currently due on 10/01/2027; the day before is its original date, printed because of
    // the 'O' setting above.
    EXPECT_EQ(p[16].substr(37, 10), "09/01/2027");
    EXPECT_EQ(p[16].substr(78, 3), "A-1");
    // A unit "0" item: quantity and unit value 0; the invoice's own IPI when the function gives 0.
    EXPECT_EQ(p[21].substr(67, 7), "    000");
    EXPECT_EQ(p[21].substr(103, 12), "      0,0000");
    EXPECT_EQ(p[44].substr(100, 5), "33,00");
    // Abroad: no phone, postal code or state; the fixed document and registration texts.
    auto e = pagina(2);
    EXPECT_EQ(e[10].substr(91, 18), "00.000.000/0000-00");
    EXPECT_EQ(e[12].substr(103), "                   17/12/2026");
    // The blanks cover the phone and state columns. 60 + 31 = 91 is the registration column, and
    // the 35-character window ends after four letters of the fixed text.
    EXPECT_EQ(e[14].substr(60, 35), std::string(31, ' ') + "ISEN");
}

TEST_F(VelmoraKestov, CompanyWithoutSifPrintsAdditionalObservationsFromTheBoxFirstLine)
{
    insere({.seq = 1, .empresa = 3, .observacoesAdicionais = "SEM SIF"});
    seleciona({1});
    imprime();
    EXPECT_EQ(pagina()[54].substr(4), "SEM SIF");
}

} // namespace
} // namespace avulsa_teste
