#include "orders/U_MotivoSintegra.h"

#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

TF_MotivoSintegra::TF_MotivoSintegra(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Motivo para Liberação do Pedido");
    B_Ok = create<ui::Button>("B_Ok", ToolBar1, "&Ok");
    B_Cancelar = create<ui::Button>("B_Cancelar", ToolBar1, "&Cancelar");
    B_Sair->setVisible(false);
    Memo1 = create<ui::Memo>("Memo1", this);
    Memo1->setAlign(ui::Align::Client);
    B_Ok->onClick = [this] { B_OkClick(); };
    B_Cancelar->onClick = [this] { B_CancelarClick(); };
}

void TF_MotivoSintegra::B_OkClick() {
    if (rtl::trim(Memo1->text()).empty()) {
        ui::messageDlg("Informe um Motivo!", ui::MsgType::Warning, ui::Buttons_OK);
        if (Memo1->canFocus()) Memo1->setFocus();
        return;
    }
    ok = true;
    if (isModal()) setModalResult(ui::Result_OK);
    else close();
}

void TF_MotivoSintegra::B_CancelarClick() {
    ok = false;
    close();
}
