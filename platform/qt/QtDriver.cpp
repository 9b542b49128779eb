/*
 * Shows a toolkit-neutral model of forms and controls through Qt widgets. Impl keeps a Binding per
 * control, built when a form's window is first asked for; changes in the model reach the widget
 * through changed() and pull(), while keys, focus, presses, moves and closes are caught by an
 * application-wide event filter and offered to the model first. Handlers run inside action(),
 * which afterwards refreshes the bindings and checks whether the top modal form may close.
 * arrange() both measures a container and places its children, so sizes and positions come from
 * one set of rules. Dialogs go through execDialog(), where a queued hook can answer them, and the
 * last part shows page images, print previews and PDF pages.
 */
#include "platform/qt/QtDriver.h"
#include "platform/files/Clipboard.h"
#include "platform/files/Folders.h"
#include "platform/files/Shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QScreen>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QComboBox>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/print/MatrixPrinter.h"
#include "platform/print/Output.h"
#include "platform/qt/PageRender.h"
#include "platform/qt/QtImpl.h"
#include "platform/ui/DbControls.h"
#include "platform/report/Output.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Text.h"

namespace qt {

namespace {
// Returns a reference so that the driver's constructor and destructor can assign the slot, which
// is null while no QtDriver exists. The function-local static is initialised at first use,
// whatever the start-up order.
QtDriver*& currentQt() {
    static QtDriver* d = nullptr;
    return d;
}

// Qt's own texts in Portuguese, whatever context asks for them.
class PortugueseTexts : public QTranslator {
public:
    // No catalogue file is loaded into this object, so the base class would report it as empty
    // although it has texts to give.
    bool isEmpty() const override { return false; }
    // Looks the text up by its source alone: context, disambiguation and plural count are ignored,
    // so "Cancel" becomes "Cancelar" in a message box and in a file dialog alike.
    QString translate(const char*, const char* source, const char* = nullptr, int = -1) const override {
        static const QHash<QString, QString> texts = {
            {"OK", "OK"}, {"&OK", "&OK"}, {"Cancel", "Cancelar"}, {"&Cancel", "&Cancelar"},
            {"Yes", "Sim"}, {"&Yes", "&Sim"}, {"No", "Não"}, {"&No", "&Não"},
            {"Yes to &All", "Sim para &todos"}, {"N&o to All", "N&ão para todos"},
            {"Close", "Fechar"}, {"&Close", "&Fechar"}, {"Open", "Abrir"}, {"&Open", "&Abrir"},
            {"Save", "Salvar"}, {"&Save", "&Salvar"}, {"Save All", "Salvar todos"},
            {"Apply", "Aplicar"}, {"Reset", "Redefinir"}, {"Help", "Ajuda"}, {"Discard", "Descartar"},
            {"Don't Save", "Não salvar"}, {"Abort", "Abortar"}, {"Retry", "Repetir"}, {"Ignore", "Ignorar"},
            {"Restore Defaults", "Restaurar padrões"}, {"Choose", "Escolher"}, {"&Choose", "&Escolher"},
            {"Look in:", "Examinar:"}, {"File &name:", "&Nome do arquivo:"}, {"Files of type:", "Arquivos do tipo:"},
            {"Directory:", "Pasta:"}, {"Back", "Voltar"}, {"Forward", "Avançar"}, {"Parent Directory", "Pasta acima"},
            {"Create New Folder", "Criar nova pasta"}, {"New Folder", "Nova pasta"}, {"List View", "Lista"},
            {"Detail View", "Detalhes"}, {"Name", "Nome"}, {"Size", "Tamanho"}, {"Type", "Tipo"},
            {"Date Modified", "Modificado em"}, {"Print", "Imprimir"}, {"&Print", "&Imprimir"},
            {"Printer", "Impressora"}, {"&Name:", "&Nome:"}, {"Copies", "Cópias"}, {"Copies:", "Cópias:"},
            {"Properties", "Propriedades"}, {"Options", "Opções"}, {"Pages from", "Páginas de"}, {"to", "até"},
            {"Print all", "Imprimir tudo"}, {"Print range", "Intervalo"}, {"&Undo", "&Desfazer"},
            {"&Redo", "&Refazer"}, {"Cu&t", "Recor&tar"}, {"&Copy", "&Copiar"}, {"&Paste", "Co&lar"},
            {"Delete", "Excluir"}, {"Select All", "Selecionar tudo"}, {"Show Details...", "Mostrar detalhes..."},
            {"Hide Details...", "Ocultar detalhes..."}, {"Folder", "Pasta"}, {"Drive", "Unidade"},
            {"Unknown", "Desconhecido"},
        };
        auto it = texts.find(QString::fromUtf8(source));
        // A null QString tells Qt that this translator has no answer, and it goes on to the next
        // one or to the source text.
        return it == texts.end() ? QString() : it.value();
    }
};

// Translates a Qt key into the model's key code, 0 when the model has none. Both Enter keys give
// Enter, and Backtab gives Tab because Qt reports Shift+Tab as a key of its own; shiftOf() puts
// the Shift back.
int vkOf(const QKeyEvent* e) {
    int k = e->key();
    switch (k) {
    case Qt::Key_Backspace: return ui::key::Back;
    case Qt::Key_Tab: case Qt::Key_Backtab: return ui::key::Tab;
    case Qt::Key_Return: case Qt::Key_Enter: return ui::key::Enter;
    case Qt::Key_Escape: return ui::key::Escape;
    case Qt::Key_Space: return ui::key::Space;
    case Qt::Key_PageUp: return ui::key::PageUp;
    case Qt::Key_PageDown: return ui::key::PageDown;
    case Qt::Key_End: return ui::key::End;
    case Qt::Key_Home: return ui::key::Home;
    case Qt::Key_Left: return ui::key::Left;
    case Qt::Key_Up: return ui::key::Up;
    case Qt::Key_Right: return ui::key::Right;
    case Qt::Key_Down: return ui::key::Down;
    case Qt::Key_Insert: return ui::key::Insert;
    case Qt::Key_Delete: return ui::key::Delete;
    default: break;
    }
    // Relies on Qt numbering these keys in sequence: F5 gives ui::key::F1 + 4. Digits and letters
    // below work the same way and yield their ASCII codes, letters in upper case whether or not
    // Shift is down.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return ui::key::F1 + (k - Qt::Key_F1);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    return 0;
}

// The backtab flag forces Shift on, so that Shift+Tab reaches the model as Tab with Shift even if
// the modifier is not reported.
ui::ShiftState shiftOf(Qt::KeyboardModifiers m, bool backtab) {
    ui::ShiftState s = 0;
    if ((m & Qt::ShiftModifier) || backtab) s |= ui::ssShift;
    if (m & Qt::ControlModifier) s |= ui::ssCtrl;
    if (m & Qt::AltModifier) s |= ui::ssAlt;
    return s;
}


// "XML|*.xml|Todos|*.*" -> "XML (*.xml);;Todos (*.*)"
QStringList qtFilters(const std::string& filter) {
    QStringList parts = qs(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates patterns with spaces: "*.jpg;*.png" has to become "*.jpg *.png" inside the
        // parentheses.
        patterns.replace(';', ' ');
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out;
}
} // namespace

// ---- helpers shared by the renderer

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Removes the '&' marks of a caption but keeps a doubled one as a literal character. The doubled
// marks are parked as \x01 while the single ones go: "S&alvar && sair" becomes "Salvar & sair".
QString stripMnemonic(QString s) {
    s.replace("&&", "\x01");
    s.remove('&');
    s.replace("\x01", "&");
    return s;
}
std::string ss(const QString& s) { return s.toUtf8().toStdString(); }

// The resolved colour holds red in its low byte, then green, then blue, the reverse of the usual
// RGB notation: 0x00FF8000 gives red 0, green 128, blue 255.
QColor qcolor(ui::Color c) {
    ui::Color v = ui::resolveColor(c);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void setFamily(QFont& f, const std::string& family) {
    f.setFamily(qs(family));
    // Names are compared whole and without regard to case: "courier new" gets the monospaced
    // substitute, while a family that merely contains one of these names does not.
    static const char* const fixos[] = {"Lucida Console", "Courier New", "Courier", "Consolas", "Fixedsys",
                                        "Terminal"};
    for (const char* n : fixos)
        if (QString::compare(qs(family), n, Qt::CaseInsensitive) == 0) {
            // The Windows fixed-pitch families are not on Linux: DejaVu Sans Mono (run.sh
            // installs it) stands in, so logs and layouts keep their columns on any machine.
            f.setFamilies({qs(family), QStringLiteral("DejaVu Sans Mono")});
            // The hint and the fixed pitch guide Qt's font matching towards a monospaced face if
            // neither listed family is installed.
            f.setStyleHint(QFont::TypeWriter);
            f.setFixedPitch(true);
        }
}

QFont qfont(const ui::Font& f) {
    QFont q;
    setFamily(q, f.name);
    // A given size is enlarged by a tenth, so 10 becomes 11 points; a size of 0 or less means none
    // was given and yields 9 points, unscaled.
    q.setPointSizeF(f.size > 0 ? f.size * 1.1 : 9);
    q.setBold(f.style & ui::fsBold);
    q.setItalic(f.style & ui::fsItalic);
    q.setUnderline(f.style & ui::fsUnderline);
    q.setStrikeOut(f.style & ui::fsStrikeOut);
    return q;
}

namespace {
// The last line of defence: an exception that some event handler let through is shown and
// logged here, never passed into Qt's event loop.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    // Every event Qt delivers passes here, so this catches what the handlers' own guards did not.
    // Returning true after a failure reports the event as handled, which stops Qt from offering it
    // further.
    bool notify(QObject* o, QEvent* e) override {
        try {
            return QApplication::notify(o, e);
        } catch (const std::exception& ex) {
            report(ex);
        } catch (...) {
            report(rtl::Exception("Falha desconhecida do programa"));
        }
        return true;
    }

private:
    // Writes to stderr before trying the on-screen report, because showing it may itself throw.
    // That second exception is swallowed: letting it out of notify() would send it into the event
    // loop this class protects.
    static void report(const std::exception& ex) {
        std::fprintf(stderr, "brenvo: erro fora do tratamento da janela: %s\n", ex.what());
        try {
            ui::reportException(ex);
        } catch (...) {
        }
    }
};
} // namespace

// Can be called repeatedly and before any driver exists: an application object that is already
// there is kept, provided it supports widgets. A plain QCoreApplication cannot, and Qt allows one
// application object per process, so that case throws instead of creating a second.
void ensureWidgetApplication() {
    if (auto* app = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(app))
            throw rtl::Exception("A exibição das janelas precisa de um objeto de aplicação com janelas (QApplication)");
        return;
    }
    ApplicationArgs a = applicationArgs();
    new GuardedApplication(a.argc, a.argv);   // lives for the process
    // Has to follow the construction, since on Unix the application object's constructor sets the
    // C library's locale from the environment.
    keepCNumbers();
}

// Takes effect once per process; the static pointer makes later calls return early. An application
// object must exist before translators can be installed, hence the call to
// ensureWidgetApplication() first.
void installPortugueseTexts() {
    ensureWidgetApplication();
    static PortugueseTexts* t = nullptr;
    if (t) return;
    t = new PortugueseTexts;
    QCoreApplication::installTranslator(t);
    // Qt's own catalogue, installed last so it is asked first: the table above serves only
    // what the catalogue lacks (or the whole of it where the catalogue is not installed).
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // Owned by the application object once loaded. If loading fails it is deleted straight away
    // and the table in PortugueseTexts remains the sole source.
    auto* catalogo = new QTranslator(qApp);
    if (catalogo->load(brasil, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(catalogo);
    else
        delete catalogo;
    // Runs whether or not the catalogue was found, so default-constructed QLocale objects follow
    // Brazilian conventions in either case.
    QLocale::setDefault(brasil);
}

// ---- Impl

QtDriver::Impl::Impl(QtDriver* q) : q(q) { qApp->installEventFilter(this); }

// Tears down in a fixed order: event filter, timers, connection contexts, windows, and the
// bindings last, because they are still needed while the list of windows is collected.
QtDriver::Impl::~Impl() {
    // Raised before anything is deleted: the event filter, changed(), afterAction() and letGo()
    // return early on it, so deleting widgets cannot run model code or alter the maps being
    // walked.
    destroying = true;
    qApp->removeEventFilter(this);
    for (auto& [t, qt] : timers) delete qt;
    timers.clear();
    // Windows first: deleting them deletes every child widget.
    std::vector<QPointer<QWidget>> windows;
    for (auto& [c, b] : bindings)
        if (b->w && b->w->isWindow()) windows.push_back(b->w);
    // The contexts are the receivers of the connections made in build(); dropping them cuts those
    // connections before the widgets start to die.
    for (auto& [c, b] : bindings) b->ctx.reset();
    // Held as QPointers because a window may be the child of another one in the list. Deleting the
    // parent first turns the child's entry null, and deleting null does nothing.
    for (auto& w : windows) delete w.data();
    bindings.clear();
}

// The map is keyed by the address of the Component part, so the cast matters: letGo() searches
// with a Component reference. The result is null for a control not yet built or already let go,
// and for a null argument.
Binding* QtDriver::Impl::bindingOf(const ui::Control* c) const {
    auto it = bindings.find(static_cast<const ui::Component*>(c));
    return it == bindings.end() ? nullptr : it->second.get();
}

// Enters the widget in the reverse map that the event filter uses. The entry is removed when the
// widget is destroyed, by whoever destroys it, so that a later widget at the same address is not
// taken for this one.
void QtDriver::Impl::track(Binding* b, QWidget* w) {
    byWidget.insert(w, b);
    QObject::connect(w, &QObject::destroyed, this, [this, w] { byWidget.remove(w); });
}

// Builds the widget of a control and then those of its whole subtree, parents before children so
// that each child has a widget to be adopted into. A control that already has a binding is
// returned as it is, neither adopted nor pulled again.
Binding* QtDriver::Impl::build(ui::Control* c, Binding* parent) {
    if (Binding* b = bindingOf(c)) return b;
    auto owned = makeBinding(c);
    Binding* b = owned.get();
    // Stored in the map before create() and pull() run, so that bindingOf() already finds this
    // control if either of them asks for it. The raw pointer stays valid because the map owns the
    // binding through a unique_ptr.
    bindings[static_cast<const ui::Component*>(c)] = std::move(owned);
    // A bare QObject serving as the receiver of connections: resetting it disconnects them all at
    // once, even while the widget itself is still alive.
    b->ctx = std::make_unique<QObject>();
    b->w = b->create();
    track(b, b->w);
    if (parent) parent->adopt(b);
    // A form is left out, so a right click on its bare surface opens no menu through this path;
    // other controls ask their model for one each time they are clicked.
    if (!c->isA<ui::Form>()) {
        b->w->setContextMenuPolicy(Qt::CustomContextMenu);
        // Captures the binding and checks b->c, which letGo() sets to null when the control goes.
        // The menu is read at click time, so one assigned after the build is found too.
        QObject::connect(b->w, &QWidget::customContextMenuRequested, b->ctx.get(), [this, b](const QPoint& at) {
            if (!b->c || !b->c->popupMenu()) return;
            ui::Menu* m = b->c->popupMenu();
            QPoint g = b->w->mapToGlobal(at);
            action([m, b, g] {
                m->popupComponent = b->c;
                m->popup(g.x(), g.y());
            }, b->c);
        });
    }
    b->pull(ui::Prop::Other);
    for (ui::Control* ch : c->controls()) build(ch, b);
    return b;
}

// Takes the exact rectangle and ignores the second argument, the room arrange() found up to the
// next control on the line.
void Binding::place(const QRect& g, int) { w->setGeometry(g); }

// Moves the child's widget into this binding's Box. Without a Box the child stays where it is.
// QWidget::setParent() hides the widget, which is why the visibility is set again from the model.
void Binding::adopt(Binding* child) {
    if (Box* h = host()) {
        child->w->setParent(h);
        child->w->setVisible(child->c->visible());
    }
}

namespace {
// kGap separates neighbouring controls and rows, kMargin is kept free inside a container's edges.
constexpr int kGap = 4, kMargin = 6;
// a window's title bar, and the narrowest window opened without a width of its own
constexpr int kWindowFrame = 30, kWindowSide = 4, kSmallestWindow = 640;
// the least height of a grid, a memo or a page control that shares the free height
constexpr int kLeastExpanding = 120;
// a memo's: a few lines
constexpr int kLeastMemo = 64;

// An alignment set on the control wins. Without one, a toolbar docks at the top and a status bar
// at the bottom; the rest get None and flow.
ui::Align dockOf(const ui::Control* c) {
    if (c->align() != ui::Align::None) return c->align();
    if (c->isA<ui::ToolBar>()) return ui::Align::Top;
    if (c->isA<ui::StatusBar>()) return ui::Align::Bottom;
    return ui::Align::None;
}

// A page control none of whose pages has its tab shown.
bool semPaginas(const ui::Control* c) {
    if (!c->isA<ui::PageControl>()) return false;
    for (ui::Control* page : c->controls())
        if (auto* t = dynamic_cast<ui::TabSheet*>(page); t && t->tabVisible()) return false;
    // Also reached by a page control without pages at all.
    return true;
}

// Returns the children that take part in a layout, those of one owner sorted by their place in its
// components() list. That order decides the stacking of docked controls and the reading order of
// the rows, so it must be the same when measuring and when placing.
std::vector<ui::Control*> layoutChildren(const ui::Control* container) {
    std::vector<ui::Control*> kids;
    // A hidden control that retains its place stays in the list, so its neighbours do not move
    // into the hole. Tab sheets are left out: contentWidth() and preferredHeight() go through a
    // page control's pages themselves.
    for (ui::Control* c : container->controls())
        if ((c->visible() || c->retainsPlace()) && !c->isA<ui::TabSheet>()) kids.push_back(c);
    auto ord = [](const ui::Control* c) {
        // Controls without an owner rank 0 and compare as equal among themselves; the stable sort
        // then keeps the order they have in the container.
        if (!c->owner()) return 0;
        auto& v = c->owner()->components();
        return int(std::find(v.begin(), v.end(), c) - v.begin());
    };
    std::stable_sort(kids.begin(), kids.end(), [&](const ui::Control* a, const ui::Control* b) {
        return a->owner() == b->owner() && ord(a) < ord(b);
    });
    return kids;
}
} // namespace

// Returns the form's window, building it on the first call. The opening size is worked out after
// build() because it measures the bindings of all the controls inside; later calls leave the size
// alone.
QWidget* QtDriver::Impl::formWindow(ui::Form& f) {
    Binding* b = bindingOf(&f);
    if (!b) {
        b = build(&f, nullptr);
        b->setWindowSize(openingSize(f, b));
    }
    return b->w;
}

QRect QtDriver::Impl::screenArea() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen attached, a size of 1366 by 768 is assumed, so the layout arithmetic still
    // has an area to work with.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
}

// The free area less the room set aside for the window's frame: 1366 by 768 leaves a content size
// of 1358 by 738.
QSize QtDriver::Impl::largestWindow() const {
    QRect area = screenArea();
    return QSize(area.width() - 2 * kWindowSide, area.height() - kWindowFrame);
}

// Measures the height the form needs at a given width by a dry run of arrange(); no widget moves.
// With `least` set, grids and memos count at their minimum instead of their natural height.
int QtDriver::Impl::contentHeight(ui::Form& f, Binding* b, int width, bool least) {
    Box* box = b->host();
    if (!box) return 0;
    // The flag is saved and put back rather than cleared, since measuring nests: preferredHeight()
    // and arrange() switch it for parts of the tree as well.
    bool was = smallest;
    smallest = least;
    int h = arrange(&f, QRect(0, 0, width, 0), false);
    smallest = was;
    // The menu bar belongs to the window's layout, outside the Box that arrange() measured, so its
    // height is added here.
    if (QLayout* lay = b->w->layout(); lay && lay->menuBar()) h += lay->menuBar()->sizeHint().height();
    return h;
}

// Finds the width that shows every control uncut. Controls docked at the sides stand next to the
// rest and add up, while the others can wrap into rows, so the widest one counts: a 400 wide grid
// beside a 150 wide left panel needs 400 + 154 + 12 = 566.
int QtDriver::Impl::contentWidth(ui::Control* container) {
    int widest = 0, docked = 0;
    for (ui::Control* k : layoutChildren(container)) {
        Binding* b = bindingOf(k);
        if (!b) continue;
        int w = 0;
        // All pages whose tab is visible are measured, not just the current one, so switching
        // pages later does not cut anything off.
        if (k->isA<ui::PageControl>()) {
            for (ui::Control* page : k->controls())
                if (page->isA<ui::TabSheet>() && static_cast<ui::TabSheet*>(page)->tabVisible()) w = std::max(w, contentWidth(page));
            w = std::max(w + 8, b->contentWidth());
        } else if (b->host()) {
            QMargins m = b->host()->contentsMargins();
            w = contentWidth(k) + m.left() + m.right() + 4;
            // A set width counts where the layout respects it. Client, top and bottom controls are
            // stretched to the width available, so the width set on those says nothing about what
            // is needed.
            if (k->width() > 0 && k->align() != ui::Align::Client && k->align() != ui::Align::Top &&
                k->align() != ui::Align::Bottom)
                w = std::max(w, k->width());
        } else {
            w = std::max(b->contentWidth(), preferredWidth(b));
        }
        ui::Align a = dockOf(k);
        // A side-docked control brings its gap along, because arrange() leaves kGap between it and
        // what follows.
        if (a == ui::Align::Left || a == ui::Align::Right) docked += w + kGap;
        else widest = std::max(widest, w);
    }
    return widest + docked + 2 * kMargin;
}

// The size the window sets, grown to what shows every control unclipped,
// within the screen's free area; a window that needs the whole screen is maximised.
QSize QtDriver::Impl::openingSize(ui::Form& f, Binding* b) {
    QRect area = screenArea();
    if (f.windowState() == ui::WindowState::Maximized) return area.size();
    int maxW = largestWindow().width(), maxH = largestWindow().height();
    int need = std::min(contentWidth(&f), maxW);
    // A set width is a minimum: 500 with controls needing 620 opens at 620. Without a set width
    // the window is at least 640 wide, even if its controls would fit in 300. The line after caps
    // both at the screen.
    int w = std::max(f.width() > 0 ? f.width() : std::max(need, kSmallestWindow), need);
    w = std::min(w, maxW);
    // The height the controls should fit into: the form's own if it has one, otherwise all that
    // the screen offers.
    int limit = f.height() > 0 ? std::min(f.height(), maxH) : maxH;
    // wider, when its controls do not fit the given (or the screen's) height with grids and
    // memos at their least; when no width makes them fit, the narrowest of those that need
    // the least height
    int h = contentHeight(f, b, w, true), bestW = w, bestH = h;
    // Tries widths 40 pixels apart. The bound of maxW + 39, together with the min below, makes the
    // last try land exactly on the maximum: from 1300 with a maximum of 1358 it tries 1340 and
    // then 1358.
    for (int x = w + 40; h > limit && x <= maxW + 39; x += 40) {
        int cw = std::min(x, maxW), ch = contentHeight(f, b, cw, true);
        // A wider window must save more than 8 pixels of height to replace the best so far, unless
        // it fits outright. Small differences therefore leave the window narrow.
        if (ch < bestH - 8 || ch <= limit) {
            bestW = cw;
            bestH = ch;
        }
        if (ch <= limit) break;
    }
    w = bestW;
    // a window without a height of its own shows its grids at their natural height
    h = f.height() > 0 ? std::max(bestH, f.height()) : std::max(bestH, std::min(contentHeight(f, b, w, false), maxH));
    // Not lower than 120 pixels even for an empty form, and not higher than the screen allows.
    return QSize(w, std::clamp(h, 120, maxH));
}

// Chooses a position for a window that has none. It must run before the window is shown, since a
// visible window is left where it is.
void QtDriver::Impl::placeWindow(ui::Form& f, QWidget* w, bool modal) {
    if (w->isVisible() || f.left() > 0 || f.top() > 0) return;    // where it is, or put itself
    if (f.windowState() == ui::WindowState::Maximized) return;
    QRect area = screenArea();
    QRect over = area;
    // a dialog over the window it belongs to; a window centred on the screen
    QWidget* owner = modal || f.position == ui::FormPosition::OwnerFormCenter ||
                             f.position == ui::FormPosition::MainFormCenter
                         ? dialogParent()
                         : nullptr;
    // Centred over the owner when there is one; without an owner the screen's area set above
    // remains, except that a form whose position is Designed stays where it is.
    if (owner && owner != w) over = owner->frameGeometry();
    else if (f.position == ui::FormPosition::Designed) return;
    QPoint at(over.center().x() - w->width() / 2, over.center().y() - w->height() / 2);
    // Keeps the window with its frame inside the free area. The inner max covers a window too
    // large for it: the upper bound would fall below the left edge, so both bounds become the edge
    // and the window is pinned there.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - w->width() - 2 * kWindowSide)));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - w->height() - kWindowFrame)));
    w->move(at);
}

// Goes from the container up to its form, because a child that needs more room can change the
// height of each ancestor in turn. Stops at the first ancestor without a binding, as nothing above
// it can be on screen through this tree.
void QtDriver::Impl::relayout(ui::Control* container) {
    for (ui::Control* c = container; c; c = c->parent()) {
        Binding* b = bindingOf(c);
        if (!b) return;
        if (Box* h = b->host()) {
            h->updateGeometry();
            h->relayout();
        }
    }
}

// ---- layout: toolbars and top-aligned controls across the top, status bars and
// bottom-aligned ones at the bottom, the rest flowing in creation order, blocks (panels,
// grids, page controls, memos) on rows of their own, expanding ones sharing the free height.

bool QtDriver::Impl::expanding(const ui::Control* c) const {
    // Tells whether a control may take more height than it asks for. Client alignment comes first,
    // so a client control expands even when it has a height set; for the rest a set height rules
    // it out.
    if (c->align() == ui::Align::Client) return true;
    if (c->height() > 0) return false;
    if (c->isA<ui::Grid>() || c->isA<ui::PageControl>()) return true;
    if (auto* e = dynamic_cast<const ui::Edit*>(c); e && e->isMultiLine()) return true;
    // Children docked at an edge do not count here: a grid docked at the top of a panel keeps its
    // own height and gives the panel no reason to stretch.
    for (ui::Control* ch : c->controls())
        if (ch->visible() && (dockOf(ch) == ui::Align::None || dockOf(ch) == ui::Align::Client) && expanding(ch))
            return true;
    return false;
}

// Narrower than expanding(): true when extra height would show something more, in a grid, a page
// control or a memo at any depth. A client panel with fields alone expands but is not growable, so
// arrange() gives the free height to others before it.
bool QtDriver::Impl::growable(const ui::Control* c) const {
    if (c->height() > 0 && c->align() != ui::Align::Client) return false;
    if (c->isA<ui::Grid>() || c->isA<ui::PageControl>()) return true;
    if (auto* e = dynamic_cast<const ui::Edit*>(c); e && e->isMultiLine()) return true;
    for (ui::Control* ch : c->controls())
        if (ch->visible() && growable(ch)) return true;
    return false;
}

// A block gets a row to itself; the remaining controls flow side by side and wrap.
bool QtDriver::Impl::isBlock(const ui::Control* c) const {
    if (c->align() == ui::Align::Client) return true;
    // A panel or bevel on a toolbar separates its buttons: it keeps its own width in the row.
    if ((c->isA<ui::Panel>() || c->isA<ui::Bevel>()) && c->parent() && c->parent()->isA<ui::ToolBar>()) return false;
    return c->isA<ui::Panel>() || c->isA<ui::GroupBox>() || c->isA<ui::PageControl>() || c->isA<ui::Grid>() ||
           c->isA<ui::Bevel>() || expanding(c);
}

int QtDriver::Impl::preferredWidth(Binding* b) {
    // A container is asked anew each time, since its contents can change; the cached width below
    // is for controls without a Box.
    if (b->host()) return b->c->width() > 0 ? b->c->width() : b->preferred().width();
    // Measured once, when the window is first laid out: a text that changes later (a lookup's
    // description, a total) moves nothing.
    if (b->laidWidth < 0) {
        // Kept until changed() sets laidWidth back to -1, which happens on a font change or when a
        // caption outgrows its control.
        b->laidWidth = b->preferred().width();
        // Marks labels that are empty at the first layout or show database text: arrange() gives
        // them part of a row's unused width, so the text arriving later has room.
        b->fills = b->c->isA<ui::Label>() && (b->c->caption().empty() || b->c->isA<ui::DbLabel>());
    }
    // a caption is never cut by the width its window gives
    if (b->c->width() > 0) return b->showsCaption() ? std::max(b->c->width(), b->captionWidth()) : b->c->width();
    return b->laidWidth;
}

// The rules are tried in order: room remembered from before the control was hidden, a height set
// on a simple control or on a strip of at most 2 pixels, the tallest page, the measured contents
// of a container, and last the widget's natural height.
int QtDriver::Impl::preferredHeight(Binding* b, int width) {
    // hidden after it was shown, a control that keeps its place keeps the room it had
    if (!b->c->visible() && b->c->retainsPlace() && b->shownHeight >= 0) return b->shownHeight;
    // a panel is never lower than its controls (the window's heights are of another font)
    if (b->c->height() > 0 && (b->c->height() <= 2 || !b->host()) && !b->c->isA<ui::PageControl>()) return b->c->height();
    if (b->c->isA<ui::PageControl>()) {
        // left without a page to show, one that keeps its place keeps its room
        if (semPaginas(b->c) && b->c->retainsPlace() && b->shownHeight >= 0) return b->shownHeight;
        // The tallest page with a visible tab decides, so the page control keeps one height
        // whichever page is open. Pages are measured 8 pixels narrower than the control.
        int h = 0;
        // the pages the clerk can show
        for (ui::Control* page : b->c->controls())
            if (auto* t = dynamic_cast<ui::TabSheet*>(page); t && !t->tabVisible()) continue;
            else if (Binding* pb = bindingOf(page)) h = std::max(h, preferredHeight(pb, width - 8));
        return std::max(b->c->height(), h + b->chromeHeight());
    }
    if (Box* h = b->host()) {
        // an empty panel (a spacer, a strip of colour) keeps its height
        if (b->c->height() > 0 && layoutChildren(b->c).empty() && !(h->caption && h->caption->isVisibleTo(h)))
            return b->c->height();
        QMargins m = h->contentsMargins();
        // a panel of a given height grows to its fields and its grids at their least
        bool was = smallest;
        // With a height set, the contents are measured with grids and memos at their least, so
        // that a grid's natural height does not push the panel far beyond what was asked for.
        if (b->c->height() > 0) smallest = true;
        // A dry run over the inner width; the rectangle's height of 0 is not used when nothing is
        // placed. The flag is restored right after it.
        int inner = arrange(b->c, QRect(0, 0, std::max(0, width - m.left() - m.right()), 0), false);
        smallest = was;
        if (h->caption && h->caption->isVisibleTo(h)) inner = std::max(inner, h->caption->sizeHint().height() + 2 * kMargin);
        // The set height acts as a minimum. A panel set to 50 whose fields need 80, with margins
        // of 2 above and below and no chrome, comes out at 84.
        return std::max(b->c->height(), inner + m.top() + m.bottom() + b->chromeHeight());
    }
    return b->preferred().height();
}

// Lays the children out in an area and returns the height they need. With `apply` false it is a
// dry run in which the area's height is ignored and no widget moves; with `apply` true the area's
// height is shared out and place() is called. The order is fixed: top, bottom, sides, then the
// rest in what remains, each step shrinking the space for the next.
int QtDriver::Impl::arrange(ui::Control* container, const QRect& area, bool apply) {
    std::vector<ui::Control*> kids = layoutChildren(container);
    std::vector<std::pair<Binding*, QRect>> out;
    // A dry run has no bottom edge, so a coordinate far below stands in for it and `used` adds up
    // the heights docked there. Being a sum of heights, `used` does not depend on where that edge
    // lies.
    int top = area.top(), bottom = apply ? area.bottom() : (1 << 28), used = 0;
    // controls docked at the top or the bottom are as high as their fields, with their grids
    // and memos at their least: the free height goes to what fills the rest
    auto dockedHeight = [&](Binding* b, int width) {
        bool was = smallest;
        smallest = true;
        int h = preferredHeight(b, width);
        smallest = was;
        return h;
    };
    int sides = 0;          // the highest of the controls docked at the left or the right
    for (ui::Control* k : kids)
        if (Binding* b = bindingOf(k); b && dockOf(k) == ui::Align::Top) {
            int h = dockedHeight(b, area.width());
            out.push_back({b, QRect(area.left(), top, area.width(), h)});
            top += h;
        }
    // Goes backwards because the stack grows upwards: the last control created sits on the bottom
    // edge and the earlier ones above it.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Binding* b = bindingOf(*it); b && dockOf(*it) == ui::Align::Bottom) {
            int h = dockedHeight(b, area.width());
            // QRect's edges are inclusive, hence the + 1: with the bottom at 99, a control 20 high
            // starts at 80 and ends at 99.
            out.push_back({b, QRect(area.left(), bottom - h + 1, area.width(), h)});
            bottom -= h;
            used += h;
        }
    // a toolbar's buttons sit close to its edges
    const int margin = container->isA<ui::ToolBar>() ? 2 : kMargin;
    // The height of the top-docked controls before the margin is added; the return for a container
    // with nothing but docked controls needs it without the margin.
    const int docked = top - area.top();
    top += margin;
    if (apply) bottom -= margin;
    int left = area.left() + margin, right = area.right() - margin;
    // Side-docked controls take the full height between the top and bottom groups. Left ones are
    // placed from the left edge inwards and right ones from the right edge inwards, in list order.
    for (ui::Control* k : kids) {
        Binding* b = bindingOf(k);
        ui::Align a = dockOf(k);
        if (!b || (a != ui::Align::Left && a != ui::Align::Right)) continue;
        int w = preferredWidth(b);
        // The height of the sides matters when measuring alone: when placing, they are given
        // whatever height the area has.
        if (!apply) sides = std::max(sides, dockedHeight(b, w));
        if (a == ui::Align::Left) {
            out.push_back({b, QRect(left, top, w, std::max(0, bottom - top))});
            left += w + kGap;
        } else {
            out.push_back({b, QRect(right - w + 1, top, w, std::max(0, bottom - top))});
            right -= w + kGap;
        }
    }
    std::vector<Binding*> rest;
    for (ui::Control* k : kids)
        if (Binding* b = bindingOf(k); b && (dockOf(k) == ui::Align::None || dockOf(k) == ui::Align::Client))
            rest.push_back(b);
    // Computed after the sides have moved `left` and `right` inwards; it stays at 0 when they have
    // used up the area.
    int width = std::max(0, right - left + 1);
    // Positions from the form are honoured when each remaining control has a width and a height
    // and no alignment, and at least one lies away from 0,0. All of them at 0,0 means that no
    // positions were given, so the controls flow instead of piling up in the corner.
    bool absolute = !rest.empty() && std::all_of(rest.begin(), rest.end(), [](Binding* b) {
        return b->c->align() == ui::Align::None && b->c->width() > 0 && b->c->height() > 0;
    }) && std::any_of(rest.begin(), rest.end(), [](Binding* b) { return b->c->left() > 0 || b->c->top() > 0; });
    int y = top;
    // The set coordinates count from the container's edge, so the margin added above is taken off
    // again. What is docked at the top or the left still shifts the origin.
    if (absolute) {
        // the places the window gives, from the container's edge (after its docked controls)
        int ox = left - margin, oy = top - margin;
        for (Binding* b : rest) {
            // Width goes through preferredWidth(), so a caption may make the control wider than
            // its set width, without moving its neighbours.
            QRect g(ox + b->c->left(), oy + b->c->top(), preferredWidth(b), b->c->height());
            out.push_back({b, g});
            // Follows the lowest edge reached, one past the inclusive bottom, because the controls
            // may come in any vertical order.
            y = std::max(y, g.bottom() + 1);
        }
    } else {
        // Rows: a flow of small controls, or one block.
        struct Row { std::vector<std::pair<Binding*, QRect>> items; int height = 0; bool expand = false; };
        std::vector<Row> rows;
        // The row being filled with small controls. It joins `rows` when a block arrives, when a
        // control no longer fits, or at the end.
        Row flow;
        int x = left;
        auto flush = [&] {
            if (!flow.items.empty()) rows.push_back(flow);
            flow = Row();
            x = left;
        };
        for (Binding* b : rest) {
            if (isBlock(b->c)) {
                // The small controls gathered so far must become a row of their own before the
                // block, or they would end up below it.
                flush();
                Row row;
                bool ex = expanding(b->c);
                // a panel of fields that fills its parent is as high as its fields
                int h = preferredHeight(b, width);
                // at their least, grids and memos take the least height; what holds them, its
                // fields and them at their least
                bool leaf = !b->host() && !b->c->isA<ui::PageControl>();
                // A grid, or a block holding other controls, counts 120 at the least; a memo or
                // another simple block counts 64.
                int least = b->c->isA<ui::Grid>() || !leaf ? kLeastExpanding : kLeastMemo;
                // Applies while measuring; when placing, share() sets the height. A memo without a
                // set height that would like 40 counts 64 at least. With `smallest` on it counts
                // exactly 64, while a container keeps the height preferredHeight() has just built
                // from its parts.
                if (ex && !apply && growable(b->c) && !(smallest && !leaf))
                    h = smallest && b->c->height() <= 0 ? least : std::max(least, h);
                // A block with a width of its own keeps it, cut to the space there is, unless it
                // expands or fills its parent.
                int w = b->c->width() > 0 && !ex && b->c->align() != ui::Align::Client ? std::min(width, b->c->width()) : width;
                // Panels and group boxes span the full width whatever width they were given.
                if (b->c->isA<ui::Panel>() || b->c->isA<ui::GroupBox>()) w = b->c->align() == ui::Align::Client ? width : std::max(w, width);
                // The y of 0 is a placeholder; the rows get their vertical position in the last
                // loop, when all the heights are known.
                row.items.push_back({b, QRect(left, 0, w, h)});
                row.height = h;
                row.expand = ex;
                rows.push_back(row);
                continue;
            }
            // Cut to the row's width, so a control wider than the container shrinks to it.
            int w = std::min(preferredWidth(b), width);
            int h = preferredHeight(b, w);
            // The first test lets the first control of a row stay even if it fills it, otherwise
            // wrapping would produce an empty row. In a row of 300 with 250 taken, a control of 80
            // wraps because 330 exceeds it.
            if (x > left && x + w > left + width) {
                // a caption goes to the next row with the control it names
                std::vector<std::pair<Binding*, QRect>> leva;
                // Moves a trailing plain label down with the control after it. It needs a second
                // item in the row, since a label alone would leave nothing behind, and isExactly()
                // keeps derived label types where they are.
                if (flow.items.size() > 1 && flow.items.back().first->c->isExactly<ui::Label>()) {
                    leva.push_back(flow.items.back());
                    flow.items.pop_back();
                    // The label may have been the tallest item, so the height of the row it leaves
                    // is worked out again from the others.
                    flow.height = 0;
                    for (auto& [ib, ir] : flow.items) flow.height = std::max(flow.height, ir.height());
                }
                flush();
                // After flush() x is back at the left edge; the carried label goes there first and
                // pushes the new control to its right.
                for (auto& [lb, lr] : leva) {
                    flow.items.push_back({lb, QRect(x, 0, lr.width(), lr.height())});
                    flow.height = std::max(flow.height, lr.height());
                    x += lr.width() + kGap;
                }
            }
            flow.items.push_back({b, QRect(x, 0, w, h)});
            flow.height = std::max(flow.height, h);
            x += w + kGap;
        }
        flush();
        // the free height goes to the grids, memos and page controls; a panel of fields that
        // expands shares it only when there are none
        bool anyGrowable = std::any_of(rows.begin(), rows.end(), [&](const Row& r) {
            return r.expand && growable(r.items.front().first->c);
        });
        for (auto& row : rows)
            if (row.expand && anyGrowable && !growable(row.items.front().first->c)) row.expand = false;
        // Rows that do not expand keep their measured height; what remains after them and the gaps
        // is the free height for the others.
        int fixed = 0, nExp = 0;
        for (auto& row : rows) {
            if (row.expand) ++nExp;
            else fixed += row.height;
        }
        int gaps = rows.empty() ? 0 : int(rows.size() - 1) * kGap;
        int free = std::max(0, bottom - top + 1 - fixed - gaps);
        // Each expanding row gets what it needs at its least (its panels, its grids at their
        // least), then an equal part of what is left; when even that does not fit, the free
        // height in proportion to those needs, so no row starves the others.
        std::vector<int> least(rows.size(), 0);
        int leastSum = 0;
        // Skipped in a dry run, where each row simply reports its own height.
        if (apply)
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].expand) {
                    // The need is measured at the row's actual width, because the contents may
                    // wrap differently at another; 60 pixels is the floor.
                    least[i] = std::max(60, dockedHeight(rows[i].items.front().first, rows[i].items.front().second.width()));
                    leastSum += least[i];
                }
        // Called for expanding rows alone, so nExp is at least 1. With needs of 120 and 240, a
        // free height of 500 leaves 140 over and gives 190 and 310; a free height of 180 is split
        // in proportion into 60 and 120.
        auto share = [&](size_t i) {
            if (leastSum <= 0) return std::max(60, free / nExp);
            if (free >= leastSum) return least[i] + (free - leastSum) / nExp;
            return std::max(std::min(60, free), int((long long)free * least[i] / leastSum));
        };
        for (size_t ri = 0; ri < rows.size(); ++ri) {
            auto& row = rows[ri];
            int h = row.height;
            if (row.expand) h = apply ? share(ri) : row.height;
            // the row's free width goes to the labels whose text comes later, each up to twice
            // its own width; the controls after them move along
            int spare = row.items.empty() ? 0 : left + width - (row.items.back().second.right() + 1);
            // `fillers` counts the labels still waiting for a part of the spare width, `shift` is
            // how far the items after a widened label move right.
            int fillers = 0, shift = 0;
            for (auto& item : row.items) fillers += item.first->fills;
            for (auto& [b, g] : row.items) {
                // Blocks take the height of their row, other controls keep their own and are
                // centred by the line below.
                int ih = row.expand ? h : (isBlock(b->c) ? h : g.height());
                // labels and check boxes sit in the middle of their row
                int dy = (!isBlock(b->c) && g.height() < row.height) ? (row.height - g.height()) / 2 : 0;
                int more = 0;
                if (b->fills) {
                    // Each label gets an equal part of what is left, up to its own width. With 100
                    // spare and labels of 80 and 30, the first takes 50; the second could have the
                    // other 50 but stops at 30.
                    more = spare > 0 ? std::min(spare / fillers, g.width()) : 0;
                    spare -= more;
                    --fillers;
                }
                out.push_back({b, QRect(g.x() + shift, y + dy, g.width() + more, ih)});
                shift += more;
            }
            y += h + kGap;
        }
        // The loop adds a gap after each row; the one after the last row separates nothing and is
        // taken back.
        if (!rows.empty()) y -= kGap;
    }
    if (apply)
        for (auto& [b, g] : out) {
            // The widget can be gone already while its binding is still listed.
            if (!b->w) continue;
            // a label's room: up to the next control on its line, or the container's edge
            int end = area.right() - margin;
            // Looks for the nearest control to the right that overlaps the label vertically; its
            // left edge less the gap ends the label's room. Other controls keep the container's
            // edge as their limit.
            if (b->c->isA<ui::Label>())
                for (auto& [o, og] : out)
                    if (o != b && og.left() > g.left() && og.top() <= g.bottom() && og.bottom() >= g.top())
                        end = std::min(end, og.left() - kGap);
            b->place(g, std::max(g.width(), end - g.left() + 1));
            // Remembered while the control shows, for preferredHeight() to return after it is
            // hidden. A page control without a visible tab is passed over, so it keeps the height
            // from when it had pages.
            if (b->c->visible() && !semPaginas(b->c)) b->shownHeight = g.height();
        }
    // a container of docked controls only is as high as they are
    if (rest.empty() && left == area.left() + margin && right == area.right() - margin) return docked + used;
    // The taller of the rows and the side-docked controls decides, plus what is docked at the
    // bottom. Two rows of 25 in an empty container end at 60 (6 + 25 + 4 + 25), with the margin
    // 66, and with a status bar of 20 the result is 86.
    return std::max((y - area.top()) + (absolute ? 0 : margin), top - area.top() + sides + margin) + used;
}

