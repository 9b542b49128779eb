// The settled list of the settlement window: the settlements of a period by kind, the titles of
// each, cancelling a settlement and taking one title out of a bank movement.
#include "tests/receivables/BaixaFixture.h"

namespace {

// Puts one settlement of each kind on the same day, so the tests can tell the four apart in a
// single list: direct 11, bank movement 70, cheque 90 and conversion 40.
class Liquidados : public Baixa {
protected:
    Liquidados() {
        // Title 4 is paid both through movement 70 and by cheque 90. Title 5 is the note that
        // conversion 40 produces.
        titulo({.chave = 4, .numero = "A4", .valor = 30, .vencimento = hoje.addDays(20)});
        titulo({.chave = 5, .numero = "NP5", .valor = 80, .vencimento = hoje.addDays(40)});
        // Every statement binds :d to today, so a one-day period finds them all. The list adds up
        // to 50 direct + 60 bank + 30 cheque + 80 conversion = 220. Movement 70 must stay equal to
        // its lines, 10 + 20 + 30, because a later test subtracts from it. Receipt 12, of type 7,
        // belongs to the conversion of title 1 and gives no row of its own.
        for (const char* sql : {
                 // direct: title 2 in cash
                 "INSERT INTO KALDO_FIN.RECEBIMENTO_FATURA (ID_RECEBIMENTO_FATURA, SEQUENCIAL_TITULO_RECEBER, "
                 "CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (11, 2, 1, :d, 50, 50)",
                 // bank: movement 70 of titles 1, 2 and 4
                 "INSERT INTO KALDO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, DATA, DOCUMENTO, VALOR, "
                 "CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO, ORIGEM) VALUES (70, :d, 'DIVERSOS', 60, 5, '3', 'R')",
                 "INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
                 "SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO) "
                 "VALUES (1, 1, 70, 2, :d, 10, 10)",
                 "INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
                 "SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO) "
                 "VALUES (2, 2, 70, 2, :d, 20, 20)",
                 "INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
                 "SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO) "
                 "VALUES (3, 4, 70, 2, :d, 30, 30)",
                 // cheque 90 paying title 4
                 "INSERT INTO KALDO_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, NUMERO_CHEQUE, VALOR, DATA) "
                 "VALUES (90, '000123', 30, :d)",
                 "INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE (ID_RECEBIMENTO_TITULO_CHEQUE, SEQUENCIAL_TITULO_RECEBER, "
                 "CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (31, 4, 6, :d, 30, 30)",
                 "INSERT INTO KALDO_FIN.LINK_RECEBIMENTO_CHEQUE (ID_LINK_RECEBIMENTO_CHEQUE, ID_RECEBIMENTO_TITULO_CHEQUE, "
                 "SEQUENCIAL_CHEQUE_PRE) VALUES (1, 31, 90)",
                 // conversion 40 of title 1 into the note 5
                 "INSERT INTO KALDO_FIN.CONVERSAO_TITULO_RECEBER (SEQUENCIAL_CONVERSAO, DATA, CODIGO_CLIENTE) "
                 "VALUES (40, :d, 10)",
                 "INSERT INTO KALDO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_ORIGEM) VALUES (40, 1)",
                 "INSERT INTO KALDO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_DESTINO) VALUES (40, 5)",
                 "INSERT INTO KALDO_FIN.RECEBIMENTO_FATURA (ID_RECEBIMENTO_FATURA, SEQUENCIAL_TITULO_RECEBER, "
                 "CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (12, 1, 7, :d, 100, 100)"})
            exec(sql, binds({{"d", hoje}}));
    }
    // The list of the day, of every type or of one.
    TF_Recebimento_Titulo& lista(int tipoBaixa = 0, int cancela = 1) {
        // The window is opened once per test; later calls search again in the same one, which is
        // how a test sees the effect of changed data.
        if (!w) abre();
        // The cancel right has to be set before the search, since the tests read the state of the
        // buttons right after it.
        w->permite_cancelar = cancela;
        w->AdrockDateTimeEdit1->setDate(hoje);
        w->AdrockDateTimeEdit2->setDate(hoje);
        w->Q_Tipo_Baixa->open();
        // Key 0 selects every type.
        w->DBLookupComboBox2->setKeyValue(Value(tipoBaixa));
        w->SpeedButton1Click();
        return *w;
    }
    // An ASSERT needs a function that returns void, and on failure it leaves only this helper: the
    // calling test goes on with the cursor wherever it was.
    void naLinha(const char* campo, int chave) { ASSERT_TRUE(w->Q_Baixa->locate(campo, Value(chave))) << campo; }
    // The detail source is switched between queries, so comparing this pointer tells which kind of
    // titles is on show.
    data::Dataset* detalhe() { return w->DS_Detalhe->dataSet(); }
};

} // namespace

