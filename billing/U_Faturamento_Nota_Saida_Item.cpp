/*
 * Edits one item of an outgoing invoice together with its weighings, which are kept in a table of
 * their own. The item fields are bound to the detail window's item query, while the weighings are
 * loaded by item id each time the window is shown. Leaving a value field recomputes the item's
 * total, and posting or deleting a weighing moves the invoice's net weight by the same difference.
 * Before a new item or a close, a pending weighing is posted first and the stored weighings are
 * then compared with the item's quantity. A successful close makes the detail window reopen its
 * list.
 */
#include "billing/U_Faturamento_Nota_Saida_Item.h"

#include "billing/Pesquisas.h"
#include "billing/U_Faturamento_Nota_Saida.h"
#include "billing/U_Nota_Faturada.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

// Weight is the base only for the FRIG branch when the item is not sold by unit; otherwise it is
// the quantity. The discount is a percentage, and rounding to two decimals happens once, at the
// end. With weight 12.5, quantity 3, price 8 and discount 10, the weight base gives 100 - 10 =
// 90.00 and the quantity base gives 24 - 2.4 = 21.60.
double TotalItemNota(bool frig, bool porUnidade, double quantidade, double peso, double unitario, double desconto) {
    double base = frig && !porUnidade ? peso : quantidade;
    return Rotinas::ArredondaDecimais(2, base * unitario - base * unitario * desconto / 100);
}

