// Loose invoices on the Zentrel and Corvash forms: two item areas, continuation forms,
// the preview, and the marking after a print from it.
#include <gtest/gtest.h>

#include "NotaAvulsaTeste.h"
#include "platform/rtl/Text.h"

extern "C" void ex_impressao_nota_avulsa_zentrel(void*, void*);
extern "C" void ex_impressao_nota_avulsa_corvash(void*, void*);

namespace avulsa_teste {
namespace {

class ZentrelAvulsa : public NotaAvulsaTeste {
protected:
    ZentrelAvulsa()
    {
        setupConfirma(true);   // the clerk keeps the preview the layout asks for
        janela.PrintDialog1.onExecute = [this] { return confirmar; };
    }
    void imprime(void (*entrada)(void*, void*)) { entrada(&janela, &printer); }
    std::string linha(int pagina_, int l) const { return pagina(pagina_).at(std::size_t(l - 1)); }

    printing::JanelaNotaAvulsa janela;
    bool confirmar = true;
};

// Products and services in their areas, the retained tax summed, golden page; the preview
// closed without printing leaves the invoice as it was.
TEST_F(ZentrelAvulsa, ProductsAndServicesInThePreviewUnmarked)
{
    insere({.seq = 1, .totalProdutos = 300, .valorTotal = 2300, .observacoesCorpo = "ENTREGA NA DOCA 3",
            .observacoesAdicionais = "PEDIDO DO CLIENTE 4471"});
    std::vector<Item> v = produtos(3);
    v.push_back(servico("FRETE REFRIGERADO ATE O CENTRO DE DISTRIBUICAO", 1000, 1.5));
    v.push_back(servico("DESCARGA", 1000, 1.5));
    itens(1, v);
    titulos(1, {{"PROV-1", "15/01/2027", 1150}, {"PROV-2", "15/02/2027", 1150}});
    seleciona({1});
    imprime(ex_impressao_nota_avulsa_zentrel);
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_EQ(printer.lastJob().end, print::JobEnd::Previewed);
    confereGolden("zentrel_avulsa.txt");
    EXPECT_NE(linha(1, 41).find("Imposto de Renda Retido na Fonte 15,00"), std::string::npos);
    EXPECT_NE(linha(1, 43).find("Imposto de Renda Retido na Fonte 30,00"), std::string::npos);
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "F");
}

// Ten products fit the first form; the eleventh goes on to a continuation form.
TEST_F(ZentrelAvulsa, EleventhProductOpensAContinuationForm)
{
    insere({.seq = 1});
    itens(1, produtos(11));
    seleciona({1});
    imprime(ex_impressao_nota_avulsa_zentrel);
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    EXPECT_EQ(linha(1, 35).substr(27, 21), "A TRANSPORTAR....    ");
    EXPECT_EQ(linha(1, 47).substr(1, 10), std::string(10, '*'));
    EXPECT_EQ(linha(2, 25).substr(7, 20), "DE TRANSPORTE ..... ");
    EXPECT_NE(linha(2, 26).find("PICANHA 11"), std::string::npos);
    EXPECT_FALSE(rtl::trim(linha(2, 18).substr(73)).empty());   // the server's time
}

// Printed from the preview, the invoice is marked; a second run prints it again unchanged.
TEST_F(ZentrelAvulsa, MarkedOnlyWhenPrintedFromThePreview)
{
    insere({.seq = 1});
    itens(1, produtos(1));
    seleciona({1});
    suporte::PreviaDeTeste previa(true);
    imprime(ex_impressao_nota_avulsa_zentrel);
    EXPECT_TRUE(printer.lastJobPrinted());
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "I");
}

// A service row is read from the items alone: a product code that two products share does not
// print it twice.
TEST_F(ZentrelAvulsa, AServiceRowPrintsOnceWhateverItsProductCode)
{
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (990, '101', 'PICANHA')");
    insere({.seq = 1});
    Item s = servico("DESCARGA", 1000);
    s.produto = "101";
    itens(1, {s});
    seleciona({1});
    imprime(ex_impressao_nota_avulsa_zentrel);
    ASSERT_EQ(printer.lastJob().pages.size(), 1u);
    EXPECT_NE(linha(1, 39).find("DESCARGA"), std::string::npos);
    EXPECT_EQ(linha(1, 40).find("DESCARGA"), std::string::npos);
}

using CorvashAvulsa = ZentrelAvulsa;

TEST_F(CorvashAvulsa, WideFormWithStubAndContinuation)
{
    insere({.seq = 1, .observacoesAdicionais = std::string(60, 'A') + std::string(70, 'B')});
    itens(1, produtos(11));
    seleciona({1});
    imprime(ex_impressao_nota_avulsa_corvash);
    confereGolden("corvash_avulsa.txt");
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    EXPECT_EQ(linha(1, 41).substr(27, 21), "A TRANSPORTAR....    ");
    EXPECT_EQ(linha(2, 31).substr(7, 20), "DE TRANSPORTE ..... ");
    EXPECT_EQ(linha(2, 83).substr(25), std::string(60, 'B'));
}

// The product query brings each ICMS-group observation as a row of its own: it prints
// nothing among the items and moves the lower part down by one line.
TEST_F(CorvashAvulsa, GroupObservationRowTakesALineBelowTheItems)
{
    insere({.seq = 1, .observacoesCorpo = "ENTREGA NA DOCA 3"});
    itens(1, produtos(2));
    exec("INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, "
         "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, OBSERVACAO) VALUES (1, 1, 3, 1, '000', "
         "'ICMS DIFERIDO')");
    seleciona({1});
    imprime(ex_impressao_nota_avulsa_corvash);
    ASSERT_EQ(printer.lastJob().pages.size(), 1u);
    EXPECT_TRUE(rtl::trim(linha(1, 33)).empty());
    EXPECT_EQ(rtl::trimRight(linha(1, 34)), "ENTREGA NA DOCA 3");
    EXPECT_EQ(rtl::trimRight(linha(1, 35)), "ICMS DIFERIDO");
}

TEST_F(CorvashAvulsa, CancelledDialogPrintsNothing)
{
    insere({.seq = 1});
    itens(1, produtos(1));
    seleciona({1});
    confirmar = false;
    imprime(ex_impressao_nota_avulsa_corvash);
    EXPECT_TRUE(printer.jobs().empty());
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "F");
}

// Neither form reads the company's fiscal row: an invoice of a company without one prints
// all the same.
TEST_F(ZentrelAvulsa, CompanyWithoutFiscalRowStillPrints)
{
    insere({.seq = 1, .empresa = 8});
    seleciona({1});
    for (auto entrada : {ex_impressao_nota_avulsa_zentrel, ex_impressao_nota_avulsa_corvash}) {
        imprime(entrada);
        ASSERT_FALSE(printer.jobs().empty());
        EXPECT_EQ(printer.lastJob().pages.size(), 1u);
    }
}

} // namespace
} // namespace avulsa_teste
