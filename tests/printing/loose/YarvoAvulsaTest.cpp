/*
 * Prints loose invoices through the exported Yarvo entry point and checks page breaks, line
 * positions and the status left in NOTA_SAIDA. A test inserts its rows, selects the invoice and
 * calls imprime, which hands the fixture's window and printer to the routine; the checks then read
 * the printed pages or the database. The print dialog is answered from a flag of the fixture, so a
 * test can refuse it before printing.
 */
#include <gtest/gtest.h>

#include "NotaAvulsaTeste.h"
#include "framework/shell/EntryPoints.h"

extern "C" void ex_impressao_nota_avulsa_yarvo(void*, void*);

namespace avulsa_teste {
namespace {

class YarvoAvulsa : public NotaAvulsaTeste {
protected:
    // The lambda reads confirmar when the dialog runs, so a test may still change the flag after
    // construction.
    YarvoAvulsa() { janela.PrintDialog1.onExecute = [this] { return confirmar; }; }
    void imprime() { ex_impressao_nota_avulsa_yarvo(&janela, &printer); }
    int linhaCom(int pg, const std::string& texto)
    {
        auto p = pagina(pg);
        for (std::size_t l = 0; l < p.size(); ++l)
            if (p[l].find(texto) != std::string::npos) return int(l) + 1;
        return 0;
    }
    printing::JanelaNotaAvulsa janela;
    bool confirmar = true;
};

TEST_F(YarvoAvulsa, EntryPointIsTheTablesLooseInvoiceEntry)
{
    const auto* e = shell::entradaImpressao("ex_impressao_nota_avulsa_yarvo");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->rotina, "Impressao_Nota_Avulsa_Yarvo");
}

TEST_F(YarvoAvulsa, EighteenRowsCarryOverAndTheObservationFollowsTheItems)
{
    insere({.seq = 1, .totalProdutos = 180, .valorTotal = 180,
            .observacoesCorpo = "ENTREGAR NA DOCA 3\r\nAGENDAR COM ANTECEDENCIA",
            .observacoesAdicionais = std::string(79, 'A') + std::string(21, 'B')});
    // Sixteen rows of 10,00 and the CX row make the 170,00 carried over; the eighteenth row
    // completes the 180,00.
    std::vector<Item> v(16, Item{.quantidade = 1, .unitario = 10, .total = 10});
    v.push_back({.produto = "2305", .descricao = "CONTRA FILE", .quantidade = 3, .unitario = 10, .total = 10,
                 .unidade = "CX"});
    v.push_back({.produto = "2305", .descricao = "ULTIMO ITEM", .quantidade = 1, .unitario = 10, .total = 10});
    itens(1, v);
    tributacao(1, "5101", 100, 12, 12, "VENDA");
    tributacao(1, "5102", 80, 7, 5.6, "REVENDA");
    seleciona({1});
    imprime();
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    confereGolden("yarvo_avulsa.txt");
    EXPECT_EQ(linhaCom(1, "A TRANSPORTAR....    170,00"), 36);
    EXPECT_EQ(linhaCom(1, "******"), 42);
    EXPECT_NE(linhaCom(1, "Valor Total: 180,00"), 0);
    EXPECT_EQ(linhaCom(2, "DE TRANSPORTE .....  170,00"), 19);
    EXPECT_EQ(linhaCom(2, "ULTIMO ITEM"), 20);
    EXPECT_EQ(pagina(2)[20], "ENTREGAR NA DOCA 3");
    EXPECT_EQ(pagina(2)[21], "AGENDAR COM ANTECEDENCIA");
    EXPECT_EQ(pagina(1)[34].substr(93, 7), "    003");   // CX: quantity at column 94
    EXPECT_EQ(pagina(2)[56], std::string(79, 'A'));       // after two taxation lines
    EXPECT_EQ(pagina(2)[57], std::string(21, 'B'));
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "I");
}

TEST_F(YarvoAvulsa, SeventeenRowsFitOneForm)
{
    insere({.seq = 1});
    itens(1, std::vector<Item>(17));
    seleciona({1});
    imprime();
    EXPECT_EQ(printer.lastJob().pages.size(), 1u);
    EXPECT_EQ(linhaCom(1, "PICANHA"), 19);
}

TEST_F(YarvoAvulsa, CancelledDialogPrintsNothing)
{
    insere({.seq = 1});
    seleciona({1});
    confirmar = false;
    imprime();
    EXPECT_TRUE(printer.jobs().empty());
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "F");
}

TEST_F(YarvoAvulsa, CarrierDocumentByItsEntityType)
{
    // The new entity gives the type 'J' but no document number, so the expected number has to come
    // from elsewhere than this row.
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_ENTIDADE) VALUES (9, 'TRANSP', 'J')");
    exec("UPDATE KALDO_VEN.TRANSPORTADORA SET ID_ENTIDADE = 9");
    insere({.seq = 1});
    seleciona({1});
    imprime();
    EXPECT_EQ(pagina()[46].substr(127), "98.765.432/0001-98");
}

// The form reads nothing of the company's fiscal row: an invoice of a company without one
// prints and is marked all the same.
TEST_F(YarvoAvulsa, CompanyWithoutFiscalRowStillPrints)
{
    insere({.seq = 1, .numero = 777, .empresa = 8});
    seleciona({1});
    imprime();
    ASSERT_EQ(printer.lastJob().pages.size(), 1u);
    EXPECT_EQ(pagina()[2].substr(143), "000777");
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "I");
}

} // namespace
} // namespace avulsa_teste
