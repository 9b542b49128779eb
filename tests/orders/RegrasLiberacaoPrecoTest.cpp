// Price-release rules: conditions a client may use with a table, the table price with quantity
// bands and the condition's addition, and the user's release authority in both modes.
#include "orders/RegrasLiberacaoPreco.h"
#include "tests/orders/Fixture.h"

namespace {

using orders::Alcada;
using orders::ModoFaixa;

// Checks three rules by calling their functions directly, without opening a form: whether a client
// may use a payment condition with a table, what a product costs there, and whether the user may
// release a given price. The functions read the test database, so each test inserts its rows first
// and some change them halfway and ask again. A refused release also shows a message, which
// ultima() returns.
class RegrasLiberacao : public Pedidos {
protected:
    RegrasLiberacao() { ui.acknowledgeOkBoxes(); }
    void faixa(int id, double minimo, double maximo, const char* tipo) {
        // The limits are percentages for a 'P' band but amounts of money for a 'V' band, despite
        // the column names.
        exec("INSERT INTO KALDO_VEN.FAIXA_LIBERACAO_PRECO (ID_FAIXA_LIBERACAO_PRECO, PERCENTUAL_MINIMO, PERCENTUAL_MAXIMO,"
             " TIPO_FAIXA) VALUES (:i, :a, :b, :t)",
             binds({{"i", id}, {"a", minimo}, {"b", maximo}, {"t", tipo}}));
        // The user is stored with a trailing blank, so the bands are found only if the comparison
        // with VENDAS ignores it.
        exec("INSERT INTO KALDO_VEN.FAIXA_LIBERACAO_PRECO_USER (ID_FAIXA_LIBERACAO_PRECO, USUARIO) VALUES (:i, 'VENDAS ')",
             binds({{"i", id}}));
    }
    std::string ultima() { return ui.messages().empty() ? std::string() : ui.lastMessage()->text; }
};

TEST_F(RegrasLiberacao, ConditionsFollowTheClientsSituationAndTheTablesPriceType) {
    exec("INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, DESCRICAO)"
         " VALUES (21, 21, 'A VISTA')");   // not in the client's situation
    // A 'CA' table takes its conditions from TABELA_PRECO_CONDICAO, a 'CO' table from the
    // condition on its price rows. Both tables start without such rows, so condition 20 is refused
    // for them until one row each is added below.
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, TIPO_PRECO) VALUES (11, '11', 'CA')");
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, TIPO_PRECO) VALUES (12, '12', 'CO')");
    const struct {
        int tabela, condicao;
        bool permitida;
    } casos[] = {{10, 20, true},  {10, 21, false},   // "UN": the situation's conditions, without price rows
                 {11, 20, false}, {12, 20, false}};
    for (auto c : casos)
        EXPECT_EQ(orders::CondicaoPermitida(100, c.tabela, c.condicao), c.permitida) << c.tabela << "/" << c.condicao;
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (11, 20)");
    exec("INSERT INTO KALDO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO)"
         " VALUES (12, 1, 9, 20)");
    EXPECT_TRUE(orders::CondicaoPermitida(100, 11, 20));
    EXPECT_TRUE(orders::CondicaoPermitida(100, 12, 20));
    // the situation's condition qualifies by its key alone, registered as a payment condition or not
    exec("INSERT INTO KALDO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (1, 99)");
    EXPECT_TRUE(orders::CondicaoPermitida(100, 10, 99));
}

