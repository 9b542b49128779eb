#include "database/StandIn.h"

#include <cctype>

#include "database/Numeracao.h"
#include "platform/data/Field.h"
#ifdef BRENVO_POSTGRES
#include "platform/postgres/Postgres.h"
#endif

namespace standin {

namespace {

std::string upper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool isView(const std::string& stmt) {
    std::string u = upper(stmt.substr(0, 40));
    return u.find(" VIEW ") != std::string::npos && u.rfind("CREATE", 0) == 0;
}

} // namespace

std::vector<std::string> statements(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    size_t i = 0;
    while (i < text.size()) {
        size_t e = text.find('\n', i);
        std::string line = text.substr(i, e == std::string::npos ? std::string::npos : e - i);
        i = e == std::string::npos ? text.size() : e + 1;
        size_t a = line.find_first_not_of(" \t\r");
        if (a == std::string::npos || line.compare(a, 2, "--") == 0) continue;
        size_t b = line.find_last_not_of(" \t\r");
        if (line[b] == ';') {
            cur += line.substr(0, b);
            out.push_back(cur);
            cur.clear();
        } else {
            cur += line + "\n";
        }
    }
    if (cur.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(cur);
    return out;
}

dialect::Session* sessionOf(data::Connection& c) {
    if (dialect::Session* s = sqlite::sessionOf(c)) return s;
#ifdef BRENVO_POSTGRES
    if (dialect::Session* s = postgres::sessionOf(c)) return s;
#endif
    return nullptr;
}

bool onServer(data::Connection& c) { return !sqlite::sessionOf(c) && sessionOf(c); }

void install(data::Connection& c) {
    dialect::Session* s = sessionOf(c);
    if (!s) throw data::DatabaseError("ORA-03114", "not connected to the stand-in database");
    data::Params none;
    auto run = [&](const std::string& sql) {
        try {
            c.execute(sql, none);
        } catch (const data::DatabaseError& e) {
            if (e.code() == "ORA-00955") return;   // already there
            chaveUnicaRecusada(c, sql, e);         // a new unique key the rows refuse
        }
    };
    // the logons' and the role's hashes: on a server in its public schema, where the
    // routines that check them (with the owner's rights) find them
    const std::string donos = onServer(c) ? "PUBLIC." : "";
    run("CREATE TABLE " + donos + "STANDIN_USER (USERNAME VARCHAR2(30) NOT NULL PRIMARY KEY, USER_ID NUMBER(10) NOT NULL, "
        "SALT VARCHAR2(64) NOT NULL, PASSWORD_HASH VARCHAR2(128) NOT NULL, ITERATIONS NUMBER(10) NOT NULL)");
    run("CREATE TABLE " + donos + "STANDIN_ROLE (ROLE_NAME VARCHAR2(30) NOT NULL PRIMARY KEY, SALT VARCHAR2(64) NOT NULL, "
        "PASSWORD_HASH VARCHAR2(128) NOT NULL, ITERATIONS NUMBER(10) NOT NULL)");
    std::vector<std::string> views;
    for (const auto& [schema, text] : ddlFiles())
        for (auto& st : statements(text)) {
            if (isView(st)) views.push_back(st);
            else run(st);
        }
    // Views may call package functions: the packages come first. On a server they run in
    // the server (its module has them): their SQL functions are made there.
#ifdef BRENVO_POSTGRES
    if (onServer(c)) postgres::installRoutines(c);
    else
#endif
        installPackages(*s);
    for (auto& v : views) run(v);
#ifdef BRENVO_POSTGRES
    // the clerks' logins are members of KALDO_USER, which reads and writes the schemas
    // (never the hashes: only the installation's owner reads those)
    if (onServer(c)) {
        postgres::grantUse(c, "KALDO_USER");
        postgres::keepPrivate(c, "PUBLIC.STANDIN_USER");
        postgres::keepPrivate(c, "PUBLIC.STANDIN_ROLE");
    }
#endif
    installTriggers(c);
}

MemoryDatabase::MemoryDatabase() : conn_(sqlite::openMemory()) { install(*conn_); }

long long MemoryDatabase::exec(const std::string& sql) {
    data::Params p;
    return conn_->execute(sql, p);
}

long long MemoryDatabase::exec(const std::string& sql, data::Params params) { return conn_->execute(sql, params); }

data::ResultSet MemoryDatabase::query(const std::string& sql, data::Params params) {
    data::ResultSet r;
    conn_->execute(sql, params, &r);
    return r;
}

MemoryDatabase memoryDatabase() { return MemoryDatabase(); }

data::Driver sessionDriver() {
    data::Driver d;
    d.attach = [](void* h) { return sqlite::attach(static_cast<sqlite3*>(h)); };
    d.login = [](const data::LoginRequest& r) -> std::unique_ptr<data::Connection> {
        if (!r.peerHandle) throw data::DatabaseError("ORA-12154", "TNS:could not resolve the connect identifier specified");
        return sqlite::openSession(static_cast<sqlite3*>(r.peerHandle), r.user, r.password);
    };
#ifdef BRENVO_POSTGRES
    d = postgres::withServer(std::move(d));
#endif
    return d;
}

} // namespace standin
