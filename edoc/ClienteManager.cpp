/*
 * Builds every request to the e-document manager and turns its transport failures into
 * ErroComunicacao. configurar has to run first, because enviar refuses to work without a base
 * address. get, post and postTexto set only method, address and body; enviar adds headers, login
 * and time limits, sends, and stores the reply's cookies for the next call. baixar bypasses
 * enviar, as it receives a complete address and sends the reply to a file; it sends the stored
 * cookies but takes none from the reply.
 */
#include "edoc/ClienteManager.h"

#include "platform/files/Settings.h"
#include "platform/net/Address.h"
#include "platform/net/Errors.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace edoc {

namespace {

const char* const kSecao = "Software\\Varquel\\Brenvo";

// Reads a time limit without ever letting a settings problem stop the constructor: a
// std::exception while reading gives the default. Zero and negative values do too, so 0 with a
// default of 120 gives 120 seconds.
std::chrono::milliseconds segundos(const char* nome, int padrao) {
    int s = padrao;
    try {
        files::Settings cfg;
        s = cfg.readInteger(kSecao, nome, padrao);
    } catch (const std::exception&) {
        s = padrao;
    }
    return std::chrono::seconds(s > 0 ? s : padrao);
}

// Changes blanks only: "a b" becomes "a%20b" and text that is already encoded passes untouched.
// Other characters that need encoding are the caller's task.
std::string semBrancos(const std::string& s) {
    std::string r;
    for (char c : s) r += c == ' ' ? std::string("%20") : std::string(1, c);
    return r;
}

} // namespace

ClienteManager::ClienteManager()
    : conexao_(segundos("ManagerEdocTempoConexao", 10)), resposta_(segundos("ManagerEdocTempoResposta", 120)) {}

void ClienteManager::configurar(const ConexaoManager& c) {
    serverURL_ = "http://" + c.host + ":" + c.porta;
    // One cookie, ManagerAPIWeb, whose value is itself a list of "name=value" pairs joined by "&".
    // The closing ";" lets cookie() append further cookies directly behind it.
    cookie_ = "ManagerAPIWeb=cnpj=" + c.cnpj + "&grupo=" + c.grupo + "&usuario=" + c.usuario + "&senha=" + c.senha + ";";
    delimitador_ = c.delimitador;
}

std::string ClienteManager::cookie() const {
    std::string c = cookie_;
    for (const auto& [nome, valor] : cookiesRecebidos_) c += " " + nome + "=" + valor + ";";
    return c;
}

// "Set-Cookie: name=value; attributes": the pair is kept (replacing one of the same name);
// an empty value or a past expiry drops it.
void ClienteManager::guardarCookies(const net::Response& resposta) const {
    for (const auto& h : resposta.headers) {
        // HTTP header names have no fixed letter case, hence the comparison in upper case.
        if (rtl::upper(h.name) != "SET-COOKIE") continue;
        std::string par = h.value.substr(0, h.value.find(';'));
        // Split at the first "=", so a value may contain further ones: "a=b=c" gives the name "a"
        // and the value "b=c".
        size_t igual = par.find('=');
        if (igual == std::string::npos) continue;
        std::string nome = rtl::trim(par.substr(0, igual)), valor = rtl::trim(par.substr(igual + 1));
        if (nome.empty()) continue;
        std::string atributos = rtl::upper(h.value);
        bool apagar = valor.empty() || atributos.find("MAX-AGE=0") != std::string::npos ||
                      atributos.find("EXPIRES=THU, 01 JAN 1970") != std::string::npos;
        // Erased before the append, so a name is held at most once; for a cookie to be dropped
        // this is the whole work.
        std::erase_if(cookiesRecebidos_, [&](const auto& c) { return c.first == nome; });
        if (!apagar) cookiesRecebidos_.emplace_back(nome, valor);
    }
}

// Takes effect from the next request on, since both limits are copied into each request as it is
// built.
void ClienteManager::setTempos(std::chrono::milliseconds conexao, std::chrono::milliseconds resposta) {
    conexao_ = conexao;
    resposta_ = resposta;
}

std::string ClienteManager::get(const std::string& caminho) const {
    net::Request r;
    r.method = net::Method::Get;
    r.url = serverURL_ + semBrancos(caminho);
    r.contentType = "text/html";
    return enviar(std::move(r));
}

