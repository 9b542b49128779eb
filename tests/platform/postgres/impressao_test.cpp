// Two clerks printing invoices at the same moment, each in a session of its own on one
// database, through the layouts' entry points: the second clerk prints while the first one's
// paper goes out. Every number once, on the papers, the invoices and the titles; a number the
// database refuses is told in Portuguese before any paper.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engines.h"
#include "database/StandIn.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/print/Output.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "printing/invoices/ConsultasNota.h"
#include "printing/invoices/NotaFaturada.h"

extern "C" {
void ex_ImpressaoNotaSaidaQuistal(void*);
void ex_impressao_nota_saida_velmora(void*);
void ex_impressao_nota_saida_velmora_continuo(void*);
void ex_impressao_nota_saida_quenlornorte(void*);
void ex_impressao_nota_saida_lustav(void*);
void ex_impressao_nota_saida_skelvar(void*);
void ex_impressao_nota_saida_ostrel(void*);
void ex_impressao_nota_saida_pastrune(void*);
void ex_impressao_nota_saida_wendal(void*);
void ex_impressao_nota_saida_mivrel(void*);
}

using namespace engines;

namespace {

// The demo's billed load list and its two invoices, not printed yet.
constexpr long long kRomaneio = 1021, kNotaA = 10211, kNotaB = 10212;

rtl::DateTime relogio() { return rtl::DateTime::encode(2026, 12, 16, 8, 45); }

// A clerk: a session of its own, the billed-invoice window on it with one invoice selected. While
// the clerk acts, its session is the one the library reaches as "Data_Base".
class Balconista {
public:
    Balconista(Db& db, std::string nome, long long nota) : nome_(std::move(nome)), base_(nome_)
    {
        auto c = db.another();
        dialect::Session& s = db.sessionOf(*c);
        s.setUser("DEMO", 100);
        s.setSysdate(data::Value(relogio()));
        base_.attach(std::move(c));
        janela.PrintDialog1.onExecute = [] { return true; };
        vez([&] {
            base_.execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
            printing::preencheConsultasJanela(janela);
            U_KALDO::LimpaClausulaIn(0);
            U_KALDO::InsereClausulaIn(0, data::Value(nota));
            janela.clausula_in = std::to_string(nota);
            janela.Q_Nota_Fiscal.close();
            janela.Q_Nota_Fiscal.paramByName("romaneio").setValue(data::Value(kRomaneio));
            janela.Q_Nota_Fiscal.open();
            base_.commitActive();
        });
    }

    // The clerk's turn: its session is "Data_Base" until it ends, then the one before it again.
    template <class F> void vez(F&& f)
    {
        data::Database* antes = data::Database::find("Data_Base");
        base_.setDatabaseName("Data_Base");
        struct Volta {
            Balconista& b;
            data::Database* antes;
            ~Volta()
            {
                b.base_.setDatabaseName(b.nome_);
                if (antes && antes != &b.base_) {
                    const std::string n = antes->databaseName();
                    antes->setDatabaseName(n + "~");
                    antes->setDatabaseName(n);
                }
            }
        } volta{*this, antes};
        f();
    }

    // Prints through the entry point, as the window does; a failure that leaves it is kept.
    void imprime(void (*entrada)(void*))
    {
        vez([&] {
            try {
                entrada(&variavel);
            } catch (const rtl::Abort&) {
                abortou = true;
            } catch (const std::exception& e) {
                erro = e.what();
            }
        });
    }

    // The printed jobs of the window's printers.
    std::vector<const print::Job*> impressos() const
    {
        std::vector<const print::Job*> r;
        for (const print::MatrixPrinter* p : impressoras())
            for (const print::Job& j : p->jobs())
                if (j.end == print::JobEnd::Printed) r.push_back(&j);
        return r;
    }
    std::vector<const print::MatrixPrinter*> impressoras() const
    {
        return {&janela.RDprint, &janela.RDprint1, &janela.RDprint2, &janela.RDprint3, &janela.RDprint4};
    }
    // Runs `f` once, when the first of the clerk's jobs is about to go out.
    void aoImprimir(std::function<void()> f)
    {
        auto uma = std::make_shared<std::function<void()>>(std::move(f));
        for (print::MatrixPrinter* p : {&janela.RDprint, &janela.RDprint1, &janela.RDprint2, &janela.RDprint3,
                                        &janela.RDprint4})
            p->beforeOutput = [uma] {
                if (!*uma) return;
                auto g = std::move(*uma);
                *uma = nullptr;
                g();
            };
    }

