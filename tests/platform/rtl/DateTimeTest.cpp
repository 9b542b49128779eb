/*
 * Pins down the date type, a count of days held as a double whose fraction is the time of day:
 * conversion to and from calendar parts, errors, month arithmetic, rounding and the clock. The
 * cases cluster at borders such as the epoch, leap days, month ends and midnight. The clock can be
 * fixed for the whole process, so the test that does so must release it again.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

using rtl::DateTime;

namespace {

struct Ymd {
    int y, m, d;
    double serial;
};

TEST(DateTime, EncodeAndDecodeKnownSerials)
{
    // Day 0 is 30 December 1899 and earlier dates are negative. 1 January 1900 is 2, and adding 31
    // and 28 days gives 61 for 1 March, so 1900 has no leap day.
    const Ymd cases[] = {
        {1899, 12, 30, 0},     {1899, 12, 31, 1},     {1900, 1, 1, 2},     {1900, 3, 1, 61},
        {1899, 12, 29, -1},    {1, 1, 1, -693593},    {9999, 12, 31, 2958465},
        {2000, 2, 29, 36585},  {2024, 1, 31, 45322},  {2026, 12, 17, 46373},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        // Exact comparison is sound here because a double holds whole day numbers of this size
        // without loss.
        EXPECT_EQ(DateTime::encodeDate(c.y, c.m, c.d).value, c.serial);
        int y, m, d;
        DateTime(c.serial).decodeDate(y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

TEST(DateTime, InvalidDatesAndTimesThrow)
{
    EXPECT_THROW(DateTime::encodeDate(2023, 2, 29), rtl::ConvertError);
    EXPECT_THROW(DateTime::encodeDate(2024, 13, 1), rtl::ConvertError);
    EXPECT_THROW(DateTime::encodeDate(0, 1, 1), rtl::ConvertError);
    EXPECT_THROW(DateTime::encodeTime(24, 0, 0), rtl::ConvertError);
    EXPECT_THROW(DateTime::encodeTime(0, 60, 0), rtl::ConvertError);
    DateTime out;
    // The try form reports an impossible date through its result, where encodeDate throws.
    EXPECT_FALSE(DateTime::tryEncodeDate(1900, 2, 29, out));
    EXPECT_TRUE(DateTime::tryEncodeDate(2000, 2, 29, out));
    // what the clerk reads
    auto mensagem = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const rtl::ConvertError& e) {
            return std::string(e.what());
        }
        return std::string("<sem erro>");
    };
    EXPECT_EQ(mensagem([] { DateTime::encodeDate(2023, 2, 29); }), "Data inválida: dia, mês ou ano fora do calendário");
    EXPECT_EQ(mensagem([] { DateTime::encodeTime(24, 0, 0); }),
              "Hora inválida: hora, minuto, segundo ou milissegundo fora do intervalo");
    EXPECT_EQ(mensagem([] { DateTime(1e300).year(); }), "Valor de data inválido");
}

TEST(DateTime, TimeOfDayRoundsToMillisecond)
{
    const DateTime t = DateTime::encode(2024, 3, 15, 13, 45, 30, 250);
    int h, n, s, ms;
    t.decodeTime(h, n, s, ms);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(n, 45);
    EXPECT_EQ(s, 30);
    EXPECT_EQ(ms, 250);
    EXPECT_EQ(t.dateOnly(), DateTime::encodeDate(2024, 3, 15));
    EXPECT_EQ(t.day(), 15);

    // A hair before midnight is midnight of the next day.
    const DateTime late(DateTime::encodeDate(2024, 3, 15).value + 0.99999999999);
    EXPECT_EQ(late.day(), 16);
    late.decodeTime(h, n, s, ms);
    EXPECT_EQ(h + n + s + ms, 0);

    // Before the epoch the fraction still counts forward from midnight.
    DateTime(-1.25).decodeTime(h, n, s, ms);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(DateTime(-1.25).day(), 29);
}

TEST(DateTime, DayOfWeek)
{
    // Days run from 1 for Sunday to 7 for Saturday. The last case lies at serial -6, where a plain
    // remainder of a negative number would leave that range.
    EXPECT_EQ(DateTime(0).dayOfWeek(), 7);                                   // Saturday
    EXPECT_EQ(DateTime::encodeDate(2026, 12, 17).dayOfWeek(), 5);            // Thursday
    EXPECT_EQ(DateTime::encodeDate(2024, 3, 17).dayOfWeek(), 1);             // Sunday
    EXPECT_EQ(DateTime::encodeDate(1899, 12, 24).dayOfWeek(), 1);            // Sunday
}

TEST(DateTime, AddMonthsKeepsMonthEndIncMonthClamps)
{
    struct Md {
        int y, m, d;
    };
    struct Case {
        Md from;
        int months;
        Md oracle, platform;
    };
    // The oracle column is for addMonths, which moves a month's last day to the last day of the
    // target month; the platform column is for incMonth, which keeps the day and clamps it. From
    // 28 February 2023, one month on is 31 March for the first and 28 March for the second.
    const Case cases[] = {
        {{2024, 1, 31}, 1, {2024, 2, 29}, {2024, 2, 29}},
        {{2023, 1, 31}, 1, {2023, 2, 28}, {2023, 2, 28}},
        {{2023, 2, 28}, 1, {2023, 3, 31}, {2023, 3, 28}},
        {{2024, 4, 30}, 1, {2024, 5, 31}, {2024, 5, 30}},
        {{2024, 3, 15}, -3, {2023, 12, 15}, {2023, 12, 15}},
        {{2024, 3, 31}, -1, {2024, 2, 29}, {2024, 2, 29}},
        {{2024, 2, 29}, 12, {2025, 2, 28}, {2025, 2, 28}},
        {{2024, 11, 30}, 14, {2026, 1, 31}, {2026, 1, 30}},
    };
    for (const auto& c : cases) {
        // The start carries 10:30 so that both functions are also checked for keeping the time of
        // day.
        const DateTime from = DateTime::encode(c.from.y, c.from.m, c.from.d, 10, 30);
        SCOPED_TRACE(from.value);
        EXPECT_EQ(rtl::addMonths(from, c.months), DateTime::encode(c.oracle.y, c.oracle.m, c.oracle.d, 10, 30));
        EXPECT_EQ(rtl::incMonth(from, c.months), DateTime::encode(c.platform.y, c.platform.m, c.platform.d, 10, 30));
    }
}

TEST(DateTime, MonthBoundsAndLeapYears)
{
    const DateTime d = DateTime::encode(2024, 2, 10, 8);
    EXPECT_EQ(rtl::firstDayOfMonth(d), DateTime::encodeDate(2024, 2, 1));
    EXPECT_EQ(rtl::lastDayOfMonth(d), DateTime::encodeDate(2024, 2, 29));
    EXPECT_TRUE(rtl::isLeapYear(2000));
    EXPECT_FALSE(rtl::isLeapYear(1900));
    EXPECT_EQ(rtl::daysInMonth(2023, 2), 28);
    // A month outside 1 to 12 gives 0 days instead of an exception.
    EXPECT_EQ(rtl::daysInMonth(2023, 13), 0);
}

TEST(DateTime, RoundToSecondCarriesOverMidnight)
{
    EXPECT_EQ(rtl::roundToSecond(DateTime::encode(2024, 1, 1, 10, 0, 0, 499)), DateTime::encode(2024, 1, 1, 10));
    EXPECT_EQ(rtl::roundToSecond(DateTime::encode(2024, 1, 1, 10, 0, 0, 500)), DateTime::encode(2024, 1, 1, 10, 0, 1));
    // Rounding up at 23:59:59.700 must change the date as well, giving midnight of 2 January.
    EXPECT_EQ(rtl::roundToSecond(DateTime::encode(2024, 1, 1, 23, 59, 59, 700)), DateTime::encodeDate(2024, 1, 2));
}

TEST(DateTime, FixedClock)
{
    const DateTime fixed = DateTime::encode(2025, 6, 1, 9, 15);
    // This holds for the whole process until clearNow, so later tests would otherwise read June
    // 2025.
    rtl::setNow(fixed);
    EXPECT_EQ(rtl::now(), fixed);
    EXPECT_EQ(rtl::date(), DateTime::encodeDate(2025, 6, 1));
    rtl::sleep(1000);                    // a fixed clock moves on instead of blocking
    // Rounded before comparing, since a second is not an exact fraction of a day in binary.
    EXPECT_EQ(rtl::roundToSecond(rtl::now()), DateTime::encode(2025, 6, 1, 9, 15, 1));
    rtl::clearNow();
    EXPECT_GT(rtl::now().year(), 2020);
}

} // namespace
