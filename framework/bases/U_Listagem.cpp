/*
 * Lays out printable listings from a grid or a grid view: a base page with header, footer and
 * logo, then a title and a data text for each column taken. A CriaRelatorio variant first ties the
 * dataset to the report through liga, then hands its columns to adiciona from left to right.
 * Adiciona places each one after the last, turns the page to landscape when the width runs out,
 * and hides what still does not fit. Positions are reckoned in screen units of 96 per inch while
 * report items store millimetres, hence the conversions both ways.
 */
#include "framework/bases/U_Listagem.h"

#include <cmath>

#include "framework/routines/Sessao.h"

namespace {
using report::screenToMm;
constexpr double mmToScreen(double mm) { return mm * 96 / 25.4; }

// Decides right alignment for the listings. With textoNumerico set, text, memo and date fields
// count as numeric too; types not listed here stay on the left either way.
bool numerico(data::FieldType t, bool textoNumerico) {
    switch (t) {
    case data::FieldType::Integer:
    case data::FieldType::Float:
    case data::FieldType::Currency: return true;
    case data::FieldType::String:
    case data::FieldType::Memo:
    case data::FieldType::Date:
    case data::FieldType::DateTime: return textoNumerico;
    default: return false;
    }
}

report::Align alinhamentoDe(int a) {
    return a == 1 ? report::Align::Right : a == 2 ? report::Align::Center : report::Align::Left;
}
} // namespace

// The header's parts are derived from its height: with 66, the logo is 58 high and the rule sits
// at 64, leaving 2 units below it. The band pointers kept here are used later by Paisagem and the
// logo loader, so the bands must stay where addBand created them.
TF_Relatorio_DefaultBase::TF_Relatorio_DefaultBase(ui::Component* owner, bool atual, double alturaCabecalho)
    : ui::Component(owner) {
    QuickRep.page = report::PageSetup::a4();
    QuickRep.title = "Visualização";
    QuickRep.printIfEmpty = atual;
    QRBand2 = &QuickRep.addBand(report::BandKind::PageHeader, "QRBand2", screenToMm(alturaCabecalho));
    report::Item img;
    img.kind = report::ItemKind::Image;
    img.name = "QRImage1";
    img.width = screenToMm(150);
    img.height = screenToMm(alturaCabecalho - 8);
    QRBand2->add(img);
    report::Item& t = QRBand2->label("QRLabel1", 0, 0, screenToMm(LarguraRetrato), screenToMm(24),
                                     "Título do Relatório");
    t.align = report::Align::Right;
    t.font.size = 14;
    t.font.bold = true;
    report::Item linha;
    linha.kind = report::ItemKind::Line;
    linha.name = "QRShape2";
    linha.top = screenToMm(alturaCabecalho - 2);
    linha.width = screenToMm(LarguraRetrato);
    QRBand2->add(linha);
    QRBand2->beforePrint = [this](report::Band&, int) { CarregaLogotipo(); };

    QRBandRodape = &QuickRep.addBand(report::BandKind::PageFooter, "QRBandRodape", screenToMm(22));
    if (atual) {
        // Copies the header rule to keep its kind and width; only the name and the position
        // change. Paisagem finds it by this name.
        report::Item r = linha;
        r.name = "ShapeRodape";
        r.top = 0;
        QRBandRodape->add(r);
    }
    QRBandRodape->label("QRLabel4", 0, screenToMm(4), screenToMm(250), screenToMm(16),
                        atual ? " KALDO - Sistemas Corporativos" : "KALDO - Sistemas Corporativos");
    QRBandRodape->label("QRLabel5", screenToMm(400), screenToMm(4), screenToMm(50), screenToMm(16), "Emissão:");
    report::Item data;
    data.kind = report::ItemKind::SysData;
    data.sysData = report::SysDataKind::DateTime;
    data.name = "QRSysData1";
    data.left = screenToMm(452);
    data.top = screenToMm(4);
    data.width = screenToMm(130);
    data.height = screenToMm(16);
    QRBandRodape->add(data);
    QRBandRodape->label("QRLabel6", screenToMm(620), screenToMm(4), screenToMm(48), screenToMm(16), "Página:");
    // Starts as a copy of the date item, which gives the page number the same top and height.
    report::Item pag = data;
    pag.name = "QRSysData2";
    pag.sysData = report::SysDataKind::PageNumber;
    pag.left = screenToMm(670);
    pag.width = screenToMm(48);
    QRBandRodape->add(pag);
}

