#include "integrations/CieloCheckout.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "integrations/MonitoramentoViagemJson.h"
#include "integrations/VarquelCheckoutConn.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/net/Http.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using Json = nlohmann::ordered_json;

namespace integrations {

namespace {

// An identifier the acquirer gave (link, order number) as one segment of its address: encoded,
// so it names nothing else there; a dot segment is refused.
std::string segmento(const std::string& id) {
    if (net::isDotSegment(id)) throw rtl::Exception("Identificador inválido retornado pela Cielo: \"" + id + "\".");
    return net::urlEncode(id);
}

using Op = TCieloCheckout::Operacao;

// How an operation's outcome is written.
enum class Registro { EmissaoLink, RemocaoLink, PagamentoLink, PagamentoOrderNumber, Captura, Anulacao };

struct Definicao {
    const char* recurso;
    const char* letra;
    Registro registro;
};

Definicao definicao(Op op) {
    switch (op) {
    case Op::Criar: return {"CriarLinkPagamento", "I", Registro::EmissaoLink};
    case Op::Consultar: return {"ConsultarLinkPagamento", "G", Registro::EmissaoLink};
    case Op::Atualizar: return {"AtualizarLinkPagamento", "U", Registro::EmissaoLink};
    case Op::Excluir: return {"ExcluirLinkPagamento", "D", Registro::RemocaoLink};
    case Op::PagamentoLink: return {"ConsultarPagamentoIDLink", "G", Registro::PagamentoLink};
    case Op::PagamentoOrderNumber: return {"ConsultarPagamentoCheckoutOrderNumber", "G", Registro::PagamentoOrderNumber};
    case Op::Capturar: return {"CapturarTransacao", "U", Registro::Captura};
    case Op::Cancelar: break;
    }
    return {"CancelarTransacao", "U", Registro::Anulacao};
}

std::string centavos(double valor) { return std::to_string(std::llround(valor * 100)); }

// A number as Oracle's TO_CHAR writes it with the Brazilian separators, right-aligned in
// the format's width ('#' when it does not fit).
std::string numeroOracle(double valor, int digitos, int casas) {
    std::string s = rtl::formatFixed(valor, casas, true);
    const int largura = digitos + (digitos - 1) / 3 + (casas ? casas + 1 : 0) + 1;
    if (rtl::length(s) > largura) return std::string(size_t(largura), '#');
    return rtl::padLeft(s, largura);
}

// TO_CHAR(valor, 'L999G999D00'): the currency symbol right before the digits, the blanks in front.
std::string moedaOracle(double valor) {
    std::string s = numeroOracle(valor, 6, 2);
    if (s.front() == '#') return s + "##";
    s.insert(s.find_first_not_of(' '), "R$");
    return s;
}

struct PedidoCheckout {
    std::string numero, idLink, orderNumber, situacao, cartaoSituacao, idApi;
    Value sequencial;
    int tipoIntegracao = 0;
    double valorEnviado = 0, valorTotalNota = 0, valorTotal = 0, peso = 0;
    std::string descricao;
};

PedidoCheckout lePedido(TVarquelCheckoutConn& conn, const std::string& idPedido) {
    const std::string banco = conn.Conexao().databaseName();
    data::Query q(banco);
    q.sql = {"SELECT PD.NUMERO_PEDIDO, PD.SEQUENCIAL_PEDIDO, PD.ID_LINK, PD.ORDER_NUMBER_LINK, PD.SITUACAO,",
             "       PD.CARTAO_SITUACAO, EC.PREC_ACRESC_PRE_AUTORIZADO, NVL(EC.TIPO_INTEGRACAO_API, 0) TIPO_INTEGRACAO_API,",
             "       EC.ID_INTEGRACAO_API, EC.ID_AUTO_TEXTO_INTEGRACAO,",
             "       NVL((SELECT H.VALOR FROM KALDO_VEN.HISTORICO_TRANSACAO_CARTAO H",
             "             WHERE H.ID_HISTORICO_TRANSACAO_CARTAO = (SELECT MAX(H2.ID_HISTORICO_TRANSACAO_CARTAO)",
             "                     FROM KALDO_VEN.HISTORICO_TRANSACAO_CARTAO H2",
             "                    WHERE H2.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO)), 0) VALOR_ENVIADO,",
             "       (SELECT SUM(TR.VALOR) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER RT",
             "          JOIN KALDO_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = RT.SEQUENCIAL_TITULO_RECEBER",
             "         WHERE RT.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO) VALOR_TITULOS,",
             "       NVL(KALDO_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO(PD.SEQUENCIAL_PEDIDO), 0) VALOR_TOTAL",
             "  FROM KALDO_VEN.PEDIDO PD",
             "  JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = PD.ID_ESPECIE_COBRANCA",
             " WHERE PD.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"};
    q.paramByName("SEQUENCIAL_PEDIDO").setValue(Value(rtl::strToFloatDef(idPedido, 0)));
    q.open();
    if (q.isEmpty()) throw rtl::Exception("Pedido não foi encontrado, Verifique.");
    PedidoCheckout p;
    p.numero = q.fieldByName("NUMERO_PEDIDO").asString();
    p.sequencial = q.fieldValue("SEQUENCIAL_PEDIDO");
    p.idLink = q.fieldByName("ID_LINK").asString();
    p.orderNumber = q.fieldByName("ORDER_NUMBER_LINK").asString();
    p.situacao = q.fieldByName("SITUACAO").asString();
    p.cartaoSituacao = q.fieldByName("CARTAO_SITUACAO").asString();
    p.tipoIntegracao = int(q.fieldByName("TIPO_INTEGRACAO_API").asInteger());
    p.idApi = q.fieldByName("ID_INTEGRACAO_API").asString();
    p.valorEnviado = q.fieldByName("VALOR_ENVIADO").asFloat();
    p.valorTotalNota = q.fieldByName("VALOR_TITULOS").isNull() ? p.valorEnviado : q.fieldByName("VALOR_TITULOS").asFloat();
    p.valorTotal = q.fieldByName("VALOR_TOTAL").asFloat();

    data::Query i(banco);
    i.sql = {"SELECT PR.DESCRICAO, NVL(I.EXPEDIDO, 0) EXPEDIDO, I.TIPO_UNIDADE_MEDIDA,",
             "       NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) UNIDADE_PESO, PR.EMBALAGEM,",
             "       NVL(I.QUANTIDADE, 0) QUANTIDADE, NVL(I.QUANTIDADE_PESO, 0) QUANTIDADE_PESO,",
             "       NVL(I.QUANTIDADE_EXPEDIDO, NVL(I.QUANTIDADE, 0)) QUANTIDADE_EXPEDIDO,",
             "       NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0)) PESO_MEDIO, NVL(I.VALOR_UNITARIO, 0) VALOR_UNITARIO",
             "  FROM KALDO_VEN.ITEM_PEDIDO I",
             "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
             " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"};
    i.paramByName("SEQUENCIAL_PEDIDO").setValue(p.sequencial);
    i.open();
    std::vector<ItemCheckout> itens;
    for (i.first(); !i.eof(); i.next()) {
        ItemCheckout it;
        it.descricao = i.fieldByName("DESCRICAO").asString();
        it.expedido = i.fieldByName("EXPEDIDO").asInteger() == 1;
        it.tipoUnidade = i.fieldByName("TIPO_UNIDADE_MEDIDA").asString();
        it.unidadePeso = i.fieldByName("UNIDADE_PESO").asString();
        it.embalagem = i.fieldByName("EMBALAGEM").asString();
        it.quantidade = i.fieldByName("QUANTIDADE").asFloat();
        it.quantidadePeso = i.fieldByName("QUANTIDADE_PESO").asFloat();
        it.quantidadeExpedido = i.fieldByName("QUANTIDADE_EXPEDIDO").asFloat();
        it.pesoMedio = i.fieldByName("PESO_MEDIO").asFloat();
        it.valorUnitario = i.fieldByName("VALOR_UNITARIO").asFloat();
        p.peso += PesoItemCheckout(it);
        itens.push_back(it);
    }
    p.descricao = DescricaoProdutosCheckout(itens);
    return p;
}

// The link document; "showDescription" only when the link is created.
Json documentoLink(const PedidoCheckout& p, bool criando) {
    Json j;
    j["Type"] = "Asset";
    j["name"] = "Pedido (" + p.numero + ")";
    j["description"] = p.descricao;
    if (criando) j["showDescription"] = "true";
    j["price"] = centavos(p.valorTotal);
    j["weight"] = std::to_string(std::llround(p.peso * 1000));
    j["shipping"] = {{"type", "Free"}};
    j["SoftDescriptor"] = "Pedido" + p.numero;
    return j;
}

void executaNaSessao(TVarquelCheckoutConn& conn, std::initializer_list<std::string> sql,
                     std::initializer_list<std::pair<const char*, Value>> binds) {
    data::Query q(conn.Conexao().databaseName());
    q.sql = sql;
    for (auto& [n, v] : binds) q.paramByName(n).setValue(v);
    q.execSql();
}

// The writes of one recording, whole or not at all.
template <class F>
void emTransacao(TVarquelCheckoutConn& conn, F escreve) {
    data::Database& db = conn.Conexao();
    db.startTransaction();
    try {
        escreve();
        db.commit();
    } catch (...) {
        if (db.inTransaction()) db.rollback();
        throw;
    }
}

void garanteToken(TVarquelCheckoutConn& conn, const std::string& idApi, const std::string& pedido) {
    data::Query q(conn.Conexao().databaseName());
    q.sql = {"SELECT api.id_integracao_api, api.nome, TRIM(api.usuario) usuario, TRIM(api.senha) senha,",
             "       TRIM(api.token) token, api.validade_token",
             "  FROM KALDO_MAT.INTEGRACAO_API api WHERE api.id_integracao_api = :id_integracao_api"};
    q.paramByName("id_integracao_api").setValue(Value(rtl::strToFloatDef(idApi, -1)));
    q.open();
    if (!q.isEmpty() && !q.fieldByName("VALIDADE_TOKEN").isNull() &&
        rtl::now() < q.fieldByName("VALIDADE_TOKEN").asDateTime())
        return;
    try {
        TVarquelCheckoutConn renova;
        if (!renova.RecursoHabilitado(idApi, "Token")) throw rtl::Exception("Falha ao gerar o Token de Autenticação.");
        int status = 0;
        std::string resposta;
        std::string r = renova.RequestJson(idApi, "I", renova.RetornaNomeServico(idApi, "Token"), "", pedido,
                                           Json::object(), "", status, resposta, "I", TAutenticacao::BASIC, false, true);
        if (r != "OK" || status < 200 || status > 299) throw rtl::Exception("Falha ao gerar o Token de Autenticação.");
        const TokenCheckout t = LeTokenCheckout(resposta);
        renova.Fecha();
        executaNaSessao(conn,
                        {"UPDATE KALDO_MAT.INTEGRACAO_API SET TOKEN = :token, VALIDADE_TOKEN = :validade",
                         " WHERE ID_INTEGRACAO_API = :api"},
                        {{"token", Value(t.token)},
                         {"validade", Value(rtl::now().addDays(t.segundos / 86400.0))},
                         {"api", Value(rtl::strToFloatDef(idApi, -1))}});
        conn.Conexao().commit();
    } catch (const std::exception&) {
        throw rtl::Exception("Falha ao gerar novo token.");
    }
}

bool autorizacaoVigente(TVarquelCheckoutConn& conn, const Value& pedido) {
    data::Query q(conn.Conexao().databaseName());
    q.sql = {"SELECT NVL(MAX(TRUNC(H.VIGENCIA_AUTORIZACAO)),P.DATA_ENTREGA) VIGENCIA_AUTORIZACAO",
             "  FROM KALDO_VEN.HISTORICO_TRANSACAO_CARTAO H, KALDO_VEN.PEDIDO P",
             " WHERE P.SEQUENCIAL_PEDIDO = H.SEQUENCIAL_PEDIDO AND H.SEQUENCIAL_PEDIDO = :p_sequencial_pedido",
             "   AND H.OPERACAO = 'A'",
             " GROUP BY P.DATA_ENTREGA HAVING NVL(MAX(H.VIGENCIA_AUTORIZACAO),P.DATA_ENTREGA) >= SYSDATE"};
    q.paramByName("p_sequencial_pedido").setValue(pedido);
    q.open();
    return !q.isEmpty();
}

// Members of the acquirer's replies; a missing one fails the operation.
const nlohmann::json& membro(const nlohmann::json& j, const char* nome) {
    if (!j.is_object() || !j.contains(nome))
        throw rtl::Exception(std::string("Retorno da API sem o campo \"") + nome + "\". Por favor verifique.");
    return j.at(nome);
}
std::string texto(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.is_null() ? "" : v.dump(); }
double numero(const nlohmann::json& v, const char* nome) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        double d = 0;
        if (rtl::tryStrToFloat(v.get<std::string>(), d)) return d;
    }
    throw rtl::Exception(std::string("Retorno da API com o campo \"") + nome + "\" inválido. Por favor verifique.");
}

