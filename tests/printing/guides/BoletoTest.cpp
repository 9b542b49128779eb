/*
 * Runs the boleto entry points on a query and a matrix printer owned by the fixture, then checks
 * the pages, how the job ended and what was written back to the titles. Each title is stored
 * twice: in a scratch table that the query reads, and in TITULO_RECEBER, where printing records
 * the bank number and the new state. Printing again within a test closes the query first, while
 * the printer component keeps its page settings from one job to the next. One last test leaves the
 * scratch table aside and checks the select that the boleto dialog itself uses.
 */
#include <gtest/gtest.h>

#include "Formulario.h"
#include "platform/data/Query.h"
#include "platform/rtl/DateTime.h"
#include "printing/guides/U_BoletoPreImpresso.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

// The parameters are untyped, so the compiler cannot check them: the first is the address of the
// titles query and the second that of the printer, in the order that imprime() passes them.
extern "C" void ex_impressao_boleto_wendal(void*, void*);
extern "C" void ex_imprime_boletos_nota_saida_banco_do_brasil(void*, void*);
extern "C" void ex_imprime_boletos_nota_saida_bradesco(void*, void*);
extern "C" void ex_imprime_boletos_nota_saida_credinosp(void*, void*);
extern "C" void ex_imprime_boletos_nota_saida_real(void*, void*);

namespace teste {
namespace {

// With the default minimum of 0, a title of positive value is never below its minimum.
struct Titulo {
    long long seq;
    std::string numero;
    double valor;
    double minimo = 0;
};

class Boleto : public Formulario {
protected:
    Boleto()
    {
        // insere() fills this table without a column list, so the order of the columns here must
        // match the order of its values.
        exec("CREATE TABLE KALDO_FIN.TESTE_BOLETO (NUMERO_PRIMEIRO_BOLETO NUMBER(10), SEQUENCIAL_TITULO_RECEBER NUMBER(10),"
             " DATA_EMISSAO DATE, NUMERO_TITULO VARCHAR2(20), DATA_VENCIMENTO DATE, VALOR NUMBER(15,2),"
             " VALOR_DESCONTO NUMBER(15,2), DATA_DESCONTO DATE, MORA_DIARIA NUMBER(15,2), CNPJ VARCHAR2(20),"
             " NOME_EMPRESA VARCHAR2(60), RAZAO_SOCIAL VARCHAR2(60), CNPJ_CLIENTE VARCHAR2(20), ENDERECO VARCHAR2(60),"
             " BAIRRO VARCHAR2(40), CEP VARCHAR2(10), NOME_CGC_CLIENTE VARCHAR2(90),"
             " CODIGO_CLIENTE_REPRESENTANTE VARCHAR2(20), UF VARCHAR2(2), CODIGO_REPRESENTANTE NUMBER(10),"
             " CODIGO_CLIENTE NUMBER(10), CIDADE VARCHAR2(40), VALOR_MINIMO_BOLETO NUMBER(15,2),"
             " TAXA_ADICIONAL NUMBER(15,2), INSTRUCAO VARCHAR2(10), OBSERVACAO_ESPECIE VARCHAR2(60), MORA NUMBER(15,6))");
        // The tests that set CODIGO_COOPERATIVA do so with an UPDATE, which needs this row to
        // exist.
        exec("INSERT INTO KALDO.CONFIG_KALDO (CALCULO_FATURAMENTO) VALUES ('C')");
        // Bank numbers are given out in the order of the rows, so the ORDER BY decides which title
        // gets which number.
        titulos.sql = {"SELECT * FROM KALDO_FIN.TESTE_BOLETO ORDER BY NUMERO_TITULO"};
    }

    void insere(long long primeiro, const std::vector<Titulo>& lista)
    {
        // The same seq goes into both tables; it ties the printed row to the title that is marked
        // afterwards. Titles start in state 'A' without a bank number.
        for (const Titulo& t : lista) {
            auto p = binds({{"primeiro", primeiro}, {"seq", t.seq}, {"numero", t.numero}, {"valor", t.valor},
                            {"minimo", t.minimo}});
            exec("INSERT INTO KALDO_FIN.TESTE_BOLETO VALUES (:primeiro, :seq, TO_DATE('15/12/2026', 'DD/MM/YYYY'),"
                 " :numero, TO_DATE('14/01/2027', 'DD/MM/YYYY'), :valor, 25.5, TO_DATE('05/01/2027', 'DD/MM/YYYY'),"
                 " 1.43, '12.345.678/0001-95', 'FRIGORIFICO BOM CORTE', 'CASA DE CARNES PAMPA LTDA',"
                 " '98.765.432/0001-98', 'RUA DAS PALMEIRAS, 1500', 'CENTRO', '79800-000',"
                 " 'CASA DE CARNES PAMPA LTDA, 98.765.432/0001-98', '3310/27', 'MS', 27, 3310, 'DOURADOS', :minimo,"
                 " 4.9, ' ', 'COBRANCA SIMPLES', 0.0033)",
                 p);
            exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, SITUACAO)"
                 " VALUES (:seq, :numero, :valor, 'A')",
                 binds({{"seq", t.seq}, {"numero", t.numero}, {"valor", t.valor}}));
        }
    }

