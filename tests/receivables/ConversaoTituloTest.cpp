// Settlement by conversion into new titles and the promissory note.
#include "tests/receivables/TituloFixture.h"

#include "platform/rtl/Exceptions.h"
#include "receivables/U_RRelatorioNotaPromissoria.h"
#include "receivables/U_Recebimento_Titulo.h"
#include "tests/support/ModoConsulta.h"
#include "receivables/U_Recebimento_Titulo_Conversao.h"

using data::Value;

// Exercises the settlement of receivable titles by exchanging them for new ones, and the
// promissory note printed for a title. The fixture starts from two titles, of 600 and 400, whose
// settlement lines sit in work_recebimento and are read through the receipt window's query; the
// conversion dialog is built on that window and shares those lines. New titles reach the database
// as soon as their record window saves them, so the tests look at what OK, cancel and line removal
// leave in the tables. Modal windows and questions are scripted: the handler or answer must be
// queued before the click that needs it.
class Conversao : public Receber {
protected:
    Conversao() {
        // A saved new title is expected to carry this species key, 3.
        exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
             "VALUES (3, 3, 'NPR', 'NOTA PROMISSORIA')");
        // There is no WHERE, so every company row gets these values. The note prints them as
        // "FRANCA/SP", and the client's address set below as "RUA DAS FLORES 12 - CENTRO -
        // ARARAS/SP".
        exec("UPDATE KALDO_FIS.EMPRESA SET CGC = '11222333000181', CIDADE = 'FRANCA', UF = 'SP'");
        exec("UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'RUA DAS FLORES', NUMERO = '12', BAIRRO = 'CENTRO', CIDADE = 'ARARAS', "
             "UF = 'SP', INSCRICAO_ESTADUAL = '123456' WHERE CODIGO_CLIENTE = 10");
        titulo({.chave = 101, .numero = "100", .valor = 600});
        titulo({.chave = 102, .numero = "200", .valor = 400});
        recebimento = new TF_Recebimento_Titulo(nullptr);
        linha(101, 600);
        // This line is 0.004 above its title's 400, so the origin total is 1000.004: it shows as
        // 1.000,00 but is not equal to it, and the tests of OK depend on that gap.
        linha(102, 400.004);
        abreLinhas();
    }
    ~Conversao() override {
        // The dialog was built on a reference to recebimento, so it is released first. It is still
        // null in a test that does not call abre().
        if (dialogo) dialogo->release();
        recebimento->release();
    }
    // The single value fills both gross and net. The query is not refreshed here, so a change to
    // the lines once it is open needs another abreLinhas().
    void linha(int titulo, double valor) {
        exec("INSERT INTO work_recebimento (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE, SEQUENCIAL_TITULO_RECEBER, "
             "CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, DATA) VALUES (1, 1, :t, 9, :v, :v, :d)",
             binds({{"t", titulo}, {"v", valor}, {"d", hoje}}));
    }
    void abreLinhas() {
        data::Query& q = *recebimento->Q_Recebimento_Titulo;
        q.close();
        q.sql.setText(recebimento->sql_anterior);
        q.open();
    }
    // Call it once per test: a second call would overwrite dialogo, and the destructor would
    // release only the newer dialog.
    TF_Recebimento_Titulo_Conversao& abre() {
        dialogo = new TF_Recebimento_Titulo_Conversao(nullptr, *recebimento);
        dialogo->AbreDestino();
        dialogo->show();
        return *dialogo;
    }
    // A new title saved through the record window; `fn` changes it first.
    void novoTitulo(std::function<void(data::Query&)> fn = {}) {
        // Queued before b_adicionaClick(), which opens the window and so runs the handler. The due
        // date is set before `fn` so that `fn` can override it; without `fn` the VALOR proposed by
        // the window is saved as it stands. The last step closes a window that the save left open.
        ui.onModal<TF_Recebimento_Titulo_Conversao_Detalhe>([fn](TF_Recebimento_Titulo_Conversao_Detalhe& r) {
            r.MainTable->fieldByName("DATA_VENCIMENTO").setValue(Value(rtl::DateTime::encode(2024, 8, 1)));
            if (fn) fn(*r.MainTable);
            r.B_Grava->click();
            if (r.visible()) r.close();
        });
        dialogo->b_adicionaClick();
    }
    long long conta(const std::string& sql) { return data::valueAsInteger(valor(sql)); }
    TF_Recebimento_Titulo* recebimento = nullptr;
    TF_Recebimento_Titulo_Conversao* dialogo = nullptr;
};

