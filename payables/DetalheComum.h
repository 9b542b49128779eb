#pragma once
// Small helpers of the payables windows: enabling groups of controls with the colour rule
// and binding data-aware controls.
#include <initializer_list>
#include <string>

#include "platform/data/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

namespace pagar::detalhe {

// Enabled edits are painted clWindow, disabled ones clBtnFace.
void cor(ui::Control* c);
// Enables or disables each control, with the colour rule for the edits among them.
void habilita(std::initializer_list<ui::Control*> controles, bool habilitado);

template <class T> T* liga(T* c, data::DataSource* ds, const char* campo) {
    c->setDataSource(ds);
    c->setDataField(campo);
    return c;
}

} // namespace pagar::detalhe
