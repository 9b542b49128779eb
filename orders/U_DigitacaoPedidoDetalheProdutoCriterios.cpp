// The item editor's FIFO campaign, billing criterion, sales order and slaughter destination:
// their lookups and the checks when their edits are left.
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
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

// Shows the message first, then puts the focus back on the control to correct, and leaves by
// exception. Code after a call to it never runs, so fields that must be cleared have to be cleared
// before the call. A null control, or one that cannot take the focus, just skips the focus step.
[[noreturn]] void recusa(const std::string& texto, ui::Control* foco) {
    ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK);
    if (foco && foco->canFocus()) foco->setFocus();
    throw rtl::Abort();
}

// Turns null into an empty string, so callers test null, empty and blank codes with a single
// empty().
std::string aparado(const Value& v) { return v.isNull() ? std::string() : rtl::trim(data::valueAsString(v)); }

} // namespace

// Creates the lookup buttons and description labels and wires the handlers of this part of the
// editor. The panel, tabs, edits and check box it uses as parents or gives handlers to must
// already exist, and the order window's global pointer must be set, because its items data source
// feeds the labels.
void TF_DigitacaoPedidoDetalheProduto::criaCriterios() {
    data::DataSource* ds = F_DigitacaoPedidoDetalhe->DSQ_Item_Pedido;
    auto rotulo = [&](const char* nome, ui::Control* pai, const char* campo) {
        auto* l = create<ui::DbLabel>(nome, pai);
        l->setDataSource(ds);
        l->setDataField(campo);
        return l;
    };
    B_Campanha = create<ui::Button>("B_Campanha", pnlCampanha, "...");
    B_OrdemVenda = create<ui::Button>("B_OrdemVenda", tabCriterioExpedicao, "...");
    lblDescOrdemVenda = rotulo("lblDescOrdemVenda", tabCriterioExpedicao, "DESC_ORDEM_VENDA");
    B_DestinoAbate = create<ui::Button>("B_DestinoAbate", tabCriterioExpedicao, "...");
    lblDescDestinoAbate = rotulo("lblDescDestinoAbate", tabCriterioExpedicao, "DESCRICAO_DESTINO_ABATE");
    B_ProdutoFaturamento = create<ui::Button>("B_ProdutoFaturamento", tabCriterioFaturamento, "...");
    B_UnidadeFaturamento = create<ui::Button>("B_UnidadeFaturamento", tabCriterioFaturamento, "...");
    B_Campanha->onClick = [this] { B_CampanhaClick(); };
    edtCampanha->onExit = [this] { edtCampanhaExit(); };
    B_ProdutoFaturamento->onClick = [this] { B_ProdutoFaturamentoClick(); };
    edtProdutoFaturamento->onExit = [this] { edtProdutoFaturamentoExit(); };
    B_UnidadeFaturamento->onClick = [this] { B_UnidadeFaturamentoClick(); };
    DBEdit6->onExit = [this] { DBEdit6Exit(); };
    // Quantity and unit price share one handler, so the billing total follows whichever of the two
    // was left last.
    edtQuantidadeFaturamento->onExit = [this] { CalculaValorFaturamento(); };
    edtValorUnitarioFaturamento->onExit = [this] { CalculaValorFaturamento(); };
    B_OrdemVenda->onClick = [this] { B_OrdemVendaClick(); };
    edtOrdemVenda->onExit = [this] { edtOrdemVendaExit(); };
    chkDesativarContrato->onClick = [this] { chkDesativarContratoClick(); };
    B_DestinoAbate->onClick = [this] { B_DestinoAbateClick(); };
    edtDestinoAbate->onExit = [this] { edtDestinoAbateExit(); };
}

// ------------------------------------------------------------------ FIFO campaign

bool TF_DigitacaoPedidoDetalheProduto::ValidaCampanhaFIFO(const std::string& codigoProduto) {
    data::Query& p = pedido();
    // Counts the rows that tie the item's chosen campaign to this product and company with the
    // order's issue date inside the period. TRUNC drops the time of day on both sides: an order
    // issued on the 10th at 15:40 still fits a campaign that ends on the 10th at 00:00.
    return data::valueAsInteger(consulta::valor(
               {"/*PRG#270*/ SELECT COUNT(*) FROM KALDO_VEN.CAMPANHA_FIFO C",
                "  JOIN KALDO_VEN.CAMPANHA_FIFO_ITEM I ON I.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO",
                "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                " WHERE C.ID_CAMPANHA_FIFO = :CAMPANHA AND P.CODIGO_PRODUTO = :PRODUTO AND C.CODIGO_EMPRESA = :EMPRESA",
                "   AND TRUNC(:DATA) BETWEEN TRUNC(C.DATA_VIGENCIA_INICIAL) AND TRUNC(C.DATA_VIGENCIA_FINAL)"},
               {{"CAMPANHA", item().fieldValue("ID_CAMPANHA_FIFO")},
                {"PRODUTO", Value(codigoProduto)},
                {"EMPRESA", p.fieldValue("CODIGO_EMPRESA")},
                {"DATA", p.fieldValue("DATA_EMISSAO")}})) > 0;
}

