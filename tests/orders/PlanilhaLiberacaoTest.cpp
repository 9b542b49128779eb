// The price-release spreadsheet: the header, the grid of default and released products, and
// the writing of each posted row.
#include "orders/U_LiberacaoPreco.h"
#include "orders/U_LiberacaoPrecoProduto.h"
#include "platform/rtl/Exceptions.h"
#include "tests/orders/Fixture.h"

namespace {

// Drives the release form against the test database and checks both what it shows and which rows
// it writes. The constructor seeds two products priced in table 10, one percent band for the user
// VENDAS and one default product, then shows the form. cabecalho() fills the header, which unlocks
// the grid; libera() edits and posts the current row, and liberacoes() reads back what the form
// wrote. A test therefore fills the header before it posts a price, and changes the price table
// before the header is filled, because the header takes its values from there.
class PlanilhaLiberacao : public Pedidos {
protected:
    PlanilhaLiberacao() {
        // Called before the form is shown, so that it covers the form's first messages too; the
        // tests then read a refusal through ultima() without scripting each box.
        ui.acknowledgeOkBoxes();
        // The minimum prices 12 and 28 lie below the list prices 12.5 and 30, so a test can tell
        // which of the two the form took. The single 'P' band allows 0 to 20 % off: 12 down to 11
        // is 8.33 % and passes, 12 down to 0 is 100 % and does not.
        for (const char* s : {
                 "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA)"
                 " VALUES (2, '200', 'ALCATRA', 'KG')",
                 "INSERT INTO KALDO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, PRECO_MINIMO)"
                 " VALUES (10, 1, 12.5, 12)",
                 "INSERT INTO KALDO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, PRECO_MINIMO)"
                 " VALUES (10, 2, 30, 28)",
                 // Product 1 is a default product of the spreadsheet.
                 "INSERT INTO KALDO_VEN.LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, SEQUENCIAL_PRODUTO) VALUES (1, 1)",
                 "INSERT INTO KALDO_VEN.FAIXA_LIBERACAO_PRECO (ID_FAIXA_LIBERACAO_PRECO, PERCENTUAL_MINIMO, PERCENTUAL_MAXIMO,"
                 " TIPO_FAIXA) VALUES (1, 0, 20, 'P')",
                 "INSERT INTO KALDO_VEN.FAIXA_LIBERACAO_PRECO_USER (ID_FAIXA_LIBERACAO_PRECO, USUARIO) VALUES (1, 'VENDAS')",
             })
            exec(s);
        w = new TF_LiberacaoPrecoProduto(nullptr);
        w->show();
    }
    // The form was created without an owner, so it is released here. This body runs before the
    // base fixture is destroyed, so the form goes first.
    ~PlanilhaLiberacao() override { w->release(); }

    // Client 100: its agent and the agent's table come with it.
    void cabecalho() {
        // setText() alone does not look the client up; exit() does, and it can throw rtl::Abort
        // for a client that is refused. It has to come before b_executeClick(), which works with
        // the header as it then stands.
        w->NumEdit2->setText("100");
        w->NumEdit2->exit();
        w->b_executeClick();
    }
    data::Query& grade() { return *w->Q_Produtos; }
    // Returns false when the product is not listed. libera() changes whatever row is current, so
    // tests assert this result before they post.
    bool vaiPara(const char* codigo) { return grade().locate("CODIGO_PRODUTO", data::Value(std::string(codigo))); }
    // Types a released price into the current row and posts it.
    void libera(double preco) {
        grade().edit();
        grade().fieldByName("PRECO_LIBERADO").setFloat(preco);
        // A refused price makes post() throw rtl::Abort and leaves the row in edit with the typed
        // value; a test can then call post() again without retyping it.
        grade().post();
    }
    // The releases written, in order: product:table price/released price/first-last day/out-of-band flag.
    std::string liberacoes() {
        // "1:12/11/12-12/0" reads as product 1 released from 12 to 11 for the 12th alone, inside
        // the bands. Prices come out with a decimal comma, so 10.5 reads "10,5", and NVL turns an
        // unset flag into 0.
        auto r = mem.query("SELECT SEQUENCIAL_PRODUTO || ':' || PRECO_ANTERIOR || '/' || PRECO_LIBERADO || '/' ||"
                           " TO_CHAR(DATA_VENCIMENTO, 'DD') || '-' || TO_CHAR(DATA_VENCIMENTO_FINAL, 'DD') || '/' ||"
                           " NVL(LIBERADO_PRECO_FORA_ALCADA, 0) FROM KALDO_VEN.LIBERACAO_PRECO ORDER BY ID_LIBERACAO_PRECO",
                           {});
        std::string t;
        for (auto& linha : r.rows) t += (t.empty() ? "" : " ") + data::valueAsString(linha[0]);
        return t;
    }
    // Without any message this gives an empty string, so a comparison fails cleanly instead of
    // reading a last message that does not exist.
    std::string ultima() { return ui.messages().empty() ? std::string() : ui.lastMessage()->text; }

