#pragma once
// The position dialogs of the bank's cheque drawing: each edits the line and column where one
// part of the cheque is printed, on the bank list's current row (saved with the bank).
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Detalhe_Banco_Cheque : public TF_Single_Form {
public:
    // sufixo: of the LINHA_/COLUNA_ columns ("VALOR", "EXTENSO1", ...).
    TF_Detalhe_Banco_Cheque(ui::Component* owner, data::DataSource* banco, const std::string& titulo,
                            const std::string& sufixo);

protected:
    data::DataSource* banco_;
    ui::Panel* Panel1;
    ui::DbNumberEdit *edtLinha, *edtColuna;

private:
    void FormShow();
    void SairClick();
};

struct TF_Detalhe_Banco_Cheque_Valores : TF_Detalhe_Banco_Cheque {
    TF_Detalhe_Banco_Cheque_Valores(ui::Component* o, data::DataSource* b)
        : TF_Detalhe_Banco_Cheque(o, b, "Detalhes do Valor...", "VALOR") {}
};
struct TF_Detalhe_Banco_Cheque_Extenso : TF_Detalhe_Banco_Cheque {
    TF_Detalhe_Banco_Cheque_Extenso(ui::Component* o, data::DataSource* b)
        : TF_Detalhe_Banco_Cheque(o, b, "Detalhes do Extenso 1...", "EXTENSO1") {}
};
struct TF_Detalhe_Banco_Cheque_Extenso2 : TF_Detalhe_Banco_Cheque {
    TF_Detalhe_Banco_Cheque_Extenso2(ui::Component* o, data::DataSource* b)
        : TF_Detalhe_Banco_Cheque(o, b, "Detalhes do Extenso 2...", "EXTENSO2") {}
};
struct TF_Detalhe_Banco_Cheque_Nominal : TF_Detalhe_Banco_Cheque {
    TF_Detalhe_Banco_Cheque_Nominal(ui::Component* o, data::DataSource* b)
        : TF_Detalhe_Banco_Cheque(o, b, "Detalhes do Nominal...", "NOMINAL") {}
};
struct TF_Detalhe_Banco_Cheque_Data : TF_Detalhe_Banco_Cheque {
    TF_Detalhe_Banco_Cheque_Data(ui::Component* o, data::DataSource* b)
        : TF_Detalhe_Banco_Cheque(o, b, "Detalhes da Cidade e Data...", "DATA") {}
};
// The year also takes how many digits it prints.
struct TF_Detalhe_Banco_Cheque_Ano : TF_Detalhe_Banco_Cheque {
    TF_Detalhe_Banco_Cheque_Ano(ui::Component* o, data::DataSource* b);
};
// The due date also takes the text printed before it.
struct TF_Detalhe_Banco_Cheque_Vencimento : TF_Detalhe_Banco_Cheque {
    TF_Detalhe_Banco_Cheque_Vencimento(ui::Component* o, data::DataSource* b);
};
