// Two clerks printing invoices at the same moment, each in a session of its own on one
// database, through the layouts' entry points: the second clerk prints while the first one's
// paper goes out. Every number once, on the papers, the invoices and the titles; a number the
// database refuses is told in Portuguese before any paper. And a clerk printing while another
// workstation undoes the billing of the invoice: whichever comes second sees what the first did.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Engines.h"
#include "Estacao.h"
#include "billing/U_Nota_Faturada.h"
#include "database/StandIn.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/dialect/LockWaits.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/print/Output.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/OpenWrites.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "printing/invoices/ConsultasNota.h"
#include "printing/invoices/NotaFaturada.h"
#include "printing/loose/NotaAvulsa.h"
#include "printing/returninvoices/JanelaDevolucao.h"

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
void ex_impressao_nota_saida_quenlor(void*);
void ex_impressao_nota_saida_velmora_kestov(void*);
void ex_impressao_nota_saida_velmora_ombrel(void*);
void ex_impressao_nota_saida_fannor(void*);
void ex_impressao_nota_saida_velmora_wistral(void*);
void ex_ImpressaoNotaSaidaRennik(void*);
void ex_ImpressaoNotaSaidaLustavNovo(void*);
void ex_impressao_nota_avulsa_mivrel(void*, void*);
void ex_impressao_nota_avulsa_lustav(void*, void*);
void ex_impressao_nota_avulsa_quenlor(void*, void*);
void ex_impressao_nota_avulsa_wendal(void*, void*);
void ex_impressao_nota_avulsa_quenlornorte(void*, void*);
void ex_impressao_nota_avulsa_drubix(void*, void*);
void ex_impressao_nota_devolucao_lustav(void*, void*);
void ex_impressao_nota_devolucao_mivrel(void*, void*);
void ex_impressao_nota_devolucao_quenlornorte(void*, void*);
void ex_impressao_nota_devolucao_dremvik(void*, void*);
void ex_impressao_nota_devolucao_wendal(void*, void*);
}

using namespace engines;

namespace {

// The demo's billed load list and its two invoices, not printed yet; its loose invoice and return,
// and a copy of each.
constexpr long long kRomaneio = 1021, kNotaA = 10211, kNotaB = 10212;
constexpr long long kAvulsaA = 10215, kAvulsaB = 10216, kDevolucaoA = 10211, kDevolucaoB = 10212;

// What a layout prints: the billed-invoice window's invoices (one argument), the loose
// invoices or the returns of the host's windows (owner and printer).
enum class Tipo { Nota, Avulsa, Devolucao };

struct Leiaute {
    const char* nome;
    Tipo tipo;
    void (*nota)(void*) = nullptr;
    void (*janela)(void*, void*) = nullptr;
    long long empresa = 1;        // the company of the documents
    bool repassa = false;         // the entry point hands them to the company's own form and ends silently
    bool numeroNoPapel = true;    // the form prints the document's number
};

rtl::DateTime relogio() { return rtl::DateTime::encode(2026, 12, 16, 8, 45); }

// A clerk: a session of its own, the billed-invoice window on it with one invoice selected. While
// the clerk acts, its session is the one the library reaches as "Data_Base".
class Balconista {
public:
    // `chave`: the document the clerk selects under key 0.
    Balconista(Db& db, std::string nome, long long chave) : estacao_(db, std::move(nome), "DEMO", data::Value(relogio()))
    {
        janela.PrintDialog1.onExecute = [] { return true; };
        avulsa.PrintDialog1.onExecute = [] { return true; };
        devolucao.PrintDialog1.onExecute = [] { return true; };
        devolucao.devolucaoAtual = data::Value(chave);
        vez([&] {
            estacao_.base().execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
            printing::preencheConsultasJanela(janela);
            U_KALDO::LimpaClausulaIn(0);
            U_KALDO::InsereClausulaIn(0, data::Value(chave));
            janela.clausula_in = std::to_string(chave);
            janela.Q_Nota_Fiscal.close();
            janela.Q_Nota_Fiscal.paramByName("romaneio").setValue(data::Value(kRomaneio));
            janela.Q_Nota_Fiscal.open();
            estacao_.base().commitActive();
        });
    }

    // The clerk's turn: its session is "Data_Base" until it ends.
    template <class F> void vez(F&& f) { estacao_.vez(std::forward<F>(f)); }