Box::Box(Impl* d, ui::Control* c, QWidget* parent) : QFrame(parent), d_(d), c_(c) {}

// The height depends on the width, so it comes from a dry run at the control's set width, or at
// 640 when it has none. A Box without a control answers with a small fixed size.
QSize Box::sizeHint() const {
    if (!c_) return QSize(40, 20);
    int w = 640;
    if (c_->width() > 0) w = c_->width();
    return QSize(w, d_->arrange(c_, QRect(0, 0, w, 0), false));
}

QSize Box::minimumSizeHint() const { return QSize(40, 20); }

// Places the children for the Box's present size. The caption label covers the whole contents area
// and is resized along with it.
void Box::relayout() {
    if (!c_) return;
    if (caption) caption->setGeometry(contentsRect());
    d_->arrange(c_, contentsRect(), true);
}

// Children are positioned by arrange() and not by a QLayout, so they follow a new size because of
// this call.
void Box::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    relayout();
}

// ---- user actions

void QtDriver::Impl::action(const std::function<void()>& fn, const ui::Component* source) {
    // Counts nested actions, and the destructor lowers the count even when an exception passes.
    // letGo() reads it to tell whether a widget may be deleted at once or must wait until its own
    // event has finished.
    struct Depth {
        int& n;
        explicit Depth(int& n) : n(n) { ++n; }
        ~Depth() { --n; }
    } depth(actionDepth);
    // The depth is still raised while afterAction() runs, so a control freed during the refresh or
    // by a closing modal form is also put off.
    ui::runGuarded([&] { ui::runUserAction(fn, source); });
    afterAction();
}

