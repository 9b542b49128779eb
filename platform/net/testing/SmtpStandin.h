#pragma once
// A small SMTP server on 127.0.0.1 that accepts mail and keeps what it got.
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/TcpStandin.h"

namespace net::testing {

// One part of a multipart message: its headers' type and file name, its decoded content.
struct ReceivedPart {
    std::string contentType;
    std::string fileName;                // from Content-Disposition, empty for the text
    std::string data;
};

struct ReceivedMail {
    std::string from;                    // MAIL FROM address
    std::vector<std::string> recipients; // RCPT TO addresses
    std::string data;                    // message text after DATA, dot-unstuffed, without the final dot
    std::string authUser;                // from AUTH PLAIN or LOGIN, empty without authentication
    std::string authPassword;

    std::string header(const std::string& name) const;  // first header of that name, unfolded
    std::string decodedHeader(const std::string& name) const;  // the same, its encoded words decoded
    std::string body() const;                           // text after the blank line, transfer-decoded
                                                        // (of a multipart message: its first part)
    std::vector<ReceivedPart> parts() const;            // multipart message: every part; else none
    std::vector<ReceivedPart> attachments() const;      // the parts that carry a file name
};

class SmtpStandin {
public:
    SmtpStandin();
    ~SmtpStandin() { server_.stop(); }

    int port() const { return server_.port(); }
    // Recipients that the server refuses with 550.
    void refuseRecipient(const std::string& address);
    // Refuses every AUTH with 535.
    void refuseLogin(bool refuse);

    std::vector<ReceivedMail> mails() const;
    std::vector<std::string> commands() const;  // every command line as received
    void stop() { server_.stop(); }

private:
    void session(Connection& c);
    mutable std::mutex mutex_;
    std::vector<ReceivedMail> mails_;
    std::vector<std::string> commands_;
    std::vector<std::string> refused_;
    bool refuseLogin_ = false;
    TcpStandin server_;
};

} // namespace net::testing
