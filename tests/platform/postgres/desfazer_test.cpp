// Undoing an order's billing in the billed-invoice window, on both engines, read back from
// another workstation's session: its invoice and titles are gone for everyone, the other
// order's stay, and the clerk is told the NF-e number left unused. A billing whose boletos went
// out is not undone, and a boleto print never sends paper for titles undone meanwhile.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "billing/U_Nota_Faturada.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/print/Output.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "printing/guides/U_BoletoPreImpresso.h"
#include "tests/platform/postgres/Engines.h"

extern "C" void ex_imprime_boletos_nota_saida_bradesco(void*, void*);

using namespace engines;
using data::Value;

namespace {

class Desfazer : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        if (IsSkipped()) return;
        cadastraFaturamento(*db);
        db->exec("UPDATE KALDO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'FRIG' WHERE CODIGO_EMPRESA = 1");
        db->exec("INSERT INTO KALDO.CONFIG_KALDO (FORMA_FATURAMENTO) VALUES ('P')");
        db->exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO) VALUES (1, 1, 'ABC1234')");
        // two approved orders of one item each, billed by the plant: NF-e 1 and 2 of series 7
        for (int p : {10, 11}) {
            db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
                     "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO, ORDEM_CARREGAMENTO) "
                     "VALUES (:p, 1, 1, 'A', 20, 1, 30, :p)",
                     params({{"p", p}}));
            db->exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                     "QUANTIDADE_FATURAR, QUANTIDADE_PESO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (:p, :p, 1, 40, 400, 'K', 20)",
                     params({{"p", p}}));
        }
        db->exec("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(1); END;");
        db->conn().commit();
        ligaJanelasDoFaturista(*db, janelas);
        outra = db->another();
        ui.acknowledgeOkBoxes();
    }
    void TearDown() override {
        janelas.close();
        outra.reset();
        StandInTest::TearDown();
    }

    // What the other workstation reads.
    Value le(const std::string& sql) {
        data::Params p;
        data::ResultSet r;
        outra->execute(sql, p, &r);
        return r.rows.at(0).at(0);
    }
    long long conta(const std::string& sql) { return data::valueAsInteger(le(sql)); }

    data::Database janelas{"Data_Base"};
    std::unique_ptr<data::Connection> outra;
    ui::testing::ScriptedDriver ui;
};

} // namespace

TEST_P(Desfazer, UndoingAnOrdersBillingRemovesItsInvoiceAndTitlesForEveryone) {
    const std::string titulos = "(SELECT T.SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.TITULO_RECEBER T JOIN "
                                "KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA "
                                "WHERE N.SEQUENCIAL_PEDIDO = 11)";
    const long long titulo = conta("SELECT MAX(SEQUENCIAL_TITULO_RECEBER) FROM " + titulos + " X");
    ASSERT_EQ(data::valueAsString(le("SELECT F.SERIE || ': ' || F.NUMERO_DOCUMENTO FROM KALDO_MAT.NOTA_SAIDA N "
                                     "JOIN KALDO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
                                     "WHERE N.SEQUENCIAL_PEDIDO = 11")),
              "7: 2");

    ui.onModal<TF_Nota_Faturada>([&](TF_Nota_Faturada& w) {
        ASSERT_TRUE(w.Q_Nota_Fiscal.locate("SEQUENCIAL_PEDIDO", Value(11)));
        EXPECT_TRUE(w.B_Desfazer->visible());
        EXPECT_TRUE(w.B_Desfazer->enabled()) << "the list's last number";
        ui.answerNext("Deseja desfazer faturamento?", ui::Result_Yes);
        w.B_Desfazer->userClick();
        EXPECT_EQ(w.Q_Nota_Fiscal.recordCount(), 1);
        w.close();
    });
    TF_Nota_Faturada::AbreRomaneio(1);

    EXPECT_FALSE(janelas.transactionActive());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 11"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL"), 1);
    EXPECT_EQ(data::valueAsString(le("SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 11")), "A");
    const std::string removido = std::to_string(titulo);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " + removido), 0);
    for (const char* tabela : {"KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER", "KALDO_NFE.NOTA_FISCAL"})
        EXPECT_EQ(conta(std::string("SELECT COUNT(*) FROM ") + tabela + " X WHERE X.SEQUENCIAL_TITULO_RECEBER IS NOT NULL "
                        "AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.TITULO_RECEBER T "
                        "WHERE T.SEQUENCIAL_TITULO_RECEBER = X.SEQUENCIAL_TITULO_RECEBER)"),
                  0)
            << tabela << " points at a removed title";
    // the other order's invoice and title stay
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 10"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), 1);

    std::string avisos;
    for (const std::string& m : ui.messageTexts()) avisos += m + " | ";
    EXPECT_NE(avisos.find("O número da NF-e abaixo ficou sem uso com o faturamento desfeito e deve ser inutilizado na "
                          "SEFAZ (\"Inutilizar\", no console de documentos eletrônicos):\rSérie 7: 2"),
              std::string::npos)
        << avisos;
    EXPECT_TRUE(ui.scriptDone());
}

