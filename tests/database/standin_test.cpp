/*
 * Runs Oracle-style SQL and PL/SQL blocks through an SQLite-backed database and checks the rows,
 * session values and ORA- codes that come back. The tests build a fresh in-memory database each,
 * apart from the one that reopens a temporary file, so no rows pass from one test to another.
 * Where two sessions matter, createUser comes first and openSession then logs on over the first
 * connection's handle: ordinary tables are shared between the sessions, package state and session
 * tables are not. Statements meant to fail go through errorOf or a try block, so that the code,
 * message and statement text of the DatabaseError can be compared.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "database/StandIn.h"
#include "tests/database/Binds.h"

using data::Value;

namespace {

// Gives the error's code, or "" when the statement succeeds, so success and failure can both be
// checked with EXPECT_EQ. Other exception types are not caught and fail the test. The parameters
// are taken by value, so a caller can pass a temporary.
std::string errorOf(data::Connection& c, const std::string& sql, data::Params p = {}) {
    try {
        data::ResultSet r;
        c.execute(sql, p, &r);
    } catch (const data::DatabaseError& e) {
        return e.code();
    }
    return "";
}

} // namespace

TEST(StandIn, SchemasAreInstalledEmptyAndInstallingAgainKeepsRows) {
    auto db = standin::memoryDatabase();
    EXPECT_TRUE(db.query("SELECT * FROM KALDO.CONFIG_KALDO").rows.empty());
    // EXPEDIDO is left out here, so the 0 read back below has to come from the schema. The insert
    // also takes the sequence's first value, 1.
    db.exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA) "
            "VALUES (KALDO_VEN.SQ_ROMANEIO.NEXTVAL, 1, SYSDATE)");
    db.exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (1, 'ALFA')");
    standin::install(db.connection());
    EXPECT_EQ(db.query("SELECT SEQUENCIAL_ROMANEIO, EXPEDIDO FROM KALDO_VEN.ROMANEIO").rows.at(0),
              (std::vector<Value>{1, 0}));
    EXPECT_EQ(db.query("SELECT NOME, ATIVA FROM KALDO_VEN.V_ENTIDADE").rows.at(0), (std::vector<Value>{"ALFA", 1}));
    // The insert took 1, so 2 shows that the second install left the sequence where it was; a
    // sequence created anew would give 1 again.
    EXPECT_EQ(db.query("SELECT KALDO_VEN.SQ_ROMANEIO.NEXTVAL FROM DUAL").rows[0][0], Value(2));
}

TEST(StandIn, CompanyAndPermissionsReachedThroughSqlFromAnAttachedConnection) {
    auto db = standin::memoryDatabase();
    // attach works on the handle that db already uses and needs no logon, so both share one
    // session: the company set through host is read back through db. A session from openSession
    // would have its own.
    auto host = sqlite::attach(db.handle());
    data::Params p = params({{"empresa", 12.0}});
    host->execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:empresa); END;", p);
    EXPECT_EQ(db.query("SELECT KALDO.PKG_KALDO.GET_EMPRESA FROM DUAL").rows[0][0], Value(12.0));
    // Function names match in either case, and with or without the empty parentheses.
    EXPECT_EQ(db.query("select kaldo.pkg_kaldo.Get_Empresa() EMPRESA from dual").rows[0][0], Value(12.0));

    // NVL turns a null getter into 0, so a permission never set and one set to 0 look the same to
    // this query.
    const char* permissions = "SELECT NVL(kaldo.pkg_kaldo.get_NO_INSERT,0) NO_INSERT, "
                              "NVL(kaldo.pkg_kaldo.get_NO_UPDATE,0) NO_UPDATE, "
                              "NVL(kaldo.pkg_kaldo.get_NO_DELETE,0) NO_DELETE from DUAL";
    auto r = db.query(permissions);
    EXPECT_EQ(r.rows[0], (std::vector<Value>{0, 0, 0}));
    EXPECT_EQ(r.columns[2].name, "NO_DELETE");
    // The flags follow the order of the query, insert, update, delete: false, true, false reads
    // back as 0, 1, 0.
    standin::setPermissions(db.session(), false, true, false);
    EXPECT_EQ(db.query(permissions).rows[0], (std::vector<Value>{0, 1, 0}));

    db.exec("BEGIN KALDO.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(db.session().get("NLS_PARAMETERS"), Value(1));

    // a view that calls a package function reads through it
    db.exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'TRES')");
    // The session's company is still 12 while the row is company 3, and the view lists it all the
    // same.
    EXPECT_EQ(db.query("SELECT CODIGO_EMPRESA FROM KALDO.EMPRESAS_PERMITIDAS").rows.size(), 1u);
}

TEST(StandIn, ErrorMessagesForTheUser) {
    auto db = standin::memoryDatabase();
    struct Case {
        const char* text;
        // An application error (ORA-20000 to ORA-20999) loses its prefix, even a doubled one as in
        // "ORA-20105: ORA-20105: ", and the ORA- lines around it, but keeps its own continuation
        // line. Other errors keep their code and lose the ORA-06512 trace.
        const char* erro;   // MENSAGEM_ERRO
        // Null when the text holds no application error, as with ORA-00001, so a caller can tell
        // the two kinds apart.
        Value pkg;          // MENSAGEM_PKG
    } cases[] = {
        {"ORA-20001: Romaneio já faturado!\nORA-06512: at \"KALDO_VEN.PKG_NOTA_SAIDA\", line 120\nORA-06512: at line 1",
         "Romaneio já faturado!", "Romaneio já faturado!"},
        {"ORA-06550: line 1\nORA-20105: ORA-20105: Limite excedido\nsegunda linha\nORA-06512: at line 3",
         "Limite excedido\nsegunda linha", "Limite excedido\nsegunda linha"},
        {"ORA-00001: unique constraint (KALDO_VEN.PEDIDO.ID) violated\nORA-06512: at line 1",
         "ORA-00001: unique constraint (KALDO_VEN.PEDIDO.ID) violated", Value()},
    };
    for (auto& c : cases) {
        // The placeholder :1 appears twice but is bound once by name, and both functions get the
        // same text.
        auto r = db.query("select kaldo.pkg_erro.mensagem_erro(:1) mensagem, KALDO.PKG_ERRO.MENSAGEM_PKG(:1) P from dual",
                          params({{"1", c.text}}));
        // An alias written in lower case comes back in upper case, as Oracle reports unquoted
        // names.
        EXPECT_EQ(r.columns[0].name, "MENSAGEM");
        EXPECT_EQ(r.rows[0][0], Value(c.erro)) << c.text;
        EXPECT_EQ(r.rows[0][1], c.pkg) << c.text;
    }
}

TEST(StandIn, SecondSessionLogonIsCheckedAgainstHashedPasswords) {
    auto db = standin::memoryDatabase();
    standin::createUser(db.connection(), "maria", "Segredo1", 7);
    // The user was created as "maria" but is stored as MARIA; a query on STANDIN_USER has to use
    // the upper-case name.
    auto stored = db.query("SELECT SALT, PASSWORD_HASH FROM STANDIN_USER WHERE USERNAME = 'MARIA'");
    ASSERT_EQ(stored.rows.size(), 1u);
    EXPECT_EQ(stored.rows[0][1].string().find("Segredo1"), std::string::npos);

    // The user name is matched without regard to case, the password is not: "segredo1" is refused
    // below.
    auto second = sqlite::openSession(db.handle(), "Maria", "Segredo1");
    data::Params none;
    data::ResultSet r;
    second->execute("SELECT USER, UID FROM DUAL", none, &r);
    EXPECT_EQ(r.rows[0], (std::vector<Value>{"MARIA", 7}));
    // the packages are there, with the session's own state
    db.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(3); END;");
    // The other session has just set company 3, so a null here means that package state is held
    // per session and not in a shared table.
    second->execute("SELECT KALDO.PKG_KALDO.GET_EMPRESA FROM DUAL", none, &r);
    EXPECT_TRUE(r.rows[0][0].isNull());

    // Wrong case, no password and an unknown user give the same message, so the reply does not
    // tell which part was wrong.
    for (auto [user, password] : {std::pair{"maria", "segredo1"}, {"maria", ""}, {"joao", "Segredo1"}}) {
        try {
            sqlite::openSession(db.handle(), user, password);
            // Reached when a logon wrongly succeeds. ADD_FAILURE records it and lets the remaining
            // pairs run, where FAIL would leave the test.
            ADD_FAILURE() << user << " / " << password;
        } catch (const data::DatabaseError& e) {
            EXPECT_EQ(std::string(e.what()), "ORA-01017: invalid username/password; logon denied");
        }
    }
}

TEST(StandIn, RoleNeedsThePasswordTheDatabaseKeeps) {
    auto db = standin::memoryDatabase();
    // no built-in password: a role without one stays off
    for (const char* sql : {"SET ROLE KALDO_USER IDENTIFIED BY kaldo_user", "SET ROLE KALDO_USER IDENTIFIED BY \"\""})
        EXPECT_EQ(errorOf(db.connection(), sql), "ORA-01979") << sql;
    // Asked after the two refused attempts, so it also shows that a failed SET ROLE stores no
    // password.
    EXPECT_FALSE(standin::hasRolePassword(db.connection()));
    standin::setRolePassword(db.connection(), "Papel#9");
    EXPECT_TRUE(standin::hasRolePassword(db.connection()));
    EXPECT_EQ(errorOf(db.connection(), "SET ROLE KALDO_USER IDENTIFIED BY \"Papel#9\""), "");
    try {
        db.exec("SET ROLE KALDO_USER IDENTIFIED BY errada");
        FAIL();
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(e.code(), "ORA-01979");
        // The exception carries the failing SQL, and the password is part of that SQL, so it must
        // have been taken out before the error was built.
        EXPECT_EQ(e.statement().find("errada"), std::string::npos);
    }
    // An unknown role has a code of its own, which keeps it apart from a wrong password
    // (ORA-01979).
    EXPECT_EQ(errorOf(db.connection(), "SET ROLE OUTRO_PAPEL IDENTIFIED BY x"), "ORA-01919");
    // Searches for a piece of the password set above; a count of 0 means the column does not hold
    // it in plain text.
    EXPECT_EQ(db.query("SELECT COUNT(*) FROM STANDIN_ROLE WHERE PASSWORD_HASH LIKE '%Papel%'").rows[0][0], Value(0));
}

TEST(StandIn, SessionTablesArePrivateAndCommitInsideABlockCommitsTheTransaction) {
    auto db = standin::memoryDatabase();
    standin::createUser(db.connection(), "joao", "x", 2);
    auto other = sqlite::openSession(db.handle(), "joao", "x");
    db.exec("INSERT INTO KALDO.KALDO_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '2', 1)");
    db.exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 5)");
    data::Params none;
    data::ResultSet r;
    other->execute("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN", none, &r);
    EXPECT_EQ(r.rows[0][0], Value(0));
    // In LIKE the asterisks are plain characters and % is the wildcard, so this pattern does match
    // the name inserted above. The 0 therefore comes from the table being private to the session.
    other->execute("SELECT COUNT(*) FROM KALDO.KALDO_SESSION WHERE NAME LIKE '*BDE*%'", none, &r);
    EXPECT_EQ(r.rows[0][0], Value(0));

    auto& c = db.connection();
    // Opened explicitly so that the COMMIT inside the block has a transaction to end. If the block
    // ran without reaching the real transaction, inTransaction would still be true.
    c.startTransaction();
    db.exec("INSERT INTO KALDO.LOG_KALDO (USUARIO, DATA, FORM, ACTION) VALUES (USER, SYSDATE, 'F', 'insert')");
    db.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); COMMIT; END;");
    EXPECT_FALSE(c.inTransaction());
    // LOG_KALDO is an ordinary shared table, unlike the two above, so the other session sees the
    // row once it is committed.
    other->execute("SELECT COUNT(*) FROM KALDO.LOG_KALDO", none, &r);
    EXPECT_EQ(r.rows[0][0], Value(1));
}

TEST(StandIn, AuditLogBlockCommitsThePendingWork) {
    auto db = standin::memoryDatabase();
    auto& c = db.connection();
    c.startTransaction();
    db.exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (1, 'PENDENTE')");
    // The inner handler swallows any error, so exec returning normally does not prove that the row
    // was written. That is why the test reads LOG_KALDO back at the end.
    db.exec("begin\n begin\n  insert into KALDO.LOG_KALDO (USUARIO, DATA, FORM, ACTION, OBSERVACAO)\n"
            "    values (USER, sysdate, :form, :action, :log ); \n  commit;\n EXCEPTION WHEN others THEN\n"
            "   null;\n end;\nend;",
            params({{"form", "TF_Teste"}, {"action", "insert"}, {"log", "x"}}));
    EXPECT_FALSE(c.inTransaction());
    // Begins and undoes an empty transaction. Had the block left the ENTIDADE row pending, this
    // rollback would remove it and the count below would be 0.
    c.startTransaction();
    c.rollback();
    EXPECT_EQ(db.query("SELECT COUNT(*) FROM KALDO_VEN.ENTIDADE").rows[0][0], Value(1));
    // USER gives KALDO in the session that memoryDatabase opens.
    EXPECT_EQ(db.query("SELECT FORM, USUARIO FROM KALDO.LOG_KALDO").rows.at(0), (std::vector<Value>{"TF_Teste", "KALDO"}));
}

TEST(StandIn, TextBoundIntoDateAndNumberColumnsIsConverted) {
    auto db = standin::memoryDatabase();
    // The column name is joined into the SQL and the value is bound as it stands, so any
    // conversion is left to the database. Each call adds one row with CHAVE 0, and ORDER BY ROWID
    // below returns the rows in call order.
    auto insert = [&](const char* column, const Value& v) {
        db.exec(std::string("INSERT INTO KALDO.CLAUSULA_IN ( CHAVE , \n") + column + " ) \nVALUES ( :CHAVE , :DADOS )",
                params({{"CHAVE", 0}, {"DADOS", v}}));
    };
    insert("NUMERO", "12,5");
    insert("DATA", "17/12/2026 10:30:00");
    // A date without a time becomes midnight of that day.
    insert("DATA", "18/12/2026");
    // The same text as in the first insert, but for a character column: the column's type decides
    // the conversion, not the look of the text, so "12,5" stays as it is.
    insert("CARACTER", "12,5");
    auto r = db.query("SELECT NUMERO, DATA, CARACTER FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0 ORDER BY ROWID");
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0][0], Value(12.5));
    EXPECT_EQ(r.rows[1][1], Value(rtl::DateTime::encode(2026, 12, 17, 10, 30, 0)));
    EXPECT_EQ(r.rows[2][1], Value(rtl::DateTime::encodeDate(2026, 12, 18)));
    EXPECT_EQ(r.rows[3][2], Value("12,5"));
    EXPECT_EQ(errorOf(db.connection(), "UPDATE KALDO.CLAUSULA_IN SET NUMERO = :n WHERE CHAVE = 0", params({{"n", "abc"}})),
              "ORA-01722");
    // The count of 1 also shows that the refused UPDATE changed nothing, since it covered all four
    // rows. FOR UPDATE NOWAIT has to be accepted here even on an aggregate.
    EXPECT_EQ(db.query("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE NUMERO = 12.5 FOR UPDATE NOWAIT").rows[0][0],
              Value(1));
}

TEST(StandIn, WindowStyleQueryOverSeveralSchemas) {
    auto db = standin::memoryDatabase();
    db.exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, ID_PESAGEM) "
            "VALUES (1, 1, TO_DATE('17/12/2026 08:00', 'DD/MM/YYYY HH24:MI'), 'A', 9)");
    // This list belongs to master list 1 and has no SITUACAO. The query's NVL(R.SITUACAO, 'A')
    // matters for such rows: a bare null <> 'C' is not true and would drop them.
    db.exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_ROMANEIO_MESTRE) "
            "VALUES (2, 1, TO_DATE('17/12/2026', 'DD/MM/YYYY'), 1)");
    db.exec("INSERT INTO KALDO_PEC.PESAGEM (ID_PESAGEM, PLACA, DATA_TARA) "
            "VALUES (9, ' ABC1234 ', TO_DATE('16/12/2026 23:10:05', 'DD/MM/YYYY HH24:MI:SS'))");
    // Order 10 is on list 1, orders 11 and 12 on its child list 2, so all three are counted under
    // list 1. The DECODE gives order 10 an expense of 2.5 and the others null.
    for (auto [pedido, romaneio, situacao] : {std::tuple{10, 1, "F"}, {11, 2, "A"}, {12, 2, "C"}})
        db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, SITUACAO, DESPESA_ADICIONAL) "
                "VALUES (:p, :r, :s, DECODE(:p, 10, 2.5, NULL))",
                params({{"p", pedido}, {"r", romaneio}, {"s", situacao}}));
    // Packs into one statement what the ERP's windows combine: leading and trailing comments, a
    // grouped subquery, outer joins, a bind used twice and the mixed-case mask HH24:mi:ss.
    const char* sql =
        "/*PRG# 4405*/ SELECT R.SEQUENCIAL_ROMANEIO, C.PEDIDOS, C.PEDIDOS_FATURADOS, C.DESPESA_ADICIONAL_PEDIDO,\n"
        "       TRIM(P.PLACA) || ' - ' || TO_CHAR(P.DATA_TARA, 'DD/MM/YYYY HH24:mi:ss') DESCRICAO_PESAGEM,\n"
        "       TRUNC(R.DATA) DATA_ROMANEIO\n"
        "  FROM KALDO_VEN.ROMANEIO R\n"
        "  LEFT OUTER JOIN (SELECT NVL(RO.SEQUENCIAL_ROMANEIO_MESTRE, RO.SEQUENCIAL_ROMANEIO) SEQUENCIAL_ROMANEIO,\n"
        "                          SUM(DECODE(PE.SITUACAO, 'C', 0, 1)) PEDIDOS,\n"
        "                          SUM(DECODE(PE.SITUACAO, 'F', 1, 0)) PEDIDOS_FATURADOS,\n"
        "                          SUM(NVL(PE.DESPESA_ADICIONAL, 0)) DESPESA_ADICIONAL_PEDIDO\n"
        "                     FROM KALDO_VEN.PEDIDO PE, KALDO_VEN.ROMANEIO RO\n"
        "                    WHERE RO.SEQUENCIAL_ROMANEIO = PE.SEQUENCIAL_ROMANEIO\n"
        "                    GROUP BY NVL(RO.SEQUENCIAL_ROMANEIO_MESTRE, RO.SEQUENCIAL_ROMANEIO)) C\n"
        "    ON C.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\n"
        "  LEFT JOIN KALDO_PEC.PESAGEM P ON P.ID_PESAGEM = R.ID_PESAGEM\n"
        " WHERE R.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
        "   AND (R.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)\n"
        "   AND NVL(R.SITUACAO, 'A') <> 'C'\n"
        "/* Clausula WHERE */\n"
        " ORDER BY R.DATA, R.SEQUENCIAL_ROMANEIO DESC\n"
        "/* Clausula ORDER BY */";
    // The range runs to 23:59:59 so that it takes in both the midnight row and the 08:00 row.
    // Company 0 makes the second half of the OR true and lets every company through.
    auto r = db.query(sql, params({{"DATA_INICIAL", rtl::DateTime::encode(2026, 12, 17)},
                                   {"DATA_FINAL", rtl::DateTime::encode(2026, 12, 17, 23, 59, 59)},
                                   {"CODIGO_EMPRESA", 0}}));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.columns[4].name, "DESCRICAO_PESAGEM");
    // TRUNC must still give a date; a plain number or text in this column would fail here.
    EXPECT_EQ(r.columns[5].type, data::ValueType::DateTime);
    // the child list (midnight) first, without counts of its own
    EXPECT_EQ(r.rows[0][0], Value(2));
    // List 2's orders were grouped under its master, so the outer join finds no match for it and
    // gives null, not 0.
    EXPECT_TRUE(r.rows[0][1].isNull());
    // Orders 10 (F) and 11 (A) count and 12 (C) adds 0, which makes 2 orders, 1 of them invoiced.
    // The expense is 2.5 + 0 + 0, and the spaces around the plate are trimmed.
    EXPECT_EQ(r.rows[1], (std::vector<Value>{1, 2, 1, 2.5, "ABC1234 - 16/12/2026 23:10:05",
                                             Value(rtl::DateTime::encodeDate(2026, 12, 17))}));
}

