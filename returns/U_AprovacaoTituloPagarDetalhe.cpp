/*
 * Builds a read-only window over four queries and fills them each time it is shown. FormShow loads
 * the title first, because the order key found there feeds the item and commission queries, unless
 * the history mode supplies the order itself. The two buttons open the title and the order in
 * windows of their own, which are created for the call and released after it. The caller's fields
 * must therefore be set before the window is shown, and titulo_historico decides which of them are
 * read.
 */
#include "returns/U_AprovacaoTituloPagarDetalhe.h"

#include <tuple>

#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "returns/U_DevolucaoDigitacaoPedido.h"
#include "returns/U_DevolucaoMercadoriaAssistente.h"

using data::Value;

namespace {

const char* const kValor = "##,###,##0.00";

// Called from the afterOpen handlers, so the format is put on the fields of the result just
// opened. A name the result does not contain is passed over, which also means that a misspelt
// column shows up as an unformatted number and not as an error.
void formata(data::Dataset& q, std::initializer_list<const char*> campos) {
    for (const char* c : campos)
        if (data::Field* f = q.findField(c)) f->setDisplayFormat(kValor);
}

// Puts a caption with its bound value 16 below it. With topo 4 the caption takes 4 to 20 and the
// value 20 to 38, which fits the 44-high header and footer panels.
ui::DbLabel* campo(ui::Component& dono, ui::Control* pai, const char* legenda, const char* nome,
                   data::DataSource* ds, const char* coluna, int esquerda, int topo, int largura) {
    dono.create<ui::Label>(std::string("Label_") + nome, pai, legenda)->setBounds(esquerda, topo, largura, 16);
    auto* l = dono.create<ui::DbLabel>(nome, pai);
    l->setDataSource(ds);
    l->setDataField(coluna);
    l->setBounds(esquerda, topo + 16, largura, 18);
    return l;
}

} // namespace