namespace {

// The titles of the billed list on Bradesco's pre-printed boletos (the bank's routine, as the
// boleto dialog and the host's print reach it) in the clerk's session, and the billing undone
// from another workstation.
class DesfazerComBoleto : public Desfazer {
protected:
    void SetUp() override {
        Desfazer::SetUp();
        if (IsSkipped()) return;
        db->exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, CODIGO_BANCO) VALUES (2, 'CO', 237)");
        db->exec("UPDATE KALDO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 2");
        db->conn().commit();
        porta = ::testing::TempDir() + "brenvo_boletos_" + std::to_string(::getpid()) + ".prn";
        std::remove(porta.c_str());
        print::configurePort("LPT1", print::Destination{"", "", porta});
        print::setSetupDialog([this](print::SetupChoices&) {
            if (noDialogo) noDialogo();
            return true;
        });
    }
    void TearDown() override {
        print::setSetupDialog(nullptr);
        print::clearPorts();
        std::remove(porta.c_str());
        Desfazer::TearDown();
    }

    // Prints the boletos of the list's titles from number 500 on: whether the paper went out.
    bool imprimeBoletos() {
        data::Query titulos;
        printing::boleto::textoTitulos(titulos);
        titulos.sql.add("and nota_saida.sequencial_romaneio = :romaneio");
        titulos.sql.add(" order by titulo_receber.numero_titulo ");
        titulos.paramByName("numero_primeiro_boleto").setFloat(500);
        titulos.paramByName("banco").setFloat(237);
        titulos.paramByName("data_base").setDateTime(rtl::DateTime::encode(2026, 12, 16));
        titulos.paramByName("romaneio").setInteger(1);
        print::MatrixPrinter impressora(24, 82, print::Seis, print::S12cpp);
        abortou = false;
        try {
            ex_imprime_boletos_nota_saida_bradesco(&titulos, &impressora);
        } catch (const rtl::Abort&) {
            abortou = true;
        }
        EXPECT_FALSE(janelas.transactionActive());
        return impressora.lastJobPrinted();
    }

    // The undo of the list (`pedido` null) or of an order by the routine in the other
    // workstation's session: its refusal, "" when committed.
    std::string desfaz(const Value& pedido) {
        try {
            data::Params p = params({{"r", Value(1)}, {"p", pedido}});
            outra->execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:r, :p); END;", p);
            outra->commit();
        } catch (const data::DatabaseError& e) {
            outra->rollback();
            return e.what();
        }
        return "";
    }

    std::vector<std::string> marcas() {
        std::vector<std::string> r;
        data::Params p;
        data::ResultSet rs;
        outra->execute("SELECT T.NUMERO_TITULO || ':' || T.NUMERO_TITULO_BANCO || ':' || T.SITUACAO "
                       "FROM KALDO_FIN.TITULO_RECEBER T ORDER BY T.NUMERO_TITULO",
                       p, &rs);
        for (const auto& l : rs.rows) r.push_back(data::valueAsString(l.at(0)));
        return r;
    }

    // A write of the other workstation, committed.
    void grava(const std::string& sql) {
        data::Params p;
        outra->execute(sql, p);
        outra->commit();
    }

    std::string ultimaMensagem() { return ui.lastMessage() ? ui.lastMessage()->text : std::string(); }

    std::function<void()> noDialogo;
    std::string porta;
    bool abortou = false;
};

constexpr const char* kRecusaBoleto = "possui boleto impresso ou registrado no banco";

} // namespace

