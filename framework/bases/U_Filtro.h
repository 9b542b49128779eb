#pragma once
// Filter and parameter dialogs: the criterion builder of the older list windows, the
// criteria grid of the current ones, and the two bases of small parameter dialogs.
#include <string>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

class TFilter5 : public ui::Form {
public:
    explicit TFilter5(ui::Component* owner);
    ui::ToolBar* ToolBar1;
    ui::Button *SpeedButton2, *SpeedButton1;
    void SpeedButton2Click();
    void SpeedButton1Click();
    void FormKeyPress(char32_t& key);
};

class TFilter : public ui::Form {
public:
    explicit TFilter(ui::Component* owner);
    ui::ToolBar* ToolBar1;
    ui::Button *B_OK, *B_Cancela;
    // Both close the dialog without a result: the subclass keeps what the user chose.
    void B_OKClick();
    void B_CancelaClick();
    void FormKeyPress(char32_t& key);
};

// A parameter of the list window's query kept while a filter is built.
struct ParametroFiltro {
    data::Value valor;
    std::string nome;
    data::FieldType tipo = data::FieldType::Unknown;
};

class TF_FiltroGlobal : public ui::Form {
public:
    explicit TF_FiltroGlobal(ui::Component* owner);

    ui::PageControl* PageControl1;
    ui::TabSheet *TabCriterio, *TabClassificacao;
    ui::ComboBox* ListFieldWhere;
    ui::Memo* MemoWhere;
    ui::Button *B_Limpar, *B_Restaurar;
    ui::GroupBox* Operadores;
    ui::Button *B_Igual, *B_Diferente, *B_Menor, *B_Maior, *B_MenorIgual, *B_MaiorIgual, *B_AbreP, *B_FechaP, *B_E,
        *B_OU, *B_Iniciado, *B_Contendo, *B_Finalizado, *B_Periodo;
    ui::ComboBox *ListFieldOrder, *ListFieldOrderSelect;
    ui::Button *B_Adiciona, *B_Remove;
    ui::CheckBox* ckDesc;
    ui::ToolBar* ToolBar1;
    ui::Button *B_OK, *B_Cancela;
    data::Query* Query1;

    std::string SQL_MAINTABLE;
    std::string CONDICAO_EXTRA;
    std::string ResultCommand;
    int ParametersCount = 0;
    std::vector<ParametroFiltro> ParametersValues;

    std::string Filtro(data::Query& MainTable, bool Oculto);
    std::string Expressao(const std::string& titulo, const std::string& operador);
    std::string ExpressaoLike(int opcao);
    // A typed value as a parameter of the criterion (":PFILTRO_VALOR_n", its value added to
    // ParametersValues): a date or a number of the field's type, refused with a message when
    // it is none; text as typed.
    std::string FormataValor(const std::string& valor);
    std::string ParametroDigitado(const data::Value& valor, data::FieldType tipo);
    // The sort list as comma text, and set from it.
    std::string OrdemCommaText() const;
    void SetOrdemCommaText(const std::string& texto);

    void B_OKClick();
    void B_AdicionaClick();
    void B_RemoveClick();

private:
    void acrescenta(const std::string& s);
    data::Query* MTable = nullptr;
    std::string StrWhere;
};

class TF_FiltroGlobal2 : public ui::Form {
public:
    explicit TF_FiltroGlobal2(ui::Component* owner);

    data::Query* Q_Criterio;
    data::UpdateSql* Upd_Criterio;
    data::DataSource* DS_Criterio;
    ui::Grid* DBCtrlGrid1;
    ui::DbComboBox *DBComboBox3, *DBComboBox1, *DBComboBox2;
    ui::DbEdit *DBEdit1, *DBEdit2;
    ui::Panel* DBNavigator1;
    ui::Button *DBNavigator1Insert, *DBNavigator1Delete;
    ui::ToolBar* ToolBar1;
    ui::Button *B_OK, *B_Cancela;
    data::Query* QryTeste;
    bool OK = false;
    std::string CampoDefault;

    void Filtro(data::Query& MTable);
    void DBEdit1Click();
    void DBEdit2Click();

private:
    struct Valor {
        std::string nome;
        data::Value valor;
    };
    bool monta(data::Query& MTable, std::vector<std::string>& L, std::vector<Valor>& valores);
    std::vector<ParametroFiltro> ParametersValues;
};

// The criteria query of the current list window and of its filter dialog.
void CriaQueryCriterio(data::Query& q, data::UpdateSql& upd);
// Empties the target and copies every row of the source by position.
void CopiaCriterios(data::Dataset& origem, data::Dataset& destino);
