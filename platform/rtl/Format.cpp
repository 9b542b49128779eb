/*
 * Converts numbers, dates and times to text and back, with separators, names and the currency
 * taken from a FormatSettings. A number mask is split and parsed into sections, kept in a small
 * per-thread cache, and rendered from a Decimal, so that rounding works on decimal digits and not
 * on the binary value. Date masks are walked letter by letter in formatDate, which calls itself
 * for formats named in the settings. The try functions write their output only on success, and the
 * throwing and default-value forms wrap them. The scan helpers move a shared index forward, and
 * their callers decide whether leftover text is an error.
 */
#include "platform/rtl/Format.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace rtl {

namespace {

// A non-negative decimal number: 0.digits x 10^exponent; no digits means zero.
struct Decimal {
    char digits[20];  // 18 significant digits, one more when rounding carries
    int size = 0;
    // Places the point: digit i stands for 10^(exponent - 1 - i), so 12.5 is "125" with exponent 2
    // and 0.05 is "5" with exponent -1.
    int exponent = 0;
    bool isZero() const { return size == 0; }
    std::string_view text() const { return {digits, static_cast<std::size_t>(size)}; }
};

// The magnitude of value to `precision` significant digits (1..18), trailing zeros dropped.
//
// Number masks round the way the platform's formatter does: first the exact
// binary value is written with 18 significant digits, then that decimal text is
// rounded half away from zero to the decimals the mask shows. A double holding
// 2.675 is 2.67499999999999982... so "0.00" gives "2,67"; 1.005 gives "1,00";
// 0.005 (0.005000000000000000104...) gives "0,01"; 2.5 with "0" gives "3".
Decimal toDecimal(double value, int precision)
{
    Decimal d;
    // The sign is lost here, so callers take it from the original value. They also sort out NaN
    // and infinities beforehand, as those have no digits to collect.
    value = std::fabs(value);
    if (value == 0.0)
        return d;
    // "d.ddd...e+XX", exactly rounded as printf's %.*e
    char buf[40];
    const char* end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1).ptr;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits[d.size++] = *p;
    int exp = 0;
    // from_chars refuses a leading plus but takes a minus, so "e+02" is read from the 0 and "e-02"
    // from the minus.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exp);
    // The text has one digit before the point and Decimal has none: 250 is written as 2.5e+02 and
    // kept as "25" with exponent 3.
    d.exponent = exp + 1;
    while (d.size > 0 && d.digits[d.size - 1] == '0')
        --d.size;
    return d;
}

// Keeps `keep` significant digits, rounding half away from zero.
void roundDigits(Decimal& d, int keep)
{
    if (d.isZero() || keep >= d.size)
        return;
    // The first digit lies more than one place below the last one shown, so the number is too
    // small to round up: 0.04 to 0 decimals has exponent -1 and keep -1, and becomes zero.
    if (keep < 0) {
        d.size = 0;
        return;
    }
    // With keep 0 the first digit itself decides. 0.5 to 0 decimals is "5" with exponent 0; the
    // carry loop has nothing to visit and the branch below makes it "1" with exponent 1.
    const bool up = d.digits[keep] >= '5';
    d.size = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        // No kept digit could take the carry, so the digits move right for a leading 1 and the
        // exponent grows. 9.99 to one decimal keeps "99", turns into "100" with exponent 2 and is
        // trimmed to "1", which is 10.
        if (i < 0) {
            for (int k = d.size; k > 0; --k)
                d.digits[k] = d.digits[k - 1];
            d.digits[0] = '1';
            ++d.size;
            d.exponent += 1;
        } else {
            ++d.digits[i];
        }
    }
    while (d.size > 0 && d.digits[d.size - 1] == '0')
        --d.size;
}

// The exponent is the number of digits before the point, so 1234.567 (exponent 4) to 2 decimals
// keeps 6 digits and gives 1234.57.
void roundToDecimals(Decimal& d, int decimals)
{
    roundDigits(d, d.exponent + decimals);
}

// Digit of 10^power in d (power 0 = units, -1 = tenths).
char digitAt(const Decimal& d, int power)
{
    // For 12.5 ("125", exponent 2) power 0 gives index 1, the 2, and power -1 gives index 2, the
    // 5. Places outside the stored digits read as zero, which brings back the trailing zeros that
    // were trimmed.
    const int index = d.exponent - 1 - power;
    if (index < 0 || index >= d.size)
        return '0';
    return d.digits[index];
}

