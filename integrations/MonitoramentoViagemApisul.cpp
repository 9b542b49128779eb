// ApisulLog: the load list's trip registered as an SMP, fetched and cancelled over SOAP. The
// SMP's reference (number/year) lives in KALDO_VEN.ROMANEIO.ID_INTEGRACAO_APISUL.
#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include <map>
#include <tuple>

#include "framework/routines/Consulta.h"
#include "integrations/ApisulLog.h"
#include "integrations/MonitoramentoViagemJson.h"
#include "integrations/MonitoramentoViagemDados.h"
#include "platform/data/Field.h"
#include "platform/net/Soap.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/TimeZone.h"

using namespace integrations::monitoramento;
using data::Value;
using U_KALDO::detail::executa;

namespace {

// Token, SMP number and SMP year arrive as text from the queries; the blanks around them are
// trimmed before the conversion, and the result is narrowed to int for the service types.
int inteiro(const std::string& texto) { return int(rtl::strToInt(rtl::trim(texto))); }

// The SMP's points: the stops grouped by client and every place column, each with one cargo of
// the load list's value (counted once per stop of the group).
std::vector<apisul::SMPPontoModeloIntegracao> pontos(data::Query& l, double valorRomaneio) {
    using Chave = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string,
                             std::string, std::string, std::string, std::string, std::string>;
    // The three containers work together: indice maps a stop's key to its position in r, and
    // valores[i] accumulates the value of r[i]. Anything that adds to r must add to valores as
    // well. The points keep the order in which their first row appears in the query, not the
    // sorted order of the map.
    std::vector<apisul::SMPPontoModeloIntegracao> r;
    std::map<Chave, size_t> indice;
    std::vector<double> valores;
    for (l.first(); !l.eof(); l.next()) {
        const std::string estado = l.fieldByName("ESTADO").asString();
        // A row without a state is skipped entirely: it makes no point and adds nothing to the
        // value of another one.
        if (estado.empty()) continue;
        const std::string endereco =
            integrations::monitoramento::enderecoComNumero(l.fieldByName("ENDERECO").asString(),
                                                           l.fieldByName("NUMERO").asString(), true);
        // The tuple's order matters, since the point is filled by position below: 0 is the client,
        // 2 the city, 4 the CEP. The CNPJ, trade name, district, coordinates and IBGE code are not
        // sent, yet they still separate groups: two rows of the same client and address whose
        // LATITUDE text differs become two points.
        Chave k{l.fieldByName("CODIGO_CLIENTE").asString(), endereco, l.fieldByName("MUNICIPIO").asString(),
                estado, l.fieldByName("CEP").asString(), l.fieldByName("CNPJ").asString(),
                l.fieldByName("NOME_FANTASIA").asString(), l.fieldByName("BAIRRO").asString(),
                l.fieldByName("LATITUDE").asString(), l.fieldByName("LONGITUDE").asString(),
                l.fieldByName("CODIGO_MUNICIPIO_IBGE").asString()};
        // r.size() is taken before the push_back, so a new key receives the index of the point
        // about to be added. For a known key emplace changes nothing and returns the existing
        // entry, which makes it->second valid in both cases.
        auto [it, novo] = indice.emplace(k, r.size());
        if (novo) {
            apisul::SMPPontoModeloIntegracao p;
            p.Identificador = std::get<0>(k);
            p.Endereco = endereco;
            p.Cidade = std::get<2>(k);
            p.Estado = estado;
            p.Pais = "BR";
            p.CEP = std::get<4>(k);
            p.TempoPermanencia = 1;
            p.IdTipoPontoSMP = 2;
            r.push_back(p);
            valores.push_back(0);
        }
        // Runs for new and repeated keys alike. With a load list worth 1000, two rows sharing a
        // key and a third row with another key, the points end with 2000 and 1000.
        valores[it->second] += valorRomaneio;
    }
    // The cargoes are built in a second pass because a group's total is final only after the last
    // row has been read. Every point gets exactly one cargo, with the total already formatted as
    // SOAP text.
    for (size_t i = 0; i < r.size(); ++i) {
        apisul::SMPPontoCargaModeloIntegracao c;
        c.Projeto = "DEMAIS PERCURSOS";
        c.TipoCarga = "DIVERSOS";
        c.ValorCarga = net::soap::formatDouble(valores[i]);
        r[i].Cargas = std::vector<apisul::SMPPontoCargaModeloIntegracao>{c};
    }
    return r;
}

} // namespace