TF_AprovacaoTituloPagarDetalhe::TF_AprovacaoTituloPagarDetalhe(ui::Component* owner) : TF_Consult_Form(owner) {
    setCaption("Detalhes da Devolução");
    setWidth(760);
    setHeight(480);
    b_detalhe->setCaption("&Título Receber");
    b_detalhe->setWidth(100);
    b_imprime->setCaption("&Pedido");

    // The relationship rows are reduced to distinct title and order pairs, so several rows for the
    // same pair do not repeat the title. The outer joins keep a title that has no order: its row
    // still comes back, with the order, agent and invoice columns empty.
    Q_Detalhes = create<data::Query>("Q_Detalhes");
    Q_Detalhes->sql = {
        "/* PRG #5123 */ SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, R.SEQUENCIAL_PEDIDO,",
        "       LPAD(P.CODIGO_REPRESENTANTE, 8, '0') || ' - ' || REP.RAZAO_SOCIAL REPRESENTANTE,",
        "       SUBSTR(KALDO_VEN.NOTAS_PEDIDO(R.SEQUENCIAL_PEDIDO), 1, 100) NOTA_SAIDA",
        "  FROM KALDO_FIN.TITULO_RECEBER T",
        "  LEFT JOIN (SELECT DISTINCT SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO",
        "               FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER) R",
        "         ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER",
        "  LEFT JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO",
        "  LEFT JOIN KALDO_FIN.REPRESENTANTE REP ON REP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
        " WHERE T.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber"};
    Q_Instrucao = create<data::Query>("Q_Instrucao");
    Q_Instrucao->sql = {
        "/* PRG #5123 */ SELECT I.DATA, I.CODIGO_INSTRUCAO_COBRANCA, C.DESCRICAO, I.USUARIO, I.COMPLEMENTO,",
        "       I.USUARIO_CRIACAO USERNAME, I.SEQUENCIAL_REMESSA, I.SEQUENCIAL_RETORNO,",
        "       SUBSTR(I.OBSERVACAO, 1, 250) OBSERVACAO_MOSTRAR, I.OBSERVACAO",
        "  FROM KALDO_FIN.INSTRUCAO_TITULO I",
        "  JOIN KALDO_FIN.INSTRUCAO_COBRANCA C ON C.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA",
        " WHERE I.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER",
        " ORDER BY I.DATA"};
    // Lists just the items with a discount other than zero; a null discount counts as zero. The
    // quoted aliases are the field names that the grid columns and formata look up, so an alias
    // and its uses must change together.
    Q_Comissao = create<data::Query>("Q_Comissao");
    Q_Comissao->sql = {
        "/* PRG #5123 */ SELECT PR.CODIGO_PRODUTO || ' - ' || PR.DESCRICAO \"Produto\",",
        "       I.QUANTIDADE_DEVOLVIDA \"Qtd Devolvida\", I.DESCONTO \"Desconto\",",
        "       (SELECT SUM(X.DESCONTO) FROM KALDO_VEN.ITEM_PEDIDO X",
        "         WHERE X.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO AND NVL(X.DESCONTO, 0) <> 0) DESCONTO_TOTAL,",
        "       M.DESCRICAO \"Motivo\",",
        // the order's agent's debit row (its latest, should there be more than one)
        "       NVL((SELECT CC.VALOR FROM KALDO_FIN.CONTA_CORRENTE_AGENTE CC",
        "             WHERE CC.ID_CONTA_CORRENTE_AGENTE = (SELECT MAX(C2.ID_CONTA_CORRENTE_AGENTE)",
        "                      FROM KALDO_FIN.CONTA_CORRENTE_AGENTE C2",
        "                      LEFT JOIN KALDO_FIN.ESPECIE_COMISSAO E ON E.ID_ESPECIE_COMISSAO = C2.ID_ESPECIE_COMISSAO",
        "                     WHERE C2.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
        "                       AND C2.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE AND NVL(E.OPERACAO, 'D') = 'D')), 0)",
        "         \"Desc. Comissão\",",
        "       DECODE(I.TIPO_DEVOLUCAO, 'D', 'Devolução', 'B', 'Bonificação', 'Q', 'Quebra de Peso',",
        "              'R', 'Refaturamento') \"tipo_devolução\"",
        "  FROM KALDO_VEN.ITEM_PEDIDO I",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "  LEFT JOIN KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA M ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = I.CODIGO_MOTIVO_DEVOLUCAO",
        " WHERE I.SEQUENCIAL_PEDIDO = :sequencial_pedido AND NVL(I.DESCONTO, 0) <> 0",
        " ORDER BY PR.CODIGO_PRODUTO"};
    // The three totals are subqueries repeated on each row, so the footer labels can read them
    // from whichever row is current. A null TIPO_LIBERACAO counts as a credit: commissions of 100
    // marked 'C', 50 unmarked and 30 marked 'D' give VALOR_COMISSAO 150 and EXTORNO_COMISSAO 30.
    Q_ContaCorrente = create<data::Query>("Q_ContaCorrente");
    Q_ContaCorrente->sql = {
        "/* PRG #5123 */ SELECT C.ID_CONTA_CORRENTE_AGENTE, C.CODIGO_REPRESENTANTE, C.SEQUENCIAL_PEDIDO,",
        "       C.ID_ESPECIE_COMISSAO, C.DATA_CRIACAO, C.DATA, C.DOCUMENTO, C.TITULO_LIBERACAO, C.VALOR_BASE,",
        "       C.VALOR, C.ALIQUOTA_COMISSAO, C.USUARIO, C.DATA_LIBERACAO, C.TIPO_LIBERACAO, DECODE(C.TIPO_LIBERACAO, 'D', 'D', 'C') TIPO,",
        "       (SELECT NVL(SUM(X.VALOR_BASE), 0) FROM KALDO_FIN.CONTA_CORRENTE_AGENTE X",
        "         WHERE X.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO AND NVL(X.TIPO_LIBERACAO, 'C') <> 'D') VALOR_PEDIDO,",
        "       (SELECT NVL(SUM(X.VALOR), 0) FROM KALDO_FIN.CONTA_CORRENTE_AGENTE X",
        "         WHERE X.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO AND NVL(X.TIPO_LIBERACAO, 'C') <> 'D') VALOR_COMISSAO,",
        "       (SELECT NVL(SUM(X.VALOR), 0) FROM KALDO_FIN.CONTA_CORRENTE_AGENTE X",
        "         WHERE X.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO AND X.TIPO_LIBERACAO = 'D') EXTORNO_COMISSAO",
        "  FROM KALDO_FIN.CONTA_CORRENTE_AGENTE C",
        " WHERE C.SEQUENCIAL_PEDIDO = :sequencial_pedido",
        " ORDER BY C.DATA_CRIACAO"};
    Q_Comissao->afterOpen = [](data::Dataset& q) { formata(q, {"Qtd Devolvida", "Desconto", "Desc. Comissão"}); };
    Q_ContaCorrente->afterOpen = [](data::Dataset& q) {
        formata(q, {"VALOR", "VALOR_BASE", "ALIQUOTA_COMISSAO", "VALOR_PEDIDO", "VALOR_COMISSAO", "EXTORNO_COMISSAO"});
    };
    DS_Detalhes = create<data::DataSource>("DS_Detalhes", Q_Detalhes);
    DS_Instrucao = create<data::DataSource>("DS_Instrucao", Q_Instrucao);
    DS_Comissao = create<data::DataSource>("DS_Comissao", Q_Comissao);
    DS_ContaCorrente = create<data::DataSource>("DS_ContaCorrente", Q_ContaCorrente);

    auto* cabecalho = create<ui::Panel>("Panel1", this);
    cabecalho->setAlign(ui::Align::Top);
    cabecalho->setHeight(44);
    campo(*this, cabecalho, "Pedido", "DBText1", DS_Detalhes, "SEQUENCIAL_PEDIDO", 8, 4, 90);
    campo(*this, cabecalho, "Nota Fiscal", "DBText2", DS_Detalhes, "NOTA_SAIDA", 104, 4, 200);
    campo(*this, cabecalho, "Título", "DBText3", DS_Detalhes, "NUMERO_TITULO", 310, 4, 120);
    campo(*this, cabecalho, "Agente", "DBText4", DS_Detalhes, "REPRESENTANTE", 436, 4, 300);
    auto* rodape = create<ui::Panel>("Panel2", this);
    rodape->setAlign(ui::Align::Bottom);
    rodape->setHeight(44);
    campo(*this, rodape, "Total Valor Base", "DBText5", DS_ContaCorrente, "VALOR_PEDIDO", 8, 4, 140);
    campo(*this, rodape, "Comissão", "DBText6", DS_ContaCorrente, "VALOR_COMISSAO", 156, 4, 140);
    campo(*this, rodape, "Extorno Comissão", "DBText7", DS_ContaCorrente, "EXTORNO_COMISSAO", 304, 4, 140);

    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);
    auto aba = [this](const char* nome, const char* legenda) {
        auto* t = create<ui::TabSheet>(nome, PageControl1, legenda);
        return t;
    };
    // Makes a read-only grid that fills its tab. Each column is given as field name, caption and
    // width, and the field name has to match the query's alias exactly as written there.
    auto grade = [this](const char* nome, ui::TabSheet* t, data::DataSource* ds,
                        std::initializer_list<std::tuple<const char*, const char*, int>> colunas) {
        auto* g = create<ui::Grid>(nome, t);
        g->setAlign(ui::Align::Client);
        g->setDataSource(ds);
        g->setReadOnly(true);
        for (auto [c, legenda, largura] : colunas) g->addColumn(c, legenda)->width = largura;
        return g;
    };
    tsInstrucoes = aba("tsInstrucoes", "Instruções");
    grdInstrucao = grade("grdInstrucao", tsInstrucoes, DS_Instrucao,
                         {{"DATA", "Data", 80}, {"USERNAME", "Usuário", 90}, {"DESCRICAO", "Descrição", 180},
                          {"COMPLEMENTO", "Complemento", 90}, {"OBSERVACAO_MOSTRAR", "Observação", 260}});
    tsItens = aba("tsItens", "Itens Devolvidos");
    grdItens = grade("grdItens", tsItens, DS_Comissao,
                     {{"Produto", "Produto", 230}, {"Qtd Devolvida", "Qtde Devolvida", 100}, {"Desconto", "Desconto", 90},
                      {"Motivo", "Motivo", 180}, {"tipo_devolução", "Tipo", 110}});
    tsContaCorrente = aba("tsContaCorrente", "Conta Corrente");
    grdContaCorrente = grade("grdContaCorrente", tsContaCorrente, DS_ContaCorrente,
                             {{"TIPO", "Tipo", 40}, {"DATA_CRIACAO", "Data Criação", 90}, {"USUARIO", "Usuário", 80},
                              {"DATA_LIBERACAO", "Liberação", 80}, {"DOCUMENTO", "Documento", 100},
                              {"VALOR", "Comissão", 90}, {"VALOR_BASE", "Valor Base", 100},
                              {"ALIQUOTA_COMISSAO", "Alíquota", 70}});

    auto* menu = create<ui::Menu>("PopupMenu1");
    TituloReceber1 = menu->addItem("TituloReceber1", "Título Receber", ui::shortCut('T', ui::ssCtrl));
    // Goes through the button, so the menu, its Ctrl+T shortcut and the button share the one
    // handler assigned below.
    TituloReceber1->onClick = [this] { b_detalhe->click(); };
    Pedido1 = menu->addItem("Pedido1", "Pedido", ui::shortCut('P', ui::ssCtrl));   // no action
    setPopupMenu(menu);

    b_detalhe->onClick = [this] { b_detalheClick(); };
    b_imprime->onClick = [this] { b_imprimeClick(); };
    onShow = [this] { FormShow(); };
    created();
}

