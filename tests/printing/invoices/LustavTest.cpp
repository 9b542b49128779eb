#include <gtest/gtest.h>

#include "Impressao.h"
#include "platform/rtl/Exceptions.h"

extern "C" {
void ex_impressao_nota_saida_lustav(void*);
void ex_ImpressaoNotaSaidaLustavNovo(void*);
}

namespace teste {
namespace {

class Lustav : public Impressao {
protected:
    // `produtos` product rows, a discount row and a tax-observation row.
    void nota(long long seq, int produtos)
    {
        insere({.seq = seq, .tipoPessoa = "F", .cgc = "12345678909"});
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 700 WHERE SEQUENCIAL_NOTA_SAIDA = :s", binds({{"s", seq}}));
        int ordem = 0;
        for (int k = 0; k < produtos; ++k)
            exec("INSERT INTO KALDO_MAT.TESTE_ITEM_LUSTAV VALUES (:s, :o, :id, '(3)', :cod, :nome, 2, '000', 'KG',"
                 " 12.5, 39.9, 498.75, 12, 5, 24.94, NULL)",
                 binds({{"s", seq}, {"o", ++ordem}, {"id", seq * 100 + k + 1}, {"cod", 300 + k},
                        {"nome", "PICANHA MATURADA " + std::to_string(k + 1)}}));
        exec("INSERT INTO KALDO_MAT.TESTE_ITEM_LUSTAV (SEQ_NOTA, ORDEM, ID_ITEM_SAIDA_PRODUTO, NOME_PRODUTO,"
             " VALOR_TOTAL_PRODUTO) VALUES (:s, :o, 0, 'DESCONTO CONCEDIDO', 25)",
             binds({{"s", seq}, {"o", ++ordem}}));
        exec("INSERT INTO KALDO_MAT.TESTE_ITEM_LUSTAV (SEQ_NOTA, ORDEM, ID_ITEM_SAIDA_PRODUTO, OBSERVACAO)"
             " VALUES (:s, :o, 0, '(3) ICMS DIFERIDO')",
             binds({{"s", seq}, {"o", ++ordem}}));
        titulo(seq * 10, seq, seq, "PROV-1", "20/01/2027", 5000);
    }

    std::string linha(int pagina, int l) { return janela.RDprint1.lastJob().pages.at(pagina).grid().at(l - 1); }
};

// 19 products, a discount and an observation (21 rows, two sheets): the first
// sheet closes when its rows reach 20 and the second brings the total forward. The
// invoice's rural property gives the address.
TEST_F(Lustav, NumbersMarksAndCarriesToASecondSheet)
{
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA, UF) VALUES (700, 'JOSE DA SILVA', 'F', 'MS')");
    exec("INSERT INTO KALDO_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ENDERECO, BAIRRO, CIDADE, CEP, UF, FONE, CGC,"
         " INSCRICAO_ESTADUAL) VALUES (5, 'FAZENDA BOA VISTA, KM 12', 'ZONA RURAL', 'MARACAJU',"
         " '79150-000', 'MS', '(67) 3454-0000', '98765432000198', '28.999.111-2')");
    nota(1, 19);
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 5 WHERE SEQUENCIAL_NOTA_SAIDA = 1");
    janela.clausula_in = "1";
    imprime(ex_impressao_nota_saida_lustav);
    ASSERT_EQ(janela.RDprint1.lastJob().pages.size(), 2u);
    EXPECT_NE(linha(0, 13).find("FAZENDA BOA VISTA"), std::string::npos);
    confereGolden(janela.RDprint1, "lustav.txt");
    EXPECT_EQ(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA").integer(), 123);
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "I");
}

// A reprint keeps its number and is not marked again; the new layout puts the tax
// number of the rural property under the company mask.
TEST_F(Lustav, NovoReprintsWithItsOwnNumber)
{
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA, UF) VALUES (700, 'JOSE DA SILVA', 'F', 'MS')");
    exec("INSERT INTO KALDO_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, CGC) VALUES (5, '98765432000198')");
    nota(1, 3);
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 5, SITUACAO = 'I', NOTA_SAIDA = 1234567");
    janela.clausula_in = "1";
    imprime(ex_ImpressaoNotaSaidaLustavNovo);
    EXPECT_EQ(linha(0, 3).substr(129), "234567");
    EXPECT_EQ(linha(0, 11).substr(100, 18), "98.765.432/0001-98");
    confereGolden(janela.RDprint1, "lustav_novo.txt");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 122);
}

// The list of the window is bound value by value; anything but numbers is refused.
TEST_F(Lustav, ListWithTextIsRefused)
{
    nota(1, 1);
    janela.clausula_in = "1) OR (1=1";
    EXPECT_THROW(imprime(ex_impressao_nota_saida_lustav), rtl::Exception);
    EXPECT_TRUE(janela.RDprint1.jobs().empty());
    janela.clausula_in = "";   // nothing listed: no page, no message, nothing written
    imprime(ex_impressao_nota_saida_lustav);
    EXPECT_TRUE(janela.RDprint1.jobs().empty());
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "F");
}

// The marking renumbers the order's titles that are not advances: a title whose advance flag
// is 0 takes the number, one marked as an advance or with no flag keeps its own.
TEST_F(Lustav, MarkingRenumbersOnlyTitlesThatAreNoAdvance)
{
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA, UF) VALUES (700, 'JOSE DA SILVA', 'F', 'MS')");
    nota(1, 1);
    titulo(11, 1, 1, "ADI-1", "20/01/2027", 100);
    titulo(12, 1, 1, "NUL-1", "20/01/2027", 100);
    exec("UPDATE KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER SET TITULO_ADIANTAMENTO = 1 WHERE SEQUENCIAL_TITULO_RECEBER = 11");
    exec("UPDATE KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER SET TITULO_ADIANTAMENTO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = 12");
    janela.clausula_in = "1";
    imprime(ex_impressao_nota_saida_lustav);
    struct Caso { long long id; const char* numero; } casos[] = {{10, "123-1"}, {11, "ADI-1"}, {12, "NUL-1"}};
    for (const Caso& c : casos)
        EXPECT_EQ(valor("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " +
                        std::to_string(c.id)).string(), c.numero)
            << "title " << c.id;
}

} // namespace
} // namespace teste
