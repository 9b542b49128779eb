// The data layer on the stand-in database: the library's Database shares the host's
// handle and reaches the packages; a second session checks its credentials.
#include <gtest/gtest.h>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/StoredProc.h"

using namespace data;

// The driver is set before attaching and logging in. The attached Database then works in the
// host's session, so a package value set on one side is read on the other, while a login gets a
// session of its own.
TEST(StandInData, PackagesThroughAnAttachedDatabaseAndALoginSession)
{
    auto host = standin::memoryDatabase();
    standin::createUser(host.connection(), "SUPERVISOR", "Segredo1", 9);
    Driver d;
    d.attach = [](void* h) { return sqlite::attach(static_cast<sqlite3*>(h)); };
    d.login = [](const LoginRequest& r) {
        return sqlite::openSession(static_cast<sqlite3*>(r.peerHandle), r.user, r.password);
    };
    setDriver(d);

    Database db("Data_Base");
    db.attach(host.handle());
    StoredProc setEmpresa;
    setEmpresa.storedProcName = "KALDO.PKG_KALDO.SET_EMPRESA";
    setEmpresa.addParam("empresa").setFloat(12);
    setEmpresa.execProc();
    // Written in other letter case than "Data_Base" above: database names match regardless of
    // case.
    Query q("data_base");
    q.sql = {"SELECT KALDO.PKG_KALDO.GET_EMPRESA AS EMPRESA FROM DUAL"};
    q.open();
    EXPECT_EQ(q.fieldByName("EMPRESA").asInteger(), 12);
    // The host's connection shares the session state.
    auto r = host.query("SELECT KALDO.PKG_KALDO.GET_EMPRESA FROM DUAL");
    EXPECT_EQ(data::valueAsInteger(r.rows.at(0).at(0)), 12);

    Database login("Database_Senha", "Data_Base");
    login.params = db.params;
    login.params.setValue("USER NAME", "SUPERVISOR");
    // Differs from the created password only in the case of one letter, which must be enough to
    // refuse it.
    login.params.setValue("PASSWORD", "segredo1");
    try {
        login.open();
        // Unlike FAIL, this does not return from the test, so the driver is still cleared at the
        // end.
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), "ORA-01017");
    }
    EXPECT_FALSE(login.connected());
    login.params.setValue("PASSWORD", "Segredo1");
    login.open();
    Query who("Database_Senha");
    who.sql = {"SELECT USER AS U, KALDO.PKG_KALDO.GET_EMPRESA AS E FROM DUAL"};
    who.open();
    EXPECT_EQ(who.fieldByName("U").asString(), "SUPERVISOR");
    // The 12 set through the host's session does not carry over.
    EXPECT_TRUE(who.fieldByName("E").isNull());       // its own package state
    setDriver({});
}
