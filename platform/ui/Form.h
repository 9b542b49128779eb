#pragma once
// Windows: caption, show and modal show through the driver, closing with close query,
// create/show/activate/close/destroy events, key preview and focus movement.
#include <exception>

#include "platform/ui/Component.h"

namespace ui {

class Button;

enum class CloseAction { None, Hide, Free, Minimize };
enum class WindowState { Normal, Minimized, Maximized };
enum class FormPosition { Designed, ScreenCenter, MainFormCenter, OwnerFormCenter };
enum class BorderStyle { Sizeable, Single, Dialog, ToolWindow, None };

class Form : public Control {
public:
    explicit Form(Component* owner = nullptr);
    ~Form() override;

    // Frees a form created with new: fires the destroy event, then deletes it.
    void release();

    Control* activeControl() const { return active_; }
    // Moves the focus (exit and enter handlers run; an exit handler may refuse by throwing).
    void setActiveControl(Control* c);
    // The control whose exit handler runs now (its message may be up), else nullptr.
    Control* exitingControl() const { return exiting_; }

    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool v) { keyPreview_ = v; }
    WindowState windowState() const { return windowState_; }
    void setWindowState(WindowState s) { windowState_ = s; changed(Prop::Other); }

    // Look of the window, for the renderer.
    FormPosition position = FormPosition::ScreenCenter;
    BorderStyle borderStyle = BorderStyle::Sizeable;
    bool minimizeIcon = true, maximizeIcon = true, systemMenu = true;

    ModalResult modalResult() const { return modalResult_; }
    void setModalResult(ModalResult r);
    bool isModal() const { return modal_; }

    // Shows the window without waiting (through the driver).
    void show();
    // Shows the window modally; returns the modal result once it is closed.
    ModalResult showModal();
    // Hides without closing events.
    void hideWindow();
    // Grows the shown window to show controls that appeared after it opened (through the
    // driver); never shrinks it.
    void fitToContents();
    // Modal: sets the result Cancel (the modal loop then closes). Otherwise asks the close
    // query, fires the close event and hides (or frees on CloseAction::Free).
    void close();
    // The modal loop's step once a result is set: close query and close event; false (and
    // the result reset) when refused.
    bool closeModal();
    bool closeQuery();
    // A close asked for from inside an event (a posted close): it runs once the window
    // is shown and the current event has ended (the driver processes it).
    void postClose() { closePosted_ = true; }
    bool closePosted() const { return closePosted_; }
    // Runs a posted close; true when one was pending.
    bool runPostedClose();

    // Fires the create event once (show does this when it has not happened yet).
    void created();
    bool wasCreated() const { return createdFired_; }

    // Focus movement in tab order from `from` (nullptr: from the start); wraps around.
    Control* findNextControl(Control* from, bool forward, bool checkTabStop) const;
    void selectNext(Control* from, bool forward = true, bool checkTabStop = true);
    // Focuses the first control in tab order (what showing a window does).
    void focusFirst();
    // Ctrl+Tab: the next (or previous) visible tab of the innermost page control around the
    // focus that has another one (else of the first page control that shows); the focus goes
    // into the new page when it was left behind. False when no page changed.
    bool switchPage(bool forward);

    // A key typed by the user into the active control: menu shortcuts, Tab, default and
    // cancel buttons, key preview, the control's own key events and handling. Refused
    // actions (a silent abort) end quietly; other errors go to the exception handler.
    void sendKey(int key, ShiftState shift = 0);
    // A character typed by the user (key press only, with preview).
    void sendChar(char32_t ch);
    // Types a text character by character into the active control.
    void typeText(const std::string& utf8);

    // The usual Enter handling of the bases (call from a key-press handler): in a grid
    // moves to the next column; in a memo keeps the key when `memoKeepsEnter`; otherwise
    // swallows it and moves the focus to the next control. Returns true when handled.
    bool enterAsTab(char32_t& key, bool memoKeepsEnter = true);

    // Menu shortcut of the active control's chain, the form's pop-up menu or main menu. The
    // active control's edit is posted first (Esc excepted); a refusal throws and the item
    // does not run.
    bool runShortCut(ShortCut sc);
    // Esc: the active control's editor drops what it was typing; true when it had something
    // (then Esc does nothing more).
    bool cancelEditing() { return active_ && active_->cancelEdit(); }
    Menu* mainMenu() const { return mainMenu_; }
    void setMainMenu(Menu* m) {
        mainMenu_ = m;
        changed(Prop::Items);
    }

    // Events.
    Notify onCreate, onShow, onActivate, onDeactivate, onHide, onDestroy, onResize;
    // The window was moved (its left and top are already the new ones).
    Notify onMove;
    std::function<void(CloseAction& action)> onClose;
    std::function<void(bool& canClose)> onCloseQuery;

    bool acceptsFocus() const override { return false; }

protected:
    void beforeDestruction() override;

private:
    friend class Control;
    friend class PageControl;
    void doShow();
    void forgetControl(Control* c);

    Control* active_ = nullptr;
    Control* exiting_ = nullptr;
    Menu* mainMenu_ = nullptr;
    bool keyPreview_ = false;
    bool modal_ = false;
    bool createdFired_ = false;
    bool destroyFired_ = false;
    bool closePosted_ = false;
    ModalResult modalResult_ = Result_None;
    WindowState windowState_ = WindowState::Normal;
};

// Runs a user action as the event loop does: a silent abort ends it quietly; other
// exceptions go to the installed exception handler (rethrown when there is none). `source`:
// the control, menu entry or window it was made on, for the user-action observer.
void runUserAction(const std::function<void()>& action, const Component* source = nullptr);
// Runs an action where no exception may pass (the library's start-up and closing, a clean-up
// in a destructor; an event of the renderer, which runs its user action inside): a silent
// abort ends it quietly, any other error (a fault of the program too) is shown through the
// exception handler, or a plain box without one. While another error unwinds the stack (a
// destructor's clean-up), what it catches is only logged: that other error is the one the
// clerk is told. Not a user action of its own. Never throws.
void runGuarded(const std::function<void()>& action);
// Hands an error to the application's exception handler. A second error while the handler
// runs (its dialog is up), an error of the handler itself, or an error without a handler is
// shown as a plain error box instead: the handler's dialog never opens twice.
void reportException(const std::exception& e);
// Marks a user action (a click, a key, a cell click) while it runs; when the outermost one
// ends, the observer runs (tests check what an action left behind, such as an open write).
// One done in a modal window, which then waits on the clerk again, has its open writes
// checked as a box's (checkOpenWrites).
class UserActionScope {
public:
    explicit UserActionScope(const Component* source = nullptr);
    ~UserActionScope();
    UserActionScope(const UserActionScope&) = delete;
    UserActionScope& operator=(const UserActionScope&) = delete;

private:
    const Component* source_;
};
void setUserActionObserver(std::function<void(const Component* source)> observer);
// The application's exception handler (the error dialog installs itself here).
void setExceptionHandler(std::function<void(const std::exception&)> handler);
const std::function<void(const std::exception&)>& exceptionHandler();

// The application: owner of windows created "by the application".
Component* application();

// A form created with new that is released when this goes out of scope, also when an
// exception leaves it:  ui::Released<TF_X> d(new TF_X(this));  d->showModal();
template <class T> class Released {
public:
    explicit Released(T* form) : form_(form) {}
    ~Released() {
        if (form_) form_->release();
    }
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    T* operator->() const { return form_; }
    T& operator*() const { return *form_; }
    T* get() const { return form_; }

private:
    T* form_;
};

} // namespace ui
