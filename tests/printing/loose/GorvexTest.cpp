// Loose invoices on the Gorvex form: products and services areas, carried totals, titles,
// tax observations, the marking after a print from the preview.
#include <gtest/gtest.h>

#include "NotaAvulsaTeste.h"
#include "platform/rtl/Text.h"

extern "C" void ex_impressao_nota_avulsa_gorvex(void*, void*);

namespace avulsa_teste {
namespace {

class Gorvex : public NotaAvulsaTeste {
protected:
    Gorvex() { janela.PrintDialog1.onExecute = [this] { return confirmar; }; }
    void imprime() { ex_impressao_nota_avulsa_gorvex(&janela, &printer); }
    std::string linha(int pagina_, int l) const { return pagina(pagina_).at(std::size_t(l - 1)); }

    printing::JanelaNotaAvulsa janela;
    bool confirmar = true;
};

// Products, services, titles and tax observation on the form in the preview, unmarked.
TEST_F(Gorvex, ProductsServicesAndTitlesInThePreview)
{
    insere({.seq = 1, .totalProdutos = 300, .valorTotal = 1300, .observacoesCorpo = "ENTREGA NA DOCA 3",
            .observacoesAdicionais = "PEDIDO DO CLIENTE 4471"});
    std::vector<Item> v = produtos(3);
    v.push_back(servico("DESCARGA E PALETIZACAO", 1000));
    itens(1, v);
    titulos(1, {{"PROV-1", "15/01/2027", 650}, {"PROV-2", "15/02/2027", 650}});
    tributacao(1, "5101", 300, 12, 36, "VENDA");
    exec("INSERT INTO KALDO_MAT.OBSERVACAO_IMPOSTO (SEQUENCIAL_OBSERVACAO_IMPOSTO, SEQUENCIAL_NATUREZA_OPERACAO, CODIGO_TIPO_IMPOSTO, OBSERVACAO) VALUES (1, '5101', 1, 'ICMS RECOLHIDO CONFORME O REGULAMENTO')");
    seleciona({1});
    imprime();
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_EQ(printer.lastJob().end, print::JobEnd::Previewed);
    confereGolden("gorvex.txt");
    EXPECT_NE(linha(1, 42).find("DESCARGA E PALETIZACAO"), std::string::npos);
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "F");
}

// Twelve product lines fill a form; the thirteenth carries to a second one.
TEST_F(Gorvex, ThirteenthProductCarriesToASecondForm)
{
    insere({.seq = 1});
    itens(1, produtos(13));
    seleciona({1});
    imprime();
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    EXPECT_EQ(linha(1, 38).substr(27, 21), "A TRANSPORTAR....    ");
    EXPECT_EQ(linha(2, 26).substr(1, 20), "DE TRANSPORTE ..... ");
    EXPECT_NE(linha(2, 27).find("PICANHA 13"), std::string::npos);
}

// Printed from the preview: marked with its own number, its titles renumbered to it (a
// title without "-" takes the number alone).
TEST_F(Gorvex, PrintedFromThePreviewMarksAndRenumbersTitles)
{
    insere({.seq = 1, .numero = 57});
    itens(1, produtos(1));
    titulos(1, {{"1234-2", "15/01/2027", 100}, {"SEMHIFEN", "15/02/2027", 200}});
    seleciona({1});
    suporte::PreviaDeTeste previa(true);
    imprime();
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "I");
    EXPECT_EQ(campo("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER WHERE VALOR = 100"), "57-2");
    EXPECT_EQ(campo("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER WHERE VALOR = 200"), "57");
}

// The client's name without its entity code; a foreign client's empty taxpayer number keeps
// only the separators; the titles show their due date, also with the original dates chosen
// for billing, in the order of due date and number.
TEST_F(Gorvex, ClientNameTaxpayerTextAndTitles)
{
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRESSAO_VENCIMENTO_FAT = 'O'");
    insere({.seq = 1});
    itens(1, produtos(1));
    titulos(1, {{"PROV-2", "15/01/2027", 650}, {"PROV-1", "15/01/2027", 600}});
    insere({.seq = 2, .cliente = 2});
    itens(2, produtos(1));
    seleciona({1, 2});
    imprime();
    EXPECT_EQ(linha(1, 14).substr(0, 30), " SUPERMERCADO BOA MESA LTDA   ");
    EXPECT_EQ(linha(1, 21).substr(27, 8), "15/01/20");
    EXPECT_EQ(linha(1, 21).substr(35, 14), "       600,00");
    EXPECT_EQ(linha(1, 22).substr(35, 14), "       650,00");
    EXPECT_EQ(linha(2, 14).substr(62, 10), "..-       ");
}

// A company without its fiscal row prints; the ICMS-group observations join with "/" also
// where one is empty.
TEST_F(Gorvex, CompanyWithoutFiscalRowAndAnEmptyGroupObservation)
{
    insere({.seq = 1, .empresa = 9});
    itens(1, produtos(1));
    for (int k : {1, 2})
        exec("INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, "
             "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, OBSERVACAO) VALUES (" + std::to_string(k) +
             ", 1, 3, 1, '000', " + (k == 1 ? "NULL" : "'ICMS DIFERIDO'") + ")");
    seleciona({1});
    imprime();
    ASSERT_EQ(printer.lastJob().pages.size(), 1u);
    EXPECT_EQ(rtl::trimRight(linha(1, 70)).substr(6), "/ICMS DIFERIDO");
}

TEST_F(Gorvex, CancelledDialogPrintsNothing)
{
    insere({.seq = 1});
    seleciona({1});
    confirmar = false;
    imprime();
    EXPECT_TRUE(printer.jobs().empty());
}

} // namespace
} // namespace avulsa_teste
