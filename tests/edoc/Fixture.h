#pragma once
// The console's world in a test: a fresh in-memory stand-in reached as "Data_Base", a
// company that issues NF-e through a stand-in manager on 127.0.0.1, the scripted driver,
// and helpers that bill an outgoing invoice into an NF-e in typing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/StandIn.h"
#include "edoc/U_eDoc.h"
#include "edoc/testing/ManagerStandin.h"
#include "platform/data/Database.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"

// Compares a written text with the golden file beside the tests (tests/edoc/golden);
// BRENVO_UPDATE_GOLDEN rewrites it.
void confereGolden(const std::string& texto, const std::string& nome);
// The whole file as bytes ("" when it does not exist).
std::string lerArquivo(const std::string& caminho);

class Edoc : public ::testing::Test {
protected:
    Edoc();
    // The same world on another database: the test's rows through `dados`, the windows on
    // `janelas` ("Data_Base"), a session of that database.
    Edoc(data::Connection& dados, std::unique_ptr<data::Connection> janelas);
    ~Edoc() override;

    // Rows the test writes are saved data, as another clerk or the plant left them.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = dados_->execute(sql, p);
        dados_->commit();
        return n;
    }
    data::ResultSet query(const std::string& sql, data::Params p = {}) {
        data::ResultSet r;
        dados_->execute(sql, p, &r);
        return r;
    }
    void TearDown() override { vigia.confere("no fim do teste"); }
    static data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v);
    // The first column of the first row, as text ("" for null or no row).
    std::string texto(const std::string& sql, data::Params p = {});

    // A billed load list with one invoice per order and its NF-e in typing ("D");
    // returns the NF-e ids in order. Orders are numbered romaneio * 10 + 1, 2, ...
    std::vector<std::int64_t> romaneioFaturado(int romaneio, int notas, int cliente = 201);
    std::string situacao(std::int64_t idNota);
    // The note authorised at the manager and in the database (protocol and date).
    void autoriza(std::int64_t idNota);
    // The lines of the log that contain the text.
    bool mensagemContem(const std::string& parte);

    // The console created on this company; kept until the test ends.
    TF_eDoc& console();
    // Opens the console on the load lists and runs `acao` while it is shown.
    void abreRomaneio(std::vector<int> romaneios, std::function<void(TF_eDoc&)> acao);
    // The progress log's lines.
    std::vector<std::string> log();
    bool logContem(const std::string& parte);
    static bool contem(const std::vector<std::string>& linhas, const std::string& parte);

    // What a console session left: its log before it closed and the messages shown.
    struct Sessao {
        std::vector<std::string> log, mensagens;
    };
    // Opens the console with `abre` (abreRomaneio, abreCTe, ...) and runs `passos` while it is shown.
    Sessao sessao(const std::function<void(std::function<void(TF_eDoc&)>)>& abre, std::function<void(TF_eDoc&)> passos);
    // Requests the stand-in manager received on a path.
    int pedidos(const char* metodo, const std::string& caminho);

    // A laid-out document as text: each element's kind, place, size, band and text, with
    // today's date written as dd/mm/aaaa.
    static std::string paginas(const report::Document& d);

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    edoc::testing::ManagerStandin manager{{"11222333000181", "MATRIZ", "faturista", "s3cr3t-edoc"}};
    TF_eDoc* w = nullptr;

private:
    void inicia(std::unique_ptr<data::Connection> janelas, dialect::Session& sessao);
    data::Connection* dados_ = nullptr;
};
