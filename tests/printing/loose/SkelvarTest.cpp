// Loose invoices on the Skelvar and Rennik forms.
#include "FormularioTeste.h"

extern "C" void ex_impressao_nota_avulsa_skelvar(void*, void*);
extern "C" void ex_ImpressaoNotaAvulsaRennik(void*, void*);

namespace avulsa_cralvin {
namespace {

class Skelvar : public Avulsa {
protected:
    // Invoice 1: items with a 100-character description, a null product code and a
    // unit price with one decimal, two titles, nine NCM rows; invoice 2 of a foreign
    // client with FOB freight.
    void duasNotas()
    {
        insere({.seq = 1, .numero = 3301, .adicionais = std::string(70, 'A') + std::string(70, 'B') + "FIM"});
        auto lista = curtos(3);
        lista[0].descricao = std::string(45, 'D') + std::string(45, 'E') + "FIM DA DESC";
        lista[1].unitario = 12.5;
        itens(1, lista);
        for (int c = 3; c <= 9; ++c) {
            exec("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, CODIGO_NCM) VALUES (:c, :cod, :ncm)",
                 binds({{"c", c}, {"cod", "02" + std::to_string(10 + c)}, {"ncm", "0210" + std::to_string(1000 + c)}}));
            exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, ID_CLASSIFICACAO_FISCAL)"
                 " VALUES (:c, :p, :c)",
                 binds({{"c", c}, {"p", std::to_string(9000 + c)}}));
            exec("INSERT INTO KALDO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA,"
                 " CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_TOTAL, TIPO)"
                 " VALUES (:i, 1, :p, 'SERVICO', '0', 1, 0, 'P')",
                 binds({{"i", 100 + c}, {"p", std::to_string(9000 + c)}}));
        }
        exec("UPDATE KALDO_MAT.ITEM_NOTA_SERVICO SET CODIGO_PRODUTO = NULL WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 3");
        observacaoIcms("ICMS DIFERIDO CONFORME REGULAMENTO ESTADUAL");
        titulo(11, 1, "PROV-1", "15/01/2027");
        titulo(12, 1, "PROV-2", "15/02/2027");
        insere({.seq = 2, .numero = 3302, .tipoPessoa = "E"});
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET TIPO_FRETE = 'F' WHERE SEQUENCIAL_NOTA_SAIDA = 2");
        itens(2, curtos(1));
    }
};

TEST_F(Skelvar, PrintsOneFormPerInvoiceAndMarksThem)
{
    duasNotas();
    seleciona({1, 2});

    imprime(ex_impressao_nota_avulsa_skelvar);

    confereGolden("skelvar.txt");
    EXPECT_EQ(situacao(1), "I");
    EXPECT_EQ(situacao(2), "I");
    EXPECT_EQ(data::valueAsString(valor("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER"
                                        " WHERE SEQUENCIAL_TITULO_RECEBER = 12")),
              "3301-2");
}

TEST_F(Skelvar, RennikPrintsTheSameRunAtItsOwnLines)
{
    duasNotas();
    seleciona({1, 2});

    imprime(ex_ImpressaoNotaAvulsaRennik);

    confereGolden("rennik.txt");
    EXPECT_EQ(situacao(2), "I");
}

// Nineteen items and one observation piece fit; a second piece stops the run unmarked.
TEST_F(Skelvar, TwentyFirstBodyLineStopsTheRun)
{
    insere({.seq = 1, .corpo = "UMA LINHA"});
    itens(1, curtos(19));
    seleciona({1});
    imprime(ex_impressao_nota_avulsa_skelvar);
    EXPECT_EQ(situacao(1), "I");

    insere({.seq = 2, .corpo = std::string(134, 'C')});
    itens(2, curtos(19));
    seleciona({2});
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(ex_ImpressaoNotaAvulsaRennik), rtl::Abort);
    EXPECT_EQ(situacao(2), "F");
    ASSERT_TRUE(impressora.jobOpen());
    // The body lines went to the page; the totals did not.
    const auto& pagina = impressora.currentJob().pages.back();
    auto grade = pagina.grid();
    EXPECT_EQ(grade.at(50).substr(19, 4), "CCCC");
    EXPECT_EQ(grade.at(51).substr(19), "C");
    EXPECT_EQ(grade.at(57).find("2.600,00"), std::string::npos);
}

// Companies 1 and 3: the largest code is 3, so both print on the Plinsk form, and the
// caller gets the silent abort.
TEST_F(Skelvar, CompanyThreeGoesToThePlinskForm)
{
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'MATRIZ')");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'FILIAL')");
    insere({.seq = 1, .empresa = 1});
    itens(1, curtos(1));
    insere({.seq = 2, .empresa = 3});
    itens(2, curtos(1));
    seleciona({1, 2});
    ui.answerPrint();

    EXPECT_THROW(imprime(ex_impressao_nota_avulsa_skelvar), rtl::Abort);

    ASSERT_EQ(impressora.jobs().size(), 1u);
    EXPECT_TRUE(impressora.jobs()[0].preview);
    EXPECT_EQ(impressora.jobs()[0].pages.size(), 2u);
}

} // namespace
} // namespace avulsa_cralvin
