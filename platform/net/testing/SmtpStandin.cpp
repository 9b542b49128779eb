#include "platform/net/testing/SmtpStandin.h"

#include <algorithm>
#include <cctype>

#include "platform/net/Base64.h"
#include "platform/net/Http.h"

namespace net::testing {

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

std::string address(const std::string& arg) {
    auto lt = arg.find('<');
    auto gt = arg.find('>', lt == std::string::npos ? 0 : lt);
    if (lt == std::string::npos || gt == std::string::npos)
        return arg;
    return arg.substr(lt + 1, gt - lt - 1);
}

} // namespace

namespace {

// The value of a header in a block of header lines, its folded lines joined; empty when absent.
std::string headerOf(const std::string& block, const std::string& name) {
    std::size_t pos = 0;
    while (pos < block.size()) {
        auto end = block.find("\r\n", pos);
        if (end == std::string::npos)
            end = block.size();
        std::string line = block.substr(pos, end - pos);
        if (line.empty())
            break;
        pos = end + 2;
        auto colon = line.find(':');
        if (colon == std::string::npos || upper(line.substr(0, colon)) != upper(name))
            continue;
        std::string value = line.substr(colon + 1);
        while (pos < block.size() && (block[pos] == ' ' || block[pos] == '\t')) {
            end = block.find("\r\n", pos);
            if (end == std::string::npos)
                end = block.size();
            value += block.substr(pos, end - pos);
            pos = end + 2;
        }
        value.erase(0, value.find_first_not_of(' '));
        return value;
    }
    return {};
}

// A parameter (boundary, filename, name) of a header value: quotes removed, the UTF-8
// form of RFC 2231 decoded.
std::string parameterOf(const std::string& value, const std::string& name) {
    const std::string u = upper(value);
    if (auto p = u.find(upper(name) + "*="); p != std::string::npos) {
        std::string v = value.substr(p + name.size() + 2);
        v = v.substr(0, v.find(';'));
        auto q = v.find('\'', v.find('\'') + 1);   // charset'language'
        return net::urlDecode(v.substr(q == std::string::npos ? 0 : q + 1));
    }
    auto p = u.find(upper(name) + "=");
    if (p == std::string::npos)
        return {};
    std::string v = value.substr(p + name.size() + 1);
    if (!v.empty() && v[0] == '"')
        return v.substr(1, v.find('"', 1) - 1);
    return v.substr(0, v.find(';'));
}

ReceivedPart partOf(const std::string& text) {
    auto sep = text.find("\r\n\r\n");
    std::string headers = sep == std::string::npos ? text : text.substr(0, sep);
    std::string raw = sep == std::string::npos ? std::string() : text.substr(sep + 4);
    ReceivedPart p;
    p.contentType = headerOf(headers, "Content-Type");
    p.fileName = parameterOf(headerOf(headers, "Content-Disposition"), "filename");
    p.data = upper(headerOf(headers, "Content-Transfer-Encoding")) == "BASE64" ? net::base64Decode(raw) : raw;
    return p;
}

} // namespace

std::string ReceivedMail::header(const std::string& name) const { return headerOf(data, name); }

std::string ReceivedMail::decodedHeader(const std::string& name) const {
    // Encoded words in base64 ("B"), the blanks between two of them dropped.
    std::string raw = header(name), out;
    std::size_t pos = 0;
    bool afterWord = false;
    while (pos < raw.size()) {
        auto start = raw.find("=?", pos);
        auto q1 = start == std::string::npos ? start : raw.find('?', start + 2);
        auto q2 = q1 == std::string::npos ? q1 : raw.find('?', q1 + 1);
        auto end = q2 == std::string::npos ? q2 : raw.find("?=", q2 + 1);
        if (end == std::string::npos || upper(raw.substr(q1 + 1, q2 - q1 - 1)) != "B") {
            out += raw.substr(pos);
            break;
        }
        std::string between = raw.substr(pos, start - pos);
        if (!(afterWord && between.find_first_not_of(" \t") == std::string::npos))
            out += between;
        out += net::base64Decode(raw.substr(q2 + 1, end - q2 - 1));
        afterWord = true;
        pos = end + 2;
    }
    return out;
}

std::vector<ReceivedPart> ReceivedMail::parts() const {
    std::string boundary = parameterOf(header("Content-Type"), "boundary");
    if (boundary.empty() || upper(header("Content-Type")).find("MULTIPART/") != 0)
        return {};
    std::vector<ReceivedPart> out;
    const std::string mark = "--" + boundary;
    auto pos = data.find(mark);
    while (pos != std::string::npos) {
        pos += mark.size();
        if (data.compare(pos, 2, "--") == 0)
            break;
        pos = data.find("\r\n", pos);
        if (pos == std::string::npos)
            break;
        pos += 2;
        auto next = data.find("\r\n" + mark, pos);
        if (next == std::string::npos)
            break;
        out.push_back(partOf(data.substr(pos, next - pos)));
        pos = next + 2;
    }
    return out;
}

