#pragma once
// The e-document manager's taxpayer-registry query ("/ManagerAPIWeb/nfe/conscad") on a
// stand-in server: registrations by document and state, answered as the registry's XML
// (111 one registration, 112 several, 259 none), under the manager's basic login.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/StandinServer.h"

namespace integrations::testing {

struct Registro {
    std::string ie{}, situacao = "1", nome{}, fantasia{}, logradouro{}, complemento{}, numero{}, bairro{}, municipio{}, codigoMunicipio{},
        cep{};
};

class CadastroStandin {
public:
    // Answers on `server` for the manager login of user and password.
    CadastroStandin(net::testing::StandinServer& server, std::string usuario, std::string senha);

    // A registration of the document in the state (several make a 112 answer).
    void registra(const std::string& cnpj, const std::string& uf, Registro r);
    // The next answer is this text, whatever was asked.
    void respondeProxima(std::string texto);
    // Queries received (document and state).
    std::vector<std::pair<std::string, std::string>> consultas() const;

private:
    net::testing::Reply trata(const net::testing::RecordedRequest& req);

    std::string usuario_, senha_;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::vector<Registro>> registros_;
    std::vector<std::string> proximas_;
    std::vector<std::pair<std::string, std::string>> consultas_;
};

} // namespace integrations::testing
