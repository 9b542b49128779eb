#include "platform/data/PackedRow.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace data {

// Layout: cell count (2 bytes), one tag per cell, the offset of every eighth cell's
// payload (4 bytes each), then the payloads in cell order.
namespace {

enum Tag : std::uint8_t {
    Null = 0,
    Int8,
    Int16,
    Int32,
    Int64,
    Float,
    Date,
    Text,        // length (varint) and bytes
    Bytes,       // blob: length (varint) and bytes
    ShortText,   // ShortText + n: a text of n < kShort bytes, no length
};
constexpr std::size_t kShort = 64;
constexpr std::size_t kStride = 8;

std::uint8_t* putVarint(std::uint8_t* p, std::uint64_t v) {
    while (v >= 0x80) {
        *p++ = std::uint8_t(v | 0x80);
        v >>= 7;
    }
    *p++ = std::uint8_t(v);
    return p;
}

const std::uint8_t* getVarint(const std::uint8_t* p, std::uint64_t& v) {
    v = 0;
    for (int shift = 0;; shift += 7) {
        std::uint8_t b = *p++;
        v |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return p;
    }
}

std::uint8_t tagOf(const Value& v) {
    switch (v.type()) {
    case ValueType::Null: return Null;
    case ValueType::Integer: {
        std::int64_t i = v.integer();
        if (i >= INT8_MIN && i <= INT8_MAX) return Int8;
        if (i >= INT16_MIN && i <= INT16_MAX) return Int16;
        if (i >= INT32_MIN && i <= INT32_MAX) return Int32;
        return Int64;
    }
    case ValueType::Float: return Float;
    case ValueType::DateTime: return Date;
    case ValueType::String:
        return v.string().size() < kShort ? std::uint8_t(ShortText + v.string().size()) : std::uint8_t(Text);
    case ValueType::Blob: return Bytes;
    }
    return Null;
}

// Bytes of the payload at p of a cell with this tag.
std::size_t storedSize(std::uint8_t tag, const std::uint8_t* p) {
    switch (tag) {
    case Null: return 0;
    case Int8: return 1;
    case Int16: return 2;
    case Int32: return 4;
    case Int64:
    case Float:
    case Date: return 8;
    case Text:
    case Bytes: {
        std::uint64_t n;
        const std::uint8_t* q = getVarint(p, n);
        return std::size_t(q - p) + n;
    }
    default: return tag - ShortText;
    }
}

template <class T>
T read(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
std::uint8_t* write(std::uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
    return p + sizeof v;
}

} // namespace

PackedRow::PackedRow(const std::vector<Value>& values) {
    const std::size_t n = values.size();
    if (n > UINT16_MAX) throw std::length_error("a row of more than 65535 cells");
    const std::size_t marks = (n + kStride - 1) / kStride;
    const std::size_t header = 2 + n + 4 * marks;
    // written once into a buffer kept between rows, then copied into a block of its size
    thread_local std::vector<std::uint8_t> buffer;
    std::size_t room = header;
    for (const Value& v : values)
        room += v.type() == ValueType::String   ? v.string().size() + 10
                : v.type() == ValueType::Blob ? v.blob().size() + 10
                                              : 8;
    if (buffer.size() < room) buffer.resize(room);
    std::uint8_t* tags = write(buffer.data(), std::uint16_t(n));
    std::uint8_t* mark = tags + n;
    std::uint8_t* const start = mark + 4 * marks;
    std::uint8_t* q = start;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % kStride == 0) mark = write(mark, std::uint32_t(q - start));
        const Value& v = values[i];
        tags[i] = tagOf(v);
        switch (tags[i]) {
        case Null: break;
        case Int8: q = write(q, std::int8_t(v.integer())); break;
        case Int16: q = write(q, std::int16_t(v.integer())); break;
        case Int32: q = write(q, std::int32_t(v.integer())); break;
        case Int64: q = write(q, std::int64_t(v.integer())); break;
        case Float: q = write(q, v.floating()); break;
        case Date: q = write(q, v.dateTime().value); break;
        case Text:
            q = putVarint(q, v.string().size());
            std::memcpy(q, v.string().data(), v.string().size());
            q += v.string().size();
            break;
        case Bytes:
            q = putVarint(q, v.blob().size());
            if (!v.blob().empty()) std::memcpy(q, v.blob().data(), v.blob().size());
            q += v.blob().size();
            break;
        default:
            std::memcpy(q, v.string().data(), v.string().size());
            q += v.string().size();
        }
    }
    if (std::size_t(q - start) > UINT32_MAX) throw std::length_error("a row of more than 4 GB");
    const std::size_t size = std::size_t(q - buffer.data());
    data_.reset(new std::uint8_t[size]);
    std::memcpy(data_.get(), buffer.data(), size);
}

