#pragma once
// The report viewer: the pages of a banded report or of a dot-matrix job, with page
// navigation, zoom, print and export to PDF.
#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "platform/print/Page.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"

enum class ZoomPreview { LarguraPagina, PaginaInteira, Percentual };

// Draws one page (0-based) of a report or a job as encoded image bytes (PNG) at a scale
// (1 = 96 dots per inch); the renderer installs it, without one the viewer shows no image.
using ImagemPagina =
    std::function<std::vector<unsigned char>(const report::Document*, const print::Job*, int pagina, double escala)>;

class TF_Preview : public ui::Form {
public:
    explicit TF_Preview(ui::Component* owner);

    ui::ToolBar* ToolBar1;
    ui::Button *B_Sair, *B_Imprime, *B_Exportar;
    ui::Panel *Panel_Paginacao, *Panel_Zoom, *Panel_Status;
    ui::Button *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6;
    ui::NumberEdit* NumEdit1;
    ui::ComboBox* AdrockComboBox1;
    ui::Label* L_Status;
    ui::Image* ppViewer1;          // the current page
    ui::Menu* PopupMenu1;
    ui::MenuItem *Imprime1, *IrPagina1, *Zoom1, *Sair1;
    ui::SaveDialog* SaveDialog1;
    bool Executed = false;
    // The zoom the viewer opens with (the listings open on the whole page).
    ZoomPreview ZoomInicial = ZoomPreview::LarguraPagina;
    // The pages were printed or exported from the viewer.
    bool Impresso = false;

    // Shows the report (owned by the caller) modally.
    void Execute(report::Report& Report);
    // Shows the pages of a dot-matrix job.
    void Execute(const print::Job& job);

    // The viewer: produced pages, the current page (0-based), zoom and scroll position.
    const report::Document* Documento() const { return doc_.get(); }
    const print::Job* Trabalho() const { return job_; }
    int PageCount() const;
    int Pagina() const { return pagina_; }
    ZoomPreview ModoZoom() const { return modo_; }
    int Percentual() const { return percentual_; }
    int RolagemVertical() const { return rolagemV_; }
    int RolagemHorizontal() const { return rolagemH_; }
    int RolagemMaxima() const;
    static constexpr int PassosPagina = 40;   // scroll steps of a page at page width

    static void setImagemPagina(ImagemPagina f);
    void GotoPage(int numero);                 // 1-based, kept inside the report
    void ProduzRelatorio();
    // Writes the pages as PDF; ".pdf" is added only to a name without an extension.
    void ExportaPDF(const std::string& caminho);

    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int& key, ui::ShiftState shift);
    void AdrockComboBox1Change();
    void B_ImprimeClick();
    void B_ExportarClick();

private:
    void setPagina(int p);
    void desenha();
    report::Report* report_ = nullptr;
    const print::Job* job_ = nullptr;
    std::unique_ptr<report::Document> doc_;
    int pagina_ = 0;
    ZoomPreview modo_ = ZoomPreview::LarguraPagina;
    int percentual_ = 100;
    int rolagemV_ = 0, rolagemH_ = 0;
};
