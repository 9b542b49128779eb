#include "platform/net/testing/TcpStandin.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace net::testing {

namespace {

int listenLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Waits until fd is readable; false when the stop pipe fired first.
bool waitReadable(int fd, int stopFd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (fds[1].revents & (POLLIN | POLLHUP)))
            return false;
        return true;
    }
}

} // namespace

bool Connection::fill() {
    if (!waitReadable(fd_, stopFd_))
        return false;
    char buf[4096];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0)
        return false;
    buffer_.append(buf, std::size_t(n));
    return true;
}

bool Connection::readUntil(const std::string& delim, std::string& out) {
    for (;;) {
        auto pos = buffer_.find(delim);
        if (pos != std::string::npos) {
            out = buffer_.substr(0, pos + delim.size());
            buffer_.erase(0, pos + delim.size());
            return true;
        }
        if (!fill())
            return false;
    }
}

bool Connection::readLine(std::string& line) {
    if (!readUntil("\n", line))
        return false;
    line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool Connection::write(const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = ::send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

TcpStandin::TcpStandin(Session session) : session_(std::move(session)) {
    listenFd_ = listenLoopback(port_);
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("pipe failed");
    }
    thread_ = std::thread([this] { run(); });
}

TcpStandin::~TcpStandin() { stop(); }

void TcpStandin::stop() {
    std::call_once(stopped_, [this] {
        ::close(stopPipe_[1]);  // wakes every wait with POLLHUP
        thread_.join();
        ::close(stopPipe_[0]);
        ::close(listenFd_);
    });
}

void TcpStandin::run() {
    for (;;) {
        if (!waitReadable(listenFd_, stopPipe_[0]))
            return;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++connections_;
        Connection connection(fd, stopPipe_[0]);
        try {
            session_(connection);
        } catch (...) {
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
}

int unusedPort() {
    int port = 0;
    int fd = listenLoopback(port);
    ::close(fd);
    return port;
}

} // namespace net::testing