// Read-only, the new title's lookup buttons are disabled.
TEST_F(Conversao, ConsultModeDisablesTheLookupButtons) {
    abre();
    ui.onModal<TF_Recebimento_Titulo_Conversao_Detalhe>([](TF_Recebimento_Titulo_Conversao_Detalhe& r) {
        EXPECT_EQ(habilitadosEmConsulta(r, {"b_Local", "b_empresa", "B_Especie", "b_indice", "b_representante",
                                            "b_empenho", "b_Especie_Cobranca", "b_banco"}),
                  std::vector<std::string>{});
        EXPECT_TRUE(r.B_Sair->enabled());
        // Drops the pending insert, so the window closes with no new record to save.
        r.MainTable->cancel();
        r.close();
    });
    dialogo->b_adicionaClick();
    // Checks that the handler was used; if the window never opened, the expectations inside it
    // would be skipped without a failure.
    EXPECT_TRUE(ui.scriptDone());
}

// The proposal is the origin total less the new titles already there: after 700 about 300 is left,
// and once that is saved too, the third title gets 0.
TEST_F(Conversao, ANewTitleProposesWhatIsLeftOfTheOriginTotal) {
    abre();
    EXPECT_EQ(dialogo->lbCliente->caption(), "10 - Açougue Alfa");
    EXPECT_EQ(dialogo->lbTotal->caption(), "1.000,00");
    novoTitulo([](data::Query& t) { t.fieldByName("VALOR").setValue(Value(700.0)); });
    novoTitulo();
    novoTitulo();
    // New keys come from a sequence starting at 1 while the origin titles are 101 and 102, so the
    // filter keeps just the new ones, in the order they were created.
    auto r = mem.query("SELECT SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, "
                       "CODIGO_CLIENTE, NUMERO_TITULO_BANCO, CODIGO_EMPRESA_LOCAL FROM KALDO_FIN.TITULO_RECEBER "
                       "WHERE SEQUENCIAL_TITULO_RECEBER < 100 ORDER BY 1");
    ASSERT_EQ(r.rows.size(), 3u);   // each saved at once by its record window
    EXPECT_EQ(data::valueAsInteger(r.rows[0][0]), 1);   // keys from the sequence
    EXPECT_EQ(data::valueAsString(r.rows[0][1]), "1");
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r.rows[0][2]), 700);
    // The remainder may carry the extra 0.004 of the total, hence a tolerance instead of an exact
    // match.
    EXPECT_NEAR(data::valueAsFloat(r.rows[1][2]), 300, 0.01);   // the rest of the total
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r.rows[2][2]), 0);      // nothing left
    EXPECT_EQ(data::valueAsInteger(r.rows[0][3]), 3);           // "NPR"
    EXPECT_EQ(data::valueAsString(r.rows[0][4]), "D");
    EXPECT_EQ(data::valueAsInteger(r.rows[0][5]), 10);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][7]), 1);
    EXPECT_TRUE(ui.scriptDone());
}

// A gap of 0.004 between the totals is accepted here, while 999.99, which is 0.014 short, is
// refused in the next test.
TEST_F(Conversao, OkRecordsTheConversionWithOneItemPerOriginAndNewTitle) {
    abre();
    novoTitulo([](data::Query& t) { t.fieldByName("VALOR").setValue(Value(1000.0)); });   // 1000,00 against 1000,004
    dialogo->B_OKClick();
    EXPECT_EQ(dialogo->modalResult(), ui::Result_OK);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.CONVERSAO_TITULO_RECEBER WHERE CODIGO_CLIENTE = 10"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER WHERE SEQUENCIAL_TITULO_ORIGEM IN (101, 102)"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER WHERE SEQUENCIAL_TITULO_DESTINO = 1"), 1);
    // Two origin items plus one for the new title; DISTINCT also shows that no two of the three
    // share a key.
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT SEQUENCIAL_ITEM_CONVERSAO) FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER"), 3);
    EXPECT_FALSE(mem.connection().inTransaction());
}

