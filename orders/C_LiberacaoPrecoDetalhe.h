#pragma once
// The controls of the price-release record window, laid out on the release list's data source.
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TCF_LiberacaoPrecoDetalhe : public TF_DetailGrid5 {
public:
    TCF_LiberacaoPrecoDetalhe(ui::Component* owner, data::DataSource* dados);

    ui::Panel *Panel1, *Panel2, *Panel3;
    ui::DbEdit *DBEdit3, *DBEdit1, *DBEdit5, *DBEdit6, *DBEdit2;
    ui::Button *SpeedButton2, *SpeedButton8, *SpeedButton3, *SpeedButton4, *SpeedButton1;
    ui::DbLabel *DBText3, *DBText1, *DBText5, *DBText6, *DBText2;
    ui::DbCheckBox* ckhLiberarRede;
    ui::DbDateEdit* AdrockDBDateTimeEdit1;
    ui::GroupBox* gbAcordoComercial;   // "Acordo Comercial"
    ui::Label *lblDescontoFixo, *lblValorTabela;
    ui::CheckBox* chkDescontoAcrescido;
    ui::DbEdit* DBEdit9;
    ui::DbLabel *DBText4, *DBText8, *DBText7;
    ui::DbEdit *DBEdit4, *DBEdit8, *DBEdit7;
    ui::DbCheckBox *DBChk_VendaLiberada, *cxDBCheckBox1, *AdrockDBCheckBox1;
    data::Query* qryAcordoComercial;
};