    // Prints through the layout's entry point, as the window does; a failure that leaves it is kept.
    void imprime(const Leiaute& l)
    {
        vez([&] {
            try {
                if (l.tipo == Tipo::Nota) l.nota(&variavel);
                else if (l.tipo == Tipo::Avulsa) l.janela(static_cast<ui::Component*>(&avulsa), &impressora);
                else l.janela(&devolucao, &impressora);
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
        return {&janela.RDprint, &janela.RDprint1, &janela.RDprint2, &janela.RDprint3, &janela.RDprint4, &impressora};
    }
    std::vector<print::MatrixPrinter*> impressoras()
    {
        return {&janela.RDprint, &janela.RDprint1, &janela.RDprint2, &janela.RDprint3, &janela.RDprint4, &impressora};
    }
    // Runs `f` once, when the first of the clerk's jobs is about to go out.
    void aoImprimir(std::function<void()> f)
    {
        auto uma = std::make_shared<std::function<void()>>(std::move(f));
        for (print::MatrixPrinter* p : impressoras())
            p->beforeOutput = [uma] {
                if (!*uma) return;
                auto g = std::move(*uma);
                *uma = nullptr;
                g();
            };
    }

    printing::NotaFaturada janela;
    printing::NotaFaturada* variavel = &janela;
    printing::JanelaNotaAvulsa avulsa{nullptr};
    printing::JanelaDevolucao devolucao;
    print::MatrixPrinter impressora{66, 80, print::Seis, print::S10cpp};
    bool abortou = false;
    std::string erro;

private:
    Estacao estacao_;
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
        copiaAvulsaEDevolucao();
        db->conn().commit();
        contador = contadorDe(1);
        porta = ::testing::TempDir() + "brenvo_impressao_" + std::to_string(::getpid()) + ".prn";
        print::clearPorts();
        for (const char* p : {"LPT1", "LPT2", "LPT3"}) print::configurePort(p, print::Destination{"", "", porta});
        print::setSetupDialog([](print::SetupChoices&) { return true; });
        // A layout that shows its job in the preview is printed from there.
        print::setPreviewHandler([](const print::Job& j) {
            print::printFromPreview(j);
            return true;
        });
        ui.acknowledgeOkBoxes();
        ui.answerWhen("Deseja desfazer faturamento?", ui::Result_Yes);
        ui.answerWhen("", ui::Result_OK);
    }
    void TearDown() override
    {
        dialect::onLockWait(nullptr);
        print::setPreviewHandler(nullptr);
        print::setSetupDialog(nullptr);
        print::clearPorts();
        std::remove(porta.c_str());
        rtl::clearNow();
        StandInTest::TearDown();
    }

    // A second loose invoice and a second return, copies of the demo's.
    void copiaAvulsaEDevolucao()
    {
        for (const char* sql : {
                 "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, SITUACAO, "
                 "ORIGEM, CODIGO_CLIENTE, SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE, FRETE, TOTAL_PRODUTOS, VALOR_TOTAL, "
                 "DESPESAS_ACESSORIAS, VALOR_IPI, OBSERVACOES_CORPO, OBSERVACOES_ADICIONAIS, "
                 "SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, DATA_SAIDA, QUANTIDADE_VOLUMES, ESPECIE_VOLUMES, "
                 "PESO_BRUTO, PESO_LIQUIDO, PLACA_VEICULO) SELECT 10216, CODIGO_EMPRESA, ESPECIE, SERIE, SITUACAO, "
                 "ORIGEM, CODIGO_CLIENTE, SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE, FRETE, TOTAL_PRODUTOS, VALOR_TOTAL, "
                 "DESPESAS_ACESSORIAS, VALOR_IPI, OBSERVACOES_CORPO, OBSERVACOES_ADICIONAIS, "
                 "SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, DATA_SAIDA, QUANTIDADE_VOLUMES, ESPECIE_VOLUMES, "
                 "PESO_BRUTO, PESO_LIQUIDO, PLACA_VEICULO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10215",
                 "INSERT INTO KALDO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA, "
                 "CODIGO_PRODUTO, DESCRICAO, QUANTIDADE, PESO, VALOR_UNITARIO, VALOR_TOTAL, CODIGO_UNIDADE_MEDIDA, "
                 "CODIGO_SITUACAO_TRIBUTARIA, ICMS, TIPO, IRRF, ISS) SELECT SEQUENCIAL_ITEM_NOTA_SERVICO + 10, 10216, "
                 "CODIGO_PRODUTO, DESCRICAO, QUANTIDADE, PESO, VALOR_UNITARIO, VALOR_TOTAL, CODIGO_UNIDADE_MEDIDA, "
                 "CODIGO_SITUACAO_TRIBUTARIA, ICMS, TIPO, IRRF, ISS FROM KALDO_MAT.ITEM_NOTA_SERVICO "
                 "WHERE SEQUENCIAL_NOTA_SAIDA = 10215",
                 "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA, "
                 "CODIGO_CLIENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) SELECT 90216, 'AV-1', 1, 203, TRUNC(SYSDATE), "
                 "TRUNC(SYSDATE) + 28, 4437.5 FROM DUAL",
                 "INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TITULO_RECEBER) "
                 "VALUES (10216, 90216)",
                 "INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, DATA_EMISSAO, "
                 "DATA_ENTRADA, CODIGO_CLIENTE, ESPECIE, SERIE, TOTAL_PRODUTOS, VALOR_TOTAL, SITUACAO, TIPO_FRETE, "
                 "SEQUENCIAL_TRANSPORTADORA, CODIGO_NATUREZA_OPERACAO) SELECT 10212, CODIGO_EMPRESA, DATA_EMISSAO, "
                 "DATA_ENTRADA, CODIGO_CLIENTE, ESPECIE, SERIE, TOTAL_PRODUTOS, VALOR_TOTAL, SITUACAO, TIPO_FRETE, "
                 "SEQUENCIAL_TRANSPORTADORA, CODIGO_NATUREZA_OPERACAO FROM KALDO_MAT.NOTA_ENTRADA "
                 "WHERE SEQUENCIAL_NOTA_ENTRADA = 10211",
                 "INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE (ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA, SITUACAO, "
                 "TIPO_NOTA) VALUES (10212, 10212, 'A', 'DV')",
                 "INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA (ID_DEVOLUCAO_CLIENTE_NOTA, ID_DEVOLUCAO_CLIENTE, "
                 "SEQUENCIAL_NOTA_SAIDA) VALUES (10212, 10212, 10212)",
                 "INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM (ID_DEVOLUCAO_CLIENTE_ITEM, ID_DEVOLUCAO_CLIENTE_NOTA, "
                 "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, PESO) VALUES (102121, 10212, 301, 2, 24.9, 60)",
             })
            db->exec(sql);
    }

    // The documents of the two clerks.
    static std::pair<long long, long long> documentos(Tipo t)
    {
        if (t == Tipo::Nota) return {kNotaA, kNotaB};
        if (t == Tipo::Avulsa) return {kAvulsaA, kAvulsaB};
        return {kDevolucaoA, kDevolucaoB};
    }
    // The number the document was given (0: none) and whether it is marked printed.
    long long numeroDe(Tipo t, long long d)
    {
        data::Value v = t == Tipo::Devolucao
                            ? db->one("SELECT NUMERO_NOTA_ENTRADA FROM KALDO_VEN.DEVOLUCAO_CLIENTE "
                                      "WHERE ID_DEVOLUCAO_CLIENTE = :n",
                                      params({{"n", d}}))
                            : db->one("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :n",
                                      params({{"n", d}}));
        return v.isNull() ? 0 : data::valueAsInteger(v);
    }
    bool impressa(Tipo t, long long d)
    {
        data::Value v = t == Tipo::Devolucao
                            ? db->one("SELECT SITUACAO FROM KALDO_VEN.DEVOLUCAO_CLIENTE WHERE ID_DEVOLUCAO_CLIENTE = :n",
                                      params({{"n", d}}))
                            : db->one("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :n",
                                      params({{"n", d}}));
        return data::valueAsString(v) == "I";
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

    // The company's counter.
    long long contadorDe(long long empresa)
    {
        return data::valueAsInteger(db->one(
            "SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = :e", params({{"e", empresa}})));
    }
    // The loose invoices moved to `empresa`, which gets a counter where company 1's stands.
    void empresaDasAvulsas(long long empresa)
    {
        db->exec("UPDATE KALDO_MAT.NOTA_SAIDA SET CODIGO_EMPRESA = :e WHERE SEQUENCIAL_NOTA_SAIDA IN (10215, 10216)",
                 params({{"e", empresa}}));
        db->exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA) SELECT :e, :n FROM DUAL"
                 " WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = :e)",
                 params({{"e", empresa}, {"n", contador}}));
        db->conn().commit();
        empresas.insert(empresa);
    }

    // The documents unprinted again, of company 1, and the counters where the demo left company 1's.
    void desfazImpressao()
    {
        db->exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'G', NOTA_SAIDA = NULL"
                 " WHERE SEQUENCIAL_NOTA_SAIDA IN (10211, 10212)");
        db->exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'F', NOTA_SAIDA = NULL"
                 " WHERE SEQUENCIAL_NOTA_SAIDA IN (10215, 10216)");
        db->exec("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO = 'PROV-' || PARCELA WHERE SEQUENCIAL_TITULO_RECEBER"
                 " IN (SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER"
                 "      WHERE SEQUENCIAL_NOTA_SAIDA IN (10211, 10212))");
        db->exec("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO = 'AV-1' WHERE SEQUENCIAL_TITULO_RECEBER"
                 " IN (SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER"
                 "      WHERE SEQUENCIAL_NOTA_SAIDA IN (10215, 10216))");
        db->exec("UPDATE KALDO_VEN.DEVOLUCAO_CLIENTE SET SITUACAO = 'A', NUMERO_NOTA_ENTRADA = NULL"
                 " WHERE ID_DEVOLUCAO_CLIENTE IN (10211, 10212)");
        for (long long e : empresas)
            db->exec("UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = :n WHERE CODIGO_EMPRESA = :e",
                     params({{"n", contador}, {"e", e}}));
        db->conn().commit();
        empresaDasAvulsas(1);
    }

