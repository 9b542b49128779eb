// Stock balance for sale: by the list's sales region or sales team, allocated minus sold, and
// its report.
#include "framework/bases/U_Preview.h"
#include "orders/U_DigitacaoPedidoConsultaSaldo.h"
#include "tests/orders/Fixture.h"

namespace {

// Seeds three products with stock allocated for one day and checks what the balance window lists
// and prints from them. The constructor fills the tables and opens the order list; a test then
// sets the list's search through filtra, builds the window over that list, shows it and reads the
// grid back as text through linhas. The figures expected below all follow from these rows, so
// changing a quantity here changes the tests too.
class SaldoEstoque : public Pedidos {
protected:
    SaldoEstoque() {
        ui.acknowledgeOkBoxes();
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (2, '20', 'ALCATRA')");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (3, '30', 'COSTELA')");
        exec("INSERT INTO KALDO_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (1, 7, 'VAREJO')");
        exec("INSERT INTO KALDO_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, DATA)"
             " VALUES (1, 1, DATE '2024-06-12')");
        // One number serves as product and as availability row, so the allocations below reach
        // product 2 through availability 2. Product 1 is not inserted above because the base
        // fixture's data already holds it.
        for (int p : {1, 2, 3})
            exec("INSERT INTO KALDO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA,"
                 " SEQUENCIAL_PRODUTO) VALUES (:p, 1, :p)",
                 binds({{"p", p}}));
        // Picanha: 100 + 20 allocated, 150 sold; alcatra 50, 10 sold; costela sold without allocation.
        const char* regioes[] = {"(1, 1, 1, 100, 20, 150)", "(2, 2, 1, 50, NULL, 10)", "(3, 3, 1, 0, 0, 30)"};
        // The NULL reallocation of alcatra has to count as 0: added as it stands it would make the
        // whole balance NULL, where 50 is expected.
        for (const char* r : regioes)
            exec(std::string("INSERT INTO KALDO_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_REGIAO,"
                             " ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA,"
                             " VENDIDO) VALUES ") + r);
        // Only alcatra is allocated to the team, and with other figures than its region's, so a
        // result shows which of the two tables it came from.
        exec("INSERT INTO KALDO_VEN.DISPONIBILIDADE_EQUIPE_VENDA (ID_DISPONIBILIDADE_EQUIPE_VENDA, ID_DISPONIBILIDADE_PRODUTO,"
             " CODIGO_EQUIPE_VENDA, QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA, VENDIDO) VALUES (1, 2, 7, 40, 0, 5)");
        lista = new TF_DigitacaoPedido(nullptr);
        lista->show();
    }
    // The list filtered by a field of the search (5 the sales team, 6 the region).
    void filtra(int campo, const char* valor) {
        lista->ComboCampo->setItemIndex(campo);
        lista->Word_Search->setText(valor);
    }
    // Walks the dataset from its first row and so moves the grid's cursor. Rows keep their order,
    // which lets a comparison check the sorting as well. It needs a dataset behind the source.
    std::vector<std::string> linhas(TF_DigitacaoPedidoConsultaSaldo& w) {
        std::vector<std::string> r;
        data::Dataset* q = w.DS_ConsultaEstoque->dataSet();
        for (q->first(); !q->eof(); q->next())
            r.push_back(q->fieldByName("DESCRICAO_PRODUTO").asString() + "|" + q->fieldByName("ESTOQUE").asString() + "|" +
                        q->fieldByName("VENDIDOS").asString() + "|" + q->fieldByName("DISPONIVEL").asString());
        return r;
    }
};

TEST_F(SaldoEstoque, ByRegionAllocatedMinusSoldWithoutProductsNeverAllocated) {
    filtra(6, "1");
    TF_DigitacaoPedidoConsultaSaldo w(nullptr, *lista);
    w.show();
    // Picanha is 100 + 20 - 150 = -30: an oversold product stays listed with a negative balance.
    // Costela, with 30 sold but 0 + 0 allocated, drops out.
    EXPECT_EQ(linhas(w), (std::vector<std::string>{" 000020-ALCATRA|50|10|40", " 000100-PICANHA|120|150|-30"}));
    // Scripted before the click because the modal preview runs inside it; the script must leave
    // through B_Sair for the click to return.
    ui.onModal<TF_Preview>([](TF_Preview& p) {
        p.ProduzRelatorio();
        const auto& pagina = p.Documento()->pages.at(0);
        EXPECT_TRUE(pagina.contains("Saldo Estoque"));
        EXPECT_TRUE(pagina.contains(" 001 - Capital"));
        EXPECT_TRUE(pagina.contains("-30,000"));
        // the second line lies on light grey, with no frame around it; the first on white
        std::vector<const report::Element*> fundos;
        for (const report::Element& e : pagina.elements)
            if (e.item == "shpFundo") fundos.push_back(&e);
        // An ASSERT, since fundos[0] is read next and must exist.
        ASSERT_EQ(fundos.size(), 1u);
        EXPECT_TRUE(fundos[0]->filled);
        EXPECT_EQ(fundos[0]->fillColor, 0xDBDBDBu);
        EXPECT_EQ(fundos[0]->penWidth, 0);
        p.B_Sair->click();
    });
    w.SpeedButton1->click();
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(SaldoEstoque, ByTeamTheTypedCodeIsTrimmed) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E'");
    filtra(5, "  7 ");
    TF_DigitacaoPedidoConsultaSaldo w(nullptr, *lista);
    w.show();
    EXPECT_EQ(linhas(w), (std::vector<std::string>{" 000020-ALCATRA|40|5|35"}));
}

TEST_F(SaldoEstoque, ATeamMissingFromTheTeamsListsNothing) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E'");
    // The allocation row for team 7 stays; only the team's own record goes, and that alone must
    // empty the list.
    exec("DELETE FROM KALDO_VEN.EQUIPE_VENDA");
    filtra(5, "7");
    TF_DigitacaoPedidoConsultaSaldo w(nullptr, *lista);
    w.show();
    EXPECT_TRUE(linhas(w).empty());
}

TEST_F(SaldoEstoque, WithoutARegionFilterTheGridIsEmptyAndAnotherModeListsNothing) {
    {
        TF_DigitacaoPedidoConsultaSaldo w(nullptr, *lista);
        w.show();
        // With no search set there is still a dataset, only without rows.
        EXPECT_TRUE(linhas(w).empty());
    }
    exec("UPDATE KALDO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'X'");
    TF_DigitacaoPedidoConsultaSaldo w(nullptr, *lista);
    w.show();
    // A mode that is neither region nor team leaves the source with no dataset at all, so linhas
    // cannot be used here.
    EXPECT_EQ(w.DS_ConsultaEstoque->dataSet(), nullptr);
    w.SpeedButton1->click();   // nothing to preview
    EXPECT_TRUE(ui.windows().size() >= 1);
}

} // namespace