void insereHistorico(TVarquelCheckoutConn& conn, const Value& pedido, const char* operacao, Value evento,
                     Value vigencia, Value valor, int status, Value link, Value bandeira = {}, Value autorizacao = {}) {
    executaNaSessao(conn,
                    {"INSERT INTO KALDO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO,",
                     "  OPERACAO, DATA, DATA_EVENTO, VIGENCIA_AUTORIZACAO, VALOR, STATUS, LINK_PREAUTORIZACAO, BANDEIRA,",
                     "  CODIGO_AUTORIZACAO)",
                     "VALUES (KALDO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, :pedido, :operacao, :agora, :evento,",
                     "  :vigencia, :valor, :status, :link, :bandeira, :autorizacao)"},
                    {{"pedido", pedido},
                     {"operacao", Value(operacao)},
                     {"agora", Value(rtl::now())},
                     {"evento", evento},
                     {"vigencia", vigencia},
                     {"valor", valor},
                     {"status", Value(status)},
                     {"link", link},
                     {"bandeira", bandeira},
                     {"autorizacao", autorizacao}});
}

const double kQuinzeDias = 360.0 / 24.0;

void registra(Registro tipo, TVarquelCheckoutConn& conn, const PedidoCheckout& p, const std::string& resposta) {
    if (tipo == Registro::RemocaoLink) {
        emTransacao(conn, [&] {
            executaNaSessao(conn,
                            {"UPDATE KALDO_VEN.PEDIDO SET ID_LINK = NULL, URL_LINK = NULL, CARTAO_SITUACAO = 'C'",
                             " WHERE SEQUENCIAL_PEDIDO = :pedido"},
                            {{"pedido", p.sequencial}});
            insereHistorico(conn, p.sequencial, "C", Value(rtl::now()), Value(), Value(), 5, Value());
        });
        return;
    }
    if (rtl::trim(resposta).empty()) throw rtl::Exception("Retorno da API vazio. Por favor verifique.");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(resposta);
    } catch (const std::exception&) {
        throw rtl::Exception("Retorno da API não é um objeto JSON. Por favor verifique.");
    }
    if (!j.is_object()) throw rtl::Exception("Retorno da API não é um objeto JSON. Por favor verifique.");

    switch (tipo) {
    case Registro::EmissaoLink: {
        const std::string id = texto(membro(j, "id"));
        const std::string url = texto(membro(j, "shortUrl"));
        const double preco = numero(membro(j, "price"), "price");
        const rtl::DateTime vigencia = j.contains("expirationDate") && !j["expirationDate"].is_null()
                                           ? LeDataIso(texto(j["expirationDate"]))
                                           : rtl::now().addDays(kQuinzeDias);
        emTransacao(conn, [&] {
            executaNaSessao(conn,
                            {"UPDATE KALDO_VEN.PEDIDO SET ID_LINK = :id, URL_LINK = :url, SITUACAO = 'E', CARTAO_SITUACAO = 'P'",
                             " WHERE SEQUENCIAL_PEDIDO = :pedido"},
                            {{"id", Value(id)}, {"url", Value(url)}, {"pedido", p.sequencial}});
            insereHistorico(conn, p.sequencial, "A", Value(rtl::now()), Value(vigencia), Value(preco / 100), 1, Value(url));
            executaNaSessao(conn, {"BEGIN KALDO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO(:SEQUENCIAL_PEDIDO); END;"},
                            {{"SEQUENCIAL_PEDIDO", p.sequencial}});
        });
        return;
    }
    case Registro::PagamentoLink: {
        const auto& pedidos = membro(j, "orders");
        if (!pedidos.is_array() || pedidos.empty()) return;
        const auto& o = pedidos.at(0);
        const std::string orderNumber = texto(membro(o, "orderNumber"));
        const auto& pg = membro(o, "payment");
        const rtl::DateTime criado = LeDataIso(texto(membro(pg, "createdDate")));
        const int codigo = CodigoStatusPagamento(texto(membro(pg, "status")));
        const double preco = numero(membro(pg, "price"), "price");
        const char *situacao, *cartao, *operacao;
        if (codigo == 3) situacao = "C", cartao = "R", operacao = "C";
        else if (codigo == 4 || codigo == 5 || codigo == 8) situacao = "C", cartao = "C", operacao = "C";
        else if (codigo == 2 || codigo == 7) situacao = "A", cartao = "A", operacao = "P";
        else return;
        // The replication mode is the session's: it is turned off again whatever happens.
        struct Replicacao {
            TVarquelCheckoutConn& c;
            ~Replicacao() {
                try {
                    c.Conexao().execute("BEGIN KALDO.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
                } catch (...) {
                }
            }
        } replicacao{conn};
        emTransacao(conn, [&] {
            conn.Conexao().execute("BEGIN KALDO.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
            executaNaSessao(conn,
                            {"UPDATE KALDO_VEN.PEDIDO SET ORDER_NUMBER_LINK = NVL(:order_number, ORDER_NUMBER_LINK),",
                             "       SITUACAO = :situacao, CARTAO_SITUACAO = :cartao, DATA_ALTERACAO = :agora",
                             " WHERE SEQUENCIAL_PEDIDO = :pedido"},
                            {{"order_number", Value(orderNumber)},
                             {"situacao", Value(situacao)},
                             {"cartao", Value(cartao)},
                             {"agora", Value(rtl::now())},
                             {"pedido", p.sequencial}});
            insereHistorico(conn, p.sequencial, operacao, Value(criado), Value(rtl::now().addDays(kQuinzeDias)),
                            Value(preco / 100), codigo, Value());
        });
        return;
    }
    case Registro::PagamentoOrderNumber: {
        const auto& itens = membro(membro(j, "cart"), "items");
        if (!itens.is_array() || itens.empty())
            throw rtl::Exception("Retorno da API sem itens no carrinho: o valor da transação não foi informado. "
                                 "Por favor verifique.");
        const double preco = itens.at(0).contains("unitPrice") ? numero(itens.at(0)["unitPrice"], "unitPrice") : 0;
        const auto& pg = membro(j, "payment");
        const rtl::DateTime criado = LeDataIso(texto(membro(pg, "createdDate")));
        const rtl::DateTime finalizado = LeDataIso(texto(membro(pg, "finishedDate")));
        const int codigo = CodigoStatusPagamento(texto(membro(pg, "status")));
        const Value autorizacao = pg.contains("authorizationCode") ? Value(texto(pg["authorizationCode"])) : Value();
        const Value bandeira = pg.contains("brand") ? Value(texto(pg["brand"])) : Value();
        const char *cartao, *operacao;
        if (codigo == 3) cartao = "R", operacao = "C";
        else if (codigo == 4 || codigo == 5 || codigo == 8) cartao = "C", operacao = "C";
        else if (codigo == 2 || codigo == 7) cartao = "A", operacao = "F";
        else return;
        emTransacao(conn, [&] {
            executaNaSessao(conn,
                            {"UPDATE KALDO_VEN.PEDIDO SET CARTAO_SITUACAO = :cartao",
                             " WHERE SEQUENCIAL_PEDIDO = :pedido AND NVL(CARTAO_SITUACAO, ' ') <> :cartao"},
                            {{"cartao", Value(cartao)}, {"pedido", p.sequencial}});
            insereHistorico(conn, p.sequencial, operacao, Value(criado), Value(finalizado.addDays(kQuinzeDias)),
                            Value(preco / 100), codigo, Value(), bandeira, autorizacao);
        });
        return;
    }
    case Registro::Captura:
    case Registro::Anulacao: {
        const int codigo = int(numero(membro(j, "status"), "status"));
        if (tipo == Registro::Captura) {
            const char* motivo = nullptr;
            switch (codigo) {
            case 1:
            case 6: motivo = "Transação em processamento"; break;
            case 3: motivo = "Transação não autorizada"; break;
            case 4: motivo = "Transação expirada"; break;
            case 5: motivo = "Transação cancelada pelo logista"; break;
            case 8: motivo = "Transação cancelada pelo cliente"; break;
            default: break;
            }
            if (motivo) throw rtl::Exception(std::string("Erro ao capturar a transação: ") + motivo);
        }
        if (codigo < 1 || codigo > 8) return;
        const bool captura = tipo == Registro::Captura;
        emTransacao(conn, [&] {
            executaNaSessao(conn, {"UPDATE KALDO_VEN.PEDIDO SET CARTAO_SITUACAO = :cartao WHERE SEQUENCIAL_PEDIDO = :pedido"},
                            {{"cartao", Value(captura ? "A" : "C")}, {"pedido", p.sequencial}});
            insereHistorico(conn, p.sequencial, captura ? "V" : "C", Value(rtl::now()), Value(), Value(p.valorTotalNota),
                            codigo, Value());
        });
        return;
    }
    case Registro::RemocaoLink: break;
    }
}

} // namespace

