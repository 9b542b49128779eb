// The host's demo database, its session hand-off, and one run of the host program offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "database/StandIn.h"
#include "host/Seed.h"
#include "platform/data/Field.h"
#include "platform/files/Settings.h"
#include "platform/print/Output.h"
#include "platform/sqlite/Sqlite.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::vector<std::string>> linhas(standin::MemoryDatabase& m, const std::string& sql) {
    std::vector<std::vector<std::string>> r;
    for (auto& row : m.query(sql).rows) {
        r.emplace_back();
        for (auto& v : row) r.back().push_back(data::valueAsString(v));
    }
    return r;
}

TEST(Host, HandOffRowsComeInOrderAndCarryNoPassword) {
    auto m = standin::memoryDatabase();
    host::escreveHandOff(m.connection(), {2, 7, "/dados/demo.db", "DEMO"});
    EXPECT_EQ(linhas(m, "SELECT NAME, C_VALUE, N_VALUE FROM KALDO.KALDO_SESSION ORDER BY N_VALUE"),
              (std::vector<std::vector<std::string>>{{"*BDE*LANGUAGE", "2", "1"},
                                                     {"*BDE*DEFAULT COMPANY", "7", "2"},
                                                     {"*BDE*SERVER NAME", "/dados/demo.db", "3"},
                                                     {"*BDE*USER NAME", "DEMO", "4"}}));
}

TEST(Host, DemoDataIsSeededOnceWithLoadListsInEveryState) {
    auto m = standin::memoryDatabase();
    host::completaStandIn(m.connection());
    host::completaStandIn(m.connection());   // a second start finds everything in place
    EXPECT_TRUE(host::semeiaDemo(m.connection()));
    EXPECT_FALSE(host::semeiaDemo(m.connection()));
    EXPECT_EQ(linhas(m, "SELECT COUNT(*) FROM KALDO_FIN.CLIENTE")[0][0], "3");
    EXPECT_EQ(linhas(m, "SELECT COUNT(*) FROM KALDO_RH.FUNCIONARIO")[0][0], "2");
    EXPECT_EQ(linhas(m, "SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO")[0][0], "15");
    // pending (no seal), released for billing, billed
    EXPECT_EQ(linhas(m, "SELECT R.SEQUENCIAL_ROMANEIO, NVL(R.NUMERO_LACRE, '-'), COUNT(P.DATA_FATURAMENTO) "
                        "FROM KALDO_VEN.ROMANEIO R JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO "
                        "GROUP BY R.SEQUENCIAL_ROMANEIO, R.NUMERO_LACRE ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1", "-", "0"}, {"2", "000123", "0"}, {"3", "000124", "1"},
                                                     {"4", "000125", "1"}}));
    EXPECT_EQ(linhas(m, "SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA")[0][0], "2");
}

TEST(Host, DemoInvoiceIsSeededOnceAndReadThroughThePrintViews) {
    auto m = standin::memoryDatabase();
    host::completaStandIn(m.connection());
    host::semeiaNotaDemo(m.connection());   // nothing to complete before the demo rows
    ASSERT_TRUE(host::semeiaDemo(m.connection()));
    host::semeiaNotaDemo(m.connection());
    host::semeiaNotaDemo(m.connection());
    EXPECT_EQ(linhas(m, "SELECT NOTA_SAIDA, NOME_CLIENTE, CGC_CLIENTE, CIDADE_CLIENTE, NUMERO_PEDIDO, TOTAL_PRODUTOS "
                        "FROM KALDO_MAT.NOTA_SAIDA N JOIN KALDO_MAT.IMPRESSAO_CABECALHO_NOTA C "
                        "ON C.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA WHERE N.SEQUENCIAL_NOTA_SAIDA = 1"),
              (std::vector<std::vector<std::string>>{
                  {"1201", "Casa de Carnes Pampa", "60701190000104", "PORTO ALEGRE", "5003", "28097"}}));
    EXPECT_EQ(linhas(m, "SELECT CODIGO_PRODUTO, PESO_LIQUIDO, TOTAL_ITEM FROM KALDO_MAT.IMPRESSAO_ITEM_NOTA "
                        "WHERE SEQUENCIAL_NOTA_SAIDA = 1 ORDER BY ORDEM"),
              (std::vector<std::vector<std::string>>{{"1001", "130", "2925"}, {"1002", "230", "5405"},
                                                     {"2001", "330", "19767"}}));
    // Two titles of half the value, linked to the invoice and its order, once.
    EXPECT_EQ(linhas(m, "SELECT T.NUMERO_TITULO, T.VALOR, R.SEQUENCIAL_PEDIDO FROM KALDO_FIN.TITULO_RECEBER T "
                        "JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
                        "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_NOTA_SAIDA = 1 ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"PROV-1", "14048,5", "3"}, {"PROV-2", "14048,5", "3"}}));
    EXPECT_EQ(linhas(m, "SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1")[0][0],
              "1200");
}

#ifdef BRENVO_HOST_PATH
// The host program run offscreen with its own configuration and output folders.
class HostProgram : public ::testing::Test {
protected:
    HostProgram() {
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
    }
    ~HostProgram() override { fs::remove_all(dir); }

    int roda(const std::string& args) {
        // Leaks of the desktop's font libraries are known and suppressed, as in the whole test run.
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                          "LSAN_OPTIONS=suppressions='" BRENVO_LSAN_SUPP "' XDG_CONFIG_HOME='" +
                          (dir / "config").string() + "' '" BRENVO_HOST_PATH "' --db '" + (dir / "demo.db").string() +
                          "' --out '" + (dir / "out").string() + "' " + args + " > '" + (dir / "log.txt").string() +
                          "' 2>&1";
        int rc = std::system(cmd.c_str());
        log = le(dir / "log.txt");
        return rc;
    }
    static std::string le(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), {});
    }

    fs::path dir = fs::temp_directory_path() / ("brenvo-host-" + std::to_string(getpid()));
    std::string log;
};

