/*
 * Shows the pages of a report or of a print job in a modal window and prints or exports them.
 * Execute notes the source and FormShow resets the state; a report is run only when its pages are
 * first needed, by entering the page number, printing or exporting, and Executed records that this
 * has happened. Page changes pass through setPagina, which keeps the number in range, updates the
 * status and redraws through the installed renderer.
 */
#include "framework/bases/U_Preview.h"

#include <algorithm>
#include <filesystem>

#include "platform/print/Output.h"
#include "platform/report/Output.h"
#include "platform/ui/Driver.h"

namespace {
// A function-level static is built on first use, so a renderer can be installed during program
// start-up whatever the initialisation order. All viewers share it.
ImagemPagina& imagemPagina() {
    static ImagemPagina f;
    return f;
}
} // namespace

void TF_Preview::setImagemPagina(ImagemPagina f) { imagemPagina() = std::move(f); }

TF_Preview::TF_Preview(ui::Component* owner) : ui::Form(owner) {
    setCaption("Visualização");
    setWindowState(ui::WindowState::Maximized);
    position = ui::FormPosition::ScreenCenter;
    ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
    B_Sair = create<ui::Button>("B_Sair", ToolBar1, "&Sair");
    B_Sair->setHint("Fechar a janela");
    B_Imprime = create<ui::Button>("B_Imprime", ToolBar1, "&Imprime");
    B_Imprime->setHint("Imprimir o relatório");
    B_Exportar = create<ui::Button>("B_Exportar", ToolBar1, "E&xportar");
    B_Exportar->setHint("Exportar para PDF");
    Panel_Paginacao = create<ui::Panel>("Panel_Paginacao", ToolBar1, "Paginação");
    SpeedButton3 = create<ui::Button>("SpeedButton3", Panel_Paginacao);
    SpeedButton3->setHint("Primeira página");
    SpeedButton4 = create<ui::Button>("SpeedButton4", Panel_Paginacao);
    SpeedButton4->setHint("Página anterior");
    NumEdit1 = create<ui::NumberEdit>("NumEdit1", Panel_Paginacao);
    NumEdit1->setDecimals(0);
    NumEdit1->setDisplayFormat(",0");
    NumEdit1->setAlignment(ui::TextAlign::Center);
    NumEdit1->setHint("Ir para a página ...");
    NumEdit1->setValue(1);
    SpeedButton5 = create<ui::Button>("SpeedButton5", Panel_Paginacao);
    SpeedButton5->setHint("Próxima página");
    SpeedButton6 = create<ui::Button>("SpeedButton6", Panel_Paginacao);
    SpeedButton6->setHint("Última página");
    Panel_Zoom = create<ui::Panel>("Panel_Zoom", ToolBar1, "Zoom");
    AdrockComboBox1 = create<ui::ComboBox>("AdrockComboBox1", Panel_Zoom);
    AdrockComboBox1->style = ui::ComboStyle::DropDownList;
    AdrockComboBox1->setHint("Zoom");
    AdrockComboBox1->setItems({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%",
                               "100%", "150%"});
    ppViewer1 = create<ui::Image>("ppViewer1", this);
    ppViewer1->setAlign(ui::Align::Client);
    ppViewer1->setColor(ui::clWindow);
    Panel_Status = create<ui::Panel>("Panel_Status", this);
    Panel_Status->setAlign(ui::Align::Bottom);
    L_Status = create<ui::Label>("L_Status", Panel_Status, "...");
    PopupMenu1 = create<ui::Menu>("PopupMenu1");
    Imprime1 = PopupMenu1->addItem("Imprime1", "Imprime", ui::shortCut('P', ui::ssCtrl));
    IrPagina1 = PopupMenu1->addItem("IrPagina1", "Ir para página ...", ui::shortCut('G', ui::ssCtrl));
    Zoom1 = PopupMenu1->addItem("Zoom1", "Zoom", ui::shortCut('Z', ui::ssCtrl));
    Sair1 = PopupMenu1->addItem("Sair1", "Sair", ui::key::Escape);
    setPopupMenu(PopupMenu1);
    SaveDialog1 = create<ui::SaveDialog>("SaveDialog1");
    SaveDialog1->defaultExt = "pdf";
    SaveDialog1->filter = "PDF|*.pdf";

    onShow = [this] { FormShow(); };
    B_Sair->onClick = [this] { close(); };
    Sair1->onClick = [this] { close(); };
    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    Imprime1->onClick = [this] { B_ImprimeClick(); };
    B_Exportar->onClick = [this] { B_ExportarClick(); };
    IrPagina1->onClick = [this] { NumEdit1->setFocus(); };
    Zoom1->onClick = [this] { AdrockComboBox1->setFocus(); };
    SpeedButton3->onClick = [this] { setPagina(0); };
    SpeedButton4->onClick = [this] { setPagina(pagina_ - 1); };
    SpeedButton5->onClick = [this] { setPagina(pagina_ + 1); };
    SpeedButton6->onClick = [this] { setPagina(PageCount() - 1); };
    NumEdit1->onEnter = [this] { NumEdit1Enter(); };
    NumEdit1->onExit = [this] { NumEdit1Exit(); };
    NumEdit1->onKeyDown = [this](int& k, ui::ShiftState s) { NumEdit1KeyDown(k, s); };
    AdrockComboBox1->onChange = [this] { AdrockComboBox1Change(); };
}