    printing::NotaFaturada janela;
    printing::NotaFaturada* variavel = &janela;
    bool abortou = false;
    std::string erro;

private:
    std::string nome_;
    data::Database base_;
};

// Whether one of the jobs' pages shows the number, whole (with or without leading zeros).
bool noPapel(const std::vector<const print::Job*>& jobs, long long numero)
{
    const std::string n = std::to_string(numero);
    auto digito = [](char c) { return c >= '0' && c <= '9'; };
    for (const print::Job* j : jobs)
        for (const print::Page& p : j->pages)
            for (const std::string& l : p.grid())
                for (std::size_t k = l.find(n); k != std::string::npos; k = l.find(n, k + 1)) {
                    std::size_t antes = k;
                    while (antes > 0 && l[antes - 1] == '0') --antes;
                    const bool inteiro = (antes == 0 || !digito(l[antes - 1])) &&
                                         (k + n.size() == l.size() || !digito(l[k + n.size()]));
                    if (inteiro) return true;
                }
    return false;
}

struct ImpressaoAoMesmoTempo : StandInTest {
    void SetUp() override
    {
        StandInTest::SetUp();
        if (!db) return;
        rtl::setNow(relogio());
        db->session().setSysdate(data::Value(relogio()));
        standin::seedDemo(db->conn());
        standin::seedDemoNotasFaturadas(db->conn());
        db->conn().commit();
        contador = data::valueAsInteger(
            db->one("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1"));
        porta = ::testing::TempDir() + "brenvo_impressao_" + std::to_string(::getpid()) + ".prn";
        print::clearPorts();
        for (const char* p : {"LPT1", "LPT2", "LPT3"}) print::configurePort(p, print::Destination{"", "", porta});
        print::setSetupDialog([](print::SetupChoices&) { return true; });
        ui.acknowledgeOkBoxes();
        ui.answerWhen("", ui::Result_OK);
    }
    void TearDown() override
    {
        print::setSetupDialog(nullptr);
        print::clearPorts();
        std::remove(porta.c_str());
        rtl::clearNow();
        StandInTest::TearDown();
    }

    long long numeroDe(long long nota)
    {
        data::Value v = db->one("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :n",
                                params({{"n", nota}}));
        return v.isNull() ? 0 : data::valueAsInteger(v);
    }
    std::string situacaoDe(long long nota)
    {
        return data::valueAsString(db->one("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :n",
                                           params({{"n", nota}})));
    }
    // The numbers of the invoice's titles, in order.
    std::vector<std::string> titulosDe(long long nota)
    {
        std::vector<std::string> r;
        for (const auto& row : db->query("SELECT T.NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER T"
                                         "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R"
                                         "    ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER"
                                         " WHERE R.SEQUENCIAL_NOTA_SAIDA = :n ORDER BY 1",
                                         params({{"n", nota}}))
                                  .rows)
            r.push_back(data::valueAsString(row.at(0)));
        return r;
    }
    // No message the clerks saw carries the database's own words.
    void semErroDoBanco()
    {
        for (const std::string& m : ui.messageTexts()) EXPECT_EQ(m.find("ORA-"), std::string::npos) << m;
    }

    // The two invoices unprinted again and the counter where the demo left it.
    void desfazImpressao()
    {
        db->exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'G', NOTA_SAIDA = NULL"
                 " WHERE SEQUENCIAL_NOTA_SAIDA IN (10211, 10212)");
        db->exec("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO = 'PROV-' || PARCELA WHERE SEQUENCIAL_TITULO_RECEBER"
                 " IN (SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER"
                 "      WHERE SEQUENCIAL_NOTA_SAIDA IN (10211, 10212))");
        db->exec("UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = :n WHERE CODIGO_EMPRESA = 1",
                 params({{"n", contador}}));
        db->conn().commit();
    }

    ui::testing::ScriptedDriver ui;
    LockWait espera{2000};   // a clerk waiting for the other one gives up soon
    std::string porta;
    long long contador = 0;   // the company's counter after the demo
};

struct Leiaute {
    const char* nome;
    void (*entrada)(void*);
};

