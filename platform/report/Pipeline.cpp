/*
 * Keeps rows in memory behind a zero-based index and a separate end flag, which first(), next()
 * and setPosition() move together.
 */
#include "platform/report/Pipeline.h"

#include <strings.h>

#include "platform/report/Format.h"

namespace report {

std::string Pipeline::displayText(const std::string& field) const { return formatValue(value(field), ""); }

void RowsPipeline::setRows(std::vector<Row> rows) {
    rows_ = std::move(rows);
    first();
}

void RowsPipeline::first() {
    pos_ = 0;
    eof_ = rows_.empty();
}

void RowsPipeline::next() {
    // At the last row only the flag changes, so value() still reads that row.
    if (pos_ + 1 < rows_.size()) ++pos_;
    else eof_ = true;
}

void RowsPipeline::setPosition(int row) {
    if (rows_.empty()) return;
    // Clamps to the rows there are: with 3 rows, 0 gives index 0 and 9 gives index 2.
    pos_ = size_t(std::clamp(row, 1, int(rows_.size())) - 1);
    eof_ = false;
}

data::Value RowsPipeline::value(const std::string& field) const {
    if (rows_.empty()) return {};
    for (const auto& [name, v] : rows_[pos_])
        if (::strcasecmp(name.c_str(), field.c_str()) == 0) return v;
    return {};
}

} // namespace report
