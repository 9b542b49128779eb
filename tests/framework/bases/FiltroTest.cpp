// Filter dialogs directly on a query: row defaults, the operators, dates, and the clerk's
// text that may not become SQL.
#include <gtest/gtest.h>

#include "Base.h"
#include "framework/bases/Clausulas.h"
#include "framework/bases/U_Filtro.h"

namespace {

// Each test gets three dated rows and an open query over them. Tests script a dialog through ui,
// call Filtro, then read the dialog's OK flag, the query's text and the rows left in q.
// TESTE_SENHA is no part of that query, so any of its data showing up would mean a criterion had
// reached beyond the list.
class Filtro : public Base {
protected:
    Filtro() {
        exec("CREATE TABLE KALDO.TESTE_DATA (ID NUMBER(10), DIA DATE, NOME VARCHAR2(20))");
        exec("INSERT INTO KALDO.TESTE_DATA VALUES (1, TO_DATE('01/03/2024','DD/MM/YYYY'), 'A')");
        // Row 2 has a null NOME, which gives the NULO operator exactly one row to find.
        exec("INSERT INTO KALDO.TESTE_DATA VALUES (2, TO_DATE('15/03/2024','DD/MM/YYYY'), NULL)");
        exec("INSERT INTO KALDO.TESTE_DATA VALUES (3, TO_DATE('01/04/2024','DD/MM/YYYY'), 'C')");
        exec("CREATE TABLE KALDO.TESTE_SENHA (USUARIO VARCHAR2(20), SENHA VARCHAR2(20))");
        exec("INSERT INTO KALDO.TESTE_SENHA VALUES ('SUPERVISOR', 'segredo')");
        mem.connection().commit();   // rows the window finds already saved
        // Four lines: the select, the two clause markers and the sort. Tests compare the count
        // with 4 to see that a refused or cancelled filter added nothing.
        q.sql = {"SELECT ID, DIA, NOME FROM KALDO.TESTE_DATA", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                 "ORDER BY ID"};
        q.open();
    }
    // Walks q from its first row to the end, so the cursor is left at eof. The order is that of
    // the query, which sorts by ID.
    std::vector<int> ids() {
        std::vector<int> r;
        for (q.first(); !q.eof(); q.next()) r.push_back(int(q.fieldByName("ID").asInteger()));
        return r;
    }
    // Adds one criterion row without the navigator. The operator is set before the values because
    // a change of operator can clear them: MAIOR empties VALOR2 and NULO empties VALOR1.
    void linha(TF_FiltroGlobal2& f, const char* campo, const char* op, const char* v1, const char* v2 = "") {
        f.Q_Criterio->append();
        f.Q_Criterio->fieldByName("CAMPO").setString(campo);
        f.Q_Criterio->fieldByName("OPERADOR").setString(op);
        f.Q_Criterio->fieldByName("VALOR1").setString(v1);
        f.Q_Criterio->fieldByName("VALOR2").setString(v2);
        f.Q_Criterio->post();
    }
    data::Query q;
};

TEST_F(Filtro, NewRowDefaultsAndOperatorChangesClearValues) {
    TF_FiltroGlobal2 f(nullptr);
    ui.onModal<TF_FiltroGlobal2>([&](TF_FiltroGlobal2& d) {
        // The insert button, unlike a bare append with every field set, shows what a new row holds
        // by default.
        d.DBNavigator1Insert->click();
        EXPECT_EQ(d.Q_Criterio->fieldByName("CONECTOR").asString(), "E");
        EXPECT_EQ(d.Q_Criterio->fieldByName("OPERADOR").asString(), "IGUAL");
        EXPECT_EQ(d.Q_Criterio->fieldByName("CAMPO").asString(), "ID");
        // Both values are filled first, so that each later change of operator has something to
        // clear.
        d.Q_Criterio->fieldByName("VALOR1").setString("1");
        d.Q_Criterio->fieldByName("VALOR2").setString("2");
        // MAIOR takes one value: VALOR2 goes and VALOR1 stays. NULO below takes none, so VALOR1
        // goes too.
        d.Q_Criterio->fieldByName("OPERADOR").setString("MAIOR");
        EXPECT_TRUE(d.Q_Criterio->fieldByName("VALOR2").isNull());
        EXPECT_EQ(d.Q_Criterio->fieldByName("VALOR1").asString(), "1");
        d.Q_Criterio->fieldByName("OPERADOR").setString("NULO");
        EXPECT_TRUE(d.Q_Criterio->fieldByName("VALOR1").isNull());
        // The click handlers decide from the current operator whether an edit may be typed in.
        // Under NULO both are locked; under ENTRE the second opens again.
        d.DBEdit1Click();
        EXPECT_TRUE(d.DBEdit1->readOnly());
        d.DBEdit2Click();
        EXPECT_TRUE(d.DBEdit2->readOnly());
        d.Q_Criterio->fieldByName("OPERADOR").setString("ENTRE");
        d.DBEdit2Click();
        EXPECT_FALSE(d.DBEdit2->readOnly());
        d.B_Cancela->click();
    });
    f.Filtro(q);
    EXPECT_FALSE(f.OK);
    // Cancelling leaves the query's text at its four lines.
    EXPECT_EQ(q.sql.count(), 4);
}

TEST_F(Filtro, OperatorTable) {
    struct Caso {
        const char *campo, *op, *v1, *v2;
        std::vector<int> esperado;
    };
    // Dates are typed as DD/MM/YYYY and both ends of ENTRE count: 01/03 to 20/03 takes rows 1 and
    // 2, while row 3, of 01/04, falls outside. MAIOR IGUAL 15/03 takes that day itself and so
    // gives rows 2 and 3.
    const Caso casos[] = {
        {"ID", "DENTRO", "1, 3", "", {1, 3}},
        {"NOME", "NULO", "", "", {2}},
        {"DIA", "ENTRE", "01/03/2024", "20/03/2024", {1, 2}},
        {"DIA", "MAIOR IGUAL", "15/03/2024", "", {2, 3}},
        {"ID", "DIFERENTE", "2", "", {1, 3}},
        {"NOME", "FINALIZADO", "C", "", {3}},
    };
    // All cases run on the same q, so each filter must replace the one before. DENTRO leaves rows
    // 1 and 3, yet NULO then finds row 2, which a filter added on top could not.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.op);
        TF_FiltroGlobal2 f(nullptr);
        ui.onModal<TF_FiltroGlobal2>([&](TF_FiltroGlobal2& d) {
            linha(d, c.campo, c.op, c.v1, c.v2);
            d.B_OK->click();
        });
        f.Filtro(q);
        EXPECT_TRUE(f.OK);
        EXPECT_EQ(ids(), c.esperado);
    }
}

