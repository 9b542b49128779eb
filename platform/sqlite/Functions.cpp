// Oracle SQL functions and the date and number format models.
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/DateTime.h"
#include "platform/sqlite/Internal.h"

namespace sqlite::detail {

// ---- dates ------------------------------------------------------------------

namespace {

long long civilToSerial(long long y, unsigned m, unsigned d) {
    // days from 1970-01-01 (H. Hinnant's algorithm)
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

void serialToCivil(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long yy = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yy + (m <= 2));
}

const long long kEpochOffset = 25569;   // 1970-01-01 as a day number

int daysIn(int y, int m) {
    static const int dm[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : dm[m - 1];
}

[[noreturn]] void ora(const char* code, const std::string& msg) { throw data::DatabaseError(code, msg); }

} // namespace

double daysFromCivil(int y, int m, int d) { return double(civilToSerial(y, unsigned(m), unsigned(d)) + kEpochOffset); }

void civilFromDays(double days, int& y, int& m, int& d) {
    if (!(days > -693593 && days < 2958466)) ora("ORA-01841", "(full) year must be between -4713 and +9999, and not be 0");
    serialToCivil((long long)std::floor(days + 1e-9) - kEpochOffset, y, m, d);
}

void timeOfDay(double days, int& h, int& mi, int& s) {
    double frac = days - std::floor(days + 1e-9);
    if (frac < 0) frac = 0;
    long long secs = (long long)std::llround(frac * 86400.0);
    if (secs >= 86400) secs = 86399;
    h = int(secs / 3600);
    mi = int(secs / 60 % 60);
    s = int(secs % 60);
}

namespace {

double dateOf(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return daysFromCivil(y, m, d) + (h * 3600 + mi * 60 + s) / 86400.0;
}

// ---- UTF-8 by character -----------------------------------------------------

std::vector<char32_t> decode(const std::string& s) {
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

std::string encode(const std::vector<char32_t>& v, size_t from = 0, size_t to = std::string::npos) {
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

char32_t upperChar(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}
char32_t lowerChar(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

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

// ---- names ------------------------------------------------------------------

const char* kMonths[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO",
                         "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const char* kMon[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
const char* kMonEn[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* kDays[] = {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"};
const char* kDy[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

// Case of a name as the model writes it: "MONTH", "Month" or "month".
std::string cased(const std::string& name, const std::string& element) {
    bool up0 = std::isupper(static_cast<unsigned char>(element[0]));
    bool up1 = element.size() > 1 && std::isupper(static_cast<unsigned char>(element[1]));
    if (up0 && up1) return name;
    std::string low = lowerText(name);
    if (!up0) return low;
    auto v = decode(low);
    if (!v.empty()) v[0] = upperChar(v[0]);
    return encode(v);
}

std::string pad(std::string s, size_t width) {
    size_t n = charLen(s);
    if (n < width) s.append(width - n, ' ');
    return s;
}

std::string num(long long v, int width, bool fm) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (!fm && int(s.size()) < width) s = std::string(size_t(width) - s.size(), '0') + s;
    return (v < 0 ? "-" : "") + s;
}

bool startsWithCI(const std::string& s, size_t i, const char* w) {
    size_t n = std::strlen(w);
    if (s.size() - i < n) return false;
    for (size_t k = 0; k < n; ++k)
        if (std::toupper(static_cast<unsigned char>(s[i + k])) != w[k]) return false;
    return true;
}

const char* kDateElements[] = {"SSSSS", "SYYYY", "MONTH", "YYYY", "RRRR", "HH24", "HH12", "A.M.", "P.M.", "YYY", "MON",
                               "DDD", "DAY", "YY", "RR", "MM", "DD", "DY", "HH", "MI", "SS", "AM", "PM", "FM", "FX",
                               "IW", "WW", "RM", "Y", "D", "J", "Q", "W"};

// The text of the quoted literal that opens at model[i]; moves i past its closing quote.
std::string quotedLiteral(const std::string& model, size_t& i) {
    auto e = model.find('"', i + 1);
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

std::string formatDate(double days, const std::string& model) {
    if (!(days > -693593 && days < 2958466))   // years 1 to 9999
        ora("ORA-01841", "(full) year must be between -4713 and +9999, and not be 0");
    int y, m, d, h, mi, s;
    civilFromDays(days, y, m, d);
    timeOfDay(days, h, mi, s);
    std::string out;
    bool fm = false;
    for (size_t i = 0; i < model.size();) {
        if (model[i] == '"') {
            out += quotedLiteral(model, i);
            continue;
        }
        const char* el = dateElementAt(model, i);
        if (!el) {
            out += model[i++];
            continue;
        }
        std::string E(el), written = model.substr(i, E.size());
        i += E.size();
        int dow = int((long long)std::floor(days + 1e-9) % 7);   // 1899-12-30 was a Saturday
        dow = (dow + 6) % 7;                                        // 0 = Sunday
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

double parseDate(const std::string& text, const std::string& modelIn) {
    const std::string model = modelIn.empty() ? "DD/MM/YYYY HH24:MI:SS" : modelIn;
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    bool pm = false, hasAmPm = false;
    bool hasY = false, hasM = false, hasD = false;
    size_t p = 0;
    auto skipBlanks = [&] { while (p < text.size() && text[p] == ' ') ++p; };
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
            if (text.compare(p, lit.size(), lit) == 0) p += lit.size();
            continue;
        }
        const char* el = dateElementAt(model, i);
        if (!el) {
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
            if (n <= 2) y = v < 50 ? 2000 + v : 1900 + v;
            hasY = true;
        } else if (E == "YY" || E == "RR") {
            auto [v, n] = readNum(E == "RR" ? 4 : 2);
            y = n <= 2 ? (E == "RR" ? (v < 50 ? 2000 + v : 1900 + v) : 2000 + v) : v;
            hasY = true;
        } else if (E == "MM") {
            m = readNum(2).first;
            hasM = true;
        } else if (E == "MON" || E == "MONTH") {
            skipBlanks();
            int found = 0;
            for (int k = 0; k < 12 && !found; ++k) {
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
            double day = double(v) - 2415019;
            civilFromDays(day, y, m, d);
            hasY = hasM = hasD = true;
        } else {
            ora("ORA-01821", "date format not recognized");
        }
    }
    skipBlanks();
    if (p < text.size()) ora("ORA-01830", "date format picture ends before converting entire input string");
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

double roundHalfUp(double v, int places) {
    double f = std::pow(10.0, places);
    double x = std::fabs(v) * f;
    // A few units in the last place cover binary representation (1.005 * 100), whatever x's size.
    double r = std::floor(x + 0.5 + std::max(1e-9, x * 8 * std::numeric_limits<double>::epsilon()));
    if (r - x > 0.5 + 1e-7) r -= 1;
    r /= f;
    return v < 0 ? -r : r;
}
} // namespace

std::string numberText(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string((long long)v);
    std::string s = rtl::cNumberText(v, 'g', 15);
    for (auto& c : s)
        if (c == '.') c = kDecimal;
    // Oracle drops the zero before the decimal separator
    if (s.rfind("0,", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0,", 0) == 0) s.erase(1, 1);
    return s;
}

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
    if (!(std::fabs(v) < std::pow(10.0, intPositions))) return overflow;
    bool neg = v < 0;
    double r = roundHalfUp(std::fabs(v), decimals);
    if (!std::isfinite(r)) return overflow;
    std::string digits = rtl::cNumberText(r, 'f', decimals);
    if (digits.size() >= 160) return overflow;   // at most 64 integer positions, the point and 62 decimals
    std::string intDigits = digits.substr(0, digits.find('.')),
                fracDigits = decimals ? digits.substr(digits.find('.') + 1) : "";
    if (neg && r == 0) neg = false;
    size_t firstZero = ip.find('0');
    if (intDigits == "0") {
        bool zeroShown = firstZero != std::string::npos || decimals == 0;
        intDigits = zeroShown ? "0" : "";
    }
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
    if (fm) {
        size_t a = out.find_first_not_of(' ');
        size_t b = out.find_last_not_of(' ');
        out = a == std::string::npos ? "" : out.substr(a, b - a + 1);
    }
    return out;
}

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
            if (c == grp) continue;
            norm += c == dec ? '.' : c;
        }
    } else {
        // the session's decimal separator; a lone point is read as one too
        bool comma = t.find(',') != std::string::npos;
        for (char c : t) norm += (c == ',' || (!comma && c == '.')) ? '.' : c;
        if (comma && t.find('.') != std::string::npos)
            throw data::DatabaseError("ORA-01722", "invalid number");
    }
    if (norm.empty() || norm == ".") throw data::DatabaseError("ORA-01722", "invalid number");
    size_t dots = 0;
    for (char c : norm) {
        if (c == '.') ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c)) && c != 'E' && c != 'e' && c != '-' && c != '+')
            throw data::DatabaseError("ORA-01722", "invalid number");
    }
    if (dots > 1) throw data::DatabaseError("ORA-01722", "invalid number");
    std::size_t used = 0;
    double v = rtl::cNumber(norm, &used);
    if (used == 0 || used != norm.size()) throw data::DatabaseError("ORA-01722", "invalid number");
    return negative ? -v : v;
}

// ---- SQL functions ----------------------------------------------------------

namespace {

const unsigned kDateSubtype = 'D';

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }
std::string text(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_value_bytes(v))) : std::string();
}

bool isNumeric(sqlite3_value* v) {
    int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

double number(sqlite3_value* v) {
    if (isNumeric(v)) return sqlite3_value_double(v);
    if (isNull(v)) return 0;
    return parseNumber(text(v), "");
}

// Whole numbers from SQL values, kept inside the range of the type.
long toLong(double v) {
    if (!(v == v)) return 0;
    return long(std::max(-1e15, std::min(1e15, v)));
}
int toInt(double v) {
    if (!(v == v)) return 0;
    return int(std::max(-1e9, std::min(1e9, v)));
}

void resultText(sqlite3_context* c, const std::string& s) {
    if (s.empty()) sqlite3_result_null(c);   // '' is NULL
    else sqlite3_result_text(c, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* c, double v) {
    if (v == std::floor(v) && std::fabs(v) < 9e15) sqlite3_result_int64(c, (long long)v);
    else sqlite3_result_double(c, v);
}

void resultDate(sqlite3_context* c, double d) {
    sqlite3_result_double(c, d);
    sqlite3_result_subtype(c, kDateSubtype);
}

// Runs a function body, turning database errors into SQLite errors with the Oracle text.
template <class F>
void guard(sqlite3_context* c, F f) {
    try {
        f();
    } catch (const data::DatabaseError& e) {
        sqlite3_result_error(c, e.what(), -1);
    } catch (const std::exception& e) {
        std::string m = std::string("ORA-06502: PL/SQL: numeric or value error: ") + e.what();
        sqlite3_result_error(c, m.c_str(), -1);
    }
}

#define FN(name) void name(sqlite3_context* c, int argc, sqlite3_value** a)

FN(fnNvl) {
    (void)argc;
    sqlite3_result_value(c, isNull(a[0]) ? a[1] : a[0]);
}
FN(fnNvl2) {
    (void)argc;
    sqlite3_result_value(c, isNull(a[0]) ? a[2] : a[1]);
}

// Oracle comparison of two values for DECODE, GREATEST, LEAST: numbers by value.
int compareValues(sqlite3_value* x, sqlite3_value* y) {
    if (isNumeric(x) || isNumeric(y)) {
        double a = number(x), b = number(y);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    std::string s = text(x), t = text(y);
    return s < t ? -1 : s > t ? 1 : 0;
}

FN(fnDecode) {
    guard(c, [&] {
        if (argc < 3) throw data::DatabaseError("ORA-00938", "not enough arguments for function");
        int i = 1;
        for (; i + 1 < argc; i += 2) {
            bool match = isNull(a[0]) ? isNull(a[i]) : (!isNull(a[i]) && compareValues(a[0], a[i]) == 0);
            if (match) {
                sqlite3_result_value(c, a[i + 1]);
                return;
            }
        }
        if (i < argc) sqlite3_result_value(c, a[i]);
        else sqlite3_result_null(c);
    });
}

void extreme(sqlite3_context* c, int argc, sqlite3_value** a, int dir) {
    guard(c, [&] {
        int best = 0;
        for (int i = 0; i < argc; ++i) {
            if (isNull(a[i])) {
                sqlite3_result_null(c);
                return;
            }
            if (i && compareValues(a[i], a[best]) * dir > 0) best = i;
        }
        sqlite3_result_value(c, a[best]);
    });
}
FN(fnGreatest) { extreme(c, argc, a, 1); }
FN(fnLeast) { extreme(c, argc, a, -1); }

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
    if (f == "Q") return daysFromCivil(y, (m - 1) / 3 * 3 + 1, 1);
    if (f == "D" || f == "DY" || f == "DAY") {
        int dow = int(((long long)day % 7 + 6) % 7);   // 0 = Sunday
        return day - dow;
    }
    if (f == "IW") {
        int dow = int(((long long)day % 7 + 6) % 7);
        return day - (dow + 6) % 7;
    }
    if (f == "HH" || f == "HH24" || f == "HH12") {
        int h, mi, s;
        timeOfDay(d, h, mi, s);
        return day + h / 24.0;
    }
    if (f == "MI") {
        int h, mi, s;
        timeOfDay(d, h, mi, s);
        return day + (h * 60 + mi) / 1440.0;
    }
    throw data::DatabaseError("ORA-01898", "too many precision specifiers");
}

FN(fnTrunc) {
    guard(c, [&] {
        if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(c);
        if (argc > 1 && sqlite3_value_type(a[1]) == SQLITE_TEXT && !std::isdigit(text(a[1])[0]) && text(a[1])[0] != '-')
            return resultDate(c, truncDate(number(a[0]), text(a[1])));
        double v = number(a[0]);
        int n = argc > 1 ? toInt(number(a[1])) : 0;
        double f = std::pow(10.0, n);
        double r = std::trunc(v * f + (v >= 0 ? 1e-9 : -1e-9)) / f;
        if (argc == 1 && sqlite3_value_subtype(a[0]) == kDateSubtype) return resultDate(c, r);
        resultNumber(c, r);
    });
}

FN(fnRound) {
    guard(c, [&] {
        if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(c);
        if (argc > 1 && sqlite3_value_type(a[1]) == SQLITE_TEXT && !std::isdigit(text(a[1])[0]) && text(a[1])[0] != '-') {
            double d = number(a[0]);
            std::string f = upper(text(a[1]));
            if (f == "DD" || f == "DDD" || f == "J") return resultDate(c, std::floor(d + 0.5));
            return resultDate(c, truncDate(d, f));
        }
        int n = argc > 1 ? toInt(number(a[1])) : 0;
        resultNumber(c, roundHalfUp(number(a[0]), n));
    });
}

bool looksLikeNumberModel(const std::string& m) {
    return m.find('9') != std::string::npos || m.find('0') != std::string::npos;
}

FN(fnToChar) {
    guard(c, [&] {
        if (isNull(a[0])) return sqlite3_result_null(c);
        if (argc == 1) {
            if (sqlite3_value_subtype(a[0]) == kDateSubtype) return resultText(c, formatDate(number(a[0]), "DD/MM/YYYY"));
            if (isNumeric(a[0])) return resultText(c, numberText(sqlite3_value_double(a[0])));
            return resultText(c, text(a[0]));
        }
        if (isNull(a[1])) return sqlite3_result_null(c);
        std::string model = text(a[1]);
        if (looksLikeNumberModel(model)) return resultText(c, formatNumber(number(a[0]), model));
        if (!isNumeric(a[0])) {
            // a date given as text: read it with the session's format first
            return resultText(c, formatDate(parseDate(text(a[0]), ""), model));
        }
        resultText(c, formatDate(number(a[0]), model));
    });
}

FN(fnToDate) {
    guard(c, [&] {
        if (isNull(a[0])) return sqlite3_result_null(c);
        if (isNumeric(a[0])) return resultDate(c, sqlite3_value_double(a[0]));
        std::string model = argc > 1 && !isNull(a[1]) ? text(a[1]) : "";
        resultDate(c, parseDate(text(a[0]), model));
    });
}

FN(fnToNumber) {
    guard(c, [&] {
        if (isNull(a[0])) return sqlite3_result_null(c);
        if (isNumeric(a[0])) return sqlite3_result_value(c, a[0]);
        std::string model = argc > 1 && !isNull(a[1]) ? text(a[1]) : "";
        resultNumber(c, parseNumber(text(a[0]), model));
    });
}

FN(fnAddMonths) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
        double d = number(a[0]);
        int n = toInt(number(a[1]));
        if (!(d > -693593 && d < 2958466)) ora("ORA-01841", "(full) year must be between -4713 and +9999, and not be 0");
        int y, m, dd;
        civilFromDays(d, y, m, dd);
        double time = d - std::floor(d + 1e-9);
        bool lastDay = dd == daysIn(y, m);
        int total = y * 12 + (m - 1) + n;
        int ny = total / 12, nm = total % 12 + 1;
        if (total < 12 || ny > 9999) throw data::DatabaseError("ORA-01841", "(full) year must be between -4713 and +9999, and not be 0");
        int nd = lastDay ? daysIn(ny, nm) : std::min(dd, daysIn(ny, nm));
        resultDate(c, daysFromCivil(ny, nm, nd) + (time > 0 ? time : 0));
    });
}

FN(fnLastDay) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0])) return sqlite3_result_null(c);
        double d = number(a[0]);
        if (!(d > -693593 && d < 2958466)) ora("ORA-01841", "(full) year must be between -4713 and +9999, and not be 0");
        int y, m, dd;
        civilFromDays(d, y, m, dd);
        double time = d - std::floor(d + 1e-9);
        resultDate(c, daysFromCivil(y, m, daysIn(y, m)) + (time > 0 ? time : 0));
    });
}

