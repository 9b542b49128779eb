/*
 * Builds reports from bands, groups and items over in-memory rows, runs them and inspects the
 * resulting pages: text order, element positions in millimetres, page breaks, hooks and drawn
 * shapes. Most layout tests rest on an A4 page of 297 mm with 10 mm margins. The reports point to
 * their pipelines and sub-reports, and hooks change bands while the run is under way, so whatever
 * they refer to must live until the run ends. The output test also swaps the process-wide print
 * backend and puts it back.
 */
#include <gtest/gtest.h>

#include "platform/report/Output.h"
#include "platform/report/Report.h"

using namespace report;
using Row = RowsPipeline::Row;

namespace {

// Titles grouped by client, each with the payments settled with it (a
// sub-report over its own rows, filtered for the current title).
struct Sample {
    // The reports below keep pointers to these members and a hook captures this, so a copied
    // Sample would still refer to the original's rows and sub-report.
    RowsPipeline titles;
    RowsPipeline payments;
    std::vector<Row> allPayments;
    Report rep;
    Report sub;

    explicit Sample(int titlesPerClient = 2) {
        // Rows of one client must stay adjacent, since a group breaks when its field's value
        // changes. With the default count, each client gets values 1000.5 and 2001.
        std::vector<Row> rows;
        for (std::string client : {"ALFA", "BETA"})
            for (int i = 1; i <= titlesPerClient; ++i)
                rows.push_back({{"CLIENTE", client}, {"NUMERO", client + "-" + std::to_string(i)}, {"VALOR", 1000.5 * i}});
        titles.setRows(rows);
        // ALFA-1 has two payments, BETA-2 has one, and the other titles none, which covers a
        // sub-report with several rows, one row and no rows.
        allPayments = {{{"TITULO", "ALFA-1"}, {"PAGO", 10.0}}, {{"TITULO", "ALFA-1"}, {"PAGO", 20.0}},
                       {{"TITULO", "BETA-2"}, {"PAGO", 30.0}}};

        rep.pipeline = &titles;
        Band& header = rep.addBand(BandKind::PageHeader, "Header", 20);
        header.label("QRLabel1", 0, 0, 190, 8, "Títulos por cliente");
        Band& footer = rep.addBand(BandKind::PageFooter, "Footer", 10);
        footer.sysData("QRSysData2", SysDataKind::PageNofM, 0, 0, 40, 5, "Página: ");
        Group& g = rep.addGroup("CLIENTE", 10, 10);
        g.header->dataText("Cliente", 0, 0, 100, 5, "CLIENTE");
        g.footer->label("Fim", 0, 0, 50, 5, "Último: ");
        g.footer->dataText("Ultimo", 50, 0, 50, 5, "NUMERO");
        Band& detail = rep.addBand(BandKind::Detail, "Detail", 6);
        detail.dataText("Numero", 0, 0, 50, 5, "NUMERO");
        detail.dataText("Valor", 60, 0, 40, 5, "VALOR", "#,0.00;-#,0.00");
        detail.subReport = &sub;
        rep.addBand(BandKind::Summary, "Summary", 10).label("Total", 0, 0, 50, 5, "FIM DO RELATÓRIO");

        sub.pipeline = &payments;
        // Runs each time the sub-report starts, while the outer pipeline still stands on the title
        // just printed. It reads that title's number and replaces the payment rows, so the
        // sub-report then walks the matching ones.
        sub.beforeStart = [this](Report&) {
            std::vector<Row> mine;
            std::string t = titles.value("NUMERO").string();
            for (const Row& r : allPayments)
                if (r.at("TITULO").string() == t) mine.push_back(r);
            payments.setRows(mine);
        };
        sub.addBand(BandKind::ColumnHeader, "SubHeader", 5).label("SubTitulo", 10, 0, 50, 5, "Pagamentos");
        sub.addBand(BandKind::Detail, "SubDetail", 5).dataText("Pago", 10, 0, 30, 5, "PAGO", "#,0.00");
    }
};

// Joins the texts of the pages in page order, so a test can compare a whole run with one flat
// list.
std::vector<std::string> allTexts(const Document& d) {
    std::vector<std::string> out;
    for (const Page& p : d.pages)
        for (auto& t : p.texts()) out.push_back(t);
    return out;
}

} // namespace