    ui::testing::ScriptedDriver ui;
    LockWait espera{2000};   // a clerk waiting for the other one gives up soon
    std::string porta;
    long long contador = 0;   // the company's counter after the demo
    std::set<long long> empresas{1};   // the companies whose counters the test moves
};

const Leiaute kLeiautes[] = {
    {"Quistal", Tipo::Nota, ex_ImpressaoNotaSaidaQuistal},
    {"Velmora", Tipo::Nota, ex_impressao_nota_saida_velmora},
    {"Velmora_Kestov", Tipo::Nota, ex_impressao_nota_saida_velmora_kestov},
    {"Velmora_Ombrel", Tipo::Nota, ex_impressao_nota_saida_velmora_ombrel},
    {"Velmora_Continuo", Tipo::Nota, ex_impressao_nota_saida_velmora_continuo},
    {"Velmora_Fannor", Tipo::Nota, ex_impressao_nota_saida_fannor},
    {"Velmora_Wistral", Tipo::Nota, ex_impressao_nota_saida_velmora_wistral},
    {"Quenlor", Tipo::Nota, ex_impressao_nota_saida_quenlor},
    {"QuenlorNorte", Tipo::Nota, ex_impressao_nota_saida_quenlornorte},
    {"Lustav", Tipo::Nota, ex_impressao_nota_saida_lustav},
    {"LustavNovo", Tipo::Nota, ex_ImpressaoNotaSaidaLustavNovo},
    {"Skelvar", Tipo::Nota, ex_impressao_nota_saida_skelvar},
    {"Rennik", Tipo::Nota, ex_ImpressaoNotaSaidaRennik},
    {"Ostrel", Tipo::Nota, ex_impressao_nota_saida_ostrel},
    {"Pastrune", Tipo::Nota, ex_impressao_nota_saida_pastrune},
    {"Wendal", Tipo::Nota, ex_impressao_nota_saida_wendal},
    {"Mivrel", Tipo::Nota, ex_impressao_nota_saida_mivrel},
    {"loose Mivrel", Tipo::Avulsa, nullptr, ex_impressao_nota_avulsa_mivrel},
    {"loose Lustav", Tipo::Avulsa, nullptr, ex_impressao_nota_avulsa_lustav},
    {"loose Quenlor", Tipo::Avulsa, nullptr, ex_impressao_nota_avulsa_quenlor},
    {"loose Wendal", Tipo::Avulsa, nullptr, ex_impressao_nota_avulsa_wendal},
    {"loose QuenlorNorte", Tipo::Avulsa, nullptr, ex_impressao_nota_avulsa_quenlornorte},
    {"loose Drubix", Tipo::Avulsa, nullptr, ex_impressao_nota_avulsa_drubix},
    {.nome = "loose Quindral (Mivrel, company 3)", .tipo = Tipo::Avulsa, .janela = ex_impressao_nota_avulsa_mivrel,
     .empresa = 3, .repassa = true},
    // Nubrask's form has no place for the number.
    {.nome = "loose Nubrask (Mivrel, company 7)", .tipo = Tipo::Avulsa, .janela = ex_impressao_nota_avulsa_mivrel,
     .empresa = 7, .repassa = true, .numeroNoPapel = false},
    {"return Lustav", Tipo::Devolucao, nullptr, ex_impressao_nota_devolucao_lustav},
    {"return Mivrel", Tipo::Devolucao, nullptr, ex_impressao_nota_devolucao_mivrel},
    {"return QuenlorNorte", Tipo::Devolucao, nullptr, ex_impressao_nota_devolucao_quenlornorte},
};

} // namespace

