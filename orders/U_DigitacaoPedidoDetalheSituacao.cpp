// States of an order in its window: the derived situation and its colour, saving with the
// closing question, closing and reopening, and which controls each state leaves editable.
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "orders/RegrasPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// The window's derivation of one order's situation (every item shipped and the minimum met
// for both shipping states, "Em Expedição" first).
const char* kBuscaSituacao[] = {
    "/*PRG#270*/ SELECT X.*,",
    "       CASE WHEN X.FECHADO = 1 AND X.SITUACAO = 'E' AND X.QUANTIA_ITENS > 0 AND X.PEDIDO_MIX IN (0, 1)",
    "             AND (X.VALOR_TOTAL >= X.PEDIDO_MINIMO OR X.CORTE_AUTOMATICO_PEDIDO = 1) THEN 'Pendente'",
    "            WHEN X.SITUACAO <> 'C' AND (X.FECHADO = 0 OR X.QUANTIA_ITENS = 0",
    "             OR (X.VALOR_TOTAL < X.PEDIDO_MINIMO AND X.CORTE_AUTOMATICO_PEDIDO = 0) OR X.SITUACAO_SINTEGRA = 'N')",
    "             THEN 'Incompleto'",
    "            WHEN X.SITUACAO = 'A' AND (X.QUANTIDADE_EXPEDIDO <> 0 OR X.QUANTIDADE_PESO <> 0)",
    "             AND X.QUANTIA_ITENS = X.COUNT_EXPEDIDO AND X.VALOR_TOTAL >= X.PEDIDO_MINIMO THEN 'Em Expedição'",
    "            WHEN X.SITUACAO = 'A' AND X.QUANTIA_ITENS = X.COUNT_EXPEDIDO AND X.VALOR_TOTAL >= X.PEDIDO_MINIMO",
    "             THEN 'Expedido'",
    "            WHEN X.SITUACAO = 'A' THEN 'Aprovado' WHEN X.SITUACAO = 'C' THEN 'Cancelado'",
    "            WHEN X.SITUACAO = 'F' THEN 'Faturado' WHEN X.SITUACAO = 'R' THEN 'Reprovado' END SITUACAO_PED,",
    "       CASE WHEN X.SITUACAO = 'C' THEN 'CA' WHEN X.QUANTIA_ITENS > 0 AND X.VALOR_TOTAL >= X.PEDIDO_MINIMO THEN 'C'",
    "            ELSE 'E' END SITUACAO_PEDIDO,",
    "       CASE WHEN X.SITUACAO = 'C' THEN 'CANCELADO'",
    "            WHEN X.NOTA_SAIDA > 0 OR X.V_PEDIDO_PLATAFORMA = 1 OR (X.DESCONTO_ESPECIAL = 100 AND X.SITUACAO = 'F')",
    "             THEN 'FATURADO'",
    "            WHEN X.SEQUENCIAL_ROMANEIO IS NULL THEN 'ABERTO' ELSE 'EXPEDIDO' END CONDICAO_PEDIDO",
    "  FROM (SELECT P.SITUACAO, NVL(P.FECHADO, 0) FECHADO, P.SITUACAO_SINTEGRA, P.DESCONTO_ESPECIAL, P.SEQUENCIAL_ROMANEIO,",
    "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) QUANTIA_ITENS,",
    "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
    "           AND I.EXPEDIDO = 1) COUNT_EXPEDIDO,",
    "       NVL((SELECT SUM(NVL(I.QUANTIDADE_PESO, 0)) FROM KALDO_VEN.ITEM_PEDIDO I",
    "             WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_PESO,",
    "       NVL((SELECT SUM(NVL(I.QUANTIDADE_EXPEDIDO, 0)) FROM KALDO_VEN.ITEM_PEDIDO I",
    "             WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_EXPEDIDO,",
    "       NVL((SELECT SUM(KALDO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(I.EXPEDIDO, I.TIPO_UNIDADE_MEDIDA,",
    "             I.QUANTIDADE_PESO, I.VALOR_UNITARIO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, I.PESO_MEDIO_ESTOQUE,",
    "             PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, NULL, NULL, NULL, 2))",
    "             FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
    "            WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) VALOR_TOTAL,",
    "       NVL((SELECT MAX(E.PEDIDO_MINIMO) FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES E",
    "             WHERE E.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE AND E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA),",
    "           0) PEDIDO_MINIMO,",
    "       NVL((SELECT MAX(PA.CORTE_AUTOMATICO_PEDIDO) FROM KALDO_VEN.PARAMETROS PA",
    "             WHERE PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA), 0) CORTE_AUTOMATICO_PEDIDO,",
    "       CASE WHEN NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) = 0 THEN 0",
    "            WHEN T.VARIACAO_UNIDADE_VENDIDA = 1 AND NVL(T.TIPO_QTDE_NEGOCIADA, 'I') <> 'P' THEN 0",
    "            WHEN T.VARIACAO_UNIDADE_VENDIDA = 1 AND T.TIPO_QTDE_NEGOCIADA = 'P' THEN 1 END PEDIDO_MIX,",
    "       (SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) NOTA_SAIDA,",
    "       CASE WHEN P.PEDIDO_PLATAFORMA = 1 AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_DISTRIBUICAO_PEDIDO D",
    "         WHERE D.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) THEN 1 ELSE 0 END V_PEDIDO_PLATAFORMA",
    "  FROM KALDO_VEN.PEDIDO P",
    "  LEFT JOIN KALDO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO",
    " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) X"};

