#pragma once
// Field access of the import form's in-memory tables.
#include <string>

#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace supplierimport {

inline std::string texto(data::Dataset& d, const char* campo) { return d.fieldByName(campo).asString(); }
inline double numero(data::Dataset& d, const char* campo) { return d.fieldByName(campo).asFloat(); }

// The current row in edit, unless it is being edited or inserted already.
inline void editando(data::Dataset& d) {
    if (d.state() != data::DatasetState::Edit && d.state() != data::DatasetState::Insert) d.edit();
}

} // namespace supplierimport
