#pragma once
// The boleto registration service's replies, read apart from its calls. Each reader takes the
// reply's text and HTTP status; a text that is not JSON raises rtl::Exception, and so does a
// reply without what its call needs.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The text as JSON.
nlohmann::json LeRespostaPlugBoleto(const std::string& resposta, int status);

// A batch registration of one boleto: the service's id of the first one registered; none when
// the reply lists none (`erro`: the service's complaints, braces left out).
struct InclusaoPlugBoleto {
    std::optional<std::string> id;
    std::string erro;
};
InclusaoPlugBoleto LeInclusaoPlugBoleto(const std::string& resposta, int status);

// The states of a query by ids (`_dados`; an empty list when the reply has none) and the ids
// ("idintegracao") they name.
nlohmann::json LeSituacoesPlugBoleto(const std::string& resposta, int status);
std::vector<std::string> IdsSituacoesPlugBoleto(const nlohmann::json& situacoes);

// The protocol of a print request.
std::string LeProtocoloPlugBoleto(const std::string& resposta, int status);

// The reason ("motivo") of the first state listed; empty when the reply has none.
std::string LeMotivoPlugBoleto(const std::string& resposta, int status);