// The attacks that a typed operator once carried into the WHERE text.
const char* const kAtaques[] = {"= 1 OR 1 = 1 OR ID =",
                                "= 2 UNION SELECT 9, NULL, SENHA FROM KALDO.TESTE_SENHA WHERE SENHA <>"};

TEST_F(Filtro, OnlyTheOperatorsOfTheListReachTheCriterion) {
    for (const char* ataque : kAtaques) {
        SCOPED_TRACE(ataque);
        TF_FiltroGlobal2 f(nullptr);
        ui.onModal<TF_FiltroGlobal2>([&](TF_FiltroGlobal2& d) {
            // the combo is a pick list: a typed operator is not taken
            d.DBNavigator1Insert->click();
            // The row keeps its own operator when the combo's text is not in the list.
            d.DBComboBox2->setText(ataque);
            EXPECT_NE(d.Q_Criterio->fieldByName("OPERADOR").asString(), ataque);
            // Drops the row the navigator began, so that the one added by linha is the only
            // criterion.
            d.Q_Criterio->cancel();
            // one that reaches the row anyway (kept criteria) is refused
            linha(d, "ID", ataque, "3");
            d.B_OK->click();
        });
        // Queued before Filtro, because that call runs the dialog and shows the message before it
        // returns.
        ui.answerNext(std::string("Operador inválido no Critério de Seleção: \"") + ataque +
                          "\".\rEscolha um dos operadores da lista.",
                      ui::Result_OK);
        f.Filtro(q);
        // B_OK was clicked, but a refused criterion still ends with OK false, and the query keeps
        // its text and its three rows.
        EXPECT_FALSE(f.OK);
        EXPECT_EQ(q.sql.count(), 4);
        EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(ui.scriptDone());
    }
}