// The company's next number: the second clerk prints while the first one's paper goes out, and
// each paper, document and title carries a number of its own.
TEST_P(ImpressaoAoMesmoTempo, TwoClerksNumberingAtPrintGetTwoNumbersOnPaperDocumentsAndTitles)
{
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        empresaDasAvulsas(l.empresa);
        const auto [da, dbB] = documentos(l.tipo);
        Balconista a(*db, "Balconista_A", da), b(*db, "Balconista_B", dbB);
        a.aoImprimir([&] { b.imprime(l); });
        a.imprime(l);

        EXPECT_EQ(a.erro, "");
        EXPECT_EQ(b.erro, "");
        EXPECT_EQ(a.abortou, l.repassa);
        EXPECT_EQ(b.abortou, l.repassa);
        const long long na = numeroDe(l.tipo, da), nb = numeroDe(l.tipo, dbB);
        EXPECT_NE(na, 0);
        EXPECT_NE(nb, 0);
        EXPECT_NE(na, nb) << "one number for two documents";
        EXPECT_TRUE(impressa(l.tipo, da));
        EXPECT_TRUE(impressa(l.tipo, dbB));
        EXPECT_FALSE(a.impressos().empty());
        EXPECT_FALSE(b.impressos().empty());
        if (l.numeroNoPapel) {
            EXPECT_TRUE(noPapel(a.impressos(), na)) << "the first paper carries its document's number";
            EXPECT_TRUE(noPapel(b.impressos(), nb)) << "the second paper carries its document's number";
        }
        EXPECT_FALSE(noPapel(a.impressos(), nb));
        EXPECT_FALSE(noPapel(b.impressos(), na));
        if (l.tipo != Tipo::Devolucao) {
            for (const std::string& t : titulosDe(da)) EXPECT_EQ(t.rfind(std::to_string(na) + "-", 0), 0u) << t;
            for (const std::string& t : titulosDe(dbB)) EXPECT_EQ(t.rfind(std::to_string(nb) + "-", 0), 0u) << t;
        }
        EXPECT_EQ(contadorDe(l.empresa), std::max(na, nb));
        semErroDoBanco();

        desfazImpressao();
    }
}

