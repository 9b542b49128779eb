#pragma once
// Fixture of the certificate tests: the stand-in with a printed invoice of the plant,
// the certificate window shown on it, and page text for golden files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"
#include "printing/certificates/U_Rel_Certificado_Sanitario.h"
#include "tests/printing/support/Suporte.h"

namespace teste {

struct Produto {
    std::string codigo;
    std::string descricao;
    double quantidade = 1, peso = 1;
};

class Certificado : public ::testing::Test {
protected:
    void TearDown() override { vigia.confere("no fim do teste"); }
    Certificado();
    ~Certificado() override;

    // Rows a test prepares are committed, as another workstation's would be.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }

    // Products of the invoice (key 10, number 555): one item each, products with
    // certificate description and package kind.
    void produtos(const std::vector<Produto>& lista, int comestivel = 1);
    void configura(const std::string& certificado, const std::string& calculo = "");
    // Shows the window on the invoice, as the console does.
    void mostra();
    // Previews the chosen document; the job's pages as text.
    void visualiza(int tipo = 1);
    void confereGolden(const std::string& nome);
    // An inspection number of the installation's certificate settings.
    void sif(const std::string& nome, const std::string& valor);
    // Prints transit guide `nome` for `linhas` products with plate ABC1D23, observation
    // `obs` and, when given, the series; the pages.
    const std::vector<print::Page>& guia(const std::string& nome, int linhas, const std::string& obs,
                                         int comestivel = 1, const char* serie = nullptr);

    // The settings of a workstation of its own, removed with the test.
    std::string pastaConfiguracao, configuracaoAnterior;
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    TF_Rel_Nota_Avulsa_Certificado_Inspecao* janela = nullptr;
};

using suporte::paginas;
// n cuts of beef with rising weights and quantities.
std::vector<Produto> cortes(int n);
std::string texto(char c, int n);
// One line of a page, padded to its columns.
std::string linha(const print::Page& p, int l);
// `n` characters of a line from column `c`; empty where the line is shorter.
std::string em(const print::Page& p, int l, int c, int n);
// Whether a line has only blanks.
bool vazia(const print::Page& p, int l);

} // namespace teste