TEST(Report, GroupsSubReportsAndSummaryInOrder) {
    Sample s;
    Document doc = s.rep.run();
    ASSERT_EQ(doc.pages.size(), 1u);
    // "Pagamentos" follows ALFA-1 and BETA-2 but not ALFA-2 or BETA-1: a sub-report without rows
    // prints no column header. The group footer shows the last title of its own group, although
    // the next client's row already exists.
    std::vector<std::string> expected = {
        "Títulos por cliente",
        "ALFA", "ALFA-1", "1.000,50", "Pagamentos", "10,00", "20,00", "ALFA-2", "2.001,00", "Último: ", "ALFA-2",
        "BETA", "BETA-1", "1.000,50", "BETA-2", "2.001,00", "Pagamentos", "30,00", "Último: ", "BETA-2",
        "FIM DO RELATÓRIO", "Página: 1 de 1"};
    EXPECT_EQ(allTexts(doc), expected);
}

TEST(Report, PageBreaksRepeatFramesAndCountPages) {
    // The bands need 600 mm for titles, 40 for group headers and footers, 25 for payments and 10
    // for the summary, 675 in all. A page offers 297 - 20 - 20 - 10 = 247 mm, hence three pages.
    Sample s(50);   // 100 titles of 6 mm: three A4 pages
    Document doc = s.rep.run();
    ASSERT_EQ(doc.pages.size(), 3u);
    for (const Page& p : doc.pages) {
        EXPECT_EQ(p.texts().front(), "Títulos por cliente");
        // The total is in the text of the first page too, so it has to be filled in from the count
        // of the finished document.
        EXPECT_EQ(p.texts().back(), "Página: " + std::to_string(p.number) + " de 3");
        // Nothing of the body runs into the footer's place.
        for (const Element& e : p.elements) {
            if (e.band != "Footer") { EXPECT_LE(e.y, 297 - 10 - 10) << e.text; }
        }
    }
    EXPECT_TRUE(doc.pages[2].contains("FIM DO RELATÓRIO"));
}

TEST(Report, BeforePrintChangesTextVisibilityHeightAndCopies) {
    RowsPipeline rows(std::vector<Row>{{{"N", 1}}, {{"N", 2}}});
    Report rep;
    rep.pipeline = &rows;
    Band& d = rep.addBand(BandKind::Detail, "Detail", 50);
    d.label("Via", 0, 0, 40, 5, "");
    d.dataText("N", 50, 0, 20, 5, "N");
    d.printCount = 2;
    d.beforePrint = [&](Band& b, int copy) {
        // The copy number starts at 0 and the hook runs for each copy, so both texts come from the
        // same label.
        b.item("Via").text = copy == 0 ? "1ª Via" : "2ª Via";
        b.visible = rows.value("N").integer() != 2 || copy == 1;   // record 2: second copy only
        b.height = copy == 0 ? 50 : 30;
    };
    Document doc = rep.run();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].texts(), (std::vector<std::string>{"1ª Via", "1", "2ª Via", "1", "2ª Via", "2"}));
    std::vector<double> ys;
    for (const Element& e : doc.pages[0].elements)
        if (e.item == "Via") ys.push_back(e.y);
    // The first copy at 10 is 50 mm high, so the second starts at 60 and, at 30 mm, ends at 90.
    // Record 2's hidden first copy takes no space, so its second copy lands at 90 as well.
    EXPECT_EQ(ys, (std::vector<double>{10, 60, 90}));
}

