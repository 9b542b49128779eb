#pragma once
// Components (owned, named, tagged) and controls (parent tree, state, focus, events).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/ui/Types.h"

namespace ui {

class Control;
class Form;
class Menu;

using Notify = std::function<void()>;
using KeyEvent = std::function<void(int& key, ShiftState shift)>;
using KeyPressEvent = std::function<void(char32_t& key)>;

// Class name without namespace ("Edit", "TF_Exemplo") of an object's dynamic type.
std::string classNameOf(const std::type_info& t);

class Component {
public:
    explicit Component(Component* owner = nullptr);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string& name() const { return name_; }
    virtual void setName(std::string n) { name_ = std::move(n); }
    long tag() const { return tag_; }
    void setTag(long t) { tag_ = t; }

    Component* owner() const { return owner_; }
    // Owned components in creation order.
    const std::vector<Component*>& components() const { return components_; }
    int componentCount() const { return int(components_.size()); }
    Component* component(int i) const { return components_.at(size_t(i)); }
    // Owned component by name, case-insensitive; nullptr when missing.
    Component* findComponent(std::string_view name) const;

    // Class identity: exact class (routines that act by exact class) and is-a tests.
    std::string className() const { return classNameOf(typeid(*this)); }
    template <class T> bool isA() const { return dynamic_cast<const T*>(this) != nullptr; }
    template <class T> bool isExactly() const { return typeid(*this) == typeid(T); }

    // Creates an object owned by this component: ui components get this as owner and
    // (controls) the given parent, and an optional caption; any other class (datasets,
    // data sources) is constructed with the remaining arguments and freed with this one.
    template <class T, class... A> T* create(std::string name, A&&... args);

    // Moves a component to this owner (nullptr: no owner).
    void insertComponent(Component* c);
    void removeComponent(Component* c);

protected:
    // Runs before the owner deletes this component (forms fire their destroy event).
    virtual void beforeDestruction() {}
    // Tells the driver once that this component and what it owns are about to go, while
    // they are still whole.
    void notifyDestroying();

private:
    template <class T> static void nameIfPossible(T* obj, const std::string& n) {
        if constexpr (requires { obj->setName(n); }) obj->setName(n);
        else if constexpr (requires { obj->name = n; }) obj->name = n;
    }
    template <class T> T* adopt(T* c, std::string name) {
        c->setName(std::move(name));
        return c;
    }
    static void applyParent(Control* c, Control* parent);
    static void applyCaption(Control* c, const std::string& caption);

    std::string name_;
    long tag_ = 0;
    Component* owner_ = nullptr;
    std::vector<Component*> components_;
    std::vector<std::shared_ptr<void>> others_;   // owned objects of other libraries
    bool destroyingNotified_ = false;
};

class Control : public Component {
public:
    explicit Control(Component* owner);
    ~Control() override;

    // Parent tree (the controls shown inside this one; not the owned components).
    Control* parent() const { return parent_; }
    void setParent(Control* p);
    // Children in creation (layout) order; tabOrderedControls() in tab order.
    const std::vector<Control*>& controls() const { return children_; }
    std::vector<Control*> tabOrderedControls() const;
    int controlCount() const { return int(children_.size()); }
    Control* control(int i) const { return children_.at(size_t(i)); }
    bool hasChildren() const { return !children_.empty(); }
    Form* form() const;                 // the form that shows this control
    bool isParentOf(const Control* c) const;   // at any depth

