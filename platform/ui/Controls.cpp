/*
 * Implements the standard controls on top of Control: labels, edits, lists, buttons, pages, menus
 * and timers. Typed characters arrive in defaultKeyPress, which changes the control's state,
 * reports it through changed() and then runs the handlers. Masked edits and date edits keep what
 * is typed in an EditMask, a row of slots that are literals or places to fill. Lists and pages
 * have two routes: setters for code, and select() or selectPage() with the checks and events of a
 * choice by the user. State is stored before handlers run, so a handler reads the new value.
 */
#include "platform/rtl/Format.h"
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"
#include "platform/ui/Text.h"

namespace ui {

Label::Label(Component* owner) : Control(owner) { initTabStop(false); }

// ---- EditMask

EditMask::EditMask(const std::string& mask) : mask_(mask) {
    if (mask.empty()) return;
    std::u32string m = text::decode(mask);
    // trailing ";1;_" fields
    std::u32string body = m;
    // The parts are mask, save flag and blank character: "!99/99/9999;1;_" gives the body
    // "!99/99/9999", literals saved, and '_' for empty places. Any save part other than "0" keeps
    // the literals.
    auto p1 = m.find(U';');
    if (p1 != std::u32string::npos) {
        body = m.substr(0, p1);
        std::u32string rest = m.substr(p1 + 1);
        auto p2 = rest.find(U';');
        std::u32string save = rest.substr(0, p2);
        saveLiterals_ = !(save == U"0");
        if (p2 != std::u32string::npos && p2 + 1 < rest.size()) blank_ = rest[p2 + 1];
    }
    // 0 leaves case alone, 1 makes upper case, 2 lower case. The mode is copied into each slot, so
    // a '>' or '<' affects just the slots after it.
    int caseMode = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        char32_t c = body[i];
        if (c == U'!') continue;
        // Must be tested before the single '>' and '<', or "<>" would be read as lower case
        // followed by upper case.
        if (c == U'<' && i + 1 < body.size() && body[i + 1] == U'>') { caseMode = 0; ++i; continue; }
        if (c == U'>') { caseMode = 1; continue; }
        if (c == U'<') { caseMode = 2; continue; }
        // A backslash makes the next mask character a literal, so "\L" shows an L instead of
        // asking for a letter.
        if (c == U'\\' && i + 1 < body.size()) { slots_.push_back({'=', body[++i], caseMode}); continue; }
        switch (c) {
        case U'L': case U'l': case U'A': case U'a': case U'C': case U'c': case U'0': case U'9': case U'#':
            slots_.push_back({char(c), 0, caseMode});
            break;
        default:
            // Whatever is not a mask code becomes a literal: "!99:99" makes five slots, the third
            // holding ':'.
            slots_.push_back({'=', c, caseMode});
        }
    }
    // entered_ runs parallel to slots_, and 0 means nothing typed there. Literal slots stay 0 for
    // good.
    entered_.assign(slots_.size(), 0);
}

// Both cases of a code accept the same characters; they differ in complete(), which demands the
// upper case ones. Literal slots accept nothing.
bool EditMask::accepts(const Slot& s, char32_t ch) const {
    switch (s.kind) {
    case 'L': case 'l': return text::isLetter(ch);
    case 'A': case 'a': return text::isLetter(ch) || text::isDigit(ch);
    case 'C': case 'c': return true;
    case '0': case '9': return text::isDigit(ch);
    case '#': return text::isDigit(ch) || ch == U'+' || ch == U'-';
    default: return false;
    }
}

char32_t EditMask::cased(const Slot& s, char32_t ch) const {
    if (s.caseMode == 1) return text::upper(ch);
    if (s.caseMode == 2) return text::lower(ch);
    return ch;
}

void EditMask::clear() { std::fill(entered_.begin(), entered_.end(), 0); }

void EditMask::setText(const std::string& s) {
    std::u32string t = text::decode(s);
    clear();
    // Text as long as the mask is read place by place, so gaps keep their position: "1_/05" in
    // 99/99 leaves the second place empty. Any other length is poured in order into the places:
    // "0503" becomes "05/03".
    bool full = t.size() == slots_.size();
    size_t j = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& sl = slots_[i];
        if (full) {
            char32_t c = t[i];
            // A character that does not fit leaves its place empty, without an error.
            if (sl.kind != '=' && c != blank_ && c != U' ' && accepts(sl, c)) entered_[i] = cased(sl, c);
            continue;
        }
        if (sl.kind == '=') {
            // A literal in the text is passed over when literals are part of the value. Otherwise
            // the character is left for the next place, as it may be data.
            if (j < t.size() && t[j] == sl.literal && saveLiterals_) ++j;
            continue;
        }
        while (j < t.size() && !accepts(sl, t[j])) ++j;
        if (j < t.size()) entered_[i] = cased(sl, t[j++]);
    }
}

