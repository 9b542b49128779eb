/*
 * Turns provider replies and local values into the texts that the trip-monitoring calls exchange.
 * Replies are parsed here and a field is searched inside them; text that can't be parsed gives an
 * empty or unchanged result instead of an exception. Values for an address all pass through one
 * encoder, which does throw when a value can't be a path segment. The functions share no state and
 * can be called in any order.
 */
#include "integrations/MonitoramentoViagemJson.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/net/Http.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/TimeZone.h"

namespace integrations::monitoramento {

namespace {

// One "?" per character, not per byte: "São" becomes "S?o". A searched name with accents can
// therefore never match a key.
std::string ascii(const std::string& s) {
    std::string r;
    for (char32_t c : rtl::toUtf32(s)) r += c < 0x80 ? char(c) : '?';
    return r;
}

// Null reads the same as a missing field. Other values use their JSON text: 12 gives "12", true
// gives "true".
std::string comoTexto(const nlohmann::ordered_json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

// A key that holds an object or a list is entered but never matches by its own name. In
// {"data":{"id":5},"id":7} the name "id" finds 5.
bool procura(const nlohmann::ordered_json& obj, const std::string& nome, std::string& achado) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const nlohmann::ordered_json& v = it.value();
        if (v.is_object()) {
            if (procura(v, nome, achado)) return true;
        } else if (v.is_array()) {
            // The exception ends the whole search, not just this branch: {"a":[],"id":7} gives an
            // empty text for "id", because campoJson catches it.
            if (v.empty() || !v.front().is_object()) throw std::runtime_error("lista");
            if (procura(v.front(), nome, achado)) return true;
        } else if (rtl::sameText(rtl::trim(it.key()), nome)) {
            achado = comoTexto(v);
            return true;
        }
    }
    return false;
}

} // namespace

std::string campoJson(const std::string& json, const std::string& nome) {
    try {
        auto j = nlohmann::ordered_json::parse(ascii(json));
        if (!j.is_object()) return {};
        std::string achado;
        return procura(j, nome, achado) ? achado : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

std::string textoStatusHttp(int status) {
    if (status == 400 || status == 404) return "Falha de Comunicação, verifique a URL no Cadastro de API";
    if (status == 401) return "Acesso não Autorizado, verifique as Credenciais no Cadastro de API";
    if (status == 403) return "Falha de Comunicação, verifique as regras de Acesso a Internet";
    if (status == 402 || (status >= 405 && status <= 499)) return "Falha de Comunicação";
    return {};
}

std::string textoPonteiro(rtl::DateTime quando) {
    return rtl::formatDateTime("dd/mm/yyyy hh:nn:ss", quando, rtl::brazilianFormatSettings());
}

// Blank and unreadable texts both give nullopt, which obterRotas replaces with the moment one day
// ago.
std::optional<rtl::DateTime> lePonteiro(const std::string& texto) {
    if (rtl::trim(texto).empty()) return std::nullopt;
    try {
        return rtl::strToDateTime(rtl::trim(texto), rtl::brazilianFormatSettings());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A reply with none of these members comes back exactly as received; dump would change its
// spacing.
std::string semSegredos(const std::string& texto) {
    try {
        auto j = nlohmann::ordered_json::parse(texto);
        if (!j.is_object()) return texto;
        bool mudou = false;
        for (const char* m : {"token", "access_token", "refresh_token"})
            if (j.contains(m)) {
                j[m] = "***";
                mudou = true;
            }
        return mudou ? j.dump() : texto;
    } catch (const std::exception&) {
        return texto;
    }
}

// An offset of -180 minutes gives "-03:00": the sign is taken first, then 180 / 60 and 180 % 60.
std::string isoComFuso(rtl::DateTime quando) {
    std::string base = rtl::formatDateTime("yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz", quando);
    // the offset of the workstation's zone (the plant's) at that time
    long minutos = rtl::utcOffsetMinutes("", quando);
    if (minutos == 0) return base + "Z";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", minutos < 0 ? '-' : '+', std::labs(minutos) / 60,
                  std::labs(minutos) % 60);
    return base + buf;
}

// Converts to UTC before adding "Z": 08:00 at -03:00 becomes 11:00.
std::string isoZ(rtl::DateTime quando) {
    return rtl::formatDateTime("yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz", rtl::utcOf(quando)) + "Z";
}

namespace {
// a value as one segment of the service's address
std::string segmento(const std::string& valor) {
    // Percent-encoding leaves dots as they are, so "." or ".." would still act as a path step and
    // change the address.
    if (net::isDotSegment(valor))
        throw rtl::Exception("Identificador inválido para o endereço do serviço de monitoramento: \"" + valor + "\".");
    return net::urlEncode(valor);
}
} // namespace

std::string naUrl(const std::string& url, const std::string& marcador, const std::string& valor) {
    return rtl::stringReplace(url, marcador, segmento(valor), rtl::ReplaceAll);
}

std::string comValor(const std::string& url, const std::string& valor) { return url + segmento(valor); }

std::string decimalPonto(std::string texto) {
    if (auto p = texto.find(','); p != std::string::npos) texto[p] = '.';
    return texto;
}

} // namespace integrations::monitoramento