// Reloads everything on each showing. Q_Detalhes has to be open before the lines below, since
// outside the history mode the title and order keys are taken from its current row; a title tied
// to several orders is therefore shown with the items and account of that row's order.
void TF_AprovacaoTituloPagarDetalhe::FormShow() {
    Q_Detalhes->close();
    Q_Detalhes->paramByName("sequencial_titulo_receber").setValue(sequencial_titulo_receber);
    Q_Detalhes->open();
    Q_Instrucao->close();
    Q_Instrucao->paramByName("SEQUENCIAL_TITULO_RECEBER")
        .setValue(titulo_historico ? sequencial_titulo_receber : Q_Detalhes->fieldByName("SEQUENCIAL_TITULO_RECEBER").value());
    Q_Instrucao->open();
    const Value pedido = titulo_historico ? pedido_historico : Q_Detalhes->fieldByName("SEQUENCIAL_PEDIDO").value();
    // Both queries take the same order key under the same parameter name, and each is closed
    // before the new value is bound so that open runs it again.
    for (data::Query* q : {Q_Comissao, Q_ContaCorrente}) {
        q->close();
        q->paramByName("sequencial_pedido").setValue(pedido);
        q->open();
    }
    PageControl1->setActivePage(tsInstrucoes);
    // In the history mode the replacement-order window is already the opener, so the button that
    // would open the order is switched off.
    b_imprime->setEnabled(!titulo_historico);
}