int CodigoStatusPagamento(const std::string& texto) {
    const std::string t = rtl::upper(texto);
    static const std::pair<const char*, int> kCodigos[] = {
        {"PENDENTE", 1}, {"PENDING", 1},    {"PAGO", 2},       {"PAID", 2},       {"NEGADO", 3},
        {"DENIED", 3},   {"EXPIRADO", 4},   {"EXPIRED", 4},    {"CANCELADO", 5},  {"CANCELED", 5},
        {"ANULADO", 5},  {"VOIDED", 5},     {"NÃO FINALIZADO", 6}, {"NOT FINISHED", 6}, {"AUTORIZADO", 7},
        {"AUTHORIZED", 7}, {"CHARGEBACK", 8}};
    for (auto [nome, codigo] : kCodigos)
        if (t == nome) return codigo;
    return 0;
}

rtl::DateTime LeDataIso(const std::string& texto) {
    int a, m, d, h = 0, mi = 0, s = 0, n = 0;
    const std::string t = rtl::trim(texto);
    if (std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &a, &m, &d, &h, &mi, &s, &n) < 6)
        throw rtl::Exception("Data inválida no retorno da API: " + texto);
    size_t p = size_t(n);
    int ms = 0;
    if (p < t.size() && t[p] == '.') {
        int casas = 0;
        ++p;
        while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p]))) {
            if (casas++ < 3) ms = ms * 10 + (t[p] - '0');
            ++p;
        }
        while (casas > 0 && casas < 3) ms *= 10, ++casas;
    }
    rtl::DateTime r = rtl::DateTime::encode(a, m, d, h, mi, s, ms);
    if (p < t.size() && (t[p] == '+' || t[p] == '-')) {
        int oh = 0, om = 0;
        if (std::sscanf(t.c_str() + p + 1, "%2d:%2d", &oh, &om) < 1)
            throw rtl::Exception("Data inválida no retorno da API: " + texto);
        const double desvio = (oh * 60 + om) / 1440.0;
        r = r.addDays(t[p] == '+' ? -desvio : desvio);
    }
    return r;
}