// Masks do not apply to these values: formatFloat and floatToStr return the words before taking
// any digits. NaN is tested first because a comparison with it is false, and it would come out as
// INF.
std::string specialValue(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// --- number masks ----------------------------------------------------------------

struct Token {
    enum Kind { Literal, Digit, Point, Exponent } kind;
    std::string text;     // literal text; exponent letter
    bool zero = false;    // '0' placeholder; exponent with '+'
    int expDigits = 0;
    // Set while parsing, so that render can tell decimal places from integer places without
    // following the point.
    bool afterPoint = false;
};

// One part of a number mask: the tokens in written order, and the counts that render needs before
// it writes anything. "#,##0.0#" has intCount 4, firstIntZero 3, fracCount 2, lastFracZero 1 and
// thousands set.
struct Section {
    std::vector<Token> tokens;
    int intCount = 0;          // placeholders before the point
    int firstIntZero = -1;     // index of the leftmost '0' among them
    int fracCount = 0;
    int lastFracZero = 0;      // 1-based index of the rightmost '0' after the point
    bool thousands = false;
    bool scientific = false;
};

// Cuts the mask at semicolons outside quotes. The views point into the mask and must not outlive
// it. There is at least one section, an empty one for an empty mask, and a semicolon at the end
// yields an empty last section.
std::vector<std::string_view> splitSections(std::string_view mask)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            out.push_back(mask.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(mask.substr(start));
    return out;
}

// Lists the tokens and counts the placeholders in one pass. Quoted text, and characters with no
// meaning in a mask, become literals, and neighbouring literals are joined into one token.
Section parseSection(std::string_view s)
{
    Section sec;
    bool point = false;
    auto literal = [&](std::string_view text) {
        if (!sec.tokens.empty() && sec.tokens.back().kind == Token::Literal)
            sec.tokens.back().text += text;
        else
            sec.tokens.push_back({Token::Literal, std::string(text)});
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            // Without a closing quote the literal runs to the end of the section. i stops on the
            // closing quote and the loop's own step passes it.
            const std::size_t end = s.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? s.size() : end;
            literal(s.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '0' || c == '#') {
            sec.tokens.push_back({Token::Digit, {}, c == '0', 0, point});
            if (!point) {
                // Before it is raised, intCount is the index of this placeholder. The leftmost 0
                // is enough, because each integer place to its right shows a digit even where the
                // mask has a #.
                if (c == '0' && sec.firstIntZero < 0)
                    sec.firstIntZero = sec.intCount;
                ++sec.intCount;
            } else {
                ++sec.fracCount;
                if (c == '0')
                    sec.lastFracZero = sec.fracCount;
            }
        } else if (c == '.') {
            if (!point) {
                point = true;
                sec.tokens.push_back({Token::Point, {}});
            }
        } else if (c == ',') {
            // The position of the comma does not matter and it makes no token: "0,.00" groups by
            // threes just as "#,##0.00" does.
            sec.thousands = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            // An E is an exponent only with a sign right after it; otherwise it is literal text.
            // Up to four zeros after the sign give the least number of exponent digits.
            Token t{Token::Exponent, std::string(1, c), s[i + 1] == '+'};
            i += 1;
            while (i + 1 < s.size() && s[i + 1] == '0' && t.expDigits < 4) {
                ++t.expDigits;
                ++i;
            }
            sec.scientific = true;
            sec.tokens.push_back(t);
        } else {
            literal(s.substr(i, 1));
        }
    }
    return sec;
}

// Appends the number d (the value's magnitude) laid out by the section.
void render(std::string& out, const Section& sec, Decimal d, const FormatSettings& fs)
{
    // Works in two stages: the digits to show are first fixed as two strings, then the tokens are
    // walked and pick digits by place. d is a copy, so rounding it leaves the caller's number
    // alone.
    std::string intShown;
    std::string fracShown;
    int exponent = 0;
    if (sec.scientific) {
        // Integer and decimal placeholders share the significant digits. 1234.5 under "0.00E+00"
        // keeps three, "123", and its exponent is 4 - 1 = 3, so it shows 1.23 and E+03.
        const int precision = std::min(18, std::max(1, sec.intCount + sec.fracCount));
        roundDigits(d, precision);
        if (!d.isZero())
            exponent = d.exponent - sec.intCount;
        std::string all(d.text());
        // Fills up the zeros that Decimal trims, so that both parts get their full length: 5 under
        // "0.00E+00" is "5" and becomes "500".
        all.resize(static_cast<std::size_t>(sec.intCount + sec.fracCount), '0');
        intShown = all.substr(0, static_cast<std::size_t>(sec.intCount));
        fracShown = all.substr(static_cast<std::size_t>(sec.intCount));
        if (d.isZero())
            intShown.clear();
        while (!intShown.empty() && intShown.front() == '0')
            intShown.erase(intShown.begin());
    } else {
        roundToDecimals(d, sec.fracCount);
        // For a number below 1 the loop does not run and intShown stays empty, so 0.5 under "#.00"
        // has no zero before the separator.
        for (int p = d.exponent - 1; p >= 0; --p)
            intShown += digitAt(d, p);
        for (int k = 1; k <= sec.fracCount; ++k)
            fracShown += digitAt(d, -k);
    }
    // The least number of integer digits: "#,##0" gives 4 - 3 = 1, and "00000" gives 5, which pads
    // 42 to 00042.
    const int minInt = sec.firstIntZero >= 0 ? sec.intCount - sec.firstIntZero : 0;
    if (static_cast<int>(intShown.size()) < minInt)
        intShown.insert(0, static_cast<std::size_t>(minInt) - intShown.size(), '0');
    // Trailing zeros fall away down to the last 0 placeholder: 1.5 under "0.0##" starts with "500"
    // and keeps "5", under "0.00#" it keeps "50".
    while (static_cast<int>(fracShown.size()) > sec.lastFracZero && fracShown.back() == '0')
        fracShown.pop_back();

    const int intLen = static_cast<int>(intShown.size());
    const bool groups = sec.thousands && !sec.scientific;
    // The separator follows a digit whose place is a multiple of three, so 1234567 gets one after
    // the 1 (10^6) and one after the 4 (10^3).
    auto emitInt = [&](int power) {   // digit of 10^power of intShown
        out += intShown[static_cast<std::size_t>(intLen - 1 - power)];
        if (groups && power > 0 && power % 3 == 0)
            out += fs.thousandSeparator;
    };
    bool leadDone = false;
    // A number wider than its mask loses no digits: the extra ones come out ahead of the first
    // placeholder. 12345 under "00-00" gives "123-45". Several tokens ask for this, and leadDone
    // lets it happen once.
    auto emitLead = [&]() {           // integer digits beyond the placeholders
        if (leadDone)
            return;
        leadDone = true;
        for (int p = intLen - 1; p >= sec.intCount; --p)
            emitInt(p);
    };
    int intIndex = 0;
    int fracIndex = 0;
    for (const Token& t : sec.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Digit:
            if (!t.afterPoint) {
                emitLead();
                const int power = sec.intCount - 1 - intIndex++;
                // A # with no digit for its place writes nothing. Places that a 0 placeholder asks
                // for were filled into intShown above.
                if (power < intLen)
                    emitInt(power);
            } else {
                emitLead();
                if (fracIndex < static_cast<int>(fracShown.size()))
                    out += fracShown[static_cast<std::size_t>(fracIndex)];
                ++fracIndex;
            }
            break;
        case Token::Point:
            emitLead();
            // The separator needs a digit after it, so 2 under "0.##" is plain "2".
            if (!fracShown.empty())
                out += fs.decimalSeparator;
            break;
        case Token::Exponent: {
            emitLead();
            out += t.text;
            if (exponent < 0)
                out += '-';
            else if (t.zero)
                out += '+';
            std::string e = std::to_string(std::abs(exponent));
            if (static_cast<int>(e.size()) < t.expDigits)
                e.insert(0, static_cast<std::size_t>(t.expDigits) - e.size(), '0');
            out += e;
            break;
        }
        }
    }
    emitLead();
}

// Whether value (exact: its 18 digits) rounds to zero under the section.
bool roundsToZero(const Section& sec, double value, Decimal exact)
{
    if (value == 0.0)
        return true;
    // With an exponent the digits scale with the value, so a number other than zero keeps its
    // first digit however small it is.
    if (sec.scientific)
        return false;
    roundToDecimals(exact, sec.fracCount);
    return exact.isZero();
}

