// The brenvo extension of an older version is brought up to the program's: the upgrade
// scripts leave the very objects a new installation has, and the stand-in installs over it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "Engines.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/postgres/Postgres.h"

using namespace engines;

namespace {

// Every object of the extension's schema with what it does.
std::vector<std::string> objects(data::Connection& c) {
    // Each object becomes one line of text, so two databases can be compared as plain lists. Names
    // replace oids, which differ from one database to another, and a function's body counts
    // through its md5. A cast belongs to no schema, so it is found through the schema of its
    // function. A NULL would turn the whole line into NULL, hence the coalesce for functions
    // without settings. ORDER BY 1 makes the order of creation irrelevant.
    return serverRows(c, "SELECT 'function ' || p.oid::pg_catalog.regprocedure::text || ' ' || p.prorettype::pg_catalog.regtype::text "
                         "|| ' ' || p.provolatile::text || p.proparallel::text || p.proisstrict::text || p.prosecdef::text || ' ' || "
                         "coalesce(pg_catalog.array_to_string(p.proconfig, ','), '') || ' ' || pg_catalog.md5(p.prosrc) "
                         "FROM pg_catalog.pg_proc p WHERE p.pronamespace = 'brenvo'::pg_catalog.regnamespace "
                         "UNION ALL SELECT 'operator ' || o.oid::pg_catalog.regoperator::text || ' ' || o.oprcode::text "
                         "FROM pg_catalog.pg_operator o WHERE o.oprnamespace = 'brenvo'::pg_catalog.regnamespace "
                         "UNION ALL SELECT 'cast ' || k.castsource::pg_catalog.regtype::text || ' ' || "
                         "k.casttarget::pg_catalog.regtype::text || ' ' || k.castcontext::text || ' ' || "
                         "k.castfunc::pg_catalog.regprocedure::text FROM pg_catalog.pg_cast k "
                         "JOIN pg_catalog.pg_proc p ON p.oid = k.castfunc WHERE p.pronamespace = 'brenvo'::pg_catalog.regnamespace "
                         "UNION ALL SELECT 'relation ' || relname || ' ' || pg_catalog.array_to_string(relacl, ',') "
                         "FROM pg_catalog.pg_class WHERE relnamespace = 'brenvo'::pg_catalog.regnamespace "
                         "UNION ALL SELECT 'schema ' || pg_catalog.array_to_string(nspacl, ',') FROM pg_catalog.pg_namespace "
                         "WHERE nspname = 'brenvo' ORDER BY 1");
}

// A file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The first version's script as the server would run it, with the built module.
std::string firstVersion() {
    std::string text = fileText(std::string(BRENVO_SOURCE_DIR) + "/platform/postgres/server/brenvo--1.0.sql");
    // \echo is a psql command the server cannot parse, so the text up to the end of its line is
    // dropped. Without one, npos + 1 wraps to 0 and the text stays whole.
    text = text.substr(text.find('\n', text.find("\\echo")) + 1);
    // CREATE EXTENSION normally fills in this word, 15 characters long; here the script runs as
    // plain SQL.
    for (size_t p = text.find("MODULE_PATHNAME"); p != std::string::npos; p = text.find("MODULE_PATHNAME", p))
        text.replace(p, 15, BRENVO_PG_MODULE);
    std::string out;
    std::istringstream lines(text);
    // The server accepts pg_extension_config_dump only inside CREATE EXTENSION, so lines that
    // mention it are left out.
    for (std::string line; std::getline(lines, line);)
        if (line.find("pg_extension_config_dump") == std::string::npos) out += line + "\n";
    return out;
}

// A database of its own for the test, dropped afterwards.
struct Database {
    std::string name;
    // The process id keeps concurrent runs apart, and the suffix tells two databases of one test
    // apart: process 4242 with "_new" gives brenvo_ext4242_new. The first DROP clears what an
    // interrupted run may have left under that name.
    explicit Database(const std::string& suffix = "") : name("brenvo_ext" + std::to_string(::getpid()) + suffix) {
        admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        admin("CREATE DATABASE " + name);
    }
    // FORCE ends sessions still connected, which would otherwise make the DROP fail.
    ~Database() { admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)"); }
    // Runs over a short connection to the address's own database, because a session cannot drop
    // the database it is connected to.
    static void admin(const std::string& sql) {
        auto a = postgres::open(serverUri());
        data::Params p;
        a->execute(sql, p);
    }
};

} // namespace

