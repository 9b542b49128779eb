/*
 * Drives one loose-invoice form through its extern "C" entry point, against a test database and a
 * printer object whose pages can be read back. Each printing test inserts invoices and items,
 * selects the invoices by key, prints, and then looks for text at fixed lines. Together the tests
 * pin the boundary between one form and two.
 */
#include <gtest/gtest.h>

#include "NotaAvulsaTeste.h"
#include "framework/shell/EntryPoints.h"

extern "C" void ex_ImpressaoNotaAvulsaSardionsTravuna(void*, void*);

namespace avulsa_teste {
namespace {

class SardionsTravuna : public NotaAvulsaTeste {
protected:
    void imprime() { ex_ImpressaoNotaAvulsaSardionsTravuna(&owner, &printer); }
    int linhaCom(int pg, const std::string& texto)
    {
        auto p = pagina(pg);
        for (std::size_t l = 0; l < p.size(); ++l)
            if (p[l].find(texto) != std::string::npos) return int(l) + 1;
        return 0;
    }
};

TEST_F(SardionsTravuna, EntryPointIsTheTablesLooseInvoiceEntry)
{
    const auto* e = shell::entradaImpressao("ex_ImpressaoNotaAvulsaSardionsTravuna");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->rotina, "ImpressaoNotaAvulsaSardionsTravuna");
}

TEST_F(SardionsTravuna, ThirtyThirdLineGoesToASecondForm)
{
    insere({.seq = 1, .empresa = 3, .totalProdutos = 330, .valorTotal = 330,
            .observacoesAdicionais = "ENTREGA AGENDADA"});
    itens(1, std::vector<Item>(33, Item{.quantidade = 1, .unitario = 10, .total = 10}));
    titulos(1, {{"PROV-1", "15/01/2027", 165}, {"PROV-2", "15/02/2027", 165}});
    seleciona({1});
    imprime();
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    confereGolden("sardions_travuna.txt");
    EXPECT_EQ(linhaCom(1, "A TRANSPORTAR....           320,00"), 56);
    EXPECT_EQ(linhaCom(2, "DE TRANSPORTE....           320,00"), 24);
    EXPECT_NE(pagina(2)[24].find("PICANHA"), std::string::npos);   // line 25
    EXPECT_EQ(linhaCom(1, "TREZENTOS E TRINTA REAIS"), 19);
    EXPECT_EQ(linhaCom(1, "PROV-2"), 19);
    EXPECT_EQ(linhaCom(2, "MERCADORIA PRODUZIDA POR SEM INSPECAO LTDA SIF"), 71);   // null SIF still prints
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "I");
}

TEST_F(SardionsTravuna, ThirtyTwoLinesFitOneForm)
{
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (4, 'KESTOV')");
    insere({.seq = 1, .empresa = 4});   // no hand-over: company 4 prints here
    itens(1, std::vector<Item>(32));
    seleciona({1});
    imprime();
    EXPECT_EQ(printer.lastJob().pages.size(), 1u);
    EXPECT_EQ(linhaCom(1, "PICANHA"), 24);
}

} // namespace
} // namespace avulsa_teste