// A mask split into its sections (the first three are used), each parsed.
struct ParsedMask {
    std::string text;
    Section sections[3];
    bool present[3] = {false, false, false};  // the section is there and not empty
};

// The parsed mask, from the masks this thread used lately.
const ParsedMask& parsedMask(std::string_view mask)
{
    constexpr std::size_t kept = 8;
    thread_local ParsedMask cache[kept];
    thread_local std::size_t used = 0, next = 0;
    // A hit does not renew a slot; a miss fills the slots in turn. The returned reference holds
    // until its slot is taken again on this thread, so a caller has to finish with it before
    // asking for more masks.
    for (std::size_t i = 0; i < used; ++i)
        if (cache[i].text == mask)
            return cache[i];
    ParsedMask& m = cache[next];
    next = (next + 1) % kept;
    // next back at 0 means that all the slots are filled, and from then on used stays at its
    // highest value.
    used = std::max(used, next == 0 ? kept : next);
    // The reset clears the sections of the mask that had this slot before; a new mask with fewer
    // sections would not overwrite them.
    m = ParsedMask();
    m.text = mask;
    const std::vector<std::string_view> sections = splitSections(mask);
    for (std::size_t i = 0; i < 3 && i < sections.size(); ++i) {
        m.present[i] = !sections[i].empty();
        m.sections[i] = parseSection(sections[i]);
    }
    return m;
}

// --- dates -------------------------------------------------------------------------

std::string twoDigits(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Folds A to Z alone, without regard to the locale, so the bytes of accented UTF-8 letters pass
// unchanged.
char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// at may equal s.size() but not pass it: the subtraction is unsigned and would wrap to a huge
// length.
bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view prefix)
{
    if (s.size() - at < prefix.size())
        return false;
    for (std::size_t k = 0; k < prefix.size(); ++k)
        if (lowerAscii(s[at + k]) != lowerAscii(prefix[k]))
            return false;
    return true;
}

// Looks through the whole mask in advance, because in "hh:nn am/pm" the hour comes before the mark
// and formatDate must already know whether to count to 12. Quoted text does not count.
bool hasAmPm(std::string_view mask)
{
    char quote = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (startsWithNoCase(mask, i, "am/pm") || startsWithNoCase(mask, i, "a/p") || startsWithNoCase(mask, i, "ampm")) {
            return true;
        }
    }
    return false;
}

