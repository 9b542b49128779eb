// Loose invoices on the Mivrel form: print-time numbering and carried items.
#include "FormularioTeste.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

extern "C" void ex_impressao_nota_avulsa_mivrel(void*, void*);

namespace avulsa_cralvin {
namespace {

class Mivrel : public Avulsa {
protected:
    Mivrel()
    {
        exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0");
        exec("UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 999999 WHERE CODIGO_EMPRESA = 1");
    }

    // Invoice 1 not numbered yet, 14 items and two titles; invoice 2 printed already.
    void duasNotas()
    {
        insere({.seq = 1, .numero = 0});
        auto lista = curtos(14);
        lista[0].descricao = std::string(36, 'D') + "SEGUE";
        itens(1, lista);
        titulo(11, 1, "PROV-1", "15/01/2027");
        titulo(12, 1, "PROV-2", "15/02/2027");
        insere({.seq = 2, .numero = 555, .situacao = "I"});
        itens(2, curtos(1));
        seleciona({1, 2});
    }

    double numeroDe(long long seq)
    {
        return data::valueAsFloat(mem.query("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :s",
                                            binds({{"s", seq}}))
                                      .rows.at(0)
                                      .at(0));
    }
};

TEST_F(Mivrel, NumbersSkippingTheMillionAndCarriesTheItems)
{
    duasNotas();
    imprime(ex_impressao_nota_avulsa_mivrel);

    confereGolden("mivrel.txt");
    EXPECT_EQ(numeroDe(1), 1000001);
    EXPECT_EQ(situacao(1), "I");
    EXPECT_EQ(numeroDe(2), 555);
    EXPECT_EQ(data::valueAsString(valor("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER"
                                        " WHERE SEQUENCIAL_TITULO_RECEBER = 12")),
              "1000001-2");
    EXPECT_EQ(data::valueAsFloat(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"
                                       " WHERE CODIGO_EMPRESA = 1")),
              1000001);
}

TEST_F(Mivrel, PreviewOrCancelledSetUpNumbersNothing)
{
    duasNotas();
    print::setSetupDialog([](print::SetupChoices& c) {
        c.preview = true;
        return true;
    });
    imprime(ex_impressao_nota_avulsa_mivrel);
    EXPECT_EQ(situacao(1), "F");
    EXPECT_EQ(data::valueAsFloat(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"
                                       " WHERE CODIGO_EMPRESA = 1")),
              999999);

    print::setSetupDialog([](print::SetupChoices&) { return false; });
    EXPECT_THROW(imprime(ex_impressao_nota_avulsa_mivrel), rtl::Abort);
    EXPECT_EQ(situacao(1), "F");
}

// A declined set-up ends the run silently with the job left open: nothing ends, nothing is
// numbered, on the group's own form and on both hand-over forms.
TEST_F(Mivrel, DeclinedSetUpAbortsWithoutClosingTheJob)
{
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (3, 70)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (7, 41)");
    print::setSetupDialog([](print::SetupChoices&) { return false; });
    for (int empresa : {1, 3, 7}) {
        SCOPED_TRACE(empresa);
        insere({.seq = empresa, .numero = 0, .empresa = empresa});
        itens(empresa, curtos(1));
        seleciona({empresa});
        EXPECT_THROW(imprime(ex_impressao_nota_avulsa_mivrel), rtl::Abort);
        EXPECT_TRUE(impressora.jobOpen());
        EXPECT_TRUE(impressora.currentJob().pages.empty());
        EXPECT_EQ(numeroDe(empresa), 0);
        EXPECT_EQ(situacao(empresa), "F");
    }
}

// The same preview printed from its print button numbers and marks as a printed job does.
TEST_F(Mivrel, PrintedFromThePreviewNumbersAndMarks)
{
    duasNotas();
    print::setSetupDialog([](print::SetupChoices& c) {
        c.preview = true;
        return true;
    });
    suporte::PreviaDeTeste previa(true);
    imprime(ex_impressao_nota_avulsa_mivrel);
    EXPECT_EQ(situacao(1), "I");
    EXPECT_GT(data::valueAsFloat(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"
                                       " WHERE CODIGO_EMPRESA = 1")),
              999999);
}

