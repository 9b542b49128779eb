#pragma once
// A column of a dataset, read and written through the dataset's current record.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/data/Value.h"
#include "platform/rtl/DateTime.h"

namespace data {

class Dataset;

enum class FieldType { Unknown, String, Integer, Float, Currency, Boolean, Date, Time, DateTime, Memo, Blob };

enum class FieldKind {
    Data,        // a column of the result
    Calculated,  // filled by the dataset's onCalcFields
    Lookup,      // value of resultField in lookupDataSet where lookupKeyFields = keyFields
};

// Conversions with the platform's rules (null: "" / 0 / 0.0 / false; floats with the
// Brazilian settings; dates "dd/mm/yyyy" with " hh:nn:ss" when there is a time).
std::string valueAsString(const Value& v);
double valueAsFloat(const Value& v);                 // text converted, ConvertError when not a number
std::int64_t valueAsInteger(const Value& v);
rtl::DateTime valueAsDateTime(const Value& v);
bool valueAsBoolean(const Value& v);                 // "True"/"False", "S"/"N", numbers != 0
ValueType valueTypeOf(FieldType t);
FieldType fieldTypeOf(ValueType t);
// The value as a field of type t keeps it (text to number or date, number to text, ...);
// an empty text is a null.
Value convertForField(FieldType t, const Value& v);

class Field {
public:
    Field(Dataset& owner, std::string name, FieldType type, int size, FieldKind kind);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    Dataset& dataSet() const { return *owner_; }
    const std::string& fieldName() const { return name_; }
    FieldType dataType() const { return type_; }
    FieldKind fieldKind() const { return kind_; }
    bool calculated() const { return kind_ != FieldKind::Data; }
    int size() const { return size_; }
    int index() const { return index_; }               // position among the dataset's fields

    // Value of the current record (the edit buffer while editing or inserting).
    inline const Value& value() const;
    bool isNull() const { return value().isNull(); }
    std::string asString() const { return valueAsString(value()); }
    double asFloat() const { return valueAsFloat(value()); }
    double asCurrency() const { return asFloat(); }
    std::int64_t asInteger() const { return valueAsInteger(value()); }
    rtl::DateTime asDateTime() const { return valueAsDateTime(value()); }
    bool asBoolean() const { return valueAsBoolean(value()); }
    Blob asBlob() const;

    // Value as read from the database (before any cached change) and the value now.
    Value oldValue() const;
    const Value& newValue() const { return value(); }

    // Writing needs the dataset in edit or insert state (or a calculated field inside
    // onCalcFields); runs onValidate then onChange. Text is converted to the field's type;
    // a text field keeps at most size() characters (a longer text is cut).
    void setValue(const Value& v);
    void setString(const std::string& v);
    void setInteger(std::int64_t v);
    void setFloat(double v);
    void setCurrency(double v) { setFloat(v); }
    void setDateTime(rtl::DateTime v);
    void setBoolean(bool v);
    void setBlob(const Blob& v);
    void clear() { setValue(Value()); }
    // True when this field was written since the record entered edit or insert state.
    bool modified() const;

    // Text for display (displayText = true) or for editing: onGetText when set, else the
    // display format (numbers and dates), else asString.
    std::string displayText() const { return getText(true); }
    std::string text() const { return getText(false); }
    // Writes typed text: onSetText when set, else conversion to the field's type (a number as
    // rtl::tryTypedNumber reads it: "1.234,56"; ConvertError when it is none).
    void setText(const std::string& text);

    // Display properties, read by grids and data-aware controls (label, format, width and
    // visibility changes are announced to them as a layout change).
    const std::string& displayLabel() const { return label_.empty() ? name_ : label_; }
    void setDisplayLabel(std::string s);
    const std::string& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(std::string s);
    const std::string& editFormat() const { return editFormat_; }
    void setEditFormat(std::string s) { editFormat_ = std::move(s); }
    const std::string& editMask() const { return editMask_; }
    void setEditMask(std::string s) { editMask_ = std::move(s); }
    int displayWidth() const;
    void setDisplayWidth(int w);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool v) { readOnly_ = v; }
    bool required() const { return required_; }
    void setRequired(bool v) { required_ = v; }
    int alignment() const { return alignment_; }          // 0 left, 1 right, 2 centre
    void setAlignment(int a) { alignment_ = a; }

    // Lookup fields.
    Dataset* lookupDataSet = nullptr;
    std::string keyFields;          // fields of this dataset, ";"-separated
    std::string lookupKeyFields;    // matching fields of lookupDataSet
    std::string lookupResultField;

    // Events. Write events also run on writes made by code.
    std::function<void(Field&)> onChange;
    std::function<void(Field&)> onValidate;               // throw to refuse the value
    std::function<void(Field&, std::string& text, bool displayText)> onGetText;
    std::function<void(Field&, const std::string& text)> onSetText;

private:
    friend class Dataset;
    std::string getText(bool display) const;

    Dataset* owner_;
    std::string name_;
    FieldType type_;
    int size_;
    FieldKind kind_;
    int index_ = -1;               // slot in the record, -1 while not bound to the result
    bool persistent_ = false;      // defined in code before open: kept across reopenings
    // a computed column of an empty result (no value told its type): text until the program
    // writes its first value, which tells it as a first row would have (a number makes it a
    // number); typed text keeps it text
    bool typeOpen_ = false;
    std::string label_, displayFormat_, editFormat_, editMask_;
    int displayWidth_ = 0;
    int alignment_ = 0;
    bool visible_ = true, readOnly_ = false, required_ = false;
};

} // namespace data

// Field::value is defined inline with the dataset.
#include "platform/data/Dataset.h"
