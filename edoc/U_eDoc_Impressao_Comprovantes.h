#pragma once
// "Impressão Comprovantes": which delivery papers of the selected NF-e to produce (the
// delivery receipt, the list of invoice stubs) and whether to preview or print them.
#include "framework/bases/U_Print_Form.h"
#include "platform/ui/Controls.h"

class TF_eDoc_Impressao_Comprovantes : public TF_Print_Form5 {
public:
    explicit TF_eDoc_Impressao_Comprovantes(ui::Component* owner);

    ui::CheckBox *cbxComprovanteEntrega, *cbxRelacaoCanhotos;
    bool vVisualiza = false;

    void FormShow();
    void B_VisualizaClick();
    void B_ImprimeClick();
    void B_SairClick();

private:
    // With at least one box ticked the dialog closes with OK; otherwise a warning.
    void confirma(bool visualiza);
};
