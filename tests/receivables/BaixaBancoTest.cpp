// Settlement by bank movement and the settlement line window: one movement for the lines and a
// settlement row per line, in one transaction; the line's typed values reach its settlement row.
#include "tests/receivables/BaixaFixture.h"

#include "receivables/U_Recebimento_Titulo_Banco.h"

namespace {

// Runs a settlement of the bank type from the settlement window through its modal dialog and then
// reads the written rows back from the database. A test hands baixa a function, which runs while
// the dialog is open, so dialog checks sit inside that function and table checks mostly follow the
// call. The window w and its line query are shared by both sides: a test can move the query's
// cursor while the dialog is showing. The last two tests bypass baixa, choose type 1 and meet the
// line window directly.
class BaixaBanco : public Baixa {
protected:
    // The bank type on the titles with these keys (none: the title under the cursor).
    void baixa(std::function<void(TF_Recebimento_Titulo_Banco&)> fn, std::initializer_list<int> linhasGrade = {}) {
        // A test that needs a certain title calls abre and posiciona first; opening again here
        // would overwrite w and lose that cursor.
        if (!w) abre();
        tipo(2);
        for (int l : linhasGrade) w->DBGrid3->view()->selectRow(l, true);
        // Without this flag a dialog that never opens would skip the checks in fn and let the test
        // pass.
        bool visto = false;
        // The handler has to be registered before the click, because the modal dialog opens and
        // closes inside b_baixarClick.
        ui.onModal<TF_Recebimento_Titulo_Banco>([&](TF_Recebimento_Titulo_Banco& b) {
            visto = true;
            fn(b);
        });
        w->b_baixarClick();
        EXPECT_TRUE(visto);
    }
    double real(const std::string& sql) { return data::valueAsFloat(valor(sql)); }
};

} // namespace

TEST_F(BaixaBanco, TwoLinesMakeOneMovementAndTwoSettlementRowsOnTheDialogsDate) {
    baixa(
        [&](TF_Recebimento_Titulo_Banco& b) {
            EXPECT_EQ(b.Edit7->text(), "DIVERSOS");
            // Title 1 is ten days late: 100 + 2 fine + 10 x 0.05 interest = 102.50, with its 1.50
            // rebate not taken off. Title 2 adds 50, which makes 152.50.
            EXPECT_EQ(b.Label9->caption(), "152,50");
            EXPECT_EQ(b.Edit3->text(), "00110");
            EXPECT_EQ(b.L_NomeConta->caption(), "MOVIMENTO BB");
            EXPECT_TRUE(b.Edit3->readOnly());
            // the type's history, not the company's receipt history, and fixed by the type
            EXPECT_EQ(b.Edit5->text(), "5");
            EXPECT_TRUE(b.Edit5->readOnly());
            EXPECT_FALSE(b.b_historico->enabled());
            EXPECT_EQ(b.Edit6->text(), "3");
            EXPECT_TRUE(b.Edit6->readOnly()) << "the history does not let its species change";
            // Moving the date off today shows that the rows take the dialog's date and not the
            // window's base date. The amounts stay as they were, with no further day of interest.
            b.DateEdit1->setDate(hoje.addDays(1));
            b.B_OK->click();
        },
        {0, 1});
    auto m = mem.query("SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, VALOR, ORIGEM, DOCUMENTO, CODIGO_EMPRESA, "
                       "SEQUENCIAL_CONTA_CORRENTE, CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO, DATA "
                       "FROM KALDO_FIN.MOVIMENTO_BANCARIO");
    // Stops the test here if the count differs, since rows[0] is read next.
    ASSERT_EQ(m.rows.size(), 1u);
    const auto& r = m.rows[0];
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r[1]), 152.5);
    EXPECT_EQ(data::valueAsString(r[2]), "R");
    EXPECT_EQ(data::valueAsString(r[3]), "DIVERSOS");
    EXPECT_EQ(data::valueAsInteger(r[4]), 1);
    EXPECT_EQ(data::valueAsInteger(r[5]), 11);
    EXPECT_EQ(data::valueAsInteger(r[6]), 5);
    EXPECT_EQ(data::valueAsString(r[7]), "3");
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r[8]), hoje.addDays(1).value);
    // Ordered by title key, so row 0 is title 1 with its 102.50.
    auto s = mem.query("SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, DATA, VALOR_LIQUIDO, CONTA_ACRESCIMO1, CONTA_ACRESCIMO2 "
                       "FROM KALDO_FIN.RECEBIMENTO_TITULO ORDER BY SEQUENCIAL_TITULO_RECEBER");
    ASSERT_EQ(s.rows.size(), 2u);
    for (const auto& l : s.rows) {
        EXPECT_EQ(data::valueAsInteger(l[0]), data::valueAsInteger(r[0]));
        EXPECT_DOUBLE_EQ(data::valueAsFloat(l[1]), hoje.addDays(1).value);
    }
    EXPECT_DOUBLE_EQ(data::valueAsFloat(s.rows[0][2]), 102.5);
    // Fine and interest are both directed to addition 1 by the parameters, hence its account 501.
    // Addition 2 has 503 in the parameters, yet the row holds 0.
    EXPECT_EQ(data::valueAsInteger(s.rows[0][3]), 501);
    EXPECT_EQ(data::valueAsInteger(s.rows[0][4]), 0) << "an empty account is written as 0";
    EXPECT_FALSE(mem.connection().inTransaction()) << "OK commits";
}

