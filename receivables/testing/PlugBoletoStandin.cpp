/*
 * Answers, in memory, the boleto service's requests so that tests can run against a local server.
 * The constructor registers the routes: sending a batch gives each title an id, later queries
 * return the situation kept under that id, and a print request gives a protocol whose PDF is then
 * fetched. Each handler first checks the credentials and then takes the mutex, since the maps are
 * shared with the methods a test calls to change or read them.
 */
#include "receivables/testing/PlugBoletoStandin.h"

#include <sstream>

namespace receivables::testing {

using net::testing::RecordedRequest;
using net::testing::Reply;
using nlohmann::json;

namespace {

// The service reads one byte per character.
std::string latin1ParaUtf8(const std::string& s) {
    // Widens each byte to its UTF-8 form, which the JSON parser requires. Bytes below 0x80 pass as
    // they are; 0xE7 (ç) becomes 0xC3 0xA7: 0xC0 with the top two bits, then 0x80 with the low
    // six.
    std::string r;
    for (unsigned char c : s) {
        if (c < 0x80) r += char(c);
        else {
            r += char(0xC0 | (c >> 6));
            r += char(0x80 | (c & 0x3F));
        }
    }
    return r;
}

// Splits at commas and drops empty pieces: "PB1,,PB2" gives two ids.
std::vector<std::string> separa(const std::string& t) {
    std::vector<std::string> r;
    std::stringstream s(t);
    for (std::string x; std::getline(s, x, ',');)
        if (!x.empty()) r.push_back(x);
    return r;
}

} // namespace

// The handlers capture this, so the object must stay at the same address while the server can
// still call them.
PlugBoletoStandin::PlugBoletoStandin(std::string cnpjSh, std::string token, std::string cnpjCedente)
    : cnpjSh_(std::move(cnpjSh)), token_(std::move(token)), cnpjCedente_(std::move(cnpjCedente)) {
    server_.on("POST", "/api/v1/boletos/lote", [this](const RecordedRequest& r) {
        bool ok = false;
        Reply negado = autoriza(r, ok);
        if (!ok) return negado;
        json lista;
        try {
            lista = json::parse(latin1ParaUtf8(r.body));
        } catch (const json::exception&) {
            return Reply::json(R"({"_status":"erro","_mensagem":"JSON inválido"})", 400);
        }
        json sucesso = json::array(), falha = json::array();
        std::lock_guard l(m_);
        for (const json& b : lista) {
            const std::string nn = b.value("TituloNossoNumero", "");
            // One title without account, bank or agreement number refuses the whole request, not
            // just that title.
            if (b.value("CedenteContaNumero", "").empty() || b.value("CedenteContaCodigoBanco", "").empty() ||
                b.value("CedenteConvenioNumero", "").empty())
                return Reply::json(R"({"_status":"erro","_mensagem":"Campos obrigatórios não informados"})", 400);
            // erase returns how many entries it removed, so a refusal set for a number works once
            // and the next sending of it passes. This one ends the request with 403; the one below
            // puts only its title among the failures and goes on with the rest.
            if (recusa403_.erase(nn)) return Reply::json(R"({"_status":"erro","_mensagem":"Conta inválida"})", 403);
            if (recusaCorpo_.erase(nn)) {
                falha.push_back({{"_erro", {{"erros", {{"TituloNossoNumero", "Nosso número já utilizado"}}}}}});
                continue;
            }
            // Ids and print protocols draw on the same counter: after PB5 a print request gets
            // PROT6.
            const std::string id = "PB" + std::to_string(proximo_++);
            boletos_[id] = b;
            situacao_[id] = "EMITIDO";
            sucesso.push_back({{"idintegracao", id}, {"situacao", "SALVO"}, {"TituloNossoNumero", nn}});
        }
        json resposta = {{"_status", "sucesso"}, {"_dados", {{"_sucesso", sucesso}, {"_falha", falha}}}};
        return Reply::json(resposta.dump());
    });
    server_.on("GET", "/api/v1/boletos", [this](const RecordedRequest& r) {
        bool ok = false;
        Reply negado = autoriza(r, ok);
        if (!ok) return negado;
        std::lock_guard l(m_);
        json dados = json::array();
        // The two parameters differ only in the case of their first letter. "idIntegracao" asks
        // for one id and also returns the reason; "IdIntegracao" takes a comma-separated list,
        // leaves out unknown ids and returns no reason.
        if (!r.param("idIntegracao").empty()) {
            const std::string id = r.param("idIntegracao");
            dados.push_back({{"idintegracao", id}, {"situacao", situacao_[id]}, {"motivo", motivo_[id]}});
        } else {
            for (const auto& id : separa(r.param("IdIntegracao")))
                if (boletos_.count(id)) dados.push_back({{"idintegracao", id}, {"situacao", situacao_[id]}});
        }
        return Reply::json(json({{"_status", "sucesso"}, {"_dados", dados}}).dump());
    });
    server_.on("POST", "/api/v1/boletos/impressao/lote", [this](const RecordedRequest& r) {
        bool ok = false;
        Reply negado = autoriza(r, ok);
        if (!ok) return negado;
        json pedido = json::parse(latin1ParaUtf8(r.body));
        std::lock_guard l(m_);
        std::vector<std::string> ids, falhas;
        for (const auto& id : pedido.at("Boletos")) {
            const std::string i = id.get<std::string>();
            // Take PB1 and PB2, with PB2 in "FALHA". With partial failure on, the protocol covers
            // PB1 and PB2 is listed under "falhas". With it off, or when a single title is asked
            // for, the answer is an error and no protocol is created.
            if (situacao_[i] != "FALHA") ids.push_back(i);
            else if (falhaParcial_ && pedido.at("Boletos").size() > 1) falhas.push_back(i);
            else return Reply::json(R"({"_status":"erro","_dados":{"situacao":"FALHA"}})");
        }
        const std::string protocolo = "PROT" + std::to_string(proximo_++);
        protocolos_[protocolo] = ids;
        json dados = {{"protocolo", protocolo}};
        if (!falhas.empty()) dados["falhas"] = json({{"situacao", "FALHA"}, {"boletos", falhas}});
        return Reply::json(json({{"_status", "sucesso"}, {"_dados", dados}}).dump());
    });
    // Each protocol has a path of its own, so the routes are registered beforehand for numbers 0
    // to 63. Titles use up numbers of the same counter, so a test has to keep ids and protocols
    // together below 64.
    for (int i = 0; i < 64; ++i) {
        const std::string p = "/api/v1/boletos/impressao/lote/PROT" + std::to_string(i);
        server_.on("GET", p, [this, i](const RecordedRequest& r) {
            bool ok = false;
            Reply negado = autoriza(r, ok);
            if (!ok) return negado;
            std::lock_guard l(m_);
            auto it = protocolos_.find("PROT" + std::to_string(i));
            // The route exists before the protocol does; a number not yet given out answers 404.
            if (it == protocolos_.end()) return Reply::text("protocolo desconhecido", 404);
            std::string pdf = "%PDF-1.4\n% boletos";
            // The ids are written into the body, so a test can tell which titles were printed.
            for (const auto& id : it->second) pdf += " " + id;
            pdf += "\n%%EOF\n";
            Reply rep = Reply::text(pdf);
            rep.contentType = "application/pdf";
            return rep;
        });
    }
}

// The three headers must match exactly. The result goes out in ok, and the reply returned is meant
// to be sent only when ok is false.
Reply PlugBoletoStandin::autoriza(const RecordedRequest& r, bool& ok) const {
    ok = r.header("cnpj-sh") == cnpjSh_ && r.header("token-sh") == token_ && r.header("cnpj-cedente") == cnpjCedente_;
    return ok ? Reply{} : Reply::json(R"({"_status":"erro","_mensagem":"Não autorizado"})", 401);
}

// Sets what the next query reports for an id. The reason is replaced too, so leaving it empty
// erases the previous one.
void PlugBoletoStandin::situacao(const std::string& id, const std::string& s, const std::string& motivo) {
    std::lock_guard l(m_);
    situacao_[id] = s;
    motivo_[id] = motivo;
}

// Returns a copy made under the lock, which the caller can read while the server goes on receiving
// titles.
std::map<std::string, nlohmann::json> PlugBoletoStandin::boletos() const {
    std::lock_guard l(m_);
    return boletos_;
}

} // namespace receivables::testing
