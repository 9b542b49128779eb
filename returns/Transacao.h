#pragma once
// Writes of several rows in one transaction of "Data_Base": all of them or, on a failure,
// none (the error passes on).
#include "platform/data/Database.h"

namespace devolucao {

template <class F> void emTransacao(F&& escreve) {
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.startTransaction();
    try {
        escreve();
        db.commit();
    } catch (...) {
        if (db.inTransaction()) db.rollback();
        throw;
    }
}

} // namespace devolucao
