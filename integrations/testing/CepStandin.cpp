/*
 * Serves postal-code lookups over SOAP from an in-memory list, on a server the object owns.
 * conhece and falha set up the list and the fault switch, trata parses a request, logs it and
 * builds the reply, and chamadas hands out a copy of the log. trata holds the mutex for the whole
 * request, so a request sees one consistent setup.
 */
#include "integrations/testing/CepStandin.h"

#include <pugixml.hpp>

#include "platform/net/Soap.h"

namespace integrations::testing {

namespace {

// Works character by character, so the ampersands it adds are not escaped again. Quotes stay as
// they are, which suffices for element content but not for attribute values.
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

// An empty part matches any text, so an address field left blank in the query does not narrow the
// search. The comparison is case-sensitive: "Flores" is found in "Rua das Flores", "flores" is
// not.
bool contem(const std::string& texto, const std::string& parte) {
    return parte.empty() || texto.find(parte) != std::string::npos;
}

} // namespace

CepStandin::CepStandin() {
    server_.on("POST", kCepCaminho, [this](const net::testing::RecordedRequest& r) { return trata(r); });
}

std::string CepStandin::url() const { return server_.url(kCepCaminho); }
std::string CepStandin::servidor() const { return server_.url(); }

void CepStandin::conhece(CepStruct cep) {
    std::lock_guard l(mutex_);
    conhecidos_.push_back(std::move(cep));
}

void CepStandin::falha(bool sim) {
    std::lock_guard l(mutex_);
    falha_ = sim;
}

std::vector<std::vector<std::string>> CepStandin::chamadas() const {
    std::lock_guard l(mutex_);
    return chamadas_;
}

net::testing::Reply CepStandin::trata(const net::testing::RecordedRequest& req) {
    std::lock_guard l(mutex_);
    pugi::xml_document doc;
    doc.load_string(req.body.c_str());
    pugi::xml_node corpo = net::soap::child(doc.document_element(), "Body");
    pugi::xml_node op = net::soap::elements(corpo).empty() ? pugi::xml_node() : net::soap::elements(corpo).front();
    std::string operacao(net::soap::localName(op));
    std::vector<std::string> chamada{operacao};
    std::map<std::string, std::string> args;
    for (pugi::xml_node a : net::soap::elements(op)) {
        args[std::string(net::soap::localName(a))] = a.text().get();
        chamada.push_back(std::string(net::soap::localName(a)) + "=" + a.text().get());
    }
    // Logged before the fault check, so calls that get a fault appear in chamadas too.
    chamadas_.push_back(chamada);
    const std::string env = "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                            "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body>";
    const std::string fim = "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    if (falha_)
        return net::testing::Reply::xml(env + "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>Serviço "
                                              "indisponível</faultstring></SOAP-ENV:Fault>" + fim, 500);
    std::vector<CepStruct> achados;
    for (const CepStruct& c : conhecidos_) {
        // ConsultaCep needs an exact match of the code; any other operation is handled as an
        // address search in which the four fields must all match. An argument absent from the
        // request reads as empty through args[], so it places no limit on the address search.
        if (operacao == "ConsultaCep" ? c.cep == args["cep"]
                                      : contem(c.endereco, args["endereco"]) && contem(c.bairro, args["bairro"]) &&
                                            contem(c.nome_munic, args["nome_munic"]) && contem(c.uf, args["uf"]))
            achados.push_back(c);
    }
    std::string itens;
    for (const CepStruct& c : achados)
        itens += "<item><cod_munic>" + escapa(c.cod_munic) + "</cod_munic><cep>" + escapa(c.cep) + "</cep><endereco>" +
                 escapa(c.endereco) + "</endereco><uf>" + escapa(c.uf) + "</uf><nome_munic>" + escapa(c.nome_munic) +
                 "</nome_munic><bairro>" + escapa(c.bairro) + "</bairro></item>";
    // The response element is named after the operation received, and the array type carries the
    // number of matches: two hits give CepStruct[2], none gives CepStruct[0] without items, a
    // normal reply and not a fault.
    return net::testing::Reply::xml(env + "<NS1:" + operacao + "Response xmlns:NS1=\"" + kCepNamespace +
                                    "\" SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><return "
                                    "xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:CepStruct[" +
                                    std::to_string(achados.size()) + "]\">" + itens + "</return></NS1:" + operacao +
                                    "Response>" + fim);
}

} // namespace integrations::testing
