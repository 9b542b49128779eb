#pragma once
// Data-aware controls: each reads and writes one field of its data source's dataset.
#include <functional>
#include <string>

#include "platform/data/DataSource.h"
#include "platform/ui/Controls.h"

namespace ui {

// The link of a data-aware control to its field.
class FieldLink : public data::DataLink {
public:
    std::string fieldName;
    std::function<void()> load;        // show the field's value
    std::function<void()> update;      // write pending text into the field
    data::Field* field() const;        // nullptr when inactive or unknown
    // Puts the dataset into edit state (autoEdit) when the field may change; false otherwise.
    bool startEdit();
    bool modified = false;             // text typed but not yet written

    void activeChanged() override { reload(); }
    void recordChanged(data::Field* f) override { if (!f || f == field()) reload(); }
    void dataSetChanged() override { reload(); }
    void dataSetScrolled(int) override { reload(); }
    void layoutChanged(data::Field* f) override { if (!f || f == field()) reload(); }
    void updateData() override { if (modified && update) update(); }

private:
    void reload() {
        modified = false;
        if (load) load();
    }
};

// Mixin with the data-aware properties.
class DataAware {
public:
    DataAware() { link_.load = [this] { load(); }; }
    virtual ~DataAware() = default;
    data::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(data::DataSource* ds) { link_.setDataSource(ds); link_.load(); }
    const std::string& dataField() const { return link_.fieldName; }
    void setDataField(const std::string& f) { link_.fieldName = f; link_.load(); }
    data::Field* field() const { return link_.field(); }
    // Writes what was typed into the field now (what leaving the control does).
    void updateRecord() { if (link_.modified && link_.update) link_.update(); }

protected:
    // Shows the field's value.
    virtual void load() {}
    // Whether the control may change: no field, or its dataset is (now) in edit state.
    bool canChange() { return !field() || link_.startEdit(); }
    // Text was typed: the field gets it when the control is left.
    void typed() { link_.modified = field() != nullptr; }

    FieldLink link_;
    bool loading_ = false;             // showing the field: nothing is written back
};

// Shows a field's display text.
class DbLabel : public Label, public DataAware {
public:
    explicit DbLabel(Component* owner);

private:
    void load() override;
};

class DbEdit : public Edit, public DataAware {
public:
    explicit DbEdit(Component* owner);
    // Typed or set text puts the dataset into edit state; leaving writes the field.
    void setText(const std::string& s) override;
    void exit() override;
    void postEdit() override { updateRecord(); }
    void defaultKeyPress(char32_t ch) override;
    // Focused: the field's edit text; otherwise its display text.
    void focusChanged() override;
    // Esc: shows the field's value again in place of the typed text.
    bool cancelEdit() override;

private:
    void load() override;
};

class DbMemo : public Memo, public DataAware {
public:
    explicit DbMemo(Component* owner);
    void setText(const std::string& s) override;
    void exit() override;
    void postEdit() override { updateRecord(); }
    void defaultKeyPress(char32_t ch) override;
    bool cancelEdit() override;

private:
    void load() override;
};

class DbCheckBox : public CheckBox, public DataAware {
public:
    explicit DbCheckBox(Component* owner);
    void setState(CheckState s) override;   // writes the field at once

private:
    void load() override;
};

class DbRadioGroup : public RadioGroup, public DataAware {
public:
    explicit DbRadioGroup(Component* owner);
    void setItemIndex(int i) override;

private:
    void load() override;
};

class DbComboBox : public ComboBox, public DataAware {
public:
    explicit DbComboBox(Component* owner);
    void setItemIndex(int i) override;
    void setText(const std::string& s) override;

private:
    void load() override;
    void write();
};

class DbDateEdit : public DateEdit, public DataAware {
public:
    explicit DbDateEdit(Component* owner);
    void setDate(std::optional<rtl::DateTime> d) override;
    void defaultKeyPress(char32_t ch) override;

private:
    void load() override;
};

class DbNumberEdit : public NumberEdit, public DataAware {
public:
    explicit DbNumberEdit(Component* owner);
    void setValue(std::optional<double> v) override;
    void exit() override;
    void postEdit() override { updateRecord(); }
    void defaultKeyPress(char32_t ch) override;
    bool cancelEdit() override;

private:
    void load() override;
};

// A combo over a list dataset: shows `listField`, stores `keyField` in the data field.
class DbLookupCombo : public Control, public DataAware {
public:
    explicit DbLookupCombo(Component* owner);
    data::DataSource* listSource = nullptr;
    std::string keyField;
    std::string listField;             // ";"-separated: the first is shown
    data::Value keyValue() const { return keyValue_; }
    // Sets the key (and the data field when there is one); onChange runs.
    void setKeyValue(const data::Value& v);
    std::string text() const override;
    // The list's rows as shown: key and text.
    std::vector<std::pair<data::Value, std::string>> listItems() const;
    // A user's choice of a list row (index into listItems()); onCloseUp runs after it.
    bool select(int index);
    Notify onCloseUp;

private:
    void load() override;
    data::Value keyValue_;
};

} // namespace ui