TEST(Extension, AnInstallationOfTheFirstVersionIsBroughtUpToThisOne) {
    if (serverUri().empty()) GTEST_SKIP() << "no PostgreSQL server: set BRENVO_PG_URI (and PGPASSFILE)";
    Database d;
    {
        auto c = postgres::open(serverUri(), {}, d.name);
        // The schema is made by hand because no CREATE EXTENSION runs here; pg_extension therefore
        // has no row for it, and the version is asked of the schema's function below.
        serverRun(*c, "BEGIN; CREATE SCHEMA brenvo; " + firstVersion() + " COMMIT;");
    }
    auto c = postgres::open(serverUri(), {}, d.name);
    EXPECT_TRUE(postgres::installExtension(*c, BRENVO_PG_MODULE));
    EXPECT_FALSE(postgres::installExtension(*c, BRENVO_PG_MODULE)) << "current: nothing more to do";
    EXPECT_EQ(serverRows(*c, "SELECT brenvo.extension_version()"), std::vector<std::string>{"1.3"});
    Db fresh(Engine::PostgreSQL);
    // Two empty lists would also be equal, so this proves the query found the objects.
    EXPECT_GT(objects(*c).size(), 100u);
    EXPECT_EQ(objects(*c), objects(fresh.conn())) << "the upgrade leaves what a new installation has";

    // the stand-in over it, with its triggers and the clerks' rights
    standin::install(*c);
    data::Params p;
    c->execute("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, EXPEDIDO) VALUES (1, 0)", p);
    c->execute("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, EXPEDIDO) VALUES (11, 1, 0)", p);
    // Only the item is updated; the order was inserted with 0, so reading 1 from it shows that a
    // trigger carried the change over.
    c->execute("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1", p);
    data::ResultSet r;
    c->execute("SELECT EXPEDIDO FROM KALDO_VEN.PEDIDO", p, &r);
    EXPECT_EQ(data::valueAsInteger(r.rows.at(0).at(0)), 1);
    c->rollback();
}

// Where the server has the extension's files (an installed server), ALTER EXTENSION does it.
TEST(Extension, TheServersFilesUpdateAnExtensionOfTheFirstVersion) {
    if (serverUri().empty()) GTEST_SKIP() << "no PostgreSQL server: set BRENVO_PG_URI (and PGPASSFILE)";
    Database d;
    auto c = postgres::open(serverUri(), {}, d.name);
    // Both versions must be listed, so fewer than two rows skips the test.
    if (serverRows(*c, "SELECT version FROM pg_catalog.pg_available_extension_versions WHERE name = 'brenvo' "
                       "AND version IN ('1.0', '1.1')")
            .size() != 2)
        GTEST_SKIP() << "the server has no brenvo extension files (cmake --install ... --component postgres)";
    serverRun(*c, "CREATE EXTENSION brenvo VERSION '1.0'");
    EXPECT_TRUE(postgres::installExtension(*c));
    EXPECT_EQ(serverRows(*c, "SELECT extversion FROM pg_catalog.pg_extension WHERE extname = 'brenvo'"),
              std::vector<std::string>{"1.3"});
    auto again = postgres::open(serverUri(), {}, d.name);
    // Without the suffix this would take the first database's name, and its constructor would drop
    // that one.
    Database other("_new");
    auto fresh = postgres::open(serverUri(), {}, other.name);
    // With no VERSION the server installs its default one, the reference for the upgraded objects.
    serverRun(*fresh, "CREATE EXTENSION brenvo");
    EXPECT_EQ(objects(*again), objects(*fresh));
}
