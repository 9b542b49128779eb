#pragma once
// "Detalhes Solicitação de Limite de Crédito": one request of the list, with the client's
// credit situation (and his network's, when he has a head office).
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Solicita_Alteracao_Limite_Credito;

class TF_Solicita_Alteracao_Limite_Credito_Detalhe : public TF_DetailGrid5 {
public:
    TF_Solicita_Alteracao_Limite_Credito_Detalhe(ui::Component* owner, TF_Solicita_Alteracao_Limite_Credito& lista);

    ui::Label *lblCodigo, *lblCGC, *lblRazaoSocial, *lblNomeFantasia;
    ui::DbEdit *DBE_Codigo, *DBE_CGC, *DBE_RazaoSocial, *DBE_NomeFantasia, *DBE_ValorSolicitado;
    ui::Button* B_ProcuraCliente;
    ui::DbMemo* DBM_Motivo;
    ui::GroupBox* gbSolicitacao;   // "Esta Solicitação"
    ui::Label *lblSituacao, *lblSolicitadoPor, *lblAprovadoPor, *lblOrigem;
    ui::GroupBox* gbSituacaoCliente;   // "Situação do Cliente"
    ui::Panel *pnlCliente, *pnlRede;   // the "Cliente" and "Rede" columns
    ui::Label *lblSaldo, *lblDebito, *lblLimiteCredito, *lblTolerancia, *lblLimitePedido, *lblPedidosPendentes;
    ui::Label *lblSaldoRede, *lblDebitoRede, *lblLimiteCreditoRede, *lblToleranciaRede, *lblLimitePedidoRede,
        *lblPedidosPendentesRede;
    ui::Label* lblDescricaoSituacao;
    data::Query* Q_Situacao_Cliente;
    data::DataSource* DS_Solicitacao;

    // A new request of the client with this origin, the client fixed (the order window's path).
    void DadosCliente(const double& ACodigoCliente, const std::string& AOrigem);
    void ConfiguraMascaraValorSolicitado();
    void FormShow();
    void FormClose(ui::CloseAction& action);
    void DBE_CodigoExit();
    void B_ProcuraClienteClick();
    void Q_Situacao_ClienteAfterOpen();

private:
    void ConfiguraTipoPessoa(const std::string& tipo);
    TF_Solicita_Alteracao_Limite_Credito& lista_;
};
