#pragma once
// Exceptions of the runtime: the base exception and the silent abort.
#include <stdexcept>
#include <string>

namespace rtl {

// Base of every exception the system raises; the message is shown to the user.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

// A refused action: ends the current event without a message and without writing.
class Abort : public Exception {
public:
    Abort() : Exception("Operation aborted") {}
};

// Text that does not convert to the asked type ("'abc' is not a valid integer value").
class ConvertError : public Exception {
public:
    using Exception::Exception;
};

} // namespace rtl