    void tresTitulos(long long primeiro)
    {
        // Only the third title, 128.06 against a minimum of 150, lies below its minimum.
        insere(primeiro, {{31, "4471-1", 4283.47}, {32, "4471-2", 4283.47}, {33, "4471-3", 128.06, 150}});
    }

    std::vector<std::string> marcas()
    {
        // One text per title, "sequence:bank number:state". A title that was never numbered shows
        // an empty middle part, as in "31::A".
        std::vector<std::string> r;
        for (auto& l : query("SELECT SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO, SITUACAO"
                             " FROM KALDO_FIN.TITULO_RECEBER ORDER BY 1")
                           .rows)
            r.push_back(data::valueAsString(l[0]) + ":" + data::valueAsString(l[1]) + ":" + data::valueAsString(l[2]));
        return r;
    }

    void imprime(void (*entrada)(void*, void*)) { entrada(&titulos, &RDprint); }

    data::Query titulos;
    print::MatrixPrinter RDprint{24, 82, print::Seis, print::S12cpp};
};

TEST_F(Boleto, BancoDoBrasilNumbersTheTitlesInOrderAndMarksThemPrinted)
{
    tresTitulos(7);
    // Starts from a value other than 24, so that the last check proves that the printing call
    // itself set the page length.
    RDprint.TamanhoQteLinhas = 66;
    imprime(ex_imprime_boletos_nota_saida_banco_do_brasil);

    ASSERT_EQ(RDprint.jobs().size(), 1u);
    EXPECT_EQ(RDprint.lastJob().end, print::JobEnd::Printed);
    confereGolden(RDprint, "boleto_bb.txt");
    // The first number is 7 and the titles follow in query order: 7, 8, 9. State 'I' replaces 'A'
    // in the same run.
    EXPECT_EQ(marcas(), (std::vector<std::string>{"31:7:I", "32:8:I", "33:9:I"}));
    EXPECT_EQ(RDprint.TamanhoQteLinhas, 24);   // the page set-up stays on the caller's component
}

TEST_F(Boleto, OneTitleTakesTheFirstNumberOnASinglePage)
{
    insere(1500, {{31, "4471-1", 4283.47}});
    imprime(ex_imprime_boletos_nota_saida_banco_do_brasil);
    ASSERT_EQ(RDprint.lastJob().pages.size(), 1u);
    // The number prints with a thousands separator, while the title keeps the plain 1500.
    EXPECT_EQ(RDprint.lastJob().pages[0].grid()[7], " 1.500");
    EXPECT_EQ(marcas(), (std::vector<std::string>{"31:1500:I"}));
}

// The cedente's CNPJ and the CEP print as the records hold them.
TEST_F(Boleto, TheCedentesCnpjAndTheCepArePrintedAsStored)
{
    insere(1500, {{31, "4471-1", 4283.47}});
    // Strips the punctuation that insere() stored, so a layout that formatted these fields on its
    // own would show here.
    exec("UPDATE KALDO_FIN.TESTE_BOLETO SET CNPJ = '12345678000195', CEP = '79800000'");
    imprime(ex_imprime_boletos_nota_saida_banco_do_brasil);
    ASSERT_EQ(RDprint.lastJob().pages.size(), 1u);
    const auto linhas = RDprint.lastJob().pages[0].grid();
    EXPECT_EQ(rtl::trim(linhas[10]), "CNPJ cedente : 12345678000195");
    // rfind with position 0 tests only whether the line starts with the text; what follows it is
    // left open.
    EXPECT_EQ(rtl::trim(linhas[16]).rfind("79800000 - DOURADOS", 0), 0u) << linhas[16];

    titulos.close();
    imprime(ex_imprime_boletos_nota_saida_bradesco);
    const auto bradesco = RDprint.lastJob().pages[0].grid();
    EXPECT_EQ(rtl::trim(bradesco[10]), "CNPJ cedente: 12345678000195");
    EXPECT_EQ(rtl::trim(bradesco[16]).rfind("79800000 - DOURADOS - MS", 0), 0u) << bradesco[16];
}

TEST_F(Boleto, EmptyTitlesCloseAnEmptyJob)
{
    imprime(ex_imprime_boletos_nota_saida_bradesco);
    // A job is recorded even without titles. The loop accepts a job with no pages as well as one
    // with blank pages.
    ASSERT_EQ(RDprint.jobs().size(), 1u);
    for (const auto& pagina : RDprint.lastJob().pages) EXPECT_TRUE(pagina.lines().empty());
}

