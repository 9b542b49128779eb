/*
 * Imitates two trip-monitoring services. PathFindStandin is a set of fixed JSON replies on a
 * server that the caller can reach and script further, while ApisulStandin routes its SOAP calls
 * to trata, which answers by operation name. The setters of ApisulStandin change what later calls
 * get, and chamadas returns a copy of what was received; its mutex guards both.
 */
#include "integrations/testing/MonitoramentoViagemStandin.h"

#include <pugixml.hpp>

#include "platform/net/Soap.h"

namespace integrations::testing {

namespace {

constexpr const char* kCaminhoSmp = "/ApisulLog.Integracao.SMP.svc";

// Wraps each code and text in a RetornoMensagem inside an element called nome; an empty list
// leaves that element empty. The text is not escaped, so it must already be fit for XML.
std::string mensagensXml(const char* nome, const std::vector<std::pair<int, std::string>>& m) {
    std::string r = "<" + std::string(nome) + ">";
    for (auto& [codigo, texto] : m)
        r += "<RetornoMensagem><Codigo>" + std::to_string(codigo) + "</Codigo><Mensagem>" + texto +
             "</Mensagem></RetornoMensagem>";
    return r + "</" + nome + ">";
}

} // namespace

PathFindStandin::PathFindStandin() {
    server_.on("POST", "/pathfind/login", net::testing::Reply::json(R"({"token":"pf-token-1"})"));
    server_.on("POST", "/pathfind/carregamento", net::testing::Reply::json(R"({"ok":true})"));
    // A release is answered as pending with 202, and the separate query on /pathfind/liberacao
    // reports it done, so a client has to make both calls to see it finish.
    server_.on("POST", "/pathfind/liberar", net::testing::Reply::json(R"({"status":"PENDING"})", 202));
    server_.on("GET", "/pathfind/liberacao", net::testing::Reply::json(R"({"status":"DONE"})"));
    server_.on("POST", "/pathfind/reverter", net::testing::Reply::json(R"({"status":"REVERTED"})"));
}

const std::vector<std::pair<std::string, std::string>>& PathFindStandin::recursos() {
    // A function-local static, built on the first call, so the returned reference stays valid
    // until the program ends. The :idRoute part is a placeholder in the query; the routes above
    // are registered without it.
    static const std::vector<std::pair<std::string, std::string>> r = {
        {"Authenticate", "/pathfind/login"},
        {"confirmarCarregamento", "/pathfind/carregamento"},
        {"consultarliberacaoViagem", "/pathfind/liberar?idRoute=:idRoute"},
        {"liberarViagem", "/pathfind/liberar?idRoute=:idRoute"},
        {"consultaliberacaoViagem", "/pathfind/liberacao?idRoute=:idRoute"},
        {"reverterliberacaoViagem", "/pathfind/reverter?idRoute=:idRoute"}};
    return r;
}

ApisulStandin::ApisulStandin() {
    server_.on("POST", kCaminhoSmp, [this](const net::testing::RecordedRequest& r) { return trata(r); });
}

std::string ApisulStandin::url() const { return server_.url(kCaminhoSmp); }

void ApisulStandin::recusa(int codigo, const std::string& mensagem) {
    std::lock_guard l(mutex_);
    recusa_ = {{codigo, mensagem}};
}

void ApisulStandin::falha(bool sim) {
    std::lock_guard l(mutex_);
    falha_ = sim;
}

void ApisulStandin::cancelada(bool sim) {
    std::lock_guard l(mutex_);
    cancelada_ = sim;
}

void ApisulStandin::sucesso(std::vector<std::pair<int, std::string>> mensagens) {
    std::lock_guard l(mutex_);
    sucesso_ = std::move(mensagens);
}

std::vector<ApisulStandin::Chamada> ApisulStandin::chamadas() const {
    std::lock_guard l(mutex_);
    return chamadas_;
}

net::testing::Reply ApisulStandin::trata(const net::testing::RecordedRequest& req) {
    std::lock_guard l(mutex_);
    pugi::xml_document doc;
    doc.load_string(req.body.c_str());
    auto ops = net::soap::elements(net::soap::child(doc.document_element(), "Body"));
    const std::string op = ops.empty() ? std::string() : std::string(net::soap::localName(ops.front()));
    chamadas_.push_back({op, req.header("SOAPAction"), req.body});
    const std::string env = "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope "
                            "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
    const std::string fim = "</s:Body></s:Envelope>";
    // Comes before the refusal is looked at, so a recusa set earlier survives the fault and hits
    // the next InsereSMP that gets through.
    if (falha_)
        return net::testing::Reply::xml(env + "<s:Fault><faultcode>s:Server</faultcode><faultstring>Token "
                                              "inválido</faultstring></s:Fault>" + fim, 500);
    std::string corpo;
    if (op == "InsereSMP") {
        if (!recusa_.empty()) {
            corpo = mensagensXml("MensagensErro", recusa_) + "<TransacaoOk>false</TransacaoOk>";
            // A refusal applies to one registration; sucesso_ in the other branch stays for later
            // calls.
            recusa_.clear();
        } else {
            // The number is raised before use and starts from 1233, so the first accepted
            // registration gets 1234 and the next 1235. A refused one uses up no number.
            corpo = "<MensagensErro/><TransacaoOk>true</TransacaoOk><MensagensAviso/>" +
                    mensagensXml("MensagensSucesso", sucesso_) + "<AnoSMP>2024</AnoSMP><IdSMP>77</IdSMP><NumeroSMP>" +
                    std::to_string(++numero_) + "</NumeroSMP>";
        }
    } else if (op == "BuscaSMP") {
        corpo = "<TransacaoOk>true</TransacaoOk><SMP><Status>Em viagem</Status></SMP>";
    } else if (op == "CancelaSMP") {
        // TransacaoOk stays true even when cancelada_ is false, so a client has to read
        // SMPCancelada to learn the outcome.
        corpo = std::string("<TransacaoOk>true</TransacaoOk><SMPCancelada>") + (cancelada_ ? "true" : "false") +
                "</SMPCancelada>";
    }
    return net::testing::Reply::xml(env + "<" + op + "Response xmlns=\"http://tempuri.org/\"><" + op +
                                    "Result>" + corpo + "</" + op + "Result></" + op + "Response>" + fim);
}

} // namespace integrations::testing
