// The invoice total and the edits that feed it, the company edit, and the automatic tax
// lines of the invoice.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/IcmsEntrada.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/FechamentoNotaEntrada.h"
#include "purchases/Importacao.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Tributacao_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;

namespace {

using purchases::editando;

// A missing field and a null field both read as zero, so callers can add and compare amounts
// without testing first. It also means that an empty amount cannot be told from a typed zero.
double numero(const data::Dataset& d, const char* campo) {
    data::Field* f = d.findField(campo);
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

} // namespace

// Puts the invoice into edit, gathers seven amounts from its current fields and lets
// ValorTotalNota combine them into VALOR_TOTAL. It works on the values on screen, not on a fresh
// read of the database, so an edit's exit can call it before the invoice is saved.
void TF_Nota_Entrada_Detalhe_Novo::Valor_Total() {
    // While this flag is set the total already in the invoice stands, whatever the other edits
    // hold.
    if (v_nf_importacao_cat108) return;
    data::Query& n = nota();
    try {
        editaNota();
        purchases::TotaisNota t{numero(n, "TOTAL_PRODUTOS"), numero(n, "DESCONTOS"), numero(n, "FRETE"),
                                numero(n, "DESPESAS_ACESSORIAS"), numero(n, "VALOR_IPI"), numero(n, "SUBSTITUICAO_ICMS"),
                                numero(n, "VALOR_SERVICO")};
        n.fieldByName("VALOR_TOTAL").setFloat(purchases::ValorTotalNota(t));
    } catch (const rtl::Abort&) {
        // An abort has to reach the caller so that the interrupted action stops; it must not end
        // up as a total of zero.
        throw;
    } catch (const std::exception&) {
        // A calculation that failed leaves zero rather than a total that no longer fits its parts.
        // The state is tested again because the failure may have come from editaNota itself, with
        // the invoice not in edit.
        if (editando(n)) n.fieldByName("VALOR_TOTAL").setFloat(0);
    }
}

// This exit and the next two share one pattern: refresh the total, note the typed amount in its
// new_ field, then let RecalculaImpostoItens compare the new_ fields with the old_ ones and decide
// whether the items must follow.
void TF_Nota_Entrada_Detalhe_Novo::DBEdit7Exit() {
    if (!editando(nota())) return;
    if (numero(nota(), "TOTAL_PRODUTOS") > 0) Valor_Total();
    // Must be set before RecalculaImpostoItens, which looks for a change in the new_ fields and
    // not in the dataset.
    new_total_produtos = numero(nota(), "TOTAL_PRODUTOS");
    RecalculaImpostoItens();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit8Exit() {
    if (!editando(nota())) return;
    new_descontos = numero(nota(), "DESCONTOS");
    // With no product total, VALOR_TOTAL is left as it is, but the new discount is still handed on
    // to the recalculation below.
    if (numero(nota(), "TOTAL_PRODUTOS") > 0) Valor_Total();
    RecalculaImpostoItens();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit9Exit() {
    if (!editando(nota())) return;
    // RecalculaImpostoItens refuses expenses on an invoice with neither products nor services, and
    // it judges that by this field, so the field has to hold the typed amount first.
    new_despesas_acessorias = numero(nota(), "DESPESAS_ACESSORIAS");
    if (numero(nota(), "TOTAL_PRODUTOS") > 0) Valor_Total();
    RecalculaImpostoItens();
}

// The amount behind this edit changes the invoice total but does not start a recalculation of the
// items.
void TF_Nota_Entrada_Detalhe_Novo::DBEdit6Exit() {
    if (editando(nota())) Valor_Total();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit27Exit() {
    if (editando(nota())) Valor_Total();
}

// No editing test is made here: Valor_Total calls editaNota itself.
void TF_Nota_Entrada_Detalhe_Novo::DBEdit10Enter() { Valor_Total(); }

void TF_Nota_Entrada_Detalhe_Novo::DBEdit5KeyDown(int& key, ui::ShiftState) {
    if (key == ui::key::F3) b_empresa->click();
}

// Checks the typed company against the register and the user's permission, then copies its name,
// state and country into the invoice. Because the country is an inner join, a company without a
// matching country counts as not found.
void TF_Nota_Entrada_Detalhe_Novo::DBEdit5Exit() {
    if (!editando(nota())) return;
    auto q = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT E.RAZAO_SOCIAL, E.UF, P.CODIGO_PAIS",
         "  FROM KALDO_FIS.EMPRESA E JOIN KALDO_FIS.PAIS P ON P.CODIGO_PAIS = E.ID_PAIS",
         " WHERE E.CODIGO_EMPRESA = :empresa AND KALDO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1"},
        {{"empresa", campo("CODIGO_EMPRESA")}});
    if (q->isEmpty()) {
        ui::messageDlg("Empresa não permitida ou não cadastrada!", ui::MsgType::Error, ui::Buttons_OK);
        // The refused code is cleared before the abort, so it cannot stay in the invoice. The
        // abort also stops whoever called this handler, such as b_empresaClick.
        nota().fieldByName("CODIGO_EMPRESA").clear();
        if (DBEdit5->canFocus()) DBEdit5->setFocus();
        throw rtl::Abort();
    }
    nota().fieldByName("RAZAO_SOCIAL_EMPRESA").setValue(q->fieldByName("RAZAO_SOCIAL").value());
    nota().fieldByName("UF_EMPRESA").setValue(q->fieldByName("UF").value());
    nota().fieldByName("CODIGO_PAIS").setValue(q->fieldByName("CODIGO_PAIS").value());
    ExibeConsultaSefaz();
    // the key is checked again for the new company
    if (!rtl::trim(texto("CHAVE_ACESSO_NFE")).empty()) {
        // The remembered key and the error flag are reset before the key's exit handler is called,
        // so that it does not start from the result held for the previous company.
        v_ChaveAcessoNfe.clear();
        ErroChaveAcessoSefaz_ = "N";
        DBEdit_ChaveAcessoNFeExit();
    }
}

// Replaces the automatic tax lines in three steps: remove the old ones, have the database package
// generate new ones, and reload the grid. ReprocessaItensNota reaches it through the button once
// the items hold their new values.
void TF_Nota_Entrada_Detalhe_Novo::b_gera_tributacaoClick() {
    Value chave = chaveNota();
    // the removal stands on its own: a generation the database refuses leaves it done, and
    // no write held while its error waits on the clerk
    U_KALDO::detail::semTransacao([&] {
        // A line with no ORIGEM counts as 'A' and is removed with the automatic ones; a line with
        // any other ORIGEM stays.
        U_KALDO::detail::executa({"/*PRG# 4488*/ DELETE FROM KALDO_MAT.TRIBUTACAO_ENTRADA",
                                  " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND NVL(ORIGEM, 'A') = 'A'"},
                                 {{"nota", chave}});
    });
    // The COMMIT stands after the call in the same block, so it is reached only when the procedure
    // ends without an error.
    U_KALDO::detail::executa(
        {"/*PRG# 4488*/ BEGIN KALDO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM(:sequencial_nota); COMMIT; END;"},
        {{"sequencial_nota", chave}});
    CarregaTributacaoNota();
}

// A disabled button makes the handler do nothing, even when code calls it directly; the other tax
// line handlers here that test their button behave the same way.
void TF_Nota_Entrada_Detalhe_Novo::b_exclui_tributacaoClick() {
    if (!b_exclui_tributacao->enabled()) return;
    if (Q_Grid_Tributacao->isEmpty()) {
        ui::messageBox("Não existe Tributação gerada para ser removida!", ".:: Advertência ::.", ui::MsgType::Warning,
                       ui::Buttons_OK);
        // An abort, not a plain return, so that a caller does not carry on as if a line had been
        // removed.
        throw rtl::Abort();
    }
    F_Nota_Entrada_Detalhe_Tributacao_Novo->ExcluiRegistro(*Q_Grid_Tributacao);
    CarregaTributacaoNota();
}

void TF_Nota_Entrada_Detalhe_Novo::b_adiciona_tributacaoClick() {
    if (!b_adiciona_tributacao->enabled()) return;
    if (rtl::trim(Edit1->text()).empty()) {
        ui::messageDlg("Informe a Natureza de Operação!", ui::MsgType::Error, ui::Buttons_OK);
        if (Edit1->canFocus()) Edit1->setFocus();
        return;
    }
    gravaNota();   // the line hangs on a saved invoice
    TF_Nota_Entrada_Detalhe_Tributacao_Novo& editor = *F_Nota_Entrada_Detalhe_Tributacao_Novo;
    // The editor is a form shared through a global pointer, so the tax type choice and the panel
    // are switched on before each new record, whatever state its last use left them in.
    editor.rtipoimposto->setEnabled(true);
    editor.PnlTributacao->setVisible(true);
    editor.NovoRegistro(*Q_Grid_Tributacao);
    PageControl1Change();
}

void TF_Nota_Entrada_Detalhe_Novo::b_add_tributacaoClick() {
    if (!b_add_tributacao->enabled()) return;
    gravaNota();  // the line hangs on a saved invoice
    F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo->NovoRegistro(*Q_Outra_Tributacao);
}

void TF_Nota_Entrada_Detalhe_Novo::b_modifica_tributacaoClick() {
    if (!b_modifica_tributacao->enabled()) return;
    // Cleared before the test for an empty grid, so the click ends the unattended mode even when
    // there is no line to change.
    ImportacaoGravando = false;  // a manual change ends the import's unattended booking
    if (Q_Outra_Tributacao->isEmpty()) return;
    F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo->AlteraRegistro(*Q_Outra_Tributacao);
}

void TF_Nota_Entrada_Detalhe_Novo::b_del_tributacaoClick() {
    if (!b_del_tributacao->enabled() || Q_Outra_Tributacao->isEmpty()) return;
    F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo->ExcluiRegistro(*Q_Outra_Tributacao);
}

// Looks up the note text for a combination of operation nature, tax type and taxation type. A row
// without a company applies to all companies, and the result is an empty string when no row
// matches.
std::string TF_Nota_Entrada_Detalhe_Novo::Observacao_Imposto(const Value& natureza, const Value& tipoImposto,
                                                             const Value& tipoTributacao, const Value& empresa) {
    auto q = U_KALDO::detail::abre({"/*PRG# 1754*/ SELECT OBSERVACAO FROM KALDO_MAT.OBSERVACAO_IMPOSTO",
                                    " WHERE SEQUENCIAL_NATUREZA_OPERACAO = :natureza",
                                    "   AND CODIGO_TIPO_IMPOSTO = :tipo_imposto",
                                    "   AND CODIGO_TIPO_TRIBUTACAO = :tipo_tributacao",
                                    "   AND (CODIGO_EMPRESA = :empresa OR CODIGO_EMPRESA IS NULL)"},
                                   {{"natureza", Value(data::valueAsString(natureza))},
                                    {"tipo_imposto", tipoImposto},
                                    {"tipo_tributacao", tipoTributacao},
                                    {"empresa", empresa}});
    return q->isEmpty() ? std::string() : q->fieldByName("OBSERVACAO").asString();
}

void TF_Nota_Entrada_Detalhe_Novo::b_empresaClick() {
    if (DBEdit5->canFocus()) DBEdit5->setFocus();
    TF_PesquisaGlobal pesquisa(this);
    pesquisa.Query->sql = {"/*PRG# 1754*/ SELECT CODIGO_EMPRESA \"Código Empresa\", RAZAO_SOCIAL \"Razão Social\"",
                           "  FROM KALDO_FIS.EMPRESA WHERE KALDO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1",
                           " ORDER BY CODIGO_EMPRESA"};
    // Columns are counted from one: here the code is the first column, while the category search
    // below sets 2 because its code comes second.
    pesquisa.ResultField = 1;
    pesquisa.WordSearch = false;
    Value v = pesquisa.Open();
    // A null result means nothing was chosen, and the invoice has not been touched yet.
    if (v.isNull()) return;
    editaNota();
    nota().fieldByName("CODIGO_EMPRESA").setValue(v);
    // Called directly so that a company picked from the list goes through the same check and fills
    // the same fields as a typed one. The invoice must already be in edit, since the handler
    // returns at once otherwise.
    DBEdit5Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::b_categoriaClick() {
    // The employee and the name are cleared before the search opens, so they stay empty even if no
    // category is then chosen. The field is looked up first because it may not be part of the
    // invoice query.
    if (nota().findField("CODIGO_FUNCIONARIO")) {
        editaNota();
        nota().fieldByName("CODIGO_FUNCIONARIO").clear();
        nota().fieldByName("NOME").clear();
    }
    if (!DBEdit28->canFocus()) return;
    DBEdit28->setFocus();
    TF_PesquisaGlobal pesquisa(this);
    // Offers active categories only, and those marked as restricted by user only when the database
    // user is listed for them. An unset restriction mark counts as unrestricted.
    pesquisa.Query->sql = {"/*PRG# 1754*/ SELECT C.DESCRICAO \"Descrição\", C.SEQUENCIAL_CATEGORIA_ENTRADA \"Código\"",
                           "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
                           " WHERE C.ATIVA = 1 AND C.DESCRICAO LIKE :WordSearch",
                           "   AND (NVL(C.UTILIZA_PERMISSAO_USUARIO, 0) = 0 OR EXISTS (SELECT 1",
                           "        FROM KALDO_MAT.CATEGORIA_ENTRADA_USUARIO U",
                           "       WHERE U.SEQUENCIAL_CATEGORIA_ENTRADA = C.SEQUENCIAL_CATEGORIA_ENTRADA AND U.USUARIO = USER))",
                           " ORDER BY C.DESCRICAO"};
    pesquisa.ResultField = 2;
    // The typed text feeds the :WordSearch parameter of the query; the company search has no such
    // parameter and sets this to false.
    pesquisa.WordSearch = true;
    Value v = pesquisa.Open();
    if (v.isNull()) return;
    editaNota();
    nota().fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").setValue(v);
    if (DBEdit28->onExit) DBEdit28->onExit();
}

// ---- Values the header takes from its items -----------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::AtualizaValorNota() {
    // The sums come from the stored items, so an item still being edited does not count with its
    // new values. An invoice without items gives zeros, and these overwrite the header amounts.
    auto somas = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT NVL(SUM(VALOR_ICMS_ST), 0) ST, NVL(SUM(VALOR_FRETE), 0) FRETE,",
         "       NVL(SUM(VALOR_IMPOSTO_IMPORTACAO), 0) IMPORTACAO",
         "  FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
        {{"nota", chaveNota()}});
    editaNota();
    data::Query& n = nota();
    n.fieldByName("SUBSTITUICAO_ICMS").setFloat(numero(*somas, "ST"));
    n.fieldByName("FRETE").setFloat(numero(*somas, "FRETE"));
    n.fieldByName("VALOR_IMPOSTO_IMPORTACAO").setFloat(numero(*somas, "IMPORTACAO"));
    gravaNota();
}

void TF_Nota_Entrada_Detalhe_Novo::PesoNota() {
    // Net weight is the quantity itself for items in KG; where APURACAO_QUANTIDADE_EXPEDIDA is 0
    // it is boxes, or else units, times the product's weight. For example, 4 units of 2.5 give 10
    // net; with 2 packages of 0.1, an E.PESO of 0.5 and a collective package of 0.3 the tare is 1,
    // so the gross weight is 11. The tare is added once per item row.
    auto pesos = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT NVL(SUM(LIQUIDO + TARA), 0) BRUTO, NVL(SUM(LIQUIDO), 0) LIQUIDO FROM (",
         "  SELECT CASE WHEN I.CODIGO_UNIDADE_MEDIDA = 'KG' THEN I.QUANTIDADE",
         "              WHEN P.APURACAO_QUANTIDADE_EXPEDIDA = 0 THEN NVL(I.QUANTIDADE_CAIXA, I.QUANTIDADE) * P.PESO_LIQUIDO",
         "              ELSE I.QUANTIDADE END LIQUIDO,",
         "         NVL(P.QUANTIDADE_EMBALAGEM, 1) * NVL(P.EMBALAGEM_INDIVIDUAL, 0) + NVL(E.PESO, 0)",
         "           + NVL(P.EMBALAGEM_COLETIVA, 0) TARA",
         "    FROM KALDO_MAT.ITEM_ENTRADA I",
         "    JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
         "    LEFT JOIN KALDO_VEN.EMBALAGEM E ON E.ID_EMBALAGEM = P.ID_EMBALAGEM",
         "   WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota)"},
        {{"nota", chaveNota()}});
    // The weights are left in the open edit; unlike AtualizaValorNota, this method does not save
    // the invoice.
    editaNota();
    nota().fieldByName("PESO_BRUTO").setFloat(numero(*pesos, "BRUTO"));
    nota().fieldByName("PESO_LIQUIDO").setFloat(numero(*pesos, "LIQUIDO"));
}

