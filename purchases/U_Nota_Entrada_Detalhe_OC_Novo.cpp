/*
 * Shows a purchase order item above a read-only grid of the invoices that delivered its order with
 * the same material. The top fields are bound to the data source handed to the constructor, while
 * the grid is fed by a query of its own. The constructor only prepares that query, so the grid
 * stays empty until AbreNotas supplies the order and material and opens it. Nothing here ties the
 * two halves together, so the caller must pass the keys of the item being shown.
 */
#include "purchases/U_Nota_Entrada_Detalhe_OC_Novo.h"

#include "platform/data/Field.h"
#include "purchases/CamposJanela.h"

using data::Value;

TF_Nota_Entrada_Detalhe_OC_Novo::TF_Nota_Entrada_Detalhe_OC_Novo(ui::Component* owner,
                                                                 data::DataSource* itemOrdemCompra)
    : TF_Single_Form5(owner) {
    setName("F_Nota_Entrada_Detalhe_OC_Novo");
    setCaption("Notas de Entrada vinculadas ao Item da Ordem de Compra");
    setWidth(1000);
    setHeight(460);

    pnSuperior = create<ui::Panel>("pnSuperior", this);
    pnSuperior->setAlign(ui::Align::Top);
    lbMaterial = create<ui::Label>("lbMaterial", pnSuperior);
    // Builds one labelled field bound to the item's data source. Each is read-only and takes the
    // menu colour, so the panel only displays the order item.
    auto valor = [&](const char* nome, const char* rotulo, const char* campo) {
        ui::DbEdit* e = purchases::campoRotulado(*this, nome, pnSuperior, rotulo, itemOrdemCompra, campo);
        e->setReadOnly(true);
        e->setColor(ui::clMenu);
        return e;
    };
    edtOrdem = valor("edtOrdem", "Ano/Ordem", "ANO_NUMERO_ORDEM_COMPRA");
    edtValorUnitario = valor("edtValorUnitario", "Vl. Unitário", "VALOR_UNITARIO");
    edtImpostos = valor("edtImpostos", "Impostos", "VALOR_IMPOSTOS");
    edtFrete = valor("edtFrete", "Frete", "FRETE");
    edtAcrescimos = valor("edtAcrescimos", "Acréscimo", "ACRESCIMO_VALOR");
    edtDescontos = valor("edtDescontos", "Desconto", "DESCONTO_VALOR");
    edtTotal = valor("edtTotal", "Total", "VALOR_TOTAL");
    edtQtdComprada = valor("edtQtdComprada", "Qtd. Solicitada", "QUANTIDADE");
    edtQtdRecebida = valor("edtQtdRecebida", "Qtd. Recebida", "QUANTIDADE_RECEBIDA");
    edtSaldo = valor("edtSaldo", "Saldo", "QUANTIDADE_SALDO");

    // the invoices that delivered the order with an item of the material
    Q_Notas = create<data::Query>("Q_Notas");
    // Each row is an invoice item, so an invoice with two items of the material appears twice, and
    // one without the material is dropped by the inner join. Items are matched by material alone,
    // not by order. The document model, supplier and customer are optional: the sender is the
    // supplier's name or, failing that, the customer's, and the entry unit is preferred to the
    // item's unit of measure.
    Q_Notas->sql = {
        "/*PRG# 1754*/ SELECT N.SEQUENCIAL_NOTA_ENTRADA, MD.CODIGO_MODELO CODIGO_MODELO_DOCUMENTO, N.ESPECIE, N.SERIE, N.NOTA_ENTRADA,",
        "       N.DATA_EMISSAO, N.DATA_ENTRADA, N.SITUACAO, NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) REMETENTE,",
        "       I.QUANTIDADE, NVL(I.UNIDADE_ENTRADA, I.CODIGO_UNIDADE_MEDIDA) UNIDADE, I.VALOR_UNITARIO, I.VALOR_TOTAL",
        "  FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE E",
        "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = E.SEQUENCIAL_NOTA_ENTRADA",
        "  JOIN KALDO_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA",
        "   AND I.CODIGO_MATERIAL = :CODIGO_MATERIAL",
        "  LEFT JOIN KALDO_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = N.ID_MODELO_DOCUMENTO_EFD",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
        " WHERE E.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND E.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA",
        " ORDER BY N.DATA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA, I.SEQUENCIAL_ITEM_ENTRADA"};
    // The formats are set after opening because they are applied to the fields of the open result.
    // Quantities keep four decimals and money two.
    Q_Notas->afterOpen = [](data::Dataset& d) {
        for (const char* c : {"VALOR_UNITARIO", "VALOR_TOTAL"}) d.fieldByName(c).setDisplayFormat("#,###,###,##0.00");
        d.fieldByName("QUANTIDADE").setDisplayFormat("#,###,###,##0.0000");
    };
    DS_Notas = create<data::DataSource>("DS_Notas");
    DS_Notas->setDataSet(Q_Notas);
    grdNotas = create<ui::Grid>("grdNotas", this);
    grdNotas->setAlign(ui::Align::Client);
    grdNotas->setDataSource(DS_Notas);
    grdNotas->view()->readOnly = true;
    // The first pair is spelled out because it gives the list its element type, so the others can
    // be plain braces. Each name must match a column or alias of the query above.
    for (auto [f, t] : {std::pair{"CODIGO_MODELO_DOCUMENTO", "Modelo"}, {"ESPECIE", "Espécie"}, {"SERIE", "Série"},
                        {"NOTA_ENTRADA", "Nota"}, {"DATA_EMISSAO", "Data Emissão"}, {"DATA_ENTRADA", "Data Entrada"},
                        {"SITUACAO", "Situação"}, {"REMETENTE", "Remetente"}, {"QUANTIDADE", "Quantidade"},
                        {"UNIDADE", "Und."}, {"VALOR_UNITARIO", "Vl. Unitário"}, {"VALOR_TOTAL", "Total"}})
        grdNotas->addColumn(f, t);
    created();
}

// Can be called again for another item, since the query is closed before its parameters change.
// Year and number are passed separately, although the top panel shows them in one field. A null in
// any of the three matches no row and gives an empty grid.
void TF_Nota_Entrada_Detalhe_OC_Novo::AbreNotas(const Value& ano, const Value& numero, const Value& material) {
    Q_Notas->close();
    Q_Notas->paramByName("ANO_ORDEM_COMPRA").setValue(ano);
    Q_Notas->paramByName("NUMERO_ORDEM_COMPRA").setValue(numero);
    Q_Notas->paramByName("CODIGO_MATERIAL").setValue(material);
    Q_Notas->open();
}