TEST(Report, KeepTogetherMovesAWholeGroupToTheNextPage) {
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({{"G", "A"}, {"N", i}});
    for (int i = 0; i < 5; ++i) rows.push_back({{"G", "B"}, {"N", i}});
    // The same pipeline serves both passes of the loop, which works because a run starts again
    // from the first row.
    RowsPipeline p(rows);
    for (bool keep : {false, true}) {
        Report rep;
        rep.page = PageSetup::custom(100, 120);
        rep.pipeline = &p;
        Group& g = rep.addGroup("G", 5, 5);
        g.keepTogether = keep;
        g.header->dataText("H", 0, 0, 50, 5, "G");
        rep.addBand(BandKind::Detail, "D", 2).dataText("N", 0, 0, 20, 2, "N");
        Document doc = rep.run();
        ASSERT_EQ(doc.pages.size(), 2u);
        // Group A takes 5 + 80 + 5 mm of the 100 mm body; B (20 mm) fits only on a new page.
        EXPECT_EQ(doc.pages[1].texts().front() == "B", keep) << keep;
    }
}

TEST(Report, NewPageGroupsStartEachOnItsOwnPage) {
    RowsPipeline p(std::vector<Row>{{{"G", "A"}, {"N", 1}}, {{"G", "A"}, {"N", 2}}, {{"G", "B"}, {"N", 3}},
                                    {{"G", "C"}, {"N", 4}}});
    Report rep;
    rep.pipeline = &p;
    Group& g = rep.addGroup("G", 5, 5);
    // Three groups give exactly three pages: the first group uses the page already open and leaves
    // no blank one before it.
    g.newPage = true;
    g.header->dataText("H", 0, 0, 50, 5, "G");
    rep.addBand(BandKind::Detail, "D", 2).dataText("N", 0, 0, 20, 2, "N");
    Document doc = rep.run();
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(doc.pages[0].texts(), (std::vector<std::string>{"A", "1", "2"}));
    EXPECT_EQ(doc.pages[2].texts(), (std::vector<std::string>{"C", "4"}));
}

TEST(Report, MemoWrapsAndStretchesItsBand) {
    RowsPipeline rows(std::vector<Row>{{{"OBS", "uma observação bastante longa que não cabe em uma linha só"}}});
    Report rep;
    rep.pipeline = &rows;
    // The band is as high as a single 5 mm memo, so the text has to wrap within 40 mm and push the
    // band's lower edge down.
    Band& d = rep.addBand(BandKind::Detail, "D", 5);
    Item memo;
    memo.kind = ItemKind::Memo;
    memo.name = "Memo1";
    memo.field = "OBS";
    memo.width = 40;
    memo.height = 5;
    d.add(memo);
    rep.addBand(BandKind::Summary, "S", 5).label("After", 0, 0, 10, 5, "depois");
    Document doc = rep.run();
    auto texts = doc.pages[0].texts();
    ASSERT_GE(texts.size(), 4u);
    std::string joined;
    // The last text is the summary's "depois", so the loop stops one short and takes just the
    // memo's lines.
    for (size_t i = 0; i + 1 < texts.size(); ++i) {
        EXPECT_LE(textWidth(texts[i], memo.font), 40.0) << texts[i];
        // Lines are joined with one blank because wrapping breaks at a blank and drops it; the
        // joined text must equal the field's value.
        joined += (i ? " " : "") + texts[i];
    }
    EXPECT_EQ(joined, "uma observação bastante longa que não cabe em uma linha só");
    const Element& after = doc.pages[0].elements.back();
    // The summary starts at the 10 mm margin plus one line height per memo line, which shows that
    // the band grew by the wrapped lines and not by a fixed step.
    EXPECT_NEAR(after.y, 10 + double(texts.size() - 1) * memo.font.lineHeight(), 1e-9);
}

TEST(Report, WrapCutsWordsLongerThanTheLineAndKeepsBreaks) {
    Font f;
    // The 20 letters have no blank to break at, so they are cut to fit 10 mm, while the line feed
    // forces "fim" onto its own line. Rejoining the cut pieces without a separator must lose no
    // letter.
    auto lines = wrapText("AAAAAAAAAAAAAAAAAAAA\nfim", 10, f);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "fim");
    std::string all;
    for (size_t i = 0; i + 1 < lines.size(); ++i) all += lines[i];
    EXPECT_EQ(all, "AAAAAAAAAAAAAAAAAAAA");
}

