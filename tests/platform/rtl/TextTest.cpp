/*
 * Checks the text helpers on UTF-8 strings, where lengths, positions and widths count characters
 * and not bytes. Accented samples run through the tests because a helper that worked on bytes
 * would still pass with plain ASCII. Other tests cover what happens to bytes that are not valid
 * UTF-8, the conversion to and from Windows-1252, and the splitting of text into wrapped or
 * numbered lines.
 */
#include "platform/rtl/Text.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(Text, LengthCopyAndPosCountCharacters)
{
    // 13 characters in 17 bytes, as the four accented letters take two each. Positions start at 1,
    // so "São" is at 6, and pos gives 0 for text that isn't found.
    const std::string s = "Ação São João";
    EXPECT_EQ(rtl::length(s), 13);
    EXPECT_EQ(rtl::length(""), 0);
    EXPECT_EQ(rtl::copy(s, 1, 4), "Ação");
    EXPECT_EQ(rtl::copy(s, 6, 3), "São");
    EXPECT_EQ(rtl::copy(s, 10, 100), "João");
    EXPECT_EQ(rtl::copy(s, 0, 2), "Aç");        // index below 1 starts at 1
    EXPECT_EQ(rtl::copy(s, 14, 1), "");
    EXPECT_EQ(rtl::copy(s, 3, 0), "");
    EXPECT_EQ(rtl::copy(s, 3, -1), "");
    EXPECT_EQ(rtl::pos("São", s), 6);
    EXPECT_EQ(rtl::pos("ão", s), 3);
    EXPECT_EQ(rtl::pos("ão", s, 4), 7);
    EXPECT_EQ(rtl::pos("x", s), 0);
    EXPECT_EQ(rtl::pos("", s), 0);
    EXPECT_EQ(rtl::deleteChars(s, 5, 5), "AçãoJoão");
    EXPECT_EQ(rtl::deleteChars("abc", 3, 10), "ab");
}

TEST(Text, InvalidBytesCountAsOneCharacterAndSurvive)
{
    const std::string latin1 = "Jo\xE3o";          // Latin-1 ã
    EXPECT_EQ(rtl::length(latin1), 4);
    EXPECT_EQ(rtl::copy(latin1, 3, 2), "\xE3o");
    // The stray byte must come back as one byte. Had it been decoded as a real ã on the way, it
    // would return as the two bytes of UTF-8.
    EXPECT_EQ(rtl::toUtf8(rtl::toUtf32(latin1)), latin1);
    EXPECT_EQ(rtl::length("a\xC3"), 2);            // cut sequence at the end
    EXPECT_EQ(rtl::upperAccents(latin1), "JO\xE3O");
}

TEST(Text, CaseAsciiOnlyAndAccentAware)
{
    EXPECT_EQ(rtl::upper("ação é über"), "AçãO é üBER");
    EXPECT_EQ(rtl::upperAccents("ação é über ÿ"), "AÇÃO É ÜBER Ÿ");
    EXPECT_EQ(rtl::lower("AÇÃO"), "aÇÃo");
    EXPECT_EQ(rtl::lowerAccents("AÇÃO ÉÊ"), "ação éê");
    // In Latin-1 the signs × and ÷ lie 0x20 apart, just like a letter and its capital, so
    // converting case by that distance alone would swap them.
    EXPECT_EQ(rtl::upperAccents("× ÷ ß"), "× ÷ ß");
    EXPECT_TRUE(rtl::sameText("São Paulo", "SÃO PAULO"));
    EXPECT_FALSE(rtl::sameText("Sao", "São"));
}

TEST(Text, TrimRemovesBlanksAndControlCharacters)
{
    EXPECT_EQ(rtl::trim(" \t\r\n abc \x01 "), "abc");
    EXPECT_EQ(rtl::trimLeft("  a b  "), "a b  ");
    EXPECT_EQ(rtl::trimRight("  a b  "), "  a b");
    EXPECT_EQ(rtl::trim("   "), "");
    EXPECT_EQ(rtl::trim(" ção "), "ção");
}