// Compares what the item should cost with what is distributed over its cost objects. Both sides
// are turned into text with two decimals, so differences that vanish in rounding to cents do not
// count.
bool TF_Nota_Entrada_Detalhe_Novo::ItemDivergeRateio() {
    data::Query& i = *Q_Item_Entrada;
    auto moeda = [](double v) { return rtl::formatFloat("##,###,###,##0.00", v); };
    double total = numero(i, "VALOR_TOTAL");
    // The item's share of the invoice discount is taken off only when the invoice has a discount
    // and a positive base to spread it over.
    double valorItem = numero(nota(), "DESCONTOS") <= 0 ||
                               numero(nota(), "TOTAL_PRODUTOS") + numero(nota(), "VALOR_SERVICO") <= 0
                           ? total
                           : total - numero(i, "DESCONTO_NOTA");
    // A total of 100 with a discount share of 10, freight of 5 and expenses of 2 gives 97.00. A
    // total of zero gives an empty text, which equals no formatted amount, so such an item is
    // reported as diverging.
    std::string esperado =
        total != 0 ? moeda(valorItem + numero(i, "VALOR_FRETE") + numero(i, "DESPESAS_ACESSORIAS")) : std::string();
    Value distribuido = U_KALDO::detail::valor(
        {"/*PRG# 1754*/ SELECT NVL(SUM(VALOR), 0) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
         " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND CODIGO_MATERIAL = :material AND CODIGO_ALMOXARIFADO = :almoxarifado"},
        {{"nota", chaveNota()},
         {"material", i.fieldByName("CODIGO_MATERIAL").value()},
         {"almoxarifado", i.fieldByName("CODIGO_ALMOXARIFADO").value()}});
    return esperado != moeda(distribuido.isNull() ? 0.0 : data::valueAsFloat(distribuido));
}

