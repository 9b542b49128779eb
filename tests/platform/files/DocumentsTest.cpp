/*
 * Checks document output by reading the written files back with independent libraries. The PDF
 * tests build small inputs whose page width tells which file a page came from, merge them and
 * compare the widths in order. The spreadsheet tests export a grid, unpack the result and follow
 * the XML from cell to shared text or number format. Failures must raise FileError, and a failed
 * merge must leave an existing target as it was. Work files live in a TempDir made by each test.
 */
#include <gtest/gtest.h>

// Must stand before the qpdf headers, which read it while they are being included.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <pugixml.hpp>

#include "TempDir.h"
#include "platform/files/Errors.h"
#include "platform/files/FileIO.h"
#include "platform/files/Folders.h"
#include "platform/files/PdfMerge.h"
#include "platform/files/Shell.h"
#include "platform/files/XlsxExport.h"

namespace {

// A PDF of `pages` empty pages, each `width` points wide.
void makePdf(const std::filesystem::path& file, int pages, int width) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper doc(pdf);
    for (int i = 0; i < pages; ++i) {
        auto page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 " + std::to_string(width) + " 100] /Resources << >> >>"));
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, "q Q"));
        // The false asks for the page to go at the end rather than the front.
        doc.addPage(QPDFPageObjectHelper(page), false);
    }
    QPDFWriter w(pdf, file.c_str());
    w.write();
}

std::vector<int> pageWidths(const std::filesystem::path& file) {
    QPDF pdf;
    pdf.processFile(file.c_str());
    std::vector<int> widths;
    for (auto& p : QPDFPageDocumentHelper(pdf).getAllPages())
        widths.push_back(p.getObjectHandle().getKey("/MediaBox").getArrayItem(2).getIntValueAsInt());
    return widths;
}

} // namespace

TEST(PdfMerge, PagesInListOrder) {
    TempDir dir;
    makePdf(dir.path / "a.pdf", 2, 100);
    makePdf(dir.path / "b.pdf", 1, 200);
    makePdf(dir.path / "c.pdf", 3, 300);
    // The list is deliberately not alphabetical: b, a, c must give one page of 200, two of 100 and
    // three of 300.
    files::mergePdf({dir.path / "b.pdf", dir.path / "a.pdf", dir.path / "c.pdf"}, dir.path / "out.pdf");
    EXPECT_EQ(files::pdfPageCount(dir.path / "out.pdf"), 6);
    EXPECT_EQ(pageWidths(dir.path / "out.pdf"), (std::vector<int>{200, 100, 100, 300, 300, 300}));
}

