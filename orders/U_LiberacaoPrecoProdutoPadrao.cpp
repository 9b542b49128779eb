/*
 * Keeps the list of products held in LIBERACAO_PRECO_PRODUTO: a grid shows them, one button adds a
 * product and the other removes the selected one. Both buttons write to the table with their own
 * SQL, not through the grid's query. They then commit and call FormShow, which reopens the query
 * so that the grid shows the new state.
 */
#include "orders/U_LiberacaoPrecoProdutoPadrao.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/ui/Driver.h"

using data::Value;
namespace consulta = U_KALDO::detail;

namespace {
// Looks the connection up by name at each call; when none is found, the commit is skipped without
// a message.
void commita() {
    if (data::Database* db = data::Database::find("Data_Base")) db->commit();
}
} // namespace

TF_LiberacaoPrecoProdutoPadrao::TF_LiberacaoPrecoProdutoPadrao(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Produtos Padrão");
    pnlBotoes = create<ui::Panel>("pnlBotoes", this);
    pnlBotoes->setAlign(ui::Align::Right);
    B_Adiciona = create<ui::Button>("B_Adiciona", pnlBotoes, "Adiciona");
    B_Exclui = create<ui::Button>("B_Exclui", pnlBotoes, "Exclui");
    Q_ProdutosPadrao = create<data::Query>("Q_ProdutosPadrao");
    // TO_NUMBER makes the order numeric: 9 comes before 10, where text order would put "10" first.
    Q_ProdutosPadrao->sql = {
        "SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO,",
        "       TO_NUMBER(KALDO.SO_NUMERO(SUBSTR(P.CODIGO_PRODUTO, 1, 50))) ORDEM",
        "  FROM KALDO_VEN.LIBERACAO_PRECO_PRODUTO L JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
        " ORDER BY ORDEM"};
    DS_ProdutosPadrao = create<data::DataSource>("DS_ProdutosPadrao", Q_ProdutosPadrao);
    cxGrid1 = create<ui::Grid>("cxGrid1", this);
    cxGrid1->setAlign(ui::Align::Client);
    cxGrid1->view()->setDataSource(DS_ProdutosPadrao);
    cxGrid1->view()->addColumn("CODIGO_PRODUTO", "Produto")->readOnly = true;
    cxGrid1->view()->addColumn("DESCRICAO", "Descrição")->readOnly = true;
    B_Adiciona->onClick = [this] { B_AdicionaClick(); };
    B_Exclui->onClick = [this] { B_ExcluiClick(); };
    onShow = [this] { FormShow(); };
}

void TF_LiberacaoPrecoProdutoPadrao::FormShow() {
    // Closing before opening runs the SELECT again, which is how rows added or removed by the
    // buttons reach the grid.
    Q_ProdutosPadrao->close();
    Q_ProdutosPadrao->open();
}

void TF_LiberacaoPrecoProdutoPadrao::B_AdicionaClick() {
    // Offers only products that are not on the list yet; the INSERT below does not check for
    // duplicates itself.
    Value codigo = PesquisaGlobal5().Open(
        "SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\" FROM KALDO_VEN.PRODUTO P"
        " WHERE NOT EXISTS (SELECT 1 FROM KALDO_VEN.LIBERACAO_PRECO_PRODUTO L WHERE L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)"
        " ORDER BY P.DESCRICAO",
        1, 2, 1, pgWordSearch, "");
    if (codigo.isNull()) return;
    // The lookup yields the product's code but the table stores SEQUENCIAL_PRODUTO, so the INSERT
    // selects from PRODUTO to translate one into the other. A code that no longer exists there
    // inserts nothing.
    consulta::executa({"INSERT INTO KALDO_VEN.LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, SEQUENCIAL_PRODUTO)",
                       "SELECT KALDO_VEN.SQ_LIBERACAO_PRECO_PRODUTO.NEXTVAL, SEQUENCIAL_PRODUTO FROM KALDO_VEN.PRODUTO",
                       " WHERE CODIGO_PRODUTO = :codigo"},
                      {{"codigo", Value(data::valueAsString(codigo))}});
    commita();
    FormShow();
}

void TF_LiberacaoPrecoProdutoPadrao::B_ExcluiClick() {
    if (ui::messageDlg("Deseja excluir registro?", ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    // With the list closed or empty a null is bound. In SQL a comparison with null is never true,
    // so the DELETE then removes no row.
    consulta::executa({"DELETE FROM KALDO_VEN.LIBERACAO_PRECO_PRODUTO WHERE SEQUENCIAL_PRODUTO = :produto"},
                      {{"produto", Q_ProdutosPadrao->active() && !Q_ProdutosPadrao->isEmpty()
                                       ? Q_ProdutosPadrao->fieldValue("SEQUENCIAL_PRODUTO")
                                       : Value()}});
    commita();
    FormShow();
}
