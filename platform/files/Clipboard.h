#pragma once
// The clipboard: a text buffer of its own until the renderer plugs in the
// desktop's clipboard through setBackend.
#include <functional>
#include <string>

namespace files {

struct ClipboardBackend {
    std::function<void(const std::string&)> setText;
    std::function<std::string()> text;
};

void setClipboardText(const std::string& text);
std::string clipboardText();
// Replaces the built-in buffer; an empty backend returns to the buffer.
void setClipboardBackend(ClipboardBackend backend);

} // namespace files