FN(fnMonthsBetween) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
        double d1 = number(a[0]), d2 = number(a[1]);
        int y1, m1, dd1, y2, m2, dd2;
        civilFromDays(d1, y1, m1, dd1);
        civilFromDays(d2, y2, m2, dd2);
        double months = (y1 - y2) * 12 + (m1 - m2);
        bool bothLast = dd1 == daysIn(y1, m1) && dd2 == daysIn(y2, m2);
        if (dd1 != dd2 && !bothLast) months += ((d1 - std::floor(d1)) - (d2 - std::floor(d2)) + dd1 - dd2) / 31.0;
        sqlite3_result_double(c, months);
    });
}

void padFn(sqlite3_context* c, int argc, sqlite3_value** a, bool left) {
    guard(c, [&] {
        if (isNull(a[0]) || isNull(a[1]) || (argc > 2 && isNull(a[2]))) return sqlite3_result_null(c);
        auto s = decode(text(a[0]));
        double wanted = number(a[1]);
        if (!(wanted >= 1)) return sqlite3_result_null(c);
        long n = long(std::min(wanted, 32767.0));   // the longest text a VARCHAR2 holds
        auto p = decode(argc > 2 ? text(a[2]) : " ");
        if (size_t(n) <= s.size()) return resultText(c, encode(s, 0, size_t(n)));
        std::vector<char32_t> fill;
        while (fill.size() + s.size() < size_t(n)) fill.push_back(p[fill.size() % p.size()]);
        std::vector<char32_t> r = left ? fill : s;
        r.insert(r.end(), left ? s.begin() : fill.begin(), left ? s.end() : fill.end());
        resultText(c, encode(r));
    });
}
FN(fnLpad) { padFn(c, argc, a, true); }
FN(fnRpad) { padFn(c, argc, a, false); }

