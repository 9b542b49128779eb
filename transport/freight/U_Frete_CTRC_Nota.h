#pragma once
// "Frete CTRC - Notas Fiscais Transportadas": one invoice a freight bill transports, an own
// or third party's NF-e or a printed model 1A invoice.
#include "framework/bases/U_DetailGrid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Fretes_CTRC_Detalhe;

class TF_Frete_CTRC_Nota : public TF_DetailGrid2 {
public:
    explicit TF_Frete_CTRC_Nota(TF_Fretes_CTRC_Detalhe* detalhe);

    TF_Fretes_CTRC_Detalhe* Detalhe;
    ui::DbRadioGroup* rgEspecie;
    ui::Panel *pnlNFe, *pnlPropria, *pnlTerceiros, *pnl1A;
    ui::DbCheckBox* cbPropria;
    ui::DbEdit *DBEditNotaSaida, *DBEditChave;
    ui::Button* b_nota_saida;
    ui::Label* lblChaveAcesso;

    void FormShow();
    void MostraPaineis();
    void LimparCampos();
    void b_nota_saidaClick();
    void DBEditNotaSaidaExit();
};
