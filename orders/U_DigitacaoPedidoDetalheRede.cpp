// The order window's retail-chain distribution: the tab with the items and the quantity
// of each chosen store, the check box that switches it on, and the store dialog.
#include <string>

#include "framework/routines/Consulta.h"
#include "orders/DistribuicaoRede.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;
namespace rede = orders::rede;

namespace {

// A macro rather than a constant, because adjacent string literals are joined at compile time
// inside the SELECT below. It relies on the aliases IT and P, and ends in 0 so that a product
// without weight never yields null.
#define PESO_MEDIO_REDE "NVL(IT.PESO_MEDIO_ESTOQUE, NVL(P.PESO_LIQUIDO, 0))"

// Generates the SELECT for a table that keeps each store in a numbered slot: slot 2, for example,
// gives CODIGO_CLIENTE_2, NOME_FANTASIA_2, QUANTIDADE_2 and one term of TOTAL_DISTRIBUIDO. The
// column names must agree with those that rede::colunaLoja and rede::colunaQuantidade return,
// since the grid finds its fields through them.
std::vector<std::string> sqlItemDistribuicaoRede() {
    std::string lojas, razoes, nomes, quantidades, total;
    for (int n = 1; n <= rede::kColunas; ++n) {
        const std::string k = std::to_string(n);
        lojas += "       D.CODIGO_CLIENTE_" + k + ",\n";
        // Only the first 15 slots bring the company name; code reading RAZAO_SOCIAL_n must not go
        // beyond that.
        if (n <= 15)
            razoes += "       (SELECT C.RAZAO_SOCIAL FROM KALDO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = D.CODIGO_CLIENTE_" + k +
                      ") RAZAO_SOCIAL_" + k + ",\n";
        // The table spells the column NOME_FANTAZIA, but the alias is NOME_FANTASIA_n, the name
        // montaGradeDistribuicaoRede asks for.
        nomes += "       (SELECT C.NOME_FANTAZIA FROM KALDO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = D.CODIGO_CLIENTE_" + k +
                 ") NOME_FANTASIA_" + k + ",\n";
        quantidades += "       D.QUANTIDADE_" + k + ",\n";
        // Each term needs its own NVL: a single empty slot would otherwise make the whole sum
        // null.
        total += (n > 1 ? " + " : "") + std::string("NVL(D.QUANTIDADE_") + k + ", 0)";
    }
    // The LEFT JOIN keeps items that have no distribution row yet. QUANTIDADE_ITEM turns a weight
    // into units and never goes below 1 in that branch: 30 at an average of 2.5 gives 12, while 2
    // at 2.5 gives 0.8 and so 1. NULLIF avoids a division by zero; the null it produces fails the
    // comparison and also ends in 1.
    return {"/*PRG#270*/ SELECT D.ID_PEDIDO_DISTRIBUICAO_REDE, IT.SEQUENCIAL_ITEM_PEDIDO,",
            lojas + razoes + nomes + quantidades + "       " + total + " TOTAL_DISTRIBUIDO,",
            "       P.CODIGO_PRODUTO, P.DESCRICAO,",
            "       CASE WHEN IT.EXPEDIDO = 1 THEN DECODE(IT.QUANTIDADE_PESO, 0, IT.QUANTIDADE, IT.QUANTIDADE_PESO)",
            "            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * " PESO_MEDIO_REDE,
            "            ELSE IT.QUANTIDADE END PESO_ITEM,",
            "       CASE WHEN IT.EXPEDIDO = 1 THEN DECODE(IT.QUANTIDADE_EXPEDIDO, 0, IT.QUANTIDADE, IT.QUANTIDADE_EXPEDIDO)",
            "            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(IT.QUANTIDADE, 1)",
            "            WHEN IT.QUANTIDADE / NULLIF(" PESO_MEDIO_REDE ", 0) >= 1",
            "            THEN IT.QUANTIDADE / NULLIF(" PESO_MEDIO_REDE ", 0) ELSE 1 END QUANTIDADE_ITEM,",
            "       IT.QUANTIDADE, DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'P', 'KG') TIPO_UNIDADE_MEDIDA",
            "  FROM KALDO_VEN.ITEM_PEDIDO IT",
            "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO",
            "  LEFT JOIN KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE D ON D.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO",
            " WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
            " ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO"};
}

// Used both when the grid is created and at each rebuild, which brings the fixed band back to the
// same width.
constexpr int kLarguraFixa = 531;

} // namespace

