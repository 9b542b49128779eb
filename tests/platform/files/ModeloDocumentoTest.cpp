/*
 * Checks the zip reader and writer and the document templates that rest on them. A small .docx is
 * built with gravarZip, opened as a DocumentoModelo, filled in with substituir and written with
 * salvar; its parts are then read back through lerZip. Whole parts are compared, so markup that is
 * lost or left unbalanced shows up as well as wrong text.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/files/Errors.h"
#include "platform/files/FileIO.h"
#include "platform/files/ModeloDocumento.h"
#include "platform/files/XlsxExport.h"
#include "platform/files/Zip.h"

namespace {

// Gives the content of the first entry with that name. A missing one yields a marker text instead
// of an exception, so the comparison that fails shows what is absent.
std::string parte(const std::filesystem::path& arquivo, const std::string& nome) {
    auto b = files::readFile(arquivo);
    for (auto& e : files::lerZip(std::string(b.begin(), b.end())))
        if (e.nome == nome) return e.dados;
    return "<ausente>";
}

} // namespace

TEST(Zip, RoundTripKeepsTheMimetypeStoredAndReadsWhatAnotherWriterMade) {
    std::string grande(20000, 'x');
    std::string z = files::gravarZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                                      {"content.xml", "<a>" + grande + "</a>"},
                                      {"vazio", ""}});
    // A local header takes 30 bytes, followed by the name (8) and the content (39). The text is
    // readable at this offset only if the entry comes first, has no extra field and is stored
    // uncompressed.
    EXPECT_EQ(z.substr(30, 8 + 39), "mimetypeapplication/vnd.oasis.opendocument.text");
    EXPECT_LT(z.size(), 1000u);   // the content is deflated
    auto e = files::lerZip(z);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1].nome, "content.xml");
    EXPECT_EQ(e[1].dados, "<a>" + grande + "</a>");
    EXPECT_EQ(e[2].dados, "");

    TempDir d;
    files::Grid g;
    g.columns = {{"A", "", 0}};
    g.rows = {{data::Value(1)}};
    files::exportXlsx(g, d.path / "p.xlsx");
    auto b = files::readFile(d.path / "p.xlsx");
    bool planilha = false;
    for (auto& x : files::lerZip(std::string(b.begin(), b.end()))) planilha |= x.nome == "xl/workbook.xml";
    EXPECT_TRUE(planilha);

    // Flips four bits of the middle byte; the reader must throw rather than return altered
    // content.
    z[z.size() / 2] ^= 0x55;
    EXPECT_THROW(files::lerZip(z), files::FileError);
    // The right signature alone is not enough.
    EXPECT_THROW(files::lerZip("PK\x03\x04 not an archive"), files::FileError);
}

TEST(ModeloDocumento, TagsSplitOverRunsAreMergedAndTheXmlStaysWhole) {
    TempDir d;
    // Word splits "<<NOME>>" over two runs; a second one is written in lower case; the last
    // one straddles an insertion mark that is not closed again and stays as written.
    std::string xml =
        "<w:document><w:body><w:p><w:r><w:t>Sr. &lt;&lt;NO</w:t></w:r><w:proofErr/><w:r><w:rPr><w:b/></w:rPr>"
        "<w:t>ME&gt;&gt;, </w:t></w:r><w:r><w:t>&lt;&lt;nome&gt;&gt; e &lt;&lt;SEM_COLUNA&gt;&gt;</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>&lt;&lt;CID</w:t></w:r></w:p><w:p><w:r><w:t>ADE&gt;&gt;</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>&lt;&lt;VA</w:t><w:t>LOR&gt;&gt;</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>&lt;&lt;NO</w:t><w:ins><w:t>ME&gt;&gt;</w:t></w:ins></w:r></w:p></w:body></w:document>";
    std::string z = files::gravarZip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", xml},
                                      {"word/header1.xml", "<w:hdr><w:t>&lt;&lt;NOME&gt;&gt;</w:t></w:hdr>"}});
    files::writeFile(d.path / "m.docx", files::Bytes(z.begin(), z.end()));

    auto doc = files::DocumentoModelo::abrir(d.path / "m.docx");
    // Two in the body and one in the header: every part counts toward the result, whatever the
    // letter case. The tag across the insertion mark is not counted. The value is escaped on the
    // way in, so "<Bia>" cannot become markup.
    EXPECT_EQ(doc.substituir("<<NOME>>", "Ana & <Bia>"), 3);
    EXPECT_EQ(doc.substituir("<<CIDADE>>", "X"), 1);   // a paragraph boundary closes and reopens alike
    // An empty value removes the tag and leaves one empty text element.
    EXPECT_EQ(doc.substituir("<<VALOR>>", ""), 1);
    doc.salvar(d.path / "saida.docx");
    EXPECT_EQ(parte(d.path / "saida.docx", "word/document.xml"),
              "<w:document><w:body><w:p><w:r><w:t>Sr. Ana &amp; &lt;Bia&gt;, </w:t></w:r>"
              "<w:r><w:t>Ana &amp; &lt;Bia&gt; e &lt;&lt;SEM_COLUNA&gt;&gt;</w:t></w:r></w:p>"
              "<w:p><w:r><w:t>X</w:t></w:r></w:p><w:p><w:r><w:t></w:t></w:r></w:p>"
              "<w:p><w:r><w:t>&lt;&lt;NO</w:t><w:ins><w:t>ME&gt;&gt;</w:t></w:ins></w:r></w:p></w:body></w:document>");
    EXPECT_EQ(parte(d.path / "saida.docx", "word/header1.xml"), "<w:hdr><w:t>Ana &amp; &lt;Bia&gt;</w:t></w:hdr>");
    EXPECT_EQ(parte(d.path / "saida.docx", "[Content_Types].xml"), "<Types/>");
}

TEST(ModeloDocumento, PlainTextIsMergedOncePerOccurrenceEvenWhenTheValueHoldsTheTag) {
    TempDir d;
    files::writeTextFile(d.path / "m.txt", "<<A>>-<<a>>-<<B>");
    auto doc = files::DocumentoModelo::abrir(d.path / "m.txt");
    // The inserted value contains the tag, so the search must go on after it; starting over would
    // never end. "<<B>" lacks its second closing mark and stays, and plain text is not escaped.
    EXPECT_EQ(doc.substituir("<<A>>", "<<A>>!"), 2);
    doc.salvar(d.path / "s.txt");
    EXPECT_EQ(files::readTextFile(d.path / "s.txt"), "<<A>>!-<<A>>!-<<B>");
    EXPECT_THROW(files::DocumentoModelo::abrir(d.path / "nao_existe.odt"), files::FileError);
}
