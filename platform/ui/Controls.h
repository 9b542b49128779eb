#pragma once
// The control kinds: labels, edits, memos, buttons, choices, containers, bars, menus, timers.
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Component.h"

namespace ui {

class Label : public Control {
public:
    explicit Label(Component* owner);
    bool acceptsFocus() const override { return false; }
    Control* focusControl = nullptr;
    // A label set to word-wrap breaks its text over lines in the width it has (and at its
    // line breaks, a carriage return among them), aligned as set.
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on) {
        wordWrap_ = on;
        changed(Prop::Other);
    }
    TextAlign alignment() const { return alignment_; }
    void setAlignment(TextAlign a) {
        alignment_ = a;
        changed(Prop::Other);
    }

private:
    bool wordWrap_ = false;
    TextAlign alignment_ = TextAlign::Left;
};

enum class CharCase { Normal, Upper, Lower };

// An edit mask ("!99.999.999/9999-99;1;_": positions, save literals 0/1, blank character)
// and what was typed into its positions.
class EditMask {
public:
    explicit EditMask(const std::string& mask = {});
    const std::string& mask() const { return mask_; }
    bool none() const { return mask_.empty(); }
    // Takes a text as shown (with literals and blanks) or as saved.
    void setText(const std::string& s);
    void clear();
    // A typed character fills the first blank position when it accepts it; false when refused.
    bool type(char32_t ch);
    // Clears the last filled position; false when none was filled.
    bool backspace();
    // With the mask's literals and blanks, as shown.
    std::string editText() const;
    // As the original platform: with saved literals the whole mask, blanks as spaces;
    // without, the typed characters only.
    std::string text() const;
    bool blank() const;       // nothing typed
    bool complete() const;    // every required position filled
    bool filled() const;      // every position filled, optional ones too

private:
    struct Slot { char kind; char32_t literal; int caseMode; };
    bool accepts(const Slot& s, char32_t ch) const;
    char32_t cased(const Slot& s, char32_t ch) const;
    std::string mask_;
    std::vector<Slot> slots_;
    std::vector<char32_t> entered_;   // one per slot, 0 when blank
    bool saveLiterals_ = true;
    char32_t blank_ = U'_';
};

// Single-line edit; options for masks, maximum length, case and digits only.
class Edit : public Control {
public:
    explicit Edit(Component* owner);

    std::string text() const override;
    void setText(const std::string& s) override;
    // Text with the mask's literals and blanks, as shown.
    std::string editText() const;

    int maxLength() const { return maxLength_; }
    void setMaxLength(int n);
    CharCase charCase() const { return charCase_; }
    void setCharCase(CharCase c);
    bool numbersOnly() const { return numbersOnly_; }
    void setNumbersOnly(bool v) { numbersOnly_ = v; }
    char32_t passwordChar() const { return passwordChar_; }
    void setPasswordChar(char32_t c) { passwordChar_ = c; }
    // "!99.999.999/9999-99;1;_": mask, save literals (0/1), blank character.
    const std::string& editMask() const { return mask_.mask(); }
    void setEditMask(const std::string& mask);
    // True when every required position of the mask is filled (or there is no mask).
    bool maskComplete() const { return mask_.complete(); }
    // True when every position of the mask is filled, optional ones too (or there is no mask).
    bool maskFilled() const { return mask_.filled(); }
    // True when nothing was typed into a masked edit (or a plain edit is empty).
    bool maskEmpty() const;
    virtual bool isMultiLine() const { return false; }
    // The program's focus selects the whole text, so that typing replaces it (entering by
    // Tab always selects it).
    bool autoSelect = false;
    // Drawn with its frame (a frameless edit reads as a label).
    bool border = true;
    void setBorder(bool v) {
        border = v;
        changed(Prop::Other);
    }
    TextAlign alignment() const { return alignment_; }
    void setAlignment(TextAlign a) {
        alignment_ = a;
        changed(Prop::Other);
    }