// Shows the message and then throws rtl::Abort, so nothing after a call to it runs in the caller.
// The steps that follow a check may therefore rely on that check having passed. FormCloseQuery
// catches this exception type and turns it into a refusal to close.
[[noreturn]] void recusa(const std::string& texto, MsgType tipo) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

} // namespace

// Derives the situation from the stored order and its items, so edits not yet saved don't count. A
// closed order in state 'E' with 3 items, a total of 500, a minimum of 300 and PEDIDO_MIX 0
// becomes "Pendente". With a total of 200 and no automatic cut, the first CASE branch fails and
// the second gives "Incompleto".
void TF_DigitacaoPedidoDetalhe::atualizaSituacao() {
    if (!Q_BuscaSituacao->sql.count()) Q_BuscaSituacao->sql = {std::begin(kBuscaSituacao), std::end(kBuscaSituacao)};
    // Closing first makes the next open run again with the new parameter, so changes made in the
    // database since the last call are picked up.
    Q_BuscaSituacao->close();
    Q_BuscaSituacao->paramByName("SEQUENCIAL_PEDIDO").setValue(registro().fieldValue("SEQUENCIAL_PEDIDO"));
    Q_BuscaSituacao->open();
    // The derived texts are written only while the record is being edited. Otherwise the record
    // keeps the values it had, and the colour and control steps below work from those.
    if (editando() && !Q_BuscaSituacao->isEmpty()) {
        registro().fieldByName("SITUACAO_PED").setValue(Q_BuscaSituacao->fieldValue("SITUACAO_PED"));
        registro().fieldByName("CONDICAO_PEDIDO").setValue(Q_BuscaSituacao->fieldValue("CONDICAO_PEDIDO"));
    }
    // Both steps read SITUACAO_PED or CONDICAO_PEDIDO from the record, so they have to come after
    // the assignments above.
    atualizaCorSituacaoPedido();
    habilitaControlesSituacao();
}

// Looks up the colour by exact text, accents included, so each entry must match a text produced by
// the CASE in kBuscaSituacao. A situation that isn't in the table, or an empty one, leaves the
// previous font colour in place.
void TF_DigitacaoPedidoDetalhe::atualizaCorSituacaoPedido() {
    static const std::pair<const char*, ui::Color> cores[] = {
        {"Pendente", ui::rgb(30, 144, 255)}, {"Incompleto", ui::rgb(255, 0, 0)},   {"Em Expedição", ui::rgb(60, 179, 113)},
        {"Expedido", ui::rgb(0, 128, 0)},    {"Aprovado", ui::rgb(0, 0, 255)},    {"Cancelado", ui::rgb(140, 0, 140)},
        {"Faturado", ui::rgb(128, 128, 128)}, {"Reprovado", ui::rgb(255, 111, 40)}};
    std::string s = registro().fieldByName("SITUACAO_PED").asString();
    for (auto [texto, cor] : cores)
        if (s == texto) txtSituacaoPedido->setFontColor(cor);
}

