#pragma once
// "Banco": the bank registry as the payment modality window reaches it. The list shows the
// banks; "Detalhes do Banco" edits one: its identity, electronic-payment settings, cheque
// page and the bar-code types that decode its boletos.
#include "framework/bases/U_DetailGrid.h"
#include "framework/bases/U_EntryGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Banco_Detalhe;
class TF_TipoCodBar;
class TF_Banco_Detalhe_Extrato_Bancario;

class TF_Banco : public TF_EntryGrid2 {
public:
    explicit TF_Banco(ui::Component* owner);
    void B_AlteraClick() override;
    void B_ExcluiClick() override;

    data::Query* Q_Banco;
    data::DataSource* DS_Banco;

private:
    void FormCreate();
    void FormDestroy();
    void B_NovoClick();

    data::UpdateSql* Upd_Banco;
    ui::Grid* DBGrid1;
    TF_Banco_Detalhe* F_Banco_Detalhe = nullptr;
};

class TF_Banco_Detalhe : public TF_DetailGrid2 {
public:
    TF_Banco_Detalhe(ui::Component* owner, TF_Banco& lista);
    // Whether an account of an agency of the bank has homologated boleto settings.
    static bool BancoPossuiHomologacao(const data::Value& banco);
    void HabilitaCamposBanco(bool habilita);

private:
    void FormShow();
    void CodigoBancoExit();
    void IspbKeyPress(char32_t& key);
    void SalvaBancoAntes();
    void AdicionaTipoClick();
    void ModificaTipoClick();
    void ExcluiTipoClick();
    void CopiaTipoClick();
    template <class Dialogo> void MostraCheque();
    void MenuDaGrade(ui::Grid* grade, const std::string& nome, const std::vector<ui::Button*>& botoes);
    void CriaAbaExtrato(ui::PageControl* paginas);
    void CriaAbaProdutos(ui::PageControl* paginas);
    void AdicionaProdutoClick();
    void ExcluiProdutoClick();

    TF_Banco& lista_;
    ui::DbEdit *DBEdit1, *DBEdit2, *DBEdit3, *edtCodigoIspb;
    ui::DbCheckBox* DBCheckBox1;
    ui::DbComboBox* cmbLeiaute;
    data::Query* Q_TipoCodBar;
    data::DataSource* DS_TipoCodBar;
    data::UpdateSql* Upd_TipoCodBar;
    TF_TipoCodBar* F_TipoCodBar = nullptr;
    data::Query* Q_Extrato;
    data::DataSource* DS_Extrato;
    data::UpdateSql* Upd_Extrato;
    TF_Banco_Detalhe_Extrato_Bancario* F_Banco_Detalhe_Extrato_Bancario = nullptr;
    data::Query* Q_Produto;
    data::UpdateSql* Upd_Produto;
};
