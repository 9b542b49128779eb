/*
 * Lets the user tick which delivery papers to produce and answers through the modal result: OK
 * with vVisualiza telling preview from print, or Cancel.
 */
#include "edoc/U_eDoc_Impressao_Comprovantes.h"

#include "platform/ui/Driver.h"

TF_eDoc_Impressao_Comprovantes::TF_eDoc_Impressao_Comprovantes(ui::Component* owner) : TF_Print_Form5(owner) {
    setCaption("Impressão Comprovantes");
    B_Imprime->setCaption("Im&prime");
    cbxComprovanteEntrega = create<ui::CheckBox>("cbxComprovanteEntrega", this, "Comprovante de Entrega");
    cbxRelacaoCanhotos = create<ui::CheckBox>("cbxRelacaoCanhotos", this, "Relação de Canhotos");
    cbxComprovanteEntrega->setChecked(true);
    cbxRelacaoCanhotos->setChecked(true);
    onShow = [this] { FormShow(); };
    B_Visualiza->onClick = [this] { B_VisualizaClick(); };
    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    created();
}

void TF_eDoc_Impressao_Comprovantes::FormShow() {
    // Closing by the window's frame answers "cancel".
    TF_Print_Form5::FormShow();
    // Cleared at each showing, so a dialog shown a second time does not start with the preview
    // flag of its last run.
    vVisualiza = false;
}

void TF_eDoc_Impressao_Comprovantes::confirma(bool visualiza) {
    if (!cbxComprovanteEntrega->checked() && !cbxRelacaoCanhotos->checked()) {
        ui::messageDlg("Não foi selecionado uma opção para impressão!", ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // Set only once a box is known to be ticked and before the modal result, so a caller that gets
    // OK finds the flag matching the button pressed.
    vVisualiza = visualiza;
    setModalResult(ui::Result_OK);
}

void TF_eDoc_Impressao_Comprovantes::B_VisualizaClick() {
    TF_Print_Form5::B_VisualizaClick();
    confirma(true);
}

void TF_eDoc_Impressao_Comprovantes::B_ImprimeClick() { confirma(false); }

void TF_eDoc_Impressao_Comprovantes::B_SairClick() { setModalResult(ui::Result_Cancel); }
