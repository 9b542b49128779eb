#pragma once
// Listing reports: the page frame of the system's reports (logo, title, issue date, page
// number) and the listings built at run time from the columns of a grid.
#include <memory>
#include <optional>
#include <string>

#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Component.h"
#include "platform/ui/Grid.h"

// Positions and widths in screen coordinates (96 per inch), as the frame is designed.
class TF_Relatorio_DefaultBase : public ui::Component {
public:
    report::Report QuickRep;
    report::Band* QRBand2;        // page header
    report::Band* QRBandRodape;   // page footer
    report::Item& QRImage1() { return QRBand2->item("QRImage1"); }
    report::Item& QRLabel1() { return QRBand2->item("QRLabel1"); }
    bool QRImage1Enabled = true;
    long QRImage1Tag = 0;

    // Turns a portrait page to landscape, the frame's title (aligned to its band) and the
    // footer's right part following it; the rules too unless `linhas` is false.
    void Paisagem(bool linhas = true);
    // Loads the company logo once per report.
    void CarregaLogotipo();
    // Lays the report out (the preview and the PDF read the pages).
    report::Document Gera() { return QuickRep.run(); }

protected:
    TF_Relatorio_DefaultBase(ui::Component* owner, bool atual, double alturaCabecalho);
};

class TF_Relatorio_Default5 : public TF_Relatorio_DefaultBase {
public:
    explicit TF_Relatorio_Default5(ui::Component* owner, double alturaCabecalho = 40)
        : TF_Relatorio_DefaultBase(owner, true, alturaCabecalho) {}
};

class TF_Relatorio_Default : public TF_Relatorio_DefaultBase {
public:
    explicit TF_Relatorio_Default(ui::Component* owner, double alturaCabecalho = 40)
        : TF_Relatorio_DefaultBase(owner, false, alturaCabecalho) {}
};

// The column-header and detail bands that CriaRelatorio fills.
struct BandasListagem {
    report::Band* ColumnHeaderBand1 = nullptr;
    report::Band* DetailBand1 = nullptr;
    std::unique_ptr<report::DatasetPipeline> pipeline;
    int colunas = 0;
    // Adds one column; false when it does not fit even on a landscape page. The title takes
    // the data's alignment unless it is given its own.
    bool adiciona(TF_Relatorio_DefaultBase& r, const std::string& titulo, const std::string& campo, int largura,
                  report::Align alinhamento, std::optional<report::Align> alinhamentoTitulo = std::nullopt);
    bool liga(TF_Relatorio_DefaultBase& r, data::Dataset* ds);
};

class TF_Listagem5 : public TF_Relatorio_Default5, public BandasListagem {
public:
    explicit TF_Listagem5(ui::Component* owner);
    void CriaRelatorio(ui::Grid* Grid);
    void CriaRelatorio(ui::GridView* cxGridTV);
    void CriaRelatorioBandado(ui::GridView* cxGridBDTV);
    // The visible columns, their widths scaled so that together they fill the page's printable
    // width as it is set when called.
    void CriaRelatorioAjustado(ui::GridView* cxGridTV);

private:
    void daVisao(ui::GridView* v, bool soVisiveis, bool textoNumerico);
};

class TF_Listagem : public TF_Relatorio_Default, public BandasListagem {
public:
    explicit TF_Listagem(ui::Component* owner);
    void CriaRelatorio(ui::Grid* Grid);
};

// Width of a portrait detail band and the footer's move when the page turns.
constexpr int LarguraRetrato = 718;
constexpr int DeslocamentoPaisagem = 328;
