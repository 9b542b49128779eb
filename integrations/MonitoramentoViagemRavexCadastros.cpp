// Ravex route planner: the orders listed for it (key 1) registered with their client type,
// client, state, city, products and items, and a vehicle with its type and carrier. Each record
// is sent only while it has no Ravex id, so a run after a partial failure resumes there.
#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "framework/routines/Consulta.h"
#include "integrations/MonitoramentoViagemJson.h"
#include "integrations/MonitoramentoViagemDados.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using namespace integrations::monitoramento;
using data::Value;
using nlohmann::ordered_json;
using U_KALDO::detail::executa;

namespace {
// An update offered to callers stores what it sends and the id the planner answered at once.
bool gravaAgora(const std::function<bool()>& operacao) {
    bool ok = false;
    U_KALDO::detail::semTransacao([&] { ok = operacao(); });
    return ok;
}
} // namespace


void TF_IntegracaoMonitoramentoViagens::criaConsultasRavexCadastros() {
    auto q = [this](const char* nome, std::vector<std::string> sql) { return consulta(*this, nome, std::move(sql)); };
    auto lugar = [](const char* col) {
        return std::string("CASE WHEN NVL(P.ID_LOCAL_ENTREGA, 0) <> 0 THEN L.") + col + " ELSE C." + col + " END";
    };
    Q_Pedido = q("Q_Pedido", {
        "SELECT P.SEQUENCIAL_PEDIDO, P.DATA_ENTREGA, P.DATA_EMISSAO,",
        "       (SELECT SUM(NVL(I.QUANTIDADE, 0) * NVL(I.VALOR_UNITARIO, 0)) FROM KALDO_VEN.ITEM_PEDIDO I",
        "         WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) VALOR, P.OBSERVACAO,",
        "       C.CODIGO_CLIENTE, C.CGC, C.INSCRICAO_ESTADUAL, C.RAZAO_SOCIAL, C.E_MAIL, C.CONTATO,",
        "       SUBSTR(KALDO.SO_NUMERO(KALDO_VEN.PKG_ENTIDADE.TELEFONE_ENTIDADE(C.ID_ENTIDADE, NULL)), 1, 20) TELEFONE,",
        "       " + lugar("ENDERECO") + " || CASE WHEN " + lugar("NUMERO") + " IS NOT NULL THEN ', ' || " +
            lugar("NUMERO") + " END ENDERECO,",
        "       NVL(" + lugar("BAIRRO") + ", ' ') BAIRRO,",
        "       SUBSTR(KALDO.SO_NUMERO(" + lugar("CEP") + "), 1, 10) CEP,",
        "       NVL(L.LONGITUDE, NVL(C.LONGITUDE, 0)) LONGITUDE, NVL(L.LATITUDE, NVL(C.LATITUDE, 0)) LATITUDE,",
        "       NVL(L.UF, C.UF) UF, NVL(L.CIDADE, C.CIDADE) CIDADE,",
        "       CASE WHEN L.UF IS NOT NULL THEN 'localEntrega' ELSE 'cliente' END IDENTIFICAUF,",
        "       NVL(L.ID_CIDADE_RAVEX, C.ID_CIDADE_RAVEX) ID_CIDADE_RAVEX, NVL(L.ID_UF_RAVEX, C.ID_UF_RAVEX) ID_UF_RAVEX,",
        "       L.ID_LOCAL_ENTREGA SEQUENCIAL_LOCAL_ENTREGA, TC.ID_INTEGRACAO_RAVEX GRUPOREFERENCIAID,",
        "       TC.DESCRICAO DESCRICAO_TIPO_CLIENTE, C.ID_INTEGRACAO_RAVEX PONTOREFERENCIAID,",
        "       P.ID_INTEGRACAO_RAVEX PED_INTEGRACAO_RAVEX",
        "  FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)",
        "  JOIN KALDO_FIN.TIPO_CLIENTE TC ON TC.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE",
        "  LEFT JOIN KALDO_FIN.LOCAL_ENTREGA L ON L.ID_LOCAL_ENTREGA = P.ID_LOCAL_ENTREGA",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"});
    Q_ValidaClienteRavex = q("Q_ValidaClienteRavex", {
        "SELECT C.CODIGO_CLIENTE, C.SEQUENCIAL_TIPO_CLIENTE, C.ID_INTEGRACAO_RAVEX CLIENTE_INTEGRACAO_RAVEX,",
        "       TC.ID_INTEGRACAO_RAVEX TIPO_CLIENTE_INTEGRACAO_RAVEX",
        "  FROM KALDO_FIN.CLIENTE C",
        "  JOIN KALDO_FIN.TIPO_CLIENTE TC ON TC.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE",
        " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE"});
    Q_Peso = q("Q_Peso", {
        "SELECT PR.CODIGO_PRODUTO,",
        "       SUM(CASE WHEN I.EXPEDIDO = 1 AND I.MODO_EMBARQUE <> 'b'",
        "                THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_PESO END",
        "                WHEN I.TIPO_UNIDADE_MEDIDA = 'u'",
        "                THEN I.QUANTIDADE * NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))",
        "                ELSE NVL(I.QUANTIDADE, 0) END) PESO_BRUTO",
        "  FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "  LEFT JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
        " GROUP BY PR.CODIGO_PRODUTO ORDER BY PR.CODIGO_PRODUTO"});
    Q_ItemPedido = q("Q_ItemPedido", {
        "SELECT I.QUANTIDADE, I.VALOR_UNITARIO, I.SEQUENCIAL_ITEM_PEDIDO, I.ID_INTEGRACAO_RAVEX ITEM_INTEGRACAO_RAVEX,",
        "       P.ID_INTEGRACAO_RAVEX PED_INTEGRACAO_RAVEX, PR.ID_INTEGRACAO_RAVEX PROD_INTEGRACAO_RAVEX,",
        "       PR.CODIGO_PRODUTO, PR.SEQUENCIAL_PRODUTO, PR.DESCRICAO, PR.CODIGO_UNIDADE_MEDIDA UNIDADE_MEDIDA_INDEA,",
        "       PR.PESO_BRUTO, PR.PESO_LIQUIDO,",
        "       (SELECT COUNT(1) FROM KALDO_VEN.ITEM_PEDIDO X WHERE X.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)",
        "         TOTAL_REGISTRO",
        "  FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
        " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"});
    const std::string veiculo =
        "  FROM KALDO_FRO.V_EQUIPAMENTO E"
        "  JOIN KALDO_FRO.TIPO_FROTA T ON T.CODIGO_TIPO = E.CODIGO_TIPO"
        "  JOIN KALDO_FRO.PROPRIETARIO PR ON PR.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO"
        " WHERE E.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO";
    Q_TipoVeiculo = q("Q_TipoVeiculo", {
        "SELECT PR.CNPJ_CPF, PR.ID_INTEGRACAO_RAVEX TRANSPORTADORID, T.ID_INTEGRACAO_RAVEX TIPOVEICULOID,",
        "       T.ID_INTEGRACAO_RAVEX, E.NUMERO_PATRIMONIO FROTA, E.NUMERO_PLACA, T.CAPACIDADE_M3 PESO, T.CAPACIDADE_KG CUBAGEM,",
        "       (SELECT MAX(X.TARA_KG) FROM KALDO_FRO.V_EQUIPAMENTO X WHERE X.CODIGO_TIPO = E.CODIGO_TIPO) TARA,",
        "       T.CODIGO_TIPO, T.DESCRICAO NOME, PR.CODIGO_PROPRIETARIO",
        veiculo});
    Q_Veiculo = q("Q_Veiculo", {
        "SELECT PR.ID_INTEGRACAO_RAVEX TRANSPORTADORID, T.ID_INTEGRACAO_RAVEX TIPOVEICULOID, E.NUMERO_PATRIMONIO FROTA,",
        "       E.NUMERO_PLACA PLACA, T.CAPACIDADE_M3 PESO, T.CAPACIDADE_KG CUBAGEM, E.TARA_KG TARA,",
        "       CASE WHEN E.TIPO_RODADO IN ('02', '05') THEN 2 ELSE 3 END TIPO_RODADO,",
        "       PR.ID_INTEGRACAO_RAVEX, PR.CODIGO_PROPRIETARIO, PR.CNPJ_CPF, E.CODIGO_EQUIPAMENTO,",
        "       E.ID_INTEGRACAO_RAVEX EQUIPAMENTOID",
        veiculo});
}

bool TF_IntegracaoMonitoramentoViagens::registraRavex(net::Method metodo, const std::string& url,
                                                      const ordered_json& corpo, const char* campoId, std::string& id,
                                                      std::string& envio) {
    RespostaRest r = enviaRavex(metodo, url, corpo, envio);
    if (!sucessoRavex(r)) return false;
    vStatusCode = r.status;
    id = getCamposJsonString(r.texto, campoId);
    return true;
}

bool TF_IntegracaoMonitoramentoViagens::enviarGrupoReferencia(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Tipo de Cliente...");
    exigeRecurso(AIdAPI, ARecurso, "enviarGrupoReferencia");
    // The group is named after the order's own client type.
    ordered_json corpo = {{"nome", txt(Q_Pedido, "DESCRICAO_TIPO_CLIENTE")}};
    const std::string chave = txt(Q_ValidaClienteRavex, "TIPO_CLIENTE_INTEGRACAO_RAVEX");
    std::string envio, id;
    try {
        if (!registraRavex(net::Method::Post, urlRecurso(), corpo, "data", id, envio)) return true;
        executa({"UPDATE KALDO_FIN.TIPO_CLIENTE SET ID_INTEGRACAO_RAVEX = :ID WHERE SEQUENCIAL_TIPO_CLIENTE = :T"},
                {{"ID", textoOuNulo(id)}, {"T", Value(vSequencialTipoCliente)}});
        exibirLog("Tipo de Cliente enviado com sucesso...", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Confirmação de Envio do Grupo de Referência Concluído", ultimaResposta_, envio,
                           chave, vStatusCode, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "enviarGrupoReferencia", envio, "Envio de Grupo de Referência Pendente",
              "Atenção! Falha no Envio do Grupo de Referência - " + ultimaResposta_ + kVerifique);
        throw rtl::Abort();
    }
}

bool TF_IntegracaoMonitoramentoViagens::ObterEstado(double AIdAPI, const std::string& ARecurso) {
    return obterLocal(AIdAPI, ARecurso, true);
}

bool TF_IntegracaoMonitoramentoViagens::ObterCidade(double AIdAPI, const std::string& ARecurso) {
    return obterLocal(AIdAPI, ARecurso, false);
}

bool TF_IntegracaoMonitoramentoViagens::obterLocal(double AIdAPI, const std::string& ARecurso, bool estado) {
    exibirLog(estado ? "Buscando Estado..." : "Buscando Cidade...");
    bool resultado = recursoConfigurado(AIdAPI, ARecurso, estado ? "ObterEstado" : "obterCidade");
    if (!resultado) vErro = true;
    if (vErro) return resultado;
    std::string url = urlRecurso();
    if (estado) {
        url = naUrl(url, ":sigla", txt(Q_Pedido, "UF"));
        url = naUrl(url, ":pais", "Brasil");
    } else {
        url = naUrl(url, ":estadoId", txt(Q_Pedido, "ID_UF_RAVEX"));
        url = naUrl(url, ":nome", txt(Q_Pedido, "CIDADE"));
    }
    std::string envio, id;
    try {
        if (!registraRavex(net::Method::Get, url, ordered_json::object(), "id", id, envio)) {
            exibirLog(estado ? "Estado não encontrada" : "Cidade não encontrada", ui::clHighlight);
            return resultado;
        }
        const char* coluna = estado ? "ID_UF_RAVEX" : "ID_CIDADE_RAVEX";
        if (txt(Q_Pedido, "IDENTIFICAUF") == "localEntrega" && !nulo(Q_Pedido, "SEQUENCIAL_LOCAL_ENTREGA"))
            executa({std::string("UPDATE KALDO_FIN.LOCAL_ENTREGA SET ") + coluna +
                     " = :ID WHERE ID_LOCAL_ENTREGA = :L"},
                    {{"ID", textoOuNulo(id)}, {"L", Q_Pedido->fieldValue("SEQUENCIAL_LOCAL_ENTREGA")}});
        else
            executa({std::string("UPDATE KALDO_FIN.CLIENTE SET ") + coluna + " = :ID WHERE CODIGO_CLIENTE = :C"},
                    {{"ID", textoOuNulo(id)}, {"C", Q_Pedido->fieldValue("CODIGO_CLIENTE")}});
        exibirLog(estado ? "Estado encontrado com sucesso..." : "Cidade encontrado com sucesso...", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, estado ? "ObterEstado" : "ObterCidade", ultimaResposta_, envio,
                           txt(Q_Pedido, "SEQUENCIAL_PEDIDO"), vStatusCode, AIdAPI);
        return resultado;
    } catch (const std::exception&) {
        if (estado)
            falha(ultimoStatus_, "ObterEstado", envio, "Localiza ObterEstado Pendente",
                  "Atenção! Falha no ObterEstado - " + ultimaResposta_ + kVerifique);
        else {
            vStatusCode = ultimoStatus_;
            vRecurso = "obterCidade";
            vJsonEnvio = envio;
            vIdentificador.clear();
        }
        vErro = true;
        return false;
    }
}

bool TF_IntegracaoMonitoramentoViagens::enviarPontoReferencia(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Ponto de Referencia...");
    exigeRecurso(AIdAPI, ARecurso, "enviarPontoReferencia");
    data::Query* p = Q_Pedido;
    if (nulo(p, "ID_CIDADE_RAVEX")) {
        exibirLog("cidadeId não encontrada, verifique se a cidade informada do cliente possui cadastro na plataforma "
                  "Ravex e envie novamente.",
                  ui::clRed);
        throw rtl::Abort();
    }
    ordered_json corpo = corpoPontoReferencia(true);
    std::string envio, id;
    try {
        if (!registraRavex(net::Method::Post, urlRecurso(), corpo, "data", id, envio))
            throw rtl::Abort();
        executa({"UPDATE KALDO_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = :ID WHERE CODIGO_CLIENTE = :C"},
                {{"ID", textoOuNulo(id)}, {"C", Value(vCodigoCliente)}});
        exibirLog("Ponto de Referência enviado com sucesso...", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Envio de Ponto de Referência Concluído", ultimaResposta_, envio, id,
                           vStatusCode, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "enviarPontoReferencia", envio, "Envio de Ponto de Referência Pendente",
              "Atenção! Falha no Envio do Ponto de Referência - " + ultimaResposta_ + kVerifique);
        throw rtl::Abort();
    }
}

ordered_json TF_IntegracaoMonitoramentoViagens::corpoPontoReferencia(bool comCidade) const {
    data::Query* p = Q_Pedido;
    ordered_json corpo = {{"codigo", txt(p, "CODIGO_CLIENTE")},  {"tipoPessoa", "F"},
                          {"cnPjCpf", txt(p, "CGC")},           {"numeroIdentificacao", txt(p, "INSCRICAO_ESTADUAL")},
                          {"nome", txt(p, "RAZAO_SOCIAL")},     {"telefone", txt(p, "TELEFONE")},
                          {"email", txt(p, "E_MAIL")},          {"contato", txt(p, "E_MAIL")},
                          {"endereco", txt(p, "ENDERECO")},     {"complemento", ""},
                          {"bairro", txt(p, "BAIRRO")},         {"cep", txt(p, "CEP")},
                          {"latitude", txt(p, "LATITUDE")},     {"longitude", txt(p, "LONGITUDE")},
                          {"grupoReferenciaId", txt(p, "GRUPOREFERENCIAID")}};
    if (comCidade) corpo["cidadeId"] = txt(p, "ID_CIDADE_RAVEX");
    return corpo;
}

bool TF_IntegracaoMonitoramentoViagens::alterarPontoReferencia(double AIdAPI, const std::string& ARecurso) {
    return gravaAgora([&] { return alteraPontoReferencia(AIdAPI, ARecurso); });
}

bool TF_IntegracaoMonitoramentoViagens::alteraPontoReferencia(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Alterando Ponto de Referencia...");
    exigeRecurso(AIdAPI, ARecurso, "alterarPontoReferencia");
    const std::string ponto = txt(Q_Pedido, "PONTOREFERENCIAID");
    std::string envio, id;
    try {
        if (!registraRavex(net::Method::Put, urlRecurso() + ponto, corpoPontoReferencia(false), "id", id, envio))
            throw rtl::Abort();
        executa({"UPDATE KALDO_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = :ID WHERE CODIGO_CLIENTE = :C"},
                {{"ID", textoOuNulo(id)}, {"C", Q_Pedido->fieldValue("CODIGO_CLIENTE")}});
        exibirLog("Ponto de Referência alterado com sucesso...", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Alteração de Ponto de Referência Concluída", ultimaResposta_, envio, id,
                           vStatusCode, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "alterarPontoReferencia", envio, "Alteração de Ponto de Referência Pendente",
              "Atenção! Falha na Alteração do Ponto de Referência - " + ultimaResposta_ + kVerifique);
        return false;
    }
}

bool TF_IntegracaoMonitoramentoViagens::enviarProdutos(double AIdAPI, const std::string& ARecurso) {
    const std::string produto = numero(vSequencialProduto);
    exibirLog("Enviando Produto: " + produto);
    exigeRecurso(AIdAPI, ARecurso, "enviarProdutos");
    data::Query* i = Q_ItemPedido;
    ordered_json corpo = {{"codigo", txt(i, "CODIGO_PRODUTO")},
                          {"descricao", txt(i, "DESCRICAO")},
                          {"unidade", txt(i, "UNIDADE_MEDIDA_INDEA")},
                          {"pesoLiquido", txt(i, "PESO_LIQUIDO")},
                          {"pesoBruto", txt(i, "PESO_BRUTO")}};
    std::string envio, id;
    try {
        if (!registraRavex(net::Method::Post, urlRecurso(), corpo, "data", id, envio))
            throw rtl::Abort();
        executa({"UPDATE KALDO_VEN.PRODUTO SET ID_INTEGRACAO_RAVEX = :ID WHERE SEQUENCIAL_PRODUTO = :P"},
                {{"ID", textoOuNulo(id)}, {"P", Value(vSequencialProduto)}});
        exibirLog("Produto: " + produto + " enviado com sucesso!", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Envio de Produto Concluído", ultimaResposta_, envio, produto, vStatusCode,
                           AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "enviarProdutos", envio, "Envio de Produto Pendente",
              "Atenção! Falha no Envio do Produto - " + ultimaResposta_ + kVerifique);
        return false;
    }
}

bool TF_IntegracaoMonitoramentoViagens::enviarPedido(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Pedido");
    exigeRecurso(AIdAPI, ARecurso, "enviarPedido");
    abrePedido(Q_Peso, vCodigoEmpresa, vSequencialPedido);
    data::Query* p = Q_Pedido;
    const std::string peso =
        Q_Peso->isEmpty() ? std::string() : decimalPonto(rtl::formatFloat("0.00", Q_Peso->fieldByName("PESO_BRUTO").asFloat()));
    ordered_json corpo = {{"numero", txt(p, "SEQUENCIAL_PEDIDO")},
                          {"estimativaEntrega", dataIso(p, "DATA_ENTREGA")},
                          {"dataPedido", dataIso(p, "DATA_EMISSAO")},
                          {"pesoBruto", peso},
                          {"pesoLiquido", peso},
                          {"valorPedido", dec(p, "VALOR")},
                          {"observacoes", txt(p, "OBSERVACAO")},
                          {"unidadeId", txt(Q_Parametros, "ID_EMPRESA_RAVEX")},
                          {"pontoReferenciaId", txt(p, "PONTOREFERENCIAID")}};
    std::string envio, id;
    try {
        if (!registraRavex(net::Method::Post, urlRecurso(), corpo, "data", id, envio))
            throw rtl::Abort();
        executa({"UPDATE KALDO_VEN.PEDIDO SET ID_INTEGRACAO_RAVEX = :ID WHERE SEQUENCIAL_PEDIDO = :P"},
                {{"ID", textoOuNulo(id)}, {"P", Value(vSequencialPedido)}});
        GravaLogIntegracao(ARecurso, 0, "Confirmação de Envio do Pedido Concluído", ultimaResposta_, envio, id,
                           vStatusCode, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "enviarPedido", envio, "Envio de Pedido Pendente",
              "Atenção! Falha no Envio do Pedido - " + ultimaResposta_ + ", verique no console de integração");
        return false;
    }
}

bool TF_IntegracaoMonitoramentoViagens::enviarItensPedido(double AIdAPI, const std::string& ARecurso) {
    const std::string item = numero(vSequencialItemPedido);
    exibirLog("Enviando Item: " + item);
    exigeRecurso(AIdAPI, ARecurso, "enviarItensPedido");
    data::Query* i = Q_ItemPedido;
    ordered_json corpo = {{"quantidade", txt(i, "QUANTIDADE")},
                          {"valorUnitario", dec(i, "VALOR_UNITARIO")},
                          {"produtoId", txt(i, "PROD_INTEGRACAO_RAVEX")}};
    const std::string url =
        naUrl(urlRecurso(), ":id_pedido", txt(i, "PED_INTEGRACAO_RAVEX"));
    std::string envio, id;
    try {
        if (!registraRavex(net::Method::Post, url, corpo, "data", id, envio)) return false;
        executa({"UPDATE KALDO_VEN.ITEM_PEDIDO SET ID_INTEGRACAO_RAVEX = :ID WHERE SEQUENCIAL_ITEM_PEDIDO = :I"},
                {{"ID", textoOuNulo(id)}, {"I", Value(vSequencialItemPedido)}});
        exibirLog("Itens do Pedido: " + item + " enviado com sucesso...", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Confirmação de Envio de Itens do Pedido Concluído", ultimaResposta_, envio,
                           item, vStatusCode, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "enviarItensPedido", envio, "Envio de Itens do Pedido Pendente",
              "Atenção! Falha no Envio de Itens do Pedido - " + ultimaResposta_ + kVerifique);
        return false;
    }
}

void TF_IntegracaoMonitoramentoViagens::OperacaoEnviaPedido(double AIdAPI, const std::string& AIntegracao) {
    if (!ValidaParametrizacao(AIdAPI, AIntegracao) || !Autenticacao(AIdAPI, "Authenticate")) return;
    auto pedidos = U_KALDO::detail::abre({"SELECT P.SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO P",
                                          " WHERE EXISTS (SELECT 1 FROM KALDO.CLAUSULA_IN C",
                                          "                WHERE C.CHAVE = 1 AND C.NUMERO = P.SEQUENCIAL_PEDIDO)"});
    std::vector<double> lista;
    for (pedidos->first(); !pedidos->eof(); pedidos->next())
        lista.push_back(pedidos->fieldByName("SEQUENCIAL_PEDIDO").asFloat());
    for (double pedido : lista) {
        vSequencialPedido = pedido;
        const std::string texto = numero(pedido);
        exibirLog("Integrando Pedido " + texto + "...");
        openQuerys("EnviaPedidoRavex");
        if (nulo(Q_ValidaClienteRavex, "TIPO_CLIENTE_INTEGRACAO_RAVEX") &&
            !enviarGrupoReferencia(AIdAPI, "enviarGrupoReferencia"))
            return;
        openQuerys("EnviaPedidoRavex");
        if (nulo(Q_Pedido, "ID_CIDADE_RAVEX")) {
            if (nulo(Q_Pedido, "ID_UF_RAVEX") && !ObterEstado(AIdAPI, "obterEstado")) return;
            if (nulo(Q_Pedido, "ID_CIDADE_RAVEX") && !ObterCidade(AIdAPI, "obterCidade")) return;
        } else {
            exibirLog("Cidade e Estado já parametrizados...");
        }
        if (nulo(Q_ValidaClienteRavex, "CLIENTE_INTEGRACAO_RAVEX")) {
            openQuerys("EnviaPedidoRavex");
            if (!enviarPontoReferencia(AIdAPI, "enviarPontoReferencia")) return;
        }
        abrePedido(Q_ItemPedido, vCodigoEmpresa, vSequencialPedido);
        for (Q_ItemPedido->first(); !Q_ItemPedido->eof(); Q_ItemPedido->next()) {
            vSequencialProduto = Q_ItemPedido->fieldByName("SEQUENCIAL_PRODUTO").asFloat();
            if (nulo(Q_ItemPedido, "PROD_INTEGRACAO_RAVEX") && !enviarProdutos(AIdAPI, "enviarProdutos")) return;
        }
        openQuerys("EnviaPedidoRavex");
        if (nulo(Q_Pedido, "PED_INTEGRACAO_RAVEX") && !enviarPedido(AIdAPI, "enviarPedido")) return;
        abrePedido(Q_ItemPedido, vCodigoEmpresa, vSequencialPedido);
        const long long total = Q_ItemPedido->isEmpty() ? 0 : Q_ItemPedido->fieldByName("TOTAL_REGISTRO").asInteger();
        long long conta = 0;
        for (Q_ItemPedido->first(); !Q_ItemPedido->eof(); Q_ItemPedido->next()) {
            vSequencialItemPedido = Q_ItemPedido->fieldByName("SEQUENCIAL_ITEM_PEDIDO").asFloat();
            if (nulo(Q_ItemPedido, "ITEM_INTEGRACAO_RAVEX") && !enviarItensPedido(AIdAPI, "enviarItensPedido")) return;
            ++conta;
        }
        if (conta == total) {
            auto registro = U_KALDO::detail::abre({"SELECT ID_PEDIDO_INTEGRACAO, SITUACAO_INTEGRACAO",
                                                   "  FROM KALDO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :P"},
                                                  {{"P", Value(pedido)}});
            if (registro->isEmpty()) {
                executa({"INSERT INTO KALDO_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO,",
                         " SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (:ID, :P, 'F', 'E', 'API')"},
                        {{"ID", Value(Sequence("kaldo_ven.sq_pedido_integracao"))}, {"P", Value(pedido)}});
            } else if (registro->fieldByName("SITUACAO_INTEGRACAO").asString() != "E") {
                executa({"UPDATE KALDO_VEN.PEDIDO_INTEGRACAO SET SITUACAO_INTEGRACAO = 'E'",
                         " WHERE ID_PEDIDO_INTEGRACAO = :ID"},
                        {{"ID", registro->fieldValue("ID_PEDIDO_INTEGRACAO")}});
            }
            exibirLog("Pedido " + texto + " integrado com sucesso...", ui::clGreen);
        }
        exibirLog("....................................");
    }
}

// ------------------------------------------------------------------ vehicle

bool TF_IntegracaoMonitoramentoViagens::enviarTipoVeiculo(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Tipo Veículo...");
    exigeRecurso(AIdAPI, ARecurso, "enviarTipoVeiculo");
    data::Query* t = Q_TipoVeiculo;
    ordered_json corpo = {{"nome", txt(t, "NOME")},        {"peso", txt(t, "PESO")}, {"cubagem", txt(t, "CUBAGEM")},
                          {"tara", txt(t, "TARA")},        {"descricao", ""},       {"ehCavalo", false}};
    std::string envio, id;
    try {
        if (!registraRavex(net::Method::Post, urlRecurso(), corpo, "data", id, envio))
            throw rtl::Abort();
        executa({"UPDATE KALDO_FRO.TIPO_FROTA SET ID_INTEGRACAO_RAVEX = :ID WHERE CODIGO_TIPO = :T"},
                {{"ID", textoOuNulo(id)}, {"T", t->fieldValue("CODIGO_TIPO")}});
        exibirLog("Tipo Veículo enviado com sucesso...", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, "Envio de Tipo Veículo Concluído", ultimaResposta_, envio,
                           txt(t, "CODIGO_TIPO"), vStatusCode, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "enviarTipoVeiculo", envio, "Envio de Tipo Veículo Pendente",
              "Atenção! Falha no Envio do Tipo Veículo - " + ultimaResposta_ + kVerifique);
        throw rtl::Abort();
    }
}

bool TF_IntegracaoMonitoramentoViagens::localizarTransportadora(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Localizando Transportadora...");
    exigeRecurso(AIdAPI, ARecurso, "localizarTransportadora");
    std::string envio, id;
    try {
        if (!registraRavex(net::Method::Get, comValor(urlRecurso(), txt(Q_TipoVeiculo, "CNPJ_CPF")),
                           ordered_json::object(), "id", id, envio)) {
            vExisteTransportadora = false;
            return true;
        }
        vExisteTransportadora = true;
        executa({"UPDATE KALDO_FRO.PROPRIETARIO SET ID_INTEGRACAO_RAVEX = :ID WHERE CODIGO_PROPRIETARIO = :P"},
                {{"ID", textoOuNulo(id)}, {"P", Q_Veiculo->fieldValue("CODIGO_PROPRIETARIO")}});
        exibirLog("Atualização Transportadora enviado com sucesso...", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, id, ultimaResposta_, envio, txt(Q_Veiculo, "CODIGO_PROPRIETARIO"), vStatusCode,
                           AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "localizarTransportadora", envio, "Consulta de Transportadora Pendente",
              "Atenção! Falha na Consulta da Transportadora - " + ultimaResposta_ + kVerifique);
        throw rtl::Abort();
    }
}

bool TF_IntegracaoMonitoramentoViagens::enviarVeiculoRavex(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Veículo");
    exigeRecurso(AIdAPI, ARecurso, "enviarVeiculo");
    data::Query* v = Q_Veiculo;
    ordered_json corpo = {{"transportadoraId", txt(v, "TRANSPORTADORID")},
                          {"tipoVeiculoId", txt(v, "TIPOVEICULOID")},
                          {"frota", txt(v, "FROTA")},
                          {"placa", txt(v, "PLACA")},
                          {"peso", dec(v, "PESO")},
                          {"cubagem", txt(v, "CUBAGEM")},
                          {"tara", dec(v, "TARA")},
                          {"eixos", txt(v, "TIPO_RODADO")},
                          {"spot", false},
                          {"estrangeiro", false}};
    std::string envio, id;
    try {
        if (!registraRavex(net::Method::Post, urlRecurso(), corpo, "data", id, envio))
            throw rtl::Abort();
        executa({"UPDATE KALDO_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = :ID WHERE CODIGO_EQUIPAMENTO = :E"},
                {{"ID", textoOuNulo(id)}, {"E", v->fieldValue("CODIGO_EQUIPAMENTO")}});
        exibirLog("Veículo enviado com sucesso...", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, id, ultimaResposta_, envio, txt(v, "CODIGO_EQUIPAMENTO"), vStatusCode, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "enviarVeiculo", envio, "Envio de Veículo Pendente",
              "Atenção! Falha no Envio do Veículo - " + ultimaResposta_ + kVerifique);
        throw rtl::Abort();
    }
}

bool TF_IntegracaoMonitoramentoViagens::alterarVeiculoRavex(double AIdAPI, const std::string& ARecurso) {
    return gravaAgora([&] { return alteraVeiculoRavex(AIdAPI, ARecurso); });
}

bool TF_IntegracaoMonitoramentoViagens::alteraVeiculoRavex(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Alterando Veículo");
    exigeRecurso(AIdAPI, ARecurso, "alterarVeiculo");
    data::Query* v = Q_Veiculo;
    ordered_json corpo = {{"peso", dec(v, "PESO")}, {"cubagem", txt(v, "CUBAGEM")}, {"tara", dec(v, "TARA")}};
    std::string envio, id;
    try {
        if (!registraRavex(net::Method::Put, urlRecurso() + txt(v, "EQUIPAMENTOID"), corpo, "data", id, envio))
            throw rtl::Abort();
        executa({"UPDATE KALDO_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = :ID WHERE CODIGO_EQUIPAMENTO = :E"},
                {{"ID", textoOuNulo(id)}, {"E", v->fieldValue("CODIGO_EQUIPAMENTO")}});
        exibirLog("Veículo alterado com sucesso...", ui::clGreen);
        GravaLogIntegracao(ARecurso, 0, id, ultimaResposta_, envio, txt(v, "CODIGO_EQUIPAMENTO"), vStatusCode, AIdAPI);
        return true;
    } catch (const std::exception&) {
        falha(ultimoStatus_, "alterarVeiculo", envio, "Alteração de Veículo Pendente",
              "Atenção! Falha na Alteração do Veículo - " + ultimaResposta_ + kVerifique);
        return false;
    }
}

void TF_IntegracaoMonitoramentoViagens::OperacaoEnviaCarga(double AIdAPI, const std::string& AIntegracao) {
    if (!ValidaParametrizacao(AIdAPI, AIntegracao) || !Autenticacao(AIdAPI, "Authenticate")) return;
    auto abreVeiculo = [this](data::Query* q) {
        q->close();
        q->paramByName("CODIGO_EQUIPAMENTO").setFloat(vCodigoVeiculoRoteirizador);
        q->open();
    };
    abreVeiculo(Q_TipoVeiculo);
    if (nulo(Q_TipoVeiculo, "ID_INTEGRACAO_RAVEX") && !enviarTipoVeiculo(AIdAPI, "enviarTipoVeiculo")) return;
    abreVeiculo(Q_Veiculo);
    vExisteTransportadora = false;
    if (!nulo(Q_TipoVeiculo, "CNPJ_CPF") && !localizarTransportadora(AIdAPI, "localizarTransportadora")) return;
    // The vehicle goes with the carrier's id just found; a carrier unknown to Ravex is said so.
    abreVeiculo(Q_Veiculo);
    if (!vExisteTransportadora) exibirLog("Transportadora não localizada", ui::clHighlight);
    if (nulo(Q_Veiculo, "EQUIPAMENTOID")) enviarVeiculoRavex(AIdAPI, "enviarVeiculo");
}
