// List windows on the stand-in database: permissions, title-click sort, the filter
// dialogs and the listing report.
#include <gtest/gtest.h>

#include "Base.h"
#include "framework/bases/U_EntryGrid.h"
#include "framework/bases/U_Filtro.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "platform/rtl/Exceptions.h"

namespace {

// A list over the query the base already owns. Its text carries both marker lines and an order of
// its own, the places where filter and sort change it.
struct Lista5 : TF_EntryGrid5 {
    Lista5() : TF_EntryGrid5(nullptr) {
        setCaption("Clientes");
        MainTable->sql = {"SELECT ID, NOME, CIDADE, VALOR FROM KALDO.TESTE_CLIENTE", "/* Clausula WHERE */",
                          "/* Clausula ORDER BY */", "ORDER BY ID"};
        Grade = create<ui::Grid>("Grade", this);
        Grade->setDataSource(DS_MainTable);
        for (const char* c : {"ID", "NOME", "CIDADE", "VALOR"}) Grade->addColumn(c)->width = 100;
        // Hands the grid to the base, which works through its own Grid pointer.
        Grid = Grade;
    }
    ui::Grid* Grade;
};

// The older base gets its query from the window, so one is created here and assigned to MainTable.
// The text has neither markers nor an order; sorting and filtering wrap it in an outer SELECT
// instead.
struct Lista2 : TF_EntryGrid2 {
    Lista2() : TF_EntryGrid2(nullptr) {
        setCaption("Clientes");
        Q = create<data::Query>("Q");
        Q->sql = {"SELECT ID, NOME, CIDADE FROM KALDO.TESTE_CLIENTE"};
        MainTable = Q;
        DS = create<data::DataSource>("DS", Q);
        Grade = create<ui::Grid>("Grade", this);
        Grade->setDataSource(DS);
        for (const char* c : {"ID", "NOME"}) Grade->addColumn(c);
    }
    data::Query* Q;
    data::DataSource* DS;
    ui::Grid* Grade;
};

// Two clients in LINS and one in BAURU, with values 10, 20 and 30, so that filters by city or
// range give different sets. The quote in "D'AVILA" would break a statement that pasted the value
// in as text.
class EntryGrid : public Base {
protected:
    EntryGrid() {
        cliente(1, "ALFA", "LINS", 10);
        cliente(2, "BETA", "BAURU", 20);
        cliente(3, "D'AVILA", "LINS", 30);
    }
    // Reads in the query's order, so comparisons check the sort as well as the set. The cursor is
    // left at the end.
    std::vector<int> ids(data::Dataset& q) {
        std::vector<int> r;
        for (q.first(); !q.eof(); q.next()) r.push_back(int(q.fieldByName("ID").asInteger()));
        return r;
    }
};

TEST_F(EntryGrid, ButtonsFollowPermissionsAndRows) {
    struct Caso {
        bool noInsert, noDelete, vazio;
        bool novo, altera, exclui, imprime;
    };
    // Updating is denied in all three cases, and the change button still follows only whether
    // there are rows. The empty case comes last because the deleted clients are not put back.
    for (const Caso& c : {Caso{false, false, false, true, true, true, true}, Caso{true, true, false, false, true, false, true},
                          Caso{false, true, true, true, false, false, false}}) {
        if (c.vazio) exec("DELETE FROM KALDO.TESTE_CLIENTE");
        mem.connection().commit();   // rows the window finds already saved
        permissoes(c.noInsert, true, c.noDelete);
        Lista5 w;
        w.show();
        EXPECT_EQ(w.B_Novo->enabled(), c.novo);
        EXPECT_EQ(w.B_Altera->enabled(), c.altera);   // no update still opens the record
        EXPECT_EQ(w.B_Exclui->enabled(), c.exclui);
        EXPECT_EQ(w.B_Print->enabled(), c.imprime);
        EXPECT_EQ(w.Exclui1->enabled, c.exclui);
        EXPECT_EQ(w.Imprime1->enabled, c.imprime);
    }
    EXPECT_TRUE(U_KALDO::JanelaListaCriada());
}

TEST_F(EntryGrid, FirstPostedRowEnablesChangeAndPrint) {
    exec("DELETE FROM KALDO.TESTE_CLIENTE");
    mem.connection().commit();
    Lista5 w;
    w.show();
    EXPECT_FALSE(w.B_Altera->enabled());
    // The window is already shown with its buttons disabled; posting the row must enable them
    // without showing it again.
    w.MainTable->append();
    w.MainTable->fieldByName("ID").setInteger(9);
    w.MainTable->post();
    EXPECT_TRUE(w.B_Altera->enabled());
    EXPECT_TRUE(w.Imprime1->enabled);
}

// A button the window hides keeps the state the window gave it, and so does its menu entry.
TEST_F(EntryGrid, HiddenButtonsKeepTheirState) {
    Lista5 w;
    w.B_Exclui->setVisible(false);
    w.B_Exclui->setEnabled(false);
    w.B_Print->setVisible(false);
    w.show();
    EXPECT_TRUE(w.B_Altera->enabled());
    EXPECT_FALSE(w.B_Exclui->enabled());
    EXPECT_FALSE(w.Exclui1->enabled);
    exec("DELETE FROM KALDO.TESTE_CLIENTE");
    mem.connection().commit();
    // Reopening on the empty table makes the window work out its buttons again: B_Altera goes off,
    // while the hidden B_Print is not touched.
    w.MainTable->close();
    w.MainTable->open();
    EXPECT_FALSE(w.B_Altera->enabled());
    EXPECT_TRUE(w.B_Print->enabled());   // enabled when created, hidden since
    EXPECT_TRUE(w.Imprime1->enabled);
}

TEST_F(EntryGrid, TitleClickSortsAscendingAndKeepsTheFilterPlace) {
    Lista5 w;
    w.show();
    w.CliqueTitulo(w.Grade->columns()[1]);
    // A second click on the same title must give the same text: this base sorts ascending each
    // time and replaces the last order instead of adding another. The sort is checked on the text,
    // since by name the clients come in the same order as by ID.
    w.CliqueTitulo(w.Grade->columns()[1]);
    EXPECT_EQ(w.MainTable->sql.lines(),
              (std::vector<std::string>{"SELECT ID, NOME, CIDADE, VALOR FROM KALDO.TESTE_CLIENTE",
                                        "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    EXPECT_EQ(ids(*w.MainTable), (std::vector<int>{1, 2, 3}));

    // A text without markers gets both markers and the order at its end.
    w.MainTable->sql = {"SELECT ID, NOME FROM KALDO.TESTE_CLIENTE"};
    w.MainTable->open();
    w.CliqueTitulo(w.Grade->columns()[0]);
    EXPECT_EQ(w.MainTable->sql.lines(),
              (std::vector<std::string>{"SELECT ID, NOME FROM KALDO.TESTE_CLIENTE", "/* Clausula WHERE */",
                                        "/* Clausula ORDER BY */", "ORDER BY \"ID\""}));
}

TEST_F(EntryGrid, CriteriaFilterBindsValuesAndIsKeptForTheNextUse) {
    Lista5 w;
    w.show();
    ui.onModal<TF_FiltroGlobal2>([](TF_FiltroGlobal2& f) {
        f.Q_Criterio->append();
        // A new criterion starts with the first field of the query already chosen.
        EXPECT_EQ(f.Q_Criterio->fieldByName("CAMPO").asString(), "ID");
        f.Q_Criterio->fieldByName("CAMPO").setString("NOME");
        f.Q_Criterio->fieldByName("OPERADOR").setString("IGUAL");
        f.Q_Criterio->fieldByName("VALOR1").setString("D'AVILA");
        f.Q_Criterio->post();
        f.Q_Criterio->append();
        // Joins this row to the one before it. The first row sets no connector, and its condition
        // is written without one.
        f.Q_Criterio->fieldByName("CONECTOR").setString("OU");
        f.Q_Criterio->fieldByName("CAMPO").setString("CIDADE");
        f.Q_Criterio->fieldByName("OPERADOR").setString("INICIADO");
        f.Q_Criterio->fieldByName("VALOR1").setString("BAU");
        f.Q_Criterio->post();
        f.B_OK->click();
    });
    w.B_Filtro->click();
    // The name matches client 3 and the city beginning with "BAU" matches client 2; ORDER BY ID
    // puts them as 2, 3.
    EXPECT_EQ(ids(*w.MainTable), (std::vector<int>{2, 3}));
    const auto& l = w.MainTable->sql.lines();
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[1], "/* Clausula WHERE */");
    EXPECT_EQ(l[2], "WHERE ");
    // Field names go into the text in quotes, while values appear only as numbered parameters,
    // which is why "D'AVILA" needs no escaping.
    EXPECT_EQ(l[3], "  \"NOME\" = :PFILTRO_CRITERIO_1");
    EXPECT_EQ(l[4], "OR  \"CIDADE\" LIKE :PFILTRO_CRITERIO_2");
    EXPECT_EQ(l[6], "ORDER BY ID");
    EXPECT_EQ(w.Q_Criterio_Filtro2->recordCount(), 2);

    // The next filter starts with the same rows; ENTRE on a number binds two values.
    ui.onModal<TF_FiltroGlobal2>([](TF_FiltroGlobal2& f) {
        EXPECT_EQ(f.Q_Criterio->recordCount(), 2);
        f.Q_Criterio->first();
        // After the first delete the cursor stands on the remaining row, so the second call
        // removes that one and the list is empty.
        f.Q_Criterio->deleteRecord();
        f.Q_Criterio->deleteRecord();
        f.Q_Criterio->append();
        f.Q_Criterio->fieldByName("CAMPO").setString("VALOR");
        f.Q_Criterio->fieldByName("OPERADOR").setString("ENTRE");
        // Both limits count: with 15 and 30, the value 10 is left out, 20 lies inside and 30
        // matches the upper limit.
        f.Q_Criterio->fieldByName("VALOR1").setString("15");
        f.Q_Criterio->fieldByName("VALOR2").setString("30");
        f.Q_Criterio->post();
        f.B_OK->click();
    });
    w.B_Filtro->click();
    EXPECT_EQ(ids(*w.MainTable), (std::vector<int>{2, 3}));
}

TEST_F(EntryGrid, CriteriaFilterWithoutRowsRemovesTheEarlierFilterAndKeepsTheOrder) {
    Lista5 w;
    w.show();
    ui.onModal<TF_FiltroGlobal2>([](TF_FiltroGlobal2& f) {
        f.Q_Criterio->append();
        // The operator is left as the new row has it; with LINS the result is clients 1 and 3.
        f.Q_Criterio->fieldByName("CAMPO").setString("CIDADE");
        f.Q_Criterio->fieldByName("VALOR1").setString("LINS");
        f.Q_Criterio->post();
        f.B_OK->click();
    });
    w.B_Filtro->click();
    EXPECT_EQ(ids(*w.MainTable), (std::vector<int>{1, 3}));
    ui.onModal<TF_FiltroGlobal2>([](TF_FiltroGlobal2& f) {
        // Confirming an empty list means no filter. The conditions and the WHERE marker leave the
        // text, while the order and its marker stay.
        f.Q_Criterio->first();
        f.Q_Criterio->deleteRecord();
        f.B_OK->click();
    });
    w.B_Filtro->click();
    // The window keeps no dialog after use; what carries over to the next one is the list in
    // Q_Criterio_Filtro2.
    EXPECT_TRUE(w.F_FiltroGlobal2 == nullptr);
    EXPECT_EQ(w.MainTable->sql.lines(),
              (std::vector<std::string>{"SELECT ID, NOME, CIDADE, VALOR FROM KALDO.TESTE_CLIENTE",
                                        "/* Clausula ORDER BY */", "ORDER BY ID"}));
    EXPECT_EQ(ids(*w.MainTable), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w.Q_Criterio_Filtro2->recordCount(), 0);
}

TEST_F(EntryGrid, CriteriaFilterRefusesNamesThatAreNotFieldsOfTheQuery) {
    Lista5 w;
    w.show();
    std::string antes = w.MainTable->text();
    ui.onModal<TF_FiltroGlobal2>([](TF_FiltroGlobal2& f) {
        f.Q_Criterio->append();
        // Put between quotes as it is, this would read "ID" = 1 OR "ID" and add a condition. It is
        // not the name of a field, so the filter is refused, the query text stays as it was and
        // the criterion is not kept for the next use.
        f.Q_Criterio->fieldByName("CAMPO").setString("ID\" = 1 OR \"ID");
        f.Q_Criterio->fieldByName("VALOR1").setString("1");
        f.Q_Criterio->post();
        f.B_OK->click();
    });
    ui.answerNext("Erro no Critério de Seleção!", ui::Result_OK);
    w.B_Filtro->click();
    EXPECT_EQ(w.MainTable->text(), antes);
    EXPECT_EQ(w.Q_Criterio_Filtro2->recordCount(), 0);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(EntryGrid, CriteriaFilterWithUnreadableDateChangesNothing) {
    exec("CREATE TABLE KALDO.TESTE_DATA (ID NUMBER(10), DIA DATE)");
    Lista5 w;
    w.MainTable->sql = {"SELECT ID, DIA FROM KALDO.TESTE_DATA", "/* Clausula WHERE */"};
    w.show();
    ui.onModal<TF_FiltroGlobal2>([](TF_FiltroGlobal2& f) {
        f.Q_Criterio->append();
        f.Q_Criterio->fieldByName("CAMPO").setString("DIA");
        // Well formed, but February has no day 31. The date is checked before the query is
        // touched, so its text keeps the two lines set above.
        f.Q_Criterio->fieldByName("VALOR1").setString("31/02/2024");
        f.Q_Criterio->post();
        f.B_OK->click();
    });
    ui.answerNext("Data Inválida!", ui::Result_OK);
    w.B_Filtro->click();
    EXPECT_EQ(w.MainTable->sql.count(), 2);
}

TEST_F(EntryGrid, ListingReportOfTheGridIsPreviewed) {
    Lista5 w;
    w.show();
    bool visto = false;
    ui.onModal<TF_Preview>([&](TF_Preview& p) {
        EXPECT_EQ(p.ModoZoom(), ZoomPreview::PaginaInteira);   // zoomed to fit
        p.NumEdit1->setFocus();
        // A failing ASSERT leaves only this lambda, so visto would stay false and the check after
        // the click would fail as well. The same flag shows that the preview was opened at all.
        ASSERT_NE(p.Documento(), nullptr);
        const report::Page& pg = p.Documento()->pages.at(0);
        EXPECT_TRUE(pg.contains("Listagem Clientes"));
        EXPECT_TRUE(pg.contains("D'AVILA"));
        EXPECT_TRUE(pg.contains("BAURU"));
        visto = true;
        p.B_Sair->click();
    });
    w.B_Print->click();
    EXPECT_TRUE(visto);
}

TEST_F(EntryGrid, OlderBaseShowsVisualizaAndAlternatesTheSort) {
    permissoes(false, true, true);
    Lista2 w;
    w.show();
    // Without the update permission the button still opens the record, but its caption says that
    // it is only for viewing.
    EXPECT_EQ(w.B_Altera->caption(), "&Visualiza");
    EXPECT_FALSE(w.B_Exclui->enabled());
    w.OnCliqueTitulo(w.Grade->columns()[1]);
    // The first click on a column sorts ascending and the next one descending. The direction is
    // also written as a comment at the end of the line, and the window remembers the column
    // without it.
    EXPECT_EQ(w.Q->sql.lines().back(), "ORDER BY \"NOME\" ASC /* ORDER ASC */");
    EXPECT_EQ(w.Q->sql.lines().front(), "SELECT * FROM (SELECT ID, NOME, CIDADE FROM KALDO.TESTE_CLIENTE");
    w.OnCliqueTitulo(w.Grade->columns()[1]);
    EXPECT_EQ(w.Q->sql.lines().back(), "ORDER BY \"NOME\" DESC /* ORDER DESC */");
    // Descending by name: D'AVILA, BETA, ALFA.
    EXPECT_EQ(ids(*w.Q), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(w.ULTIMO_ORDER_BY_Filtro, "\"NOME\"");
}

TEST_F(EntryGrid, CriterionBuilderBindsTypedValuesAndKeepsTheClerksText) {
    Lista2 w;
    w.show();
    ui.onModal<TF_FiltroGlobal>([&](TF_FiltroGlobal& f) {
        f.ListFieldWhere->setItemIndex(2);   // NOME (sorted: CIDADE, ID, NOME)
        ui.answerInput("D'AVILA");
        f.B_Igual->click();
        EXPECT_EQ(f.MemoWhere->text(), " \"NOME\" = :PFILTRO_VALOR_1");
        f.B_OU->click();
        // Taken as one value to search for, quotes included. It matches no client, so the final
        // result comes from the other two conditions.
        ui.answerInput("x' OR 'a'='a");
        f.B_Contendo->click();
        // A number that is no number is refused; nothing is appended.
        f.ListFieldWhere->setItemIndex(1);   // ID
        // ID is numeric, so the input must be a number as a whole. The refusal also uses up no
        // parameter, and the criterion still ends at number 2.
        ui.answerInput("1 OR 1 = 1");
        ui.answerNext("Número Inválido!", ui::Result_OK);
        f.B_Maior->userClick();
        EXPECT_EQ(f.MemoWhere->text(), " \"NOME\" = :PFILTRO_VALOR_1 OR  \"NOME\" like :PFILTRO_VALOR_2");
        // The clerk's own text stays as typed.
        f.MemoWhere->setText(f.MemoWhere->text() + " OR ID = 2");
        f.B_OKClick();
    });
    w.B_Filtro->click();
    // Client 3 comes from the bound name and client 2 from the condition typed by hand.
    EXPECT_EQ(ids(*w.Q), (std::vector<int>{2, 3}));
    EXPECT_EQ(w.ULTIMO_CRITERIO_Filtro,
              " \"NOME\" = :PFILTRO_VALOR_1 OR  \"NOME\" like :PFILTRO_VALOR_2 OR ID = 2");
    EXPECT_TRUE(ui.scriptDone());

    // The next run keeps the values of the criterion it shows and numbers new ones after them.
    ui.onModal<TF_FiltroGlobal>([&](TF_FiltroGlobal& f) {
        // Only the first parameter is left in the text, yet the next one is numbered 3, because 1
        // and 2 were given out in the earlier run. The value of number 1 is still bound, although
        // nobody types it again.
        f.MemoWhere->setText(" \"NOME\" = :PFILTRO_VALOR_1 AND");
        f.ListFieldWhere->setItemIndex(1);   // ID
        // The comma is read as the decimal sign, so this equals ID 3.
        ui.answerInput("3,0");
        f.B_Igual->click();
        EXPECT_EQ(f.MemoWhere->text(), " \"NOME\" = :PFILTRO_VALOR_1 AND \"ID\" = :PFILTRO_VALOR_3");
        f.B_OKClick();
    });
    w.B_Filtro->click();
    EXPECT_EQ(ids(*w.Q), (std::vector<int>{3}));
}

TEST_F(EntryGrid, CriterionBuilderWithExtraConditionAndDescendingOrder) {
    Lista2 w;
    w.show();
    // The direction is stored inside the quotes; when the statement is built it moves outside
    // them, so "NOME desc" becomes "NOME" desc. LINS has clients 1 and 3, and descending by name
    // D'AVILA comes before ALFA: 3, 1.
    w.ULTIMO_ORDER_BY_Filtro = "\"NOME desc\",\"ID desc\"";
    w.AplicaFiltro("CIDADE = 'LINS'");
    EXPECT_EQ(w.Q->text(), "SELECT * FROM ( SELECT ID, NOME, CIDADE FROM KALDO.TESTE_CLIENTE\n) X where "
                           "(CIDADE = 'LINS')/* Clausula ORDER BY */ order by \"NOME\" desc,\"ID\" desc\n");
    EXPECT_EQ(ids(*w.Q), (std::vector<int>{3, 1}));
    EXPECT_EQ(w.ULTIMA_CONDICAO_EXTRA, "CIDADE = 'LINS'");
}

TEST_F(EntryGrid, CriterionBuilderRefusesAWrongCriterionAndCancelLeavesTheQuery) {
    Lista2 w;
    w.show();
    std::string antes = w.Q->text();
    ui.onModal<TF_FiltroGlobal>([&](TF_FiltroGlobal& f) {
        // The column does not exist, so the criterion fails when it is tried. The dialog shows the
        // error and stays open, leaving the user free to correct the text or cancel.
        f.MemoWhere->setText("NAO_EXISTE = 1");
        ui.answerNext("Erro no filtro!", ui::Result_OK);
        EXPECT_FALSE(f.B_OK->userClick() && f.modalResult() == ui::Result_OK);
        EXPECT_EQ(f.modalResult(), ui::Result_None);
        f.B_Cancela->click();
    });
    w.B_Filtro->click();
    EXPECT_EQ(w.Q->text(), antes);
    // Cancelling must leave the query open as well as unchanged.
    EXPECT_TRUE(w.Q->active());
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(EntryGrid, RefreshesOneRowFromTheDatabase) {
    Lista2 w;
    w.Q->setCachedUpdates(true);
    data::UpdateSql upd;
    // A trap: it has no WHERE, so running it even once would rename every client. Client 2 still
    // being "BETA" shows that the refresh does not send the window's own update.
    upd.modifySql = {"UPDATE KALDO.TESTE_CLIENTE SET NOME = 'ERRADO'"};
    w.Q->setUpdateObject(&upd);
    w.show();
    // Changed behind the window's back; the open query still holds "ALFA" until the row is read
    // again by its key.
    exec("UPDATE KALDO.TESTE_CLIENTE SET NOME = 'NOVO' WHERE ID = 1");
    w.AtualizaValueFields("ID");
    EXPECT_EQ(w.Q->fieldByName("NOME").asString(), "NOVO");
    EXPECT_EQ(nome(2), "BETA");
    // The update object must come back with the statement it had before the refresh.
    EXPECT_EQ(upd.modifySql[0], "UPDATE KALDO.TESTE_CLIENTE SET NOME = 'ERRADO'");
}

} // namespace
