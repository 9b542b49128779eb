// Return reasons, and the shipped quantities of a replacement order typed by hand.
#include "Fixture.h"

#include "framework/routines/Chaves.h"
#include "returns/U_DevolucaoExportacaoProdutosManual.h"
#include "returns/U_MotivoDevolucao.h"
#include "returns/U_MotivoDevolucaoDetalhe.h"

namespace {

// Tests the list of return reasons with its modal detail window, and the window where shipped
// quantities are typed by hand. The first fixture seeds an active and an inactive reason and shows
// the list; its editing tests register a handler for the detail window, click a button of the list
// and then compare the stored row. The handler has to be registered before the click, since the
// window opens and closes within it. The second fixture seeds order 30 with two items, and its
// tests hand the order to the window through key 0 of a shared list that is cleared first.
class Motivo : public Devolucao {
protected:
    Motivo() {
        // The statement names no columns, so it depends on the column order of the table. This
        // sector is the one a new reason picks with select(0).
        exec("INSERT INTO KALDO_VEN.SETOR_OCORRENCIA_DEVOLUCAO VALUES (1, 'EXPEDIÇÃO')");
        exec("INSERT INTO KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA (CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO, QUEBRA_PESO, "
             "CONFIRMAR_MOTIVO, ATIVO) VALUES (50, 'AVARIA NO TRANSPORTE', 1, 0, 1)");
        // Reason 51 has the opposite of reason 50 in all three flags, so a filter or a column that
        // is mixed up changes the expected text.
        exec("INSERT INTO KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA (CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO, QUEBRA_PESO, "
             "CONFIRMAR_MOTIVO, ATIVO) VALUES (51, 'PEDIDO EM DUPLICIDADE', 0, 1, 0)");
        lista = new TF_MotivoDevolucao(nullptr);
        lista->show();
    }
    ~Motivo() override { lista->release(); }
    // Joins the description with the texts of the two flags, as in "AVARIA NO TRANSPORTE|Sim|Não".
    // The walk moves the list's own cursor, so a test that needs a certain row has to locate it
    // afterwards.
    std::vector<std::string> descricoes() {
        std::vector<std::string> r;
        auto* q = lista->Q_MotivoDevolucao;
        for (q->first(); !q->eof(); q->next())
            r.push_back(q->fieldByName("DESCRICAO").asString() + "|" + q->fieldByName("DESCRICAO_QUEBRA_PESO").asString() +
                        "|" + q->fieldByName("DESCRICAO_CONFIRMAR").asString());
        return r;
    }
    TF_MotivoDevolucao* lista;
};

TEST_F(Motivo, TheListShowsActiveOrInactiveReasons) {
    EXPECT_EQ(descricoes(), std::vector<std::string>{"AVARIA NO TRANSPORTE|Sim|Não"});
    // Index 1 shows the inactive reasons and index 0 the active ones.
    lista->rdgAtivos->setItemIndex(1);
    EXPECT_EQ(descricoes(), std::vector<std::string>{"PEDIDO EM DUPLICIDADE|Não|Sim"});
}

// Flags are read as stored: a reason without ATIVO is in neither list, and empty flags stay
// empty when another field of the reason is changed.
TEST_F(Motivo, EmptyFlagsAreReadAndKeptAsStored) {
    exec("INSERT INTO KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA (CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO) VALUES (52, 'SEM ATIVO')");
    exec("INSERT INTO KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA (CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO, ATIVO) "
         "VALUES (53, 'SEM MARCAS', 1)");
    lista->rdgAtivos->setItemIndex(1);
    EXPECT_EQ(descricoes(), std::vector<std::string>{"PEDIDO EM DUPLICIDADE|Não|Sim"});
    lista->rdgAtivos->setItemIndex(0);
    // An empty flag reads "Sim" just like a stored 1, so this text cannot tell them apart; the
    // table is queried below for that.
    EXPECT_EQ(descricoes(), (std::vector<std::string>{"AVARIA NO TRANSPORTE|Sim|Não", "SEM MARCAS|Sim|Sim"}));
    // The button edits the current row, and descricoes has just moved the cursor, so reason 53 has
    // to be found again.
    ASSERT_TRUE(lista->Q_MotivoDevolucao->locate("CODIGO_MOTIVO_DEVOLUCAO_VENDA", data::Value(53)));
    ui.onModal<TF_MotivoDevolucaoDetalhe>([](TF_MotivoDevolucaoDetalhe& d) {
        d.DBEdit1->setText("SEM MARCAS ALTERADO");
        d.DBEdit1->exit();
        d.B_Grava->click();
    });
    lista->B_Altera->click();
    // NVL turns an empty flag into "-", which keeps it distinct from a stored 0 or 1.
    EXPECT_EQ(linhas("SELECT DESCRICAO, NVL(TO_CHAR(QUEBRA_PESO), '-'), NVL(TO_CHAR(CONFIRMAR_MOTIVO), '-') "
                     "FROM KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = 53"),
              (std::vector<std::vector<std::string>>{{"SEM MARCAS ALTERADO", "-", "-"}}));
}

TEST_F(Motivo, ANewReasonIsActiveConfirmedAndNoWeightLoss) {
    ui.onModal<TF_MotivoDevolucaoDetalhe>([](TF_MotivoDevolucaoDetalhe& d) {
        EXPECT_TRUE(d.ckbAtivo->checked());
        EXPECT_TRUE(d.ckbConfirmar->checked());
        EXPECT_FALSE(d.ckbQuebraPeso->checked());
        // The weight loss mark can be set on a new reason; on reason 50, where it is already
        // stored, the box is read-only.
        EXPECT_FALSE(d.ckbQuebraPeso->readOnly());
        d.DBEdit1->setText("PRODUTO VENCIDO");
        d.DBEdit1->exit();
        d.cbxSetorOcorrencia->select(0);
        d.B_Grava->click();
    });
    lista->B_Novo->click();
    // The new code is 1 although 50 and 51 exist, so it is not the highest code plus one.
    EXPECT_EQ(linhas("SELECT CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO, QUEBRA_PESO, CONFIRMAR_MOTIVO, ATIVO, "
                     "ID_SETOR_OCORRENCIA_DEVOLUCAO FROM KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA WHERE DESCRICAO LIKE 'PRODUTO%'"),
              (std::vector<std::vector<std::string>>{{"1", "PRODUTO VENCIDO", "0", "1", "1", "1"}}));
    EXPECT_EQ(descricoes().size(), 2u);   // the list reopened with the new reason
}

TEST_F(Motivo, AWeightLossReasonKeepsItsMark) {
    ui.onModal<TF_MotivoDevolucaoDetalhe>([](TF_MotivoDevolucaoDetalhe& d) {
        EXPECT_TRUE(d.ckbQuebraPeso->readOnly());
        // Both boxes are clicked in the same way. The read-only one keeps its 1 while the active
        // mark goes from 1 to 0, which shows that the clicks do take effect.
        d.ckbQuebraPeso->userClick();
        d.ckbAtivo->userClick();
        d.B_Grava->click();
    });
    // Reason 50 is the only active one, so the list already stands on it.
    lista->B_Altera->click();
    EXPECT_EQ(linhas("SELECT QUEBRA_PESO, ATIVO FROM KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = 50"),
              (std::vector<std::vector<std::string>>{{"1", "0"}}));
}

// The description keeps the letters the clerk typed.
TEST_F(Motivo, TheDescriptionIsStoredAsTyped) {
    ui.onModal<TF_MotivoDevolucaoDetalhe>([](TF_MotivoDevolucaoDetalhe& d) {
        d.DBEdit1->setText("Produto vencido");
        d.DBEdit1->exit();
        d.B_Grava->click();
    });
    lista->B_Novo->click();
    EXPECT_EQ(linhas("SELECT DESCRICAO FROM KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = 1"),
              (std::vector<std::vector<std::string>>{{"Produto vencido"}}));
}

// Cancelling the close question keeps the window open on the reason as typed.
TEST_F(Motivo, ARefusedCloseKeepsTheReasonBeingTyped) {
    ui.onModal<TF_MotivoDevolucaoDetalhe>([this](TF_MotivoDevolucaoDetalhe& d) {
        d.DBEdit1->setText("AVARIA NA DESCARGA");
        d.DBEdit1->exit();
        // The answer is queued first because the question comes up inside closeModal.
        ui.answerNext("Deseja gravar o registro?", ui::Result_Cancel);
        EXPECT_FALSE(d.closeModal());
        EXPECT_EQ(lista->Q_MotivoDevolucao->state(), data::DatasetState::Edit);
        EXPECT_EQ(lista->Q_MotivoDevolucao->fieldByName("DESCRICAO").asString(), "AVARIA NA DESCARGA");
        // Saving after the refused close shows that the typed text can still reach the table.
        d.B_Grava->click();
    });
    lista->B_Altera->click();
    EXPECT_EQ(linhas("SELECT DESCRICAO FROM KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = 50"),
              (std::vector<std::vector<std::string>>{{"AVARIA NA DESCARGA"}}));
}

class Manual : public Devolucao {
protected:
    // The item helper stores an ordered quantity of 10 for both items, so the 12 typed later
    // cannot be mistaken for it.
    Manual() {
        pedido(30);
        item(301, 30, 1);
        item(302, 30, 2);
    }
};

TEST_F(Manual, TheOrderOfTheReturnOpensAndATypedQuantityIsAlsoTheQuantityToBill) {
    U_KALDO::LimpaClausulaIn(0);
    U_KALDO::InsereClausulaIn(0, data::Value(30));
    ui::Released<TF_DevolucaoExportacaoProdutosManual> w(new TF_DevolucaoExportacaoProdutosManual(nullptr));
    w->show();
    EXPECT_EQ(w->EditPedido->valueOr(-1), 30);
    EXPECT_EQ(w->Label4->caption(), "CASA DE CARNES ALFA");
    auto* q = w->Q_Item_Pedido;
    ASSERT_EQ(q->recordCount(), 2);
    q->first();
    q->edit();
    q->fieldByName("QUANTIDADE_EXPEDIDO").setFloat(12);
    q->fieldByName("QUANTIDADE_PESO").setFloat(240.5);
    q->next();   // leaving the row saves it
    q->edit();
    q->fieldByName("QUANTIDADE_EXPEDIDO").setFloat(3);
    w->close();   // closing saves the row being edited
    // The test never sets QUANTIDADE_FATURAR: 12 and 3 are copied from the shipped quantities. The
    // weight of item 302 was not typed and stays empty.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, QUANTIDADE_FATURAR "
                     "FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 30 ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"301", "12", "240,5", "12"}, {"302", "3", "", "3"}}));
}

TEST_F(Manual, WithoutOrdersOfAReturnTheWindowOpensOnOrderZero) {
    U_KALDO::LimpaClausulaIn(0);
    ui::Released<TF_DevolucaoExportacaoProdutosManual> w(new TF_DevolucaoExportacaoProdutosManual(nullptr));
    w->show();
    // An edit without a value would give -1 here, so the check tells an order 0 from an empty
    // field.
    EXPECT_EQ(w->EditPedido->valueOr(-1), 0);
    EXPECT_FALSE(w->Q_Item_Pedido->active());
}

} // namespace