// Brings the widgets up to date after a handler has changed the model. Each refresh is caught
// separately, so one failing widget does not keep the others from updating or the modal form from
// closing.
void QtDriver::Impl::afterAction() {
    if (destroying) return;
    for (auto& [c, b] : bindings) {
        try {
            b->refresh();
        } catch (const std::exception& e) {
            // a widget that cannot catch up shows what it had; the next action tries again
            std::fprintf(stderr, "brenvo: %s: %s\n", b->c ? b->c->name().c_str() : "?", e.what());
        }
    }
    checkModal();
}

// Ends the top modal form once its result is set and closeModal() agrees. It looks at the last
// entry alone: a form further down waits until those above it are gone.
void QtDriver::Impl::checkModal() {
    if (modals.empty() || modals.back().done) return;      // closed: its loop is ending
    ui::Form* f = modals.back().form;
    if (f->modalResult() == ui::Result_None) return;
    // its close question is up, and the question's own loop comes here again: asked once
    if (std::find(closingModals.begin(), closingModals.end(), f) != closingModals.end()) return;
    // The list guards against re-entry. closeModal() may show a message whose own loop runs
    // actions, and each of those ends up here again with the result still set.
    closingModals.push_back(f);
    bool ok = false;
    // `ok` stays false when closeModal() throws or the guard swallows a failure, so the form then
    // remains open.
    ui::runGuarded([&] { ui::runUserAction([&] { ok = f->closeModal(); }, f); });
    // Searched again rather than popped, because other forms may have been added to the list while
    // the question was up.
    closingModals.erase(std::find(closingModals.begin(), closingModals.end(), f));
    if (!ok) return;
    // Matched by form instead of taking the last entry. `done` keeps later checks away, and exit()
    // returns control to showModal().
    for (Modal& m : modals)
        if (m.form == f) {
            m.done = true;
            m.loop->exit(0);
        }
}

