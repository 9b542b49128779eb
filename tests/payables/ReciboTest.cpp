// Payment receipts of the titles selected in the list.
#include "tests/payables/Fixture.h"

#include "framework/routines/Chaves.h"
#include "payables/U_Titulo_Pagar_DataPagamento.h"
#include "platform/report/Report.h"

using data::Value;
using rtl::DateTime;

// Prints receipts for two seeded titles and checks the texts on their pages. recibos writes the
// layout into the configuration, fills selection 0 with the keys and asks the payment date window
// for the report. Tests that expect a dialog register its answer before calling recibos.
class Recibos : public Pagar {
protected:
    Recibos() {
        exec("UPDATE KALDO.CONFIG_KALDO SET RECIBO_TITULO_PAGAR = 1");
        titulo({.chave = 1, .numero = "A-1", .valor = 1000, .fornecedor = 10, .baixa = hoje});
        titulo({.chave = 2, .numero = "B-1", .valor = 500, .fornecedor = 11});
        // Title 1 is settled: 1000 gross, 950 net, paid today. Title 2 stays open with 200 of its
        // 500 paid yesterday. The different figures show which amount a layout prints.
        pagamento(1, 1, 1000, 950, hoje);
        pagamento(2, 2, 200, 200, hoje.addDays(-1));
    }
    // The receipts of the titles given, the list on the first of them.
    std::vector<std::string> recibos(const char* layout, std::initializer_list<int> chaves) {
        exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_RECIBO_PAGAR = :l", binds({{"l", layout}}));
        auto& l = naChave(*chaves.begin());
        // Selection 0 outlives the call, so it's emptied first; otherwise keys from an earlier
        // recibos would be printed too.
        U_KALDO::LimpaClausulaIn(0);
        for (int k : chaves) U_KALDO::InsereClausulaIn(0, Value(k));
        report::Report* r = l.F_Titulo_Pagar_DataPagamento->PreparaRecibos(l);
        // A null report means the preparation stopped, and tests see it as an empty list.
        if (!r) return {};
        std::vector<std::string> textos;
        for (const report::Page& p : r->run().pages)
            for (auto& t : p.texts()) textos.push_back(t);
        return textos;
    }
    // Matches a whole text, not a part of one: "950,00" isn't found in "1.950,00".
    static bool tem(const std::vector<std::string>& textos, const std::string& t) {
        return std::find(textos.begin(), textos.end(), t) != textos.end();
    }
};

TEST_F(Recibos, EachSupplierGetsItsReceiptWithTheAmountPaidInFiguresAndInWords) {
    for (const char* layout : {"LAYOUT_B", "LAYOUT_E", "LAYOUT_F"}) {
        SCOPED_TRACE(layout);
        auto t = recibos(layout, {1, 2});
        ASSERT_FALSE(t.empty());
        EXPECT_TRUE(tem(t, "950,00"));
        EXPECT_TRUE(tem(t, "(novecentos e cinquenta reais)"));
        // 1000 is the gross value; finding it in words would mean the receipt ignored the 950
        // really paid.
        EXPECT_FALSE(tem(t, "(um mil reais)"));
        EXPECT_TRUE(tem(t, "200,00"));
        EXPECT_TRUE(tem(t, "(duzentos reais)"));
        EXPECT_TRUE(tem(t, "Fornecedor Alfa"));
        EXPECT_TRUE(tem(t, "Fornecedor Beta"));
    }
    // layout F words the open title's receipt without the discharge
    auto f = recibos("LAYOUT_F", {2});
    EXPECT_TRUE(tem(f, "Por ser verdade, firmo o presente recibo. "));
}

// The amounts are the titles' own 1000 and 500, not the 950 and 200 paid.
TEST_F(Recibos, LayoutAGivesOneReceiptPerTitleWithItsValues) {
    auto t = recibos("", {1, 2});
    EXPECT_TRUE(tem(t, "R E C I B O"));
    EXPECT_TRUE(tem(t, "(um mil reais)"));
    EXPECT_TRUE(tem(t, "(quinhentos reais)"));
    EXPECT_TRUE(tem(t, "Recebemos de FRIGORIFICO UM"));
}

TEST_F(Recibos, LayoutCAsksTheDateOfTheLastPaymentAndSaysWhetherItWasTotal) {
    ui.onModal<TF_Titulo_Pagar_DataPagamento>([&](TF_Titulo_Pagar_DataPagamento& d) {
        // The date offered is that of payment 1, title 1's only payment.
        EXPECT_EQ(d.DataConsulta(), Value(hoje));
        d.setModalResult(ui::Result_OK);
    });
    auto t = recibos("LAYOUT_C", {1});
    EXPECT_TRUE(tem(t, "referente ao pagamento total do(s):"));
    EXPECT_TRUE(tem(t, "950,00"));
    EXPECT_TRUE(tem(t, "(novecentos e cinquenta reais)"));
    // a title without payments stops before the dialog
    titulo({.chave = 3, .numero = "C-1"});
    ui.answerNext("Não existe Pagamento nesta data!", ui::Result_OK);
    EXPECT_TRUE(recibos("LAYOUT_C", {3}).empty());
    EXPECT_TRUE(ui.scriptDone());
}

// Layout D lists every payment of the date; an invoice's payment has no bank movement, so its
// description names neither document nor bank.
TEST_F(Recibos, LayoutDDescribesEachPaymentOfTheDate) {
    // These 50 and the 950 of payment 1 fall on the same date, which gives the 1.000,00 checked at
    // the end.
    exec("INSERT INTO KALDO_FIN.PAGAMENTO_FATURA (ID_PAGAMENTO_FATURA, SEQUENCIAL_TITULO_PAGAR, CODIGO_TIPO_BAIXA, DATA, "
         "VALOR_BRUTO, VALOR_LIQUIDO) VALUES (1, 1, 1, :d, 50, 50)",
         binds({{"d", hoje}}));
    ui.onModal<TF_Titulo_Pagar_DataPagamento>([&](TF_Titulo_Pagar_DataPagamento& d) { d.setModalResult(ui::Result_OK); });
    auto t = recibos("LAYOUT_D", {1});
    bool fatura = false;
    // The double blanks are where the document number and the bank would stand, so the spacing is
    // part of the check.
    for (const auto& x : t)
        if (x.find("Pagamento Nº  do Banco  -  no valor de R$ 50,00") != std::string::npos) fatura = true;
    EXPECT_TRUE(fatura);
    EXPECT_TRUE(tem(t, "1.000,00"));   // the net total of both payments
}

TEST_F(Recibos, NothingPaidOrNothingSelectedStopsWithItsMessage) {
    titulo({.chave = 3, .numero = "C-1"});
    ui.answerNext("Não existe pagamento para o título C-1!", ui::Result_OK);
    EXPECT_TRUE(recibos("LAYOUT_B", {3}).empty());
    auto& l = mostra();
    ui.answerNext("ATENÇÃO: É necessário selecionar o(s) Título(s) !", ui::Result_OK);
    // Uses the button because recibos would fill the selection itself.
    l.B_ReciboClick();
    EXPECT_TRUE(ui.scriptDone());
}
