// Loose invoices on the continuous Velmora forms: Continuo, Fannor and Wistral.
#include "FormularioTeste.h"

extern "C" void ex_impressao_nota_avulsa_velmora_continuo(void*, void*);
extern "C" void ex_impressao_nota_avulsa_velmora_fannor(void*, void*);
extern "C" void ex_impressao_nota_avulsa_velmora_wistral(void*, void*);

namespace avulsa_cralvin {
namespace {

class VelmoraContinuo : public Avulsa {
protected:
    VelmoraContinuo()
    {
        // Company 1 is the issuer of invoice 1 and company 9 that of invoice 2, so a run covers
        // two firm names and two SIF numbers.
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (1, 'FRIGORIFICO VELMORA LTDA',"
             " '1234')");
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (9, 'OUTRA RAZAO', '99')");
    }

    // Invoice 1: 24 items, one body observation line and the freight clause (26 moving
    // lines), five titles; invoice 2 short, of company 9.
    void duasNotas()
    {
        insere({.seq = 1, .numero = 7001, .adicionais = std::string(70, 'A') + "FIM"});
        auto lista = curtos(24);
        // Index 23 is the last of the 24 items; its description has 45 + 8 = 53 characters.
        lista[23].descricao = std::string(45, 'D') + "CONTINUA";
        itens(1, lista);
        // With t = 3 this stores title 13 as 7001-3, due 13/01/2027, the row read back in the
        // Continuo test.
        for (int t = 1; t <= 7; ++t)
            titulo(10 + t, 1, "7001-" + std::to_string(t), ("1" + std::to_string(t) + "/01/2027").c_str());
        insere({.seq = 2, .numero = 7002, .empresa = 9, .tipoPessoa = "E"});
        itens(2, curtos(2));
        // The selection is part of the shared data, so differences between the golden files come
        // from the forms alone.
        seleciona({1, 2});
    }
};

TEST_F(VelmoraContinuo, ContinuoCarriesTheTwentySixthLine)
{
    duasNotas();
    imprime(ex_impressao_nota_avulsa_velmora_continuo);
    confereGolden("velmora_continuo.txt");
    EXPECT_EQ(situacao(1), "I");
    EXPECT_EQ(situacao(2), "I");
    // The title was stored as 7001-3 and the invoice is number 7001, so number and instalment must
    // both come out unchanged.
    EXPECT_EQ(data::valueAsString(valor("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER"
                                        " WHERE SEQUENCIAL_TITULO_RECEBER = 13")),
              "7001-3");
}

TEST_F(VelmoraContinuo, FannorForm)
{
    duasNotas();
    imprime(ex_impressao_nota_avulsa_velmora_fannor);
    confereGolden("velmora_fannor.txt");
    EXPECT_EQ(situacao(1), "I");
}

TEST_F(VelmoraContinuo, WistralForm)
{
    duasNotas();
    imprime(ex_impressao_nota_avulsa_velmora_wistral);
    confereGolden("velmora_wistral.txt");
    EXPECT_EQ(situacao(2), "I");
}

} // namespace
} // namespace avulsa_cralvin
