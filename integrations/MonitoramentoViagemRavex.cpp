// Ravex: the billed trip of a load list with one delivery per order, its invoices and their
// items (only what has no Ravex id yet), its cancellation, and the import of the routes Ravex
// planned as new load lists.
#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "integrations/MonitoramentoViagemJson.h"
#include "platform/data/Database.h"
#include "integrations/MonitoramentoViagemDados.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using namespace integrations::monitoramento;
using data::Value;
using nlohmann::ordered_json;
using U_KALDO::detail::executa;


// Creates the four Ravex queries without opening them. Their column aliases are read by name in
// the methods below, through txt and dec, so renaming one means changing both places. In all four,
// :CODIGO_EMPRESA = 0 turns the company filter off; any other value must equal the load list's
// company.
void TF_IntegracaoMonitoramentoViagens::criaConsultasRavex() {
    auto q = [this](const char* nome, std::vector<std::string> sql) { return consulta(*this, nome, std::move(sql)); };
    // Each total is a subselect of its own over the load list's outgoing notes. Joining the notes
    // in the main FROM would repeat the trip row for each note. With no notes SUM gives NULL,
    // which dec passes on as an empty text.
    auto soma = [](const char* coluna, const char* alias) {
        return std::string("(SELECT SUM(N.") + coluna +
               ") FROM KALDO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) " + alias;
    };
    // ID_MONITORAMENTO is '0' while the load list has no Ravex trip id, so an address built from
    // it then carries 0. A list with TRANSBORDO_CARGA set, or with a return note against an
    // invoice of its orders, gives no row, and txt then reads the columns as empty.
    Q_ViagemFaturada = q("Q_ViagemFaturada", {
        "SELECT R.SEQUENCIAL_ROMANEIO IDENTIFICADOR, R.DATA_SAIDA ESTIMATIVAINICIO, R.DATA_SAIDA + 1 ESTIMATIVAFIM,",
        "       0 TEMPERATURAMINIMA, 0 TEMPERATURAMAXIMA, 'DIS' TIPO,",
        "       " + soma("PESO_BRUTO", "PESOBRUTOTOTAL") + ", " + soma("PESO_LIQUIDO", "PESOLIQUIDOTOTAL") + ",",
        "       " + soma("VALOR_TOTAL", "VALOR") + ", " + soma("QUANTIDADE_VOLUMES", "QUANTIDADECAIXAS") + ",",
        "       R.KM_FINAL KMESTIMADO, 0 POSSUEMORDEMESPECIAL, 0 DIVISAOEMPRESARIAL, 0 ORIGEMID, 0 DESTINOID,",
        "       0 TABELAFRETEID, 0 MOTORISTAID, PA.ID_EMBARCADOR_RAVEX, PA.ID_EMPRESA_RAVEX UNIDADEID,",
        "       PR.ID_INTEGRACAO_RAVEX COOPERATIVAID, PR.ID_INTEGRACAO_RAVEX TRANSPORTADORAID,",
        "       E.ID_INTEGRACAO_RAVEX VEICULOID, 0 VIAGEMPLANEJADAID, 0 PROJETOID,",
        "       NVL(R.ID_VIAGEM_MONITORAMENTO, '0') ID_MONITORAMENTO",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO",
        "  LEFT JOIN KALDO_FRO.PROPRIETARIO PR ON PR.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO",
        "  LEFT JOIN KALDO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
        "  CROSS JOIN KALDO.CONFIG_KALDO CK",
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        "   AND (R.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)",
        "   AND NVL(R.TRANSBORDO_CARGA, 0) = 0 AND R.SITUACAO <> 'c'",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.PEDIDO P",
        "                     JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "                     JOIN KALDO_MAT.NOTA_DEVOLUCAO D ON D.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA",
        "                    WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)"});
    // NVL works column by column: a delivery place with a city but no latitude sends its own city
    // and the client's latitude. The outer joins keep an order that has no client or place. The
    // weights are subselects so that an order with several notes stays one row. The sort puts the
    // last loaded order first (3, 2, 1), and enviarEntrega sends that position as the delivery's
    // sequence.
    Q_Entregas = q("Q_Entregas", {
        "SELECT 1 QUANTIDADEESTIMADANOTASFISCAIS,",
        "       NVL(L.LATITUDE, C.LATITUDE) LATITUDE, NVL(L.LONGITUDE, C.LONGITUDE) LONGITUDE,",
        "       (SELECT SUM(N.PESO_BRUTO) FROM KALDO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)",
        "         PESO_BRUTO,",
        "       (SELECT SUM(N.PESO_LIQUIDO) FROM KALDO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)",
        "         PESO_LIQUIDO,",
        "       0 CUBAGEM, TC.DESCRICAO TIPOCLIENTE, NVL(L.CIDADE, C.CIDADE) || '/' || NVL(L.UF, C.UF) CIDADE,",
        "       NVL(L.BAIRRO, C.BAIRRO) BAIRRO, C.ID_INTEGRACAO_RAVEX PONTOREFERENCIAID, P.SEQUENCIAL_PEDIDO,",
        "       P.ID_ENTREGA_MONITORAMENTO",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_FIN.TIPO_CLIENTE TC ON TC.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE",
        "  LEFT JOIN KALDO_FIN.LOCAL_ENTREGA L ON L.ID_LOCAL_ENTREGA = P.ID_LOCAL_ENTREGA",
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        "   AND (R.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0) AND R.SITUACAO <> 'C'",
        " ORDER BY P.ORDEM_CARREGAMENTO DESC, P.SEQUENCIAL_PEDIDO"});
    // The condition on the CTE's SITUACAO sits in the join, not in the WHERE, so an invoice
    // without such a CTE keeps its row with a null NUMEROCTE, which enviarNotasFiscais tests.
    // NUMEROPEDIDO carries the delivery's Ravex id, not the order's number. Invoices whose
    // SITUACAO isn't 'A' are left out, both when sending and when a cancellation clears the ids.
    Q_NotasFiscais = q("Q_NotasFiscais", {
        "SELECT 1 SEQUENCIA, 'E' TIPOOCORRENCIA, NF.NUMERO_DOCUMENTO NUMERO, NF.SERIE,",
        "       SUM(N.PESO_BRUTO) PESOBRUTO, SUM(N.PESO_LIQUIDO) PESOLIQUIDO, SUM(N.VALOR_TOTAL) VALOR,",
        "       SUM(N.QUANTIDADE_VOLUMES) QUANTIDADECAIXAS, SUM(N.QUANTIDADE_VOLUMES) QUANTIDADEESTIMADAITENS,",
        "       CT.NUMERO_DOCUMENTO NUMEROCTE, CT.DATA_EMISSAO DATAEMISSAOCTE, NVL(CT.VALOR_TOTAL_CARGA, 0) VALORCTE,",
        "       PA.ID_EMBARCADOR_RAVEX REMETENDEID, R.ID_VIAGEM_MONITORAMENTO, N.SEQUENCIAL_NOTA_SAIDA,",
        "       P.ID_ENTREGA_MONITORAMENTO NUMEROPEDIDO, NF.ID_INTEGRACAO_MONITORAMENTO ID_MONITORAMENTO_NOTA,",
        "       NF.ID_NOTA_FISCAL",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND NF.SITUACAO = 'A'",
        "  LEFT JOIN KALDO_FIS.CTE_VIAGEM_PEDIDO VP ON VP.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA",
        "  LEFT JOIN KALDO_FIS.CTE CT ON CT.ID_CTE = VP.ID_CTE AND CT.SITUACAO = 'A'",
        "  LEFT JOIN KALDO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        "   AND (R.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0) AND R.SITUACAO <> 'C'",
        " GROUP BY NF.NUMERO_DOCUMENTO, NF.SERIE, CT.NUMERO_DOCUMENTO, CT.DATA_EMISSAO, CT.VALOR_TOTAL_CARGA,",
        "          PA.ID_EMBARCADOR_RAVEX, R.ID_VIAGEM_MONITORAMENTO, N.SEQUENCIAL_NOTA_SAIDA,",
        "          P.ID_ENTREGA_MONITORAMENTO, NF.ID_INTEGRACAO_MONITORAMENTO, NF.ID_NOTA_FISCAL",
        " ORDER BY N.SEQUENCIAL_NOTA_SAIDA"});
    // A line measured in KG is its own weight; for other units the quantity is multiplied by the
    // product's PESO_BRUTO, so 10 units at 2.5 give 25. The load list is joined only by its
    // parameter, to check company and situation: nothing here ties it to the invoice, so the
    // caller must pass a matching pair. An item whose product isn't in PRODUTO drops out.
    Q_ItensNotasFiscais = q("Q_ItensNotasFiscais", {
        "SELECT I.CODIGO_PRODUTO REFERENCIAITEM, I.DESCRICAO DESCRICAOITEM, I.UNIDADE_MEDIDA UNIDADE,",
        "       I.VALOR_UNITARIO VALORUNITARIO, I.QUANTIDADE_VOLUMES QUANTIDADE,",
        "       CASE WHEN I.UNIDADE_MEDIDA = 'KG' THEN I.QUANTIDADE ELSE I.QUANTIDADE * PR.PESO_BRUTO END PESOBRUTO,",
        "       CASE WHEN I.UNIDADE_MEDIDA = 'KG' THEN I.QUANTIDADE ELSE I.QUANTIDADE * PR.PESO_BRUTO END PESOLIQUIDO,",
        "       I.ID_ITEM_NOTA, I.ID_INTEGRACAO_MONITORAMENTO, I.ID_NOTA_FISCAL, PR.ID_INTEGRACAO_RAVEX PRODUTOID",
        "  FROM KALDO_NFE.ITEM_NOTA I",
        "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL",
        "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO",
        " WHERE I.ID_NOTA_FISCAL = :ID_NOTA_FISCAL",
        "   AND (R.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0) AND R.SITUACAO <> 'c'",
        " ORDER BY I.ID_ITEM_NOTA"});
}

