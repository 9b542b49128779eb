/*
 * Lets the user reserve available stock for the current order item, by single box or by pallet, in
 * two selection windows that share one base. Both selects end in the same list of conditions, so a
 * box is available under the same rules in either window. A search rebuilds the select from its
 * original text, binds the item's product and opens Q_Selecao; the ticks then live only in that
 * cached copy. Saving walks the ticked rows, inserts one reservation for each and has the editor
 * reload its reservation data. The search must therefore come before marking or saving, and a new
 * search discards the ticks.
 */
#include "orders/U_DigitacaoPedidoDetalheReserva.h"

#include "framework/routines/Consulta.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// Boxes the expedition may still load: of a main product, past its incubation, on a closed or
// stocked pallet, neither shipped nor cancelled, in a chamber open for sale that is not the
// separation chamber of the warehouse's company, on a pallet without a pending separation,
// and reserved neither as a box nor through its pallet.
const char* kCaixasDisponiveis =
    "  FROM KALDO_PCP.LOTE_ENTRADA L"
    "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO"
    "  JOIN KALDO_PCP.PALLET PA ON PA.ID_PALLET = L.ID_PALLET"
    "  JOIN KALDO_MAT.ENDERECO_ALMOXARIFADO E"
    "    ON E.ID_ENDERECO_ALMOXARIFADO = NVL(PA.ID_ENDERECO_ALMOXARIFADO, L.ID_ENDERECO_ALMOXARIFADO)"
    "  JOIN KALDO_MAT.CAMARA C ON C.ID_CAMARA = E.ID_CAMARA"
    "  JOIN KALDO_MAT.ALMOXARIFADO A ON A.ID_ALMOXARIFADO = E.ID_ALMOXARIFADO"
    "  LEFT JOIN KALDO_VEN.PARAMETROS PV ON PV.CODIGO_EMPRESA = A.CODIGO_EMPRESA"
    " WHERE L.SEQUENCIAL_PRODUTO = :sequencial_produto AND P.PRINCIPAL = 1"
    "   AND COALESCE(L.DATA_IMPRESSA, L.DATA_ETIQUETA, L.DATA_PRODUCAO) <= SYSDATE - NVL(P.TEMPO_INCUBACAO, 0) / 24"
    "   AND PA.SITUACAO IN ('C', 'I') AND L.EXPEDIDO = 0 AND L.CANCELADO = 0"
    "   AND C.NAO_DISPONIVEL_VENDA = 0 AND C.ID_CAMARA <> PV.ID_CAMARA_SEPARACAO"
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.LOTE_SEPARACAO_OCORRENCIA O"
    "        WHERE O.ID_PALLET = L.ID_PALLET AND O.DATA_ESTORNO IS NULL)"
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_RESERVA_PALLET RP WHERE RP.ID_PALLET = L.ID_PALLET)"
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_RESERVA_CAIXA RC WHERE RC.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA)";

// Any answer other than Yes, such as closing the message, counts as a refusal.
bool confirma(const std::string& pergunta) {
    return ui::messageDlg(pergunta, MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes;
}

} // namespace

