/*
 * Exercises the database layer against FakeConnection, so no server is needed. A Database
 * registers under its name, gets its connection from an attached handle, a login or a ready-made
 * object, and keeps track of the queries open on it. Queries find their database by name, so it
 * must exist and be connected before they open. The driver that makes connections is shared by the
 * whole process, and a test that replaces it has to put it back. The last test covers the text of
 * DatabaseError.
 */
#include <gtest/gtest.h>

#include "FakeConnection.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"

using namespace data;
using datatest::FakeConnection;

namespace {

// Resets the process-wide driver when the test ends, even after a failed assertion. It is declared
// first in the test so that it is destroyed last, after the databases and the list that the login
// callback refers to.
struct DriverGuard {
    ~DriverGuard() { setDriver({}); }
};

} // namespace

TEST(Database, FoundByNameWithoutRegardToCase)
{
    Database db("Data_Base");
    EXPECT_EQ(Database::find("DATA_BASE"), &db);
    EXPECT_EQ(&Database::byName("data_base"), &db);
    EXPECT_THROW(Database::byName("Outra"), rtl::Exception);
    {
        // The inner database lives only within this block: its destructor must take the name out
        // of the registry, after which find gives a null pointer where byName would throw.
        Database other("Outra");
        EXPECT_EQ(Database::find("OUTRA"), &other);
    }
    EXPECT_EQ(Database::find("OUTRA"), nullptr);
}

TEST(Database, AttachLoginAndSecondSession)
{
    DriverGuard guard;
    std::vector<LoginRequest> logins;
    Driver d;
    d.attach = [](void*) { return std::make_unique<FakeConnection>(); };
    d.login = [&](const LoginRequest& r) -> std::unique_ptr<Connection> {
        // Recorded before the password is checked, so a refused login is in the list too.
        logins.push_back(r);
        if (r.password != "segredo") throw DatabaseError("ORA-01017", "invalid username/password; logon denied");
        return std::make_unique<FakeConnection>();
    };
    setDriver(d);

    Database main("Data_Base");
    int connects = 0;
    main.afterConnect = [&](Database&) { ++connects; };
    int host = 0;
    main.attach(&host);                      // the host's handle: no after-connect work
    EXPECT_TRUE(main.connected());
    EXPECT_EQ(connects, 0);

    Database login("Database_Senha", "Data_Base");
    // The parameters are copied and then changed, which leaves those of main alone. Naming
    // Data_Base as second argument is what passes its handle along as peerHandle.
    login.params = main.params;
    login.params.setValue("SERVER NAME", "ORCL");
    login.params.setValue("USER NAME", "SUPERVISOR");
    login.params.setValue("PASSWORD", "errada");
    EXPECT_THROW(login.open(), DatabaseError);
    EXPECT_FALSE(login.connected());
    login.params.setValue("PASSWORD", "segredo");
    login.open();
    EXPECT_TRUE(login.connected());
    // The refused attempt is entry 0 and the accepted one entry 1; the same object could be opened
    // again after the refusal.
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1].user, "SUPERVISOR");
    EXPECT_EQ(logins[1].server, "ORCL");
    EXPECT_EQ(logins[1].peerHandle, main.handle());

    // Logging on by itself runs the after-connect work; a failure there closes again.
    Database own("Own");
    own.params.setValue("PASSWORD", "segredo");
    // The connection already exists when this callback throws, so open() has to close it and still
    // pass the exception on.
    own.afterConnect = [](Database& db) { db.execute("BEGIN KALDO.SET_NLS_PARAMETERS; END;"); throw rtl::Exception("role"); };
    EXPECT_THROW(own.open(), rtl::Exception);
    EXPECT_FALSE(own.connected());
}

TEST(Database, Transactions)
{
    Database db("Data_Base");
    auto c = std::make_unique<FakeConnection>();
    // attach takes ownership, so a plain pointer is kept to read the counters; it is valid only
    // while db holds the connection.
    FakeConnection* conn = c.get();
    db.attach(std::move(c));
    EXPECT_FALSE(db.inTransaction());
    db.startTransaction();
    EXPECT_TRUE(db.inTransaction());
    db.commit();
    EXPECT_EQ(conn->commits, 1);
    db.startTransaction();
    db.rollback();
    EXPECT_EQ(conn->rollbacks, 1);
    Query q("DATA_BASE");
    EXPECT_THROW(q.open(), rtl::Exception);  // no SQL
}

TEST(Database, KeepsItsOpenQueriesAndClosesThemWithTheConnection)
{
    Database db("Data_Base");
    db.attach(std::make_unique<FakeConnection>());
    Query a("Data_Base"), b("DATA_BASE"), never("Data_Base");
    a.sql = {"SELECT 1 FROM DUAL"};
    b.sql = {"SELECT 2 FROM DUAL"};
    a.open();
    b.open();
    {
        Query gone("Data_Base");
        gone.sql = {"SELECT 3 FROM DUAL"};
        gone.open();
        // a, b and gone are counted; never was not opened and does not count. The destructor of
        // gone removes it again.
        EXPECT_EQ(db.dataSetCount(), 3);
    }
    EXPECT_EQ(db.dataSetCount(), 2);
    EXPECT_EQ(db.dataSet(0), &a);
    // Closing and reopening must not enter the query twice.
    a.close();
    a.open();
    EXPECT_EQ(db.dataSetCount(), 2);

    db.close();
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(b.active());
    EXPECT_EQ(db.dataSetCount(), 0);

    auto other = std::make_unique<Database>("Outra");
    other->attach(std::make_unique<FakeConnection>());
    Query q("Outra");
    q.sql = {"SELECT 1 FROM DUAL"};
    q.open();
    other.reset();   // the query outlives its database
    q.close();
}

// The mask covers a quoted or bare password up to its end and leaves the rest of the statement
// intact. The clause is found in any letter case and across a line break, while IDENTIFIED_BY as a
// column name stays untouched.
TEST(DatabaseError, NeverShowsTheRolePassword)
{
    struct Case {
        const char* statement;
        const char* shown;
    } cases[] = {
        {"SET ROLE KALDO_USER IDENTIFIED BY \"S3gr#do\"", "SET ROLE KALDO_USER IDENTIFIED BY ********"},
        {"set role kaldo_user identified by s3gredo", "set role kaldo_user identified by ********"},
        {"BEGIN EXECUTE IMMEDIATE 'SET ROLE KALDO_USER IDENTIFIED BY \"S3gr#do\"'; END;",
         "BEGIN EXECUTE IMMEDIATE 'SET ROLE KALDO_USER IDENTIFIED BY ********'; END;"},
        {"BEGIN EXECUTE IMMEDIATE 'SET ROLE KALDO_USER IDENTIFIED BY s3gredo'; END;",
         "BEGIN EXECUTE IMMEDIATE 'SET ROLE KALDO_USER IDENTIFIED BY ********'; END;"},
        {"ALTER USER X IDENTIFIED\n  BY novo; SELECT 'IDENTIFIED BY' FROM DUAL",
         "ALTER USER X IDENTIFIED\n  BY ********; SELECT 'IDENTIFIED BY' FROM DUAL"},
        {"SELECT IDENTIFIED_BY FROM T", "SELECT IDENTIFIED_BY FROM T"},
    };
    for (const auto& c : cases) {
        DatabaseError e("ORA-06550", std::string("near: ") + c.statement, c.statement);
        EXPECT_EQ(e.statement(), c.shown);
        // The server's message can repeat the statement, so what() must be masked as well as
        // statement().
        EXPECT_EQ(std::string(e.what()), std::string("ORA-06550: near: ") + c.shown);
    }
}
