/*
 * Runs PL/SQL blocks through the interpreter against FakeHost and checks bind values, table
 * contents, error texts and the statements the host received. A typical test creates tables with
 * host.exec, fills a Params map through binds(), runs the block and reads the results from that
 * map or with host.scalar. Blocks that should fail go through runError, which turns the exception
 * into text. host.exec leaves no trace in host.statements and scalar removes its own entry, so
 * that list holds just what the interpreter sent.
 */
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "platform/plsql/Interpreter.h"

using data::Value;

namespace data {
// Lives in namespace data so that GoogleTest finds it by argument-dependent lookup. The "(float)"
// mark tells the integer 3 from the floating 3 in a failure message.
void PrintTo(const Value& v, std::ostream* os) {
    switch (v.type()) {
    case ValueType::Null: *os << "NULL"; break;
    case ValueType::Integer: *os << v.integer(); break;
    case ValueType::Float: *os << v.floating() << "(float)"; break;
    case ValueType::String: *os << '\'' << v.string() << '\''; break;
    case ValueType::DateTime: *os << "date " << v.dateTime().value; break;
    case ValueType::Blob: *os << "blob of " << v.blob().size(); break;
    }
}
} // namespace data

namespace {

// Marks every bind InOut so that blocks can both read and assign it. A bind that is only written
// still needs an entry, given as Value(), because an absent name raises ORA-01008.
data::Params binds(std::initializer_list<std::pair<const char*, Value>> in) {
    data::Params p;
    for (const auto& [name, v] : in) p[name] = data::Param{v, data::ParamDir::InOut};
    return p;
}

// Runs the block and returns the raised error's full text ("" when none).
std::string runError(plsql::Interpreter& in, const std::string& block, data::Params& p, FakeHost& host,
                     std::string* code = nullptr) {
    // Only DatabaseError is caught; another exception type fails the test by itself. When the
    // block succeeds, *code is left untouched and may still hold the value of an earlier call.
    try {
        in.run(block, p, host);
    } catch (const data::DatabaseError& e) {
        if (code) *code = e.code();
        return e.what();
    }
    return "";
}

// GoogleTest builds a new fixture for each test, so sequences, counters, the statement log and the
// tables start empty every time.
class Blocks : public ::testing::Test {
protected:
    FakeHost host;
    plsql::Interpreter in;
};

} // namespace

// Leading blanks and both comment styles are skipped before the first word is judged, and that
// word must match as a whole: "BEGINNING" is no block, nor is an UPDATE that has BEGIN only inside
// a comment.
TEST(IsBlock, RecognisesBlocksAfterCommentsAndSpace) {
    EXPECT_TRUE(plsql::isBlock("BEGIN KALDO.SET_NLS_PARAMETERS; END;"));
    EXPECT_TRUE(plsql::isBlock("  \n-- note\n /*PRG#1*/ declare x number; begin null; end;"));
    EXPECT_TRUE(plsql::isBlock("Begin /*PRG#7926*/ lock table t in exclusive mode; End;"));
    EXPECT_FALSE(plsql::isBlock("SELECT 1 FROM DUAL"));
    EXPECT_FALSE(plsql::isBlock("BEGINNING"));
    EXPECT_FALSE(plsql::isBlock("/* BEGIN */ UPDATE T SET A = 1"));
    EXPECT_FALSE(plsql::isBlock(""));
}

// The user-preference block: update, and insert when the update found nothing.
TEST_F(Blocks, UpdateElseInsertOnNotFound) {
    host.exec("CREATE TABLE KALDO.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO INTEGER PRIMARY KEY, USERNAME TEXT, "
              "FORM TEXT, PREFERENCIA BLOB)");
    const std::string block =
        "BEGIN UPDATE KALDO.PREFERENCIA_USUARIO SET PREFERENCIA = :PREFERENCIA WHERE USERNAME = USER AND FORM = :FORM; "
        "IF SQL%NOTFOUND THEN INSERT INTO KALDO.PREFERENCIA_USUARIO ( ID_PREFERENCIA_USUARIO, USERNAME, FORM, "
        "PREFERENCIA) VALUES ( KALDO.SQ_PREFERENCIA_USUARIO.NEXTVAL, USER, :FORM, :PREFERENCIA ); END IF; END;";
    // The first run updates nothing and inserts key 1, the second finds that row and only updates
    // it, and the third inserts for another form. The third row gets key 2, which shows that the
    // updating run never took a sequence value.
    auto p = binds({{"FORM", "TF_Pedido"}, {"PREFERENCIA", data::Blob{'a'}}});
    in.run(block, p, host);
    p = binds({{"FORM", "TF_Pedido"}, {"PREFERENCIA", data::Blob{'b'}}});
    in.run(block, p, host);
    p = binds({{"FORM", "TF_Nota"}, {"PREFERENCIA", data::Blob{'c'}}});
    in.run(block, p, host);
    EXPECT_EQ(host.scalar("SELECT COUNT(*) FROM KALDO.PREFERENCIA_USUARIO"), Value(2));
    EXPECT_EQ(host.scalar("SELECT PREFERENCIA FROM KALDO.PREFERENCIA_USUARIO WHERE FORM = 'TF_Pedido'"),
              Value(data::Blob{'b'}));
    EXPECT_EQ(host.scalar("SELECT ID_PREFERENCIA_USUARIO FROM KALDO.PREFERENCIA_USUARIO WHERE FORM = 'TF_Nota'"),
              Value(2));
    // The block contains no COMMIT, and the interpreter must not add one by itself.
    EXPECT_EQ(host.commits, 0);
}

