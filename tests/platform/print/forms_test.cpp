/*
 * Checks a printer's list of paper forms and its selected form, both kept in a file: one object
 * writes them, and fresh objects on the same path read them back, so the results come from the
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/print/Forms.h"

namespace {

struct Arquivo {
    std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("formularios_" + std::to_string(getpid()) + ".ini");
    ~Arquivo() { std::filesystem::remove(p); }
};

} // namespace

TEST(PaperForms, AFormOfTheSameNameIsReplacedAndStaysSelected) {
    Arquivo a;
    print::PaperForms f(a.p);
    f.addForm("Epson", {"Custom", 100000, 100000});
    f.addForm("Epson", {"Custom", 180000, 180000});
    f.addForm("Epson", {"A4", 210000, 297000});
    f.selectForm("Epson", "Custom");
    auto todos = print::PaperForms(a.p).forms("Epson");
    ASSERT_EQ(todos.size(), 2u);
    auto sel = print::PaperForms(a.p).selectedForm("Epson");
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->widthMicrons, 180000);
    EXPECT_EQ(sel->heightMicrons, 180000);
    EXPECT_FALSE(f.selectedForm("Outra"));
    EXPECT_THROW(f.selectForm("Epson", "Carta"), std::exception);
    // Deleting the selected form also clears the selection, and a second delete finds nothing and
    // gives false.
    EXPECT_TRUE(f.deleteForm("Epson", "Custom"));
    EXPECT_FALSE(f.deleteForm("Epson", "Custom"));
    EXPECT_FALSE(f.selectedForm("Epson"));
}
