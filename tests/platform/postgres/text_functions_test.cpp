// Oracle's text functions and LIKE on number and date columns, on both engines: the number or
// the date turns to text as TO_CHAR writes it (decimal comma, the session's date format),
// NULL stays NULL, and a text column is read as before.
#include <gtest/gtest.h>

#include "Engines.h"
#include "platform/data/Field.h"

using namespace engines;

namespace {

// Three rows carry the cases: 1021 has every column filled, 7 has a whole number and a date
// without a time, and 5 has only its key, so its other columns are NULL. Both helpers sort by key
// descending, so expected strings read in the order 1021, 7, 5.
struct TextFunctions : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        if (!db) return;
        db->exec("CREATE TABLE KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL PRIMARY KEY, "
                 "NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA_PEDIDO DATE)");
        // The time of day is there to be dropped: the date reads as 05/03/2024, ten characters,
        // because the session's format has no hours.
        db->exec("INSERT INTO KALDO_VEN.PEDIDO VALUES (1021, 'abc', 12.5, "
                 "TO_DATE('05/03/2024 10:20:30', 'DD/MM/YYYY HH24:MI:SS'))");
        db->exec("INSERT INTO KALDO_VEN.PEDIDO VALUES (7, 'xyz', 3, TO_DATE('06/03/2024', 'DD/MM/YYYY'))");
        db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (5)");
    }
    // The expression on each row, by key (NULL as "-"), with :p bound when it names it.
    std::string values(const std::string& expr) {
        data::Params p;
        // The bind is supplied only to an expression whose text contains ":p", in lower case; the
        // table alias P does not count.
        if (expr.find(":p") != std::string::npos) p = params({{"p", data::Value("ab")}});
        std::string out;
        for (auto& row : db->query("SELECT " + expr + " FROM KALDO_VEN.PEDIDO P ORDER BY SEQUENCIAL_PEDIDO DESC", p).rows)
            out += "[" + (row[0].isNull() ? std::string("-") : data::valueAsString(row[0])) + "]";
        return out;
    }
    // The keys of the rows `where` finds.
    std::string keys(const std::string& where) {
        std::string out;
        for (auto& row :
             db->query("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO P WHERE " + where + " ORDER BY SEQUENCIAL_PEDIDO DESC").rows)
            out += "[" + data::valueAsString(row[0]) + "]";
        // No row found gives an empty string, which is what the case '%.5' expects.
        return out;
    }
};

} // namespace

// Each expected string holds one bracket per row. For RPAD(VALOR, 6, '0'), 12.5 becomes the four
// characters 12,5 and is padded to 12,500, 3 becomes 300000, and the NULL shows as "-". UPPER(:p)
// reads no column, so row 5 gives AB too.
TEST_P(TextFunctions, ANumberOrADateIsReadAsTheTextOracleWritesForIt) {
    struct Caso {
        const char *expr, *rows;
    } casos[] = {
        {"UPPER(SEQUENCIAL_PEDIDO)", "[1021][7][5]"},
        {"UPPER(VALOR)", "[12,5][3][-]"},
        {"LOWER(VALOR)", "[12,5][3][-]"},
        {"UPPER(DATA_PEDIDO)", "[05/03/2024][06/03/2024][-]"},
        {"LOWER(DATA_PEDIDO)", "[05/03/2024][06/03/2024][-]"},
        {"INITCAP(VALOR)", "[12,5][3][-]"},
        {"TRIM(VALOR)", "[12,5][3][-]"},
        {"LTRIM(VALOR, '1')", "[2,5][3][-]"},
        {"RTRIM(DATA_PEDIDO, '4')", "[05/03/202][06/03/202][-]"},
        {"REPLACE(VALOR, ',', '.')", "[12.5][3][-]"},
        {"REPLACE(DATA_PEDIDO, '/')", "[05032024][06032024][-]"},
        {"INSTR(VALOR, ',')", "[3][0][-]"},
        {"INSTR(DATA_PEDIDO, '03')", "[4][4][-]"},
        {"TRANSLATE(VALOR, ',', '.')", "[12.5][3][-]"},
        {"SUBSTR(DATA_PEDIDO, 4, 2)", "[03][03][-]"},
        {"LENGTH(DATA_PEDIDO)", "[10][10][-]"},
        {"LPAD(DATA_PEDIDO, 12, '*')", "[**05/03/2024][**06/03/2024][-]"},
        {"RPAD(VALOR, 6, '0')", "[12,500][300000][-]"},
        {"UPPER(NOME)", "[ABC][XYZ][-]"},
        {"UPPER(:p)", "[AB][AB][AB]"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.expr);
        try {
            // An exception is caught for each case, since one that left the loop would end the
            // test and the later expressions would not run.
            EXPECT_EQ(values(c.expr), c.rows);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// A NULL matches neither LIKE nor NOT LIKE: row 5 is absent from DATA_PEDIDO NOT LIKE '05/03%',
// yet present for SEQUENCIAL_PEDIDO NOT LIKE '10%', where its key is compared as the text 5.
TEST_P(TextFunctions, LikeOnANumberOrADateComparesItsText) {
    struct Caso {
        const char *where, *keys;
    } casos[] = {
        {"SEQUENCIAL_PEDIDO LIKE '10%'", "[1021]"},
        {"SEQUENCIAL_PEDIDO NOT LIKE '10%'", "[7][5]"},
        {"VALOR LIKE '%,5'", "[1021]"},
        {"VALOR LIKE '%.5'", ""},
        {"DATA_PEDIDO LIKE '05/03%'", "[1021]"},
        {"P.DATA_PEDIDO NOT LIKE '05/03%'", "[7]"},
        {"UPPER(VALOR) LIKE '12%'", "[1021]"},
        {"UPPER(DATA_PEDIDO) LIKE '%/2024'", "[1021][7]"},
        {"NOME LIKE 'a%'", "[1021]"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.where);
        try {
            EXPECT_EQ(keys(c.where), c.keys);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

BRENVO_BOTH_ENGINES(TextFunctions);
