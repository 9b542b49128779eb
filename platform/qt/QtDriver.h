#pragma once
// The interaction driver that shows the window model as real Qt widgets and keeps both
// in step: model changes update the widgets, user input runs the model's behaviour.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/Page.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"

class QDialog;
class QImage;
class QWidget;

namespace qt {

// Creates the widget application when none exists yet (offscreen without a display).
// Throws rtl::Exception when a non-widget application object is already there.
void ensureWidgetApplication();

class QtDriver : public ui::Driver {
public:
    // Installs itself as the driver; the previous one comes back on destruction.
    QtDriver();
    ~QtDriver() override;
    QtDriver(const QtDriver&) = delete;
    QtDriver& operator=(const QtDriver&) = delete;

    ui::ModalResult messageBox(ui::MessageRequest& req) override;
    bool inputQuery(ui::InputRequest& req) override;
    bool fileDialog(ui::FileDialogRequest& req) override;
    bool printDialog(ui::PrintDialogRequest& req) override;
    void showForm(ui::Form& f) override;
    ui::ModalResult showModal(ui::Form& f) override;
    void hideForm(ui::Form& f) override;
    void popupMenu(ui::Menu& m, int x, int y) override;
    void processMessages() override;
    void changed(ui::Control& c, ui::Prop p) override;
    void destroyed(ui::Component& c) override;
    void destroying(ui::Component& c) override;
    void timerCreated(ui::Timer& t) override;
    void timerChanged(ui::Timer& t) override;
    void menuItemChanged(ui::MenuItem& m, ui::Prop p) override;
    void menuChanged(ui::Menu& m) override;
    void cursorChanged(ui::Cursor c) override;
    void modalResultSet(ui::Form& f) override;
    void fitToContents(ui::Form& f) override;
    int textWidth(const std::string& text, const ui::Font& font) override;
    ScreenSize screenSize() override;

    // The widget that shows a control (the top-level window for a form); built on demand
    // for forms. nullptr when the control has none.
    QWidget* widgetOf(const ui::Control* c) const;
    QWidget* window(ui::Form& f);

    // The next dialog or modal window that opens (message box, input box, file, folder
    // and print dialogs, pop-up menus, modal forms) is handed to `fn` once its modal
    // loop runs: tests and scripted demos answer it there.
    void onNextDialog(std::function<void(QWidget* dialog)> fn);
    // Clicks the button of the next dialog whose text (without '&') is `caption`.
    void clickInNextDialog(const std::string& caption);
    bool dialogsPending() const;
    // Runs a dialog of the renderer modally (the hooks of onNextDialog apply).
    int exec(QDialog& dlg);
    // The window a dialog belongs to (the top modal form, else the active form).
    QWidget* dialogParent() const;

    // A message shown over the modal window on top, for its refusal (messageBox calls it; a
    // driver that answers a box without showing it calls it too).
    void noteMessage(const ui::MessageRequest& req);
    // What the open modal window was last told: its last error or warning shown, else its last
    // message (empty: none, or no open modal window).
    std::string refusalOf(const ui::Form& f) const;
    // Ends an open modal window's loop without asking it (its close question and onClose do not
    // run); its showModal returns Result_Cancel. False when it is no open modal window.
    bool endModal(ui::Form& f);
    // A scripted run's close of a modal window, as if confirmed. One that refuses (its save
    // refused, its close question answered no) is asked again every `intervalMs` while it is
    // the window on top, `log` told each time; past `tries` it is ended with endModal and `log`
    // gets a line naming the window and its refusal (`ended` true). The run never waits on it
    // for good.
    using ScriptLog = std::function<void(const std::string& line, bool ended)>;
    void closeScripted(ui::Form& f, ScriptLog log, int tries = 60, int intervalMs = 1000);

    // Runs the event loop until the window is hidden or freed (the host's main loop).
    void runUntilClosed(ui::Form& f);

    // Lays out pending changes and brings grids in step with their datasets.
    void sync();

    // What is wrong with the window's layout as it shows now: a window larger than the
    // screen or smaller than its controls, a button caption or a column head that is cut.
    std::vector<std::string> layoutFaults(ui::Form& f);

    // Renders a form (shown or not) as it would appear.
    QImage grab(ui::Form& f);
    // Writes the form's picture as PNG; false when it cannot be written.
    bool screenshot(ui::Form& f, const std::string& pngPath);

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
    ui::Driver* previous_ = nullptr;
};

// The installed Qt driver, or nullptr.
QtDriver* qtDriver();

// Writes a PNG of any open form through the installed Qt driver (false without one).
bool screenshot(ui::Form& f, const std::string& pngPath);

// The system clipboard as text.
std::string clipboardText();
void setClipboardText(const std::string& text);

// The page viewer: a modal window paging through page images.
void showPages(const std::string& title, const std::vector<QImage>& pages);
// A dot-matrix job's preview with its print buttons (as the job's printButton says):
// returns true when the job was printed from it, false when it was closed.
bool showJobPreview(const print::Job& job);
// Shows a PDF document's pages (drawn by pdftoppm) in the page viewer; false when the file is
// no PDF or could not be drawn.
bool showPdfFile(const std::filesystem::path& file);
// Installs the page viewer as the preview of laid-out reports and dot-matrix jobs and as the
// program's viewer of the PDF documents opened with files::openFile (and the page rendering
// of reports and jobs).
void installPageViewer();

// Portuguese texts for Qt's own dialogs and buttons ("Sim", "Não", "Cancelar", ...): Qt's
// pt_BR catalogue (qtbase_pt_BR.qm), and our own table for what it lacks.
void installPortugueseTexts();

} // namespace qt