// Called for a close request from the window system. A modal form without a result gets Cancel and
// then goes through checkModal(), so it can still refuse; a result set beforehand is kept. Other
// forms are closed through the model as a user action.
void QtDriver::Impl::closeRequested(ui::Form* f) {
    if (f->isModal()) {
        if (f->modalResult() == ui::Result_None) f->setModalResult(ui::Result_Cancel);
        checkModal();
        return;
    }
    action([f] { f->close(); }, f);
}

// Gives Qt's focus to the widget of the form's active control, doing nothing for a null form, no
// active control or a widget that is gone. `pushing` makes the event filter ignore the resulting
// focus event, which would otherwise return to the model as a user's move.
void QtDriver::Impl::focusWidgetOf(ui::Form* f) {
    ui::Control* a = f ? f->activeControl() : nullptr;
    Binding* b = a ? bindingOf(a) : nullptr;
    if (b && b->w) {
        b->pushing = true;
        b->w->setFocus(Qt::OtherFocusReason);
        b->focusGiven();
        b->pushing = false;
    }
}

// Asks the model to accept a focus change Qt has made or is about to make. True means the widget
// may keep the focus; false means it was refused, and the focus is sent back shortly. `placed`,
// when given, reports whether the exit handler put the focus on some third control.
bool QtDriver::Impl::handleFocus(Binding* b, bool focusEvent, bool* placed) {
    ui::Form* f = b->c->form();
    if (!f || f->activeControl() == b->c || !b->c->acceptsFocus()) return true;
    // The focus is restored from a timer, because Qt is still in the middle of its own change.
    // Until then refocusPending names the refused control, so that a repeated focus event on it is
    // refused without running the exit handler again.
    auto refuse = [&] {
        refocusPending = b->c;
        QTimer::singleShot(0, this, [this, f] {
            refocusPending = nullptr;
            focusWidgetOf(f);
        });
        return false;
    };
    // Qt's focus came back to the widget clicked while the exit's message was up (or as the
    // message closed): the exit decided, and the widget's focus follows the window's
    if (f->exitingControl() || (focusEvent && refocusPending == b->c)) return refuse();
    // Noted before the handlers run: comparing with it afterwards tells a plain refusal, where the
    // old control is still active, from an exit that chose another one.
    ui::Control* antes = f->activeControl();
    ui::runGuarded([&] {
        ui::runUserAction([&] {
            if (b->c->canFocus()) f->setActiveControl(b->c);
        }, b->c);
    });
    if (f->activeControl() != b->c) {
        if (placed) *placed = f->activeControl() != antes;
        return refuse();
    }
    return true;
}

// Runs a key through the model in a fixed order and returns true when the widget must not see it.
// Cancelling an edit and shortcuts come first, then clipboard keys, mnemonics, Tab, the default
// and cancel buttons, and finally the key and character handlers of the form and the control.
bool QtDriver::Impl::handleKey(Binding* b, QKeyEvent* e) {
    ui::Form* f = b->c->form();
    if (!f) return false;
    // A control that takes no focus passes the key to the form's active control.
    ui::Control* target = b->c->acceptsFocus() ? b->c : f->activeControl();
    // The widget has Qt's focus but the model has not agreed yet; if it refuses, the key is
    // swallowed instead of reaching the wrong field.
    if (target == b->c && f->activeControl() != target && !handleFocus(b)) return true;
    int vk = vkOf(e);
    ui::ShiftState shift = shiftOf(e->modifiers(), e->key() == Qt::Key_Backtab);
    char32_t ch = 0;
    std::u32string typed = ui::text::decode(ss(e->text()));
    // Accepts a single printable character, or Backspace, Enter or Escape. With Ctrl or Alt down
    // there is no character, so a shortcut does not also type something.
    if (typed.size() == 1 && !(shift & (ui::ssCtrl | ui::ssAlt)) && (typed[0] >= 32 || typed[0] == 8 || typed[0] == 13 || typed[0] == 27))
        ch = typed[0];
    // Neither a known key nor a character, such as a modifier pressed alone: left to Qt.
    if (!vk && !ch) return false;
    Binding* tb = target ? bindingOf(target) : nullptr;
    // Set when the widget should process the event itself; the method's result is its opposite.
    bool native = false;
    // Clipboard and undo keys stay with the text widget unless a menu takes them.
    bool editCombo = tb && tb->nativeChars() && (shift & ui::ssCtrl) &&
                     (vk == 'C' || vk == 'V' || vk == 'X' || vk == 'A' || vk == 'Z' || vk == ui::key::Insert);
    action([&] {
        // Escape first abandons an edit in progress; the cancel button further down is reached
        // when there was nothing to abandon.
        if (vk == ui::key::Escape && !(shift & (ui::ssCtrl | ui::ssAlt)) && f->cancelEditing()) return;
        if (vk && f->runShortCut(ui::shortCut(vk, shift))) return;
        // Checked after the shortcuts, so a menu item on Ctrl+C wins over the text widget's own
        // copy.
        if (editCombo) {
            native = true;
            return;
        }
        if ((shift & ui::ssAlt) && !(shift & ui::ssCtrl) && runMnemonic(f, vk)) return;
        if (vk == ui::key::Tab && (shift & ui::ssCtrl) && f->switchPage(!(shift & ui::ssShift))) return;
        if (vk == ui::key::Tab && !(shift & ui::ssCtrl)) {
            // The active control may use Tab to move between its cells; when it has no cell left
            // to offer, the focus goes to the next control. Shift reverses both.
            if (f->activeControl() && f->activeControl()->moveToCell(!(shift & ui::ssShift))) return;
            f->selectNext(f->activeControl(), !(shift & ui::ssShift), true);
            return;
        }
        std::vector<ui::Control*> all;
        ui::forEachControl(f, [&](ui::Control* c) { all.push_back(c); });
        // A focused button is clicked itself; otherwise the first default button that can take the
        // focus is. Controls that take Enter, and Enter with Ctrl or Alt, skip this.
        if (vk == ui::key::Enter && !(shift & (ui::ssCtrl | ui::ssAlt)) &&
            !(f->activeControl() && f->activeControl()->takesEnter())) {
            if (auto* btn = dynamic_cast<ui::Button*>(f->activeControl())) {
                btn->click();
                return;
            }
            for (ui::Control* c : all)
                if (auto* btn = dynamic_cast<ui::Button*>(c); btn && btn->isDefault && btn->canFocus()) {
                    btn->click();
                    return;
                }
        }
        if (vk == ui::key::Escape)
            for (ui::Control* c : all)
                if (auto* btn = dynamic_cast<ui::Button*>(c); btn && btn->cancel && btn->showing() && btn->enabled()) {
                    btn->click();
                    return;
                }
        // A copy that handlers can set to 0 to swallow the key, which ends the processing at
        // whichever stage did it.
        int kk = vk;
        if (kk) {
            if (f->keyPreview() && f->onKeyDown) f->onKeyDown(kk, shift);
            if (kk == 0) return;
            if (target) kk = target->keyDown(kk, shift);
            if (kk == 0) return;
            // A key that types a visible character is left to the character stage below, so it is
            // not also treated as a command by the default key handling.
            bool isChar = ch && ch != 27 && ch != 13 && ch != 8;
            if (tb && !isChar && tb->nativeKey(kk)) native = true;
            else if (target && !isChar) target->defaultKeyDown(kk, shift);
        }
        if (ch) {
            char32_t original = ch;
            if (f->keyPreview() && f->onKeyPress) f->onKeyPress(ch);
            // A key-down handler may have moved the focus. The character then belongs to no one
            // and is dropped, rather than typed into the field that was left or the one just
            // entered.
            if (ch && target && f->activeControl() == target) ch = target->keyPress(ch);
            else if (f->activeControl() != target) ch = 0;
            if (!ch) {
                native = false;
                return;
            }
            // If the handlers left the character alone, Qt's widget inserts it itself. If one
            // replaced it, say 'a' by 'A', the replacement is inserted here and the original event
            // is held back.
            if (tb && tb->nativeChar(ch)) {
                if (ch == original) native = true;
                else tb->insertChar(ch);
            } else if (target) {
                native = false;
                target->defaultKeyPress(ch);
            }
        }
    }, f);
    return !native;
}

