// The demo data of the host on both engines: every seed runs, a second run writes nothing,
// and the demo's package functions and views read it.
#include <gtest/gtest.h>

#include "Engines.h"
#include "database/StandIn.h"
#include "host/Seed.h"
#include "platform/data/Field.h"

using namespace engines;
using data::Value;

namespace {

struct Demo : StandInTest {};

// What the host seeds, in its order.
bool seedAll(data::Connection& c, const std::string& folder) {
    bool wrote = host::semeiaDemo(c);
    for (bool w : {standin::seedDemo(c), standin::seedDemoEDoc(c), standin::seedDemoNotasFaturadas(c),
                   standin::seedDemoNotasEntrada(c), standin::seedDemoImportacao(c), standin::seedDemoCadastroFiscal(c),
                   standin::seedDemoMotivosCancelamento(c), standin::seedDemoPagar(c), standin::seedDemoReceber(c),
                   standin::seedDemoBoletoLista(c), standin::seedDemoInstrucoes(c), standin::seedDemoDocumentos(c),
                   standin::seedDemoFrete(c), standin::seedDemoDevolucao(c), standin::seedDemoEstrada(c),
                   standin::seedDemoRoteirizacao(c, folder)})
        wrote = wrote || w;
    standin::advanceSequences(c);
    c.commit();
    return wrote;
}

} // namespace

TEST_P(Demo, EverySeedRunsOnceAndItsRowsReadAlike) {
    host::completaStandIn(db->conn());
    const std::string folder = ::testing::TempDir() + "brenvo-demo-roteirizador";
    try {
        EXPECT_TRUE(seedAll(db->conn(), folder));
        EXPECT_FALSE(seedAll(db->conn(), folder));
    } catch (const data::DatabaseError& e) {
        FAIL() << e.what() << "\n" << e.statement();
    }
    EXPECT_GE(data::valueAsInteger(db->one("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO")), 10);
    // a package function per row over the demo's load lists
    auto r = db->query("SELECT SEQUENCIAL_ROMANEIO, KALDO_VEN.QUANTIDADE_PEDIDOS_ROMANEIO(SEQUENCIAL_ROMANEIO) N "
                       "FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO BETWEEN 1001 AND 1007 ORDER BY 1");
    EXPECT_EQ(r.rows.size(), 7u);
    long long pedidos = 0;
    for (const auto& row : r.rows) pedidos += data::valueAsInteger(row[1]);
    EXPECT_GT(pedidos, 0);
}

// The dispatched flag of every seeded order agrees with its items, as the ERP's trigger keeps it.
TEST_P(Demo, EverySeededOrderIsDispatchedExactlyWhenItsItemsAre) {
    host::completaStandIn(db->conn());
    seedAll(db->conn(), ::testing::TempDir() + "brenvo-demo-roteirizador");
    auto r = db->query("SELECT P.NUMERO_PEDIDO, NVL(P.EXPEDIDO, 0) FROM KALDO_VEN.PEDIDO P WHERE NVL(P.EXPEDIDO, 0) <> "
                       "CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
                       "AND NVL(I.EXPEDIDO, 0) <> 1) THEN 0 ELSE 1 END "
                       "AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) "
                       "ORDER BY 1");
    std::string desencontrados;
    for (const auto& row : r.rows) desencontrados += data::valueAsString(row[0]) + "=" + data::valueAsString(row[1]) + " ";
    EXPECT_EQ(desencontrados, "");
    EXPECT_GT(data::valueAsInteger(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE EXPEDIDO = 1")), 0);
}

BRENVO_BOTH_ENGINES(Demo);