TEST_F(BaixaBanco, TheMovementKeyIsDrawnAtShowOnlyWithSequenceNumbering) {
    for (bool sequencial : {true, false}) {
        // Both passes start from empty tables, because the queries below expect to find a single
        // movement.
        exec("DELETE FROM KALDO_FIN.RECEBIMENTO_TITULO");
        exec("DELETE FROM KALDO_FIN.MOVIMENTO_BANCARIO");
        // Set before abre, so that the window and the dialog both open under this numbering mode.
        exec("UPDATE KALDO.CONFIG_KALDO SET GERA_DOC_SEQUENCIAL_BANCARIO = :s", binds({{"s", sequencial ? 1 : 0}}));
        abre();
        posiciona(2);
        std::string documento;
        baixa([&](TF_Recebimento_Titulo_Banco& b) {
            documento = b.Edit7->text();
            // The key is looked at before OK: with sequence numbering it already exists while the
            // dialog is open, otherwise it is still 0.
            EXPECT_EQ(b.seq_movimento_bancario != 0, sequencial);
            b.B_OK->click();
        });
        const Value chave = valor("SELECT SEQUENCIAL_MOVIMENTO_BANCARIO FROM KALDO_FIN.MOVIMENTO_BANCARIO");
        EXPECT_EQ(data::valueAsString(valor("SELECT DOCUMENTO FROM KALDO_FIN.MOVIMENTO_BANCARIO")), documento);
        if (sequencial)
            EXPECT_EQ(documento, data::valueAsString(chave)) << "the key is the proposed document";
        else
            EXPECT_EQ(documento, "A2") << "the only title's number";
        w->release();
        // The fixture's destructor releases w unless it is null, so the pointer is cleared once
        // the window has been released here.
        w = nullptr;
    }
}

TEST_F(BaixaBanco, ALineDroppedLowersTheTotalAndGetsNoSettlementRow) {
    baixa(
        [&](TF_Recebimento_Titulo_Banco& b) {
            // The exclude button acts on the current line, so the cursor must be on title 1 first.
            ASSERT_TRUE(w->Q_Recebimento_Titulo->locate("SEQUENCIAL_TITULO_RECEBER", Value(1)));
            // The answer is queued ahead of the click that raises the question.
            ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
            b.b_exclui->click();
            // 152.50 less the 102.50 of title 1.
            EXPECT_EQ(b.Label9->caption(), "50,00");
            b.B_OK->click();
        },
        {0, 1});
    EXPECT_DOUBLE_EQ(real("SELECT VALOR FROM KALDO_FIN.MOVIMENTO_BANCARIO"), 50);
    EXPECT_EQ(data::valueAsInteger(valor("SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RECEBIMENTO_TITULO")), 2);
    EXPECT_EQ(conta("KALDO_FIN.RECEBIMENTO_TITULO"), 1);
}

TEST_F(BaixaBanco, AFailureAtOkLeavesNothingWritten) {
    // missing data: refused before anything is written
    baixa([&](TF_Recebimento_Titulo_Banco& b) {
        b.Edit6->setText("");
        b.B_OK->click();
        EXPECT_EQ(ui.lastMessage()->text, "Falta Dados !");
        EXPECT_EQ(conta("KALDO_FIN.MOVIMENTO_BANCARIO"), 0);
        b.Edit6->setText("3");
        // a settlement row that cannot be written (its key is taken): the movement goes too
        exec("INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER) VALUES (1, 3)");
        // The planted row belongs to title 3 and is the one counted below; a count of 2 would mean
        // that part of the settlement had survived the failure.
        EXPECT_ANY_THROW(b.B_OK->click());
        EXPECT_EQ(conta("KALDO_FIN.MOVIMENTO_BANCARIO"), 0);
        EXPECT_EQ(conta("KALDO_FIN.RECEBIMENTO_TITULO"), 1);
        EXPECT_FALSE(mem.connection().inTransaction());
        b.B_Cancela->click();
    });
    EXPECT_EQ(conta("KALDO_FIN.MOVIMENTO_BANCARIO"), 0);
}

