/*
 * Runs serialPortSetup against a scripted dialog, once for each case in a table. A case says what
 * the user does in the dialog, what the call must return and which settings must remain
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/SerialPortDialog.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

// The settings each case starts from. Stop bits, parity and flow control keep their defaults, and
// dtr is on so that its loss would show.
files::SerialSettings leitor() {
    files::SerialSettings s;
    s.port = "COM2";
    s.baudRate = 9600;
    s.dataBits = 8;
    s.dtr = true;
    return s;
}

} // namespace

TEST(SerialPortDialog, OkTakesTheChoicesAndCancelKeepsTheSettings) {
    // escolhe plays the user and must close the dialog itself; esperado holds the settings
    // expected after that.
    struct Caso {
        const char* nome;
        std::function<void(ui::SerialPortDialog&)> escolhe;
        bool ok;
        files::SerialSettings esperado;
    };
    // Starts as a copy of leitor, so only the fields the dialog offers differ.
    files::SerialSettings mudado = leitor();
    mudado.port = "/dev/ttyUSB0";
    mudado.baudRate = 19200;
    mudado.dataBits = 7;
    mudado.stopBits = files::StopBits::Two;
    mudado.parity = files::Parity::Even;
    mudado.flowControl = files::FlowControl::Hardware;
    const Caso casos[] = {
        {"all changed",
         [](ui::SerialPortDialog& d) {
             d.Port->setText("/dev/ttyUSB0");
             d.BaudRate->setText("19200");
             // select takes a position in the list, not a value: position 2 gives 7 data bits
             // here. Reordering a list in the dialog breaks these numbers.
             d.DataBits->select(2);
             d.StopBits->select(2);
             d.Parity->select(2);
             d.FlowControl->select(1);
             d.B_OK->click();
         },
         true, mudado},
        {"a speed that is no number keeps the speed",
         [](ui::SerialPortDialog& d) {
             // OK still returns true, and the speed stays at 9600 although the text cannot be read
             // as a number.
             d.BaudRate->setText("rápido");
             d.B_OK->click();
         },
         true, leitor()},
        {"cancel",
         [](ui::SerialPortDialog& d) {
             // The typed port must be dropped, leaving COM2 in the settings.
             d.Port->setText("COM5");
             d.B_Cancel->click();
         },
         false, leitor()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new driver for each case keeps handlers and leftover answers from reaching the next
        // one.
        ui::testing::ScriptedDriver ui;
        ui.onModal<ui::SerialPortDialog>([&](ui::SerialPortDialog& d) {
            EXPECT_EQ(d.Port->text(), "COM2");   // opens on the current settings
            EXPECT_EQ(d.BaudRate->text(), "9600");
            EXPECT_EQ(d.DataBits->text(), "8");
            c.escolhe(d);
        });
        files::SerialSettings s = leitor();
        EXPECT_EQ(ui::serialPortSetup(s), c.ok);
        EXPECT_EQ(s.port, c.esperado.port);
        EXPECT_EQ(s.baudRate, c.esperado.baudRate);
        EXPECT_EQ(s.dataBits, c.esperado.dataBits);
        EXPECT_EQ(s.stopBits, c.esperado.stopBits);
        EXPECT_EQ(s.parity, c.esperado.parity);
        EXPECT_EQ(s.flowControl, c.esperado.flowControl);
        EXPECT_TRUE(s.dtr);   // what the dialog does not show is kept
        EXPECT_TRUE(ui.scriptDone());
    }
}
