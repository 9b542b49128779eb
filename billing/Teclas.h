#pragma once
// Keys the billing windows share on their edits.
#include "platform/ui/Component.h"
#include "platform/ui/Controls.h"

namespace billing {

// F3 in the edit runs the action (its search button).
template <class Acao> void teclaF3(ui::Control& edit, Acao acao) {
    edit.onKeyDown = [acao](int& key, ui::ShiftState) {
        if (key != ui::key::F3) return;
        key = 0;
        acao();
    };
}

} // namespace billing
