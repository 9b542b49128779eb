#include "database/StandIn.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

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

bool isSessionTable(const std::string& stmt) { return upper(stmt.substr(0, 40)).rfind("CREATE GLOBAL TEMPORARY", 0) == 0; }

bool isTable(const std::string& stmt) { return upper(stmt.substr(0, 13)) == "CREATE TABLE "; }

// The tables of the install itself: the logons' and the role's hashes and the install mark; on a
// server in its public schema, where the routines that check them (with the owner's rights) find them.
std::string owners(data::Connection& c) { return onServer(c) ? "PUBLIC." : ""; }

std::vector<std::string> ownTables(const std::string& donos) {
    return {"CREATE TABLE " + donos + "STANDIN_USER (USERNAME VARCHAR2(30) NOT NULL PRIMARY KEY, USER_ID NUMBER(10) NOT NULL, "
            "SALT VARCHAR2(64) NOT NULL, PASSWORD_HASH VARCHAR2(128) NOT NULL, ITERATIONS NUMBER(10) NOT NULL)",
            "CREATE TABLE " + donos + "STANDIN_ROLE (ROLE_NAME VARCHAR2(30) NOT NULL PRIMARY KEY, SALT VARCHAR2(64) NOT NULL, "
            "PASSWORD_HASH VARCHAR2(128) NOT NULL, ITERATIONS NUMBER(10) NOT NULL)",
            // one row, written when the install (and the data that goes with it) is whole
            "CREATE TABLE " + donos + "STANDIN_INSTALACAO (VERSAO VARCHAR2(64) NOT NULL, DATA DATE)"};
}

// A column definition of a CREATE TABLE as ALTER TABLE ADD takes it on a table with rows: the
// name, the type and its default, without the constraints.
struct Coluna {
    std::string nome, tipo, padrao;
    bool chavePrimaria = false;   // "... PRIMARY KEY" in its definition
    std::string chave() const {   // as the engine reports it: "DEFAULT" is DEFAULT
        return nome.size() > 1 && nome.front() == '"' ? nome.substr(1, nome.size() - 2) : upper(nome);
    }
};

std::vector<Coluna> columnsOf(const std::string& createTable, std::string& tabela) {
    std::vector<Coluna> out;
    size_t a = createTable.find('(');
    if (a == std::string::npos) return out;
    tabela = createTable.substr(13, a - 13);
    while (!tabela.empty() && std::isspace(static_cast<unsigned char>(tabela.back()))) tabela.pop_back();
    std::vector<std::string> itens(1);
    int fundo = 0;
    for (size_t i = a + 1; i < createTable.size(); ++i) {
        char ch = createTable[i];
        if (ch == '(') ++fundo;
        if (ch == ')' && fundo-- == 0) break;
        if (ch == ',' && fundo == 0) itens.emplace_back();
        else itens.back() += ch;
    }
    static const std::set<std::string> restricoes{"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK",
                                                  "NOT",        "NULL",    "REFERENCES"};
    for (const auto& item : itens) {
        // words and parenthesised groups at the top level
        std::vector<std::string> partes;
        int f = 0;
        for (char ch : item) {
            bool espaco = std::isspace(static_cast<unsigned char>(ch));
            if (f == 0 && espaco) {
                if (!partes.empty() && !partes.back().empty()) partes.emplace_back();
                continue;
            }
            if (partes.empty()) partes.emplace_back();
            if (ch == '(') ++f;
            if (ch == ')') --f;
            partes.back() += ch;
        }
        if (!partes.empty() && partes.back().empty()) partes.pop_back();
        if (partes.size() < 2 || restricoes.count(upper(partes[0]))) continue;
        Coluna c{partes[0], partes[1], {}};
        for (size_t k = 2; k + 1 < partes.size(); ++k)
            if (upper(partes[k]) == "PRIMARY" && upper(partes[k + 1]) == "KEY") c.chavePrimaria = true;
        size_t k = 2;
        if (k < partes.size() && partes[k].front() == '(') c.tipo += partes[k++];   // "NUMBER (10)"
        if (k < partes.size() && upper(partes[k]) == "DEFAULT")
            for (++k; k < partes.size() && !restricoes.count(upper(partes[k])); ++k)
                c.padrao += (c.padrao.empty() ? "" : " ") + partes[k];
        out.push_back(std::move(c));
    }
    return out;
}