const Leiaute kLeiautes[] = {
    {"Quistal", ex_ImpressaoNotaSaidaQuistal},
    {"Velmora", ex_impressao_nota_saida_velmora},
    {"Velmora_Continuo", ex_impressao_nota_saida_velmora_continuo},
    {"QuenlorNorte", ex_impressao_nota_saida_quenlornorte},
    {"Lustav", ex_impressao_nota_saida_lustav},
    {"Skelvar", ex_impressao_nota_saida_skelvar},
    {"Ostrel", ex_impressao_nota_saida_ostrel},
    {"Pastrune", ex_impressao_nota_saida_pastrune},
    {"Wendal", ex_impressao_nota_saida_wendal},
    {"Mivrel", ex_impressao_nota_saida_mivrel},
};

} // namespace

// The company's next number: the second clerk prints while the first one's paper goes out, and
// each paper, invoice and title carries a number of its own.
TEST_P(ImpressaoAoMesmoTempo, TwoClerksNumberingAtPrintGetTwoNumbersOnPaperInvoicesAndTitles)
{
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        Balconista a(*db, "Balconista_A", kNotaA), b(*db, "Balconista_B", kNotaB);
        a.aoImprimir([&] { b.imprime(l.entrada); });
        a.imprime(l.entrada);

        EXPECT_EQ(a.erro, "");
        EXPECT_EQ(b.erro, "");
        EXPECT_FALSE(a.abortou || b.abortou);
        const long long na = numeroDe(kNotaA), nb = numeroDe(kNotaB);
        EXPECT_NE(na, 0);
        EXPECT_NE(nb, 0);
        EXPECT_NE(na, nb) << "one number for two invoices";
        EXPECT_EQ(situacaoDe(kNotaA), "I");
        EXPECT_EQ(situacaoDe(kNotaB), "I");
        EXPECT_TRUE(noPapel(a.impressos(), na)) << "the first paper carries its invoice's number";
        EXPECT_TRUE(noPapel(b.impressos(), nb)) << "the second paper carries its invoice's number";
        EXPECT_FALSE(noPapel(a.impressos(), nb));
        EXPECT_FALSE(noPapel(b.impressos(), na));
        for (const std::string& t : titulosDe(kNotaA)) EXPECT_EQ(t.rfind(std::to_string(na) + "-", 0), 0u) << t;
        for (const std::string& t : titulosDe(kNotaB)) EXPECT_EQ(t.rfind(std::to_string(nb) + "-", 0), 0u) << t;
        EXPECT_EQ(data::valueAsInteger(db->one("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA "
                                               "WHERE CODIGO_EMPRESA = 1")),
                  std::max(na, nb));
        semErroDoBanco();

        desfazImpressao();
    }
}

// Both clerks typed the same start number: the second one is told in Portuguese, before any paper,
// and nothing of its invoice changes; the first one's invoice keeps the number.
TEST_P(ImpressaoAoMesmoTempo, TheSameTypedNumberIsRefusedInPortugueseBeforeThePaper)
{
    for (const Leiaute& l : kLeiautes) {
        if (std::string(l.nome) == "Lustav" || std::string(l.nome) == "Mivrel") continue;   // they take no typed number
        SCOPED_TRACE(l.nome);
        ui.clearRecords();
        Balconista a(*db, "Balconista_A", kNotaA), b(*db, "Balconista_B", kNotaB);
        a.janela.controla_formulario = b.janela.controla_formulario = 1;
        const long long digitado = contador + 50;
        a.janela.numero_nota_inicial = b.janela.numero_nota_inicial = double(digitado);
        a.aoImprimir([&] { b.imprime(l.entrada); });
        a.imprime(l.entrada);

        EXPECT_EQ(a.erro, "");
        EXPECT_EQ(b.erro, "");
        EXPECT_EQ(numeroDe(kNotaA), digitado);
        EXPECT_EQ(situacaoDe(kNotaA), "I");
        EXPECT_TRUE(noPapel(a.impressos(), digitado));
        EXPECT_TRUE(b.abortou);
        EXPECT_TRUE(b.impressos().empty()) << "no paper for the refused invoice";
        EXPECT_EQ(numeroDe(kNotaB), 0);
        EXPECT_EQ(situacaoDe(kNotaB), "G");
        for (const std::string& t : titulosDe(kNotaB)) EXPECT_EQ(t.rfind("PROV-", 0), 0u) << t;
        ASSERT_NE(ui.lastMessage(), nullptr);
        EXPECT_NE(ui.lastMessage()->text.find("o número " + std::to_string(digitado) + " já está em outra nota"), std::string::npos)
            << ui.lastMessage()->text;
        semErroDoBanco();

        desfazImpressao();
    }
}

BRENVO_BOTH_ENGINES(ImpressaoAoMesmoTempo);
