/*
 * Lets a report walk a dataset's rows and read its fields by name. It keeps no rows or position of
 * its own: each move shifts the dataset's own cursor.
 */
#pragma once
// A report pipeline over a data::Dataset (the dataset stays owned by its window).
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/report/Pipeline.h"

namespace report {

class DatasetPipeline : public Pipeline {
public:
    // Holds a reference, so the dataset must outlive the pipeline.
    explicit DatasetPipeline(data::Dataset& ds) : ds_(ds) {}
    void first() override { ds_.first(); }
    void next() override { ds_.next(); }
    int position() const override { return ds_.recNo(); }
    void setPosition(int row) override { ds_.setRecNo(row); }
    bool eof() const override { return ds_.eof(); }
    // A closed dataset counts as empty and is not asked further.
    bool empty() const override { return !ds_.active() || ds_.isEmpty(); }
    data::Value value(const std::string& field) const override {
        data::Field* f = ds_.findField(field);
        // An unknown field name gives a default value, not an error.
        return f ? f->value() : data::Value();
    }
    std::string displayText(const std::string& field) const override {
        data::Field* f = ds_.findField(field);
        return f ? f->displayText() : std::string();
    }

private:
    data::Dataset& ds_;
};

} // namespace report
