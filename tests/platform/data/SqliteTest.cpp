// The data layer over the SQLite stand-in driver.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/StoredProc.h"
#include "platform/data/UpdateSql.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Sqlite.h"

using namespace data;

namespace {

// Switches the optional blocks of a tag on or off, as the windows do.
void switchBlock(Query& q, const std::string& tag, bool on)
{
    const std::string a = on ? "/*" + tag + "(R)" : "/*" + tag + "(I)*/";
    const std::string b = on ? tag + "(R)*/" : "/*" + tag + "(F)*/";
    const std::string c = on ? "/*" + tag + "(I)*/" : "/*" + tag + "(R)";
    const std::string d = on ? "/*" + tag + "(F)*/" : tag + "(R)*/";
    std::string text = q.sql.text();
    // Each pass rewrites one block. A rewritten block no longer holds the opening marker searched
    // for, so the loop moves on to the next block of the same tag and ends when none is left. A
    // block already in the wanted state is left as it is.
    for (;;) {
        const size_t pa = text.find(a), pb = text.find(b);
        if (pa == std::string::npos || pb == std::string::npos || pb < pa) break;
        std::string block = text.substr(pa, pb + b.size() - pa);
        auto replaceAll = [&](const std::string& from, const std::string& to) {
            // The search resumes after the inserted text. Without that, turning ":" into "::"
            // would find its own output again and never end.
            for (size_t p = block.find(from); p != std::string::npos; p = block.find(from, p + to.size()))
                block.replace(p, from.size(), to);
        };
        replaceAll(a, c);
        replaceAll(b, d);
        // A doubled colon keeps a switched-off name from counting as a parameter: "::DATA_INICIAL"
        // inside the comment becomes ":DATA_INICIAL" once live.
        on ? replaceAll("::", ":") : replaceAll(":", "::");
        text = text.substr(0, pa) + block + text.substr(pb + b.size());
    }
    q.sql.setText(text);
}

// Gives each test a fresh in-memory database with three rows, reached through two Database objects
// on one sqlite3 handle. The one named "Owner" is given the connection and serves for setup and
// checking; the one named "Data_Base" attaches to the bare handle and is the one under test.
class SqliteData : public ::testing::Test {
protected:
    SqliteData()
    {
        auto c = sqlite::openMemory();
        // The raw handle has to be read before the move, which leaves c empty.
        handle = static_cast<sqlite3*>(c->nativeHandle());
        owner.attach(std::move(c));
        Driver d;
        d.attach = [](void* h) { return sqlite::attach(static_cast<sqlite3*>(h)); };
        // A login opens its session on the peer's sqlite3 handle, so it sees the same in-memory
        // data under another user.
        d.login = [](const LoginRequest& r) {
            return sqlite::openSession(static_cast<sqlite3*>(r.peerHandle), r.user, r.password);
        };
        setDriver(d);
        db.attach(handle);                    // as the library attaches the host's handle
        owner.execute("CREATE TABLE KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO NUMBER(10) PRIMARY KEY, "
                      "CODIGO_EMPRESA NUMBER(5), DATA DATE, PLACA_VEICULO VARCHAR2(8), VALOR_FRETE NUMBER(15,2))");
        Query ins;
        ins.sql = {"INSERT INTO KALDO_VEN.ROMANEIO VALUES (:s, :e, :d, :p, :v)"};
        // Keys 1 and 2 belong to company 1 and key 3 to company 2. The last row has a null
        // VALOR_FRETE. The tests count on these values, so a change here shifts their expected
        // results.
        const Value rows[][5] = {{1, 1, rtl::DateTime::encodeDate(2024, 3, 1), "AAA1111", 100.5},
                                 {2, 1, rtl::DateTime::encodeDate(2024, 3, 5), "BBB2222", 200.0},
                                 {3, 2, rtl::DateTime::encodeDate(2024, 3, 5), "CCC3333", Value()}};
        for (const auto& r : rows) {
            // The names follow the column order of the rows above, since r[i] is bound to
            // names[i].
            const char* names[] = {"s", "e", "d", "p", "v"};
            for (int i = 0; i < 5; ++i) ins.paramByName(names[i]).setValue(r[i]);
            ins.execSql();
        }
        // Commits the rows so that a rollback inside a test cannot take them away.
        owner.commit();
    }
    // The driver is global to the process, so it is cleared before the next fixture installs its
    // own.
    ~SqliteData() override { setDriver({}); }

