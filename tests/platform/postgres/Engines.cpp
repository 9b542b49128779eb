#include "Engines.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/postgres/Postgres.h"
#include "platform/sqlite/Sqlite.h"

namespace data {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Value.
// The modulo keeps the index inside the table: a type numbered 7 would print as Integer.
void PrintTo(const Value& v, std::ostream* os) {
    static const char* kinds[] = {"Null", "Integer", "Float", "String", "DateTime", "Blob"};
    *os << kinds[int(v.type()) % 6] << "(" << (v.type() == ValueType::Blob ? "..." : valueAsString(v)) << ")";
}
} // namespace data

namespace engines {

namespace {

std::atomic<int> gCount{0};

// The template database of this test program: the extension put in once, dropped when the
// tests end.
std::mutex gTemplateMutex;
std::map<std::pair<std::string, bool>, std::string> gTemplates;   // (server, stand-in) -> template

std::string templateDatabase(const std::string& server, bool standIn) {
    std::lock_guard<std::mutex> g(gTemplateMutex);
    // A reference into the map, so the assignment below fills the cache. Empty means that no
    // template has been created yet for this pair.
    std::string& t = gTemplates[{server, standIn}];
    if (!t.empty()) return t;
    std::string name = "brenvo_tpl_" + std::to_string(::getpid()) + (standIn ? "_s" : "");
    auto admin = postgres::open(server);
    data::Params p;
    // Process ids come round again, so an earlier run may have left a database of this name.
    admin->execute("DROP DATABASE IF EXISTS " + name, p);
    admin->execute("CREATE DATABASE " + name, p);
    t = name;
    // This session must be gone before a Db copies the template, since PostgreSQL refuses to copy
    // a database that others are connected to. It is local, so it ends with this call.
    auto c = postgres::open(server, {}, name);
    postgres::installExtension(*c, BRENVO_PG_MODULE);
    if (standIn) standin::install(*c);
    return name;
}

struct DropTemplate : ::testing::Environment {
    void TearDown() override {
        for (auto& [key, t] : gTemplates) {
            // The entry stays empty when creating its template threw.
            if (t.empty()) continue;
            try {
                auto a = postgres::open(key.first);
                data::Params q;
                a->execute("DROP DATABASE IF EXISTS " + t + " WITH (FORCE)", q);
            } catch (...) {
            }
            t.clear();
        }
    }
};
// Registered during static initialization, before the tests run; GoogleTest owns the object and
// deletes it.
[[maybe_unused]] ::testing::Environment* const gDropTemplate = ::testing::AddGlobalTestEnvironment(new DropTemplate);

} // namespace

LockWait::LockWait(int ms) {
    postgres::setLockTimeout(ms);
    sqlite::setBusyTimeout(ms);
}
// Sets a fixed 30000 ms, not the value found on construction, so an inner LockWait also ends the
// wait of an outer one.
LockWait::~LockWait() {
    postgres::setLockTimeout(30000);
    sqlite::setBusyTimeout(30000);
}

std::string serverUri() {
    const char* u = std::getenv("BRENVO_PG_URI");
    return u ? u : "";
}

std::string masterServerUri() {
    const char* u = std::getenv("BRENVO_PG_MASTER_URI");
    return u ? u : "";
}

// A failed statement fails the test without stopping it, and the result is then empty because
// libpq counts no rows. An SQL NULL comes back as "", the same as empty text.
std::vector<std::string> serverRows(data::Connection& c, const std::string& sql) {
    PGresult* r = PQexec(static_cast<PGconn*>(c.nativeHandle()), sql.c_str());
    std::vector<std::string> out;
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i) out.push_back(PQgetvalue(r, i, 0));
    PQclear(r);
    return out;
}

