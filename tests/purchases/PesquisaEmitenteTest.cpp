// The issuer search of the purchase-invoice header: supplier or customer chosen by words,
// F3 in the issuer edits, and the origin invoice of another supplier cleared.
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Adds supplier 502 and customer 801 beside the invoice's own supplier 501 and lets a test pick
// one in the search opened from the header. The pick is queued with escolhe before the search is
// opened, and the result is read back with s. The invoice starts with origin number 90 and series
// 1, so a change of supplier has something to clear.
class PesquisaEmitente : public Detalhe {
protected:
    PesquisaEmitente() {
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ATIVA) VALUES "
             "(902, 'SITIO BOA VISTA', '12345678909', 1), (904, 'MERCADO CENTRAL', '55666777000181', 1)");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, UF, SITUACAO) VALUES "
             "(502, 'JOAO DA SILVA PRODUTOR', '12345678909', 902, 'MG', 'A')");
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC, UF) VALUES "
             "(801, 904, 'MERCADO CENTRAL LTDA', '55666777000181', 'SP')");
        notaComItem("A", 100, ", NOTA_COMPLEMENTO, SERIE_COMPLEMENTO", ", 90, '1'");
        ui.acknowledgeOkBoxes();
    }
    // Gives the window's live dataset and not the stored row, so the tests see values that were
    // set but not yet posted.
    data::Query& n() { return *b->Q_Nota_Entrada; }
    std::string s(const char* c) { return n().fieldByName(c).asString(); }
    // The next search picks the row of this code.
    void escolhe(int codigo) {
        ui.onModal<TF_PesquisaGlobal5>([codigo](TF_PesquisaGlobal5& f) {
            f.B_Localiza->click();
            // A failed ASSERT leaves just this lambda: OK is not clicked, and the test body
            // carries on after the search.
            ASSERT_TRUE(f.Query->locate("Código", Value(codigo)));
            f.B_OK->click();
        });
    }
};

} // namespace

TEST_F(PesquisaEmitente, AChosenSupplierIsLoadedAndAnOriginInvoiceOfTheOldOneIsCleared) {
    // The same pick is made twice; the visibility of dbNFOrigem alone decides whether 90 and 1 are
    // cleared with one message or kept in silence.
    for (bool origemVisivel : {false, true}) {
        SCOPED_TRACE(origemVisivel);
        abre();
        w->ligaPesquisaEmitente();
        w->tela().dbNFOrigem->setVisible(origemVisivel);
        // Forgets earlier messages, so the count below covers this pass alone.
        ui.clearRecords();
        escolhe(502);
        tela().b_fornecedor->click();
        EXPECT_EQ(s("CODIGO_FORNECEDOR"), "502");
        EXPECT_EQ(s("ID_ENTIDADE"), "902");
        EXPECT_EQ(s("RAZAO_SOCIAL_FORNECEDOR"), "JOAO DA SILVA PRODUTOR");
        EXPECT_EQ(s("UF_CLIENTE_FORNECEDOR"), "MG");
        EXPECT_EQ(s("NOTA_COMPLEMENTO"), origemVisivel ? "" : "90");
        EXPECT_EQ(s("SERIE_COMPLEMENTO"), origemVisivel ? "" : "1");
        EXPECT_EQ(ui.messages().size(), origemVisivel ? 1u : 0u);
        if (origemVisivel) { EXPECT_EQ(ui.lastMessage()->text, "A Nota Fiscal de origem informada não pertence a esse fornecedor!"); }
        EXPECT_EQ(tela().Panel1->height(), 220);
        // The unposted change to 502 is dropped before the window goes, so the second pass starts
        // again from the stored invoice.
        n().cancel();
        w.reset();
    }
}

TEST_F(PesquisaEmitente, F3SearchesOnlyWhileTheButtonIsEnabledAndACancelChangesNothing) {
    abre();
    w->ligaPesquisaEmitente();
    int buscas = 0;
    ui.onEveryModal("TF_PesquisaGlobal5", [&buscas](ui::Form& f) {
        ++buscas;
        dynamic_cast<TF_PesquisaGlobal5&>(f).B_Cancela->click();
    });
    for (ui::DbEdit* edit : {tela().DBEdit1, tela().DBEdtCNPJPessoa}) {
        for (bool habilitado : {false, true}) {
            w->tela().b_fornecedor->setEnabled(habilitado);
            int tecla = ui::key::F3;
            edit->onKeyDown(tecla, {});
        }
    }
    // Two edits times two button states make four key presses; the two made with the button
    // enabled open the search.
    EXPECT_EQ(buscas, 2);
    EXPECT_EQ(s("CODIGO_FORNECEDOR"), "501");
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(PesquisaEmitente, AProducersOwnInvoiceSearchesTheCustomers) {
    abre();
    // After this call the same button searches the customers, which is why 801, a code inserted in
    // CLIENTE, can be found.
    w->HabilitaFornecedorOuCliente(1);
    escolhe(801);
    w->b_fornecedorClick();
    EXPECT_EQ(s("CODIGO_CLIENTE"), "801");
    EXPECT_EQ(s("ID_ENTIDADE"), "904");
}