// Keeps only the address, so the report must stay alive while the viewer can use it. Clearing job_
// and doc_ matters because PageCount and drawing choose their source by which of these is set.
void TF_Preview::Execute(report::Report& Report) {
    report_ = &Report;
    job_ = nullptr;
    doc_.reset();
    showModal();
}

void TF_Preview::Execute(const print::Job& job) {
    report_ = nullptr;
    job_ = &job;
    // Pages left from an earlier report would otherwise take precedence over the job.
    doc_.reset();
    showModal();
}

void TF_Preview::FormShow() {
    Executed = false;
    Impresso = false;
    AdrockComboBox1->setItemIndex(ZoomInicial == ZoomPreview::PaginaInteira ? 1 : 0);
    // An initial zoom of Percentual is treated as page width, matching the combo entry chosen
    // above.
    modo_ = ZoomInicial == ZoomPreview::PaginaInteira ? ZoomPreview::PaginaInteira : ZoomPreview::LarguraPagina;
    pagina_ = 0;
    rolagemV_ = rolagemH_ = 0;
}

// A job already has its pages, so only a report is run. Executed is set after run() returns: if
// the run throws, the next request tries again.
void TF_Preview::ProduzRelatorio() {
    if (report_) doc_ = std::make_unique<report::Document>(report_->run());
    Executed = true;
    setPagina(pagina_);
}

void TF_Preview::NumEdit1Enter() {
    if (!Executed) ProduzRelatorio();
}

// Gives 0 for a report that has not been run yet, whereas a job's pages count from the start.
int TF_Preview::PageCount() const {
    if (doc_) return int(doc_->pages.size());
    if (job_) return int(job_->pages.size());
    return 0;
}

void TF_Preview::setPagina(int p) {
    int n = PageCount();
    // With 5 pages, a request for index 8 gives 4 and one for -1 gives 0, so the navigation
    // buttons need no checks of their own. The inner max keeps the upper bound from falling below
    // 0 when there are no pages, which std::clamp does not permit.
    pagina_ = std::clamp(p, 0, std::max(n - 1, 0));
    NumEdit1->setValue(pagina_ + 1);
    L_Status->setCaption(n ? "Página " + std::to_string(pagina_ + 1) + " de " + std::to_string(n) : "...");
    desenha();
}

void TF_Preview::desenha() {
    if (!imagemPagina() || PageCount() == 0) return;
    // Only the percentage mode scales the image, 25 giving 0.25. The two fitting modes ask for
    // scale 1 and let the control stretch the picture.
    double escala = modo_ == ZoomPreview::Percentual ? percentual_ / 100.0 : 1.0;
    ppViewer1->stretch = modo_ != ZoomPreview::Percentual;
    ppViewer1->picture = imagemPagina()(doc_.get(), job_, pagina_, escala);
    ppViewer1->changed(ui::Prop::Data);
}

void TF_Preview::GotoPage(int numero) { setPagina(numero - 1); }

// The fallback value 1 leads to the first page, since GotoPage subtracts 1 to get the index.
void TF_Preview::NumEdit1Exit() { GotoPage(int(NumEdit1->valueOr(1))); }

