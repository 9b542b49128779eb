/*
 * Converts dataset values between value types and field types, and implements a field as a window
 * on its dataset's current record. A Field keeps no cell data, only its type, its display settings
 * and the slot index_ by which the dataset finds the cell. Typed setters, and typed text without
 * an onSetText handler, end in setValue, which settles the type, converts, cuts long text and
 * hands the result to Dataset::writeField. Reads take value() and pass it through the valueAs
 * functions or, for screen text, through getText.
 */
#include "platform/data/Field.h"

#include <cmath>

#include "platform/data/Dataset.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace data {

std::string valueAsString(const Value& v)
{
    switch (v.type()) {
    case ValueType::Null: return {};
    case ValueType::Integer: return std::to_string(v.integer());
    case ValueType::Float: return rtl::floatToStr(v.floating());
    case ValueType::String: return v.string();
    case ValueType::DateTime: {
        const rtl::DateTime d = v.dateTime();
        // A value with no day part prints as a time alone: 0.5 gives just the time at noon.
        // Exactly 0 fails the first test and goes to dateTimeToStr.
        if (d.value != 0 && d.dateOnly().value == 0) return rtl::timeToStr(d);
        return rtl::dateTimeToStr(d);
    }
    case ValueType::Blob: return std::string(v.blob().begin(), v.blob().end());
    }
    return {};
}

double valueAsFloat(const Value& v)
{
    switch (v.type()) {
    case ValueType::Null: return 0.0;
    case ValueType::Integer: return double(v.integer());
    case ValueType::Float: return v.floating();
    case ValueType::DateTime: return v.dateTime().value;
    case ValueType::String: {
        // Blank text counts as zero, as a null does. Without this test it would reach strToFloat
        // as an empty string.
        if (rtl::trim(v.string()).empty()) return 0.0;
        return rtl::strToFloat(rtl::trim(v.string()));
    }
    case ValueType::Blob: break;
    }
    // The blob case breaks out to here, as raw bytes have no numeric reading.
    throw rtl::ConvertError::variant();
}

std::int64_t valueAsInteger(const Value& v)
{
    switch (v.type()) {
    case ValueType::Null: return 0;
    case ValueType::Integer: return v.integer();
    // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    case ValueType::Float: return std::int64_t(std::nearbyint(v.floating()));
    // Truncation drops the time of day: 45000.75 stays day 45000, where rounding would move an
    // afternoon to the next day.
    case ValueType::DateTime: return std::int64_t(std::trunc(v.dateTime().value));
    case ValueType::String: {
        const std::string t = rtl::trim(v.string());
        if (t.empty()) return 0;
        std::int64_t out = 0;
        if (rtl::tryStrToInt64(t, out)) return out;
        throw rtl::ConvertError::integer(v.string());
    }
    case ValueType::Blob: break;
    }
    throw rtl::ConvertError::variant();
}

rtl::DateTime valueAsDateTime(const Value& v)
{
    switch (v.type()) {
    case ValueType::Null: return rtl::DateTime(0);
    // Numbers are day counts, so an integer gives a date with no time part.
    case ValueType::Integer: return rtl::DateTime(double(v.integer()));
    case ValueType::Float: return rtl::DateTime(v.floating());
    case ValueType::DateTime: return v.dateTime();
    case ValueType::String: {
        if (rtl::trim(v.string()).empty()) return rtl::DateTime(0);
        return rtl::strToDateTime(rtl::trim(v.string()));
    }
    case ValueType::Blob: break;
    }
    throw rtl::ConvertError::variant();
}

bool valueAsBoolean(const Value& v)
{
    switch (v.type()) {
    case ValueType::Null: return false;
    case ValueType::Integer: return v.integer() != 0;
    case ValueType::Float: return v.floating() != 0;
    case ValueType::DateTime: return v.dateTime().value != 0;
    case ValueType::String: {
        // The first character alone decides, and the text is not trimmed: "Sim" and "10" are true,
        // "0.5" is false, and " T" throws because it starts with a space.
        const std::string& s = v.string();
        if (s.empty()) return false;
        switch (s[0]) {
        case 'T': case 't': case 'Y': case 'y': case 'S': case 's': case '1': return true;
        case 'F': case 'f': case 'N': case 'n': case '0': return false;
        default: break;
        }
        throw rtl::ConvertError::boolean(s);
    }
    case ValueType::Blob: break;
    }
    throw rtl::ConvertError::variant();
}

