#include "orders/CheckoutCartao.h"

#include <cmath>

#include "framework/routines/Consulta.h"
#include "integrations/ConexaoApi.h"
#include "platform/data/Database.h"
#include "platform/files/Settings.h"
#include "platform/net/Rest.h"
#include "platform/rtl/Format.h"

namespace orders {

namespace {
std::function<std::unique_ptr<CheckoutCartao>()>& fabrica() {
    static std::function<std::unique_ptr<CheckoutCartao>()> f;
    return f;
}
} // namespace

std::unique_ptr<CheckoutCartao> criaCheckoutCartao() {
    return fabrica() ? fabrica()() : std::make_unique<TCieloCheckout>();
}

void setFabricaCheckoutCartao(std::function<std::unique_ptr<CheckoutCartao>()> f) { fabrica() = std::move(f); }

} // namespace orders

namespace {

using data::Value;
namespace consulta = U_KALDO::detail;

const char* kServico = "Checkout Cielo";

struct PedidoCheckout {
    bool encontrado = false;
    std::string numero, linkId, url, orderNumber;
    int tipoIntegracao = 0;
    Value api;
    double valor = 0, peso = 0;
};

PedidoCheckout lePedido(const std::string& pedido) {
    PedidoCheckout p;
    auto q = consulta::abre(
        {"SELECT P.NUMERO_PEDIDO, P.ID_LINK_CHECKOUT, P.ORDER_NUMBER_LINK, NVL(E.TIPO_INTEGRACAO_API, 0) TIPO_INTEGRACAO_API, E.ID_INTEGRACAO_API,",
         "       A.URL,",
         "       NVL((SELECT SUM(KALDO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(I.EXPEDIDO, I.TIPO_UNIDADE_MEDIDA,",
         "             I.QUANTIDADE_PESO, I.VALOR_UNITARIO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, I.PESO_MEDIO_ESTOQUE,",
         "             PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, NULL, NULL, NULL, 2))",
         "             FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
         "            WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND NVL(I.ROTULO, ' ') <> 'CANCELADO'), 0) VALOR,",
         "       NVL((SELECT SUM(NVL(I.QUANTIDADE_PESO, NVL(I.QUANTIDADE, 0) * NVL(PR.PESO_LIQUIDO, 0)))",
         "             FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
         "            WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) PESO",
         "  FROM KALDO_VEN.PEDIDO P",
         "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
         "  LEFT JOIN KALDO_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = E.ID_INTEGRACAO_API",
         " WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO"},
        {{"PEDIDO", Value(rtl::strToFloatDef(pedido, -1))}});
    if (q->isEmpty()) return p;
    p.encontrado = true;
    p.numero = q->fieldByName("NUMERO_PEDIDO").asString();
    p.linkId = q->fieldByName("ID_LINK_CHECKOUT").asString();
    p.orderNumber = q->fieldByName("ORDER_NUMBER_LINK").asString();
    p.tipoIntegracao = int(q->fieldByName("TIPO_INTEGRACAO_API").asInteger());
    p.api = q->fieldValue("ID_INTEGRACAO_API");
    p.url = q->fieldByName("URL").asString();
    p.valor = q->fieldByName("VALOR").asFloat();
    p.peso = q->fieldByName("PESO").asFloat();
    return p;
}

bool recursoAtivo(const Value& api, const std::string& recurso) {
    return data::valueAsInteger(consulta::valor({"SELECT COUNT(*) FROM KALDO_MAT.INTEGRACAO_RECURSO",
                                                 " WHERE ID_INTEGRACAO_API = :API AND UPPER(NOME_RECURSO) = UPPER(:RECURSO)"},
                                                {{"API", api}, {"RECURSO", Value(recurso)}})) > 0;
}

// The call's record in the integration log, under the API's resource of that name
// (committed with the order's link data).
void registra(const Value& api, const std::string& recurso, const std::string& pedido, int status, const std::string& envio,
              const std::string& retorno) {
    const integrations::Desfecho d = integrations::ClassificaStatus(status);
    consulta::executa({"INSERT INTO KALDO_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG,",
                       "  IDENTIFICADOR, CHAVE, SITUACAO, JSON_ENVIO, JSON_RETORNO, MENSAGEM_RETORNO, RESOLVE_INTEGRACAO)",
                       "SELECT KALDO_MAT.SQ_INTEGRACAO_LOG.NEXTVAL, MIN(ID_INTEGRACAO_RECURSO), SYSDATE, :RECURSO, :CHAVE,",
                       "  :SITUACAO, :ENVIO, :RETORNO, :MENSAGEM, :RESOLVE FROM KALDO_MAT.INTEGRACAO_RECURSO",
                       " WHERE ID_INTEGRACAO_API = :API AND UPPER(NOME_RECURSO) = UPPER(:RECURSO)"},
                      {{"API", api},
                       {"RECURSO", Value(recurso)},
                       {"CHAVE", Value(pedido)},
                       {"SITUACAO", Value(d.situacao)},
                       {"ENVIO", Value(envio)},
                       {"RETORNO", Value(retorno)},
                       {"MENSAGEM", Value(retorno.substr(0, 4000))},
                       {"RESOLVE", Value(d.resolve)}});
}

net::rest::JsonReply chama(net::Request r) {
    r.service = kServico;
    std::string token = files::installationSetting("BRENVO_CHECKOUT_TOKEN", "CheckoutToken");
    if (!token.empty()) r.bearerToken = token;
    r.connectTimeout = std::chrono::seconds(10);
    r.timeout = std::chrono::seconds(30);
    r.errorFromStatus = 0;
    return net::rest::call(net::HttpClient(), r);
}

std::string base(const std::string& url) {
    std::string b = url;
    while (!b.empty() && b.back() == '/') b.pop_back();
    return b;
}

void commita() {
    if (data::Database* db = data::Database::find("Data_Base")) db->commit();
}

} // namespace

