// One binding per control kind: creates the widget, mirrors the model into it and turns
// the user's input into the model's own actions.
#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCalendarWidget>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QStyle>
#include <QStyleOption>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <unordered_map>
#include <cmath>
#include <limits>

#include "platform/rtl/Format.h"
#include "platform/data/Dataset.h"
#include "platform/qt/QtImpl.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Text.h"

namespace qt {

namespace {
// The model's font when a window sets nothing. applyLook compares against it to tell what the
// window changed.
const ui::Font kDefaultFont{};

// The keys that move or delete inside a field. The bindings build their nativeKey answers on this
// set: a key they accept is left to the Qt widget, the others go through the model.
bool navKey(int vk) {
    return vk == ui::key::Left || vk == ui::key::Right || vk == ui::key::Up || vk == ui::key::Down ||
           vk == ui::key::Home || vk == ui::key::End || vk == ui::key::PageUp || vk == ui::key::PageDown ||
           vk == ui::key::Delete || vk == ui::key::Back || vk == ui::key::Insert;
}

QString chText(char32_t ch) { return qs(ui::text::encode(ch)); }

// The time of day is dropped; Qt's calendar takes the date alone.
QDate qdate(rtl::DateTime d) {
    int y = 0, m = 0, day = 0;
    d.decodeDate(y, m, day);
    return QDate(y, m, day);
}
} // namespace

// ---- base

Binding::~Binding() = default;

// The general case leaves movement to the widget but keeps the deleting keys and Insert for the
// model. Kinds whose widget edits the text itself override this.
bool Binding::nativeKey(int vk) const { return navKey(vk) && vk != ui::key::Delete && vk != ui::key::Back && vk != ui::key::Insert; }

QSize Binding::preferred() const {
    QSize s = w ? w->sizeHint() : QSize(80, 22);
    // A widget without a size hint answers -1 by -1; the floor of 24 by 18 keeps such a control
    // visible and clickable.
    return QSize(std::max(s.width(), 24), std::max(s.height(), 18));
}

void Binding::pullCommon(ui::Prop p) {
    // Other stands for a full refresh, so each property below is mirrored then. A named property
    // touches just its own part.
    bool all = p == ui::Prop::Other;
    if (all || p == ui::Prop::Enabled) w->setEnabled(c->enabled());
    // Windows are shown by other means, and a tab page's visibility belongs to its tab widget:
    // setVisible on either would work against whoever manages it.
    if ((all || p == ui::Prop::Visible) && !w->isWindow() && !c->isA<ui::TabSheet>()) w->setVisible(c->visible());
    if (all || p == ui::Prop::Hint) w->setToolTip(qs(c->hint()));
    if (all || p == ui::Prop::Font || p == ui::Prop::Color) applyLook();
    // Focus is not part of the full refresh, or mirroring a control again would pull the focus out
    // of the field in use. A window not yet visible is left alone as well.
    if (p == ui::Prop::Focus && c->focused() && w->window()->isVisible()) {
        w->setFocus(Qt::OtherFocusReason);
        focusGiven();
    }
}

void Binding::pull(ui::Prop p) { pullCommon(p); }

void Binding::faults(std::vector<std::string>& out) const {
    // Visibility is asked relative to the window, so the check also works before the window itself
    // is on the screen.
    if (!showsCaption() || !w || !w->isVisibleTo(w->window())) return;
    // Two pixels of tolerance: a caption needing 80 passes at a width of 78 and is reported at 77.
    if (w->width() + 2 < captionWidth()) out.push_back("botão cortado: \"" + ss(stripMnemonic(qs(c->caption()))) + "\"");
}

// Font and colours over the style's own: only what the window changed.
void Binding::applyLook() {
    const ui::Font& f = c->font();
    ui::Color col = c->color();
    bool bg = col != ui::clDefault && col != ui::clWindow && col != ui::clBtnFace && col != ui::clNone;
    // A control that has once been styled is always worked through again. Otherwise a font or
    // colour set back to the default would keep its earlier look on the widget.
    if (f == kDefaultFont && !bg && !styled) return;
    styled = true;
    // Starts from the style's font for this kind of widget, not from the widget's present font, so
    // that repeated calls do not pile changes on one another.
    QFont q = QApplication::font(w);
    if (f.name != kDefaultFont.name) setFamily(q, f.name);
    // The size is applied as a ratio, so the style's own size still counts. With a model default
    // of 8, a window asking for 12 on a 10-point style gets 15 points. A font set in pixels
    // reports no point size and is left alone.
    if (f.size > 0 && f.size != kDefaultFont.size && q.pointSizeF() > 0) q.setPointSizeF(q.pointSizeF() * f.size / kDefaultFont.size);
    q.setBold(f.style & ui::fsBold);
    q.setItalic(f.style & ui::fsItalic);
    q.setUnderline(f.style & ui::fsUnderline);
    q.setStrikeOut(f.style & ui::fsStrikeOut);
    w->setFont(q);
    // Built from the style's palette again for the same reason as the font: a colour no longer
    // asked for disappears.
    QPalette pal = QApplication::palette(w);
    if (f.color != kDefaultFont.color)
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, qcolor(f.color));
    if (bg)
        for (auto role : {QPalette::Base, QPalette::Window}) pal.setColor(role, qcolor(col));
    w->setPalette(pal);
    // Without the fill, a widget that paints no background itself, such as a label, would ignore
    // the colour set above.
    w->setAutoFillBackground(bg);
}

