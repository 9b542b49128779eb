#include "edoc/ClienteManager.h"

#include "platform/files/Settings.h"
#include "platform/net/Errors.h"
#include "platform/rtl/Format.h"

namespace edoc {

namespace {

const char* const kSecao = "Software\\Varquel\\Brenvo";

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
    cookie_ = "ManagerAPIWeb=cnpj=" + c.cnpj + "&grupo=" + c.grupo + "&usuario=" + c.usuario + "&senha=" + c.senha + ";";
    delimitador_ = c.delimitador;
}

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
    for (const auto& [nome, valor] : campos) {
        if (!corpo.empty()) corpo += '&';
        corpo += nome + "=" + valor;
    }
    // The manager's client declares every body as "text/html" (also the form lines).
    r.body = corpo;
    r.contentType = "text/html";
    return enviar(std::move(r));
}

std::string ClienteManager::postCorpo(const std::string& caminho, const std::string& corpo) const {
    net::Request r;
    r.method = net::Method::Post;
    r.url = serverURL_ + semBrancos(caminho);
    r.body = corpo;
    r.contentType = "text/html";
    return enviar(std::move(r));
}

std::string ClienteManager::baixar(const std::string& url) const {
    // Only a web address is fetched: a reply never makes the client read a local file.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        throw ErroComunicacao("O Manager eDoc devolveu um endereço de documento inválido: " + url.substr(0, 200), false);
    net::Request r;
    r.method = net::Method::Get;
    r.url = semBrancos(url);
    // The identification (with the password) goes only to the manager's own address.
    return enviar(std::move(r), url.rfind(serverURL_ + "/", 0) == 0);
}

std::string ClienteManager::enviar(net::Request r, bool identificar) const {
    if (serverURL_.empty())
        throw ErroComunicacao("Os parâmetros de conexão com o Manager eDoc não estão configurados.", true);
    r.service = "Manager eDoc";
    r.accept = "*/*";
    r.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    r.headers.push_back({"Content-Language", "pt-br"});
    if (identificar) r.cookie = cookie_;
    r.connectTimeout = conexao_;
    r.timeout = resposta_;
    try {
        return http_.send(std::move(r)).body;
    } catch (const net::ConnectError&) {
        throw ErroComunicacao("Não foi possível conectar ao Manager eDoc em " + serverURL_ + ".", true);
    } catch (const net::TimeoutError&) {
        throw ErroComunicacao("O Manager eDoc não respondeu em " +
                                  rtl::intToStr(std::chrono::duration_cast<std::chrono::seconds>(resposta_).count()) +
                                  " segundo(s).",
                              true);
    } catch (const net::HttpError& e) {
        std::string corpo = e.body().substr(0, 300);
        throw ErroComunicacao("O Manager eDoc respondeu com o erro HTTP " + rtl::intToStr(e.status()) +
                                  (corpo.empty() ? std::string(".") : ": " + corpo),
                              false);
    } catch (const net::NetError& e) {
        throw ErroComunicacao("A resposta do Manager eDoc veio incompleta ou inválida (" + e.reason() + ").", true);
    }
}

} // namespace edoc
