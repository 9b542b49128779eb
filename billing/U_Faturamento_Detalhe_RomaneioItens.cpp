// Order items of the load-list detail window and the client's credit: what was dispatched
// per item, the totals, the credit figures and the three limit tests before an item is stored.
#include "billing/RegrasDetalheRomaneio.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Detalhe_Romaneio.h"
#include "billing/U_Faturamento_Detalhe_RomaneioInterno.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Texto.h"
#include "platform/data/Database.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using ui::MsgType;
using namespace detalhe_romaneio;

namespace {

// One part of the items query: the list's active orders, items picked by `condicao`.
std::string parteItens(const std::string& juncao, const std::string& condicao) {
    // Each item is rounded before it is summed, so the totals equal the sum of the values shown:
    // two items of 10.004 give 10.00 + 10.00 = 20.00, where rounding only the sum would give
    // 20.01.
    const std::string v = "ROUND(" + ValorItemSql() + ", 2)";
    // Column positions matter here: the final ORDER BY 1, 25 sorts by sequencial_pedido and
    // codigo_produto, so a column added or moved before codigo_produto changes the sort. The SUM
    // ... OVER columns are worked out inside this one part, over the rows its `condicao` picks,
    // before the UNION ALL joins the two parts.
    return "SELECT p.sequencial_pedido, p.sequencial_categoria_pedido, p.data_emissao, p.codigo_cliente, p.numero_pedido,"
           " p.codigo_empresa, c.venda_exportacao_indireta, c.tolerancia, c.bloqueio_por_limite,"
           " ip.sequencial_item_pedido, ip.sequencial_produto, ip.expedido, ip.quantidade_peso, ip.quantidade_peso_bruto,"
           " ip.quantidade_faturar, ip.tipo_unidade_medida, ip.valor_unitario, ip.numero_lote_produto, ip.rotulo,"
           " ip.quantidade_original, ip.modo_embarque, ip.quantidade,"
           " NVL(ip.quantidade_expedido, 0) quantidade_expedido, NVL(ip.cancelado, 0) cancelado,"
           " pr.codigo_produto, pr.descricao, pr.inf_peso_bruto_fecha_romaneio, pr.peso_liquido,"
           " NVL(pr.codigo_unidade_peso, pr.codigo_unidade_medida) codigo_unidade_medida,"
           " " + v + " valor_item_pedido_fechamento,"
           " SUM(" + v + ") OVER (PARTITION BY p.sequencial_pedido) valor_total_pedido_fechamento,"
           " SUM(" + v + ") OVER () valor_total,"
           " SUM(ip.quantidade_peso) OVER () quantidade_quilos,"
           " SUM(ip.quantidade_peso_bruto) OVER () quantidade_quilos_bruto,"
           " cl.cgc_matriz, NVL(cl.ignorar_limite_credito_matriz, 0) ignorar_limite_credito_matriz,"
           " p.numero_pedido || ' - ' || cl.razao_social descricao_pedido"
           "  FROM KALDO_VEN.ITEM_PEDIDO ip"
           "  JOIN KALDO_VEN.PEDIDO p ON p.sequencial_pedido = ip.sequencial_pedido"
           "  JOIN KALDO_VEN.PRODUTO pr ON pr.sequencial_produto = ip.sequencial_produto"
           "  JOIN KALDO_VEN.CATEGORIA_PEDIDO c ON c.sequencial_categoria_pedido = p.sequencial_categoria_pedido"
           "  JOIN KALDO_FIN.CLIENTE cl ON cl.codigo_cliente = p.codigo_cliente" +
           juncao +
           " WHERE p.sequencial_romaneio = :sequencial_romaneio AND p.situacao = 'A' AND " + condicao;
}

// The computed credit figures of the client, around the category's tolerance.
const char* kTotaisCredito =
    "SELECT x.*, x.valor_debito_financeiro + x.valor_debito_pedidos_pendentes valor_debito_total,"
    " x.valor_credito_total + x.valor_tolerancia_ctg - x.valor_debito_financeiro - x.valor_debito_pedidos_pendentes"
    " valor_disponivel,"
    " x.valor_credito_total + x.valor_tolerancia_ctg - x.valor_debito_financeiro - x.valor_debito_ped_exibicao"
    " valor_disponivel_exibicao,"
    " ' ' observacao_atualizacao, 1 SITUACAO_ATUALIZACAO FROM (";

} // namespace

