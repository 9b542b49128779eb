// The shell's units in process: data module, error dialog, inconsistency list, clock check,
// print by name and the entry point table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "database/StandIn.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/shell/EntryPoints.h"
#include "framework/shell/Library.h"
#include "framework/shell/U_DataModule_Library.h"
#include "framework/shell/U_Erro.h"
#include "framework/shell/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/data/Query.h"
#include "platform/files/Clipboard.h"
#include "platform/files/Settings.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

int gImpressoes = 0;
void* gArgumento = nullptr;

} // namespace

// A print entry point of this test program: print by name finds it among its own exports.
extern "C" __attribute__((visibility("default"), used)) void ex_impressao_duplicata_wendal(void* a) {
    ++gImpressoes;
    gArgumento = a;
}

namespace {

class Shell : public ::testing::Test {
protected:
    Shell() {
        setenv("BRENVO_KALDO_USER_ROLE_PASSWORD", "papel-de-teste", 1);
        data::Driver d;
        handle_ = mem.handle();
        d.attach = [](void* h) { return sqlite::attach(static_cast<sqlite3*>(h)); };
        d.login = [this](const data::LoginRequest&) { return sqlite::attach(handle_); };
        data::setDriver(d);
        standin::setRolePassword(mem.connection(), "papel-de-teste");
        dm = new TDataModule_Library(nullptr);
        DataModule_Library = dm;
        dm->Database1->attach(mem.handle());
    }
    ~Shell() override {
        delete dm;
        data::setDriver({});
        rtl::clearNow();
        unsetenv("BRENVO_KALDO_USER_ROLE_PASSWORD");
    }

    data::Value pacote(const std::string& chave) { return mem.session().get(chave); }

    void criaInconsistencias(std::vector<std::string> linhas) {
        mem.exec("CREATE TABLE KALDO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA NUMBER(5), DATA DATE, "
                 "CHAVE VARCHAR2(100), ESPECIE VARCHAR2(10), DOCUMENTO VARCHAR2(30), DESCRICAO_ERRO VARCHAR2(4000))");
        auto rotina = [this](const std::string& nome, std::function<void()> corpo) {
            sqlite::Routine r;
            r.name = nome;
            r.isFunction = false;
            r.body = [this, nome, corpo](sqlite::RoutineCall&) {
                chamadas.push_back(nome);
                corpo();
                return data::Value();
            };
            mem.session().addRoutine(r);
        };
        rotina("KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", [this, linhas] {
            for (const auto& l : linhas) mem.session().execute("INSERT INTO KALDO_FIS.INCONSISTENCIA_CONTABILIZACAO " + l);
        });
        rotina("KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", [] {});
    }
    long long inconsistencias() {
        return mem.query("SELECT COUNT(*) FROM KALDO_FIS.INCONSISTENCIA_CONTABILIZACAO").rows.at(0).at(0).integer();
    }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    sqlite3* handle_ = nullptr;
    ui::testing::ScriptedDriver ui;
    TDataModule_Library* dm = nullptr;
    std::vector<std::string> chamadas;
};

// ---- data module ---------------------------------------------------------------------

TEST_F(Shell, LogOnByItselfPreparesTheSession) {
    struct Caso { std::vector<std::string> params; double empresa; };
    for (const Caso& c : {Caso{{"DEFAULT COMPANY=12"}, 12}, Caso{{}, 1}, Caso{{"DEFAULT COMPANY=doze"}, 1}}) {
        SCOPED_TRACE(c.empresa);
        mem.session().set("PKG_KALDO.EMPRESA", {});
        mem.session().set("ROLE.KALDO_USER", {});
        dm->Database1->close();
        dm->Database1->params = c.params;
        dm->Database1->open();
        EXPECT_DOUBLE_EQ(data::valueAsFloat(pacote("PKG_KALDO.EMPRESA")), c.empresa);
        EXPECT_EQ(data::valueAsInteger(pacote("ROLE.KALDO_USER")), 1);
        EXPECT_EQ(data::valueAsInteger(pacote("NLS_PARAMETERS")), 1);
    }
}

TEST_F(Shell, AttachingTheHostHandleSkipsTheAfterConnectStep) {
    dm->Database1->close();
    dm->Database1->params = {"DEFAULT COMPANY=12"};
    dm->Database1->attach(mem.handle());
    EXPECT_TRUE(pacote("PKG_KALDO.EMPRESA").isNull());
    EXPECT_TRUE(pacote("ROLE.KALDO_USER").isNull());
}

TEST_F(Shell, RolePasswordComesFromTheSettingsAndAWrongOneIsRefused) {
    auto pasta = std::filesystem::temp_directory_path() / ("brenvo-shell-" + std::to_string(getpid()));
    std::filesystem::create_directories(pasta);
    setenv("XDG_CONFIG_HOME", pasta.c_str(), 1);
    unsetenv("BRENVO_KALDO_USER_ROLE_PASSWORD");
    EXPECT_EQ(files::rolePassword(), "");
    dm->Database1->close();
    try {
        dm->Database1->open();
        ADD_FAILURE() << "opened without a role password";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("não está configurada"), std::string::npos);
    }
    EXPECT_FALSE(dm->Database1->connected());

