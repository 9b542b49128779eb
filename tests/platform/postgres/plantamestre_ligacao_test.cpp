// A database link leads to the other plant's database: its tables, sequences and package
// routines, inside the session's transaction, on both engines.
#include "PlantaMestre.h"

#include <libpq-fe.h>

#include "OwnServer.h"
#include "host/Ligacoes.h"
#include "platform/postgres/Postgres.h"
#include "platform/rtl/Exceptions.h"

namespace engines {

namespace {

// The same client code stands in both databases under different names, and order 10 exists only in
// the master plant while order 20 exists only here. A single value read back therefore tells which
// database answered, and the tests below depend on these numbers.
class PlantaMestreLigacao : public PlantaMestreTest {
protected:
    void SetUp() override {
        PlantaMestreTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself before it touches local and master.
        if (IsSkipped()) return;
        for (auto* d : {local.get(), master.get()}) {
            exec(d->conn(), "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (100, :n)",
                 params({{"n", d == master.get() ? "MATRIZ" : "FILIAL"}}));
            // Committed at once, because the link and the sessions from another() are separate
            // sessions and would not see pending rows.
            d->conn().commit();
        }
        pedido(master->conn(), 10);
        pedido(local->conn(), 20);
    }
    // Adds an order whose key and visible number are both seq, in state 'A'. The tests later move
    // it to 'F' or 'C', so reading 'A' again means that the change was undone.
    static void pedido(data::Connection& c, int seq) {
        exec(c, "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SITUACAO) "
                "VALUES (:s, :s, 1, 100, 'A')",
             params({{"s", seq}}));
        c.commit();
    }
};

TEST_P(PlantaMestreLigacao, NamesWithTheLinkReadTheMasterPlantsRowsAndTheOthersThePlantsOwn) {
    data::Connection& c = local->conn();
    EXPECT_EQ(valor(c, "SELECT COUNT(*) FROM KALDO_VEN.PEDIDO@MASTER P WHERE P.SEQUENCIAL_PEDIDO = 10"), "1");
    // Lower case throughout, link name included: it must reach the same master plant, where order
    // 20 does not exist, hence 0 and not 1.
    EXPECT_EQ(valor(c, "SELECT COUNT(*) FROM kaldo_ven.pedido@master WHERE sequencial_pedido = 20"), "0");
    EXPECT_EQ(valor(c, "SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10"), "0");
    EXPECT_EQ(valor(c, "SELECT C.RAZAO_SOCIAL FROM KALDO_FIN.CLIENTE@MASTER C JOIN KALDO_VEN.PEDIDO@MASTER P "
                       "ON P.CODIGO_CLIENTE = C.CODIGO_CLIENTE WHERE P.SEQUENCIAL_PEDIDO = :p",
                    params({{"p", 10}})),
              "MATRIZ");
    // a statement that reads both databases
    EXPECT_EQ(valor(c, "SELECT L.RAZAO_SOCIAL || '/' || (SELECT M.RAZAO_SOCIAL FROM KALDO_FIN.CLIENTE@MASTER M "
                       "WHERE M.CODIGO_CLIENTE = L.CODIGO_CLIENTE) FROM KALDO_FIN.CLIENTE L"),
              "FILIAL/MATRIZ");
    c.rollback();
}

// The same pair of updates runs twice, first rolled back and then committed. The outcome is read
// through two outside sessions, since c would see its own pending changes either way.
TEST_P(PlantaMestreLigacao, WorkOverTheLinkIsCommittedAndUndoneWithTheSessionsTransaction) {
    data::Connection& c = local->conn();
    auto outroMestre = master->another();
    auto outroLocal = local->another();
    exec(c, "UPDATE KALDO_VEN.PEDIDO@MASTER SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 10");
    exec(c, "UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 20");
    EXPECT_TRUE(c.transactionActive());
    // Inside the transaction the link shows its own uncommitted 'F', so reads and writes over it
    // must share one remote transaction. The outside session on the next line still gets 'A'.
    EXPECT_EQ(valor(c, "SELECT SITUACAO FROM KALDO_VEN.PEDIDO@MASTER WHERE SEQUENCIAL_PEDIDO = 10"), "F");
    EXPECT_EQ(valor(*outroMestre, "SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10"), "A");
    // Ends whatever transaction the observer's read opened, so that it is not left holding one
    // while c finishes its own work.
    outroMestre->rollback();
    c.rollback();
    EXPECT_FALSE(c.transactionActive());
    EXPECT_EQ(valor(*outroMestre, "SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10"), "A");
    outroMestre->rollback();
    EXPECT_EQ(valor(*outroLocal, "SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 20"), "A");
    outroLocal->rollback();

    exec(c, "UPDATE KALDO_VEN.PEDIDO@MASTER SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 10");
    exec(c, "UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 20");
    c.commit();
    EXPECT_EQ(valor(*outroMestre, "SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10"), "F");
    EXPECT_EQ(valor(*outroLocal, "SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 20"), "F");
}

TEST_P(PlantaMestreLigacao, SequencesAndRoutinesWithTheLinkAreTheMasterPlants) {
    data::Connection& c = local->conn();
    // Both sequences start level. If local0 is 1, the five draws over the link take 1 to 5 from
    // the master plant, the next local draw gives 2 (local0 + 1) and the next master draw gives 6
    // (local0 + 5). A draw from the wrong side breaks both sums.
    const std::string local0 = valor(c, "SELECT KALDO_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL FROM DUAL");
    for (int i = 0; i < 5; ++i) valor(c, "SELECT KALDO_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL@MASTER FROM DUAL");
    EXPECT_EQ(std::stoll(valor(c, "SELECT KALDO_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL FROM DUAL")), std::stoll(local0) + 1);
    EXPECT_EQ(std::stoll(valor(master->conn(), "SELECT KALDO_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL FROM DUAL")),
              std::stoll(local0) + 5);
    master->conn().rollback();

    // a package routine of the master plant: its package state, its tables
    exec(c, "BEGIN KALDO.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER; END;");
    // The mode was set by an earlier statement, so the link must keep the same remote session
    // between statements for the package state to be still there. The plant's own package must not
    // have changed with it.
    EXPECT_EQ(valor(c, "SELECT KALDO.PKG_RPL.REPLICATION_MODE@MASTER FROM DUAL"), "1");
    EXPECT_NE(valor(c, "SELECT KALDO.PKG_RPL.REPLICATION_MODE FROM DUAL"), "1");
    exec(c, "BEGIN KALDO.PKG_RPL.DISABLE_REPLICATION_MODE@master; END;");
    EXPECT_EQ(valor(c, "SELECT KALDO.PKG_RPL.REPLICATION_MODE@MASTER FROM DUAL"), "0");
    // Item 101 and its box exist on both sides with the same keys; only the parent order differs.
    // A routine run in the wrong database would thus find a row to update and be caught, rather
    // than do nothing unnoticed.
    for (auto* d : {master.get(), local.get()}) {
        exec(d->conn(), "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                        "SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (101, :p, 1, 10)",
             params({{"p", d == master.get() ? 10 : 20}}));
        exec(d->conn(), "INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
                        "SEQUENCIAL_PRODUTO, PESO, NUMERO_CAIXA, QUANTIDADE) VALUES (1, 101, 1, 20.5, 5001, 3)");
        d->conn().commit();
    }
    exec(c, "BEGIN kaldo_ven.pkg_item_pedido_lote.atualiza_item_pedido@MASTER(:i); END;", params({{"i", 101}}));
    // master->conn() is not the link's session, so it sees the routine's result only after this
    // commit. The box holds 3 pieces, so the master plant's item shows 3, while the local item
    // stays unset and NVL turns it into 0.
    c.commit();
    EXPECT_EQ(valor(master->conn(), "SELECT QUANTIDADE_EXPEDIDO FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 101"),
              "3");
    EXPECT_EQ(valor(c, "SELECT NVL(QUANTIDADE_EXPEDIDO, 0) FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 101"),
              "0");
    master->conn().rollback();
    c.rollback();
}

TEST_P(PlantaMestreLigacao, RowsCopiedFromOneDatabaseIntoTheOtherTakeTheReceivingSequence) {
    data::Connection& c = local->conn();
    // Both boxes have id 900001, but the box number is 7001 in the master plant and 5001 here, so
    // each copied row can be found by its number on the receiving side.
    for (auto* d : {master.get(), local.get()}) {
        exec(d->conn(), "INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
                        "SEQUENCIAL_PRODUTO, PESO, NUMERO_CAIXA, QUANTIDADE) VALUES (900001, 101, 1, 20.5, :n, 3)",
             params({{"n", d == master.get() ? 7001 : 5001}}));
        d->conn().commit();
    }
    // Moves the master plant's sequence well away from the local one, so an id drawn from the
    // wrong database cannot match by chance. Counting from 1, proximo would be 51 and the row
    // copied next would get 52.
    for (int i = 0; i < 50; ++i) valor(master->conn(), "SELECT KALDO_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL FROM DUAL");
    const long long proximo = std::stoll(valor(master->conn(), "SELECT KALDO_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL FROM DUAL"));
    master->conn().commit();
    // Reads the local box and writes it to the master plant in one statement, with the id drawn
    // from the master's sequence. USER has to give the name of the session that runs the
    // statement, which is compared further down.
    EXPECT_EQ(exec(c, "INSERT INTO kaldo_ven.item_pedido_lote@MASTER (id_item_pedido_lote, sequencial_item_pedido, "
                      "numero_caixa, peso, usuario_criacao) SELECT kaldo_ven.sq_item_pedido_lote.nextval@MASTER, :destino, "
                      "l.numero_caixa, l.peso, USER FROM kaldo_ven.item_pedido_lote l WHERE l.id_item_pedido_lote = :id",
                   params({{"destino", 900}, {"id", 900001}})),
              1);
    // The opposite direction: the row comes from the master plant and the id from the local
    // sequence. The filter is the box number, because id 900001 exists on both sides.
    EXPECT_EQ(exec(c, "INSERT INTO kaldo_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa, "
                      "peso) SELECT kaldo_ven.sq_item_pedido_lote.nextval, :destino, l.numero_caixa, l.peso "
                      "FROM kaldo_ven.item_pedido_lote@MASTER l WHERE l.numero_caixa = 7001",
                   params({{"destino", 800}})),
              1);
    c.commit();
    // The weight 20.5 turned into text must carry a decimal comma, so with a proximo of 51 the
    // whole value reads 52:900:20,5.
    EXPECT_EQ(valor(master->conn(), "SELECT ID_ITEM_PEDIDO_LOTE || ':' || SEQUENCIAL_ITEM_PEDIDO || ':' || PESO FROM "
                                    "KALDO_VEN.ITEM_PEDIDO_LOTE WHERE NUMERO_CAIXA = 5001"),
              std::to_string(proximo + 1) + ":900:20,5");
    EXPECT_EQ(valor(master->conn(), "SELECT USUARIO_CRIACAO FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE NUMERO_CAIXA = 5001"),
              local->sessionOf(c).user());
    EXPECT_EQ(valor(c, "SELECT SEQUENCIAL_ITEM_PEDIDO FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE NUMERO_CAIXA = 7001"), "800");
    master->conn().rollback();
    c.rollback();
}

TEST_P(PlantaMestreLigacao, ALinkWithoutAnAddressIsRefusedAndOneThatLeadsNowhereSaysSo) {
    data::Connection& c = local->conn();
    // Leaves a change pending before the link errors. PostgreSQL normally aborts a transaction
    // after a failed statement, so the commit at the end shows that these refusals do not cost the
    // session its own work.
    exec(c, "UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 20");
    const std::string semEndereco = erro(c, "SELECT COUNT(*) FROM KALDO_VEN.PEDIDO@FILIAL");
    // The code is the first nine characters, "ORA-" and five digits. An empty text, should the
    // statement pass, also fails this comparison.
    EXPECT_EQ(semEndereco.substr(0, 9), "ORA-02019") << semEndereco;
    EXPECT_NE(semEndereco.find("a ligação FILIAL não está configurada"), std::string::npos) << semEndereco;
    EXPECT_EQ(erro(c, "BEGIN KALDO.PKG_RPL.ENABLE_REPLICATION_MODE@FILIAL; END;").substr(0, 9), "ORA-02019");
    // Giving the link an address in mid-session changes the answer to the same statement: from not
    // configured to not responding, as nothing can be reached at either address.
    data::setDatabaseLink("FILIAL", postgres() ? "postgresql://brenvo@127.0.0.1:1/nenhuma" : "/nao/existe/filial.db");
    const std::string fora = erro(c, "SELECT COUNT(*) FROM KALDO_VEN.PEDIDO@FILIAL");
    EXPECT_EQ(fora.substr(0, 9), "ORA-12541") << fora;
    EXPECT_NE(fora.find("o banco de dados da ligação FILIAL não responde"), std::string::npos) << fora;
    // the session's own work is still there and commits
    c.commit();
    EXPECT_EQ(valor(*local->another(), "SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 20"), "F");
}

INSTANTIATE_TEST_SUITE_P(Engines, PlantaMestreLigacao,
                         ::testing::Values(engines::Engine::SQLite, engines::Engine::PostgreSQL), engines::engineName);

} // namespace
} // namespace engines