// Both clerks typed the same start number in the billed-invoice window: the second one is told in
// Portuguese, before any paper, and nothing of its invoice changes; the first one's keeps the number.
TEST_P(ImpressaoAoMesmoTempo, TheSameTypedNumberIsRefusedInPortugueseBeforeThePaper)
{
    for (const Leiaute& l : kLeiautes) {
        // The Lustav layouts and Mivrel take no typed number.
        const std::string nome = l.nome;
        if (l.tipo != Tipo::Nota || nome.rfind("Lustav", 0) == 0 || nome == "Mivrel") continue;
        SCOPED_TRACE(l.nome);
        ui.clearRecords();
        Balconista a(*db, "Balconista_A", kNotaA), b(*db, "Balconista_B", kNotaB);
        a.janela.controla_formulario = b.janela.controla_formulario = 1;
        const long long digitado = contador + 50;
        a.janela.numero_nota_inicial = b.janela.numero_nota_inicial = double(digitado);
        a.aoImprimir([&] { b.imprime(l); });
        a.imprime(l);

        EXPECT_EQ(a.erro, "");
        EXPECT_EQ(b.erro, "");
        EXPECT_EQ(numeroDe(l.tipo, kNotaA), digitado);
        EXPECT_TRUE(impressa(l.tipo, kNotaA));
        EXPECT_TRUE(noPapel(a.impressos(), digitado));
        EXPECT_TRUE(b.abortou);
        EXPECT_TRUE(b.impressos().empty()) << "no paper for the refused invoice";
        EXPECT_EQ(numeroDe(l.tipo, kNotaB), 0);
        EXPECT_FALSE(impressa(l.tipo, kNotaB));
        for (const std::string& t : titulosDe(kNotaB)) EXPECT_EQ(t.rfind("PROV-", 0), 0u) << t;
        ASSERT_NE(ui.lastMessage(), nullptr);
        EXPECT_NE(ui.lastMessage()->text.find("o número " + std::to_string(digitado) + " já está em outra nota"),
                  std::string::npos)
            << ui.lastMessage()->text;
        semErroDoBanco();

        desfazImpressao();
    }
}

// Both clerks chose the same invoice: the second one had read it unprinted when the first one
// printed it. The second clerk is told in Portuguese, before any paper; the invoice keeps the
// first number, and no number is lost.
TEST_P(ImpressaoAoMesmoTempo, TheSameInvoicePrintedByTwoClerksKeepsTheFirstNumber)
{
    for (const Leiaute& l : kLeiautes) {
        if (l.tipo != Tipo::Nota) continue;
        SCOPED_TRACE(l.nome);
        ui.clearRecords();
        Balconista a(*db, "Balconista_A", kNotaA), b(*db, "Balconista_B", kNotaA);
        auto uma = std::make_shared<bool>(true);
        b.janela.Q_Imprime_Nota.afterOpen = [&, uma](data::Dataset&) {
            if (!*uma) return;
            *uma = false;
            a.imprime(l);
        };
        b.imprime(l);

        EXPECT_EQ(a.erro, "");
        EXPECT_EQ(b.erro, "");
        const long long n = numeroDe(l.tipo, kNotaA);
        EXPECT_NE(n, 0);
        EXPECT_TRUE(noPapel(a.impressos(), n));
        EXPECT_TRUE(b.abortou);
        EXPECT_TRUE(b.impressos().empty()) << "no second paper";
        for (const std::string& t : titulosDe(kNotaA)) EXPECT_EQ(t.rfind(std::to_string(n) + "-", 0), 0u) << t;
        EXPECT_EQ(contadorDe(1), n) << "no number taken and lost";
        ASSERT_NE(ui.lastMessage(), nullptr);
        EXPECT_NE(ui.lastMessage()->text.find("outra estação acabou de imprimi-la com o número " + std::to_string(n)),
                  std::string::npos)
            << ui.lastMessage()->text;
        semErroDoBanco();

        desfazImpressao();
    }
}

// The Dremvik returns number by the company's series-6 invoices: the second clerk, printing while
// the first one's paper goes out, takes the number after the first one's, not the same again.
TEST_P(ImpressaoAoMesmoTempo, TwoClerksPrintingDremvikReturnsTakeTwoSeriesSixNumbers)
{
    const Leiaute dremvik{"return Dremvik", Tipo::Devolucao, nullptr, ex_impressao_nota_devolucao_dremvik};
    const long long serieSeis = contador + 100;
    db->exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SERIE, ESPECIE,"
             " SITUACAO) VALUES (99001, :n, 1, '6', 'NF', 'I')",
             params({{"n", serieSeis}}));
    db->conn().commit();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "first run" : "after an earlier run");
        Balconista a(*db, "Balconista_A", kDevolucaoA), b(*db, "Balconista_B", kDevolucaoB);
        a.aoImprimir([&] { b.imprime(dremvik); });
        a.imprime(dremvik);

        EXPECT_EQ(a.erro, "");
        EXPECT_EQ(b.erro, "");
        EXPECT_FALSE(a.abortou || b.abortou);
        const long long na = numeroDe(Tipo::Devolucao, kDevolucaoA), nb = numeroDe(Tipo::Devolucao, kDevolucaoB);
        // The returns printed in the first run count as series-6 numbers given.
        const long long primeiro = serieSeis + 1 + 2 * vez;
        EXPECT_EQ(na, primeiro);
        EXPECT_EQ(nb, primeiro + 1);
        EXPECT_TRUE(impressa(Tipo::Devolucao, kDevolucaoA));
        EXPECT_TRUE(impressa(Tipo::Devolucao, kDevolucaoB));
        EXPECT_TRUE(noPapel(a.impressos(), na));
        EXPECT_TRUE(noPapel(b.impressos(), nb));
        EXPECT_FALSE(noPapel(b.impressos(), na));
        EXPECT_EQ(contadorDe(1), nb);
        semErroDoBanco();

        if (vez == 1) break;
        // The two printed returns kept as copies; the two themselves new again.
        db->exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_CLIENTE,"
                 " ESPECIE, SERIE, SITUACAO) SELECT SEQUENCIAL_NOTA_ENTRADA + 80000, CODIGO_EMPRESA, CODIGO_CLIENTE,"
                 " ESPECIE, SERIE, SITUACAO FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA IN (10211, 10212)");
        db->exec("INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE (ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA, SITUACAO,"
                 " TIPO_NOTA, NUMERO_NOTA_ENTRADA) SELECT ID_DEVOLUCAO_CLIENTE + 80000, SEQUENCIAL_NOTA_ENTRADA + 80000,"
                 " 'I', TIPO_NOTA, NUMERO_NOTA_ENTRADA FROM KALDO_VEN.DEVOLUCAO_CLIENTE"
                 " WHERE ID_DEVOLUCAO_CLIENTE IN (10211, 10212)");
        db->exec("UPDATE KALDO_VEN.DEVOLUCAO_CLIENTE SET SITUACAO = 'A', NUMERO_NOTA_ENTRADA = NULL"
                 " WHERE ID_DEVOLUCAO_CLIENTE IN (10211, 10212)");
        db->conn().commit();
    }
}

