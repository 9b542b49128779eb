// Boletos and the undo of their billing, two workstations on one database of either engine: the
// demo's billed load list 1021 (invoices 10211 and 10212, titles of bank 237), its boletos printed
// by a clerk on the pre-printed forms (the bank's routine, as the boleto dialog and the host's
// print reach it) or by the boleto engine of the e-document console and of the receivables
// window, while another workstation undoes the billing. Boletos out keep the billing; a print
// sends no paper for titles undone meanwhile, and tells its clerk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "billing/U_Nota_Faturada.h"
#include "billing/U_Nota_Faturada_Detalhe_Impressao.h"
#include "database/StandIn.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/dialect/LockWaits.h"
#include "platform/files/Shell.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/print/Output.h"
#include "platform/qt/PageRender.h"
#include "platform/report/Output.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "printing/guides/U_BoletoPreImpresso.h"
#include "receivables/U_EdocImpressaoBoleto.h"
#include "tests/platform/postgres/Engines.h"

extern "C" void ex_imprime_boletos_nota_saida_bradesco(void*, void*);

using namespace engines;
using data::Value;

namespace {

namespace fs = std::filesystem;

constexpr long long kRomaneio = 1021, kNotaA = 10211, kNotaB = 10212;   // the order of each invoice has its key
constexpr const char* kRecusaBoleto = "possui boleto impresso ou registrado no banco";
constexpr const char* kSemTitulo = "não foi impresso: o título não existe mais (o faturamento foi desfeito ou o título "
                                   "foi excluído em outra estação). Atualize a lista.";

rtl::DateTime relogio() { return rtl::DateTime::encode(2026, 12, 16, 8, 45); }

// How the clerk prints the boletos of an invoice: the pre-printed forms, the boleto engine (of the
// e-document console and the receivables window), the laser print of the billed invoices' boleto
// dialog.
enum class Caminho { PreImpresso, Motor, Laser };

class DesfazerComBoleto : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        if (IsSkipped()) return;
        rtl::setNow(relogio());
        db->session().setSysdate(Value(relogio()));
        db->exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME) VALUES (1, 'DEMO', 'Demo')");
        standin::seedDemo(db->conn());
        standin::seedDemoNotasFaturadas(db->conn());
        db->conn().commit();

        auto c = db->another();
        db->sessionOf(*c).setUser("DEMO", 100);
        db->sessionOf(*c).setSysdate(Value(relogio()));
        janelas.attach(std::move(c));
        janelas.execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        janelas.commitActive();
        outra = db->another();

        pasta = fs::temp_directory_path() / ("boletos_desfazer_" + std::to_string(::getpid()));
        fs::create_directories(pasta);
        if (const char* t = std::getenv("TMPDIR")) tmpdirAntigo = t;
        setenv("TMPDIR", pasta.c_str(), 1);
        qt::installPageRendering();
        files::setShellLauncher([this](const std::vector<std::string>& argv) {
            acoes.push_back(argv);
            return true;
        });
        porta = (pasta / "boletos.prn").string();
        print::clearPorts();
        print::configurePort("LPT1", print::Destination{"", "", porta});
        print::setSetupDialog([this](print::SetupChoices&) {
            if (noDialogo) noDialogo();
            return true;
        });
        ui.acknowledgeOkBoxes();
    }
    void TearDown() override {
        dialect::onLockWait(nullptr);
        print::setSetupDialog(nullptr);
        print::clearPorts();
        files::setShellLauncher(nullptr);
        if (motor) motor->release();
        if (!IsSkipped()) {
            if (tmpdirAntigo.empty()) unsetenv("TMPDIR");
            else setenv("TMPDIR", tmpdirAntigo.c_str(), 1);
            std::error_code ec;
            fs::remove_all(pasta, ec);
        }
        rtl::clearNow();
        janelas.close();
        outra.reset();
        StandInTest::TearDown();
    }

    // The clerk prints the boletos of `nota`: whether paper went out (to the port, or the
    // engine's files opened).
    bool imprime(Caminho c, long long nota) {
        abortou = false;
        acoes.clear();
        std::remove(porta.c_str());
        try {
            if (c == Caminho::PreImpresso) {
                data::Query titulos;
                printing::boleto::textoTitulos(titulos);
                titulos.sql.add("and nota_saida.sequencial_nota_saida = :nota");
                titulos.sql.add(" order by titulo_receber.numero_titulo ");
                titulos.paramByName("numero_primeiro_boleto").setFloat(500);
                titulos.paramByName("banco").setFloat(237);
                titulos.paramByName("data_base").setDateTime(relogio().dateOnly());
                titulos.paramByName("nota").setInteger(nota);
                print::MatrixPrinter impressora(24, 82, print::Seis, print::S12cpp);
                impressora.beforeOutput = antesDoPapel;
                ex_imprime_boletos_nota_saida_bradesco(&titulos, &impressora);
            } else if (c == Caminho::Laser) {
                imprimeLaser(nota);
            } else {
                U_KALDO::LimpaClausulaIn(9);
                U_KALDO::InsereClausulaIn(9, Value(nota));
                janelas.commitActive();
                if (!motor) motor = new TF_eDocImpressaoBoleto(nullptr);
                motor->Imprimir = 0;
                motor->GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false);
            }
        } catch (const rtl::Abort&) {
            abortou = true;
        }
        EXPECT_FALSE(janelas.transactionActive()) << "the print left its writes open";
        std::FILE* f = std::fopen(porta.c_str(), "rb");
        const bool noPapel = f != nullptr;
        if (f) std::fclose(f);
        return noPapel || !acoes.empty() || !paginas.empty();
    }

    // The company prints its boletos on the laser printer; the list's invoices are numbered.
    void preparaLaser() {
        grava("UPDATE KALDO_FIN.PARAMETROS SET IMPRIME_BOLETO_LASER = 1 WHERE CODIGO_EMPRESA = 1");
        grava("UPDATE KALDO_MAT.NOTA_SAIDA SET NOTA_SAIDA = 1000 + MOD(SEQUENCIAL_NOTA_SAIDA, 1000) "
              "WHERE NOTA_SAIDA IS NULL AND SEQUENCIAL_ROMANEIO = 1021");
    }

    // The boleto dialog of the billed-invoice window, the invoice's row alone selected, printed
    // on the laser printer (its pages kept here, the spooler a stand-in).
    void imprimeLaser(long long nota) {
        paginas.clear();
        report::setBackend(report::Backend{[&](const report::Document& doc, const std::string& caminho) {
                                               paginas.push_back(std::to_string(doc.pages.size()));
                                               std::ofstream(caminho) << "%PDF-1.4\n";
                                           },
                                           {}});
        print::setLpCommand("/bin/true");
        struct Volta {
            ~Volta() {
                report::setBackend({});
                print::setLpCommand("lp");
            }
        } volta;
        ui.onModal<TF_Nota_Faturada>([&](TF_Nota_Faturada& w) {
            ui.onModal<TF_Nota_Faturada_Detalhe_Impressao>([&](TF_Nota_Faturada_Detalhe_Impressao& d) {
                d.CurrencyEdit1->setValue(237);
                d.DBGrid1->view()->selectNone();
                EXPECT_TRUE(d.Q_Nota->locate("SEQUENCIAL_NOTA_SAIDA", Value(nota)));
                d.DBGrid1->view()->selectRow(int(d.Q_Nota->recNo()) - 1);
                d.B_ImpressaoLaser->userClick();
                d.close();
            });
            w.b_imprime_boleto->setEnabled(true);
            w.b_imprime_boleto->userClick();
            w.close();
        });
        TF_Nota_Faturada::AbreRomaneio(double(kRomaneio));
        // the laser print tells nothing to its caller: a refusal is its last box
        if (paginas.empty() && mensagens().find("não foi impresso") != std::string::npos) abortou = true;
    }

    // The undo of the list (`pedido` null) or of an order by the routine, in the other
    // workstation's session, committed: its refusal, "" when committed.
    std::string desfaz(const Value& pedido) {
        try {
            comeca(pedido);
            outra->commit();
        } catch (const data::DatabaseError& e) {
            outra->rollback();
            return e.what();
        }
        return "";
    }
    void comeca(const Value& pedido) {
        data::Params p = params({{"r", Value(kRomaneio)}, {"p", pedido}});
        outra->execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:r, :p); END;", p);
    }
    // The undo of the order in the billed-invoice window of the clerk FATURISTA: its refusal.
    std::string desfazNaJanela(long long pedido) {
        data::Database faturista("Data_Base");
        ligaJanelasDoFaturista(*db, faturista, Value(relogio()));
        std::string recusa;
        ui.answerWhen("Deseja desfazer faturamento?", ui::Result_Yes);
        ui.onModal<TF_Nota_Faturada>([&](TF_Nota_Faturada& w) {
            EXPECT_TRUE(w.Q_Nota_Fiscal.locate("SEQUENCIAL_PEDIDO", Value(pedido)));
            try {
                w.B_DesfazerClick();
            } catch (const std::exception& e) {
                recusa = e.what();
            }
            EXPECT_FALSE(faturista.transactionActive());
            w.close();
        });
        comoDataBase(faturista, [&] { TF_Nota_Faturada::AbreRomaneio(double(kRomaneio)); });
        faturista.close();
        return recusa;
    }
    // `f` with `d` as "Data_Base", the clerk's session again after.
    void comoDataBase(data::Database& d, const std::function<void()>& f) {
        janelas.setDatabaseName("Janelas");
        d.setDatabaseName("Data_Base");
        struct Volta {
            data::Database &d, &j;
            ~Volta() {
                d.setDatabaseName("Faturista");
                j.setDatabaseName("Data_Base");
            }
        } volta{d, janelas};
        f();
    }

    // What the other workstation reads.
    long long conta(const std::string& sql, data::Params p = {}) {
        data::ResultSet r;
        outra->execute(sql, p, &r);
        return data::valueAsInteger(r.rows.at(0).at(0));
    }
    // NUMERO_TITULO:NUMERO_TITULO_BANCO:SITUACAO of the invoice's titles, and its boletos filed.
    std::vector<std::string> marcas(long long nota) {
        std::vector<std::string> r;
        data::Params p = params({{"n", Value(nota)}});
        data::ResultSet rs;
        outra->execute("SELECT T.NUMERO_TITULO || ':' || T.NUMERO_TITULO_BANCO || ':' || T.SITUACAO || ':' || "
                       "(SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO B "
                       "WHERE B.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER) "
                       "FROM KALDO_FIN.TITULO_RECEBER T JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
                       "ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
                       "WHERE R.SEQUENCIAL_NOTA_SAIDA = :n ORDER BY T.SEQUENCIAL_TITULO_RECEBER",
                       p, &rs);
        for (const auto& l : rs.rows) r.push_back(data::valueAsString(l.at(0)));
        return r;
    }
    void grava(const std::string& sql) {
        data::Params p;
        outra->execute(sql, p);
        outra->commit();
    }
    std::string mensagens() {
        std::string t;
        for (const std::string& m : ui.messageTexts()) t += m + " | ";
        return t;
    }

    // Boletos of invoice A printed by `c`, then the billing undone three ways: each refused
    // with the title named, the invoices, titles and their marks kept.
    void confereRecusas(Caminho c) {
        if (c == Caminho::Laser) preparaLaser();
        ASSERT_TRUE(imprime(c, kNotaA));
        EXPECT_FALSE(abortou) << mensagens();
        const std::vector<std::string> impressas = marcas(kNotaA);
        ASSERT_EQ(impressas.size(), 2u);
        struct Caso {
            const char* nome;
            std::function<std::string()> desfaz;
        };
        const Caso casos[] = {
            {"the list, by the routine", [&] { return desfaz(Value()); }},
            {"the order, by the routine", [&] { return desfaz(Value(kNotaA)); }},
            {"the order, in the billed-invoice window", [&] { return desfazNaJanela(kNotaA); }},
        };
        for (const Caso& k : casos) {
            SCOPED_TRACE(k.nome);
            const std::string recusa = k.desfaz();
            EXPECT_NE(recusa.find("ORA-20138"), std::string::npos) << recusa;
            EXPECT_NE(recusa.find(kRecusaBoleto), std::string::npos) << recusa;
            EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 1021"), 2);
            EXPECT_EQ(marcas(kNotaA), impressas);
        }
        // invoice B's order, without a boleto, is undone
        EXPECT_EQ(desfaz(Value(kNotaB)), "");
        EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 1021"), 1);
    }

    // The other workstation's undo of invoice A's order, begun and committed as soon as the
    // clerk's print waits for it: the print's paper and marks, and what the clerk is told.
    void confereDesfeitoDuranteImpressao(Caminho c) {
        if (c == Caminho::Laser) preparaLaser();
        comeca(Value(kNotaA));
        bool esperou = false;
        dialect::onLockWait([&] {
            if (esperou) return;
            esperou = true;
            outra->commit();
        });
        EXPECT_FALSE(imprime(c, kNotaA)) << "paper for titles no longer there";
        dialect::onLockWait(nullptr);
        EXPECT_TRUE(esperou) << "the print did not wait for the undo";
        EXPECT_TRUE(abortou);
        EXPECT_NE(mensagens().find(kSemTitulo), std::string::npos) << mensagens();
        EXPECT_TRUE(marcas(kNotaA).empty());
        EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), 0);
    }

    data::Database janelas{"Data_Base"};
    std::unique_ptr<data::Connection> outra;
    ui::testing::ScriptedDriver ui;
    TF_eDocImpressaoBoleto* motor = nullptr;
    fs::path pasta;
    std::string tmpdirAntigo, porta;
    std::vector<std::vector<std::string>> acoes;   // files opened or printed by the engine
    std::vector<std::string> paginas;              // laser jobs
    std::function<void()> noDialogo, antesDoPapel;
    bool abortou = false;
};

} // namespace

