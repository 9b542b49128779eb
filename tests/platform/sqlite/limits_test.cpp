// Lengths and precision as Oracle checks them: a text longer than its VARCHAR2 column and a
// number with more digits than its NUMBER(p, s) allows are refused, decimals beyond the scale
// are rounded; a file an older build made gets the same checks.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "Helpers.h"
#include "platform/data/Field.h"

using namespace sqlite::testing;
using data::Value;

namespace {

struct Romaneios : Db {
    Romaneios() {
        exec("CREATE TABLE KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO NUMBER(10) NOT NULL PRIMARY KEY, "
             "SITUACAO VARCHAR2(1), PLACA VARCHAR2(7), OBSERVACAO VARCHAR2(10), VALOR_FRETE NUMBER(5,2), "
             "PESO NUMBER(15,3), VOLUMES NUMBER(3), FATOR NUMBER, DATA DATE)");
        exec("CREATE GLOBAL TEMPORARY TABLE KALDO.CHAVES (CHAVE NUMBER(5), CARACTER VARCHAR2(3)) ON COMMIT PRESERVE ROWS");
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, SITUACAO, OBSERVACAO) VALUES (1, 'A', 'LISTA')");
    }
    std::string message(const std::string& sql, data::Params p = {}) {
        try {
            exec(sql, std::move(p));
        } catch (const data::DatabaseError& e) {
            return e.what();
        }
        return "";
    }
};

} // namespace

