#pragma once
// A list of text lines with name=value access: SQL texts, parameter lists.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace data {

class Strings {
public:
    Strings() = default;
    Strings(std::initializer_list<std::string> lines) : lines_(lines) {}
    // Copies the lines only; each list keeps its own change handler.
    Strings(const Strings& o) : lines_(o.lines_) {}
    Strings& operator=(const Strings& o);
    Strings& operator=(std::initializer_list<std::string> lines);
    Strings& operator=(const std::vector<std::string>& lines);

    void add(const std::string& line);
    void insert(int index, const std::string& line);
    void remove(int index);                      // deletes one line
    void clear();
    void set(int index, const std::string& line);
    const std::string& operator[](int index) const { return lines_.at(size_t(index)); }
    int count() const { return int(lines_.size()); }
    bool empty() const { return lines_.empty(); }
    int indexOf(const std::string& line) const;   // exact, -1 when missing
    const std::vector<std::string>& lines() const { return lines_; }

    // The lines joined, each followed by "\n"; setText splits at CR, LF or CRLF.
    std::string text() const;
    void setText(const std::string& text);

    // "NAME=VALUE" lines; names compare case-insensitively. value() of a missing name is "".
    std::string value(const std::string& name) const;
    void setValue(const std::string& name, const std::string& value);   // empty value removes the line
    int indexOfName(const std::string& name) const;

    // Called after every change (the query re-derives its parameters).
    std::function<void()> onChange;

private:
    void changed() { if (onChange) onChange(); }
    std::vector<std::string> lines_;
};

} // namespace data
