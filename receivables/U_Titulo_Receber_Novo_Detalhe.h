#pragma once
// "Detalhes do Título a Receber", as far as its "Boleto" tab goes: the boletos filed for the
// title, newest first, with "Visualiza", "Envia", "Atualizar", "Substituir" and
// "Complementar".
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto.h"

class TF_Titulo_Receber_Novo_Detalhe : public TF_Single_Form5 {
public:
    explicit TF_Titulo_Receber_Novo_Detalhe(ui::Component* owner);

    // The title shown (the titles list's CHAVE).
    void setChave(double chave);
    double chave() const { return CHAVE; }

    ui::Panel* Panel_Cabecalho;
    ui::Label *lblTitulo, *lblCliente;
    ui::PageControl* PageControl1;
    ui::TabSheet* TabSheetBoleto;
    ui::Grid* grdBoleto;
    ui::Panel* pnlBotoesBoleto;
    ui::Button *btnVisualizaBoleto, *btnEnvia, *btnNovoBoleto, *btnSubstituirBoleto, *btnComplementar;
    data::Query *qryTituloReceberBoleto, *Q_Titulo, *Q_Baixa, *Q_InstrucaoValor, *Q_VerficaConversao,
        *Q_ParametrosVenda;
    data::DataSource* DS_TituloReceberBoleto;

    // The titles list's batch, the boleto dialog already shown in it, a homologation problem.
    bool ImpressaoBoletoPelaTelaTituloReceber = false;
    EscolhasLoteBoleto lote;

    void VerificaSituacaoNota(double titulo);
    void HabilitaBotoesBoletoAutorizacao();
    void btnVisualizaBoletoClick();
    void btnEnviaClick();
    void btnNovoBoletoClick();
    void btnSubstituirBoletoClick();
    void btnComplementarClick();

private:
    double CHAVE = 0;
    void FormShow();
    void reabreBoletos();
    bool temBoleto() const { return qryTituloReceberBoleto->active() && !qryTituloReceberBoleto->isEmpty(); }
    bool temHistorico();
    bool origemBoleto();
    std::string titulo(const char* campo) const;
};

extern TF_Titulo_Receber_Novo_Detalhe* F_Titulo_Receber_Novo_Detalhe;