// Answers true only for an order that has an origin order and no outgoing invoice of document type
// 1 in situation 'A'. Having no invoice at all therefore also gives true, while an order without
// an origin gives false before the database is queried.
bool TF_DigitacaoPedidoDetalhe::notaPedidoNaoAutorizada() {
    Value pedido = registro().fieldValue("SEQUENCIAL_PEDIDO");
    if (registro().fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull()) return false;
    return consulta::abre({"/*PRG#270*/ SELECT 1 FROM KALDO_MAT.NOTA_SAIDA N",
                           "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
                           " WHERE N.SEQUENCIAL_PEDIDO = :P AND NF.TIPO_DOCUMENTO = 1 AND NF.SITUACAO = 'A'"},
                          {{"P", pedido}})
        ->isEmpty();
}

// Collects the facts the rule needs and leaves the decision to orders::alterarPedido. The
// situation texts come from the record, so they are only as recent as the last atualizaSituacao
// that ran while editing.
bool TF_DigitacaoPedidoDetalhe::alterarPedido() {
    data::Query& q = registro();
    orders::EstadoPedido e;
    e.temOrigem = !q.fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
    e.fechado = q.fieldByName("FECHADO").asInteger() == 1;
    e.situacaoPed = q.fieldByName("SITUACAO_PED").asString();
    e.condicaoPedido = q.fieldByName("CONDICAO_PEDIDO").asString();
    e.refaturado = q.fieldByName("PEDIDO_REFATURADO").asInteger() == 1;
    e.distribuicaoGerada = possuiPedidosDistribuidos();
    e.lacrado = !q.fieldByName("NUMERO_LACRE").isNull();
    return orders::alterarPedido(e);
}