TEST_F(Liquidados, EachKindShowsItsTitlesAndItsActions) {
    auto& j = lista();
    EXPECT_EQ(j.Q_Baixa->recordCount(), 4);
    EXPECT_EQ(j.QUANTIDADE_TOTAL->caption(), "4");
    EXPECT_EQ(j.VALOR_TOTAL->caption(), "220,00");
    EXPECT_TRUE(j.b_cancelar->enabled());
    // The column and key find the row, then come the query expected as detail, its number of
    // titles and the state of the three buttons. A conversion is found through the same column as
    // a direct settlement, with the conversion number as its key.
    struct Caso {
        const char* nome;
        const char* campo;
        int chave;
        data::Query* lista;
        int titulos;
        bool modifica, umTitulo, imprime;
    } casos[] = {
        {"direct", "SEQUENCIAL_RECEBIMENTO_FATURA", 11, j.Q_Recebimento_Fatura, 1, true, false, false},
        {"bank", "MOVIMENTO_BANCARIO", 70, j.Q_Recebimento, 3, true, true, false},
        {"cheque", "CHEQUE_PRE", 90, j.Q_Recebimento_Titulo_Cheque, 1, true, false, false},
        {"conversion", "SEQUENCIAL_RECEBIMENTO_FATURA", 40, j.Q_Recebimento_Conversao, 1, false, false, true},
    };
    for (const Caso& c : casos) {
        // Moving the cursor is all it takes to switch the detail and the buttons; no search runs
        // in between.
        naLinha(c.campo, c.chave);
        EXPECT_EQ(detalhe(), c.lista) << c.nome;
        EXPECT_EQ(c.lista->recordCount(), c.titulos) << c.nome;
        EXPECT_EQ(j.b_modifica->enabled(), c.modifica) << c.nome;
        EXPECT_EQ(j.SpeedButton2->enabled(), c.umTitulo) << c.nome;
        EXPECT_EQ(j.B_Imprime->visible(), c.imprime) << c.nome;
        // The queries of the other three kinds must be closed, not merely hidden behind the detail
        // source.
        for (data::Query* q : {j.Q_Recebimento_Fatura, j.Q_Recebimento, j.Q_Recebimento_Titulo_Cheque,
                               j.Q_Recebimento_Conversao})
            if (q != c.lista) { EXPECT_FALSE(q->active()) << c.nome; }
    }
    // The cursor is still on conversion 40, the last case of the loop, and the print click below
    // relies on that too. The value is the 80 of title 5, not the 100 of title 1.
    EXPECT_DOUBLE_EQ(j.Q_Baixa->fieldByName("VALOR").asFloat(), 80) << "a conversion is worth its new titles";
    // its promissory note is previewed for the new titles
    long long chaves = 0;   // count * 100 + the key
    // The handler must be in place before the click, because it runs while the preview is open. If
    // no preview opens, chaves stays 0 and the check fails.
    ui.onModal("TF_Preview", [&](ui::Form& f) {
        chaves = data::valueAsInteger(valor("SELECT COUNT(*) * 100 + MAX(NUMERO) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0"));
        f.setModalResult(ui::Result_OK);
    });
    j.B_Imprime->click();
    // One key with number 5 gives 1 * 100 + 5 = 105; a second key would push the result past 200.
    EXPECT_EQ(chaves, 105);
}