// Builds what both windows share; each derived constructor supplies the select and adds its own
// columns. The select must contain SELECIONADO and the column named in campoFiltro, and bind
// :sequencial_produto, because the base relies on all three.
TF_DigitacaoPedidoDetalheReservaBase::TF_DigitacaoPedidoDetalheReservaBase(TF_DigitacaoPedidoDetalheProduto* editor,
                                                                           const std::string& caption,
                                                                           const std::string& pesquisa,
                                                                           std::vector<std::string> sql,
                                                                           const std::string& campoFiltro)
    : TF_DetailGrid5(editor), editor_(editor), campoFiltro_(campoFiltro) {
    setCaption(caption);
    B_Grava->setCaption("&Reservar");
    B_Novo->setVisible(false);
    pnlPesquisa = create<ui::Panel>("pnlPesquisa", this);
    Word_Search = create<ui::Edit>("Word_Search", pnlPesquisa);
    B_Pesquisa = create<ui::Button>("B_Pesquisa", pnlPesquisa, pesquisa);
    B_Pesquisa->setKind(ui::ButtonKind::Speed);
    b_SelecionarTodos = create<ui::Button>("b_SelecionarTodos", pnlPesquisa, "Selecionar Todos");
    b_DesmarcarTodos = create<ui::Button>("b_DesmarcarTodos", pnlPesquisa, "Desmarcar Todos");
    Q_Selecao = create<data::Query>("Q_Selecao");
    Q_Selecao->sql = sql;
    Q_Selecao->setCachedUpdates(true);   // a working copy, never applied
    DS_Selecao = create<data::DataSource>("DS_Selecao", Q_Selecao);
    grdSelecao = create<ui::Grid>("grdSelecao", this);
    grdSelecao->setAlign(ui::Align::Client);
    grdSelecao->view()->setDataSource(DS_Selecao);
    // The tick column is left editable, while the derived windows add theirs as read-only.
    ui::GridColumn* marca = grdSelecao->view()->addColumn("SELECIONADO", "");
    marca->kind = ui::ColumnKind::CheckBox;
    // Kept so that each search starts from the unfiltered select instead of wrapping the previous
    // search again.
    SQL_Original = Q_Selecao->sql.text();
    B_Pesquisa->onClick = [this] { B_PesquisaClick(); };
    Word_Search->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::Enter) B_Pesquisa->click();
    };
    b_SelecionarTodos->onClick = [this] { marcaTodos(1); };
    b_DesmarcarTodos->onClick = [this] { marcaTodos(0); };
    onKeyPress = [](char32_t&) {};
}

// An empty search lists all available stock of the product. Otherwise the select becomes a
// subquery filtered by substring: in the box window, "123" gives INSTR(TO_CHAR(S.NUMERO_CAIXA),
// :PESQUISA) > 0 and also finds box 51234.
void TF_DigitacaoPedidoDetalheReservaBase::B_PesquisaClick() {
    Q_Selecao->close();
    Q_Selecao->sql.setText(SQL_Original);
    const std::string texto = rtl::trim(Word_Search->text());
    if (!texto.empty()) {
        // the typed text is bound, never spliced into the query
        const std::string sql = Q_Selecao->sql.text();
        // The last ORDER BY is moved outside the subquery so that it sorts the final result. Its
        // column positions stay valid because SELECT * keeps the column order. The search text
        // needs a space on both sides, so the select's ORDER BY line must begin with one.
        const auto ordem = sql.rfind(" ORDER BY ");
        Q_Selecao->sql.setText("SELECT * FROM (" + sql.substr(0, ordem) + ") S WHERE INSTR(TO_CHAR(S." + campoFiltro_ +
                               "), :PESQUISA) > 0" + (ordem == std::string::npos ? "" : sql.substr(ordem)));
        Q_Selecao->paramByName("PESQUISA").setString(texto);
    }
    // Bound once the SQL text is final, and in both cases, since the parameter remains inside the
    // subquery.
    Q_Selecao->paramByName("sequencial_produto")
        .setValue(F_DigitacaoPedidoDetalhe->Q_Item_Pedido->fieldValue("SEQUENCIAL_PRODUTO"));
    Q_Selecao->open();
}

// Acts on the rows that pass the grid's filter; hidden rows keep the tick they had. Row indexes
// start at 0 and record numbers at 1, so row 0 is record 1.
void TF_DigitacaoPedidoDetalheReservaBase::marcaTodos(int valor) {
    for (int linha : grdSelecao->view()->filteredRows()) {
        Q_Selecao->setRecNo(linha + 1);
        Q_Selecao->edit();
        Q_Selecao->fieldByName("SELECIONADO").setInteger(valor);
        Q_Selecao->post();
    }
}

