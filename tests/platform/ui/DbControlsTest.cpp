/*
 * Runs data-aware controls on a form against an in-memory table and checks both directions: what a
 * control shows as the record changes, and when an entry reaches the field. Choices such as a
 * click or a picked item go to the field at once, while text in a plain bound edit stays pending
 * until focus leaves, the record is posted or updateRecord is called. The tests share one fixture
 * holding the table, its data source and the form. Other cases cover refused input, read-only
 * data, Esc, formats, lookup lists and letter case.
 */
#include <gtest/gtest.h>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

class UiDbControls : public ::testing::Test {
protected:
    void SetUp() override {
        t = f.create<data::MemTable>("T");
        t->addField("CODIGO", data::FieldType::Integer);
        t->addField("ATIVO", data::FieldType::String, 1);
        t->addField("TIPO", data::FieldType::String, 1);
        t->addField("DATA", data::FieldType::DateTime);
        t->addField("VALOR", data::FieldType::Float);
        t->addField("UF", data::FieldType::Integer);
        t->createTable();
        // Values follow the order of the addField calls. This row fills all six fields; the next
        // one leaves DATA, VALOR and UF null, so that moving between the two also tests empty
        // controls.
        t->appendRecord({1, "1", "F", rtl::DateTime::encodeDate(2024, 1, 31), 12.5, 35});
        t->appendRecord({2, "0", "J", data::Value(), data::Value(), data::Value()});
        // The expected values in the tests assume the record with CODIGO 1 is current at the
        // start.
        t->first();
        ds = f.create<data::DataSource>("DS", t);
    }
    // Creates a control on the form and binds it to the shared table. A control that needs further
    // set-up, such as a list of stored values, gets it after this call, when the field is already
    // attached.
    template <class T> T* bound(const char* name, const char* field) {
        auto* c = f.create<T>(name, &f);
        c->setDataSource(ds);
        c->setDataField(field);
        return c;
    }
    // Members are destroyed in reverse order, so declaring the driver before the form keeps it in
    // place for the form's whole life.
    ui::testing::ScriptedDriver ui;
    ui::Form f;
    data::MemTable* t;
    data::DataSource* ds;
};

TEST_F(UiDbControls, CheckBoxAndRadioGroupStoreTheirValues) {
    auto* ativo = bound<ui::DbCheckBox>("CB_Ativo", "ATIVO");
    auto* tipo = bound<ui::DbRadioGroup>("RG_Tipo", "TIPO");
    tipo->setItems({"Física", "Jurídica"});
    tipo->values = {"F", "J"};
    // The values were filled after bound() had attached the field, so the field is named again
    // before the index is read. "F" is the first entry of values, which gives index 0.
    tipo->setDataField("TIPO");
    EXPECT_TRUE(ativo->checked());
    EXPECT_EQ(tipo->itemIndex(), 0);
    ativo->click();
    tipo->setItemIndex(1);
    // Neither control needed an explicit edit(): the click and the new index put the table into
    // editing themselves.
    EXPECT_EQ(t->state(), data::DatasetState::Edit);
    EXPECT_EQ(t->fieldByName("ATIVO").asString(), "0");
    EXPECT_EQ(t->fieldByName("TIPO").asString(), "J");
    t->post();
    t->next();
    EXPECT_FALSE(ativo->checked());
    // Coming back to the first record shows that the posted "0" and "J" were kept, not just
    // displayed.
    t->first();
    EXPECT_FALSE(ativo->checked());
    EXPECT_EQ(tipo->value(), "J");
}

TEST_F(UiDbControls, ARadioGroupFollowingItsRecordChangesWithoutAClick) {
    auto* tipo = bound<ui::DbRadioGroup>("RG_Tipo", "TIPO");
    tipo->setItems({"Física", "Jurídica"});
    tipo->values = {"F", "J"};
    tipo->setDataField("TIPO");
    int cliques = 0, mudancas = 0;
    tipo->onClick = [&] { ++cliques; };
    tipo->onChange = [&] { ++mudancas; };
    // The handlers were attached after binding, so the counts start here. Moving from "F" to "J"
    // is a change but not a click; select() below acts as the user and raises both.
    t->next();
    EXPECT_EQ(tipo->value(), "J");
    EXPECT_EQ(cliques, 0);
    EXPECT_EQ(mudancas, 1);
    EXPECT_TRUE(tipo->select(0));
    EXPECT_EQ(cliques, 1);
    EXPECT_EQ(mudancas, 2);
}

