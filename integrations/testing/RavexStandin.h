#pragma once
// The delivery-monitoring SOAP service on 127.0.0.1: accepts trips (ImportarViagem) and
// their withdrawal (CancelarViagem), answering a scripted Retorno, a SOAP fault or garbage.
// Keeps the body of every call.
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/StandinServer.h"

namespace integrations::testing {

class RavexStandin {
public:
    RavexStandin();
    std::string url() const;   // the endpoint, for WEB_SERVICE_URL

    // The next replies: Id and message (Id <= 0 a refusal). Unscripted calls get Id 1000 + n.
    void responde(int id, const std::string& mensagem);
    void falha(bool sim);       // SOAP fault "Login inválido" with status 500
    void lixo(bool sim);        // a reply that is no SOAP envelope
    void semId(bool sim);       // a Retorno without its Id element

    struct Chamada {
        std::string operacao, acao, corpo;
        std::string parametro(const std::string& nome) const;   // a direct child of the operation element
    };
    std::vector<Chamada> chamadas() const;

private:
    net::testing::Reply trata(const net::testing::RecordedRequest& req);

    net::testing::StandinServer server_;
    mutable std::mutex mutex_;
    std::vector<std::pair<int, std::string>> respostas_;
    std::vector<Chamada> chamadas_;
    bool falha_ = false, lixo_ = false, semId_ = false;
};

} // namespace integrations::testing
