/*
 * Sends print jobs through a shell script that takes the place of `lp`, then compares what the
 * script wrote to files with the expected arguments and bytes. Tests tie a port name to a
 * destination with configurePort, print through MatrixPrinter, sendRaw, sendFileToPort or
 * printFile, and read back `args`, `input` or the target file. The lp command and the port table
 * are shared by the whole process, so the fixture resets both before and after a test. The last
 * tests need no script: they check how ports are read from text and from stored settings.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "platform/files/Settings.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/print/Output.h"
#include "platform/rtl/Exceptions.h"

using namespace print;
using print::testing::readFile;

namespace {

// A stand-in for `lp`: records its arguments and its input, exits with $LP_EXIT.
struct FakeLp : ::testing::Test {
    std::string dir;
    void SetUp() override {
        // Each test its own folder: ctest runs them side by side.
        dir = ::testing::TempDir() + "fake_lp_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
              std::to_string(::getpid()) + "/";
        ::mkdir(dir.c_str(), 0755);
        std::string script = dir + "lp";
        // The stream is a temporary, so the script is written and closed at the end of this
        // statement, before it is made executable or run. `args` gets one argument per line, which
        // shows whether an argument with blanks stayed whole. A second run overwrites both files.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$@\" > \"" << dir << "args\"\n"
                                 "cat > \"" << dir << "input\"\n"
                                 "exit ${LP_EXIT:-0}\n";
        ::chmod(script.c_str(), 0755);
        setLpCommand(script);
        ::unsetenv("LP_EXIT");
        clearPorts();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        setLpCommand("lp");
        ::unsetenv("LP_EXIT");
        clearPorts();
    }
};

} // namespace

TEST_F(FakeLp, JobGoesToTheConfiguredCupsPrinterAsRawBytes) {
    configurePort("lpt1", Destination{"epson-fx", "", ""});
    MatrixPrinter p;
    // The port was configured as "lpt1": case and the trailing colon do not matter in the lookup.
    p.PortaComunicacao = "LPT1:";
    p.Abrir();
    p.Imp(1, 1, "OK");
    p.Fechar();
    EXPECT_EQ(readFile(dir + "args"), "-d\nepson-fx\n-o\nraw\n");
    // "OK" must start four bytes before the end: its own two characters, then exactly two more
    // bytes.
    EXPECT_EQ(readFile(dir + "input").find("OK"), readFile(dir + "input").size() - 4);
}

TEST_F(FakeLp, PortNameIsOnlyAKeyNeverAPathOrACommand) {
    configurePort("LPT1", Destination{"epson", "", ""});
    // The whole name must match an entry: "LPT1;rm -rf /" does not fall back to LPT1, and an empty
    // name has no default port.
    for (std::string port : {"/dev/lp0", "LPT1;rm -rf /", "../../etc/passwd", ""})
        EXPECT_THROW(sendRaw("x", port), rtl::Exception) << port;
    // An argument that looks like a shell command reaches lp as one plain argument.
    configurePort("LPT3", Destination{"a b;echo x", "", ""});
    sendRaw("x", "LPT3");
    EXPECT_EQ(readFile(dir + "args"), "-d\na b;echo x\n-o\nraw\n");
}

TEST_F(FakeLp, RefusedJobIsAnErrorAndTheJobIsNotCountedAsPrinted) {
    configurePort("LPT1", Destination{"epson", "", ""});
    ::setenv("LP_EXIT", "1", 1);
    MatrixPrinter p;
    p.Abrir();
    p.Imp(1, 1, "x");
    // The script exits with 1, which Fechar reports by throwing. The job is closed all the same:
    // it is marked Dropped and none stays open.
    EXPECT_THROW(p.Fechar(), rtl::Exception);
    EXPECT_EQ(p.lastJob().end, JobEnd::Dropped);
    EXPECT_FALSE(p.jobOpen());
}

TEST_F(FakeLp, SpoolerOffWritesToTheDevicePath) {
    std::string device = dir + "lp0";
    // An ordinary empty file plays the device and exists before the job is sent.
    std::ofstream(device) << "";
    configurePort("LPT1", Destination{"epson", device, ""});
    // The port has both a queue and a device; the last argument, false, selects the device.
    sendRaw("ABC", "LPT1", false);
    EXPECT_EQ(readFile(device), "ABC");
    EXPECT_FALSE(std::ifstream(dir + "input").good() && readFile(dir + "input") == "ABC");
}

TEST_F(FakeLp, AFilePortKeepsEveryJobOneAfterAnother) {
    std::string arquivo = dir + "arq.prn";
    configurePort("ARQ", Destination{"", "", arquivo});
    MatrixPrinter p;
    p.PortaComunicacao = "ARQ";
    for (const char* nota : {"NOTA 1011", "NOTA 1012"}) {
        p.Abrir();
        p.Imp(1, 1, nota);
        p.Fechar();
    }
    // Finding both notes, in order, shows that the second job was added to the file instead of
    // replacing the first.
    std::string bytes = readFile(arquivo);
    auto primeira = bytes.find("NOTA 1011"), segunda = bytes.find("NOTA 1012");
    ASSERT_NE(primeira, std::string::npos);
    ASSERT_NE(segunda, std::string::npos);
    EXPECT_LT(primeira, segunda);
}

TEST_F(FakeLp, PdfDocumentsGoToThePdfPrinterNeverToTheDefaultQueueByChance) {
    std::string pdf = dir + "boleto.pdf";
    std::ofstream(pdf) << "%PDF-1.4";
    ::setenv("BRENVO_IMPRESSORA_PDF", "laser-escritorio", 1);
    printFile(pdf, "");
    // Unlike the raw jobs above, a PDF goes without `-o raw`.
    EXPECT_EQ(readFile(dir + "args"), "-d\nlaser-escritorio\n");
    EXPECT_EQ(readFile(dir + "input"), "%PDF-1.4");
    printFile(pdf, "expedicao");   // a queue the caller names wins
    EXPECT_EQ(readFile(dir + "args"), "-d\nexpedicao\n");
    ::unsetenv("BRENVO_IMPRESSORA_PDF");
}

TEST_F(FakeLp, PortTextFileIsSentAsWritten) {
    std::string path = dir + "Nota.txt";
    {
        PortTextFile f(path);
        // The literal is split because a hex escape takes as many hex digits as follow: "\x1b0"
        // would be read as one character.
        f.writeLine("\x1b" "0");
        f.writeLine("\x1b\x12" "     A TRANSPORTAR    1.234,56");
        // write adds no line end; the empty writeLine after it supplies the CR LF.
        f.write("Ação");
        f.writeLine();
        f.close();
    }
    // Line ends are CR LF, and the accented letters leave as one byte each: ç is E7 and ã is E3.
    std::string expected = "\x1b" "0\r\n\x1b\x12     A TRANSPORTAR    1.234,56\r\nA\xe7\xe3o\r\n";
    EXPECT_EQ(readFile(path), expected);
    configurePort("PRN", Destination{"matricial", "", ""});
    sendFileToPort(path, "PRN");
    PortTextFile again(path);   // emptied at once; the copy already went
    again.close();
    EXPECT_EQ(readFile(dir + "input"), expected);
    EXPECT_EQ(readFile(dir + "args"), "-d\nmatricial\n-o\nraw\n");
}

TEST(PortTextFileErrors, UnwritablePathThrows) {
    EXPECT_THROW(PortTextFile("/nonexistent-dir/Nota.txt"), rtl::Exception);
}

TEST(PortConfiguration, ReadFromText) {
    clearPorts();
    // Comment lines, blank lines and blanks around the name and the value are skipped.
    configurePorts("# impressoras\n LPT1 = cups:epson-fx \n\nlpt2=device:/dev/usb/lp0\nARQ = file:/tmp/x.prn\n");
    EXPECT_EQ(portDestination("LPT1")->cupsPrinter, "epson-fx");
    EXPECT_EQ(portDestination("LPT2:")->devicePath, "/dev/usb/lp0");
    EXPECT_EQ(portDestination("arq")->filePath, "/tmp/x.prn");
    clearPorts();
    for (const char* bad : {"LPT1 = epson", "= cups:x", "LPT1 = cups:", "LPT1 cups:x"}) {
        // The valid LPT9 line comes first on purpose: a bad line after it rejects the whole text,
        // so LPT9 must not stay configured.
        EXPECT_THROW(configurePorts(std::string("LPT9 = cups:ok\n") + bad), rtl::Exception) << bad;
        EXPECT_FALSE(portDestination("LPT9")) << bad;
    }
}

TEST(PortConfiguration, PortsNotConfiguredHereComeFromTheInstallationsSettings) {
    const std::string dir = ::testing::TempDir() + "port_settings_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards `old` only tells
    // whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    clearPorts();
    files::Settings s;
    s.writeString(kPortSettings, "LPT2", "file:" + dir + "/lpt2.prn");
    s.writeString(kPortSettings, "PRN", "cups: matricial-1");
    // This value has no destination kind before a colon. Storing it is accepted; the error comes
    // when the port is used.
    s.writeString(kPortSettings, "LPT3", "impressora da sala");
    EXPECT_EQ(portDestination("PRN")->cupsPrinter, "matricial-1");
    sendRaw("\x1b@NOTA", "lpt2:", true);
    EXPECT_EQ(readFile(dir + "/lpt2.prn"), "\x1b@NOTA");
    EXPECT_THROW(sendRaw("x", "LPT3", true), rtl::Exception);   // says how to write it
    EXPECT_FALSE(portDestination("LPT1"));
    configurePort("LPT2", Destination{"", "", dir + "/aqui.prn"});   // what the program sets comes first
    EXPECT_EQ(portDestination("LPT2")->filePath, dir + "/aqui.prn");
    clearPorts();
    if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir);
}
