#pragma once
// A row of values packed into one block: a null takes one byte, a small integer two, a
// text its bytes and a byte more. Read cell by cell; pack again to change it.
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/Value.h"

namespace data {

class PackedRow {
public:
    // Blocks that rows are written into one after another and freed together: a row
    // finished into a store is valid while the store lives (and is not cleared); a copy
    // of it is a row of its own.
    class Store {
    public:
        Store() = default;
        Store(Store&& other) noexcept { *this = std::move(other); }
        Store& operator=(Store&& other) noexcept;
        void clear();
        std::uint8_t* allocate(std::size_t bytes);   // even addresses

    private:
        std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
        std::uint8_t* next_ = nullptr;
        std::size_t left_ = 0, blockSize_ = 0;   // room left in the last block, its size
    };

    PackedRow() = default;                             // no row at all (empty())
    explicit PackedRow(const std::vector<Value>& values);
    PackedRow(const PackedRow& other);
    PackedRow& operator=(const PackedRow& other);
    PackedRow(PackedRow&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}
    PackedRow& operator=(PackedRow&& other) noexcept {
        if (this != &other) {
            release();
            bits_ = std::exchange(other.bits_, 0);
        }
        return *this;
    }
    ~PackedRow() { release(); }

    bool empty() const { return !bits_; }
    std::size_t size() const;                          // number of cells

    // One cell without copying: text and blob bytes point into the row.
    struct Cell {
        ValueType type = ValueType::Null;
        std::int64_t integer = 0;
        double number = 0;                             // Float and DateTime
        std::string_view bytes;                        // String and Blob
    };
    Cell cell(std::size_t i) const;                    // a null cell beyond size()
    bool isNull(std::size_t i) const;                  // without reading the cell
    Value at(std::size_t i) const;
    // Writes rows cell by cell, in a room kept from one row to the next:
    //   b.start(3); b.addInteger(1); b.addText("A"); b.addNull(); PackedRow row = b.finish();
    // Cells not added by finish() are nulls.
    class Builder {
    public:
        void start(std::size_t cells);
        void addNull();
        void addInteger(std::int64_t v);
        void addFloat(double v);
        void addDate(double v);
        void addText(std::string_view text);
        void addBlob(const std::uint8_t* data, std::size_t size);
        void add(const Value& v);
        // The row in a block of its own, or in `store` when given.
        PackedRow finish(Store* store = nullptr);

    private:
        // Where the payload of the next cell goes.
        std::uint8_t* room(std::uint8_t tag, std::size_t bytes) {
            if (count_ >= cells_ || end_ + bytes > buffer_.size() || count_ % 8 == 0) return slowRoom(tag, bytes);
            buffer_[2 + count_++] = tag;
            std::uint8_t* at = buffer_.data() + end_;
            end_ += bytes;
            return at;
        }
        std::uint8_t* slowRoom(std::uint8_t tag, std::size_t bytes);
        void addBytes(std::uint8_t tag, const void* data, std::size_t size);
        // the row as it is stored: header (count, tags, marks), then the payloads
        std::vector<std::uint8_t> buffer_;
        std::size_t cells_ = 0, count_ = 0, header_ = 0, end_ = 0;
    };

    // Every cell, with nulls after the last one up to `width`.
    std::vector<Value> values(std::size_t width) const;
    // The same into `out` (resized to the wider of the two), whose elements are reused.
    void valuesInto(std::vector<Value>& out, std::size_t width) const;

private:
    std::size_t bytes() const;
    const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(bits_ & ~std::uintptr_t(1)); }
    void release() {
        if (bits_ && !(bits_ & 1)) delete[] reinterpret_cast<std::uint8_t*>(bits_);
        bits_ = 0;
    }
    // The block's address; the low bit set when the block lies in a Store.
    std::uintptr_t bits_ = 0;
};

} // namespace data
