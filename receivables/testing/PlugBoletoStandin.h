#pragma once
// The boleto registration web service on 127.0.0.1: registers boletos (refusing those
// without the payee's account, bank or agreement), reports their state, renders a batch as
// a PDF under a protocol and hands it out. It answers only callers with its three headers.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/testing/StandinServer.h"

namespace receivables::testing {

class PlugBoletoStandin {
public:
    PlugBoletoStandin(std::string cnpjSh, std::string token, std::string cnpjCedente);

    std::string url() const { return server_.url(); }
    net::testing::StandinServer& server() { return server_; }

    // The next registrations of this nosso número get HTTP 403 / a refusal in the reply.
    void recusa403(const std::string& nossoNumero) { std::lock_guard l(m_); recusa403_.insert(nossoNumero); }
    void recusaNoCorpo(const std::string& nossoNumero) { std::lock_guard l(m_); recusaCorpo_.insert(nossoNumero); }
    // The boleto's state from now on ("FALHA" makes its print request fail) and its reason.
    void situacao(const std::string& id, const std::string& s, const std::string& motivo = {});
    // A print request of several boletos where some failed names the failures and still gives a
    // protocol for the others.
    void falhaParcialNoLote(bool v) { std::lock_guard l(m_); falhaParcial_ = v; }

    // What was registered: id -> boleto object as received.
    std::map<std::string, nlohmann::json> boletos() const;

private:
    net::testing::Reply autoriza(const net::testing::RecordedRequest& r, bool& ok) const;
    std::string cnpjSh_, token_, cnpjCedente_;
    mutable std::mutex m_;
    std::map<std::string, nlohmann::json> boletos_;
    std::map<std::string, std::string> situacao_, motivo_;
    std::set<std::string> recusa403_, recusaCorpo_;
    bool falhaParcial_ = false;
    std::map<std::string, std::vector<std::string>> protocolos_;
    int proximo_ = 1;
    net::testing::StandinServer server_;
};

} // namespace receivables::testing