// The server's two-phase commit over a link when a side goes away in the middle.
namespace engines {
namespace {

// Inherits the seeded orders 10 and 20, but not the parent's tests, which belong to their own
// suite. It is instantiated for PostgreSQL only, because its helpers use server process ids and
// the catalog of prepared transactions.
class PlantaMestreServidor : public PlantaMestreLigacao {
protected:
    void TearDown() override {
        // The hook is not part of the fixture, and the lambdas given to it capture a test's locals
        // by reference. It must be emptied here too, in case a test leaves early, or a later
        // commit would call into a dead frame.
        postgres::testing::onTwoPhaseStep({});
        PlantaMestreLigacao::TearDown();
    }
    // The sessions of a database (its server process ids), from another session.
    static void encerra(Db& d, data::Connection& c) {
        auto admin = d.another();
        // libpq keeps the process id on the client side, so asking for it sends nothing over the
        // session about to end. That session learns of its end only when it next talks to the
        // server.
        serverRows(*admin, "SELECT pg_catalog.pg_terminate_backend(" +
                               std::to_string(PQbackendPID(static_cast<PGconn*>(c.nativeHandle()))) + ")");
    }
    std::string situacao(Db& d, int pedido) {
        // A new session for each reading shows committed state only, and still works after the
        // fixture's other sessions have been ended.
        auto outra = d.another();
        return valor(*outra, "SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(pedido));
    }
    std::vector<std::string> preparadas() {
        auto outra = master->another();
        // The catalog view lists the prepared transactions of the whole server, so the filter
        // keeps only those of the master plant's database.
        return serverRows(*outra, "SELECT gid FROM pg_catalog.pg_prepared_xacts WHERE database = "
                                  "pg_catalog.current_database()");
    }
    // The master plant's server ends every other session of its database (a restart, an
    // administrator): the link's among them.
    void encerraLigacao() {
        auto admin = master->another();
        serverRows(*admin, "SELECT pg_catalog.pg_terminate_backend(pid) FROM pg_catalog.pg_stat_activity WHERE "
                           "datname = pg_catalog.current_database() AND pid <> pg_catalog.pg_backend_pid()");
    }
    // One change on each side, in one transaction.
    void mudaOsDois() {
        // Both sides have to be written: only then does the commit have a part to prepare over the
        // link and a decision to take here.
        exec(local->conn(), "UPDATE KALDO_VEN.PEDIDO@MASTER SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 10");
        exec(local->conn(), "UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 20");
    }
};

TEST_P(PlantaMestreServidor, ALinkedSessionKilledInTheMiddleUndoesTheWholeTransaction) {
    data::Connection& c = local->conn();
    mudaOsDois();
    encerraLigacao();
    const std::string e = erro(c, "UPDATE KALDO_VEN.PEDIDO@MASTER SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 10");
    EXPECT_EQ(e.substr(0, 9), "ORA-02050") << e;
    // what is left here is not committed alone
    const std::string commit = [&] {
        // The local update is still pending and could be committed by itself, which would leave
        // order 20 at 'F' and order 10 at 'A'. The commit must fail instead; the empty string
        // returned when it passes makes the next check fail.
        try {
            c.commit();
        } catch (const data::DatabaseError& x) {
            return std::string(x.what());
        }
        return std::string();
    }();
    EXPECT_EQ(commit.substr(0, 9), "ORA-02050") << commit;
    EXPECT_FALSE(c.transactionActive());
    EXPECT_EQ(situacao(*master, 10), "A");
    EXPECT_EQ(situacao(*local, 20), "A");
}

TEST_P(PlantaMestreServidor, ThisSessionKilledInTheMiddleLeavesNothingOverTheLink) {
    data::Connection& c = local->conn();
    mudaOsDois();
    encerra(*local, c);
    EXPECT_NE(erro(c, "UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 20"), "");
    // Must work on a session whose server process is gone, and leaves c usable: the same
    // connection object then changes both sides and commits.
    c.rollback();
    EXPECT_EQ(situacao(*master, 10), "A");
    EXPECT_EQ(situacao(*local, 20), "A");
    // the session goes on, its link too
    mudaOsDois();
    c.commit();
    EXPECT_EQ(situacao(*master, 10), "F");
    EXPECT_EQ(situacao(*local, 20), "F");
}

TEST_P(PlantaMestreServidor, APreparedPartWhoseCommitNeverCameIsUndoneWhenTheLinkOpensAgain) {
    data::Connection& c = local->conn();
    mudaOsDois();
    postgres::testing::onTwoPhaseStep([&](const std::string& passo) {
        // At this step the master plant's part is prepared and nothing is committed here yet.
        // Ending the local session now leaves the remote part waiting with no decision recorded.
        if (passo == "preparada") encerra(*local, c);   // this side stops before its commit
    });
    EXPECT_THROW(c.commit(), data::DatabaseError);
    postgres::testing::onTwoPhaseStep({});
    // A prepared transaction outlives the session that made it and keeps its row locks, so order
    // 10 stays locked in the master plant until someone settles it.
    EXPECT_EQ(preparadas().size(), 1u);
    EXPECT_EQ(situacao(*local, 20), "A");
    // the next use of the link reads the decision: none, so the master plant's part is undone
    EXPECT_EQ(valor(c, "SELECT SITUACAO FROM KALDO_VEN.PEDIDO@MASTER WHERE SEQUENCIAL_PEDIDO = 10"), "A");
    EXPECT_TRUE(preparadas().empty());
    EXPECT_EQ(situacao(*master, 10), "A");
}

// The counterpart of the previous test: the prepared part is left over again, but this side has
// committed, so the next use of the link must commit that part rather than undo it.
TEST_P(PlantaMestreServidor, ACommittedDecisionCommitsThePreparedPartWhenTheLinkOpensAgain) {
    data::Connection& c = local->conn();
    mudaOsDois();
    postgres::testing::onTwoPhaseStep([&](const std::string& passo) {
        if (passo != "decidida") return;
        encerraLigacao();   // the master plant's session goes away after this side committed
    });
    c.commit();   // committed here: the rest follows from the decision
    postgres::testing::onTwoPhaseStep({});
    EXPECT_EQ(situacao(*local, 20), "F");
    // The commit returned without an error although the master plant still holds its part
    // prepared; there the change becomes visible only once the link is used again.
    EXPECT_EQ(preparadas().size(), 1u);
    EXPECT_EQ(valor(c, "SELECT SITUACAO FROM KALDO_VEN.PEDIDO@MASTER WHERE SEQUENCIAL_PEDIDO = 10"), "F");
    EXPECT_TRUE(preparadas().empty());
    EXPECT_EQ(situacao(*master, 10), "F");
    // The recorded decision is removed once the remote part is settled, so finished transactions
    // leave no rows behind.
    EXPECT_TRUE(serverRows(*local->another(), "SELECT gid FROM brenvo_link.decisao").empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, PlantaMestreServidor, ::testing::Values(engines::Engine::PostgreSQL), engines::engineName);

// A server as Debian installs it takes no prepared transactions: work written here and over a
// link at once is undone at its commit, the clerk told what the server needs; the demo's master
// plant is not made there.
TEST(LigacaoNoServidor, AServerWithoutPreparedTransactionsSaysWhatItNeeds) {
    OwnServer servidor(0);
    if (!servidor.started()) GTEST_SKIP() << "no PostgreSQL 15 to start a server of the test's own";
    // There is no fixture to restore the link settings, which outlive the test body. The
    // destructor clears them on every way out, and since it is declared before the sessions, it
    // runs after they are closed.
    struct Limpa {
        ~Limpa() { data::clearDatabaseLinks(); }
    } limpa;
    data::setDatabaseLink("MASTER", servidor.uriOf("brenvo_conexao"), servidor.password());
    auto c = servidor.open();
    postgres::installLinks(*c);
    // Committed apart from the work below, so the refused commit cannot take the link's
    // installation away with it.
    c->commit();
    data::Params p;
    c->execute("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (100, 'FILIAL')", p);
    c->execute("INSERT INTO KALDO_FIN.CLIENTE@MASTER (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (101, 'MATRIZ')", p);
    try {
        c->commit();
        // Records the failure without leaving the test, so the checks on what was stored still
        // run.
        ADD_FAILURE() << "committed without prepared transactions";
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(e.code(), "ORA-02064") << e.what();
        for (const char* parte : {"a ligação MASTER não preparou a sua parte", "max_prepared_transactions acima de 0",
                                  "reinicia o servidor", "nada desta transação foi gravado"})
            EXPECT_NE(std::string(e.what()).find(parte), std::string::npos) << parte << " in " << e.what();
    }
    // A session of its own, so it counts only what was really committed: neither client 100 nor
    // client 101 may be there.
    auto outra = servidor.open();
    data::ResultSet r;
    outra->execute("SELECT COUNT(*) FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE IN (100, 101)", p, &r);
    EXPECT_EQ(data::valueAsString(r.rows.at(0).at(0)), "0");

    try {
        host::preparaMatrizDemo(*c, servidor.uriOf("brenvo_conexao"));
        ADD_FAILURE() << "the demo's master plant was made";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("o servidor da demonstração não aceita transações preparadas"),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("reinicia o servidor"), std::string::npos) << e.what();
    }
    // Emptied so that the row read below can only come from this query.
    r = {};
    // PostgreSQL cannot roll back CREATE DATABASE, so the refusal has to come before the database
    // is made; one made first would show up here.
    outra->execute("SELECT COUNT(*) FROM pg_catalog.pg_database WHERE datname = 'brenvo_conexao_matriz'", p, &r);
    EXPECT_EQ(data::valueAsString(r.rows.at(0).at(0)), "0");
}

} // namespace
} // namespace engines
