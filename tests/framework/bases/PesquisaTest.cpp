// Search dialogs on the stand-in database: a value back, null on cancel, the single hit,
// bound search values, sorting, and the multiple selection.
#include <gtest/gtest.h>

#include "Base.h"
#include "framework/bases/Clausulas.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Four clients picked for their differences: Beta and BETO part exact case from any case, D'AVILA
// has a quote and is the only inactive one, and two live in LINS. Tests queue a script with
// onModal, call Open, which runs it, and then check the value that came back.
class Pesquisa : public Base {
protected:
    Pesquisa() {
        cliente(1, "ALFA", "LINS", 10, 1);
        cliente(2, "Beta", "BAURU", 20, 1);
        cliente(3, "D'AVILA", "LINS", 30, 0);
        cliente(4, "BETO", "MARILIA", 40, 1);
    }
    const std::string sql = "SELECT ID, NOME, CIDADE FROM KALDO.TESTE_CLIENTE";
    std::vector<std::string> condicoes(const data::Query& q) {
        std::vector<std::string> r;
        for (const std::string& l : q.sql.lines())
            if (l.rfind("WHERE", 0) == 0) r.push_back(l);
        return r;
    }
};

TEST_F(Pesquisa, CurrentDialogReturnsTheChosenColumnOrNull) {
    TF_PesquisaGlobal5 d(nullptr);
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
        EXPECT_TRUE(f.Word_Search->focused());
        EXPECT_EQ(f.ComboBox1->text(), "NOME");
        EXPECT_EQ(f.ComboBox2->text(), "Contendo");
        // Opening already lists every row, before any search.
        EXPECT_EQ(f.Query->recordCount(), 4);
        f.Query->locate("ID", 2);
        f.B_OK->click();
    });
    // The first number is the column whose value comes back, the second the field offered for
    // searching, both counted from 1: here ID is returned and NOME is searched.
    data::Value v = d.Open(sql, 1, 2, 3, pgWordSearch, "NOME");
    EXPECT_EQ(v.integer(), 2);
    // The query is closed once the value has been taken.
    EXPECT_FALSE(d.Query->active());

    // In pgSingle mode the search panel and button are hidden, and a cancel gives a null value.
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
        EXPECT_FALSE(f.Panel1->visible());
        EXPECT_FALSE(f.B_Localiza->visible());
        f.B_Cancela->click();
    });
    EXPECT_TRUE(d.Open(sql, 1, 2, 3, pgSingle, "").isNull());
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Pesquisa, WithoutStartUpTheFirstSearchMakesTheInstanceAndKeepsIt) {
    // The rest holds only if no instance exists yet, so the test stops here otherwise.
    ASSERT_EQ(F_PesquisaGlobal5, nullptr);
    TF_PesquisaGlobal5& d = PesquisaGlobal5();
    EXPECT_EQ(F_PesquisaGlobal5, &d);
    // A second call hands out the same object instead of making another.
    EXPECT_EQ(&PesquisaGlobal5(), &d);
    EXPECT_EQ(d.owner(), ui::application());
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
        f.Query->locate("ID", 4);
        f.B_OK->click();
    });
    EXPECT_EQ(d.Open(sql, 1, 2, 3, pgWordSearch, "NOME").integer(), 4);
    // The pointer is global and outlives the test. It is set to null along with the delete, so
    // that nothing later uses a dead dialog.
    delete F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    // The call itself does the work: it makes the instance whose owner is read next.
    EXPECT_NE(&PesquisaGlobal2(), nullptr);
    EXPECT_EQ(F_PesquisaGlobal2->owner(), ui::application());
    delete F_PesquisaGlobal2;
    F_PesquisaGlobal2 = nullptr;
}

