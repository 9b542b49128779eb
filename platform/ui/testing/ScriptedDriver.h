#pragma once
// The headless driver of the tests: records every message and window shown and answers
// from a script. Interaction that the script does not answer fails the running test.
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"

namespace ui::testing {

// Thrown (after the test failure is recorded) to stop the flow at unscripted interaction.
class ScriptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct ShownMessage {
    MsgType type;
    std::string text;
    std::string title;
    MsgButtons buttons;
    ModalResult defaultResult;
    ModalResult answer;
};

struct ShownWindow {
    std::string className;
    std::string caption;
    bool modal;
    ModalResult result;
};

class ScriptedDriver : public Driver {
public:
    // Installs itself as the driver; the previous one comes back on destruction.
    ScriptedDriver();
    ~ScriptedDriver() override;

    // Message boxes. answerNext: the next box gets this answer (when `textContains` is
    // given the box's text must contain it, else the test fails). answerWhen: boxes whose
    // text contains the pattern, whenever they come: `times` of them (-1: every one).
    void answerNext(ModalResult r);
    void answerNext(const std::string& textContains, ModalResult r);
    void answerWhen(const std::string& textContains, ModalResult r, int times = -1);
    // Boxes with a lone OK button are acknowledged without a script (still recorded).
    void acknowledgeOkBoxes(bool on = true) { ackOk_ = on; }
    // The state the next box's check box is left in.
    void checkNextCheckBox(bool checked) { nextCheck_ = checked; }

    // Windows shown modally: the callback runs while the window is open (fill edits,
    // press a button, close it). It must leave a modal result, or the test fails.
    void onModal(const std::string& className, std::function<void(Form&)> fn);
    template <class T> void onModal(std::function<void(T&)> fn) {
        onModal(classNameOf(typeid(T)), [fn](Form& f) { fn(dynamic_cast<T&>(f)); });
    }
    // The same for every opening of the class, not only the next.
    void onEveryModal(const std::string& className, std::function<void(Form&)> fn);

    // Input boxes, file, folder and print dialogs: the next one gets these answers.
    void answerInput(std::vector<std::string> values);
    void answerInput(const std::string& value) { answerInput(std::vector<std::string>{value}); }
    void cancelInput();
    void answerFile(std::string path);           // open, save and folder dialogs
    void answerFiles(std::vector<std::string> paths);
    void cancelFile();
    void answerPrint(int copies = 1);
    void answerPrinter(std::string printer, int copies = 1);   // another printer chosen
    void cancelPrint();

    // What was shown.
    const std::vector<ShownMessage>& messages() const { return messages_; }
    std::vector<std::string> messageTexts() const;
    const ShownMessage* lastMessage() const { return messages_.empty() ? nullptr : &messages_.back(); }
    const std::vector<ShownWindow>& windows() const { return windows_; }
    const std::vector<InputRequest>& inputs() const { return inputs_; }
    const std::vector<FileDialogRequest>& fileDialogs() const { return fileDialogs_; }
    int printDialogs() const { return printDialogs_; }
    const std::vector<PrintDialogRequest>& printRequests() const { return printRequests_; }
    int processMessagesCalls() const { return pumps_; }
    void clearRecords();

    // Every one-shot answer and modal callback was used.
    bool scriptDone() const;

    ModalResult messageBox(MessageRequest& req) override;
    bool inputQuery(InputRequest& req) override;
    bool fileDialog(FileDialogRequest& req) override;
    bool printDialog(PrintDialogRequest& req) override;
    void showForm(Form& f) override;
    ModalResult showModal(Form& f) override;
    void processMessages() override { ++pumps_; }

private:
    struct Answer { std::optional<std::string> pattern; ModalResult result; int times = -1; };
    struct ModalScript { std::string className; std::function<void(Form&)> fn; bool every; };
    [[noreturn]] void fail(const std::string& what);

    Driver* previous_ = nullptr;
    std::deque<Answer> next_;
    std::vector<Answer> standing_;
    std::vector<ModalScript> modal_;
    std::deque<std::optional<std::vector<std::string>>> inputAnswers_;
    std::deque<std::optional<std::vector<std::string>>> fileAnswers_;
    std::deque<std::optional<std::pair<int, std::string>>> printAnswers_;
    std::optional<bool> nextCheck_;
    bool ackOk_ = false;
    std::vector<ShownMessage> messages_;
    std::vector<ShownWindow> windows_;
    std::vector<InputRequest> inputs_;
    std::vector<FileDialogRequest> fileDialogs_;
    int printDialogs_ = 0;
    std::vector<PrintDialogRequest> printRequests_;
    int pumps_ = 0;
};

} // namespace ui::testing