TEST_F(BaixaBanco, AnInvalidAccountIsRefused) {
    baixa([&](TF_Recebimento_Titulo_Banco& b) {
        // Deactivated once the dialog is open, so the account was still valid when it was
        // proposed. The check runs although this type keeps the field read-only.
        exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET ATIVA = 'N' WHERE SEQUENCIAL_CONTA_CORRENTE = 11");
        EXPECT_THROW(b.Edit3Exit(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Número de Conta Corrente Inválido !");
        // OK repeats the account check itself, so skipping the field's exit does not get round it.
        EXPECT_THROW(b.B_OK->click(), rtl::Abort);
        b.B_Cancela->click();
    });
    EXPECT_EQ(conta("KALDO_FIN.MOVIMENTO_BANCARIO"), 0);
}

// The line window ----------------------------------------------------------------------------

TEST_F(BaixaBanco, TheLineWindowRecomputesAndItsTypedValuesReachTheSettlementRow) {
    // Only addition 1 and deduction 1 are opened for typing, which leaves addition 2 to show the
    // disabled case.
    exec("UPDATE KALDO_FIN.PARAMETROS SET REC_ACRESCIMO1_PERMITE_VALOR = 1, REC_ACRESCIMO1_PERMITE_CONTA = 1, "
         "REC_DESCONTO1_PERMITE_VALOR = 1, REC_DESCONTO1_PERMITE_CONTA = 1");
    exec("UPDATE KALDO_FIS.CONTA_CONTABIL SET DESCRICAO = 'MULTAS E JUROS' WHERE CODIGO_CONTA_CONTABIL = 501");
    abre();
    posiciona(2);
    tipo(1);
    ui.onModal<TF_Recebimento_Titulo_Banco_Detalhe>([&](TF_Recebimento_Titulo_Banco_Detalhe& l) {
        EXPECT_TRUE(l.ACRESCIMO1->enabled());
        EXPECT_TRUE(l.CONTA_CD1->enabled());
        EXPECT_FALSE(l.ACRESCIMO2->enabled()) << "its switch is off";
        EXPECT_FALSE(l.b_ca2->enabled());
        EXPECT_TRUE(l.DATA->enabled()) << "the direct step lets the date change";
        // The same query that the line window edits; values set through it stand for typed ones.
        data::Query& q = *w->Q_Recebimento_Titulo;
        l.rgValor->setItemIndex(1);   // "&Líquido"
        EXPECT_TRUE(l.VALOR_LIQUIDO->enabled());
        EXPECT_FALSE(l.VALOR_BRUTO->enabled());
        q.fieldByName("VALOR_LIQUIDO").setFloat(95);
        q.fieldByName("ACRESCIMO1").setFloat(5);
        q.fieldByName("DESCONTO1").setFloat(10);
        l.Atualiza_Valor();
        // With the net amount typed, the gross is worked back: 95 - 5 + 10 = 100.
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_BRUTO").asFloat(), 100);
        // An addition of 5 without an account is refused, and the window stays open for the
        // correction.
        EXPECT_THROW(l.B_Grava->click(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Falta Conta Acréscimo 1 !");
        // The line takes account numbers, while the settlement row stores their codes: 1101
        // becomes 501 and 3303 becomes 503.
        q.fieldByName("CONTA_CA1").setFloat(1101);
        q.fieldByName("CONTA_CD1").setFloat(3303);
        l.CONTA_CA1->exit();
        EXPECT_EQ(l.L_CA1->caption(), "MULTAS E JUROS");
        l.B_Grava->click();
    });
    w->b_baixarClick();
    auto r = mem.query("SELECT VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, DESCONTO1, CONTA_ACRESCIMO1, CONTA_DESCONTO1 "
                       "FROM KALDO_FIN.RECEBIMENTO_FATURA WHERE SEQUENCIAL_TITULO_RECEBER = 2");
    ASSERT_EQ(r.rows.size(), 1u);
    // Same order as the columns of the SELECT, since the loop compares by index.
    const double esperado[] = {100, 95, 5, 10, 501, 503};
    for (size_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(data::valueAsFloat(r.rows[0][i]), esperado[i]) << i;
}

TEST_F(BaixaBanco, LeavingTheLineWindowWithSairSettlesNothing) {
    abre();
    posiciona(2);
    tipo(1);
    ui.onModal<TF_Recebimento_Titulo_Banco_Detalhe>([](TF_Recebimento_Titulo_Banco_Detalhe& l) {
        EXPECT_FALSE(l.ACRESCIMO1->enabled()) << "no switch on";
        l.B_Sair->click();
    });
    w->b_baixarClick();
    // The direct type writes to RECEBIMENTO_FATURA, so this is the table that has to stay empty.
    EXPECT_EQ(conta("KALDO_FIN.RECEBIMENTO_FATURA"), 0);
}
