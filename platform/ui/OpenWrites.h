#pragma once
// Boxes that would wait on the clerk over an open write. While a database session of the
// windows holds a change neither committed nor rolled back, its locks stay taken (on the file
// every other workstation's write waits) for as long as a box stays up. Every message box,
// input box, file and print dialog, modal window and preview checks it before it waits; what it
// finds goes to the handler: the tests and the host's walks fail the run, otherwise it is
// logged, never shown to the clerk.
#include <functional>
#include <string>

namespace ui {

class Form;

// `message` begins "caixa de mensagem com gravação aberta" and names the window, the box and
// the sessions. nullptr restores the default handler (a line on standard error).
void setOpenWriteHandler(std::function<void(const std::string& message)> handler);

// Checks now, before a box waits: `box` says what it is and its text ("\"Deseja excluir?\"",
// "janela modal TF_X", ...).
void checkOpenWrites(const std::string& box);

// While it lives, the boxes shown are meant to wait inside a transaction held on purpose (a
// flow whose transaction spans several windows by design): the check lets them pass.
class BoxesInHeldTransaction {
public:
    explicit BoxesInHeldTransaction(const char* reason);
    ~BoxesInHeldTransaction();
    BoxesInHeldTransaction(const BoxesInHeldTransaction&) = delete;
    BoxesInHeldTransaction& operator=(const BoxesInHeldTransaction&) = delete;

private:
    const char* reason_;
};

// The window a box belongs to: the innermost modal window, else the one of the running user
// action, else the last window shown still up (nullptr when none).
const Form* currentWindow();

} // namespace ui