    files::Settings().writeString("Software\\Varquel\\Brenvo", "RolePassword", "outra-senha");
    EXPECT_EQ(files::rolePassword(), "outra-senha");
    unsetenv("BRENVO_KALDO_USER_ROLE_PASSWORD");
    try {
        dm->Database1->open();
        ADD_FAILURE() << "a wrong role password was accepted";
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(e.code(), "ORA-01979");
        EXPECT_EQ(std::string(e.what()).find("outra-senha"), std::string::npos);
        EXPECT_EQ(e.statement().find("outra-senha"), std::string::npos);
    }
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(pasta);
}

TEST(DataModule, LoadsTheTranslationFileNextToTheHostExecutable) {
    auto arquivo = std::filesystem::path(shell::PastaExecutavel()) / "traducaodevexpress.ini";
    {
        TDataModule_Library sem(nullptr);
        EXPECT_FALSE(sem.cxLocalizer->active());
        EXPECT_EQ(sem.cxLocalizer->text("sdxGridFilterIsEmpty", "Filter is empty"), "Filter is empty");
    }
    std::ofstream(arquivo) << "[PTB]\nsdxGridFilterIsEmpty=Filtro vazio\n[ESP]\nsdxGridFilterIsEmpty=Filtro vacío\n";
    {
        TDataModule_Library com(nullptr);
        EXPECT_TRUE(com.cxLocalizer->active());
        EXPECT_EQ(com.cxLocalizer->language, 1);
        EXPECT_EQ(com.cxLocalizer->text("sdxGridFilterIsEmpty", "Filter is empty"), "Filtro vazio");
    }
    std::filesystem::remove(arquivo);
}

TEST_F(Shell, SetEmpresaMakesTheCompanyCurrent) {
    dm->SetEmpresa(7);
    EXPECT_EQ(data::valueAsInteger(pacote("PKG_KALDO.EMPRESA")), 7);
}

// ---- error dialog --------------------------------------------------------------------

TEST_F(Shell, ErrorDialogShowsTheDatabaseWordingAndCopiesTheTechnicalText) {
    TF_Erro erro(nullptr);
    std::string raw = "ORA-20001: Cliente bloqueado\nORA-06512: at \"KALDO_VEN.PKG_PEDIDO\", line 10";
    ui.onModal<TF_Erro>([](TF_Erro& f) {
        f.Copiarinformaestcnicas1->onClick();
        f.setActiveControl(f.Memo1);
        f.sendKey(ui::key::Enter);   // "Fechar"
    });
    erro.Translate(nullptr, data::DatabaseError("ORA-20001", "Cliente bloqueado\nORA-06512: at \"KALDO_VEN.PKG_PEDIDO\", line 10"));
    EXPECT_TRUE(ui.scriptDone());
    ASSERT_EQ(ui.windows().size(), 1u);
    EXPECT_EQ(ui.windows()[0].result, ui::Result_OK);
    EXPECT_EQ(erro.Memo1->text(), "Cliente bloqueado");
    EXPECT_EQ(erro.sMensagemTecnica, raw);
    EXPECT_EQ(files::clipboardText(), "****** Mensagem Exibida ******\nCliente bloqueado\n\n"
                                      "****** Mensagem Técnica ******\n" + raw + "\n");
}

