#pragma once
// The demo's billed invoices on a fresh in-memory stand-in (load list 1021: titles of bank
// 237 on the homologated account 2371), real PDFs drawn offscreen into the fixture's own
// temporary folder, and the desktop's open and print actions recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"
#include "receivables/U_EdocImpressaoBoleto.h"

class BoletoDemo : public ::testing::Test {
protected:
    void TearDown() override { vigia.confere("no fim do teste"); }
    BoletoDemo();
    ~BoletoDemo() override;

    // Rows the test writes are saved data.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    std::string valor(const std::string& sql);
    // The titles of an invoice, in key order.
    std::vector<long long> titulos(long long notaSaida);
    // The engine with key 9 holding the invoice.
    TF_eDocImpressaoBoleto& motor(long long notaSaida);

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    std::filesystem::path pasta;
    std::vector<std::vector<std::string>> acoes;   // open/print actions of the desktop
    TF_eDocImpressaoBoleto* engine = nullptr;

private:
    std::string tmpdirAntigo_;
};
