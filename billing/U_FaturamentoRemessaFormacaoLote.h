#pragma once
// Ties of an export order's items to the shipment invoice that sent the goods for batch
// formation, with the export registration number.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Grid.h"

class TF_FaturamentoRemessaFormacaoLote : public TF_Single_Form5 {
public:
    explicit TF_FaturamentoRemessaFormacaoLote(ui::Component* owner);
    double FSequencialRomaneio = 0;

private:
    double FSequencialPedido = 0, FSequencialPedidoOLD = 0, FIDNotaFiscal = 0, FIDNotaFiscalOld = 0, FNumeroNFe = 0,
           FNumeroNFeOld = 0;
    ui::Label *lblRomaneio, *lblCliente, *lblDestinatario;
    ui::Edit *edtPedido, *edtNFeLote, *edtNumeroRE;
    ui::Button *btnPedido, *btnNFeLote, *B_Confirmar, *B_Cancelar;
    ui::Panel* pnlAguarde;
    ui::Grid* grdItens;
    data::Query* Q_Itens;
    data::UpdateSql* UPD_Itens;
    data::DataSource* DS_Itens;

    void FormShow();
    void edtPedidoExit();
    void btnPedidoClick();
    void btnNFeLoteClick();
    void edtNFeLoteExit();
    void edtNumeroREExit();
    void Q_ItensBeforePost();
    void B_ConfirmarClick();
    double numero(ui::Edit* e) const;
};