// An invoice to a rural property prints the property's name and address, the city of its
// postal code and its state registration; an item with a product observation whose material
// is managed by batch prints the packaging declaration in place of the additional data. The
// same material on an item without observation does not.
TEST_F(Mivrel, RuralPropertyAndPackagingDeclaration)
{
    exec("INSERT INTO KALDO_AGR.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, CEP, INSCRICAO_ESTADUAL)"
         " VALUES (7, 'FAZENDA SANTA FE', 'ESTRADA MS-162 KM 9', '79900-000', '283999111')");
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (1, 'PONTA PORA', 'MS')");
    exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('79900-000', 1)");
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, UTILIZA_LOTE_VALIDADE) VALUES (50, 'S')");
    exec("UPDATE KALDO_VEN.PRODUTO SET CODIGO_MATERIAL = 50");
    exec("UPDATE KALDO_VEN.PRODUTO SET OBSERVACAO = 'MANTER REFRIGERADO' WHERE CODIGO_PRODUTO = '4471'");
    insere({.seq = 1, .numero = 0});
    itens(1, curtos(2));   // products 4471 and 812
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 7 WHERE SEQUENCIAL_NOTA_SAIDA = 1");
    insere({.seq = 2, .numero = 0});
    ultimoItem = 1;        // the next item takes product 812 only
    itens(2, curtos(1));
    seleciona({1, 2});

    imprime(ex_impressao_nota_avulsa_mivrel);

    auto pagina = [&](std::size_t n) { return impressora.lastJob().pages.at(n).grid(); };
    const auto um = pagina(0);
    EXPECT_EQ(um.at(11).substr(1, 36), "FAZENDA SANTA FE-ESTRADA MS-162 KM 9");
    EXPECT_EQ(um.at(11).substr(47, 10), std::string(10, ' '));
    EXPECT_EQ(um.at(11).substr(72, 9), "79900-000");
    EXPECT_EQ(um.at(13).substr(1, 10), "PONTA PORA");
    EXPECT_EQ(um.at(13).substr(58, 2), "MS");
    EXPECT_NE(um.at(13).find("283"), std::string::npos);
    const auto declaracao = printing::frame::declaracaoEmbalagem();
    for (std::size_t k = 0; k < declaracao.size(); ++k) {
        std::string esperado = (k ? " " : "") + declaracao[k];
        while (esperado.back() == ' ') esperado.pop_back();
        EXPECT_EQ(um.at(53 + k).substr(1), esperado) << k;
    }
    const auto dois = pagina(1);
    EXPECT_EQ(dois.at(53).substr(0, 22), "PEDIDO DO CLIENTE 8812");
}

} // namespace
} // namespace avulsa_cralvin

namespace avulsa_cralvin {
namespace {

// Companies 1 and 7: the largest code is 7, so both print on the Nubrask form, numbered.
TEST_F(Mivrel, CompanySevenGoesToTheNubraskForm)
{
    rtl::setNow(rtl::DateTime::encode(2026, 12, 16, 9, 30, 15));
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (7, 41)");
    insere({.seq = 1, .numero = 0, .adicionais = std::string(42, 'Z')});
    auto lista = curtos(20);
    lista[0].descricao = std::string(40, 'D') + "SEGUE";
    itens(1, lista);
    exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA VALUES (1, 11, 1, '5101', 2600, 2.3, 59.8, 'FUNRURAL')");
    insere({.seq = 2, .numero = 0, .empresa = 7});
    itens(2, curtos(1));
    seleciona({1, 2});

    EXPECT_THROW(imprime(ex_impressao_nota_avulsa_mivrel), rtl::Abort);
    rtl::clearNow();

    confereGolden("nubrask.txt");
    EXPECT_EQ(numeroDe(1), 1000001);
    EXPECT_EQ(numeroDe(2), 42);
    EXPECT_EQ(situacao(2), "I");
}

} // namespace
} // namespace avulsa_cralvin

namespace avulsa_cralvin {
namespace {

// An invoice of company 7 to a rural property: the property's address (without its name) and
// its state registration on the Nubrask form.
TEST_F(Mivrel, CompanySevenPrintsTheRuralProperty)
{
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (7, 41)");
    exec("INSERT INTO KALDO_AGR.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, CEP, INSCRICAO_ESTADUAL)"
         " VALUES (7, 'FAZENDA SANTA FE', 'ESTRADA MS-162 KM 9', '79900-000', '283999111')");
    insere({.seq = 1, .numero = 0, .empresa = 7});
    itens(1, curtos(1));
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 7");
    seleciona({1});
    EXPECT_THROW(imprime(ex_impressao_nota_avulsa_mivrel), rtl::Abort);
    const auto folha = impressora.lastJob().pages.at(0).grid();
    EXPECT_EQ(folha.at(12).substr(1, 20), "ESTRADA MS-162 KM 9 ");
    EXPECT_EQ(folha.at(12).substr(70, 9), "79900-000");
    EXPECT_NE(folha.at(14).find("283"), std::string::npos);
}

// Company 3: products carried after the eighth, a long service in three rows, retained taxes.
TEST_F(Mivrel, CompanyThreeGoesToTheQuindralForm)
{
    rtl::setNow(rtl::DateTime::encode(2026, 12, 16, 9, 30, 15));
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (3, 70)");
    insere({.seq = 1, .numero = 0, .empresa = 3});
    auto lista = curtos(9);
    lista.push_back({.descricao = std::string(68, 'S') + "FIM", .total = 300, .tipo = "S"});
    lista.push_back({.descricao = "FRETE INTERNO", .total = 40, .tipo = "S"});
    itens(1, lista);
    exec("UPDATE KALDO_MAT.ITEM_NOTA_SERVICO SET ISS = 5 WHERE TIPO = 'S'");
    exec("INSERT INTO KALDO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO) VALUES (5, 'PIS')");
    exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA VALUES (1, 5, 1, '5101', 340, 0.65, 2.21, 'PIS RETIDO')");
    titulo(11, 1, "PROV-1", "15/01/2027");
    seleciona({1});

    EXPECT_THROW(imprime(ex_impressao_nota_avulsa_mivrel), rtl::Abort);
    rtl::clearNow();

    confereGolden("quindral.txt");
    EXPECT_EQ(numeroDe(1), 71);
    EXPECT_EQ(situacao(1), "I");
}

} // namespace
} // namespace avulsa_cralvin