// The audit-log block: its commit is the session's, and any error inside is swallowed.
TEST_F(Blocks, AuditBlockCommitsCallersTransactionAndSwallowsErrors) {
    const std::string block = "begin\n begin\n  insert into KALDO.LOG_KALDO (USUARIO, DATA, FORM, ACTION, OBSERVACAO)\n"
                              "    values (USER, sysdate, :form, :action, :log ); \n  commit;\n"
                              " EXCEPTION WHEN others THEN\n   null;\n end;\nend;";
    host.exec("CREATE TABLE KALDO.LOG_KALDO (USUARIO TEXT, DATA REAL, FORM TEXT, ACTION TEXT, OBSERVACAO TEXT)");
    host.exec("CREATE TABLE KALDO.PENDENTE (X INTEGER)");
    // Opens a transaction as a caller would, with a pending row in it. The COMMIT inside the block
    // is expected to end this transaction, not a separate one.
    host.exec("BEGIN");
    host.exec("INSERT INTO KALDO.PENDENTE VALUES (1)");
    auto p = binds({{"form", "TF_Cliente"}, {"action", "E"}, {"log", "alterado"}});
    in.run(block, p, host);
    EXPECT_EQ(host.commits, 1);
    EXPECT_FALSE(host.inTransaction());
    EXPECT_EQ(host.scalar("SELECT USUARIO || '/' || FORM || '/' || OBSERVACAO FROM KALDO.LOG_KALDO"),
              Value("TESTER/TF_Cliente/alterado"));

    // With the table gone the INSERT fails before COMMIT is reached. The handler swallows the
    // error, so runError returns "" and the commit count stays at 1.
    host.exec("DROP TABLE KALDO.LOG_KALDO");
    EXPECT_EQ(runError(in, block, p, host), "");
    EXPECT_EQ(host.commits, 1);
}

// A cursor loop whose inserts take keys from two sequences and values from the loop record.
TEST_F(Blocks, CursorLoopWithTwoSequences) {
    host.exec("CREATE TABLE KALDO_FIN.ORIGEM (ID INTEGER, GRUPO INTEGER, VALOR REAL)");
    // Row 12 belongs to another group and must not be copied. Row 13 has a NULL value, to show how
    // NULL behaves in the product and in the sum.
    host.exec("INSERT INTO KALDO_FIN.ORIGEM VALUES (10, 1, 1.5), (11, 1, 2.0), (12, 2, 9.0), (13, 1, NULL)");
    host.exec("CREATE TABLE KALDO_FIN.DESTINO (ID INTEGER PRIMARY KEY, LOTE INTEGER, ORIGEM INTEGER, VALOR REAL)");
    const std::string block = R"(
        DECLARE
          v_n   PLS_INTEGER := 0;
          v_tot NUMBER(12,2) := 0;
        BEGIN
          FOR r IN (SELECT ID, VALOR FROM KALDO_FIN.ORIGEM WHERE GRUPO = :grupo ORDER BY ID) LOOP
            v_n := v_n + 1;
            INSERT INTO KALDO_FIN.DESTINO (ID, LOTE, ORIGEM, VALOR)
              VALUES (KALDO_FIN.SQ_DESTINO.NEXTVAL, KALDO_FIN.SQ_LOTE.NEXTVAL * 100, r.ID, r.VALOR * v_n);
            v_tot := v_tot + NVL(r.valor, 0);
          END LOOP;
          :qtd := v_n;
          :total := v_tot;
        END;)";
    auto p = binds({{"grupo", 1}, {"qtd", Value()}, {"total", Value()}});
    in.run(block, p, host);
    // Three rows match. The total is 1.5 + 2.0 + 0, where NVL keeps the last row from turning the
    // sum into NULL.
    EXPECT_EQ(p["qtd"].value, Value(3));
    EXPECT_EQ(p["total"].value, Value(3.5));
    // The values are multiplied by the running v_n: 1.5 * 1 = 1.5, 2.0 * 2 = 4.0, and NULL * 3
    // stays NULL. Both sequences advance once per row, so LOTE runs 100, 200, 300.
    EXPECT_EQ(host.scalar("SELECT GROUP_CONCAT(ID || ':' || LOTE || ':' || ORIGEM || ':' || IFNULL(VALOR, 'null'), ' ') "
                          "FROM (SELECT * FROM KALDO_FIN.DESTINO ORDER BY ID)"),
              Value("1:100:10:1.5 2:200:11:4.0 3:300:13:null"));
}

// An exception handler that logs through a package procedure and raises the error again.
TEST_F(Blocks, HandlerCallsProcedureAndReraises) {
    host.exec("CREATE TABLE KALDO_VEN.T (ID INTEGER PRIMARY KEY)");
    host.exec("INSERT INTO KALDO_VEN.T VALUES (1)");
    std::vector<Value> logged;
    // Stands in for the package procedure and keeps the arguments it was given. The name is in
    // upper case because FakeHost looks it up that way, although the block writes it in lower
    // case.
    host.routines["KALDO.PKG_LOG.REGISTRA"] = [&](std::vector<plsql::RoutineArg>& a) {
        for (auto& x : a) logged.push_back(x.value);
        return Value();
    };
    // SQLCODE is -1 for ORA-00001, and the first 9 characters of SQLERRM are the code itself. The
    // bare RAISE has to pass on the original error with code and text unchanged, even after the
    // handler has called a procedure.
    const std::string block = R"(
        BEGIN
          INSERT INTO KALDO_VEN.T (ID) VALUES (:id);
        EXCEPTION
          WHEN OTHERS THEN
            kaldo.pkg_log.registra(SQLCODE, p_msg => SUBSTR(SQLERRM, 1, 9));
            RAISE;
        END;)";
    auto p = binds({{"id", 1}});
    std::string code;
    EXPECT_EQ(runError(in, block, p, host, &code), "ORA-00001: unique constraint violated");
    EXPECT_EQ(code, "ORA-00001");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], Value(-1));
    EXPECT_EQ(logged[1], Value("ORA-00001"));
}

