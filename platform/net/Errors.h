#pragma once
// Failures of calls to outside services. Every error names the service, the
// address (with user, password and token-like query values removed) and the reason.
#include <string>

#include "platform/rtl/Exceptions.h"

namespace net {

class NetError : public rtl::Exception {
public:
    NetError(std::string service, std::string url, std::string reason);
    const std::string& service() const { return service_; }
    const std::string& url() const { return url_; }
    const std::string& reason() const { return reason_; }

protected:
    // For subclasses whose message is fixed by the protocol (SOAP faults).
    NetError(std::string service, std::string url, std::string reason, std::string message);

private:
    std::string service_, url_, reason_;
};

// The server could not be reached (refused, unknown host, no route).
class ConnectError : public NetError {
public:
    using NetError::NetError;
};

// Nothing listens at the address: the server answered the connection with a refusal.
class RefusedError : public ConnectError {
public:
    using ConnectError::ConnectError;
};

// Connecting or the whole call took longer than the caller allowed.
class TimeoutError : public NetError {
public:
    using NetError::NetError;
};

// Handshake failed or the server's certificate was not accepted.
class TlsError : public NetError {
public:
    using NetError::NetError;
};

// The reply was cut short, empty or not in the expected format.
class ReplyError : public NetError {
public:
    using NetError::NetError;
};

// The server answered with an error status.
class HttpError : public NetError {
public:
    HttpError(std::string service, std::string url, int status, std::string body);
    int status() const { return status_; }
    const std::string& body() const { return body_; }

private:
    int status_;
    std::string body_;
};

// A SOAP fault; the message is the fault string.
class SoapFault : public NetError {
public:
    SoapFault(std::string service, std::string url, std::string faultCode, std::string faultString,
              std::string faultActor, std::string detail);
    const std::string& faultCode() const { return faultCode_; }
    const std::string& faultString() const { return faultString_; }
    const std::string& faultActor() const { return faultActor_; }
    const std::string& detail() const { return detail_; }

private:
    std::string faultCode_, faultString_, faultActor_, detail_;
};

// Sending an e-mail failed.
class MailError : public NetError {
public:
    using NetError::NetError;
};

// The address with credentials and token-like query values replaced by "***".
std::string redactUrl(const std::string& url);

} // namespace net
