/*
 * Reads and writes whole files through two descriptor loops; the public functions only convert the
 * data type or choose the file mode. Failures surface as FileError with the path and the system's
 * reason. A write runs in a fixed order: temporary file, data, fsync, close, rename. The first
 * error is kept, and the temporary file is then removed.
 */
#include "platform/files/FileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/files/Errors.h"

namespace files {

namespace {

std::string readAll(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError("Não foi possível abrir " + path.string() + ": " + std::strerror(errno));
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved first, since close may overwrite errno before the message is built.
            int e = errno;
            ::close(fd);
            throw FileError("Não foi possível ler " + path.string() + ": " + std::strerror(e));
        }
        if (n == 0)
            break;
        out.append(buf, std::size_t(n));
    }
    ::close(fd);
    return out;
}

void writeAll(const std::filesystem::path& path, const char* data, std::size_t size, mode_t mode = 0644) {
    auto dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::mt19937 rng(std::random_device{}());
    // Same folder as the target, because rename cannot cross file systems. The random part and
    // O_EXCL keep two writers from sharing one temporary file.
    auto temp = dir / ("." + path.filename().string() + "." + std::to_string(rng()) + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        throw FileError("Não foi possível gravar " + path.string() + ": " + std::strerror(errno));
    std::size_t done = 0;
    int err = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            break;
        }
        // write may take fewer bytes than asked: with 100 to go and 60 taken, the next round
        // starts at offset 60 and asks for 40.
        done += std::size_t(n);
    }
    // Flushed before the rename, so that after a crash the target's name does not point at data
    // that never reached the disk.
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(temp.c_str(), path.c_str()) != 0)
        err = errno;
    if (err) {
        ::unlink(temp.c_str());
        throw FileError("Não foi possível gravar " + path.string() + ": " + std::strerror(err));
    }
}

} // namespace

Bytes readFile(const std::filesystem::path& path) {
    std::string s = readAll(path);
    return Bytes(s.begin(), s.end());
}

std::string readTextFile(const std::filesystem::path& path) { return readAll(path); }

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    writeAll(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void writeTextFile(const std::filesystem::path& path, const std::string& text) {
    writeAll(path, text.data(), text.size());
}

void writePrivateTextFile(const std::filesystem::path& path, const std::string& text) {
    // The mode applies from the temporary file's creation and survives the rename, so replacing a
    // 0644 file leaves a 0600 one.
    writeAll(path, text.data(), text.size(), 0600);
}

} // namespace files