// A bank movement or cheque lists only through titles with a received value.
TEST_F(Liquidados, BankAndChequeRowsOfTitlesWithoutAReceivedValueAreLeftOut) {
    // Movement 71 and cheque 91 both settle title 3, so the received value of that one title
    // decides over two rows.
    for (const char* sql : {
             "INSERT INTO KALDO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, DATA, DOCUMENTO, VALOR, "
             "CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO, ORIGEM) VALUES (71, :d, 'B1', 70, 5, '3', 'R')",
             "INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
             "SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO) "
             "VALUES (4, 3, 71, 2, :d, 35, 35)",
             "INSERT INTO KALDO_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, NUMERO_CHEQUE, VALOR, DATA) "
             "VALUES (91, '000124', 35, :d)",
             "INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE (ID_RECEBIMENTO_TITULO_CHEQUE, SEQUENCIAL_TITULO_RECEBER, "
             "CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (32, 3, 6, :d, 35, 35)",
             "INSERT INTO KALDO_FIN.LINK_RECEBIMENTO_CHEQUE (ID_LINK_RECEBIMENTO_CHEQUE, ID_RECEBIMENTO_TITULO_CHEQUE, "
             "SEQUENCIAL_CHEQUE_PRE) VALUES (2, 32, 91)"})
        exec(sql, binds({{"d", hoje}}));
    // The four rows of the fixture plus the two new ones: with a received value in title 3, both
    // are listed.
    EXPECT_EQ(lista().Q_Baixa->recordCount(), 6);
    // Only the title changes. The movement, the cheque and their receipt lines stay in place, so
    // the missing rows can only come from the received value being null.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = 3");
    auto& j = lista();
    EXPECT_EQ(j.Q_Baixa->recordCount(), 4);
    EXPECT_FALSE(j.Q_Baixa->locate("MOVIMENTO_BANCARIO", Value(71)));
    EXPECT_FALSE(j.Q_Baixa->locate("CHEQUE_PRE", Value(91)));
}

TEST_F(Liquidados, TheTypeSelectorAndTheCancelRightNarrowIt) {
    // Type 4 comes last on purpose: it has no settlements, and the check after the loop needs the
    // empty list it leaves behind.
    struct Caso {
        int tipo;
        int linhas;
    } casos[] = {{0, 4}, {2, 1}, {7, 1}, {1, 1}, {4, 0}};
    // a direct settlement by a type of no kind is no settlement of this list
    exec("INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, RECEBER) VALUES (8, 'SEM TIPO', 1)");
    // Receipt 13 falls on the same day, yet type 0 still expects 4 rows and not 5.
    exec("INSERT INTO KALDO_FIN.RECEBIMENTO_FATURA (ID_RECEBIMENTO_FATURA, SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, "
         "DATA, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (13, 4, 8, :d, 5, 5)",
         binds({{"d", hoje}}));
    for (const Caso& c : casos) EXPECT_EQ(lista(c.tipo).Q_Baixa->recordCount(), c.linhas) << c.tipo;
    EXPECT_FALSE(w->b_cancelar->enabled()) << "no rows";
    // The bank movement is listed here, so the buttons are off because of the missing right and
    // not for want of a row.
    lista(2, 0);
    EXPECT_FALSE(w->b_cancelar->enabled()) << "without the right";
    EXPECT_FALSE(w->SpeedButton2->enabled());
}

TEST_F(Liquidados, TakingTitlesOutOfABankMovement) {
    lista(2);
    // Title 1 has the line of 10, so the movement goes from 60 to 50.
    ASSERT_TRUE(w->Q_Recebimento->locate("SEQUENCIAL_TITULO_RECEBER", Value(1)));
    w->SpeedButton2Click();
    // No WHERE is needed, as 70 is the only movement in the table.
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT VALOR FROM KALDO_FIN.MOVIMENTO_BANCARIO")), 50);
    EXPECT_EQ(conta("KALDO_FIN.RECEBIMENTO_TITULO"), 2);
    EXPECT_EQ(w->Q_Recebimento->recordCount(), 2);
    // The settlement is undone on the title as well, not just in the receipt lines.
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT VALOR_RECEBIDO FROM KALDO_FIN.TITULO_RECEBER "
                                              "WHERE SEQUENCIAL_TITULO_RECEBER = 1")),
                     0);
    // The cursor is not placed again: each call takes whichever line is current, and two calls use
    // up the two lines left, of titles 2 and 4.
    w->SpeedButton2Click();
    w->SpeedButton2Click();
    EXPECT_EQ(conta("KALDO_FIN.MOVIMENTO_BANCARIO"), 0) << "the last title takes the movement with it";
    EXPECT_TRUE(w->Q_Baixa->isEmpty());
}