// Both conditions are needed: a 200 reply can still carry a refusal in "success". The field is
// compared as text, ignoring case.
bool TF_IntegracaoMonitoramentoViagens::sucessoRavex(const RespostaRest& r) const {
    return r.status == 200 && rtl::sameText(getCamposJsonString(r.texto, "success"), "true");
}

// Fills `envio` before sending, so that when enviaRest throws, the caller's catch still has the
// body to report. Callers therefore declare it outside their try.
TF_IntegracaoMonitoramentoViagens::RespostaRest TF_IntegracaoMonitoramentoViagens::enviaRavex(
    net::Method metodo, const std::string& url, const ordered_json& corpo, std::string& envio) {
    envio = corpo.dump();
    // The last argument is false for a GET, as in the GET calls that go to enviaRest directly.
    return enviaRest(metodo, url, envio, metodo != net::Method::Get);
}

// ------------------------------------------------------------------ billed trip

bool TF_IntegracaoMonitoramentoViagens::localizarViagemFaturadaIdentificador(double AIdAPI,
                                                                             const std::string& ARecurso) {
    exibirLog("Localizando Viagem Faturada");
    // The result says whether the resource is configured and nothing threw. It doesn't say whether
    // the trip exists: found and not found both return `resultado`.
    bool resultado = recursoConfigurado(AIdAPI, ARecurso, "localizarViagemFaturadaIdentificador");
    if (!resultado) vErro = true;
    std::string envio;
    try {
        // The trip is looked up by the load list's number, which enviarViagemFaturada sends as
        // "identificador", not by the id Ravex gave it.
        RespostaRest r = enviaRavex(net::Method::Get, comValor(urlRecurso(), txt(Q_ViagemFaturada, "IDENTIFICADOR")),
                                    ordered_json::object(), envio);
        // Not finding the trip is an ordinary outcome: vErro isn't raised and vStatusCode isn't
        // set here, unlike in the found case.
        if (!sucessoRavex(r)) {
            exibirLog("Viagem Faturada não encontrada", ui::clHighlight);
            return resultado;
        }
        vStatusCode = r.status;
        exibirLog("Viagem Faturada encontrada", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Localiza Viagem Faturada", r.texto, envio,
                           txt(Q_ViagemFaturada, "IDENTIFICADOR"), r.status, AIdAPI);
        return resultado;
    } catch (const std::exception&) {
        // The reply `r` is out of scope in the catch, and doesn't exist at all if the call threw,
        // so status and text come from ultimoStatus_ and ultimaResposta_.
        falha(ultimoStatus_, "localizarViagemFaturadaIdentificador", envio, "Localiza Viagem Faturada Pendente",
              "Atenção! Falha no Localiza Viagem Faturada - " + ultimaResposta_ + kVerifique);
        vErro = true;
        return false;
    }
}