namespace {

// An unchecked cast. It holds because makeBinding chooses the binding class by the control's kind;
// a binding created for some other kind must not use it.
template <class T> T* as(ui::Control* c) { return static_cast<T*>(c); }

// ---- containers

class FormB : public Binding {
public:
    using Binding::Binding;
    // The children live in this box and not in the window itself, so the menu bar can take its own
    // space in the layout above them.
    Box* box = nullptr;
    QMenuBar* bar = nullptr;
    QSize requested;              // the last size the renderer gave the window
    bool shown = false;           // laid out for its opening
    bool userSized = false;       // the clerk gave it another size
    void setWindowSize(QSize s) override {
        // Noted before the resize, so that the resize event it causes compares equal in resized()
        // and is not taken for the clerk's doing.
        requested = s;
        shown = true;
        w->resize(s);
    }
    void resized(QSize now) override {
        // After a request for 800 by 600, an event with 900 by 600 on the visible window marks it
        // as sized by hand. From then on pull() no longer makes it smaller.
        if (shown && requested.isValid() && now != requested && w->isVisible()) userSized = true;
    }
    QWidget* create() override {
        auto* win = new QWidget(nullptr, Qt::Window);
        auto* lay = new QVBoxLayout(win);
        // No margins and no spacing, so that a position inside the box is also the position below
        // the menu bar.
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        box = new Box(d, c, win);
        lay->addWidget(box);
        return win;
    }
    Box* host() override { return box; }
    // The bar's menus with the model items they were built from, in order. syncMenu compares these
    // pointers with the model's list to decide whether the bar must be built anew.
    std::vector<std::pair<QMenu*, ui::MenuItem*>> titles;
    // The menu bar follows the main menu: built again when its items changed.
    void syncMenu() {
        auto* f = as<ui::Form>(c);
        // Null when the form has no main menu. Then nothing matches below, and a bar left from
        // before is removed without a successor.
        const std::vector<ui::MenuItem*>* items = f->mainMenu() ? &f->mainMenu()->items() : nullptr;
        bool same = items && items->size() == titles.size();
        for (size_t i = 0; same && i < titles.size(); ++i) same = titles[i].second == (*items)[i];
        if (bar && !same) {
            // The layout lets go of the bar before it is deleted, and the titles go with it
            // because their menus belong to the bar.
            static_cast<QVBoxLayout*>(w->layout())->setMenuBar(nullptr);
            delete bar;
            bar = nullptr;
            titles.clear();
        }
        if (items && !bar) {
            bar = new QMenuBar(w);
            for (ui::MenuItem* it : f->mainMenu()->items()) {
                QMenu* m = bar->addMenu(qs(it->caption()));
                titles.push_back({m, it});
                // Each menu is filled when it is about to open, not when the bar is built, so its
                // entries show the model's state of that moment.
                QObject::connect(m, &QMenu::aboutToShow, ctx.get(), [this, m, it] {
                    m->clear();
                    QMenu* fresh = d->buildMenu(it->items(), m);
                    // The entries are built in a menu of their own and then handed over; they are
                    // given the opening menu as parent so that they belong to the menu that shows
                    // them.
                    for (QAction* a : fresh->actions()) {
                        a->setParent(m);
                        m->addAction(a);
                    }
                });
                // A title without entries has nothing to drop down, so a click on the title itself
                // is the item's command.
                if (it->items().empty())
                    QObject::connect(m->menuAction(), &QAction::triggered, ctx.get(), [this, it] { d->action([it] { it->userClick(); }); });
            }
            static_cast<QVBoxLayout*>(w->layout())->setMenuBar(bar);
        }
        // Caption, visibility and enabled state are mirrored on each call, as they may change
        // while the list of items stays the same and the bar is kept.
        for (auto& [m, it] : titles) {
            if (m->title() != qs(it->caption())) m->setTitle(qs(it->caption()));
            m->menuAction()->setVisible(it->visible);
            m->setEnabled(it->enabled);
        }
    }
    void pull(ui::Prop p) override {
        auto* f = as<ui::Form>(c);
        // the title bar shows the caption without the blanks around it ("Pesquisa ")
        if (p == ui::Prop::Other || p == ui::Prop::Text) {
            QString title = qs(f->caption()).trimmed();
            // A caption that is empty or all blanks becomes a single blank, so the title given to
            // the window is not empty.
            w->setWindowTitle(title.isEmpty() ? QString(" ") : title);
        }
        // a borderless window (the error dialog) has no title bar
        if (p == ui::Prop::Other && !w->isVisible())
            w->setWindowFlag(Qt::FramelessWindowHint, f->borderStyle == ui::BorderStyle::None);
        // The state is applied to a visible window only, and only when it differs, so an ordinary
        // refresh does not make the window manager act.
        if (p == ui::Prop::Other && w->isVisible()) {
            Qt::WindowStates st = f->windowState() == ui::WindowState::Maximized   ? Qt::WindowMaximized
                                  : f->windowState() == ui::WindowState::Minimized ? Qt::WindowMinimized
                                                                                   : Qt::WindowNoState;
            if (w->windowState() != st) w->setWindowState(st);
        }
        if (p == ui::Prop::Other || p == ui::Prop::Enabled) w->setEnabled(c->enabled());
        if (p == ui::Prop::Other || p == ui::Prop::Items) syncMenu();
        if (p == ui::Prop::Bounds || p == ui::Prop::Other) {
            // the size the code gives, never below what shows the controls nor, once the clerk
            // sized the window, below his size
            if (f->width() > 0 || f->height() > 0) {
                // A side the model leaves at zero keeps the window's present one: width 0 with
                // height 400 changes the height alone.
                QSize want(f->width() > 0 ? f->width() : w->width(), f->height() > 0 ? f->height() : w->height());
                // The larger of the two is taken side by side: a wish for 700 by 500 on a window
                // dragged to 600 by 650 gives 700 by 650.
                if (userSized) want = want.expandedTo(w->size());
                if (shown) {
                    // what shows the controls, within the screen
                    QSize most = d->largestWindow();
                    // The contents may widen the window up to the screen's limit: a wish of 700
                    // with contents of 900 on a limit of 1280 gives 900, and contents of 1500 give
                    // 1280. The width is settled first because the height needed is computed from
                    // it.
                    want.setWidth(std::max(want.width(), std::min(d->contentWidth(f), most.width())));
                    want.setHeight(std::max(want.height(), std::min(d->contentHeight(*f, this, want.width(), true), most.height())));
                }
                // A maximized window keeps its size. An equal size is skipped, so that the record
                // of the last request is not renewed for nothing.
                if (want != w->size() && f->windowState() != ui::WindowState::Maximized) setWindowSize(want);
            }
            // With both coordinates at zero the window is not moved and stays where it was put.
            if (f->left() > 0 || f->top() > 0) w->move(f->left(), f->top());
        }
        if (p == ui::Prop::Other || p == ui::Prop::Color) {
            if (c->color() != ui::clDefault && c->color() != ui::clBtnFace) {
                // Starts from the window's present palette and changes the background alone. The
                // default colours are not applied, so the style's background stays.
                QPalette pal = w->palette();
                pal.setColor(QPalette::Window, qcolor(c->color()));
                w->setPalette(pal);
                w->setAutoFillBackground(true);
            }
        }
        // Just these three go to the common part. The form has dealt with caption, enabled state
        // and colour above in its own way, and its visibility is not mirrored from here.
        if (p == ui::Prop::Focus || p == ui::Prop::Font || p == ui::Prop::Hint) pullCommon(p);
    }
};

class PanelB : public Binding {
public:
    using Binding::Binding;
    Box* box = nullptr;
    QWidget* create() override {
        box = new Box(d, c);
        // Checked at run time because this binding also serves tool bars and the kinds makeBinding
        // does not know; for those the cast gives null and no bevel is drawn.
        auto* pn = dynamic_cast<ui::Panel*>(c);
        if (pn && pn->bevel) box->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        if (c->isA<ui::ToolBar>()) box->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
        return box;
    }
    Box* host() override { return box; }
    void pull(ui::Prop p) override {
        // a panel shows its caption in the middle, under its controls
        if ((p == ui::Prop::Other || p == ui::Prop::Text) && c->isA<ui::Panel>()) {
            // The label is made with the first caption that is not empty, so a panel without one
            // carries no extra widget. Lowering it keeps it from covering the panel's controls.
            if (!c->caption().empty() && !box->caption) {
                box->caption = new QLabel(box);
                box->caption->setAlignment(Qt::AlignCenter);
                box->caption->lower();
            }
            if (box->caption) {
                // A caption emptied later hides the label instead of deleting it. The rectangle is
                // taken anew here, inside the panel's frame.
                box->caption->setText(qs(c->caption()));
                box->caption->setVisible(!c->caption().empty());
                box->caption->setGeometry(box->contentsRect());
            }
        }
        pullCommon(p);
    }
};

class GroupBoxB : public Binding {
public:
    using Binding::Binding;
    QGroupBox* g = nullptr;
    Box* box = nullptr;
    QWidget* create() override {
        g = new QGroupBox;
        auto* lay = new QVBoxLayout(g);
        lay->setContentsMargins(2, 2, 2, 2);
        // The children are placed in this inner box, so their coordinates start below the group's
        // title and inside its frame.
        box = new Box(d, c, g);
        lay->addWidget(box);
        return g;
    }
    Box* host() override { return box; }
    int chromeHeight() const override { return 26; }
    void pull(ui::Prop p) override {
        if (p == ui::Prop::Other || p == ui::Prop::Text) g->setTitle(qs(c->caption()));
        pullCommon(p);
    }
};

class BevelB : public Binding {
public:
    using Binding::Binding;
    QWidget* create() override {
        // One look for this kind, a sunken horizontal line; no property of the model changes its
        // shape here.
        auto* f = new QFrame;
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    }
    QSize preferred() const override { return QSize(100, 6); }
};

class TabSheetB : public Binding {
public:
    using Binding::Binding;
    Box* box = nullptr;
    QWidget* create() override { return box = new Box(d, c); }
    Box* host() override { return box; }
    // A QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
    // grandparent. Before the page is added there is none and the answer is null.
    QTabWidget* tabs() const { return box ? qobject_cast<QTabWidget*>(box->parentWidget() ? box->parentWidget()->parentWidget() : nullptr) : nullptr; }
    void pull(ui::Prop p) override {
        if (QTabWidget* t = tabs()) {
            // Caption and visibility belong to the tab, which is found by its page. A pull made
            // before the page was added finds no tab; PageControlB::adopt pulls once more after
            // adding it.
            int i = t->indexOf(box);
            if (i >= 0) {
                if (p == ui::Prop::Other || p == ui::Prop::Text) t->setTabText(i, qs(c->caption()));
                if (p == ui::Prop::Other || p == ui::Prop::Visible) t->setTabVisible(i, as<ui::TabSheet>(c)->tabVisible());
            }
        }
        // Visibility has been given to the tab above; passing it on would reach the page widget,
        // which the tab widget shows and hides by itself.
        if (p != ui::Prop::Visible) pullCommon(p);
    }
};

class PageControlB : public Binding {
public:
    using Binding::Binding;
    QTabWidget* t = nullptr;
    QWidget* create() override {
        t = new QTabWidget;
        // Qt sends this signal for changes made by code as well as by the user. The pushing flag
        // tells them apart: while it is set, the change came from the model and must not be sent
        // back to it.
        QObject::connect(t, &QTabWidget::currentChanged, ctx.get(), [this](int i) {
            if (pushing) return;
            auto* pc = as<ui::PageControl>(c);
            Binding* pb = d->byWidget.value(t->widget(i), nullptr);
            // A page already active in the model is no change. This also stops the exchange after
            // the model's answer has been mirrored.
            if (!pb || pb->c == pc->activePage()) return;
            auto* sheet = as<ui::TabSheet>(pb->c);
            d->action([pc, sheet] { pc->selectPage(sheet); });
            // The model may have kept another page, so the active one is read back and the tab
            // returns to it. The control may be gone once the action has run, hence the test
            // first.
            if (c) pullActive();
        });
        return t;
    }
    int chromeHeight() const override { return 34; }
    // Wide enough to show the whole row of tabs, so that no scroll arrows are needed.
    int contentWidth() const override { return t->tabBar()->sizeHint().width() + 8; }
    void adopt(Binding* child) override {
        if (!child->c->isA<ui::TabSheet>()) return;
        // Adding the first page makes it the current one and emits currentChanged. Without the
        // flag, building the window would look like the user choosing that page.
        pushing = true;
        if (t->indexOf(child->w) < 0) t->addTab(child->w, qs(child->c->caption()));
        pushing = false;
        // The order matters: the tab exists now, so the child's full pull can set its caption and
        // visibility, and the active page is chosen after that.
        child->pull(ui::Prop::Other);
        pullActive();
    }
    void pullActive() {
        auto* pc = as<ui::PageControl>(c);
        Binding* ab = pc->activePage() ? d->bindingOf(pc->activePage()) : nullptr;
        // The flag's former value is put back rather than false, because this may run inside
        // another push. Clearing it here would end the outer one early and let its signals through
        // as user input.
        bool was = pushing;
        pushing = true;
        if (ab && ab->w && t->currentWidget() != ab->w) t->setCurrentWidget(ab->w);
        pushing = was;
    }
    void pull(ui::Prop p) override {
        if (p == ui::Prop::Other || p == ui::Prop::ActivePage) pullActive();
        pullCommon(p);
    }
};

// ---- simple controls

Qt::Alignment qalign(ui::TextAlign a);

class LabelB : public Binding {
public:
    using Binding::Binding;
    QLabel* l = nullptr;
    const ui::Label* lb() const { return as<ui::Label>(c); }
    QString full;   // the caption as the model has it; the label may show it shortened
    QWidget* create() override {
        l = new QLabel;
        // Captions are data, not markup: Qt would otherwise guess, and could take a text with tags
        // in it for HTML.
        l->setTextFormat(Qt::PlainText);
        return l;
    }
    // The '&' of a caption marks the focus control's key; without one it is not shown.
    void showText() {
        QString t = qs(c->caption());
        if (!l->buddy()) t = stripMnemonic(t);
        // Compared with the model's caption as last shown, not with the label's own text, which
        // fit() may have shortened. An unchanged caption is not measured again.
        if (full == t) return;
        full = t;
        l->setText(t);
        fit();
    }
    void pull(ui::Prop p) override {
        if (p == ui::Prop::Other || p == ui::Prop::Text) showText();
        // The font is applied before fit() runs, because fit() measures with the label's own font.
        pullCommon(p);
        if (p == ui::Prop::Font) fit();
        if (p == ui::Prop::Other) refresh();
    }
    // The label keeps the width its window gives it unless its text is cut: then it takes the
    // room up to the next control, and a text still longer is drawn condensed. Nothing else
    // moves.
    void place(const QRect& g, int room) override {
        given = g;
        room_ = room;
        fit();
    }
    void fit() {
        // Until the window has placed the label there is no width to fit into; place() calls this
        // again with one.
        if (given.isNull()) return;
        // A wrapping label keeps the rectangle it was given and breaks its lines inside it. Single
        // line breaks of either old form become "\n", and nothing is condensed or shortened.
        if (lb()->wordWrap()) {
            QString t = full;
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
            l->setWordWrap(true);
            l->setAlignment(qalign(lb()->alignment()) | Qt::AlignVCenter);
            if (l->text() != t) l->setText(t);
            l->setToolTip(qs(c->hint()));
            l->setGeometry(given);
            return;
        }
        QFont f = l->font();
        // Measured at normal width first. A font condensed by an earlier call would otherwise stay
        // condensed after a shorter text or a wider place made that needless.
        f.setStretch(QFont::Unstretched);
        int need = QFontMetrics(f).horizontalAdvance(full) + 1;
        // With 60 given, a text of 90 and room for 80 the label becomes 80 wide; with room for 50
        // it stays at 60, never below the given width. A text of 50 leaves it at 60.
        int wdt = need > given.width() ? std::max(given.width(), std::min(need, room_)) : given.width();
        // Two narrower forms are tried in turn, and the first that fits is kept. When even the
        // last does not, it stays in use for the shortened text below.
        for (int stretch : {QFont::SemiCondensed, QFont::Condensed}) {
            if (need <= wdt) break;
            f.setStretch(stretch);
            need = QFontMetrics(f).horizontalAdvance(full) + 1;
        }
        if (l->font().stretch() != f.stretch()) l->setFont(f);
        // a text that no room holds ends in "…", whole in its hint
        const bool cabe = need <= wdt;
        // One pixel less than the width, matching the extra pixel that the measurement above adds.
        const QString shown = cabe ? full : QFontMetrics(f).elidedText(full, Qt::ElideRight, wdt - 1);
        if (l->text() != shown) l->setText(shown);
        // The control's own hint gives way to the full text as long as the label shows it
        // shortened, and comes back when the text fits again.
        l->setToolTip(cabe ? qs(c->hint()) : full);
        l->setGeometry(QRect(given.topLeft(), QSize(wdt, given.height())));
    }
    // A text cut at the label's present width (one that ends in "…" for want of any room is
    // whole in its hint).
    void faults(std::vector<std::string>& out) const override {
        // Wrapped labels are left out, since their text may be wider than the label by design.
        // What is measured is the text as shown, after any shortening.
        if (!w || !w->isVisibleTo(w->window()) || l->text().isEmpty() || lb()->wordWrap()) return;
        if (l->fontMetrics().horizontalAdvance(l->text()) > l->width() + 2)
            out.push_back("rótulo cortado: \"" + ss(l->text()) + "\"");
    }
    QRect given;
    int room_ = 0;
    // An empty label (a description a lookup fills later) keeps room for a name; a data-aware
    // one for its field's width.
    QSize preferred() const override {
        QFontMetrics fm = l->fontMetrics();
        if (lb()->wordWrap()) {   // its longest line, up to a width that reads well
            QString t = qs(c->caption());
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
            int wdt = 8;
            // The widest paragraph decides the width, up to 480 pixels. The height is then what
            // the text takes when wrapped at that width: one paragraph of 1200 pixels gets 480 and
            // three lines or more.
            for (const QString& linha : t.split(QChar('\n'))) wdt = std::max(wdt, fm.horizontalAdvance(linha) + 4);
            wdt = std::min(wdt, 480);
            QRect r = fm.boundingRect(QRect(0, 0, wdt, 10000), Qt::TextWordWrap, t);
            return QSize(wdt, std::max(r.height() + 4, 18));
        }
        int wdt = fm.horizontalAdvance(stripMnemonic(qs(c->caption()))) + 4;
        int chars = c->caption().empty() ? 25 : 0;
        if (auto* db = dynamic_cast<const ui::DbLabel*>(c)) {
            data::Field* f = db->field();
            // The field's display width counts in characters and is held between 6 and 40, so a
            // field of 200 asks for room for 40. Without a field the label asks for 25.
            chars = f ? std::clamp(f->displayWidth(), 6, 40) : 25;
        }
        wdt = std::max(wdt, fm.averageCharWidth() * chars);
        return QSize(std::max(wdt, 8), std::max(l->sizeHint().height(), 18));
    }
    void refresh() override {
        auto* lb = as<ui::Label>(c);
        // The control the label points to may get its widget after the label does, so the link is
        // tried again on each refresh until it succeeds.
        if (lb->focusControl && !l->buddy())
            if (Binding* b = d->bindingOf(lb->focusControl); b && b->w) l->setBuddy(b->w);
        // Runs after the link is set, because having a buddy decides whether the "&" is kept as a
        // key mark or removed.
        showText();
    }
};

Qt::Alignment qalign(ui::TextAlign a) {
    return a == ui::TextAlign::Center ? Qt::AlignHCenter : a == ui::TextAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
}

class EditB : public Binding {
public:
    using Binding::Binding;
    QLineEdit* e = nullptr;
    ui::Edit* edit() const { return as<ui::Edit>(c); }
    bool masked() const { return !edit()->editMask().empty(); }
    QWidget* create() override {
        e = new QLineEdit;
        // Qt sends textEdited for the user's typing and not for setText, so the text that syncText
        // writes does not come back through here.
        QObject::connect(e, &QLineEdit::textEdited, ctx.get(), [this](const QString& t) {
            if (pushing) return;
            std::string s = ss(t);
            d->action([this, s] { edit()->setText(s); });
            // The model may have altered or refused what was typed; its version replaces the
            // widget's text.
            if (c) syncText();
        });
        return e;
    }
    // A masked field's characters go to the model, which knows the positions of the mask; the
    // widget then shows the result.
    bool nativeChars() const override { return !masked(); }
    bool nativeKey(int vk) const override {
        // With a mask, just the caret moves are left to the widget. Delete and Back must reach the
        // model, or they would remove the fixed characters too.
        if (masked()) return vk == ui::key::Left || vk == ui::key::Right || vk == ui::key::Home || vk == ui::key::End;
        return navKey(vk);
    }
    void focusGiven() override {
        if (edit()->autoSelect) e->selectAll();
    }
    void insertChar(char32_t ch) override {
        // Inserting through the line edit counts as an edit for Qt. The flag keeps that signal
        // from sending the text to the model as a user action; it is set directly two lines below.
        pushing = true;
        e->insert(chText(ch));
        pushing = false;
        edit()->setText(ss(e->text()));
        syncText();
    }
    void syncText() {
        QString shown = qs(masked() ? edit()->editText() : edit()->text());
        // Setting an equal text would still move the caret to the end and clear the undo history.
        if (e->text() == shown) return;
        bool was = pushing;
        pushing = true;
        // setText puts the caret at the end, so it is put back where it was, within the new text:
        // from position 8 in a text now 5 long it goes to 5.
        int pos = e->cursorPosition();
        e->setText(shown);
        e->setCursorPosition(std::min<int>(pos, int(shown.size())));
        pushing = was;
    }
    void pull(ui::Prop p) override {
        bool all = p == ui::Prop::Other;
        if (all || p == ui::Prop::Text || p == ui::Prop::Value) syncText();
        if (all || p == ui::Prop::ReadOnly) e->setReadOnly(c->readOnly());
        if (all) {
            e->setEchoMode(edit()->passwordChar() ? QLineEdit::Password : QLineEdit::Normal);
            // 32767 is the line edit's own default limit. A masked field is not limited here, as
            // its mask governs the length.
            e->setMaxLength(edit()->maxLength() > 0 && !masked() ? edit()->maxLength() : 32767);
            // The validator is made once, and the line edit owns it. An empty text passes, since
            // the pattern allows no digits at all.
            if (edit()->numbersOnly() && !e->validator())
                e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
            e->setAlignment(qalign(edit()->alignment()) | Qt::AlignVCenter);
            e->setFrame(edit()->border);
        }
        pullCommon(p);
    }
    QSize preferred() const override {
        // A masked field is measured by its shown text plus two characters, decoded so that
        // letters are counted and not bytes. Otherwise the maximum length counts up to 40, so 100
        // asks for 40, and a field without a limit gets room for 16.
        int chars = masked() ? int(ui::text::decode(edit()->editText()).size()) + 2 : (edit()->maxLength() > 0 ? std::min(edit()->maxLength(), 40) : 16);
        int wdt = std::max(60, e->fontMetrics().averageCharWidth() * chars + 12);
        return QSize(wdt, e->sizeHint().height());
    }
};

class MemoB : public Binding {
public:
    using Binding::Binding;
    QTextEdit* t = nullptr;
    int caretToEnd = 0;   // the memo's requests already carried out
    ui::Memo* memo() const { return as<ui::Memo>(c); }
    QWidget* create() override {
        t = new QTextEdit;
        t->setAcceptRichText(false);
        // Unlike a line edit's textEdited, this signal also follows changes made by code, so each
        // place that writes the text for the model must set the flag first.
        QObject::connect(t, &QTextEdit::textChanged, ctx.get(), [this] {
            if (pushing) return;
            // Cut before the text is read, so that the model receives what the widget is left
            // with.
            keepToMaxLength();
            std::string s = ss(t->toPlainText());
            d->action([this, s] { memo()->setText(s); });
        });
        return t;
    }
    // What goes past the memo's maximum length is not taken.
    void keepToMaxLength() {
        int max = memo()->maxLength();
        QString plain = t->toPlainText();
        if (max <= 0 || plain.size() <= max) return;
        // setPlainText emits textChanged again; with the flag set, that inner call returns at once
        // instead of starting a second action.
        bool was = pushing;
        pushing = true;
        QTextCursor cur = t->textCursor();
        // With a limit of 10 and the caret at 12 after pasting, it is put at 10. Replacing the
        // text alone would throw it back to the start.
        int pos = std::min<int>(cur.position(), max);
        t->setPlainText(plain.left(max));
        cur = t->textCursor();
        cur.setPosition(pos);
        t->setTextCursor(cur);
        pushing = was;
    }
    bool nativeChars() const override { return true; }
    bool nativeKey(int vk) const override { return navKey(vk); }
    void insertChar(char32_t ch) override {
        // The flag is left alone here on purpose of the path taken: textChanged fires, cuts the
        // text to its limit and carries it to the model.
        t->insertPlainText(chText(ch));
    }
    // One coloured or bold line is enough to show the whole memo as HTML; otherwise plain text is
    // used.
    bool rich() const {
        for (int i = 0; i < memo()->lineCount(); ++i)
            if (memo()->lineColor(i) != ui::clDefault || memo()->lineBold(i)) return true;
        return false;
    }
    void syncText() {
        QString plain = qs(memo()->text());
        // The widget returns its lines joined by "\n", so the model's text is brought to the same
        // form before comparing.
        plain.replace("\r\n", "\n");
        // A memo with coloured or bold lines is filled again even when its text is equal, because
        // the comparison does not see a changed colour.
        if (t->toPlainText() == plain && !rich()) return;
        bool was = pushing;
        pushing = true;
        if (rich()) {
            QString html;
            for (int i = 0; i < memo()->lineCount(); ++i) {
                // Escaped first and tagged afterwards, so that "<" or "&" in a line shows as
                // written and just the tags added here are markup.
                QString line = qs(memo()->lines()[size_t(i)]).toHtmlEscaped();
                if (memo()->lineBold(i)) line = "<b>" + line + "</b>";
                if (memo()->lineColor(i) != ui::clDefault) line = QStringLiteral("<span style=\"color:%1\">%2</span>").arg(qcolor(memo()->lineColor(i)).name(), line);
                html += (i ? "<br>" : "") + line;
            }
            // runs of blanks kept, as the columns of a log need them; long lines wrap unless told not to
            t->setHtml(QStringLiteral("<div style=\"white-space:%1\">").arg(memo()->wordWrap ? "pre-wrap" : "pre") +
                       html + "</div>");
            t->moveCursor(QTextCursor::End);
        } else {
            t->setPlainText(qs(memo()->text()));
        }
        pushing = was;
    }
    void pull(ui::Prop p) override {
        bool all = p == ui::Prop::Other;
        if (all || p == ui::Prop::Text || p == ui::Prop::Lines) syncText();
        if (all || p == ui::Prop::ReadOnly) t->setReadOnly(c->readOnly());
        if (all) {
            t->setLineWrapMode(memo()->wordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
            t->setFrameShape(memo()->border ? QFrame::StyledPanel : QFrame::NoFrame);
        }
        if (all || p == ui::Prop::Text || p == ui::Prop::Lines) {
            // Every paragraph, also those the text just replaced.
            QTextCursor cur = t->textCursor();
            // Qt aligns the paragraphs the selection covers, so everything is selected for a
            // moment and the caret then returns to where it was.
            t->selectAll();
            t->setAlignment(qalign(memo()->alignment()));
            t->setTextCursor(cur);
        }
        // The model counts its requests, so each new count is acted on once, whichever property
        // was pulled. It comes after the text was set, so the end is that of the new text; several
        // requests between two pulls make one move.
        if (memo()->caretToEndRequests() != caretToEnd) {
            caretToEnd = memo()->caretToEndRequests();
            t->moveCursor(QTextCursor::End);
        }
        pullCommon(p);
    }
    QSize preferred() const override { return QSize(300, 120); }
};

// Numbers are typed through the model (its own editing and format).
class NumberEditB : public Binding {
public:
    using Binding::Binding;
    QLineEdit* e = nullptr;
    QWidget* create() override {
        e = new QLineEdit;
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }
    // The widget just moves its caret. Digits, Delete and Back go to the model, whose text comes
    // back through pull().
    bool nativeKey(int vk) const override { return vk == ui::key::Left || vk == ui::key::Right || vk == ui::key::Home || vk == ui::key::End; }
    void pull(ui::Prop p) override {
        bool all = p == ui::Prop::Other;
        // The text is read again on a change of focus too, so that a form the model uses just
        // while editing is shown then.
        if (all || p == ui::Prop::Text || p == ui::Prop::Value || p == ui::Prop::Focus) {
            QString s = qs(c->text());
            if (e->text() != s) e->setText(s);
        }
        if (all || p == ui::Prop::ReadOnly) e->setReadOnly(c->readOnly());
        if (all) e->setAlignment(qalign(as<ui::NumberEdit>(c)->alignment()) | Qt::AlignVCenter);
        pullCommon(p);
    }
    void refresh() override { pull(ui::Prop::Text); }
    QSize preferred() const override { return QSize(100, e->sizeHint().height()); }
};

// Dates are typed through the model (its positions and its check on leaving); the button
// beside them drops a calendar down.
class DateEditB : public Binding {
public:
    using Binding::Binding;
    QLineEdit* e = nullptr;
    QCheckBox* check = nullptr;
    QToolButton* pick = nullptr;
    ui::DateEdit* de() const { return as<ui::DateEdit>(c); }
    QWidget* create() override {
        // The control's widget is this outer one; the line edit, the check box and the button sit
        // inside it, and the last two exist only when the model asks for them.
        auto* outer = new QWidget;
        auto* lay = new QHBoxLayout(outer);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(1);
        if (de()->showCheckBox) {
            check = new QCheckBox(outer);
            lay->addWidget(check);
            // The clicked signal comes from the user's click and not from setChecked, so the tick
            // that syncText sets starts no action.
            QObject::connect(check, &QCheckBox::clicked, ctx.get(), [this](bool on) {
                if (pushing) return;
                d->action([this, on] { de()->setChecked(on); });
                if (c) pull(ui::Prop::Checked);
            });
        }
        e = new QLineEdit(outer);
        lay->addWidget(e, 1);
        if (de()->showDate) {
            pick = new QToolButton(outer);
            pick->setArrowType(Qt::DownArrow);
            // The button takes no focus, so opening the calendar does not count as leaving the
            // date field.
            pick->setFocusPolicy(Qt::NoFocus);
            lay->addWidget(pick);
            QObject::connect(pick, &QToolButton::clicked, ctx.get(), [this] { dropCalendar(); });
        }
        return outer;
    }
    void dropCalendar() {
        if (c->readOnly() || !c->enabled()) return;
        // The menu lives on the stack until its exec returns. The handler below may hold a
        // reference to it, because the calendar is a child of the menu and goes with it.
        QMenu menu(pick);
        auto* cal = new QCalendarWidget(&menu);
        if (de()->date()) cal->setSelectedDate(qdate(*de()->date()));
        auto* wa = new QWidgetAction(&menu);
        wa->setDefaultWidget(cal);
        menu.addAction(wa);
        QObject::connect(cal, &QCalendarWidget::clicked, &menu, [this, &menu](const QDate& q) {
            rtl::DateTime day = rtl::DateTime::encodeDate(q.year(), q.month(), q.day());
            // the time of day it had stays
            double time = de()->date() ? de()->date()->value - std::floor(de()->date()->value) : 0;
            if (day.value < 0) time = -time;
            d->action([this, day, time] { de()->setDate(rtl::DateTime(day.value + time)); });
            menu.close();
        });
        // exec blocks until the menu closes, so it is run through the driver's execDialog, like a
        // dialog.
        d->execDialog(&menu, [&] {
            menu.exec(pick->mapToGlobal(QPoint(0, pick->height())));
            return 0;
        });
    }
    void syncText() {
        QString shown = qs(de()->editText());
        if (e->text() != shown) {
            bool was = pushing;
            pushing = true;
            e->setText(shown);
            // The caret goes to the first position still to be typed: in "12/__/____" that is
            // index 3. A complete date puts it at the end.
            int blank = int(shown.indexOf('_'));
            e->setCursorPosition(blank >= 0 ? blank : int(shown.size()));
            pushing = was;
        }
        if (check) {
            // Without its tick the date cannot be typed in; the text stays visible, greyed.
            check->setChecked(de()->checked());
            e->setEnabled(de()->checked());
        }
    }
    bool nativeKey(int vk) const override { return vk == ui::key::Left || vk == ui::key::Right || vk == ui::key::Home || vk == ui::key::End; }
    void refresh() override { syncText(); }
    void pull(ui::Prop p) override {
        bool all = p == ui::Prop::Other;
        if (all || p == ui::Prop::Text || p == ui::Prop::Value || p == ui::Prop::Checked) syncText();
        if (all || p == ui::Prop::ReadOnly) {
            e->setReadOnly(c->readOnly());
            if (pick) pick->setEnabled(!c->readOnly());
        }
        pullCommon(p);
    }
    QSize preferred() const override {
        // Room for 19 characters with date and time, 10 for a date alone and 5 without a date,
        // plus the width of the button and the check box where they exist.
        int chars = de()->showDate ? (de()->showTime ? 19 : 10) : 5;
        int wdt = e->fontMetrics().horizontalAdvance(QString(chars, '0')) + 16 + (pick ? 22 : 0) + (check ? 20 : 0);
        return QSize(wdt, e->sizeHint().height());
    }
};

// The renderer's icons for the glyph names of the window model.
QIcon glyphIcon(const std::string& name) {
    // Each row ties a model name to an icon of the desktop theme and to a pixmap of Qt's style.
    // The names are held by reference, so the constants they refer to have to live as long as the
    // table.
    struct Glyph {
        const std::string& name;
        const char* theme;
        QStyle::StandardPixmap fallback;
    };
    static const Glyph table[] = {
        {ui::glyph::Localizar, "edit-find", QStyle::SP_FileDialogContentsView},
        {ui::glyph::Adicionar, "go-next", QStyle::SP_ArrowRight},
        {ui::glyph::Remover, "go-previous", QStyle::SP_ArrowLeft},
        {ui::glyph::Acima, "go-up", QStyle::SP_ArrowUp},
        {ui::glyph::Abaixo, "go-down", QStyle::SP_ArrowDown},
        {ui::glyph::Gravar, "document-save", QStyle::SP_DialogSaveButton},
        {ui::glyph::Cancelar, "dialog-cancel", QStyle::SP_DialogCancelButton},
        {ui::glyph::Erro, "dialog-error", QStyle::SP_MessageBoxCritical},
        {ui::glyph::Aviso, "dialog-warning", QStyle::SP_MessageBoxWarning},
        {ui::glyph::Informacao, "dialog-information", QStyle::SP_MessageBoxInformation},
        {ui::glyph::Pergunta, "dialog-question", QStyle::SP_MessageBoxQuestion},
    };
    // without a desktop (offscreen) no theme is set: the common one when it is installed
    static const bool tema = [] {
        // Runs once in the process, on the first icon asked for. A theme already set by the
        // desktop is kept and the search paths are left alone.
        if (!QIcon::themeName().isEmpty()) return true;
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& d : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                                          QStandardPaths::LocateDirectory))
            if (!paths.contains(d)) paths << d;
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)tema;
    for (const Glyph& g : table)
        if (g.name == name) {
            // The theme's icon comes first; a name the theme lacks gives a null icon, and the
            // style's pixmap takes its place.
            QIcon i = QIcon::fromTheme(QString::fromLatin1(g.theme));
            return i.isNull() ? QApplication::style()->standardIcon(g.fallback) : i;
        }
    // An unknown or empty name gives a null icon, which the callers take to mean that there is no
    // picture.
    return {};
}

