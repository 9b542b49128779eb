/*
 * Packs a row of values into one block of bytes and reads cells back singly or all together. A
 * Builder is started with the cell count, takes the cells in order in a reusable buffer, and
 * finish copies the result into a heap block of the row's own or into memory from a Store. The row
 * itself holds one word, the block's address with its lowest bit telling a Store's memory from its
 * own. Rows placed in a Store can be read only while it keeps its blocks.
 */
#include "platform/data/PackedRow.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace data {

// Layout: cell count (2 bytes), one tag per cell, the offset of every eighth cell's
// payload (4 bytes each), then the payloads in cell order.
namespace {

// ShortText must stay last, because the tags from it upwards hold the text's length: with
// ShortText at 9, a text of 5 bytes has tag 14 and the highest tag is 72. A new tag goes before it
// and needs a case in storedSize, decode and valuesInto.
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
constexpr std::size_t kStride = 8;   // as in Builder::room

// Writes 7 bits per byte, lowest first, with the high bit set while more follow: 300 becomes AC 02
// in hex.
std::uint8_t* putVarint(std::uint8_t* p, std::uint64_t v) {
    while (v >= 0x80) {
        *p++ = std::uint8_t(v | 0x80);
        v >>= 7;
    }
    *p++ = std::uint8_t(v);
    return p;
}

// Takes no end pointer, so p must stand on bytes written by putVarint. Returns the position just
// after the number.
const std::uint8_t* getVarint(const std::uint8_t* p, std::uint64_t& v) {
    v = 0;
    for (int shift = 0;; shift += 7) {
        std::uint8_t b = *p++;
        // Widened before the shift, since the later groups would not fit an int.
        v |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return p;
    }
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
        // Counts the length prefix too: a text of 300 bytes takes 302.
        return std::size_t(q - p) + n;
    }
    default: return tag - ShortText;
    }
}

