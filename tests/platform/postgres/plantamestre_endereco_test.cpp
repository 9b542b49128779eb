// A link given another address in the workstation's settings while a session is open: every
// statement that names it reads the database it leads to now, whether it reads that database
// alone or together with the session's own tables, on both engines.
#include "PlantaMestre.h"

#include "database/StandIn.h"

namespace engines {

namespace {

class LinkNovoEndereco : public PlantaMestreTest {
protected:
    void SetUp() override {
        PlantaMestreTest::SetUp();
        if (IsSkipped()) return;
        // another master plant beside the first (on the server a second database there)
        novo = std::make_unique<Db>(GetParam(), true, masterServerUri());
        caixas(master->conn(), 1);
        caixas(novo->conn(), 3);
        exec(local->conn(), "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (100, 'FILIAL')");
        local->conn().commit();
    }
    void TearDown() override {
        local.reset();
        novo.reset();
        PlantaMestreTest::TearDown();
    }
    // `n` boxes of the order item 101 in a master plant's database.
    static void caixas(data::Connection& c, int n) {
        for (int i = 1; i <= n; ++i)
            exec(c, "INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
                    "SEQUENCIAL_PRODUTO, PESO, NUMERO_CAIXA, QUANTIDADE) VALUES (:i, 101, 1, 20.5, :i, 1)",
                 params({{"i", i}}));
        c.commit();
    }
    // The boxes the link leads to, read by a statement on the linked database alone and by one
    // that joins the session's own table.
    struct Leitura {
        const char* como;
        const char* sql;
    };
    static const std::vector<Leitura>& leituras() {
        static const std::vector<Leitura> l = {
            {"alone", "SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE@MASTER WHERE SEQUENCIAL_ITEM_PEDIDO = 101"},
            {"joined", "SELECT COUNT(*) FROM KALDO_FIN.CLIENTE C, KALDO_VEN.ITEM_PEDIDO_LOTE@MASTER L "
                       "WHERE C.CODIGO_CLIENTE = 100 AND L.SEQUENCIAL_ITEM_PEDIDO = 101"},
        };
        return l;
    }
    static void apontaPara(Db& d) { data::setDatabaseLink("MASTER", d.address()); }
    std::unique_ptr<Db> novo;
};

TEST_P(LinkNovoEndereco, EveryStatementReadsTheDatabaseTheLinkLeadsToNow) {
    data::Connection& c = local->conn();
    for (Db* destino : {master.get(), novo.get(), master.get()}) {
        apontaPara(*destino);
        const std::string esperado = destino == master.get() ? "1" : "3";
        for (const auto& l : leituras()) EXPECT_EQ(valor(c, l.sql), esperado) << l.como << " at " << destino->address();
    }
    c.rollback();
}

TEST_P(LinkNovoEndereco, AChangeInsideATransactionThatReadTheLinkNeverReadsTheOldDatabase) {
    data::Connection& c = local->conn();
    exec(c, "UPDATE KALDO_FIN.CLIENTE SET RAZAO_SOCIAL = 'FILIAL 2' WHERE CODIGO_CLIENTE = 100");
    for (const auto& l : leituras()) EXPECT_EQ(valor(c, l.sql), "1") << l.como;
    apontaPara(*novo);
    // read where the link leads now, or refused until the transaction ends: never the old one
    for (const auto& l : leituras()) {
        std::string lido;
        try {
            lido = valor(c, l.sql);
        } catch (const data::DatabaseError& e) {
            lido = e.code();
            EXPECT_NE(std::string(e.what()).find("mudou de endereço"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(lido == "3" || lido == "ORA-02080") << l.como << ": " << lido;
    }
    c.commit();
    for (const auto& l : leituras()) EXPECT_EQ(valor(c, l.sql), "3") << l.como;
    EXPECT_EQ(valor(*local->another(), "SELECT RAZAO_SOCIAL FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 100"), "FILIAL 2");
}

// On the server the foreign tables are the database's: a clerk's login, which may not make them
// again, is refused rather than read the old master plant, until the owner's host puts them in.
class LinkNovoEnderecoNoServidor : public LinkNovoEndereco {};

TEST_P(LinkNovoEnderecoNoServidor, AClerkWhoMayNotPutTheLinkInAgainIsRefusedRatherThanReadTheOldDatabase) {
    standin::createUser(local->conn(), "MARIA", "Caixa-1", 200);
    auto maria = local->login("MARIA", "Caixa-1");
    const std::string juntos = leituras()[1].sql;
    EXPECT_EQ(valor(*maria, juntos), "1");
    apontaPara(*novo);
    const std::string recusa = erro(*maria, juntos);
    EXPECT_EQ(recusa.substr(0, 9), "ORA-02019") << recusa;
    EXPECT_NE(recusa.find("não foram instaladas de novo"), std::string::npos) << recusa;
    instalaLigacoes(local->conn());
    EXPECT_EQ(valor(*maria, juntos), "3");
}

BRENVO_BOTH_ENGINES(LinkNovoEndereco);
INSTANTIATE_TEST_SUITE_P(Engines, LinkNovoEnderecoNoServidor, ::testing::Values(engines::Engine::PostgreSQL),
                         engines::engineName);

} // namespace
} // namespace engines
