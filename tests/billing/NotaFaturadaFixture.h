#pragma once
// The demo data of the billed invoices on a fresh in-memory stand-in, the billing window on
// one of its load lists and the billed-invoice window it created, printers writing files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "billing/U_Faturamento.h"
#include "billing/U_Nota_Faturada.h"
#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"

class NotaFaturadaDemo : public ::testing::Test {
protected:
    NotaFaturadaDemo();
    ~NotaFaturadaDemo() override;

    // Runs and commits a statement: the windows find the fixture's rows settled.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    data::ResultSet query(const std::string& sql, data::Params p = {}) { return mem.query(sql, std::move(p)); }
    std::string valor(const std::string& sql);
    static data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v);

    // The billing window of the load list's company, positioned on it, and the billed-invoice
    // window shown on it.
    TF_Nota_Faturada& abre(int romaneio);
    // Selects every invoice of the list (the cursor on the first).
    void selecionaTodas();
    // The demo lists' invoices still without a number get one, as their print would give them.
    void numeraNotas() {
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET NOTA_SAIDA = 1000 + MOD(SEQUENCIAL_NOTA_SAIDA, 1000) "
             "WHERE NOTA_SAIDA IS NULL AND SEQUENCIAL_ROMANEIO IN (1021, 2001)");
    }
    // Every line printed since limpaImpressoras by the window's printers, and the printer-port
    // files, as text; blank lines left out.
    std::string impresso() const;
    void limpaImpressoras();
    std::vector<const print::MatrixPrinter*> impressoras() const;

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    std::filesystem::path pasta;
    TF_Faturamento* faturamento = nullptr;
    VigiaEscrita vigia{mem.connection()};

private:
    std::vector<size_t> trabalhos_;
};
