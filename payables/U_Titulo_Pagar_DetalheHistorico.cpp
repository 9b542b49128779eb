// The title editor's read-only tabs: payment history with its totals per currency and its
// report, the purchase invoices the title pays (or the advance's balance), cancelled
// electronic payments, conversion, advances used, cancelled settlements and approvals.
#include "framework/bases/U_Preview.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "payables/DetalheComum.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

using namespace pagar::detalhe;
using data::Value;
using U_KALDO::detail::abre;

namespace {

// A read-only grid over a data source with captioned columns.
ui::Grid* grade(ui::Component* dono, ui::Control* pai, const char* nome, data::DataSource* ds,
                std::initializer_list<std::pair<const char*, const char*>> colunas) {
    // The component is created under dono but placed inside pai, so the form can own a grid that
    // sits in a tab or group box. Client alignment gives the grid the space that the top and
    // bottom panels leave. Each pair is field name, then caption, and the columns are added in
    // list order. Fields that get no column can still be read while a row is drawn, as the ESTORNO
    // flag of the payment history is.
    auto* g = dono->create<ui::Grid>(nome, pai);
    g->setAlign(ui::Align::Client);
    g->setDataSource(ds);
    g->setReadOnly(true);
    for (auto [c, t] : colunas) g->addColumn(c, t);
    return g;
}

// Display formats are applied through afterOpen, to the fields the query has once it is open. The
// assignment replaces any handler the query already has, so a query that needs other work on
// opening must set its formats in its own handler, as Q_Baixa and Q_NotaEntrada do. The names are
// copied into a vector because an initializer list does not outlive the call, whereas mascara is
// kept as a bare pointer and must be a literal or something that lives as long as the query.
void formato(data::Query* q, std::initializer_list<const char*> campos, const char* mascara) {
    q->afterOpen = [campos = std::vector<const char*>(campos), mascara](data::Dataset& d) {
        // A name the result set lacks is passed over, so a column can be dropped from the SQL
        // without breaking the opening of the query.
        for (const char* c : campos)
            if (data::Field* f = d.findField(c)) f->setDisplayFormat(mascara);
    };
}

// The columns shared by the settlement branches of the payment history.
const char* kValoresBaixa = "NVL({P}.ACRESCIMO1, 0) + NVL({P}.ACRESCIMO2, 0) ACRESCIMOS,"
                            " NVL({P}.DESCONTO1, 0) + NVL({P}.DESCONTO2, 0) DESCONTOS, {P}.VALOR_LIQUIDO, {P}.VALOR_BRUTO,"
                            " TP.DESCONTO_DIARIO, {P}.CODIGO_TIPO_BAIXA";

// Fills the shared column list with the alias of one branch: valores("F") turns {P}.VALOR_LIQUIDO
// into F.VALOR_LIQUIDO. TP is left as it stands, so each branch that uses the result must also
// join TITULO_PAGAR under the alias TP.
std::string valores(const std::string& alias) {
    std::string s = kValoresBaixa;
    // Each pass searches from the start again and replaces the three characters of {P}, until none
    // is left. The alias must therefore not contain {P} itself, or the loop would never end.
    for (size_t p; (p = s.find("{P}")) != std::string::npos;) s.replace(p, 3, alias);
    return s;
}

} // namespace

