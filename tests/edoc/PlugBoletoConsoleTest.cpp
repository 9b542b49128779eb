// The boleto-service road of the console: a company whose default account registers its
// boletos at the boleto service ("PM") sends the NF-e of a billed load list; once the notes
// are authorised the typeable-line step registers the list's titles at the service (a stand-in
// on 127.0.0.1), files their PDFs and prints the batch. A service that is down or refuses
// leaves the titles unregistered and says so in the progress log.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "database/StandIn.h"
#include "edoc/U_eDoc.h"
#include "edoc/testing/ManagerStandin.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/files/Shell.h"
#include "platform/qt/PageRender.h"
#include "platform/rtl/DateTime.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "receivables/U_PlugBoleto.h"
#include "receivables/testing/PlugBoletoStandin.h"

namespace {

namespace fs = std::filesystem;
using data::Value;

const char kCnpj[] = "11222333000181";
const char kToken[] = "0123456789abcdef0123456789abcdef";
constexpr long long kNota = 10211;   // the billed demo invoice of load list 1021

class PlugBoletoConsole : public ::testing::Test {
protected:
    PlugBoletoConsole() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("DEMO", 100);
        mem.session().setSysdate(Value(rtl::DateTime::encode(2024, 6, 12, 10, 30)));
        rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 10, 30));
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME) VALUES (1, 'DEMO', 'Usuário Demo')");
        standin::seedDemo(mem.connection());
        standin::seedDemoEDoc(mem.connection());
        standin::seedDemoNotasFaturadas(mem.connection());
        // The manager on loopback; the list's note in typing, its titles without a bank number.
        data::Params m;
        m["porta"].value = Value(manager.port());
        mem.exec("UPDATE KALDO_NFE.PARAMETROS SET EDOC_HOST = '127.0.0.1', EDOC_PORTA = :porta, EDOC_USUARIO = "
                 "'faturista', EDOC_GRUPO = 'MATRIZ', EDOC_SENHA = 's3cr3t-edoc' WHERE CODIGO_EMPRESA = 1",
                 m);
        standin::advanceSequences(mem.connection());
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET NOTA_SAIDA = 1301, ESPECIE = 'NFE' WHERE SEQUENCIAL_NOTA_SAIDA = " + std::to_string(kNota));
        exec("BEGIN KALDO_NFE.PKG_NOTA_FISCAL.GERAR_NFE(" + std::to_string(kNota) + ", 'A', 1); END;");
        // The company's default account registers its boletos at the service.
        exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE SEQUENCIAL_CONTA_CORRENTE = 2371");
        exec("UPDATE KALDO_FIN.PARAMETROS SET SEQ_CONTA_CORRENTE_DEFAULT = 2371 WHERE CODIGO_EMPRESA = 1");
        exec("UPDATE KALDO_FIN.TITULO_RECEBER SET SEQUENCIAL_CONTA_CORRENTE = 2371 WHERE CODIGO_BANCO = 237");
        config.urlBase = config.urlDownload = servico.url();
        config.cnpjSh = config.cnpjCedente = kCnpj;
        config.tokenSh = kToken;
        config.tempoLimiteMs = 2000;
        config.esperaImpressaoMs = config.esperaLoteMs = 0;
        defineConfiguracaoPlugBoleto(&config);
        pasta = fs::temp_directory_path() / ("plugboleto_console_" + std::to_string(getpid()));
        fs::create_directories(pasta);
        setenv("TMPDIR", pasta.c_str(), 1);
        files::setShellLauncher([this](const std::vector<std::string>& argv) {
            acoes.push_back(argv);
            return true;
        });
        ui.acknowledgeOkBoxes();
    }
    ~PlugBoletoConsole() override {
        if (w) w->release();
        defineConfiguracaoPlugBoleto(nullptr);
        files::setShellLauncher(nullptr);
        unsetenv("TMPDIR");
        std::error_code ec;
        fs::remove_all(pasta, ec);
        rtl::clearNow();
    }

    void exec(const std::string& sql) {
        mem.exec(sql);
        mem.connection().commit();
    }
    std::string valor(const std::string& sql) {
        auto r = mem.query(sql);
        return r.rows.empty() || r.rows[0][0].isNull() ? std::string() : data::valueAsString(r.rows[0][0]);
    }
    // The invoice's titles: "<nosso número>/<service id>" each, in key order.
    std::vector<std::string> titulos() {
        std::vector<std::string> t;
        for (const auto& r : mem.query("SELECT T.NUMERO_TITULO_BANCO, T.ID_INTEGRACAO_PLUGBOLETO FROM "
                                       "KALDO_FIN.TITULO_RECEBER T JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON "
                                       "R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER WHERE "
                                       "R.SEQUENCIAL_NOTA_SAIDA = " + std::to_string(kNota) +
                                       " ORDER BY T.SEQUENCIAL_TITULO_RECEBER")
                                .rows)
            t.push_back((r[0].isNull() ? std::string() : data::valueAsString(r[0])) + "/" +
                        (r[1].isNull() ? std::string() : data::valueAsString(r[1])));
        return t;
    }
    // The console on load list 1021: its notes ticked and sent; the progress log afterwards.
    std::vector<std::string> envia() {
        std::vector<std::string> log;
        U_KALDO::LimpaClausulaIn(14);
        U_KALDO::InsereClausulaIn(14, Value(1021));
        ui.onModal<TF_eDoc>([&log](TF_eDoc& f) {
            f.marcarRomaneio(1);
            f.tela().btnEnvia->userClick();
            log = f.tela().RichProgresso->lines();
            f.setModalResult(ui::Result_OK);
        });
        if (!w) w = new TF_eDoc(nullptr);
        w->gerenciarRomaneio();
        return log;
    }
    static bool contem(const std::vector<std::string>& linhas, const std::string& parte) {
        for (const auto& l : linhas)
            if (l.find(parte) != std::string::npos) return true;
        return false;
    }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    edoc::testing::ManagerStandin manager{{kCnpj, "MATRIZ", "faturista", "s3cr3t-edoc"}};
    receivables::testing::PlugBoletoStandin servico{kCnpj, kToken, kCnpj};
    ConfiguracaoPlugBoleto config;
    fs::path pasta;
    std::vector<std::vector<std::string>> acoes;
    TF_eDoc* w = nullptr;
};

} // namespace

