/*
 * Walks a container's child controls and switches each between editable and locked according to
 * its kind. Two families do this: HabilitaControles and its tagged variant go through aplica,
 * while HabilitaEdicaoContainer goes through HabilitaEdicaoCampo, which also sets colour and tab
 * stop. The remaining routines lock a deferral edit by tax situation, place toolbar buttons, move
 * focus and tie F3 to a button. State is kept on the controls themselves, in their tag, enabled
 * and read-only settings.
 */
#include "framework/routines/Controles.h"

#include <vector>

#include "framework/routines/Sessao.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace U_KALDO {

namespace {

// The action of HabilitaControles on one control; false when its kind is not handled.
// `semSpin`: spin edits are left alone.
bool aplica(ui::Control& c, bool habilita, bool semSpin = false)
{
    if (c.isA<ui::Memo>()) { c.setEnabled(habilita); return true; }
    // Tested before the plain edits, so a data-aware edit becomes read-only whether or not it has
    // a mask.
    if (c.isA<ui::DbEdit>()) { c.setReadOnly(!habilita); return true; }
    if (auto* e = dynamic_cast<ui::Edit*>(&c)) {
        if (e->editMask().empty()) c.setReadOnly(!habilita);
        else c.setEnabled(habilita);
        return true;
    }
    // Data-aware number edits stand for currency and spin edits alike.
    if (c.isA<ui::DbNumberEdit>() && semSpin && static_cast<ui::NumberEdit&>(c).spin) return false;
    if (c.isA<ui::DbNumberEdit>() || c.isA<ui::Button>() || c.isA<ui::RadioGroup>() || c.isA<ui::CheckBox>() || c.isA<ui::DateEdit>() ||
        c.isA<ui::DbLookupCombo>() || c.isA<ui::Grid>()) {
        c.setEnabled(habilita);
        return true;
    }
    return false;
}

template <class T> bool exato(const ui::Control& c) { return c.isExactly<T>(); }

} // namespace

void HabilitaControles(ui::Control& container, bool habilita)
{
    // The loop runs over a copy of the child list, so a change to the container's own list cannot
    // upset it. Children are handled before the control that holds them.
    for (ui::Control* c : std::vector<ui::Control*>(container.controls())) {
        if (c->hasChildren()) HabilitaControles(*c, habilita);
        aplica(*c, habilita);
    }
}

void HabilitaControlesMarcados(ui::Control& container, bool habilita, int marca)
{
    for (ui::Control* c : std::vector<ui::Control*>(container.controls())) {
        if (c->hasChildren()) HabilitaControlesMarcados(*c, habilita, marca);
        if (!habilita) {
            // A control that is already disabled keeps its old tag, so the later enabling call
            // passes over it. The mark replaces any earlier tag, so `marca` must not be a value
            // the container uses for something else, such as the positions OrdenaBotoesToolBar
            // reads.
            if (c->enabled()) c->setTag(marca);
            aplica(*c, habilita, true);
        } else if (c->tag() == marca) {
            aplica(*c, habilita, true);
        }
    }
}

void HabilitaEdicaoContainer(ui::Control& container, int modo)
{
    for (ui::Control* c : std::vector<ui::Control*>(container.controls())) {
        // A control with two or more children is treated purely as a container: its children are
        // visited and it is not changed itself.
        if (c->controlCount() > 1) {
            HabilitaEdicaoContainer(*c, modo);
            continue;
        }
        // The mode tests differ by kind for values other than 0 and 1: with modo 2, edits and
        // data-aware radio groups become editable while buttons, radio groups and check boxes are
        // disabled.
        if (c->isA<ui::Edit>()) HabilitaEdicaoCampo(*c, modo);
        else if (c->isA<ui::DbRadioGroup>()) c->setReadOnly(modo == 0);
        else if (c->isA<ui::Button>() || c->isA<ui::RadioGroup>() || c->isA<ui::CheckBox>()) c->setEnabled(modo == 1);
        else if (c->isA<ui::DateEdit>() || c->isA<ui::DbLookupCombo>() || c->isA<ui::DbNumberEdit>() ||
                 c->isA<ui::DbComboBox>())
            HabilitaEdicaoCampo(*c, modo);
    }
}

