// The checks and the pricing of an order item before it is stored: price table, limits,
// product, price list and minimum prices, credit, order total, shipped quantities, billing
// criterion, grouping and client codes.
#include <exception>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "orders/RegrasItemPedido.h"
#include "orders/RegrasPedido.h"
#include "orders/SqlPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// Checks an order item and completes its fields, and a refusal leaves by an exception, mostly
// rtl::Abort after a message. The steps share the item dataset, the order record, the product form
// and the list form, and their order matters: the price table is settled first, the quantity then
// selects the price-list line, that line feeds the price checks, and the change in value feeds the
// credit checks and the order total. Once the total has been changed, a scope guard restores it if
// an exception leaves the handler. The grid quantities and the final unit codes are written at the
// very end.
double valorDe(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

} // namespace

// Without the product form the handler returns at once and nothing is checked or filled, since
// averages, weights and focus come from that form. The item's fields are changed in place as the
// steps advance, so a late refusal leaves the earlier changes in the dataset; what the guard of
// step 17 puts back is the order total.
void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforePost() {
    TF_DigitacaoPedidoDetalheProduto* j = F_DigitacaoPedidoDetalheProduto;
    if (!j) return;
    data::Query& i = *Q_Item_Pedido;
    data::Query& p = registro();
    TF_DigitacaoPedido& l = lista();
    const bool novo = i.state() == data::DatasetState::Insert;
    // Never returns: it shows the message, moves the focus and throws, so code after a call may
    // rely on the check having passed. A given foco wins over the default, and if it cannot take
    // the focus there is no fallback to FocaEditAposMensagem. Passing focaItem as false with no
    // foco leaves the focus where it is.
    auto recusa = [&](const std::string& texto, MsgType tipo = MsgType::Warning, ui::Control* foco = nullptr,
                      bool focaItem = true) {
        ui::messageDlg(texto, tipo, ui::Buttons_OK);
        if (foco) {
            if (foco->canFocus()) foco->setFocus();
        } else if (focaItem && j->visible()) {
            j->FocaEditAposMensagem();
        }
        throw rtl::Abort();
    };
    const Value item = i.fieldValue("SEQUENCIAL_ITEM_PEDIDO");
    // The column name is concatenated because SQL cannot bind an identifier, so pass literals from
    // the code here and never typed text. The item's key is bound.
    auto armazenado = [&](const char* coluna) {
        return consulta::valor({std::string("SELECT ") + coluna + " FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :I"},
                               {{"I", item}});
    };

    // 1: the item's table; the order's one is kept as null
    double tabela = p.fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat();
    // A null table on the item means that it follows the order's. With order table 12, an item
    // holding 12 is cleared to null, while one holding 15 keeps it, sets tabela to 15 and has it
    // validated. Later steps must use tabela, not the field, which may now be null.
    if (!i.fieldByName("SEQUENCIAL_TABELA_PRECO").isNull()) {
        if (i.fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat() == tabela) i.fieldByName("SEQUENCIAL_TABELA_PRECO").clear();
        else {
            tabela = i.fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat();
            j->vSequencialTabelaPreco = tabela;
            j->validaTabelaPrecoItem();
        }
    }
    // 2: the average caption without group separators
    {
        // The caption is also an input: step 10 parses it as a number, and a group separator would
        // get in the way. With a decimal comma, "1.234,5" becomes "1234,5".
        std::string media = j->lbMedia->caption();
        const char grupo = rtl::formatSettings().decimalSeparator == ',' ? '.' : ',';
        std::erase(media, grupo);
        j->lbMedia->setCaption(media);
    }
    // The value the item had before this edit, with 0 standing for a new item or a null old value.
    // Step 15 subtracts it to find how much the order changes.
    const double valorAnterior = novo ? 0.0 : i.fieldByName("VALOR_TOTAL").oldValue().isNull()
                                                 ? 0.0
                                                 : data::valueAsFloat(i.fieldByName("VALOR_TOTAL").oldValue());
    // 3
    if (novo || i.fieldByName("VALOR_TOTAL").asFloat() != valorAnterior) vExecutouAtualizacaoLimiteCredCliente = false;
    // 4: items per order
    if (novo && limite_itens_pedido > 0 &&
        TF_DigitacaoPedido::QuantidadeItensPedido(p.fieldByName("SEQUENCIAL_PEDIDO").asFloat()) >= limite_itens_pedido)
        recusa("Quantidade de itens maior que a quantidade permitida.");
    // 5: the shipping mode of an item already picked
    if (!novo && i.fieldByName("MODO_EMBARQUE").asString() != data::valueAsString(armazenado("MODO_EMBARQUE")) &&
        data::valueAsInteger(consulta::valor({"SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = :I"},
                                             {{"I", item}})) > 0) {
        // The focus has to move before the throw. Unlike recusa, this refusal shows no dialog and
        // carries its text in the exception.
        j->FocaEditAposMensagem();
        throw rtl::Exception("Existe Expedição efetuada para este item!\rFaça o estorno para poder alterar a \"Forma de "
                             "Expedição\"!");
    }
    // 6
    if (i.fieldByName("QUANTIDADE").asFloat() <= 0)
        recusa("Valor inválido para o campo quantidade.\rValor informado: " + i.fieldByName("QUANTIDADE").asString());
    // 7: the product's line is the agent's
    if (data::valueAsInteger(consulta::valor({"/*PRG#270*/ SELECT COUNT(*) FROM KALDO_VEN.PRODUTO P",
                                              "  JOIN KALDO_VEN.LINHA_REPRESENTANTE L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA",
                                              " WHERE P.CODIGO_PRODUTO = :C AND L.CODIGO_REPRESENTANTE = :R"},
                                             {{"C", i.fieldValue("CODIGO_PRODUTO")},
                                              {"R", p.fieldValue("CODIGO_REPRESENTANTE")}})) == 0)
        recusa("Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as preferências do "
               "cadastro do agente.");
    // 8: grid quantities, written at the end
    const bool porUnidade = i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "U" ||
                            i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "UN";
    // The typed quantity is pieces for U or UN and weight otherwise, and the form's average
    // supplies the other figure. Typing 10 in U gives 10 pieces and MediaPeso as weight; typing
    // 250 in KG gives a weight of 250 and MediaQuantidade pieces.
    const double quantidadeItem = porUnidade ? i.fieldByName("QUANTIDADE").asFloat() : double(j->MediaQuantidade);
    const double pesoItem = porUnidade ? j->MediaPeso : i.fieldByName("QUANTIDADE").asFloat();
    // 9: the product
    auto prod = consulta::abre({"/*PRG#270*/ SELECT P.SEQUENCIAL_PRODUTO, NVL(P.PESO_LIQUIDO, 0) PESO_LIQUIDO, M.TIPO_MATERIAL",
                                "  FROM KALDO_VEN.PRODUTO P JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
                                " WHERE P.CODIGO_PRODUTO = :C"},
                               {{"C", i.fieldValue("CODIGO_PRODUTO")}});
    // Step 7 has already refused a code that is not in PRODUTO, so an empty result here points to
    // a product without a matching material. The product key is then null and the weight check is
    // skipped.
    i.fieldByName("SEQUENCIAL_PRODUTO").setValue(prod->isEmpty() ? Value() : prod->fieldValue("SEQUENCIAL_PRODUTO"));
    // A null weight was turned into 0 by the query and is refused like a zero one. Material type S
    // is exempt.
    if (!prod->isEmpty() && prod->fieldByName("PESO_LIQUIDO").asFloat() <= 0 &&
        prod->fieldByName("TIPO_MATERIAL").asString() != "S")
        recusa("Produto sem Peso Líquido Cadastrado!");
    // 10: quantity for the price list
    double q;
    // A new item counts as changed. For a stored one the old value decides, with null read as 0.
    const bool quantidadeMudou = novo || i.fieldByName("QUANTIDADE").asFloat() != valorDe(i.fieldByName("QUANTIDADE").oldValue());
    // With this option the larger of the two quantities selects the price: an item of 30 in an
    // order with 100 planned is priced as 100.
    if (l.vExibirQtdeNegociadaMixProduto)
        q = std::max(i.fieldByName("QUANTIDADE").asFloat(), p.fieldByName("QUANTIDADE_PREVISTA").asFloat());
    else if (quantidadeMudou) {
        // The base is in pieces for unit items and otherwise the average caption cleaned in step
        // 2, or 0 when that does not parse.
        const double base = porUnidade ? i.fieldByName("QUANTIDADE").asFloat() : rtl::strToFloatDef(j->lbMedia->caption(), 0);
        q = valorDe(consulta::valor({"/*PRG#270*/ SELECT KALDO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(:T, :P, :B) quantidade_fator",
                                     "  FROM DUAL"},
                                    {{"T", Value(tabela)}, {"P", i.fieldValue("SEQUENCIAL_PRODUTO")}, {"B", Value(base)}}));
    } else {
        // With the quantity untouched, the factor quantity already on the item is used again
        // instead of being recalculated.
        q = i.fieldByName("QUANTIDADE_ITEM_FATOR").asFloat();
    }
    // 11: the price-list line
    j->vSequencialTabelaPreco = tabela;
    // These form members are refreshed before the price lookup; step 1 sets the table there only
    // when the item has one of its own, and the product key has just been resolved in step 9.
    j->sequencial_produto = i.fieldByName("SEQUENCIAL_PRODUTO").asFloat();
    const orders::LinhaPauta linha = precosDoItem(Value(tabela), i.fieldValue("SEQUENCIAL_PRODUTO"), Value(sequencial_linha), 0,
                                                  q, item, i.fieldValue("ID_CAMPANHA_FIFO"));
    if (linha.vendaLiberada != 1) recusa("Este produto não está liberado na tabela de preço ! ");
    // 12: FIFO campaign floor price
    const bool campanha = i.fieldByName("ID_CAMPANHA_FIFO").asFloat() != 0;
    // The floor needs a product code that reads as a number above zero, a positive campaign id and
    // a positive campaign price. A code such as "AB12" parses to 0 and so has no floor; 0 in
    // precoFifo means none.
    const double precoFifo = rtl::strToFloatDef(i.fieldByName("CODIGO_PRODUTO").asString(), 0) > 0 &&
                                     i.fieldByName("ID_CAMPANHA_FIFO").asFloat() > 0 && linha.precoFifo > 0
                                 ? linha.precoFifo
                                 : 0;
    // Both prices are brought to four decimals first, so that digits beyond the stored precision
    // do not cause a refusal. With a floor of 10.50, a price of 10.40 is refused. Step 22 lifts to
    // the floor a raw price that passes here but is still slightly lower.
    if (precoFifo > 0 && orders::arredondaValor(4, i.fieldByName("VALOR_UNITARIO").asFloat()) < orders::arredondaValor(4, precoFifo)) {
        ui::messageDlg("Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ " +
                           rtl::formatFixed(precoFifo, 4) + " ) !",
                       MsgType::Warning, ui::Buttons_OK);
        // recusa is not used here because quantity and price must also be emptied, after the
        // message and before the throw, which makes the user enter both again.
        i.fieldByName("QUANTIDADE").clear();
        i.fieldByName("VALOR_UNITARIO").clear();
        if (j->visible()) j->FocaEditAposMensagem();
        throw rtl::Abort();
    }
    // 13: price checks
    const double unitario = i.fieldByName("VALOR_UNITARIO").asFloat();
    auto maximo = [&] {
        validaPrecoMaximo(orders::arredondaValor(4, unitario), orders::arredondaValor(4, linha.precoTabela),
                          orders::arredondaValor(4, linha.precoLiberado), orders::arredondaValor(4, linha.precoMaximo));
    };
    double minimoTabela = 0;
    // A nonzero parameter skips both the minimum and the maximum check of this step and just
    // records the table price. The campaign floor of step 12 has been applied by then.
    if (l.parametroInt("ITEM_PEDIDO_ABAIXO_TABELA") != 0) {
        i.fieldByName("VALOR_UNITARIO_TABELA").setFloat(linha.precoMinimoTabela);
    } else {
        const bool acrescer = p.fieldByName("CONDICAO_DESCONTO_ACRESCER").asInteger() == 1;
        // When the discount condition is a surcharge, the check runs without asking
        // ValidaTabelaPreco, which the short circuit leaves uncalled.
        if (acrescer || ValidaTabelaPreco()) {
            const orders::ChecagemPreco c = orders::checaPrecoMinimo(linha, unitario, acrescer, campanha);
            if (c.resultado == orders::ChecagemPreco::SemProdutoBase)
                recusa("O Produto " + i.fieldByName("CODIGO_PRODUTO").asString() + " não está informado na Tabela Base " +
                           linha.numeroTabelaBase + " .Verifique!",
                       MsgType::Warning, j->DBEdit1);
            if (c.resultado == orders::ChecagemPreco::Recusa)
                recusa(orders::textoPrecoMinimo(c.minimo), MsgType::Warning, j->DBEdit3);
            if (acrescer) {
                // Under a surcharge the table and minimum price fields are left alone, and the
                // negotiated weight is written only if the line has a released price.
                if (linha.precoLiberado > 0) i.fieldByName("PESO_MINIMO_NEGOCIADO").setFloat(linha.pesoMinimoNegociado);
            } else {
                minimoTabela = linha.precoMinimoTabela;
                i.fieldByName("PESO_MINIMO_NEGOCIADO").setFloat(linha.pesoMinimoNegociado);
                i.fieldByName("VALOR_UNITARIO_TABELA").setFloat(linha.precoMinimoTabela);
                i.fieldByName("VALOR_UNITARIO_MINIMO").setFloat(linha.precoMinimo);
            }
            // Reached only after the minimum was accepted, since both refusals above throw.
            maximo();
        }
    }
    // 14: commission composition on the table price
    if (data::valueAsString(consulta::valor({"/*PRG#270*/ SELECT T.COMPOSICAO FROM KALDO_FIN.REPRESENTANTE R",
                                             "  JOIN KALDO_FIN.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO",
                                             " WHERE R.CODIGO_REPRESENTANTE = :R"},
                                            {{"R", p.fieldValue("CODIGO_REPRESENTANTE")}})) == "O") {
        // For composition O this replaces what step 13 wrote to VALOR_UNITARIO_TABELA: the package
        // computes it when the setting is T, otherwise it takes minimoTabela, which stays 0 unless
        // the minimum check ran without a surcharge.
        if (data::valueAsString(U_KALDO::ConfigValue("VALOR_UNITARIO_TABELA_PRECO")) == "T")
            i.fieldByName("VALOR_UNITARIO_TABELA")
                .setValue(consulta::valor({"SELECT KALDO_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA(:T, :P, :L, :C, :CL, :R)",
                                           "  FROM DUAL"},
                                          {{"T", Value(tabela)},
                                           {"P", i.fieldValue("SEQUENCIAL_PRODUTO")},
                                           {"L", Value(sequencial_linha)},
                                           {"C", p.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO")},
                                           {"CL", p.fieldValue("CODIGO_CLIENTE")},
                                           {"R", p.fieldValue("SEQUENCIAL_REGIAO_VENDA")}}));
        else
            i.fieldByName("VALOR_UNITARIO_TABELA").setFloat(minimoTabela);
    }
    // 15: the change in value
    const double d = orders::arredondaValor(2, i.fieldByName("VALOR_TOTAL").asFloat() - valorAnterior);
    // 16: credit limits
    if (novo || d > 0) {
        // The client is read again so that the limits are current and belong to this order's
        // client. A stored item that does not grow skips this: going from 500 to 620 tests the
        // limits with 120, going from 500 to 450 tests nothing.
        Q_Cliente->close();
        Q_Cliente->paramByName("CODIGO_ENTIDADE").setValue(p.fieldValue("CODIGO_ENTIDADE_CLIENTE"));
        Q_Cliente->paramByName("CODIGO_EMPRESA").setValue(p.fieldValue("CODIGO_EMPRESA"));
        Q_Cliente->open();
        auto advertencia = [&](const std::string& texto) {
            ui::messageBox(texto, ".:: Advertência ::.", MsgType::Warning, ui::Buttons_OK);
            if (j->visible()) j->FocaEditAposMensagem();
            throw rtl::Abort();
        };
        // Each advertencia throws, so the user sees one warning at a time, with the credit limit
        // first.
        if (UltrapassouLimiteCredito(true, d)) advertencia("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
        // The per-order and per-day limits exclude each other. Type D selects the day; another
        // type, or a client that was not found, falls to the per-order limit.
        const bool porDia = !Q_Cliente->isEmpty() && Q_Cliente->fieldByName("TIPO_LIMITE_PEDIDO").asString() == "D";
        if (!porDia && UltrapassouLimitePedido(d)) advertencia("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
        if (porDia && UltrapassouLimiteDia(d)) advertencia("Valor do Pedido Ultrapassou o limite por Dia do Cliente !");
    }
    // 17: the order total follows the item; a later refusal puts it back, so the corrected
    // item posted again adds its difference only once
    editaRegistroSeNavegando();
    // For an order of 1000 whose item goes from 500 to 620, the total becomes 1120. If a later
    // step refuses, it returns to 1000; left at 1120, the next post would add 120 again and give
    // 1240.
    const double totalAntes = p.fieldByName("VALOR_TOTAL").asFloat();
    p.fieldByName("VALOR_TOTAL").setFloat(totalAntes + d);
    // Must be created before the remaining checks, as it covers only exceptions thrown after it.
    // It compares the number of exceptions in flight now and at destruction, so it acts when one
    // is leaving this handler and not because another was already unwinding when it began. A
    // normal exit keeps the new total.
    struct VoltaTotal {
        data::Field& total;
        double antes;
        int excecoes = std::uncaught_exceptions();
        ~VoltaTotal() {
            if (std::uncaught_exceptions() <= excecoes) return;
            // A destructor is noexcept by default, and an exception escaping during unwinding
            // would end the program, so a failure to restore is swallowed.
            try {
                total.setFloat(antes);
            } catch (...) {
            }
        }
    } voltaTotal{p.fieldByName("VALOR_TOTAL"), totalAntes};
    // 18: the product is priced in the table
    if (data::valueAsInteger(consulta::valor({"/*PRG#270*/ SELECT COUNT(*) FROM KALDO_VEN.ITEM_PRECO",
                                              " WHERE SEQUENCIAL_PRODUTO = :P AND SEQUENCIAL_TABELA_PRECO = :T"},
                                             {{"P", i.fieldValue("SEQUENCIAL_PRODUTO")}, {"T", Value(tabela)}})) == 0)
        recusa("Este produto não pertence à esta tabela! ");
    // 19: shipped quantities as stored
    auto expedicao = consulta::abre({"/*PRG#270*/ SELECT I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE_PESO, I.EXPEDIDO,",
                                     "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
                                     "         WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO) LOTES",
                                     "  FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_ITEM_PEDIDO = :I"},
                                    {{"I", item}});
    // When lots exist, the shipped figures come from the stored row and override what the dataset
    // holds, which may be out of date. An item without lots, including a new one with no row yet,
    // starts again from zero.
    if (!expedicao->isEmpty() && expedicao->fieldByName("LOTES").asInteger() > 0) {
        i.fieldByName("QUANTIDADE_EXPEDIDO").setValue(expedicao->fieldValue("QUANTIDADE_EXPEDIDO"));
        i.fieldByName("QUANTIDADE_PESO").setValue(expedicao->fieldValue("QUANTIDADE_PESO"));
        i.fieldByName("EXPEDIDO_ITEM").setValue(expedicao->fieldValue("EXPEDIDO"));
    } else {
        for (const char* c : {"QUANTIDADE_EXPEDIDO", "QUANTIDADE_PESO", "EXPEDIDO_ITEM"}) i.fieldByName(c).setFloat(0);
    }
    // 20, 21: shipped mark
    if (i.fieldByName("QUANTIDADE").asFloat() > j->Quantidade) i.fieldByName("EXPEDIDO_ITEM").setInteger(0);
    // This runs after the mark was copied in step 19 and possibly reset for a larger quantity, and
    // has the last word: B is always marked as shipped, L is unmarked while nothing has been
    // shipped, and other modes keep what they had.
    if (l.ProcessoSimplificadoExpedicaoManual == 0) {
        if (i.fieldByName("MODO_EMBARQUE").asString() == "B") i.fieldByName("EXPEDIDO_ITEM").setInteger(1);
        else if (i.fieldByName("MODO_EMBARQUE").asString() == "L" && i.fieldByName("QUANTIDADE_EXPEDIDO").asFloat() == 0 &&
                 i.fieldByName("QUANTIDADE_PESO").asFloat() == 0)
            i.fieldByName("EXPEDIDO_ITEM").setInteger(0);
    }
    // 22: the unit price at four decimals, never below the campaign's
    if (unitario < precoFifo && campanha) i.fieldByName("VALOR_UNITARIO").setFloat(precoFifo);
    else
        i.fieldByName("VALOR_UNITARIO")
            .setValue(consulta::valor({"SELECT TRUNC(:V, 4) FROM DUAL"}, {{"V", i.fieldValue("VALOR_UNITARIO")}}));
    // 23
    if (i.fieldByName("VALOR_UNITARIO").asFloat() == 0)
        recusa("O item está com o valor unitário zerado. Verifique!", MsgType::Error, j->visible() ? j->DBEdit3 : nullptr,
               false);
    // 24: billing product
    if (i.fieldByName("CODIGO_PRODUTO_FATURAMENTO").isNull())
        i.fieldByName("SEQUENCIAL_PRODUTO_FATURAMENTO").clear();
    else
        i.fieldByName("SEQUENCIAL_PRODUTO_FATURAMENTO")
            .setValue(U_KALDO::RetornaCampo("KALDO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "",
                                            i.fieldValue("CODIGO_PRODUTO_FATURAMENTO")));
    // 25: billing unit among the product's conversions
    const std::string unidadeFat = rtl::trim(i.fieldByName("UNIDADE_MEDIDA_FATURAMENTO").asString());
    // A blank billing unit is allowed and skips both the conversion check and the comparison in
    // step 26.
    if (!unidadeFat.empty()) {
        // Conversions belong to the material of the product being billed, so the billing product
        // is used when there is one and the item's own product otherwise.
        const Value produtoConversao = i.fieldByName("CODIGO_PRODUTO_FATURAMENTO").isNull()
                                           ? i.fieldValue("CODIGO_PRODUTO")
                                           : i.fieldValue("CODIGO_PRODUTO_FATURAMENTO");
        if (data::valueAsInteger(consulta::valor(
                {"/*PRG #271 */ SELECT COUNT(*) FROM KALDO_MAT.UNIDADE_MEDIDA U",
                 "  JOIN KALDO_MAT.CONVERSAO_UNIDADE C ON C.UNIDADE_MEDIDA_CONVERSAO = U.CODIGO_UNIDADE_MEDIDA",
                 "  JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = C.CODIGO_MATERIAL",
                 " WHERE U.CODIGO_UNIDADE_MEDIDA = :U AND P.CODIGO_PRODUTO = :P"},
                {{"U", Value(unidadeFat)}, {"P", produtoConversao}})) == 0)
            recusa("Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas conversões de unidade "
                   "do cadastro de produto.");
    }
    // 26
    if (j->vVisualizaCriterioFat == 1 && !unidadeFat.empty() && unidadeFat == j->vUnidadeMedida)
        recusa("A unidade de medida do critério de faturamento tem que ser diferente da unidade de medida informada no "
               "folder geral opção \"Tipo de Medida\".",
               MsgType::Error, j->DBEdit6);
    // 27, 28
    j->VerificaExpedicao();
    // Applies to stored items only. A false result aborts without a message from this handler.
    if (!novo && !j->ValidaPermissaoUsuario(i.fieldByName("COMISSAO").asFloat())) throw rtl::Abort();
    // 29: orders of the grouping program
    if (!novo && data::valueAsString(U_KALDO::ConfigValue("UTILIZA_PEDIDO_PLATAFORMA")) == "1") {
        bool mudou = false;
        // Only changes that matter to the grouping count, so editing the client's codes, for
        // instance, stays possible on a grouped order. The comparison has to follow step 24, which
        // resolves the billing product key compared here.
        for (const char* c : {"SEQUENCIAL_PRODUTO_FATURAMENTO", "UNIDADE_MEDIDA_FATURAMENTO", "QUANTIDADE_FATURAMENTO",
                              "VALOR_UNITARIO_FATURAMENTO", "SEQUENCIAL_PRODUTO", "QUANTIDADE"})
            mudou = mudou || !(i.fieldByName(c).value() == i.fieldByName(c).oldValue());
        // A new unit price counts as a change only while the billing criterion is in use. It is
        // compared after step 22 has truncated it.
        mudou = mudou || (j->vVisualizaCriterioFat == 1 &&
                          !(i.fieldByName("VALOR_UNITARIO").value() == i.fieldByName("VALOR_UNITARIO").oldValue()));
        if (mudou) {
            const Value seq = p.fieldValue("SEQUENCIAL_PEDIDO");
            // An order marked as PEDIDO_PLATAFORMA is locked once it has been grouped. Any other
            // order is locked if it appears in DISTRIBUICAO_PEDIDO, that is, if the grouping
            // produced it, until the grouping is undone.
            if (p.fieldByName("PEDIDO_PLATAFORMA").asInteger() == 1) {
                if (orders::pedidoAgrupado(seq))
                    recusa("Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!",
                           MsgType::Error, nullptr, false);
            } else if (data::valueAsInteger(consulta::valor(
                           {"SELECT COUNT(*) FROM KALDO_VEN.DISTRIBUICAO_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"}, {{"P", seq}})) > 0) {
                recusa("Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. É necessário Desfazer o "
                       "Agrupamento para efetuar a alteração!",
                       MsgType::Error, nullptr, false);
            }
        }
    }
    // 30: an invoiced order
    if (data::valueAsString(consulta::valor({"SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"},
                                            {{"P", p.fieldValue("SEQUENCIAL_PEDIDO")}})) == "F")
        recusa("Alteração não permitida! O Pedido já foi faturado!", MsgType::Error, nullptr, false);
    // 31: items per invoice
    if (v_codigo_pais_empresa == 5860 && v_total_itens_nota > 0) {
        // This item is excluded from the count and added back as 1, so the result is the same
        // whether or not it is already stored. With a limit of 20, 19 other items give 20 and
        // pass, while 20 others give 21 and are refused.
        const double n = 1 + valorDe(consulta::valor({"SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO",
                                                      " WHERE SEQUENCIAL_PEDIDO = :P AND SEQUENCIAL_ITEM_PEDIDO <> :I"},
                                                     {{"P", p.fieldValue("SEQUENCIAL_PEDIDO")}, {"I", item}}));
        if (n > v_total_itens_nota)
            recusa("Este pedido excedeu o total de " + rtl::formatFloat("0", v_total_itens_nota) +
                       " itens! Por favor, gere um novo pedido! ",
                   MsgType::Error);
    }
    // 32, 33: client codes and auxiliary quantity
    if (vExigeInfPedidoCompraXML == 1) {
        // The client's item number must be above zero, whereas the product code just has to be
        // filled in. Each refusal sends the focus to its own edit.
        if (i.fieldByName("CODIGO_ITEM_PEDIDO_CLIENTE").asFloat() <= 0)
            recusa("ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!", MsgType::Warning,
                   j->edtItemPedidoCliente);
        if (i.fieldByName("CODIGO_PRODUTO_CLIENTE").asString().empty())
            recusa("ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!", MsgType::Warning,
                   j->edtCodigoProdutoCliente);
    }
    // The auxiliary quantity is demanded only for shipping mode B.
    if (vExigeInfQtdeAuxiliar == 1 && i.fieldByName("MODO_EMBARQUE").asString() == "B" &&
        i.fieldByName("QUANTIDADE_AUXILIAR").asFloat() <= 0)
        recusa("ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!", MsgType::Warning,
               j->edtQtdeAuxiliar);
    // 34 to 36
    if (!porUnidade) i.fieldByName("PESO_MEDIO_ESTOQUE").setFloat(j->xPeso);
    // The figures worked out in step 8 are written here, when no refusal can follow.
    i.fieldByName("QUANTIDADE_ITEM").setFloat(quantidadeItem);
    i.fieldByName("PESO_ITEM").setFloat(pesoItem);
    // Must stay after the tests on the unit, which accept both spellings. KG is stored as P and UN
    // as U, while other codes pass unchanged.
    if (i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "KG") i.fieldByName("TIPO_UNIDADE_MEDIDA").setString("P");
    else if (i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "UN") i.fieldByName("TIPO_UNIDADE_MEDIDA").setString("U");
}