// A clerk printing an invoice of the billed load list while another workstation undoes its billing.
struct DesfazerEnquantoImprime : ImpressaoAoMesmoTempo {
    // Runs `desfaz` once the clerk's run has numbered and marked its invoice and its paper is
    // about to go out, before the run commits; the paper goes out (the run commits) as soon as
    // `desfaz` waits for another session's lock, or after it. Whether `desfaz` waited.
    bool enquantoSai(Balconista& a, const Leiaute& l, const std::function<void()>& desfaz)
    {
        bool armada = true, esperou = false;
        // the run asks for the printer's set-up once its numbering has started: the hook goes
        // before the run's own, which commits
        print::setSetupDialog([&](print::SetupChoices&) {
            if (!armada) return true;
            armada = false;
            for (print::MatrixPrinter* p : a.impressoras())
                p->beforeOutput = [&, sai = p->beforeOutput] {
                    bool saiu = false;
                    auto saida = [&] {
                        saiu = true;
                        if (sai) a.vez(sai);
                    };
                    dialect::onLockWait([&] {
                        if (saiu) return;
                        esperou = true;
                        saida();
                    });
                    desfaz();
                    dialect::onLockWait(nullptr);
                    if (!saiu) saida();
                };
            return true;
        });
        a.imprime(l);
        print::setSetupDialog([](print::SetupChoices&) { return true; });
        return esperou;
    }

    // The undo of the load list (`pedido` null) or of an order by the routine, in a session of
    // its own, or of an order in the billed-invoice window of the clerk FATURISTA: its refusal.
    std::string desfazPelaRotina(const data::Value& pedido)
    {
        auto outra = db->another();
        try {
            data::Params p = params({{"r", kRomaneio}, {"p", pedido}});
            outra->execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:r, :p); END;", p);
            outra->commit();
        } catch (const data::DatabaseError& e) {
            outra->rollback();
            return e.what();
        }
        return "";
    }
    std::string desfazNaJanela(long long pedido)
    {
        Estacao faturista(*db, "Faturista", "FATURISTA", data::Value(relogio()));
        std::string recusa;
        faturista.vez([&] {
            // the write held open is the other workstation's print, held mid-way by the test
            ui::BoxesInHeldTransaction outraEstacao("a impressão da outra estação, parada no meio pelo teste");
            faturista.base().execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
            faturista.base().commitActive();
            ui.onModal<TF_Nota_Faturada>([&](TF_Nota_Faturada& w) {
                EXPECT_TRUE(w.Q_Nota_Fiscal.locate("SEQUENCIAL_PEDIDO", data::Value(pedido)));
                try {
                    w.B_DesfazerClick();
                } catch (const std::exception& e) {
                    recusa = e.what();
                }
                EXPECT_FALSE(faturista.base().transactionActive());
                w.close();
            });
            TF_Nota_Faturada::AbreRomaneio(double(kRomaneio));
        });
        return recusa;
    }

    long long notasDoRomaneio()
    {
        return data::valueAsInteger(db->one("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :r",
                                            params({{"r", kRomaneio}})));
    }
    std::string situacaoDoPedido(long long pedido)
    {
        return data::valueAsString(db->one("SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p",
                                           params({{"p", pedido}})));
    }
};

const Leiaute kQuistal{"Quistal", Tipo::Nota, ex_ImpressaoNotaSaidaQuistal};
const Leiaute kLustav{"Lustav", Tipo::Nota, ex_impressao_nota_saida_lustav};