// The criterion builder's text runs over the list's own fields only.
TEST(CriterioRecusado, ACriterionNamesOnlyTheListsFieldsAndValues) {
    // "Razão Social" has a space and an accent, so a criterion can name it only in double quotes.
    // Plain names match in any case: id and nome pass for ID and NOME.
    const std::vector<std::string> campos = {"ID", "DIA", "NOME", "Razão Social"};
    struct Caso {
        const char* criterio;
        const char* motivo;   // empty: runs
    } casos[] = {
        {"", ""},
        {" \"NOME\" = :PFILTRO_VALOR_1 OR  \"NOME\" like :PFILTRO_VALOR_2", ""},
        {"ID = 1 OR 1 = 1", ""},
        {"(id >= 2 AND nome IS NOT NULL) OR UPPER(\"Razão Social\") LIKE 'D''AV%' OR DIA < TRUNC(SYSDATE)", ""},
        {"ID IN (1, 2) AND NOT NOME BETWEEN 'A' AND 'C'", ""},
        {"DIA = TO_DATE('01/03/2024', 'DD/MM/YYYY')", ""},
        {"NOME = 'a;b--c/*d@e'", ""},
        {"ID = 2) UNION SELECT 9, NULL, SENHA FROM KALDO.TESTE_SENHA WHERE (SENHA <> 'x'",
         "O critério tem aspas ou parênteses sem par."},
        {"ID IN (SELECT 1 FROM KALDO.TESTE_SENHA)", "No critério, \"SELECT\" não é um campo da lista."},
        {"EXISTS (SELECT 1 FROM DUAL)", "No critério, \"EXISTS\" não é um campo da lista."},
        {"ID = KALDO.PKG_KALDO.GET_EMPRESA", "No critério, \"KALDO\" não é um campo da lista."},
        {"SENHA = 'x'", "No critério, \"SENHA\" não é um campo da lista."},
        {"\"SENHA\" = 'x'", "No critério, \"SENHA\" não é um campo da lista."},
        {"ID = 1 -- resto", "O critério não pode conter comentário."},
        {"ID = 1 /* resto */", "O critério não pode conter comentário."},
        {"ID = 1; DELETE FROM KALDO.TESTE_DATA", "O critério não pode conter \";\"."},
        {"ID@LINK = 1", "O critério não pode conter \"@\"."},
        {"NOME = 'aberta", "O critério tem aspas ou parênteses sem par."},
    };
    // The whole message is compared, so a criterion with several faults also fixes which one is
    // reported. The criterion is printed on failure to tell the cases apart.
    for (const Caso& c : casos) EXPECT_EQ(bases::CriterioRecusado(c.criterio, campos), c.motivo) << c.criterio;
}

