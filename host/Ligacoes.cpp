/*
 * Fills the process's list of database links and prepares the demo's master plant behind the link
 * MASTER. configuraLigacoes loads the links from the settings, and instalaLigacoes puts them into
 * a PostgreSQL database. preparaMatrizDemo uses both: it works out the second database's address
 * from the first, creates it on a server if needed, opens and seeds it with the list emptied, then
 * reloads the list and sets MASTER last. Server steps exist only in builds with BRENVO_POSTGRES.
 */
#include "host/Ligacoes.h"

#include "host/Base.h"
#include "database/StandIn.h"
#include "platform/data/Links.h"
#include "platform/dialect/Errors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/files/Settings.h"
#ifdef BRENVO_POSTGRES
#include <libpq-fe.h>

#include "platform/postgres/Postgres.h"
#endif

#include <cstdio>
#include <filesystem>

namespace host {

// Each link is judged alone, so one refused link does not stop the rest. The caller is expected to
// show the returned texts; nothing is printed here.
std::vector<std::string> configuraLigacoes() {
    std::vector<std::string> recusadas;
    for (const auto& l : files::databaseLinkSettings()) {
        if (!data::validLinkName(l.name)) {
            recusadas.push_back("a ligação \"" + l.name + "\" das configurações tem um nome que os comandos não escrevem "
                                "depois de @ (só letras, números e _): ficou de fora");
            continue;
        }
        // The address is quoted through semSenha, so the refusal can be printed without showing
        // the password.
        if (temSenha(l.address)) {
            recusadas.push_back("o endereço da ligação " + l.name + " traz uma senha (" + semSenha(l.address) +
                                "): a senha vai em " + l.name + ".Password da seção DatabaseLinks ou no arquivo de "
                                "senhas do PostgreSQL; a ligação ficou de fora");
            continue;
        }
        data::setDatabaseLink(l.name, l.address, l.password);
    }
    return recusadas;
}

void instalaLigacoes([[maybe_unused]] data::Connection& c, [[maybe_unused]] bool sempre) {
#ifdef BRENVO_POSTGRES
    // No PostgreSQL session means the database is not on a server, and there is nothing to
    // install.
    if (!postgres::sessionOf(c)) return;
    try {
        // `sempre` skips the check and installs again even where the links are present.
        if (sempre || !postgres::linksInstalled(c)) postgres::installLinks(c);
    } catch (const std::exception& e) {
        // PostgreSQL refuses further commands in a failed transaction until it is rolled back.
        // This also drops uncommitted work of the caller, who should commit before calling.
        c.rollback();
        std::printf("brenvo_host: as ligações com outros bancos de dados não foram instaladas nesta base (%s); os "
                    "comandos que leem este e o outro banco juntos ficam recusados até o host do dono da base "
                    "instalá-las\n",
                    e.what());
    }
#endif
}

std::string preparaMatrizDemo(data::Connection& planta, const std::string& db) {
    namespace fs = std::filesystem;
    // PostgreSQL does not run CREATE DATABASE inside a transaction block, so pending work is
    // closed first.
    planta.commit();
    std::string endereco;
    std::string senha;
    const bool servidor = db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
    if (!servidor) {
        // Made absolute first, so that a bare file name such as "demo.db" still has a parent
        // folder.
        endereco = (fs::absolute(fs::path(db)).parent_path() / "master.db").string();
    } else {
#ifdef BRENVO_POSTGRES
        // the demo database's name, and the master plant's beside it on the same server
        const size_t inicio = db.find('/', db.find("://") + 3);
        const size_t fim = db.find('?', inicio);
        // The search for '/' starts after "://", so it finds the slash that ends the server part;
        // without one there is no name to derive from.
        if (inicio == std::string::npos) throw rtl::Exception("o endereço " + semSenha(db) + " não nomeia o banco de dados");
        // "demo?x=1" after the slash becomes "demo_matriz?x=1": the suffix joins the name and the
        // parameters are kept behind it.
        const std::string nome = db.substr(inicio + 1, fim == std::string::npos ? std::string::npos : fim - inicio - 1) + "_matriz";
        endereco = db.substr(0, inicio + 1) + nome + (fim == std::string::npos ? "" : db.substr(fim));
        PGconn* c = static_cast<PGconn*>(planta.nativeHandle());
        // the box moves in the plant's and the master plant's databases at once, in two phases
        PGresult* preparadas = PQexec(c, "SELECT current_setting('max_prepared_transactions')::int");
        // Only a clear answer of "0" stops the demo; if the setting cannot be read, the work goes
        // on. The value is compared before PQclear frees it.
        const bool semPreparadas = PQresultStatus(preparadas) == PGRES_TUPLES_OK && PQntuples(preparadas) == 1 &&
                                   std::string(PQgetvalue(preparadas, 0, 0)) == "0";
        PQclear(preparadas);
        if (semPreparadas)
            throw rtl::Exception(dialect::errors::preparedTransactionsNeeded("o servidor da demonstração"));
        const char* valores[] = {nome.c_str()};
        PGresult* existe = PQexecParams(c, "SELECT 1 FROM pg_catalog.pg_database WHERE datname = $1", 1, nullptr, valores,
                                        nullptr, nullptr, 0);
        // A failed lookup also counts as not made; the CREATE below then settles it.
        const bool feito = PQresultStatus(existe) == PGRES_TUPLES_OK && PQntuples(existe) == 1;
        PQclear(existe);
        if (!feito) {
            // A database name cannot be a bound parameter in CREATE DATABASE, so it is quoted as
            // an identifier instead.
            char* q = PQescapeIdentifier(c, nome.c_str(), nome.size());
            if (!q) throw rtl::Exception("nome de banco de dados inválido: " + nome);
            const std::string sql = std::string("CREATE DATABASE ") + q;
            PQfreemem(q);
            PGresult* r = PQexec(c, sql.c_str());
            std::string erro = PQresultStatus(r) == PGRES_COMMAND_OK ? std::string() : PQresultErrorMessage(r);
            const char* estado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            const bool outroFez = estado && std::string(estado) == "42P04";   // made meanwhile by another host
            // SQLSTATE for insufficient privilege. `estado` points into the result, so both tests
            // and the copy of the message come before PQclear.
            const bool semDireito = estado && std::string(estado) == "42501";
            PQclear(r);
            if (semDireito)
                throw rtl::Exception("o banco de dados da planta mestre da demonstração (" + nome + ") não existe e o login " +
                                     PQuser(c) + " não pode criá-lo: o superusuário do servidor o cria (createdb -E UTF8 -O " +
                                     PQuser(c) + " " + nome + ")");
            // Losing the race to another host is fine, since the database then exists.
            if (!erro.empty() && !outroFez)
                throw rtl::Exception("o banco de dados da planta mestre da demonstração (" + nome +
                                     ") não foi feito (o host do dono da base o faz na primeira demonstração): " + erro);
        }
        senha = files::installationSetting("BRENVO_DB_PASSWORD", "DatabasePassword");
#endif
    }
    // opened without the workstation's links, which then come back with MASTER the demo's
    data::clearDatabaseLinks();
    Abertura a;
    a.demo = "--demo";
    a.semLigacoes = true;
    a.semeia = [](data::Connection& c) { standin::seedDemoMatriz(c); };
    abreBase(endereco, a);
    for (const std::string& recusa : configuraLigacoes()) std::printf("brenvo_host: %s\n", recusa.c_str());
    // Set after the settings' links, which may contain a MASTER of their own; in the reverse order
    // that one would be set last.
    data::setDatabaseLink("MASTER", endereco, senha);
    std::printf("brenvo_host: a ligação MASTER leva à planta mestre da demonstração, %s\n", semSenha(endereco).c_str());
    // Acts on the demo's database, not the master plant's, and comes after MASTER is set.
    instalaLigacoes(planta, false);
    return endereco;
}

} // namespace host