// Builds the tab from the data outwards: queries and data sources first, then the grid, then the
// totals panel bound to them, and the event handlers at the end. Nothing is opened here. The
// totals also bind to lista_.DS_TituloPagar, so the list must already have that data source when
// this runs.
void TF_Titulo_Pagar_Detalhe::CriaAbaHistorico() {
    TabSheet3 = create<ui::TabSheet>("TabSheet3", PageControl1, "Histórico Pagamento");
    Q_Baixa = create<data::Query>("Q_Baixa", "Data_Base");
    // Shared by the three branches that reach a bank movement, which must supply the aliases MB
    // and CB. Both are outer joined, so the NVL calls cover a payment without a movement: its
    // account columns come out as 0 and its document as (0) 0. CONCILIADO is an asterisk when the
    // movement's SITUACAO is C and null otherwise. The text ends in a comma because the currency
    // symbol and rate follow it.
    const std::string bancoMovimento =
        " NVL(CB.CODIGO_BANCO, 0) CODIGO_BANCO, NVL(CB.CODIGO_AGENCIA, '0') CODIGO_AGENCIA,"
        " NVL(CB.NUMERO_CONTA, '0') NUMERO_CONTA,"
        " '(' || NVL(MB.ESPECIE, '0') || ') ' || NVL(MB.DOCUMENTO, '0') DOCUMENTO_MOV,"
        " DECODE(MB.SITUACAO, 'C', '*', NULL) CONCILIADO,";
    // Stands in for the bank columns in the two invoice payment branches, where no movement is
    // joined. UNION ALL matches columns by position, so this text must keep the order and types of
    // bancoMovimento, and it goes on to supply CIFRA and VALOR_COTACAO too. The symbol is that of
    // foreign currency 1 when the title is in it, and the national one for any other index.
    const std::string fatura = [] {
        return std::string(
            " 0 CODIGO_BANCO, NULL CODIGO_AGENCIA, '0' NUMERO_CONTA,"
            " '(' || E.CODIGO_ESPECIE || ') ' || TP.NUMERO_TITULO DOCUMENTO_MOV, NULL CONCILIADO,"
            " (SELECT I.CIFRA FROM KALDO_FIN.INDICE I, KALDO.CONFIG_KALDO K WHERE I.CODIGO_INDICE = DECODE(TP.CODIGO_INDICE,"
            " K.MOEDA_ESTRANGEIRA1, K.MOEDA_ESTRANGEIRA1, K.MOEDA_NACIONAL) AND ROWNUM = 1) CIFRA, 0 VALOR_COTACAO,");
    }();
    // the return note whose abatement points to the invoice payment
    const std::string devolucao =
        "       (SELECT '(DEV-NF: ' || MIN(ND.NUMERO_NOTA_SAIDA) || ')' FROM KALDO_MAT.NOTA_DEVOLUCAO ND"
        " JOIN KALDO_MAT.NOTA_DEVOLUCAO_ABATIMENTO NA ON NA.SEQUENCIAL_NOTA_DEVOLUCAO = ND.SEQUENCIAL_NOTA_DEVOLUCAO"
        " WHERE NA.ID_PAGAMENTO_FATURA = F.ID_PAGAMENTO_FATURA HAVING COUNT(*) > 0)";
    // Five branches joined by UNION ALL, whose names come from the first, so a column added to one
    // must be added to all in the same place. ESTORNO is 1 in the last branch alone. The HAVING in
    // devolucao gives no row, hence null, when there is no return note, and the outer NVL then
    // shows DOCUMENTO_MOV. VALOR_ABERTO belongs to the title and repeats on each row. For a
    // foreign title worth 1000 with 400 settled and an index of 5, it is (1000 - 400) * 5 = 3000.
    Q_Baixa->sql = {
        "/*PRG #4044*/ SELECT X.*, NVL(X.DOCUMENTO_DEVOLUCAO, X.DOCUMENTO_MOV) DOCUMENTO,",
        "       CASE WHEN T.CODIGO_INDICE <> (SELECT MAX(K.MOEDA_NACIONAL) FROM KALDO.CONFIG_KALDO K)",
        "            THEN (T.VALOR - ROUND(KALDO_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE,",
        "                  T.CODIGO_INDICE), 2)) * KALDO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE)",
        "            ELSE KALDO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(:sequencial) END VALOR_ABERTO",
        "  FROM (",
        // settlements
        "SELECT 0 ESTORNO, 'Aprovado' SITUACAO, PAGAMENTO_TITULO.DATA, PAGAMENTO_TITULO.USUARIO, PAGAMENTO_TITULO.DATA_CRIACAO," +
            bancoMovimento + " I.CIFRA, PAGAMENTO_TITULO.VALOR_COTACAO, PAGAMENTO_TITULO.OBSERVACAO, " +
            valores("PAGAMENTO_TITULO") + ", NULL DOCUMENTO_DEVOLUCAO",
        "  FROM KALDO_FIN.PAGAMENTO_TITULO PAGAMENTO_TITULO",
        "  JOIN KALDO_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = PAGAMENTO_TITULO.SEQUENCIAL_TITULO_PAGAR",
        "  LEFT JOIN KALDO_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = PAGAMENTO_TITULO.SEQUENCIAL_MOVIMENTO_BANCARIO",
        "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE CB ON CB.SEQUENCIAL_CONTA_CORRENTE = MB.SEQUENCIAL_CONTA_CORRENTE",
        "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = PAGAMENTO_TITULO.MOEDA_PAGAMENTO",
        " WHERE PAGAMENTO_TITULO.SEQUENCIAL_TITULO_PAGAR = :sequencial /*FILTRO*/",
        "UNION ALL",
        // payments through invoices
        "SELECT 0, 'Aprovado', F.DATA, F.USUARIO, F.DATA_CRIACAO," + fatura + " F.OBSERVACAO, " + valores("F") + ",",
        devolucao,
        "  FROM KALDO_FIN.PAGAMENTO_FATURA F",
        "  JOIN KALDO_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR",
        "  JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = TP.SEQUENCIAL_ESPECIE_TITULO",
        " WHERE F.SEQUENCIAL_TITULO_PAGAR = :sequencial",
        "UNION ALL",
        // invoice payments waiting for approval
        "SELECT 0, 'Aguardando Aprovação', F.DATA, F.USUARIO, F.DATA_CRIACAO," + fatura + " F.OBSERVACAO, " + valores("F") + ",",
        devolucao,
        "  FROM KALDO_GER.PAGAMENTO_FATURA_WF F",
        "  JOIN KALDO_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR",
        "  JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = TP.SEQUENCIAL_ESPECIE_TITULO",
        " WHERE F.SEQUENCIAL_TITULO_PAGAR = :sequencial AND F.SITUACAO = 'P'",
        "UNION ALL",
        // the reversed movements, and the reversals
        "SELECT 0, 'Aprovado', MB.DATA, MB.USUARIO_CRIACAO, MB.DATA_CRIACAO," + bancoMovimento +
            " I.CIFRA, P.VALOR_COTACAO, NULL, " + valores("P") + ", NULL",
        "  FROM KALDO_FIN.ESTORNO_PAGAMENTO EP",
        "  JOIN KALDO_FIN.ESTORNO_PAGAMENTO_TITULO P ON P.ID_ESTORNO_PAGAMENTO = EP.ID_ESTORNO_PAGAMENTO",
        "  JOIN KALDO_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR",
        "  LEFT JOIN KALDO_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = EP.ID_MOVIMENTO_ESTORNADO",
        "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE CB ON CB.SEQUENCIAL_CONTA_CORRENTE = MB.SEQUENCIAL_CONTA_CORRENTE",
        "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = P.MOEDA_PAGAMENTO",
        " WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial",
        "UNION ALL",
        "SELECT 1, 'Aprovado', EP.DATA, EP.USUARIO_CRIACAO, EP.DATA_CRIACAO," + bancoMovimento +
            " I.CIFRA, P.VALOR_COTACAO, NULL, " + valores("P") + ", NULL",
        "  FROM KALDO_FIN.ESTORNO_PAGAMENTO EP",
        "  JOIN KALDO_FIN.ESTORNO_PAGAMENTO_TITULO P ON P.ID_ESTORNO_PAGAMENTO = EP.ID_ESTORNO_PAGAMENTO",
        "  JOIN KALDO_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR",
        "  LEFT JOIN KALDO_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = EP.ID_MOVIMENTO_GERADO",
        "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE CB ON CB.SEQUENCIAL_CONTA_CORRENTE = MB.SEQUENCIAL_CONTA_CORRENTE",
        "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = P.MOEDA_PAGAMENTO",
        " WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial",
        ") X, KALDO_FIN.TITULO_PAGAR T",
        " WHERE T.SEQUENCIAL_TITULO_PAGAR = :sequencial",
        " ORDER BY X.DATA, X.DATA_CRIACAO"};
    DSQ_Baixa = create<data::DataSource>("DSQ_Baixa", Q_Baixa);
    Q_ConfigKaldo = create<data::Query>("Q_ConfigKaldo", "Data_Base");
    // Deliberately stops after the equals sign: the caller adds the position and the closing
    // parenthesis, as in 1) or 2). Payments in a currency other than the national one are numbered
    // by bank movement key, and the subquery gives the currency of the one at that position, or
    // null when the title has no such payment.
    const char* moedaN = "(SELECT X.MOEDA_PAGAMENTO FROM (SELECT P.MOEDA_PAGAMENTO, ROW_NUMBER() OVER (ORDER BY"
                         " P.SEQUENCIAL_MOVIMENTO_BANCARIO) N FROM KALDO_FIN.PAGAMENTO_TITULO P"
                         " WHERE P.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND P.MOEDA_PAGAMENTO <>"
                         " (SELECT MAX(K2.MOEDA_NACIONAL) FROM KALDO.CONFIG_KALDO K2)) X WHERE X.N = ";
    // Returns the currency codes under the same names that Q_Resumo takes as parameters,
    // moeda_internacional1 and moeda_internacional2. A title paid wholly in national currency
    // gives null for both.
    Q_ConfigKaldo->sql = {"/*PRG #4044*/ SELECT C.CONTA_MOEDA_INTERNACIONAL,",
                          std::string("       ") + moedaN + "1) MOEDA_INTERNACIONAL1,",
                          std::string("       ") + moedaN + "2) MOEDA_INTERNACIONAL2",
                          "  FROM KALDO.CONFIG_KALDO C"};
    Q_Resumo = create<data::Query>("Q_Resumo", "Data_Base");
    // Each inner branch adds up net values by currency, one over direct payments and one over
    // invoice payments, and the outer query combines them. With CONTA_MOEDA_INTERNACIONAL at 0 the
    // configured foreign currency is preferred and the paid one is the fallback: VE1 = 0 and VI1 =
    // 250 gives 250. With another flag value VI1 is taken directly. There is no GROUP BY, so a
    // title without payments still gives one row of zeros. The joins to CONFIG_KALDO have no
    // condition and count on that table holding a single row, otherwise the sums would multiply.
    Q_Resumo->sql = {
        "/*PRG #4044*/ SELECT NVL(SUM(X.VN), 0) VALOR_LIQUIDADO_N,",
        "       CASE WHEN MAX(K.CONTA_MOEDA_INTERNACIONAL) = 0",
        "            THEN CASE WHEN NVL(SUM(X.VE1), 0) <> 0 THEN SUM(X.VE1) ELSE NVL(SUM(X.VI1), 0) END",
        "            ELSE NVL(SUM(X.VI1), 0) END VALOR_LIQUIDADO1_E,",
        "       CASE WHEN MAX(K.CONTA_MOEDA_INTERNACIONAL) = 0",
        "            THEN CASE WHEN NVL(SUM(X.VE2), 0) <> 0 THEN SUM(X.VE2) ELSE NVL(SUM(X.VI2), 0) END",
        "            ELSE NVL(SUM(X.VI2), 0) END VALOR_LIQUIDADO2_E",
        "  FROM (",
        "SELECT SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, 0) = NVL(C.MOEDA_NACIONAL, 0) THEN P.VALOR_LIQUIDO ELSE 0 END) VN,",
        "       SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, 0) = NVL(C.MOEDA_ESTRANGEIRA1, 0) THEN P.VALOR_LIQUIDO ELSE 0 END) VE1,",
        "       SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, 0) = NVL(C.MOEDA_ESTRANGEIRA2, 0) THEN P.VALOR_LIQUIDO ELSE 0 END) VE2,",
        "       SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, 0) = NVL(:moeda_internacional1, 0) THEN P.VALOR_LIQUIDO ELSE 0 END) VI1,",
        "       SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, 0) = NVL(:moeda_internacional2, 0) THEN P.VALOR_LIQUIDO ELSE 0 END) VI2",
        "  FROM KALDO_FIN.PAGAMENTO_TITULO P, KALDO.CONFIG_KALDO C WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial",
        "UNION ALL",
        "SELECT SUM(CASE WHEN NVL(T.CODIGO_INDICE, 0) <> NVL(C.MOEDA_ESTRANGEIRA1, 0) THEN F.VALOR_LIQUIDO ELSE 0 END),",
        "       SUM(CASE WHEN NVL(T.CODIGO_INDICE, 0) = NVL(C.MOEDA_ESTRANGEIRA1, 0) THEN F.VALOR_LIQUIDO ELSE 0 END),",
        "       SUM(CASE WHEN NVL(T.CODIGO_INDICE, 0) = NVL(C.MOEDA_ESTRANGEIRA2, 0) THEN F.VALOR_LIQUIDO ELSE 0 END),",
        "       SUM(CASE WHEN NVL(T.CODIGO_INDICE, 0) = NVL(:moeda_internacional1, 0) THEN F.VALOR_LIQUIDO ELSE 0 END),",
        "       SUM(CASE WHEN NVL(T.CODIGO_INDICE, 0) = NVL(:moeda_internacional2, 0) THEN F.VALOR_LIQUIDO ELSE 0 END)",
        "  FROM KALDO_FIN.PAGAMENTO_FATURA F",
        "  JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR,",
        "       KALDO.CONFIG_KALDO C WHERE F.SEQUENCIAL_TITULO_PAGAR = :sequencial",
        ") X, KALDO.CONFIG_KALDO K"};
    formato(Q_Resumo, {"VALOR_LIQUIDADO_N", "VALOR_LIQUIDADO1_E", "VALOR_LIQUIDADO2_E"}, ",0.00");
    DS_Resumo = create<data::DataSource>("DS_Resumo", Q_Resumo);

    auto* barra = create<ui::Panel>("PanelBaixaBotoes", TabSheet3);
    barra->setAlign(ui::Align::Top);
    b_imprimir = create<ui::Button>("b_imprimir", barra, "Im&prime");
    b_imprimir->setHint("Imprime Histórico Pagamento");
    b_imprimir->setShowHint(true);
    DBGrid1 = grade(this, TabSheet3, "DBGrid1", DSQ_Baixa,
                    {{"CONCILIADO", "Conc."},
                     {"DATA", "Data"},
                     {"CODIGO_TIPO_BAIXA", "Tipo"},
                     {"CIFRA", "Moeda"},
                     {"VALOR_BRUTO", "Bruto"},
                     {"ACRESCIMOS", "Acréscimos"},
                     {"DESCONTOS", "Descontos"},
                     {"VALOR_LIQUIDO", "Líquido"},
                     {"VALOR_COTACAO", "Cotação"},
                     {"CODIGO_BANCO", "Banco"},
                     {"CODIGO_AGENCIA", "Agência"},
                     {"NUMERO_CONTA", "Conta"},
                     {"SITUACAO", "Situação"},
                     {"DOCUMENTO", "Documento"},
                     {"OBSERVACAO", "Observações"},
                     {"USUARIO", "Usuário"},
                     {"DATA_CRIACAO", "Data Criação"}});
    PopupBaixa = create<ui::Menu>("PopupBaixa");
    MenuItem6 = PopupBaixa->addItem("MenuItem6", "Imprime");
    DBGrid1->setPopupMenu(PopupBaixa);
    // A selected row in the focused grid gets white text and returns early, so that the row colour
    // does not override it. Once the grid loses focus, the selected row goes back to its own
    // colour. Reversals are red and the rest black, matching the legend in the totals panel, so
    // the two must be changed together.
    DBGrid1->view()->onCustomDrawCell = [this](ui::CellDraw& c) {
        if (c.selected && DBGrid1->focused()) {
            c.fontColor = ui::clWhite;
            return;
        }
        c.fontColor = data::valueAsInteger(c.valueOf("ESTORNO")) == 1 ? ui::clRed : ui::clBlack;
    };

    // The totals: the legend and three columns side by side, each line at its height.
    Panel3 = create<ui::Panel>("Panel3", TabSheet3);
    Panel3->setAlign(ui::Align::Bottom);
    // Room for all the lines: the last one starts at 94 and is 13 high, ending at 107. MontaTotais
    // shrinks the panel when it hides currency lines.
    Panel3->setHeight(112);
    // The panels are docked to the left in the order they are created: legend, national currency,
    // rate, foreign currency. ExibePainelMoedas repeats these widths as fixed positions, so a
    // width changed here has to be changed there as well.
    auto coluna = [this](const char* nome, int largura, const char* titulo = "") {
        auto* p = create<ui::Panel>(nome, Panel3, titulo);
        p->setAlign(ui::Align::Left);
        p->setWidth(largura);
        return p;
    };
    // Gives each text the same height of 13, so controls that share a top value read as one line
    // across the separate panels. The tops used below are 23, 38, 53, 68, 81 and 94; the last
    // steps are 13 rather than 15, which leaves no gap between those lines.
    auto poe = [](ui::Control* c, int esquerda, int topo, int largura) {
        c->setBounds(esquerda, topo, largura, 13);
        return c;
    };
    auto rotulo = [&](const char* nome, ui::Panel* p, const char* texto, int topo) {
        auto* l = create<ui::Label>(nome, p, texto);
        poe(l, 8, topo, 110);
        return l;
    };
    data::DataSource* t = lista_.DS_TituloPagar;
    // Creates a value label bound through liga. The default left of 122 clears the captions, which
    // start at 8 and are 110 wide, so end at 118. The rate and foreign columns have no captions of
    // their own and pass a smaller left.
    auto valor = [&](const char* nome, ui::Panel* p, data::DataSource* ds, const char* campo, int topo, int esquerda = 122) {
        auto* v = liga(create<ui::DbLabel>(nome, p), ds, campo);
        poe(v, esquerda, topo, 110);
        return v;
    };
    pLegenda = coluna("pLegenda", 185);
    auto* legenda = rotulo("LabelLegenda", pLegenda, "Legenda", 23);
    legenda->setFontColor(ui::clNavy);
    rotulo("LabelLiquidacao", pLegenda, "Liquidação", 38)->setFontColor(ui::clBlack);
    auto* estorno = rotulo("LabelEstorno", pLegenda, "Estorno", 53);
    estorno->setFontColor(ui::clRed);
    estorno->setFontStyle(ui::fsBold);
    pMoedaNacional = coluna("pMoedaNacional", 608);
    lbMoedaNacional = create<ui::Label>("lbMoedaNacional", pMoedaNacional, "Moeda Nacional");
    poe(lbMoedaNacional, 8, 5, 210);
    rotulo("LabelOriginal", pMoedaNacional, "Original", 23);
    DBTextOriginal = valor("DBTextOriginal", pMoedaNacional, t, "VALOR_TITULO", 23);
    rotulo("LabelAtualizado", pMoedaNacional, "Atualizado", 38);
    DBTextAtualizado = valor("DBTextAtualizado", pMoedaNacional, t, "VALOR_ATUALIZADO", 38);
    LbNacional = rotulo("LbNacional", pMoedaNacional, "Liquidado", 53);
    DBText10 = valor("DBText10", pMoedaNacional, DS_Resumo, "VALOR_LIQUIDADO_N", 53);
    LbEstrangeira1 = rotulo("LbEstrangeira1", pMoedaNacional, "Liquidado", 68);
    DBText27 = valor("DBText27", pMoedaNacional, DS_Resumo, "VALOR_LIQUIDADO1_E", 68);
    LbEstrangeira2 = rotulo("LbEstrangeira2", pMoedaNacional, "Liquidado", 81);
    DBText15 = valor("DBText15", pMoedaNacional, DS_Resumo, "VALOR_LIQUIDADO2_E", 81);
    Label42 = rotulo("Label42", pMoedaNacional, "Em Aberto", 94);
    // This binding is a starting point. Q_BaixaAfterOpen moves the label between the title list
    // and the payment history each time the history is opened.
    DBText11 = valor("DBText11", pMoedaNacional, t, "VALOR_ATUALIZADO", 94);
    pCotacao = coluna("pCotacao", 78);
    poe(create<ui::Label>("LabelCotacao", pCotacao, "Cotação"), 4, 5, 70);
    DBTextCambio = valor("DBTextCambio", pCotacao, t, "VALOR_CAMBIO", 23, 4);
    DBTextCotacao = valor("DBTextCotacao", pCotacao, t, "COTACAO_HOJE", 38, 4);
    DBText35 = valor("DBText35", pCotacao, t, "COTACAO_HOJE", 94, 4);
    // valor makes its labels 110 wide, more than the 78 of pCotacao. At 70 wide from left 4 they
    // end at 74 and fit inside the panel.
    for (ui::Control* c : {static_cast<ui::Control*>(DBTextCambio), static_cast<ui::Control*>(DBTextCotacao),
                           static_cast<ui::Control*>(DBText35)})
        c->setWidth(70);
    pMoedaEstrangeira = coluna("pMoedaEstrangeira", 200);
    lbMoedaEstrangeira = create<ui::Label>("lbMoedaEstrangeira", pMoedaEstrangeira, "");
    poe(lbMoedaEstrangeira, 8, 5, 180);
    DBTextOriginalE = valor("DBTextOriginalE", pMoedaEstrangeira, t, "VALOR_TOTAL", 23, 8);
    DBTextAtualizadoE = valor("DBTextAtualizadoE", pMoedaEstrangeira, t, "VALOR_ATUALIZADO_DOLAR", 38, 8);
    DBTextLiquidadoE = valor("DBTextLiquidadoE", pMoedaEstrangeira, t, "VALOR_LIQUIDO_DOLAR", 53, 8);
    // This label and the next sit level with LbEstrangeira1 and LbEstrangeira2 in the neighbouring
    // panel. MontaTotais shows or hides each of them together with the caption and value on its
    // line.
    DBText41 = valor("DBText41", pMoedaEstrangeira, t, "VALOR_LIQUIDO_DOLAR", 68, 8);
    DBText43 = valor("DBText43", pMoedaEstrangeira, t, "VALOR_LIQUIDO_DOLAR", 81, 8);
    DBText42 = valor("DBText42", pMoedaEstrangeira, t, "VALOR_ATUALIZADO_DOLAR", 94, 8);

    // Set directly rather than through formato, because opening the history must also rebind the
    // open amount and a query holds a single afterOpen handler.
    Q_Baixa->afterOpen = [this](data::Dataset&) { Q_BaixaAfterOpen(); };
    b_imprimir->onClick = [this] { b_imprimirClick(); };
    // The menu goes through the button instead of calling the print method, so disabling
    // b_imprimir disables both ways of printing.
    MenuItem6->onClick = [this] {
        if (b_imprimir->enabled()) b_imprimir->click();
    };
}

