#pragma once
// The connection to the outside APIs of the integration tables (KALDO_MAT.INTEGRACAO_API and
// INTEGRACAO_RECURSO): one JSON document posted to a resource, the reply read, and every call
// logged in KALDO_MAT.INTEGRACAO_LOG on a session of its own (the log stays whatever the
// caller's transaction does).
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/Database.h"

namespace integrations {

// "INCLUSÃO", "ALTERAÇÃO", "CONSULTA", "EXCLUSÃO" or "PATCH" for the letters I, U, G, D, other.
std::string PalavraOperacao(const std::string& letra);

// The outcome of a call's status code, as the log and the resource record it.
struct Desfecho {
    std::string situacao;
    int resolve = 1;
    std::string ultimaMensagem;
};
Desfecho ClassificaStatus(int status);

class TConexao {
public:
    // Opens the module's own session on the database of "Data_Base".
    TConexao();
    ~TConexao();

    // "delete" for D, "insert" for I, "update" for anything else.
    static std::string RetornaOperacao(const std::string& AOperacao);
    // Sends the document to the resource path of the API named ANomeApi; logs the call under
    // the letter AMetodoLog and the key Aid_integracao. AJsonRetorno "N": the reply's "status"
    // must be "OK" (the result) or the call fails with its "message". OUT AStatusCode.
    std::string RequestJson(const std::string& ANomeApi, const std::string& AOperacao, const std::string& AServico,
                            const std::string& Aid_integracao, const nlohmann::ordered_json& AJson, int& AStatusCode,
                            const std::string& AMetodoLog, const std::string& AJsonRetorno);
    // A resource of that name in an API whose name contains ANomeApi and that has an address.
    static bool RecursoHabilitado(const std::string& ANomeApi, const std::string& ANomeRecurso);
    // The resource's path, or the resource's name when there is none.
    static std::string RetornaNomeServico(const std::string& ANomeApi, const std::string& ANomeRecurso);
    // {"errorCode":"404","status":"Erro","message":texto}.
    static std::string RetornaJsonErro(const std::string& texto);
    // The API's base address without one trailing "/".
    static std::string semBarraFinal(std::string url);

private:
    void GravaLogIntegracao(const std::string& servico, const std::string& letra, int status, const std::string& chave,
                            const std::string& envio, const std::string& retorno, const std::string& prefixo,
                            const std::string& nomeApi, const std::string& falha);
    static std::string RetornaNomeRecurso(const std::string& nomeApi, const std::string& servico);

    std::unique_ptr<data::Database> conexao_;
};

} // namespace integrations
