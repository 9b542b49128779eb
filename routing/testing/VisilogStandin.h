#pragma once
// The Visilog route service on 127.0.0.1: answers getRotasPer with the reply it is given,
// as the ASP.NET service does (SOAP 1.1, document style), and keeps what it was asked.
#include <map>
#include <string>
#include <vector>

#include "platform/net/testing/StandinServer.h"

namespace routing::testing {

class VisilogStandin {
public:
    VisilogStandin();
    // The server's address (scheme, host and port), the installation's "VisilogServidor".
    std::string servidor() const { return server_.url(); }
    // The text getRotasPer answers (the route JSON, with the "T" and separator in front
    // when the service is asked to put them there).
    void responde(std::string resultado) { resultado_ = std::move(resultado); }
    // A reply of the HTTP status given (and no envelope).
    void falha(int status) { status_ = status; }

    // The arguments of each getRotasPer received, by name.
    std::vector<std::map<std::string, std::string>> chamadas() const;
    std::vector<net::testing::RecordedRequest> pedidos() const { return server_.requests(); }

private:
    net::testing::StandinServer server_;
    std::string resultado_ = "[]";
    int status_ = 200;
};

} // namespace routing::testing