// Builds three linked views of the title: the invoices it pays, the balance when it is an advance,
// and the titles that were settled with that advance. The queries are only defined here. They take
// the title key under two names, SEQUENCIAL_TITULO_PAGAR for the invoices and CHAVE for the other
// two, so whoever opens them must bind the right one.
void TF_Titulo_Pagar_Detalhe::CriaAbaNotaEntrada() {
    TabSheet6 = create<ui::TabSheet>("TabSheet6", PageControl1, "Nota Entrada");
    Q_NotaEntrada = create<data::Query>("Q_NotaEntrada", "Data_Base");
    // The part of the select list common to the three invoice branches. It ends in a comma, and
    // each branch completes it with the amount paid, the advance and the purchase order, in that
    // order.
    const char* colunas =
        "N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,"
        " (SELECT C.SEQUENCIAL_CATEGORIA_ENTRADA || ' - ' || C.DESCRICAO FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA C"
        " WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA) DESC_CATEGORIA, N.VALOR_TOTAL,";
    // Concatenates the purchase orders of the invoice and cuts the text at 250 characters, so an
    // invoice with many orders shows an incomplete list.
    const char* ordem = " SUBSTR(KALDO_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(NVL(N.SEQUENCIAL_NOTA_ENTRADA, 0)),"
                        " 1, 250) ORDEM_COMPRA";
    // The branches exclude one another, so an invoice is not listed by two of them. The first
    // takes the invoice linked on the title itself, provided that invoice has no rows in
    // VENCIMENTOS_NOTA; the second goes through those rows; the third serves titles found in
    // ACERTO_FORMA_PAGAMENTO, which the other two reject with NOT EXISTS. In the second,
    // ADIANTAMENTO sums what titles of origin A paid on the same invoice: payments of 100 and 50
    // show 150, and none shows 0.
    Q_NotaEntrada->sql = {
        std::string("/*PRG #4044*/ SELECT ") + colunas + " N.VALOR_TOTAL VALOR_PAGO,",
        "       CASE WHEN T.ORIGEM = 'A' AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.VENCIMENTOS_NOTA V2",
        "            WHERE V2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) THEN T.VALOR ELSE 0 END ADIANTAMENTO,",
        std::string("      ") + ordem,
        "  FROM KALDO_FIN.TITULO_PAGAR T",
        "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA",
        " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_PEC.ACERTO_FORMA_PAGAMENTO FP",
        "                    WHERE FP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)",
        "UNION ALL",
        std::string("SELECT ") + colunas + " V.VALOR_PAGO,",
        "       NVL((SELECT SUM(V3.VALOR_PAGO) FROM KALDO_MAT.VENCIMENTOS_NOTA V3",
        "             JOIN KALDO_FIN.TITULO_PAGAR T3 ON T3.SEQUENCIAL_TITULO_PAGAR = V3.SEQUENCIAL_TITULO_PAGAR",
        "            WHERE V3.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND T3.ORIGEM = 'A'), 0),",
        std::string("      ") + ordem,
        "  FROM KALDO_MAT.VENCIMENTOS_NOTA V",
        "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = V.SEQUENCIAL_NOTA_ENTRADA",
        " WHERE V.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_PEC.ACERTO_FORMA_PAGAMENTO FP",
        "                    WHERE FP.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR)",
        "UNION ALL",
        std::string("SELECT ") + colunas + " N.VALOR_TOTAL,",
        "       NVL(A.VALOR_ADIANTAMENTO, 0),",
        "       A.ID_ORDEM_COMPRA_GADO || ' - ' || TO_CHAR(A.DATA_FECHAMENTO, 'DD/MM/YYYY')",
        "  FROM KALDO_PEC.ACERTO_FORMA_PAGAMENTO FP",
        "  JOIN KALDO_PEC.ACERTO A ON A.ID_ACERTO = FP.ID_ACERTO",
        "  JOIN KALDO_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = A.ID_ACERTO",
        "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.ID_NOTA_FISCAL = AN.ID_NOTA_FISCAL",
        " WHERE FP.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"};
    DS_NotaEntrada = create<data::DataSource>("DS_NotaEntrada", Q_NotaEntrada);
    Q_Total = create<data::Query>("Q_Total", "Data_Base");
    // Decides which titles count as advances for the balance: origin A, not in approval status R,
    // with an existing supplier and company, and not tied to a travel advance. A null
    // SITUACAO_APROVACAO does not pass the comparison either. The text starts with a space and no
    // AND, so the SQL before it must end in AND.
    const char* condicao =
        " T.ORIGEM = 'A' AND T.SITUACAO_APROVACAO <> 'R'"
        " AND EXISTS (SELECT 1 FROM KALDO_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR)"
        " AND EXISTS (SELECT 1 FROM KALDO_FIS.EMPRESA EM WHERE EM.CODIGO_EMPRESA = T.CODIGO_EMPRESA)"
        " AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.ADIANTAMENTO_FORNECEDOR AF2 JOIN KALDO_VEN.ADIANTAMENTO_VIAGEM AV"
        " ON AV.ID_ADIANTAMENTO_FORNECEDOR = AF2.ID_ADIANTAMENTO_FORNECEDOR"
        " WHERE AF2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)";
    // The stricter condition also asks for at least one cost row with an existing EMPENHO. Four of
    // the six balance branches use it; the one based on occurrences uses the plain condicao, and
    // the one based on PAGAMENTO_TIT_COM_ADIANTAMENTO uses neither.
    const std::string comCusto = std::string(condicao) +
                                 " AND EXISTS (SELECT 1 FROM KALDO_FIN.CUSTO_TITULO_PAGAR CT JOIN KALDO_GER.EMPENHO EP"
                                 " ON EP.CODIGO_EMPENHO = CT.CODIGO_EMPENHO"
                                 " WHERE CT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)";
    // Each branch gives the advance's value, an offset amount and a refunded amount, and the outer
    // query sums them per advance value. An advance of 1000 with invoice payments of 300 and 200
    // and a refund of 100 gives 500 offset, 100 refunded and a balance of 400. An invoice linked
    // directly counts for no more than the advance: 1200 against 1000 counts as 1000. The last
    // branch adds a row without amounts, so an untouched advance still appears with its full value
    // as balance. Branches must agree on the advance value, as a different one would form a second
    // group.
    Q_Total->sql = {
        "/*PRG #4044*/ SELECT X.VALOR_ADIANTAMENTO, SUM(NVL(X.COMPENSADO, 0)) T_COMPENSADO,",
        "       SUM(NVL(X.RESARCIDO, 0)) T_RESARCIDO,",
        "       X.VALOR_ADIANTAMENTO - SUM(NVL(X.COMPENSADO, 0) + NVL(X.RESARCIDO, 0)) SALDO",
        "  FROM (",
        "SELECT AF.VALOR_ADIANTAMENTO, 0 COMPENSADO,",
        "       TR.VALOR - KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TR.SEQUENCIAL_TITULO_RECEBER, SYSDATE) RESARCIDO",
        "  FROM KALDO_FIN.TITULO_PAGAR T",
        "  JOIN KALDO_FIN.ADIANTAMENTO_FORNECEDOR AF ON AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR",
        "  JOIN KALDO_FIN.ADIANTAMENTO_RESARCIMENTO AR ON AR.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR",
        "  JOIN KALDO_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = AR.SEQUENCIAL_TITULO_RECEBER",
        " WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND" + comCusto,
        "UNION ALL",
        "SELECT T.VALOR, V.VALOR_PAGO, 0",
        "  FROM KALDO_FIN.TITULO_PAGAR T",
        "  JOIN KALDO_MAT.VENCIMENTOS_NOTA V ON V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR",
        "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = V.SEQUENCIAL_NOTA_ENTRADA",
        " WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND" + comCusto,
        "UNION ALL",
        "SELECT T.VALOR, T.VALOR - NVL((SELECT SUM(V.VALOR_PAGO) FROM KALDO_MAT.VENCIMENTOS_NOTA V",
        "         WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0), 0",
        "  FROM KALDO_FIN.TITULO_PAGAR T",
        "  JOIN KALDO_FIN.HISTORICO_OCORRENCIA H ON H.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR",
        "  JOIN KALDO_FIN.PARAMETROS PA ON PA.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
        " WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND H.ID_OCORRENCIA_PAGAR = PA.OCORRENCIA_ADIANTAMENTO AND" +
            std::string(condicao),
        "UNION ALL",
        "SELECT T.VALOR, LEAST(N.VALOR_TOTAL, T.VALOR), 0",
        "  FROM KALDO_FIN.TITULO_PAGAR T",
        "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA",
        " WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)",
        "   AND" + comCusto,
        "UNION ALL",
        "SELECT T.VALOR, PA.VALOR_PAGO, 0",
        "  FROM KALDO_FIN.TITULO_PAGAR T",
        "  JOIN KALDO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO PA ON PA.SEQUENCIAL_TITULO_ADIANTAMENTO = T.SEQUENCIAL_TITULO_PAGAR",
        " WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE",
        "UNION ALL",
        "SELECT T.VALOR, NULL, NULL",
        "  FROM KALDO_FIN.TITULO_PAGAR T",
        " WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND T.SEQUENCIAL_NOTA_ENTRADA IS NULL",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.ADIANTAMENTO_FORNECEDOR AF",
        "        JOIN KALDO_FIN.ADIANTAMENTO_RESARCIMENTO AR ON AR.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR",
        "       WHERE AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)",
        "   AND" + comCusto,
        ") X GROUP BY X.VALOR_ADIANTAMENTO"};
    formato(Q_Total, {"SALDO", "VALOR_ADIANTAMENTO", "T_RESARCIDO", "T_COMPENSADO"}, "##,###,##0.00");
    DS_Total = create<data::DataSource>("DS_Total", Q_Total);
    Q_TipoBaixa = create<data::Query>("Q_TipoBaixa", "Data_Base");
    // Reads PAGAMENTO_TIT_COM_ADIANTAMENTO from the advance's side: the current title is the
    // advance, and the rows are the titles it settled. Q_TitulosAdiantamento reads the same table
    // from the other side. The supplier is outer joined, so a payment stays listed even when its
    // supplier is not found.
    Q_TipoBaixa->sql = {"/*PRG #4044*/ SELECT P.*, T.NUMERO_TITULO, T.DATA_BAIXA, F.RAZAO_SOCIAL",
                        "  FROM KALDO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P",
                        "  JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR",
                        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = P.CODIGO_FORNECEDOR",
                        " WHERE P.SEQUENCIAL_TITULO_ADIANTAMENTO = :CHAVE"};
    formato(Q_TipoBaixa, {"VALOR_PAGO"}, ",0.00");
    DS_TipoBaixa = create<data::DataSource>("DS_TipoBaixa", Q_TipoBaixa);

    gbNotaEntrada = create<ui::GroupBox>("gbNotaEntrada", TabSheet6, "Nota Entrada");
    gbNotaEntrada->setAlign(ui::Align::Client);
    auto* barra = create<ui::Panel>("PanelNotaBotoes", gbNotaEntrada);
    barra->setAlign(ui::Align::Top);
    SpeedButton6 = create<ui::Button>("SpeedButton6", barra, "&Vencimentos");
    B_AnexosNotaEntrada = create<ui::Button>("B_AnexosNotaEntrada", barra, " &Anexos");
    cxGridNotaEntrada = grade(this, gbNotaEntrada, "cxGridNotaEntrada", DS_NotaEntrada,
                              {{"NOTA_ENTRADA", "Nota Entrada"},
                               {"ESPECIE", "Espécie"},
                               {"SERIE", "Série"},
                               {"DATA_ENTRADA", "Data Entrada"},
                               {"DATA_EMISSAO", "Data Emissão"},
                               {"DESC_CATEGORIA", "Categoria"},
                               {"VALOR_TOTAL", "Valor Total"},
                               {"VALOR_PAGO", "Valor Pago"},
                               {"ADIANTAMENTO", "Valor Adiantamento"},
                               {"ORDEM_COMPRA", "Ordem Compra"}});
    cxGridNotaEntrada->view()->showFooter = true;
    // The footer is set on the view's column, looked up by field name, so it has to come after
    // grade has added the columns, and VALOR_PAGO must remain in the list above.
    ui::GridColumn* pago = cxGridNotaEntrada->view()->columnByFieldName("VALOR_PAGO");
    pago->footerKind = ui::SummaryKind::Sum;
    pago->footerFormat = ",0.00;,0.00;,0.00";
    PopupNotaEntrada = create<ui::Menu>("PopupNotaEntrada");
    Vencimentos1 = PopupNotaEntrada->addItem("Vencimentos1", "&Vencimentos");
    cxGridNotaEntrada->setPopupMenu(PopupNotaEntrada);
    p_Total = create<ui::Panel>("p_Total", TabSheet6);
    p_Total->setAlign(ui::Align::Top);
    // The field name serves both as the binding and as the tail of the component names, such as
    // LabelTotalSALDO, which keeps them distinct. A further total needs one more pair here and a
    // column of that name in Q_Total.
    for (auto [rotulo, campo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Valor Título", "VALOR_ADIANTAMENTO"},
             {"Compensado", "T_COMPENSADO"},
             {"Ressarcido", "T_RESARCIDO"},
             {"Saldo", "SALDO"}}) {
        create<ui::Label>(std::string("LabelTotal") + campo, p_Total, rotulo);
        liga(create<ui::DbLabel>(std::string("DBTextTotal") + campo, p_Total), DS_Total, campo);
    }
    gbTipoBaixa = create<ui::GroupBox>("gbTipoBaixa", TabSheet6, "Tipo Baixa");
    cxGridTipoBaixa = grade(this, gbTipoBaixa, "cxGridTipoBaixa", DS_TipoBaixa,
                            {{"SEQUENCIAL_TITULO_PAGAR", "Chave"},
                             {"NUMERO_TITULO", "Número"},
                             {"RAZAO_SOCIAL", "Fornecedor"},
                             {"DATA_BAIXA", "Data Baixa"},
                             {"VALOR_PAGO", "Valor Pago"}});
    cxGridTipoBaixa->view()->showFooter = true;
    ui::GridColumn* pagoBaixa = cxGridTipoBaixa->view()->columnByFieldName("VALOR_PAGO");
    pagoBaixa->footerKind = ui::SummaryKind::Sum;
    pagoBaixa->footerFormat = ",0.00;,0.00;,0.00";

    Q_NotaEntrada->afterOpen = [this](data::Dataset&) { Q_NotaEntradaAfterOpen(); };
    // Keeps the attachments button in step while the user moves between invoices;
    // Q_NotaEntradaAfterOpen sets it when the query opens. The active test comes first so that a
    // closed query is not asked whether it is empty.
    Q_NotaEntrada->afterScroll = [this](data::Dataset&) {
        B_AnexosNotaEntrada->setEnabled(Q_NotaEntrada->active() && !Q_NotaEntrada->isEmpty());
    };
    SpeedButton6->onClick = [this] { SpeedButton6Click(); };
    // Like the print menu, this follows the button, so the enabled state of SpeedButton6 governs
    // both.
    Vencimentos1->onClick = [this] {
        if (SpeedButton6->enabled()) SpeedButton6->click();
    };
    B_AnexosNotaEntrada->onClick = [this] { B_AnexosNotaEntradaClick(); };
    // a double click on these grids changes the current attachment, as on the attachments tab
    cxGridNotaEntrada->view()->onDblClick = [this] { B_ModificaAnexos->click(); };
    // B_ModificaAnexos is looked up at the moment of the click, so the tab that holds it may be
    // created after this one.
    cxGridTipoBaixa->view()->onDblClick = [this] { B_ModificaAnexos->click(); };
}

