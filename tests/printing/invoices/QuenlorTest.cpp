/*
 * Checks two related layouts that print to different printers of the window and treat round
 * numbers, dialogs and the firm line differently. The fixture works as company 2, whose sequence
 * stands just below a round million, and nota builds invoices with enough text to fill the sheet.
 * The first layout puts its job on RDprint4 and needs an answer to the printer dialog; the norte
 * one uses RDprint and its set-up. Answers and selections must be in place before imprime is
 * called.
 */
#include <gtest/gtest.h>

#include "Impressao.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/sqlite/Sqlite.h"

extern "C" {
void ex_impressao_nota_saida_quenlor(void*);
void ex_impressao_nota_saida_quenlornorte(void*);
}

namespace teste {
namespace {

class Quenlor : public Impressao {
protected:
    Quenlor()
    {
        sqlite::Routine r;
        r.name = "KALDO.FORMATA_RG_INSCRICAO";
        r.params = {"P_INSCRICAO", "P_TIPO_PESSOA", "P_UF"};
        r.body = [](sqlite::RoutineCall& c) {
            return data::Value(data::valueAsString(c.arg(2)) + " " + data::valueAsString(c.arg(0)));
        };
        mem.session().addRoutine(std::move(r));
        // The next number is 3000000, which lets the tests show which layout skips it.
        exec("UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 2999999 WHERE CODIGO_EMPRESA = 2");
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_SELO_FISCAL, IMPRIME_FRETE_NOTA) VALUES (2, 1, 1)");
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(2); END;");
        // The parameter must be set before the query opens, so that the window holds the settings
        // of company 2 and not those of another company.
        janela.Q_Parametros.paramByName("codigo_empresa").setInteger(2);
        janela.Q_Parametros.open();
    }

    // `n` product rows, a body observation and an observation that wraps into six lines.
    void nota(long long seq, int empresa, int n)
    {
        insere({.seq = seq, .empresa = empresa, .frete = 50});
        std::vector<Item> lista;
        // Each row is 10.5 at 40, which gives its total of 420; codes run from 101 and the
        // descriptions from 1.
        for (int k = 0; k < n; ++k)
            lista.push_back({.codigo = 101 + k, .descricao = "CORTE " + std::to_string(k + 1), .peso = 10.5,
                             .unitario = 40, .total = 420, .quantidade = 3});
        itens(seq, lista);
        // This updates the header row of an invoice, so it has to come after insere; before it, no
        // row would match and the texts would be lost without an error.
        exec("UPDATE KALDO_MAT.TESTE_CABECALHO_NOTA SET OBSERVACOES_CORPO = :t, OBSERVACOES = 'PAGAMENTO ANTECIPADO'"
             " WHERE SEQUENCIAL_NOTA_SAIDA = :seq",
             binds({{"t", "PRODUTO MANTIDO SOB REFRIGERACAO\r\nENTREGA EM ATE 48 HORAS APOS A EMISSAO DESTA NOTA FISCAL"},
                    {"seq", seq}}));
        std::string longa;
        // The 36 numbered words make 350 characters, blanks included, and their numbers show in
        // the golden page where each line breaks.
        for (int k = 0; k < 36; ++k) longa += "PALAVRA" + std::to_string(k) + " ";
        observacao(seq, longa);
        exec("INSERT INTO KALDO_MAT.TESTE_FRETE_NOTA VALUES (:seq, 1, 50, 12)", binds({{"seq", seq}}));
    }
};

// The next number 3000000 is skipped; the number prints as its last six digits.
TEST_F(Quenlor, SkipsTheMillionAndPrintsElevenItemsOnOneSheet)
{
    nota(1, 2, 11);
    seleciona({1});
    // The answer is queued before the run, and scriptDone afterwards proves that the dialog really
    // was asked.
    ui.answerPrint();
    imprime(ex_impressao_nota_saida_quenlor);
    EXPECT_TRUE(ui.scriptDone());
    ASSERT_EQ(janela.RDprint4.jobs().size(), 1u);
    confereGolden(janela.RDprint4, "quenlor.txt");
    // The table keeps the number whole, although the sheet shows just 000001.
    EXPECT_EQ(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA").integer(), 3000001);
    EXPECT_EQ(valor("SELECT SERIE FROM KALDO_MAT.NOTA_SAIDA").string(), "1");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 2").integer(),
              3000001);
}

TEST_F(Quenlor, CancelledPrinterDialogTouchesNothing)
{
    nota(1, 2, 1);
    seleciona({1});
    janela.PrintDialog1.onExecute = [] { return false; };
    imprime(ex_impressao_nota_saida_quenlor);
    EXPECT_TRUE(janela.RDprint4.jobs().empty());
    // The query of the invoices is still closed, so the run ended at the dialog before reading
    // them.
    EXPECT_FALSE(janela.Q_Imprime_Nota.active());
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "F");
}

