#pragma once
// Qt's own messages on the program's standard error (and so in the host's log): the known
// chatter of the offscreen platform and of a missing runtime folder is dropped, every other
// message goes on to the handler that was there before.

namespace qt {

// Installed once, before the first application object; further calls do nothing.
void filtraMensagensQt();

} // namespace qt
