/*
 * Turns planner answers held in memory into route and order structures, throwing at the first
 * field that does not fit. A file's bytes go through LinhasArquivo first, and its lines then go to
 * LeRetornoPathfind or LeRetornoRoadnet, which quote line numbers from 1 in their errors. The
 * Pathfind reader carries state: a header line opens a route and the lines after it attach to the
 * latest one, whereas each Roadnet line stands alone. LeRotasVisilog takes the service's JSON text
 * directly.
 */
#include "routing/LeituraRetorno.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace routing {

namespace {

// Characters `inicio`..`fim` (1-based, inclusive) of the line, trimmed.
std::string trecho(const std::string& linha, int inicio, int fim) {
    // Both ends count, hence the + 1: columns 8 to 15 ask for 15 - 8 + 1 = 8 characters.
    return rtl::trim(rtl::copy(linha, inicio, fim - inicio + 1));
}

[[noreturn]] void invalido(int linha, const char* campo, const std::string& texto) {
    throw ArquivoInvalido("Linha " + std::to_string(linha) + ": o campo " + campo + " não é um número válido (\"" +
                          texto + "\").");
}

std::int64_t inteiro(int linha, const char* campo, const std::string& texto) {
    std::int64_t v = 0;
    // A blank column arrives here empty after trimming and is refused, so a missing number does
    // not turn into 0.
    if (texto.empty() || !rtl::tryStrToInt64(texto, v)) invalido(linha, campo, texto);
    return v;
}

// Numbers of the planners' files take the point as decimal separator.
double decimal(int linha, const char* campo, const std::string& texto) {
    rtl::FormatSettings fs = rtl::brazilianFormatSettings();
    fs.decimalSeparator = '.';
    double v = 0;
    if (texto.empty() || !rtl::tryStrToFloat(texto, v, fs) || !std::isfinite(v)) invalido(linha, campo, texto);
    return v;
}

} // namespace

std::vector<std::string> LinhasArquivo(const std::string& bytes) {
    std::vector<std::string> linhas;
    size_t i = 0;
    // Splitting works on the raw bytes and each line is converted afterwards. Blank lines inside
    // the file are kept as empty texts, so index + 1 stays the line number quoted in errors. For
    // "a\r\nb\n" the result is "a" and "b": after the last break i equals the size and the loop
    // ends without an extra empty line.
    while (i < bytes.size()) {
        size_t fim = bytes.find('\n', i);
        std::string l = bytes.substr(i, fim == std::string::npos ? std::string::npos : fim - i);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        linhas.push_back(rtl::fromWindows1252(l));
        if (fim == std::string::npos) break;
        i = fim + 1;
    }
    return linhas;
}

std::vector<RotaPathfind> LeRetornoPathfind(const std::vector<std::string>& linhas, bool monitoramento) {
    const std::string primeira = linhas.empty() ? std::string() : linhas[0];
    if (rtl::length(primeira) != 90)
        throw CabecalhoInvalido("Não foi possível importar o arquivo!\rO arquivo selecionado não é válido. "
                                "Cabeçalho com tamanho diferente de 90");
    // This test also protects the loop below: the first line is sure to open a route, so
    // rotas.back() has an element when later lines use it.
    if (trecho(primeira, 1, 7) != "HEADER")
        throw CabecalhoInvalido("Não foi possível importar o arquivo!\rO arquivo selecionado não é um arquivo de "
                                "retorno. Cabeçalho não inicia como HEADER");
    std::vector<RotaPathfind> rotas;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const std::string& l = linhas[i];
        const int n = int(i) + 1;
        const bool cabecalho = trecho(l, 1, 7) == "HEADER";
        const bool poly = l.find("POLY") != std::string::npos;
        if (cabecalho) {
            RotaPathfind r;
            r.placa = trecho(l, 8, 15);
            r.distancia = decimal(n, "distância da rota", trecho(l, 76, 83));
            r.pedagio = decimal(n, "valor do pedágio", trecho(l, 84, 90));
            r.entregas = int(inteiro(n, "quantidade de entregas", trecho(l, 25, 26)));
            rotas.push_back(std::move(r));
        }
        if (poly) rotas.back().polyline = rtl::copy(l, 17, rtl::length(l));
        if (cabecalho || poly) continue;
        PedidoPathfind p;
        p.linha = n;
        // The monitoring layout puts the route code and id in front, which moves the plate,
        // position, client and order 27 columns right (plate 8-15 becomes 35-42). The poi column
        // sits before the coordinates, which therefore move 43 (latitude 62-71 becomes 105-114).
        if (monitoramento) {
            p.codigoRota = trecho(l, 1, 9);
            p.idRota = trecho(l, 10, 34);
            p.placa = trecho(l, 35, 42);
            p.ordem = int(inteiro(n, "ordem de carregamento", trecho(l, 44, 46)));
            p.cliente = inteiro(n, "código do cliente", trecho(l, 47, 61));
            p.pedido = inteiro(n, "número do pedido", trecho(l, 71, 85));
            p.poi = trecho(l, 87, 101);
            p.latitude = trecho(l, 105, 114);
            p.longitude = trecho(l, 116, 125);
        } else {
            p.placa = trecho(l, 8, 15);
            p.ordem = int(inteiro(n, "ordem de carregamento", trecho(l, 17, 19)));
            p.cliente = inteiro(n, "código do cliente", trecho(l, 20, 34));
            p.pedido = inteiro(n, "número do pedido", trecho(l, 44, 58));
            p.latitude = trecho(l, 62, 71);
            p.longitude = trecho(l, 73, 82);
        }
        rotas.back().pedidos.push_back(std::move(p));
    }
    return rotas;
}