    // Counts the rows that satisfy the condition, which is pasted into the SQL as written. It
    // reads on the same handle as db and so also sees changes not yet committed; a test that wants
    // to prove something was saved must first end or roll back the transaction.
    long long count(const std::string& where)
    {
        Query q("Owner");
        q.sql = {"SELECT COUNT(*) AS N FROM KALDO_VEN.ROMANEIO WHERE " + where};
        q.open();
        return q.fieldByName("N").asInteger();
    }

    // Members are destroyed in reverse order, so db, which only borrows the handle, goes before
    // owner. Keep this order.
    Database owner{"Owner"};
    sqlite3* handle = nullptr;
    Database db{"Data_Base"};
};

} // namespace

// Opens one query three times while its optional conditions are switched, checking that the
// parameter list follows the text and that values already set survive the change.
TEST_F(SqliteData, WindowQueryWithOptionalBlocks)
{
    Query q;
    q.sql = {"/*PRG# 4405*/ SELECT SEQUENCIAL_ROMANEIO, DATA, PLACA_VEICULO, VALOR_FRETE",
             "  FROM KALDO_VEN.ROMANEIO",
             " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA",
             "/*CRITERIO-01(R) AND DATA >= ::DATA_INICIAL CRITERIO-01(R)*/",
             "/*CRITERIO-02(R) AND PLACA_VEICULO LIKE ::PLACA CRITERIO-02(R)*/",
             " ORDER BY SEQUENCIAL_ROMANEIO"};
    q.paramByName("CODIGO_EMPRESA").setInteger(1);
    q.open();
    // Both optional blocks are still comments, so only the company filter applies and rows 1 and 2
    // come back.
    EXPECT_EQ(q.recordCount(), 2);

    switchBlock(q, "CRITERIO-01", true);
    // CODIGO_EMPRESA and DATA_INICIAL; the name in the block that is still off does not count.
    ASSERT_EQ(q.paramCount(), 2);
    EXPECT_EQ(q.paramByName("CODIGO_EMPRESA").asInteger(), 1);   // kept
    q.paramByName("DATA_INICIAL").setDateTime(rtl::DateTime::encodeDate(2024, 3, 2));
    q.open();
    // Company 1 has rows dated 1 and 5 March, and the limit of 2 March leaves only the second.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("sequencial_romaneio").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("DATA").asString(), "05/03/2024");
    EXPECT_EQ(q.fieldByName("VALOR_FRETE").asString(), "200");

    // The date block must go off first. With both conditions live, the date would drop row 1 and
    // the pattern "A%" would drop row 2, leaving nothing.
    switchBlock(q, "CRITERIO-01", false);
    switchBlock(q, "CRITERIO-02", true);
    q.paramByName("PLACA").setString("A%");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("PLACA_VEICULO").asString(), "AAA1111");
}

// Collects an update, a delete and an insert in the cache and sends them in one applyUpdates, each
// through its own statement of the UpdateSql.
TEST_F(SqliteData, CachedUpdatesThroughUpdateSql)
{
    Query q;
    UpdateSql upd;
    q.sql = {"SELECT R.*, 0 AS SEL FROM KALDO_VEN.ROMANEIO R ORDER BY SEQUENCIAL_ROMANEIO"};
    // The OLD_ parameter carries the value as fetched and the plain name the edited one. Changing
    // key 1 to 10 therefore runs SET ... = 10 WHERE ... = 1; using the plain name in the WHERE
    // would match no row.
    upd.modifySql = {"UPDATE KALDO_VEN.ROMANEIO SET SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO,",
                     " PLACA_VEICULO = :PLACA_VEICULO, VALOR_FRETE = :VALOR_FRETE",
                     " WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"};
    upd.insertSql = {"INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA)",
                     " VALUES (:SEQUENCIAL_ROMANEIO, :CODIGO_EMPRESA, :DATA)"};
    upd.deleteSql = {"DELETE FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"};
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.open();

    q.edit();
    q.fieldByName("SEQUENCIAL_ROMANEIO").setInteger(10);   // the key itself changes
    q.fieldByName("VALOR_FRETE").setFloat(1.25);
    q.post();
    // Moves to the row with key 2, which is deleted while the change to the first row is still
    // only cached.
    q.next();
    q.deleteRecord();
    q.append();
    q.fieldByName("SEQUENCIAL_ROMANEIO").setInteger(4);
    q.fieldByName("CODIGO_EMPRESA").setInteger(3);
    q.fieldByName("DATA").setDateTime(rtl::DateTime::encodeDate(2024, 4, 1));
    q.post();
    q.last();
    q.edit();
    // SEL exists only in the SELECT and appears in none of the three statements. Editing it on the
    // appended row must still leave a single insert for key 4.
    q.fieldByName("SEL").setInteger(1);
    q.post();
    q.applyUpdates();
    q.commitUpdates();

    EXPECT_EQ(count("SEQUENCIAL_ROMANEIO = 10 AND VALOR_FRETE = 1.25"), 1);
    // Key 1 has become 10 and key 2 is deleted, so neither remains.
    EXPECT_EQ(count("SEQUENCIAL_ROMANEIO IN (1, 2)"), 0);
    EXPECT_EQ(count("SEQUENCIAL_ROMANEIO = 4 AND DATA = TO_DATE('01/04/2024', 'DD/MM/YYYY')"), 1);
    // The caller opened no transaction, and applyUpdates leaves none open behind it.
    EXPECT_FALSE(db.inTransaction());
}

