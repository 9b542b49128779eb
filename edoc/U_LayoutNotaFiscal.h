#pragma once
// "Layout Nota Fiscal": the invoice print layouts that users design and keep in the
// database (KALDO_FIS.LAYOUT_NOTA_FISCAL), their record window with the designer, and the
// paper form of the printer that the layouts print on.
#include <memory>
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "framework/bases/U_EntryGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_LayoutNotaFiscalDetalhe;

class TF_LayoutNotaFiscal : public TF_EntryGrid5 {
public:
    explicit TF_LayoutNotaFiscal(ui::Component* owner);
    TF_LayoutNotaFiscalDetalhe* F_LayoutNotaFiscalDetalhe = nullptr;

    void FormCreate();
    void FormShow();
    void B_NovoClick();
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void MainTableAfterInsert(data::Dataset& q);
    // Registers the paper form (`ax` by `ay` centimetres) with the current printer, replacing
    // one of the same name, and selects it for the printer's next jobs.
    void SetCustomForm(const std::string& FormName, int ax, int ay);
};

// The designer: the template as its text, with the fields of the layout's pipelines.
class TF_GeradorRelatorios : public ui::Form {
public:
    TF_GeradorRelatorios(ui::Component* owner, report::Report& relatorio, std::string pipeline);
    ui::Memo* MemoModelo;
    ui::Memo* MemoCampos;
    ui::Button *B_Salvar, *B_Fechar;
    report::Report& CurrentReport;
    bool modificado() const;
    // Applies the edited text to the report; rtl::Exception when it is not a template.
    void aplica();
    std::function<void()> onSalvar;

private:
    std::string original_, pipeline_;
};

class TF_LayoutNotaFiscalDetalhe : public TF_DetailGrid5 {
public:
    explicit TF_LayoutNotaFiscalDetalhe(ui::Component* owner);

    ui::DbEdit *edtCodigo, *edtDescricao;
    ui::GroupBox* gbLayout;
    ui::Button* B_AbrirArquivo;
    data::Query *Q_NotaFiscal, *Q_ItemNota, *Q_Imprime_Comprovante_Retencao, *ppQ_Reports;
    data::UpdateSql* ppUpd_Reports;
    data::DataSource *DS_NotaFiscal, *DS_ItemNota, *DS_Imprime_Comprovante_Retencao;
    std::unique_ptr<report::Report> CurrentReport;
    std::unique_ptr<report::DatasetPipeline> RBpp_NotaFiscal, RBpp_ItemNota, RBpp_Imprime_Comprovante_Retencao;
    std::string templateName;

    void B_AbrirArquivoClick();
    void DesignReport();
    void LoadReport();
    void NewReport();
    void DestroiFonteDados();
    void AtualizaQuerysReport();
    // The designer's close: false keeps it open.
    bool DesignerClose(TF_GeradorRelatorios& designer);
    void salvaModelo(TF_GeradorRelatorios& designer);
};
