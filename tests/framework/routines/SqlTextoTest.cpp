// SQL text and dataset helpers.
#include "Banco.h"
#include "framework/routines/SqlTexto.h"
#include "platform/data/Field.h"
#include "platform/data/MemTable.h"

using namespace U_KALDO;
using data::Value;

using SqlTexto = Banco;

namespace {
// CRITERIO-01 marks two separate lines (indexes 1 and 3), so one tag name must reach both. While a
// block is off it is a plain SQL comment, and its doubled colon must not count as a parameter. The
// test later compares the whole vector again, so the text here has to be the exact "off" form.
const std::vector<std::string> kConsulta = {
    "SELECT CODIGO_EMPRESA FROM KALDO_FIS.EMPRESA WHERE 1 = 1",
    "/*CRITERIO-01(R) AND CODIGO_EMPRESA >= ::CHAVE CRITERIO-01(R)*/",
    "/*CRITERIO-02(R) AND RAMO_ATIVIDADE = ::RAMO CRITERIO-02(R)*/",
    "/*CRITERIO-01(R) AND CODIGO_EMPRESA <= ::CHAVE + 1 CRITERIO-01(R)*/",
    "ORDER BY 1"};

// Rows are returned in query order, which the ORDER BY 1 in the SQL makes predictable. Closing at
// the end lets the caller switch blocks or set parameters and run the same query again.
std::vector<long long> codigos(data::Query& q)
{
    std::vector<long long> out;
    q.open();
    for (q.first(); !q.eof(); q.next()) out.push_back(q.field(0).asInteger());
    q.close();
    return out;
}
} // namespace

TEST_F(SqlTexto, OptionalBlocksSwitchOnAndOff)
{
    for (int i = 1; i <= 4; ++i)
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAMO_ATIVIDADE) VALUES (:c, :r)",
             binds({{"c", i}, {"r", i % 2 ? "FRIG" : "SOAP"}}));
    data::Query q;
    q.sql = kConsulta;
    EXPECT_EQ(q.paramCount(), 0);
    // With both criteria commented out, 1 = 1 is the remaining condition, so all four rows come
    // back.
    EXPECT_EQ(codigos(q), (std::vector<long long>{1, 2, 3, 4}));

    AtivaBlocoSQL(q, {"CRITERIO-01"}, true);                    // both blocks of the tag
    EXPECT_EQ(q.sql[1], "/*CRITERIO-01(I)*/ AND CODIGO_EMPRESA >= :CHAVE /*CRITERIO-01(F)*/");
    EXPECT_EQ(q.sql[3], "/*CRITERIO-01(I)*/ AND CODIGO_EMPRESA <= :CHAVE + 1 /*CRITERIO-01(F)*/");
    // CHAVE appears in two lines but counts as one parameter, so a single assignment serves both
    // bounds: 2 gives >= 2 and <= 2 + 1, hence rows 2 and 3.
    ASSERT_EQ(q.paramCount(), 1);
    q.paramByName("CHAVE").setInteger(2);
    EXPECT_EQ(codigos(q), (std::vector<long long>{2, 3}));

    // CRITERIO-01 is named again although it is on. Its text must not be marked twice, and
    // rebuilding the parameter list for RAMO must not lose the value in CHAVE. SOAP holds for 2
    // and 4, and the range 2 to 3 leaves 2.
    AtivaBlocoSQL(q, {"CRITERIO-02", "CRITERIO-01"}, true);     // already on: unchanged
    q.paramByName("RAMO").setString("SOAP");
    EXPECT_EQ(q.paramByName("CHAVE").asInteger(), 2);            // kept its value
    EXPECT_EQ(codigos(q), (std::vector<long long>{2}));

    // Switching off is the exact inverse of switching on: the markers and the doubled colons come
    // back, and the parameters disappear with the text.
    AtivaBlocoSQL(q, {"CRITERIO-01", "CRITERIO-02"}, false);
    EXPECT_EQ(q.sql.lines(), kConsulta);
    EXPECT_EQ(q.paramCount(), 0);

    // An opening marker without its closing one is not a block, so the line stays untouched,
    // including ::X.
    data::Query semFim;
    semFim.sql = {"SELECT 1 FROM DUAL /*CRITERIO-03(R) WHERE 1 = ::X"};
    AtivaBlocoSQL(semFim, {"CRITERIO-03"}, true);
    EXPECT_EQ(semFim.sql[0], "SELECT 1 FROM DUAL /*CRITERIO-03(R) WHERE 1 = ::X");
}