// Prepares the distribution query, its update statement and the grid, without opening anything.
// The store columns are all created here but hidden; montaGradeDistribuicaoRede later shows those
// in use.
void TF_DigitacaoPedidoDetalhe::criaDistribuicaoRede() {
    data::Query& q = *Q_ItemDistribuicaoRede;
    q.sql = sqlItemDistribuicaoRede();
    q.setCachedUpdates(true);
    UPD_ItemDistribuicaoRede = create<data::UpdateSql>("UPD_ItemDistribuicaoRede");
    std::vector<std::string> modifica{"/*PRG#270*/ UPDATE KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE SET"};
    // Only quantities are written back from the grid. There is no insert or delete statement: rows
    // are added by sincronizaDistribuicaoRede. Every assignment but the last takes a comma.
    for (int n = 1; n <= rede::kColunas; ++n)
        modifica.push_back("  " + rede::colunaQuantidade(n) + " = :" + rede::colunaQuantidade(n) +
                           (n < rede::kColunas ? "," : ""));
    modifica.push_back(" WHERE ID_PEDIDO_DISTRIBUICAO_REDE = :OLD_ID_PEDIDO_DISTRIBUICAO_REDE");
    UPD_ItemDistribuicaoRede->modifySql = modifica;
    q.setUpdateObject(UPD_ItemDistribuicaoRede);
    q.afterOpen = [](data::Dataset& d) {
        d.fieldByName("TOTAL_DISTRIBUIDO").setDisplayFormat("###,###0.000");
        d.fieldByName("PESO_ITEM").setDisplayFormat("###,###0.000");
        d.fieldByName("QUANTIDADE_ITEM").setDisplayFormat("###,##0.#");
    };
    q.beforePost = [this](data::Dataset&) { Q_ItemDistribuicaoRedeBeforePost(); };
    q.afterPost = [this](data::Dataset&) { Q_ItemDistribuicaoRedeAfterPost(); };
    DS_ItemDistribuicaoRede = create<data::DataSource>("DS_ItemDistribuicaoRede", Q_ItemDistribuicaoRede);

    btnDestinos->setHint("Adicionar Clientes Distribuição");
    ui::GridView* v = grdDistribuicao->view();
    v->setDataSource(DS_ItemDistribuicaoRede);
    v->bands = {ui::GridBand{"", kLarguraFixa, true}, ui::GridBand{"Distribuição", 0, false}};
    v->columnAutoWidth = true;
    v->headerLines = 2;   // a store's code over its trade name
    for (auto [campo, titulo] : {std::pair{"CODIGO_PRODUTO", "Produto"}, std::pair{"DESCRICAO", "Descrição"},
                                 std::pair{"QUANTIDADE_ITEM", "Qtde"}, std::pair{"PESO_ITEM", "Peso"},
                                 std::pair{"TIPO_UNIDADE_MEDIDA", "Und."}, std::pair{"TOTAL_DISTRIBUIDO", "Total   Distribuido"}}) {
        ui::GridColumn* c = v->addColumn(campo, titulo);
        c->readOnly = true;
        c->band = 0;
    }
    // One column for each slot, in slot order, so slot n is always colQuantidadesRede[n - 1].
    for (int n = 1; n <= rede::kColunas; ++n) {
        ui::GridColumn* c = v->addColumn(rede::colunaQuantidade(n));
        c->band = 1;
        c->displayFormat = "###,##0.000";
        c->alignment = 2;
        c->width = 100;
        c->visible = false;
        // n is captured by value, since the loop variable no longer exists when the handler runs.
        c->onValidate = [this, n](Value& valor, bool& erro, std::string& texto) {
            validaQuantidadeDistribuida(n, valor, erro, texto);
        };
        c->onChange = [this] {   // each change posts at once
            // The state test avoids posting a row that is not being edited, which a dataset
            // refuses.
            if (Q_ItemDistribuicaoRede->state() == data::DatasetState::Edit) Q_ItemDistribuicaoRede->post();
        };
        colQuantidadesRede.push_back(c);
    }
    v->onCustomDrawCell = [](ui::CellDraw& d) {
        // Marks the store cells, the ones the user fills in, except where the selection colour has
        // to show.
        if (d.column && d.column->band == 1 && !d.selected) d.brush = ui::rgb(255, 255, 128);
    };
    // Posts an edit still pending when the focus leaves the grid, so it is not lost.
    grdDistribuicao->onExit = [this] {
        if (Q_ItemDistribuicaoRede->active() && Q_ItemDistribuicaoRede->state() == data::DatasetState::Edit)
            Q_ItemDistribuicaoRede->post();
    };
    ckbDistribuicaoRede->onClick = [this] { ckbDistribuicaoRedeClick(); };
    btnDestinos->onClick = [this] { btnDestinosClick(); };
}

