/*
 * Plays a SAT manager over local HTTP in front of a device supplied by the caller. A posted sale
 * goes to the device, and an emitted one is kept as a coupon that consult later finds by
 * integration id and cancel by key; the fields of a reply are joined by the delimiter. The
 * in-memory device answers from its queue of scripted refusals first, and otherwise numbers the
 * sale and builds the key. Manager and device each guard their state with a mutex of their own,
 * and the manager keeps its own locked while it calls the device.
 */
#include "edoc/testing/SatStandin.h"

#include <cctype>

#include "edoc/testing/ManagerStandin.h"

namespace edoc::testing {

namespace {

// The value after the first "=" of the first line whose name matches, ignoring case; later "="
// stay in the value. A missing name and an empty value both come back as empty.
std::string valorDaLinha(const std::vector<std::string>& ls, const std::string& nome) {
    for (const auto& l : ls) {
        size_t p = l.find('=');
        if (p == std::string::npos) continue;
        std::string n = l.substr(0, p);
        bool igual = n.size() == nome.size();
        for (size_t i = 0; igual && i < n.size(); ++i)
            igual = std::toupper(static_cast<unsigned char>(n[i])) == std::toupper(static_cast<unsigned char>(nome[i]));
        if (igual) return l.substr(p + 1);
    }
    return {};
}

// Pads on the left and never cuts: ("7", 3) gives "007", and a longer text comes back whole.
std::string zeros(const std::string& s, size_t n) { return s.size() >= n ? s : std::string(n - s.size(), '0') + s; }

} // namespace

// The device --------------------------------------------------------------------------

FakeDispositivoSAT::FakeDispositivoSAT(std::string cnpj, std::string dataHora)
    : cnpj_(std::move(cnpj)), dataHora_(std::move(dataHora)) {}

void FakeDispositivoSAT::proximaRecusa(std::string codigo, std::string mensagem) {
    std::lock_guard l(mutex_);
    recusas_.emplace_back(std::move(codigo), std::move(mensagem));
}

std::vector<std::string> FakeDispositivoSAT::vendas() const {
    std::lock_guard l(mutex_);
    return vendas_;
}

RetornoSAT FakeDispositivoSAT::EnviarDadosVenda(int, const std::string&, const std::string& dadosVenda) {
    std::lock_guard l(mutex_);
    // A scripted refusal is used up by one call, sale or cancellation alike, in the order queued;
    // no number is spent and no sale is stored.
    if (!recusas_.empty()) {
        auto [c, m] = recusas_.front();
        recusas_.pop_front();
        return {c, m, {}, {}, {}, {}};
    }
    if (dadosVenda.find("INCLUIRITEM") == std::string::npos) return {"06010", "Erro de validação do conteúdo.", {}, {}, {}, {}};
    vendas_.push_back(dadosVenda);
    std::string numero = std::to_string(++numero_);
    // With a 14-digit CNPJ the pieces make 2 + 4 + 14 + 2 + 9 + 6 + 6 = 43 characters. The first
    // sale at the default date starts "352406" and ends "000001000001"; the check digit then makes
    // 44.
    std::string k = "35" + dataHora_.substr(2, 4) + zeros(cnpj_, 14) + "59" + "900004019" + zeros(numero, 6) +
                    zeros(numero, 6);
    // A number past six digits would lengthen the key, since zeros does not cut.
    k = k.substr(0, 43);
    return {"06000", "Emitido com sucesso + conteúdo notas.", k + digitoChaveAcesso(k), numero, dataHora_.substr(0, 8),
            dataHora_.substr(8, 6)};
}

// Draws on the same refusal queue as the sales and echoes the key in either outcome.
RetornoSAT FakeDispositivoSAT::CancelarUltimaVenda(int, const std::string&, const std::string& chave, const std::string&) {
    std::lock_guard l(mutex_);
    if (!recusas_.empty()) {
        auto [c, m] = recusas_.front();
        recusas_.pop_front();
        return {c, m, chave, {}, {}, {}};
    }
    return {"07000", "Cupom cancelado com sucesso + conteúdo CF-e-SAT cancelado.", chave, {}, dataHora_.substr(0, 8),
            dataHora_.substr(8, 6)};
}

// Takes nothing from the refusal queue, so a scripted refusal waits for the next sale or
// cancellation.
RetornoSAT FakeDispositivoSAT::ConsultarSAT(int) { return {"08000", "SAT em operação.", {}, {}, {}, {}}; }

// The manager ---------------------------------------------------------------------------

SatStandin::SatStandin(DispositivoSAT& dispositivo, std::string delimitador)
    : dispositivo_(dispositivo), d_(std::move(delimitador)) {
    // The handlers hold a pointer to this object, so it must stay in place while the server runs.
    auto h = [this](const net::testing::RecordedRequest& r) { return trata(r); };
    server_.on("POST", "/ManagerAPIWeb/nfce/envia", h);
    server_.on("POST", "/ManagerAPIWeb/nfce/cancela", h);
    server_.on("GET", "/ManagerAPIWeb/nfce/consultaoffline", h);
    server_.on("GET", "/ManagerAPIWeb/nfce/imprime", h);
    server_.on("GET", "/ManagerAPIWeb/nfce/pdf", h);
}

std::vector<SatStandin::Cupom> SatStandin::cupons() const {
    std::lock_guard l(mutex_);
    return cupons_;
}

void SatStandin::dataComHifens(bool sim) {
    std::lock_guard l(mutex_);
    hifens_ = sim;
}

SatStandin::Reply SatStandin::trata(const net::testing::RecordedRequest& req) {
    // Held for the whole request, device call included: a device that called cupons() from this
    // thread would deadlock.
    std::lock_guard l(mutex_);
    const std::string& p = req.path;
    if (p == "/ManagerAPIWeb/nfce/envia") {
        std::vector<std::string> ls = linhasTexto(decodificaFormulario(req.body));
        std::string id = valorDaLinha(ls, "IdIntegracao");
        if (id.empty()) return Reply::text("Exception" + d_ + "EspdManSatException" + d_ + "IdIntegracao não informado.");
        // The session number advances for refused sales too, but not for a request without an id.
        RetornoSAT r = dispositivo_.EnviarDadosVenda(++sessao_, "ativacao", decodificaFormulario(req.body));
        // Only an emitted sale becomes a coupon; a refused one leaves nothing for the consult to
        // find.
        if (r.codigo == "06000") {
            Cupom c{id, r.chave, r.numeroCFe, r.codigo, r.dataEmissao, r.horaEmissao, r.mensagem, ls};
            cupons_.push_back(c);
        }
        return Reply::text(std::to_string(sessao_) + d_ + r.chave + d_ + r.codigo + d_ + r.mensagem);
    }
    if (p == "/ManagerAPIWeb/nfce/consultaoffline") {
        // The filter holds its own "=": read from the raw query.
        size_t f = req.query.find("filtro=");
        std::string filtro = f == std::string::npos ? std::string() : req.query.substr(f + 7);
        // When no other parameter follows, find gives npos and substr keeps the rest whole.
        filtro = filtro.substr(0, filtro.find('&'));
        std::string id = filtro.rfind("idintegracao=", 0) == 0 ? filtro.substr(13) : std::string();
        // Newest first, so an id sent twice answers with its last coupon.
        for (auto it = cupons_.rbegin(); it != cupons_.rend(); ++it) {
            if (it->idIntegracao != id) continue;
            std::string data = it->dataEmissao;
            // "20240612" goes out as "2024-06-12"; the stored coupon keeps the plain form.
            if (hifens_) data = data.substr(0, 4) + "-" + data.substr(4, 2) + "-" + data.substr(6, 2);
            // Ten fields read by position: the empty ones keep the later fields in their columns.
            return Reply::text(it->chave + d_ + "59" + d_ + it->situacao + d_ + "" + d_ + data + d_ + it->horaEmissao +
                               d_ + it->numero + d_ + "" + d_ + "" + d_ + it->mensagem);
        }
        return Reply::text("Nenhum registro foi encontrado");
    }
    if (p == "/ManagerAPIWeb/nfce/cancela") {
        std::string linha = decodificaFormulario(req.body);
        std::string chave = linha.rfind("chavenota=", 0) == 0 ? linha.substr(10) : std::string();
        // The key must be that of a kept coupon; an unknown one never reaches the device.
        for (Cupom& c : cupons_) {
            if (c.chave != chave) continue;
            RetornoSAT r = dispositivo_.CancelarUltimaVenda(++sessao_, "ativacao", chave, "");
            // A refused cancellation leaves the coupon as it was and only its code and message go
            // back.
            if (r.codigo == "07000") {
                c.situacao = "07000";
                c.mensagem = "Cancelamento Homologado.";
            }
            return Reply::text(std::to_string(sessao_) + d_ + r.codigo + d_ + r.mensagem);
        }
        return Reply::text("Exception" + d_ + "EspdManSatException" + d_ + "CF-e não encontrado: " + chave);
    }
    // nfce/imprime
    if (p == "/ManagerAPIWeb/nfce/pdf") return Reply::text("%PDF-1.4 CF-e " + req.param("chave"));
    // With Url=1 the answer is a link to the pdf route of this same server, carrying the key.
    if (req.param("Url") == "1")
        return Reply::text("http://127.0.0.1:" + std::to_string(server_.port()) + "/ManagerAPIWeb/nfce/pdf?chave=" +
                           req.param("ChaveNota"));
    return Reply::text("OK" + d_ + "Impresso em " + req.param("Impressora"));
}

} // namespace edoc::testing
