/*
 * Keeps two separate trees: owners, which delete what they own, and parents, which decide where a
 * control shows, its tab order and its focus. Setters store a value and pass it to changed(),
 * which tells the driver. Destruction also goes through the driver, first while objects are whole
 * and again at the end. A control finds its form by climbing the parents to the root, so focus and
 * clicks depend on the parent tree and not on the owner.
 */
#include "platform/ui/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"

namespace ui {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        // Case is folded for ASCII alone; bytes from 128 up must be identical, so accented UTF-8
        // letters that differ in case do not match.
        if (x < 128 && y < 128 ? std::tolower(x) != std::tolower(y) : x != y) return false;
    }
    return true;
}
} // namespace

std::string classNameOf(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string s = (status == 0 && d) ? d : t.name();
    std::free(d);
    auto lt = s.find('<');
    // The search for "::" ends at the first '<', so a namespace inside template arguments does not
    // cut the name: "ui::Grid<db::Row>" gives "Grid<db::Row>".
    auto p = s.rfind("::", lt == std::string::npos ? std::string::npos : lt);
    return p == std::string::npos ? s : s.substr(p + 2);
}

Component::Component(Component* owner) {
    if (owner) owner->insertComponent(this);
}

Component::~Component() {
    // Owned ui components first (they may refer to the other owned objects), newest first.
    while (!components_.empty()) {
        // The last element is read anew on each turn, because beforeDestruction may change the
        // list.
        Component* c = components_.back();
        c->beforeDestruction();
        c->notifyDestroying();
        // beforeDestruction may have moved it already
        if (!components_.empty() && components_.back() == c) components_.pop_back();
        else components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
        // With owner_ cleared, the destructor of c does not call back into removeComponent on this
        // object.
        c->owner_ = nullptr;
        delete c;
    }
    while (!others_.empty()) others_.pop_back();
    if (owner_) owner_->removeComponent(this);
    driver().destroyed(*this);
}

void Component::notifyDestroying() {
    // The flag is needed because both the owner's destructor and ~Control come here; the driver
    // must hear of each object once.
    if (!destroyingNotified_) {
        destroyingNotified_ = true;
        driver().destroying(*this);
    }
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) (*it)->notifyDestroying();
}

Component* Component::findComponent(std::string_view name) const {
    for (Component* c : components_)
        if (sameName(c->name(), name)) return c;
    return nullptr;
}

void Component::insertComponent(Component* c) {
    // A null component, or one already owned here, is ignored. Another owner gives it up first, so
    // it stands in one owner's list and is deleted once.
    if (!c || c->owner_ == this) return;
    if (c->owner_) c->owner_->removeComponent(c);
    c->owner_ = this;
    components_.push_back(c);
}

// Detaches without deleting: from here on the caller must free the component or give it another
// owner.
void Component::removeComponent(Component* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) {
        components_.erase(it);
        c->owner_ = nullptr;
    }
}

void Component::applyParent(Control* c, Control* parent) { c->setParent(parent); }
void Component::applyCaption(Control* c, const std::string& caption) { c->setCaption(caption); }

// ---- Control

Control::Control(Component* owner) : Component(owner) {}

Control::~Control() {
    notifyDestroying();
    // When the form itself is being destroyed its Form part is already gone, so form() gives
    // nullptr and this is skipped.
    if (Form* f = form()) f->forgetControl(this);
    // Owned children are deleted later, in ~Component, when children_ no longer exists. Without a
    // cleared parent_ their destructors would erase themselves from a dead vector.
    for (Control* ch : children_) ch->parent_ = nullptr;
    children_.clear();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        parent_ = nullptr;
    }
}

void Control::setParent(Control* p) {
    if (p == parent_) return;
    // Refuses a cycle in the parent tree; form(), showing() and the other climbing loops would not
    // end on one.
    if (p == this || (p && isParentOf(p))) throw rtl::Exception("A control cannot be its own parent");
    // Must run while parent_ still leads to the old form. Focus inside the moved subtree is
    // dropped, even when the new parent is on the same form.
    if (Form* f = form()) {
        Control* a = f->active_;
        if (a && (a == this || isParentOf(a))) f->active_ = nullptr;
    }
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) {
        // The control goes last in the new parent's tab order: siblings with indexes 0, 1 and 4
        // give it 5.
        int next = 0;
        for (Control* s : p->children_) next = std::max(next, s->tabIndex_ + 1);
        tabIndex_ = next;
        p->children_.push_back(this);
    }
    changed(Prop::Parent);
    parentChanged();
}

Form* Control::form() const {
    const Control* c = this;
    while (c->parent_) c = c->parent_;
    // The root alone is tested, so a control whose topmost parent is not a Form has no form.
    return dynamic_cast<Form*>(const_cast<Control*>(c));
}

bool Control::isParentOf(const Control* c) const {
    // Starts at the parent of c, so a control does not count as its own parent; nullptr gives
    // false.
    for (c = c ? c->parent_ : nullptr; c; c = c->parent_)
        if (c == this) return true;
    return false;
}

void Control::setText(const std::string& s) {
    if (s == text_) return;
    text_ = s;
    changed(Prop::Text);
}

