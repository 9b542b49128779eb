#pragma once
// Oracle's errors for the storage and locking faults of either engine, in one wording.
#include <string>

#include "platform/data/Connection.h"

namespace dialect::errors {

// Another session holds the lock and did not let it go within the session's lock wait.
inline data::DatabaseError lockTimeout(const std::string& stmt) {
    return data::DatabaseError("ORA-00054", "base de dados ocupada: outra sessão está gravando e não a liberou "
                                            "dentro do tempo de espera; tente novamente",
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
