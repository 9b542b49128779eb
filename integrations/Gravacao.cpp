/*
 * Runs one write statement, passes its failure on to the caller, and ends only a transaction that
 * it started itself.
 */
#include "integrations/Gravacao.h"

#include "platform/data/Database.h"

namespace integrations {

void ExecutaGravando(data::Query& q) {
    data::Database& db = q.database();
    bool propria = !db.inTransaction();
    if (propria) db.startTransaction();
    try {
        q.execSql();
        if (propria) db.commit();
    } catch (...) {
        // Asked again, since the transaction may no longer be open when the error arrives.
        if (propria && db.inTransaction()) db.rollback();
        throw;
    }
}

} // namespace integrations