TEST_F(Blocks, ApplicationErrorReachesCallerWithItsText) {
    const std::string block = R"(
        DECLARE
          v_saldo NUMBER;
        BEGIN
          v_saldo := :limite - :valor;
          IF v_saldo < 0 THEN
            RAISE_APPLICATION_ERROR(-20001, 'Limite de crédito excedido em ' || -v_saldo || '!');
          END IF;
          :saldo := v_saldo;
        END;)";
    // 100 - 130.5 gives -30.5, so the IF raises and the message shows the negated 30.5. The
    // assignment to :saldo comes after the raise, which is why the bind stays NULL.
    auto p = binds({{"limite", 100}, {"valor", 130.5}, {"saldo", Value()}});
    std::string code;
    EXPECT_EQ(runError(in, block, p, host, &code), "ORA-20001: Limite de crédito excedido em 30.5!");
    EXPECT_EQ(code, "ORA-20001");
    EXPECT_TRUE(p["saldo"].value.isNull());

    // With 30 the balance is 70, no error is raised and the last assignment is reached.
    p = binds({{"limite", 100}, {"valor", 30}, {"saldo", Value()}});
    in.run(block, p, host);
    EXPECT_EQ(p["saldo"].value, Value(70));

    // a handler sees it as SQLCODE -20001
    p = binds({{"c", Value()}});
    in.run("BEGIN RAISE_APPLICATION_ERROR(-20005, 'x'); EXCEPTION WHEN OTHERS THEN :c := SQLCODE; END;", p, host);
    EXPECT_EQ(p["c"].value, Value(-20005));
}

// Whatever lies outside the subset is refused before a single statement runs.
TEST_F(Blocks, UnsupportedConstructsAreRefusedBeforeRunning) {
    host.exec("CREATE TABLE KALDO.X (A INTEGER)");
    struct Case { const char* block; const char* named; };
    // Several blocks put a valid INSERT ahead of the unsupported part. If the interpreter ran
    // statements as it read them, that row would remain in the table; the whole block has to be
    // checked first. The second field is the text that the refusal must contain to name the
    // construct.
    const Case cases[] = {
        {"BEGIN INSERT INTO KALDO.X VALUES (1); EXECUTE IMMEDIATE 'DROP TABLE KALDO.X'; END;", "EXECUTE IMMEDIATE"},
        {"DECLARE CURSOR c IS SELECT A FROM KALDO.X; BEGIN NULL; END;", "CURSOR declaration"},
        {"DECLARE r KALDO.X%ROWTYPE; BEGIN NULL; END;", "%ROWTYPE"},
        {"DECLARE e_x EXCEPTION; BEGIN NULL; END;", "user-defined exception"},
        {"BEGIN INSERT INTO KALDO.X VALUES (1); GOTO fim; END;", "GOTO"},
        {"BEGIN <<l>> NULL; END;", "label"},
        {"BEGIN INSERT INTO KALDO.X VALUES (1); EXCEPTION WHEN e_minha THEN NULL; END;", "exception E_MINHA"},
        {"DECLARE v NUMBER; BEGIN INSERT INTO KALDO.X VALUES (1); v := (SELECT 1 FROM DUAL); END;", "subquery"},
    };
    for (const auto& c : cases) {
        // Adds the block's text to failure messages, since every case shares the same checks.
        SCOPED_TRACE(c.block);
        data::Params p;
        std::string code;
        std::string msg = runError(in, c.block, p, host, &code);
        EXPECT_EQ(code, "ORA-06550");
        EXPECT_NE(msg.find(c.named), std::string::npos) << msg;
    }
    // The CREATE TABLE above went through exec(), which is not logged, so an empty list means that
    // the interpreter sent nothing.
    EXPECT_TRUE(host.statements.empty());
    EXPECT_EQ(host.scalar("SELECT COUNT(*) FROM KALDO.X"), Value(0));
}