template <class T>
T read(const std::uint8_t* p) {
    // Payloads follow each other without padding, so an address may be unaligned for T; memcpy
    // reads it correctly where a pointer cast would not.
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

// ---------------------------------------------------------------- Builder

void PackedRow::Builder::start(std::size_t cells) {
    // The cell count is stored in two bytes.
    if (cells > UINT16_MAX) throw std::length_error("a row of more than 65535 cells");
    cells_ = cells;
    count_ = 0;
    // The division rounds up to one mark per started group of eight: 10 cells need 2 + 10 + 4 * 2
    // = 20 bytes. Payloads begin at this offset.
    header_ = 2 + cells + 4 * ((cells + kStride - 1) / kStride);
    end_ = header_;
    // The buffer only grows, so later rows reuse its memory.
    if (buffer_.size() < header_ + 64) buffer_.resize(header_ + 64);
    write(buffer_.data(), std::uint16_t(cells));
}

// A cell that starts a mark, or needs more room.
std::uint8_t* PackedRow::Builder::slowRoom(std::uint8_t tag, std::size_t bytes) {
    if (count_ >= cells_) throw std::length_error("more cells than the row was started with");
    // Marks hold offsets from the end of the header, not from the block's start. In a row of 10
    // cells, the mark of cell 8 is written at byte 2 + 10 + 4 = 16.
    if (count_ % kStride == 0) {
        if (end_ - header_ > UINT32_MAX) throw std::length_error("a row of more than 4 GB");
        write(buffer_.data() + 2 + cells_ + 4 * (count_ / kStride), std::uint32_t(end_ - header_));
    }
    buffer_[2 + count_++] = tag;
    // Growing may move the buffer, so the address is taken afterwards, and a caller must fill its
    // room before asking for more.
    if (buffer_.size() < end_ + bytes) buffer_.resize(std::max(2 * buffer_.size(), end_ + bytes));
    std::uint8_t* at = buffer_.data() + end_;
    end_ += bytes;
    return at;
}

void PackedRow::Builder::addNull() { room(Null, 0); }

void PackedRow::Builder::addInteger(std::int64_t i) {
    // The narrowest width that holds the number is used: 127 takes one byte, 200 takes two. All
    // widths read back as the same Integer type.
    if (i >= INT8_MIN && i <= INT8_MAX) write(room(Int8, 1), std::int8_t(i));
    else if (i >= INT16_MIN && i <= INT16_MAX) write(room(Int16, 2), std::int16_t(i));
    else if (i >= INT32_MIN && i <= INT32_MAX) write(room(Int32, 4), std::int32_t(i));
    else write(room(Int64, 8), i);
}

void PackedRow::Builder::addFloat(double v) { write(room(Float, 8), v); }

void PackedRow::Builder::addDate(double v) { write(room(Date, 8), v); }

void PackedRow::Builder::addBytes(std::uint8_t tag, const void* data, std::size_t size) {
    // Ten bytes hold any 64-bit length at 7 bits each.
    std::uint8_t length[10];
    const std::size_t lengthSize = std::size_t(putVarint(length, size) - length);
    std::uint8_t* q = room(tag, lengthSize + size);
    std::memcpy(q, length, lengthSize);
    // An empty blob may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (size) std::memcpy(q + lengthSize, data, size);
}

void PackedRow::Builder::addText(std::string_view text) {
    // From 64 bytes on, a text needs a length prefix; below that its tag carries the length.
    if (text.size() >= kShort) return addBytes(Text, text.data(), text.size());
    std::uint8_t* q = room(std::uint8_t(ShortText + text.size()), text.size());
    if (!text.empty()) std::memcpy(q, text.data(), text.size());
}

void PackedRow::Builder::addBlob(const std::uint8_t* data, std::size_t size) { addBytes(Bytes, data, size); }

void PackedRow::Builder::add(const Value& v) {
    switch (v.type()) {
    case ValueType::Null: return addNull();
    case ValueType::Integer: return addInteger(v.integer());
    case ValueType::Float: return addFloat(v.floating());
    case ValueType::DateTime: return addDate(v.dateTime().value);
    case ValueType::String: return addText(v.string());
    case ValueType::Blob: return addBlob(v.blob().data(), v.blob().size());
    }
}

PackedRow PackedRow::Builder::finish(Store* store) {
    // start makes header_ at least 2, so zero means it has not run. Cells that were announced but
    // not added are then filled with nulls.
    if (!header_) start(0);
    while (count_ < cells_) addNull();
    PackedRow row;
    std::uint8_t* block = store ? store->allocate(end_) : new std::uint8_t[end_];
    std::memcpy(block, buffer_.data(), end_);
    // The lowest bit is free for this flag because block addresses are even; Store::allocate keeps
    // them so.
    row.bits_ = reinterpret_cast<std::uintptr_t>(block) | (store ? 1 : 0);
    // Empties the builder but keeps its buffer. The next row needs its own start.
    start(0);
    return row;
}

// ---------------------------------------------------------------- Store

namespace {
// A store's first block is small, so that a result of a few rows keeps little room;
// each next one doubles, up to kBlock.
constexpr std::size_t kFirstBlock = 1024, kBlock = 64 * 1024;
}

PackedRow::Store& PackedRow::Store::operator=(Store&& other) noexcept {
    if (this != &other) {
        blocks_ = std::move(other.blocks_);
        // The source must forget its free space along with its blocks, or it would hand out memory
        // it no longer owns.
        next_ = std::exchange(other.next_, nullptr);
        left_ = std::exchange(other.left_, 0);
        blockSize_ = std::exchange(other.blockSize_, 0);
        other.blocks_.clear();
    }
    return *this;
}

// Frees the blocks, so rows built in this store must not be read afterwards.
void PackedRow::Store::clear() {
    blocks_.clear();
    next_ = nullptr;
    left_ = 0;
    blockSize_ = 0;
}

std::uint8_t* PackedRow::Store::allocate(std::size_t bytes) {
    // Rounded up to an even size, 7 to 8 for example, so that the next row also starts at an even
    // address.
    bytes += bytes & 1;
    if (bytes > left_) {
        // Rows above 16 KB take this path, which leaves next_ and left_ untouched.
        if (bytes > kBlock / 4) {
            // a large row in a block of its own, the current block kept for the next ones
            blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(bytes));
            return blocks_.back().get();
        }
        // Sizes run 1024, 2048 and so on up to 65536. The unused tail of the previous block is
        // given up. A first row of 3000 bytes raises the size to 4096 at once.
        blockSize_ = blockSize_ ? std::min(2 * blockSize_, kBlock) : kFirstBlock;
        while (blockSize_ < bytes) blockSize_ *= 2;
        blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(blockSize_));
        next_ = blocks_.back().get();
        left_ = blockSize_;
    }
    std::uint8_t* at = next_;
    next_ += bytes;
    left_ -= bytes;
    return at;
}

