#pragma once
// Dates and times as the system computes with them: days since 1899-12-30 as a
// double, the fraction being the time of day.
#include <compare>
#include <cstdint>

namespace rtl {

struct DateTime {
    double value = 0.0;

    constexpr DateTime() = default;
    constexpr explicit DateTime(double days) : value(days) {}

    static DateTime encodeDate(int year, int month, int day);                 // throws ConvertError when invalid
    static DateTime encodeTime(int hour, int minute, int second, int ms = 0);
    static DateTime encode(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0);
    static bool tryEncodeDate(int year, int month, int day, DateTime& out);

    void decodeDate(int& year, int& month, int& day) const;
    void decodeTime(int& hour, int& minute, int& second, int& ms) const;
    int year() const;
    int month() const;
    int day() const;
    int dayOfWeek() const;              // 1 = Sunday .. 7 = Saturday

    DateTime dateOnly() const;          // truncated to the day
    DateTime timeOnly() const;          // fraction only
    DateTime addDays(double days) const { return DateTime(value + days); }

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.value == b.value; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.value <=> b.value; }
};

// Add months keeping the month end (as Oracle ADD_MONTHS: Jan 31 + 1 = Feb 28/29,
// Feb 28 (last day) + 1 = Mar 31).
DateTime addMonths(DateTime d, int months);
// Add months the platform's way (IncMonth: day clamped, month end not carried).
DateTime incMonth(DateTime d, int months);
DateTime firstDayOfMonth(DateTime d);
DateTime lastDayOfMonth(DateTime d);
bool isLeapYear(int year);
int daysInMonth(int year, int month);
// Rounds to whole seconds (the platform stores times to the millisecond).
DateTime roundToSecond(DateTime d);

// The workstation clock. Tests fix it with setNow(); clearNow() returns to the real clock.
DateTime now();
DateTime date();                        // today, without time
void setNow(DateTime fixed);
void clearNow();
bool nowFixed();                        // whether setNow() holds the clock
// Blocks for `ms` milliseconds; while the clock is fixed it moves the clock on instead.
void sleep(int ms);

} // namespace rtl