TEST_F(Blocks, CompileErrorsAreRefusedBeforeRunning) {
    host.exec("CREATE TABLE KALDO.X (A INTEGER)");
    struct Case { const char* block; const char* text; };
    // Each message must carry the PLS code of its cause. The package procedure counts as
    // undeclared because host.routines is empty. In the last case the column counts from 1: "BEGIN
    // IF 1 = 1 THEN NULL; END" is 29 characters long, so column 30 is the semicolon found where IF
    // was expected after END.
    const Case cases[] = {
        {"BEGIN INSERT INTO KALDO.X VALUES (1); KALDO.PKG_NAO_EXISTE.FAZ(1); END;", "PLS-00201: identifier 'KALDO.PKG_NAO_EXISTE.FAZ'"},
        {"BEGIN INSERT INTO KALDO.X VALUES (1); v_naodeclarada := 1; END;", "PLS-00201: identifier 'V_NAODECLARADA'"},
        {"BEGIN INSERT INTO KALDO.X VALUES (1); SELECT A FROM KALDO.X; END;", "PLS-00428"},
        {"BEGIN INSERT INTO KALDO.X VALUES (1) END;", "PLS-00103"},
        {"BEGIN INSERT INTO KALDO.X VALUES (1); RAISE; END;", "PLS-00367"},
        {"DECLARE c CONSTANT NUMBER := 1; BEGIN INSERT INTO KALDO.X VALUES (1); c := 2; END;", "PLS-00363"},
        {"BEGIN INSERT INTO KALDO.X VALUES (1); EXIT; END;", "PLS-00376"},
        {"BEGIN IF 1 = 1 THEN NULL; END; END;", "line 1, column 30: PLS-00103"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        data::Params p;
        std::string code;
        std::string msg = runError(in, c.block, p, host, &code);
        EXPECT_EQ(code, "ORA-06550");
        EXPECT_NE(msg.find(c.text), std::string::npos) << msg;
    }
    EXPECT_EQ(host.scalar("SELECT COUNT(*) FROM KALDO.X"), Value(0));
    // prepare() takes only the block's text and no host, so it can check syntax without running
    // anything.
    EXPECT_NO_THROW(in.prepare("BEGIN NULL; END;"));
    EXPECT_THROW(in.prepare("BEGIN GOTO x; END;"), data::DatabaseError);
}

TEST_F(Blocks, SelectIntoNeedsExactlyOneRow) {
    host.exec("CREATE TABLE KALDO.C (ID INTEGER, NOME TEXT)");
    // One row for ID 1, two for ID 2 and none for ID 3 cover the three outcomes of SELECT INTO.
    host.exec("INSERT INTO KALDO.C VALUES (1, 'ALFA'), (2, 'BETA'), (2, 'GAMA')");
    const std::string block = R"(
        DECLARE v_nome VARCHAR2(10);
        BEGIN
          SELECT NOME INTO v_nome FROM KALDO.C WHERE ID = :id;
          :nome := v_nome;
          :n := SQL%ROWCOUNT;
        END;)";
    auto p = binds({{"id", 1}, {"nome", Value()}, {"n", Value()}});
    in.run(block, p, host);
    EXPECT_EQ(p["nome"].value, Value("ALFA"));
    EXPECT_EQ(p["n"].value, Value(1));

    std::string code;
    // The map from the first run is used again with only the key changed, so :nome and :n still
    // hold old results; just the error is checked.
    p["id"].value = 3;
    EXPECT_EQ(runError(in, block, p, host, &code), "ORA-01403: no data found");
    p["id"].value = 2;
    EXPECT_EQ(runError(in, block, p, host, &code), "ORA-01422: exact fetch returns more than requested number of rows");

    // Here the INTO targets are binds instead of declared variables, and each handler names its
    // predefined exception.
    const std::string handled = R"(
        BEGIN
          SELECT NOME, ID INTO :nome, :n FROM KALDO.C WHERE ID = :id;
        EXCEPTION
          WHEN NO_DATA_FOUND THEN :nome := 'nenhum';
          WHEN TOO_MANY_ROWS THEN :nome := 'varios';
        END;)";
    // The first element spells out std::pair so that the list's type can be deduced; the others
    // may then be plain braces.
    for (auto [id, expected] : {std::pair{1, "ALFA"}, {2, "varios"}, {3, "nenhum"}}) {
        p = binds({{"id", id}, {"nome", Value()}, {"n", Value()}});
        in.run(handled, p, host);
        EXPECT_EQ(p["nome"].value, Value(expected));
    }
}

TEST_F(Blocks, HandlersSeeTheirOwnError) {
    host.exec("CREATE TABLE KALDO.L (ID INTEGER)");
    host.exec("INSERT INTO KALDO.L VALUES (1), (2), (3), (4)");
    auto p = binds({{"r", Value()}});
    // The inner handler has its own current error, and when its block ends SQLCODE and SQLERRM go
    // back to the outer one. The loop inserts into the table it is reading: its rows are the ones
    // fetched when the cursor query ran, so the new rows do not extend it.
    in.run(R"(
        DECLARE v_s VARCHAR2(400) := SQLCODE || ' ' || SQLERRM;
        BEGIN
          RAISE_APPLICATION_ERROR(-20002, 'externo');
        EXCEPTION WHEN OTHERS THEN
          BEGIN
            RAISE NO_DATA_FOUND;
          EXCEPTION WHEN NO_DATA_FOUND THEN
            v_s := v_s || '|' || SQLCODE || ' ' || SQLERRM;
          END;
          v_s := v_s || '|' || SQLCODE || ' ' || SQLERRM;
          FOR r IN (SELECT ID FROM KALDO.L ORDER BY ID) LOOP
            EXIT WHEN r.ID > 2;
            INSERT INTO KALDO.L (ID) VALUES (r.ID * 10);
          END LOOP;
          :r := v_s;
        END;)", p, host);
    // Three readings in order: in the declaration no error is active, so the code is 0;
    // NO_DATA_FOUND reports 100 and not -1403; afterwards -20002 is current again.
    EXPECT_EQ(p["r"].value, Value("0 ORA-0000: normal, successful completion|100 ORA-01403: no data found|-20002 ORA-20002: externo"));
    // The loop leaves at ID 3, the first above 2, so only 1 and 2 were copied, as 10 and 20.
    EXPECT_EQ(host.scalar("SELECT GROUP_CONCAT(ID) FROM KALDO.L WHERE ID >= 10"), Value("10,20"));
}

TEST_F(Blocks, DupValOnIndexHandlerAndNestedBlocks) {
    host.exec("CREATE TABLE KALDO.S (ID INTEGER PRIMARY KEY, QTD INTEGER)");
    const std::string block = R"(
        BEGIN
          BEGIN
            INSERT INTO KALDO.S (ID, QTD) VALUES (:id, 1);
          EXCEPTION WHEN DUP_VAL_ON_INDEX THEN
            UPDATE KALDO.S SET QTD = QTD + 1 WHERE ID = :id;
          END;
          :linhas := SQL%ROWCOUNT;
        END;)";
    // The first pass inserts with QTD 1, and the next two hit the key and add one each, giving 3.
    // SQL%ROWCOUNT is read after the inner block and must reflect whichever statement succeeded
    // last, which is 1 row in each pass.
    for (int i = 0; i < 3; ++i) {
        auto p = binds({{"id", 7}, {"linhas", Value()}});
        in.run(block, p, host);
        EXPECT_EQ(p["linhas"].value, Value(1));
    }
    EXPECT_EQ(host.scalar("SELECT QTD FROM KALDO.S WHERE ID = 7"), Value(3));

    // an error a handler does not name goes on to the caller
    auto p = binds({{"id", 7}});
    std::string code;
    // The handler names only NO_DATA_FOUND, so the duplicate key is not caught.
    runError(in, "BEGIN INSERT INTO KALDO.S (ID) VALUES (:id); EXCEPTION WHEN NO_DATA_FOUND THEN NULL; END;", p, host,
             &code);
    EXPECT_EQ(code, "ORA-00001");
}

