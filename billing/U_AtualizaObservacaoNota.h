#pragma once
// "Atualizar Observação das Notas ": one body observation for the invoices selected in the
// billed-invoice window, replacing or appended to each one's own (generated invoices only).
#include "framework/bases/U_Filtro.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/ui/Controls.h"

class TF_AtualizaObservacaoNota : public TFilter {
public:
    explicit TF_AtualizaObservacaoNota(ui::Component* owner);

    ui::GroupBox* GroupBox1;
    ui::Memo* Memo1;
    ui::GroupBox* GroupBox2;
    RadioButton *AdrockRadioButton1, *AdrockRadioButton2;

    void FormShow();
    void B_OKClick();
};