// Several field types share one storage type: a boolean lives as an integer and a memo as a
// string. So fieldTypeOf cannot undo this mapping: Currency goes to Float and comes back as
// FieldType::Float.
ValueType valueTypeOf(FieldType t)
{
    switch (t) {
    case FieldType::String:
    case FieldType::Memo: return ValueType::String;
    case FieldType::Integer:
    case FieldType::Boolean: return ValueType::Integer;
    case FieldType::Float:
    case FieldType::Currency: return ValueType::Float;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: return ValueType::DateTime;
    case FieldType::Blob: return ValueType::Blob;
    case FieldType::Unknown: break;
    }
    return ValueType::Null;
}

FieldType fieldTypeOf(ValueType t)
{
    switch (t) {
    case ValueType::Integer: return FieldType::Integer;
    case ValueType::Float: return FieldType::Float;
    case ValueType::String: return FieldType::String;
    case ValueType::DateTime: return FieldType::DateTime;
    case ValueType::Blob: return FieldType::Blob;
    case ValueType::Null: break;
    }
    return FieldType::Unknown;
}

// Converts a value to what a field of type t holds.
Value convertForField(FieldType t, const Value& v)
{
    // Returning here keeps a null a null. The valueAs functions below would turn it into 0 or
    // false.
    if (v.isNull()) return v;
    // An empty text is a null, as the database keeps it.
    if (v.type() == ValueType::String && v.string().empty()) return Value();
    switch (t) {
    case FieldType::String:
    case FieldType::Memo:
        if (v.type() == ValueType::String) return v;
        return Value(valueAsString(v));
    case FieldType::Integer:
        if (v.type() == ValueType::Integer) return v;
        return Value(static_cast<long long>(valueAsInteger(v)));
    case FieldType::Boolean:
        // Normalised to 1 or 0, even from an integer: 5 is stored as 1, and so is "S".
        return Value(valueAsBoolean(v) ? 1 : 0);
    case FieldType::Float:
    case FieldType::Currency:
        if (v.type() == ValueType::Float) return v;
        return Value(valueAsFloat(v));
    case FieldType::Date:
        // There is no shortcut for a value that is already a DateTime, because its time part still
        // has to be removed.
        return Value(valueAsDateTime(v).dateOnly());
    case FieldType::Time:
    case FieldType::DateTime:
        if (v.type() == ValueType::DateTime) return v;
        return Value(valueAsDateTime(v));
    case FieldType::Blob:
        if (v.type() == ValueType::Blob) return v;
        if (v.type() == ValueType::String) return Value(Blob(v.string().begin(), v.string().end()));
        break;
    case FieldType::Unknown:
        return v;
    }
    // A number or date given to a blob field arrives here and is returned unconverted.
    return v;
}

// index_ stays -1 until the dataset, a friend of this class, binds the field. The owner is held as
// a plain pointer, so the dataset must outlive its fields.
Field::Field(Dataset& owner, std::string name, FieldType type, int size, FieldKind kind)
    : owner_(&owner), name_(std::move(name)), type_(type), size_(size), kind_(kind)
{
}

Value Field::oldValue() const
{
    return owner_->currentOld(index_);
}

// A value that is not a blob gives the bytes of its text form: the integer 12 becomes the two
// bytes "12". A null gives an empty blob.
Blob Field::asBlob() const
{
    const Value v = value();
    if (v.type() == ValueType::Blob) return v.blob();
    if (v.isNull()) return {};
    const std::string s = valueAsString(v);
    return Blob(s.begin(), s.end());
}

void Field::setValue(const Value& v)
{
    // The first real value closes an open type, and must do so before convertForField reads type_.
    // An integer opens the way for fractions too: 3 makes the field Float, so a later 2.5 is kept
    // whole. Text closes it without changing type_, while a null or empty text leaves it open for
    // the next write.
    if (typeOpen_ && !v.isNull() && !(v.type() == ValueType::String && v.string().empty())) {
        typeOpen_ = false;
        if (v.type() == ValueType::Integer || v.type() == ValueType::Float) type_ = FieldType::Float;
        else if (v.type() == ValueType::DateTime) type_ = FieldType::DateTime;
    }
    Value c = convertForField(type_, v);
    // The byte count is never below the character count, so rtl::length runs only for texts that
    // may be too long. With size 5, a text of 4 characters in 6 bytes passes the first test but
    // not the second, and stays whole. Memo fields and fields of size 0 are not cut.
    if (size_ > 0 && type_ == FieldType::String && c.type() == ValueType::String && int(c.string().size()) > size_ &&
        rtl::length(c.string()) > size_)
        c = Value(rtl::copy(c.string(), 1, size_));
    // Conversion comes before this call, so a ConvertError leaves the record unwritten.
    owner_->writeField(*this, std::move(c));
}

