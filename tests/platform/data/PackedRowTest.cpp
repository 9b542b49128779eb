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