TEST_F(Liquidados, CancellingASettlementRemovesItsRows) {
    struct Caso {
        const char* nome;
        const char* campo;
        int chave;
        // Where several tables are involved their counts are added; as none can be negative, a sum
        // of 0 means each is empty. The direct case filters by 11 because receipt 12 of the
        // conversion lives in the same table.
        const char* resta;   // a count that must be 0 afterwards
    } casos[] = {
        {"direct", "SEQUENCIAL_RECEBIMENTO_FATURA", 11,
         "SELECT COUNT(*) FROM KALDO_FIN.RECEBIMENTO_FATURA WHERE ID_RECEBIMENTO_FATURA = 11"},
        {"bank", "MOVIMENTO_BANCARIO", 70,
         "SELECT (SELECT COUNT(*) FROM KALDO_FIN.MOVIMENTO_BANCARIO) + COUNT(*) FROM KALDO_FIN.RECEBIMENTO_TITULO"},
        {"cheque", "CHEQUE_PRE", 90,
         "SELECT (SELECT COUNT(*) FROM KALDO_FIN.CHEQUE_PRE) + (SELECT COUNT(*) FROM KALDO_FIN.LINK_RECEBIMENTO_CHEQUE) "
         "+ COUNT(*) FROM KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE"},
        {"conversion", "SEQUENCIAL_RECEBIMENTO_FATURA", 40,
         "SELECT (SELECT COUNT(*) FROM KALDO_FIN.CONVERSAO_TITULO_RECEBER) + COUNT(*) "
         "FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER"},
    };
    lista();
    for (const Caso& c : casos) {
        // Taken anew in each pass, since the cases share one database and every cancelled
        // settlement stays gone: 4, 3, 2, then 1.
        const int antes = w->Q_Baixa->recordCount();
        naLinha(c.campo, c.chave);
        // The answer must be queued before the handler asks. Answering No first proves that the
        // row survives a refusal.
        ui.answerNext("Deseja Realmente Cancelar a Baixa ?", ui::Result_No);
        w->b_cancelarClick();
        EXPECT_EQ(w->Q_Baixa->recordCount(), antes) << c.nome;
        // The row is located again so that the second attempt does not depend on where the refusal
        // left the cursor.
        naLinha(c.campo, c.chave);
        ui.answerNext("Deseja Realmente Cancelar a Baixa ?", ui::Result_Yes);
        w->b_cancelarClick();
        EXPECT_EQ(data::valueAsInteger(mem.query(c.resta).rows[0][0]), 0) << c.nome;
        EXPECT_EQ(w->Q_Baixa->recordCount(), antes - 1) << c.nome;
    }
}

TEST_F(Liquidados, ReviewingASettledLineStoresNothing) {
    lista(2);
    ASSERT_TRUE(w->Q_Recebimento->locate("SEQUENCIAL_TITULO_RECEBER", Value(4)));
    // Without this flag the test would pass over the checks in the handler if the dialog never
    // opened.
    bool visto = false;
    ui.onModal<TF_Recebimento_Titulo_Banco_Detalhe>([&](TF_Recebimento_Titulo_Banco_Detalhe& l) {
        visto = true;
        // The line under review is held by a query of the main window, not by the dialog.
        data::Query& q = *w->Q_Recebimento_Titulo;
        EXPECT_EQ(q.fieldByName("NUMERO_TITULO").asString(), "A4");
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_LIQUIDO").asFloat(), 30);
        EXPECT_TRUE(l.VALOR_LIQUIDO->readOnly());
        // Changes a field and saves, so that there is something that could be stored; the last
        // check of the test looks for this account in the table.
        q.fieldByName("CONTA_CA1").setFloat(1101);
        l.B_Grava->click();
    });
    w->b_modificaClick();
    EXPECT_TRUE(visto);
    // The review runs the query with another text, and the text kept in sql_anterior has to be
    // back once the dialog closes.
    EXPECT_EQ(w->Q_Recebimento_Titulo->text(), w->sql_anterior) << "the lines get their design text back";
    // Still 10 + 20 + 30 from the fixture: no line was added, removed or altered in value.
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT SUM(VALOR_LIQUIDO) FROM KALDO_FIN.RECEBIMENTO_TITULO")), 60);
    // MAX skips nulls, so a null result means that no line at all received an account.
    EXPECT_TRUE(valor("SELECT MAX(CONTA_ACRESCIMO1) FROM KALDO_FIN.RECEBIMENTO_TITULO").isNull());
}
