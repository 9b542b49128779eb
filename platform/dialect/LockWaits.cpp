/*
 * Keeps one listener for the whole process behind a mutex; a waiting statement takes it out under
 * the lock and calls it, while an atomic flag tells the drivers whether anyone listens.
 */
#include "platform/dialect/LockWaits.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace dialect {

namespace {

std::mutex& guard() {
    static std::mutex m;
    return m;
}
std::shared_ptr<const std::function<void()>>& listener() {
    static std::shared_ptr<const std::function<void()>> f;
    return f;
}
std::atomic<bool> watched{false};

} // namespace

void onLockWait(std::function<void()> f) {
    std::lock_guard<std::mutex> l(guard());
    watched = static_cast<bool>(f);
    listener() = f ? std::make_shared<const std::function<void()>>(std::move(f)) : nullptr;
}

bool lockWaitWatched() { return watched; }

void lockWaitStarted() {
    std::shared_ptr<const std::function<void()>> f;
    {
        std::lock_guard<std::mutex> l(guard());
        // Sharing ownership keeps the function alive while it runs, even if another replaces it
        // meanwhile.
        f = listener();
    }
    // called outside the guard: the listener may set another one
    if (f) (*f)();
}

} // namespace dialect
