/*
 * Exercises three related invoice forms, one of which can hand the whole run to a sibling, and
 * checks numbering, titles and the limits of the boxes on the page. The fixture sets up three
 * companies, two of them with sequences of their own, plus the price, classification and driver
 * rows the forms draw on. nota builds one invoice that fills nearly all parts of a form for the
 * golden files, while the tests of limits build smaller invoices by hand. Data, selection and
 * dialog answers must be in place before imprime.
 */
#include <gtest/gtest.h>

#include "Impressao.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

extern "C" {
void ex_impressao_nota_saida_velmora(void*);
void ex_impressao_nota_saida_velmora_kestov(void*);
void ex_impressao_nota_saida_velmora_ombrel(void*);
}

namespace teste {
namespace {

class Velmora : public Impressao {
protected:
    Velmora()
    {
        // Matches the 3 in the second column of the TESTE_PAUTA rows; with another table number
        // those prices would not belong to the configured table.
        exec("UPDATE KALDO.CONFIG_KALDO SET TABELA_PAUTA = 3");
        exec("INSERT INTO KALDO_MAT.TESTE_EMPRESA_NOTA VALUES (1, 'FRIGORIFICO VELMORA S/A', '1234')");
        exec("INSERT INTO KALDO_MAT.TESTE_EMPRESA_NOTA VALUES (4, 'VELMORA KESTOV LTDA', '2345')");
        exec("INSERT INTO KALDO_MAT.TESTE_EMPRESA_NOTA VALUES (5, 'VELMORA OMBREL LTDA', NULL)");
        // The sequence holds the last number used, so company 4 prints 4411 next and company 5
        // prints 881.
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (4, 4410)");
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (5, 880)");
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (9, 'JOAO DA SILVA')");
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_MOTORISTA) VALUES (77, 9)");
        exec("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, CODIGO_NCM) VALUES (1, 'A', '02013000')");
        exec("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, CODIGO_NCM) VALUES (2, 'B', '02023000')");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, ID_CLASSIFICACAO_FISCAL) VALUES (101, '101', 1)");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, ID_CLASSIFICACAO_FISCAL) VALUES (2305, '2305', 2)");
        // The pauta price of product 101 is above what it was sold for.
        exec("INSERT INTO KALDO_MAT.TESTE_PAUTA VALUES (101, 3, 41.5)");
        // Product 2305 is the opposite case: its pauta price of 20 lies below the 24.50 it is sold
        // for.
        exec("INSERT INTO KALDO_MAT.TESTE_PAUTA VALUES (2305, 3, 20)");
    }

    // An invoice with products, a discount, a two-line body text, an observation of 200
    // characters, freight, six titles, the ICMS summary, classifications and the driver.
    void nota(long long seq, int empresa)
    {
        insere({.seq = seq, .empresa = empresa, .frete = 180});
        // The amounts fit together: 9,994.95 + 2,946.13 - 90.68 gives 12,850.40, the base in the
        // ICMS summary below, and with the freight of 180 it gives 13,030.40, the sum the first
        // test expects in words.
        itens(seq, {{.codigo = 101, .descricao = "PICANHA BOVINA RESFRIADA EMBALADA A VACUO PECA INTEIRA", .peso = 250.5,
                     .unitario = 39.9, .total = 9994.95, .quantidade = 25},
                    {.codigo = 2305, .descricao = "CONTRA FILE BOVINO", .peso = 120.25, .unitario = 24.5,
                     .total = 2946.13, .quantidade = 12, .unidadeFaturamento = "CX"},
                    {.descricao = "DESCONTO CONCEDIDO.......:  0,70%", .total = 90.68},
                    {.observacao = "ENTREGAR NA DOCA 3\r\nAGENDAR COM ANTECEDENCIA"}});
        observacao(seq, std::string(150, 'A') + std::string(50, 'B'));
        // The title ids stay distinct between invoices because t is below 10: invoice 1 gets 11 to
        // 16 and invoice 2 gets 21 to 26.
        for (int t = 1; t <= 6; ++t)
            titulo(seq * 10 + t, seq, seq, "PROV-" + std::to_string(t), "15/01/2027", 2165.07);
        // These rows tie the invoice to its products and, through PRODUTO, to their tax
        // classifications. The id seq * 10000 + prod is unique while product codes stay below
        // 10000, for example 12305 for invoice 1 and product 2305.
        for (long long prod : {101, 2305})
            exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA,"
                 " SEQUENCIAL_PRODUTO) VALUES (:id, :seq, :prod)",
                 binds({{"id", seq * 10000 + prod}, {"seq", seq}, {"prod", prod}}));
        exec("INSERT INTO KALDO_MAT.TESTE_RESUMO_NOTA VALUES (:seq, '6101', 12850.4, 12, 1542.05, 'VENDA INTERESTADUAL')",
             binds({{"seq", seq}}));
    }
};