TEST_F(Blocks, PackageCallsWithPositionalNamedAndOutArguments) {
    std::vector<plsql::RoutineArg> seen;
    host.routines["KALDO.PKG_KALDO.SET_EMPRESA"] = [&](std::vector<plsql::RoutineArg>& a) {
        seen = a;
        return Value();
    };
    // Writes its result into the second argument, as a procedure with an OUT parameter would. seen
    // is copied first and so holds the arguments as they came in.
    host.routines["KALDO_FIN.PKG_TITULO.CALCULA"] = [&](std::vector<plsql::RoutineArg>& a) {
        seen = a;
        a[1].value = Value(a[0].value.integer() * 10);   // OUT
        return Value();
    };
    host.routines["KALDO.PKG_KALDO.GET_EMPRESA"] = [](std::vector<plsql::RoutineArg>&) { return Value(4); };
    host.routines["KALDO.F_DOBRO"] = [](std::vector<plsql::RoutineArg>& a) { return Value(a[0].value.integer() * 2); };

    auto p = binds({{"empresa", 3}});
    in.run("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:empresa); END;", p, host);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].value, Value(3));
    // A positional argument arrives with an empty name, so the routine can tell it from a named
    // one.
    EXPECT_EQ(seen[0].name, "");

    p = binds({{"r", Value()}, {"y", 21}, {"e", Value()}});
    // Covers named arguments, a function that reads and overwrites the same bind, and a function
    // called without brackets. Names in lower case must reach the upper-case routines.
    in.run(R"(
        DECLARE v_out NUMBER; v_in NUMBER := 5;
        BEGIN
          kaldo_fin.pkg_titulo.calcula(p_valor => v_in + 1, p_resultado => v_out);
          :r := v_out;
          :y := kaldo.f_dobro(:y);
          :e := KALDO.PKG_KALDO.GET_EMPRESA;
        END;)", p, host);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "P_VALOR");
    // The expression v_in + 1 cannot receive a value and is passed as In. The plain variable v_out
    // can, so it is passed as InOut and takes the routine's result: (5 + 1) * 10 = 60.
    EXPECT_EQ(seen[0].dir, data::ParamDir::In);
    EXPECT_EQ(seen[1].name, "P_RESULTADO");
    EXPECT_EQ(seen[1].dir, data::ParamDir::InOut);
    EXPECT_EQ(p["r"].value, Value(60));
    EXPECT_EQ(p["y"].value, Value(42));
    EXPECT_EQ(p["e"].value, Value(4));

    // an OUT bind written back by a procedure
    p = binds({{"v", 2}, {"o", Value()}});
    in.run("BEGIN kaldo_fin.pkg_titulo.calcula(:v, :o); END;", p, host);
    EXPECT_EQ(p["o"].value, Value(20));
}

// The billing run's family loop: a record field and a date bind handed to a procedure.
TEST_F(Blocks, LoopCallsProcedureWithRecordFields) {
    host.exec("CREATE TABLE KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO INTEGER, SEQUENCIAL_ROMANEIO_MESTRE INTEGER)");
    // 50 is the master of 51 and 52, while 60 stands alone and must not be billed.
    host.exec("INSERT INTO KALDO_VEN.ROMANEIO VALUES (50, NULL), (51, 50), (52, 50), (60, NULL)");
    std::vector<std::string> billed;
    host.routines["KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO"] = [&](std::vector<plsql::RoutineArg>& a) {
        // dateTime() is read from the argument, so the date bind has to reach the routine as a
        // date.
        billed.push_back(std::to_string(a[0].value.integer()) + "@" + std::to_string(int(a[1].value.dateTime().value)));
        return Value();
    };
    auto p = binds({{"seq_romaneio", 50}, {"data", Value(rtl::DateTime(46000))}});
    in.run(R"(
        BEGIN /*PRG# 4405*/
          FOR REG IN (SELECT /*PRG#8110*/ SEQUENCIAL_ROMANEIO FROM KALDO_VEN.ROMANEIO
                       WHERE SEQUENCIAL_ROMANEIO = :seq_romaneio OR SEQUENCIAL_ROMANEIO_MESTRE = :seq_romaneio
                       ORDER BY 1) LOOP
            KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(REG.SEQUENCIAL_ROMANEIO, :data);
          END LOOP;
        END;)", p, host);
    EXPECT_EQ(billed, (std::vector<std::string>{"50@46000", "51@46000", "52@46000"}));
    // inside the loop, a statement that names a table "reg" keeps reg.column as SQL
    p = binds({{"seq_romaneio", 50}, {"n", 0}});
    // The loop record and the table alias are both called reg. Inside the SELECT the alias wins,
    // so reg.SEQUENCIAL_ROMANEIO_MESTRE must not be replaced by a record field.
    in.run(R"(
        DECLARE v INTEGER;
        BEGIN
          FOR reg IN (SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO_MESTRE = :seq_romaneio) LOOP
            SELECT COUNT(*) INTO v FROM KALDO_VEN.ROMANEIO reg WHERE reg.SEQUENCIAL_ROMANEIO_MESTRE IS NULL;
            :n := :n + v;
          END LOOP;
        END;)", p, host);
    // The loop runs twice, for 51 and 52, and each pass counts the two rows without a master, 50
    // and 60: 0 + 2 + 2 = 4.
    EXPECT_EQ(p["n"].value, Value(4));
    // The comment inside the cursor query must reach the host unchanged.
    EXPECT_NE(host.statements.at(0).find("SELECT /*PRG#8110*/ SEQUENCIAL_ROMANEIO"), std::string::npos);
}

