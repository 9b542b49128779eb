/*
 * Builds and runs the detail window of one outgoing invoice: header, items, transport, values and
 * titles. FormShow locks the billed parts, loads the lists for the invoice in MainTable and
 * unlocks those parts only for a hand-distributed load list with nothing distributed yet. Items
 * and discounts are edited as cached updates, and their dataset events fill defaults and codes,
 * write the log and refresh weights or totals. Atualiza_Totais reads the stored amounts back and
 * puts the totals into the invoice record, which still has to be saved. FrigSoap and the
 * `calculo_faturamento` setting choose the queries and formulas, and FormClose refreshes the
 * owner's total.
 */
#include "billing/U_Faturamento_Nota_Saida.h"

#include <cmath>

#include "billing/Pesquisas.h"
#include "framework/bases/U_EntryGrid.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Nota_Saida_Item.h"
#include "billing/U_Nota_Faturada.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// Groups the thousands and keeps two decimals, so 1234.5 shows as 1,234.50 in the separators of
// the locale. The discount column and the three total labels share it.
const char* const MOEDA = ",0.00";

// Items of the invoice. `quantidade` and `peso` are the expressions of the shown quantity and
// of the weight that prices a weighed item.
std::vector<std::string> itens(const std::string& quantidade, const std::string& total) {
    // Both arguments are pasted in as raw SQL, so they may use just the aliases I, P and L. The
    // line total is the pricing amount times the discounted unit price, rounded to cents: 10 at
    // 5.00 with a 10% discount gives 10 * (5.00 - 0.50) = 45.00. NVL matters there, because a null
    // discount would make the whole total null. The weighings are summed per item before the join,
    // so an item weighed at 10.5 and 9.5 stays one row with PESO_LOTES 20 instead of becoming two
    // rows.
    return {"/*PRG#4492*/ SELECT I.ID_ITEM_SAIDA_PRODUTO, I.SEQUENCIAL_NOTA_SAIDA, I.SEQUENCIAL_PRODUTO, I.QUANTIDADE,",
            "       I.VALOR_UNITARIO, I.VALOR_UNITARIO_PAUTA, I.TIPO_UNIDADE_MEDIDA,",
            "       DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', 'Unidade', 'Peso') DESCRICAO_TIPO_UNIDADE, I.DESCONTO, I.PESO,",
            "       I.CODIGO_NATUREZA_OPERACAO, I.ALIQUOTA_ICMS, I.ALIQUOTA_REDUCAO, I.CODIGO_UNIDADE_MEDIDA CODIGO_UNIDADE_ITEM,",
            "       P.CODIGO_UNIDADE_MEDIDA, P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO, P.ESPECIE_VOLUME,",
            "       P.EMBALAGEM MARCA, " + quantidade + " QTDE,",
            "       ROUND(" + total + " * (I.VALOR_UNITARIO - I.VALOR_UNITARIO * NVL(I.DESCONTO, 0) / 100), 2) VALOR_TOTAL",
            "  FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I",
            "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
            "  LEFT JOIN (SELECT ID_ITEM_SAIDA_PRODUTO, SUM(PESO) PESO_LOTES, COUNT(*) QTDE_LOTES",
            "               FROM KALDO_VEN.ITEM_SAIDA_PRODUTO_LOTE GROUP BY ID_ITEM_SAIDA_PRODUTO) L",
            "    ON L.ID_ITEM_SAIDA_PRODUTO = I.ID_ITEM_SAIDA_PRODUTO",
            " WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida",
            "/* Clausula WHERE */",
            "/* Clausula ORDER BY */",
            " ORDER BY P.CODIGO_PRODUTO"};
}

// What prices a weighed item: its weighings (or its own weight) for a product sold by the
// kilo, the product's gross weight for an item in kilos, else its quantity.
std::string pesagem(const std::string& pesos) {
    return "CASE WHEN I.CODIGO_UNIDADE_MEDIDA IS NULL THEN DECODE(P.CODIGO_UNIDADE_MEDIDA, 'KG', " + pesos +
           ", I.QUANTIDADE) ELSE DECODE(I.CODIGO_UNIDADE_MEDIDA, 'KG', P.PESO_BRUTO, I.QUANTIDADE) END";
}

// The items of the other branches: an item without weighings counts its quantity, priced by
// unit or by its own weight; a weighed one its weighings.
std::vector<std::string> itensComPesagens() {
    // The weighings come from a left join, so a null QTDE_LOTES means the item has none. Oracle's
    // DECODE treats two nulls as equal, which is why the inner test on a NULL unit code works
    // where `= NULL` would not. Example without weighings: type 'P', no unit code, quantity 3, own
    // weight 12.5 and price 4.00 show a quantity of 3 and a total of 12.5 * 4.00 = 50.00.
    return itens("CASE WHEN L.QTDE_LOTES IS NULL THEN I.QUANTIDADE ELSE L.PESO_LOTES END",
                 "CASE WHEN L.QTDE_LOTES IS NULL THEN DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', I.QUANTIDADE, "
                 "DECODE(I.CODIGO_UNIDADE_MEDIDA, NULL, I.PESO, I.QUANTIDADE)) ELSE " +
                     pesagem("L.PESO_LOTES") + " END");
}

// Closing first makes the query run again with the new key and drops the rows it held. It works
// for any query whose parameter is called `sequencial_nota_saida`; a new query for this window
// needs that name too. On a query with cached updates, changes that were not applied yet are lost
// here, so apply them before the call.
void reabre(data::Query& q, const Value& nota) {
    q.close();
    q.paramByName("sequencial_nota_saida").setValue(nota);
    q.open();
}

} // namespace

