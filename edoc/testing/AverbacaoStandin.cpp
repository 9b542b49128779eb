/*
 * Plays the endorsement service for tests: it parses a SOAP request, records it, checks action and
 * login, and answers with the next scripted result or with an endorsement when none is queued. The
 * test thread scripts replies and reads requests while the server thread runs trata, so both sides
 * go through mutex_. Replies are built as UTF-8 strings and turned into Latin-1 as they are put
 * into the envelope.
 */
#include "edoc/testing/AverbacaoStandin.h"

#include <pugixml.hpp>

#include "platform/net/Soap.h"

namespace edoc::testing {

namespace {

// The result XML travels as plain text inside the return element, so its markup has to be escaped:
// "<Response>" becomes "&lt;Response&gt;". Left as it is, it would be parsed as child elements of
// the SOAP body.
std::string escapa(const std::string& s) {
    std::string r;
    for (char c : s) r += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return r;
}

// Escapes first and converts to Latin-1 after, so the bytes agree with the encoding named in the
// XML declaration.
std::string envelope(const std::string& operacao, const std::string& retorno) {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><ns1:" +
           operacao + "Response xmlns:ns1=\"urn:ATMWebSvr\"><return>" + net::soap::utf8ToLatin1(escapa(retorno)) +
           "</return></ns1:" + operacao + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

std::string falha(const std::string& texto) {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><SOAP-ENV:Fault>"
           "<faultcode>SOAP-ENV:Client</faultcode><faultstring>" +
           net::soap::utf8ToLatin1(texto) + "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The number and series of the CT-e inside its XML.
std::string valorXml(const std::string& xml, const char* tag) {
    // Looks for the bare tag without attributes. In "<nCT>123</nCT>" the opening tag ends at 5 and
    // the closing one starts at 8, so three characters are taken; a missing tag gives empty text.
    std::string a = std::string("<") + tag + ">", b = std::string("</") + tag + ">";
    size_t p = xml.find(a), q = xml.find(b);
    return p == std::string::npos || q == std::string::npos ? std::string() : xml.substr(p + a.size(), q - p - a.size());
}

} // namespace

AverbacaoStandin::AverbacaoStandin(std::string usuario, std::string senha, std::string codigoAtm)
    : usuario_(std::move(usuario)), senha_(std::move(senha)), codigo_(std::move(codigoAtm)) {
    // The handler keeps this, so the object must stay in place while the server runs. server_ is
    // the last member declared and is therefore destroyed first, before the queues and the mutex
    // the handler uses.
    server_.on("POST", "/index.soap", [this](const net::testing::RecordedRequest& r) { return trata(r); });
}

void AverbacaoStandin::proximaResposta(Resposta r) {
    std::lock_guard l(mutex_);
    // First in, first out: each request that passes the action and login checks takes one entry.
    respostas_.push_back(std::move(r));
}

std::vector<AverbacaoStandin::Pedido> AverbacaoStandin::pedidos() const {
    std::lock_guard l(mutex_);
    return pedidos_;
}

net::testing::Reply AverbacaoStandin::trata(const net::testing::RecordedRequest& req) {
    std::lock_guard l(mutex_);
    auto xml = [](std::string corpo) {
        auto r = net::testing::Reply::xml(std::move(corpo));
        // The body is already Latin-1 here, so the header has to say so as well.
        r.contentType = "text/xml; charset=ISO-8859-1";
        return r;
    };
    net::soap::Reply pedido;
    try {
        pedido = net::soap::Reply::parse(req.body);
    } catch (const std::exception& e) {
        return xml(falha(std::string("Requisição inválida: ") + e.what()));
    }
    pugi::xml_node op = pedido.response();
    std::string operacao(net::soap::localName(op));
    auto arg = [&](const char* nome) { return net::soap::text(net::soap::child(op, nome)); };
    // Recorded before the checks below, so a request refused for its action or login shows up in
    // pedidos() too; one that does not parse is not recorded.
    pedidos_.push_back({operacao, arg("usuario"), arg("codatm"), arg("xmlCTe")});
    // The header must hold the quotes as part of its value, and its operation must be the one
    // found in the body.
    if (req.header("SOAPAction") != "\"urn:ATMWebSvr#" + operacao + "\"" || net::soap::namespaceUri(op) != "urn:ATMWebSvr")
        return xml(falha("Operação desconhecida: " + operacao));
    // A wrong login returns before the queue is touched, so the scripted reply waits for the next
    // request.
    if (arg("usuario") != usuario_ || arg("senha") != senha_ || arg("codatm") != codigo_)
        return xml(envelope(operacao, "<Response><ERRO><ERRODETALHE><CODIGO>900</CODIGO><DESCCOMPLETA>Usuário ou senha "
                                      "inválidos</DESCCOMPLETA></ERRODETALHE></ERRO></Response>"));
    // The default value is an endorsement with date and hour, which is what an empty queue
    // answers.
    Resposta r;
    if (!respostas_.empty()) {
        r = respostas_.front();
        respostas_.pop_front();
    }
    std::string documento = "<NUMDOC>" + valorXml(arg("xmlCTe"), "nCT") + "</NUMDOC><SERIEDOC>1</SERIEDOC>"
                            "<FILIALDOC>1</FILIALDOC><CNPJEMISSOR>22333444000181</CNPJEMISSOR>";
    // "001" (already endorsed) repeats the protocol given before.
    long long numero = r.tipo == Resposta::Erro && r.codigoErro == "001" ? protocolo_ : ++protocolo_;
    // The counter is raised before use, so the first endorsement gets 9900000001. An error other
    // than "001" takes a number too, though its reply does not show it.
    std::string protocolo = "<PROTOCOLO>" +
                            std::string(r.comData ? "<DATA>12/06/2024</DATA><HORA>11:45:00</HORA>" : "") +
                            "<PROTOCOLONUMERO>" + std::to_string(numero) + "</PROTOCOLONUMERO></PROTOCOLO>";
    std::string corpo;
    switch (r.tipo) {
    case Resposta::Averbado: corpo = "<AVERBADO>" + documento + protocolo + "</AVERBADO>"; break;
    case Resposta::Teste: corpo = "<TESTE>" + documento + protocolo + "</TESTE>"; break;
    case Resposta::Erro:
        corpo = "<ERRO>" + documento + "<ERRODETALHE><CODIGO>" + r.codigoErro + "</CODIGO><VALORENVIADO>0</VALORENVIADO>"
                "<VALORESPERADO>0</VALORESPERADO><LIMITE>0</LIMITE><DESCCOMPLETA>" + r.descricao + "</DESCCOMPLETA>" +
                (r.codigoErro == "001" ? protocolo : std::string()) + "</ERRODETALHE></ERRO>";
        break;
    }
    return xml(envelope(operacao, "<Response>" + corpo + "</Response>"));
}

} // namespace edoc::testing
