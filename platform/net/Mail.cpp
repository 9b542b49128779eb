#include "platform/net/Mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <memory>
#include <random>

#include "platform/net/Base64.h"
#include "platform/net/Curl.h"

namespace net {

namespace {

using detail::CurlDeleter;
using detail::SlistDeleter;

const char* kService = "SMTP";

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool ascii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x80; });
}

// Header text on one line; non-ASCII text as an RFC 2047 encoded word.
std::string headerText(std::string s) {
    std::replace_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    if (ascii(s))
        return s;
    return "=?UTF-8?B?" + base64Encode(s) + "?=";
}

void checkAddress(const std::string& a, const std::string& url) {
    bool bad = a.empty() || a.find('@') == std::string::npos ||
               std::any_of(a.begin(), a.end(), [](unsigned char c) {
                   return c <= ' ' || c == '<' || c == '>' || c == ',' || c == ';' || c == '"' || c == 0x7F;
               });
    if (bad)
        throw MailError(kService, url, "Endereço de e-mail inválido: " + headerText(a));
}

std::string joinAddresses(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& a : list)
        out += (out.empty() ? "" : ", ") + a;
    return out;
}

std::string rfc2822Date() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return buf;
}

struct Source {
    std::string text;
    std::size_t pos = 0;
};

size_t readMessage(char* out, size_t size, size_t count, void* user) {
    auto* s = static_cast<Source*>(user);
    size_t n = std::min(size * count, s->text.size() - s->pos);
    std::copy_n(s->text.data() + s->pos, n, out);
    s->pos += n;
    return n;
}

std::string composeMessage(const Mail& mail, const std::string& domain) {
    std::mt19937_64 rng(std::random_device{}());
    std::string m;
    m += "Date: " + rfc2822Date() + "\r\n";
    // "Name <address>": only the name may need encoding.
    auto lt = mail.from.find('<');
    std::string name = lt == std::string::npos ? std::string() : trim(mail.from.substr(0, lt));
    m += "From: " + (lt == std::string::npos ? headerText(mail.from)
                                             : (name.empty() ? "" : headerText(name) + " ") + headerText(mail.from.substr(lt))) +
         "\r\n";
    if (!mail.to.empty())
        m += "To: " + joinAddresses(mail.to) + "\r\n";
    if (!mail.cc.empty())
        m += "Cc: " + joinAddresses(mail.cc) + "\r\n";
    if (!mail.replyTo.empty())
        m += "Reply-To: " + mail.replyTo + "\r\n";
    m += "Subject: " + headerText(mail.subject) + "\r\n";
    m += "Message-ID: <" + std::to_string(rng()) + "." + std::to_string(std::time(nullptr)) + "@" + domain + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    std::string type = mail.contentType.empty() ? std::string("text/plain") : headerText(mail.contentType);
    if (type.find("charset") == std::string::npos)
        type += "; charset=UTF-8";
    if (mail.attachments.empty()) {
        m += "Content-Type: " + type + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n\r\n";
        m += base64Encode(mail.body, 76);
        m += "\r\n";
        return m;
    }
    // Base64 lines never hold "=_", so the boundary cannot occur inside a part.
    const std::string boundary = "=_brenvo_" + std::to_string(rng());
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\n";
    m += "Content-Type: " + type + "\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    m += base64Encode(mail.body, 76) + "\r\n";
    for (const Attachment& a : mail.attachments) {
        std::string name = headerText(a.fileName);
        std::replace(name.begin(), name.end(), '"', '\'');
        m += "--" + boundary + "\r\n";
        m += "Content-Type: " + headerText(a.contentType.empty() ? "application/octet-stream" : a.contentType) +
             "; name=\"" + name + "\"\r\n";
        m += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\n\r\n";
        m += base64Encode(a.data, 76) + "\r\n";
    }
    m += "--" + boundary + "--\r\n";
    return m;
}

} // namespace

