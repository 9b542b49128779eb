/*
 * Edits one component of a freight payment through controls bound to the data source passed to the
 * constructor, so the caller owns the record. The type lookup runs on a query of its own, reopened
 * each time the form is shown. RegraTipo then matches the description box to the type, both on
 * showing and whenever the user picks another type.
 */
#include "billing/U_Faturamento_Detalhe_RomaneioCompPagFrete.h"

TF_Faturamento_Detalhe_RomaneioCompPagFrete::TF_Faturamento_Detalhe_RomaneioCompPagFrete(ui::Component* owner,
                                                                                         data::DataSource* componentes)
    : TF_DetailGrid5(owner) {
    setCaption("Detalhes Componentes do Pagamento do Frete");
    auto* painel = create<ui::Panel>("Panel1", this);
    painel->setAlign(ui::Align::Client);
    Q_Tipo = create<data::Query>("Q_Tipo");
    // DESCRITIVO joins code and text for the combo, so code 99 with text OUTROS reads "99 -
    // OUTROS"; CODIGO is what goes into TIPO_COMPONENTE.
    Q_Tipo->sql = {"/*PRG#4407*/ SELECT CODIGO, DESCRICAO, CODIGO || ' - ' || DESCRICAO DESCRITIVO",
                   "  FROM KALDO_FIS.V_TIPO_COMPONENTE_FRETE ORDER BY CODIGO"};
    DS_Tipo = create<data::DataSource>("DS_Tipo", Q_Tipo);
    create<ui::Label>("lblTipo", painel, "Tipo");
    cmbTipo = create<ui::DbLookupCombo>("cmbTipo", painel);
    cmbTipo->setDataSource(componentes);
    cmbTipo->setDataField("TIPO_COMPONENTE");
    cmbTipo->listSource = DS_Tipo;
    cmbTipo->keyField = "CODIGO";
    cmbTipo->listField = "DESCRITIVO";
    create<ui::Label>("lblValor", painel, "Valor Componente");
    edtValor = create<ui::DbEdit>("edtValor", painel);
    edtValor->setDataSource(componentes);
    edtValor->setDataField("VALOR_COMPONENTE");
    create<ui::Label>("lblDescricao", painel, "Descrição");
    edtDescricao = create<ui::DbEdit>("edtDescricao", painel);
    edtDescricao->setDataSource(componentes);
    edtDescricao->setDataField("DESCRICAO");
    edtDescricao->setMaxLength(60);
    edtDescricao->setEnabled(false);
    onShow = [this] { FormShow(); };
    cmbTipo->onChange = [this] { RegraTipo(); };
}

void TF_Faturamento_Detalhe_RomaneioCompPagFrete::FormShow() {
    TF_DetailGrid5::FormShow();
    Q_Tipo->close();
    Q_Tipo->open();
    // Runs after the types are loaded, so a record opened with type 99 starts with its description
    // enabled.
    RegraTipo();
}

// Only the type "99" (others) takes a description of its own.
void TF_Faturamento_Detalhe_RomaneioCompPagFrete::RegraTipo() {
    bool outros = data::valueAsString(cmbTipo->keyValue()) == "99";
    edtDescricao->setEnabled(outros);
    data::Field* descricao = edtDescricao->field();
    // The clear is limited to Edit and Insert because a dataset that is only browsing does not
    // accept field changes; merely showing a record leaves its stored description alone.
    if (!outros && descricao && !descricao->isNull() &&
        (descricao->dataSet().state() == data::DatasetState::Edit ||
         descricao->dataSet().state() == data::DatasetState::Insert))
        descricao->clear();
}