FN(fnSubstr) {
    guard(c, [&] {
        if (isNull(a[0]) || isNull(a[1]) || (argc > 2 && isNull(a[2]))) return sqlite3_result_null(c);
        auto s = decode(text(a[0]));
        long pos = toLong(number(a[1]));
        long len = argc > 2 ? toLong(number(a[2])) : long(s.size());
        if (len < 1) return sqlite3_result_null(c);
        long start = pos > 0 ? pos - 1 : pos == 0 ? 0 : long(s.size()) + pos;
        if (start < 0 || start >= long(s.size())) return sqlite3_result_null(c);
        resultText(c, encode(s, size_t(start), size_t(std::min<long>(long(s.size()), start + len))));
    });
}

FN(fnInstr) {
    guard(c, [&] {
        for (int i = 0; i < argc; ++i)
            if (isNull(a[i])) return sqlite3_result_null(c);
        auto s = decode(text(a[0])), sub = decode(text(a[1]));
        long pos = argc > 2 ? toLong(number(a[2])) : 1;
        long nth = argc > 3 ? toLong(number(a[3])) : 1;
        if (pos == 0 || nth < 1) return sqlite3_result_int(c, 0);
        long n = long(s.size()), m = long(sub.size());
        auto at = [&](long i) {
            if (i < 0 || i + m > n) return false;
            for (long k = 0; k < m; ++k)
                if (s[size_t(i + k)] != sub[size_t(k)]) return false;
            return true;
        };
        long count = 0;
        if (pos > 0) {
            for (long i = pos - 1; i + m <= n; ++i)
                if (at(i) && ++count == nth) return sqlite3_result_int64(c, i + 1);
        } else {
            for (long i = n + pos - m + 1; i >= 0; --i)
                if (at(i) && ++count == nth) return sqlite3_result_int64(c, i + 1);
        }
        sqlite3_result_int(c, 0);
    });
}