std::vector<std::string> splitAddresses(const std::string& list) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos <= list.size()) {
        auto end = list.find_first_of(";,", pos);
        std::string a = trim(list.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (!a.empty())
            out.push_back(a);
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return out;
}

void sendMail(const MailSettings& s, const Mail& mail) {
    const bool implicitTls = s.secure && s.port == 465;
    const std::string url = std::string(implicitTls ? "smtps://" : "smtp://") + s.host + ":" + std::to_string(s.port);
    if (s.host.empty() || s.host.find_first_of("/@?# \r\n") != std::string::npos)
        throw MailError(kService, url, "Invalid SMTP host");
    if (s.port <= 0 || s.port > 65535)
        throw MailError(kService, url, "Invalid SMTP port");

    // The sender may come as "Name <address>".
    std::string fromAddress = trim(mail.from);
    if (auto lt = fromAddress.find('<'); lt != std::string::npos) {
        auto gt = fromAddress.find('>', lt);
        fromAddress = fromAddress.substr(lt + 1, gt == std::string::npos ? std::string::npos : gt - lt - 1);
    }
    checkAddress(fromAddress, url);
    std::vector<std::string> recipients;
    for (const auto* list : {&mail.to, &mail.cc, &mail.bcc})
        for (const auto& a : *list) {
            checkAddress(a, url);
            recipients.push_back(a);
        }
    if (recipients.empty())
        throw MailError(kService, url, "Nenhum destinatário");
    if (!mail.replyTo.empty())
        checkAddress(mail.replyTo, url);

    detail::curlGlobalInit();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw MailError(kService, url, "Não foi possível criar uma sessão SMTP");
    CURL* c = curl.get();
    char errbuf[CURL_ERROR_SIZE] = {0};

    Source source{composeMessage(mail, fromAddress.substr(fromAddress.find('@') + 1)), 0};
    curl_slist* rcpt = nullptr;
    for (const auto& a : recipients)
        rcpt = curl_slist_append(rcpt, ("<" + a + ">").c_str());
    std::unique_ptr<curl_slist, SlistDeleter> rcptList(rcpt);
    const std::string mailFrom = "<" + fromAddress + ">";

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(s.secure ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, s.verifyTls ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, s.verifyTls ? 2L : 0L);
    if (!s.caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, s.caFile.c_str());
    if (s.authenticate) {
        curl_easy_setopt(c, CURLOPT_USERNAME, s.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, s.password.c_str());
    }
    if (s.connectTimeout.count() > 0)
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(s.connectTimeout.count()));
    if (s.timeout.count() > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(s.timeout.count()));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &source);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(source.text.size()));

    CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        std::string reason = *errbuf ? errbuf : curl_easy_strerror(code);
        switch (code) {
        case CURLE_LOGIN_DENIED: reason = "Acesso recusado: " + reason; break;
        case CURLE_USE_SSL_FAILED: reason = "O servidor não oferece TLS: " + reason; break;
        case CURLE_OPERATION_TIMEDOUT: reason = "Tempo esgotado: " + reason; break;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST: reason = "Falha na conexão: " + reason; break;
        default: break;
        }
        throw MailError(kService, url, reason);
    }
}

int Enviar(const std::string& /*popHost*/, int /*popPort*/, const std::string& account,
           const std::string& accountPassword, const std::string& smtpHost, int smtpPort, const std::string& sender,
           const std::string& senderPassword, const std::string& replyTo, const std::string& senderName,
           const std::string& recipients, const std::string& subject, const std::string& cc, const std::string& body,
           int authenticate, int secure, const std::string& contentType, int /*reserved1*/, int /*reserved2*/) {
    MailSettings s;
    s.host = trim(smtpHost);
    s.port = smtpPort;
    s.authenticate = authenticate != 0;
    s.secure = secure != 0;
    s.user = account.empty() ? sender : account;
    s.password = accountPassword.empty() ? senderPassword : accountPassword;

    Mail m;
    m.from = senderName.empty() ? sender : senderName + " <" + sender + ">";
    m.to = splitAddresses(recipients);
    m.cc = splitAddresses(cc);
    if (trim(replyTo) != trim(sender))
        m.replyTo = trim(replyTo);
    m.subject = subject;
    m.body = body;
    m.contentType = contentType.empty() ? std::string("text/plain") : contentType;
    sendMail(s, m);
    return 0;
}

} // namespace net