TEST_F(Velmora, PrintsTheVelmoraForm)
{
    nota(1, 1);
    seleciona({1});
    imprime(ex_impressao_nota_saida_velmora);
    confereGolden(janela.RDprint, "velmora.txt");
    EXPECT_EQ(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA").integer(), 123);
    EXPECT_EQ(janela.extenso, "TREZE MIL E TRINTA REAIS E QUARENTA CENTAVOS");
    // All six titles are renumbered; only five have room on the form.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO LIKE '123-%'").integer(), 6);
}

// The invoice under the window's cursor decides the form for the whole run; the
// run ends silently after the sibling routine has printed and marked.
TEST_F(Velmora, CompanyFourIsHandedToKestov)
{
    nota(1, 4);
    nota(2, 1);
    seleciona({1, 2});
    // The exception is the normal end of a run that was handed over; the checks that follow show
    // that both invoices were printed all the same.
    EXPECT_THROW(imprime(ex_impressao_nota_saida_velmora), rtl::Abort);
    ASSERT_EQ(janela.RDprint.jobs().size(), 2u);
    EXPECT_EQ(janela.RDprint.jobs()[0].pages[0].settings().lines, 96);
    confereGolden(janela.RDprint, "velmora_kestov.txt");
    auto r = query("SELECT NOTA_SAIDA, SITUACAO FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    // Only the form follows the first invoice. Each number still comes from the invoice's own
    // company: 4410 + 1 for company 4 and 122 + 1 for company 1.
    EXPECT_EQ(r.rows[0][0].integer(), 4411);
    EXPECT_EQ(r.rows[1][0].integer(), 123);
    EXPECT_EQ(r.rows[1][1].string(), "I");
}

TEST_F(Velmora, PrintsTheOmbrelForm)
{
    // Here the sibling routine is called directly, so the invoice does not pass through the entry
    // point that chooses the form.
    nota(1, 5);
    seleciona({1});
    imprime(ex_impressao_nota_saida_velmora_ombrel);
    confereGolden(janela.RDprint, "velmora_ombrel.txt");
    EXPECT_EQ(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA").integer(), 881);
}

// Seventeen products, an observation in two slices and the freight line fill the 20
// lines; one slice more stops the run before the invoice is marked.
TEST_F(Velmora, TwentyItemLinesPrintTwentyOneStop)
{
    for (long long seq : {1, 2}) {
        insere({.seq = seq, .frete = 10});
        itens(seq, std::vector<Item>(17, Item{.codigo = 101, .descricao = "PICANHA", .peso = 1, .unitario = 1, .total = 1}));
        observacao(seq, std::string(200, 'X'));
    }
    // An extra observation row for invoice 2 alone: 17 + 2 + 1 + 1 = 21 lines, against 20 for
    // invoice 1.
    exec("INSERT INTO KALDO_MAT.TESTE_OBSERVACAO_NOTA VALUES (2, 2, 'UMA LINHA A MAIS')");
    seleciona({1, 2});
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(ex_impressao_nota_saida_velmora_kestov), rtl::Abort);
    // The queued answer was used up, which shows that the message did appear before the abort.
    EXPECT_TRUE(ui.scriptDone());
    auto r = query("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].string(), "I");
    EXPECT_EQ(r.rows[1][0].string(), "F");
}

// Thirteen products above their pauta price: twelve print in three columns of four.
// Nine tax classifications: eight print on two lines.
TEST_F(Velmora, PautaAndClassificationsKeepToTheirBoxes)
{
    insere({.seq = 1});
    std::vector<Item> lista;
    // Codes run from 500 to 512, all sold at 10 against a pauta price of 11, so all thirteen
    // qualify for the box.
    for (int k = 0; k < 13; ++k) {
        long long cod = 500 + k;
        lista.push_back({.codigo = cod, .descricao = "CORTE", .peso = 1, .unitario = 10, .total = 10});
        exec("INSERT INTO KALDO_MAT.TESTE_PAUTA VALUES (:p, 3, 11)", binds({{"p", cod}}));
        exec("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, CODIGO_NCM) VALUES (:id, :c, '0201')",
             binds({{"id", 100 + k}, {"c", "C" + std::to_string(k)}}));
        // The first nine products get a classification each and the last four share the first one,
        // which leaves nine distinct codes, C0 to C8, on the invoice.
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, ID_CLASSIFICACAO_FISCAL) VALUES (:p, :id)",
             binds({{"p", cod}, {"id", k < 9 ? 100 + k : 100}}));
        exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO)"
             " VALUES (:p, 1, :p)",
             binds({{"p", cod}}));
    }
    itens(1, lista);
    seleciona({1});
    imprime(ex_impressao_nota_saida_velmora);
    auto grade = janela.RDprint.lastJob().pages[0].grid();
    EXPECT_EQ(grade[71].substr(1, 13), "Pauta Fiscal:");
    for (int l = 74; l <= 77; ++l)
        for (int c : {2, 26, 50}) EXPECT_EQ(rtl::trim(grade[l - 1].substr(c - 1, 7)).substr(0, 1), "5") << l << ":" << c;
    // 512 is the code of the thirteenth product. The blanks around it keep the search from
    // matching digits inside a longer number.
    for (int l = 72; l <= 78; ++l) EXPECT_EQ(grade[l - 1].find("  512 "), std::string::npos) << l;
    int classificacoes = 0;
    for (int l : {77, 78})
        for (int c : {84, 100, 116, 132})
            if (grade[l - 1].size() > std::size_t(c) && grade[l - 1][c - 1] == 'C') ++classificacoes;
    EXPECT_EQ(classificacoes, 8);
}

TEST_F(Velmora, PreviewLeavesTitlesAndSequenceAlone)
{
    nota(1, 4);
    seleciona({1});
    setupConfirma(true);
    imprime(ex_impressao_nota_saida_velmora_kestov);
    EXPECT_EQ(janela.RDprint.lastJob().end, print::JobEnd::Previewed);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO LIKE 'PROV-%'").integer(), 6);
    // Still the starting value, so the preview drew no number, and the invoice's own number stays
    // null.
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 4").integer(), 4410);
    EXPECT_TRUE(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA").isNull());
}

} // namespace
} // namespace teste