TEST_F(UiDbControls, DateAndNumberEditsFollowTheRecord) {
    auto* data = bound<ui::DbDateEdit>("DE_Data", "DATA");
    auto* valor = bound<ui::DbNumberEdit>("E_Valor", "VALOR");
    auto* codigo = bound<ui::DbLabel>("L_Codigo", "CODIGO");
    valor->setDisplayFormat(",0.00");
    EXPECT_EQ(codigo->caption(), "1");
    EXPECT_EQ(data->text(), "31/01/2024");
    // 12.5 with two decimals and a comma as decimal separator. Reading text back uses the same
    // convention: "1.000,25" below becomes 1000.25.
    EXPECT_EQ(valor->text(), "12,50");
    t->next();
    EXPECT_TRUE(data->isNull());
    EXPECT_TRUE(valor->isNull());
    data->setText("01/02/2024");
    valor->setText("1.000,25");
    EXPECT_EQ(t->fieldByName("DATA").asDateTime(), rtl::DateTime::encodeDate(2024, 2, 1));
    EXPECT_DOUBLE_EQ(t->fieldByName("VALOR").asFloat(), 1000.25);
}

TEST_F(UiDbControls, EditRefusedValueKeepsFocusAndReadOnlyDatasetRefusesTyping) {
    auto* codigo = bound<ui::DbEdit>("E_Codigo", "CODIGO");
    auto* other = f.create<ui::Edit>("E_Outro", &f);
    f.show();
    codigo->setFocus();
    // Setting the text raises no error even though the field is an integer; conversion waits until
    // focus leaves.
    codigo->setText("abc");
    try {
        // A direct focus change lets the conversion error out to the caller. In the tests that
        // press Tab, the same kind of refusal goes to the exception handler instead.
        f.setActiveControl(other);
        FAIL() << "a text that is not a number was written";
    } catch (const rtl::Exception&) {
    }
    EXPECT_TRUE(codigo->focused());
    codigo->setText("7");
    f.setActiveControl(other);
    EXPECT_EQ(t->fieldByName("CODIGO").asInteger(), 7);
    t->post();
    t->setReadOnly(true);
    codigo->setFocus();
    f.typeText("9");
    EXPECT_EQ(codigo->text(), "7");
}

TEST_F(UiDbControls, TypedDatesAreTakenOnLeavingAndADateThatDoesNotExistIsRefused) {
    auto* data = bound<ui::DbDateEdit>("DE_Data", "DATA");
    auto* other = f.create<ui::Edit>("E_Outro", &f);
    std::vector<std::string> erros;
    // The handler is global and captures a local vector by reference, so it has to be reset before
    // the test returns.
    ui::setExceptionHandler([&](const std::exception& e) { erros.push_back(e.what()); });
    f.show();
    data->setFocus();
    // The first digit replaces the whole date on show, and the mask supplies the separators: four
    // digits fill day and month and leave the year blank. An impossible day is accepted until the
    // control is left.
    f.typeText("3102");
    EXPECT_EQ(data->editText(), "31/02/____");
    f.typeText("2026");
    f.sendKey(ui::key::Tab);
    EXPECT_EQ(erros, std::vector<std::string>{"'31/02/2026' não é uma data válida"});
    EXPECT_TRUE(data->focused());
    EXPECT_EQ(t->fieldByName("DATA").asDateTime(), rtl::DateTime::encodeDate(2024, 1, 31));
    // Six steps back remove the four year digits and the two month digits; separators cost no
    // keystroke. Two more clear the day.
    for (int i = 0; i < 6; ++i) f.sendKey(ui::key::Back);
    EXPECT_EQ(data->editText(), "31/__/____");
    f.sendKey(ui::key::Back);
    f.sendKey(ui::key::Back);
    f.typeText("28022026");
    f.sendKey(ui::key::Tab);
    ui::setExceptionHandler(nullptr);
    EXPECT_TRUE(other->focused());
    EXPECT_EQ(t->fieldByName("DATA").asDateTime(), rtl::DateTime::encodeDate(2026, 2, 28));
    EXPECT_EQ(erros.size(), 1u);
}

