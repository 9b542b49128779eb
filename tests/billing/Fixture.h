/*
 * Gives each billing test its own in-memory database, seeded with two companies, billing
 * parameters for the first and one order category. The Database object is attached to that same
 * store, so rows written by the helpers are what code going through "Data_Base" finds. Setup
 * writes pass through one method that commits at once, while reads go straight to the store. The
 * clock is fixed and the write watcher is consulted at teardown.
 */
#pragma once
// A fresh in-memory stand-in reached as "Data_Base", a known user and the scripted
// driver, with short helpers that write load lists, orders and invoices.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"

class Faturamento : public ::testing::Test {
protected:
    Faturamento()
    {
        // The members are already built when this body runs, so the inserts below can use exec,
        // but the attachment and session settings come first.
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("FATURISTA", 7);
        // Sysdate is pinned to 12 June 2024, the day romaneio and nota also use by default, so
        // same-day rules give repeatable results.
        mem.session().setSysdate(data::Value(rtl::DateTime::encode(2024, 6, 12, 10, 30)));
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE, CGC) "
             "VALUES (1, 'FRIGORIFICO UM', 'FRIG', '11.222.333/0001-81')");
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE, CGC) "
             "VALUES (2, 'FRIGORIFICO DOIS', 'FRIG', '22.333.444/0001-81')");
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
        exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) VALUES (1, 'VENDA')");
    }

    // Rows the test writes are saved data, as another clerk or the plant left them.
    long long exec(const std::string& sql, data::Params p = {}) {
        // A statement that throws skips the commit. The commit covers whatever is pending on this
        // connection, not just this statement.
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    data::ResultSet query(const std::string& sql, data::Params p = {}) { return mem.query(sql, std::move(p)); }
    // A derived fixture that overrides this must call it, or the watcher is not consulted.
    void TearDown() override { vigia.confere("no fim do teste"); }

    static data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v)
    {
        data::Params p;
        for (auto& [k, x] : v) p[k].value = x;
        return p;
    }

    // seq has no default and should be named in each use; designated initialisers must follow the
    // order of the fields here.
    struct Rom {
        int seq;
        rtl::DateTime data = rtl::DateTime::encode(2024, 6, 12, 8, 0);
        int empresa = 1;
        const char* placa = nullptr;
        const char* uf = nullptr;
        const char* lacre = nullptr;
        int modalidade = 0;
        int mestre = 0;
        const char* liberadoPor = nullptr;
        int transportadora = 0;
    };
    void romaneio(const Rom& r)
    {
        // A null pointer becomes an empty Value, not an empty text. Zero in mestre or
        // transportadora is treated alike, but modalidade 0 is written as 0.
        auto texto = [](const char* s) { return s ? data::Value(s) : data::Value(); };
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, PLACA_VEICULO, "
             "UF_PLACA, NUMERO_LACRE, CODIGO_MODALIDADE_FRETE, SEQUENCIAL_ROMANEIO_MESTRE, USUARIO_LIBERACAO_FATURAMENTO, "
             "SEQUENCIAL_TRANSPORTADORA, EXPEDIDO) VALUES (:s, :e, :d, 'A', :p, :u, :l, :m, :me, :lib, :t, 1)",
             binds({{"s", r.seq},
                    {"e", r.empresa},
                    {"d", r.data},
                    {"p", texto(r.placa)},
                    {"u", texto(r.uf)},
                    {"l", texto(r.lacre)},
                    {"m", r.modalidade},
                    {"me", r.mestre ? data::Value(r.mestre) : data::Value()},
                    {"lib", texto(r.liberadoPor)},
                    {"t", r.transportadora ? data::Value(r.transportadora) : data::Value()}}));
    }
    // An order of the list with one item left to bill (quantidade = its QUANTIDADE_FATURAR).
    void pedido(int seq, int romaneio, const char* situacao, double quantidade = 10, int reentrega = 0)
    {
        // One number serves as order key, order number and item key: pedido(101, ...) also creates
        // item 101, so extra items need other keys.
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
             "SITUACAO, SEQUENCIAL_CATEGORIA_PEDIDO, REENTREGA, EXPEDIDO) VALUES (:s, :s, 1, :r, :sit, 1, :re, 1)",
             binds({{"s", seq}, {"r", romaneio}, {"sit", situacao}, {"re", reentrega}}));
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "QUANTIDADE, QUANTIDADE_FATURAR) VALUES (:s, :s, 1, :q, :q)",
             binds({{"s", seq}, {"q", quantidade}}));
    }
    void nota(int seq, int pedido, const char* situacao, rtl::DateTime saida = rtl::DateTime::encode(2024, 6, 12))
    {
        // The list is looked up through the order, so the order must exist first; otherwise the
        // invoice gets a null list.
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
             "SITUACAO, DATA_SAIDA, SEQUENCIAL_ROMANEIO, ORIGEM) VALUES (:s, :s, :p, 1, :sit, :d, "
             "(SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p), 'A')",
             binds({{"s", seq}, {"p", pedido}, {"sit", situacao}, {"d", saida}}));
    }

    // Declaration order matters: vigia takes mem's connection in its initialiser, so mem must be
    // built before it and destroyed after it.
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
};