TF_Faturamento_Nota_Saida::TF_Faturamento_Nota_Saida(ui::Component* owner) : TF_DetailGrid2(owner) {
    setCaption("Detalhes Nota Fiscal");
    // The owner supplies the invoice query, the load list and the branch tests. The cast leaves a
    // null pointer for any other owner, and the methods below use it without a test, so the window
    // has to be created by a TF_Nota_Faturada.
    NotaFaturada = dynamic_cast<TF_Nota_Faturada*>(owner);
    DS_Nota = create<data::DataSource>("DS_Nota", NotaFaturada ? &NotaFaturada->Q_Nota_Fiscal : nullptr);

    pnlCabecalho = create<ui::Panel>("pnlCabecalho", this);
    pnlCabecalho->setAlign(ui::Align::Top);
    pnlCabecalho->setHeight(120);
    // Makes an edit bound to a field of the invoice, with a label in front of it unless `rotulo`
    // is null. The fiscal seal fields pass null because their labels are kept in members, so that
    // FormShow can hide label and field together.
    auto dbEdit = [this](const char* nome, ui::Control* pai, const char* campo, const char* rotulo) {
        if (rotulo) create<ui::Label>(std::string("lbl") + nome, pai, rotulo);
        auto* e = create<ui::DbEdit>(nome, pai);
        e->setDataSource(DS_Nota);
        e->setDataField(campo);
        return e;
    };
    DBEditNota = dbEdit("DBEditNota", pnlCabecalho, "NOTA_SAIDA", "Número");
    DBEditEspecie = dbEdit("DBEditEspecie", pnlCabecalho, "ESPECIE", "Espécie");
    DBEditSerie = dbEdit("DBEditSerie", pnlCabecalho, "SERIE", "Série");
    DBEditPedido = dbEdit("DBEditPedido", pnlCabecalho, "NUMERO_PEDIDO", "Pedido");
    b_pedido = create<ui::Button>("b_pedido", pnlCabecalho);
    b_pedido->setKind(ui::ButtonKind::Speed);
    b_pedido->setHint("Pesquisa Pedidos");
    lblRazaoSocial = create<ui::DbLabel>("lblRazaoSocial", pnlCabecalho);
    lblRazaoSocial->setDataSource(DS_Nota);
    lblRazaoSocial->setDataField("RAZAO_SOCIAL");
    DBEditCliente = dbEdit("DBEditCliente", pnlCabecalho, "CODIGO_CLIENTE", "Cliente");
    b_cliente = create<ui::Button>("b_cliente", pnlCabecalho);
    b_cliente->setKind(ui::ButtonKind::Speed);
    b_cliente->setHint("Pesquisa Clientes");
    DBEditCategoria = dbEdit("DBEditCategoria", pnlCabecalho, "SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria Nota");
    b_categoria = create<ui::Button>("b_categoria", pnlCabecalho);
    b_categoria->setKind(ui::ButtonKind::Speed);
    b_categoria->setHint("Pesquisa Categorias");
    lblCategoria = create<ui::DbLabel>("lblCategoria", pnlCabecalho);
    lblCategoria->setDataSource(DS_Nota);
    lblCategoria->setDataField("DESCRICAO_CATEGORIA");
    create<ui::Label>("lblEmissao", pnlCabecalho, "Emissão");
    DBDateEmissao = create<ui::DbDateEdit>("DBDateEmissao", pnlCabecalho);
    DBDateEmissao->setDataSource(DS_Nota);
    DBDateEmissao->setDataField("DATA_EMISSAO");
    create<ui::Label>("lblSaida", pnlCabecalho, "Saída");
    DBDateSaida = create<ui::DbDateEdit>("DBDateSaida", pnlCabecalho);
    DBDateSaida->setDataSource(DS_Nota);
    DBDateSaida->setDataField("DATA_SAIDA");
    lblSelo = create<ui::Label>("lblSelo", pnlCabecalho, "Selo Fiscal");
    DBEditSeloNumero = dbEdit("DBEditSeloNumero", pnlCabecalho, "SELO_FISCAL_NUMERO", nullptr);
    lblSeloDigito = create<ui::Label>("lblSeloDigito", pnlCabecalho, "Díg.");
    DBEditSeloDigito = dbEdit("DBEditSeloDigito", pnlCabecalho, "SELO_FISCAL_DIGITO", nullptr);
    lblSeloSerie = create<ui::Label>("lblSeloSerie", pnlCabecalho, "Série");
    DBEditSeloSerie = dbEdit("DBEditSeloSerie", pnlCabecalho, "SELO_FISCAL_SERIE", nullptr);
    for (auto* e : {DBEditSeloNumero, DBEditSeloDigito, DBEditSeloSerie}) e->setCharCase(ui::CharCase::Upper);

    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);
    tsItens = create<ui::TabSheet>("tsItens", PageControl1, "&Itens");
    tsTransporte = create<ui::TabSheet>("tsTransporte", PageControl1, "Trans&porte");
    tsValores = create<ui::TabSheet>("tsValores", PageControl1, "&Valores");
    tsTitulos = create<ui::TabSheet>("tsTitulos", PageControl1, "Tít&ulos");

    // Items.
    Q_Item_Saida = create<data::Query>("Q_Item_Saida");
    // This is the starting text; AbreItens sets the SQL again before each opening, according to
    // the branch.
    Q_Item_Saida->sql = itensComPesagens();
    Q_Item_Saida_MetodoC = create<data::Query>("Q_Item_Saida_MetodoC");
    // Serves as a holder of SQL text: AbreItens copies it into Q_Item_Saida. The quantity is the
    // item's own here, and the weight that can price it is the item's own as well, with no
    // weighings taken into account.
    Q_Item_Saida_MetodoC->sql = itens("I.QUANTIDADE", pesagem("I.PESO"));
    UPD_Item_Saida = create<data::UpdateSql>("UPD_Item_Saida");
    // The item list joins the product and computes columns, so its changes are written by these
    // explicit statements, which name columns of the item table alone. The :OLD_ parameter carries
    // the key as it was read, so the right row is found even if the field was changed since. A new
    // editable column has to be added to both the update and the insert, or its value would be
    // dropped without any message.
    UPD_Item_Saida->modifySql = {
        "/*PRG#4492*/ UPDATE KALDO_VEN.ITEM_SAIDA_PRODUTO SET QUANTIDADE = :QUANTIDADE, VALOR_UNITARIO = :VALOR_UNITARIO,",
        "  TIPO_UNIDADE_MEDIDA = :TIPO_UNIDADE_MEDIDA, DESCONTO = :DESCONTO, PESO = :PESO,",
        "  VALOR_UNITARIO_PAUTA = :VALOR_UNITARIO_PAUTA, CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO,",
        "  ALIQUOTA_ICMS = :ALIQUOTA_ICMS, ALIQUOTA_REDUCAO = :ALIQUOTA_REDUCAO",
        " WHERE ID_ITEM_SAIDA_PRODUTO = :OLD_ID_ITEM_SAIDA_PRODUTO"};
    UPD_Item_Saida->insertSql = {
        "/*PRG#4492*/ INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA,",
        "  SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, DESCONTO, PESO, VALOR_UNITARIO_PAUTA,",
        "  CODIGO_NATUREZA_OPERACAO, ALIQUOTA_ICMS, ALIQUOTA_REDUCAO)",
        "VALUES (:ID_ITEM_SAIDA_PRODUTO, :SEQUENCIAL_NOTA_SAIDA, :SEQUENCIAL_PRODUTO, :QUANTIDADE, :VALOR_UNITARIO,",
        "  :TIPO_UNIDADE_MEDIDA, :DESCONTO, :PESO, :VALOR_UNITARIO_PAUTA, :CODIGO_NATUREZA_OPERACAO, :ALIQUOTA_ICMS,",
        "  :ALIQUOTA_REDUCAO)"};
    UPD_Item_Saida->deleteSql = {
        "/*PRG#4492*/ DELETE FROM KALDO_VEN.ITEM_SAIDA_PRODUTO WHERE ID_ITEM_SAIDA_PRODUTO = :OLD_ID_ITEM_SAIDA_PRODUTO"};
    // Posting a row changes it in memory only; it reaches the table when the updates are applied.
    // That is also what lets a failed change be cancelled.
    Q_Item_Saida->setCachedUpdates(true);
    Q_Item_Saida->setUpdateObject(UPD_Item_Saida);
    DS_Item_Saida = create<data::DataSource>("DS_Item_Saida", Q_Item_Saida);
    pnlItens = create<ui::Panel>("pnlItens", tsItens);
    pnlItens->setAlign(ui::Align::Right);
    b_item_adiciona = create<ui::Button>("b_item_adiciona", pnlItens, "&Adiciona");
    b_item_modifica = create<ui::Button>("b_item_modifica", pnlItens, "&Modifica");
    b_item_exclui = create<ui::Button>("b_item_exclui", pnlItens, "&Exclui");
    grdItens = create<ui::Grid>("grdItens", tsItens);
    grdItens->setAlign(ui::Align::Client);
    grdItens->setDataSource(DS_Item_Saida);
    // Items change through the three buttons and the item window, not in the grid cells.
    grdItens->view()->readOnly = true;
    // One row of a grid's column table: field, title and display format, where an empty format
    // leaves the value as it comes. The item, tax and title grids are all filled from it.
    struct Coluna {
        const char* campo;
        const char* titulo;
        const char* formato;
    };
    for (auto [campo, titulo, formato] :
         {Coluna{"CODIGO_PRODUTO", "Produto", ""}, Coluna{"DESCRICAO_PRODUTO", "Descrição", ""},
          Coluna{"QTDE", "Qtde", ",0.000"}, Coluna{"PESO", "Peso", ",0.000"},
          Coluna{"DESCRICAO_TIPO_UNIDADE", "Unidade", ""}, Coluna{"VALOR_UNITARIO", "Valor Unitário", ",0.000"},
          Coluna{"VALOR_UNITARIO_PAUTA", "Valor Unit. Pauta", "0.000"}, Coluna{"DESCONTO", "Desc. (%)", "0.00"},
          Coluna{"VALOR_TOTAL", "Valor Total", ",0.00"}})
        grdItens->addColumn(campo, titulo)->displayFormat = formato;
    grdItens->view()->onTitleClick = [this](ui::GridColumn* c) { OrdenaGridClausula(grdItens, c); };
    gbVolumes = create<ui::GroupBox>("gbVolumes", tsItens, "&Características dos Volumes");
    gbVolumes->setAlign(ui::Align::Bottom);
    DBEditEspecieVolumes = dbEdit("DBEditEspecieVolumes", gbVolumes, "ESPECIE_VOLUMES", "Espécie");
    DBEditQuantidadeVolumes = dbEdit("DBEditQuantidadeVolumes", gbVolumes, "QUANTIDADE_VOLUMES", "Quantidade");
    DBEditMarca = dbEdit("DBEditMarca", gbVolumes, "MARCA", "Marca");
    DBEditPesoLiquido = dbEdit("DBEditPesoLiquido", gbVolumes, "PESO_LIQUIDO", "Peso Líquido");
    DBEditPesoBruto = dbEdit("DBEditPesoBruto", gbVolumes, "PESO_BRUTO", "Peso Bruto");
    DBEditTotalProdutos = dbEdit("DBEditTotalProdutos", tsItens, "TOTAL_PRODUTOS", "Total Produtos");
    create<ui::Label>("lblCorpo", tsItens, "Observação Corpo");
    DBMemoCorpo = create<ui::DbMemo>("DBMemoCorpo", tsItens);
    DBMemoCorpo->setDataSource(DS_Nota);
    DBMemoCorpo->setDataField("OBSERVACOES_CORPO");

    // Transport.
    DBEditTransportadora = dbEdit("DBEditTransportadora", tsTransporte, "SEQUENCIAL_TRANSPORTADORA", "Transportadora");
    b_transportadora = create<ui::Button>("b_transportadora", tsTransporte);
    b_transportadora->setKind(ui::ButtonKind::Speed);
    b_transportadora->setHint("Pesquisa Transportadoras");
    lblTransportadora = create<ui::DbLabel>("lblTransportadora", tsTransporte);
    lblTransportadora->setDataSource(DS_Nota);
    lblTransportadora->setDataField("RAZAO_SOCIAL_TRANSPORTADORA");
    DBEditFrete = dbEdit("DBEditFrete", tsTransporte, "FRETE", "Valor Frete");
    DBEditAliquotaFrete = dbEdit("DBEditAliquotaFrete", tsTransporte, "ALIQUOTA_FRETE", "Alíquota Frete");
    create<ui::Label>("lblPercentual", tsTransporte, "%");
    rgTipoFrete = create<ui::DbRadioGroup>("rgTipoFrete", tsTransporte, "Frete");
    rgTipoFrete->setItems({"CIF", "FOB"});
    rgTipoFrete->values = {"C", "F"};
    rgTipoFrete->setDataSource(DS_Nota);
    rgTipoFrete->setDataField("TIPO_FRETE");

    // Values: totals, discounts and tax lines.
    auto* pnlTotais = create<ui::Panel>("pnlTotais", tsValores);
    pnlTotais->setAlign(ui::Align::Top);
    create<ui::Label>("lblTituloProdutos", pnlTotais, "Total Produtos");
    lblTotalProdutos = create<ui::Label>("lblTotalProdutos", pnlTotais);
    create<ui::Label>("lblTituloDescontos", pnlTotais, "Total Descontos");
    lblTotalDescontos = create<ui::Label>("lblTotalDescontos", pnlTotais);
    create<ui::Label>("lblTituloTotal", pnlTotais, "Valor Total");
    lblValorTotal = create<ui::Label>("lblValorTotal", pnlTotais);
    Q_Desconto_Nota = create<data::Query>("Q_Desconto_Nota");
    // DESCRICAO_TIPO is the readable form of the code in TIPO, made in the query and not stored.
    // The grid edits that text, so Q_Desconto_NotaBeforePost has to turn it back into a code
    // before the row is written. The window sum puts the total of all discounts on each row: with
    // 10.00 and 5.00, both rows carry 15.00.
    Q_Desconto_Nota->sql = {
        "/*PRG#4492*/ SELECT D.ID_NOTA_SAIDA_DESCONTO, D.SEQUENCIAL_NOTA_SAIDA, D.TIPO, D.PERCENTUAL, D.VALOR,",
        "       DECODE(D.TIPO, 'PR', 'Promocional', 'ES', 'Especial', 'CO', 'Concedido', 'TR', 'Troca', 'SF', 'Suframa',",
        "              'IC', 'ICMS Dispensado') DESCRICAO_TIPO,",
        "       SUM(D.VALOR) OVER () VALOR_TOTAL",
        "  FROM KALDO_MAT.NOTA_SAIDA_DESCONTO D",
        " WHERE D.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida",
        " ORDER BY D.ID_NOTA_SAIDA_DESCONTO"};
    UPD_Desconto_Nota = create<data::UpdateSql>("UPD_Desconto_Nota");
    // DESCRICAO_TIPO and VALOR_TOTAL exist just in the select, so the statements leave them out.
    // As with the items, changes are cached, and they are applied in Q_Desconto_NotaAfterPost or
    // after a confirmed deletion.
    UPD_Desconto_Nota->modifySql = {"/*PRG#4492*/ UPDATE KALDO_MAT.NOTA_SAIDA_DESCONTO SET TIPO = :TIPO, VALOR = :VALOR,",
                                    "  PERCENTUAL = :PERCENTUAL WHERE ID_NOTA_SAIDA_DESCONTO = :OLD_ID_NOTA_SAIDA_DESCONTO"};
    UPD_Desconto_Nota->insertSql = {
        "/*PRG#4492*/ INSERT INTO KALDO_MAT.NOTA_SAIDA_DESCONTO (ID_NOTA_SAIDA_DESCONTO, SEQUENCIAL_NOTA_SAIDA, TIPO,",
        "  VALOR, PERCENTUAL) VALUES (:ID_NOTA_SAIDA_DESCONTO, :SEQUENCIAL_NOTA_SAIDA, :TIPO, :VALOR, :PERCENTUAL)"};
    UPD_Desconto_Nota->deleteSql = {
        "/*PRG#4492*/ DELETE FROM KALDO_MAT.NOTA_SAIDA_DESCONTO WHERE ID_NOTA_SAIDA_DESCONTO = :OLD_ID_NOTA_SAIDA_DESCONTO"};
    Q_Desconto_Nota->setCachedUpdates(true);
    Q_Desconto_Nota->setUpdateObject(UPD_Desconto_Nota);
    DS_Desconto_Nota = create<data::DataSource>("DS_Desconto_Nota", Q_Desconto_Nota);
    pnlDesconto = create<ui::Panel>("pnlDesconto", tsValores);
    b_desconto_adiciona = create<ui::Button>("b_desconto_adiciona", pnlDesconto, "A&diciona");
    b_desconto_modifica = create<ui::Button>("b_desconto_modifica", pnlDesconto, "Modi&fica");
    b_desconto_exclui = create<ui::Button>("b_desconto_exclui", pnlDesconto, "E&xclui");
    grdDescontos = create<ui::Grid>("grdDescontos", tsValores);
    grdDescontos->setDataSource(DS_Desconto_Nota);
    auto* tipo = grdDescontos->addColumn("DESCRICAO_TIPO", "Tipo");
    tipo->kind = ui::ColumnKind::PickList;
    // These texts are compared letter by letter in Q_Desconto_NotaBeforePost and have to match the
    // DECODE of the discount query. A change to one of them must be made in all three places.
    tipo->pickList = {"Promocional", "Especial", "Concedido", "Troca"};
    grdDescontos->addColumn("PERCENTUAL", "Percentual")->displayFormat = "0.00";
    grdDescontos->addColumn("VALOR", "Valor")->displayFormat = MOEDA;
    Q_Tributacao_Saida = create<data::Query>("Q_Tributacao_Saida");
    // These lines are the outcome of the tax calculation and are shown read-only;
    // b_gerar_tributacaoClick has them computed again. Type 5 is the substitution line, whose ICMS
    // amount enters the total in Q_Totais_MetodoC. A type outside 1 to 5 shows an empty text,
    // since the DECODE has no default, and the left join keeps a line whose tax kind has no
    // description.
    Q_Tributacao_Saida->sql = {
        "/*PRG#4492*/ SELECT TI.DESCRICAO IMPOSTO,",
        "       DECODE(T.CODIGO_TIPO_TRIBUTACAO, 1, 'Tributado', 2, 'Isentas', 3, 'Outras', 4, 'Diferença',",
        "              5, 'Substituição') TRIBUTACAO,",
        "       T.CODIGO_NATUREZA_OPERACAO, T.BASE_CALCULO, T.ALIQUOTA, T.IMPOSTO_DEBITADO VALOR",
        "  FROM KALDO_FIS.TRIBUTACAO_SAIDA T",
        "  LEFT JOIN KALDO_FIS.TIPO_IMPOSTO TI ON TI.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO",
        " WHERE T.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida",
        " ORDER BY T.CODIGO_TIPO_IMPOSTO, T.CODIGO_TIPO_TRIBUTACAO"};
    DS_Tributacao_Saida = create<data::DataSource>("DS_Tributacao_Saida", Q_Tributacao_Saida);
    grdTributacao = create<ui::Grid>("grdTributacao", tsValores);
    grdTributacao->setDataSource(DS_Tributacao_Saida);
    grdTributacao->view()->readOnly = true;
    for (auto [campo, titulo, formato] :
         {Coluna{"IMPOSTO", "Imposto", ""}, Coluna{"TRIBUTACAO", "Tributação", ""},
          Coluna{"CODIGO_NATUREZA_OPERACAO", "Natureza Operação", ""}, Coluna{"BASE_CALCULO", "Base Cálculo", "0.00"},
          Coluna{"ALIQUOTA", "Alíquota", "0.0000"}, Coluna{"VALOR", "Valor", "0.00"}})
        grdTributacao->addColumn(campo, titulo)->displayFormat = formato;
    b_gerar_tributacao = create<ui::Button>("b_gerar_tributacao", tsValores, "Gerar");
    lblNatureza = create<ui::Label>("lblNatureza", tsValores);
    lblDescricaoNatureza = create<ui::Label>("lblDescricaoNatureza", tsValores);
    create<ui::Label>("lblObservacoes", tsValores, "Observações");
    DBMemoObservacoes = create<ui::DbMemo>("DBMemoObservacoes", tsValores);
    DBMemoObservacoes->setDataSource(DS_Nota);
    DBMemoObservacoes->setDataField("OBSERVACOES");
    Q_Totais = create<data::Query>("Q_Totais");
    // Each amount has a subquery of its own, because joining items, discounts and taxes would
    // multiply the rows: 3 items and 2 discounts would count each discount three times. Selecting
    // from DUAL gives one row whatever the invoice holds, and NVL turns the sum of no rows into 0,
    // so Atualiza_Totais needs no test for an empty invoice. The constant ICMS_SUBSTITUICAO keeps
    // the columns the same as in Q_Totais_MetodoC, so one variable can stand for either query.
    Q_Totais->sql = {
        "/*PRG#4492*/ SELECT",
        "  (SELECT NVL(SUM(CASE WHEN L.QTDE_LOTES IS NULL",
        "                       THEN ROUND(I.QUANTIDADE * (I.VALOR_UNITARIO - I.VALOR_UNITARIO * NVL(I.DESCONTO, 0) / 100), 2)",
        "                       ELSE ROUND(" + pesagem("L.PESO_LOTES") +
            " * (I.VALOR_UNITARIO - I.VALOR_UNITARIO * NVL(I.DESCONTO, 0) / 100), 2) END), 0)",
        "     FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "     LEFT JOIN (SELECT ID_ITEM_SAIDA_PRODUTO, SUM(PESO) PESO_LOTES, COUNT(*) QTDE_LOTES",
        "                  FROM KALDO_VEN.ITEM_SAIDA_PRODUTO_LOTE GROUP BY ID_ITEM_SAIDA_PRODUTO) L",
        "       ON L.ID_ITEM_SAIDA_PRODUTO = I.ID_ITEM_SAIDA_PRODUTO",
        "    WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida) PRODUTOS,",
        "  (SELECT NVL(SUM(VALOR), 0) FROM KALDO_MAT.NOTA_SAIDA_DESCONTO",
        "    WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida) DESCONTOS,",
        "  (SELECT NVL(SUM(IMPOSTO_DEBITADO), 0) FROM KALDO_FIS.TRIBUTACAO_SAIDA",
        "    WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida AND CODIGO_TIPO_IMPOSTO = 2) IPI,",
        "  0 ICMS_SUBSTITUICAO",
        "  FROM DUAL"};
    Q_Totais_MetodoC = create<data::Query>("Q_Totais_MetodoC");
    // The products are rounded line by line before they are summed, so the sum agrees with the
    // totals in the item list: two lines of 10.004 give 10.00 + 10.00 = 20.00, not 20.01.
    // Discounts of type 'ES' do not reduce the invoice in this branch, so PR 10.00 and ES 5.00
    // subtract 10.00. The last subquery adds up the ICMS of the substitution lines, which Q_Totais
    // gives as a constant 0.
    Q_Totais_MetodoC->sql = {
        "/*PRG#4492*/ SELECT",
        "  (SELECT NVL(SUM(ROUND(" + pesagem("I.PESO") +
            " * (I.VALOR_UNITARIO - I.VALOR_UNITARIO * NVL(I.DESCONTO, 0) / 100), 2)), 0)",
        "     FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "    WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida) PRODUTOS,",
        "  (SELECT NVL(SUM(VALOR), 0) FROM KALDO_MAT.NOTA_SAIDA_DESCONTO",
        "    WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida AND TIPO <> 'ES') DESCONTOS,",
        "  (SELECT NVL(SUM(IMPOSTO_DEBITADO), 0) FROM KALDO_FIS.TRIBUTACAO_SAIDA",
        "    WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida AND CODIGO_TIPO_IMPOSTO = 2) IPI,",
        "  (SELECT NVL(SUM(IMPOSTO_DEBITADO), 0) FROM KALDO_FIS.TRIBUTACAO_SAIDA",
        "    WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida AND CODIGO_TIPO_IMPOSTO = 1",
        "      AND CODIGO_TIPO_TRIBUTACAO = 5) ICMS_SUBSTITUICAO",
        "  FROM DUAL"};
    Q_Total_Desconto = create<data::Query>("Q_Total_Desconto");
    // Feeds the discount label, with the discounts of all types. It is kept apart from the
    // DESCONTOS of the totals queries, since the one for the FrigSoap branch leaves a type out.
    Q_Total_Desconto->sql = {"/*PRG#4492*/ SELECT NVL(SUM(VALOR), 0) TOTAL FROM KALDO_MAT.NOTA_SAIDA_DESCONTO",
                             " WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida"};
    Q_ValidaPedido = create<data::Query>("Q_ValidaPedido");
    // Returns a row when the typed order belongs to the load list being billed. DBEditPedidoExit
    // only asks whether the result is empty.
    Q_ValidaPedido->sql = {"/*PRG#4492*/ SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO",
                           " WHERE NUMERO_PEDIDO = :numero_pedido AND SEQUENCIAL_ROMANEIO = :romaneio"};

    // Titles.
    auto* pnlTitulos = create<ui::Panel>("pnlTitulos", tsTitulos);
    pnlTitulos->setAlign(ui::Align::Top);
    create<ui::Label>("lblTituloEspecie", pnlTitulos, "Espécie Cobrança");
    edtEspecieCobranca = create<ui::NumberEdit>("edtEspecieCobranca", pnlTitulos);
    b_especie = create<ui::Button>("b_especie", pnlTitulos);
    b_especie->setKind(ui::ButtonKind::Speed);
    lblEspecieCobranca = create<ui::Label>("lblEspecieCobranca", pnlTitulos);
    create<ui::Label>("lblTituloAgente", pnlTitulos, "Agente Venda");
    edtAgente = create<ui::NumberEdit>("edtAgente", pnlTitulos);
    b_agente = create<ui::Button>("b_agente", pnlTitulos);
    b_agente->setKind(ui::ButtonKind::Speed);
    lblAgente = create<ui::Label>("lblAgente", pnlTitulos);
    create<ui::Label>("lblTituloCondicao", pnlTitulos, "Condição Pagamento");
    edtCondicaoPagamento = create<ui::Edit>("edtCondicaoPagamento", pnlTitulos);
    b_condicao = create<ui::Button>("b_condicao", pnlTitulos);
    b_condicao->setKind(ui::ButtonKind::Speed);
    lblCondicaoPagamento = create<ui::Label>("lblCondicaoPagamento", pnlTitulos);
    // These two hold whole codes, so neither decimals nor thousands separators may show.
    for (auto* e : {edtEspecieCobranca, edtAgente}) {
        e->setDecimals(0);
        e->setDisplayFormat("0");
    }
    b_GerarTitulos = create<ui::Button>("b_GerarTitulos", pnlTitulos, "G&erar Títulos ");
    b_AdicionarTitulos = create<ui::Button>("b_AdicionarTitulos", pnlTitulos, "Adiciona&r Títulos");
    b_ModificarTitulos = create<ui::Button>("b_ModificarTitulos", pnlTitulos, "&Modificar Títu&los");
    // The joins shared by both title queries. They are left joins, so a title stays in the list
    // when its species, commitment, company, index or collection kind is missing. The title table
    // appears first in the text, and the second query depends on that when it swaps the name.
    const char* const TITULOS =
        "  FROM KALDO_FIN.TITULO_RECEBER T\n"
        "  LEFT JOIN KALDO_FIN.ESPECIE_TITULO ET ON ET.ID_ESPECIE_TITULO = T.ID_ESPECIE_TITULO\n"
        "  LEFT JOIN KALDO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = T.CODIGO_EMPENHO\n"
        "  LEFT JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
        "  LEFT JOIN KALDO_FIN.INDICE IX ON IX.CODIGO_INDICE = T.CODIGO_INDICE\n"
        "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA\n";
    Q_Titulos = create<data::Query>("Q_Titulos");
    // Titles are found through the relationship table: by the invoice itself, or by its order
    // while the relation names no invoice. The order has to match in both cases. NVL to -1 makes
    // two missing orders compare as equal, because NULL = NULL is never true in SQL. Using IN over
    // the relations keeps a title on one row even if several relations point to it.
    Q_Titulos->sql = {
        "/*PRG#4492*/ SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.VALOR,",
        "       T.CODIGO_BANCO, T.CODIGO_EMPRESA, T.CODIGO_REPRESENTANTE, T.ID_ESPECIE_COBRANCA, T.DATA_BAIXA,",
        "       ET.CODIGO_ESPECIE, ET.DESCRICAO DESCRICAO_ESPECIE,",
        "       SUBSTR(KALDO_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER), 1, 40) DESCRICAO_TITULO,",
        "       SUBSTR(KALDO_FIN.DESCRICAO_REPRESENTANTE(NVL(T.CODIGO_REPRESENTANTE, 0)), 1, 40) DESCRICAO_REPRESENTANTE,",
        "       EM.DESCRICAO EMPENHO, E.RAZAO_SOCIAL EMPRESA_ORIGEM,",
        "       KALDO_FIN.DATA_LIQUIDACAO(T.SEQUENCIAL_TITULO_RECEBER) DATA_LIQUIDACAO,",
        "       NVL(T.VALOR_RECEBIDO, 0) VALOR_RECEBIDO, NVL(T.VALOR, 0) - NVL(T.VALOR_RECEBIDO, 0) VALOR_ABERTO,",
        "       IX.DESCRICAO DESCRICAO_INDICE, IX.MASCARA, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA",
        std::string(TITULOS),
        " WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER",
        "         FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R, KALDO_MAT.NOTA_SAIDA N",
        "        WHERE N.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida",
        "          AND (R.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA OR R.SEQUENCIAL_NOTA_SAIDA IS NULL)",
        "          AND NVL(R.SEQUENCIAL_PEDIDO, -1) = NVL(N.SEQUENCIAL_PEDIDO, -1))",
        " ORDER BY T.NUMERO_TITULO"};
    Q_Titulos_MetodoC = create<data::Query>("Q_Titulos_MetodoC");
    // Reads the view instead of the table: the 24 characters of "KALDO_FIN.TITULO_RECEBER", at its
    // first occurrence, are replaced, so the count must change along with that name. A relation
    // without an order is taken as having the invoice's order, and order 0 is accepted as well:
    // for an invoice of order 50, relations with 50, 0 or null qualify and one with 51 does not.
    // CONTADOR is the row count plus one on each row, so three titles give 4.
    Q_Titulos_MetodoC->sql = {
        "/*PRG#4492*/ SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.VALOR,",
        "       T.CODIGO_BANCO, T.CODIGO_EMPRESA, T.CODIGO_REPRESENTANTE, T.ID_ESPECIE_COBRANCA, T.DATA_BAIXA,",
        "       ET.CODIGO_ESPECIE, ET.DESCRICAO DESCRICAO_ESPECIE, EM.DESCRICAO EMPENHO,",
        "       NVL(T.VALOR_RECEBIDO, 0) VALOR_RECEBIDO, T.VALOR_ABERTO, IX.MASCARA,",
        "       COUNT(*) OVER () + 1 CONTADOR",
        std::string(TITULOS).replace(std::string(TITULOS).find("KALDO_FIN.TITULO_RECEBER"), 24, "KALDO_FIN.V_TITULO_RECEBER"),
        " WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER",
        "         FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R, KALDO_MAT.NOTA_SAIDA N",
        "        WHERE N.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida",
        "          AND NVL(R.SEQUENCIAL_PEDIDO, N.SEQUENCIAL_PEDIDO) IN (N.SEQUENCIAL_PEDIDO, 0)",
        // Titles of another invoice (a loose one has no order) are not this invoice's.
        "          AND NVL(R.SEQUENCIAL_NOTA_SAIDA, N.SEQUENCIAL_NOTA_SAIDA) = N.SEQUENCIAL_NOTA_SAIDA)",
        " ORDER BY T.NUMERO_TITULO"};
    DS_Titulos = create<data::DataSource>("DS_Titulos", Q_Titulos);
    grdTitulos = create<ui::Grid>("grdTitulos", tsTitulos);
    grdTitulos->setAlign(ui::Align::Client);
    grdTitulos->setDataSource(DS_Titulos);
    grdTitulos->view()->readOnly = true;
    for (auto [campo, titulo, formato] :
         {Coluna{"CODIGO_BANCO", "Banco", ""}, Coluna{"DATA_EMISSAO", "Data Emissão", ""},
          Coluna{"DATA_VENCIMENTO", "Vencimento", ""}, Coluna{"NUMERO_TITULO", "Número Título", ""},
          Coluna{"VALOR", "Valor", ""}, Coluna{"EMPENHO", "Empenho", ""}, Coluna{"DATA_BAIXA", "Data Baixa", ""},
          Coluna{"VALOR_RECEBIDO", "Valor Recebido", "0.00"}})
        grdTitulos->addColumn(campo, titulo)->displayFormat = formato;

    PopupMenu3 = create<ui::Menu>("PopupMenu3");
    Itens1 = PopupMenu3->addItem("Itens1", "&Itens", ui::shortCut('I', ui::ssAlt));
    Transporte1 = PopupMenu3->addItem("Transporte1", "Trans&porte", ui::shortCut('P', ui::ssAlt));
    Valores1 = PopupMenu3->addItem("Valores1", "&Valores", ui::shortCut('V', ui::ssAlt));
    Titulos1 = PopupMenu3->addItem("Titulos1", "Tít&ulos", ui::shortCut('U', ui::ssAlt));
    ItemAdiciona1 = PopupMenu3->addItem("ItemAdiciona1", "Adiciona");
    ItemModifica1 = PopupMenu3->addItem("ItemModifica1", "Modifica");
    ItemExclui1 = PopupMenu3->addItem("ItemExclui1", "Exclui");
    grdItens->setPopupMenu(PopupMenu3);
    PopupMenu4 = create<ui::Menu>("PopupMenu4");
    DescontoAdiciona1 = PopupMenu4->addItem("DescontoAdiciona1", "Adiciona", ui::key::Insert);
    DescontoModifica1 = PopupMenu4->addItem("DescontoModifica1", "Modifica", ui::key::Enter);
    DescontoExclui1 = PopupMenu4->addItem("DescontoExclui1", "Exclui", ui::shortCut(ui::key::Delete, ui::ssCtrl));
    grdDescontos->setPopupMenu(PopupMenu4);
    PopupMenu5 = create<ui::Menu>("PopupMenu5");
    GerarTitulos1 = PopupMenu5->addItem("GerarTitulos1", "Gerar Títulos", ui::shortCut('G', ui::ssCtrl));
    AdicionarTitulos1 = PopupMenu5->addItem("AdicionarTitulos1", "Adicionar Títulos", ui::key::Insert);
    ModificarTitulos1 = PopupMenu5->addItem("ModificarTitulos1", "Modificar Títulos", ui::key::Enter);
    grdTitulos->setPopupMenu(PopupMenu5);
    // The page items just change the active page. The tab is captured by value, as the parameter
    // is gone by the time the menu is used.
    auto pagina = [this](ui::MenuItem* m, ui::TabSheet* t) { m->onClick = [this, t] { PageControl1->setActivePage(t); }; };
    pagina(Itens1, tsItens);
    pagina(Transporte1, tsTransporte);
    pagina(Valores1, tsValores);
    pagina(Titulos1, tsTitulos);
    // A menu entry presses the matching button instead of calling its handler, so both run the
    // same code. The test for an enabled button is what keeps a locked invoice locked:
    // DesabilitaAlteracoes disables the buttons and leaves the menu entries alone, so without it
    // the menu would still reach the item and discount changes.
    auto clica = [](ui::MenuItem* m, ui::Button* b) {
        m->onClick = [b] {
            if (b->enabled()) b->click();
        };
    };
    clica(ItemAdiciona1, b_item_adiciona);
    clica(ItemModifica1, b_item_modifica);
    clica(ItemExclui1, b_item_exclui);
    clica(DescontoAdiciona1, b_desconto_adiciona);
    clica(DescontoModifica1, b_desconto_modifica);
    clica(DescontoExclui1, b_desconto_exclui);
    clica(GerarTitulos1, b_GerarTitulos);
    clica(AdicionarTitulos1, b_AdicionarTitulos);
    clica(ModificarTitulos1, b_ModificarTitulos);
    // A double click follows the same rule as the menu entry and does nothing while the button is
    // disabled.
    grdTitulos->view()->onDblClick = [this] {
        if (b_ModificarTitulos->enabled()) b_ModificarTitulos->click();
    };

    // F3 in a code field presses the search button that belongs to it; other keys go on as usual.
    auto f3 = [](ui::Control* e, ui::Button* b) {
        e->onKeyDown = [b](int& k, ui::ShiftState) {
            if (k == ui::key::F3) b->click();
        };
    };
    f3(DBEditPedido, b_pedido);
    f3(DBEditCliente, b_cliente);
    f3(DBEditCategoria, b_categoria);
    f3(DBEditTransportadora, b_transportadora);
    f3(edtEspecieCobranca, b_especie);
    f3(edtAgente, b_agente);
    f3(edtCondicaoPagamento, b_condicao);

    DBEditPedido->onExit = [this] { DBEditPedidoExit(); };
    b_pedido->onClick = [this] { b_pedidoClick(); };
    b_cliente->onClick = [this] { b_clienteClick(); };
    DBEditCliente->onExit = [this] { DBEditClienteExit(); };
    b_categoria->onClick = [this] { b_categoriaClick(); };
    b_transportadora->onClick = [this] { b_transportadoraClick(); };
    DBEditTransportadora->onExit = [this] { DBEditTransportadoraExit(); };
    // Freight can be part of the total, depending on the branch, so the totals are computed again
    // when the field is left.
    DBEditFrete->onExit = [this] { Atualiza_Totais(); };
    DBEditAliquotaFrete->onExit = [this] { Atualiza_Totais(); };
    b_item_adiciona->onClick = [this] { b_item_adicionaClick(); };
    b_item_modifica->onClick = [this] { b_item_modificaClick(); };
    b_item_exclui->onClick = [this] { b_item_excluiClick(); };
    b_gerar_tributacao->onClick = [this] { b_gerar_tributacaoClick(); };
    b_desconto_adiciona->onClick = [this] { b_desconto_adicionaClick(); };
    b_desconto_modifica->onClick = [this] { b_desconto_modificaClick(); };
    b_desconto_exclui->onClick = [this] { b_desconto_excluiClick(); };
    PageControl1->onChange = [this] { PageControl1Change(); };
    b_especie->onClick = [this] { b_especieClick(); };
    b_agente->onClick = [this] { b_agenteClick(); };
    b_condicao->onClick = [this] { b_condicaoClick(); };
    edtEspecieCobranca->onExit = [this] { edtEspecieCobrancaExit(); };
    edtAgente->onExit = [this] { edtAgenteExit(); };
    edtCondicaoPagamento->onExit = [this] { edtCondicaoPagamentoExit(); };
    b_GerarTitulos->onClick = [this] { b_GerarTitulosClick(); };
    b_AdicionarTitulos->onClick = [this] { b_AdicionarTitulosClick(); };
    b_ModificarTitulos->onClick = [this] { b_ModificarTitulosClick(); };
    // The dataset events carry the item rules, so they hold whichever window or button starts the
    // change. A new row gets its key and defaults, a post completes product and tax data
    // beforehand and logs afterwards, and a deletion frees the lots of the item.
    Q_Item_Saida->onNewRecord = [this](data::Dataset&) { Q_Item_SaidaNewRecord(); };
    Q_Item_Saida->beforePost = [this](data::Dataset&) { Q_Item_SaidaBeforePost(); };
    Q_Item_Saida->afterPost = [this](data::Dataset&) { Q_Item_SaidaAfterPost(); };
    Q_Item_Saida->afterDelete = [this](data::Dataset&) { Q_Item_SaidaAfterDelete(); };
    Q_Desconto_Nota->onNewRecord = [this](data::Dataset&) { Q_Desconto_NotaNewRecord(); };
    Q_Desconto_Nota->beforePost = [this](data::Dataset&) { Q_Desconto_NotaBeforePost(); };
    Q_Desconto_Nota->afterPost = [this](data::Dataset&) { Q_Desconto_NotaAfterPost(); };
    // AbreTitulos opens one of the two title queries, so the same handler is attached to both.
    Q_Titulos->afterOpen = [this](data::Dataset&) { Q_TitulosAfterOpen(); };
    Q_Titulos_MetodoC->afterOpen = [this](data::Dataset&) { Q_TitulosAfterOpen(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    onDestroy = [this] { FormDestroy(); };
    created();
    // The item window lives as long as this one and is kept in a pointer shared by the whole
    // program, so the code counts on one window of this kind at a time. The item buttons use it
    // without a test, and FormDestroy gives it up.
    F_Faturamento_Nota_Saida_Item = new TF_Faturamento_Nota_Saida_Item(this);
}

void TF_Faturamento_Nota_Saida::FormDestroy() {
    // The shared pointer is cleared after the release, so that nothing can reach an item window
    // that is gone. The test covers a destruction in which the pointer was already null.
    if (F_Faturamento_Nota_Saida_Item) F_Faturamento_Nota_Saida_Item->release();
    F_Faturamento_Nota_Saida_Item = nullptr;
}

bool TF_Faturamento_Nota_Saida::FrigSoap() const { return NotaFaturada->FrigSoap(); }

// The setting is read anew at each call and compared with texts such as "METODO_B", "METODO_C" and
// "METODO_D". A value that matches none of them takes the last formula in Atualiza_Totais.
std::string TF_Faturamento_Nota_Saida::calculoFaturamento() const {
    return data::valueAsString(U_KALDO::ConfigValue("calculo_faturamento"));
}

// Locks the parts of the invoice that billing has settled. FormShow calls it first and, in one
// case, enables the very same controls again; a control added to this list has to be added to that
// one as well, or it would stay locked there. Each button is listed beside its panel because the
// menu entries look at the button's own state.
void TF_Faturamento_Nota_Saida::DesabilitaAlteracoes() {
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             DBEditFrete, DBEditAliquotaFrete, pnlItens, b_item_adiciona, b_item_modifica, b_item_exclui, DBEditNota,
             DBDateEmissao, DBDateSaida, DBEditPedido, b_pedido, DBEditCliente, b_cliente, DBEditCategoria, b_categoria,
             pnlDesconto, b_desconto_adiciona, b_desconto_modifica, b_desconto_exclui})
        c->setEnabled(false);
}

// Changes the SQL of the one item query and not the query itself, since Q_Item_Saida carries the
// cached updates, the events and the link to the grid. The close comes before the new text because
// an open query still belongs to the old one.
void TF_Faturamento_Nota_Saida::AbreItens() {
    Value nota = MainTable->fieldValue("SEQUENCIAL_NOTA_SAIDA");
    Q_Item_Saida->close();
    if (FrigSoap()) Q_Item_Saida->sql = Q_Item_Saida_MetodoC->sql;
    else Q_Item_Saida->sql = itensComPesagens();
    reabre(*Q_Item_Saida, nota);
}

void TF_Faturamento_Nota_Saida::AbreTitulos() {
    Value nota = MainTable->fieldValue("SEQUENCIAL_NOTA_SAIDA");
    // Unlike the items, the titles have two complete queries, and the data source is pointed at
    // the one in use so that the grid follows. Code that needs the current title should go through
    // DS_Titulos.
    data::Query* q = FrigSoap() ? Q_Titulos_MetodoC : Q_Titulos;
    DS_Titulos->setDataSet(q);
    reabre(*q, nota);
}

// The order matters: lock first, let the base class show the invoice, then load the lists by its
// key, and decide last whether editing opens. Locking later would undo the enabling at the end.
// The lists are loaded on each showing, because the window can be shown again for another invoice.
void TF_Faturamento_Nota_Saida::FormShow() {
    FirstTabField = DBEditNota;
    DesabilitaAlteracoes();
    TF_DetailGridBase::FormShow();
    plano_contas_unificado = data::valueAsString(U_KALDO::ConfigValue("plano_contas_unificado"));
    // Column 5 is the sixth one added in the constructor, EMPENHO, counting from CODIGO_BANCO as
    // 0. Adding or moving a column before it means changing this index.
    grdTitulos->columns().at(5)->setCaption(plano_contas_unificado == "1" ? "Conta Contábil" : "Empenho");
    Value nota = MainTable->fieldValue("SEQUENCIAL_NOTA_SAIDA");
    AbreItens();
    reabre(*Q_Tributacao_Saida, nota);
    reabre(*Q_Desconto_Nota, nota);
    AbreTitulos();
    bool frig = FrigSoap();
    DBEditEspecie->setEnabled(!frig);
    DBEditSerie->setEnabled(!frig);
    Value condicao = MainTable->fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO");
    // A missing payment term and term 0 are treated alike: the code shows 0 and the description
    // stays empty, with no lookup. Otherwise the invoice holds the internal sequence, and the code
    // that users know is fetched for the edit.
    if (condicao.isNull() || data::valueAsInteger(condicao) == 0) {
        edtCondicaoPagamento->setText("0");
        lblCondicaoPagamento->setCaption("");
    } else {
        edtCondicaoPagamento->setText(data::valueAsString(U_KALDO::detail::valor(
            {"/*PRG#4492*/ SELECT CODIGO_CONDICAO_PAGAMENTO FROM KALDO_VEN.CONDICAO_PAGAMENTO",
             " WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = :condicao"},
            {{"condicao", condicao}})));
        edtCondicaoPagamentoExit();
    }
    // Remembers the order number the invoice came with. DBEditPedidoExit compares against it, so
    // that passing through an unchanged field does not replace the category.
    numero_pedido = MainTable->fieldByName("NUMERO_PEDIDO").asString();
    PageControl1->setActivePage(tsItens);
    if (NotaFaturada->ZazadariOuDistribuicao()) {
        // A closed Q_Distribuido counts as nothing distributed, just like a quantity of 0. The
        // test for an open query comes first, so the field is not read from a closed one.
        bool distribuido = NotaFaturada->Q_Distribuido->active() &&
                           NotaFaturada->Q_Distribuido->fieldByName("QUANTIDADE").asInteger() > 0;
        if (!distribuido) {
            U_KALDO::HabilitaEdicaoContainer(*this, 1);
            // Only a hand-distributed list with nothing distributed yet opens the billed parts.
            if (!SomenteLeitura())
                for (ui::Control* c : std::initializer_list<ui::Control*>{
                         DBEditFrete, DBEditAliquotaFrete, pnlItens, b_item_adiciona, b_item_modifica, b_item_exclui,
                         DBEditNota, DBDateEmissao, DBDateSaida, DBEditPedido, b_pedido, DBEditCliente, b_cliente,
                         DBEditCategoria, b_categoria, pnlDesconto, b_desconto_adiciona, b_desconto_modifica,
                         b_desconto_exclui})
                    c->setEnabled(true);
        } else {
            // Once something has been distributed the window is for viewing: each button it owns
            // is disabled except B_Sair, so it can still be left. This also stops the menu
            // entries, which act only through enabled buttons.
            for (ui::Component* c : components())
                if (auto* b = dynamic_cast<ui::Button*>(c)) b->setEnabled(b == B_Sair);
        }
    }
    // The seal fields are shown just for companies whose parameters ask for them. Without a row
    // for the company the value does not equal 1 and the fields stay hidden. The header then
    // shrinks from 120 to 98 so that no empty strip remains.
    bool selo = data::valueAsInteger(U_KALDO::detail::valor(
                    {"/*PRG#4492*/ SELECT UTILIZA_SELO_FISCAL FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"},
                    {{"empresa", MainTable->fieldValue("CODIGO_EMPRESA")}})) == 1;
    for (ui::Control* c : std::initializer_list<ui::Control*>{lblSelo, lblSeloDigito, lblSeloSerie, DBEditSeloNumero,
                                                               DBEditSeloDigito, DBEditSeloSerie})
        c->setVisible(selo);
    pnlCabecalho->setHeight(selo ? 120 : 98);
}

// ------------------------------------------------------------------- header

void TF_Faturamento_Nota_Saida::DBEditPedidoExit() {
    auto& n = *MainTable;
    std::string numero = rtl::trim(DBEditPedido->text());
    // An invoice may go without an order. The category can no longer come from one, so it is reset
    // to 0 and its field and search button are opened for a choice by hand.
    if (numero.empty()) {
        if (n.state() == data::DatasetState::Browse) n.edit();
        n.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(Value(0));
        n.fieldByName("DESCRICAO_CATEGORIA").setValue(Value(""));
        DBEditCategoria->setEnabled(true);
        b_categoria->setEnabled(true);
        return;
    }
    // In this branch the order has to be on the load list being billed, and the check runs even
    // when the number was not changed. A failure returns the focus to the field, and the exception
    // stops the caller too, so b_pedidoClick cannot carry on with a wrong order.
    if (FrigSoap()) {
        Q_ValidaPedido->close();
        Q_ValidaPedido->paramByName("numero_pedido").setString(numero);
        Q_ValidaPedido->paramByName("romaneio").setValue(Value(NotaFaturada->Romaneio()));
        Q_ValidaPedido->open();
        if (Q_ValidaPedido->isEmpty()) {
            ui::showMessage("O Pedido digitado não consta no Romaneio a ser Faturado !!!");
            if (DBEditPedido->canFocus()) DBEditPedido->setFocus();
            throw rtl::Abort();
        }
    }
    if (numero == numero_pedido) return;
    // The number is compared as text, so a typed entry that is not a number finds nothing instead
    // of failing in a conversion. For the same reason "0123" does not match order 123. The company
    // limits the search, since the number alone need not identify one order.
    auto p = U_KALDO::detail::abre({"/*PRG#4492*/ SELECT P.SEQUENCIAL_PEDIDO, P.SEQUENCIAL_CATEGORIA_PEDIDO, C.DESCRICAO",
                                    "  FROM KALDO_VEN.PEDIDO P",
                                    "  LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO C",
                                    "    ON C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
                                    " WHERE TO_CHAR(P.NUMERO_PEDIDO) = :numero AND P.CODIGO_EMPRESA = :empresa"},
                                   {{"numero", Value(numero)}, {"empresa", Value(NotaFaturada->EmpresaFaturamento())}});
    if (n.state() == data::DatasetState::Browse) n.edit();
    // An order that is found dictates the category, and the category controls are locked so the
    // two cannot drift apart. When none is found, the order key and the category become 0 with an
    // empty description, and the category is left open for the user.
    bool achou = !p->isEmpty();
    n.fieldByName("SEQUENCIAL_PEDIDO").setValue(achou ? p->fieldValue("SEQUENCIAL_PEDIDO") : Value(0));
    n.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(achou ? p->fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO") : Value(0));
    n.fieldByName("DESCRICAO_CATEGORIA").setValue(achou ? p->fieldValue("DESCRICAO") : Value(""));
    DBEditCategoria->setEnabled(!achou);
    b_categoria->setEnabled(!achou);
}

void TF_Faturamento_Nota_Saida::b_pedidoClick() {
    // The load list number goes into the SQL text, and the "0" format writes it without decimals
    // or separators: 1520 stays 1520 whatever the locale. A null result means nothing was chosen
    // and the invoice stays as it is. After a choice the exit handler is called directly, so a
    // picked order goes through the same checks as a typed one.
    Value v = billing::PesquisaPalavra(
        this,
        "/*PRG#4492*/ SELECT P.NUMERO_PEDIDO \"Número\", P.DATA_EMISSAO \"Data Emissão\", P.CODIGO_CLIENTE \"Cliente\", "
        "C.RAZAO_SOCIAL \"Razão Social\" FROM KALDO_VEN.PEDIDO P "
        "LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
        "WHERE P.SEQUENCIAL_ROMANEIO = " + rtl::formatFloat("0", NotaFaturada->Romaneio()) +
            "\n/* Clausula WHERE */\n/* Clausula ORDER BY */\n ORDER BY 1",
        1, 3, 1);
    if (v.isNull()) return;
    if (MainTable->state() == data::DatasetState::Browse) MainTable->edit();
    MainTable->fieldByName("NUMERO_PEDIDO").setValue(v);
    DBEditPedidoExit();
}

void TF_Faturamento_Nota_Saida::b_clienteClick() {
    // Leaves out blocked customers by the newest entry of their blocking history: the latest date
    // and, within that date, the highest id. A customer with no history gives null, which NVL
    // turns into 'L'. Without it the comparison with 'B' would be unknown and customers never
    // blocked would vanish from the list.
    std::string sql =
        "/*PRG#4492*/ SELECT C.NOME_FANTAZIA \"Fantasia\", C.RAZAO_SOCIAL \"Razão Social\", C.CODIGO_CLIENTE \"Código\" "
        "FROM KALDO_FIN.CLIENTE C WHERE NVL((SELECT H.TIPO FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H "
        "WHERE H.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND H.ID_HISTORICO_BLOQUEIO = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO) "
        "FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2 WHERE H2.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND H2.DATA = "
        "(SELECT MAX(H3.DATA) FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H3 WHERE H3.CODIGO_CLIENTE = C.CODIGO_CLIENTE))), "
        "'L') <> 'B'";
    Value pedido = MainTable->fieldValue("SEQUENCIAL_PEDIDO");
    // When the invoice has a real order, the list shrinks to the customers served by that order's
    // representative. Order 0 means none, as DBEditPedidoExit writes it, so both null and 0 skip
    // the restriction. METODO_C offers the full list in any case.
    if (calculoFaturamento() != "METODO_C" && !pedido.isNull() && data::valueAsInteger(pedido) != 0)
        sql += " AND C.CODIGO_CLIENTE IN (SELECT CR.CODIGO_CLIENTE FROM KALDO_FIN.CLIENTE_REPRESENTANTE CR "
               "JOIN KALDO_VEN.PEDIDO P ON P.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE "
               "WHERE P.SEQUENCIAL_PEDIDO = " + rtl::formatFloat("0", data::valueAsFloat(pedido)) + ")";
    Value v = billing::PesquisaPalavra(this, sql + "\n/* Clausula WHERE */\n/* Clausula ORDER BY */\n ORDER BY 2", 3, 1, 1);
    if (v.isNull()) return;
    if (MainTable->state() == data::DatasetState::Browse) MainTable->edit();
    MainTable->fieldByName("CODIGO_CLIENTE").setValue(v);
    DBEditClienteExit();
}

void TF_Faturamento_Nota_Saida::DBEditClienteExit() {
    Value cliente = MainTable->fieldValue("CODIGO_CLIENTE");
    if (cliente.isNull()) return;
    // Applies the same rule as the search list, latest date and then highest id, because a code
    // can also be typed. If a customer was released and blocked again on one day, the entry with
    // the higher id counts. No history gives an empty text, which passes.
    std::string tipo = data::valueAsString(U_KALDO::detail::valor(
        {"/*PRG#4492*/ SELECT H.TIPO FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H WHERE H.CODIGO_CLIENTE = :cliente",
         "   AND H.ID_HISTORICO_BLOQUEIO = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO) FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2",
         "        WHERE H2.CODIGO_CLIENTE = :cliente AND H2.DATA = (SELECT MAX(H3.DATA)",
         "              FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H3 WHERE H3.CODIGO_CLIENTE = :cliente))"},
        {{"cliente", cliente}}));
    if (tipo == "B") {
        ui::messageDlg("Não é possível realizar esta operação com um cliente bloqueado !", MsgType::Error, ui::Buttons_OK);
        if (DBEditCliente->canFocus()) DBEditCliente->setFocus();
        throw rtl::Abort();
    }
    Value razao = U_KALDO::detail::valor({"/*PRG#4492*/ SELECT RAZAO_SOCIAL FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :c"},
                                         {{"c", cliente}});
    // The name is written only while the invoice is being edited. Just leaving the field must not
    // put the invoice into edit mode, and a record in Browse state does not accept values.
    if (MainTable->state() != data::DatasetState::Browse) MainTable->fieldByName("RAZAO_SOCIAL").setValue(razao);
}

void TF_Faturamento_Nota_Saida::b_categoriaClick() {
    Value v = billing::PesquisaSimples(this,
                                       {"/*PRG#4492*/ SELECT DESCRICAO \"Descrição\", SEQUENCIAL_CATEGORIA_PEDIDO \"Código\"",
                                        "  FROM KALDO_VEN.CATEGORIA_PEDIDO WHERE UPPER(DESCRICAO) LIKE :wordsearch",
                                        " ORDER BY 1"},
                                       2);
    if (v.isNull()) return;
    if (MainTable->state() == data::DatasetState::Browse) MainTable->edit();
    MainTable->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(v);
    // The description is a copy for display, so it has to be fetched together with each new
    // category code.
    MainTable->fieldByName("DESCRICAO_CATEGORIA")
        .setValue(U_KALDO::detail::valor({"/*PRG#4492*/ SELECT DESCRICAO FROM KALDO_VEN.CATEGORIA_PEDIDO",
                                          " WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :c"},
                                         {{"c", v}}));
    // Choosing a category leads straight on to adding an item. The item's tax data is looked up by
    // category, so the category has to be in the invoice before this click.
    b_item_adiciona->click();
}

void TF_Faturamento_Nota_Saida::b_transportadoraClick() {
    Value v = billing::PesquisaSimples(this,
                                       {"/*PRG#4492*/ SELECT RAZAO_SOCIAL \"Razão Social\", SEQUENCIAL_TRANSPORTADORA \"Código\"",
                                        "  FROM KALDO_VEN.TRANSPORTADORA WHERE UPPER(RAZAO_SOCIAL) LIKE :wordsearch",
                                        " ORDER BY 1"},
                                       2);
    if (v.isNull()) return;
    if (MainTable->state() == data::DatasetState::Browse) MainTable->edit();
    MainTable->fieldByName("SEQUENCIAL_TRANSPORTADORA").setValue(v);
    // Called directly so that the company name follows the chosen code; by now the invoice is in
    // edit mode, which the handler requires.
    DBEditTransportadoraExit();
}

void TF_Faturamento_Nota_Saida::DBEditTransportadoraExit() {
    Value t = MainTable->fieldValue("SEQUENCIAL_TRANSPORTADORA");
    if (t.isNull() || MainTable->state() == data::DatasetState::Browse) return;
    MainTable->fieldByName("RAZAO_SOCIAL_TRANSPORTADORA")
        .setValue(U_KALDO::detail::valor({"/*PRG#4492*/ SELECT RAZAO_SOCIAL FROM KALDO_VEN.TRANSPORTADORA",
                                          " WHERE SEQUENCIAL_TRANSPORTADORA = :t"},
                                         {{"t", t}}));
}

// -------------------------------------------------------------------- items

void TF_Faturamento_Nota_Saida::SalvaEmEdicao() {
    // Saves pending invoice changes and goes back to edit mode, so the user does not notice.
    // Items, discounts and the tax calculation refer to the invoice by its key, so its current
    // state has to be stored before they are written. An invoice in any other state has nothing to
    // save and is left alone.
    auto s = MainTable->state();
    if (s != data::DatasetState::Edit && s != data::DatasetState::Insert) return;
    Grava();
    MainTable->edit();
}

std::string TF_Faturamento_Nota_Saida::TextoItem() const {
    // Describes the current item for the log, so the cursor must be on the right row. The delete
    // handler therefore builds the text before the row is gone.
    return Q_Item_Saida->fieldByName("ID_ITEM_SAIDA_PRODUTO").asString() + " - Quantidade: " +
           Q_Item_Saida->fieldByName("QUANTIDADE").asString() + " - Peso: " + Q_Item_Saida->fieldByName("PESO").asString() +
           " - Total: " + Q_Item_Saida->fieldByName("VALOR_TOTAL").asString();
}

void TF_Faturamento_Nota_Saida::RegistraItem(const std::string& acao, const std::string& texto, const std::string& tipo) {
    // The date comes from the server and not from the workstation, so entries from different
    // machines can be compared. The text also stays in Log_Kaldo after it has been registered.
    Log_Kaldo = acao + texto + " - Usuário: " + U_KALDO::UsuarioAtual() + " - Data: " +
                rtl::dateToStr(U_KALDO::ServerDateTime());
    U_KALDO::Registra_Log_Kaldo(Log_Kaldo, tipo, "F_Faturamento_Nota_Saida");
}

void TF_Faturamento_Nota_Saida::PesoMetodoB() {
    // Only METODO_B has the database work out the weights of the invoice; the other settings
    // return at once. The block commits, which ends the current transaction and makes any pending
    // work of that session permanent, so do not call this in the middle of something that may have
    // to be rolled back. The load list is queried again afterwards to bring the new weights to the
    // screen.
    if (calculoFaturamento() != "METODO_B") return;
    data::Database& db = MainTable->database();
    U_KALDO::detail::executa({"/*PRG#4492*/ BEGIN KALDO_VEN.PKG_NOTA_SAIDA.CALCULA_PESO_B(:SEQUENCIAL); COMMIT; END;"},
                             {{"SEQUENCIAL", MainTable->fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
    (void)db;
    NotaFaturada->Ativa_Query(NotaFaturada->Romaneio());
}

void TF_Faturamento_Nota_Saida::b_item_adicionaClick() {
    RegistraItem("(Inclusão - Itens NF) - Nota Saída: ",
                 MainTable->fieldByName("NOTA_SAIDA").asString() + " - Valor Total: " +
                     MainTable->fieldByName("VALOR_TOTAL").asString(),
                 "insert");
    // A new invoice may exist only in memory here, so it is saved before an item refers to its
    // key. The totals are computed after the item window returns, and the weights after them.
    SalvaEmEdicao();
    F_Faturamento_Nota_Saida_Item->NovoRegistro(*Q_Item_Saida);
    Atualiza_Totais();
    PesoMetodoB();
}

void TF_Faturamento_Nota_Saida::b_item_modificaClick() {
    RegistraItem("(Alteração - Itens NF) - ID Item Saida Produto: ", TextoItem(), "update");
    // No weight calculation is needed here, since Q_Item_SaidaAfterPost runs it when the changed
    // item is posted.
    F_Faturamento_Nota_Saida_Item->AlteraRegistro(*Q_Item_Saida);
    Atualiza_Totais();
}

void TF_Faturamento_Nota_Saida::b_item_excluiClick() {
    RegistraItem("(Exclusão - Itens NF [Antes]) - ID Item Saida Produto: ", TextoItem(), "delete");
    // The id is kept because the row is no longer there when Q_Item_SaidaAfterDelete runs, and
    // that handler needs it to free the item's lots. It has to be set before ExcluiRegistro.
    item_saida = Q_Item_Saida->fieldByName("ID_ITEM_SAIDA_PRODUTO").asFloat();
    F_Faturamento_Nota_Saida_Item->ExcluiRegistro(*Q_Item_Saida);
    Atualiza_Totais();
    PesoMetodoB();
}

void TF_Faturamento_Nota_Saida::Q_Item_SaidaNewRecord() {
    auto& i = *Q_Item_Saida;
    // The key is drawn from the sequence as soon as the row is started, so a cancelled item leaves
    // a gap in the numbers. With the invoice key set beside it, the row can be inserted without
    // reading anything back.
    i.fieldByName("ID_ITEM_SAIDA_PRODUTO").setValue(Value(U_KALDO::ProximoSequencial("kaldo_ven.sq_item_saida_produto")));
    i.fieldByName("SEQUENCIAL_NOTA_SAIDA").setValue(MainTable->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    i.fieldByName("VALOR_UNITARIO").setValue(Value(0.0));
    i.fieldByName("QUANTIDADE").setValue(Value(0.0));
    i.fieldByName("DESCONTO").setValue(Value(0.0));
    // METODO_B starts an item by unit with a weight of 0; the others start it by weight and leave
    // the weight empty. The description is set along with the code because the query's DECODE
    // works just for rows that were read from the table.
    bool metodoB = calculoFaturamento() == "METODO_B";
    if (metodoB) i.fieldByName("PESO").setValue(Value(0.0));
    i.fieldByName("TIPO_UNIDADE_MEDIDA").setValue(Value(metodoB ? "U" : "P"));
    i.fieldByName("DESCRICAO_TIPO_UNIDADE").setValue(Value(metodoB ? "Unidade" : "Peso"));
}

void TF_Faturamento_Nota_Saida::Q_Item_SaidaBeforePost() {
    auto& i = *Q_Item_Saida;
    // Users type the product code while the table stores the internal sequence. This lookup comes
    // first because the price and tax lookups below search by that sequence. An unknown code
    // leaves the sequence as it was.
    Value produto = U_KALDO::detail::valor(
        {"/*PRG#4492*/ SELECT SEQUENCIAL_PRODUTO FROM KALDO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :codigo"},
        {{"codigo", Value(i.fieldByName("CODIGO_PRODUTO").asString())}});
    if (!produto.isNull()) i.fieldByName("SEQUENCIAL_PRODUTO").setValue(produto);
    i.fieldByName("DESCRICAO_TIPO_UNIDADE")
        .setValue(Value(i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "U" ? "Unidade" : "Peso"));
    // A list price already present is kept, even if it is 0. Otherwise the highest positive price
    // of the product in the configured table is used. MAX returns a null row when there is no
    // price, and that becomes 0, so the next post does not look it up again.
    if (i.fieldByName("VALOR_UNITARIO_PAUTA").isNull()) {
        Value pauta = U_KALDO::detail::valor(
            {"/*PRG#4492*/ SELECT MAX(IP.PRECO) FROM KALDO_VEN.ITEM_PRECO IP, KALDO.CONFIG_KALDO CK",
             " WHERE IP.SEQUENCIAL_PRODUTO = :produto AND IP.SEQUENCIAL_TABELA_PRECO = CK.TABELA_PAUTA AND IP.PRECO > 0"},
            {{"produto", i.fieldValue("SEQUENCIAL_PRODUTO")}});
        i.fieldByName("VALOR_UNITARIO_PAUTA").setValue(pauta.isNull() ? Value(0.0) : pauta);
    }
    // One missing value is enough to have all three set again, so operation code, rate and
    // reduction come from the same rule and are not mixed. A complete set, perhaps entered by
    // hand, is left alone.
    if (i.fieldByName("CODIGO_NATUREZA_OPERACAO").isNull() || i.fieldByName("ALIQUOTA_ICMS").isNull() ||
        i.fieldByName("ALIQUOTA_REDUCAO").isNull()) {
        // The rule depends on three things: the product's ICMS group, the invoice's category and
        // the region of the customer's state. A customer or a category missing from the invoice
        // therefore finds no rule, just like a group without an entry for that region.
        auto g = U_KALDO::detail::abre(
            {"/*PRG#4492*/ SELECT G.CODIGO_NATUREZA_OPERACAO, NVL(G.ALIQUOTA, 0) ALIQUOTA, NVL(G.REDUCAO, 0) REDUCAO",
             "  FROM KALDO_VEN.PRODUTO P",
             "  JOIN KALDO_VEN.ITEM_GRUPO_ICMS G ON G.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS",
             "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = :cliente",
             "  JOIN KALDO_MAT.ESTADO E ON E.UF = C.UF",
             " WHERE P.SEQUENCIAL_PRODUTO = :produto AND G.SEQUENCIAL_CATEGORIA_PEDIDO = :categoria",
             "   AND G.DESTINO = E.CODIGO_REGIAO_UF"},
            {{"cliente", MainTable->fieldValue("CODIGO_CLIENTE")},
             {"produto", i.fieldValue("SEQUENCIAL_PRODUTO")},
             {"categoria", MainTable->fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO")}});
        // The exception leaves the event before the row is posted, so an item without tax data
        // does not get into the list.
        if (g->isEmpty()) {
            ui::messageDlg("Grupo Icms não encontrado para o produto!", MsgType::Information, ui::Buttons_OK);
            throw rtl::Abort();
        }
        i.fieldByName("CODIGO_NATUREZA_OPERACAO").setValue(g->fieldValue("CODIGO_NATUREZA_OPERACAO"));
        i.fieldByName("ALIQUOTA_ICMS").setValue(g->fieldValue("ALIQUOTA"));
        i.fieldByName("ALIQUOTA_REDUCAO").setValue(g->fieldValue("REDUCAO"));
    }
}

void TF_Faturamento_Nota_Saida::Q_Item_SaidaAfterPost() {
    // Runs after inserted items as well as changed ones, so both are logged with the values as
    // they were posted.
    RegistraItem("(Alteração - Itens NF [Gravação]) - ID Item Saida Produto: ", TextoItem(), "update");
    PesoMetodoB();
}

void TF_Faturamento_Nota_Saida::Q_Item_SaidaAfterDelete() {
    // Lots are tied to an item only in this branch with hand distribution. There, removing the
    // item puts its lots back to not distributed and drops the link, so they can be assigned
    // again. The condition on DISTRIBUIDO = 1 leaves other lots untouched.
    if (!FrigSoap() || !NotaFaturada->ZazadariOuDistribuicao()) return;
    U_KALDO::detail::executa({"/*PRG#4492*/ UPDATE KALDO_VEN.ITEM_PEDIDO_LOTE SET DISTRIBUIDO = 0, ID_ITEM_SAIDA_PRODUTO = NULL",
                              " WHERE ID_ITEM_SAIDA_PRODUTO = :item AND DISTRIBUIDO = 1"},
                             {{"item", Value(item_saida)}});
}

// ------------------------------------------------------------ taxes, discounts

void TF_Faturamento_Nota_Saida::b_gerar_tributacaoClick() {
    // Moving the focus makes the field being edited lose it, so its exit handler runs and its
    // value is in the record before the save below.
    if (grdTributacao->canFocus()) grdTributacao->setFocus();
    SalvaEmEdicao();
    Value nota = MainTable->fieldValue("SEQUENCIAL_NOTA_SAIDA");
    // The procedure receives just the invoice key, so it can work only with what is stored; that
    // is why the save comes first. The lines it produces are read back by opening the query again.
    U_KALDO::detail::executa({"/*PRG#4492*/ BEGIN KALDO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(:sequencial_nota_saida); END;"},
                             {{"sequencial_nota_saida", nota}});
    reabre(*Q_Tributacao_Saida, nota);
    auto n = U_KALDO::detail::abre({"/*PRG#4492*/ SELECT KALDO_VEN.CODIGO_NATUREZA(:n) CODIGO,",
                                    "       KALDO_VEN.DESCRICAO_NATUREZA(:n) DESCRICAO FROM DUAL"},
                                   {{"n", nota}});
    // The save ended in edit mode only if the invoice was being edited, so an invoice that was
    // merely viewed has to be put into edit mode here. The operation code and its description come
    // from the database functions after the calculation, and both labels show the same values.
    if (MainTable->state() == data::DatasetState::Browse) MainTable->edit();
    MainTable->fieldByName("CODIGO_NATUREZA_OPERACAO").setValue(n->fieldValue("CODIGO"));
    MainTable->fieldByName("DESCRICAO_NATUREZA_OPERACAO").setValue(n->fieldValue("DESCRICAO"));
    lblNatureza->setCaption(n->fieldByName("CODIGO").asString());
    lblDescricaoNatureza->setCaption(n->fieldByName("DESCRICAO").asString());
}

void TF_Faturamento_Nota_Saida::b_desconto_adicionaClick() {
    // The invoice is saved first because the discount row carries its key and is written as soon
    // as it is posted.
    SalvaEmEdicao();
    Q_Desconto_Nota->append();
}

void TF_Faturamento_Nota_Saida::b_desconto_modificaClick() { Q_Desconto_Nota->edit(); }

void TF_Faturamento_Nota_Saida::b_desconto_excluiClick() {
    if (ui::messageDlg("Deseja excluir registro?", MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes) {
        try {
            Q_Desconto_Nota->deleteRecord();
            // The deletion is only cached until it is applied, and committing the updates then
            // clears the cache. If the database refuses, cancelling brings the row back into the
            // list, the totals are refreshed to match, and the error goes on to the caller.
            Q_Desconto_Nota->applyUpdates();
            Q_Desconto_Nota->commitUpdates();
        } catch (...) {
            Q_Desconto_Nota->cancelUpdates();
            Atualiza_Totais();
            throw;
        }
    }
    Atualiza_Totais();
}

void TF_Faturamento_Nota_Saida::Q_Desconto_NotaNewRecord() {
    auto& d = *Q_Desconto_Nota;
    // Key and invoice are set at once, so the user has just the type, percentage and value left to
    // fill in. Type and description are set as a pair, since the description is not computed for a
    // row that was never read.
    d.fieldByName("ID_NOTA_SAIDA_DESCONTO").setValue(Value(U_KALDO::ProximoSequencial("kaldo_mat.sq_nota_saida_desconto")));
    d.fieldByName("SEQUENCIAL_NOTA_SAIDA").setValue(MainTable->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    d.fieldByName("TIPO").setValue(Value("PR"));
    d.fieldByName("DESCRICAO_TIPO").setValue(Value("Promocional"));
}

void TF_Faturamento_Nota_Saida::Q_Desconto_NotaBeforePost() {
    // The grid changes the description, while the table and the totals work with the code. A row
    // on which "Especial" was picked is stored as 'ES', and that code is what Q_Totais_MetodoC
    // leaves out of the discounts.
    std::string d = Q_Desconto_Nota->fieldByName("DESCRICAO_TIPO").asString();
    Q_Desconto_Nota->fieldByName("TIPO").setValue(
        Value(d == "Promocional" ? "PR" : d == "Especial" ? "ES" : d == "Concedido" ? "CO" : "TR"));
}

void TF_Faturamento_Nota_Saida::Q_Desconto_NotaAfterPost() {
    // The row must be applied before the totals are computed: Atualiza_Totais sums the stored
    // discounts and reopens this very query, so a row still in the cache would be missing from the
    // sum and then lost.
    Q_Desconto_Nota->applyUpdates();
    Q_Desconto_Nota->commitUpdates();
    Atualiza_Totais();
}

void TF_Faturamento_Nota_Saida::PageControl1Change() {
    // Reads the stored discounts again on each change of page, so the label on the values page is
    // current whatever was done on the others.
    reabre(*Q_Total_Desconto, MainTable->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    lblTotalDescontos->setCaption(rtl::formatFloat(MOEDA, Q_Total_Desconto->fieldByName("TOTAL").asFloat()));
}

// --------------------------------------------------------------------- totals

void TF_Faturamento_Nota_Saida::Atualiza_Totais() {
    // Works from stored rows and not from what is on the screen, so items and discounts have to be
    // written before the call. The results go to the labels and into the invoice record.
    Value nota = MainTable->fieldValue("SEQUENCIAL_NOTA_SAIDA");
    bool frig = FrigSoap();
    // The meat plants' totals have a query of their own; the window serves both branches.
    data::Query& totais = frig ? *Q_Totais_MetodoC : *Q_Totais;
    reabre(totais, nota);
    double produtos = totais.fieldByName("PRODUTOS").asFloat();
    double descontos = totais.fieldByName("DESCONTOS").asFloat();
    double ipi = totais.fieldByName("IPI").asFloat();
    double frete = MainTable->fieldByName("FRETE").asFloat();
    double total;
    if (frig) {
        bool fixo = data::valueAsInteger(U_KALDO::detail::valor(
                        {"/*PRG#4492*/ SELECT FRETE_VALOR_FIXO FROM KALDO_VEN.CATEGORIA_PEDIDO",
                         " WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :c"},
                        {{"c", MainTable->fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO")}})) == 1;
        // Here the freight counts only when the category has a fixed freight value. With products
        // 1000.00, discounts 50.00, freight 30.00, IPI 10.00 and substitution ICMS 20.00, the
        // total is 1010.00 with fixed freight and 980.00 without.
        total = produtos - descontos + (fixo ? frete : 0) + ipi + totais.fieldByName("ICMS_SUBSTITUICAO").asFloat();
    } else if (calculoFaturamento() == "METODO_D") {
        // METODO_D adds the IPI and leaves the freight out: 1000.00 - 50.00 + 10.00 = 960.00. The
        // last case does the reverse and gives 1000.00 - 50.00 + 30.00 = 980.00.
        total = produtos - descontos + ipi;
    } else {
        total = produtos - descontos + frete;
    }
    // The sums are made in binary floating point, so they are brought back to whole cents; a half
    // cent is rounded away from zero.
    total = std::round(total * 100) / 100;
    double quantidade = 0;
    // The loop moves the cursor of the list the user is looking at. Turning the controls off keeps
    // the grid from following it, and the bookmark puts the cursor back on the item that was
    // selected. With an empty list the bookmark may not be valid, hence the test. QTDE is the
    // quantity as shown, so where weighings are used a weighed item adds its weighed amount.
    Q_Item_Saida->disableControls();
    data::Bookmark b = Q_Item_Saida->bookmark();
    for (Q_Item_Saida->first(); !Q_Item_Saida->eof(); Q_Item_Saida->next())
        quantidade += Q_Item_Saida->fieldByName("QTDE").asFloat();
    if (Q_Item_Saida->bookmarkValid(b)) Q_Item_Saida->gotoBookmark(b);
    Q_Item_Saida->enableControls();
    // Both discount queries are read again so that list and label agree with the totals just
    // computed.
    reabre(*Q_Desconto_Nota, nota);
    reabre(*Q_Total_Desconto, nota);
    lblTotalProdutos->setCaption(rtl::formatFloat(MOEDA, produtos));
    lblTotalDescontos->setCaption(rtl::formatFloat(MOEDA, Q_Total_Desconto->fieldByName("TOTAL").asFloat()));
    lblValorTotal->setCaption(rtl::formatFloat(MOEDA, total));
    // Putting the invoice into edit mode means that even a plain refresh leaves it with unsaved
    // changes. The three values last only if the invoice is saved later.
    if (MainTable->state() == data::DatasetState::Browse) MainTable->edit();
    MainTable->fieldByName("VALOR_TOTAL").setValue(Value(total));
    MainTable->fieldByName("TOTAL_PRODUTOS").setValue(Value(produtos));
    MainTable->fieldByName("QUANTIDADE_VOLUMES").setValue(Value(quantidade));
}

void TF_Faturamento_Nota_Saida::FormClose(ui::CloseAction& action) {
    TF_DetailGridBase::FormClose(action);
    // The base class decides first. When it refuses to close, the window stays open, so neither a
    // half-typed discount nor the owner's data may be touched.
    if (action == ui::CloseAction::None) return;
    if (Q_Desconto_Nota->state() == data::DatasetState::Edit || Q_Desconto_Nota->state() == data::DatasetState::Insert) {
        // A discount still being typed is kept and not dropped. The post runs the whole chain: its
        // code is set, the row is applied, and Atualiza_Totais puts the invoice into edit mode
        // with new totals. That is why the invoice is tested again here and saved once more, even
        // if the base class had already stored it.
        Q_Desconto_Nota->post();
        if (MainTable->state() != data::DatasetState::Browse) Grava();
    }
    NotaFaturada->novo_registro = 0;
    // The owner's window shows the total of the whole load list, which this invoice may have
    // changed. The query is run again after the save above, so it sees the final values.
    NotaFaturada->Q_Total->close();
    NotaFaturada->Q_Total->paramByName("romaneio").setValue(MainTable->fieldValue("SEQUENCIAL_ROMANEIO"));
    NotaFaturada->Q_Total->open();
    NotaFaturada->lblValorTotal->setCaption(
        rtl::formatFloat("###,###,##0.00", NotaFaturada->Q_Total->fieldByName("TOTAL").asFloat()));
}
