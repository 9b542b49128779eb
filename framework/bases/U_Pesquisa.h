#pragma once
// Lookup dialogs: a modal list of a query's rows that the user narrows by a field, an
// operator and a value, returning a column of the chosen row (null on cancel).
#include <memory>
#include <string>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

enum pgStyle { pgSingle, pgWordSearch };

// A radio button: checking one unchecks the others of the same parent.
class RadioButton : public ui::CheckBox {
public:
    explicit RadioButton(ui::Component* owner);
    void setState(ui::CheckState s) override;
};

// What the current and the older twin share (`atual`: the current dialog).
class TF_PesquisaGlobalBase : public ui::Form {
public:
    data::Query* Query;
    data::DataSource* DataSource1;
    ui::Grid* DBGrid1;
    ui::ToolBar* ToolBar1;
    ui::Button *B_OK, *B_Cancela;
    ui::Panel* Panel1;
    ui::ComboBox *ComboBox1, *ComboBox2;
    ui::Edit* Word_Search;
    RadioButton *RadioMaiuscula, *RadioMinuscula, *RadioIdentico;
    ui::Menu *PopupMenu1, *PopupMenu2;
    ui::MenuItem *Localizar1, *OK1, *Cancela1, *Localizar2;

    // The condition's operator part ending in the search parameter; binds the value.
    std::string Predicado(const std::string& operador, const std::string& valor);
    void Pesquisa();
    void Ordena(ui::GridColumn* Column);
    static constexpr const char* Parametro = "PESQUISA_VALOR";
    // Values of the caller's own parameters in the SQL (by name, without the colon), bound
    // at every opening of the next Open; Open clears them when it returns.
    std::vector<std::pair<std::string, data::Value>> Valores;

protected:
    TF_PesquisaGlobalBase(ui::Component* owner, bool atual);
    data::Value abre(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                     const std::string& OrderField);
    void reabre();
    bool atual_;
    std::string valor_;
};

class TF_PesquisaGlobal5 : public TF_PesquisaGlobalBase {
public:
    explicit TF_PesquisaGlobal5(ui::Component* owner);
    ui::Button* B_Localiza;
    data::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                     const std::string& OrderField);
};

class TF_PesquisaGlobal2 : public TF_PesquisaGlobalBase {
public:
    explicit TF_PesquisaGlobal2(ui::Component* owner);
    ui::Button* B_Pesquisa;
    data::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
};

class TF_PesquisaGlobal : public ui::Form {
public:
    explicit TF_PesquisaGlobal(ui::Component* owner);
    data::Query* Query;
    data::DataSource* DataSource1;
    ui::Grid* DBGrid1;
    ui::ToolBar* ToolBar1;
    ui::Button *B_OK, *B_Cancela;
    ui::Panel* Panel1;
    ui::Label* Label1;
    ui::Edit* Word_Search;
    RadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    ui::Button* B_Pesquisa;
    ui::Menu *PopupMenu1, *PopupMenu2;
    ui::MenuItem *Pesquisar1, *OK1, *Cancela1, *Localizar1;
    int ResultField = 1;
    bool WordSearch = false;

    data::Value Open();
    data::Value GetResults(int index) const;
    void FormShow();
    void Pesquisa();

private:
    void ligaParametro();
    std::vector<data::Value> Results;
};

// The condition's operator part of a search, ending in the search parameter, and in `bind`
// the value to bind for it; an operator the search dialogs do not offer is refused.
std::string PredicadoPesquisa(const std::string& operador, const std::string& valor, std::string& bind);

// Title-click sort of a grid's query alternating ascending and descending.
void OrdenaGridAlternado(ui::Grid* Grid, ui::GridColumn* Column);

struct TParametrosPesquisa {
    std::string Sql;
    int ResultField = 1;
    int DefaultField = 2;
    int DefaultOperator = 3;
    std::string nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public ui::Form {
public:
    explicit TF_PesquisaGlobal5Report(ui::Component* owner);
    TParametrosPesquisa parametrosPesquisa;

    ui::ToolBar* ToolBar1;
    ui::Button *B_OK, *B_Cancela, *B_Localiza;
    ui::Panel* Panel1;
    ui::ComboBox *ComboBox1, *ComboBox2;
    ui::Edit* Word_Search;
    RadioButton *RadioMaiuscula, *RadioMinuscula, *RadioIdentico;
    ui::Panel* pnlAtivo;
    ui::CheckBox *chkAtivos, *chkInativos;
    ui::Panel* pnlMultiplasSelecao;
    ui::Button *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;
    ui::Grid* cxGrid1;
    ui::GridView* cxGrid1DBTableView1;
    std::vector<ui::GridColumn*> Colunas;     // 0 check box, 1..9 data, 10 active
    ui::GridColumn *grdColunSelecionado, *grdAtivo;
    data::Query* Query;
    data::UpdateSql* UPD_Query;
    data::DataSource* DataSource1;
    ui::Menu *PopupMenu1, *PopupMenu2;
    ui::MenuItem *Localizar1, *OK1, *Cancela1, *Localizar2;

    // The chosen key or keys; nullptr when cancelled or when the dialog could not open.
    std::unique_ptr<std::vector<std::string>> Open();
    std::string Predicado(const std::string& operador, const std::string& valor);
    void MontaConsulta();
    void LimpaParametros() { parametrosPesquisa = TParametrosPesquisa{}; }
    void Pesquisa();
    void Marca(int modo);   // 1 all, 0 none, -1 invert

private:
    void desenha(ui::CellDraw& c);
    bool mostrando_ = false;
    std::string valor_;
};

// The instances created at start-up and freed at shut-down (nullptr outside that time).
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

// The start-up instance; where start-up made none (a window of this code opened by a host
// that links it), one owned by the application, made at the first search and kept as the
// instance.
TF_PesquisaGlobal5& PesquisaGlobal5();
TF_PesquisaGlobal2& PesquisaGlobal2();
TF_PesquisaGlobal& PesquisaGlobal();