// Walks the mask in runs of one letter, upper and lower case alike, and appends to out. A letter
// that stands for a whole format of the settings is written by a nested call, which makes its own
// 12-hour choice and starts without a previous field.
void formatDate(std::string& out, std::string_view mask, DateTime value, const FormatSettings& fs, int depth)
{
    // A format in the settings may lead back to itself, such as a short date format holding
    // "ddddd". This ends the recursion after three levels; deeper ones add no text.
    if (depth > 2)
        return;
    int year, month, day, hour, minute, second, ms;
    value.decodeDate(year, month, day);
    value.decodeTime(hour, minute, second, ms);
    const bool twelve = hasAmPm(mask);
    // The last field written. It survives separators and literals, so that an m after an hour can
    // be read as minutes.
    char lastSpec = 0;
    std::size_t i = 0;
    while (i < mask.size()) {
        const char c = mask[i];
        const char lc = lowerAscii(c);
        std::size_t run = 1;
        while (i + run < mask.size() && lowerAscii(mask[i + run]) == lc)
            ++run;
        switch (lc) {
        case '\'':
        case '"': {
            // Quoted text goes out as it stands and leaves lastSpec alone, so "hh'h'mm" still
            // shows minutes.
            const std::size_t end = mask.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? mask.size() : end;
            out += mask.substr(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        case 'c':
            formatDate(out, fs.shortDateFormat, value, fs, depth + 1);
            // At midnight the date stands alone, without a time.
            if (hour || minute || second || ms) {
                out += ' ';
                formatDate(out, fs.longTimeFormat, value, fs, depth + 1);
            }
            i += 1;
            continue;
        case 'd':
            if (run == 1)
                out += std::to_string(day);
            else if (run == 2)
                out += twoDigits(day);
            else if (run == 3)
                out += fs.shortDayNames[static_cast<std::size_t>(value.dayOfWeek() - 1)];
            else if (run == 4)
                out += fs.longDayNames[static_cast<std::size_t>(value.dayOfWeek() - 1)];
            else if (run == 5)
                formatDate(out, fs.shortDateFormat, value, fs, depth + 1);
            else
                formatDate(out, fs.longDateFormat, value, fs, depth + 1);
            lastSpec = 'd';
            break;
        case 'm':
            // In "hh:mm" the mm is minutes, in "dd/mm" it is the month, and three or more m are a
            // month name even after an hour. Setting lastSpec to n makes a second mm the month
            // again.
            if (lastSpec == 'h' && run <= 2) {
                out += run == 1 ? std::to_string(minute) : twoDigits(minute);
                lastSpec = 'n';
            } else {
                if (run == 1)
                    out += std::to_string(month);
                else if (run == 2)
                    out += twoDigits(month);
                else if (run == 3)
                    out += fs.shortMonthNames[static_cast<std::size_t>(month - 1)];
                else
                    out += fs.longMonthNames[static_cast<std::size_t>(month - 1)];
                lastSpec = 'm';
            }
            break;
        case 'y':
            if (run <= 2) {
                out += twoDigits(year % 100);
            } else {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04d", year);
                out += buf;
            }
            lastSpec = 'y';
            break;
        case 'h': {
            int h = hour;
            if (twelve) {
                // Midnight and noon both leave 0 here and are shown as 12, while 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += run == 1 ? std::to_string(h) : twoDigits(h);
            lastSpec = 'h';
            break;
        }
        case 'n':
            out += run == 1 ? std::to_string(minute) : twoDigits(minute);
            lastSpec = 'n';
            break;
        case 's':
            out += run == 1 ? std::to_string(second) : twoDigits(second);
            lastSpec = 's';
            break;
        case 'z': {
            if (run >= 3) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%03d", ms);
                out += buf;
                run = 3;
            } else {
                out += std::to_string(ms);
                run = 1;
            }
            lastSpec = 'z';
            break;
        }
        case 't':
            formatDate(out, run == 1 ? fs.shortTimeFormat : fs.longTimeFormat, value, fs, depth + 1);
            run = std::min<std::size_t>(run, 2);
            break;
        case 'a':
            // The text is copied from the mask in the mask's own case: "AM/PM" writes PM and
            // "am/pm" writes pm. The second half starts 3 characters in, after "am/", and for
            // "a/p" 2 characters in.
            if (startsWithNoCase(mask, i, "am/pm")) {
                const std::string_view src = mask.substr(i + (hour < 12 ? 0 : 3), 2);
                out += src;
                run = 5;
            } else if (startsWithNoCase(mask, i, "a/p")) {
                out += mask[i + (hour < 12 ? 0 : 2)];
                run = 3;
            } else if (startsWithNoCase(mask, i, "ampm")) {
                out += hour < 12 ? fs.timeAMString : fs.timePMString;
                run = 4;
            } else {
                out += c;
                run = 1;
            }
            break;
        case '/':
            out += fs.dateSeparator;
            run = 1;
            break;
        case ':':
            out += fs.timeSeparator;
            run = 1;
            break;
        default:
            // One character is taken and not the whole run, because the run ignores case and each
            // character must go out as written.
            out += c;
            run = 1;
            break;
        }
        i += run;
    }
}

// --- text to values ----------------------------------------------------------------

bool isBlank(char c)
{
    // Control characters count as blanks too. The cast matters where char is signed: the bytes of
    // accented UTF-8 letters would be negative and pass as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}


// Reads an unsigned decimal number at s[i]; returns digits read.
int readNumber(std::string_view s, std::size_t& i, int& value)
{
    int n = 0;
    value = 0;
    // Nine digits keep the value inside an int. A tenth stays unread, so the caller meets a digit
    // where a separator or the end should be.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 9) {
        value = value * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    return n;
}

void skipBlanks(std::string_view s, std::size_t& i)
{
    while (i < s.size() && s[i] == ' ')
        ++i;
}

// Order of day, month and year in the short date format.
enum class DateOrder { DMY, MDY, YMD };

// The first d, m or y in the format decides: "yyyy-mm-dd" is YMD. With none of them the day comes
// first.
DateOrder dateOrder(const FormatSettings& fs)
{
    for (char c : fs.shortDateFormat) {
        const char l = lowerAscii(c);
        if (l == 'd')
            return DateOrder::DMY;
        if (l == 'm')
            return DateOrder::MDY;
        if (l == 'y')
            return DateOrder::YMD;
    }
    return DateOrder::DMY;
}

// Reads two or three numbers joined by the date separator and leaves i after the last digit, so
// that a time can follow. On failure i may have moved, and a caller that tries something else has
// to start from the beginning again.
bool scanDate(std::string_view s, std::size_t& i, DateTime& out, const FormatSettings& fs)
{
    skipBlanks(s, i);
    int n[3] = {0, 0, 0};
    int len[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        if (count > 0) {
            if (i >= s.size() || s[i] != fs.dateSeparator)
                break;
            ++i;
        }
        len[count] = readNumber(s, i, n[count]);
        // A separator needs a number after it: "12/05/" fails and is not taken as day and month.
        if (len[count] == 0)
            return false;
        ++count;
    }
    if (count < 2)
        return false;
    int year, month, day;
    const DateOrder order = dateOrder(fs);
    // A year that was not typed counts as four digits long, which keeps the century rules below
    // away from it.
    int yearLen = 4;
    if (count == 2) {
        year = rtl::now().year();
        if (order == DateOrder::DMY) {
            day = n[0];
            month = n[1];
        } else {
            month = n[0];
            day = n[1];
        }
    } else if (order == DateOrder::DMY) {
        day = n[0], month = n[1], year = n[2], yearLen = len[2];
    } else if (order == DateOrder::MDY) {
        month = n[0], day = n[1], year = n[2], yearLen = len[2];
    } else {
        year = n[0], month = n[1], day = n[2], yearLen = len[0];
    }
    if (yearLen <= 2 && year < 100 && fs.twoDigitYearCenturyWindow > 0) {
        // The window covers the hundred years from start. If start is 1974, 80 becomes 1980 and
        // stays, while 30 becomes 1930, lies before start and moves to 2030. A year typed as
        // "0030" is four digits long and stays 30.
        const int start = rtl::now().year() - fs.twoDigitYearCenturyWindow;
        year += start / 100 * 100;
        if (year < start)
            year += 100;
    } else if (yearLen <= 2 && year < 100) {
        year += rtl::now().year() / 100 * 100;
    }
    return DateTime::tryEncodeDate(year, month, day, out);
}

// Needs at least an hour and a minute, so a lone number is refused; seconds, a fraction and an am
// or pm mark are optional. Leftover text is for the caller to judge.
bool scanTime(std::string_view s, std::size_t& i, DateTime& out, const FormatSettings& fs)
{
    skipBlanks(s, i);
    int hour = 0, minute = 0, second = 0, ms = 0;
    if (readNumber(s, i, hour) == 0)
        return false;
    if (i >= s.size() || s[i] != fs.timeSeparator)
        return false;
    ++i;
    if (readNumber(s, i, minute) == 0)
        return false;
    if (i < s.size() && s[i] == fs.timeSeparator) {
        ++i;
        if (readNumber(s, i, second) == 0)
            return false;
        if (i < s.size() && (s[i] == '.' || s[i] == fs.decimalSeparator)) {
            ++i;
            int digits = 0;
            // The fraction is cut to milliseconds, not rounded: ".1239" is 123. Fewer than three
            // digits are scaled up below, so ".5" is 500.
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                if (digits < 3)
                    ms = ms * 10 + (s[i] - '0');
                ++digits;
                ++i;
            }
            if (digits == 0)
                return false;
            for (int d = digits; d < 3; ++d)
                ms *= 10;
        }
    }
    skipBlanks(s, i);
    int half = -1;   // 0 am, 1 pm
    // Plain am and pm are accepted beside the words of the settings. An empty word has to be
    // skipped, because an empty prefix matches anywhere and would mark unmarked times as morning.
    if (startsWithNoCase(s, i, "am") || (!fs.timeAMString.empty() && startsWithNoCase(s, i, fs.timeAMString))) {
        half = 0;
        i += startsWithNoCase(s, i, "am") ? 2 : fs.timeAMString.size();
    } else if (startsWithNoCase(s, i, "pm") || (!fs.timePMString.empty() && startsWithNoCase(s, i, fs.timePMString))) {
        half = 1;
        i += startsWithNoCase(s, i, "pm") ? 2 : fs.timePMString.size();
    }
    if (half >= 0) {
        if (hour < 1 || hour > 12)
            return false;
        // The remainder turns 12 into 0 before the half day is added, so 12 am is hour 0 and 12 pm
        // is hour 12.
        hour = hour % 12 + (half == 1 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    out = DateTime::encodeTime(hour, minute, second, ms);
    return true;
}

// On a negative day number the time counts away from zero: day -1 with time 0.25 (06:00) is -1.25,
// not -0.75.
DateTime combine(DateTime date, DateTime time)
{
    return DateTime(date.value >= 0 ? date.value + time.value : date.value - time.value);
}

} // namespace

// A fresh copy of the default settings, whatever has been changed in formatSettings() meanwhile.
FormatSettings brazilianFormatSettings()
{
    return FormatSettings{};
}

// One changeable object for the whole process, built on first use. A change made through the
// reference is seen by later callers that read it.
FormatSettings& formatSettings()
{
    static FormatSettings settings;
    return settings;
}

// --- numbers -------------------------------------------------------------------------

std::string formatFloat(std::string_view mask, double value, const FormatSettings& fs)
{
    if (!std::isfinite(value))
        return specialValue(value);
    const ParsedMask& parsed = parsedMask(mask);
    // An empty first section means no mask for the number, even if other sections follow.
    if (!parsed.present[0])
        return floatToStr(value, fs);

    const Decimal exact = toDecimal(value, 18);
    bool negative = value < 0;
    // A negative section brings its own sign marks: -5.1 under "0.00;(0.00)" gets the parentheses
    // and no minus. Without such a section the first one is used, with a minus in front.
    int index = negative && parsed.present[1] ? 1 : 0;
    // Tested with the section chosen so far, as its decimals decide: -0.001 is zero under "0.00"
    // but not under "0.000".
    if (roundsToZero(parsed.sections[index], value, exact)) {
        // Zero after rounding takes the zero section and never a sign.
        negative = false;
        index = parsed.present[2] ? 2 : 0;
    }
    const Section& sec = parsed.sections[index];
    if (!sec.scientific) {
        Decimal d = exact;
        // Rounding comes first because a carry may add an integer digit. With more than 18 integer
        // digits the mask is given up for the general notation.
        roundToDecimals(d, sec.fracCount);
        if (d.exponent > 18)
            return floatToStr(value, fs);
    }
    std::string out;
    if (negative && index == 0)
        out += '-';
    // The zero section receives a true zero, so that more decimals in it cannot show the remainder
    // that was rounded away.
    render(out, sec, index == 2 ? Decimal{} : exact, fs);
    return out;
}

// Rounds twice: first to four decimals with roundTo, where ties go to the even digit in the
// default rounding mode, then to the decimals of the mask, where ties go away from zero.
std::string formatCurr(std::string_view mask, double value, const FormatSettings& fs)
{
    return formatFloat(mask, roundTo(value, -4), fs);
}

// Fifteen significant digits hide the noise of binary fractions: the sum of 0.1 and 0.2 shows as
// 0.3, with the decimal separator of the settings.
std::string floatToStr(double value, const FormatSettings& fs)
{
    if (!std::isfinite(value))
        return specialValue(value);
    const Decimal d = toDecimal(value, 15);
    if (d.isZero())
        return "0";
    std::string out = value < 0 ? "-" : "";
    const int e = d.exponent;
    const int n = d.size;
    // 0.0001 has exponent -3 and is written out, 0.00001 has -4 and gives "1E-5". At the other end
    // 15 integer digits are written out, and 10^15, with exponent 16, gives "1E15".
    if (e > 15 || e < -3) {
        out += d.digits[0];
        if (n > 1) {
            out += fs.decimalSeparator;
            out += d.text().substr(1);
        }
        out += 'E';
        out += std::to_string(e - 1);
    } else if (e <= 0) {
        out += '0';
        out += fs.decimalSeparator;
        out.append(static_cast<std::size_t>(-e), '0');
        out += d.text();
    } else {
        // Puts back trimmed zeros: 1200 is held as "12" with exponent 4.
        for (int k = 0; k < e; ++k)
            out += k < n ? d.digits[k] : '0';
        if (n > e) {
            out += fs.decimalSeparator;
            out += d.text().substr(static_cast<std::size_t>(e));
        }
    }
    return out;
}

// Goes through a mask, and so shares formatFloat's rounding, its zero without a minus and its
// limit of 18 integer digits. Zero or fewer decimals give a whole number.
std::string formatFixed(double value, int decimals, bool thousands, const FormatSettings& fs)
{
    std::string mask = thousands ? "#,##0" : "0";
    if (decimals > 0) {
        mask += '.';
        mask.append(static_cast<std::size_t>(decimals), '0');
    }
    return formatFloat(mask, value, fs);
}

std::string intToStr(std::int64_t value)
{
    return std::to_string(value);
}

// Rewrites the text in the form from_chars reads, with a point as separator and no plus, and
// checks its shape on the way. Thousand separators are refused here; tryTypedNumber takes them out
// first.
bool tryStrToFloat(std::string_view text, double& out, const FormatSettings& fs)
{
    const std::string_view s = trimBlanks(text);
    std::string norm;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            norm += '-';
        ++i;
    }
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        norm += s[i++];
        ++digits;
    }
    if (i < s.size() && s[i] == fs.decimalSeparator) {
        norm += '.';
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            norm += s[i++];
            ++digits;
        }
    }
    // Digits on one side of the separator are enough: with a comma as separator ",5" and "5,"
    // pass, while a lone comma fails.
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        norm += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            norm += s[i++];
        int expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            norm += s[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != s.size())
        return false;
    double v = 0;
    const auto res = std::from_chars(norm.data(), norm.data() + norm.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is an error.
        std::size_t k = norm[0] == '-' ? 1 : 0;
        while (k < norm.size() && norm[k] == '0')
            ++k;
        // Integer digits without leading zeros, plus the exponent, tell the two cases apart:
        // "1e400" gives 401 and is refused, "1e-400" gives -399 and becomes 0.
        int magnitude = 0;
        while (k < norm.size() && norm[k] >= '0' && norm[k] <= '9') {
            ++k;
            ++magnitude;
        }
        const std::size_t e = norm.find('e');
        if (e != std::string::npos)
            magnitude += std::atoi(norm.c_str() + e + 1);
        if (magnitude > 0)
            return false;
        out = 0.0;
        return true;
    }
    if (res.ec != std::errc() || res.ptr != norm.data() + norm.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Allows thousand separators, but only in their proper places. With a point for thousands and a
// comma for decimals, "1.234,56" is 1234.56, while "1.23" and "1234.567" are refused. With integer
// set, a value with a fraction fails as well.
bool tryTypedNumber(std::string_view text, double& out, const FormatSettings& fs, bool integer)
{
    const std::string_view s = trimBlanks(text);
    const char mil = fs.thousandSeparator;
    std::string plain(s);
    if (mil != 0 && mil != fs.decimalSeparator && s.find(mil) != std::string_view::npos) {
        // sign, then the integer part: 1 to 3 digits, then groups of a separator and 3 digits
        std::size_t i = 0;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const std::size_t inicio = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == inicio || i - inicio > 3)
            return false;
        while (i < s.size() && s[i] == mil) {
            std::size_t j = i + 1, n = 0;
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
                ++j;
                ++n;
            }
            if (n != 3)
                return false;
            i = j;
        }
        // what follows the groups is the decimals (or nothing): no separator there
        if (i < s.size() && s[i] != fs.decimalSeparator)
            return false;
        // A separator among the decimals has to be caught here, or it would vanish unnoticed when
        // plain is built.
        if (s.find(mil, i) != std::string_view::npos)
            return false;
        plain.clear();
        for (char c : s)
            if (c != mil)
                plain += c;
    }
    double v = 0;
    if (!tryStrToFloat(plain, v, fs))
        return false;
    // 9.2e18 lies just under 2^63, so a whole number that passes fits a std::int64_t.
    if (integer && (v != std::trunc(v) || std::fabs(v) > 9.2e18))
        return false;
    out = v;
    return true;
}

