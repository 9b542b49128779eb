/*
 * Builds a filter dialog that lets the user confirm only when the typed number equals
 * v_numero_nota, which the caller has to set before showing it, since it starts at zero.
 */
#include "edoc/U_eDocValidaNumeroNota.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

TF_eDocValidaNumeroNota::TF_eDocValidaNumeroNota(ui::Component* owner) : TFilter5(owner) {
    setCaption("Formulário de Confirmação");
    GroupBox1 = create<ui::GroupBox>("GroupBox1", this, "Informe o Número da Nota");
    create<ui::Label>("lblNumero", GroupBox1, "Número");
    edtNumero = create<ui::Edit>("edtNumero", GroupBox1);
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
}

void TF_eDocValidaNumeroNota::SpeedButton2Click() {
    std::string digitado = edtNumero->text();
    if (digitado.empty()) {
        ui::messageDlg("É necessário informar o número da Nota!", ui::MsgType::Error, ui::Buttons_OK);
        if (edtNumero->canFocus()) setActiveControl(edtNumero);
        return;
    }
    // Compared as numbers, not text, so leading zeros make no difference: 00123 matches 123. On a
    // mismatch the method returns before the inherited click, so the dialog is not confirmed.
    if (rtl::strToFloat(digitado) != v_numero_nota) {
        ui::messageDlg("O Número de Documento informado (" + digitado +
                           ") não corresponde com a Sequencia correta de Numeração das Notas (" +
                           rtl::floatToStr(v_numero_nota) + "). Por favor, verifique!",
                       ui::MsgType::Error, ui::Buttons_OK);
        return;
    }
    TFilter5::SpeedButton2Click();
}
