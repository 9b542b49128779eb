#pragma once
// One freight payment of a load list for its transport documents: who pays, at sight or
// deferred, the contract value with its components and instalments, and the payee's bank,
// PIX key or payment institution.
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Faturamento_Detalhe_Romaneio;

class TF_Faturamento_Detalhe_RomaneioPagamentoFrete : public TF_DetailGrid5 {
public:
    TF_Faturamento_Detalhe_RomaneioPagamentoFrete(ui::Component* owner, TF_Faturamento_Detalhe_Romaneio& detalhe);

private:
    TF_Faturamento_Detalhe_Romaneio& detalhe_;
    data::Query& P() const { return *MainTable; }
    bool editandoPagamento() const;

    ui::DbEdit *edtResponsavel, *edtValorTotal, *edtCNPJ, *edtBanco, *edtAgencia, *edtDigito, *edtChavePix,
        *edtValorContrato, *edtValorAdiantamento;
    ui::Button *btnResponsavel, *btnBanco;
    ui::DbLabel *lblFantasia, *lblNomeBanco;
    ui::DbLookupCombo *cmbTipo, *cmbAntecipacao;
    ui::DbCheckBox *chkAltoDesempenho, *chkPermiteAntecipar;
    ui::PageControl* PageControl1;
    ui::TabSheet *tabComponentes, *tabParcelas;
    ui::Grid *grdComponentes, *grdParcelas;
    ui::Button *btnAddComponente, *btnModComponente, *btnExcComponente, *btnAddParcela, *btnModParcela, *btnExcParcela;

    data::Query *Q_Tipo, *QR_AntecipacaoParcela;
    data::DataSource *DS_Tipo, *DS_AntecipacaoParcela;
    data::Query* Q_ComponentesPagFrete;
    data::UpdateSql* UPD_ComponentesPagFrete;
    data::DataSource* DS_ComponentesPagFrete;
    data::Query* Q_InformacoesPagPrazo;
    data::UpdateSql* UPD_InformacoesPagPrazo;
    data::DataSource* DS_InformacoesPagPrazo;

    void FormShow();
    void FormClose(ui::CloseAction& action);
    void ResponsavelExit();
    void btnResponsavelClick();
    void BancoExit();
    void btnBancoClick();
    void DadosBancariosExit(ui::DbEdit* edit);
    void CNPJExit();
    void TipoPagamentoChange();
    void RegraAdiantamento();
    void AbreDetalhes();
    void Q_InformacoesPagPrazoBeforePost();
    // The component and instalment lists: add (after saving the payment), change and delete.
    void Componente(int operacao);
    void Parcela(int operacao);
};