TEST_F(Shell, ErrorDialogOkButtonClosesAndAFailedMessageQueryLeavesTheHandler) {
    TF_Erro erro(nullptr);
    ui.onModal<TF_Erro>([](TF_Erro& f) { f.SpeedButton1->click(); });
    erro.Translate(nullptr, rtl::Exception("falhou"));
    EXPECT_EQ(erro.Memo1->text(), "falhou");
    EXPECT_EQ(ui.windows().back().result, ui::Result_OK);

    dm->Database1->close();
    data::setDriver({});   // the connection cannot come back
    EXPECT_THROW(erro.Translate(nullptr, rtl::Exception("outra")), rtl::Exception);
    EXPECT_EQ(ui.windows().size(), 1u);
}

// ---- accounting inconsistencies --------------------------------------------------------

TEST_F(Shell, AccountingErrorListsTheInconsistenciesAndEmptiesTheTable) {
    mem.exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Alfa')");
    dm->SetEmpresa(1);
    mem.session().setSysdate(data::Value(rtl::DateTime::encodeDate(2026, 3, 9)));
    criaInconsistencias({
        "VALUES (1, TO_DATE('02/03/2026','DD/MM/YYYY'), 'K2', 'NFS', '20', 'conta sem plano')",
        "VALUES (1, TO_DATE('01/03/2026','DD/MM/YYYY'), 'K1', 'NFS', '10', 'historico ausente')",
        "VALUES (1, TO_DATE('02/03/2026','DD/MM/YYYY'), 'K3', 'NFE', '30', 'centro de custo')",
    });
    std::vector<std::string> chaves;
    std::string rodape, empresa, periodo;
    ui.onModal<TF_ProcessarContabilizacaoInconsistencia>([&](TF_ProcessarContabilizacaoInconsistencia& f) {
        for (auto& q = *f.Q_Inconsistencia; !q.eof(); q.next()) chaves.push_back(q.fieldByName("CHAVE").asString());
        rodape = f.cxGrid1->view()->footerText(f.cxGrid1DBTableView1CODIGO_EMPRESA);
        empresa = f.sEmpresaContabil;
        periodo = f.sPeriodoContabil;
        f.close();
    });
    TF_Erro erro(nullptr);
    erro.Translate(nullptr, data::DatabaseError("ORA-20010", "Falha em KALDO_CTB.CTB_ONLINE"));
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(chaves, (std::vector<std::string>{"K1", "K3", "K2"}));
    EXPECT_EQ(rodape, "Total:3");
    EXPECT_EQ(empresa, "FRIGORÍFICO ALFA");
    EXPECT_EQ(periodo, "09/03/2026 a 09/03/2026");
    EXPECT_EQ(inconsistencias(), 0);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(ui.windows().size(), 1u);   // the list only: no error dialog
}

TEST_F(Shell, AccountingErrorWithNothingRecordedShowsTheErrorInstead) {
    criaInconsistencias({});
    ui.onModal<TF_Erro>([](TF_Erro& f) { f.SpeedButton1->click(); });
    TF_Erro erro(nullptr);
    erro.Translate(nullptr, rtl::Exception("ORA-20010: CTB_ONLINE sem lançamento"));
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(chamadas, (std::vector<std::string>{"KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
                                                  "KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"}));
    ASSERT_EQ(ui.windows().size(), 1u);
    EXPECT_EQ(ui.windows()[0].className, "TF_Erro");
    EXPECT_EQ(erro.Memo1->text(), "CTB_ONLINE sem lançamento");
}

TEST_F(Shell, InconsistencyReportCarriesCompanyAndPeriod) {
    criaInconsistencias({"VALUES (1, TO_DATE('01/03/2026','DD/MM/YYYY'), 'K1', 'NFS', '10', 'historico ausente')"});
    TF_ProcessarContabilizacaoInconsistencia f(nullptr);
    f.sEmpresaContabil = "ALFA";
    f.sPeriodoContabil = "09/03/2026 a 09/03/2026";
    mem.session().execute("BEGIN KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;");
    f.Q_Inconsistencia->open();
    report::Document doc = f.Relatorio->run();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.pages[0].contains("Relação Inconsistências Contabilização"));
    EXPECT_TRUE(doc.pages[0].contains("ALFA"));
    EXPECT_TRUE(doc.pages[0].contains("09/03/2026 a 09/03/2026"));
    EXPECT_TRUE(doc.pages[0].contains("historico ausente"));
}

// ---- a lost connection ---------------------------------------------------------------------