TEST_F(HostProgram, PrintsTheDemoInvoiceToFilesWithoutAPrinter) {
    ASSERT_EQ(roda("--print ex_ImpressaoNotaSaidaQuistal"), 0) << log;
    // The printer port's bytes, the pages as text and as PDF.
    std::string prn = le(dir / "out" / "impressao-LPT1.prn");
    std::string txt = le(dir / "out" / "nota-demo.txt");
    for (const std::string* s : {&prn, &txt}) {
        EXPECT_NE(s->find("001201"), std::string::npos) << *s;
        EXPECT_NE(s->find("Casa de Carnes Pampa"), std::string::npos) << *s;
        EXPECT_NE(s->find("1201-2"), std::string::npos) << *s;
    }
    EXPECT_EQ(le(dir / "out" / "nota-demo.pdf").rfind("%PDF", 0), 0u) << log;

    auto numeracao = [&] {
        auto c = sqlite::openFile((dir / "demo.db").string());
        data::Params p;
        data::ResultSet r;
        c->execute("SELECT N.NOTA_SAIDA, N.SITUACAO, S.SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA N, "
                   "KALDO_MAT.NOTA_SAIDA_SEQUENCIA S WHERE N.SEQUENCIAL_NOTA_SAIDA = 1 AND S.CODIGO_EMPRESA = 1",
                   p, &r);
        std::vector<std::string> v;
        for (auto& x : r.rows.at(0)) v.push_back(data::valueAsString(x));
        return v;
    };
    EXPECT_EQ(numeracao(), (std::vector<std::string>{"1201", "I", "1201"}));

    // A second run reprints the invoice with its number and takes no new one.
    ASSERT_EQ(roda("--print ex_ImpressaoNotaSaidaQuistal"), 0) << log;
    EXPECT_NE(le(dir / "out" / "nota-demo.txt").find("001201"), std::string::npos);
    EXPECT_EQ(numeracao(), (std::vector<std::string>{"1201", "I", "1201"}));
}

TEST_F(HostProgram, TakesPortsFromTheSettingsAndKeepsItsPasswordsThereForItsOwnerOnly) {
    const fs::path ini = dir / "config" / "Brenvo" / "registry.ini";
    files::Settings(ini).writeString(print::kPortSettings, "LPT1", "file:" + (dir / "lpt1.prn").string());
    ASSERT_EQ(roda("--print ex_ImpressaoNotaSaidaQuistal"), 0) << log;
    EXPECT_NE(le(dir / "lpt1.prn").find("Casa de Carnes Pampa"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(dir / "out" / "impressao-LPT1.prn"));

    EXPECT_EQ(fs::status(ini).permissions() & fs::perms::mask, fs::perms(0600));
    files::Settings s(ini);
    const std::string papel = s.readString(files::kInstallationKey, files::kRolePassword);
    EXPECT_GE(papel.size(), 16u);
    EXPECT_FALSE(s.readString(files::kInstallationKey, "DemoPassword").empty());
    EXPECT_EQ(log.find(papel), std::string::npos);
    // the database it created enables the role with that password only
    auto c = sqlite::openFile((dir / "demo.db").string());
    standin::installPackages(*sqlite::sessionOf(*c));
    data::Params p;
    EXPECT_NO_THROW(c->execute("SET ROLE KALDO_USER IDENTIFIED BY \"" + papel + "\"", p));
    EXPECT_THROW(c->execute("SET ROLE KALDO_USER IDENTIFIED BY \"" + papel + "x\"", p), data::DatabaseError);
    // a second start keeps it
    ASSERT_EQ(roda("--print ex_ImpressaoNotaSaidaQuistal"), 0) << log;
    EXPECT_EQ(files::Settings(ini).readString(files::kInstallationKey, files::kRolePassword), papel);
}

TEST(Host, RunsOffscreenAndWritesAPictureOfEachWindowShown) {
    fs::path dir = fs::temp_directory_path() / ("brenvo-host-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    // Leaks of the desktop's font libraries are known and suppressed, as in the whole test run.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                      "LSAN_OPTIONS=suppressions='" BRENVO_LSAN_SUPP "' XDG_CONFIG_HOME='" +
                      (dir / "config").string() + "' '" BRENVO_HOST_PATH "' --db '" + (dir / "demo.db").string() +
                      "' --out '" + (dir / "out").string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream log(dir / "log.txt");
    std::string texto((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(rc, 0) << texto;
    EXPECT_TRUE(fs::is_regular_file(dir / "out" / "01-TF_Faturamento.png")) << texto;
    EXPECT_TRUE(fs::is_regular_file(dir / "demo.db"));
    fs::remove_all(dir);
}
#endif

} // namespace