// One change in the batch breaks the primary key. The good change sent with it must be undone too,
// while both stay in the cache to be corrected and applied again.
TEST_F(SqliteData, FailingApplyRollsBackEverything)
{
    Query q;
    UpdateSql upd;
    q.sql = {"SELECT * FROM KALDO_VEN.ROMANEIO ORDER BY SEQUENCIAL_ROMANEIO"};
    upd.modifySql = {"UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = :PLACA_VEICULO WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"};
    upd.insertSql = {"INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (:SEQUENCIAL_ROMANEIO)"};
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.open();
    q.edit();
    q.fieldByName("PLACA_VEICULO").setString("NEW0001");
    q.post();
    q.append();
    q.fieldByName("SEQUENCIAL_ROMANEIO").setInteger(2);    // duplicate key
    q.post();

    db.startTransaction();
    try {
        q.applyUpdates();
        // FAIL records the failure and returns from the test; it throws nothing, so the handler
        // below sees only database errors.
        FAIL() << "the duplicate key was accepted";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), "ORA-00001");
    }
    // The failed apply has already ended the transaction started above, so the caller has nothing
    // left to roll back.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count("PLACA_VEICULO = 'NEW0001'"), 0);
    EXPECT_TRUE(q.updatesPending());

    // Corrected, the same changes save.
    q.last();
    // The last row is the appended one, still waiting to be inserted. The modify statement never
    // sets the key, so a stored row with key 5 can only come from the insert statement.
    q.edit();
    q.fieldByName("SEQUENCIAL_ROMANEIO").setInteger(5);
    q.post();
    db.startTransaction();
    q.applyUpdates();
    db.commit();
    // Comes after the commit: the cached changes are given up only once the database has kept
    // them, so a failure before this point leaves them pending.
    q.commitUpdates();
    EXPECT_EQ(count("PLACA_VEICULO = 'NEW0001'"), 1);
    EXPECT_EQ(count("SEQUENCIAL_ROMANEIO = 5"), 1);
}

// Contrasts three cases: a plain statement waits for a commit, a row posted without cached updates
// is saved at once, and the same post inside the caller's transaction follows that transaction.
TEST_F(SqliteData, ChangesWaitForCommitButRowsPostedWithoutCachedUpdatesAreSavedAtOnce)
{
    Query upd1;
    upd1.sql = {"UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = 'ZZZ9999' WHERE SEQUENCIAL_ROMANEIO = 1"};
    upd1.execSql();
    // inTransaction stays false here although the update can still be rolled back, so it is no
    // proof that nothing is pending.
    EXPECT_FALSE(db.inTransaction());
    db.rollback();   // the change opened a transaction of its own
    EXPECT_EQ(count("PLACA_VEICULO = 'ZZZ9999'"), 0);

    Query q;
    UpdateSql upd;
    q.sql = {"SELECT * FROM KALDO_VEN.ROMANEIO ORDER BY SEQUENCIAL_ROMANEIO"};
    upd.modifySql = {"UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = :PLACA_VEICULO WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"};
    upd.deleteSql = {"DELETE FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"};
    // Cached updates are not turned on, so post and deleteRecord run their statements right away.
    q.setUpdateObject(&upd);
    q.open();
    q.edit();
    q.fieldByName("PLACA_VEICULO").setString("NEW0001");
    q.post();
    q.last();
    q.deleteRecord();
    // Has nothing to undo: the edit of row 1 and the delete of row 3 are already saved, as the two
    // counts show.
    db.rollback();
    EXPECT_EQ(count("PLACA_VEICULO = 'NEW0001'"), 1);
    EXPECT_EQ(count("SEQUENCIAL_ROMANEIO = 3"), 0);

    db.startTransaction();   // the caller's transaction holds them
    q.first();
    q.edit();
    q.fieldByName("PLACA_VEICULO").setString("NEW0002");
    q.post();
    db.rollback();
    EXPECT_EQ(count("PLACA_VEICULO = 'NEW0002'"), 0);
}