void HabilitaEdicaoCampo(ui::Control& c, int modo)
{
    const bool memo = exato<ui::Memo>(c) || exato<ui::DbMemo>(c);
    // a plain edit with a mask is a masked edit, not one of these kinds
    const bool edit = exato<ui::Edit>(c) && static_cast<ui::Edit&>(c).editMask().empty();
    if (!(edit || exato<ui::DbEdit>(c) || memo || exato<ui::DateEdit>(c) || exato<ui::DbDateEdit>(c) ||
          exato<ui::DbLookupCombo>(c) || exato<ui::DbNumberEdit>(c) || exato<ui::DbComboBox>(c)))
        return;
    if (modo != 0) {
        c.setEnabled(true);
        c.setReadOnly(false);
        c.setTabStop(true);
        c.setColor(ui::clWhite);
    } else {
        c.setReadOnly(true);
        c.setTabStop(memo);                 // memos stay reachable with Tab
        c.setColor(ui::clMenu);
    }
}

void HabilitaCampo(ui::Control& controle, std::uint8_t modo) { HabilitaEdicaoCampo(controle, modo); }

void HabilitaIcmsDiferido(const std::string& codigoSituacao, ui::Control& edit, int diferimento)
{
    // With flag -1 and an empty code there is no lookup, so the flag stays -1 and the edit is
    // locked below.
    if (diferimento == -1 && !codigoSituacao.empty())
        diferimento = int(data::valueAsInteger(RetornaCampo("Kaldo_fis.Situacao_Tributaria", "diferimento",
                                                            "codigo_situacao_tributaria", "", codigoSituacao)));
    if (diferimento == 1) {
        edit.setEnabled(true);
        edit.setColor(ui::clWhite);
        return;
    }
    edit.setEnabled(false);
    // An edit that is not data-aware, or has no field attached, is only disabled and coloured;
    // there is no value to clear.
    if (auto* da = dynamic_cast<ui::DataAware*>(&edit))
        if (data::Field* f = da->field()) f->setFloat(0);
    edit.setColor(ui::clMenu);
}

void OrdenaBotoesToolBar(ui::Control& toolbar)
{
    const std::vector<ui::Control*> controles = toolbar.controls();
    int posicao = 0;
    // Each pass places the first control whose tag is n. With tags 0, 1, 2, widths 20, 30, 25 and
    // the second hidden, the first goes to 0 and the third to 20. A tag equal to or above the
    // number of controls is never reached, and of two equal tags only the first is placed.
    for (int n = 0; n < int(controles.size()); ++n) {
        for (ui::Control* c : controles) {
            if (c->tag() != n) continue;
            if (c->visible()) {
                c->setLeft(posicao);
                posicao += c->width();
            }
            break;
        }
    }
}

void FocaControle(ui::Control& controle)
{
    std::vector<ui::Control*> cadeia;
    for (ui::Control* c = &controle; c && !c->isA<ui::Form>(); c = c->parent()) cadeia.push_back(c);
    // The chain was collected from the control outwards, so it is walked backwards: the outer tab
    // pages are shown before anything inside them is asked for focus, and the control itself comes
    // last.
    for (auto it = cadeia.rbegin(); it != cadeia.rend(); ++it) {
        ui::Control* c = *it;
        if (auto* aba = dynamic_cast<ui::TabSheet*>(c))
            if (ui::PageControl* pc = aba->pageControl()) pc->setActivePage(aba);
        if (c->canFocus()) c->setFocus();
    }
}

void PesquisaComF3(ui::Control& edit, ui::Button& botao)
{
    ui::Button* b = &botao;
    // The handler replaces any earlier onKeyDown and keeps a plain pointer, so the button must
    // exist as long as the edit can receive keys. k is a reference: setting it to 0 tells the
    // caller the key was used.
    edit.onKeyDown = [b](int& k, ui::ShiftState) {
        if (k != ui::key::F3 || !b->enabled()) return;
        k = 0;
        b->click();
    };
}

} // namespace U_KALDO