namespace {
// The letter after a single '&' of a caption, upper case; 0 when none.
int mnemonicOf(const std::string& caption) {
    // Stops one short of the end, so an '&' as the last character marks nothing. A doubled '&' is
    // skipped as a literal: "A && &b" gives 'B'.
    for (size_t i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') {
            if (caption[i + 1] == '&') {
                ++i;
                continue;
            }
            char ch = caption[i + 1];
            return (ch >= 'a' && ch <= 'z') ? ch - 32 : (unsigned char)ch;
        }
    return 0;
}
} // namespace

// Finds the first usable control whose caption marks the letter and acts according to its type.
// The menu bar is tried after the controls, so a control with the same letter wins.
bool QtDriver::Impl::runMnemonic(ui::Form* f, int vk) {
    if (!vk) return false;
    std::vector<ui::Control*> all;
    ui::forEachControl(f, [&](ui::Control* c) { all.push_back(c); });
    for (ui::Control* c : all) {
        // Tab sheets pass although they may not be showing, since the tab of a page in the
        // background can still be seen and chosen; the tab's own visibility is checked further
        // down.
        if (!c->showing() && !c->isA<ui::TabSheet>()) continue;
        if (mnemonicOf(c->caption()) != vk || !c->enabled()) continue;
        if (auto* sheet = dynamic_cast<ui::TabSheet*>(c)) {
            if (!sheet->tabVisible() || !sheet->pageControl() || !sheet->pageControl()->showing()) continue;
            sheet->pageControl()->selectPage(sheet);
            return true;
        }
        // A label hands the focus to the control it names. The key counts as used even when that
        // control cannot take it.
        if (auto* l = dynamic_cast<ui::Label*>(c)) {
            if (l->focusControl && l->focusControl->canFocus()) l->focusControl->setFocus();
            return true;
        }
        // The focus moves before the click, so the exit handling of the field being left runs
        // before the button's handler reads its value.
        if (c->isA<ui::Button>() || c->isA<ui::CheckBox>()) {
            if (c->canFocus()) c->setFocus();
            c->click();
            return true;
        }
        if (c->canFocus()) {
            c->setFocus();
            return true;
        }
    }
    // then the titles of the window's menu bar: Alt and the letter opens that menu
    Binding* fb = bindingOf(f);
    // Direct children alone are searched, so a menu bar deeper inside the window is not taken for
    // the form's own.
    QMenuBar* bar = fb && fb->w ? fb->w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (bar)
        for (QAction* a : bar->actions())
            if (a->isVisible() && a->isEnabled() && mnemonicOf(ss(a->text())) == vk) {
                bar->setActiveAction(a);
                return true;
            }
    return false;
}

// Sees the events of all objects in the application and picks those that concern a bound widget.
// Returning true stops an event, false lets Qt deliver it.
bool QtDriver::Impl::eventFilter(QObject* o, QEvent* e) {
    auto t = e->type();
    // Comes first because almost every event ends here; the search up the widget tree is kept for
    // the few types handled below.
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::FocusIn && t != QEvent::MouseButtonPress &&
        t != QEvent::Close && t != QEvent::ShortcutOverride && t != QEvent::Resize && t != QEvent::Move)
        return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || destroying) return false;
    // Climbs to the nearest bound widget, since the event often goes to an inner part of it. The
    // climb ends at the window, so a dialog is not attributed to the form that is its parent.
    Binding* b = nullptr;
    for (QWidget* p = w; p; p = p->parentWidget()) {
        b = byWidget.value(p, nullptr);
        if (b || p->isWindow()) break;
    }
    if (!b || !b->c) return false;
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride) {
        // a key its focused child left unused comes up the parents: it was handled there
        QWidget* fw = w->window()->focusWidget();
        // Qt passes an unused key on to the parent widgets. Handling it again there would run the
        // handlers twice for one key press.
        if (fw && fw != w && w->isAncestorOf(fw)) return false;
    }
    switch (t) {
    case QEvent::Resize:
        if (w == b->w && b->c->isA<ui::Form>()) {
            auto* f = static_cast<ui::Form*>(b->c);
            // the window's size as the user sees it, for handlers that share it out
            QSize now = static_cast<QResizeEvent*>(e)->size();
            b->resized(now);
            // The model is written to when the size really differs, so a resize that came from the
            // model does not go back to it as another change.
            if (f->width() != now.width() || f->height() != now.height()) {
                b->pushing = true;
                f->setBounds(f->left(), f->top(), now.width(), now.height());
                b->pushing = false;
            }
            // The handler waits until the form is visible, so sizing during the build does not run
            // it.
            if (f->onResize && f->visible()) action([f] { f->onResize(); }, f);
        }
        return false;
    case QEvent::Move:
        if (w == b->w && b->c->isA<ui::Form>()) {
            auto* f = static_cast<ui::Form*>(b->c);
            QPoint at = w->pos();
            if (f->left() != at.x() || f->top() != at.y()) {
                b->pushing = true;
                f->setBounds(at.x(), at.y(), f->width(), f->height());
                b->pushing = false;
            }
            if (f->onMove && f->visible()) action([f] { f->onMove(); }, f);
        }
        return false;
    case QEvent::Close:
        if (w == b->w && b->c->isA<ui::Form>()) {
            // The window is not closed by Qt: the event is ignored and consumed, and the form
            // decides. If it agrees, the model hides the window.
            e->ignore();
            closeRequested(static_cast<ui::Form*>(b->c));
            return true;
        }
        return false;
    // Accepting this event makes Qt send the key as an ordinary KeyPress instead of matching it
    // against its own shortcuts, which brings it to handleKey().
    case QEvent::ShortcutOverride:
        if (b->ownsKeys(w)) return false;
        // every key goes through the model first
        e->accept();
        return false;
    case QEvent::FocusIn:
        // `pushing` marks a focus the driver itself set from the model, which needs no approval. A
        // widget that owns its keys manages its focus too.
        if (b->pushing || b->ownsKeys(w)) return false;
    {
        // a click gives Qt's focus before its press arrives: a refusal here refuses the press;
        // a button whose click left a field that placed the focus elsewhere is still clicked
        bool placed = false;
        // The mouse press belonging to this focus change arrives as a separate event, so the
        // outcome is left in pressRefused or clickPlaced for it to find.
        if (!handleFocus(b, true, &placed) && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) {
            if (placed && b->c->isA<ui::Button>()) clickPlaced = b->c;
            else pressRefused = b->c;
        }
        return false;
    }
    case QEvent::MouseButtonPress: {
        ui::Form* f = b->c->form();
        // exchange() clears the mark with the next press on any bound control, so a mark that was
        // not used cannot swallow a later click.
        if (std::exchange(pressRefused, nullptr) == b->c) return true;
        if (std::exchange(clickPlaced, nullptr) == b->c) {
            // The press is held back from the widget, so Qt will not produce a click; the model's
            // click is called directly, for the left button alone.
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) action([c = b->c] { c->userClick(); });
            return true;
        }
        // For a press that reaches a control the model has not made active yet. If the change is
        // accepted, the press goes on to the widget as usual.
        if (f && b->c->acceptsFocus() && f->activeControl() != b->c && b->c->canFocus()) {
            bool placed = false;
            if (handleFocus(b, false, &placed)) return false;
            if (placed && b->c->isA<ui::Button>() && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                action([c = b->c] { c->userClick(); });
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: return b->ownsKeys(w) ? false : handleKey(b, static_cast<QKeyEvent*>(e));
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        ui::Form* f = b->c->form();
        int vk = vkOf(ke);
        // A key held down produces releases on each repeat; those are skipped, so onKeyUp runs
        // once, when the key is really let go.
        if (!f || !vk || ke->isAutoRepeat() || b->ownsKeys(w)) return false;
        ui::ShiftState shift = shiftOf(ke->modifiers(), ke->key() == Qt::Key_Backtab);
        action([&] {
            int up = vk;
            if (f->keyPreview() && f->onKeyUp) f->onKeyUp(up, shift);
            if (up && f->activeControl()) f->activeControl()->keyUp(up, shift);
        }, f);
        return false;
    }
    default: return false;
    }
}

// ---- dialogs

QWidget* QtDriver::Impl::dialogParent() const {
    // the window of the top modal form, else the active window when it shows a form, else
    // the form window shown last that still shows
    if (!modals.empty())
        if (Binding* b = bindingOf(modals.back().form); b && b->w && b->w->isVisible()) return b->w;
    QWidget* a = QApplication::activeWindow();
    Binding* b = a ? byWidget.value(a, nullptr) : nullptr;
    if (b && b->c && b->c->isA<ui::Form>()) return a;
    for (auto it = shownOrder.rbegin(); it != shownOrder.rend(); ++it)
        if (*it && (*it)->isVisible() && byWidget.contains(it->data())) return it->data();
    return nullptr;
}

// Moves the window to the end of the list, the place of the one shown last, and drops entries
// whose window has been destroyed. dialogParent() reads the list from that end.
void QtDriver::Impl::remember(QWidget* w) {
    shownOrder.erase(std::remove_if(shownOrder.begin(), shownOrder.end(), [w](const QPointer<QWidget>& p) { return !p || p == w; }),
                     shownOrder.end());
    shownOrder.push_back(w);
}

// Runs a dialog, giving it the next queued hook if there is one. The hook is scheduled before
// exec() starts and so runs inside the dialog's own loop, when the dialog can react to clicks.
int QtDriver::Impl::execDialog(QWidget* dlg, const std::function<int()>& exec) {
    if (!dialogHooks.empty()) {
        // Taken from the queue before the dialog opens, so that a second dialog opened by the hook
        // receives the following one.
        auto hook = std::move(dialogHooks.front());
        dialogHooks.pop_front();
        QPointer<QWidget> p(dlg);
        // The dialog is the timer's context, so a hook whose dialog is destroyed first does not
        // run; the QPointer covers a dialog that dies during the hook.
        QTimer::singleShot(0, dlg, [hook, p] {
            bool answered = false;
            ui::runGuarded([&] {
                if (p) hook(p);
                answered = true;
            });
            // a script that failed (its error shown) answers nothing more: its dialog is
            // closed, as a clerk would, instead of waiting for it for good
            if (!answered && p) p->close();
        });
    }
    return exec();
}

// Builds a fresh QMenu from the model's items, calling itself for submenus, so the menu shows
// captions, marks and enabled states as they are at that moment. Invisible items are skipped with
// everything below them.
QMenu* QtDriver::Impl::buildMenu(const std::vector<ui::MenuItem*>& items, QWidget* parent) {
    auto* m = new QMenu(parent);
    for (ui::MenuItem* it : items) {
        if (!it->visible) continue;
        if (it->isSeparator()) {
            m->addSeparator();
            continue;
        }
        QString text = qs(it->caption());
        // Text after a tab is drawn in the shortcut column. The action itself gets no shortcut;
        // the key is handled by runShortCut() in handleKey(), which avoids triggering the item
        // twice.
        if (it->shortCut) text += "\t" + qs(ui::shortCutToText(it->shortCut));
        if (!it->items().empty()) {
            QMenu* sub = buildMenu(it->items(), m);
            sub->setTitle(qs(it->caption()));
            sub->setEnabled(it->enabled);
            m->addMenu(sub);
            continue;
        }
        QAction* a = m->addAction(text);
        a->setEnabled(it->enabled);
        a->setCheckable(it->checked || it->radioItem);
        a->setChecked(it->checked);
        QObject::connect(a, &QAction::triggered, this, [this, it] { action([it] { it->userClick(); }); });
    }
    return m;
}