TF_Faturamento_Nota_Saida_Item::TF_Faturamento_Nota_Saida_Item(ui::Component* owner) : TF_DetailGrid2(owner) {
    setCaption("Detalhes Item");
    // The cast gives null for an owner of another type. The next line copes with that, but the
    // methods below follow Detalhe directly, so the window is usable only when owned by the detail
    // window.
    Detalhe = dynamic_cast<TF_Faturamento_Nota_Saida*>(owner);
    DS_Item = create<data::DataSource>("DS_Item", Detalhe ? Detalhe->Q_Item_Saida : nullptr);
    auto* pnl = create<ui::Panel>("pnlItem", this);
    pnl->setAlign(ui::Align::Top);
    auto dbEdit = [this, pnl](const char* nome, const char* campo, const char* rotulo) {
        create<ui::Label>(std::string("lbl") + nome, pnl, rotulo);
        auto* e = create<ui::DbEdit>(nome, pnl);
        e->setDataSource(DS_Item);
        e->setDataField(campo);
        return e;
    };
    auto dbLabel = [this, pnl](const char* nome, const char* campo) {
        auto* l = create<ui::DbLabel>(nome, pnl);
        l->setDataSource(DS_Item);
        l->setDataField(campo);
        return l;
    };
    DBEditProduto = dbEdit("DBEditProduto", "CODIGO_PRODUTO", "Produto");
    b_produto = create<ui::Button>("b_produto", pnl);
    b_produto->setKind(ui::ButtonKind::Speed);
    b_produto->setHint("Pesquisa Produtos");
    lblDescricaoProduto = dbLabel("lblDescricaoProduto", "DESCRICAO_PRODUTO");
    DBEditQuantidade = dbEdit("DBEditQuantidade", "QUANTIDADE", "Quantidade");
    DBEditValorUnitario = dbEdit("DBEditValorUnitario", "VALOR_UNITARIO", "Valor Unitário");
    // Built without the dbEdit helper because that helper does not hand back its label, and
    // FormShow has to hide the label along with the field.
    lblDesconto = create<ui::Label>("lblDesconto", pnl, "Desconto");
    DBEditDesconto = create<ui::DbEdit>("DBEditDesconto", pnl);
    DBEditDesconto->setDataSource(DS_Item);
    DBEditDesconto->setDataField("DESCONTO");
    lblPercentual = create<ui::Label>("lblPercentual", pnl, "%");
    DBEditPeso = dbEdit("DBEditPeso", "PESO", "Peso");
    // Grey by default; FormShow gives it the normal window colour for the FRIG branch.
    DBEditPeso->setColor(ui::clBtnFace);
    rgTipoUnidade = create<ui::DbRadioGroup>("rgTipoUnidade", pnl);
    rgTipoUnidade->setItems({"Peso", "Unidade"});
    // These are the stored codes, in the same order as the captions: index 0 is P and index 1 is
    // U. Valor_Total and Verifica_Pesagens test for index 1, so reordering the options would swap
    // weight and unit there.
    rgTipoUnidade->values = {"P", "U"};
    rgTipoUnidade->columns = 2;
    rgTipoUnidade->setDataSource(DS_Item);
    rgTipoUnidade->setDataField("TIPO_UNIDADE_MEDIDA");
    create<ui::Label>("lblTituloPauta", pnl, "Valor Unit. Pauta");
    lblValorPauta = dbLabel("lblValorPauta", "VALOR_UNITARIO_PAUTA");
    create<ui::Label>("lblTituloTotal", pnl, "Valor Total");
    lblValorTotal = dbLabel("lblValorTotal", "VALOR_TOTAL");

    Q_Item_Lote = create<data::Query>("Q_Item_Lote");
    Q_Item_Lote->sql = {"/*PRG#4492*/ SELECT ID_ITEM_SAIDA_PRODUTO_LOTE, ID_ITEM_SAIDA_PRODUTO, ID_LOTE, PESO,",
                        "       NUMERO_CAIXA, DATA_PRODUCAO FROM KALDO_VEN.ITEM_SAIDA_PRODUTO_LOTE",
                        " WHERE ID_ITEM_SAIDA_PRODUTO = :id_item_saida_produto ORDER BY ID_ITEM_SAIDA_PRODUTO_LOTE"};
    UPD_Item_Lote = create<data::UpdateSql>("UPD_Item_Lote");
    // The OLD_ parameter finds the row by its key as it was loaded. ID_ITEM_SAIDA_PRODUTO is not
    // among the updated columns, so a weighing cannot be moved to another item this way.
    UPD_Item_Lote->modifySql = {"/*PRG#4492*/ UPDATE KALDO_VEN.ITEM_SAIDA_PRODUTO_LOTE SET ID_LOTE = :ID_LOTE, PESO = :PESO,",
                                "  NUMERO_CAIXA = :NUMERO_CAIXA, DATA_PRODUCAO = :DATA_PRODUCAO",
                                " WHERE ID_ITEM_SAIDA_PRODUTO_LOTE = :OLD_ID_ITEM_SAIDA_PRODUTO_LOTE"};
    UPD_Item_Lote->insertSql = {
        "/*PRG#4492*/ INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO_LOTE (ID_ITEM_SAIDA_PRODUTO_LOTE, ID_ITEM_SAIDA_PRODUTO,",
        "  ID_LOTE, PESO, NUMERO_CAIXA, DATA_PRODUCAO) VALUES (:ID_ITEM_SAIDA_PRODUTO_LOTE, :ID_ITEM_SAIDA_PRODUTO,",
        "  :ID_LOTE, :PESO, :NUMERO_CAIXA, :DATA_PRODUCAO)"};
    UPD_Item_Lote->deleteSql = {"/*PRG#4492*/ DELETE FROM KALDO_VEN.ITEM_SAIDA_PRODUTO_LOTE",
                                " WHERE ID_ITEM_SAIDA_PRODUTO_LOTE = :OLD_ID_ITEM_SAIDA_PRODUTO_LOTE"};
    // With cached updates a post changes only the local copy. The rows reach the table when
    // applyUpdates runs the statements of UPD_Item_Lote, which afterPost and the delete button
    // both call.
    Q_Item_Lote->setCachedUpdates(true);
    Q_Item_Lote->setUpdateObject(UPD_Item_Lote);
    DS_Item_Lote = create<data::DataSource>("DS_Item_Lote", Q_Item_Lote);
    // Typing in the grid does not start an edit by itself; the add and modify buttons do that.
    DS_Item_Lote->autoEdit = false;
    auto* pnlLotes = create<ui::Panel>("pnlLotes", this);
    pnlLotes->setAlign(ui::Align::Right);
    b_lote_adiciona = create<ui::Button>("b_lote_adiciona", pnlLotes, "Adiciona");
    b_lote_modifica = create<ui::Button>("b_lote_modifica", pnlLotes, "Modifica");
    b_lote_exclui = create<ui::Button>("b_lote_exclui", pnlLotes, "Exclui");
    grdPesagens = create<ui::Grid>("grdPesagens", this);
    grdPesagens->setAlign(ui::Align::Client);
    grdPesagens->setDataSource(DS_Item_Lote);
    grdPesagens->addColumn("ID_LOTE", "Lote");
    grdPesagens->addColumn("PESO", "Peso")->displayFormat = ",0.000";
    PopupMenu3 = create<ui::Menu>("PopupMenu3");
    LoteAdiciona1 = PopupMenu3->addItem("LoteAdiciona1", "Adiciona");
    LoteExclui1 = PopupMenu3->addItem("LoteExclui1", "Exclui");
    grdPesagens->setPopupMenu(PopupMenu3);
    // The menu goes through the button and respects its enabled state, so disabling the button
    // blocks both ways in.
    LoteAdiciona1->onClick = [this] {
        if (b_lote_adiciona->enabled()) b_lote_adiciona->click();
    };
    LoteExclui1->onClick = [this] {
        if (b_lote_exclui->enabled()) b_lote_exclui->click();
    };

    for (ui::Control* c : std::initializer_list<ui::Control*>{DBEditQuantidade, DBEditValorUnitario, DBEditDesconto})
        c->onExit = [this] { Valor_Total(); };
    rgTipoUnidade->onClick = [this] { Valor_Total(); };
    DBEditProduto->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::F3) b_produto->click();
    };
    DBEditProduto->onExit = [this] { DBEditProdutoExit(); };
    b_produto->onClick = [this] { b_produtoClick(); };
    B_Novo->onClick = [this] { B_NovoItemClick(); };
    b_lote_adiciona->onClick = [this] { b_lote_adicionaClick(); };
    b_lote_modifica->onClick = [this] { b_lote_modificaClick(); };
    b_lote_exclui->onClick = [this] { b_lote_excluiClick(); };
    // The key comes from a database sequence and the link from the current item, so the item must
    // already have its id when a weighing is started.
    Q_Item_Lote->onNewRecord = [this](data::Dataset& d) {
        d.fieldByName("ID_ITEM_SAIDA_PRODUTO_LOTE")
            .setValue(Value(U_KALDO::ProximoSequencial("kaldo_ven.sq_item_saida_produto_lote")));
        d.fieldByName("ID_ITEM_SAIDA_PRODUTO").setValue(MainTable->fieldValue("ID_ITEM_SAIDA_PRODUTO"));
    };
    // This has to happen before the post, while the state still tells a new row from a changed
    // one. A new weighing of 12.5 adds 12.5; changing one from 10 to 12.5 adds 2.5; an empty old
    // weight counts as 0.
    Q_Item_Lote->beforePost = [this](data::Dataset& d) {
        // The invoice's net weight follows the weighing: the whole weight of a new one, the
        // change of a changed one.
        double antes = d.state() == data::DatasetState::Insert ? 0 : d.fieldByName("PESO").oldValue().isNull()
                                                                         ? 0
                                                                         : data::valueAsFloat(d.fieldByName("PESO").oldValue());
        AjustaPesoNota(d.fieldByName("PESO").asFloat() - antes);
    };
    // Writes the posted weighing to the table at once, then clears it from the cache so that it is
    // not sent again.
    Q_Item_Lote->afterPost = [](data::Dataset& d) {
        d.applyUpdates();
        d.commitUpdates();
    };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    created();
}