    TF_LiberacaoPrecoProduto* w = nullptr;
};

TEST_F(PlanilhaLiberacao, WithoutAHeaderTheDefaultProductsShowAndTheGridIsLocked) {
    // Product 200 is priced in the table as well, but it is no default product and has no release,
    // so it is not listed.
    ASSERT_EQ(grade().recordCount(), 1);
    EXPECT_EQ(grade().fieldByName("CODIGO_PRODUTO").asString(), "100");
    EXPECT_FALSE(w->cxGrid1->enabled());
    EXPECT_FALSE(w->B_Adiciona->enabled());
}

TEST_F(PlanilhaLiberacao, TheClientBringsItsAgentAndTableAndAPostedRowIsWrittenOnce) {
    cabecalho();
    EXPECT_EQ(w->Label5->text(), "ALFA");
    EXPECT_EQ(w->NumEdit1->text(), "50");
    EXPECT_EQ(w->Label2->text(), "CARLOS");
    EXPECT_EQ(w->NumEdit3->text(), "10");
    EXPECT_FALSE(w->NumEdit4->enabled());   // a "UN" table takes no condition
    EXPECT_TRUE(w->cxGrid1->enabled());
    ASSERT_TRUE(vaiPara("100"));
    EXPECT_EQ(grade().fieldByName("PRECO_ANTERIOR").asFloat(), 12);   // the table's minimum price
    EXPECT_EQ(grade().fieldByName("PADRAO").asInteger(), 1);
    // 8.33 % off lies inside the band, so the flag stays 0.
    libera(11);
    EXPECT_EQ(liberacoes(), "1:12/11/12-12/0");
    // The same product and period again: the release is updated, the sequence still advances.
    libera(10.5);
    EXPECT_EQ(liberacoes(), "1:12/10,5/12-12/0");
    // Drawing 3 here shows that the two posts took a number each, although the second one kept the
    // row of the first.
    EXPECT_EQ(data::valueAsInteger(valor("SELECT KALDO_VEN.SQ_LIBERACAO_PRECO.NEXTVAL FROM DUAL")), 3);
    // A price of 0 still meets the bands (100 % off); allowed outside them, it writes nothing.
    EXPECT_THROW(libera(0), rtl::Abort);
    EXPECT_EQ(ultima(), "Usuário não tem permissão de liberação de preço de 100%");
    exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1");
    // The row is still in edit with its 0, so this repeats the refused post, now with the
    // employee's permission. The release at 10.5 stays as it was.
    grade().post();
    EXPECT_EQ(liberacoes(), "1:12/10,5/12-12/0");
}

TEST_F(PlanilhaLiberacao, TheGridShowsTheReleasesOfThePeriodAndNarrowsALongerOne) {
    exec("INSERT INTO KALDO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,"
         " SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, PRECO_LIBERADO, DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL)"
         " VALUES (90, 1, 100, 5, 10, 2, 30, 29, DATE '2024-06-01', DATE '2024-06-30')");
    exec("INSERT INTO KALDO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,"
         " SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, PRECO_LIBERADO, DATA_VENCIMENTO)"
         " VALUES (91, 1, 100, 5, 10, 1, 12, 11.8, DATE '2024-06-11')");   // another day
    cabecalho();
    // One row is the default product; the other is product 2, brought in by release 90, whose
    // period of 1 to 30 June contains the 12th.
    ASSERT_EQ(grade().recordCount(), 2);
    ASSERT_TRUE(vaiPara("200"));
    EXPECT_EQ(grade().fieldByName("PADRAO").asInteger(), 0);
    EXPECT_EQ(grade().fieldByName("PRECO_LIBERADO").asFloat(), 29);
    // The delete button follows the current row, so each of these checks depends on the locate
    // before it.
    EXPECT_TRUE(w->B_Exclui->enabled());
    ASSERT_TRUE(vaiPara("100"));
    EXPECT_EQ(grade().fieldByName("PRECO_LIBERADO").asFloat(), 0);   // the other day's release is not this period's
    EXPECT_FALSE(w->B_Exclui->enabled());                           // a default product is not deleted
    ASSERT_TRUE(vaiPara("200"));
    // The post reuses release 90 and cuts its period from 1-30 June to the header's 12-12, so the
    // release no longer covers the rest of June.
    libera(28.5);
    EXPECT_EQ(data::valueAsString(valor("SELECT PRECO_LIBERADO || '/' || TO_CHAR(DATA_VENCIMENTO, 'DD') || '-' ||"
                                        " TO_CHAR(DATA_VENCIMENTO_FINAL, 'DD') FROM KALDO_VEN.LIBERACAO_PRECO"
                                        " WHERE ID_LIBERACAO_PRECO = 90")),
              "28,5/12-12");
    // The answer is queued first because the question is asked inside B_ExcluiClick().
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    w->B_ExcluiClick();
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.LIBERACAO_PRECO WHERE SEQUENCIAL_PRODUTO = 2")), 0);
    EXPECT_EQ(grade().recordCount(), 1);
}

TEST_F(PlanilhaLiberacao, TheLastBandTypeDecidesAndARefusedRowStaysInEdit) {
    // A value band ordered after the percent band: 1.5 of money off is beyond it.
    exec("INSERT INTO KALDO_VEN.FAIXA_LIBERACAO_PRECO (ID_FAIXA_LIBERACAO_PRECO, PERCENTUAL_MINIMO, PERCENTUAL_MAXIMO,"
         " TIPO_FAIXA) VALUES (2, 0.1, 1, 'V')");
    // A band counts for the users linked to it; without this row the percent band alone would
    // decide and accept the price.
    exec("INSERT INTO KALDO_VEN.FAIXA_LIBERACAO_PRECO_USER (ID_FAIXA_LIBERACAO_PRECO, USUARIO) VALUES (2, 'VENDAS')");
    cabecalho();
    ASSERT_TRUE(vaiPara("100"));
    grade().edit();
    // 10.5 is 12.5 % below 12, which the percent band accepts, so the refusal can come from the
    // value band alone.
    grade().fieldByName("PRECO_LIBERADO").setFloat(10.5);
    EXPECT_THROW(grade().post(), rtl::Abort);
    EXPECT_EQ(ultima(), "Usuário não tem permissão de liberação de preço de R$ 10,5000");
    // The row keeps its state and its price, which is why the later post() needs no new edit().
    EXPECT_EQ(grade().state(), data::DatasetState::Edit);
    EXPECT_EQ(liberacoes(), "");
    // With the permission to release outside the bands, the release is flagged.
    exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1");
    grade().post();
    EXPECT_EQ(liberacoes(), "1:12/10,5/12-12/1");
}

TEST_F(PlanilhaLiberacao, AnAddedProductTakesItsMinimumPriceAndAnUnknownOneIsDropped) {
    cabecalho();
    // Typed into the new row of the grid.
    auto digita = [this](ui::GridColumn* coluna, const char* texto) {
        // Types through the grid cell instead of the dataset, so that the form reacts as it does
        // to a clerk. The result is false when the typed value is not accepted.
        return w->DTVProduto->setCellText(ui::GridView::InsertRow, coluna, texto);
    };
    w->B_AdicionaClick();
    EXPECT_EQ(w->DTVProduto->displayRows().front(), ui::GridView::InsertRow);   // in the new-item row
    EXPECT_EQ(w->DTVProduto->focusedDataRow(), ui::GridView::InsertRow);
    ASSERT_TRUE(digita(w->DTVProdutoCODIGO_PRODUTO, "200"));
    // Description, previous price and default flag are filled as soon as the code is accepted,
    // before the row is posted.
    EXPECT_EQ(w->DTVProduto->displayText(ui::GridView::InsertRow, w->DTVProdutoDESCRICAO_PRODUTO), "ALCATRA");
    EXPECT_EQ(grade().fieldByName("PRECO_ANTERIOR").asFloat(), 28);
    EXPECT_EQ(grade().fieldByName("PADRAO").asInteger(), 0);
    ASSERT_TRUE(digita(w->DTVProdutoPRECO_LIBERADO, "27"));
    w->cxGrid1->keyNavigate(ui::key::Down);        // another row posts it
    EXPECT_EQ(grade().state(), data::DatasetState::Browse);
    EXPECT_EQ(liberacoes(), "2:28/27/12-12/0");

    w->B_AdicionaClick();
    // An unknown code cancels the whole new row: the dataset is back in browse with products 100
    // and 200, and the view's own row count shows that no empty line is left behind.
    EXPECT_FALSE(digita(w->DTVProdutoCODIGO_PRODUTO, "999"));
    EXPECT_EQ(ultima(), "Produto não encontrado!");
    EXPECT_EQ(grade().state(), data::DatasetState::Browse);
    EXPECT_EQ(grade().recordCount(), 2);
    EXPECT_EQ(w->DTVProduto->displayRowCount(), 2);
}

TEST_F(PlanilhaLiberacao, ATableThatVariesPricesTheForecastQuantity) {
    // The flag and the band row are both set before cabecalho(), since the column caption checked
    // right after it already depends on the table.
    exec("UPDATE KALDO_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = 1");
    exec("INSERT INTO KALDO_VEN.V_TABELA_PRECO_VARIACAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO,"
         " VARIACAO_UNIDADE_VENDIDA, FAIXA1, FAIXA2, VLR_DESCONTO_FAIXA, VLR_DESCONTO_FAIXA2) VALUES (10, 1, 12, 1, 100, 1000,"
         " 0.5, -0.5)");
    cabecalho();
    EXPECT_EQ(w->DTVProdutoPESO_MINIMO->caption(), "Qtde Prevista");
    ASSERT_TRUE(vaiPara("100"));
    ASSERT_TRUE(w->DTVProduto->setCellText(w->DTVProduto->focusedDataRow(), w->DTVProdutoPESO_MINIMO, "500"));
    // 500 is above the first limit of 100 and within the second of 1000, so -0.5 is added to the
    // price: 12 - 0.5 = 11.5.
    EXPECT_EQ(grade().fieldByName("PRECO_ANTERIOR").asFloat(), 11.5);   // the second band
    EXPECT_EQ(grade().fieldByName("PESO_MINIMO_LIBERACAO").asFloat(), 500);
}

TEST_F(PlanilhaLiberacao, HeaderRefusals) {
    // A condition the table does not offer resets the table: the next row is refused.
    exec("UPDATE KALDO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CA'");
    cabecalho();
    EXPECT_EQ(ultima(), "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !");
    // A 'CA' table needs a row that links it to the condition, and none is seeded here. The
    // table's key falls back to 0 while the client's condition 20 is kept.
    EXPECT_EQ(w->v_sequencial_tabela_preco, 0);
    EXPECT_EQ(w->v_sequencial_condicao_pagamento, 20);
    // A client no agent serves.
    exec("DELETE FROM KALDO_FIN.CLIENTE_REPRESENTANTE");
    w->NumEdit2->setText("100");
    EXPECT_THROW(w->NumEdit2->exit(), rtl::Abort);
    EXPECT_EQ(ultima(), "Atenção! O cliente informado não está parametrizado em nenhum Representante. Por favor, verifique!");
}

TEST_F(PlanilhaLiberacao, TheListOpensTheSpreadsheetAndShowsItsReleasesAfterwards) {
    TF_LiberacaoPreco l(nullptr);
    l.B_LocalizaClick();
    // The script is queued here and runs when the click below opens the spreadsheet. It works on
    // that dialog p, not on the fixture's own form w.
    ui.onModal<TF_LiberacaoPrecoProduto>([this](TF_LiberacaoPrecoProduto& p) {
        p.NumEdit2->setText("100");
        p.NumEdit2->exit();
        p.b_executeClick();
        ASSERT_TRUE(p.Q_Produtos->locate("CODIGO_PRODUTO", data::Value(std::string("100"))));
        p.Q_Produtos->edit();
        p.Q_Produtos->fieldByName("PRECO_LIBERADO").setFloat(11);
        p.B_Sair->click();   // the pending row is written on leaving
    });
    l.SpeedButton1->click();
    // Shows that the dialog really opened; otherwise the assertion inside the script would have
    // been skipped unnoticed.
    EXPECT_TRUE(ui.scriptDone());
    // The list was searched before the release existed and is not searched again here, so the one
    // row shows that it reloads once the dialog is closed.
    EXPECT_EQ(l.MainTable->recordCount(), 1);
}

} // namespace
