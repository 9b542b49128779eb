#pragma once
// "Impressão de Documentos": the papers that go with the CT-e of key list 16 (the service
// contract with a subcontracted carrier, the carrier's declaration, the freight letter and the
// trip's fuelling orders), one row per CT-e and kind; opened modally by the console.
#include <string>

#include "framework/bases/U_Print_Form.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"

class TF_eDoc;

class TF_eDocImpressaoDocumentos : public TF_Print_Form5 {
public:
    TF_eDocImpressaoDocumentos(ui::Component* owner, TF_eDoc& console);

    ui::Panel* pnlDocumentos;
    ui::CheckBox *chkContrato, *chkDeclaracao, *chkCartaFrete, *chkAbastecimento;
    // One row per CT-e of key 16 and kind ("CO", "DE", "CA", "AB"), ordered by CT-e and kind.
    data::Query* ppQ_Reports;

    std::string DiretorioTemp;
    int cont = 0;   // CT-e templates run in the current click

    void FormCreate();
    void FormShow();
    void B_VisualizaClick(ui::Button* Sender);

private:
    TF_eDoc& console_;
    ui::CheckBox* caixaDoTipo(const std::string& tipo) const;
    void executarModelos(bool imprimir);
};
