/*
 * Builds a form that lists the rows of an inconsistency table in a grid and prints them as a
 * report. One query feeds both: the grid through a data source, the report through a pipeline. The
 * constructor creates the controls, lays out the report and wires the handlers. FormCreate then
 * prepares the company and period texts, which are copied into the page header when a report run
 * starts.
 */
#include "framework/shell/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/report/Output.h"
#include "platform/ui/Driver.h"
#include "platform/rtl/Format.h"

#include <algorithm>

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(ui::Component* owner)
    : TF_Single_Form5(owner) {
    setName("F_ProcessarContabilizacaoInconsistencia");
    setCaption("Inconsistências Contábeis");
    maximizeIcon = true;

    B_Imprime = create<ui::Button>("B_Imprime", ToolBar1, "&Imprime");
    B_Imprime->setHint("Imprimir o relatório");
    B_Imprime->setShowHint(true);
    Panel1 = create<ui::Panel>("Panel1", this);
    Panel1->setAlign(ui::Align::Client);

    // The description comes twice: DESCRICAO, cut to its first 250 characters, for the grid
    // column, and the whole DESCRICAO_ERRO, through I.*, for the report's memo. Dropping I.* would
    // leave the memo and the other columns without their fields.
    Q_Inconsistencia = create<data::Query>("Q_Inconsistencia", "Data_Base");
    Q_Inconsistencia->sql = {"SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO",
                             "  FROM KALDO_FIS.INCONSISTENCIA_CONTABILIZACAO I",
                             " ORDER BY I.DATA, I.ESPECIE"};
    DS_Inconsistencia = create<data::DataSource>("DS_Inconsistencia", Q_Inconsistencia);

    cxGrid1 = create<ui::Grid>("cxGrid1", Panel1);
    cxGrid1->setAlign(ui::Align::Client);
    cxGrid1->setDataSource(DS_Inconsistencia);
    ui::GridView* v = cxGrid1->view();
    v->showFooter = true;
    cxGrid1DBTableView1CODIGO_EMPRESA = v->addColumn("CODIGO_EMPRESA", "Empresa");
    // Counts rows; the company codes are not added up.
    cxGrid1DBTableView1CODIGO_EMPRESA->footerKind = ui::SummaryKind::Count;
    cxGrid1DBTableView1CODIGO_EMPRESA->footerFormat = "Total:,0";
    v->addColumn("DATA", "Data");
    v->addColumn("CHAVE", "Chave");
    v->addColumn("ESPECIE", "Espécie");
    v->addColumn("DOCUMENTO", "Documento");
    v->addColumn("DESCRICAO", "Descrição");

    // Both objects must exist before CriaRelatorio, which dereferences Relatorio and stores
    // Q_Relatorio as its pipeline.
    Relatorio = create<report::Report>("Relatorio");
    Q_Relatorio = create<report::DatasetPipeline>("Q_Relatorio", *Q_Inconsistencia);
    CriaRelatorio();

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    created();
}

