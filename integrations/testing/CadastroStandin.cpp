/*
 * Answers taxpayer-registry queries on a server owned by the caller, from registrations stored
 * beforehand. The constructor hooks trata onto the route; registra and respondeProxima fill the
 * map and the queue that trata reads, and consultas returns a copy of the log it writes. One mutex
 * guards these three, so scripting and serving can run on different threads. trata checks the
 * login first, then looks for a queued text, then for registrations.
 */
#include "integrations/testing/CadastroStandin.h"

#include "platform/net/Base64.h"
#include "platform/net/Http.h"

namespace integrations::testing {

namespace {

std::string tag(const std::string& nome, const std::string& valor) { return "<" + nome + ">" + valor + "</" + nome + ">"; }

std::string infCad(const std::string& cnpj, const std::string& uf, const Registro& r) {
    std::string ender = tag("xLgr", net::urlEncode(r.logradouro)) +
                        (r.complemento.empty() ? "" : tag("xCpl", net::urlEncode(r.complemento))) + tag("nro", r.numero) +
                        tag("xBairro", net::urlEncode(r.bairro)) + tag("cMun", r.codigoMunicipio) +
                        tag("xMun", net::urlEncode(r.municipio)) + tag("CEP", r.cep);
    return "<infCad>" + tag("IE", r.ie) + tag("CNPJ", cnpj) + tag("UF", uf) + tag("cSit", r.situacao) +
           tag("xNome", net::urlEncode(r.nome)) + tag("xFant", net::urlEncode(r.fantasia)) +
           tag("xRegApur", "NORMAL") + tag("CNAE", "1011201") + "<ender>" + ender + "</ender></infCad>";
}

std::string retorno(const std::string& uf, const std::string& cstat, const std::string& motivo, const std::string& cadastros) {
    return "<retConsCad versao=\"2.00\"><infCons>" + tag("verAplic", "SP_NFE_PL_008i2") + tag("cStat", cstat) +
           tag("xMotivo", motivo) + tag("UF", uf) + cadastros + "</infCons></retConsCad>";
}

} // namespace

CadastroStandin::CadastroStandin(net::testing::StandinServer& server, std::string usuario, std::string senha)
    : usuario_(std::move(usuario)), senha_(std::move(senha)) {
    // The route keeps a plain this, so the object must stay in place for as long as server can
    // dispatch to it.
    server.on("GET", "/ManagerAPIWeb/nfe/conscad", [this](const net::testing::RecordedRequest& r) { return trata(r); });
}

void CadastroStandin::registra(const std::string& cnpj, const std::string& uf, Registro r) {
    std::lock_guard l(mutex_);
    // operator[] creates the list on the first registration, so a key found in trata has at least
    // one entry.
    registros_[{cnpj, uf}].push_back(std::move(r));
}

void CadastroStandin::respondeProxima(std::string texto) {
    std::lock_guard l(mutex_);
    proximas_.push_back(std::move(texto));
}

std::vector<std::pair<std::string, std::string>> CadastroStandin::consultas() const {
    std::lock_guard l(mutex_);
    return consultas_;
}

net::testing::Reply CadastroStandin::trata(const net::testing::RecordedRequest& req) {
    std::lock_guard l(mutex_);
    if (req.header("Authorization") != "Basic " + net::base64Encode(usuario_ + ":" + senha_))
        return net::testing::Reply::text("EspdManNFeException|Usuário ou senha inválidos.|", 401);
    const std::string cnpj = req.param("CNPJConsCad"), uf = req.param("UF");
    // Logged after the login check and before the answer is chosen: a 401 leaves no entry, a query
    // answered by a queued text does.
    consultas_.emplace_back(cnpj, uf);
    if (!proximas_.empty()) {
        std::string t = proximas_.front();
        proximas_.erase(proximas_.begin());
        return net::testing::Reply::xml(t);
    }
    auto it = registros_.find({cnpj, uf});
    if (it == registros_.end())
        return net::testing::Reply::xml(retorno(uf, "259", "Rejeicao: CNPJ da consulta nao cadastrado como contribuinte na UF", ""));
    std::string cadastros;
    for (const Registro& r : it->second) cadastros += infCad(cnpj, uf, r);
    // The list is not empty here, so a size other than 1 means several: one registration gives
    // 111, two give 112 with two infCad blocks in the order they were registered.
    return net::testing::Reply::xml(it->second.size() == 1 ? retorno(uf, "111", "Consulta cadastro com uma ocorrencia", cadastros)
                                                           : retorno(uf, "112", "Consulta cadastro com mais de uma ocorrencia", cadastros));
}

} // namespace integrations::testing
