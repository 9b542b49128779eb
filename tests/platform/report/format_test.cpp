/*
 * Checks the text a value takes under a format mask, with comma as decimal and point as thousands
 * separator, and the bar sequence of an Interleaved 2 of 5 code. Both parts call free functions
 * and share no state.
 */
#include <gtest/gtest.h>

#include "platform/report/Barcode.h"
#include "platform/report/Format.h"

using namespace report;

TEST(Format, NumbersWithBrazilianSettings) {
    struct Case {
        double v;
        const char* fmt;
        const char* out;
    };
    // Sections split by semicolons serve positive, negative and zero values in turn. A value that
    // rounds to zero loses its sign: -0.004 gives "0,00", not "-0,00".
    const Case cases[] = {
        {1234.5, "#,0.00;-#,0.00", "1.234,50"},
        {-1234.5, "#,0.00;-#,0.00", "-1.234,50"},
        {1234567.891, "###,###,##0.00", "1.234.567,89"},
        {0, "###,###,##0.00", "0,00"},
        {0.004, "##,###,##0.00", "0,00"},
        {-0.004, "###,###,##0.00", "0,00"},
        {123, "000000", "000123"},
        {12.5, "#,0.00;0", "12,50"},
        {0, "#,0.00;-#,0.00;zero", "zero"},
        {12.34, "##0.00%", "12,34%"},
        {3.14159, "##,###,##0.0000", "3,1416"},
        {7, "#######0", "7"},
        {12.5, ",0.##", "12,5"},
        {12.5, "", "12,5"},
        {1234.5, "\"R$ \"#,0.00", "R$ 1.234,50"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatFloat(c.v, c.fmt), c.out) << c.v << " " << c.fmt;
}

TEST(Format, DatesAndValues) {
    rtl::DateTime d = rtl::DateTime::encode(2026, 3, 7, 14, 5, 9);
    EXPECT_EQ(formatDateTime(d, "dd/mm/yyyy"), "07/03/2026");
    // Here mm means minutes because it follows hh, while the earlier mm in the same mask is the
    // month: 03, then 05.
    EXPECT_EQ(formatDateTime(d, "dd/mm/yyyy hh:mm"), "07/03/2026 14:05");
    EXPECT_EQ(formatDateTime(d, "d/m/yy hh:nn:ss"), "7/3/26 14:05:09");
    EXPECT_EQ(formatValue(data::Value(d), ""), "07/03/2026 14:05:09");
    EXPECT_EQ(formatValue(data::Value(rtl::DateTime::encodeDate(2026, 3, 7)), ""), "07/03/2026");
    EXPECT_EQ(formatValue(data::Value(), "#,0.00"), "");
    EXPECT_EQ(formatValue(data::Value(42), ""), "42");
    EXPECT_EQ(formatValue(data::Value("texto"), "#,0.00"), "texto");
}

TEST(Barcode, Interleaved2of5Elements) {
    auto code = interleaved2of5("0");          // odd count: "00"
    ASSERT_EQ(code.size(), 4u + 10u + 3u);
    std::string s;
    for (auto e : code) s += e.bar ? (e.wide ? 'B' : 'b') : (e.wide ? 'S' : 's');
    // Upper case marks a wide element. The three pieces are start, one digit pair and stop; bars
    // carry the first digit and spaces the second.
    EXPECT_EQ(s, "bsbs" "bsbsBSBSbs" "Bsb");
    EXPECT_EQ(interleaved2of5("12.34").size(), 4u + 20u + 3u);   // non-digits dropped
    auto one = interleaved2of5("19");
    // digit 1 = wnnnw as bars, digit 9 = nwnwn as spaces
    std::string t;
    for (size_t i = 4; i < 14; ++i) t += one[i].bar ? (one[i].wide ? 'B' : 'b') : (one[i].wide ? 'S' : 's');
    EXPECT_EQ(t, "BsbSbsbSBs");
}