// Works from general to specific: the whole window is switched first, then single controls are
// corrected, so later blocks override earlier ones. Moving a block up can let a general switch
// undo its exception.
void TF_DigitacaoPedidoDetalhe::habilitaControlesSituacao() {
    try {
        data::Query& q = registro();
        TF_DigitacaoPedido& l = lista();
        const bool origem = !q.fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
        const std::string condicao = q.fieldByName("CONDICAO_PEDIDO").asString();
        const bool fechado = q.fieldByName("FECHADO").asInteger() == 1;
        // All four conditions must hold for the editable branch. An order with FECHADO 0 and
        // "EXPEDIDO" still gets it, while one with FECHADO 0 and "FATURADO" falls to the else
        // branch.
        if (!fechado && condicao != "FATURADO" && condicao != "CANCELADO" && q.fieldByName("PEDIDO_REFATURADO").asInteger() != 1) {
            B_FecharPedido->setCaption("&Fechar");
            // Must precede the single settings below, because it enables everything and would
            // reverse them. An order with an origin skips it and keeps its controls as they were,
            // apart from those set individually further on.
            if (!origem) U_KALDO::HabilitaControles(*this, true);
            // Network distribution is barred for an order with an origin, and for a loaded client
            // whose CGC_MATRIZ is blank after trimming. While no client is loaded the box stays
            // available.
            if (origem) ckbDistribuicaoRede->setEnabled(false);
            else if (Q_Cliente->active() && !Q_Cliente->isEmpty())
                ckbDistribuicaoRede->setEnabled(!rtl::trim(Q_Cliente->fieldByName("CGC_MATRIZ").asString()).empty());
            else ckbDistribuicaoRede->setEnabled(true);
            // DBEdit9 and b_secao can be changed only until the new order is first stored; once
            // the dataset leaves the insert state they are locked.
            const bool novo = q.state() == data::DatasetState::Insert;
            DBEdit9->setEnabled(novo);
            b_secao->setEnabled(novo);
            DBEdit9->setColor(novo ? ui::clWhite : ui::clMenu);
            // The price table can be changed only while the order has no items. An item query that
            // isn't open counts as having none, so the result depends on abreItens having run.
            const bool semItens = !Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty();
            DBEdit5->setEnabled(semItens);
            B_TabelaPreco->setEnabled(semItens);
            DBEdit5->setColor(semItens ? ui::clWhite : ui::clMenu);
            HabilitaCondicaoPagamento();
        } else {
            // Only a closed order has the whole window disabled. One that arrives here because it
            // is invoiced, cancelled or re-invoiced but not closed keeps its other controls
            // unchanged.
            if (fechado) {
                B_FecharPedido->setCaption("&Reabrir");
                U_KALDO::HabilitaControles(*this, false);
                // These have to follow the general disabling, which would otherwise also block
                // looking through the items of a closed order.
                grdItens->setEnabled(true);
                btnSituacaoPagamento->setEnabled(true);
            }
            B_Sair->setEnabled(true);
            // A cancelled order with DISTRIBUICAO_REDE 1 doesn't count as cancelled here, so its
            // button stays usable unless the order is "FATURADO". That lets reabrirPedido set such
            // an order back to 'A' when distributed orders exist.
            const bool cancelado = q.fieldByName("SITUACAO").asString() == "C" && q.fieldByName("DISTRIBUICAO_REDE").asInteger() != 1;
            B_FecharPedido->setEnabled(!cancelado && condicao != "FATURADO");
            exibeMensagem = false;
            bool nfeDigitacao = !consulta::abre({"SELECT 1 FROM KALDO_MAT.NOTA_SAIDA N JOIN KALDO_NFE.NOTA_FISCAL NF",
                                                 "    ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
                                                 " WHERE N.SEQUENCIAL_PEDIDO = :P AND NF.SITUACAO = 'D'"},
                                                {{"P", q.fieldValue("SEQUENCIAL_PEDIDO")}})
                                     ->isEmpty();
            // An invoice in situation 'D' reopens DBMemo5 and the save button even on a closed
            // order, and it is the one case in this branch that turns exibeMensagem back on.
            if (nfeDigitacao) {
                DBMemo5->setEnabled(true);
                DBMemo5->setReadOnly(false);
                B_Grava->setEnabled(true);
                exibeMensagem = true;
            }
        }
        // Counts the distinct charge types of the client that the order's payment condition
        // permits. With a count of 1 the field is locked, as there is nothing to choose; with 0 or
        // 3 it is free, provided the order has no origin and the parameter is 0.
        if (!q.fieldByName("ID_ESPECIE_COBRANCA").isNull() && !fechado) {
            especie_pagamento_cliente = int(data::valueAsInteger(consulta::valor(
                {"SELECT COUNT(DISTINCT ID_ESPECIE_COBRANCA) FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :C",
                 "   AND KALDO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(ID_ESPECIE_COBRANCA, :CONDICAO) = 1"},
                {{"C", q.fieldValue("CODIGO_CLIENTE")}, {"CONDICAO", q.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO")}})));
            const bool livre = especie_pagamento_cliente != 1 && !origem && l.parametroInt("BUSCA_ESPECIE_COBRANCA_VENDA") == 0;
            DBEdit11->setEnabled(livre);
            B_EspeciePagamento->setEnabled(livre);
            DBEdit11->setColor(livre ? ui::clWhite : ui::clMenu);
        }
        // Runs after the blocks above because it overrides the button state they set: an order
        // with an origin can't be closed or reopened from here, and until it is invoiced its
        // delivery date stays editable.
        if (origem) {
            B_FecharPedido->setEnabled(false);
            if (condicao != "FATURADO") {
                // The check box has to mirror the stored date, because fecharPedido clears
                // DATA_ENTREGA when the box is not checked.
                CheckBox1->setChecked(!q.fieldByName("DATA_ENTREGA").isNull());
                pnlDataEntrega->setEnabled(true);
                AdrockDBDateTimeEdit1->setEnabled(true);
            }
        }
        // A transfer order stays read-only whatever its state.
        if (v_gerado_automatico_ordem_transferencia) travaPedidoTransferencia();
    } catch (const std::exception&) {
        // the controls keep their previous state
    }
}

// ------------------------------------------------------------------ saving and closing

void TF_DigitacaoPedidoDetalhe::validaPedidoCliente() {
    // Without the requirement, or without loaded items, the method returns with sair and
    // permiteFechar unchanged, so callers see whatever an earlier call left there.
    if (vExigeInfPedidoCompraXML != 1 || !Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return;
    if (activeControl() == DBEdit12) selectNext(DBEdit12);
    std::string pedido = rtl::trim(registro().fieldByName("PEDIDO_CLIENTE").asString());
    // The text is compared after trimming, so " 4711 " passes, while a field of blanks or "S/N" is
    // refused as missing.
    if (!pedido.empty() && pedido != "S/N") {
        sair = true;
        permiteFechar = true;
        return;
    }
    // The flags must be reset before the refusal, since recusa doesn't return.
    GravandoPedido = sair = permiteFechar = false;
    recusa("Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor verifique!", MsgType::Error);
}

// Closes an order without asking when its stored row already belongs to a romaneio. The button
// caption serves as the open or closed flag, and a null romaneio is read as 0 and so leaves the
// order alone.
void TF_DigitacaoPedidoDetalhe::ValidaFecharAutomatico() {
    auto s = consulta::abre({"SELECT NVL(FECHADO, 0) FECHADO, NVL(SEQUENCIAL_ROMANEIO, 0) SEQUENCIAL_ROMANEIO",
                             "  FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"},
                            {{"P", registro().fieldValue("SEQUENCIAL_PEDIDO")}});
    if (s->isEmpty() || B_FecharPedido->caption() != "&Fechar" || s->fieldByName("SEQUENCIAL_ROMANEIO").asFloat() <= 0) return;
    // fecharPedido does nothing unless the record is in edit mode, so this has to come before the
    // simulated click.
    editaRegistro();
    B_FecharPedidoClick();
}

// Validates, closes if required and only then runs the inherited save. A refusal in any step
// leaves by exception, so the inherited save is not reached.
void TF_DigitacaoPedidoDetalhe::B_GravaClick() {
    if (Q_ItemDistribuicaoRede->active() && Q_ItemDistribuicaoRede->state() == data::DatasetState::Edit)
        Q_ItemDistribuicaoRede->post();
    GravandoPedido = true;
    // The destructor resets the flag on every way out, including the exception thrown by recusa.
    struct Fim {
        TF_DigitacaoPedidoDetalhe* w;
        ~Fim() { w->GravandoPedido = false; }
    } fim{this};
    validaPedidoMinimoEspecie();
    validaPedidoCliente();
    ValidaFecharAutomatico();
    // Asks only for an order that is still open and has no romaneio; those with one were handled
    // by the automatic closing just before. Answering no still saves the order, which then stays
    // open.
    if (registro().fieldByName("SEQUENCIAL_ROMANEIO").isNull() && registro().fieldByName("FECHADO").asInteger() == 0 &&
        ui::messageDlg("Fechar o pedido?", MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes) {
        GeraSuperLinkCartao();
        fecharPedido();
    }
    TF_DetailGrid5::B_GravaClick();
}

// Toggles between closing and reopening according to the caption, which fecharPedido and
// reabrirPedido swap when they succeed. Code that changes the caption text must therefore also
// change the comparisons in this method and in ValidaFecharAutomatico.
void TF_DigitacaoPedidoDetalhe::B_FecharPedidoClick() {
    data::Query& q = registro();
    if (B_FecharPedido->caption() != "&Fechar") {
        reabrirPedido();
    } else {
        if (q.fieldByName("DISTRIBUICAO_REDE").asInteger() == 1 && Q_ItemDistribuicaoRede->active() &&
            Q_ItemDistribuicaoRede->state() == data::DatasetState::Edit)
            Q_ItemDistribuicaoRede->post();
        FechandoPedido = true;
        struct Fim {
            TF_DigitacaoPedidoDetalhe* w;
            ~Fim() { w->FechandoPedido = false; }
        } fim{this};
        validaPedidoMinimoEspecie();
        GeraSuperLinkCartao();
        fecharPedido();
        // fecharPedido returns normally without closing when the record isn't being edited, so the
        // outcome is read from the field and not assumed.
        if (q.fieldByName("FECHADO").asInteger() == 1) {
            if (q.fieldByName("DISTRIBUICAO_REDE").asInteger() == 1) {
                atualizaSituacao();
                std::string s = q.fieldByName("SITUACAO_PED").asString();
                if (s == "Pendente")
                    ui::messageDlg("Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado, sendo que no "
                                   "momento da aprovação a distribuição será gerada automativamente!",
                                   MsgType::Warning, ui::Buttons_OK);
                else if (s == "Cancelado")
                    ui::messageDlg("Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será cancelado.",
                                   MsgType::Information, ui::Buttons_OK);
            }
            if (isModal()) close();
        }
    }
    atualizaPainelMixProduto();
    abreItens();
    // Depends on the caption already swapped above, so it can't move ahead of the closing or
    // reopening.
    btnLiberarPrecoVenda->setEnabled(B_FecharPedido->caption() == "&Fechar" && q.fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull());
    atualizaSituacao();
    dblkModalidadeFreteCloseUp();
    // Comes after atualizaSituacao, whose control pass may have enabled the whole window again.
    if (FEdicaoDoRomaneio) B_Novo->setEnabled(false);
}

// Saves the record, checks it, closes it in the database and then brings the record into line. A
// refusal after the first save leaves the order stored but still open.
void TF_DigitacaoPedidoDetalhe::fecharPedido() {
    data::Query& q = registro();
    if (Q_ItemDistribuicaoRede->active() && Q_ItemDistribuicaoRede->state() == data::DatasetState::Edit)
        Q_ItemDistribuicaoRede->post();
    if (editando()) {
        if (!CheckBox1->checked()) q.fieldByName("DATA_ENTREGA").clear();
        // The database block further down validates the stored rows, so edits held only in the
        // record would escape it without this save.
        gravaRegistro();
        if (tabRemessaContaOrdem->tabVisible() && q.fieldByName("CODIGO_CLIENTE_REMESSA").asFloat() <= 0)
            recusa("Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. Por favor verifique.",
                   MsgType::Warning);
        if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) abreItens();
        if (Q_Item_Pedido->isEmpty()) recusa("Atenção! É Necessário informar os itens do pedido.", MsgType::Warning);
        const bool mix = lista().vExibirQtdeNegociadaMixProduto;
        // The tiny tolerance below absorbs floating-point noise: 100 planned against 99.5 is
        // refused, while a difference of 1e-12 passes.
        const double totalItens = Q_Item_Pedido->fieldByName("TOTAL_QUANTIDADE_ITEM").asFloat();
        // the items must reach the negotiated quantity; it is rounded only once the order closes
        if (mix && q.fieldByName("QUANTIDADE_PREVISTA").asFloat() > totalItens + 1e-9)
            recusa("Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! Ajuste a Quantidade Prevista "
                   "para realizar o Fechamento do Pedido!",
                   MsgType::Error);
        // A non-null error text raises before the UPDATE, so neither the closing nor the
        // distribution takes place. Otherwise both are committed together inside the block, and a
        // failure in the later steps of this method can't roll them back.
        consulta::executa({"/*PRG#270*/ DECLARE",
                           "  V_ERRO VARCHAR2(4000);",
                           "BEGIN",
                           "  V_ERRO := KALDO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(:SEQUENCIAL_PEDIDO);",
                           "  IF V_ERRO IS NOT NULL THEN",
                           "    RAISE_APPLICATION_ERROR(-20001, V_ERRO);",
                           "  END IF;",
                           "  UPDATE KALDO_VEN.PEDIDO SET FECHADO = 1, REVALIDAR_PEDIDO = 0",
                           "   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;",
                           "  KALDO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(:SEQUENCIAL_PEDIDO);",
                           "  COMMIT;",
                           "END;"},
                          {{"SEQUENCIAL_PEDIDO", q.fieldValue("SEQUENCIAL_PEDIDO")}});
        // The order has just been validated and REVALIDAR_PEDIDO set to 0, so the request left by
        // an earlier reabrirPedido is withdrawn before the next save.
        revalidarNaGravacao_ = false;
        if (mix) q.fieldByName("QUANTIDADE_PREVISTA").setFloat(orders::quantidadePrevistaFechada(totalItens));
        gravaRegistro();
        q.fieldByName("FECHADO").setInteger(1);
        btnCalcular->setEnabled(false);
        B_FecharPedido->setCaption("&Reabrir");
    }
    exibeMensagem = false;
}

// All refusals come before the first write, so a refused order remains closed and unchanged.
// Outside edit mode the call has no effect.
void TF_DigitacaoPedidoDetalhe::reabrirPedido() {
    if (!editando()) return;
    data::Query& q = registro();
    Value pedido = q.fieldValue("SEQUENCIAL_PEDIDO");
    if (data::valueAsInteger(U_KALDO::RetornaCampo("KALDO_RH.FUNCIONARIO", "NVL(PERMITE_REABRIR_PEDIDO, 0)", "USERNAME", "",
                                                   Value(U_KALDO::UsuarioAtual()))) != 1)
        recusa("Atenção! Usuário sem permissão para Reabrir pedido. Verifique!", MsgType::Warning);
    if (q.fieldByName("TIPO_ESPECIE_COBRANCA").asString() == "CT" && !q.fieldByName("CARTAO_SITUACAO").isNull())
        recusa("Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento por meio de "
               "Cartão de Crédito, porque já foi enviado Requisição de Pré-Autorização para a Operadora do Cartão!",
               MsgType::Error);
    const std::string numero = q.fieldByName("NUMERO_PEDIDO").asString();
    if (!consulta::abre({"SELECT 1 FROM KALDO_PCP.ORDEM_TRANSFERENCIA WHERE TRANSF_SEQUENCIAL_PEDIDO = :P"}, {{"P", pedido}})
             ->isEmpty())
        recusa("Operação não permitida! O Pedido " + numero + " é proveniente de uma transferência e não pode ser alterado "
               "nesta tela.",
               MsgType::Error);
    // Both the plate and the seal number must be filled to block reopening; a romaneio with only a
    // plate still allows it.
    if (!consulta::abre({"SELECT 1 FROM KALDO_VEN.PEDIDO P JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
                         " WHERE P.SEQUENCIAL_PEDIDO = :P AND R.PLACA_VEICULO IS NOT NULL AND R.NUMERO_LACRE IS NOT NULL"},
                        {{"P", pedido}})
             ->isEmpty())
        recusa("Operação não permitida! O Pedido " + numero + " já teve seu romaneio encerrado ao receber o lacre.",
               MsgType::Error);
    const bool distribuicaoGerada = possuiPedidosDistribuidos();
    if (distribuicaoGerada) {
        // With distributed orders present, reopening also reverses the cancellation and undoes the
        // distribution. One commit covers both, so the parent isn't left open with its
        // distribution still in force.
        consulta::executa({"/*PRG#270*/ BEGIN",
                           "  UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'A', DATA_CANCELAMENTO = NULL,",
                           "         SEQUENCIAL_MOTIVO_CANCELAMENTO = NULL, FECHADO = 0",
                           "   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;",
                           "  KALDO_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE(:SEQUENCIAL_PEDIDO);",
                           "  COMMIT;",
                           "END;"},
                          {{"SEQUENCIAL_PEDIDO", pedido}});
        q.fieldByName("FECHADO").setInteger(0);
    } else {
        consulta::executa({"/*PRG#270*/ BEGIN",
                           "  UPDATE KALDO_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;",
                           "  COMMIT;",
                           "END;"},
                          {{"SEQUENCIAL_PEDIDO", pedido}});
        q.fieldByName("FECHADO").setInteger(0);
        // An order with an origin gets back only its delivery date panel; the rest of the window
        // stays as the closed state left it.
        if (q.fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull()) U_KALDO::HabilitaControles(*this, true);
        else U_KALDO::HabilitaControles(*pnlDataEntrega, true);
        // Stored with the next save, so nothing stays held while the clerk edits the order.
        revalidarNaGravacao_ = true;
        editaRegistro();
    }
    btnCalcular->setEnabled(false);
    B_FecharPedido->setCaption("&Fechar");
    exibeMensagem = true;
}

// Decides whether the window may close. When there is no active table it returns early and
// canClose keeps the value the caller passed in.
void TF_DigitacaoPedidoDetalhe::FormCloseQuery(bool& canClose) {
    sair = true;
    GravandoPedido = true;
    struct Fim {
        TF_DigitacaoPedidoDetalhe* w;
        ~Fim() { w->GravandoPedido = false; }
    } fim{this};
    if (!MainTable || MainTable->state() == data::DatasetState::Inactive) return;
    // A closed order skips the validations, and the answer is whatever permiteFechar last held.
    if (registro().fieldByName("FECHADO").asInteger() == 1) {
        canClose = permiteFechar;
        return;
    }
    // Only rtl::Abort becomes a refusal to close; any other exception goes on to the caller with
    // canClose unchanged.
    try {
        validaPedidoMinimoEspecie();
        validaPedidoCliente();
        canClose = true;
    } catch (const rtl::Abort&) {
        canClose = false;
    }
}