// The caller has to read vErro as well as the result. A refusal by Ravex raises vErro but returns
// `resultado`, which may be true; an exception raises it and returns false. Q_ViagemFaturada must
// be open on the load list named by vSequencialRomaneio, because the body comes from the query and
// the update goes by the member.
bool TF_IntegracaoMonitoramentoViagens::enviarViagemFaturada(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Viagem Faturada");
    bool resultado = recursoConfigurado(AIdAPI, ARecurso, "enviarViagemFaturada");
    if (!resultado) vErro = true;
    data::Query* v = Q_ViagemFaturada;
    // The estimate runs from the database server's clock, not from the query's ESTIMATIVAINICIO
    // and ESTIMATIVAFIM. A DateTime counts days, so + 1 is the same time tomorrow. isoZ then moves
    // both to UTC: 08:00 at -03:00 is sent as 11:00.
    const rtl::DateTime agora = U_KALDO::ServerDateTime();
    // The columns travel as text, with dec for the ones that can have decimals so that "12,5" goes
    // out as "12.5". ordered_json keeps the members in the order written here.
    ordered_json corpo = {{"identificador", txt(v, "IDENTIFICADOR")},
                          {"estimativaInicio", isoZ(agora)},
                          {"estimativaFim", isoZ(rtl::DateTime(agora.value + 1))},
                          {"temperaturaMinima", txt(v, "TEMPERATURAMINIMA")},
                          {"temperaturaMaxima", txt(v, "TEMPERATURAMAXIMA")},
                          {"produto", ""},
                          {"observacoes", ""},
                          {"tipo", txt(v, "TIPO")},
                          {"pesoBrutoTotal", dec(v, "PESOBRUTOTOTAL")},
                          {"pesoLiquidoTotal", dec(v, "PESOLIQUIDOTOTAL")},
                          {"valor", dec(v, "VALOR")},
                          {"numeroOrdemCarregamento", ""},
                          {"kmEstimado", txt(v, "KMESTIMADO")},
                          {"quantidadeCaixas", txt(v, "QUANTIDADECAIXAS")},
                          {"possuiOrdemEspecial", false},
                          {"divisaoEmpresarial", txt(v, "DIVISAOEMPRESARIAL")},
                          {"computarIndicador", true},
                          {"origemId", txt(v, "ORIGEMID")},
                          {"destinoId", txt(v, "DESTINOID")},
                          {"tabelaFreteId", txt(v, "TABELAFRETEID")},
                          {"motoristaId", txt(v, "MOTORISTAID")},
                          {"embarcadorId", txt(v, "ID_EMBARCADOR_RAVEX")},
                          {"unidadeId", txt(v, "UNIDADEID")},
                          {"cooperativaId", txt(v, "COOPERATIVAID")},
                          {"transportadoraId", txt(v, "TRANSPORTADORAID")},
                          {"veiculoId", txt(v, "VEICULOID")},
                          {"viagemPlanejadaId", txt(v, "VIAGEMPLANEJADAID")},
                          {"projetoId", txt(v, "PROJETOID")}};
    std::string envio;
    try {
        RespostaRest r = enviaRavex(net::Method::Post, urlRecurso(), corpo, envio);
        // A refusal is shown and flagged but not passed to falha, which is kept for exceptions.
        // The load list keeps the trip id it had.
        if (!sucessoRavex(r)) {
            exibirLog(r.texto, ui::clRed);
            vErro = true;
            return resultado;
        }
        vStatusCode = r.status;
        // "data" in the reply is the new trip's id, and an empty one is stored as NULL. The open
        // Q_ViagemFaturada still shows the former ID_MONITORAMENTO, so it has to be opened again
        // before localizarEntrega or enviarEntrega builds an address from it.
        executa({"UPDATE KALDO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = :ID WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO"},
                {{"ID", textoOuNulo(getCamposJsonString(r.texto, "data"))}, {"ROMANEIO", Value(vSequencialRomaneio)}});
        exibirLog("Viagem Faturada enviada com sucesso", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Confirmação de Envio de Viagem Faturada Concluído", r.texto, envio, "",
                           r.status, AIdAPI);
        return resultado;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "enviarViagemFaturada", envio, "Envio de Viagem Faturada Pendente",
              "Atenção! Falha no Envio de Viagem Faturada - " + ultimaResposta_ + kVerique);
        vErro = true;
        return false;
    }
}

// Reads the current rows of Q_ViagemFaturada and Q_Entregas. As with the trip, the result doesn't
// tell whether the delivery was found, and a delivery that isn't found raises no vErro.
bool TF_IntegracaoMonitoramentoViagens::localizarEntrega(double AIdAPI, const std::string& ARecurso) {
    bool resultado = recursoConfigurado(AIdAPI, ARecurso, "localizarEntrega");
    if (!resultado) vErro = true;
    std::string url = naUrl(urlRecurso(), ":id_viagem_monitoramento", txt(Q_ViagemFaturada, "ID_MONITORAMENTO"));
    // The second marker is filled with the client's Ravex id, so two orders of one client on the
    // same trip are looked up at the same address.
    url = naUrl(url, ":id_integracao_ravex_pedido", txt(Q_Entregas, "PONTOREFERENCIAID"));
    std::string envio;
    try {
        RespostaRest r = enviaRavex(net::Method::Get, url, ordered_json::object(), envio);
        if (!sucessoRavex(r)) {
            exibirLog("Entrega não encontrada", ui::clHighlight);
            return resultado;
        }
        vStatusCode = r.status;
        exibirLog("Entrega encontrada", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Localiza Entrega", r.texto, envio, txt(Q_ViagemFaturada, "IDENTIFICADOR"),
                           r.status, AIdAPI);
        return resultado;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "localizarEntrega", envio, "Localiza Entrega Pendente",
              "Atenção! Falha no Localiza Entrega - " + ultimaResposta_ + kVerifique);
        vErro = true;
        return false;
    }
}

// The body comes from the current row of Q_Entregas, but the id is stored on the order in
// vSequencialPedido. The caller must set that member from the same row, or the id ends up on
// another order. Refusals and exceptions are signalled as in enviarViagemFaturada.
bool TF_IntegracaoMonitoramentoViagens::enviarEntrega(double AIdAPI, const std::string& ARecurso) {
    bool resultado = recursoConfigurado(AIdAPI, ARecurso, "enviarEntrega");
    if (!resultado) vErro = true;
    data::Query* e = Q_Entregas;
    // The sequence is the row's position in Q_Entregas, so it depends on that query's ORDER BY and
    // counts rows that were sent earlier too.
    ordered_json corpo = {{"sequencia", std::to_string(e->recNo())},
                          {"quantidadeEstimadaNotasFiscais", txt(e, "QUANTIDADEESTIMADANOTASFISCAIS")},
                          {"latitude", txt(e, "LATITUDE")},
                          {"longitude", txt(e, "LONGITUDE")},
                          {"dataEstimadaInicioEntrega", nullptr},
                          {"dataEstimadaFimEntrega", nullptr},
                          {"pesoBruto", dec(e, "PESO_BRUTO")},
                          {"pesoLiquido", dec(e, "PESO_LIQUIDO")},
                          {"cubagem", 0},
                          {"tipoCliente", txt(e, "TIPOCLIENTE")},
                          {"cidade", txt(e, "CIDADE")},
                          {"bairro", txt(e, "BAIRRO")},
                          {"pontoReferenciaId", txt(e, "PONTOREFERENCIAID")},
                          {"agendamentoDataHora", nullptr}};
    // The trip id must already be in the open query: with '0' there, the delivery would be
    // addressed to trip 0.
    const std::string url = naUrl(urlRecurso(), ":id_viagem_monitoramento", txt(Q_ViagemFaturada, "ID_MONITORAMENTO"));
    std::string envio;
    try {
        RespostaRest r = enviaRavex(net::Method::Post, url, corpo, envio);
        if (!sucessoRavex(r)) {
            exibirLog(r.texto, ui::clRed);
            vErro = true;
            return resultado;
        }
        vStatusCode = r.status;
        // This id later places the order's invoices: Q_NotasFiscais reads it as NUMEROPEDIDO and
        // caminhoNota puts it in their address.
        executa({"UPDATE KALDO_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = :ID WHERE SEQUENCIAL_PEDIDO = :PEDIDO"},
                {{"ID", textoOuNulo(getCamposJsonString(r.texto, "data"))}, {"PEDIDO", Value(vSequencialPedido)}});
        exibirLog("Entrega enviada com sucesso", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Confirmação de Envio de Entrega Concluído", r.texto, envio,
                           numero(vSequencialPedido), r.status, AIdAPI);
        return resultado;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "enviarEntrega", envio, "Envio de Entrega Pendente",
              "Atenção! Falha no Envio de Entrega - " + ultimaResposta_ + kVerique);
        vErro = true;
        return false;
    }
}

