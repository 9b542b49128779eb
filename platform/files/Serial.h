#pragma once
// Serial ports of the bar-code and cheque readers: line settings, framing of
// the packets a reader sends, reads with time-outs.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };   // one and a half is sent as two on this system
enum class FlowControl { None, Hardware, Software };

struct SerialSettings {
    std::string port = "COM2";      // "COMn" (the n-th serial port), a device name or a full path
    int baudRate = 9600;
    int dataBits = 8;               // 5 to 8
    StopBits stopBits = StopBits::One;
    Parity parity = Parity::None;
    FlowControl flowControl = FlowControl::None;
    bool dtr = false;
    bool rts = false;
};

// A packet is the text after start (when set) up to stop (when set), or of
// size characters; the text handed over excludes start and stop.
struct PacketFraming {
    std::string start;
    std::string stop;
    std::size_t size = 0;
};

class PacketReader {
public:
    explicit PacketReader(PacketFraming framing = {}) : framing_(std::move(framing)) {}
    void setFraming(PacketFraming framing);
    // The packets completed by these bytes, in order.
    std::vector<std::string> feed(std::string_view bytes);
    void reset();

private:
    PacketFraming framing_;
    std::string buffer_;
    bool started_ = false;
};

// "COM1" -> "/dev/ttyS0"; a full path as given; another name under /dev.
std::string serialDevicePath(const std::string& port);

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens and sets up the line; FileError when the device cannot be opened or
    // does not take the settings. An open port is closed first.
    void open(const SerialSettings& settings);
    void close();
    bool connected() const { return fd_ >= 0; }
    int fd() const { return fd_; }   // for a notifier of the event loop
    const SerialSettings& settings() const { return settings_; }

    void setFraming(PacketFraming framing) { reader_.setFraming(std::move(framing)); }
    void write(std::string_view bytes);
    // Up to max bytes once some arrive within timeout; empty when none came.
    std::string read(std::size_t max, std::chrono::milliseconds timeout);
    // The next packet, waiting at most timeout for it to complete.
    std::optional<std::string> readPacket(std::chrono::milliseconds timeout);
    // Reads what is there now and hands each completed packet to onPacket.
    void poll();

    std::function<void(const std::string&)> onPacket;
    std::function<void(bool)> onConnectionChange;

private:
    int fd_ = -1;
    SerialSettings settings_;
    PacketReader reader_;
    std::vector<std::string> pending_;
};

} // namespace files