TEST_F(Pesquisa, SingleHitAcceptsInTheCurrentDialogOnly) {
    TF_PesquisaGlobal5 d5(nullptr);
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
        f.Word_Search->setText("bet");           // upper case on both sides: Beta and BETO
        f.B_Localiza->click();
        // Two rows match, so the dialog waits for a choice with the cursor on the first.
        EXPECT_EQ(f.modalResult(), ui::Result_None);
        EXPECT_EQ(f.Query->recNo(), 1);
        f.Word_Search->setText("alf");
        f.B_Localiza->click();                    // one row: accepted at once
        EXPECT_EQ(f.modalResult(), ui::Result_OK);
    });
    // Column 2 is asked for, so the name comes back and not the key.
    EXPECT_EQ(d5.Open(sql, 2, 2, 1, pgWordSearch, "").string(), "ALFA");
    // Two searches ran, yet one condition remains: each search replaces the last. The typed text
    // is not in it, only the parameter.
    EXPECT_EQ(condicoes(*d5.Query), std::vector<std::string>{"WHERE Upper(\"NOME\") LIKE :PESQUISA_VALOR"});

    TF_PesquisaGlobal2 d2(nullptr);
    ui.onModal<TF_PesquisaGlobal2>([](TF_PesquisaGlobal2& f) {
        EXPECT_EQ(f.ComboBox2->text(), "Contendo");
        f.Word_Search->setText("alf");
        f.B_Pesquisa->click();
        // The older dialog stays open on a single hit until OK is clicked.
        EXPECT_EQ(f.modalResult(), ui::Result_None);
        EXPECT_EQ(f.Query->recordCount(), 1);
        f.B_OK->click();
    });
    EXPECT_EQ(d2.Open(sql, 1, 2, 1, pgWordSearch).integer(), 1);
    ui.onModal<TF_PesquisaGlobal2>([](TF_PesquisaGlobal2& f) {
        EXPECT_EQ(f.Word_Search->text(), "alf");    // the instance keeps what the user left
        f.sendKey(ui::key::Escape);
    });
    EXPECT_TRUE(d2.Open(sql, 1, 2, 1, pgWordSearch).isNull());
}

TEST_F(Pesquisa, SearchValuesAreBoundAndCaseOptionsApply) {
    TF_PesquisaGlobal5 d(nullptr);
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
        f.Word_Search->setText("d'avila");
        f.B_Localiza->click();                    // a quote is searched literally
        EXPECT_EQ(f.modalResult(), ui::Result_OK);
        EXPECT_EQ(f.Query->fieldByName("ID").asInteger(), 3);
    });
    EXPECT_EQ(d.Open(sql, 1, 2, 3, pgWordSearch, "").integer(), 3);

    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
        // The two case options exclude each other, so ticking this one clears the other.
        f.RadioIdentico->setChecked(true);
        EXPECT_FALSE(f.RadioMaiuscula->checked());
        f.ComboBox2->setItemIndex(0);             // Iniciado
        f.Word_Search->setText("BET");
        f.B_Localiza->click();                    // exact case: BETO only
        EXPECT_EQ(f.modalResult(), ui::Result_OK);
    });
    EXPECT_EQ(d.Open(sql, 1, 2, 3, pgWordSearch, "").integer(), 4);

    // The caller's own parameters keep their values through every search, for one Open.
    d.Valores = {{"CIDADE", data::Value("LINS")}};
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
        EXPECT_EQ(f.Query->recordCount(), 2);
        f.Word_Search->setText("A");
        f.B_Localiza->click();
        EXPECT_EQ(f.Query->recordCount(), 2);     // ALFA and D'AVILA, both of LINS
        f.B_OK->click();
    });
    EXPECT_EQ(d.Open(sql + " WHERE CIDADE = :CIDADE", 1, 2, 3, pgWordSearch, "ID").integer(), 1);
    // The values are cleared by Open, so a caller has to set them again before the next one.
    EXPECT_TRUE(d.Valores.empty());
}