FN(fnLength) {
    (void)argc;
    if (isNull(a[0])) return sqlite3_result_null(c);
    std::string t = isNumeric(a[0]) ? numberText(sqlite3_value_double(a[0])) : text(a[0]);
    if (t.empty()) return sqlite3_result_null(c);
    sqlite3_result_int64(c, (long long)charLen(t));
}

FN(fnTranslate) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0]) || isNull(a[1]) || isNull(a[2])) return sqlite3_result_null(c);
        auto s = decode(text(a[0])), from = decode(text(a[1])), to = decode(text(a[2]));
        std::vector<char32_t> r;
        for (char32_t ch : s) {
            size_t k = 0;
            while (k < from.size() && from[k] != ch) ++k;
            if (k == from.size()) r.push_back(ch);
            else if (k < to.size()) r.push_back(to[k]);
        }
        resultText(c, encode(r));
    });
}

FN(fnReplace) {
    guard(c, [&] {
        if (isNull(a[0])) return sqlite3_result_null(c);
        std::string s = text(a[0]);
        if (isNull(a[1])) return resultText(c, s);
        std::string from = text(a[1]), to = argc > 2 && !isNull(a[2]) ? text(a[2]) : "";
        if (from.empty()) return resultText(c, s);
        std::string r;
        for (size_t i = 0;;) {
            size_t p = s.find(from, i);
            if (p == std::string::npos) {
                r += s.substr(i);
                break;
            }
            r += s.substr(i, p - i) + to;
            i = p + from.size();
        }
        resultText(c, r);
    });
}