    void defaultKeyPress(char32_t ch) override;

protected:
    // Accepts or changes a typed character (0 refuses it).
    virtual char32_t filterChar(char32_t ch) const;
    std::string applyCase(const std::string& s) const;

private:
    int maxLength_ = 0;
    CharCase charCase_ = CharCase::Normal;
    bool numbersOnly_ = false;
    char32_t passwordChar_ = 0;
    EditMask mask_;
    TextAlign alignment_ = TextAlign::Left;
};

// Multi-line text; also the rich-text log with coloured and bold lines.
class Memo : public Edit {
public:
    explicit Memo(Component* owner);
    std::string text() const override;
    void setText(const std::string& s) override;
    const std::vector<std::string>& lines() const { return lines_; }
    int lineCount() const { return int(lines_.size()); }
    void setLines(std::vector<std::string> lines);
    void addLine(const std::string& line, Color color = clDefault, bool bold = false);
    void clear() { setLines({}); }
    Color lineColor(int i) const;
    bool lineBold(int i) const;
    // Puts the caret after the last character (typing goes on at the end of the text).
    void moveCaretToEnd() {
        ++caretToEnd_;
        changed(Prop::Position);
    }
    int caretToEndRequests() const { return caretToEnd_; }
    bool wantReturns = true;
    bool wordWrap = true;
    bool scrollBars = false;
    bool isMultiLine() const override { return true; }
    void defaultKeyPress(char32_t ch) override;

private:
    struct Attr { Color color = clDefault; bool bold = false; };
    int caretToEnd_ = 0;
    std::vector<std::string> lines_;
    std::vector<Attr> attrs_;
};

// Numbers (currency, calculator, spin edits): a value shown with a display format.
class NumberEdit : public Control {
public:
    explicit NumberEdit(Component* owner);
    std::optional<double> value() const { return value_; }
    double valueOr(double d = 0) const { return value_.value_or(d); }
    virtual void setValue(std::optional<double> v);
    bool isNull() const { return !value_; }
    int decimals() const { return decimals_; }
    void setDecimals(int d) { decimals_ = d; changed(Prop::Text); }
    // ",0.00", "#,##0.000", "0"; empty: plain number with `decimals`.
    const std::string& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const std::string& f) { displayFormat_ = f; changed(Prop::Text); }
    double minValue = 0, maxValue = 0;        // both 0: no limits
    double increment = 1;
    bool spin = false;                        // a spin edit, not a currency edit
    // Numbers stand to the right unless set otherwise.
    TextAlign alignment() const { return alignment_; }
    void setAlignment(TextAlign a) {
        alignment_ = a;
        changed(Prop::Other);
    }
    std::string text() const override;
    void setText(const std::string& s) override;   // "1.234,56" (Brazilian) or "1234.56"
    void defaultKeyPress(char32_t ch) override;

private:
    TextAlign alignment_ = TextAlign::Right;
    std::optional<double> value_;
    int decimals_ = 2;
    std::string displayFormat_;
    std::string typing_;
    bool editing_ = false;
};

// Dates "dd/mm/yyyy" (with " hh:nn:ss" when showTime; "hh:nn" alone when showDate is off);
// may be empty; an optional check box (unchecked means no date). Typed digits fill the
// date's positions; leaving the edit takes them and refuses a date that does not exist.
class DateEdit : public Control {
public:
    explicit DateEdit(Component* owner);
    std::optional<rtl::DateTime> date() const { return date_; }
    rtl::DateTime dateOr(rtl::DateTime d = rtl::DateTime()) const { return date_.value_or(d); }
    virtual void setDate(std::optional<rtl::DateTime> d);
    bool isNull() const { return !date_; }
    void clear() { setDate(std::nullopt); }
    bool showCheckBox = false;
    bool checked() const { return checked_; }
    void setChecked(bool v);
    bool showTime = false;
    bool showDate = true;
    std::string text() const override;
    void setText(const std::string& s) override;   // "dd/mm/yyyy" or "" (ConvertError when invalid)
    // What the edit shows: the digits being typed in the date's positions, else the date.
    std::string editText() const;
    bool typing() const { return typing_; }
    void defaultKeyPress(char32_t ch) override;
    // Takes the typed digits first (ConvertError when they are no date: the focus stays).
    void exit() override;
    void postEdit() override { takeTyped(); }
    bool cancelEdit() override;

private:
    void takeTyped();
    std::optional<rtl::DateTime> date_;
    bool checked_ = true;
    EditMask typed_;
    bool typing_ = false;
    bool refused_ = false;   // what is typed was refused on leaving: the next digit starts anew
};