TEST(Report, EmptyDataPageFramesImagesWatermarkAndOrientation) {
    RowsPipeline none;
    Report rep;
    rep.pipeline = &none;
    rep.addBand(BandKind::Title, "T", 10).label("T", 0, 0, 50, 5, "Título");
    // With no rows and this flag off, the run yields a document without pages, even though a title
    // band exists; with it on, one page comes out.
    rep.printIfEmpty = false;
    EXPECT_TRUE(rep.run().pages.empty());
    rep.printIfEmpty = true;
    EXPECT_EQ(rep.run().pages.size(), 1u);

    RowsPipeline logo(std::vector<Row>{{{"LOGO", data::Blob{0x89, 'P', 'N', 'G'}}}, {{"LOGO", data::Value()}}});
    Report r2;
    r2.page = PageSetup::letter();
    // Letter is 215.9 by 279.4 mm, so turning it to landscape makes the long side the page width
    // that is checked below.
    r2.page.orientation = Orientation::Landscape;
    r2.watermark = "CANCELADO";
    r2.pipeline = &logo;
    Item img;
    img.kind = ItemKind::Image;
    img.name = "QRImage1";
    img.field = "LOGO";
    img.width = 30;
    img.height = 10;
    r2.addBand(BandKind::Detail, "D", 12).add(img);
    Band& ph = r2.addBand(BandKind::PageHeader, "PH", 5);
    // The report fits on one page, which is also the first, so the header text must be absent from
    // the whole document.
    ph.printOnFirstPage = false;
    ph.label("PH", 0, 0, 10, 5, "cabeçalho");
    Document doc = r2.run();
    EXPECT_DOUBLE_EQ(doc.page.pageWidth(), 279.4);
    ASSERT_EQ(doc.pages.size(), 1u);
    int images = 0, marks = 0;
    for (const Element& e : doc.pages[0].elements) {
        if (e.kind == Element::Image) {
            ++images;
            // The element refers to its picture through a pointer, which is followed just for
            // elements of the image kind.
            EXPECT_EQ(*e.image, (data::Blob{0x89, 'P', 'N', 'G'}));
        }
        if (e.kind == Element::Watermark) ++marks;
    }
    EXPECT_EQ(images, 1);   // the row without a picture draws none
    EXPECT_EQ(marks, 1);
    EXPECT_FALSE(doc.pages[0].contains("cabeçalho"));
}

TEST(Report, BarcodeBecomesBarsOfTheGivenWidths) {
    RowsPipeline rows(std::vector<Row>{{{"CODIGO", "1234"}}});
    Report rep;
    rep.pipeline = &rows;
    Item bc;
    bc.kind = ItemKind::Barcode;
    bc.field = "CODIGO";
    bc.left = 5;
    bc.height = 13;
    bc.narrowBar = 0.25;
    bc.wideRatio = 3;
    rep.addBand(BandKind::Detail, "D", 15).add(bc);
    Document doc = rep.run();
    double width = 0;
    int bars = 0;
    for (const Element& e : doc.pages[0].elements)
        if (e.kind == Element::Rect && e.filled) {
            ++bars;
            // 15 is the 10 mm margin plus the item's left of 5. The code ends with a bar, so the
            // right edge of the last one seen gives the full width.
            width = e.x + e.w - 15;
        }
    // Start and stop hold two bars each, and the two digit pairs of "1234" hold five each: 2 + 10
    // + 2 = 14. Spaces produce no element.
    EXPECT_EQ(bars, 2 + 10 + 2);
    // start 4 narrow, 2 pairs of 10 elements with 2+2 wide each, stop wide+2 narrow
    EXPECT_NEAR(width, 0.25 * (4 + 2 * (6 + 4 * 3) + 3 + 2), 1e-9);
}

