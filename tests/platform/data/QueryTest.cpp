/*
 * Runs queries, cached updates and stored procedures against a scripted connection and reads back
 * from its log which statements were sent with which values. The fixture gives the connection to
 * the database object and keeps a plain pointer for scripting results, failures and OUT values.
 * Opening a query copies the canned rows, so edits change the query's own records and a reopened
 * query sees the original rows again. The cached-update tests follow one path: edit and post,
 * applyUpdates() to send the statements, then commitUpdates() to drop the pending state.
 */
#include <gtest/gtest.h>

#include "FakeConnection.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/StoredProc.h"
#include "platform/data/UpdateSql.h"
#include "platform/rtl/Exceptions.h"

using namespace data;
using datatest::FakeConnection;

namespace {

rtl::DateTime day(int y, int m, int d) { return rtl::DateTime::encodeDate(y, m, d); }

// Three rows with different jobs: one complete with a date without time, one with nulls in all
// columns but the key and SEL, and one with a date that carries a time. SEL is a column that the
// update statements in the tests below leave out.
ResultSet romaneios()
{
    ResultSet rs;
    rs.columns = {{"SEQUENCIAL_ROMANEIO", ValueType::Integer, 0},
                  {"PLACA_VEICULO", ValueType::String, 8},
                  {"VALOR_FRETE", ValueType::Float, 0},
                  {"DATA", ValueType::DateTime, 0},
                  {"SEL", ValueType::Integer, 0}};
    rs.rows = {{1, "ABC1234", 12.5, day(2024, 3, 1), 0},
               {2, Value(), Value(), Value(), 0},
               {3, "xyz9876", 1500.0, rtl::DateTime::encode(2024, 3, 2, 14, 30, 0), 0}};
    return rs;
}

class QueryTest : public ::testing::Test {
protected:
    QueryTest()
    {
        auto c = std::make_unique<FakeConnection>();
        // The pointer has to be taken before the move in the next line, which leaves c empty.
        conn = c.get();
        db.attach(std::move(c));
        // The key is searched as a piece of the statement text, so it answers whichever opened
        // query mentions this table.
        conn->results.push_back({"KALDO_VEN.ROMANEIO", romaneios()});
        q.sql = {"/*PRG# 4405*/ SELECT * FROM KALDO_VEN.ROMANEIO", " WHERE CODIGO_EMPRESA = :codigo_empresa"};
    }
    // The query finds the database by name and without regard to case. Being declared first, the
    // database is destroyed last, after the query that uses it.
    Database db{"Data_Base"};
    // Not owned: the connection belongs to db and is valid for as long as db holds it.
    FakeConnection* conn = nullptr;
    Query q{"data_base"};
};

} // namespace

