// Database users and the KALDO_USER role of the stand-in: salted PBKDF2-SHA256 hashes, and
// the checks the logon and SET ROLE routines make.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>

#include "database/StandIn.h"
#include "platform/data/Field.h"
#ifdef BRENVO_POSTGRES
#include "platform/postgres/Postgres.h"
#endif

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

} // namespace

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
#ifdef BRENVO_POSTGRES
    // on a server the user is a login of its own, checked by the server (member of KALDO_USER)
    if (onServer(c)) {
        postgres::createLogin(c, name, password, "KALDO_USER");
        data::Params p;
        p["u"].value = upper(name);
        p["id"].value = uid;
        p["s"].value = std::string("-");
        p["h"].value = std::string("-");
        p["i"].value = 0;
        c.execute("DELETE FROM STANDIN_USER WHERE USERNAME = :u", p);
        c.execute("INSERT INTO STANDIN_USER (USERNAME, USER_ID, SALT, PASSWORD_HASH, ITERATIONS) VALUES (:u, :id, :s, :h, :i)", p);
        c.commit();
        return;
    }
#endif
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

// Asked of the role's routine: on a server only the installation's owner reads the hashes.
bool hasRolePassword(data::Connection& c) {
    data::Params p;
    p["r"].dir = data::ParamDir::Out;
    c.execute("BEGIN :r := SYS.ROLE_HAS_PASSWORD; END;", p);
    return data::valueAsInteger(p["r"].value) > 0;
}

bool roleHasPassword(sqlite::Session& s) {
    data::Params p;
    data::ResultSet r;
    s.execute("SELECT COUNT(*) FROM STANDIN_ROLE WHERE ROLE_NAME = 'KALDO_USER'", p, &r);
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

} // namespace standin