// The order's DISTRIBUICAO_REDE follows the box only in edit mode, while the tab follows it in any
// case. Clearing the box closes the query and hides the tab; it deletes no stored quantity.
void TF_DigitacaoPedidoDetalhe::ckbDistribuicaoRedeClick() {
    if (mostrando_ || !ckbDistribuicaoRede->enabled()) return;   // the show opens it itself
    const bool marcado = ckbDistribuicaoRede->checked();
    if (editando()) registro().fieldByName("DISTRIBUICAO_REDE").setInteger(marcado ? 1 : 0);
    if (marcado) {
        tabDistribuicaoRede->setTabVisible(true);
        abreDistribuicaoRede();
    } else {
        Q_ItemDistribuicaoRede->close();
        tabDistribuicaoRede->setTabVisible(false);
    }
}

void TF_DigitacaoPedidoDetalhe::abreDistribuicaoRede() {
    Q_ItemDistribuicaoRede->close();
    Q_ItemDistribuicaoRede->paramByName("SEQUENCIAL_PEDIDO").setValue(registro().fieldValue("SEQUENCIAL_PEDIDO"));
    Q_ItemDistribuicaoRede->open();
}

// Brings the distribution rows in line with the order's items before they are shown: missing rows
// are added, then each store is written to the column localizaColuna gives it. For an order in
// SITUACAO "C" the second step is skipped; the return leaves only the lambda, and the rows added
// remain.
void TF_DigitacaoPedidoDetalhe::sincronizaDistribuicaoRede() {
    const Value pedido = registro().fieldValue("SEQUENCIAL_PEDIDO");
    // the rows added are stored also when no store block follows to commit them
    consulta::semTransacao([&] {
        rede::insereLinhasFaltantes(pedido);
        if (data::valueAsString(consulta::valor({"SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"},
                                                {{"P", pedido}})) == "C")
            return;
        for (const auto& [coluna, loja] : rede::localizaColuna(pedido)) rede::gravaLojaNaColuna(pedido, coluna, loja);
    });
}

// Synchronizes, reopens the query and then shows one column for each slot that holds a store. The
// order matters, because the visible columns are decided from the rows just read.
void TF_DigitacaoPedidoDetalhe::montaGradeDistribuicaoRede() {
    sincronizaDistribuicaoRede();
    abreDistribuicaoRede();
    ui::GridView* v = grdDistribuicao->view();
    v->beginUpdate();
    // An earlier run may have shown columns for stores since removed, so all are hidden before the
    // ones in use are picked.
    for (ui::GridColumn* c : colQuantidadesRede) c->visible = false;
    v->bands[0].width = kLarguraFixa;
    v->bands[1].visible = false;
    int mostradas = 0;
    data::Query& q = *Q_ItemDistribuicaoRede;
    if (!q.isEmpty()) {
        // Captions and visibility come from the first row alone, which relies on every item of the
        // order holding the same store in the same slot.
        q.first();
        for (int n = 1; n <= rede::kColunas; ++n) {
            const Value loja = q.fieldValue(rede::colunaLoja(n));
            // Free slots may lie between used ones, so the column is found by slot number and not
            // by how many were shown.
            if (loja.isNull()) continue;
            ui::GridColumn* c = colQuantidadesRede[size_t(n - 1)];
            // The carriage return splits the caption over the two header lines, and the trade name
            // is cut to 11 characters.
            c->setCaption(data::valueAsString(loja) + "\r" +
                          rtl::copy(q.fieldByName("NOME_FANTASIA_" + std::to_string(n)).asString(), 1, 11));
            c->visible = true;
            ++mostradas;
        }
    }
    // Without stores the band stays hidden. Otherwise it grows with their number, so 3 stores give
    // it a width of 240.
    if (mostradas > 0) {
        v->bands[1].visible = true;
        v->columnAutoWidth = false;
        v->bands[1].width = 80 * mostradas;
    }
    v->endUpdate();
}