// The undo comes while the paper goes out: it waits for the print, then sees the invoice printed
// and refuses, with the routine's own words; the invoice keeps its number, titles and order.
TEST_P(DesfazerEnquantoImprime, AnUndoWhileTheInvoiceIsPrintedWaitsForThePrintAndRefuses)
{
    struct Caso {
        const char* nome;
        std::function<std::string()> desfaz;
        const char* recusa;
    };
    const Caso casos[] = {
        {"the load list, by the routine", [&] { return desfazPelaRotina(data::Value()); },
         "possui notas autorizadas ou impressas: o faturamento não pode ser desfeito"},
        {"the order, by the routine", [&] { return desfazPelaRotina(data::Value(kNotaA)); },
         "já foi impressa e não pode ter o faturamento desfeito"},
        {"the order, in the billed-invoice window", [&] { return desfazNaJanela(kNotaA); },
         "já foi impressa e não pode ter o faturamento desfeito"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.clearRecords();
        Balconista a(*db, "Balconista_A", kNotaA);
        std::string recusa;
        EXPECT_TRUE(enquantoSai(a, kQuistal, [&] { recusa = c.desfaz(); })) << "the undo did not wait for the print";

        EXPECT_NE(recusa.find(c.recusa), std::string::npos) << recusa;
        ASSERT_EQ(notasDoRomaneio(), 2) << "the printed invoice was removed";
        EXPECT_EQ(a.erro, "");
        EXPECT_FALSE(a.abortou);
        const long long n = numeroDe(Tipo::Nota, kNotaA);
        ASSERT_NE(n, 0);
        EXPECT_TRUE(impressa(Tipo::Nota, kNotaA));
        EXPECT_TRUE(noPapel(a.impressos(), n));
        EXPECT_EQ(situacaoDoPedido(kNotaA), "F");
        for (const std::string& t : titulosDe(kNotaA)) EXPECT_EQ(t.rfind(std::to_string(n) + "-", 0), 0u) << t;

        desfazImpressao();
    }
}

const Leiaute kVelmora{"Velmora", Tipo::Nota, ex_impressao_nota_saida_velmora};
const Leiaute kVelmoraContinuo{"Velmora_Continuo", Tipo::Nota, ex_impressao_nota_saida_velmora_continuo};
const Leiaute kRennik{"Rennik", Tipo::Nota, ex_ImpressaoNotaSaidaRennik};

// The undo of the load list comes, from another workstation at the same moment, right after a
// layout that renumbers the titles before it marks the invoice has renumbered them. The print
// and the undo hold the invoice before its titles: the undo waits for the print instead of each
// waiting for the other, then sees the invoice printed and refuses; the print's clerk is told
// nothing, the paper goes out with the invoice's number on it and on its titles.
TEST_P(DesfazerEnquantoImprime, AnUndoWhileTheTitlesAreRenumberedWaitsForThePrintInsteadOfADeadlock)
{
    for (const Leiaute* l : {&kQuistal, &kVelmora, &kVelmoraContinuo, &kRennik}) {
        SCOPED_TRACE(l->nome);
        ui.clearRecords();
        Balconista a(*db, "Balconista_A", kNotaA);
        auto outra = db->another();
        std::mutex m;
        std::condition_variable cv;
        bool esperando = false, armada = true;
        std::string recusa;
        std::thread desfaz;
        // the titles renumbered, the layout reads the invoice's observations: the undo starts
        // in a session and a thread of its own, and the print goes on once it waits for a lock
        a.janela.Q_Observacao.afterOpen = [&](data::Dataset&) {
            if (!armada) return;
            armada = false;
            dialect::onLockWait([&] {
                std::lock_guard<std::mutex> g(m);
                esperando = true;
                cv.notify_all();
            });
            desfaz = std::thread([&] {
                try {
                    data::Params p = params({{"r", kRomaneio}, {"p", data::Value()}});
                    outra->execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:r, :p); END;", p);
                    outra->commit();
                } catch (const data::DatabaseError& e) {
                    outra->rollback();
                    recusa = e.what();
                }
            });
            std::unique_lock<std::mutex> g(m);
            EXPECT_TRUE(cv.wait_for(g, std::chrono::seconds(60), [&] { return esperando; }))
                << "the undo never waited for the print";
        };
        a.imprime(*l);
        if (desfaz.joinable()) desfaz.join();
        dialect::onLockWait(nullptr);
        a.janela.Q_Observacao.afterOpen = nullptr;

        EXPECT_FALSE(armada) << "the layout read no observation";
        EXPECT_NE(recusa.find("possui notas autorizadas ou impressas: o faturamento não pode ser desfeito"),
                  std::string::npos)
            << recusa;
        EXPECT_EQ(a.erro, "");
        EXPECT_FALSE(a.abortou);
        for (const std::string& t : ui.messageTexts()) ADD_FAILURE() << "the print's clerk read: " << t;
        ASSERT_EQ(notasDoRomaneio(), 2);
        const long long n = numeroDe(Tipo::Nota, kNotaA);
        ASSERT_NE(n, 0);
        EXPECT_TRUE(impressa(Tipo::Nota, kNotaA));
        EXPECT_TRUE(noPapel(a.impressos(), n));
        for (const std::string& t : titulosDe(kNotaA)) EXPECT_EQ(t.rfind(std::to_string(n) + "-", 0), 0u) << t;

        desfazImpressao();
    }
}

