/*
 * Runs Oracle-style SQL on a test session and compares each result with the value the test writes
 * out, covering scalar functions, analytic sums, LISTAGG, the session time zone and numbers too
 * wide for their format. These tests each build their own Db, so a clock or time zone set in one
 * doesn't reach the next. The last test opens no database: it calls the number and date formatters
 * and parsers directly with random masks, and checks only the length of the text and the type of
 * any exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "Helpers.h"
#include "platform/sqlite/Internal.h"

using namespace sqlite::testing;
using data::Value;

TEST(OracleFunctions, TableOfCases) {
    Db db;
    // 2026-03-31 10:20:30 as a day number
    double d = rtl::DateTime::encode(2026, 3, 31, 10, 20, 30).value;
    // The clock must be fixed before the loop runs, because the SYSDATE rows spell out this
    // moment. The day is a Tuesday, so mask 'D' gives 3 with Sunday as 1, and going back one month
    // lands on 28/02 because February has no 31st.
    db.session().setSysdate(rtl::DateTime(d));
    // Several rows pin down edge cases. MOD takes the sign of the dividend (-11 by 4 gives -3) and
    // returns the dividend for a zero divisor. ROUND(1.005, 2) must give 1.01 although the nearest
    // double lies just below 1.005. TRANSLATE turns '.' into a space and drops '-', which has no
    // counterpart. The model '999G999D99' has ten characters plus one for the sign, so 1234.5 is
    // padded to eleven.
    struct Case {
        const char* expr;
        // Value() stands for SQL NULL, which is also what an empty text gives: LENGTH('') expects
        // it.
        Value expected;
    } cases[] = {
        {"NVL(NULL, 5)", 5},
        {"NVL2(NULL, 'a', 'b')", "b"},
        {"NVL2(1, 'a', 'b')", "a"},
        {"DECODE(2, 1, 'um', 2, 'dois', 'outro')", "dois"},
        {"DECODE(NULL, NULL, 'nulo', 'outro')", "nulo"},
        {"DECODE(9, 1, 'um')", Value()},
        {"DECODE('2', 2, 'n')", "n"},
        {"COALESCE(NULL, NULL, 3)", 3},
        {"GREATEST(3, 7, 5)", 7},
        {"LEAST('b', 'a')", "a"},
        {"GREATEST(1, NULL)", Value()},
        {"TRUNC(12.789)", 12},
        {"TRUNC(12.789, 2)", 12.78},
        {"TRUNC(-12.5)", -12},
        {"ROUND(2.5)", 3},
        {"ROUND(-2.5)", -3},
        {"ROUND(1.005, 2)", 1.01},
        {"ROUND(1234.5, -2)", 1200},
        {"MOD(11, 4)", 3},
        {"MOD(-11, 4)", -3},
        {"MOD(5, 0)", 5},
        {"ABS(-3)", 3},
        {"SIGN(-0.5)", -1},
        {"FLOOR(-1.5)", -2},
        {"CEIL(1.2)", 2},
        {"LPAD('7', 3, '0')", "007"},
        {"LPAD('abcdef', 3)", "abc"},
        {"RPAD('ab', 4, '*')", "ab**"},
        {"LENGTH(LPAD('x', 1000000000))", 32767},
        {"LPAD('x', NULL)", Value()},
        {"RPAD('ação', 5)", "ação "},
        {"INSTR('a,b,c', ',')", 1 + 0 + 1},
        {"INSTR('a,b,c', ',', 1, 2)", 4},
        {"INSTR('a,b,c', ',', -1)", 4},
        {"INSTR('abc', 'z')", 0},
        {"SUBSTR('São Paulo', 1, 3)", "São"},
        {"SUBSTR('abcdef', 0, 2)", "ab"},
        {"SUBSTR('abcdef', -2)", "ef"},
        {"SUBSTR('Ação São', 3, 4)", "ão S"},          // by characters, not bytes
        {"SUBSTR('ação', 2)", "ção"},
        {"SUBSTR('ação', 4, 40)", "o"},
        {"SUBSTR('ação', 5)", Value()},
        {"SUBSTR('ação', 2, 0)", Value()},
        {"SUBSTR('€uro', 1.9, 1.9)", "€"},
        {"SUBSTR(12345, 2, 3)", "234"},
        {"TRANSLATE('12.345-6', '.-', ' ')", "12 3456"},
        {"REPLACE('a.b.c', '.')", "abc"},
        {"REPLACE('a.b', '.', '--')", "a--b"},
        {"CHR(65)", "A"},
        {"UPPER('ação')", "AÇÃO"},
        {"LOWER('ÉRICA')", "érica"},
        {"TRIM('  x  ')", "x"},
        {"LTRIM('00120', '0')", "120"},
        {"RTRIM('x   ')", "x"},
        {"LENGTH('ação')", 4},
        {"LENGTH('')", Value()},
        {"TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS')", "31/03/2026 10:20:30"},
        {"TO_CHAR(SYSDATE, 'YYYYMMDD')", "20260331"},
        {"TO_CHAR(SYSDATE, 'fmDD/MM/YY')", "31/3/26"},
        {"TO_CHAR(SYSDATE, 'Month')", "Março    "},
        {"TO_CHAR(SYSDATE, 'MON/YYYY')", "MAR/2026"},
        {"TO_CHAR(SYSDATE, 'D')", "3"},
        {"TO_CHAR(SYSDATE, 'HH:MI AM')", "10:20 AM"},
        {"TO_CHAR(SYSDATE)", "31/03/2026"},
        {"TO_CHAR(TRUNC(SYSDATE, 'MM'), 'DD/MM/YYYY')", "01/03/2026"},
        {"TO_CHAR(TRUNC(SYSDATE, 'YYYY'), 'DD/MM/YYYY')", "01/01/2026"},
        {"TO_CHAR(ADD_MONTHS(SYSDATE, -1), 'DD/MM/YYYY')", "28/02/2026"},
        {"TO_CHAR(ADD_MONTHS(TO_DATE('28/02/2026', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "31/03/2026"},
        {"TO_CHAR(ADD_MONTHS(TO_DATE('15/01/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "15/02/2024"},
        {"TO_CHAR(LAST_DAY(TO_DATE('10/02/2024', 'DD/MM/YYYY')), 'DD')", "29"},
        {"TO_CHAR(TO_DATE('05/01/26', 'DD/MM/RR'), 'YYYY')", "2026"},
        {"TO_CHAR(TO_DATE('2026-12-17 08:05', 'YYYY-MM-DD HH24:MI'), 'DD/MM/YYYY HH24:MI:SS')", "17/12/2026 08:05:00"},
        {"TO_CHAR(TO_DATE('17/12/2026'), 'YYYY-MM-DD')", "2026-12-17"},
        {"TRUNC(SYSDATE) - TO_DATE('30/03/2026', 'DD/MM/YYYY')", 1.0},
        {"TO_CHAR(1234.5, 'FM999G999G990D00')", "1.234,50"},
        {"TO_CHAR(1234.5, '999G999D99')", "   1.234,50"},
        {"TO_CHAR(-1234.5, '999G999D99')", "  -1.234,50"},
        {"TO_CHAR(0.5, 'FM990D00')", "0,50"},
        {"TO_CHAR(24.9, 'FM99999999990.0000000000')", "24.9000000000"},
        {"TO_CHAR(500000000.3, 'FM9999999990')", "500000000"},
        {"TO_CHAR(0.5, 'FM999D99')", ",5"},
        {"TO_CHAR(7, 'FM000')", "007"},
        {"TO_CHAR(7, '000')", " 007"},
        {"TO_CHAR(12, 'S99')", "+12"},
        {"TO_CHAR(-12, '99MI')", "12-"},
        {"TO_CHAR(1000, '99')", "###"},
        {"TO_CHAR(1.5)", "1,5"},
        {"TO_CHAR(0.25)", ",25"},
        {"TO_CHAR(42)", "42"},
        {"TO_NUMBER('12,5')", 12.5},
        {"TO_NUMBER('1.234,56', '9G999D99')", 1234.56},
        {"TO_NUMBER('-7')", -7},
        {"TO_NUMBER(' 15 ')", 15},
        {"ROUND(TO_NUMBER('2,675'), 2)", 2.68},
    };
    for (auto& c : cases) {
        Value v;
        try {
            v = db.one(std::string("SELECT ") + c.expr + " FROM DUAL");
        } catch (const std::exception& e) {
            // An exception is recorded against its expression and the loop goes on, so one broken
            // function doesn't hide the rows after it. Without the continue, the still empty v
            // would be compared as if it were a result.
            ADD_FAILURE() << c.expr << ": " << e.what();
            continue;
        }
        // The tolerance applies only when both sides are floating, as for 12.78, which has no
        // exact binary form. Integers, texts and nulls go through the exact comparison.
        if (c.expected.type() == data::ValueType::Float && v.type() == data::ValueType::Float)
            EXPECT_NEAR(v.floating(), c.expected.floating(), 1e-9) << c.expr;
        else
            EXPECT_EQ(v, c.expected) << c.expr << " gave " << (v.type() == data::ValueType::String ? v.string() : "(non-text)");
    }
}

TEST(OracleFunctions, AnalyticOverAndGrouping) {
    Db db;
    db.exec("CREATE TABLE KALDO.T (G NUMBER(5), V NUMBER(10,2))");
    // Only the first element names std::pair; the list's element type is deduced from it, here int
    // and double, and the braces after it convert to that.
    for (auto [g, v] : {std::pair{1, 10.0}, {1, 5.5}, {2, 3.0}})
        db.exec("INSERT INTO KALDO.T (G, V) VALUES (:g, :v)", params({{"g", g}, {"v", v}}));
    // Sorted by G and V the rows are (1, 5.5), (1, 10) and (2, 3). The first therefore carries the
    // total 10 + 5.5 = 15.5 of its partition, and the last the count 3 of the whole result.
    auto r = db.query("SELECT G, V, SUM(V) OVER (PARTITION BY G) TOTAL, COUNT(*) OVER () N FROM KALDO.T ORDER BY G, V");
    // ASSERT rather than EXPECT, since the checks below index the rows directly.
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0][2], Value(15.5));
    EXPECT_EQ(r.rows[2][3], Value(3));
    // A column declared with a scale is reported as Float even where the stored number is whole,
    // so the 3 of the last row comes back as 3.0.
    EXPECT_EQ(r.columns[1].type, data::ValueType::Float);
    EXPECT_EQ(r.rows[2][1], Value(3.0));
}

TEST(OracleFunctions, ListaggJoinsTheGroupsRowsInTheOrderTheyCome) {
    Db db;
    db.exec("CREATE TABLE KALDO.L (G NUMBER(5), V VARCHAR2(10))");
    // The rows go in unsorted and (1, "a") twice, so the result shows both the ordering and the
    // DISTINCT at work: without the latter group 1 would give "a, a, b".
    for (auto [g, v] : {std::pair{1, "b"}, {1, "a"}, {2, "c"}, {1, "a"}})
        db.exec("INSERT INTO KALDO.L (G, V) VALUES (:g, :v)", params({{"g", g}, {"v", v}}));
    // J has no WITHIN GROUP and no separator: it depends on the order in which the subquery
    // delivers its rows, and joins them with nothing between.
    auto r = db.query("SELECT G, LISTAGG(V, ', ') WITHIN GROUP (ORDER BY V) L, LISTAGG(V) J FROM "
                      "(SELECT DISTINCT G, V FROM KALDO.L ORDER BY G, V) X GROUP BY G ORDER BY G");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][1], Value("a, b"));
    EXPECT_EQ(r.rows[0][2], Value("ab"));
    EXPECT_EQ(r.rows[1][1], Value("c"));
    EXPECT_EQ(r.columns[1].name, "L");
}

TEST(OracleFunctions, SessionTimeZoneIsTheSessionsOwnOrTheWorkstationOffset) {
    Db db;
    std::string local = db.one("SELECT SESSIONTIMEZONE FROM DUAL").string();
    // The offset depends on the machine, so only its shape is checked: sign, two digits, colon,
    // two digits, as in "-03:00". The size is asserted first because the next checks index into
    // the text.
    ASSERT_EQ(local.size(), 6u);
    EXPECT_TRUE(local[0] == '+' || local[0] == '-') << local;
    EXPECT_EQ(local[3], ':');
    db.session().set("SESSIONTIMEZONE", Value("-03:00"));
    // The substr(4) drops the four digits of the year, which keeps the test independent of the
    // date it runs on.
    EXPECT_EQ(db.one("SELECT TO_CHAR(SYSDATE, 'YYYY') || SESSIONTIMEZONE FROM DUAL").string().substr(4), "-03:00");
}

TEST(OracleFunctions, NumbersTooLargeForTheModelFillItWithHashes) {
    Db db;
    // The hashes are as many as the model's characters plus one for the sign, with FM not counted:
    // '999.99' gives 7, 'FM999G990D00' gives 11. Rounding comes before the width check, so 999.996
    // becomes 1000.00 and overflows, while 999.994 still fits as 999.99.
    struct Case {
        const char* expr;
        Value expected;
    } cases[] = {
        {"TO_CHAR(1E300, '999.99999999999999999999')", std::string(25, '#')},
        {"TO_CHAR(1E300, '999.99')", "#######"},
        {"TO_CHAR(-1E300, 'FM999G990D00')", "###########"},
        {"TO_CHAR(9E999, '999.99')", "#######"},
        {"TO_CHAR(999.996, '999.99')", "#######"},
        {"TO_CHAR(999.994, '999.99')", " 999.99"},
    };
    for (const auto& c : cases) EXPECT_EQ(db.one(std::string("SELECT ") + c.expr + " FROM DUAL"), c.expected) << c.expr;
}

// Random masks and values through the formatting and parsing of numbers and dates: no
// crash, no read past a buffer (the sanitizers watch), a bounded text or an Oracle error.
TEST(OracleFunctions, FormatsSurviveRandomMasksAndValues) {
    using namespace sqlite::detail;
    // A fixed seed, so that a failing mask comes up again on the next run.
    std::mt19937 rnd(20260701);
    auto pick = [&](const std::vector<std::string>& v) { return v[rnd() % v.size()]; };
    const std::vector<std::string> numberParts = {"9", "0", ",", ".", "G", "D", "FM", "S", "MI", "PR", "$",
                                                  "L", "V", "B", "99999999999999", "X", " ", "EEEE"};
    // The lone quote can open a literal that nothing closes, which takes the scan to the end of
    // the mask.
    const std::vector<std::string> dateParts = {"DD", "MM", "YYYY", "YY", "RR", "HH24", "HH", "MI", "SS", "SSSSS",
                                                "DAY", "Day", "MONTH", "MON", "DY", "D", "DDD", "J", "Q", "W",
                                                "WW", "IW", "RM", "AM", "A.M.", "FM", "FX", "\"de\"", "/", "-",
                                                " ", ":", "\"", "Y", "YYY"};
    // Each value serves as a number and as a day number, so the dates also meet infinities, NaN
    // and days far out of range.
    const double values[] = {0, -0.0, 1, -1, 0.5, 999.995, -999.995, 1e15, 1e300, -1e300, 5e-324,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), 123456789.123456789, 45000.5, -693593,
                             2958465.99999, 2958466, 1e20};
    for (int i = 0; i < 3000; ++i) {
        std::string nm, dm;
        for (int k = int(rnd() % 8); k-- > 0;) nm += pick(numberParts);
        for (int k = int(rnd() % 8); k-- > 0;) dm += pick(dateParts);
        // About one time in three the value is scaled by a factor from 0 to 999/7; infinity times
        // 0 adds another way to NaN.
        double v = values[rnd() % std::size(values)] * (rnd() % 3 ? 1 : double(rnd() % 1000) / 7);
        try {
            // The mask may be empty, since zero parts can be drawn. Only DatabaseError is an
            // accepted way out; another exception leaves the loop and fails the test.
            EXPECT_LE(formatNumber(v, nm).size(), nm.size() + 8) << nm << " " << v;
        } catch (const data::DatabaseError&) {
        }
        try {
            // The bound is a multiple of the mask's length because a date part can print more than
            // it spells: 'Month' gives "Março" padded to nine characters.
            EXPECT_LE(formatDate(v, dm).size(), 14 * dm.size() + 8) << dm << " " << v;
        } catch (const data::DatabaseError&) {
        }
        std::string text;
        // The modulus 26 is the literal's length without its closing null, so up to eleven visible
        // characters or spaces are drawn.
        for (int k = int(rnd() % 12); k-- > 0;) text += "0123456789/:-., AMPMJANFEV"[rnd() % 26];
        try {
            parseDate(text, dm);
        } catch (const data::DatabaseError&) {
        }
        try {
            parseNumber(text, nm);
        } catch (const data::DatabaseError&) {
        }
    }
}
