/*
 * Moves boxes, stored as batches of order items, between an origin and a destination order, either
 * of which may live in this plant's database or behind the MASTER link. Leaving an order field
 * finds which database holds the order, and leaving an item field then opens that side's box list,
 * so the order field has to be left first. The arrow buttons go through one routine that confirms
 * and then re-hangs the batches in one transaction, after which the open lists are reloaded. Two
 * entry operations, one to transfer and one to undo, fill the same fields and drive the same
 * handlers and buttons from code under shared mode flags.
 */
#include "returns/U_ExportacaoProdutosExpedidos.h"

#include <memory>
#include <stdexcept>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;
using ui::MsgType;

namespace {

// These two values are what link_PedidoOrigem and link_PedidoDestino hold and what blocoMovimento
// compares. They also fill the TIPO column of the box lists.
const char* const kLocal = "LOCAL";
const char* const kRemoto = "REMOTO";
const char* const kConfirmacao = ".:: Confirmação ::.";
// This text is spliced between single quotes into the PL/SQL of copiaLote, so a single quote
// inside it would break that block.
const char* const kCaixaJaMovida = "Uma das caixas já saiu do pedido de origem (outra estação a transferiu): nada foi "
                                   "transferido. Atualize as listas e repita.";

bool confirmaSelecionadas() {
    return ui::messageBox("Deseja transferir as caixas selecionadas e atualizar as quantidades dos itens de pedido "
                          "origem/destino ?",
                          kConfirmacao, MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes;
}

// Shows the message, puts the focus back where the user can correct the entry, and then leaves by
// exception. Code after a call can therefore rely on the refused condition being absent.
// TransferirCaixas catches Abort apart from other errors because the user has already been told.
[[noreturn]] void recusa(const std::string& texto, ui::Control* foco = nullptr) {
    ui::messageDlg(texto, MsgType::Error, ui::Buttons_OK);
    if (foco && foco->canFocus()) foco->setFocus();
    throw rtl::Abort();
}

// A table of this plant's database, or its twin in the master plant's.
std::string tabela(const std::string& nome, bool remoto) { return remoto ? nome + "@MASTER" : nome; }

// The product code typed in an item field: 0 is every product.
std::string codigoProduto(double codigo) { return rtl::formatFloat("0", codigo); }

// The box list of an order: its items' batches of one product code, or of all.
std::vector<std::string> sqlLista(bool remoto) {
    // Two products are joined: P is the one ordered on the item and PL the one actually in the
    // box. The code filter looks at P, while the PRODUTO column shows PL, so component boxes of a
    // composite item are listed under the composite's code. Product code 123 is shown as 00000123
    // followed by its description. The SIF subquery reads this plant's KALDO_PCP tables even when
    // the order is remote.
    return {"SELECT /*PRG #6174*/ '" + std::string(remoto ? kRemoto : kLocal) + "' TIPO, L.ID_ITEM_PEDIDO_LOTE,",
            "       L.SEQUENCIAL_ITEM_PEDIDO, L.NUMERO_CAIXA, L.SEQUENCIAL_PRODUTO,",
            "       SUBSTR(LPAD(PL.CODIGO_PRODUTO, 8, '0') || ' - ' || PL.DESCRICAO, 1, 250) PRODUTO,",
            "       L.PESO, L.DATA_PRODUCAO, L.QUANTIDADE, I.SEQUENCIAL_PRODUTO PRODUTO_PEDIDO,",
            "       L.SEQUENCIAL_PRODUTO PRODUTO_EXPEDIDO,",
            "       (SELECT MAX(NVL(T.SIF, LE.CODIGO_SIF)) FROM KALDO_PCP.LOTE_ENTRADA LE",
            "          LEFT JOIN KALDO_PCP.ITEM_TABELA_PCP T ON T.ID_ITEM_TABELA_PCP = LE.ID_ITEM_TABELA_PCP",
            "         WHERE LE.NUMERO_CAIXA = L.NUMERO_CAIXA) CODIGO_SIF",
            "  FROM " + tabela("KALDO_VEN.ITEM_PEDIDO_LOTE", remoto) + " L",
            "  JOIN " + tabela("KALDO_VEN.ITEM_PEDIDO", remoto) + " I ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO",
            "  JOIN " + tabela("KALDO_VEN.PRODUTO", remoto) + " P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
            "  LEFT JOIN " + tabela("KALDO_VEN.PRODUTO", remoto) + " PL ON PL.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
            " WHERE I.SEQUENCIAL_PEDIDO = :sequencial_pedido",
            "   AND (:todos_produtos = 1 OR P.CODIGO_PRODUTO = :codigo_produto)",
            " ORDER BY L.NUMERO_CAIXA, L.ID_ITEM_PEDIDO_LOTE"};
}

// The client of an order, here or over MASTER; destination orders neither billed nor cancelled.
Value clienteDoPedido(double pedido, bool remoto, const std::string& condicao) {
    auto q = std::make_unique<data::Query>();
    q->sql = {"SELECT /*PRG #6174*/ C.RAZAO_SOCIAL FROM " + tabela("KALDO_FIN.CLIENTE", remoto) + " C",
              "  JOIN " + tabela("KALDO_VEN.PEDIDO", remoto) + " P ON P.CODIGO_CLIENTE = C.CODIGO_CLIENTE",
              " WHERE P.SEQUENCIAL_PEDIDO = :sequencial_pedido", condicao};
    q->paramByName("sequencial_pedido").setValue(Value(pedido));
    q->open();
    // The callers take a null Value as "no such order in this database" and try the other database
    // or refuse.
    return q->isEmpty() ? Value() : q->fieldValue("RAZAO_SOCIAL");
}

// The order's items of a product code (0: all); destination orders without items pass.
std::unique_ptr<data::Query> itensDoPedido(double pedido, double produto, bool remoto, bool destino) {
    auto q = std::make_unique<data::Query>();
    // Starting from PEDIDO with outer joins makes a local destination order without items return
    // one row of nulls instead of none. The caller then sees a non-empty result and stays on this
    // database rather than going on to MASTER. The other branch starts from ITEM_PEDIDO, so there
    // an order without items returns no rows.
    if (destino && !remoto)
        q->sql = {"SELECT /*PRG #6174*/ PR.DESCRICAO, I.SEQUENCIAL_ITEM_PEDIDO FROM KALDO_VEN.PEDIDO P",
                  "  LEFT JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
                  "  LEFT JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                  " WHERE P.SEQUENCIAL_PEDIDO = :sequencial_pedido",
                  "   AND (:todos_produtos = 1 OR I.SEQUENCIAL_ITEM_PEDIDO IS NULL OR PR.CODIGO_PRODUTO = :codigo_produto)",
                  " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"};
    else
        q->sql = {"SELECT /*PRG #6174*/ PR.DESCRICAO, I.SEQUENCIAL_ITEM_PEDIDO FROM " +
                      tabela("KALDO_VEN.ITEM_PEDIDO", remoto) + " I",
                  "  JOIN " + tabela("KALDO_VEN.PRODUTO", remoto) + " PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                  " WHERE I.SEQUENCIAL_PEDIDO = :sequencial_pedido",
                  "   AND (:todos_produtos = 1 OR PR.CODIGO_PRODUTO = :codigo_produto)",
                  " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"};
    q->paramByName("sequencial_pedido").setValue(Value(pedido));
    q->paramByName("todos_produtos").setValue(Value(produto == 0 ? 1 : 0));
    q->paramByName("codigo_produto").setValue(Value(codigoProduto(produto)));
    q->open();
    return q;
}

// Whether the order has an item whose product is composite (loads its components) or
// belongs to a group of similar products: such boxes move item by item.
bool temComposto(double pedido, bool remoto) {
    // A product counts as composite by its own ROMANEIO_COMPOSICAO flag or by the
    // COMPOSICAO_VIRTUAL function on its material. NVL turns a null from either into 0, so missing
    // data means not composite.
    return data::valueAsInteger(valor(
               {"SELECT COUNT(*) FROM " + tabela("KALDO_VEN.ITEM_PEDIDO", remoto) + " I",
                "  JOIN " + tabela("KALDO_VEN.PRODUTO", remoto) + " PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                " WHERE I.SEQUENCIAL_PEDIDO = :pedido AND (NVL(PR.ROMANEIO_COMPOSICAO, 0) = 1",
                "    OR NVL(" + tabela("KALDO_MAT.COMPOSICAO_VIRTUAL", remoto) + "(PR.CODIGO_MATERIAL), 0) = 1)"},
               {{"pedido", Value(pedido)}})) > 0;
}

// A product is similar when it stands on either side of a substitution in GRUPO_PRODUTO, as the
// substitute or as the product substituted.
bool temSimilar(double pedido, bool remoto) {
    return data::valueAsInteger(valor(
               {"SELECT COUNT(*) FROM " + tabela("KALDO_VEN.ITEM_PEDIDO", remoto) + " I",
                " WHERE I.SEQUENCIAL_PEDIDO = :pedido AND EXISTS (SELECT 1 FROM " +
                    tabela("KALDO_VEN.GRUPO_PRODUTO", remoto) + " G",
                "   WHERE G.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO OR G.PRODUTO_SUBSTITUIDO = I.SEQUENCIAL_PRODUTO)"},
               {{"pedido", Value(pedido)}})) > 0;
}

// The columns a batch keeps when it is copied to the other plant's database.
std::string copiaLote(bool paraRemoto) {
    // The source is the opposite database of the target, so this text suits only moves that cross
    // the link. Moves inside one database are a plain update in blocoMovimento.
    const std::string origem = tabela("kaldo_ven.item_pedido_lote", !paraRemoto);
    // The copy takes a new key from the receiving database's sequence, since the old key belongs
    // to the other database's numbering. Links to the current account, the return, the reception
    // item and the outgoing item are set to NULL rather than carried over. The copy is marked
    // liberado = 1 and created by the connected user. The column list and the select list match by
    // position, so a new column must go into both at the same place. SQL%ROWCOUNT refers to the
    // last statement run, so nothing may be put between the DELETE and its test.
    return "      INSERT INTO " + tabela("kaldo_ven.item_pedido_lote", paraRemoto) +
           " (id_item_pedido_lote, sequencial_item_pedido, id_lote, peso, numero_caixa, data_producao,\n"
           "        sequencial_produto, sequencial_conta_corrente, quantidade, data_movimentacao, peso_embalagem,\n"
           "        data_devolucao, id_item_recepcao_produto, distribuido, id_item_saida_produto,\n"
           "        conta_corrente_cancelada, liberado, id_lote_validade, usuario_criacao, id_item_prateleira,\n"
           "        codigo_almoxarifado)\n"
           "      SELECT " + tabela("kaldo_ven.sq_item_pedido_lote.nextval", paraRemoto) +
           ", :seq_item_pedido_destino, l.id_lote, l.peso, l.numero_caixa,\n"
           "             l.data_producao, l.sequencial_produto, NULL, l.quantidade, l.data_movimentacao, l.peso_embalagem,\n"
           "             NULL, NULL, l.distribuido, NULL, NULL, 1, l.id_lote_validade, USER, l.id_item_prateleira,\n"
           "             l.codigo_almoxarifado\n"
           "        FROM " + origem + " l WHERE l.id_item_pedido_lote = :id_item_pedido_lote;\n"
           "      DELETE FROM " + origem + " WHERE id_item_pedido_lote = :id_item_pedido_lote;\n"
           // another workstation moved the box meanwhile: its copy is the only one
           "      IF SQL%ROWCOUNT = 0 THEN\n"
           "        RAISE_APPLICATION_ERROR(-20001, '" + std::string(kCaixaJaMovida) + "');\n"
           "      END IF;\n";
}

// The block that re-hangs one batch under the receiving item, by where the two orders live.
std::string blocoMovimento(const std::string& de, const std::string& para) {
    // Anything other than the REMOTO value counts as local here.
    const bool deRemoto = de == kRemoto, paraRemoto = para == kRemoto;
    // With both orders in one database the batch keeps its key and only its item changes. The
    // package call afterwards gets that same key.
    if (deRemoto == paraRemoto) {
        std::string rpl = deRemoto ? "KALDO.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER;\n" : "";
        std::string corpo =
            "UPDATE " + tabela("kaldo_ven.item_pedido_lote", deRemoto) +
            " SET sequencial_item_pedido = :seq_item_pedido_destino WHERE id_item_pedido_lote = :id_item_pedido_lote;\n" +
            tabela("kaldo_ven.pkg_item_pedido_lote.atualiza_consist_item_recepcao", deRemoto) + "(:id_item_pedido_lote);\n";
        if (!deRemoto) return "BEGIN\n" + corpo + "END;";
        // Replication mode is switched on in MASTER for the update and has to be switched off on
        // success and on failure alike. The handler does the second and then re-raises, so the
        // caller still sees the error and rolls back.
        return "BEGIN\n  BEGIN\n" + rpl + corpo +
               "KALDO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;\n"
               "  EXCEPTION WHEN OTHERS THEN\n    KALDO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;\n    RAISE;\n  END;\nEND;";
    }
    // A crossing move writes in both databases, so replication mode is turned on and off in both.
    // The same text serves the normal end and the exception handler to keep the two in step.
    const std::string desliga = "      KALDO.PKG_RPL.DISABLE_REPLICATION_MODE;\n"
                                "      KALDO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;\n";
    return "BEGIN\n  BEGIN\n"
           "      KALDO.PKG_RPL.ENABLE_REPLICATION_MODE;\n"
           "      KALDO.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER;\n" +
           copiaLote(paraRemoto) + desliga + "  EXCEPTION WHEN OTHERS THEN\n" + desliga + "      RAISE;\n  END;\nEND;";
}

// The receiving order's items that take a batch of the product: the same product, or the
// product's parent or grandparent in the product compositions.
std::vector<std::string> sqlItemDestino(bool remoto) {
    const std::string item = tabela("KALDO_VEN.ITEM_PEDIDO", remoto), comp = tabela("KALDO_VEN.COMPOSICAO", remoto);
    // Item 0 leaves the search open to the whole receiving order, while another value limits it to
    // the item the user chose. The filter is repeated in the three branches, because a UNION
    // branch without it would return items of other orders.
    const std::string filtro =
        " AND I.SEQUENCIAL_PEDIDO = :sequencial_pedido"
        " AND (:sequencial_item_pedido = 0 OR I.SEQUENCIAL_ITEM_PEDIDO = :sequencial_item_pedido)";
    // The search climbs at most two levels of composition. If product 10 is a child of 20 and 20 a
    // child of 30, a box of 10 fits items ordering 10 (first branch), 20 (second) or 30 (third,
    // with C1 as 30 to 20 and C2 as 20 to 10). UNION drops an item found by more than one path.
    return {"SELECT I.SEQUENCIAL_ITEM_PEDIDO FROM " + item + " I",
            " WHERE I.SEQUENCIAL_PRODUTO = :sequencial_produto_expedido" + filtro,
            "UNION",
            "SELECT I.SEQUENCIAL_ITEM_PEDIDO FROM " + item + " I JOIN " + comp +
                " C ON C.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
            " WHERE C.SEQUENCIAL_PRODUTO_FILHO = :sequencial_produto_expedido" + filtro,
            "UNION",
            "SELECT I.SEQUENCIAL_ITEM_PEDIDO FROM " + item + " I JOIN " + comp +
                " C1 ON C1.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
            "  JOIN " + comp + " C2 ON C2.SEQUENCIAL_PRODUTO = C1.SEQUENCIAL_PRODUTO_FILHO",
            " WHERE C2.SEQUENCIAL_PRODUTO_FILHO = :sequencial_produto_expedido" + filtro};
}

} // namespace

// Window -----------------------------------------------------------------------------------

TF_ExportacaoProdutosExpedidos::TF_ExportacaoProdutosExpedidos(ui::Component* owner) : TF_Single_Form(owner) {
    setCaption("Exportação de Produtos Expedidos");
    // two equal halves on a 1366 x 768 screen; a box list wider than its half scrolls
    setWidth(1360);
    setHeight(620);
    // The queries and data sources have to exist before criaMetade runs, because it hands them to
    // the grids.
    Q_Origem = create<data::Query>("Q_Origem");
    Q_Destino = create<data::Query>("Q_Destino");
    DS_Origem = create<data::DataSource>("DS_Origem");
    DS_Origem->setDataSet(Q_Origem);
    DS_Destino = create<data::DataSource>("DS_Destino");
    DS_Destino->setDataSet(Q_Destino);
    // The halves and the button strip are created from left to right. The left half takes 640 and
    // the strip 60, which leaves about 660 of the 1360 for the right half, aligned to fill the
    // rest.
    criaMetade(true);
    Panel5 = create<ui::Panel>("Panel5", this);
    Panel5->setAlign(ui::Align::Left);
    Panel5->setWidth(60);
    auto botao = [this](const char* nome, const char* texto, const char* dica, int topo) {
        auto* b = create<ui::Button>(nome, Panel5, texto);
        b->setHint(dica);
        b->setBounds(8, topo, 44, 30);
        // The buttons start disabled because neither list is open yet. HabilitaBotoesTransferencia
        // releases them.
        b->setEnabled(false);
        return b;
    };
    btnOrigemDestino = botao("btnOrigemDestino", ">", "Insere o registro selecionado", 150);
    btnOrigemDestinoTodos = botao("btnOrigemDestinoTodos", ">>", "Insere todos registros", 190);
    btnDestinoOrigem = botao("btnDestinoOrigem", "<", "Retorna o registro selecionado", 250);
    btnDestinoOrigemTodos = botao("btnDestinoOrigemTodos", "<<", "Retorna todos registros", 290);
    btnOrigemDestino->onClick = [this] { btnOrigemDestinoClick(); };
    btnOrigemDestinoTodos->onClick = [this] { btnOrigemDestinoTodosClick(); };
    btnDestinoOrigem->onClick = [this] { btnDestinoOrigemClick(); };
    btnDestinoOrigemTodos->onClick = [this] { btnDestinoOrigemTodosClick(); };
    criaMetade(false);

    for (data::Query* q : {Q_Origem, Q_Destino}) {
        q->setDatabaseName("Data_Base");
        q->sql = sqlLista(false);   // placeholder of the same columns until an item field is left
        // The button states depend on both lists, so an event on either query recomputes all four.
        q->afterOpen = [this](data::Dataset&) { HabilitaBotoesTransferencia(); };
        q->afterScroll = [this](data::Dataset&) { HabilitaBotoesTransferencia(); };
    }
    FormCreate();
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction&) { FormClose(); };
}

// Builds the order field, item field, lookup buttons and grid of one side, then stores the
// pointers in that side's members and attaches its handlers. Since both sides share this code, a
// layout change applies to both. The members of a side are not set until the end of the call.
void TF_ExportacaoProdutosExpedidos::criaMetade(bool origem) {
    auto* grupo = create<ui::GroupBox>(origem ? "gbOrigem" : "gbDestino", this, origem ? " Origem " : " Destino ");
    grupo->setAlign(origem ? ui::Align::Left : ui::Align::Client);
    grupo->setWidth(640);
    auto* painel = create<ui::Panel>(origem ? "Panel4" : "Panel3", grupo);
    painel->setAlign(ui::Align::Top);
    painel->setHeight(70);
    auto suf = [origem](const char* o, const char* d) { return std::string(origem ? o : d); };
    create<ui::Label>(suf("lbPedidoOrigem", "lbPedidoDestino"), painel, "Pedido")->setBounds(8, 10, 50, 20);
    auto* pedido = create<ui::NumberEdit>(suf("nedtPedOrigem", "nedtPedDestino"), painel);
    pedido->setDecimals(0);
    pedido->setBounds(60, 8, 100, 22);
    auto* psqPedido = create<ui::Button>(suf("btnPsqPedOrigem", "btnPsqPedDestino"), painel, "...");
    psqPedido->setBounds(162, 8, 24, 22);
    auto* lblPedido = create<ui::Label>(suf("lblPedidoOrigem", "lblPedidoDestino"), painel, "-");
    lblPedido->setBounds(192, 10, 340, 20);
    create<ui::Label>(suf("lbItemOrigem", "lbItemDestino"), painel, "Item")->setBounds(8, 38, 50, 20);
    auto* item = create<ui::NumberEdit>(suf("Edt_ItemOrigem", "Edt_ItemDestino"), painel);
    item->setDecimals(0);
    item->setValue(0);
    item->setBounds(60, 36, 100, 22);
    auto* psqItem = create<ui::Button>(suf("b_item_origem", "b_item_destino"), painel, "...");
    psqItem->setBounds(162, 36, 24, 22);
    auto* lblItem = create<ui::Label>(suf("lb_ItemOrigem", "Lb_ItemDestino"), painel, "<Todos>");
    lblItem->setBounds(192, 38, 340, 20);

    auto* grade = create<ui::Grid>(suf("cxGridOrigem", "cxGridDestino"), grupo);
    grade->setAlign(ui::Align::Client);
    auto* v = create<ui::GridView>(suf("cxGridOrigemDBTableView1", "cxGridDestinoDBTableView1"));
    grade->setView(v);
    v->setDataSource(origem ? DS_Origem : DS_Destino);
    v->readOnly = true;
    // Several boxes can be picked at once. TransferirCaixas walks the selected rows one by one.
    v->multiSelect = true;
    // The seventh column holds the batch key the move reads: the order is fixed.
    struct Coluna { const char* campo; const char* titulo; int largura; };
    for (const Coluna& c : {Coluna{"NUMERO_CAIXA", "Número Caixa", 85}, Coluna{"PRODUTO", "Produto", 180},
                            Coluna{"DATA_PRODUCAO", "Data Produção", 85}, Coluna{"PESO", "Peso", 70},
                            Coluna{"QUANTIDADE", "Qtde", 40}, Coluna{"CODIGO_SIF", "SIF", 40},
                            Coluna{"ID_ITEM_PEDIDO_LOTE", "Seq Item Lote", 85}})
        v->addColumn(c.campo, c.titulo)->width = c.largura;
    // Columns count from 0, so 3 is PESO. By the same count TransferirCaixas finds the batch key
    // at column 6.
    v->column(3)->displayFormat = "##,###,##0.0";

    // The button pointer is captured by value because the handler outlives this call and its local
    // variables.
    auto f3 = [](ui::Button* b) {
        return [b](int& key, ui::ShiftState) {
            if (key == ui::key::F3) b->click();
        };
    };
    pedido->onKeyDown = f3(psqPedido);
    item->onKeyDown = f3(psqItem);
    if (origem) {
        Panel4 = painel, nedtPedOrigem = pedido, btnPsqPedOrigem = psqPedido, lblPedidoOrigem = lblPedido;
        Edt_ItemOrigem = item, b_item_origem = psqItem, lb_ItemOrigem = lblItem;
        cxGridOrigem = grade, cxGridOrigemDBTableView1 = v;
        pedido->onExit = [this] { nedtPedOrigemExit(); };
        item->onExit = [this] { Edt_ItemOrigemExit(); };
        psqPedido->onClick = [this] { btnPsqPedOrigemClick(); };
        psqItem->onClick = [this] { b_item_origemClick(); };
    } else {
        Panel3 = painel, nedtPedDestino = pedido, btnPsqPedDestino = psqPedido, lblPedidoDestino = lblPedido;
        Edt_ItemDestino = item, b_item_destino = psqItem, Lb_ItemDestino = lblItem;
        cxGridDestino = grade, cxGridDestinoDBTableView1 = v;
        pedido->onExit = [this] { nedtPedDestinoExit(); };
        item->onExit = [this] { Edt_ItemDestinoExit(); };
        psqPedido->onClick = [this] { btnPsqPedDestinoClick(); };
        psqItem->onClick = [this] { b_item_destinoClick(); };
    }
}

// The undo entry runs the field handlers without showing the window, so code that moves the focus
// asks this first.
bool TF_ExportacaoProdutosExpedidos::mostrando() const { return visible(); }

// Reloads one box list for an order, a product (0 for all) and a database. Opening fires
// afterOpen, so the arrow buttons are updated without a separate call.
void TF_ExportacaoProdutosExpedidos::abreLista(data::Query& q, double pedido, double produto, bool remoto) {
    q.close();
    q.sql = sqlLista(remoto);
    q.paramByName("sequencial_pedido").setValue(Value(pedido));
    q.paramByName("todos_produtos").setValue(Value(produto == 0 ? 1 : 0));
    q.paramByName("codigo_produto").setValue(Value(codigoProduto(produto)));
    q.open();
}

void TF_ExportacaoProdutosExpedidos::HabilitaBotoesTransferencia() {
    bool origem = Q_Origem->active(), destino = Q_Destino->active();
    // Both lists must be open, but only the giving one needs rows. With 12 boxes in the origin and
    // an open, empty destination, ">" and ">>" are enabled and "<" and "<<" are not.
    bool paraDestino = origem && !Q_Origem->isEmpty() && destino;
    bool paraOrigem = destino && !Q_Destino->isEmpty() && origem;
    btnOrigemDestino->setEnabled(paraDestino);
    btnOrigemDestinoTodos->setEnabled(paraDestino);
    btnDestinoOrigem->setEnabled(paraOrigem);
    btnDestinoOrigemTodos->setEnabled(paraOrigem);
}

// Order fields ------------------------------------------------------------------------------

void TF_ExportacaoProdutosExpedidos::nedtPedOrigemExit() {
    // Finds the order's client in the local database first and in MASTER only if that fails, and
    // records in link_PedidoOrigem where it was found. An order present in both is taken as local.
    double pedido = nedtPedOrigem->valueOr(0);
    // Leaving the field with the same order again keeps the list and the link as they are, so
    // tabbing through does not repeat the lookup.
    if (pedido != 0 && pedido != pedidoOrigemAntigo) {
        // The open list belongs to the previous order. It stays closed until the item field is
        // left.
        Q_Origem->close();
        link_PedidoOrigem.clear();
        // During an invoice cancellation the origin may already be billed, so situation 'F' is
        // refused only outside that mode.
        const std::string naoFaturado = executandoCancelamentoNFe ? "" : "   AND p.situacao <> 'F' ";
        Value cliente = clienteDoPedido(pedido, false, naoFaturado);
        if (!cliente.isNull()) {
            link_PedidoOrigem = kLocal;
        } else {
            cliente = clienteDoPedido(pedido, true, naoFaturado);
            if (cliente.isNull()) {
                lblPedidoOrigem->setCaption("");
                recusa("Pedido Inexistente ou já Faturado!", nedtPedOrigem);
            }
            link_PedidoOrigem = kRemoto;
        }
        lblPedidoOrigem->setCaption(data::valueAsString(cliente));
    } else if (pedido == 0) {
        lblPedidoOrigem->setCaption("-");
    }
    // Reached only when the order was accepted or is 0, since a refusal leaves by exception. A
    // refused number is therefore looked up again next time, and clearing the field makes the same
    // order count as new.
    pedidoOrigemAntigo = pedido;
}

// Works as nedtPedOrigemExit does, but billed and cancelled orders are refused in either mode.
void TF_ExportacaoProdutosExpedidos::nedtPedDestinoExit() {
    double pedido = nedtPedDestino->valueOr(0);
    if (pedido != 0 && pedido != pedidoDestinoAntigo) {
        Q_Destino->close();
        link_PedidoDestino.clear();
        const std::string aberto = "   AND p.situacao NOT IN ('F', 'C') ";
        Value cliente = clienteDoPedido(pedido, false, aberto);
        if (!cliente.isNull()) {
            link_PedidoDestino = kLocal;
        } else {
            cliente = clienteDoPedido(pedido, true, aberto);
            if (cliente.isNull()) {
                lblPedidoDestino->setCaption("");
                recusa("Pedido Inexistente, Cancelado ou já Faturado!", nedtPedDestino);
            }
            link_PedidoDestino = kRemoto;
        }
        lblPedidoDestino->setCaption(data::valueAsString(cliente));
    } else if (pedido == 0) {
        lblPedidoDestino->setCaption("-");
    }
    // This test stands outside the "order changed" branch because the origin may have been changed
    // to this number while the destination stayed the same. On refusal pedidoDestinoAntigo keeps
    // its old value.
    if (pedido == nedtPedOrigem->valueOr(0)) recusa("Pedido de Origem e Destino iguais, verifique!", nedtPedDestino);
    pedidoDestinoAntigo = pedido;
}

// Item fields -------------------------------------------------------------------------------

void TF_ExportacaoProdutosExpedidos::Edt_ItemOrigemExit() {
    // Checks the product, records the item that would receive boxes coming back, and opens the
    // origin list. Without an order there is nothing to check, so it returns quietly.
    double pedido = nedtPedOrigem->valueOr(0);
    if (pedido == 0) return;
    double produto = Edt_ItemOrigem->valueOr(0);
    bool remoto = false;
    auto itens = itensDoPedido(pedido, produto, false, false);
    if (itens->isEmpty()) {
        // The database is decided here by where the order's items are found, not read from
        // link_PedidoOrigem. No match in either one is a refusal.
        itens = itensDoPedido(pedido, produto, true, false);
        if (itens->isEmpty()) {
            lb_ItemOrigem->setCaption("");
            recusa("Item Pedido inexistente!", Edt_ItemOrigem);
        }
        remoto = true;
    }
    if (produto != 0) {
        lb_ItemOrigem->setCaption(itens->fieldByName("DESCRICAO").asString());
        // If several items order the same product, the first by item key is recorded, while the
        // list shows the boxes of all of them. The value becomes the receiving item when boxes
        // move back from the destination.
        nSeqItemPedidoOrigem = itens->fieldByName("SEQUENCIAL_ITEM_PEDIDO").asFloat();
    } else {
        // Opening all products at once is refused for orders with composite or similar products. A
        // box's product may then differ from the one ordered, and the user has to choose the item.
        const char* texto = nullptr;
        if (temComposto(pedido, remoto))
            texto = "O Pedido Origem possui itens com produto composto! É necessário transferir item a item!";
        else if (temSimilar(pedido, remoto))
            texto = "O Pedido Origem possui itens com produto similar! É necessário transferir item a item!";
        if (texto) {
            lb_ItemOrigem->setCaption("");
            recusa(texto, Edt_ItemOrigem);
        }
        lb_ItemOrigem->setCaption("<Todos>");
        // 0 tells sqlItemDestino to search all items of the order.
        nSeqItemPedidoOrigem = 0;
    }
    abreLista(*Q_Origem, pedido, produto, remoto);
    if (mostrando() && nedtPedDestino->canFocus()) nedtPedDestino->setFocus();
}

// Mirrors the origin's handler without the composite and similar tests, so a destination may be
// opened for all products. An item chosen here restricts the boxes coming from the origin to it.
void TF_ExportacaoProdutosExpedidos::Edt_ItemDestinoExit() {
    double pedido = nedtPedDestino->valueOr(0);
    if (pedido == 0) return;
    double produto = Edt_ItemDestino->valueOr(0);
    bool remoto = false;
    auto itens = itensDoPedido(pedido, produto, false, true);
    if (itens->isEmpty()) {
        itens = itensDoPedido(pedido, produto, true, true);
        if (itens->isEmpty()) {
            Lb_ItemDestino->setCaption("");
            recusa("Item Pedido inexistente!", Edt_ItemDestino);
        }
        remoto = true;
    }
    if (produto != 0) {
        Lb_ItemDestino->setCaption(itens->fieldByName("DESCRICAO").asString());
        nSeqItemPedidoDestino = itens->fieldByName("SEQUENCIAL_ITEM_PEDIDO").asFloat();
    } else {
        Lb_ItemDestino->setCaption("<Todos>");
        nSeqItemPedidoDestino = 0;
    }
    abreLista(*Q_Destino, pedido, produto, remoto);
}

// Lookups -----------------------------------------------------------------------------------

namespace {

// Shared by the four lookup buttons. The field is changed only when the user chooses something, so
// closing the search leaves the typed value alone.
void pesquisa(ui::NumberEdit* campo, const std::string& sql, bool mostrando) {
    if (mostrando && campo->canFocus()) campo->setFocus();
    // Without the shared search window the lookup does nothing.
    if (!F_PesquisaGlobal2) return;
    Value escolhido = F_PesquisaGlobal2->Open(sql, 1, 1, 4, pgWordSearch);
    if (escolhido.isNull()) return;
    campo->setValue(data::valueAsFloat(escolhido));
    // Leaves the field in code, so that a chosen value goes through the same checks as a typed
    // one.
    campo->exit();
}

} // namespace

void TF_ExportacaoProdutosExpedidos::btnPsqPedOrigemClick() {
    std::string sql =
        "SELECT /*PRG #6174*/ P.SEQUENCIAL_PEDIDO \"Pedido\", P.NUMERO_PEDIDO \"Nr. Pedido\","
        " P.DATA_EMISSAO \"Data Emissão\", C.RAZAO_SOCIAL \"Cliente\""
        "  FROM KALDO_VEN.PEDIDO P JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
        " WHERE 1 = 1";
    // Keeps the list in step with nedtPedOrigemExit, which accepts billed orders only during an
    // invoice cancellation.
    if (!executandoCancelamentoNFe) sql += "  AND p.situacao <> 'F' ";
    pesquisa(nedtPedOrigem, sql, mostrando());
}

void TF_ExportacaoProdutosExpedidos::btnPsqPedDestinoClick() {
    pesquisa(nedtPedDestino,
             "SELECT /*PRG #6174*/ P.SEQUENCIAL_PEDIDO \"Pedido\", P.DATA_EMISSAO \"Data Emissão\","
             " C.RAZAO_SOCIAL \"Cliente\""
             "  FROM KALDO_VEN.PEDIDO P JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
             " WHERE P.SITUACAO <> 'F'",
             mostrando());
}

namespace {

// The search window takes finished SQL text, so the order number is written into it. The format
// "0" gives a plain integer: 12345.0 becomes 12345.
std::string sqlProdutosDoPedido(double pedido) {
    return "SELECT /*PRG #6174*/ PR.CODIGO_PRODUTO \"Produto\", PR.DESCRICAO \"Descrição\""
           "  FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
           " WHERE I.SEQUENCIAL_PEDIDO = " + rtl::formatFloat("0", pedido);
}

} // namespace

void TF_ExportacaoProdutosExpedidos::b_item_origemClick() {
    pesquisa(Edt_ItemOrigem, sqlProdutosDoPedido(nedtPedOrigem->valueOr(0)), mostrando());
}

void TF_ExportacaoProdutosExpedidos::b_item_destinoClick() {
    pesquisa(Edt_ItemDestino, sqlProdutosDoPedido(nedtPedDestino->valueOr(0)), mostrando());
}

// Moves -------------------------------------------------------------------------------------

bool TF_ExportacaoProdutosExpedidos::confirmaTodas() {
    // No question is asked during an invoice cancellation, where FormShow and the undo operation
    // click the "all" buttons themselves. Moves of selected boxes ask in either mode.
    if (executandoCancelamentoNFe) return true;
    return ui::messageBox("Deseja transferir todas caixas e atualizar as quantidades dos itens de pedido origem/destino ?",
                          kConfirmacao, MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes;
}

// Turns the four buttons into one call. Grids, orders, receiving item and links must be swapped
// together, since a mixed set would build the SQL for the wrong database or item.
void TF_ExportacaoProdutosExpedidos::move(bool paraDestino, bool todas) {
    // 1 is everything to the destination, 2 everything back to the origin and 0 the selected
    // boxes. TransferirCaixas reads it to decide which boxes get label-control rows.
    nTodos = todas ? (paraDestino ? 1 : 2) : 0;
    if (!(todas ? confirmaTodas() : confirmaSelecionadas())) return;
    if (paraDestino)
        TransferirCaixas(cxGridOrigemDBTableView1, cxGridDestinoDBTableView1, nedtPedOrigem->valueOr(0),
                         nedtPedDestino->valueOr(0), nSeqItemPedidoDestino, link_PedidoOrigem, link_PedidoDestino, todas);
    else
        TransferirCaixas(cxGridDestinoDBTableView1, cxGridOrigemDBTableView1, nedtPedDestino->valueOr(0),
                         nedtPedOrigem->valueOr(0), nSeqItemPedidoOrigem, link_PedidoDestino, link_PedidoOrigem, todas);
}

void TF_ExportacaoProdutosExpedidos::btnOrigemDestinoClick() { move(true, false); }
void TF_ExportacaoProdutosExpedidos::btnOrigemDestinoTodosClick() { move(true, true); }
void TF_ExportacaoProdutosExpedidos::btnDestinoOrigemClick() { move(false, false); }
void TF_ExportacaoProdutosExpedidos::btnDestinoOrigemTodosClick() { move(false, true); }

// Entry operations ----------------------------------------------------------------------------

void TF_ExportacaoProdutosExpedidos::SetarPedidoOrigemDestino(double AOrigem, double ADestino) {
    // Entry for the transfer during an invoice cancellation. It only fills the fields; the work
    // happens in FormShow once the window opens. A missing order on either side makes the call do
    // nothing.
    if (AOrigem <= 0 || ADestino <= 0) return;
    executandoCancelamentoNFe = true;
    vSimilarComposicao = false;
    nedtPedOrigem->setValue(AOrigem);
    Edt_ItemOrigem->setValue(0);
    nedtPedDestino->setValue(ADestino);
    Edt_ItemDestino->setValue(0);
    // Computed before the window opens because FormShow uses it to choose between moving
    // everything itself and handing control to the user. The test reads the local database.
    vSimilarComposicao = temComposto(AOrigem, false) || temSimilar(AOrigem, false);
    // The undo operation calls this only to set the fields and goes on by itself, so no window is
    // opened for it.
    if (!vDesfazerTransferenciaPedido) showModal();
}

// Returns boxes from the destination to the origin without showing the window. True means the
// cancellation may go on, and that includes the case of no orders to undo. False means boxes have
// to be returned by hand first.
bool TF_ExportacaoProdutosExpedidos::DesfazerTransferenciaPedidoOrigemDestino(double AOrigem, double ADestino) {
    if (AOrigem <= 0 || ADestino <= 0) return true;
    // Has to be set before SetarPedidoOrigemDestino, which would otherwise open the modal window.
    vDesfazerTransferenciaPedido = true;
    executandoCancelamentoNFe = true;
    vSimilarComposicao = false;
    SetarPedidoOrigemDestino(AOrigem, ADestino);
    // An earlier showing may have left these fields disabled, and a refusal can put the focus only
    // on a field that accepts it.
    for (ui::NumberEdit* e : {nedtPedOrigem, Edt_ItemOrigem, nedtPedDestino, Edt_ItemDestino}) e->setEnabled(true);
    nedtPedOrigem->setValue(AOrigem);
    Edt_ItemOrigem->setValue(0);
    nedtPedDestino->setValue(ADestino);
    Edt_ItemDestino->setValue(0);
    // Called directly, since the window is not shown. It resolves both orders and their links,
    // then stops before the automatic transfer because the undo flag is set.
    FormShow();
    // Composite and similar products are not returned automatically. The code only counts the
    // batches still hanging on the destination: with 3 left it shows the message and returns
    // false, with 0 it returns true.
    if (vSimilarComposicao) {
        auto lotes = data::valueAsInteger(valor({"SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
                                                 "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO",
                                                 " WHERE I.SEQUENCIAL_PEDIDO = :destino"},
                                                {{"destino", Value(ADestino)}}));
        if (lotes > 0) {
            ui::messageDlg("Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra serem "
                           "transferidos para o Pedido de Destino! Por favor, clique novamente em \"Transferência "
                           "Expedição\" de todos os Pedidos de Destino",
                           MsgType::Error, ui::Buttons_OK);
            return false;
        }
        return true;
    }
    Edt_ItemOrigem->setEnabled(true);
    // Both lists are opened for all products, because the item fields are 0. The composite test
    // does not stand in the way here, as orders that would fail it in the local database took the
    // branch above.
    Edt_ItemOrigemExit();
    Edt_ItemDestino->setEnabled(true);
    Edt_ItemDestinoExit();
    btnDestinoOrigemTodos->setEnabled(true);
    // An empty destination means nothing to return, so the click is skipped and the undo counts as
    // done.
    if (Q_Destino->active() && !Q_Destino->isEmpty()) btnDestinoOrigemTodos->click();
    return true;
}

// Prepares the window and, in an invoice cancellation, performs the whole transfer before the user
// can act.
void TF_ExportacaoProdutosExpedidos::FormShow() {
    for (ui::Button* b : {btnOrigemDestino, btnOrigemDestinoTodos, btnDestinoOrigem, btnDestinoOrigemTodos})
        b->setEnabled(false);
    if (nedtPedOrigem->valueOr(0) != 0) {
        nedtPedOrigemExit();
        // The field is locked only after its check, because a refused order needs it enabled to
        // receive the focus.
        nedtPedOrigem->setEnabled(false);
    }
    if (nedtPedDestino->valueOr(0) != 0) {
        nedtPedDestinoExit();
        nedtPedDestino->setEnabled(false);
    }
    // An ordinary opening and the undo both end here. What follows is the automatic transfer.
    if (vDesfazerTransferenciaPedido || !executandoCancelamentoNFe) return;
    if (!vSimilarComposicao) {
        Edt_ItemOrigem->setEnabled(true);
        Edt_ItemOrigemExit();
        // The destination list is still closed at this point, so HabilitaBotoesTransferencia has
        // left this button disabled although there may be boxes to move.
        btnOrigemDestinoTodos->setEnabled(true);
        if (Q_Origem->active() && !Q_Origem->isEmpty()) btnOrigemDestinoTodos->click();
        // The destination is opened after the move, so its first load already shows the boxes that
        // arrived.
        Edt_ItemDestino->setEnabled(true);
        Edt_ItemDestinoExit();
    }
    // After an automatic transfer nothing is left to choose and the controls are locked. With
    // composite or similar products they are released instead, so that the user can move the boxes
    // item by item.
    for (ui::Control* c : std::initializer_list<ui::Control*>{nedtPedOrigem, nedtPedDestino, Edt_ItemOrigem,
                                                              Edt_ItemDestino, Panel4, Panel3, Panel5,
                                                              btnDestinoOrigemTodos, btnDestinoOrigem,
                                                              btnOrigemDestinoTodos, b_item_origem, b_item_destino})
        c->setEnabled(vSimilarComposicao);
    // The orders come from the calling operation, so looking up another one is blocked in both
    // cases.
    btnPsqPedOrigem->setEnabled(false);
    btnPsqPedDestino->setEnabled(false);
}

// Sets vFinalizadaTransferencia, which is true only when the origin order has no boxes left.
// Outside an invoice cancellation, or without an origin, it stays false.
void TF_ExportacaoProdutosExpedidos::FormClose() {
    vFinalizadaTransferencia = false;
    double origem = nedtPedOrigem->valueOr(0);
    if (!executandoCancelamentoNFe || origem <= 0) return;
    if (!vSimilarComposicao) {
        // The list is read again from the database, so the result does not depend on which product
        // was last shown.
        abreLista(*Q_Origem, origem, 0, link_PedidoOrigem == kRemoto);
        vFinalizadaTransferencia = Q_Origem->isEmpty();
        return;
    }
    auto itens = abre({"SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO FROM KALDO_VEN.ITEM_PEDIDO I",
                       "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                       " WHERE I.SEQUENCIAL_PEDIDO = :pedido ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"},
                      {{"pedido", Value(origem)}});
    // An order without items starts as false and so counts as not finished.
    vFinalizadaTransferencia = !itens->isEmpty();
    Edt_ItemOrigem->setEnabled(true);
    for (itens->first(); !itens->eof(); itens->next()) {
        double codigo = 0;
        rtl::tryStrToFloat(itens->fieldByName("CODIGO_PRODUTO").asString(), codigo);
        Edt_ItemOrigem->setValue(codigo);
        // Reuses the field handler to load the boxes of this product into Q_Origem, which the next
        // line tests.
        Edt_ItemOrigemExit();
        // Once false, the result stays false. With boxes left only for the second of three
        // products it goes true, false, false.
        if (vFinalizadaTransferencia) vFinalizadaTransferencia = Q_Origem->isEmpty();
    }
}

// The move itself ---------------------------------------------------------------------------

bool TF_ExportacaoProdutosExpedidos::ExcluiControleEtiqueta(const std::string& caixa, double pedidoA, double pedidoB) {
    // Cancels out an existing label-control row of the box when it joins the same two orders, in
    // either direction. After a move from order 10 to 20, moving the box back finds that row and
    // deletes it, and true tells the caller to write no new one. Only the row with the lowest key
    // is examined. If there is none, or it names other orders, the result is false.
    auto q = abre({"SELECT ID_CONTROLE_ETIQUETA, SEQUENCIAL_PEDIDO_ORIGEM, SEQUENCIAL_PEDIDO_DESTINO",
                   "  FROM KALDO_VEN.CONTROLE_ETIQUETA WHERE NUMERO_CAIXA = :caixa ORDER BY ID_CONTROLE_ETIQUETA"},
                  {{"caixa", Value(caixa)}});
    if (q->isEmpty()) return false;
    double origem = q->fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").asFloat();
    double destino = q->fieldByName("SEQUENCIAL_PEDIDO_DESTINO").asFloat();
    if (!((origem == pedidoA && destino == pedidoB) || (origem == pedidoB && destino == pedidoA))) return false;
    U_KALDO::detail::executa({"DELETE FROM KALDO_VEN.CONTROLE_ETIQUETA WHERE ID_CONTROLE_ETIQUETA = :id"},
                             {{"id", q->fieldValue("ID_CONTROLE_ETIQUETA")}});
    return true;
}

// Moves the selected boxes, or all of them, from one list's order to the other's. Refusals come
// before the transaction starts. From there the batches, the receiving items and the label-control
// rows are stored or undone together.
void TF_ExportacaoProdutosExpedidos::TransferirCaixas(ui::GridView* de, ui::GridView* para, double pedidoDe,
                                                      double pedidoPara, double itemPara, const std::string& linkDe,
                                                      const std::string& linkPara, bool todos) {
    // The two key lists collect item numbers during the loop. Entries left from an earlier move
    // would have their items updated again.
    U_KALDO::LimpaClausulaIn(1);
    U_KALDO::LimpaClausulaIn(2);
    data::Dataset* listaDe = de->dataSet();
    data::Dataset* listaPara = para->dataSet();
    if (!listaDe->active() || listaDe->isEmpty()) {
        // The undo runs without a window, so an empty list ends it without a message.
        if (vDesfazerTransferenciaPedido) throw rtl::Abort();
        recusa("Nenhum Registro encontrado para transferir !");
    }
    if (Edt_ItemOrigem->valueOr(0) != 0 && Edt_ItemDestino->valueOr(0) == 0) recusa("Selecione o item de destino!");
    // Selecting everything here lets the rest of the routine treat both kinds of move alike.
    if (todos) de->selectAll();
    if (de->selectedCount() == 0)
        recusa("Selecione a(s) etiqueta(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !");
    if (pedidoDe == 0) recusa("É necessário selecionar o pedido onde se encontram as etiquetas !");
    if (pedidoPara == 0) recusa("É necessário selecionar o pedido para onde serão movidas as etiquetas !");

    // The rows as the lists show them before the move: the label-control rows are written
    // from them afterwards.
    auto caixas = [](ui::GridView* v) {
        std::vector<std::string> r;
        for (int linha : v->displayRows()) r.push_back(data::valueAsString(v->value(linha, "NUMERO_CAIXA")));
        return r;
    };
    const std::vector<std::string> caixasOrigem = caixas(cxGridOrigemDBTableView1);
    const std::vector<std::string> caixasDestino = caixas(cxGridDestinoDBTableView1);
    // The selection is copied before the loop, which moves the dataset's cursor with locate for
    // each row.
    const std::vector<int> selecionadas = de->selectedRows();

    data::Database* db = data::Database::find("Data_Base");
    // Has to be paired with endUpdate on every way out. The Abort handler calls it itself because
    // it rethrows, and the other paths meet at the call after the handlers.
    de->beginUpdate();
    // Errors are kept as text and raised at the very end, so that the lists are reloaded after a
    // failure too.
    bool erro = false;
    std::string mensagemErro, naoCadastrados;
    try {
        // Joins a transaction that is already open. The commit or rollback below then ends that
        // one too, with whatever the caller had pending in it.
        if (!db->inTransaction()) db->startTransaction();
        data::Query movimento;
        // The statements depend only on where the two orders live, so they are built once and only
        // the binds change per box.
        movimento.sql = {blocoMovimento(linkDe, linkPara)};
        data::Query itemDestino;
        itemDestino.sql = sqlItemDestino(linkPara == kRemoto);

        std::string produtoAnterior;
        bool moveu = false;
        std::string caixaAtual;
        for (int linha : selecionadas) {
            std::string lote = data::valueAsString(de->value(linha, de->column(6)));
            // The selection gives grid rows, while the fields below come from the dataset's
            // current record. Without the locate they would be read from whatever record was
            // current.
            listaDe->locate("ID_ITEM_PEDIDO_LOTE", Value(rtl::strToFloat(lote)));
            caixaAtual = listaDe->fieldByName("NUMERO_CAIXA").asString();
            itemDestino.close();
            // The box's own product is searched, not the ordered one, because sqlItemDestino
            // climbs from the component up to its composite.
            itemDestino.paramByName("sequencial_produto_expedido").setValue(listaDe->fieldValue("PRODUTO_EXPEDIDO"));
            itemDestino.paramByName("sequencial_pedido").setValue(Value(pedidoPara));
            itemDestino.paramByName("sequencial_item_pedido").setValue(Value(itemPara));
            itemDestino.open();
            // A box that no receiving item accepts stays where it is and does not stop the others.
            // Its product goes into the message shown at the end.
            if (itemDestino.isEmpty()) {
                std::string produto = listaDe->fieldByName("PRODUTO").asString();
                // Boxes of one product following each other in the list name it once.
                if (produto != produtoAnterior) {
                    naoCadastrados += naoCadastrados.empty()
                                          ? "Os seguintes produtos não estão cadastrados no pedido destino e não puderam "
                                            "ser transferidos.\r" + produto
                                          : "\r" + produto;
                }
                produtoAnterior = produto;
            } else {
                // If several items accept the box, the first row returned receives it.
                Value recebe = itemDestino.fieldValue("SEQUENCIAL_ITEM_PEDIDO");
                movimento.paramByName("id_item_pedido_lote").setValue(listaDe->fieldValue("ID_ITEM_PEDIDO_LOTE"));
                movimento.paramByName("seq_item_pedido_destino").setValue(recebe);
                movimento.execSql();
                U_KALDO::InsereClausulaIn(1, listaDe->fieldValue("SEQUENCIAL_ITEM_PEDIDO"));
                // Key 2 gathers the receiving items, which the update after the loop reads back
                // from CLAUSULA_IN.
                U_KALDO::InsereClausulaIn(2, recebe);
                moveu = true;
            }
            // MAX over no rows gives NULL and NVL makes it 0, so an order without a category skips
            // the delete. Where the category has the flag set to 1, the reception consistency of
            // the box for the giving order is removed.
            if (data::valueAsInteger(valor({"SELECT NVL(MAX(CP.GERA_CONSISTENCIA_ENTRADA), 0) FROM KALDO_VEN.CATEGORIA_PEDIDO CP",
                                            "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO",
                                            " WHERE P.SEQUENCIAL_PEDIDO = :pedido"},
                                           {{"pedido", Value(pedidoDe)}})) == 1)
                U_KALDO::detail::executa({"DELETE FROM KALDO_VEN.CONSISTENCIA_ITEM_RECEPCAO",
                                          " WHERE NUMERO_CAIXA = :caixa AND SEQUENCIAL_PEDIDO = :pedido"},
                                         {{"caixa", Value(rtl::strToFloat(caixaAtual))}, {"pedido", Value(pedidoDe)}});
        }
        // If no box moved, there is no receiving item to mark or recalculate.
        if (moveu) {
            const bool remoto = linkPara == kRemoto;
            // Runs once per receiving item instead of once per box. Ten boxes that went to two
            // items cause two updates, thanks to DISTINCT. The key list is read locally even when
            // the items are in MASTER.
            U_KALDO::detail::executa(
                {"BEGIN",
                 "  FOR r IN (SELECT DISTINCT I.SEQUENCIAL_ITEM_PEDIDO FROM " + tabela("kaldo_ven.item_pedido", remoto) + " I",
                 "             WHERE I.SEQUENCIAL_ITEM_PEDIDO IN (SELECT C.NUMERO FROM KALDO.CLAUSULA_IN C WHERE C.CHAVE = 2)) LOOP",
                 "    UPDATE " + tabela("kaldo_ven.item_pedido", remoto) +
                     " SET EXPEDIDO = 1 WHERE SEQUENCIAL_ITEM_PEDIDO = r.SEQUENCIAL_ITEM_PEDIDO;",
                 "    " + tabela("kaldo_ven.pkg_item_pedido_lote.atualiza_item_pedido", remoto) + "(r.SEQUENCIAL_ITEM_PEDIDO);",
                 "  END LOOP;",
                 "END;"});
        }
        // One product without a receiving item is enough to leave out the label-control rows for
        // the whole run, although the boxes that did move are still stored.
        if (naoCadastrados.empty()) {
            std::vector<std::string> controle;
            // In a full move the boxes come from the giving side's copy taken before the loop: the
            // origin's for 1, the destination's for 2.
            if (nTodos == 1) controle = caixasOrigem;
            else if (nTodos == 2) controle = caixasDestino;
            else controle = {caixaAtual};
            for (const std::string& caixa : controle) {
                // The row of the earlier move between the two orders has just been deleted, so
                // nothing is inserted for this box.
                if (ExcluiControleEtiqueta(caixa, pedidoDe, pedidoPara)) continue;
                U_KALDO::detail::executa(
                    {"INSERT INTO KALDO_VEN.CONTROLE_ETIQUETA (ID_CONTROLE_ETIQUETA, NUMERO_CAIXA, SEQUENCIAL_PEDIDO_ORIGEM,",
                     "  SEQUENCIAL_PEDIDO_DESTINO, DATA_TRANSFERENCIA, USUARIO_TRANSFERENCIA)",
                     "VALUES (:id, :caixa, :origem, :destino, :data, :usuario)"},
                    {{"id", Value(double(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_CONTROLE_ETIQUETA")))},
                     {"caixa", Value(caixa)},
                     {"origem", Value(pedidoDe)},
                     {"destino", Value(pedidoPara)},
                     {"data", Value(rtl::now())},
                     {"usuario", Value(U_KALDO::UsuarioAtual())}});
            }
        }
    } catch (const rtl::Abort&) {
        if (db->inTransaction()) db->rollback();
        de->endUpdate();
        throw;
    } catch (const std::exception& e) {
        // One failing box undoes the boxes moved before it, including the case where copiaLote
        // finds that another station took it.
        if (db->inTransaction()) db->rollback();
        erro = true;
        mensagemErro = e.what();
    }
    de->endUpdate();
    // After a rollback no transaction is open, so the commit is skipped on the error path.
    if (db->inTransaction()) db->commit();
    // told once the boxes that did move are stored
    if (!erro && !naoCadastrados.empty()) ui::messageDlg(naoCadastrados, MsgType::Information, ui::Buttons_OK);
    for (data::Dataset* l : {listaDe, listaPara}) {
        // A list that was closed stays closed. This happens in FormShow's automatic transfer,
        // which runs before the destination list is opened.
        if (!l->active()) continue;
        l->close();
        l->open();
    }
    if (erro) throw std::runtime_error(mensagemErro);
}