// Every statement of the session fails as with the server gone (the connection is closed and
// logging on again is refused).
void semServidor(data::Database& db) {
    data::Driver d;
    d.login = [](const data::LoginRequest&) -> std::unique_ptr<data::Connection> {
        throw data::DatabaseError("ORA-03114", "sem conexão com o servidor de banco de dados");
    };
    data::setDriver(d);
    db.close();
}

// With the connection gone the message query fails and leaves the handler: the platform's
// plain box shows the error, and the dialog is not shown.
TEST_F(Shell, AFailingMessageQueryLeavesTheErrorToThePlainBox) {
    semServidor(*dm->Database1);
    const data::DatabaseError caiu("ORA-03113", "a conexão com o servidor de banco de dados caiu durante a operação");
    TF_Erro erro(nullptr);
    EXPECT_THROW(erro.Translate(nullptr, caiu), std::exception);
    EXPECT_EQ(erro.sMensagemTecnica, caiu.what());
    ui.acknowledgeOkBoxes();
    ui::setExceptionHandler([&](const std::exception& e) { erro.Translate(nullptr, e); });
    ui::reportException(caiu);
    ui::setExceptionHandler(nullptr);
    EXPECT_TRUE(ui.windows().empty());
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, caiu.what());
}

// A window's entry point that meets a lost connection (the server's clock, read first) shows
// the error and returns to the host, the window freed: nothing is passed back to the host.
TEST_F(Shell, AnEntryPointThatMeetsALostConnectionShowsItAndReturns) {
    std::vector<std::string> mostrados;
    ui::setExceptionHandler([&](const std::exception& e) { mostrados.push_back(e.what()); });
    semServidor(*dm->Database1);
    bool liberada = false;
    auto* f = new ui::Form(ui::application());
    f->onDestroy = [&] { liberada = true; };
    EXPECT_NO_THROW(shell::ExibeFormulario(f, 1));
    ui::setExceptionHandler(nullptr);
    EXPECT_TRUE(liberada);
    EXPECT_TRUE(ui.windows().empty());
    EXPECT_EQ(mostrados, (std::vector<std::string>{"ORA-03114: sem conexão com o servidor de banco de dados"}));
}

// ---- clock check -------------------------------------------------------------------------

TEST_F(Shell, ModalWindowOpensOnlyWithinThreeHoursOfTheServerClock) {
    const rtl::DateTime local(rtl::DateTime::encodeDate(2026, 3, 9).value + rtl::DateTime::encodeTime(10, 0, 0).value);
    rtl::setNow(local);
    struct Caso { double diferenca; bool abre; };
    const double segundo = 1.0 / 86400;
    ui.acknowledgeOkBoxes();
    for (const Caso& c : {Caso{0.125, true}, Caso{0.125 + segundo, false}, Caso{-0.125, true},
                          Caso{-0.125 - segundo, false}}) {
        SCOPED_TRACE(c.diferenca);
        ui.clearRecords();
        mem.session().setSysdate(data::Value(local.value + c.diferenca));
        bool liberada = false;
        auto* f = new ui::Form(ui::application());
        f->onDestroy = [&] { liberada = true; };
        if (c.abre) ui.onModal("Form", [](ui::Form& w) { w.setModalResult(ui::Result_OK); });
        shell::ExibeFormulario(f, 1);
        EXPECT_TRUE(liberada);
        EXPECT_EQ(ui.windows().size(), c.abre ? 1u : 0u);
        if (!c.abre) {
            ASSERT_EQ(ui.messages().size(), 1u);
            EXPECT_EQ(ui.messages()[0].text, "Data/hora do servidor é muito diferente do computador local.");
            EXPECT_EQ(ui.messages()[0].type, ui::MsgType::Warning);
            EXPECT_EQ(ui.messages()[0].buttons, ui::Buttons_OK);
        }
    }
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Shell, ModelessWindowIsShownWithoutTheClockCheckAndStaysAlive) {
    rtl::setNow(rtl::DateTime::encodeDate(2026, 3, 9));
    mem.session().setSysdate(data::Value(rtl::DateTime::encodeDate(2026, 3, 12).value));
    auto* f = new ui::Form(ui::application());
    shell::ExibeFormulario(f, 0);
    EXPECT_TRUE(f->visible());
    EXPECT_FALSE(f->isModal());
    EXPECT_TRUE(ui.messages().empty());
    f->release();
}

