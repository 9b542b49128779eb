// The host's demo database, its session hand-off, and one run of the host program offscreen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <thread>

#include "bench/billing/PlantYear.h"
#include "database/StandIn.h"
#include "host/Base.h"
#include "host/Ligacoes.h"
#include "host/Registro.h"
#include "platform/data/Links.h"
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

// The workstation's links: one whose address carries a password, or whose name a statement
// cannot write after "@", is left out and named; the others lead where the settings say.
TEST(Host, LinksWithAPasswordInTheAddressOrABadNameAreLeftOut) {
    const fs::path pasta = fs::temp_directory_path() / ("brenvo-ligacoes-" + std::to_string(::getpid()));
    fs::create_directories(pasta);
    const char* antes = std::getenv("XDG_CONFIG_HOME");
    const std::string anterior = antes ? antes : "";
    ::setenv("XDG_CONFIG_HOME", pasta.c_str(), 1);
    files::Settings().writeString(files::kDatabaseLinksKey, "MASTER", "/srv/brenvo/matriz.db");
    files::Settings().writeString(files::kDatabaseLinksKey, "FILIAL", "postgresql://elo:segredo@filial:5432/brenvo");
    files::Settings().writeString(files::kDatabaseLinksKey, "UNI-2", "/srv/uni2.db");
    data::clearDatabaseLinks();
    const auto recusadas = host::configuraLigacoes();
    ASSERT_EQ(recusadas.size(), 2u);
    EXPECT_NE(recusadas[0].find("FILIAL"), std::string::npos);
    EXPECT_EQ(recusadas[0].find("segredo"), std::string::npos) << recusadas[0];
    EXPECT_NE(recusadas[1].find("UNI-2"), std::string::npos);
    ASSERT_TRUE(data::databaseLink("master"));
    EXPECT_EQ(data::databaseLink("MASTER")->address, "/srv/brenvo/matriz.db");
    EXPECT_FALSE(data::databaseLink("FILIAL"));
    data::clearDatabaseLinks();
    if (antes) ::setenv("XDG_CONFIG_HOME", anterior.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(pasta);
}

// A password never travels in the server's address, and an address is printed without one.
TEST(Host, AServerAddressWithAPasswordIsRefusedAndPrintedWithoutIt) {
    struct Caso {
        const char *endereco, *impresso;
    } casos[] = {
        {"postgresql://demo@127.0.0.1:5432/kaldo", nullptr},
        {"postgresql://demo:segredo@127.0.0.1:5432/kaldo", "postgresql://demo:***@127.0.0.1:5432/kaldo"},
        {"postgresql://demo@127.0.0.1:5432/kaldo?password=segredo", "postgresql://demo@127.0.0.1:5432/kaldo?password=***"},
        {"postgres://127.0.0.1/kaldo?user=demo&PassWord=segredo&sslmode=disable",
         "postgres://127.0.0.1/kaldo?user=demo&PassWord=***&sslmode=disable"},
        {"postgresql://127.0.0.1/kaldo?%70assword=segredo", "postgresql://127.0.0.1/kaldo?%70assword=***"},
        {"postgresql://127.0.0.1/kaldo?sslpassword=segredo", "postgresql://127.0.0.1/kaldo?sslpassword=***"},
        {"postgresql://127.0.0.1:5432/kaldo?passfile=/home/demo/.pgpass", nullptr},
        {"postgresql://127.0.0.1:5432/base@filial", nullptr},   // an '@' after the host is no credential
        // the scheme in any case
        {"POSTGRESQL://demo:segredo@127.0.0.1:5432/kaldo", "POSTGRESQL://demo:***@127.0.0.1:5432/kaldo"},
        {"Postgres://demo@127.0.0.1/kaldo?Password=segredo", "Postgres://demo@127.0.0.1/kaldo?Password=***"},
        // libpq's key=value pairs: spaces around '=', quoted values, escapes
        {"host=127.0.0.1 port=5432 dbname=kaldo user=demo password=segredo",
         "host=127.0.0.1 port=5432 dbname=kaldo user=demo password=***"},
        {"host=127.0.0.1 password = 'um segredo' dbname=kaldo", "host=127.0.0.1 password = *** dbname=kaldo"},
        {"password='segr\\'edo' host=127.0.0.1", "password=*** host=127.0.0.1"},
        {"  dbname=kaldo sslpassword=segr\\ edo host=127.0.0.1", "  dbname=kaldo sslpassword=*** host=127.0.0.1"},
        {"host=127.0.0.1 dbname=kaldo user=demo passfile=/home/demo/.pgpass", nullptr},
        // another scheme is no file either
        {"mysql://demo:segredo@127.0.0.1/kaldo", "mysql://demo:***@127.0.0.1/kaldo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.endereco);
        EXPECT_EQ(host::temSenha(c.endereco), c.impresso != nullptr);
        EXPECT_EQ(host::semSenha(c.endereco), c.impresso ? c.impresso : c.endereco);
        if (!c.impresso) continue;
        try {
            host::abreBase(c.endereco, {});
            ADD_FAILURE() << "aceito";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind("a senha do banco de dados não vai na linha de comando", 0), 0u) << e.what();
            EXPECT_EQ(std::string(e.what()).find("segredo"), std::string::npos) << e.what();
        }
    }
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

// At its end the host writes the boletos its run filed, not those filed before it (a cancelled
// invoice's among them).
TEST(Host, OnlyTheBoletosTheRunFiledAreWrittenAtItsEnd) {
    auto m = standin::memoryDatabase();
    auto arquiva = [&](int id, int titulo, const char* nome) {
        m.exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, LINHA_DIGITAVEL_BOLETO) VALUES (:t, :l)",
               [&] {
                   data::Params p;
                   p["t"].value = data::Value(titulo);
                   p["l"].value = data::Value("2379" + std::to_string(titulo));
                   return p;
               }());
        data::Params p;
        p["i"].value = data::Value(id);
        p["t"].value = data::Value(titulo);
        p["n"].value = data::Value(std::string(nome));
        p["b"].value = data::Value(data::Blob{'%', 'P', 'D', 'F'});
        m.exec("INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, NOME_ARQUIVO,"
               " BOLETO_IMPRESSO) VALUES (:i, :t, :n, :b)",
               p);
    };
    EXPECT_EQ(host::ultimoBoletoArquivado(m.connection()), 0);
    arquiva(1, 9103, "anterior.pdf");
    const long long antes = host::ultimoBoletoArquivado(m.connection());
    EXPECT_EQ(antes, 1);
    arquiva(2, 9111, "../fora/desta.pdf");
    const fs::path pasta = fs::temp_directory_path() / ("brenvo-boletos-" + std::to_string(getpid()));
    fs::create_directories(pasta);
    EXPECT_EQ(host::gravaBoletosDaExecucao(m.connection(), pasta.string(), antes),
              std::vector<std::string>{(pasta / "boleto-desta.pdf").string()});
    EXPECT_FALSE(fs::exists(pasta / "boleto-anterior.pdf"));
    fs::remove_all(pasta);
}