TEST(ColumnLimits, ATextLongerThanItsColumnIsRefusedNamingTheColumnAndBothLengths) {
    Romaneios db;
    const std::string mega(10 * 1024 * 1024, 'X');
    struct Case {
        std::string sql;
        data::Params binds;
        std::string error;   // "" when the row is written
    };
    const Case cases[] = {
        {"UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = :s", params({{"s", mega}}),
         "ORA-12899: valor maior do que a coluna "
         "\"KALDO_VEN\".\"ROMANEIO\".\"SITUACAO\" comporta (tamanho: 10485760, máximo: 1)"},
        {"INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (2, 'AB')", {},
         "ORA-12899: valor maior do que a coluna "
         "\"KALDO_VEN\".\"ROMANEIO\".\"SITUACAO\" comporta (tamanho: 2, máximo: 1)"},
        // characters, not bytes: seven accented letters fit a VARCHAR2(7)
        {"UPDATE KALDO_VEN.ROMANEIO SET PLACA = :p", params({{"p", "ÇÃÕÉÍÓÚ"}}), ""},
        {"UPDATE KALDO_VEN.ROMANEIO SET PLACA = :p", params({{"p", "ÇÃÕÉÍÓÚA"}}),
         "ORA-12899: valor maior do que a coluna "
         "\"KALDO_VEN\".\"ROMANEIO\".\"PLACA\" comporta (tamanho: 8, máximo: 7)"},
        // what the statement computes is measured too
        {"UPDATE KALDO_VEN.ROMANEIO SET OBSERVACAO = OBSERVACAO || :o", params({{"o", "-ATRASO"}}),
         "ORA-12899: valor maior do que a coluna "
         "\"KALDO_VEN\".\"ROMANEIO\".\"OBSERVACAO\" comporta (tamanho: 12, máximo: 10)"},
        {"INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, OBSERVACAO) SELECT 3, OBSERVACAO || OBSERVACAO || 'X' "
         "FROM KALDO_VEN.ROMANEIO",
         {}, "ORA-12899: valor maior do que a coluna "
         "\"KALDO_VEN\".\"ROMANEIO\".\"OBSERVACAO\" comporta (tamanho: 11, máximo: 10)"},
        // a number written into a text column counts its digits
        {"UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 10", {},
         "ORA-12899: valor maior do que a coluna "
         "\"KALDO_VEN\".\"ROMANEIO\".\"SITUACAO\" comporta (tamanho: 2, máximo: 1)"},
        {"INSERT INTO KALDO.CHAVES (CHAVE, CARACTER) VALUES (1, 'ABCD')", {},
         "ORA-12899: valor maior do que a coluna "
         "\"KALDO\".\"CHAVES\".\"CARACTER\" comporta (tamanho: 4, máximo: 3)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db.message(c.sql, c.binds), c.error) << c.sql;
        // a refused statement changes nothing of its own
        EXPECT_EQ(db.one("SELECT SITUACAO || '/' || OBSERVACAO FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1"),
                  Value("A/LISTA"))
            << c.sql;
    }
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO"), Value(1));
}

TEST(ColumnLimits, NumbersKeepTheirPrecisionAndAreRoundedToTheirScale) {
    Romaneios db;
    struct Case {
        const char* column;
        const char* value;    // an expression of :v
        Value v;
        Value stored;         // null when refused with ORA-01438
    };
    const Case cases[] = {
        {"VALOR_FRETE", ":v", 999.99, 999.99},
        {"VALOR_FRETE", ":v", 1.005, 1.01},         // half away from zero, as the decimal value
        {"VALOR_FRETE", ":v", -2.344, -2.34},
        {"VALOR_FRETE", ":v", "12,345", 12.35},    // text converts, then rounds
        {"VALOR_FRETE", ":v", 999.995, Value()},   // rounds to 1000.00: five digits before the point
        {"VALOR_FRETE", ":v", -1000, Value()},
        {"VALOR_FRETE", ":v / 3", 10, 3.33},        // an expression rounds as well
        {"VOLUMES", ":v", 2.5, 3},
        {"VOLUMES", ":v", 999.4, 999},
        {"VOLUMES", ":v", 999.5, Value()},
        {"PESO", ":v * 0.1", 3, 0.3},                // 0.30000000000000004 in binary
        {"FATOR", ":v", 1.23456789, 1.23456789},    // no precision, nothing changes
    };
    for (const auto& c : cases) {
        const std::string sql = std::string("UPDATE KALDO_VEN.ROMANEIO SET ") + c.column + " = " + c.value;
        if (c.stored.isNull()) {
            EXPECT_EQ(db.errorOf(sql, params({{"v", c.v}})), "ORA-01438") << c.column << " " << data::valueAsString(c.v);
            continue;
        }
        db.exec(sql, params({{"v", c.v}}));
        EXPECT_EQ(db.one(std::string("SELECT ") + c.column + " FROM KALDO_VEN.ROMANEIO"), c.stored)
            << c.column << " " << data::valueAsString(c.v);
    }
    // an INSERT rounds its values, a comparison keeps the bound value as it is
    db.exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, VALOR_FRETE) VALUES (:s, :v)",
            params({{"s", 2}, {"v", 7.499}}));
    EXPECT_EQ(db.one("SELECT VALOR_FRETE FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 2"), Value(7.5));
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO WHERE VALOR_FRETE = :v", params({{"v", 7.499}})), Value(0));
    EXPECT_NE(std::string(db.message("UPDATE KALDO_VEN.ROMANEIO SET VALOR_FRETE = 1000")).find("\"VALOR_FRETE\" NUMBER(5,2)"),
              std::string::npos);
}

