#include "framework/routines/CodificaURL.h"

#include <cstring>

namespace Rotinas {

std::string CodificaURL(std::string_view texto)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : texto) {
        if (c == ' ') out += '+';
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 (c != 0 && std::strchr("!$'()*-.@_", c)))
            out += char(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace Rotinas