TEST_F(Boleto, CancelledSetUpOrPreviewLeavesTheTitlesUnnumbered)
{
    tresTitulos(7);
    // A cancelled set-up must not use up bank numbers, and neither must a preview, which shows the
    // pages with its print button inactive. Both leave every title as insere() stored it.
    setupCancela();
    imprime(ex_imprime_boletos_nota_saida_bradesco);
    EXPECT_EQ(marcas(), (std::vector<std::string>{"31::A", "32::A", "33::A"}));

    setupConfirma(true);
    titulos.close();
    imprime(ex_imprime_boletos_nota_saida_bradesco);
    EXPECT_EQ(RDprint.lastJob().end, print::JobEnd::Previewed);
    EXPECT_EQ(RDprint.lastJob().printButton, print::Inativo);
    EXPECT_EQ(marcas(), (std::vector<std::string>{"31::A", "32::A", "33::A"}));
}

TEST_F(Boleto, BradescoPrintsTheFeeLineOnlyBelowTheMinimum)
{
    // 4471-3 lies below its minimum; 4471-4 equals it.
    tresTitulos(1234);
    // 150 against a minimum of 150 must print no fee line: the comparison is strict. Its number
    // sorts last, so it is the fourth page.
    insere(1234, {{34, "4471-4", 150, 150}});
    imprime(ex_imprime_boletos_nota_saida_bradesco);
    confereGolden(RDprint, "boleto_bradesco.txt");
    const auto& paginas = RDprint.lastJob().pages;
    ASSERT_EQ(paginas.size(), 4u);
    EXPECT_EQ(paginas[0].grid()[12], "");
    EXPECT_EQ(paginas[2].grid()[12], "Taxa Adicional: 4,90");
    EXPECT_EQ(paginas[3].grid()[12], "");
}

class BoletoCooperativa : public Boleto {
protected:
    void observacoes(long long seq, std::vector<std::string> textos)
    {
        // Ids start at ten times the sequence: title 31 gets 311, 312 and so on. More than ten
        // texts run into the range of the next title, so the thirty of title 32 (321 to 350) need
        // title 33 to have none.
        int id = int(seq) * 10;
        for (const auto& t : textos)
            exec("INSERT INTO KALDO_FIN.TITULO_RECEBER_OBSERVACAO (ID_TITULO_RECEBER_OBSERVACAO,"
                 " SEQUENCIAL_TITULO_RECEBER, OBSERVACAO2) VALUES (:id, :seq, :t)",
                 binds({{"id", ++id}, {"seq", seq}, {"t", t}}));
    }
};

TEST_F(BoletoCooperativa, CredinospPrintsTheInvoiceNumbersOfACooperative)
{
    exec("UPDATE KALDO.CONFIG_KALDO SET CODIGO_COOPERATIVA = 3");
    tresTitulos(7);
    observacoes(31, {"101", "102", "103"});
    std::vector<std::string> longas;
    for (int i = 0; i < 30; ++i) longas.push_back(std::to_string(200000 + i));
    // "Nota Fiscal: " has 13 characters, and each six-digit number takes 7 with its slash, less
    // one at the end. The first line holds 55 and the second 111, 166 in all.
    observacoes(32, longas);   // 13 + 30 * 7 - 1 = 222 characters: the last 56 are lost
    imprime(ex_imprime_boletos_nota_saida_credinosp);

    confereGolden(RDprint, "boleto_credinosp.txt");
    const auto& paginas = RDprint.lastJob().pages;
    EXPECT_EQ(paginas[0].runs(15).at(0).text, "Nota Fiscal: 101/102/103");
    EXPECT_TRUE(paginas[0].runs(16).empty());
    EXPECT_EQ(rtl::length(paginas[1].runs(15).at(0).text), 55);
    EXPECT_EQ(rtl::length(paginas[1].runs(16).at(0).text), 111);
    // The third title has no observations, so even the "Nota Fiscal: " label is left out.
    EXPECT_TRUE(paginas[2].runs(15).empty());
    EXPECT_EQ(RDprint.TamanhoQteLPP, print::Oito);
}

TEST_F(BoletoCooperativa, NoInvoiceNumbersWithoutACooperative)
{
    tresTitulos(7);
    observacoes(31, {"101"});
    // A null code and a zero code both mean that there is no cooperative, although the title has
    // an observation to print.
    for (const char* codigo : {"NULL", "0"}) {
        exec(std::string("UPDATE KALDO.CONFIG_KALDO SET CODIGO_COOPERATIVA = ") + codigo);
        titulos.close();
        imprime(ex_imprime_boletos_nota_saida_real);
        EXPECT_TRUE(RDprint.lastJob().pages[0].runs(12).empty()) << codigo;
    }
}