TEST_F(RegrasLiberacao, TheTablePriceTakesTheQuantityBandAndTheConditionsAddition) {
    // The third and sixth band values are filled although no limit leads to them: picking 0.25 or
    // -1 by mistake would give 9.25 or 8 instead of 9.5.
    exec("INSERT INTO KALDO_VEN.V_TABELA_PRECO_VARIACAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, PRECO_CUSTO,"
         " PERMITE_DESCONTO, DESCONTO, FAIXA1, FAIXA2, FAIXA3, VLR_DESCONTO_FAIXA, VLR_DESCONTO_FAIXA2, VLR_DESCONTO_FAIXA3,"
         " VLR_DESCONTO_FAIXA6, VARIACAO_UNIDADE_VENDIDA, VENDA_LIBERADA)"
         " VALUES (10, 1, 10, 6, 1, 10, 100, 500, NULL, 1.005, 0.5, 0.25, -1, 1, 1)");
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, ACRESCIMO,"
         " PRECISAO, LIMITE_DESCONTO) VALUES (10, 20, 2, 2, 0)");
    // Base 9 (10 less 10 %): band 1 up to 100, band 2 up to 500 and beyond (no third limit).
    const struct {
        double quantidade;
        int condicao;
        double preco;
    } casos[] = {{0, 0, 10.005}, {100, 0, 10.005}, {101, 0, 9.5}, {900, 0, 9.5},
                 {0, 20, 10.205}};   // 10.005 + round(0.2001, 2)
    // A limit belongs to its own band: 100 still gives 9 + 1.005 = 10.005, while 101 gives 9 + 0.5
    // = 9.5. With condition 20, 2 % of 10.005 is 0.2001, and this addition is rounded to 0.20
    // before it is added; the price itself keeps its third decimal.
    for (auto c : casos) {
        auto p = orders::PrecoTabelaProduto(10, 1, c.condicao, c.quantidade);
        ASSERT_TRUE(p) << c.quantidade;
        EXPECT_NEAR(p->preco, c.preco, 1e-9) << c.quantidade << "/" << c.condicao;
        EXPECT_EQ(p->precoCusto, 6);
    }
    exec("UPDATE KALDO_VEN.V_TABELA_PRECO_VARIACAO SET VARIACAO_UNIDADE_VENDIDA = 0");
    EXPECT_EQ(orders::PrecoTabelaProduto(10, 1, 0, 900)->preco, 10);   // no bands: the undiscounted price
    // Product 2 has no row in this table, so there is no price at all; a caller has to test the
    // result before reading it.
    EXPECT_FALSE(orders::PrecoTabelaProduto(10, 2, 0, 0));
}

TEST_F(RegrasLiberacao, ReleaseAuthorityByBands) {
    faixa(1, 0, 5, "P");      // up to 5 %
    faixa(2, 20, 30, "V");    // R$ 20 to 30 off
    struct Caso {
        const char* nome;
        double tabela, liberado;
        ModoFaixa modo;
        Alcada alcada;
        const char* mensagem;
    };
    // 95 is 5 % off, inside the percent band, but R$ 5 off, outside 20 to 30. A warning accepts it
    // on the first match; blocking goes by the later value band and refuses it. 75 is the reverse:
    // 25 % is beyond the percent band, but R$ 25 fits the value band. 90 fits neither, being 10 %
    // and R$ 10 off.
    const Caso casos[] = {
        {"at the table price nothing is read", 100, 100, ModoFaixa::Bloqueio, Alcada::Dentro, ""},
        {"4.996 % rounds into the band", 100, 95.004, ModoFaixa::Aviso, Alcada::Dentro, ""},
        {"warning: one matching band suffices", 100, 95, ModoFaixa::Aviso, Alcada::Dentro, ""},
        {"blocking: the value band after it decides", 100, 95, ModoFaixa::Bloqueio, Alcada::Recusado,
         "Usuário não tem permissão de liberação de preço de R$ 95,0000"},
        {"blocking: the value band matches", 100, 75, ModoFaixa::Bloqueio, Alcada::Dentro, ""},
        {"warning: outside every band", 100, 90, ModoFaixa::Aviso, Alcada::Recusado,
         "Usuário não tem permissão de liberação de preço de R$ 90,0000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Messages pile up over the cases, so the count before the call tells a new refusal from
        // an old one.
        size_t antes = ui.messages().size();
        EXPECT_EQ(orders::VerificaFaixaLiberacao(c.tabela, c.liberado, c.modo), c.alcada);
        EXPECT_EQ(ui.messages().size() > antes ? ultima() : std::string(), c.mensagem);
    }
    exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1");
    // The same price was refused above. This result stays apart from Dentro, so the caller can
    // still tell that the price lies outside the bands.
    EXPECT_EQ(orders::VerificaFaixaLiberacao(100, 95, ModoFaixa::Bloqueio), Alcada::ForaPermitido);
}

TEST_F(RegrasLiberacao, AUserWithoutBandsOrEmployeeRowIsRefused) {
    // Having no band at all gives a text of its own, without a price or percentage.
    EXPECT_EQ(orders::VerificaFaixaLiberacao(100, 90, ModoFaixa::Aviso), Alcada::Recusado);
    EXPECT_EQ(ultima(), "Usuário não tem permissão para liberação de preço.");
    faixa(1, 0, 5, "P");
    // A missing employee row counts as no permission to go outside the bands.
    exec("DELETE FROM KALDO_RH.FUNCIONARIO");
    // 87.5 is 12.5 % below 100 and the band ends at 5. With a percent band deciding, the message
    // names the percentage; with a value band it names the price.
    EXPECT_EQ(orders::VerificaFaixaLiberacao(100, 87.5, ModoFaixa::Bloqueio), Alcada::Recusado);
    EXPECT_EQ(ultima(), "Usuário não tem permissão de liberação de preço de 12,5%");
}

} // namespace
