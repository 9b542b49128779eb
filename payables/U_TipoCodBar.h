#pragma once
// A bank's bar-code types and their field layouts: "Tipo de CodBar" edits a type and lists
// its fields, "Detalhes Pagamento Eletrônico" edits one field (a range of the code and the
// modality column that receives it), and a dialog copies a type to another bank.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "framework/bases/U_Filtro.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Config_Boleto;

namespace pagar {
// Whether another type of the bank is its default.
bool ExisteTipoCodBarPadrao(const data::Value& banco, const data::Value& tipo);
// Whether the name is a column of the payment modality table.
bool CampoModalidadeValido(const std::string& nome);
} // namespace pagar

class TF_TipoCodBar : public TF_DetailGrid2 {
public:
    // lista: the bank's types (the bank record window's list).
    TF_TipoCodBar(ui::Component* owner, data::Query& lista);
    data::Query* Q_ConfigBoleto;

private:
    void FormShow();
    void ReabreLeiaute();
    void ChamaCadastroConfigBoleto(ui::Button* botao);

    data::Query& lista_;
    data::UpdateSql* Upd_ConfigBoleto;
    data::DataSource* DS_ConfigBoleto;
    ui::DbEdit* DBEdit2;
    ui::Button *B_Adiciona, *B_Modifica, *B_Exclui;
    TF_Config_Boleto* F_Config_Boleto = nullptr;
};

class TF_Config_Boleto : public TF_DetailGrid2 {
public:
    TF_Config_Boleto(ui::Component* owner, data::Query& campos);

private:
    void FormShow();
    void CampoExit();
    void PesquisaCampoClick();

    data::Query& campos_;
    ui::DbEdit* edtCampo;
    ui::Button* btnPesquisaCampo;
};

class TF_Copia_Config_Boleto : public TFilter {
public:
    TF_Copia_Config_Boleto(ui::Component* owner, long long codigoBancoOrigem, long long idTipoCodBarOrigem,
                           const std::string& bancoOrigem, const std::string& tipoOrigem);

private:
    void BancoExit();
    void PesquisaBancoClick();
    void OKClick();

    long long codigoBancoOrigem_, idTipoCodBarOrigem_;
    ui::Edit* edtBancoDestino;
    ui::Label* lblNomeBancoDestino;
    ui::Button* btnPesquisaBanco;
};
