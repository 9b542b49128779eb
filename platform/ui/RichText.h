#pragma once
// A memo's lines as rich text (RTF) and back: what a rich-edit log keeps in a CLOB. Each
// line keeps its colour and its bold; other RTF groups and control words read back as
// plain text.
#include <string>

#include "platform/ui/Controls.h"

namespace ui {

// The memo's lines as one RTF document (UTF-8 text escaped as \uN?).
std::string memoToRtf(const Memo& memo);
// Appends the lines of an RTF document (or of a plain text, line by line) to the memo.
void appendRtf(Memo& memo, const std::string& rtf);

} // namespace ui
