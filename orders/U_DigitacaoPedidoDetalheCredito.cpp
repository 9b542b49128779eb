// The client's credit situation in the order window: the credit row (live or replicated
// figures), its refresh, the three limit tests and the panel around them.
#include "billing/RegrasDetalheRomaneio.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "orders/U_Solicita_Alteracao_Limite_Credito.h"
#include "orders/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "orders/RegrasPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// Value of an item (I the item, PR its product) by the product's unit `unidade`.
std::string valorItem(const std::string& unidade) {
    // The first matching WHEN wins, so the 'KG' cases have to stand before the wider ones. A
    // shipped item sold by 'U' takes its recorded weight when the product is in KG and its shipped
    // quantity otherwise; a zero or null there falls back to the ordered quantity. With QUANTIDADE
    // 10, PESO_LIQUIDO 2.5, VALOR_UNITARIO 4 and no recorded weight, a KG product gives 10 * 2.5 *
    // 4 = 100. The argument is pasted in as SQL, so it must be an expression over PR, never a
    // value typed by a user.
    return "NVL(I.VALOR_UNITARIO, 0) * (CASE"
           " WHEN NVL(I.EXPEDIDO, 0) = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U' AND " + unidade + " = 'KG'"
           "  THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO"
           "       ELSE NVL(I.QUANTIDADE, 0) * NVL(PR.PESO_LIQUIDO, 0) END"
           " WHEN NVL(I.EXPEDIDO, 0) = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'"
           "  THEN CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN I.QUANTIDADE_EXPEDIDO ELSE NVL(I.QUANTIDADE, 0) END"
           " WHEN NVL(I.EXPEDIDO, 0) = 1"
           "  THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO ELSE NVL(I.QUANTIDADE, 0) END"
           " WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND " + unidade + " = 'KG' THEN NVL(I.QUANTIDADE, 0) * NVL(PR.PESO_LIQUIDO, 0)"
           " ELSE NVL(I.QUANTIDADE, 0) END)";
}

// Tolerance of the order's category as a fraction of the credit limit: 10 becomes 0.10, so a limit
// of 5000 gains 500. MAX makes the subquery yield exactly one row, and NVL turns an unknown or
// null category into no tolerance.
const char* kTolerancia = "NVL((SELECT MAX(CT.TOLERANCIA) FROM KALDO_VEN.CATEGORIA_PEDIDO CT"
                          " WHERE CT.SEQUENCIAL_CATEGORIA_PEDIDO = :sequencial_categoria_pedido), 0) / 100";

} // namespace

