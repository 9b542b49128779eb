#pragma once
// "Título Pagar Detalhe Anexos": the entry of a file attached to a payable title. It binds
// to the editor's attachment list; the editor stores the chosen file's bytes after the row.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Driver.h"

class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar_Detalhe_Anexos : public TF_DetailGrid5 {
public:
    TF_Titulo_Pagar_Detalhe_Anexos(ui::Component* owner, TF_Titulo_Pagar_Detalhe& editor);

    std::string arquivoAnexado;   // the full path of the chosen file, empty when none
    void B_AnexoClick();

private:
    void FormShow();
    void B_NovoClick();

    TF_Titulo_Pagar_Detalhe& editor_;
    ui::DbEdit* edtArquivo;
    ui::Button* B_Anexo;
    ui::DbMemo* DBMemo1;
    ui::OpenDialog* OpenDialog1;
};