// Only the operators and fields the dialog lists reach the search's SQL.
TEST_F(Pesquisa, AnOperatorOrFieldTheDialogDoesNotOfferIsRefused) {
    TF_PesquisaGlobal5 d(nullptr);
    // The empty operator is refused as well, not taken as a default.
    for (const char* ataque : {"= 1 OR 1 = 1 OR ID =", "= 2 UNION SELECT 9, NULL, SENHA FROM KALDO.USUARIO WHERE SENHA <>", ""})
        EXPECT_THROW(d.Predicado(ataque, "x"), rtl::Exception) << ataque;
    // Only the operator goes into the text; the value is represented by the parameter.
    EXPECT_EQ(d.Predicado("<>", " x "), "<> :PESQUISA_VALOR");
    ui.onModal<TF_PesquisaGlobal5>([this](TF_PesquisaGlobal5& f) {
        // In double quotes this name would read "NOME" = 'x' OR "ID", a condition instead of a
        // column, so it must match a field of the query.
        EXPECT_THROW(bases::ConfereCampo(*f.Query, "NOME\" = 'x' OR \"ID"), rtl::Exception);
        f.ComboBox2->setText("= 1 OR 1 = 1 OR ID =");   // a pick list: nothing typed is taken
        f.Word_Search->setText("ALFA");
        // The refusal of a user's click ends up in erros instead of being thrown at the test.
        f.B_Localiza->userClick();
        EXPECT_EQ(erros, std::vector<std::string>{"Selecione um operador da lista para a pesquisa!"});
        f.B_Cancela->click();
    });
    d.Open(sql, 1, 2, 3, pgWordSearch, "");
}

TEST_F(Pesquisa, SearchAndTitleSortKeepEachOther) {
    TF_PesquisaGlobal5 d(nullptr);
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
        f.ComboBox1->setItemIndex(2);             // CIDADE
        f.Word_Search->setText("lins");
        f.B_Localiza->click();
        // The same search twice: the expected text below still has a single WHERE line.
        f.B_Localiza->click();
        // Column 1 counts from 0 and is NOME.
        f.DBGrid1->view()->clickTitle(f.DBGrid1->columns()[1]);
        std::vector<std::string> esperado = {"SELECT * FROM (",
                                             "SELECT ID, NOME, CIDADE FROM KALDO.TESTE_CLIENTE",
                                             ")",
                                             "/* Clausula WHERE */",
                                             "WHERE Upper(\"CIDADE\") LIKE :PESQUISA_VALOR",
                                             "/* Clausula ORDER BY */",
                                             "ORDER BY \"NOME\""};
        EXPECT_EQ(f.Query->sql.lines(), esperado);
        // Both LINS clients in name order: ALFA is 1 and D'AVILA is 3.
        EXPECT_EQ(f.Query->fieldByName("ID").asInteger(), 1);
        f.Query->next();
        EXPECT_EQ(f.Query->fieldByName("ID").asInteger(), 3);
        f.Word_Search->setText("bauru");
        f.B_Localiza->click();
        // The new search rewrites the WHERE and leaves the chosen sort as the last line. Its one
        // hit then closes the dialog.
        EXPECT_EQ(f.Query->sql.lines().back(), "ORDER BY \"NOME\"");
        EXPECT_EQ(f.modalResult(), ui::Result_OK);
    });
    EXPECT_EQ(d.Open(sql, 1, 2, 3, pgWordSearch, "").integer(), 2);
}

TEST_F(Pesquisa, RowIdIsHiddenAndSkippedInTheFieldList) {
    TF_PesquisaGlobal5 d(nullptr);
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
        EXPECT_EQ(f.ComboBox1->items(), (std::vector<std::string>{"ID", "NOME"}));
        EXPECT_EQ(f.ComboBox1->text(), "ID");
        EXPECT_FALSE(f.DBGrid1->columns()[0]->visible);
        f.B_Cancela->click();
    });
    // The column numbers count the hidden ROWID too: 2 is ID, although ID comes first in the field
    // list.
    d.Open("SELECT ID ROWID, ID, NOME FROM KALDO.TESTE_CLIENTE", 2, 2, 3, pgWordSearch, "");
}