class ButtonB : public Binding {
public:
    using Binding::Binding;
    QAbstractButton* b = nullptr;
    ui::Button* btn() const { return as<ui::Button>(c); }
    QWidget* create() override {
        // The kind is fixed when the widget is made. A push button can take the focus; the tool
        // button used for the other kinds does not, so clicking it leaves the focus where it was.
        if (btn()->kind() == ui::ButtonKind::Push) {
            auto* pb = new QPushButton;
            // Keeps Qt from promoting a button to default by itself in a dialog; just the model's
            // isDefault, set in pull(), decides that.
            pb->setAutoDefault(false);
            b = pb;
        } else {
            auto* tb = new QToolButton;
            tb->setFocusPolicy(Qt::NoFocus);
            tb->setAutoRaise(btn()->flat);
            tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b = tb;
        }
        QIcon icon = glyphIcon(btn()->glyph);
        // The text-only style chosen above would hide a picture, so a tool button with an icon
        // changes to icon alone or text beside it, depending on its caption at this moment.
        if (!icon.isNull()) {
            b->setIcon(icon);
            b->setIconSize(QSize(16, 16));
            if (auto* tb = qobject_cast<QToolButton*>(b))
                tb->setToolButtonStyle(c->caption().empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        }
        QObject::connect(b, &QAbstractButton::clicked, ctx.get(), [this] {
            if (pushing) return;
            d->action([this] { btn()->userClick(); });
            // Qt has already toggled a checkable button by the time this runs. The model decides
            // which button of a group is down, so its answer is read back.
            if (c) pull(ui::Prop::Checked);
        });
        return b;
    }
    void pull(ui::Prop p) override {
        bool all = p == ui::Prop::Other;
        if (all || p == ui::Prop::Text) b->setText(qs(c->caption()));
        if (all) {
            // Must come before the checked state below, because Qt ignores setChecked on a button
            // that is not checkable.
            b->setCheckable(btn()->groupIndex != 0);
            if (auto* pb = qobject_cast<QPushButton*>(b)) pb->setDefault(btn()->isDefault);
        }
        if (all || p == ui::Prop::Checked || p == ui::Prop::Other) {
            if (b->isCheckable()) b->setChecked(btn()->down());
        }
        pullCommon(p);
    }
    bool showsCaption() const override { return !c->caption().empty(); }
    int captionWidth() const override {
        // The "&" of a key mark takes no room on the screen, so it is removed before measuring.
        int text = b->fontMetrics().horizontalAdvance(stripMnemonic(qs(c->caption())));
        int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 6;
        // The last part allows for the frame and is wider for a push button. A text of 50 pixels
        // with a 16-pixel icon asks for 50 + 22 + 18 = 90 there.
        return text + icon + (qobject_cast<QPushButton*>(b) ? 18 : 12);
    }
    QSize preferred() const override {
        QSize s = b->sizeHint();
        int wdt = std::max(s.width(), captionWidth());
        // In a tool bar the bar's button size is the least a button gets, so short captions line
        // up. A tool button elsewhere goes on to the rules below.
        if (btn()->kind() == ui::ButtonKind::Tool)
            if (auto* tb = dynamic_cast<ui::ToolBar*>(c->parent())) return QSize(std::max(wdt, tb->buttonWidth), std::max(s.height(), tb->buttonHeight));
        // a glyph alone takes a square button; so does a short caption ("...")
        if (c->caption().empty() && !b->icon().isNull()) return QSize(std::max(s.width(), s.height() + 4), std::max(s.height(), 24));
        // Characters are counted, not bytes. Up to three of them may make a button as narrow as 26
        // pixels, where a longer caption gets at least 75.
        if (ui::text::decode(c->caption()).size() <= 3) return QSize(std::max(captionWidth(), 26), s.height());
        return QSize(std::max(wdt, 75), s.height());
    }
};

class CheckBoxB : public Binding {
public:
    using Binding::Binding;
    QCheckBox* b = nullptr;
    ui::CheckBox* cb() const { return as<ui::CheckBox>(c); }
    QWidget* create() override {
        b = new QCheckBox;
        // The box has already changed its own tick when this runs. The model makes its own change
        // in userClick, and the tick is then set to whatever state it ended in.
        QObject::connect(b, &QCheckBox::clicked, ctx.get(), [this] {
            if (pushing) return;
            d->action([this] { cb()->userClick(); });
            if (c) pull(ui::Prop::Checked);
        });
        return b;
    }
    bool showsCaption() const override { return !c->caption().empty(); }
    int captionWidth() const override {
        // The size of the square and its gap are asked from the style, as they differ from one
        // style to another.
        QStyleOptionButton o;
        o.initFrom(b);
        int box = b->style()->pixelMetric(QStyle::PM_IndicatorWidth, &o, b) +
                  b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &o, b);
        return box + b->fontMetrics().horizontalAdvance(stripMnemonic(qs(c->caption()))) + 6;
    }
    QSize preferred() const override {
        QSize s = b->sizeHint();
        return QSize(std::max(s.width(), captionWidth()), s.height());
    }
    void pull(ui::Prop p) override {
        bool all = p == ui::Prop::Other;
        if (all || p == ui::Prop::Text) b->setText(qs(c->caption()));
        // Without this, Qt moves between two states alone and a click would not reach the grey
        // one.
        if (all) b->setTristate(cb()->allowGrayed);
        if (all || p == ui::Prop::Checked) {
            bool was = pushing;
            pushing = true;
            b->setCheckState(cb()->state() == ui::CheckState::Checked ? Qt::Checked
                             : cb()->state() == ui::CheckState::Grayed ? Qt::PartiallyChecked : Qt::Unchecked);
            pushing = was;
        }
        pullCommon(p);
    }
};