TEST(QueryText, ParameterNames)
{
    // Names come once each, in the order first seen, so :a used twice is listed once. Colons
    // inside quotes and comments, the := of an assignment and a doubled colon do not start a
    // parameter, while digits (:1) and quoted names do.
    struct Case {
        const char* sql;
        std::vector<std::string> names;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :a AND B = :B_2 AND C = :a", {"a", "B_2"}},
        {"SELECT 'x:y' || \":q\" FROM T WHERE A = :p", {"p"}},
        {"SELECT TO_CHAR(D, 'HH24:MI') FROM T -- :no\n WHERE X = :yes", {"yes"}},
        {"/*CRITERIO-01(R) AND X = ::CHAVE CRITERIO-01(R)*/ SELECT 1 FROM DUAL", {}},
        {"SELECT 1 FROM DUAL WHERE A = ::literal AND B = :b", {"b"}},
        {"BEGIN x := 1; :r := F(:1); END;", {"r", "1"}},
        {"SELECT 'it''s :not' FROM T WHERE A = :a", {"a"}},
        {"WHERE A = :\"Mixed Name\"", {"Mixed Name"}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseParamNames(c.sql), c.names) << c.sql;
    // A doubled colon becomes a single one in plain text and in a string literal, but stays
    // doubled in a comment and in a double-quoted identifier.
    EXPECT_EQ(sqlForDatabase("A = ::X AND TO_CHAR(D, 'HH24::MI') = '10:30' /* :: */ AND \"a::b\" = 1"),
              "A = :X AND TO_CHAR(D, 'HH24:MI') = '10:30' /* :: */ AND \"a::b\" = 1");
    // A quoted parameter reaches the database under a plain name that carries its value.
    const std::string quoted = "SET P = :\"Pr\u00e7o L\" WHERE ID = :ID";
    EXPECT_EQ(sqlForDatabase(quoted), "SET P = :QP_5072C3A76F204C WHERE ID = :ID");
    Params p;
    p["Pr\u00e7o L"].value = Value(9.5);
    // Needs the same text as sqlForDatabase(), so that the value is stored under the very name
    // written into the statement.
    paramsForDatabase(quoted, p);
    EXPECT_EQ(p["QP_5072C3A76F204C"].value, Value(9.5));
}

TEST_F(QueryTest, ParametersFollowTheTextAndKeepTheirValues)
{
    q.paramByName("CODIGO_EMPRESA").setInteger(12);
    // Changing the text reads the parameters again; values are carried over by name, so the 12 set
    // above survives. The marks are comments but the condition between them is live text, which
    // makes DATA_INICIAL a parameter.
    q.sql.add("/*CRITERIO-01(I)*/ AND DATA >= :DATA_INICIAL /*CRITERIO-01(F)*/");
    ASSERT_EQ(q.paramCount(), 2);
    EXPECT_EQ(q.paramByName("codigo_empresa").asInteger(), 12);
    EXPECT_TRUE(q.paramByName("DATA_INICIAL").isNull());
    // Now the whole condition sits inside one comment, so its parameter disappears and asking for
    // it throws.
    q.sql.set(2, "/*CRITERIO-01(R) AND DATA >= ::DATA_INICIAL CRITERIO-01(R)*/");
    EXPECT_EQ(q.paramCount(), 1);
    EXPECT_THROW(q.paramByName("DATA_INICIAL"), rtl::Exception);

    q.paramByName("codigo_empresa").setInteger(7);
    q.open();
    const auto& sent = conn->log.back();
    EXPECT_NE(sent.sql.find("/*PRG# 4405*/"), std::string::npos);
    EXPECT_EQ(sent.params.at("CODIGO_EMPRESA").value, Value(7));
    // Changing the text closes the query.
    q.sql.add(" ORDER BY 1");
    EXPECT_FALSE(q.active());
    // Statements run bind the same way.
    q.sql = {"UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = :placa"};
    q.paramByName("PLACA").setString("ABC1234");
    q.execSql();
    EXPECT_EQ(conn->log.back().params.at("PLACA").value, Value("ABC1234"));
    // The unary plus turns both lambdas into plain function pointers; without it they would have
    // different types and could not share one list.
    for (auto run : {+[](Query& x) { x.open(); }, +[](Query& x) { x.execSql(); }}) {
        q.sql = {"  ", ""};
        const size_t sent = conn->log.size();
        // Written as try and catch because the message is checked too; ADD_FAILURE reports the
        // case where nothing was thrown. The log size then shows that the blank text never reached
        // the connection.
        try {
            run(q);
            ADD_FAILURE() << "a blank statement ran";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("No SQL statement available"), std::string::npos);
        }
        EXPECT_EQ(conn->log.size(), sent);
    }
}

