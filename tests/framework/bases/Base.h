/*
 * Gives each test its own database in memory and connects the windows' data layer to the same
 * handle, so what a test writes through mem and what a window writes through db meet in one place
 * and in one transaction. A test seeds rows with cliente, sets permissions on the session, queues
 * a script on ui, opens a window and reads the tables back. Errors that reach the interface's
 * exception handler are collected in erros instead of ending the test.
 */
#pragma once
// Fixture of the base-window tests: a fresh in-memory stand-in database reached as
// "Data_Base", a small table of clients, and the scripted interaction driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"

class Base : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the check still has a live connection.
    void TearDown() override { vigia.confere("no fim do teste"); }
    Base() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("VENDAS", 42);
        exec("CREATE TABLE KALDO.TESTE_CLIENTE (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), "
             "CIDADE VARCHAR2(40), VALOR NUMBER(12,2), ATIVO NUMBER(1))");
        exec("CREATE TABLE KALDO.TESTE_LOG (TEXTO VARCHAR2(100))");
        ui::setExceptionHandler([this](const std::exception& e) { erros.push_back(e.what()); });
    }
    // The handler captures this, so it is cleared before erros goes away.
    ~Base() override { ui::setExceptionHandler({}); }

    long long exec(const std::string& sql, data::Params p = {}) { return mem.exec(sql, std::move(p)); }
    data::ResultSet query(const std::string& sql, data::Params p = {}) { return mem.query(sql, std::move(p)); }
    long long count(const std::string& from) {
        return query("SELECT COUNT(*) FROM " + from).rows.at(0).at(0).integer();
    }
    std::string nome(int id) {
        auto r = query("SELECT NOME FROM KALDO.TESTE_CLIENTE WHERE ID = " + std::to_string(id));
        return r.rows.empty() ? "<none>" : r.rows[0][0].isNull() ? "" : r.rows[0][0].string();
    }
    void cliente(int id, const std::string& n, const std::string& cidade = "LINS", double valor = 0, int ativo = 1) {
        data::Params p;
        p["I"].value = id;
        p["N"].value = n;
        p["C"].value = cidade;
        p["V"].value = valor;
        p["A"].value = ativo;
        exec("INSERT INTO KALDO.TESTE_CLIENTE (ID, NOME, CIDADE, VALOR, ATIVO) VALUES (:I, :N, :C, :V, :A)", p);
        mem.connection().commit();   // rows the window finds already saved
    }
    void permissoes(bool noInsert, bool noUpdate, bool noDelete) {
        standin::setPermissions(mem.session(), noInsert, noUpdate, noDelete);
    }
    // The client query with cached updates, as a list window keeps it.
    void preparaClientes(data::Query& q, data::UpdateSql& upd) {
        q.sql = {"SELECT ID, NOME, CIDADE, VALOR FROM KALDO.TESTE_CLIENTE", "/* Clausula WHERE */",
                 "/* Clausula ORDER BY */", "ORDER BY ID"};
        // The row is found by its old key. VALOR is read by the query, but neither the update nor
        // the insert writes it.
        upd.modifySql = {"UPDATE KALDO.TESTE_CLIENTE SET NOME = :NOME, CIDADE = :CIDADE WHERE ID = :OLD_ID"};
        upd.insertSql = {"INSERT INTO KALDO.TESTE_CLIENTE (ID, NOME, CIDADE) VALUES (:ID, :NOME, :CIDADE)"};
        upd.deleteSql = {"DELETE FROM KALDO.TESTE_CLIENTE WHERE ID = :OLD_ID"};
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
    }

    // Declared first because vigia is built from its connection; it is therefore also destroyed
    // last.
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    std::vector<std::string> erros;
};