TEST_F(UiDbControls, ADateRefusedOnLeavingIsTypedAgainOverIt) {
    auto* data = bound<ui::DbDateEdit>("DE_Data", "DATA");
    auto* other = f.create<ui::Edit>("E_Outro", &f);
    std::vector<std::string> erros;
    ui::setExceptionHandler([&](const std::exception& e) { erros.push_back(e.what()); });
    f.show();
    data->setFocus();
    f.typeText("31022026");
    f.sendKey(ui::key::Tab);
    ASSERT_EQ(erros.size(), 1u);
    // the clerk types the right date over the refused one
    f.typeText("2802");
    // No Back keys are needed after a refusal: the first new digit starts the mask afresh, as it
    // does on entering the control.
    EXPECT_EQ(data->editText(), "28/02/____");
    f.typeText("2026");
    f.sendKey(ui::key::Tab);
    ui::setExceptionHandler(nullptr);
    EXPECT_TRUE(other->focused());
    EXPECT_EQ(t->fieldByName("DATA").asDateTime(), rtl::DateTime::encodeDate(2026, 2, 28));
    EXPECT_EQ(erros.size(), 1u);
}

TEST_F(UiDbControls, EscDropsWhatWasTypedBeforeItDoesAnythingElse) {
    auto* codigo = bound<ui::DbEdit>("E_Codigo", "CODIGO");
    auto* data = bound<ui::DbDateEdit>("DE_Data", "DATA");
    int closes = 0;
    auto* menu = f.create<ui::Menu>("PM");
    menu->addItem("Sair1", "&Sair", ui::key::Escape)->onClick = [&] { ++closes; };
    f.setPopupMenu(menu);
    f.show();
    codigo->setFocus();
    f.typeText("9");
    // The pending "9" is dropped and the key is used up by that, so the menu item with the same
    // shortcut does not run.
    f.sendKey(ui::key::Escape);
    EXPECT_EQ(codigo->text(), "1");
    EXPECT_EQ(closes, 0);
    data->setFocus();
    f.typeText("01");
    f.sendKey(ui::key::Escape);
    EXPECT_EQ(data->editText(), "31/01/2024");
    EXPECT_EQ(closes, 0);
    // Nothing typed is pending any more, so this Esc reaches the menu.
    f.sendKey(ui::key::Escape);
    EXPECT_EQ(closes, 1);
}

TEST_F(UiDbControls, MemoTakesItsMaximumLengthFromTheField) {
    auto* m = f.create<data::MemTable>("M");
    m->addField("OBS", data::FieldType::String, 2000);
    m->createTable();
    // 1990 characters leave room for ten; of the twenty typed below only ten fit.
    m->appendRecord({std::string(1990, 'a')});
    data::DataSource src(m);
    auto* memo = f.create<ui::DbMemo>("MM_Obs", &f);
    memo->setDataSource(&src);
    memo->setDataField("OBS");
    EXPECT_EQ(memo->maxLength(), 2000);
    f.show();
    memo->setFocus();
    f.typeText(std::string(20, 'b'));
    // Taking the focus off makes the memo write its text to the field.
    f.setActiveControl(nullptr);
    EXPECT_EQ(m->fieldByName("OBS").asString().size(), 2000u);
}

TEST_F(UiDbControls, LookupComboShowsTheListTextAndStoresTheKey) {
    auto* ufs = f.create<data::MemTable>("Q_UF");
    ufs->addField("CODIGO", data::FieldType::Integer);
    ufs->addField("SIGLA", data::FieldType::String, 2);
    ufs->createTable();
    ufs->appendRecord({35, "SP"});
    ufs->appendRecord({31, "MG"});
    auto* dsUf = f.create<data::DataSource>("DS_UF", ufs);
    auto* combo = f.create<ui::DbLookupCombo>("LC_UF", &f);
    // The list is set up before the field is bound, so key 35 can be shown as "SP" straight away.
    combo->listSource = dsUf;
    combo->keyField = "CODIGO";
    combo->listField = "SIGLA";
    combo->setDataSource(ds);
    combo->setDataField("UF");
    EXPECT_EQ(combo->text(), "SP");
    int fechou = 0;
    combo->onCloseUp = [&] { ++fechou; };
    combo->setKeyValue(35);
    EXPECT_EQ(fechou, 0);   // a choice by code does not close a drop-down
    // Index 1 is the second list row: its key 31 goes to the field and its text "MG" to the combo.
    ASSERT_TRUE(combo->select(1));
    EXPECT_EQ(fechou, 1);
    EXPECT_EQ(t->fieldByName("UF").asInteger(), 31);
    EXPECT_EQ(combo->text(), "MG");
}

