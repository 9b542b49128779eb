// Column lengths and number precision of the stand-in: both engines refuse the same rows with
// the same errors, and store what they take rounded alike.
#include <gtest/gtest.h>

#include "Engines.h"

using namespace engines;
using data::Value;

namespace {
struct Limites : StandInTest {};
}

TEST_P(Limites, BothEnginesRefuseTheSameRowsAndRoundAlike) {
    db->exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (1, 'A')");
    struct Caso {
        const char* set;
        Value v;
        const char* erro;   // "" when the row takes it
    };
    const Caso casos[] = {
        {"SITUACAO = :v", std::string(10 * 1024 * 1024, 'X'), "ORA-12899"},
        {"SITUACAO = :v", "FA", "ORA-12899"},
        {"UF_PLACA = :v", "ÇÃ", ""},   // characters, not bytes
        {"UF_PLACA = :v", "ÇÃO", "ORA-12899"},
        {"VALOR_FRETE = :v", 1.005, ""},
        {"VALOR_FRETE = :v", 9999999999999.99, ""},
        {"VALOR_FRETE = :v", 1e13, "ORA-01438"},
        {"TRANSBORDO_CARGA = :v", 10, "ORA-01438"},
        {"TRANSBORDO_CARGA = :v", 9.4, ""},
    };
    for (const auto& c : casos) {
        const std::string sql = std::string("UPDATE KALDO_VEN.ROMANEIO SET ") + c.set;
        EXPECT_EQ(db->errorOf(sql, params({{"v", c.v}})), c.erro) << c.set;
    }
    EXPECT_EQ(db->one("SELECT SITUACAO || '/' || UF_PLACA FROM KALDO_VEN.ROMANEIO"), Value("A/ÇÃ"));
    EXPECT_EQ(db->one("SELECT TRANSBORDO_CARGA FROM KALDO_VEN.ROMANEIO"), Value(9));
    db->exec("UPDATE KALDO_VEN.ROMANEIO SET VALOR_FRETE = :v", params({{"v", 1.005}}));
    EXPECT_EQ(db->one("SELECT VALOR_FRETE FROM KALDO_VEN.ROMANEIO"), Value(1.01));
    db->exec("UPDATE KALDO_VEN.ROMANEIO SET VALOR_FRETE = VALOR_FRETE / 3");
    EXPECT_EQ(db->one("SELECT VALOR_FRETE FROM KALDO_VEN.ROMANEIO"), Value(0.34));
}

BRENVO_BOTH_ENGINES(Limites);

// What reaches a clerk of these refusals is Portuguese on either engine, the engine's own words
// after it: a value too long for its column, a statement the engine cannot read.
TEST_P(Limites, TheRefusalsSpeakPortuguese) {
    db->exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (1, 'A')");
    auto texto = [&](const std::string& sql) {
        try {
            db->exec(sql);
        } catch (const data::DatabaseError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(texto("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'FA'").rfind("ORA-12899: valor maior do que a coluna", 0), 0u)
        << texto("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'FA'");
    for (const char* sql : {"SELEC * FROM DUAL", "SELECT * FROM DUAL WHERE (1 = 1"}) {
        const std::string t = texto(sql);
        EXPECT_EQ(t.rfind("ORA-00900: comando SQL inválido", 0), 0u) << sql << ": " << t;
    }
}
