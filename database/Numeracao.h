#pragma once
// The numbering counters of the stand-in: the last number given per key, a row per key under a
// unique key, taken by an insert-or-update that is safe under row locking on either engine.
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/data/Value.h"
#include "platform/dialect/Session.h"

namespace standin {

struct Contador {
    std::string tabela;               // SCHEMA.TABELA of the counter
    std::vector<std::string> chave;   // the columns of its unique key, bound as :C0, :C1, ...
    std::string ultimo;               // the last number given
    // The last number already used when the key has no row yet: a scalar query over the
    // documents with the key's binds. Empty: the row must be there (a bank's, an account's).
    std::string usado;
    // The last number while the column is still null (the row's own columns may be named).
    std::string vazio = "0";
};

// The counters of the documents the stand-in numbers.
extern const Contador kNumeracaoNotaSaida;   // invoices and NF-e, per company and series
extern const Contador kNumeracaoMDFe;        // MDF-e, per company and series
extern const Contador kNumeracaoCTRC;        // freight bills and CT-e, per company
extern const Contador kNossoNumeroBanco;     // a bank's boleto numbers
extern const Contador kNossoNumeroConta;     // an account's boleto numbers (its range's start)

// The next number of the counter for the key; with `quantos`, that many numbers in a row, of
// which the last is returned. The counter's row stays locked by the transaction until it ends
// (another session numbering the same key waits; a rollback gives the numbers back), so a
// transaction takes its numbers last, after the rest of its work. A key without a row gets
// one, from the documents' last number; of two sessions making it at once, one makes it and
// the other waits for it and takes the numbers after. ORA-01403 when a counter that makes no
// rows has none for the key.
long long proximoNumero(dialect::Session& s, const Contador& c, const std::vector<data::Value>& chave, int quantos = 1);

// A unique key of the DDL that the rows of a database of an older stand-in refuse (ORA-00001
// or ORA-01452 while it is made): a counter's key held by several rows (a counter without a
// key could have been given a row per session) becomes one row with the highest last number,
// and the key is made; numbers repeated by documents are named in a Portuguese ORA-01452 that
// says what to correct. Rethrows anything else.
void chaveUnicaRecusada(data::Connection& c, const std::string& ddl, const data::DatabaseError& e);

} // namespace standin