// Builds five tabs, each with its own query and read-only grid, along with two queries that have
// no grid. All of them wait for their parameters and are opened elsewhere. CarregaConversao later
// opens the conversion and advance queries and hides those two tabs when they have nothing to
// show.
void TF_Titulo_Pagar_Detalhe::CriaAbasHistoricos() {
    TabSheet7 = create<ui::TabSheet>("TabSheet7", PageControl1, "Histórico Cancelamento PagFor");
    Q_HistoricoCancelamentoPagFor = create<data::Query>("Q_HistoricoCancelamentoPagFor", "Data_Base");
    // RETORNO has no default in its DECODE, so a code other than the four listed shows as blank.
    // The payment and the modality are inner joined, so a history row without either of them is
    // not listed. The most recent cancellation comes first.
    Q_HistoricoCancelamentoPagFor->sql = {
        "/*PRG #4044*/ SELECT H.SEQUENCIAL_PAGAMENTO, P.NUMERO_PAGAMENTO, H.DATA_PAGAMENTO, H.ID_TITULO_PAGAR_MODALIDADE,",
        "       DECODE(H.RETORNO, 'E', 'Enviado', 'O', 'OK', 'R', 'Rejeitado', 'F', 'Finalizado') RETORNO,",
        "       H.USUARIO_CANCELAMENTO, H.DATA_CANCELAMENTO, M.MODALIDADE_PAGAMENTO, H.DATA_BAIXA",
        "  FROM KALDO_FIN.HISTORICO_CANCELAMENTO_PAGFOR H",
        "  JOIN KALDO_FIN.PAGAMENTO_ELETRONICO P ON P.SEQUENCIAL_PAGAMENTO = H.SEQUENCIAL_PAGAMENTO",
        "  JOIN KALDO_FIN.TITULO_PAGAR_MODALIDADE M ON M.ID_TITULO_PAGAR_MODALIDADE = H.ID_TITULO_PAGAR_MODALIDADE",
        " WHERE H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
        " ORDER BY H.DATA_CANCELAMENTO DESC"};
    DS_HistoricoCancelamentoPagFor = create<data::DataSource>("DS_HistoricoCancelamentoPagFor", Q_HistoricoCancelamentoPagFor);
    DBGrid6 = grade(this, TabSheet7, "DBGrid6", DS_HistoricoCancelamentoPagFor,
                    {{"SEQUENCIAL_PAGAMENTO", "Chave"},
                     {"NUMERO_PAGAMENTO", "Número Pagamento"},
                     {"DATA_PAGAMENTO", "Data Pagamento"},
                     {"MODALIDADE_PAGAMENTO", "Modalidade"},
                     {"RETORNO", "Retorno"},
                     {"DATA_BAIXA", "Data Baixa"},
                     {"USUARIO_CANCELAMENTO", "Usuário"},
                     {"DATA_CANCELAMENTO", "Data"}});

    tbs_Conversao = create<ui::TabSheet>("tbs_Conversao", PageControl1, "Conversão");
    // Produces the same query for both sides of a conversion; ligacao chooses whether the item is
    // followed to its origin or to its destination title. The quoted aliases become the field
    // names, accents and capitals included, so the mask, the grid columns and the header labels
    // must spell them exactly alike. Titles of a company other than the conversion's are left out
    // by the join.
    auto conversao = [&](const char* nome, const char* ligacao, const char* valor, bool agrupa) {
        auto* q = create<data::Query>(nome, "Data_Base");
        std::vector<std::string> sql{
            std::string("/*PRG #4044*/ SELECT T.CODIGO_EMPRESA_LOCAL \"Local\", T.CODIGO_EMPRESA \"Empresa\",") +
                " T.SEQUENCIAL_TITULO_PAGAR \"Chave\", E.CODIGO_ESPECIE \"Esp\", T.NUMERO_TITULO \"Número Título\",",
            std::string("       T.DATA_EMISSAO \"Emissão\", T.DATA_VENCIMENTO \"Vencimento\", ") + valor +
                " \"Valor\", T.CODIGO_FORNECEDOR \"Fornecedor\", C.SEQUENCIAL_CONVERSAO \"Conversão\", C.DATA \"Data\"",
            "  FROM KALDO_FIN.CONVERSAO_TITULO_PAGAR C",
            "  JOIN KALDO_FIN.ITEM_CONVERSAO_PAGAR B ON B.SEQUENCIAL_CONVERSAO = C.SEQUENCIAL_CONVERSAO",
            std::string("  JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = B.") + ligacao +
                " AND T.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
            "  LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
            " WHERE C.SEQUENCIAL_CONVERSAO = :SEQUENCIAL_CONVERSAO"};
        // An item ties one origin to one destination, so a title created from three origins would
        // come out three times. As the destination side shows the whole T.VALOR, grouping reduces
        // those rows to one. The origin side shows B.VALOR, the amount of each item, and must stay
        // ungrouped. A column added to the select list has to be added here too, or Oracle rejects
        // the grouped query.
        if (agrupa)
            sql.push_back(" GROUP BY T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_PAGAR, E.CODIGO_ESPECIE,"
                          " T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.VALOR, T.CODIGO_FORNECEDOR,"
                          " C.SEQUENCIAL_CONVERSAO, C.DATA");
        q->sql = sql;
        formato(q, {"Valor"}, ",0.00;-,0.00");
        return q;
    };
    Q_ConversaoOrigem = conversao("Q_ConversaoOrigem", "SEQUENCIAL_TITULO_ORIGEM", "B.VALOR", false);
    Q_ConversaoDestino = conversao("Q_ConversaoDestino", "SEQUENCIAL_TITULO_DESTINO", "T.VALOR", true);
    DS_ConversaoOrigem = create<data::DataSource>("DS_ConversaoOrigem", Q_ConversaoOrigem);
    DS_ConversaoDestino = create<data::DataSource>("DS_ConversaoDestino", Q_ConversaoDestino);
    auto* topo = create<ui::Panel>("PanelConversao", tbs_Conversao);
    topo->setAlign(ui::Align::Top);
    create<ui::Label>("LabelConversao", topo, "Conversão");
    // The three header labels read the destination query, so they follow its current row: with
    // several destination titles, the value shown is that of the selected one.
    DBTextConversao = liga(create<ui::DbLabel>("DBTextConversao", topo), DS_ConversaoDestino, "Conversão");
    create<ui::Label>("LabelDataConversao", topo, "Data");
    DBTextDataConversao = liga(create<ui::DbLabel>("DBTextDataConversao", topo), DS_ConversaoDestino, "Data");
    create<ui::Label>("LabelValorConversao", topo, "Valor");
    DBTextValorConversao = liga(create<ui::DbLabel>("DBTextValorConversao", topo), DS_ConversaoDestino, "Valor");
    auto colunas = std::initializer_list<std::pair<const char*, const char*>>{
        {"Local", "Local"}, {"Empresa", "Empresa"},       {"Chave", "Chave"},           {"Esp", "Esp"},
        {"Número Título", "Número Título"}, {"Emissão", "Emissão"}, {"Vencimento", "Vencimento"}, {"Valor", "Valor"}};
    auto* origem = create<ui::GroupBox>("gbOrigem", tbs_Conversao, "Origem");
    origem->setAlign(ui::Align::Top);
    dbg_Origem = grade(this, origem, "dbg_Origem", DS_ConversaoOrigem, colunas);
    auto* destino = create<ui::GroupBox>("gbDestino", tbs_Conversao, "Destino");
    destino->setAlign(ui::Align::Client);
    dbg_Destino = grade(this, destino, "dbg_Destino", DS_ConversaoDestino, colunas);
    // Both grids share this drawing rule, which marks the title open in the editor on whichever
    // side it appears. The grid pointer is captured by value because each handler must keep its
    // own grid after the loop has moved on.
    for (ui::Grid* g : {dbg_Origem, dbg_Destino})
        g->view()->onCustomDrawCell = [this, g](ui::CellDraw& c) {
            if (c.selected && g->focused()) {
                c.fontColor = ui::clWhite;
                c.fontStyle = 0;
                return;
            }
            // The keys are compared as text, so the numeric types of the grid value and of the
            // field do not have to match. Colour and style are then set for both outcomes, which
            // clears the bold on the other rows.
            bool atual = data::valueAsString(c.valueOf("Chave")) == campo("SEQUENCIAL_TITULO_PAGAR").asString();
            c.fontColor = atual ? ui::clNavy : ui::clBlack;
            c.fontStyle = atual ? unsigned(ui::fsBold) : 0u;
        };
    Q_Conversao = create<data::Query>("Q_Conversao", "Data_Base");
    Q_Conversao->sql = {"/*PRG #4044*/ SELECT * FROM KALDO_FIN.ITEM_CONVERSAO_PAGAR",
                        " WHERE SEQUENCIAL_TITULO_DESTINO = :SEQUENCIAL_TITULO_PAGAR"};

    tabTitulosAdiantamento = create<ui::TabSheet>("tabTitulosAdiantamento", PageControl1, "Títulos de Adiantamento");
    Q_TitulosAdiantamento = create<data::Query>("Q_TitulosAdiantamento", "Data_Base");
    // The window sum repeats the total on each row, so the footer label is right whichever row is
    // current: payments of 300 and 200 give 500 on both rows. It also spares a second query for
    // the total.
    Q_TitulosAdiantamento->sql = {
        "/*PRG #4044*/ SELECT A.SEQUENCIAL_TITULO_PAGAR, A.NUMERO_TITULO, A.VALOR, A.DATA_BAIXA, A.CODIGO_FORNECEDOR,",
        "       F.RAZAO_SOCIAL, P.VALOR_PAGO, SUM(P.VALOR_PAGO) OVER () TOTAL_PAGO",
        "  FROM KALDO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P",
        "  JOIN KALDO_FIN.TITULO_PAGAR A ON A.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_ADIANTAMENTO",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = A.CODIGO_FORNECEDOR",
        " WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar"};
    formato(Q_TitulosAdiantamento, {"VALOR", "VALOR_PAGO", "TOTAL_PAGO"}, ",0.00;-,0.00");
    DS_TitulosAdiantamento = create<data::DataSource>("DS_TitulosAdiantamento", Q_TitulosAdiantamento);
    DBGrid7 = grade(this, tabTitulosAdiantamento, "DBGrid7", DS_TitulosAdiantamento,
                    {{"SEQUENCIAL_TITULO_PAGAR", "Chave"},
                     {"NUMERO_TITULO", "Número Título"},
                     {"VALOR", "Valor Título"},
                     {"DATA_BAIXA", "Data Baixa"},
                     {"RAZAO_SOCIAL", "Fornecedor"},
                     {"VALOR_PAGO", "Valor Pago"}});
    auto* rodape = create<ui::Panel>("PanelTotalPago", tabTitulosAdiantamento);
    rodape->setAlign(ui::Align::Bottom);
    create<ui::Label>("LabelTotalPago", rodape, "Total Pago");
    DBTextTotalPago = liga(create<ui::DbLabel>("DBTextTotalPago", rodape), DS_TitulosAdiantamento, "TOTAL_PAGO");

    tbHistoricoCancelamentoBaixa = create<ui::TabSheet>("tbHistoricoCancelamentoBaixa", PageControl1, "Hist. Cancelamento Baixa");
    Q_HistoricoCancelamento = create<data::Query>("Q_HistoricoCancelamento", "Data_Base");
    Q_HistoricoCancelamento->sql = {"/*PRG #4044*/ SELECT DATA_CRIACAO, DATA, USUARIO, VALOR",
                                    "  FROM KALDO_FIN.HISTORICO_CANCELAMENTO_LIQUIDA",
                                    " WHERE TIPO = 'P' AND ID_DOCUMENTO = :sequencial_titulo",
                                    " ORDER BY DATA_CRIACAO DESC"};
    formato(Q_HistoricoCancelamento, {"VALOR"}, "##,###,##0.00");
    DS_HistoricoCancelamento = create<data::DataSource>("DS_HistoricoCancelamento", Q_HistoricoCancelamento);
    DBGridCancelamento = grade(this, tbHistoricoCancelamentoBaixa, "DBGridCancelamento", DS_HistoricoCancelamento,
                               {{"DATA_CRIACAO", "Cancelamento"}, {"USUARIO", "Usuário"}, {"DATA", "Baixa"}, {"VALOR", "Valor"}});

    tbsHistoricoAprovacao = create<ui::TabSheet>("tbsHistoricoAprovacao", PageControl1, "Histórico Aprovação");
    Q_HistoricoAprovacao = create<data::Query>("Q_HistoricoAprovacao", "Data_Base");
    // The creation of the title has no approval record, so the first branch makes a row for it
    // with the fixed id 1, which places it before approvals with higher ids. Within the same id,
    // the date decides. An approval whose type is null or not among the four codes reads Pendente.
    Q_HistoricoAprovacao->sql = {
        "/*PRG #4044*/ SELECT * FROM (",
        "SELECT 'C' TIPO, 'Criação' TIPO_DESCRICAO, T.USUARIO_CRIACAO USUARIO, T.DATA_CRIACAO DATA,",
        "       1 ID_TITULO_PAGAR_APROVACAO",
        "  FROM KALDO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar",
        "UNION ALL",
        "SELECT A.TIPO, DECODE(A.TIPO, 'V', 'Visto', 'A', 'Aprovação', 'R', 'Redirecionada', 'N', 'Não Aprovado', 'Pendente'),",
        "       A.USUARIO, A.DATA, A.ID_TITULO_PAGAR_APROVACAO",
        "  FROM KALDO_FIN.TITULO_PAGAR_APROVACAO A WHERE A.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar",
        ") X ORDER BY X.ID_TITULO_PAGAR_APROVACAO, X.DATA"};
    DS_HistoricoAprovacao = create<data::DataSource>("DS_HistoricoAprovacao", Q_HistoricoAprovacao);
    DBGridAprovacao = grade(this, tbsHistoricoAprovacao, "DBGridAprovacao", DS_HistoricoAprovacao,
                            {{"TIPO_DESCRICAO", "Tipo"}, {"USUARIO", "Usuário"}, {"DATA", "Data"}});
    Q_Parametros = create<data::Query>("Q_Parametros", "Data_Base");
    // A null or zero company matches every row, and MAX then takes the highest setting: companies
    // with 1 and 3 give 3. A row without a setting counts as 1. As an aggregate, the query returns
    // one row even when no company matches, and the value is then null.
    Q_Parametros->sql = {"/*PRG #4044*/ SELECT MAX(NVL(QTDE_APROVACAO_FINANCEIRA, 1)) QTDE_APROVACAO_FINANCEIRA",
                         "  FROM KALDO_FIN.PARAMETROS",
                         " WHERE NVL(:CODIGO_EMPRESA, 0) = 0 OR CODIGO_EMPRESA = :CODIGO_EMPRESA"};
}