class RadioGroupB : public Binding {
public:
    using Binding::Binding;
    QGroupBox* g = nullptr;
    QButtonGroup* group = nullptr;
    // Copies of what the buttons were built from. refresh() compares them with the model, so
    // changes that were not announced are noticed as well.
    std::vector<std::string> shownItems;
    int shownColumns = 0;
    ui::RadioGroup* rg() const { return as<ui::RadioGroup>(c); }
    QWidget* create() override {
        g = new QGroupBox;
        new QGridLayout(g);
        group = new QButtonGroup(g);
        // The id of a button is the index of its item, given in rebuild(), so it can go to the
        // model as it is.
        QObject::connect(group, &QButtonGroup::idClicked, ctx.get(), [this](int i) {
            if (pushing) return;
            d->action([this, i] { rg()->select(i); });
            if (c) pullIndex();
        });
        return g;
    }
    std::vector<bool> shownEnabled;
    std::vector<bool> enabledItems() const {
        std::vector<bool> e;
        for (int i = 0; i < int(rg()->items().size()); ++i) e.push_back(rg()->itemEnabled(i));
        return e;
    }
    void rebuild() {
        shownItems = rg()->items();
        shownColumns = rg()->columns;
        shownEnabled = enabledItems();
        // buttons() returns a list of its own, so buttons may be removed from the group and
        // deleted while it is walked.
        for (QAbstractButton* b : group->buttons()) {
            group->removeButton(b);
            delete b;
        }
        auto* lay = static_cast<QGridLayout*>(g->layout());
        int cols = std::max(1, rg()->columns);
        // Rounded up: 5 items in 2 columns need 3 rows. Items then run down the columns, so item 3
        // stands in row 0 of column 1.
        int rows = (int(shownItems.size()) + cols - 1) / cols;
        for (int i = 0; i < int(shownItems.size()); ++i) {
            auto* rb = new QRadioButton(qs(shownItems[size_t(i)]), g);
            rb->setEnabled(shownEnabled[size_t(i)]);
            group->addButton(rb, i);
            lay->addWidget(rb, rows ? i % rows : 0, rows ? i / rows : 0);
        }
    }
    void pullIndex() {
        bool was = pushing;
        pushing = true;
        int i = rg()->itemIndex();
        // An index without a button, such as -1, means nothing is chosen, and the button still
        // checked must be cleared.
        if (QAbstractButton* b = group->button(i)) b->setChecked(true);
        else if (QAbstractButton* cb = group->checkedButton()) {
            // An exclusive group does not let its checked button be unchecked, so the rule is
            // lifted for that one change.
            group->setExclusive(false);
            cb->setChecked(false);
            group->setExclusive(true);
        }
        pushing = was;
    }
    void refresh() override {
        // The buttons are rebuilt only when something differs, since rebuilding deletes them and
        // with them the focus one may hold.
        if (shownItems != rg()->items() || shownColumns != rg()->columns || shownEnabled != enabledItems()) {
            rebuild();
            pullIndex();
        }
    }
    void pull(ui::Prop p) override {
        bool all = p == ui::Prop::Other;
        if (all || p == ui::Prop::Text) g->setTitle(qs(c->caption()));
        if (all || p == ui::Prop::Items) rebuild();
        // New buttons start unchecked, so the choice is also set again after the items were
        // rebuilt.
        if (all || p == ui::Prop::Items || p == ui::Prop::ItemIndex || p == ui::Prop::Value) pullIndex();
        pullCommon(p);
    }
    bool nativeKey(int vk) const override { return navKey(vk); }
    QSize preferred() const override { return QSize(std::max(160, g->sizeHint().width()), g->sizeHint().height()); }
};

// The open list of a combo: a row reached with the keys is picked at once, as Return picks it
// (a row under the mouse is only highlighted).
template <class View>
class PickView : public View {
public:
    // The view installs itself in the combo, which takes ownership; that is why the callers create
    // it with new and keep no pointer.
    explicit PickView(QComboBox* cb) : combo(cb) { cb->setView(this); }
    QComboBox* combo;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        QModelIndex before = this->currentIndex();
        // The list moves first, and the row before and after is compared, so keys that move
        // nothing pick nothing.
        View::keyPressEvent(e);
        QModelIndex now = this->currentIndex();
        // The combo's index changes while its list is still open. ComboBoxB's handler sees that
        // the list is visible and tells the model so. Disabled rows are passed over without being
        // picked.
        if (now.isValid() && now != before && (now.flags() & Qt::ItemIsEnabled)) combo->setCurrentIndex(now.row());
    }
};
using PickList = PickView<QListView>;

// The open list of a combo of several columns: a table with the columns' captions.
class PickTable : public PickView<QTableView> {
public:
    explicit PickTable(QComboBox* cb) : PickView<QTableView>(cb) {
        verticalHeader()->hide();
        horizontalHeader()->setStretchLastSection(true);
        // A choice is a whole row, so the highlight covers all of its columns.
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setShowGrid(false);
    }
};

// Tells when its list drops down and folds up (a pick folds it before the row is taken).
class DropBox : public QComboBox {
public:
    std::function<void()> onShown, onFolded;
    void showPopup() override {
        QComboBox::showPopup();
        // Qt opens no list when there are no rows, so its visibility is checked before telling
        // that it is shown.
        if (onShown && view()->isVisible()) onShown();
    }
    void hidePopup() override {
        // Qt may call this with the list already closed. The state is read before folding, so a
        // call that closes nothing tells nothing.
        bool shown = view()->isVisible();
        QComboBox::hidePopup();
        if (shown && onFolded) onFolded();
    }
};