bool EditMask::type(char32_t ch) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].kind == '=' || entered_[i]) continue;
        // Only the first empty place is tried; a character it refuses is not offered to later
        // ones.
        if (!accepts(slots_[i], ch)) return false;
        entered_[i] = cased(slots_[i], ch);
        return true;
    }
    return false;
}

bool EditMask::backspace() {
    // Clears the last filled place, whatever gaps lie before it. The test before the decrement
    // lets the unsigned index reach 0 and stop.
    for (size_t i = entered_.size(); i-- > 0;)
        if (entered_[i]) {
            entered_[i] = 0;
            return true;
        }
    return false;
}

// The text to show, with the blank character in empty places: 12 typed in "99/99;1;_" shows
// "12/__".
std::string EditMask::editText() const {
    std::u32string o;
    for (size_t i = 0; i < slots_.size(); ++i)
        o += slots_[i].kind == '=' ? slots_[i].literal : (entered_[i] ? entered_[i] : blank_);
    return text::encode(o);
}

// The value to store. For 12 typed in 99/99 it is "12/" and two spaces when literals are saved,
// "12" when they are not. The saved form is as long as the mask, so setText() can read it back
// place by place.
std::string EditMask::text() const {
    std::u32string o;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].kind == '=') {
            if (saveLiterals_) o += slots_[i].literal;
        } else if (entered_[i]) {
            o += entered_[i];
        } else if (saveLiterals_) {
            o += U' ';
        }
    }
    return text::encode(o);
}

bool EditMask::blank() const {
    return std::all_of(entered_.begin(), entered_.end(), [](char32_t c) { return c == 0; });
}

// Only the required places count: in 00/99, typing 12 is complete but not filled().
bool EditMask::complete() const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        char k = slots_[i].kind;
        if ((k == 'L' || k == 'A' || k == 'C' || k == '0') && !entered_[i]) return false;
    }
    return true;
}

bool EditMask::filled() const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].kind != '=' && !entered_[i]) return false;
    return true;
}

// ---- Edit

Edit::Edit(Component* owner) : Control(owner) { initColor(clWindow); }

void Edit::setMaxLength(int n) {
    if (n == maxLength_) return;
    maxLength_ = n;
    changed(Prop::Other);
}

void Edit::setCharCase(CharCase c) {
    // The call names Edit::setText, so overrides in derived classes do not run. Going back to
    // Normal leaves the text as it was converted.
    charCase_ = c;
    // Only what is shown: a bound edit writes nothing to its record for it.
    if (c != CharCase::Normal && mask_.none()) Edit::setText(text_);
}

std::string Edit::applyCase(const std::string& s) const {
    switch (charCase_) {
    case CharCase::Upper: return text::upper(s);
    case CharCase::Lower: return text::lower(s);
    default: return s;
    }
}

void Edit::setEditMask(const std::string& mask) {
    // Read before mask_ is replaced. A blank old mask counts as no text, since its text() could
    // still hold literals and spaces that would be poured into the new mask.
    const std::string atual = mask_.none() || !maskEmpty() ? text() : std::string();   // kept under the new mask
    mask_ = EditMask(mask);
    if (!mask_.none() && !atual.empty()) mask_.setText(atual);
    text_ = mask_.none() ? atual : mask_.editText();
    changed(Prop::Text);
}

std::string Edit::editText() const { return mask_.none() ? text_ : mask_.editText(); }

std::string Edit::text() const { return mask_.none() ? text_ : mask_.text(); }

void Edit::setText(const std::string& s) {
    std::string before = text();
    if (!mask_.none()) {
        mask_.setText(applyCase(s));
        text_ = mask_.editText();
    } else {
        text_ = applyCase(s);
    }
    // Compares values after case and mask were applied, so input that comes out the same tells
    // nobody.
    if (text() == before) return;
    changed(Prop::Text);
    if (onChange) onChange();
}

bool Edit::maskEmpty() const { return mask_.none() ? text_.empty() : mask_.blank(); }

// Returns 0 for a refused character; callers must test for it before adding the result.
char32_t Edit::filterChar(char32_t ch) const {
    if (numbersOnly_ && !text::isDigit(ch)) return 0;
    if (charCase_ == CharCase::Upper) ch = text::upper(ch);
    if (charCase_ == CharCase::Lower) ch = text::lower(ch);
    return ch;
}

