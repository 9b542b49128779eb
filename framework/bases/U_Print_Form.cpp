/*
 * Supplies the base windows for printing and consulting, the calls that open the viewer, and the
 * exports to PDF and spreadsheet. When a print form is created, its view and print handlers are
 * wrapped in a shared guard that lets one of them run at a time. The export dialog holds the
 * caller's query and report and passes the saving to a print form that it creates for the purpose.
 * Queries, reports and jobs remain the caller's, while the windows opened here are given to
 * release() even when an exception passes through.
 */
#include "framework/bases/U_Print_Form.h"

#include <filesystem>

#include "framework/bases/Clausulas.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/files/Shell.h"
#include "platform/files/XlsxExport.h"
#include "platform/report/Output.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Text.h"

// Replaces both click handlers with guarded versions that call the saved ones. Run it once, after
// the form has assigned its own handlers: a second call would save the guard as if it were the
// form's handler, and the inner guard would then find BotaoClicado set and return without doing
// the work.
void GuardaBotoes::instala(ui::Form& f, ui::Button* visualiza, ui::Button* imprime) {
    ui::processMessages();
    EventoVisualizaFilho = visualiza->onClick;
    EventoImprimeFilho = imprime->onClick;
    // The guard keeps pointers to this object and the form and reads the saved handler at each
    // click, so both must outlive the buttons' use. An empty handler is skipped.
    auto guarda = [this, &f](ui::Notify* evento) {
        return [this, &f, evento] {
            // Taking the focus away first lets the field being edited finish before the report
            // reads its filters. This happens even for a click that is then ignored.
            f.setActiveControl(nullptr);
            if (BotaoClicado) return;
            // The flag is common to both buttons: while a preview is still open from one, a click
            // on the other does nothing.
            BotaoClicado = true;
            // The destructor lowers the flag on every way out; without it, an exception in the
            // report would leave both buttons dead.
            struct Limpa {
                bool& b;
                ~Limpa() { b = false; }
            } limpa{BotaoClicado};
            if (*evento) (*evento)();
        };
    };
    visualiza->onClick = guarda(&EventoVisualizaFilho);
    imprime->onClick = guarda(&EventoImprimeFilho);
    BotaoClicado = false;
}

// ---------------------------------------------------------------- current print base

TF_Print_Form5::TF_Print_Form5(ui::Component* owner) : ui::Form(owner) {
    setCaption("Relatorio");
    borderStyle = ui::BorderStyle::Single;
    minimizeIcon = maximizeIcon = false;
    position = ui::FormPosition::ScreenCenter;
    setKeyPreview(true);
    ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
    B_Visualiza = create<ui::Button>("B_Visualiza", ToolBar1, "&Visualiza");
    B_Visualiza->setHint("Exibir o relatório em vídeo");
    B_Imprime = create<ui::Button>("B_Imprime", ToolBar1, "&Imprime");
    B_Imprime->setHint("Imprimir o relatório");
    B_Exportar = create<ui::Button>("B_Exportar", ToolBar1, "E&xportar");
    B_Exportar->setHint("Exportar");
    B_Exportar->setVisible(false);
    B_Envia = create<ui::Button>("B_Envia", ToolBar1, "&Envia");
    B_Envia->setHint("Enviar E-mail");
    B_Envia->setVisible(false);
    B_Sair = create<ui::Button>("B_Sair", ToolBar1, "&Sair");
    B_Sair->setHint("Fechar a janela");
    PrintDialog1 = create<ui::PrintDialog>("PrintDialog1");
    siLang_F_Print_Form5 = create<ui::Translator>("siLang_F_Print_Form5");
    siLang_F_Print_Form5->addCaption(this, {"Relatorio", "Reporte", "Report"});
    siLang_F_Print_Form5->addCaption(B_Visualiza, {"&Visualiza", "&Ver", "&View"});
    siLang_F_Print_Form5->addCaption(B_Imprime, {"&Imprime", "&Imprime", "&Print"});
    siLang_F_Print_Form5->addCaption(B_Envia, {"&Envia", "&Envia", "&Send"});
    siLang_F_Print_Form5->addCaption(B_Sair, {"&Sair", "&Salir", "E&xit"});
    B_Sair->onClick = [this] { B_SairClick(); };
    onCreate = [this] { FormCreate(); };
    onKeyPress = [this](char32_t& k) { FormKeyPress(k); };
}

// The handlers found on the buttons at this moment are the ones that get guarded. A handler
// assigned to them later replaces the guard.
void TF_Print_Form5::FormCreate() { instala(*this, B_Visualiza, B_Imprime); }
void TF_Print_Form5::FormKeyPress(char32_t& key) { enterAsTab(key, true); }