TokenCheckout LeTokenCheckout(const std::string& resposta) {
    const nlohmann::json j = nlohmann::json::parse(resposta, nullptr, false);
    const auto falha = [] { return rtl::Exception("Retorno da API sem o token de autenticação."); };
    if (!j.is_object() || !j.contains("access_token") || !j["access_token"].is_string() || !j.contains("expires_in"))
        throw falha();
    TokenCheckout t;
    t.token = j["access_token"].get<std::string>();
    const nlohmann::json& e = j["expires_in"];
    if (e.is_number()) {
        t.segundos = e.get<double>();
    } else {
        rtl::FormatSettings ponto = rtl::brazilianFormatSettings();
        ponto.decimalSeparator = '.';
        if (!e.is_string() || !rtl::tryStrToFloat(rtl::trim(e.get<std::string>()), t.segundos, ponto)) throw falha();
    }
    if (!std::isfinite(t.segundos)) throw falha();
    return t;
}

double PesoItemCheckout(const ItemCheckout& i) {
    if (i.expedido) return i.quantidadePeso != 0 ? i.quantidadePeso : i.quantidade;
    return i.tipoUnidade == "U" ? i.quantidade * i.pesoMedio : i.quantidade;
}

std::string DescricaoProdutosCheckout(const std::vector<ItemCheckout>& itens) {
    std::string r;
    for (const ItemCheckout& i : itens) {
        const double pesado = i.quantidadePeso != 0 ? i.quantidadePeso : i.quantidade;
        const bool porUnidade = i.tipoUnidade == "U";
        const bool quilo = i.unidadePeso == "KG";
        double q;
        if (i.expedido && porUnidade && quilo) q = i.quantidadePeso != 0 ? i.quantidadePeso : i.quantidade * i.pesoMedio;
        else if (i.expedido && porUnidade) q = i.quantidadeExpedido;
        else if (i.expedido) q = pesado;
        else if (porUnidade && quilo) q = i.quantidade * i.pesoMedio;
        else q = i.quantidade;
        const double peso = i.expedido && i.embalagem == "L" ? pesado : porUnidade ? i.quantidade * i.pesoMedio : i.quantidade;
        const double valor = std::nearbyint(i.valorUnitario * q * 100) / 100;
        r += rtl::padRight(rtl::copy(i.descricao, 1, 20), 20) + " - " + numeroOracle(peso, 4, 3) + "(KG) - " + moedaOracle(valor) +
             "|";
    }
    return rtl::copy(r, 1, 512);
}