void Edit::defaultKeyPress(char32_t ch) {
    if (readOnly() || !enabled()) return;
    if (!mask_.none()) {
        if (ch == 8) {
            // 8 is Backspace, here and in the other key handlers.
            mask_.backspace();
        } else if (!mask_.type(text::decode(applyCase(text::encode(ch))).front())) {
            return;
        }
        text_ = mask_.editText();
        changed(Prop::Text);
        if (onChange) onChange();
        return;
    }
    // Decoded to whole characters, so that Backspace removes an accented letter and not just one
    // byte of its UTF-8 form.
    std::u32string t = text::decode(text_);
    if (ch == 8) {
        if (t.empty()) return;
        t.pop_back();
    } else {
        if (ch < 32) return;
        ch = filterChar(ch);
        if (!ch) return;
        // The limit counts characters, not bytes; 0 means no limit.
        if (maxLength_ > 0 && int(t.size()) >= maxLength_) return;
        t.push_back(ch);
    }
    text_ = text::encode(t);
    changed(Prop::Text);
    if (onChange) onChange();
}

// ---- Memo

Memo::Memo(Component* owner) : Edit(owner) {}

std::string Memo::text() const {
    std::string s;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i) s += "\r\n";
        s += lines_[i];
    }
    return s;
}

void Memo::setText(const std::string& s) {
    std::vector<std::string> ls;
    std::string cur;
    bool any = !s.empty();
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // CR, LF and CRLF each end one line; the LF of a CRLF pair is skipped below.
        if (c == '\r' || c == '\n') {
            ls.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    // A final break adds no empty line: "a\r\nb\n" gives a and b, while "a\n\n" gives a and one
    // empty line. any comes first because back() is not allowed on an empty string.
    if (any && (!cur.empty() || (s.back() != '\n' && s.back() != '\r'))) ls.push_back(cur);
    setLines(std::move(ls));
}

void Memo::setLines(std::vector<std::string> lines) {
    // Equal lines keep their colours and bold; different ones reset them all, since attrs_ must
    // have one entry per line.
    if (lines == lines_ && attrs_.size() == lines_.size()) return;
    lines_ = std::move(lines);
    attrs_.assign(lines_.size(), Attr{});
    changed(Prop::Lines);
    if (onChange) onChange();
}

void Memo::addLine(const std::string& line, Color color, bool bold) {
    lines_.push_back(line);
    attrs_.push_back({color, bold});
    changed(Prop::Lines);
    if (onChange) onChange();
}

// at() throws std::out_of_range for a bad index, a negative one included, as it becomes a huge
// size_t.
Color Memo::lineColor(int i) const { return attrs_.at(size_t(i)).color; }
bool Memo::lineBold(int i) const { return attrs_.at(size_t(i)).bold; }

void Memo::defaultKeyPress(char32_t ch) {
    if (readOnly() || !enabled()) return;
    if (ch == U'\r') {
        if (!wantReturns) return;
        lines_.push_back("");
        attrs_.push_back({});
    } else if (ch == 8) {
        if (lines_.empty()) return;
        std::u32string t = text::decode(lines_.back());
        // Backspace on an empty last line removes the line itself, along with its attributes.
        if (t.empty()) {
            lines_.pop_back();
            attrs_.pop_back();
        } else {
            t.pop_back();
            lines_.back() = text::encode(t);
        }
    } else {
        if (ch < 32) return;
        ch = filterChar(ch);
        if (!ch) return;
        // text() joins the lines with CRLF, so each line break uses two characters of the limit.
        if (maxLength() > 0 && int(text::decode(text()).size()) >= maxLength()) return;
        if (lines_.empty()) {
            lines_.push_back("");
            attrs_.push_back({});
        }
        lines_.back() += text::encode(ch);
    }
    changed(Prop::Lines);
    if (onChange) onChange();
}

// ---- NumberEdit

NumberEdit::NumberEdit(Component* owner) : Control(owner) { initColor(clWindow); }

void NumberEdit::setValue(std::optional<double> v) {
    // Equal bounds mean no range. With 0 and 100, a value of 150 becomes 100; no value stays no
    // value.
    if (v && maxValue != minValue) v = std::clamp(*v, minValue, maxValue);
    // An unchanged value returns before typing_ is cleared, so a half typed number stays on show.
    if (v == value_) return;
    value_ = v;
    typing_.clear();
    editing_ = false;
    changed(Prop::Value);
    if (onChange) onChange();
}

std::string NumberEdit::text() const {
    // what is being typed reads in the thousands groups of the display format, when it has them
    if (editing_) return displayFormat_.find(',') != std::string::npos ? text::groupTypedNumber(typing_) : typing_;
    // Without typing, the display format comes before decimals_, which is used when no format is
    // set.
    if (!value_) return "";
    if (!displayFormat_.empty()) return rtl::formatFloat(displayFormat_, *value_);
    return text::formatNumber(*value_, decimals_, false);
}

void NumberEdit::setText(const std::string& s) {
    if (s.empty()) {
        setValue(std::nullopt);
        return;
    }
    double d;
    // Thrown before setValue(), so text that is no number leaves the old value in place.
    if (!text::parseNumber(s, d)) throw rtl::ConvertError::number(s);
    setValue(d);
}

void NumberEdit::defaultKeyPress(char32_t ch) {
    if (readOnly() || !enabled()) return;
    if (!editing_) {
        // Typing starts from an empty text, so the first digit replaces the old number instead of
        // extending it.
        typing_.clear();
        editing_ = true;
    }
    if (ch == 8) {
        if (!typing_.empty()) typing_.pop_back();
    } else if (text::isDigit(ch) || ch == U',' || ch == U'.' || (ch == U'-' && typing_.empty())) {
        // thousands groups before the decimal comma, one comma
        if ((ch == U',' || ch == U'.') && typing_.find(',') != std::string::npos) return;
        typing_ += char(ch);
    } else {
        return;
    }
    double d;
    std::optional<double> v;
    if (text::parseNumber(typing_, d)) v = d;
    // Kept because onChange may call setValue(), which clears typing_ and ends the editing. Both
    // are put back below so that the next key continues the same text.
    std::string keep = typing_;
    if (v != value_) {
        // Assigned directly, because setValue() would clamp and end the typing: with a range of 10
        // to 99, the 1 of "12" would turn into 10 at once.
        value_ = v;
        changed(Prop::Value);
        typing_ = keep;
        editing_ = true;
        if (onChange) onChange();
    }
    typing_ = keep;
    editing_ = true;
}

// ---- DateEdit

namespace {
// "dd/mm/yyyy", "dd/mm/yyyy hh:nn[:ss]" or "hh:nn[:ss]"; false when it is no date or time.
bool parseDate(const std::string& s, bool withDate, std::optional<rtl::DateTime>& out) {
    std::string t = s;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    // An untouched mask such as "__/__/____" is a valid answer meaning no date, not an error.
    bool blank = std::all_of(t.begin(), t.end(), [](char c) { return c == ' ' || c == '/' || c == ':' || c == '_'; });
    if (blank) {
        out.reset();
        return true;
    }
    int d = 0, m = 0, y = 0, h = 0, n = 0, sec = 0;
    rtl::DateTime dt;
    if (withDate) {
        int got = std::sscanf(t.c_str(), "%d/%d/%d %d:%d:%d", &d, &m, &y, &h, &n, &sec);
        // Two-digit years belong to 2000: "5/3/24" is 5 March 2024.
        if (got < 3 || !rtl::DateTime::tryEncodeDate(y < 100 ? y + 2000 : y, m, d, dt)) return false;
        // Four numbers are a date and an hour without minutes, which is refused.
        if (got == 4) return false;
    } else {
        int got = std::sscanf(t.c_str(), "%d:%d:%d", &h, &n, &sec);
        if (got < 2) return false;
    }
    if (h || n || sec) {
        if (h > 23 || n > 59 || sec > 59 || h < 0 || n < 0 || sec < 0) return false;
        // Date and time are parts of one number, so the time is added to the day encoded above.
        dt = rtl::DateTime(dt.value + rtl::DateTime::encodeTime(h, n, sec).value);
    }
    out = dt;
    return true;
}
} // namespace

DateEdit::DateEdit(Component* owner) : Control(owner) { initColor(clWindow); }

void DateEdit::setDate(std::optional<rtl::DateTime> d) {
    bool wasTyping = typing_;
    typing_ = false;
    if (d == date_) {
        // Typing the date that was already set changes no value, but the driver must still replace
        // the typed text on show.
        if (wasTyping) changed(Prop::Text);
        return;
    }
    date_ = d;
    changed(Prop::Value);
    if (onChange) onChange();
}

void DateEdit::setChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    changed(Prop::Checked);
    if (onChange) onChange();
}