// Adds the discount of the item in hand to the stored discounts of the others. With stored
// discounts of 5 and 3, changing the second to 4 gives 5 + 4 = 9: its own row is left out of the
// sum, so the old 3 is not counted. Passing 0 as the item includes all rows.
void TF_Nota_Entrada_Detalhe_Novo::configurarCampoDesconto(const std::string& gravar_valor, double desconto_item,
                                                           double sequencial_item_entrada) {
    Value soma = U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT SUM(COALESCE(I.VALOR_DESCONTO_ITEM, 0)) DESCONTO",
                                         "  FROM KALDO_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota",
                                         "   AND (:item = 0 OR I.SEQUENCIAL_ITEM_ENTRADA <> :item)"},
                                        {{"nota", chaveNota()}, {"item", Value(sequencial_item_entrada)}});
    double s = (soma.isNull() ? 0.0 : data::valueAsFloat(soma)) + desconto_item;
    // The invoice discount can be typed only while the items carry none of their own; otherwise it
    // is the sum of theirs.
    DBEdit8->setEnabled(s == 0);
    DBEdit8->setColor(s == 0 ? ui::clWindow : ui::clMenu);
    if (gravar_valor == "S") {
        editaNota();
        nota().fieldByName("DESCONTOS").setFloat(s);
    }
}