// A commit written inside a PL/SQL block must end the transaction that was started through the
// Database object.
TEST_F(SqliteData, CommitInsideABlockCommitsTheTransaction)
{
    db.startTransaction();
    Query q;
    q.sql = {"UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = :P WHERE SEQUENCIAL_ROMANEIO = 1"};
    q.paramByName("P").setString("ZZZ9999");
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);
    q.sql = {"begin", " commit;", "end;"};
    q.execSql();
    // Had the block's commit been ignored, this rollback would discard the new plate and the count
    // below would be 0.
    if (db.inTransaction()) db.rollback();
    EXPECT_EQ(count("PLACA_VEICULO = 'ZZZ9999'"), 1);
}

// Registers two routines on the host's session: one is called through StoredProc with an output
// parameter, the other decides whether a second session may log in.
TEST_F(SqliteData, StoredProcAndSecondSession)
{
    auto* session = sqlite::sessionOf(handle);
    ASSERT_NE(session, nullptr);
    sqlite::Routine dobro;
    dobro.name = "KALDO.PKG_TESTE.DOBRO";
    dobro.isFunction = false;
    // The order here sets the argument indexes in the body: arg(0) is P_VALOR and arg(1) is
    // P_RESULTADO. Input 21 therefore comes back as 42 in the second.
    dobro.params = {{"P_VALOR", ParamDir::In}, {"P_RESULTADO", ParamDir::Out}};
    dobro.body = [](sqlite::RoutineCall& c) {
        c.arg(1) = Value(c.arg(0).integer() * 2);
        // A procedure has no result, so an empty Value is returned and the answer travels through
        // the output argument.
        return Value();
    };
    session->addRoutine(dobro);
    sqlite::Routine logon;
    logon.name = "SYS.LOGON";
    logon.isFunction = false;
    logon.params = {{"USER_NAME", ParamDir::In}, {"PASSWORD", ParamDir::In}};
    logon.body = [](sqlite::RoutineCall& c) -> Value {
        // The null test comes first, so the text is read only from a password that was given.
        if (c.arg(1).isNull() || c.arg(1).string() != "segredo")
            throw DatabaseError("ORA-01017", "invalid username/password; logon denied");
        return Value();
    };
    session->addRoutine(logon);

    StoredProc p;
    p.storedProcName = "KALDO.PKG_TESTE.DOBRO";
    p.addParam("P_VALOR").setInteger(21);
    p.addParam("P_RESULTADO", ParamDir::Out, FieldType::Integer);
    p.execProc();
    EXPECT_EQ(p.paramByName("P_RESULTADO").asInteger(), 42);

    Database login("Database_Senha", "Data_Base");
    // Starts from the attached database's settings and then replaces only the user and the
    // password.
    login.params = db.params;
    login.params.setValue("USER NAME", "SUPERVISOR");
    login.params.setValue("PASSWORD", "errada");
    EXPECT_THROW(login.open(), DatabaseError);
    EXPECT_FALSE(login.connected());
    // The same object is opened again after the refusal; a failed login leaves it closed but
    // usable.
    login.params.setValue("PASSWORD", "segredo");
    login.open();
    ASSERT_TRUE(login.connected());
    Query who("Database_Senha");
    who.sql = {"SELECT USER AS U FROM DUAL"};
    who.open();
    // USER gives the name of the second session's login, though both sessions work on one sqlite3
    // handle.
    EXPECT_EQ(who.fieldByName("U").asString(), "SUPERVISOR");
}

