/*
 * Asks for a whole number, starting from F_Nota_Faturada's v_numero_aux, and returns it as text in
 * that window's v_aux. Both buttons write v_aux, so a caller has to test ok to know whether the
 * number was confirmed.
 */
#include "billing/U_Numero_Nota.h"

#include "billing/U_Nota_Faturada.h"
#include "platform/rtl/Format.h"

TF_Numero_Nota::TF_Numero_Nota(ui::Component* owner) : TFilter(owner) {
    setCaption("Formulário Inicial");
    create<ui::Label>("Label1", this, "Número do formulário Inicial:");
    CurrencyEdit1 = create<ui::NumberEdit>("CurrencyEdit1", this);
    CurrencyEdit1->setDecimals(0);
    CurrencyEdit1->setDisplayFormat("0");
    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { B_CancelaClick(); };
    onShow = [this] { FormShow(); };
}

void TF_Numero_Nota::FormShow() {
    CurrencyEdit1->setValue(F_Nota_Faturada->v_numero_aux);
    // Reset on each show, so a confirmation from an earlier use does not carry over.
    ok = false;
}

void TF_Numero_Nota::B_OKClick() {
    TFilter::B_OKClick();
    // An empty box counts as 0.
    F_Nota_Faturada->v_aux = rtl::floatToStr(CurrencyEdit1->valueOr(0));
    ok = true;
}

void TF_Numero_Nota::B_CancelaClick() {
    TFilter::B_CancelaClick();
    F_Nota_Faturada->v_aux = rtl::floatToStr(CurrencyEdit1->valueOr(0));
    ok = false;
}
