#pragma once
// The tax authority's web services on a stand-in server, as the manifestation package of
// the database calls them (SOAP 1.2): the situation of a key ("/NFeConsultaProtocolo4",
// "/CTeConsultaV4"), the recipient's events ("/NFeRecepcaoEvento4", "/CTeRecepcaoEventoV4")
// and the distribution of a document ("/NFeDistribuicaoDFe", its docZip the document's gzip
// in base64, as the service sends it). A key not told otherwise is authorised; an event is
// registered once per key and type.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/net/testing/StandinServer.h"

namespace purchases::testing {

class SefazStandin {
public:
    SefazStandin();

    // Base address for the company's MDE_URL.
    std::string url() const { return server_.url(); }
    net::testing::StandinServer& servidor() { return server_; }

    // The authority's status and reason for that key (100 authorised, 101 cancelled, 217 unknown...).
    void situacao(const std::string& chave, std::string cStat, std::string motivo);
    // The document the distribution hands out for that key.
    void documento(const std::string& chave, std::string xml);

private:
    net::testing::Reply consulta(const net::testing::RecordedRequest& r);
    net::testing::Reply evento(const net::testing::RecordedRequest& r);
    net::testing::Reply distribuicao(const net::testing::RecordedRequest& r);

    net::testing::StandinServer server_;
    std::mutex mutex_;
    std::map<std::string, std::pair<std::string, std::string>> situacoes_;
    std::map<std::string, std::string> documentos_;
    std::set<std::string> eventos_;
};

} // namespace purchases::testing
