#include <gtest/gtest.h>

#include "Devolucao.h"
#include "platform/rtl/Exceptions.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

extern "C" void ex_impressao_nota_devolucao_mivrel(void*, void*);

namespace teste {
namespace {

class MivrelDevolucao : public Devolucao {
protected:
    // The plant numbers its own forms. Each product is the unit product of a material of its
    // own (family 1, group 1), on product line 1.
    MivrelDevolucao()
    {
        exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0");
        exec("INSERT INTO KALDO_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (1, 'CARNES')");
        exec("INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO) VALUES (1, 1, 'BOVINOS')");
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO)"
             " SELECT 10 + SEQUENCIAL_PRODUTO, CODIGO_UNIDADE_MEDIDA, 1, 1 FROM KALDO_VEN.PRODUTO");
        exec("INSERT INTO KALDO_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO) VALUES (1, 'CORTES')");
        exec("UPDATE KALDO_VEN.PRODUTO SET CODIGO_MATERIAL = 10 + SEQUENCIAL_PRODUTO, QUANTIDADE_CAIXA = 1,"
             " SEQUENCIAL_LINHA = 1");
    }
    void linhas(long long id, int n)
    {
        for (int i = 0; i < n; ++i)
            notaReferida(id, id * 100 + i, 500 + i, {{.produto = 1 + i % 3, .quantidade = 2, .peso = 10.5, .unitario = 20}});
    }
    std::size_t folhas() { return impressora.lastJob().pages.size(); }
};

// A fresh number that skips six zeros, the returned invoices in the item block, and the
// return numbered and marked once the job ended printed.
TEST_F(MivrelDevolucao, NumbersPrintsTheReferencesAndMarks)
{
    insere({.id = 1, .observacoes = "MERCADORIA AVARIADA NO TRANSPORTE"});
    linhas(1, 2);
    exec("UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 999999 WHERE CODIGO_EMPRESA = 1");
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_mivrel);
    confereGolden("mivrel.txt");
    ASSERT_EQ(folhas(), 1u);
    EXPECT_EQ(linha(1, 61).substr(4), "1000001");
    EXPECT_NE(linha(1, 25).find("DEVOLUCAO REFERENTE NF(s): 500/501"), std::string::npos);
    EXPECT_EQ(situacao(1), "I/1000001");
}

// Which number the return prints with and what it writes: a fresh number only for a form the
// plant numbers, for a return neither printed nor printed by the client; the return marked
// with it only when its entry invoice is neither printed nor cancelled.
TEST_F(MivrelDevolucao, NumberRuleByFormControlAndState)
{
    struct Caso {
        const char* nome;
        int controla;           // CONTROLA_FORMULARIO, -1: null
        const char* tipoNota;   // DEVOLUCAO_CLIENTE.TIPO_NOTA
        const char* entrada;    // NOTA_ENTRADA.SITUACAO
        const char* numero;     // line 61 from column 5
        const char* devolucao;  // SITUACAO / NUMERO_NOTA_ENTRADA afterwards
        long long contador;
    };
    const Caso casos[] = {
        {"fresh number", 0, "P", "A", "004001", "I/4001", 4001},
        {"printed by the client", 0, "T", "A", "004711", "I/", 4000},
        {"form not controlled", 1, "P", "A", "004711", "I/", 4000},
        {"control unset", -1, "P", "A", "004711", "I/", 4000},
        // the number taken is not given again, though the return is not marked with it
        {"entry invoice cancelled", 0, "P", "C", "004001", "I/", 4001},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM");
        exec("DELETE FROM KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA");
        exec("DELETE FROM KALDO_VEN.DEVOLUCAO_CLIENTE");
        exec("DELETE FROM KALDO_VEN.ITEM_SAIDA_PRODUTO");
        exec("DELETE FROM KALDO_MAT.NOTA_SAIDA");
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
        exec("UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 4000 WHERE CODIGO_EMPRESA = 1");
        exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = " +
             (c.controla < 0 ? std::string("NULL") : std::to_string(c.controla)));
        insere({.id = 1});
        linhas(1, 1);
        exec(std::string("UPDATE KALDO_VEN.DEVOLUCAO_CLIENTE SET TIPO_NOTA = '") + c.tipoNota + "'");
        exec(std::string("UPDATE KALDO_MAT.NOTA_ENTRADA SET SITUACAO = '") + c.entrada + "'");
        seleciona({1});
        imprime(ex_impressao_nota_devolucao_mivrel);
        EXPECT_EQ(linha(1, 61).substr(4, 6), c.numero);
        EXPECT_EQ(situacao(1), c.devolucao);
        EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(),
                  c.contador);
    }
}

