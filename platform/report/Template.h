#pragma once
// Report templates kept as text (a designed layout stored in the database): the page,
// the bands and their items, and the name of the pipeline the report runs over. Items
// read a field of another named pipeline as "PipelineName.FIELD".
#include <map>
#include <string>

#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"

namespace report {

// The report as template text.
std::string saveTemplate(const Report& r, const std::string& pipelineName = {});
// Replaces the report's page, title and bands by the template's; returns the name of the
// pipeline it runs over (empty when the template names none). rtl::Exception naming the
// line it cannot read.
std::string loadTemplate(Report& r, const std::string& text);

// The rows of a main pipeline; a field "Name.FIELD" is read from the current row of the
// pipeline of that name (names compare without regard to case).
class NamedPipelines : public Pipeline {
public:
    NamedPipelines(Pipeline& main, std::map<std::string, Pipeline*> named) : main_(main), named_(std::move(named)) {}
    void first() override { main_.first(); }
    void next() override { main_.next(); }
    int position() const override { return main_.position(); }
    void setPosition(int row) override { main_.setPosition(row); }
    bool eof() const override { return main_.eof(); }
    bool empty() const override { return main_.empty(); }
    data::Value value(const std::string& field) const override;
    std::string displayText(const std::string& field) const override;

private:
    std::pair<const Pipeline*, std::string> resolve(const std::string& field) const;
    Pipeline& main_;
    std::map<std::string, Pipeline*> named_;
};

} // namespace report