FN(fnChr) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0])) return sqlite3_result_null(c);
        long v = toLong(number(a[0]));
        std::string s = v < 256 ? std::string(1, char(v)) : encode({char32_t(v)});
        if (v >= 128 && v < 256) s = encode({char32_t(v)});
        sqlite3_result_text(c, s.data(), int(s.size()), SQLITE_TRANSIENT);
    });
}

FN(fnUpper) {
    (void)argc;
    if (isNull(a[0])) return sqlite3_result_null(c);
    resultText(c, upperText(text(a[0])));
}
FN(fnLower) {
    (void)argc;
    if (isNull(a[0])) return sqlite3_result_null(c);
    resultText(c, lowerText(text(a[0])));
}
FN(fnInitcap) {
    (void)argc;
    if (isNull(a[0])) return sqlite3_result_null(c);
    auto v = decode(text(a[0]));
    bool start = true;
    for (auto& ch : v) {
        bool alnum = (ch < 128 && std::isalnum(int(ch))) || ch >= 0xC0;
        ch = alnum ? (start ? upperChar(ch) : lowerChar(ch)) : ch;
        start = !alnum;
    }
    resultText(c, encode(v));
}

void trimFn(sqlite3_context* c, int argc, sqlite3_value** a, bool left, bool right) {
    guard(c, [&] {
        if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(c);
        auto s = decode(text(a[0]));
        auto set = decode(argc > 1 ? text(a[1]) : " ");
        auto in = [&](char32_t ch) { return std::find(set.begin(), set.end(), ch) != set.end(); };
        size_t b = 0, e = s.size();
        if (left)
            while (b < e && in(s[b])) ++b;
        if (right)
            while (e > b && in(s[e - 1])) --e;
        resultText(c, encode(s, b, e));
    });
}
FN(fnTrim) { trimFn(c, argc, a, true, true); }
FN(fnLtrim) { trimFn(c, argc, a, true, false); }
FN(fnRtrim) { trimFn(c, argc, a, false, true); }

