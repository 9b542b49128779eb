/*
 * Checks the grid view's behaviour against a small in-memory table, with no real window: keys,
 * clicks and typed text are simulated. A fresh fixture wires table, data source, view and grid
 * together for each test, so changes to filters, sorting or records don't carry over to the next
 * one. Tests act on the view, the form or the dataset and then compare the rows the view shows
 * with the dataset's state and current record. Two numberings run side by side: data rows count
 * from 0, while the dataset's record number counts from 1.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

// Lets values of different field types be compared as text, so integer keys appear in the
// expectations as "4" or "5".
std::string str(const data::Value& v) { return data::valueAsString(v); }

class UiGrid : public ::testing::Test {
protected:
    // The order matters: fields are declared before createTable, and records are appended only
    // once the table exists. The five records are chosen for their edge cases: SP and MG occur
    // twice and PR once, so groups differ in size, and DELTA has a null PESO to exercise sorting,
    // summing and filtering of nulls.
    void SetUp() override {
        t = f.create<data::MemTable>("T");
        t->addField("ROMANEIO", data::FieldType::Integer);
        t->addField("CLIENTE", data::FieldType::String, 20);
        t->addField("UF", data::FieldType::String, 2);
        t->addField("PESO", data::FieldType::Float);
        t->addField("SEL", data::FieldType::String, 1);
        t->createTable();
        t->appendRecord({1, "ALFA", "SP", 10.5, "0"});
        t->appendRecord({2, "BETA", "MG", 20.0, "0"});
        t->appendRecord({3, "GAMA", "SP", 5.0, "0"});
        t->appendRecord({4, "DELTA", "PR", data::Value(), "0"});
        t->appendRecord({5, "EPSILON", "MG", 7.5, "0"});
        // Leaves record 1 (ALFA) current; tests that check the record number or edit without
        // moving first count on this start.
        t->first();
        ds = f.create<data::DataSource>("DS", t);
        g = f.create<ui::Grid>("Grid1", &f);
        v = f.create<ui::GridView>("Grid1View1");
        g->setView(v);
        v->setDataSource(ds);
        for (const char* n : {"ROMANEIO", "CLIENTE", "UF", "PESO", "SEL"}) v->addColumn(n);
    }
    // Reads one field down the rows displayRows returns, in display order. Sorting, filters,
    // collapsed groups and an unposted row therefore all show in the result, while group headers
    // do not, since displayRows leaves them out.
    std::vector<std::string> shown(const char* field) {
        std::vector<std::string> out;
        for (int r : v->displayRows()) out.push_back(str(v->value(r, field)));
        return out;
    }
    // Declared before the form, so it is constructed first and destroyed last; the form is never
    // alive without it. The member's name does not hide the ui namespace in the declarations
    // below, because lookup before :: ignores variables.
    ui::testing::ScriptedDriver ui;
    ui::Form f;
    // These pointers come from the form's create calls, and the fixture never deletes them.
    data::MemTable* t;
    data::DataSource* ds;
    ui::Grid* g;
    ui::GridView* v;
};

TEST_F(UiGrid, GroupingShowsExpandedGroupsInOrderWithSummaries) {
    auto* uf = v->columnByFieldName("UF");
    auto* peso = v->columnByFieldName("PESO");
    uf->setGroupIndex(0);
    peso->footerKind = ui::SummaryKind::Sum;
    peso->footerFormat = ",0.00";
    v->columnByFieldName("ROMANEIO")->footerKind = ui::SummaryKind::Count;
    EXPECT_TRUE(v->displayRows().empty());              // groups start collapsed
    // viewRows still holds the three group headers (MG, PR, SP) at this point, whereas displayRows
    // holds data rows only and is empty.
    EXPECT_EQ(v->viewRows().size(), 3u);
    v->fullExpand();
    // Groups come in UF order, MG, PR, SP, and inside a group the records keep their table order.
    EXPECT_EQ(shown("CLIENTE"), (std::vector<std::string>{"BETA", "EPSILON", "DELTA", "ALFA", "GAMA"}));
    const auto& rows = v->viewRows();
    ASSERT_TRUE(rows[0].isGroup);
    EXPECT_EQ(rows[0].groupText, "UF: MG");
    // The group summary uses the column's footerKind on that group's rows alone: 20.0 + 7.5 = 27.5
    // for MG.
    EXPECT_DOUBLE_EQ(v->groupSummary(rows[0].groupId, peso).floating(), 27.5);
    std::vector<std::pair<int, bool>> events;
    // Installed after fullExpand, so the single event counted below comes from collapsing MG.
    v->onGroupExpandChanged = [&](int id, bool on) { events.emplace_back(id, on); };
    v->setExpanded(rows[0].groupId, false);             // collapse MG only
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(shown("CLIENTE"), (std::vector<std::string>{"DELTA", "ALFA", "GAMA"}));
    // Collapsing hides rows from display but not from the filter's result, which is what footers
    // are computed from. The total is 10.5 + 20 + 5 + 7.5 = 43, MG included.
    EXPECT_EQ(v->filteredRows().size(), 5u);
    EXPECT_EQ(v->footerText(peso), "43,00");             // every filtered row, null skipped
    EXPECT_EQ(str(v->footerValue(v->columnByFieldName("ROMANEIO"))), "5");
    // This removes DELTA, whose PESO is null: the count drops from 5 to 4 while the sum stays at
    // 43.
    v->addFilter(uf, ui::FilterOp::NotEqual, "PR");
    EXPECT_EQ(str(v->footerValue(v->columnByFieldName("ROMANEIO"))), "4");
    // The handler receives the text already formatted and changes it in place, so the prefix lands
    // in front of "43,00".
    peso->onGetFooterText = [](std::string& s) { s = "Total: " + s; };
    EXPECT_EQ(v->footerText(peso), "Total: 43,00");
}

// A head names its field's label unless a caption is set; one set empty stays blank.
TEST_F(UiGrid, AColumnHeadIsItsCaptionOrItsFieldsLabel) {
    // The label is set after the column was added, so the caption must follow the field and not a
    // copy taken by addColumn.
    t->fieldByName("CLIENTE").setDisplayLabel("Cliente");
    EXPECT_EQ(v->columnByFieldName("CLIENTE")->caption(), "Cliente");
    EXPECT_EQ(v->columnByFieldName("UF")->caption(), "UF");
    v->columnByFieldName("UF")->setCaption("Estado");
    EXPECT_EQ(v->columnByFieldName("UF")->caption(), "Estado");
    v->columnByFieldName("SEL")->setCaption("");
    EXPECT_EQ(v->columnByFieldName("SEL")->caption(), "");
}

TEST_F(UiGrid, TitleClicksSortInsideTheGridUnlessTheWindowTakesThem) {
    auto* peso = v->columnByFieldName("PESO");
    v->clickTitle(peso);
    EXPECT_EQ(shown("ROMANEIO"), (std::vector<std::string>{"4", "3", "5", "1", "2"}));   // null first
    // A second click on the same head reverses the order, which also takes the null from first
    // place to last.
    v->clickTitle(peso);
    EXPECT_EQ(shown("ROMANEIO"), (std::vector<std::string>{"2", "1", "5", "3", "4"}));
    int avisos = 0;
    // The two clicks above came before this handler, so only the next two are counted.
    v->onSortingChanged = [&] { ++avisos; };
    v->clickTitle(v->columnByFieldName("UF"));           // another column replaces the sort
    EXPECT_EQ(v->sortedColumns().size(), 1u);
    v->clickTitle(peso, true);                           // with Shift: a second key
    EXPECT_EQ(v->sortedColumns(), (std::vector<ui::GridColumn*>{v->columnByFieldName("UF"), peso}));
    EXPECT_EQ(avisos, 2);
    v->clearSorting();
    ui::GridColumn* clicked = nullptr;
    // With this handler set, a click on a head is only reported: the column stays unsorted, as the
    // last check shows. The sort was cleared first so that None can prove it.
    v->onTitleClick = [&](ui::GridColumn* c) { clicked = c; };
    v->clickTitle(peso);
    EXPECT_EQ(clicked, peso);
    EXPECT_EQ(peso->sortOrder(), ui::SortOrder::None);
}

TEST_F(UiGrid, FilterOperatorsOnTheGridsOwnFilter) {
    struct Case { ui::FilterOp op; data::Value value; std::vector<std::string> expected; };
    // The cases sit on the boundaries. In Like, % stands for any run of characters and _ for
    // exactly one, and "_eta" finding BETA shows that letter case is ignored. EPSILON weighs
    // exactly 7.5, so Greater leaves it out and LessEqual takes it in. DELTA's null weight matches
    // neither comparison, only IsNull.
    const std::vector<Case> cases = {
        {ui::FilterOp::Like, "%LTA", {"DELTA"}},
        {ui::FilterOp::Like, "_eta", {"BETA"}},
        {ui::FilterOp::Greater, 7.5, {"ALFA", "BETA"}},
        {ui::FilterOp::IsNull, {}, {"DELTA"}},
        {ui::FilterOp::LessEqual, 7.5, {"GAMA", "EPSILON"}},
    };
    for (const Case& c : cases) {
        // Without this, the previous case's condition would still be in force, as one view serves
        // the whole loop.
        v->clearFilter();
        auto* col = c.op == ui::FilterOp::Like ? v->columnByFieldName("CLIENTE") : v->columnByFieldName("PESO");
        v->addFilter(col, c.op, c.value);
        EXPECT_EQ(shown("CLIENTE"), c.expected);
    }
}

TEST_F(UiGrid, MultiSelectWithCtrlAndShiftInDisplayOrder) {
    v->multiSelect = true;
    v->clickTitle(v->columnByFieldName("CLIENTE"));   // ALFA BETA DELTA EPSILON GAMA
    // Holds data row numbers in display order, here 0, 1, 3, 4, 2. Rows are passed to selectRow by
    // data row, while a shift range runs along the display order.
    auto rows = v->displayRows();
    v->selectRow(rows[1]);
    // The plain click on BETA is the anchor, and the range covers BETA, DELTA and EPSILON, hence
    // three.
    v->selectRow(rows[3], false, true);                // shift: BETA..EPSILON
    EXPECT_EQ(v->selectedCount(), 3);
    v->selectRow(rows[2], true);                       // ctrl: takes DELTA out
    std::vector<std::string> sel;
    for (int r : v->selectedRows()) sel.push_back(str(v->value(r, "CLIENTE")));
    EXPECT_EQ(sel, (std::vector<std::string>{"BETA", "EPSILON"}));
    // Focus goes to the row that was clicked even though that click took it out of the selection.
    EXPECT_EQ(v->focusedDataRow(), rows[2]);
    auto* check = v->columnByFieldName("SEL");
    check->kind = ui::ColumnKind::CheckBox;
    for (int r : v->selectedRows()) v->toggleCheck(r, check);   // posts keep the selection
    EXPECT_EQ(v->selectedCount(), 2);
    EXPECT_EQ(t->lookup("CLIENTE", {"EPSILON"}, "SEL"), data::Value("1"));
    t->close();                                        // reopening drops the selection
    t->open();
    EXPECT_EQ(v->selectedCount(), 0);
}

TEST_F(UiGrid, BookmarksOfRowsNeverScrollAndSelectionOutlivesAppendedRows) {
    v->multiSelect = true;
    v->clickTitle(v->columnByFieldName("CLIENTE"));   // ALFA BETA DELTA EPSILON GAMA
    auto rows = v->displayRows();
    v->selectRow(rows[1]);
    v->selectRow(rows[3], true);                       // BETA, EPSILON
    int scrolls = 0;
    // Both events feed one counter, so a bookmark read that moved to a row and back again would
    // still be caught, which comparing the record number alone would miss.
    t->afterScroll = [&](data::Dataset&) { ++scrolls; };
    t->beforeScroll = [&](data::Dataset&) { ++scrolls; };
    const int recNo = t->recNo();
    auto sel = v->selectedBookmarks();
    auto all = v->displayBookmarks();
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(t->recNo(), recNo);
    ASSERT_EQ(sel.size(), 2u);
    ASSERT_EQ(all.size(), 5u);
    // Both lists follow display order, so the selected rows at places 1 and 3 must match the
    // bookmarks at the same places of the full list.
    EXPECT_EQ(all[1], sel[0]);
    EXPECT_EQ(all[3], sel[1]);
    t->gotoBookmark(sel[1]);
    EXPECT_EQ(t->fieldByName("CLIENTE").asString(), "EPSILON");

    t->afterScroll = nullptr;
    t->beforeScroll = nullptr;
    // BETA goes from display place 1 to 2 and EPSILON from 3 to 4. A selection kept by display
    // position would now name ALFA and DELTA.
    t->appendRecord({6, "AAA", "RS", 1.0, "0"});      // sorts first: every position moves
    std::vector<std::string> names;
    for (int r : v->selectedRows()) names.push_back(str(v->value(r, "CLIENTE")));
    EXPECT_EQ(names, (std::vector<std::string>{"BETA", "EPSILON"}));
    EXPECT_EQ(v->selectedBookmarks(), sel);
}

TEST_F(UiGrid, CheckBoxColumnPostsAtOnceAndReadOnlyCellsRefuse) {
    auto* sel = v->columnByFieldName("SEL");
    sel->kind = ui::ColumnKind::CheckBox;
    // Row 2 is GAMA, which becomes the current record: data row 2 is record number 3. The state is
    // back to Browse right away, so no separate post is needed for a check box.
    EXPECT_TRUE(v->toggleCheck(2, sel));
    EXPECT_EQ(t->state(), data::DatasetState::Browse);
    EXPECT_EQ(str(v->value(2, "SEL")), "1");
    EXPECT_EQ(t->recNo(), 3);
    v->columnByFieldName("CLIENTE")->readOnly = true;
    EXPECT_FALSE(v->setCellText(0, v->columnByFieldName("CLIENTE"), "X"));
    // The handler reads the dataset's current record, so the view has to move to the cell's row
    // before asking. GAMA (SP) is current from the toggle; row 1 is accepted only because BETA
    // (MG) is current by the time the handler runs.
    v->onEditing = [&](ui::GridColumn*, bool& allow) { allow = t->fieldByName("UF").asString() != "SP"; };
    EXPECT_FALSE(v->setCellValue(0, v->columnByFieldName("PESO"), 1.0));
    EXPECT_TRUE(v->setCellValue(1, v->columnByFieldName("PESO"), 1.0));
    EXPECT_EQ(t->state(), data::DatasetState::Edit);   // other columns wait for the post
}

TEST_F(UiGrid, ACellClickFocusesTheCellBeforeTheWindowHearsOfIt) {
    int linha = -1;
    std::string coluna, cliente;
    // Copies what it sees while running, so the checks after the click prove the state at the
    // moment of the call and not only the state afterwards. Data row 3 is DELTA.
    v->onCellClick = [&](int row, ui::GridColumn* c) {
        linha = row;
        coluna = c->fieldName;
        cliente = t->fieldByName("CLIENTE").asString();   // the row is current already
    };
    v->clickCell(3, v->columnByFieldName("UF"));
    EXPECT_EQ(linha, 3);
    EXPECT_EQ(coluna, "UF");
    EXPECT_EQ(cliente, "DELTA");
    EXPECT_EQ(v->focusedColumn()->fieldName, "UF");
}

TEST_F(UiGrid, PickListsValidationAndButtonColumns) {
    auto* uf = v->columnByFieldName("UF");
    uf->kind = ui::ColumnKind::PickList;
    uf->pickList = {"SP", "MG", "PR"};
    // Text outside the pick list is refused by returning false, with no exception; a failed
    // onValidate below takes the other way and throws.
    EXPECT_FALSE(v->setCellText(0, uf, "XX"));
    EXPECT_TRUE(v->setCellText(0, uf, "PR"));
    auto* peso = v->columnByFieldName("PESO");
    // The handler reports through its reference parameters: error rejects the value, and text
    // becomes the message of the exception that setCellValue throws.
    peso->onValidate = [](data::Value& val, bool& error, std::string& text) {
        if (data::valueAsFloat(val) < 0) {
            error = true;
            text = "Peso inválido!";
        }
    };
    try {
        v->setCellValue(0, peso, -1.0);
        // Reached only if no exception was thrown; without it, the test would pass when the
        // negative weight is accepted.
        FAIL() << "negative weight accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Peso inválido!");
    }
    auto* cli = v->columnByFieldName("CLIENTE");
    cli->kind = ui::ColumnKind::Button;
    int pressed = -1;
    cli->onButtonClick = [&](int i) { pressed = i; };
    cli->clickButton(0);
    EXPECT_EQ(pressed, 0);
}

TEST_F(UiGrid, EnterMovesColumnsAndArrowsMoveRows) {
    f.show();
    g->setFocus();
    v->columnByFieldName("UF")->visible = false;
    v->setFocusedColumn(v->columnByFieldName("CLIENTE"));
    // enterAsTab takes the key by reference, so the handler can alter it; this is what makes Enter
    // move between columns in this test.
    f.onKeyPress = [&](char32_t& k) { f.enterAsTab(k); };
    f.setKeyPreview(true);
    f.sendKey(ui::key::Enter);
    EXPECT_EQ(v->focusedColumn()->fieldName, "PESO");     // the hidden column is skipped
    // Two steps down from record 1 give record 3, and End then goes to the last record, 5.
    f.sendKey(ui::key::Down);
    f.sendKey(ui::key::Down);
    EXPECT_EQ(t->recNo(), 3);
    f.sendKey(ui::key::End);
    EXPECT_EQ(t->recNo(), 5);
}

// Enter in an editable grid under enterAsTab: the next column of the same row, after the last
// the first (read-only ones too); a view that goes to the next cell on Enter takes the next
// cell to type in, on the next row after the last.
TEST_F(UiGrid, EnterInAnEditableGridMovesByColumnUnlessTheViewGoesToTheNextCell) {
    // One run starts in SEL, the last column, on record 1. The fields give the column and record
    // expected after the first Enter, then the column after the second, which stays on the same
    // record.
    struct Caso {
        bool nextCell;
        const char* coluna;
        int linha;
        const char* depois;
    };
    // Without nextCell, Enter wraps from SEL to ROMANEIO on record 1, read-only or not, then goes
    // to CLIENTE. With it, Enter goes on to record 2, passes over the read-only ROMANEIO to
    // CLIENTE, then goes to UF.
    for (const Caso& c : {Caso{false, "ROMANEIO", 1, "CLIENTE"}, Caso{true, "CLIENTE", 2, "UF"}}) {
        SCOPED_TRACE(c.nextCell);
        t->first();
        v->columnByFieldName("ROMANEIO")->readOnly = true;
        v->goToNextCellOnEnter = c.nextCell;
        f.onKeyPress = [&](char32_t& k) { f.enterAsTab(k); };
        f.setKeyPreview(true);
        f.show();
        g->setFocus();
        v->setFocusedColumn(v->columnByFieldName("SEL"));
        f.sendKey(ui::key::Enter);
        EXPECT_EQ(v->focusedColumn()->fieldName, c.coluna);
        EXPECT_EQ(t->recNo(), c.linha);
        EXPECT_TRUE(g->focused());
        f.sendKey(ui::key::Enter);
        EXPECT_EQ(v->focusedColumn()->fieldName, c.depois);
        EXPECT_EQ(t->recNo(), c.linha);
    }
}

TEST_F(UiGrid, TypingEditsTheCellEnterWritesEscDropsAndLeavingPostsTheRow) {
    int posts = 0;
    t->afterPost = [&](data::Dataset&) { ++posts; };
    // A second control is needed so that focus has somewhere to go when it leaves the grid.
    auto* other = f.create<ui::Edit>("E_Outro", &f);
    f.onKeyPress = [&](char32_t& k) { f.enterAsTab(k); };
    f.setKeyPreview(true);
    f.show();
    g->setFocus();
    v->setFocusedColumn(v->columnByFieldName("PESO"));

    // a click on the cell, then typing: the typed text replaces the value
    f.typeText("48");
    EXPECT_TRUE(g->editing());
    EXPECT_EQ(g->editText(), "48");
    // Back turns "48" into "4", and the typing then makes "40,5", read with a decimal comma as
    // 40.5. Enter writes that into the record and moves on to SEL but does not post: the post
    // count is still 0 further down.
    f.sendKey(ui::key::Back);
    f.typeText("0,5");
    f.sendKey(ui::key::Enter);
    EXPECT_FALSE(g->editing());
    EXPECT_DOUBLE_EQ(t->fieldByName("PESO").asFloat(), 40.5);
    EXPECT_EQ(v->focusedColumn()->fieldName, "SEL");

    // Esc closes an editor unwritten and does nothing more
    v->setFocusedColumn(v->columnByFieldName("CLIENTE"));
    f.typeText("X");
    f.sendKey(ui::key::Escape);
    EXPECT_FALSE(g->editing());
    EXPECT_EQ(t->fieldByName("CLIENTE").asString(), "ALFA");
    EXPECT_TRUE(f.visible());

    // leaving the grid posts the row the editor wrote into
    EXPECT_EQ(posts, 0);
    other->setFocus();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(t->state(), data::DatasetState::Browse);
    EXPECT_DOUBLE_EQ(t->fieldByName("PESO").asFloat(), 40.5);

    // F2 opens the editor with the cell's text; another row takes it
    g->setFocus();
    v->setFocusedColumn(v->columnByFieldName("ROMANEIO"));
    f.sendKey(ui::key::F2);
    EXPECT_EQ(g->editText(), "1");
    // An editor opened by F2 keeps the cell's text, and typing adds to it: "1" becomes "11".
    // Typing into a cell with no open editor replaces the value instead.
    f.typeText("1");
    // Down does two things here: it writes the editor's text into the record and, by leaving the
    // row, posts it.
    f.sendKey(ui::key::Down);
    EXPECT_EQ(posts, 2);
    t->first();
    EXPECT_EQ(t->fieldByName("ROMANEIO").asInteger(), 11);
}

TEST_F(UiGrid, AnUnpostedRowShowsAtItsPlaceFocusedAndEditable) {
    f.show();
    g->setFocus();
    auto* cliente = v->columnByFieldName("CLIENTE");
    v->setFocusedColumn(cliente);

    // appended: last, focused, typed into, its values shown before the post
    t->append();
    ASSERT_EQ(v->displayRowCount(), 6);
    // The unposted record has no data row number yet, so the view stands it in as InsertRow, which
    // value, canEdit and displayText accept like any other row.
    EXPECT_EQ(v->displayRows().back(), ui::GridView::InsertRow);
    EXPECT_EQ(v->focusedIndex(), 5);
    EXPECT_TRUE(v->canEdit(ui::GridView::InsertRow, cliente));
    f.typeText("ZETA");
    // Enter puts the text into the pending record only; the dataset stays in Insert until the row
    // is left.
    f.sendKey(ui::key::Enter);
    EXPECT_EQ(t->state(), data::DatasetState::Insert);
    EXPECT_EQ(shown("CLIENTE").back(), "ZETA");
    EXPECT_EQ(v->displayText(ui::GridView::InsertRow, cliente), "ZETA");
    EXPECT_EQ(v->focusedIndex(), 5);
    f.sendKey(ui::key::Up);                           // another row posts it
    EXPECT_EQ(t->recordCount(), 6);
    EXPECT_EQ(shown("CLIENTE").back(), "ZETA");

    // inserted: before the current row, also under the grid's own sort
    v->columnByFieldName("ROMANEIO")->setSortOrder(ui::SortOrder::Descending);
    t->first();                                       // ROMANEIO 1, shown next to last
    t->insert();
    // ROMANEIO is null in the pending record, as it is in ZETA, yet only ZETA is sorted last. The
    // pending row is placed by the record it was inserted before, ALFA, and not by its own values.
    t->fieldByName("CLIENTE").setString("NOVO");
    EXPECT_EQ(shown("CLIENTE"),
              (std::vector<std::string>{"EPSILON", "DELTA", "GAMA", "BETA", "NOVO", "ALFA", "ZETA"}));

    // Esc drops it; the row goes from the grid
    f.sendKey(ui::key::Escape);
    EXPECT_EQ(t->state(), data::DatasetState::Browse);
    EXPECT_EQ(v->displayRowCount(), 6);
    EXPECT_TRUE(f.visible());

    // on an empty dataset too
    t->emptyTable();
    t->append();
    EXPECT_EQ(v->displayRows(), std::vector<int>{ui::GridView::InsertRow});
    EXPECT_EQ(v->focusedDataRow(), ui::GridView::InsertRow);
    t->cancel();
    EXPECT_TRUE(v->displayRows().empty());
}

// The new-item row leads the rows: a click there appends a record edited in its place; a
// record inserted among the rows stays at its place, below it.
TEST_F(UiGrid, TheNewItemRowLeadsTheRowsAndHoldsTheAppendedRecord) {
    f.show();
    v->newItemRow = true;
    // The rows are rebuilt after newItemRow is assigned; the same step follows the read-only
    // change at the end of the test.
    v->refresh();
    auto dataRows = [&] {
        std::vector<int> out;
        for (const ui::GridRow& r : v->viewRows()) out.push_back(r.dataRow);
        return out;
    };
    const int novo = ui::GridView::NewItemRow, inserido = ui::GridView::InsertRow;
    EXPECT_EQ(dataRows(), (std::vector<int>{novo, 0, 1, 2, 3, 4}));
    EXPECT_EQ(v->displayRowCount(), 5);               // data rows only
    // Moves to record 2, so the inserted row falls between data rows 0 and 1, with the new-item
    // row still on top.
    t->next();
    t->insert();
    EXPECT_EQ(dataRows(), (std::vector<int>{novo, 0, inserido, 1, 2, 3, 4}));
    t->cancel();
    v->columnByFieldName("ROMANEIO")->readOnly = true;
    v->clickCell(novo, v->columnByFieldName("ROMANEIO"));   // the first column that takes typing
    EXPECT_EQ(t->state(), data::DatasetState::Insert);
    // The pending record takes the place of the new-item row, so the list never shows both for an
    // appended record. After the post the new-item row is back on top, and the record sits last as
    // data row 5.
    EXPECT_EQ(dataRows(), (std::vector<int>{inserido, 0, 1, 2, 3, 4}));
    EXPECT_EQ(v->focusedColumn()->fieldName, "CLIENTE");
    EXPECT_EQ(v->focusedIndex(), 0);
    f.typeText("ZETA");
    f.sendKey(ui::key::Down);                          // another row posts it, last
    EXPECT_EQ(t->recordCount(), 6);
    EXPECT_EQ(dataRows(), (std::vector<int>{novo, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(shown("CLIENTE").back(), "ZETA");
    t->setReadOnly(true);
    v->refresh();
    EXPECT_EQ(dataRows().front(), 0);                  // nothing to append to: no such row
}

TEST_F(UiGrid, ACellCheckThatDropsTheNewRowWritesNowhere) {
    auto* cliente = v->columnByFieldName("CLIENTE");
    // The check runs in the middle of the write and cancels the insert, so the target row is gone
    // when control returns to setCellText. It must then return false and leave the five records as
    // they were, not write to whichever record is current.
    cliente->onValidate = [&](data::Value&, bool&, std::string&) { t->cancel(); };
    t->append();
    EXPECT_FALSE(v->setCellText(ui::GridView::InsertRow, cliente, "X"));
    EXPECT_EQ(t->state(), data::DatasetState::Browse);
    EXPECT_EQ(shown("CLIENTE"), (std::vector<std::string>{"ALFA", "BETA", "GAMA", "DELTA", "EPSILON"}));
}

TEST_F(UiGrid, TheRowBeingEditedShowsItsUnpostedValues) {
    t->edit();
    t->fieldByName("CLIENTE").setString("ALTERADO");
    // The pending value shows only in the row being edited; the next row still reads its stored
    // value, and cancel brings ALFA back.
    EXPECT_EQ(shown("CLIENTE").front(), "ALTERADO");
    EXPECT_EQ(shown("CLIENTE")[1], "BETA");
    t->cancel();
    EXPECT_EQ(shown("CLIENTE").front(), "ALFA");
}

TEST_F(UiGrid, RefusedCellValueKeepsTheEditorOpenWithAPortugueseMessage) {
    std::vector<std::string> erros;
    // Collects the error raised while the key is handled, so it does not end the test. The handler
    // refers to a local list and is set through a free function, so it is cleared again as soon as
    // the key is sent.
    ui::setExceptionHandler([&](const std::exception& e) { erros.push_back(e.what()); });
    f.show();
    g->setFocus();
    v->setFocusedColumn(v->columnByFieldName("ROMANEIO"));
    f.typeText("abc");
    // Down has to write "abc" into an integer field before it may leave the row. The write fails,
    // so the move does not happen: the record number and stored value stay at 1, and the typed
    // text can still be corrected.
    f.sendKey(ui::key::Down);
    ui::setExceptionHandler(nullptr);
    EXPECT_EQ(erros, std::vector<std::string>{"'abc' não é um valor inteiro válido"});
    EXPECT_TRUE(g->editing());
    EXPECT_EQ(t->recNo(), 1);
    EXPECT_EQ(t->fieldByName("ROMANEIO").asInteger(), 1);
}

TEST_F(UiGrid, MarksActOnTheRowsTheViewShows) {
    auto* sel = v->columnByFieldName("SEL");
    sel->kind = ui::ColumnKind::CheckBox;
    v->addFilter(v->columnByFieldName("UF"), ui::FilterOp::Equal, data::Value("SP"));
    // Record 2 (BETA, MG) is hidden by the filter, so a marking run that moves the current record
    // and fails to restore it would be noticed.
    t->setRecNo(2);
    struct Case {
        ui::GridView::Mark mark;
        std::vector<std::string> marks;     // every row of the table, shown or not
    };
    // The runs build on each other: Tick sets rows 0 and 2, the first Invert clears them, the
    // second sets them again, and Clear empties them. The SP filter leaves only those two rows in
    // the view, so the other three stay "0" throughout.
    for (const Case& c : {Case{ui::GridView::Mark::Tick, {"1", "0", "1", "0", "0"}},
                          Case{ui::GridView::Mark::Invert, {"0", "0", "0", "0", "0"}},
                          Case{ui::GridView::Mark::Invert, {"1", "0", "1", "0", "0"}},
                          Case{ui::GridView::Mark::Clear, {"0", "0", "0", "0", "0"}}}) {
        v->markShownRows(sel, c.mark);
        std::vector<std::string> now;
        // Reads the table directly, not through the view, as the filter would hide the very rows
        // that must stay untouched.
        for (int r = 0; r < t->recordCount(); ++r) now.push_back(str(t->valueAt(r, t->fieldByName("SEL").index())));
        EXPECT_EQ(now, c.marks) << int(c.mark);
        EXPECT_EQ(t->recNo(), 2);
        EXPECT_EQ(t->state(), data::DatasetState::Browse);
    }
}

TEST_F(UiGrid, MasterDetailLevelsMatchKeys) {
    auto* items = f.create<data::MemTable>("ITENS");
    items->addField("ROMANEIO", data::FieldType::Integer);
    items->addField("PRODUTO", data::FieldType::String, 10);
    items->createTable();
    items->appendRecord({2, "P1"});
    items->appendRecord({1, "P2"});
    items->appendRecord({2, "P3"});
    auto* dsItems = f.create<data::DataSource>("DS_ITENS", items);
    auto* detail = f.create<ui::GridView>("Grid1View2");
    detail->setDataSource(dsItems);
    detail->addColumn("PRODUTO");
    v->addDetail(detail, "ROMANEIO", "ROMANEIO");
    std::vector<std::string> prods;
    // Data row 1 is the record with ROMANEIO 2. Its items are not adjacent in the detail table, P2
    // lies between them, and they come back in table order. Data row 3 has ROMANEIO 4, which no
    // item carries, so the result is empty.
    for (int r : v->detailRows(1, detail)) prods.push_back(str(detail->value(r, "PRODUTO")));
    EXPECT_EQ(prods, (std::vector<std::string>{"P1", "P3"}));
    EXPECT_TRUE(v->detailRows(3, detail).empty());
    EXPECT_EQ(detail->master(), v);
}

TEST_F(UiGrid, BandsAndColumnCaptions) {
    // Columns not assigned to a band still show along with the first one. bandColumns counts a
    // hidden band's columns too, while visibleColumns drops them: 5 - 2 = 3.
    v->bands = {{"Romaneio", 100, true}, {"Carga", 80, false}};
    v->columnByFieldName("PESO")->band = 1;
    v->columnByFieldName("SEL")->band = 1;
    t->fieldByName("CLIENTE").setDisplayLabel("Cliente");
    EXPECT_EQ(v->columnByFieldName("CLIENTE")->caption(), "Cliente");
    EXPECT_EQ(v->bandColumns(1).size(), 2u);
    EXPECT_EQ(v->visibleColumns().size(), 3u);          // the hidden band's columns are not shown
}

TEST_F(UiGrid, RendererIsToldAboutGridChanges) {
    // Counts Data notices only, adding the comparison's result as 0 or 1. Constructing the object
    // is enough for it to be told about the grid; nothing hands it to the view.
    struct Watch : ui::testing::ScriptedDriver {
        int data = 0;
        void changed(ui::Control&, ui::Prop p) override { data += p == ui::Prop::Data; }
    } w;
    v->clickTitle(v->columnByFieldName("UF"));
    int afterSort = w.data;
    EXPECT_GT(afterSort, 0);
    // Changes up to endUpdate send no notice of their own; together they give exactly one at the
    // end, even though the filter is added and cleared again.
    v->beginUpdate();
    v->addFilter(v->columnByFieldName("UF"), ui::FilterOp::Equal, "SP");
    v->clearFilter();
    EXPECT_EQ(w.data, afterSort);
    v->endUpdate();
    EXPECT_EQ(w.data, afterSort + 1);
}

// Columns find their fields once per refresh; these show the lookup follows the changes.
TEST_F(UiGrid, ColumnsFollowTheirFieldNamesAndTheDatasetsFields) {
    auto* c = v->columnByFieldName("UF");
    EXPECT_EQ(str(v->value(0, c)), "SP");
    c->fieldName = "CLIENTE";                           // set directly, as windows do
    EXPECT_EQ(str(v->value(0, c)), "ALFA");
    EXPECT_EQ(c->field(), &t->fieldByName("CLIENTE"));
    // A column may name a field the dataset does not have: it reads as null and its field pointer
    // is null, with no exception.
    auto* novo = v->addColumn("NOVO");
    EXPECT_TRUE(v->value(0, novo).isNull());
    EXPECT_TRUE(v->value(0, "novo").isNull());          // by name, as custom draw reads
    EXPECT_EQ(novo->field(), nullptr);
    // The table is closed before the field is added and created anew before a record goes in. ZETA
    // is then data row 0, so the old records are gone, and the column added earlier finds its
    // field without being added again.
    t->close();
    t->addField("NOVO", data::FieldType::String, 5);
    t->createTable();
    t->appendRecord({9, "ZETA", "RS", 1.0, "0", "N"});
    EXPECT_EQ(str(v->value(0, novo)), "N");
    EXPECT_EQ(str(v->value(0, "novo")), "N");
    EXPECT_EQ(v->displayText(0, novo), "N");
}

TEST_F(UiGrid, BestFitMeasuresTheRowsShownAndAroundTheFocus) {
    auto* cliente = v->columnByFieldName("CLIENTE");
    v->bestFit();
    // The expected widths are 7 per character plus 10, so the seven letters of EPSILON give 59.
    EXPECT_EQ(cliente->width, 7 * 7 + 10);              // EPSILON: every row of a short list
    t->emptyTable();
    // Keys start at 0 in an emptied table, so i is also the data row number. The long name sits
    // far from the first row, outside what bestFit looks at while the focus is at the top.
    for (int i = 0; i < 2000; ++i) t->appendRecord({i, i == 1505 ? "UM NOME BEM LONGO" : "A", "SP", 1.0, "0"});
    t->first();
    v->bestFit();
    EXPECT_EQ(cliente->width, 7 * 7 + 10);              // the caption: row 1505 is neither shown nor sampled
    v->focusDataRow(1505);
    v->bestFit();
    // Focusing the row brings it into the measured range: the 17 characters of the long name give
    // 129.
    EXPECT_EQ(cliente->width, 17 * 7 + 10);
}

TEST_F(UiGrid, AMouseReleaseRunsTheGridsHandlerWithTheButtonKeysAndPlace) {
    g->mouseUp();                                       // no handler: nothing happens
    auto* cliente = v->columnByFieldName("CLIENTE");
    std::vector<std::tuple<ui::MouseButton, ui::ShiftState, int, int>> soltos;
    // Besides recording its arguments, the handler sets the width, which shows that it can
    // override a width already in place: 150 ends as 40.
    g->onMouseUp = [&](ui::MouseButton b, ui::ShiftState s, int x, int y) {
        soltos.emplace_back(b, s, x, y);
        cliente->width = 40;
    };
    cliente->width = 150;                               // as a drag of the head's border leaves it
    g->mouseUp(ui::MouseButton::Right, ui::ssCtrl, 12, 30);
    // Called without arguments, the release counts as the left button with no keys held, at 0, 0.
    g->mouseUp();
    ASSERT_EQ(soltos.size(), 2u);
    EXPECT_EQ(soltos[0], std::make_tuple(ui::MouseButton::Right, ui::ShiftState(ui::ssCtrl), 12, 30));
    EXPECT_EQ(soltos[1], std::make_tuple(ui::MouseButton::Left, ui::ShiftState(0), 0, 0));
    EXPECT_EQ(cliente->width, 40);
}

} // namespace

TEST_F(UiGrid, LeavingAColumnRunsItsExitWhichMayKeepTheFocus) {
    std::vector<std::string> saidas;
    // Done before the handler is set, so the starting position records no exit.
    v->setFocusedColumn(v->columns()[0]);
    v->onColumnExit = [&](ui::GridColumn* c) {
        saidas.push_back(c->fieldName);
        // The name is recorded before the throw, so UF appears in the list though the focus never
        // left it. The exception passes through nextColumn to the caller, and the focused column
        // is unchanged.
        if (c->fieldName == "UF") throw rtl::Abort();
    };
    v->nextColumn();
    v->setFocusedColumn(v->columns()[2]);
    v->setFocusedColumn(v->columns()[2]);   // staying is no exit
    EXPECT_THROW(v->nextColumn(), rtl::Abort);
    EXPECT_EQ(v->focusedColumn(), v->columns()[2]);
    EXPECT_EQ(saidas, (std::vector<std::string>{"ROMANEIO", "CLIENTE", "UF"}));
}
