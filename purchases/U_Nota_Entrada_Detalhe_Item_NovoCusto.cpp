// The item window's unit cost for average costing: the item's cost added up over the
// chain of complementary invoices and divided by the quantity of the chain's first one.
#include <set>

#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "purchases/CalculosItemEntrada.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_NovoInterno.h"

using data::Value;
using namespace item_entrada;

namespace {

// An invoice of the chain: its sequence, company, issuer and the return flag of its category.
struct Elo {
    // cliFor holds a supplier code when devolucao is 0 and a customer code otherwise. The queries
    // choose the column to compare by the same flag, so the two values must always change
    // together.
    double sequencial = 0, empresa = 0, cliFor = 0, devolucao = 0;
};

// Opens a chain query for `e`; its first row becomes `e`. False when it has none.
bool segue(data::Query& q, Elo& e) {
    q.close();
    // All four parameters are taken from the current link before the row found overwrites it.
    q.paramByName("empresa").setValue(e.empresa);
    q.paramByName("sequencial_nota_entrada").setValue(e.sequencial);
    q.paramByName("devolucao").setValue(e.devolucao);
    q.paramByName("cli_for").setValue(e.cliFor);
    q.open();
    // The link is left untouched here, so when a walk ends the caller still holds the last invoice
    // reached. The query stays open, and CustoMedioUnitario closes it.
    if (q.isEmpty()) return false;
    e = {comoNumero(q.fieldByName("SEQUENCIAL_NOTA_ENTRADA").value()), comoNumero(q.fieldByName("CODIGO_EMPRESA").value()),
         comoNumero(q.fieldByName("COD_CLI_FOR").value()), comoNumero(q.fieldByName("DEVOLUCAO").value())};
    return true;
}

// Serves both the item being edited and the rows of Q_NF_Item. A column that the dataset lacks, or
// that is null, reads as 0, so an absent amount adds nothing to the cost.
purchases::LinhaCusto linha(const data::Dataset& d) {
    auto n = [&d](const char* c) {
        data::Field* x = d.findField(c);
        return x && !x->isNull() ? comoNumero(x->value()) : 0.0;
    };
    purchases::LinhaCusto l;
    l.quantidadeUnd = n("QUANTIDADE_UND"), l.mercadoria = n("VALOR_MERCADORIA"),
    l.descontoItem = n("VALOR_DESCONTO_ITEM"), l.valorIpi = n("VALOR_IPI"), l.ipi = n("IPI"), l.icms = n("ICMS"),
    l.reducaoIcms = n("REDUCAO_ICMS"), l.valorPis = n("VALOR_PIS_NFE"), l.valorCofins = n("VALOR_COFINS_NFE"),
    l.valorIcmsSt = n("VALOR_ICMS_ST"), l.valorIcmsStRetido = n("VALOR_ICMS_ST_RETIDO"),
    l.valorDifal = n("VALOR_DIFERENCIAL_ALIQUOTA"), l.frete = n("VALOR_FRETE");
    // Only a stored 1 counts as a tax credit; null and any other value mean that no credit is
    // taken.
    l.creditaIpi = n("CREDITA_IPI") == 1, l.creditaIcms = n("CREDITA_ICMS") == 1, l.creditaPis = n("CREDITA_PIS") == 1,
    l.creditaCofins = n("CREDITA_COFINS") == 1, l.creditaIcmsSt = n("CREDITA_ICMS_ST") == 1;
    l.totalProdutosNota = n("TOTAL_PRODUTOS_NOTA"), l.descontosNota = n("DESCONTOS_NOTA"),
    l.despesasNota = n("DESPESAS_ACESSORIAS_NOTA");
    return l;
}

} // namespace

void TF_Nota_Entrada_Detalhe_Item_Novo::CriaConsultasCusto() {
    // The three queries are created together, so the first one stands for all of them and repeated
    // calls reuse them.
    if (Q_NF_Complementar) return;
    // the invoices that complement the given one
    Q_NF_Complementar = create<data::Query>("Q_NF_Complementar");
    // Number and series alone can coincide between issuers, so the filter on :cli_for keeps the
    // chain with one supplier or customer. It picks the column by the current link's flag, while
    // COD_CLI_FOR is chosen by the found invoice's own category, ready for the next step. If
    // several invoices complement the same one, the ordering makes segue follow the lowest
    // sequence.
    Q_NF_Complementar->sql = {
        "/*PRG #1757*/ SELECT NE2.SEQUENCIAL_NOTA_ENTRADA, NE2.CODIGO_EMPRESA, NE2.NOTA_ENTRADA, NE2.SERIE,",
        "       NE2.CODIGO_FORNECEDOR, NE2.CODIGO_CLIENTE,",
        "       DECODE(NVL(C.DEVOLUCAO, 0), 0, NE2.CODIGO_FORNECEDOR, NE2.CODIGO_CLIENTE) COD_CLI_FOR,",
        "       NVL(C.DEVOLUCAO, 0) DEVOLUCAO",
        "  FROM KALDO_MAT.NOTA_ENTRADA NE",
        "  JOIN KALDO_MAT.NOTA_ENTRADA NE2 ON NE2.NOTA_COMPLEMENTO = NE.NOTA_ENTRADA",
        "   AND NE2.SERIE_COMPLEMENTO = NE.SERIE",
        "  LEFT JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
        "    ON C.SEQUENCIAL_CATEGORIA_ENTRADA = NE2.SEQUENCIAL_CATEGORIA_ENTRADA",
        " WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada AND NE.CODIGO_EMPRESA = :empresa",
        "   AND :cli_for = DECODE(:devolucao, 0, NE2.CODIGO_FORNECEDOR, NE2.CODIGO_CLIENTE)",
        " ORDER BY NE2.SEQUENCIAL_NOTA_ENTRADA"};
    // the invoice the given one complements
    Q_NF_Origem = create<data::Query>("Q_NF_Origem");
    // The mirror of the query above: the parameters now describe NE2, the complement, and the row
    // returned is the invoice it refers to.
    Q_NF_Origem->sql = {
        "/*PRG #1757*/ SELECT NE.SEQUENCIAL_NOTA_ENTRADA, NE.CODIGO_EMPRESA, NE.NOTA_ENTRADA, NE.SERIE,",
        "       DECODE(NVL(C.DEVOLUCAO, 0), 0, NE.CODIGO_FORNECEDOR, NE.CODIGO_CLIENTE) COD_CLI_FOR,",
        "       NVL(C.DEVOLUCAO, 0) DEVOLUCAO",
        "  FROM KALDO_MAT.NOTA_ENTRADA NE2",
        "  JOIN KALDO_MAT.NOTA_ENTRADA NE ON NE2.NOTA_COMPLEMENTO = NE.NOTA_ENTRADA",
        "   AND NE2.SERIE_COMPLEMENTO = NE.SERIE",
        "  LEFT JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
        "    ON C.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA",
        " WHERE NE2.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada AND NE2.CODIGO_EMPRESA = :empresa",
        "   AND :cli_for = DECODE(:devolucao, 0, NE.CODIGO_FORNECEDOR, NE.CODIGO_CLIENTE)",
        " ORDER BY NE.SEQUENCIAL_NOTA_ENTRADA"};
    // one invoice's items of one material, with the invoice's totals
    Q_NF_Item = create<data::Query>("Q_NF_Item");
    // The _NOTA aliases are the names that linha reads, and the ones CustoMedioUnitario fills on
    // the edited item, so that both kinds of row can be costed by the same code. Rename them in
    // all three places or the totals silently read as 0.
    Q_NF_Item->sql = {"/*PRG #1757*/ SELECT I.SEQUENCIAL_ITEM_ENTRADA, I.CODIGO_MATERIAL, I.QUANTIDADE_UND,",
                      "       I.VALOR_MERCADORIA, I.VALOR_DESCONTO_ITEM, I.VALOR_IPI, I.IPI, I.ICMS, I.REDUCAO_ICMS,",
                      "       I.VALOR_PIS_NFE, I.VALOR_COFINS_NFE, I.VALOR_ICMS_ST, I.VALOR_ICMS_ST_RETIDO,",
                      "       I.VALOR_DIFERENCIAL_ALIQUOTA, I.VALOR_FRETE, I.CREDITA_IPI, I.CREDITA_ICMS,",
                      "       I.CREDITA_PIS, I.CREDITA_COFINS, I.CREDITA_ICMS_ST,",
                      "       N.CODIGO_INDICE, N.DATA_EMISSAO, N.CODIGO_EMPRESA,",
                      "       N.TOTAL_PRODUTOS TOTAL_PRODUTOS_NOTA, N.DESCONTOS DESCONTOS_NOTA,",
                      "       N.DESPESAS_ACESSORIAS DESPESAS_ACESSORIAS_NOTA, N.FRETE FRETE_NOTA",
                      "  FROM KALDO_MAT.ITEM_ENTRADA I",
                      "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA",
                      " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada",
                      "   AND I.CODIGO_MATERIAL = :codigo_material",
                      " ORDER BY I.SEQUENCIAL_ITEM_ENTRADA"};
}

void TF_Nota_Entrada_Detalhe_Item_Novo::Valor_Unitario() { CustoMedioUnitario(false); }

void TF_Nota_Entrada_Detalhe_Item_Novo::Valor_Unitario_Importacao() { CustoMedioUnitario(true); }

// Walks forward to the last complement, then back to the first invoice, adding up the cost of this
// material on the way. An original with 10 units costing 100 and a complement costing 20 give 120
// over 10, a unit cost of 12. Going backwards is what makes the last quantity costed belong to the
// earliest invoice that has the material.
void TF_Nota_Entrada_Detalhe_Item_Novo::CustoMedioUnitario(bool importacao) {
    if (!MainTable || !item().active() || !editando()) return;
    CriaConsultasCusto();
    const double atual = cabecalho("SEQUENCIAL_NOTA_ENTRADA");
    Elo e{atual, cabecalho("CODIGO_EMPRESA"), 0, 0};
    // An invoice without a sequence keeps devolucao at 0 and so uses the supplier code below.
    if (atual != 0)
        e.devolucao = comoNumero(U_KALDO::RetornaCampo("KALDO_MAT.CATEGORIA_NOTA_ENTRADA", "NVL(DEVOLUCAO, 0)",
                                                       "SEQUENCIAL_CATEGORIA_ENTRADA", "",
                                                       Value(cabecalho("SEQUENCIAL_CATEGORIA_ENTRADA"))));
    e.cliFor = cabecalho(e.devolucao == 0 ? "CODIGO_FORNECEDOR" : "CODIGO_CLIENTE");

    double total = 0, quantidade = 0;
    // the row's cost goes into the total; its quantity is the one of the last row costed
    auto custa = [&](const data::Dataset& d) {
        CalculaDifalItem();
        purchases::LinhaCusto l = linha(d);
        quantidade = l.quantidadeUnd;
        double custo = importacao ? purchases::CustoItemNotaImportacao(l) : purchases::CustoItemNota(l);
        total = purchases::R2(custo + total);
    };

    // forwards to the last complement; references that loop back stop at the first invoice seen again
    std::set<double> vistos{e.sequencial};
    // The link has already moved to the repeated invoice when insert fails, so in a loop of A and
    // B starting at A the walk stops on A. The way back then costs A and B once each and breaks on
    // meeting A again.
    while (segue(*Q_NF_Complementar, e) && vistos.insert(e.sequencial).second) {
    }
    // and back through the chain
    vistos.clear();
    // The body runs before the first search, so an invoice outside any chain still has its own
    // item costed.
    do {
        if (!vistos.insert(e.sequencial).second) break;
        // The current invoice is costed from the item being edited, so values not yet saved count.
        // Its header totals are copied into the item first because linha looks for them there.
        if (e.sequencial == atual) {
            // the header's totals as they stand, a missing one as missing
            for (auto [campo, origem] : std::initializer_list<std::pair<const char*, const char*>>{
                     {"CODIGO_EMPRESA", "CODIGO_EMPRESA"}, {"TOTAL_PRODUTOS_NOTA", "TOTAL_PRODUTOS"},
                     {"DESCONTOS_NOTA", "DESCONTOS"}, {"DESPESAS_ACESSORIAS_NOTA", "DESPESAS_ACESSORIAS"},
                     {"FRETE_NOTA", "FRETE"}}) {
                data::Field* h = nota_.findField(origem);
                if (h && h->isNull()) {
                    if (!f(campo).isNull()) f(campo).clear();
                } else
                    poe(campo, cabecalho(origem));
            }
            custa(item());
        } else {
            Q_NF_Item->close();
            Q_NF_Item->paramByName("sequencial_nota_entrada").setValue(e.sequencial);
            Q_NF_Item->paramByName("codigo_material").setValue(f("CODIGO_MATERIAL").value());
            Q_NF_Item->open();
            // An invoice without this material adds no cost and leaves the quantity of the
            // previous one in place.
            if (!Q_NF_Item->isEmpty()) custa(*Q_NF_Item);
            Q_NF_Item->close();
        }
    } while (segue(*Q_NF_Origem, e));
    Q_NF_Complementar->close();
    Q_NF_Origem->close();

    // With a zero quantity the unit value becomes the whole total instead of a division by zero.
    if (quantidade == 0) quantidade = 1;
    // The old value is saved before the field is overwritten, and the new one is read back from
    // the field, so it is what the item really holds. The depreciation base is recalculated only
    // for a positive result.
    Custo_medio_unit_old = num("VALOR_UNITARIO");
    poe("VALOR_UNITARIO", total / quantidade);
    Custo_medio_unit_new = num("VALOR_UNITARIO");
    if (Custo_medio_unit_new > 0) Base_Depreciacao_Bem();
}
