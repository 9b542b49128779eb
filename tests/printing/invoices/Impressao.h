#pragma once
// Fixture of the invoice print tests: the in-memory stand-in with the objects the
// routines read, the billed-invoice window's queries on test tables, a scripted
// set-up dialog, a port that writes to a file, and page files for golden tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"
#include "printing/invoices/NotaFaturada.h"
#include "tests/printing/support/Suporte.h"

namespace teste {

struct Nota {
    long long seq = 1;
    long long numero = 0;        // 0: not numbered yet
    int empresa = 1;
    long long pedido = 0;        // 0: same as seq
    std::string situacao = "F";
    std::string especie = "NF";
    std::string tipoPessoa = "J";
    std::string cgc = "12345678000195";
    std::string nome = "FRIGORIFICO BOM CORTE LTDA";
    double frete = 0;
    int validaSuframa = 0;
    std::string suframa{};
    std::string categoria = "1";
};

struct Item {
    long long codigo = 0;        // 0: a text row
    std::string descricao{};
    double peso = 0, unitario = 0, total = 0, aliquota = 12;
    std::string observacao{};      // body text of a text row
    double descontoSuframa = 0;
    int tipoFrete = 1;
    double quantidade = 1;
    std::string unidadeFaturamento{};
};

class Impressao : public ::testing::Test {
protected:
    void TearDown() override { vigia.confere("no fim do teste"); }
    Impressao();

    // Rows a test prepares are committed, as another workstation's would be.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    data::ResultSet query(const std::string& sql, data::Params p = {}) { return mem.query(sql, std::move(p)); }
    data::Value valor(const std::string& sql) { return query(sql).rows.at(0).at(0); }

    void criaSeFalta(const std::string& ddl);
    void insere(const Nota& n);
    void itens(long long seq, const std::vector<Item>& itens);
    void observacao(long long seq, const std::string& texto);
    void titulo(long long id, long long pedido, long long seq, const std::string& numero, const char* vencimento,
                double valor);
    void seleciona(std::vector<long long> seqs);   // key 0 and the window's cursor on the first

    // Runs the routine through its exported entry point, as the window does.
    void imprime(void (*entrada)(void*));

    // The set-up dialog's answer for the next jobs.
    void setupConfirma(bool preview = false) { suporte::setupConfirma(preview); }
    void setupCancela() { suporte::setupCancela(); }

    // Pages of every job, as text with fonts, compared with (or written to) the golden file.
    void confereGolden(const print::MatrixPrinter& p, const std::string& nome);

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    printing::NotaFaturada janela;
    printing::NotaFaturada* F_Nota_Faturada = &janela;
    suporte::PortaDeTeste porta{"porta_nota"};
};

using suporte::binds;
using suporte::leArquivo;
using suporte::paginas;

} // namespace teste