enum class ButtonKind { Push, Speed, Tool };

// The images a button may show (its `glyph`), drawn by the renderer from its small set.
namespace glyph {
inline const std::string Localizar = "localizar";    // search, lookups
inline const std::string Adicionar = "adicionar";    // into a list
inline const std::string Remover = "remover";        // out of a list
inline const std::string Acima = "acima";
inline const std::string Abaixo = "abaixo";
inline const std::string Gravar = "gravar";
inline const std::string Cancelar = "cancelar";
inline const std::string Erro = "erro";              // message icons
inline const std::string Aviso = "aviso";
inline const std::string Informacao = "informacao";
inline const std::string Pergunta = "pergunta";
// Every name of the set.
const std::vector<std::string>& all();
}

class Button : public Control {
public:
    explicit Button(Component* owner);
    // Buttons placed on a toolbar are tool buttons unless made otherwise.
    ButtonKind kind() const;
    void setKind(ButtonKind k) { kind_ = k; kindSet_ = true; changed(Prop::Other); }
    // Speed and tool buttons never take the focus.
    bool acceptsFocus() const override { return kind() == ButtonKind::Push; }
    // Clicking sets the form's modal result to this when not None.
    ModalResult modalResult = Result_None;
    bool isDefault = false;      // Enter in the form clicks it
    bool cancel = false;         // Esc in the form clicks it
    bool flat = false;
    int groupIndex = 0;          // speed buttons: down state shared in a group
    bool allowAllUp = false;
    bool down() const { return down_; }
    void setDown(bool d);
    std::string glyph;           // image of the set in ui::glyph, set before the window shows
    void click() override;
    void defaultKeyPress(char32_t ch) override;
    // A button put on a toolbar takes the toolbar's button size unless it has one.
    void parentChanged() override;

private:
    ButtonKind kind_ = ButtonKind::Push;
    bool kindSet_ = false;
    bool down_ = false;
};

enum class CheckState { Unchecked, Checked, Grayed };

class CheckBox : public Control {
public:
    explicit CheckBox(Component* owner);
    bool checked() const { return state_ == CheckState::Checked; }
    // Changing the state runs onClick (as the original platform does) and onChange.
    void setChecked(bool v) { setState(v ? CheckState::Checked : CheckState::Unchecked); }
    CheckState state() const { return state_; }
    virtual void setState(CheckState s);
    bool allowGrayed = false;
    // Values stored in a field: "1" and "0" unless a window says otherwise.
    std::string valueChecked = "1", valueUnchecked = "0";
    // A user click: toggles (and so runs the handlers).
    void click() override;
    void defaultKeyPress(char32_t ch) override;

private:
    CheckState state_ = CheckState::Unchecked;
};

class RadioGroup : public Control {
public:
    explicit RadioGroup(Component* owner);
    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items);
    // Values stored per item (data-aware groups); empty: the item texts.
    std::vector<std::string> values;
    int itemIndex() const { return itemIndex_; }
    // Changing the index runs onClick and onChange.
    virtual void setItemIndex(int i);
    std::string value() const;              // value of the chosen item, "" when none
    void setValue(const std::string& v);    // chooses the item with that value, -1 when none
    int columns = 1;
    bool acceptsFocus() const override { return true; }
    // A disabled item shows greyed and cannot be chosen by the user (code still may).
    void setItemEnabled(int i, bool enabled);
    bool itemEnabled(int i) const;
    // A user's choice: refused for a disabled item or a disabled or read-only group.
    bool select(int i);

