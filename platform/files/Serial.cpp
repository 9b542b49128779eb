/*
 * Drives a serial line and cuts what arrives into packets. open turns the settings into a termios
 * structure and applies it to a non-blocking descriptor. Incoming bytes pass from read to
 * PacketReader::feed, and completed packets wait in pending_ until readPacket returns them or poll
 * hands them to onPacket, so both take from one queue. When the device goes away, read closes the
 * port, which reports the change, and then throws.
 */
#include "platform/files/Serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/Errors.h"
#include "platform/files/SerialTermios.h"

namespace files {

namespace detail {
// Declared by hand because its definition cannot share a header with <termios.h>; the two
// signatures must be kept in step.
bool setCustomSpeed(int fd, int baud);
}

namespace {

speed_t standardSpeed(int baud) {
    switch (baud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    // B0 serves as the mark for a speed without a constant. It must not reach the line as a speed,
    // since it means hang up.
    default: return B0;
    }
}

} // namespace

bool detail::toTermios(const SerialSettings& s, termios& t) {
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    // The size, parity, stop and handshake bits are cleared first because the steps below only set
    // bits and t may carry the device's earlier state.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= s.dataBits == 5 ? CS5 : s.dataBits == 6 ? CS6 : s.dataBits == 7 ? CS7 : CS8;
    switch (s.parity) {
    case Parity::None: break;
    case Parity::Odd: t.c_cflag |= PARENB | PARODD; break;
    case Parity::Even: t.c_cflag |= PARENB; break;
    // With CMSPAR the parity bit is constant: PARODD makes it 1 (mark), its absence 0 (space).
    case Parity::Mark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case Parity::Space: t.c_cflag |= PARENB | CMSPAR; break;
    }
    if (s.stopBits != StopBits::One)
        t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (s.flowControl == FlowControl::Hardware)
        t.c_cflag |= CRTSCTS;
    else if (s.flowControl == FlowControl::Software)
        t.c_iflag |= IXON | IXOFF;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    speed_t speed = standardSpeed(s.baudRate);
    // All but the speed is filled in by now, so on false the caller can still apply t and set the
    // speed afterwards.
    if (speed == B0)
        return false;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    return true;
}

// --- framing -----------------------------------------------------------------

void PacketReader::setFraming(PacketFraming framing) {
    framing_ = std::move(framing);
    reset();
}

// Drops a half-received packet but keeps the framing.
void PacketReader::reset() {
    buffer_.clear();
    started_ = false;
}

std::vector<std::string> PacketReader::feed(std::string_view bytes) {
    std::vector<std::string> packets;
    buffer_.append(bytes);
    for (;;) {
        if (!framing_.start.empty() && !started_) {
            auto pos = buffer_.find(framing_.start);
            if (pos == std::string::npos) {
                // Keep a tail that may be the beginning of the start text.
                std::size_t keep = std::min(buffer_.size(), framing_.start.size() - 1);
                // With a two-character start "AB", "xxA" shrinks to "A", so a "B" in the next read
                // still completes it, and noise cannot pile up.
                buffer_.erase(0, buffer_.size() - keep);
                return packets;
            }
            buffer_.erase(0, pos + framing_.start.size());
            started_ = true;
        }
        if (!framing_.stop.empty()) {
            auto pos = buffer_.find(framing_.stop);
            // With both ends set, the one reached first wins. For size 5, a stop at position 5
            // falls to the next branch, which removes the stop text as well; a stop at position 6
            // or later leaves a packet of 5 characters here.
            if (framing_.size > 0 && buffer_.size() >= framing_.size && (pos == std::string::npos || pos > framing_.size)) {
                packets.push_back(buffer_.substr(0, framing_.size));
                buffer_.erase(0, framing_.size);
            } else if (pos != std::string::npos) {
                packets.push_back(buffer_.substr(0, pos));
                buffer_.erase(0, pos + framing_.stop.size());
            } else {
                return packets;
            }
        } else if (framing_.size > 0) {
            if (buffer_.size() < framing_.size)
                return packets;
            packets.push_back(buffer_.substr(0, framing_.size));
            buffer_.erase(0, framing_.size);
        } else {
            // No end given: whatever arrived is one packet.
            if (buffer_.empty())
                return packets;
            packets.push_back(buffer_);
            buffer_.clear();
        }
        // The next packet needs its own start text. Each pass that gets here has removed at least
        // one character, so the loop ends.
        started_ = false;
    }
}

// --- port --------------------------------------------------------------------

std::string serialDevicePath(const std::string& port) {
    if (!port.empty() && port[0] == '/')
        return port;
    // "COM3" gives /dev/ttyS2. "COM0" and names with other characters after the prefix fall
    // through and are taken as device names under /dev.
    if (port.size() > 3 && (port.compare(0, 3, "COM") == 0 || port.compare(0, 3, "com") == 0)) {
        bool digits = port.find_first_not_of("0123456789", 3) == std::string::npos;
        if (digits) {
            int n = std::stoi(port.substr(3));
            if (n >= 1)
                return "/dev/ttyS" + std::to_string(n - 1);
        }
    }
    if (port.empty() || port.find('/') != std::string::npos || port == "." || port == "..")
        throw FileError("Porta serial inválida: " + port);
    return "/dev/" + port;
}

SerialPort::~SerialPort() { close(); }

void SerialPort::open(const SerialSettings& s) {
    close();
    const std::string path = serialDevicePath(s.port);
    auto fail = [&](int fd, const std::string& what) {
        // errno is saved first because ::close may overwrite it.
        int e = errno;
        if (fd >= 0)
            ::close(fd);
        throw FileError("Porta serial " + s.port + " (" + path + "): " + what + (e ? std::string(": ") + std::strerror(e) : ""));
    };
    if (s.dataBits < 5 || s.dataBits > 8) {
        // No system call failed here, so a zero errno keeps an unrelated system message out of the
        // text.
        errno = 0;
        fail(-1, "bits de dados inválidos");
    }
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the line
    // from becoming the controlling terminal of the process.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(fd, "não foi possível abrir");
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        fail(fd, "não é um dispositivo serial");
    bool standard = detail::toTermios(s, t);
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        fail(fd, "configuração recusada");
    if (!standard && !detail::setCustomSpeed(fd, s.baudRate))
        fail(fd, "velocidade " + std::to_string(s.baudRate) + " recusada");
    // Modem lines: not every device has them (a pseudo-terminal has none).
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;
    ::ioctl(fd, s.dtr ? TIOCMBIS : TIOCMBIC, &dtr);
    // Under hardware flow control the driver moves RTS itself, so the setting is not applied.
    if (s.flowControl != FlowControl::Hardware)
        ::ioctl(fd, s.rts ? TIOCMBIS : TIOCMBIC, &rts);
    ::tcflush(fd, TCIFLUSH);

    // The object changes only once the line is fully set up, so a failed open leaves it closed.
    // The callback comes last and may already use the port.
    fd_ = fd;
    settings_ = s;
    reader_.reset();
    pending_.clear();
    if (onConnectionChange)
        onConnectionChange(true);
}

void SerialPort::close() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    // Cleared before the callback, so a close() from inside it returns at once. The destructor
    // also comes through here, so whatever the callback uses must outlive the port. Packets in
    // pending_ stay available to readPacket until the next open.
    fd_ = -1;
    if (onConnectionChange)
        onConnectionChange(false);
}

