#pragma once
// "Detalhes Anexos": one file attached to a purchase invoice (a row of the purchase-invoice
// window's Q_NotaEntradaAnexos); the invoice window stores the chosen file's bytes after the row.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Driver.h"

class TF_Nota_Entrada_Detalhe_Novo;

class TF_Nota_Entrada_Detalhe_Anexos_Novo : public TF_DetailGrid5 {
public:
    TF_Nota_Entrada_Detalhe_Anexos_Novo(ui::Component* owner, TF_Nota_Entrada_Detalhe_Novo& nota);

    std::string arquivoAnexado;   // the full path of the chosen file, empty when none
    ui::OpenDialog* OpenDialogAnexo;
    void B_AnexoClick();

private:
    void FormShow();
    void B_NovoClick();

    TF_Nota_Entrada_Detalhe_Novo& nota_;
    ui::DbEdit* edtArquivo;
    ui::DbMemo* edtDescricao;
    ui::Button* B_Anexo;
};