bool TF_Faturamento_Nota_Saida_Item::Frig() const { return Detalhe->NotaFaturada->Ramo() == "FRIG"; }

void TF_Faturamento_Nota_Saida_Item::AjustaPesoNota(double diferenca) {
    auto& n = Detalhe->NotaFaturada->Q_Nota_Fiscal;
    // A zero difference must not put the invoice into edit for nothing, and without an open
    // invoice row there is nothing to adjust.
    if (diferenca == 0 || !n.active() || n.isEmpty()) return;
    if (n.state() == data::DatasetState::Browse) n.edit();
    // The new weight is left unposted here, so it stays a pending change of the invoice row.
    n.fieldByName("PESO_LIQUIDO").setValue(Value(n.fieldByName("PESO_LIQUIDO").asFloat() + diferenca));
}

void TF_Faturamento_Nota_Saida_Item::FormShow() {
    if (Frig()) {
        setHeight(218);
        DBEditPeso->setEnabled(true);
        DBEditPeso->setColor(ui::clWindow);
    }
    // The product can be chosen only while the item is being inserted. For an existing item the
    // field and its search button are disabled, and the first field becomes the quantity, since a
    // disabled field cannot take the focus.
    bool inserindo = MainTable->state() == data::DatasetState::Insert;
    DBEditProduto->setEnabled(inserindo);
    DBEditProduto->setColor(inserindo ? ui::clWindow : ui::clMenu);
    b_produto->setEnabled(inserindo);
    FirstTabField = inserindo ? static_cast<ui::Control*>(DBEditProduto) : DBEditQuantidade;
    TF_DetailGridBase::FormShow();
    // Closed and reopened so that the grid shows the weighings of the item now current, not those
    // of the item shown before.
    Q_Item_Lote->close();
    Q_Item_Lote->paramByName("id_item_saida_produto").setValue(MainTable->fieldValue("ID_ITEM_SAIDA_PRODUTO"));
    Q_Item_Lote->open();
    // Hiding the discount does not cancel it: a percentage already in the row still lowers the
    // total in Valor_Total.
    for (ui::Control* c : std::initializer_list<ui::Control*>{DBEditDesconto, lblDesconto, lblPercentual}) c->hide();
}