class ComboBoxB : public Binding {
public:
    using Binding::Binding;
    QComboBox* cbx = nullptr;
    ui::ComboBox* combo() const { return as<ui::ComboBox>(c); }
    QWidget* create() override {
        auto* box = new DropBox;
        cbx = box;
        box->onShown = [this] {
            // The flag does double duty here: if the model announces its new state, pull() sees
            // that the list itself reported it and does not open the list again.
            bool was = pushing;
            pushing = true;
            if (c) combo()->setDroppedDown(true);
            pushing = was;
        };
        // after the pick, if any; a pick of a new row has already folded the model's list
        box->onFolded = [this] {
            // The timer is tied to the binding's context, so it does not fire once that has been
            // destroyed.
            QTimer::singleShot(0, ctx.get(), [this] {
                if (c && combo()->droppedDown()) d->action([this] { combo()->closeUp(); });
            });
        };
        cbx->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        cbx->setEditable(combo()->style == ui::ComboStyle::DropDown);
        // The kind of view is chosen here, when the widget is made; pull() later fills whichever
        // view it finds.
        if (combo()->listColumns.empty())
            new PickList(cbx);
        else
            new PickTable(cbx);
        QObject::connect(cbx, &QComboBox::currentIndexChanged, ctx.get(), [this](int i) {
            if (pushing || i < 0) return;
            // An open list means a row reached with the keys and maybe not the last one. The model
            // is told by the second argument of select, which is true only when the list is
            // closed.
            bool open = cbx->view()->isVisible();
            d->action([this, i, open] { combo()->select(i, !open); });
            if (c) pull(ui::Prop::ItemIndex);
        });
        // Just an editable combo has a line edit. Text typed there goes to the model as text,
        // without choosing a row.
        if (cbx->lineEdit())
            QObject::connect(cbx->lineEdit(), &QLineEdit::textEdited, ctx.get(), [this](const QString& t) {
                if (pushing) return;
                std::string s = ss(t);
                d->action([this, s] { combo()->setText(s); });
            });
        return cbx;
    }
    bool nativeChars() const override { return cbx->isEditable(); }
    bool nativeKey(int vk) const override { return navKey(vk); }
    void insertChar(char32_t ch) override {
        if (cbx->lineEdit()) cbx->lineEdit()->insert(chText(ch));
        combo()->setText(ss(cbx->currentText()));
    }
    void pull(ui::Prop p) override {
        bool all = p == ui::Prop::Other;
        // The former value is needed again further down, to see whether this pull was caused by
        // the list's own opening.
        bool was = pushing;
        pushing = true;
        if (all || p == ui::Prop::Items) {
            cbx->clear();
            auto* m = qobject_cast<QStandardItemModel*>(cbx->model());
            const auto& colunas = combo()->listColumns;
            // Columns need the standard item model, which is the combo's own unless another was
            // set.
            if (m && !colunas.empty()) {
                m->setColumnCount(int(colunas.size()));
                for (size_t k = 0; k < colunas.size(); ++k) m->setHorizontalHeaderItem(int(k), new QStandardItem(qs(colunas[k])));
            }
            for (size_t i = 0; i < combo()->items().size(); ++i) {
                if (m && !colunas.empty()) {
                    QList<QStandardItem*> celulas;
                    for (size_t k = 0; k < colunas.size(); ++k) {
                        const auto& r = combo()->rows()[i];
                        // A row with fewer cells than there are columns is filled up with blank
                        // ones, so the rows stay aligned with the heads.
                        celulas.append(new QStandardItem(qs(k < r.size() ? r[k] : std::string())));
                    }
                    m->appendRow(celulas);
                } else {
                    cbx->addItem(qs(combo()->items()[i]));
                }
                if (!combo()->itemEnabled(int(i)) && m) m->item(int(i))->setEnabled(false);
            }
            if (auto* t = qobject_cast<QTableView*>(cbx->view())) {
                t->resizeColumnsToContents();
                // The open table may be wider than the combo: the sum of its columns and 24 pixels
                // more, up to 640. Columns of 100, 200 and 150 give 474.
                int largura = 0;
                for (int k = 0; k < t->model()->columnCount(); ++k) largura += t->columnWidth(k);
                t->setMinimumWidth(std::min(largura + 24, 640));
            }
        }
        if (all || p == ui::Prop::Items || p == ui::Prop::ItemIndex || p == ui::Prop::Text || p == ui::Prop::Value) {
            // The index first and the text after it, because choosing a row also writes its text
            // into the line edit. The other way round, a typed text that is in no row would be
            // lost.
            if (cbx->currentIndex() != combo()->itemIndex()) cbx->setCurrentIndex(combo()->itemIndex());
            if (cbx->isEditable() && cbx->currentText() != qs(combo()->text())) cbx->setEditText(qs(combo()->text()));
        }
        // dropped down once the event that asked for it has ended (not when the list told it)
        if (p == ui::Prop::DropDown && combo()->droppedDown() && !was)
            QTimer::singleShot(0, cbx, [cbx = cbx] {
                if (cbx->isVisible() && !cbx->view()->isVisible()) cbx->showPopup();
            });
        pushing = was;
        pullCommon(p);
    }
    // Held between 140 and 420 pixels, so that one very long item does not take the width of the
    // window.
    QSize preferred() const override { return QSize(std::max(140, std::min(cbx->sizeHint().width(), 420)), cbx->sizeHint().height()); }
};

// The list is read again when it drops down (the list dataset tells nobody it changed).
class LookupBox : public QComboBox {
public:
    std::function<void()> beforePopup;
    void showPopup() override {
        if (beforePopup) beforePopup();
        QComboBox::showPopup();
    }
};

class LookupComboB : public Binding {
public:
    using Binding::Binding;
    LookupBox* cbx = nullptr;
    QStringList shown;
    // Parallel to the rows of the list: keys[i] belongs to row i. Both must come from the same
    // reading of the list.
    std::vector<data::Value> keys;
    ui::DbLookupCombo* lk() const { return as<ui::DbLookupCombo>(c); }
    QWidget* create() override {
        cbx = new LookupBox;
        new PickList(cbx);
        cbx->beforePopup = [this] {
            if (c) reloadList();
        };
        QObject::connect(cbx, &QComboBox::currentIndexChanged, ctx.get(), [this](int i) {
            if (pushing || i < 0) return;
            // The model takes the row's index, so the rows shown must stand in the order in which
            // listItems gave them.
            d->action([this, i] { lk()->select(i); });
            if (c) refresh();
        });
        return cbx;
    }
    void reloadList() {
        bool was = pushing;
        pushing = true;
        QStringList now;
        // The keys are renewed on each reading, even when the texts are equal, as the same texts
        // may stand for other keys.
        keys.clear();
        for (auto& [key, text] : lk()->listItems()) {
            now << qs(text);
            keys.push_back(key);
        }
        // The widget is refilled only when a text changed; clearing it for nothing would drop its
        // current row.
        if (now != shown) {
            cbx->clear();
            cbx->addItems(now);
            shown = now;
        }
        pushing = was;
        showKey();
    }
    int indexOfKey() const {
        // With equal keys in the list, the first one is shown. No match gives -1, which shows the
        // combo without a choice.
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == lk()->keyValue()) return int(i);
        return -1;
    }
    void showKey() {
        bool was = pushing;
        pushing = true;
        int current = indexOfKey();
        if (cbx->currentIndex() != current) cbx->setCurrentIndex(current);
        pushing = was;
    }
    void refresh() override {
        // a key the list read last time does not have: the list changed
        if (indexOfKey() < 0 && !lk()->keyValue().isNull()) reloadList();
        else showKey();
    }
    void pull(ui::Prop p) override {
        // Each property but the focus reads the list again, as nothing else announces a change in
        // it.
        if (p != ui::Prop::Focus) reloadList();
        pullCommon(p);
    }
    bool nativeKey(int vk) const override { return navKey(vk); }
    // as wide as its longest choice (within reason)
    QSize preferred() const override {
        int widest = 0;
        for (const QString& t : shown) widest = std::max(widest, cbx->fontMetrics().horizontalAdvance(t));
        // The longest text plus 36 pixels, held between 180 and 420: a text of 300 gives 336, and
        // an empty list gives 180.
        return QSize(std::clamp(widest + 36, 180, 420), cbx->sizeHint().height());
    }
};

class ImageB : public Binding {
public:
    using Binding::Binding;
    QLabel* l = nullptr;
    std::vector<unsigned char> shownPicture;
    std::string shownFile;
    QWidget* create() override {
        l = new QLabel;
        l->setAlignment(Qt::AlignCenter);
        return l;
    }
    std::string shownGlyph;
    void refresh() override {
        auto* im = as<ui::Image>(c);
        // Set before the early return below, so that a change of stretch alone also takes effect.
        l->setScaledContents(im->stretch);
        // The picture is compared by its bytes, so an image replaced in place is noticed. Equal
        // sources skip the decoding.
        if (im->picture == shownPicture && im->fileName == shownFile && im->glyph == shownGlyph) return;
        shownPicture = im->picture;
        shownFile = im->fileName;
        shownGlyph = im->glyph;
        QPixmap pm;
        // The first source that is not empty wins: the bytes, then the file, then the glyph. When
        // none can be loaded the pixmap stays null and the label is cleared.
        if (!im->picture.empty()) pm.loadFromData(im->picture.data(), uint(im->picture.size()));
        else if (!im->fileName.empty()) pm.load(qs(im->fileName));
        else if (!im->glyph.empty()) pm = glyphIcon(im->glyph).pixmap(32, 32);
        // an icon sits at the top, as in message boxes
        l->setAlignment(im->glyph.empty() ? Qt::AlignCenter : Qt::AlignHCenter | Qt::AlignTop);
        l->setPixmap(pm);
    }
    QSize preferred() const override {
        QSize s = l->pixmap().isNull() ? QSize(32, 32) : l->pixmap().size();
        // Each side is limited by itself: a picture of 800 by 200 asks for 400 by 200.
        return s.boundedTo(QSize(400, 300));
    }
    void pull(ui::Prop p) override {
        if (p == ui::Prop::Other || p == ui::Prop::Data) refresh();
        pullCommon(p);
    }
};

class StatusBarB : public Binding {
public:
    using Binding::Binding;
    QStatusBar* s = nullptr;
    // Grows with the number of panels and never shrinks; labels beyond the present panels are
    // hidden and used again when there are more.
    std::vector<QLabel*> labels;
    ui::StatusBar* sb() const { return as<ui::StatusBar>(c); }
    QWidget* create() override {
        s = new QStatusBar;
        s->setSizeGripEnabled(false);
        return s;
    }
    void update() {
        bool simple = sb()->simplePanel || sb()->panels.empty();
        if (simple) {
            for (QLabel* l : labels) l->hide();
            if (s->currentMessage() != qs(sb()->simpleText())) s->showMessage(qs(sb()->simpleText()));
            return;
        }
        // A message in a QStatusBar covers the widgets added to it, so one left from the simple
        // form has to go before the panels can be seen.
        s->clearMessage();
        while (labels.size() < sb()->panels.size()) {
            auto* l = new QLabel(s);
            l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            s->addWidget(l);
            labels.push_back(l);
        }
        for (size_t i = 0; i < labels.size(); ++i) {
            if (i >= sb()->panels.size()) {
                labels[i]->hide();
                continue;
            }
            labels[i]->show();
            labels[i]->setMinimumWidth(sb()->panels[i].width);
            labels[i]->setText(qs(sb()->panels[i].text));
        }
    }
    void pull(ui::Prop p) override {
        if (p != ui::Prop::Focus) update();
        pullCommon(p);
    }
    QSize preferred() const override { return QSize(200, 24); }
};

class ProgressBarB : public Binding {
public:
    using Binding::Binding;
    QProgressBar* pb = nullptr;
    QWidget* create() override { return pb = new QProgressBar; }
    void update() {
        auto* p = as<ui::ProgressBar>(c);
        // A maximum below the minimum is raised to it, because both setRange and clamp need bounds
        // in order.
        const int lo = p->min, hi = std::max(lo, int(p->max));
        if (pb->minimum() != lo || pb->maximum() != hi) pb->setRange(lo, hi);
        // A position outside the range is shown at its nearest end: 120 in a range of 0 to 100
        // fills the bar.
        if (pb->value() != p->position()) pb->setValue(std::clamp(p->position(), lo, hi));
    }
    void pull(ui::Prop p) override {
        if (p != ui::Prop::Focus) update();
        pullCommon(p);
    }
    QSize preferred() const override { return QSize(200, pb->sizeHint().height()); }
};

// ---- grid

class GridModel : public QAbstractTableModel {
public:
    GridModel(Impl* d, ui::Grid* g) : d(d), grid(g) {}
    Impl* d;
    ui::Grid* grid;
    std::vector<ui::GridRow> rows;
    std::vector<ui::GridColumn*> cols;
    // Rows of a detail level, drawn under their master row when the levels are expanded: a
    // head with the level's captions, then its rows (the level's columns in the grid's slots).
    // Their GridRow holds kDetalhe, so no action or focus takes them for a master row.
    static constexpr int kDetalhe = std::numeric_limits<int>::min();
    struct Detalhe {
        ui::GridView* nivel = nullptr;
        const std::vector<ui::GridColumn*>* colunas = nullptr;   // the level's shown columns
        int linha = -1;               // the level's data row; -1 for its head
    };
    // The detail rows hold pointers to the elements of this vector, so it must be filled
    // completely before the first such row is made. reload() does it in that order.
    std::vector<std::vector<ui::GridColumn*>> colunasDosNiveis;   // by level, read with the rows
    std::vector<Detalhe> detalhes;    // by row; nivel null for the grid's own rows
    // Kept apart from the rows shown, which also contain detail rows: stale() compares this copy
    // with the view's present rows.
    std::vector<ui::GridRow> base;    // the view's rows the model was built from
    bool expandidos = false;
    std::uint64_t mudancasDetalhes = 0;   // the levels' changes the model was built on
    std::uint64_t mudancasDosDetalhes() const {
        // The sum of the levels' refresh counts; a refresh of one level changes it, which is
        // enough to see that the detail rows are out of date.
        std::uint64_t n = 0;
        for (ui::GridView* nivel : view()->details()) n += nivel->refreshCount();
        return n;
    }

