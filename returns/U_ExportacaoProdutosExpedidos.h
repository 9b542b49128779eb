#pragma once
// "Exportação de Produtos Expedidos": moves the shipped boxes of an order (its batches of
// KALDO_VEN.ITEM_PEDIDO_LOTE) to another order, in this plant's database ("LOCAL") or in the
// master plant's over the MASTER link ("REMOTO"). The e-document cancellation dialog runs it
// through its two entry operations; the return wizard shows it with both orders preset.
#include <string>
#include <vector>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_ExportacaoProdutosExpedidos : public TF_Single_Form {
public:
    explicit TF_ExportacaoProdutosExpedidos(ui::Component* owner);

    // Transfer flow: moves the boxes of `AOrigem` to `ADestino`, automatically when it can,
    // else by the user item by item; returns once the modal window is closed.
    void SetarPedidoOrigemDestino(double AOrigem, double ADestino);
    // Undo flow: every box of `ADestino` back to `AOrigem`, without showing the window. False
    // when refused (the message has been shown).
    bool DesfazerTransferenciaPedidoOrigemDestino(double AOrigem, double ADestino);
    // After SetarPedidoOrigemDestino: no box is left in the origin order.
    bool vFinalizadaTransferencia = false;

    // Moves boxes from one list's order to the other's (all of them, or the selected rows);
    // one transaction, committed at the end or rolled back whole on an error.
    void TransferirCaixas(ui::GridView* de, ui::GridView* para, double pedidoDe, double pedidoPara,
                          double itemPara, const std::string& linkDe, const std::string& linkPara, bool todos);
    // Deletes the label-control row of a box when it records a move between these two orders
    // (either way round); false when the box has no such row.
    static bool ExcluiControleEtiqueta(const std::string& caixa, double pedidoA, double pedidoB);

    // Controls: two mirrored halves and the move buttons between them.
    ui::Panel *Panel4, *Panel3, *Panel5;
    ui::NumberEdit *nedtPedOrigem, *Edt_ItemOrigem, *nedtPedDestino, *Edt_ItemDestino;
    ui::Button *btnPsqPedOrigem, *b_item_origem, *btnPsqPedDestino, *b_item_destino;
    ui::Label *lblPedidoOrigem, *lb_ItemOrigem, *lblPedidoDestino, *Lb_ItemDestino;
    ui::Button *btnOrigemDestino, *btnOrigemDestinoTodos, *btnDestinoOrigem, *btnDestinoOrigemTodos;
    ui::Grid *cxGridOrigem, *cxGridDestino;
    ui::GridView *cxGridOrigemDBTableView1, *cxGridDestinoDBTableView1;
    data::Query *Q_Origem, *Q_Destino;
    data::DataSource *DS_Origem, *DS_Destino;

    // Handlers.
    void FormShow();
    void FormClose();
    void nedtPedOrigemExit();
    void nedtPedDestinoExit();
    void Edt_ItemOrigemExit();
    void Edt_ItemDestinoExit();
    void btnPsqPedOrigemClick();
    void btnPsqPedDestinoClick();
    void b_item_origemClick();
    void b_item_destinoClick();
    void btnOrigemDestinoClick();
    void btnOrigemDestinoTodosClick();
    void btnDestinoOrigemClick();
    void btnDestinoOrigemTodosClick();
    void HabilitaBotoesTransferencia();

    // State the handlers share.
    double pedidoOrigemAntigo = 0, pedidoDestinoAntigo = 0;
    double nSeqItemPedidoDestino = 0, nSeqItemPedidoOrigem = 0;
    int nTodos = 0;                         // 0 selected, 1 all to destination, 2 all back to origin
    std::string link_PedidoOrigem, link_PedidoDestino;
    bool vSimilarComposicao = true;         // the origin order needs moves item by item
    bool vDesfazerTransferenciaPedido = false;
    bool executandoCancelamentoNFe = false; // set up by an entry operation

private:
    void criaMetade(bool origem);
    // The box list of an order's items of a product (0: every product), here or over MASTER.
    void abreLista(data::Query& q, double pedido, double produto, bool remoto);
    bool mostrando() const;
    bool confirmaTodas();
    // The four move buttons: selected or all boxes, towards the destination or back.
    void move(bool paraDestino, bool todas);
};
