#pragma once
// The postal-code SOAP service (IVQZCep) on 127.0.0.1: the postal codes it knows, looked up by
// code (ConsultaCep) or by address (ConsultaEndereco), answered in RPC style.
#include <mutex>
#include <string>
#include <vector>

#include "integrations/WS_CEP.h"
#include "platform/net/testing/StandinServer.h"

namespace integrations::testing {

class CepStandin {
public:
    CepStandin();
    // The address of the SOAP endpoint, for the setting or GetIVQZCep.
    std::string url() const;
    std::string servidor() const;   // scheme, host and port (the installation setting)

    void conhece(CepStruct cep);    // cep as eight digits
    void falha(bool sim);           // every call answers a SOAP fault
    // The arguments of the calls received: operation, then name=value pairs.
    std::vector<std::vector<std::string>> chamadas() const;

private:
    net::testing::Reply trata(const net::testing::RecordedRequest& req);

    net::testing::StandinServer server_;
    mutable std::mutex mutex_;
    std::vector<CepStruct> conhecidos_;
    std::vector<std::vector<std::string>> chamadas_;
    bool falha_ = false;
};

} // namespace integrations::testing
