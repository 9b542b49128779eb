#pragma once
// Who is told that a session waits for another session's lock, on either engine: the file's
// write lock on the embedded one, a row or table lock on the server.
#include <functional>

namespace dialect {

// `f` is called on the waiting session's thread when one of its statements starts waiting for
// a lock another session holds, once for each statement that waits (none when empty; one
// listener for the process). For whoever goes on only once another workstation waits: a
// window that says so, a test that lets the holder go.
void onLockWait(std::function<void()> f);

// For the drivers: whether anyone listens, and the news that a statement waits.
bool lockWaitWatched();
void lockWaitStarted();

} // namespace dialect