namespace {

// The path of an invoice: the trip and the invoice's own delivery.
std::string caminhoNota(std::string url, data::Query* notas) {
    // A marker the address doesn't contain is simply not replaced, so the same function serves the
    // invoice resource and the item resource. The invoice's own id is null until
    // enviarNotasFiscais has stored it, so it has a value to insert only from the item calls on.
    url = naUrl(url, ":id_viagem_monitoramento", txt(notas, "ID_VIAGEM_MONITORAMENTO"));
    url = naUrl(url, ":id_entrega_monitoramento", txt(notas, "NUMEROPEDIDO"));
    return naUrl(url, ":id_integracao_monitoramento_nota", txt(notas, "ID_MONITORAMENTO_NOTA"));
}

} // namespace

// Sends the current row of Q_NotasFiscais, stores the id Ravex returns, reloads the queries and
// then sends the items. False means the invoice itself failed. Once it is stored the result is
// true, whatever happens to its items, so a caller can't learn about item failures from it.
// vSequencialNota must hold the ID_NOTA_FISCAL of the current row.
bool TF_IntegracaoMonitoramentoViagens::enviarNotasFiscais(double AIdAPI, const std::string& ARecurso) {
    exigeRecurso(AIdAPI, ARecurso, "enviarNotasFiscais");
    data::Query* n = Q_NotasFiscais;
    ordered_json corpo = {{"sequencia", txt(n, "SEQUENCIA")},
                          {"numero", txt(n, "NUMERO")},
                          {"serie", txt(n, "SERIE")},
                          {"tipoOperacao", txt(n, "TIPOOCORRENCIA")},
                          {"estimativaInicio", nullptr},
                          {"estimativaFim", nullptr},
                          {"pesoBruto", dec(n, "PESOBRUTO")},
                          {"pesoLiquido", dec(n, "PESOLIQUIDO")},
                          {"cubagem", 0},
                          {"valor", dec(n, "VALOR")},
                          {"quantidadeCaixas", dec(n, "QUANTIDADECAIXAS")},
                          {"observacoes", nullptr},
                          {"numeroOrdem", nullptr},
                          {"ordemEspecial", false}};
    // The three CTE members are left out altogether, not sent as null, when the invoice has none.
    // Testing NUMEROCTE is enough, because the other two come from the same joined row.
    if (!n->fieldByName("NUMEROCTE").isNull()) {
        corpo["numeroCte"] = txt(n, "NUMEROCTE");
        corpo["dataEmissaoCte"] = dataIso(n, "DATAEMISSAOCTE");
        corpo["valorCte"] = dec(n, "VALORCTE");
    }
    corpo["remetenteId"] = txt(n, "REMETENDEID");
    corpo["quantidadeEstimadaItens"] = dec(n, "QUANTIDADEESTIMADAITENS");
    corpo["gerenteId"] = 0;
    corpo["supervisorId"] = 0;
    corpo["vendedorId"] = 0;
    corpo["numeroPedido"] = txt(n, "NUMEROPEDIDO");
    std::string envio;
    try {
        RespostaRest r = enviaRavex(net::Method::Post, caminhoNota(urlRecurso(), n), corpo, envio);
        // A refusal is turned into an exception here, so it reaches falha like a failed call,
        // whereas trips and deliveries only show it.
        if (!sucessoRavex(r)) throw rtl::Abort();
        vStatusCode = r.status;
        // The stored id marks the invoice as sent and is part of the address of its items, so it
        // has to be saved before the reload below.
        executa({"UPDATE KALDO_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = :ID WHERE ID_NOTA_FISCAL = :NOTA"},
                {{"ID", textoOuNulo(getCamposJsonString(r.texto, "data"))}, {"NOTA", Value(vSequencialNota)}});
        exibirLog("Nota Fiscal enviada com sucesso", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Confirmação de Envio de Nota Fiscal Concluído", r.texto, envio,
                           numero(vSequencialNota), r.status, AIdAPI);
    } catch (const std::exception&) {
        falha(ultimoStatus_, "enviarNotasFiscais", envio, "Envio de Notas Fiscais Pendente",
              "Atenção! Falha no Envio de Notas Fiscais - " + ultimaResposta_ + kVerique);
        return false;
    }
    // The items' address needs the invoice's new Ravex id, which the open row doesn't have yet.
    // The reload fetches it.
    openQuerys("MonitoramentoRavex");
    // Reloading loses the position, so the cursor is put back on the invoice just sent. Without
    // this the items would go to the address of another invoice, and a caller walking the query
    // would lose its place.
    Q_NotasFiscais->locate("ID_NOTA_FISCAL", Value(vSequencialNota));
    Q_ItensNotasFiscais->close();
    // Binds the parameters here because abre doesn't set the invoice, the third one this query
    // needs.
    Q_ItensNotasFiscais->paramByName("ID_NOTA_FISCAL").setFloat(vSequencialNota);
    Q_ItensNotasFiscais->paramByName("SEQUENCIAL_ROMANEIO").setFloat(vSequencialRomaneio);
    Q_ItensNotasFiscais->paramByName("CODIGO_EMPRESA").setInteger(vCodigoEmpresa);
    Q_ItensNotasFiscais->open();
    exibirLog("Enviando Itens da Nota Fiscal");
    for (Q_ItensNotasFiscais->first(); !Q_ItensNotasFiscais->eof(); Q_ItensNotasFiscais->next()) {
        const std::string item = txt(Q_ItensNotasFiscais, "ID_ITEM_NOTA");
        // Only items without a stored id go out, so running the loop again for the same invoice
        // doesn't send twice what Ravex already took.
        if (Q_ItensNotasFiscais->fieldByName("ID_INTEGRACAO_MONITORAMENTO").isNull()) {
            // enviarItensNotasFiscais reads the body from the current row but stores the id by
            // this member, so it is set for each item before the call.
            vSequencialItemNota = Q_ItensNotasFiscais->fieldByName("ID_ITEM_NOTA").asFloat();
            exibirLog("Item Nota Fiscal: " + item);
            // False comes only from an exception, such as a lost connection, and ends the loop. An
            // item that Ravex refuses returns true, and the next one is still tried.
            if (!enviarItensNotasFiscais(AIdAPI, "enviarItensNotasFiscais")) break;
        } else {
            exibirLog("Item Nota Fiscal: " + item + " já está integrado com Ravex", ui::clHighlight);
        }
    }
    return true;
}