TEST_F(Pesquisa, OldestDialogBindsItsParameterAndKeepsTheLastResults) {
    TF_PesquisaGlobal d(nullptr);
    // Gives the dialog its text and settings afresh before each Open.
    auto prepara = [&] {
        d.Query->sql = {"SELECT ID, NOME, CIDADE FROM KALDO.TESTE_CLIENTE WHERE UPPER(NOME) LIKE :WordSearch",
                        "ORDER BY ID"};
        d.ResultField = 2;
        d.WordSearch = true;
    };
    prepara();
    ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& f) {
        // An empty search text between two wildcards matches every name, so all four rows show at
        // first.
        EXPECT_EQ(f.Query->paramByName("WordSearch").asString(), "%%");
        EXPECT_EQ(f.Query->recordCount(), 4);
        f.RadioButton2->setChecked(true);
        f.Word_Search->setText("be");
        f.B_Pesquisa->click();
        EXPECT_EQ(f.Query->recordCount(), 2);
        // Sorted by ID, the hits are Beta and BETO, so the last is client 4.
        f.Query->last();
        f.B_OK->click();
    });
    EXPECT_EQ(d.Open().string(), "BETO");
    // Other columns of the chosen row can still be read after the dialog has closed.
    EXPECT_EQ(d.GetResults(3).string(), "MARILIA");
    prepara();
    ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& f) { f.B_Cancela->click(); });
    EXPECT_TRUE(d.Open().isNull());
    // A cancel leaves the results of the last accepted row, here still client 4. Callers must go
    // by Open's null to know that nothing was chosen.
    EXPECT_EQ(d.GetResults(1).integer(), 4);
    // a double click on a row picks it (the drivers of a load list are looked up so)
    prepara();
    ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& f) {
        // Rows count from 0: row 2 is the third by ID, D'AVILA.
        f.DBGrid1->view()->dblClickCell(2, f.DBGrid1->columns().front());
        EXPECT_EQ(f.modalResult(), ui::Result_OK);
    });
    EXPECT_EQ(d.Open().string(), "D'AVILA");
}

// The grid shows the columns of the query the caller gave, again when the next call gives
// another, and the rows a search finds.
TEST_F(Pesquisa, OldestDialogListsTheRowsUnderTheColumnsOfEachCall) {
    TF_PesquisaGlobal d(nullptr);
    auto titulos = [](TF_PesquisaGlobal& f) {
        std::vector<std::string> t;
        for (ui::GridColumn* c : f.DBGrid1->columns()) t.push_back(c->caption());
        return t;
    };
    d.Query->sql = {"SELECT ID, NOME, CIDADE FROM KALDO.TESTE_CLIENTE WHERE UPPER(NOME) LIKE :WordSearch"};
    d.WordSearch = true;
    ui.onModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& f) {
        EXPECT_EQ(titulos(f), (std::vector<std::string>{"ID", "NOME", "CIDADE"}));
        EXPECT_EQ(f.DBGrid1->view()->displayRowCount(), 4);
        f.B_Cancela->click();
    });
    d.Open();
    // Other columns under new titles, and the parameter in lower case, which the dialog must still
    // find.
    d.Query->sql = {"SELECT NOME \"Cliente\", ID \"Código\" FROM KALDO.TESTE_CLIENTE WHERE NOME LIKE :wordsearch"};
    // ID is now the second column, so this gives the key although the name comes first.
    d.ResultField = 2;
    ui.onModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& f) {
        EXPECT_EQ(titulos(f), (std::vector<std::string>{"Cliente", "Código"}));
        f.Word_Search->setText("lin");       // no client is named so
        f.B_Pesquisa->click();
        EXPECT_EQ(f.DBGrid1->view()->displayRowCount(), 0);
        f.Word_Search->setText("alf");
        f.B_Pesquisa->click();
        EXPECT_EQ(f.DBGrid1->view()->displayRowCount(), 1);
        EXPECT_EQ(f.DBGrid1->view()->displayText(0, f.DBGrid1->columns().front()), "ALFA");
        f.B_OK->click();
    });
    EXPECT_EQ(d.Open().integer(), 1);
}

