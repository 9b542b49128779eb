/*
 * Builds a read-only memo that fills the window and starts empty; the public mObservacao lets
 * other code supply the text.
 */
#include "payables/U_Titulo_Pagar_Ocorrencia.h"

TF_Titulo_Pagar_Ocorrencia::TF_Titulo_Pagar_Ocorrencia(ui::Component* owner) : TF_Single_Form5(owner) {
    setName("F_Titulo_Pagar_Ocorrencia");
    setCaption("Observação");
    mObservacao = create<ui::Memo>("mObservacao", this);
    mObservacao->setAlign(ui::Align::Client);
    mObservacao->setReadOnly(true);
    mObservacao->clear();
}