std::string DateEdit::text() const {
    if (!date_) return "";
    char buf[32];
    std::string s;
    if (showDate) {
        int y, m, d;
        date_->decodeDate(y, m, d);
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
        s = buf;
    }
    // With the date hidden the time is given whatever showTime says, without seconds: "14:30".
    // Beside a date it has them: "05/03/2024 14:30:00".
    if (showTime || !showDate) {
        int h, n, sec, ms;
        date_->decodeTime(h, n, sec, ms);
        if (showDate) std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", h, n, sec);
        else std::snprintf(buf, sizeof buf, "%02d:%02d", h, n);
        s += buf;
    }
    return s;
}

void DateEdit::setText(const std::string& s) {
    std::optional<rtl::DateTime> d;
    if (!parseDate(s, showDate, d)) throw showDate ? rtl::ConvertError::date(s) : rtl::ConvertError::time(s);
    setDate(d);
}

std::string DateEdit::editText() const { return typing_ ? typed_.editText() : text(); }

void DateEdit::defaultKeyPress(char32_t ch) {
    if (readOnly() || !enabled()) return;
    if (ch != 8 && !text::isDigit(ch)) return;
    // a digit starts the date anew, as does one typed on a full date or on one refused on leaving
    // (full or half typed); Backspace takes back the last one shown
    if (!typing_ || (ch != 8 && (typed_.filled() || refused_))) {
        // These masks save their literals, so the digits 05032024 read back as "05/03/2024", which
        // parseDate understands.
        typed_ = EditMask(!showDate ? "!99:99;1;_" : showTime ? "!99/99/9999 99:99;1;_" : "!99/99/9999;1;_");
        // Backspace edits the present date: "05/03/2024" is loaded and its last digit removed,
        // leaving "05/03/202_". A digit starts on an empty mask.
        if (ch == 8) typed_.setText(text());
        typing_ = true;
    }
    refused_ = false;
    if (ch == 8) typed_.backspace();
    else if (!typed_.type(ch)) return;
    changed(Prop::Text);
}