TEST_F(Blocks, CommitRollbackAndLockGoToTheHost) {
    host.exec("CREATE TABLE KALDO.N (A INTEGER)");
    // The table is created before the transaction opens, so the ROLLBACK in the second block takes
    // back only the first row.
    host.exec("BEGIN");
    auto p = binds({});
    in.run("Begin \nlock table kaldo_mat.nota_saida_sequencia in exclusive mode; \nEnd; ", p, host);
    // The statement is passed on as written, without its closing semicolon.
    EXPECT_EQ(host.statements.back(), "lock table kaldo_mat.nota_saida_sequencia in exclusive mode");
    // ROLLBACK ends the open transaction, so the second INSERT runs in autocommit mode. COMMIT
    // WORK is still counted by the host although no transaction is open.
    in.run("BEGIN INSERT INTO KALDO.N VALUES (1); ROLLBACK; INSERT INTO KALDO.N VALUES (2); COMMIT WORK; END;", p, host);
    EXPECT_EQ(host.rollbacks, 1);
    EXPECT_EQ(host.commits, 1);
    EXPECT_EQ(host.scalar("SELECT GROUP_CONCAT(A) FROM KALDO.N"), Value("2"));
}

TEST_F(Blocks, ReturningIntoAndRowcountAttributes) {
    host.exec("CREATE TABLE KALDO.R (ID INTEGER PRIMARY KEY, V INTEGER)");
    host.exec("INSERT INTO KALDO.R VALUES (1, 10), (2, 20), (3, 30)");
    auto p = binds({{"id", Value()}, {"n", Value()}, {"f", Value()}, {"nf", Value()}});
    // RETURNING hands back the key actually stored, 1 + 10 = 11. The UPDATE touches rows 1 and 2,
    // so ROWCOUNT is 2 and FOUND holds. The DELETE then matches nothing, and the attributes must
    // follow that later statement.
    in.run(R"(
        DECLARE v_id INTEGER; v_old INTEGER;
        BEGIN
          INSERT INTO KALDO.R (ID, V) VALUES (KALDO.SQ_R.NEXTVAL + 10, 5) RETURNING ID INTO v_id;
          :id := v_id;
          UPDATE KALDO.R SET V = V + 1 WHERE ID <= 2;
          :n := SQL%ROWCOUNT;
          IF SQL%FOUND THEN :f := 'S'; END IF;
          DELETE FROM KALDO.R WHERE ID = 99;
          IF SQL%NOTFOUND THEN :nf := 'S'; END IF;
        END;)", p, host);
    EXPECT_EQ(p["id"].value, Value(11));
    EXPECT_EQ(p["n"].value, Value(2));
    EXPECT_EQ(p["f"].value, Value("S"));
    EXPECT_EQ(p["nf"].value, Value("S"));
    std::string code;
    // Without a WHERE the UPDATE returns four values, for rows 1, 2, 3 and 11, and a single
    // variable cannot take them.
    runError(in, "DECLARE v INTEGER; BEGIN UPDATE KALDO.R SET V = 0 RETURNING V INTO v; END;", p, host, &code);
    EXPECT_EQ(code, "ORA-01422");
}