// Runs each time the page header is about to print but tries only once. The tag is set before the
// attempt, so a failed load is not repeated on every page; a standard exception is swallowed and
// the report prints without the logo. While QRImage1Enabled is false the tag stays 0, so enabling
// it later still loads the image.
void TF_Relatorio_DefaultBase::CarregaLogotipo() {
    if (!QRImage1Enabled || QRImage1Tag != 0) return;
    QRImage1Tag = 1;
    try {
        if (auto logo = U_KALDO::LogotipoEmpresa()) QRImage1().image = *logo;
    } catch (const std::exception&) {
    }
}

void TF_Relatorio_DefaultBase::Paisagem(bool linhas) {
    auto& pg = QuickRep.page;
    // Keeps the footer items from being shifted a second time when several columns overflow. It
    // also means the first call settles the rules: after Paisagem(false), a later Paisagem(true)
    // returns here and leaves them at portrait width.
    if (pg.orientation != report::Orientation::Portrait) return;
    pg.orientation = report::Orientation::Landscape;
    for (const char* nome : {"QRLabel5", "QRSysData1", "QRLabel6", "QRSysData2"})
        QRBandRodape->item(nome).left += screenToMm(DeslocamentoPaisagem);
    // Read after the orientation changes, so that it is the landscape width. The title is
    // right-aligned, so widening its box moves it to the new right edge.
    QRLabel1().width = pg.printableWidth();
    if (!linhas) return;
    QRBand2->item("QRShape2").width = pg.printableWidth();
    // The footer rule exists only when the base was built with atual, so it is looked up with find
    // and may be absent.
    if (auto* s = QRBandRodape->find("ShapeRodape")) s->width = pg.printableWidth();
}

// Returns false for a null dataset, and the callers then add no columns. The report holds only a
// raw pointer to the pipeline, so this object owns it and has to live as long as the report is
// used.
bool BandasListagem::liga(TF_Relatorio_DefaultBase& r, data::Dataset* ds) {
    if (!ds) return false;
    pipeline = std::make_unique<report::DatasetPipeline>(*ds);
    r.QuickRep.pipeline = pipeline.get();
    return true;
}

bool BandasListagem::adiciona(TF_Relatorio_DefaultBase& r, const std::string& titulo, const std::string& campo,
                              int largura, report::Align alinhamento, std::optional<report::Align> alinhamentoTitulo) {
    double esquerda = 0;
    // The next column starts at the furthest right edge in the header band: after widths 100 and
    // 80, the third starts at 180. Visibility is not looked at, so whatever else is put in that
    // band pushes the columns along too.
    for (auto& it : ColumnHeaderBand1->items()) esquerda = std::max(esquerda, mmToScreen(it->left + it->width));
    // The number advances for a column that ends up hidden as well, so item names stay unique.
    std::string n = std::to_string(++colunas);
    report::Item& rotulo = ColumnHeaderBand1->label("QRLabelColuna" + n, screenToMm(esquerda), 0, screenToMm(largura),
                                                    screenToMm(16), titulo);
    rotulo.font.bold = true;
    rotulo.align = alinhamentoTitulo.value_or(alinhamento);
    report::Item& texto = DetailBand1->dataText("QRDBTextColuna" + n, screenToMm(esquerda), 0, screenToMm(largura),
                                                screenToMm(15), campo);
    texto.align = alinhamento;
    double direita = esquerda + largura;
    auto& pg = r.QuickRep.page;
    // Half a unit of tolerance absorbs rounding in the conversions. If portrait held 700 units and
    // landscape 1000, a column ending at 750 would turn the page and stay, while one ending at
    // 1050 would fail the second test as well. That test sees the new width because pg is a
    // reference to the live page setup.
    if (direita > mmToScreen(pg.printableWidth()) + 0.5) r.Paisagem(false);
    if (direita > mmToScreen(pg.printableWidth()) + 0.5) {
        auto remove = [](report::Band* b, const std::string& nome) {
            // Zero left and width matter as much as hiding: the search for the right edge would
            // otherwise count this column, and a narrower one after it could not use the space.
            if (report::Item* i = b->find(nome)) i->visible = false, i->width = 0, i->left = 0;
        };
        remove(ColumnHeaderBand1, "QRLabelColuna" + n);
        remove(DetailBand1, "QRDBTextColuna" + n);
        return false;
    }
    return true;
}