// An order being edited is saved first, as the dialog works from its stored key. The grid is
// rebuilt even when the dialog fails, so it shows whatever was stored before the error, which is
// then passed on.
void TF_DigitacaoPedidoDetalhe::btnDestinosClick() {
    if (editando()) gravaRegistro();
    try {
        ui::Released<TF_DigitacaoPedidoDetalhesRedeLojas> dialogo(new TF_DigitacaoPedidoDetalhesRedeLojas(
            this, registro().fieldValue("SEQUENCIAL_PEDIDO"), registro().fieldValue("CODIGO_CLIENTE")));
        dialogo->showModal();
    } catch (...) {
        montaGradeDistribuicaoRede();
        throw;
    }
    montaGradeDistribuicaoRede();
}

// Runs while the new value is not yet in the row, so the total takes it in place of the column's
// current one. With QUANTIDADE 100 and stores at 60 and 30, typing 50 over the 30 gives 110 and is
// refused.
void TF_DigitacaoPedidoDetalhe::validaQuantidadeDistribuida(int coluna, const Value& valor, bool& erro,
                                                             std::string& texto) {
    data::Query& q = *Q_ItemDistribuicaoRede;
    double total = 0;
    if (q.active() && !q.isEmpty()) {
        std::vector<Value> quantidades;
        for (int n = 1; n <= rede::kColunas; ++n) quantidades.push_back(q.fieldValue(rede::colunaQuantidade(n)));
        total = rede::totalDistribuido(quantidades, coluna, valor);
    }
    // The small margin absorbs binary rounding: 0.1 + 0.2 is slightly above 0.3 and must still be
    // accepted.
    if (total > q.fieldByName("QUANTIDADE").asFloat() + 1e-9) {
        erro = true;
        texto = rede::kTextoExcedeQuantidade;
    }
}

// Repeats the limit on the whole row, because a post can also come from leaving the grid. On
// excess the edit is cancelled before the focus moves, since moving with the row still in edit
// mode could post it again.
void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeBeforePost() {
    data::Query& q = *Q_ItemDistribuicaoRede;
    std::vector<Value> quantidades;
    for (int n = 1; n <= rede::kColunas; ++n) quantidades.push_back(q.fieldValue(rede::colunaQuantidade(n)));
    const double total = rede::totalDistribuido(quantidades);
    if (total > q.fieldByName("QUANTIDADE").asFloat() + 1e-9) {
        ui::messageDlg(rede::kTextoExcedeQuantidade, MsgType::Error, ui::Buttons_OK);
        // the row stays unposted and the grid goes to the previous row
        q.cancel();
        ui::GridView* v = grdDistribuicao->view();
        if (v->focusedIndex() > 0) v->focusDisplayRow(v->focusedIndex() - 1);
        throw rtl::Abort();
    }
    // Stored in the row so the grid shows the new total without reopening the query. The column is
    // calculated by the SELECT and is not part of modifySql.
    q.fieldByName("TOTAL_DISTRIBUIDO").setFloat(total);
}

// Sends each posted row to the database at once, then empties the cache so the same change is not
// sent again with the next post. If applying fails, the cache is kept.
void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeAfterPost() {
    Q_ItemDistribuicaoRede->applyUpdates();
    Q_ItemDistribuicaoRede->commitUpdates();
}

// True for a source order with chain distribution from which at least one other order was made.
// The database is asked only when the two tests on the current record hold.
bool TF_DigitacaoPedidoDetalhe::possuiPedidosDistribuidos() {
    data::Query& q = registro();
    return q.fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull() && q.fieldByName("DISTRIBUICAO_REDE").asInteger() == 1 &&
           !consulta::abre({"/*PRG#270*/ SELECT 1 FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :P"},
                           {{"P", q.fieldValue("SEQUENCIAL_PEDIDO")}})
                ->isEmpty();
}

// The opposite side: true when this order came from another one that has chain distribution. It
// needs an origin, which possuiPedidosDistribuidos requires to be null, so both are never true for
// the same order.
bool TF_DigitacaoPedidoDetalhe::ehPedidoDistribuido() {
    const Value origem = registro().fieldValue("SEQUENCIAL_PEDIDO_ORIGEM");
    if (origem.isNull()) return false;
    return data::valueAsInteger(consulta::valor(
               {"/*PRG#270*/ SELECT NVL(DISTRIBUICAO_REDE, 0) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"},
               {{"P", origem}})) == 1;
}