TEST_F(PlugBoletoConsole, SentNotesGetTheirTitlesRegisteredFiledAndPrinted) {
    const auto log = envia();
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10052"), "A");
    // The typeable-line step takes the service's road: each title gets its nosso número and
    // the service's id, and its PDF is filed for the sales side.
    EXPECT_TRUE(contem(log, "Incluindo Boletos no PlugBoleto. Por Favor, Aguarde..."));
    EXPECT_TRUE(contem(log, "Boleto com título nosso número 1001 foi incluído."));
    EXPECT_TRUE(contem(log, "Boleto com título nosso número 1002 foi incluído."));
    EXPECT_EQ(titulos(), (std::vector<std::string>{"1001/PB1", "1002/PB2"}));
    EXPECT_EQ(servico.boletos().size(), 2u);
    EXPECT_EQ(valor("SELECT COUNT(*) || ' ' || MIN(ORIGEM) || ' ' || MIN(SUBSTR(NOME_ARQUIVO, 1, 3)) FROM "
                    "KALDO_FIN.TITULO_RECEBER_BOLETO"),
              "2 A pb_");
    // The engine's own boletos and typeable lines are not made on this road.
    EXPECT_EQ(valor("SELECT COUNT(LINHA_DIGITAVEL_BOLETO) FROM KALDO_FIN.TITULO_RECEBER"), "0");
    // The batch's PDF goes to the printer.
    ASSERT_FALSE(acoes.empty());
    EXPECT_NE(acoes.back().back().find("VARQUELPlugBoleto.pdf"), std::string::npos);
    EXPECT_FALSE(db.inTransaction());
}

