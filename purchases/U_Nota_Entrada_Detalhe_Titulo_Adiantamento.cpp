/*
 * Lists the advance and contract payables that still have an open amount for an invoice's supplier
 * group, and ties the marked ones to that invoice. The constructor builds the SQL, the grid and
 * the handlers but opens nothing, so Abre has to run before the window is shown: FormShow walks
 * the fetched rows to decide on a column. The button writes the invoice's key into the marked
 * payables, then runs Abre again and reopens the caller's own list. The invoice dataset and that
 * list are held by reference and have to outlive the window.
 */
#include "purchases/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"

#include "framework/bases/U_EntryGrid.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Ordem_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;

namespace {

// The supplier group of the payables T by :CGC_FORNECEDOR, as the purchase orders use it.
std::string grupoFornecedor() {
    // The shared condition is copied and rewritten as plain text. Neither replacement contains the
    // text it replaces (the search is case-sensitive and the new parameter is in capitals), so the
    // inner find loop ends; a new pair must keep that property.
    std::string s = purchases::kGrupoFornecedor;
    for (auto [de, para] : {std::pair<std::string, std::string>{"O.CODIGO_FORNECEDOR", "T.CODIGO_FORNECEDOR"},
                            {":fornecedor", ":CGC_FORNECEDOR"}})
        for (size_t p; (p = s.find(de)) != std::string::npos;) s.replace(p, de.size(), para);
    return s;
}

} // namespace

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::TF_Nota_Entrada_Detalhe_Titulo_Adiantamento(ui::Component* owner,
                                                                                       data::Dataset& nota,
                                                                                       data::Query& titulos)
    : TF_Single_Form(owner), nota_(nota), titulos_(titulos) {
    setName("F_Nota_Entrada_Detalhe_Titulo_Adiantamento");
    setCaption("Titulo Adiantamento");
    // Amount already taken by invoice due dates. The SUM is null for a payable without due dates;
    // left null, it would make the whole subtraction null and the row would fail the VALOR_ABERTO
    // > 0 filter.
    const std::string usado = "NVL((SELECT SUM(VN.VALOR_PAGO) FROM KALDO_MAT.VENCIMENTOS_NOTA VN"
                              " WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0)";
    // Refunded part of the advance. The advance comes through a left join, so its id can be null
    // here; a null result counts as 0.
    const std::string ressarcido = "NVL(KALDO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(A.ID_ADIANTAMENTO_FORNECEDOR), 0)";
    Q_Titulo_Adiantamento = create<data::Query>("Q_Titulo_Adiantamento", "Data_Base");
    // VALOR_ABERTO is the value less due dates, compensation and refunds: 1000 with 300, 100 and
    // 50 taken leaves 550. The outer SELECT exists so that the filter can use this computed
    // column. OC is null when the order's year or number is null or 0, because their product is
    // then 0. Companies reach across the branch tree: if 2 and 3 are branches of 1, an invoice of
    // 2 also sees payables of 1 and 3.
    Q_Titulo_Adiantamento->sql = {
        "/*PRG 1766*/ SELECT * FROM (",
        "SELECT T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_EMPRESA, T.DATA_EMISSAO, T.NUMERO_TITULO,",
        "       DECODE(NVL(A.ANO_ORDEM_COMPRA, 0) * NVL(A.NUMERO_ORDEM_COMPRA, 0), 0, NULL,",
        "              A.ANO_ORDEM_COMPRA || '/' || A.NUMERO_ORDEM_COMPRA) OC,",
        "       DECODE(T.ORIGEM, 'M', 'Materiais', 'T', 'Contratos', 'A', 'Adiantamento', 'D', 'Diversos',",
        "              'P', 'Previsões', NULL) DESCRICAO_ORIGEM,",
        "       T.DATA_VENCIMENTO, T.VALOR,",
        "       T.VALOR - (" + usado + " + NVL(KALDO_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO(",
        "         T.SEQUENCIAL_TITULO_PAGAR), 0) + " + ressarcido + ") VALOR_ABERTO,",
        "       NVL((SELECT SUM(KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(R.SEQUENCIAL_TITULO_RECEBER, NULL))",
        "              FROM KALDO_FIN.ADIANTAMENTO_RESARCIMENTO R",
        "             WHERE R.ID_ADIANTAMENTO_FORNECEDOR = A.ID_ADIANTAMENTO_FORNECEDOR), 0) RESSARCIMENTO_ABERTO,",
        "       T.DATA_BAIXA, T.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, A.ANO_ORDEM_COMPRA, A.NUMERO_ORDEM_COMPRA",
        "  FROM KALDO_FIN.TITULO_PAGAR T",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR",
        "  LEFT JOIN KALDO_FIN.ADIANTAMENTO_FORNECEDOR A ON A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR",
        " WHERE T.ORIGEM IN ('A', 'T')",
        grupoFornecedor(),
        "   AND T.CODIGO_EMPRESA IN (SELECT :CODIGO_EMPRESA FROM DUAL",
        "       UNION SELECT FI.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA",
        "       UNION SELECT FI.CODIGO_EMPRESA_FILIAL FROM KALDO_FIS.FILIAL FI",
        "        WHERE FI.CODIGO_EMPRESA = :CODIGO_EMPRESA OR FI.CODIGO_EMPRESA IN (SELECT F2.CODIGO_EMPRESA",
        "              FROM KALDO_FIS.FILIAL F2 WHERE F2.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))",
        "   AND ((NOT EXISTS (SELECT 1 FROM KALDO_MAT.VENCIMENTOS_NOTA VN",
        "                      WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)",
        "         AND T.SEQUENCIAL_NOTA_ENTRADA IS NULL)",
        "        OR T.VALOR > " + usado + " + " + ressarcido + ")",
        ") X WHERE X.VALOR_ABERTO > 0",
        " ORDER BY X.ANO_ORDEM_COMPRA, X.NUMERO_ORDEM_COMPRA"};
    DS_Titulo_Adiantamento = create<data::DataSource>("DS_Titulo_Adiantamento", Q_Titulo_Adiantamento);
    // Hooked to the open because Abre closes and reopens the query; the formats are set again on
    // the fields each time.
    Q_Titulo_Adiantamento->afterOpen = [this](data::Dataset& d) { Q_Titulo_AdiantamentoAfterOpen(d); };
    auto* barra = create<ui::Panel>("Panel1", this);
    barra->setAlign(ui::Align::Top);
    SpeedButton1 = create<ui::Button>("SpeedButton1", barra, "Adiciona no Vencimento");
    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_Titulo_Adiantamento);
    DBGrid1->view()->readOnly = true;
    // SpeedButton1Click works from the bookmarks of the marked rows, so several payables can be
    // tied in one go.
    DBGrid1->view()->multiSelect = true;
    for (auto [campo, titulo] :
         {std::pair{"CODIGO_EMPRESA", "Empresa"}, {"DATA_EMISSAO", "Data Emissão"}, {"NUMERO_TITULO", "Número Título"},
          {"OC", "Ordem Compra"}, {"DESCRICAO_ORIGEM", "Origem"}, {"DATA_VENCIMENTO", "Vencimento"},
          {"VALOR", "Valor Título"}, {"VALOR_ABERTO", "Valor Aberto"}, {"RESSARCIMENTO_ABERTO", "Ressarcimento em Aberto"},
          {"DATA_BAIXA", "Data Liquidação"}, {"CODIGO_FORNECEDOR", "Fornecedor"}, {"RAZAO_SOCIAL", "Razão Social"}})
        DBGrid1->addColumn(campo, titulo);
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    DBGrid1->view()->onTitleClick = [this](ui::GridColumn* c) { DBGrid1TitleClick(c); };
    onShow = [this] { FormShow(); };
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::Abre() {
    data::Query& q = *Q_Titulo_Adiantamento;
    // Closed first so that the new parameter values take effect on the open; both are read from
    // the invoice's current row at this moment.
    q.close();
    q.paramByName("CGC_FORNECEDOR").setValue(nota_.fieldByName("CGC_FORNECEDOR").value());
    q.paramByName("CODIGO_EMPRESA").setValue(nota_.fieldByName("CODIGO_EMPRESA").value());
    q.open();
}