// The columns of the DDL's table that an older install of it lacks, added (rows keep theirs).
void addMissingColumns(data::Connection& c, const std::string& createTable) {
    std::string tabela;
    auto colunas = columnsOf(createTable, tabela);
    if (colunas.empty()) return;
    data::Params none;
    data::ResultSet r;
    c.execute("SELECT * FROM " + tabela + " WHERE 1 = 0", none, &r);
    std::set<std::string> ha;
    for (const auto& col : r.columns) ha.insert(upper(col.name));
    for (const auto& col : colunas) {
        if (ha.count(col.chave())) continue;
        const std::string base = "ALTER TABLE " + tabela + " ADD " + col.nome + " " + col.tipo;
        try {
            c.execute(col.padrao.empty() ? base : base + " DEFAULT " + col.padrao, none);
        } catch (const data::DatabaseError&) {
            if (col.padrao.empty()) throw;
            c.execute(base, none);   // a default the engine takes only on a new table
        }
    }
}

// FNV-1a, 64 bits: the version of a schema's text.
void digest(std::uint64_t& h, const std::string& text) {
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    h ^= 0xff;
    h *= 1099511628211ull;
}

// The embedded file's planner statistics are the install's own: none, the lists' plans are made
// without them. An ANALYZE of the file (an administrator's routine maintenance with the stock
// sqlite3 tool) writes statistics from which the planner reads a year's lists through other
// indexes (the billing window's "Localiza" over a plant's year six times slower): the session
// keeps them out, those written before it opened and those written while it is open.
void estatisticasDaInstalacao(data::Connection& c) { sqlite::keepStatisticsOut(c); }

} // namespace

// The texts of the triggers' rules (Triggers.cpp), for the schema's version.
std::string triggerDefinitions();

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

const std::vector<ChaveSequencia>& sequenceKeys() {
    static const std::vector<ChaveSequencia> chaves = [] {
        std::vector<std::string> sequencias;
        std::map<std::string, std::string> chavesDasTabelas;   // table -> its primary key's one column
        for (const auto& [schema, text] : ddlFiles())
            for (const auto& st : statements(text)) {
                const std::string u = upper(st.substr(0, 16));
                if (u.rfind("CREATE SEQUENCE ", 0) == 0) {
                    size_t a = 16, b = st.find_first_of(" \t\r\n", a);
                    sequencias.push_back(upper(st.substr(a, b == std::string::npos ? b : b - a)));
                } else if (isTable(st)) {
                    std::string tabela;
                    std::string chave;
                    int n = 0;
                    for (const auto& col : columnsOf(st, tabela))
                        if (col.chavePrimaria) {
                            chave = upper(col.tipo).rfind("NUMBER", 0) == 0 ? col.chave() : "";
                            ++n;
                        }
                    if (n == 1 && !chave.empty()) chavesDasTabelas[upper(tabela)] = chave;
                }
            }
        std::vector<ChaveSequencia> out;
        for (const auto& s : sequencias) {
            const size_t ponto = s.find('.');
            if (ponto == std::string::npos || s.compare(ponto + 1, 3, "SQ_") != 0) continue;
            const std::string tabela = s.substr(0, ponto + 1) + s.substr(ponto + 4);
            auto it = chavesDasTabelas.find(tabela);
            if (it != chavesDasTabelas.end()) out.push_back({s, tabela, it->second});
        }
        return out;
    }();
    return chaves;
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
    // what is there already is kept; a table of an older install gets the columns it lacks
    auto run = [&](const std::string& sql) {
        try {
            c.execute(sql, none);
        } catch (const data::DatabaseError& e) {
            if (e.code() != "ORA-00955") {
                chaveUnicaRecusada(c, sql, e);   // a new unique key the rows refuse
                return;
            }
            if (isTable(sql)) addMissingColumns(c, sql);   // already there
        }
    };
    for (const auto& t : ownTables(owners(c))) run(t);
    std::vector<std::string> views;
    for (const auto& [schema, text] : ddlFiles())
        for (auto& st : statements(text)) {
            if (isView(st)) views.push_back(st);
            else run(st);
        }
    // keys an older install gave as the table's largest plus one: their sequences start past them
    static const char* const chavesDeSequencia[][3] = {
        {"KALDO_MAT.SQ_NOTA_ENTRADA", "KALDO_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA"},
        {"KALDO_FIS.SQ_BEM", "KALDO_FIS.BEM", "ID_BEM"},
        {"KALDO_VEN.SQ_ROMANEIO_DIVERGENCIA", "KALDO_VEN.ROMANEIO_DIVERGENCIA", "ID_ROMANEIO_DIVERGENCIA"},
        {"KALDO_MAT.SQ_INTEGRACAO_API", "KALDO_MAT.INTEGRACAO_API", "ID_INTEGRACAO_API"},
        {"KALDO_MAT.SQ_INTEGRACAO_RECURSO", "KALDO_MAT.INTEGRACAO_RECURSO", "ID_INTEGRACAO_RECURSO"},
    };
    for (const auto& k : chavesDeSequencia) advanceSequence(c, k[0], k[1], k[2]);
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
    estatisticasDaInstalacao(c);
}