// Fifteen body lines fill a sheet: the next rows carry to a second one.
TEST_F(MivrelDevolucao, LongReturnCarriesToASecondSheet)
{
    insere({.id = 1});
    linhas(1, 17);
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_mivrel);
    ASSERT_EQ(folhas(), 2u);
    EXPECT_EQ(linha(1, 37).substr(27, 21), "A TRANSPORTAR....    ");
    EXPECT_EQ(linha(1, 42).substr(7, 6), "******");
    EXPECT_EQ(linha(2, 22).substr(0, 21), "DE TRANSPORTE .....  ");
}

// The address of the rural property of the first returned invoice (KALDO_AGR), the client's
// own registered CNPJ, the returned invoices in the order of their numbers, an item's total
// by quantity (not weight) and the volumes of the returned invoices.
TEST_F(MivrelDevolucao, PropertyReferencesTotalsAndVolumes)
{
    exec("UPDATE KALDO.CONFIG_KALDO SET CALCULO_FATURAMENTO = 'METODO_C'");
    exec("UPDATE KALDO_VEN.ENTIDADE SET CPF_CNPJ = '99.888.777/0001-00' WHERE ID_ENTIDADE = 1");
    exec("INSERT INTO KALDO_AGR.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, CIDADE, CEP, UF,"
         " INSCRICAO_ESTADUAL) VALUES (7, 'FAZENDA SANTA FE', 'ESTRADA MS-162 KM 9', 'PONTA PORA', '79900-000', 'MS',"
         " '283999111')");
    insere({.id = 1});
    notaReferida(1, 101, 700, {{.produto = 1, .quantidade = 2, .peso = 10.5, .unitario = 20}});
    notaReferida(1, 100, 600, {{.produto = 3, .quantidade = 1, .unitario = 5}});
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET QUANTIDADE_VOLUMES = 3");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 7 WHERE NOTA_SAIDA = 600");
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_mivrel);
    EXPECT_EQ(linha(1, 10).substr(63, 18), "12.345.678/0001-95");
    EXPECT_EQ(linha(1, 12).substr(1, 36), "FAZENDA SANTA FE-ESTRADA MS-162 KM 9");
    EXPECT_EQ(linha(1, 12).substr(47, 26), std::string(25, ' ') + "7");
    EXPECT_EQ(linha(1, 14).substr(0, 11), " PONTA PORA");
    EXPECT_EQ(linha(1, 14).substr(59, 13), "MS  283999111");
    bool quilo = false;
    for (int l = 22; l < 36; ++l) {
        EXPECT_EQ(linha(1, l).find("DEVOLUCAO REFERENTE NF(s): 700"), std::string::npos);
        if (linha(1, l).find("PICANHA") != std::string::npos) {
            quilo = true;
            EXPECT_EQ(linha(1, l).substr(78, 11), "      40,00");
        }
    }
    EXPECT_TRUE(quilo);
    std::string texto;
    for (int l = 22; l < 36; ++l) texto += linha(1, l);
    EXPECT_NE(texto.find("DEVOLUCAO REFERENTE NF(s): 600/700"), std::string::npos);
    EXPECT_EQ(linha(1, 51).substr(9, 2), "6 ");
    // The packaging declaration: one condensed text from line 53 column 2, its seven pieces
    // carried to the next lines by the printer's line feeds, each after the first led by a blank.
    const auto pedacos = printing::frame::declaracaoEmbalagem();
    ASSERT_EQ(pedacos.size(), 7u);
    const print::Page& folha = impressora.lastJob().pages.at(0);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const auto& runs = folha.runs(53 + i);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].column, i == 0 ? 2 : 1);
        EXPECT_EQ(runs[0].text, (i == 0 ? "" : " ") + pedacos[size_t(i)]);
        EXPECT_EQ(print::fontSetName(runs[0].fonts), "comp17");
    }
    EXPECT_TRUE(folha.runs(60).empty());
}

