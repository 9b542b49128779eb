/*
 * Creates data-bound controls for the window's sheets and turns data::Value into plain numbers or
 * text, with zero or an empty string for null.
 */
#pragma once
// Small helpers shared by the source files of the purchase-invoice item window.
#include <cmath>
#include <string>

#include "platform/data/DataSource.h"
#include "platform/data/Value.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "purchases/CamposJanela.h"

namespace item_entrada {

inline ui::DbEdit* campo(ui::Component& dono, const char* nome, ui::Control* pai, const char* rotulo,
                         data::DataSource* ds, const char* field) {
    return purchases::campoRotulado(dono, nome, pai, rotulo, ds, field);
}

inline ui::DbCheckBox* caixa(ui::Component& dono, const char* nome, ui::Control* pai, const char* rotulo,
                             data::DataSource* ds, const char* field) {
    auto* c = dono.create<ui::DbCheckBox>(nome, pai, rotulo);
    c->setDataSource(ds);
    c->setDataField(field);
    return c;
}

inline void estado(ui::Control* c, bool habilitado) { purchases::habilitaCampo(c, habilitado); }

// Text that cannot be read as a number also gives 0, so callers need no error handling but cannot
// tell it from a real zero.
inline double comoNumero(const data::Value& v) {
    if (v.isNull()) return 0;
    try {
        return data::valueAsFloat(v);
    } catch (...) {
        return 0;
    }
}

inline std::string comoTexto(const data::Value& v) {
    if (v.isNull()) return {};
    if (v.type() == data::ValueType::String) return v.string();
    double d = comoNumero(v);
    // Whole numbers lose their decimals: 12.0 gives "12", while 12.5 gives "12.500000".
    if (d == std::floor(d)) return std::to_string((long long)d);
    return std::to_string(d);
}

} // namespace item_entrada
