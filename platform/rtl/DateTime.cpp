/*
 * Converts between calendar dates, times of day and a double counting days, and supplies the
 * current time. Decoding goes through split, which rounds to the millisecond, so the date and time
 * read from one value agree with each other. Calendar arithmetic runs on days since 1970-01-01 and
 * is shifted by epochOffset on the way in and out. The clock functions share a flag and a value:
 * while the flag is set, now, date and sleep work on the stored value instead of real time.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TimeZone.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <thread>

namespace rtl {

namespace {

constexpr std::int64_t msPerDay = 86400000;
// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t epochOffset = -25569;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 to land in the right
    // 400-year era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0, 29 February gives 337 + 28 = 365.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil, with the same eras and March-based years.
void civilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before dividing by 365, so the last day of a leap
    // year is not counted into the next one.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the civil year that follows their March-based one.
    year = static_cast<int>(y + (month <= 2));
}

// Splits a value into whole days and milliseconds of the day, rounding to the
// millisecond first. Before 1899-12-30 the fraction still counts forward from
// midnight (-1.25 is 1899-12-29 06:00).
void split(double value, std::int64_t& days, std::int64_t& ms)
{
    // Far past any calendar (and past what milliseconds in 64 bits hold): not a date.
    if (!(std::fabs(value) < 1e13))
        throw ConvertError("Valor de data inválido");
    // Rounding before the split lets a value a hair below 2.0 become day 2 at midnight, not day 1
    // with a full 24 hours.
    const std::int64_t total = std::llround(value * static_cast<double>(msPerDay));
    days = total / msPerDay;          // truncates toward zero
    ms = (total < 0 ? -total : total) % msPerDay;
}

// Puts back together what split took apart: for negative days the time is subtracted, so day -1
// with 21600000 ms gives -1.25.
double join(std::int64_t days, std::int64_t ms)
{
    const double frac = static_cast<double>(ms) / static_cast<double>(msPerDay);
    return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

std::atomic<bool> fixedClock{false};
std::atomic<double> fixedValue{0.0};

} // namespace

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A bad month gets 0 days, and the table index below stays within 0..11.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool DateTime::tryEncodeDate(int year, int month, int day, DateTime& out)
{
    // On refusal out keeps its former value.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;
    // Subtracting the negative offset adds 25569, so 1970-01-01 is stored as 25569.0.
    out = DateTime(static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - epochOffset));
    return true;
}

DateTime DateTime::encodeDate(int year, int month, int day)
{
    DateTime d;
    if (!tryEncodeDate(year, month, day, d))
        throw ConvertError("Data inválida: dia, mês ou ano fora do calendário");
    return d;
}

DateTime DateTime::encodeTime(int hour, int minute, int second, int ms)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 || ms > 999)
        throw ConvertError("Hora inválida: hora, minuto, segundo ou milissegundo fora do intervalo");
    const std::int64_t total = ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + ms;
    return DateTime(static_cast<double>(total) / static_cast<double>(msPerDay));
}

DateTime DateTime::encode(int year, int month, int day, int hour, int minute, int second, int ms)
{
    const DateTime d = encodeDate(year, month, day);
    const DateTime t = encodeTime(hour, minute, second, ms);
    // Same sign rule as join: 1899-12-29 at 06:00 is -1 - 0.25.
    return DateTime(d.value >= 0 ? d.value + t.value : d.value - t.value);
}

void DateTime::decodeDate(int& year, int& month, int& day) const
{
    std::int64_t days, ms;
    split(value, days, ms);
    civilFromDays(days + epochOffset, year, month, day);
}

void DateTime::decodeTime(int& hour, int& minute, int& second, int& ms) const
{
    std::int64_t days, t;
    split(value, days, t);
    ms = static_cast<int>(t % 1000);
    t /= 1000;
    second = static_cast<int>(t % 60);
    t /= 60;
    minute = static_cast<int>(t % 60);
    hour = static_cast<int>(t / 60);
}

int DateTime::year() const
{
    int y, m, d;
    decodeDate(y, m, d);
    return y;
}

int DateTime::month() const
{
    int y, m, d;
    decodeDate(y, m, d);
    return m;
}

int DateTime::day() const
{
    int y, m, d;
    decodeDate(y, m, d);
    return d;
}

int DateTime::dayOfWeek() const
{
    std::int64_t days, ms;
    split(value, days, ms);
    // Day 0 (1899-12-30) was a Saturday.
    std::int64_t r = (days + 6) % 7;
    // The remainder of a negative number is negative in C++: day -7 gives -1, which becomes 6 and
    // returns 7, Saturday.
    if (r < 0)
        r += 7;
    return static_cast<int>(r) + 1;
}

DateTime DateTime::dateOnly() const
{
    std::int64_t days, ms;
    split(value, days, ms);
    return DateTime(static_cast<double>(days));
}

DateTime DateTime::timeOnly() const
{
    std::int64_t days, ms;
    split(value, days, ms);
    // Day 0 keeps the result positive even for dates before 1899-12-30: -1.25 yields 0.25.
    return DateTime(join(0, ms));
}

DateTime addMonths(DateTime d, int months)
{
    int y, m, day;
    d.decodeDate(y, m, day);
    const bool monthEnd = day == daysInMonth(y, m);
    // Months counted as one running number, so year changes need no special case: 2023-11-30 plus
    // 3 gives 24289, that is 2024 and month 2, and as a month end it lands on the 29th. A result
    // outside years 1 to 9999 makes encodeDate throw.
    std::int64_t idx = static_cast<std::int64_t>(y) * 12 + (m - 1) + months;
    const int ny = static_cast<int>(idx / 12);
    const int nm = static_cast<int>(idx % 12) + 1;
    const int last = daysInMonth(ny, nm);
    const int nd = monthEnd || day > last ? last : day;
    const DateTime date = DateTime::encodeDate(ny, nm, nd);
    // The time of day is carried over in whole milliseconds through join, which knows the sign
    // rule for early dates.
    return DateTime(join(static_cast<std::int64_t>(date.value), static_cast<std::int64_t>(std::llround(d.timeOnly().value * msPerDay))));
}

DateTime incMonth(DateTime d, int months)
{
    int y, m, day;
    d.decodeDate(y, m, day);
    std::int64_t idx = static_cast<std::int64_t>(y) * 12 + (m - 1) + months;
    const int ny = static_cast<int>(idx / 12);
    const int nm = static_cast<int>(idx % 12) + 1;
    // The day changes only when the target month is too short: 2023-02-28 plus 1 month is 03-28,
    // where addMonths gives 03-31.
    const int nd = day > daysInMonth(ny, nm) ? daysInMonth(ny, nm) : day;
    const DateTime date = DateTime::encodeDate(ny, nm, nd);
    return DateTime(join(static_cast<std::int64_t>(date.value), static_cast<std::int64_t>(std::llround(d.timeOnly().value * msPerDay))));
}

DateTime firstDayOfMonth(DateTime d)
{
    int y, m, day;
    d.decodeDate(y, m, day);
    // encodeDate yields midnight, so the time of day is dropped.
    return DateTime::encodeDate(y, m, 1);
}

DateTime lastDayOfMonth(DateTime d)
{
    int y, m, day;
    d.decodeDate(y, m, day);
    return DateTime::encodeDate(y, m, daysInMonth(y, m));
}

DateTime roundToSecond(DateTime d)
{
    std::int64_t days, ms;
    split(d.value, days, ms);
    // Half a second rounds up: 12:00:00.500 becomes 12:00:01.
    std::int64_t secs = (ms + 500) / 1000;
    if (secs >= 86400) {
        secs -= 86400;
        days += d.value >= 0 ? 1 : -1;
    }
    return DateTime(join(days, secs * 1000));
}

DateTime now()
{
    if (fixedClock.load())
        return DateTime(fixedValue.load());
    // the wall clock of the workstation's zone (the plant's), not the machine's
    const auto tp = std::chrono::system_clock::now();
    return wallClockAt(std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count());
}

DateTime date()
{
    return now().dateOnly();
}

void setNow(DateTime fixed)
{
    // The value is stored before the flag, so a thread that sees the flag set does not read an
    // older value.
    fixedValue.store(fixed.value);
    fixedClock.store(true);
}

void clearNow()
{
    fixedClock.store(false);
}

bool nowFixed()
{
    return fixedClock.load();
}

void sleep(int ms)
{
    // Zero or negative waits leave a fixed clock where it is, so sleep cannot turn it back.
    if (ms <= 0) return;
    if (fixedClock.load()) {
        // Milliseconds as a fraction of a day: 43200000 moves the clock on by 0.5.
        fixedValue.store(fixedValue.load() + ms / 86400000.0);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace rtl