// The pictures' page: in the order they were taken, each with its step, texts escaped.
TEST(Host, ThePicturesPageShowsThemInOrderWithTheirStepsUnderLinksToTheOtherPages) {
    std::string h = host::paginaImagens("Demonstração", {{"01-TF_Faturamento-tbsExpedicao.png", "Faturamento, aba Expedição"},
                                                         {"02-mensagem.png", "Mensagem: Confirma a geração do <Faturamento> ?"}},
                                        {{"A roteirização", "../roteirizacao/index.html"}, {"A estrada", "../index.html"}});
    const size_t r = h.find("<a href=\"../roteirizacao/index.html\">A roteirização</a>"),
                 e = h.find("<a href=\"../index.html\">A estrada</a>");
    ASSERT_NE(r, std::string::npos) << h;
    EXPECT_LT(r, e);
    EXPECT_LT(e, h.find("<img")) << h;
    size_t a = h.find("src=\"01-TF_Faturamento-tbsExpedicao.png\""), b = h.find("src=\"02-mensagem.png\"");
    ASSERT_NE(a, std::string::npos) << h;
    ASSERT_NE(b, std::string::npos) << h;
    EXPECT_LT(a, b);
    EXPECT_NE(h.find("Faturamento, aba Expedição"), std::string::npos) << h;
    EXPECT_NE(h.find("Confirma a geração do &lt;Faturamento&gt; ?"), std::string::npos) << h;
}