int TF_Preview::RolagemMaxima() const {
    switch (modo_) {
    case ZoomPreview::PaginaInteira: return 0;
    case ZoomPreview::LarguraPagina: return PassosPagina;
    // Half of PassosPagina is taken off the zoomed height: 150% gives 60 - 20 = 40 steps, 75%
    // gives 30 - 20 = 10, and 50% or less gives 0.
    case ZoomPreview::Percentual: return std::max(0, PassosPagina * percentual_ / 100 - PassosPagina / 2);
    }
    return 0;
}

// Handles navigation while the page number has the focus. PageUp and PageDown scroll by 10 steps
// and change page only at the edge, arriving at the bottom or the top of the new one; on a whole
// page the maximum is 0, so each press turns the page. Handled keys are set to 0, while others,
// digits included, pass on to the edit.
void TF_Preview::NumEdit1KeyDown(int& key, ui::ShiftState shift) {
    int max = RolagemMaxima();
    switch (key) {
    case ui::key::Enter: NumEdit1Exit(); break;
    case ui::key::PageUp:
        if (rolagemV_ > 0) rolagemV_ = std::max(0, rolagemV_ - 10);
        else if (pagina_ > 0) {
            setPagina(pagina_ - 1);
            rolagemV_ = max;
        }
        break;
    case ui::key::PageDown:
        if (rolagemV_ < max) rolagemV_ = std::min(max, rolagemV_ + 10);
        else if (pagina_ < PageCount() - 1) {
            setPagina(pagina_ + 1);
            rolagemV_ = 0;
        }
        break;
    case ui::key::Home:
        if (shift == ui::ssCtrl) setPagina(0);
        else rolagemV_ = 0;
        break;
    case ui::key::End:
        if (shift == ui::ssCtrl) setPagina(PageCount() - 1);
        else rolagemV_ = max;
        break;
    case ui::key::Left: rolagemH_ = std::max(0, rolagemH_ - 1); break;
    case ui::key::Right: ++rolagemH_; break;
    case ui::key::Up: rolagemV_ = std::max(0, rolagemV_ - 1); break;
    case ui::key::Down: rolagemV_ = std::min(max, rolagemV_ + 1); break;
    default: return;
    }
    key = 0;
}

void TF_Preview::AdrockComboBox1Change() {
    // Matches combo entries 3 to 8 in order, so both lists must change together: entry 6, "75%",
    // reads index 3.
    static const int percentuais[] = {10, 25, 50, 75, 100, 150};
    int i = AdrockComboBox1->itemIndex();
    if (i == 0) modo_ = ZoomPreview::LarguraPagina;
    else if (i == 1) modo_ = ZoomPreview::PaginaInteira;
    else if (i == 2) {
        modo_ = ZoomPreview::Percentual;
        percentual_ = 100;
    } else if (i >= 3 && i <= 8) {
        modo_ = ZoomPreview::Percentual;
        percentual_ = percentuais[i - 3];
    }
    // A smaller zoom has fewer scroll steps; going from page width at step 40 to 75% brings the
    // position back to 10.
    rolagemV_ = std::min(rolagemV_, RolagemMaxima());
    desenha();
    if (NumEdit1->canFocus()) NumEdit1->setFocus();
}

void TF_Preview::B_ImprimeClick() {
    // The report runs before the dialog opens, so cancelling still leaves its pages produced but
    // Impresso unchanged.
    if (!Executed) ProduzRelatorio();
    ui::PrintDialog dlg(nullptr);
    if (!dlg.execute()) return;
    for (int i = 0; i < std::max(1, dlg.copies); ++i) {
        if (doc_) report::printDocument(*doc_, dlg.printer);
        else if (job_) print::sendJob(*job_);
    }
    Impresso = true;
}

void TF_Preview::ExportaPDF(const std::string& caminho) {
    if (!Executed) ProduzRelatorio();
    std::string destino = caminho;
    // The test looks at the last path component only: "rel.v2/vendas" has no extension and becomes
    // "rel.v2/vendas.pdf".
    if (std::filesystem::path(destino).extension().empty()) destino += ".pdf";
    if (doc_) report::exportPdf(*doc_, destino);
    else if (job_) print::exportPdf(*job_, destino);
    Impresso = true;
}

void TF_Preview::B_ExportarClick() {
    SaveDialog1->fileName.clear();
    if (!SaveDialog1->execute()) return;
    ExportaPDF(SaveDialog1->fileName);
}