// Decides whether the campaign field is offered for the item. It asks whether some campaign fits
// the order and product, whereas ValidaCampanhaFIFO checks the one already entered.
void TF_DigitacaoPedidoDetalheProduto::ofereceCampanha() {
    data::Query& i = item();
    data::Query& p = pedido();
    // Without a product there is nothing to search for, so the panel is hidden and the query is
    // skipped.
    if (aparado(i.fieldValue("CODIGO_PRODUTO")).empty()) {
        pnlCampanha->setVisible(false);
        return;
    }
    // A campaign counts when it covers the product, company and issue date and also lists both the
    // order's representative and its price table. The product is matched through
    // sequencial_produto, so that member must already hold the current product when this runs.
    const bool existe =
        data::valueAsInteger(consulta::valor(
            {"/*PRG#270*/ SELECT COUNT(*) FROM KALDO_VEN.CAMPANHA_FIFO C",
             "  JOIN KALDO_VEN.CAMPANHA_FIFO_ITEM I ON I.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO",
             " WHERE C.CODIGO_EMPRESA = :EMPRESA AND I.SEQUENCIAL_PRODUTO = :PRODUTO",
             "   AND TRUNC(:DATA) BETWEEN TRUNC(C.DATA_VIGENCIA_INICIAL) AND TRUNC(C.DATA_VIGENCIA_FINAL)",
             "   AND EXISTS (SELECT 1 FROM KALDO_VEN.CAMPANHA_FIFO_REPRESENTANTE CR",
             "       JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE",
             "       JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE",
             "      WHERE CR.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO AND E.CODIGO_ENTIDADE = :REPRESENTANTE)",
             "   AND EXISTS (SELECT 1 FROM KALDO_VEN.CAMPANHA_FIFO_TABELA_PRECO CT",
             "       JOIN KALDO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO",
             "      WHERE CT.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO AND T.NUMERO_TABELA = :TABELA)"},
            {{"EMPRESA", p.fieldValue("CODIGO_EMPRESA")},
             {"PRODUTO", Value(sequencial_produto)},
             {"DATA", p.fieldValue("DATA_EMISSAO")},
             {"REPRESENTANTE", p.fieldValue("CODIGO_ENTIDADE_REPRESENTANTE")},
             {"TABELA", p.fieldValue("NUMERO_TABELA")}})) > 0;
    // The panel gets its visibility before the focus is tried, because the edit sits inside it.
    pnlCampanha->setVisible(existe);
    if (existe) {
        if (edtCampanha->canFocus()) edtCampanha->setFocus();
    } else if (editandoItem()) {
        // With no campaign to offer, an ID left from an earlier product is removed, since the user
        // could no longer see it in the hidden panel. The row must be in edit or insert state for
        // this.
        i.fieldByName("ID_CAMPANHA_FIFO").clear();
    }
}

