/*
 * Builds the setting for the title tests and takes it down again. The constructor attaches the
 * database, fixes user and clock, loads the register rows and creates the global search window. A
 * test then writes its rows with titulo and opens the list through cria, mostra or naChave, which
 * keep it in lista; campo and janela go through that pointer and need one of them called first.
 * The destructor releases only the list held at the end, so a test that opens a second one
 * releases the first and clears lista itself.
 */
#pragma once
// A fresh in-memory stand-in with one company, its currency, two title species, a revenue
// accounting item, two clients (one inactive), a bank with two accounts, the clerk RECEBEDOR,
// the scripted driver, and a helper that writes receivable titles as the plant left them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "database/StandIn.h"
#include "tests/receivables/CadastroReceber.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

class Receber : public ::testing::Test {
protected:
    // This runs before the destructor, so the check is made while the list and the connection
    // still exist.
    void TearDown() override { vigia.confere("no fim do teste"); }
    Receber() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("RECEBEDOR", 7);
        // 10.5 / 24 of a day is 10:30 in the morning. The database session and the program's clock
        // get the same moment, so dates from either side agree.
        mem.session().setSysdate(data::Value(hoje.addDays(10.5 / 24)));
        rtl::setNow(hoje.addDays(10.5 / 24));
        for (const char* sql : cadastroReceber())
            exec(sql);
        F_PesquisaGlobal = new TF_PesquisaGlobal(nullptr);
        // Boxes with only an OK are answered by themselves; questions still need an answer from
        // the test.
        ui.acknowledgeOkBoxes();
    }
    // The search window is a global, so its pointer is cleared after the release, and the real
    // clock comes back for the tests that follow.
    ~Receber() override {
        if (lista) lista->release();
        F_PesquisaGlobal->release();
        F_PesquisaGlobal = nullptr;
        rtl::clearNow();
    }

    // The commit follows at once, so a later rollback in the code under test cannot take these
    // rows back.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    // Gives the first column of the first row. No row and a null column both come back as a null
    // value.
    data::Value valor(const std::string& sql) {
        auto r = mem.query(sql);
        return r.rows.empty() ? data::Value() : r.rows[0][0];
    }
    static data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v) {
        data::Params p;
        for (auto& [k, x] : v) p[k].value = x;
        return p;
    }

    // Tests name the fields they change, and the language wants them in the order declared here.
    // Only chave has no default. An empty optional, or a null situacao, is stored as NULL.
    struct Titulo {
        int chave;
        const char* numero = "100";
        double valor = 1000;
        std::optional<int> cliente = 10;
        rtl::DateTime vencimento = rtl::DateTime::encode(2024, 6, 20);
        const char* origem = "D";
        const char* situacao = "P";
        std::optional<rtl::DateTime> baixa = std::nullopt;
        std::optional<int> banco = std::nullopt;
        std::optional<int> conta = std::nullopt;
        int manual = 1;
    };
    void titulo(const Titulo& t) {
        auto opcional = [](const std::optional<int>& v) { return v ? data::Value(*v) : data::Value(); };
        // The due date fills the original due date too, and :em serves both issue and creation:
        // five days before 12/06/2024, so 07/06/2024. The default due date, 20/06/2024, is eight
        // days ahead.
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, CODIGO_CLIENTE, "
             "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, DATA_EMISSAO, ORIGEM, SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPRESA, "
             "CODIGO_EMPRESA_LOCAL, CODIGO_EMPENHO, CODIGO_INDICE, SITUACAO_APROVACAO, USUARIO_CRIACAO, DATA_CRIACAO, "
             "DATA_BAIXA, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, MANUAL) "
             "VALUES (:k, :n, :v, :c, :venc, :venc, :em, :o, 1, 1, 1, 310, 1, :s, 'RECEBEDOR', :em, :b, :banco, :conta, "
             ":manual)",
             binds({{"k", t.chave},
                    {"n", t.numero},
                    {"v", t.valor},
                    {"c", opcional(t.cliente)},
                    {"venc", t.vencimento},
                    {"em", hoje.addDays(-5)},
                    {"o", t.origem},
                    {"s", t.situacao ? data::Value(std::string(t.situacao)) : data::Value()},
                    {"b", t.baixa ? data::Value(*t.baixa) : data::Value()},
                    {"banco", opcional(t.banco)},
                    {"conta", opcional(t.conta)},
                    {"manual", t.manual}}));
    }

    // The list created (not shown) or shown.
    TF_Titulo_Receber_Novo& cria() {
        lista = new TF_Titulo_Receber_Novo(nullptr);
        return *lista;
    }
    TF_Titulo_Receber_Novo& mostra() {
        cria();
        lista->show();
        return *lista;
    }
    // The list not shown on one title, as the settlement and billing windows use it.
    TF_Titulo_Receber_Novo& naChave(int chave) {
        cria();
        data::Query& q = *lista->Q_Titulo_Receber;
        q.paramByName("EMPRESA").setValue(data::Value(1));
        q.paramByName("CHAVE").setValue(data::Value(chave));
        // All three state filters are on, so the title is found whether open, settled or overdue.
        // A key without a row, such as 0, opens the query empty.
        for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.paramByName(p).setValue(data::Value(std::string("S")));
        q.open();
        return *lista;
    }
    TF_Titulo_Receber_Novo_Detalhe& janela() { return *lista->F_Titulo_Receber_Novo_Detalhe; }
    data::Field& campo(const char* nome) { return lista->Q_Titulo_Receber->fieldByName(nome); }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    // Built from the connection of mem, so it must be declared after it.
    VigiaEscrita vigia{mem.connection()};
    const rtl::DateTime hoje = rtl::DateTime::encode(2024, 6, 12);   // a Wednesday
    TF_Titulo_Receber_Novo* lista = nullptr;
};