void Field::setDisplayLabel(std::string s)
{
    label_ = std::move(s);
    owner_->dataEvent(DataEvent::LayoutChanged, this);
}

void Field::setDisplayFormat(std::string s)
{
    displayFormat_ = std::move(s);
    owner_->dataEvent(DataEvent::LayoutChanged, this);
}

void Field::setDisplayWidth(int w)
{
    displayWidth_ = w;
    owner_->dataEvent(DataEvent::LayoutChanged, this);
}

void Field::setVisible(bool v)
{
    // An unchanged value raises no event here, while the label, format and width setters announce
    // each call.
    if (v == visible_) return;
    visible_ = v;
    owner_->dataEvent(DataEvent::LayoutChanged, this);
}

void Field::setString(const std::string& v)
{
    setValue(Value(v));
}

void Field::setInteger(std::int64_t v) { setValue(Value(static_cast<long long>(v))); }
void Field::setFloat(double v) { setValue(Value(v)); }
void Field::setDateTime(rtl::DateTime v) { setValue(Value(v)); }
// Text fields get words and others get 1 or 0; valueAsBoolean reads both back. Even a field of
// size 1 works, since "True" cut to "T" still reads as true.
void Field::setBoolean(bool v) { setValue(type_ == FieldType::String ? Value(v ? "True" : "False") : Value(v ? 1 : 0)); }
void Field::setBlob(const Blob& v) { setValue(Value(v)); }

bool Field::modified() const
{
    return owner_->fieldWritten(index_);
}

// A width above zero set by the program wins; setting 0 returns to the default for the type. A
// text field of size 40 is 40 wide, and one without a size is 20.
int Field::displayWidth() const
{
    if (displayWidth_ > 0) return displayWidth_;
    switch (type_) {
    case FieldType::String: return size_ > 0 ? size_ : 20;
    case FieldType::Integer: return 10;
    case FieldType::Float:
    case FieldType::Currency: return 15;
    case FieldType::Date: return 10;
    case FieldType::Time: return 8;
    case FieldType::DateTime: return 18;
    case FieldType::Boolean: return 5;
    default: return 10;
    }
}

std::string Field::getText(bool display) const
{
    std::string text;
    // The handler replaces all that follows, also for nulls. Its text starts empty, so a handler
    // that assigns nothing shows a blank.
    if (onGetText) {
        onGetText(const_cast<Field&>(*this), text, display);
        return text;
    }
    const Value v = value();
    if (v.isNull()) return {};
    // Editing falls back to the display format when no edit format is set, but display never uses
    // the edit format.
    const std::string& fmt = display || editFormat_.empty() ? displayFormat_ : editFormat_;
    switch (type_) {
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Currency:
        // A value held as text skips the format, because valueAsFloat could throw on it. It is
        // shown as it stands.
        if (!fmt.empty() && v.type() != ValueType::String) return rtl::formatFloat(fmt, valueAsFloat(v));
        break;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        if (!fmt.empty() && v.type() != ValueType::String) return rtl::formatDateTime(fmt, valueAsDateTime(v));
        // Without a format, each type prints only its own part. valueAsString would add the time
        // to a date, or the day to a time, when the value carries both.
        if (type_ == FieldType::Date && v.type() == ValueType::DateTime) return rtl::dateToStr(v.dateTime());
        if (type_ == FieldType::Time && v.type() == ValueType::DateTime) return rtl::timeToStr(v.dateTime());
        break;
    case FieldType::Boolean:
        return valueAsBoolean(v) ? "True" : "False";
    default:
        break;
    }
    return valueAsString(v);
}

void Field::setText(const std::string& text)
{
    // With a handler set, nothing is written here; storing the value is up to the handler.
    if (onSetText) {
        onSetText(*this, text);
        return;
    }
    const bool inteiro = type_ == FieldType::Integer;
    // Blank input is not parsed as a number. It goes on to setString, where an empty text becomes
    // a null.
    if ((inteiro || type_ == FieldType::Float || type_ == FieldType::Currency) && !rtl::trim(text).empty()) {
        // typed as the clerk reads numbers: thousands groups and the decimal comma
        double v = 0;
        if (!rtl::tryTypedNumber(text, v, rtl::formatSettings(), inteiro))
            throw inteiro ? rtl::ConvertError::integer(text) : rtl::ConvertError::number(text);
        // The parsed number is passed on instead of the text, so that valueAsInteger or
        // valueAsFloat does not read the text again by other rules. In a Float field "1.234,56"
        // arrives as 1234.56.
        setValue(inteiro ? Value(static_cast<long long>(v)) : Value(v));
        return;
    }
    setString(text);
}

} // namespace data