// Only for statements that return no rows: a SELECT ends in PGRES_TUPLES_OK and would fail the
// check.
void serverRun(data::Connection& c, const std::string& sql) {
    PGresult* r = PQexec(static_cast<PGconn*>(c.nativeHandle()), sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
}

// The rows hang together by their keys: client 20 points to entity 9 and state MG, and the
// instalment to condition 30. No commit is issued here.
void cadastraFaturamento(Db& db) {
    for (const char* sql : {
             "INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF, CGC) VALUES (1, 'FRIGORIFICO', 'SP', "
             "'11222333000181')",
             // a new series: no invoice has it yet
             "INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE, ESPECIE) VALUES (1, '7', 'NFE')",
             "INSERT INTO KALDO_MAT.ESTADO (UF, CODIGO_REGIAO_UF) VALUES ('MG', 3)",
             "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (9, 900, 'MERCADO')",
             "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, UF) VALUES (20, 9, 'MERCADO', 'MG')",
             "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, ALIQUOTA_IPI) VALUES (1, '100', 0)",
             "INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (30)",
             "INSERT INTO KALDO_VEN.PARCELA_CONDICAO VALUES (1, 30, 30)",
             "INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, CODIGO_IBGE, DESCRICAO, UF) VALUES (1, '3550308', 'SAO PAULO', 'SP')",
         })
        db.exec(sql);
}

void ligaJanelasDoFaturista(Db& db, data::Database& janelas, std::optional<data::Value> agora) {
    auto c = db.another();
    // User and clock are set while `c` still holds the connection; attach takes it over.
    db.sessionOf(*c).setUser("FATURISTA", 7);
    if (agora) db.sessionOf(*c).setSysdate(*agora);
    janelas.attach(std::move(c));
    janelas.execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    janelas.commitActive();
}

// Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

Db::Db(Engine e, bool standIn) : Db(e, standIn, serverUri()) {}

Db::Db(Engine e, bool standIn, const std::string& server) : engine_(e), server_(server) {
    int n = ++gCount;
    if (e == Engine::SQLite) {
        // a file, so that other sessions can open it
        file_ = ::testing::TempDir() + "brenvo-engines-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".db";
        std::remove(file_.c_str());
        c_ = sqlite::openFile(file_);
        if (standIn) {
            standin::install(*c_);
            // another() logs on with this user and password on SQLite.
            standin::createUser(*c_, "KALDO", "kaldo", 1);
        }
        return;
    }
    std::string tpl = templateDatabase(server_, standIn);
    database_ = "brenvo_t" + std::to_string(::getpid()) + "_" + std::to_string(n);
    auto admin = postgres::open(server_);
    data::Params p;
    admin->execute("CREATE DATABASE " + database_ + " TEMPLATE " + tpl, p);
    c_ = postgres::open(server_, {}, database_);
}

// Replaces what follows the last '/' of the server's URI: .../postgres becomes .../brenvo_t4242_3.
// The URI therefore needs a '/' before its database name.
std::string Db::address() const {
    if (engine_ == Engine::SQLite) return file_;
    return server_.substr(0, server_.rfind('/') + 1) + database_;
}

Db::~Db() {
    // The first session closes before its database is removed. On PostgreSQL, FORCE ends sessions
    // that a test still holds, and errors are swallowed because a destructor must not throw.
    c_.reset();
    if (engine_ == Engine::SQLite) {
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file_ + suffix).c_str());
        return;
    }
    try {
        auto admin = postgres::open(server_);
        data::Params p;
        admin->execute("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)", p);
    } catch (...) {
    }
}

dialect::Session& Db::session() { return sessionOf(*c_); }

// `c` must belong to this Db's engine, as the result is dereferenced unchecked.
dialect::Session& Db::sessionOf(data::Connection& c) {
    dialect::Session* s = engine_ == Engine::SQLite ? sqlite::sessionOf(c) : postgres::sessionOf(c);
    return *s;
}

// SQLite opens the session through the first connection's handle, so that one must still be open;
// PostgreSQL connects anew by database name.
std::unique_ptr<data::Connection> Db::another() {
    if (engine_ == Engine::SQLite)
        return sqlite::openSession(static_cast<sqlite3*>(c_->nativeHandle()), "KALDO", "kaldo");
    return postgres::open(server_, {}, database_);
}

std::unique_ptr<data::Connection> Db::login(const std::string& user, const std::string& password) {
    if (engine_ == Engine::SQLite) return sqlite::openSession(static_cast<sqlite3*>(c_->nativeHandle()), user, password);
    return postgres::openSession(static_cast<PGconn*>(c_->nativeHandle()), user, password);
}

// The qualification is needed because this member hides the free function of the same name.
std::string Db::errorOf(const std::string& sql, data::Params p) { return engines::errorOf(*c_, sql, std::move(p)); }

} // namespace engines