void TF_DigitacaoPedidoDetalheProduto::B_CampanhaClick() {
    if (!B_Campanha->enabled()) return;
    if (edtCampanha->canFocus()) edtCampanha->setFocus();
    data::Query& p = pedido();
    // the lookup is captioned for this search only
    PesquisaGlobal5().setCaption("Pesquisa Campanha FIFO");
    // The caption is restored by a destructor because the method has several ways out: nothing
    // picked, the normal end, or the Abort that edtCampanhaExit can throw. It lives until the
    // method ends, so the restoring comes after that check as well.
    struct Legenda {
        ~Legenda() { PesquisaGlobal5().setCaption("Pesquisa"); }
    } legenda;
    Value v = orders::pesquisa(
        "SELECT C.ID_CAMPANHA_FIFO \"Código\", C.DESCRICAO \"Descrição\", C.DATA_VIGENCIA_INICIAL \"Vigência Inicial\","
        " C.DATA_VIGENCIA_FINAL \"Vigência Final\" FROM KALDO_VEN.CAMPANHA_FIFO C"
        " JOIN KALDO_VEN.CAMPANHA_FIFO_ITEM I ON I.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO"
        " WHERE I.SEQUENCIAL_PRODUTO = :PRODUTO AND C.CODIGO_EMPRESA = :EMPRESA"
        " AND TRUNC(:DATA) BETWEEN TRUNC(C.DATA_VIGENCIA_INICIAL) AND TRUNC(C.DATA_VIGENCIA_FINAL)"
        " ORDER BY C.DATA_VIGENCIA_INICIAL DESC",
        1, 3, 2,
        {{"PRODUTO", Value(sequencial_produto)}, {"EMPRESA", p.fieldValue("CODIGO_EMPRESA")}, {"DATA", p.fieldValue("DATA_EMISSAO")}});
    if (v.isNull()) return;
    // The row is put into edit state if it isn't yet, as edtCampanhaExit returns at once
    // otherwise. Calling that handler gives a picked campaign the same check, description and
    // price as a typed one.
    if (!editandoItem()) item().edit();
    item().fieldByName("ID_CAMPANHA_FIFO").setValue(v);
    edtCampanhaExit();
}

// Checks the campaign entered, fills its description and reprices the item. Zero means no campaign
// and just clears the description. A refusal throws, so neither the new price nor the quota
// refresh at the end is reached.
void TF_DigitacaoPedidoDetalheProduto::edtCampanhaExit() {
    data::Query& i = item();
    if (!editandoItem()) return;
    const std::string codigo = aparado(i.fieldValue("CODIGO_PRODUTO"));
    if (i.fieldByName("ID_CAMPANHA_FIFO").asFloat() != 0) {
        // The description doubles as the existence test: null means the campaign was not found.
        // The period is checked afterwards, so the two cases get different messages.
        const Value descricao = U_KALDO::RetornaCampo("KALDO_VEN.CAMPANHA_FIFO", "DESCRICAO", "ID_CAMPANHA_FIFO", "",
                                                      i.fieldValue("ID_CAMPANHA_FIFO"));
        if (!descricao.isNull()) {
            if (!ValidaCampanhaFIFO(codigo))
                recusa("Data de vigência da campanha " + i.fieldByName("ID_CAMPANHA_FIFO").asString() +
                           " está fora da data de emissão deste pedido!",
                       edtCampanha);
            i.fieldByName("DESCRICAO_CAMPANHA").setValue(descricao);
            // The unit price is overwritten with the one RetornaPrecoProduto gives now that the
            // campaign is accepted, so it has to come after the check.
            i.fieldByName("VALOR_UNITARIO").setFloat(RetornaPrecoProduto(codigo));
        } else if (edtCampanha->canFocus()) {
            i.fieldByName("DESCRICAO_CAMPANHA").clear();
            recusa("Não foi localizado Campanha. Por favor verifique.", edtCampanha);
        }
    } else {
        i.fieldByName("DESCRICAO_CAMPANHA").clear();
    }
    // The quota is reopened with or without a campaign, as long as the item has a product.
    if (!codigo.empty()) abreCota();
}

// ------------------------------------------------------------------ billing criterion

void TF_DigitacaoPedidoDetalheProduto::CalculaValorFaturamento() {
    data::Query& i = item();
    if (!editandoItem()) return;
    // Unit price times billing quantity, for example 12.50 x 40 = 500.00. The result is stored in
    // the item row, so the row must be in edit or insert state.
    i.fieldByName("VALOR_TOTAL_FATURAMENTO")
        .setFloat(i.fieldByName("VALOR_UNITARIO_FATURAMENTO").asFloat() * i.fieldByName("QUANTIDADE_FATURAMENTO").asFloat());
}

void TF_DigitacaoPedidoDetalheProduto::B_ProdutoFaturamentoClick() {
    if (edtProdutoFaturamento->canFocus()) edtProdutoFaturamento->setFocus();
    Value v = orders::pesquisa("SELECT DESCRICAO \"Descrição\", CODIGO_PRODUTO \"Cod. Produto\" FROM KALDO_VEN.PRODUTO"
                               " ORDER BY DESCRICAO",
                               2, 3, 2);
    if (v.isNull()) return;
    if (!editandoItem()) item().edit();
    item().fieldByName("CODIGO_PRODUTO_FATURAMENTO").setValue(v);
    // Fills the product name for the code just picked, as leaving the edit would.
    edtProdutoFaturamentoExit();
}

