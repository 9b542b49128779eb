// Export batch formation and pallet control of the load-list detail window.
#include "billing/U_ControlePallet.h"
#include "billing/U_Faturamento.h"
#include "billing/U_FaturamentoRemessaFormacaoLote.h"
#include "billing/U_Faturamento_Detalhe_Romaneio.h"
#include "billing/U_Faturamento_Detalhe_RomaneioInterno.h"

using data::Value;
using ui::MsgType;
using namespace detalhe_romaneio;

void TF_Faturamento_Detalhe_Romaneio::CriaConsultasExportacao() {
    Q_ItemPedidoExportacao = create<data::Query>("Q_ItemPedidoExportacao");
    // QUANTIDADE_ENVIADA is the invoice's quantity of the material less what other order items
    // exported from the same outgoing note. With 100 on the invoice and 30 taken by other items it
    // gives 70, whatever this item's own QUANTIDADE_EXPORTADA is. Note and invoice are outer
    // joined, so a row without them still appears. GRUPO_PEDIDO and GRUPO_NFE are ready-made
    // captions.
    Q_ItemPedidoExportacao->sql = {
        "/*PRG#4407*/ SELECT E.ID_ITEM_PEDIDO_EXPORTACAO, P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, C.RAZAO_SOCIAL CLIENTE_PEDIDO,",
        "       NF.NUMERO_DOCUMENTO, NF.SERIE, NF.DATA_EMISSAO, NF.NOME_DEST CLIENTE_NOTA, PR.CODIGO_PRODUTO,",
        "       PR.DESCRICAO DESCRICAO_PRODUTO,",
        "       (SELECT NVL(SUM(INF.QUANTIDADE), 0) FROM KALDO_NFE.ITEM_NOTA INF",
        "         WHERE INF.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL AND INF.CODIGO_MATERIAL = E.CODIGO_MATERIAL) -",
        "       (SELECT NVL(SUM(O.QUANTIDADE_EXPORTADA), 0) FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO O",
        "         WHERE O.SEQUENCIAL_NOTA_SAIDA = E.SEQUENCIAL_NOTA_SAIDA AND O.CODIGO_MATERIAL = E.CODIGO_MATERIAL",
        "           AND O.SEQUENCIAL_ITEM_PEDIDO <> E.SEQUENCIAL_ITEM_PEDIDO) QUANTIDADE_ENVIADA,",
        "       E.QUANTIDADE_EXPORTADA, E.NUMERO_RE,",
        "       P.NUMERO_PEDIDO || ' - ' || C.RAZAO_SOCIAL GRUPO_PEDIDO,",
        "       'Formação Lote ' || ' - ' || NF.NUMERO_DOCUMENTO || ' - Série: ' || NF.SERIE || ' - Emissão: ' ||",
        "       TO_CHAR(NF.DATA_EMISSAO, 'DD/MM/YYYY') || ' -  Cliente:' || NF.NOME_DEST GRUPO_NFE",
        "  FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO E",
        "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = E.SEQUENCIAL_ITEM_PEDIDO",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = E.SEQUENCIAL_NOTA_SAIDA",
        "  LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        " ORDER BY P.NUMERO_PEDIDO, NF.NUMERO_DOCUMENTO, PR.CODIGO_PRODUTO"};
    Q_ItemPedidoExportacao->setCachedUpdates(true);
    UPD_ItemPedidoExportacao = create<data::UpdateSql>("UPD_ItemPedidoExportacao");
    // Just a delete statement is given: this list removes rows, while
    // btnInserirRemessaFormacaoLoteClick leaves adding to its dialog and reads the result back.
    UPD_ItemPedidoExportacao->deleteSql = {
        "/*PRG#4407*/ DELETE FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO",
        " WHERE ID_ITEM_PEDIDO_EXPORTACAO = :OLD_ID_ITEM_PEDIDO_EXPORTACAO"};
    Q_ItemPedidoExportacao->setUpdateObject(UPD_ItemPedidoExportacao);
    Q_ItemPedidoExportacao->beforeOpen = [this](data::Dataset&) {
        Q_ItemPedidoExportacao->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
    };
    DS_ItemPedidoExportacao = create<data::DataSource>("DS_ItemPedidoExportacao", Q_ItemPedidoExportacao);
}

void TF_Faturamento_Detalhe_Romaneio::AjustaAbaRemessaFormacaoLote() {
    // One order whose category has VENDA_EXPORTACAO_LOTE = 1 is enough to show the page; a null
    // flag counts as 0. No matching row comes back as a null value, hence the negated isNull.
    bool lote = !valor({"/*PRG#4407*/ SELECT 1 FROM KALDO_VEN.PEDIDO P",
                        "  JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
                        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND NVL(CP.VENDA_EXPORTACAO_LOTE, 0) = 1"},
                       {{"SEQUENCIAL_ROMANEIO", seq()}})
                     .isNull();
    tabRemessaFormacaoLote->setTabVisible(lote);
    // Without such an order the query is not opened here, which is why the delete handler tests
    // active() first.
    if (!lote) return;
    Q_ItemPedidoExportacao->close();
    Q_ItemPedidoExportacao->open();
    // Has to follow the open, since it expands the groups of the rows just loaded.
    grdRemessaFormacaoLote->view()->fullExpand();
    PageControl1->setVisible(true);
    PageControl1->setActivePage(tabRemessaFormacaoLote);
}

void TF_Faturamento_Detalhe_Romaneio::btnInserirRemessaFormacaoLoteClick() {
    auto* d = new TF_FaturamentoRemessaFormacaoLote(this);
    // Frees the dialog and refreshes the list however showModal ends, by return or by exception.
    // Being local to a member function, the structure may reach the window's private members
    // through w.
    struct Libera {
        TF_FaturamentoRemessaFormacaoLote* d;
        TF_Faturamento_Detalhe_Romaneio* w;
        ~Libera() {
            d->release();
            ui::runGuarded([this] {
                w->Q_ItemPedidoExportacao->close();
                w->Q_ItemPedidoExportacao->open();
                w->grdRemessaFormacaoLote->view()->fullExpand();
            });
        }
    } libera{d, this};
    // The dialog must know its load list before showModal, which does not return until it is
    // closed.
    d->FSequencialRomaneio = campo("SEQUENCIAL_ROMANEIO").asFloat();
    d->showModal();
}

void TF_Faturamento_Detalhe_Romaneio::btnExcluirRemessaFormacaoLoteClick() {
    if (!Q_ItemPedidoExportacao->active() || Q_ItemPedidoExportacao->isEmpty()) return;
    if (ui::messageDlg("Deseja excluir o registro?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    // The deletion is first only marked in the cache; applyUpdates runs the delete statement with
    // the row's old id, and commitUpdates then clears the mark. Leaving out applyUpdates would
    // keep the row in the table.
    Q_ItemPedidoExportacao->deleteRecord();
    Q_ItemPedidoExportacao->applyUpdates();
    Q_ItemPedidoExportacao->commitUpdates();
    grdRemessaFormacaoLote->view()->fullExpand();
}

void TF_Faturamento_Detalhe_Romaneio::btnControlePalletClick() {
    // The component count makes the name differ as components are added: with 12 of them it is
    // F_ControlePallet12.
    auto* d = create<TF_ControlePallet>("F_ControlePallet" + std::to_string(componentCount()));
    // Quantities reported by the pallet window come back through this callback, so it is set
    // before the orders are opened and the window is shown.
    d->vAtualizaQtde = [this](ui::Component*, int qtde) { prc_atualizaQtde(qtde); };
    d->AbrePedidos(seq());
    d->showModal();
}

void TF_Faturamento_Detalhe_Romaneio::prc_atualizaQtde(int qtde) {
    // The load list must be in edit state before a field is set. The quantity is not saved here:
    // it stays with the user's other pending changes until the list itself is saved.
    Altera();
    campo("QUANTIDADE_PALLET").setInteger(qtde);
}