// One job for the run; a reprinted invoice keeps its number and leaves the sequence.
TEST_F(Quenlor, NorteOneJobWithAReprint)
{
    nota(1, 2, 3);
    nota(2, 2, 2);
    // State 'I' together with a number is what makes invoice 2 a reprint; left as stored, it would
    // draw a number of its own.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I', NOTA_SAIDA = 2999990 WHERE SEQUENCIAL_NOTA_SAIDA = 2");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO) VALUES (1, 'CO')");
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 1");
    // The two titles add up to 1260, the three rows of 420 on invoice 1.
    titulo(1, 1, 1, "PROV-1", "10/01/2027", 600);
    titulo(2, 1, 1, "PROV-2", "10/02/2027", 660);
    seleciona({1, 2});
    imprime(ex_impressao_nota_saida_quenlornorte);
    ASSERT_EQ(janela.RDprint.jobs().size(), 1u);
    EXPECT_EQ(janela.RDprint.lastJob().pages.size(), 2u);
    confereGolden(janela.RDprint, "quenlor_norte.txt");
    auto r = query("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    // Unlike the other layout, this one takes 3000000 itself, and the reprint beside it leaves the
    // sequence there.
    EXPECT_EQ(r.rows[0][0].integer(), 3000000);
    EXPECT_EQ(r.rows[1][0].integer(), 2999990);
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 2").integer(),
              3000000);
}

TEST_F(Quenlor, NorteCancelledSetUpEndsTheRunSilently)
{
    nota(1, 2, 1);
    seleciona({1});
    setupCancela();
    // The cancelled set-up leaves by Abort, yet the job is still on record as dropped and the
    // invoice keeps its state.
    EXPECT_THROW(imprime(ex_impressao_nota_saida_quenlornorte), rtl::Abort);
    EXPECT_EQ(janela.RDprint.lastJob().end, print::JobEnd::Dropped);
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "F");
}

// The firm lines of company 1 below category 210: each form spells the firm its own way.
TEST_F(Quenlor, FirmLinesOfCompanyOne)
{
    struct Caso {
        void (*entrada)(void*);
        bool norte;
        const char* categoria;
        const char* firma;   // nullptr: no firm line
    };
    const Caso casos[] = {
        {ex_impressao_nota_saida_quenlor, false, "100", "GADO ABATIDO NO FRIGOIFICO QUENLOR LTDA"},
        {ex_impressao_nota_saida_quenlornorte, true, "100", "GADO ABATIDO NO FRIGORIFICO QUENLOR LTDA"},
        {ex_impressao_nota_saida_quenlornorte, true, "210", nullptr},
    };
    long long seq = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.norte ? "norte " : "quenlor ") + c.categoria);
        // Each case prints a fresh invoice, 11 to 13, because the one before it has already been
        // through a print.
        ++seq;
        insere({.seq = seq, .empresa = 1, .categoria = c.categoria});
        itens(seq, {{.codigo = 101, .descricao = "CORTE", .peso = 1, .unitario = 1, .total = 1}});
        seleciona({seq});
        // An answer is queued for the layout that asks; the norte cases would leave it unused.
        if (!c.norte) ui.answerPrint();
        imprime(c.entrada);
        const auto& p = (c.norte ? janela.RDprint : janela.RDprint4).lastJob().pages.at(0);
        const std::string linha = rtl::trimRight(p.grid().at(c.norte ? 55 : 56));
        EXPECT_EQ(linha, c.firma ? c.firma : "");
    }
}

} // namespace
} // namespace teste