// Binary and long text values must come back unchanged, with line breaks and full length intact.
TEST_F(SqliteData, BlobAndClobRoundTrip)
{
    owner.execute("CREATE TABLE KALDO.PREFERENCIA_USUARIO (ID NUMBER(10), FORM VARCHAR2(60), PREFERENCIA BLOB, TEXTO CLOB)");
    const std::string ini = "[CheckBox1]\nChecked=True\n\n";
    Query ins;
    ins.sql = {"INSERT INTO KALDO.PREFERENCIA_USUARIO (ID, FORM, PREFERENCIA, TEXTO) VALUES (1, :FORM, :PREFERENCIA, :TEXTO)"};
    ins.paramByName("FORM").setString("TF_Teste");
    ins.paramByName("PREFERENCIA").setBlob(Blob(ini.begin(), ini.end()));
    // Longer than the 4000 bytes a standard Oracle VARCHAR2 column holds, so the value needs the
    // CLOB.
    ins.paramByName("TEXTO").setMemo(std::string(5000, 'x'));
    ins.execSql();

    Query q;
    q.sql = {"SELECT PREFERENCIA, TEXTO FROM KALDO.PREFERENCIA_USUARIO WHERE FORM = :FORM"};
    q.paramByName("FORM").setString("TF_Teste");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("PREFERENCIA").dataType(), FieldType::Blob);
    EXPECT_EQ(q.fieldByName("PREFERENCIA").asString(), ini);
    EXPECT_EQ(q.fieldByName("TEXTO").asString().size(), 5000u);
}

// Reads 4000 rows in full after opening, after cancelled edits, after a refresh and after a
// reopening, so a stale or misplaced value shows up at its exact row.
TEST_F(SqliteData, ALargeResultReadsBackWholeThroughEditsUndoneAndReopenings)
{
    // rows over many of the blocks the fetched rows are kept in, one text larger than a block
    owner.execute("ALTER TABLE KALDO_VEN.ROMANEIO ADD OBSERVACAO CLOB");
    owner.startTransaction();
    Query ins("Owner");
    ins.sql = {"INSERT INTO KALDO_VEN.ROMANEIO VALUES (:s, 1, :d, :p, :v, :o)"};
    // Keys run from 10 to 4009, clear of the fixture's 1 to 3. The other columns are computed from
    // the key, so readAll can work out what to expect: key 2000 has plate "P2000", value 500 and
    // day 45020.
    for (int i = 10; i < 4010; ++i) {
        ins.paramByName("s").setInteger(i);
        ins.paramByName("d").setDateTime(rtl::DateTime(45000 + i % 30));
        ins.paramByName("p").setString("P" + std::to_string(i));
        // Multiples of 0.25 are exact in binary, which lets readAll compare them with plain
        // equality.
        ins.paramByName("v").setFloat(i * 0.25);
        ins.paramByName("o").setString(i == 2000 ? std::string(70000, 'O') : "");
        ins.execSql();
    }
    owner.commit();

    Query q;
    q.sql = {"SELECT SEQUENCIAL_ROMANEIO, PLACA_VEICULO, VALOR_FRETE, DATA, OBSERVACAO FROM KALDO_VEN.ROMANEIO "
             "WHERE SEQUENCIAL_ROMANEIO >= 10 ORDER BY SEQUENCIAL_ROMANEIO"};
    q.setCachedUpdates(true);
    // ASSERT macros need a function returning void, which this lambda is. A failure leaves the
    // lambda only, not the test around it.
    auto readAll = [&] {
        ASSERT_EQ(q.recordCount(), 4000);
        int i = 10;
        for (q.first(); !q.eof(); q.next(), ++i) {
            ASSERT_EQ(q.field(0).asInteger(), i);
            ASSERT_EQ(q.field(1).asString(), "P" + std::to_string(i));
            ASSERT_EQ(q.field(4).asString(), i == 2000 ? std::string(70000, 'O') : "");
            ASSERT_EQ(q.field(2).asFloat(), i * 0.25);
            ASSERT_EQ(q.field(3).asDateTime().value, 45000 + i % 30);
        }
    };
    q.open();
    readAll();
    // Picks the row with the 70000-character text, so the edit and its undoing touch the largest
    // record.
    ASSERT_TRUE(q.locate("SEQUENCIAL_ROMANEIO", Value(2000)));
    q.edit();
    q.fieldByName("PLACA_VEICULO").setString("ZZZ9999");
    q.post();
    // Takes a position in the result, not a key.
    q.setRecNo(3000);
    q.deleteRecord();
    // Must bring back both the old plate and the deleted row, or the next readAll fails on a value
    // or on the count of 4000.
    q.cancelUpdates();
    readAll();
    q.refresh();
    readAll();
    q.close();
    q.open();
    readAll();
}

