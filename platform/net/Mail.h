#pragma once
// One plain-text e-mail through the company's SMTP server.
#include <chrono>
#include <string>
#include <vector>

#include "platform/net/Errors.h"

namespace net {

struct MailSettings {
    std::string host;
    int port = 25;
    std::string user;
    std::string password;               // never logged nor put into error texts
    bool authenticate = false;
    bool secure = false;                // TLS: implicit on port 465, STARTTLS required elsewhere
    bool verifyTls = true;
    std::string caFile;
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds timeout{120000};
};

// A file sent with a mail (base64 in a multipart/mixed message).
struct Attachment {
    std::string fileName;               // announced name, without folder
    std::string contentType = "application/octet-stream";
    std::string data;                   // the file's bytes
};

struct Mail {
    std::string from;
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::vector<std::string> bcc;
    std::string replyTo;
    std::string subject;
    std::string body;                   // UTF-8
    std::string contentType = "text/plain";
    std::vector<Attachment> attachments;
};

// Sends the mail; MailError on any failure, nothing retried.
void sendMail(const MailSettings& settings, const Mail& mail);

// Addresses of a list separated by ";" or ",", trimmed, empty ones left out.
std::vector<std::string> splitAddresses(const std::string& list);

// The external mail library's entry: the arguments in the order the callers pass
// them. The POP values and the two trailing numbers take no part in sending.
// Returns 0 once the server has accepted the mail; raises MailError otherwise.
int Enviar(const std::string& popHost, int popPort, const std::string& account, const std::string& accountPassword,
           const std::string& smtpHost, int smtpPort, const std::string& sender, const std::string& senderPassword,
           const std::string& replyTo, const std::string& senderName, const std::string& recipients,
           const std::string& subject, const std::string& cc, const std::string& body, int authenticate, int secure,
           const std::string& contentType, int reserved1, int reserved2);

} // namespace net