double strToFloat(std::string_view text, const FormatSettings& fs)
{
    double v;
    if (!tryStrToFloat(text, v, fs))
        throw ConvertError::number(std::string(text));
    return v;
}

double strToFloatDef(std::string_view text, double def, const FormatSettings& fs)
{
    double v;
    return tryStrToFloat(text, v, fs) ? v : def;
}

// Takes leading spaces, a sign, then decimal digits, or hexadecimal ones after "$" or "0x".
// Anything left at the end, spaces included, makes it fail.
bool tryStrToInt64(std::string_view text, std::int64_t& out)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return false;
    // The magnitude is read without a sign so that 2^63 fits, which the lowest std::int64_t needs.
    // For an unsigned type from_chars also refuses a second minus.
    std::uint64_t mag = 0;
    const auto res = std::from_chars(text.data() + i, text.data() + text.size(), mag, base);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size())
        return false;
    if (base == 10 || negative) {
        const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
        if (mag > limit)
            return false;
        // Negating in unsigned arithmetic avoids overflow: a magnitude of 2^63 becomes the lowest
        // std::int64_t.
        out = negative ? static_cast<std::int64_t>(0 - mag) : static_cast<std::int64_t>(mag);
    } else {
        out = static_cast<std::int64_t>(mag);   // hexadecimal may fill all 64 bits
    }
    return true;
}

