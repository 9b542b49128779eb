#pragma once
// Inside of the Qt driver: one binding per control kind, the layout boxes, the state of
// the driver. Only the renderer's sources include this.
#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/qt/QtDriver.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class QEventLoop;
class QLabel;
class QMenu;
class QTimer;

namespace qt {

QString qs(const std::string& s);
// A caption without its mnemonic marks ("&Romaneio" -> "Romaneio", "&&" -> "&").
QString stripMnemonic(QString s);
std::string ss(const QString& s);
QColor qcolor(ui::Color c);
QFont qfont(const ui::Font& f);
// The font family by name; the fixed-pitch families of the windows ("Lucida Console",
// "Courier New", ...) fall back to this system's fixed-pitch font when they are missing.
void setFamily(QFont& f, const std::string& family);

using Impl = QtDriver::Impl;

// A widget that lays out the child controls of a model container.
class Box : public QFrame {
public:
    Box(Impl* d, ui::Control* c, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void relayout();
    void detach() { c_ = nullptr; }
    QLabel* caption = nullptr;        // a panel's own caption, under its controls

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    Impl* d_;
    ui::Control* c_;
};

// The mapping of one control to its widget.
class Binding {
public:
    Binding(Impl* d, ui::Control* c) : d(d), c(c) {}
    virtual ~Binding();
    // Creates the widget (its parent is set by the caller).
    virtual QWidget* create() = 0;
    // Model -> widget for a changed property (Prop::Other: everything).
    virtual void pull(ui::Prop p);
    // Where the child controls' widgets live (nullptr: no children).
    virtual Box* host() { return nullptr; }
    // Places a child's widget (tab sheets go into their tab widget).
    virtual void adopt(Binding* child);
    // Typed characters and editing keys are handled by the widget itself.
    virtual bool nativeChars() const { return false; }
    // A typed character (Backspace and Enter included) that the widget takes itself.
    virtual bool nativeChar(char32_t ch) const { return nativeChars() && (ch >= 32 || ch == 8 || ch == 13); }
    virtual bool nativeKey(int vk) const;
    // Inserts a character changed by a key-press handler.
    virtual void insertChar(char32_t) {}
    // Sizes before layout.
    virtual QSize preferred() const;
    // The width the control was first laid out with (-1: not yet measured).
    int laidWidth = -1;
    // The height it was last laid out with while visible (-1: never shown): a control hidden
    // afterwards that keeps its place keeps that room.
    int shownHeight = -1;
    // A label whose text comes later (a lookup's description, a field): it takes a share of
    // its row's free width.
    bool fills = false;
    // Places the widget; room is the width up to the next control on its line, or to the
    // container's edge (a label whose text is cut takes it).
    virtual void place(const QRect& g, int room);
    // What of the control is cut at its present size (captions, column heads).
    virtual void faults(std::vector<std::string>& out) const;
    // Grids and page controls: the width their columns or tabs need (0: none).
    virtual int contentWidth() const { return 0; }
    // Windows: a size set by the renderer (not by the clerk).
    virtual void setWindowSize(QSize) {}
    virtual void resized(QSize) {}
    // Buttons and check boxes: the width that shows the whole caption.
    virtual bool showsCaption() const { return false; }
    virtual int captionWidth() const { return 0; }
    // Height of a container's frame around its children (titles, tab bars).
    virtual int chromeHeight() const { return 0; }
    // After every user action: catch up with changes the model does not report.
    virtual void refresh() {}
    // The program has just given the widget the focus.
    virtual void focusGiven() {}
    void pullCommon(ui::Prop p);
    void applyLook();
    bool styled = false;              // font or colours applied once
    // Keys typed into this widget stay with it (cell editors).
    virtual bool ownsKeys(QWidget*) const { return false; }
    // The control is going: the widget must not reach it any more.
    virtual void detach() {
        if (Box* h = host()) h->detach();
    }

    Impl* d;
    ui::Control* c;
    QPointer<QWidget> w;
    std::unique_ptr<QObject> ctx;     // owner of the widget -> model connections
    bool pushing = false;             // widget updated from the model: ignore its signals
};

struct QtDriver::Impl : QObject {
    explicit Impl(QtDriver* q);
    ~Impl() override;
    bool eventFilter(QObject* o, QEvent* e) override;

