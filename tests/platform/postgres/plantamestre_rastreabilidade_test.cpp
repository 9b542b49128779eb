// Traceability of boxes boned from what another unit sent: that unit's slaughter rows read
// over its link, the plant's own read here, each lot once, on both engines; an intermediate
// boning takes the unit's link but reads its earlier boning on the plant's tables.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "PlantaMestre.h"
#include "integrations/SafeTrace.h"
#include "platform/data/Database.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace engines {
namespace {

// The plant bones lot 300 from two quarters: 40, of its own animal 50, and 41, of animal 150
// that unit 2 slaughtered and sent (box 777001, received with a mismatch row naming the
// unit's company). The unit's database is the one behind the link MASTER.
class PlantaMestreRastreabilidade : public PlantaMestreTest {
protected:
    void SetUp() override {
        PlantaMestreTest::SetUp();
        if (IsSkipped()) return;
        rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 10, 31));
        data::Connection &l = local->conn(), &u = master->conn();
        auto x = [](data::Connection& c, const std::string& sql, data::Params p = {}) { c.execute(sql, p); };
        x(l, "INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, SIF, UF, CIDADE) "
             "VALUES (1, 'FRIGORIFICO UM', '11.111.111/0001-91', '1234', 'SP', 'BARRETOS')");
        x(l, "INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, INTEGRA_SAFE_TRACE) VALUES (1, 1)");
        x(l, "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, ATIVO_SAFE_TRACE) "
             "VALUES (10, 'MERCADO', '01.234.567/0001-95', 1)");
        x(l, "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (500, 1)");
        x(l, "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE) "
             "VALUES (51, 1, 500, 10)");
        x(l, "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) "
             "VALUES (1, 7510, 51, 'I')");
        x(l, "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL) "
             "VALUES (1, '1001', 'CONTRA FILE', 1)");
        x(l, "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, CODIGO_BARRA) VALUES (1, '7890000000017')");
        x(l, "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
             "VALUES (51, 51, 1)");
        x(l, "INSERT INTO KALDO_PCP.FAMILIA (ID_FAMILIA, DESCRICAO) VALUES (1, 'TRASEIRO')");
        x(l, "INSERT INTO KALDO_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO) VALUES (30)");
        x(l, "INSERT INTO KALDO_PCP.TABELA_PCP (ID_TABELA_PCP, ID_FAMILIA, ID_ORDEM_PRODUCAO) VALUES (300, 1, 30)");
        // two boxes of boning lot 300
        for (int k = 1; k <= 2; ++k) {
            x(l, "INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, NUMERO_CAIXA, ID_TABELA_PCP, DATA_PRODUCAO, CODIGO_SIF) "
                 "VALUES (:l, :c, 300, :d, '1234')",
              params({{"l", 5100 + k}, {"c", 100200300 + k}, {"d", rtl::DateTime::encode(2024, 6, 3, 7, 15)}}));
            x(l, "INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, ID_LOTE, PESO) "
                 "VALUES (:l, 51, :l, 20.5)",
              params({{"l", 5100 + k}}));
        }
        // the quarters the boning weighed: one of this plant's, one received from unit 2
        x(l, "INSERT INTO KALDO_PCP.QUARTEIO (ID_QUARTEIO, ID_REGISTRO_ABATE, BANDA) VALUES (40, 50, 'A')");
        x(l, "INSERT INTO KALDO_PCP.QUARTEIO (ID_QUARTEIO, ID_REGISTRO_ABATE, BANDA) VALUES (41, 150, 'B')");
        x(l, "INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, ID_QUARTEIO, CODIGO_SIF) VALUES (90, 40, '1234')");
        x(l, "INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, ID_QUARTEIO, CODIGO_SIF, NUMERO_CAIXA, ID_ITEM_RECEPCAO_PRODUTO) "
             "VALUES (91, 41, '5678', 777001, 9)");
        x(l, "INSERT INTO KALDO_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ID_LOTE, DATA_MOVIMENTO) "
             "VALUES (31, 30, 90, :d)",
          params({{"d", rtl::DateTime::encode(2024, 6, 3, 7, 15)}}));
        x(l, "INSERT INTO KALDO_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ID_LOTE, DATA_MOVIMENTO) "
             "VALUES (32, 30, 91, :d)",
          params({{"d", rtl::DateTime::encode(2024, 6, 3, 8, 0)}}));
        x(l, "INSERT INTO KALDO_VEN.CONSISTENCIA_ITEM_RECEPCAO (ID_CONSISTENCIA_ITEM_RECEPCAO, NUMERO_CAIXA, "
             "CODIGO_EMPRESA_ORIGEM) VALUES (1, 777001, 2)");
        x(l, "INSERT INTO KALDO.UNIDADE (CODIGO_UNIDADE, CODIGO_EMPRESA, DESCRICAO, DBLINK) VALUES (2, 2, 'UNIDADE DOIS', "
             "'MASTER')");
        // each plant's animal, where it was slaughtered
        abate(l, 1, 50, 60, 70, 80, "FAZENDA DA PLANTA", "01.111.222/0001-44");
        l.commit();   // (on the embedded engine a session's write holds the linked file's lock too)
        x(u, "INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, SIF, UF, CIDADE) "
             "VALUES (2, 'FRIGORIFICO DOIS', '22.222.222/0001-91', '5678', 'MS', 'CAMPO GRANDE')");
        abate(u, 2, 150, 160, 170, 180, "FAZENDA DA UNIDADE", "02.333.444/0001-74");
        u.commit();
        auto s = local->another();
        local->sessionOf(*s).setUser("FATURISTA", 3);
        db.attach(std::move(s));
    }
    void TearDown() override {
        db.close();
        rtl::clearNow();
        PlantaMestreTest::TearDown();
    }
    // Animal `ra` of company `empresa`, of slaughter lot `la` of purchase order `oc` from farm `prr`.
    static void abate(data::Connection& c, int empresa, int ra, int la, int oc, int prr, const char* fazenda,
                      const char* cnpj) {
        auto x = [&](const std::string& sql, data::Params p = {}) { c.execute(sql, p); };
        x("INSERT INTO KALDO_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, CODIGO_EMPRESA, SEQUENCIAL_ABATE, "
          "SEXO, QTDE_DENTES, ID_QUALIDADE_CARCACA) VALUES (:ra, :la, :e, :ra, 'M', 4, 1)",
          params({{"ra", ra}, {"la", la}, {"e", empresa}}));
        x("INSERT INTO KALDO_PEC.QUALIDADE_CARCACA (ID_QUALIDADE_CARCACA, DESCRICAO) VALUES (1, 'MEDIANO')");
        x("INSERT INTO KALDO_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_REGISTRO_ABATE, BANDA, PESO1) VALUES (:ra, :ra, 1, 250)",
          params({{"ra", ra}}));
        x("INSERT INTO KALDO_PEC.LOTE_ABATE (ID_LOTE_ABATE, DATA_ABATE, SEQUENCIA, ID_ORDEM_COMPRA_GADO) VALUES (:la, :d, 3, :oc)",
          params({{"la", la}, {"oc", oc}, {"d", rtl::DateTime::encode(2024, 6, 1, 6)}}));
        x("INSERT INTO KALDO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL) VALUES (:oc, :prr)",
          params({{"oc", oc}, {"prr", prr}}));
        x("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CNPJ_PROPRIEDADE) VALUES (:prr, :f, :c)",
          params({{"prr", prr}, {"f", fazenda}, {"c", cnpj}}));
        x("INSERT INTO KALDO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (:oc, :oc)",
          params({{"oc", oc}}));
        x("INSERT INTO KALDO_PEC.GTA (ID_GTA, ID_RECEBIMENTO_GADO, NUMERO_GTA) VALUES (:oc, :oc, :g)",
          params({{"oc", oc}, {"g", oc * 1000}}));
        x("INSERT INTO KALDO_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO) "
          "VALUES (:oc, :oc, 1)",
          params({{"oc", oc}}));
        x("INSERT INTO KALDO_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, ID_GRUPO_ESPECIE) VALUES (1, 1)");
        x("INSERT INTO KALDO_PEC.GRUPO_ESPECIE (ID_GRUPO_ESPECIE, DESCRICAO) VALUES (1, 'BOVINO')");
    }

    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
};