TEST_P(DesfazerComBoleto, PreprintedBoletosKeepTheBillingAndTheTitles) { confereRecusas(Caminho::PreImpresso); }

TEST_P(DesfazerComBoleto, EngineBoletosKeepTheBillingAndTheTitles) { confereRecusas(Caminho::Motor); }

TEST_P(DesfazerComBoleto, LaserBoletosKeepTheBillingAndTheTitles) { confereRecusas(Caminho::Laser); }

// Each way a boleto goes out keeps its title's billing; the other order, without one, is undone.
TEST_P(DesfazerComBoleto, EachBoletoOutKeepsItsOrdersBilling) {
    const std::string titulos = "(SELECT R.SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
                                "WHERE R.SEQUENCIAL_NOTA_SAIDA = 10211)";
    const std::pair<const char*, std::string> casos[] = {
        {"a bank number (nosso número)",
         "UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = 77 WHERE SEQUENCIAL_TITULO_RECEBER IN " + titulos},
        {"printed", "UPDATE KALDO_FIN.TITULO_RECEBER SET SITUACAO = 'I' WHERE SEQUENCIAL_TITULO_RECEBER IN " + titulos},
        {"a boleto filed", "INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
                           "SEQUENCIAL_TITULO_RECEBER, ORIGEM) SELECT 1, MIN(X.SEQUENCIAL_TITULO_RECEBER), 'A' FROM " +
                               titulos + " X"},
        {"registered with the boleto service", "UPDATE KALDO_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = 'ABC' "
                                               "WHERE SEQUENCIAL_TITULO_RECEBER IN " + titulos},
    };
    const std::string situacoes = "SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN " +
                                  titulos + " AND NVL(SITUACAO, 'A') <> 'I'";
    const long long abertos = conta(situacoes);
    for (const auto& [nome, sql] : casos) {
        SCOPED_TRACE(nome);
        grava(sql);
        EXPECT_NE(desfaz(Value(kNotaA)).find(kRecusaBoleto), std::string::npos);
        EXPECT_NE(desfaz(Value()).find(kRecusaBoleto), std::string::npos) << "the list";
        EXPECT_EQ(marcas(kNotaA).size(), 2u);
        grava("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = NULL, ID_INTEGRACAO_PLUGBOLETO = NULL, "
              "SITUACAO = DECODE(SITUACAO, 'I', 'A', SITUACAO) WHERE SEQUENCIAL_TITULO_RECEBER IN " + titulos);
        grava("DELETE FROM KALDO_FIN.TITULO_RECEBER_BOLETO");
        ASSERT_EQ(conta(situacoes), abertos);
    }
    grava("UPDATE KALDO_FIN.TITULO_RECEBER SET SITUACAO = 'I' WHERE SEQUENCIAL_TITULO_RECEBER IN " + titulos);
    EXPECT_EQ(desfaz(Value(kNotaB)), "");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10212"), 0);
}