void AbreTituloReceberPedido(ui::Component* dono, const Value& empresa, const Value& titulo) {
    ui::Released<TF_Titulo_Receber_Novo> lista(new TF_Titulo_Receber_Novo(dono));
    data::Query& q = *lista->Q_Titulo_Receber;
    q.close();
    q.paramByName("EMPRESA").setValue(empresa);
    q.paramByName("CHAVE").setValue(titulo);
    // The query takes three state flags besides company and key; all three are set to "S", so none
    // of them is left without a value when it opens.
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.paramByName(p).setString("S");
    q.open();
    TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Titulo_Receber_Novo_Detalhe;
    // The whole detail window is disabled first and its exit button enabled again afterwards; in
    // the other order the user could not leave by that button. The menu items, the instalment
    // button and the radio group are then dealt with one by one.
    U_KALDO::HabilitaControles(d, false);
    d.B_Sair->setEnabled(true);
    d.Novo1->visible = false;
    d.Grava1->visible = false;
    d.b_parcela->setVisible(false);
    d.AdrockDBRadioGroup1->setReadOnly(true);
    // Comes last because the query must stand on the title and the locks must be in place before
    // the button's handler runs.
    lista->B_Altera->click();
}

// The history mode uses the current company and the title the caller gave. The approval mode uses
// the approval window's company and the title found by Q_Detalhes, and afterwards calls
// reativaAprovacao.
void TF_AprovacaoTituloPagarDetalhe::b_detalheClick() {
    if (titulo_historico) return AbreTituloReceberPedido(this, U_KALDO::CurrentCompany(), sequencial_titulo_receber);
    try {
        AbreTituloReceberPedido(this, empresa_aprovacao, Q_Detalhes->fieldByName("SEQUENCIAL_TITULO_RECEBER").value());
    } catch (...) {
        // The callback runs on failure as well as on success, so the caller's refresh does not
        // stay off after an error, and the error still passes on. An empty callback is skipped.
        if (reativaAprovacao) reativaAprovacao();
        throw;
    }
    if (reativaAprovacao) reativaAprovacao();
}

// The order in the replacement-order window, read-only, on a wizard's order record that is never shown.
void TF_AprovacaoTituloPagarDetalhe::b_imprimeClick() {
    // The wizard is made just for its RegistroPedido, which the order window holds by reference.
    // It has to live until Consulta returns, and is released at the end of this method.
    ui::Released<TF_DevolucaoMercadoriaAssistente> assistente(new TF_DevolucaoMercadoriaAssistente(this));
    TF_DevolucaoDigitacaoPedido::Consulta(this, *assistente->RegistroPedido,
                                          Q_Detalhes->fieldByName("SEQUENCIAL_PEDIDO").value());
}