// One dialog goes through three refusals and then a good filter. A refusal must leave it open with
// no result, so the clerk can correct the text and try again.
TEST_F(Filtro, CriterionBuilderRefusesAnotherTablesSecretAndAForeignSortField) {
    TF_FiltroGlobal f(nullptr);
    f.SQL_MAINTABLE = "SELECT ID, DIA, NOME FROM KALDO.TESTE_DATA";
    // The builder puts the criterion in parentheses. Set there, this text would read "(ID = 2)
    // UNION SELECT ... WHERE (SENHA <> 'x')", which balances, so the pairing has to be checked on
    // the criterion alone.
    std::string ataque = "ID = 2) UNION SELECT 9, NULL, SENHA FROM KALDO.TESTE_SENHA WHERE (SENHA <> 'x'";
    ui.onModal<TF_FiltroGlobal>([&](TF_FiltroGlobal& d) {
        d.MemoWhere->setText(ataque);
        // The answer is queued before the click, since the message comes up during it.
        ui.answerNext("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\rO critério tem aspas "
                      "ou parênteses sem par.",
                      ui::Result_OK);
        d.B_OK->userClick();
        EXPECT_EQ(d.modalResult(), ui::Result_None);   // still open, to be corrected
        d.MemoWhere->setText("ID = 2 OR ID IN (SELECT 9 FROM KALDO.TESTE_SENHA)");
        ui.answerNext("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\rNo critério, \"SELECT\" "
                      "não é um campo da lista.",
                      ui::Result_OK);
        d.B_OK->userClick();
        EXPECT_EQ(d.modalResult(), ui::Result_None);
        // The criterion is now good, so the refusal that follows can come only from the sort list.
        d.MemoWhere->setText("ID = 2");
        d.ListFieldOrderSelect->setItems({"(SELECT SENHA FROM KALDO.TESTE_SENHA)"});
        ui.answerNext("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r\"(SELECT SENHA FROM "
                      "KALDO.TESTE_SENHA)\" não é um campo da lista para classificar.",
                      ui::Result_OK);
        d.B_OK->userClick();
        EXPECT_EQ(d.modalResult(), ui::Result_None);
        // The suffix is split from the name: "NOME desc" becomes order by "NOME" desc, with only
        // the name in quotes.
        d.ListFieldOrderSelect->setItems({"NOME desc"});
        d.B_OK->click();
    });
    // The list's select is wrapped as X and the criterion applies to its columns from outside,
    // whatever clauses the select has.
    EXPECT_EQ(f.Filtro(q, false),
              "SELECT * FROM ( SELECT ID, DIA, NOME FROM KALDO.TESTE_DATA) X where (ID = 2)/* Clausula ORDER BY */ "
              "order by \"NOME\" desc");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Filtro, ContainsOnADateReportsTheUnreadableDate) {
    TF_FiltroGlobal2 f(nullptr);
    ui.onModal<TF_FiltroGlobal2>([&](TF_FiltroGlobal2& d) {
        // CONTENDO needs a whole date on a date field, so the fragment "03" is refused rather than
        // searched as text.
        linha(d, "DIA", "CONTENDO", "03");
        d.B_OK->click();
    });
    ui.answerNext("Data Inválida!\n\rFormato válido : DD/MM/AAAA", ui::Result_OK);
    f.Filtro(q);
    // The refusal ends like a cancel: OK is false and all three rows remain.
    EXPECT_FALSE(f.OK);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Filtro, CriterionBuilderPeriodAndSortPage) {
    TF_FiltroGlobal f(nullptr);
    f.SQL_MAINTABLE = "SELECT ID, DIA, NOME FROM KALDO.TESTE_DATA";
    ui.onModal<TF_FiltroGlobal>([&](TF_FiltroGlobal& d) {
        // Fields are listed by name, not in the order of the select, so index 0 is DIA here and
        // index 1 is ID.
        EXPECT_EQ(d.ListFieldWhere->items(), (std::vector<std::string>{"DIA", "ID", "NOME"}));
        d.ListFieldWhere->setItemIndex(0);
        // The two answers are taken in order: the first becomes PFILTRO_VALOR_1, the start of the
        // period, and the second PFILTRO_VALOR_2, its end.
        ui.answerInput("01/03/2024");
        ui.answerInput("31/03/2024");
        d.B_Periodo->click();
        EXPECT_EQ(d.MemoWhere->text(), " \"DIA\" BETWEEN :PFILTRO_VALOR_1 AND :PFILTRO_VALOR_2");
        d.ListFieldWhere->setItemIndex(0);
        // No calendar has day 32 or month 13, so the comparison must not reach the criterion.
        ui.answerInput("32/13/2024");
        ui.answerNext("Data Inválida!", ui::Result_OK);
        // The text is looked at only if the click went through. The check holds when the click
        // reports false, or when it ran and left no ">" in the criterion.
        EXPECT_FALSE(d.B_Maior->userClick() && d.MemoWhere->text().find(">") != std::string::npos);
        d.ListFieldOrder->setItemIndex(1);     // ID
        d.ckDesc->setChecked(true);
        // Adding moves the field: it leaves the available list and enters the sort list with its
        // direction in the text.
        d.B_Adiciona->click();
        EXPECT_EQ(d.ListFieldOrderSelect->items(), std::vector<std::string>{"ID desc"});
        EXPECT_EQ(d.ListFieldOrder->items(), (std::vector<std::string>{"DIA", "NOME"}));
        // a field taken back goes to its sorted place, without " desc"
        d.ListFieldOrderSelect->setItemIndex(0);
        d.B_Remove->click();
        EXPECT_TRUE(d.ListFieldOrderSelect->items().empty());
        EXPECT_EQ(d.ListFieldOrder->items(), (std::vector<std::string>{"DIA", "ID", "NOME"}));
        d.ListFieldOrder->setItemIndex(1);     // ID
        // ckDesc is still ticked, so ID goes back in as "ID desc", which is why the final text
        // sorts downwards.
        d.B_Adiciona->click();
        d.B_OK->click();
    });
    std::string r = f.Filtro(q, false);
    EXPECT_EQ(r, "SELECT * FROM ( SELECT ID, DIA, NOME FROM KALDO.TESTE_DATA) X where ( \"DIA\" BETWEEN "
                 ":PFILTRO_VALOR_1 AND :PFILTRO_VALOR_2)/* Clausula ORDER BY */ order by \"ID\" desc");
    // Stops here on a wrong size, because the lines below index the vector. Two entries also show
    // that the refused date left no parameter behind.
    ASSERT_EQ(f.ParametersValues.size(), 2u);
    EXPECT_EQ(f.ParametersCount, 2);
    EXPECT_EQ(f.ParametersValues[0].nome, "PFILTRO_VALOR_1");
    // The value is kept as a date, not as the typed text: 01/03/2024 is 1 March.
    EXPECT_EQ(f.ParametersValues[0].valor, data::Value(rtl::DateTime::encode(2024, 3, 1)));
    EXPECT_EQ(f.ParametersValues[1].valor, data::Value(rtl::DateTime::encode(2024, 3, 31)));
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace
