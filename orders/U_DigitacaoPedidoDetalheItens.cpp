// The items tab of the order window: the items query with its totals and update statements,
// the grid, the rules on inserting, deleting, posting and scrolling items, and the item
// actions, which edit an item in the item window.
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "orders/DistribuicaoRede.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoCorteProduto.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoListaCortesProdutos.h"
#include "platform/data/Field.h"
#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace orders {
// Shared outside this code: abreItens binds it to the items query for country code 5860 and sets
// it to 0 for every other country, and totalEmMoedaEstrangeira compares it with the configuration.
extern double vIndiceDolar;
}

namespace {

// Counting base of an item: shipped count, units, or the weight over the average weight.
#define PESO_MEDIO_ITEM "NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))"

// Two fields have close names and different meanings: EXPEDIDO_ITEM is the item's own column,
// while EXPEDIDO is the number of its rows in ITEM_PEDIDO_LOTE. QUANTIDADE_ITEM turns a weight
// into a count: 100 over an average of 12 gives 8.33, shown as 8, while 5 over 12 is below 1 and
// gives 1. An average of zero becomes null, fails the comparison and also gives 1.
// QUANTIDADE_ITEM_FATOR passes the unrounded quotient on. The outer sums count cancelled items as
// 0, and each row repeats the totals.
const char* kItens[] = {
    "/*PRG#270*/ SELECT Y.*,",
    "       SUM(CASE WHEN NVL(Y.ROTULO, ' ') <> 'CANCELADO' THEN Y.VALOR_TOTAL ELSE 0 END) OVER () VALOR_TOTAL_GERAL_PEDIDO,",
    "       SUM(CASE WHEN NVL(Y.ROTULO, ' ') <> 'CANCELADO' THEN Y.QUANTIDADE_ITEM_FATOR ELSE 0 END) OVER ()",
    "       TOTAL_QUANTIDADE_ITEM",
    "  FROM (SELECT ROWNUM - 1 NUM_LINHA, X.* FROM (",
    "SELECT I.SEQUENCIAL_ITEM_PEDIDO, I.SEQUENCIAL_PEDIDO, I.SEQUENCIAL_PRODUTO,",
    "       NVL(I.SEQUENCIAL_TABELA_PRECO, P.SEQUENCIAL_TABELA_PRECO) SEQUENCIAL_TABELA_PRECO,",
    "       ROUND(I.QUANTIDADE, 3) QUANTIDADE, ROUND(I.QUANTIDADE_ORIGINAL, 3) QUANTIDADE_ORIGINAL,",
    "       DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'P', 'KG', I.TIPO_UNIDADE_MEDIDA) TIPO_UNIDADE_MEDIDA,",
    "       DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', 'UNIDADE', 'P', 'QUILOS', NULL) DESC_UNIDADE,",
    "       I.VALOR_UNITARIO, I.VALOR_UNITARIO_TABELA, I.VALOR_UNITARIO_MINIMO, I.ACRESCIMO_FINANCEIRO, I.DESCONTO,",
    "       I.PRECO_CUSTO, I.COMISSAO, I.LIMITE_CREDITO_CLIENTE, I.DATA_VALIDADE, I.MODO_EMBARQUE,",
    "       I.EXPEDIDO EXPEDIDO_ITEM, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE_PESO, I.QUANTIDADE_PESO_BRUTO,",
    "       I.PESO_MINIMO_EXPEDICAO, I.PESO_MINIMO_NEGOCIADO, I.PESO_MEDIO_ESTOQUE, I.QUANTIDADE_CORTE,",
    "       I.PERMITE_CARREGAR_PRODUCAO_DIA, I.SEQUENCIAL_PRODUTO_FATURAMENTO, I.UNIDADE_MEDIDA_FATURAMENTO,",
    "       I.QUANTIDADE_FATURAMENTO, I.VALOR_UNITARIO_FATURAMENTO,",
    "       I.QUANTIDADE_FATURAMENTO * I.VALOR_UNITARIO_FATURAMENTO VALOR_TOTAL_FATURAMENTO,",
    "       I.DESATIVAR_CONTRATO, I.ID_CONTRATO, I.ID_TABELA_PCP, I.ID_ORDEM_VENDA, I.ID_DESTINO_ABATE,",
    "       I.ID_CAMPANHA_FIFO, I.CODIGO_ITEM_PEDIDO_CLIENTE, I.CODIGO_PRODUTO_CLIENTE, I.QUANTIDADE_AUXILIAR,",
    "       I.NUMERO_DRAWNBACK, I.OBSERVACAO, I.ROTULO, NVL(I.TRAVA_QTDE_ITEM_REFATURADO, 0) TRAVA_QTDE_ITEM_REFATURADO,",
    "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
    "         WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO) EXPEDIDO,",
    "       KALDO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(I.EXPEDIDO, I.TIPO_UNIDADE_MEDIDA, I.QUANTIDADE_PESO,",
    "         I.VALOR_UNITARIO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, I.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO,",
    "         PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, C.CODIGO_PAIS_EMPRESA, :V_INDICE_DOLAR, C.MOEDA_ESTRANGEIRA1, 2)",
    "         VALOR_TOTAL,",
    "       CASE WHEN I.EXPEDIDO = 1 AND NVL(I.QUANTIDADE_PESO, 0) > 0 THEN I.QUANTIDADE_PESO",
    "            WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * " PESO_MEDIO_ITEM,
    "            ELSE NVL(I.QUANTIDADE, 0) END PESO_ITEM,",
    "       CASE WHEN I.EXPEDIDO = 1 THEN NVL(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE)",
    "            WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(I.QUANTIDADE, 1)",
    "            WHEN I.QUANTIDADE / NULLIF(" PESO_MEDIO_ITEM ", 0) >= 1",
    "            THEN ROUND(I.QUANTIDADE / NULLIF(" PESO_MEDIO_ITEM ", 0)) ELSE 1 END QUANTIDADE_ITEM,",
    "       KALDO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(NVL(I.SEQUENCIAL_TABELA_PRECO, P.SEQUENCIAL_TABELA_PRECO),",
    "         I.SEQUENCIAL_PRODUTO, CASE WHEN I.EXPEDIDO = 1 THEN NVL(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE)",
    "         WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(I.QUANTIDADE, 0)",
    "         ELSE I.QUANTIDADE / NULLIF(" PESO_MEDIO_ITEM ", 0) END) QUANTIDADE_ITEM_FATOR,",
    "       CASE WHEN NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN PR.PESO_LIQUIDO",
    "            ELSE PR.PESO_LIQUIDO / NULLIF(PR.QUANTIDADE_EMBALAGEM, 0) END PESO_BRUTO,",
    "       NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA,",
    "       '0.0000' PRECO_MINIMO, NVL(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO) PESO_MEDIO,",
    "       TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA,",
    "       PR.CODIGO_PRODUTO, PR.DESCRICAO NOME, PR.SEQUENCIAL_LINHA, PR.TIPO_CLASSIFICACAO, PR.QUANTIDADE_EMBALAGEM,",
    "       PF.CODIGO_PRODUTO CODIGO_PRODUTO_FATURAMENTO, PF.DESCRICAO NOME_PRODUTO_FATURAMENTO,",
    "       UF.DESCRICAO DESC_UNIDADE_MEDIDA_FAT, UP.DESCRICAO DESC_UNIDADE_PRODUTO,",
    "       CF.DESCRICAO DESCRICAO_CAMPANHA, OV.DESCRICAO DESC_ORDEM_VENDA, DA.DESCRICAO DESCRICAO_DESTINO_ABATE",
    "  FROM KALDO_VEN.ITEM_PEDIDO I",
    "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
    "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
    "  JOIN KALDO_VEN.TABELA_PRECO TP",
    "    ON TP.SEQUENCIAL_TABELA_PRECO = NVL(I.SEQUENCIAL_TABELA_PRECO, P.SEQUENCIAL_TABELA_PRECO)",
    "  CROSS JOIN KALDO.CONFIG_KALDO C",
    "  LEFT JOIN KALDO_VEN.PRODUTO PF ON PF.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO_FATURAMENTO",
    "  LEFT JOIN KALDO_VEN.CAMPANHA_FIFO CF ON CF.ID_CAMPANHA_FIFO = I.ID_CAMPANHA_FIFO",
    "  LEFT JOIN KALDO_MAT.UNIDADE_MEDIDA UF ON UF.CODIGO_UNIDADE_MEDIDA = I.UNIDADE_MEDIDA_FATURAMENTO",
    "  LEFT JOIN KALDO_MAT.UNIDADE_MEDIDA UP",
    "    ON UP.CODIGO_UNIDADE_MEDIDA = NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)",
    "  LEFT JOIN KALDO_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA",
    "  LEFT JOIN KALDO_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = I.ID_DESTINO_ABATE",
    " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND I.SEQUENCIAL_ITEM_PEDIDO > 0",
    " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO) X) Y",
    " ORDER BY Y.SEQUENCIAL_ITEM_PEDIDO"};

#undef PESO_MEDIO_ITEM

// The columns both update forms write (the normal modify form, without the order's key).
const char* kColunasModifica[] = {
    "SEQUENCIAL_PRODUTO", "QUANTIDADE", "VALOR_UNITARIO", "VALOR_UNITARIO_TABELA", "DESCONTO", "TIPO_UNIDADE_MEDIDA",
    "MODO_EMBARQUE", "PRECO_CUSTO", "PESO_MINIMO_EXPEDICAO", "PERMITE_CARREGAR_PRODUCAO_DIA", "PESO_BRUTO",
    "SEQUENCIAL_PRODUTO_FATURAMENTO", "UNIDADE_MEDIDA_FATURAMENTO", "QUANTIDADE_FATURAMENTO",
    "VALOR_UNITARIO_FATURAMENTO", "ID_ORDEM_VENDA", "LIMITE_CREDITO_CLIENTE", "ID_DESTINO_ABATE", "PESO_MINIMO_NEGOCIADO",
    "VALOR_UNITARIO_MINIMO"};
// Written by the modify and insert statements of UpdQ_Item_Pedido, but not by Q_UpdateItemPedido,
// so that statement leaves these columns as stored.
const char* kColunasCliente[] = {"CODIGO_ITEM_PEDIDO_CLIENTE", "CODIGO_PRODUTO_CLIENTE", "QUANTIDADE_AUXILIAR",
                                 "OBSERVACAO", "PESO_MEDIO_ESTOQUE", "NUMERO_DRAWNBACK", "SEQUENCIAL_TABELA_PRECO"};

// Builds "A = :A, B = :B" from the column lists, so each column name must also be the name of a
// field or parameter. The comma goes in only once the text is non-empty: the result has none at
// either end, and the callers add those that join it to the rest of the SET clause.
std::string atribuicoes(std::initializer_list<std::pair<const char* const*, size_t>> grupos) {
    std::string s;
    // The pointer and the size travel together because an array passed through the list loses its
    // length.
    for (auto [c, n] : grupos)
        for (size_t i = 0; i < n; ++i) s += std::string(s.empty() ? "" : ", ") + c[i] + " = :" + c[i];
    return s;
}

} // namespace