// Expects Q_ItensNotasFiscais on the item and Q_NotasFiscais on its invoice. A refused item is
// shown, keeps a null id and so stays due for a later run.
bool TF_IntegracaoMonitoramentoViagens::enviarItensNotasFiscais(double AIdAPI, const std::string& ARecurso) {
    exigeRecurso(AIdAPI, ARecurso, "enviarItensNotasFiscais");
    data::Query* i = Q_ItensNotasFiscais;
    // Sequence and priority are both the row's position among all the invoice's items, including
    // those skipped as already sent: if the first two are integrated, the next goes out with the
    // third position.
    ordered_json corpo = {{"sequencia", std::to_string(i->recNo())},
                          {"referenciaItem", txt(i, "REFERENCIAITEM")},
                          {"descricaoItem", txt(i, "DESCRICAOITEM")},
                          {"unidade", txt(i, "UNIDADE")},
                          {"valorUnitario", dec(i, "VALORUNITARIO")},
                          {"quantidade", dec(i, "QUANTIDADE")},
                          {"pesoBruto", dec(i, "PESOBRUTO")},
                          {"pesoLiquido", dec(i, "PESOLIQUIDO")},
                          {"prioridade", std::to_string(i->recNo())},
                          {"validoAte", nullptr},
                          {"dataFabricacao", nullptr},
                          {"produtoId", txt(i, "PRODUTOID")}};
    std::string envio;
    try {
        // The address comes from the invoice's row and the body from the item's row, which is why
        // the caller moves Q_NotasFiscais back with locate.
        RespostaRest r = enviaRavex(net::Method::Post, caminhoNota(urlRecurso(), Q_NotasFiscais), corpo, envio);
        if (!sucessoRavex(r)) {
            exibirLog(r.texto, ui::clRed);
            return true;
        }
        vStatusCode = r.status;
        executa({"UPDATE KALDO_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = :ID WHERE ID_ITEM_NOTA = :ITEM"},
                {{"ID", textoOuNulo(getCamposJsonString(r.texto, "data"))}, {"ITEM", Value(vSequencialItemNota)}});
        exibirLog("Itens da Nota Fiscal enviado com sucesso...", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Envio Itens da Nota Fiscal Concluído", r.texto, envio,
                           numero(vSequencialItemNota), r.status, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "enviarItensNotasFiscais", envio, "Envio de Itens da Nota Fiscal Pendente",
              "Atenção! Falha no Envio de Itens da Nota Fiscal - " + ultimaResposta_ + kVerique);
        return false;
    }
}

// Cancels the trip at Ravex first and clears the stored ids only after that succeeds, from the
// load list down to the invoice items. Those ids are what the send methods use to address records
// and to skip items, so one left behind would point to the cancelled trip.
bool TF_IntegracaoMonitoramentoViagens::cancelarViagemFaturada(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Cancelando Viagem Faturada");
    exigeRecurso(AIdAPI, ARecurso, "cancelarViagemFaturada");
    // Opened again so that the address carries the trip id stored now, not the one from when the
    // window last read it.
    Q_ViagemFaturada->close();
    Q_ViagemFaturada->paramByName("SEQUENCIAL_ROMANEIO").setFloat(vSequencialRomaneio);
    Q_ViagemFaturada->paramByName("CODIGO_EMPRESA").setInteger(vCodigoEmpresa);
    Q_ViagemFaturada->open();
    const std::string url = naUrl(urlRecurso(), ":id_viagem_monitoramento", txt(Q_ViagemFaturada, "ID_MONITORAMENTO"));
    std::string envio;
    try {
        RespostaRest r = enviaRavex(net::Method::Put, url, ordered_json{{"motivoId", 20020}}, envio);
        // A refusal returns true and leaves the stored ids as they are, so the cancellation can be
        // tried again. False is kept for exceptions.
        if (!sucessoRavex(r)) {
            if (rtl::sameText(getCamposJsonString(r.texto, "success"), "false")) exibirLog(r.texto, ui::clRed);
            return true;
        }
        vStatusCode = r.status;
        executa({"UPDATE KALDO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = NULL WHERE SEQUENCIAL_ROMANEIO = :R"},
                {{"R", Value(vSequencialRomaneio)}});
        // The two loops below walk these queries, so they are reloaded for the current load list.
        // Neither query filters on the trip id, so their rows are still found after the update
        // above has set it to NULL.
        openQuerys("MonitoramentoRavex");
        for (Q_Entregas->first(); !Q_Entregas->eof(); Q_Entregas->next()) {
            vSequencialPedido = Q_Entregas->fieldByName("SEQUENCIAL_PEDIDO").asFloat();
            executa({"UPDATE KALDO_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = NULL WHERE SEQUENCIAL_PEDIDO = :P"},
                    {{"P", Value(vSequencialPedido)}});
        }
        // Covers the invoices that Q_NotasFiscais returns, which means those with SITUACAO 'A'.
        for (Q_NotasFiscais->first(); !Q_NotasFiscais->eof(); Q_NotasFiscais->next()) {
            vSequencialNota = Q_NotasFiscais->fieldByName("ID_NOTA_FISCAL").asFloat();
            executa({"UPDATE KALDO_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = NULL WHERE ID_NOTA_FISCAL = :N"},
                    {{"N", Value(vSequencialNota)}});
            // The item query holds one invoice at a time, so it is closed, bound and opened again
            // for each one.
            Q_ItensNotasFiscais->close();
            Q_ItensNotasFiscais->paramByName("ID_NOTA_FISCAL").setFloat(vSequencialNota);
            Q_ItensNotasFiscais->paramByName("SEQUENCIAL_ROMANEIO").setFloat(vSequencialRomaneio);
            Q_ItensNotasFiscais->paramByName("CODIGO_EMPRESA").setInteger(vCodigoEmpresa);
            Q_ItensNotasFiscais->open();
            for (Q_ItensNotasFiscais->first(); !Q_ItensNotasFiscais->eof(); Q_ItensNotasFiscais->next()) {
                vSequencialItemNota = Q_ItensNotasFiscais->fieldByName("ID_ITEM_NOTA").asFloat();
                // Items with a null id are sent again by the loop in enviarNotasFiscais. Without
                // this update a new trip's invoice would go out and its items would be skipped as
                // already integrated.
                executa({"UPDATE KALDO_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = NULL WHERE ID_ITEM_NOTA = :I"},
                        {{"I", Value(vSequencialItemNota)}});
            }
        }
        exibirLog("Viagem Faturada cancelada com sucesso", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Cancelamento Viagem Faturada Concluído", r.texto, envio, "", r.status, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "cancelarViagemFaturada", envio, "",
              "Atenção! Falha no Cancelamento da Viagem Faturada - " + ultimaResposta_ + kVerique);
        return false;
    }
}

// ------------------------------------------------------------------ route planner entries

void TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorCancelaRotas(double AIdAPI, const std::string& AIntegracao) {
    // Authentication is tried only when the parameters are valid, and nothing is cancelled unless
    // both succeed. The result of cancelarRota isn't passed on; the user sees it through the log.
    if (!ValidaParametrizacao(AIdAPI, AIntegracao) || !Autenticacao(AIdAPI, "Authenticate")) return;
    cancelarRota(AIdAPI, "cancelarRota");
}

// The planner's route, then its orders: a PUT of the empty object to each resource with the
// route's id in its address.
bool TF_IntegracaoMonitoramentoViagens::cancelarRota(double AIdAPI, const std::string& ARecurso) {
    // vidRetornoRoteirizador must hold the planner's route id before the call. The orders are
    // cancelled only after the route was.
    exigeRecurso(AIdAPI, ARecurso, "cancelarRota");
    std::string envio;
    try {
        RespostaRest r = enviaRavex(net::Method::Put,
                                    naUrl(urlRecurso(), ":roteiro_integracao_ravex", numero(vidRetornoRoteirizador)),
                                    ordered_json::object(), envio);
        // Stops before the orders, so a refused route leaves them alone at Ravex.
        if (!sucessoRavex(r)) {
            exibirLog(r.texto, ui::clRed);
            return false;
        }
        vStatusCode = r.status;
        GravaLogIntegracao(ARecurso, 0, "Cancelamento de Rota Concluído", r.texto, envio, numero(vidRetornoRoteirizador),
                           r.status, AIdAPI);
    } catch (const std::exception&) {
        falha(ultimoStatus_, "cancelarRota", envio, "Cancelamento de Rota Pendente",
              "Atenção! Falha no Cancelamento de Rota - " + ultimaResposta_ + kVerique);
        return false;
    }
    // From here the route is already cancelled. A false result can thus also mean that only the
    // orders are left to cancel.
    return cancelarPedido(AIdAPI, "cancelarPedido");
}

// Uses the same marker and the same route id as cancelarRota; only the configured resource
// differs. The message that the planning was cancelled is shown here because this is the last
// step.
bool TF_IntegracaoMonitoramentoViagens::cancelarPedido(double AIdAPI, const std::string& ARecurso) {
    exigeRecurso(AIdAPI, ARecurso, "cancelarPedido");
    std::string envio;
    try {
        RespostaRest r = enviaRavex(net::Method::Put,
                                    naUrl(urlRecurso(), ":roteiro_integracao_ravex", numero(vidRetornoRoteirizador)),
                                    ordered_json::object(), envio);
        if (!sucessoRavex(r)) {
            exibirLog(r.texto, ui::clRed);
            return false;
        }
        vStatusCode = r.status;
        exibirLog("Roteirização Cancelada com sucesso...", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Cancelamento de Roteirização Concluído", r.texto, envio,
                           numero(vidRetornoRoteirizador), r.status, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "cancelarPedido", envio, "Cancelamento de Pedidos da Rota Pendente",
              "Atenção! Falha no Cancelamento de Pedidos da Rota - " + ultimaResposta_ + kVerique);
        return false;
    }
}

// ------------------------------------------------------------------ route import

bool TF_IntegracaoMonitoramentoViagens::validarPedidoEmpresa(double empresa, double pedido) {
    // True means the order is NOT of the company, or doesn't exist: the query looks for a match
    // and the result is whether none was found. obterItensRota reads true as a reason to refuse.
    return U_KALDO::detail::valor({"SELECT 1 FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND CODIGO_EMPRESA = :E"},
                                  {{"P", Value(pedido)}, {"E", Value(empresa)}})
        .isNull();
}

// True means the order is already on a load list, again a reason to refuse. The inner join asks
// for an existing load list, so an order whose number has no ROMANEIO row counts as free.
bool TF_IntegracaoMonitoramentoViagens::validarPedidoRomaneio(double empresa, double pedido) {
    return !U_KALDO::detail::valor({"SELECT 1 FROM KALDO_VEN.ROMANEIO R",
                                    "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
                                    " WHERE P.SEQUENCIAL_PEDIDO = :P AND P.CODIGO_EMPRESA = :E"},
                                   {{"P", Value(pedido)}, {"E", Value(empresa)}})
                .isNull();
}

// True for an order in situation 'C' or 'R'. The third argument isn't used.
bool TF_IntegracaoMonitoramentoViagens::validarPedidoCancelado(double empresa, double pedido, double) {
    return !U_KALDO::detail::valor({"SELECT 1 FROM KALDO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :P",
                                    "   AND P.CODIGO_EMPRESA = :E AND P.SITUACAO IN ('C', 'R')"},
                                   {{"P", Value(pedido)}, {"E", Value(empresa)}})
                .isNull();
}

int TF_IntegracaoMonitoramentoViagens::localizarVeiculoPlaca(const std::string& placa, double empresa,
                                                             double romaneio) {
    // Hyphens and spaces are removed on both sides, so "ABC-1234", "ABC 1234" and "ABC1234" are
    // the same plate; upper and lower case still differ. Only active vehicles count, and when
    // several match, the sort puts the lowest code first.
    Value codigo = U_KALDO::detail::valor(
        {"SELECT E.CODIGO_EQUIPAMENTO FROM KALDO_FRO.EQUIPAMENTO E",
         " WHERE REPLACE(TRIM(REPLACE(E.NUMERO_PLACA, '-', ' ')), ' ', '') =",
         "       REPLACE(TRIM(REPLACE(:PLACA, '-', ' ')), ' ', '') AND E.ATIVO_INATIVO = 'A'",
         " ORDER BY E.CODIGO_EQUIPAMENTO"},
        {{"PLACA", Value(placa)}});
    if (!codigo.isNull()) return int(data::valueAsInteger(codigo));
    // Records the plate with the load list number that was reserved for the route. No ROMANEIO row
    // has that number yet, because obterRotas looks for the vehicle before inserting the list.
    executa({"INSERT INTO KALDO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS (ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO,",
             " DESCRICAO_INCONSISTENCIA, CODIGO_EMPRESA, DATA_IMPORTACAO, SEQUENCIAL_PEDIDO, PLACA)",
             " VALUES (:ID, :ROMANEIO, 'Veículo não cadastrado.', :EMPRESA, SYSDATE, 0, :PLACA)"},
            {{"ID", Value(Sequence("KALDO_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON"))},
             {"ROMANEIO", Value(romaneio)},
             {"EMPRESA", Value(empresa)},
             {"PLACA", Value(placa)}});
    // The Abort below makes obterRotas roll back, which would also remove the row just written.
    // Committing first keeps it for the console. The same commit makes permanent whatever earlier
    // routes of this import had left open.
    data::Database& db = data::Database::byName("Data_Base");
    if (db.inTransaction()) db.commit();
    exibirLog("Atenção! Veículo não cadastrado, verifique no console de integração", ui::clRed);
    // The method never returns without a vehicle code, so callers don't have to test for one. The
    // exception ends the whole import, not just this route.
    throw rtl::Abort();
}

