/*
 * Checks that the line list finds and changes "name=value" entries whatever the case of the name,
 * and that names are ordered without regard to case.
 */
#include <gtest/gtest.h>

#include "platform/data/Connection.h"
#include "platform/data/Strings.h"

using data::Strings;

TEST(Strings, TextAndValuesByName)
{
    int changes = 0;
    Strings s;
    s.onChange = [&] { ++changes; };
    s.setText("SERVER NAME=ORCL\r\nUSER NAME=kaldo\nPASSWORD=x");
    ASSERT_EQ(s.count(), 3);
    EXPECT_EQ(s.value("user name"), "kaldo");
    EXPECT_EQ(s.value("MISSING"), "");
    // Setting an empty value removes the line.
    s.setValue("Password", "");
    EXPECT_EQ(s.count(), 2);
    s.setValue("DEFAULT COMPANY", "12");
    EXPECT_EQ(s.text(), "SERVER NAME=ORCL\nUSER NAME=kaldo\nDEFAULT COMPANY=12\n");
    // One notification each for setText, the removal and the added line.
    EXPECT_EQ(changes, 3);

    Strings copy;
    copy = s;                        // lines only, not the handler
    copy.add("X");
    EXPECT_EQ(changes, 3);
}

TEST(Strings, NameLessIgnoresCase)
{
    data::NameLess less;
    EXPECT_FALSE(less("Data_Base", "DATA_BASE"));
    EXPECT_FALSE(less("DATA_BASE", "data_base"));
    EXPECT_TRUE(less("abc", "ABD"));
    EXPECT_TRUE(less("AB", "abc"));
}