TEST_F(BoletoCooperativa, RealPrintsTheInvoiceNumbersInCondensedType)
{
    exec("UPDATE KALDO.CONFIG_KALDO SET CODIGO_COOPERATIVA = 3");
    tresTitulos(7);
    observacoes(31, {"101", "102", "103"});
    imprime(ex_imprime_boletos_nota_saida_real);
    confereGolden(RDprint, "boleto_real.txt");
}

TEST_F(Boleto, WendalPrintsOnTheCallersPage)
{
    tresTitulos(7);
    // Run only for the page settings it leaves on the component. Wendal prints with them, so the
    // golden file depends on this call coming first. 32 lines at 8 per inch are 4 inches, the same
    // height as 24 lines at 6.
    imprime(ex_imprime_boletos_nota_saida_credinosp);
    titulos.close();
    imprime(ex_impressao_boleto_wendal);
    confereGolden(RDprint, "boleto_wendal.txt");   // second job: 32 lines at 8 lpi, as Credinosp left them

    // Banks set 24 lines again and keep the 8 lines per inch.
    titulos.close();
    imprime(ex_imprime_boletos_nota_saida_real);
    EXPECT_EQ(RDprint.lastJob().pages[0].settings().lines, 24);
    EXPECT_EQ(RDprint.lastJob().pages[0].settings().lpp, print::Oito);
}

TEST_F(Boleto, WendalWithoutTheInterestRateLeavesItsPlaceEmpty)
{
    tresTitulos(7);
    // MORA is not among these columns. This layout accepts that and leaves the place blank while
    // the amount still prints, unlike the bank layout in the next test.
    titulos.sql = {"SELECT NUMERO_PRIMEIRO_BOLETO, SEQUENCIAL_TITULO_RECEBER, DATA_EMISSAO, NUMERO_TITULO,"
                   " DATA_VENCIMENTO, VALOR, NOME_CGC_CLIENTE, ENDERECO, BAIRRO, CEP, CIDADE"
                   " FROM KALDO_FIN.TESTE_BOLETO ORDER BY NUMERO_TITULO"};
    imprime(ex_impressao_boleto_wendal);
    EXPECT_TRUE(RDprint.lastJob().pages[0].runs(9).empty());
    EXPECT_EQ(RDprint.lastJob().pages[0].grid()[6], std::string(63, ' ') + "4.283,47");
}

TEST_F(Boleto, MissingColumnFailsBeforeAnyTitleIsMarked)
{
    tresTitulos(7);
    // Three titles are waiting, so a failure after the first page or the first update would show
    // up as a numbered title in marcas().
    titulos.sql = {"SELECT NUMERO_PRIMEIRO_BOLETO, SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.TESTE_BOLETO"};
    EXPECT_THROW(imprime(ex_imprime_boletos_nota_saida_bradesco), rtl::Exception);
    EXPECT_EQ(marcas(), (std::vector<std::string>{"31::A", "32::A", "33::A"}));
}


// The boleto dialog's titles: the payer's name, a comma and the formatted CNPJ.
TEST_F(Boleto, DialogTitlesNameThePayerWithItsFormattedCnpj)
{
    // The CGC is stored as bare digits here, so the punctuation expected at the end can only come
    // from the select.
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, ENDERECO, NUMERO, CIDADE, UF)"
         " VALUES (3310, 'CASA DE CARNES PAMPA LTDA', '98765432000198', 'RUA DAS PALMEIRAS', '1500', 'DOURADOS', 'MS')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, CODIGO_BANCO) VALUES (2, 'CO', 1)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_CLIENTE)"
         " VALUES (1, 4471, 1, 3310)");
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, ID_ESPECIE_COBRANCA,"
         " CODIGO_CLIENTE) VALUES (31, '4471-1', 100, 2, 3310)");
    // This row joins order, invoice and title; the invoice and the title each name client 3310.
    exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA,"
         " SEQUENCIAL_TITULO_RECEBER) VALUES (1, 1, 31)");
    printing::boleto::textoTitulos(titulos);
    titulos.paramByName("numero_primeiro_boleto").setFloat(7);
    titulos.paramByName("data_base").setDateTime(rtl::DateTime::encode(2026, 12, 15));
    // Bank 0 does not shut out the title, whose kind of collection carries bank code 1.
    titulos.paramByName("banco").setFloat(0);
    titulos.open();
    // Stops the test here when the select finds nothing, before a field is read from an empty
    // result.
    ASSERT_FALSE(titulos.isEmpty());
    EXPECT_EQ(titulos.fieldByName("NOME_CGC_CLIENTE").asString(), "CASA DE CARNES PAMPA LTDA, 98.765.432/0001-98");
}

} // namespace
} // namespace teste