// While the pre-printed boletos' print dialog is open, another workstation undoes the order's
// billing, or prints one of its boletos: no paper goes out, nothing is marked, the clerk is told.
TEST_P(DesfazerComBoleto, WhatChangesWhileThePrintDialogIsOpenSendsNoPaper) {
    struct Caso {
        const char* nome;
        std::function<void()> enquanto;
        std::string aviso;
        size_t titulos;
    };
    const std::vector<Caso> casos = {
        {"a title printed by another workstation",
         [&] {
             grava("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = 900, SITUACAO = 'I' WHERE "
                   "SEQUENCIAL_TITULO_RECEBER = (SELECT MAX(SEQUENCIAL_TITULO_RECEBER) FROM "
                   "KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 10211)");
         },
         "não foi impresso: outra estação acabou de imprimi-lo com o nosso número 900. Atualize a lista. Nenhum "
         "boleto foi impresso.",
         2},
        {"the order's billing undone", [&] {
             grava("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = NULL, SITUACAO = 'A' WHERE "
                   "NUMERO_TITULO_BANCO = 900");
             EXPECT_EQ(desfaz(Value(kNotaA)), "");
         },
         std::string(kSemTitulo) + " Nenhum boleto foi impresso.", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.clearRecords();
        const std::vector<std::string> antes = marcas(kNotaA);
        noDialogo = c.enquanto;
        EXPECT_FALSE(imprime(Caminho::PreImpresso, kNotaA)) << "paper for titles gone or printed elsewhere";
        noDialogo = nullptr;
        EXPECT_TRUE(abortou);
        EXPECT_NE(mensagens().find(c.aviso), std::string::npos) << mensagens();
        const std::vector<std::string> depois = marcas(kNotaA);
        EXPECT_EQ(depois.size(), c.titulos);
        for (const std::string& m : depois) EXPECT_EQ(m.find(":50"), std::string::npos) << "marked by the print: " << m;
    }
}

// The undo comes while the pre-printed boletos go out, their titles held and marked: it waits for
// the print, then sees the boletos out and refuses; the paper goes out, the marks stay.
TEST_P(DesfazerComBoleto, AnUndoWhileThePreprintedBoletosGoOutWaitsAndRefuses) {
    std::string recusa;
    bool esperou = false;
    antesDoPapel = [&] {
        dialect::onLockWait([&] {
            if (esperou) return;
            esperou = true;
            janelas.commit();   // the print's marks, as they are committed once the paper is out
        });
        recusa = desfaz(Value(kNotaA));
        dialect::onLockWait(nullptr);
    };
    EXPECT_TRUE(imprime(Caminho::PreImpresso, kNotaA));
    antesDoPapel = nullptr;
    EXPECT_TRUE(esperou) << "the undo did not wait for the print";
    EXPECT_FALSE(abortou) << mensagens();
    EXPECT_NE(recusa.find(kRecusaBoleto), std::string::npos) << recusa;
    const std::vector<std::string> depois = marcas(kNotaA);
    ASSERT_EQ(depois.size(), 2u);
    for (const std::string& m : depois) EXPECT_NE(m.find(":50"), std::string::npos) << m;
}

// The undo runs while the clerk's print takes its titles: the print waits for it, then finds the
// titles gone, sends no paper, files nothing and tells its clerk.
TEST_P(DesfazerComBoleto, PreprintedBoletosAfterAnUndoCommittedMeanwhileSendNoPaper) {
    confereDesfeitoDuranteImpressao(Caminho::PreImpresso);
}

TEST_P(DesfazerComBoleto, EngineBoletosAfterAnUndoCommittedMeanwhileFileNothing) {
    confereDesfeitoDuranteImpressao(Caminho::Motor);
}

TEST_P(DesfazerComBoleto, LaserBoletosAfterAnUndoCommittedMeanwhileSendNoPage) {
    confereDesfeitoDuranteImpressao(Caminho::Laser);
}

BRENVO_BOTH_ENGINES(DesfazerComBoleto);
