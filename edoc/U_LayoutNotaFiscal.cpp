/*
 * Maintains invoice layouts through three windows: a list, a record window and a template
 * designer. The list creates the record window once and hands it its dataset for inserting,
 * changing and deleting. From there DesignReport loads the stored template into CurrentReport,
 * attaches data sources copied from the invoice console and opens the designer on the template's
 * text. Saving in the designer goes back to the record window, which writes the text through
 * ppQ_Reports. That query is separate from MainTable, so description and template are stored by
 * different statements.
 */
#include "edoc/U_LayoutNotaFiscal.h"

#include "edoc/U_eDoc.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/print/Forms.h"
#include "platform/report/Template.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Grid.h"

using data::Value;
using ui::MsgType;

// The list --------------------------------------------------------------------------------

TF_LayoutNotaFiscal::TF_LayoutNotaFiscal(ui::Component* owner) : TF_EntryGrid5(owner) {
    setCaption("Layout Nota Fiscal");
    // The template column is left out here and in the update below, so saving a description cannot
    // overwrite a template.
    MainTable->sql = {"SELECT L.ID_LAYOUT_NOTA_FISCAL, L.DESCRICAO FROM KALDO_FIS.LAYOUT_NOTA_FISCAL L",
                      " ORDER BY L.DESCRICAO"};
    UPD_MainTable->modifySql = {"UPDATE KALDO_FIS.LAYOUT_NOTA_FISCAL SET DESCRICAO = :DESCRICAO",
                                " WHERE ID_LAYOUT_NOTA_FISCAL = :OLD_ID_LAYOUT_NOTA_FISCAL"};
    UPD_MainTable->insertSql = {"INSERT INTO KALDO_FIS.LAYOUT_NOTA_FISCAL (ID_LAYOUT_NOTA_FISCAL, DESCRICAO)",
                                "VALUES (:ID_LAYOUT_NOTA_FISCAL, :DESCRICAO)"};
    UPD_MainTable->deleteSql = {"DELETE FROM KALDO_FIS.LAYOUT_NOTA_FISCAL",
                                " WHERE ID_LAYOUT_NOTA_FISCAL = :OLD_ID_LAYOUT_NOTA_FISCAL"};
    Grid = create<ui::Grid>("cxGrid1", this);
    Grid->setAlign(ui::Align::Client);
    Grid->setDataSource(DS_MainTable);
    Grid->view()->addColumn("ID_LAYOUT_NOTA_FISCAL", "Código")->readOnly = true;
    Grid->view()->addColumn("DESCRICAO", "Descrição")->readOnly = true;
    cxGridTV = Grid->view();
    // A double click goes through the button, so both ways run the same handler.
    Grid->view()->onDblClick = [this] { B_Altera->click(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Altera->onClick = [this] { B_AlteraClick(); };
    B_Exclui->onClick = [this] { B_ExcluiClick(); };
    MainTable->afterInsert = [this](data::Dataset& q) { MainTableAfterInsert(q); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    created();
}

void TF_LayoutNotaFiscal::FormCreate() {
    TF_EntryGrid5::FormCreate();
    // Created once and owned by the list; the new, change and delete buttons share this instance.
    F_LayoutNotaFiscalDetalhe = new TF_LayoutNotaFiscalDetalhe(this);
}

void TF_LayoutNotaFiscal::FormShow() {
    TF_EntryGrid5::FormShow();
    MainTable->close();
    MainTable->open();
}

void TF_LayoutNotaFiscal::B_NovoClick() { F_LayoutNotaFiscalDetalhe->NovoRegistro(*MainTable); }
void TF_LayoutNotaFiscal::B_AlteraClick() { F_LayoutNotaFiscalDetalhe->AlteraRegistro(*MainTable); }
void TF_LayoutNotaFiscal::B_ExcluiClick() { F_LayoutNotaFiscalDetalhe->ExcluiRegistro(*MainTable, true, ui::Result_Yes); }

void TF_LayoutNotaFiscal::MainTableAfterInsert(data::Dataset& q) {
    // The insert statement takes the id as a parameter, so the key is drawn from the sequence as
    // soon as the row is started.
    q.fieldByName("ID_LAYOUT_NOTA_FISCAL").setInteger(U_KALDO::ProximoSequencial("KALDO_FIS.SQ_LAYOUT_NOTA_FISCAL"));
}

// Deletes the form of that name before adding it, so that a changed size replaces the old one, and
// then selects it. Each side is multiplied by 10000: 21 by 28 becomes 210000 by 280000.
void TF_LayoutNotaFiscal::SetCustomForm(const std::string& FormName, int ax, int ay) {
    print::PaperForms formas;
    // The current printer: the default one (forms of a named printer are kept apart).
    const std::string impressora;
    formas.deleteForm(impressora, FormName);
    formas.addForm(impressora, {FormName, long(ax) * 10000, long(ay) * 10000});
    formas.selectForm(impressora, FormName);
}

// The designer -----------------------------------------------------------------------------

TF_GeradorRelatorios::TF_GeradorRelatorios(ui::Component* owner, report::Report& relatorio, std::string pipeline)
    : ui::Form(owner), CurrentReport(relatorio), pipeline_(std::move(pipeline)) {
    setCaption("Gerador de Relatórios");
    setWindowState(ui::WindowState::Maximized);
    auto* barra = create<ui::ToolBar>("ToolBar1", this);
    B_Salvar = create<ui::Button>("B_Salvar", barra, "&Salvar");
    B_Fechar = create<ui::Button>("B_Fechar", barra, "&Fechar");
    MemoCampos = create<ui::Memo>("MemoCampos", this);
    MemoCampos->setAlign(ui::Align::Right);
    MemoCampos->setReadOnly(true);
    MemoModelo = create<ui::Memo>("MemoModelo", this);
    MemoModelo->setAlign(ui::Align::Client);
    MemoModelo->wordWrap = false;
    // The text as generated from the report is the reference for modificado(), so an untouched
    // designer closes without a question.
    original_ = report::saveTemplate(CurrentReport, pipeline_);
    MemoModelo->setText(original_);
    B_Salvar->onClick = [this] {
        // Applied first: if the text cannot be loaded and this throws, neither the save nor the
        // new reference text is reached.
        aplica();
        if (onSalvar) onSalvar();
        // The saved text becomes the reference, so closing right after a save does not ask again.
        original_ = MemoModelo->text();
    };
    B_Fechar->onClick = [this] { close(); };
}

// Compares texts, not edits: a change typed and then undone counts as unmodified.
bool TF_GeradorRelatorios::modificado() const { return MemoModelo->text() != original_; }

// Loads the edited text into the shared report and takes over the pipeline name it returns. The
// title is remembered beforehand because a template without one could leave it empty.
void TF_GeradorRelatorios::aplica() {
    std::string nome = CurrentReport.title;
    pipeline_ = report::loadTemplate(CurrentReport, MemoModelo->text());
    if (CurrentReport.title.empty()) CurrentReport.title = nome;
}

// The record window --------------------------------------------------------------------------

TF_LayoutNotaFiscalDetalhe::TF_LayoutNotaFiscalDetalhe(ui::Component* owner) : TF_DetailGrid5(owner) {
    setCaption("Detalhes Layout Nota Fiscal");
    auto* ds = create<data::DataSource>("DS_Layout");
    create<ui::Label>("lblCodigo", this, "Código");
    edtCodigo = create<ui::DbEdit>("edtCodigo", this);
    edtCodigo->setReadOnly(true);
    create<ui::Label>("lblDescricao", this, "Descrição");
    edtDescricao = create<ui::DbEdit>("edtDescricao", this);
    edtDescricao->setCharCase(ui::CharCase::Upper);
    // The description is also the key by which ppQ_Reports finds the template.
    edtDescricao->setMaxLength(40);
    gbLayout = create<ui::GroupBox>("gbLayout", this, "Layout");
    B_AbrirArquivo = create<ui::Button>("B_AbrirArquivo", gbLayout, "A&brir Arquivo");
    B_AbrirArquivo->onClick = [this] { B_AbrirArquivoClick(); };
    // Binding waits for the show because the list hands over its dataset after this window is
    // constructed. It precedes the base FormShow, which then finds the fields connected.
    onShow = [this, ds] {
        ds->setDataSet(MainTable);
        edtCodigo->setDataSource(ds);
        edtCodigo->setDataField("ID_LAYOUT_NOTA_FISCAL");
        edtDescricao->setDataSource(ds);
        edtDescricao->setDataField("DESCRICAO");
        TF_DetailGrid5::FormShow();
    };

    // This query and the next get no SQL here; AtualizaQuerysReport copies it each time the
    // designer is opened.
    Q_NotaFiscal = create<data::Query>("Q_NotaFiscal");
    Q_ItemNota = create<data::Query>("Q_ItemNota");
    Q_Imprime_Comprovante_Retencao = create<data::Query>("Q_Imprime_Comprovante_Retencao");
    // The outer joins keep the voucher in the result even if the company's parameters, the
    // supplier or the index are missing.
    Q_Imprime_Comprovante_Retencao->sql = {
        "SELECT C.ID_RELACIONAMENTO_RETENCAO_IVA, C.NUMERO_COMPROVANTE_RETENCAO, C.DATA_PAGAMENTO_FATURA, F.RAZAO_SOCIAL,",
        "       F.CGC, TRUNC(C.CRIACAO_DATA) DATA_COMPROVANTE,",
        "       KALDO_FIS.PKG_COMPROVANTE_RETENCAO_IVA.RETORNA_TITULOS_COMPROVANTE(C.ID_RELACIONAMENTO_RETENCAO_IVA) NUMERO_TITULOS,",
        "       C.VALOR_TRANSACAO, C.IVA_INCLUIDO, C.VALOR_TOTAL_TRANSACAO, C.VALOR_RETENCAO5, C.VALOR_RETENCAO10,",
        "       C.VALOR_TOTAL_RETENCAO, KALDO.EXTENSO_ESPANHOL(C.VALOR_TOTAL_RETENCAO, C.CODIGO_INDICE) VALOR_TOTAL_EXTENSO,",
        "       P.ID_LAYOUT_COMPROVANTE_RETENCAO, P.RETENCAO_ALIQUOTA_5, P.RETENCAO_ALIQUOTA_10, I.CIFRA",
        "  FROM KALDO_FIS.COMPROVANTE_RETENCAO_IVA C",
        "  LEFT JOIN KALDO_FIS.PARAMETRO_RETENCAO_IVA P ON P.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = C.CODIGO_FORNECEDOR",
        "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = C.CODIGO_INDICE",
        " WHERE C.ID_RELACIONAMENTO_RETENCAO_IVA = :ID_RELACIONAMENTO_RETENCAO_IVA"};
    DS_NotaFiscal = create<data::DataSource>("DS_NotaFiscal");
    DS_NotaFiscal->setDataSet(Q_NotaFiscal);
    DS_ItemNota = create<data::DataSource>("DS_ItemNota");
    DS_ItemNota->setDataSet(Q_ItemNota);
    DS_Imprime_Comprovante_Retencao = create<data::DataSource>("DS_Imprime_Comprovante_Retencao");
    DS_Imprime_Comprovante_Retencao->setDataSet(Q_Imprime_Comprovante_Retencao);

    ppQ_Reports = create<data::Query>("ppQ_Reports");
    // The row is found by description, but the update below addresses it by its id.
    ppQ_Reports->sql = {"SELECT * FROM KALDO_FIS.LAYOUT_NOTA_FISCAL L WHERE L.DESCRICAO = :NOME"};
    ppQ_Reports->setCachedUpdates(true);
    ppUpd_Reports = create<data::UpdateSql>("ppUpd_Reports");
    ppUpd_Reports->modifySql = {"UPDATE KALDO_FIS.LAYOUT_NOTA_FISCAL SET LAYOUT = :LAYOUT",
                                " WHERE ID_LAYOUT_NOTA_FISCAL = :OLD_ID_LAYOUT_NOTA_FISCAL"};
    ppQ_Reports->setUpdateObject(ppUpd_Reports);
    // each save of the model is committed at once: the designer waits with nothing held
    ppQ_Reports->afterPost = [](data::Dataset& q) {
        // The order matters: the cached change is first written through ppUpd_Reports, then
        // cleared from the cache, and the transaction is ended last.
        q.applyUpdates();
        q.commitUpdates();
        data::Database::byName("Data_Base").commitActive();
    };
    created();
}

// Opens the designer for the current record, saving a pending insert or edit beforehand. The
// template is read from and written to the stored row, so a new record must exist in the table
// first. Altera then puts the record back into editing.
void TF_LayoutNotaFiscalDetalhe::B_AbrirArquivoClick() {
    if (MainTable && (MainTable->state() == data::DatasetState::Insert || MainTable->state() == data::DatasetState::Edit)) {
        Grava();
        Altera();
    }
    // A blank description is refused because LoadReport searches by it; spaces alone count as
    // blank.
    if (!MainTable || rtl::trim(MainTable->fieldByName("DESCRICAO").asString()).empty()) {
        ui::messageDlg("É necessário preencher o campo Descrição! Por favor, verifique!", MsgType::Error, ui::Buttons_OK);
        return;
    }
    DesignReport();
}

// Replaces the previous report, which is destroyed, with an empty one on a 180 by 180 page. A
// record without a stored template starts from this page.
void TF_LayoutNotaFiscalDetalhe::NewReport() {
    CurrentReport = std::make_unique<report::Report>();
    CurrentReport->page = report::PageSetup::custom(180, 180);
}

void TF_LayoutNotaFiscalDetalhe::DestroiFonteDados() {
    RBpp_NotaFiscal.reset();
    RBpp_ItemNota.reset();
    RBpp_Imprime_Comprovante_Retencao.reset();
}

// The console's invoice and item queries, copied with their parameters' names and types.
void TF_LayoutNotaFiscalDetalhe::AtualizaQuerysReport() {
    // The console is built just to read its query texts. The guard releases it on leaving the
    // method, even if the copying throws.
    auto* console = new TF_eDoc(this);
    struct Libera {
        TF_eDoc* c;
        ~Libera() { c->release(); }
    } libera{console};
    for (auto [destino, origem] : {std::pair{Q_NotaFiscal, console->tela().Q_NotaFiscal},
                                   std::pair{Q_ItemNota, console->tela().Q_ItemNota}}) {
        destino->close();
        destino->sql = origem->sql;
        for (int i = 0; i < origem->params().count(); ++i) {
            const data::QueryParam& p = origem->params()[i];
            // The parameter is found by name, which works because the SQL was copied just before.
            // The type is set here, but no value.
            destino->paramByName(p.name()).setDataType(p.dataType());
        }
    }
    // Each pipeline refers to a query of this window, not of the console, so it stays usable after
    // the console is released.
    RBpp_NotaFiscal = std::make_unique<report::DatasetPipeline>(*Q_NotaFiscal);
    RBpp_ItemNota = std::make_unique<report::DatasetPipeline>(*Q_ItemNota);
    RBpp_Imprime_Comprovante_Retencao = std::make_unique<report::DatasetPipeline>(*Q_Imprime_Comprovante_Retencao);
}

// Prepares report and data sources before loading the template. The old pipelines are dropped
// before their queries are closed and given new SQL. The title is set from the description first,
// so it holds when there is no template to load.
void TF_LayoutNotaFiscalDetalhe::LoadReport() {
    NewReport();
    DestroiFonteDados();
    AtualizaQuerysReport();
    ppQ_Reports->close();
    ppQ_Reports->paramByName("NOME").setString(MainTable->fieldByName("DESCRICAO").asString());
    ppQ_Reports->open();
    templateName = MainTable->fieldByName("DESCRICAO").asString();
    CurrentReport->title = templateName;
    // A record that is missing or has an empty layout keeps the blank page from NewReport.
    if (!ppQ_Reports->isEmpty() && !ppQ_Reports->fieldByName("LAYOUT").isNull())
        report::loadTemplate(*CurrentReport, ppQ_Reports->fieldByName("LAYOUT").asString());
}

// Writes the designer's text to the row LoadReport left open; posting triggers the handler that
// applies and commits it. Without a row nothing is stored.
void TF_LayoutNotaFiscalDetalhe::salvaModelo(TF_GeradorRelatorios& designer) {
    if (ppQ_Reports->isEmpty()) return;
    ppQ_Reports->edit();
    ppQ_Reports->fieldByName("LAYOUT").setString(designer.MemoModelo->text());
    ppQ_Reports->post();
}

// Decides whether the designer may close. Unmodified text closes at once, Cancel keeps the window
// open, No closes without storing, and Yes applies and stores the text.
bool TF_LayoutNotaFiscalDetalhe::DesignerClose(TF_GeradorRelatorios& designer) {
    if (!designer.modificado()) return true;
    if (CurrentReport->title.empty()) CurrentReport->title = templateName;
    ui::ModalResult r = ui::messageDlg("Deseja salvar as alterações?", MsgType::Confirmation, ui::Buttons_YesNoCancel);
    if (r == ui::Result_Cancel) return false;
    if (r == ui::Result_Yes) {
        // Applying before saving means that text the report cannot load throws here and is not
        // stored.
        designer.aplica();
        salvaModelo(designer);
    }
    return true;
}

// The designer works on CurrentReport by reference, so that report must not be replaced while the
// window is open.
void TF_LayoutNotaFiscalDetalhe::DesignReport() {
    LoadReport();
    auto* designer = new TF_GeradorRelatorios(this, *CurrentReport, "RBpp_ItemNota");
    // Releases the designer when the method ends, including by an exception.
    struct Libera {
        TF_GeradorRelatorios* d;
        ~Libera() { d->release(); }
    } libera{designer};
    std::string campos = "RBpp_NotaFiscal, RBpp_ItemNota, RBpp_Imprime_Comprovante_Retencao";
    designer->MemoCampos->setText("Fontes de dados:\n" + campos);
    // Both callbacks hold the designer's pointer, which is valid while they can run because the
    // guard releases it after showModal returns.
    designer->onSalvar = [this, designer] { salvaModelo(*designer); };
    designer->onCloseQuery = [this, designer](bool& pode) { pode = DesignerClose(*designer); };
    // the record's save is ended before the designer waits on the clerk
    data::Database::byName("Data_Base").commitActive();
    designer->showModal();
}