void TCieloCheckout::getCamposJsonString(const std::string& json, const std::string& campo, std::string& valor) {
    valor.clear();
    auto j = net::rest::tryParse(json);
    if (!j || !j->is_object() || !j->contains(campo)) return;
    const auto& v = (*j)[campo];
    valor = v.is_string() ? v.get<std::string>() : v.dump();
}

void TCieloCheckout::CriarLinkPagamento(const std::string& pedido, std::string& json, std::string& resultado) {
    json.clear();
    try {
        PedidoCheckout p = lePedido(pedido);
        if (!p.encontrado) {
            resultado = "Pedido não foi encontrado, Verifique.";
            return;
        }
        if (p.tipoIntegracao != 1) {
            resultado = "Espécie de Cobrança não configurada para Checkout Cielo, Verifique.";
            return;
        }
        if (!recursoAtivo(p.api, "CriarLinkPagamento") || p.url.empty()) {
            resultado = "OK";
            return;
        }
        nlohmann::json corpo = {{"type", "Digital"},
                                {"name", "Pedido (" + p.numero + ")"},
                                {"description", "Pedido " + p.numero},
                                {"price", std::llround(p.valor * 100)},
                                {"weight", std::llround(p.peso * 1000)},
                                {"shipping", {{"type", "Free"}}},
                                {"softDescriptor", "Pedido" + p.numero}};
        auto r = chama(net::rest::jsonRequest(net::Method::Post, base(p.url) + "/api/public/v1/products/", corpo));
        json = r.text;
        registra(p.api, "CriarLinkPagamento", pedido, r.status, corpo.dump(), r.text);
        std::string id;
        getCamposJsonString(r.text, "id", id);
        if (r.status < 200 || r.status >= 300 || id.empty()) {
            commita();
            std::string mensagem;
            getCamposJsonString(r.text, "message", mensagem);
            resultado = !mensagem.empty() ? mensagem
                                          : "Resposta inválida do Checkout (HTTP " + std::to_string(r.status) + ").";
            return;
        }
        consulta::executa({"UPDATE KALDO_VEN.PEDIDO SET ID_LINK_CHECKOUT = :ID WHERE SEQUENCIAL_PEDIDO = :PEDIDO"},
                          {{"ID", Value(id)}, {"PEDIDO", Value(rtl::strToFloatDef(pedido, -1))}});
        commita();
        resultado = "OK";
    } catch (const std::exception& e) {
        resultado = e.what();
    }
}