// Expressions keep Oracle's rules: NULL propagates, '' is NULL, || skips NULL.
TEST_F(Blocks, ExpressionSemantics) {
    struct Case { const char* expr; Value expected; };
    // Number texts follow Oracle: the zero before the decimal point is dropped, so 0.5 prints as
    // ".5", and neither small nor large values use an exponent. The product 10000000000 *
    // 10000000000 does not fit into 64 bits and must still print all its digits. A comparison with
    // NULL is not true, so v_nulo = v_nulo takes the ELSE branch.
    const Case cases[] = {
        {"1 + NULL", Value()},
        {"'a' || NULL || 'b'", Value("ab")},
        {"NULL || ''", Value()},
        {"7 / 2", Value(3.5)},
        {"8 / 2", Value(4)},
        {"'10' + 5", Value(15)},
        {"'n=' || 0.5", Value("n=.5")},
        {"'n=' || 12", Value("n=12")},
        {"'n=' || -1.5 / 100000", Value("n=-.000015")},
        {"'n=' || 10000000000 * 10000000000", Value("n=100000000000000000000")},
        {"NVL(v_nulo, 'x')", Value("x")},
        {"ABS(v_dez - 11)", Value(1)},
        {"UPPER(SUBSTR('abcdef', 2, 3))", Value("BCD")},
        {"CASE WHEN v_nulo = v_nulo THEN 1 ELSE 0 END", Value(0)},
        {"CASE WHEN NOT (v_nulo = 1) OR 1 = 1 THEN 1 END", Value(1)},
        {"CASE WHEN 'ABC' LIKE 'A_C' AND 'AXYZ' LIKE 'A%' AND 'a%b' LIKE 'a\\%b' ESCAPE '\\' THEN 1 ELSE 0 END", Value(1)},
        {"CASE WHEN 5 BETWEEN 1 AND 5 AND 3 IN (1, 2, 3) AND 4 NOT IN (1, 2) THEN 1 ELSE 0 END", Value(1)},
        {"-v_dez * 2 + 3", Value(-17)},
        {"ABS(-2)", Value(2)},
        {"KALDO.SQ_TESTE.NEXTVAL * 10", Value(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        // The bind starts with "old", so a case that expects NULL passes only if NULL was really
        // assigned.
        auto p = binds({{"r", Value("old")}});
        in.run(std::string("DECLARE v_nulo VARCHAR2(5); v_dez NUMBER := 10; BEGIN :r := ") + c.expr + "; END;", p, host);
        EXPECT_EQ(p["r"].value, c.expected);
    }
}

TEST_F(Blocks, NativeConditionsAreThreeValued) {
    struct Case { const char* cond; const char* expected; };
    // An unknown condition takes the ELSE branch, and NOT leaves it unknown, so both v_nulo = 1
    // and its negation give "nao". The same holds for v_dez NOT IN (1, v_nulo). Two strings
    // compare as text, so '2' > '10' is true, whereas a number on one side forces a numeric
    // comparison, and 2 > '10' is false. The sum 0.1 + 0.2 must equal 0.3, which plain binary
    // doubles do not give.
    const Case cases[] = {
        {"v_nulo = 1", "nao"},          {"NOT (v_nulo = 1)", "nao"},
        {"v_nulo IS NULL", "sim"},      {"v_dez > 9 AND v_nulo IS NULL", "sim"},
        {"v_nulo = 1 OR v_dez = 10", "sim"},
        {"'ABC' LIKE 'A_C'", "sim"},    {"'abc' NOT LIKE '%b%'", "nao"},
        {"v_dez BETWEEN 10 AND 11", "sim"}, {"v_dez NOT BETWEEN 1 AND 20", "nao"},
        {"v_dez IN (1, v_nulo)", "nao"}, {"v_dez NOT IN (1, v_nulo)", "nao"},
        {"v_dez IN (1, 10)", "sim"},    {"'2' > '10'", "sim"},
        {"2 > '10'", "nao"},            {"v_ok", "sim"},
        {"NOT v_ok", "nao"},            {"'' IS NULL", "sim"},
        {"0.1 + 0.2 = 0.3 AND 1 - 0.9 = 0.1", "sim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cond);
        auto p = binds({{"r", Value()}});
        in.run(std::string("DECLARE v_nulo NUMBER; v_dez NUMBER := 10; v_ok BOOLEAN := TRUE; BEGIN IF ") + c.cond +
                   " THEN :r := 'sim'; ELSE :r := 'nao'; END IF; END;",
               p, host);
        EXPECT_EQ(p["r"].value, Value(c.expected));
    }
}

TEST_F(Blocks, DeclarationsConvertOnAssignment) {
    auto p = binds({{"a", Value()}, {"b", Value()}, {"c", Value()}, {"d", Value()}});
    // Each initial value is converted to the declared type: 2.345 and 1.005 round to 2.35 and
    // 1.01, 2.5 rounds to 3, and 42 becomes text. The table named in v_col's %TYPE does not exist
    // in the host, and the block still runs.
    in.run(R"(
        DECLARE
          v_num   NUMBER(10,2) := 2.345;
          v_num2  NUMBER(10,2) := 1.005;
          v_int   INTEGER := 2.5;
          v_txt   VARCHAR2(20) DEFAULT 42;
          v_copia v_txt%TYPE := 'ok';
          c_taxa  CONSTANT NUMBER := 0.1;
          v_col   KALDO.X.A%TYPE := 'qualquer';
        BEGIN
          :a := v_num + v_num2;
          :b := v_int;
          :c := v_txt || v_copia || v_col;
          :d := c_taxa * 3;
        END;)", p, host);
    // 2.35 + 1.01 = 3.36. The binary double for 1.005 lies slightly below it, so rounding that
    // directly would give 1.00 and a sum of 3.35.
    EXPECT_EQ(p["a"].value, Value(3.36));
    EXPECT_EQ(p["b"].value, Value(3));
    EXPECT_EQ(p["c"].value, Value("42okqualquer"));
    EXPECT_NEAR(p["d"].value.floating(), 0.3, 1e-12);

    std::string code;
    EXPECT_EQ(runError(in, "DECLARE v VARCHAR2(3); BEGIN v := 'abcd'; END;", p, host, &code),
              "ORA-06502: PL/SQL: numeric or value error: character string buffer too small");
    // 'ção' has 3 characters but 5 bytes in UTF-8, so the declared length is counted in
    // characters.
    EXPECT_EQ(runError(in, "DECLARE v VARCHAR2(3); BEGIN v := 'ção'; END;", p, host), "");
    EXPECT_EQ(runError(in, "DECLARE v NUMBER; BEGIN v := 'abc'; END;", p, host, &code),
              "ORA-06502: PL/SQL: numeric or value error: character to number conversion error");
    EXPECT_EQ(runError(in, "DECLARE v NUMBER := 1; BEGIN v := v / 0; END;", p, host),
              "ORA-01476: divisor is equal to zero");
    // NUMBER(3) holds at most 999. Excess whole digits raise an error, whereas excess decimals are
    // rounded, as above.
    EXPECT_EQ(runError(in, "DECLARE v NUMBER(3) := 1; BEGIN v := 1000; END;", p, host, &code),
              "ORA-06502: PL/SQL: numeric or value error: number precision too large");
    // A bind that is missing from the map raises an error even when the block only assigns it.
    EXPECT_EQ(runError(in, "BEGIN :naoexiste := 1; END;", p, host), "ORA-01008: not all variables bound");
}

TEST_F(Blocks, LoopsAndExit) {
    auto p = binds({{"a", Value()}, {"b", Value()}, {"c", Value()}, {"d", Value()}});
    in.run(R"(
        DECLARE v_s VARCHAR2(100); v_i INTEGER := 0; v_n NUMBER := 0;
        BEGIN
          FOR i IN 1 .. 4 LOOP v_s := v_s || i; END LOOP;
          FOR i IN REVERSE 1..3 LOOP v_s := v_s || '-' || i; END LOOP;
          FOR i IN 5 .. 1 LOOP v_s := 'nunca'; END LOOP;
          :a := v_s;
          WHILE v_i < 10 LOOP v_i := v_i + 3; END LOOP;
          :b := v_i;
          LOOP
            v_n := v_n + 1;
            EXIT WHEN v_n >= 4;
          END LOOP;
          :c := v_n;
          FOR i IN 1 .. 3 LOOP
            FOR j IN 1 .. 3 LOOP
              EXIT WHEN j > i;
              v_n := v_n + 10;
            END LOOP;
            IF i = 2 THEN EXIT; END IF;
          END LOOP;
          :d := v_n;
        END;)", p, host);
    // 1 to 4 ascending, then 3 to 1 through REVERSE. The range 5 .. 1 is empty, so its body, which
    // would overwrite the text with 'nunca', never runs.
    EXPECT_EQ(p["a"].value, Value("1234-3-2-1"));
    // v_i goes 3, 6, 9, 12; the condition is tested before each pass, so the last step overshoots
    // 10.
    EXPECT_EQ(p["b"].value, Value(12));
    EXPECT_EQ(p["c"].value, Value(4));
    // EXIT leaves only the innermost loop. With i = 1 the inner loop adds 10 once, with i = 2
    // twice, and then the outer loop ends: 4 + 10 + 20 = 34.
    EXPECT_EQ(p["d"].value, Value(34));
}

TEST_F(Blocks, VariablesInEmbeddedSqlBecomeBinds) {
    host.exec("CREATE TABLE KALDO_FIN.CUSTO (ID INTEGER, SEQ INTEGER, VALOR REAL)");
    host.exec("INSERT INTO KALDO_FIN.CUSTO VALUES (1, 1, 10), (2, 1, 20), (3, 1, 30.5)");
    // the last row of the copy absorbs the difference to the total (the instalment cost copy)
    auto p = binds({{"total", 60}, {"novo", 2}, {"origem", 1}});
    // The variable SEQ has the same name as a column. As a value inside VALUES it must become a
    // bind, while in the insert column list and on the left of SET it stays a column name.
    in.run(R"(
        DECLARE
          v_soma  NUMBER;
          v_qtd   INTEGER;
          v_linha INTEGER := 0;
          v_valor NUMBER;
          SEQ     INTEGER := :novo;
        BEGIN
          SELECT COUNT(*) INTO v_qtd FROM KALDO_FIN.CUSTO WHERE ID > 100;
          IF v_qtd = 0 THEN
            SELECT SUM(VALOR), COUNT(*) INTO v_soma, v_qtd FROM KALDO_FIN.CUSTO WHERE ID < 100;
            FOR r IN (SELECT ID, VALOR FROM KALDO_FIN.CUSTO WHERE ID < 100 ORDER BY ID) LOOP
              v_linha := v_linha + 1;
              v_valor := r.VALOR;
              IF v_linha = v_qtd THEN
                v_valor := v_valor - (v_soma - :total);
              END IF;
              INSERT INTO KALDO_FIN.CUSTO (ID, SEQ, VALOR) VALUES (r.ID + 100, SEQ, v_valor);
            END LOOP;
            UPDATE KALDO_FIN.CUSTO SET SEQ = 3, VALOR = VALOR * 1 WHERE ID = 100 + v_linha;
          END IF;
          COMMIT;
        END;)", p, host);
    // The source rows add up to 60.5 and the total is 60, so the last copy becomes 30.5 - 0.5 =
    // 30. The copies start with SEQ 2, taken from the variable, and the closing UPDATE sets row
    // 103 to 3.
    EXPECT_EQ(host.scalar("SELECT GROUP_CONCAT(SEQ || '/' || VALOR, ' ') FROM (SELECT * FROM KALDO_FIN.CUSTO WHERE ID > 100 ORDER BY ID)"),
              Value("2/10.0 2/20.0 3/30.0"));
    EXPECT_EQ(host.commits, 1);
    // the SET targets and the insert column list stay column names
    EXPECT_NE(host.statements.at(3).find("INSERT INTO KALDO_FIN.CUSTO (ID, SEQ, VALOR) VALUES (:PLSQLV_1 + 100, :PLSQLV_2, :PLSQLV_3)"),
              std::string::npos) << host.statements.at(3);
    // The UPDATE is the last logged statement, since COMMIT reaches the host through its own
    // method. Bind names are numbered from 1 again for each statement, so v_linha is :PLSQLV_1
    // here, the name that r.ID had in the INSERT.
    EXPECT_NE(host.statements.back().find("SET SEQ = 3, VALOR = VALOR * 1 WHERE ID = 100 + :PLSQLV_1"), std::string::npos)
        << host.statements.back();
}

TEST_F(Blocks, ParsedBlocksAreCachedAndReused) {
    host.exec("CREATE TABLE KALDO.Q (A INTEGER)");
    const std::string block = "DECLARE v INTEGER := :a * 2; BEGIN INSERT INTO KALDO.Q VALUES (v); END;";
    // The same text runs three times with new binds, and the initial value of v must be computed
    // afresh each time: 2 + 4 + 6 = 12. A value kept from the first run would give 6.
    for (int i = 1; i <= 3; ++i) {
        auto p = binds({{"a", i}});
        in.run(block, p, host);
    }
    EXPECT_EQ(host.scalar("SELECT SUM(A) FROM KALDO.Q"), Value(12));
}
