/*
 * Stands in for the screen during tests: it installs itself as the active driver, and code that
 * shows a box, dialog or window gets its answer from queues the test filled beforehand. Each call
 * records what was asked, then looks for an answer, and with none it reports a test failure and
 * throws. Input, file and print answers are used strictly in the order given, while modal
 * callbacks are found by class name and standing message answers by text. Scripts must therefore
 * be registered before the code under test runs.
 */
#include "platform/ui/testing/ScriptedDriver.h"

#include <gtest/gtest.h>

namespace ui::testing {

// setDriver hands back the driver it replaces. Nested drivers must be destroyed in reverse order,
// since each restores the one it found.
ScriptedDriver::ScriptedDriver() { previous_ = setDriver(this); }

ScriptedDriver::~ScriptedDriver() { setDriver(previous_); }

// ADD_FAILURE only records the failure and lets the code run on, so the throw is what stops the
// flow. Callers rely on this never returning: several read the front of a queue right after it.
void ScriptedDriver::fail(const std::string& what) {
    ADD_FAILURE() << what;
    throw ScriptError(what);
}

// An answer without a pattern fits whatever box comes next.
void ScriptedDriver::answerNext(ModalResult r) { next_.push_back({std::nullopt, r}); }
void ScriptedDriver::answerNext(const std::string& textContains, ModalResult r) { next_.push_back({textContains, r}); }
void ScriptedDriver::answerWhen(const std::string& textContains, ModalResult r, int times) {
    standing_.push_back({textContains, r, times});
}

void ScriptedDriver::onModal(const std::string& className, std::function<void(Form&)> fn) {
    modal_.push_back({className, std::move(fn), false});
}

void ScriptedDriver::onEveryModal(const std::string& className, std::function<void(Form&)> fn) {
    modal_.push_back({className, std::move(fn), true});
}

void ScriptedDriver::answerInput(std::vector<std::string> values) { inputAnswers_.push_back(std::move(values)); }
void ScriptedDriver::cancelInput() { inputAnswers_.push_back(std::nullopt); }
void ScriptedDriver::answerFile(std::string path) { fileAnswers_.push_back(std::vector<std::string>{std::move(path)}); }
void ScriptedDriver::answerFiles(std::vector<std::string> paths) { fileAnswers_.push_back(std::move(paths)); }
void ScriptedDriver::cancelFile() { fileAnswers_.push_back(std::nullopt); }
void ScriptedDriver::answerPrint(int copies) { printAnswers_.push_back(std::pair<int, std::string>{copies, {}}); }
void ScriptedDriver::answerPrinter(std::string printer, int copies) {
    printAnswers_.push_back(std::pair<int, std::string>{copies, std::move(printer)});
}
void ScriptedDriver::cancelPrint() { printAnswers_.push_back(std::nullopt); }

std::vector<std::string> ScriptedDriver::messageTexts() const {
    std::vector<std::string> v;
    for (auto& m : messages_) v.push_back(m.text);
    return v;
}

// Forgets only what was shown; queued answers, standing answers and modal callbacks stay in force.
void ScriptedDriver::clearRecords() {
    messages_.clear();
    windows_.clear();
    inputs_.clear();
    fileDialogs_.clear();
    printDialogs_ = 0;
    printRequests_.clear();
    pumps_ = 0;
}

bool ScriptedDriver::scriptDone() const {
    if (!next_.empty() || !inputAnswers_.empty() || !fileAnswers_.empty() || !printAnswers_.empty()) return false;
    for (auto& m : modal_)
        if (!m.every) return false;
    // Only a positive count is still owed: -1 means unlimited and 0 means used up, so neither
    // holds the script open.
    for (auto& a : standing_)
        if (a.times > 0) return false;
    return true;
}

ModalResult ScriptedDriver::messageBox(MessageRequest& req) {
    ShownMessage shown{req.type, req.text, req.title, req.buttons, req.defaultResult, Result_None};
    std::optional<ModalResult> answer;
    // Standing answers go first, in the order registered, and leave the queue untouched when one
    // matches. A count of 2 drops to 1, then 0, after which the entry is skipped; -1 is never
    // decremented.
    for (auto& a : standing_)
        if (a.times != 0 && req.text.find(*a.pattern) != std::string::npos) {
            answer = a.result;
            if (a.times > 0) --a.times;
            break;
        }
    if (!answer && !next_.empty()) {
        Answer a = next_.front();
        next_.pop_front();
        if (a.pattern && req.text.find(*a.pattern) == std::string::npos) {
            messages_.push_back(shown);
            fail("Message box \"" + req.text + "\" shown where the script expected \"" + *a.pattern + "\"");
        }
        answer = a.result;
    }
    // Reached only when no standing or queued answer applied, so a queued answer is spent even on
    // a box with a lone OK button.
    if (!answer && ackOk_ && req.buttons.size() == 1 && req.buttons[0] == Button_OK) answer = Result_OK;
    if (!answer) {
        messages_.push_back(shown);
        fail("Unscripted message box: \"" + req.text + "\"");
    }
    bool offered = false;
    // An answer must belong to a button the box really has, otherwise the code under test would
    // take a path no user could reach.
    for (MsgButton b : req.buttons) offered = offered || resultOf(b) == *answer;
    if (!offered) {
        messages_.push_back(shown);
        fail("Scripted answer " + std::to_string(*answer) + " is not a button of the box \"" + req.text + "\"");
    }
    // The wanted state waits through boxes without a check box and is spent on the first one that
    // has a caption for it.
    if (nextCheck_ && !req.checkBoxCaption.empty()) {
        req.checkBoxChecked = *nextCheck_;
        nextCheck_.reset();
    }
    shown.answer = *answer;
    messages_.push_back(shown);
    return *answer;
}

bool ScriptedDriver::inputQuery(InputRequest& req) {
    inputs_.push_back(req);
    if (inputAnswers_.empty())
        fail("Unscripted input box: \"" + req.title + "\"" + (req.prompts.empty() ? "" : " \"" + req.prompts[0] + "\""));
    auto a = inputAnswers_.front();
    inputAnswers_.pop_front();
    if (!a) return false;
    // Copies up to the shorter of the two lists: two answers for three prompts leave the third
    // value as the caller preset it.
    for (size_t i = 0; i < a->size() && i < req.values.size(); ++i) req.values[i] = (*a)[i];
    if (req.values.empty()) req.values = *a;
    return true;
}

bool ScriptedDriver::fileDialog(FileDialogRequest& req) {
    fileDialogs_.push_back(req);
    if (fileAnswers_.empty()) fail("Unscripted file dialog: \"" + req.title + "\" (" + req.filter + ")");
    auto a = fileAnswers_.front();
    fileAnswers_.pop_front();
    // An empty list of paths counts as cancelling, which also keeps front() from being called on
    // nothing.
    if (!a || a->empty()) return false;
    req.fileName = a->front();
    req.files = *a;
    return true;
}

bool ScriptedDriver::printDialog(PrintDialogRequest& req) {
    ++printDialogs_;
    printRequests_.push_back(req);
    if (printAnswers_.empty()) fail("Unscripted print dialog");
    auto a = printAnswers_.front();
    printAnswers_.pop_front();
    if (!a) return false;
    req.copies = a->first;
    // An empty printer name means the script chose only the copies, so the request keeps its own
    // printer.
    if (!a->second.empty()) req.printer = a->second;
    return true;
}

void ScriptedDriver::showForm(Form& f) { windows_.push_back({f.className(), f.caption(), false, Result_None}); }

ModalResult ScriptedDriver::showModal(Form& f) {
    // An index, not a reference: the callback may open further windows, and growing the vector
    // would invalidate a reference.
    size_t at = windows_.size();
    windows_.push_back({f.className(), f.caption(), true, Result_None});
    std::string cls = f.className();
    UserActionScope action(&f);              // what the script does in the window is one action
    if (f.runPostedClose()) {              // the window closed itself while opening
        if (f.modalResult() == Result_None) f.setModalResult(Result_Cancel);
        if (f.closeModal()) {
            windows_[at].result = f.modalResult();
            return f.modalResult();
        }
    }
    auto it = modal_.begin();
    for (; it != modal_.end(); ++it)
        if (it->className == cls) break;
    if (it == modal_.end()) fail("Unscripted modal window " + cls + " \"" + f.caption() + "\"");
    // Copied and erased before the call, because the callback may register or use up other modal
    // scripts and so move the entries of modal_.
    auto fn = it->fn;
    if (!it->every) modal_.erase(it);
    fn(f);
    if (f.modalResult() == Result_None)
        fail("Modal window " + cls + " \"" + f.caption() + "\" left open by the script");
    if (!f.closeModal()) fail("Modal window " + cls + " \"" + f.caption() + "\" refused to close");
    windows_[at].result = f.modalResult();
    return f.modalResult();
}

} // namespace ui::testing
