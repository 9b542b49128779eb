#pragma once
// The traceability service on 127.0.0.1 (operation `xml`): keeps every document it gets
// with the user and password it came with, and answers a scripted reply text.
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/StandinServer.h"

namespace integrations::testing {

class SafeTraceStandin {
public:
    SafeTraceStandin();
    std::string url() const;   // for URL_SAFE_TRACE

    void responde(const std::string& texto);   // the next reply; unscripted: "Documento recebido"
    void indisponivel(bool sim);                // HTTP 503

    struct Envio {
        std::string xml, usuario, senha;
    };
    std::vector<Envio> envios() const;

private:
    net::testing::Reply trata(const net::testing::RecordedRequest& req);

    net::testing::StandinServer server_;
    mutable std::mutex mutex_;
    std::vector<std::string> respostas_;
    std::vector<Envio> envios_;
    bool indisponivel_ = false;
};

} // namespace integrations::testing
