/*
 * Covers the QuenlorNorte and Drubix forms, which share the print-time numbering and the
 * carry-over scheme but differ in line positions and in how many items fit. The tests write one
 * invoice, mostly through notaCom, call an entry point directly with the window and the printer,
 * and then check the last job and the stored number. The constructor makes the dialog confirm and
 * turns on numbering from the company's counter.
 */
#include <gtest/gtest.h>

#include "NotaAvulsaTeste.h"
#include "framework/shell/EntryPoints.h"

extern "C" void ex_impressao_nota_avulsa_quenlornorte(void*, void*);
extern "C" void ex_impressao_nota_avulsa_drubix(void*, void*);

namespace avulsa_teste {
namespace {

class DesenhoQuenlor : public NotaAvulsaTeste {
protected:
    DesenhoQuenlor()
    {
        janela.PrintDialog1.onExecute = [] { return true; };
        exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0");
    }
    // Gives the 1-based form line of the first match and 0 when there is none.
    int linhaCom(int pg, const std::string& texto)
    {
        auto p = pagina(pg);
        for (std::size_t l = 0; l < p.size(); ++l)
            if (p[l].find(texto) != std::string::npos) return int(l) + 1;
        return 0;
    }
    // One invoice with `n` one-line items of 10,00 and a last item "CONTRA FILE".
    void notaCom(int n)
    {
        // Number 0 leaves the numbering to the print run. Each item is worth 10,00, so the header
        // totals are 10 x n; for n = 12 that is 120,00, with a 12% tax of 14,40.
        insere({.seq = 1, .numero = 0, .totalProdutos = 10.0 * n, .valorTotal = 10.0 * n,
                .observacoesCorpo = "PEDIDO 4471", .observacoesAdicionais = "CONSERVAR RESFRIADO"});
        // n must be at least 1: the cast of n - 1 to an unsigned size would turn a negative count
        // into a huge one.
        std::vector<Item> v(std::size_t(n - 1), Item{.quantidade = 1, .peso = 1.25, .unitario = 10, .total = 10});
        v.push_back({.produto = "2305", .descricao = "CONTRA FILE", .quantidade = 1, .peso = 1.25, .unitario = 10,
                     .total = 10});
        itens(1, v);
        tributacao(1, "5101", 10.0 * n, 12, 1.2 * n, "VENDA");
        seleciona({1});
    }
    printing::JanelaNotaAvulsa janela;
};

TEST_F(DesenhoQuenlor, EntryPointsAreTheTablesLooseInvoiceEntries)
{
    for (auto [nome, rotina] : {std::pair{"ex_impressao_nota_avulsa_quenlornorte", "Impressao_Nota_Avulsa_QuenlorNorte"},
                                std::pair{"ex_impressao_nota_avulsa_drubix", "Impressao_Nota_Avulsa_Drubix"}}) {
        const auto* e = shell::entradaImpressao(nome);
        ASSERT_NE(e, nullptr) << nome;
        EXPECT_EQ(e->rotina, rotina);
    }
}

TEST_F(DesenhoQuenlor, QuenlorNorteCarriesAfterElevenLines)
{
    // Eleven items stay on the first form and carry 11 x 10,00 = 110,00. The twelfth, CONTRA FILE,
    // comes right below the brought-forward line.
    notaCom(12);
    ex_impressao_nota_avulsa_quenlornorte(&janela, &printer);
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    confereGolden("quenlornorte_avulsa.txt");
    EXPECT_EQ(linhaCom(1, "A TRANSPORTAR....    110,00"), 33);
    EXPECT_EQ(linhaCom(2, "DE TRANSPORTE .....  110,00"), 22);
    EXPECT_EQ(linhaCom(2, "CONTRA FILE"), 23);
    EXPECT_EQ(campo("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA"), "1401");
}

TEST_F(DesenhoQuenlor, DrubixCarriesAfterFourteenLines)
{
    // Drubix holds fourteen items on the first form, so 140,00 is carried and the fifteenth moves
    // on.
    notaCom(15);
    ex_impressao_nota_avulsa_drubix(&janela, &printer);
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    confereGolden("drubix_avulsa.txt");
    EXPECT_EQ(linhaCom(1, "A TRANSPORTAR....    140,00"), 34);
    EXPECT_EQ(linhaCom(2, "DE TRANSPORTE .....  140,00"), 20);
    EXPECT_EQ(linhaCom(2, "CONTRA FILE"), 21);
    EXPECT_NE(pagina(2)[20].find("   1,3"), std::string::npos);   // weight with one decimal
}

TEST_F(DesenhoQuenlor, FormCountsOfBothLayouts)
{
    struct Caso { void (*entrada)(void*, void*); int itens; std::size_t formas; };
    // Each layout is tried with a full first form and with a full second one. After the
    // brought-forward line QuenlorNorte has 10 lines left (23 to 32) and Drubix 13 (21 to 33), so
    // 11 + 10 = 21 and 14 + 13 = 27 items fill two forms exactly and still open a third.
    for (Caso c : {Caso{ex_impressao_nota_avulsa_quenlornorte, 11, 1}, Caso{ex_impressao_nota_avulsa_quenlornorte, 21, 3},
                   Caso{ex_impressao_nota_avulsa_drubix, 14, 1}, Caso{ex_impressao_nota_avulsa_drubix, 27, 3}}) {
        // The same sequence number is inserted for every case, so the previous invoice and its
        // items have to go first.
        exec("DELETE FROM KALDO_MAT.NOTA_SAIDA");
        exec("DELETE FROM KALDO_MAT.ITEM_NOTA_SERVICO");
        insere({.seq = 1});
        itens(1, std::vector<Item>(std::size_t(c.itens)));
        seleciona({1});
        c.entrada(&janela, &printer);
        EXPECT_EQ(printer.lastJob().pages.size(), c.formas) << c.itens;
    }
}

TEST_F(DesenhoQuenlor, LongNumbersPrintInFull)
{
    exec("UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 1999999");
    insere({.seq = 1, .numero = 0});
    seleciona({1});
    ex_impressao_nota_avulsa_drubix(&janela, &printer);
    EXPECT_EQ(campo("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA"), "2000000");
    EXPECT_EQ(pagina()[3].substr(85), "2000000");
}

TEST_F(DesenhoQuenlor, DrubixAddressFromTheRuralProperty)
{
    exec("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, ENDERECO, NUMERO, BAIRRO, CEP, "
         "INSCRICAO_PRODUTOR) VALUES (7, 'FAZENDA SANTA CLARA', 'ESTRADA MUNICIPAL', 'KM 12', 'ZONA RURAL', "
         "'13900-000', 'P-123')");
    insere({.seq = 1, .propriedade = 7});
    seleciona({1});
    ex_impressao_nota_avulsa_drubix(&janela, &printer);
    auto p = pagina();
    EXPECT_EQ(p[13].substr(1, 19), "FAZENDA SANTA CLARA");
    EXPECT_EQ(p[13].substr(51, 10), "ZONA RURAL");
}

} // namespace
} // namespace avulsa_teste