protected:
    // While set, a change of the index runs onChange only (a data-aware group following its record).
    bool semClique_ = false;

private:
    std::vector<std::string> items_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<bool> disabled_;
    int itemIndex_ = -1;
};

enum class ComboStyle { DropDown, DropDownList };

class ComboBox : public Control {
public:
    explicit ComboBox(Component* owner);
    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items);
    void addItem(const std::string& s);
    void clearItems() { setItems({}); }
    // A list of several columns: their captions, and per item its cells (the first cell is
    // the item's text, the one the combo shows once chosen).
    std::vector<std::string> listColumns;
    void setRows(std::vector<std::vector<std::string>> rows);
    const std::vector<std::vector<std::string>>& rows() const { return rows_; }
    // Values stored per item (data-aware combos); empty: the item texts.
    std::vector<std::string> values;
    ComboStyle style = ComboStyle::DropDown;
    int itemIndex() const { return itemIndex_; }
    // Programmatic choice: no events (as the original platform).
    virtual void setItemIndex(int i);
    std::string text() const override;
    void setText(const std::string& s) override;
    std::string value() const;
    // Owner-drawn combos: disabled items are shown greyed and cannot be chosen.
    void setItemEnabled(int i, bool enabled);
    bool itemEnabled(int i) const;
    // A user choice: refused for a disabled item; runs onChange and onSelect for a new item
    // and, when the list was dropped down, folds it up and runs onCloseUp (also for the same
    // item). foldUp false: a row highlighted in the open list, which stays down.
    bool select(int i, bool foldUp = true);
    Notify onSelect;
    // The dropped-down list folded up without a choice (dismissed): runs onCloseUp.
    void closeUp();
    Notify onCloseUp;
    // The list shown dropped down (by the program, as on entering some combos, or by the user).
    bool droppedDown() const { return droppedDown_; }
    void setDroppedDown(bool on);

private:
    std::vector<std::string> items_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<bool> disabled_;
    int itemIndex_ = -1;
    bool droppedDown_ = false;
};

class Image : public Control {
public:
    explicit Image(Component* owner);
    bool acceptsFocus() const override { return false; }
    std::vector<unsigned char> picture;   // encoded image bytes (PNG, JPEG, BMP)
    std::string fileName;
    std::string glyph;                    // or an image of the set in ui::glyph
    bool stretch = false;
    void loadFromFile(const std::string& path);
};

class Panel : public Control {
public:
    explicit Panel(Component* owner);
    bool acceptsFocus() const override { return false; }
    bool bevel = true;
};

class GroupBox : public Control {
public:
    explicit GroupBox(Component* owner);
    bool acceptsFocus() const override { return false; }
};

class Bevel : public Control {
public:
    explicit Bevel(Component* owner);
    bool acceptsFocus() const override { return false; }
};

class TabSheet;

class PageControl : public Control {
public:
    explicit PageControl(Component* owner);
    bool acceptsFocus() const override { return false; }
    int pageCount() const;
    TabSheet* page(int i) const;
    TabSheet* activePage() const { return active_; }
    int activePageIndex() const;
    // Programmatic change: no events.
    void setActivePage(TabSheet* p);
    void setActivePageIndex(int i);
    // A user's tab click: onChanging may refuse, then the page changes and onChange runs.
    bool selectPage(TabSheet* p);
    std::function<void(bool& allow)> onChanging;
    bool childShowing(const Control* c) const override;

private:
    friend class TabSheet;
    TabSheet* active_ = nullptr;
};

class TabSheet : public Control {
public:
    explicit TabSheet(Component* owner);
    ~TabSheet() override;
    bool acceptsFocus() const override { return false; }
    PageControl* pageControl() const;
    void setPageControl(PageControl* pc) { setParent(pc); }
    // A hidden tab has no tab button; the page can still be made active by code.
    bool tabVisible() const { return tabVisible_; }
    void setTabVisible(bool v);
    int pageIndex() const;
    Notify onShow;

private:
    bool tabVisible_ = true;
};