// ---- payment history

void TF_Titulo_Pagar_Detalhe::Q_BaixaAfterOpen() {
    // These formats are set here because this handler occupies the query's afterOpen, the place
    // where formato would install its own.
    for (const char* c : {"ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_BRUTO", "DESCONTO_DIARIO", "VALOR_ABERTO",
                          "VALOR_COTACAO"})
        if (data::Field* f = Q_Baixa->findField(c)) f->setDisplayFormat("##,###,##0.00");
    // The open amount is a column of the history rows, so a title without any payment has no row
    // to read it from, and the label falls back to the updated value in the title list. Data
    // source and field must change together, as neither source is known to serve the other's
    // field.
    if (Q_Baixa->isEmpty()) {
        DBText11->setDataSource(lista_.DS_TituloPagar);
        DBText11->setDataField("VALOR_ATUALIZADO");
    } else {
        DBText11->setDataSource(DSQ_Baixa);
        DBText11->setDataField("VALOR_ABERTO");
    }
}

void TF_Titulo_Pagar_Detalhe::ExibePainelMoedas(bool exibe) {
    pLegenda->setVisible(true);
    pMoedaNacional->setVisible(true);
    pCotacao->setVisible(exibe);
    pMoedaEstrangeira->setVisible(exibe);
    // The positions follow from the widths given in CriaAbaHistorico: the legend takes 0 to 185,
    // the national panel is cut to 409 and ends at 594, the rate starts at 602 and is 78 wide, so
    // the foreign panel starts at 680. Without the foreign columns, the national panel goes back
    // to its full 608.
    if (exibe) {
        pCotacao->setLeft(602);
        pMoedaEstrangeira->setLeft(680);
        pMoedaNacional->setLeft(185);
        pLegenda->setLeft(0);
        pMoedaNacional->setWidth(409);
    } else {
        pMoedaNacional->setWidth(608);
    }
}

