#pragma once
// "Distribuição Financeira": one cost line of a payable title: its value, commitment (an
// accounting account with the unified chart), cost object, accounting history and remark.
#include "framework/bases/U_DetailGrid.h"
#include "payables/Satelites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar_Detalhe_Custo : public JanelaCustoTituloPagar {
public:
    TF_Titulo_Pagar_Detalhe_Custo(ui::Component* owner, TF_Titulo_Pagar_Detalhe& editor);
    void verifica_conta_contabil(const data::Value& empenho) override;
    void Grava() override;

private:
    void FormShow();
    void FormClose(ui::CloseAction& action);
    void EmpenhoClick();
    void EmpenhoExit();
    void ObjetoCustoClick();
    void ObjetoCustoExit();
    void HistoricoClick();
    void HistoricoExit();
    void MostraConta();
    // The commitments (or accounts) the line may take; one code when `codigo` is not null.
    std::vector<std::string> SqlEmpenho(const data::Value& codigo) const;
    // The cost objects of the line's commitment the user may take.
    std::vector<std::string> SqlObjetoCusto() const;
    data::Query& linha() const;
    data::Value empresa() const;
    bool editando() const;
    bool devolucao() const;

    TF_Titulo_Pagar_Detalhe& editor_;
    ui::DbEdit *DBEdit1, *edtEmpenho, *edtObjetoCusto, *edtHistorico;
    ui::Button *btnEmpenho, *btnObjetoCusto, *btnHistorico;
    ui::Label *lblEmpenho, *lblConta;
    ui::Panel* pnlHistorico;
    ui::GroupBox* gbDestino;
    data::Query* Q_ContaContabil;
};
