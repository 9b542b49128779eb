#pragma once
// Text routines by character on UTF-8 strings. Indices are 1-based and count
// characters (code points), never bytes; a byte that is not valid UTF-8 counts
// as one character and is kept as it is.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

int length(std::string_view s);                                  // characters
// Characters index..index+count-1; index below 1 starts at 1, past the end gives "".
std::string copy(std::string_view s, int index, int count);
// Position (1-based, in characters) of the first sub in s at or after offset; 0 when absent or sub empty.
int pos(std::string_view sub, std::string_view s, int offset = 1);
// s without the characters index..index+count-1.
std::string deleteChars(std::string_view s, int index, int count);

std::string upper(std::string_view s);                           // a-z only; accented letters keep their case
std::string lower(std::string_view s);                           // A-Z only
std::string upperAccents(std::string_view s);                    // also accented Latin letters (á -> Á, ç -> Ç)
std::string lowerAccents(std::string_view s);
bool sameText(std::string_view a, std::string_view b);           // equal ignoring case (accent-aware)

// Remove leading/trailing blanks and control characters (every character up to ' ').
std::string trim(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);

enum ReplaceFlags : unsigned {
    ReplaceFirst = 0,
    ReplaceAll = 1,
    IgnoreCase = 2,
};
// Replaces the first occurrence, or all with ReplaceAll; IgnoreCase is accent-aware.
// An empty `from` changes nothing.
std::string stringReplace(std::string_view s, std::string_view from, std::string_view to, unsigned flags);

// Fill on the left (right) with fill up to width characters; a longer text is not cut.
std::string padLeft(std::string_view s, int width, char32_t fill = U' ');
std::string padRight(std::string_view s, int width, char32_t fill = U' ');
std::string dupeString(std::string_view s, int count);
std::string stringOfChar(char32_t c, int count);

// Word wrap: lines of at most maxCol characters, broken after the last break
// character that fits; blanks and tabs at a break are dropped. A word longer
// than maxCol stays whole on its own line; line breaks in the text are kept.
std::vector<std::string> wrapText(std::string_view s, int maxCol, std::string_view breakChars = " \t");

// The lines of a text file's contents, "\r\n" or "\n" ended, numbered from 1; blank lines
// (only blanks) are counted but not handed over.
void forEachLine(std::string_view text, const std::function<void(const std::string& line, int number)>& each);

std::string removeAccents(std::string_view s);                   // á -> a, Ç -> C, ñ -> n ...
std::string digitsOnly(std::string_view s);                      // only 0-9

// The Windows ANSI code page (1252) of the planners' and printer-port files: from its
// bytes to UTF-8 (the bytes it leaves undefined keep their Latin-1 meaning), and back
// (bytes below 0x80 unchanged; characters it lacks become '?').
std::string fromWindows1252(std::string_view bytes);
std::string toWindows1252(std::string_view utf8);

// Code points <-> UTF-8.
std::u32string toUtf32(std::string_view s);
std::string toUtf8(std::u32string_view s);
std::string toUtf8(char32_t c);

} // namespace rtl
