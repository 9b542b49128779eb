// Shipped boxes moved between an order of the plant and one of the master plant, each in its
// own database, in the transfer window: every direction, a failure half-way and a side that
// goes away, on both engines.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PlantaMestre.h"
#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/postgres/Postgres.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "returns/U_ExportacaoProdutosExpedidos.h"
#include "tests/platform/postgres/OwnServer.h"
#include "tests/returns/Listas.h"

namespace engines {

namespace {

using Janela = TF_ExportacaoProdutosExpedidos;
using Linhas = std::vector<std::vector<std::string>>;

// The rows of a query on a session, each value as text.
Linhas linhas(data::Connection& c, const std::string& sql) {
    data::Params p;
    data::ResultSet r;
    c.execute(sql, p, &r);
    Linhas out;
    for (auto& row : r.rows) {
        out.emplace_back();
        for (auto& v : row) out.back().push_back(data::valueAsString(v));
    }
    return out;
}

long long execute(data::Connection& c, const std::string& sql, data::Params p = {}) { return c.execute(sql, p); }
// The first value of a query, as text.
std::string texto(data::Connection& c, const std::string& sql) {
    auto r = linhas(c, sql);
    return r.empty() ? std::string("<nenhuma>") : r[0][0];
}

void pedido(data::Connection& c, int seq, int cliente = 100) {
    execute(c, "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SITUACAO, "
               "SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (:s, :s, 1, :c, 'A', 1)",
            params({{"s", seq}, {"c", cliente}}));
    c.commit();
}
void item(data::Connection& c, int seq, int pedido, int produto) {
    execute(c, "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
               "QUANTIDADE, EXPEDIDO) VALUES (:s, :p, :pr, 10, 0)",
            params({{"s", seq}, {"p", pedido}, {"pr", produto}}));
    c.commit();
}
// Box `numero`, batch `id` of the product under the item of `pedido`; a reception mismatch
// recorded for it.
void caixa(data::Connection& c, int pedido, int id, int item, int produto, int numero) {
    execute(c, "INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
               "ID_LOTE, PESO, NUMERO_CAIXA, QUANTIDADE, DISTRIBUIDO, LIBERADO, ID_LOTE_VALIDADE, USUARIO_CRIACAO) "
               "VALUES (:id, :i, :p, :l, 20.5, :n, 1, 0, 0, 77, 'PRODUCAO')",
            params({{"id", id}, {"i", item}, {"p", produto}, {"l", "L" + std::to_string(id)}, {"n", numero}}));
    execute(c, "INSERT INTO KALDO_VEN.CONSISTENCIA_ITEM_RECEPCAO (ID_CONSISTENCIA_ITEM_RECEPCAO, SEQUENCIAL_PEDIDO, "
               "ID_ITEM_PEDIDO_LOTE, NUMERO_CAIXA) VALUES (:id, :p, :id, :n)",
            params({{"id", id}, {"p", pedido}, {"n", numero}}));
    c.commit();
}

// The plant ("local") and the master plant with the same products and clients; the windows'
// session is a clerk's session of the plant.
class PlantaMestreTransferencia : public PlantaMestreTest {
protected:
    void SetUp() override {
        PlantaMestreTest::SetUp();
        if (IsSkipped()) return;
        rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 10, 31));
        for (Db* d : {local.get(), master.get()}) {
            data::Connection& c = d->conn();
            exec(c, "INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
                    "GERA_CONSISTENCIA_ENTRADA) VALUES (1, 'VENDA', 1)");
            exec(c, "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (100, 'CASA DE CARNES ALFA')");
            exec(c, "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (200, 'MERCADO BETA')");
            exec(c, "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (1, 1001, 'PICANHA BOVINA')");
            exec(c, "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (2, 2002, 'ALCATRA BOVINA')");
            // each plant's sequence of batches lies elsewhere: a box's new key tells where it went
            for (int i = 0; i < (d == master.get() ? 500 : 100); ++i)
                valor(c, "SELECT KALDO_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL FROM DUAL");
            c.commit();
        }
        auto s = local->another();
        local->sessionOf(*s).setUser("EXPEDICAO", 7);
        db.attach(std::move(s));
        ui.acknowledgeOkBoxes();
    }
    void TearDown() override {
        db.close();
        rtl::clearNow();
        PlantaMestreTest::TearDown();
    }