// Only builds the queries and wires their events; nothing is opened here. It has to run before
// AbreItens, AtualizaTotalItens or AtualizaCreditoCliente, which use these objects.
// Q_CreditoCliente and Q_CreditoClienteRPL are just SQL texts: AtualizaCreditoCliente loads one of
// them into the single Q_Credito_Cliente query.
void TF_Faturamento_Detalhe_Romaneio::CriaConsultasItens() {
    Q_Item_Pedido = create<data::Query>("Q_Item_Pedido");
    // The two parts cannot pick the same item, because one wants modo_embarque 'B' and the other
    // anything else, so UNION ALL gives no duplicates. The NVL keeps items whose mode is null: a
    // bare null <> 'B' is not true in SQL and would drop them. Items outside 'B' also need the
    // order's or the list's local_expedicao to match.
    Q_Item_Pedido->sql = {"/*PRG#4407*/ " + parteItens("", "ip.modo_embarque = 'B'"), "UNION ALL",
                          parteItens("  JOIN KALDO_VEN.ROMANEIO r ON r.sequencial_romaneio = p.sequencial_romaneio",
                                     "NVL(ip.modo_embarque, ' ') <> 'B' AND (TO_CHAR(p.local_expedicao) = 'A'"
                                     " OR r.local_expedicao IN ('M', 'A'))"),
                          " ORDER BY 1, 25"};
    // A posted row stays in the cache until Q_Item_PedidoAfterPost applies it. The select is a
    // union of joins with computed columns, so the write goes through the explicit UPDATE below,
    // which touches ITEM_PEDIDO alone.
    Q_Item_Pedido->setCachedUpdates(true);
    Upd_Item_Pedido = create<data::UpdateSql>("Upd_Item_Pedido");
    // QUANTIDADE_FATURAR is written from QUANTIDADE_EXPEDIDO, so what the row's own
    // QUANTIDADE_FATURAR field holds is not what gets stored. A null EXPEDIDO is stored as 1,
    // while an explicit 0, as EmFaltaChange sets it, stays 0.
    Upd_Item_Pedido->modifySql = {
        "/*PRG#4407*/ UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = :QUANTIDADE_EXPEDIDO,",
        "  QUANTIDADE_PESO = :QUANTIDADE_PESO, QUANTIDADE_FATURAR = :QUANTIDADE_EXPEDIDO,",
        "  QUANTIDADE_PESO_BRUTO = :QUANTIDADE_PESO_BRUTO, EXPEDIDO = NVL(:EXPEDIDO, 1),",
        "  NUMERO_LOTE_PRODUTO = :NUMERO_LOTE_PRODUTO, CANCELADO = :CANCELADO, ROTULO = :ROTULO, QUANTIDADE = :QUANTIDADE",
        " WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"};
    Q_Item_Pedido->setUpdateObject(Upd_Item_Pedido);
    DS_Item_Pedido = create<data::DataSource>("DS_Item_Pedido", Q_Item_Pedido);
    Q_Item_Pedido->afterOpen = [this](data::Dataset&) { Q_Item_PedidoAfterOpen(); };
    Q_Item_Pedido->afterInsert = [](data::Dataset& d) { d.cancel(); };   // items are never added here
    Q_Item_Pedido->beforePost = [this](data::Dataset&) { Q_Item_PedidoBeforePost(); };
    Q_Item_Pedido->afterPost = [this](data::Dataset&) { Q_Item_PedidoAfterPost(); };
    Q_Item_Pedido->afterScroll = [this](data::Dataset&) { Q_Item_PedidoAfterScroll(); };

    Q_TotalItem = create<data::Query>("Q_TotalItem");
    // Reads the stored rows, not the grid, and only items with modo_embarque 'B'. A 'KG' product
    // is valued by weight, the others by quantity, each line rounded first: 12.345 kg at 3.10 is
    // 38.27 and 4 pieces at 2.50 are 10.00, so the total is 48.27. The outer NVL turns a list
    // without items into 0 instead of null.
    Q_TotalItem->sql = {
        "/*PRG#4407*/ SELECT NVL(SUM(CASE WHEN pr.codigo_unidade_medida = 'KG'",
        "       THEN ROUND(NVL(ip.quantidade_peso, 0) * NVL(ip.valor_unitario, 0), 2)",
        "       ELSE ROUND(NVL(ip.quantidade_expedido, 0) * NVL(ip.valor_unitario, 0), 2) END), 0) valor_total,",
        "       NVL(SUM(ip.quantidade_peso), 0) quantidade_quilos, NVL(SUM(ip.quantidade_peso_bruto), 0)"
        " quantidade_quilos_bruto",
        "  FROM KALDO_VEN.ITEM_PEDIDO ip",
        "  JOIN KALDO_VEN.PEDIDO p ON p.sequencial_pedido = ip.sequencial_pedido",
        "  JOIN KALDO_VEN.PRODUTO pr ON pr.sequencial_produto = ip.sequencial_produto",
        " WHERE p.sequencial_romaneio = :sequencial_romaneio AND p.situacao = 'A' AND ip.modo_embarque = 'B'"};
    Q_TotalItem->afterOpen = [](data::Dataset& d) {
        d.fieldByName("VALOR_TOTAL").setDisplayFormat(",0.00");
        for (const char* f : {"QUANTIDADE_QUILOS", "QUANTIDADE_QUILOS_BRUTO"}) d.fieldByName(f).setDisplayFormat(",0.000");
    };
    DS_TotalItem = create<data::DataSource>("DS_TotalItem", Q_TotalItem);

    // The live figures. The inner select computes the parts and kTotaisCredito wraps it, since an
    // alias cannot be reused in the select list that defines it. With a credit of 10,000, a
    // category tolerance of 5 and debts of 6,000 and 3,000, the tolerance is 500 and
    // valor_disponivel is 10,000 + 500 - 9,000 = 1,500. MAX over M keeps the subquery to one row
    // when several clients share the cgc.
    Q_CreditoCliente = {
        "/*PRG#4407*/ " + std::string(kTotaisCredito),
        "SELECT UPPER(TRIM(REPLACE(REPLACE(REPLACE(C.inscricao_estadual, '.', ''), '-', ''), '/', ''))) inscricao_estadual,",
        "       C.uf, C.tipo_pessoa, S.descricao_situacao, C.bloqueio_limite bloqueio_limite_cliente,",
        "       NVL(C.limite_pedido, 0) valor_limite_pedido,",
        "       NVL(KALDO_FIN.PKG_CLIENTE.limite_credito(C.codigo_cliente), 0) *",
        "       NVL((SELECT MAX(CT.tolerancia) FROM KALDO_VEN.CATEGORIA_PEDIDO CT",
        "             WHERE CT.sequencial_categoria_pedido = :sequencial_categoria_pedido) / 100, 0) valor_tolerancia_Ctg,",
        "       NVL((SELECT MAX(M.limite_pedido) FROM KALDO_FIN.CLIENTE M WHERE M.cgc = C.cgc_matriz), 0)"
        " valor_limite_pedido_rede,",
        "       NVL(KALDO_FIN.PKG_CLIENTE.limite_credito(C.codigo_cliente), 0) valor_credito_total,",
        "       NVL(KALDO_FIN.PKG_CLIENTE.valor_debito(C.codigo_cliente), 0) valor_debito_financeiro,",
        "       NVL(KALDO_FIN.PKG_CLIENTE.pedidos_pendentes(C.codigo_cliente, 0, 0), 0) valor_debito_pedidos_pendentes,",
        "       NVL(KALDO_FIN.PKG_CLIENTE.pedidos_pendentes(C.codigo_cliente, 0, 0), 0) valor_debito_ped_exibicao",
        "  FROM KALDO_FIN.CLIENTE C",
        "  LEFT JOIN KALDO_FIN.SITUACAO_CLIENTE S ON S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE",
        " WHERE C.codigo_cliente = :CODIGO_CLIENTE) x"};
    // Value of the current order: items with expedido = 1 at the closing value, the rest at the
    // pending value. The RPL text takes it off the history's total debt, and it is the only place
    // where :sequencial_pedido occurs.
    const std::string valorPedido = "(SELECT NVL(SUM(ROUND(CASE WHEN ip.expedido = 1 THEN " + ValorItemSql() +
                                    " ELSE " + kValorItemPendente +
                                    " END, 2)), 0) FROM KALDO_VEN.ITEM_PEDIDO ip JOIN KALDO_VEN.PRODUTO pr"
                                    " ON pr.sequencial_produto = ip.sequencial_produto"
                                    " WHERE ip.sequencial_pedido = :sequencial_pedido)";
    // Same column names as the live text, but total debt and available credit start from the
    // client's newest history row: latest data_atualizacao, then highest id within it. Available
    // 2,000 with a history credit of 10,000 and a tolerance of 5 gives 2,500. The left join keeps
    // a client without history, who gets an available value of zero, the outdated message and
    // situacao_atualizacao 0.
    Q_CreditoClienteRPL = {
        "/*PRG#4407*/ SELECT UPPER(TRIM(REPLACE(REPLACE(REPLACE(C.inscricao_estadual, '.', ''), '-', ''), '/', '')))"
        " inscricao_estadual,",
        "       C.uf, C.tipo_pessoa, S.descricao_situacao, C.bloqueio_limite bloqueio_limite_cliente,",
        "       NVL(C.limite_pedido, 0) valor_limite_pedido,",
        "       NVL(H.valor_credito_total, 0) * NVL((SELECT MAX(CT.tolerancia) FROM KALDO_VEN.CATEGORIA_PEDIDO CT",
        "             WHERE CT.sequencial_categoria_pedido = :sequencial_categoria_pedido) / 100, 0) valor_tolerancia_Ctg,",
        "       NVL((SELECT MAX(M.limite_pedido) FROM KALDO_FIN.CLIENTE M WHERE M.cgc = C.cgc_matriz), 0)"
        " valor_limite_pedido_rede,",
        "       NVL(KALDO_FIN.PKG_CLIENTE.limite_credito(C.codigo_cliente), 0) valor_credito_total,",
        "       NVL(KALDO_FIN.PKG_CLIENTE.valor_debito(C.codigo_cliente), 0) valor_debito_financeiro,",
        "       NVL(KALDO_FIN.PKG_CLIENTE.pedidos_pendentes(C.codigo_cliente, 0, 0), 0) valor_debito_pedidos_pendentes,",
        "       NVL(KALDO_FIN.PKG_CLIENTE.pedidos_pendentes(C.codigo_cliente, 0, 0), 0) valor_debito_ped_exibicao,",
        "       NVL(H.valor_debito_total, 0) - " + valorPedido + " valor_debito_total,",
        "       NVL(H.valor_disponivel, 0) + NVL(H.valor_credito_total, 0) *",
        "       NVL((SELECT MAX(CT.tolerancia) FROM KALDO_VEN.CATEGORIA_PEDIDO CT",
        "             WHERE CT.sequencial_categoria_pedido = :sequencial_categoria_pedido) / 100, 0) valor_disponivel,",
        "       NVL(H.valor_disponivel, 0) + NVL(H.valor_credito_total, 0) *",
        "       NVL((SELECT MAX(CT.tolerancia) FROM KALDO_VEN.CATEGORIA_PEDIDO CT",
        "             WHERE CT.sequencial_categoria_pedido = :sequencial_categoria_pedido) / 100, 0)"
        " valor_disponivel_exibicao,",
        "       NVL(H.observacao_atualizacao, 'LIMITE DESATUALIZADO!!!') observacao_atualizacao,",
        "       NVL(H.situacao_atualizacao, 0) situacao_atualizacao",
        "  FROM KALDO_FIN.CLIENTE C",
        "  LEFT JOIN KALDO_FIN.SITUACAO_CLIENTE S ON S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE",
        "  LEFT JOIN KALDO_VEN.HISTORICO_LIMITE_CREDITO_RPL H ON H.codigo_cliente = C.codigo_cliente",
        "   AND H.id_historico_limite_credito = (SELECT MAX(H2.id_historico_limite_credito)",
        "         FROM KALDO_VEN.HISTORICO_LIMITE_CREDITO_RPL H2 WHERE H2.codigo_cliente = :codigo_cliente",
        "          AND H2.data_atualizacao = (SELECT MAX(H3.data_atualizacao) FROM KALDO_VEN.HISTORICO_LIMITE_CREDITO_RPL H3",
        "                                      WHERE H3.codigo_cliente = :codigo_cliente))",
        " WHERE C.codigo_cliente = :CODIGO_CLIENTE"};
    Q_Credito_Cliente = create<data::Query>("Q_Credito_Cliente");
    // Serves whichever credit text is loaded, so a column named here has to exist under the same
    // alias in both.
    Q_Credito_Cliente->afterOpen = [](data::Dataset& d) {
        for (const char* f : {"VALOR_LIMITE_PEDIDO_REDE", "VALOR_LIMITE_PEDIDO", "VALOR_DEBITO_TOTAL", "VALOR_CREDITO_TOTAL",
                              "VALOR_DISPONIVEL", "VALOR_DISPONIVEL_EXIBICAO", "VALOR_DEBITO_FINANCEIRO",
                              "VALOR_TOLERANCIA_CTG", "VALOR_DEBITO_PEDIDOS_PENDENTES", "VALOR_DEBITO_PED_EXIBICAO"})
            d.fieldByName(f).setDisplayFormat("#,###,###,##0.00");
    };
    DS_Credito_Cliente = create<data::DataSource>("DS_Credito_Cliente", Q_Credito_Cliente);
    prcAtualizaHistCreditoCliente = create<data::StoredProc>("prcAtualizaHistCreditoCliente");
    prcAtualizaHistCreditoCliente->storedProcName = "KALDO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE";
    prcAtualizaHistCreditoCliente->addParam("P_CODIGO_CLIENTE");
    // Goes in as 0 and is read back after the call; 1 is the answer that ends the attempts in
    // AtualizaCreditoCliente.
    prcAtualizaHistCreditoCliente->addParam("P_ATUALIZOU", data::ParamDir::InOut);
    prcAtualizaHistCreditoCliente->addParam("P_EMPRESA_LOCAL");

    Q_Categoria = create<data::Query>("Q_Categoria");
    Q_Categoria->sql = {"/*PRG#270*/ SELECT BLOQUEIO_POR_LIMITE, NECESSITA_APROVACAO, SUB_OPERACAO",
                        "  FROM KALDO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO"};
    Q_Cliente = create<data::Query>("Q_Cliente");
    // One row per order of the list. CaptionLimiteCliente and Q_Item_PedidoBeforePost read the
    // first one, so the ORDER BY decides which client's tipo_limite_pedido is used.
    Q_Cliente->sql = {"/*PRG#4407*/ SELECT p.sequencial_pedido, e.tipo_entidade, cl.tipo_limite_pedido",
                      "  FROM KALDO_VEN.PEDIDO p",
                      "  JOIN KALDO_FIN.CLIENTE cl ON cl.codigo_cliente = p.codigo_cliente",
                      "  LEFT JOIN KALDO_VEN.ENTIDADE e ON e.id_entidade = cl.id_entidade",
                      " WHERE p.sequencial_romaneio = :sequencial_romaneio ORDER BY p.sequencial_pedido"};
    Q_Pedidos_Dia = create<data::Query>("Q_Pedidos_Dia");
    // The client's other orders of the same date, except those in situacao 'C'. The current order
    // is left out because its value comes from the screen, where the change being posted is
    // already known. The inner NVL covers an item whose value is null, the outer one a day without
    // other orders.
    Q_Pedidos_Dia->sql = {
        "/*PRG#4407*/ SELECT NVL(SUM(ROUND(NVL(CASE WHEN ip.expedido = 1 THEN " +
            ValorItemSql("NVL(pr.codigo_unidade_peso, pr.codigo_unidade_medida)") + " ELSE " + kValorItemPendente +
            " END, 0), 2)), 0) VALOR_TOTAL",
        "  FROM KALDO_VEN.PEDIDO p",
        "  JOIN KALDO_VEN.ITEM_PEDIDO ip ON ip.sequencial_pedido = p.sequencial_pedido",
        "  JOIN KALDO_VEN.PRODUTO pr ON pr.sequencial_produto = ip.sequencial_produto",
        " WHERE p.codigo_cliente = :P_CODIGO_CLIENTE AND p.sequencial_pedido <> :P_SEQUENCIAL_PEDIDO",
        "   AND p.data_emissao = TRUNC(:P_DATA_EMISSAO) AND p.situacao <> 'C'"};
}

