// Undoing an order's billing in the billed-invoice window, on both engines, read back from
// another workstation's session: its invoice and titles are gone for everyone, the other
// order's stay, and the clerk is told the NF-e number left unused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "billing/U_Nota_Faturada.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/platform/postgres/Engines.h"

using namespace engines;
using data::Value;

namespace {

// Fixture with three sessions on one database: db sets the data up, janelas serves the windows
// under test and outra reads the result. A check read through outra therefore sees committed work,
// not what the window's own session still holds.
class Desfazer : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A skipped base SetUp ends the test but not this function, so the return keeps the lines
        // below from using an engine that was not prepared.
        if (IsSkipped()) return;
        cadastraFaturamento(*db);
        db->exec("UPDATE KALDO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'FRIG' WHERE CODIGO_EMPRESA = 1");
        db->exec("INSERT INTO KALDO.CONFIG_KALDO (FORMA_FATURAMENTO) VALUES ('P')");
        db->exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO) VALUES (1, 1, 'ABC1234')");
        // two approved orders of one item each, billed by the plant: NF-e 1 and 2 of series 7
        for (int p : {10, 11}) {
            // One bind fills both the key and ORDEM_CARREGAMENTO, so orders 10 and 11 carry
            // loading orders 10 and 11.
            db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
                     "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO, ORDEM_CARREGAMENTO) "
                     "VALUES (:p, 1, 1, 'A', 20, 1, 30, :p)",
                     params({{"p", p}}));
            db->exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                     "QUANTIDADE_FATURAR, QUANTIDADE_PESO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (:p, :p, 1, 40, 400, 'K', 20)",
                     params({{"p", p}}));
        }
        db->exec("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(1); END;");
        // The setup has to be committed before the other two sessions are used; otherwise neither
        // the window nor outra would find the billed orders.
        db->conn().commit();
        ligaJanelasDoFaturista(*db, janelas);
        outra = db->another();
        ui.acknowledgeOkBoxes();
    }
    void TearDown() override {
        // The two extra sessions end before the base fixture takes its own down. After a skipped
        // SetUp outra is null, and reset accepts that.
        janelas.close();
        outra.reset();
        StandInTest::TearDown();
    }

    // What the other workstation reads.
    Value le(const std::string& sql) {
        // Reads the first cell of the first row. A query that returns no row throws at rows.at(0),
        // so a missing row cannot pass for a NULL. The reads are not separated by a commit or
        // rollback.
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
    // The title's key is taken before the undo, because the subquery reaches the title through the
    // invoice, which is gone afterwards.
    const long long titulo = conta("SELECT MAX(SEQUENCIAL_TITULO_RECEBER) FROM " + titulos + " X");
    // Pins series 7, number 2 on order 11 beforehand; the notice checked at the end has to name
    // this same pair.
    ASSERT_EQ(data::valueAsString(le("SELECT F.SERIE || ': ' || F.NUMERO_DOCUMENTO FROM KALDO_MAT.NOTA_SAIDA N "
                                     "JOIN KALDO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
                                     "WHERE N.SEQUENCIAL_PEDIDO = 11")),
              "7: 2");

    // The handler is registered before AbreRomaneio, which opens the window it drives. A failed
    // ASSERT inside it leaves the lambda, not the test.
    ui.onModal<TF_Nota_Faturada>([&](TF_Nota_Faturada& w) {
        ASSERT_TRUE(w.Q_Nota_Fiscal.locate("SEQUENCIAL_PEDIDO", Value(11)));
        EXPECT_TRUE(w.B_Desfazer->visible());
        EXPECT_TRUE(w.B_Desfazer->enabled()) << "the list's last number";
        // The answer is queued ahead of the click, since the question comes up while userClick is
        // still running.
        ui.answerNext("Deseja desfazer faturamento?", ui::Result_Yes);
        w.B_Desfazer->userClick();
        // The list went from two invoices to one without the test reopening the dataset.
        EXPECT_EQ(w.Q_Nota_Fiscal.recordCount(), 1);
        w.close();
    });
    TF_Nota_Faturada::AbreRomaneio(1);

    EXPECT_FALSE(janelas.transactionActive());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 11"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL"), 1);
    // The order itself survives the undo in status A, the one it was inserted with, so it can be
    // billed again.
    EXPECT_EQ(data::valueAsString(le("SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 11")), "A");
    const std::string removido = std::to_string(titulo);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " + removido), 0);
    // Looks for references to a title that no longer exists, instead of for the removed key alone,
    // so a row left pointing at another missing title fails too.
    for (const char* tabela : {"KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER", "KALDO_NFE.NOTA_FISCAL"})
        EXPECT_EQ(conta(std::string("SELECT COUNT(*) FROM ") + tabela + " X WHERE X.SEQUENCIAL_TITULO_RECEBER IS NOT NULL "
                        "AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.TITULO_RECEBER T "
                        "WHERE T.SEQUENCIAL_TITULO_RECEBER = X.SEQUENCIAL_TITULO_RECEBER)"),
                  0)
            << tabela << " points at a removed title";
    // the other order's invoice and title stay
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 10"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), 1);

    // The notices are joined into one text and searched, so other messages may come before or
    // after the one about the unused number.
    std::string avisos;
    for (const std::string& m : ui.messageTexts()) avisos += m + " | ";
    EXPECT_NE(avisos.find("O número da NF-e abaixo ficou sem uso com o faturamento desfeito e deve ser inutilizado na "
                          "SEFAZ (\"Inutilizar\", no console de documentos eletrônicos):\rSérie 7: 2"),
              std::string::npos)
        << avisos;
    EXPECT_TRUE(ui.scriptDone());
}

// TEST_P has no engine to run on without an instantiation; this line supplies them.
BRENVO_BOTH_ENGINES(Desfazer);