TEST(Report, NestedGroupsCloseInnerFirstAndFootersSeeTheirLastRow) {
    // Between rows 3 and 4 the city stays LONDRINA while the state changes. The inner group must
    // close and open again with the outer one, though its own field did not change.
    RowsPipeline rows(std::vector<Row>{{{"UF", "PR"}, {"CIDADE", "CURITIBA"}, {"N", 1}},
                                       {{"UF", "PR"}, {"CIDADE", "CURITIBA"}, {"N", 2}},
                                       {{"UF", "PR"}, {"CIDADE", "LONDRINA"}, {"N", 3}},
                                       {{"UF", "SP"}, {"CIDADE", "LONDRINA"}, {"N", 4}}});
    Report rep;
    rep.pipeline = &rows;
    Group& uf = rep.addGroup("UF", 5, 5);
    uf.header->dataText("UF", 0, 0, 20, 5, "UF");
    // The quoted part of the mask is printed as it stands and the 0 takes the number, so the row
    // with N = 3 gives "/uf 3".
    uf.footer->dataText("UFEnd", 0, 0, 20, 5, "N", "\"/uf \"0");
    Group& city = rep.addGroup("CIDADE", 5, 5);
    city.header->dataText("C", 0, 0, 20, 5, "CIDADE");
    city.footer->dataText("CEnd", 0, 0, 20, 5, "N", "\"/cidade \"0");
    rep.addBand(BandKind::Detail, "D", 5).dataText("N", 0, 0, 20, 5, "N");
    Band& pf = rep.addBand(BandKind::PageFooter, "PF", 5);
    // The single page is also the last one, so "rodapé" must not appear among the texts.
    pf.printOnLastPage = false;
    pf.label("PF", 0, 0, 20, 5, "rodapé");
    Document doc = rep.run();
    ASSERT_EQ(doc.pages.size(), 1u);
    // The footers print 3, not 4, when the state changes: they read the row that ended the group,
    // not the one that caused the break. City footers come before the state footer.
    EXPECT_EQ(doc.pages[0].texts(),
              (std::vector<std::string>{"PR", "CURITIBA", "1", "2", "/cidade 2", "LONDRINA", "3", "/cidade 3", "/uf 3",
                                        "SP", "LONDRINA", "4", "/cidade 4", "/uf 4"}));
}

TEST(ReportOutput, APrintBackendTakesThePrintInsteadOfCups) {
    // The backend is shared by the process. It is put back before the test ends, because the
    // replacement holds a reference to the local list and would outlive it.
    report::Backend anterior = report::currentBackend();
    std::vector<std::string> impressos;
    report::Backend b;
    b.print = [&](const report::Document& d, const std::string& impressora) {
        impressos.push_back(d.title + "@" + impressora);
    };
    report::setBackend(b);
    report::Report r;
    r.title = "Canhotos";
    report::printDocument(r.run(), "Expedição");
    // Without a printer name the backend receives an empty one, which is why the second entry ends
    // right after the @.
    report::printDocument(r.run());
    report::setBackend(anterior);
    EXPECT_EQ(impressos, (std::vector<std::string>{"Canhotos@Expedição", "Canhotos@"}));
}

