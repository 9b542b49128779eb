#pragma once
// The driver interface under data::Database: one database session.
// The SQLite stand-in (platform/sqlite) implements it; a server driver can sit beside it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/PackedRow.h"
#include "platform/data/Value.h"
#include "platform/rtl/Exceptions.h"

namespace data {

// Case-insensitive ordering for parameter and field names.
struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

enum class ParamDir { In, Out, InOut };

struct Param {
    Value value;
    ParamDir dir = ParamDir::In;
    ValueType declared = ValueType::Null;   // type asked for an OUT parameter (Null = any)
};

// Parameters by name (without the colon), case-insensitive. OUT values are written back.
using Params = std::map<std::string, Param, NameLess>;

struct Column {
    std::string name;                       // as Oracle reports it (unquoted aliases upper case)
    ValueType type = ValueType::Null;       // declared type where known
    int size = 0;                           // declared length of text columns, 0 if unknown
};

struct ResultSet {
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
    // When set, a driver that can hands the rows over one by one (after `columns` is
    // filled) instead of keeping them in `rows`; the row may be moved from.
    std::function<void(std::vector<Value>& row)> onRow;
    // Beside onRow: a driver that can packs each row itself and hands it over here
    // instead (the row may be moved from).
    std::function<void(PackedRow& row)> onPackedRow;
    // Where a driver that packs rows writes them, when given (the rows live as long as it).
    PackedRow::Store* store = nullptr;
};

// The text with the password of every "IDENTIFIED BY <password>" replaced by "********"
// (also inside the text of an EXECUTE IMMEDIATE).
std::string hidePasswords(std::string text);

// Raised for every database failure: what() is "ORA-00001: unique constraint ... violated"
// as Oracle words it (application errors: "ORA-20001: <text>"); the failing statement apart.
// Neither ever shows a password the statement held.
class DatabaseError : public rtl::Exception {
public:
    DatabaseError(std::string code, const std::string& message, std::string statement = {})
        : rtl::Exception(code + ": " + hidePasswords(message)), code_(std::move(code)),
          statement_(hidePasswords(std::move(statement))) {}
    const std::string& code() const { return code_; }           // "ORA-00001"
    int number() const { return code_.size() > 4 ? std::stoi(code_.substr(4)) : 0; }  // 1, 20001
    const std::string& statement() const { return statement_; }

private:
    std::string code_;
    std::string statement_;
};

class Connection {
public:
    virtual ~Connection() = default;

    // Runs one statement (Oracle dialect, :name binds): a query fills `out` (when given)
    // and returns its row count; DML returns the rows affected; a PL/SQL block runs whole
    // and writes OUT parameters back into `params`.
    virtual long long execute(const std::string& sql, Params& params, ResultSet* out = nullptr) = 0;

    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // A change of the session is neither committed nor rolled back: the transaction the
    // caller started, or the one the session's first change (or lock) opened, as Oracle's
    // session transaction, until commit or rollback. Every driver answers it alike.
    virtual bool transactionActive() const = 0;
    // A change or lock of the session is neither committed nor rolled back: what another
    // session may wait on. A transaction the caller started that changed nothing yet holds none.
    virtual bool changesHeld() const { return transactionActive(); }

    // The engine's own handle (sqlite3* for the stand-in), to hand to another Database.
    virtual void* nativeHandle() const = 0;
};

} // namespace data