void advanceSequence(data::Connection& c, const std::string& sequence, const std::string& table,
                     const std::string& column) {
    data::Params none;
    data::ResultSet maior;
    c.execute("SELECT NVL(MAX(" + column + "), 0) FROM " + table, none, &maior);
    const long long m = data::valueAsInteger(maior.rows.at(0).at(0));
    if (m <= 0) return;
    // moved forward in place, never dropped: another workstation may be taking its values
    // meanwhile (a sequence already past the key is left as it is)
    const std::string nome = upper(sequence);
#ifdef BRENVO_POSTGRES
    if (onServer(c)) {
        const size_t ponto = nome.find('.');
        std::string esquema = ponto == std::string::npos ? "public" : nome.substr(0, ponto);
        std::string seq = ponto == std::string::npos ? nome : nome.substr(ponto + 1);
        // names of the DDL's own sequences: letters, digits and underscores only
        for (auto* t : {&esquema, &seq})
            for (auto& ch : *t) {
                if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_')
                    throw data::DatabaseError("ORA-02289", "sequence does not exist (" + sequence + ")");
                ch = char(std::tolower(static_cast<unsigned char>(ch)));
            }
        postgres::serverCommand(
            c, "SELECT pg_catalog.setval(pg_catalog.quote_ident(s.schemaname) || '.' || pg_catalog.quote_ident(s.sequencename), " +
                   std::to_string(m) + ", true) FROM pg_catalog.pg_sequences s WHERE s.schemaname = '" + esquema +
                   "' AND s.sequencename = '" + seq +
                   "' AND CASE WHEN s.last_value IS NULL THEN s.start_value ELSE s.last_value + s.increment_by END <= " +
                   std::to_string(m));
        return;
    }
#endif
    data::Params p;
    p["n"].value = data::Value(nome);
    p["v"].value = data::Value(m + 1);
    c.execute("UPDATE BRENVO_SEQUENCE SET NEXT_VALUE = :v WHERE NAME = :n AND NEXT_VALUE < :v", p);
    c.commit();
}

void useInstalled(data::Connection& c) {
    sqlite::Session* s = sqlite::sessionOf(c);
    if (!s) return;   // a server session has its routines and session tables from the server
    data::Params none;
    for (const auto& [schema, text] : ddlFiles())
        for (auto& st : statements(text))
            if (isSessionTable(st)) c.execute(st, none);
    installPackages(*s);
    estatisticasDaInstalacao(c);
}

