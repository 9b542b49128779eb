/*
 * Turns the raw replies into ids, protocols and messages; no call is made from here. Every reader
 * of a reply text parses it through LeRespostaPlugBoleto first, so text that is not JSON stops
 * them all with the same exception. After that, the registration and protocol readers refuse a
 * reply lacking their field, while those of states and reasons fall back to an empty result.
 */
#include "receivables/RespostaPlugBoleto.h"

#include "platform/net/Rest.h"
#include "platform/rtl/Exceptions.h"

using nlohmann::json;

namespace {

// A value of the reply as text: a string as it is, anything else as JSON.
std::string texto(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

[[noreturn]] void semCampo(const char* campo, int status) {
    throw rtl::Exception(std::string("O serviço de boletos respondeu sem o campo ") + campo + " (HTTP " +
                         std::to_string(status) + ").");
}

std::string erroInclusao(const json& r) {
    try {
        // With ASCII escaping off, accents stay readable: {"cep":"inválido"} ends as
        // "cep":"inválido".
        std::string t = r.at("_dados").at("_falha").at(0).at("_erro").at("erros").dump(-1, ' ', false);
        std::string s;
        for (char c : t)
            if (c != '{' && c != '}') s += c;
        return s;
    } catch (const json::exception&) {
        return {};
    }
}

} // namespace

json LeRespostaPlugBoleto(const std::string& resposta, int status) {
    auto j = net::rest::tryParse(resposta);
    if (!j) throw rtl::Exception("O serviço de boletos respondeu algo que não é JSON (HTTP " + std::to_string(status) + ").");
    return *j;
}

InclusaoPlugBoleto LeInclusaoPlugBoleto(const std::string& resposta, int status) {
    const json j = LeRespostaPlugBoleto(resposta, status);
    if (!j.is_object() || !j.contains("_dados") || !j["_dados"].is_object() || !j["_dados"].contains("_sucesso"))
        semCampo("_dados._sucesso", status);
    const json& ok = j["_dados"]["_sucesso"];
    // An empty list or a null means nothing was registered, which is a valid answer, so this test
    // must come before the checks of shape.
    if (ok.empty()) return {std::nullopt, erroInclusao(j)};
    if (!ok.is_array() || !ok[0].is_object() || !ok[0].contains("idintegracao"))
        semCampo("_dados._sucesso.idintegracao", status);
    return {texto(ok[0]["idintegracao"]), {}};
}

json LeSituacoesPlugBoleto(const std::string& resposta, int status) {
    const json j = LeRespostaPlugBoleto(resposta, status);
    return j.contains("_dados") ? j["_dados"] : json::array();
}

std::vector<std::string> IdsSituacoesPlugBoleto(const json& situacoes) {
    // Entries without an id are skipped, so positions here need not match those of the states.
    std::vector<std::string> ids;
    for (const json& d : situacoes)
        if (d.contains("idintegracao")) ids.push_back(texto(d["idintegracao"]));
    return ids;
}

std::string LeProtocoloPlugBoleto(const std::string& resposta, int status) {
    const json j = LeRespostaPlugBoleto(resposta, status);
    if (!j.is_object() || !j.contains("_dados") || !j["_dados"].is_object() || !j["_dados"].contains("protocolo"))
        semCampo("_dados.protocolo", status);
    return texto(j["_dados"]["protocolo"]);
}

std::string LeMotivoPlugBoleto(const std::string& resposta, int status) {
    const json j = LeRespostaPlugBoleto(resposta, status);
    // A reason that is not a string also gives empty; the parse stays outside the try, so text
    // that is not JSON still raises.
    try {
        return j.at("_dados").at(0).at("motivo").get<std::string>();
    } catch (const json::exception&) {
        return {};
    }
}