namespace {

// A database file as an older build left it: the tables without the checks, a SYSDATE default
// through the driver's function, and a row that breaks a limit.
struct ArquivoAntigo : ::testing::Test {
    std::filesystem::path file = std::filesystem::temp_directory_path() / ("brenvo-limits-" + std::to_string(getpid()) + ".db");
    ArquivoAntigo() {
        std::filesystem::remove(file);
        sqlite3* h = nullptr;
        sqlite3_open(file.c_str(), &h);
        sqlite3_exec(h,
                     "CREATE TABLE KALDO_VEN__ROMANEIO (SEQUENCIAL_ROMANEIO NUMBER(10) NOT NULL PRIMARY KEY, "
                     "SITUACAO VARCHAR2(1), VALOR_FRETE NUMBER(5, 2), LOCAL_EXPEDICAO NUMBER(10), "
                     "DATA DATE DEFAULT (brenvo_sysdate()));"
                     "CREATE INDEX KALDO_VEN__IX_ROMANEIO_SITUACAO ON KALDO_VEN__ROMANEIO (SITUACAO);"
                     "INSERT INTO KALDO_VEN__ROMANEIO VALUES (1, 'ABC', 12345.678, 7, 45000);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    ~ArquivoAntigo() override {
        for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + s);
    }
    std::string stored() {
        sqlite3* h = nullptr;
        sqlite3_open(file.c_str(), &h);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT sql FROM sqlite_master WHERE name = 'KALDO_VEN__ROMANEIO'", -1, &st, nullptr);
        std::string t = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        sqlite3_close(h);
        return t;
    }
};

} // namespace

TEST_F(ArquivoAntigo, GetsTheChecksWhenOpenedAndKeepsItsRows) {
    {
        auto c = sqlite::openFile(file.string());
        Db db;
        db.c = std::move(c);
        db.session().setSysdate(rtl::DateTime(46000.5));
        EXPECT_EQ(db.errorOf("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (2, 'AB')"), "ORA-12899");
        EXPECT_EQ(db.errorOf("UPDATE KALDO_VEN.ROMANEIO SET VALOR_FRETE = 1000"), "ORA-01438");
        // the row it had stays as it was, and its other columns still change
        db.exec("UPDATE KALDO_VEN.ROMANEIO SET DATA = SYSDATE");
        EXPECT_EQ(db.one("SELECT SITUACAO FROM KALDO_VEN.ROMANEIO"), Value("ABC"));
        // the default follows the session's clock
        db.exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (2, 'F')");
        EXPECT_EQ(db.one("SELECT DATA FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 2"), Value(rtl::DateTime(46000.5)));
        EXPECT_EQ(db.errorOf("UPDATE KALDO_VEN.ROMANEIO SET LOCAL_EXPEDICAO = 'A'"), "ORA-01438");
        // the table's definition now holds more: the columns are widened in the file
        EXPECT_EQ(db.errorOf("CREATE TABLE KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO NUMBER(10) NOT NULL PRIMARY KEY, "
                             "SITUACAO VARCHAR2(3), VALOR_FRETE NUMBER(3), LOCAL_EXPEDICAO VARCHAR2(1), DATA DATE)"),
                  "ORA-00955");
        db.exec("UPDATE KALDO_VEN.ROMANEIO SET LOCAL_EXPEDICAO = 'A' WHERE SEQUENCIAL_ROMANEIO = 2");
        EXPECT_EQ(db.one("SELECT LOCAL_EXPEDICAO FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1"), Value(7.0));
    }
    const std::string sql = stored();
    EXPECT_NE(sql.find("SITUACAO VARCHAR2(3) CONSTRAINT \"KALDO_VEN.ROMANEIO.SITUACAO VARCHAR2(3)\""), std::string::npos) << sql;
    EXPECT_EQ(sql.find("SITUACAO VARCHAR2(1)"), std::string::npos) << sql;
    // a text where the file holds a number: the file keeps storing it so, without a precision
    EXPECT_NE(sql.find("LOCAL_EXPEDICAO NUMBER,"), std::string::npos) << sql;
    // a narrower declaration is not taken: the file's rows may not fit it
    EXPECT_NE(sql.find("\"KALDO_VEN.ROMANEIO.VALOR_FRETE NUMBER(5,2)\""), std::string::npos) << sql;
    EXPECT_EQ(sql.find("SYSDATE"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("sysdate"), std::string::npos) << sql;
    auto c = sqlite::openFile(file.string());
    data::Params p;
    EXPECT_EQ(c->execute("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'XYZ' WHERE SEQUENCIAL_ROMANEIO = 2", p), 1);
}
