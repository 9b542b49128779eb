// The item list's save and removal events: the checks of every item post, the writing of a
// stored item with the regeneration of the automatic tax lines, and the dependent rows of a
// removed item.
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Verificacoes.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/Importacao.h"
#include "purchases/TributosEntrada.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"

using data::Value;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

namespace {

// Takes the pointer that findField returns, so a column absent from the dataset reads as 0 just
// like a null one. That lets the checks below name optional columns without guarding each.
double numero(const data::Field* f) { return !f || f->isNull() ? 0.0 : f->asFloat(); }

const char* const kMultiCTe = "Multi CTe importado com inconsistências.";

// A refused item: the unattended import stops with its error, a clerk sees the message.
[[noreturn]] void recusa(const std::string& mensagem, ui::MsgType tipo, ui::Control* foco = nullptr,
                         bool multiCTe = true) {
    // Passing multiCTe as false keeps the dialog even while the import flag is set; the book
    // observation, box quantity and intermediary checks use it that way.
    if (multiCTe && ImportacaoMultiCTeOculta) throw rtl::Exception(kMultiCTe);
    ui::messageDlg(mensagem, tipo, ui::Buttons_OK);
    if (foco) U_KALDO::FocaControle(*foco);
    throw rtl::Abort();
}

// A post that only records a selection tick.
bool soSelecao(data::Dataset& item) {
    // Compares the tick with its value before the edit. A null tick, or a dataset without the
    // column, never counts as a selection post, so such a post gets the full checks.
    data::Field* s = item.findField("SELECIONADO");
    return s && !s->isNull() && !(s->value() == s->oldValue());
}

} // namespace

// Prepares the query of shipped order items and hooks the item events. The query is only defined
// here; its parameter is set and it is opened during the box check of a post.
void TF_Nota_Entrada_Detalhe_Novo::ligaGravacaoItens() {
    Q_ItemPedidoBO = create<data::Query>("Q_ItemPedidoBO");
    Q_ItemPedidoBO->sql = {"/*PRG# 1754*/ SELECT IP.SEQUENCIAL_ITEM_PEDIDO, IP.SEQUENCIAL_PRODUTO, IP.MODO_EMBARQUE",
                           "  FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B",
                           "  JOIN KALDO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO",
                           " WHERE B.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
                           "   AND NVL(B.OPERACAO, ' ') <> 'R' AND IP.MODO_EMBARQUE = 'L'",
                           " ORDER BY IP.SEQUENCIAL_ITEM_PEDIDO"};
    Q_Item_Entrada->beforePost = [this](data::Dataset& d) { Q_Item_EntradaBeforePost(d); };
    Q_Item_Entrada->afterPost = [this](data::Dataset& d) { Q_Item_EntradaAfterPost(d); };
    Q_Item_Entrada->beforeDelete = [this](data::Dataset& d) { Q_Item_EntradaBeforeDelete(d); };
}

// Returns the item window only if it exists and works on this window's item dataset. Callers must
// expect null, which is what an item posted without that window gives them.
TF_Nota_Entrada_Detalhe_Item_Novo* TF_Nota_Entrada_Detalhe_Novo::janelaItem() {
    auto* j = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(findComponent("F_Nota_Entrada_Detalhe_Item_Novo"));
    return j && j->MainTable == Q_Item_Entrada ? j : nullptr;
}