// ---- Sharing the invoice's discount and expenses out over the items ------------------------

namespace {

double num(const data::Field* f) { return f && !f->isNull() ? f->asFloat() : 0.0; }
double num(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }
// Amounts less than half a cent apart are equal: 10.004 matches 10.00, but 10.01 does not.
bool centavosIguais(double a, double b) { return std::abs(a - b) < 0.005; }

} // namespace

// Decides whether changed header amounts must be spread over the items again. It asks the clerk
// only when manual tax changes would be lost, and a refusal puts the previous amounts back.
void TF_Nota_Entrada_Detalhe_Novo::RecalculaImpostoItens() {
    if (new_despesas_acessorias > 0 && new_total_produtos == 0 && numero(nota(), "VALOR_SERVICO") == 0) {
        ui::messageDlg("Para informar despesas acessórias o campo Valor Produtos deve ser maior que zero!",
                       ui::MsgType::Error, ui::Buttons_OK);
        if (DBEdit7->canFocus()) DBEdit7->setFocus();
        throw rtl::Abort();
    }
    // Nothing is to be shared out when no amount changed, or when there were no discount and no
    // expenses before and there are none now. Raising the products from 100 to 150 with neither of
    // them therefore ends here.
    if ((new_total_produtos == old_total_produtos && new_descontos == old_descontos &&
         new_despesas_acessorias == old_despesas_acessorias) ||
        (new_despesas_acessorias <= 0 && old_despesas_acessorias <= 0 && new_descontos <= 0 && old_descontos <= 0))
        return;
    auto manual = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT MAX(NVL(TRIBUTACAO_ALTERADA_MANUAL, 0)) MAXIMO, COUNT(TRIBUTACAO_ALTERADA_MANUAL) QTDE",
         "  FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
        {{"nota", chaveNota()}});
    // COUNT skips nulls, so this also ends the work when no item of the invoice has the mark
    // filled in, not just when there are no items.
    if (num(manual->findField("QTDE")) <= 0) return;
    if (num(manual->findField("MAXIMO")) != 1) {
        ReprocessaItensNota();
        return;
    }
    if (ui::messageDlg("Existem tributações que foram alteradas manualmente, devido a essa alteração as tributações serão "
                       "reprocessadas e as alterações manuais serão perdidas, deseja continuar?",
                       ui::MsgType::Warning, ui::Buttons_YesNo) == ui::Result_Yes) {
        ReprocessaItensNota();
        return;
    }
    // The new_ fields are put back together with the dataset; otherwise the next exit would see
    // the refused change again and repeat the question.
    editaNota();
    nota().fieldByName("TOTAL_PRODUTOS").setFloat(old_total_produtos);
    nota().fieldByName("DESCONTOS").setFloat(old_descontos);
    nota().fieldByName("DESPESAS_ACESSORIAS").setFloat(old_despesas_acessorias);
    new_total_produtos = old_total_produtos;
    new_descontos = old_descontos;
    new_despesas_acessorias = old_despesas_acessorias;
}