std::string ClienteManager::post(const std::string& caminho, const Campos& campos) const {
    net::Request r;
    r.method = net::Method::Post;
    r.url = serverURL_ + semBrancos(caminho);
    std::string corpo;
    // The pairs a=1 and b=2 give "a=1&b=2"; an empty list gives an empty body. Nothing is encoded
    // here, so a value holding "&" or "=" must arrive encoded.
    for (const auto& [nome, valor] : campos) {
        if (!corpo.empty()) corpo += '&';
        corpo += nome + "=" + valor;
    }
    // The manager's client declares every body as "text/html" (also the form lines).
    r.body = corpo;
    r.contentType = "text/html";
    return enviar(std::move(r));
}

std::string ClienteManager::postTexto(const std::string& caminho, const std::string& corpo) const {
    net::Request r;
    r.method = net::Method::Post;
    r.url = serverURL_ + semBrancos(caminho);
    r.body = corpo;
    r.contentType = "text/html";
    return enviar(std::move(r));
}

void ClienteManager::baixar(const std::string& endereco, const std::string& arquivo) const {
    const std::string e = rtl::trim(endereco);
    if (e.find("://") == std::string::npos)
        throw ErroComunicacao("O Manager eDoc não devolveu o endereço do documento: " + e.substr(0, 200), false);
    // only the manager's own server is asked: it gets the login as every call does
    if (!net::sameServer(serverURL_, e))
        throw ErroComunicacao("O Manager eDoc indicou um endereço de documento que não é o seu: " + e.substr(0, 200), false);
    net::Request r;
    r.method = net::Method::Get;
    // The address is used as received, without the base address and without replacing blanks.
    r.url = e;
    r.service = "Manager eDoc";
    r.cookie = cookie();
    r.downloadTo = arquivo;
    r.connectTimeout = conexao_;
    r.timeout = resposta_;
    try {
        http_.send(std::move(r));
    } catch (const net::ConnectError&) {
        throw ErroComunicacao("Não foi possível baixar o documento de " + e + ".", true);
    } catch (const net::NetError& x) {
        throw ErroComunicacao("Falha ao baixar o documento de " + e + " (" + x.reason() + ").", true);
    }
}

std::string ClienteManager::enviar(net::Request r) const {
    // Stops before any network access when configurar has not run.
    if (serverURL_.empty())
        throw ErroComunicacao("Os parâmetros de conexão com o Manager eDoc não estão configurados.", true, true);
    r.service = "Manager eDoc";
    r.accept = "*/*";
    r.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    r.headers.push_back({"Content-Encoding", "UFT-8"});
    r.headers.push_back({"Content-Language", "pt-br"});
    r.cookie = cookie();
    r.connectTimeout = conexao_;
    r.timeout = resposta_;
    // Handlers are tried in order, so NetError stands last and takes what the more specific ones
    // above it left.
    try {
        // When send throws, guardarCookies is skipped, so cookies are taken only from replies that
        // were returned normally.
        net::Response resposta = http_.send(std::move(r));
        guardarCookies(resposta);
        return resposta.body;
    } catch (const net::ConnectError&) {
        throw ErroComunicacao("Não foi possível conectar ao Manager eDoc em " + serverURL_ + ".", true, true);
    } catch (const net::TimeoutError&) {
        throw ErroComunicacao("O Manager eDoc não respondeu em " +
                                  rtl::intToStr(std::chrono::duration_cast<std::chrono::seconds>(resposta_).count()) +
                                  " segundo(s).",
                              true);
    } catch (const net::HttpError& e) {
        // Quotes at most 300 bytes of the error page, to keep the message readable; with an empty
        // body the sentence just ends in a period.
        std::string corpo = e.body().substr(0, 300);
        throw ErroComunicacao("O Manager eDoc respondeu com o erro HTTP " + rtl::intToStr(e.status()) +
                                  (corpo.empty() ? std::string(".") : ": " + corpo),
                              false);
    } catch (const net::NetError& e) {
        throw ErroComunicacao("A resposta do Manager eDoc veio incompleta ou inválida (" + e.reason() + ").", true);
    }
}

} // namespace edoc
