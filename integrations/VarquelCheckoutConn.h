#pragma once
// The connection of the card-payment client: an API of the integration tables chosen by its
// id, JSON requests with basic or bearer authentication and all five methods, and their log
// in KALDO_MAT.INTEGRACAO_LOG, on a database session of its own whose writes are committed one
// by one. RequestJson never raises.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/Database.h"

namespace integrations {

enum class TAutenticacao { BASIC, OAUTH2 };

class TVarquelCheckoutConn {
public:
    TVarquelCheckoutConn();   // the session opens on first use
    ~TVarquelCheckoutConn();
    TVarquelCheckoutConn(const TVarquelCheckoutConn&) = delete;
    TVarquelCheckoutConn& operator=(const TVarquelCheckoutConn&) = delete;

    // "delete" for D, "insert" for I, "update" for anything else.
    static std::string RetornaOperacao(const std::string& AOperacao);
    // Sends AJson to AServico (+ "/" + AParametro) of the API AIdAPI with the method of the
    // letter AOperacao; logs the call under the resource ARecurso. "OK", or the error object's
    // text. OUT AStatusCode (kept when no reply came), OUT AJsonRetorno (the reply). A 404
    // with an empty body stands for an expired payment when AVerificaVigencia is set and
    // ADataVigente is not.
    std::string RequestJson(const std::string& AIdAPI, const std::string& AOperacao, const std::string& AServico,
                            const std::string& ARecurso, const std::string& Aid_integracao,
                            const nlohmann::ordered_json& AJson, const std::string& AParametro, int& AStatusCode,
                            std::string& AJsonRetorno, const std::string& AMetodoLog, TAutenticacao AAutenticacao,
                            bool AVerificaVigencia, bool ADataVigente);
    // A resource of that name (any case) in the API of that id, which has an address.
    bool RecursoHabilitado(const std::string& AIdAPI, const std::string& ANomeRecurso);
    // The resource's path, or the name itself when there is none. The id must be an integer.
    std::string RetornaNomeServico(const std::string& AIdAPI, const std::string& ANomeRecurso);
    // The reply of a payment query that stands for an expired payment.
    static std::string RetornaJsonLinkExpirado();

    // The module's session (connected on first use) and its database name, for the
    // queries of the card-payment operations.
    data::Database& Conexao();
    const std::string& NomeConexao() const { return nome_; }
    void Fecha();

private:
    void GravaLogIntegracao(const std::string& idApi, const std::string& recurso, const std::string& letra, int status,
                            const std::string& chave, const std::string& envio, const std::string& retorno);

    std::string nome_;
    std::unique_ptr<data::Database> conexao_;
};

} // namespace integrations
