#pragma once
// The interaction driver: every message box, input box, file and print dialog, and the
// showing of windows goes through it. The renderer shows real windows; tests script it.
#include <string>
#include <vector>

#include "platform/ui/Component.h"

namespace ui {

class Form;
class Menu;
class MenuItem;
class Timer;

enum class MsgType { Warning, Error, Information, Confirmation, Custom };
enum class Cursor { Default, HourGlass };

enum MsgButton { Button_Yes, Button_No, Button_OK, Button_Cancel, Button_Abort, Button_Retry,
                 Button_Ignore, Button_All, Button_NoToAll, Button_YesToAll, Button_Close, Button_Help };
using MsgButtons = std::vector<MsgButton>;
inline const MsgButtons Buttons_OK{Button_OK};
inline const MsgButtons Buttons_OKCancel{Button_OK, Button_Cancel};
inline const MsgButtons Buttons_YesNo{Button_Yes, Button_No};
inline const MsgButtons Buttons_YesNoCancel{Button_Yes, Button_No, Button_Cancel};

ModalResult resultOf(MsgButton b);
std::string buttonText(MsgButton b);          // "OK", "Sim", "Não", "Cancelar", ...
std::string msgTypeTitle(MsgType t);          // "Aviso", "Erro", "Informação", "Confirmação"

struct MessageRequest {
    MsgType type = MsgType::Information;
    std::string text;
    std::string title;                        // empty: the kind's title
    MsgButtons buttons = Buttons_OK;
    ModalResult defaultResult = Result_None;  // None: the first button
    std::vector<std::string> buttonCaptions;  // custom captions in button order (empty: standard)
    std::string checkBoxCaption;              // a box with a check box when not empty
    bool checkBoxChecked = false;             // in: initial state; out: the user's choice
};

struct InputRequest {
    std::string title;
    std::vector<std::string> prompts;
    std::vector<std::string> values;          // in: initial; out: typed
    bool password = false;
};

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    std::string filter;                       // "XML|*.xml|Todos|*.*"
    int filterIndex = 1;
    std::string defaultExt;
    std::string initialDir;
    std::string fileName;                     // in: proposed; out: chosen (folder for Folder)
    bool multiSelect = false;
    std::vector<std::string> files;           // out: all chosen files
};

struct PrintDialogRequest {
    std::string title;                  // empty: the dialog's own
    int copies = 1;
    std::string printer;
    int fromPage = 0, toPage = 0;
};

class Driver {
public:
    virtual ~Driver() = default;
    virtual ModalResult messageBox(MessageRequest& req) = 0;
    virtual bool inputQuery(InputRequest& req) = 0;
    virtual bool fileDialog(FileDialogRequest& req) = 0;
    virtual bool printDialog(PrintDialogRequest& req) = 0;
    // The form has fired its show events already; the driver shows it.
    virtual void showForm(Form& f) = 0;
    // Runs the modal loop: returns once the form has a result and closeModal() accepted it.
    virtual ModalResult showModal(Form& f) = 0;
    virtual void hideForm(Form&) {}
    virtual void popupMenu(Menu&, int, int) {}
    virtual void processMessages() {}
    // Model changes, for a renderer that mirrors the model.
    virtual void changed(Control&, Prop) {}
    virtual void destroyed(Component&) {}
    // A component is about to be destroyed and is still whole (controls: their children
    // and parent too); destroyed() follows once it is gone.
    virtual void destroying(Component&) {}
    // A timer was constructed (owner set; name, interval and handler come after).
    virtual void timerCreated(Timer&) {}
    virtual void timerChanged(Timer&) {}
    // A menu item's caption, state, shortcut or sub-items changed (Prop::Items: sub-items).
    virtual void menuItemChanged(MenuItem&, Prop) {}
    // Items were added to a menu.
    virtual void menuChanged(Menu&) {}
    virtual void cursorChanged(Cursor) {}
    // Width in pixels of a text as the renderer draws it (without one: 7 per character).
    virtual int textWidth(const std::string& text, const Font& font);
    // Size in pixels of the screen the windows open on (without a renderer: 1366 x 768).
    struct ScreenSize {
        int width = 1366, height = 768;
    };
    virtual ScreenSize screenSize() { return {}; }
    // A modal form got a result: a renderer's modal loop calls closeModal() next.
    virtual void modalResultSet(Form&) {}
    // A shown form whose controls grew (a page that a choice shows): the renderer grows its
    // window to show them unclipped, within the screen; it never shrinks it.
    virtual void fitToContents(Form&) {}
};