// A message's carriage returns end its lines in the log, each line after its time; "\r\n" is
// one end, even when its two bytes come in two writes.
TEST(HostRegistroDeathTest, TheMessagesCarriageReturnsEndTheirLines) {
    const fs::path arquivo = fs::path(::testing::TempDir()) / ("registro-" + std::to_string(::getpid()) + ".log");
    fs::remove(arquivo);
    EXPECT_EXIT(
        {
            if (!host::registraEm(arquivo)) std::_Exit(2);
            std::fprintf(stderr, "brenvo_host: mensagem: Atenção!\rNão podem ser misturados\r\n");
            std::fputs("linha dividida\r", stdout);
            std::fflush(stdout);
            std::fputs("\nfim\n", stdout);
            std::fflush(stdout);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream f(arquivo, std::ios::binary);
    std::vector<std::string> linhas;
    for (std::string l; std::getline(f, l);) {
        ASSERT_TRUE(l.size() > 20 && l[4] == '-' && l[13] == ':' && l[19] == ' ') << l;   // "2026-12-31 19:02:40 "
        EXPECT_EQ(l.find('\r'), std::string::npos) << l;
        linhas.push_back(l.substr(20));
    }
    EXPECT_EQ(linhas, (std::vector<std::string>{"brenvo_host: mensagem: Atenção!", "Não podem ser misturados",
                                                "linha dividida", "fim"}));
    fs::remove(arquivo);
}

// Every table of a file, its columns and its rows as text, read on the engine's own handle
// (the columns of `como` when given: a table's rows as they were before an update).
struct Tabela {
    std::vector<std::string> colunas;
    std::string linhas;
    bool operator==(const Tabela&) const = default;
};
using Conteudo = std::map<std::string, Tabela>;

Conteudo conteudo(const fs::path& db, const Conteudo* como = nullptr) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
    std::vector<std::string> nomes;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) nomes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    Conteudo out;
    for (const auto& nome : nomes) {
        std::string colunas = "*";
        if (como) {
            auto it = como->find(nome);
            if (it == como->end()) continue;
            colunas.clear();
            for (const auto& c : it->second.colunas) colunas += (colunas.empty() ? "\"" : ", \"") + c + "\"";
        }
        Tabela& t = out[nome];
        if (sqlite3_prepare_v2(h, ("SELECT " + colunas + " FROM \"" + nome + "\" ORDER BY rowid").c_str(), -1, &st,
                               nullptr) != SQLITE_OK) {
            t.linhas = sqlite3_errmsg(h);
            continue;
        }
        for (int i = 0; i < sqlite3_column_count(st); ++i) t.colunas.emplace_back(sqlite3_column_name(st, i));
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* v = sqlite3_column_text(st, i);
                t.linhas += v ? reinterpret_cast<const char*>(v) : "<null>";
                t.linhas += '\x1f';
            }
            t.linhas += '\n';
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return out;
}

// "--db demo.db": a bare name opens (or creates) the file in the current folder.
TEST(Host, ABareDatabaseNameIsAFileOfTheCurrentFolder) {
    const fs::path dir = fs::temp_directory_path() / ("brenvo-host-nome-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path antes = fs::current_path();
    fs::current_path(dir);
    std::string erro;
    try {
        auto b = host::abreBase("demo.db", {});
    } catch (const std::exception& e) {
        erro = e.what();
    }
    fs::current_path(antes);
    EXPECT_EQ(erro, "");
    EXPECT_TRUE(fs::is_regular_file(dir / "demo.db"));
    fs::remove_all(dir);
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

    // A plant's database as this program installs it (marked, or as an older program left it),
    // the role's password in the workstation's settings, and a hundredth of a plant's year.
    void basePlanta(bool marcada) {
        auto c = sqlite::openFile((dir / "demo.db").string());
        standin::install(*c);
        host::completaEsquema(*c);
        files::Settings(dir / "config" / "Brenvo" / "registry.ini")
            .writeString(files::kInstallationKey, files::kRolePassword, "senha-da-planta");
        standin::setRolePassword(*c, "senha-da-planta");
        bench::generatePlantYear(*c, 0.01);
        if (marcada) standin::markInstalled(*c, host::versaoEsquema());
    }
    static int saida(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

    fs::path dir = fs::temp_directory_path() / ("brenvo-host-" + std::to_string(getpid()));
    std::string log;
};

// Whatever form the address of a server takes, the host never makes a file (nor a folder) of
// it: a server's address with no server there, a URI of another scheme or pairs libpq refuses
// are said so, and the current folder stays empty; a file's name with '=' goes as "./name".
TEST_F(HostProgram, AServerAddressInAnyFormIsNeverMadeAFile) {
    struct Caso {
        const char *db, *dito;
    } casos[] = {
        {"POSTGRESQL://demo@127.0.0.1:1/kaldo", "o servidor de banco de dados não responde em 127.0.0.1:1"},
        {"Postgres://demo:segredo@127.0.0.1:1/kaldo", "a senha do banco de dados não vai na linha de comando"},
        {"host=127.0.0.1 port=1 dbname=kaldo user=demo", "o servidor de banco de dados não responde em 127.0.0.1:1"},
        {"host=127.0.0.1 port=1 password='um segredo'", "a senha do banco de dados não vai na linha de comando"},
        {"mysql://demo@127.0.0.1/kaldo", "não é de um servidor PostgreSQL"},
        {"base=teste.db", "do servidor não é válido (invalid connection option \"base\")"},
    };
    const fs::path pasta = dir / "pasta";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.db);
        fs::create_directories(pasta);
        std::string cmd = "cd '" + pasta.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                          "PGPASSFILE=/dev/null LSAN_OPTIONS=suppressions='" BRENVO_LSAN_SUPP "' XDG_CONFIG_HOME='" +
                          (dir / "config").string() + "' XDG_DATA_HOME='" + (dir / "dados").string() + "' '" BRENVO_HOST_PATH
                          "' --db \"" + c.db + "\" > '" + (dir / "log.txt").string() + "' 2>&1";
        EXPECT_NE(std::system(cmd.c_str()), 0);
        log = le(dir / "log.txt");
        EXPECT_NE(log.find(c.dito), std::string::npos) << log;
        EXPECT_EQ(log.find("segredo"), std::string::npos) << log;
        EXPECT_TRUE(fs::is_empty(pasta)) << fs::directory_iterator(pasta)->path();
        EXPECT_FALSE(fs::exists(dir / "dados")) << log;
    }
    // a file's name with '=' in it, written as a path
    fs::create_directories(pasta);
    std::string cmd = "cd '" + pasta.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                      "LSAN_OPTIONS=suppressions='" BRENVO_LSAN_SUPP "' XDG_CONFIG_HOME='" + (dir / "config").string() +
                      "' '" BRENVO_HOST_PATH "' --db ./base=teste.db --print ex_ImpressaoNotaSaidaQuistal --out '" +
                      (dir / "out").string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << le(dir / "log.txt");
    EXPECT_TRUE(fs::is_regular_file(pasta / "base=teste.db"));
}

