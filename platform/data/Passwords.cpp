// The passwords of a statement's text hidden for errors and logs.
#include <cctype>
#include <cstring>
#include <string>

#include "platform/data/Connection.h"

namespace data {

std::string hidePasswords(std::string text)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto word = [&](size_t at, const char* w) {
        size_t n = std::strlen(w);
        if (text.size() - at < n) return false;
        for (size_t k = 0; k < n; ++k)
            if (std::toupper(static_cast<unsigned char>(text[at + k])) != w[k]) return false;
        return true;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (!word(i, "IDENTIFIED")) continue;
        size_t p = i + 10;
        size_t blanks = p;
        while (p < text.size() && isBlank(text[p])) ++p;
        if (p == blanks || !word(p, "BY")) continue;
        p += 2;
        blanks = p;
        while (p < text.size() && isBlank(text[p])) ++p;
        if (p == blanks || p >= text.size()) continue;
        size_t end = p;
        if (text[p] == '"') {
            end = text.find('"', p + 1);
            end = end == std::string::npos ? text.size() : end + 1;
        } else {
            while (end < text.size() && !isBlank(text[end]) && text[end] != ';' && text[end] != '\'') ++end;
        }
        text.replace(p, end - p, "********");
        i = p + 8;
    }
    return text;
}

} // namespace data