// Q_CreditoCliente and Q_CreditoClienteRPL only hold SQL text here; atualizaCreditoCliente copies
// one of them into Q_Credito_Cliente, the dataset that is really opened. The limit tests and the
// after-open handler read that dataset by column name, so a column they use must exist in both
// texts under the same name.
void TF_DigitacaoPedidoDetalhe::criaConsultasCredito() {
    // Columns shared by both texts. They rely on the aliases C and S, and the fragment ends in a
    // comma, so another column must follow it. The network limit comes from the client whose cgc
    // equals this one's cgc_matriz, and is 0 when there is none.
    const std::string comum =
        "UPPER(TRIM(REPLACE(REPLACE(REPLACE(C.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', ''))) inscricao_estadual,"
        " C.uf, C.tipo_pessoa, C.codigo_cliente, C.forma_analise_credito, S.descricao_situacao,"
        " C.bloqueio_limite bloqueio_limite_cliente, NVL(C.limite_pedido, 0) valor_limite_pedido,"
        " NVL((SELECT MAX(M.limite_pedido) FROM KALDO_FIN.CLIENTE M WHERE M.cgc = C.cgc_matriz), 0) valor_limite_pedido_rede,"
        " SUBSTR(KALDO_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS(:data_entrega, :sequencial_condicao_pagamento, :codigo_empresa),"
        " 1, 100) vencimentos,";
    // Live figures. The inner select names the amounts so that the outer one can combine them: a
    // limit of 10000 with tolerance 500, financial debt 6000 and pending orders 3000 leaves 10000
    // + 500 - 6000 - 3000 = 1500 available. The update note is blank and its status fixed at 1, so
    // the handler shows it in the normal colour.
    Q_CreditoCliente->sql = {
        "/*PRG#270*/ SELECT X.*, X.valor_debito_financeiro + X.valor_debito_pedidos_pendentes valor_debito_total,",
        "       X.valor_credito_total + X.valor_tolerancia_ctg - X.valor_debito_financeiro - X.valor_debito_pedidos_pendentes",
        "       valor_disponivel,",
        "       X.valor_credito_total + X.valor_tolerancia_ctg - X.valor_debito_financeiro - X.valor_debito_ped_exibicao",
        "       valor_disponivel_exibicao",
        "  FROM (SELECT " + comum,
        "       NVL(KALDO_FIN.PKG_CLIENTE.LIMITE_CREDITO(C.codigo_cliente), 0) valor_credito_total,",
        "       NVL(KALDO_FIN.PKG_CLIENTE.LIMITE_CREDITO(C.codigo_cliente), 0) * " + std::string(kTolerancia) +
            " valor_tolerancia_Ctg,",
        "       NVL(KALDO_FIN.PKG_CLIENTE.VALOR_DEBITO(C.codigo_cliente), 0) valor_debito_financeiro,",
        "       NVL(KALDO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(C.codigo_cliente, 0, 0), 0) valor_debito_pedidos_pendentes,",
        "       NVL(KALDO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(C.codigo_cliente, 0, 0), 0) valor_debito_ped_exibicao,",
        "       ' ' observacao_atualizacao, 1 situacao_atualizacao",
        "  FROM KALDO_FIN.CLIENTE C",
        "  LEFT JOIN KALDO_FIN.SITUACAO_CLIENTE S ON S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE",
        " WHERE C.codigo_cliente = :CODIGO_CLIENTE) X"};
    // Saved value of the order on screen, deducted from the replicated total debt. The test on
    // P.CODIGO_CLIENTE makes it 0 when the stored order belongs to another client, as when the
    // client has been changed but not yet saved; an order without rows also gives 0.
    const std::string valorPedido = "NVL((SELECT SUM(" + valorItem("PR.CODIGO_UNIDADE_MEDIDA") +
                                    ") FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR"
                                    " ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO JOIN KALDO_VEN.PEDIDO P"
                                    " ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO WHERE I.SEQUENCIAL_PEDIDO = :sequencial_pedido"
                                    " AND P.CODIGO_CLIENTE = C.CODIGO_CLIENTE), 0)";
    // Replicated figures, taken from the client's newest history row: latest data_atualizacao
    // first, then the highest id among rows of that same moment, so of ids 7 and 9 with equal
    // dates 9 is used. The LEFT JOIN keeps a client without history in the result, with zero
    // amounts, the outdated-limit note and status 0, which the handler paints red.
    Q_CreditoClienteRPL->sql = {
        "SELECT " + comum,
        "       NVL(H.valor_credito_total, 0) valor_credito_total,",
        "       NVL(H.valor_credito_total, 0) * " + std::string(kTolerancia) + " valor_tolerancia_Ctg,",
        "       NVL(H.valor_debito_financeiro, 0) valor_debito_financeiro,",
        "       NVL(H.valor_debito_pedidos_pendentes, 0) valor_debito_pedidos_pendentes,",
        "       NVL(H.valor_debito_pedidos_pendentes, 0) valor_debito_ped_exibicao,",
        "       NVL(H.valor_debito_total, 0) - " + valorPedido + " valor_debito_total,",
        "       NVL(H.valor_disponivel, 0) + NVL(H.valor_credito_total, 0) * " + std::string(kTolerancia) + " valor_disponivel,",
        "       NVL(H.valor_disponivel, 0) + NVL(H.valor_credito_total, 0) * " + std::string(kTolerancia) +
            " valor_disponivel_exibicao,",
        "       NVL(H.observacao_atualizacao, 'LIMITE DESATUALIZADO!!!') observacao_atualizacao,",
        "       NVL(H.situacao_atualizacao, 0) situacao_atualizacao",
        "  FROM KALDO_FIN.CLIENTE C",
        "  LEFT JOIN KALDO_FIN.SITUACAO_CLIENTE S ON S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE",
        "  LEFT JOIN KALDO_VEN.HISTORICO_LIMITE_CREDITO_RPL H ON H.codigo_cliente = C.codigo_cliente",
        "   AND H.id_historico_limite_credito = (SELECT MAX(H2.id_historico_limite_credito)",
        "         FROM KALDO_VEN.HISTORICO_LIMITE_CREDITO_RPL H2 WHERE H2.codigo_cliente = C.codigo_cliente",
        "          AND H2.data_atualizacao = (SELECT MAX(H3.data_atualizacao) FROM KALDO_VEN.HISTORICO_LIMITE_CREDITO_RPL H3",
        "                                      WHERE H3.codigo_cliente = C.codigo_cliente))",
        " WHERE C.codigo_cliente = :CODIGO_CLIENTE"};
    Q_Credito_Cliente->afterOpen = [this](data::Dataset&) { Q_Credito_ClienteAfterOpen(); };
    // Total of the other orders issued on the same day. With a network limit above 0 it covers the
    // clients sharing this client's CGC_MATRIZ and the head client itself; otherwise just this
    // client. Each item is rounded to 2 decimals before the sum. TRUNC drops the time of the
    // stored date, so P_DATA_EMISSAO must carry none or nothing matches. The aggregate with NVL
    // returns one row even without orders, which lets the caller read it without an empty check.
    Q_Pedidos_Dia->sql = {
        "/*PRG#270*/ SELECT NVL(SUM(ROUND(" + valorItem("NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)") +
            ", 2)), 0) VALOR_TOTAL",
        "  FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        " WHERE P.SEQUENCIAL_PEDIDO <> :P_SEQUENCIAL_PEDIDO AND P.SITUACAO <> 'C'",
        "   AND TRUNC(P.DATA_EMISSAO) = :P_DATA_EMISSAO",
        "   AND ((NVL(:LIMITE_REDE, 0) = 0 AND P.CODIGO_CLIENTE = :P_CODIGO_CLIENTE)",
        "     OR (NVL(:LIMITE_REDE, 0) > 0 AND (C.CGC_MATRIZ = (SELECT F.CGC_MATRIZ FROM KALDO_FIN.CLIENTE F",
        "                                                        WHERE F.CODIGO_CLIENTE = :P_CODIGO_CLIENTE)",
        "          OR C.CGC = (SELECT F.CGC_MATRIZ FROM KALDO_FIN.CLIENTE F WHERE F.CODIGO_CLIENTE = :P_CODIGO_CLIENTE))))"};
}