// The installed driver (a silent one that answers the default button when none is).
Driver& driver();
// Installs a driver; returns the previous one (nullptr for the silent default).
Driver* setDriver(Driver* d);

// Message boxes.
ModalResult messageDlg(const std::string& text, MsgType type, const MsgButtons& buttons,
                       ModalResult defaultResult = Result_None);
// A box with its own title (caption).
ModalResult messageBox(const std::string& text, const std::string& title, MsgType type,
                       const MsgButtons& buttons = Buttons_OK, ModalResult defaultResult = Result_None);
ModalResult messageBox(MessageRequest req);
// The message boxes shown while it lives (in order; nested logs each see them all): what a
// command that ran others' checks can tell its clerk afterwards. A log that holds the boxes
// (`Boxes::Held`) keeps every box of its lifetime off the screen, so that no check run on the
// clerk's behalf waits for him: each box is recorded and takes its cautious answer (No, else
// Cancel, else Abort, else its default or first button, unless the log was given an answer for
// it), and the command tells the clerk afterwards.
class MessageLog {
public:
    enum class Boxes { Shown, Held };
    explicit MessageLog(Boxes boxes = Boxes::Shown);
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    const std::vector<MessageRequest>& messages() const { return messages_; }
    // The texts recorded, each once, in the order they first came.
    std::vector<std::string> distinctTexts() const;
    bool held() const { return boxes_ == Boxes::Held; }
    // A held box whose text begins with `textStart` gets this answer instead (a step run for the
    // clerk answering as the clerk chose).
    void answer(const std::string& textStart, ModalResult result) { answers_.push_back({textStart, result}); }

    // Whether a holding log keeps this box off the screen, and its answer then.
    static bool held(const MessageRequest& req, ModalResult& answer);

private:
    friend ModalResult messageBox(MessageRequest req);
    friend ModalResult messageDlgCheck(const std::string&, MsgType, const MsgButtons&, const std::string&, bool&,
                                       ModalResult);
    struct Answer {
        std::string textStart;
        ModalResult result;
    };
    Boxes boxes_;
    std::vector<Answer> answers_;
    std::vector<MessageRequest> messages_;
};

// A box with a check box under the text; `checked` goes in and comes back.
ModalResult messageDlgCheck(const std::string& text, MsgType type, const MsgButtons& buttons,
                            const std::string& checkCaption, bool& checked,
                            ModalResult defaultResult = Result_None);
void showMessage(const std::string& text);

// Input boxes: false when cancelled (value unchanged).
bool inputQuery(const std::string& title, const std::string& prompt, std::string& value);
bool inputQuery(const std::string& title, const std::vector<std::string>& prompts,
                std::vector<std::string>& values);
std::string inputBox(const std::string& title, const std::string& prompt, const std::string& def);

void processMessages();

// The screen cursor (the hourglass of long operations).
Cursor cursor();
void setCursor(Cursor c);
// Hourglass until the end of the scope, also when it ends by an exception.
class BusyCursor {
public:
    BusyCursor() : old_(cursor()) { setCursor(Cursor::HourGlass); }
    ~BusyCursor() { setCursor(old_); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Cursor old_;
};

// Dialog components of the windows.
class FileDialog : public Component {
public:
    FileDialog(Component* owner, FileDialogKind kind) : Component(owner) { req_.kind = kind; }
    std::string title, filter, defaultExt, initialDir, fileName;
    int filterIndex = 1;
    bool multiSelect = false;
    std::vector<std::string> files;
    bool execute();

private:
    FileDialogRequest req_;
};

class OpenDialog : public FileDialog {
public:
    explicit OpenDialog(Component* owner) : FileDialog(owner, FileDialogKind::Open) {}
};
class SaveDialog : public FileDialog {
public:
    explicit SaveDialog(Component* owner) : FileDialog(owner, FileDialogKind::Save) {}
};
class FolderDialog : public FileDialog {
public:
    explicit FolderDialog(Component* owner) : FileDialog(owner, FileDialogKind::Folder) {}
};

class PrintDialog : public Component {
public:
    explicit PrintDialog(Component* owner) : Component(owner) {}
    int copies = 1;
    std::string printer;
    int fromPage = 0, toPage = 0;
    bool execute();
};

} // namespace ui
