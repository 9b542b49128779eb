#pragma once
// Print windows (preview and print buttons guarded against a second click, export of a
// query to a spreadsheet and of a report to PDF) and consult windows.
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/Query.h"
#include "platform/print/Page.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Translation.h"

// The click guard of the two print bases.
struct GuardaBotoes {
    bool BotaoClicado = false;
    ui::Notify EventoVisualizaFilho, EventoImprimeFilho;
    void instala(ui::Form& f, ui::Button* visualiza, ui::Button* imprime);
};

class TF_Print_Form5 : public ui::Form, public GuardaBotoes {
public:
    explicit TF_Print_Form5(ui::Component* owner);
    ui::ToolBar* ToolBar1;
    ui::Button *B_Visualiza, *B_Imprime, *B_Exportar, *B_Envia, *B_Sair;
    ui::PrintDialog* PrintDialog1;
    ui::Translator* siLang_F_Print_Form5;

    void FormCreate();
    void FormShow() {}
    void FormKeyPress(char32_t& key);
    void B_VisualizaClick() {}
    void B_ImprimeClick() {}
    void B_ConfiguraClick() { PrintDialog1->execute(); }
    void B_SairClick() { close(); }
    void ToolButton6Click() { close(); }

    // Shows a report (or a dot-matrix job) in the report viewer.
    void Preview(ui::Component* Sender, report::Report& Report);
    void Preview(ui::Component* Sender, const print::Job& Job);
    void exportar_relatorio(data::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas);
    void exportar_excel2(data::Query& Q_Registro, const std::string& caminho);
    void exportar_pdf(report::Report& ppRelatorio, const std::string& caminho);
    void exportar_excel(data::Query& Q_Registro, const std::string& caminho, int NumeroTotalColunas);
    void AbrePlanilha(const std::string& arquivo);
};

class TF_Print_Form : public ui::Form, public GuardaBotoes {
public:
    explicit TF_Print_Form(ui::Component* owner);
    ui::ToolBar* ToolBar1;
    ui::Button *B_Visualiza, *B_Imprime, *B_Sair;
    ui::PrintDialog* PrintDialog1;
    ui::Menu* PopupMenu1;
    ui::MenuItem *Visualiza1, *Imprime1, *Sair1;

    void FormCreate();
    void FormShow();
    void FormKeyPress(char32_t& key);
    void B_VisualizaClick() {}
    void B_ImprimeClick() {}
    void B_ConfiguraClick() { PrintDialog1->execute(); }
    void B_SairClick() { close(); }
};

class TF_Consult_Form5 : public TF_Single_Form5 {
public:
    explicit TF_Consult_Form5(ui::Component* owner);
    ui::Button *B_Localiza, *b_detalhe, *b_imprime, *b_grafico;
    ui::PrintDialog* PrintDialog1;
    void B_LocalizaClick() { setActiveControl(nullptr); }
    void CliqueTitulo(ui::GridColumn* Column);
};

class TF_Consult_Form : public TF_Single_Form {
public:
    explicit TF_Consult_Form(ui::Component* owner);
    ui::Button *b_legenda, *b_grafico, *b_detalhe, *b_imprime;
    ui::PrintDialog* PrintDialog1;
};

class TF_RelatorioExportar : public TF_Consult_Form5 {
public:
    explicit TF_RelatorioExportar(ui::Component* owner);
    ~TF_RelatorioExportar() override;
    ui::Label *Label_Formato, *Label_Caminho;
    ui::ComboBox* cxComboFormaExportar;
    ui::Edit* caminho;
    ui::Button* b_arquivo;
    ui::SaveDialog* SaveDialog1;
    data::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;
    TF_Print_Form5* Exportador = nullptr;

    void b_arquivoClick();
    void SalvarClick();
};