TEST_F(QueryTest, TypedBinds)
{
    q.sql = {"INSERT INTO T VALUES (:d, :dt, :f, :b, :c, :n, :flag)"};
    // setDate() drops the time, so 10:00 is bound as midnight of that day, while setDateTime() in
    // the next line keeps it.
    q.paramByName("d").setDate(rtl::DateTime::encode(2024, 5, 6, 10, 0));
    q.paramByName("dt").setDateTime(rtl::DateTime::encode(2024, 5, 6, 10, 0));
    q.paramByName("f").setFloat(12.5);
    q.paramByName("b").setBlob(Blob{1, 2, 3});
    // A memo is bound as a string with its line breaks intact, and the boolean below is bound as
    // the number 1.
    q.paramByName("c").setMemo("[Box]\nChecked=True\n");
    q.paramByName("n").clear();
    q.paramByName("flag").setBoolean(true);
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);
    const auto& p = conn->log.back().params;
    EXPECT_EQ(p.at("d").value, Value(day(2024, 5, 6)));
    EXPECT_EQ(p.at("dt").value, Value(rtl::DateTime::encode(2024, 5, 6, 10, 0)));
    EXPECT_EQ(p.at("f").value, Value(12.5));
    EXPECT_EQ(p.at("b").value, Value(Blob{1, 2, 3}));
    EXPECT_EQ(p.at("c").value.string(), "[Box]\nChecked=True\n");
    EXPECT_EQ(p.at("c").declared, ValueType::String);
    EXPECT_TRUE(p.at("n").value.isNull());
    EXPECT_EQ(p.at("flag").value, Value(1));
}

TEST_F(QueryTest, FieldsAndConversions)
{
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    // The reference is kept for the rest of the test: a field reads from whichever row is current,
    // so the same object gives 12.5, null and 1500 as the query moves.
    Field& valor = q.fieldByName("valor_frete");
    EXPECT_EQ(valor.dataType(), FieldType::Float);
    EXPECT_EQ(valor.asString(), "12,5");
    EXPECT_EQ(q.fieldByName("Data").asString(), "01/03/2024");
    EXPECT_EQ(q.fieldByName("PLACA_VEICULO").asString(), "ABC1234");
    EXPECT_THROW(q.fieldByName("NAO_EXISTE"), rtl::Exception);
    EXPECT_EQ(q.findField("NAO_EXISTE"), nullptr);

    q.next();
    // A null reads as an empty text, zero or the zero date without throwing, so isNull() is what
    // tells it from a real 0.
    EXPECT_TRUE(valor.isNull());
    EXPECT_EQ(valor.asString(), "");
    EXPECT_EQ(valor.asFloat(), 0.0);
    EXPECT_EQ(valor.asInteger(), 0);
    EXPECT_EQ(q.fieldByName("DATA").asDateTime().value, 0.0);

    q.next();
    EXPECT_EQ(q.fieldByName("DATA").asString(), "02/03/2024 14:30:00");
    // The format shapes displayText() alone. Once onGetText is set its text wins over the format,
    // and asString() inside it gives the bare 1500.
    valor.setDisplayFormat("#,##0.00");
    EXPECT_EQ(valor.displayText(), "1.500,00");
    valor.onGetText = [](Field& f, std::string& text, bool) { text = "R$ " + f.asString(); };
    EXPECT_EQ(valor.displayText(), "R$ 1500");

    // A field object stays the same across reopening.
    q.close();
    q.open();
    // Code that holds a pointer or reference to a field depends on this: closing keeps the field
    // object together with its settings.
    EXPECT_EQ(&q.fieldByName("VALOR_FRETE"), &valor);
    EXPECT_EQ(valor.displayFormat(), "#,##0.00");
}

