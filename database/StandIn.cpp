#include "database/StandIn.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>

#include "platform/data/Field.h"

namespace standin {

namespace {

const int kIterations = 20000;

std::string hex(const unsigned char* p, size_t n) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

std::string hashPassword(const std::string& password, const std::string& salt, int iterations) {
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                          int(salt.size()), iterations, EVP_sha256(), sizeof out, out) != 1)
        throw data::DatabaseError("ORA-28000", "the password could not be processed");
    return hex(out, sizeof out);
}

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

void install(data::Connection& c) {
    sqlite::Session* s = sqlite::sessionOf(c);
    if (!s) throw data::DatabaseError("ORA-03114", "not connected to the stand-in database");
    data::Params none;
    auto run = [&](const std::string& sql) {
        try {
            c.execute(sql, none);
        } catch (const data::DatabaseError& e) {
            if (e.code() != "ORA-00955") throw;   // already there
        }
    };
    run("CREATE TABLE STANDIN_USER (USERNAME VARCHAR2(30) NOT NULL PRIMARY KEY, USER_ID NUMBER(10) NOT NULL, "
        "SALT VARCHAR2(64) NOT NULL, PASSWORD_HASH VARCHAR2(128) NOT NULL, ITERATIONS NUMBER(10) NOT NULL)");
    run("CREATE TABLE STANDIN_ROLE (ROLE_NAME VARCHAR2(30) NOT NULL PRIMARY KEY, SALT VARCHAR2(64) NOT NULL, "
        "PASSWORD_HASH VARCHAR2(128) NOT NULL, ITERATIONS NUMBER(10) NOT NULL)");
    std::vector<std::string> views;
    for (const auto& [schema, text] : ddlFiles())
        for (auto& st : statements(text)) {
            if (isView(st)) views.push_back(st);
            else run(st);
        }
    // Views may call package functions: the packages come first.
    installPackages(*s);
    for (auto& v : views) run(v);
}

namespace {

// A fresh salt and the password's hash as binds :s, :h and :i.
data::Params hashed(const std::string& password) {
    unsigned char salt[16];
    if (RAND_bytes(salt, sizeof salt) != 1) throw data::DatabaseError("ORA-28000", "no random salt available");
    std::string saltHex = hex(salt, sizeof salt);
    data::Params p;
    p["s"].value = saltHex;
    p["h"].value = hashPassword(password, saltHex, kIterations);
    p["i"].value = kIterations;
    return p;
}

bool matches(const std::vector<data::Value>& row, size_t at, const std::string& password) {
    std::string expected = row[at + 1].string();
    std::string got = hashPassword(password, row[at].string(), int(row[at + 2].integer()));
    return got.size() == expected.size() && CRYPTO_memcmp(got.data(), expected.data(), got.size()) == 0;
}

} // namespace

void createUser(data::Connection& c, const std::string& name, const std::string& password, long long uid) {
    data::Params p = hashed(password);
    p["u"].value = upper(name);
    p["id"].value = uid;
    c.execute("INSERT INTO STANDIN_USER (USERNAME, USER_ID, SALT, PASSWORD_HASH, ITERATIONS) "
              "VALUES (:u, :id, :s, :h, :i)",
              p);
    c.commit();   // CREATE USER is DDL: it commits
}

void setRolePassword(data::Connection& c, const std::string& password) {
    data::Params p = hashed(password);
    p["r"].value = std::string("KALDO_USER");
    c.execute("DELETE FROM STANDIN_ROLE WHERE ROLE_NAME = :r", p);
    c.execute("INSERT INTO STANDIN_ROLE (ROLE_NAME, SALT, PASSWORD_HASH, ITERATIONS) VALUES (:r, :s, :h, :i)", p);
    c.commit();   // ALTER ROLE is DDL: it commits
}

bool hasRolePassword(data::Connection& c) {
    data::Params p;
    data::ResultSet r;
    c.execute("SELECT COUNT(*) FROM STANDIN_ROLE WHERE ROLE_NAME = 'KALDO_USER'", p, &r);
    return data::valueAsInteger(r.rows.at(0).at(0)) > 0;
}

// Checks the password of the KALDO_USER role (routine SYS.SET_ROLE of the driver).
bool checkRolePassword(sqlite::Session& s, const std::string& password) {
    data::Params p;
    data::ResultSet r;
    s.execute("SELECT SALT, PASSWORD_HASH, ITERATIONS FROM STANDIN_ROLE WHERE ROLE_NAME = 'KALDO_USER'", p, &r);
    if (r.rows.empty()) return false;   // a role without a password cannot be enabled
    return matches(r.rows[0], 0, password);
}

// Checks a logon against the users of the stand-in (routine SYS.LOGON of the driver).
bool checkLogon(sqlite::Session& s, const std::string& name, const std::string& password, long long& uid) {
    data::Params p;
    p["u"].value = upper(name);
    data::ResultSet r;
    s.execute("SELECT USER_ID, SALT, PASSWORD_HASH, ITERATIONS FROM STANDIN_USER WHERE USERNAME = :u", p, &r);
    if (r.rows.empty()) {
        hashPassword(password, "0000", kIterations);   // same work whether the user exists or not
        return false;
    }
    const auto& row = r.rows[0];
    if (!matches(row, 1, password)) return false;
    uid = row[0].integer();
    return true;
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
    return d;
}

} // namespace standin
