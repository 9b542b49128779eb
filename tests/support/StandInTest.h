#pragma once
// A test on a fresh in-memory stand-in reached as "Data_Base", with the scripted driver, and
// short helpers to write rows and read them back as text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"

class StandInTest : public ::testing::Test {
protected:
    StandInTest() { db.attach(sqlite::attach(mem.handle())); }
    void TearDown() override { vigia.confere("no fim do teste"); }

    static data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v) {
        data::Params p;
        for (auto& [k, x] : v) p[k].value = x;
        return p;
    }
    // Runs and commits a statement.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    // The rows of a query, each value as text.
    std::vector<std::vector<std::string>> linhas(const std::string& sql) {
        std::vector<std::vector<std::string>> r;
        for (auto& row : mem.query(sql).rows) {
            r.emplace_back();
            for (auto& v : row) r.back().push_back(data::valueAsString(v));
        }
        return r;
    }
    // The first value of a query as text; "<nenhuma>" without rows.
    std::string valor(const std::string& sql) {
        auto r = mem.query(sql);
        return r.rows.empty() ? std::string("<nenhuma>") : data::valueAsString(r.rows[0][0]);
    }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
};