void TF_Print_Form5::Preview(ui::Component*, report::Report& Report) {
    auto* p = new TF_Preview(ui::application());
    // Execute blocks until the viewer closes, and the local object then releases it, also when
    // running the report throws.
    struct Libera {
        TF_Preview* p;
        ~Libera() { p->release(); }
    } libera{p};
    p->Execute(Report);
}

void TF_Print_Form5::Preview(ui::Component*, const print::Job& Job) {
    auto* p = new TF_Preview(ui::application());
    struct Libera {
        TF_Preview* p;
        ~Libera() { p->release(); }
    } libera{p};
    p->Execute(Job);
}

void TF_Print_Form5::exportar_relatorio(data::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas) {
    auto* e = new TF_RelatorioExportar(ui::application());
    struct Libera {
        TF_RelatorioExportar* e;
        ~Libera() { e->release(); }
    } libera{e};
    // The dialog reads these pointers when the user saves, so they must be set before showModal
    // and stay valid until it returns.
    e->Q_Registro = Q_Registro;
    e->ppRelatorio = ppRelatorio;
    e->NumeroTotalColunas = NumeroTotalColunas;
    e->showModal();
}

void TF_Print_Form5::AbrePlanilha(const std::string& arquivo) {
    if (!files::openFile(arquivo))
        ui::messageBox("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes "
                       "softwares estão instalado!",
                       ".:: Advertência ::.", ui::MsgType::Warning);
}

// Writes every field of every record to a workbook, typing each cell by the field's data type, and
// then offers to open it. A failure anywhere in building or writing the file ends in one message
// and skips that offer. The query is walked from first to last and is left at its end.
void TF_Print_Form5::exportar_excel2(data::Query& Q_Registro, const std::string& caminho) {
    try {
        files::Grid g;
        g.sheetName = "Relatório";
        g.emptySheetsAfter = 1;
        for (data::Field* f : Q_Registro.fields()) g.columns.push_back({f->displayLabel(), {}, 0});
        for (Q_Registro.first(); !Q_Registro.eof(); Q_Registro.next()) {
            std::vector<data::Value> linha;
            // The order of the tests decides how empty fields come out: numbers are tested before
            // isNull and so give 0, while an empty date or text stops at isNull and stays blank.
            for (data::Field* f : Q_Registro.fields()) {
                // numbers as numbers (an empty one is 0), dates as dates, the rest as shown
                if (f->dataType() == data::FieldType::Float || f->dataType() == data::FieldType::Currency)
                    linha.emplace_back(f->asFloat());
                else if (f->dataType() == data::FieldType::Integer) linha.emplace_back(f->asInteger());
                else if (f->isNull()) linha.emplace_back();
                else if (f->dataType() == data::FieldType::Date || f->dataType() == data::FieldType::DateTime)
                    linha.emplace_back(f->asDateTime());
                else linha.emplace_back(f->displayText());
            }
            g.rows.push_back(std::move(linha));
        }
        files::exportXlsx(g, caminho);
    } catch (const std::exception&) {
        ui::messageDlg("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.",
                       ui::MsgType::Information, ui::Buttons_OK);
        return;
    }
    // Asked outside the try block, so trouble in opening the file is not reported as a failed
    // export.
    if (ui::messageBox("Exportação concluída! \r\nDeseja visualizar a planilha?", ".:: Processo Concluído ::.",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes)
        AbrePlanilha(caminho);
}

namespace {
// A path where nothing exists yet needs no question; otherwise only Yes lets the export go on.
bool sobrescreve(const std::string& caminho) {
    if (!std::filesystem::exists(caminho)) return true;
    return ui::messageDlg("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?",
                          ui::MsgType::Warning, ui::Buttons_YesNo) == ui::Result_Yes;
}
} // namespace

// The overwrite question comes before run(), so a refusal costs no report run. Errors are not
// caught here and reach the caller, who then sees no success message.
void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const std::string& caminho) {
    if (!sobrescreve(caminho)) return;
    report::exportPdf(ppRelatorio.run(), caminho);
    ui::messageDlg("Relatório exportado com sucesso", ui::MsgType::Information, ui::Buttons_OK);
}

