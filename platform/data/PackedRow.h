#pragma once
// A row of values packed into one block: a null takes one byte, a small integer two, a
// text its bytes and a byte more. Read cell by cell; pack again to change it.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/data/Value.h"

namespace data {

class PackedRow {
public:
    PackedRow() = default;                             // no row at all (empty())
    explicit PackedRow(const std::vector<Value>& values);
    PackedRow(const PackedRow& other);
    PackedRow& operator=(const PackedRow& other);
    PackedRow(PackedRow&&) noexcept = default;
    PackedRow& operator=(PackedRow&&) noexcept = default;

    bool empty() const { return !data_; }
    std::size_t size() const;                          // number of cells

    // One cell without copying: text and blob bytes point into the row.
    struct Cell {
        ValueType type = ValueType::Null;
        std::int64_t integer = 0;
        double number = 0;                             // Float and DateTime
        std::string_view bytes;                        // String and Blob
    };
    Cell cell(std::size_t i) const;                    // a null cell beyond size()
    Value at(std::size_t i) const;
    // Every cell, with nulls after the last one up to `width`.
    std::vector<Value> values(std::size_t width) const;
    // The same into `out` (resized to the wider of the two), whose elements are reused.
    void valuesInto(std::vector<Value>& out, std::size_t width) const;

private:
    std::size_t bytes() const;
    std::unique_ptr<std::uint8_t[]> data_;
};

} // namespace data
