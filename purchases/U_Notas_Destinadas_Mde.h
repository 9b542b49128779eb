#pragma once
// "Manifestação do Destinatário": the event to send for a set of access keys, its date and
// time, time zone and justification. The purchase-invoice browser fills it, chooses the
// events it offers and sends what the user confirms.
#include "framework/bases/U_Filtro.h"
#include "platform/ui/Controls.h"

class TF_Notas_Destinadas_Mde : public TFilter5 {
public:
    explicit TF_Notas_Destinadas_Mde(ui::Component* owner);

    ui::Label *lbChaves, *lbDataEvento, *lbFuso, *lbEvento, *lbJustificativa;
    ui::Memo* Memo1;              // the keys, one a line
    ui::DateEdit* cxDataEvento;   // the moment the dialog was created
    ui::Edit* edFuso;
    ui::ComboBox* ComboBox1;      // the events (purchases::kEventosDialogo)
    ui::Memo* Memo2;              // justification
};
