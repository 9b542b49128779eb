// The discounts tab of an order: which discounts the user may type, which the discount
// conditions or the client's SUFRAMA registration impose, and their maxima.
#include "framework/routines/Consulta.h"
#include "orders/RegrasPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Field.h"

namespace consulta = U_KALDO::detail;

// Runs one query over the order's representative and client, copies the row into an
// orders::LinhaDesconto and lets orders::abaDescontos decide, then applies the returned
// AbaDescontos to the form's maxima, the tab's controls and the order record, in that order. The
// maxima are stored even when the tab ends up hidden, while the controls inside it and the record
// are touched only for a visible one. The record comes last because a hidden tab and a billed
// order both leave the method before it.
void TF_DigitacaoPedidoDetalhe::Visualiza_Descontos() {
    data::Query& q = registro();
    // Representative and client are not joined to each other: each is pinned by its own bind, so
    // an unknown code on either side gives no row. The state is outer joined, so a client without
    // a matching UF still gets its row, with a null ALIQUOTA_SUFRAMA.
    auto d = consulta::abre(
        {"/*PRG#270*/ SELECT NVL(R.DESCONTO_PROMOCIONAL, 0) DESCONTO_PROMOCIONAL, NVL(R.DESCONTO_CONCEDIDO, 0) DESCONTO_CONCEDIDO,",
         "       NVL(R.DESCONTO_ESPECIAL, 0) DESCONTO_ESPECIAL, NVL(C.PERMITIR_DESCONTO_ESPECIAL, 0) CLIENTE_PERMITE_ESPECIAL,",
         "       KALDO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_PROMOCIONAL(:E, R.CODIGO_REPRESENTANTE, C.CODIGO_CLIENTE, :S, :P)",
         "         VALOR_DESCONTO_PROMOCIONAL,",
         "       KALDO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_PROMOCIONAL_ATE(:E, R.CODIGO_REPRESENTANTE, C.CODIGO_CLIENTE, :S, :P)",
         "         DESCONTO_PROMOCIONAL_ATE,",
         "       KALDO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_ESPECIAL(:E, R.CODIGO_REPRESENTANTE, C.CODIGO_CLIENTE, :S, :P)",
         "         VALOR_DESCONTO_ESPECIAL,",
         "       KALDO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_ESPECIAL_ATE(:E, R.CODIGO_REPRESENTANTE, C.CODIGO_CLIENTE, :S, :P)",
         "         DESCONTO_ESPECIAL_ATE,",
         "       KALDO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_FINANCEIRO(:E, R.CODIGO_REPRESENTANTE, C.CODIGO_CLIENTE, :S, :P)",
         "         DESCONTO_FINANCEIRO,",
         "       KALDO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_FINANCEIRO_ATE(:E, R.CODIGO_REPRESENTANTE, C.CODIGO_CLIENTE, :S, :P)",
         "         DESCONTO_FINANCEIRO_ATE,",
         "       C.SUFRAMA, TRUNC(C.DATA_VALIDADE_SUFRAMA) DATA_VALIDADE_SUFRAMA,",
         "       (SELECT MAX(G.DESCONTO_SUFRAMA) FROM KALDO_VEN.ITEM_GRUPO_ICMS G",
         "         WHERE G.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND G.DESTINO = ES.CODIGO_REGIAO_UF) ALIQUOTA_SUFRAMA",
         "  FROM KALDO_FIN.REPRESENTANTE R, KALDO_FIN.CLIENTE C",
         "  LEFT JOIN KALDO_MAT.ESTADO ES ON ES.UF = C.UF",
         " WHERE R.CODIGO_REPRESENTANTE = :REPRESENTANTE AND C.CODIGO_CLIENTE = :CLIENTE"},
        {{"E", q.fieldValue("CODIGO_EMPRESA")},
         {"S", q.fieldValue("ID_ESPECIE_COBRANCA")},
         {"P", q.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO")},
         {"CATEGORIA", q.fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO")},
         {"REPRESENTANTE", q.fieldValue("CODIGO_REPRESENTANTE")},
         {"CLIENTE", q.fieldValue("CODIGO_CLIENTE")}});
    orders::LinhaDesconto l;
    // Without a row the remaining members keep their defaults, and abaDescontos still runs and
    // decides from temLinha what the tab shows.
    l.temLinha = !d->isEmpty();
    if (l.temLinha) {
        auto n = [&](const char* c) { return d->fieldByName(c).asFloat(); };
        auto i = [&](const char* c) { return int(d->fieldByName(c).asInteger()); };
        l.representantePromocional = i("DESCONTO_PROMOCIONAL");
        l.representanteConcedido = i("DESCONTO_CONCEDIDO");
        l.representanteEspecial = i("DESCONTO_ESPECIAL");
        l.clientePermiteEspecial = i("CLIENTE_PERMITE_ESPECIAL");
        l.valorPromocional = n("VALOR_DESCONTO_PROMOCIONAL");
        l.promocionalAte = n("DESCONTO_PROMOCIONAL_ATE");
        l.valorEspecial = n("VALOR_DESCONTO_ESPECIAL");
        l.especialAte = n("DESCONTO_ESPECIAL_ATE");
        l.financeiro = n("DESCONTO_FINANCEIRO");
        l.financeiroAte = n("DESCONTO_FINANCEIRO_ATE");
        // Having a registration is judged by the column not being null, apart from its validity
        // date, which the query has already cut to the day.
        l.temSuframa = !d->fieldByName("SUFRAMA").isNull();
        l.validadeSuframa = d->fieldByName("DATA_VALIDADE_SUFRAMA").asDateTime();
        l.aliquotaSuframa = n("ALIQUOTA_SUFRAMA");
    }
    // The order's issue date is passed, not today's.
    orders::AbaDescontos a = orders::abaDescontos(l, q.fieldByName("DATA_EMISSAO").asDateTime());
    // Set before the early return, so maxima from a previously shown order do not linger when the
    // tab is hidden.
    promocional_ate = a.maximos.promocional;
    especial_ate = a.maximos.especial;
    financeiro_ate = a.maximos.financeiro;
    TabSheet1->setTabVisible(a.visivel);
    if (!a.visivel) return;
    pnlDescontoPromocional->setVisible(a.linhaPromocional);
    edtDescontoPromocional->setEnabled(a.promocionalHabilitado);
    lblSuframa->setVisible(a.notaSuframa);
    pnlDescontoFinanceiro->setVisible(a.linhaFinanceiro);
    edtDescontoFinanceiro->setEnabled(a.financeiroHabilitado);
    pnlDescontoEspecial->setVisible(a.linhaEspecial);
    edtDescontoEspecial->setEnabled(a.especialHabilitado);
    // A billed order keeps the discounts it was billed with.
    if (q.fieldByName("SITUACAO").asString() == "F") return;
    // The financial discount is stored in DESCONTO_DUPLICATA, unlike the other two, whose columns
    // share their names.
    for (auto [valor, campo] : {std::pair{a.promocional, "DESCONTO_PROMOCIONAL"}, std::pair{a.financeiro, "DESCONTO_DUPLICATA"},
                                std::pair{a.especial, "DESCONTO_ESPECIAL"}}) {
        // This tests whether a value is present, not its amount: an imposed 0 is written over what
        // was typed, while an absent value leaves the field alone.
        if (!valor) continue;
        // Called inside the loop so that an order with nothing imposed is not put into edit merely
        // by showing the tab.
        editaRegistro();
        q.fieldByName(campo).setFloat(*valor);
    }
}