// The refusal names the address without its password, on the terminal too.
TEST_F(HostProgram, APasswordInTheServerAddressIsRefusedAndNotPrinted) {
    for (const char* endereco : {"postgresql://demo:segredo@127.0.0.1:1/kaldo",
                                 "postgresql://demo@127.0.0.1:1/kaldo?password=segredo"}) {
        EXPECT_NE(roda(std::string("--db '") + endereco + "'"), 0) << log;
        EXPECT_NE(log.find("a senha do banco de dados não vai na linha de comando"), std::string::npos) << log;
        EXPECT_EQ(log.find("segredo"), std::string::npos) << log;
    }
}

// A plant's database is opened as it is: the billing window shows on its rows and nothing is
// written into the file (the hand-off rows are the session's own table); the demo on it, or
// the demo's print, is refused in Portuguese and the file stays byte for byte as it was.
TEST_F(HostProgram, OpensAPlantsDatabaseAsItIsAndRefusesTheDemoOnIt) {
    basePlanta(true);
    const fs::path db = dir / "demo.db";
    const Conteudo antes = conteudo(db);
    ASSERT_GT(antes.at("KALDO_VEN__PEDIDO").linhas.size(), 0u);
    EXPECT_EQ(saida(roda("")), 0) << log;
    EXPECT_EQ(log.find("base de demonstração criada"), std::string::npos) << log;
    EXPECT_NE(log.find("imagem " + (dir / "out" / "01-TF_Faturamento-").string()), std::string::npos) << log;
    const Conteudo depois = conteudo(db);
    for (const auto& [tabela, t] : antes) EXPECT_TRUE(depois.at(tabela) == t) << tabela;
    EXPECT_EQ(depois.size(), antes.size());

    const std::string bytes = le(db);
    for (const char* pedido : {"--demo", "--print ex_ImpressaoNotaSaidaQuistal"}) {
        SCOPED_TRACE(pedido);
        EXPECT_EQ(saida(roda(pedido)), 1) << log;
        EXPECT_NE(log.find("guarda os dados de uma planta: " + std::string(pedido).substr(0, std::string(pedido).find(' '))),
                  std::string::npos)
            << log;
        EXPECT_TRUE(le(db) == bytes);
    }
}

// A plant's database an older program installed (no install mark, a column and a table
// missing) is brought up to date over its rows, never rebuilt, and then opened as it is.
TEST_F(HostProgram, BringsAnOlderPlantsSchemaUpToDateAndKeepsItsRows) {
    basePlanta(false);
    const fs::path db = dir / "demo.db";
    {
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        char* erro = nullptr;
        ASSERT_EQ(sqlite3_exec(h, "ALTER TABLE KALDO_VEN__PEDIDO DROP COLUMN DATA_IMPRESSAO_NOTA; DROP TABLE STANDIN_INSTALACAO; "
                                  "DROP TABLE KALDO_FIS__INCONSISTENCIA_CONTABILIZACAO",
                               nullptr, nullptr, &erro),
                  SQLITE_OK)
            << (erro ? erro : "");
        sqlite3_close(h);
    }
    const Conteudo antes = conteudo(db);
    const std::string bytes = le(db);
    EXPECT_EQ(saida(roda("--demo")), 1) << log;
    EXPECT_TRUE(le(db) == bytes) << "the refusal comes before the update";

    EXPECT_EQ(saida(roda("")), 0) << log;
    EXPECT_NE(log.find("o esquema da base de dados " + db.string() + " é atualizado"), std::string::npos) << log;
    const Conteudo depois = conteudo(db, &antes);
    for (const auto& [tabela, t] : antes) EXPECT_TRUE(depois.at(tabela) == t) << tabela;
    const Conteudo agora = conteudo(db);
    EXPECT_TRUE(agora.count("KALDO_FIS__INCONSISTENCIA_CONTABILIZACAO"));
    const auto& pedido = agora.at("KALDO_VEN__PEDIDO").colunas;
    EXPECT_NE(std::find(pedido.begin(), pedido.end(), "DATA_IMPRESSAO_NOTA"), pedido.end());
    {
        auto c = sqlite::openFile(db.string());
        standin::installPackages(*sqlite::sessionOf(*c));
        EXPECT_EQ(standin::installState(*c).mark, host::versaoEsquema());
    }
    // once current it is only read
    EXPECT_EQ(saida(roda("")), 0) << log;
    EXPECT_EQ(log.find("é atualizado"), std::string::npos) << log;
    EXPECT_TRUE(conteudo(db) == agora);
}

