/*
 * Fills an in-memory table, wraps it in a DatasetPipeline and runs a grouped report over it, then
 * compares the page's texts in print order. The table must be created before rows are appended,
 * and the report holds the pipeline by pointer, so both must outlive the run.
 */
#include <gtest/gtest.h>

#include "platform/data/Field.h"
#include "platform/data/MemTable.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"

using namespace report;

TEST(DatasetPipeline, ReportRunsOverADatasetWithItsDisplayFormats) {
    data::MemTable t;
    t.addField("CLIENTE", data::FieldType::String, 40);
    t.addField("VALOR", data::FieldType::Float).setDisplayFormat("#,0.00");
    t.createTable();
    for (auto [c, v] : std::vector<std::pair<const char*, double>>{{"ALFA", 1500}, {"ALFA", 2.5}, {"BETA", 10}}) {
        t.append();
        t.fieldByName("CLIENTE").setString(c);
        t.fieldByName("VALOR").setFloat(v);
        t.post();
    }
    DatasetPipeline pipe(t);
    Report rep;
    rep.pipeline = &pipe;
    Group& g = rep.addGroup("CLIENTE", 5, 5);
    g.keepTogether = true;
    g.header->dataText("C", 0, 0, 50, 5, "CLIENTE");
    // The item's own format wins over the field's: in group ALFA the last row's 2.5 prints as
    // "2,5" here, but as "2,50" in the detail band, which gives no format.
    g.footer->dataText("Last", 0, 0, 50, 5, "VALOR", "0.0");
    rep.addBand(BandKind::Detail, "D", 5).dataText("V", 0, 0, 50, 5, "VALOR");
    Document doc = rep.run();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].texts(),
              (std::vector<std::string>{"ALFA", "1.500,00", "2,50", "2,5", "BETA", "10,00", "10,0"}));
}
