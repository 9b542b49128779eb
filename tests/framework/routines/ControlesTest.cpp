// Enabling, locking and arranging controls.
#include "Banco.h"
#include "framework/routines/Controles.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/MemTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

using namespace U_KALDO;

namespace {

// An edit kind declared by a window.
class EditDaJanela : public ui::Edit {
public:
    using ui::Edit::Edit;
};

// A window with one control of each kind the routines tell apart. Member initialisers run in
// declaration order, so form must stay first and each panel ahead of the controls placed in it;
// moving one up would use a pointer not yet set. What sits in interno is reached only by going
// down a second level.
struct Janela {
    ui::Form form;
    ui::Panel* painel = form.create<ui::Panel>("Painel", &form);
    ui::Panel* interno = form.create<ui::Panel>("Interno", painel);
    ui::Edit* edit = form.create<ui::Edit>("E_Codigo", painel);
    ui::Edit* mascara = form.create<ui::Edit>("E_Cnpj", painel);
    ui::Memo* memo = form.create<ui::Memo>("M_Obs", interno);
    ui::Button* grava = form.create<ui::Button>("B_Grava", painel);
    ui::CheckBox* check = form.create<ui::CheckBox>("CB_Ativo", interno);
    ui::RadioGroup* radio = form.create<ui::RadioGroup>("RG_Tipo", interno);
    ui::DateEdit* dataEdit = form.create<ui::DateEdit>("DE_Data", interno);
    ui::ComboBox* combo = form.create<ui::ComboBox>("CB_Lista", interno);
    ui::NumberEdit* numero = form.create<ui::NumberEdit>("NE_Valor", interno);
    ui::Grid* grid = form.create<ui::Grid>("Grid", interno);
    EditDaJanela* proprio = form.create<EditDaJanela>("E_Proprio", painel);
    // The mask is what sets mascara apart from edit; both are plain ui::Edit objects.
    Janela() { mascara->setEditMask("99.999.999/9999-99;0;_"); }
};

} // namespace

TEST(Controles, EnableOrLockEveryControlByKind)
{
    Janela j;
    // Locking takes a different form by kind: a plain edit turns read-only and stays enabled,
    // while a masked edit, memo, button, check box, radio group, date edit or grid is disabled.
    HabilitaControles(*j.painel, false);
    EXPECT_TRUE(j.edit->readOnly());
    EXPECT_TRUE(j.edit->enabled());
    EXPECT_FALSE(j.mascara->enabled());                        // masked edits: disabled
    EXPECT_FALSE(j.mascara->readOnly());
    EXPECT_FALSE(j.memo->enabled());                           // nested panel reached
    // The list's type is spelled out because the pointers are of different types and a bare braced
    // list could not be deduced.
    for (ui::Control* c : std::initializer_list<ui::Control*>{j.grava, j.check, j.radio, j.dataEdit, j.grid})
        EXPECT_FALSE(c->enabled()) << c->name();
    EXPECT_TRUE(j.combo->enabled());                           // not in the table
    EXPECT_TRUE(j.numero->enabled());
    // The container passed in is not locked itself, just what it holds.
    EXPECT_TRUE(j.painel->enabled());

    HabilitaControles(*j.painel, true);
    EXPECT_FALSE(j.edit->readOnly());
    for (ui::Control* c : std::initializer_list<ui::Control*>{j.mascara, j.memo, j.grava, j.check, j.grid})
        EXPECT_TRUE(c->enabled()) << c->name();
}

TEST(Controles, MarkedLockReenablesOnlyWhatItLocked)
{
    Janela j;
    j.grava->setEnabled(false);                                // already disabled
    // Locking writes the given mark, 99, into the tag of the controls it finds enabled. The button
    // was disabled beforehand, so its tag stays 0.
    HabilitaControlesMarcados(*j.painel, false, 99);
    EXPECT_EQ(j.check->tag(), 99);
    EXPECT_EQ(j.combo->tag(), 99);                             // any enabled control is marked
    EXPECT_EQ(j.grava->tag(), 0);
    EXPECT_FALSE(j.check->enabled());
    // Unlocking goes by the mark, so it must get the same number as the lock. The button, with tag
    // 0, is passed over and keeps the state it had before.
    HabilitaControlesMarcados(*j.painel, true, 99);
    EXPECT_FALSE(j.grava->enabled());                          // stays disabled
    EXPECT_TRUE(j.check->enabled());
    EXPECT_FALSE(j.edit->readOnly());
}