// Runs the checks and fills derived fields in a fixed order, ending with the writing of the item's
// assets. A refusal raises, either Abort or, during the unattended import, an exception carrying
// kMultiCTe, so nothing after it runs.
void TF_Nota_Entrada_Detalhe_Novo::Q_Item_EntradaBeforePost(data::Dataset& item) {
    auto f = [&](const char* nome) -> data::Field& { return item.fieldByName(nome); };
    auto n = [&](const char* nome) { return numero(item.findField(nome)); };
    // Done ahead of the early return below, so even a post that skips the checks leaves with a
    // usage code.
    if (data::Field* u = item.findField("UTILIZACAO"); u && u->asString().empty()) u->setString("C");
    // Selection ticks, posts made while vSelecao is set and rows without a material bypass every
    // check and derived value below.
    if (soSelecao(item) || vSelecao || f("CODIGO_MATERIAL").isNull()) return;
    TF_Nota_Entrada_Detalhe_Item_Novo* janela = janelaItem();
    // The first two flags are read without NVL on purpose of the test below, which must tell null
    // from 0. The other three fall back to 0, and a missing category row also gives 0 through cat.
    auto categoria = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT NOTA_COMPLEMENTO, NOTA_TRANSFERENCIA_ICMS, NVL(IMPORTACAO, 0) IMPORTACAO,",
         "       NVL(OBJETO_CUSTO_ITEM_NOTA_ENTRADA, 0) OBJETO_CUSTO, NVL(POSSUI_REGIME_ESPECIAL, 0) REGIME",
         "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
        {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    auto cat = [&](const char* nome) { return categoria->isEmpty() ? 0.0 : numero(categoria->findField(nome)); };
    // an empty flag is not 0
    auto zero = [&](const char* nome) {
        // The stock quantity check therefore applies only when both flags are an explicit 0. A
        // category with NOTA_COMPLEMENTO null, or no category at all, lets a zero quantity
        // through.
        return !categoria->isEmpty() && !categoria->fieldByName(nome).isNull() && categoria->fieldByName(nome).asFloat() == 0;
    };

    // stock quantity
    if (n("QUANTIDADE_UND") <= 0 && (Estoque != 0 || obriga_ordem_compra != 0 || contrato_despesa() != 0) &&
        zero("NOTA_COMPLEMENTO") && zero("NOTA_TRANSFERENCIA_ICMS"))
        recusa("Quantidade de estoque deve ser maior que ZERO!\rVerifique a quantidade de compra ou o fator de "
               "conversão(Cadastro do Material) da unidade de medida informada!",
               ui::MsgType::Error, janela ? janela->tela().DBEdit13 : nullptr);

    // a Brazilian company's codes
    Value pais = campo("CODIGO_PAIS");
    // The whole block of fiscal code checks is limited to country 55; a null country skips it.
    if (!pais.isNull() && data::valueAsFloat(pais) == 55) {
        double cfop = n("CODIGO_NATUREZA_OPERACAO");
        // The import flag is tested first, so during the unattended import the validator is not
        // called at all. Otherwise its refusal ends the post with no further message from here.
        if (!ImportacaoMultiCTeOculta && !purchases::ValidaCFOPEntrada(cfop)) throw rtl::Abort();
        auto diferido = [](const char* texto) {
            if (ImportacaoMultiCTeOculta) throw rtl::Exception(kMultiCTe);
            ui::messageBox(texto, "Atenção", ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        };
        // Both limits are allowed: 0 and 100 pass, while 100.01 and -0.01 are refused. A null
        // percentage reads as 0 and passes.
        if (n("ICMS_DIFERIDO") > 100)
            diferido("Atenção! O Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor verifique!");
        if (n("ICMS_DIFERIDO") < 0)
            diferido("Atenção! O Porcentagem de ICMS Diferido não pode ser Menor que 0(zero)%. Por favor verifique!");
        std::string icms = f("CODIGO_SITUACAO_TRIBUTARIA").asString();
        std::string pisCofins = f("SITUACAO_TRIBUTARIA_PIS").asString();
        // Carries the result through the chain of validators. After the first failure the &&
        // operators skip the rest, so a clerk is not led through several refusals for one post.
        bool ok = true;
        // The credit base and credit type are optional: an absent column or a null value leaves ok
        // as it is.
        if (data::Field* base = item.findField("CODIGO_BASE_CREDITO"); base && !base->isNull())
            ok = purchases::ValidaBaseCreditoPisCofins(nullptr, cfop, base->asFloat());
        if (data::Field* tipo = item.findField("CODIGO_TIPO_CREDITO"); ok && tipo && !tipo->isNull())
            ok = purchases::ValidaTipoCreditoPisCofins(nullptr, cfop, tipo->asFloat());
        // the strict checks read the item window's rate and value edits, with no release box:
        // the item's own save, while its window shows it; an item posted otherwise (an import's,
        // the invoice's closing) has no edits to read
        const bool estrito = janela && janela->visible() && janela->tela().DS_Item->dataSet() == &item;
        // Turns a pointer to member into the window's edit, or into null when there is no window,
        // so the same validator calls serve both cases.
        auto edit = [&](ui::DbEdit* TelaItemEntrada::*e) -> ui::Control* {
            return janela ? janela->tela().*e : nullptr;
        };
        using T = TelaItemEntrada;
        // An empty situation code is accepted at this point. A code that is filled in is looked up
        // again further down, where an unknown one is refused.
        ok = ok && (icms.empty() || purchases::ValidaSituacaoTributariaICMS(
                                        icms, estrito, edit(&T::DBEdit4), NFE_transferenciaICMS, edit(&T::DBEdit44),
                                        nullptr, texto("SEQUENCIAL_CATEGORIA_ENTRADA"), cat("REGIME")));
        ok = ok && (f("SITUACAO_TRIBUTARIA_IPI").asString().empty() ||
                    purchases::ValidaSituacaoTributariaIPI(f("SITUACAO_TRIBUTARIA_IPI").asString(), estrito,
                                                           edit(&T::DBEdit5), edit(&T::DBEdit48), nullptr));
        ok = ok && (pisCofins.empty() ||
                    purchases::ValidaSituacaoTributariaPisCofins(pisCofins, estrito, edit(&T::DBEdit53), edit(&T::DBEdit56),
                                                                 edit(&T::DBEdit54), edit(&T::DBEdit57), nullptr, nullptr));
        // The supplier is read from the invoice, not the item, and a missing one is passed as 0.
        ok = ok && (pisCofins.empty() ||
                    purchases::ValidaPisCofinsPessoaFisica(pisCofins, numero(nota().findField("CODIGO_FORNECEDOR"))));
        if (!ok) throw rtl::Abort();
    }

    // CIAP instalments (the item's assets are written after the last check)
    if (janela && !janela->validaSomaParcelaCIAPBem()) throw rtl::Abort();
    // Applies to any item, not only to those of import categories, since it stands outside both
    // the country test and the import check.
    if (f("UF_DESEMBARACO").asString() == "EX") {
        // The page has to be active before recusa tries to focus the edit that lies on it. During
        // the unattended import the screen is left alone.
        if (janela && !ImportacaoMultiCTeOculta) janela->tela().PageControl1->setActivePage(janela->tela().TS_Importacao);
        recusa("UF do desembaraço deve ser diferente de EX!", ui::MsgType::Warning, janela ? janela->tela().DBEdit66 : nullptr);
    }
    // Both window routines run ahead of the negative unit value test and of BeforePostItemEntrada,
    // so these see the item as the routines leave it. Moving them down would test older values.
    if (janela) {
        janela->Valor_Unitario();
        janela->verifica_situacao(f("CODIGO_SITUACAO_TRIBUTARIA").asString(), f("SITUACAO_TRIBUTARIA_IPI").asString(),
                                  f("SITUACAO_TRIBUTARIA_PIS").asString(), {});
    }

    // cost distribution
    if ((cat("OBJETO_CUSTO") == 1 || n("APLICACAO_DIRETA") == 1) && !Verifica_RateioItem(item)) throw rtl::Abort();
    // the asset the item is added to
    if (f("CODIGO_AGREGADO").isNull()) {
        // Without an asset code, the description and id derived from it are emptied too, so they
        // do not outlive the code that gave them.
        if (data::Field* d = item.findField("DESC_AGREGADO")) d->setString("");
        f("ID_AGREGADO").clear();
    } else {
        auto bem = U_KALDO::detail::abre({"/*PRG# 1754*/ SELECT DESCRICAO, ID_BEM FROM KALDO_FIS.BEM WHERE CODIGO_BEM = :codigo"},
                                         {{"codigo", f("CODIGO_AGREGADO").value()}});
        if (!bem->isEmpty()) {
            if (data::Field* d = item.findField("DESC_AGREGADO")) d->setValue(bem->fieldByName("DESCRICAO").value());
            f("ID_AGREGADO").setValue(bem->fieldByName("ID_BEM").value());
        }
    }
    // The called check raises by itself when a field is missing, so there is no result to test
    // here.
    if (cat("IMPORTACAO") == 1) validaDadosImportacao(item);
    // Only a value below zero is refused; 0 and null pass.
    if (n("VALOR_UNITARIO") < 0)
        recusa("O Custo Médio Unitário não pode ficar negativo!  Por favor, verifique se o o valor de desconto do item "
               "não está maior que o Total de Produtos/Serviços!",
               ui::MsgType::Warning);
    BeforePostItemEntrada(item);

    // the return occurrence report must hold the material
    quebraPeso = 0;
    // quebraPeso is a member, reset just above for each checked post, so that one item's
    // weight-loss reason does not relax the box check of the next.
    if (solicita_boletim_ocorrencia == 1) {
        // The left join keeps report items that have no return reason, which then count as 0. If
        // the material appears more than once, the row with the lowest item id supplies the value.
        auto bo = U_KALDO::detail::abre(
            {"/*PRG# 1754*/ SELECT NVL(M.QUEBRA_PESO, 0) QUEBRA_PESO",
             "  FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B",
             "  JOIN KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I ON I.ID_BOLETIM_OCORRENCIA = B.ID_BOLETIM_OCORRENCIA_DEV",
             "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
             "  LEFT JOIN KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA M ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = I.CODIGO_MOTIVO_DEVOLUCAO_VENDA",
             " WHERE B.SEQUENCIAL_NOTA_ENTRADA = :nota AND P.CODIGO_MATERIAL = :material",
             " ORDER BY I.ID_BOLETIM_OCORRENCIA_DEV_ITEM"},
            {{"nota", chaveNota()}, {"material", f("CODIGO_MATERIAL").value()}});
        if (bo->isEmpty()) recusa("O Material deverá pertencer ao Boletim de Ocorrência selecionado! ", ui::MsgType::Error);
        // Any non-zero value here switches off the box quantity check further down.
        quebraPeso = int(numero(bo->findField("QUEBRA_PESO")));
    }

    // CIAP values of the item's assets
    if (n("GERAR_CIAP_BEM") != 1) {
        // An item that generates no CIAP keeps no original value, whatever was typed before.
        f("VALOR_ORIGINAL_CIAP_BEM").setFloat(0);
    } else if (janela && janela->controle_patrimonial == 1) {
        const std::string& op = janela->vOperacaoControlePatrimonial;
        // For operations beginning with A or R the original value is copied from the base value,
        // replacing any typed one. For T it must be typed, and the branch below checks it.
        if (!op.empty() && (op[0] == 'A' || op[0] == 'R')) {
            f("VALOR_ORIGINAL_CIAP_BEM").setValue(f("VALOR_BASE_CIAP_BEM").value());
        } else if (op == "T") {
            if (n("VALOR_ORIGINAL_CIAP_BEM") == 0) recusa("Por Favor Informe o Valor Original do CIAP!", ui::MsgType::Error);
            // With 36 instalments and a base of 1000, an original of 1000 is refused and 1200
            // passes. From 48 instalments on, the comparison is not made.
            if (n("NUMERO_PARCELA_CIAP_BEM") < 48 && n("VALOR_BASE_CIAP_BEM") >= n("VALOR_ORIGINAL_CIAP_BEM")) {
                // Cleared before the refusal because recusa does not return. The field is left at
                // 0, which the test above refuses until a new value is typed.
                f("VALOR_ORIGINAL_CIAP_BEM").setFloat(0);
                recusa("O Valor Original do CIAP tem que ser maior que o Valor Base do Ciap, pois a Quantidade de "
                       "Parcelas é menor que 48. Por Favor Verifique!",
                       ui::MsgType::Error);
            }
        }
    }
    // book observation
    if (n("IMPRIME_OBS_LIVROS") == 1)
        for (const char* c : {"IMPRIME_OBS_CST_ICMS_NOTA", "IMPRIME_OBS_ALIQUOTA_ICMS", "IMPRIME_OBS_ALIQUOTA_REDUCAO",
                              "IMPRIME_OBS_BASE_CALCULO_ICMS", "IMPRIME_OBS_VALOR_ICMS"})
            if (f(c).isNull())
                recusa("Após marcar a opção \"Imprime na OBS. dos Livros\" é obrigatório preencher os campos referente "
                       "ao ICMS da nota do fornecedor!",
                       ui::MsgType::Error, nullptr, false);

    // boxes or pieces
    if (quebraPeso == 0 && utilizaQuantidadeCaixa == 1) {
        // Reached only when boxes are in use and no weight loss was found. Unless
        // vInformarQtdeAuxMovEstoque is 1, a quantity is demanded of each such item.
        bool aplica = true;
        if (vInformarQtdeAuxMovEstoque == 1) {
            // boxes only for goods the reader shipped
            Q_ItemPedidoBO->close();
            // The query is closed first so that the new invoice key takes effect when it is opened
            // again. No row means no item with shipping mode L, and then the box quantity may stay
            // at 0.
            Q_ItemPedidoBO->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
            Q_ItemPedidoBO->open();
            aplica = !Q_ItemPedidoBO->isEmpty();
        }
        // Null, zero and negative quantities all fail. The wording depends on whether an
        // occurrence report is in use, because only then can a return reason excuse the item.
        if (aplica && n("QUANTIDADE_CAIXA") <= 0)
            recusa(solicita_boletim_ocorrencia == 1
                       ? "Não é permitido informar \"Quantidade Caixas / Peças\" igual a zero se o Motivo da Devolução "
                         "informado neste Item do B.O. não estiver configurado como Quebra de Peso! "
                       : "A quantidade de \"Quantidade Caixas / Peças\" deve ser maior que zero!",
                   ui::MsgType::Error, nullptr, false);
    }
    // warehouse (the item window's check, with its messages)
    if (janela) {
        // The returned name doubles as the result: empty means refused, otherwise it is shown in
        // the item. An item posted without the window does not go through this check here.
        std::string nome = janela->ValidaAlmoxarifado(n("CODIGO_ALMOXARIFADO"), numero(nota().findField("CODIGO_EMPRESA")),
                                                      n("CODIGO_MATERIAL"));
        if (nome.empty()) throw rtl::Abort();
        if (data::Field* almox = item.findField("NOME_ALMOXARIFADO")) almox->setString(nome);
    }
    // import through an intermediary
    double intermediacao = n("IMPORT_TIPO_INTERMEDIADOR");
    // Types 2 and 3 need the intermediary's id; other types, and null read as 0, do not.
    if ((intermediacao == 2 || intermediacao == 3) && f("IMPORT_ID_ENTIDADE_INTER").isNull())
        recusa("Campo Intermediador não informado.(Aba Importação / Intermediador) \rPor favor, verifique!",
               ui::MsgType::Warning, janela ? janela->tela().DBIntermediador : nullptr, false);

    // remittance note of a category that books returns by it
    if (vRealizaApontamentoRetornoNotaRemessa == 1) {
        // Null reads as 0, so a missing remittance note and a zero one are refused alike.
        if (n("SEQUENCIAL_NOTA_SAIDA") == 0) {
            ui::messageDlg("Operação não permitida! A Categoria Nota Entrada está configurada para Realizar apontamento "
                           "de Retorno por Nota de Remessa, portanto, torna-se obrigatório o preenchimento da Nota Remessa!",
                           ui::MsgType::Error, ui::Buttons_OK);
            if (janela) U_KALDO::FocaControle(*janela->tela().edtNotaRemessa);
            throw rtl::Abort();
        }
    } else {
        // When the category does not book returns this way, a link left from an earlier choice is
        // removed rather than stored.
        f("SEQUENCIAL_NOTA_SAIDA").clear();
    }
    // DIEF substitution operation follows a new CFOP
    if (data::Field* dief = item.findField("OPERACAO_ST_DIEF")) {
        // A null old value becomes 0, the same reading numero gives the current one, so a field
        // that was null and still is compares as unchanged.
        auto antes = [](const data::Field& c) { return c.oldValue().isNull() ? 0.0 : data::valueAsFloat(c.oldValue()); };
        data::Field& cfop = f("CODIGO_NATUREZA_OPERACAO");
        // Recomputed only if the CFOP changed and the DIEF operation did not. If the CFOP goes
        // from 1102 to 1403 with DIEF untouched, it is derived anew; if the clerk changed DIEF in
        // the same edit, that choice stays.
        if (n("CODIGO_NATUREZA_OPERACAO") != antes(cfop) && numero(dief) == antes(*dief)) {
            Value resultado;
            dief->setValue(U_KALDO::OperacaoSTDief("'DE','FE'", resultado, n("VALOR_ICMS_ST") + n("VALOR_ICMS_ST_RETIDO"),
                                                   static_cast<std::int64_t>(n("CODIGO_NATUREZA_OPERACAO"))));
        }
    }
    // ICMS situation and its reduction
    if (!f("CODIGO_SITUACAO_TRIBUTARIA").isNull()) {
        // The reduction type drives the second test: when it is above 0 the item must carry a
        // non-zero REDUCAO_ICMS, and a null rate counts as 0.
        auto sit = U_KALDO::detail::abre({"/*PRG# 1754*/ SELECT NVL(CODIGO_TIPO_REDUCAO, 0) REDUCAO",
                                          "  FROM KALDO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :s"},
                                         {{"s", f("CODIGO_SITUACAO_TRIBUTARIA").value()}});
        if (sit->isEmpty()) recusa("Código Situação Tributária ICMS inválido!", ui::MsgType::Error);
        if (numero(sit->findField("REDUCAO")) > 0 && n("REDUCAO_ICMS") == 0)
            recusa("Atenção! Para CST de ICMS que utilize Redução da Base de Cálculo, é necessário informar a Aliquota "
                   "de Redução.",
                   ui::MsgType::Error, janela ? janela->tela().DBEdit16 : nullptr);
    }
    // DIFAL on a double base
    if (texto("FORMA_CALCULO_DIFAL") == "D" && n("DIFERENCIAL_ALIQUOTA") > 0 && n("ALIQUOTA_ICMS_INTERNO") <= 0)
        recusa("Atenção! Para Forma de Base Calculo Dupla é necessário Informar a Aliquota Interna referente ao "
               "Diferencial de Alíquota.",
               ui::MsgType::Error, janela ? janela->tela().DBEdit37 : nullptr);

    // The item's assets, once no check can refuse the item any more: written earlier, a refusal's
    // box waited on the clerk over them.
    if (janela) {
        // An edited item has its assets updated and a new one has them generated. Generation can
        // still stop the post by returning false, so a new check belongs above this block, not
        // after it.
        if (item.state() == data::DatasetState::Edit)
            janela->atualizaDadosBemPatrimonio();
        else if (item.state() == data::DatasetState::Insert && !janela->GerarBem())
            throw rtl::Abort();
    }
}

// Stores the item first and then brings totals and taxes up to date. Selection ticks, rows without
// a material and items whose unit or merchandise value is not above 0 leave at once, with none of
// this done.
void TF_Nota_Entrada_Detalhe_Novo::Q_Item_EntradaAfterPost(data::Dataset& item) {
    auto n = [&](const char* nome) { return numero(item.findField(nome)); };
    if (soSelecao(item) || item.fieldByName("CODIGO_MATERIAL").isNull() || n("VALOR_UNITARIO_ITEM") <= 0 ||
        n("VALOR_MERCADORIA") <= 0)
        return;
    // With cached updates the post alone reaches only memory. applyUpdates sends the rows and
    // commitUpdates then clears the cache, in that order, and both must precede the tax
    // regeneration, which works on the stored item.
    if (item.updateObject() && item.updatesPending()) {
        item.applyUpdates();
        item.commitUpdates();
    }
    if (!DBEdit8->enabled()) configurarCampoDesconto("S", 0, 0);
    AtualizaValorNota();
    Valor_Total();
    TF_Nota_Entrada_Detalhe_Item_Novo* janela = janelaItem();
    if (janela) {
        // With purchase by grid configured, the window's first edit becomes read-only and the
        // supplier button is disabled; otherwise both are opened again.
        bool grade = data::valueAsFloat(U_KALDO::ConfigValue("compra_grade")) == 1;
        janela->tela().DBEdit1->setReadOnly(grade);
        janela->tela().b_fornecedor->setEnabled(!grade);
    }
    Value corte = U_KALDO::ConfigValue("Data_Sistema_Custo_NE");
    Value entrada = campo("DATA_ENTRADA");
    // Same rule as after posting another tax, written the other way round: a missing date, or a
    // cutoff no later than the entry date, leaves the field open.
    DBDateEdit1->setEnabled(corte.isNull() || entrada.isNull() || data::valueAsFloat(corte) <= data::valueAsFloat(entrada));
    // The invoice value is refreshed both before and after this step, so the final figure is taken
    // once the automatic lines have been regenerated.
    b_gera_tributacaoClick();
    if (janela) {
        data::Query& placas = *janela->tela().Q_SeriePlaca;
        placas.close();
        // Reloaded with the item's key after the save, so the window lists the rows that belong to
        // the item just stored.
        placas.paramByName("SEQUENCIAL_ITEM_ENTRADA").setValue(item.fieldByName("SEQUENCIAL_ITEM_ENTRADA").value());
        placas.open();
    }
    AtualizaValorNota();
}

// Asks all its questions before it deletes anything. Answering No to either one raises Abort while
// the dependent rows are still in place.
void TF_Nota_Entrada_Detalhe_Novo::Q_Item_EntradaBeforeDelete(data::Dataset& item) {
    // While this flag is set the before-post handler returns early, so it is dropped here and
    // later posts get their checks again.
    vSelecao = false;
    Value chave = item.fieldByName("SEQUENCIAL_ITEM_ENTRADA").value();
    // COUNT without grouping returns one row even when nothing matches, so the comparison below
    // gets 0 instead of a null.
    Value etiquetas = valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_MAT.LOTE_VALIDADE",
                             " WHERE SEQUENCIAL_ITEM_ENTRADA = :item AND ETIQUETA_IMPRESSA = 1"},
                            {{"item", chave}});
    if (data::valueAsFloat(etiquetas) > 0 &&
        ui::messageDlg("Atenção!Existem etiquetas impressas para o lote de validade!Se confirmar a exclusão as etiquetas "
                       "deverão ser substituídas!Deseja continuar?",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
    // Counted by material and invoice, not by item key, so another item with the same material on
    // this invoice brings up the question too.
    Value ajustes = valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE",
                           " WHERE CODIGO_MATERIAL = :material AND SEQUENCIAL_NOTA_ENTRADA = :nota"},
                          {{"material", item.fieldByName("CODIGO_MATERIAL").value()}, {"nota", chaveNota()}});
    if (data::valueAsFloat(ajustes) > 0 &&
        ui::messageDlg("Atenção! Este item possui ajuste de recepção física, e caso seja excluído o ajuste será excluído "
                       "também. Deseja Continuar?",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
    // A bind variable cannot stand for a table name, so the name is joined into the text from this
    // fixed list, while the key stays bound. Each block commits by itself, which is why the
    // questions have to come first.
    for (const char* tabela : {"KALDO_MAT.ITEM_ENTRADA_ADICAO", "KALDO_MAT.ITEM_ENTRADA_BEM", "KALDO_FIS.LOCALIZACAO_BEM"})
        executa({std::string("/*PRG# 1754*/ BEGIN DELETE FROM ") + tabela +
                     " WHERE SEQUENCIAL_ITEM_ENTRADA = :item; COMMIT; END;"},
                {{"item", chave}});
    TF_Nota_Entrada_Detalhe_Item_Novo::excluirCiapItem(data::valueAsFloat(chave));
    if (!DBEdit8->enabled()) {
        // The old value is the discount as it stood before any edit in progress. It is passed
        // negated to take the item's share out: a discount of 15.00 goes in as -15.00, and a null
        // one as 0.
        data::Field& desconto = item.fieldByName("VALOR_DESCONTO_ITEM");
        configurarCampoDesconto("S", desconto.oldValue().isNull() ? 0.0 : -data::valueAsFloat(desconto.oldValue()), 0);
    }
}

// Walks the required import fields in table order and stops at the first one missing, so the clerk
// sees a single message at a time. Without the item window the controls are null and only the
// message and the Abort remain.
void TF_Nota_Entrada_Detalhe_Novo::validaDadosImportacao(data::Dataset& item) {
    TF_Nota_Entrada_Detalhe_Item_Novo* janela = janelaItem();
    TelaItemEntrada* t = janela ? &janela->tela() : nullptr;
    // One rule per field: the column, whether 0 counts as missing, the message, and the edit and
    // inner page to show. A new required field needs only a new row, with its page matching the
    // edit's place.
    struct Exige {
        const char* campo;
        bool zeroFalta;
        const char* mensagem;
        ui::Control* edit;
        ui::TabSheet* aba;
    } exige[] = {
        {"TIPO_DI", false, "Para nota de importação é necessário informar o Tipo DI!", t ? t->cxDBRadioGroup2 : nullptr,
         t ? t->tsDeclaracaoImportacao : nullptr},
        {"NUMERO_DI", false, "Para nota de importação é necessário informar o Número DI!", t ? t->DBEdit62 : nullptr,
         t ? t->tsDeclaracaoImportacao : nullptr},
        {"DATA_REGISTRO_DI", false, "Para nota de importação é necessário informar a Data Registro DI!",
         t ? t->cxDBDateEdit1 : nullptr, t ? t->tsDeclaracaoImportacao : nullptr},
        {"ID_ENTIDADE_EXPORTADOR", false, "Código do exportador incorreto ou não informado!",
         t ? t->DBEdtExportador : nullptr, t ? t->tsDeclaracaoImportacao : nullptr},
        {"UF_DESEMBARACO", false, "Para nota de importação é necessário informar a UF Desembaraço!",
         t ? t->DBEdit66 : nullptr, t ? t->tsDeclaracaoImportacao : nullptr},
        {"LOCAL_DESEMBARACO", false, "Para nota de importação é necessário informar o Local Desembaraço!",
         t ? t->DBEdit67 : nullptr, t ? t->tsDeclaracaoImportacao : nullptr},
        {"DATA_DESEMBARACO", false, "Para nota de importação é necessário informar a Data Desembaraco!",
         t ? t->cxDBDateEdit2 : nullptr, t ? t->tsDeclaracaoImportacao : nullptr},
        {"BASE_CALCULO_IMPORTACAO", true,
         "Para nota de importação é necessário informar a base de Cálculo do Imposto de Importação!",
         t ? t->DBEdit26 : nullptr, t ? t->tsValores : nullptr},
        {"DESPESAS_ADUANEIRAS", false, "Para nota de importação é necessário informar o valor de despesas aduaneiras!",
         t ? t->DBEdit36 : nullptr, t ? t->tsValores : nullptr},
        {"IOF", false, "Para nota de importação é necessário informar o imposto sobre operações financeiras (IOF)!",
         t ? t->DBEdit64 : nullptr, t ? t->tsValores : nullptr},
    };
    for (const Exige& e : exige) {
        data::Field* c = item.findField(e.campo);
        // A dataset that does not carry the column is not held to its rule.
        if (!c) continue;
        // Only BASE_CALCULO_IMPORTACAO treats 0 as missing. Customs expenses or IOF of 0 are
        // accepted, as long as the field is not null.
        bool falta = c->isNull() || c->asString().empty() || (e.zeroFalta && c->asFloat() == 0);
        if (!falta) continue;
        if (t) {
            // The outer page is opened before the inner one, and both before the focus is set,
            // because an edit on a hidden page cannot take it.
            t->PageControl1->setActivePage(t->TS_Importacao);
            t->PageControl2->setActivePage(e.aba);
        }
        ui::messageDlg(e.mensagem, ui::MsgType::Warning, ui::Buttons_OK);
        if (e.edit && e.edit->canFocus()) e.edit->setFocus();
        throw rtl::Abort();
    }
}
