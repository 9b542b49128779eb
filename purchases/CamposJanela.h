#pragma once
// Small builders the purchase-invoice windows share.
#include <string>

#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

namespace purchases {

// A data-aware edit of `field` under a label (none when `rotulo` is null), inside `pai`.
inline ui::DbEdit* campoRotulado(ui::Component& dono, const char* nome, ui::Control* pai, const char* rotulo,
                                 data::DataSource* ds, const char* field) {
    if (rotulo) dono.create<ui::Label>(std::string("lb_") + nome, pai, rotulo);
    auto* e = dono.create<ui::DbEdit>(nome, pai);
    e->setDataSource(ds);
    e->setDataField(field);
    return e;
}

// Enabled in the window colour, or disabled in the menu colour.
inline void habilitaCampo(ui::Control* c, bool habilitado) {
    c->setEnabled(habilitado);
    c->setColor(habilitado ? ui::clWindow : ui::clMenu);
}

// The dataset is being edited or inserted.
inline bool editando(const data::Dataset& d) {
    return d.state() == data::DatasetState::Edit || d.state() == data::DatasetState::Insert;
}

} // namespace purchases
