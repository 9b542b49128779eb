/*
 * Serves prepared replies at the service's path and reads back the requests it recorded. The
 * handler looks at status_ and resultado_ when a request arrives, so responde and falha also take
 * effect between calls.
 */
#include "routing/testing/VisilogStandin.h"

#include <pugixml.hpp>

#include "platform/net/Soap.h"

namespace routing::testing {

namespace {

constexpr const char* kCaminho = "/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx";
constexpr const char* kNamespace = "http://tempuri.org/";

} // namespace

VisilogStandin::VisilogStandin() {
    // The handler keeps a pointer to this object, which therefore has to stay where it was built.
    server_.on("POST", kCaminho, [this](const net::testing::RecordedRequest&) {
        if (status_ != 200) return net::testing::Reply::text("Server Error", status_);
        net::soap::Envelope e(net::soap::Style::Document);
        pugi::xml_node r = e.operation("getRotasPerResponse", kNamespace);
        net::soap::addText(r, "getRotasPerResult", kNamespace, resultado_);
        return net::testing::Reply::xml(e.toString());
    });
}

std::vector<std::map<std::string, std::string>> VisilogStandin::chamadas() const {
    std::vector<std::map<std::string, std::string>> r;
    for (const auto& p : server_.requests()) {
        std::map<std::string, std::string> args;
        pugi::xml_document d;
        // A body that does not parse still adds an empty map, so the positions match those of
        // pedidos().
        if (d.load_string(p.body.c_str())) {
            pugi::xml_node body = net::soap::child(d.document_element(), "Body");
            pugi::xml_node op = body.first_child();
            // No XML name can start with "#", so these three keys cannot clash with an argument.
            args["#operacao"] = std::string(net::soap::localName(op));
            args["#acao"] = p.header("SOAPAction");
            args["#namespace"] = net::soap::namespaceUri(op);
            for (pugi::xml_node a : net::soap::elements(op)) args[std::string(net::soap::localName(a))] = a.text().get();
        }
        r.push_back(std::move(args));
    }
    return r;
}

} // namespace routing::testing