void TF_DigitacaoPedidoDetalheProduto::edtProdutoFaturamentoExit() {
    data::Query& i = item();
    if (!editandoItem()) return;
    // The code is trimmed before the lookup, so padding around it does not hide the product's
    // name.
    i.fieldByName("NOME_PRODUTO_FATURAMENTO")
        .setValue(U_KALDO::RetornaCampo("KALDO_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO", "",
                                        Value(aparado(i.fieldValue("CODIGO_PRODUTO_FATURAMENTO")))));
}

// Gives the product whose unit conversions apply: the billing product if one is entered, otherwise
// the item's own. With a blank billing product and item product 1020, the result is 1020. The unit
// lookup and the check in DBEdit6Exit both use it, so what the list offers is what the check
// accepts.
std::string TF_DigitacaoPedidoDetalheProduto::produtoDaUnidadeFaturamento() const {
    const std::string faturamento = aparado(item().fieldValue("CODIGO_PRODUTO_FATURAMENTO"));
    return faturamento.empty() ? aparado(item().fieldValue("CODIGO_PRODUTO")) : faturamento;
}

void TF_DigitacaoPedidoDetalheProduto::B_UnidadeFaturamentoClick() {
    if (DBEdit6->canFocus()) DBEdit6->setFocus();
    // the product is bound, not spliced into the text
    Value v = orders::pesquisa("SELECT U.DESCRICAO \"Descrição\", U.CODIGO_UNIDADE_MEDIDA \"Código\""
                               " FROM KALDO_MAT.UNIDADE_MEDIDA U"
                               " JOIN KALDO_MAT.CONVERSAO_UNIDADE C ON C.UNIDADE_MEDIDA_CONVERSAO = U.CODIGO_UNIDADE_MEDIDA"
                               " JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = C.CODIGO_MATERIAL"
                               " WHERE P.CODIGO_PRODUTO = :PRODUTO",
                               2, 1, 2, {{"PRODUTO", Value(produtoDaUnidadeFaturamento())}}, pgSingle);
    if (v.isNull()) return;
    if (!editandoItem()) item().edit();
    item().fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setValue(v);
    DBEdit6Exit();
}

// Accepts a billing unit when it is registered as a conversion of the product's material, and
// shows its description. An empty unit is allowed and just clears the description.
void TF_DigitacaoPedidoDetalheProduto::DBEdit6Exit() {
    data::Query& i = item();
    if (!editandoItem()) return;
    const std::string unidade = aparado(i.fieldValue("UNIDADE_MEDIDA_FATURAMENTO"));
    if (unidade.empty()) {
        i.fieldByName("DESC_UNIDADE_MEDIDA_FAT").clear();
        return;
    }
    auto conversao = consulta::abre({"/*PRG#270*/ SELECT U.DESCRICAO FROM KALDO_MAT.UNIDADE_MEDIDA U",
                                     "  JOIN KALDO_MAT.CONVERSAO_UNIDADE C ON C.UNIDADE_MEDIDA_CONVERSAO = U.CODIGO_UNIDADE_MEDIDA",
                                     "  JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = C.CODIGO_MATERIAL",
                                     " WHERE U.CODIGO_UNIDADE_MEDIDA = :UNIDADE AND P.CODIGO_PRODUTO = :PRODUTO"},
                                    {{"UNIDADE", Value(unidade)}, {"PRODUTO", Value(produtoDaUnidadeFaturamento())}});
    // The refusal depends on whether a row was found, not on the description, so a registered unit
    // with a null description is still accepted.
    const Value descricao = conversao->isEmpty() ? Value() : conversao->fieldValue("DESCRICAO");
    if (conversao->isEmpty()) {
        // Cleared before the refusal, because recusa does not return and the old unit's
        // description would stay on screen.
        i.fieldByName("DESC_UNIDADE_MEDIDA_FAT").clear();
        recusa("Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas conversões de unidade do "
               "cadastro de produto.",
               DBEdit6);
    }
    i.fieldByName("DESC_UNIDADE_MEDIDA_FAT").setValue(descricao);
}

// ------------------------------------------------------------------ sales order and destination

