// Trafegus: the vehicle, driver, first assistant and carrier looked up (registered when
// Trafegus does not know them), then the trip inserted (status 1) and confirmed (status 2);
// "Cancela" cancels it (status 3). Basic authentication and the application header.
#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "framework/routines/Consulta.h"
#include "integrations/MonitoramentoViagemJson.h"
#include "integrations/MonitoramentoViagemDados.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using namespace integrations::monitoramento;
using data::Value;
using U_KALDO::detail::executa;


namespace {

// The reply's member as JSON text (empty when missing).
std::string membroJson(const std::string& texto, const char* nome) {
    // Parsing runs with exceptions turned off, so a reply that is not JSON, such as an HTML error
    // page, gives a discarded value and then an empty string. This matters because the handlers
    // below call this function while they build their failure message. A text member keeps its
    // JSON quotes: {"error":"x"} returns "x" with the quotes, and a list comes back as the whole
    // list.
    auto j = nlohmann::json::parse(texto, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains(nome)) return {};
    return j[nome].dump();
}

} // namespace

namespace integrations::monitoramento {

// Builds the SELECT as lines of text, pasting the same CASE expression around each address column.
// lugar("UF") becomes CASE WHEN L.ID_LOCAL_ENTREGA IS NOT NULL THEN L.UF ELSE C.UF END. The choice
// depends on whether the order has a delivery place, not on the column: a delivery place with a
// null BAIRRO yields null and does not fall back to the client's.
std::vector<std::string> sqlLocaisEntrega() {
    const std::string local = "CASE WHEN L.ID_LOCAL_ENTREGA IS NOT NULL THEN L.";
    auto lugar = [&](const char* col) { return local + col + " ELSE C." + col + " END"; };
    // Three nested REPLACE calls, one for each of the upper-case letters Ç, Ã and Õ; other
    // accented letters pass through unchanged. CONCEIÇÃO becomes CONCEICAO.
    auto semAcento = [](const std::string& e) {
        return "REPLACE(REPLACE(REPLACE(" + e + ", 'Ç', 'C'), 'Ã', 'A'), 'Õ', 'O')";
    };
    // The aliases are a contract with CorpoViagemTrafegus, which reads the rows by these names.
    // DISTINCT folds several orders of one client with the same loading order and address into one
    // stop, while different loading orders stay separate. NVL on the state keeps rows whose state
    // is null, since a comparison of null with 'EX' would drop them. The final ORDER BY also
    // matters: the trip's destination is taken from the first row.
    return {
        "SELECT DISTINCT C.CODIGO_CLIENTE, P.ORDEM_CARREGAMENTO,",
        "       SUBSTR(" + semAcento("C.NOME_FANTAZIA") + ", 1, 30) NOME_FANTASIA,",
        "       TRIM(" + semAcento(lugar("ENDERECO")) + ") ENDERECO,",
        "       TRIM(" + lugar("NUMERO") + ") NUMERO,",
        "       SUBSTR(" + lugar("CIDADE") + ", 1, 30) MUNICIPIO,",
        "       SUBSTR(" + lugar("BAIRRO") + ", 1, 30) BAIRRO,",
        "       " + lugar("UF") + " ESTADO,",
        "       KALDO.SO_NUMERO(" + lugar("CEP") + ") CEP,",
        "       SUBSTR(" + lugar("LATITUDE") + ", 1, 10) LATITUDE,",
        "       SUBSTR(" + lugar("LONGITUDE") + ", 1, 10) LONGITUDE,",
        "       SUBSTR(REPLACE(REPLACE(REPLACE(C.CGC, '.', ''), '/', ''), '-', ''), 1, 14) CNPJ,",
        "       CI.CODIGO_MUNICIPIO_IBGE",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)",
        "  LEFT JOIN KALDO_FIN.LOCAL_ENTREGA L ON L.ID_LOCAL_ENTREGA = P.ID_LOCAL_ENTREGA",
        "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = " + lugar("CODIGO_CIDADE"),
        " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        "   AND UPPER(NVL(" + lugar("UF") + ", ' ')) <> 'EX'",
        " ORDER BY P.ORDEM_CARREGAMENTO"};
}

// Joins street and number with a comma and shortens only the street, so the number survives whole.
// A 60-character street with number 123 would make 64, so the street is cut to 49 - 3 = 46 and the
// result has 50. With menorComprimento the cut starts from the street's own length when that is
// below 49: 48 characters and 123 leave 45, for a total of 49. A blank number still leaves the
// trailing comma.
std::string enderecoComNumero(const std::string& endereco, const std::string& numero, bool menorComprimento) {
    std::string e = rtl::trim(endereco), n = rtl::trim(numero);
    if (rtl::length(e) + 1 + rtl::length(n) > 50) {
        const int limite = menorComprimento ? std::min(rtl::length(e), 49) : 49;
        // The max with 0 covers a number longer than the limit, where the subtraction goes
        // negative; the street then becomes empty instead of being asked for a negative count.
        e = rtl::copy(e, 1, std::max(0, limite - rtl::length(n)));
    }
    return e + "," + n;
}

} // namespace integrations::monitoramento

