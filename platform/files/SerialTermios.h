#pragma once
// The line settings as a termios structure (raw mode, no echo, non-blocking reads).
#include <termios.h>

#include "platform/files/Serial.h"

namespace files::detail {

// Fills t from s; false when the speed has no Bnnn constant (set with termios2 after).
bool toTermios(const SerialSettings& s, termios& t);

} // namespace files::detail