TEST(PdfMerge, IntoTheTemporaryFolder) {
    TempDir dir;
    ::setenv("TMPDIR", dir.path.c_str(), 1);
    makePdf(dir.path / "a.pdf", 1, 100);
    auto out = files::mergePdfToTemp({dir.path / "a.pdf"}, "Boletos 12.pdf");
    // Has to be asked while TMPDIR still points at the test's folder, since the expected path is
    // built from it.
    const auto pasta = files::tempFolder();
    ::unsetenv("TMPDIR");
    EXPECT_EQ(out, pasta / "Boletos 12.pdf");
    EXPECT_EQ(pasta.parent_path(), dir.path);
    // the user's alone
    EXPECT_EQ(std::filesystem::status(out).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(files::pdfPageCount(out), 1);
    // The name must stay inside the temporary folder; one that climbs out with ".." is refused.
    EXPECT_THROW(files::mergePdfToTemp({dir.path / "a.pdf"}, "../x.pdf"), files::FileError);
}

TEST(PdfMerge, BadInputLeavesTheOutputAlone) {
    TempDir dir;
    makePdf(dir.path / "a.pdf", 1, 100);
    files::writeTextFile(dir.path / "bad.pdf", "not a pdf");
    files::writeTextFile(dir.path / "out.pdf", "old");
    EXPECT_THROW(files::mergePdf({dir.path / "a.pdf", dir.path / "bad.pdf"}, dir.path / "out.pdf"), files::FileError);
    EXPECT_THROW(files::mergePdf({dir.path / "a.pdf", dir.path / "missing.pdf"}, dir.path / "out.pdf"),
                 files::FileError);
    EXPECT_EQ(files::readTextFile(dir.path / "out.pdf"), "old");
    // Only a.pdf, bad.pdf and out.pdf may be there, so a failed merge leaves no partial file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 3);
}

TEST(XlsxExport, ReadsBackWithTypesAndFormats) {
    TempDir dir;
    files::Grid grid;
    grid.columns = {{"Cliente", ""}, {"Valor", ",0.00"}, {"Vencimento", ""}, {"Qtde", ""}, {"Hora", "hh:nn"}};
    grid.rows = {
        {data::Value("Frigorífico & Cia"), data::Value(1234.5), data::Value(rtl::DateTime(45000.0)),
         data::Value(7), data::Value(rtl::DateTime(45000.5))},
        {data::Value("0012"), data::Value(), data::Value(), data::Value(-3), data::Value()},
    };
    auto file = dir.path / "grid.xlsx";
    files::exportXlsx(grid, file);
    // An xlsx file is a zip archive of XML parts, so it is unpacked to look at the parts directly.
    ASSERT_EQ(files::runAndWait({"unzip", "-q", "-o", file.string(), "-d", (dir.path / "x").string()}), 0);

    pugi::xml_document sheet, strings, styles;
    ASSERT_TRUE(sheet.load_file((dir.path / "x/xl/worksheets/sheet1.xml").c_str()));
    ASSERT_TRUE(strings.load_file((dir.path / "x/xl/sharedStrings.xml").c_str()));
    ASSERT_TRUE(styles.load_file((dir.path / "x/xl/styles.xml").c_str()));
    std::vector<std::string> shared;
    for (auto si : strings.document_element().children("si"))
        shared.push_back(si.child("t").text().get());

    // Gives an empty node when the sheet has no such cell, which tests as false.
    auto cell = [&](const char* ref) { return sheet.find_node([&](pugi::xml_node n) {
        return std::string(n.name()) == "c" && std::string(n.attribute("r").value()) == ref; }); };
    auto textOf = [&](const char* ref) {
        auto c = cell(ref);
        // Type "s" means the cell's value is an index into the shared strings, not the text
        // itself.
        EXPECT_STREQ(c.attribute("t").value(), "s") << ref;
        return shared.at(c.child("v").text().as_uint());
    };
    auto formatOf = [&](const char* ref) -> std::string {
        // The cell's style number is a position in cellXfs. The entry there names a number format
        // id, which is looked up among the file's own formats; an id not listed there is reported
        // as built in.
        unsigned xf = cell(ref).attribute("s").as_uint();
        // The counter belongs to the lambda and starts at 0 on each call, turning find_child into
        // a lookup by position.
        auto xfNode = styles.document_element().child("cellXfs").find_child([&, i = 0u](pugi::xml_node) mutable { return i++ == xf; });
        unsigned id = xfNode.attribute("numFmtId").as_uint();
        for (auto f : styles.document_element().child("numFmts").children("numFmt"))
            if (f.attribute("numFmtId").as_uint() == id)
                return f.attribute("formatCode").value();
        return "builtin " + std::to_string(id);
    };

    EXPECT_EQ(textOf("A1"), "Cliente");
    EXPECT_EQ(textOf("E1"), "Hora");
    EXPECT_EQ(textOf("A2"), "Frigorífico & Cia");
    EXPECT_EQ(textOf("A3"), "0012");   // text stays text
    EXPECT_FALSE(cell("B2").attribute("t"));
    EXPECT_DOUBLE_EQ(cell("B2").child("v").text().as_double(), 1234.5);
    // The grid's mask ",0.00" is translated to the spreadsheet's notation, as "hh:nn" is to
    // "hh:mm" below. A date column without a mask gets dd/mm/yyyy.
    EXPECT_EQ(formatOf("B2"), "#,##0.00");
    EXPECT_DOUBLE_EQ(cell("C2").child("v").text().as_double(), 45000.0);
    EXPECT_EQ(formatOf("C2"), "dd/mm/yyyy");
    EXPECT_EQ(formatOf("E2"), "hh:mm");
    EXPECT_EQ(cell("D3").child("v").text().as_int(), -3);
    EXPECT_FALSE(cell("B3"));  // null: no cell
}

TEST(XlsxExport, UnwritableTargetRaises) {
    TempDir dir;
    files::Grid grid;
    grid.columns = {{"A", ""}};
    // The folders "no" and "dir" do not exist, so the file cannot be created.
    EXPECT_THROW(files::exportXlsx(grid, dir.path / "no" / "dir" / "g.xlsx"), files::FileError);
}
