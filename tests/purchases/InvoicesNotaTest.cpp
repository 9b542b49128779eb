// Closing the purchase-invoice window while the sales-order invoices' expenses differ from
// the invoice's total.
#include "platform/data/Field.h"
#include "tests/purchases/Detalhe.h"

namespace {

// Checks when closing the invoice window asks for confirmation, by comparing the expenses linked
// to the invoice with its total. Each case rewrites the link table, opens a fresh window, scripts
// the answer if a question is due and calls ConfirmaTotalInvoices(), whose result says whether
// closing may go on.
class InvoicesNota : public Detalhe {};

} // namespace

TEST_F(InvoicesNota, ClosingAsksWhenTheExpensesAreNotTheTotalWhileTheTabShows) {
    struct Caso {
        const char* nome;
        const char* valores;   // expenses linked to invoice 1 (total 1500.50)
        bool abaVisivel;
        int resposta;          // 0: no question expected
        bool fecha;
    } casos[] = {
        {"equal in two parts", "(1, 1, 40, 1000), (2, 1, 41, 500.5)", true, 0, true},
        {"short, go on", "(1, 1, 40, 1000)", true, ui::Result_Yes, true},
        {"short, stay", "(1, 1, 40, 1000)", true, ui::Result_No, false},
        {"none linked", nullptr, true, ui::Result_No, false},
        {"tab hidden", "(1, 1, 40, 1000)", false, 0, true},
    };
    notaComItem("A");
    // The amounts 1000 + 500.5 meet the total of 1500.50, so nothing is asked; 1000 alone, or no
    // row at all, asks. A hidden tab suppresses the question even for 1000.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA_INVOICE");
        if (c.valores)
            exec(std::string("INSERT INTO KALDO_MAT.NOTA_ENTRADA_INVOICE (ID_NOTA_ENTRADA_INVOICE, SEQUENCIAL_NOTA_ENTRADA, "
                             "ID_INVOICE, VALOR) VALUES ") + c.valores);
        abre();
        w->tela().TabSheetInvoices->setTabVisible(c.abaVisivel);
        ui.clearRecords();
        if (c.resposta)
            ui.answerNext("A soma das despesas por Invoices deverá ser igual ao Valor total da Nota! Deseja continuar?",
                          c.resposta);
        EXPECT_EQ(w->ConfirmaTotalInvoices(), c.fecha);
        EXPECT_EQ(ui.messages().size(), c.resposta ? 1u : 0u);
        EXPECT_TRUE(ui.scriptDone());
        // The header edit and the window are dropped so that the next abre() starts anew.
        b->Q_Nota_Entrada->cancel();
        w.reset();
    }
}