TEST_F(Conversao, DifferentTotalsOrNothingToConvertWriteNothing) {
    abre();
    novoTitulo([](data::Query& t) { t.fieldByName("VALOR").setValue(Value(999.99)); });
    EXPECT_THROW(dialogo->B_OKClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Valores do(s) Recebimento(s) e do(s) Títulos(s) não podem ser diferentes !\r"
                                      "Processamento Cancelado.");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.CONVERSAO_TITULO_RECEBER"), 0);
    // With no result set, the refusal leaves the dialog open.
    EXPECT_EQ(dialogo->modalResult(), ui::Result_None);

    // Second case, without origin lines. The queries are reloaded because they still hold the rows
    // read earlier; the refusal then has its own text, not the one about different totals.
    exec("DELETE FROM work_recebimento");
    abreLinhas();
    dialogo->Q_Titulo_Destino->close();
    dialogo->Q_Titulo_Destino->open();
    EXPECT_THROW(dialogo->B_OKClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Dados inválidos ! Processo Cancelado.");
}

// The titles of 500 and of the proposed rest are already rows when cancel is clicked, so it has to
// delete them: 2 origin and 2 new make 4, then 2 again.
TEST_F(Conversao, CancellingDeletesTheNewTitlesAlreadySaved) {
    abre();
    novoTitulo([](data::Query& t) { t.fieldByName("VALOR").setValue(Value(500.0)); });
    novoTitulo();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), 4);
    dialogo->B_CancelaClick();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), 2);
    EXPECT_EQ(dialogo->modalResult(), ui::Result_Cancel);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.CONVERSAO_TITULO_RECEBER"), 0);
}

// Inside the return flow a transaction is already open: OK and the removal of an origin line
// commit it with their own writes.
TEST_F(Conversao, OkAndRemovingAnOriginLineCommitAnOpenTransaction) {
    abre();
    // Matches what the removal below leaves: 1000.004 - 600 = 400.004, which OK accepts against
    // 400.
    novoTitulo([](data::Query& t) { t.fieldByName("VALOR").setValue(Value(400.0)); });
    db.startTransaction();
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    // Puts the cursor on the line of title 101, the one the removal then deletes.
    recebimento->Q_Recebimento_Titulo->first();
    dialogo->b_exclui_origemClick();
    EXPECT_FALSE(db.inTransaction());
    // The removal ended the first transaction, so OK needs another. The client update plays the
    // part of the outer flow's pending work: it survives only if OK commits it.
    db.startTransaction();
    mem.exec("UPDATE KALDO_FIN.CLIENTE SET RAZAO_SOCIAL = 'MUDOU' WHERE CODIGO_CLIENTE = 10");
    dialogo->B_OKClick();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(data::valueAsString(valor("SELECT RAZAO_SOCIAL FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 10")), "MUDOU");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER WHERE SEQUENCIAL_TITULO_ORIGEM = 102"), 1);
}

// Cancelling rolls back an open transaction before the new titles are deleted.
TEST_F(Conversao, CancellingRollsBackAnOpenTransaction) {
    abre();
    // Saved before the transaction starts, so the rollback alone cannot remove it.
    novoTitulo([](data::Query& t) { t.fieldByName("VALOR").setValue(Value(500.0)); });
    db.startTransaction();
    mem.exec("UPDATE KALDO_FIN.CLIENTE SET RAZAO_SOCIAL = 'MUDOU' WHERE CODIGO_CLIENTE = 10");
    dialogo->B_CancelaClick();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(data::valueAsString(valor("SELECT RAZAO_SOCIAL FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 10")),
              "Açougue Alfa");
    // This proves the order: had the delete come first, the rollback would have undone it and left
    // 3 titles.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), 2);
}

