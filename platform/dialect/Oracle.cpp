// Oracle's built-in functions on plain values: date and number format models with the
// Brazilian session settings, date arithmetic and text by character. Both drivers call them.
#include "platform/dialect/Oracle.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/dialect/Tree.h"

namespace dialect {

// ---- dates ------------------------------------------------------------------

namespace {

// Years are counted from March, so the leap day ends the year and January and February belong to
// the year before. 1970-01-01 is month index 10 of 1969: era 4, year 369 of the era, day 306 of
// that year, and 4 * 146097 + 135080 - 719468 = 0.
long long civilToSerial(long long y, unsigned m, unsigned d) {
    // days from 1970-01-01 (H. Hinnant's algorithm)
    y -= m <= 2;
    // Integer division rounds toward zero, so 399 is taken off a negative year to round it down.
    // Year -1 gives era -1 and yoe 399, never a negative yoe.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

// Undoes civilToSerial: era, year of the era, day of the March-based year, then month and day.
// Month indexes 10 and 11 are January and February, for which the year goes back up by one.
void serialToCivil(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The leap days passed so far come off before the division by 365; without that the year
    // boundaries would drift by a day every four years.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long yy = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yy + (m <= 2));
}

const long long kEpochOffset = 25569;   // 1970-01-01 as a day number

[[noreturn]] void ora(const char* code, const std::string& msg) { throw data::DatabaseError(code, msg); }

} // namespace

// The month indexes the table, so m must already be 1 to 12. Of the century years only those
// divisible by 400 are leap years: 2000 has 29 days in February, 1900 has 28.
int daysIn(int y, int m) {
    static const int dm[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : dm[m - 1];
}

double daysFromCivil(int y, int m, int d) { return double(civilToSerial(y, unsigned(m), unsigned(d)) + kEpochOffset); }

void civilFromDays(double days, int& y, int& m, int& d) {
    // The negated form also refuses NaN, which fails both comparisons and must not reach the cast
    // to an integer.
    if (!(days > -693593 && days < 2958466)) ora("ORA-01841", "(full) year must be between -4713 and +9999, and not be 0");
    // The 1e-9, under a tenth of a millisecond, makes a value that arithmetic left just below
    // midnight count as the new day: 45000.9999999999 is day 45001. timeOfDay, formatDate and
    // truncDate floor the same way, and have to, or date and time would disagree.
    serialToCivil((long long)std::floor(days + 1e-9) - kEpochOffset, y, m, d);
}

void timeOfDay(double days, int& h, int& mi, int& s) {
    double frac = days - std::floor(days + 1e-9);
    // When the 1e-9 has moved the day up, the difference is slightly negative and counts as
    // midnight.
    if (frac < 0) frac = 0;
    long long secs = (long long)std::llround(frac * 86400.0);
    // Rounding to the nearest second can reach 86400. The day is settled elsewhere and cannot move
    // on from here, so the time stops at 23:59:59 and never shows as 24:00:00.
    if (secs >= 86400) secs = 86399;
    h = int(secs / 3600);
    mi = int(secs / 60 % 60);
    s = int(secs % 60);
}

namespace {

// The time is summed in whole seconds and divided once, and timeOfDay rounds it back to the same
// second: 06:00:00 is 21600 / 86400 = 0.25.
double dateOf(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return daysFromCivil(y, m, d) + (h * 3600 + mi * 60 + s) / 86400.0;
}

} // namespace

// ---- UTF-8 by character -----------------------------------------------------

std::vector<char32_t> decode(const std::string& s) {
    // Nothing is refused: a byte that cannot start a character stands for its own code,
    // continuation bytes are not checked, and a sequence cut off by the end of the text yields
    // what its bytes give.
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        char32_t cp;
        int len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; len = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; len = 3; }
        else if ((c >> 3) == 30) { cp = c & 0x07; len = 4; }
        else { cp = c; len = 1; }
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The bounds count characters, not bytes. An end past the last character is cut back, and a start
// at or after the end gives an empty text.
std::string encode(const std::vector<char32_t>& v, size_t from, size_t to) {
    std::string s;
    to = std::min(to, v.size());
    for (size_t i = from; i < to; ++i) {
        char32_t c = v[i];
        if (c < 0x80) s += char(c);
        else if (c < 0x800) { s += char(0xC0 | (c >> 6)); s += char(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) { s += char(0xE0 | (c >> 12)); s += char(0x80 | ((c >> 6) & 0x3F)); s += char(0x80 | (c & 0x3F)); }
        else { s += char(0xF0 | (c >> 18)); s += char(0x80 | ((c >> 12) & 0x3F)); s += char(0x80 | ((c >> 6) & 0x3F)); s += char(0x80 | (c & 0x3F)); }
    }
    return s;
}

// Covers ASCII and the Latin letters below U+00FF, whose capitals lie 32 lower. 0xF7 is the
// division sign and stays; so does 0xFF, whose capital lies outside this range.
char32_t upperChar(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}
char32_t lowerChar(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // 0xD7 is the multiplication sign, which sits among the capitals; adding 32 would make it a
    // division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

// Works on characters because an accented letter takes two bytes in UTF-8, which a conversion byte
// by byte would miss or break.
std::string upperText(const std::string& s) {
    auto v = decode(s);
    for (auto& c : v) c = upperChar(c);
    return encode(v);
}
std::string lowerText(const std::string& s) {
    auto v = decode(s);
    for (auto& c : v) c = lowerChar(c);
    return encode(v);
}
size_t charLen(const std::string& s) { return decode(s).size(); }

namespace {

// ---- names ------------------------------------------------------------------

const char* kMonths[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO",
                         "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const char* kMon[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Only parseDate uses the English forms, so FEB is read as well as FEV, while formatDate writes
// the Portuguese ones.
const char* kMonEn[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Index 0 is Sunday, and the weekday computed in formatDate relies on it.
const char* kDays[] = {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"};
const char* kDy[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

// Case of a name as the model writes it: "MONTH", "Month" or "month".
std::string cased(const std::string& name, const std::string& element) {
    bool up0 = std::isupper(static_cast<unsigned char>(element[0]));
    bool up1 = element.size() > 1 && std::isupper(static_cast<unsigned char>(element[1]));
    if (up0 && up1) return name;
    // The tables hold capitals, so the other cases start from a lowered copy: "Month" gives
    // "Março", "month" gives "março".
    std::string low = lowerText(name);
    if (!up0) return low;
    auto v = decode(low);
    if (!v.empty()) v[0] = upperChar(v[0]);
    return encode(v);
}

// The width counts characters: "MARÇO" has five in six bytes and gets four blanks for a width of
// 9.
std::string pad(std::string s, size_t width) {
    size_t n = charLen(s);
    if (n < width) s.append(width - n, ' ');
    return s;
}

// The sign does not count in the width: 7 at width 2 gives "07", -7 gives "-07", and with fm they
// are "7" and "-7".
std::string num(long long v, int width, bool fm) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (!fm && int(s.size()) < width) s = std::string(size_t(width) - s.size(), '0') + s;
    return (v < 0 ? "-" : "") + s;
}

// Only the text is raised, so w must be in capitals. i must not exceed the size of s, or the
// unsigned subtraction wraps round.
bool startsWithCI(const std::string& s, size_t i, const char* w) {
    size_t n = std::strlen(w);
    if (s.size() - i < n) return false;
    for (size_t k = 0; k < n; ++k)
        if (std::toupper(static_cast<unsigned char>(s[i + k])) != w[k]) return false;
    return true;
}

// The first match wins, so a longer element must stand before the ones it begins with. With "DD"
// ahead of "DDD", the model "DDD" would be read as "DD" and "D".
const char* kDateElements[] = {"SSSSS", "SYYYY", "MONTH", "YYYY", "RRRR", "HH24", "HH12", "A.M.", "P.M.", "YYY", "MON",
                               "DDD", "DAY", "YY", "RR", "MM", "DD", "DY", "HH", "MI", "SS", "AM", "PM", "FM", "FX",
                               "IW", "WW", "RM", "Y", "D", "J", "Q", "W"};

// The text of the quoted literal that opens at model[i]; moves i past its closing quote.
std::string quotedLiteral(const std::string& model, size_t& i) {
    auto e = model.find('"', i + 1);
    // A literal that is never closed runs to the end of the model; i then lands one past the size,
    // which ends the callers' loops.
    if (e == std::string::npos) e = model.size();
    std::string lit = model.substr(i + 1, e - i - 1);
    i = e + 1;
    return lit;
}

// The date element that starts at model[i], or null for punctuation; a letter that starts none is an error.
const char* dateElementAt(const std::string& model, size_t i) {
    for (auto* cand : kDateElements)
        if (startsWithCI(model, i, cand)) return cand;
    if (std::isalpha(static_cast<unsigned char>(model[i]))) ora("ORA-01821", "date format not recognized");
    return nullptr;
}

} // namespace

namespace {

// A date model read once: its literals and its elements, each with the text as written (its
// case chooses the case of names).
struct DatePiece {
    const char* element = nullptr;   // one of kDateElements; null for a literal
    std::string text;
};

std::vector<DatePiece> readDateModel(const std::string& model) {
    std::vector<DatePiece> pieces;
    for (size_t i = 0; i < model.size();) {
        if (model[i] == '"') {
            pieces.push_back({nullptr, quotedLiteral(model, i)});
            continue;
        }
        const char* el = dateElementAt(model, i);
        if (!el) {
            // Neighbouring punctuation gathers in one literal: "DD/MM" gives DD, "/" and MM. A new
            // piece starts only after an element or at the very beginning.
            if (pieces.empty() || pieces.back().element) pieces.push_back({});
            pieces.back().text += model[i++];
            continue;
        }
        size_t n = std::strlen(el);
        pieces.push_back({el, model.substr(i, n)});
        i += n;
    }
    return pieces;
}

// The models a session formats with are few: each is read once per thread.
const std::vector<DatePiece>& dateModel(const std::string& model) {
    // Being per thread, the table needs no lock. A model that cannot be read throws before it is
    // stored, so it fails again at the next call.
    thread_local std::unordered_map<std::string, std::vector<DatePiece>> lidos;
    auto it = lidos.find(model);
    if (it != lidos.end()) return it->second;
    // Keeps ever-changing models from growing the table without end. References returned earlier
    // die here, so a caller must finish with one before asking for another model.
    if (lidos.size() > 256) lidos.clear();
    return lidos.emplace(model, readDateModel(model)).first->second;
}

} // namespace

// Splits the day number once into date, time and weekday, then writes the pieces of the model in
// order: 45292.25 under "DD/MM/YYYY HH24:MI" gives "01/01/2024 06:00".
std::string formatDate(double days, const std::string& model) {
    if (!(days > -693593 && days < 2958466))   // years 1 to 9999
        ora("ORA-01841", "(full) year must be between -4713 and +9999, and not be 0");
    int y, m, d, h, mi, s;
    civilFromDays(days, y, m, d);
    timeOfDay(days, h, mi, s);
    int dow = int((long long)std::floor(days + 1e-9) % 7);   // 1899-12-30 was a Saturday
    // Day 0 gives 6 and day 1 gives 0. Adding 6 also covers days before day 0, whose remainder
    // runs from -6 to 0: day -1 gives 5, a Friday.
    dow = (dow + 6) % 7;                                        // 0 = Sunday
    std::string out;
    bool fm = false;
    for (const DatePiece& p : dateModel(model)) {
        if (!p.element) {
            out += p.text;
            continue;
        }
        const std::string_view E(p.element);
        const std::string& written = p.text;
        // FM is a switch for the elements after it, and a second one brings the padding back: 5
        // March under "FMDD/FMMM" is "5/03".
        if (E == "FM") fm = !fm;
        else if (E == "FX") {}
        else if (E == "YYYY" || E == "RRRR" || E == "SYYYY") out += num(y, 4, fm);
        else if (E == "YYY") out += num(y % 1000, 3, fm);
        else if (E == "YY" || E == "RR") out += num(y % 100, 2, fm);
        else if (E == "Y") out += num(y % 10, 1, fm);
        else if (E == "MM") out += num(m, 2, fm);
        else if (E == "MON") out += cased(kMon[m - 1], written);
        else if (E == "MONTH") out += fm ? cased(kMonths[m - 1], written) : pad(cased(kMonths[m - 1], written), 9);
        else if (E == "DD") out += num(d, 2, fm);
        else if (E == "DDD") out += num(long(days - daysFromCivil(y, 1, 1)) + 1, 3, fm);
        else if (E == "D") out += num(dow + 1, 1, fm);
        else if (E == "DY") out += cased(kDy[dow], written);
        else if (E == "DAY") out += fm ? cased(kDays[dow], written) : pad(cased(kDays[dow], written), 13);
        else if (E == "HH24") out += num(h, 2, fm);
        else if (E == "HH" || E == "HH12") out += num(h % 12 == 0 ? 12 : h % 12, 2, fm);
        else if (E == "MI") out += num(mi, 2, fm);
        else if (E == "SS") out += num(s, 2, fm);
        else if (E == "SSSSS") out += num(h * 3600 + mi * 60 + s, 5, fm);
        else if (E == "AM" || E == "PM") out += h < 12 ? "AM" : "PM";
        else if (E == "A.M." || E == "P.M.") out += h < 12 ? "A.M." : "P.M.";
        else if (E == "Q") out += std::to_string((m - 1) / 3 + 1);
        else if (E == "J") out += std::to_string((long long)std::floor(days + 1e-9) + 2415019);
        else if (E == "W") out += std::to_string((d - 1) / 7 + 1);
        else if (E == "WW") out += num(int(days - daysFromCivil(y, 1, 1)) / 7 + 1, 2, fm);
        else if (E == "IW") {
            // An ISO week belongs to the year that holds its Thursday, so the week is numbered
            // from that day. Friday 2021-01-01 goes back to Thursday 2020-12-31, 365 days after 1
            // January 2020, and 365 / 7 + 1 = 53.
            double thu = std::floor(days + 1e-9) - ((dow + 6) % 7) + 3;
            int ty, tm, td;
            civilFromDays(thu, ty, tm, td);
            out += num(int(thu - daysFromCivil(ty, 1, 1)) / 7 + 1, 2, fm);
        } else if (E == "RM") {
            static const char* rm[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
            out += rm[m - 1];
        }
    }
    return out;
}

// Walks the model with i and the text with p, gathers the fields in whatever order the model has
// them, and checks them only at the end, when year and month are known to judge the day. Text that
// stops early is accepted: "15" under "DD/MM/YYYY" is the 15th of the current month, at midnight.
double parseDate(const std::string& text, const std::string& modelIn) {
    const std::string model = modelIn.empty() ? "DD/MM/YYYY HH24:MI:SS" : modelIn;
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    bool pm = false, hasAmPm = false;
    bool hasY = false, hasM = false, hasD = false;
    size_t p = 0;
    auto skipBlanks = [&] { while (p < text.size() && text[p] == ' ') ++p; };
    // Stops after maxDigits, which lets "01022024" split under "DDMMYYYY" without separators.
    // Returns the value and the number of digits read, the sign not counted; the year elements
    // need that number to tell "24" from "2024".
    auto readNum = [&](int maxDigits) {
        skipBlanks();
        bool neg = false;
        if (p < text.size() && text[p] == '-') { neg = true; ++p; }
        size_t st = p;
        long v = 0;
        while (p < text.size() && p - st < size_t(maxDigits) && std::isdigit(static_cast<unsigned char>(text[p])))
            v = v * 10 + (text[p++] - '0');
        if (p == st) ora("ORA-01858", "a non-numeric character was found where a numeric was expected");
        return std::pair<int, int>(int(neg ? -v : v), int(p - st));
    };
    for (size_t i = 0; i < model.size();) {
        skipBlanks();
        if (p >= text.size()) break;   // missing trailing elements take their defaults
        if (model[i] == '"') {
            std::string lit = quotedLiteral(model, i);
            // A literal that the text does not have is passed over without an error.
            if (text.compare(p, lit.size(), lit) == 0) p += lit.size();
            continue;
        }
        const char* el = dateElementAt(model, i);
        if (!el) {
            // A letter or digit in the text stays for the next element, so "DD/MM" also reads
            // "0102".
            ++i;
            // punctuation of the model matches any punctuation of the text
            if (p < text.size() && !std::isalnum(static_cast<unsigned char>(text[p]))) ++p;
            continue;
        }
        std::string E(el);
        i += E.size();
        if (E == "FM" || E == "FX") continue;
        if (E == "YYYY" || E == "SYYYY" || E == "RRRR") {
            auto [v, n] = readNum(4);
            y = v;
            // One or two digits are a short year even under YYYY: "24" is 2024 and "99" is 1999.
            if (n <= 2) y = v < 50 ? 2000 + v : 1900 + v;
            hasY = true;
        } else if (E == "YY" || E == "RR") {
            auto [v, n] = readNum(E == "RR" ? 4 : 2);
            // RR splits the centuries at 50, YY stays in the 2000s: "99" is 1999 under RR and 2099
            // under YY. RR may also read a full year of four digits.
            y = n <= 2 ? (E == "RR" ? (v < 50 ? 2000 + v : 1900 + v) : 2000 + v) : v;
            hasY = true;
        } else if (E == "MM") {
            m = readNum(2).first;
            hasM = true;
        } else if (E == "MON" || E == "MONTH") {
            skipBlanks();
            int found = 0;
            for (int k = 0; k < 12 && !found; ++k) {
                // The full name is tried before the short forms; otherwise "MAR" would match first
                // and leave "ÇO" in the text. The piece compared has the byte length of the name,
                // accents included.
                for (const char* nm : {kMonths[k], kMon[k], kMonEn[k]}) {
                    std::string u = upperText(text.substr(p, std::strlen(nm)));
                    if (u == nm) {
                        found = k + 1;
                        p += std::strlen(nm);
                        break;
                    }
                }
            }
            if (!found) ora("ORA-01843", "not a valid month");
            m = found;
            hasM = true;
        } else if (E == "DD") {
            d = readNum(2).first;
            hasD = true;
        } else if (E == "HH24" || E == "HH" || E == "HH12") {
            h = readNum(2).first;
            if (E != "HH24" && (h < 1 || h > 12)) ora("ORA-01849", "hour must be between 1 and 12");
        } else if (E == "MI") {
            mi = readNum(2).first;
        } else if (E == "SS") {
            s = readNum(2).first;
        } else if (E == "AM" || E == "PM") {
            hasAmPm = true;
            pm = startsWithCI(text, p, "PM");
            p += 2;
        } else if (E == "DY" || E == "DAY" || E == "D") {
            while (p < text.size() && (std::isalnum(static_cast<unsigned char>(text[p])) || (unsigned char)text[p] >= 0x80)) ++p;
        } else if (E == "J") {
            auto [v, n] = readNum(7);
            (void)n;
            // The reverse of what formatDate writes for J: 2440588 becomes 25569, which is
            // 1970-01-01. civilFromDays refuses a day out of range.
            double day = double(v) - 2415019;
            civilFromDays(day, y, m, d);
            hasY = hasM = hasD = true;
        } else {
            // Reached by elements that formatDate can write but that are not read here, such as Q,
            // WW, IW or SSSSS.
            ora("ORA-01821", "date format not recognized");
        }
    }
    skipBlanks();
    if (p < text.size()) ora("ORA-01830", "date format picture ends before converting entire input string");
    // Done after the loop because the model may put the mark before the hour. 3 PM becomes 15, 12
    // PM stays 12 and 12 AM becomes 0.
    if (hasAmPm) {
        if (pm && h < 12) h += 12;
        if (!pm && h == 12) h = 0;
    }
    if (!hasY || !hasM) {
        const rtl::DateTime hoje = rtl::now();
        if (!hasY) y = hoje.year();
        if (!hasM) m = hoje.month();
    }
    if (!hasD) d = 1;
    if (y < 1 || y > 9999) ora("ORA-01841", "(full) year must be between -4713 and +9999, and not be 0");
    // The month has to pass before the day is checked, since daysIn uses it as an index.
    if (m < 1 || m > 12) ora("ORA-01843", "not a valid month");
    if (d < 1 || d > daysIn(y, m)) ora("ORA-01847", "day of month must be between 1 and last day of month");
    if (h < 0 || h > 23) ora("ORA-01850", "hour must be between 0 and 23");
    if (mi < 0 || mi > 59) ora("ORA-01851", "minutes must be between 0 and 59");
    if (s < 0 || s > 59) ora("ORA-01852", "seconds must be between 0 and 59");
    return dateOf(y, m, d, h, mi, s);
}

// ---- numbers ----------------------------------------------------------------

namespace {
const char kDecimal = ',';   // session numeric characters: decimal ',' and group '.'
const char kGroup = '.';
} // namespace

double roundHalfUp(double v, int places) {
    double f = std::pow(10.0, places);
    double x = std::fabs(v) * f;
    if (!(x < 4503599627370496.0)) return v;   // 2^52 and more (or not a number): no fraction left
    // A few units in the last place cover binary representation (1.005 * 100), whatever x's size;
    // at 15 digits they are more than one: what they carry too far comes back.
    double r = std::floor(x + 0.5 + std::max(1e-9, x * 8 * std::numeric_limits<double>::epsilon()));
    while (r - x > 0.5 + 1e-7) r -= 1;
    r /= f;
    return v < 0 ? -r : r;
}

std::string numberText(double v) {
    // The limit keeps the cast in range. NaN fails the equality and infinity fails the limit, so
    // neither reaches the cast.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string((long long)v);
    std::string s = rtl::cNumberText(v, 'g', 15);
    for (auto& c : s)
        if (c == '.') c = kDecimal;
    // Oracle drops the zero before the decimal separator
    if (s.rfind("0,", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0,", 0) == 0) s.erase(1, 1);
    return s;
}

// Strips FM, the sign mark and the currency from the model, in that order, then fills the integer
// positions from the right and the decimals from the left. 1234.5 under "9G999D99" rounds to
// "1234.50" and gives " 1.234,50", the first blank standing for the sign.
std::string formatNumber(double v, const std::string& modelIn) {
    std::string model = upper(modelIn);
    bool fm = false;
    if (model.rfind("FM", 0) == 0) {
        fm = true;
        model.erase(0, 2);
    }
    enum { None, LeadS, TrailS, MI, PR } sign = None;
    if (!model.empty() && model[0] == 'S') { sign = LeadS; model.erase(0, 1); }
    else if (model.size() >= 2 && model.compare(model.size() - 2, 2, "MI") == 0) { sign = MI; model.resize(model.size() - 2); }
    else if (model.size() >= 2 && model.compare(model.size() - 2, 2, "PR") == 0) { sign = PR; model.resize(model.size() - 2); }
    else if (!model.empty() && model.back() == 'S') { sign = TrailS; model.pop_back(); }
    std::string prefix;
    if (!model.empty() && (model[0] == '$' || model[0] == 'L')) {
        prefix = model[0] == '$' ? "$" : "R$";
        model.erase(0, 1);
    }
    // D writes the session's comma and "." a point. V writes nothing, so 12.34 under "99V99" gives
    // " 1234".
    size_t dpos = model.find_first_of("D.V");
    std::string ip = model.substr(0, dpos), dp = dpos == std::string::npos ? "" : model.substr(dpos + 1);
    for (char c : ip + dp)
        if (!(c == '9' || c == '0' || c == 'G' || c == ',' || c == 'B'))
            throw data::DatabaseError("ORA-01481", "invalid number format model");
    int decimals = 0;
    for (char c : dp)
        if (c == '9' || c == '0') ++decimals;
    if (decimals > 62 || model.size() > 64) throw data::DatabaseError("ORA-01481", "invalid number format model");
    int intPositions = 0;
    for (char c : ip)
        if (c == '9' || c == '0') ++intPositions;
    // a number the model cannot hold shows as '#' across the model's width
    const std::string overflow(model.size() + prefix.size() + 1 + (sign == PR ? 1 : 0), '#');
    // Also catches NaN. 100 under "99" gives "###", the two positions and the place of the sign.
    if (!(std::fabs(v) < std::pow(10.0, intPositions))) return overflow;
    bool neg = v < 0;
    double r = roundHalfUp(std::fabs(v), decimals);
    if (!std::isfinite(r)) return overflow;
    std::string digits = rtl::cNumberText(r, 'f', decimals);
    if (digits.size() >= 160) return overflow;   // at most 64 integer positions, the point and 62 decimals
    std::string intDigits = digits.substr(0, digits.find('.')),
                fracDigits = decimals ? digits.substr(digits.find('.') + 1) : "";
    // A negative number that rounds to zero loses its sign: -0.001 under "0D00" is " 0,00".
    if (neg && r == 0) neg = false;
    size_t firstZero = ip.find('0');
    if (intDigits == "0") {
        // A zero before the decimals shows only if the integer part of the model has a 0: 0.5 is "
        // 0,5" under "0D9" and "  ,5" under "9D9".
        bool zeroShown = firstZero != std::string::npos || decimals == 0;
        intDigits = zeroShown ? "0" : "";
    }
    // Rounding can add a digit after the first check has passed: 99.5 under "99" becomes 100 and
    // no longer fits.
    if (int(intDigits.size()) > intPositions) return overflow;
    // integer field, right to left
    std::string field;
    int di = int(intDigits.size()) - 1;
    for (size_t k = ip.size(); k-- > 0;) {
        char c = ip[k];
        if (c == '9' || c == '0') {
            if (di >= 0) field.insert(field.begin(), intDigits[size_t(di--)]);
            else if (firstZero != std::string::npos && k >= firstZero) field.insert(field.begin(), '0');
            else field.insert(field.begin(), ' ');
        } else {   // group separator
            // A separator shows only with a digit or a filling zero to its left. Otherwise it
            // leaves a blank, which keeps the width: 567 under "9G999G999" has blanks where both
            // points would be.
            bool digitLeft = di >= 0 || (firstZero != std::string::npos && k > firstZero);
            field.insert(field.begin(), digitLeft ? (c == ',' ? ',' : kGroup) : ' ');
        }
    }
    // decimal part
    std::string frac;
    if (dpos != std::string::npos) {
        char dc = model[dpos] == '.' ? '.' : kDecimal;
        if (model[dpos] == 'V') dc = 0;
        if (dc) frac += dc;
        size_t fi = 0;
        for (char c : dp)
            if (c == '9' || c == '0') frac += fracDigits[fi++];
        if (fm) {
            // trailing zeros of 9 positions go
            size_t keep = frac.size();
            size_t pos = dp.size();
            // Stops at the first 0 position or nonzero digit: 1.5 is "1,5" under "FM9D99" but
            // "1,50" under "FM9D00". The first character always stays, so 5 under "FM9D99" is
            // "5,".
            while (keep > 1 && pos > 0) {
                char mc = dp[pos - 1];
                if (mc != '9' || frac[keep - 1] != '0') break;
                --keep;
                --pos;
            }
            frac.resize(keep);
        }
    }
    size_t lead = field.find_first_not_of(' ');
    // The leading blanks are set apart so that sign and currency stand right against the digits:
    // -5 under "999" is "  -5". A field of blanks alone leaves the body empty.
    std::string spaces = lead == std::string::npos ? field : field.substr(0, lead);
    std::string body = lead == std::string::npos ? "" : field.substr(lead);
    body = prefix + body + frac;
    std::string out;
    switch (sign) {
    case None: out = spaces + (neg ? "-" : " ") + body; break;
    case LeadS: out = spaces + (neg ? "-" : "+") + body; break;
    case TrailS: out = spaces + body + (neg ? "-" : "+"); break;
    case MI: out = spaces + body + (neg ? "-" : " "); break;
    case PR: out = spaces + (neg ? "<" + body + ">" : " " + body + " "); break;
    }
    // FM drops the blanks at both ends, the one in place of a plus sign included.
    if (fm) {
        size_t a = out.find_first_not_of(' ');
        size_t b = out.find_last_not_of(' ');
        out = a == std::string::npos ? "" : out.substr(a, b - a + 1);
    }
    return out;
}

// The model only decides which characters are the decimal and the group separator; the digits are
// not matched against its positions. The text is rewritten with a point as decimal mark, checked
// and then converted.
double parseNumber(const std::string& textIn, const std::string& modelIn) {
    std::string t;
    for (char c : textIn)
        if (c != ' ') t += c;
    std::string model = upper(modelIn);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) { negative = t[0] == '-'; t.erase(0, 1); }
    else if (!t.empty() && t.back() == '-') { negative = true; t.pop_back(); }
    else if (t.size() >= 2 && t.front() == '<' && t.back() == '>') { negative = true; t = t.substr(1, t.size() - 2); }
    if (t.rfind("R$", 0) == 0) t.erase(0, 2);
    if (!t.empty() && t[0] == '$') t.erase(0, 1);
    std::string norm;
    if (!model.empty()) {
        bool dotDecimal = model.find('.') != std::string::npos;
        char dec = dotDecimal ? '.' : kDecimal;
        char grp = model.find(',') != std::string::npos && !dotDecimal && model.find('G') == std::string::npos
                       ? ','
                       : (dotDecimal ? ',' : kGroup);
        for (char c : t) {
            // The group test must come first: under "9,999" the comma is both group and decimal
            // mark, and "1,234" has to read as 1234.
            if (c == grp) continue;
            norm += c == dec ? '.' : c;
        }
    } else {
        // the session's decimal separator; a lone point is read as one too
        bool comma = t.find(',') != std::string::npos;
        for (char c : t) norm += (c == ',' || (!comma && c == '.')) ? '.' : c;
        // Without a model no group separators are accepted: "1,5" and "1.5" are both 1.5, while
        // "1.234,5" is an error.
        if (comma && t.find('.') != std::string::npos)
            throw data::DatabaseError("ORA-01722", "invalid number");
    }
    if (norm.empty() || norm == ".") throw data::DatabaseError("ORA-01722", "invalid number");
    size_t dots = 0;
    // Lets only digits, points, signs and the exponent letter through, so words such as "INF" or
    // "NAN" never reach the conversion.
    for (char c : norm) {
        if (c == '.') ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c)) && c != 'E' && c != 'e' && c != '-' && c != '+')
            throw data::DatabaseError("ORA-01722", "invalid number");
    }
    if (dots > 1) throw data::DatabaseError("ORA-01722", "invalid number");
    std::size_t used = 0;
    double v = rtl::cNumber(norm, &used);
    // The conversion must use up the whole text, or "1-2" would pass as 1.
    if (used == 0 || used != norm.size()) throw data::DatabaseError("ORA-01722", "invalid number");
    return negative ? -v : v;
}

double truncDate(double d, const std::string& fmtIn) {
    if (!(d > -693593 && d < 2958466)) ora("ORA-01841", "(full) year must be between -4713 and +9999, and not be 0");
    std::string f = upper(fmtIn);
    int y, m, dd;
    civilFromDays(d, y, m, dd);
    double day = std::floor(d + 1e-9);
    if (f == "DD" || f == "DDD" || f == "J") return day;
    if (f == "MM" || f == "MON" || f == "MONTH" || f == "RM") return daysFromCivil(y, m, 1);
    if (f == "YYYY" || f == "YEAR" || f == "Y" || f == "YY" || f == "YYY" || f == "SYYYY" || f == "RRRR" || f == "RR")
        return daysFromCivil(y, 1, 1);
    // Integer division finds the first month of the quarter: August gives 7 / 3 * 3 + 1 = 7, July.
    if (f == "Q") return daysFromCivil(y, (m - 1) / 3 * 3 + 1, 1);
    if (f == "D" || f == "DY" || f == "DAY") {
        int dow = int(((long long)day % 7 + 6) % 7);   // 0 = Sunday
        return day - dow;
    }
    if (f == "IW") {
        int dow = int(((long long)day % 7 + 6) % 7);
        // Turns the weekday into days since Monday. A Sunday gives 6 and so belongs to the week
        // begun the Monday before.
        return day - (dow + 6) % 7;
    }
    if (f == "HH" || f == "HH24" || f == "HH12") {
        int h, mi, s;
        timeOfDay(d, h, mi, s);
        // Rebuilt from the rounded seconds, so 10:00:00 held as a hair less still falls in hour
        // 10.
        return day + h / 24.0;
    }
    if (f == "MI") {
        int h, mi, s;
        timeOfDay(d, h, mi, s);
        return day + (h * 60 + mi) / 1440.0;
    }
    throw data::DatabaseError("ORA-01898", "too many precision specifiers");
}

// ---- date arithmetic ----------------------------------------------------------

namespace {
void checkYear(double d) {
    if (!(d > -693593 && d < 2958466)) ora("ORA-01841", "(full) year must be between -4713 and +9999, and not be 0");
}
} // namespace

// Counts in months from year 0 and keeps the time of day. From the last day of a month it goes to
// the last day of the other: 28 February 2023 plus 1 is 31 March. Any other day is only cut to
// fit: 30 January 2023 plus 1 is 28 February.
double addMonths(double d, int n) {
    checkYear(d);
    int y, m, dd;
    civilFromDays(d, y, m, dd);
    double time = d - std::floor(d + 1e-9);
    bool lastDay = dd == daysIn(y, m);
    int total = y * 12 + (m - 1) + n;
    int ny = total / 12, nm = total % 12 + 1;
    // Must come before daysIn: a total below 12 lies before year 1, and a negative one could give
    // a month outside 1 to 12.
    if (total < 12 || ny > 9999) throw data::DatabaseError("ORA-01841", "(full) year must be between -4713 and +9999, and not be 0");
    int nd = lastDay ? daysIn(ny, nm) : std::min(dd, daysIn(ny, nm));
    return daysFromCivil(ny, nm, nd) + (time > 0 ? time : 0);
}

double lastDay(double d) {
    checkYear(d);
    int y, m, dd;
    civilFromDays(d, y, m, dd);
    double time = d - std::floor(d + 1e-9);
    return daysFromCivil(y, m, daysIn(y, m)) + (time > 0 ? time : 0);
}

// Equal days, or two last days of a month, give whole months whatever the time: 31 March and 29
// February 2024 are 1 apart. Otherwise the rest counts in 31sts, time included: 15 March and 10
// February give 1 + 5/31. The result is negative when d1 is earlier.
double monthsBetween(double d1, double d2) {
    int y1, m1, dd1, y2, m2, dd2;
    civilFromDays(d1, y1, m1, dd1);
    civilFromDays(d2, y2, m2, dd2);
    double months = (y1 - y2) * 12 + (m1 - m2);
    bool bothLast = dd1 == daysIn(y1, m1) && dd2 == daysIn(y2, m2);
    if (dd1 != dd2 && !bothLast) months += ((d1 - std::floor(d1)) - (d2 - std::floor(d2)) + dd1 - dd2) / 31.0;
    return months;
}

double roundDate(double d, const std::string& fmt) {
    std::string f = upper(fmt);
    // Noon and later go to the next day: 45000.5 gives 45001.
    if (f == "DD" || f == "DDD" || f == "J") return std::floor(d + 0.5);
    return truncDate(d, f);
}

double truncNumber(double v, int n) {
    double f = std::pow(10.0, n);
    // The 1e-9 points away from zero to make up for binary products that fall short: 0.29 * 100 is
    // 28.999999999999996 and would otherwise cut to 0.28.
    return std::trunc(v * f + (v >= 0 ? 1e-9 : -1e-9)) / f;
}

// The result takes the sign of m: -7 and 3 give -1. A zero divisor gives m back, as Oracle does,
// not an error.
double modNumber(double m, double n) {
    if (n == 0) return m;
    return m - n * std::trunc(m / n);
}

// ---- text by character ----------------------------------------------------------

std::string padText(const std::string& text, double wanted, const std::string& with, bool left) {
    auto s = decode(text);
    if (!(wanted >= 1)) return "";
    // Limiting before the cast keeps huge values and infinity in range; NaN has already left
    // through the test above.
    long n = long(std::min(wanted, 32767.0));   // the longest text a VARCHAR2 holds
    auto p = decode(with);
    // A text too long loses its end even when padding on the left: "ABCDE" at 3 is "ABC".
    if (size_t(n) <= s.size()) return encode(s, 0, size_t(n));
    if (p.empty()) return "";
    // The filling repeats from its own start on either side: "7" padded on the left to 4 with "ab"
    // gives "aba7".
    std::vector<char32_t> fill;
    while (fill.size() + s.size() < size_t(n)) fill.push_back(p[fill.size() % p.size()]);
    std::vector<char32_t> r = left ? fill : s;
    r.insert(r.end(), left ? s.begin() : fill.begin(), left ? s.end() : fill.end());
    return encode(r);
}

// Finds the slice in bytes without building a character vector. False means that this short way
// does not apply (a start or length below 1, or malformed bytes), not that the slice is empty;
// from and to count only when it returns true.
bool substrBytes(std::string_view text, long pos, std::optional<long> length, size_t& from, size_t& to) {
    if (pos < 1 || (length && *length < 1)) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    auto step = [&]() {   // past the character at i, when it is well formed
        const unsigned char b = p[i];
        if (b < 0x80) return ++i, true;
        const size_t k = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (!k || i + k > n) return false;
        char32_t cp = b & (0x7F >> k);
        for (size_t j = 1; j < k; ++j) {
            if ((p[i + j] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + j] & 0x3F);
        }
        // encode would write such a character in fewer bytes, so the slice would differ from what
        // substrText gets by decoding.
        if (cp < (k == 2 ? 0x80u : k == 3 ? 0x800u : 0x10000u)) return false;   // overlong
        i += k;
        return true;
    };
    // A start past the end stops at n, which gives an empty slice and still returns true.
    for (long c = 1; c < pos && i < n; ++c)
        if (!step()) return false;
    from = i;
    // Bytes after the slice are not examined, as they cannot change it.
    for (long c = 0; (!length || c < *length) && i < n; ++c)
        if (!step()) return false;
    to = i;
    return true;
}

std::string substrText(const std::string& text, long pos, std::optional<long> length) {
    size_t from = 0, to = 0;
    if (substrBytes(text, pos, length, from, to)) return text.substr(from, to - from);
    auto s = decode(text);
    long len = length ? *length : long(s.size());
    if (len < 1) return "";
    // Positions start at 1, 0 counts as 1, and a negative one counts from the end: -3 with length
    // 2 in "ABCDE" starts at index 2 and gives "CD".
    long start = pos > 0 ? pos - 1 : pos == 0 ? 0 : long(s.size()) + pos;
    if (start < 0 || start >= long(s.size())) return "";
    return encode(s, size_t(start), size_t(std::min<long>(long(s.size()), start + len)));
}

long instrText(const std::string& text, const std::string& sought, long pos, long nth) {
    auto s = decode(text), sub = decode(sought);
    if (pos == 0 || nth < 1) return 0;
    long n = long(s.size()), m = long(sub.size());
    auto at = [&](long i) {
        if (i < 0 || i + m > n) return false;
        for (long k = 0; k < m; ++k)
            if (s[size_t(i + k)] != sub[size_t(k)]) return false;
        return true;
    };
    long count = 0;
    if (pos > 0) {
        // Moves one character at a time, so overlapping matches count: the second "AA" in "AAAA"
        // is at 2.
        for (long i = pos - 1; i + m <= n; ++i)
            if (at(i) && ++count == nth) return i + 1;
    } else {
        // Going backwards, a match must end at or before the character that pos names from the
        // end. The result still counts from the left: "AN" in "BANANA" from -1 is found at 4.
        for (long i = n + pos - m + 1; i >= 0; --i)
            if (at(i) && ++count == nth) return i + 1;
    }
    return 0;
}

std::string translateText(const std::string& text, const std::string& fromSet, const std::string& toSet) {
    auto s = decode(text), from = decode(fromSet), to = decode(toSet);
    std::vector<char32_t> r;
    for (char32_t ch : s) {
        size_t k = 0;
        while (k < from.size() && from[k] != ch) ++k;
        // Characters outside the set stay, and those without a partner in toSet are dropped:
        // "A-1.B" with "-." to "/" gives "A/1B". On a repeated character in fromSet the first one
        // decides.
        if (k == from.size()) r.push_back(ch);
        else if (k < to.size()) r.push_back(to[k]);
    }
    return encode(r);
}

std::string replaceText(const std::string& s, const std::string& from, const std::string& to) {
    // An empty search text would be found at every step without moving on, and the loop would
    // never end.
    if (from.empty()) return s;
    std::string r;
    for (size_t i = 0;;) {
        size_t p = s.find(from, i);
        if (p == std::string::npos) {
            r += s.substr(i);
            break;
        }
        // The search goes on after the replaced piece, so what was put in is never searched again.
        r += s.substr(i, p - i) + to;
        i = p + from.size();
    }
    return r;
}

std::string chrText(long v) {
    std::string s = v < 256 ? std::string(1, char(v)) : encode({char32_t(v)});
    // Codes 128 to 255 are not valid UTF-8 as single bytes, so they are written as characters: 199
    // gives "Ç" in two bytes.
    if (v >= 128 && v < 256) s = encode({char32_t(v)});
    return s;
}

std::string initcapText(const std::string& text) {
    auto v = decode(text);
    bool start = true;
    for (auto& ch : v) {
        // Digits belong to the word and other signs end it: "2a via" gives "2a Via" and "d'água"
        // gives "D'Água". The test below 128 keeps isalnum within the values it accepts.
        bool alnum = (ch < 128 && std::isalnum(int(ch))) || ch >= 0xC0;
        ch = alnum ? (start ? upperChar(ch) : lowerChar(ch)) : ch;
        start = !alnum;
    }
    return encode(v);
}

std::string trimText(const std::string& text, const std::string& chars, bool left, bool right) {
    auto s = decode(text);
    auto set = decode(chars);
    auto in = [&](char32_t ch) { return std::find(set.begin(), set.end(), ch) != set.end(); };
    size_t b = 0, e = s.size();
    if (left)
        while (b < e && in(s[b])) ++b;
    // If the left pass took everything, b equals e, this one does nothing and the result is empty.
    if (right)
        while (e > b && in(s[e - 1])) --e;
    return encode(s, b, e);
}

} // namespace dialect
