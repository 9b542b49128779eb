/*
 * Moves values between UI controls and dataset fields in both directions. Dataset events reach a
 * control through its FieldLink, which clears modified and calls load(). In the controls that can
 * write, load() holds loading_, so setters called meanwhile go straight to the base control. A
 * change by the user first needs the dataset in edit state. Edit, memo and number controls collect
 * typing under modified and write it through link_.update on exit or postEdit; check box, radio
 * group, combo, date and lookup controls write the field from their setters.
 */
#include "platform/ui/DbControls.h"

#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/NumberKinds.h"
#include "platform/ui/Text.h"

namespace ui {

data::Field* FieldLink::field() const {
    data::Dataset* ds = dataSet();
    if (!ds || !ds->active() || fieldName.empty()) return nullptr;
    return ds->findField(fieldName);
}

// A non-null field implies an active dataset, so dataSet() can be dereferenced without its own
// check. Read-only and calculated fields are refused before edit() is tried.
bool FieldLink::startEdit() {
    data::Field* f = field();
    if (!f || f->readOnly() || f->calculated() || !dataSet()->canModify()) return false;
    return edit();
}

namespace {
// Raises a flag for one scope and lowers it in the destructor, so an exception thrown by a field
// write cannot leave a control stuck in loading state. It ends by setting false, not by restoring
// the earlier value.
struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
};
} // namespace

// ---- DbLabel

DbLabel::DbLabel(Component* owner) : Label(owner) {}

void DbLabel::load() {
    data::Field* f = field();
    setCaption(f ? fieldDisplayText(*f) : std::string());
}

// ---- DbEdit

DbEdit::DbEdit(Component* owner) : Edit(owner) {
    // modified is cleared only after setText returns. If the field refuses the text by raising,
    // the text still counts as pending and the next updateRecord() tries again.
    link_.update = [this] {
        if (data::Field* f = field()) {
            // an untouched mask writes nothing rather than its literals
            f->setText(!editMask().empty() && maskEmpty() ? std::string() : Edit::text());
            link_.modified = false;
        }
    };
}

void DbEdit::load() {
    Guard g(loading_);
    data::Field* f = field();
    std::string s;
    // A focused edit gets text fit for typing: fieldEditText without a mask, the field's own
    // text() with one. Unfocused, it shows the formatted display text.
    if (f) s = focused() ? (editMask().empty() ? fieldEditText(*f) : f->text()) : fieldDisplayText(*f);
    // The field's size becomes the typing limit only while maxLength is 0, so a limit already set
    // on the control wins.
    if (f && f->dataType() == data::FieldType::String && f->size() > 0 && maxLength() == 0) setMaxLength(f->size());
    Edit::setText(s);
    link_.modified = false;
}

// Outside loading this acts like typing: the control changes now and the field waits for
// updateRecord(). Without a field the text is simply shown, and typed() leaves modified false.
void DbEdit::setText(const std::string& s) {
    if (loading_) {
        Edit::setText(s);
        return;
    }
    if (!canChange()) return;
    Edit::setText(s);
    typed();
}

void DbEdit::defaultKeyPress(char32_t ch) {
    // Edit state is requested before the key is applied, because a reload set off by it would
    // replace the text and clear modified.
    if (readOnly() || !canChange()) return;
    Edit::defaultKeyPress(ch);
    typed();
}

void DbEdit::focusChanged() {
    // Gaining or losing focus switches between edit text and display text, which takes a reload.
    // Pending text blocks it, or the typing would be lost.
    if (!link_.modified) load();
}

void DbEdit::exit() {
    updateRecord();          // a refused value raises: the focus stays here
    Edit::exit();
}

bool DbEdit::cancelEdit() {
    // False tells the caller that nothing was pending here. Only the control's text is taken back;
    // the dataset stays in whatever state it is in.
    if (!link_.modified) return false;
    load();
    return true;
}

// ---- DbMemo

DbMemo::DbMemo(Component* owner) : Memo(owner) {
    link_.update = [this] {
        if (data::Field* f = field()) {
            f->setString(Memo::text());
            link_.modified = false;
        }
    };
}

void DbMemo::load() {
    Guard g(loading_);
    data::Field* f = field();
    // As in DbEdit the field's size limits typing unless a limit exists, but here Memo fields
    // count as well as String ones.
    if (f && f->size() > 0 && maxLength() == 0 &&
        (f->dataType() == data::FieldType::String || f->dataType() == data::FieldType::Memo))
        setMaxLength(f->size());
    Memo::setText(f ? f->asString() : "");
    link_.modified = false;
}

bool DbMemo::cancelEdit() {
    if (!link_.modified) return false;
    load();
    return true;
}