    ui::GridView* view() const { return grid->view(); }
    void detach() {
        // Done between reset signals, so the table drops its rows and asks for no more cells. With
        // the grid gone, view() must not be called again, and GridBar tests for that.
        beginResetModel();
        rows.clear();
        cols.clear();
        grid = nullptr;
        endResetModel();
    }
    void reload() {
        beginResetModel();
        base = view()->viewRows();
        cols = view()->visibleColumns();
        expandidos = view()->detailsExpanded();
        mudancasDetalhes = expandidos ? mudancasDosDetalhes() : 0;
        rows.clear();
        detalhes.clear();
        colunasDosNiveis.clear();
        // Indexed by level, then by the position of the master row, and holding the data rows that
        // belong to it.
        std::vector<std::vector<std::vector<int>>> porNivel;
        if (expandidos) {
            std::vector<int> mestres;
            for (const auto& r : base)
                if (!r.isGroup && r.dataRow >= 0) mestres.push_back(r.dataRow);
            for (ui::GridView* nivel : view()->details()) {
                porNivel.push_back(view()->detailRows(mestres, nivel));
                colunasDosNiveis.push_back(nivel->visibleColumns());
            }
        }
        size_t mestre = 0;
        for (const auto& r : base) {
            rows.push_back(r);
            detalhes.push_back({});
            // This must pass over the same rows as the gathering of the masters above. The counter
            // advances once for each master, and one row treated differently would give the later
            // ones someone else's details.
            if (!expandidos || r.isGroup || r.dataRow < 0) continue;
            for (size_t n = 0; n < porNivel.size(); ++n) {
                const auto& linhas = porNivel[n][mestre];
                // A level without rows under this master shows no head either. A master with two
                // rows in one level takes four table rows: itself, the head and the two.
                if (linhas.empty()) continue;
                ui::GridRow d;
                d.dataRow = kDetalhe;
                d.level = r.level + 1;
                rows.push_back(d);
                detalhes.push_back({view()->details()[n], &colunasDosNiveis[n], -1});
                for (int l : linhas) {
                    rows.push_back(d);
                    detalhes.push_back({view()->details()[n], &colunasDosNiveis[n], l});
                }
            }
            ++mestre;
        }
        endResetModel();
    }
    bool stale() const {
        auto& now = view()->viewRows();
        // Compares the structure only: which rows, columns and groups there are. Changed cell
        // values leave the model as it is and need just a repaint, which refresh() asks for.
        if (now.size() != base.size() || view()->visibleColumns() != cols || view()->detailsExpanded() != expandidos)
            return true;
        if (expandidos && mudancasDosDetalhes() != mudancasDetalhes) return true;
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i].isGroup != base[i].isGroup || now[i].dataRow != base[i].dataRow || now[i].expanded != base[i].expanded ||
                now[i].groupText != base[i].groupText)
                return true;
        return false;
    }
    const Detalhe* detalheAt(int r) const {
        return r >= 0 && r < int(detalhes.size()) && detalhes[size_t(r)].nivel ? &detalhes[size_t(r)] : nullptr;
    }
    // A cell of a detail level's row: the level's column in the grid's slot.
    QVariant detalheData(const Detalhe& d, int coluna, int role) const {
        // The level's columns fill the grid's slots from the left. Slots beyond its last column
        // stay blank, and columns beyond the grid's last one have no slot to be shown in.
        const auto& cs = *d.colunas;
        ui::GridColumn* c = coluna >= 0 && coluna < int(cs.size()) ? cs[size_t(coluna)] : nullptr;
        switch (role) {
        case Qt::DisplayRole:
            if (!c) return {};
            if (d.linha < 0) return qs(c->caption());
            return qs(d.nivel->displayText(d.linha, c));
        case Qt::FontRole: {
            if (d.linha >= 0) return {};
            QFont f;
            f.setBold(true);
            return f;
        }
        case Qt::BackgroundRole: return qcolor(d.linha < 0 ? ui::clBtnFace : ui::clInfoBk);
        case Qt::ForegroundRole: return qcolor(ui::clWindowText);
        case Qt::TextAlignmentRole: {
            // The head and empty slots stand on the left; in data rows numbers go to the right,
            // judged by the type of the value itself.
            if (!c || d.linha < 0) return int(Qt::AlignLeft | Qt::AlignVCenter);
            auto t = d.nivel->value(d.linha, c).type();
            bool numero = t == data::ValueType::Integer || t == data::ValueType::Float;
            return int((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        default: return {};
        }
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(cols.size()); }
    const ui::GridRow* rowAt(int r) const { return r >= 0 && r < int(rows.size()) ? &rows[size_t(r)] : nullptr; }
    ui::GridColumn* colAt(int c) const { return c >= 0 && c < int(cols.size()) ? cols[size_t(c)] : nullptr; }

    // Painting asks for the cells: a value that cannot be shown (a failing text handler) is
    // drawn blank rather than passed into Qt.
    QVariant data(const QModelIndex& idx, int role) const override {
        try {
            return cellData(idx, role);
        } catch (const std::exception&) {
            return {};
        }
    }
    QVariant cellData(const QModelIndex& idx, int role) const {
        const ui::GridRow* r = rowAt(idx.row());
        ui::GridColumn* col = colAt(idx.column());
        if (!r || !col) return {};
        // The special rows are sorted out first, in this order, because the code after them uses
        // dataRow as the index of a real row.
        if (const Detalhe* d = detalheAt(idx.row())) return detalheData(*d, idx.column(), role);
        if (r->dataRow == ui::GridView::NewItemRow) {
            // its text across the row, greyed
            switch (role) {
            case Qt::DisplayRole: return idx.column() == 0 ? QVariant(qs(view()->newItemRowText)) : QVariant();
            case Qt::BackgroundRole: return qcolor(ui::clWindow);
            case Qt::ForegroundRole: return qcolor(ui::clGrayText);
            case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignVCenter);
            default: return {};
            }
        }
        if (r->isGroup) {
            // A group's text stands in the first column; GridB::reload lets that cell span the
            // whole row.
            if (role == Qt::DisplayRole && idx.column() == 0) {
                // Three blanks for each level, so a group at level 2 starts after six.
                QString t = QString(r->level * 3, ' ') + (r->expanded ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + qs(r->groupText);
                if (view()->showGroupFooter)
                    for (ui::GridColumn* gc : cols) {
                        if (gc->groupFooterKind == ui::SummaryKind::None) continue;
                        data::Value v = view()->groupSummary(r->groupId, gc);
                        if (v.isNull()) continue;
                        // The column's footer format counts first, then its display format. Just
                        // numbers are formatted; other values take their plain text.
                        std::string f = gc->footerFormat.empty() ? gc->displayFormat : gc->footerFormat;
                        bool num = v.type() == data::ValueType::Integer || v.type() == data::ValueType::Float;
                        double n = v.type() == data::ValueType::Integer ? double(v.integer()) : num ? v.floating() : 0;
                        t += QStringLiteral("   %1: %2").arg(qs(gc->caption()), qs(num && !f.empty() ? rtl::formatFloat(f, n) : data::valueAsString(v)));
                    }
                return t;
            }
            if (role == Qt::BackgroundRole) return qcolor(ui::clBtnFace);
            if (role == Qt::FontRole) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        }
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // The tick is the cell's content, so no text is given that could be drawn next to it.
            if (col->kind == ui::ColumnKind::CheckBox) return {};
            if (col->kind == ui::ColumnKind::Button) return col->buttons.empty() ? QStringLiteral("...") : qs(col->buttons.front());
            return qs(view()->displayText(r->dataRow, col));
        case Qt::CheckStateRole:
            if (col->kind != ui::ColumnKind::CheckBox) return {};
            // Ticked when either the value or its displayed text equals the column's checked
            // value, so a field whose stored value has another type can still match through its
            // text.
            return data::Value(col->valueChecked) == view()->value(r->dataRow, col) ||
                           ss(qs(view()->displayText(r->dataRow, col))) == col->valueChecked
                       ? Qt::Checked
                       : Qt::Unchecked;
        case Qt::TextAlignmentRole: {
            int a = col->alignment;
            // A negative alignment means the column sets none: numbers then go to the right and
            // everything else to the left. Of the set values, 1 is right and 2 is centred.
            if (a < 0) {
                auto t = view()->value(r->dataRow, col).type();
                a = (t == data::ValueType::Integer || t == data::ValueType::Float) ? 1 : 0;
            }
            return int((a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        case Qt::ToolTipRole: return col->cellHint.empty() ? QVariant() : QVariant(qs(col->cellHint));
        case Qt::BackgroundRole: return qcolor(view()->cellStyle(r->dataRow, col).brush);
        case Qt::ForegroundRole: return qcolor(view()->cellStyle(r->dataRow, col).fontColor);
        case Qt::FontRole: {
            unsigned st = view()->cellStyle(r->dataRow, col).fontStyle;
            if (!st) return {};
            QFont f;
            f.setBold(st & ui::fsBold);
            f.setItalic(st & ui::fsItalic);
            f.setUnderline(st & ui::fsUnderline);
            f.setStrikeOut(st & ui::fsStrikeOut);
            return f;
        }
        default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        ui::GridColumn* col = colAt(section);
        if (!col) return {};
        QString t = qs(col->caption());
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
        // With one line for the heads, a caption's line breaks become blanks, or the rest of the
        // caption would fall below the visible line.
        if (view()->headerLines <= 1) t.replace(QChar('\n'), QChar(' '));
        // The arrow is part of the text, so the widths measured from this function leave room for
        // it.
        if (col->sortOrder() == ui::SortOrder::Ascending) t += QStringLiteral(" ▲");
        if (col->sortOrder() == ui::SortOrder::Descending) t += QStringLiteral(" ▼");
        return t;
    }
    // Cells are edited through the model's in-cell editor (the grid shows it), never by Qt.
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }
};

// A head's width: its longest line.
int larguraTitulo(const QFontMetrics& fm, const QString& titulo) {
    int w = 0;
    for (const QString& linha : titulo.split(QChar('\n'))) w = std::max(w, fm.horizontalAdvance(linha));
    return w;
}

// The button of a cell whose column carries buttons but edits a value (a button edit).
bool temBotaoNaCelula(const ui::GridColumn* col, int dataRow) {
    // A button column draws its whole cell as a button, and a check box has none, so both are
    // excluded. The row has to be a real data row, which the callers make sure of first.
    return col && col->kind != ui::ColumnKind::Button && col->kind != ui::ColumnKind::CheckBox && col->buttonsShown(dataRow);
}
// Used for drawing and for testing the click, so the two cannot drift apart. In a cell 100 wide
// starting at 0 the button covers pixels 82 to 98.
QRect botaoDaCelula(const QRect& cell) { return QRect(cell.right() - 17, cell.top() + 1, 17, cell.height() - 2); }

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridModel* m, QObject* parent) : QStyledItemDelegate(parent), m(m) {}
    GridModel* m;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        QRect r = opt.rect;
        p->save();
        // The cell is painted entirely here, without the base class, so the background has to come
        // first and cover the whole cell.
        p->fillRect(r, idx.data(Qt::BackgroundRole).value<QColor>());
        QVariant fnt = idx.data(Qt::FontRole);
        if (fnt.isValid()) p->setFont(fnt.value<QFont>());
        ui::GridColumn* col = m->colAt(idx.column());
        const ui::GridRow* row = m->rowAt(idx.row());
        // a detail level's row and the new-item row: text only
        if (row && (row->dataRow == GridModel::kDetalhe || row->dataRow == ui::GridView::NewItemRow)) row = nullptr;
        if (row && !row->isGroup && col && col->kind == ui::ColumnKind::CheckBox) {
            QStyleOptionButton o;
            // A square of 14 pixels in the middle of the cell, whatever the column's width.
            o.rect = QRect(r.center().x() - 7, r.center().y() - 7, 14, 14);
            o.state = QStyle::State_Enabled | (idx.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, p);
        } else if (row && !row->isGroup && col && col->kind == ui::ColumnKind::Button) {
            QStyleOptionButton o;
            o.rect = r.adjusted(1, 1, -1, -1);
            o.text = idx.data().toString();
            o.state = QStyle::State_Enabled | QStyle::State_Raised;
            QApplication::style()->drawControl(QStyle::CE_PushButton, &o, p);
        } else {
            if (row && !row->isGroup && temBotaoNaCelula(col, row->dataRow)) {
                QStyleOptionButton o;
                o.rect = botaoDaCelula(r);
                o.text = qs(col->buttons.front());
                o.state = QStyle::State_Enabled | QStyle::State_Raised;
                QApplication::style()->drawControl(QStyle::CE_PushButton, &o, p);
                // The text area ends before the button, so a long value is shortened instead of
                // running under it.
                r.setRight(o.rect.left() - 1);
            }
            p->setPen(idx.data(Qt::ForegroundRole).value<QColor>());
            int align = idx.data(Qt::TextAlignmentRole).isValid() ? idx.data(Qt::TextAlignmentRole).toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
            // Six pixels less than the cell, matching the three left free on each side when
            // drawing.
            QString text = p->fontMetrics().elidedText(idx.data().toString(), Qt::ElideRight, r.width() - 6);
            p->drawText(r.adjusted(3, 0, -3, 0), align, text);
        }
        if (opt.state & QStyle::State_HasFocus) {
            p->setPen(QPen(Qt::black, 1, Qt::DotLine));
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }
};

// A release over the cells or the heads, once the table or the head has done with it.
using GridRelease = std::function<void(QWidget* at, QMouseEvent*)>;

class GridHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;
    GridRelease onRelease;
protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QHeaderView::mouseReleaseEvent(e);
        if (onRelease) onRelease(viewport(), e);
    }
};

