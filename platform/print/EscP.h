#pragma once
// Epson ESC/P bytes of a dot-matrix job.
#include <string>

#include "platform/print/Page.h"

namespace print {

// The job as the printer receives it: reset and character table, then per page
// the line spacing, the form length, every line with its texts at their
// columns (absolute head positions, so texts of several pitches and overprints
// land where they were placed) and a form feed.
std::string toEscP(const Job& job);

// Text in the printer's character table (PC850); with `withoutAccents`,
// accented letters lose their accents. Characters it lacks become '?'.
std::string toPrinterCharset(std::string_view utf8, bool withoutAccents);

// The same text in the Windows ANSI code page (1252) of the printer-port text
// files; bytes below 0x80 pass unchanged, so control codes stay as given.
std::string toAnsi(std::string_view utf8);

// A letter without its accent (ç -> c); other characters unchanged.
char32_t withoutAccent(char32_t c);

} // namespace print
