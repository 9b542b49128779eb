#pragma once
// The rows a report runs over. A dataset, a query or plain rows in memory are
// adapted to this interface.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace report {

class Pipeline {
public:
    virtual ~Pipeline() = default;
    // next() on the last row sets eof() and stays on that row.
    virtual void first() = 0;
    virtual void next() = 0;
    virtual int position() const = 0;           // 1-based row number
    virtual void setPosition(int row) = 0;      // also clears eof()
    virtual bool eof() const = 0;
    virtual bool empty() const = 0;
    virtual data::Value value(const std::string& field) const = 0;   // null when unknown
    // The field as its source shows it, when the report item gives no format.
    virtual std::string displayText(const std::string& field) const;
};

// Rows in memory; field names compare case-insensitively.
class RowsPipeline : public Pipeline {
public:
    using Row = std::map<std::string, data::Value>;
    RowsPipeline() = default;
    explicit RowsPipeline(std::vector<Row> rows) { setRows(std::move(rows)); }
    void setRows(std::vector<Row> rows);
    void first() override;
    void next() override;
    int position() const override { return int(pos_) + 1; }
    void setPosition(int row) override;
    bool eof() const override { return eof_; }
    bool empty() const override { return rows_.empty(); }
    data::Value value(const std::string& field) const override;
    size_t size() const { return rows_.size(); }

private:
    std::vector<Row> rows_;
    size_t pos_ = 0;
    bool eof_ = true;
};

} // namespace report