// Recalculates each item's ICMS and its share of discount and expenses, stores them, corrects the
// rounding remainder and regenerates the automatic tax lines. The order matters: the correction
// needs all stored shares, and the tax lines are generated from the corrected items.
void TF_Nota_Entrada_Detalhe_Novo::ReprocessaItensNota() {
    data::Query& q = *Q_Item_Entrada;
    nota_entrada::reabre(q, {{"SEQUENCIAL_NOTA_ENTRADA", chaveNota()}});
    data::Query& n = nota();
    double descontoItens = num(U_KALDO::detail::valor(
        {"/*PRG# 1754*/ SELECT NVL(SUM(VALOR_DESCONTO_ITEM), 0) FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
        {{"nota", chaveNota()}}));
    // When items have discounts of their own, no invoice discount is shared out, as it would be
    // counted twice. Item discounts of 5 and 3 give 0 here; with none and DESCONTOS at 20, the 20
    // is shared.
    double descontoNota = descontoItens == 0 ? numero(n, "DESCONTOS") : 0;
    for (q.first(); !q.eof(); q.next()) {
        auto f = [&](const char* c) { return num(q.findField(c)); };
        // Kept before the update because the distribution procedure below needs the old shares as
        // well as the new ones.
        double despesasAntes = f("DESPESAS_ACESSORIAS"), descontoAntes = f("DESCONTO_NOTA");
        double aliquota = f("ICMS"), reducao = f("REDUCAO_ICMS"), base = f("BASE_CALCULO_ICMS"), valor = f("VALOR_ICMS_NFE");
        double ipi = f("DESTACA_IPI_BASE_CALCULO_ICMS") == 1 ? f("VALOR_IPI") : 0;
        double despesas = 0, desconto = 0;
        U_KALDO::CalculaICMSItemEntrada(aliquota, reducao, base, valor, despesas, desconto, f("VALOR_MERCADORIA"),
                                        f("VALOR_DESCONTO_ITEM"), descontoNota, numero(n, "DESPESAS_ACESSORIAS"),
                                        numero(n, "TOTAL_PRODUTOS") + numero(n, "VALOR_SERVICO"), f("VALOR_FRETE"), ipi,
                                        int(f("CODIGO_TIPO_TRIBUTACAO")), 0, f("NAO_CONSIDERA_DESCONTO") == 1 ? 1 : 0, 0,
                                        int(f("MODALIDADE_ICMS")), f("ICMS_DIFERIDO"),
                                        static_cast<std::int64_t>(f("SEQUENCIAL_ITEM_ENTRADA")),
                                        static_cast<std::int64_t>(num(chaveNota())), 1, 1, 0);
        Value item = q.fieldByName("SEQUENCIAL_ITEM_ENTRADA").value();
        // Each item is committed by itself, so an error further on leaves the earlier items
        // already changed. Clearing the manual mark means the next recalculation does not ask
        // about them, and the LIBERADO_ marks fall because they belonged to the former values.
        U_KALDO::detail::executa(
            {"/*PRG# 1754*/ BEGIN UPDATE KALDO_MAT.ITEM_ENTRADA SET DESPESAS_ACESSORIAS = :despesas, ACRESCIMO_NOTA = :despesas,",
             "  ICMS = :icms, REDUCAO_ICMS = :reducao, BASE_CALCULO_ICMS = :base, VALOR_ICMS_NFE = :valor,",
             "  TRIBUTACAO_ALTERADA_MANUAL = 0, DESCONTO_NOTA = :desconto, LIBERADO_VALOR_ICMS_NFE = 0,",
             "  LIBERADO_VALOR_IPI_NFE = 0, LIBERADO_VALOR_PIS_NFE = 0, LIBERADO_VALOR_COFINS_NFE = 0, LIBERADO_VALOR_ISS = 0",
             " WHERE SEQUENCIAL_ITEM_ENTRADA = :item; COMMIT; END;"},
            {{"despesas", Value(despesas)},
             {"icms", Value(aliquota)},
             {"reducao", Value(reducao)},
             {"base", Value(base)},
             {"valor", Value(valor)},
             {"desconto", Value(desconto)},
             {"item", item}});
        U_KALDO::detail::executa(
            {"BEGIN",
             " KALDO_MAT.PKG_ITEM_ENTRADA.atualizar_distribuicao_financ(:SEQUENCIAL_ITEM_ENTRADA, :OLD_DESCONTO_NOTA, "
             ":OLD_DESPESAS_ACESSORIAS, :NEW_DESCONTO_NOTA, :NEW_DESPESAS_ACESSORIAS); ",
             " COMMIT; ", "END;"},
            {{"SEQUENCIAL_ITEM_ENTRADA", item},
             {"OLD_DESCONTO_NOTA", Value(descontoAntes)},
             {"OLD_DESPESAS_ACESSORIAS", Value(despesasAntes)},
             {"NEW_DESCONTO_NOTA", Value(desconto)},
             {"NEW_DESPESAS_ACESSORIAS", Value(despesas)}});
    }
    AjustaDiferencasRateioNota(numero(n, "DESCONTOS"), numero(n, "DESPESAS_ACESSORIAS"), chaveNota());
    // The updates went past the dataset straight to the table, so it is opened again to show them.
    nota_entrada::reabre(q, {{"SEQUENCIAL_NOTA_ENTRADA", chaveNota()}});
    b_gera_tributacao->click();
    // The old_ fields move on only after all steps have succeeded. If one raises an error, the
    // change still counts as pending and the next exit tries again.
    old_total_produtos = new_total_produtos;
    old_descontos = new_descontos;
    old_despesas_acessorias = new_despesas_acessorias;
}

void TF_Nota_Entrada_Detalhe_Novo::AjustaDiferencasRateioNota(double desconto, double despesas, const Value& chave) {
    // the item of largest value takes what rounding left of the invoice's discount and expenses
    auto somas = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT NVL(SUM(I.ACRESCIMO_NOTA), 0) ACRESCIMO, NVL(SUM(I.DESCONTO_NOTA), 0) DESCONTO,",
         "       NVL(SUM(I.VALOR_TOTAL), 0) TOTAL,",
         "       (SELECT NVL(N.TOTAL_PRODUTOS, 0) + NVL(N.VALOR_SERVICO, 0) FROM KALDO_MAT.NOTA_ENTRADA N",
         "         WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota) NOTA",
         "  FROM KALDO_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota"},
        {{"nota", chave}});
    // Stays null unless an item takes a remainder, and the cost object step below runs only when
    // it is set.
    Value ajustado;
    // The remainder is a matter of rounding only when the items add up to the stored products and
    // services. While items are still to be entered the gap is their share, and must not be loaded
    // onto one item.
    if (centavosIguais(num(somas->findField("NOTA")), num(somas->findField("TOTAL"))) && (desconto > 0 || despesas > 0)) {
        // A discount of 10 over three equal items stored as 3.33 each sums to 9.99, so 0.01 is
        // left for the largest item. The remainder can be negative, and then lowers that item's
        // share.
        double difDesconto = desconto - num(somas->findField("DESCONTO"));
        double difDespesas = despesas - num(somas->findField("ACRESCIMO"));
        // Equal values are ordered by item number, so the choice does not vary from one run to the
        // next.
        Value maior = U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT SEQUENCIAL_ITEM_ENTRADA FROM KALDO_MAT.ITEM_ENTRADA",
                                              " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota",
                                              " ORDER BY VALOR_TOTAL DESC, SEQUENCIAL_ITEM_ENTRADA"},
                                             {{"nota", chave}});
        if (!maior.isNull() && (!centavosIguais(difDesconto, 0) || !centavosIguais(difDespesas, 0))) {
            U_KALDO::detail::executa(
                {"/*PRG# 1754*/ BEGIN UPDATE KALDO_MAT.ITEM_ENTRADA SET DESCONTO_NOTA = NVL(DESCONTO_NOTA, 0) + :desconto,",
                 "  ACRESCIMO_NOTA = NVL(ACRESCIMO_NOTA, 0) + :despesas,",
                 "  DESPESAS_ACESSORIAS = NVL(DESPESAS_ACESSORIAS, 0) + :despesas",
                 " WHERE SEQUENCIAL_ITEM_ENTRADA = :item; COMMIT; END;"},
                {{"desconto", Value(difDesconto)}, {"despesas", Value(difDespesas)}, {"item", maior}});
            ajustado = maior;
        }
    }
    if (!ajustado.isNull()) {
        // and its last cost object takes what is left between the item's value and its distribution
        auto rateio = U_KALDO::detail::abre(
            {"/*PRG# 1754*/ SELECT I.VALOR_TOTAL + NVL(I.DESPESAS_ACESSORIAS, 0) - NVL(I.DESCONTO_NOTA, 0) VALOR_ITEM,",
             "       NVL(I.VALOR_ICMS_ST_RETIDO, 0) RETIDO, SUM(O.VALOR) DISTRIBUIDO,",
             "       MAX(O.ID_OBJETO_CUSTO_ITEM_ENTRADA) ULTIMO",
             "  FROM KALDO_MAT.ITEM_ENTRADA I",
             "  JOIN KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA O ON O.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA",
             "   AND O.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND O.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO",
             " WHERE I.SEQUENCIAL_ITEM_ENTRADA = :item",
             " GROUP BY I.VALOR_TOTAL, I.DESPESAS_ACESSORIAS, I.DESCONTO_NOTA, I.VALOR_ICMS_ST_RETIDO"},
            {{"item", ajustado}});
        if (!rateio->isEmpty()) {
            double valorItem = num(rateio->findField("VALOR_ITEM")), distribuido = num(rateio->findField("DISTRIBUIDO"));
            double diferenca = valorItem + num(rateio->findField("RETIDO")) - distribuido;
            // The distribution may match the item's value either with or without the retained ST.
            // With a value of 100 and 5 retained, 100 and 105 are both accepted, while 104.99 has
            // 0.01 added to the last cost object.
            if (!centavosIguais(valorItem, distribuido) && !centavosIguais(diferenca, 0))
                U_KALDO::detail::executa({"/*PRG# 1754*/ BEGIN UPDATE KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
                                          "  SET VALOR = VALOR + :diferenca WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :id; COMMIT; END;"},
                                         {{"diferenca", Value(diferenca)}, {"id", rateio->fieldByName("ULTIMO").value()}});
        }
    }
    // unit costs net of the invoice discount
    if (numero(nota(), "DESCONTOS") > 0) {
        auto Q_ItemNota = U_KALDO::detail::abre(
            {"/*PRG# 1754*/ SELECT SEQUENCIAL_ITEM_ENTRADA, QUANTIDADE_UND,",
             "       KALDO_MAT.CALCULA_VALOR_UNITARIO(SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, :descontos, :total) VALOR",
             "  FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
            {{"nota", chave}, {"descontos", Value(numero(nota(), "DESCONTOS"))},
             {"total", Value(numero(nota(), "TOTAL_PRODUTOS"))}});
        for (Q_ItemNota->first(); !Q_ItemNota->eof(); Q_ItemNota->next()) {
            double quantidade = num(Q_ItemNota->findField("QUANTIDADE_UND"));
            U_KALDO::detail::executa(
                {"/*PRG# 1754*/ UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = :valor WHERE SEQUENCIAL_ITEM_ENTRADA = :item"},
                {{"valor", Value(num(Q_ItemNota->findField("VALOR")) / (quantidade == 0 ? 1 : quantidade))},
                 {"item", Q_ItemNota->fieldByName("SEQUENCIAL_ITEM_ENTRADA").value()}});
        }
    }
}