void TF_Faturamento_Detalhe_Romaneio::AbreItens() {
    Q_Item_Pedido->close();
    // Set between close and open, so the rows belong to the list seq() gives at this moment.
    // Opening fires Q_Item_PedidoAfterOpen, which refreshes the totals as well, so a caller needs
    // no separate call for them.
    Q_Item_Pedido->paramByName("sequencial_romaneio").setValue(seq());
    Q_Item_Pedido->open();
}

void TF_Faturamento_Detalhe_Romaneio::Q_Item_PedidoAfterOpen() {
    Q_Item_Pedido->fieldByName("QUANTIDADE_EXPEDIDO").setDisplayFormat(",0.00");
    for (const char* f : {"QUANTIDADE_PESO", "QUANTIDADE_PESO_BRUTO", "QUANTIDADE_QUILOS", "QUANTIDADE_QUILOS_BRUTO"})
        Q_Item_Pedido->fieldByName(f).setDisplayFormat(",0.000");
    AtualizaTotalItens();
}

// Keeps the credit panel and the editable columns in step with the current row, since both depend
// on it. On an empty dataset they stay as they were, because there is no row to read.
void TF_Faturamento_Detalhe_Romaneio::Q_Item_PedidoAfterScroll() {
    if (Q_Item_Pedido->isEmpty()) return;
    AjustaPainelCredito();
    // Both conditions must hold: the item is not cancelled and the list is not closed. The query
    // already turns a null CANCELADO into 0, so a loaded row without the flag counts as not
    // cancelled.
    EdicaoColunasItens(Q_Item_Pedido->fieldByName("CANCELADO").asInteger() != 1 && !fechado());
}