// ---- driver

QtDriver::QtDriver() {
    // The application object must exist before Impl is made, as Impl's constructor installs its
    // event filter on it.
    ensureWidgetApplication();
    installPortugueseTexts();
    d_ = std::make_unique<Impl>(this);
    // The driver in place before is kept, and the destructor puts it back.
    previous_ = ui::setDriver(this);
    currentQt() = this;
    files::setClipboardBackend({[](const std::string& t) { qt::setClipboardText(t); },
                                [] { return qt::clipboardText(); }});
}

// Withdraws the driver from the places where others find it before deleting Impl, so that code
// reached while the windows are destroyed no longer comes to this object.
QtDriver::~QtDriver() {
    files::setClipboardBackend({});
    ui::setDriver(previous_);
    if (currentQt() == this) currentQt() = nullptr;
    d_.reset();
}

QtDriver* qtDriver() { return currentQt(); }

// Keeps the last message shown while a modal form is up, and separately the last error or warning.
// refusalOf() prefers the latter, since a question or a notice seldom explains why a window stayed
// open.
void QtDriver::noteMessage(const ui::MessageRequest& req) {
    if (d_->modals.empty()) return;
    Impl::Modal& m = d_->modals.back();
    m.lastMessage = req.text;
    if (req.type == ui::MsgType::Error || req.type == ui::MsgType::Warning) m.lastRefusal = req.text;
}

std::string QtDriver::refusalOf(const ui::Form& f) const {
    for (const Impl::Modal& m : d_->modals)
        if (m.form == &f) return m.lastRefusal.empty() ? m.lastMessage : m.lastRefusal;
    return {};
}

// Ends a modal showing without asking the form. `ended` makes showModal() return Cancel whatever
// result the form holds. Returns false when the form has no showing still running.
bool QtDriver::endModal(ui::Form& f) {
    bool found = false;
    for (Impl::Modal& m : d_->modals)
        if (m.form == &f && !m.done) {
            m.done = m.ended = found = true;
            m.loop->exit(0);
        }
    return found;
}

namespace {

// `aberta`: the showing it was asked for is still open (not a later showing of the same form).
void retryScriptedClose(QtDriver& qt, ui::Form& f, QPointer<QWidget> w, std::function<bool()> aberta,
                        QtDriver::ScriptLog log, int tries, int intervalMs, int vez) {
    // The window is the timer's context, so nothing fires after it is destroyed. Each round
    // schedules the next one, which keeps a single timer pending per showing.
    QTimer::singleShot(intervalMs, w, [&qt, &f, w, aberta, log, tries, intervalMs, vez] {
        if (!w || !aberta()) return;
        // Waits another interval without counting a try while another dialog is on top or a result
        // is already being processed.
        if (QApplication::activeModalWidget() != w || f.modalResult() != ui::Result_None)
            return retryScriptedClose(qt, f, w, aberta, log, tries, intervalMs, vez);   // a dialog of its own is up, or it is closing
        const std::string nome = f.className().empty() ? f.name() : f.className();
        // With 2 tries the window is closed three times in all: once by closeScripted(), then in
        // rounds 1 and 2. Round 3 logs the last refusal and ends the showing.
        if (vez > tries) {
            std::string recusa = qt.refusalOf(f);
            // Line breaks in the message become spaces, so the log entry stays on one line.
            for (char& c : recusa)
                if (c == '\n' || c == '\r') c = ' ';
            log("a janela " + nome + " ficou aberta (" + (recusa.empty() ? std::string("sem mensagem") : "\"" + recusa + "\"") +
                "): encerrada sem fechar", true);
            qt.endModal(f);
            return;
        }
        log("a janela " + nome + " não fechou: fechada de novo", false);
        // Set before close(), because closeRequested() would otherwise fill in Cancel.
        f.setModalResult(ui::Result_OK);
        w->close();
        retryScriptedClose(qt, f, w, aberta, log, tries, intervalMs, vez + 1);
    });
}

} // namespace

// Closes a modal form from a script and keeps at it if the form refuses. It does nothing for a
// form that is not in a running modal showing.
void QtDriver::closeScripted(ui::Form& f, ScriptLog log, int tries, int intervalMs) {
    QPointer<QWidget> w = window(f);
    // The number of the showing, counted up by showModal(), so 0 means none was found. It tells
    // this showing from a later one of the same form, which the retries must leave alone.
    int opening = 0;
    for (const Impl::Modal& m : d_->modals)
        if (m.form == &f && !m.done) opening = m.opening;
    if (!w || !opening) return;
    auto aberta = [d = d_.get(), &f, opening] {
        for (const Impl::Modal& m : d->modals)
            if (m.form == &f && m.opening == opening) return !m.done;
        return false;
    };
    f.setModalResult(ui::Result_OK);
    w->close();   // the renderer's modal loop ends on a close request
    retryScriptedClose(*this, f, w, aberta, std::move(log), tries, intervalMs, 1);
}

// Shows the request as a QMessageBox and maps the button pressed back to a result. Closing the box
// without a button gives Cancel, No or OK, the first of these that was offered, and Cancel if none
// was.
ui::ModalResult QtDriver::messageBox(ui::MessageRequest& req) {
    // Recorded before the box opens, so a hook answering it already finds the text.
    noteMessage(req);
    QMessageBox box(d_->dialogParent());
    box.setWindowTitle(qs(req.title.empty() ? (req.type == ui::MsgType::Custom ? std::string("Brenvo") : ui::msgTypeTitle(req.type)) : req.title));
    // the windows break a message's lines with "\r" (or "\r\n"), as the original platform showed them
    QString texto = qs(req.text);
    texto.replace("\r\n", "\n");
    texto.replace('\r', '\n');
    box.setText(texto);
    switch (req.type) {
    case ui::MsgType::Warning: box.setIcon(QMessageBox::Warning); break;
    case ui::MsgType::Error: box.setIcon(QMessageBox::Critical); break;
    case ui::MsgType::Information: box.setIcon(QMessageBox::Information); break;
    case ui::MsgType::Confirmation: box.setIcon(QMessageBox::Question); break;
    case ui::MsgType::Custom: break;
    }
    std::vector<std::pair<QAbstractButton*, ui::ModalResult>> buttons;
    // The button for Enter: the one requested, otherwise the first in the list, otherwise OK.
    ui::ModalResult def = req.defaultResult != ui::Result_None ? req.defaultResult
                                                               : (req.buttons.empty() ? ui::Result_OK : ui::resultOf(req.buttons.front()));
    for (size_t i = 0; i < req.buttons.size(); ++i) {
        ui::MsgButton mb = req.buttons[i];
        // A caption supplied by the caller replaces the standard one; the list may be shorter than
        // the buttons or hold empty entries.
        std::string caption = i < req.buttonCaptions.size() && !req.buttonCaptions[i].empty() ? req.buttonCaptions[i]
                                                                                              : ui::buttonText(mb);
        // The role steers how Qt orders the buttons on the platform. The result does not depend on
        // it, as the pressed button is looked up in `buttons`.
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        if (mb == ui::Button_No || mb == ui::Button_NoToAll) role = QMessageBox::NoRole;
        else if (mb == ui::Button_Cancel || mb == ui::Button_Close || mb == ui::Button_Abort) role = QMessageBox::RejectRole;
        else if (mb == ui::Button_Yes || mb == ui::Button_YesToAll) role = QMessageBox::YesRole;
        else if (mb == ui::Button_Help) role = QMessageBox::HelpRole;
        QPushButton* pb = box.addButton(qs(caption), role);
        buttons.push_back({pb, ui::resultOf(mb)});
        if (ui::resultOf(mb) == def) box.setDefaultButton(pb);
        if (mb == ui::Button_Cancel) box.setEscapeButton(pb);
    }
    QCheckBox* check = nullptr;
    if (!req.checkBoxCaption.empty()) {
        check = new QCheckBox(qs(req.checkBoxCaption));
        check->setChecked(req.checkBoxChecked);
        box.setCheckBox(check);
    }
    d_->execDialog(&box, [&] { return box.exec(); });
    // The box's state is handed back whichever button was pressed.
    if (check) req.checkBoxChecked = check->isChecked();
    QAbstractButton* clicked = box.clickedButton();
    for (auto& [b, r] : buttons)
        if (b == clicked) return r;
    // closed without a button: as Esc
    for (ui::MsgButton mb : {ui::Button_Cancel, ui::Button_No, ui::Button_OK})
        if (std::find(req.buttons.begin(), req.buttons.end(), mb) != req.buttons.end()) return ui::resultOf(mb);
    return ui::Result_Cancel;
}