void DateEdit::takeTyped() {
    if (!typing_) return;
    std::string shown = typed_.text();
    std::optional<rtl::DateTime> d;
    // A blank mask passes with d empty and so clears the date; a half filled one is refused even
    // if its digits could be read.
    if (!typed_.blank() && (!typed_.filled() || !parseDate(shown, showDate, d))) {
        // typing_ stays on, so the refused text remains visible, and the next digit starts over.
        refused_ = true;
        throw showDate ? rtl::ConvertError::date(typed_.editText()) : rtl::ConvertError::time(typed_.editText());
    }
    setDate(d);
}

void DateEdit::exit() {
    // Comes before the base exit so that onExit sees the new date; when it throws, onExit does not
    // run.
    takeTyped();
    Control::exit();
}

bool DateEdit::cancelEdit() {
    if (!typing_) return false;
    // date_ is not touched while typing, so leaving the typing state is enough to show the old
    // date again.
    typing_ = false;
    changed(Prop::Text);
    return true;
}

// ---- Button

const std::vector<std::string>& glyph::all() {
    static const std::vector<std::string> names{Localizar, Adicionar, Remover, Acima,      Abaixo,  Gravar,
                                                Cancelar,  Erro,      Aviso,   Informacao, Pergunta};
    return names;
}

Button::Button(Component* owner) : Control(owner) {}

ButtonKind Button::kind() const {
    // A button in a tool bar is a tool button unless its kind was set explicitly.
    if (!kindSet_ && dynamic_cast<const ToolBar*>(parent())) return ButtonKind::Tool;
    return kind_;
}

// Takes the tool bar's button size when no width was set; a height already set is kept.
void Button::parentChanged() {
    if (auto* tb = dynamic_cast<ToolBar*>(parent()); tb && width() == 0)
        setBounds(left(), top(), tb->buttonWidth, height() ? height() : tb->buttonHeight);
}

void Button::setDown(bool d) {
    if (d == down_) return;
    down_ = d;
    // Pressing a button releases those of the same group under the same parent. The nested calls
    // pass false, so they do not spread further. Group 0 means no group.
    if (d && groupIndex != 0 && parent())
        for (Control* c : parent()->controls())
            if (auto* b = dynamic_cast<Button*>(c); b && b != this && b->groupIndex == groupIndex) b->setDown(false);
    changed(Prop::Checked);
}

void Button::click() {
    // Without allowAllUp, clicking a pressed group button leaves it pressed.
    if (groupIndex != 0) setDown(allowAllUp ? !down_ : true);
    // Set before the handler runs, so onClick can still put another result in its place.
    if (modalResult != Result_None)
        if (Form* f = form()) f->setModalResult(modalResult);
    Control::click();
}

void Button::defaultKeyPress(char32_t ch) {
    if (ch == U' ' && enabled()) click();
}

// ---- CheckBox

CheckBox::CheckBox(Component* owner) : Control(owner) {}

void CheckBox::setState(CheckState s) {
    if (s == state_) return;
    state_ = s;
    changed(Prop::Checked);
    // Fires for changes made by code too. click() below relies on this and does not call
    // Control::click(), which would run the handler twice.
    if (onClick) onClick();
    if (onChange) onChange();
}

void CheckBox::click() {
    if (readOnly()) return;
    // The cycle is unchecked, checked, grayed if allowed, and back to unchecked.
    switch (state_) {
    case CheckState::Unchecked: setState(CheckState::Checked); break;
    case CheckState::Checked: setState(allowGrayed ? CheckState::Grayed : CheckState::Unchecked); break;
    case CheckState::Grayed: setState(CheckState::Unchecked); break;
    }
}

void CheckBox::defaultKeyPress(char32_t ch) {
    if (ch == U' ' && enabled()) click();
}

// ---- RadioGroup

RadioGroup::RadioGroup(Component* owner) : Control(owner) {}

void RadioGroup::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    // New items all start enabled. The selection is kept by position and dropped without events
    // when that position is gone.
    disabled_.assign(items_.size(), false);
    if (itemIndex_ >= int(items_.size())) itemIndex_ = -1;
    changed(Prop::Items);
}