// Has to run before abreItens, which only binds parameters and opens the query. A column added to
// one of the lists above reaches each statement built from that list, but it must also be selected
// by kItens for its parameter to find a field.
void TF_DigitacaoPedidoDetalhe::criaConsultaItens() {
    Q_Item_Pedido->sql = {std::begin(kItens), std::end(kItens)};
    const std::string comuns = atribuicoes({{kColunasModifica, std::size(kColunasModifica)}});
    // The column EXPEDIDO takes its value from :EXPEDIDO_ITEM, because the field named EXPEDIDO in
    // the items query holds the batch count. Binding that one would store the count in the item.
    // This form leaves COMISSAO, QUANTIDADE_ORIGINAL and ID_CAMPANHA_FIFO alone.
    UpdQ_Item_Pedido->modifySql = {
        "/*PRG#270*/ UPDATE KALDO_VEN.ITEM_PEDIDO SET " + comuns + ",",
        "  ACRESCIMO_FINANCEIRO = NVL(:ACRESCIMO_FINANCEIRO, 0), EXPEDIDO = :EXPEDIDO_ITEM,",
        "  DESATIVAR_CONTRATO = NVL(:DESATIVAR_CONTRATO, 0), " +
            atribuicoes({{kColunasCliente, std::size(kColunasCliente)}}) + ",",
        "  QUANTIDADE_PESO_BRUTO = :QUANTIDADE_PESO_BRUTO, QUANTIDADE_EXPEDIDO = :QUANTIDADE_EXPEDIDO,",
        "  QUANTIDADE_PESO = :QUANTIDADE_PESO",
        " WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"};
    // Unlike the modify statement, this one also writes COMISSAO and resets QUANTIDADE_ORIGINAL to
    // the current quantity: an item ordered as 10 and now at 8 ends with 8 in both columns. It
    // does not touch the shipped quantities or the customer columns.
    Q_UpdateItemPedido->sql = {
        "/*PRG#270*/ UPDATE KALDO_VEN.ITEM_PEDIDO SET " + comuns + ",",
        "  ACRESCIMO_FINANCEIRO = NVL(:ACRESCIMO_FINANCEIRO, 0), EXPEDIDO = :EXPEDIDO_ITEM,",
        "  DESATIVAR_CONTRATO = NVL(:DESATIVAR_CONTRATO, 0), COMISSAO = :COMISSAO, QUANTIDADE_ORIGINAL = :QUANTIDADE",
        " WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"};
    // Column names and values are two separate texts matched by position, so an entry added to one
    // needs its partner at the same place in the other. QUANTIDADE_ORIGINAL starts equal to
    // QUANTIDADE, and ID_CAMPANHA_FIFO is written here and in neither of the two updates.
    std::string colunas = "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, ACRESCIMO_FINANCEIRO, EXPEDIDO, DESATIVAR_CONTRATO,"
                          " COMISSAO, QUANTIDADE_ORIGINAL, ID_CAMPANHA_FIFO";
    std::string valores = ":SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_PEDIDO, NVL(:ACRESCIMO_FINANCEIRO, 0), :EXPEDIDO_ITEM,"
                          " NVL(:DESATIVAR_CONTRATO, 0), :COMISSAO, :QUANTIDADE, :ID_CAMPANHA_FIFO";
    for (const auto& grupo : {std::pair{kColunasModifica, std::size(kColunasModifica)},
                              std::pair{kColunasCliente, std::size(kColunasCliente)}})
        for (size_t i = 0; i < grupo.second; ++i) {
            // Both texts grow in the same pass, which keeps the columns and their parameters in
            // step.
            colunas += std::string(", ") + grupo.first[i];
            valores += std::string(", :") + grupo.first[i];
        }
    UpdQ_Item_Pedido->insertSql = {"/*PRG#270*/ INSERT INTO KALDO_VEN.ITEM_PEDIDO (" + colunas + ")",
                                   "VALUES (" + valores + ")"};
    // Removes the item row only; Q_Item_PedidoBeforeDelete clears the export and distribution rows
    // that belong to it.
    UpdQ_Item_Pedido->deleteSql = {
        "/*PRG#270*/ DELETE FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"};

    // The rules hang on the dataset and not on the buttons, so they also hold when the item window
    // inserts, posts or deletes through this same query. The lambdas keep a bare pointer to this
    // window, which must therefore live as long as the query can fire events.
    Q_Item_Pedido->beforeInsert = [this](data::Dataset&) { Q_Item_PedidoBeforeInsert(); };
    Q_Item_Pedido->onNewRecord = [this](data::Dataset&) { Q_Item_PedidoNewRecord(); };
    Q_Item_Pedido->beforeDelete = [this](data::Dataset&) { Q_Item_PedidoBeforeDelete(); };
    Q_Item_Pedido->afterDelete = [this](data::Dataset&) { Q_Item_PedidoAfterDelete(); };
    Q_Item_Pedido->beforePost = [this](data::Dataset&) { Q_Item_PedidoBeforePost(); };
    Q_Item_Pedido->afterPost = [this](data::Dataset&) { Q_Item_PedidoAfterPost(); };
    Q_Item_Pedido->afterScroll = [this](data::Dataset&) { Q_Item_PedidoAfterScroll(); };
    // Formats are set again at each opening because those of the totals depend on vIndiceDolar,
    // which abreItens settles just before it opens the query.
    Q_Item_Pedido->afterOpen = [this](data::Dataset&) { formataItens(); };
}