// ---------------------------------------------------------------- PackedRow

PackedRow::PackedRow(const std::vector<Value>& values) {
    // One builder per thread lets rows share a buffer without locking.
    thread_local Builder builder;
    builder.start(values.size());
    for (const Value& v : values) builder.add(v);
    *this = builder.finish();
}

std::size_t PackedRow::size() const {
    return bits_ ? read<std::uint16_t>(data()) : 0;
}

// The block's length is not stored. It is found by jumping to the last mark and adding up at most
// eight cells.
std::size_t PackedRow::bytes() const {
    if (!bits_) return 0;
    const std::size_t n = size();
    const std::uint8_t* tags = data() + 2;
    const std::size_t header = 2 + n + 4 * ((n + kStride - 1) / kStride);
    if (n == 0) return header;
    // from the last mark to the end of the last cell
    const std::size_t last = (n - 1) / kStride * kStride;
    const std::uint8_t* start = data() + header;
    const std::uint8_t* q = start + read<std::uint32_t>(tags + n + 4 * (last / kStride));
    for (std::size_t k = last; k < n; ++k) q += storedSize(tags[k], q);
    return std::size_t(q - data());
}

// The copy gets its own heap block even when the source lies in a Store, so it can outlive that
// Store.
PackedRow::PackedRow(const PackedRow& other) {
    if (!other.bits_) return;
    const std::size_t n = other.bytes();
    auto* block = new std::uint8_t[n];
    std::memcpy(block, other.data(), n);
    bits_ = reinterpret_cast<std::uintptr_t>(block);
}

PackedRow& PackedRow::operator=(const PackedRow& other) {
    // The copy is made before the old content is replaced, so a failed allocation leaves this row
    // as it was.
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

// An index past the end gives a default cell. Otherwise the walk starts at the group's mark: for
// cell 13 it jumps to cell 8 and steps over five payloads.
PackedRow::Cell PackedRow::cell(std::size_t i) const {
    const std::size_t n = size();
    if (i >= n) return Cell();
    const std::uint8_t* tags = data() + 2;
    const std::uint8_t* start = tags + n + 4 * ((n + kStride - 1) / kStride);
    const std::uint8_t* q = start + read<std::uint32_t>(tags + n + 4 * (i / kStride));
    for (std::size_t k = i - i % kStride; k < i; ++k) q += storedSize(tags[k], q);
    return decode(tags[i], q);
}

bool PackedRow::isNull(std::size_t i) const {
    // The tag alone answers this, without a walk over the payloads. A cell past the end counts as
    // null.
    return i >= size() || data()[2 + i] == Null;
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
    // width can only lengthen the result; a row with more cells is not cut.
    out.resize(std::max(width, n));
    if (n) {
        const std::uint8_t* tags = data() + 2;
        // Reading all cells in order needs no marks: q moves past each payload in turn.
        const std::uint8_t* q = tags + n + 4 * ((n + kStride - 1) / kStride);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t tag = tags[i];
            Value& v = out[i];
            switch (tag) {
            case Null: v = Value(); break;
            case Int8: v = static_cast<long long>(read<std::int8_t>(q)); q += 1; break;
            case Int16: v = static_cast<long long>(read<std::int16_t>(q)); q += 2; break;
            case Int32: v = static_cast<long long>(read<std::int32_t>(q)); q += 4; break;
            case Int64: v = static_cast<long long>(read<std::int64_t>(q)); q += 8; break;
            case Float: v = read<double>(q); q += 8; break;
            case Date: v = rtl::DateTime(read<double>(q)); q += 8; break;
            case Text:
            case Bytes: {
                const Cell c = decode(tag, q);
                if (tag == Text) v.setString(c.bytes);
                else v = valueOf(c);
                // The view ends where the next payload begins, which saves reading the length
                // again.
                q = reinterpret_cast<const std::uint8_t*>(c.bytes.data() + c.bytes.size());
                break;
            }
            default:
                v.setString(std::string_view(reinterpret_cast<const char*>(q), std::size_t(tag - ShortText)));
                q += tag - ShortText;
            }
        }
    }
    // The caller's vector may hold values from an earlier row, so the cells beyond this one are
    // reset to null.
    for (std::size_t i = n; i < out.size(); ++i) out[i] = Value();
}

} // namespace data
