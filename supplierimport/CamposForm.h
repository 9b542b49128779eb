#pragma once
// Field access of the import form's in-memory tables.
#include <string>

#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/ui/Driver.h"

namespace supplierimport {

inline std::string texto(data::Dataset& d, const char* campo) { return d.fieldByName(campo).asString(); }
inline double numero(data::Dataset& d, const char* campo) { return d.fieldByName(campo).asFloat(); }

// The current row in edit, unless it is being edited or inserted already.
inline void editando(data::Dataset& d) {
    if (d.state() != data::DatasetState::Edit && d.state() != data::DatasetState::Insert) d.edit();
}

// A list's current row removed once the user confirms it.
inline void excluiConfirmado(data::Dataset& d) {
    if (d.isEmpty()) return;
    if (ui::messageDlg("Confirma exclusão do registro selecionado?", ui::MsgType::Confirmation, ui::Buttons_YesNo) ==
        ui::Result_Yes)
        d.deleteRecord();
}

} // namespace supplierimport
