/*
 * Receives documents over SOAP, keeps what was sent and answers with a queued text, or a default
 * one when the queue is empty. responde fills the queue, indisponivel switches the service off and
 * on, and envios returns a copy of the log, while trata reads and updates this state under the
 * same mutex. The company code and password are recorded as sent and not checked.
 */
#include "integrations/testing/SafeTraceStandin.h"

#include <pugixml.hpp>

#include "integrations/WSIntegracaoSafeTrace.h"
#include "platform/net/Soap.h"

namespace integrations::testing {

namespace {
constexpr const char* kCaminho = "/LeitorCarnesWS";
}

SafeTraceStandin::SafeTraceStandin() {
    server_.on("POST", kCaminho, [this](const net::testing::RecordedRequest& r) { return trata(r); });
}

std::string SafeTraceStandin::url() const { return server_.url(kCaminho); }

void SafeTraceStandin::responde(const std::string& texto) {
    std::lock_guard l(mutex_);
    respostas_.push_back(texto);
}

void SafeTraceStandin::indisponivel(bool sim) {
    std::lock_guard l(mutex_);
    indisponivel_ = sim;
}

std::vector<SafeTraceStandin::Envio> SafeTraceStandin::envios() const {
    std::lock_guard l(mutex_);
    return envios_;
}

net::testing::Reply SafeTraceStandin::trata(const net::testing::RecordedRequest& req) {
    std::lock_guard l(mutex_);
    // Returns before the log and the queue are touched, so a document sent while unavailable is
    // not in envios and uses up no queued reply.
    if (indisponivel_) return net::testing::Reply::text("Service Unavailable", 503);
    pugi::xml_document doc;
    doc.load_string(req.body.c_str());
    auto ops = net::soap::elements(net::soap::child(doc.document_element(), "Body"));
    pugi::xml_node op = ops.empty() ? pugi::xml_node() : ops.front();
    envios_.push_back({net::soap::text(net::soap::child(op, "xml")), net::soap::text(net::soap::child(op, "codigoEmpresa")),
                       net::soap::text(net::soap::child(op, "senha"))});
    std::string texto = "Documento recebido";
    if (!respostas_.empty()) {
        texto = respostas_.front();
        respostas_.erase(respostas_.begin());
    }
    pugi::xml_document r;
    // pugixml treats prefixes as plain parts of the name, so the xmlns attributes are added by
    // hand and have to match soap and ns2.
    pugi::xml_node env = r.append_child("soap:Envelope");
    env.append_attribute("xmlns:soap") = net::soap::kEnvelopeNs;
    pugi::xml_node resp = env.append_child("soap:Body").append_child("ns2:xmlResponse");
    resp.append_attribute("xmlns:ns2") = kSafeTraceNamespace;
    // set stores the string as text and pugixml escapes it on saving, so a reply that is itself
    // XML arrives as character data.
    resp.append_child("return").text().set(texto.c_str());
    struct Saida : pugi::xml_writer {
        std::string s;
        void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
    } saida;
    r.save(saida, "", pugi::format_raw);
    return net::testing::Reply::xml(saida.s);
}

} // namespace integrations::testing