TEST_F(QueryTest, NavigationAndBookmarks)
{
    q.open();
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    std::vector<long long> seen;
    for (q.first(); !q.eof(); q.next()) seen.push_back(q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger());
    EXPECT_EQ(seen, (std::vector<long long>{1, 2, 3}));
    // Reaching eof leaves the last row current, so recNo is 3 and prior() goes to 2.
    EXPECT_EQ(q.recNo(), 3);
    q.prior();
    EXPECT_EQ(q.recNo(), 2);
    const Bookmark b = q.bookmark();
    q.last();
    EXPECT_TRUE(q.eof());
    q.gotoBookmark(b);
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger(), 2);
    // Row indexes count from 0 while recNo counts from 1: the record at recNo 2 is row 1, and
    // index 3 is past the three rows.
    EXPECT_EQ(q.bookmarkAt(1), b);
    EXPECT_EQ(q.rowOf(b), 1);
    EXPECT_FALSE(q.bookmarkAt(3).valid());
    // Returns the distance really moved: from row 2 of 3 there is one row left, so asking for 5
    // gives 1 and sets eof.
    EXPECT_EQ(q.moveBy(5), 1);
    EXPECT_TRUE(q.eof());
    // Reopening comes back to the same row position.
    q.refresh();
    EXPECT_EQ(q.recNo(), 3);
    q.gotoBookmark(b);
    EXPECT_EQ(q.recNo(), 2);
}

TEST_F(QueryTest, CachedUpdatesRoundTripWithOldKeys)
{
    UpdateSql upd;
    // A parameter with the OLD_ prefix takes the value as fetched, the plain name takes the
    // current one. That is how a record whose key was edited is still found in the table.
    upd.modifySql = {"UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = :PLACA_VEICULO, VALOR_FRETE = :VALOR_FRETE",
                     " WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"};
    upd.insertSql = {"INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, PLACA_VEICULO) VALUES (:SEQUENCIAL_ROMANEIO, :PLACA_VEICULO)"};
    upd.deleteSql = {"DELETE FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"};
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.open();

    q.edit();
    q.fieldByName("SEQUENCIAL_ROMANEIO").setInteger(10);
    q.fieldByName("PLACA_VEICULO").setString("NEW0001");
    EXPECT_EQ(q.fieldByName("PLACA_VEICULO").oldValue(), Value("ABC1234"));
    q.post();
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Modified);
    // Posting into the cache does not move the old value forward; it stays the fetched one until
    // the changes are committed.
    EXPECT_EQ(q.fieldByName("PLACA_VEICULO").oldValue(), Value("ABC1234"));
    q.last();
    q.deleteRecord();
    q.append();
    q.fieldByName("SEQUENCIAL_ROMANEIO").setInteger(4);
    q.fieldByName("PLACA_VEICULO").setString("INS0004");
    q.post();
    EXPECT_TRUE(q.updatesPending());
    // The searched text includes SET because the SELECT that opened the query names the same
    // table.
    EXPECT_TRUE(conn->ran("KALDO_VEN.ROMANEIO SET").empty());   // nothing written before apply

    q.applyUpdates();
    auto mod = conn->ran("UPDATE KALDO_VEN.ROMANEIO");
    ASSERT_EQ(mod.size(), 1u);
    // The key was changed from 1 to 10, and the WHERE clause must still look for 1.
    EXPECT_EQ(mod[0].params.at("OLD_SEQUENCIAL_ROMANEIO").value, Value(1));
    EXPECT_EQ(mod[0].params.at("PLACA_VEICULO").value, Value("NEW0001"));
    auto del = conn->ran("DELETE FROM");
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ(del[0].params.at("OLD_SEQUENCIAL_ROMANEIO").value, Value(3));
    auto ins = conn->ran("INSERT INTO");
    ASSERT_EQ(ins.size(), 1u);
    EXPECT_EQ(ins[0].params.at("PLACA_VEICULO").value, Value("INS0004"));
    // No transaction was open, so applyUpdates() started and committed one itself. The pending
    // state is a separate matter and lasts until commitUpdates().
    EXPECT_EQ(conn->commits, 1);            // its own transaction
    EXPECT_TRUE(q.updatesPending());        // until committed
    q.commitUpdates();
    EXPECT_FALSE(q.updatesPending());
    // Three rows, less the deleted one, plus the inserted one.
    EXPECT_EQ(q.recordCount(), 3);

    // The statements can be replaced at run time.
    upd.modifySql = {"UPDATE OUTRA SET PLACA_VEICULO = :PLACA_VEICULO WHERE ID = :OLD_SEQUENCIAL_ROMANEIO"};
    q.first();
    q.edit();
    q.fieldByName("PLACA_VEICULO").setString("OUTRA01");
    q.post();
    q.applyUpdates();
    EXPECT_EQ(conn->ran("UPDATE OUTRA").size(), 1u);
}