std::string TCieloCheckout::getCamposJsonString(const std::string& json, const std::string& value) {
    return monitoramento::campoJson(json, rtl::trim(value));
}

std::string TCieloCheckout::executa(Operacao op, const std::string& AIdPedido, std::string& AJsonRetorno) {
    AJsonRetorno.clear();
    const Definicao d = definicao(op);
    try {
        TVarquelCheckoutConn conn;
        if (op == Op::Criar && !AIdPedido.empty() && AIdPedido != "0") {
            executaNaSessao(conn, {"BEGIN kaldo_ven.pkg_pedido.atualiza_perc_pre_autorizacao(:p_sequencial_pedido); COMMIT; END;"},
                            {{"p_sequencial_pedido", Value(rtl::strToFloatDef(AIdPedido, 0))}});
        }
        PedidoCheckout p = lePedido(conn, AIdPedido);
        if (p.tipoIntegracao != 1)
            throw rtl::Exception("Espécie de Cobrança não configurada para Checkout Cielo, Verifique.");

        std::string parametro;
        switch (op) {
        case Op::Consultar:
        case Op::Atualizar:
        case Op::Excluir:
        case Op::PagamentoLink:
            if (rtl::trim(p.idLink).empty()) throw rtl::Exception("ID Link Checkout Cielo não localizado, Verifique.");
            parametro = op == Op::PagamentoLink ? segmento(p.idLink) + "/payments" : segmento(p.idLink);
            break;
        case Op::PagamentoOrderNumber:
            if (p.orderNumber.empty())
                throw rtl::Exception("Order Number Link não gerado para o pedido, Verifique.");
            parametro = segmento(p.orderNumber);
            break;
        case Op::Capturar:
        case Op::Cancelar:
            if (op == Op::Cancelar && p.cartaoSituacao == "C")
                throw rtl::Exception("A Transação já está cancelado no sistema Cielo, Verifique.");
            if (std::llround(p.valorEnviado * 100) < std::llround(p.valorTotalNota * 100))
                throw rtl::Exception("O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de "
                                     "Crédito, Verifique.");
            parametro = segmento(p.orderNumber) + (op == Op::Capturar ? "/capture" : "/void");
            if (std::llround(p.valorEnviado * 100) != std::llround(p.valorTotalNota * 100))
                parametro += "?amount=" + centavos(p.valorTotalNota);
            break;
        case Op::Criar: break;
        }
        const Json corpo = op == Op::Criar || op == Op::Atualizar ? documentoLink(p, op == Op::Criar) : Json::object();

        std::string resultado = "OK";
        if (conn.RecursoHabilitado(p.idApi, d.recurso)) {
            garanteToken(conn, p.idApi, AIdPedido);
            const bool verifica = op == Op::PagamentoLink;
            const bool vigente = verifica ? autorizacaoVigente(conn, p.sequencial) : true;
            int status = 0;
            resultado = conn.RequestJson(p.idApi, d.letra, conn.RetornaNomeServico(p.idApi, d.recurso), d.recurso,
                                         AIdPedido, corpo, parametro, status, AJsonRetorno, d.letra,
                                         TAutenticacao::OAUTH2, verifica, vigente);
        }
        if (resultado == "OK") registra(d.registro, conn, p, AJsonRetorno);
        conn.Fecha();
        return resultado;
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::string TCieloCheckout::CriarLinkPagamento(const std::string& id, std::string& r) { return executa(Op::Criar, id, r); }
std::string TCieloCheckout::ConsultarLinkPagamento(const std::string& id, std::string& r) { return executa(Op::Consultar, id, r); }
std::string TCieloCheckout::AtualizarLinkPagamento(const std::string& id, std::string& r) { return executa(Op::Atualizar, id, r); }
std::string TCieloCheckout::ExcluirLinkPagamento(const std::string& id, std::string& r) { return executa(Op::Excluir, id, r); }
std::string TCieloCheckout::ConsultarPagamentoIDLink(const std::string& id, std::string& r) {
    return executa(Op::PagamentoLink, id, r);
}
std::string TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber(const std::string& id, std::string& r) {
    return executa(Op::PagamentoOrderNumber, id, r);
}
std::string TCieloCheckout::CapturarTransacao(const std::string& id, std::string& r) { return executa(Op::Capturar, id, r); }
std::string TCieloCheckout::CancelarTransacao(const std::string& id, std::string& r) { return executa(Op::Cancelar, id, r); }

} // namespace integrations