// Rereads the client and then the credit row. Both datasets are closed first, so figures of a
// previous client cannot survive a change of client.
void TF_DigitacaoPedidoDetalhe::atualizaCreditoCliente() {
    ajustaPainelSituacaoCliente();
    Q_Credito_Cliente->close();
    Q_Cliente->close();
    Q_Cliente->paramByName("CODIGO_ENTIDADE").setValue(registro().fieldValue("CODIGO_ENTIDADE_CLIENTE"));
    Q_Cliente->paramByName("CODIGO_EMPRESA").setValue(registro().fieldValue("CODIGO_EMPRESA"));
    Q_Cliente->open();
    // Without a client the credit dataset stays closed; UltrapassouLimiteCredito then answers
    // false and valorLimitePedido answers 0.
    if (Q_Cliente->isEmpty() || Q_Cliente->fieldByName("CODIGO_CLIENTE").isNull()) return;
    Value cliente = Q_Cliente->fieldValue("CODIGO_CLIENTE");
    // Must run after the SQL has been chosen, because the parameters it fills belong to that text.
    auto abre = [&] {
        data::Query& c = *Q_Credito_Cliente;
        c.paramByName("CODIGO_CLIENTE").setValue(cliente);
        c.paramByName("data_entrega").setValue(registro().fieldValue("DATA_ENTREGA"));
        c.paramByName("sequencial_condicao_pagamento").setValue(registro().fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO"));
        c.paramByName("codigo_empresa").setValue(registro().fieldValue("CODIGO_EMPRESA"));
        c.paramByName("sequencial_categoria_pedido").setValue(registro().fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO"));
        // Only the replicated text has this parameter, so it is looked up with find and skipped
        // when absent.
        if (auto* p = c.params().find("sequencial_pedido")) p->setFloat(registro().fieldByName("SEQUENCIAL_PEDIDO").asFloat());
        c.open();
    };
    // Any setting other than 1 means the live figures, which need no synchronisation beforehand.
    if (data::valueAsInteger(vUtilizaLimiteCreditoRpl) != 1) {
        Q_Credito_Cliente->sql = Q_CreditoCliente->sql;
    } else {
        Q_Credito_Cliente->sql = Q_CreditoClienteRPL->sql;
        // The history is brought up to date once, not on each refresh, until
        // btnAtualizaLimiteCreditoClick clears the flag.
        if (!vExecutouAtualizacaoLimiteCredCliente &&
            !rtl::trim(registro().fieldByName("CODIGO_ENTIDADE_CLIENTE").asString()).empty()) {
            data::Database& db = Q_Credito_Cliente->database();
            // The procedure's errors are not reported: at most three attempts, a pause after each failure.
            // Another session's write lock, already waited for once, ends them: each attempt would
            // wait for it again, and the history stays as it was.
            for (int tentativa = 0; tentativa < 3; ++tentativa) {
                bool atualizou = false, ocupada = false;
                // When a save has already opened a transaction, the procedure joins it and the
                // code below neither commits nor rolls it back.
                bool propria = !db.inTransaction();
                if (propria) db.startTransaction();
                try {
                    prcAtualizaHistCreditoCliente->paramByName("P_CODIGO_CLIENTE").setValue(cliente);
                    // Reset before each attempt so that a 1 left by an earlier run cannot pass for
                    // success.
                    prcAtualizaHistCreditoCliente->paramByName("P_ATUALIZOU").setInteger(0);
                    prcAtualizaHistCreditoCliente->paramByName("P_EMPRESA_LOCAL").setValue(registro().fieldValue("CODIGO_EMPRESA"));
                    prcAtualizaHistCreditoCliente->execProc();
                    // Reached only if the procedure returned normally. An answer other than 1
                    // leads to another attempt without a pause, since the pauses sit in the
                    // handlers.
                    atualizou = prcAtualizaHistCreditoCliente->paramByName("P_ATUALIZOU").asInteger() == 1;
                } catch (const data::DatabaseError& e) {
                    // ORA-00054 is Oracle's "resource busy" error: the lock is held by another
                    // session. It skips the pause because the loop ends after this attempt.
                    ocupada = e.code() == "ORA-00054";
                    if (!ocupada) rtl::sleep(1000);
                } catch (const std::exception&) {
                    rtl::sleep(1000);
                }
                // Only a transaction of its own is ended here: a save under way keeps its own.
                if (propria && db.inTransaction()) {
                    if (ocupada) db.rollback();
                    else db.commit();
                }
                if (atualizou || ocupada) break;
            }
            // Set even when no attempt succeeded, so later refreshes do not go through the
            // attempts and pauses again; the row then shows the history as it stands.
            vExecutouAtualizacaoLimiteCredCliente = true;
        }
    }
    abre();
}

// Tests the pending value against the client's available credit and, on request, records that
// credit on the current item. Orders with collection type "CT" are exempt and leave before
// anything is read.
bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteCredito(bool atualizaItem, double valorPendente) {
    if (registro().fieldByName("TIPO_ESPECIE_COBRANCA").asString() == "CT") return false;
    // With the setting at 0 the live figures are read again for every test, since the debts may
    // have changed; otherwise a row already open is reused.
    if (!Q_Credito_Cliente->active() || data::valueAsInteger(vUtilizaLimiteCreditoRpl) == 0) atualizaCreditoCliente();
    // No credit row means there is nothing to exceed, so the order is not held.
    if (!Q_Credito_Cliente->active() || Q_Credito_Cliente->isEmpty()) return false;
    double disponivel = Q_Credito_Cliente->fieldByName("VALOR_DISPONIVEL").asFloat();
    // the item being inserted counts too: it is not among the rows yet
    const bool editandoItem =
        Q_Item_Pedido->state() == data::DatasetState::Edit || Q_Item_Pedido->state() == data::DatasetState::Insert;
    // The item is left in edit state with the new value; nothing here posts it, so that remains
    // with the caller. An empty dataset is touched only while an item is being inserted.
    if (atualizaItem && Q_Item_Pedido->active() && (editandoItem || !Q_Item_Pedido->isEmpty())) {
        // An item already being edited or inserted keeps its state and the values typed so far.
        if (!editandoItem) Q_Item_Pedido->edit();
        Q_Item_Pedido->fieldByName("LIMITE_CREDITO_CLIENTE").setFloat(disponivel);
    }
    Q_Categoria->close();
    Q_Categoria->paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(registro().fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO"));
    Q_Categoria->open();
    // An order without a category does not block by category; the client's own flag is still
    // passed on below.
    bool bloqueioCategoria = !Q_Categoria->isEmpty() && Q_Categoria->fieldByName("BLOQUEIO_POR_LIMITE").asInteger() == 1;
    bool bloqueioCliente = Q_Credito_Cliente->fieldByName("BLOQUEIO_LIMITE_CLIENTE").asInteger() == 1;
    return billing::LimiteCreditoUltrapassado(bloqueioCategoria, bloqueioCliente, valorPendente, disponivel);
}

// Limit per order in force for the client, built from its own limit and the network's. It opens
// the credit row itself if needed, and answers 0 when there is no row.
double TF_DigitacaoPedidoDetalhe::valorLimitePedido() {
    try {
        if (!Q_Credito_Cliente->active()) atualizaCreditoCliente();
        if (!Q_Credito_Cliente->active() || Q_Credito_Cliente->isEmpty()) return 0;
        return orders::limitePedidoEfetivo(Q_Credito_Cliente->fieldByName("VALOR_LIMITE_PEDIDO").asFloat(),
                                           Q_Credito_Cliente->fieldByName("VALOR_LIMITE_PEDIDO_REDE").asFloat());
    } catch (const std::exception&) {
        return 0;   // figures that cannot be read mean no limit
    }
}

// Compares the whole order, not just the new part: a total of 900 with 150 pending is tested as
// 1050. "CT" orders are exempt here as well.
bool TF_DigitacaoPedidoDetalhe::UltrapassouLimitePedido(double valorPendente) {
    if (registro().fieldByName("TIPO_ESPECIE_COBRANCA").asString() == "CT") return false;
    return billing::LimitePedidoUltrapassado(valorLimitePedido(), registro().fieldByName("VALOR_TOTAL").asFloat() + valorPendente);
}

// Daily test: the other orders of the issue date, this order and the pending value against the
// limit per order.
bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteDia(double valorPendente) {
    // Has to come first: it opens the credit row when it is closed, and the network limit is read
    // from that row next.
    double limite = valorLimitePedido();
    // A 0 here restricts the day's total to the client's own orders; a positive value widens it to
    // the network.
    Value rede = Q_Credito_Cliente->active() && !Q_Credito_Cliente->isEmpty()
                     ? Q_Credito_Cliente->fieldValue("VALOR_LIMITE_PEDIDO_REDE")
                     : Value(0);
    Q_Pedidos_Dia->close();
    Q_Pedidos_Dia->paramByName("P_CODIGO_CLIENTE").setValue(Q_Cliente->active() ? Q_Cliente->fieldValue("CODIGO_CLIENTE")
                                                                                : registro().fieldValue("CODIGO_CLIENTE"));
    // This order is left out of the sum because its total is passed separately below. With 700 in
    // other orders, 300 in this one and 50 pending, the test receives those three amounts and
    // counts none twice.
    Q_Pedidos_Dia->paramByName("P_SEQUENCIAL_PEDIDO").setValue(registro().fieldValue("SEQUENCIAL_PEDIDO"));
    Q_Pedidos_Dia->paramByName("P_DATA_EMISSAO").setDate(registro().fieldByName("DATA_EMISSAO").asDateTime());
    Q_Pedidos_Dia->paramByName("LIMITE_REDE").setValue(rede);
    Q_Pedidos_Dia->open();
    return billing::LimiteDiaUltrapassado(limite, Q_Pedidos_Dia->fieldByName("VALOR_TOTAL").asFloat(),
                                          registro().fieldByName("VALOR_TOTAL").asFloat(), valorPendente);
}

// Runs at each opening of the credit row and sets the panel from it: number formats, colours, and
// which of the note, buttons and logo are shown.
void TF_DigitacaoPedidoDetalhe::Q_Credito_ClienteAfterOpen() {
    data::Query& c = *Q_Credito_Cliente;
    // Formats belong to the fields, not to a row, so they are set before the empty check. Each
    // name listed must be a column of both SQL texts.
    for (const char* f : {"VALOR_LIMITE_PEDIDO_REDE", "VALOR_LIMITE_PEDIDO", "VALOR_DEBITO_TOTAL", "VALOR_CREDITO_TOTAL",
                          "VALOR_DISPONIVEL", "VALOR_DISPONIVEL_EXIBICAO", "VALOR_DEBITO_FINANCEIRO", "VALOR_TOLERANCIA_CTG",
                          "VALOR_DEBITO_PEDIDOS_PENDENTES", "VALOR_DEBITO_PED_EXIBICAO"})
        c.fieldByName(f).setDisplayFormat("#,###,###,##0.00");
    if (c.isEmpty()) return;
    memoObservacaoAtualizacao->setFontColor(c.fieldByName("SITUACAO_ATUALIZACAO").asInteger() != 0 ? ui::clBlack : ui::clRed);
    // A balance of exactly 0 is already shown in red.
    ui::Color saldo = c.fieldByName("VALOR_DISPONIVEL").asFloat() <= 0 ? ui::clRed : ui::clNavy;
    lblSaldo->setFontColor(saldo);
    lblSaldoRede->setFontColor(saldo);
    // Clients with analysis form 2 get the logo panel in place of the note and both buttons. The
    // return below is needed, as the code after it would show those controls again.
    if (c.fieldByName("FORMA_ANALISE_CREDITO").asInteger() == 2) {
        pnlLogoAnalise->setVisible(true);
        memoObservacaoAtualizacao->setVisible(false);
        btnAtualizaLimiteCredito->setVisible(false);
        B_SolicitaCredito->setVisible(false);
        Q_LogoAnaliseCredito->close();
        Q_LogoAnaliseCredito->paramByName("FORMA_ANALISE_CREDITO").setValue(c.fieldValue("FORMA_ANALISE_CREDITO"));
        Q_LogoAnaliseCredito->open();
        if (!Q_LogoAnaliseCredito->isEmpty() && !Q_LogoAnaliseCredito->fieldByName("SUPPLIER_LOGOTIPO").isNull()) {
            data::Blob b = Q_LogoAnaliseCredito->fieldByName("SUPPLIER_LOGOTIPO").asBlob();
            imgLogoAnalise->picture.assign(b.begin(), b.end());
        }
        return;
    }
    pnlLogoAnalise->setVisible(false);
    const bool replicado = data::valueAsInteger(vUtilizaLimiteCreditoRpl) == 1;
    if (replicado) {
        memoObservacaoAtualizacao->setVisible(true);
        btnAtualizaLimiteCredito->setVisible(true);
    }
    Q_ValidaBotaoSolicitaCredito->close();
    Q_ValidaBotaoSolicitaCredito->paramByName("CODIGO_EMPRESA").setValue(U_KALDO::CurrentCompany());
    Q_ValidaBotaoSolicitaCredito->open();
    // Two separate settings of the current company: one decides whether the button appears, the
    // other whether it can be pressed. Without a settings row it is hidden and disabled.
    B_SolicitaCredito->setVisible(!Q_ValidaBotaoSolicitaCredito->isEmpty() &&
                                  Q_ValidaBotaoSolicitaCredito->fieldByName("ATIVAR_CONTROLE_ANALI_CREDITO").asInteger() == 1);
    B_SolicitaCredito->setEnabled(!Q_ValidaBotaoSolicitaCredito->isEmpty() &&
                                  Q_ValidaBotaoSolicitaCredito->fieldByName("SOLICITAR_CREDITO").asInteger() == 1);
}

// Shows either the network panel or the client panel, never both. The network one needs a filled
// CGC_MATRIZ and a client not marked to ignore the head client's limit.
void TF_DigitacaoPedidoDetalhe::configuraColunasCreditoRede() {
    const bool rede = Q_Cliente->active() && !Q_Cliente->isEmpty() &&
                      !rtl::trim(Q_Cliente->fieldByName("CGC_MATRIZ").asString()).empty() &&
                      Q_Cliente->fieldByName("IGNORAR_LIMITE_CREDITO_MATRIZ").asInteger() != 1;
    pnlCreditoRede->setVisible(rede);
    pnlCreditoCliente->setVisible(!rede);
    if (rede) {
        // Distribution over the network can be chosen only on an order that does not come from
        // another order.
        ckbDistribuicaoRede->setEnabled(registro().fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull());
    } else {
        // Unticked as well as disabled, so that a choice made for an earlier client does not stay
        // on where it cannot be changed.
        ckbDistribuicaoRede->setChecked(false);
        ckbDistribuicaoRede->setEnabled(false);
    }
}

// The order of the steps matters: the due-date panel gets its height first because the group's
// height adds it, and the Sefaz group is placed last because it sits under the result.
void TF_DigitacaoPedidoDetalhe::ajustaPainelSituacaoCliente() {
    // Gives up the button's space while it is hidden: with a button 25 high the panel shrinks from
    // 35 to 10.
    pnlVencimentos->setHeight(35 - (B_SolicitaCredito->visible() ? 0 : B_SolicitaCredito->height()));
    pnlCreditoCliente->setHeight(116);
    pnlCreditoRede->setHeight(116);
    // Hidden panels add nothing: with the payment panel hidden and the due-date panel visible at
    // 35, the group is 168 + 35 = 203 high.
    gbSituacaoCliente->setHeight(168 + (pnlSituacaoPagamento->visible() ? pnlSituacaoPagamento->height() : 0) +
                                 (pnlVencimentos->visible() ? pnlVencimentos->height() : 0));
    gbConsultaSefaz->setTop(gbSituacaoCliente->top() + gbSituacaoCliente->height());
}

void TF_DigitacaoPedidoDetalhe::btnAtualizaLimiteCreditoClick() {
    if (ui::messageBox("Deseja sincronizar os dados do cliente (Informações de Crédito) de acordo com a Matriz?",
                       ".:: Atenção ::.", MsgType::Warning, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    if (rtl::trim(registro().fieldByName("CODIGO_CLIENTE").asString()).empty()) {
        ui::messageBox("É necessário informar o cliente para poder atualizar a Situação !!", ".:: Advertência ::.",
                       MsgType::Warning);
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        else if (Panel_AgenteCliente->canFocus()) Panel_AgenteCliente->setFocus();
        return;
    }
    // The second question appears only if the synchronisation has already been run. Answering No
    // does not cancel the click: the credit row is still reread below, but with the flag left set
    // the history is not synchronised again.
    if (vExecutouAtualizacaoLimiteCredCliente &&
        ui::messageBox("O cliente deste pedido já atualizou os dados recentemente. Deseja realmente atualizar os dados novamente?",
                       ".:: Atenção ::.", MsgType::Warning, ui::Buttons_YesNo) == ui::Result_Yes)
        vExecutouAtualizacaoLimiteCredCliente = false;
    atualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::B_SolicitaCreditoClick() {
    if (registro().fieldByName("CODIGO_ENTIDADE_CLIENTE").isNull()) {
        ui::messageDlg("É Necessário Selecionar um Cliente Para Solicitar Crédito", MsgType::Information, ui::Buttons_OK);
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        return;
    }
    auto* lista = new TF_Solicita_Alteracao_Limite_Credito(ui::application());
    // The destructor releases the form on every way out, including an exception thrown while it is
    // being loaded.
    struct Libera {
        TF_Solicita_Alteracao_Limite_Credito* l;
        ~Libera() { l->release(); }
    } libera{lista};
    lista->F_Detalhe->DadosCliente(registro().fieldByName("CODIGO_CLIENTE").asFloat(), "PD");
}
