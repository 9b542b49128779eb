#pragma once
// "Solicitação de Limite de Crédito": the requests to change a client's credit limit, by
// period and client; only users allowed to ask for credit may use it.
#include "framework/bases/U_EntryGrid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_Solicita_Alteracao_Limite_Credito_Detalhe;

class TF_Solicita_Alteracao_Limite_Credito : public TF_EntryGrid5 {
public:
    explicit TF_Solicita_Alteracao_Limite_Credito(ui::Component* owner);

    ui::Panel* pnlFiltro;
    ui::DateEdit *edtDataInicial, *edtDataFinal;
    ui::NumberEdit* edtCliente;   // 0: every client
    ui::Button* B_ClienteSolicitaLimite;
    ui::Label* lblNomeCliente;
    ui::Grid* gridManutencaoCredito;
    ui::GridView* gridManutencaoCreditoDBBandedTableView1;
    data::Query* Q_ValidaUsuario;
    TF_Solicita_Alteracao_Limite_Credito_Detalhe* F_Detalhe = nullptr;

    void FormShow();
    void B_NovoClick();
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_LocalizaClick();
    void B_PrintClick();
    void MainTableAfterInsert();
    void edtClienteExit();
    void B_ClienteSolicitaLimiteClick();
    // False (after its message) when the user may not ask for credit.
    bool ValidaPermissaoSolicitacao();
    // The lookup of clients shared with the record window; null when nothing was chosen.
    static data::Value PesquisaCliente();

private:
    void abreLista();
};