// ORDER BY 7, 12 refers to positions in the select list, DATA_PRODUCAO and ENDERECO_DESCRICAO, so
// the oldest boxes come first. Adding or moving a column before them changes the sort.
TF_DigitacaoPedidoDetalheReservaCaixa::TF_DigitacaoPedidoDetalheReservaCaixa(TF_DigitacaoPedidoDetalheProduto* editor)
    : TF_DigitacaoPedidoDetalheReservaBase(
          editor, "Detalhe - Seleção de Caixas", "&Pesquisar Caixa",
          {"/*PRG#270*/ SELECT 0 SELECIONADO, L.ID_LOTE_ENTRADA, L.NUMERO_CAIXA, L.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO,",
           "       P.DESCRICAO DESCRICAO_PRODUTO, COALESCE(L.DATA_IMPRESSA, L.DATA_ETIQUETA, L.DATA_PRODUCAO) DATA_PRODUCAO,",
           "       L.DATA_VALIDADE, C.CODIGO_CAMARA, C.ID_CAMARA, C.DESCRICAO CAMARA_DESCRICAO,",
           "       E.DESCRICAO ENDERECO_DESCRICAO, L.ID_PALLET, E.ID_ENDERECO_ALMOXARIFADO",
           std::string(kCaixasDisponiveis), " ORDER BY 7, 12"},
          "NUMERO_CAIXA") {
    for (auto [campo, titulo] : {std::pair{"NUMERO_CAIXA", "Caixa"}, std::pair{"ID_PALLET", "Pallet"},
                                 std::pair{"CAMARA_DESCRICAO", "Câmara"}, std::pair{"ENDERECO_DESCRICAO", "Endereço"},
                                 std::pair{"DATA_PRODUCAO", "Data Produção"}, std::pair{"DATA_VALIDADE", " Data Validade"}})
        grdSelecao->view()->addColumn(campo, titulo)->readOnly = true;
    B_Grava->onClick = [this] { B_GravaClick(); };
}

// Reserves each ticked box of the whole query, including those the grid's filter hides. An error
// leaves the method before the reload and the close, so the window stays open.
void TF_DigitacaoPedidoDetalheReservaCaixa::B_GravaClick() {
    if (!confirma("Deseja incluir as Caixas selecionados na reserva?")) return;
    const Value item = F_DigitacaoPedidoDetalhe->Q_Item_Pedido->fieldValue("SEQUENCIAL_ITEM_PEDIDO");
    // each reservation is stored as it is sent: those before a failing one stay
    consulta::semTransacao([&] {
        for (Q_Selecao->first(); !Q_Selecao->eof(); Q_Selecao->next())
            if (Q_Selecao->fieldByName("SELECIONADO").asInteger() == 1)
                consulta::executa({"/*PRG#270*/ INSERT INTO KALDO_VEN.ITEM_RESERVA_CAIXA (ID_ITEM_RESERVA_CAIXA,",
                                   "  SEQUENCIAL_ITEM_PEDIDO, ID_LOTE_ENTRADA, DATA_RESERVA, USUARIO_RESERVA)",
                                   "VALUES (KALDO_VEN.SQ_ITEM_RESERVA_CAIXA.NEXTVAL, :ITEM, :CAIXA, SYSDATE, USER)"},
                                  {{"ITEM", item}, {"CAIXA", Q_Selecao->fieldValue("ID_LOTE_ENTRADA")}});
    });
    editor_->AtualizaDadosReserva();
    close();
}

