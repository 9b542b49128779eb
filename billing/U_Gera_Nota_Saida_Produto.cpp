/*
 * Edits one item of a hand-made invoice directly in Q_Item_Saida, the item query that the invoice
 * window owns and the bound controls here share. Leaving the product code, or picking a product in
 * the search, looks that product up on the load list and fills description, unit type, quantity
 * still to invoice, price and discount, and then the total. The lookup has two SQL texts, chosen
 * on each run by whether the list is pooled. When the item is committed, control passes back to
 * the invoice window, which marks the batches.
 */
#include "billing/U_Gera_Nota_Saida_Produto.h"

#include "billing/GeraNotaSaida.h"
#include "billing/Teclas.h"
#include "billing/U_Gera_Nota_Saida.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;

namespace {

// The product of the load list: per order item with batches, or pooled over the list.
const std::vector<std::string> kProduto = {
    "/*PRG#4492*/ SELECT I.SEQUENCIAL_PRODUTO, I.SEQUENCIAL_ITEM_PEDIDO, PR.CODIGO_UNIDADE_MEDIDA,",
    "       I.QUANTIDADE_FATURAR QUANTIDADE, I.VALOR_UNITARIO VALOR, I.DESCONTO, PR.DESCRICAO NOME,",
    "       I.ESPECIE_VOLUME, I.MARCA,",
    "       (SELECT SUM(L.PESO) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
    "         WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO) PESO",
    "  FROM KALDO_VEN.ITEM_PEDIDO I",
    "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
    "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
    " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO",
    "   AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_LOTE L WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO)",
    " ORDER BY PR.DESCRICAO, I.SEQUENCIAL_ITEM_PEDIDO"};
// One row per product for a pooled list. No single order item stands behind that row, so the item
// key, value and discount are 0, and MAX only picks one text per group. A product whose shipped
// quantities add up to 0 gives no row and is refused as not belonging to the order.
const std::vector<std::string> kProdutoDistribuir = {
    "/*PRG#4492*/ SELECT X.* FROM (",
    "SELECT I.SEQUENCIAL_PRODUTO, 0 SEQUENCIAL_ITEM_PEDIDO, MAX(PR.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA,",
    "       SUM(I.QUANTIDADE_EXPEDIDO) QUANTIDADE, 0 VALOR, 0 DESCONTO, MAX(PR.DESCRICAO) NOME,",
    "       MAX(I.ESPECIE_VOLUME) ESPECIE_VOLUME, MAX(I.MARCA) MARCA, SUM(I.QUANTIDADE_PESO) PESO",
    "  FROM KALDO_VEN.ITEM_PEDIDO I",
    "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
    "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
    " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO",
    " GROUP BY I.SEQUENCIAL_PRODUTO",
    ") X WHERE X.QUANTIDADE <> 0"};

// Null counts as 0, so arithmetic on fields not filled in yet still works.
double numero(const data::Field& f) { return f.isNull() ? 0 : f.asFloat(); }

} // namespace

TF_Gera_Nota_Saida_Produto::TF_Gera_Nota_Saida_Produto(ui::Component* owner, TF_Gera_Nota_Saida& nota)
    : TF_DetailGrid2(owner), n_(nota) {
    setCaption("Detalhes do Produto");
    auto* painel = create<ui::Panel>("Panel1", this);
    painel->setAlign(ui::Align::Client);
    // Binds a control to a field of the invoice window's item query, so what is typed here goes
    // into the record that window saves.
    auto liga = [this](auto* c, const char* campo) {
        c->setDataSource(n_.DS_Item_Saida);
        c->setDataField(campo);
        return c;
    };
    create<ui::Label>("Label1", painel, "Produto");
    DBEdit1 = liga(create<ui::DbEdit>("DBEdit1", painel), "CODIGO_PRODUTO");
    b_cliente = create<ui::Button>("b_cliente", painel);
    b_cliente->setKind(ui::ButtonKind::Speed);
    DBText1 = liga(create<ui::DbLabel>("DBText1", painel), "DESCRICAO_PRODUTO");
    create<ui::Label>("Label2", painel, "Quantidade");
    DBEdit2 = liga(create<ui::DbEdit>("DBEdit2", painel), "QUANTIDADE");
    create<ui::Label>("Label3", painel, "Valor Unitário");
    DBEdit3 = liga(create<ui::DbEdit>("DBEdit3", painel), "VALOR_UNITARIO");
    create<ui::Label>("Label4", painel, "Valor Total");
    DBTextTotal = liga(create<ui::DbLabel>("DBTextTotal", painel), "VALOR_TOTAL");

    Q_Produto = create<data::Query>("Q_Produto");
    Q_Produto_Nota = create<data::Query>("Q_Produto_Nota");
    // Adds up the product's items on the invoices of the list, the one being built included. NVL
    // turns "none yet" into 0.
    Q_Produto_Nota->sql = {"/*PRG#4492*/ SELECT NVL(SUM(I.QUANTIDADE), 0) QUANTIDADE FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I",
                           "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA",
                           " WHERE N.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                           "   AND I.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"};
    Q_ValorPauta = create<data::Query>("Q_ValorPauta");
    Q_ValorPauta->sql = {"/*PRG#4492*/ SELECT IP.PRECO FROM KALDO_VEN.ITEM_PRECO IP",
                         "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO",
                         " WHERE IP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO",
                         "   AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO"};

    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    billing::teclaF3(*DBEdit1, [this] { b_cliente->click(); });
    b_cliente->onClick = [this] { b_clienteClick(); };
    // The flag goes up before the window closes: closing can take the focus from the product code,
    // and DBEdit1Exit must then neither look the product up nor complain.
    B_Sair->onClick = [this] {
        sair = true;
        B_SairClick();
    };
    onCreate = [this] {
        FormCreate();
        FirstTabField = DBEdit1;
        OnCommit = [this](bool exclusao) { n_.MarcaLotesDistribuidos(exclusao); };
    };
    // Lowering the flag on each show makes the product lookup work again after an earlier "Sair".
    onShow = [this] {
        FormShow();
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        sair = false;
    };
}

// Needs unit type, quantity, weight and unit value to be set already, because the unit type is
// passed along to decide the calculation. Unfilled numbers enter as 0.
void TF_Gera_Nota_Saida_Produto::CalculaTotal() {
    data::Query& q = *n_.Q_Item_Saida;
    q.fieldByName("VALOR_TOTAL")
        .setFloat(billing::totalItemMostrado(q.fieldByName("TIPO_UNIDADE_MEDIDA").asString(),
                                             numero(q.fieldByName("QUANTIDADE")), numero(q.fieldByName("PESO")),
                                             numero(q.fieldByName("VALOR_UNITARIO"))));
}

// Reopens the query on each call, so items saved since the last lookup are counted.
double TF_Gera_Nota_Saida_Produto::QuantidadeFaturada(const Value& produto) {
    Q_Produto_Nota->close();
    Q_Produto_Nota->paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(n_.romaneio()));
    Q_Produto_Nota->paramByName("SEQUENCIAL_PRODUTO").setValue(produto);
    Q_Produto_Nota->open();
    return numero(Q_Produto_Nota->fieldByName("QUANTIDADE"));
}

// Looks up the typed product and fills the item in three steps: open the price and product
// queries, refuse a product outside the list, copy the values. The first row of Q_Produto supplies
// them.
void TF_Gera_Nota_Saida_Produto::DBEdit1Exit() {
    data::Query& q = *n_.Q_Item_Saida;
    if (q.state() != data::DatasetState::Insert && q.state() != data::DatasetState::Edit) return;
    data::Field& codigo = q.fieldByName("CODIGO_PRODUTO");
    // A quantity other than 0 means the item is already filled, so passing through the field again
    // does not overwrite what the user entered.
    if (codigo.isNull() || rtl::trim(codigo.asString()) == "0" || sair || numero(q.fieldByName("QUANTIDADE")) != 0)
        return;
    // 1.
    Value tabela = U_KALDO::ConfigValue("tabela_pauta");
    Q_ValorPauta->close();
    // Without a configured price list 0 is bound, and the same 0 rules out the list price further
    // down.
    Q_ValorPauta->paramByName("SEQUENCIAL_TABELA_PRECO").setValue(tabela.isNull() ? Value(0) : tabela);
    Q_ValorPauta->paramByName("CODIGO_PRODUTO").setString(rtl::trim(codigo.asString()));
    Q_ValorPauta->open();
    Q_Produto->close();
    // The text is chosen before binding, since the parameters belong to the text in place.
    Q_Produto->sql = n_.distribuicao() ? kProdutoDistribuir : kProduto;
    Q_Produto->paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(n_.romaneio()));
    Q_Produto->paramByName("CODIGO_PRODUTO").setString(rtl::trim(codigo.asString()));
    Q_Produto->open();
    // 2.
    if (Q_Produto->isEmpty()) {
        ui::messageDlg("Este produto não pertence a este pedido! ", ui::MsgType::Error, ui::Buttons_OK);
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        // Stops the lookup after the message, so no field of the item is filled.
        throw rtl::Abort();
    }
    // 3.
    Value produto = Q_Produto->fieldValue("SEQUENCIAL_PRODUTO");
    double faturada = QuantidadeFaturada(produto);
    q.fieldByName("DESCRICAO_PRODUTO").setValue(Q_Produto->fieldValue("NOME"));
    q.fieldByName("SEQUENCIAL_PRODUTO").setValue(produto);
    // Only the unit "KG" gives "P"; any other unit gives "U". CalculaTotal reads this field.
    q.fieldByName("TIPO_UNIDADE_MEDIDA").setString(Q_Produto->fieldByName("CODIGO_UNIDADE_MEDIDA").asString() == "KG" ? "P" : "U");
    // Proposes what is left to invoice: with 100 on the list and 30 already invoiced, 70.
    q.fieldByName("QUANTIDADE").setFloat(numero(Q_Produto->fieldByName("QUANTIDADE")) - faturada);
    // The list price needs the box ticked, a price list configured and a price found for the
    // product. If one is missing, the order item's value is used, which is 0 on a pooled list.
    bool pauta = n_.CheckBox1->checked() && data::valueAsFloat(tabela.isNull() ? Value(0) : tabela) != 0 &&
                 !Q_ValorPauta->isEmpty();
    q.fieldByName("VALOR_UNITARIO")
        .setValue(pauta ? Q_ValorPauta->fieldValue("PRECO") : Q_Produto->fieldValue("VALOR"));
    q.fieldByName("DESCONTO").setValue(Q_Produto->fieldValue("DESCONTO"));
    CalculaTotal();
}

// Offers the products of this load list only; a null result leaves the item untouched.
void TF_Gera_Nota_Saida_Produto::b_clienteClick() {
    TF_PesquisaGlobal2 d(this);
    d.Valores = {{"SEQUENCIAL_ROMANEIO", Value(n_.romaneio())}};
    Value v = d.Open("/*PRG#4492*/ SELECT PR.CODIGO_PRODUTO \"Código\", PR.DESCRICAO \"Descrição\","
                     "       SUM(I.QUANTIDADE_FATURAR) \"Quantidade\""
                     "  FROM KALDO_VEN.ITEM_PEDIDO I"
                     "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
                     "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO"
                     " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"
                     " GROUP BY PR.CODIGO_PRODUTO, PR.DESCRICAO",
                     1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    data::Query& q = *n_.Q_Item_Saida;
    // The field can be written only in insert or edit state, and DBEdit1Exit returns at once in
    // any other.
    if (q.state() != data::DatasetState::Insert && q.state() != data::DatasetState::Edit) q.edit();
    q.fieldByName("CODIGO_PRODUTO").setValue(v);
    // Called by hand, because writing the field from code does not leave the edit box.
    DBEdit1Exit();
}
