/*
 * Tests packet framing, line settings and the port itself without serial hardware. A
 * pseudo-terminal takes the place of the cable: the test writes to its master side and the port
 * reads from the slave side. Received text is cut into packets by the framing in force, and the
 * packets are fetched one by one with readPacket or delivered to onPacket by poll. The line
 * settings are checked on termios structures alone, with no device open.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/files/Errors.h"
#include "platform/files/Serial.h"
#include "platform/files/SerialTermios.h"

using namespace std::chrono_literals;

namespace {

// The controlling side of a pseudo-terminal; the port opens the other side.
struct Pty {
    int master = -1;
    std::string slave;
    Pty() {
        // O_NOCTTY keeps the terminal from becoming the controlling one of the test process. The
        // slave side can be opened only after grantpt and unlockpt.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        // ptsname answers with a buffer that a later call may overwrite, so the name is copied.
        slave = ::ptsname(master);
    }
    ~Pty() { ::close(master); }
    void send(const std::string& s) { ASSERT_EQ(::write(master, s.data(), s.size()), ssize_t(s.size())); }
};

} // namespace

TEST(PacketReader, Framing) {
    // framing holds the start text, the end text and a fixed size, 0 meaning none. The chunks are
    // cut in awkward places, such as between CR and LF, because a device delivers its bytes in any
    // grouping.
    struct Case {
        files::PacketFraming framing;
        std::vector<std::string> chunks;
        std::vector<std::string> packets;
    } cases[] = {
        // Bar-code reader: ended by CR LF, no start text.
        {{"", "\r\n", 0}, {"  2379", "0.1234 \r", "\n34191\r\n"}, {"  23790.1234 ", "34191"}},
        // Cheque reader: STX "<" ... ":" ETX; noise before the start is dropped.
        {{"\x02<", ":\x03", 0}, {"lixo\x02", "<123456:", "\x03", "x\x02<9:\x03"}, {"123456", "9"}},
        // Fixed size.
        {{"", "", 4}, {"abcdef", "gh"}, {"abcd", "efgh"}},
    };
    for (const auto& c : cases) {
        // One reader serves all chunks of a case, as it must keep what is unfinished: with size 4,
        // "abcdef" gives "abcd" and "ef" waits for "gh".
        files::PacketReader reader(c.framing);
        std::vector<std::string> got;
        for (const auto& chunk : c.chunks)
            for (auto& p : reader.feed(chunk))
                got.push_back(p);
        EXPECT_EQ(got, c.packets);
    }
}

TEST(SerialPort, ReadsAFrameThroughAPseudoTerminal) {
    Pty pty;
    files::SerialPort port;
    std::vector<bool> connection;
    port.onConnectionChange = [&](bool on) { connection.push_back(on); };
    files::SerialSettings s;
    s.port = pty.slave;
    s.baudRate = 2400;
    s.dataBits = 7;
    s.parity = files::Parity::Even;
    s.stopBits = files::StopBits::Two;
    port.open(s);
    port.setFraming({"", "\r\n", 0});

    termios t{};
    ASSERT_EQ(::tcgetattr(port.fd(), &t), 0);
    EXPECT_EQ(::cfgetispeed(&t), speed_t(B2400));  // a pseudo-terminal keeps only the speed

    pty.send(" 34191.09008 ");
    // Running out of time must not lose the text already received, since the next read expects it
    // whole.
    EXPECT_FALSE(port.readPacket(20ms).has_value());  // no line end yet
    pty.send("\r\n");
    EXPECT_EQ(port.readPacket(2s), " 34191.09008 ");

    std::vector<std::string> packets;
    port.onPacket = [&](const std::string& p) { packets.push_back(p); };
    pty.send("111\r\n222\r\n");
    while (packets.size() < 2) {  // the event loop's part: wait for input, then hand packets over
        pollfd p{port.fd(), POLLIN, 0};
        // The two packets may arrive together or apart, so the loop runs until both are there; the
        // two-second limit makes the test fail instead of hanging.
        ASSERT_GT(::poll(&p, 1, 2000), 0);
        port.poll();
    }
    EXPECT_EQ(packets, (std::vector<std::string>{"111", "222"}));
    port.close();
    EXPECT_EQ(connection, (std::vector<bool>{true, false}));
}

TEST(SerialPort, LineSettings) {
    struct Case {
        int bits;
        files::Parity parity;
        files::StopBits stop;
        files::FlowControl flow;
        // Bits that must be on, bits that must be off, and the exact software flow control bits.
        tcflag_t cflagSet, cflagClear, iflagSet;
    } cases[] = {
        {8, files::Parity::None, files::StopBits::One, files::FlowControl::None, CS8, PARENB | CSTOPB | CRTSCTS, 0},
        {7, files::Parity::Even, files::StopBits::Two, files::FlowControl::Hardware, CS7 | PARENB | CSTOPB | CRTSCTS,
         PARODD | CMSPAR, 0},
        {5, files::Parity::Odd, files::StopBits::OneAndHalf, files::FlowControl::Software, CS5 | PARENB | PARODD | CSTOPB,
         CMSPAR | CRTSCTS, IXON | IXOFF},
        {6, files::Parity::Mark, files::StopBits::One, files::FlowControl::None, CS6 | PARENB | PARODD | CMSPAR, CSTOPB, 0},
        {8, files::Parity::Space, files::StopBits::One, files::FlowControl::None, CS8 | PARENB | CMSPAR, PARODD, 0},
    };
    for (const auto& c : cases) {
        files::SerialSettings s;
        s.dataBits = c.bits;
        s.parity = c.parity;
        s.stopBits = c.stop;
        s.flowControl = c.flow;
        termios t{};
        // Starting with all of these on reveals a bit that toTermios() fails to clear.
        t.c_cflag = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;  // leftovers of an earlier set-up
        EXPECT_TRUE(files::detail::toTermios(s, t));
        // The data size is a field of two bits, compared as a whole: CS8 contains the bit of CS7,
        // so testing single bits would confuse them.
        EXPECT_EQ(t.c_cflag & CSIZE, c.cflagSet & CSIZE) << c.bits;
        EXPECT_EQ(t.c_cflag & (c.cflagSet & ~CSIZE), c.cflagSet & ~CSIZE) << c.bits;
        EXPECT_EQ(t.c_cflag & c.cflagClear, 0u) << c.bits;
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), c.iflagSet) << c.bits;
        // No case sets a speed, so this is the default of SerialSettings.
        EXPECT_EQ(::cfgetospeed(&t), speed_t(B9600));
    }
    files::SerialSettings odd;
    odd.baudRate = 14400;
    termios t{};
    EXPECT_FALSE(files::detail::toTermios(odd, t));  // set through termios2 when opening
}

TEST(SerialPort, SpeedWithoutAConstant) {
    Pty pty;
    files::SerialPort port;
    files::SerialSettings s;
    s.port = pty.slave;
    s.baudRate = 14400;
    port.open(s);
    EXPECT_TRUE(port.connected());
}

TEST(SerialPort, OpenFailuresAndPortNames) {
    files::SerialPort port;
    files::SerialSettings s;
    s.port = "/dev/brenvo-no-such-port";
    EXPECT_THROW(port.open(s), files::FileError);
    EXPECT_FALSE(port.connected());
    // It opens without error but has no terminal attributes, so the failure must come from the
    // set-up after opening.
    s.port = "/dev/null";  // not a serial device
    EXPECT_THROW(port.open(s), files::FileError);
    // COM ports count from 1 and ttyS devices from 0.
    EXPECT_EQ(files::serialDevicePath("COM2"), "/dev/ttyS1");
    EXPECT_EQ(files::serialDevicePath("ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(files::serialDevicePath("/dev/pts/3"), "/dev/pts/3");
    EXPECT_THROW(files::serialDevicePath("../etc/passwd"), files::FileError);
}