// ---- print by name -----------------------------------------------------------------------

TEST(PrintByName, FindsOnlyExactNamesOfPrintEntryPoints) {
    gImpressoes = 0;
    int variavel = 0;
    shell::ImprimePorNome(data::Value("  ex_impressao_duplicata_wendal "), &variavel);
    EXPECT_EQ(gImpressoes, 1);
    EXPECT_EQ(gArgumento, &variavel);

    for (const char* nome : {"EX_IMPRESSAO_DUPLICATA_WENDAL", "ex_Impressao_duplicata_wendal", "", "   ",
                             "ex_impressao_duplicata_mivrel",   // in the table, not exported here
                             "malloc", "ex_impressao_duplicata_wendal_x"})
        EXPECT_THROW(shell::ImprimePorNome(data::Value(nome), &variavel), shell::ErroCarregandoDll) << nome;
    EXPECT_THROW(shell::ImprimePorNome(data::Value(), &variavel), shell::ErroCarregandoDll);
    // a one-argument entry point is not called with two
    EXPECT_THROW(shell::ImprimePorNome(data::Value("ex_impressao_duplicata_wendal"), &variavel, &variavel),
                 shell::ErroCarregandoDll);
    EXPECT_EQ(gImpressoes, 1);
    try {
        shell::ImprimePorNome(data::Value("x"), nullptr);
    } catch (const shell::ErroCarregandoDll& e) {
        EXPECT_STREQ(e.what(), "erro tratado");
    }
}

TEST(EntryPointTable, HoldsTheHundredAndElevenNamesOnceWithTheirKinds) {
    std::set<std::string_view> nomes;
    std::map<shell::TipoImpressao, int> porTipo;
    for (const auto& e : shell::EntradasImpressao) {
        EXPECT_TRUE(nomes.insert(e.nome).second) << e.nome;
        ++porTipo[e.tipo];
    }
    EXPECT_EQ(nomes.size(), 111u);
    using T = shell::TipoImpressao;
    EXPECT_EQ(porTipo[T::NotaSaida], 23);
    EXPECT_EQ(porTipo[T::NotaServico], 1);
    EXPECT_EQ(porTipo[T::Duplicata], 5);
    EXPECT_EQ(porTipo[T::CertificadoSanitario], 16);
    EXPECT_EQ(porTipo[T::GuiaTransito], 14);
    EXPECT_EQ(porTipo[T::NotaAvulsa], 27);
    EXPECT_EQ(porTipo[T::NotaDevolucao], 20);
    EXPECT_EQ(porTipo[T::BoletoPreImpresso], 5);
    ASSERT_NE(shell::entradaImpressao("ex_impressao_nota_devolucao_velmora_Obmrel"), nullptr);
    EXPECT_EQ(shell::entradaImpressao("ex_impressao_nota_devolucao_velmora_Obmrel")->rotina,
              "Impressao_Nota_Devolucao_Velmora_Ombrel");
    EXPECT_EQ(shell::entradaImpressao("ex_impressao_nota_devolucao_velmora_obmrel"), nullptr);
}

} // namespace

TEST_F(Shell, DBSyncClosesEveryDatasetOfTheConnection) {
    data::Query a("Data_Base"), b("data_base");
    a.sql = {"SELECT 1 X FROM DUAL"};
    b.sql = {"SELECT 2 X FROM DUAL"};
    a.open();
    b.open();
    shell::DBSync(mem.handle());
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(b.active());
    EXPECT_TRUE(dm->Database1->connected());
    a.open();   // and they work on the new connection
    EXPECT_EQ(a.fieldByName("X").asInteger(), 1);
}

// A program that shows the windows itself (the host's menu) gives them the search dialogs the
// library makes at its start-up, and takes them back when it is done.
TEST(DialogosProprios, TheSearchDialogsLiveWhileTheyDo) {
    ui::testing::ScriptedDriver ui;
    ASSERT_EQ(F_PesquisaGlobal, nullptr);
    {
        shell::DialogosProprios dialogos;
        EXPECT_NE(F_PesquisaGlobal, nullptr);
        EXPECT_NE(F_PesquisaGlobal2, nullptr);
        EXPECT_NE(F_PesquisaGlobal5, nullptr);
        EXPECT_NE(F_PesquisaGlobal5Report, nullptr);
    }
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
}