void TF_Faturamento_Nota_Saida_Item::Valor_Total() {
    // The radio group follows the detail window's item list while this window is closed too.
    if (!MainTable || !visible()) return;
    auto& i = *MainTable;
    // Field values can be set only in edit or insert state.
    if (i.state() == data::DatasetState::Browse) i.edit();
    // By unit needs both signs to agree: the field must not be P and the second option must be
    // selected. If the field is U but the radio group is still on index 0, the weight is used.
    bool porUnidade = i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "P" && rgTipoUnidade->itemIndex() == 1;
    // Other branches are charged by quantity, whatever the radio group says.
    if (!Frig()) porUnidade = true;
    i.fieldByName("VALOR_TOTAL").setValue(Value(TotalItemNota(Frig(), porUnidade, i.fieldByName("QUANTIDADE").asFloat(),
                                                              i.fieldByName("PESO").asFloat(),
                                                              i.fieldByName("VALOR_UNITARIO").asFloat(),
                                                              i.fieldByName("DESCONTO").asFloat())));
}

void TF_Faturamento_Nota_Saida_Item::b_produtoClick() {
    std::string sql = "/*PRG#4492*/ SELECT P.DESCRICAO \"Descrição\", P.CODIGO_PRODUTO \"Código\" FROM KALDO_VEN.PRODUTO P"
                      " WHERE UPPER(P.DESCRICAO) LIKE :wordsearch";
    Value pedido = Detalhe->MainTable->fieldValue("SEQUENCIAL_PEDIDO");
    // When the invoice comes from an order, the search offers just that order's products. A null
    // or zero order number means no order, and METODO_C lifts the limit, so the whole product
    // table is searched.
    if (data::valueAsString(U_KALDO::ConfigValue("calculo_faturamento")) != "METODO_C" && !pedido.isNull() &&
        data::valueAsInteger(pedido) != 0)
        sql += " AND P.SEQUENCIAL_PRODUTO IN (SELECT I.SEQUENCIAL_PRODUTO FROM KALDO_VEN.ITEM_PEDIDO I"
               " WHERE I.SEQUENCIAL_PEDIDO = " + rtl::formatFloat("0", data::valueAsFloat(pedido)) + ")";
    Value v = billing::PesquisaSimples(this, {sql, " ORDER BY 1"}, 2);
    // Nothing was chosen, so the item is left as it was and is not put into edit.
    if (v.isNull()) return;
    if (MainTable->state() == data::DatasetState::Browse) MainTable->edit();
    MainTable->fieldByName("CODIGO_PRODUTO").setValue(v);
    // Setting the field from code does not leave the edit control, so its exit handler is called
    // here to refresh the description.
    DBEditProdutoExit();
}

void TF_Faturamento_Nota_Saida_Item::DBEditProdutoExit() {
    auto& i = *MainTable;
    // Outside edit and insert no new code can be pending, and writing the description would not be
    // allowed.
    if (i.state() == data::DatasetState::Browse) return;
    i.fieldByName("DESCRICAO_PRODUTO")
        .setValue(U_KALDO::detail::valor({"/*PRG#4492*/ SELECT DESCRICAO FROM KALDO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :c"},
                                         {{"c", Value(i.fieldByName("CODIGO_PRODUTO").asString())}}));
}

