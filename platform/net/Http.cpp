#include "platform/net/Http.h"

#include <cerrno>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>

#include "platform/net/Ascii.h"
#include "platform/net/Curl.h"

namespace net {

namespace {

using detail::CurlDeleter;
using detail::iequals;
using detail::MimeDeleter;
using detail::SlistDeleter;

std::string trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// A byte that would end the header line or cut the text short where it is handed on.
bool breaksHeader(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

// A header name is a token: one header, nothing more (no ':' to start a value of its own).
bool isHeaderName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) || (c != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
    });
}

struct Transfer {
    std::string* body = nullptr;
    std::FILE* file = nullptr;
    std::vector<Header>* headers = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->file)
        return std::fwrite(data, 1, n, t->file);
    t->body->append(data, n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        t->headers->clear();  // a new reply (after a redirect or 100 Continue)
        return n;
    }
    auto colon = line.find(':');
    if (colon != std::string::npos)
        t->headers->push_back({trim(line.substr(0, colon)), trim(line.substr(colon + 1))});
    return n;
}

[[noreturn]] void raiseCurl(CURLcode code, long osErrno, const char* detail, const Request& r, const std::string& url) {
    const std::string reason = detail::transferFailure(code, detail);
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        if (osErrno == ECONNREFUSED) throw RefusedError(r.service, url, reason);
        throw ConnectError(r.service, url, reason);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        throw ConnectError(r.service, url, reason);
    case CURLE_OPERATION_TIMEDOUT:
        throw TimeoutError(r.service, url, reason);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        throw TlsError(r.service, url, reason);
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_UNSUPPORTED_PROTOCOL:  // the scheme is checked before: here the reply's HTTP version
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_RECV_ERROR:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        throw ReplyError(r.service, url, reason);
    default:
        throw NetError(r.service, url, reason);
    }
}

void checkHeaderText(const Request& r, const std::string& what, const std::string& value) {
    if (breaksHeader(value))
        throw NetError(r.service, r.url, "Quebra de linha ou NUL em " + what);
}

} // namespace

const char* methodName(Method m) {
    switch (m) {
    case Method::Get: return "GET";
    case Method::Post: return "POST";
    case Method::Put: return "PUT";
    case Method::Delete: return "DELETE";
    case Method::Patch: return "PATCH";
    }
    return "GET";
}

std::string Response::header(const std::string& name) const {
    for (const auto& h : headers)
        if (iequals(h.name, name))
            return h.value;
    return {};
}

namespace {
// libcurl's escapes take at most 8 MB at a call; whole texts go piece by piece.
constexpr std::size_t kEscapeChunk = 1 << 20;
struct CurlFree {
    void operator()(char* p) const { curl_free(p); }
};
} // namespace

std::string urlEncode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i += kEscapeChunk) {
        std::size_t n = std::min(kEscapeChunk, text.size() - i);
        std::unique_ptr<char, CurlFree> e(curl_easy_escape(nullptr, text.data() + i, int(n)));
        if (!e)
            throw std::bad_alloc();
        out += e.get();
    }
    return out;
}

bool isDotSegment(const std::string& text) { return text == "." || text == ".."; }

std::string urlDecode(const std::string& text) {
    // A form's "+" is a blank; "%2B" stays a plus sign, as it is unescaped afterwards.
    std::string plain = text;
    std::replace(plain.begin(), plain.end(), '+', ' ');
    std::string out;
    out.reserve(plain.size());
    for (std::size_t i = 0; i < plain.size();) {
        // A piece never ends inside an escape.
        std::size_t n = std::min(kEscapeChunk, plain.size() - i);
        if (i + n < plain.size())
            for (std::size_t k = 1; k <= 2 && n > k; ++k)
                if (plain[i + n - k] == '%') {
                    n -= k;
                    break;
                }
        int length = 0;
        std::unique_ptr<char, CurlFree> d(curl_easy_unescape(nullptr, plain.data() + i, int(n), &length));
        if (!d)
            throw std::bad_alloc();
        out.append(d.get(), std::size_t(length));
        i += n;
    }
    return out;
}

std::string formEncode(const std::vector<Field>& fields) {
    std::string out;
    for (const auto& f : fields) {
        if (!out.empty())
            out += '&';
        out += urlEncode(f.name) + '=' + urlEncode(f.value);
    }
    return out;
}

std::string withQuery(const std::string& url, const std::vector<Field>& fields) {
    if (fields.empty())
        return url;
    return url + (url.find('?') == std::string::npos ? '?' : '&') + formEncode(fields);
}

Response send(const Request& request) { return HttpClient().send(request); }