void Control::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    changed(Prop::Enabled);
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed(Prop::Visible);
}

void Control::setReadOnly(bool v) {
    if (v == readOnly_) return;
    readOnly_ = v;
    changed(Prop::ReadOnly);
}

void Control::setTabStop(bool v) {
    tabStop_ = v;
    changed(Prop::TabStop);
}

std::vector<Control*> Control::tabOrderedControls() const {
    std::vector<Control*> v = children_;
    // The sort works on a copy and is stable: layout order is untouched, and equal tab indexes
    // follow it.
    std::stable_sort(v.begin(), v.end(), [](Control* a, Control* b) { return a->tabIndex_ < b->tabIndex_; });
    return v;
}

int Control::tabOrder() const {
    if (!parent_) return -1;
    auto sib = parent_->tabOrderedControls();
    // Returns the rank, not tabIndex_, which may have gaps: with indexes 0, 3 and 7 the last
    // control is at 2.
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Control::setTabOrder(int n) {
    if (!parent_) return;
    auto sib = parent_->tabOrderedControls();
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // Clamped after this control is taken out, so the largest place is the number of the others.
    // With A, B, C, D, moving A to 2 gives B, C, A, D; moving it to 99 puts it last, at 3.
    n = std::clamp(n, 0, int(sib.size()));
    sib.insert(sib.begin() + n, this);
    for (size_t i = 0; i < sib.size(); ++i) sib[i]->tabIndex_ = int(i);
    changed(Prop::TabOrder);
}

void Control::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    changed(Prop::Color);
}

void Control::setFont(const Font& f) {
    if (f == font_) return;
    font_ = f;
    changed(Prop::Font);
}

void Control::setHint(const std::string& h) {
    hint_ = h;
    changed(Prop::Hint);
}

void Control::setBounds(int l, int t, int w, int h) {
    left_ = l;
    top_ = t;
    width_ = w;
    height_ = h;
    changed(Prop::Bounds);
}

bool Control::showing() const {
    const Control* c = this;
    while (c) {
        if (!c->visible_) return false;
        if (c->parent_ && !c->parent_->childShowing(c)) return false;
        c = c->parent_;
    }
    return true;
}

bool Control::canFocus() const {
    if (!acceptsFocus()) return false;
    for (const Control* c = this; c; c = c->parent_) {
        // Stops before the form's own flags are read, so neither a hidden nor a disabled form
        // prevents focus here.
        if (dynamic_cast<const Form*>(c)) break;       // the window itself may be hidden
        if (!c->visible_ || !c->enabled_) return false;
        if (c->parent_ && !c->parent_->childShowing(c)) return false;
    }
    return form() != nullptr;
}

bool Control::focused() const {
    Form* f = form();
    return f && f->active_ == this;
}

void Control::setFocus() {
    Form* f = form();
    if (!f) return;
    if (!canFocus()) throw rtl::Exception("Não é possível focar uma janela desabilitada ou invisível");
    f->setActiveControl(this);
}

void Control::click() {
    UserActionScope scope(this);
    if (onClick) onClick();
}

bool Control::userClick() {
    // enabled and visible up to the window (a window driven without being shown counts)
    for (const Control* c = this; c; c = c->parent_) {
        // Tested before the loop stops at the form, so a disabled form refuses the click while a
        // hidden one does not.
        if (!c->enabled_) return false;
        if (dynamic_cast<const Form*>(c)) break;
        if (!c->visible_ || (c->parent_ && !c->parent_->childShowing(c))) return false;
    }
    runUserAction(
        [this] {
            // a control that takes no focus (a tool or speed button) leaves the focus where it is:
            // what is being typed there goes in first, as when the focus leaves for a push button
            if (!acceptsFocus())
                if (Form* f = form(); f && f->activeControl() && f->activeControl() != this) f->activeControl()->postEdit();
            // Not reached when postEdit() throws: a refused edit also stops the click.
            click();
        },
        this);
    return true;
}

void Control::dblClick() {
    if (onDblClick) onDblClick();
}

void Control::enter() {
    if (onEnter) onEnter();
}

void Control::exit() {
    if (onExit) onExit();
}

// The handler gets the local key by reference and may change or zero it; the caller must go on
// with the returned key, not the one it sent.
int Control::keyDown(int key, ShiftState shift) {
    if (onKeyDown) onKeyDown(key, shift);
    return key;
}

char32_t Control::keyPress(char32_t ch) {
    if (onKeyPress) onKeyPress(ch);
    return ch;
}

int Control::keyUp(int key, ShiftState shift) {
    if (onKeyUp) onKeyUp(key, shift);
    return key;
}

void Control::changed(Prop p) { driver().changed(*this, p); }

void forEachControl(Control* container, const std::function<void(Control*)>& fn) {
    if (!container) return;
    // Works on a copy so that fn may add or reparent children. It must not delete c or a sibling
    // still to be visited, since the copy would keep a dead pointer.
    std::vector<Control*> kids = container->controls();
    for (Control* c : kids) {
        fn(c);
        forEachControl(c, fn);
    }
}

} // namespace ui