void TF_Print_Form5::exportar_excel(data::Query& Q_Registro, const std::string& caminho, int NumeroTotalColunas) {
    if (!sobrescreve(caminho)) return;
    // Zero means all fields. Any other count is capped by the query: 12 requested of 8 fields
    // gives 8, which keeps field(i) in range.
    int n = NumeroTotalColunas ? std::min(NumeroTotalColunas, Q_Registro.fieldCount()) : Q_Registro.fieldCount();
    files::Grid g;
    {
        // The inner block ends the busy cursor before the file is written and the message appears.
        ui::BusyCursor espera;
        for (int i = 0; i < n; ++i) {
            const std::string& nome = Q_Registro.field(i).displayLabel();
            g.columns.push_back({nome, {}, double(nome.size() + 3)});
        }
        for (Q_Registro.first(); !Q_Registro.eof(); Q_Registro.next()) {
            std::vector<data::Value> linha;
            for (int i = 0; i < n; ++i) {
                data::Field& f = Q_Registro.field(i);
                std::string t = f.asString();
                double num;
                rtl::DateTime d;
                // Here the displayed type follows the value's text, not the field type: a text
                // field holding "123" is written as a number. The null test comes first, so an
                // empty number stays blank, unlike in exportar_excel2.
                if (f.isNull()) linha.emplace_back();
                else if (ui::text::parseNumber(t, num)) linha.emplace_back(f.asFloat());
                else if (rtl::tryStrToDateTime(t, d)) linha.emplace_back(f.asDateTime());
                else linha.emplace_back(t);
                auto& c = g.columns[size_t(i)];
                // Widths only grow. A header of 4 characters starts at 7; a value of 12 raises it
                // to 17, and a later one of 15 still fits and changes nothing.
                if (c.width < double(t.size())) c.width = double(t.size() + 5);
            }
            g.rows.push_back(std::move(linha));
        }
    }
    files::exportXlsx(g, caminho);
    ui::messageDlg("Relatório exportado com sucesso", ui::MsgType::Information, ui::Buttons_OK);
}

// ---------------------------------------------------------------- older print base