class GridTable : public QTableView {
public:
    Qt::KeyboardModifiers lastModifiers;
    std::function<void()> onResize;
    GridRelease onRelease;
    QPoint lastPos;
protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Stored before the base class runs, because that emits pressed() and the slot for it
        // reads both values.
        lastModifiers = e->modifiers();
        lastPos = e->position().toPoint();
        QTableView::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QTableView::mouseReleaseEvent(e);
        if (onRelease) onRelease(viewport(), e);
    }
    void resizeEvent(QResizeEvent* e) override {
        // The base class goes first, so the new width of the viewport is settled when the column
        // widths are spread over it.
        QTableView::resizeEvent(e);
        if (onResize) onResize();
    }
};

// A bar over or under the table, painted in step with the header's sections.
class GridBar : public QWidget {
public:
    GridBar(QTableView* t, GridModel* m, bool bands) : t(t), m(m), bands(bands) { setFixedHeight(22); }
    QTableView* t;
    GridModel* m;
    bool bands;
    QRect sectionRect(int i) const {
        QHeaderView* h = t->horizontalHeader();
        // The header's position is relative to the table's viewport and follows its scrolling. The
        // frame and a visible row header are added to reach the bar's own coordinates.
        int x = h->sectionViewportPosition(i) + t->frameWidth() + (t->verticalHeader()->isVisible() ? t->verticalHeader()->width() : 0);
        return QRect(x, 0, h->sectionSize(i), height());
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        // The bar may still be painted after the grid has been detached; there is no view to ask
        // then.
        if (!m->grid) return;
        p.setPen(palette().color(QPalette::Mid));
        ui::GridView* v = m->view();
        if (bands) {
            for (int b = 0; b < int(v->bands.size()); ++b) {
                if (!v->bands[size_t(b)].visible) continue;
                // From the first to the last column of the band, taken as one rectangle. If other
                // columns stand in between, they lie under it too.
                QRect span;
                for (int i = 0; i < int(m->cols.size()); ++i)
                    if (m->cols[size_t(i)]->band == b) span = span.isNull() ? sectionRect(i) : span.united(sectionRect(i));
                if (span.isNull()) continue;
                p.setPen(palette().color(QPalette::Mid));
                p.drawRect(span.adjusted(0, 0, -1, -1));
                p.setPen(palette().color(QPalette::WindowText));
                p.drawText(span, Qt::AlignCenter, qs(v->bands[size_t(b)].caption));
            }
            return;
        }
        for (int i = 0; i < int(m->cols.size()); ++i) {
            QRect r = sectionRect(i);
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            std::string t = v->footerText(m->cols[size_t(i)]);
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, qs(t));
        }
    }
};