void RadioGroup::setItemEnabled(int i, bool enabled) {
    if (i < 0 || i >= int(items_.size())) return;
    disabled_.resize(items_.size(), false);
    if (disabled_[size_t(i)] == !enabled) return;
    disabled_[size_t(i)] = !enabled;
    changed(Prop::Items);
}

bool RadioGroup::itemEnabled(int i) const {
    return i >= 0 && i < int(items_.size()) && !(size_t(i) < disabled_.size() && disabled_[size_t(i)]);
}

bool RadioGroup::select(int i) {
    // The checks apply to this route; setItemIndex() can still choose a disabled item from code.
    if (!itemEnabled(i) || !enabled() || readOnly()) return false;
    setItemIndex(i);
    return true;
}

void RadioGroup::setItemIndex(int i) {
    // An index outside the list means no selection.
    if (i < -1 || i >= int(items_.size())) i = -1;
    if (i == itemIndex_) return;
    itemIndex_ = i;
    changed(Prop::ItemIndex);
    // semClique_ holds back onClick alone; onChange still runs.
    if (onClick && !semClique_) onClick();
    if (onChange) onChange();
}

std::string RadioGroup::value() const {
    if (itemIndex_ < 0) return "";
    // values runs parallel to the items; where it is shorter, the item's text serves as its value.
    if (size_t(itemIndex_) < values.size()) return values[size_t(itemIndex_)];
    return items_[size_t(itemIndex_)];
}

void RadioGroup::setValue(const std::string& v) {
    // Looks in the items only when there are no values at all; a value not found clears the
    // selection.
    const auto& list = values.empty() ? items_ : values;
    auto it = std::find(list.begin(), list.end(), v);
    setItemIndex(it == list.end() ? -1 : int(it - list.begin()));
}

// ---- ComboBox

ComboBox::ComboBox(Component* owner) : Control(owner) { initColor(clWindow); }

void ComboBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    rows_.clear();
    for (const std::string& i : items_) rows_.push_back({i});
    disabled_.assign(items_.size(), false);
    if (itemIndex_ >= int(items_.size())) itemIndex_ = -1;
    // A pure list shows its selected item, so the text follows the new items; an editable combo
    // keeps what was typed.
    if (style == ComboStyle::DropDownList) text_ = itemIndex_ >= 0 ? items_[size_t(itemIndex_)] : "";
    changed(Prop::Items);
}

void ComboBox::setRows(std::vector<std::vector<std::string>> rows) {
    std::vector<std::string> items;
    for (auto& r : rows) {
        // An empty row gets one empty cell, so that front() has something to return.
        if (r.empty()) r.emplace_back();
        items.push_back(r.front());
    }
    setItems(std::move(items));
    // Must follow setItems(), which rebuilds rows_ with a single cell per item.
    rows_ = std::move(rows);
}

void ComboBox::addItem(const std::string& s) {
    items_.push_back(s);
    rows_.push_back({s});
    disabled_.push_back(false);
    changed(Prop::Items);
}

// Runs no handlers, unlike the RadioGroup setter: a choice by the user goes through select(),
// which does.
void ComboBox::setItemIndex(int i) {
    if (i < -1 || i >= int(items_.size())) i = -1;
    itemIndex_ = i;
    text_ = i >= 0 ? items_[size_t(i)] : "";
    changed(Prop::ItemIndex);
}

std::string ComboBox::text() const { return text_; }

void ComboBox::setText(const std::string& s) {
    auto it = std::find(items_.begin(), items_.end(), s);
    int idx = it == items_.end() ? -1 : int(it - items_.begin());
    if (style == ComboStyle::DropDownList) {
        // Text that is not in the list clears both selection and text, as this style has no free
        // text.
        setItemIndex(idx);
        return;
    }
    // Free text is kept with index -1; text equal to an item selects that item.
    itemIndex_ = idx;
    if (s == text_) return;
    text_ = s;
    changed(Prop::Text);
}

std::string ComboBox::value() const {
    // With nothing selected, free text in an editable combo is its own value.
    if (itemIndex_ < 0) return style == ComboStyle::DropDown ? text_ : "";
    if (size_t(itemIndex_) < values.size()) return values[size_t(itemIndex_)];
    return items_[size_t(itemIndex_)];
}

void ComboBox::setItemEnabled(int i, bool enabled) {
    if (i < 0 || i >= int(items_.size())) return;
    disabled_.resize(items_.size(), false);
    disabled_[size_t(i)] = !enabled;
    changed(Prop::Items);
}

bool ComboBox::itemEnabled(int i) const {
    return i >= 0 && i < int(items_.size()) && !(size_t(i) < disabled_.size() && disabled_[size_t(i)]);
}