// The currency lines of the totals panel: which foreign currencies the title was paid in.
void TF_Titulo_Pagar_Detalhe::MontaTotais() {
    // One currency line is made of a caption, a national value and a foreign value that live in
    // two panels. Switching them together prevents an amount from being left on screen without its
    // caption.
    auto mostraLinha = [](ui::Label* l, ui::DbLabel* a, ui::DbLabel* b, bool v) {
        l->setVisible(v);
        a->setVisible(v);
        b->setVisible(v);
    };
    // Moves the four parts of the open amount line to the same top, so it closes up under the last
    // visible currency line, and then fits the panel height to it. A height of 0 would leave the
    // panel as it is.
    auto emAberto = [&](int topo, int altura) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{Label42, DBText11, DBText35, DBText42}) c->setTop(topo);
        if (altura) Panel3->setHeight(altura);
    };
    data::Value chave = campo("SEQUENCIAL_TITULO_PAGAR").value();
    // Same numbering of foreign payments as in Q_ConfigKaldo, but wrapped in a lookup of the
    // currency symbol. That is why the callers close two parentheses here, and the two texts have
    // to be kept in line so that captions and sums speak of the same currencies.
    const char* moedaN = "(SELECT I.CIFRA FROM KALDO_FIN.INDICE I WHERE I.CODIGO_INDICE = (SELECT X.MOEDA_PAGAMENTO FROM"
                         " (SELECT P.MOEDA_PAGAMENTO, ROW_NUMBER() OVER (ORDER BY P.SEQUENCIAL_MOVIMENTO_BANCARIO) N"
                         " FROM KALDO_FIN.PAGAMENTO_TITULO P WHERE P.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"
                         " AND P.MOEDA_PAGAMENTO <> (SELECT MAX(K2.MOEDA_NACIONAL) FROM KALDO.CONFIG_KALDO K2)) X"
                         " WHERE X.N = ";
    auto q = abre({"/*PRG #4044*/ SELECT (SELECT I.CIFRA FROM KALDO_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_NACIONAL) CIFRA_NACIONAL,",
                   "       (SELECT I.CIFRA FROM KALDO_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1) CIFRA_ESTRANGEIRA1,",
                   "       C.CONTA_MOEDA_INTERNACIONAL,",
                   std::string("       ") + moedaN + "1)) CIFRA_INTERNACIONAL1,",
                   std::string("       ") + moedaN + "2)) CIFRA_INTERNACIONAL2",
                   "  FROM KALDO.CONFIG_KALDO C"},
                  {{"SEQUENCIAL_TITULO_PAGAR", chave}});
    std::string nacional = data::valueAsString(U_KALDO::ConfigValue("MOEDA_NACIONAL"));
    // Without a configuration row there are no symbols to show, so both foreign lines go and the
    // open amount moves up to 68. It ends at 81, inside a panel 83 high.
    if (q->isEmpty()) {
        mostraLinha(LbEstrangeira1, DBText27, DBText41, false);
        mostraLinha(LbEstrangeira2, DBText15, DBText43, false);
        emAberto(68, 83);
    } else {
        auto texto = [&](const char* c) { return q->fieldByName(c).asString(); };
        lbMoedaNacional->setCaption(lbMoedaNacional->caption() + " (" + texto("CIFRA_NACIONAL") + ") ");
        lbMoedaEstrangeira->setCaption(campo("CIFRA").asString());
        // The title counts as foreign when its index differs from the configured national
        // currency, both compared as text. The answer decides whether the rate and foreign columns
        // appear at all; the cases below deal with the lines inside the panels.
        bool estrangeiro = campo("CODIGO_INDICE").asString() != nacional;
        ExibePainelMoedas(estrangeiro);
        if (estrangeiro) lbMoedaEstrangeira->setCaption(CifraMoeda(campo("CODIGO_INDICE").value()));
        long long conta = q->fieldByName("CONTA_MOEDA_INTERNACIONAL").isNull() ? 0
                                                                                : q->fieldByName("CONTA_MOEDA_INTERNACIONAL").asInteger();
        // True when the title has no payment outside the national currency. Together with the
        // flag, where null counts as 0, it picks one of three layouts: no foreign line, one line
        // for the configured currency, or lines for the currencies actually paid.
        bool semInternacional = q->fieldByName("CIFRA_INTERNACIONAL1").isNull() && q->fieldByName("CIFRA_INTERNACIONAL2").isNull();
        // With no foreign currency configured, the flag at 0 and no foreign payment, both lines
        // are hidden. If a foreign currency is configured, the next case shows one line for it
        // even before anything was paid in it.
        if (q->fieldByName("CIFRA_ESTRANGEIRA1").isNull() && conta == 0 && semInternacional) {
            mostraLinha(LbEstrangeira1, DBText27, DBText41, false);
            mostraLinha(LbEstrangeira2, DBText15, DBText43, false);
            emAberto(68, 83);
        } else if (conta != 1 && semInternacional) {
            LbEstrangeira1->setCaption(LbEstrangeira1->caption() + " (" + texto("CIFRA_ESTRANGEIRA1") + ") ");
            mostraLinha(LbEstrangeira1, DBText27, DBText41, true);
            mostraLinha(LbEstrangeira2, DBText15, DBText43, false);
            emAberto(94, 110);
        } else {
            lbMoedaEstrangeira->setCaption(lbMoedaEstrangeira->caption() + " (" + texto("CIFRA_INTERNACIONAL1") + ") ");
            // Reached when the flag is 1 or a foreign payment exists, and each line then depends
            // on its own symbol. A single foreign payment fills the first symbol only: line one
            // appears, line two is hidden, and the open amount goes to 94 in a panel of 112. With
            // the flag at 1 and no foreign payment, both are hidden and the compact 68 and 83
            // apply.
            bool um = !q->fieldByName("CIFRA_INTERNACIONAL1").isNull(), dois = !q->fieldByName("CIFRA_INTERNACIONAL2").isNull();
            if (um) LbEstrangeira1->setCaption(LbEstrangeira1->caption() + " (" + texto("CIFRA_INTERNACIONAL1") + ") ");
            if (dois) LbEstrangeira2->setCaption(LbEstrangeira2->caption() + " (" + texto("CIFRA_INTERNACIONAL2") + ") ");
            mostraLinha(LbEstrangeira1, DBText27, DBText41, um);
            mostraLinha(LbEstrangeira2, DBText15, DBText43, dois);
            emAberto(um || dois ? 94 : 68, um || dois ? 112 : 83);
        }
    }
    // Runs on both paths, once the visibility of the panels and lines has been decided.
    MostraCotacaoDia();
}