// A line carries plate, distance, position, date, order and route, as in
// "P1;12,5;3;2024-01-31;456;7". Anything after the sixth field is ignored, and a blank line is
// refused because its distance is empty.
std::vector<LinhaRoadnet> LeRetornoRoadnet(const std::vector<std::string>& linhas) {
    std::vector<LinhaRoadnet> r;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const int n = int(i) + 1;
        std::string resto = linhas[i];
        // The field up to the next ";" (the last one: the rest of the line), trimmed.
        auto proximoCampo = [&resto]() {
            // Past the last separator resto becomes empty, so further calls give empty texts and a
            // short line fails in the numeric or date checks.
            size_t p = resto.find(';');
            std::string campo = resto.substr(0, p);
            resto = p == std::string::npos ? std::string() : resto.substr(p + 1);
            return rtl::trim(campo);
        };
        LinhaRoadnet l;
        l.linha = n;
        l.placa = proximoCampo();
        l.distancia = decimal(n, "distância da rota", rtl::stringReplace(proximoCampo(), ",", ".", rtl::ReplaceAll));
        l.ordem = int(inteiro(n, "ordem de entrega", proximoCampo()));
        const std::string data = proximoCampo();
        // The date is only checked, not stored in the record. In "2024-01-31" the hyphens are at 4
        // and 7, giving 2024, 01 and 31; fewer than two hyphens leave t2 at npos.
        size_t t1 = data.find('-');
        size_t t2 = t1 == std::string::npos ? std::string::npos : data.find('-', t1 + 1);
        if (t2 == std::string::npos)
            throw ArquivoInvalido("Linha " + std::to_string(n) + ": o campo data não é uma data válida (\"" + data +
                                  "\").");
        const std::int64_t ano = inteiro(n, "data", data.substr(0, t1));
        const std::int64_t mes = inteiro(n, "data", data.substr(t1 + 1, t2 - t1 - 1));
        const std::int64_t dia = inteiro(n, "data", data.substr(t2 + 1));
        // Year and month are tested first, so the short-circuit keeps out-of-range values away
        // from daysInMonth and the int casts. 2023-02-29 is refused, 2024-02-29 passes.
        if (ano < 1 || ano > 9999 || mes < 1 || mes > 12 || dia < 1 || dia > rtl::daysInMonth(int(ano), int(mes)))
            throw ArquivoInvalido("Linha " + std::to_string(n) + ": o campo data não é uma data válida (\"" + data +
                                  "\").");
        l.pedido = inteiro(n, "número do pedido", proximoCampo());
        l.rota = inteiro(n, "número da rota", proximoCampo());
        r.push_back(std::move(l));
    }
    return r;
}