// The print comes while the undo removes the invoice: it waits for the undo, finds the invoice
// gone and prints nothing, says so in Portuguese, and gives its number back.
TEST_P(DesfazerEnquantoImprime, APrintWhileTheBillingIsUndoneWaitsForTheUndoAndPrintsNothing)
{
    const std::pair<const Leiaute*, long long> casos[] = {{&kQuistal, kNotaA}, {&kLustav, kNotaB}};
    for (const auto& [l, nota] : casos) {
        SCOPED_TRACE(l->nome);
        ui.clearRecords();
        Balconista a(*db, "Balconista_A", nota);
        // the other workstation's undo of the invoice's order, not committed yet
        auto outra = db->another();
        data::Params p = params({{"r", kRomaneio}, {"p", nota}});
        outra->execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:r, :p); END;", p);
        bool esperou = false;
        dialect::onLockWait([&] {
            if (esperou) return;
            esperou = true;
            outra->commit();
        });
        a.imprime(*l);
        dialect::onLockWait(nullptr);

        EXPECT_TRUE(esperou) << "the print did not wait for the undo";
        EXPECT_EQ(a.erro, "");
        EXPECT_TRUE(a.abortou);
        EXPECT_TRUE(a.impressos().empty()) << "a paper for an invoice no longer there";
        ASSERT_NE(ui.lastMessage(), nullptr);
        EXPECT_NE(ui.lastMessage()->text.find(
                      "A nota não foi impressa: o faturamento dela foi desfeito (ou ela foi excluída) em outra estação"),
                  std::string::npos)
            << ui.lastMessage()->text;
        EXPECT_EQ(data::valueAsInteger(db->one("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :n",
                                               params({{"n", nota}}))),
                  0);
        EXPECT_EQ(situacaoDoPedido(nota), "A");
        EXPECT_EQ(contadorDe(1), contador) << "the number the print took is given back";
        semErroDoBanco();
    }
}

// Wendal's return goes to the preview, which waits with nothing held: another clerk numbering a
// document of the same company meanwhile goes on at once. Printed from the preview, the return
// takes the number it shows, or, another workstation having taken it, is refused and nothing
// is marked.
struct PreviaSemTrava : ImpressaoAoMesmoTempo {};

TEST_P(PreviaSemTrava, TheOpenPreviewHoldsNoNumberAndPrintsOnlyTheNumberItShows)
{
    const Leiaute wendal{"return Wendal", Tipo::Devolucao, nullptr, ex_impressao_nota_devolucao_wendal};
    const Leiaute outro{"return QuenlorNorte", Tipo::Devolucao, nullptr, ex_impressao_nota_devolucao_quenlornorte};
    for (bool outraNumera : {false, true}) {
        SCOPED_TRACE(outraNumera ? "another clerk numbered meanwhile" : "nobody numbered meanwhile");
        Balconista a(*db, "Balconista_A", kDevolucaoA), b(*db, "Balconista_B", kDevolucaoB);
        bool esperou = false, mostrada = false, impressaDaPrevia = false;
        dialect::onLockWait([&] { esperou = true; });
        print::setPreviewHandler([&](const print::Job& j) {
            mostrada = true;
            EXPECT_TRUE(noPapel({&j}, contador + 1)) << "the preview shows the company's next number";
            if (outraNumera) b.imprime(outro);
            try {
                print::printFromPreview(j);
                impressaDaPrevia = true;
            } catch (const rtl::Abort&) {
            }
            return impressaDaPrevia;
        });
        a.imprime(wendal);
        dialect::onLockWait(nullptr);

        EXPECT_TRUE(mostrada);
        EXPECT_FALSE(esperou) << "a clerk waited on the open preview";
        EXPECT_EQ(a.erro, "");
        EXPECT_EQ(b.erro, "");
        EXPECT_EQ(impressaDaPrevia, !outraNumera);
        if (outraNumera) {
            EXPECT_EQ(numeroDe(Tipo::Devolucao, kDevolucaoB), contador + 1);
            EXPECT_EQ(numeroDe(Tipo::Devolucao, kDevolucaoA), 0);
            EXPECT_FALSE(impressa(Tipo::Devolucao, kDevolucaoA));
            EXPECT_TRUE(a.impressos().empty());
            ASSERT_NE(ui.lastMessage(), nullptr);
            EXPECT_NE(ui.lastMessage()->text.find("enquanto a visualização estava aberta. Nada foi gravado; "
                                                  "visualize novamente."),
                      std::string::npos)
                << ui.lastMessage()->text;
        } else {
            EXPECT_EQ(numeroDe(Tipo::Devolucao, kDevolucaoA), contador + 1);
            EXPECT_TRUE(impressa(Tipo::Devolucao, kDevolucaoA));
            EXPECT_TRUE(noPapel(a.impressos(), contador + 1));
        }
        EXPECT_EQ(contadorDe(1), contador + 1);
        semErroDoBanco();

        desfazImpressao();
    }
}

BRENVO_BOTH_ENGINES(ImpressaoAoMesmoTempo);
BRENVO_BOTH_ENGINES(DesfazerEnquantoImprime);
BRENVO_BOTH_ENGINES(PreviaSemTrava);