// The sums come from the tables, so an edit shows in them only after it has been applied; this is
// why Q_Item_PedidoAfterPost calls it after applyUpdates.
void TF_Faturamento_Detalhe_Romaneio::AtualizaTotalItens() {
    Q_TotalItem->close();
    Q_TotalItem->paramByName("sequencial_romaneio").setValue(seq());
    Q_TotalItem->open();
}

// Typing in the grid and importing weights exclude each other: ticking the box locks the grid and
// enables the import button, clearing it does the reverse.
void TF_Faturamento_Detalhe_Romaneio::CheckBox1Click() {
    bool importa = CheckBox1->checked();
    grdItens->setReadOnly(importa);
    b_ImportaPesos->setEnabled(importa);
}

// Carries a change of the CANCELADO flag over to the quantities, in the row's edit buffer only.
// Nothing reaches the database until the row is posted, when the limit tests run if the order's
// value has grown.
void TF_Faturamento_Detalhe_Romaneio::EmFaltaChange() {
    data::Query& q = *Q_Item_Pedido;
    if (!editando(q)) q.edit();
    data::Field& cancelado = q.fieldByName("CANCELADO");
    // Without a value there is nothing to cancel or restore, so the quantities are left alone and
    // only the columns are set again.
    if (cancelado.isNull()) {
        EdicaoColunasItens(!fechado());
        return;
    }
    if (cancelado.asInteger() == 1) {
        for (const char* f : {"QUANTIDADE_FATURAR", "QUANTIDADE_EXPEDIDO", "QUANTIDADE_PESO", "QUANTIDADE"})
            q.fieldByName(f).setFloat(0);
        // A cancelled item counts as dispatched with zero quantities. The flag also makes the
        // credit queries take its closing value instead of the pending one.
        q.fieldByName("EXPEDIDO").setInteger(1);
        q.fieldByName("ROTULO").setString("CANCELADO");
    } else {
        q.fieldByName("ROTULO").clear();
        q.fieldByName("EXPEDIDO").setInteger(0);
        // Cancelling zeroed these two, so they are taken back from QUANTIDADE_ORIGINAL. An item of
        // 10 returns to 10 here, while QUANTIDADE_EXPEDIDO and QUANTIDADE_PESO stay at 0 until
        // they are filled in again.
        q.fieldByName("QUANTIDADE_FATURAR").setValue(q.fieldValue("QUANTIDADE_ORIGINAL"));
        q.fieldByName("QUANTIDADE").setValue(q.fieldValue("QUANTIDADE_ORIGINAL"));
    }
}

