#pragma once
// A fresh in-memory stand-in reached as "Data_Base" with company 1 as the session's, its
// e-document manager settings pointing at a stand-in server that answers the taxpayer
// registry, the scripted driver, and helpers for clients, orders and load lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/StandIn.h"
#include "integrations/testing/CadastroStandin.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/ScriptedDriver.h"

class Integracoes : public ::testing::Test {
protected:
    static data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v) {
        data::Params p;
        for (auto& [k, x] : v) p[k].value = x;
        return p;
    }

    Integracoes() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("FATURISTA", 7);
        rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 10, 31));
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, 'FRIGORIFICO UM', "
             "'11222333000181')");
        exec("INSERT INTO KALDO_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO, "
             "EDOC_SENHA) VALUES (1, '127.0.0.1', :porta, 'MATRIZ', 'gerente', 's3nh@')",
             binds({{"porta", servidor.port()}}));
        mem.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    }
    ~Integracoes() override { rtl::clearNow(); }

    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    std::vector<std::vector<std::string>> linhas(const std::string& sql) {
        std::vector<std::vector<std::string>> r;
        for (auto& row : mem.query(sql).rows) {
            r.emplace_back();
            for (auto& v : row) r.back().push_back(data::valueAsString(v));
        }
        return r;
    }
    std::string valor(const std::string& sql) {
        auto r = mem.query(sql);
        return r.rows.empty() ? std::string("<nenhuma>") : data::valueAsString(r.rows[0][0]);
    }
    void cliente(int codigo, const char* cgc, const char* uf = "SP", const char* tipo = "J", const char* ie = "") {
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA, "
             "INSCRICAO_ESTADUAL) VALUES (:c, :r, :f, :cgc, :uf, :t, :ie)",
             binds({{"c", codigo}, {"r", "CLIENTE " + std::to_string(codigo)}, {"f", "FANTASIA " + std::to_string(codigo)},
                    {"cgc", cgc}, {"uf", uf}, {"t", tipo}, {"ie", ie}}));
    }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    net::testing::StandinServer servidor;
    integrations::testing::CadastroStandin cadastro{servidor, "gerente", "s3nh@"};
};
