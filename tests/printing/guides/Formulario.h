#pragma once
// Fixture of the guide, duplicata and boleto print tests: the in-memory stand-in,
// a scripted set-up dialog, a port that writes to a file, and page files for
// golden tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"
#include "tests/printing/support/Suporte.h"

namespace teste {

class Formulario : public ::testing::Test {
protected:
    void TearDown() override { vigia.confere("no fim do teste"); }
    Formulario();

    // Rows a test prepares are committed, as another workstation's would be.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    data::ResultSet query(const std::string& sql, data::Params p = {}) { return mem.query(sql, std::move(p)); }
    data::Value valor(const std::string& sql) { return query(sql).rows.at(0).at(0); }

    // The set-up dialog's answer for the next jobs.
    void setupConfirma(bool preview = false) { suporte::setupConfirma(preview); }
    void setupCancela() { suporte::setupCancela(); }

    // Pages of every job, as text with fonts, compared with (or written to) the golden file.
    void confereGolden(const print::MatrixPrinter& p, const std::string& nome);

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    suporte::PortaDeTeste porta{"porta_guia"};
};

using suporte::binds;
using suporte::leArquivo;
using suporte::paginas;

} // namespace teste
