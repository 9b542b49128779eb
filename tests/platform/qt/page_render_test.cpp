/*
 * Renders matrix-printer jobs and banded reports to images and PDF, and checks the output itself:
 * pixels of the QImage, and the page count, text and word boxes that command-line tools read back
 * from the exported file. Each test calls qt::installPageRendering before it renders, exports or
 * prints. Expected sizes are worked out from pitch, line spacing or millimetres, times the
 * resolution. The preview handler and the lp command belong to the whole process, so a test that
 * sets one puts it back.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <memory>

#include "platform/print/MatrixPrinter.h"
#include "platform/print/Output.h"
#include "platform/qt/PageRender.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

// The system's font library keeps a few allocations for the process's life.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// Collects what the command prints, read in blocks until end of file. If popen fails the pointer
// is null, the loop is skipped and the result is empty. The exit status is dropped, so a failing
// tool shows up in the callers as missing text.
std::string run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buf[4096];
    size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
    return out;
}

int pdfPages(const std::string& path) {
    std::string info = run(std::string(PDFINFO) + " '" + path + "'");
    auto pos = info.find("Pages:");
    // The 6 is the length of "Pages:"; stoi skips the blanks before the number. The result is -1
    // when the tool printed no page count.
    return pos == std::string::npos ? -1 : std::stoi(info.substr(pos + 6));
}

// The text of a PDF with each run of blanks as one blank.
std::string pdfText(const std::string& path) {
    // `-layout` pads with blanks to keep columns in place, so phrases could not be searched for
    // without the squeezing below. Line breaks stay, so a phrase must lie on one line to be found.
    std::string raw = run(std::string(PDFTOTEXT) + " -layout '" + path + "' -"), out;
    for (char c : raw)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

// Whatever is not pure white counts, even the faint edge of a smoothed letter.
bool hasInk(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

// A solid red picture in a lossless format, so a test can look for the exact colour on the
// rendered page. The QBuffer writes straight into `bytes`.
data::Blob logoPng() {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return data::Blob(bytes.begin(), bytes.end());
}

} // namespace

TEST(MatrixRender, PreviewImagesAndPdfOfTheSamePages) {
    qt::installPageRendering();
    print::MatrixPrinter p(66, 80, print::Seis, print::S12cpp);
    p.OpcoesPreview.Preview = true;
    p.OpcoesPreview.BotaoImprimir = print::Inativo;
    std::vector<QImage> shown;
    // The job arrives by reference, so its pages are drawn inside the call and only the images are
    // kept.
    print::setPreviewHandler([&](const print::Job& job) {
        EXPECT_EQ(job.printButton, print::Inativo);
        shown = qt::renderMatrixPages(job, 72);
        return false;
    });
    p.Abrir();
    p.ImpF(1, 1, "NOTA FISCAL", {print::negrito, print::expandido});
    p.Imp(1, 40, "Nº 000123");
    p.ImpF(3, 5, "PRODUTO CONGELADO", {print::comp17});
    // Starts 119/12 inch in and ends, 14 characters later, at 133/12 = 11.08 inches, well past the
    // 80/12 = 6.67 inches of the page. At 72 dpi that is 798 dots, which the image must exceed.
    p.Imp(3, 120, "ALÉM DA MARGEM");
    p.Novapagina();
    p.Imp(2, 1, "SEGUNDA FOLHA");
    p.Fechar();
    // The handler holds a reference to `shown`, so it is removed before that variable goes away.
    print::setPreviewHandler({});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(hasInk(shown[0]));
    // 80 columns at 12 cpi, widened for the text past the margin.
    EXPECT_GT(shown[0].width(), int((119 / 12.0 + 14 / 12.0) * 72));
    // 66 lines at 6 per inch are 11 inches; with half an inch more, 11.5 × 72 = 828 dots.
    EXPECT_EQ(shown[0].height(), int((66 / 6.0 + 0.5) * 72));

    std::string pdf = ::testing::TempDir() + "matrix_" + std::to_string(::getpid()) + ".pdf";
    print::exportPdf(p.lastJob(), pdf);
    EXPECT_EQ(pdfPages(pdf), 2);
    std::string text = pdfText(pdf);
    for (const char* t : {"NOTA FISCAL", "Nº 000123", "PRODUTO CONGELADO", "ALÉM DA MARGEM", "SEGUNDA FOLHA"})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    std::remove(pdf.c_str());
}

// Lines spaced at 8 per inch take less paper: the page is shorter by their difference and a
// text after them is drawn that much higher.
TEST(MatrixRender, ASpacingChangeMovesTheLinesAfterIt) {
    qt::installPageRendering();
    auto pagina = [](bool oito) {
        print::Page page(print::PageSettings{48, 80, print::Seis, print::S10cpp});
        if (oito) {
            page.setSpacing(40, print::Oito);
            page.setSpacing(47, print::Seis);
        }
        page.place(48, 1, "XXXXXXXXXX", {});
        return qt::renderMatrixPage(page, 96);
    };
    auto topo = [](const QImage& img) {   // the first row with ink
        // The limit of 128 passes over the light edges of smoothed letters. A blank page gives -1.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) return y;
        return -1;
    };
    QImage seis = pagina(false), oito = pagina(true);
    // Each line is 1/24 inch shorter, 4 dots at 96 dpi, so seven lines give 28. The tolerance of
    // 1.5 leaves room for rounding to whole dots.
    const double menos = 7 * (1 / 6.0 - 1 / 8.0) * 96;   // lines 40 to 46
    EXPECT_NEAR(seis.height() - oito.height(), menos, 1.5);
    EXPECT_NEAR(topo(seis) - topo(oito), menos, 1.5);
}

// A run in a wider pitch than the page's keeps its own pitch in the PDF: ten characters at
// 10 cpi end where the page's thirteenth 12-cpi column begins, a blank before the next run.
TEST(MatrixRender, PdfRunsKeepTheirPitch) {
    qt::installPageRendering();
    print::MatrixPrinter p(6, 40, print::Seis, print::S12cpp);
    p.OpcoesPreview.Preview = true;   // kept, not sent to a port
    p.Abrir();
    p.ImpF(1, 1, "1234567890", {print::normal});
    p.Imp(1, 14, "X");
    p.ImpF(2, 1, "ABCDEFGHIJKL", {print::comp12});
    p.Fechar();
    std::string pdf = ::testing::TempDir() + "pitch_" + std::to_string(::getpid()) + ".pdf";
    print::exportPdf(p.lastJob(), pdf);
    // Word boxes in points: <word xMin="..." yMin="..." xMax="..." yMax="...">text</word>
    std::string boxes = run(std::string(PDFTOTEXT) + " -bbox '" + pdf + "' -");
    // Finds the word by its text, then goes back to the tag that opens it. The closing tag cannot
    // match "<word" because of its slash. The first match is taken, so a word looked up here must
    // appear once in the document.
    auto caixa = [&](const std::string& palavra) {
        auto fim = boxes.find(">" + palavra + "</word>");
        EXPECT_NE(fim, std::string::npos) << palavra << "\n" << boxes;
        auto inicio = boxes.rfind("<word", fim);
        auto num = [&](const char* attr) {
            auto a = boxes.find(attr, inicio);
            // The 2 skips the equals sign and the opening quote; stod stops at the closing one.
            return std::stod(boxes.substr(a + std::strlen(attr) + 2));
        };
        return std::pair<double, double>{num("xMin"), num("xMax")};
    };
    auto [a0, a1] = caixa("1234567890");
    auto [x0, x1] = caixa("X");
    auto [b0, b1] = caixa("ABCDEFGHIJKL");
    EXPECT_NEAR(a1 - a0, 72.0, 4);    // ten characters at 10 cpi: one inch
    EXPECT_NEAR(b1 - b0, 72.0, 4);    // twelve at 12 cpi
    // Thirteen columns of 6 points come before column 14: 78. The first run ends near 72, which
    // leaves one 12-cpi column blank.
    EXPECT_NEAR(x0 - a0, 78.0, 2);    // column 14 of 12 cpi
    EXPECT_LT(a1, x0);
    std::remove(pdf.c_str());
}

TEST(ReportRender, BandedReportPdfWithGroupsSubReportPagesAndLogo) {
    qt::installPageRendering();
    // Thirty rows for each of two clients, with the rows of a client together, as the group on
    // CLIENTE needs. Numbers run from FRIG-1 to FRIG-30 and MERC-1 to MERC-30.
    std::vector<report::RowsPipeline::Row> rows;
    for (std::string client : {"FRIGORIFICO ALFA", "MERCADO BETA"})
        for (int i = 1; i <= 30; ++i)
            rows.push_back({{"CLIENTE", client}, {"NUMERO", client.substr(0, 4) + "-" + std::to_string(i)}, {"VALOR", 150.25 * i}});
    // The reports keep pointers to both pipelines, so these must live until run() has finished.
    report::RowsPipeline titles(rows);
    report::RowsPipeline payments;

    report::Report rep;
    rep.title = "Títulos";
    rep.pipeline = &titles;
    report::Band& header = rep.addBand(report::BandKind::PageHeader, "QRBand2", 22);
    report::Item logo;
    logo.kind = report::ItemKind::Image;
    logo.name = "QRImage1";
    logo.image = logoPng();
    logo.width = 40;
    logo.height = 20;
    header.add(logo);
    // label returns a reference to the new item, so its alignment can be set in place.
    header.label("QRLabel1", 50, 5, 140, 8, "Listagem de Títulos").align = report::Align::Right;
    report::Item hr;
    hr.kind = report::ItemKind::Line;
    hr.top = 21;
    hr.width = 190;
    header.add(hr);
    report::Band& footer = rep.addBand(report::BandKind::PageFooter, "QRBand3", 8);
    footer.label("QRLabel4", 0, 1, 80, 5, " KALDO - Sistemas Corporativos");
    report::Item pages;
    pages.kind = report::ItemKind::SysData;
    pages.sysData = report::SysDataKind::PageNofM;
    pages.text = "Página: ";
    pages.left = 140;
    pages.top = 1;
    pages.width = 50;
    pages.height = 5;
    pages.align = report::Align::Right;
    footer.add(pages);
    report::Group& g = rep.addGroup("CLIENTE", 8, 8);
    // A client takes 8 + 30 × 6 + 8 = 196 mm, so two need 392 mm besides the page header and
    // footer; this is where the two pages expected below come from.
    g.keepTogether = true;
    g.header->dataText("Cliente", 0, 1, 120, 6, "CLIENTE").font.bold = true;
    g.footer->label("Fim", 0, 1, 60, 6, "Fim do cliente");
    report::Band& detail = rep.addBand(report::BandKind::Detail, "DetailBand1", 6);
    detail.dataText("Numero", 5, 0, 50, 5, "NUMERO");
    detail.dataText("Valor", 60, 0, 40, 5, "VALOR", "#,0.00;-#,0.00").align = report::Align::Right;
    report::Report sub;
    sub.pipeline = &payments;
    // Runs while `titles` stands on the detail row being printed, and loads that row's payments.
    // FRIG-1 gets one; other rows get an empty set, so nothing of an earlier row is left over.
    sub.beforeStart = [&](report::Report&) {
        std::string n = titles.value("NUMERO").string();
        payments.setRows(n == "FRIG-1" ? std::vector<report::RowsPipeline::Row>{{{"PAGO", 99.5}}}
                                       : std::vector<report::RowsPipeline::Row>{});
    };
    // The quoted part of the format is literal text: 99.5 prints as "Pago R$ 99,50".
    sub.addBand(report::BandKind::Detail, "SubDetail", 5).dataText("Pago", 20, 0, 60, 5, "PAGO", "\"Pago R$ \"#,0.00");
    detail.subReport = &sub;
    rep.watermark = "CÓPIA";

    report::Document doc = rep.run();
    ASSERT_EQ(doc.pages.size(), 2u);
    std::string pdf = ::testing::TempDir() + "report_" + std::to_string(::getpid()) + ".pdf";
    report::exportPdf(doc, pdf);
    EXPECT_EQ(pdfPages(pdf), 2);
    std::string text = pdfText(pdf);
    // "4.507,50" is the thirtieth row, 150.25 × 30, with a point for thousands and a comma for
    // decimals. "1 de 2" on the first page needs the total of pages, which is known only once the
    // report is laid out.
    for (const char* t : {"Listagem de Títulos", "FRIGORIFICO ALFA", "MERCADO BETA", "FRIG-1", "Pago R$ 99,50",
                          "4.507,50", "Fim do cliente", "Página: 1 de 2", "Página: 2 de 2", "KALDO - Sistemas Corporativos"})
        EXPECT_NE(text.find(t), std::string::npos) << t;
    std::remove(pdf.c_str());

    QImage page1 = qt::renderReportPage(doc, 0, 50);
    // 210 mm at 50 dpi is 413.4 dots, rounded up to 414.
    EXPECT_EQ(page1.width(), int(std::ceil(210 / 25.4 * 50)));
    // The logo's red is on the page.
    bool red = false;
    // Both loops test the flag, so the search ends at the first match. The inside of the logo
    // keeps the pure colour even if its edges blend with the paper.
    for (int y = 0; y < page1.height() && !red; ++y)
        for (int x = 0; x < page1.width() && !red; ++x) red = page1.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(red);
}

TEST(ReportRender, PrintingSendsThePdfToTheChosenPrinter) {
    qt::installPageRendering();
    std::string dir = ::testing::TempDir() + "report_lp_" + std::to_string(::getpid()) + "/";
    ::mkdir(dir.c_str(), 0755);
    std::string script = dir + "lp";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << dir << "args\"\ncat > \"" << dir << "input\"\n";
    ::chmod(script.c_str(), 0755);
    print::setLpCommand(script);
    report::Report rep;
    rep.addBand(report::BandKind::Title, "T", 10).label("T", 0, 0, 100, 8, "Recibo");
    report::printDocument(rep.run(), "laser");
    // Put back before the folder with the script is deleted, so later tests do not run a missing
    // command.
    print::setLpCommand("lp");
    std::ifstream args(dir + "args"), input(dir + "input");
    std::stringstream a, i;
    a << args.rdbuf();
    i << input.rdbuf();
    EXPECT_EQ(a.str(), "-d\nlaser\n");
    // The first bytes are enough to tell that a PDF arrived.
    EXPECT_EQ(i.str().substr(0, 5), "%PDF-");
    std::filesystem::remove_all(dir);
}

TEST(ReportRender, AFilledShapePaintsInItsFillColour) {
    qt::installPageRendering();
    report::Report rep;
    report::Band& b = rep.addBand(report::BandKind::Title, "Titulo", 40);
    report::Item fundo;
    fundo.kind = report::ItemKind::Shape;
    fundo.width = 190;
    fundo.height = 20;
    fundo.filled = true;
    fundo.penWidth = 0;
    // The three channels are equal, so the check does not depend on their order in the number.
    fundo.fillColor = 0xDBDBDB;
    b.add(fundo);
    report::Document doc = rep.run();
    QImage img = qt::renderReportPage(doc, 0, 50);
    // Samples the middle of the 190 by 20 mm shape, away from its edges. Item positions count from
    // the margins, so these are added before millimetres are turned into dots at 50 dpi.
    const int x = int((doc.page.marginLeft + 95) * 50 / 25.4), y = int((doc.page.marginTop + 10) * 50 / 25.4);
    EXPECT_EQ(QColor(img.pixel(x, y)), QColor(0xDB, 0xDB, 0xDB));
}

TEST(ReportRender, ATextPrintsInItsFontsColour) {
    qt::installPageRendering();
    report::Report rep;
    report::Band& b = rep.addBand(report::BandKind::Title, "Titulo", 40);
    b.label("Preto", 0, 0, 190, 15, "PRETO").font = report::Font{"Arial", 40, true};
    report::Item& cinza = b.label("Cinza", 0, 20, 190, 15, "CINZA");
    cinza.font = report::Font{"Arial", 40, true};
    cinza.font.color = 0xC0C0C0;
    report::Document doc = rep.run();
    QImage img = qt::renderReportPage(doc, 0, 50);
    // The darkest ink of each half of the title band: black above, light grey below.
    auto darkest = [&](double fromMm, double toMm) {
        // Starts at white, so a strip without ink gives 255. The strips asked for below, 0 to 18
        // and 20 to 38 mm, each hold one label.
        int best = 255;
        const double top = doc.page.marginTop;
        for (int y = int((top + fromMm) * 50 / 25.4); y < int((top + toMm) * 50 / 25.4) && y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) best = std::min(best, qGray(img.pixel(x, y)));
        return best;
    };
    EXPECT_LT(darkest(0, 18), 60);
    const int grey = darkest(20, 38);
    // The colour C0C0C0 is grey 192. The range allows for smoothing but rules out both black text
    // and bare paper.
    EXPECT_GT(grey, 150);
    EXPECT_LT(grey, 230);
}

// The page's margins are paper around the text; the preview draws at its zoom and colours.
TEST(MatrixRender, MarginsZoomAndColoursOfThePreview) {
    qt::installPageRendering();
    // Six lines at 6 per inch and ten columns at 10 cpi make a text area of one inch by one inch.
    // What the image measures beyond that is margin: 30 mm across and 20 mm down.
    print::Page page(print::PageSettings{6, 10, print::Seis, print::S10cpp}, print::Margens{10, 10, 20, 10});
    page.place(1, 1, "X", {});
    QImage img = qt::renderMatrixPage(page, 96);
    EXPECT_NEAR(img.width(), (1.0 + 30 / 25.4) * 96, 1.5);
    EXPECT_NEAR(img.height(), (1.0 + 20 / 25.4) * 96, 1.5);
    int esquerda = -1;   // the first column with ink
    // Goes column by column, so the first dark pixel found is the leftmost. It may not lie before
    // the 20 mm left margin, dot 75 at 96 dpi.
    for (int x = 0; x < img.width() && esquerda < 0; ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                esquerda = x;
                break;
            }
    EXPECT_GE(esquerda, int(20 / 25.4 * 96));

    // A job built by hand, without a printer: the pages and the preview settings are enough to
    // draw it.
    print::Job job;
    job.pages.push_back(page);
    job.previewZoom = 200;
    job.previewInk = print::clWhite;
    job.previewPaper = print::clBlack;
    std::vector<QImage> shown = qt::renderJobPreview(job, 96);
    ASSERT_EQ(shown.size(), 1u);
    // Zoom is a percentage, so 200 doubles the width at the same resolution. Doubling also doubles
    // the rounding, hence the tolerance of 2.
    EXPECT_NEAR(shown[0].width(), 2 * img.width(), 2);
    // The corner lies in the margin, which must take the paper colour too.
    EXPECT_EQ(shown[0].pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_TRUE(hasInk(shown[0]));
}
