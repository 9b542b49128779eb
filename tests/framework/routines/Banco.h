#pragma once
// Fixture of the routine tests that query: a fresh in-memory stand-in database reached
// as "Data_Base", a known database user and the scripted interaction driver.
#include <gtest/gtest.h>

#include <string>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/ui/testing/ScriptedDriver.h"

class Banco : public ::testing::Test {
protected:
    Banco()
    {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("VENDAS", 42);
    }

    // The rows as the plant left them: committed, unless the test holds a transaction of its own.
    long long exec(const std::string& sql, data::Params p = {})
    {
        long long n = mem.exec(sql, std::move(p));
        if (!mem.connection().inTransaction() && mem.connection().transactionActive()) mem.connection().commit();
        return n;
    }
    data::ResultSet query(const std::string& sql, data::Params p = {}) { return mem.query(sql, std::move(p)); }
    long long count(const std::string& from) { return query("SELECT COUNT(*) FROM " + from).rows.at(0).at(0).integer(); }

    // A table the stand-in may lack: created unless it is there already.
    void tabela(const std::string& ddl)
    {
        try {
            exec(ddl);
        } catch (const data::DatabaseError& e) {
            if (e.code() != "ORA-00955") throw;
        }
    }

    // A package routine the stand-in lacks, for one test.
    void addFunction(const std::string& name, std::vector<sqlite::RoutineParam> params, sqlite::RoutineBody body)
    {
        sqlite::Routine r;
        r.name = name;
        r.params = std::move(params);
        r.isFunction = true;
        r.body = std::move(body);
        mem.session().addRoutine(std::move(r));
    }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
};

inline data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> l)
{
    data::Params p;
    for (auto& [k, v] : l) p[k].value = v;
    return p;
}