TEST_F(QueryTest, EditsOfColumnsNotWrittenSendNothing)
{
    UpdateSql upd;
    upd.modifySql = {"UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = :PLACA_VEICULO WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"};
    // An insert statement that is nothing but a comment: new records can be typed in and posted,
    // yet applying them sends nothing.
    upd.insertSql = {"/* inserido para permitir inserir */"};
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.open();
    // Ticks SEL in each row. The modify statement has no parameter for that column, so the records
    // become pending without anything to write.
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        q.fieldByName("SEL").setInteger(1);
        q.post();
    }
    // pending, yet nothing a save would write (the close question asks nothing for it)
    EXPECT_TRUE(q.updatesPending());
    EXPECT_FALSE(q.changesToWrite());
    q.first();
    q.edit();
    // An open edit without a change counts for nothing; typing into a written column counts at
    // once, before post(), and cancel() takes it back.
    EXPECT_FALSE(q.changesToWrite());
    q.fieldByName("PLACA_VEICULO").setString("ZZZ9999");
    EXPECT_TRUE(q.changesToWrite());
    q.cancel();
    q.append();
    q.fieldByName("PLACA_VEICULO").setString("AAA0000");
    q.post();
    // The inserted record counts as something to write, although its statement turns out to send
    // nothing.
    EXPECT_TRUE(q.changesToWrite());
    const size_t before = conn->log.size();
    q.applyUpdates();
    EXPECT_EQ(conn->log.size(), before);
    // Clears the pending records so that the counts below cover just the one edited next.
    q.commitUpdates();

    // A statement that writes no field of the record runs for every changed record.
    upd.modifySql = {"INSERT INTO kaldo.clausula_in(chave, numero) VALUES (43,1)"};
    q.first();
    q.edit();
    q.fieldByName("SEL").setInteger(0);
    q.post();
    q.applyUpdates();
    EXPECT_EQ(conn->ran("VALUES (43,1)").size(), 1u);
    q.commitUpdates();

    // Shown values that are defaults, not stored: a posted record is written as it stands.
    upd.modifySql = {"UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = :PLACA_VEICULO WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"};
    upd.writesShownValues = true;
    q.first();
    q.edit();
    // Writes back the value already there. Without writesShownValues such a record could be taken
    // as unchanged; with it the statement is sent, and the count of 1 is this update alone.
    q.fieldByName("PLACA_VEICULO").setValue(q.fieldByName("PLACA_VEICULO").value());
    q.post();
    q.applyUpdates();
    EXPECT_EQ(conn->ran("UPDATE KALDO_VEN.ROMANEIO").size(), 1u);
}

TEST_F(QueryTest, FailedApplyRollsBackAndKeepsChanges)
{
    UpdateSql upd;
    upd.modifySql = {"UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = :PLACA_VEICULO WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"};
    upd.insertSql = {"INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (:SEQUENCIAL_ROMANEIO)"};
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.open();
    q.edit();
    q.fieldByName("PLACA_VEICULO").setString("NEW0001");
    q.post();
    q.append();
    q.fieldByName("SEQUENCIAL_ROMANEIO").setInteger(1);
    q.post();

    db.startTransaction();                  // the caller's transaction
    // The connection fails on the statement text, not because key 1 is there twice.
    conn->failOn = "INSERT INTO";
    EXPECT_THROW(q.applyUpdates(), DatabaseError);
    // The failure rolls back the transaction the caller had opened, not just the work of
    // applyUpdates(), so the caller finds no transaction afterwards. The cached edit and insert
    // remain, hence 3 + 1 records.
    EXPECT_EQ(conn->rollbacks, 1);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(q.recordCount(), 4);

    conn->failOn.clear();
    q.applyUpdates();
    q.commitUpdates();
    // The connection logs a statement before it fails, so the update of the rolled-back attempt is
    // counted along with the second one. Only the second attempt was committed.
    EXPECT_EQ(conn->ran("UPDATE KALDO_VEN").size(), 2u);   // written again after the correction
    EXPECT_EQ(conn->commits, 1);
}