FN(fnMod) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
        double m = number(a[0]), n = number(a[1]);
        if (n == 0) return resultNumber(c, m);
        resultNumber(c, m - n * std::trunc(m / n));
    });
}
FN(fnSign) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0])) return sqlite3_result_null(c);
        double v = number(a[0]);
        sqlite3_result_int(c, v > 0 ? 1 : v < 0 ? -1 : 0);
    });
}
FN(fnFloor) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0])) return sqlite3_result_null(c);
        resultNumber(c, std::floor(number(a[0])));
    });
}
FN(fnCeil) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0])) return sqlite3_result_null(c);
        resultNumber(c, std::ceil(number(a[0])));
    });
}
FN(fnPower) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
        resultNumber(c, std::pow(number(a[0]), number(a[1])));
    });
}

// The divisor of a / b: real, so that 7 / 2 is 3.5; zero is refused as Oracle refuses it.
FN(fnDivisor) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0])) return sqlite3_result_null(c);
        double v = number(a[0]);
        if (v == 0) throw data::DatabaseError("ORA-01476", "divisor is equal to zero");
        sqlite3_result_double(c, v);
    });
}

bool markedDate(int argc, sqlite3_value** a) {
    return argc > 1 && sqlite3_value_type(a[1]) == SQLITE_TEXT && text(a[1]) == "D";
}