// Prepares the four queries that the send opens later through abre with the company and the load
// list. The column aliases are the names the send and pontos read, so an alias and its reader must
// change together.
void TF_IntegracaoMonitoramentoViagens::criaConsultasApisul() {
    auto q = [this](const char* nome, std::vector<std::string> sql) { return consulta(*this, nome, std::move(sql)); };
    // Company and carrier are inner joins: a load list lacking either gives no row, and the send
    // then falls back to a zero exit date.
    Q_RomaneioApisul = q("Q_RomaneioApisul", {
        "SELECT R.SEQUENCIAL_ROMANEIO, R.DATA_SAIDA, E.CGC CNPJ_EMPRESA, T.CGC TRANSPORTADORA_CNPJ, R.OBSERVACOES,",
        "       R.CODIGO_VEICULO, R.CODIGO_MOTORISTA,",
        "       REPLACE(REPLACE(R.PLACA_VEICULO, ' ', ''), '-', '') PLACA_VEICULO,",
        "       NVL(R.STATUS_MONITORAMENTO, 0) STATUS_MONITORAMENTO, T.RAZAO_SOCIAL TRANSPORTADORA_NOME,",
        "       R.DATA_SAIDA ESTIMATIVAINICIO",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
        "  JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
        " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
    // The plate loses its blanks and hyphens, so "ABC-1234" becomes "ABC1234". A vehicle without a
    // matching equipment or fleet type gives no row, and the SMP then goes out without vehicles.
    Q_VeiculoApisul = q("Q_VeiculoApisul", {
        "SELECT REPLACE(REPLACE(R.PLACA_VEICULO, ' ', ''), '-', '') PLACA, TF.DESCRICAO TIPOFROTA,",
        "       T.CGC TRANSPORTADORA_CNPJ, R.CODIGO_VEICULO, E.UF_PLACA, E.CODIGO_TIPO",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO",
        "  JOIN KALDO_FRO.TIPO_FROTA TF ON TF.CODIGO_TIPO = E.CODIGO_TIPO",
        "  JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
        " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
    // TIPOMOTORISTA is derived from the entity type, 2 for 'J' and 1 for everything else, null
    // included. The send uses it as the type of the driver's document, not as the type of driver.
    Q_MotoristaApisul = q("Q_MotoristaApisul", {
        "SELECT M.NOME MOTORISTA_NOME, E.CPF_CNPJ CPF_CNPJ_MOTO,",
        "       CASE WHEN E.TIPO_ENTIDADE = 'J' THEN 2 ELSE 1 END TIPOMOTORISTA",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_RH.FUNCIONARIO M ON M.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA",
        "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = M.ID_ENTIDADE",
        " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
    Q_LocalEntregaApisul = q("Q_LocalEntregaApisul", integrations::monitoramento::sqlLocaisEntrega());
}

// Builds the SMP from the four queries, sends it, and stores its reference on the load list when
// the service accepts it. Once the duplicate check has passed, the outcome is logged through
// registra with 200 for accepted, 400 for a reply that refuses the transaction and 500 for an
// exception.
void TF_IntegracaoMonitoramentoViagens::btnApisulEnviaClick() {
    abre(Q_ValidaStatusRomaneio, vCodigoEmpresa, vSequencialRomaneio);
    // A load list that already has an SMP year stops here, before anything is sent or logged to
    // the integration log; without this check a second click would register the same trip again.
    if (!Q_ValidaStatusRomaneio->isEmpty() && !Q_ValidaStatusRomaneio->fieldByName("ANOSMP").isNull()) {
        exibirLog("Romaneio já possui SMP", ui::clGreen);
        return;
    }
    const std::string rom = romaneioTexto();
    const std::string recurso = txt(Q_ParametrosIntegracao, "NOME_RECURSO");
    // The id is needed by every log entry, including those of failures, so closed or empty
    // parameters give 0 instead of a field access.
    const double api = Q_ParametrosIntegracao->active() && !Q_ParametrosIntegracao->isEmpty()
                           ? Q_ParametrosIntegracao->fieldByName("ID_INTEGRACAO_API").asFloat()
                           : 0;
    // The captures are by reference and mmRequest is read when the lambda runs, not here. Called
    // after the service call, it therefore records the envelope that HTTPRIOBeforeExecute has put
    // there.
    auto registra = [&](const std::string& retorno, int status) {
        GravaLogIntegracao(recurso, 0, "InsereSMP", retorno, mmRequest->text(), rom, status, api);
    };
    // Covers the preparation as well as the handling of the reply, so an exception from a query or
    // a conversion ends as a red line and a log entry with 500.
    try {
        exibirLog("Enviando Romaneio:" + rom);
        token = inteiro(txt(Q_ParametrosIntegracao, "TOKEN"));
        abre(Q_RomaneioApisul, vCodigoEmpresa, vSequencialRomaneio);
        apisul::SMPModeloIntegracao smp;
        // Only the day of this value survives below: an exit at 14:30 is still sent as
        // T00:00:00.000. The offset is computed from the same day, so it follows the zone's rule
        // for the trip's date and not for today.
        const rtl::DateTime saida =
            Q_RomaneioApisul->isEmpty() ? rtl::DateTime(0) : Q_RomaneioApisul->fieldByName("DATA_SAIDA").asDateTime();
        // the exit day at midnight, with the offset the plant's zone keeps that day
        smp.DataInicioViagem = rtl::formatDateTime("yyyy'-'mm'-'dd", saida) + "T00:00:00.000" +
                               rtl::formatUtcOffset(rtl::utcOffsetMinutes("", saida.dateOnly()));
        smp.IdTipoOperacao = 2;
        smp.CNPJEmbarcador = txt(Q_RomaneioApisul, "CNPJ_EMPRESA");
        smp.CNPJTransportadora = txt(Q_RomaneioApisul, "TRANSPORTADORA_CNPJ");
        smp.Observacao = txt(Q_RomaneioApisul, "OBSERVACOES");
        abre(Q_VeiculoApisul, vCodigoEmpresa, vSequencialRomaneio);
        // Veiculos is optional and is created only when there are rows; otherwise it stays unset,
        // which differs from an empty list. Motoristas and Pontos follow the same rule.
        if (!Q_VeiculoApisul->isEmpty()) {
            smp.Veiculos.emplace();
            for (Q_VeiculoApisul->first(); !Q_VeiculoApisul->eof(); Q_VeiculoApisul->next()) {
                apisul::VeiculoModeloIntegracao v;
                // The issuer of the vehicle is the load list's carrier, the same CNPJ that goes
                // into CNPJTransportadora.
                v.EmitenteCNPJ = txt(Q_VeiculoApisul, "TRANSPORTADORA_CNPJ");
                v.IdTipoClassificacao = 1;
                v.TipoVeiculo = txt(Q_VeiculoApisul, "TIPOFROTA");
                v.IdPerfil = 1;
                v.IdTipoFaturamento = 2;
                v.Placa = txt(Q_VeiculoApisul, "PLACA");
                v.Autonomo = true;
                smp.Veiculos->push_back(v);
            }
        }
        abre(Q_MotoristaApisul, vCodigoEmpresa, vSequencialRomaneio);
        if (!Q_MotoristaApisul->isEmpty()) {
            smp.Motoristas.emplace();
            for (Q_MotoristaApisul->first(); !Q_MotoristaApisul->eof(); Q_MotoristaApisul->next()) {
                apisul::MotoristaModeloIntegracao m;
                m.Nome = txt(Q_MotoristaApisul, "MOTORISTA_NOME");
                m.IdTipoMotorista = 1;
                m.NumeroDocumento = txt(Q_MotoristaApisul, "CPF_CNPJ_MOTO");
                m.IdTipoDocumento = int(Q_MotoristaApisul->fieldByName("TIPOMOTORISTA").asInteger());
                smp.Motoristas->push_back(m);
            }
        }
        abre(Q_LocalEntregaApisul, vCodigoEmpresa, vSequencialRomaneio);
        // NVL covers invoices with a null total. Without any invoice SUM itself yields NULL, and
        // that is what valueAsFloat receives.
        const double valor = data::valueAsFloat(U_KALDO::detail::valor(
            {"SELECT SUM(NVL(VALOR_TOTAL, 0)) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :R"},
            {{"R", Value(vSequencialRomaneio)}}));
        // The whole load list's value is handed over, not a share per stop; pontos adds it once
        // for each row it accepts.
        auto p = pontos(*Q_LocalEntregaApisul, valor);
        if (!p.empty()) smp.Pontos = std::move(p);

        apisul::ISMP cliente = apisul::GetISMP(false, "");
        // The hook has to be in place before InsereSMP, because it is what fills mmRequest for the
        // log. The fetch and the cancellation set no hook and log an empty request.
        cliente.OnBeforeExecute = [this](const std::string&, const std::string& envelope) { HTTPRIOBeforeExecute(envelope); };
        apisul::RetornoInsereSMP r;
        // The inner handler logs a failed call and returns, so the outer one does not log the same
        // error again.
        try {
            r = cliente.InsereSMP(int(token), smp);
        } catch (const std::exception& e) {
            exibirLog(std::string("Erro: ") + e.what(), ui::clRed);
            registra(std::string("Erro: ") + e.what(), 500);
            return;
        }
        // The service can answer without an exception and still refuse the transaction. Nothing is
        // stored on the load list in that case, and the send can be repeated.
        if (!r.TransacaoOk) {
            for (const auto& m : r.MensagensErro)
                exibirLog("Código: " + std::to_string(m.Codigo) + " - Mensagem: " + m.Mensagem, ui::clRed);
            registra(memoRetorno->text(), 400);
            return;
        }
        // Number and year form one reference, for example "1234/2024"; both parts are needed later
        // to fetch or cancel the SMP.
        const std::string referencia = std::to_string(r.NumeroSMP) + "/" + std::to_string(r.AnoSMP);
        for (const auto& m : r.MensagensSucesso) {
            exibirLog("Código: " + std::to_string(m.Codigo) + " - " + m.Mensagem, ui::clGreen);
            // Runs once per success message with the same reference each time, so the status left
            // on the load list is the code of the last message: codes 10 and then 20 leave 20.
            executa({"UPDATE KALDO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = :STATUS, ID_INTEGRACAO_APISUL = :SMP",
                     " WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO"},
                    {{"STATUS", Value(std::to_string(m.Codigo))},
                     {"SMP", Value(referencia)},
                     {"ROMANEIO", Value(vSequencialRomaneio)}});
        }
        // Warnings are only shown; they change neither the stored status nor the 200 in the log.
        for (const auto& m : r.MensagensAviso)
            exibirLog("Código: " + std::to_string(m.Codigo) + " - " + m.Mensagem, ui::clBlue);
        exibirLog("SMP Inserido", ui::clGreen);
        registra(memoRetorno->text(), 200);
    } catch (const std::exception& e) {
        exibirLog(std::string("Erro: ") + e.what(), ui::clRed);
        registra(std::string("Erro: ") + e.what(), 500);
    }
}

// Replaces the memo's text, so it holds just the latest envelope, which the send then copies into
// the integration log.
void TF_IntegracaoMonitoramentoViagens::HTTPRIOBeforeExecute(const std::string& SOAPRequest) {
    mmRequest->setText(SOAPRequest);
}

// Asks the service for the current state of the SMP and shows it. It writes to the integration log
// but leaves the load list's row untouched.
void TF_IntegracaoMonitoramentoViagens::btnApisulBuscaClick() {
    abre(Q_ValidaStatusRomaneio, vCodigoEmpresa, vSequencialRomaneio);
    if (Q_ValidaStatusRomaneio->isEmpty() || Q_ValidaStatusRomaneio->fieldByName("NUMEROSMP").isNull()) {
        exibirLog("Romaneio não possui SMP, necessita ser enviado", ui::clBlue);
        return;
    }
    const std::string rom = romaneioTexto();
    exibirLog("Iniciando Busca Romaneio:" + rom);
    const std::string recurso = txt(Q_ParametrosIntegracao, "NOME_RECURSO");
    const double api = Q_ParametrosIntegracao->fieldByName("ID_INTEGRACAO_API").asFloat();
    token = inteiro(txt(Q_ParametrosIntegracao, "TOKEN"));
    apisul::BuscaSMPModeloIntegracao busca;
    // The service is asked by number and year together, both taken from the row opened by the
    // check above.
    busca.NumeroSMP = inteiro(txt(Q_ValidaStatusRomaneio, "NUMEROSMP"));
    busca.AnoSMP = inteiro(txt(Q_ValidaStatusRomaneio, "ANOSMP"));
    apisul::RetornoBuscaSMP r;
    try {
        r = apisul::GetISMP(false, "").BuscaSMP(int(token), busca);
    } catch (const std::exception& e) {
        exibirLog(std::string("Erro: ") + e.what(), ui::clRed);
        GravaLogIntegracao(recurso, 0, "BuscaSMP", std::string("Erro: ") + e.what(), "", rom, 500, api);
        // The error is shown and logged first, since Abort leaves the handler at once. Unlike the
        // send, which returns normally after a failed call, the fetch and the cancellation pass
        // the interruption on to their caller.
        throw rtl::Abort();
    }
    if (!r.TransacaoOk) {
        for (const auto& m : r.MensagensErro)
            exibirLog("Código: " + std::to_string(m.Codigo) + " - Mensagem: " + m.Mensagem, ui::clRed);
        GravaLogIntegracao(recurso, 0, "BuscaSMP", memoRetorno->text(), "", rom, 400, api);
        return;
    }
    // The log entry is written before the status is shown. The expression after it tests r.SMP
    // before looking at its Status, as either can be absent even in an accepted reply.
    GravaLogIntegracao(recurso, 0, "BuscaSMP", memoRetorno->text(), "", rom, 200, api);
    // A reply without its SMP record says so instead of a status.
    exibirLog(r.SMP && r.SMP->Status ? *r.SMP->Status : std::string("SMP não retornada pelo serviço"),
              ui::clGreen);
}

// Cancels the SMP at the service first and clears the load list afterwards, so a failed or refused
// cancellation keeps the reference and can be tried again.
void TF_IntegracaoMonitoramentoViagens::btnApisulCancelaClick() {
    token = inteiro(txt(Q_ParametrosIntegracao, "TOKEN"));
    abre(Q_ValidaStatusRomaneio, vCodigoEmpresa, vSequencialRomaneio);
    if (Q_ValidaStatusRomaneio->isEmpty() || Q_ValidaStatusRomaneio->fieldByName("NUMEROSMP").isNull()) {
        exibirLog("Romaneio não possui SMP, necessita ser enviado", ui::clBlue);
        return;
    }
    const std::string rom = romaneioTexto();
    exibirLog("Cancelando Romaneio:" + rom);
    const std::string recurso = txt(Q_ParametrosIntegracao, "NOME_RECURSO");
    const double api = Q_ParametrosIntegracao->fieldByName("ID_INTEGRACAO_API").asFloat();
    apisul::CancelaSMPModeloIntegracao cancela;
    cancela.NumeroSMP = inteiro(txt(Q_ValidaStatusRomaneio, "NUMEROSMP"));
    cancela.AnoSMP = inteiro(txt(Q_ValidaStatusRomaneio, "ANOSMP"));
    apisul::RetornoCancelaSMP r;
    try {
        r = apisul::GetISMP(false, "").CancelaSMP(int(token), cancela);
    } catch (const std::exception& e) {
        exibirLog(std::string("Erro: ") + e.what(), ui::clRed);
        GravaLogIntegracao(recurso, 0, "CancelamentoSMP", std::string("Erro: ") + e.what(), "", rom, 400, api);
        throw rtl::Abort();
    }
    if (!r.TransacaoOk) {
        for (const auto& m : r.MensagensErro)
            exibirLog("Código: " + std::to_string(m.Codigo) + " - Mensagem: " + m.Mensagem, ui::clRed);
        GravaLogIntegracao(recurso, 0, "CancelamentoSMP", memoRetorno->text(), "", rom, 400, api);
        return;
    }
    // An accepted transaction is not enough: the reference is erased only when the service also
    // reports the SMP as cancelled. Otherwise the load list keeps its number and year.
    if (!r.SMPCancelada) return;
    // Status and reference are reset together, so no status of the cancelled SMP stays behind. The
    // update comes before the log entry with 200 and the green line, so an exception here prevents
    // success from being reported.
    executa({"UPDATE KALDO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 0, ID_INTEGRACAO_APISUL = NULL",
             " WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO"},
            {{"ROMANEIO", Value(vSequencialRomaneio)}});
    GravaLogIntegracao(recurso, 0, "CancelamentoSMP", memoRetorno->text(), "", rom, 200, api);
    exibirLog("Cancelamento SMP Concluído", ui::clGreen);
}