// Works by column position after the columns are added, so it expects an empty grid and must run
// once.
void TF_DigitacaoPedidoDetalhe::configuraGradeItens() {
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
        bool visivel;
    };
    // The order of this table matters: the code below picks columns by index, counting from 0.
    // Inserting a row before index 16 shifts the hint, the footers and the kept column pointers
    // onto the wrong columns. QUANTIDADE_ITEM_FATOR appears twice, visible at 3 and hidden at 16,
    // so a search by field name would not tell the two apart.
    static const Coluna colunas[] = {
        {"CODIGO_PRODUTO", "Produto", 60, true},          {"NOME", "Descrição", 260, true},
        {"DATA_VALIDADE", "Validade", 75, true},          {"QUANTIDADE_ITEM_FATOR", "Nº Itens", 60, true},
        {"QUANTIDADE_ITEM", "Quantidade", 75, true},      {"PESO_ITEM", "Peso", 85, true},
        {"TIPO_UNIDADE_MEDIDA", "Und", 40, true},         {"VALOR_UNITARIO", "Unitário", 85, true},
        {"PRECO_MINIMO", "Preço Mínimo", 85, true},       {"VALOR_TOTAL", "Total", 100, true},
        {"QUANTIDADE_ORIGINAL", "Qtde Original", 85, true}, {"QUANTIDADE_EXPEDIDO", "Unidade", 60, true},
        {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", 64, false},
        {"SEQUENCIAL_PRODUTO", "SEQUENCIAL_PRODUTO", 64, false},
        {"TOTAL_QUANTIDADE_ITEM", "TOTAL_QUANTIDADE_ITEM", 64, false},
        {"SEQUENCIAL_LINHA", "SEQUENCIAL_LINHA", 64, false},
        {"QUANTIDADE_ITEM_FATOR", "QUANTIDADE_ITEM_FATOR", 64, false},
        {"ID_CAMPANHA_FIFO", "ID_CAMPANHA_FIFO", 64, false},
        {"SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_TABELA_PRECO", 64, false},
        {"NUMERO_TABELA", "Código", 55, true},            {"DESCRICAO_TABELA", "Tabela de Preço", 180, true}};
    for (const Coluna& c : colunas) {
        ui::GridColumn* col = grdItensView->addColumn(c.campo, c.titulo);
        col->width = c.largura;
        col->visible = c.visivel;
    }
    // Index 3 is the visible QUANTIDADE_ITEM_FATOR column; 8 and 11 below are PRECO_MINIMO and
    // QUANTIDADE_EXPEDIDO.
    colNumeroItens = grdItensView->columns().at(3);
    colNumeroItens->cellHint = "Base de calculo para variação de preços por unidade vendida";
    colPrecoMinimo = grdItensView->columns().at(8);
    colUnidadeExpedida = grdItensView->columns().at(11);
    grdItensView->showFooter = true;
    struct Rodape {
        ui::GridColumn* coluna;
        const char* formato;
    };
    // Footer sums go to PESO_ITEM (5), VALOR_TOTAL (9), QUANTIDADE_ITEM (4), QUANTIDADE_ORIGINAL
    // (10), the hidden factor column (16) and the visible one (3).
    for (auto [col, formato] : {Rodape{grdItensView->columns().at(5), "###,##0.000"},
                                Rodape{grdItensView->columns().at(9), "###,##0.00"},
                                Rodape{grdItensView->columns().at(4), "###,##0"},
                                Rodape{grdItensView->columns().at(10), "###,##0.000"},
                                Rodape{grdItensView->columns().at(16), "###,##0"}, Rodape{colNumeroItens, ",##0"}}) {
        col->footerKind = ui::SummaryKind::Sum;
        col->footerFormat = formato;
    }
    grdItensView->onCustomDrawCell = [this](ui::CellDraw& d) { grdItensCustomDraw(d); };
    // Goes through the button instead of calling the action directly, so a double click meets the
    // same handler, which AcaoItem detaches while an item action runs.
    grdItensView->onDblClick = [this] { B_Altera->click(); };
    // Starts hidden; grdItensCustomDraw shows it when it draws an item priced below its minimum.
    lblPrecoMinimo->setVisible(false);
    Adiciona1->shortCut = ui::key::Insert;
    Modifica1->shortCut = ui::shortCut(ui::key::Enter, ui::ssCtrl);
    Exclui1->setCaption("Exclui");
    B_Adiciona->setHint("Inclui Itens Pedido");
    B_Altera->setHint("Altera Itens Pedido");
    B_Exclui->setHint("Exclui Itens Pedido");
    btnListaCortesProdutos->setHint("Lista de Cortes de Produtos");
    btnCortarProdutoPedido->setHint("Cortar Produto do Pedido");
    btnLiberarPrecoVenda->setHint("Liberar Preço de Venda");
}