class GridB : public Binding {
public:
    using Binding::Binding;
    GridTable* t = nullptr;
    GridModel* model = nullptr;
    GridBar* bandBar = nullptr;
    GridBar* footer = nullptr;
    ui::Grid* grid() const { return as<ui::Grid>(c); }
    ui::GridView* view() const { return grid()->view(); }
    QWidget* create() override {
        auto* box = new QWidget;
        auto* lay = new QVBoxLayout(box);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        t = new GridTable;
        auto* head = new GridHeader(Qt::Horizontal, t);
        t->setHorizontalHeader(head);
        head->onRelease = t->onRelease = [this](QWidget* at, QMouseEvent* e) { released(at, e); };
        // the focus the program gives the grid is its table's: the current cell shows its frame
        box->setFocusProxy(t);
        model = new GridModel(d, grid());
        // The table becomes the model's owner, so the model lives as long as the view that reads
        // it.
        model->setParent(t);
        t->setModel(model);
        t->setItemDelegate(new GridDelegate(model, t));
        // Qt selects and edits nothing by itself: rows are selected through the view's selectRow,
        // and the editor is opened by syncEditor.
        t->setSelectionMode(QAbstractItemView::NoSelection);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->verticalHeader()->hide();
        t->verticalHeader()->setDefaultSectionSize(20);
        t->horizontalHeader()->setSectionsClickable(true);
        t->horizontalHeader()->setHighlightSections(false);
        bandBar = new GridBar(t, model, true);
        footer = new GridBar(t, model, false);
        lay->addWidget(bandBar);
        lay->addWidget(t);
        lay->addWidget(footer);
        QObject::connect(t->horizontalHeader(), &QHeaderView::sectionClicked, ctx.get(), [this](int i) {
            ui::GridColumn* col = model->colAt(i);
            if (!col) return;
            bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
            d->action([this, col, shift] { view()->clickTitle(col, shift); });
        });
        auto repaintBars = [this] {
            bandBar->update();
            footer->update();
        };
        QObject::connect(t->horizontalHeader(), &QHeaderView::sectionResized, ctx.get(), repaintBars);
        QObject::connect(t->horizontalHeader(), &QHeaderView::sectionResized, ctx.get(), [this](int i, int, int size) {
            // Widths set by applyWidths come with the flag up. Without it the resize is the
            // user's, and the width goes to the column and to the record that later spreading
            // respects.
            if (pushing || !c) return;
            if (ui::GridColumn* col = model->colAt(i)) sizedByUser[col] = col->width = size;
        });
        t->onResize = [this] {
            // A resize event may still arrive when the control is gone.
            if (c) applyWidths();
        };
        QObject::connect(t->horizontalScrollBar(), &QScrollBar::valueChanged, ctx.get(), repaintBars);
        QObject::connect(t, &QTableView::pressed, ctx.get(), [this](const QModelIndex& idx) { pressed(idx); });
        QObject::connect(t, &QTableView::doubleClicked, ctx.get(), [this](const QModelIndex& idx) {
            const ui::GridRow* r = model->rowAt(idx.row());
            // Heads of groups, detail rows and the new-item row stand for no record, so a double
            // click on them goes nowhere.
            if (!r || r->isGroup || r->dataRow == GridModel::kDetalhe || r->dataRow == ui::GridView::NewItemRow) return;
            // Copied out before the action: the row lives in the model's vector, which a reload
            // during the action would replace.
            int row = r->dataRow;
            ui::GridColumn* col = model->colAt(idx.column());
            d->action([this, row, col] {
                grid()->dblClick();
                view()->dblClickCell(row, col);
            });
        });
        return box;
    }
    // The model's release, then the widths its handler may have set.
    void released(QWidget* at, QMouseEvent* e) {
        if (!c) return;
        ui::MouseButton b = e->button() == Qt::RightButton ? ui::MouseButton::Right
                            : e->button() == Qt::MiddleButton ? ui::MouseButton::Middle
                                                              : ui::MouseButton::Left;
        ui::ShiftState shift = 0;
        if (e->modifiers() & Qt::ShiftModifier) shift |= ui::ssShift;
        if (e->modifiers() & Qt::ControlModifier) shift |= ui::ssCtrl;
        if (e->modifiers() & Qt::AltModifier) shift |= ui::ssAlt;
        // The event counts from the viewport it fell on, of the table or of the heads, while the
        // model expects coordinates of the whole control.
        QPoint p = at->mapTo(w, e->position().toPoint());
        std::vector<int> before;
        for (ui::GridColumn* col : model->cols) before.push_back(col->width);
        d->action([this, b, shift, p] { grid()->mouseUp(b, shift, p.x(), p.y()); });
        // With another number of columns the old widths cannot be matched one to one, so the
        // comparison is dropped.
        if (!c || before.size() != model->cols.size()) return;
        for (size_t i = 0; i < before.size(); ++i)
            if (model->cols[i]->width != before[i]) {
                applyWidths();
                return;
            }
    }
    void pressed(const QModelIndex& idx) {
        const ui::GridRow* r = model->rowAt(idx.row());
        ui::GridColumn* col = model->colAt(idx.column());
        if (!r || r->dataRow == GridModel::kDetalhe) return;
        Qt::KeyboardModifiers mods = t->lastModifiers;
        if (r->isGroup) {
            // The id and state are copied because expanding changes the view's rows, and the row
            // pointer may not outlive that.
            int id = r->groupId;
            bool ex = r->expanded;
            d->action([this, id, ex] { view()->setExpanded(id, !ex); });
            return;
        }
        int row = r->dataRow;
        // A click is passed on, but the row is not selected, as there is no record behind it yet.
        if (row == ui::GridView::NewItemRow) {
            d->action([&] { view()->clickCell(row, col); });
            return;
        }
        // Decided before the action runs, while the cell still stands where the click fell;
        // clickCell may move or reload the rows.
        const bool botao = temBotaoNaCelula(col, row) && botaoDaCelula(t->visualRect(idx)).contains(t->lastPos);
        d->action([&] {
            // The cell is focused first, then its row selected, and the button comes last, so its
            // handler finds the clicked record as the current one.
            view()->clickCell(row, col);
            view()->selectRow(row, mods & Qt::ControlModifier, mods & Qt::ShiftModifier);
            if (col && (col->kind == ui::ColumnKind::Button || botao)) col->clickButton(0);
        });
    }
    // While the model's editor is open its widget takes the text keys; the rest go
    // through the model (Enter, Tab, Esc, rows). A masked cell's characters go to the model's
    // mask, its widget only shows them.
    bool nativeText() const { return grid()->editing() && !grid()->editMasked(); }
    bool nativeChars() const override { return nativeText(); }
    // Printable characters and Backspace, which is 8, go to the editor. Return, Tab and Esc are
    // 13, 9 and 27, so they reach the model and end or move the editing.
    bool nativeChar(char32_t ch) const override { return nativeText() && (ch >= 32 || ch == 8); }
    bool nativeKey(int vk) const override {
        // While editing, Left, Right, Home and End move the caret in the widget; Up and Down are
        // absent, so they go to the model and can change the row. Delete and Back join the native
        // keys when the cell has no mask.
        if (grid()->editing())
            return vk == ui::key::Left || vk == ui::key::Right || vk == ui::key::Home || vk == ui::key::End ||
                   (nativeText() && (vk == ui::key::Delete || vk == ui::key::Back));
        return vk == ui::key::Left || vk == ui::key::Right;
    }
    void detach() override {
        // The pointer to the editor is dropped before the model is emptied, so nothing later tries
        // to fill or close it.
        editor.clear();
        model->detach();
    }
    // The model's in-cell editor, shown over the focused cell.
    QPointer<QWidget> editor;
    // A persistent index follows its cell when rows move and becomes invalid on a reset;
    // closeEditor handles both cases.
    QPersistentModelIndex editorAt;
    void syncEditor(const QModelIndex& at) {
        if (!grid()->editing()) {
            closeEditor();
            return;
        }
        // The focus moved to another cell while editing goes on: the old widget is closed and a
        // new one is made below for the new cell.
        if (editor && editorAt != at) closeEditor();
        if (!editor) {
            // The focused row may not be among those shown, and then there is no cell to put an
            // editor in.
            if (!at.isValid()) return;
            ui::GridColumn* col = model->colAt(at.column());
            if (col && col->kind == ui::ColumnKind::PickList && !col->pickList.empty()) {
                auto* cb = new QComboBox;
                for (auto& p : col->pickList) cb->addItem(qs(p));
                // Connected after the items were added: the first one becomes current as it is
                // added, and its text would otherwise go to the model as if the user had chosen
                // it.
                QObject::connect(cb, &QComboBox::currentTextChanged, ctx.get(), [this](const QString& v) {
                    if (pushing || !c) return;
                    std::string s = ss(v);
                    d->action([this, s] { grid()->setEditText(s); });
                });
                editor = cb;
            } else {
                auto* le = new QLineEdit;
                le->setFrame(false);
                QObject::connect(le, &QLineEdit::textEdited, ctx.get(), [this](const QString& v) {
                    if (pushing || !c) return;
                    std::string s = ss(v);
                    d->action([this, s] { grid()->setEditText(s); });
                });
                editor = le;
            }
            editorAt = at;
            bool was = pushing;
            pushing = true;
            // The table takes ownership of the editor and keeps it over the cell when scrolling.
            t->setIndexWidget(at, editor);
            pushing = was;
        }
        bool was = pushing;
        pushing = true;
        QString text = qs(grid()->editText());
        // The text is written only when it differs, so the caret stays where it is while the user
        // types.
        if (auto* le = qobject_cast<QLineEdit*>(editor.data()); le && le->text() != text) le->setText(text);
        if (auto* cb = qobject_cast<QComboBox*>(editor.data()); cb && cb->currentText() != text) cb->setCurrentText(text);
        // The editor takes the focus only when the model's focus is on this grid and the window is
        // visible, so a refresh does not draw it away from another control.
        if (c->focused() && editor->window()->isVisible() && !editor->hasFocus()) editor->setFocus(Qt::OtherFocusReason);
        pushing = was;
    }
    void closeEditor() {
        if (!editor && !editorAt.isValid()) return;
        // Asked before hiding, because hiding a widget moves the focus on.
        bool hadFocus = editor && editor->window()->focusWidget() == editor;
        if (editor) editor->hide();       // it goes once its own event has ended
        if (hadFocus) t->setFocus(Qt::OtherFocusReason);
        // Clearing the cell's widget lets the table dispose of it. When the cell has vanished the
        // table can no longer be asked, and the editor is deleted here, after its pending events.
        if (editorAt.isValid()) t->setIndexWidget(editorAt, nullptr);
        else if (editor) editor->deleteLater();
        editor.clear();
        editorAt = QPersistentModelIndex();
    }
    void reload() {
        model->reload();
        // The order matters: the rows are read before measuring, and the widths are given out
        // last, when the needs of all the columns are known.
        measure();
        // The spans belong to row numbers, so those of the former rows are removed before group
        // and new-item rows get theirs.
        t->clearSpans();
        for (int i = 0; i < int(model->rows.size()); ++i)
            if ((model->rows[size_t(i)].isGroup || model->rows[size_t(i)].dataRow == ui::GridView::NewItemRow) &&
                model->columnCount() > 1)
                t->setSpan(i, 0, 1, model->columnCount());
        applyWidths();
    }
    // What each column needs to show its head and its formatted values whole (measured over
    // the rows a best fit takes, again when the rows change): it only grows, so the columns stay
    // where they are when other rows (the next order's items) come with shorter values.
    std::unordered_map<const ui::GridColumn*, int> needed;
    static constexpr int kLongestCell = 420;      // a longer text (a note) is cut with "…"
    // Columns the clerk sized himself keep his width.
    std::unordered_map<const ui::GridColumn*, int> sizedByUser;
    void measure() {
        // The earlier needs are kept for the comparison at the end. Columns that are no longer
        // shown drop out of the new table.
        auto before = std::move(needed);
        needed.clear();
        remeasure = false;
        QFontMetrics head = t->horizontalHeader()->fontMetrics(), cell = t->fontMetrics();
        std::vector<int> rows;
        try {
            // If the rows to measure cannot be had, the list stays empty and the heads and footers
            // alone decide.
            rows = view()->fitRows();
        } catch (const std::exception&) {
        }
        for (int i = 0; i < int(model->cols.size()); ++i) {
            ui::GridColumn* col = model->cols[size_t(i)];
            QString title = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            // The longest line of the head and 16 pixels of margin; faults() asks for less, so a
            // column at its measured width is not reported.
            int w = larguraTitulo(head, title) + 16;
            if (col->kind == ui::ColumnKind::CheckBox) w = std::max(w, 24);
            else if (!view()->cellAutoHeight)       // wrapped texts need only their head
                for (int r : rows) {
                    try {
                        w = std::max(w, cell.horizontalAdvance(qs(view()->displayText(r, col))) + 10);
                    } catch (const std::exception&) {
                    }
                }
            if (view()->showFooter && col->footerKind != ui::SummaryKind::None) {
                try {
                    w = std::max(w, cell.horizontalAdvance(qs(view()->footerText(col))) + 10);
                } catch (const std::exception&) {
                }
            }
            // Values count up to 420 pixels, but the head is kept whole. A value of 900 under a
            // head of 80 gives 420; under a head needing 516 it gives 516.
            int limit = std::min(w, std::max(kLongestCell, larguraTitulo(head, title) + 16));
            auto b = before.find(col);
            needed[col] = b == before.end() ? limit : std::max(limit, b->second);
        }
    }
    // Column widths: the model's (as the window gives them), at least what the head and the
    // values need; the grid's free width goes to the columns. A column of width 0 is hidden.
    void applyWidths() {
        QHeaderView* h = t->horizontalHeader();
        if (view()->cellAutoHeight) t->setWordWrap(true);
        h->setSectionResizeMode(QHeaderView::Interactive);
        if (view()->cellAutoHeight) t->resizeRowsToContents();
        std::vector<int> want(model->cols.size(), 0);
        int total = 0, growable = 0;
        for (size_t i = 0; i < model->cols.size(); ++i) {
            ui::GridColumn* col = model->cols[i];
            // Width 0 hides a column, unless the view sizes its columns by itself; its wish then
            // stays 0, which the last loop reads as hidden.
            if (col->width <= 0 && !view()->columnAutoWidth) continue;
            auto user = sizedByUser.find(col);
            // The record holds the width the user gave. If the column has another one now, the
            // program has set it since, and the user's mark is removed.
            if (user != sizedByUser.end() && user->second != col->width) {   // the program sized it since
                sizedByUser.erase(user);
                user = sizedByUser.end();
            }
            auto need = needed.find(col);
            // The user's width is taken as it is, even below what the values need. Otherwise the
            // largest of 20, the model's width and the measured need counts: 20, 60 and 85 give
            // 85.
            int w = user != sizedByUser.end() ? user->second
                                              : std::max({20, col->width, need == needed.end() ? 0 : need->second});
            want[i] = w;
            total += w;
            // Columns sized by the user and check boxes do not take part in the free space.
            if (user == sizedByUser.end() && col->kind != ui::ColumnKind::CheckBox) growable += w;
        }
        int free = t->viewport()->width() - total;
        if (free > 0 && growable > 0) {
            int left = free;
            for (size_t i = 0; i < want.size(); ++i) {
                ui::GridColumn* col = model->cols[i];
                if (!want[i] || sizedByUser.count(col) || col->kind == ui::ColumnKind::CheckBox) continue;
                // Shared in proportion to the widths: 100 free pixels over columns of 100 and 200
                // give 33 and 66, each rounded down.
                int add = int(double(free) * want[i] / growable);
                want[i] += add;
                left -= add;
            }
            // The pixels lost to rounding, one in that example, go to the last column that may
            // grow, so that the table is filled to its edge.
            for (size_t i = want.size(); i-- > 0 && left > 0;)
                if (want[i] && !sizedByUser.count(model->cols[i]) && model->cols[i]->kind != ui::ColumnKind::CheckBox) {
                    want[i] += left;
                    left = 0;
                }
        }
        // Resizing sections emits sectionResized; the flag keeps these widths from being recorded
        // as the user's.
        bool was = pushing;
        pushing = true;
        for (int i = 0; i < int(want.size()); ++i) {
            bool hide = want[size_t(i)] == 0;
            if (h->isSectionHidden(i) != hide) h->setSectionHidden(i, hide);
            if (!hide && h->sectionSize(i) != want[size_t(i)]) h->resizeSection(i, want[size_t(i)]);
        }
        pushing = was;
    }
    bool queued = false;
    bool remeasure = false;       // values changed since the columns were measured
    // The table's current cell follows the view's focused row and column; the cell.
    QModelIndex syncCurrent() {
        int focused = view()->focusedDataRow();
        // The first column stands in when the view has no focused column or does not show it.
        int colIdx = 0;
        for (int i = 0; i < int(model->cols.size()); ++i)
            if (model->cols[size_t(i)] == view()->focusedColumn()) colIdx = i;
        // Group rows are passed over, and detail rows carry a row number no record has, so the
        // match is the master row itself.
        for (int i = 0; i < int(model->rows.size()); ++i)
            if (!model->rows[size_t(i)].isGroup && model->rows[size_t(i)].dataRow == focused) {
                QModelIndex want = model->index(i, colIdx);
                // Set only when it differs, because moving the current cell can scroll the table.
                if (t->currentIndex() != want) {
                    bool was = pushing;
                    pushing = true;
                    t->setCurrentIndex(want);
                    pushing = was;
                }
                return want;
            }
        return {};
    }
    // Reached by the keyboard: the current cell shows its frame at once.
    void focusGiven() override {
        syncCurrent();
        // The frame is drawn by the delegate, so the viewport has to be painted again to show it.
        t->viewport()->update();
    }
    void refresh() override {
        // Cleared first, so a change arriving from now on queues another catch-up, even if this
        // one stops at the next line.
        queued = false;
        if (view()->updating()) return;
        bandBar->setVisible(!view()->bands.empty());
        footer->setVisible(view()->showFooter);
        {
            QHeaderView* h = t->horizontalHeader();
            const int linhas = std::max(1, view()->headerLines);
            // Zero lifts the minimum and leaves the height to Qt. Three lines of 15 pixels ask for
            // 53.
            const int altura = linhas > 1 ? linhas * h->fontMetrics().lineSpacing() + 8 : 0;
            if (h->minimumHeight() != altura) h->setMinimumHeight(altura);
        }
        if (model->stale()) {
            // The editor sits on a cell that the reset in reload() makes invalid, so it is closed
            // while its cell can still be found.
            closeEditor();
            reload();
        } else {
            // Measuring goes over many cells, so it is repeated only after values changed; the
            // widths are given out each time, as the model may have set new ones.
            if (remeasure) measure();
            applyWidths();
            if (model->rowCount() && model->columnCount())
                emit model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1));
        }
        if (model->columnCount()) emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
        // The current cell is set first, since the editor opens over the cell that this returns.
        syncEditor(syncCurrent());
        t->viewport()->update();
        bandBar->update();
        footer->update();
    }
    void pull(ui::Prop p) override {
        if (p == ui::Prop::Other) {
            // A full pull rebuilds even when the rows look the same. refresh() then brings the
            // bars, the heads and the editor in line.
            reload();
            refresh();
        } else if (p == ui::Prop::Data && !queued) {
            // scrolls and record changes come in runs (a loop over the dataset): catch up once
            queued = true;
            // Marks the measured widths as out of date; refresh() measures again if the rows stay
            // the same, and reload() does so anyway.
            remeasure = true;
            QTimer::singleShot(0, t, [this] {
                // A full refresh in the meantime has cleared the mark, and then there is nothing
                // left to catch up with.
                if (c && queued) refresh();
            });
        }
        pullCommon(p);
    }
    // room for its rows (from 15 to 25 of them), its head, bars and scroll bar
    QSize preferred() const override {
        // A grid of 3 rows asks for room for 15, one of 200 for 25; the rest is reached by
        // scrolling.
        int rows = std::clamp(model->rowCount(), 15, 25);
        int bars = (bandBar->isVisibleTo(w) ? bandBar->height() : 0) + (footer->isVisibleTo(w) ? footer->height() : 0);
        int h = t->horizontalHeader()->sizeHint().height() + rows * t->verticalHeader()->defaultSectionSize() + bars +
                t->horizontalScrollBar()->sizeHint().height() + 2 * t->frameWidth();
        return QSize(400, h);
    }
    void faults(std::vector<std::string>& out) const override {
        if (!w || !w->isVisibleTo(w->window())) return;
        QHeaderView* h = t->horizontalHeader();
        QFontMetrics fm = h->fontMetrics();
        for (int i = 0; i < model->columnCount(); ++i) {
            if (h->isSectionHidden(i)) continue;
            QString head = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            // The tolerance lies between the bare text and the measured need, so a head counts as
            // cut when fewer than 8 pixels are left beside its longest line.
            if (h->sectionSize(i) < larguraTitulo(fm, head) + 8) out.push_back("coluna cortada: \"" + ss(head) + "\"");
        }
    }
    // every column at its width, with the frame and a scroll bar
    int contentWidth() const override {
        int sum = 0;
        for (ui::GridColumn* col : model->cols) {
            // The same rule as in applyWidths, without the widths the user set and without sharing
            // out free space: this is what the grid needs, not what it has.
            if (col->width <= 0 && !view()->columnAutoWidth) continue;
            auto need = needed.find(col);
            sum += std::max({20, col->width, need == needed.end() ? 0 : need->second});
        }
        return sum + 2 * t->frameWidth() + t->verticalScrollBar()->sizeHint().width();
    }
};

} // namespace

std::unique_ptr<Binding> QtDriver::Impl::makeBinding(ui::Control* c) {
    // The first match wins, so a kind that also counts as another one in this list must be tested
    // before it. A new binding goes above the more general kinds for the same reason.
    if (c->isA<ui::Form>()) return std::make_unique<FormB>(this, c);
    if (c->isA<ui::Grid>()) return std::make_unique<GridB>(this, c);
    if (c->isA<ui::TabSheet>()) return std::make_unique<TabSheetB>(this, c);
    if (c->isA<ui::PageControl>()) return std::make_unique<PageControlB>(this, c);
    if (c->isA<ui::GroupBox>()) return std::make_unique<GroupBoxB>(this, c);
    if (c->isA<ui::Panel>() || c->isA<ui::ToolBar>()) return std::make_unique<PanelB>(this, c);
    if (c->isA<ui::Bevel>()) return std::make_unique<BevelB>(this, c);
    if (c->isA<ui::Memo>()) return std::make_unique<MemoB>(this, c);
    if (c->isA<ui::Edit>()) return std::make_unique<EditB>(this, c);
    if (c->isA<ui::NumberEdit>()) return std::make_unique<NumberEditB>(this, c);
    if (c->isA<ui::DateEdit>()) return std::make_unique<DateEditB>(this, c);
    if (c->isA<ui::Button>()) return std::make_unique<ButtonB>(this, c);
    if (c->isA<ui::CheckBox>()) return std::make_unique<CheckBoxB>(this, c);
    if (c->isA<ui::RadioGroup>()) return std::make_unique<RadioGroupB>(this, c);
    if (c->isA<ui::ComboBox>()) return std::make_unique<ComboBoxB>(this, c);
    if (c->isA<ui::DbLookupCombo>()) return std::make_unique<LookupComboB>(this, c);
    if (c->isA<ui::Image>()) return std::make_unique<ImageB>(this, c);
    if (c->isA<ui::StatusBar>()) return std::make_unique<StatusBarB>(this, c);
    if (c->isA<ui::ProgressBar>()) return std::make_unique<ProgressBarB>(this, c);
    if (c->isA<ui::Label>()) return std::make_unique<LabelB>(this, c);
    // A control kind of a window's own: a plain container of its children.
    return std::make_unique<PanelB>(this, c);
}

} // namespace qt