bool tryStrToInt(std::string_view text, int& out)
{
    std::int64_t v;
    if (!tryStrToInt64(text, v))
        return false;
    // The text has already parsed, so one of these characters can only belong to the hexadecimal
    // prefix. "$FFFFFFFF" then gives -1, while "4294967295" is out of range.
    const bool hex = text.find_first_of("$xX") != std::string_view::npos;
    if (hex && v >= 0 && v <= 0xFFFFFFFFLL) {
        out = static_cast<int>(static_cast<std::uint32_t>(v));
        return true;
    }
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}

int strToInt(std::string_view text)
{
    int v;
    if (!tryStrToInt(text, v))
        throw ConvertError::integer(std::string(text));
    return v;
}

int strToIntDef(std::string_view text, int def)
{
    int v;
    return tryStrToInt(text, v) ? v : def;
}

std::int64_t strToInt64(std::string_view text)
{
    std::int64_t v;
    if (!tryStrToInt64(text, v))
        throw ConvertError::integer(std::string(text));
    return v;
}

std::int64_t strToInt64Def(std::string_view text, std::int64_t def)
{
    std::int64_t v;
    return tryStrToInt64(text, v) ? v : def;
}

// --- messages ---------------------------------------------------------------------------

std::string format(std::string_view fmt, std::initializer_list<FormatArg> args, const FormatSettings& fs)
{
    // Pointers let a placeholder pick an argument by index without copying it; they are used only
    // during this call, while the initializer list is alive.
    const std::vector<const FormatArg*> list = [&] {
        std::vector<const FormatArg*> v;
        for (const FormatArg& a : args)
            v.push_back(&a);
        return v;
    }();
    auto bad = [&]() {
        std::string msg = "Format '";
        msg += fmt;
        msg += "' invalid or incompatible with argument";
        return ConvertError(msg);
    };
    auto readNumber = [&](std::size_t& j, int& value) {
        bool any = false;
        value = 0;
        // The bound keeps value below 1000000, well inside an int. Digits left over end up where
        // the type letter is expected, and the format is refused.
        while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9' && value < 100000) {
            value = value * 10 + (fmt[j++] - '0');
            any = true;
        }
        return any;
    };
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            out += fmt[i];
            continue;
        }
        std::size_t j = i + 1;
        if (j < fmt.size() && fmt[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        int number = 0;
        bool left = false;
        int width = -1;
        int precision = -1;
        std::size_t mark = j;
        // A number is an index only if a colon follows; otherwise j goes back and it is read again
        // as the width. An index moves the running position: "%1:s %s" takes arguments 1 and 2,
        // counted from 0.
        if (readNumber(j, number) && j < fmt.size() && fmt[j] == ':') {
            next = static_cast<std::size_t>(number);
            ++j;
        } else {
            j = mark;
        }
        if (j < fmt.size() && fmt[j] == '-') {
            left = true;
            ++j;
        }
        if (readNumber(j, number))
            width = number;
        if (j < fmt.size() && fmt[j] == '.') {
            ++j;
            if (!readNumber(j, number))
                throw bad();
            precision = number;
        }
        if (j >= fmt.size() || next >= list.size())
            throw bad();
        const FormatArg& arg = *list[next++];
        const char type = lowerAscii(fmt[j]);
        const bool isInt = arg.kind() == FormatArg::Kind::Int;
        const bool isNumber = isInt || arg.kind() == FormatArg::Kind::Float;
        // Taken before the kind is checked; the cases that use it test isNumber first.
        const double real = isInt ? static_cast<double>(arg.asInt()) : arg.asFloat();
        std::string item;
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            if (!isInt)
                throw bad();
            const std::int64_t v = arg.asInt();
            std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            if (type == 'x') {
                mag = static_cast<std::uint64_t>(v);
                // A negative number that fits 32 bits shows eight digits, so -1 is FFFFFFFF; a
                // lower one shows all sixteen.
                if (v < 0 && v >= std::numeric_limits<std::int32_t>::min())
                    mag &= 0xFFFFFFFFULL;
            }
            char buf[32];
            std::snprintf(buf, sizeof buf, type == 'x' ? "%llX" : "%llu", static_cast<unsigned long long>(mag));
            item = buf;
            // Precision is a least number of digits, and the sign goes on afterwards: -5 with
            // "%.3d" is -005.
            if (precision > static_cast<int>(item.size()))
                item.insert(0, static_cast<std::size_t>(precision) - item.size(), '0');
            if (v < 0 && type != 'x')
                item.insert(item.begin(), '-');
            break;
        }
        case 'f':
        case 'n':
            if (!isNumber)
                throw bad();
            item = formatFixed(real, precision < 0 ? 2 : std::min(precision, 18), type == 'n', fs);
            break;
        case 'm': {
            if (!isNumber)
                throw bad();
            const std::string amount = formatFixed(std::fabs(real), precision < 0 ? 2 : std::min(precision, 18), true, fs);
            item = fs.currencyString + " " + amount;
            // The amount was made without its sign so that the minus can stand before the
            // currency. It is left out when no digit but 0 shows, as for -0.001 with two decimals.
            if (real < 0 && amount.find_first_of("123456789") != std::string::npos)
                item.insert(item.begin(), '-');
            break;
        }
        case 'e': {
            if (!isNumber)
                throw bad();
            // Precision counts the digit before the point as well: "%.3e" uses the mask
            // "0.00E+000".
            const int digits = precision < 1 ? 15 : std::min(precision, 18);
            std::string mask = "0";
            if (digits > 1) {
                mask += '.';
                mask.append(static_cast<std::size_t>(digits - 1), '0');
            }
            mask += "E+000";
            item = formatFloat(mask, real, fs);
            break;
        }
        case 'g':
            if (!isNumber)
                throw bad();
            item = floatToStr(real, fs);
            break;
        case 's':
            if (arg.kind() != FormatArg::Kind::Text)
                throw bad();
            item = arg.asText();
            if (precision >= 0) {
                // Precision cuts by characters.
                std::size_t k = 0;
                for (int n = 0; n < precision && k < item.size(); ++n) {
                    ++k;
                    // Bytes of the form 10xxxxxx continue a UTF-8 character and stay with it:
                    // "ção" cut to two characters keeps four bytes.
                    while (k < item.size() && (static_cast<unsigned char>(item[k]) & 0xC0) == 0x80)
                        ++k;
                }
                item.resize(k);
            }
            break;
        default:
            throw bad();
        }
        if (width > 0) {
            int chars = 0;
            // Width also counts characters: continuation bytes are left out, so accented text is
            // not padded short.
            for (char c : item)
                chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            if (chars < width) {
                const std::string fill(static_cast<std::size_t>(width - chars), ' ');
                item = left ? item + fill : fill + item;
            }
        }
        out += item;
        i = j;
    }
    return out;
}

