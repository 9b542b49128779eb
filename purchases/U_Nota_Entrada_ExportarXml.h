#pragma once
// "Exportar XML": purchase invoices of a company and entry period that have a stored XML,
// whose ticked ones are written as files under the company's base folder.
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Nota_Entrada_ExportarXml : public TF_DetailGrid5 {
public:
    explicit TF_Nota_Entrada_ExportarXml(ui::Component* owner);

    data::Query *Q_Empresa, *Q_Nota_Entrada;
    data::UpdateSql* UPD_Nota_Entrada;
    data::DataSource *DS_Empresa, *DS_Nota_Entrada;
    ui::Panel* pnFiltros;
    ui::DbLookupCombo* Combo_Empresa;
    ui::Label* lbCaminho;
    ui::DateEdit *DataInicialEd, *DataFinalEd;
    ui::Button *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;
    ui::Grid* cxGrid1;
    ui::GridView* cxGrid1DBTableView1;
    ui::Label *lbLegendaAbertas, *lbLegendaAdvertencias, *lbLegendaDivergentes, *lbLegendaCanceladas,
        *lbLegendaDenegadas, *lbLegendaFechadas;

    // The company of the browser and the period of the two edits; the list again.
    void AtualizaDados();
    // "Exportar".
    void B_GravaClick();
    // 1 all, 0 none, -1 inverted.
    void Marca(int modo);

private:
    void reabreNotas(const data::Value& empresa);
    void desenha(ui::CellDraw& c);
};