TEST(Controles, MarkedLockingLeavesSpinEditsAloneAndHandlesCurrencyEdits)
{
    // One row for each pairing of number edit and function. The same control is a currency edit or
    // a spin edit according to its spin flag, and only the marked lock spares the spin kind.
    struct Caso {
        const char* nome;
        bool spin;
        bool marcados;           // HabilitaControlesMarcados, else HabilitaControles
        bool travadoHabilitado;  // enabled after locking
    };
    const Caso casos[] = {
        {"moeda, marcados", false, true, false},
        {"spin, marcados", true, true, true},
        {"moeda, todos", false, false, false},
        {"spin, todos", true, false, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        ui::Form form;
        auto* painel = form.create<ui::Panel>("Painel", &form);
        auto* edit = form.create<ui::DbNumberEdit>("E_Numero", painel);
        edit->spin = k.spin;
        if (k.marcados) HabilitaControlesMarcados(*painel, false, 7);
        else HabilitaControles(*painel, false);
        EXPECT_EQ(edit->enabled(), k.travadoHabilitado);
        if (k.marcados) {
            EXPECT_EQ(edit->tag(), 7);   // marked even when left alone
            // Disabled by hand so that unlocking has something to do. The currency edit comes
            // back, but the spin edit stays disabled although it carries tag 7: the marked unlock
            // skips spin edits just as the lock does.
            edit->setEnabled(false);
            HabilitaControlesMarcados(*painel, true, 7);
            EXPECT_EQ(edit->enabled(), !k.spin);
        }
    }
}

TEST(Controles, EditingModeOfAContainerAndOfOneField)
{
    Janela j;
    // Mode 0 is the read-only state. Edits keep their enabled flag and turn read-only, while the
    // button and the check box are disabled.
    HabilitaEdicaoContainer(*j.painel, 0);
    EXPECT_TRUE(j.edit->readOnly());
    EXPECT_FALSE(j.edit->tabStop());
    EXPECT_EQ(j.edit->color(), ui::clMenu);
    EXPECT_TRUE(j.memo->readOnly());
    EXPECT_TRUE(j.memo->tabStop());                            // memos stay reachable with Tab
    EXPECT_TRUE(j.dataEdit->readOnly());
    EXPECT_FALSE(j.grava->enabled());
    EXPECT_FALSE(j.check->enabled());
    EXPECT_FALSE(j.proprio->readOnly());                       // a window's own edit kind
    EXPECT_FALSE(j.mascara->readOnly());                       // a masked edit neither
    EXPECT_TRUE(j.mascara->tabStop());
    // j.edit is an edit, so the expected colour is that of a freshly built one: the window's own
    // edit kind must not have been recoloured.
    EXPECT_EQ(j.proprio->color(), j.edit->isA<ui::Edit>() ? ui::Edit(nullptr).color() : 0);

    // Mode 1 reverses what mode 0 did to the plain edit: read-only off, tab stop on, background
    // white instead of clMenu.
    HabilitaEdicaoContainer(*j.painel, 1);
    EXPECT_FALSE(j.edit->readOnly());
    EXPECT_TRUE(j.edit->tabStop());
    EXPECT_EQ(j.edit->color(), ui::clWhite);
    EXPECT_TRUE(j.grava->enabled());

    j.edit->setEnabled(false);
    HabilitaCampo(*j.edit, 0);
    EXPECT_FALSE(j.edit->enabled());                           // read-only leaves enabled alone
    // Mode 2 enables an edit that was disabled beforehand, which the read-only call just above did
    // not.
    HabilitaEdicaoCampo(*j.edit, 2);
    EXPECT_TRUE(j.edit->enabled());
}

TEST(Controles, DataAwareRadioGroupTurnsReadOnly)
{
    ui::Panel p(nullptr);
    auto* rg = p.create<ui::DbRadioGroup>("RG", &p);
    auto* a = p.create<ui::Panel>("A", &p);                    // a container with one child
    auto* e = p.create<ui::Edit>("E", a);
    // The data-aware radio group is locked by its read-only flag and stays enabled.
    HabilitaEdicaoContainer(p, 0);
    EXPECT_TRUE(rg->readOnly());
    EXPECT_TRUE(rg->enabled());
    // Panel A holds a single child and is not entered. Interno in Janela holds several, and the
    // memo inside it is reached by the same function.
    EXPECT_FALSE(e->readOnly());                               // handled as a control, not walked
}

using Icms = Banco;

TEST_F(Icms, DeferredIcmsEditFollowsTheTaxSituation)
{
    data::MemTable t;
    t.addField("ICMS_DIFERIDO", data::FieldType::Float);
    t.open();
    // A value other than zero, so that the reset to 0 can be seen.
    t.appendRecord({12.5});
    data::DataSource ds(nullptr);
    ds.setDataSet(&t);
    ui::Panel p(nullptr);
    auto* edit = p.create<ui::DbNumberEdit>("E_Diferido", &p);
    edit->setDataSource(&ds);
    edit->setDataField("ICMS_DIFERIDO");

    // The record is put in edit mode once; the calls below that zero the field and setFloat(3) all
    // write to this same record.
    t.edit();
    // With 0 as the last argument the edit is locked whatever the tax situation says, even for
    // "051", which the table further down marks as deferred.
    HabilitaIcmsDiferido("051", *edit, 0);                     // no query: the table is not there yet
    EXPECT_FALSE(edit->enabled());
    EXPECT_EQ(edit->color(), ui::clMenu);
    EXPECT_DOUBLE_EQ(t.fieldByName("ICMS_DIFERIDO").asFloat(), 0);

    tabela("CREATE TABLE KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA VARCHAR2(3), DIFERIMENTO NUMBER(1))");
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DIFERIMENTO) VALUES ('051', 1)");
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DIFERIMENTO) VALUES ('000', 0)");
    // With -1 the table decides: '051' has DIFERIMENTO 1, so the edit is opened and turns white.
    HabilitaIcmsDiferido("051", *edit, -1);
    EXPECT_TRUE(edit->enabled());
    EXPECT_EQ(edit->color(), ui::clWhite);
    // Puts a value other than zero back, so the 0 checked below can only come from the '000' call.
    t.fieldByName("ICMS_DIFERIDO").setFloat(3);
    HabilitaIcmsDiferido("000", *edit, -1);
    EXPECT_FALSE(edit->enabled());
    EXPECT_DOUBLE_EQ(t.fieldByName("ICMS_DIFERIDO").asFloat(), 0);
}

