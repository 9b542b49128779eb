#pragma once
// "Emissão de Manifesto Carga ": the cargo manifests of a company by situation, and the
// record window "Manifesto Carga Detalhe" that loads a freight bill's invoices onto one.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "framework/bases/U_EntryGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_ManifestoCargaDetalhe;

class TF_ManifestoCarga : public TF_EntryGrid2 {
public:
    explicit TF_ManifestoCarga(ui::Component* owner);

    ui::DbLookupCombo* cbEmpresa;
    ui::CheckBox *cbGeradas, *cbImpressos, *cbCancelados;
    ui::Grid* DBGrid1;
    ui::Button *B_Liberar, *B_Cancelar;
    data::Query Q_ManifestoCarga;
    data::UpdateSql UPD_ManifestoCarga;
    data::DataSource DS_ManifestoCarga;
    data::Query* Q_Empresa;
    data::DataSource* DS_Empresa;
    // 1 while the freight-bill list starts a manifest for its current bill.
    int frete = 0;
    data::Value NumeroFrete;

    // What the freight-bill list's "&Manifesto" does: company, freight mode and a new manifest.
    void IniciaManifestoFrete(double empresa, const data::Value& numeroFrete);
    void Atualizar();
    void B_AlteraClick() override;
    void Novo();
    void Q_ManifestoCargaAfterInsert();
    void Q_ManifestoCargaBeforePost();
    void Q_ManifestoCargaAfterScroll();
    void B_CancelarClick();
    void B_LiberarClick();
};

class TF_ManifestoCargaDetalhe : public TF_DetailGrid2 {
public:
    explicit TF_ManifestoCargaDetalhe(TF_ManifestoCarga* lista);

    TF_ManifestoCarga* Lista;
    ui::DbEdit *DBNumEdit1, *DBNumEdit2;
    ui::DbDateEdit* DBDateEdit1;
    ui::DbMemo* DBMemo1;
    ui::Button *SpeedButton1, *SpeedButton2, *b_Exclui;
    ui::Grid* DBGrid1;
    data::Query Q_ManifestoCargaItem;
    data::UpdateSql UPD_ManifestoCargaItem;
    data::DataSource DS_ManifestoCargaItem;
    data::Query *Q_Numero, *Q_PesquisaNotas, *Q_Pesquisa;
    std::string notas;

    void FormShow();
    void AbreItens();
    void SpeedButton1Click();
    void DBNumEdit2Exit();
    void CarregaNotas();
    void b_ExcluiClick();

private:
    void LeFrete();
    void AbrePesquisa();
};
