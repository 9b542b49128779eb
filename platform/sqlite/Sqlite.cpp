// The SQLite stand-in driver: sessions, statements, routines, sequences and errors.
#include "platform/sqlite/Sqlite.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TimeZone.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <list>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/data/Links.h"
#include "platform/dialect/DatabaseLink.h"
#include "platform/dialect/Errors.h"
#include "platform/dialect/LockWaits.h"
#include "platform/sqlite/Internal.h"
#ifdef BRENVO_HAVE_PLSQL
#include "platform/plsql/Interpreter.h"
#endif

namespace sqlite {

using namespace detail;

namespace {

// Names of tables, columns and routines are ASCII: folded without the locale, as every
// routine call of a statement looks its name up here.
struct CiLess {
    static int fold(char c) {
        auto u = static_cast<unsigned char>(c);
        return u >= 'a' && u <= 'z' ? u - ('a' - 'A') : u;
    }
    bool operator()(const std::string& a, const std::string& b) const {
        size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            int x = fold(a[i]), y = fold(b[i]);
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
};

[[noreturn]] void fail(const std::string& code, const std::string& msg, const std::string& stmt = {}) {
    throw data::DatabaseError(code, msg, stmt);
}

// Two texts of an expression, but for blanks, case and the parentheses around it.
bool sameText(const char* a, const char* b) {
    auto bare = [](const char*& s, size_t& n) {
        while (n && *s == ' ') ++s, --n;
        while (n && s[n - 1] == ' ') --n;
        while (n >= 2 && *s == '(' && s[n - 1] == ')') ++s, n -= 2;
    };
    size_t na = std::strlen(a), nb = std::strlen(b);
    bare(a, na);
    bare(b, nb);
    for (;;) {
        while (na && *a == ' ') ++a, --na;
        while (nb && *b == ' ') ++b, --nb;
        if (!na || !nb) return !na && !nb;
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
        ++a, --na;
        ++b, --nb;
    }
}

std::string unflatten(const std::string& n) {
    auto p = n.find("__");
    return p == std::string::npos ? n : n.substr(0, p) + "." + n.substr(p + 2);
}

// "KALDO_VEN__PEDIDO.ID" -> "KALDO_VEN"."PEDIDO"."ID"
std::string quotedColumn(const std::string& n) {
    std::string u = unflatten(n), out;
    size_t s = 0;
    for (;;) {
        auto p = u.find('.', s);
        out += (out.empty() ? "\"" : ".\"") + u.substr(s, p - s) + "\"";
        if (p == std::string::npos) break;
        s = p + 1;
    }
    return out;
}

} // namespace

data::DatabaseError detail::sqliteError(int code, const std::string& msg, const std::string& stmt) {
    if (msg.rfind("ORA-", 0) == 0) {
        auto colon = msg.find(": ");
        return data::DatabaseError(msg.substr(0, colon), colon == std::string::npos ? msg : msg.substr(colon + 2), stmt);
    }
    auto after = [&](const char* prefix) {
        auto p = msg.find(prefix);
        return p == std::string::npos ? std::string() : msg.substr(p + std::strlen(prefix));
    };
    int primary = code & 0xFF;
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        return data::DatabaseError("ORA-00001", "unique constraint (" + unflatten(after("failed: ")) + ") violated", stmt);
    if (code == SQLITE_CONSTRAINT_NOTNULL)
        return data::DatabaseError("ORA-01400", "cannot insert NULL into (" + quotedColumn(after("failed: ")) + ")", stmt);
    if (code == SQLITE_CONSTRAINT_FOREIGNKEY)
        return data::DatabaseError("ORA-02291", "integrity constraint violated - parent key not found", stmt);
    if (code == SQLITE_CONSTRAINT_CHECK) {
        // the constraint of a column's type: "<SCHEMA>.<TABLE>.<COLUMN> <type>"
        const std::string name = after("failed: ");
        const size_t blank = name.rfind(' ');
        auto limits = blank == std::string::npos ? std::nullopt : limitsOf(name.substr(blank + 1));
        if (limits && name.find('.') < blank) {
            const std::string column = quotedColumn(name.substr(0, blank));
            if (limits->length)
                return dialect::errors::valueTooLarge(column, "tamanho: " + std::to_string(lastMeasuredLength()) +
                                                                  ", máximo: " + std::to_string(limits->length),
                                                      stmt);
            return data::DatabaseError("ORA-01438", "value larger than specified precision allowed for this column (" +
                                                        column + " " + limits->type + ")", stmt);
        }
        return data::DatabaseError("ORA-02290", "check constraint (" + unflatten(name) + ") violated", stmt);
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return dialect::errors::lockTimeout(stmt);
    if (primary == SQLITE_FULL) return dialect::errors::diskFull(msg, stmt);
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN || primary == SQLITE_AUTH)
        return dialect::errors::noPermission(msg, stmt);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return dialect::errors::damaged(msg, stmt);
    if (primary == SQLITE_IOERR) return dialect::errors::ioError(msg, stmt);
    if (primary == SQLITE_NOMEM) return dialect::errors::outOfMemory(stmt);
    if (msg.rfind("no such table", 0) == 0 || msg.rfind("no such view", 0) == 0 ||
        msg.rfind("unknown database", 0) == 0)
        return data::DatabaseError("ORA-00942", "table or view does not exist (" + unflatten(after(": ")) + ")", stmt);
    if (msg.rfind("no such column", 0) == 0)
        return data::DatabaseError("ORA-00904", "\"" + unflatten(after(": ")) + "\": invalid identifier", stmt);
    if (msg.rfind("no such function", 0) == 0)
        return data::DatabaseError("ORA-00904", "\"" + unflatten(after(": ")) + "\": invalid identifier", stmt);
    if (msg.rfind("wrong number of arguments", 0) == 0)
        return data::DatabaseError("ORA-00909", "invalid number of arguments (" + msg + ")", stmt);
    if (msg.find("already exists") != std::string::npos)
        return data::DatabaseError("ORA-00955", "name is already used by an existing object (" + msg + ")", stmt);
    if (msg.find("values for") != std::string::npos || msg.find("terms in") != std::string::npos)
        return data::DatabaseError("ORA-00913", "too many values (" + msg + ")", stmt);
    if (primary == SQLITE_MISMATCH) return data::DatabaseError("ORA-00932", "inconsistent datatypes", stmt);
    if (primary == SQLITE_CONSTRAINT) return data::DatabaseError("ORA-02290", "check constraint violated (" + msg + ")", stmt);
    return dialect::errors::invalidStatement(stmt, msg);
}

namespace {

class SessionImpl;

std::mutex gRegistryMutex;
std::map<sqlite3*, SessionImpl*> gSessions;
std::atomic<int> gMemoryCount{0};
std::atomic<int> gBusyTimeout{30000};

struct CachedStmt {
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;
    // The result's columns, worked out once for the translation `of` of one generation of
    // the session's translations.
    const void* of = nullptr;
    unsigned generation = 0;
    std::vector<data::Column> columns{};
    unsigned long long used = 0;   // when it was last taken
};

// Column type from the declared type of a column ("NUMBER(10,2)", "VARCHAR2(40)", "DATE").
data::Column columnOf(const char* name, const char* decl) {
    data::Column c;
    c.name = name ? name : "";
    if (!decl) return c;
    std::string d = upper(decl);
    auto args = [&](int& p, int& s) {
        p = s = -1;
        auto o = d.find('(');
        if (o == std::string::npos) return;
        p = std::atoi(d.c_str() + o + 1);
        auto comma = d.find(',', o);
        s = comma == std::string::npos ? 0 : std::atoi(d.c_str() + comma + 1);
    };
    int p, s;
    args(p, s);
    if (d.rfind("DATE", 0) == 0 || d.rfind("TIMESTAMP", 0) == 0) c.type = data::ValueType::DateTime;
    else if (d.rfind("NUMBER", 0) == 0 || d.rfind("NUMERIC", 0) == 0 || d.rfind("DECIMAL", 0) == 0)
        c.type = (p >= 0 && s == 0) ? data::ValueType::Integer : data::ValueType::Float;
    else if (d.find("INT") != std::string::npos) c.type = data::ValueType::Integer;
    else if (d.rfind("FLOAT", 0) == 0 || d.rfind("REAL", 0) == 0 || d.rfind("DOUBLE", 0) == 0) c.type = data::ValueType::Float;
    else if (d.find("CHAR") != std::string::npos || d.find("CLOB") != std::string::npos || d.find("TEXT") != std::string::npos) {
        c.type = data::ValueType::String;
        c.size = p > 0 ? p : 0;
    } else if (d.find("BLOB") != std::string::npos || d.rfind("RAW", 0) == 0 || d.rfind("LONG RAW", 0) == 0)
        c.type = data::ValueType::Blob;
    return c;
}

// Waits for another session's write lock: short naps first, longer ones later, until the
// timeout; SQLite then reports SQLITE_BUSY.
struct LockWait {
    int timeoutMs = 30000;
    std::chrono::steady_clock::time_point since;
};

int waitForLock(void* p, int tries) {
    auto* w = static_cast<LockWait*>(p);
    auto now = std::chrono::steady_clock::now();
    if (tries == 0) {
        w->since = now;
        if (w->timeoutMs > 0 && dialect::lockWaitWatched()) dialect::lockWaitStarted();
    }
    auto left = std::chrono::milliseconds(w->timeoutMs) - (now - w->since);
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    std::chrono::steady_clock::duration nap = std::chrono::microseconds(tries < 50 ? 100 : tries < 200 ? 1000 : 10000);
    std::this_thread::sleep_for(std::min(nap, left));
    return 1;
}

void prepareHandle(sqlite3* db, LockWait& wait) {
    sqlite3_extended_result_codes(db, 1);
    wait.timeoutMs = gBusyTimeout;
    sqlite3_busy_handler(db, waitForLock, &wait);
}

// A database file other processes may open (not a private memory database).
bool sharedFile(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    char* vfs = nullptr;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_VFSNAME, &vfs);
    bool memory = vfs && std::strncmp(vfs, "memdb", 5) == 0;
    sqlite3_free(vfs);
    return file && *file && !memory;
}

class SessionImpl : public Session, public plsql::Host {
public:
    SessionImpl(sqlite3* db, bool owns, std::string uri) : db_(db), owns_(owns), uri_(std::move(uri)) {
        prepareHandle(db_, wait_);
        sharedFile_ = sharedFile(db_);
        // a private memory database lives in this process, whose sessions mostly share one
        // thread: waiting for a lock one of them holds would wait for itself
        if (!sharedFile_) wait_.timeoutMs = 0;
        registerFunctions(db_, this);
        registerSessionFunctions();
        exec("PRAGMA case_sensitive_like = ON");   // LIKE compares case as Oracle does
        // "X" names a column, never a text: an unknown one is an error as in Oracle
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int*>(nullptr));
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, static_cast<int*>(nullptr));
        if (owns_) {
            exec("PRAGMA foreign_keys = ON");
            // sessions on a file read while another writes, as Oracle sessions do
            if (sharedFile_) quiet("PRAGMA journal_mode = WAL");
            // a plant's file: read through a memory map (up to the engine's 2 GB ceiling),
            // with a 64 MB page cache for the working set
            if (sharedFile_) quiet("PRAGMA mmap_size = 2147418112; PRAGMA cache_size = -65536");
        }
        // a database that has them already is only read: opening a session takes no lock
        if (!hasTable("DUAL")) {
            exec("CREATE TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1) " + columnCheck("DUAL", "DUMMY", "VARCHAR2(1)") + ")");
            exec("INSERT INTO DUAL (DUMMY) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL)");
        }
        if (!hasTable("BRENVO_SEQUENCE"))
            exec("CREATE TABLE IF NOT EXISTS BRENVO_SEQUENCE (NAME TEXT PRIMARY KEY, NEXT_VALUE INTEGER NOT NULL, "
                 "INCREMENT_BY INTEGER NOT NULL)");
        if (owns_ && sharedFile_) addColumnChecks();
        refreshLinks();
        std::lock_guard<std::mutex> g(gRegistryMutex);
        gSessions[db_] = this;
    }