// --help: every option with its meaning and default, the settings file, the list of the print
// entry points; a wrong option still gets the usage and exit status 2.
TEST_F(HostProgram, HelpShowsEveryOptionAndAWrongOptionGetsTheUsage) {
    EXPECT_EQ(saida(roda("--help")), 0) << log;
    for (const char* opcao : {"--db", "--out", "--demo", "--print", "--lista-impressao", "--roteirizacao", "--menu",
                              "--verifica-base", "--help", "Padrão:", "DatabaseServer"})
        EXPECT_NE(log.find(opcao), std::string::npos) << opcao << "\n" << log;
    EXPECT_NE(log.find((dir / "config" / "Brenvo" / "registry.ini").string()), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(dir / "out"));

    EXPECT_EQ(saida(roda("--lista-impressao")), 0) << log;
    EXPECT_NE(log.find("ex_ImpressaoNotaSaidaQuistal"), std::string::npos) << log;
    EXPECT_NE(log.find("nota fiscal de saída"), std::string::npos) << log;

    EXPECT_EQ(saida(roda("--ajuda-errada")), 2) << log;
    EXPECT_EQ(log.rfind("uso: brenvo_host", 0), 0u) << log;
}

// The demo's route planner writes into each run's output folder, not the first run's.
TEST_F(HostProgram, TheDemoRoutePlannerFolderFollowsTheRunsOutput) {
    auto pasta = [&] {
        auto c = sqlite::openFile((dir / "demo.db").string());
        data::Params p;
        data::ResultSet r;
        c->execute("SELECT CAMINHO_GRAVACAO_ARQUIVO_EXP FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1", p, &r);
        return r.rows.empty() ? std::string() : data::valueAsString(r.rows[0][0]);
    };
    ASSERT_EQ(roda("--print ex_ImpressaoNotaSaidaQuistal --out " + (dir / "primeira").string()), 0) << log;
    EXPECT_EQ(pasta(), (dir / "primeira" / "roteirizador").string());
    ASSERT_EQ(roda("--menu --out " + (dir / "segunda").string()), 0) << log;
    EXPECT_EQ(pasta(), (dir / "segunda" / "roteirizador").string());
}

TEST_F(HostProgram, PrintsTheDemoInvoicesToFilesWithoutAPrinter) {
    ASSERT_EQ(roda("--print ex_ImpressaoNotaSaidaQuistal"), 0) << log;
    auto numeracao = [&] {
        auto c = sqlite::openFile((dir / "demo.db").string());
        data::Params p;
        data::ResultSet r;
        c->execute("SELECT N.NOTA_SAIDA, N.SITUACAO, S.SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA N, "
                   "KALDO_MAT.NOTA_SAIDA_SEQUENCIA S WHERE N.SEQUENCIAL_NOTA_SAIDA = 10211 AND S.CODIGO_EMPRESA = 1",
                   p, &r);
        std::vector<std::string> v;
        for (auto& x : r.rows.at(0)) v.push_back(data::valueAsString(x));
        return v;
    };
    auto primeira = numeracao();
    ASSERT_EQ(primeira.at(1), "I") << log;
    // One job per invoice of the load list, as text and PDF; the port got the bytes of the last.
    std::string txt = le(dir / "out" / "ex_ImpressaoNotaSaidaQuistal.txt");
    EXPECT_NE(txt.find(std::string(6 - primeira[0].size(), '0') + primeira[0]), std::string::npos) << txt;
    EXPECT_NE(txt.find("Mercado Central Paulista"), std::string::npos) << txt;
    EXPECT_NE(le(dir / "out" / "ex_ImpressaoNotaSaidaQuistal-2.txt").find("Churrascaria Gaúcha"), std::string::npos);
    EXPECT_NE(le(dir / "out" / "impressao-LPT1.prn").find("Churrascaria Ga"), std::string::npos);
    EXPECT_EQ(le(dir / "out" / "ex_ImpressaoNotaSaidaQuistal.pdf").rfind("%PDF", 0), 0u) << log;

    // A second run reprints the invoices with their numbers and takes no new one.
    ASSERT_EQ(roda("--print ex_ImpressaoNotaSaidaQuistal"), 0) << log;
    EXPECT_EQ(numeracao(), primeira);

    // Layouts without a caller here, or names that are no entry point, say so in Portuguese.
    EXPECT_NE(roda("--print ex_impressao_certificado_sanitario_quenlor"), 0);
    EXPECT_NE(log.find("janela de certificados de inspeção, que este host não tem"), std::string::npos) << log;
    EXPECT_NE(roda("--print ex_nao_existe"), 0);
    EXPECT_NE(log.find("não é um ponto de entrada de impressão"), std::string::npos) << log;
}