void ComboBox::setDroppedDown(bool on) {
    if (droppedDown_ == on) return;
    droppedDown_ = on;
    changed(Prop::DropDown);
}

bool ComboBox::select(int i, bool foldUp) {
    if (!itemEnabled(i) || readOnly()) return false;
    // Remembered before the flag is cleared, so that onCloseUp runs last and only if the list was
    // open. Choosing the selected item again skips onChange and onSelect but still closes.
    bool fold = foldUp && droppedDown_;
    if (foldUp) droppedDown_ = false;
    if (i != itemIndex_) {
        setItemIndex(i);
        if (onChange) onChange();
        if (onSelect) onSelect();
    }
    if (fold && onCloseUp) onCloseUp();
    return true;
}

void ComboBox::closeUp() {
    if (!droppedDown_) return;
    droppedDown_ = false;
    if (onCloseUp) onCloseUp();
}

// ---- Image and containers

Image::Image(Component* owner) : Control(owner) { initTabStop(false); }

void Image::loadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Thrown before anything is assigned, so a failed load keeps the old picture and file name.
    if (!in) throw rtl::Exception("Não foi possível abrir o arquivo \"" + path + "\"");
    picture.assign(std::istreambuf_iterator<char>(in), {});
    fileName = path;
    changed(Prop::Other);
}

Panel::Panel(Component* owner) : Control(owner) { initTabStop(false); initColor(clBtnFace); }
GroupBox::GroupBox(Component* owner) : Control(owner) { initTabStop(false); }
Bevel::Bevel(Component* owner) : Control(owner) { initTabStop(false); }
ToolBar::ToolBar(Component* owner) : Control(owner) { initTabStop(false); }
StatusBar::StatusBar(Component* owner) : Control(owner) { initTabStop(false); }
ProgressBar::ProgressBar(Component* owner) : Control(owner) { initTabStop(false); }

void StatusBar::setPanels(std::vector<PanelText> p) {
    panels = std::move(p);
    panelsChanged();
}

void StatusBar::setPanelText(int i, const std::string& s) {
    if (i < 0) return;
    // A new panel changes the set of panels, so it is reported as Items and not as Text. Setting
    // panel 3 of a bar with two makes four, the third one empty.
    bool grew = size_t(i) >= panels.size();
    if (grew) panels.resize(size_t(i) + 1);
    panels[size_t(i)].text = s;
    changed(grew ? Prop::Items : Prop::Text);
}

void StatusBar::setPanelWidth(int i, int width) {
    if (i < 0) return;
    if (size_t(i) >= panels.size()) panels.resize(size_t(i) + 1);
    panels[size_t(i)].width = width;
    panelsChanged();
}

std::string StatusBar::panelText(int i) const {
    return i >= 0 && size_t(i) < panels.size() ? panels[size_t(i)].text : "";
}

void ProgressBar::setPosition(int p) {
    // clamp needs its low bound not above its high one; if max is below min, the position becomes
    // min.
    p = std::clamp(p, min.get(), std::max(min.get(), max.get()));
    if (p == position_) return;
    position_ = p;
    changed(Prop::Position);
}

PageControl::PageControl(Component* owner) : Control(owner) { initTabStop(false); }

int PageControl::pageCount() const {
    int n = 0;
    for (Control* c : controls())
        if (dynamic_cast<TabSheet*>(c)) ++n;
    return n;
}

// i counts down on tab sheets alone, so other children do not shift the numbering, but sheets with
// hidden tabs count. A bad index gives nullptr.
TabSheet* PageControl::page(int i) const {
    for (Control* c : controls())
        if (auto* t = dynamic_cast<TabSheet*>(c); t && i-- == 0) return t;
    return nullptr;
}

int PageControl::activePageIndex() const { return active_ ? active_->pageIndex() : -1; }

// The route for code: it asks no onChanging, runs no onChange, and accepts a sheet whose tab is
// hidden. nullptr leaves no page showing; a sheet of another parent is ignored.
void PageControl::setActivePage(TabSheet* p) {
    if (p && p->parent() != this) return;
    if (p == active_) return;
    // the focus leaves a page that is hidden
    if (Form* f = form(); f && f->activeControl() && active_ && active_->isParentOf(f->activeControl()))
        f->active_ = nullptr;
    active_ = p;
    changed(Prop::ActivePage);
    if (p && p->onShow) p->onShow();
}

// An index with no page passes nullptr on, so -1 leaves no page active.
void PageControl::setActivePageIndex(int i) { setActivePage(page(i)); }

bool PageControl::selectPage(TabSheet* p) {
    // The user cannot reach a page whose tab is hidden or disabled.
    if (!p || p->parent() != this || !p->tabVisible() || !p->enabled()) return false;
    if (p == active_) return true;
    bool allow = true;
    // Asked before anything changes: a handler that clears allow keeps the old page and its focus.
    if (onChanging) onChanging(allow);
    if (!allow) return false;
    setActivePage(p);
    if (onChange) onChange();
    return true;
}

