#pragma once
// Fixture of the loose-invoice print tests: the in-memory stand-in with a company, a
// client, a carrier, products and their classifications, helpers that write loose
// invoices with items, titles and tax lines, the owner and the printer the host passes,
// a scripted set-up dialog and page files for golden tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"
#include "printing/loose/NotaAvulsa.h"
#include "tests/printing/support/Suporte.h"

namespace avulsa_teste {

struct Nota {
    long long seq = 1;
    long long numero = 1501;
    int empresa = 1;
    std::string situacao = "F";
    std::string origem = "M";
    int cliente = 1;                 // 1: "J" client of SP, 2: foreign client, 3: person
    long long transportadora = 1;    // 0: none
    std::string tipoFrete = "C";
    double frete = 0;
    double totalProdutos = 0, valorTotal = 0, despesas = 0, valorIpi = 0;
    std::string observacoesCorpo{};
    std::string observacoesAdicionais{};
    long long propriedade = 0;
};

struct Item {
    std::string produto = "101";
    std::string descricao = "PICANHA BOVINA RESFRIADA";
    double quantidade = 10, peso = 250.5, unitario = 39.9, total = 9994.95;
    std::string unidade = "KG";
    std::string cst = "000";
    double icms = 12;
    std::string tipo = "P";          // "S": a service
    double irrf = 0;
};

struct Titulo {
    std::string numero;
    std::string vencimento;          // dd/mm/yyyy
    double valor = 0;
};

class NotaAvulsaTeste : public ::testing::Test {
protected:
    void TearDown() override { vigia.confere("no fim do teste"); }
    NotaAvulsaTeste();

    // Rows a test prepares are committed, as another workstation's would be.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    data::Value valor(const std::string& sql) { return mem.query(sql).rows.at(0).at(0); }

    void insere(const Nota& n);
    void itens(long long seq, const std::vector<Item>& itens);
    void titulos(long long seq, const std::vector<Titulo>& titulos);
    // An ICMS tax line (type 1) of the invoice.
    void tributacao(long long seq, const std::string& natureza, double base, double aliquota, double imposto,
                    const std::string& observacoes);
    void seleciona(const std::vector<long long>& seqs);

    // Invoice 1: legal-entity client with a carrier, CIF freight, four items (one of 130
    // characters), six titles, body and additional observations, two tax lines and the
    // SIF line. Invoice 2: foreign client without a carrier, FOB freight, company without SIF.
    void duasNotas();
    std::string campo(const std::string& sql) { return data::valueAsString(valor(sql)); }

    void setupConfirma(bool preview = false) { suporte::setupConfirma(preview); }
    void setupCancela() { suporte::setupCancela(); }

    // `n` one-line products ("PICANHA 1" ...) of 100 each, and a service row.
    static std::vector<Item> produtos(int n)
    {
        std::vector<Item> v;
        for (int k = 1; k <= n; ++k)
            v.push_back({.produto = "101", .descricao = "PICANHA " + std::to_string(k), .quantidade = 1, .peso = 10,
                         .unitario = 10, .total = 100});
        return v;
    }
    static Item servico(const std::string& descricao, double total, double irrf = 0)
    {
        return {.produto = "", .descricao = descricao, .quantidade = 1, .peso = 0, .unitario = total, .total = total,
                .unidade = "UN", .tipo = "S", .irrf = irrf};
    }

    // Text of one page of the last job: its lines, trailing blanks cut.
    std::vector<std::string> pagina(int n = 1) const;
    void confereGolden(const std::string& nome);

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    ui::Component owner;
    print::MatrixPrinter printer;
    suporte::PortaDeTeste porta{"porta_avulsa"};
};

using suporte::paginas;

} // namespace avulsa_teste
