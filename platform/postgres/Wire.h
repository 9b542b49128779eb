#pragma once
// Values between the driver and the server module, as one text: a routine's arguments going
// in and its result and OUT values coming back, package variables. Each value is a tag, the
// length of its text and ':' then the text: "N0:" null, "i3:123", "f3:1.5", "d7:45000.5"
// (a day number), "s3:abc", "b4:00ff" (hex). Numbers in the C notation.
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/data/Value.h"

namespace postgres::wire {

inline std::string number(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

inline void put(std::string& out, const data::Value& v) {
    char tag = 'N';
    std::string t;
    switch (v.type()) {
    case data::ValueType::Null: break;
    case data::ValueType::Integer: tag = 'i'; t = std::to_string(v.integer()); break;
    case data::ValueType::Float: tag = 'f'; t = number(v.floating()); break;
    case data::ValueType::DateTime: tag = 'd'; t = number(v.dateTime().value); break;
    case data::ValueType::String: tag = 's'; t = v.string(); break;
    case data::ValueType::Blob: {
        tag = 'b';
        static const char* hex = "0123456789abcdef";
        for (std::uint8_t c : v.blob()) {
            t += hex[c >> 4];
            t += hex[c & 15];
        }
        break;
    }
    }
    out += tag;
    out += std::to_string(t.size());
    out += ':';
    out += t;
}

inline std::string encode(const std::vector<data::Value>& values) {
    std::string out;
    for (const auto& v : values) put(out, v);
    return out;
}

inline std::vector<data::Value> decode(const std::string& s) {
    std::vector<data::Value> out;
    size_t i = 0;
    auto bad = [] { throw data::DatabaseError("ORA-06502", "PL/SQL: numeric or value error (malformed routine values)"); };
    while (i < s.size()) {
        char tag = s[i++];
        size_t n = 0;
        auto r = std::from_chars(s.data() + i, s.data() + s.size(), n);
        if (r.ec != std::errc() || r.ptr == s.data() + s.size() || *r.ptr != ':') bad();
        i = size_t(r.ptr - s.data()) + 1;
        if (n > s.size() - i) bad();
        const char* p = s.data() + i;
        i += n;
        switch (tag) {
        case 'N': out.emplace_back(); break;
        case 'i': {
            long long x = 0;
            std::from_chars(p, p + n, x);
            out.emplace_back(x);
            break;
        }
        case 'f':
        case 'd': {
            double x = 0;
            std::from_chars(p, p + n, x);
            if (tag == 'f') out.emplace_back(x);
            else out.emplace_back(rtl::DateTime(x));
            break;
        }
        case 's': out.emplace_back(std::string(p, n)); break;
        case 'b': {
            data::Blob b;
            auto val = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
            for (size_t k = 0; k + 1 < n; k += 2) b.push_back(std::uint8_t(val(p[k]) * 16 + val(p[k + 1])));
            out.emplace_back(std::move(b));
            break;
        }
        default: bad();
        }
    }
    return out;
}

} // namespace postgres::wire