TEST_F(QueryTest, AbortInAnEventKeepsTheState)
{
    q.open();
    // Throwing from beforePost leaves the record in Edit with its changes, so the user can go on
    // typing; cancel() then brings back the fetched value.
    q.beforePost = [](Dataset& d) {
        if (d.fieldByName("PLACA_VEICULO").asString().empty()) throw rtl::Abort();
    };
    q.edit();
    q.fieldByName("PLACA_VEICULO").clear();
    EXPECT_THROW(q.post(), rtl::Abort);
    EXPECT_EQ(q.state(), DatasetState::Edit);
    EXPECT_TRUE(q.modified());
    q.cancel();
    EXPECT_EQ(q.fieldByName("PLACA_VEICULO").asString(), "ABC1234");

    // Refusing in beforeEdit keeps the state at Browse, and that is why the field write after it
    // throws.
    q.beforeEdit = [](Dataset&) { throw rtl::Abort(); };
    EXPECT_THROW(q.edit(), rtl::Abort);
    EXPECT_EQ(q.state(), DatasetState::Browse);
    EXPECT_THROW(q.fieldByName("PLACA_VEICULO").setString("X"), rtl::Exception);
}

TEST_F(QueryTest, EventOrderOfInsertAndScrolling)
{
    std::vector<std::string> events;
    // Builds a handler that logs a fixed name. n is captured by copy because it is a parameter and
    // ends with this call, while events outlives the handler calls made in the test.
    auto rec = [&](const char* n) { return [&events, n](Dataset&) { events.push_back(n); }; };
    q.afterOpen = rec("afterOpen");
    q.beforeInsert = rec("beforeInsert");
    q.onNewRecord = [&](Dataset& d) {
        events.push_back("onNewRecord");
        // A default set in onNewRecord does not count as a user's change: modified() is still
        // false after append(), which is what lets next() drop the record.
        d.fieldByName("SEL").setInteger(0);
    };
    q.afterInsert = rec("afterInsert");
    q.beforeScroll = rec("beforeScroll");
    q.afterScroll = rec("afterScroll");
    q.beforeCancel = rec("beforeCancel");
    q.open();
    q.append();
    EXPECT_FALSE(q.modified());
    q.next();                                // an untouched insert is dropped
    EXPECT_EQ(q.recordCount(), 3);
    // The first two entries come from open(), the next five from append(). Leaving the untouched
    // insert cancels it, so beforeCancel comes before the scroll pair of next().
    EXPECT_EQ(events, (std::vector<std::string>{"afterOpen", "afterScroll", "beforeInsert", "beforeScroll",
                                                "onNewRecord", "afterInsert", "afterScroll", "beforeCancel",
                                                "beforeScroll", "afterScroll"}));
}