// A computed column has no declared type, so it gets one from its first value that is not null,
// and repeated column names are made unique.
TEST_F(SqliteData, ComputedColumnsTakeTheTypeOfTheirFirstValueAndRepeatedNamesASuffix)
{
    Query q;
    q.sql = {"SELECT SEQUENCIAL_ROMANEIO, VALOR_FRETE,",
             "       CASE WHEN SEQUENCIAL_ROMANEIO >= 2 THEN SEQUENCIAL_ROMANEIO END MAIS_TARDE,",
             "       CASE WHEN SEQUENCIAL_ROMANEIO = 3 THEN 'C' END TEXTO_TARDE,",
             "       CASE WHEN 1 = 0 THEN 1 END NUNCA,",
             "       PLACA_VEICULO, PLACA_VEICULO, NVL(PLACA_VEICULO, 'x') PLACA_VEICULO_1",
             "  FROM KALDO_VEN.ROMANEIO ORDER BY SEQUENCIAL_ROMANEIO"};
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldByName("VALOR_FRETE").dataType(), FieldType::Float);       // declared
    EXPECT_EQ(q.fieldByName("MAIS_TARDE").dataType(), FieldType::Float);        // null first, then a number
    EXPECT_EQ(q.fieldByName("TEXTO_TARDE").dataType(), FieldType::String);
    EXPECT_EQ(q.fieldByName("NUNCA").dataType(), FieldType::String);            // no value in any row
    std::vector<std::string> names;
    for (int i = 5; i < 8; ++i) names.push_back(q.field(i).fieldName());
    // The second PLACA_VEICULO takes the suffix _1. That name is then in use when the column
    // aliased PLACA_VEICULO_1 arrives, so this one gets a further _1.
    EXPECT_EQ(names, (std::vector<std::string>{"PLACA_VEICULO", "PLACA_VEICULO_1", "PLACA_VEICULO_1_1"}));
    EXPECT_TRUE(q.fieldByName("MAIS_TARDE").isNull());
    q.last();
    EXPECT_EQ(q.fieldByName("MAIS_TARDE").asFloat(), 3.0);
    EXPECT_EQ(q.fieldByName("TEXTO_TARDE").asString(), "C");

    // With no row, the first value the program writes tells a computed column's type: a number
    // makes it a number (a new order's item total); typed text keeps it text (digits keep their
    // leading zeros).
    Query vazio;
    vazio.sql = {"SELECT SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO * 2 DOBRO, ROUND(VALOR_FRETE, 2) FRETE,",
                 "       UPPER(PLACA_VEICULO) PLACA FROM KALDO_VEN.ROMANEIO WHERE 1 = 0"};
    vazio.open();
    // Without rows there is no value to judge by, so computed columns start as text.
    for (const char* c : {"DOBRO", "FRETE", "PLACA"}) EXPECT_EQ(vazio.fieldByName(c).dataType(), FieldType::String) << c;
    vazio.append();
    vazio.fieldByName("DOBRO").setFloat(23500);
    vazio.fieldByName("FRETE").setValue(data::Value(1560.4));
    vazio.fieldByName("PLACA").setText("0012");
    EXPECT_EQ(vazio.fieldByName("DOBRO").dataType(), FieldType::Float);
    EXPECT_EQ(vazio.fieldByName("FRETE").dataType(), FieldType::Float);
    EXPECT_EQ(vazio.fieldByName("PLACA").dataType(), FieldType::String);
    EXPECT_EQ(vazio.fieldByName("PLACA").asString(), "0012");
    vazio.fieldByName("DOBRO").setDisplayFormat(",0.00");
    // In the mask the comma asks for thousands grouping and the point marks the decimals; the
    // output uses the Brazilian signs, so 23500 shows as 23.500,00.
    EXPECT_EQ(vazio.fieldByName("DOBRO").displayText(), "23.500,00");
    // Drops the appended row, which was never posted.
    vazio.cancel();
}
