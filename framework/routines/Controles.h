#pragma once
// Enabling, locking and arranging controls (U_KALDO). The routines walk a container's
// child controls and act by the kind of each:
//   plain and data-aware edits (ui::Edit without a mask, ui::DbEdit): read-only;
//   memos and masked edits: enabled;
//   buttons, radio groups, check boxes, date edits, lookup combos, data-aware number
//   edits and grids: enabled; anything else is left alone.
#include <cstdint>
#include <string>

namespace ui {
class Button;
class Control;
class ToolBar;
}

namespace U_KALDO {

void HabilitaControles(ui::Control& container, bool habilita);
// As HabilitaControles; locking tags each control it finds enabled with `marca`, and
// enabling touches only the controls whose tag is `marca`.
void HabilitaControlesMarcados(ui::Control& container, bool habilita, int marca);
// Mode 1 editable, 0 read-only: edits through HabilitaEdicaoCampo, buttons and choices
// enabled or disabled, data-aware radio groups read-only.
void HabilitaEdicaoContainer(ui::Control& container, int modo);
// Only for the edit kinds themselves (not window-declared descendants, nor masked edits): editable with
// window colour and tab stop, or read-only with the menu colour.
void HabilitaEdicaoCampo(ui::Control& controle, int modo);
void HabilitaCampo(ui::Control& controle, std::uint8_t modo);
// Enabled only when the tax situation allows deferral (flag -1: looked up by the code);
// otherwise disabled with its field set to 0.
void HabilitaIcmsDiferido(const std::string& codigoSituacao, ui::Control& edit, int diferimento);
// Visible controls placed left to right in the order of their tags 0, 1, 2, ...
void OrdenaBotoesToolBar(ui::Control& toolbar);
// Shows the tab pages that hold the control and focuses it.
void FocaControle(ui::Control& controle);
// F3 in the edit presses its lookup button while the button is enabled.
void PesquisaComF3(ui::Control& edit, ui::Button& botao);

} // namespace U_KALDO