TEST_F(QueryTest, MasterDetail)
{
    ResultSet itens;
    itens.columns = {{"SEQUENCIAL_ROMANEIO", ValueType::Integer, 0}, {"ITEM", ValueType::String, 10}};
    itens.rows = {{1, "A"}};
    // The detail statement does not contain KALDO_VEN.ROMANEIO and the master's does not contain
    // ITEM_ROMANEIO, so each query gets its own result.
    conn->results.insert(conn->results.begin(), {"ITEM_ROMANEIO", itens});
    DataSource ds(&q);
    Query detail;
    detail.sql = {"SELECT * FROM ITEM_ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"};
    // The parameter has the name of a master column and takes its value from the master's current
    // row; the test never sets it. Each move of the master runs the detail again, which makes the
    // last log entry the detail's.
    detail.setDataSource(&ds);
    q.open();
    detail.open();
    EXPECT_EQ(conn->log.back().params.at("SEQUENCIAL_ROMANEIO").value, Value(1));
    q.next();
    EXPECT_EQ(conn->log.back().params.at("SEQUENCIAL_ROMANEIO").value, Value(2));
    EXPECT_TRUE(detail.active());
    q.last();
    EXPECT_EQ(conn->log.back().params.at("SEQUENCIAL_ROMANEIO").value, Value(3));
}

TEST_F(QueryTest, StoredProcWithOutParameters)
{
    StoredProc p;
    p.storedProcName = "KALDO_VEN.PKG_NOTA_SAIDA.CALCULA";
    // Parameters appear in the call text in the order they are added.
    p.addParam("P_SEQ", ParamDir::In).setInteger(5);
    p.addParam("P_TOTAL", ParamDir::Out, FieldType::Float);
    conn->outValues["P_TOTAL"] = Value(99.5);
    p.execProc();
    EXPECT_EQ(conn->log.back().sql, "BEGIN KALDO_VEN.PKG_NOTA_SAIDA.CALCULA(:P_SEQ, :P_TOTAL); END;");
    EXPECT_EQ(p.paramByName("P_TOTAL").asFloat(), 99.5);

    StoredProc f;
    f.storedProcName = "KALDO.PKG_KALDO.GET_EMPRESA";
    // A parameter named Result turns the call into an assignment from a function. With no other
    // parameters the argument list is left out, parentheses included.
    f.addParam("Result", ParamDir::Out);
    EXPECT_EQ(f.callText(), "BEGIN :Result := KALDO.PKG_KALDO.GET_EMPRESA; END;");
    // The procedure name becomes part of the statement text and cannot be bound, so a name that
    // carries further SQL is refused with an exception.
    f.storedProcName = "X; DROP TABLE T";
    EXPECT_THROW(f.execProc(), rtl::Exception);
}

TEST_F(QueryTest, RepeatedColumnNamesGetSuffixesAndFieldsKeepTheirObjects)
{
    // "ID" twice, once in another case, and a column already named as the suffix would be
    ResultSet rs;
    // The first ID keeps its name and the second becomes id_1. That takes the name of the third
    // column, ID_1, because names are compared without case, so the third becomes ID_1_1.
    rs.columns = {{"ID", ValueType::Integer, 0}, {"id", ValueType::Integer, 0}, {"ID_1", ValueType::Integer, 0},
                  {"Nome", ValueType::String, 10}};
    rs.rows = {{1, 2, 3, "a"}};
    // The fixture's result has the same key and would be found first, so it is removed.
    conn->results.clear();
    conn->results.push_back({"KALDO_VEN.ROMANEIO", rs});
    // A field added before opening is joined to the column Nome by name. It keeps its own object,
    // spelling and size 20, although the column reports 10.
    Field& persistente = q.addField("NOME", FieldType::String, 20);
    q.open();
    std::vector<std::string> nomes;
    for (Field* f : q.fields()) nomes.push_back(f->fieldName());
    EXPECT_EQ(nomes, (std::vector<std::string>{"ID", "id_1", "ID_1_1", "NOME"}));
    EXPECT_EQ(q.fieldByName("id_1").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("ID_1_1").asInteger(), 3);
    EXPECT_EQ(&q.fieldByName("nome"), &persistente);
    EXPECT_EQ(persistente.size(), 20);
    Field* segundo = &q.fieldByName("ID_1");
    q.close();
    q.open();
    EXPECT_EQ(&q.fieldByName("ID_1"), segundo);
    // Reopening finds the suffixed fields again and does not add them a second time.
    EXPECT_EQ(q.fieldCount(), 4);
}