void TCieloCheckout::ExcluirLinkPagamento(const std::string& pedido, std::string& json, std::string& resultado) {
    json.clear();
    try {
        PedidoCheckout p = lePedido(pedido);
        if (!p.encontrado) {
            resultado = "Pedido não foi encontrado, Verifique.";
            return;
        }
        if (p.tipoIntegracao != 1) {
            resultado = "Espécie de Cobrança não configurada para Checkout Cielo, Verifique.";
            return;
        }
        if (p.linkId.empty()) {
            resultado = "ID Link Checkout Cielo não localizado, Verifique.";
            return;
        }
        if (!recursoAtivo(p.api, "ExcluirLinkPagamento") || p.url.empty()) {
            resultado = "OK";
            return;
        }
        net::Request req;
        req.method = net::Method::Delete;
        req.url = base(p.url) + "/api/public/v1/products/" + net::urlEncode(p.linkId);
        auto r = chama(req);
        json = r.text;
        registra(p.api, "ExcluirLinkPagamento", pedido, r.status, "", r.text);
        if (r.status < 200 || r.status >= 300) {
            commita();
            std::string mensagem;
            getCamposJsonString(r.text, "message", mensagem);
            resultado = !mensagem.empty() ? mensagem
                                          : "Resposta inválida do Checkout (HTTP " + std::to_string(r.status) + ").";
            return;
        }
        consulta::executa({"UPDATE KALDO_VEN.PEDIDO SET ID_LINK_CHECKOUT = NULL WHERE SEQUENCIAL_PEDIDO = :PEDIDO"},
                          {{"PEDIDO", Value(rtl::strToFloatDef(pedido, -1))}});
        commita();
        resultado = "OK";
    } catch (const std::exception& e) {
        resultado = e.what();
    }
}

namespace {

// The common path of the calls on an existing link: the order, its integration, the resource.
// False with the refusal in `resultado`, or true with nothing to send when the resource is off.
bool preparaChamada(const std::string& pedido, const std::string& recurso, PedidoCheckout& p, bool& enviar,
                    std::string& resultado) {
    p = lePedido(pedido);
    enviar = false;
    if (!p.encontrado) {
        resultado = "Pedido não foi encontrado, Verifique.";
        return false;
    }
    if (p.tipoIntegracao != 1) {
        resultado = "Espécie de Cobrança não configurada para Checkout Cielo, Verifique.";
        return false;
    }
    enviar = recursoAtivo(p.api, recurso) && !p.url.empty();
    return true;
}

std::string falha(const net::rest::JsonReply& r) {
    std::string mensagem;
    TCieloCheckout::getCamposJsonString(r.text, "message", mensagem);
    return !mensagem.empty() ? mensagem : "Resposta inválida do Checkout (HTTP " + std::to_string(r.status) + ").";
}

} // namespace

void TCieloCheckout::ConsultarPagamentoIDLink(const std::string& pedido, std::string& json, std::string& resultado) {
    json.clear();
    try {
        PedidoCheckout p;
        bool enviar = false;
        if (!preparaChamada(pedido, "ConsultarPagamentoIDLink", p, enviar, resultado)) return;
        if (p.linkId.empty()) {
            resultado = "ID Link Checkout Cielo não localizado, Verifique.";
            return;
        }
        if (!enviar) {
            resultado = "OK";
            return;
        }
        net::Request req;
        req.method = net::Method::Get;
        req.url = base(p.url) + "/api/public/v1/products/" + net::urlEncode(p.linkId) + "/payments";
        auto r = chama(req);
        json = r.text;
        registra(p.api, "ConsultarPagamentoIDLink", pedido, r.status, "", r.text);
        commita();
        resultado = r.status >= 200 && r.status < 300 ? "OK" : falha(r);
    } catch (const std::exception& e) {
        resultado = e.what();
    }
}

void TCieloCheckout::CancelarTransacao(const std::string& pedido, std::string& json, std::string& resultado) {
    json.clear();
    try {
        PedidoCheckout p;
        bool enviar = false;
        if (!preparaChamada(pedido, "CancelarTransacao", p, enviar, resultado)) return;
        if (p.orderNumber.empty()) {
            resultado = "Número do pedido Cielo não localizado, Verifique.";
            return;
        }
        if (!enviar) {
            resultado = "OK";
            return;
        }
        net::Request req;
        req.method = net::Method::Put;
        req.url = base(p.url) + "/api/public/v2/orders/" + net::urlEncode(p.orderNumber) + "/void";
        auto r = chama(req);
        json = r.text;
        registra(p.api, "CancelarTransacao", pedido, r.status, "", r.text);
        commita();
        resultado = r.status >= 200 && r.status < 300 ? "OK" : falha(r);
    } catch (const std::exception& e) {
        resultado = e.what();
    }
}
