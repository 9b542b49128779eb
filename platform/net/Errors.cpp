/*
 * Builds the messages and fields of the network exceptions, and wraps libcurl's set-up and error
 * codes for the transfers. HttpError and SoapFault both go through a NetError constructor, which
 * masks the address with redactUrl before storing it; the first has its message composed, the
 * second supplies its own. transferFailure is separate from these classes and only turns a curl
 * code into text.
 */
#include "platform/net/Errors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace net {

namespace {

// Gives "service: reason (url)"; an empty service or url drops out together with its punctuation.
std::string compose(const std::string& service, const std::string& url, const std::string& reason) {
    std::string m = service.empty() ? std::string() : service + ": ";
    m += reason;
    if (!url.empty())
        m += " (" + url + ")";
    return m;
}

// Matches parts of the name in lower case, so "access_token" and "ApiKey" count, and so does
// "keyword", whose value is then masked too.
bool secretName(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static constexpr std::array<std::string_view, 12> words = {
        "token", "senha", "password", "passwd", "pwd", "secret", "key", "auth", "signature", "sig",
        "credential", "session"};
    for (auto w : words)
        if (n.find(w) != std::string::npos)
            return true;
    return false;
}

} // namespace

// Masks what stands before "@" and the values of parameters that secretName picks, keeping the
// rest as written: "u:p@host/x?id=7&token=abc" becomes "***@host/x?id=7&token=***".
std::string redactUrl(const std::string& url) {
    std::string out = url;
    // user:password@ in the authority
    auto scheme = out.find("://");
    std::size_t authStart = scheme == std::string::npos ? 0 : scheme + 3;
    std::size_t authEnd = out.find_first_of("/?#", authStart);
    if (authEnd == std::string::npos)
        authEnd = out.size();
    // Takes the last "@" of the authority, so a password that contains one is masked whole. When
    // authEnd is 0 the subtraction wraps and the search covers the entire text; the range test
    // below then rejects whatever it found.
    auto at = out.rfind('@', authEnd - 1);
    if (at != std::string::npos && at >= authStart && at < authEnd)
        out.replace(authStart, at - authStart, "***");

    auto q = out.find('?');
    if (q == std::string::npos)
        return out;
    // The fragment is split off so that masking the last parameter does not swallow it:
    // "?token=x#top" gives "?token=***#top".
    auto hash = out.find('#', q);
    std::string query = out.substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1);
    std::string rest = hash == std::string::npos ? std::string() : out.substr(hash);
    std::string result;
    std::size_t pos = 0;
    // The comparison includes the end so that a query closing with "&" yields its last, empty pair
    // and keeps the separator: "a=1&" comes out unchanged.
    while (pos <= query.size()) {
        auto amp = query.find('&', pos);
        std::string pair = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        auto eq = pair.find('=');
        if (eq != std::string::npos && secretName(std::string_view(pair).substr(0, eq)))
            pair = pair.substr(0, eq + 1) + "***";
        // Testing pos as well covers a query that begins with "&", where result is still empty at
        // the second pair but the separator is due.
        if (!result.empty() || pos > 0)
            result += '&';
        result += pair;
        if (amp == std::string::npos)
            break;
        pos = amp + 1;
    }
    return out.substr(0, q + 1) + result + rest;
}

// The base class is built first, while service and reason still hold their text; the moves into
// the fields come after it. url is only read, so it can serve both calls.
NetError::NetError(std::string service, std::string url, std::string reason)
    : rtl::Exception(compose(service, redactUrl(url), reason)), service_(std::move(service)),
      url_(redactUrl(url)), reason_(std::move(reason)) {}

// Uses message as given, without compose, so the service and the address are not added to it.
NetError::NetError(std::string service, std::string url, std::string reason, std::string message)
    : rtl::Exception(message), service_(std::move(service)), url_(redactUrl(url)), reason_(std::move(reason)) {}

// The message carries the status, as in "O servidor respondeu com o status HTTP 503", but not the
// body, which is kept in body_.
HttpError::HttpError(std::string service, std::string url, int status, std::string body)
    : NetError(std::move(service), std::move(url), "O servidor respondeu com o status HTTP " + std::to_string(status)),
      status_(status),
      body_(std::move(body)) {}

