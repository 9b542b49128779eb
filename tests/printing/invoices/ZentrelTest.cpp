#include <gtest/gtest.h>

#include "NotaDemo.h"

extern "C" void ex_impressao_nota_saida_zentrel(void*);
extern "C" void ex_impressao_nota_saida_corvash(void*);

namespace teste {
namespace {

class ZentrelSaida : public NotaDemo {
protected:
    // The clerk keeps the preview the layout asks for.
    ZentrelSaida() { suporte::setupConfirma(true); }
    const print::MatrixPrinter& p() const { return janela.RDprint; }
    std::string situacao() { return data::valueAsString(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10211")); }
};

// The demo invoice on the form through the preview; closed without printing, it stays as it was.
TEST_F(ZentrelSaida, DemoInvoiceInThePreviewUnmarked)
{
    imprime(ex_impressao_nota_saida_zentrel);
    ASSERT_EQ(p().jobs().size(), 1u);
    EXPECT_EQ(p().lastJob().end, print::JobEnd::Previewed);
    ASSERT_EQ(p().lastJob().pages.size(), 1u);
    confereGolden(p(), "zentrel.txt");
    EXPECT_EQ(situacao(), "G");
}

// Printed from the preview, the invoice is marked printed with the company's series.
TEST_F(ZentrelSaida, PrintedFromThePreviewIsMarked)
{
    suporte::PreviaDeTeste previa(true);
    imprime(ex_impressao_nota_saida_zentrel);
    EXPECT_TRUE(p().lastJobPrinted());
    EXPECT_EQ(situacao(), "I");
    EXPECT_FALSE(valor("SELECT DATA_IMPRESSAO_NOTA FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10211").isNull());
}

// An order with a delivery place: its name and address, then its district, town, CEP and
// state, each line with its labels, among the invoice's rows.
TEST_F(ZentrelSaida, DeliveryPlaceRowsCarryTheirLabels)
{
    exec("INSERT INTO KALDO_FIN.LOCAL_ENTREGA (ID_LOCAL_ENTREGA, NOME, ENDERECO, NUMERO, BAIRRO, CIDADE, CEP, UF)"
         " VALUES (77, 'FILIAL NORTE', 'RUA DAS DOCAS', '120', 'CENTRO', 'BELEM', '66010000', 'PA')");
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_LOCAL_ENTREGA = 77 WHERE SEQUENCIAL_PEDIDO ="
         " (SELECT SEQUENCIAL_PEDIDO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10211)");
    imprime(ex_impressao_nota_saida_zentrel);
    std::string pagina;
    for (const std::string& l : p().lastJob().pages.at(0).grid()) pagina += l + "\n";
    EXPECT_NE(pagina.find("Local de Entrega: FILIAL NORTE Endereco: RUA DAS DOCAS, 120"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("Bairro: CENTRO Cidade: BELEM Cep: 66010000 UF: PA"), std::string::npos) << pagina;
}

// An invoice with an item whose ICMS rule reduces its base lists the reduced bases of all its
// tax rows by rate, whatever the rate of that rule.
TEST_F(ZentrelSaida, ReducedBasesOfEveryRate)
{
    exec("UPDATE KALDO_VEN.ITEM_GRUPO_ICMS SET REDUCAO = 10, ALIQUOTA = 12");
    exec("DELETE FROM KALDO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, BASE_CALCULO, ALIQUOTA, OBSERVACOES)"
         " VALUES (10211, 1000, 7, 'BASE REDUZIDA')");
    exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, BASE_CALCULO, ALIQUOTA, OBSERVACOES)"
         " VALUES (10211, 500, 12, 'BASE REDUZIDA')");
    imprime(ex_impressao_nota_saida_zentrel);
    const std::string l = rtl::trimRight(p().lastJob().pages.at(0).grid().at(58));
    // each base overwrites the end of its label, as the form's positions have it
    EXPECT_EQ(l, " Base C.Reduz.  1.000,00  Base C.Reduz.    500,00");
}

// Eleven rows fill a sheet; the twelfth carries the total to a second one.
TEST_F(ZentrelSaida, TwelveRowsCarryToASecondSheet)
{
    struct Caso {
        int extras;
        std::size_t folhas;
    };
    for (Caso c : {Caso{5, 1}, Caso{6, 2}, Caso{16, 2}}) {
        SCOPED_TRACE(c.extras);
        exec("DELETE FROM KALDO_VEN.ITEM_SAIDA_PRODUTO WHERE ID_ITEM_SAIDA_PRODUTO >= 900000");
        maisItens(kNota, c.extras);   // six rows of its own: products, discount, seal, note
        imprime(ex_impressao_nota_saida_zentrel);
        ASSERT_EQ(p().lastJob().pages.size(), c.folhas);
        if (c.folhas == 1) {
            EXPECT_EQ(linha(p(), 1, 36), "");
            EXPECT_EQ(linha(p(), 1, 65), "");
            continue;
        }
        EXPECT_EQ(linha(p(), 1, 36).substr(7, 56), "A TRANSPORTAR" + std::string(43, '.'));
        EXPECT_EQ(rtl::trim(linha(p(), 1, 65)), "Folha 01 / 02 - Continua...");
        EXPECT_EQ(linha(p(), 2, 25).substr(7, 56), "DE TRANSPORTE" + std::string(43, '.'));
        EXPECT_NE(linha(p(), 2, 26), "");
        EXPECT_EQ(rtl::trim(linha(p(), 2, 65)), "Folha 02 / 02");
    }
}

using CorvashSaida = ZentrelSaida;

TEST_F(CorvashSaida, DemoInvoiceOnTheWideFormInThePreview)
{
    imprime(ex_impressao_nota_saida_corvash);
    EXPECT_EQ(p().lastJob().end, print::JobEnd::Previewed);
    confereGolden(p(), "corvash.txt");
    EXPECT_EQ(situacao(), "G");
}

// Twenty rows fill a form; the twenty-first goes to a second one under the carried total.
TEST_F(CorvashSaida, TwentyFirstRowCarriesToASecondForm)
{
    maisItens(kNota, 15);   // six rows of its own
    suporte::PreviaDeTeste previa(true);
    imprime(ex_impressao_nota_saida_corvash);
    ASSERT_EQ(p().lastJob().pages.size(), 2u);
    EXPECT_NE(linha(p(), 1, 51), "");
    EXPECT_EQ(linha(p(), 1, 52).substr(7, 56), "A TRANSPORTAR" + std::string(43, '.'));
    EXPECT_EQ(linha(p(), 1, 89).substr(152), "01 / 02");
    EXPECT_EQ(linha(p(), 1, 60).substr(2, 10), std::string(10, '*'));
    EXPECT_EQ(linha(p(), 2, 32).substr(7, 56), "DE TRANSPORTE" + std::string(43, '.'));
    EXPECT_NE(linha(p(), 2, 33), "");
    EXPECT_EQ(linha(p(), 2, 89).substr(152), "02 / 02");
    EXPECT_EQ(situacao(), "I");
}

// The general item query: every discount but ES and SF as a discount line, the SUFRAMA
// discount under its legal reference, the client's SUFRAMA number and the products' ICMS
// observations, all texts in the body-observation column.
TEST_F(CorvashSaida, GeneralItemRowsCarryTheSuframaDiscountItsNumberAndTheTaxObservations)
{
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET VALIDA_SUFRAMA = 1");
    exec("UPDATE KALDO_FIN.CLIENTE SET SUFRAMA = '200100', DATA_VALIDADE_SUFRAMA = TO_DATE('31/12/2027', 'DD/MM/YYYY')");
    exec("UPDATE KALDO_VEN.ITEM_GRUPO_ICMS SET OBSERVACAO = 'ICMS DIFERIDO'");
    exec("DELETE FROM KALDO_MAT.NOTA_SAIDA_DESCONTO WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_DESCONTO (ID_NOTA_SAIDA_DESCONTO, SEQUENCIAL_NOTA_SAIDA, TIPO, PERCENTUAL, VALOR)"
         " SELECT 900001, 10211, 'SF', 7, 48 FROM DUAL UNION ALL SELECT 900002, 10211, 'IC', 12, 30 FROM DUAL"
         " UNION ALL SELECT 900003, 10211, 'ES', 1, 5 FROM DUAL");
    data::Query& q = janela.Q_Item_Nota_Geral;
    q.paramByName("SEQUENCIAL_NOTA_SAIDA").setValue(data::Value(kNota));
    q.open();
    std::vector<std::string> linhas;
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName("TIPO").asInteger() == 2 || q.fieldByName("TIPO").asInteger() >= 10)
            linhas.push_back(q.fieldByName("TIPO").asString() + " " + q.fieldByName("DESCRICAO").asString() +
                             q.fieldByName("OBSERVACAO_CORPO").asString() + " " + q.fieldByName("TOTAL_ITEM").asString() +
                             "/" + q.fieldByName("DESCONTO_SUFRAMA").asString());
    EXPECT_EQ(linhas, (std::vector<std::string>{"2 DESCONTO CONCEDIDO.......:  12.00% 30/0",
                                                "10 Desconto de 7.00% (Art. 84 do anexo I do RICMS) /48",
                                                "11 Cod. Suframa: 200100 /0", "12 ICMS DIFERIDO /0"}));
}

} // namespace
} // namespace teste