TEST_F(Pesquisa, AlternatingSortAscendsThenDescends) {
    data::Query q;
    q.sql = {"SELECT ID, NOME FROM KALDO.TESTE_CLIENTE where ID > :MINIMO"};
    q.paramByName("MINIMO").setInteger(1);
    // Declared before the form, so the grid is destroyed before the source it points to.
    data::DataSource ds(&q);
    ui::Form f;
    ui::Grid* g = f.create<ui::Grid>("g", &f);
    g->setDataSource(&ds);
    q.open();
    g->view()->createAllColumns();
    auto primeiro = [&] {
        q.first();
        return q.fieldByName("ID").asInteger();
    };
    OrdenaGridAlternado(g, g->columns()[1]);
    // The sort is added at the end with a comment naming its direction, and the parameter stays in
    // the where.
    EXPECT_EQ(q.text(), "SELECT ID, NOME FROM KALDO.TESTE_CLIENTE  where ID > :MINIMO order by \"NOME\" ASC /* ORDER ASC */\n");
    // Capitals sort before small letters, so BETO comes ahead of Beta.
    EXPECT_EQ(primeiro(), 4);   // BETO, Beta, D'AVILA
    OrdenaGridAlternado(g, g->columns()[1]);
    EXPECT_EQ(primeiro(), 3);
    // A different column starts ascending again, although the last sort was descending.
    OrdenaGridAlternado(g, g->columns()[0]);
    EXPECT_EQ(primeiro(), 2);
    // Client 1 is still left out after three sorts, so MINIMO kept its value each time.
    EXPECT_EQ(q.recordCount(), 3);

    // A sort the database refuses: message, the previous text back, silent end.
    q.sql = {"SELECT ID, 'order by' NOME FROM KALDO.TESTE_CLIENTE"};
    q.open();
    std::string antes = q.text();
    ui.answerNext("Erro no filtro!", ui::Result_OK);
    // Abort is the exception that ends an action without a further message; the one shown was the
    // queued answer.
    EXPECT_THROW(OrdenaGridAlternado(g, g->columns()[0]), rtl::Abort);
    EXPECT_EQ(q.text(), antes);
    // The query is open again on its old text, so the grid is not left empty.
    EXPECT_TRUE(q.active());
}

// One report dialog lives through the whole test, so a second Open shows what the first one reset
// and what it kept.
class Multipla : public Pesquisa {
protected:
    TF_PesquisaGlobal5Report d{nullptr};
};

TEST_F(Multipla, TicksReturnEveryTickedKey) {
    // The constant 0 SEL gives each row its tick field, unticked at first. SEL and ATIVO serve the
    // dialog and are left out of the search fields.
    d.parametrosPesquisa.Sql = "SELECT 0 SEL, ID, NOME, ATIVO FROM KALDO.TESTE_CLIENTE ORDER BY ID";
    d.parametrosPesquisa.utilizaMultiplasSelecao = true;
    ui.onModal<TF_PesquisaGlobal5Report>([](TF_PesquisaGlobal5Report& f) {
        EXPECT_TRUE(f.pnlAtivo->visible());            // ATIVO in the text
        EXPECT_EQ(f.Query->recordCount(), 3);           // only active rows
        EXPECT_EQ(f.ComboBox1->items(), (std::vector<std::string>{"ID", "NOME"}));
        // All ticked, then inverted twice, which brings every tick back: 1, 2 and 4.
        f.b_SelecionarTodos->click();
        f.b_InverterSelecao->click();
        f.b_InverterSelecao->click();
        f.Query->locate("ID", 2);
        // Unticks client 2 through the data, as a click in the grid would, leaving 1 and 4.
        f.Query->edit();
        f.Query->fieldByName("SEL").setInteger(0);
        f.Query->post();
        f.B_OK->click();
    });
    // The result is optional: empty means no choice, otherwise it holds the keys as text.
    auto r = d.Open();
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (std::vector<std::string>{"1", "4"}));
    EXPECT_FALSE(d.parametrosPesquisa.utilizaMultiplasSelecao);   // reset for the next caller
}

TEST_F(Multipla, NeitherSituationTickedIsRefused) {
    d.parametrosPesquisa.Sql = "SELECT ID, NOME, ATIVO FROM KALDO.TESTE_CLIENTE";
    ui.onModal<TF_PesquisaGlobal5Report>([&](TF_PesquisaGlobal5Report& f) {
        f.chkInativos->setChecked(true);               // both: every row
        EXPECT_EQ(f.Query->recordCount(), 4);
        f.chkAtivos->setChecked(false);                // inactive only
        EXPECT_EQ(f.Query->recordCount(), 1);
        // Queued first, because unticking the box searches at once and shows the message.
        ui.answerNext("Informe uma das situações", ui::Result_OK);
        f.chkInativos->setChecked(false);
        // The refused change leaves the last list standing, the one inactive client.
        EXPECT_EQ(f.Query->recordCount(), 1);
        f.B_OK->click();
    });
    auto r = d.Open();
    ASSERT_TRUE(r);
    // Without a SEL column the current row's key is returned.
    EXPECT_EQ(*r, std::vector<std::string>{"3"});
}

