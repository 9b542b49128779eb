/*
 * Item window of the distribution by weight: it reuses the base window's product lookup and
 * quantity limit, lets the unit value be typed and adds a weight field. Leaving the product field
 * fills the unit value only while it is zero. Leaving the quantity field applies the limit and
 * then, if the order already holds distributed weight of the product, works the weight out from
 * the average chosen in the owner's radio group. The averages come from the owner's product list,
 * which must be open and still contain the product.
 */
#include "billing/U_DistribuicaoZazadariDetalhePeso.h"

#include "billing/DistribuicaoZazadari.h"
#include "billing/U_DistribuicaoZazadariPeso.h"
#include "framework/routines/Consulta.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;

namespace {

double numero(const data::Field& f) { return f.isNull() ? 0 : f.asFloat(); }

} // namespace

TF_DistribuicaoZazadariDetalhePeso::TF_DistribuicaoZazadariDetalhePeso(ui::Component* owner,
                                                                       TF_DistribuicaoZazadariPeso& distribuicao)
    : TF_DistribuicaoZazadariDetalhe(owner, distribuicao), p_(distribuicao) {
    // The base constructor disables this field, so it is enabled again after that constructor has
    // run.
    DBEdit3->setEnabled(true);
    DBEdit3->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key != ui::key::Enter) return;
        // The key is cleared so that Enter is not handled a second time after the click.
        key = 0;
        B_Novo->click();
    };
    create<ui::Label>("Label4", DBEdit1->parent(), "Peso");
    DBEdit4 = create<ui::DbEdit>("DBEdit4", DBEdit1->parent());
    DBEdit4->setDataSource(p_.DS_ItemDistribuicao);
    DBEdit4->setDataField("PESO_ZAZADARI");
    Q_valida_distribuicao = create<data::Query>("Q_valida_distribuicao");
    // The window function repeats the product's total weight on each row, so reading PESO_TOTAL
    // from the first row is enough. The query covers the distributions of the whole order, not
    // just the current client's.
    Q_valida_distribuicao->sql = {
        "/*PRG#8769*/ SELECT DI.ID_DISTRIBUICAO_ZAZADARI_ITEM, DI.PESO_ZAZADARI,",
        "       SUM(DI.PESO_ZAZADARI) OVER () PESO_TOTAL",
        "  FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM DI",
        "  JOIN KALDO_VEN.DISTRIBUICAO_ZAZADARI D ON D.ID_DISTRIBUICAO_ZAZADARI = DI.ID_DISTRIBUICAO_ZAZADARI",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DI.SEQUENCIAL_PRODUTO",
        " WHERE D.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO"};
}

// CodigoProdutoAnterior is not recorded as in the base, because this window's DBEdit1Exit does not
// compare codes.
void TF_DistribuicaoZazadariDetalhePeso::FormShow() {
    FirstTabField = d_.quantidade != 0 ? static_cast<ui::Control*>(DBEdit2) : DBEdit1;
    TF_DetailGridBase::FormShow();
    if (d_.quantidade > 0) AbreProduto(rtl::trim(d_.Q_ItemDistribuicao->fieldByName("CODIGO_PRODUTO").asString()));
}

void TF_DistribuicaoZazadariDetalhePeso::DBEdit1Exit() {
    if (!Editando()) return;
    data::Query& q = *d_.Q_ItemDistribuicao;
    std::string codigo = rtl::trim(q.fieldByName("CODIGO_PRODUTO").asString());
    // On false the item was cancelled and the window closed, so the row must not be touched again.
    if (!ProdutoDoPedido(codigo)) return;
    // A value already typed stays.
    if (numero(q.fieldByName("VALOR_UNITARIO")) == 0)
        q.fieldByName("VALOR_UNITARIO")
            .setValue(U_KALDO::detail::valor({"/*PRG#8769*/ SELECT I.VALOR_UNITARIO FROM KALDO_VEN.ITEM_PEDIDO I",
                                              "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                                              " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                                              "   AND PR.CODIGO_PRODUTO LIKE :CODIGO",
                                              " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"},
                                             {{"SEQUENCIAL_PEDIDO", d_.Pedido()}, {"CODIGO", Value(codigo)}}));
}

// The weight follows the chosen average of the item's own product once the order holds
// distributed weight of that product.
void TF_DistribuicaoZazadariDetalhePeso::DBEdit2Exit() {
    // The limit comes first so that the weight is worked out from the quantity that will really be
    // kept.
    LimitaQuantidade();
    if (!Editando()) return;
    data::Query& q = *d_.Q_ItemDistribuicao;
    Q_valida_distribuicao->close();
    Q_valida_distribuicao->paramByName("SEQUENCIAL_PEDIDO").setValue(d_.Pedido());
    Q_valida_distribuicao->paramByName("CODIGO_PRODUTO").setString(rtl::trim(q.fieldByName("CODIGO_PRODUTO").asString()));
    Q_valida_distribuicao->open();
    // While nothing of the product has been weighed, the typed weight stands.
    if (Q_valida_distribuicao->isEmpty() || numero(Q_valida_distribuicao->fieldByName("PESO_TOTAL")) <= 0) return;
    data::Query& lista = *d_.Q_Produto;
    // A product with nothing left is absent from the owner's list; its weight is then left as it
    // is.
    if (!lista.active() || !lista.locate("SEQUENCIAL_PRODUTO", q.fieldValue("SEQUENCIAL_PRODUTO"))) return;
    billing::PesosMedios m{numero(lista.fieldByName("PESO_MEDIO_PRODUTO")), numero(lista.fieldByName("PESO_MEDIO_EMBARCADO")),
                           numero(lista.fieldByName("PESO_MEDIO_DISTRIBUIR"))};
    // The radio index follows the order of the averages in m: 0 product, 1 shipped, 2 still to
    // distribute.
    q.fieldByName("PESO_ZAZADARI")
        .setFloat(billing::pesoItem(p_.cxRadioGroup1->itemIndex(), m, numero(q.fieldByName("QUANTIDADE"))));
}