TEST(TextoSql, ReplacingFlatteningAndSplitting)
{
    data::Query q;
    q.sql = {"SELECT * FROM T WHERE 1 = 1 /*FILTRO*/", "AND X = 1 /*FILTRO*/ /*FILTRO*/"};
    // Every occurrence is replaced, also two in the same line, and the division into lines is
    // kept.
    SubstituiTextoSQL(q, "/*FILTRO*/", "AND Y IN (1, 2)");
    EXPECT_EQ(q.sql.lines(), (std::vector<std::string>{"SELECT * FROM T WHERE 1 = 1 AND Y IN (1, 2)",
                                                       "AND X = 1 AND Y IN (1, 2) AND Y IN (1, 2)"}));

    // Matching runs from left to right without overlap ("aaa" gives "b" plus the leftover "a"),
    // does not look again at inserted text ("b" to "bb" ends), and is case-sensitive. An empty
    // search text changes nothing.
    struct R { const char* texto; const char* antigo; const char* novo; const char* want; } rs[] = {
        {"aaa", "aa", "b", "ba"}, {"abc", "b", "bb", "abbc"}, {"abc", "", "x", "abc"}, {"", "a", "b", ""},
        {"Ação ação", "ação", "X", "Ação X"},
    };
    for (auto& r : rs) EXPECT_EQ(SubstituiTexto(r.texto, r.antigo, r.novo), r.want) << r.texto;

    // The two blanks in the middle fit three trimmed lines, "SELECT A", "" and "FROM B", joined by
    // one blank each.
    EXPECT_EQ(TextoEmLinhaUnica("  SELECT A  \n\n FROM B \r\n"), "SELECT A  FROM B");
    EXPECT_EQ(TextoEmLinhaUnica(""), "");

    // Each character of seps is a separator by itself. Line breaks are dropped rather than split
    // on, so "B\r\nC" becomes "BC". A trailing separator yields a last empty piece, yet an empty
    // text yields no pieces at all.
    struct S { const char* texto; const char* seps; std::vector<std::string> want; } ss[] = {
        {"A;B\r\nC", ";", {"A", "BC"}},
        {"", ";", {}},
        {"a,b;c", ",;", {"a", "b", "c"}},
        {"a;;b;", ";", {"a", "", "b", ""}},
        {"sem", ";", {"sem"}},
    };
    for (auto& s : ss) EXPECT_EQ(SeparaTexto(s.texto, s.seps), s.want) << s.texto;
}

TEST_F(SqlTexto, AdHocQueryAndReopeningOnTheSameRecord)
{
    for (int i = 1; i <= 3; ++i)
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:c, 'E')", binds({{"c", i}}));
    std::unique_ptr<data::Query> q;
    data::Query& aberta = AbreQuery(q, "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL\nFROM KALDO_FIS.EMPRESA ORDER BY 1");
    ASSERT_EQ(&aberta, q.get());
    EXPECT_TRUE(q->active());
    EXPECT_EQ(q->recordCount(), 3);
    // Moving off the first record matters: on record 1 a plain close and open would pass too.
    q->next();
    exec("UPDATE KALDO_FIS.EMPRESA SET RAZAO_SOCIAL = 'NOVA' WHERE CODIGO_EMPRESA = 2");
    ReabreDataSet(*q);
    EXPECT_EQ(q->fieldByName("CODIGO_EMPRESA").asInteger(), 2);
    EXPECT_EQ(q->fieldByName("RAZAO_SOCIAL").asString(), "NOVA");

    exec("DELETE FROM KALDO_FIS.EMPRESA");
    ReabreDataSet(*q);                                          // empty now: nothing to go back to
    EXPECT_TRUE(q->isEmpty());

    data::Query outra;
    outra.sql = {"SELECT 1 FROM DUAL"};
    outra.open();
    // A null entry in the list is skipped, so callers can pass queries that were not created yet.
    FechaQueries({q.get(), &outra, nullptr});
    EXPECT_FALSE(q->active());
    EXPECT_FALSE(outra.active());
}

TEST(RegistroAlterado, ChangesByState)
{
    data::MemTable t;
    t.addField("CODIGO", data::FieldType::Integer);
    t.addField("NOME", data::FieldType::String, 20);
    t.addField("FOTO", data::FieldType::Blob);
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&t));                         // closed
    t.open();
    EXPECT_FALSE(RegistroAlterado(&t));                         // empty

    t.append();
    EXPECT_FALSE(RegistroAlterado(&t));                         // insert, all null
    t.fieldByName("CODIGO").setInteger(1);                      // a default set by the window
    EXPECT_TRUE(RegistroAlterado(&t));
    t.post();
    EXPECT_FALSE(RegistroAlterado(&t));                         // browse

    t.edit();
    EXPECT_FALSE(RegistroAlterado(&t));
    t.fieldByName("CODIGO").setString("1");                     // same text: no change
    EXPECT_FALSE(RegistroAlterado(&t));
    t.fieldByName("NOME").setString("A");
    EXPECT_TRUE(RegistroAlterado(&t));
    // Cancelling drops the NOME change, so the next edit starts equal to the stored record and the
    // blob alone has to be detected.
    t.cancel();

    t.edit();
    t.fieldByName("FOTO").setBlob({1, 2, 3});
    EXPECT_TRUE(RegistroAlterado(&t));
}