TEST_F(Multipla, OneRowIsReturnedEvenUntickedAndCancelResets) {
    d.parametrosPesquisa.Sql = "SELECT 0 SEL, ID, NOME FROM KALDO.TESTE_CLIENTE WHERE ID = 2";
    d.parametrosPesquisa.utilizaMultiplasSelecao = true;
    // With no active field named, the query need not have an ATIVO column.
    d.parametrosPesquisa.nomeCampoAtivo = "";
    ui.onModal<TF_PesquisaGlobal5Report>([](TF_PesquisaGlobal5Report& f) {
        // The result is set before the script does anything, so nothing is clicked here.
        EXPECT_EQ(f.modalResult(), ui::Result_OK);     // the opening search found one row
    });
    auto r = d.Open();
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, std::vector<std::string>{"2"});

    d.parametrosPesquisa.Sql = "SELECT ID, NOME FROM KALDO.TESTE_CLIENTE";
    // Set away from 2 so that the reset after the cancel can be seen.
    d.parametrosPesquisa.DefaultField = 1;
    ui.onModal<TF_PesquisaGlobal5Report>([](TF_PesquisaGlobal5Report& f) { f.B_Cancela->click(); });
    EXPECT_FALSE(d.Open());
    EXPECT_EQ(d.parametrosPesquisa.DefaultField, 2);
    // The text is cleared even on a cancel, so each Open needs its own.
    EXPECT_EQ(d.parametrosPesquisa.Sql, "");
}

// Nine data columns and the active column last fill the grid: the active one stays hidden.
TEST_F(Multipla, NineColumnsAndTheActiveOneFit) {
    d.parametrosPesquisa.Sql = "SELECT ID, NOME, CIDADE, VALOR, ID B5, ID B6, ID B7, ID B8, ID B9, ATIVO "
                               "FROM KALDO.TESTE_CLIENTE WHERE ID = 2";
    d.parametrosPesquisa.DefaultField = 1;
    // Guards the checks inside the script: if the dialog never opened they would not run, and the
    // test would pass without them.
    bool abriu = false;
    ui.onModal<TF_PesquisaGlobal5Report>([&](TF_PesquisaGlobal5Report& f) {
        abriu = true;
        EXPECT_EQ(f.ComboBox1->items().size(), 9u);
        // Colunas is read from index 1 for the data columns.
        for (int i = 1; i <= 9; ++i) EXPECT_TRUE(f.Colunas[size_t(i)]->visible) << i;
        EXPECT_EQ(f.grdAtivo->fieldName, "ATIVO");
        EXPECT_FALSE(f.grdAtivo->visible);
        EXPECT_FALSE(f.cxGrid1DBTableView1->columnAutoWidth);   // more than three fields: fitted
        f.B_OK->click();
    });
    auto r = d.Open();
    EXPECT_TRUE(abriu);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, std::vector<std::string>{"2"});

    // The width mode is decided anew for each query, not kept from the wide one before.
    d.parametrosPesquisa.Sql = "SELECT ID, NOME FROM KALDO.TESTE_CLIENTE";
    ui.onModal<TF_PesquisaGlobal5Report>([&](TF_PesquisaGlobal5Report& f) {
        EXPECT_TRUE(f.cxGrid1DBTableView1->columnAutoWidth);    // few fields share the width
        f.B_Cancela->click();
    });
    EXPECT_FALSE(d.Open());
}

TEST_F(Multipla, TooManyColumnsFailsQuietly) {
    d.parametrosPesquisa.Sql =
        "SELECT ID A1, ID A2, ID A3, ID A4, ID A5, ID A6, ID A7, ID A8, ID A9, ID A10, ID A11 FROM KALDO.TESTE_CLIENTE";
    // Eleven columns, one more than the ten that fit in the test above. Open gives an empty result
    // without a message, which a caller cannot tell from a cancel.
    EXPECT_FALSE(d.Open());
    EXPECT_TRUE(ui.messages().empty());
    // The parameters are reset on this way out too.
    EXPECT_EQ(d.parametrosPesquisa.Sql, "");
}

} // namespace
