/*
 * Builds one client-aligned panel that shows an instalment's due date and value for editing, both
 * bound to the data source the caller hands in.
 */
#include "billing/U_Faturamento_Detalhe_RomaneioInfoPagPrazo.h"

TF_Faturamento_Detalhe_RomaneioInfoPagPrazo::TF_Faturamento_Detalhe_RomaneioInfoPagPrazo(ui::Component* owner,
                                                                                         data::DataSource* parcelas)
    : TF_DetailGrid5(owner) {
    setCaption("Detalhes Informações do Pagamento a Prazo");
    auto* painel = create<ui::Panel>("Panel1", this);
    painel->setAlign(ui::Align::Client);
    create<ui::Label>("lblVencimento", painel, "Vencimento");
    edtVencimento = create<ui::DbDateEdit>("edtVencimento", painel);
    // Both controls take the same source, so they follow the same current row; the field names
    // must match columns of the dataset behind it.
    edtVencimento->setDataSource(parcelas);
    edtVencimento->setDataField("DATA_VENCIMENTO");
    create<ui::Label>("lblValorParcela", painel, "Valor Parcela");
    edtValorParcela = create<ui::DbEdit>("edtValorParcela", painel);
    edtValorParcela->setDataSource(parcelas);
    edtValorParcela->setDataField("VALOR_PARCELA");
}