// Builds one line edit per prompt. On Cancel the request is left as it was; on OK the values are
// resized to the number of prompts, so a shorter list is filled up.
bool QtDriver::inputQuery(ui::InputRequest& req) {
    QDialog dlg(d_->dialogParent());
    dlg.setWindowTitle(qs(req.title));
    auto* lay = new QVBoxLayout(&dlg);
    std::vector<QLineEdit*> edits;
    for (size_t i = 0; i < req.prompts.size(); ++i) {
        auto* l = new QLabel(qs(req.prompts[i]), &dlg);
        auto* e = new QLineEdit(&dlg);
        e->setText(i < req.values.size() ? qs(req.values[i]) : QString());
        if (req.password) e->setEchoMode(QLineEdit::Password);
        // Makes a mnemonic in the prompt's text move the focus to its field.
        l->setBuddy(e);
        e->setMinimumWidth(280);
        lay->addWidget(l);
        lay->addWidget(e);
        edits.push_back(e);
    }
    auto* bb = new QDialogButtonBox(&dlg);
    bb->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    bb->addButton("Cancelar", QDialogButtonBox::RejectRole);
    QObject::connect(bb, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(bb, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    lay->addWidget(bb);
    if (!edits.empty()) edits.front()->selectAll();
    if (d_->execDialog(&dlg, [&] { return dlg.exec(); }) != QDialog::Accepted) return false;
    req.values.resize(edits.size());
    for (size_t i = 0; i < edits.size(); ++i) req.values[i] = ss(edits[i]->text());
    return true;
}

// Fills in the request on success and leaves it untouched when the dialog is cancelled or returns
// no file.
bool QtDriver::fileDialog(ui::FileDialogRequest& req) {
    QFileDialog dlg(d_->dialogParent(), qs(req.title), qs(req.initialDir));
    // Qt's own dialog is made of widgets, so the labels set below apply and a hook can find its
    // buttons with findChildren(); a system dialog has no such widgets.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setLabelText(QFileDialog::Accept, req.kind == ui::FileDialogKind::Save ? "&Salvar" : (req.kind == ui::FileDialogKind::Folder ? "&Escolher" : "&Abrir"));
    dlg.setLabelText(QFileDialog::Reject, "Cancelar");
    dlg.setLabelText(QFileDialog::FileName, "&Nome:");
    dlg.setLabelText(QFileDialog::FileType, "Tipo:");
    dlg.setLabelText(QFileDialog::LookIn, "Examinar:");
    if (req.kind == ui::FileDialogKind::Folder) {
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
    } else if (req.kind == ui::FileDialogKind::Save) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
    } else {
        dlg.setFileMode(req.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    QStringList filters = qtFilters(req.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filterIndex counts from 1, so 2 selects filters[1]. A value outside the list leaves Qt's
        // choice.
        if (req.filterIndex >= 1 && req.filterIndex <= filters.size()) dlg.selectNameFilter(filters[req.filterIndex - 1]);
    }
    if (!req.defaultExt.empty()) dlg.setDefaultSuffix(qs(req.defaultExt));
    if (!req.fileName.empty()) dlg.selectFile(qs(req.fileName));
    if (d_->execDialog(&dlg, [&] { return dlg.exec(); }) != QDialog::Accepted) return false;
    QStringList files = dlg.selectedFiles();
    if (files.isEmpty()) return false;
    req.files.clear();
    for (const QString& f : files) req.files.push_back(ss(f));
    req.fileName = req.files.front();
    int idx = int(filters.indexOf(dlg.selectedNameFilter()));
    // Converted back to counting from 1. When the chosen filter is not found in the list, the
    // caller's index stays.
    if (idx >= 0) req.filterIndex = idx + 1;
    return true;
}

// The printer offered (a spooler printer or a port name) or another one typed or picked from
// the spooler's printers, the copies and, when the caller has pages, their range.
bool QtDriver::printDialog(ui::PrintDialogRequest& req) {
    QDialog dlg(d_->dialogParent());
    dlg.setWindowTitle(req.title.empty() ? QString("Imprimir") : qs(req.title));
    auto* form = new QVBoxLayout(&dlg);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel("Impressora:", &dlg));
    auto* impressora = new QComboBox(&dlg);
    impressora->setObjectName("impressora");
    // Editable, because a port name need not appear among the system's printers.
    impressora->setEditable(true);
    if (!req.printer.empty()) impressora->addItem(qs(req.printer));
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        if (n != qs(req.printer)) impressora->addItem(n);
    impressora->setMinimumWidth(260);
    linha->addWidget(impressora, 1);
    form->addLayout(linha);
    auto* copias = new QSpinBox(&dlg);
    copias->setObjectName("copias");
    copias->setRange(1, 999);
    // A request of 0 copies or fewer is shown as 1.
    copias->setValue(std::max(1, req.copies));
    auto* linhaCopias = new QHBoxLayout;
    linhaCopias->addWidget(new QLabel("Cópias:", &dlg));
    linhaCopias->addWidget(copias);
    linhaCopias->addStretch();
    form->addLayout(linhaCopias);
    QSpinBox *de = nullptr, *ate = nullptr;
    // A first page of 0 means that the caller has no page range; the two fields are then missing
    // and the range in the request is not touched.
    if (req.fromPage > 0) {
        auto* paginas = new QHBoxLayout;
        paginas->addWidget(new QLabel("Páginas de", &dlg));
        de = new QSpinBox(&dlg);
        ate = new QSpinBox(&dlg);
        for (QSpinBox* b : {de, ate}) b->setRange(1, 99999);
        de->setValue(req.fromPage);
        ate->setValue(std::max(req.fromPage, req.toPage));
        paginas->addWidget(de);
        paginas->addWidget(new QLabel("até", &dlg));
        paginas->addWidget(ate);
        paginas->addStretch();
        form->addLayout(paginas);
    }
    auto* botoes = new QDialogButtonBox(&dlg);
    botoes->addButton("&Imprimir", QDialogButtonBox::AcceptRole);
    botoes->addButton("&Cancelar", QDialogButtonBox::RejectRole);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addWidget(botoes);
    if (d_->execDialog(&dlg, [&] { return dlg.exec(); }) != QDialog::Accepted) return false;
    req.printer = ss(impressora->currentText().trimmed());
    req.copies = copias->value();
    if (de) {
        req.fromPage = de->value();
        // A range entered backwards becomes a single page: from 8 to 3 returns 8 to 8.
        req.toPage = std::max(de->value(), ate->value());
    }
    return true;
}

// Opens a form without waiting. The position is chosen before show(), since placeWindow() leaves a
// visible window alone, and the focus is given once the window is up.
void QtDriver::showForm(ui::Form& f) {
    QWidget* w = d_->formWindow(f);
    d_->placeWindow(f, w, false);
    d_->remember(w);
    if (f.windowState() == ui::WindowState::Maximized) w->showMaximized();
    else if (f.windowState() == ui::WindowState::Minimized) w->showMinimized();
    else w->show();
    w->raise();
    w->activateWindow();
    d_->focusWidgetOf(&f);
    d_->reportOpening(f);
}

// Shows a form and runs a nested event loop until checkModal(), endModal() or letGo() ends it. The
// caller gets the form's result, or Cancel if the showing was cut short.
ui::ModalResult QtDriver::showModal(ui::Form& f) {
    QPointer<QWidget> w = d_->formWindow(f);   // goes with a freed parent window
    // Made a dialog of the window below it, so that it stays above that one. A window that already
    // has a parent keeps it.
    if (QWidget* owner = d_->dialogParent(); owner && owner != w && !w->parentWidget()) {
        w->setParent(owner, w->windowFlags() | Qt::Dialog);
    }
    d_->placeWindow(f, w, true);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Entered before the window is shown, so that a result set while it opens, or a message shown
    // then, finds this form at the top.
    d_->modals.push_back({&f, &loop, false});
    d_->modals.back().opening = ++d_->openings;
    // Removes the entry on every way out, exceptions included. The returns below still read
    // modals.back(), which works because the destructor runs after the return value is computed.
    struct Pop {
        Impl* d;
        ~Pop() { d->modals.pop_back(); }
    } pop{d_.get()};
    d_->remember(w);
    if (f.windowState() == ui::WindowState::Maximized) w->showMaximized();
    else w->show();
    w->raise();
    w->activateWindow();
    d_->focusWidgetOf(&f);
    d_->reportOpening(f);
    d_->checkModal();        // a result set while showing
    // exit() has no effect on a loop that has not started, so a form already done must not enter
    // exec(): nothing would end it.
    if (!d_->modals.back().done) d_->execDialog(w, [&] { return loop.exec(); });
    // The window may have been destroyed while the loop ran. The modality is taken off so that a
    // later showForm() does not block the other windows.
    if (w) {
        w->hide();
        w->setWindowModality(Qt::NonModal);
    }
    if (d_->modals.back().ended) return ui::Result_Cancel;
    return f.modalResult();
}

// Besides hiding the window, it releases each runUntilClosed() waiting for this form.
void QtDriver::hideForm(ui::Form& f) {
    if (Binding* b = d_->bindingOf(&f); b && b->w) b->w->hide();
    for (auto& m : d_->waits)
        if (m.form == &f) {
            m.done = true;
            m.loop->exit(0);
        }
}

void QtDriver::runUntilClosed(ui::Form& f) {
    // A form that is not visible would not be hidden again, so the loop would have nothing to end
    // it.
    if (!f.visible()) return;
    QEventLoop loop;
    d_->waits.push_back({&f, &loop, false});
    loop.exec();
    // Removed by its own loop's address and not from the end, so each call takes out its own entry
    // and no other.
    d_->waits.erase(std::remove_if(d_->waits.begin(), d_->waits.end(), [&](const Impl::Modal& m) { return m.loop == &loop; }),
                    d_->waits.end());
}

// Coordinates of 0,0 stand for the mouse position. The menu goes through execDialog(), so a queued
// hook can answer it like a dialog.
void QtDriver::popupMenu(ui::Menu& m, int x, int y) {
    std::unique_ptr<QMenu> menu(d_->buildMenu(m.items(), nullptr));
    QPoint at = (x || y) ? QPoint(x, y) : QCursor::pos();
    d_->execDialog(menu.get(), [&] {
        menu->exec(at);
        return 0;
    });
}

void QtDriver::processMessages() { QCoreApplication::processEvents(); }

// Measures with the application's font, taking over the bold setting alone; the name and size in
// the given font do not change the result.
int QtDriver::textWidth(const std::string& text, const ui::Font& font) {
    QFont f = QApplication::font();
    f.setBold(font.bold());
    return QFontMetrics(f).horizontalAdvance(qs(text));
}

ui::Driver::ScreenSize QtDriver::screenSize() {
    QScreen* tela = QApplication::primaryScreen();
    if (!tela) return {};
    QRect r = tela->availableGeometry();
    return {r.width(), r.height()};
}

// Qt keeps override cursors on a stack. Emptying it first lets repeated calls leave at most one
// override, and any cursor but the hourglass returns to the normal one.
void QtDriver::cursorChanged(ui::Cursor c) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (c == ui::Cursor::HourGlass) QApplication::setOverrideCursor(Qt::WaitCursor);
}

// With Impl as the timer's context, the call is dropped if the driver is destroyed first.
void QtDriver::modalResultSet(ui::Form&) {
    // after the handler that set it has run
    QTimer::singleShot(0, d_.get(), [d = d_.get()] { d->checkModal(); });
}

// Enlarges an open window whose contents have outgrown it, up to the screen, and does not shrink
// it. Hidden, maximised and minimised windows are left alone.
void QtDriver::fitToContents(ui::Form& f) {
    Binding* b = d_->bindingOf(&f);
    if (!b || !b->w || !b->w->isVisible() || f.windowState() != ui::WindowState::Normal) return;
    // The widgets are refreshed before measuring, so the sizes reflect the model's present texts;
    // the call at the end lays them out in the new size.
    sync();
    QWidget* w = b->w;
    QSize most = d_->largestWindow();
    QSize want = w->size();
    want.setWidth(std::max(want.width(), std::min(d_->contentWidth(&f), most.width())));
    // Measured at the new width, because a wider window may need fewer rows.
    want.setHeight(std::max(want.height(), std::min(d_->contentHeight(f, b, want.width(), true), most.height())));
    if (want == w->size()) return;
    b->setWindowSize(want);
    // still whole on the screen
    QRect area = d_->screenArea();
    QPoint at = w->pos();
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - want.width() - 2 * kWindowSide)));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - want.height() - kWindowFrame)));
    if (at != w->pos()) w->move(at);
    sync();
}

// Receives each change of a model property and passes it to the control's binding. A control
// without a binding is ignored, except that one placed under a built parent is built on the spot.
void QtDriver::changed(ui::Control& c, ui::Prop p) {
    if (d_->destroying) return;
    Binding* b = d_->bindingOf(&c);
    if (p == ui::Prop::Parent) {
        ui::Control* parent = c.parent();
        Binding* pb = parent ? d_->bindingOf(parent) : nullptr;
        if (pb) {
            if (!b) d_->build(&c, pb);
            else pb->adopt(b);
            // The parent is laid out anew because the control joins its rows. In the other branch
            // the control has no built parent left, so its widget is hidden rather than left where
            // it was.
            d_->relayout(parent);
        } else if (b && b->w && !b->w->isWindow()) {
            b->w->hide();
        }
        return;
    }
    if (!b || !b->w) return;
    b->pushing = true;
    b->pull(p);
    b->pushing = false;
    // A window lays out when it opens and when its size changes, not because a text changed:
    // only a caption that no longer fits its button takes more room.
    bool outgrown = p == ui::Prop::Text && b->showsCaption() && b->laidWidth >= 0 &&
                    b->captionWidth() > b->w->width();
    // Forces preferredWidth() to measure again; without this the width from the first layout would
    // be used.
    if (outgrown || p == ui::Prop::Font) b->laidWidth = -1;
    // These changes can alter the room a control takes. A new text that still fits moves nothing,
    // so the form does not jump while values change.
    if ((p == ui::Prop::Visible || p == ui::Prop::Bounds || p == ui::Prop::Items || p == ui::Prop::Font || outgrown) && c.parent())
        d_->relayout(c.parent());
}

// This and destroyed() lead to the same clean-up; whichever comes second finds no binding and
// returns.
void QtDriver::destroying(ui::Component& c) { d_->letGo(c); }

void QtDriver::destroyed(ui::Component& c) { d_->letGo(c); }

// Drops everything kept for a component that is going away: its timer, its binding, and the
// bindings of all controls whose widgets lie inside its widget.
void QtDriver::Impl::letGo(ui::Component& c) {
    if (destroying) return;
    auto ti = timers.find(&c);
    if (ti != timers.end()) {
        delete ti->second;
        timers.erase(ti);
    }
    auto it = bindings.find(&c);
    if (it == bindings.end()) return;
    QPointer<QWidget> top = it->second->w;
    // the bindings whose widgets go with this one's, child windows too
    std::vector<std::unique_ptr<Binding>> gone;
    // Moved out of the map before anything is torn down, so that lookups made meanwhile no longer
    // find these controls.
    gone.push_back(std::move(it->second));
    bindings.erase(it);
    if (top)
        for (auto i = bindings.begin(); i != bindings.end();) {
            bool inside = false;
            // Climbs from each remaining widget towards the top. Being a child of the dying widget
            // is what counts, because Qt deletes children with their parent.
            for (QWidget* p = i->second->w ? i->second->w->parentWidget() : nullptr; p && !inside; p = p->parentWidget())
                inside = p == top;
            if (!inside) {
                ++i;
                continue;
            }
            gone.push_back(std::move(i->second));
            i = bindings.erase(i);
        }
    bool was = destroying;
    // Raised during the teardown so that events and notices caused by it are ignored; the previous
    // value is restored at the end.
    destroying = true;
    for (auto& b : gone) {
        // A loop waiting for a form that is going away must end here, since no close request for
        // it can arrive any more.
        for (auto* loops : {&waits, &modals})
            for (auto& m : *loops)
                if (static_cast<ui::Component*>(m.form) == b->c) {
                    m.done = true;
                    m.loop->exit(0);
                }
        // nothing of the widget may reach the model any more
        b->ctx.reset();
        if (b->w) {
            byWidget.remove(b->w);
            b->detach();
        }
        // Handlers still holding the binding test this pointer before they touch the control.
        b->c = nullptr;
    }
    if (top) {
        // Inside an action the widget may be the one whose event is being handled, and deleting it
        // would pull it from under Qt. It is hidden now and deleted once control is back in the
        // event loop.
        if (actionDepth > 0) {
            // the control may go away inside one of its widget's own events
            top->hide();
            top->deleteLater();
        } else {
            delete top.data();
        }
    }
    destroying = was;
    // The bindings are kept for the same reason, and a queued call frees them after the running
    // handlers have returned. Outside an action they die with `gone` right here.
    if (actionDepth > 0) {
        // their widgets' handlers may still be running
        for (auto& b : gone) graveyard.push_back(std::move(b));
        QMetaObject::invokeMethod(this, [this] { graveyard.clear(); }, Qt::QueuedConnection);
    }
}

void QtDriver::timerCreated(ui::Timer& t) { timerChanged(t); }

void QtDriver::menuItemChanged(ui::MenuItem& m, ui::Prop) {
    // sub-items are read when their menu opens; titles of a main menu show at once
    if (m.parentItem() || !m.menu()) return;
    menuChanged(*m.menu());
}

// Finds the forms that use this menu as their main menu and has them rebuild their menu bar
// entries.
void QtDriver::menuChanged(ui::Menu& m) {
    for (auto& [c, b] : d_->bindings)
        if (auto* f = dynamic_cast<const ui::Form*>(c); f && f->mainMenu() == &m && b->w) b->pull(ui::Prop::Items);
}