    ~SessionImpl() override {
        {
            std::lock_guard<std::mutex> g(gRegistryMutex);
            gSessions.erase(db_);
        }
        for (auto& [k, v] : cache_)
            for (auto& c : v) sqlite3_finalize(c.stmt);
        sqlite3_finalize(schemaVersion_);
        if (seqDb_) sqlite3_close_v2(seqDb_);
        closeLinkSequences();
        if (owns_) {
            sqlite3_close_v2(db_);
        } else {
            // the handle lives on: nothing registered may point at this session any more
            for (const char* f : {"brenvo_sysdate", "brenvo_user", "brenvo_uid", "brenvo_nextval", "brenvo_currval",
                                  "brenvo_call", "brenvo_rownum_check", "brenvo_rownum_next", "brenvo_rownum_peek",
                                  "brenvo_sessiontimezone"})
                for (int n : {-1, 0, 1, 3})
                    sqlite3_create_function_v2(db_, f, n, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
            sqlite3_drop_modules(db_, nullptr);
            sqlite3_busy_handler(db_, nullptr, nullptr);
        }
    }

    // ---- Session ----
    void addRoutine(Routine r) override {
        std::string key = upper(r.name);
        r.name = key;
        bool pipe = bool(r.table);
        routines_[key] = std::move(r);
        forgetTranslations();
        if (pipe) registerPipe(key);
    }
    const Routine* findRoutine(const std::string& name) const override {
        auto it = routines_.find(upper(name));
        if (it != routines_.end()) return &it->second;
        std::string r = resolve(upper(name));
        if (r.empty()) return nullptr;
        return &routines_.find(r)->second;
    }
    // A linked database's routine keeps the package state of that database's session.
    data::Value get(const std::string& key) const override {
        auto it = vars_.find(stateKey(key));
        return it == vars_.end() ? data::Value() : it->second;
    }
    void set(const std::string& key, data::Value v) override { vars_[stateKey(key)] = std::move(v); }
    void setSysdate(data::Value fixed) override {
        if (fixed.isNull()) sysdate_.reset();
        else if (fixed.type() == data::ValueType::DateTime) sysdate_ = fixed.dateTime().value;
        else if (fixed.type() == data::ValueType::Float) sysdate_ = fixed.floating();
        else if (fixed.type() == data::ValueType::Integer) sysdate_ = double(fixed.integer());
        else fail("ORA-01858", "a non-numeric character was found where a numeric was expected");
    }
    rtl::DateTime sysdate() const override {
        if (sysdate_) return rtl::DateTime(*sysdate_);
        // A fixed workstation clock (tests) also holds a database clock that has none of its own.
        if (rtl::nowFixed()) return rtl::now();
        // the workstation's clock (the plant's zone), to the whole second
        const rtl::DateTime agora = rtl::now();
        int h, mi, se, ms;
        agora.decodeTime(h, mi, se, ms);
        return rtl::DateTime(agora.dateOnly().value + (h * 3600 + mi * 60 + se) / 86400.0);
    }
    std::string user() const override { return user_; }
    void setUser(const std::string& name, long long uid) override {
        user_ = upper(name);
        uid_ = uid;
    }
    const std::vector<std::string>& sessionSetup() const override { return setup_; }
    sqlite3* handle() const { return db_; }
    void* nativeHandle() const override { return db_; }

    long long execute(const std::string& sql, data::Params& params, data::ResultSet* out) override;
    std::string engineText(const std::string& sql) override { return translation(sql)->sql; }

    // ---- plsql::Host ----
    // "PKG.FN@LINK": the routine of the linked database (the same stand-in's).
    bool hasRoutine(const std::string& name) const override { return findRoutine(dialect::splitLink(name).first) != nullptr; }
    data::Value callRoutine(const std::string& name, std::vector<plsql::RoutineArg>& args) override;

    /// @name Database links
    // The links attached on the handle follow the workstation's (data/Links.h): attached when
    // the session opens and again whenever they change, outside a transaction (the engine
    // attaches no file inside one). A link's file is never created: it must be a database.
    // Inside a transaction the statements are translated again, and one that names a link given
    // another address meanwhile is refused until the transaction ends (linkSchema).
    void refreshLinks() {
        const auto version = data::databaseLinksVersion();
        if (version == linksSeen_) return;
        if (writing()) {
            if (linksForgotten_ != version) forgetTranslations();
            linksForgotten_ = version;
            return;
        }
        for (const auto& [l, at] : attached_)
            if (at.schema != "main") quiet(("DETACH DATABASE \"" + l + "\"").c_str());
        attached_.clear();
        closeLinkSequences();
        forgetTranslations();
        linksSeen_ = version;
        for (const auto& l : data::databaseLinks()) {
            std::string why;
            attachLink(l, why);   // one that cannot be opened now is tried again when a statement names it
        }
    }
    // The schema a link's database is attached under ("\"MASTER\""; "main" for a link that
    // leads back to the session's own file).
    std::string linkSchema(const std::string& link) {
        auto l = data::databaseLink(link);
        if (!l) throw errors::linkNotConfigured(link, translating_);
        auto it = attached_.find(link);
        if (it != attached_.end() && it->second.address != l->address)
            throw errors::linkMoved(link, l->address, translating_);
        if (it == attached_.end()) {
            std::string why;
            if (!attachLink(*l, why)) throw errors::linkUnreachable(link, l->address, translating_, why);
            it = attached_.find(link);
        }
        return it->second.schema;
    }
    // Runs `f` as the linked database's routine: its statements name that database's objects.
    template <class F>
    auto underLink(const std::string& link, F f) -> decltype(f()) {
        linkSchema(link);
        struct Restore {
            std::string& at;
            std::string was;
            ~Restore() { at = was; }
        } restore{link_, link_};
        link_ = link;
        return f();
    }
    // A transaction that an error ended cannot be committed: the caller learns that nothing
    // of it was saved.
    void commit() override {
        explicit_ = false;
        if (lost_) {
            std::string why = lostText_;
            lost_ = false;
            undoWrite();
            endPrivateCopies(true);
            fail("ORA-02091", "transação desfeita por um erro anterior; nada dela foi gravado (" + why + ")", "COMMIT");
        }
        if (!writing()) {
            writeOpen_ = false;
            committed();
            return;
        }
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            data::DatabaseError e = sqliteError(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_), "COMMIT");
            if (writing()) {
                explicit_ = true;   // still open: the caller may try again or roll back
                throw e;
            }
            writeOpen_ = false;
            keepSequences();
            endPrivateCopies(true);
            std::string m = e.what();
            fail(e.code(), dialect::errors::lostTransaction(m.substr(m.find(": ") + 2)), "COMMIT");
        }
        writeOpen_ = false;
        seqTouched_.clear();
        committed();
    }
    void rollback() override {
        explicit_ = false;
        lost_ = false;
        undoWrite();
        endPrivateCopies(true);
    }

    // The changes of a session open a transaction of their own, until commit or rollback;
    // startTransaction makes it one the caller started (what inTransaction reports, and a
    // transaction an error ended, until the caller ends it too).
    void startTransaction() { explicit_ = true; }
    bool inTransaction() const { return explicit_ || lost_; }
    bool transactionActive() const { return inTransaction() || writing(); }
    bool changesHeld() const { return writing(); }

    const std::string& uri() const { return uri_; }
    void copySetupFrom(const SessionImpl& other) {
        routines_ = other.routines_;
        for (const auto& [k, r] : routines_)
            if (r.table) registerPipe(k);
        for (const auto& s : other.setup_) {
            exec(s);
            setup_.push_back(s);
        }
        deleteOnCommit_ = other.deleteOnCommit_;
        if (other.statisticsOut_) keepStatisticsOut();
    }

    /// @name Planner statistics
    // The file's planner statistics kept out of the session's plans: dropped now (on a connection
    // of their own, so that every session of the file reads its schema again without them) and
    // again before the next statement whenever the schema changed since and brought some (another
    // program's ANALYZE: the engine reloads the statistics with the schema it reads again).
    void keepStatisticsOut() {
        const char* file = sqlite3_db_filename(db_, "main");
        if (!file || !*file) return;   // a database in memory: nobody else writes into it
        statisticsOut_ = true;
        schemaSeen_ = -1;
        // the shared memory is looked at only for a file in WAL mode (elsewhere it would be made)
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA main.journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            statisticsWal_ = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "wal";
        sqlite3_finalize(st);
        statisticsStillOut();
    }