TF_Listagem5::TF_Listagem5(ui::Component* owner) : TF_Relatorio_Default5(owner, 66) {
    ColumnHeaderBand1 = &QuickRep.addBand(report::BandKind::ColumnHeader, "ColumnHeaderBand1", screenToMm(20));
    DetailBand1 = &QuickRep.addBand(report::BandKind::Detail, "DetailBand1", screenToMm(17));
}

// Takes hidden columns too, and right-aligns only fields of a numeric type.
void TF_Listagem5::CriaRelatorio(ui::Grid* Grid) {
    if (!liga(*this, Grid->view()->dataSet())) return;
    for (ui::GridColumn* c : Grid->columns()) {
        data::Field* f = c->field();
        bool num = f && numerico(f->dataType(), false);
        adiciona(*this, c->caption(), c->fieldName, c->width, num ? report::Align::Right : report::Align::Left);
    }
}

// Shared by the plain and the banded view, which differ only in whether hidden columns are
// skipped.
void TF_Listagem5::daVisao(ui::GridView* v, bool soVisiveis, bool textoNumerico) {
    if (!liga(*this, v->dataSet())) return;
    for (ui::GridColumn* c : v->columns()) {
        if (soVisiveis && !c->visible) continue;
        data::Field* f = c->field();
        bool num = f && numerico(f->dataType(), textoNumerico);
        adiciona(*this, c->caption(), c->fieldName, c->width, num ? report::Align::Right : report::Align::Left);
    }
}

void TF_Listagem5::CriaRelatorio(ui::GridView* cxGridTV) { daVisao(cxGridTV, false, true); }

// Stretches or shrinks the visible columns to fill the page in its current orientation.
void TF_Listagem5::CriaRelatorioAjustado(ui::GridView* v) {
    if (!liga(*this, v->dataSet())) return;
    double total = 0;
    for (ui::GridColumn* c : v->columns())
        if (c->visible) total += c->width;
    // With 718 printable units and widths 100, 300 and 600, the factor is 0.718 and the columns
    // become 71, 215 and 430, in all 716. Rounding each one down keeps the sum within the page, so
    // adiciona has no cause to turn it. A total of zero gives factor 1 and avoids the division.
    const double fator = total > 0 ? std::floor(mmToScreen(QuickRep.page.printableWidth())) / total : 1;
    for (ui::GridColumn* c : v->columns()) {
        if (!c->visible) continue;
        data::Field* f = c->field();
        bool num = f && numerico(f->dataType(), true);
        adiciona(*this, c->caption(), c->fieldName, static_cast<int>(std::floor(c->width * fator)),
                 num ? report::Align::Right : report::Align::Left);
    }
}
void TF_Listagem5::CriaRelatorioBandado(ui::GridView* cxGridBDTV) { daVisao(cxGridBDTV, true, true); }

TF_Listagem::TF_Listagem(ui::Component* owner) : TF_Relatorio_Default(owner, 50) {
    ColumnHeaderBand1 = &QuickRep.addBand(report::BandKind::ColumnHeader, "ColumnHeaderBand1", screenToMm(18));
    DetailBand1 = &QuickRep.addBand(report::BandKind::Detail, "DetailBand1", screenToMm(16));
}

void TF_Listagem::CriaRelatorio(ui::Grid* Grid) {
    if (!liga(*this, Grid->view()->dataSet())) return;
    for (ui::GridColumn* c : Grid->columns()) {
        if (!c->visible) continue;
        data::Field* f = c->field();
        // A column alignment of zero or more wins; a negative one defers to the field, and a
        // column without a field falls to 0, the left.
        int a = c->alignment >= 0 ? c->alignment : f ? f->alignment() : 0;
        // A grid's title keeps its own alignment, the left, whatever its column's.
        adiciona(*this, c->caption(), c->fieldName, c->width, alinhamentoDe(a), report::Align::Left);
    }
}