// The service down: the send road goes on, the log says the boletos failed and why, and
// nothing of them is written but the nosso número drawn for each title (its own step), which
// "Documentos" registers once the service is back.
TEST_F(PlugBoletoConsole, AServiceThatIsDownLeavesTheTitlesUnregisteredUntilDocumentos) {
    config.urlBase = config.urlDownload = "http://127.0.0.1:1";
    const auto log = envia();
    EXPECT_TRUE(contem(log, "NFe: 1301 : Autorizado o uso da NF-e"));
    EXPECT_TRUE(contem(log, "Falha no Envio dos Boletos!"));
    EXPECT_TRUE(contem(log, "PlugBoleto: Falha na conexão"));
    EXPECT_EQ(titulos(), (std::vector<std::string>{"1001/", "1002/"}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "0");
    EXPECT_TRUE(acoes.empty());
    EXPECT_FALSE(db.inTransaction());

    config.urlBase = config.urlDownload = servico.url();
    U_KALDO::InsereClausulaIn(14, Value(1021));
    ui.onModal<TF_eDoc>([](TF_eDoc& f) {
        f.tela().btnDocumentos->userClick();
        f.setModalResult(ui::Result_OK);
    });
    w->gerenciarRomaneio();
    EXPECT_EQ(titulos(), (std::vector<std::string>{"1001/PB1", "1002/PB2"}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "2");
}

// The service refuses one title: that one stays unregistered and the log says why; the other
// is registered, filed and printed.
TEST_F(PlugBoletoConsole, ARefusedTitleIsLoggedAndTheOthersGoOn) {
    servico.recusa403("1001");
    const auto log = envia();
    EXPECT_TRUE(contem(log, "Boleto com título nosso número 1001 não foi incluído."));
    EXPECT_TRUE(contem(log, "Número do Banco, Conta e/ou Dígito Verificador Inválidos."));
    EXPECT_TRUE(contem(log, "Boleto com título nosso número 1002 foi incluído."));
    EXPECT_EQ(titulos(), (std::vector<std::string>{"1001/", "1002/PB1"}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO B JOIN KALDO_FIN.TITULO_RECEBER T ON "
                    "T.SEQUENCIAL_TITULO_RECEBER = B.SEQUENCIAL_TITULO_RECEBER WHERE T.NUMERO_TITULO_BANCO = '1002'"),
              "1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "1");
}

// An account that remits through its own bank files ("SM"): the engine makes the boletos of
// the authorised note and the log says so in green.
TEST_F(PlugBoletoConsole, TheEnginesBoletosAfterASendAreReportedInGreen) {
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'SM' WHERE SEQUENCIAL_CONTA_CORRENTE = 2371");
    qt::installPageRendering();   // the boletos' PDF
    ui::Color cor = ui::clBlack;
    U_KALDO::LimpaClausulaIn(14);
    U_KALDO::InsereClausulaIn(14, Value(1021));
    ui.onModal<TF_eDoc>([&](TF_eDoc& f) {
        f.marcarRomaneio(1);
        f.tela().btnEnvia->userClick();
        ui::Memo& log = *f.tela().RichProgresso;
        for (int i = 0; i < log.lineCount(); ++i)
            if (log.lines()[size_t(i)] == "Geração dos Boletos Concluída...") cor = log.lineColor(i);
        f.setModalResult(ui::Result_OK);
    });
    w = new TF_eDoc(nullptr);
    w->gerenciarRomaneio();
    EXPECT_EQ(cor, ui::clGreen);
    EXPECT_NE(valor("SELECT COUNT(LINHA_DIGITAVEL_BOLETO) FROM KALDO_FIN.TITULO_RECEBER"), "0");
}