std::vector<ReceivedPart> ReceivedMail::attachments() const {
    std::vector<ReceivedPart> out;
    for (auto& p : parts())
        if (!p.fileName.empty())
            out.push_back(p);
    return out;
}

std::string ReceivedMail::body() const {
    auto all = parts();
    if (!all.empty())
        return all.front().data;
    auto sep = data.find("\r\n\r\n");
    std::string raw = sep == std::string::npos ? std::string() : data.substr(sep + 4);
    if (upper(header("Content-Transfer-Encoding")) == "BASE64")
        return net::base64Decode(raw);
    return raw;
}

SmtpStandin::SmtpStandin() : server_([this](Connection& c) { session(c); }) {}

void SmtpStandin::refuseRecipient(const std::string& address) {
    std::lock_guard lock(mutex_);
    refused_.push_back(address);
}

void SmtpStandin::refuseLogin(bool refuse) {
    std::lock_guard lock(mutex_);
    refuseLogin_ = refuse;
}

std::vector<ReceivedMail> SmtpStandin::mails() const {
    std::lock_guard lock(mutex_);
    return mails_;
}

std::vector<std::string> SmtpStandin::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

void SmtpStandin::session(Connection& c) {
    ReceivedMail mail;
    std::string authUser, authPassword;
    if (!c.write("220 standin ESMTP\r\n"))
        return;
    std::string line;
    while (c.readLine(line)) {
        {
            std::lock_guard lock(mutex_);
            commands_.push_back(line);
        }
        std::string verb = upper(line.substr(0, line.find(' ')));
        std::string arg = line.find(' ') == std::string::npos ? std::string() : line.substr(line.find(' ') + 1);
        if (verb == "EHLO") {
            c.write("250-standin\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n");
        } else if (verb == "HELO") {
            c.write("250 standin\r\n");
        } else if (verb == "AUTH") {
            bool refuse;
            {
                std::lock_guard lock(mutex_);
                refuse = refuseLogin_;
            }
            std::string mech = upper(arg.substr(0, arg.find(' ')));
            std::string initial = arg.find(' ') == std::string::npos ? std::string() : arg.substr(arg.find(' ') + 1);
            if (mech == "PLAIN") {
                if (initial.empty()) {
                    c.write("334 \r\n");
                    if (!c.readLine(initial))
                        return;
                }
                std::string decoded = net::base64Decode(initial);
                auto a = decoded.find('\0');
                auto b = decoded.find('\0', a + 1);
                if (a != std::string::npos && b != std::string::npos) {
                    authUser = decoded.substr(a + 1, b - a - 1);
                    authPassword = decoded.substr(b + 1);
                }
            } else if (mech == "LOGIN") {
                std::string u, p;
                if (initial.empty()) {
                    c.write("334 VXNlcm5hbWU6\r\n");
                    if (!c.readLine(u))
                        return;
                } else {
                    u = initial;
                }
                c.write("334 UGFzc3dvcmQ6\r\n");
                if (!c.readLine(p))
                    return;
                authUser = net::base64Decode(u);
                authPassword = net::base64Decode(p);
            } else {
                c.write("504 unknown mechanism\r\n");
                continue;
            }
            c.write(refuse ? "535 authentication failed\r\n" : "235 ok\r\n");
        } else if (verb == "MAIL") {
            mail = ReceivedMail{};
            mail.from = address(arg);
            mail.authUser = authUser;
            mail.authPassword = authPassword;
            c.write("250 ok\r\n");
        } else if (verb == "RCPT") {
            std::string to = address(arg);
            bool refuse;
            {
                std::lock_guard lock(mutex_);
                refuse = std::find(refused_.begin(), refused_.end(), to) != refused_.end();
            }
            if (refuse) {
                c.write("550 no such user\r\n");
            } else {
                mail.recipients.push_back(to);
                c.write("250 ok\r\n");
            }
        } else if (verb == "DATA") {
            c.write("354 go ahead\r\n");
            std::string data;
            if (!c.readUntil("\r\n.\r\n", data))
                return;
            data.erase(data.size() - 3);  // ".\r\n"
            std::string unstuffed;
            std::size_t pos = 0;
            while (pos < data.size()) {
                auto end = data.find("\r\n", pos);
                end = end == std::string::npos ? data.size() : end + 2;
                std::string l = data.substr(pos, end - pos);
                if (!l.empty() && l[0] == '.')
                    l.erase(0, 1);
                unstuffed += l;
                pos = end;
            }
            mail.data = unstuffed;
            {
                std::lock_guard lock(mutex_);
                mails_.push_back(mail);
            }
            c.write("250 queued\r\n");
        } else if (verb == "RSET") {
            mail = ReceivedMail{};
            c.write("250 ok\r\n");
        } else if (verb == "NOOP") {
            c.write("250 ok\r\n");
        } else if (verb == "QUIT") {
            c.write("221 bye\r\n");
            return;
        } else {
            c.write("502 not implemented\r\n");
        }
    }
}

} // namespace net::testing
