#pragma once
// The purchase invoices' world in a test: a fresh in-memory stand-in reached as
// "Data_Base", one company with its supplier, category and document models, the scripted
// driver, and the browser created (and shown when asked) on that company.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "database/StandIn.h"
#include "platform/net/testing/StandinServer.h"
#include "platform/data/Database.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"
#include "purchases/JanelaNotaEntrada.h"
#include "purchases/U_Nota_Entrada_Novo.h"

// A purchase-invoice window as the checks read it, with settable state.
struct JanelaTeste : JanelaNotaEntrada {
    bool mostrando = false, reabrindo = false, chaveHabilitada = true, validarEmissao = false;
    int produtorRural = 0, contrato = 0;
    std::string erroSefaz;
    int novos = 0, alterados = 0, focoChave = 0;
    bool Mostrando() const override { return mostrando; }
    bool Reabrindo() const override { return reabrindo; }
    bool ChaveAcessoHabilitada() const override { return chaveHabilitada; }
    bool validar_emissao_compra() const override { return validarEmissao; }
    int vNFE_Produtor_Rural() const override { return produtorRural; }
    int contrato_despesa() const override { return contrato; }
    std::string ErroChaveAcessoSefaz() const override { return erroSefaz; }
    void NovoRegistro(data::Query&) override { ++novos; }
    void AlteraRegistro(data::Query&) override { ++alterados; }
    void FocaChaveAcesso() override { ++focoChave; }
};

class Compras : public ::testing::Test {
protected:
    void TearDown() override { vigia.confere("no fim do teste"); }
    Compras();
    ~Compras() override;

    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    static data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v);
    // The first column of the first row, as text ("" for null or no row).
    std::string texto(const std::string& sql, data::Params p = {});

    // A purchase invoice of the supplier 501 in category 1 (model 55 unless given).
    void nota(int sequencial, int numero, const std::string& situacao, const std::string& entrada = "2024-06-10",
              const std::string& extra = {}, const std::string& extraValores = {});
    // The browser on company 1, created (and FormShow run when `mostra`).
    TF_Nota_Entrada_Novo& browser(bool mostra = true);
    // A new invoice in the record, filled to pass every check, not yet posted.
    void novaNotaValida(int numero = 777);
    // A new own invoice of the return category 2 for the client 201 (created here), not yet posted.
    data::Query& novaDevolucaoPropria();
    // Posts the record; true when the post went through (refusals abort silently).
    bool grava();

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    std::unique_ptr<JanelaTeste> janelaDona = std::make_unique<JanelaTeste>();
    JanelaTeste* janela = janelaDona.get();
    std::unique_ptr<TF_Nota_Entrada_Novo> b;
    std::string tmp;
};

// A valid 44-digit access key of company CNPJ 11222333000181 (digits 7..20), SP (35),
// June 2024, model 55, series 1, number `numero`.
std::string chaveNFe(int numero, const std::string& cnpj = "11222333000181", int modelo = 55);

// Minimal processed documents of a key, issued by `cnpj` to company 1.
std::string xmlNFe(const std::string& chave, const std::string& cnpj, const std::string& versao = "4.00");
std::string xmlCTe(const std::string& chave, const std::string& cnpj, const std::string& versao = "3.00");

// Received documents with the manifestation services of a stand-in tax authority and
// e-document manager on 127.0.0.1.

class Recebidos : public Compras {
protected:
    Recebidos();
    // A received document of company 1 (no manifestation, XML per `xml`).
    void recebido(int id, const std::string& chave, const std::string& especie = "NFE", bool xml = true,
                  const std::string& situacao = "AUTORIZADA");
    // The browser shown on "Importação XML".
    TF_Nota_Entrada_Novo& naImportacao();
    // Ticks the rows of these ids (posting each).
    void marca(std::initializer_list<int> ids);
    std::vector<std::string> log();
    bool logContem(const std::string& parte);
    // The tax authority answers every event with this status and reason.
    void sefazResponde(const std::string& cStat, const std::string& motivo);

    net::testing::StandinServer sefaz;
    net::testing::StandinServer manager;
};
