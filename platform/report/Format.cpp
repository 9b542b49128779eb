#include "platform/report/Format.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace report {

namespace {

std::vector<std::string> sections(const std::string& fmt) {
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : fmt) {
        if (quote) {
            if (c == quote) quote = 0;
            out.back() += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            out.back() += c;
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

// One section applied to a non-negative value.
std::string applySection(double v, const std::string& sec) {
    std::string prefix, suffix;
    int intZeros = 0, decZeros = 0, decTotal = 0;
    bool thousands = false, inDecimals = false, seenDigit = false;
    char quote = 0;
    for (char c : sec) {
        if (quote) {
            if (c == quote) quote = 0;
            else (seenDigit ? suffix : prefix) += c;
            continue;
        }
        if (c == '"' || c == '\'') { quote = c; continue; }
        if (c == '0' || c == '#') {
            if (!suffix.empty()) { suffix.clear(); }
            seenDigit = true;
            if (inDecimals) { ++decTotal; if (c == '0') decZeros = decTotal; }
            else if (c == '0') ++intZeros;
        } else if (c == '.' && !inDecimals && seenDigit) {
            inDecimals = true;
        } else if (c == ',' && !inDecimals) {
            thousands = true;
        } else {
            (seenDigit ? suffix : prefix) += c;
        }
    }
    if (!seenDigit) return prefix + suffix;
    if (suffix.find('%') != std::string::npos || prefix.find('%') != std::string::npos) v *= 100;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decTotal, v);
    std::string s = buf;
    std::string ip = s, dp;
    if (auto dot = s.find('.'); dot != std::string::npos) {
        ip = s.substr(0, dot);
        dp = s.substr(dot + 1);
    }
    while (int(dp.size()) > decZeros && !dp.empty() && dp.back() == '0') dp.pop_back();
    if (ip == "0" && intZeros == 0) ip.clear();
    while (int(ip.size()) < intZeros) ip.insert(ip.begin(), '0');
    if (thousands) ip = groupThousands(ip);
    std::string out = prefix + ip;
    if (!dp.empty()) out += "," + dp;
    return out + suffix;
}

std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

} // namespace

std::string formatFloat(double value, const std::string& format) {
    if (format.empty()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", value);
        std::string s = buf;
        for (char& c : s)
            if (c == '.') c = ',';
        return s;
    }
    auto secs = sections(format);
    if (value == 0 && secs.size() >= 3 && !secs[2].empty()) return applySection(0, secs[2]);
    if (value < 0) {
        if (secs.size() >= 2 && !secs[1].empty()) return applySection(-value, secs[1]);
        std::string s = applySection(-value, secs[0]);
        // No minus on a value that rounds to zero.
        return s.find_first_of("123456789") == std::string::npos ? s : "-" + s;
    }
    return applySection(value, secs[0]);
}

std::string formatDateTime(rtl::DateTime value, const std::string& format) {
    int y, mo, d, h, mi, s, ms;
    value.decodeDate(y, mo, d);
    value.decodeTime(h, mi, s, ms);
    if (format.empty()) {
        std::string out = two(d) + "/" + two(mo) + "/" + std::to_string(y);
        if (h || mi || s) out += " " + two(h) + ":" + two(mi) + ":" + two(s);
        return out;
    }
    std::string out;
    bool afterHour = false;
    for (size_t i = 0; i < format.size();) {
        char c = char(std::tolower((unsigned char)format[i]));
        size_t n = 1;
        while (i + n < format.size() && std::tolower((unsigned char)format[i + n]) == c) ++n;
        switch (c) {
        case 'd': out += n >= 2 ? two(d) : std::to_string(d); break;
        case 'y': out += n >= 3 ? std::to_string(y) : two(y % 100); break;
        case 'm':
            if (afterHour) out += n >= 2 ? two(mi) : std::to_string(mi);
            else out += n >= 2 ? two(mo) : std::to_string(mo);
            break;
        case 'h': out += n >= 2 ? two(h) : std::to_string(h); break;
        case 'n': out += n >= 2 ? two(mi) : std::to_string(mi); break;
        case 's': out += n >= 2 ? two(s) : std::to_string(s); break;
        default: out += format.substr(i, n); break;
        }
        if (c == 'h') afterHour = true;
        else if (c != ':' && c != 'm') afterHour = false;
        i += n;
    }
    return out;
}

std::string formatValue(const data::Value& v, const std::string& format) {
    switch (v.type()) {
    case data::ValueType::Null: return "";
    case data::ValueType::Integer:
        return format.empty() ? std::to_string(v.integer()) : formatFloat(double(v.integer()), format);
    case data::ValueType::Float: return formatFloat(v.floating(), format);
    case data::ValueType::DateTime: return formatDateTime(v.dateTime(), format);
    case data::ValueType::String: return v.string();
    case data::ValueType::Blob: return "";
    }
    return "";
}

} // namespace report