TEST(Text, StringReplace)
{
    // The flags are bits to be joined with |. Without ReplaceAll the first match alone is
    // replaced, so IgnoreCase by itself turns "aXbxc" into "a-bxc". Matches don't overlap: "aaa"
    // with "aa" to "b" leaves the last a, giving "ba".
    const struct {
        const char* s;
        const char* from;
        const char* to;
        unsigned flags;
        const char* expected;
    } cases[] = {
        {"1.234.567", ".", "", rtl::ReplaceAll, "1234567"},
        {"1.234.567", ".", "", rtl::ReplaceFirst, "1234.567"},
        {"aXbxc", "x", "-", rtl::ReplaceAll, "aXb-c"},
        {"aXbxc", "x", "-", rtl::ReplaceAll | rtl::IgnoreCase, "a-b-c"},
        {"aXbxc", "x", "-", rtl::IgnoreCase, "a-bxc"},
        {"São e SÃO", "são", "Rio", rtl::ReplaceAll | rtl::IgnoreCase, "Rio e Rio"},
        {"aaa", "aa", "b", rtl::ReplaceAll, "ba"},
        {"abc", "", "x", rtl::ReplaceAll, "abc"},
        {"abc", "b", "ççç", rtl::ReplaceAll, "açççc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(rtl::stringReplace(c.s, c.from, c.to, c.flags), c.expected);
    }
}

TEST(Text, PaddingCountsCharactersAndNeverCuts)
{
    EXPECT_EQ(rtl::padLeft("ção", 6), "   ção");
    EXPECT_EQ(rtl::padRight("ção", 6, U'.'), "ção...");
    EXPECT_EQ(rtl::padLeft("123", 6, U'0'), "000123");
    EXPECT_EQ(rtl::padLeft("1234567", 3), "1234567");
    EXPECT_EQ(rtl::padRight("abc", 0), "abc");
    EXPECT_EQ(rtl::dupeString(" *", 3), " * * *");
    EXPECT_EQ(rtl::dupeString("x", 0), "");
    EXPECT_EQ(rtl::stringOfChar(U'─', 3), "───");
}

TEST(Text, WrapTextAtBlanksAndTabs)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(rtl::wrapText("aaa bbb ccc", 7), (Lines{"aaa bbb", "ccc"}));
    EXPECT_EQ(rtl::wrapText("aaa bbb ccc", 8), (Lines{"aaa bbb", "ccc"}));
    EXPECT_EQ(rtl::wrapText("aaaaa bbb", 5), (Lines{"aaaaa", "bbb"}));
    EXPECT_EQ(rtl::wrapText("aaaaaaaaaa bb cc", 5), (Lines{"aaaaaaaaaa", "bb cc"}));   // long word stays whole
    EXPECT_EQ(rtl::wrapText("ação\tpão", 5), (Lines{"ação", "pão"}));
    EXPECT_EQ(rtl::wrapText("um\r\ndois", 40), (Lines{"um", "dois"}));
    // Empty text still gives one line, an empty one, so a caller can count on a first element
    // here.
    EXPECT_EQ(rtl::wrapText("", 10), (Lines{""}));
    EXPECT_EQ(rtl::wrapText("a-b-c", 3), (Lines{"a-b-c"}));

    std::string observation;
    for (int i = 0; i < 30; ++i)
        observation += "palavra ";
    // Seven words of seven letters with their blanks take 55 characters and an eighth would need
    // 63, so a line of 61 holds at most seven. Joining the lines with single blanks must give the
    // text back, which shows that a break drops one blank and no letters.
    const Lines lines = rtl::wrapText(rtl::trim(observation), 61);
    EXPECT_GE(lines.size(), 3u);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(rtl::length(line), 61);
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, rtl::trim(observation));
}

TEST(Text, RemoveAccentsAndDigitsOnly)
{
    EXPECT_EQ(rtl::removeAccents("Ação São João Ñandú Çà ü Ý ÿ"), "Acao Sao Joao Nandu Ca u Y y");
    EXPECT_EQ(rtl::removeAccents("ªº×ß"), "ªº×ß");
    EXPECT_EQ(rtl::digitsOnly("12.345.678/0001-95"), "12345678000195");
    EXPECT_EQ(rtl::digitsOnly("abc"), "");
}

} // namespace

TEST(Text, Windows1252BothWays) {
    // Latin-1 letters and the 0x80-0x9F characters of the code page, one byte each.
    const std::string bytes = "A\xE7\xE3o \x80 \x93x\x94 \x9F";
    EXPECT_EQ(rtl::fromWindows1252(bytes), "Ação € “x” Ÿ");
    EXPECT_EQ(rtl::toWindows1252("Ação € “x” Ÿ"), bytes);
    // Bytes the code page leaves undefined keep their Latin-1 meaning; characters it lacks become '?'.
    EXPECT_EQ(rtl::fromWindows1252("\x81"), "\u0081");
    // One "?" per character, not per byte: the two characters take five bytes in UTF-8.
    EXPECT_EQ(rtl::toWindows1252("ĉ→"), "??");
    EXPECT_EQ(rtl::toWindows1252("\x1b@\r\n"), "\x1b@\r\n");
}

TEST(Text, LinesOfAFileAreNumberedAndBlankOnesSkipped) {
    struct Caso {
        const char* texto;
        std::vector<std::pair<std::string, int>> linhas;
    } casos[] = {
        {"a\r\nb\n\n  \nc", {{"a", 1}, {"b", 2}, {"c", 5}}},
        {"x\n", {{"x", 1}}},
        {"", {}},
        {"\r\n\r\n", {}},
    };
    for (auto& c : casos) {
        std::vector<std::pair<std::string, int>> vistas;
        rtl::forEachLine(c.texto, [&](const std::string& l, int n) { vistas.emplace_back(l, n); });
        EXPECT_EQ(vistas, c.linhas) << c.texto;
    }
}