TEST_P(PlantaMestreRastreabilidade, LotsFromAnotherUnitReadItsSlaughterRowsOverItsLinkAndEachLotOnce) {
    auto r = integrations::CarregaRomaneioSafeTrace(500, 0);
    ASSERT_EQ(r.pedidos.size(), 1u);
    const auto& p = r.pedidos[0];
    EXPECT_EQ(p.caixas.size(), 2u);
    // two boxes of one boning lot: each of its animals once, wherever it was slaughtered
    ASSERT_EQ(p.entradas.size(), 2u);
    const auto& proprio = p.entradas[0].loteDesossa == "31" ? p.entradas[0] : p.entradas[1];
    const auto& recebido = p.entradas[0].loteDesossa == "31" ? p.entradas[1] : p.entradas[0];
    EXPECT_EQ(proprio.nomePropriedade, "FAZENDA DA PLANTA");
    EXPECT_EQ(proprio.razaosocialFrigorifico, "FRIGORIFICO UM");
    EXPECT_EQ(proprio.GTA, "70000");
    EXPECT_EQ(recebido.loteDesossa, "32");
    EXPECT_EQ(recebido.nomePropriedade, "FAZENDA DA UNIDADE");
    EXPECT_EQ(recebido.razaosocialFrigorifico, "FRIGORIFICO DOIS");
    EXPECT_EQ(recebido.cnpjPropriedade, 2333444000174);
    EXPECT_EQ(recebido.GTA, "170000");
    EXPECT_EQ(recebido.sifDesossa, "5678");
    EXPECT_EQ(recebido.idBanda, "B");
    EXPECT_EQ(p.tipoProteina, "BOVINO");
    EXPECT_FALSE(db.transactionActive());
}