TEST_F(UiDbControls, ComboStoresItemValues) {
    auto* combo = bound<ui::DbComboBox>("CB_Tipo", "TIPO");
    combo->style = ui::ComboStyle::DropDownList;
    combo->setItems({"Física", "Jurídica"});
    combo->values = {"F", "J"};
    combo->setDataField("TIPO");
    EXPECT_EQ(combo->text(), "Física");
    // The field receives "J" from values, not the item text, which would not fit its one
    // character.
    EXPECT_TRUE(combo->select(1));
    EXPECT_EQ(t->fieldByName("TIPO").asString(), "J");
}

} // namespace

namespace {

// A window sets its fields' formats after each open, while the clerk may be typing in an edit:
// a format reaches the controls of its own field only.
TEST_F(UiDbControls, AFieldsFormatReloadsItsOwnControlsAndKeepsWhatIsTypedInOthers) {
    auto* codigo = bound<ui::DbEdit>("E_Codigo", "CODIGO");
    auto* valor = bound<ui::DbEdit>("E_Valor", "VALOR");
    t->edit();
    codigo->setText("77");
    t->fieldByName("VALOR").setDisplayFormat(",0.000");
    EXPECT_EQ(valor->text(), "12,500");
    EXPECT_EQ(codigo->text(), "77");
    // The typed 77 is still pending: the reload caused by the other field's format neither wrote
    // nor discarded it.
    EXPECT_EQ(t->fieldByName("CODIGO").asInteger(), 1);
    codigo->updateRecord();
    EXPECT_EQ(t->fieldByName("CODIGO").asInteger(), 77);
}

TEST_F(UiDbControls, EditShowsDisplayTextUnlessFocused) {
    t->fieldByName("VALOR").setDisplayFormat(",0.000");
    t->fieldByName("VALOR").setEditFormat("0.0");
    // Guards the test itself: if both formats gave the same text, the checks below could not tell
    // them apart.
    ASSERT_NE(t->fieldByName("VALOR").displayText(), t->fieldByName("VALOR").text());
    auto* valor = bound<ui::DbEdit>("E_Valor", "VALOR");
    auto* other = f.create<ui::Edit>("E_Outro", &f);
    f.show();
    // Showing the form focuses its first control in tab order, here the edit under test, so focus
    // is moved away first.
    other->setFocus();
    EXPECT_EQ(valor->text(), t->fieldByName("VALOR").displayText());
    valor->setFocus();
    EXPECT_EQ(valor->text(), t->fieldByName("VALOR").text());
}

} // namespace

namespace {

TEST_F(UiDbControls, PostTakesTypedTextAndCancelBringsTheFieldBack) {
    auto* memo = bound<ui::DbMemo>("M_Tipo", "TIPO");
    auto* codigo = bound<ui::DbEdit>("E_Codigo", "CODIGO");
    f.show();
    codigo->setFocus();
    // The digit is added after the existing "1", hence 15 and not 5 below.
    f.typeText("5");
    t->post();                                          // no exit: the post asks for the text
    EXPECT_EQ(t->fieldByName("CODIGO").asInteger(), 15);
    memo->setText("X");
    EXPECT_EQ(t->state(), data::DatasetState::Edit);
    t->cancel();
    EXPECT_EQ(memo->text(), "F");
    EXPECT_EQ(t->fieldByName("TIPO").asString(), "F");
}

} // namespace

// Setting a bound edit's letter case changes how it shows and what it takes, not the record: an
// empty table gets no new row, a current row is not put into editing.
TEST_F(UiDbControls, ALetterCaseSetOnABoundEditLeavesTheRecordAlone) {
    auto* tipo = bound<ui::DbEdit>("E_Tipo", "TIPO");
    tipo->setCharCase(ui::CharCase::Lower);
    EXPECT_EQ(t->state(), data::DatasetState::Browse);
    EXPECT_EQ(t->fieldByName("TIPO").asString(), "F");
    t->emptyTable();
    tipo->setCharCase(ui::CharCase::Upper);
    // An edit that wrote its text back here would have started a new row; the state and the empty
    // table show that it did not.
    EXPECT_EQ(t->state(), data::DatasetState::Browse);
    EXPECT_TRUE(t->isEmpty());
}
