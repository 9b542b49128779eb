#include "platform/ui/Form.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/OpenWrites.h"
#include "platform/ui/Text.h"

namespace ui {

namespace {
std::function<void(const std::exception&)>& handlerSlot() {
    static std::function<void(const std::exception&)> h;
    return h;
}

// Controls of a container in tab order, depth first (containers before their children).
void tabList(const Control* c, std::vector<Control*>& out) {
    for (Control* ch : c->tabOrderedControls()) {
        out.push_back(ch);
        tabList(ch, out);
    }
}

} // namespace

void setExceptionHandler(std::function<void(const std::exception&)> handler) { handlerSlot() = std::move(handler); }
const std::function<void(const std::exception&)>& exceptionHandler() { return handlerSlot(); }

namespace {
int userActionDepth = 0;
const Component* userActionSource = nullptr;
// Windows up, in the order shown, and the modal ones, innermost last: whose a box is.
std::vector<const Form*>& shownForms() {
    static std::vector<const Form*> v;
    return v;
}
std::vector<const Form*>& modalForms() {
    static std::vector<const Form*> v;
    return v;
}
std::function<void(const Component*)>& userActionObserver() {
    static std::function<void(const Component*)> o;
    return o;
}
// The sources of the user actions running, outermost first, and the action depth at which
// each modal window up was opened.
std::vector<const Component*>& actionSources() {
    static std::vector<const Component*> v;
    return v;
}
std::vector<int>& modalDepths() {
    static std::vector<int> v;
    return v;
}
} // namespace

UserActionScope::UserActionScope(const Component* source) : source_(source) {
    if (userActionDepth++ == 0) userActionSource = source;
    actionSources().push_back(source);
}
UserActionScope::~UserActionScope() {
    actionSources().pop_back();
    --userActionDepth;
    if (userActionDepth == 0) {
        if (userActionObserver()) userActionObserver()(std::exchange(userActionSource, nullptr));
        return;
    }
    // An action done in a modal window (not the one that opened it, nor one inside another
    // action): the window waits on the clerk again, so what the action left open is checked
    // as a box would be.
    if (modalForms().empty() || modalDepths().empty() || source_ == modalForms().back()) return;
    const int base = modalDepths().back();
    const bool doModal = userActionDepth == base ||
                         (userActionDepth == base + 1 && actionSources().back() == modalForms().back());
    if (!doModal) return;
    const Form* f = modalForms().back();
    if (f->modalResult() != Result_None || !f->visible()) return;   // it closes: its caller goes on
    const std::string janela = f->className().empty() ? f->name() : f->className();
    const std::string acao = source_ ? source_->name() : std::string();
    checkOpenWrites("janela modal " + janela + (acao.empty() ? " depois de uma ação" : " depois de \"" + acao + "\""));
}
void setUserActionObserver(std::function<void(const Component*)> observer) { userActionObserver() = std::move(observer); }

const Form* currentWindow() {
    if (!modalForms().empty()) return modalForms().back();
    if (auto* f = dynamic_cast<const Form*>(userActionSource)) return f;
    if (auto* c = dynamic_cast<const Control*>(userActionSource); c && c->form()) return c->form();
    return shownForms().empty() ? nullptr : shownForms().back();
}

void runUserAction(const std::function<void()>& action, const Component* source) {
    UserActionScope scope(source);
    try {
        action();
    } catch (const rtl::Abort&) {
        // a refused action: nothing more happens
    } catch (const std::logic_error&) {
        throw;                          // faults of the program (and of test scripts) pass
    } catch (const std::exception& e) {
        if (!handlerSlot()) throw;
        reportException(e);
    }
}

void runGuarded(const std::function<void()>& action) {
    // run by a clean-up while another error unwinds the stack: that error is the one the
    // clerk is told, this one is only logged
    const bool unwinding = std::uncaught_exceptions() > 0;
    auto report = [unwinding](const std::exception& e) {
        if (unwinding) {
            std::fprintf(stderr, "brenvo: erro durante a limpeza após outro erro: %s\n", e.what());
            return;
        }
        try {
            reportException(e);
        } catch (const std::exception& again) {
            std::fprintf(stderr, "brenvo: o erro não pôde ser mostrado: %s\n", again.what());
        } catch (...) {
        }
    };
    try {
        action();
    } catch (const rtl::Abort&) {
    } catch (const std::logic_error& e) {
        // a fault of the program: logged and shown, and the window stays
        std::fprintf(stderr, "brenvo: falha do programa: %s\n", e.what());
        report(e);
    } catch (const std::exception& e) {
        report(e);   // no exception handler installed: the plain error box
    } catch (...) {
        std::fprintf(stderr, "brenvo: falha desconhecida do programa\n");
        report(rtl::Exception("Falha desconhecida do programa"));
    }
}

void reportException(const std::exception& e) {
    static int running = 0;
    static std::vector<std::string> showing;     // the texts of the error boxes up now
    auto plainBox = [](const std::string& text) { messageDlg(text, MsgType::Error, Buttons_OK); };
    const std::string text = e.what();
    if (std::find(showing.begin(), showing.end(), text) != showing.end()) {
        // the same error again while its box is up (a focus change behind it): one error, one box
        std::fprintf(stderr, "brenvo: erro já mostrado: %s\n", text.c_str());
        return;
    }
    struct Showing {
        std::vector<std::string>& v;
        Showing(std::vector<std::string>& v, const std::string& t) : v(v) { v.push_back(t); }
        ~Showing() { v.pop_back(); }
    } shown(showing, text);
    if (!handlerSlot() || running > 0) {
        // no handler, or its dialog is up already: it is never shown twice
        plainBox(text);
        return;
    }
    struct Running {
        int& n;
        explicit Running(int& n) : n(n) { ++n; }
        ~Running() { --n; }
    } guard(running);
    try {
        handlerSlot()(e);
    } catch (const rtl::Abort&) {
    } catch (const std::exception& inner) {
        // the handler failed itself (its own query, say): the plain box tells what it could not
        std::fprintf(stderr, "brenvo: o tratamento do erro falhou: %s\n", inner.what());
        plainBox(e.what());
    }
}

Component* application() {
    static Component* app = new Component;    // never destroyed: windows may outlive statics
    return app;
}

Form::Form(Component* owner) : Control(owner) {
    initVisible(false);
    initTabStop(false);
}

Form::~Form() {
    std::erase(shownForms(), this);
    std::erase(modalForms(), this);
    if (visible()) {
        initVisible(false);
        driver().hideForm(*this);
    }
    notifyDestroying();
}

void Form::release() {
    beforeDestruction();
    notifyDestroying();
    delete this;
}

void Form::beforeDestruction() {
    if (destroyFired_) return;
    destroyFired_ = true;
    // a window's closing may run statements: what fails there is shown, and the window goes
    // (it is freed by a destructor, which nothing may leave)
    if (visible()) runGuarded([this] { hideWindow(); });
    if (onDestroy) runGuarded(onDestroy);
}

void Form::forgetControl(Control* c) {
    if (exiting_ == c) exiting_ = nullptr;
    if (active_ == c || (active_ && c->isParentOf(active_))) active_ = nullptr;
}

void Form::setActiveControl(Control* c) {
    if (c == active_) return;
    if (c && c->form() != this) return;
    Control* old = active_;
    if (old && exiting_ != old) {
        // may refuse (the focus stays) or move the focus itself; runs once per move
        exiting_ = old;
        try {
            old->exit();
        } catch (...) {
            exiting_ = nullptr;
            throw;
        }
        exiting_ = nullptr;
        if (active_ != old) return;     // the handler placed the focus itself
    }
    active_ = c;
    if (old) {
        old->focusChanged();
        old->changed(Prop::Focus);
    }
    if (c) {
        c->focusChanged();
        c->changed(Prop::Focus);
        c->enter();
    }
}

void Form::created() {
    if (createdFired_) return;
    createdFired_ = true;
    if (onCreate) onCreate();
}

void Form::doShow() {
    created();
    setVisible(true);
    std::erase(shownForms(), this);
    shownForms().push_back(this);
    if (onShow) onShow();
    if (!active_ || !active_->canFocus()) focusFirst();
    // The window is up when it activates: a refusal there leaves it open.
    if (onActivate) {
        try {
            onActivate();
        } catch (const rtl::Abort&) {
        }
    }
}

void Form::show() {
    if (visible()) {
        driver().showForm(*this);
        return;
    }
    doShow();
    driver().showForm(*this);
    runPostedClose();
}

ModalResult Form::showModal() {
    if (modal_ || visible() || !enabled()) throw rtl::Exception("Não é possível tornar modal uma janela visível");
    modalResult_ = Result_None;
    modal_ = true;
    struct Reset {
        Form* f;
        ~Reset() {
            f->modal_ = false;
            if (f->visible()) runGuarded([this] { f->hideWindow(); });
        }
    } reset{this};
    doShow();
    checkOpenWrites("janela modal " + (className().empty() ? name() : className()));
    modalForms().push_back(this);
    modalDepths().push_back(userActionDepth);
    struct Pop {
        Form* f;
        ~Pop() {
            std::erase(modalForms(), f);
            modalDepths().pop_back();
        }
    } pop{this};
    ModalResult r = driver().showModal(*this);
    if (r != Result_None) modalResult_ = r;
    return modalResult_;
}

void Form::hideWindow() {
    if (!visible()) return;
    setVisible(false);
    std::erase(shownForms(), this);
    if (onHide) onHide();
    driver().hideForm(*this);
}

void Form::fitToContents() {
    if (visible()) driver().fitToContents(*this);
}

void Form::setModalResult(ModalResult r) {
    modalResult_ = r;
    if (modal_ && r != Result_None) driver().modalResultSet(*this);
}

bool Form::runPostedClose() {
    if (!closePosted_) return false;
    closePosted_ = false;
    close();
    return true;
}

bool Form::closeQuery() {
    bool can = true;
    if (onCloseQuery) onCloseQuery(can);
    return can;
}

void Form::close() {
    if (modal_) {
        setModalResult(Result_Cancel);
        return;
    }
    if (!closeQuery()) return;
    CloseAction action = CloseAction::Hide;
    if (onClose) onClose(action);
    if (action == CloseAction::None) return;
    if (action == CloseAction::Minimize) {
        setWindowState(WindowState::Minimized);
        return;
    }
    hideWindow();
    if (action == CloseAction::Free) release();
}

bool Form::closeModal() {
    // A close refused by an error stays refused: the next event does not try it again.
    struct Recusa {
        Form* f;
        bool ok = false;
        ~Recusa() {
            if (!ok) f->modalResult_ = Result_None;
        }
    } recusa{this};
    if (!closeQuery()) return false;
    CloseAction action = CloseAction::Hide;
    if (onClose) onClose(action);
    if (action == CloseAction::None) return false;
    recusa.ok = true;
    return true;
}

Control* Form::findNextControl(Control* from, bool forward, bool checkTabStop) const {
    std::vector<Control*> list;
    tabList(this, list);
    if (list.empty()) return nullptr;
    int n = int(list.size());
    int start = -1;
    if (from) {
        auto it = std::find(list.begin(), list.end(), from);
        if (it != list.end()) start = int(it - list.begin());
    }
    if (start < 0) start = forward ? n - 1 : 0;
    for (int k = 1; k <= n; ++k) {
        int i = forward ? (start + k) % n : (start - k + n) % n;
        Control* c = list[size_t(i)];
        if (c == from) continue;
        if (checkTabStop && !c->tabStop()) continue;
        if (c->canFocus()) return c;
    }
    return nullptr;
}

void Form::selectNext(Control* from, bool forward, bool checkTabStop) {
    if (Control* c = findNextControl(from, forward, checkTabStop)) c->setFocus();
}

void Form::focusFirst() {
    if (Control* c = findNextControl(nullptr, true, true)) setActiveControl(c);
}

bool Form::switchPage(bool forward) {
    // The page controls around the focus, innermost first, then the first one that shows.
    std::vector<PageControl*> candidatos;
    for (Control* c = active_; c; c = c->parent())
        if (auto* p = dynamic_cast<PageControl*>(c); p && p->showing()) candidatos.push_back(p);
    if (candidatos.empty())
        forEachControl(this, [&](Control* c) {
            if (auto* p = dynamic_cast<PageControl*>(c); p && candidatos.empty() && p->showing()) candidatos.push_back(p);
        });
    for (PageControl* pc : candidatos) {
        int n = pc->pageCount(), at = std::max(pc->activePageIndex(), 0);
        for (int k = 1; k < n; ++k) {
            TabSheet* p = pc->page(forward ? (at + k) % n : (at - k + n) % n);
            if (!p->tabVisible() || !p->enabled() || !pc->selectPage(p)) continue;
            if (!active_ || !active_->showing()) {
                std::vector<Control*> list;
                tabList(this, list);
                for (Control* c : list)
                    if (p->isParentOf(c) && c->tabStop() && c->canFocus()) {
                        c->setFocus();
                        break;
                    }
            }
            return true;
        }
    }
    return false;
}

bool Form::runShortCut(ShortCut sc) {
    std::vector<Menu*> menus;
    for (Control* c = active_; c; c = c->parent())
        if (c->popupMenu()) menus.push_back(c->popupMenu());
    if (popupMenu()) menus.push_back(popupMenu());
    if (mainMenu_) menus.push_back(mainMenu_);
    for (Menu* m : menus)
        if (MenuItem* it = m->findShortCut(sc)) {
            // what is being typed goes in first, as when the focus leaves for a button; Esc
            // leaves or cancels, and drops what was typed instead
            if (active_ && sc != shortCut(key::Escape)) active_->postEdit();
            it->click();
            return true;
        }
    return false;
}

bool Form::enterAsTab(char32_t& key, bool memoKeepsEnter) {
    if (key != U'\r') return false;
    Control* a = active_;
    if (a && a->moveToNextCell()) {
        key = 0;
        return true;
    }
    if (auto* e = dynamic_cast<Edit*>(a); e && e->isMultiLine() && memoKeepsEnter) return false;
    key = 0;
    selectNext(a, true, true);
    return true;
}

void Form::sendKey(int k, ShiftState shift) {
    runUserAction([&] {
        if (k == key::Escape && !(shift & (ssCtrl | ssAlt)) && cancelEditing()) return;
        if (runShortCut(shortCut(k, shift))) return;
        if (k == key::Tab && (shift & ssCtrl) && switchPage(!(shift & ssShift))) return;
        if (k == key::Tab && !(shift & ssCtrl)) {
            if (active_ && active_->moveToCell(!(shift & ssShift))) return;
            selectNext(active_, !(shift & ssShift), true);
            return;
        }
        if (k == key::Enter && !(shift & (ssCtrl | ssAlt)) && !(active_ && active_->takesEnter())) {
            if (auto* b = dynamic_cast<Button*>(active_)) {
                b->click();
                return;
            }
            std::vector<Control*> all;
            tabList(this, all);
            for (Control* c : all)
                if (auto* b = dynamic_cast<Button*>(c); b && b->isDefault && b->canFocus()) {
                    b->click();
                    return;
                }
        }
        if (k == key::Escape) {
            std::vector<Control*> all;
            tabList(this, all);
            for (Control* c : all)
                if (auto* b = dynamic_cast<Button*>(c); b && b->cancel && b->showing() && b->enabled()) {
                    b->click();
                    return;
                }
        }
        int kk = k;
        if (keyPreview_ && onKeyDown) onKeyDown(kk, shift);
        if (kk == 0) return;
        Control* target = active_;
        if (target) kk = target->keyDown(kk, shift);
        if (kk == 0) return;
        if (kk == key::F4 && (shift & ssAlt)) {      // the system's close
            close();
            return;
        }
        if (target) target->defaultKeyDown(kk, shift);
        char32_t ch = 0;
        if (k == key::Enter) ch = U'\r';
        else if (k == key::Escape) ch = 27;
        else if (k == key::Back) ch = 8;
        else if (k == key::Space) ch = U' ';
        else if (!(shift & (ssCtrl | ssAlt)) && ((k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z')))
            ch = (k >= 'A' && !(shift & ssShift)) ? char32_t(k + 32) : char32_t(k);
        if (ch) {
            if (keyPreview_ && onKeyPress) onKeyPress(ch);
            if (ch && active_ == target && target) {
                ch = target->keyPress(ch);
                if (ch) target->defaultKeyPress(ch);
            }
        }
        int up = k;
        if (keyPreview_ && onKeyUp) onKeyUp(up, shift);
        if (up && active_) active_->keyUp(up, shift);
    }, this);
}

void Form::sendChar(char32_t ch) {
    runUserAction([&] {
        if (keyPreview_ && onKeyPress) onKeyPress(ch);
        Control* target = active_;
        if (ch && target) {
            ch = target->keyPress(ch);
            if (ch) target->defaultKeyPress(ch);
        }
    }, this);
}

void Form::typeText(const std::string& utf8) {
    for (char32_t ch : text::decode(utf8)) sendChar(ch);
}

} // namespace ui