// Order 52 of load list 501 ships two boxes of lot 302, boned from the intermediate lot 93 that
// boning 301 made of two quarters: 42, of unit 2's animal 150 (box 777002), and 43, of the
// plant's animal 50. The unit's link is looked up through that earlier boning, but the earlier
// boning's slaughter rows are read on the plant's own tables only.
TEST_P(PlantaMestreRastreabilidade, AnIntermediateBoningOfAnotherUnitsQuarterTakesItsLinkAndReadsTheEarlierBoningHere) {
    data::Connection& l = local->conn();
    auto x = [&](const std::string& sql, data::Params p = {}) { l.execute(sql, p); };
    x("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (501, 1)");
    x("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE) "
      "VALUES (52, 1, 501, 10)");
    x("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) "
      "VALUES (2, 7520, 52, 'I')");
    x("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (52, 52, 1)");
    x("INSERT INTO KALDO_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO) VALUES (33)");
    x("INSERT INTO KALDO_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO) VALUES (35)");
    x("INSERT INTO KALDO_PCP.TABELA_PCP (ID_TABELA_PCP, ID_FAMILIA, ID_ORDEM_PRODUCAO) VALUES (301, 1, 33)");
    x("INSERT INTO KALDO_PCP.TABELA_PCP (ID_TABELA_PCP, ID_FAMILIA, ID_ORDEM_PRODUCAO) VALUES (302, 1, 35)");
    for (int k = 1; k <= 2; ++k) {
        x("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, NUMERO_CAIXA, ID_TABELA_PCP, DATA_PRODUCAO, CODIGO_SIF) "
          "VALUES (:l, :l, 302, :d, '1234')",
          params({{"l", 5200 + k}, {"d", rtl::DateTime::encode(2024, 6, 4, 7)}}));
        x("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, ID_LOTE, PESO) "
          "VALUES (:l, 52, :l, 18)",
          params({{"l", 5200 + k}}));
    }
    x("INSERT INTO KALDO_PCP.QUARTEIO (ID_QUARTEIO, ID_REGISTRO_ABATE, BANDA) VALUES (42, 150, 'A')");
    x("INSERT INTO KALDO_PCP.QUARTEIO (ID_QUARTEIO, ID_REGISTRO_ABATE, BANDA) VALUES (43, 50, 'B')");
    x("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, ID_QUARTEIO, CODIGO_SIF, NUMERO_CAIXA, ID_ITEM_RECEPCAO_PRODUTO) "
      "VALUES (92, 42, '5678', 777002, 9)");
    x("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, ID_QUARTEIO, CODIGO_SIF) VALUES (94, 43, '1234')");
    x("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, ID_TABELA_PCP, CODIGO_SIF) VALUES (93, 301, '1234')");
    for (auto [pd, op, lote] : {std::array{34, 33, 92}, std::array{37, 33, 94}, std::array{36, 35, 93}})
        x("INSERT INTO KALDO_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ID_LOTE, DATA_MOVIMENTO) "
          "VALUES (:pd, :op, :l, :d)",
          params({{"pd", pd}, {"op", op}, {"l", lote}, {"d", rtl::DateTime::encode(2024, 6, 3, 9)}}));
    x("INSERT INTO KALDO_VEN.CONSISTENCIA_ITEM_RECEPCAO (ID_CONSISTENCIA_ITEM_RECEPCAO, NUMERO_CAIXA, "
      "CODIGO_EMPRESA_ORIGEM) VALUES (2, 777002, 2)");
    // the earlier boning joins the farm's postal code and city
    x("UPDATE KALDO_PEC.PROPRIEDADE_RURAL SET CEP = '14780000' WHERE ID_PROPRIEDADE_RURAL = 80");
    x("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (1, 'BARRETOS', 'SP')");
    x("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('14780000', 1)");
    l.commit();

    auto r = integrations::CarregaRomaneioSafeTrace(501, 0);
    ASSERT_EQ(r.pedidos.size(), 1u);
    const auto& p = r.pedidos[0];
    EXPECT_EQ(p.caixas.size(), 2u);
    // two boxes of lot 302: the plant's animal once, from the earlier boning; unit 2's animal
    // has no slaughter row on the plant's tables
    ASSERT_EQ(p.entradas.size(), 1u);
    const auto& e = p.entradas[0];
    EXPECT_EQ(e.numeroPedido, "301");
    EXPECT_EQ(e.loteDesossa, "37");
    EXPECT_EQ(e.idBanda, "B");
    EXPECT_EQ(e.nomePropriedade, "FAZENDA DA PLANTA");
    EXPECT_EQ(e.municipioPropriedade, "BARRETOS");
    EXPECT_EQ(p.tipoProteina, "BOVINO");

    // the link comes from the earlier boning's quarter: one that leads nowhere fails the build
    x("UPDATE KALDO.UNIDADE SET DBLINK = 'FILIAL'");
    l.commit();
    try {
        integrations::CarregaRomaneioSafeTrace(501, 0);
        ADD_FAILURE() << "FILIAL";
    } catch (const std::exception& ex) {
        EXPECT_NE(std::string(ex.what()).find("ORA-02019"), std::string::npos) << ex.what();
    }
    db.connection().rollback();
}

TEST_P(PlantaMestreRastreabilidade, AUnitsLinkThatIsNoNameOrLeadsNowhereFailsTheOrdersBuild) {
    struct Caso {
        const char* dblink;
        const char* erro;
    };
    for (const Caso& c : {Caso{"MASTER; DROP TABLE X", "não é um nome de ligação"}, Caso{"FILIAL", "ORA-02019"}}) {
        data::Params p;
        p["l"].value = c.dblink;
        local->conn().execute("UPDATE KALDO.UNIDADE SET DBLINK = :l", p);
        local->conn().commit();
        try {
            integrations::CarregaRomaneioSafeTrace(500, 0);
            ADD_FAILURE() << c.dblink;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.erro), std::string::npos) << e.what();
        }
    }
    db.connection().rollback();
}

INSTANTIATE_TEST_SUITE_P(Engines, PlantaMestreRastreabilidade,
                         ::testing::Values(engines::Engine::SQLite, engines::Engine::PostgreSQL), engines::engineName);

} // namespace
} // namespace engines