// Groups the available boxes into one row for each pallet, with its earliest dates. QUANTIDADE
// depends on FORMA_MOVIMENTACAO: three boxes of 10 give 30 for "L" and 3, the number of boxes, for
// the others. ORDER BY 12, 9 sorts by earliest production date and then by address, again by
// position.
TF_DigitacaoPedidoDetalheReservaPallet::TF_DigitacaoPedidoDetalheReservaPallet(TF_DigitacaoPedidoDetalheProduto* editor)
    : TF_DigitacaoPedidoDetalheReservaBase(
          editor, "Detalhe - Seleção de Pallet", "&Pesquisar Pallet",
          {"/*PRG#270*/ SELECT L.ID_PALLET, 0 SELECIONADO, L.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO,",
           "       P.DESCRICAO DESCRICAO_PRODUTO, C.CODIGO_CAMARA, C.ID_CAMARA, C.DESCRICAO CAMARA_DESCRICAO,",
           "       E.DESCRICAO ENDERECO_DESCRICAO, PA.CODIGO_PALLET, E.ID_ENDERECO_ALMOXARIFADO,",
           "       MIN(COALESCE(L.DATA_IMPRESSA, L.DATA_ETIQUETA, L.DATA_PRODUCAO)) DATA_PRODUCAO,",
           "       MIN(L.DATA_VALIDADE) DATA_VALIDADE,",
           "       SUM(CASE WHEN P.FORMA_MOVIMENTACAO = 'L' THEN NVL(L.QUANTIDADE, 0) ELSE 1 END) QUANTIDADE",
           std::string(kCaixasDisponiveis),
           " GROUP BY L.ID_PALLET, L.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, C.CODIGO_CAMARA, C.ID_CAMARA,",
           "          C.DESCRICAO, E.DESCRICAO, PA.CODIGO_PALLET, E.ID_ENDERECO_ALMOXARIFADO",
           " ORDER BY 12, 9"},
          "ID_PALLET") {
    for (auto [campo, titulo] : {std::pair{"ID_PALLET", "Pallet"}, std::pair{"CAMARA_DESCRICAO", "Câmara"},
                                 std::pair{"ENDERECO_DESCRICAO", "Endereço"},
                                 std::pair{"DATA_PRODUCAO", "Menor Data Produção"},
                                 std::pair{"DATA_VALIDADE", "Menor Data Validade"}, std::pair{"QUANTIDADE", "Disponível"}})
        grdSelecao->view()->addColumn(campo, titulo)->readOnly = true;
    B_Grava->onClick = [this] { B_GravaClick(); };
}

// Reserves ticked pallets in list order until the item's quantity is covered. With 100 ordered and
// 20 already reserved, restante is 80: pallets of 50, 40 and 30 store 50, then 30, and the third
// is not reserved because restante is then -10.
void TF_DigitacaoPedidoDetalheReservaPallet::B_GravaClick() {
    if (!confirma("Deseja incluir os Pallet's selecionados na reserva?")) return;
    // Reloads the editor's reservations and closes the window on every exit from here on, even
    // after a failed insert, so the editor shows what was stored. It is declared after the
    // question, so answering No leaves the window open.
    struct Fim {
        TF_DigitacaoPedidoDetalheReservaPallet* d;
        ~Fim() {
            try {
                d->editor_->AtualizaDadosReserva();
            } catch (const std::exception&) {
            }
            d->close();
        }
    } fim{this};
    data::Query& item = *F_DigitacaoPedidoDetalhe->Q_Item_Pedido;
    // Reservations already held reduce what may still be taken; if Q_Reserva is not open they
    // count as 0.
    long long restante = item.fieldByName("QUANTIDADE").asInteger() -
                         (editor_->Q_Reserva->active() ? editor_->Q_Reserva->fieldByName("TOTAL_RESERVA").asInteger() : 0);
    consulta::semTransacao([&] {
        for (Q_Selecao->first(); !Q_Selecao->eof() && restante > 0; Q_Selecao->next()) {
            if (Q_Selecao->fieldByName("SELECIONADO").asInteger() != 1) continue;
            const double disponivel = Q_Selecao->fieldByName("QUANTIDADE").asFloat();
            consulta::executa({"/*PRG#270*/ INSERT INTO KALDO_VEN.ITEM_RESERVA_PALLET (ID_ITEM_RESERVA_PALLET,",
                               "  SEQUENCIAL_ITEM_PEDIDO, ID_PALLET, DATA_RESERVA, USUARIO_RESERVA, QUANTIDADE_RESERVADA)",
                               "VALUES (KALDO_VEN.SQ_ITEM_RESERVA_PALLET.NEXTVAL, :ITEM, :PALLET, SYSDATE, USER, :QUANTIDADE)"},
                              {{"ITEM", item.fieldValue("SEQUENCIAL_ITEM_PEDIDO")},
                               {"PALLET", Q_Selecao->fieldValue("ID_PALLET")},
                               {"QUANTIDADE", Value(disponivel <= double(restante) ? disponivel : double(restante))}});
            // The pallet's full quantity is subtracted, even when only part was reserved; the
            // result then falls below zero and ends the loop.
            restante -= Q_Selecao->fieldByName("QUANTIDADE").asInteger();
        }
    });
}