Response HttpClient::send(Request r) const {
    if (hooks_.beforeSend)
        hooks_.beforeSend(r);

    const std::string url = withQuery(r.url, r.query);
    if (r.form.size() > 0) {
        r.body = formEncode(r.form);
        if (r.contentType.empty())
            r.contentType = "application/x-www-form-urlencoded";
    }

    CallRecord record;
    record.service = r.service;
    record.method = r.method;
    record.url = redactUrl(url);
    record.requestBody = r.body;
    const auto started = std::chrono::steady_clock::now();

    auto finish = [&](const std::string& error) {
        record.error = error;
        record.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        if (hooks_.log)
            hooks_.log(record);
    };

    Response response;
    try {
        for (const auto& h : r.headers) {
            if (!isHeaderName(h.name))
                throw NetError(r.service, r.url, "Nome de cabeçalho inválido: somente letras, algarismos e !#$%&'*+-.^_`|~");
            checkHeaderText(r, "cabeçalho " + h.name, h.value);
        }
        checkHeaderText(r, "cookie", r.cookie);
        checkHeaderText(r, "token", r.bearerToken);
        checkHeaderText(r, "tipo de conteúdo", r.contentType);
        checkHeaderText(r, "agente do usuário", r.userAgent);
        checkHeaderText(r, "accept", r.accept);

        std::string scheme = url.substr(0, url.find("://"));
        std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        if (url.find("://") == std::string::npos || (scheme != "http" && scheme != "https"))
            throw NetError(r.service, url, "Não é um endereço HTTP");

        detail::curlGlobalInit();
        std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
        if (!curl)
            throw NetError(r.service, url, "Não foi possível criar uma sessão HTTP");
        CURL* c = curl.get();
        char errbuf[CURL_ERROR_SIZE] = {0};

        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
        curl_easy_setopt(c, CURLOPT_PROXY, r.proxy.c_str());
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, r.verifyTls ? 1L : 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, r.verifyTls ? 2L : 0L);
        if (!r.caFile.empty())
            curl_easy_setopt(c, CURLOPT_CAINFO, r.caFile.c_str());
        if (r.connectTimeout.count() > 0)
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(r.connectTimeout.count()));
        if (r.timeout.count() > 0)
            curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(r.timeout.count()));
        if (r.idleTimeout.count() > 0) {
            curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(r.idleTimeout.count()));
        }
        if (!r.user.empty() || !r.password.empty()) {
            curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
            curl_easy_setopt(c, CURLOPT_USERNAME, r.user.c_str());
            curl_easy_setopt(c, CURLOPT_PASSWORD, r.password.c_str());
        }
        if (!r.userAgent.empty())
            curl_easy_setopt(c, CURLOPT_USERAGENT, r.userAgent.c_str());

        curl_slist* list = nullptr;
        auto add = [&](const std::string& line) { list = curl_slist_append(list, line.c_str()); };
        add("Expect:");
        if (!r.accept.empty())
            add("Accept: " + r.accept);
        if (!r.contentType.empty() && r.multipart.empty())
            add("Content-Type: " + r.contentType);
        if (!r.cookie.empty())
            add("Cookie: " + r.cookie);
        if (!r.bearerToken.empty())
            add("Authorization: Bearer " + r.bearerToken);
        for (const auto& h : r.headers)
            add(h.name + ": " + h.value);
        std::unique_ptr<curl_slist, SlistDeleter> headerList(list);
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);

        std::unique_ptr<curl_mime, MimeDeleter> mime;
        if (!r.multipart.empty()) {
            mime.reset(curl_mime_init(c));
            for (const auto& p : r.multipart) {
                curl_mimepart* part = curl_mime_addpart(mime.get());
                curl_mime_name(part, p.name.c_str());
                if (!p.filePath.empty()) {
                    if (curl_mime_filedata(part, p.filePath.c_str()) != CURLE_OK)
                        throw NetError(r.service, url, "Não foi possível ler o arquivo " + p.filePath);
                } else {
                    curl_mime_data(part, p.data.data(), p.data.size());
                }
                if (!p.fileName.empty())
                    curl_mime_filename(part, p.fileName.c_str());
                if (!p.contentType.empty())
                    curl_mime_type(part, p.contentType.c_str());
            }
            curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
            if (r.method != Method::Post)
                curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, methodName(r.method));
        } else if (r.method == Method::Get) {
            curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        } else {
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.body.data());
            if (r.method != Method::Post)
                curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, methodName(r.method));
        }

        Transfer transfer;
        transfer.body = &response.body;
        transfer.headers = &response.headers;
        std::filesystem::path partial;
        if (!r.downloadTo.empty()) {
            partial = r.downloadTo + ".part";
            transfer.file = std::fopen(partial.c_str(), "wb");
            if (!transfer.file)
                throw NetError(r.service, url, "Não foi possível gravar " + partial.string());
        }
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);

        CURLcode code = curl_easy_perform(c);
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        response.status = int(status);
        char* ct = nullptr;
        curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &ct);
        if (ct)
            response.contentType = ct;

        if (transfer.file) {
            bool closed = std::fclose(transfer.file) == 0;
            std::error_code ec;
            bool ok = code == CURLE_OK && closed &&
                      (r.errorFromStatus <= 0 || response.status < r.errorFromStatus);
            if (ok) {
                std::filesystem::rename(partial, r.downloadTo, ec);
                if (ec)
                    throw NetError(r.service, url, "Não foi possível gravar " + r.downloadTo + " (" + ec.message() + ")");
            } else {
                std::filesystem::remove(partial, ec);
                if (code == CURLE_OK && !closed)
                    throw NetError(r.service, url, "Não foi possível gravar " + r.downloadTo);
            }
        }
        if (code != CURLE_OK) {
            long osErrno = 0;
            curl_easy_getinfo(c, CURLINFO_OS_ERRNO, &osErrno);
            raiseCurl(code, osErrno, errbuf, r, url);
        }

        record.status = response.status;
        if (hooks_.afterReceive)
            hooks_.afterReceive(r, response);
        record.responseBody = response.body;
        if (r.errorFromStatus > 0 && response.status >= r.errorFromStatus)
            throw HttpError(r.service, url, response.status, response.body);
    } catch (const std::exception& e) {
        finish(e.what());
        throw;
    }
    finish({});
    return response;
}

} // namespace net