TEST(Controles, ToolbarButtonsInTagOrder)
{
    ui::ToolBar tb(nullptr);
    struct B { const char* nome; int tag, largura; bool visivel; } bs[] = {
        {"B_Dois", 2, 30, true}, {"B_Zero", 0, 40, true}, {"B_Oculto", 3, 10, false}, {"B_Um", 1, 50, true},
        {"B_Fora", 9, 20, true}};
    std::vector<ui::Button*> b;
    for (auto& d : bs) {
        auto* x = tb.create<ui::Button>(d.nome, &tb);
        x->setTag(d.tag);
        // Every button starts at 500, so one that the routine leaves alone is easy to tell from
        // one it has placed.
        x->setBounds(500, 0, d.largura, 20);
        x->setVisible(d.visivel);
        b.push_back(x);
    }
    // Tags 0, 1 and 2 have widths 40, 50 and 30, so their left edges fall at 0, 40 and 40 + 50 =
    // 90, whatever the order in which they were created.
    OrdenaBotoesToolBar(tb);
    EXPECT_EQ(b[1]->left(), 0);
    EXPECT_EQ(b[3]->left(), 40);
    EXPECT_EQ(b[0]->left(), 90);
    EXPECT_EQ(b[2]->left(), 500);                              // invisible: keeps its place
    EXPECT_EQ(b[4]->left(), 500);                              // tag beyond the count
}

TEST(Controles, FocusShowsTheTabPagesThatHoldTheControl)
{
    ui::Form f;
    auto* pc = f.create<ui::PageControl>("PC", &f);
    auto* aba1 = f.create<ui::TabSheet>("TS_Um", pc);
    auto* aba2 = f.create<ui::TabSheet>("TS_Dois", pc);
    auto* pc2 = f.create<ui::PageControl>("PC_Interno", aba2);
    auto* abaA = f.create<ui::TabSheet>("TS_A", pc2);
    auto* abaB = f.create<ui::TabSheet>("TS_B", pc2);
    auto* e1 = f.create<ui::Edit>("E_Um", aba1);
    auto* e2 = f.create<ui::Edit>("E_Dois", abaB);
    // Both page controls start on the page that does not lead to e2, and the focus starts
    // elsewhere, so all three have to change.
    pc->setActivePage(aba1);
    pc2->setActivePage(abaA);
    e1->setFocus();
    // e2 lies two levels deep, on abaB of the inner control, which itself sits on aba2 of the
    // outer one. Both pages must be turned for it to show.
    FocaControle(*e2);
    EXPECT_EQ(pc->activePage(), aba2);
    EXPECT_EQ(pc2->activePage(), abaB);
    EXPECT_TRUE(e2->focused());
}

TEST(Controles, F3InTheEditPressesItsLookupButtonOnlyWhileEnabled) {
    Janela j;
    int cliques = 0;
    j.grava->onClick = [&] { ++cliques; };
    PesquisaComF3(*j.edit, *j.grava);
    // A key code of 0 coming back means that the edit has used the key up.
    EXPECT_EQ(j.edit->keyDown(ui::key::F3), 0);   // taken
    j.edit->keyDown(ui::key::F2);
    j.grava->setEnabled(false);
    j.edit->keyDown(ui::key::F3);
    // One click from three key presses: F2 does not count, nor does F3 while the button is
    // disabled.
    EXPECT_EQ(cliques, 1);
}