// Reloads everything on the tab that depends on the stored items, and is called after each item
// action. The query is closed before its parameters change, and the mix and minimum price steps
// come after the opening because they work on the loaded items.
void TF_DigitacaoPedidoDetalhe::abreItens() {
    data::Value pedido = registro().fieldValue("SEQUENCIAL_PEDIDO");
    Q_Item_Pedido->close();
    Q_Item_Pedido->paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    // The index is passed to the total calculation only for this country code. Otherwise the
    // parameter is null, not 0, and the shared variable is zeroed so that no index from an earlier
    // order remains in it.
    if (data::valueAsFloat(U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA")) == 5860)
        Q_Item_Pedido->paramByName("V_INDICE_DOLAR").setFloat(orders::vIndiceDolar);
    else {
        orders::vIndiceDolar = 0;
        Q_Item_Pedido->paramByName("V_INDICE_DOLAR").clear();
    }
    Q_Item_Pedido->open();
    if (lista().vExibirQtdeNegociadaMixProduto) atualizaRestanteMix();
    atualizaPrecoMinimoItens();
    Q_Peso->close();
    Q_Peso->paramByName("sequencial_pedido").setValue(pedido);
    Q_Peso->open();
}

// True only when the country matches and the configured MOEDA_ESTRANGEIRA1 equals the index in
// use. The comparison is exact, so the result follows the value abreItens left in vIndiceDolar.
bool TF_DigitacaoPedidoDetalhe::totalEmMoedaEstrangeira() const {
    return data::valueAsFloat(U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA")) == 5860 &&
           data::valueAsFloat(U_KALDO::ConfigValue("MOEDA_ESTRANGEIRA1")) == orders::vIndiceDolar;
}

// A field missing from the query is skipped without an error, so a renamed column simply loses its
// format.
void TF_DigitacaoPedidoDetalhe::formataItens() {
    auto formata = [this](const char* campo, const char* formato) {
        if (data::Field* f = Q_Item_Pedido->findField(campo)) f->setDisplayFormat(formato);
    };
    formata("DESCONTO", "#,###,###,##0.00");
    for (const char* c : {"VALOR_UNITARIO", "VALOR_UNITARIO_FATURAMENTO"}) formata(c, "###,##0.0000");
    for (const char* c : {"PRECO_CUSTO", "PESO_MINIMO_EXPEDICAO", "VALOR_TOTAL_FATURAMENTO"}) formata(c, "###,##0.00");
    for (const char* c : {"QUANTIDADE_FATURAMENTO", "QUANTIDADE_AUXILIAR", "QUANTIDADE_EXPEDIDO", "PESO_ITEM"})
        formata(c, "###,###0.000");
    formata("QUANTIDADE_ITEM", "###,##0.#");
    const bool estrangeira = totalEmMoedaEstrangeira();
    // Both totals switch together: three decimals when totalEmMoedaEstrangeira holds, two
    // otherwise.
    formata("VALOR_TOTAL", estrangeira ? "###,###0.000" : "#,###,###,##0.00");
    formata("VALOR_TOTAL_GERAL_PEDIDO", estrangeira ? "###,##0.000" : "###,##0.00");
}

// ------------------------------------------------------------------ grid

void TF_DigitacaoPedidoDetalhe::grdItensCustomDraw(ui::CellDraw& d) {
    // A selected row gets its colours and leaves at once, so neither its state nor its price is
    // tested while it is selected.
    if (d.selected) {
        d.brush = ui::rgb(10, 36, 106);
        d.fontColor = ui::clWhite;
        return;
    }
    // Null leaves x at its starting 0. Text that is not a number leaves NaN, with which the
    // comparisons below fail, so such a row falls through to black.
    auto numero = [](const Value& v, double& x) {
        if (v.isNull()) return false;
        x = rtl::strToFloatDef(data::valueAsString(v), std::nan(""));
        return !std::isnan(x);
    };
    double quantidade = 0, corte = 0;
    numero(d.valueOf("QUANTIDADE"), quantidade);
    numero(d.valueOf("QUANTIDADE_CORTE"), corte);
    // The order sets the priority: a cancelled item is red even if it was also cut. Green needs
    // quantity 0 and a cut above 0; quantity 3 with a cut of 5 stays black, since part of the item
    // remains.
    if (data::valueAsString(d.valueOf("ROTULO")) == "CANCELADO") d.fontColor = ui::clRed;
    else if (quantidade == 0 && corte > 0) d.fontColor = ui::clGreen;
    else d.fontColor = ui::clBlack;
    // The price check waits until the query is neither inserting nor editing, as the values may
    // still be incomplete then.
    const auto estado = Q_Item_Pedido->state();
    if (vPERMITE_LIBERAR_PRECO_VENDA && estado != data::DatasetState::Insert && estado != data::DatasetState::Edit) {
        double unitario = 0;
        auto it = precosMinimos_.find(data::valueAsFloat(d.valueOf("SEQUENCIAL_ITEM_PEDIDO")));
        // An item without an entry in precosMinimos_ is not marked, nor is one sold exactly at the
        // minimum: with a minimum of 10, 9.99 turns red and 10 does not. This red replaces the
        // green of a cut item.
        if (numero(d.valueOf("VALOR_UNITARIO"), unitario) && it != precosMinimos_.end() && unitario < it->second) {
            d.fontColor = ui::clRed;
            lblPrecoMinimo->setVisible(true);
        }
    }
}

// ------------------------------------------------------------------ item rules

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeInsert() {
    // Both rules look at the order and not at the new item. They show their message first and then
    // throw Abort, which leaves before the insert goes ahead.
    data::Query& q = registro();
    if (q.fieldByName("SITUACAO_SINTEGRA").asString() == "B") {
        ui::messageDlg("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz", MsgType::Error,
                       ui::Buttons_OK);
        throw rtl::Abort();
    }
    // Tests the number in the order's field, where B_AdicionaClick tests the text typed in the
    // edit box, so it also covers inserts that do not come from that button.
    if (lista().vExibirQtdeNegociadaMixProduto && q.fieldByName("QUANTIDADE_PREVISTA").asFloat() <= 0) {
        ui::messageDlg("Operação não permitida, foi utilizado Tabela de Preço que possui Quantidade Negociada por Pedido "
                       "(Mix de Produtos) e não foi informado a Quantidade Prevista!",
                       MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoNewRecord() {
    data::Query& i = *Q_Item_Pedido;
    // The key is drawn from the sequence when the record is created, so it is known before the
    // post, and an abandoned item leaves a gap in the numbering.
    i.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setFloat(double(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_ITEM_PEDIDO")));
    i.fieldByName("SEQUENCIAL_PEDIDO").setValue(registro().fieldValue("SEQUENCIAL_PEDIDO"));
    // A new item holds the stored code U, while items read by the query show UN. Code that tests
    // the unit on this dataset has to accept both, as avisoCorteAutomatico does.
    i.fieldByName("TIPO_UNIDADE_MEDIDA").setString("U");
    i.fieldByName("DESCONTO").setFloat(0);
    i.fieldByName("PRECO_CUSTO").setFloat(0);
    i.fieldByName("DESATIVAR_CONTRATO").setInteger(0);
    // Decides the item's shipping mode. Items marked B never reach the stock warning in
    // avisoCorteAutomatico, which looks only at mode L.
    const bool manual = lista().ProcessoSimplificadoExpedicaoManual != 0 || pnlNotaDevolucao->visible();
    i.fieldByName("MODO_EMBARQUE").setString(manual ? "B" : "L");
    i.fieldByName("PERMITE_CARREGAR_PRODUCAO_DIA")
        .setInteger(data::valueAsString(U_KALDO::ConfigValue("CALCULO_FATURAMENTO")) == "METODO_J" ? 1 : 0);
    // Closed and opened again so that the new item starts from current data, not from rows read
    // for an earlier one.
    Q_Credito_Cliente->close();
    Q_Credito_Cliente->open();
}

// Runs while the item is still the current row, the last moment its total can be read. The order's
// total is lowered and saved first: an order at 500 losing an item of 120 is stored at 380.
void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeDelete() {
    data::Query& q = registro();
    // Kept before the order is saved, so the two deletes below do not depend on where the items
    // query stands afterwards.
    const Value item = Q_Item_Pedido->fieldValue("SEQUENCIAL_ITEM_PEDIDO");
    // The order may be only browsed at this point, and its total can be set only in edit mode.
    editaRegistroSeNavegando();
    q.fieldByName("VALOR_TOTAL").setFloat(q.fieldByName("VALOR_TOTAL").asFloat() -
                                          Q_Item_Pedido->fieldByName("VALOR_TOTAL").asFloat());
    gravaRegistro();
    // These statements go straight to the database, while the item's own delete is sent later, by
    // Q_Item_PedidoAfterDelete. The dependent rows therefore go before the row they refer to.
    consulta::executa({"/*PRG#270*/ DELETE FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM"},
                      {{"ITEM", item}});
    consulta::executa({"/*PRG#270*/ DELETE FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM"},
                      {{"ITEM", item}});
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterDelete() {
    // The query holds its changes in a cache: applyUpdates sends the delete, and commitUpdates
    // then clears the cache so that it is not sent again with the next change.
    Q_Item_Pedido->applyUpdates();
    Q_Item_Pedido->commitUpdates();
    HabilitaCondicaoPagamento();
    // Cleared before the credit update, as in Q_Item_PedidoAfterPost, and after the delete has
    // reached the database.
    vExecutouAtualizacaoLimiteCredCliente = false;
    atualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterPost() {
    data::Query& i = *Q_Item_Pedido;
    // Comes first because the steps below concern the stored item; until this call the post exists
    // only in the cache.
    i.applyUpdates();
    i.commitUpdates();
    vExecutouAtualizacaoLimiteCredCliente = false;
    HabilitaCondicaoPagamento();
    atualizaCreditoCliente();
    avisoCorteAutomatico();
    // Needs the item row already written, as the distribution is recorded under its key.
    if (registro().fieldByName("DISTRIBUICAO_REDE").asInteger() == 1)
        orders::rede::gravaDistribuicaoItem(i.fieldValue("SEQUENCIAL_PEDIDO"), i.fieldValue("SEQUENCIAL_ITEM_PEDIDO"));
}

// The quantity beyond the stock for sale goes to the cuts: the clerk is told so.
void TF_DigitacaoPedidoDetalhe::avisoCorteAutomatico() {
    // The stock figures belong to the item window, so without one there is nothing to compare and
    // the method returns. It only informs: the item has already been posted and applied.
    TF_DigitacaoPedidoDetalheProduto* item = F_DigitacaoPedidoDetalheProduto;
    data::Query& i = *Q_Item_Pedido;
    if (lista().parametroInt("CORTE_AUTOMATICO_PEDIDO") != 1 || i.fieldByName("MODO_EMBARQUE").asString() != "L" || !item)
        return;
    const bool unidade = i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "U" ||
                         i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "UN";
    // Stays 0 when the stock query is closed or empty, so then a positive quantity brings up the
    // warning, unless the addition below covers it.
    double disponivel = 0;
    if (item->Q_Estoque_venda->active() && !item->Q_Estoque_venda->isEmpty())
        disponivel = item->Q_Estoque_venda->fieldByName(unidade ? "DISPONIVEL_CAIXA" : "DISPONIVEL_PESO").asFloat();
    // On a change, the window's Quantidade is added back to what is available. With 10 available
    // and a Quantidade of 5, a new quantity of 15 passes and 16 warns.
    if (modifica_item) disponivel += item->Quantidade;
    if (i.fieldByName("QUANTIDADE").asFloat() > disponivel)
        ui::messageDlg("Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de pedidos!",
                       MsgType::Information, ui::Buttons_OK);
}

// Sets the buttons again for each row reached. Some branches set only part of them and the rest
// keep their former state, so a new branch should state each button it relies on.
void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterScroll() {
    data::Query& q = registro();
    // EXPEDIDO is the batch count from the items query, so this means that the item has at least
    // one shipping batch.
    const bool comLotes = Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty() &&
                          Q_Item_Pedido->fieldByName("EXPEDIDO").asInteger() > 0;
    const bool semOrigem = q.fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
    auto cortes = [this](bool liga) {
        btnListaCortesProdutos->setEnabled(liga);
        btnCortarProdutoPedido->setEnabled(liga);
    };
    auto liberaGrade = [this, semOrigem] {
        if (!semOrigem) return;
        U_KALDO::HabilitaControles(*pnlBotoesItens, true);
        grdItens->setEnabled(true);
    };
    // A closed order, or one that came from another, leaves only B_Altera on. The return keeps the
    // branches below from enabling anything again.
    if (q.fieldByName("FECHADO").asInteger() == 1 || !semOrigem) {
        B_Adiciona->setEnabled(false);
        B_Exclui->setEnabled(false);
        B_Altera->setEnabled(true);
        cortes(false);
        grdItens->setEnabled(false);
        return;
    }
    // With this method the buttons stay as they are, btnCalcular included.
    if (data::valueAsString(U_KALDO::ConfigValue("CALCULO_FATURAMENTO")) == "METODO_C") return;
    if (data::valueAsString(U_KALDO::ConfigValue("FORMA_FATURAMENTO")) == "R") {
        // Here MODO_EMBARQUE is the order's field, read as a number; the item's field of the same
        // name holds letters such as L and B. A null NUMERO_LACRE is enough by itself; otherwise
        // all three conditions on mode, status and re-invoicing must hold.
        if (q.fieldByName("NUMERO_LACRE").isNull() ||
            (q.fieldByName("MODO_EMBARQUE").asInteger() > 0 && q.fieldByName("SITUACAO_PED").asString() != "Faturado" &&
             q.fieldByName("PEDIDO_REFATURADO").asInteger() != 1)) {
            B_Adiciona->setEnabled(true);
            // New items may still be added, but one with batches can be neither deleted nor cut.
            if (comLotes) {
                B_Altera->setEnabled(true);
                B_Exclui->setEnabled(false);
                cortes(false);
                grdItens->setEnabled(false);
            } else {
                liberaGrade();
            }
        } else {
            B_Altera->setEnabled(true);
            cortes(true);
        }
    } else if (q.fieldByName("CONDICAO_PEDIDO").asString() == "FATURADO" || q.fieldByName("PEDIDO_REFATURADO").asInteger() == 1) {
        // Invoiced or re-invoiced: no adding, deleting or cutting. B_Altera is not touched here.
        B_Adiciona->setEnabled(false);
        B_Exclui->setEnabled(false);
        cortes(false);
        grdItens->setEnabled(false);
    } else if (comLotes) {
        // Unlike the same case under form R, this one leaves B_Adiciona and the grid as they were.
        B_Altera->setEnabled(true);
        B_Exclui->setEnabled(false);
        cortes(false);
    } else {
        liberaGrade();
    }
    if (lista().vExibirQtdeNegociadaMixProduto) btnCalcular->setEnabled(!Q_Item_Pedido->isEmpty());
}

// ------------------------------------------------------------------ item actions

void TF_DigitacaoPedidoDetalhe::editaRegistroSeNavegando() {
    // Safe to call when an edit is already open, which it leaves alone with its pending values.
    if (!editando()) MainTable->edit();
}

namespace {

// Detaches a button's click handler while an action runs and frees the item window after.
struct AcaoItem {
    // Both pointers are borrowed: the window and the button must outlive the action.
    TF_DigitacaoPedidoDetalhe* w;
    ui::Button* botao;
    ui::Notify handler;
    // The handler is copied before it is cleared, so that the destructor can put it back. With it
    // cleared, a second click during the action does nothing. The new item window is stored in the
    // order window, where the dataset events, such as the stock warning, look for it.
    AcaoItem(TF_DigitacaoPedidoDetalhe* janela, ui::Button* b) : w(janela), botao(b), handler(b->onClick) {
        b->onClick = nullptr;
        w->F_DigitacaoPedidoDetalheProduto = new TF_DigitacaoPedidoDetalheProduto(w);
    }
    // Runs on each way out, early returns and exceptions included, so the button gets its handler
    // back. The pointer is set to null so that avisoCorteAutomatico finds no window after the
    // release.
    ~AcaoItem() {
        botao->onClick = handler;
        if (w->F_DigitacaoPedidoDetalheProduto) w->F_DigitacaoPedidoDetalheProduto->release();
        w->F_DigitacaoPedidoDetalheProduto = nullptr;
    }
};

} // namespace

void TF_DigitacaoPedidoDetalhe::B_AdicionaClick() {
    TF_DigitacaoPedido& l = lista();
    if (l.vExibirQtdeNegociadaMixProduto) {
        // Trimmed, so blanks count as empty. The check comes before the item window is created.
        const std::string prevista = rtl::trim(edtQuantidadePrevista->text());
        if (prevista == "0" || prevista.empty()) {
            ui::messageDlg("Por favor Informe a Quantidade Prevista, não pode ser 0", MsgType::Information, ui::Buttons_OK);
            throw rtl::Abort();
        }
    }
    Visualiza_Descontos();
    {
        // The item window is freed first, then the stored items are shown, also after an error.
        struct Recarrega {
            // Local objects are destroyed in reverse order, so this one must stay declared before
            // acao. The reload goes through runGuarded because an exception leaving a destructor
            // would end the program.
            TF_DigitacaoPedidoDetalhe* w;
            ~Recarrega() {
                ui::runGuarded([this] { w->abreItens(); });
            }
        } recarrega{this};
        AcaoItem acao(this, B_Adiciona);
        if (B_Adiciona->enabled()) {
            // An order being edited is saved before its first item is created, since the item
            // carries the order's key.
            if (editando()) {
                modifica_item = false;
                gravaRegistro();
            }
            // Drops changes left in the cache, which would otherwise be sent along with the new
            // item when it is posted.
            Q_Item_Pedido->cancelUpdates();
            F_DigitacaoPedidoDetalheProduto->NovoRegistro(*Q_Item_Pedido);
        }
    }
    // Placed after the block, so it sees the items already reloaded. An exception in the action
    // skips it.
    habilitaPartesAposItens();
}

// Once the order has items, the fields DBEdit1 and DBEdit4, the customer button and the
// representative button are locked; they open again when the last item goes.
void TF_DigitacaoPedidoDetalhe::habilitaPartesAposItens() {
    const bool temItens = Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty();
    DBEdit1->setEnabled(!temItens);
    DBEdit4->setEnabled(!temItens);
    B_Cliente->setEnabled(!temItens);
    DBEdit1->setColor(temItens ? ui::clMenu : ui::clWindow);
    DBEdit4->setColor(temItens ? ui::clMenu : ui::clWindow);
    if (temItens) {
        b_representante->setEnabled(false);
        return;
    }
    // With filter E and a representative typing, the button stays off unless the type is S or G.
    // With another filter, or when no representative is typing, the type does not matter.
    const bool proprio = vFiltro_digitacao_pedido == "E" && vRepresentanteDigitando;
    b_representante->setEnabled(!proprio || vTipoRepresentante == "S" || vTipoRepresentante == "G");
}

// Without a current row there is nothing to edit, so it returns before an item window is created.
void TF_DigitacaoPedidoDetalhe::B_AlteraClick() {
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return;
    AcaoItem acao(this, B_Altera);
    if (!B_Altera->enabled()) return;
    if (editando()) {
        modifica_item = true;
        // A changed order is saved and an unchanged one has its edit cancelled, so no needless
        // write is made. Both paths then call editaRegistro, as the order was being edited when
        // the button was pressed.
        if (alterarPedido()) Grava();
        else registro().cancel();
        editaRegistro();
    }
    F_DigitacaoPedidoDetalheProduto->AlteraRegistro(*Q_Item_Pedido);
    // Reached only when the edit ends without an exception, unlike the reload in B_AdicionaClick,
    // which its destructor does in either case.
    abreItens();
}

void TF_DigitacaoPedidoDetalhe::B_ExcluiClick() {
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return;
    AcaoItem acao(this, B_Exclui);
    if (!B_Exclui->enabled()) return;
    // Saved beforehand because Q_Item_PedidoBeforeDelete changes and stores the order's total
    // itself.
    if (editando()) gravaRegistro();
    // The item window has to point at this query before ExcluiRegistro is called on it.
    F_DigitacaoPedidoDetalheProduto->MainTable = Q_Item_Pedido;
    F_DigitacaoPedidoDetalheProduto->ExcluiRegistro(*Q_Item_Pedido, true, ui::Result_Yes);
    abreItens();
}

// An item with shipping batches cannot be cut: says so with the product and refuses.
bool TF_DigitacaoPedidoDetalhe::validaItemEmExpedicao() {
    // Asks the database instead of using the EXPEDIDO already loaded, which may be out of date if
    // batches were created since the items were opened. The left join with COUNT over the batch
    // key returns the item with 0 when it has none, so the loop finds nothing to refuse.
    auto q = consulta::abre({"/*PRG#270*/ SELECT P.CODIGO_PRODUTO, P.DESCRICAO, I.EXPEDIDO,",
                             "       COUNT(L.ID_ITEM_PEDIDO_LOTE) LOTES",
                             "  FROM KALDO_VEN.ITEM_PEDIDO I",
                             "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                             "  LEFT JOIN KALDO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO",
                             " WHERE I.SEQUENCIAL_ITEM_PEDIDO = :ITEM",
                             " GROUP BY P.CODIGO_PRODUTO, P.DESCRICAO, I.EXPEDIDO"},
                            {{"ITEM", Q_Item_Pedido->fieldValue("SEQUENCIAL_ITEM_PEDIDO")}});
    for (q->first(); !q->eof(); q->next())
        if (q->fieldByName("LOTES").asInteger() > 0) {
            ui::messageDlg("ATENÇÃO: O produto " + q->fieldByName("CODIGO_PRODUTO").asString() + " - " +
                               q->fieldByName("DESCRICAO").asString() +
                               " encontra-se em expedição! Não será possível realizar o corte de produtos.",
                           MsgType::Information, ui::Buttons_OK);
            return false;
        }
    return true;
}

void TF_DigitacaoPedidoDetalhe::btnCortarProdutoPedidoClick() {
    if (!btnCortarProdutoPedido->enabled() || !Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return;
    // Refusal comes before recarrega exists, so no reload follows it.
    if (!validaItemEmExpedicao()) throw rtl::Abort();
    struct Recarrega {
        TF_DigitacaoPedidoDetalhe* w;
        ~Recarrega() {
            ui::runGuarded([this] { w->abreItens(); });
        }
    } recarrega{this};
    // Declared after recarrega, so the dialog is released before the items are reloaded. It
    // receives the item's key, not the query, and the reload brings in whatever it stored.
    ui::Released<TF_DigitacaoPedidoCorteProduto> dialogo(
        new TF_DigitacaoPedidoCorteProduto(this, Q_Item_Pedido->fieldValue("SEQUENCIAL_ITEM_PEDIDO")));
    dialogo->showModal();
}

// Needs no current item, unlike the cut button, because the dialog receives the whole order
// window.
void TF_DigitacaoPedidoDetalhe::btnListaCortesProdutosClick() {
    if (!btnListaCortesProdutos->enabled()) return;
    struct Recarrega {
        TF_DigitacaoPedidoDetalhe* w;
        ~Recarrega() {
            // The items are read first and the credit after them; both share one guard, so a
            // failed reload also skips the credit update.
            ui::runGuarded([this] {
                w->abreItens();
                w->atualizaCreditoCliente();
            });
        }
    } recarrega{this};
    // This local name hides the method lista() for the rest of the function.
    ui::Released<TF_DigitacaoPedidoListaCortesProdutos> lista(new TF_DigitacaoPedidoListaCortesProdutos(this, *this));
    lista->showModal();
}