// ArredondaDecimais takes the number of decimals first, so the arguments change places here.
double TF_Faturamento_Detalhe_Romaneio::ArredondaValor(double x, int n) { return Rotinas::ArredondaDecimais(n, x); }

// Asks the database function for the gross weight, using the values in the row buffer, so a weight
// just typed counts before it is stored. QUANTIDADE_EXPEDIDO goes in as the box count and the
// piece count is fixed at 0. The result is only put in the field; the post stores it.
void TF_Faturamento_Detalhe_Romaneio::CalculaPesoBrutoItem() {
    data::Query& q = *Q_Item_Pedido;
    if (!q.active()) return;
    if (!editando(q)) q.edit();
    q.fieldByName("QUANTIDADE_PESO_BRUTO")
        .setValue(valor({"/*PRG#4407*/ SELECT KALDO_VEN.PESO_BRUTO_PRODUTO(:sequencial_produto, :peso,",
                         "  :quantidade_peca, :quantidade_caixa) PESO_BRUTO FROM DUAL"},
                        {{"sequencial_produto", q.fieldValue("SEQUENCIAL_PRODUTO")},
                         {"peso", q.fieldValue("QUANTIDADE_PESO")},
                         {"quantidade_peca", Value(0)},
                         {"quantidade_caixa", q.fieldValue("QUANTIDADE_EXPEDIDO")}}));
}

