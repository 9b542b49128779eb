/*
 * Holds helpers shared by the windows for payable titles: control colours, creation of two detail
 * windows behind their base types, and one process-wide pointer to an open window.
 */
#include "payables/DetalheComum.h"
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "payables/Satelites.h"
#include "platform/ui/Driver.h"

namespace pagar::detalhe {

void cor(ui::Control* c) {
    if (!c) return;
    // Read-only edits are painted like disabled ones.
    if (c->isA<ui::Edit>() || c->isA<ui::DateEdit>() || c->isA<ui::ComboBox>() || c->isA<ui::NumberEdit>())
        c->setColor(c->enabled() && !c->readOnly() ? ui::clWindow : ui::clBtnFace);
}

void habilita(std::initializer_list<ui::Control*> controles, bool habilitado) {
    for (ui::Control* c : controles) {
        if (!c) continue;
        c->setEnabled(habilitado);
        // Must follow setEnabled, because cor reads enabled().
        cor(c);
    }
}

} // namespace pagar::detalhe

namespace pagar {

JanelaCustoTituloPagar* CriaJanelaCusto(ui::Component* owner, TF_Titulo_Pagar_Detalhe& editor) {
    return new TF_Titulo_Pagar_Detalhe_Custo(owner, editor);
}

JanelaModalidadeTituloPagar* CriaJanelaModalidade(ui::Component* owner, TF_Titulo_Pagar_Detalhe& editor) {
    return new TF_Titulo_Pagar_Detalhe_Modalidade(owner, editor);
}

// Returned by reference so that callers can set and reset it; null at first.
JanelaTitulosNotaEntrada*& NotaEntradaAberta() {
    static JanelaTitulosNotaEntrada* j = nullptr;
    return j;
}

} // namespace pagar