// Shows the order column only when some row has an order. The walk stops soon after the first one
// found, so the cursor is put back on the first row. This runs on show only; the reload after
// linking leaves the column as it was.
void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::FormShow() {
    bool ordem = false;
    data::Query& q = *Q_Titulo_Adiantamento;
    for (q.first(); !q.eof() && !ordem; q.next()) ordem = !rtl::trim(q.fieldByName("OC").asString()).empty();
    q.first();
    DBGrid1->view()->columnByFieldName("OC")->visible = ordem;
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::Q_Titulo_AdiantamentoAfterOpen(data::Dataset& d) {
    for (const char* c : {"VALOR", "VALOR_ABERTO", "RESSARCIMENTO_ABERTO"}) d.fieldByName(c).setDisplayFormat(",0.00");
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::DBGrid1TitleClick(ui::GridColumn* Column) {
    OrdenaGridClausula(DBGrid1, Column);
}

// Settled titles are tied one at a time; an unsettled one stops the walk, the ones before stay tied.
void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::SpeedButton1Click() {
    std::vector<data::Bookmark> marcados = DBGrid1->view()->selectedBookmarks();
    if (marcados.empty()) {
        ui::messageDlg("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !", ui::MsgType::Error, ui::Buttons_OK);
        if (DBGrid1->canFocus()) DBGrid1->setFocus();
        return;
    }
    data::Query& q = *Q_Titulo_Adiantamento;
    for (const data::Bookmark& b : marcados) {
        // Moves the query to the marked row; the settlement date, number and key below are read
        // from there.
        q.gotoBookmark(b);
        if (q.fieldByName("DATA_BAIXA").isNull()) {
            ui::messageDlg("O adiantamento não está liquidado! Efetue a liquidação deste título (" +
                               q.fieldByName("NUMERO_TITULO").asString() +
                               ") para poder inclui-lo nos Vencimentos desta Nota!",
                           ui::MsgType::Error, ui::Buttons_OK);
            return;
        }
        // gravaSemTransacao follows each update rather than the whole batch: with three marked and
        // the third unsettled, the first two have already been through both calls when the message
        // appears.
        U_KALDO::detail::executa({"/*PRG 1766*/ UPDATE KALDO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = :nota",
                                  " WHERE SEQUENCIAL_TITULO_PAGAR = :titulo"},
                                 {{"nota", nota_.fieldByName("SEQUENCIAL_NOTA_ENTRADA").value()},
                                  {"titulo", q.fieldByName("SEQUENCIAL_TITULO_PAGAR").value()}});
        nota_entrada::gravaSemTransacao();
    }
    // Both lists are read again once, after the last title; the caller's list is reopened with the
    // parameters it already holds.
    Abre();
    titulos_.close();
    titulos_.open();
}