TEST(Report, ABandKnowsHowOftenItPrintedOnThePageBeforeItsBeforePrint) {
    // 277 mm of body: three 90 mm bands a page, the fourth starts the next page
    std::vector<Row> rows;
    for (int i = 1; i <= 7; ++i) rows.push_back({{"N", i}});
    RowsPipeline pipe(rows);
    Report rep;
    rep.pipeline = &pipe;
    Band& d = rep.addBand(BandKind::Detail, "Detail", 90);
    d.dataText("N", 0, 0, 20, 5, "N");
    std::vector<int> counts;
    // The count is recorded before the band itself is counted, so the first band on a page sees 0.
    // The fourth call sees 0 again: the break for lack of room, 360 mm against 277, comes before
    // the hook.
    d.beforePrint = [&](Band& b, int) { counts.push_back(b.countOnPage); };
    Document doc = rep.run();
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

// Header and footer at their own distances from the edges; the body between the margins.
TEST(Report, HeaderAndFooterDistancesLeaveTheBodyBetweenTheMargins) {
    Sample s(50);
    s.rep.page.marginTop = s.rep.page.marginBottom = 30;
    // The header now ends at 6.35 + 8 = 14.35, inside the 30 mm margin, so the body still starts
    // at 30. The footer starts at 297 - 6.35 - 10 = 280.65, below the body's end at 267.
    s.rep.page.headerDistance = s.rep.page.footerDistance = 6.35;
    s.rep.band("Header")->height = 8;
    Document doc = s.rep.run();
    ASSERT_GT(doc.pages.size(), 1u);
    for (const Page& p : doc.pages)
        for (const Element& e : p.elements) {
            if (e.band == "Header") EXPECT_DOUBLE_EQ(e.y, 6.35) << e.text;
            else if (e.band == "Footer") EXPECT_DOUBLE_EQ(e.y, 297 - 6.35 - 10) << e.text;
            else {
                EXPECT_GE(e.y, 30) << e.text;
                EXPECT_LE(e.y + e.h, 297 - 30 + 1e-9) << e.text;
            }
        }
    // A header taller than the top margin pushes the body down.
    s.rep.band("Header")->height = 40;
    doc = s.rep.run();
    for (const Element& e : doc.pages.at(0).elements) {
        if (e.band == "Detail") { EXPECT_GE(e.y, 6.35 + 40) << e.text; }
    }
}

// A shaded band gets a filled rectangle of its height behind its items.
TEST(Report, AShadedBandIsFilledBehindItsItems) {
    Sample s;
    s.rep.band("Detail")->shaded = true;
    Document doc = s.rep.run();
    const Page& p = doc.pages.at(0);
    int fundos = 0;
    for (size_t i = 0; i < p.elements.size(); ++i) {
        const Element& e = p.elements[i];
        if (e.kind != Element::Rect || e.band != "Detail") continue;
        ++fundos;
        EXPECT_TRUE(e.filled);
        EXPECT_EQ(e.fillColor, 0xC0C0C0u);
        // The fill spans the space between the margins, 210 - 20 = 190 mm, and not the width of
        // the items, which end at 100.
        EXPECT_DOUBLE_EQ(e.x, 10);
        EXPECT_DOUBLE_EQ(e.w, 190);
        EXPECT_DOUBLE_EQ(e.h, 6);
        ASSERT_LT(i + 1, p.elements.size());
        EXPECT_EQ(p.elements[i + 1].band, "Detail");   // drawn before the items
    }
    // Two clients with two titles each give four detail bands. The payment band has another name
    // and is not shaded, so it adds none.
    EXPECT_EQ(fundos, 4);
    for (const Element& e : p.elements) {
        if (e.kind == Element::Rect) { EXPECT_EQ(e.band, "Detail"); }
    }
}

// A band set to start a new page in its beforePrint does so once the page holds body;
// afterPrint runs after the band and its sub-report, before the page footer prints.
TEST(Report, ABandStartsANewPageAndAfterPrintRunsBeforeTheLastFooter) {
    Sample s;
    Band& summary = *s.rep.band("Summary");
    // The page break is decided after this hook has run, so setting the flag here still moves the
    // summary to page two.
    summary.beforePrint = [](Band& b, int) { b.newPage = true; };
    std::vector<std::string> ordem;
    summary.afterPrint = [&](Band&, int) {
        ordem.push_back("after");
        // Hiding the footer here takes effect on the page being finished: page one already has its
        // footer, page two gets none.
        s.rep.band("Footer")->visible = false;
    };
    s.rep.band("Footer")->beforePrint = [&](Band&, int) { ordem.push_back("footer"); };
    Document doc = s.rep.run();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_FALSE(doc.pages[0].contains("FIM DO RELATÓRIO"));
    EXPECT_TRUE(doc.pages[1].contains("FIM DO RELATÓRIO"));
    EXPECT_TRUE(doc.pages[0].contains("Página: 1"));
    EXPECT_FALSE(doc.pages[1].contains("Página:"));
    // The first entry is page one's footer, closed by the break. The last shows that a hidden band
    // still gets its beforePrint call, where it could make itself visible again.
    EXPECT_EQ(ordem, (std::vector<std::string>{"footer", "after", "footer"}));
    // On a page that holds only the frame, no page is added.
    Report vazio;
    vazio.addBand(BandKind::Summary, "S", 5).newPage = true;
    vazio.band("S")->label("T", 0, 0, 20, 5, "SÓ");
    EXPECT_EQ(vazio.run().pages.size(), 1u);
}