TEST_F(Conversao, ANewTitleOfAnExpenseCommitmentIsNotSaved) {
    abre();
    ui.onModal<TF_Recebimento_Titulo_Conversao_Detalhe>([](TF_Recebimento_Titulo_Conversao_Detalhe& r) {
        r.MainTable->fieldByName("CODIGO_EMPENHO").setValue(Value(410));
        // Grava() is called directly instead of through the button, so that its exception reaches
        // this expectation.
        EXPECT_ANY_THROW(r.Grava());
        EXPECT_EQ(r.MainTable->state(), data::DatasetState::Insert);   // the window stays on it
        r.MainTable->cancel();
        r.close();
    });
    dialogo->b_adicionaClick();
    // Searches all the messages, so the test does not depend on this one being the last shown.
    EXPECT_NE(ui.messageTexts().end(),
              std::find(ui.messageTexts().begin(), ui.messageTexts().end(),
                        "O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), 2);
}

// The removal has to show in three places: the label (400.004 printed as 400,00), the open query
// and the work table.
TEST_F(Conversao, RemovingAnOriginLineLowersTheTotal) {
    abre();
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    recebimento->Q_Recebimento_Titulo->first();
    dialogo->b_exclui_origemClick();
    EXPECT_EQ(dialogo->lbTotal->caption(), "400,00");
    EXPECT_EQ(recebimento->Q_Recebimento_Titulo->recordCount(), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM work_recebimento"), 1);
}

// ---------------------------------------------------------------------------------------
TEST_F(Conversao, ThePromissoryNoteWritesDateAndAmountInWordsAndListsTheSettledTitles) {
    // A due date of 15 July 2024 and the title's 600 give the words checked below.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = :d WHERE SEQUENCIAL_TITULO_RECEBER = 101",
         binds({{"d", rtl::DateTime::encode(2024, 7, 15)}}));
    // The report is given no title as an argument; this row under key 0 is what names title 101.
    exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 101)");
    {
        // The scope ends this report before the settlements are added; the second one is built
        // afresh and reads them.
        TF_RRelatorioNotaPromissoria nota(nullptr);
        report::Document doc = nota.Imprime();
        ASSERT_EQ(doc.pages.size(), 1u);
        const report::Page& p = doc.pages[0];
        EXPECT_TRUE(p.contains("quinze dia(s) do mês de JULHO do ano de dois mil e vinte e quatro"));
        EXPECT_TRUE(p.contains("seiscentos reais"));
        EXPECT_TRUE(p.contains("pagarei por esta única via de NOTA PROMISSÓRIA"));
        EXPECT_TRUE(p.contains("FRANCA/SP, "));
        EXPECT_TRUE(p.contains("RUA DAS FLORES 12 - CENTRO - ARARAS/SP"));
        EXPECT_FALSE(p.contains("Nota Promissória referente"));   // no settlement tied yet
        EXPECT_NEAR(doc.page.width, 210.08, 1e-9);
    }
    // 901 settles title 102 with a net of 380 against a gross of 400, and 902 settles title 101
    // itself. Both are linked to the note of 101, so the heading must appear once for two links,
    // and "380,00" shows that the net amount is printed.
    exec("INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, VALOR_BRUTO, "
         "VALOR_LIQUIDO) VALUES (901, 102, 400, 380)");
    exec("INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, VALOR_BRUTO, "
         "VALOR_LIQUIDO) VALUES (902, 101, 10, 10)");
    exec("INSERT INTO KALDO_FIN.LINK_RECEBIMENTO_NOTA (SEQUENCIAL_TITULO_RECEBER, ID_RECEBIMENTO_TITULO) VALUES (101, 901)");
    exec("INSERT INTO KALDO_FIN.LINK_RECEBIMENTO_NOTA (SEQUENCIAL_TITULO_RECEBER, ID_RECEBIMENTO_TITULO) VALUES (101, 902)");
    TF_RRelatorioNotaPromissoria nota(nullptr);
    // Copied by value: the document is a temporary, and a reference into its pages would dangle
    // after this statement.
    const report::Page p = nota.Imprime().pages.at(0);
    const auto textos = p.texts();
    EXPECT_EQ(std::count(textos.begin(), textos.end(), "Nota Promissória referente ao(s) Título(s) :"), 1);
    EXPECT_TRUE(p.contains("380,00"));
}

// DuasLinhas is static, so no fixture or database is needed. The text must start on the first
// line, the second must contain the " * *" filler, and neither may be wider than the item's 40.
TEST(NotaPromissoria, TheWordsAreWrappedAtTheLineAndFilled) {
    report::Item linha;
    linha.width = 40;
    auto l = TF_RRelatorioNotaPromissoria::DuasLinhas("quinze dia(s) do mês de JULHO", linha);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].rfind("quinze", 0), 0u);
    EXPECT_NE(l[1].find(" * *"), std::string::npos) << l[0] << "|" << l[1];
    for (const auto& t : l) EXPECT_LE(report::textWidth(t, linha.font), 40.01) << t;   // cut at the line's end
}
