/*
 * Pins the texts that the number, date and mask formatters write and that the readers accept. Most
 * tests walk a table of inputs and expected results, with SCOPED_TRACE naming the row that fails.
 * Calls given no settings use the ones in force, so the expected texts depend on those being
 * Brazilian. A test that changes these settings or fixes the clock puts them back before it ends.
 * Two tests go beyond tables: one replays recorded outputs from a fixture, the other feeds random
 * masks and values.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

using rtl::DateTime;

namespace {

struct FloatCase {
    const char* mask;
    double value;
    const char* expected;
};

TEST(FormatFloat, MasksOfTheLayouts)
{
    // A 0 forces a digit, while a # shows one only if the value has it, so 0.5 under "#####.00" is
    // ",50". Integer digits beyond the mask are kept, decimals are rounded to its places. The
    // percent sign is a plain literal that multiplies nothing: 0.5 under "0%" rounds to "1%". In
    // "00.0E+0" the two integer places turn 12345 into 12.345 times 10 to the 3, hence "12,3E+3".
    const FloatCase cases[] = {
        {"###,###,##0.00", 1234567.891, "1.234.567,89"},
        {"###,###,##0.00", 0, "0,00"},
        {"###,###,##0.00", -1234.5, "-1.234,50"},
        {"###,###,##0.00", 999999999.995, "1.000.000.000,00"},
        {"##,###,##0.0000", 12.34567, "12,3457"},
        {",0.00", 1234.5, "1.234,50"},
        {",0.000", 0, "0,000"},
        {",0", 999.5, "1.000"},
        {"#,##0.000", 1234567.0005, "1.234.567,001"},
        {"000000", 123, "000123"},
        {"000000", 0, "000000"},
        {"000000", 1234567, "1234567"},
        {"00", 7, "07"},
        {"0", 0, "0"},
        {"#", 0, ""},
        {"#######", 0, ""},
        {"#######", 42, "42"},
        {"00#.###", 12.5, "012,5"},
        {"00#.###", 0, "000"},
        {"00#.###", 1234.5678, "1234,568"},
        {"#####.00", 0.5, ",50"},
        {"###.00", 0, ",00"},
        {"###.000", 12.3456, "12,346"},
        {"#0.0", 3.14159, "3,1"},
        {"#0", 0.4, "0"},
        {"0.##", 1, "1"},
        {"0.##", 1.5, "1,5"},
        {"#,##0.00####", 1.5, "1,50"},
        {"#,##0.00####", 1.123456, "1,123456"},
        {"##0.000#", 2.5, "2,500"},
        {"0%", 0.5, "1%"},
        {"###%", 0, "%"},
        {"##%", 0, "%"},
        {"##0.00%", 12.345, "12,35%"},
        {",0.00 %", 5, "5,00 %"},
        {"R$ ,0.00", -5, "-R$ 5,00"},
        {"'Total: '0.00", 5, "Total: 5,00"},
        {"\"(\"0\")\"", 5, "(5)"},
        {"0.00E+00", 12345, "1,23E+04"},
        {"0.00E+00", 0.00012345, "1,23E-04"},
        {"0.###E-0", 1234, "1,234E3"},
        {"0.00E+00", 0, "0,00E+00"},
        {"00.0E+0", 12345, "12,3E+3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + std::to_string(c.value));
        EXPECT_EQ(rtl::formatFloat(c.mask, c.value), c.expected);
    }
}

TEST(FormatFloat, Sections)
{
    // Semicolons part the sections for positive, negative and zero values. A negative section that
    // isn't empty gets the magnitude, so -1234.5 under "(#,0.00)" is "(1.234,50)". With two
    // sections zero takes the first, hence "0,00" for 0 under "#,0.00;0".
    const FloatCase cases[] = {
        {"#,0.00;-#,0.00", -5, "-5,00"},
        {"#,0.00;(#,0.00)", -1234.5, "(1.234,50)"},
        {"#,0.00;(#,0.00)", 1234.5, "1.234,50"},
        {"#,0.00;0", -5.25, "5"},          // the negative section carries no sign of its own
        {"#,0.00;0", 0, "0,00"},
        {",0.00;,0.00;,0.00", -2, "2,00"},
        {"#,0;-#,0", 1234, "1.234"},
        {"0.00;-0.00;'zero'", 0, "zero"},
        {"0.00;-0.00;'zero'", 0.001, "zero"},  // rounds to zero: zero section
        {"0.00;;'zero'", -3, "-3,00"},         // empty negative section: the first one with a sign
        {"#;0;", 0, ""},
        {"R$ ,0.000;-R$ ,0.000", -1.5, "-R$ 1,500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + std::to_string(c.value));
        EXPECT_EQ(rtl::formatFloat(c.mask, c.value), c.expected);
    }
}

// Rounding of the exact binary value's 18-digit expansion, half away from zero.
TEST(FormatFloat, RoundingOfBinaryValues)
{
    // The stored double decides, not the decimal text in the source: 2.675 is held just below the
    // tie and goes down to "2,67", while 0.125 is exactly one eighth, a real tie, and goes to
    // "0,13". Rounding to fifteen digits first would make 2.675 a tie and give "2,68".
    const FloatCase cases[] = {
        {"0.00", 1.005, "1,00"},      // 1.00499999999999989...
        {"0.00", 2.675, "2,67"},      // 2.67499999999999982...
        {"0.00", 0.005, "0,01"},      // 0.00500000000000000010...
        {"0.00", 1.015, "1,01"},      // 1.01499999999999990...
        {"0.00", 0.125, "0,13"},      // exact tie: away from zero
        {"0.00", -0.125, "-0,13"},
        {"0", 0.5, "1"},
        {"0", 1.5, "2"},
        {"0", 2.5, "3"},
        {"0", -0.5, "-1"},
        {"0.00", -0.001, "0,00"},     // never "-0,00"
        {"0.00", -0.0, "0,00"},
        {"0.00", 0.1 + 0.2, "0,30"},
        {"0.0000000000", 1.0 / 3.0, "0,3333333333"},
        {"#,##0.00", 1e15, "1.000.000.000.000.000,00"},
        {"0", 1e15, "1000000000000000"},
        {"0.00", 123456789012.345, "123456789012,35"},  // ...012.345000000000 at 18 digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + std::to_string(c.value));
        EXPECT_EQ(rtl::formatFloat(c.mask, c.value), c.expected);
    }
}

// Outputs of the formatter as it was before it was rewritten for speed: masks of
// every kind over values of every size, ties and rounding edges ("%a" values).
// Checked in the file's order, then with the masks taken in turn, more of them
// than the formatter keeps parsed.
TEST(FormatFloat, SameOutputsAsTheFormerFormatter)
{
    struct Line {
        std::string mask, value, expected;
    };
    std::vector<Line> table;
    // A file that can't be opened raises nothing here: getline fails at once, the table stays
    // empty and the size check below stops the test.
    std::ifstream in(std::string(BRENVO_TEST_DIR) + "/fixtures/format_float.tsv");
    for (std::string line; std::getline(in, line);) {
        // For the mask 0.00, the value 0x1p-1 and the result 0,50, a is 4 and b is 11, so the
        // value is the 6 characters from position 5. The last piece runs to the end of the line
        // and may be empty.
        const auto a = line.find('\t'), b = line.find('\t', a + 1);
        table.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    ASSERT_GT(table.size(), 3000u);
    const rtl::FormatSettings brazil = rtl::brazilianFormatSettings();
    // Stepping by a number prime to n reaches all the indices before one repeats: with n = 5 and a
    // step of 3 the order is 0, 3, 1, 4, 2.
    const std::size_t n = table.size(), stride = 152;  // prime to n: every line once, the mask changing each time
    // 152 is 8 times 19, so a fixture with an even number of lines, or a multiple of 19, stops
    // here and needs another stride. Without this check the second pass would skip some lines and
    // repeat others.
    ASSERT_EQ(std::gcd(n, stride), 1u);
    int wrong = 0;
    for (std::size_t k = 0; k < 2 * n; ++k) {
        const Line& l = table[k < n ? k : (k - n) * stride % n];
        // strtod reads the hexadecimal "%a" form bit for bit, so the formatter gets the very
        // double that was recorded; a shortened decimal could push a tie to one side.
        const std::string got = rtl::formatFloat(l.mask, std::strtod(l.value.c_str(), nullptr), brazil);
        // The && makes the counter move on mismatches alone. The first ten are printed in detail,
        // and the rest still count towards the total checked at the end.
        if (got != l.expected && ++wrong <= 10)
            ADD_FAILURE() << l.mask << " / " << l.value << ": " << got << ", was " << l.expected;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(FormatFloat, OddValuesAndEmptyMask)
{
    // An empty mask gives the general form, without fixed decimals. The same form comes out for
    // 1e20, which has 21 integer digits, although its mask asks for two decimals.
    EXPECT_EQ(rtl::formatFloat("", 1.5), "1,5");
    EXPECT_EQ(rtl::formatFloat("0.00", 1e20), "1E20");       // past 18 integer digits
    EXPECT_EQ(rtl::formatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(rtl::formatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(rtl::formatCurr(",0.00", 10.0), "10,00");
}

TEST(FormatFloat, FollowsTheSettingsInForce)
{
    rtl::FormatSettings us = rtl::brazilianFormatSettings();
    us.decimalSeparator = '.';
    us.thousandSeparator = ',';
    EXPECT_EQ(rtl::formatFloat("#,##0.00", 1234.5, us), "1,234.50");

    rtl::FormatSettings& global = rtl::formatSettings();
    // Must be a copy: global refers to the shared object itself, so a second reference would
    // change with it and leave nothing to restore.
    const rtl::FormatSettings saved = global;
    global.decimalSeparator = '.';
    EXPECT_EQ(rtl::floatToStr(2.5), "2.5");
    // Tests that run later in the same process expect the decimal comma; the next check proves
    // that it is back.
    global = saved;
    EXPECT_EQ(rtl::floatToStr(2.5), "2,5");
}

TEST(FloatToStr, FifteenSignificantDigits)
{
    // Fifteen digits hide binary noise: 0.1 + 0.2 is stored as 0.30000000000000004 and comes out
    // as "0,3". The rows at the limits fix where the exponent form begins: 123456789012345 has
    // fifteen integer digits and stays plain, 1e15 has sixteen and does not; 0.0001 stays plain,
    // 1e-5 does not.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.1, "0,1"},
        {0.1 + 0.2, "0,3"},
        {100, "100"},
        {-2.5, "-2,5"},
        {1.0 / 3.0, "0,333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e-7, "1,5E-7"},
        {0.0001, "0,0001"},
        {1e-5, "1E-5"},
        {1234.5678, "1234,5678"},
        {2.675, "2,675"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(rtl::floatToStr(c.value), c.expected);
    }
    EXPECT_EQ(rtl::formatFixed(1234.5, 2), "1234,50");
    EXPECT_EQ(rtl::formatFixed(1234.5, 2, true), "1.234,50");
    EXPECT_EQ(rtl::intToStr(-42), "-42");
}

TEST(StrToFloat, BrazilianTextAndErrors)
{
    // Dots are refused here even as thousands groups, so "1.234,56" fails; tryTypedNumber is the
    // reader that takes them. Overflow and underflow differ: 1e999 is refused, 1e-999 is accepted
    // as 0.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"12,5", true, 12.5},  {" -3,25 ", true, -3.25}, {"+7", true, 7},       {",5", true, 0.5},
        {"5,", true, 5},       {"1,5E3", true, 1500},     {"2e-2", true, 0.02}, {"0", true, 0},
        {"12.5", false, 0},    {"1.234,56", false, 0},    {"", false, 0},       {"  ", false, 0},
        {"abc", false, 0},     {"1,5E", false, 0},        {"1,2,3", false, 0},  {"-", false, 0},
        {"1e999", false, 0},   {"1e-999", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -1;
        EXPECT_EQ(rtl::tryStrToFloat(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
        EXPECT_DOUBLE_EQ(rtl::strToFloatDef(c.text, -9), c.ok ? c.value : -9);
    }
    try {
        rtl::strToFloat("abc");
        // Reached only if strToFloat did not throw. FAIL() also returns from the test, so the
        // checks below would not run.
        FAIL();
    } catch (const rtl::ConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' não é um número válido");
    }
    rtl::FormatSettings point = rtl::brazilianFormatSettings();
    point.decimalSeparator = '.';
    EXPECT_DOUBLE_EQ(rtl::strToFloat("12.5", point), 12.5);
    double v;
    EXPECT_FALSE(rtl::tryStrToFloat("12,5", v, point));
}

// What a clerk types into a number: the display formats' thousands groups are taken back,
// anything that could be read two ways is refused.
TEST(TypedNumber, ThousandsGroupsWithTheDecimalCommaAndNothingAmbiguous)
{
    // Rows that leave out the last field get integer = false. A dot is a group mark only with one
    // to three digits before the first one and exactly three after each: "1.234" is 1234, but
    // "1.23" and "1234.567" are refused. With integer set, "1.234,00" passes because its fraction
    // is zero, and "1.234,5" does not.
    const struct {
        const char* text;
        bool ok;
        double value;
        bool integer = false;
    } cases[] = {
        {"1.234,56", true, 1234.56},   {"1.234", true, 1234},          {"12.345.678,9", true, 12345678.9},
        {"-1.234,5", true, -1234.5},   {" 1.000 ", true, 1000},        {"+999.999", true, 999999},
        {"1234,56", true, 1234.56},    {"1234", true, 1234},           {",5", true, 0.5},
        {"1.234,", true, 1234},        {"1.234", true, 1234, true},    {"1.234,00", true, 1234, true},
        {"1.23", false, 0},            {"1.2345", false, 0},           {"1.234.5", false, 0},
        {"1234.567", false, 0},        {"1,234.56", false, 0},         {"1.234,56.7", false, 0},
        {".234", false, 0},            {"1.", false, 0},               {"1..234", false, 0},
        {"12,5.000", false, 0},        {"1.234 ,5", false, 0},         {"-", false, 0},
        {"", false, 0},                {"1.234,5", false, 0, true},    {"12,5", false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -1;
        EXPECT_EQ(rtl::tryTypedNumber(c.text, v, rtl::formatSettings(), c.integer), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
}

TEST(StrToInt, DecimalHexAndRange)
{
    // "$1F" is 1 * 16 + 15 = 31. Leading blanks are accepted, a trailing one is not, and one past
    // the top of the range is refused, not wrapped. The lowest value is written -2147483647 - 1
    // because 2147483648 does not fit an int before the minus is applied.
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"42", true, 42},          {"-17", true, -17},         {"  8", true, 8},
        {"+3", true, 3},           {"$1F", true, 31},          {"0x10", true, 16},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},  {"12 ", false, 0},          {"1,0", false, 0},
        {"", false, 0},            {"abc", false, 0},          {"-", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int v = -1;
        EXPECT_EQ(rtl::tryStrToInt(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
        EXPECT_EQ(rtl::strToIntDef(c.text, -99), c.ok ? c.value : -99);
    }
    EXPECT_EQ(rtl::strToInt64("9000000000"), 9000000000LL);
    try {
        rtl::strToInt("abc");
        FAIL();
    } catch (const rtl::ConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' não é um valor inteiro válido");
    }
}

TEST(Format, MessageSpecifiers)
{
    // Width and precision count characters of a string, not bytes: "ção" is five bytes but gets
    // two blanks under %5s. For an integer the precision is the least number of digits, so %.3d
    // makes 7 "007". The index before a colon counts from 0, which lets "%1:s %0:s" swap its
    // arguments.
    const struct {
        const char* fmt;
        std::initializer_list<rtl::FormatArg> args;
        const char* expected;
    } cases[] = {
        {"Valor unitário não pode ser menor que %.4F !", {12.34567}, "Valor unitário não pode ser menor que 12,3457 !"},
        {"%s - %s", {"a", std::string("b")}, "a - b"},
        {"%d", {42}, "42"},
        {"[%5d]", {42}, "[   42]"},
        {"[%-5d]", {42}, "[42   ]"},
        {"%.3d", {7}, "007"},
        {"%d", {-7}, "-7"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%n", {1234.5}, "1.234,50"},
        {"%m", {-1234.5}, "-R$ 1.234,50"},
        {"%.2f", {2.675}, "2,67"},
        {"%f", {1}, "1,00"},
        {"%g", {0.1}, "0,1"},
        {"%e", {12345.0}, "1,23450000000000E+004"},
        {"%1:s %0:s", {"a", "b"}, "b a"},
        {"%.3s", {"Ação"}, "Açã"},
        {"[%5s]", {"ção"}, "[  ção]"},
        {"100%%", {}, "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(rtl::format(c.fmt, c.args), c.expected);
    }
    // An argument of the wrong kind is an error, not a conversion. So are a missing argument, an
    // unknown letter and a percent sign with nothing after it, which is why a literal one is
    // doubled.
    EXPECT_THROW(rtl::format("%d", {"x"}), rtl::ConvertError);
    EXPECT_THROW(rtl::format("%s", {1}), rtl::ConvertError);
    EXPECT_THROW(rtl::format("%s %s", {"a"}), rtl::ConvertError);
    EXPECT_THROW(rtl::format("%q", {1}), rtl::ConvertError);
    EXPECT_THROW(rtl::format("50%", {}), rtl::ConvertError);
}

TEST(Rounding, HalfEvenAndHalfAwayFromZero)
{
    // The second argument is a power of ten: -2 rounds to hundredths, 2 to hundreds. Here 1250 at
    // 2 is 12.5 hundreds, and the tie goes to the even 12, giving 1200; simpleRoundTo sends it
    // away from zero, to 1300.
    EXPECT_DOUBLE_EQ(rtl::roundTo(0.125, -2), 0.12);
    EXPECT_DOUBLE_EQ(rtl::roundTo(0.375, -2), 0.38);
    EXPECT_DOUBLE_EQ(rtl::roundTo(2.5, 0), 2);
    EXPECT_DOUBLE_EQ(rtl::roundTo(-2.5, 0), -2);
    EXPECT_DOUBLE_EQ(rtl::roundTo(1234.5678, -2), 1234.57);
    EXPECT_DOUBLE_EQ(rtl::roundTo(1250, 2), 1200);
    EXPECT_DOUBLE_EQ(rtl::roundHalfEven(3.5), 4);
    EXPECT_DOUBLE_EQ(rtl::roundHalfEven(4.5), 4);

    EXPECT_DOUBLE_EQ(rtl::simpleRoundTo(0.125, -2), 0.13);
    EXPECT_DOUBLE_EQ(rtl::simpleRoundTo(-0.125, -2), -0.13);
    EXPECT_DOUBLE_EQ(rtl::simpleRoundTo(0.00125, -4), 0.0013);
    EXPECT_DOUBLE_EQ(rtl::simpleRoundTo(2.5, 0), 3);
    EXPECT_DOUBLE_EQ(rtl::simpleRoundTo(-0.5, 0), -1);
    EXPECT_DOUBLE_EQ(rtl::simpleRoundTo(1.005, -2), 1.0);
    EXPECT_DOUBLE_EQ(rtl::simpleRoundTo(0.001, -2), 0.0);
    EXPECT_DOUBLE_EQ(rtl::simpleRoundTo(1250, 2), 1300);
}

TEST(FormatDateTime, MasksOfTheLayouts)
{
    // One-digit day and month tell d from dd, an afternoon hour tells 14 from 2 pm, and 45
    // milliseconds must be padded to "045".
    const DateTime t = DateTime::encode(2024, 3, 5, 14, 7, 9, 45);
    const struct {
        const char* mask;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"DD/MM/YYYY", "05/03/2024"},
        {"d/m/yy", "5/3/24"},
        {"yyyymmdd", "20240305"},
        {"ddmmyyyy_hhnnss", "05032024_140709"},
        {"ddmmyyyyhhmmss", "05032024140709"},        // m right after h is the minute
        {"HH:MM:SS", "14:07:09"},
        {"dd/mm/yyyy hh:mm", "05/03/2024 14:07"},
        {"hh:nn:ss.zzz", "14:07:09.045"},
        {"yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09"},
        {"dd-mm-yyyy'T'hh:nn:ss", "05-03-2024T14:07:09"},
        {"YYMM", "2403"},
        {"DD", "05"},
        {"mmmm", "março"},
        {"mmm", "mar"},
        {"dddd", "terça-feira"},
        {"ddd", "ter"},
        {"dddd, d 'de' mmmm 'de' yyyy", "terça-feira, 5 de março de 2024"},
        {"ddddd", "05/03/2024"},
        {"c", "05/03/2024 14:07:09"},
        {"t", "14:07"},
        {"tt", "14:07:09"},
        {"h:nn am/pm", "2:07 pm"},
        {"h:nn AM/PM", "2:07 PM"},
        {"\"Dia\" d", "Dia 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(rtl::formatDateTime(c.mask, t), c.expected);
    }
    EXPECT_EQ(rtl::formatDateTime("dd/mm/yyyy", DateTime(0)), "30/12/1899");
    EXPECT_EQ(rtl::formatDateTime("dddd", DateTime::encodeDate(2024, 3, 9)), "sábado");
    EXPECT_EQ(rtl::dateToStr(t), "05/03/2024");
    EXPECT_EQ(rtl::timeToStr(t), "14:07:09");
    EXPECT_EQ(rtl::dateTimeToStr(t), "05/03/2024 14:07:09");
    EXPECT_EQ(rtl::dateTimeToStr(DateTime::encodeDate(2024, 3, 5)), "05/03/2024");   // midnight: no time
}

TEST(StrToDate, DayMonthYearWithCenturyWindow)
{
    // Two-digit years and dates without a year are resolved from the current date, so a fixed
    // clock keeps the table true in any year. The window starts 50 years before 2026: 76 becomes
    // 1976 and 75 becomes 2075, while "15/08" takes 2026.
    rtl::setNow(DateTime::encode(2026, 12, 17, 10));
    const struct {
        const char* text;
        bool ok;
        int y, m, d;
    } cases[] = {
        {"05/03/2024", true, 2024, 3, 5},
        {" 5/3/2024 ", true, 2024, 3, 5},
        {"29/02/2024", true, 2024, 2, 29},
        {"31/01/25", true, 2025, 1, 31},
        {"01/01/80", true, 1980, 1, 1},
        {"01/01/75", true, 2075, 1, 1},
        {"01/01/76", true, 1976, 1, 1},
        {"15/08", true, 2026, 8, 15},
        {"29/02/2023", false, 0, 0, 0},
        {"32/01/2024", false, 0, 0, 0},
        {"2024-03-05", false, 0, 0, 0},
        {"05/03/2024x", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"  /  /    ", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DateTime d;
        EXPECT_EQ(rtl::tryStrToDate(c.text, d), c.ok);
        if (c.ok) {
            EXPECT_EQ(d, DateTime::encodeDate(c.y, c.m, c.d));
        }
    }
    try {
        rtl::strToDate("31/02/2024");
        FAIL();
    } catch (const rtl::ConvertError& e) {
        EXPECT_STREQ(e.what(), "'31/02/2024' não é uma data válida");
    }
    rtl::FormatSettings iso = rtl::brazilianFormatSettings();
    iso.shortDateFormat = "yyyy-mm-dd";
    iso.dateSeparator = '-';
    EXPECT_EQ(rtl::strToDate("2024-03-05", iso), DateTime::encodeDate(2024, 3, 5));
    // Without this, later tests in the same process would still see December 2026.
    rtl::clearNow();
}

TEST(StrToDateTime, DateTimeAndTimeAlone)
{
    EXPECT_EQ(rtl::strToDateTime("05/03/2024 14:07:09"), DateTime::encode(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(rtl::strToDateTime("05/03/2024 14:07"), DateTime::encode(2024, 3, 5, 14, 7));
    EXPECT_EQ(rtl::strToDateTime("05/03/2024"), DateTime::encodeDate(2024, 3, 5));
    // The ".5" is a fraction of a second, so 500 milliseconds and not 5. A text without a date
    // gives the time part alone.
    EXPECT_EQ(rtl::strToDateTime("14:07:09.5"), DateTime::encodeTime(14, 7, 9, 500));
    EXPECT_EQ(rtl::strToTime("2:30 PM"), DateTime::encodeTime(14, 30, 0));
    EXPECT_EQ(rtl::strToTime("12:00 am"), DateTime::encodeTime(0, 0, 0));
    DateTime d;
    EXPECT_FALSE(rtl::tryStrToDateTime("05/03/2024 25:00", d));
    EXPECT_FALSE(rtl::tryStrToDateTime("05/03/2024 14", d));
    EXPECT_FALSE(rtl::tryStrToTime("13:00 PM", d));
    EXPECT_THROW(rtl::strToDateTime("ontem"), rtl::ConvertError);
    // Round trip through the texts the system writes.
    const DateTime t = DateTime::encode(2025, 12, 31, 23, 59, 58);
    // Exact equality holds because t has whole seconds; dateTimeToStr writes no milliseconds, so
    // they would be lost on the way.
    EXPECT_EQ(rtl::strToDateTime(rtl::dateTimeToStr(t)), t);
}

// Random masks and values through the number and date formats and readers: no crash, no
// read past a buffer (the sanitizers watch), a bounded text or a ConvertError.
TEST(FormatFuzz, MasksAndValuesOfAnyShape)
{
    // The fixed seed gives the same build the same inputs on each run, so a failure can be
    // repeated.
    std::mt19937 rnd(20260701);
    auto pick = [&](std::initializer_list<const char*> v) { return *(v.begin() + rnd() % v.size()); };
    const double values[] = {0, -0.0, 1, -1, 0.5, 2.675, -999.995, 1e15, 1e300, -1e300, 5e-324, 1e-300,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), 123456789.123456789, 45000.5, -693593,
                             2958465.99999, 1e20};
    for (int i = 0; i < 3000; ++i) {
        std::string nm, dm, text;
        for (int k = int(rnd() % 10); k-- > 0;)
            nm += pick({"#", "0", ",", ".", "E+00", "e-0", ";", "'x'", "\"y\"", "%", " ", "0000000000000000000000"});
        for (int k = int(rnd() % 10); k-- > 0;)
            dm += pick({"d", "dd", "ddd", "dddd", "ddddd", "dddddd", "m", "mm", "mmm", "mmmm", "yy", "yyyy", "h",
                        "hh", "n", "nn", "s", "ss", "z", "zzz", "t", "tt", "c", "am/pm", "a/p", "ampm", "/", ":",
                        "'lit'", "\"", "'"});
        // The literal has 21 characters, so the remainder stays inside it and cannot pick the
        // terminating zero.
        for (int k = int(rnd() % 14); k-- > 0;) text += "0123456789/:-., eEAPM"[rnd() % 21];
        // Two times in three the value is used as it is; otherwise it is scaled by 0 to about
        // 142.7, which can also turn an infinity into NaN.
        const double v = values[rnd() % std::size(values)] * (rnd() % 3 ? 1 : double(rnd() % 1000) / 7);
        try {
            EXPECT_LE(rtl::formatFloat(nm, v).size(), nm.size() + 400) << nm << " " << v;
        } catch (const rtl::ConvertError&) {
        }
        try {
            // The bound is a multiple of the mask's size because one character can expand to a
            // whole text: "c" alone gives the 19 characters of "05/03/2024 14:07:09".
            EXPECT_LE(rtl::formatDateTime(dm, DateTime(v)).size(), 40 * dm.size() + 40) << dm << " " << v;
        } catch (const rtl::ConvertError&) {
        }
        DateTime d;
        double f = 0;
        // These two calls stand outside the try blocks, so the readers must report bad text by
        // their result: an exception here fails the test.
        rtl::tryStrToDateTime(text, d);
        rtl::tryStrToFloat(text, f);
        try {
            rtl::format("%" + std::to_string(rnd() % 400) + "." + std::to_string(rnd() % 400) +
                            pick({"d", "f", "n", "e", "g", "m", "s", "x"}),
                        {v});
        } catch (const rtl::ConvertError&) {
        }
    }
}

} // namespace

TEST(FormatMaskText, LaysTheValueIntoTheMaskAndFillsWhatIsMissing)
{
    // A mask can carry its own blank after the last semicolon: "999999;1;*" with "12" shows four
    // asterisks although the caller passes a space. A literal already in the value, like the dot
    // of "12.345", is matched with the mask's and does not use up a digit place.
    struct Caso {
        const char* mascara;
        const char* valor;
        const char* esperado;
    } casos[] = {
        {"99.999", "12345", "12.345"},           // literals inserted
        {"99.999", "12.345", "12.345"},          // saved literals consumed with the value
        {"99.999;0;_", "12345", "12.345"},
        {"999999", "123", "123   "},            // blanks for what is missing (blank from the caller)
        {"999999;1;*", "12", "12****"},          // the mask's own blank wins
        {"!\\(99\\)9999", "11", "(11)    "},    // escaped literals, '!' ignored
        {"", "abc", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(rtl::formatMaskText(c.mascara, c.valor, U' '), c.esperado) << c.mascara << " / " << c.valor;
    // With no blank given, missing places show as "_". The ç lands in a 9 place, so the value's
    // characters are not held to digits here.
    EXPECT_EQ(rtl::formatMaskText("99-99", "1ç"), "1ç-__");
}
