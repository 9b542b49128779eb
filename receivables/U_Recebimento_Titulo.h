#pragma once
// "Liquidação de Títulos": settles open receivable titles of one client during a return.
// The chosen settlement type's kind decides the step: one title directly ('D', 'F', 'N'),
// or a batch of selected titles ('B', 'C', 'V'). Lines are prepared in the user's work
// table WORK_RECEBIMENTO; nothing here commits (the return flow owns the transaction).
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Grid.h"

class TF_Recebimento_Titulo : public TF_Single_Form {
public:
    explicit TF_Recebimento_Titulo(ui::Component* owner);

    // Set by the opener.
    bool devolucao = false;
    bool devolucao_integral = false;
    // The open-titles query of the return flow (columns and parameters of Q_Titulo_Aberto).
    std::string sql_titulos_abertos;
    int empresa = 0, local = 0;   // 0 = any

    ui::PageControl* PageControl1;
    ui::TabSheet* TabSheet1;
    ui::TabSheet* TabSheet2;
    ui::DateEdit* DataBase;
    ui::Edit* Edit2;
    ui::Label* Label2;
    ui::Edit* Edit_Mes;
    ui::Button* b_executa;
    ui::Edit* Edit3;
    ui::Label* Label4;
    ui::Button* b_baixar;
    ui::Button* b_detalhes;
    ui::Grid* DBGrid3;
    data::Query* Q_Titulo_Aberto;
    data::DataSource* DS_Titulo_Aberto;
    data::Query* Q_Recebimento_Titulo;   // the lines of the run, with their titles and accounts
    data::DataSource* DS_Recebimento_Titulo;
    std::string sql_anterior;

    std::string v_tipo_baixa;
    int permite_cancelar = 0;

    ui::ComboBox* ComboBox1;
    ui::Button* b_cliente;
    ui::Button* b_tipobaixa;

    // The return wizard's opening: one client, everything but the settlement locked; shown modally.
    void AbreDevolucao(long long cliente, bool integral);

    void b_executaClick();
    void Reativa_Sql();
    void Edit3Exit();
    void b_baixarClick();
    void b_detalhesClick();
    void b_tipobaixaClick();
    void ComboBox1Change();

private:
    void FormShow();
    void PageControl1Change();
    void preparaLinha(bool zerada);
    void baixaDireta();
    void baixaLote();
    void abreLinhas(const std::string& filtro);
    void limpaLinhas();
};

// The open-titles query with the updated values at :data_base, for :empresa and :local (0 = any).
extern const char* const kSqlTitulosAbertos;