namespace {

std::string textoJson(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump();
}

[[noreturn]] void numeroInvalido(const nlohmann::json& v, int rota, const char* campo) {
    throw ArquivoInvalido("Rota " + std::to_string(rota) + ": o campo " + campo + " não é um número válido (" +
                          v.dump() + ").");
}

// A whole number (an integer, a float without fraction or the text of an integer) that fits
// between `minimo` and `maximo`.
std::int64_t numeroJson(const nlohmann::json& v, int rota, const char* campo,
                        std::int64_t minimo = std::numeric_limits<std::int64_t>::min(),
                        std::int64_t maximo = std::numeric_limits<std::int64_t>::max()) {
    std::int64_t n = 0;
    // The unsigned test has to come first because is_number_integer is also true for unsigned
    // values, and those above the int64 maximum would not survive the conversion.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())) numeroInvalido(v, rota, campo);
        n = v.get<std::int64_t>();
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else if (v.is_number_float()) {
        // 2^63 is the first double past the int64 range.
        const double d = v.get<double>();
        // 12.0 is accepted as 12 and 12.5 is refused. The range is checked before the cast, since
        // converting an out-of-range double to an integer is undefined.
        if (d != std::floor(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) numeroInvalido(v, rota, campo);
        n = std::int64_t(d);
    } else if (!v.is_string() || !rtl::tryStrToInt64(rtl::trim(v.get<std::string>()), n)) {
        numeroInvalido(v, rota, campo);
    }
    if (n < minimo || n > maximo) numeroInvalido(v, rota, campo);
    return n;
}

} // namespace

std::vector<RotaVisilog> LeRotasVisilog(const std::string& json) {
    // With exceptions switched off, a bad text comes back as a discarded value, so it can be told
    // apart from valid JSON of the wrong shape.
    nlohmann::json raiz = nlohmann::json::parse(json, nullptr, false);
    if (raiz.is_discarded()) throw JsonInvalido("A resposta do serviço Visilog não é um texto JSON válido.");
    if (!raiz.is_array()) throw ArquivoInvalido("A resposta do serviço Visilog não é uma lista de rotas.");
    std::vector<RotaVisilog> rotas;
    int n = 0;
    for (const auto& r : raiz) {
        ++n;
        if (!r.is_object() || !r.contains("ROT_PLACA"))
            throw ArquivoInvalido("Rota " + std::to_string(n) + ": falta o campo ROT_PLACA.");
        RotaVisilog rota;
        rota.placa = textoJson(r["ROT_PLACA"]);
        if (r.contains("ROT_CODROTA")) rota.codigoRota = textoJson(r["ROT_CODROTA"]);
        if (r.contains("ROT_LISTPED")) {
            const auto& lista = r["ROT_LISTPED"];
            if (!lista.is_array())
                throw ArquivoInvalido("Rota " + std::to_string(n) + ": o campo ROT_LISTPED não é uma lista.");
            const int total = int(lista.size());
            for (const auto& p : lista) {
                if (!p.is_object() || !p.contains("PED_DOC") || !p.contains("PED_ROTA_SEQ"))
                    throw ArquivoInvalido("Rota " + std::to_string(n) + ": pedido sem PED_DOC ou PED_ROTA_SEQ.");
                PedidoVisilog pv;
                pv.pedido = numeroJson(p["PED_DOC"], n, "PED_DOC");
                // The loading position must stay an int: the sequence counts from the list's end.
                const std::int64_t seq = numeroJson(p["PED_ROTA_SEQ"], n, "PED_ROTA_SEQ",
                                                    std::int64_t(total) + 1 - std::numeric_limits<int>::max(),
                                                    std::int64_t(total) + 1 - std::numeric_limits<int>::min());
                // With 5 orders, sequence 1 gets loading position 5 and sequence 5 gets position
                // 1. The subtraction runs in 64 bits because seq is int64, and the limits passed
                // to numeroJson ensure that the result fits the int.
                pv.ordem = int(total - seq + 1);
                if (p.contains("PED_ROTA")) pv.rota = textoJson(p["PED_ROTA"]);
                rota.pedidos.push_back(std::move(pv));
            }
        }
        rotas.push_back(std::move(rota));
    }
    return rotas;
}

} // namespace routing