std::string schemaVersion(const std::string& more) {
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& t : ownTables("")) digest(h, t);
    for (const auto& [schema, text] : ddlFiles()) digest(h, text);
    digest(h, triggerDefinitions());
    digest(h, more);
    char b[20];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
    return b;
}

InstallState installState(data::Connection& c) {
    InstallState st;
    // false when the table is not there; one the login may not read (an install that did not
    // reach its grants) is there, with nothing read
    auto le = [&](const std::string& sql, data::ResultSet& r) {
        try {
            data::Params p;
            c.execute(sql, p, &r);
            return true;
        } catch (const data::DatabaseError& e) {
            if (e.code() == "ORA-01031") return st.unreadable = true;
            if (e.code() != "ORA-00942") throw;
            return false;
        }
    };
    data::ResultSet marca, empresas, demo, sessao;
    if (le("SELECT MAX(VERSAO), COUNT(*) FROM " + owners(c) + "STANDIN_INSTALACAO", marca)) {
        st.started = true;
        if (!marca.rows.empty() && !marca.rows[0][0].isNull()) st.mark = data::valueAsString(marca.rows[0][0]);
    }
    if (le("SELECT COUNT(*) FROM KALDO_FIS.EMPRESA", empresas)) {
        st.started = true;
        st.companies = !empresas.rows.empty() && data::valueAsInteger(empresas.rows[0][0]) > 0;
    }
    if (le("SELECT COUNT(*) FROM KALDO.PARAMETERS WHERE NAME = 'DEMO'", demo)) {
        st.started = true;
        st.demo = !demo.rows.empty() && data::valueAsInteger(demo.rows[0][0]) > 0;
    }
    // an install stopped before the tables above: its first ones
    if (!st.started && le("SELECT COUNT(*) FROM " + owners(c) + "STANDIN_USER", sessao)) st.started = true;
    if (!st.started && le("SELECT COUNT(*) FROM KALDO.CACHE_CADASTRO", sessao)) st.started = true;
    return st;
}

namespace {

// A table of this system: of a KALDO schema ("KALDO_VEN__PEDIDO" in a file, "kaldo_ven.pedido"
// on a server) or of the install itself; the drivers' own ones (DUAL, the file's sequences)
// belong to no one.
enum class Kind { Own, Driver, Foreign };
Kind kindOf(const std::string& table) {
    std::string t = upper(table);
    if (t.rfind("PUBLIC.", 0) == 0) t = t.substr(7);
    if (t == "DUAL" || t == "BRENVO_SEQUENCE") return Kind::Driver;
    if (t.rfind("STANDIN_", 0) == 0) return Kind::Own;
    for (const auto& [schema, text] : ddlFiles())
        if (t.rfind(schema + "__", 0) == 0 || t.rfind(schema + ".", 0) == 0) return Kind::Own;
    return Kind::Foreign;
}

} // namespace

Owner ownerOf(const std::vector<std::string>& tables) {
    bool foreign = false;
    for (const auto& t : tables) {
        Kind k = kindOf(t);
        if (k == Kind::Own) return Owner::ThisSystem;
        foreign = foreign || k == Kind::Foreign;
    }
    return foreign ? Owner::Another : Owner::Empty;
}

std::vector<std::string> foreignTables(const std::vector<std::string>& tables) {
    std::vector<std::string> out;
    for (const auto& t : tables)
        if (kindOf(t) == Kind::Foreign) out.push_back(t);
    return out;
}

void analyze(data::Connection& c) {
#ifdef BRENVO_POSTGRES
    if (onServer(c)) postgres::analyze(c);
#endif
    estatisticasDaInstalacao(c);
}

void markInstalled(data::Connection& c, const std::string& version) {
    data::Params p;
    c.execute("DELETE FROM " + owners(c) + "STANDIN_INSTALACAO", p);
    p["v"].value = data::Value(version);
    c.execute("INSERT INTO " + owners(c) + "STANDIN_INSTALACAO (VERSAO, DATA) VALUES (:v, SYSDATE)", p);
    c.commit();
    analyze(c);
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
