/*
 * Asks for a cancellation reason and ends with a modal result: OK once the text is long enough,
 * Close when the user leaves. The caller reads the text through Motivo() before the window is
 * shown again, since showing it clears the memo.
 */
#include "transport/multicte/U_MultiCTeMotivoCancelamento.h"

#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

TF_MultiCTeMotivoCancelamento::TF_MultiCTeMotivoCancelamento(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Motivo Cancelamento Carga MultiCTe");
    B_Confirmar = create<ui::Button>("B_Confirmar", ToolBar1, "&Confirmar");
    B_Confirmar->setHint("Fechar a tela");
    create<ui::Label>("lblMotivo", this, "Motivo Cancelamento");
    edtMotivo = create<ui::Memo>("edtMotivo", this);
    edtMotivo->setAlign(ui::Align::Client);
    B_Confirmar->onClick = [this] { B_ConfirmarClick(); };
    B_Sair->onClick = [this] {
        setModalResult(ui::Result_Close);
        close();
    };
    onShow = [this] { FormShow(); };
    created();
}

std::string TF_MultiCTeMotivoCancelamento::Motivo() const {
    std::string t;
    for (size_t i = 0; i < edtMotivo->lines().size(); ++i) t += (i ? "\r\n" : "") + edtMotivo->lines()[i];
    return t;
}

void TF_MultiCTeMotivoCancelamento::FormShow() { edtMotivo->clear(); }

void TF_MultiCTeMotivoCancelamento::B_ConfirmarClick() {
    // The joining line breaks count too: two lines of 9 characters give 9 + 2 + 9 = 20 and pass. A
    // shorter text leaves the modal result unset.
    if (rtl::length(Motivo()) < 20) {
        ui::messageDlg("O Motivo cancelamento da Carga MultiCTe deverá possir ao menos 20 caracteres.", ui::MsgType::Error,
                       ui::Buttons_OK);
        return;
    }
    setModalResult(ui::Result_OK);
}