    // Where each box is, read from a new session of each database: "box:item:key" by box number.
    Linhas caixas(Db& d) {
        auto s = d.another();
        return linhas(*s, "SELECT NUMERO_CAIXA, SEQUENCIAL_ITEM_PEDIDO, ID_ITEM_PEDIDO_LOTE FROM KALDO_VEN.ITEM_PEDIDO_LOTE "
                          "ORDER BY NUMERO_CAIXA");
    }
    std::string de(Db& d, const std::string& sql) {
        auto s = d.another();
        return valor(*s, sql);
    }

    // The transfer flow from the e-document cancellation: every box of `origem` to `destino`.
    bool transfere(double origem, double destino) {
        ui.onModal<Janela>([](Janela& j) { j.close(); });
        ui::Released<Janela> j(new Janela(nullptr));
        j->SetarPedidoOrigemDestino(origem, destino);
        return j->vFinalizadaTransferencia;
    }

    // No work left open by the window's session, nor prepared on the master plant's server.
    void nadaPendente() {
        EXPECT_FALSE(db.transactionActive());
        if (!postgres()) return;
        for (Db* d : {local.get(), master.get()}) {
            auto s = d->another();
            EXPECT_EQ(serverRows(*s, "SELECT COUNT(*) FROM pg_catalog.pg_stat_activity WHERE state LIKE "
                                     "'idle in transaction%' AND datname = pg_catalog.current_database()"),
                      std::vector<std::string>{"0"});
            EXPECT_EQ(serverRows(*s, "SELECT COUNT(*) FROM pg_catalog.pg_prepared_xacts WHERE database = "
                                     "pg_catalog.current_database()"),
                      std::vector<std::string>{"0"});
        }
    }

    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
};

TEST_P(PlantaMestreTransferencia, EachDirectionMovesEveryBoxOnceUnderTheReceivingPlantsKeys) {
    data::Connection &l = local->conn(), &m = master->conn();
    struct Caso {
        const char* nome;
        bool origemNaMatriz, destinoNaMatriz;
    };
    for (const Caso& c : {Caso{"LOCAL > REMOTO", false, true}, Caso{"REMOTO > LOCAL", true, false},
                          Caso{"REMOTO > REMOTO", true, true}}) {
        SCOPED_TRACE(c.nome);
        static int n = 0;
        const int origem = 10 + 10 * n, destino = 15 + 10 * n, base = 1000 * ++n;
        data::Connection& o = c.origemNaMatriz ? m : l;
        data::Connection& d = c.destinoNaMatriz ? m : l;
        pedido(o, origem);
        item(o, origem * 10 + 1, origem, 1);
        pedido(d, destino, 200);
        item(d, destino * 10 + 1, destino, 1);
        for (int k = 1; k <= 3; ++k) caixa(o, origem, base + k, origem * 10 + 1, 1, base + k);

        EXPECT_TRUE(transfere(origem, destino));
        Db& recebe = c.destinoNaMatriz ? *master : *local;
        Db& sai = c.origemNaMatriz ? *master : *local;
        // the boxes hang under the receiving item; across plants under the receiving plant's keys
        const std::string item = std::to_string(destino * 10 + 1);
        int achadas = 0;
        for (const auto& r : caixas(recebe)) {
            if (std::stoi(r[0]) <= base || std::stoi(r[0]) > base + 3) continue;
            ++achadas;
            EXPECT_EQ(r[1], item);
            const long long chave = std::stoll(r[2]);
            if (c.origemNaMatriz == c.destinoNaMatriz) EXPECT_EQ(chave, std::stoll(r[0]));
            else if (c.destinoNaMatriz) EXPECT_GT(chave, 500);
            else EXPECT_TRUE(chave > 100 && chave < 500) << chave;
        }
        EXPECT_EQ(achadas, 3);
        if (&sai != &recebe) {
            EXPECT_EQ(de(sai, "SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE NUMERO_CAIXA > " + std::to_string(base) +
                                  " AND NUMERO_CAIXA <= " + std::to_string(base + 3)),
                      "0");
        }
        if (&sai != &recebe) {
            EXPECT_EQ(de(recebe, "SELECT MIN(LIBERADO) || ':' || MIN(USUARIO_CRIACAO) FROM KALDO_VEN.ITEM_PEDIDO_LOTE "
                                 "WHERE NUMERO_CAIXA > " + std::to_string(base)),
                      "1:EXPEDICAO");
        }
        // the receiving item recalculated where it is; the moved batches' mismatches gone
        EXPECT_EQ(de(recebe, "SELECT EXPEDIDO || ':' || QUANTIDADE_EXPEDIDO FROM KALDO_VEN.ITEM_PEDIDO WHERE "
                             "SEQUENCIAL_ITEM_PEDIDO = " + item),
                  "1:3");
        // (the plant clears its own, and the master plant's routine those of a move within it)
        if (!c.origemNaMatriz || c.destinoNaMatriz) {
            EXPECT_EQ(de(sai, "SELECT COUNT(*) FROM KALDO_VEN.CONSISTENCIA_ITEM_RECEPCAO WHERE NUMERO_CAIXA > " +
                                  std::to_string(base)),
                      "0");
        }
        // the replication mode is off again on both sides, and each box's move is recorded here
        EXPECT_NE(valor(l, "SELECT NVL(KALDO.PKG_RPL.REPLICATION_MODE, 0) FROM DUAL"), "1");
        EXPECT_NE(valor(l, "SELECT NVL(KALDO.PKG_RPL.REPLICATION_MODE@MASTER, 0) FROM DUAL"), "1");
        l.rollback();
        EXPECT_EQ(de(*local, "SELECT COUNT(*) FROM KALDO_VEN.CONTROLE_ETIQUETA WHERE SEQUENCIAL_PEDIDO_ORIGEM = " +
                                 std::to_string(origem) + " AND SEQUENCIAL_PEDIDO_DESTINO = " + std::to_string(destino)),
                  "3");
        nadaPendente();
    }
}