    QtDriver* q;
    // by the Component address, the one destroyed() gets
    std::unordered_map<const ui::Component*, std::unique_ptr<Binding>> bindings;
    QHash<QWidget*, Binding*> byWidget;
    std::unordered_map<const ui::Component*, QTimer*> timers;
    std::deque<std::function<void(QWidget*)>> dialogHooks;
    struct Modal {
        ui::Form* form;
        QEventLoop* loop;
        bool done;
        bool ended = false;        // ended without asking (endModal)
        int opening = 0;           // which showModal (a form may be shown again)
        std::string lastMessage{};   // the last message shown while it was on top
        std::string lastRefusal{};   // the last error or warning among them
    };
    std::vector<Modal> modals;
    int openings = 0;
    std::vector<Modal> waits;          // runUntilClosed
    std::vector<ui::Form*> closingModals;   // modal windows whose close events run now
    bool destroying = false;
    int actionDepth = 0;
    std::vector<std::unique_ptr<Binding>> graveyard;   // freed inside their own events

    // Building.
    Binding* bindingOf(const ui::Control* c) const;
    Binding* build(ui::Control* c, Binding* parent);
    std::unique_ptr<Binding> makeBinding(ui::Control* c);
    void track(Binding* b, QWidget* w);
    void relayout(ui::Control* container);
    QWidget* formWindow(ui::Form& f);

    // Layout.
    int arrange(ui::Control* container, const QRect& r, bool apply);
    // Window sizes: the screen's free area, the width that shows a container's controls side
    // by side as they flow, a form's height at a width, its opening size and place.
    QRect screenArea() const;
    // The largest window that fits the screen's free area with its frame.
    QSize largestWindow() const;
    int contentWidth(ui::Control* container);
    // least: grids, memos and page controls at their least height.
    int contentHeight(ui::Form& f, Binding* b, int width, bool least = false);
    bool smallest = false;            // measuring with expanding controls at their least
    QSize openingSize(ui::Form& f, Binding* b);
    // Centres a window that shows anew: a dialog on the window it belongs to, others on the
    // screen (unless the window placed itself).
    void placeWindow(ui::Form& f, QWidget* w, bool modal);
    // With BRENVO_LAYOUT_REPORT set, the faults of each window as it opens are written to
    // that file, a line per window ("class<TAB>width x height<TAB>faults").
    void reportOpening(ui::Form& f);
    // Form windows in the order they were shown, the last on top.
    std::vector<QPointer<QWidget>> shownOrder;
    void remember(QWidget* w);
    bool expanding(const ui::Control* c) const;
    bool isBlock(const ui::Control* c) const;
    // Holds a grid, a memo or a page control that takes height it is given.
    bool growable(const ui::Control* c) const;
    int preferredHeight(Binding* b, int width);
    int preferredWidth(Binding* b);

    // User actions: the model's behaviour, its exceptions, then catching up.
    // `source`: what the action was made on (a control, a window, a timer), for the observer.
    void action(const std::function<void()>& fn, const ui::Component* source = nullptr);
    void afterAction();
    bool handleKey(Binding* b, QKeyEvent* e);
    // The model's focus follows a widget's (a focus event, or a press on a widget that takes
    // it); false when an exit refused it or placed the focus elsewhere itself (Qt's focus is
    // put back afterwards). OUT placed: the exit placed the focus itself, it did not refuse.
    bool handleFocus(Binding* b, bool focusEvent = false, bool* placed = nullptr);
    // The control whose focus was refused, until Qt's focus is put back (its focus events
    // meanwhile refuse without running the exit again); the control whose click's focus
    // event was refused, for the press that follows it.
    ui::Control* refocusPending = nullptr;
    ui::Control* pressRefused = nullptr;
    // a button whose press follows a field's exit that placed the focus elsewhere: clicked at once
    ui::Control* clickPlaced = nullptr;
    // Alt+letter: the control whose caption marks the letter with '&'.
    bool runMnemonic(ui::Form* f, int vk);
    void focusWidgetOf(ui::Form* f);
    void closeRequested(ui::Form* f);
    void checkModal();

    // Dialogs.
    QWidget* dialogParent() const;
    int execDialog(QWidget* dlg, const std::function<int()>& exec);
    QMenu* buildMenu(const std::vector<ui::MenuItem*>& items, QWidget* parent);
    // Frees the binding and widget of a component that goes.
    void letGo(ui::Component& c);
};

} // namespace qt
