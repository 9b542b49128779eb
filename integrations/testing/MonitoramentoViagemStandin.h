#pragma once
// Stand-ins of the trip-monitoring providers on 127.0.0.1, for tests and the demo: a REST
// provider whose routes the caller scripts (PathFind, Trafegus, Ravex all speak JSON), and
// ApisulLog's SMP SOAP service, which registers, fetches and cancels SMPs.
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/StandinServer.h"

namespace integrations::testing {

// PathFind as the demo knows it: login, loading confirmation, release, release query and
// revert, with the route id in the query ("?idRoute=").
class PathFindStandin {
public:
    PathFindStandin();
    std::string url() const { return server_.url(); }
    net::testing::StandinServer& servidor() { return server_; }
    // The resources of the API (name, path after the API's address).
    static const std::vector<std::pair<std::string, std::string>>& recursos();

private:
    net::testing::StandinServer server_;
};

class ApisulStandin {
public:
    ApisulStandin();
    std::string url() const;   // the service's address

    // The next InsereSMP is refused with this message (TransacaoOk false).
    void recusa(int codigo, const std::string& mensagem);
    void falha(bool sim);       // every call answers a SOAP fault with status 500
    void cancelada(bool sim);   // SMPCancelada of the cancellations (true by default)
    // Success messages of the next registrations (default: code 1 "SMP registrada").
    void sucesso(std::vector<std::pair<int, std::string>> mensagens);

    struct Chamada {
        std::string operacao, acao, corpo;
    };
    std::vector<Chamada> chamadas() const;

private:
    net::testing::Reply trata(const net::testing::RecordedRequest& req);

    net::testing::StandinServer server_;
    mutable std::mutex mutex_;
    std::vector<Chamada> chamadas_;
    std::vector<std::pair<int, std::string>> recusa_, sucesso_{{1, "SMP registrada"}};
    bool falha_ = false, cancelada_ = true;
    int numero_ = 1233;
};

} // namespace integrations::testing
