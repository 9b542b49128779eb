/*
 * Checks the two directions between a memo and RTF text: memoToRtf writes lines with their colour
 * and bold, and appendRtf adds what it reads after the lines a memo already has. Text that is not
 * RTF goes through the same appendRtf.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

TEST(RichText, AMemoGoesToRtfAndBackWithColoursBoldAndAccents) {
    ui::Memo m(nullptr);
    m.addLine("Início do Envio {NFCe} \\ 100%");
    m.addLine("   Autorizado o uso da NFCe", ui::clGreen, true);
    m.addLine("   Rejeição", ui::clRed, true);
    m.addLine("");
    std::string rtf = ui::memoToRtf(m);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(rtf.find("ç"), std::string::npos);   // 7-bit text

    ui::Memo volta(nullptr);
    volta.addLine("antes");
    ui::appendRtf(volta, rtf);
    ASSERT_EQ(volta.lineCount(), 5);
    EXPECT_EQ(volta.lines()[1], "Início do Envio {NFCe} \\ 100%");
    EXPECT_EQ(volta.lines()[2], "   Autorizado o uso da NFCe");
    EXPECT_EQ(volta.lineColor(2), ui::clGreen);
    EXPECT_TRUE(volta.lineBold(2));
    EXPECT_EQ(volta.lineColor(3), ui::clRed);
    EXPECT_FALSE(volta.lineBold(1));
    EXPECT_EQ(volta.lines()[4], "");
}

TEST(RichText, ForeignRtfAndPlainTextReadAsLines) {
    ui::Memo m(nullptr);
    // The font table and the generator group give no text, \'ba is the hex code of º, and \par
    // starts the second line.
    ui::appendRtf(m, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\generator x;}\\f0 Cupom n\\'ba 5\\par Fim}");
    ASSERT_EQ(m.lineCount(), 2);
    EXPECT_EQ(m.lines()[0], "Cupom nº 5");
    EXPECT_EQ(m.lines()[1], "Fim");
    ui::Memo p(nullptr);
    ui::appendRtf(p, "linha 1\r\nlinha 2");
    EXPECT_EQ(p.lines(), (std::vector<std::string>{"linha 1", "linha 2"}));
}