// The main road on a list the demo billed itself: dispatched, billed, its NF-e sent, printed from
// "Notas Faturadas" (opened as the ERP's menu opens it), listed on the MDF-e tab without a
// manifest, manifested and the manifest sent and authorised, with the invoice's weight.
TEST_F(HostProgram, TheDemoManifestsTheListItBilledAfterPrintingItsInvoices) {
    ASSERT_EQ(roda("--demo"), 0) << log;
    // the road's order: a copy of the demo's order 10121 the run made
    const auto at = log.find("estrada: pedido ");
    ASSERT_NE(at, std::string::npos) << log;
    const long long pedido = std::stoll(log.substr(at + 16));
    auto c = sqlite::openFile((dir / "demo.db").string());
    data::Params p;
    p["p"].value = data::Value(pedido);
    data::ResultSet r;
    c->execute("SELECT R.SEQUENCIAL_ROMANEIO, N.SITUACAO, F.SITUACAO, M.SITUACAO_MDFE, M.TOTAL_PESO_BRUTO_CARGA "
               "FROM KALDO_VEN.PEDIDO P JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
               "JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
               "JOIN KALDO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
               "JOIN KALDO_FIS.MDFE M ON M.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO WHERE P.SEQUENCIAL_PEDIDO = :p",
               p, &r);
    ASSERT_EQ(r.rows.size(), 1u) << log;
    const auto& l = r.rows[0];
    const std::string romaneio = data::valueAsString(l[0]);
    EXPECT_GT(data::valueAsInteger(l[0]), 2000);   // a list of its own, not a seeded one
    EXPECT_EQ(data::valueAsString(l[1]), "I");
    EXPECT_EQ(data::valueAsString(l[2]), "A");
    EXPECT_EQ(data::valueAsString(l[3]), "A");
    EXPECT_GT(data::valueAsFloat(l[4]), 0);
    EXPECT_NE(log.find("romaneio " + romaneio + " impresso em \"Notas Faturadas\""), std::string::npos) << log;
    // the pictures of the list on the MDF-e tab and of the authorised manifest
    for (const char* foto : {"-mdfe-1-sem-mdfe.png", "-mdfe-2-aberto.png", "-mdfe-3-emitido.png"}) {
        bool achou = false;
        for (const auto& e : fs::directory_iterator(dir / "out"))
            achou = achou || e.path().filename().string().find(foto) != std::string::npos;
        EXPECT_TRUE(achou) << foto;
    }
    // the console's previews opened the manager's documents, kept beside the pictures
    for (const std::string documento : {"DANFE-", "DACTE-", "DAMDFE-"}) {
        int pdfs = 0;
        for (const auto& e : fs::directory_iterator(dir / "out"))
            if (e.path().filename().string().rfind(documento, 0) == 0) pdfs += le(e.path()).rfind("%PDF-", 0) == 0;
        EXPECT_EQ(pdfs, 1) << documento << "\n" << log;
    }
}

// A layout that only previews: without a display the viewer is photographed and closed,
// and the pages are written.
TEST_F(HostProgram, PreviewsDoNotWaitWithoutADisplay) {
    ASSERT_EQ(roda("--print ex_impressao_nota_avulsa_plinsk"), 0) << log;
    EXPECT_TRUE(fs::is_regular_file(dir / "out" / "ex_impressao_nota_avulsa_plinsk.txt")) << log;
    EXPECT_NE(log.find("visualizacao.png"), std::string::npos) << log;
}

