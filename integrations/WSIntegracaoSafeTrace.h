#pragma once
// Traceability documents of shipped boxes (one per order: its boxes and the slaughter and
// boning lots they came from), their XML text, and the traceability service's client.
#include <cstdint>
#include <string>
#include <vector>

namespace integrations {

struct entrada {
    int codigoArquivo = 0;
    std::string numeroPedido, dataAbate, loteAbate, sequencialAbateLote, sexo, idBanda;
    int qtdeDentes = 0;
    std::string acabamento, pesoCarcacaQuente, dataDesossa, loteDesossa, nomeQuarto, sifFrigorifico,
        razaosocialFrigorifico;
    std::int64_t cnpjFrigorifico = 0;
    std::string ufFrigorifico, municipioFrigorifico, nomePropriedade, razaoSocialPropriedade;
    std::int64_t cnpjPropriedade = 0;
    std::string ufPropriedade, nirfPropriedade, municipioPropriedade, latitudePropriedade, longitudePropriedade, CAR,
        codPropriedade, nfPropriedade, GTA, sifDesossa;
};

struct loteDesossa {
    std::string inter;
};

struct caixa {
    int codigoArquivo = 0;
    std::string numeroPedido;
    std::int64_t codigoProduto = 0;
    std::string nomeProduto, pesoLiquidoProduto, idCaixa, dataDesossa;
    integrations::loteDesossa loteDesossa;
    std::string sifFrigorifico, numeroNota, palete;
    std::int64_t cnpjDestino = 0;
};

struct pedido {
    std::string tipoProteina, numeroPedido, emailRetorno, sifFrigorifico, siglaWebService;
    std::vector<entrada> entradas;
    std::vector<caixa> caixas;
};

struct romaneio {
    std::vector<pedido> pedidos;
};

// The document text: the XML declaration, then `pedidos` (a load list) or `pedido` (an order).
std::string GeraXMLSafeTrace(const romaneio& r);
std::string GeraXMLSafeTrace(const pedido& p);

// The traceability service (interface LeitorCarnesWS, operation `xml`): hands one order's
// document over and returns the service's reply text. Transport errors raise.
inline constexpr const char* kSafeTraceNamespace = "http://ws.leitorcarnes.safetrace.com.br/";
std::string envioXML(const std::string& url, const std::string& xml, const std::string& usuario,
                     const std::string& senha);

} // namespace integrations
