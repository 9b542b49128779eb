/*
 * Builds a notice with a centred message, a fixed footnote and an Ok button; the message label
 * starts empty, so whoever shows the window must set its text.
 */
#include "billing/U_MensagemNossoNumero.h"

TF_MensagemNossoNumero::TF_MensagemNossoNumero(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Limite da Faixa de Nosso Número atingido ...");
    B_Sair->hide();
    btnOk = create<ui::Button>("btnOk", ToolBar1, "&Ok");
    lblMensagem = create<ui::Label>("lblMensagem", this);
    lblMensagem->setAlign(ui::Align::Client);
    lblMensagem->setAlignment(ui::TextAlign::Center);
    lblMensagem->setWordWrap(true);
    lblNota = create<ui::Label>("lblNota", this,
                                "Este aviso pode ser desativado no cadastro da conta corrente, desmarcando a opção "
                                "\"Exibir aviso de término da faixa\".");
    lblNota->setAlign(ui::Align::Bottom);
    btnOk->onClick = [this] {
        setModalResult(ui::Result_OK);
        // The result ends a modal run; a window shown modeless must close itself.
        if (!isModal()) close();
    };
}