void SerialPort::write(std::string_view bytes) {
    if (fd_ < 0)
        throw FileError("A porta serial " + settings_.port + " não está aberta");
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // The output queue is full: wait for room, up to a second at a time, and try again. The
        // call has no overall time limit.
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 1000);
            continue;
        }
        if (n < 0)
            throw FileError("Porta serial " + settings_.port + ": falha na gravação: " + std::strerror(errno));
        done += std::size_t(n);
    }
}

// max must be above zero, because a read of 0 bytes is taken as a lost device. A negative timeout
// makes ::poll wait without limit.
std::string SerialPort::read(std::size_t max, std::chrono::milliseconds timeout) {
    if (fd_ < 0)
        throw FileError("A porta serial " + settings_.port + " não está aberta");
    pollfd p{fd_, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, int(timeout.count()));
    } while (r < 0 && errno == EINTR);
    if (r <= 0)
        return {};
    std::string out(max, '\0');
    ssize_t n = ::read(fd_, out.data(), max);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return {};
    if (n < 0 && errno != EIO)
        throw FileError("Porta serial " + settings_.port + ": falha na leitura: " + std::strerror(errno));
    if (n <= 0) {
        // Readable without data: the device went away.
        std::string port = settings_.port;
        // The name is copied first because close() runs onConnectionChange, which may open another
        // port and so change settings_.
        close();
        throw FileError("A porta serial " + port + " foi desconectada");
    }
    out.resize(std::size_t(n));
    return out;
}

std::optional<std::string> SerialPort::readPacket(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (!pending_.empty()) {
            std::string p = std::move(pending_.front());
            pending_.erase(pending_.begin());
            return p;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A negative rest must not reach read. The cast cuts toward zero, so a deadline missed by
        // less than a millisecond still gives 0, and a timeout of 0 gets one look at the line.
        if (left.count() < 0)
            return std::nullopt;
        std::string bytes = read(4096, left);
        if (bytes.empty() && std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        for (auto& p : reader_.feed(bytes))
            pending_.push_back(std::move(p));
    }
}

void SerialPort::poll() {
    for (;;) {
        std::string bytes = read(4096, std::chrono::milliseconds(0));
        if (bytes.empty())
            break;
        for (auto& p : reader_.feed(bytes))
            pending_.push_back(std::move(p));
    }
    while (!pending_.empty()) {
        std::string p = std::move(pending_.front());
        // Taken off the queue before the call, so an onPacket that calls poll or readPacket does
        // not get the same packet again.
        pending_.erase(pending_.begin());
        if (onPacket)
            onPacket(p);
    }
}

} // namespace files