// Compares the stored weighings with the item and aborts when they differ. The figures come from
// the table, not the grid, so callers run PostaPesagem first or a pending weighing would be
// missed.
void TF_Faturamento_Nota_Saida_Item::Verifica_Pesagens() {
    auto& i = *MainTable;
    Value id = i.fieldValue("ID_ITEM_SAIDA_PRODUTO");
    auto l = U_KALDO::detail::abre({"/*PRG#4492*/ SELECT COUNT(1) QUANTIDADE, NVL(SUM(PESO), 0) PESO",
                                    "  FROM KALDO_VEN.ITEM_SAIDA_PRODUTO_LOTE WHERE ID_ITEM_SAIDA_PRODUTO = :id"},
                                   {{"id", id}});
    // Weighings are optional: an item without them passes.
    if (l->fieldByName("QUANTIDADE").asInteger() == 0) return;
    bool unidade = rgTipoUnidade->itemIndex() == 1;
    double quantidade = i.fieldByName("QUANTIDADE").asFloat();
    std::string pesagens, item;
    // By unit, the number of weighings is compared with the whole part of the quantity, so three
    // weighings match a quantity of 3.9. Otherwise the sum of their weights is compared with the
    // quantity.
    if (unidade) {
        pesagens = rtl::formatFloat(",0", l->fieldByName("QUANTIDADE").asFloat());
        item = rtl::formatFloat(",0", double(static_cast<long long>(quantidade)));
    } else {
        pesagens = rtl::formatFloat(",0.000", l->fieldByName("PESO").asFloat());
        item = rtl::formatFloat(",0.000", quantidade);
    }
    // Comparing the formatted texts ignores differences beyond the decimals shown: 12.5004 and
    // 12.5 both become the same three-decimal text and match.
    if (pesagens == item) return;
    if (DBEditProduto->enabled() && DBEditProduto->canFocus()) DBEditProduto->setFocus();
    ui::messageDlg("O total de pesagens ( " + pesagens + " ), não confere com a quantidade do item ( " + item + " ) !",
                   MsgType::Error, ui::Buttons_OK);
    // Puts the item back into edit so that the quantity can be corrected.
    if (i.state() == data::DatasetState::Browse) i.edit();
    // The message has already been shown; the exception is there to stop the caller. It prevents
    // B_NovoItemClick from starting a new item, and FormClose turns it into a refused close.
    throw rtl::Abort();
}

// Does nothing unless a weighing is being edited or inserted. Posting fires the query's handlers,
// which adjust the invoice's net weight and write the row.
void TF_Faturamento_Nota_Saida_Item::PostaPesagem() {
    if (Q_Item_Lote->state() == data::DatasetState::Edit || Q_Item_Lote->state() == data::DatasetState::Insert)
        Q_Item_Lote->post();
}

// The order matters: the pending weighing must be stored before it can be counted, and a mismatch
// must stop the handler before the base class begins another item. The check runs here under any
// calculation setting.
void TF_Faturamento_Nota_Saida_Item::B_NovoItemClick() {
    PostaPesagem();
    Verifica_Pesagens();
    TF_DetailGridBase::B_NovoClick();
}

void TF_Faturamento_Nota_Saida_Item::b_lote_adicionaClick() {
    if (grdPesagens->canFocus()) grdPesagens->setFocus();
    auto s = MainTable->state();
    // A pending item is saved first, so that the weighing refers to a stored item, and is then put
    // back into edit so that the user can go on changing it.
    if (s == data::DatasetState::Edit || s == data::DatasetState::Insert) {
        Grava();
        MainTable->edit();
    }
    Q_Item_Lote->append();
}

void TF_Faturamento_Nota_Saida_Item::b_lote_modificaClick() {
    if (grdPesagens->canFocus()) grdPesagens->setFocus();
    Q_Item_Lote->edit();
}

void TF_Faturamento_Nota_Saida_Item::b_lote_excluiClick() {
    if (ui::messageDlg("Deseja excluir registro?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    // Read before the delete, because afterwards the current row is no longer this weighing.
    double peso = Q_Item_Lote->fieldByName("PESO").asFloat();
    try {
        Q_Item_Lote->deleteRecord();
        Q_Item_Lote->applyUpdates();
        Q_Item_Lote->commitUpdates();
    } catch (...) {
        // Drops the failed delete from the cache, so the weighing stays in the list and a later
        // apply does not try it again.
        Q_Item_Lote->cancelUpdates();
        throw;
    }
    // Reached only when the delete was applied. Removing a weighing of 7.25 takes 7.25 off the
    // invoice's net weight; beforePost plays no part in a delete.
    AjustaPesoNota(-peso);
}

void TF_Faturamento_Nota_Saida_Item::FormClose(ui::CloseAction& action) {
    TF_DetailGridBase::FormClose(action);
    // The base class has refused the close, so the window stays open and the weighings are left
    // alone.
    if (action == ui::CloseAction::None) return;
    PostaPesagem();
    if (data::valueAsString(U_KALDO::ConfigValue("calculo_faturamento")) != "METODO_C") {
        try {
            Verifica_Pesagens();
        } catch (const rtl::Abort&) {
            // A mismatch keeps the window open for correction, and the detail list is not reopened
            // under it.
            action = ui::CloseAction::None;
            return;
        }
    }
    // Done last, once the close is certain, because reopening the list replaces the rows this
    // window is bound to.
    Detalhe->AbreItens();
}