// Sums the order from the stored rows, so the item being edited still counts with its old value.
// Q_Item_PedidoBeforePost depends on this when it adds the new value and takes the old one off.
// The result goes into a field of the current row, which must therefore be in edit or insert
// state.
void TF_Faturamento_Detalhe_Romaneio::AtualizaTotalPedido() {
    Value total = valor({"/*PRG#4407*/ SELECT NVL(SUM(ROUND(" + ValorItemSql() + ", 2)), 0) VALOR",
                         "  FROM KALDO_VEN.ITEM_PEDIDO ip",
                         "  JOIN KALDO_VEN.PRODUTO pr ON pr.sequencial_produto = ip.sequencial_produto",
                         " WHERE ip.sequencial_pedido = :sequencial_pedido"},
                        {{"sequencial_pedido", Q_Item_Pedido->fieldValue("SEQUENCIAL_PEDIDO")}});
    Q_Item_Pedido->fieldByName("VALOR_TOTAL_PEDIDO_FECHAMENTO").setValue(total);
}

// Only 'P' and 'D' change the caption; with another type, or with no rows, the previous text
// stays. The call to first() also leaves the cursor on the row whose type Q_Item_PedidoBeforePost
// tests afterwards.
void TF_Faturamento_Detalhe_Romaneio::CaptionLimiteCliente() {
    if (!Q_Cliente->active() || Q_Cliente->isEmpty()) return;
    Q_Cliente->first();
    std::string tipo = Q_Cliente->fieldByName("TIPO_LIMITE_PEDIDO").asString();
    if (tipo == "P") lblLimitePedido->setCaption("Limite p/ Pedido");
    else if (tipo == "D") lblLimitePedido->setCaption("Limite p/ Dia");
}