// The message is faultString alone, while the reason joins both parts: code "Server" and string
// "X" give "SOAP fault Server: X". The base receives copies, which is why the strings can still be
// moved into the fields afterwards.
SoapFault::SoapFault(std::string service, std::string url, std::string faultCode, std::string faultString,
                     std::string faultActor, std::string detail)
    : NetError(std::move(service), std::move(url), "SOAP fault " + faultCode + ": " + faultString, faultString),
      faultCode_(std::move(faultCode)), faultString_(std::move(faultString)), faultActor_(std::move(faultActor)),
      detail_(std::move(detail)) {}

} // namespace net

#include <curl/curl.h>

#include <mutex>

#include "platform/net/Curl.h"

namespace net::detail {

void curlGlobalInit() {
    // Threads that arrive together wait until the first has finished the set-up; later calls
    // return at once. It can therefore be called before every transfer.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

// Returns string literals, so the pointer stays valid for the whole run. A code without a case of
// its own gets the general sentence at the end, never null.
const char* portuguese(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_CONNECT: return "Falha na conexão: não foi possível conectar ao servidor";
    case CURLE_COULDNT_RESOLVE_HOST: return "Falha na conexão: o nome do servidor não foi encontrado";
    case CURLE_COULDNT_RESOLVE_PROXY: return "Falha na conexão: o nome do proxy não foi encontrado";
    case CURLE_OPERATION_TIMEDOUT: return "Tempo esgotado: o servidor não respondeu a tempo";
    case CURLE_SSL_CONNECT_ERROR: return "Falha na conexão segura (TLS) com o servidor";
    case CURLE_PEER_FAILED_VERIFICATION: return "Falha na conexão segura (TLS): o certificado do servidor não foi aceito";
    case CURLE_SSL_CERTPROBLEM: return "Falha na conexão segura (TLS): o certificado do cliente não pôde ser usado";
    case CURLE_SSL_CIPHER: return "Falha na conexão segura (TLS): nenhuma cifra em comum com o servidor";
    case CURLE_SSL_CACERT_BADFILE:
        return "Falha na conexão segura (TLS): o arquivo de certificados de autoridade não pôde ser lido";
    case CURLE_SSL_ISSUER_ERROR:
        return "Falha na conexão segura (TLS): o emissor do certificado do servidor não foi aceito";
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return "Falha na conexão segura (TLS): a chave do servidor não é a esperada";
    case CURLE_SSL_INVALIDCERTSTATUS:
        return "Falha na conexão segura (TLS): a situação do certificado do servidor é inválida";
    case CURLE_SSL_ENGINE_INITFAILED:
        return "Falha na conexão segura (TLS): o mecanismo de criptografia não pôde ser iniciado";
    case CURLE_USE_SSL_FAILED: return "Falha na conexão segura (TLS): o servidor não oferece conexão segura";
    case CURLE_PARTIAL_FILE: return "Resposta incompleta: a conexão caiu antes do fim da resposta";
    case CURLE_GOT_NOTHING: return "Resposta vazia: o servidor fechou a conexão sem responder";
    // These five codes share one sentence; the reason that transferFailure adds in parentheses
    // tells them apart.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return "Resposta mal formada: o servidor respondeu fora do protocolo";
    case CURLE_RECV_ERROR: return "Falha na conexão: erro ao receber a resposta do servidor";
    case CURLE_SEND_ERROR: return "Falha na conexão: erro ao enviar os dados ao servidor";
    case CURLE_LOGIN_DENIED: return "Acesso recusado: o servidor não aceitou o usuário ou a senha";
    case CURLE_URL_MALFORMAT: return "Endereço mal formado";
    case CURLE_TOO_MANY_REDIRECTS: return "O servidor redirecionou a chamada vezes demais";
    case CURLE_WRITE_ERROR: return "Não foi possível gravar a resposta recebida";
    case CURLE_READ_ERROR: return "Não foi possível ler os dados a enviar";
    case CURLE_FILESIZE_EXCEEDED: return "A resposta excede o tamanho permitido";
    case CURLE_OUT_OF_MEMORY: return "Memória insuficiente para a chamada";
    case CURLE_ABORTED_BY_CALLBACK: return "A chamada foi interrompida";
    default: return "Falha na comunicação com o servidor";
    }
}

} // namespace

std::string transferFailure(CURLcode code, const char* detail) {
    // The transfer's own buffer is preferred as the more specific text. curl can leave it empty,
    // and detail may be null; in both cases curl's fixed text for the code takes its place, so the
    // parentheses are not left empty.
    const std::string reason = detail && *detail ? detail : curl_easy_strerror(code);
    return std::string(portuguese(code)) + " (" + reason + ")";
}

} // namespace net::detail