// Creates the Trafegus queries and keeps them in members; nothing is opened here. It has to run
// before BuscarTransportador and CorpoViagemTrafegus, which use those pointers directly.
void TF_IntegracaoMonitoramentoViagens::criaConsultasTrafegus() {
    auto q = [this](const char* nome, std::vector<std::string> sql) { return consulta(*this, nome, std::move(sql)); };
    // Grouping sums the invoices of the shipment: 100.10 and 50.25 give one value of 150.35. The
    // invoice and carrier joins are inner, so a shipment lacking either yields no row, and
    // therefore no trip. VIAG_TTRA_CODIGO is '2' as soon as one invoice has a state different from
    // that of its issuing company, otherwise '1'. A company parameter of 0 accepts the shipment of
    // whichever company.
    Q_InserirViagemTrafegus = q("Q_InserirViagemTrafegus", {
        "SELECT R.SEQUENCIAL_ROMANEIO VIAG_CODIGO_EXTERNO,",
        "       CASE WHEN EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_SAIDA N2",
        "                          JOIN KALDO_FIS.EMPRESA E2 ON E2.CODIGO_EMPRESA = N2.CODIGO_EMPRESA",
        "                         WHERE N2.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND N2.UF <> E2.UF)",
        "            THEN '2' ELSE '1' END VIAG_TTRA_CODIGO,",
        "       PA.CODIGO_PGR_PADRAO VIAG_PGPG_CODIGO, T.CGC DOCUMENTO_TRANSPORTADOR, T.RAZAO_SOCIAL, T.ID_ENTIDADE,",
        "       ROUND(SUM(NVL(N.VALOR_TOTAL, 0)), 2) VIAG_VALOR_CARGA",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "  JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
        "  LEFT JOIN KALDO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
        " WHERE R.SITUACAO <> 'C' AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        "   AND (R.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)",
        " GROUP BY R.SEQUENCIAL_ROMANEIO, PA.CODIGO_PGR_PADRAO, T.CGC, T.RAZAO_SOCIAL, T.ID_ENTIDADE"});
    Q_VeiculoTrafegus = q("Q_VeiculoTrafegus", {
        "SELECT E.NUMERO_PLACA PLACA, E.UF_PLACA FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO",
        " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
    // The entity join is a left join, so a driver without a linked entity still appears, with a
    // null CPF_MOTO.
    Q_MotoristaTrafegus = q("Q_MotoristaTrafegus", {
        "SELECT F.NOME MOTORISTA_NOME, EN.CPF_CNPJ CPF_MOTO FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA",
        "  LEFT JOIN KALDO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE",
        " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
    // The company supplies the address, but the coordinates come from the client record with the
    // same CGC. Without such a client the row remains and the coordinates are null. The column
    // names differ from those of the delivery query (UF, REFE_LATITUDE), which is why the origin
    // is assembled separately in CorpoViagemTrafegus.
    Q_OrigemEmpresaTrafegus = q("Q_OrigemEmpresaTrafegus", {
        "SELECT E.NOME_FANTASIA, E.ENDERECO, E.CEP, E.NUMERO, E.BAIRRO, E.CIDADE, E.UF,",
        "       C.LATITUDE REFE_LATITUDE, C.LONGITUDE REFE_LONGITUDE, C.CODIGO_CLIENTE",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CGC = E.CGC",
        " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
    // Two query objects share one statement because each keeps its own cursor: one is walked to
    // its end for the list of stops, the other stays on its first row for the destination.
    Q_LocalEntregaTrafegus = q("Q_LocalEntregaTrafegus", integrations::monitoramento::sqlLocaisEntrega());
    Q_ClienteUltimaEntregaTrafegus =
        q("Q_ClienteUltimaEntregaTrafegus", integrations::monitoramento::sqlLocaisEntrega());
    // Common start of the two CTE queries. It is not complete by itself: MIN(P.ORDEM_CARREGAMENTO)
    // needs the GROUP BY that each variant appends. A CTE covering orders loaded as 2 and 5 gets
    // ORDEM 2. The order join is a left join, so an invoice without an order still brings in its
    // CTE.
    const std::vector<std::string> cte = {
        "SELECT C.NUMERO_DOCUMENTO, C.VALOR_PREST_SERVICO_TOTAL VALOR_PRESTACAO_SERVICO_TOTAL, C.ID_CTE,",
        "       MIN(P.ORDEM_CARREGAMENTO) ORDEM",
        "  FROM KALDO_FIS.CTE C",
        "  JOIN KALDO_FIS.CTE_VIAGEM_PEDIDO VP ON VP.ID_CTE = C.ID_CTE",
        "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = VP.SEQUENCIAL_NOTA_SAIDA",
        "  LEFT JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO",
        " WHERE C.SITUACAO = 'A' AND N.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"};
    std::vector<std::string> porCliente = cte;
    // The client filter continues the WHERE clause and so must be pushed before the GROUP BY line.
    porCliente.push_back("   AND N.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    porCliente.push_back(" GROUP BY C.NUMERO_DOCUMENTO, C.VALOR_PREST_SERVICO_TOTAL, C.ID_CTE ORDER BY C.ID_CTE");
    Q_ConhecimentosTrafegus = q("Q_ConhecimentosTrafegus", porCliente);
    std::vector<std::string> primeiro = cte;
    // Sorting by ORDEM first puts the CTE with the lowest loading order on top, and that row is
    // the one CorpoViagemTrafegus attaches to the destination. ID_CTE settles ties, so the pick is
    // repeatable.
    primeiro.push_back(" GROUP BY C.NUMERO_DOCUMENTO, C.VALOR_PREST_SERVICO_TOTAL, C.ID_CTE ORDER BY ORDEM, C.ID_CTE");
    Q_ConhecimentoUltimaEntregaTrafegus = q("Q_ConhecimentoUltimaEntregaTrafegus", primeiro);
    // Limited to the shipment as well as the CTE, so a CTE that also covers invoices of another
    // shipment contributes only the invoices of this one.
    Q_NFeConhecimentosTrafegus = q("Q_NFeConhecimentosTrafegus", {
        "SELECT NF.NUMERO_DOCUMENTO VNFI_NUMERO, N.SEQUENCIAL_PEDIDO VNFI_PEDIDO, NF.VALOR_TOTAL VNFI_VALOR",
        "  FROM KALDO_FIS.CTE_VIAGEM_PEDIDO VP",
        "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = VP.SEQUENCIAL_NOTA_SAIDA",
        "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
        " WHERE VP.ID_CTE = :ID_CTE AND N.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        " ORDER BY NF.NUMERO_DOCUMENTO"});
}

// ------------------------------------------------------------------ lookups

bool TF_IntegracaoMonitoramentoViagens::BuscarVeiculoTrafegus(double AIdAPI, const std::string& ARecurso) {
    // Looks the plate up with a GET and lets the "codigo" member of the reply decide: empty hands
    // over to EnviarVeiculoTrafegus, a value is stored on the equipment record. Q_Romaneio must
    // already be open on the shipment, since plate and vehicle code are read from it.
    exibirLog("Buscando veículo");
    // Comes before urlRecurso(), which takes no argument and so depends on what the object already
    // holds. It also stands outside the try block, so an exception raised here leaves the method
    // without passing through falha.
    exigeRecurso(AIdAPI, ARecurso, "BuscarVeiculo");
    const std::string placa = txt(Q_Romaneio, "PLACA_VEICULO");
    const std::string url = comValor(urlRecurso(), placa);
    try {
        RespostaRest r = enviaRest(net::Method::Get, url, "", false);
        ValidaStatusCode(r.status);
        const std::string codigo = getCamposJsonString(r.texto, "codigo");
        if (codigo.empty()) {
            exibirLog("Veículo não encontrado, iniciando inclusão do veículo");
            // The registration sets vMsgRetorno itself, so nothing may overwrite it afterwards;
            // returning at once preserves a "Falha" set there.
            return EnviarVeiculoTrafegus(AIdAPI, "EnviarVeiculo");
        }
        exibirLog("Veículo encontrado, iniciando atualização do veículo", ui::clGreen);
        vMsgRetorno = "Sucesso";
        // Keeps Trafegus's code next to the local vehicle. EnviarVeiculoTrafegus runs the same
        // statement with the code it receives, so both paths leave the record in the same state.
        executa({"UPDATE KALDO_FRO.EQUIPAMENTO SET ID_INTEGRACAO_TRAFEGUS = :ID WHERE CODIGO_EQUIPAMENTO = :VEICULO"},
                {{"ID", Value(codigo)}, {"VEICULO", Q_Romaneio->fieldValue("CODIGO_VEICULO")}});
        GravaLogIntegracao(ARecurso, 2, "BuscarVeiculo Placa: " + placa, r.texto, url, romaneioTexto(), r.status,
                           AIdAPI);
        return true;
    } catch (const rtl::Abort&) {
        // An Abort comes up from EnviarVeiculoTrafegus, which has already called falha for its own
        // error. Passing it on untouched avoids a second entry under the lookup's name, so this
        // handler must stay ahead of the general one.
        throw;
    } catch (const std::exception&) {
        // The response object is local to the try block and gone here, hence the status and text
        // are taken from ultimoStatus_ and ultimaResposta_.
        falha(ultimoStatus_, "BuscarVeiculo", "", "BuscarVeiculo Placa: " + placa,
              "Atenção! Falha na Busca de Veículo - " + ultimaResposta_);
        vMsgRetorno = "Falha";
        throw;
    }
}

// Same pattern as the vehicle lookup, keyed by the driver's CPF. Q_Romaneio has to be open
// beforehand.
bool TF_IntegracaoMonitoramentoViagens::BuscarMotorista(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Buscando motorista");
    exigeRecurso(AIdAPI, ARecurso, "BuscarMotorista");
    const std::string rom = romaneioTexto();
    const std::string url = comValor(urlRecurso(), txt(Q_Romaneio, "CPF_CNPJ_MOTORISTA"));
    try {
        RespostaRest r = enviaRest(net::Method::Get, url, "", false);
        ValidaStatusCode(r.status);
        const std::string codigo = getCamposJsonString(r.texto, "codigo");
        if (codigo.empty()) {
            exibirLog("Motorista não encontrado, iniciando inclusão do motorista");
            // The result is not passed on, because EnviarMotorista reports a refusal through vErro
            // and vMsgRetorno and returns true either way. A caller that needs the outcome has to
            // check those members.
            EnviarMotorista(AIdAPI, "EnviarMotorista");
            return true;
        }
        exibirLog("Motorista encontrado, iniciando atualização do motorista", ui::clGreen);
        vMsgRetorno = "Sucesso";
        // The employee is matched by entity and not by employee code, so each employee record
        // linked to that entity receives the code.
        executa({"UPDATE KALDO_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :ID WHERE ID_ENTIDADE = :ENTIDADE"},
                {{"ID", Value(codigo)}, {"ENTIDADE", Q_Romaneio->fieldValue("ID_ENTIDADE_MOTORISTA")}});
        GravaLogIntegracao(ARecurso, 2, "BuscarMotorista Romaneio: " + rom, r.texto, url,
                           txt(Q_Romaneio, "ID_ENTIDADE_MOTORISTA"), r.status, AIdAPI);
        return true;
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "BuscarMotorista", "", "BuscarMotorista Romaneio: " + rom,
              "Atenção! Falha na Busca de Motorista - " + ultimaResposta_);
        vMsgRetorno = "Falha";
        throw;
    }
}

// Works on the current row of Q_BuscaAjudanteRomaneio, which the caller must have opened and
// positioned. Unlike the driver lookup, this one leaves vMsgRetorno untouched, so the message set
// by an earlier step stays in place.
bool TF_IntegracaoMonitoramentoViagens::BuscarAjudante(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Buscando Ajudante");
    exigeRecurso(AIdAPI, ARecurso, "BuscarAjudante");
    const std::string rom = romaneioTexto();
    const std::string entidade = txt(Q_BuscaAjudanteRomaneio, "ID_ENTIDADE_ENTREGADOR");
    const std::string url = comValor(urlRecurso(), txt(Q_BuscaAjudanteRomaneio, "CPF_CNPJ_ENTREGADOR"));
    try {
        RespostaRest r = enviaRest(net::Method::Get, url, "", false);
        ValidaStatusCode(r.status);
        // Logged before the code is examined, so the lookup leaves a record even when the
        // assistant turns out to be unknown and gets registered. The other lookups log only when
        // the code was found.
        GravaLogIntegracao(ARecurso, 2, "BuscarAjudante Romaneio:" + rom, r.texto, url, entidade, r.status, AIdAPI);
        const std::string codigo = getCamposJsonString(r.texto, "codigo");
        if (codigo.empty()) {
            exibirLog("Ajudante não encontrado, iniciando inclusão do ajudante", ui::clGreen);
            EnviarAjudante(AIdAPI, "EnviarAjudante");
            return true;
        }
        exibirLog("Ajudante encontrado, iniciando atualização do ajudante");
        // Assistants share the ID_MOTORISTA_TRAFEGUS column with drivers; both are rows of
        // FUNCIONARIO, told apart here only by entity.
        executa({"UPDATE KALDO_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :ID WHERE ID_ENTIDADE = :ENTIDADE"},
                {{"ID", Value(codigo)}, {"ENTIDADE", Value(entidade)}});
        return true;
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "BuscarAjudante", "{}", "BuscarAjudante Romaneio:" + rom,
              "Atenção! Falha na Busca do Ajudante - " + ultimaResposta_);
        throw;
    }
}

// Checks that Trafegus knows the carrier of the shipment. The returned code only answers that
// question and is not stored, because the trip identifies the carrier by document number.
bool TF_IntegracaoMonitoramentoViagens::BuscarTransportador(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Buscando Transportador");
    // The carrier's document comes from the trip query, so it has to be opened first.
    // EnviarTransportador reads the same open query and does not open it itself.
    abre(Q_InserirViagemTrafegus, vCodigoEmpresa, vSequencialRomaneio);
    exigeRecurso(AIdAPI, ARecurso, "BuscarTransportador");
    const std::string rom = romaneioTexto();
    const std::string documento = txt(Q_InserirViagemTrafegus, "DOCUMENTO_TRANSPORTADOR");
    const std::string url = comValor(urlRecurso(), documento);
    try {
        RespostaRest r = enviaRest(net::Method::Get, url, "", false);
        ValidaStatusCode(r.status);
        const std::string codigo = getCamposJsonString(r.texto, "codigo");
        if (codigo.empty()) {
            exibirLog("Transportador não encontrado, iniciando inclusão do transportador", ui::clGreen);
            EnviarTransportador(AIdAPI, "EnviarTransportador");
            return true;
        }
        exibirLog("Transportador encontrado", ui::clGreen);
        vMsgRetorno = "Sucesso";
        GravaLogIntegracao(ARecurso, 2, "BuscarTransportador Romaneio: " + rom, r.texto, url, documento, r.status,
                           AIdAPI);
        return true;
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "BuscarTransportador", "{}", "BuscarTransportador Romaneio: " + rom,
              "Atenção! Falha na Busca do Transportador - " + ultimaResposta_);
        vMsgRetorno = "Falha";
        throw;
    }
}

// ------------------------------------------------------------------ registrations

bool TF_IntegracaoMonitoramentoViagens::EnviarVeiculoTrafegus(double AIdAPI, const std::string& ARecurso) {
    // Posts plate and type and expects "codigo_veiculo" back. That member, and not the HTTP
    // status, separates acceptance from refusal. A refusal sets vErro and still returns true, so
    // the return value alone does not tell whether the vehicle was registered.
    exibirLog("Enviando veículo");
    exigeRecurso(AIdAPI, ARecurso, "EnviarVeiculo");
    const std::string placa = txt(Q_Romaneio, "PLACA_VEICULO");
    // Built outside the try block so that the handler can log what was sent. The extra pair of
    // braces makes "veiculo" a list with one object,
    // {"veiculo":[{"placa":...,"tipo_veiculo":...}]}; with one pair less it would be a bare
    // object. ordered_json keeps the members in the order written.
    const std::string corpo =
        nlohmann::ordered_json{{"veiculo", {{{"placa", placa}, {"tipo_veiculo", txt(Q_Romaneio, "TIPO_RODADO")}}}}}
            .dump();
    try {
        RespostaRest r = enviaRest(net::Method::Post, urlRecurso(), corpo);
        const std::string codigo = getCamposJsonString(r.texto, "codigo_veiculo");
        if (codigo.empty()) {
            exibirLog("Falha! " + membroJson(r.texto, "error"), ui::clRed);
            vErro = true;
            vMsgRetorno = "Falha";
            return true;
        }
        executa({"UPDATE KALDO_FRO.EQUIPAMENTO SET ID_INTEGRACAO_TRAFEGUS = :ID WHERE CODIGO_EQUIPAMENTO = :VEICULO"},
                {{"ID", Value(codigo)}, {"VEICULO", Q_Romaneio->fieldValue("CODIGO_VEICULO")}});
        vMsgRetorno = "Sucesso";
        GravaLogIntegracao(ARecurso, 0, "EnviarVeiculo Placa: " + placa, r.texto, corpo, romaneioTexto(), r.status,
                           AIdAPI);
        exibirLog("Veículo enviado com sucesso!", ui::clGreen);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "EnviarVeiculo", corpo, "EnviarVeiculo Placa: " + placa,
              "Atenção! Falha no Envio de Veículo - " + membroJson(ultimaResposta_, "error"));
        vMsgRetorno = "Falha";
        // The original exception is replaced by Abort, which tells BuscarVeiculoTrafegus that the
        // failure has already been recorded.
        throw rtl::Abort();
    }
}

// Called by BuscarMotorista when the CPF is unknown. Success and refusal are both logged, and only
// success writes the code to the employee record.
bool TF_IntegracaoMonitoramentoViagens::EnviarMotorista(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Motorista");
    exigeRecurso(AIdAPI, ARecurso, "EnviarMotorista");
    const std::string rom = romaneioTexto(), entidade = txt(Q_Romaneio, "ID_ENTIDADE_MOTORISTA");
    const std::string corpo = nlohmann::ordered_json{
        {"motorista",
         {{{"cpf_motorista", txt(Q_Romaneio, "CPF_CNPJ_MOTORISTA")}, {"nome", txt(Q_Romaneio, "NOME")}}}}}
                                  .dump();
    try {
        RespostaRest r = enviaRest(net::Method::Post, urlRecurso(), corpo);
        const std::string codigo = getCamposJsonString(r.texto, "codigo_motorista");
        if (codigo.empty()) {
            exibirLog("Falha! " + membroJson(r.texto, "error"), ui::clRed);
            vErro = true;
            vMsgRetorno = "Falha";
            // Recorded with 999 instead of the HTTP status, because a reply can arrive with a
            // success status and still carry no code. This keeps refused registrations
            // distinguishable in the log.
            GravaLogIntegracao(ARecurso, 0, "EnviarMotorista Romaneio: " + rom, r.texto, corpo, entidade, 999, AIdAPI);
            return true;
        }
        executa({"UPDATE KALDO_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :ID WHERE ID_ENTIDADE = :ENTIDADE"},
                {{"ID", Value(codigo)}, {"ENTIDADE", Value(entidade)}});
        exibirLog("Motorista enviado com sucesso!", ui::clGreen);
        vMsgRetorno = "Sucesso";
        GravaLogIntegracao(ARecurso, 0, "EnviarMotorista Romaneio: " + rom, r.texto, corpo, entidade, r.status, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "EnviarMotorista", corpo, "EnviarMotorista Romaneio: " + rom,
              "Atenção! Falha no Envio do Motorista - " + membroJson(ultimaResposta_, "error"));
        vMsgRetorno = "Falha";
        throw rtl::Abort();
    }
}

// Registers the assistant on the current row of Q_BuscaAjudanteRomaneio. A refusal is shown and
// logged but sets neither vErro nor vMsgRetorno, so those members do not reveal it to the caller.
bool TF_IntegracaoMonitoramentoViagens::EnviarAjudante(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando ajudante");
    exigeRecurso(AIdAPI, ARecurso, "EnviarAjudante");
    const std::string rom = romaneioTexto(), entidade = txt(Q_BuscaAjudanteRomaneio, "ID_ENTIDADE_ENTREGADOR");
    const std::string corpo =
        nlohmann::ordered_json{{"ajudante",
                                {{{"cpf_ajudante", txt(Q_BuscaAjudanteRomaneio, "CPF_CNPJ_ENTREGADOR")},
                                  {"nome", txt(Q_BuscaAjudanteRomaneio, "ENTREGADOR_NOME")}}}}}
            .dump();
    try {
        RespostaRest r = enviaRest(net::Method::Post, urlRecurso(), corpo);
        // This entry is written with the real HTTP status before the code is checked. A refused
        // assistant therefore leaves two entries, this one and the one marked 999 below.
        GravaLogIntegracao(ARecurso, 0, "EnviarAjudante Romaneio: " + rom, r.texto, corpo, entidade, r.status, AIdAPI);
        // The code is read from "codigo_embarcador", a member name that differs from the ones used
        // for driver, vehicle and carrier.
        const std::string codigo = getCamposJsonString(r.texto, "codigo_embarcador");
        if (codigo.empty()) {
            exibirLog("Falha! " + getCamposJsonString(r.texto, "error"), ui::clRed);
            GravaLogIntegracao(ARecurso, 0, "EnviarAjudante Romaneio: " + rom, r.texto, corpo, entidade, 999, AIdAPI);
            return true;
        }
        executa({"UPDATE KALDO_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :ID WHERE ID_ENTIDADE = :ENTIDADE"},
                {{"ID", Value(codigo)}, {"ENTIDADE", Value(entidade)}});
        exibirLog("Ajudante enviado com sucesso!", ui::clGreen);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "EnviarAjudante", corpo, "EnviarAjudante Romaneio: " + rom,
              "Atenção! Falha no Envio do Ajudante - " + getCamposJsonString(ultimaResposta_, "error"));
        throw rtl::Abort();
    }
}

// Depends on BuscarTransportador having opened Q_InserirViagemTrafegus, the source of document and
// company name. RAZAO_SOCIAL fills both name members. No local record changes on success; only the
// log and vMsgRetorno show it.
bool TF_IntegracaoMonitoramentoViagens::EnviarTransportador(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Transportador");
    exigeRecurso(AIdAPI, ARecurso, "EnviarTransportador");
    const std::string rom = romaneioTexto(), documento = txt(Q_InserirViagemTrafegus, "DOCUMENTO_TRANSPORTADOR"),
                      razao = txt(Q_InserirViagemTrafegus, "RAZAO_SOCIAL");
    const std::string corpo = nlohmann::ordered_json{{"transportador",
                                                      {{{"documento_transportador", documento},
                                                        {"tipo_pessoa", "pjur"},
                                                        {"nome", razao},
                                                        {"razao_social", razao}}}}}
                                  .dump();
    try {
        RespostaRest r = enviaRest(net::Method::Post, urlRecurso(), corpo);
        const std::string codigo = getCamposJsonString(r.texto, "codigo_transportador");
        if (codigo.empty()) {
            exibirLog("Falha! " + getCamposJsonString(r.texto, "error"), ui::clRed);
            vErro = true;
            vMsgRetorno = "Falha";
            GravaLogIntegracao(ARecurso, 0, "EnviarTransportador Romaneio: " + rom, r.texto, corpo, documento, 999,
                               AIdAPI);
            return true;
        }
        exibirLog("Transportador enviado com sucesso!", ui::clGreen);
        vMsgRetorno = "Sucesso";
        GravaLogIntegracao(ARecurso, 0, "EnviarTransportador Romaneio: " + rom, r.texto, corpo, documento, r.status,
                           AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "EnviarTransportador", corpo, "EnviarTransportador Romaneio: " + rom,
              "Atenção! Falha no Envio do Transportador - " + getCamposJsonString(ultimaResposta_, "error"));
        vMsgRetorno = "Falha";
        throw rtl::Abort();
    }
}

// ------------------------------------------------------------------ trip

nlohmann::ordered_json TF_IntegracaoMonitoramentoViagens::CorpoViagemTrafegus() {
    using nlohmann::ordered_json;
    // All six queries take the same two parameters and are reopened, so the body reflects the data
    // at this moment. The CTE and invoice queries are left out because they depend on the current
    // stop or CTE and are opened inside the loops. Q_Romaneio is also read below and must already
    // be open.
    for (data::Query* q : {Q_InserirViagemTrafegus, Q_VeiculoTrafegus, Q_MotoristaTrafegus, Q_OrigemEmpresaTrafegus,
                           Q_ClienteUltimaEntregaTrafegus, Q_LocalEntregaTrafegus})
        abre(q, vCodigoEmpresa, vSequencialRomaneio);
    // Reads the aliases of sqlLocaisEntrega, so it serves stops and destination but not the
    // origin. The street is passed in because stops send it joined with the number while the
    // destination sends it plain.
    auto endereco = [](data::Query* q, const std::string& logradouro, const char* cidade) {
        return ordered_json{{"vloc_descricao", txt(q, "NOME_FANTASIA")},
                            {"logradouro", logradouro},
                            {"complemento", ""},
                            {"cep", txt(q, "CEP")},
                            {"numero", txt(q, "NUMERO")},
                            {"bairro", txt(q, "BAIRRO")},
                            {"cida_descricao_ibge", txt(q, cidade)},
                            {"sigla_estado", txt(q, "ESTADO")},
                            {"pais", ""},
                            {"refe_latitude", txt(q, "LATITUDE")},
                            {"refe_longitude", txt(q, "LONGITUDE")}};
    };
    // Turns the current row of the given CTE query into JSON without moving that cursor. Each call
    // reopens the one shared invoice query, so its rows must be copied into the JSON before the
    // next call.
    auto conhecimento = [this](data::Query* c) {
        ordered_json cte = {{"vlco_numero", txt(c, "NUMERO_DOCUMENTO")},
                            {"vlco_valor", txt(c, "VALOR_PRESTACAO_SERVICO_TOTAL")},
                            {"notas_fiscais", ordered_json::array()}};
        data::Query& n = *Q_NFeConhecimentosTrafegus;
        n.close();
        n.paramByName("ID_CTE").setValue(c->fieldValue("ID_CTE"));
        n.paramByName("SEQUENCIAL_ROMANEIO").setFloat(vSequencialRomaneio);
        n.open();
        for (n.first(); !n.eof(); n.next())
            cte["notas_fiscais"].push_back({{"vnfi_numero", txt(&n, "VNFI_NUMERO")},
                                            {"vnfi_pedido", txt(&n, "VNFI_PEDIDO")},
                                            {"vnfi_valor", txt(&n, "VNFI_VALOR")}});
        return cte;
    };
    ordered_json viagens = ordered_json::array();
    data::Query& v = *Q_InserirViagemTrafegus;
    // One trip per row of the header query; with no row the result is {"viagem":[]}.
    for (v.first(); !v.eof(); v.next()) {
        ordered_json viagem = {
            {"viag_codigo_externo", txt(&v, "VIAG_CODIGO_EXTERNO")},
            {"viag_ttra_codigo", txt(&v, "VIAG_TTRA_CODIGO")},
            {"viag_pgpg_codigo", txt(&v, "VIAG_PGPG_CODIGO")},
            {"documento_transportador", txt(&v, "DOCUMENTO_TRANSPORTADOR")},
            {"viag_valor_carga",
             integrations::monitoramento::decimalPonto(rtl::floatToStr(v.fieldByName("VIAG_VALOR_CARGA").asFloat()))}};
        viagem["veiculos"] = ordered_json::array();
        // first() is needed here and in the loops below: after one trip these cursors stand at the
        // end, and a second trip would otherwise get empty lists.
        for (Q_VeiculoTrafegus->first(); !Q_VeiculoTrafegus->eof(); Q_VeiculoTrafegus->next())
            viagem["veiculos"].push_back({{"placa", txt(Q_VeiculoTrafegus, "PLACA")}});
        viagem["motoristas"] = ordered_json::array();
        for (Q_MotoristaTrafegus->first(); !Q_MotoristaTrafegus->eof(); Q_MotoristaTrafegus->next())
            viagem["motoristas"].push_back({{"cpf_moto", txt(Q_MotoristaTrafegus, "CPF_MOTO")}});
        // The clock is read once so both forecasts share one base. DateTime counts in days, so
        // 600.0 / 86400 is ten minutes and 1.0 is a full day: at 08:00 the start becomes 08:10 and
        // the end 08:00 of the next day.
        const rtl::DateTime agora = rtl::now();
        viagem["viag_previsao_inicio"] = integrations::monitoramento::isoComFuso(rtl::DateTime(agora.value + 600.0 / 86400));
        viagem["viag_previsao_fim"] = integrations::monitoramento::isoComFuso(rtl::DateTime(agora.value + 1.0));
        viagem["coordenadas"] = txt(Q_Romaneio, "POLYLINE_ROTEIRIZADOR");
        data::Query* o = Q_OrigemEmpresaTrafegus;
        viagem["origem"] = {{"vloc_descricao", txt(o, "NOME_FANTASIA")}, {"logradouro", txt(o, "ENDERECO")},
                            {"complemento", ""},                         {"cep", txt(o, "CEP")},
                            {"numero", txt(o, "NUMERO")},                {"bairro", txt(o, "BAIRRO")},
                            {"cida_descricao_ibge", txt(o, "CIDADE")},   {"sigla_estado", txt(o, "UF")},
                            {"pais", ""},                                {"refe_latitude", txt(o, "REFE_LATITUDE")},
                            {"refe_longitude", txt(o, "REFE_LONGITUDE")}};
        viagem["locais"] = ordered_json::array();
        data::Query& l = *Q_LocalEntregaTrafegus;
        for (l.first(); !l.eof(); l.next()) {
            ordered_json local = endereco(
                &l, integrations::monitoramento::enderecoComNumero(txt(&l, "ENDERECO"), txt(&l, "NUMERO")),
                "CODIGO_MUNICIPIO_IBGE");
            // Closed and reopened for every stop with that stop's client, so the parameters must
            // be set between close and open.
            data::Query& c = *Q_ConhecimentosTrafegus;
            c.close();
            c.paramByName("SEQUENCIAL_ROMANEIO").setFloat(vSequencialRomaneio);
            c.paramByName("CODIGO_CLIENTE").setValue(l.fieldValue("CODIGO_CLIENTE"));
            c.open();
            // The member is created only when there is something to list: a stop without a CTE has
            // no "conhecimentos" at all, instead of an empty list.
            if (!c.isEmpty()) {
                local["conhecimentos"] = ordered_json::array();
                for (c.first(); !c.eof(); c.next()) local["conhecimentos"].push_back(conhecimento(&c));
            }
            viagem["locais"].push_back(local);
        }
        data::Query* d = Q_ClienteUltimaEntregaTrafegus;
        // The first row has the lowest loading order and becomes the destination. It also appears
        // among the stops, since both queries run the same statement.
        d->first();
        viagem["destino"] = endereco(d, txt(d, "ENDERECO"), "CODIGO_MUNICIPIO_IBGE");
        data::Query& u = *Q_ConhecimentoUltimaEntregaTrafegus;
        u.close();
        u.paramByName("SEQUENCIAL_ROMANEIO").setFloat(vSequencialRomaneio);
        u.open();
        // Only the row under the cursor after open is used, so the destination carries at most one
        // CTE. With loading orders 3, 1 and 2 it is the CTE whose ORDEM is 1.
        if (!u.isEmpty()) viagem["destino"]["conhecimentos"] = ordered_json::array({conhecimento(&u)});
        viagens.push_back(viagem);
    }
    return {{"viagem", viagens}};
}

// Sends the trip and stores its Trafegus id on the shipment. There are three outcomes: a trip id
// means success; a list of messages without an id sets vErro and returns true; a bad status or a
// reply without a list throws.
bool TF_IntegracaoMonitoramentoViagens::InserirViagem(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Viagem");
    exigeRecurso(AIdAPI, ARecurso, "InserirViagem");
    const std::string rom = romaneioTexto();
    // Declared before the try block so the handler can use whatever was filled by then; corpo is
    // still empty if building the body itself failed.
    std::string corpo, erros;
    try {
        corpo = CorpoViagemTrafegus().dump(2);
        RespostaRest r = enviaRest(net::Method::Post, urlRecurso(), corpo);
        ValidaStatusCode(r.status);
        // "mensagem" wins over "error" when both are present. With neither, lista is null and the
        // array check below throws, so even an accepted trip must come with one of these members
        // as a list.
        nlohmann::json lista = r.json.is_object() && r.json.contains("mensagem") ? r.json["mensagem"]
                               : r.json.is_object() && r.json.contains("error")  ? r.json["error"]
                                                                                  : nlohmann::json();
        if (!lista.is_array()) throw rtl::Exception("Resposta sem lista de erros");
        erros = lista.dump();
        const std::string viagem = getCamposJsonString(r.texto, "cod_viagem");
        if (viagem.empty()) {
            exibirLog(erros, ui::clRed);
            vErro = true;
            vMsgRetorno = "Falha";
            GravaLogIntegracao(ARecurso, 0, "InserirViagem Romaneio: " + rom, r.texto, corpo, rom, 999, AIdAPI);
            return true;
        }
        vStatusCode = r.status;
        // The id saved here is what AtualizarViagem and CancelarViagem put into their addresses.
        // It is written before vViagemFaturada is set and the success logged, so a failing update
        // goes to the handler and neither happens.
        executa({"update kaldo_ven.romaneio set status_monitoramento = 1, id_viagem_trafegus = :viagem",
                 " where sequencial_romaneio = :romaneio"},
                {{"viagem", Value(viagem)}, {"romaneio", Value(vSequencialRomaneio)}});
        exibirLog("Viagem enviado com sucesso!", ui::clGreen);
        vMsgRetorno = "Sucesso";
        vViagemFaturada = 1;
        GravaLogIntegracao(ARecurso, 0, "InserirViagem Romaneio: " + rom, r.texto, corpo, rom, r.status, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "enviarViagem", corpo, "InserirViagem Romaneio: " + rom,
              "Atenção! Falha no Envio de Viagem - " + erros);
        vMsgRetorno = "Falha";
        // The original exception goes on to the caller, unlike in AtualizarViagem, which replaces
        // it with Abort.
        throw;
    }
}

// Confirms a trip already inserted. Trafegus's numbers and the local ones differ: the request
// sends status 1 and the shipment is then marked 2. In CancelarViagem the pair is 2 and 3.
bool TF_IntegracaoMonitoramentoViagens::AtualizarViagem(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Efetivando Viagem");
    // Opens the shipment again so that Q_Romaneio carries the ID_VIAGEM_TRAFEGUS that
    // InserirViagem has just written; the address is built from it.
    abreRomaneio();
    exigeRecurso(AIdAPI, ARecurso, "efetivarviagem");
    vMsgRetorno.clear();
    const std::string url = naUrl(urlRecurso(), ":id_viagem", txt(Q_Romaneio, "ID_VIAGEM_TRAFEGUS"));
    try {
        RespostaRest r = enviaRest(net::Method::Put, url, " {\"status_viagem\": {\"id_novo_status\": 1}}");
        // Only 201 counts as accepted. Another status, 200 included, sets "Falha", logs the reply
        // and returns true without changing the shipment's status.
        if (r.status != 201) {
            exibirLog(r.texto, ui::clRed);
            vMsgRetorno = "Falha";
            GravaLogIntegracao(ARecurso, 0, "Efetivando viagem", r.texto, "{}", romaneioTexto(), r.status, AIdAPI);
            return true;
        }
        vStatusCode = 201;
        // Runs only after Trafegus has accepted the change, so the local status does not run ahead
        // of the remote one.
        atualizaStatus("2");
        exibirLog("Viagem Efetivada com sucesso!", ui::clGreen);
        vMsgRetorno = "Sucesso";
        GravaLogIntegracao(ARecurso, 0, "Efetivando viagem", r.texto, "{}", romaneioTexto(), r.status, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "efetivarviagem", "{}", "Efetivando viagem Pendente",
              "Atenção! Falha na efetivação da viagem - " + ultimaResposta_);
        vMsgRetorno = "Falha";
        throw rtl::Abort();
    }
}

// Mirrors AtualizarViagem but treats problems more mildly: a status other than 201 is only shown
// on screen, with no log entry, and the shipment keeps its status. vMsgRetorno is not changed on
// any path here.
bool TF_IntegracaoMonitoramentoViagens::CancelarViagem(double AIdAPI, const std::string& ARecurso) {
    exibirLog("CancelarViagem");
    abreRomaneio();
    exigeRecurso(AIdAPI, ARecurso, "CancelarViagem");
    const std::string url = naUrl(urlRecurso(), ":id_viagem", txt(Q_Romaneio, "ID_VIAGEM_TRAFEGUS"));
    try {
        RespostaRest r = enviaRest(net::Method::Put, url, " {\"status_viagem\": {\"id_novo_status\": 2}}");
        if (r.status != 201) {
            exibirLog(r.texto, ui::clRed);
            return true;
        }
        vStatusCode = 201;
        atualizaStatus("3");
        exibirLog("Viagem Cancelada com sucesso!", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Cancelamento viagem", r.texto, "{}", romaneioTexto(), r.status, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "CancelarViagem", "{}", "Cancelamento viagem Pendente",
              "Atenção! Falha no cancelamento da viagem - " + ultimaResposta_ + ", verique no console de integração");
        // Failure is returned as false instead of thrown, so the caller can carry on; callers must
        // therefore check the result, as no exception reaches them from the request.
        return false;
    }
}

// ------------------------------------------------------------------ updates (offered, no flow calls them)

bool TF_IntegracaoMonitoramentoViagens::atualizaTrafegus(double AIdAPI, const std::string& ARecurso,
                                                         const Atualizacao& a) {
    // Common body of the three update methods; the Atualizacao record supplies what differs
    // between them. It sends a PUT to the address ending in chaveUrl, reads the code from
    // campoCodigo and writes it back to the local record.
    exibirLog(a.inicio);
    exigeRecurso(AIdAPI, ARecurso, ARecurso);
    try {
        RespostaRest r = enviaRest(net::Method::Put, comValor(urlRecurso(), a.chaveUrl), a.corpo);
        // Leaves before the local update and the log, so a status other than 200 has no trace here
        // beyond the opening message on screen.
        if (r.status != 200) return true;
        const std::string codigo = getCamposJsonString(r.texto, a.campoCodigo);
        // The parameter names are fixed, so each statement passed in must use :ID for the code and
        // :CHAVE for the record's key.
        executa({a.atualiza}, {{"ID", Value(codigo)}, {"CHAVE", a.chaveRegistro}});
        GravaLogIntegracao(ARecurso, 1, a.prefixo, r.texto, a.corpo, a.chaveLog, r.status, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, ARecurso, a.corpo, a.prefixo, a.falha + ultimaResposta_);
        throw rtl::Abort();
    }
}

bool TF_IntegracaoMonitoramentoViagens::AtualizarVeiculo(double AIdAPI, const std::string& ARecurso) {
    const std::string placa = txt(Q_Romaneio, "PLACA_VEICULO");
    // The record is filled by position, so the values must follow the field order of Atualizacao;
    // swapping two neighbouring texts would still compile. CODIGO_VEICULO is read only when the
    // query is active and has a row, otherwise an empty Value is passed. The body is a plain
    // object, without the list that EnviarVeiculoTrafegus wraps around it.
    return atualizaTrafegus(
        AIdAPI, ARecurso,
        {"Atualizando veículo", placa,
         nlohmann::ordered_json{{"placa", placa}, {"tipo_veiculo", txt(Q_Romaneio, "TIPO_RODADO")}}.dump(), "codigo",
         "UPDATE KALDO_FRO.EQUIPAMENTO SET ID_INTEGRACAO_TRAFEGUS = :ID WHERE CODIGO_EQUIPAMENTO = :CHAVE",
         Q_Romaneio->active() && !Q_Romaneio->isEmpty() ? Q_Romaneio->fieldValue("CODIGO_VEICULO") : Value(), placa,
         romaneioTexto(), ""});
}

bool TF_IntegracaoMonitoramentoViagens::AtualizarMotorista(double AIdAPI, const std::string& ARecurso) {
    const std::string entidade = txt(Q_Romaneio, "ID_ENTIDADE_MOTORISTA");
    // The address uses the Trafegus code stored earlier, whereas BuscarMotorista searches by CPF.
    // The update is therefore meant for a driver whose code was already saved by a lookup or
    // registration.
    return atualizaTrafegus(
        AIdAPI, ARecurso,
        {"Atualizando motorista", txt(Q_Romaneio, "ID_MOTORISTA_TRAFEGUS"),
         nlohmann::ordered_json{{"cpf_motorista", txt(Q_Romaneio, "CPF_CNPJ_MOTORISTA")},
                                {"nome", txt(Q_Romaneio, "NOME")}}
             .dump(),
         "codigo", "UPDATE KALDO_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :ID WHERE ID_ENTIDADE = :CHAVE",
         Value(entidade), romaneioTexto(), entidade, "Atenção! Falha na Atualização do Motorista - "});
}

bool TF_IntegracaoMonitoramentoViagens::AtualizarAjudante(double AIdAPI, const std::string& ARecurso) {
    const std::string entidade = txt(Q_BuscaAjudanteRomaneio, "ID_ENTIDADE_ENTREGADOR");
    const std::string cpf = txt(Q_BuscaAjudanteRomaneio, "CPF_CNPJ_ENTREGADOR");
    // Addressed by CPF, unlike the driver's update, and the code comes from "codigo_embarcador" as
    // in EnviarAjudante. The entity serves both as the key of the record and as the key in the
    // log.
    return atualizaTrafegus(
        AIdAPI, ARecurso,
        {"Atualizando judante", cpf,
         nlohmann::ordered_json{{"cpf_ajudante", cpf}, {"nome", txt(Q_BuscaAjudanteRomaneio, "ENTREGADOR_NOME")}}
             .dump(),
         "codigo_embarcador", "UPDATE KALDO_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :ID WHERE ID_ENTIDADE = :CHAVE",
         Value(entidade), romaneioTexto(), entidade, "Atenção! Falha na Atualização do Ajudante - "});
}