// --- rounding --------------------------------------------------------------------------

double roundHalfEven(double value)
{
    // Follows the current floating-point rounding mode; in the default one, ties go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

// digit is a power of ten: -2 rounds to hundredths, 2 to hundreds. 1250 with digit 2 becomes 12.5,
// goes to the even 12 and returns 1200.
double roundTo(double value, int digit)
{
    // Scale by an exact power of ten: multiply for decimals, divide for tens.
    const long double factor = std::pow(10.0L, static_cast<long double>(std::abs(digit)));
    const long double v = static_cast<long double>(value);
    if (digit <= 0)
        return static_cast<double>(std::nearbyintl(v * factor) / factor);
    return static_cast<double>(std::nearbyintl(v / factor) * factor);
}

// digit means the same as in roundTo, but ties go away from zero and are judged on 18 decimal
// digits, as for masks: 2.5 with digit 0 gives 3. A result of zero carries no minus.
double simpleRoundTo(double value, int digit)
{
    if (!std::isfinite(value))
        return value;
    Decimal d = toDecimal(value, 18);
    roundToDecimals(d, -digit);
    if (d.isZero())
        return 0.0;
    // Reading the rounded digits back gives the double nearest to them, with no scaling that could
    // add an error. The text has a fixed point, so it goes to cNumber, which does not look at the
    // settings.
    std::string text = "0." + std::string(d.text()) + "e" + std::to_string(d.exponent);
    double v = cNumber(text);
    return value < 0 ? -v : v;
}

// Reads a number at the start of the text and ignores what follows, with a point whatever the
// settings say. used receives the bytes consumed, leading blanks and sign included; 0 there tells
// "no number" from a number that is zero.
double cNumber(std::string_view text, std::size_t* used)
{
    if (used) *used = 0;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no sign of its own here, so "+-1" stays unread as strtod leaves it.
    if (i >= text.size() || text[i] == '+' || text[i] == '-')
        return 0.0;
    double v = 0.0;
    const char* begin = text.data() + i;
    const char* stop = text.data() + text.size();
    auto [end, ec] = std::from_chars(begin, stop, v, std::chars_format::general);
    if (ec == std::errc::invalid_argument)
        return 0.0;
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small: the sign of the exponent tells which.
        const std::string_view number(begin, static_cast<std::size_t>(end - begin));
        const std::size_t e = number.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    if (used) *used = static_cast<std::size_t>(end - text.data());
    return negative ? -v : v;
}

// Writes a point whatever the settings say. A conversion other than f or e gives the general form,
// and a negative precision means 6 digits, as in printf.
std::string cNumberText(double value, char conversion, int precision)
{
    const std::chars_format f = conversion == 'f'   ? std::chars_format::fixed
                                : conversion == 'e' ? std::chars_format::scientific
                                                    : std::chars_format::general;
    if (precision < 0) precision = 6;
    if (conversion == 'g' && precision == 0) precision = 1;
    std::string out(64, '\0');
    for (;;) {
        auto [end, ec] = std::to_chars(out.data(), out.data() + out.size(), value, f, precision);
        if (ec == std::errc()) {
            out.resize(static_cast<std::size_t>(end - out.data()));
            break;
        }
        // to_chars fails here when the room is short. 1e300 in fixed form with 6 decimals needs
        // 308 characters, so the buffer grows from 64 to 256 and then to 1024.
        out.resize(out.size() * 4);
    }
    return out;
}

// --- dates -------------------------------------------------------------------------------

std::string formatDateTime(std::string_view mask, DateTime value, const FormatSettings& fs)
{
    std::string out;
    if (mask.empty())
        mask = "c";
    formatDate(out, mask, value, fs, 0);
    return out;
}

std::string dateToStr(DateTime value, const FormatSettings& fs)
{
    return formatDateTime(fs.shortDateFormat, value, fs);
}

std::string timeToStr(DateTime value, const FormatSettings& fs)
{
    return formatDateTime(fs.longTimeFormat, value, fs);
}

// The time is missing from the text when it is midnight; tryStrToDateTime accepts such a date
// alone.
std::string dateTimeToStr(DateTime value, const FormatSettings& fs)
{
    return formatDateTime("c", value, fs);
}

// The whole text has to be used up, so a date with a time after it is refused.
bool tryStrToDate(std::string_view text, DateTime& out, const FormatSettings& fs)
{
    const std::string_view s = trimBlanks(text);
    std::size_t i = 0;
    DateTime d;
    if (!scanDate(s, i, d, fs) || i != s.size())
        return false;
    out = d;
    return true;
}

DateTime strToDate(std::string_view text, const FormatSettings& fs)
{
    DateTime d;
    if (!tryStrToDate(text, d, fs))
        throw ConvertError::date(std::string(text));
    return d;
}

DateTime strToDateDef(std::string_view text, DateTime def, const FormatSettings& fs)
{
    DateTime d;
    return tryStrToDate(text, d, fs) ? d : def;
}

bool tryStrToTime(std::string_view text, DateTime& out, const FormatSettings& fs)
{
    const std::string_view s = trimBlanks(text);
    std::size_t i = 0;
    DateTime t;
    if (!scanTime(s, i, t, fs) || i != s.size())
        return false;
    out = t;
    return true;
}

DateTime strToTime(std::string_view text, const FormatSettings& fs)
{
    DateTime t;
    if (!tryStrToTime(text, t, fs))
        throw ConvertError::time(std::string(text));
    return t;
}

// Tries a date, with or without a time after it, then a time alone. With a colon between hours and
// minutes and a slash in dates, "12:30" fails in scanDate, and the last call reads the text again
// from its start.
bool tryStrToDateTime(std::string_view text, DateTime& out, const FormatSettings& fs)
{
    const std::string_view s = trimBlanks(text);
    std::size_t i = 0;
    DateTime d;
    if (scanDate(s, i, d, fs)) {
        if (i == s.size()) {
            out = d;
            return true;
        }
        // i is inside the text, as the end was tested above. The space is required, so a time
        // cannot follow the date directly.
        if (s[i] != ' ')
            return false;
        DateTime t;
        if (!scanTime(s, i, t, fs) || i != s.size())
            return false;
        out = combine(d, t);
        return true;
    }
    return tryStrToTime(s, out, fs);
}

DateTime strToDateTime(std::string_view text, const FormatSettings& fs)
{
    DateTime d;
    if (!tryStrToDateTime(text, d, fs))
        throw ConvertError::dateTime(std::string(text));
    return d;
}

} // namespace rtl