TEST(StandIn, AFileDatabaseKeepsRowsUsersAndSequencesAcrossOpenings) {
    // The process id keeps test runs going on at the same time from sharing one file.
    std::string path = ::testing::TempDir() + "standin_file_test_" + std::to_string(::getpid()) + ".db";
    // Clears a file left by a run that stopped before its last line; old rows would upset the
    // counts and the sequence.
    std::remove(path.c_str());
    {
        auto c = sqlite::openFile(path);
        standin::install(*c);
        standin::createUser(*c, "ana", "s3nha", 5);
        data::Params p;
        data::ResultSet r;
        c->execute("SELECT KALDO_VEN.SQ_ROMANEIO.NEXTVAL FROM DUAL", p, &r);
        c->execute("INSERT INTO KALDO.PARAMETERS (NAME) VALUES ('PLANTA')", p);
        // Everything read after reopening depends on this commit: the user, the sequence now at 1
        // and the PLANTA row. The connection closes at the end of the scope.
        c->commit();
    }
    // another clerk is saving: opening and installing again only read
    auto outro = sqlite::openFile(path);
    data::Params nada;
    // Left uncommitted on purpose, so this connection holds the file's write lock while the next
    // one opens and installs.
    outro->execute("INSERT INTO KALDO.PARAMETERS (NAME) VALUES ('PENDENTE')", nada);
    // With no waiting time, a write by install would fail at once on the lock instead of waiting
    // for it, so EXPECT_NO_THROW really tests that nothing is written.
    sqlite::setBusyTimeout(0);
    auto c = sqlite::openFile(path);
    EXPECT_NO_THROW(standin::install(*c));
    sqlite::setBusyTimeout(30000);
    // Discards the PENDENTE row. The subquery on PARAMETERS below has no filter and counts on
    // PLANTA being the one row.
    outro->rollback();
    outro.reset();
    c = sqlite::openFile(path);
    standin::install(*c);
    data::Params p;
    data::ResultSet r;
    c->execute("SELECT KALDO_VEN.SQ_ROMANEIO.NEXTVAL, (SELECT NAME FROM KALDO.PARAMETERS) FROM DUAL", p, &r);
    EXPECT_EQ(r.rows.at(0), (std::vector<Value>{2, "PLANTA"}));
    auto second = sqlite::openSession(static_cast<sqlite3*>(c->nativeHandle()), "ana", "s3nha");
    second->execute("SELECT UID FROM DUAL", p, &r);
    EXPECT_EQ(r.rows.at(0).at(0), Value(5));
    // one session reads in its transaction while the other writes and commits
    second->startTransaction();
    second->execute("SELECT COUNT(*) FROM KALDO.PARAMETERS", p, &r);
    c->startTransaction();
    c->execute("INSERT INTO KALDO.PARAMETERS (NAME) VALUES ('OUTRA')", p);
    c->commit();
    second->commit();
    second->execute("SELECT COUNT(*) FROM KALDO.PARAMETERS", p, &r);
    EXPECT_EQ(r.rows.at(0).at(0), Value(2));
    // The second session was opened from c's handle, so it is closed first, and both are closed
    // before the file is removed.
    second.reset();
    c.reset();
    std::remove(path.c_str());
}

