/*
 * Asks for a reason in a memo and reports through ok whether it was confirmed. FormShow clears ok,
 * the confirm button sets it before closing, and FormCloseQuery refuses to close while ok is set
 * and the memo is empty. The cancel button closes with ok still false.
 */
#include "orders/U_MotivoSintegra.h"

#include "platform/ui/Driver.h"

TF_MotivoSintegra::TF_MotivoSintegra(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Motivo para Liberação do Pedido");
    B_Sair->setCaption("&Ok");
    B_Sair->setHint("Ok e Fechar a tela");
    SpeedButton1 = create<ui::Button>("SpeedButton1", ToolBar1, "&Cancelar");
    SpeedButton1->setHint("Cancelar");
    Memo1 = create<ui::Memo>("Memo1", this);
    Memo1->setAlign(ui::Align::Client);
    B_Sair->onClick = [this] { B_SairClick(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    onShow = [this] { FormShow(); };
    onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

// Only the flag is reset; text from an earlier showing stays in the memo.
void TF_MotivoSintegra::FormShow() { ok = false; }

void TF_MotivoSintegra::B_SairClick() {
    // Set before close(), because FormCloseQuery reads it to tell a confirmation from a cancel.
    ok = true;
    close();
}

void TF_MotivoSintegra::SpeedButton1Click() { close(); }

void TF_MotivoSintegra::FormCloseQuery(bool& canClose) {
    // Any character counts as a reason, blanks and line breaks too.
    if (ok && Memo1->text().empty()) {
        ui::messageDlg("Informe um Motivo!", ui::MsgType::Warning, ui::Buttons_OK);
        // Back to false, so that a cancel after the warning can close with the memo still empty.
        ok = false;
        canClose = false;
    }
}
