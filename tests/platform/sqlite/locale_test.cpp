// Numbers in SQL, PL/SQL and the platform's conversions read and print the same under the
// locale of a Brazilian workstation, whose C library writes a decimal comma.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Helpers.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "tests/support/BrazilianLocale.h"

using sqlite::testing::Db;

TEST(LocaleBR, CNotationReadsAndPrintsAsInTheCLocale) {
    BrazilianLocale br;
    REQUIRE_BRAZILIAN_LOCALE(br);
    // Proves that the comma locale is in force: strtod stops at the point and returns 0. Under
    // another locale the checks below would pass without showing anything.
    ASSERT_EQ(std::strtod("0.12", nullptr), 0.0) << "the locale should write a decimal comma";

    // The count used includes leading blanks: "  -1.5e3x" takes 2 + 6 = 8 characters and stops at
    // the x. Where no number starts, both value and count are 0.
    struct { const char* text; double value; std::size_t used; } leituras[] = {
        {"0.12", 0.12, 4}, {"  -1.5e3x", -1500.0, 8}, {"+.5", 0.5, 3}, {"7.", 7.0, 2},
        {"1e400", HUGE_VAL, 5}, {"1e-400", 0.0, 6}, {"abc", 0.0, 0}, {"", 0.0, 0}, {"+-1", 0.0, 0},
    };
    for (auto& l : leituras) {
        // Starts at a value no case expects, so a call that leaves it unwritten is noticed.
        std::size_t used = 99;
        EXPECT_EQ(rtl::cNumber(l.text, &used), l.value) << l.text;
        EXPECT_EQ(used, l.used) << l.text;
    }
    EXPECT_EQ(rtl::cNumberText(1234.5, 'f', 2), "1234.50");
    EXPECT_EQ(rtl::cNumberText(0.1 + 0.2, 'g', 15), "0.3");
    EXPECT_EQ(rtl::cNumberText(-2.5e-7, 'e', 3), "-2.500e-07");
    EXPECT_EQ(rtl::cNumberText(1e20, 'g', 15), "1e+20");
}

TEST(LocaleBR, SqlAndPlSqlNumbersKeepTheirValue) {
    BrazilianLocale br;
    REQUIRE_BRAZILIAN_LOCALE(br);
    Db db;
    // Were the literal cut at its point, the product would be 0.
    EXPECT_DOUBLE_EQ(db.one("SELECT 0.12 * 100 FROM DUAL").floating(), 12.0);
    EXPECT_EQ(db.one("SELECT TO_CHAR(1234.5) FROM DUAL").string(), "1234,5");
    EXPECT_DOUBLE_EQ(db.one("SELECT TO_NUMBER('1,25') FROM DUAL").floating(), 1.25);
    EXPECT_EQ(db.one("SELECT TO_CHAR(1234.5, 'FM999G990D00') FROM DUAL").string(), "1.234,50");

    data::Params p;
    // The direction is set before the call, as the block assigns :r and the test reads it back
    // from p.
    p["r"].dir = data::ParamDir::Out;
    db.c->execute("DECLARE v NUMBER := 0.12; BEGIN :r := v * 100; END;", p);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(p["r"].value), 12.0);
}