TEST_F(HostProgram, TakesPortsFromTheSettingsAndKeepsItsPasswordsThereForItsOwnerOnly) {
    const fs::path ini = dir / "config" / "Brenvo" / "registry.ini";
    files::Settings(ini).writeString(print::kPortSettings, "LPT1", "file:" + (dir / "lpt1.prn").string());
    ASSERT_EQ(roda("--print ex_ImpressaoNotaSaidaQuistal"), 0) << log;
    // The demo list's invoices, one job each: the port holds the last one's bytes.
    EXPECT_NE(le(dir / "lpt1.prn").find("Churrascaria Ga"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(dir / "out" / "impressao-LPT1.prn"));

    EXPECT_EQ(fs::status(ini).permissions() & fs::perms::mask, fs::perms(0600));
    files::Settings s(ini);
    const std::string papel = s.readString(files::kInstallationKey, files::kRolePassword);
    EXPECT_GE(papel.size(), 16u);
    const std::string demo = s.readString(files::kInstallationKey, "DemoPassword");
    EXPECT_FALSE(demo.empty());
    // in lower case, as the password dialogs send it
    EXPECT_EQ(demo.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << demo;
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

// A host that finds another one installing the database (its folder locked, its install
// announced) waits before it opens the file, and says so: opening writes into a new file, and a
// long install would keep it waiting past the engine's lock wait. Once the other one is done,
// it installs and prints.
TEST_F(HostProgram, WaitsForAnotherInstallBeforeOpeningTheFile) {
    const fs::path db = dir / "demo.db";
    const int pasta = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(pasta, 0);
    ASSERT_EQ(::flock(pasta, LOCK_EX | LOCK_NB), 0);
    const int aviso = ::open(host::arquivoAvisoInstalacao(db.string()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(aviso, 0);
    ASSERT_EQ(::flock(aviso, LOCK_EX | LOCK_NB), 0);
    auto host = std::async(std::launch::async, [&] { return saida(roda("--print ex_ImpressaoNotaSaidaQuistal")); });
    bool aguarda = false;
    for (int i = 0; i < 1200 && !aguarda; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        aguarda = le(dir / "log.txt").find("aguardando") != std::string::npos;
    }
    EXPECT_TRUE(aguarda) << le(dir / "log.txt");
    EXPECT_FALSE(fs::exists(db));
    fs::remove(host::arquivoAvisoInstalacao(db.string()));
    ::close(aviso);
    ::close(pasta);
    EXPECT_EQ(host.get(), 0) << log;
    EXPECT_NE(log.find("base de demonstração criada"), std::string::npos) << log;
    EXPECT_NE(log.find("impressão "), std::string::npos) << log;
}

// A damaged database file, or a file that is no database, is refused before the host writes
// anything into it: no demo is seeded over it, and the file stays as it was.
TEST_F(HostProgram, RefusesADamagedDatabaseFileAndLeavesItAsItWas) {
    const fs::path db = dir / "demo.db";
    auto grava = [](const fs::path& p, const std::string& bytes) {
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f << bytes;
    };
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    } casos[] = {
        {"not a database", [&] { grava(db, std::string(73 * 1024, 'x')); }},
        {"a damaged page",
         [&] {
             {
                 auto c = sqlite::openFile(db.string());
                 data::Params p;
                 c->execute("CREATE TABLE KALDO.DANIFICADA (TEXTO VARCHAR2(400))", p);
                 for (int i = 0; i < 300; ++i) {
                     p["t"].value = data::Value(std::string(300, char('a' + i % 26)));
                     c->execute("INSERT INTO KALDO.DANIFICADA (TEXTO) VALUES (:t)", p);
                 }
                 c->commit();
             }
             std::string bytes = le(db);
             ASSERT_GT(bytes.size(), 16u * 4096);
             std::fill(bytes.begin() + 10 * 4096, bytes.begin() + 11 * 4096, char(0xA5));
             grava(db, bytes);
         }},
    };
    for (auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        fs::remove(db);
        caso.prepara();
        const std::string antes = le(db);
        EXPECT_NE(roda(""), 0) << log;
        EXPECT_NE(log.find("o arquivo da base de dados está danificado"), std::string::npos) << log;
        EXPECT_EQ(le(db), antes);
    }
}

// The file the host made opens in the stock sqlite3 tool: it checks the file, and the
// triggers, indexes and column limits work there as in the program.
TEST_F(HostProgram, TheDatabaseFileWorksInTheStockSqliteTool) {
    ASSERT_EQ(roda("--print ex_ImpressaoNotaSaidaQuistal"), 0) << log;
    auto sqlite3 = [&](const std::string& sql) {
        const fs::path entrada = dir / "comandos.sql", saida = dir / "saida.txt";
        std::ofstream(entrada) << sql;
#ifdef BRENVO_ASAN_RUNTIME
        const std::string antes = "LD_PRELOAD='" BRENVO_ASAN_RUNTIME "' ASAN_OPTIONS=detect_leaks=0 ";
#else
        const std::string antes;
#endif
        const std::string cmd = antes + "sqlite3 -batch '" + (dir / "demo.db").string() + "' < '" + entrada.string() +
                                "' > '" + saida.string() + "' 2>&1";
        std::system(cmd.c_str());
        return le(saida);
    };
    EXPECT_EQ(sqlite3("PRAGMA integrity_check;"), "ok\n");
    // a settlement of a title settles it; both items dispatched dispatch the order; a freight
    // bill and an order go into the indexes on their expressions
    EXPECT_EQ(sqlite3("INSERT INTO KALDO_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR) "
                      "VALUES (990001, '990001-1', 150);"
                      "INSERT INTO KALDO_FIN__RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
                      "CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, USUARIO) VALUES (990001, 990001, 1, 45700, 150, 'ADMIN');"
                      "INSERT INTO KALDO_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, EXPEDIDO) "
                      "VALUES (990001, 990001, 1, 0);"
                      "INSERT INTO KALDO_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, EXPEDIDO) "
                      "VALUES (990001, 990001, 0), (990002, 990001, 0);"
                      "UPDATE KALDO_VEN__ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 990001;"
                      "INSERT INTO KALDO_PEC__FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, DATA_EMISSAO) "
                      "VALUES (990001, 1, 990001, 45700.75);"
                      "SELECT VALOR_RECEBIDO, DATA_BAIXA, USUARIO_BAIXA FROM KALDO_FIN__TITULO_RECEBER "
                      "WHERE SEQUENCIAL_TITULO_RECEBER = 990001;"
                      "SELECT EXPEDIDO FROM KALDO_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = 990001;"
                      "PRAGMA integrity_check;"),
              "150|45700|ADMIN\n1\nok\n");
    // a text longer than its column is refused there too
    EXPECT_NE(sqlite3("UPDATE KALDO_VEN__ROMANEIO SET SITUACAO = 'XX';")
                  .find("CHECK constraint failed: KALDO_VEN.ROMANEIO.SITUACAO VARCHAR2(1)"),
              std::string::npos);
    // the views call the Oracle functions: with the program's extension loaded the tool reads
    // them, but for the one whose columns come from a package routine
    const std::string carrega = ".load " BRENVO_ORACLE_EXTENSION "\n";
    for (const std::string& vista : {std::string("KALDO_FIN__V_CONFIG_BOLETO"), std::string("KALDO__EMPRESAS_PERMITIDAS"),
                                     std::string("KALDO_FIN__V_TITULO_RECEBER_ABERTO"), std::string("KALDO_NFE__VW_FATURA2")}) {
        EXPECT_NE(sqlite3("SELECT * FROM " + vista + ";").find("no such function"), std::string::npos) << vista;
        EXPECT_EQ(sqlite3(carrega + "SELECT * FROM " + vista + ";").find("rror"), std::string::npos) << vista;
    }
    EXPECT_NE(sqlite3(carrega + "SELECT * FROM KALDO_FIS__V_CTE;").find("é do programa e não roda no sqlite3"),
              std::string::npos);
    // what the tool wrote reads back in the program
    auto c = sqlite::openFile((dir / "demo.db").string());
    data::Params p;
    data::ResultSet r;
    c->execute("SELECT COUNT(*) FROM KALDO_PEC.FRETE_CTRC WHERE CODIGO_EMPRESA = 1 AND TRUNC(DATA_EMISSAO) = 45700", p, &r);
    EXPECT_EQ(data::valueAsString(r.rows.at(0).at(0)), "1");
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
    // the billing window: one picture per tab
    for (const char* foto : {"01-TF_Faturamento-tbsExpedicao.png", "02-TF_Faturamento-tbsRomaneio.png",
                             "03-TF_Faturamento-tbsFaturamento.png", "04-TF_Faturamento-tbsMDFe.png"})
        EXPECT_TRUE(fs::is_regular_file(dir / "out" / foto)) << foto << "\n" << texto;
    EXPECT_TRUE(fs::is_regular_file(dir / "demo.db"));
    // the pictures' page, in the order they were taken
    std::ifstream pagina(dir / "out" / "index.html");
    std::string html((std::istreambuf_iterator<char>(pagina)), {});
    size_t a = html.find("src=\"01-TF_Faturamento-tbsExpedicao.png\""), b = html.find("src=\"02-TF_Faturamento-tbsRomaneio.png\"");
    EXPECT_NE(a, std::string::npos) << html;
    EXPECT_LT(a, b) << html;
    EXPECT_NE(html.find(", aba "), std::string::npos) << html;
    // the host's log: every line of the terminal's, in the same order, with its time
    std::ifstream registro(dir / "out" / "brenvo_host.log");
    std::vector<std::string> doArquivo;
    for (std::string l; std::getline(registro, l);) {
        ASSERT_GT(l.size(), 20u) << l;
        EXPECT_EQ(l[4], '-') << l;
        EXPECT_EQ(l[13], ':') << l;
        doArquivo.push_back(l.substr(20));
    }
    std::istringstream terminal(texto);
    size_t proxima = 0;
    for (std::string l; std::getline(terminal, l);) {
        if (proxima < doArquivo.size() && l == doArquivo[proxima]) ++proxima;
        else EXPECT_NE(l.rfind("brenvo_host:", 0), 0u) << "not in the log, or out of order: " << l;
    }
    EXPECT_EQ(proxima, doArquivo.size()) << texto;
    EXPECT_GT(doArquivo.size(), 5u);
    fs::remove_all(dir);
}
#endif

} // namespace

TEST(Host, TheStandInManagerRunsUnlessTheInstallationNamesARealOne) {
    auto m = standin::memoryDatabase();
    EXPECT_FALSE(host::managerNomeado(m.connection())) << "no e-document parameters";
    m.exec("INSERT INTO KALDO_NFE.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
    EXPECT_FALSE(host::managerNomeado(m.connection())) << "no address";
    for (const char* local : {"127.0.0.1", " localhost "}) {
        data::Params p;
        p["h"].value = data::Value(local);
        m.exec("UPDATE KALDO_NFE.PARAMETROS SET EDOC_HOST = :h", p);
        EXPECT_FALSE(host::managerNomeado(m.connection())) << local;
    }
    m.exec("UPDATE KALDO_NFE.PARAMETROS SET EDOC_HOST = 'manager.frigorifico.local'");
    EXPECT_TRUE(host::managerNomeado(m.connection()));
}
