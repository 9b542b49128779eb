#pragma once
// "Valores não retidos por Processos Administrativos/Judiciais": the values of one item not
// withheld for social security because of a process, principal ('P') or additional ('A').
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_Nota_Entrada_Detalhe_Item_Processos : public TF_Single_Form5 {
public:
    TF_Nota_Entrada_Detalhe_Item_Processos(ui::Component* owner, double codigoEmpresa, const std::string& tipo,
                                           double sequencialItemEntrada);

    data::Query* qryItemProcesso;
    data::UpdateSql* updItemProcesso;
    data::DataSource* dsItemProcesso;
    ui::Panel* pnlBotoes;
    ui::Button *b_add_obj_custo_empenho, *b_exc_obj_custo_empenho;
    ui::Grid* grdProcessos;

    void FormShow();
    void B_SairClick();
    void b_add_obj_custo_empenhoClick();
    void b_exc_obj_custo_empenhoClick();
    // The process of the current row, from the company's suspensions; a cancelled choice drops the row's edit.
    void PesquisaProcesso();
    double valorTotalDosProcessos();

    double FSequencialItemEntrada, FCodigoEmpresa;
    std::string FTipo;
};
