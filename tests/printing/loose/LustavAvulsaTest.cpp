/*
 * Prints loose invoices on the two Lustav forms and checks the printed grid together with what the
 * run writes back: number, situation, state and title numbers. The fixture turns form control on,
 * and imprime() picks one of two entry points, the older one by default. An invoice with number 0
 * takes the next number of its company's sequence, 1401 after the seeded 1400, while one already
 * printed keeps its own. Tests insert and select first, print, then read the page and the tables.
 */
#include <gtest/gtest.h>

#include "NotaAvulsaTeste.h"
#include "framework/shell/EntryPoints.h"

extern "C" void ex_impressao_nota_avulsa_lustav(void*, void*);
extern "C" void ex_ImpressaoNotaAvulsaLustavNovo(void*, void*);

namespace avulsa_teste {
namespace {

class LustavAvulsa : public NotaAvulsaTeste {
protected:
    LustavAvulsa()
    {
        exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0");
        // There is no WHERE here, so the three seeded clients share this address. The postal code
        // has no hyphen, unlike the one the base fixture gives the entity.
        exec("UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'RUA DAS PALMEIRAS', NUMERO = '120', BAIRRO = 'CENTRO', "
             "CIDADE = 'CAMPINAS', CEP = '13010000', INSCRICAO_ESTADUAL = '244123456789', FONE = '1932324545'");
    }
    void imprime(bool novo = false)
    {
        (novo ? ex_ImpressaoNotaAvulsaLustavNovo : ex_impressao_nota_avulsa_lustav)(&janela, &printer);
    }
    // Returns the first line holding the text, counted from 1, or 0 when the page lacks it, so a
    // failed check shows 0 instead of throwing.
    int linhaCom(int pg, const std::string& texto)
    {
        auto p = pagina(pg);
        for (std::size_t l = 0; l < p.size(); ++l)
            if (p[l].find(texto) != std::string::npos) return int(l) + 1;
        return 0;
    }
    printing::JanelaNotaAvulsa janela;
};

TEST_F(LustavAvulsa, EntryPointsAreTheTablesLooseInvoiceEntries)
{
    for (auto [nome, rotina] : {std::pair{"ex_impressao_nota_avulsa_lustav", "Impressao_Nota_Avulsa_Lustav"},
                                std::pair{"ex_ImpressaoNotaAvulsaLustavNovo", "ImpressaoNotaAvulsaLustavNovo"}}) {
        const auto* e = shell::entradaImpressao(nome);
        ASSERT_NE(e, nullptr) << nome;
        EXPECT_EQ(e->rotina, rotina);
    }
}

TEST_F(LustavAvulsa, NumbersPrintsOverTwoFormsAndMarks)
{
    insere({.seq = 1, .numero = 0, .totalProdutos = 150, .valorTotal = 150, .observacoesCorpo = "PEDIDO 4471"});
    // Fourteen of the fifteen items fit on the first form, so 14 x 10,00 = 140,00 is carried and
    // the last item prints on the second.
    itens(1, std::vector<Item>(15, Item{.quantidade = 1, .unitario = 10, .total = 10}));
    titulos(1, {{"PROV-1", "15/01/2027", 150}});
    exec("INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, "
         "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, OBSERVACAO) "
         "VALUES (1, 1, 3, 1, '000', 'ICMS DIFERIDO CONFORME O ARTIGO 52 DO REGULAMENTO DO ICMS ESTADUAL')");
    seleciona({1});
    imprime();
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    confereGolden("lustav_avulsa.txt");
    EXPECT_EQ(linhaCom(1, "A TRANSPORTAR....    140,00"), 34);
    EXPECT_EQ(linhaCom(2, "DE TRANSPORTE .....  140,00"), 18);
    EXPECT_EQ(linhaCom(1, "Titulo : 1401-1  VENC : 15/01/2027"), 16);
    // Number, situation and state run together: 1401, I, SP.
    EXPECT_EQ(campo("SELECT NOTA_SAIDA || SITUACAO || UF FROM KALDO_MAT.NOTA_SAIDA"), "1401ISP");
    EXPECT_EQ(campo("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER"), "1401-1");
    EXPECT_FALSE(printer.jobOpen());
}

TEST_F(LustavAvulsa, InvoiceIsNumberedAndCommittedBeforeItsFormsPrint)
{
    // The number the forms would carry is the invoice's for good, also when its forms fail.
    insere({.seq = 1, .numero = 0});
    titulos(1, {{"PROV-1", "15/01/2027", 150}});
    seleciona({1});
    // Makes the forms fail after the numbering: the print throws, yet number, mark, title and
    // sequence must stand and the job must be closed.
    exec("DROP TABLE KALDO_VEN.ITEM_GRUPO_ICMS");
    EXPECT_ANY_THROW(imprime());
    EXPECT_EQ(campo("SELECT NOTA_SAIDA || SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "1401I");
    EXPECT_EQ(campo("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER"), "1401-1");
    EXPECT_EQ(campo("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"), "1401");
    EXPECT_FALSE(printer.jobOpen());
}

TEST_F(LustavAvulsa, RuralPropertyOfTheWindowReplacesTheClientsAddress)
{
    exec("INSERT INTO KALDO_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ENDERECO, CEP, INSCRICAO_PRODUTOR, CNPJ) "
         "VALUES (5, 'SITIO D''AGUA LIMPA', '13900000', 'P-77', '11222333000262')");
    // The property comes from the window. No city is inserted for its postal code, and the state
    // is expected as "." both on the form and in the invoice.
    janela.propriedadeRural = data::Value(5);
    insere({.seq = 1, .numero = 0});
    seleciona({1});
    imprime(true);
    auto p = pagina();
    EXPECT_EQ(p[12].substr(23, 18), "SITIO D'AGUA LIMPA");
    EXPECT_EQ(p[12].substr(80, 1), ".");
    EXPECT_EQ(p[10].substr(100, 14), "11222333000262");
    EXPECT_EQ(p[14].substr(101, 4), "P-77");
    EXPECT_EQ(campo("SELECT UF FROM KALDO_MAT.NOTA_SAIDA"), ".");
}

// Forms not controlled (an empty setting included): nothing is numbered or marked.
TEST_F(LustavAvulsa, UncontrolledFormsNumberAndMarkNothing)
{
    long long seq = 0;
    for (const char* valor : {"1", "NULL"}) {
        exec(std::string("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = ") + valor);
        ++seq;
        // Each round takes a fresh invoice, 555 and then 556, so the second check cannot rest on
        // the first one's row.
        insere({.seq = seq, .numero = 554 + seq});
        seleciona({seq});
        imprime();
        EXPECT_EQ(campo("SELECT NOTA_SAIDA || '/' || SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = " +
                        std::to_string(seq)),
                  std::to_string(554 + seq) + "/F")
            << valor;
        EXPECT_EQ(campo("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"), "1400") << valor;
    }
}

TEST_F(LustavAvulsa, ReprintKeepsItsNumberAndChangesNothing)
{
    insere({.seq = 1, .numero = 888, .situacao = "I"});
    seleciona({1});
    imprime();
    // pagina() strips trailing blanks, so this reads from column 130 to the end and proves nothing
    // follows the number.
    EXPECT_EQ(pagina()[2].substr(129), "888");
    EXPECT_EQ(campo("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"), "1400");
}

TEST_F(LustavAvulsa, NewFormPrintsTheItemsIpi)
{
    insere({.seq = 1});
    // Inserted directly because itens() does not fill the IPI columns.
    exec("INSERT INTO KALDO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA, CODIGO_PRODUTO, "
         "DESCRICAO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, ICMS, IPI, IPI_VALOR) "
         "VALUES (1, 1, '101', 'PICANHA', 1, 100, 100, 12, 5, 5)");
    seleciona({1});
    imprime(true);
    auto p = pagina();
    EXPECT_EQ(p[18].substr(122, 3), "12%");
    EXPECT_EQ(p[18].substr(127, 1), "5");   // column 129 is shared with the IPI value
}

} // namespace
} // namespace avulsa_teste