void DbMemo::setText(const std::string& s) {
    if (loading_) {
        Memo::setText(s);
        return;
    }
    if (!canChange()) return;
    Memo::setText(s);
    typed();
}

void DbMemo::defaultKeyPress(char32_t ch) {
    if (readOnly() || !canChange()) return;
    Memo::defaultKeyPress(ch);
    typed();
}

void DbMemo::exit() {
    // The write comes before the base exit, so a field that raises keeps Memo::exit() from
    // running.
    updateRecord();
    Memo::exit();
}

// ---- DbCheckBox

DbCheckBox::DbCheckBox(Component* owner) : CheckBox(owner) {}

void DbCheckBox::load() {
    Guard g(loading_);
    data::Field* f = field();
    CheckState s = CheckState::Unchecked;
    if (f) {
        // Null shows as grayed only when allowGrayed is set. A value that does not match
        // valueChecked shows as unchecked, even if it differs from valueUnchecked too.
        if (f->isNull()) s = allowGrayed ? CheckState::Grayed : CheckState::Unchecked;
        else if (text::sameText(f->asString(), valueChecked)) s = CheckState::Checked;
    }
    CheckBox::setState(s);
}

void DbCheckBox::setState(CheckState s) {
    if (loading_) {
        CheckBox::setState(s);
        return;
    }
    data::Field* f = field();
    if (f && !link_.startEdit()) return;
    if (f) {
        // The field is written before the control changes, so handlers run by CheckBox::setState
        // find the new value. The guard covers just the write; a setState call arriving during it
        // goes to the base without a second edit.
        Guard g(loading_);
        if (s == CheckState::Grayed) f->clear();
        else f->setString(s == CheckState::Checked ? valueChecked : valueUnchecked);
    }
    CheckBox::setState(s);
}

// ---- DbRadioGroup

DbRadioGroup::DbRadioGroup(Component* owner) : RadioGroup(owner) {}

// Following the record changes the choice without a click: onChange runs, onClick does not.
void DbRadioGroup::load() {
    Guard g(loading_);
    Guard semClique(semClique_);
    data::Field* f = field();
    if (!f) {
        RadioGroup::setItemIndex(-1);
        return;
    }
    // loading_ is still held here, so a setItemIndex call made by setValue changes the choice
    // without starting an edit or writing the field.
    setValue(f->asString());
}

void DbRadioGroup::setItemIndex(int i) {
    if (loading_) {
        RadioGroup::setItemIndex(i);
        return;
    }
    data::Field* f = field();
    if (f && !link_.startEdit()) return;
    // the click sees the record as it was; the field takes the new value after it
    RadioGroup::setItemIndex(i);
    // An index outside the items, such as -1, changes the choice but leaves the field's value
    // alone.
    if (f && i >= 0 && i < int(items().size())) {
        Guard g(loading_);
        // Where values is shorter than the items, the item's text is stored. With items A, B, C
        // and values 1, 2, index 1 writes "2" and index 2 writes "C".
        f->setString(size_t(i) < values.size() ? values[size_t(i)] : items()[size_t(i)]);
    }
}

// ---- DbComboBox

DbComboBox::DbComboBox(Component* owner) : ComboBox(owner) {}

void DbComboBox::load() {
    Guard g(loading_);
    data::Field* f = field();
    std::string v = f ? f->asString() : "";
    if (!values.empty()) {
        int idx = -1;
        // The loop runs to the end, so the last of equal values wins: with A, B, A and a field
        // holding A, idx is 2. No match leaves -1.
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == v) idx = int(i);
        ComboBox::setItemIndex(idx);
    } else {
        ComboBox::setText(v);
    }
}

// Reads value() back from the control, so callers must change the base combo first.
void DbComboBox::write() {
    if (data::Field* f = field()) {
        Guard g(loading_);
        f->setString(value());
    }
}

void DbComboBox::setItemIndex(int i) {
    if (loading_) {
        ComboBox::setItemIndex(i);
        return;
    }
    if (!canChange()) return;
    ComboBox::setItemIndex(i);
    write();
}

void DbComboBox::setText(const std::string& s) {
    if (loading_) {
        ComboBox::setText(s);
        return;
    }
    if (!canChange()) return;
    ComboBox::setText(s);
    write();
}

// ---- DbDateEdit

DbDateEdit::DbDateEdit(Component* owner) : DateEdit(owner) {}

void DbDateEdit::load() {
    Guard g(loading_);
    data::Field* f = field();
    if (!f || f->isNull()) DateEdit::setDate(std::nullopt);
    else DateEdit::setDate(f->asDateTime());
}