void TF_ProcessarContabilizacaoInconsistencia::CriaRelatorio() {
    report::Report& r = *Relatorio;
    r.title = "Relação Inconsistências Contabilização";
    r.page = report::PageSetup::a4();
    // A4 is 210 mm wide, so two side margins of 6.35 leave 197.3: the title and the columns use
    // 197 of it.
    r.page.marginLeft = r.page.marginRight = r.page.marginTop = 6.35;
    r.page.marginBottom = 19.05;
    r.pipeline = Q_Relatorio;

    report::Band& h = r.addBand(report::BandKind::PageHeader, "ppHeaderBand1", 30);
    report::Item& titulo = h.label("ppLabel1", 0, 0, 197, 7, "Relação Inconsistências Contabilização");
    titulo.font.size = 14;
    titulo.font.bold = true;
    titulo.align = report::Align::Center;
    h.label("ppLabel2", 0, 9, 20, 5, "Empresa:");
    // The pointer is kept for RelatorioBeforePrint while more labels join this band, so it relies
    // on the band not moving its items.
    pplbEmpresa = &h.label("pplbEmpresa", 21, 9, 120, 5, "");
    h.label("ppLabel3", 0, 15, 20, 5, "Período:");
    pplbPeriodo = &h.label("pplbPeriodo", 21, 15, 120, 5, "");
    // Each heading shares its left and width with the detail item below it, so a column is moved
    // in both bands. Columns are one unit apart: Empresa ends at 18, Espécie starts at 19.
    h.label("ppLabel4", 0, 23, 18, 5, "Empresa");
    h.label("ppLabel5", 19, 23, 20, 5, "Espécie");
    h.label("ppLabel6", 40, 23, 25, 5, "Documento");
    h.label("ppLabel7", 66, 23, 80, 5, "Descrição");
    h.label("ppLabel8", 147, 23, 20, 5, "Data");
    h.label("ppLabel9", 168, 23, 29, 5, "Chave");

    report::Band& d = r.addBand(report::BandKind::Detail, "ppDetailBand1", 5);
    d.dataText("ppDBText1", 0, 0, 18, 5, "CODIGO_EMPRESA");
    d.dataText("ppDBText2", 19, 0, 20, 5, "ESPECIE");
    d.dataText("ppDBText5", 40, 0, 25, 5, "DOCUMENTO");
    report::Item memo;
    memo.kind = report::ItemKind::Memo;
    memo.name = "ppDBMemo1";
    memo.left = 66;
    memo.width = 80;
    memo.height = 5;
    memo.field = "DESCRICAO_ERRO";
    d.add(memo);
    d.dataText("ppDBText3", 147, 0, 20, 5, "DATA", "dd/mm/yyyy");
    d.dataText("ppDBText4", 168, 0, 29, 5, "CHAVE");

    report::Band& f = r.addBand(report::BandKind::PageFooter, "ppFooterBand1", 8);
    f.label("ppLabel10", 0, 1, 100, 5, "Brenvo");
    report::Item emissao;
    emissao.kind = report::ItemKind::SysData;
    emissao.sysData = report::SysDataKind::Date;
    emissao.name = "ppSystemVariable1";
    emissao.text = "Emissão: ";
    emissao.left = 110;
    emissao.top = 1;
    emissao.width = 45;
    emissao.height = 5;
    f.add(emissao);
    // The copy keeps the kind, top and height of the date item; what differs is set again. It
    // starts at 160, clear of the date, which ends at 110 + 45 = 155.
    report::Item pagina = emissao;
    pagina.sysData = report::SysDataKind::PageNumber;
    pagina.name = "ppSystemVariable2";
    pagina.text = "Pag.: ";
    pagina.left = 160;
    pagina.width = 37;
    f.add(pagina);

    r.beforeStart = [this](report::Report&) { RelatorioBeforePrint(); };
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    TF_Single_Form5::FormCreate();
    data::Value empresa = U_KALDO::CurrentCompany();
    // A null company is looked up as code 0.
    sEmpresaContabil = U_KALDO::RazaoSocialEmpresa(empresa.isNull() ? 0 : data::valueAsInteger(empresa));
    std::string hoje = rtl::dateToStr(U_KALDO::ServerDateTime());
    // Both ends of the period are the server's date at this moment, read once and not refreshed at
    // printing.
    sPeriodoContabil = hoje + " a " + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() {}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    pplbEmpresa->text = sEmpresaContabil;
    pplbPeriodo->text = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    ui::PrintDialog dlg(nullptr);
    // Cancelling the dialog leaves before the report is run.
    if (!dlg.execute()) return;
    report::Document doc = Relatorio->run();
    // The report runs once and the same document is sent for each copy; a count of 0 still prints
    // one.
    for (int i = 0; i < std::max(1, dlg.copies); ++i) report::printDocument(doc, dlg.printer);
}