class ToolBar : public Control {
public:
    explicit ToolBar(Component* owner);
    bool acceptsFocus() const override { return false; }
    int buttonWidth = 70, buttonHeight = 26;
    bool flat = false;
    bool showCaptions = true;
};

class StatusBar : public Control {
public:
    explicit StatusBar(Component* owner);
    bool acceptsFocus() const override { return false; }
    struct PanelText { std::string text; int width = 50; };
    // Change panels through the setters (or call panelsChanged() after editing them).
    std::vector<PanelText> panels;
    void setPanels(std::vector<PanelText> p);
    void setPanelText(int i, const std::string& s);
    void setPanelWidth(int i, int width);
    std::string panelText(int i) const;
    void panelsChanged() { changed(Prop::Items); }
    Notified<bool, StatusBar> simplePanel{this, Prop::Items, false};
    std::string simpleText() const { return text(); }
    void setSimpleText(const std::string& s) { setText(s); }
};

class ProgressBar : public Control {
public:
    explicit ProgressBar(Component* owner);
    bool acceptsFocus() const override { return false; }
    // The range tells a renderer as Prop::Position.
    Notified<int, ProgressBar> min{this, Prop::Position, 0};
    Notified<int, ProgressBar> max{this, Prop::Position, 100};
    int step = 10;
    int position() const { return position_; }
    void setPosition(int p);
    void stepIt() { setPosition(position_ + step); }

private:
    int position_ = 0;
};

class MenuItem;

// Pop-up and main menus. Their items are owned by the menu's owner (the form).
class Menu : public Component {
public:
    explicit Menu(Component* owner);
    bool isMainMenu = false;
    const std::vector<MenuItem*>& items() const { return items_; }
    void add(MenuItem* item);
    // Creates an item owned by this menu's owner and adds it.
    MenuItem* addItem(std::string name, const std::string& caption, ShortCut sc = 0);
    MenuItem* findShortCut(ShortCut sc) const;
    // Shows the menu at the mouse (through the driver); `onPopup` runs first.
    void popup(int x = 0, int y = 0);
    Notify onPopup;
    Control* popupComponent = nullptr;

private:
    std::vector<MenuItem*> items_;
};

class MenuItem : public Component {
public:
    explicit MenuItem(Component* owner);
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& c);
    // Assignments tell the driver (menuItemChanged).
    Notified<ShortCut, MenuItem> shortCut{this, Prop::Other, 0};
    Notified<bool, MenuItem> enabled{this, Prop::Enabled, true};
    Notified<bool, MenuItem> visible{this, Prop::Visible, true};
    Notified<bool, MenuItem> checked{this, Prop::Checked, false};
    Notified<bool, MenuItem> radioItem{this, Prop::Other, false};
    bool isSeparator() const { return caption_ == "-"; }
    const std::vector<MenuItem*>& items() const { return items_; }
    void add(MenuItem* item);
    MenuItem* parentItem() const { return parentItem_; }
    Menu* menu() const { return menu_; }
    Notify onClick;
    // Runs onClick (also when disabled: a caller's programmatic click).
    void click();
    // A click by the user: only when enabled and visible; runs as a user action.
    bool userClick();
    MenuItem* findShortCut(ShortCut sc) const;
    // Tells the driver that a property changed.
    void changed(Prop p);

private:
    friend class Menu;
    std::string caption_;
    std::vector<MenuItem*> items_;
    MenuItem* parentItem_ = nullptr;
    Menu* menu_ = nullptr;
};

// Timers: a renderer runs them on the clock; tests fire them with fire().
class Timer : public Component {
public:
    explicit Timer(Component* owner);
    ~Timer() override;
    int interval() const { return interval_; }
    void setInterval(int ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    Notify onTimer;
    void fire();

private:
    int interval_ = 1000;
    bool enabled_ = true;
};

} // namespace ui
