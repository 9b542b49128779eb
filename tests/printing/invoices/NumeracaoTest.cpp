// The numbering at print time: a number is issued once, with the invoice and its titles, in
// one transaction committed as the job goes out; a refusal is told before any paper.
#include <gtest/gtest.h>

#include "Impressao.h"
#include "platform/rtl/Exceptions.h"
#include "printing/invoices/Numerador.h"

extern "C" void ex_ImpressaoNotaSaidaQuistal(void*);

namespace teste {
namespace {

class Numeracao : public Impressao {
protected:
    // Invoice `seq` of company 1 with one item and two titles still without a number.
    void nota(long long seq)
    {
        insere({.seq = seq});
        itens(seq, {{.codigo = 101, .descricao = "PICANHA", .peso = 1, .unitario = 1, .total = 1}});
        titulo(seq * 10 + 1, seq, seq, "PROV-1", "15/01/2027", 1);
        titulo(seq * 10 + 2, seq, seq, "PROV-2", "15/02/2027", 1);
    }
    long long contador() { return valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(); }
    data::ResultSet titulos(long long seq)
    {
        return query("SELECT T.NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER T JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R"
                     " ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_NOTA_SAIDA = :s"
                     " ORDER BY 1",
                     binds({{"s", seq}}));
    }
    bool algumImpresso() const
    {
        for (const print::Job& j : janela.RDprint.jobs())
            if (j.end == print::JobEnd::Printed) return true;
        return false;
    }
};

// The company's next number is in another invoice already (its counter behind): the clerk is told
// in Portuguese, nothing is printed and nothing of the invoice, its titles or the counter changes.
TEST_F(Numeracao, ANumberInAnotherInvoiceIsRefusedInPortugueseBeforeAnyPaper)
{
    insere({.seq = 9, .numero = 123, .situacao = "I"});
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SERIE = '1' WHERE SEQUENCIAL_NOTA_SAIDA = 9");
    nota(1);
    seleciona({1});
    ui.answerNext("A nota não foi impressa: o número 123 já está em outra nota da empresa 1.", ui::Result_OK);
    EXPECT_THROW(imprime(ex_ImpressaoNotaSaidaQuistal), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
    for (const std::string& m : ui.messageTexts()) EXPECT_EQ(m.find("ORA-"), std::string::npos) << m;
    EXPECT_FALSE(algumImpresso());
    EXPECT_EQ(query("SELECT NOTA_SAIDA, SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1").rows[0][1].string(),
              "F");
    EXPECT_TRUE(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1").isNull());
    EXPECT_EQ(titulos(1).rows[0][0].string(), "PROV-1");
    EXPECT_EQ(contador(), 122);
}

// An invoice whose composition fails (too many items) gives its number back: its titles keep
// theirs, the counter stays; the invoice before it in the run keeps its own.
TEST_F(Numeracao, AnInvoiceThatDoesNotPrintKeepsNoNumberNorRenumberedTitles)
{
    nota(1);
    nota(2);
    itens(2, std::vector<Item>(14, Item{.codigo = 101, .descricao = "PICANHA", .peso = 1, .unitario = 1, .total = 1}));
    seleciona({1, 2});
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(ex_ImpressaoNotaSaidaQuistal), rtl::Abort);
    EXPECT_EQ(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1").integer(), 123);
    EXPECT_EQ(titulos(1).rows[1][0].string(), "123-2");
    EXPECT_TRUE(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 2").isNull());
    EXPECT_EQ(titulos(2).rows[0][0].string(), "PROV-1");
    EXPECT_EQ(contador(), 123);
}

// A company without a counter numbers from 1 on: the counter is made with the first number, and
// the next run takes the one after it.
TEST_F(Numeracao, ACompanyWithoutACounterGetsOneWithItsFirstNumber)
{
    exec("DELETE FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1");
    nota(1);
    nota(2);
    for (long long s : {1, 2}) {
        seleciona({s});
        imprime(ex_ImpressaoNotaSaidaQuistal);
    }
    auto r = query("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].integer(), 1);
    EXPECT_EQ(r.rows[1][0].integer(), 2);
    EXPECT_EQ(titulos(2).rows[0][0].string(), "2-1");
    EXPECT_EQ(contador(), 2);
}

// A start number typed below the counter prints and marks that number; the counter does not go
// back, so the next invoice numbered from it does not meet a number given before.
TEST_F(Numeracao, ATypedNumberBelowTheCounterLeavesTheCounterWhereItWas)
{
    nota(1);
    nota(2);
    seleciona({1});
    janela.controla_formulario = 1;
    janela.numero_nota_inicial = 50;
    imprime(ex_ImpressaoNotaSaidaQuistal);
    EXPECT_EQ(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1").integer(), 50);
    EXPECT_EQ(contador(), 122);
    seleciona({2});
    janela.controla_formulario = 0;
    imprime(ex_ImpressaoNotaSaidaQuistal);
    EXPECT_EQ(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 2").integer(), 123);
}

// A number only foreseen (a preview) is taken by none: the job showing it cannot be printed from
// its preview. A number taken is given back when the job does not go out.
TEST_F(Numeracao, AForeseenNumberIsNeitherTakenNorPrintedAndAJobNotGoneOutGivesItsNumberBack)
{
    print::MatrixPrinter p;
    {
        printing::Numerador n(p);
        EXPECT_EQ(n.prevista(data::Value(1)), 123);
        EXPECT_EQ(p.OpcoesPreview.BotaoImprimir, print::Inativo);
        EXPECT_EQ(n.toma(data::Value(1)), 123);
        EXPECT_EQ(n.toma(data::Value(1)), 124) << "the run's next number follows its last";
        EXPECT_EQ(n.prevista(data::Value(1)), 125);
    }
    EXPECT_EQ(contador(), 122) << "no job went out";
    {
        printing::Numerador n(p);
        EXPECT_EQ(n.toma(data::Value(2), true), 1000001) << "a number ending in six zeros is skipped";
        p.Abrir();
        p.Imp(1, 1, "NOTA");
        p.Fechar();
    }
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 2").integer(),
              1000001);
    EXPECT_FALSE(p.beforeOutput) << "the printer's hook is given back";
}

} // namespace
} // namespace teste