void TF_IntegracaoMonitoramentoViagens::inserirRomaneioRota(double idRetorno, int veiculo, double distanciaKm,
                                                            const std::string& idRota) {
    // The planner's return is written first because the load list refers to it by
    // ID_RETORNO_ROTEIRIZADOR.
    executa({"INSERT INTO KALDO_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, DATA_IMPORTACAO,",
             " NOME_ARQUIVO, SITUACAO) VALUES (:ID, :EMPRESA, SYSDATE, 'Retorno Integração RAVEX', 'F')"},
            {{"ID", Value(idRetorno)}, {"EMPRESA", Value(vCodigoEmpresa)}});
    // An unset default freight type is stored as "0".
    const std::string frete = vFretePadraoRoteirizador.empty() ? "0" : vFretePadraoRoteirizador;
    // Columns and values match by position, and a long run of them are zeros, so a new column
    // needs its value at the same place in the list. :KM is named twice, which gives KM_FINAL and
    // the planned total the same distance. The list's number and company come from the window's
    // members, which obterRotas has set.
    executa({"INSERT INTO KALDO_VEN.ROMANEIO (ID_INTEGRACAO_RAVEX, ID_RETORNO_ROTEIRIZADOR, SEQUENCIAL_ROMANEIO,",
             " CODIGO_EMPRESA, EXPORTACAO, TIPO_TRANSPORTE, EXPEDIDO, LIBERADO, VALOR_FRETE, LOCAL_EXPEDICAO,",
             " POSSUI_ROMANEIO_TRANSBORDO, CODIGO_MODALIDADE_FRETE, FRETE, DATA, DATA_SAIDA, KM_FINAL,",
             " KM_TOTAL_VIAGEM_ROTEIRIZACAO, KM_INICIAL, VALE, SOBRA, EM_EXPEDICAO, IMPRESSO_FATURAMENTO,",
             " IMPRESSO_ESTOQUE, NAO_POSSUI_BO, NAO_POSSUI_CHEQUE, PAGAR_DESCARGA, PAGAR_ENTREGA,",
             " DESPESA_ADICIONAL_FRETE, EXPEDICAO_PALM, VALOR_PEDAGIO, USUARIO_VISTO, CODIGO_VEICULO)",
             " VALUES (:ROTA, :RETORNO, :ROMANEIO, :EMPRESA, 0, 'PR', 0, 1, 0, 'L', 0, :MODALIDADE, 'E', SYSDATE,",
             " SYSDATE, :KM, :KM, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, USER, :VEICULO)"},
            {{"ROTA", Value(idRota)},
             {"RETORNO", Value(idRetorno)},
             {"ROMANEIO", Value(vSequencialRomaneio)},
             {"EMPRESA", Value(vCodigoEmpresa)},
             {"MODALIDADE", Value(frete)},
             {"KM", Value(distanciaKm)},
             {"VEICULO", Value(veiculo)}});
}

bool TF_IntegracaoMonitoramentoViagens::obterRotas(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Localizando Rotas");
    // Imports each route Ravex planned within one day as a new load list with its orders. True
    // means all of them went through and the pointer moved. False means a route had an order
    // refused and the import stopped there. Any exception is reported and leaves as Abort.
    exigeRecurso(AIdAPI, ARecurso, "obterRotas");
    data::Database& db = data::Database::byName("Data_Base");
    // DATAINICIAL is read in the pointer's own format. When it is blank or unreadable, the search
    // starts one day before now.
    const std::string dataInicial = Q_ParametrosIntegracao->fieldByName("DATAINICIAL").asString();
    auto inicio = integrations::monitoramento::lePonteiro(dataInicial);
    const rtl::DateTime de = inicio ? *inicio : rtl::DateTime(rtl::now().value - 1);
    // The window is exactly one day, sent in UTC: a start of 08:00 at -03:00 asks from 11:00 to
    // 11:00 of the next day. The parameters are appended as they are, so the configured address
    // must already end in "?" or "&".
    const std::string url = urlRecurso() + "pDataInicial=" + isoZ(de) + "&pDataFinal=" + isoZ(rtl::DateTime(de.value + 1));
    std::string envio = "{}";
    try {
        if (!db.inTransaction()) db.startTransaction();
        RespostaRest r = enviaRest(net::Method::Get, url, envio, false);
        if (r.status != 200 || !rtl::sameText(getCamposJsonString(r.texto, "success"), "true")) {
            if (db.inTransaction()) db.rollback();
            throw rtl::Abort();
        }
        vStatusCode = r.status;
        // Without this check a missing "data" would become null, which counts as empty: the reply
        // would read as no routes available, and the pointer would move past them.
        if (!r.json.contains("data") || !r.json["data"].is_array()) throw rtl::Exception("Resposta sem rotas");
        const nlohmann::json rotas = r.json["data"];
        std::string resumo = "Roteirização id: " + vIdRota + " concluída...";
        // An empty list is a success: it is logged, and the pointer moves as it does after an
        // import.
        if (rotas.empty()) {
            exibirLog("Nenhuma Roteirização Disponível...", ui::clHighlight);
        } else {
            exibirLog("Rotas Localizadas");
            for (const auto& rota : rotas) {
                exibirLog("Iniciando Roteirização");
                // at throws when the member is missing, so an incomplete route ends the import
                // instead of producing a load list without a vehicle.
                const nlohmann::json& veiculo = rota.at("veiculo");
                if (!veiculo.is_object()) throw rtl::Exception("Rota sem veículo");
                // Reserved before the vehicle is looked up because an unknown plate is recorded
                // with this number. In that case the number stays unused.
                vSequencialRomaneio = Sequence("KALDO_VEN.SQ_ROMANEIO");
                // A missing plate becomes an empty text, which Oracle treats as NULL and so
                // matches no vehicle; the route then ends as one with an unregistered vehicle.
                const std::string placa = veiculo.value("Placa", "");
                // The distance may come as a number or as text and is stored in kilometres: 152300
                // metres give 152.3.
                const nlohmann::json& metros = rota.at("distanciaAjustadaemMetros");
                const double distancia =
                    (metros.is_number() ? metros.get<double>()
                                        : rtl::strToFloat(metros.is_string() ? metros.get<std::string>() : "")) /
                    1000.0;
                const int codigoVeiculo = localizarVeiculoPlaca(placa, vCodigoEmpresa, vSequencialRomaneio);
                // Set before obterItensRota, which takes the route for its address from this
                // member and not from an argument.
                vIdRota = getCamposJsonString(rota.dump(), "id");
                const double idRetorno = Sequence("KALDO_VEN.SQ_RETORNO_ROTEIRIZADOR");
                inserirRomaneioRota(idRetorno, codigoVeiculo, distancia, vIdRota);
                // False means at least one order was refused. The orders that were accepted stay
                // on the load list.
                if (!obterItensRota(AIdAPI, "obterItensRota", placa, idRetorno)) {
                    // The route ends the import; what it wrote stays, the pointer does not move.
                    if (db.inTransaction()) db.commit();
                    return false;
                }
                resumo = "Roteirização id: " + vIdRota + " concluída...";
                exibirLog(resumo, ui::clGreen);
            }
        }
        GravaLogIntegracao("obterRotas", 0, resumo, r.texto, envio, getCamposJsonString(r.texto, "id"), vStatusCode,
                           AIdAPI);
        // The routes are made permanent before the pointer is touched. If the update below failed,
        // the import would remain and the pointer would keep its old value.
        if (db.inTransaction()) db.commit();
        // The id in the update is read from Q_ParametrosIntegracao, so the resource is opened
        // again right before it, after the calls for the route items.
        abreRecurso(AIdAPI, ARecurso);
        executa({"UPDATE KALDO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :P WHERE ID_INTEGRACAO_RECURSO = :ID"},
                {{"P", Value(integrations::monitoramento::textoPonteiro(rtl::now()))},
                 {"ID", Q_ParametrosIntegracao->fieldValue("ID_INTEGRACAO_RECURSO")}});
        return true;
    } catch (const std::exception&) {
        // Undoes only what hasn't been committed. obterItensRota commits after each order and
        // localizarVeiculoPlaca after an unknown plate, so load lists written before those points
        // remain.
        if (db.inTransaction()) db.rollback();
        falha(ultimoStatus_, "obterRotas", envio, "Atualização de Rotas Pendente",
              "Atenção! Falha na Atualização de Rotas");
        throw rtl::Abort();
    }
}

