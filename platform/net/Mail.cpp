#include "platform/net/Mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <new>
#include <random>

#include "platform/net/Base64.h"
#include "platform/net/Curl.h"
#include "platform/net/Http.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TimeZone.h"

namespace net {

namespace {

using detail::CurlDeleter;
using detail::MimeDeleter;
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

std::string oneLine(std::string s) {
    std::replace_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return s;
}

// RFC 2047 encoded words of at most 75 characters, each of whole UTF-8 characters, the
// header folded between them.
std::string encodedWords(const std::string& s) {
    constexpr std::size_t kBytes = 45;   // 60 base64 characters
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = std::min(kBytes, s.size() - i);
        std::size_t whole = n;
        while (whole > 0 && i + whole < s.size() && (static_cast<unsigned char>(s[i + whole]) & 0xC0) == 0x80)
            --whole;
        if (whole > 0)
            n = whole;
        out += (out.empty() ? "" : "\r\n ") + std::string("=?UTF-8?B?") + base64Encode(s.substr(i, n)) + "?=";
        i += n;
    }
    return out;
}

// Free header text (the subject) on one line; non-ASCII text, or text a reader would take
// for encoded words, as encoded words.
std::string headerText(const std::string& text) {
    std::string s = oneLine(text);
    if (ascii(s) && s.find("=?") == std::string::npos)
        return s;
    return encodedWords(s);
}

// The display name before an address: an atom sequence as it is, a quoted string where it
// holds specials, encoded words where it is not ASCII.
std::string phrase(const std::string& text) {
    std::string s = oneLine(text);
    if (!ascii(s) || s.find("=?") != std::string::npos)
        return encodedWords(s);
    if (s.find_first_of("()<>[]:;@\\,.\"") == std::string::npos)
        return s;
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            q += '\\';
        q += c;
    }
    return q + "\"";
}

// A media type as given when it is printable ASCII on one line, else `fallback`.
std::string mediaType(const std::string& type, const char* fallback) {
    std::string t = trim(type);
    bool ok = !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
    return ok ? t : fallback;
}

// A file name as a MIME parameter: quoted when it is printable ASCII, else in RFC 2231's
// UTF-8 form.
std::string fileParameter(const char* attribute, std::string name) {
    name = oneLine(name);
    std::replace(name.begin(), name.end(), '"', '\'');
    bool plain = std::all_of(name.begin(), name.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
    if (!plain)
        return std::string(attribute) + "*=UTF-8''" + urlEncode(name);
    std::string q;
    for (char c : name) {
        if (c == '\\')
            q += '\\';
        q += c;
    }
    return std::string(attribute) + "=\"" + q + "\"";
}

void checkAddress(const std::string& a, const std::string& url) {
    bool bad = a.empty() || a.find('@') == std::string::npos ||
               std::any_of(a.begin(), a.end(), [](unsigned char c) {
                   return c <= ' ' || c == '<' || c == '>' || c == ',' || c == ';' || c == '"' || c == 0x7F;
               });
    if (bad)
        throw MailError(kService, url, "Endereço de e-mail inválido: " + headerText(a));
}

// An address list header, folded before an address that would pass the line's 78 characters.
std::string addressHeader(const std::string& name, const std::vector<std::string>& list) {
    std::string out = name + ":";
    std::size_t column = out.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i)
            out += ",";
        if (i && column + list[i].size() + 2 > 78) {
            out += "\r\n";
            column = 0;
        }
        out += " " + list[i];
        column += list[i].size() + 2;
    }
    return out;
}

// The clock's time in RFC 5322's form: English names and the zone's offset, whatever the
// locale.
std::string messageDate() {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // the workstation's clock (the plant's zone) with that zone's offset
    int y, mo, d, h, mi, s, ms;
    const rtl::DateTime agora = rtl::now();
    agora.decodeDate(y, mo, d);
    agora.decodeTime(h, mi, s, ms);
    const int offset = rtl::utcOffsetMinutes("", agora);
    const int magnitude = offset < 0 ? -offset : offset;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", kDays[agora.dayOfWeek() - 1], d,
                  kMonths[mo - 1], y, h, mi, s, offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return buf;
}

// The message's own headers; the MIME structure and its headers are libcurl's.
std::unique_ptr<curl_slist, SlistDeleter> messageHeaders(const Mail& mail, const std::string& fromAddress) {
    std::vector<std::string> h;
    h.push_back("Date: " + messageDate());
    auto lt = mail.from.find('<');
    std::string name = lt == std::string::npos ? std::string() : trim(mail.from.substr(0, lt));
    h.push_back("From: " + (name.empty() ? fromAddress : phrase(name) + " <" + fromAddress + ">"));
    if (!mail.to.empty())
        h.push_back(addressHeader("To", mail.to));
    if (!mail.cc.empty())
        h.push_back(addressHeader("Cc", mail.cc));
    if (!mail.replyTo.empty())
        h.push_back("Reply-To: " + mail.replyTo);
    h.push_back("Subject: " + headerText(mail.subject));
    std::mt19937_64 rng(std::random_device{}());
    h.push_back("Message-ID: <" + std::to_string(rng()) + "." + std::to_string(std::time(nullptr)) + "@" +
                fromAddress.substr(fromAddress.find('@') + 1) + ">");
    curl_slist* list = nullptr;
    for (const auto& line : h) {
        curl_slist* next = curl_slist_append(list, line.c_str());
        if (!next) {
            curl_slist_free_all(list);
            throw std::bad_alloc();
        }
        list = next;
    }
    return std::unique_ptr<curl_slist, SlistDeleter>(list);
}

// The body and the attachments as parts of a multipart/mixed message, each in base64.
std::unique_ptr<curl_mime, MimeDeleter> messageParts(CURL* c, const Mail& mail, const std::string& url) {
    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    if (!mime)
        throw MailError(kService, url, "Não foi possível montar a mensagem");
    auto fail = [&] { throw MailError(kService, url, "Não foi possível montar a mensagem"); };
    std::string type = mediaType(mail.contentType, "text/plain");
    if (type.find("charset") == std::string::npos)
        type += "; charset=UTF-8";
    curl_mimepart* body = curl_mime_addpart(mime.get());
    if (!body || curl_mime_data(body, mail.body.data(), mail.body.size()) != CURLE_OK ||
        curl_mime_type(body, type.c_str()) != CURLE_OK || curl_mime_encoder(body, "base64") != CURLE_OK)
        fail();
    for (const Attachment& a : mail.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        std::string partType = mediaType(a.contentType, "application/octet-stream") + "; " +
                               fileParameter("name", a.fileName);
        std::string disposition = "Content-Disposition: attachment; " + fileParameter("filename", a.fileName);
        curl_slist* headers = curl_slist_append(nullptr, disposition.c_str());
        if (!part || !headers || curl_mime_headers(part, headers, 1) != CURLE_OK) {
            curl_slist_free_all(headers);
            fail();
        }
        if (curl_mime_data(part, a.data.data(), a.data.size()) != CURLE_OK ||
            curl_mime_type(part, partType.c_str()) != CURLE_OK || curl_mime_encoder(part, "base64") != CURLE_OK)
            fail();
    }
    return mime;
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
        throw MailError(kService, url, "Servidor SMTP inválido");
    if (s.port <= 0 || s.port > 65535)
        throw MailError(kService, url, "Porta SMTP inválida");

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

    auto headers = messageHeaders(mail, fromAddress);
    auto mime = messageParts(c, mail, url);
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
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        throw MailError(kService, url, detail::transferFailure(code, errbuf));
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
