#include "integrations/VarquelCheckoutConn.h"

#include <atomic>
#include <chrono>

#include "framework/routines/Sessao.h"
#include "integrations/ConexaoApi.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/net/Http.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/TimeZone.h"

using data::Value;

namespace integrations {

namespace {

char tipoOperacao(const std::string& letra) {
    char c = letra.empty() ? 'P' : char(std::toupper(static_cast<unsigned char>(letra[0])));
    return (c == 'D' || c == 'G' || c == 'I' || c == 'U') ? c : 'P';
}

net::Method metodo(const std::string& letra) {
    switch (tipoOperacao(letra)) {
    case 'I': return net::Method::Post;
    case 'G': return net::Method::Get;
    case 'U': return net::Method::Put;
    case 'D': return net::Method::Delete;
    default: return net::Method::Patch;
    }
}

// The resource joined to the base address with one "/".
std::string junta(const std::string& base, std::string recurso) {
    while (!recurso.empty() && recurso.front() == '/') recurso.erase(0, 1);
    return base + "/" + recurso;
}

const char* const kRecursoDaApi =
    "SELECT R.ID_INTEGRACAO_RECURSO, R.STORED_PROCEDURE FROM KALDO_MAT.INTEGRACAO_RECURSO R"
    "  JOIN KALDO_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API"
    " WHERE UPPER(R.NOME_RECURSO) = UPPER(:recurso) AND R.ID_INTEGRACAO_API = :api AND A.URL IS NOT NULL";

std::string isoAgora() {
    const rtl::DateTime utc = rtl::utcOf(rtl::now());
    return rtl::formatDateTime("yyyy-mm-dd", utc) + "T" + rtl::formatDateTime("hh:nn:ss.zzz", utc) + "Z";
}

} // namespace

TVarquelCheckoutConn::TVarquelCheckoutConn() {
    static std::atomic<int> contador{0};
    nome_ = "FDConnection" + std::to_string(++contador);
}

TVarquelCheckoutConn::~TVarquelCheckoutConn() { Fecha(); }

data::Database& TVarquelCheckoutConn::Conexao() {
    if (conexao_ && conexao_->connected()) return *conexao_;
    // The parameters the host handed over to the data module's connection.
    data::Database* principal = data::Database::find("Data_Base");
    if (!principal) throw rtl::Exception("Não foi possível conectar ao banco de dados.");
    conexao_ = std::make_unique<data::Database>(nome_, "Data_Base");
    for (const char* p : {"SERVER NAME", "USER NAME", "PASSWORD"}) conexao_->params.setValue(p, principal->params.value(p));
    conexao_->afterConnect = [](data::Database& db) {
        U_KALDO::HabilitaPapel(db);
        db.execute("BEGIN KALDO.SET_NLS_PARAMETERS; END;");
    };
    conexao_->open();
    return *conexao_;
}

void TVarquelCheckoutConn::Fecha() {
    if (conexao_ && conexao_->connected()) conexao_->close();
}

std::string TVarquelCheckoutConn::RetornaOperacao(const std::string& AOperacao) {
    return TConexao::RetornaOperacao(AOperacao);
}

bool TVarquelCheckoutConn::RecursoHabilitado(const std::string& AIdAPI, const std::string& ANomeRecurso) {
    data::Query q(Conexao().databaseName());
    q.sql = {kRecursoDaApi};
    q.paramByName("recurso").setString(ANomeRecurso);
    q.paramByName("api").setValue(Value(rtl::strToFloatDef(AIdAPI, -1)));
    q.open();
    return !q.isEmpty();
}

std::string TVarquelCheckoutConn::RetornaNomeServico(const std::string& AIdAPI, const std::string& ANomeRecurso) {
    const int api = rtl::strToInt(AIdAPI);
    data::Query q(Conexao().databaseName());
    q.sql = {kRecursoDaApi};
    q.paramByName("recurso").setString(ANomeRecurso);
    q.paramByName("api").setInteger(api);
    q.open();
    return q.isEmpty() ? ANomeRecurso : q.fieldByName("STORED_PROCEDURE").asString();
}

std::string TVarquelCheckoutConn::RetornaJsonLinkExpirado() {
    const std::string t = isoAgora();
    nlohmann::ordered_json pagamento = {{"$id", "3"}, {"price", "0"}, {"numberOfPayments", "1"},
                                        {"createdDate", t}, {"status", "EXPIRED"}};
    nlohmann::ordered_json pedido = {{"$id", "2"}, {"orderNumber", ""}, {"createdDate", t}, {"payment", pagamento}};
    nlohmann::ordered_json j = {{"$id", "1"}, {"productId", ""}, {"createdDate", t},
                                {"orders", nlohmann::ordered_json::array({pedido})}};
    return j.dump();
}

void TVarquelCheckoutConn::GravaLogIntegracao(const std::string& idApi, const std::string& recurso,
                                              const std::string& letra, int status, const std::string& chave,
                                              const std::string& envio, const std::string& retorno) {
    try {
        data::Database& db = Conexao();
        auto executa = [&db](std::initializer_list<std::string> sql, std::initializer_list<std::pair<const char*, Value>> b) {
            data::Query q(db.databaseName());
            q.sql = sql;
            for (auto& [n, v] : b) q.paramByName(n).setValue(v);
            q.execSql();
            db.commit();   // each write at once
        };
        data::Query r(db.databaseName());
        r.sql = {"SELECT ID_INTEGRACAO_RECURSO FROM KALDO_MAT.INTEGRACAO_RECURSO",
                 " WHERE UPPER(NOME_RECURSO) = UPPER(:recurso) AND ID_INTEGRACAO_API = :api"};
        r.paramByName("recurso").setString(recurso);
        r.paramByName("api").setValue(Value(rtl::strToFloatDef(idApi, -1)));
        r.open();
        if (r.isEmpty()) return;
        const Value idRecurso = r.fieldValue("ID_INTEGRACAO_RECURSO");
        r.close();

        data::Query s(db.databaseName());
        s.sql = {"SELECT KALDO_MAT.SQ_INTEGRACAO_LOG.NEXTVAL FROM DUAL"};
        try {
            s.open();
        } catch (const std::exception&) {
            throw rtl::Exception("Sequence kaldo_mat.sq_integracao_log não existe!");
        }
        const Value id = s.field(0).value();
        s.close();

        const Desfecho d = ClassificaStatus(status);
        executa({"INSERT INTO KALDO_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG,",
                 "  IDENTIFICADOR, CHAVE, SITUACAO, RESOLVE_INTEGRACAO)",
                 "VALUES (:id, :recurso, :agora, :identificador, :chave, :situacao, :resolve)"},
                {{"id", id},
                 {"recurso", idRecurso},
                 {"agora", Value(rtl::now())},
                 {"identificador", Value(PalavraOperacao(letra))},
                 {"chave", Value(chave)},
                 {"situacao", Value(d.situacao)},
                 {"resolve", Value(d.resolve)}});
        executa({"UPDATE KALDO_MAT.INTEGRACAO_LOG SET JSON_ENVIO = :envio, JSON_RETORNO = :retorno,",
                 "       MENSAGEM_RETORNO = :mensagem WHERE ID_INTEGRACAO_LOG = :id"},
                {{"envio", Value(envio)}, {"retorno", Value(retorno)}, {"mensagem", Value(rtl::copy(retorno, 1, 4000))}, {"id", id}});
        executa({"UPDATE KALDO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :ponteiro, ULTIMA_MENSAGEM = :mensagem",
                 " WHERE ID_INTEGRACAO_RECURSO = :recurso"},
                {{"ponteiro", Value(rtl::formatDateTime("dd/mm/yyyy hh:nn:ss", rtl::now()))},
                 {"mensagem", Value(d.ultimaMensagem)},
                 {"recurso", idRecurso}});
    } catch (const std::exception&) {
        // the log never stops the call
    }
}

std::string TVarquelCheckoutConn::RequestJson(const std::string& AIdAPI, const std::string& AOperacao,
                                              const std::string& AServico, const std::string& ARecurso,
                                              const std::string& Aid_integracao, const nlohmann::ordered_json& AJson,
                                              const std::string& AParametro, int& AStatusCode,
                                              std::string& AJsonRetorno, const std::string& AMetodoLog,
                                              TAutenticacao AAutenticacao, bool AVerificaVigencia, bool ADataVigente) {
    AJsonRetorno.clear();
    std::string envio;
    try {
        envio = AJson.dump();
        // A failure of the call itself: its message, and the status to log.
        std::string falha;
        try {
            data::Query api(Conexao().databaseName());
            api.sql = {"SELECT ID_INTEGRACAO_API, NOME, URL, TRIM(USUARIO) USUARIO, TRIM(SENHA) SENHA, TRIM(TOKEN) TOKEN",
                       "  FROM KALDO_MAT.INTEGRACAO_API api WHERE api.id_integracao_api = :id_integracao_api"};
            api.paramByName("id_integracao_api").setValue(Value(rtl::strToFloatDef(AIdAPI, -1)));
            api.open();
            if (api.isEmpty() || api.fieldByName("URL").isNull()) {
                AStatusCode = 500;
                AJsonRetorno = TConexao::RetornaJsonErro("URL API não informado.");
                throw rtl::Exception("URL API não informado.");
            }
            net::Request r;
            r.service = "Checkout";
            const std::string recurso = AParametro.empty() ? AServico : AServico + "/" + AParametro;
            r.url = junta(TConexao::semBarraFinal(api.fieldByName("URL").asString()), recurso);
            r.method = metodo(AOperacao);
            r.body = envio;
            r.contentType = "application/json";
            if (AAutenticacao == TAutenticacao::BASIC) {
                r.user = api.fieldByName("USUARIO").asString();
                r.password = api.fieldByName("SENHA").asString();
            } else {
                r.bearerToken = api.fieldByName("TOKEN").asString();
            }
            r.followRedirects = true;
            r.connectTimeout = std::chrono::seconds(15);
            r.timeout = std::chrono::seconds(60);
            r.errorFromStatus = 0;
            net::Response resp;
            try {
                resp = net::send(r);
            } catch (const std::exception&) {
                throw rtl::Exception("Erro ao executar ");
            }
            AJsonRetorno = resp.body;
            AStatusCode = resp.status;
            if (resp.status > 299) {
                if (AVerificaVigencia && resp.body.empty() && resp.status == 404 && !ADataVigente)
                    AJsonRetorno = RetornaJsonLinkExpirado();
                else
                    throw rtl::Exception("Erro ao executar " + resp.body);
            }
        } catch (const std::exception& e) {
            falha = e.what();
        }
        if (falha.empty()) {
            // The log keeps the acquirer's own reply (an expired payment: the empty one).
            GravaLogIntegracao(AIdAPI, ARecurso, AMetodoLog, AStatusCode, Aid_integracao, envio,
                               AStatusCode > 299 ? std::string() : AJsonRetorno);
            return "OK";
        }
        const std::string resultado = TConexao::RetornaJsonErro(falha);
        GravaLogIntegracao(AIdAPI, ARecurso, AMetodoLog, AStatusCode, Aid_integracao, envio, resultado);
        return resultado;
    } catch (const std::exception& e) {
        return TConexao::RetornaJsonErro(e.what());
    }
}

} // namespace integrations