// Links the route's orders to the load list in vSequencialRomaneio, which must already be
// inserted. Of three orders where one belongs to another company, one is cancelled and one is
// good, the good one is linked and the result is false because of the first.
bool TF_IntegracaoMonitoramentoViagens::obterItensRota(double AIdAPI, const std::string& ARecurso,
                                                       const std::string& APlaca, double idRetornoRoterizador) {
    exibirLog("Localizando Ítens Rotas...");
    exigeRecurso(AIdAPI, ARecurso, "obterRotas");
    data::Database& db = data::Database::byName("Data_Base");
    const std::string url = naUrl(urlRecurso(), ":id_rota", vIdRota);
    const std::string envio = "{}";
    try {
        // Usually joins the transaction obterRotas began, since both use "Data_Base". It starts a
        // new one when a previous commit has ended that.
        if (!db.inTransaction()) db.startTransaction();
        RespostaRest r = enviaRest(net::Method::Get, url, envio, false);
        if (r.status != 200 || !rtl::sameText(getCamposJsonString(r.texto, "success"), "true")) throw rtl::Abort();
        vStatusCode = r.status;
        // As in obterRotas, a reply without the list must fail: looping over null would do nothing
        // and the route would pass as complete, with no orders.
        if (!r.json.contains("data") || !r.json["data"].is_array()) throw rtl::Exception("Resposta sem itens");
        const std::string chave = getCamposJsonString(r.texto, "id");
        const std::string rom = numero(vSequencialRomaneio);
        bool resultado = true;
        // Declared outside the loop because a line without a loading order keeps the value of the
        // line before it, or 0 at the start.
        double ordem = 0;
        for (const auto& linha : r.json["data"]) {
            const nlohmann::json& pedidoJson = linha.at("pedido");
            const nlohmann::json& numeroJson = pedidoJson.at("numero");
            // Takes the order number as a number or as text. A null or another type makes get
            // throw, and the catch then ends the import.
            const double pedido = numeroJson.is_number() ? numeroJson.get<double>()
                                                         : rtl::strToFloat(numeroJson.get<std::string>());
            const nlohmann::json& ordemJson = pedidoJson.at("ordemCarregamento");
            if (!ordemJson.is_null())
                ordem = ordemJson.is_number() ? ordemJson.get<double>() : rtl::strToFloat(ordemJson.get<std::string>());
            std::string recusa;
            // The tests run in this order and the first match gives the message, so an order of
            // another company is reported as such even when it is also on a load list.
            if (validarPedidoEmpresa(vCodigoEmpresa, pedido))
                recusa = "Pedido não é da empresa corrente";
            else if (validarPedidoRomaneio(vCodigoEmpresa, pedido))
                recusa = "Pedido já está vinculado a um romaneio";
            if (!recusa.empty()) {
                exibirLog(recusa, ui::clRed);
                // The remaining orders are still handled; only the final result changes, and that
                // stops obterRotas after this route.
                resultado = false;
                GravaLogIntegracao(ARecurso, 0, "Atualização de Ítens Rotas Pendente", r.texto, envio, chave,
                                   vStatusCode, AIdAPI);
                continue;
            }
            // A cancelled order is skipped and logged but doesn't touch `resultado`, so it doesn't
            // stop the import. It comes after the refusals, so a cancelled order already on a load
            // list is refused rather than skipped.
            if (validarPedidoCancelado(vCodigoEmpresa, pedido, vSequencialRomaneio)) {
                const std::string texto =
                    "O Pedido " + numero(pedido) + " está cancelado e não será vinculado ao Romaneio " + rom;
                exibirLog(texto, ui::clRed);
                GravaLogIntegracao(ARecurso, 0, texto, r.texto, envio, chave, vStatusCode, AIdAPI);
                continue;
            }
            // Keeps what the planner returned, with plate and loading order, apart from the
            // order's own record, which the next statement links to the load list.
            executa({"INSERT INTO KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO,",
                     " ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO)",
                     " VALUES (:ID, :RETORNO, :EMPRESA, :PLACA, :ORDEM, :PEDIDO)"},
                    {{"ID", Value(Sequence("KALDO_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO"))},
                     {"RETORNO", Value(idRetornoRoterizador)},
                     {"EMPRESA", Value(vCodigoEmpresa)},
                     {"PLACA", Value(APlaca)},
                     {"ORDEM", Value(ordem)},
                     {"PEDIDO", Value(pedido)}});
            // From here validarPedidoRomaneio is true for this order, so a repeated line or a
            // second import of the route refuses it instead of linking it again.
            executa({"UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :ROMANEIO, USUARIO_INCLUSAO_ROMANEIO = USER,",
                     " DATA_INCLUSAO_ROMANEIO = SYSDATE WHERE SEQUENCIAL_PEDIDO = :PEDIDO"},
                    {{"ROMANEIO", Value(vSequencialRomaneio)}, {"PEDIDO", Value(pedido)}});
            GravaLogIntegracao(ARecurso, 0, "Atualização de Ítens Rotas Concluído", r.texto, envio, chave, vStatusCode,
                               AIdAPI);
            // Each order is made permanent on its own, so a failure further on doesn't undo it.
            // The first commit also covers the return and load list rows that obterRotas wrote for
            // the route.
            if (db.inTransaction()) db.commit();
        }
        return resultado;
    } catch (const std::exception&) {
        // Takes back only the order being handled, or the route's own rows too if no order had
        // been committed yet.
        if (db.inTransaction()) db.rollback();
        falha(ultimoStatus_, "obterRotas", envio, "Atualização de Ítens Rotas Pendente",
              "Atenção! Falha na Atualização de Ítens Rotas - " + ultimaResposta_ + kVerifique);
        // The failure is already reported, but obterRotas catches this Abort as well and reports
        // the import as pending before throwing its own.
        throw rtl::Abort();
    }
}
