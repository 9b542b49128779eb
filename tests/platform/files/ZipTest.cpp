// Archives as standard tools read and write them: Python's zipfile, as office suites and
// unzip do alike.
#include <gtest/gtest.h>

#include <sstream>

#include "TempDir.h"
#include "platform/files/Errors.h"
#include "platform/files/FileIO.h"
#include "platform/files/Gzip.h"
#include "platform/files/Zip.h"
#include "platform/rtl/DateTime.h"
#include "tests/support/Python3.h"

namespace {

// A final line break adds no empty element, so output ending in a newline gives just its lines.
std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

} // namespace

TEST(Zip, StandardToolsReadTheNamesTheDateAndTheModeAsWritten) {
    REQUIRE_PYTHON3();
    // Entries are expected to carry this clock's time. Zip keeps seconds in steps of two, so an
    // even value comes back unchanged.
    rtl::setNow(rtl::DateTime::encode(2026, 12, 30, 9, 37, 10));
    std::string png = "\x89PNG\r\n\x1a\n" + std::string(3000, '\x07');
    std::string z = files::gravarZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                                      {"content.xml", "<office:document-content/>"},
                                      {"Pictures/logotipo_ção.png", png}});
    TempDir d;
    files::writeFile(d.path / "modelo.odt", files::Bytes(z.begin(), z.end()));
    auto r = python3::run(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print(z.testzip())
    for i in z.infolist():
        print('%s|%04d-%02d-%02d %02d:%02d:%02d|%d|%d|%o' % ((i.filename,) + i.date_time + (i.compress_type, len(z.read(i)), i.external_attr >> 16)))
)", {(d.path / "modelo.odt").string()}, "LC_ALL=pt_BR.UTF-8");
    ASSERT_EQ(r.status, 0) << r.out;
    // "None" is testzip() finding no damaged entry. Then come name, date, method (0 stored, 8
    // deflated), size and mode in octal: 100644 is a regular file with 0644. The picture has 8
    // signature bytes and 3000 more, hence 3008.
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                                "None",
                                "mimetype|2026-12-30 09:37:10|0|39|100644",
                                "content.xml|2026-12-30 09:37:10|8|26|100644",
                                "Pictures/logotipo_ção.png|2026-12-30 09:37:10|8|3008|100644",
                            }));
}

TEST(Zip, ReadsTheEntriesAStandardToolWritesBzip2Included) {
    REQUIRE_PYTHON3();
    TempDir d;
    // One archive with three compression methods and an accented name, so each entry takes another
    // path through lerZip.
    auto r = python3::run(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('mimetype', 'application/vnd.oasis.opendocument.text', zipfile.ZIP_STORED)
    z.writestr('content.xml', '<a>' + 'x' * 5000 + '</a>', zipfile.ZIP_DEFLATED)
    z.writestr('Pictures/foto_ação.txt', 'Ação e reação ' * 100, zipfile.ZIP_BZIP2)
)", {(d.path / "outro.odt").string()});
    ASSERT_EQ(r.status, 0) << r.out;
    auto b = files::readFile(d.path / "outro.odt");
    auto e = files::lerZip(std::string(b.begin(), b.end()));
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].dados, "application/vnd.oasis.opendocument.text");
    EXPECT_EQ(e[1].dados, "<a>" + std::string(5000, 'x') + "</a>");
    EXPECT_EQ(e[2].nome, "Pictures/foto_ação.txt");
    std::string texto;
    for (int i = 0; i < 100; ++i) texto += "Ação e reação ";
    EXPECT_EQ(e[2].dados, texto);
}

TEST(Gzip, RoundTripAndWhatIsNoGzip) {
    std::string texto;
    for (int i = 0; i < 20000; ++i) texto += "<det nItem=\"" + std::to_string(i) + "\">ção</det>";
    const std::string g = files::compactaGzip(texto);
    EXPECT_LT(g.size(), texto.size() / 10);
    EXPECT_EQ(files::descompactaGzip(g), texto);
    // Gzip allows members one after another, so reading must go on after the first one ends.
    EXPECT_EQ(files::descompactaGzip(g + files::compactaGzip("fim")), texto + "fim");   // two members
    // Compressed empty text is a valid stream with a header and trailer, unlike the zero bytes
    // refused below.
    EXPECT_EQ(files::descompactaGzip(files::compactaGzip("")), "");
    // In "no trailer" the compressed data is complete and only the last 8 bytes, checksum and
    // length, are gone, so decoding without an error is not enough to accept a stream.
    struct Case {
        const char* nome;
        std::string dados;
    } ruins[] = {
        {"plain text", "<nfeProc/>"},
        {"cut short", g.substr(0, g.size() / 2)},
        {"no trailer", g.substr(0, g.size() - 8)},
        {"corrupted", [&] { std::string c = g; c[c.size() / 2] ^= 0x55; return c; }()},
        {"empty", ""},
    };
    for (const auto& c : ruins) EXPECT_THROW(files::descompactaGzip(c.dados), files::FileError) << c.nome;
    // The stream is intact and its text far longer than 1000 bytes; it is refused, not cut to the
    // limit.
    EXPECT_THROW(files::descompactaGzip(g, 1000), files::FileError);   // past the limit
}