// An item's note: the product's observation and the item's lots, on the line under it.
TEST_F(MivrelDevolucao, ItemNoteWithItsLots)
{
    insere({.id = 1});
    linhas(1, 1);
    exec("UPDATE KALDO_VEN.PRODUTO SET OBSERVACAO = 'MANTER REFRIGERADO' WHERE SEQUENCIAL_PRODUTO = 1");
    exec("INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM_LOTE (ID_DEVOLUCAO_CLIENTE_ITEM_LOTE, ID_DEVOLUCAO_CLIENTE_ITEM,"
         " NUMERO_LOTE) SELECT 1, ID_DEVOLUCAO_CLIENTE_ITEM, 'L2613' FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM");
    exec("INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM_LOTE (ID_DEVOLUCAO_CLIENTE_ITEM_LOTE, ID_DEVOLUCAO_CLIENTE_ITEM,"
         " NUMERO_LOTE) SELECT 2, ID_DEVOLUCAO_CLIENTE_ITEM, 'L2612' FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM");
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_mivrel);
    EXPECT_EQ(linha(1, 23).substr(7), "MANTER REFRIGERADO     Lotes: L2612/L2613");
}

// A box of a material takes the tax situation, ICMS rate and classification of the material's
// unit product, not its own.
TEST_F(MivrelDevolucao, BoxTakesTheTaxDataOfTheUnitProduct)
{
    exec("INSERT INTO KALDO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, DESCRICAO) VALUES (2, 'CAIXAS')");
    exec("INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO,"
         " SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA) VALUES (2, 2, 1, 1, '040', 7)");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO_FATURAMENTO,"
         " CODIGO_UNIDADE_MEDIDA, SEQUENCIAL_GRUPO_ICMS, CODIGO_MATERIAL, QUANTIDADE_CAIXA, SEQUENCIAL_LINHA)"
         " VALUES (4, '4101', 'PICANHA CAIXA 10 KG', 'CX', 2, 11, 10, 1)");
    insere({.id = 1});
    notaReferida(1, 100, 500, {{.produto = 4, .quantidade = 1, .unitario = 400}});
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_mivrel);
    EXPECT_EQ(linha(1, 22).substr(0, 32), " 4101  PICANHA CAIXA 10 KG/CORTE");
    EXPECT_EQ(linha(1, 22).substr(47, 3), "000");
    EXPECT_EQ(linha(1, 22).substr(93), "12%");
}

// A preview closed without printing, or a cancelled set-up, numbers and marks nothing.
TEST_F(MivrelDevolucao, NothingChangesWithoutAPrint)
{
    insere({.id = 1});
    linhas(1, 1);
    seleciona({1});
    setupConfirma(true);
    imprime(ex_impressao_nota_devolucao_mivrel);
    // A cancelled set-up ends the job silently, before any return is read.
    setupCancela();
    EXPECT_THROW(imprime(ex_impressao_nota_devolucao_mivrel), rtl::Abort);
    EXPECT_EQ(situacao(1), "P/");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 4000);
}

} // namespace
} // namespace teste
