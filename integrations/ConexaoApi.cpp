/*
 * Sends JSON documents to configured HTTP APIs and keeps a database log of how each exchange
 * ended. RequestJson finds the API's address and credentials by name, sends the request, checks
 * the reply's shape and hands the result to GravaLogIntegracao. ClassificaStatus turns the status
 * into the log's wording and its pending flag, while the resource lookups translate between
 * service names and resource names. Log writes go through the connection named "Conexao", which
 * the constructor opens, so a TConexao must exist before anything is logged.
 */
#include "integrations/ConexaoApi.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/net/Http.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using U_KALDO::detail::abre;

namespace integrations {

namespace {

const char* const kForaDoPadrao =
    "Atenção Json fora do padrão esperado pelo Varquel ERP! Campos esperados: status e message, por favor verifique!";

// Only the first letter counts, in any case: "insert" gives 'I', while an empty text or "post"
// gives 'P'. The cast to unsigned char keeps toupper defined for accented bytes, which may be
// negative as char.
char tipoOperacao(const std::string& letra) {
    char c = letra.empty() ? 'P' : char(std::toupper(static_cast<unsigned char>(letra[0])));
    return (c == 'D' || c == 'G' || c == 'I' || c == 'U') ? c : 'P';
}

// A failure whose reply was kept: the text goes to the caller and into the log.
struct Falha : rtl::Exception {
    // With foraPadrao true, the handler in RequestJson logs resposta as the reply and the message
    // separately. With false it ignores resposta and builds an error JSON from the message.
    Falha(const std::string& m, std::string r, bool foraPadrao)
        : rtl::Exception(m), resposta(std::move(r)), foraDoPadrao(foraPadrao) {}
    std::string resposta;
    bool foraDoPadrao;
};

// The join of the resources and their APIs, for an API whose name contains the given one and
// that has an address.
const char* const kRecursos =
    "SELECT R.NOME_RECURSO, R.STORED_PROCEDURE FROM KALDO_MAT.INTEGRACAO_RECURSO R"
    "  JOIN KALDO_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API"
    " WHERE INSTR(UPPER(A.NOME), UPPER(:API)) > 0 AND A.URL IS NOT NULL";

} // namespace

std::string PalavraOperacao(const std::string& letra) {
    switch (tipoOperacao(letra)) {
    case 'I': return "INCLUSÃO";
    case 'U': return "ALTERAÇÃO";
    case 'G': return "CONSULTA";
    case 'D': return "EXCLUSÃO";
    default: return "PATCH";
    }
}

// The pending flag is 0 only for 200 to 299. The ranges leave gaps: 404 counts as a client
// pendency, but 415 to 499, anything below 200 and anything above 511 except 10061 end as unknown
// errors. 10061 is the Windows socket code for a refused connection, which RequestJson passes when
// no HTTP status exists.
Desfecho ClassificaStatus(int status) {
    if (status >= 200 && status <= 299) return {"Integração Concluida", 0, "Integração OK"};
    if (status >= 300 && status <= 414) return {"Integração Pendente (Cliente)", 1, "Integração com pendências"};
    if (status >= 500 && status <= 511) return {"Integração Pendente (Servidor)", 1, "Integração com pendências"};
    if (status == 10061) return {"Conexão Recusada (Servidor não está online)", 1, "Não Houve Integração"};
    return {"ERRO DESCONHECIDO", 1, "Integração com pendências"};
}

TConexao::TConexao() {
    data::Database& principal = data::Database::byName("Data_Base");
    // A connection of its own lets GravaLogIntegracao commit each row without committing work open
    // on "Data_Base".
    conexao_ = std::make_unique<data::Database>("Conexao", "Data_Base");
    for (const char* p : {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY"})
        conexao_->params.setValue(p, principal.params.value(p));
    // Set before open so that the hook already runs on the first connect.
    conexao_->afterConnect = [](data::Database& db) { U_KALDO::HabilitaPapel(db); };
    conexao_->open();
}

TConexao::~TConexao() = default;

std::string TConexao::RetornaOperacao(const std::string& AOperacao) {
    char c = AOperacao.empty() ? ' ' : char(std::toupper(static_cast<unsigned char>(AOperacao[0])));
    return c == 'D' ? "delete" : c == 'I' ? "insert" : "update";
}

// Carries both "status" and "message", the two names RequestJson expects in a reply, so callers
// can read local failures like remote ones. The errorCode is fixed and does not follow the real
// status.
std::string TConexao::RetornaJsonErro(const std::string& texto) {
    nlohmann::ordered_json j;
    j["errorCode"] = "404";
    j["status"] = "Erro";
    j["message"] = texto;
    return j.dump();
}

bool TConexao::RecursoHabilitado(const std::string& ANomeApi, const std::string& ANomeRecurso) {
    return !abre({kRecursos, "   AND UPPER(R.NOME_RECURSO) = UPPER(:RECURSO)"},
                 {{"API", Value(ANomeApi)}, {"RECURSO", Value(ANomeRecurso)}})
                ->isEmpty();
}

// Opposite direction of RetornaNomeRecurso. Both give back the name they received when no row
// matches, so an unmapped name passes through unchanged.
std::string TConexao::RetornaNomeServico(const std::string& ANomeApi, const std::string& ANomeRecurso) {
    auto q = abre({kRecursos, "   AND UPPER(R.NOME_RECURSO) = UPPER(:RECURSO)"},
                  {{"API", Value(ANomeApi)}, {"RECURSO", Value(ANomeRecurso)}});
    return q->isEmpty() ? ANomeRecurso : q->fieldByName("STORED_PROCEDURE").asString();
}

std::string TConexao::RetornaNomeRecurso(const std::string& nomeApi, const std::string& servico) {
    auto q = abre({kRecursos, "   AND UPPER(R.STORED_PROCEDURE) = UPPER(:SERVICO)"},
                  {{"API", Value(nomeApi)}, {"SERVICO", Value(servico)}});
    return q->isEmpty() ? servico : q->fieldByName("NOME_RECURSO").asString();
}

// Writes one log row for an exchange and settles the older pending rows it supersedes. Rows belong
// together when resource, identificador and chave are equal, so a changed prefix or operation
// letter starts a separate series.
void TConexao::GravaLogIntegracao(const std::string& servico, const std::string& letra, int status,
                                  const std::string& chave, const std::string& envio, const std::string& retorno,
                                  const std::string& prefixo, const std::string& nomeApi, const std::string& falha) {
    const std::string identificador = prefixo.empty() ? PalavraOperacao(letra) : prefixo + " " + PalavraOperacao(letra);
    const Desfecho d = ClassificaStatus(status);
    const std::string mensagem = falha.empty() ? retorno : falha;

    data::Query recurso("Conexao");
    recurso.sql = {"SELECT ID_INTEGRACAO_RECURSO FROM KALDO_MAT.INTEGRACAO_RECURSO",
                   " WHERE UPPER(NOME_RECURSO) = UPPER(:NOME_RECURSO)",
                   "   AND INSTR(UPPER(STORED_PROCEDURE), UPPER(:STORED_PROCEDURE)) > 0"};
    recurso.paramByName("NOME_RECURSO").setValue(Value(RetornaNomeRecurso(nomeApi, servico)));
    recurso.paramByName("STORED_PROCEDURE").setValue(Value(rtl::upper(servico)));
    recurso.open();
    // A service without a matching resource row is not logged at all, and the caller gets no sign
    // of it.
    if (recurso.isEmpty()) return;
    const Value idRecurso = recurso.fieldValue("ID_INTEGRACAO_RECURSO");
    // Drawn before the update because the older rows must point to this number and are selected by
    // having a smaller one.
    const double novo = double(U_KALDO::ProximoSequencial("kaldo_mat.sq_integracao_log"));

    auto executa = [this](std::initializer_list<std::string> sql, std::initializer_list<std::pair<const char*, Value>> b) {
        data::Query q("Conexao");
        q.sql = sql;
        for (auto& [n, v] : b) q.paramByName(n).setValue(v);
        q.execSql();
        long long n = q.rowsAffected();
        conexao_->commit();   // each row is written at once
        return n;
    };
    // Pending rows of the series are closed whatever the new outcome is. If attempt 10 failed and
    // attempt 15 fails too, row 10 gets flag 0 and points to 15, and only row 15 stays pending.
    long long superados =
        executa({"UPDATE KALDO_MAT.INTEGRACAO_LOG SET ID_RESOLVE_INTEGRACAO = :novo, RESOLVE_INTEGRACAO = 0",
                 " WHERE ID_INTEGRACAO_RECURSO = :recurso AND ID_INTEGRACAO_LOG < :novo",
                 "   AND IDENTIFICADOR = :identificador AND CHAVE = :chave AND RESOLVE_INTEGRACAO = 1"},
                {{"novo", Value(novo)}, {"recurso", idRecurso}, {"identificador", Value(identificador)},
                 {"chave", Value(chave)}});
    // The message is cut to its first 4000 characters, while JSON_RETORNO receives the whole
    // reply.
    executa({"INSERT INTO KALDO_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG,",
             "  IDENTIFICADOR, CHAVE, SITUACAO, JSON_ENVIO, JSON_RETORNO, MENSAGEM_RETORNO, RESOLVE_INTEGRACAO)",
             "VALUES (:id, :recurso, :agora, :identificador, :chave, :situacao, :envio, :retorno, :mensagem, :resolve)"},
            {{"id", Value(novo)},
             {"recurso", idRecurso},
             {"agora", Value(rtl::now())},
             {"identificador", Value(identificador)},
             {"chave", Value(chave)},
             {"situacao", Value(d.situacao)},
             {"envio", Value(envio)},
             {"retorno", Value(retorno)},
             {"mensagem", Value(rtl::copy(mensagem, 1, 4000))},
             {"resolve", Value(d.resolve)}});
    // The resource's pointer and last message move only when no pending row was superseded; a
    // retry that settles an earlier failure leaves them as they were.
    if (superados == 0)
        executa({"UPDATE KALDO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :ponteiro, ULTIMA_MENSAGEM = :mensagem",
                 " WHERE ID_INTEGRACAO_RECURSO = :recurso"},
                {{"ponteiro", Value(rtl::formatDateTime("dd/mm/yyyy hh:nn:ss", rtl::now()))},
                 {"mensagem", Value(d.ultimaMensagem)},
                 {"recurso", idRecurso}});
}

// Drops a single slash, so that "host/api/" and "host/api" both give "host/api/pedido" once
// RequestJson adds its own separator.
std::string TConexao::semBarraFinal(std::string url) {
    if (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// An HTTP error status is logged and its body returned, whereas a refused connection, a malformed
// reply or an unsupported operation is logged and raised as rtl::Exception. AStatusCode is set
// only when the server answered; on other paths it keeps the caller's value.
std::string TConexao::RequestJson(const std::string& ANomeApi, const std::string& AOperacao,
                                  const std::string& AServico, const std::string& Aid_integracao,
                                  const nlohmann::ordered_json& AJson, int& AStatusCode, const std::string& AMetodoLog,
                                  const std::string& AJsonRetorno) {
    // Runs outside the try block: dump throws on text that is not valid UTF-8, and that exception
    // reaches the caller without a log row.
    const std::string envio = AJson.dump();
    auto api = abre({"SELECT ID_INTEGRACAO_API, NOME, URL, TRIM(USUARIO) USUARIO, TRIM(SENHA) SENHA",
                     "  FROM KALDO_MAT.INTEGRACAO_API WHERE UPPER(NOME) = :nome_api"},
                    {{"nome_api", Value(rtl::upper(ANomeApi))}});
    // Returned as JSON, neither raised nor logged. The name must match in full here, while the
    // resource lookups accept a part of it.
    if (api->isEmpty() || api->fieldByName("URL").isNull()) return RetornaJsonErro("URL API não informado.");

    std::string resposta;
    try {
        net::Request r;
        r.service = ANomeApi;
        r.url = semBarraFinal(api->fieldByName("URL").asString()) + "/" + AServico;
        r.body = envio;
        r.contentType = "application/json";
        r.headers = {{"Content-Encoding", "UTF-8"}};
        r.user = api->fieldByName("USUARIO").asString();
        r.password = api->fieldByName("SENHA").asString();
        r.accept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
        r.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
        switch (tipoOperacao(AOperacao)) {
        case 'I': r.method = net::Method::Post; break;
        case 'U': r.method = net::Method::Put; break;
        case 'D': r.method = net::Method::Delete; break;
        default: throw Falha(kForaDoPadrao, "", true);   // no request for G and P
        }
        net::Response resp;
        try {
            resp = net::send(r);
        } catch (const net::HttpError& e) {
            AStatusCode = e.status();
            // A 403 with a blank body gets a generated error JSON, so that the caller and the log
            // have a text to show.
            std::string texto = rtl::trim(e.body()).empty() && e.status() == 403
                                    ? RetornaJsonErro("403 : Permissão negada")
                                    : e.body();
            GravaLogIntegracao(AServico, AMetodoLog, e.status(), Aid_integracao, envio, texto, "", ANomeApi, "");
            return texto;
        }
        AStatusCode = resp.status;
        resposta = resp.body;
        // Must precede the check below, which looks for "message". Only the first quoted
        // "mensagem" is renamed, and the log and the caller see the renamed text.
        if (size_t p = resposta.find("\"mensagem\""); p != std::string::npos) resposta.replace(p, 10, "\"message\"");
        // A plain text search, so the words may stand at any depth or inside a value; the reply is
        // not parsed yet.
        if (resposta.find("status") == std::string::npos || resposta.find("message") == std::string::npos)
            throw Falha(kForaDoPadrao, resposta, true);
        GravaLogIntegracao(AServico, AMetodoLog, resp.status, Aid_integracao, envio, resposta, "", ANomeApi, "");
        // "N" asks for a verdict, "OK" or an exception, instead of the raw reply. The row above is
        // already committed by then: a 200 reply whose status is "Erro" leaves one concluded row,
        // and the handler below adds a pending one under 404.
        if (AJsonRetorno != "N") return resposta;
        nlohmann::json lido;
        try {
            lido = nlohmann::json::parse(resposta);
        } catch (const std::exception&) {
        }
        // A failed parse leaves lido null, so invalid JSON also ends here.
        if (!lido.is_object()) throw Falha("A resposta da integração não é um objeto JSON: " + resposta, "", false);
        // The text search may have matched a nested "status"; without one at the top level there
        // is no verdict to give, and the reply goes back whole.
        if (!lido.contains("status")) return resposta;
        if (lido["status"].is_string() && lido["status"].get<std::string>() == "OK") return "OK";
        const auto& m = lido.contains("message") ? lido["message"] : nlohmann::json();
        throw Falha(m.is_string() ? m.get<std::string>() : m.dump(), "", false);
    } catch (const std::exception& e) {
        const Falha* f = dynamic_cast<const Falha*>(&e);
        const bool foraPadrao = f && f->foraDoPadrao;
        const std::string texto = foraPadrao ? f->resposta : RetornaJsonErro(e.what());
        const int status = dynamic_cast<const net::RefusedError*>(&e) ? 10061 : 404;
        // A failure while logging is swallowed so that the original error is the one raised below.
        try {
            GravaLogIntegracao(AServico, AMetodoLog, status, Aid_integracao, envio, texto, "", ANomeApi,
                               foraPadrao ? e.what() : "");
        } catch (const std::exception&) {
        }
        throw rtl::Exception(e.what());
    }
}

} // namespace integrations