void TF_DigitacaoPedidoDetalheProduto::B_OrdemVendaClick() {
    // chkDesativarContratoClick disables this button, so with the contract deactivated the lookup
    // does not open.
    if (!B_OrdemVenda->enabled()) return;
    if (edtOrdemVenda->canFocus()) edtOrdemVenda->setFocus();
    // EXISTS lists a sales order once even when several of its items have this product; a join
    // would repeat it.
    Value v = orders::pesquisa("SELECT O.ID_ORDEM_VENDA \"Código\", O.DESCRICAO \"Descrição\" FROM KALDO_VEN.ORDEM_VENDA O"
                               " WHERE EXISTS (SELECT 1 FROM KALDO_VEN.ORDEM_VENDA_ITEM I"
                               " WHERE I.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA AND I.SEQUENCIAL_PRODUTO = :PRODUTO)",
                               1, 3, 2, {{"PRODUTO", item().fieldValue("SEQUENCIAL_PRODUTO")}});
    if (v.isNull()) return;
    if (!editandoItem()) item().edit();
    item().fieldByName("ID_ORDEM_VENDA").setValue(v);
    edtOrdemVendaExit();
}

void TF_DigitacaoPedidoDetalheProduto::edtOrdemVendaExit() {
    if (!editandoItem()) return;
    // Rewritten each time the edit is left during editing, so the description follows the ID in
    // the row.
    item().fieldByName("DESC_ORDEM_VENDA")
        .setValue(U_KALDO::RetornaCampo("KALDO_VEN.ORDEM_VENDA", "DESCRICAO", "ID_ORDEM_VENDA", "",
                                        item().fieldValue("ID_ORDEM_VENDA")));
}

void TF_DigitacaoPedidoDetalheProduto::chkDesativarContratoClick() {
    // Once the item has a nonzero EXPEDIDO, the check box no longer touches the sales order or its
    // controls.
    if (item().fieldByName("EXPEDIDO").asInteger() != 0) return;
    const bool desativado = chkDesativarContrato->checked();
    // The casts give the list one element type, which the loop needs because the three controls
    // are of different classes.
    for (ui::Control* c : {static_cast<ui::Control*>(edtOrdemVenda), static_cast<ui::Control*>(lblDescOrdemVenda),
                           static_cast<ui::Control*>(B_OrdemVenda)})
        c->setEnabled(!desativado);
    edtOrdemVenda->setColor(desativado ? ui::clMenu : ui::clWindow);
    // Deactivating drops the sales order from the row together with its description. Unchecking
    // the box enables the controls again but does not bring the old ID back.
    if (desativado && editandoItem()) {
        item().fieldByName("ID_ORDEM_VENDA").clear();
        item().fieldByName("DESC_ORDEM_VENDA").clear();
    }
}

void TF_DigitacaoPedidoDetalheProduto::B_DestinoAbateClick() {
    if (!B_DestinoAbate->enabled()) return;
    if (edtDestinoAbate->canFocus()) edtDestinoAbate->setFocus();
    // A null ATIVO counts as active here, the same rule that edtDestinoAbateExit applies to a
    // typed code.
    Value v = orders::pesquisa("SELECT ID_DESTINO_ABATE \"Código\", DESCRICAO \"Descrição\", SIGLA \"Sigla\""
                               " FROM KALDO_PEC.DESTINO_ABATE WHERE NVL(ATIVO, 1) = 1",
                               1, 3, 2);
    if (v.isNull()) return;
    if (!editandoItem()) item().edit();
    item().fieldByName("ID_DESTINO_ABATE").setValue(v);
    edtDestinoAbateExit();
}

void TF_DigitacaoPedidoDetalheProduto::edtDestinoAbateExit() {
    data::Query& i = item();
    if (!editandoItem()) return;
    // The destination is optional: an empty one clears the description and passes.
    if (i.fieldByName("ID_DESTINO_ABATE").isNull()) {
        i.fieldByName("DESCRICAO_DESTINO_ABATE").clear();
        return;
    }
    // MAX makes the query return one row even when nothing matches, so a missing or inactive
    // destination arrives as null.
    const Value descricao = consulta::valor({"/*PRG#270*/ SELECT MAX(DESCRICAO) FROM KALDO_PEC.DESTINO_ABATE",
                                             " WHERE ID_DESTINO_ABATE = :D AND NVL(ATIVO, 1) = 1"},
                                            {{"D", i.fieldValue("ID_DESTINO_ABATE")}});
    if (descricao.isNull()) {
        // The rejected ID is removed before recusa throws, so the row does not keep a destination
        // that failed the check.
        i.fieldByName("ID_DESTINO_ABATE").clear();
        recusa("Destino Abate não cadastrado ou inativo!", edtDestinoAbate);
    }
    i.fieldByName("DESCRICAO_DESTINO_ABATE").setValue(descricao);
}
