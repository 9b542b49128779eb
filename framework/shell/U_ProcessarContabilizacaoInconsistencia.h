/*
 * Declares the form that shows the inconsistencies in a grid and prints them from the same query.
 */
#pragma once
// The list of accounting inconsistencies recorded after a failed posting, with its report.
#include <memory>
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(ui::Component* owner);

    ui::Button* B_Imprime;
    ui::Panel* Panel1;
    data::Query* Q_Inconsistencia;
    data::DataSource* DS_Inconsistencia;
    ui::Grid* cxGrid1;
    ui::GridColumn* cxGrid1DBTableView1CODIGO_EMPRESA;

    report::Report* Relatorio;
    report::DatasetPipeline* Q_Relatorio;
    // Header labels created empty by CriaRelatorio and owned by the report's band; they are filled
    // at the start of each run.
    report::Item* pplbEmpresa;
    report::Item* pplbPeriodo;

    // Set by FormCreate and read at each report start, so a value assigned in between is what gets
    // printed.
    std::string sEmpresaContabil;
    std::string sPeriodoContabil;

    void FormCreate();
    void FormShow();
    void B_ImprimeClick();
    void RelatorioBeforePrint();

private:
    // Called once by the constructor, after the report and its pipeline are created.
    void CriaRelatorio();
};
