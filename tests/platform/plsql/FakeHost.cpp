/*
 * Runs the interpreter's SQL on an in-memory SQLite database and reports the results in the
 * caller's own value and error types. execute() logs the original text, rewrites a few Oracle
 * words with regular expressions, binds parameters by name, collects the rows and turns SQLite
 * failures into DatabaseError with ORA codes. Package routines do not touch the database: they are
 * looked up by upper-case name in a map that the tests fill. Commits and rollbacks are counted on
 * every request but reach SQLite only while a transaction is open.
 */
#include "FakeHost.h"

#include <sqlite3.h>

#include <cctype>
#include <regex>
#include <stdexcept>

namespace {

std::string upper(std::string s) {
    // toupper is undefined for negative values, hence the cast for bytes above 0x7F.
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// SQLITE_TRANSIENT makes SQLite copy text and blobs, so the Value need not outlive this call. Text
// is measured up to its first NUL. A DateTime is bound as its plain number and therefore reads
// back as a number.
void bindValue(sqlite3_stmt* st, int i, const data::Value& v) {
    switch (v.type()) {
    case data::ValueType::Null: sqlite3_bind_null(st, i); break;
    case data::ValueType::Integer: sqlite3_bind_int64(st, i, v.integer()); break;
    case data::ValueType::Float: sqlite3_bind_double(st, i, v.floating()); break;
    case data::ValueType::String: sqlite3_bind_text(st, i, v.string().c_str(), -1, SQLITE_TRANSIENT); break;
    case data::ValueType::DateTime: sqlite3_bind_double(st, i, v.dateTime().value); break;
    case data::ValueType::Blob: sqlite3_bind_blob(st, i, v.blob().data(), int(v.blob().size()), SQLITE_TRANSIENT); break;
    }
}

// The type follows what is stored in this row, not the column's declaration. Blob bytes are copied
// because SQLite's pointer is valid only until the next step.
data::Value columnValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return data::Value((long long)sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return data::Value(sqlite3_column_double(st, i));
    case SQLITE_TEXT: return data::Value(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
    case SQLITE_BLOB: {
        auto p = static_cast<const std::uint8_t*>(sqlite3_column_blob(st, i));
        return data::Value(data::Blob(p, p + sqlite3_column_bytes(st, i)));
    }
    default: return data::Value();
    }
}

} // namespace

FakeHost::FakeHost() {
    sqlite3_open(":memory:", &db_);
    exec("CREATE TABLE DUAL (DUMMY TEXT)");
    exec("INSERT INTO DUAL VALUES ('X')");
    // Each ':memory:' is a separate database, so attaching one per schema lets names such as
    // KALDO.T resolve without rewriting.
    for (const char* schema : {"KALDO", "KALDO_FIN", "KALDO_VEN", "KALDO_MAT"})
        exec(std::string("ATTACH ':memory:' AS ") + schema);
    // The function receives this as its user data, so the object must stay at the same address
    // while the connection is open. A new sequence starts from the map's 0 and first returns 1.
    sqlite3_create_function(
        db_, "NEXTVAL", 1, SQLITE_UTF8, this,
        [](sqlite3_context* ctx, int, sqlite3_value** argv) {
            auto* self = static_cast<FakeHost*>(sqlite3_user_data(ctx));
            std::string name = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
            sqlite3_result_int64(ctx, ++self->sequences_[name]);
        },
        nullptr, nullptr);
}

FakeHost::~FakeHost() { sqlite3_close(db_); }

void FakeHost::exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(m + " in " + sql);
    }
}

data::Value FakeHost::scalar(const std::string& sql) {
    data::Params p;
    data::ResultSet rs;
    execute(sql, p, &rs);
    // Removes the entry that execute() just logged, so checks made by a test do not show up among
    // the block's statements.
    statements.pop_back();
    return rs.rows.empty() ? data::Value() : rs.rows[0][0];
}

// SQLite leaves autocommit mode between BEGIN and the matching COMMIT or ROLLBACK.
bool FakeHost::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

long long FakeHost::execute(const std::string& oracle, data::Params& params, data::ResultSet* out) {
    // Logged before anything can return or throw, so LOCK statements and failing ones appear too.
    statements.push_back(oracle);
    // Only the second group is kept, so KALDO.SQ_R.NEXTVAL becomes NEXTVAL('SQ_R') and the schema
    // plays no part in choosing the counter.
    static const std::regex nextval(R"(\b([A-Za-z_]+\.)?([A-Za-z_]+)\.NEXTVAL\b)", std::regex::icase);
    static const std::regex user(R"(\bUSER\b)", std::regex::icase);
    static const std::regex sysdate(R"(\bSYSDATE\b)", std::regex::icase);
    static const std::regex lock(R"(^\s*LOCK\s+TABLE)", std::regex::icase);
    // SQLite has no LOCK TABLE, so the statement ends here with no rows affected.
    if (std::regex_search(oracle, lock)) return 0;
    std::string sql = std::regex_replace(oracle, nextval, "NEXTVAL('$2')");
    sql = std::regex_replace(sql, user, "'TESTER'");
    // A fixed number keeps results independent of the clock.
    sql = std::regex_replace(sql, sysdate, "46000.5");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw data::DatabaseError("ORA-00900", sqlite3_errmsg(db_), oracle);
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
        const char* n = sqlite3_bind_parameter_name(st, i);
        // SQLite reports the name with its leading colon and the map holds it without, hence n +
        // 1. A name used twice in the SQL shares one index and is bound once.
        auto it = n ? params.find(n + 1) : params.end();
        if (it == params.end()) {
            sqlite3_finalize(st);
            throw data::DatabaseError("ORA-01008", "not all variables bound", oracle);
        }
        bindValue(st, i, it->second.value);
    }
    if (out) {
        out->columns.clear();
        out->rows.clear();
        for (int i = 0; i < sqlite3_column_count(st); ++i) out->columns.push_back({upper(sqlite3_column_name(st, i))});
    }
    long long rows = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++rows;
        if (out) {
            std::vector<data::Value> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) row.push_back(columnValue(st, i));
            out->rows.push_back(std::move(row));
        }
    }
    if (rc != SQLITE_DONE) {
        // Code and message are read before finalize, since they belong to the connection's most
        // recent call.
        int ext = sqlite3_extended_errcode(db_);
        std::string m = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
            throw data::DatabaseError("ORA-00001", "unique constraint violated", oracle);
        throw data::DatabaseError("ORA-00900", m, oracle);
    }
    bool query = sqlite3_stmt_readonly(st) != 0;
    sqlite3_finalize(st);
    // A query returns its row count, and so does a writing statement that yields columns, such as
    // INSERT ... RETURNING. Other statements return the number of rows changed.
    return query || (out && !out->columns.empty()) ? rows : sqlite3_changes(db_);
}

bool FakeHost::hasRoutine(const std::string& name) const { return routines.count(upper(name)) > 0; }

// args is passed by reference, so a routine returns OUT values by writing into it. An unknown name
// makes at() throw std::out_of_range, after the call was logged.
data::Value FakeHost::callRoutine(const std::string& name, std::vector<plsql::RoutineArg>& args) {
    calls.push_back(upper(name));
    return routines.at(upper(name))(args);
}

// COMMIT outside a transaction is an error in SQLite, so only the counter moves in that case.
void FakeHost::commit() {
    ++commits;
    if (inTransaction()) exec("COMMIT");
}

void FakeHost::rollback() {
    ++rollbacks;
    if (inTransaction()) exec("ROLLBACK");
}