#include "platform/rtl/Text.h"

namespace rtl {

std::string formatMaskText(std::string_view editMask, std::string_view value, char32_t blank)
{
    // Sections: the mask, whether literals are saved, the blank character.
    const std::u32string m = toUtf32(editMask);
    std::u32string mascara;
    std::vector<std::u32string> secoes(1);
    for (std::size_t i = 0; i < m.size(); ++i) {
        // The backslash stays with its character: it stops an escaped semicolon from ending the
        // mask, and the second pass needs it to tell a literal from a placeholder. It works this
        // way in the first section alone.
        if (m[i] == U'\\' && i + 1 < m.size() && secoes.size() == 1) {
            secoes.back() += m[i];
            secoes.back() += m[++i];
        } else if (m[i] == U';' && secoes.size() < 3) {
            secoes.emplace_back();
        } else {
            secoes.back() += m[i];
        }
    }
    mascara = secoes[0];
    // Literals count as saved unless the second section is exactly "0", also when there is no
    // second section.
    const bool salvaLiterais = secoes.size() < 2 || secoes[1] != U"0";
    // A blank given in the mask wins over the one passed in, and only its first character counts.
    if (secoes.size() >= 3 && !secoes[2].empty()) blank = secoes[2][0];

    const std::u32string v = toUtf32(value);
    std::size_t vi = 0;
    std::u32string out;
    static const std::u32string entradas = U"09#LlAaCc";
    for (std::size_t i = 0; i < mascara.size(); ++i) {
        char32_t c = mascara[i];
        if (c == U'!' || c == U'<' || c == U'>') continue;
        if (c == U'\\' && i + 1 < mascara.size()) {
            c = mascara[++i];
        } else if (entradas.find(c) != std::u32string::npos) {
            // A placeholder takes the next character of the value without checking its kind, and
            // the blank once the value runs out. Characters beyond the last placeholder are
            // dropped.
            out += vi < v.size() ? v[vi++] : blank;
            continue;
        }
        out += c;
        // A saved literal is already in the value and is passed over, so "123.456" under "000.000"
        // does not get its point twice. If the value lacks it, no character is skipped, and
        // "123456" gives the same result.
        if (salvaLiterais && vi < v.size() && v[vi] == c) ++vi;
    }
    return toUtf8(out);
}

} // namespace rtl