TEST(StandIn, HelperFunctionsOfTheBillingQueries) {
    auto db = standin::memoryDatabase();
    db.exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO) VALUES (3, 'TRUCK BAU 8T')");
    // SO_NUMERO keeps the digits alone and gives null when there are none. DESCRICAO_EQUIPAMENTO
    // gives null for code 4, which has no row, and does not raise an error.
    auto r = db.query("SELECT KALDO.SO_NUMERO('12.345.678/0001-95'), KALDO.SO_NUMERO('abc'), "
                      "SUBSTR(KALDO_FRO.DESCRICAO_EQUIPAMENTO(:c), 1, 30) DESCRICAO, "
                      "KALDO_FRO.DESCRICAO_EQUIPAMENTO(4) FROM DUAL",
                      params({{"c", 3}}));
    EXPECT_EQ(r.rows.at(0), (std::vector<Value>{"12345678000195", Value(), "TRUCK BAU 8T", Value()}));
}

TEST(StandIn, AStatementEnablingTheRoleIsReportedWithoutItsPassword) {
    auto db = standin::memoryDatabase();
    try {
        // No role password has been set, so the statement fails. The password sits in a string
        // literal inside a block, so masking has to look into nested SQL and not just at a plain
        // SET ROLE.
        db.exec("BEGIN EXECUTE IMMEDIATE 'SET ROLE KALDO_USER IDENTIFIED BY \"Papel#9\"'; END;");
        // Without this, a statement that succeeded would skip the checks in the handler and the
        // test would pass.
        FAIL();
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()).find("Papel#9"), std::string::npos) << e.what();
        EXPECT_EQ(e.statement().find("Papel#9"), std::string::npos) << e.statement();
        EXPECT_NE(e.statement().find("IDENTIFIED BY ********"), std::string::npos) << e.statement();
    }
}

TEST(StandIn, CnpjCheckDigits) {
    auto db = standin::memoryDatabase();
    // For 112223330001 the weighted sum is 102, and 102 mod 11 = 3 gives 11 - 3 = 8. With the 8
    // added the sum is 120, remainder 10, which gives 1. So 81 is valid and 82 is not; punctuation
    // is ignored, and NULL answers N instead of null.
    auto r = db.query("SELECT KALDO_MAT.CNPJ('11.222.333/0001-81'), KALDO_MAT.CNPJ('11222333000182'), "
                      "KALDO_MAT.CNPJ(NULL) FROM DUAL");
    EXPECT_EQ(r.rows.at(0), (std::vector<Value>{"S", "N", "N"}));
}