void DbDateEdit::defaultKeyPress(char32_t ch) {
    if (readOnly() || !canChange()) return;
    // No typed() follows, because this control sets no update callback; the field is written in
    // setDate.
    DateEdit::defaultKeyPress(ch);
}

void DbDateEdit::setDate(std::optional<rtl::DateTime> d) {
    if (loading_) {
        DateEdit::setDate(d);
        return;
    }
    data::Field* f = field();
    if (f && !link_.startEdit()) return;
    // An empty date clears the field to null. The field takes the value before the control shows
    // it.
    if (f) {
        Guard g(loading_);
        if (d) f->setDateTime(*d);
        else f->clear();
    }
    DateEdit::setDate(d);
}

// ---- DbNumberEdit

DbNumberEdit::DbNumberEdit(Component* owner) : NumberEdit(owner) {
    link_.update = [this] {
        if (data::Field* f = field()) {
            Guard g(loading_);
            // An empty number becomes null in the field, not 0.
            if (value()) f->setFloat(*value());
            else f->clear();
            link_.modified = false;
        }
    };
}

void DbNumberEdit::load() {
    Guard g(loading_);
    data::Field* f = field();
    if (!f || f->isNull()) NumberEdit::setValue(std::nullopt);
    else NumberEdit::setValue(f->asFloat());
    link_.modified = false;
}

void DbNumberEdit::setValue(std::optional<double> v) {
    if (loading_) {
        NumberEdit::setValue(v);
        return;
    }
    data::Field* f = field();
    if (f && !link_.startEdit()) return;
    NumberEdit::setValue(v);
    // Marking the value as pending and flushing it at once sends set values down the same path as
    // typed ones. If the write raises, modified stays true.
    link_.modified = f != nullptr;
    updateRecord();
}

void DbNumberEdit::defaultKeyPress(char32_t ch) {
    if (readOnly() || !canChange()) return;
    NumberEdit::defaultKeyPress(ch);
    typed();
}

void DbNumberEdit::exit() {
    updateRecord();
    NumberEdit::exit();
}

bool DbNumberEdit::cancelEdit() {
    if (!link_.modified) return false;
    load();
    return true;
}

// ---- DbLookupCombo

DbLookupCombo::DbLookupCombo(Component* owner) : Control(owner) {
    initColor(clWindow);
}

void DbLookupCombo::load() {
    Guard g(loading_);
    data::Field* f = field();
    keyValue_ = f ? f->value() : data::Value();
    // Following the record repaints the value but does not run onChange, unlike setKeyValue.
    changed(Prop::Value);
}

void DbLookupCombo::setKeyValue(const data::Value& v) {
    data::Field* f = field();
    // During loading, or without a field, only the control's key changes. If the edit is refused,
    // field and key both stay as they were.
    if (f && !loading_) {
        if (!link_.startEdit()) return;
        Guard g(loading_);
        f->setValue(v);
    }
    if (v == keyValue_) return;
    keyValue_ = v;
    changed(Prop::Value);
    if (onChange) onChange();
}

std::vector<std::pair<data::Value, std::string>> DbLookupCombo::listItems() const {
    std::vector<std::pair<data::Value, std::string>> out;
    data::Dataset* ds = listSource ? listSource->dataSet() : nullptr;
    if (!ds || !ds->active()) return out;
    data::Field* k = ds->findField(keyField);
    // "NAME;CITY" gives "NAME". Without a semicolon find returns npos and substr keeps the whole
    // string.
    std::string shown = listField.substr(0, listField.find(';'));
    data::Field* l = ds->findField(shown);
    if (!k || !l) return out;
    // No row is skipped, so an index into the result equals the dataset row number, which select()
    // relies on.
    for (int r = 0; r < ds->recordCount(); ++r)
        out.emplace_back(ds->valueAt(r, k->index()), data::valueAsString(ds->valueAt(r, l->index())));
    return out;
}

std::string DbLookupCombo::text() const {
    if (keyValue_.isNull()) return "";
    // Keys of different types also match by their text, so an integer 5 finds a string "5". Null
    // list keys are kept out of that comparison, and the first match wins.
    for (auto& [k, t] : listItems())
        if (k == keyValue_ || (!k.isNull() && data::valueAsString(k) == data::valueAsString(keyValue_))) return t;
    return "";
}

bool DbLookupCombo::select(int index) {
    auto items = listItems();
    if (index < 0 || index >= int(items.size()) || readOnly()) return false;
    setKeyValue(items[size_t(index)].first);
    // Checked before onCloseUp, whose handler may change the key again. It is false when
    // setKeyValue was refused and another key remains; onCloseUp runs either way.
    bool escolhido = keyValue_ == items[size_t(index)].first;
    if (onCloseUp) onCloseUp();
    return escolhido;
}

} // namespace ui
