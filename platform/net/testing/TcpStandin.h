#pragma once
// A loopback TCP server that runs a scripted session on each connection, one at
// a time; the base of the SMTP stand-in and of raw HTTP failures.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace net::testing {

// One accepted connection, read line by line or up to a delimiter.
class Connection {
public:
    Connection(int fd, int stopFd) : fd_(fd), stopFd_(stopFd) {}
    // Text up to and without "\r\n" (or "\n"); false at end of stream or on stop.
    bool readLine(std::string& line);
    // Text up to and including delim; false at end of stream or on stop.
    bool readUntil(const std::string& delim, std::string& out);
    bool write(const std::string& text);
    int fd() const { return fd_; }

private:
    bool fill();
    int fd_;
    int stopFd_;
    std::string buffer_;
};

class TcpStandin {
public:
    using Session = std::function<void(Connection&)>;
    explicit TcpStandin(Session session);
    ~TcpStandin();
    TcpStandin(const TcpStandin&) = delete;
    TcpStandin& operator=(const TcpStandin&) = delete;

    int port() const { return port_; }
    int connections() const { return connections_; }
    void stop();

private:
    void run();
    Session session_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::thread thread_;
    std::once_flag stopped_;
};

// A port on 127.0.0.1 that nobody listens on (bound, then released).
int unusedPort();

} // namespace net::testing
