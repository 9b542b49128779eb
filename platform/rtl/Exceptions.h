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

// Text that does not convert to the asked type; the factories give the texts the user reads
// ("'abc' não é um valor inteiro válido").
class ConvertError : public Exception {
public:
    using Exception::Exception;
    static ConvertError integer(const std::string& text) { return quoted(text, "não é um valor inteiro válido"); }
    static ConvertError number(const std::string& text) { return quoted(text, "não é um número válido"); }
    static ConvertError date(const std::string& text) { return quoted(text, "não é uma data válida"); }
    static ConvertError time(const std::string& text) { return quoted(text, "não é uma hora válida"); }
    static ConvertError dateTime(const std::string& text) { return quoted(text, "não é uma data e hora válida"); }
    static ConvertError boolean(const std::string& text) { return quoted(text, "não é um valor lógico válido"); }
    static ConvertError variant() { return ConvertError("Conversão de tipo inválida"); }

private:
    static ConvertError quoted(const std::string& text, const char* what) {
        return ConvertError("'" + text + "' " + what);
    }
};

} // namespace rtl
