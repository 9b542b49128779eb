#pragma once
// Oracle's errors for the storage, locking and connection faults of either engine, in one
// wording: the Portuguese text of the condition first, the engine's own words as detail.
#include <string>

#include "platform/data/Connection.h"

namespace dialect::errors {

// The text of a condition with the engine's own words after it.
inline std::string withDetail(const std::string& text, const std::string& detail) {
    return detail.empty() ? text : text + "\nDetalhe do servidor: " + detail;
}

// Another session holds the lock and did not let it go within the session's lock wait.
inline data::DatabaseError lockTimeout(const std::string& stmt) {
    return data::DatabaseError("ORA-00054", "base de dados ocupada: outra sessão está gravando e não a liberou "
                                            "dentro do tempo de espera; tente novamente",
                               stmt);
}
// The server's rows are held by another workstation beyond the statement's lock wait.
inline data::DatabaseError rowsLocked(const std::string& stmt, const std::string& detail = {}) {
    return data::DatabaseError("ORA-00054",
                               withDetail("os registros estão em uso por outra estação de trabalho, que não os liberou "
                                          "dentro do tempo de espera; nada foi gravado por esta operação: tente "
                                          "novamente em instantes",
                                          detail),
                               stmt);
}
inline data::DatabaseError deadlock(const std::string& stmt, const std::string& detail = {}) {
    return data::DatabaseError("ORA-00060",
                               withDetail("impasse entre estações de trabalho: esta e outra esperavam pelos registros uma "
                                          "da outra; esta operação foi desfeita, tente novamente",
                                          detail),
                               stmt);
}

/// @name The server connection
// The connection went away while a statement ran or a transaction was open. `workLost`:
// a transaction was open, and nothing of it was kept.
inline data::DatabaseError connectionLost(bool workLost, const std::string& stmt, const std::string& detail = {}) {
    return data::DatabaseError(
        "ORA-03113",
        withDetail(workLost ? "a conexão com o servidor de banco de dados caiu: o trabalho em andamento não foi gravado. "
                              "Confira os dados e faça a operação de novo (o programa se conecta outra vez)"
                            : "a conexão com o servidor de banco de dados caiu durante a operação, que não foi "
                              "concluída; tente novamente (o programa se conecta outra vez)",
                   detail),
        stmt);
}
// The connection is gone and could not be made again.
inline data::DatabaseError notConnected(const std::string& stmt, const std::string& detail = {}) {
    return data::DatabaseError("ORA-03114",
                               withDetail("sem conexão com o servidor de banco de dados: verifique se o servidor está "
                                          "no ar e se a rede até ele funciona; o programa tenta se conectar de novo a "
                                          "cada operação",
                                          detail),
                               stmt);
}
// No server answers at the address.
inline data::DatabaseError noListener(const std::string& where, const std::string& detail = {}) {
    return data::DatabaseError("ORA-12541",
                               withDetail("o servidor de banco de dados não responde" +
                                              (where.empty() ? std::string() : " em " + where) +
                                              ": verifique se ele está no ar, se o endereço e a porta estão certos e "
                                              "se a rede até ele funciona",
                                          detail));
}
// A server that took the connection and did not complete the logon within its bound.
inline data::DatabaseError logonTimeout(const std::string& where, const std::string& detail = {}) {
    return data::DatabaseError("ORA-12170",
                               withDetail("o servidor de banco de dados" + (where.empty() ? std::string() : " em " + where) +
                                              " aceitou a conexão mas não completou a entrada no tempo de espera: "
                                              "verifique se ele está no ar e não travado, e se a rede até ele funciona",
                                          detail));
}
// A server that fell silent while a statement waited for its answer (`seconds` of silence, and
// no answer either on a new connection; 0: the workstation's system gave up on the peer).
// `workLost`: a transaction was open, and nothing of it was kept.
inline data::DatabaseError serverSilent(int seconds, bool workLost, const std::string& stmt, const std::string& detail = {}) {
    return data::DatabaseError(
        "ORA-03135",
        withDetail(std::string(seconds > 0 ? "o servidor de banco de dados não respondeu em " + std::to_string(seconds) +
                                                 " segundos nem atendeu a uma nova conexão"
                                           : "a rede até o servidor de banco de dados parou de responder") +
                       ": verifique se o servidor está no ar e não travado, e se a rede até ele funciona. " +
                       (workLost ? "O trabalho em andamento não foi gravado; confira os dados e faça a operação de novo"
                                 : "A operação não foi concluída; tente novamente") +
                       " (o programa se conecta outra vez)",
                   detail),
        stmt);
}
/// @name Database links
// A statement names a link that the workstation's settings do not give an address.
inline data::DatabaseError linkNotConfigured(const std::string& link, const std::string& stmt) {
    return data::DatabaseError("ORA-02019",
                               "descrição de conexão para o banco de dados remoto não encontrada: a ligação " + link +
                                   " não está configurada nesta estação (seção DatabaseLinks das configurações, veja "
                                   "\"Settings\" no README)",
                               stmt);
}
// The database a link leads to does not answer (a server down, a file that cannot be opened):
// nothing of the statement was done on either side.
inline data::DatabaseError linkUnreachable(const std::string& link, const std::string& where, const std::string& stmt,
                                           const std::string& detail = {}) {
    return data::DatabaseError("ORA-12541",
                               withDetail("o banco de dados da ligação " + link + " não responde" +
                                              (where.empty() ? std::string() : " em " + where) +
                                              ": verifique se ele está no ar e se a rede até ele funciona; nada "
                                              "desta operação foi gravado",
                                          detail),
                               stmt);
}
// The link was given another address while this session's transaction still uses the database
// it led to: it leads to the new one once the transaction ends (nothing of the transaction is lost).
inline data::DatabaseError linkMoved(const std::string& link, const std::string& address, const std::string& stmt) {
    return data::DatabaseError("ORA-02080",
                               "a ligação " + link + " mudou de endereço (agora " + address +
                                   ") durante uma transação que usa o banco de dados anterior: confirme ou desfaça o "
                                   "trabalho em andamento e repita a operação, que então lê o novo",
                               stmt);
}
// The link's database went away while this session's transaction had work there: the whole
// transaction is undone on both sides.
inline data::DatabaseError linkLost(const std::string& link, const std::string& stmt, const std::string& detail = {}) {
    return data::DatabaseError("ORA-02050",
                               withDetail("a conexão com o banco de dados da ligação " + link +
                                              " caiu durante a transação: o trabalho em andamento foi desfeito nos "
                                              "dois bancos de dados; confira os dados e faça a operação de novo",
                                          detail),
                               stmt);
}
// A server that takes no prepared transactions (max_prepared_transactions = 0, as a server is
// installed), which the work written in this and a linked database at once commits with; what
// its administrator changes. `servidor`: the server as the sentence names it.
inline std::string preparedTransactionsNeeded(const std::string& servidor) {
    return servidor + " não aceita transações preparadas (max_prepared_transactions = 0), que a gravação nos dois "
                      "bancos de dados de uma ligação exige: o administrador do servidor põe max_prepared_transactions "
                      "acima de 0 no postgresql.conf (por exemplo, o mesmo número de max_connections) e reinicia o "
                      "servidor";
}
inline data::DatabaseError preparedTransactionsOff(const std::string& stmt, const std::string& detail = {}) {
    return data::DatabaseError(
        "ORA-02064", withDetail(preparedTransactionsNeeded("o servidor de banco de dados da ligação"), detail), stmt);
}

inline data::DatabaseError logonDenied(const std::string& detail = {}) {
    return data::DatabaseError("ORA-01017", withDetail("usuário ou senha inválidos: acesso negado ao banco de dados", detail));
}

/// @name Statements and values
// A value longer than its column takes (`sizes`: the value's and the column's, when known; the
// engine's own words after it, between parentheses).
inline data::DatabaseError valueTooLarge(const std::string& column, const std::string& sizes, const std::string& stmt,
                                         const std::string& detail = {}) {
    return data::DatabaseError("ORA-12899",
                               "valor maior do que a coluna" + (column.empty() ? std::string() : " " + column) +
                                   " comporta" + (sizes.empty() ? std::string() : " (" + sizes + ")") +
                                   (detail.empty() ? std::string() : " (" + detail + ")"),
                               stmt);
}
// Text the engine or the translator cannot read as a statement; what it could not read after it.
inline data::DatabaseError invalidStatement(const std::string& stmt, const std::string& detail = {}) {
    return data::DatabaseError("ORA-00900", "comando SQL inválido" + (detail.empty() ? std::string() : " (" + detail + ")"),
                               stmt);
}

inline data::DatabaseError diskFull(const std::string& detail, const std::string& stmt) {
    return data::DatabaseError("ORA-01653", "não foi possível gravar na base de dados: disco cheio (" + detail + ")", stmt);
}
inline data::DatabaseError noPermission(const std::string& detail, const std::string& stmt) {
    return data::DatabaseError("ORA-01031", "sem permissão para gravar no arquivo da base de dados (" + detail + ")", stmt);
}
inline data::DatabaseError damaged(const std::string& detail, const std::string& stmt) {
    return data::DatabaseError("ORA-01578", "o arquivo da base de dados está danificado (" + detail + ")", stmt);
}
inline data::DatabaseError ioError(const std::string& detail, const std::string& stmt) {
    return data::DatabaseError("ORA-01115", "erro de leitura ou gravação no arquivo da base de dados (" + detail + ")",
                               stmt);
}
inline data::DatabaseError outOfMemory(const std::string& stmt) {
    return data::DatabaseError("ORA-04030", "memória insuficiente para a operação na base de dados", stmt);
}
// A commit that failed: nothing of the transaction was kept.
inline std::string lostTransaction(const std::string& why) { return why + "; nada desta transação foi gravado"; }

} // namespace dialect::errors
