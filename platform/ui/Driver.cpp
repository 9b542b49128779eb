/*
 * Sends message boxes, input queries, file and print dialogs and cursor changes to the installed
 * Driver, or to a silent one that answers without showing anything. A message box is first
 * recorded in each live MessageLog; if one of them holds boxes, the answer comes from there and
 * the driver is not asked. Otherwise checkOpenWrites runs just before the driver call, as it does
 * for the other dialogs. The driver pointer, the list of logs and the current cursor are
 * process-wide state without locking.
 */
#include "platform/ui/Driver.h"

#include <algorithm>

#include "platform/ui/Form.h"
#include "platform/ui/OpenWrites.h"
#include "platform/ui/Text.h"

namespace ui {

namespace {
// Used when no driver is installed: shows nothing, answers the default button.
class SilentDriver : public Driver {
public:
    ModalResult messageBox(MessageRequest& req) override {
        // The default result wins; otherwise the first button stands for the answer. With Yes and
        // No and no default, the answer is Yes.
        if (req.defaultResult != Result_None) return req.defaultResult;
        return req.buttons.empty() ? Result_OK : resultOf(req.buttons.front());
    }
    bool inputQuery(InputRequest&) override { return false; }
    bool fileDialog(FileDialogRequest&) override { return false; }
    bool printDialog(PrintDialogRequest&) override { return false; }
    void showForm(Form&) override {}
    ModalResult showModal(Form& f) override {
        // A form without a result gets Cancel before closeModal(), so it never waits for a user. A
        // result already set is kept unless closeModal() returns false.
        if (f.modalResult() == Result_None) f.setModalResult(Result_Cancel);
        if (!f.closeModal()) f.setModalResult(Result_Cancel);
        return f.modalResult();
    }
};

// Returns a reference so that setDriver can assign through it. The local static is ready even when
// first used during static initialisation.
Driver*& current() {
    static Driver* d = nullptr;
    return d;
}
} // namespace

// Fallback estimate of 7 units per decoded character, whatever the font: five characters give 35.
// Decoding first keeps multi-byte letters from counting more than once.
int Driver::textWidth(const std::string& text, const Font&) { return int(text::decode(text).size()) * 7; }

Driver& driver() {
    static SilentDriver* silent = new SilentDriver;   // outlives every static component
    Driver* d = current();
    return d ? *d : *silent;
}

// Takes no ownership: the old driver is returned, not deleted, so a caller can put it back later.
// Null means none was installed, and passing null brings the silent driver back.
Driver* setDriver(Driver* d) {
    Driver* old = current();
    current() = d;
    return old;
}

ModalResult resultOf(MsgButton b) {
    switch (b) {
    case Button_Yes: return Result_Yes;
    case Button_No: return Result_No;
    case Button_OK: return Result_OK;
    case Button_Cancel: return Result_Cancel;
    case Button_Abort: return Result_Abort;
    case Button_Retry: return Result_Retry;
    case Button_Ignore: return Result_Ignore;
    case Button_All: return Result_All;
    case Button_NoToAll: return Result_NoToAll;
    case Button_YesToAll: return Result_YesToAll;
    case Button_Close: return Result_Close;
    // Help decides nothing, so it maps to no result.
    case Button_Help: return Result_None;
    }
    return Result_None;
}

// Captions are in Portuguese; the & stands before the shortcut letter.
std::string buttonText(MsgButton b) {
    switch (b) {
    case Button_Yes: return "&Sim";
    case Button_No: return "&Não";
    case Button_OK: return "OK";
    case Button_Cancel: return "Cancelar";
    case Button_Abort: return "&Abortar";
    case Button_Retry: return "&Repetir";
    case Button_Ignore: return "&Ignorar";
    case Button_All: return "&Todos";
    case Button_NoToAll: return "N&ão para todos";
    case Button_YesToAll: return "Sim para &todos";
    case Button_Close: return "&Fechar";
    case Button_Help: return "&Ajuda";
    }
    return "";
}

std::string msgTypeTitle(MsgType t) {
    switch (t) {
    case MsgType::Warning: return "Aviso";
    case MsgType::Error: return "Erro";
    case MsgType::Information: return "Informação";
    case MsgType::Confirmation: return "Confirmação";
    case MsgType::Custom: return "";
    }
    return "";
}

namespace {
// Holds plain pointers in order of construction; the logs are owned elsewhere and remove
// themselves when destroyed.
std::vector<MessageLog*>& logs() {
    static std::vector<MessageLog*> v;
    return v;
}

// A held box's answer: the one that decides nothing for the clerk.
ModalResult cautiousAnswer(const MessageRequest& req) {
    // The order of this list decides, not the order of the buttons. Yes, No and Cancel give No,
    // even when the default result is Yes.
    for (MsgButton b : {Button_No, Button_Cancel, Button_Abort})
        if (std::find(req.buttons.begin(), req.buttons.end(), b) != req.buttons.end()) return resultOf(b);
    if (req.defaultResult != Result_None) return req.defaultResult;
    return req.buttons.empty() ? Result_OK : resultOf(req.buttons.front());
}
} // namespace

MessageLog::MessageLog(Boxes boxes) : boxes_(boxes) { logs().push_back(this); }
MessageLog::~MessageLog() { std::erase(logs(), this); }

std::vector<std::string> MessageLog::distinctTexts() const {
    std::vector<std::string> r;
    for (const MessageRequest& m : messages_)
        if (std::find(r.begin(), r.end(), m.text) == r.end()) r.push_back(m.text);
    return r;
}

// Returns true if at least one live log holds boxes, and only then sets answer.
bool MessageLog::held(const MessageRequest& req, ModalResult& answer) {
    bool held = false;
    for (MessageLog* l : logs()) {
        if (!l->held()) continue;
        // The cautious answer is set once, at the first holding log; doing it again would wipe out
        // a match found in an earlier log.
        if (!held) answer = cautiousAnswer(req);
        held = true;
        for (const Answer& a : l->answers_)
            if (req.text.rfind(a.textStart, 0) == 0) answer = a.result;
    }
    return held;
}

ModalResult messageBox(MessageRequest req) {
    // Filled in before logging, so the logs and cautiousAnswer see the buttons that would really
    // be shown.
    if (req.buttons.empty()) req.buttons = Buttons_OK;
    // Every log records the box, including those that do not hold it.
    for (MessageLog* l : logs()) l->messages_.push_back(req);
    if (ModalResult r; MessageLog::held(req, r)) return r;
    checkOpenWrites("\"" + req.text + "\"");
    return driver().messageBox(req);
}

ModalResult messageDlg(const std::string& text, MsgType type, const MsgButtons& buttons, ModalResult defaultResult) {
    MessageRequest r;
    r.type = type;
    r.text = text;
    r.buttons = buttons;
    r.defaultResult = defaultResult;
    return messageBox(std::move(r));
}

ModalResult messageBox(const std::string& text, const std::string& title, MsgType type, const MsgButtons& buttons,
                       ModalResult defaultResult) {
    MessageRequest r;
    r.type = type;
    r.text = text;
    r.title = title;
    r.buttons = buttons;
    r.defaultResult = defaultResult;
    return messageBox(std::move(r));
}

// Repeats the steps of messageBox instead of calling it, because that takes its request by value
// and the tick set by the driver would be lost with the copy. When a log holds the box, checked
// keeps the caller's value.
ModalResult messageDlgCheck(const std::string& text, MsgType type, const MsgButtons& buttons,
                            const std::string& checkCaption, bool& checked, ModalResult defaultResult) {
    MessageRequest r;
    r.type = type;
    r.text = text;
    r.buttons = buttons.empty() ? Buttons_OK : buttons;
    r.defaultResult = defaultResult;
    r.checkBoxCaption = checkCaption;
    r.checkBoxChecked = checked;
    for (MessageLog* l : logs()) l->messages_.push_back(r);
    if (ModalResult a; MessageLog::held(r, a)) return a;
    checkOpenWrites("\"" + r.text + "\"");
    ModalResult res = driver().messageBox(r);
    checked = r.checkBoxChecked;
    return res;
}

void showMessage(const std::string& text) { messageDlg(text, MsgType::Custom, Buttons_OK); }

bool inputQuery(const std::string& title, const std::vector<std::string>& prompts, std::vector<std::string>& values) {
    InputRequest r;
    r.title = title;
    r.prompts = prompts;
    r.values = values;
    // Gives each prompt exactly one value: three prompts with one value add two empty strings, and
    // surplus values are dropped. The caller's vector changes only when the driver returns true.
    r.values.resize(prompts.size());
    checkOpenWrites("caixa de entrada \"" + title + "\"");
    if (!driver().inputQuery(r)) return false;
    values = r.values;
    return true;
}

bool inputQuery(const std::string& title, const std::string& prompt, std::string& value) {
    std::vector<std::string> v{value};
    if (!inputQuery(title, std::vector<std::string>{prompt}, v)) return false;
    // The driver gets the values by reference and may leave the list empty, hence the check before
    // v[0].
    value = v.empty() ? "" : v[0];
    return true;
}

std::string inputBox(const std::string& title, const std::string& prompt, const std::string& def) {
    std::string v = def;
    // A cancelled query returns def, so the caller cannot tell it from an accepted, unchanged
    // value.
    return inputQuery(title, prompt, v) ? v : def;
}

void processMessages() { driver().processMessages(); }

namespace {
Cursor& cursorSlot() {
    static Cursor c = Cursor::Default;
    return c;
}
} // namespace

Cursor cursor() { return cursorSlot(); }

void setCursor(Cursor c) {
    // Setting the same cursor again does not reach the driver. On a real change the slot is
    // updated first, so cursor() called from cursorChanged gives the new one.
    if (c == cursorSlot()) return;
    cursorSlot() = c;
    driver().cursorChanged(c);
}

bool FileDialog::execute() {
    req_.title = title;
    req_.filter = filter;
    req_.filterIndex = filterIndex;
    req_.defaultExt = defaultExt;
    req_.initialDir = initialDir;
    req_.fileName = fileName;
    req_.multiSelect = multiSelect;
    // The request is a member and survives between calls; without clearing, files from an earlier
    // run could come back as this one's choice.
    req_.files.clear();
    checkOpenWrites("diálogo de arquivo \"" + title + "\"");
    if (!driver().fileDialog(req_)) return false;
    fileName = req_.fileName;
    files = req_.files;
    // A driver may fill in just fileName. Copying it into files lets callers read files in both
    // single and multiple selection.
    if (files.empty() && !fileName.empty()) files.push_back(fileName);
    filterIndex = req_.filterIndex;
    return true;
}

bool PrintDialog::execute() {
    PrintDialogRequest r;
    r.copies = copies;
    r.printer = printer;
    r.fromPage = fromPage;
    r.toPage = toPage;
    checkOpenWrites("diálogo de impressão");
    // On cancel the function leaves before copying back, so copies, printer and page range keep
    // their earlier settings.
    if (!driver().printDialog(r)) return false;
    copies = r.copies;
    printer = r.printer;
    fromPage = r.fromPage;
    toPage = r.toPage;
    return true;
}

} // namespace ui