// Lays out the report once, with empty texts for the title's data; beforeStart fills them at each
// printing. Items are found again by name, here and in b_imprimirClick, so renaming one means
// changing its lookups too. Q_Baixa is dereferenced straight away, so CriaAbaHistorico must have
// run before.
void TF_Titulo_Pagar_Detalhe::CriaRelatorio() {
    RB_Relatorio = create<report::Report>("RB_Relatorio");
    BDE_Q_Baixa = std::make_unique<report::DatasetPipeline>(*Q_Baixa);
    report::Report& r = *RB_Relatorio;
    r.title = "Histórico Pagamento";
    r.page = report::PageSetup::a4();
    // With margins of 6.35 on both sides, the 210 of an A4 width leaves 197.3. The detail columns
    // end at 176 + 21 = 197, so widening one of them means narrowing another.
    r.page.marginLeft = r.page.marginRight = r.page.marginTop = r.page.marginBottom = 6.35;
    // The report receives a plain pointer while BDE_Q_Baixa keeps ownership, so the pipeline must
    // stay alive for as long as the report can be printed.
    r.pipeline = BDE_Q_Baixa.get();
    report::Band& h = r.addBand(report::BandKind::PageHeader, "ppHeaderBand1", 42);
    report::Item imagem;
    imagem.kind = report::ItemKind::Image;
    imagem.name = "ppImage1";
    imagem.width = 30;
    imagem.height = 14;
    h.add(imagem);
    report::Item& titulo = h.label("ppLabel1", 35, 0, 160, 7, "Histórico Pagamento");
    titulo.font.size = 14;
    titulo.font.bold = true;
    titulo.align = report::Align::Center;
    struct Cabecalho {
        const char *rotulo, *campo;
        double esquerda, topo;
    };
    // The table is static so that the beforeStart handler, which runs long after this method has
    // returned, can walk it again without capturing it. The field name is both the source of the
    // text and the tail of the item name.
    static const Cabecalho cab[] = {{"Empresa:", "RAZAO_SOCIAL_EMPRESA", 35, 9},  {"Fornecedor:", "RAZAO_SOCIAL_FORNECEDOR", 35, 15},
                                    {"Vencimento:", "DATA_VENCIMENTO", 35, 21},   {"N° Título:", "NUMERO_TITULO", 100, 21},
                                    {"Valor:", "VALOR", 150, 21}};
    for (const Cabecalho& c : cab) {
        h.label(std::string("ppRotulo") + c.campo, c.esquerda, c.topo, 22, 5, c.rotulo);
        h.label(std::string("ppTitulo") + c.campo, c.esquerda + 23, c.topo, 80, 5, "");
    }
    struct Coluna {
        const char *titulo, *campo;
        double esquerda, largura;
        bool valor;
    };
    static const Coluna colunas[] = {
        {"Conc.", "CONCILIADO", 0, 8, false},       {"Data", "DATA", 8, 16, false},
        {"Tipo", "CODIGO_TIPO_BAIXA", 24, 8, false}, {"Moeda", "CIFRA", 32, 10, false},
        {"Bruto", "VALOR_BRUTO", 42, 17, true},      {"Acréscimos", "ACRESCIMOS", 59, 16, true},
        {"Descontos", "DESCONTOS", 75, 16, true},    {"Líquido", "VALOR_LIQUIDO", 91, 17, true},
        {"Banco", "CODIGO_BANCO", 108, 10, false},   {"Agência", "CODIGO_AGENCIA", 118, 12, false},
        {"Conta", "NUMERO_CONTA", 130, 16, false},   {"Documento", "DOCUMENTO", 146, 30, false},
        {"Usuário", "USUARIO", 176, 21, false},
    };
    // The header band h is still written to after this band is added, since each column puts its
    // caption there and its data here. The captions start at 36 and are 5 high, so they end at 41
    // within the header's 42.
    report::Band& d = r.addBand(report::BandKind::Detail, "ppDetailBand1", 5);
    int i = 0;
    for (const Coluna& c : colunas) {
        report::Item& t = h.label("ppColuna" + std::to_string(i), c.esquerda, 36, c.largura, 5, c.titulo);
        t.font.bold = true;
        t.font.size = 7;
        // The index ties each data item to its caption, ppDBText0 to ppColuna0 and so on. The
        // valor flag of the column does two things: it gives the number mask and aligns both
        // caption and data to the right. Other columns keep an empty mask.
        report::Item& x =
            d.dataText("ppDBText" + std::to_string(i), c.esquerda, 0, c.largura, 5, c.campo, c.valor ? "#,0.00;-#,0.00" : "");
        x.font.size = 7;
        if (c.valor) x.align = t.align = report::Align::Right;
        ++i;
    }
    report::Band& s = r.addBand(report::BandKind::Summary, "ppSummaryBand1", 32);
    struct Linha {
        const char *rotulo, *nome;
        double topo;
    };
    // Each row yields a caption and, under the same name with Valor added, an amount. The tops
    // 21.96 and 26.194 reappear in b_imprimirClick, which moves the open amount up when the
    // foreign line is not printed, so both places must be changed together.
    static const Linha linhas[] = {{"Original", "ppLabel11", 5},  {"Atualizado", "ppLabel12", 11},
                                   {"Liquidado", "ppLabel13", 17.727}, {"Liquidado", "ppLabel14", 21.96},
                                   {"Em Aberto", "ppLabel19", 26.194}};
    for (const Linha& l : linhas) {
        s.label(l.nome, 100, l.topo, 30, 4, l.rotulo);
        s.label(std::string(l.nome) + "Valor", 130, l.topo, 30, 4, "").align = report::Align::Right;
    }
    report::Band& f = r.addBand(report::BandKind::PageFooter, "ppFooterBand1", 8);
    f.label("ppLabelKaldo", 0, 1, 80, 5, "KALDO - Sistemas Corporativos (RB)");
    f.label("ppLabelEmissao", 82, 1, 60, 5, "Emissão :");
    f.sysData("ppSystemVariable1", report::SysDataKind::PageNofM, 150, 1, 47, 5).align = report::Align::Right;
    // Runs at the start of each printing, so the header and the totals reflect the title and the
    // queries as they are at that moment, not as they were when the report was laid out.
    r.beforeStart = [this](report::Report& rel) {
        for (const Cabecalho& c : cab) rel.item(std::string("ppTitulo") + c.campo)->text = campo(c.campo).displayText();
        rel.item("ppLabelEmissao")->text = "Emissão : " + rtl::dateTimeToStr(rtl::now());
        // A null amount is printed as zero. The totals below rely on this by passing an empty
        // Value when Q_Resumo is closed or the history has no rows, instead of reading a field
        // that is not available.
        auto fmt = [](const data::Value& v) { return rtl::formatFloat("#,0.00;-#,0.00", v.isNull() ? 0 : data::valueAsFloat(v)); };
        rel.item("ppLabel11Valor")->text = fmt(campo("VALOR").value());
        rel.item("ppLabel12Valor")->text = fmt(campo("VALOR_LIQUIDO").value());
        rel.item("ppLabel13Valor")->text = fmt(Q_Resumo->active() ? Q_Resumo->fieldByName("VALOR_LIQUIDADO_N").value() : Value());
        rel.item("ppLabel14Valor")->text = fmt(Q_Resumo->active() ? Q_Resumo->fieldByName("VALOR_LIQUIDADO1_E").value() : Value());
        rel.item("ppLabel19Valor")->text = fmt(Q_Baixa->isEmpty() ? Value() : Q_Baixa->fieldByName("VALOR_ABERTO").value());
        report::Item* imagem = rel.item("ppImage1");
        // The logo is tried once in the life of the form. The flag is set before the attempt, so a
        // failure is not repeated at the next printing, and the exception is swallowed because a
        // missing logo should not stop the report. The image loaded the first time stays in the
        // report item.
        if (imagem->visible && !logotipoRelatorio_) {
            logotipoRelatorio_ = true;
            try {
                if (auto logo = U_KALDO::LogotipoEmpresa()) imagem->image = *logo;
            } catch (const std::exception&) {
            }
        }
    };
}