TF_Print_Form::TF_Print_Form(ui::Component* owner) : ui::Form(owner) {
    setCaption("Relatorio");
    borderStyle = ui::BorderStyle::Single;
    position = ui::FormPosition::ScreenCenter;
    setKeyPreview(true);
    ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
    B_Visualiza = create<ui::Button>("B_Visualiza", ToolBar1, "&Visualiza");
    B_Visualiza->setHint("Exibe o relatório no vídeo");
    B_Imprime = create<ui::Button>("B_Imprime", ToolBar1, "&Imprime");
    B_Imprime->setHint("Imprime o relatório");
    B_Sair = create<ui::Button>("B_Sair", ToolBar1, "&Sair");
    B_Sair->setHint("Fecha a tela");
    PrintDialog1 = create<ui::PrintDialog>("PrintDialog1");
    PopupMenu1 = create<ui::Menu>("PopupMenu1");
    Visualiza1 = PopupMenu1->addItem("Visualiza1", "&Visualiza", ui::shortCut('L', ui::ssCtrl));
    Imprime1 = PopupMenu1->addItem("Imprime1", "&Imprime", ui::shortCut('P', ui::ssCtrl));
    Sair1 = PopupMenu1->addItem("Sair1", "&Sair", ui::key::Escape);
    setPopupMenu(PopupMenu1);
    B_Sair->onClick = [this] { B_SairClick(); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onKeyPress = [this](char32_t& k) { FormKeyPress(k); };
}

// Uses the same guard as the current print base, so derived forms must have their click handlers
// in place by now.
void TF_Print_Form::FormCreate() { instala(*this, B_Visualiza, B_Imprime); }

void TF_Print_Form::FormShow() {
    // Both buttons depend on the one "print" permission, looked up under the form's own name. A
    // derived form is therefore checked under whatever name it carries, and again each time it is
    // shown.
    B_Imprime->setEnabled(U_KALDO::VerificaPermissao("print", name()));
    B_Visualiza->setEnabled(U_KALDO::VerificaPermissao("print", name()));
}

void TF_Print_Form::FormKeyPress(char32_t& key) { enterAsTab(key, false); }

// ---------------------------------------------------------------- consult windows

TF_Consult_Form5::TF_Consult_Form5(ui::Component* owner) : TF_Single_Form5(owner) {
    maximizeIcon = true;
    B_Localiza = create<ui::Button>("B_Localiza", ToolBar1, "&Localizar");
    B_Localiza->setHint("Localiza um registro");
    b_detalhe = create<ui::Button>("b_detalhe", ToolBar1, "&Detalhes");
    b_detalhe->setHint("Exibir detalhes do item selecionado");
    b_imprime = create<ui::Button>("b_imprime", ToolBar1, "&Imprime");
    b_imprime->setHint("Imprimir os dados da consulta");
    b_grafico = create<ui::Button>("b_grafico", ToolBar1, "&Gráfico");
    b_grafico->setHint("Exibir o gráfico da consulta");
    // Stays hidden unless a window that has a chart makes it visible.
    b_grafico->setVisible(false);
    PrintDialog1 = create<ui::PrintDialog>("PrintDialog1");
    B_Localiza->onClick = [this] { B_LocalizaClick(); };
}

void TF_Consult_Form5::CliqueTitulo(ui::GridColumn* Column) {
    // A grid with no query behind it gives null, and the click on the title is then ignored.
    if (data::Query* q = bases::QueryDaGrade(Column->view())) bases::OrdenaPorCampo(*q, Column->fieldName, true);
}

TF_Consult_Form::TF_Consult_Form(ui::Component* owner) : TF_Single_Form(owner) {
    maximizeIcon = true;
    b_legenda = create<ui::Button>("b_legenda", ToolBar1, "&Legenda");
    b_legenda->setVisible(false);
    b_grafico = create<ui::Button>("b_grafico", ToolBar1, "&Gráfico");
    b_grafico->setHint("Exibe gráfico");
    b_grafico->setVisible(false);
    b_detalhe = create<ui::Button>("b_detalhe", ToolBar1, "&Detalhes");
    b_detalhe->setHint("Exibe detalhes");
    b_imprime = create<ui::Button>("b_imprime", ToolBar1, "&Imprime");
    b_imprime->setHint("Imprime os dados");
    PrintDialog1 = create<ui::PrintDialog>("PrintDialog1");
}

// ---------------------------------------------------------------- export dialog

TF_RelatorioExportar::TF_RelatorioExportar(ui::Component* owner) : TF_Consult_Form5(owner) {
    setCaption("Exportar");
    Label_Formato = create<ui::Label>("Label_Formato", this, "Formato");
    cxComboFormaExportar = create<ui::ComboBox>("cxComboFormaExportar", this);
    cxComboFormaExportar->style = ui::ComboStyle::DropDownList;
    cxComboFormaExportar->setItems({"Excel", "PDF"});
    Label_Caminho = create<ui::Label>("Label_Caminho", this, "Caminho");
    caminho = create<ui::Edit>("caminho", this);
    b_arquivo = create<ui::Button>("b_arquivo", this);
    SaveDialog1 = create<ui::SaveDialog>("SaveDialog1");
    SaveDialog1->defaultExt = "xlsx";
    // The dialog reuses the consult window's toolbar: the locate button becomes Save, and its
    // click handler is replaced below, so the inherited search no longer runs from it.
    B_Localiza->setCaption("&Salvar");
    B_Localiza->setHint("Salvar");
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);
    B_Localiza->onClick = [this] { SalvarClick(); };
    b_arquivo->onClick = [this] { b_arquivoClick(); };
    // The handler set by the base class is copied before being replaced and is called first.
    // Assigning onCreate without this copy would lose the base window's own preparation; onShow
    // below follows the same pattern.
    auto criacao = onCreate;
    onCreate = [this, criacao] {
        if (criacao) criacao();
        Exportador = new TF_Print_Form5(ui::application());
    };
    auto mostra = onShow;
    onShow = [this, mostra] {
        if (mostra) mostra();
        // Every showing starts with Excel selected, whatever was chosen before.
        cxComboFormaExportar->setItemIndex(0);
    };
}

TF_RelatorioExportar::~TF_RelatorioExportar() {
    // The helper form is owned by the application, not by this dialog, so it has to be released
    // here. It is null if onCreate never ran and nothing was saved.
    if (Exportador) Exportador->release();
}

void TF_RelatorioExportar::b_arquivoClick() {
    // Cancelling the file dialog keeps the path already typed.
    if (SaveDialog1->execute()) caminho->setText(SaveDialog1->fileName);
}

// Drops the focus so that a path still being typed is complete, then insists on a path before
// exporting. The helper form is created here if onCreate has not done so.
void TF_RelatorioExportar::SalvarClick() {
    setActiveControl(nullptr);
    if (caminho->text().empty()) {
        ui::messageDlg("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!",
                       ui::MsgType::Information, ui::Buttons_OK);
        if (caminho->canFocus()) caminho->setFocus();
        return;
    }
    if (!Exportador) Exportador = new TF_Print_Form5(ui::application());
    // Each format depends on its own source. PDF without a report does nothing and does not fall
    // back to Excel, and Excel without a query does nothing either.
    if (cxComboFormaExportar->text() == "PDF") {
        if (ppRelatorio) Exportador->exportar_pdf(*ppRelatorio, caminho->text() + ".pdf");
    } else if (Q_Registro) {
        Exportador->exportar_excel2(*Q_Registro, caminho->text());
    }
}