    // Caption and text are one property, as on the original platform.
    const std::string& caption() const { return text_; }
    void setCaption(const std::string& s) { setText(s); }
    virtual std::string text() const { return text_; }
    virtual void setText(const std::string& s);

    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool v);
    bool visible() const { return visible_; }
    virtual void setVisible(bool v);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // Hidden, it keeps its room in its parent's layout: nothing beside it moves when it shows;
    // hidden after it showed, the room it had (a page control also while no page of it shows).
    bool retainsPlace() const { return retainsPlace_; }
    void setRetainsPlace(bool v) { retainsPlace_ = v; }
    bool readOnly() const { return readOnly_; }
    virtual void setReadOnly(bool v);
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool v);
    // Position among the siblings' tab order, from 0 (independent of the layout order).
    int tabOrder() const;
    void setTabOrder(int n);

    Color color() const { return color_; }
    void setColor(Color c);
    const Font& font() const { return font_; }
    void setFont(const Font& f);
    void setFontColor(Color c) { Font f = font_; f.color = c; setFont(f); }
    void setFontStyle(unsigned style) { Font f = font_; f.style = style; setFont(f); }
    const std::string& hint() const { return hint_; }
    void setHint(const std::string& h);
    bool showHint() const { return showHint_; }
    void setShowHint(bool v) { showHint_ = v; }

    // Bounds are kept only where code sets them; 0 means "laid out by the renderer".
    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setLeft(int v) { setBounds(v, top_, width_, height_); }
    void setTop(int v) { setBounds(left_, v, width_, height_); }
    void setWidth(int v) { setBounds(left_, top_, v, height_); }
    void setHeight(int v) { setBounds(left_, top_, width_, v); }
    void setBounds(int l, int t, int w, int h);
    Align align() const { return align_; }
    void setAlign(Align a) { align_ = a; changed(Prop::Bounds); }

    Menu* popupMenu() const { return popupMenu_; }
    void setPopupMenu(Menu* m) { popupMenu_ = m; }

    // Visible here and in every parent (a tab sheet shows only while it is the active page).
    bool showing() const;
    // Visible and enabled up to the form, and of a kind that takes the focus.
    bool canFocus() const;
    bool focused() const;
    // Makes this the form's active control (exit handlers of the old one run first and
    // may refuse with an exception). Throws when the control cannot take the focus.
    void setFocus();

    // Events (re-assignable: windows swap handlers at run time).
    Notify onEnter, onExit, onChange, onClick, onDblClick;
    KeyEvent onKeyDown, onKeyUp;
    KeyPressEvent onKeyPress;

    // Programmatic actions: run the control's behaviour and its handler; exceptions pass.
    virtual void click();
    virtual void dblClick();
    // A click by the user: only on an enabled control that shows; runs as a user action
    // (a silent abort ends it quietly). False when the control could not be clicked.
    bool userClick();
    void enter();                       // runs onEnter
    virtual void exit();                // runs onExit (data-aware edits write their field first)
    // Writes what the control holds unwritten, with the checks leaving it runs, while the
    // focus stays (a grid posts its cell and row; data-aware edits write their field); a
    // refusal throws. What a command run from the keyboard does first.
    virtual void postEdit() {}
    // Key events on this control (without the form's key preview); return the key left.
    int keyDown(int key, ShiftState shift = 0);
    char32_t keyPress(char32_t ch);
    int keyUp(int key, ShiftState shift = 0);

    // The control's own handling of a typed character, or a key, that nobody swallowed.
    virtual void defaultKeyPress(char32_t) {}
    virtual void defaultKeyDown(int, ShiftState) {}
    // Kinds that never take the focus (labels, images, plain containers).
    virtual bool acceptsFocus() const { return true; }
    // After the control moved to another parent.
    virtual void parentChanged() {}
    // After the focus came or went (data-aware edits switch display and edit text).
    virtual void focusChanged() {}
    // Enter as Tab inside a grid: moves to the next column, or to the next cell to type in on a
    // view that goes there on Enter (false: not a grid, or no such cell left).
    virtual bool moveToNextCell() { return false; }
    // Tab (forward) or Shift+Tab, and Enter, inside a control of cells: moves to the next (the
    // previous) cell the clerk can type in; false when there is none (Tab then leaves it).
    virtual bool moveToCell(bool /*forward*/) { return false; }
    // The control takes Enter itself (a grid that edits its cells): no default button gets it.
    virtual bool takesEnter() const { return false; }
    // Esc in an editor: drops what was typed and not yet taken; false when nothing was.
    virtual bool cancelEdit() { return false; }
    // Whether a child shows inside this control (page controls show one page).
    virtual bool childShowing(const Control*) const { return true; }

    // Tells the active driver that a property changed (a renderer mirrors the model).
    void changed(Prop p);

protected:
    // Settings made while constructing (no change notification yet).
    void initColor(Color c) { color_ = c; }
    void initTabStop(bool v) { tabStop_ = v; }
    void initVisible(bool v) { visible_ = v; }
    std::string text_;

private:
    friend class Form;
    Control* parent_ = nullptr;
    std::vector<Control*> children_;     // in creation (layout) order
    int tabIndex_ = 0;                   // place among the siblings in tab order
    bool enabled_ = true, visible_ = true, readOnly_ = false, tabStop_ = true, showHint_ = false;
    bool retainsPlace_ = false;
    Color color_ = clDefault;
    Font font_;
    std::string hint_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    Align align_ = Align::None;
    Menu* popupMenu_ = nullptr;
};

template <class T, class... A> T* Component::create(std::string name, A&&... args) {
    if constexpr (std::is_base_of_v<Control, T>) {
        T* c = adopt(new T(this), std::move(name));
        if constexpr (sizeof...(A) >= 1) {
            auto apply = [c](Control* parent, auto&&... rest) {
                if (parent) applyParent(c, parent);
                if constexpr (sizeof...(rest) == 1) applyCaption(c, std::string(rest...));
            };
            apply(std::forward<A>(args)...);
        }
        return c;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return adopt(new T(this, std::forward<A>(args)...), std::move(name));
    } else {
        auto obj = std::make_shared<T>(std::forward<A>(args)...);
        nameIfPossible(obj.get(), name);
        others_.push_back(obj);
        return obj.get();
    }
}

// A public setting that tells its holder when it is assigned another value: reads and
// assignments work as on a plain member (`item->enabled = false;`).
template <class T, class Owner> class Notified {
public:
    Notified(Owner* owner, Prop prop, T value = {}) : owner_(owner), prop_(prop), value_(std::move(value)) {}
    Notified(const Notified&) = delete;
    Notified& operator=(const Notified& o) { return *this = o.value_; }
    Notified& operator=(const T& v) {
        if (!(value_ == v)) {
            value_ = v;
            owner_->changed(prop_);
        }
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }

private:
    Owner* owner_;
    Prop prop_;
    T value_;
};

// Visits the controls inside a container at any depth, parents before children.
void forEachControl(Control* container, const std::function<void(Control*)>& fn);

} // namespace ui