// The empty case must be stopped before the preview, and it leaves by exception so that nothing
// after the click goes on as if a report had been shown.
void TF_Titulo_Pagar_Detalhe::b_imprimirClick() {
    if (!Q_Baixa->active() || Q_Baixa->isEmpty()) {
        ui::messageDlg("Não há Dados para Imprimir! ", ui::MsgType::Information, ui::Buttons_OK);
        throw rtl::Abort();
    }
    report::Report& r = *RB_Relatorio;
    // The decision is taken from the state of the screen, so the report agrees with the layout
    // MontaTotais chose. If the foreign line is hidden there, its caption and amount are hidden
    // here and the open amount moves from 26.194 up to 21.96. The position is set in both cases
    // because the report object is reused from one printing to the next.
    bool estrangeira = LbEstrangeira1->visible() || DBText27->visible();
    r.item("ppLabel14")->visible = estrangeira;
    r.item("ppLabel14Valor")->visible = estrangeira;
    r.item("ppLabel19")->top = r.item("ppLabel19Valor")->top = estrangeira ? 26.194 : 21.96;
    r.item("ppLabel13")->text = estrangeira ? "Liquidado" : LbNacional->caption();
    ui::Released<TF_Preview> p(new TF_Preview(this));
    p->Execute(r);
}

// ---- purchase invoices, conversion and advances

void TF_Titulo_Pagar_Detalhe::Q_NotaEntradaAfterOpen() {
    // Set here for the same reason as in the payment history: this handler already holds the
    // query's afterOpen. The attachments button is also set, so it is right for an empty result as
    // well.
    for (const char* c : {"VALOR_TOTAL", "VALOR_PAGO", "ADIANTAMENTO"})
        if (data::Field* f = Q_NotaEntrada->findField(c)) f->setDisplayFormat(",0.00");
    B_AnexosNotaEntrada->setEnabled(!Q_NotaEntrada->isEmpty());
}

// Checks the state of the query itself rather than trusting the button, and ignores an invoice key
// below 1. The key is handed over before showModal, since that call does not return until the
// window is closed.
void TF_Titulo_Pagar_Detalhe::SpeedButton6Click() {
    if (!Q_NotaEntrada->active() || Q_NotaEntrada->isEmpty()) return;
    long long nota = Q_NotaEntrada->fieldByName("SEQUENCIAL_NOTA_ENTRADA").asInteger();
    if (nota < 1) return;
    ui::Released<TF_Titulo_Pagar_Vencimentos_Notas_Entrada> v(new TF_Titulo_Pagar_Vencimentos_Notas_Entrada(this));
    v->pb_Sequencial_Nota_Entrada = nota;
    v->showModal();
}

// The query of the attachments window is opened before the window is shown, so an invoice without
// attachments gets a message instead of an empty window. The query is closed first, then given the
// current invoice's key and opened, so that it runs with the new value.
void TF_Titulo_Pagar_Detalhe::B_AnexosNotaEntradaClick() {
    if (!B_AnexosNotaEntrada->enabled()) return;
    ui::Released<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada> a(new TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(this));
    a->Q_NotaEntradaAnexos->close();
    a->Q_NotaEntradaAnexos->paramByName("SEQUENCIAL_NOTA_ENTRADA")
        .setValue(Q_NotaEntrada->fieldByName("SEQUENCIAL_NOTA_ENTRADA").value());
    a->Q_NotaEntradaAnexos->open();
    if (!a->Q_NotaEntradaAnexos->isEmpty()) a->showModal();
    else ui::messageDlg("ATENÇÃO! A Nota Fiscal selecionada não possue anexos.", ui::MsgType::Warning, ui::Buttons_OK);
}

void TF_Titulo_Pagar_Detalhe::CarregaConversao() {
    data::Value chave = campo("SEQUENCIAL_TITULO_PAGAR").value();
    // The title may be on either side of a conversion, so both columns are searched with the same
    // parameter. Only the key in the first row found is used, and both grids are then loaded for
    // that whole conversion, not just for this title's items.
    auto c = abre({"SELECT SEQUENCIAL_CONVERSAO", "FROM KALDO_FIN.ITEM_CONVERSAO_PAGAR",
                   "WHERE SEQUENCIAL_TITULO_ORIGEM = :SEQUENCIAL_TITULO", "OR SEQUENCIAL_TITULO_DESTINO = :SEQUENCIAL_TITULO"},
                  {{"SEQUENCIAL_TITULO", chave}});
    // When the title was never converted the key stays null. An SQL equality with null matches
    // nothing, so both queries come back empty, which clears the grids of the previous title and
    // hides the tab through the destination query.
    data::Value conversao = c->isEmpty() ? data::Value() : c->field(0).value();
    reabre(*Q_ConversaoOrigem, "SEQUENCIAL_CONVERSAO", conversao);
    reabre(*Q_ConversaoDestino, "SEQUENCIAL_CONVERSAO", conversao);
    tbs_Conversao->setTabVisible(!Q_ConversaoDestino->isEmpty());
    // Reloads the advances that paid this title and shows their tab only if there are any. It uses
    // the title key rather than the conversion, so the two tabs appear independently of each
    // other.
    reabre(*Q_TitulosAdiantamento, "sequencial_titulo_pagar", chave);
    tabTitulosAdiantamento->setTabVisible(!Q_TitulosAdiantamento->isEmpty());
}