// Order 10 of the plant with three boxes, and order 20 of the master plant that takes them.
class PlantaMestreFalha : public PlantaMestreTransferencia {
protected:
    void SetUp() override {
        PlantaMestreTransferencia::SetUp();
        if (IsSkipped()) return;
        pedido(local->conn(), 10);
        item(local->conn(), 101, 10, 1);
        for (int k = 1; k <= 3; ++k) caixa(local->conn(), 10, k, 101, 1, 5000 + k);
        pedido(master->conn(), 20, 200);
        item(master->conn(), 201, 20, 1);
    }
    // Every box once, in the plant's order, and nothing of the call on either side.
    void nadaMudou() {
        EXPECT_EQ(caixas(*local), (Linhas{{"5001", "101", "1"}, {"5002", "101", "2"}, {"5003", "101", "3"}}));
        EXPECT_EQ(caixas(*master), Linhas{});
        EXPECT_EQ(de(*local, "SELECT COUNT(*) FROM KALDO_VEN.CONTROLE_ETIQUETA"), "0");
        EXPECT_EQ(de(*master, "SELECT NVL(QUANTIDADE_EXPEDIDO, 0) FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 201"),
                  "0");
        nadaPendente();
    }
    // The message the application's error handler got (a database error raised out of the move).
    std::string erroDaTransferencia() {
        try {
            transfere(10, 20);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_P(PlantaMestreFalha, AnErrorOnTheThirdBoxLeavesBothPlantsAsTheyWere) {
    // the master plant's sequence runs into a key taken there already on the third copy
    const std::string terceira =
        std::to_string(std::stoll(valor(master->conn(), "SELECT KALDO_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL FROM DUAL")) + 3);
    exec(master->conn(), "INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
                         "SEQUENCIAL_PRODUTO, NUMERO_CAIXA, QUANTIDADE) VALUES (" + terceira + ", 999, 2, 9999, 1)");
    master->conn().commit();
    const std::string e = erroDaTransferencia();
    EXPECT_NE(e.find("ORA-00001"), std::string::npos) << e;
    exec(master->conn(), "DELETE FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE NUMERO_CAIXA = 9999");
    master->conn().commit();
    nadaMudou();
    EXPECT_NE(valor(db.connection(), "SELECT NVL(KALDO.PKG_RPL.REPLICATION_MODE@MASTER, 0) FROM DUAL"), "1");
    db.connection().rollback();
}

TEST_P(PlantaMestreFalha, ASideThatGoesAwayInTheMiddleLeavesEveryBoxOnce) {
    if (!postgres()) {
        // the workstation's program killed while the boxes are on their way: both files recover
        // their state from before the transfer
        EXPECT_EXIT(
            {
                data::Connection& l = db.connection();
                sqlite3_create_function_v2(static_cast<sqlite3*>(l.nativeHandle()), "brenvo_teste_morre", 0, SQLITE_UTF8,
                                           nullptr, [](sqlite3_context*, int, sqlite3_value**) { std::raise(SIGKILL); },
                                           nullptr, nullptr, nullptr);
                // the master plant's item recalculated after every box went there and left here
                exec(master->conn(), "CREATE TRIGGER TESTE_MORRE AFTER UPDATE OF EXPEDIDO ON KALDO_VEN__ITEM_PEDIDO "
                                     "BEGIN SELECT brenvo_teste_morre(); END");
                transfere(10, 20);
                std::exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        exec(master->conn(), "DROP TRIGGER TESTE_MORRE");
        nadaMudou();
        return;
    }
    // the master plant's server ends the link's session after the boxes went there and left here
    serverRun(master->conn(), "CREATE FUNCTION kaldo_ven.teste_morre() RETURNS trigger LANGUAGE plpgsql AS "
                              "$$BEGIN PERFORM pg_catalog.pg_terminate_backend(pg_catalog.pg_backend_pid()); RETURN NEW; END$$");
    serverRun(master->conn(), "CREATE TRIGGER teste_morre BEFORE UPDATE OF expedido ON kaldo_ven.item_pedido FOR EACH ROW "
                              "EXECUTE FUNCTION kaldo_ven.teste_morre()");
    EXPECT_NE(erroDaTransferencia().find("ORA-02050"), std::string::npos);
    serverRun(master->conn(), "DROP TRIGGER teste_morre ON kaldo_ven.item_pedido");
    nadaMudou();
    // this plant's own session ends as its last row goes in
    serverRun(local->conn(), "CREATE FUNCTION kaldo_ven.teste_morre() RETURNS trigger LANGUAGE plpgsql AS "
                             "$$BEGIN PERFORM pg_catalog.pg_terminate_backend(pg_catalog.pg_backend_pid()); RETURN NEW; END$$");
    serverRun(local->conn(), "CREATE TRIGGER teste_morre BEFORE INSERT ON kaldo_ven.controle_etiqueta FOR EACH ROW "
                             "EXECUTE FUNCTION kaldo_ven.teste_morre()");
    EXPECT_NE(erroDaTransferencia(), "");
    serverRun(local->conn(), "DROP TRIGGER teste_morre ON kaldo_ven.controle_etiqueta");
    nadaMudou();
    // and the move then goes through
    EXPECT_TRUE(transfere(10, 20));
    EXPECT_EQ(caixas(*local), Linhas{});
    EXPECT_EQ(caixas(*master).size(), 3u);
}

TEST_P(PlantaMestreFalha, ABoxAnotherWorkstationMovesMeanwhileIsNeverCopiedTwice) {
    // this clerk's window shows the boxes of order 10 beside the master plant's order 20
    ui::Released<Janela> j(new Janela(nullptr));
    abreListas(*j, 10, 20);
    ASSERT_EQ(j->Q_Origem->recordCount(), 3);
    // another workstation moves box 5001 there too, and commits while this one is moving it
    auto outra = local->another();
    execute(*outra, "INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE@MASTER (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
                    "SEQUENCIAL_PRODUTO, NUMERO_CAIXA, QUANTIDADE) SELECT 9001, 201, SEQUENCIAL_PRODUTO, NUMERO_CAIXA, "
                    "QUANTIDADE FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = 1");
    execute(*outra, "DELETE FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = 1");
    std::thread confirma([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        outra->commit();
    });
    j->nTodos = 1;
    std::string erro;
    try {
        j->TransferirCaixas(j->cxGridOrigemDBTableView1, j->cxGridDestinoDBTableView1, 10, 20, 0, j->link_PedidoOrigem,
                            j->link_PedidoDestino, true);
    } catch (const std::exception& e) {
        erro = e.what();
    }
    confirma.join();
    EXPECT_NE(erro.find("outra estação a transferiu"), std::string::npos) << erro;
    // box 5001 where the other workstation put it, once; the others still here
    EXPECT_EQ(caixas(*master), (Linhas{{"5001", "201", "9001"}}));
    EXPECT_EQ(caixas(*local), (Linhas{{"5002", "101", "2"}, {"5003", "101", "3"}}));
    nadaPendente();
}

// The master plant on a server of the test's own, stopped once this plant has committed its
// part of a transfer and before the master plant's prepared part is committed.
class PlantaMestreServidorParado : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (serverUri().empty()) GTEST_SKIP() << "no PostgreSQL server: set BRENVO_PG_URI (and PGPASSFILE)";
        own = std::make_unique<OwnServer>();
        if (!own->started()) GTEST_SKIP() << "no server of the test's own (.ci/pg-server)";
        data::setDatabaseLink("MASTER", own->uriOf("brenvo_conexao"), own->password());
        local = std::make_unique<Db>(Engine::PostgreSQL, true);
        postgres::installLinks(local->conn());
        rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 10, 31));
    }
    void TearDown() override {
        postgres::testing::onTwoPhaseStep({});
        rtl::clearNow();
        local.reset();
        own.reset();
        data::clearDatabaseLinks();
    }
    std::unique_ptr<OwnServer> own;
    std::unique_ptr<Db> local;
};

TEST_P(PlantaMestreServidorParado, TheBoxesReachTheMasterPlantOnceWhenItsServerComesBack) {
    auto m = own->open();
    for (data::Connection* c : {&local->conn(), m.get()}) {
        execute(*c, "INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
                                   "GERA_CONSISTENCIA_ENTRADA) VALUES (1, 'VENDA', 1)");
        execute(*c, "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (100, 'ALFA')");
        execute(*c, "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) "
                                   "VALUES (1, 1001, 'PICANHA BOVINA')");
        c->commit();
    }
    pedido(local->conn(), 10);
    item(local->conn(), 101, 10, 1);
    for (int k = 1; k <= 3; ++k) caixa(local->conn(), 10, k, 101, 1, 5000 + k);
    pedido(*m, 20);
    item(*m, 201, 20, 1);
    m.reset();

    data::Database db{"Data_Base"};
    db.attach(local->another());
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    postgres::testing::onTwoPhaseStep([&](const std::string& passo) {
        if (passo == "decidida") own->down();
    });
    ui.onModal<Janela>([](Janela& j) { j.close(); });
    {
        ui::Released<Janela> j(new Janela(nullptr));
        try {
            j->SetarPedidoOrigemDestino(10, 20);   // the lists reopened after the commit meet the server down
        } catch (const std::exception&) {
        }
    }
    postgres::testing::onTwoPhaseStep({});
    EXPECT_EQ(texto(*local->another(), "SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE"), "0");
    own->up();
    // the next use of the link commits the part the master plant's server kept prepared
    EXPECT_EQ(texto(db.connection(), "SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE@MASTER"), "3");
    db.connection().rollback();
    auto outra = own->open();
    EXPECT_EQ(texto(*outra, "SELECT COUNT(DISTINCT NUMERO_CAIXA) FROM KALDO_VEN.ITEM_PEDIDO_LOTE"), "3");
    EXPECT_EQ(serverRows(*outra, "SELECT COUNT(*) FROM pg_catalog.pg_prepared_xacts WHERE database = "
                                 "pg_catalog.current_database()"),
              std::vector<std::string>{"0"});
    db.close();
}

INSTANTIATE_TEST_SUITE_P(Server, PlantaMestreServidorParado, ::testing::Values(engines::Engine::PostgreSQL),
                         engines::engineName);

INSTANTIATE_TEST_SUITE_P(Engines, PlantaMestreTransferencia,
                         ::testing::Values(engines::Engine::SQLite, engines::Engine::PostgreSQL), engines::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, PlantaMestreFalha,
                         ::testing::Values(engines::Engine::SQLite, engines::Engine::PostgreSQL), engines::engineName);

} // namespace
} // namespace engines
