#include <gtest/gtest.h>

#include "NotaContinuadaFixture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

extern "C" void ex_impressao_nota_saida_cralvin(void*);

namespace teste {
namespace {

class CralvinQuimica : public NotaContinuada {
protected:
    CralvinQuimica()
    {
        janela.Q_Item_Nota_Frig.sql = {"SELECT I.*, 10 ALIQUOTA_IPI, ROUND(I.TOTAL_ITEM / 10, 2) VALOR_IPI",
                                       "  FROM KALDO_MAT.TESTE_ITEM_NOTA I",
                                       " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY ORDEM"};
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE, IMPRIME_FRETE_NOTA, PERCENTUAL_BASE)"
             " VALUES (6, '3', 1, 0)");
        janela.PrintDialog1.onExecute = [this] {
            ++dialogos;
            return confirma;
        };
    }
    int dialogos = 0;
    bool confirma = true;
};

// The list stands on the chemical company's invoice: its form prints the whole key list.
TEST_F(CralvinQuimica, TakesOverTheRunForCompanySix)
{
    insere({.seq = 1, .numero = 7001, .empresa = 6, .frete = 95});
    std::vector<Item> l;
    for (long long c = 500; c < 515; ++c) l.push_back(produto(c, 25));
    l.push_back({.descricao = "NUMERO DO LACRE..........:  ."});
    l.push_back({.descricao = "NUMERO DO LACRE..........:  884512"});
    itens(1, l);
    titulo(11, 1, 1, "7001-1", "15/01/2027", 200);
    titulo(12, 1, 1, "7001-2", "15/02/2027", 200);
    insere({.seq = 2, .numero = 7002, .empresa = 1});
    itens(2, {produto(101, 400)});
    titulo(21, 2, 2, "7002-1", "20/01/2027", 400);
    seleciona({1, 2});

    EXPECT_THROW(imprime(ex_impressao_nota_saida_cralvin), rtl::Abort);
    EXPECT_EQ(dialogos, 1);
    const auto& jobs = janela.RDprint.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(janela.RDprint.TamanhoQteColunas, 166);
    // Sixteen counted rows: 15 and 1; the point seal is neither counted nor printed.
    ASSERT_EQ(jobs[0].pages.size(), 2u);
    confereGolden(janela.RDprint, "cralvin_quimica.txt");
    // The sheet label overlaps the due dates on this form.
    EXPECT_EQ(rtl::trim(linha(jobs[0].pages[1], 56)),
              "Data Vencimento:  / 15/01/2027 / 15/02/2Folha 02 / 02");
    EXPECT_EQ(rtl::trim(linha(jobs[1].pages[0], 56)), "Data Vencimento: 20/01/2027");
    auto r = query("SELECT SITUACAO, SERIE FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].string(), "I");
    EXPECT_EQ(r.rows[0][1].string(), "3");
    EXPECT_EQ(r.rows[1][1].string(), "2");
}

// One due date for several titles is still the list form; one title or none, the plain form.
TEST_F(CralvinQuimica, DueDatesListEveryTitleOfADate)
{
    insere({.seq = 1, .numero = 7001, .empresa = 6});
    itens(1, {produto(500)});
    titulo(11, 1, 1, "7001-1", "15/01/2027", 200);
    titulo(12, 1, 1, "7001-2", "15/01/2027", 200);
    insere({.seq = 2, .numero = 7002, .empresa = 6});
    itens(2, {produto(500)});
    seleciona({1, 2});
    EXPECT_THROW(imprime(ex_impressao_nota_saida_cralvin), rtl::Abort);
    const auto& jobs = janela.RDprint.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(rtl::trim(linha(jobs[0].pages[0], 56)), "Data Vencimento:  / 15/01/2027");
    EXPECT_EQ(rtl::trim(linha(jobs[1].pages[0], 56)), "Data Vencimento:");
}

// The point seal as the item query's first row is printed, though not counted; a full last
// sheet is closed and the totals go on a sheet of their own.
TEST_F(CralvinQuimica, PointSealAndFullLastSheet)
{
    struct Caso {
        const char* nome;
        bool selo;
        int produtos;
        std::size_t folhas;
        const char* linha20;
    } casos[] = {
        {"selo primeiro", true, 15, 1, "NUMERO DO LACRE..........:  ."},
        {"ultima folha cheia", false, 29, 3, "NCM:"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM KALDO_MAT.NOTA_SAIDA");
        exec("DELETE FROM KALDO_MAT.TESTE_CABECALHO_NOTA");
        exec("DELETE FROM KALDO_MAT.TESTE_ITEM_NOTA");
        exec("DELETE FROM KALDO_VEN.PEDIDO");
        exec("DELETE FROM KALDO_VEN.CONTA_CORRENTE_ENTIDADE");
        insere({.seq = 1, .numero = 7001, .empresa = 6});
        std::vector<Item> l;
        if (c.selo) l.push_back({.descricao = "NUMERO DO LACRE..........:  ."});
        for (int k = 0; k < c.produtos; ++k) l.push_back(produto(500 + k));
        itens(1, l);
        seleciona({1});
        EXPECT_THROW(imprime(ex_impressao_nota_saida_cralvin), rtl::Abort);
        const auto& pag = janela.RDprint.lastJob().pages;
        ASSERT_EQ(pag.size(), c.folhas);
        EXPECT_EQ(rtl::trim(linha(pag.back(), 20)).substr(0, std::string(c.linha20).size()), c.linha20);
        if (c.folhas > 1) {
            EXPECT_NE(linha(pag.back(), 56).find("Folha 03 / 03"), std::string::npos);
        }
    }
}

// The freight kind is the item query's last row's, also of a point seal the rows skip: with
// the freight not printed by the parameters and that row of no kind, the box shows "0,00".
TEST_F(CralvinQuimica, FreightKindOfTheLastRowEvenASkippedSeal)
{
    insere({.seq = 1, .numero = 7001, .empresa = 6, .frete = 95});
    exec("INSERT INTO KALDO_MAT.TESTE_FRETE_NOTA VALUES (1, 1, 95, 12)");
    struct Caso {
        const char* nome;
        bool selo;
        const char* caixa;
    } casos[] = {{"produto por ultimo", false, "95,00"}, {"selo por ultimo", true, "0,00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM KALDO_MAT.TESTE_ITEM_NOTA");
        std::vector<Item> l{produto(500)};
        if (c.selo) l.push_back({.descricao = "NUMERO DO LACRE..........:  ."});
        itens(1, l);
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'F'");
        seleciona({1});
        EXPECT_THROW(imprime(ex_impressao_nota_saida_cralvin), rtl::Abort);
        EXPECT_EQ(rtl::trim(linha(janela.RDprint.lastJob().pages.at(0), 41)).substr(0, std::string(c.caixa).size()),
                  c.caixa);
    }
}

TEST_F(CralvinQuimica, CancelledDialogPrintsAndMarksNothing)
{
    confirma = false;
    insere({.seq = 1, .numero = 7001, .empresa = 6});
    itens(1, {produto(500)});
    seleciona({1});
    EXPECT_THROW(imprime(ex_impressao_nota_saida_cralvin), rtl::Abort);
    EXPECT_TRUE(janela.RDprint.jobs().empty());
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "F");
}

// Standing on another company, the Cralvin form prints every invoice, company 6 too.
TEST_F(CralvinQuimica, OtherCompanyUnderTheCursorKeepsTheCralvinForm)
{
    insere({.seq = 1, .numero = 1});
    itens(1, {produto(500)});
    insere({.seq = 2, .numero = 2, .empresa = 6});
    itens(2, {produto(500)});
    seleciona({1, 2});
    imprime(ex_impressao_nota_saida_cralvin);
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(janela.RDprint.jobs().size(), 2u);
    EXPECT_EQ(janela.RDprint.TamanhoQteColunas, 96);
}

} // namespace
} // namespace teste
