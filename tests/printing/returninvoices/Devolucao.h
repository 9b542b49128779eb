#pragma once
// Fixture of the return-invoice print tests: the in-memory stand-in with a client, a
// carrier, products and their ICMS group, returns with their outgoing invoices and items,
// the return window, a scripted set-up dialog and golden page files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"
#include "printing/returninvoices/JanelaDevolucao.h"
#include "tests/printing/support/Suporte.h"

namespace teste {

struct Retorno {
    long long id = 1;
    long long numero = 4711;      // entry-invoice number
    int empresa = 1;
    std::string situacao = "P";
    long long cliente = 1;
    std::string observacoes{};
    long long transportadora = 1; // 0: none
};

struct ItemRetorno {
    long long produto = 1;        // SEQUENCIAL_PRODUTO (1 to 3)
    double quantidade = 1, peso = 0, unitario = 0;
};

class Devolucao : public ::testing::Test {
protected:
    void TearDown() override { vigia.confere("no fim do teste"); }
    Devolucao();

    // Rows a test prepares are committed, as another workstation's would be.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    data::ResultSet query(const std::string& sql, data::Params p = {}) { return mem.query(sql, std::move(p)); }
    data::Value valor(const std::string& sql) { return query(sql).rows.at(0).at(0); }

    void insere(const Retorno& r);
    // An outgoing invoice `seq` referred to by return `id`, with its returned items.
    void notaReferida(long long id, long long seq, long long numero, const std::vector<ItemRetorno>& itens);
    void desconto(long long seq, const std::string& tipo, double percentual, double valor);
    // Key 0 and the window's current return on the first.
    void seleciona(std::vector<long long> ids);

    void imprime(void (*entrada)(void*, void*)) { entrada(&janela, &impressora); }

    void setupConfirma(bool preview = false) { suporte::setupConfirma(preview); }
    void setupCancela() { suporte::setupCancela(); }

    std::string situacao(long long id);
    void confereGolden(const std::string& nome);
    // Text of a page line (1-based) of the last job.
    std::string linha(int pagina, int linha);

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    printing::JanelaDevolucao janela;
    print::MatrixPrinter impressora;

    suporte::PortaDeTeste porta{"porta_devolucao"};

private:
    long long proximoItem = 1;
};

using suporte::binds;
using suporte::leArquivo;
using suporte::paginas;

} // namespace teste