// Completes the row and then decides whether it may be stored. The order matters: weight and order
// total first, then the increase, then the limits that are tested against it. A refusal throws
// Abort, so the post stops, Q_Item_PedidoAfterPost does not run and the row is not written.
void TF_Faturamento_Detalhe_Romaneio::Q_Item_PedidoBeforePost() {
    data::Query& q = *Q_Item_Pedido;
    // 1.
    if (!v_pedido_exportacao && q.fieldByName("INF_PESO_BRUTO_FECHA_ROMANEIO").asInteger() == 0) CalculaPesoBrutoItem();
    // 2. to 5.
    AtualizaTotalPedido();
    data::Field& item = q.fieldByName("VALOR_ITEM_PEDIDO_FECHAMENTO");
    data::Field& total = q.fieldByName("VALOR_TOTAL_PEDIDO_FECHAMENTO");
    double a = billing::ValorItemPostado(q.fieldByName("TIPO_UNIDADE_MEDIDA").asString(),
                                         q.fieldByName("CODIGO_UNIDADE_MEDIDA").asString(),
                                         q.fieldByName("VALOR_UNITARIO").asFloat(),
                                         q.fieldByName("QUANTIDADE_EXPEDIDO").asFloat(),
                                         q.fieldByName("QUANTIDADE_PESO").asFloat());
    // The item field takes only a positive value; with a zero value it keeps what it had, while
    // the order total below still loses the old amount.
    if (a > 0) item.setFloat(ArredondaValor(a, 2));
    // Swaps the item's old value for the new one in the stored total: items of 100 and 50 give
    // 150, and raising the second to 80 makes it 150 + 80 - 50 = 180.
    total.setFloat(total.asFloat() + a - data::valueAsFloat(item.oldValue()));
    // How much this post adds to the order: 180 against a former 150 gives 30. Rounding stops a
    // tiny floating-point residue from counting as an increase. Unless the row is being inserted,
    // an unchanged or lower value skips the limit tests, so a reduction can be stored even for a
    // client already over the limit.
    double pendente = ArredondaValor(total.asFloat() - data::valueAsFloat(total.oldValue()), 2);
    // 6.
    if (!(q.state() == data::DatasetState::Insert || pendente > 0)) return;
    // 7.
    Q_Credito_Cliente->close();
    // Read again at each tested post, so a limit type changed in the client's record takes effect
    // at once.
    Q_Cliente->close();
    Q_Cliente->paramByName("sequencial_romaneio").setValue(seq());
    Q_Cliente->open();
    CaptionLimiteCliente();
    auto refusa = [](const char* texto) {
        ui::messageBox(texto, ".:: Advertência ::.", MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    };
    // 8. and 9.
    if (UltrapassouLimiteCredito(pendente)) refusa("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
    // The credit test comes first and then just one of these two: 'D' is tested by day, and any
    // other type, an empty one included, by order. As each refusal throws, the user sees one
    // message at most.
    if (Q_Cliente->fieldByName("TIPO_LIMITE_PEDIDO").asString() != "D") {
        if (UltrapassouLimitePedido(pendente)) refusa("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
    } else if (UltrapassouLimiteDia(pendente)) {
        refusa("Valor do Pedido Ultrapassou o limite por Dia do Cliente !");
    }
}

void TF_Faturamento_Detalhe_Romaneio::Q_Item_PedidoAfterPost() {
    // applyUpdates sends the row through Upd_Item_Pedido and commitUpdates then empties the cache,
    // so the same change is not sent again with the next post. Totals and credit follow, because
    // they are computed from what is now stored.
    Q_Item_Pedido->applyUpdates();
    Q_Item_Pedido->commitUpdates();
    AtualizaTotalItens();
    // The stored item changes the client's debt, so the flag is cleared to let
    // AtualizaCreditoCliente run the history procedure again.
    vExecutouAtualizacaoLimiteCredCliente = false;
    AtualizaCreditoCliente();
}

// Exactly one of the two panels is visible. The client's own shows when cgc_matriz is empty or the
// client is marked to ignore the parent's limit; otherwise the network one shows.
void TF_Faturamento_Detalhe_Romaneio::AjustaPainelCredito() {
    bool semRede = Q_Item_Pedido->fieldByName("CGC_MATRIZ").asString().empty() ||
                   Q_Item_Pedido->fieldByName("IGNORAR_LIMITE_CREDITO_MATRIZ").asInteger() == 1;
    pnlCreditoCliente->setVisible(semRede);
    pnlCreditoRede->setVisible(!semRede);
}

// Reloads the credit figures for the client of the current item. Without items, or when the client
// is not found, the query stays closed, and the limit tests read a closed query as nothing to
// test.
void TF_Faturamento_Detalhe_Romaneio::AtualizaCreditoCliente() {
    Q_Credito_Cliente->close();
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return;
    Value cliente = Q_Item_Pedido->fieldValue("CODIGO_CLIENTE");
    if (U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "CODIGO_CLIENTE", "CODIGO_CLIENTE", "", cliente).isNull()) return;
    // Parameters depend on the SQL text loaded just before, so this has to run after the text is
    // chosen. Only the RPL text has sequencial_pedido, hence the lookup before setting it. The
    // name hides the shared abre helper within this method.
    auto abre = [&] {
        if (Q_Credito_Cliente->params().find("CODIGO_CLIENTE"))
            Q_Credito_Cliente->paramByName("CODIGO_CLIENTE").setValue(cliente);
        if (auto* p = Q_Credito_Cliente->params().find("sequencial_pedido"))
            p->setFloat(Q_Item_Pedido->fieldByName("SEQUENCIAL_PEDIDO").asFloat());
        Q_Credito_Cliente->paramByName("sequencial_categoria_pedido")
            .setValue(Q_Item_Pedido->fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO"));
        Q_Credito_Cliente->open();
    };
    try {
        if (data::valueAsInteger(vUtilizaLimiteCreditoRpl) != 1) {
            Q_Credito_Cliente->sql = Q_CreditoCliente;
        } else {
            Q_Credito_Cliente->sql = Q_CreditoClienteRPL;
            // The history procedure runs once and is then skipped until the flag is cleared, so
            // repeated refreshes do not pay for it again.
            if (!vExecutouAtualizacaoLimiteCredCliente && !rtl::trim(data::valueAsString(cliente)).empty()) {
                data::Database& db = Q_Credito_Cliente->database();
                // Up to three attempts. An exception waits one second before the next one, while a
                // normal return without the 1 tries again at once.
                for (int tentativa = 0; tentativa < 3; ++tentativa) {
                    bool atualizou = false;
                    // A transaction already open is joined rather than nested, and the commit
                    // after the call ends that one too, whether or not the procedure failed.
                    if (!db.inTransaction()) db.startTransaction();
                    try {
                        prcAtualizaHistCreditoCliente->paramByName("P_CODIGO_CLIENTE").setValue(cliente);
                        // Reset for each attempt, so a 1 left by an earlier call is not taken for
                        // success.
                        prcAtualizaHistCreditoCliente->paramByName("P_ATUALIZOU").setInteger(0);
                        prcAtualizaHistCreditoCliente->paramByName("P_EMPRESA_LOCAL")
                            .setValue(Q_Item_Pedido->fieldValue("CODIGO_EMPRESA"));
                        prcAtualizaHistCreditoCliente->execProc();
                        atualizou = prcAtualizaHistCreditoCliente->paramByName("P_ATUALIZOU").asInteger() == 1;
                    } catch (const std::exception&) {
                        rtl::sleep(1000);
                    }
                    if (db.inTransaction()) db.commit();
                    if (atualizou) break;
                }
                // Set even when all three attempts failed: the figures are then read from the
                // history as it stands, and the user does not wait again at each refresh.
                vExecutouAtualizacaoLimiteCredCliente = true;
            }
        }
    } catch (...) {
        // An error that escapes the refresh still leaves the figures open for the screen, and then
        // goes on to the caller.
        abre();
        throw;
    }
    abre();
}

bool TF_Faturamento_Detalhe_Romaneio::UltrapassouLimiteCredito(double pendente) {
    // Q_Item_PedidoBeforePost closes the credit query before this test, so a post is judged on
    // figures read anew. Figures still open are reused only when vUtilizaLimiteCreditoRpl is not
    // 0.
    if (!(Q_Credito_Cliente->active() && data::valueAsInteger(vUtilizaLimiteCreditoRpl) != 0)) AtualizaCreditoCliente();
    // Without figures the test passes and the item is not held back.
    if (!Q_Credito_Cliente->active() || Q_Credito_Cliente->isEmpty()) return false;
    double disponivel = Q_Credito_Cliente->fieldByName("VALOR_DISPONIVEL").asFloat();
    Q_Categoria->close();
    Q_Categoria->paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(Q_Item_Pedido->fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO"));
    Q_Categoria->open();
    // A category that is not found counts as not blocking. Both block flags go to the rule along
    // with the amounts, which makes the final decision.
    bool bloqueioCategoria = !Q_Categoria->isEmpty() && Q_Categoria->fieldByName("BLOQUEIO_POR_LIMITE").asInteger() == 1;
    bool bloqueioCliente = Q_Credito_Cliente->fieldByName("BLOQUEIO_LIMITE_CLIENTE").asInteger() == 1;
    return billing::LimiteCreditoUltrapassado(bloqueioCategoria, bloqueioCliente, pendente, disponivel);
}

// Gives the client's order limit, loading the credit figures first if they are closed. The order
// test and the day test share it, so valor_limite_pedido serves as the limit for both.
double TF_Faturamento_Detalhe_Romaneio::LimitePedido() {
    try {
        if (!Q_Credito_Cliente->active()) AtualizaCreditoCliente();
        if (!Q_Credito_Cliente->active() || Q_Credito_Cliente->isEmpty()) return 0;
        return Q_Credito_Cliente->fieldByName("VALOR_LIMITE_PEDIDO").asFloat();
    } catch (const std::exception&) {
        return 0;   // figures that cannot be read let the test pass
    }
}

// The increase goes unused because the order total on the row already contains it after
// Q_Item_PedidoBeforePost; adding it would count the change twice.
bool TF_Faturamento_Detalhe_Romaneio::UltrapassouLimitePedido(double) {
    return billing::LimitePedidoUltrapassado(LimitePedido(),
                                             Q_Item_Pedido->fieldByName("VALOR_TOTAL_PEDIDO_FECHAMENTO").asFloat());
}

bool TF_Faturamento_Detalhe_Romaneio::UltrapassouLimiteDia(double pendente) {
    Q_Pedidos_Dia->close();
    Q_Pedidos_Dia->paramByName("P_CODIGO_CLIENTE").setValue(Q_Item_Pedido->fieldValue("CODIGO_CLIENTE"));
    Q_Pedidos_Dia->paramByName("P_SEQUENCIAL_PEDIDO").setValue(Q_Item_Pedido->fieldValue("SEQUENCIAL_PEDIDO"));
    // The time is cut off so the comparison is by calendar day, as the query does with TRUNC.
    Q_Pedidos_Dia->paramByName("P_DATA_EMISSAO")
        .setDateTime(Q_Item_Pedido->fieldByName("DATA_EMISSAO").asDateTime().dateOnly());
    Q_Pedidos_Dia->open();
    // VALOR_TOTAL still holds the sum loaded with the items, so the increase is passed beside it
    // to bring in the change being posted. The day's other orders come from the query, which
    // excludes the current one.
    return billing::LimiteDiaUltrapassado(LimitePedido(), Q_Pedidos_Dia->fieldByName("VALOR_TOTAL").asFloat(),
                                          Q_Item_Pedido->fieldByName("VALOR_TOTAL").asFloat(), pendente);
}