private:
    friend void sessionFunction(sqlite3_context*, int, sqlite3_value**);

    std::string stateKey(const std::string& key) const { return link_.empty() ? key : "@" + link_ + "|" + key; }

    // Attaches the link's file under its name; false (and why) when it is no database that
    // can be opened for writing.
    bool attachLink(const data::DatabaseLink& l, std::string& why) {
        if (!data::validLinkName(l.name)) {
            why = "nome de ligação inválido";
            return false;
        }
        if (isAttached(l.name)) {
            // attached for another address (its detach refused): the old file is never read for it
            const char* file = sqlite3_db_filename(db_, l.name.c_str());
            if (!file || !*file || !sameFile(l.address, file)) {
                why = "o arquivo anterior da ligação ainda está anexado a esta sessão";
                return false;
            }
            attached_[l.name] = {"\"" + l.name + "\"", l.address};
            return true;
        }
        sqlite3* probe = nullptr;
        int rc = sqlite3_open_v2(l.address.c_str(), &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(probe, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            why = probe ? sqlite3_errmsg(probe) : "cannot open";
            sqlite3_close_v2(probe);
            return false;
        }
        const char* mine = sqlite3_db_filename(db_, "main");
        const char* theirs = sqlite3_db_filename(probe, "main");
        const bool loopback = (mine && theirs && *mine && std::strcmp(mine, theirs) == 0) || sameFile(l.address, mine);
        sqlite3_close_v2(probe);
        if (loopback) {
            attached_[l.name] = {"main", l.address};   // a link that leads back to this database
            return true;
        }
        if (writing()) {
            why = "a ligação se abre fora de uma transação: confirme ou desfaça o trabalho em andamento e repita";
            return false;
        }
        sqlite3_stmt* st = nullptr;
        const std::string attach = "ATTACH DATABASE ?1 AS \"" + l.name + "\"";
        rc = sqlite3_prepare_v2(db_, attach.c_str(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, l.address.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
        }
        if (rc != SQLITE_OK) why = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) return false;
        attached_[l.name] = {"\"" + l.name + "\"", l.address};
        return true;
    }
    static bool sameFile(const std::string& a, const char* b) {
        struct stat x {}, y {};
        return b && *b && ::stat(a.c_str(), &x) == 0 && ::stat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
    }
    bool isAttached(const std::string& name) {
        sqlite3_stmt* st = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(db_, "SELECT 1 FROM pragma_database_list WHERE name = ?1 COLLATE NOCASE", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
        return found;
    }
    // Before a statement outside a transaction: the schema as it was at the last look, or the
    // statistics it now holds dropped (tried again at the next statement when another session
    // writes meanwhile).
    void statisticsStillOut() {
        if (writing()) return;
        // nothing committed into the file since the last look: the schema is the same
        std::array<unsigned char, 48> header;
        const bool mapped = walHeader(header);
        if (mapped && header == walSeen_ && schemaSeen_ >= 0) return;
        if (mapped) walSeen_ = header;
        if (!schemaVersion_ && sqlite3_prepare_v2(db_, "PRAGMA main.schema_version", -1, &schemaVersion_, nullptr) != SQLITE_OK)
            return;
        const long long version = sqlite3_step(schemaVersion_) == SQLITE_ROW ? sqlite3_column_int64(schemaVersion_, 0) : -1;
        sqlite3_reset(schemaVersion_);
        if (version < 0 || version == schemaSeen_) return;
        // a schema this session read without them (its first look, or the one after a drop)
        if (schemaSeen_ < 0 && !hasTable("sqlite_stat1") && !hasTable("sqlite_stat4")) {
            schemaSeen_ = version;
            return;
        }
        // looked at and dropped on a connection of its own: this session reads the schema again
        // once, at its statement, without them
        sqlite3* other = nullptr;
        if (sqlite3_open_v2(sqlite3_db_filename(db_, "main"), &other, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(other, 200);
            sqlite3_stmt* st = nullptr;
            bool some = true;
            if (sqlite3_prepare_v2(other, "SELECT 1 FROM sqlite_master WHERE name IN ('sqlite_stat1', 'sqlite_stat4')", -1, &st,
                                   nullptr) == SQLITE_OK)
                some = sqlite3_step(st) != SQLITE_DONE;
            sqlite3_finalize(st);
            // nothing to keep through a power cut (a drop lost is made again): no wait for the disk;
            // then the file's log copied into it, so that the reads ahead look nothing up there
            if (!some) schemaSeen_ = version;
            else if (sqlite3_exec(other, "PRAGMA synchronous = NORMAL; DROP TABLE IF EXISTS sqlite_stat1; DROP TABLE IF "
                                         "EXISTS sqlite_stat4; PRAGMA wal_checkpoint(PASSIVE)",
                                  nullptr, nullptr, nullptr) == SQLITE_OK)
                schemaSeen_ = -1;   // changed again by the drop: looked at once more
        }
        sqlite3_close_v2(other);
    }

    // The wal-index header of a file in WAL mode (the first 48 bytes of its shared memory, which
    // every commit into the file changes), read as it is without a lock: a torn read only makes
    // the caller look at the schema once more. False when there is none to read.
    bool walHeader(std::array<unsigned char, 48>& out) {
        if (!statisticsWal_) return false;
        sqlite3_file* f = nullptr;
        if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods ||
            f->pMethods->iVersion < 2 || !f->pMethods->xShmMap)
            return false;
        volatile void* region = nullptr;
        if (f->pMethods->xShmMap(f, 0, 32768, 0, &region) != SQLITE_OK || !region) return false;
        const volatile unsigned char* at = static_cast<const volatile unsigned char*>(region);
        for (size_t i = 0; i < out.size(); ++i) out[i] = at[i];
        return true;
    }

    void closeLinkSequences() {
        for (auto& [link, h] : linkSeqDb_) sqlite3_close_v2(h.db);
        linkSeqDb_.clear();
    }

    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string m = err ? err : "error";
            sqlite3_free(err);
            throwSqlite(sqlite3_extended_errcode(db_), m, sql);
        }
    }

    // Runs SQL whose failure means nothing (a savepoint already released).
    void quiet(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    // The tables of a file that an older build made get the constraints of their columns'
    // types (and a SYSDATE default its stock form): their stored definitions are rewritten in
    // place, which leaves the rows and the file's format as they are (rows that break a limit
    // stay, and PRAGMA integrity_check names their tables). A file that cannot be written, or
    // whose write lock another session holds, keeps working without them until it can.
    void addColumnChecks() {
        std::vector<std::pair<std::string, std::string>> changes;   // table, new definition
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT name, sql FROM main.sqlite_master WHERE type = 'table' AND sql IS NOT NULL "
                                    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                               -1, &st, nullptr) != SQLITE_OK)
            return;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            std::string checked = withColumnChecks(name, sql);
            if (!checked.empty() && sameColumns(name, checked)) changes.emplace_back(name, std::move(checked));
        }
        sqlite3_finalize(st);
        if (!changes.empty()) rewriteDefinitions(changes, false);
    }

    // CREATE TABLE of a table that is there: a column the definition now declares wider (a
    // text of more characters, a number of more digits) is widened in the file.
    void widenTable(const std::string& sql) {
        if (sql.rfind("CREATE TABLE ", 0) != 0) return;
        size_t a = 13, e = sql.find_first_of(" (", a);
        const std::string name = sql.substr(a, e - a);
        const std::string stored = storedSql("table", name);
        if (stored.empty()) return;
        std::string widened = withColumnChecks(name, stored, sql);
        if (!widened.empty() && sameColumns(name, widened)) rewriteDefinitions({{name, widened}}, true);
    }

    std::string storedSql(const char* type, const std::string& name) {
        sqlite3_stmt* st = nullptr;
        std::string text;
        if (sqlite3_prepare_v2(db_, "SELECT sql FROM main.sqlite_master WHERE type = ?1 AND name = ?2", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, type, -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                if (const unsigned char* t = sqlite3_column_text(st, 0)) text = reinterpret_cast<const char*>(t);
        }
        sqlite3_finalize(st);
        return text;
    }

    // Writes the tables' definitions into the file's schema, all or none; `wait` for another
    // session's write lock, or give up at once.
    void rewriteDefinitions(const std::vector<std::pair<std::string, std::string>>& changes, bool wait) {
        if (writing()) return;
        if (!wait) sqlite3_busy_handler(db_, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        bool begun = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        bool done = false;
        if (begun && sqlite3_prepare_v2(db_, "PRAGMA main.schema_version", -1, &st, nullptr) == SQLITE_OK) {
            long long version = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
            sqlite3_finalize(st);
            quiet("PRAGMA writable_schema = ON");
            done = version >= 0 &&
                   sqlite3_prepare_v2(db_, "UPDATE main.sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2", -1,
                                      &st, nullptr) == SQLITE_OK;
            for (const auto& [name, sql] : changes) {
                if (!done) break;
                sqlite3_bind_text(st, 1, sql.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
                done = sqlite3_step(st) == SQLITE_DONE;
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            const std::string bump = "PRAGMA main.schema_version = " + std::to_string(version + 1);
            done = done && sqlite3_exec(db_, bump.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
            quiet("PRAGMA writable_schema = OFF");
        }
        if (begun) quiet(done ? "COMMIT" : "ROLLBACK");
        if (!wait) sqlite3_busy_handler(db_, waitForLock, &wait_);
        columnTypes_.clear();
    }

    // How SQLite stores the values of a declared type.
    static std::string affinity(const std::string& declared) {
        const std::string d = upper(declared);
        if (d.find("INT") != std::string::npos) return "INTEGER";
        if (d.find("CHAR") != std::string::npos || d.find("CLOB") != std::string::npos || d.find("TEXT") != std::string::npos)
            return "TEXT";
        if (d.empty() || d.find("BLOB") != std::string::npos) return "BLOB";
        if (d.find("REAL") != std::string::npos || d.find("FLOA") != std::string::npos || d.find("DOUB") != std::string::npos)
            return "REAL";
        return "NUMERIC";
    }

    // Whether a table defined by `sql` has the columns (names, how they store values, keys)
    // and the key indexes of `table` as it is: a definition that could not read the file's
    // rows is never written into it.
    bool sameColumns(const std::string& table, const std::string& sql) {
        sqlite3* scratch = nullptr;
        if (sqlite3_open_v2(":memory:", &scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
            sqlite3_close(scratch);
            return false;
        }
        auto shape = [&](sqlite3* db) {
            std::string out;
            sqlite3_stmt* st = nullptr;
            const std::string q = "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1) ORDER BY cid";
            if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) != SQLITE_OK) return std::string("?");
            sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int i = 0; i < 4; ++i) {
                    const unsigned char* t = sqlite3_column_text(st, i);
                    std::string v = t ? reinterpret_cast<const char*>(t) : "";
                    out += (i == 1 ? affinity(v) : v) + "|";
                }
            sqlite3_finalize(st);
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 "
                                       "AND sql IS NULL", -1, &st, nullptr) != SQLITE_OK)
                return std::string("?");
            sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) out += std::to_string(sqlite3_column_int64(st, 0));
            sqlite3_finalize(st);
            return out;
        };
        bool same = sqlite3_exec(scratch, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        same = same && shape(scratch) == shape(db_) && shape(db_) != "?";
        sqlite3_close(scratch);
        return same;
    }

    bool hasTable(const char* name) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &st,
                               nullptr) != SQLITE_OK)
            throwSqlite(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_), "");
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throwSqlite(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_), "");
        return rc == SQLITE_ROW;
    }

    // A session-private table: its rows change without the database's write lock.
    bool isPrivateTable(const std::string& flat) {
        if (flat.empty()) return false;
        auto it = privateTables_.find(flat);
        if (it != privateTables_.end()) return it->second;
        sqlite3_stmt* st = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(db_, "SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                               -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, flat.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
        return privateTables_[flat] = found;
    }

    // ---- transactions ----------------------------------------------------------
    // Changes to shared tables run in a write transaction that takes the database's write
    // lock when it starts (waiting up to the busy timeout), so it never has to upgrade a
    // read; statements outside it read the last committed state.
    bool writing() const { return !sqlite3_get_autocommit(db_); }

    void beginWrite() {
        if (writing()) return;
        exec("BEGIN IMMEDIATE");
        quiet("SAVEPOINT BRENVO_TX");
        writeOpen_ = true;
        ++writeCount_;
    }

    // Rolls the write transaction back; sequence values it handed out stay used.
    void undoWrite() {
        writeOpen_ = false;
        if (!writing()) return;
        if (!seqTouched_.empty() && sqlite3_exec(db_, "ROLLBACK TO BRENVO_TX", nullptr, nullptr, nullptr) == SQLITE_OK) {
            keepSequences();
            if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
                seqTouched_.clear();
                return;
            }
        }
        quiet("ROLLBACK");
        keepSequences();
        seqTouched_.clear();
    }

    // Sequences moved in this session stay past every value handed out, whatever was undone.
    void keepSequences() {
        for (const auto& [touched, next] : seqTouched_) {
            auto [key, link] = dialect::splitLink(touched);
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db_,
                                   ("UPDATE " + sequenceTable(link) + " SET NEXT_VALUE = CASE WHEN INCREMENT_BY < 0 "
                                    "THEN MIN(NEXT_VALUE, ?2) ELSE MAX(NEXT_VALUE, ?2) END WHERE NAME = ?1").c_str(),
                                   -1, &st, nullptr) != SQLITE_OK)
                continue;
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 2, next);
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
    }

    // Rows of session-private tables change outside the write transaction (they need no
    // lock); a copy taken before their first change in a transaction brings them back on
    // rollback.
    std::vector<std::string> privateTableNames() {
        std::vector<std::string> names;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT name FROM temp.sqlite_master WHERE type = 'table' "
                                    "AND name NOT LIKE 'BRENVO\\_UNDO\\_%' ESCAPE '\\'",
                               -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return names;
    }
    static std::string undoName(const std::string& table) { return "temp.\"BRENVO_UNDO_" + table + "\""; }

    void savePrivateTables() {
        if (privateSaved_) return;
        for (const auto& t : privateTableNames()) {
            exec("DROP TABLE IF EXISTS " + undoName(t));
            exec("CREATE TEMP TABLE \"BRENVO_UNDO_" + t + "\" AS SELECT * FROM temp.\"" + t + "\"");
        }
        privateSaved_ = true;
    }

    void endPrivateCopies(bool restore) {
        if (!privateSaved_) return;
        privateSaved_ = false;
        for (const auto& t : privateTableNames()) {
            if (restore) {
                quiet(("DELETE FROM temp.\"" + t + "\"").c_str());
                quiet(("INSERT INTO temp.\"" + t + "\" SELECT * FROM " + undoName(t) + " ORDER BY rowid").c_str());
            }
            quiet(("DROP TABLE IF EXISTS " + undoName(t)).c_str());
        }
    }

    // What a commit ends besides the write transaction: the copies of the session-private
    // tables, and the rows of those declared ON COMMIT DELETE ROWS.
    void committed() {
        endPrivateCopies(false);
        for (const auto& t : deleteOnCommit_) exec("DELETE FROM " + t);
    }

    // An error that made SQLite roll the whole write transaction back.
    void noteLoss(const std::string& why) {
        if (!writeOpen_ || writing()) return;
        writeOpen_ = false;
        lost_ = true;
        lostText_ = why;
        keepSequences();
        seqTouched_.clear();
    }

    std::string resolve(const std::string& name) const {
        // "PKG.FN" -> the one registered "<schema>.PKG.FN"
        std::string found;
        std::string suffix = "." + name;
        for (const auto& [k, v] : routines_)
            if (k.size() > suffix.size() && k.compare(k.size() - suffix.size(), suffix.size(), suffix) == 0) {
                if (!found.empty()) return "";
                found = k;
            }
        return found;
    }

    // Translations (and the result columns worked out from them) made before are not used again.
    void forgetTranslations() {
        translations_.clear();
        ++generation_;
    }

    std::shared_ptr<const Translation> translation(const std::string& sql) {
        // under a linked database's routine the same text names that database's objects
        const std::string key = link_.empty() ? sql : "@" + link_ + "\n" + sql;
        auto it = translations_.find(key);
        if (it != translations_.end()) return it->second;
        struct Translating {
            std::string& text;
            ~Translating() { text.clear(); }
        } translating{translating_};
        translating_ = sql;
        TranslateContext ctx;
        ctx.linkSchema = [this](const std::string& link) { return linkSchema(link); };
        ctx.defaultLink = link_;
        ctx.isPrivate = [this](const std::string& flat) { return isPrivateTable(flat); };
        ctx.isRoutine = [this](const std::string& q) { return routines_.count(q) > 0; };
        ctx.resolveRoutine = [this](const std::string& q) { return resolve(q); };
        ctx.columnType = [this](const std::string& t, const std::string& c) { return columnType(t, c); };
        ctx.sysdateDefaults = [this](const std::string& t) {
            columnType(t, "");
            return sysdateColumns_[t];
        };
        Translation tr = translate(sql, ctx);
        for (const auto& name : tr.routines)
            if (const Routine* r = findRoutine(name); r && r->writes) tr.callsWriter = true;
        // the kinds of the columns that turn to text
        for (size_t k = 0; k < tr.typeProbes.size(); ++k) {
            bool date = false, whole = false, other = false, texto = false;
            for (const auto& t : tr.typeProbes[k].tables) {
                const std::string type = columnType(t, tr.typeProbes[k].column);
                if (type.empty()) continue;
                auto l = limitsOf(type);
                if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
                    type.find("TEXT") != std::string::npos)
                    texto = true;
                if (type.rfind("DATE", 0) == 0) date = true;
                else if (l && l->precision && !l->scale) whole = true;
                else other = true;
            }
            std::string mark = "'@@T" + std::to_string(k) + "@@'";
            for (size_t p = tr.sql.find(mark); p != std::string::npos; p = tr.sql.find(mark, p))
                tr.sql.replace(p, mark.size(), date ? "'D'" : "'N'");
            // TO_CHAR(col)
            const std::string open = "@@C" + std::to_string(k) + "(@@", close = "@@C" + std::to_string(k) + ")@@";
            for (size_t a = tr.sql.find(open); a != std::string::npos; a = tr.sql.find(open, a)) {
                size_t e = tr.sql.find(close, a);
                if (e == std::string::npos) break;
                const std::string arg = tr.sql.substr(a + open.size(), e - a - open.size());
                const std::string text = whole && !date && !other ? "CAST(" + arg + " AS TEXT)"
                                                                  : "brenvo_to_char(" + arg + (date ? ", 'D')" : ", 'N')");
                tr.sql.replace(a, e + close.size() - a, text);
            }
            // a column where Oracle takes a text (Translate.cpp, asText)
            const std::string from = "@@X" + std::to_string(k) + "(@@", to = "@@X" + std::to_string(k) + ")@@";
            for (size_t a = tr.sql.find(from); a != std::string::npos; a = tr.sql.find(from, a)) {
                size_t e = tr.sql.find(to, a);
                if (e == std::string::npos) break;
                const std::string arg = tr.sql.substr(a + from.size(), e - a - from.size());
                const std::string text = date ? "brenvo_as_text(" + arg + ", 'D')" : other && !texto ? "brenvo_as_text(" + arg + ")" : arg;
                tr.sql.replace(a, e + to.size() - a, text);
            }
        }
        auto t = std::make_shared<const Translation>(std::move(tr));
        if (translations_.size() > 2000) forgetTranslations();
        translations_[key] = t;
        return t;
    }

    [[noreturn]] void throwSqlite(int code, const std::string& msg, const std::string& stmt) {
        if (pending_) {
            auto p = pending_;
            pending_ = nullptr;
            try {
                std::rethrow_exception(p);
            } catch (const data::DatabaseError& e) {
                std::string m = e.what();
                auto colon = m.find(": ");
                throw data::DatabaseError(e.code(), colon == std::string::npos ? m : m.substr(colon + 2),
                                          e.statement().empty() ? stmt : e.statement());
            }
        }
        data::DatabaseError e = sqliteError(code, msg, stmt);
        noteLoss(e.what());
        throw e;
    }

    CachedStmt* acquire(const std::string& text, const std::string& orig) {
        if (cache_.size() > 1000 && !cache_.count(text)) trimCache();
        auto& list = cache_[text];
        for (auto& c : list)
            if (!c.busy) {
                c.busy = true;
                c.used = ++uses_;
                return &c;
            }
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db_, text.c_str(), int(text.size()), &st, &tail) != SQLITE_OK)
            throwSqlite(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_), orig);
        if (!st) throw dialect::errors::invalidStatement(orig);
        while (tail && *tail && std::isspace(static_cast<unsigned char>(*tail))) ++tail;
        if (tail && *tail) {
            sqlite3_finalize(st);
            fail("ORA-00933", "SQL command not properly ended", orig);
        }
        list.push_back({st, true});
        list.back().used = ++uses_;
        return &list.back();
    }

    // Drops the older half of the prepared statements that are not running: those in use
    // again and again stay (preparing a statement that writes a table with many columns costs
    // more than running it).
    void trimCache() {
        std::vector<unsigned long long> idle;
        for (const auto& [text, list] : cache_)
            for (const auto& c : list)
                if (!c.busy) idle.push_back(c.used);
        if (idle.empty()) return;
        auto middle = idle.begin() + long(idle.size() / 2);
        std::nth_element(idle.begin(), middle, idle.end());
        const unsigned long long cutoff = *middle;
        for (auto it = cache_.begin(); it != cache_.end();) {
            auto& list = it->second;
            for (auto c = list.begin(); c != list.end();) {
                if (c->busy || c->used > cutoff) {
                    ++c;
                } else {
                    sqlite3_finalize(c->stmt);
                    c = list.erase(c);
                }
            }
            it = list.empty() ? cache_.erase(it) : std::next(it);
        }
    }

    void bindAll(sqlite3_stmt* st, data::Params& params, const std::string& orig) {
        int n = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= n; ++i) {
            const char* nm = sqlite3_bind_parameter_name(st, i);
            if (!nm) fail("ORA-01008", "not all variables bound", orig);
            auto it = params.find(nm + 1);
            if (it == params.end()) fail("ORA-01008", "not all variables bound (" + std::string(nm) + ")", orig);
            const data::Value& v = it->second.value;
            switch (v.type()) {
            case data::ValueType::Null: sqlite3_bind_null(st, i); break;
            case data::ValueType::Integer: sqlite3_bind_int64(st, i, v.integer()); break;
            case data::ValueType::Float: sqlite3_bind_double(st, i, v.floating()); break;
            case data::ValueType::String:
                if (v.string().empty()) sqlite3_bind_null(st, i);   // '' is NULL
                else sqlite3_bind_text(st, i, v.string().data(), int(v.string().size()), SQLITE_TRANSIENT);
                break;
            case data::ValueType::DateTime: sqlite3_bind_double(st, i, v.dateTime().value); break;
            case data::ValueType::Blob:
                sqlite3_bind_blob(st, i, v.blob().data(), int(v.blob().size()), SQLITE_TRANSIENT);
                break;
            }
        }
    }

    long long runStatement(const Translation& tr, const std::string& orig, data::Params& params,
                           data::ResultSet* out) {
        // A query whose routine writes takes the lock before it reads (a read under way cannot
        // wait for the lock: it would fail at once beside another session's write); when the
        // routine wrote nothing after all, the lock is let go again.
        const bool forWriter = tr.kind == StatementKind::Query && tr.callsWriter && !tr.forUpdate && !writing();
        const auto writesBefore = forWriter ? std::make_pair(writeCount_ + 1, sqlite3_total_changes64(db_))
                                            : std::make_pair(0ull, sqlite3_int64(0));
        if (tr.kind == StatementKind::Dml && isPrivateTable(tr.target)) {
            if (!writing()) savePrivateTables();
        } else if (tr.forUpdate || tr.kind == StatementKind::Dml || forWriter) {
            try {
                beginWrite();
            } catch (const data::DatabaseError& e) {
                std::string m = e.what();
                throw data::DatabaseError(e.code(), m.substr(m.find(": ") + 2), orig);
            }
        }
        CachedStmt* cs = acquire(tr.sql, orig);
        sqlite3_stmt* st = cs->stmt;
        struct Release {
            CachedStmt* cs;
            SessionImpl* s;
            ~Release() {
                sqlite3_reset(cs->stmt);
                sqlite3_clear_bindings(cs->stmt);
                cs->busy = false;
                s->rownum_.pop_back();
            }
        };
        rownum_.emplace_back(size_t(tr.rownumSlots), 0);
        Release rel{cs, this};
        bool textBound = false;
        for (const auto& t : tr.bindTargets) {
            auto it = params.find(t.bind);
            if (it != params.end() && it->second.value.type() == data::ValueType::String) textBound = true;
        }
        bool rounds = false;
        for (const auto& r : tr.roundedBinds) {
            auto it = params.find(r.bind);
            if (it == params.end() || it->second.value.type() != data::ValueType::Float) continue;
            const double v = it->second.value.floating();
            if (std::isfinite(v) && roundHalfUp(v, r.scale) != v) rounds = true;
        }
        if (textBound || rounds) {
            data::Params converted = textBound ? convertForColumns(tr, params, orig) : params;
            // what a NUMBER(p, s) column stores
            for (const auto& r : tr.roundedBinds) {
                auto it = converted.find(r.bind);
                if (it == converted.end() || it->second.value.type() != data::ValueType::Float) continue;
                const double v = it->second.value.floating(), rounded = roundHalfUp(v, r.scale);
                if (rounded == v || !std::isfinite(v)) continue;
                if (r.scale == 0 && std::fabs(rounded) < 9e15) it->second.value = (long long)rounded;
                else it->second.value = rounded;
            }
            bindAll(st, converted, orig);
        } else {
            bindAll(st, params, orig);
        }
        int cols = sqlite3_column_count(st);
        if (out) {
            if (cs->of != &tr || cs->generation != generation_ || int(cs->columns.size()) != cols) {
                cs->columns.clear();
                for (int i = 0; i < cols; ++i) {
                    data::Column c = columnOf(sqlite3_column_name(st, i), sqlite3_column_decltype(st, i));
                    if (c.name == "rowid") c.name = "ROWID";
                    if (c.type == data::ValueType::Null && size_t(i) < tr.dateColumns.size() && tr.dateColumns[size_t(i)])
                        c.type = data::ValueType::DateTime;
                    if (c.type == data::ValueType::Null && !tr.starDates.empty() && tr.starDates.count(upper(c.name)))
                        c.type = data::ValueType::DateTime;
                    if (c.type == data::ValueType::Null && size_t(i) < tr.columnSources.size() &&
                        !tr.columnSources[size_t(i)].column.empty()) {
                        const auto& src = tr.columnSources[size_t(i)];
                        for (const auto& t : src.tables)
                            if (columnType(t, src.column).rfind("DATE", 0) == 0) c.type = data::ValueType::DateTime;
                    }
                    cs->columns.push_back(c);
                }
                cs->of = &tr;
                cs->generation = generation_;
            }
            out->columns = cs->columns;
            out->rows.clear();
        }
        long long rows = 0;
        std::vector<data::Value> streamed;
        data::PackedRow::Builder packer;
        for (;;) {
            int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                ++rows;
                if (out && out->onPackedRow) {
                    packRow(st, out->columns, packer);
                    data::PackedRow row = packer.finish(out->store);
                    out->onPackedRow(row);
                } else if (out && out->onRow) {
                    readRow(st, out->columns, streamed);
                    out->onRow(streamed);
                } else if (out) {
                    out->rows.push_back(readRow(st, out->columns));
                }
                continue;
            }
            if (rc == SQLITE_DONE) break;
            throwSqlite(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_), orig);
        }
        if (forWriter && writing() && writeCount_ == writesBefore.first &&
            sqlite3_total_changes64(db_) == writesBefore.second)
            undoWrite();
        if (cols == 0 || tr.kind == StatementKind::Dml) return sqlite3_changes(db_);
        return rows;
    }

    // A view's columns computed as dates (SQLite keeps no type for them).
    void noteViewDates(const Translation& tr) {
        sqlite3_stmt* st = nullptr;
        std::string q = "SELECT * FROM \"" + tr.name + "\"";
        if (sqlite3_prepare_v2(db_, q.c_str(), -1, &st, nullptr) != SQLITE_OK) return;
        auto& dates = viewDates_[tr.name];
        dates.clear();
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            if (sqlite3_column_decltype(st, i)) continue;
            bool date = size_t(i) < tr.dateColumns.size() && tr.dateColumns[size_t(i)];
            if (!date && size_t(i) < tr.columnSources.size())
                for (const auto& t : tr.columnSources[size_t(i)].tables)
                    if (columnType(t, tr.columnSources[size_t(i)].column).rfind("DATE", 0) == 0) date = true;
            if (date) dates.insert(upper(sqlite3_column_name(st, i)));
        }
        sqlite3_finalize(st);
    }

    // Declared type of a column ("DATE", "NUMBER(10,2)"), "" when unknown.
    std::string columnType(const std::string& table, const std::string& column) {
        auto v = viewDates_.find(table);
        if (v != viewDates_.end() && v->second.count(upper(column))) return "DATE";
        auto& cols = columnTypes_[table];
        if (cols.empty()) {
            sqlite3_stmt* st = nullptr;
            // a linked database's table ("MASTER.KALDO_VEN__PEDIDO"): its attached schema's
            const std::string link = linkOfTable(table);
            std::string q = link.empty() ? "PRAGMA table_info(\"" + table + "\")"
                                         : "PRAGMA \"" + link + "\".table_info(\"" + tableOfLinked(table) + "\")";
            if (sqlite3_prepare_v2(db_, q.c_str(), -1, &st, nullptr) == SQLITE_OK) {
                auto& clock = sysdateColumns_[table];
                clock.clear();
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const char* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                    const char* d = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
                    cols[upper(n ? n : "")] = upper(t ? t : "");
                    if (d && sameText(d, kStockSysdate)) clock.push_back(upper(n ? n : ""));
                }
            }
            sqlite3_finalize(st);
            if (cols.empty()) cols[""] = "";   // no such table: not asked again
        }
        auto it = cols.find(upper(column));
        return it == cols.end() ? "" : it->second;
    }

    // Text bound into a DATE or NUMBER column is read as the session's NLS formats read it.
    data::Params convertForColumns(const Translation& tr, const data::Params& params, const std::string& orig) {
        data::Params out = params;
        std::map<std::string, int> comoAlvo;
        for (const auto& t : tr.bindTargets) ++comoAlvo[t.bind];
        for (const auto& t : tr.bindTargets) {
            auto it = out.find(t.bind);
            if (it == out.end() || it->second.value.type() != data::ValueType::String || it->second.value.string().empty())
                continue;
            std::string type;
            for (const auto& table : t.tables) {
                type = columnType(table, t.column);
                if (!type.empty()) break;
            }
            auto usos = tr.bindUses.find(t.bind);
            bool tambemTexto = usos != tr.bindUses.end() && usos->second > comoAlvo[t.bind];
            if (tambemTexto && type.rfind("DATE", 0) != 0) continue;
            const std::string text = it->second.value.string();
            try {
                if (type.rfind("DATE", 0) == 0) it->second.value = rtl::DateTime(parseDate(text, ""));
                else if (type.rfind("NUMBER", 0) == 0 || type.rfind("INTEGER", 0) == 0 || type.rfind("FLOAT", 0) == 0) {
                    double v = parseNumber(text, "");
                    if (v == std::floor(v) && std::fabs(v) < 9e15) it->second.value = (long long)v;
                    else it->second.value = v;
                }
            } catch (const data::DatabaseError& e) {
                std::string m = e.what();
                throw data::DatabaseError(e.code(), m.substr(m.find(": ") + 2), orig);
            }
        }
        return out;
    }

    static std::vector<data::Value> readRow(sqlite3_stmt* st, const std::vector<data::Column>& cols) {
        std::vector<data::Value> row;
        readRow(st, cols, row);
        return row;
    }
    // Each cell of the current row, by its stored kind and the column's type, to `sink`.
    // The cells are read as values under the connection's lock, taken here once for the
    // row instead of once for every call (a column's value may be read only while it is held).
    template <class Sink>
    static void readCells(sqlite3_stmt* st, const std::vector<data::Column>& cols, Sink&& sink) {
        struct Locked {
            sqlite3_mutex* m;
            explicit Locked(sqlite3* db) : m(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(m); }
            ~Locked() { sqlite3_mutex_leave(m); }
        } lock(sqlite3_db_handle(st));
        for (int i = 0; i < int(cols.size()); ++i) {
            auto type = cols[size_t(i)].type;
            sqlite3_value* v = sqlite3_column_value(st, i);
            switch (sqlite3_value_type(v)) {
            case SQLITE_NULL: sink.null(i); break;
            case SQLITE_INTEGER:
                if (type == data::ValueType::DateTime) sink.date(i, double(sqlite3_value_int64(v)));
                else if (type == data::ValueType::Float) sink.floating(i, double(sqlite3_value_int64(v)));
                else sink.integer(i, (long long)sqlite3_value_int64(v));
                break;
            case SQLITE_FLOAT:
                if (type == data::ValueType::DateTime) sink.date(i, sqlite3_value_double(v));
                else sink.floating(i, sqlite3_value_double(v));
                break;
            case SQLITE_TEXT: {
                const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
                int n = sqlite3_value_bytes(v);
                if (!t && n) throw std::bad_alloc();
                if (n == 0) sink.null(i);
                else sink.text(i, std::string_view(t, size_t(n)));
                break;
            }
            default: {
                auto* b = static_cast<const std::uint8_t*>(sqlite3_value_blob(v));
                sink.blob(i, b, size_t(sqlite3_value_bytes(v)));
            }
            }
        }
    }

    // Into `row`, whose values (and the room of their texts) are used again.
    static void readRow(sqlite3_stmt* st, const std::vector<data::Column>& cols, std::vector<data::Value>& row) {
        row.resize(cols.size());
        struct {
            std::vector<data::Value>& row;
            void null(int i) { row[size_t(i)] = data::Value(); }
            void integer(int i, long long v) { row[size_t(i)] = v; }
            void floating(int i, double v) { row[size_t(i)] = v; }
            void date(int i, double v) { row[size_t(i)] = rtl::DateTime(v); }
            void text(int i, std::string_view t) { row[size_t(i)].setString(t); }
            void blob(int i, const std::uint8_t* b, size_t n) { row[size_t(i)] = data::Blob(b, b + n); }
        } sink{row};
        readCells(st, cols, sink);
    }

    // The same, packed as it is read.
    static void packRow(sqlite3_stmt* st, const std::vector<data::Column>& cols, data::PackedRow::Builder& row) {
        row.start(cols.size());
        struct {
            data::PackedRow::Builder& row;
            void null(int) { row.addNull(); }
            void integer(int, long long v) { row.addInteger(v); }
            void floating(int, double v) { row.addFloat(v); }
            void date(int, double v) { row.addDate(v); }
            void text(int, std::string_view t) { row.addText(t); }
            void blob(int, const std::uint8_t* b, size_t n) { row.addBlob(b, n); }
        } sink{row};
        readCells(st, cols, sink);
    }

    // A sequence of a linked database is named "SEQ@LINK" (or its name alone, under that
    // database's routine): it moves in that database's sequence table.
    long long nextval(const std::string& nameIn, bool next) {
        auto [name, link] = dialect::splitLink(nameIn);
        if (link.empty()) link = link_;
        if (!link.empty()) linkSchema(link);
        std::string key = seqKey(name, link);
        const std::string touched = link.empty() ? key : key + "@" + link;
        if (!next) {
            auto it = currval_.find(touched);
            if (it == currval_.end())
                fail("ORA-08002", "sequence " + key + ".CURRVAL is not yet defined in this session");
            return it->second;
        }
        // Outside a write transaction a file's sequence moves on a connection of its own, in
        // a transaction as short as the statement; inside one it moves with the transaction
        // and is kept past its values if the transaction is undone.
        long long v = sharedFile_ && !writing() ? autonomousNext(key, link) : localNext(key, link);
        currval_[touched] = v;
        return v;
    }

    // The sequence table of the session's database ("" link) or of a linked one.
    std::string sequenceTable(const std::string& link) {
        return link.empty() ? "BRENVO_SEQUENCE" : linkSchema(link) + ".BRENVO_SEQUENCE";
    }

    // Reads and moves a sequence on `db`, whose write lock the caller holds or takes here.
    static long long moveSequence(sqlite3* db, const std::string& key, long long& inc, const std::string& table) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, ("SELECT NEXT_VALUE, INCREMENT_BY FROM " + table + " WHERE NAME = ?1").c_str(), -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        int rc = sqlite3_step(st);
        bool found = rc == SQLITE_ROW;
        long long v = found ? sqlite3_column_int64(st, 0) : 0;
        inc = found ? sqlite3_column_int64(st, 1) : 1;
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw sqliteError(sqlite3_extended_errcode(db), sqlite3_errmsg(db), "SELECT " + key + ".NEXTVAL FROM DUAL");
        if (!found) fail("ORA-02289", "sequence does not exist (" + key + ")");
        sqlite3_prepare_v2(db, ("UPDATE " + table + " SET NEXT_VALUE = ?2 WHERE NAME = ?1").c_str(), -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, v + inc);
        rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw sqliteError(sqlite3_extended_errcode(db), sqlite3_errmsg(db), "SELECT " + key + ".NEXTVAL FROM DUAL");
        return v;
    }

    long long localNext(const std::string& key, const std::string& link) {
        long long inc = 1;
        long long v;
        try {
            v = moveSequence(db_, key, inc, sequenceTable(link));
        } catch (const data::DatabaseError& e) {
            noteLoss(e.what());
            throw;
        }
        seqTouched_[link.empty() ? key : key + "@" + link] = v + inc;
        return v;
    }

    long long autonomousNext(const std::string& key, const std::string& link) {
        sqlite3** handle = &seqDb_;
        LockWait* wait = &seqWait_;
        std::string file = sqlite3_db_filename(db_, "main");
        if (!link.empty()) {
            auto& h = linkSeqDb_[link];
            handle = &h.db;
            wait = &h.wait;
            const std::string schema = linkSchema(link);
            const char* f = sqlite3_db_filename(db_, schema == "main" ? "main" : link.c_str());
            file = f ? f : "";
        }
        if (!*handle) {
            if (sqlite3_open_v2(file.c_str(), handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
                std::string m = *handle ? sqlite3_errmsg(*handle) : "cannot open";
                sqlite3_close_v2(*handle);
                *handle = nullptr;
                fail("ORA-01031", "sem permissão para gravar no arquivo da base de dados (" + m + ")");
            }
            prepareHandle(*handle, *wait);
        }
        sqlite3* h = *handle;
        auto run = [&](const char* sql) {
            if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
                throw sqliteError(sqlite3_extended_errcode(h), sqlite3_errmsg(h), "SELECT " + key + ".NEXTVAL FROM DUAL");
        };
        run("BEGIN IMMEDIATE");
        try {
            long long inc = 1;
            long long v = moveSequence(h, key, inc, "BRENVO_SEQUENCE");
            run("COMMIT");
            return v;
        } catch (...) {
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::string seqKey(const std::string& nameIn, const std::string& link = {}) {
        std::string name = upper(nameIn);
        if (name.find('.') != std::string::npos) return name;
        // an unqualified name: the one sequence of that name in any schema
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_,
                           ("SELECT NAME FROM " + sequenceTable(link) + " WHERE NAME = ?1 OR NAME LIKE '%.' || ?1").c_str(),
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        std::string found = name;
        if (sqlite3_step(st) == SQLITE_ROW) found = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return found;
    }

    void createSequence(const Translation& tr, const std::string& orig) {
        commit();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "SELECT 1 FROM BRENVO_SEQUENCE WHERE NAME = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, tr.name.c_str(), -1, SQLITE_TRANSIENT);
        bool exists = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        if (exists) fail("ORA-00955", "name is already used by an existing object", orig);
        sqlite3_prepare_v2(db_, "INSERT INTO BRENVO_SEQUENCE (NAME, NEXT_VALUE, INCREMENT_BY) VALUES (?1, ?2, ?3)", -1,
                           &st, nullptr);
        sqlite3_bind_text(st, 1, tr.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, tr.start);
        sqlite3_bind_int64(st, 3, tr.increment == 0 ? 1 : tr.increment);
        int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) fail("ORA-00955", "name is already used by an existing object", orig);
    }

    void dropSequence(const Translation& tr, const std::string& orig) {
        commit();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "DELETE FROM BRENVO_SEQUENCE WHERE NAME = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, tr.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        if (sqlite3_changes(db_) == 0) fail("ORA-02289", "sequence does not exist", orig);
    }

    long long runBlock(const std::string& sql, data::Params& params) {
#ifdef BRENVO_HAVE_PLSQL
        plsql::runBlock(interpreter_, sql, params, *this);
        return 0;
#else
        fail("ORA-06550", "PL/SQL block not supported", sql);
#endif
    }

    // CREATE INDEX of an index that an older build made otherwise (its expressions in an older
    // translation): made again as it is now, or left as it was when that fails.
    bool remakeIndex(const std::string& sql) {
        size_t at = sql.rfind("CREATE INDEX ", 0) == 0 ? 13 : sql.rfind("CREATE UNIQUE INDEX ", 0) == 0 ? 20 : 0;
        if (!at) return false;
        const std::string name = sql.substr(at, sql.find(' ', at) - at);
        const std::string stored = storedSql("index", name);
        if (stored.empty() || stored == sql) return false;
        exec("BEGIN IMMEDIATE");
        if (sqlite3_exec(db_, ("DROP INDEX " + name + "; " + sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        quiet("ROLLBACK");
        return false;
    }

    // The text a view was created with, "" when there is none.
    std::string viewText(const std::string& name) {
        sqlite3_stmt* st = nullptr;
        std::string text;
        if (sqlite3_prepare_v2(db_, "SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?1", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                if (const unsigned char* t = sqlite3_column_text(st, 0)) text = reinterpret_cast<const char*>(t);
        }
        sqlite3_finalize(st);
        return text;
    }

    void registerSessionFunctions();
    void registerPipe(const std::string& routine);
    long long runOne(const std::string& sql, data::Params& params, data::ResultSet* out);

    sqlite3* db_;
    bool owns_;
    std::string uri_;
    LockWait wait_;
    bool sharedFile_ = false;
    bool explicit_ = false;                 // startTransaction, until commit or rollback
    bool writeOpen_ = false;                // our write transaction is open
    bool lost_ = false;                     // an error ended the write transaction
    std::string lostText_;
    unsigned long long writeCount_ = 0;     // write transactions begun
    int depth_ = 0;                         // statements running (routines run more inside)
    std::map<std::string, long long> seqTouched_;   // past the values this session handed out
    sqlite3* seqDb_ = nullptr;              // moves a file's sequences outside a write transaction
    LockWait seqWait_;
    struct LinkSequences {
        sqlite3* db = nullptr;              // the same for a linked database's file
        LockWait wait;
    };
    std::map<std::string, LinkSequences> linkSeqDb_;
    std::string link_;                      // a linked database's routine runs: its link
    struct Attached {
        std::string schema;    // "\"MASTER\"", or "main"
        std::string address;   // the link's address it was attached for
    };
    std::map<std::string, Attached> attached_;   // the links attached on the handle
    unsigned long long linksSeen_ = ~0ULL;  // the workstation's links they were attached for
    unsigned long long linksForgotten_ = ~0ULL;   // links changed inside a transaction: translations forgotten
    bool statisticsOut_ = false;            // keepStatisticsOut
    long long schemaSeen_ = -1;             // the schema version last looked at without statistics
    sqlite3_stmt* schemaVersion_ = nullptr;
    bool statisticsWal_ = false;            // the file is in WAL mode: walHeader tells a commit
    std::array<unsigned char, 48> walSeen_{};   // the wal-index header at the last look
    std::string translating_;               // the statement being translated
    std::unordered_map<std::string, bool> privateTables_;
    bool privateSaved_ = false;             // copies of the session-private tables are kept
    std::map<std::string, Routine, CiLess> routines_;
    std::map<std::string, data::Value, CiLess> vars_;
    std::optional<double> sysdate_;
    std::string user_ = "KALDO";
    long long uid_ = 1;
    std::map<std::string, long long> currval_;
    std::vector<std::vector<long long>> rownum_;
    std::exception_ptr pending_;
    std::unordered_map<std::string, std::shared_ptr<const Translation>> translations_;
    std::unordered_map<std::string, std::list<CachedStmt>> cache_;
    unsigned long long uses_ = 0;
    unsigned generation_ = 1;
    std::vector<std::string> setup_;
    std::vector<std::string> deleteOnCommit_;   // session tables emptied at every commit
    std::unordered_map<std::string, std::map<std::string, std::string>> columnTypes_;
    std::unordered_map<std::string, std::vector<std::string>> sysdateColumns_;   // DEFAULT SYSDATE
    std::unordered_map<std::string, std::set<std::string>> viewDates_;
#ifdef BRENVO_HAVE_PLSQL
    plsql::Interpreter interpreter_;
#endif

public:
    // used by the SQL functions below
    long long seq(const std::string& name, bool next) { return nextval(name, next); }
    std::vector<long long>& rownumFrame() {
        static std::vector<long long> none;
        return rownum_.empty() ? none : rownum_.back();
    }
    void setPending(std::exception_ptr p) { pending_ = p; }
    long long uid() const { return uid_; }
    double sysdateValue() const { return sysdate().value; }
    long long run(const std::string& sql, data::Params& params, data::ResultSet* out);
};

// ---- execution ----------------------------------------------------------------

long long SessionImpl::execute(const std::string& sql, data::Params& params, data::ResultSet* out) {
    return run(sql, params, out);
}

long long SessionImpl::run(const std::string& sql, data::Params& params, data::ResultSet* out) {
    if (depth_ == 0) {
        refreshLinks();
        if (statisticsOut_) statisticsStillOut();
    }
    ++depth_;
    try {
        long long n = runOne(sql, params, out);
        if (--depth_ == 0 && !writing()) seqTouched_.clear();   // what moved is committed
        return n;
    } catch (const data::DatabaseError& e) {
        --depth_;
        noteLoss(e.what());
        keepSequences();   // what the failed statement undid
        throw;
    } catch (...) {
        --depth_;
        throw;
    }
}

long long SessionImpl::runOne(const std::string& sql, data::Params& params, data::ResultSet* out) {
    auto tr = translation(sql);
    switch (tr->kind) {
    case StatementKind::Empty: return 0;
    case StatementKind::Block: {
        // A block that fails leaves nothing of its own work behind, as an Oracle call: back
        // to a savepoint in the transaction that was open, or the transaction it opened undone.
        const bool inside = writing();
        const auto opened = writeCount_;
        if (inside) quiet("SAVEPOINT BRENVO_BLOCK");
        try {
            runBlock(sql, params);
        } catch (...) {
            if (inside && opened == writeCount_) {
                quiet("ROLLBACK TO BRENVO_BLOCK");   // gone when the block committed or rolled back
                quiet("RELEASE BRENVO_BLOCK");
            } else if (opened != writeCount_ && writing()) {
                undoWrite();
            }
            throw;
        }
        if (inside && opened == writeCount_) quiet("RELEASE BRENVO_BLOCK");
        return 0;
    }
    case StatementKind::Commit: commit(); return 0;
    case StatementKind::Rollback: rollback(); return 0;
    case StatementKind::LockTable:
        // SQLite locks the whole database: the write lock, held until commit or rollback
        try {
            beginWrite();
        } catch (const data::DatabaseError& e) {
            std::string m = e.what();
            throw data::DatabaseError(e.code(), m.substr(m.find(": ") + 2), sql);
        }
        return 0;
    case StatementKind::SetRole: {
        if (!findRoutine("SYS.SET_ROLE"))
            fail("ORA-01919", "role '" + tr->name + "' does not exist", "SET ROLE " + tr->name);
        std::vector<plsql::RoutineArg> args(2);
        args[0].value = tr->name;
        args[1].value = tr->password;
        try {
            callRoutine("SYS.SET_ROLE", args);
        } catch (const data::DatabaseError& e) {
            // the statement holds the role password: it is not repeated
            std::string m = e.what();
            throw data::DatabaseError(e.code(), m.substr(m.find(": ") + 2),
                                      "SET ROLE " + tr->name + " IDENTIFIED BY ********");
        }
        return 0;
    }
    case StatementKind::CreateSequence: createSequence(*tr, sql); return 0;
    case StatementKind::DropSequence: dropSequence(*tr, sql); return 0;
    case StatementKind::Ddl: {
        commit();   // DDL commits the session's transaction
        try {
            // a view replaced by the same text is left as it is
            if (!tr->view || viewText(tr->name) != tr->sql) {
                if (!tr->extra.empty()) exec("DROP VIEW IF EXISTS " + tr->name);
                widenTable(tr->sql);
                if (!remakeIndex(tr->sql)) exec(tr->sql);
            }
        } catch (const data::DatabaseError& e) {
            std::string m = e.what();
            throw data::DatabaseError(e.code(), m.substr(m.find(": ") + 2), sql);
        }
        if (tr->temporary) setup_.push_back(tr->sql);
        if (tr->deleteOnCommit && std::find(deleteOnCommit_.begin(), deleteOnCommit_.end(), tr->name) ==
                                      deleteOnCommit_.end())
            deleteOnCommit_.push_back(tr->name);
        columnTypes_.clear();
        privateTables_.clear();
        forgetTranslations();
        if (tr->view) noteViewDates(*tr);
        return 0;
    }
    case StatementKind::Query:
    case StatementKind::Dml: return runStatement(*tr, sql, params, out);
    }
    return 0;
}

data::Value SessionImpl::callRoutine(const std::string& name, std::vector<plsql::RoutineArg>& args) {
    auto [base, link] = dialect::splitLink(name);
    const Routine* r = findRoutine(base);
    if (!r) fail("ORA-06550", "PLS-00201: identifier '" + upper(base) + "' must be declared");
    if (link.empty()) return dialect::invoke(*r, *this, args);
    return underLink(link, [&] { return dialect::invoke(*r, *this, args); });
}

// ---- session SQL functions --------------------------------------------------

SessionImpl* sessionOfContext(sqlite3_context* c) { return static_cast<SessionImpl*>(sqlite3_user_data(c)); }

template <class F>
void guarded(sqlite3_context* c, F f) {
    try {
        f();
    } catch (const data::DatabaseError& e) {
        sessionOfContext(c)->setPending(std::current_exception());
        sqlite3_result_error(c, e.what(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

std::string argText(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? reinterpret_cast<const char*>(t) : "";
}

data::Value valueOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return data::Value((long long)sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        if (sqlite3_value_subtype(v) == 'D') return data::Value(rtl::DateTime(sqlite3_value_double(v)));
        return data::Value(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        std::string s = argText(v);
        return s.empty() ? data::Value() : data::Value(s);
    }
    case SQLITE_BLOB: {
        auto* b = static_cast<const std::uint8_t*>(sqlite3_value_blob(v));
        return data::Value(data::Blob(b, b + sqlite3_value_bytes(v)));
    }
    default: return data::Value();
    }
}

void resultOf(sqlite3_context* c, const data::Value& v) {
    switch (v.type()) {
    case data::ValueType::Null: sqlite3_result_null(c); break;
    case data::ValueType::Integer: sqlite3_result_int64(c, v.integer()); break;
    case data::ValueType::Float: sqlite3_result_double(c, v.floating()); break;
    case data::ValueType::String:
        if (v.string().empty()) sqlite3_result_null(c);
        else sqlite3_result_text(c, v.string().data(), int(v.string().size()), SQLITE_TRANSIENT);
        break;
    case data::ValueType::DateTime:
        sqlite3_result_double(c, v.dateTime().value);
        sqlite3_result_subtype(c, 'D');
        break;
    case data::ValueType::Blob:
        sqlite3_result_blob(c, v.blob().data(), int(v.blob().size()), SQLITE_TRANSIENT);
        break;
    }
}

void fnSysdate(sqlite3_context* c, int, sqlite3_value**) {
    sqlite3_result_double(c, sessionOfContext(c)->sysdateValue());
    sqlite3_result_subtype(c, 'D');
}
void fnUser(sqlite3_context* c, int, sqlite3_value**) {
    std::string u = sessionOfContext(c)->user();
    sqlite3_result_text(c, u.c_str(), -1, SQLITE_TRANSIENT);
}
void fnUid(sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int64(c, sessionOfContext(c)->uid()); }
// SESSIONTIMEZONE: the session's "SESSIONTIMEZONE" value when set, else the offset from UTC of
// the workstation's zone (the plant's) as "+HH:MM".
void fnSessionTimeZone(sqlite3_context* c, int, sqlite3_value**) {
    data::Value v = sessionOfContext(c)->get("SESSIONTIMEZONE");
    std::string z;
    if (!v.isNull() && v.type() == data::ValueType::String) {
        z = v.string();
    } else {
        z = rtl::formatUtcOffset(rtl::utcOffsetMinutes("", rtl::now()));
    }
    sqlite3_result_text(c, z.c_str(), -1, SQLITE_TRANSIENT);
}
void fnNextval(sqlite3_context* c, int, sqlite3_value** a) {
    guarded(c, [&] { sqlite3_result_int64(c, sessionOfContext(c)->seq(argText(a[0]), true)); });
}
void fnCurrval(sqlite3_context* c, int, sqlite3_value** a) {
    guarded(c, [&] { sqlite3_result_int64(c, sessionOfContext(c)->seq(argText(a[0]), false)); });
}
// A package routine called in SQL: brenvo_call('PKG.FN', args...). The routine named by the
// constant first argument is looked up once for all the rows of a statement's run.
void fnCall(sqlite3_context* c, int argc, sqlite3_value** a) {
    guarded(c, [&] {
        SessionImpl* s = sessionOfContext(c);
        const std::string called = argText(a[0]);
        auto [name, link] = dialect::splitLink(called);   // "PKG.FN@LINK": the linked database's
        auto* r = static_cast<const Routine*>(sqlite3_get_auxdata(c, 0));
        if (!r) {
            r = s->findRoutine(name);
            if (!r) {
                std::vector<plsql::RoutineArg> none;
                s->callRoutine(called, none);   // raises the unknown routine's error
                return;
            }
            sqlite3_set_auxdata(c, 0, const_cast<Routine*>(r), nullptr);
        }
        std::vector<plsql::RoutineArg> args(size_t(argc > 0 ? argc - 1 : 0));
        for (int i = 1; i < argc; ++i) args[size_t(i - 1)].value = valueOf(a[i]);
        if (link.empty()) resultOf(c, dialect::invoke(*r, *s, args));
        else resultOf(c, s->underLink(link, [&] { return dialect::invoke(*r, *s, args); }));
    });
}
long long& slot(sqlite3_context* c, sqlite3_value* s) {
    auto& f = sessionOfContext(c)->rownumFrame();
    size_t i = size_t(sqlite3_value_int(s));
    if (i >= f.size()) f.resize(i + 1, 0);
    return f[i];
}
void fnRownumCheck(sqlite3_context* c, int, sqlite3_value** a) {
    long long& n = slot(c, a[0]);
    std::string op = argText(a[1]);
    double v = sqlite3_value_double(a[2]);
    double cand = double(n + 1);
    bool ok = op == "=" ? cand == v : op == "<" ? cand < v : op == "<=" ? cand <= v : op == ">" ? cand > v
              : op == ">=" ? cand >= v : cand != v;
    if (ok) ++n;
    sqlite3_result_int(c, ok ? 1 : 0);
}
void fnRownumNext(sqlite3_context* c, int, sqlite3_value** a) { sqlite3_result_int64(c, ++slot(c, a[0])); }
void fnRownumPeek(sqlite3_context* c, int, sqlite3_value** a) { sqlite3_result_int64(c, slot(c, a[0])); }

void SessionImpl::registerSessionFunctions() {
    struct F {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static const F fns[] = {{"brenvo_sysdate", 0, fnSysdate},         {"brenvo_user", 0, fnUser},
                            {"brenvo_uid", 0, fnUid},                 {"brenvo_nextval", 1, fnNextval},
                            {"brenvo_currval", 1, fnCurrval},         {"brenvo_call", -1, fnCall},
                            {"brenvo_rownum_check", 3, fnRownumCheck}, {"brenvo_rownum_next", 1, fnRownumNext},
                            {"brenvo_rownum_peek", 1, fnRownumPeek},  {"brenvo_sessiontimezone", 0, fnSessionTimeZone}};
    for (const auto& f : fns)
        sqlite3_create_function_v2(db_, f.name, f.args, SQLITE_UTF8, this, f.fn, nullptr, nullptr, nullptr);
}

// ---- pipelined functions: TABLE(pkg.fn(...)) as eponymous virtual tables -------------

struct PipeAux {
    SessionImpl* session;
    std::string routine;
};
struct PipeVtab {
    sqlite3_vtab base;
    PipeAux* aux;
    int columns;
    int args;
};
struct PipeCursor {
    sqlite3_vtab_cursor base;
    data::ResultSet rows;
    size_t at = 0;
};

int pipeConnect(sqlite3* db, void* auxp, int, const char* const*, sqlite3_vtab** out, char**) {
    auto* aux = static_cast<PipeAux*>(auxp);
    const Routine* r = aux->session->findRoutine(aux->routine);
    if (!r) return SQLITE_ERROR;
    std::string decl = "CREATE TABLE x(";
    for (size_t i = 0; i < r->columns.size(); ++i) decl += (i ? ", \"" : "\"") + upper(r->columns[i]) + "\"";
    for (size_t i = 0; i < r->params.size(); ++i)
        decl += (r->columns.empty() && i == 0 ? "" : ", ") + std::string("\"$ARG") + std::to_string(i) + "\" HIDDEN";
    decl += ")";
    int rc = sqlite3_declare_vtab(db, decl.c_str());
    if (rc != SQLITE_OK) return rc;
    auto* v = new PipeVtab{};
    v->aux = aux;
    v->columns = int(r->columns.size());
    v->args = int(r->params.size());
    *out = &v->base;
    return SQLITE_OK;
}
int pipeDisconnect(sqlite3_vtab* v) {
    delete reinterpret_cast<PipeVtab*>(v);
    return SQLITE_OK;
}
int pipeBestIndex(sqlite3_vtab* vt, sqlite3_index_info* info) {
    auto* v = reinterpret_cast<PipeVtab*>(vt);
    // arguments in their order, numbered 1..n among those given
    int mask = 0, next = 1;
    for (int a = 0; a < v->args; ++a)
        for (int k = 0; k < info->nConstraint; ++k) {
            const auto& c = info->aConstraint[k];
            if (c.iColumn == v->columns + a && c.op == SQLITE_INDEX_CONSTRAINT_EQ) {
                if (!c.usable) return SQLITE_CONSTRAINT;
                info->aConstraintUsage[k].argvIndex = next++;
                info->aConstraintUsage[k].omit = 1;
                mask |= 1 << a;
                break;
            }
        }
    info->idxNum = mask;
    info->estimatedCost = 10;
    return SQLITE_OK;
}
int pipeOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    *out = &(new PipeCursor{})->base;
    return SQLITE_OK;
}
int pipeClose(sqlite3_vtab_cursor* c) {
    delete reinterpret_cast<PipeCursor*>(c);
    return SQLITE_OK;
}
int pipeFilter(sqlite3_vtab_cursor* cur, int mask, const char*, int argc, sqlite3_value** argv) {
    auto* c = reinterpret_cast<PipeCursor*>(cur);
    auto* v = reinterpret_cast<PipeVtab*>(cur->pVtab);
    try {
        const Routine* r = v->aux->session->findRoutine(v->aux->routine);
        if (!r) throw data::DatabaseError("ORA-00904", "\"" + v->aux->routine + "\": invalid identifier");
        std::vector<data::Value> vals(size_t(v->args));
        int k = 0;
        for (int a = 0; a < v->args && k < argc; ++a)
            if (mask & (1 << a)) vals[size_t(a)] = valueOf(argv[k++]);
        for (int a = 0; a < v->args; ++a)
            if (!(mask & (1 << a)) && r->params[size_t(a)].hasDefault) vals[size_t(a)] = r->params[size_t(a)].defaultValue;
        RoutineCall call{*v->aux->session, vals};
        c->rows = r->table(call);
        c->at = 0;
        return SQLITE_OK;
    } catch (const data::DatabaseError& e) {
        v->aux->session->setPending(std::current_exception());
        sqlite3_free(v->base.zErrMsg);
        v->base.zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}
int pipeNext(sqlite3_vtab_cursor* cur) {
    ++reinterpret_cast<PipeCursor*>(cur)->at;
    return SQLITE_OK;
}
int pipeEof(sqlite3_vtab_cursor* cur) {
    auto* c = reinterpret_cast<PipeCursor*>(cur);
    return c->at >= c->rows.rows.size();
}
int pipeColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int i) {
    auto* c = reinterpret_cast<PipeCursor*>(cur);
    const auto& row = c->rows.rows[c->at];
    if (size_t(i) < row.size()) resultOf(ctx, row[size_t(i)]);
    else sqlite3_result_null(ctx);
    return SQLITE_OK;
}
int pipeRowid(sqlite3_vtab_cursor* cur, sqlite3_int64* id) {
    *id = sqlite3_int64(reinterpret_cast<PipeCursor*>(cur)->at + 1);
    return SQLITE_OK;
}

const sqlite3_module kPipeModule = {
    0, nullptr, pipeConnect, pipeBestIndex, pipeDisconnect, pipeDisconnect, pipeOpen, pipeClose, pipeFilter,
    pipeNext, pipeEof, pipeColumn, pipeRowid, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr};

void SessionImpl::registerPipe(const std::string& routine) {
    auto* aux = new PipeAux{this, routine};
    sqlite3_create_module_v2(db_, pipeName(routine).c_str(), &kPipeModule, aux,
                             [](void* p) { delete static_cast<PipeAux*>(p); });
}

// ---- connections ----------------------------------------------------------------

class ConnectionImpl : public data::Connection {
public:
    explicit ConnectionImpl(std::shared_ptr<SessionImpl> s) : s_(std::move(s)) {}
    long long execute(const std::string& sql, data::Params& params, data::ResultSet* out) override {
        return s_->run(sql, params, out);
    }
    void startTransaction() override { s_->startTransaction(); }
    void commit() override { s_->commit(); }
    void rollback() override { s_->rollback(); }
    bool inTransaction() const override { return s_->inTransaction(); }
    bool transactionActive() const override { return s_->transactionActive(); }
    bool changesHeld() const override { return s_->changesHeld(); }
    void* nativeHandle() const override { return s_->handle(); }
    SessionImpl* session() const { return s_.get(); }

private:
    std::shared_ptr<SessionImpl> s_;
};

// Sessions stay alive while a connection of theirs exists.
std::map<SessionImpl*, std::weak_ptr<SessionImpl>> gOwners;

std::shared_ptr<SessionImpl> track(std::shared_ptr<SessionImpl> s) {
    std::lock_guard<std::mutex> g(gRegistryMutex);
    gOwners[s.get()] = s;
    return s;
}

// Recoveries the engine ran on this thread (a write-ahead log or a hot journal left by a
// session that did not end): they tell an unclean end of the last one on the file.
thread_local int tRecoveries = 0;

void engineLog(void*, int code, const char*) {
    if (code == SQLITE_NOTICE_RECOVER_WAL || code == SQLITE_NOTICE_RECOVER_ROLLBACK) ++tRecoveries;
}

// A refused file is left as it was: a log that holds something (a session that did not end)
// stays for its recovery, never checkpointed into the file; an empty one, that only the
// reading made, goes with its -shm when the engine closes the file.
void leaveAsItIs(sqlite3* db) {
    const char* arquivo = sqlite3_db_filename(db, "main");
    std::error_code ec;
    const bool log = arquivo && *arquivo && std::filesystem::file_size(std::string(arquivo) + "-wal", ec) > 0 && !ec;
    if (log) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
}

// A damaged file, or one that is no database: ORA-01578 with the engine's words.
[[noreturn]] void damagedFile(const std::string& detail) {
    throw data::DatabaseError("ORA-01578", "o arquivo da base de dados está danificado (" + detail + ")", "");
}

// Every page of the file read and checked; empty when sound, else what was found. Busy or
// locked is no verdict, nor rows that break a column's limit (a file of an older build may
// hold some). OUT code: the engine's error when the check could not run.
std::string pagesCheck(sqlite3* db, int& code) {
    sqlite3_stmt* st = nullptr;
    sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    std::string resultado;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            resultado = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        }
    }
    code = rc == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(db);
    std::string mensagem = rc == SQLITE_OK ? resultado : sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_exec(db, "PRAGMA ignore_check_constraints = OFF", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK && resultado == "ok") return {};
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) {
        code = SQLITE_OK;
        mensagem.clear();
    }
    return mensagem;
}

// The check of a file before the session writes anything into it. At every opening the header
// and the schema: the engine reads the header (no database: refused) and every schema entry,
// and each table's and index's root page lies within the file; a cost that does not grow with
// the rows. Every page besides when asked, after an unclean end of the last session on the
// file, and on a file this driver never set up (it writes its own tables there next).
void checkFileIntegrity(sqlite3* db, FileCheck check) {
    const int recuperacoes = tRecoveries;
    bool preparado = false;
    long long paginas = -1;
    std::string falha;
    int codigo = SQLITE_OK;
    auto erro = [&] {
        codigo = sqlite3_extended_errcode(db);
        falha = sqlite3_errmsg(db);
    };
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        paginas = sqlite3_column_int64(st, 0);
    else
        erro();
    sqlite3_finalize(st);
    st = nullptr;
    if (codigo == SQLITE_OK) {
        if (sqlite3_prepare_v2(db, "SELECT name, rootpage FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK) {
            erro();
        } else {
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const unsigned char* nome = sqlite3_column_text(st, 0);
                if (nome && std::strcmp(reinterpret_cast<const char*>(nome), "DUAL") == 0) preparado = true;
                long long raiz = sqlite3_column_int64(st, 1);
                if (raiz < 0 || raiz > paginas) {
                    falha = "a página raiz de " + std::string(nome ? reinterpret_cast<const char*>(nome) : "?") +
                            " está fora do arquivo";
                    break;
                }
            }
            if (falha.empty() && rc != SQLITE_DONE) erro();
        }
        sqlite3_finalize(st);
    }
    if (codigo != SQLITE_OK && ((codigo & 0xff) == SQLITE_BUSY || (codigo & 0xff) == SQLITE_LOCKED)) return;
    const bool todas = check == FileCheck::Full || tRecoveries != recuperacoes || (!preparado && paginas > 0);
    if (falha.empty() && todas) falha = pagesCheck(db, codigo);
    if (falha.empty()) return;
    leaveAsItIs(db);
    sqlite3_close_v2(db);
    const int primario = codigo & 0xff;
    if (codigo == SQLITE_OK || primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB) damagedFile(falha);
    throw detail::sqliteError(codigo, falha, "");
}

std::shared_ptr<SessionImpl> open(const std::string& uri, int flags, std::optional<FileCheck> checkFile = {}) {
    // A session is used by one thread at a time, so the engine's own locks on each call (and its
    // count of memory in use, behind a global lock) are let go: a wide list reads faster.
    static std::once_flag semContagem;
    std::call_once(semContagem, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_LOG, engineLog, nullptr);
    });
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string m = db ? sqlite3_errmsg(db) : "cannot open";
        if (db) sqlite3_close_v2(db);
        fail("ORA-12154", "TNS:could not resolve the connect identifier specified (" + m + ")");
    }
    if (checkFile) checkFileIntegrity(db, *checkFile);
    auto deleter = [](SessionImpl* s) {
        {
            std::lock_guard<std::mutex> g(gRegistryMutex);
            gOwners.erase(s);
        }
        delete s;
    };
    try {
        return track(std::shared_ptr<SessionImpl>(new SessionImpl(db, true, uri), deleter));
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
}

} // namespace

void setBusyTimeout(int milliseconds) { gBusyTimeout = milliseconds; }

std::unique_ptr<data::Connection> openMemory() {
    std::string uri = "file:/brenvo-memory-" + std::to_string(++gMemoryCount) + "?vfs=memdb";
    return std::make_unique<ConnectionImpl>(open(uri, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI));
}

std::unique_ptr<data::Connection> openFile(const std::string& path, FileCheck check) {
    // The file holds the services' passwords: a new one (and so its -wal and -shm, which
    // the engine creates with the file's mode) is readable by its owner only.
    if (!path.empty() && path != ":memory:") {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    return std::make_unique<ConnectionImpl>(open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, check));
}

std::unique_ptr<data::Connection> attach(sqlite3* handle) {
    if (!handle) fail("ORA-03114", "not connected to ORACLE");
    std::shared_ptr<SessionImpl> s;
    {
        std::lock_guard<std::mutex> g(gRegistryMutex);
        auto it = gSessions.find(handle);
        if (it != gSessions.end()) s = gOwners[it->second].lock();
    }
    if (!s) {
        // a handle opened elsewhere: a session that leaves the handle open
        auto deleter = [](SessionImpl* p) {
            {
                std::lock_guard<std::mutex> g(gRegistryMutex);
                gOwners.erase(p);
            }
            delete p;
        };
        s = track(std::shared_ptr<SessionImpl>(new SessionImpl(handle, false, ""), deleter));
    }
    return std::make_unique<ConnectionImpl>(std::move(s));
}

std::unique_ptr<data::Connection> openSession(sqlite3* peer, const std::string& user, const std::string& password) {
    SessionImpl* ps = static_cast<SessionImpl*>(sessionOf(peer));
    if (!ps) fail("ORA-03114", "not connected to ORACLE");
    std::string uri = ps->uri();
    if (uri.empty()) {
        const char* f = sqlite3_db_filename(peer, "main");
        uri = f ? f : "";
    }
    if (uri.empty()) fail("ORA-12154", "TNS:could not resolve the connect identifier specified");
    auto s = open(uri, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI);
    s->copySetupFrom(*ps);
    s->setUser(user, 0);
    if (s->hasRoutine("SYS.LOGON")) {
        std::vector<plsql::RoutineArg> args(2);
        args[0].value = user;
        args[1].value = password;
        s->callRoutine("SYS.LOGON", args);   // raises ORA-01017 on a refused logon
    }
    return std::make_unique<ConnectionImpl>(std::move(s));
}

std::optional<std::vector<std::string>> fileTables(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0) return std::vector<std::string>{};
    sqlite3* db = nullptr;
    std::optional<std::vector<std::string>> out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                               -1, &st, nullptr) == SQLITE_OK) {
            std::vector<std::string> names;
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (rc == SQLITE_DONE) out = std::move(names);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return out;
}

void checkFile(data::Connection& c) {
    auto* ci = dynamic_cast<ConnectionImpl*>(&c);
    if (!ci) fail("ORA-03114", "not connected to ORACLE");
    int codigo = SQLITE_OK;
    sqlite3* db = static_cast<sqlite3*>(ci->nativeHandle());
    std::string falha = pagesCheck(db, codigo);
    if (falha.empty()) return;
    leaveAsItIs(db);
    if (codigo == SQLITE_OK || (codigo & 0xff) == SQLITE_CORRUPT || (codigo & 0xff) == SQLITE_NOTADB) damagedFile(falha);
    throw detail::sqliteError(codigo, falha, "");
}

Session* sessionOf(data::Connection& c) {
    auto* ci = dynamic_cast<ConnectionImpl*>(&c);
    return ci ? ci->session() : nullptr;
}

void keepStatisticsOut(data::Connection& c) {
    if (auto* ci = dynamic_cast<ConnectionImpl*>(&c)) ci->session()->keepStatisticsOut();
}

Session* sessionOf(sqlite3* handle) {
    std::lock_guard<std::mutex> g(gRegistryMutex);
    auto it = gSessions.find(handle);
    return it == gSessions.end() ? nullptr : it->second;
}


} // namespace sqlite