void QtDriver::timerChanged(ui::Timer& t) {
    // A reference into the map: a timer seen for the first time gets a null entry, which is filled
    // below.
    QTimer*& qt = d_->timers[&t];
    if (!qt) {
        qt = new QTimer;
        ui::Timer* tp = &t;
        QObject::connect(qt, &QTimer::timeout, d_.get(), [this, tp] { d_->action([tp] { tp->fire(); }, tp); });
    }
    if (t.enabled() && t.interval() > 0) {
        // Restarted when it is stopped or the interval differs. Restarting on every notice would
        // put off the next tick each time.
        if (!qt->isActive() || qt->interval() != t.interval()) qt->start(t.interval());
    } else {
        qt->stop();
    }
}

QWidget* QtDriver::widgetOf(const ui::Control* c) const {
    Binding* b = d_->bindingOf(c);
    return b ? b->w.data() : nullptr;
}

QWidget* QtDriver::window(ui::Form& f) { return d_->formWindow(f); }

// Hooks are used up in the order they were queued, one for each dialog that opens.
void QtDriver::onNextDialog(std::function<void(QWidget*)> fn) { d_->dialogHooks.push_back(std::move(fn)); }

// Queues a click on the button with this caption. Mnemonic marks are removed on both sides, so
// "Sim" finds "&Sim".
void QtDriver::clickInNextDialog(const std::string& caption) {
    QString want = qs(caption);
    onNextDialog([want](QWidget* dlg) {
        for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>())
            if (stripMnemonic(b->text()) == stripMnemonic(want)) {
                b->click();
                return;
            }
        // No button matched: the dialog is rejected, so a script does not wait on it for good.
        if (auto* d = qobject_cast<QDialog*>(dlg)) d->reject();
    });
}

bool QtDriver::dialogsPending() const { return !d_->dialogHooks.empty(); }

QWidget* QtDriver::dialogParent() const { return d_->dialogParent(); }

int QtDriver::exec(QDialog& dlg) { return d_->execDialog(&dlg, [&] { return dlg.exec(); }); }

// Refreshes all widgets from the model, then lays out the containers without a parent; those
// inside follow when they are resized.
void QtDriver::sync() {
    for (auto& [c, b] : d_->bindings) {
        b->refresh();
        if (Box* h = b->host(); h && b->c && !b->c->parent()) h->relayout();
    }
}

// Lists layout problems of a form as texts, for the report and for checks. The window is built if
// needed, and an empty list means that nothing was found.
std::vector<std::string> QtDriver::layoutFaults(ui::Form& f) {
    std::vector<std::string> out;
    QWidget* w = d_->formWindow(f);
    sync();
    Binding* fb = d_->bindingOf(&f);
    QSize most = d_->largestWindow();
    QRect area = d_->screenArea();
    auto tamanho = [](int a, int b) { return std::to_string(a) + " x " + std::to_string(b); };
    if (w->width() > area.width() || w->height() > area.height())
        out.push_back("janela maior que a tela: " + tamanho(w->width(), w->height()));
    if (f.windowState() != ui::WindowState::Maximized && fb) {
        // The needs are capped at the largest window, so a form too big for the screen is not
        // blamed for failing to grow further. Differences of up to 2 pixels are let through.
        int needW = std::min(d_->contentWidth(&f), most.width());
        int needH = std::min(d_->contentHeight(f, fb, w->width(), true), most.height());
        if (w->width() + 2 < needW || w->height() + 2 < needH)
            out.push_back("janela menor que seus controles: " + tamanho(w->width(), w->height()) + " para " +
                          tamanho(needW, needH));
    }
    ui::forEachControl(&f, [&](ui::Control* c) {
        if (Binding* b = d_->bindingOf(c)) b->faults(out);
    });
    return out;
}

void QtDriver::Impl::reportOpening(ui::Form& f) {
    // Read once per process; without the variable each later call returns at once.
    static const QString file = qEnvironmentVariable("BRENVO_LAYOUT_REPORT");
    if (file.isEmpty()) return;
    std::vector<std::string> faults = q->layoutFaults(f);
    QWidget* w = formWindow(f);
    // One line per opening: class, size and faults, separated by tabs. The file is opened for
    // appending each time, and a file that cannot be opened is passed over.
    std::string line = f.className() + "\t" + std::to_string(w->width()) + " x " + std::to_string(w->height()) + "\t";
    for (size_t i = 0; i < faults.size(); ++i) line += (i ? "; " : "") + faults[i];
    if (std::FILE* out = std::fopen(file.toLocal8Bit().constData(), "a")) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
}

// Renders the form into an image without having to show it. The layout is brought up to date
// first, because a window that was not shown has had no events to do so.
QImage QtDriver::grab(ui::Form& f) {
    QWidget* w = d_->formWindow(f);
    sync();
    if (Binding* b = d_->bindingOf(&f); b && b->host()) b->host()->relayout();
    return w->grab().toImage();
}

// Returns false both for an empty image and for a file that could not be written.
bool QtDriver::screenshot(ui::Form& f, const std::string& pngPath) {
    QImage img = grab(f);
    return !img.isNull() && img.save(qs(pngPath), "PNG");
}

bool screenshot(ui::Form& f, const std::string& pngPath) {
    QtDriver* d = qtDriver();
    return d && d->screenshot(f, pngPath);
}

std::string clipboardText() {
    ensureWidgetApplication();
    return ss(QGuiApplication::clipboard()->text());
}

void setClipboardText(const std::string& text) {
    ensureWidgetApplication();
    QGuiApplication::clipboard()->setText(qs(text));
}

// ---- page viewer

namespace {

// The page viewer; with a job, its print buttons, `printed` set when the job was printed.
void showPagesPrinting(const std::string& title, const std::vector<QImage>& pages, const print::Job* shown, bool& printed) {
    // A copy: the preview's set-up changes the port it prints to.
    std::optional<print::Job> copia;
    if (shown) copia = *shown;
    // Points into the local copy, so it stays valid as long as the dialog runs. Null means plain
    // viewing, and the print and set-up buttons are then left out.
    print::Job* job = copia ? &*copia : nullptr;
    ensureWidgetApplication();
    QDialog dlg(qtDriver() ? qtDriver()->dialogParent() : nullptr);
    dlg.setWindowTitle(qs(title.empty() ? std::string("Visualização") : title));
    auto* lay = new QVBoxLayout(&dlg);
    auto* bar = new QHBoxLayout;
    auto* prev = new QPushButton("< &Anterior", &dlg);
    auto* next = new QPushButton("&Próxima >", &dlg);
    auto* where = new QLabel(&dlg);
    auto* close = new QPushButton("&Fechar", &dlg);
    bar->addWidget(prev);
    bar->addWidget(next);
    bar->addWidget(where);
    bar->addStretch();
    // The job's print button: to its port, or to a file the user chooses.
    if (job && job->printButton != print::Invisivel) {
        auto* imprime = new QPushButton("&Imprimir", &dlg);
        auto* arquivo = new QPushButton("Imprimir em a&rquivo...", &dlg);
        // A button state other than Invisivel shows the button, but it can be pressed in the state
        // Ativo alone.
        imprime->setEnabled(job->printButton == print::Ativo);
        arquivo->setEnabled(job->printButton == print::Ativo);
        // Prints to the given destination, an empty one standing for the job's own port. The
        // dialog closes after success; after a failure it stays open so the user can try again or
        // choose another target.
        auto envia = [&, job](const std::string& destino) {
            try {
                print::printFromPreview(*job, destino);
                printed = true;
                dlg.accept();
            } catch (const rtl::Abort&) {
                // refused before the paper, the clerk already told why
            } catch (const rtl::Exception& e) {
                QMessageBox::critical(&dlg, dlg.windowTitle(), qs(e.what()));
            }
        };
        QObject::connect(imprime, &QPushButton::clicked, &dlg, [envia] { envia({}); });
        QObject::connect(arquivo, &QPushButton::clicked, &dlg, [&dlg, envia] {
            QString f = QFileDialog::getSaveFileName(&dlg, "Imprimir em arquivo", QString(), "Arquivo de impressão (*.prn)");
            if (!f.isEmpty()) envia(ss(f));
        });
        bar->addWidget(imprime);
        bar->addWidget(arquivo);
    }
    if (job && job->setupButton != print::Invisivel) {
        auto* setup = new QPushButton("&Configurar...", &dlg);
        setup->setEnabled(job->setupButton == print::Ativo);
        QObject::connect(setup, &QPushButton::clicked, &dlg, [job] {
            ui::PrintDialogRequest req;
            req.title = job->setupCaption;
            req.printer = job->port;
            // Acts when a different printer was really chosen. Cancelling, an empty name or the
            // same name leaves the job as it was.
            if (ui::driver().printDialog(req) && !req.printer.empty() && req.printer != job->port) {
                // A name without a destination is registered first, so the port exists by the time
                // the job is sent to it.
                if (!print::portDestination(req.printer))
                    print::configurePort(req.printer, print::Destination{req.printer, "", ""});
                job->port = req.printer;
            }
        });
        bar->addWidget(setup);
    }
    bar->addWidget(close);
    lay->addLayout(bar);
    auto* area = new QScrollArea(&dlg);
    auto* page = new QLabel;
    page->setAlignment(Qt::AlignCenter);
    area->setWidget(page);
    area->setWidgetResizable(true);
    lay->addWidget(area);
    int current = 0;
    // Shows one page and updates the position text and the buttons. The index is clamped, which
    // needs at least one page, hence the early return for an empty list.
    auto showPage = [&](int i) {
        if (pages.empty()) {
            where->setText("Nenhuma página");
            return;
        }
        current = std::clamp(i, 0, int(pages.size()) - 1);
        page->setPixmap(QPixmap::fromImage(pages[size_t(current)]));
        where->setText(QStringLiteral("Página %1 de %2").arg(current + 1).arg(pages.size()));
        prev->setEnabled(current > 0);
        next->setEnabled(current + 1 < int(pages.size()));
    };
    QObject::connect(prev, &QPushButton::clicked, &dlg, [&] { showPage(current - 1); });
    QObject::connect(next, &QPushButton::clicked, &dlg, [&] { showPage(current + 1); });
    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::accept);
    showPage(0);
    dlg.resize(900, 700);
    // Run through the driver when there is one, so that a queued hook can answer this dialog too.
    if (QtDriver* d = qtDriver()) d->exec(dlg);
    else dlg.exec();
}

} // namespace

void showPages(const std::string& title, const std::vector<QImage>& pages) {
    bool printed = false;
    showPagesPrinting(title, pages, nullptr, printed);
}

// Returns whether the job was printed from the preview, not whether it was looked at. The pages
// are rendered in full before the dialog opens.
bool showJobPreview(const print::Job& job) {
    bool printed = false;
    showPagesPrinting(job.previewCaption.empty() ? "Visualização" : job.previewCaption, renderJobPreview(job), &job,
                      printed);
    return printed;
}

// Converts a PDF to one image per page with the external pdftoppm program and shows them. Returns
// false when the file is not an existing .pdf, the program fails or no page could be read, and
// true after the viewer has been closed.
bool showPdfFile(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The extension is compared in lower case, so ".PDF" is accepted. The parameter is unsigned
    // because tolower() is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::error_code ec;
    if (ext != ".pdf" || !std::filesystem::is_regular_file(file, ec)) return false;
    static int vez = 0;
    // Process number and counter together give each call a folder of its own, even with several
    // programs or viewers at once.
    const std::filesystem::path pasta =
        files::tempFolder() / ("pdf-" + std::to_string(::getpid()) + "-" + std::to_string(++vez));
    std::filesystem::create_directories(pasta, ec);
    // Deletes the folder with the page images on every way out, early returns included. Its own
    // error code keeps a failed removal from throwing in a destructor.
    struct Remove {
        std::filesystem::path p;
        ~Remove() {
            std::error_code e;
            std::filesystem::remove_all(p, e);
        }
    } remove{pasta};
    // an absolute path never reads as an option
    if (files::runAndWait({"pdftoppm", "-r", "96", "-png", std::filesystem::absolute(file, ec).string(),
                           (pasta / "p").string()}) != 0)
        return false;
    std::vector<std::filesystem::path> nomes;
    for (const auto& e : std::filesystem::directory_iterator(pasta, ec)) nomes.push_back(e.path());
    std::sort(nomes.begin(), nomes.end());      // p-1.png ... (numbers padded to the same width)
    std::vector<QImage> pages;
    // An image that cannot be decoded is left out and the rest are still shown. The pages are held
    // in memory from here on, independent of the files.
    for (const auto& n : nomes)
        if (QImage img(QString::fromStdString(n.string())); !img.isNull()) pages.push_back(img);
    if (pages.empty()) return false;
    ensureWidgetApplication();
    showPages(file.filename().string(), pages);
    return true;
}

// Registers the viewers for PDF files, reports and print previews. An application object is made
// sure of first, since rendering and showing pages need one.
void installPageViewer() {
    ensureWidgetApplication();
    installPageRendering();
    files::setFileViewer([](const std::filesystem::path& f) { return showPdfFile(f); });
    // The backend has two parts: one writes the report as a PDF, the other renders each page of
    // the document to an image and opens the viewer on them.
    report::setBackend(report::Backend{writeReportPdf, [](const report::Document& doc) {
        std::vector<QImage> pages;
        for (int i = 0; i < int(doc.pages.size()); ++i) pages.push_back(renderReportPage(doc, i));
        showPages(doc.title, pages);
    }});
    print::setPreviewHandler([](const print::Job& job) { return showJobPreview(job); });
}

} // namespace qt
