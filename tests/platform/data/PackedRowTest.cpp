// Rows packed into one block give back every value as it went in.
#include <gtest/gtest.h>

#include "platform/data/PackedRow.h"

using data::PackedRow;
using data::Value;

TEST(PackedRow, EveryKindOfValueComesBackAsItWentIn)
{
    const std::string longText(300, 'x');
    const std::vector<Value> values = {
        Value(),
        Value(0),
        Value(-128),
        Value(127),
        Value(128),
        Value(-32769),
        Value(2147483647LL),
        Value(2147483648LL),
        Value(-9223372036854775807LL - 1),
        Value(3.25),
        Value(-0.1),
        Value(rtl::DateTime(45291.75)),
        Value(std::string()),                    // an empty text is not a null in memory
        Value("S"),
        Value(std::string(63, 'a')),
        Value(std::string(64, 'b')),
        Value(longText),
        Value("Ação São João"),
        Value(data::Blob{}),
        Value(data::Blob{0, 1, 255}),
        Value(),
    };
    const PackedRow row(values);
    ASSERT_EQ(row.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(row.at(i), values[i]) << "cell " << i;
    EXPECT_EQ(row.values(values.size()), values);
    EXPECT_EQ(row.cell(16).bytes, longText);

    // beyond the last cell: nulls, also when asked for a wider row
    EXPECT_TRUE(row.at(values.size()).isNull());
    EXPECT_TRUE(row.at(size_t(-1)).isNull());
    auto wide = row.values(values.size() + 3);
    ASSERT_EQ(wide.size(), values.size() + 3);
    EXPECT_TRUE(wide.back().isNull());

    const PackedRow copy = row;
    EXPECT_EQ(copy.values(0), values);
    EXPECT_TRUE(PackedRow().empty());
    EXPECT_EQ(PackedRow(std::vector<Value>{}).size(), 0u);
    EXPECT_FALSE(PackedRow(std::vector<Value>{}).empty());
}

TEST(PackedRow, TheBuilderWritesRowsCellByCellAndIsUsedAgain)
{
    // wider than a mark, a text past the builder's first room, then a short row
    std::vector<Value> wide;
    for (int i = 0; i < 19; ++i) wide.push_back(i % 3 ? Value(i * 1000) : Value());
    wide.push_back(Value(std::string(5000, 'z')));
    wide.push_back(Value(7.5));
    wide.push_back(Value(""));
    const std::vector<Value> narrow = {Value("Ação"), Value(rtl::DateTime(45000)), Value(data::Blob{9})};

    PackedRow::Builder b;
    for (const std::vector<Value>* values : std::initializer_list<const std::vector<Value>*>{&wide, &narrow, &wide}) {
        b.start(values->size());
        for (const Value& v : *values) b.add(v);
        const PackedRow row = b.finish();
        EXPECT_EQ(row.values(0), *values);
        EXPECT_EQ(row.at(values->size() - 1), values->back());
    }

    // cells not added are nulls; more cells than started are refused
    b.start(3);
    b.addInteger(-40000);
    const PackedRow part = b.finish();
    EXPECT_EQ(part.values(0), (std::vector<Value>{Value(-40000), Value(), Value()}));
    b.start(1);
    b.addNull();
    EXPECT_THROW(b.addNull(), std::length_error);
    EXPECT_EQ(PackedRow::Builder().finish().size(), 0u);
}

TEST(PackedRow, RowsFinishedIntoAStoreLiveAsLongAsItAndTheirCopiesLonger)
{
    // enough rows to fill several of the store's blocks, a row larger than the first block
    // and one too large for any among them
    PackedRow::Store store;
    PackedRow::Builder b;
    std::vector<PackedRow> rows;
    std::vector<std::vector<Value>> expected;
    for (int i = 0; i < 3000; ++i) {
        std::vector<Value> values = {Value(i), Value("CLIENTE " + std::to_string(i)), Value(i * 0.5)};
        if (i == 1) values.push_back(Value(std::string(5000, 'h')));
        if (i == 1500) values.push_back(Value(std::string(40000, 'g')));
        b.start(values.size());
        for (const Value& v : values) b.add(v);
        rows.push_back(b.finish(&store));
        expected.push_back(std::move(values));
    }
    PackedRow::Store moved = std::move(store);   // the blocks go with the store
    for (size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i].values(0), expected[i]) << "row " << i;

    PackedRow copy = rows[1500];
    PackedRow assigned;
    assigned = rows[2999];
    PackedRow taken = std::move(rows[7]);
    EXPECT_TRUE(rows[7].empty());
    EXPECT_EQ(taken.values(0), expected[7]);
    rows.clear();
    moved.clear();
    EXPECT_EQ(copy.values(0), expected[1500]);
    EXPECT_EQ(assigned.values(0), expected[2999]);

    // a store cleared or emptied by a move takes rows again
    b.start(1);
    b.addText("de novo");
    EXPECT_EQ(b.finish(&store).at(0), Value("de novo"));
    b.start(1);
    b.addInteger(5);
    EXPECT_EQ(b.finish(&moved).at(0), Value(5));
}