std::size_t PackedRow::size() const {
    return data_ ? read<std::uint16_t>(data_.get()) : 0;
}

std::size_t PackedRow::bytes() const {
    if (!data_) return 0;
    const std::size_t n = size();
    const std::uint8_t* tags = data_.get() + 2;
    const std::size_t header = 2 + n + 4 * ((n + kStride - 1) / kStride);
    if (n == 0) return header;
    // from the last mark to the end of the last cell
    const std::size_t last = (n - 1) / kStride * kStride;
    const std::uint8_t* start = data_.get() + header;
    const std::uint8_t* q = start + read<std::uint32_t>(tags + n + 4 * (last / kStride));
    for (std::size_t k = last; k < n; ++k) q += storedSize(tags[k], q);
    return std::size_t(q - data_.get());
}

PackedRow::PackedRow(const PackedRow& other) {
    if (!other.data_) return;
    const std::size_t n = other.bytes();
    data_.reset(new std::uint8_t[n]);
    std::memcpy(data_.get(), other.data_.get(), n);
}

PackedRow& PackedRow::operator=(const PackedRow& other) {
    if (this != &other) *this = PackedRow(other);
    return *this;
}

namespace {

// The cell whose payload starts at q.
PackedRow::Cell decode(std::uint8_t tag, const std::uint8_t* q) {
    PackedRow::Cell c;
    switch (tag) {
    case Null: break;
    case Int8: c.type = ValueType::Integer; c.integer = read<std::int8_t>(q); break;
    case Int16: c.type = ValueType::Integer; c.integer = read<std::int16_t>(q); break;
    case Int32: c.type = ValueType::Integer; c.integer = read<std::int32_t>(q); break;
    case Int64: c.type = ValueType::Integer; c.integer = read<std::int64_t>(q); break;
    case Float: c.type = ValueType::Float; c.number = read<double>(q); break;
    case Date: c.type = ValueType::DateTime; c.number = read<double>(q); break;
    case Text:
    case Bytes: {
        std::uint64_t len;
        const std::uint8_t* b = getVarint(q, len);
        c.type = tag == Text ? ValueType::String : ValueType::Blob;
        c.bytes = std::string_view(reinterpret_cast<const char*>(b), std::size_t(len));
        break;
    }
    default:
        c.type = ValueType::String;
        c.bytes = std::string_view(reinterpret_cast<const char*>(q), std::size_t(tag - ShortText));
    }
    return c;
}

Value valueOf(const PackedRow::Cell& c) {
    switch (c.type) {
    case ValueType::Null: return Value();
    case ValueType::Integer: return Value(static_cast<long long>(c.integer));
    case ValueType::Float: return Value(c.number);
    case ValueType::DateTime: return Value(rtl::DateTime(c.number));
    case ValueType::String: return Value(std::string(c.bytes));
    case ValueType::Blob: return Value(Blob(c.bytes.begin(), c.bytes.end()));
    }
    return Value();
}

} // namespace

PackedRow::Cell PackedRow::cell(std::size_t i) const {
    const std::size_t n = size();
    if (i >= n) return Cell();
    const std::uint8_t* tags = data_.get() + 2;
    const std::uint8_t* start = tags + n + 4 * ((n + kStride - 1) / kStride);
    const std::uint8_t* q = start + read<std::uint32_t>(tags + n + 4 * (i / kStride));
    for (std::size_t k = i - i % kStride; k < i; ++k) q += storedSize(tags[k], q);
    return decode(tags[i], q);
}

Value PackedRow::at(std::size_t i) const {
    return valueOf(cell(i));
}

std::vector<Value> PackedRow::values(std::size_t width) const {
    std::vector<Value> out;
    valuesInto(out, width);
    return out;
}

void PackedRow::valuesInto(std::vector<Value>& out, std::size_t width) const {
    const std::size_t n = size();
    out.resize(std::max(width, n));
    if (n) {
        const std::uint8_t* tags = data_.get() + 2;
        const std::uint8_t* q = tags + n + 4 * ((n + kStride - 1) / kStride);
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = valueOf(decode(tags[i], q));
            q += storedSize(tags[i], q);
        }
    }
    for (std::size_t i = n; i < out.size(); ++i) out[i] = Value();
}

} // namespace data
