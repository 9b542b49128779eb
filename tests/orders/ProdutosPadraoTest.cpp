// Default products of price releases: adding through the lookup (products already listed are not
// offered) and removing.
#include "framework/bases/U_Pesquisa.h"
#include "orders/U_LiberacaoPrecoProdutoPadrao.h"
#include "tests/orders/Fixture.h"

namespace {

// Drives the window of default products through its buttons, with scripted answers for the dialogs
// these open. escolhe() queues the codes the next lookup has to offer and the one to pick, so it
// is called before the click that opens the lookup; lista() then reads back the window's rows. The
// lookup form is a global that the fixture creates and clears again.
class ProdutosPadrao : public Pedidos {
protected:
    ProdutosPadrao() {
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (2, 'A-20', 'ALCATRA')");
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    }
    ~ProdutosPadrao() override {
        F_PesquisaGlobal5->release();
        // The global outlives the fixture, so it is reset to keep later code from using a released
        // form.
        F_PesquisaGlobal5 = nullptr;
    }
    // The lookup offers these codes and the one named is chosen (none: cancelled).
    void escolhe(std::vector<std::string> oferecidos, const char* codigo) {
        ui.onModal<TF_PesquisaGlobal5>([oferecidos, codigo](TF_PesquisaGlobal5& f) {
            std::vector<std::string> codigos;
            for (f.Query->first(); !f.Query->eof(); f.Query->next()) codigos.push_back(f.Query->fields().at(0)->asString());
            // The lookup's own order is not under test. Callers pass the expected codes in text
            // order, "100" before "A-20".
            std::sort(codigos.begin(), codigos.end());
            EXPECT_EQ(codigos, oferecidos);
            if (!codigo) {
                f.B_Cancela->click();
                return;
            }
            f.Query->locate(f.Query->fields().at(0)->fieldName(), data::Value(codigo));
            f.B_OK->click();
        });
    }
    std::vector<std::string> lista(TF_LiberacaoPrecoProdutoPadrao& w) {
        std::vector<std::string> r;
        // The walk ends behind the last row, so a test that needs a certain current row has to
        // move there afterwards.
        for (w.Q_ProdutosPadrao->first(); !w.Q_ProdutosPadrao->eof(); w.Q_ProdutosPadrao->next())
            r.push_back(w.Q_ProdutosPadrao->fieldByName("CODIGO_PRODUTO").asString());
        return r;
    }
};

TEST_F(ProdutosPadrao, AddedProductsAreListedByTheirCodesDigitsAndNotOfferedAgain) {
    TF_LiberacaoPrecoProdutoPadrao w(nullptr);
    w.show();
    escolhe({"100", "A-20"}, "A-20");
    w.B_Adiciona->click();
    escolhe({"100"}, nullptr);   // cancelled: nothing changes
    w.B_Adiciona->click();
    escolhe({"100"}, "100");
    w.B_Adiciona->click();
    EXPECT_TRUE(ui.scriptDone());
    // "A-20" counts as 20; sorting the codes as text would put "100" first.
    EXPECT_EQ(lista(w), (std::vector<std::string>{"A-20", "100"}));   // 20 before 100
}

TEST_F(ProdutosPadrao, RemovingAsksAndDeletesOnlyTheCurrentProduct) {
    exec("INSERT INTO KALDO_VEN.LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, SEQUENCIAL_PRODUTO) VALUES (1, 1)");
    exec("INSERT INTO KALDO_VEN.LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, SEQUENCIAL_PRODUTO) VALUES (2, 2)");
    TF_LiberacaoPrecoProdutoPadrao w(nullptr);
    w.show();
    ui.answerNext("Deseja excluir registro?", ui::Result_No);
    w.B_Exclui->click();
    EXPECT_EQ(lista(w).size(), 2u);
    w.Q_ProdutosPadrao->first();   // "A-20"
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    w.B_Exclui->click();
    EXPECT_EQ(lista(w), (std::vector<std::string>{"100"}));
    exec("DELETE FROM KALDO_VEN.LIBERACAO_PRECO_PRODUTO");
    // The rows were deleted directly in the database, so the window has to load its list again.
    w.FormShow();
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    w.B_Exclui->click();   // an empty list deletes nothing
    EXPECT_TRUE(lista(w).empty());
}

} // namespace
