#include "purchases/U_Notas_Destinadas_Mde.h"

#include "platform/rtl/TimeZone.h"
#include "purchases/Manifestacao.h"

TF_Notas_Destinadas_Mde::TF_Notas_Destinadas_Mde(ui::Component* owner) : TFilter5(owner) {
    setCaption("Manifestação do Destinatário");
    setName("F_Notas_Destinadas_Mde");
    SpeedButton2->setCaption("Envia");
    lbChaves = create<ui::Label>("lbChaves", this, "Chaves");
    Memo1 = create<ui::Memo>("Memo1", this);
    Memo1->setReadOnly(true);
    lbChaves->focusControl = Memo1;
    lbDataEvento = create<ui::Label>("lbDataEvento", this, "Data Evento");
    cxDataEvento = create<ui::DateEdit>("cxDataEvento", this);
    cxDataEvento->showTime = true;
    cxDataEvento->setDate(rtl::now());
    lbFuso = create<ui::Label>("lbFuso", this, "Fuso");
    edFuso = create<ui::Edit>("edFuso", this);
    edFuso->setText(rtl::formatUtcOffset(rtl::utcOffsetMinutes("", rtl::now())));   // the plant's, now
    lbEvento = create<ui::Label>("lbEvento", this, "Evento");
    ComboBox1 = create<ui::ComboBox>("ComboBox1", this);
    ComboBox1->style = ui::ComboStyle::DropDownList;
    for (const char* e : purchases::kEventosDialogo) ComboBox1->addItem(e);
    lbJustificativa = create<ui::Label>("lbJustificativa", this, "Justificativa");
    Memo2 = create<ui::Memo>("Memo2", this);
    created();
}