// TO_CHAR of a column: a DATE column in the session's date format.
FN(fnToCharTyped) {
    if (markedDate(argc, a) && isNumeric(a[0]))
        return guard(c, [&] { resultText(c, formatDate(number(a[0]), "DD/MM/YYYY")); });
    fnToChar(c, 1, a);
}

// An operand of ||: NULL as nothing, numbers and dates in the session's formats.
FN(fnText) {
    if (markedDate(argc, a) && isNumeric(a[0])) {
        std::string t = formatDate(sqlite3_value_double(a[0]), "DD/MM/YYYY");
        return sqlite3_result_text(c, t.data(), int(t.size()), SQLITE_TRANSIENT);
    }
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: sqlite3_result_text(c, "", 0, SQLITE_STATIC); break;
    case SQLITE_INTEGER: {
        std::string t = std::to_string(sqlite3_value_int64(a[0]));
        sqlite3_result_text(c, t.data(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case SQLITE_FLOAT: {
        double v = sqlite3_value_double(a[0]);
        std::string t = sqlite3_value_subtype(a[0]) == kDateSubtype ? formatDate(v, "DD/MM/YYYY") : numberText(v);
        sqlite3_result_text(c, t.data(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    default: sqlite3_result_value(c, a[0]);
    }
}

#undef FN

} // namespace

void registerFunctions(sqlite3* db, void* session) {
    struct F {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static const F fns[] = {
        {"NVL", 2, fnNvl}, {"NVL2", 3, fnNvl2}, {"DECODE", -1, fnDecode}, {"GREATEST", -1, fnGreatest},
        {"LEAST", -1, fnLeast}, {"TRUNC", 1, fnTrunc}, {"TRUNC", 2, fnTrunc}, {"ROUND", 1, fnRound},
        {"ROUND", 2, fnRound}, {"TO_CHAR", 1, fnToChar}, {"TO_CHAR", 2, fnToChar}, {"TO_CHAR", 3, fnToChar},
        {"TO_DATE", 1, fnToDate}, {"TO_DATE", 2, fnToDate}, {"TO_DATE", 3, fnToDate}, {"TO_NUMBER", 1, fnToNumber},
        {"TO_NUMBER", 2, fnToNumber}, {"TO_NUMBER", 3, fnToNumber}, {"ADD_MONTHS", 2, fnAddMonths},
        {"LAST_DAY", 1, fnLastDay}, {"MONTHS_BETWEEN", 2, fnMonthsBetween}, {"LPAD", 2, fnLpad}, {"LPAD", 3, fnLpad},
        {"RPAD", 2, fnRpad}, {"RPAD", 3, fnRpad}, {"SUBSTR", 2, fnSubstr}, {"SUBSTR", 3, fnSubstr},
        {"INSTR", 2, fnInstr}, {"INSTR", 3, fnInstr}, {"INSTR", 4, fnInstr}, {"LENGTH", 1, fnLength},
        {"TRANSLATE", 3, fnTranslate}, {"REPLACE", 2, fnReplace}, {"REPLACE", 3, fnReplace}, {"CHR", 1, fnChr},
        {"UPPER", 1, fnUpper}, {"LOWER", 1, fnLower}, {"INITCAP", 1, fnInitcap}, {"TRIM", 1, fnTrim},
        {"LTRIM", 1, fnLtrim}, {"LTRIM", 2, fnLtrim}, {"RTRIM", 1, fnRtrim}, {"RTRIM", 2, fnRtrim},
        {"brenvo_divisor", 1, fnDivisor}, {"brenvo_text", 1, fnText}, {"brenvo_text", 2, fnText},
        {"brenvo_to_char", 2, fnToCharTyped}, {"MOD", 2, fnMod}, {"SIGN", 1, fnSign}, {"FLOOR", 1, fnFloor}, {"CEIL", 1, fnCeil}, {"POWER", 2, fnPower},
    };
    for (const auto& f : fns) {
        int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
        sqlite3_create_function_v2(db, f.name, f.args, flags, session, f.fn, nullptr, nullptr, nullptr);
    }
}

} // namespace sqlite::detail
