// Loose invoices on the Velmora form and its hand-over to the Velmora_Kestov form.
#include "FormularioTeste.h"

extern "C" void ex_impressao_nota_avulsa_velmora(void*, void*);

namespace avulsa_cralvin {
namespace {

class VelmoraAvulsa : public Avulsa {
protected:
    VelmoraAvulsa()
    {
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (1, 'FRIGORIFICO VELMORA LTDA',"
             " '1234')");
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (4, 'VELMORA KESTOV', '77')");
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (15, 'VELMORA SUL', '88')");
    }
};

// Amount in words on two lines, two due dates after it, taxation and a long additional text.
TEST_F(VelmoraAvulsa, PrintsTheFormWithAmountInWordsAndDueDates)
{
    insere({.seq = 1, .numero = 2201, .adicionais = std::string(70, 'A') + "FIM"});
    auto lista = curtos(3);
    lista[2].descricao = std::string(50, 'D') + "SEGUNDA LINHA";
    itens(1, lista);
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET VALOR_TOTAL = 1234567.89 WHERE SEQUENCIAL_NOTA_SAIDA = 1");
    observacaoIcms("ICMS DIFERIDO CONFORME REGULAMENTO ESTADUAL");
    titulo(11, 1, "PROV-1", "15/01/2027");
    titulo(12, 1, "PROV-2", "15/02/2027");
    insere({.seq = 2, .numero = 2202, .empresa = 15, .tipoPessoa = "E", .adicionais = ""});
    exec("DELETE FROM KALDO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 2");
    itens(2, curtos(1));
    seleciona({1, 2});

    imprime(ex_impressao_nota_avulsa_velmora);

    confereGolden("velmora_avulsa.txt");
    EXPECT_EQ(situacao(1), "I");
    EXPECT_EQ(situacao(2), "I");
}

// The document is cut from the stored text, a leading blank included.
TEST_F(VelmoraAvulsa, ClientDocumentIsCutFromTheTextAsStored)
{
    insere({.seq = 1, .numero = 2201, .cgc = " 2345678000195"});
    itens(1, curtos(1));
    seleciona({1});
    imprime(ex_impressao_nota_avulsa_velmora);
    EXPECT_EQ(impressora.lastJob().pages.at(0).grid().at(15).substr(95, 18), " 2.345.678/0001-95");
}

// The words lose their accents before they go to capitals: an accented letter prints as its
// plain capital.
TEST_F(VelmoraAvulsa, AmountInWordsPrintsAccentedLettersAsPlainCapitals)
{
    insere({.seq = 1, .numero = 2201});
    itens(1, curtos(1));
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET VALOR_TOTAL = 3 WHERE SEQUENCIAL_NOTA_SAIDA = 1");
    seleciona({1});

    imprime(ex_impressao_nota_avulsa_velmora);

    EXPECT_NE(texto().find("25|             TRES REAIS"), std::string::npos) << texto();
}

// Companies 1 and 4: the largest code is 4, so both print on the Velmora_Kestov form.
TEST_F(VelmoraAvulsa, CompanyFourGoesToTheKestovForm)
{
    insere({.seq = 1, .numero = 10, .empresa = 1});
    itens(1, curtos(1));
    insere({.seq = 2, .numero = 11, .empresa = 4});
    itens(2, curtos(1));
    seleciona({1, 2});

    EXPECT_THROW(imprime(ex_impressao_nota_avulsa_velmora), rtl::Abort);

    ASSERT_EQ(impressora.jobs().size(), 1u);
    const auto& paginas = impressora.jobs().back().pages;
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(paginas[0].settings().lines, 96);
    EXPECT_EQ(paginas[0].settings().columns, 150);
}

} // namespace
} // namespace avulsa_cralvin
