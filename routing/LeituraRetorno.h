#pragma once
// Readers of the planners' answers, apart from the database: the Pathfind fixed-width
// file, the Roadnet ";"-separated file (both in the planners' code page, 1252) and the
// Visilog service's JSON routes. A malformed answer raises ArquivoInvalido, whose text
// names the line (or route) and the field.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace routing {

class ArquivoInvalido : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// The first line of a Pathfind file is not its 90-character header; the text is the
// message the import shows alone.
class CabecalhoInvalido : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// The Visilog reply is not JSON at all.
class JsonInvalido : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// The lines of a file in code page 1252, as UTF-8 texts (CR LF or LF ends a line; a line
// break at the end of the file ends the last line).
std::vector<std::string> LinhasArquivo(const std::string& bytes);

struct PedidoPathfind {
    int linha = 0;
    std::string placa;          // the line's own plate
    int ordem = 0;              // loading position
    std::int64_t cliente = 0;
    std::int64_t pedido = 0;
    std::string latitude, longitude;
    std::string codigoRota, idRota, poi;   // trip-monitoring layout
};

struct RotaPathfind {
    std::string placa;
    int entregas = 0;
    double distancia = 0;
    double pedagio = 0;
    std::optional<std::string> polyline;   // of the last "POLY" line of the route
    std::vector<PedidoPathfind> pedidos;
};

std::vector<RotaPathfind> LeRetornoPathfind(const std::vector<std::string>& linhas, bool monitoramento);

struct LinhaRoadnet {
    int linha = 0;
    std::string placa;
    double distancia = 0;
    int ordem = 0;
    std::int64_t pedido = 0;
    std::int64_t rota = 0;
};

std::vector<LinhaRoadnet> LeRetornoRoadnet(const std::vector<std::string>& linhas);

struct PedidoVisilog {
    std::int64_t pedido = 0;
    int ordem = 0;              // loading position: the last delivery is loaded first
    std::string rota;           // PED_ROTA
};

struct RotaVisilog {
    std::string placa;
    std::string codigoRota;
    std::vector<PedidoVisilog> pedidos;
};

std::vector<RotaVisilog> LeRotasVisilog(const std::string& json);

} // namespace routing
