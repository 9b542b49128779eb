// PathFind: confirm the loading of the route, request the trip's release, query it until done,
// and revert it. Status 1 loading confirmed, 2 release requested, 3 released, 0 reverted.
#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "integrations/MonitoramentoViagemJson.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

using integrations::monitoramento::naUrl;

namespace {

std::string comRota(const std::string& url, const std::string& rota) {
    return naUrl(url, ":idRoute", rota);
}

} // namespace

// Walks Q_ValidaRotaMonitoramentoPOI from its current row to the end, so the caller must hand it
// over open and on the first row, and rewind it before another call. The method returns true or
// throws Abort; it never returns false.
bool TF_IntegracaoMonitoramentoViagens::ConfirmarCarregamento(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Carregamento dos Pedidos");
    exigeRecurso(AIdAPI, ARecurso, "confirmarCarregamento");
    std::string envio;
    try {
        // One route: the route id of the first pair, every POI from there on.
        data::Query& poi = *Q_ValidaRotaMonitoramentoPOI;
        nlohmann::ordered_json carga = {{"idRoute", poi.fieldByName("ROTA_MONITORAMENTO_ID").asString()},
                                        {"pois", nlohmann::json::array()}};
        for (; !poi.eof(); poi.next()) carga["pois"].push_back(poi.fieldByName("ROTA_MONITORAMENTO_POI").asString());
        // The service gets a list even for the single route, in the form
        // [{"idRoute":"7","pois":["a","b"]}].
        envio = nlohmann::ordered_json::array({carga}).dump();
        RespostaRest r = enviaRest(net::Method::Post, urlRecurso(), envio);
        // Only 200 counts. The Abort lands in the catch below, so a refused confirmation is
        // reported by falha and the status stays as it was.
        if (r.status != 200) throw rtl::Abort();
        vStatusCode = r.status;
        atualizaStatus("1");
        GravaLogIntegracao(ARecurso, 0, "Confirmação de Careregamento Concluído", r.texto, envio, romaneioTexto(),
                           r.status, AIdAPI);
        exibirLog("Carregamento de Pedidos confirmado", ui::clGreen);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "confirmarCarregamento", envio, "Confirmação de Careregamento Pendente",
              "Atenção! Falha na Confirmação do Carregamento de Pedidos - " + ultimaResposta_ +
                  ", verique no console de integração");
        throw rtl::Abort();
    }
}

// Only asks for the release. The service answers 202, accepted but not finished, so the status
// goes to 2 and ConsultarLiberacaoViagem has to find out later whether the trip was released.
bool TF_IntegracaoMonitoramentoViagens::LiberarViagem(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Liberação de Viagem");
    exigeRecurso(AIdAPI, ARecurso, "liberarViagem");
    // Kept outside the try because the catch reports it too: the body is just "{}", so the address
    // is what identifies the request in the log.
    const std::string url = comRota(urlRecurso(), Q_Romaneio->fieldByName("ROTA_MONITORAMENTO_ID").asString());
    try {
        RespostaRest r = enviaRest(net::Method::Post, url, "{}");
        if (r.status != 202) throw rtl::Abort();
        vStatusCode = r.status;
        atualizaStatus("2");
        exibirLog("Liberação de Viagem enviada, utilize o botão Resolve para verificar se a Viagem foi Liberada pelo "
                  "sistema de monitoramento",
                  ui::clHighlight);
        GravaLogIntegracao(ARecurso, 0, "Liberação de Viagem Concluído", r.texto, url, romaneioTexto(), r.status, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "liberarViagem", "Apenas url: " + url, "Liberação de Viagem Pendente",
              "Atenção! Falha na Liberação da Viagem - " + ultimaResposta_);
        throw rtl::Abort();
    }
}

// True means the query worked, not that the trip is released: a pending release also returns true
// and leaves the status alone. Failures are reported and end in Abort.
bool TF_IntegracaoMonitoramentoViagens::ConsultarLiberacaoViagem(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Consultando Liberação de Viagem");
    exigeRecurso(AIdAPI, ARecurso, "ConsultarLiberacaoViagem");
    const std::string url = comRota(urlRecurso(), Q_Romaneio->fieldByName("ROTA_MONITORAMENTO_ID").asString());
    try {
        RespostaRest r = enviaRest(net::Method::Get, url, "", false);
        // Without this check, indexing a missing "status" would yield null, which differs from
        // "DONE" and would pass for a release still pending.
        if (!r.json.is_object() || !r.json.contains("status")) throw rtl::Exception("status");
        // The comparison is exact, including case. Any other value leaves vStatusCode and the
        // stored status unchanged, so the user can query again.
        if (r.json["status"] != "DONE") {
            exibirLog("Processo de Liberação Viagem pendente no Pathfind", ui::clHighlight);
            return true;
        }
        vStatusCode = r.status;
        atualizaStatus("3");
        exibirLog("Processo de Liberação de Viagem Concluído", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Processo de Liberação de Viagem Concluído", r.texto, url, romaneioTexto(),
                           r.status, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "ConsultarLiberacaoViagem", "Apenas url: " + url,
              "Processo de Liberação de Viagem Pendente", "Atenção! Falha na Liberação da Viagem - " + ultimaResposta_);
        throw rtl::Abort();
    }
}

// Unlike the other three operations, a failure here returns false after being reported instead of
// throwing Abort, so the caller goes on and has to look at the result.
bool TF_IntegracaoMonitoramentoViagens::ReverterLiberacaoViagem(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Cancelando Liberação de Viagem");
    exigeRecurso(AIdAPI, ARecurso, "ReverterLiberacaoViagem");
    const std::string url = comRota(urlRecurso(), Q_Romaneio->fieldByName("ROTA_MONITORAMENTO_ID").asString());
    try {
        RespostaRest r = enviaRest(net::Method::Post, url, "{}");
        if (!r.json.is_object() || !r.json.contains("status")) throw rtl::Exception("status");
        // A reply with another status is shown in red and still returns true. The stored status
        // goes back to 0 only on "REVERTED".
        if (r.json["status"] != "REVERTED") {
            exibirLog("statuscode: " + std::to_string(r.status) + " error: " + r.texto, ui::clRed);
            return true;
        }
        vStatusCode = r.status;
        atualizaStatus("0");
        exibirLog("Liberação de Viagem Cancelada", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Processo de Cancelamento da Liberação de Viagem Concluído", r.texto, url,
                           romaneioTexto(), r.status, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "ReverterLiberacaoViagem", "Apenas url: " + url,
              "Processo de Cancelamento da Liberação de Viagem Pendente",
              "Atenção! Falha no Cancelamento da Liberação da Viagem - " + ultimaResposta_);
        return false;
    }
}