bool PageControl::childShowing(const Control* c) const {
    if (auto* t = dynamic_cast<const TabSheet*>(c)) return t == active_;
    return true;
}

TabSheet::TabSheet(Component* owner) : Control(owner) { initTabStop(false); }

TabSheet::~TabSheet() {
    // Runs while parent() is still valid, as ~Control has yet to cut the link; otherwise the page
    // control would keep a dead active page.
    if (PageControl* pc = pageControl(); pc && pc->active_ == this) pc->active_ = nullptr;
}

PageControl* TabSheet::pageControl() const { return dynamic_cast<PageControl*>(parent()); }

void TabSheet::setTabVisible(bool v) {
    if (v == tabVisible_) return;
    tabVisible_ = v;
    PageControl* pc = pageControl();
    // hiding the active tab moves to the next visible one, as the original does
    if (!v && pc && pc->activePage() == this) {
        // Takes the first visible tab after this one, or else the nearest before it. Of tabs 0 to
        // 3, hiding 1 goes to 2 and hiding 3 goes to 2; if none is left, next stays nullptr.
        TabSheet* next = nullptr;
        for (int i = 0; i < pc->pageCount(); ++i)
            if (TabSheet* t = pc->page(i); t != this && t->tabVisible()) { next = t; if (i > pageIndex()) break; }
        pc->setActivePage(next);
    }
    // The first tab shown while no page is active becomes the active one.
    if (v && pc && !pc->activePage()) pc->setActivePage(this);
    changed(Prop::Visible);
}

int TabSheet::pageIndex() const {
    PageControl* pc = pageControl();
    if (!pc) return -1;
    for (int i = 0; i < pc->pageCount(); ++i)
        if (pc->page(i) == this) return i;
    return -1;
}

// ---- Menus

Menu::Menu(Component* owner) : Component(owner) {}

void Menu::add(MenuItem* item) {
    item->menu_ = this;
    item->parentItem_ = nullptr;
    items_.push_back(item);
    driver().menuChanged(*this);
}

MenuItem* Menu::addItem(std::string name, const std::string& caption, ShortCut sc) {
    // The item belongs to the menu's owner when there is one, so findComponent() on that owner
    // finds it by name.
    Component* o = owner() ? owner() : this;
    auto* it = o->create<MenuItem>(std::move(name));
    it->setCaption(caption);
    it->shortCut = sc;
    add(it);
    return it;
}

MenuItem* Menu::findShortCut(ShortCut sc) const {
    for (MenuItem* it : items_)
        if (MenuItem* f = it->findShortCut(sc)) return f;
    return nullptr;
}

void Menu::popup(int x, int y) {
    // Runs first, so the handler can enable or change items before the menu appears.
    if (onPopup) onPopup();
    driver().popupMenu(*this, x, y);
}

MenuItem::MenuItem(Component* owner) : Component(owner) {}

void MenuItem::setCaption(const std::string& c) {
    if (c == caption_) return;
    caption_ = c;
    changed(Prop::Caption);
}

void MenuItem::changed(Prop p) { driver().menuItemChanged(*this, p); }

void MenuItem::add(MenuItem* item) {
    item->parentItem_ = this;
    item->menu_ = menu_;
    items_.push_back(item);
    changed(Prop::Items);
}

void MenuItem::click() {
    UserActionScope scope(this);
    if (onClick) onClick();
}

bool MenuItem::userClick() {
    // An item inside a disabled or hidden submenu cannot be clicked, whatever its own flags say.
    for (const MenuItem* m = this; m; m = m->parentItem_)
        if (!m->enabled || !m->visible) return false;
    runUserAction([this] { click(); }, this);
    return true;
}

MenuItem* MenuItem::findShortCut(ShortCut sc) const {
    // 0 stands for no shortcut and matches nothing. A disabled item also hides its whole submenu
    // from the search, while visible is not looked at here.
    if (sc != 0 && shortCut == sc && enabled) return const_cast<MenuItem*>(this);
    if (!enabled) return nullptr;
    for (MenuItem* it : items_)
        if (MenuItem* f = it->findShortCut(sc)) return f;
    return nullptr;
}

// ---- Timer

Timer::Timer(Component* owner) : Component(owner) { driver().timerCreated(*this); }
Timer::~Timer() { enabled_ = false; }

void Timer::setInterval(int ms) {
    interval_ = ms;
    driver().timerChanged(*this);
}

void Timer::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    driver().timerChanged(*this);
}

void Timer::fire() {
    // Checked again at each tick, so one that comes after the timer was stopped does nothing; an
    // interval of 0 or less does not fire.
    if (enabled_ && interval_ > 0 && onTimer) onTimer();
}

} // namespace ui
