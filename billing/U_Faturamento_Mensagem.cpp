/*
 * Builds a yes/no dialog whose two buttons store the answer in `confirma` and in the modal result
 * before the window goes away, so a caller can read either one.
 */
#include "billing/U_Faturamento_Mensagem.h"

TF_Faturamento_Mensagem::TF_Faturamento_Mensagem(ui::Component* owner) : ui::Form(owner) {
    setCaption("Faturamento");
    borderStyle = ui::BorderStyle::Dialog;
    setKeyPreview(true);
    Label1 = create<ui::Label>("Label1", this);
    Label2 = create<ui::Label>("Label2", this);
    auto* botoes = create<ui::Panel>("Panel1", this);
    botoes->setAlign(ui::Align::Bottom);
    BitBtn3 = create<ui::Button>("BitBtn3", botoes, "&Sim");
    BitBtn2 = create<ui::Button>("BitBtn2", botoes, "&Não");
    BitBtn3->onClick = [this] { BitBtn3Click(); };
    BitBtn2->onClick = [this] { BitBtn2Click(); };
    onKeyPress = [this](char32_t& k) { FormKeyPress(k); };
}

void TF_Faturamento_Mensagem::BitBtn3Click() {
    confirma = true;
    setModalResult(ui::Result_Yes);
    // The modal result ends a modal showing by itself; a window shown without a modal loop has to
    // be closed here.
    if (!isModal()) close();
}

void TF_Faturamento_Mensagem::BitBtn2Click() {
    confirma = false;
    setModalResult(ui::Result_No);
    if (!isModal()) close();
}

// Enter answers "no" only when there is no "yes" to choose.
void TF_Faturamento_Mensagem::FormKeyPress(char32_t& key) {
    // With "yes" on show, Enter passes through untouched.
    if (key != U'\r' || BitBtn3->visible()) return;
    key = 0;
    BitBtn2Click();
}
