#pragma once
// The console's HTTP client of the e-document manager: the base address, the Cookie line
// that identifies the company, GETs with a query appended as it is and form POSTs whose
// values the caller encodes. Transport failures become ErroComunicacao with a Portuguese
// text; the password goes only into the Cookie header and never into a message.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "edoc/Manager.h"
#include "platform/net/Http.h"

namespace edoc {

struct ConexaoManager {
    std::string host, porta, grupo, usuario, senha, delimitador, cnpj;
};

class ClienteManager {
public:
    ClienteManager();

    // Sets the base address, the Cookie line and the delimiter. Cookies the manager sets on a
    // reply go back with the later requests.
    void configurar(const ConexaoManager& c);
    bool configurado() const { return !serverURL_.empty(); }
    // "http://" + host + ":" + port.
    const std::string& serverURL() const { return serverURL_; }
    const std::string& delimitador() const { return delimitador_; }

    // GET of serverURL + `caminho` (path, "?" and query, appended as given; blanks sent as %20).
    std::string get(const std::string& caminho) const;
    // POST of serverURL + `caminho` with the lines "name=value" joined by "&" as the body.
    using Campos = std::vector<std::pair<std::string, std::string>>;
    std::string post(const std::string& caminho, const Campos& campos) const;

    // POST of serverURL + `caminho` with a body the caller built (already encoded).
    std::string postTexto(const std::string& caminho, const std::string& corpo) const;
    // Downloads the file at an address the manager gave into `arquivo`: an http or https
    // address of the manager's own server only, however it is written.
    void baixar(const std::string& endereco, const std::string& arquivo) const;

    // Time allowed to connect and for a whole call (installation settings
    // "ManagerEdocTempoConexao" and "ManagerEdocTempoResposta", seconds, of the section
    // "Software\Varquel\Brenvo"; 10 and 120 when not set).
    void setTempos(std::chrono::milliseconds conexao, std::chrono::milliseconds resposta);
    std::chrono::milliseconds tempoResposta() const { return resposta_; }

private:
    std::string enviar(net::Request r) const;
    // The Cookie line followed by the cookies the manager set on earlier replies.
    std::string cookie() const;
    void guardarCookies(const net::Response& resposta) const;

    std::string serverURL_, delimitador_, cookie_;
    mutable std::vector<std::pair<std::string, std::string>> cookiesRecebidos_;
    std::chrono::milliseconds conexao_, resposta_;
    net::HttpClient http_;
};

} // namespace edoc
