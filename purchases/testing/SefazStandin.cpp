/*
 * Plays the authority's SOAP services from memory. The constructor ties five POST paths to three
 * handlers, and each handler parses the posted body, takes the access key with chaveDe, consults
 * the state kept under mutex_ and wraps its answer with envelope. A caller seeds that state
 * through situacao and documento, while the set of registered events grows only as evento answers
 * requests.
 */
#include "purchases/testing/SefazStandin.h"

#include <pugixml.hpp>

#include "platform/files/Gzip.h"
#include "platform/net/Base64.h"

namespace purchases::testing {

namespace {

using net::testing::RecordedRequest;
using net::testing::Reply;

// The first element of that local name at any depth (prefixes ignored).
std::string filho(const pugi::xml_node& n, const char* local) {
    // The name is compared without its prefix, so "ns:chNFe" matches "chNFe"; a name with no colon
    // is compared whole.
    pugi::xml_node achou = n.find_node([local](pugi::xml_node x) {
        std::string nome = x.name();
        auto p = nome.find(':');
        return (p == std::string::npos ? nome : nome.substr(p + 1)) == local;
    });
    // With no match achou is a null node, whose text pugixml gives as "". Callers therefore see a
    // missing element and an empty one alike.
    return achou.text().get();
}

// Working character by character keeps the "&" of an entity just written from being escaped again.
// Quotes stay as they are, so the result suits element text, not attribute values.
std::string escapa(const std::string& t) {
    std::string r;
    for (char c : t) {
        if (c == '&') r += "&amp;";
        else if (c == '<') r += "&lt;";
        else if (c == '>') r += "&gt;";
        else r += c;
    }
    return r;
}

// The body goes in as raw XML, so callers must escape any free text before passing it.
Reply envelope(const std::string& corpo) {
    Reply r = Reply::xml("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
                         "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><nfeResultMsg>" +
                         corpo + "</nfeResultMsg></soap12:Body></soap12:Envelope>");
    r.contentType = "application/soap+xml; charset=utf-8";
    return r;
}

std::string chaveDe(const pugi::xml_document& d) {
    std::string c = filho(d, "chNFe");
    return c.empty() ? filho(d, "chCTe") : c;
}

} // namespace

// The handlers capture this, so the object must outlive any request the server still dispatches to
// them.
SefazStandin::SefazStandin() {
    for (const char* p : {"/NFeConsultaProtocolo4", "/CTeConsultaV4"})
        server_.on("POST", p, [this](const RecordedRequest& r) { return consulta(r); });
    for (const char* p : {"/NFeRecepcaoEvento4", "/CTeRecepcaoEventoV4"})
        server_.on("POST", p, [this](const RecordedRequest& r) { return evento(r); });
    server_.on("POST", "/NFeDistribuicaoDFe", [this](const RecordedRequest& r) { return distribuicao(r); });
}

void SefazStandin::situacao(const std::string& chave, std::string cStat, std::string motivo) {
    std::lock_guard<std::mutex> l(mutex_);
    situacoes_[chave] = {std::move(cStat), std::move(motivo)};
}

void SefazStandin::documento(const std::string& chave, std::string xml) {
    std::lock_guard<std::mutex> l(mutex_);
    documentos_[chave] = std::move(xml);
}

Reply SefazStandin::consulta(const RecordedRequest& r) {
    pugi::xml_document d;
    d.load_string(r.body.c_str());
    const std::string chave = chaveDe(d);
    // The document kind comes from the path, not from the key or the body; it selects the default
    // reason and the result element.
    const bool cte = r.path.find("CTe") != std::string::npos;
    std::string cStat = "100", motivo = cte ? "Autorizado o uso do CT-e" : "Autorizado o uso da NF-e";
    // Only the length is checked. A key of the wrong size gets 236 without a lookup, even if a
    // situation was stored for it.
    if (chave.size() != 44) {
        cStat = "236";
        motivo = "Rejeição: Chave de Acesso inválida";
    } else {
        std::lock_guard<std::mutex> l(mutex_);
        if (auto it = situacoes_.find(chave); it != situacoes_.end()) std::tie(cStat, motivo) = it->second;
    }
    // The reason is escaped because situacao accepts any text. With an empty key substr(0, 2) is
    // still valid and leaves cUF empty.
    return envelope(std::string(cte ? "<retConsSitCTe" : "<retConsSitNFe") + " versao=\"4.00\"><tpAmb>2</tpAmb><cStat>" +
                    cStat + "</cStat><xMotivo>" + escapa(motivo) + "</xMotivo><cUF>" + chave.substr(0, 2) +
                    "</cUF></" + (cte ? "retConsSitCTe>" : "retConsSitNFe>"));
}

Reply SefazStandin::evento(const RecordedRequest& r) {
    pugi::xml_document d;
    d.load_string(r.body.c_str());
    const std::string chave = chaveDe(d), tipo = filho(d, "tpEvento");
    bool novo;
    {
        std::lock_guard<std::mutex> l(mutex_);
        // Lookup and registration are one step under the lock, so two simultaneous requests cannot
        // both be new. The same key and type sent twice gives 135, then 573; another type for that
        // key gives 135 again.
        novo = eventos_.insert(chave + "|" + tipo).second;
    }
    const std::string cStat = novo ? "135" : "573";
    const std::string motivo = novo ? "Evento registrado e vinculado a NF-e" : "Rejeição: Duplicidade de evento";
    return envelope("<retEnvEvento versao=\"1.00\"><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cStat>" + cStat +
                    "</cStat><xMotivo>" + motivo + "</xMotivo><chNFe>" + chave + "</chNFe><tpEvento>" + tipo +
                    "</tpEvento><nProt>135240000000001</nProt></infEvento></retEvento></retEnvEvento>");
}

Reply SefazStandin::distribuicao(const RecordedRequest& r) {
    pugi::xml_document d;
    d.load_string(r.body.c_str());
    const std::string chave = chaveDe(d);
    std::string xml;
    {
        std::lock_guard<std::mutex> l(mutex_);
        // The text is copied out so that compressing and encoding run after the lock is released.
        if (auto it = documentos_.find(chave); it != documentos_.end()) xml = it->second;
    }
    // A document stored as an empty string is answered like a key with none.
    if (xml.empty())
        return envelope("<retDistDFeInt versao=\"1.01\"><cStat>137</cStat><xMotivo>Nenhum documento localizado"
                        "</xMotivo></retDistDFeInt>");
    return envelope("<retDistDFeInt versao=\"1.01\"><cStat>138</cStat><xMotivo>Documento localizado</xMotivo>"
                    "<loteDistDFeInt><docZip NSU=\"000000000000001\" schema=\"procNFe_v4.00.xsd\">" +
                    net::base64Encode(files::compactaGzip(xml)) + "</docZip></loteDistDFeInt></retDistDFeInt>");
}

} // namespace purchases::testing
