/*
 * Holds clipboard text in a process-wide buffer, or passes it to a plugged-in backend chosen anew
 * on each call. One mutex guards both.
 */
#include "platform/files/Clipboard.h"

#include <mutex>

namespace files {

namespace {
std::mutex mutex;
std::string buffer;
ClipboardBackend backend;
} // namespace

void setClipboardText(const std::string& text) {
    std::function<void(const std::string&)> set;
    {
        std::lock_guard lock(mutex);
        if (!backend.setText) {
            buffer = text;
            return;
        }
        // Copied so the backend runs unlocked; one that called back into these functions would
        // otherwise deadlock on the mutex.
        set = backend.setText;
    }
    set(text);
}

std::string clipboardText() {
    std::function<std::string()> get;
    {
        std::lock_guard lock(mutex);
        if (!backend.text)
            return buffer;
        get = backend.text;
    }
    return get();
}

void setClipboardBackend(ClipboardBackend b) {
    std::lock_guard lock(mutex);
    backend = std::move(b);
}

} // namespace files
