/*
 * Answers trip calls over SOAP with replies queued beforehand. responde appends to the queue that
 * trata consumes from the front, while falha, lixo and semId are switches that stay as set until
 * changed. trata logs the call, then picks garbage, a fault or a normal result in that order,
 * under the mutex it shares with the setters. chamadas returns copies, so their parametro can be
 * used without the lock.
 */
#include "integrations/testing/RavexStandin.h"

#include <pugixml.hpp>

#include "integrations/WSIntegracaoRavex.h"
#include "platform/net/Soap.h"

namespace integrations::testing {

namespace {

constexpr const char* kCaminho = "/sivirafull/Service.asmx";

std::string escapa(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '&') r += "&amp;";
        else if (c == '<') r += "&lt;";
        else if (c == '>') r += "&gt;";
        else r += c;
    }
    return r;
}

} // namespace

RavexStandin::RavexStandin() {
    server_.on("POST", kCaminho, [this](const net::testing::RecordedRequest& r) { return trata(r); });
}

std::string RavexStandin::url() const { return server_.url(kCaminho); }

void RavexStandin::responde(int id, const std::string& mensagem) {
    std::lock_guard l(mutex_);
    respostas_.emplace_back(id, mensagem);
}

void RavexStandin::falha(bool sim) {
    std::lock_guard l(mutex_);
    falha_ = sim;
}

void RavexStandin::semId(bool sim) {
    std::lock_guard l(mutex_);
    semId_ = sim;
}

void RavexStandin::lixo(bool sim) {
    std::lock_guard l(mutex_);
    lixo_ = sim;
}

std::vector<RavexStandin::Chamada> RavexStandin::chamadas() const {
    std::lock_guard l(mutex_);
    return chamadas_;
}

// Parses the stored body again on each call and looks below the first element of the SOAP Body; a
// body without an operation gives an empty string.
std::string RavexStandin::Chamada::parametro(const std::string& nome) const {
    pugi::xml_document doc;
    doc.load_string(corpo.c_str());
    pugi::xml_node corpoSoap = net::soap::child(doc.document_element(), "Body");
    auto ops = net::soap::elements(corpoSoap);
    if (ops.empty()) return {};
    return net::soap::text(net::soap::child(ops.front(), nome));
}

net::testing::Reply RavexStandin::trata(const net::testing::RecordedRequest& req) {
    std::lock_guard l(mutex_);
    pugi::xml_document doc;
    doc.load_string(req.body.c_str());
    auto ops = net::soap::elements(net::soap::child(doc.document_element(), "Body"));
    std::string operacao = ops.empty() ? std::string() : std::string(net::soap::localName(ops.front()));
    chamadas_.push_back({operacao, req.header("SOAPAction"), req.body});
    // Garbage wins over a fault when both switches are on, and neither takes a reply from the
    // queue.
    if (lixo_) return net::testing::Reply::text("<html>gateway</html>");
    const std::string env = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
    const std::string fim = "</soap:Body></soap:Envelope>";
    if (falha_)
        return net::testing::Reply::xml(env + "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Login "
                                              "inválido</faultstring></soap:Fault>" + fim, 500);
    // The call is already in chamadas_, so the first one gets 1001. Calls that met garbage, a
    // fault or a queued reply count too: after two of those, the third gets 1003.
    int id = 1000 + int(chamadas_.size());
    std::string mensagem = "Viagem recebida";
    if (!respostas_.empty()) {
        id = respostas_.front().first;
        mensagem = respostas_.front().second;
        respostas_.erase(respostas_.begin());
    }
    // The operation name is echoed without being checked, so an import and a cancellation share
    // one queue. With semId_ on, a queued reply is still used up and just its Id is left out.
    return net::testing::Reply::xml(env + "<" + operacao + "Response xmlns=\"" + kRavexNamespace + "\"><" + operacao +
                                    "Result>" + (semId_ ? std::string() : "<Id>" + std::to_string(id) + "</Id>") + "<Mensagem>" + escapa(mensagem) +
                                    "</Mensagem><Identificador /></" + operacao + "Result></" + operacao +
                                    "Response>" + fim);
}

} // namespace integrations::testing