// Boletos printed, then the undo of the list, of an order or in the billed-invoice window: refused
// with the title named, the invoices, titles and their marks kept.
TEST_P(DesfazerComBoleto, PrintedBoletosKeepTheBillingAndTheTitles) {
    ASSERT_TRUE(imprimeBoletos());
    const std::vector<std::string> impressas = marcas();
    ASSERT_EQ(impressas.size(), 2u);
    for (const std::string& m : impressas) EXPECT_NE(m.find(":50"), std::string::npos) << m;

    struct Caso {
        const char* nome;
        std::function<std::string()> desfaz;
    };
    const Caso casos[] = {
        {"the list, by the routine", [&] { return desfaz(Value()); }},
        {"an order, by the routine", [&] { return desfaz(Value(11)); }},
        {"an order, in the billed-invoice window", [&] {
             std::string recusa;
             ui.onModal<TF_Nota_Faturada>([&](TF_Nota_Faturada& w) {
                 EXPECT_TRUE(w.Q_Nota_Fiscal.locate("SEQUENCIAL_PEDIDO", Value(11)));
                 ui.answerNext("Deseja desfazer faturamento?", ui::Result_Yes);
                 try {
                     w.B_DesfazerClick();
                 } catch (const std::exception& e) {
                     recusa = e.what();
                 }
                 EXPECT_FALSE(janelas.transactionActive());
                 w.close();
             });
             TF_Nota_Faturada::AbreRomaneio(1);
             return recusa;
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string recusa = c.desfaz();
        EXPECT_NE(recusa.find("ORA-20138"), std::string::npos) << recusa;
        EXPECT_NE(recusa.find(kRecusaBoleto), std::string::npos) << recusa;
        EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 2);
        EXPECT_EQ(marcas(), impressas);
        EXPECT_EQ(data::valueAsString(le("SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 11")), "F");
    }
}

// Each way a boleto goes out keeps its title's billing; the other order, without one, is undone.
TEST_P(DesfazerComBoleto, EachBoletoOutKeepsItsOrdersBilling) {
    const std::string titulo11 = "(SELECT R.SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
                                 "WHERE R.SEQUENCIAL_PEDIDO = 11)";
    const std::pair<const char*, std::string> casos[] = {
        {"a bank number (nosso número)",
         "UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = 77 WHERE SEQUENCIAL_TITULO_RECEBER IN " + titulo11},
        {"printed", "UPDATE KALDO_FIN.TITULO_RECEBER SET SITUACAO = 'I' WHERE SEQUENCIAL_TITULO_RECEBER IN " + titulo11},
        {"a boleto filed", "INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
                           "SEQUENCIAL_TITULO_RECEBER, ORIGEM) SELECT 1, X.SEQUENCIAL_TITULO_RECEBER, 'A' FROM " +
                               titulo11 + " X"},
        {"registered with the boleto service", "UPDATE KALDO_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = 'ABC' "
                                               "WHERE SEQUENCIAL_TITULO_RECEBER IN " + titulo11},
    };
    for (const auto& [nome, sql] : casos) {
        SCOPED_TRACE(nome);
        grava(sql);
        const std::string recusa = desfaz(Value(11));
        EXPECT_NE(recusa.find(kRecusaBoleto), std::string::npos) << recusa;
        EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN " + titulo11), 1);
        EXPECT_NE(desfaz(Value()).find(kRecusaBoleto), std::string::npos) << "the list";
        for (const char* limpa : {"UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = NULL, SITUACAO = NULL, "
                                  "ID_INTEGRACAO_PLUGBOLETO = NULL",
                                  "DELETE FROM KALDO_FIN.TITULO_RECEBER_BOLETO"})
            grava(limpa);
    }
    grava("UPDATE KALDO_FIN.TITULO_RECEBER SET SITUACAO = 'I' WHERE SEQUENCIAL_TITULO_RECEBER IN " + titulo11);
    EXPECT_EQ(desfaz(Value(10)), "");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 10"), 0);
}

// While the print dialog is open, another workstation undoes an order's billing, then prints the
// other order's boleto: no paper goes out, nothing is marked, and the clerk is told why.
TEST_P(DesfazerComBoleto, WhatChangesWhileTheDialogIsOpenSendsNoPaper) {
    struct Caso {
        const char* nome;
        std::function<void()> enquanto;
        const char* aviso;
        std::vector<std::string> depois;
    };
    const std::vector<Caso> casos = {
        {"an order's billing undone", [&] { EXPECT_EQ(desfaz(Value(10)), ""); },
         "não foi impresso: o título não existe mais (o faturamento foi desfeito ou o título foi excluído em outra "
         "estação). Atualize a lista. Nenhum boleto foi impresso.",
         {"2-1::A"}},
        {"a title printed by another workstation", [&] {
             grava("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = 900, SITUACAO = 'I' "
                   "WHERE NUMERO_TITULO = '2-1'");
         },
         "O boleto do título 2-1 não foi impresso: outra estação acabou de imprimi-lo com o nosso número 900.",
         {"2-1:900:I"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.clearRecords();
        noDialogo = c.enquanto;
        EXPECT_FALSE(imprimeBoletos()) << "paper for titles gone or printed elsewhere";
        noDialogo = nullptr;
        EXPECT_TRUE(abortou);
        EXPECT_NE(ultimaMensagem().find(c.aviso), std::string::npos) << ultimaMensagem();
        std::FILE* f = std::fopen(porta.c_str(), "rb");
        EXPECT_EQ(f, nullptr) << "bytes sent to the printer";
        if (f) std::fclose(f);
        EXPECT_EQ(marcas(), c.depois);
    }
}

BRENVO_BOTH_ENGINES(Desfazer);
BRENVO_BOTH_ENGINES(DesfazerComBoleto);
