/*
 * Keeps the lines in one vector; the methods that modify it end with changed(), so a handler sees
 * the finished list. Name access keeps no index: it scans for the first line whose text before its
 * first "=" matches, and later duplicates stay hidden behind it. A separate comparator orders
 * names without regard to ASCII case.
 */
#include "platform/data/Strings.h"

#include <strings.h>

#include "platform/data/Connection.h"

namespace data {

bool NameLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // Only a to z fold, whatever the locale; other bytes compare by unsigned value. Folding to
        // upper case puts "_" (95) after the letters, so "AB" comes before "a_".
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return x < y;
    }
    // With a common prefix the shorter name comes first. "id" and "ID" are neither less than the
    // other, so an ordered container takes them as one key.
    return a.size() < b.size();
}

namespace {

bool sameName(const std::string& a, const std::string& b)
{
    // Without the size test "ID" would match the start of "IDADE".
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

Strings& Strings::operator=(const Strings& o)
{
    if (this != &o) {
        lines_ = o.lines_;
        changed();
    }
    return *this;
}

Strings& Strings::operator=(std::initializer_list<std::string> lines)
{
    lines_.assign(lines.begin(), lines.end());
    changed();
    return *this;
}

Strings& Strings::operator=(const std::vector<std::string>& lines)
{
    lines_ = lines;
    changed();
    return *this;
}

void Strings::add(const std::string& line)
{
    lines_.push_back(line);
    changed();
}

void Strings::insert(int index, const std::string& line)
{
    // An index equal to the count is valid here and appends; remove refuses it.
    if (index < 0 || size_t(index) > lines_.size()) throw std::out_of_range("List index out of bounds");
    lines_.insert(lines_.begin() + index, line);
    changed();
}

void Strings::remove(int index)
{
    if (index < 0 || size_t(index) >= lines_.size()) throw std::out_of_range("List index out of bounds");
    lines_.erase(lines_.begin() + index);
    changed();
}

void Strings::clear()
{
    lines_.clear();
    changed();
}

void Strings::set(int index, const std::string& line)
{
    // A negative index becomes a huge size_t, so at() throws before the handler is called.
    lines_.at(size_t(index)) = line;
    changed();
}

int Strings::indexOf(const std::string& line) const
{
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i] == line) return int(i);
    return -1;
}

std::string Strings::text() const
{
    std::string out;
    size_t n = 0;
    for (const auto& l : lines_) n += l.size() + 1;
    out.reserve(n);
    for (const auto& l : lines_) {
        out += l;
        out += '\n';
    }
    return out;
}

void Strings::setText(const std::string& text)
{
    lines_.clear();
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines_.push_back(cur);
            cur.clear();
            // CRLF is one break: without this skip "a\r\nb" would get an empty line in the middle.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    // A final break opens no further line: "a\n" gives one line, "a\n\n" gives "a" and "".
    if (!cur.empty()) lines_.push_back(cur);
    changed();
}

int Strings::indexOfName(const std::string& name) const
{
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto eq = lines_[i].find('=');
        if (eq != std::string::npos && sameName(lines_[i].substr(0, eq), name)) return int(i);
    }
    return -1;
}

std::string Strings::value(const std::string& name) const
{
    const int i = indexOfName(name);
    if (i < 0) return {};
    const auto& l = lines_[size_t(i)];
    // Cuts at the first "=", so "A=B=C" has the value "B=C".
    return l.substr(l.find('=') + 1);
}

void Strings::setValue(const std::string& name, const std::string& value)
{
    const int i = indexOfName(name);
    if (value.empty()) {
        if (i >= 0) lines_.erase(lines_.begin() + i);
    } else if (i >= 0) {
        // The whole line is rewritten with the caller's spelling of the name: "cod" set to 2 over
        // "COD=1" leaves "cod=2".
        lines_[size_t(i)] = name + "=" + value;
    } else {
        lines_.push_back(name + "=" + value);
    }
    changed();
}

} // namespace data
