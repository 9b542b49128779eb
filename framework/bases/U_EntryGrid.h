#pragma once
// List windows: the rows of one main query in a grid, with buttons to create, change,
// delete, find, filter and print, enabled from the user's permissions.
#include <string>

#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Translation.h"

class TF_FiltroGlobal2;

// What the two list bases share.
class TF_EntryGridBase : public ui::Form {
public:
    ui::ToolBar* ToolBar1;
    ui::Button *B_Novo, *B_Altera, *B_Exclui, *B_Filtro, *B_Print, *B_Sair;
    ui::Menu* PopupMenu1;
    ui::MenuItem *Novo1, *Altera1, *Exclui1, *Filtro1, *Imprime1, *Sair1;
    bool NO_Insert = false, NO_Update = false, NO_Delete = false;
    ui::Grid* Grid = nullptr;
    ui::GridView* cxGridTV = nullptr;
    ui::GridView* cxGridBandTV = nullptr;
    std::string Log_Kaldo;

    void FormCreate();
    void B_SairClick() { close(); }
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    void Novo1Click() { B_Novo->click(); }
    void Altera1Click() { B_Altera->click(); }
    void Exclui1Click() { B_Exclui->click(); }
    void Filtro1Click() { B_Filtro->click(); }
    void Imprime1Click() { B_Print->click(); }
    void Sair1Click() { B_Sair->click(); }

protected:
    explicit TF_EntryGridBase(ui::Component* owner, bool atual);
    void LePermissoes();
    // Builds, previews and frees the listing of the window's grid.
    void Imprime(bool atual, const std::string& prefixo);
};

class TF_EntryGrid5 : public TF_EntryGridBase {
public:
    explicit TF_EntryGrid5(ui::Component* owner);

    ui::Button *B_Localiza, *B_Pesquisa_Principal;
    data::Query* MainTable;
    data::UpdateSql* UPD_MainTable;
    data::DataSource* DS_MainTable;
    data::Query* Q_Criterio_Filtro2;
    data::UpdateSql* Upd_Criterio;
    ui::Translator* siLang_F_EntryGrid5;
    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;

    void FormShow();
    void FormClose(ui::CloseAction& action);
    void FormDestroy();
    void FormKeyPress(char32_t& key);
    void B_PrintClick();
    void B_FiltroClick();
    void B_LocalizaClick();
    void Ativa_Desativa_Botoes();
    void MainTableAfterOpen(data::Dataset&) { Ativa_Desativa_Botoes(); }
    void MainTableAfterPost(data::Dataset&) { Ativa_Desativa_Botoes(); }
    void MainTableAfterDelete(data::Dataset&) { Ativa_Desativa_Botoes(); }
    void CliqueTitulo(ui::GridColumn* Column);
    void CliqueTituloCxGrid(ui::GridView* pGrid, ui::GridColumn* Column);
};

class TF_EntryGrid2 : public TF_EntryGridBase {
public:
    explicit TF_EntryGrid2(ui::Component* owner);

    data::Query* MainTable = nullptr;
    data::Query* MainTableFiltro = nullptr;
    // FormShow opens MainTable; a window whose own search opens it on showing turns this off.
    bool AbreMainTableAoMostrar = true;
    std::string SQL_INICIAL_Filtro;
    std::string ULTIMO_CRITERIO_Filtro;
    std::string ULTIMO_ORDER_BY_Filtro;
    std::string ULTIMA_CONDICAO_EXTRA;
    ui::MenuItem* Permissoes1;

    void FormShow();
    void FormDestroy();
    void FormKeyPress(char32_t& key);
    void B_PrintClick();
    void B_FiltroClick();
    void OnCliqueTitulo(ui::GridColumn* Column);
    void SetMaintableFiltro(data::Query* Query) { MainTableFiltro = Query; }
    std::string GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    std::string GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    void AplicaFiltro(const std::string& Condicao);
    void AtualizaValueFields(const std::string& pChaveUnica);

private:
    void filtra(const std::string& extra, bool oculto);
};

// Title-click sort of the older unit, ascending only; a query of a TF_EntryGrid2's
// filter remembers the order.
void OrdenaGridClausula(ui::Grid* grid, ui::GridColumn* Column);
