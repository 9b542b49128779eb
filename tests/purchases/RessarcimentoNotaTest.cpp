// The reimbursement of the supplier advances tied to a purchase invoice: the balance the
// supplier group's advances leave, by the company's mode.
#include "platform/data/Field.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

class Ressarcimento : public Detalhe {
protected:
    void SetUp() override {
        notaComItem("A");   // total 1500.50, supplier 501 (CNPJ 44555666000181), company 1
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, CGC_MATRIZ, SITUACAO) VALUES "
             "(503, 'CASA DAS EMBALAGENS FILIAL', '44555666000262', '44555666000181', 'A'), "
             "(502, 'OUTRO FORNECEDOR', '99888777000100', NULL, 'A')");
        exec("INSERT INTO KALDO_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (1, 3)");
        // 60: advance of 2000 that paid the invoice's 1500.50; of its refund of 100, 40 came back.
        // 61: a branch's contract title for a branch company, 200 of 300 used by the invoice.
        // 62 another supplier's, 63 not tied to the invoice, 64 no advance, 65 used up: none count.
        exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, CODIGO_FORNECEDOR, "
             "CODIGO_EMPRESA, VALOR, ORIGEM, DATA_VENCIMENTO, SEQUENCIAL_NOTA_ENTRADA) VALUES "
             "(60, 'AD-60', 501, 1, 2000, 'A', TO_DATE('2024-06-01', 'YYYY-MM-DD'), 1), "
             "(61, 'CT-61', 503, 3, 300, 'T', TO_DATE('2024-06-05', 'YYYY-MM-DD'), NULL), "
             "(62, 'AD-62', 502, 1, 500, 'A', TO_DATE('2024-05-01', 'YYYY-MM-DD'), 1), "
             "(63, 'AD-63', 501, 1, 700, 'A', TO_DATE('2024-05-01', 'YYYY-MM-DD'), NULL), "
             "(64, 'DP-64', 501, 1, 900, 'M', TO_DATE('2024-05-01', 'YYYY-MM-DD'), 1), "
             "(65, 'AD-65', 501, 1, 100, 'A', TO_DATE('2024-05-01', 'YYYY-MM-DD'), 1)");
        exec("INSERT INTO KALDO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, VALOR_PAGO) "
             "VALUES (1, 60, 1500.5), (1, 61, 200), (1, 65, 100)");
        exec("INSERT INTO KALDO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_PAGAR) "
             "VALUES (1, 60)");
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, VALOR_RECEBIDO) "
             "VALUES (70, 'RS-70', 100, 40)");
        exec("INSERT INTO KALDO_FIN.ADIANTAMENTO_RESARCIMENTO (ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_RECEBER) "
             "VALUES (1, 70)");
    }
};

} // namespace

// Balance: 60 leaves 2000 - 1500.50 - 40 received - 60 still open = 399.50, 61 leaves 100.
TEST_F(Ressarcimento, TheAdvancesBalanceBecomesTheReimbursementByTheCompanysMode) {
    const std::string pergunta =
        "O(s) adiantamentos(s) selecionados(s) de (R$ 1.940,00) ultrapassam o Valor do Acerto (R$ 1.500,50), restando "
        "um Saldo a Compensar de (R$ 499,50).  Deseja gerar um ressarcimento neste valor?";
    struct Caso {
        const char* modo;
        double anterior;
        int resposta;   // 0: no question expected
        double esperado;
    } casos[] = {
        {"N", 25, 0, 0},
        {"S", 0, 0, 499.5},
        {"P", 0, ui::Result_Yes, 499.5},
        {"P", 0, ui::Result_No, 0},
        {"P", 10, 0, 499.5},   // asked once: a value already set keeps the full balance
    };
    abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modo) + " " + std::to_string(c.anterior));
        ui.clearRecords();
        w->NotaAtual().fieldByName("VALOR_RESSARCIMENTO").setFloat(c.anterior);
        w->V_Ressarcimento_Automatico = c.modo;
        if (c.resposta) ui.answerNext(pergunta, ui::ModalResult(c.resposta));
        w->CalculaRessarcimento();
        EXPECT_DOUBLE_EQ(w->NotaAtual().fieldByName("VALOR_RESSARCIMENTO").asFloat(), c.esperado);
        EXPECT_EQ(ui.messages().size(), c.resposta ? 1u : 0u);
        EXPECT_TRUE(ui.scriptDone());
    }
}

TEST_F(Ressarcimento, NoAdvanceLeftToCompensateGivesZeroWithoutAsking) {
    exec("UPDATE KALDO_MAT.VENCIMENTOS_NOTA SET VALOR_PAGO = 2000 WHERE SEQUENCIAL_TITULO_PAGAR = 60");
    exec("UPDATE KALDO_MAT.VENCIMENTOS_NOTA SET VALOR_PAGO = 300 WHERE SEQUENCIAL_TITULO_PAGAR = 61");
    abre();
    w->NotaAtual().fieldByName("VALOR_RESSARCIMENTO").setFloat(0);
    w->V_Ressarcimento_Automatico = "P";
    w->CalculaRessarcimento();
    EXPECT_DOUBLE_EQ(w->NotaAtual().fieldByName("VALOR_RESSARCIMENTO").asFloat(), 0);
    EXPECT_TRUE(ui.messages().empty());
}
