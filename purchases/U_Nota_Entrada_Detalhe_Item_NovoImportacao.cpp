// The item window's import tab: the import declaration, its values, the intermediary and
// the declaration's additions.
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/ImportacaoItemEntrada.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_NovoInterno.h"

using data::Value;
using namespace item_entrada;

// Builds the import tab and runs it: three sheets edit the item's own record through DS_Item,
// while the additions are rows of a separate query tied to the item by SEQUENCIAL_ITEM_ENTRADA.
// CriaImportacao has to run first, because the other methods use the controls and queries it
// makes. AbreAdicoes then loads the additions and the descriptive captions for the current item.
// Each search button puts the chosen code in the item and calls the matching exit method, so
// picking and typing share one lookup. The handlers change the item's fields only while editando()
// holds.
void TF_Nota_Entrada_Detalhe_Item_Novo::CriaImportacao() {
    auto* ds = DS_Item;
    PageControl2 = create<ui::PageControl>("PageControl2", TS_Importacao);
    PageControl2->setAlign(ui::Align::Client);
    // The sheets come before the fields because each field takes its sheet as parent.
    auto aba = [this](const char* nome, const char* titulo) {
        auto* t = create<ui::TabSheet>(nome, PageControl2, titulo);
        t->setPageControl(PageControl2);
        return t;
    };
    tsDeclaracaoImportacao = aba("tsDeclaracaoImportacao", "Declaração de Importação");
    tsValores = aba("tsValores", "Valores");
    tsIntermediador = aba("tsIntermediador", "Intermediador");
    tsAdicao = aba("tsAdicao", "Adição");

    cxDBRadioGroup2 = create<ui::DbRadioGroup>("cxDBRadioGroup2", tsDeclaracaoImportacao, "Tipo");
    cxDBRadioGroup2->setItems({"Declaração de Importação", "Declaração Simplificada de Importação"});
    // Items and values pair by position: choosing the second item, the simplified declaration,
    // stores "1" in TIPO_DI. A change to one list needs the same change in the other.
    cxDBRadioGroup2->values = {"0", "1"};
    cxDBRadioGroup2->setDataSource(ds);
    cxDBRadioGroup2->setDataField("TIPO_DI");
    DBEdit62 = campo(*this, "DBEdit62", tsDeclaracaoImportacao, "Número DI", ds, "NUMERO_DI");
    DBEdit63 = campo(*this, "DBEdit63", tsDeclaracaoImportacao, "Ato Concessório Drawback", ds, "NUMERO_ACDRAW");
    create<ui::Label>("lb_cxDBDateEdit1", tsDeclaracaoImportacao, "Data Registro DI");
    cxDBDateEdit1 = create<ui::DbDateEdit>("cxDBDateEdit1", tsDeclaracaoImportacao);
    cxDBDateEdit1->setDataSource(ds);
    cxDBDateEdit1->setDataField("DATA_REGISTRO_DI");
    DBEdit66 = campo(*this, "DBEdit66", tsDeclaracaoImportacao, "UF Desembaraço", ds, "UF_DESEMBARACO");
    // Typed letters become capitals, so "sp" reaches DBEdit66Exit as "SP" when the state is looked
    // up.
    DBEdit66->setCharCase(ui::CharCase::Upper);
    B_UF_Desembaracao = create<ui::Button>("B_UF_Desembaracao", tsDeclaracaoImportacao, "...");
    // No field is bound to this label; MostraDescricoesImportacao and DBEdit66Exit set its
    // caption.
    DBText17 = create<ui::Label>("DBText17", tsDeclaracaoImportacao, "");
    DBEdit67 = campo(*this, "DBEdit67", tsDeclaracaoImportacao, "Local Desembaraço", ds, "LOCAL_DESEMBARACO");
    create<ui::Label>("lb_cxDBDateEdit2", tsDeclaracaoImportacao, "Data Desembaraço");
    cxDBDateEdit2 = create<ui::DbDateEdit>("cxDBDateEdit2", tsDeclaracaoImportacao);
    cxDBDateEdit2->setDataSource(ds);
    cxDBDateEdit2->setDataField("DATA_DESEMBARACO");
    DBEdtExportador =
        campo(*this, "DBEdtExportador", tsDeclaracaoImportacao, "Exportador", ds, "CODIGO_FORNECEDOR_EXPORTADOR");
    B_exportador = create<ui::Button>("B_exportador", tsDeclaracaoImportacao, "...");
    DBTxtEsportador = create<ui::Label>("DBTxtEsportador", tsDeclaracaoImportacao, "");

    DBEdit26 = campo(*this, "DBEdit26", tsValores, "Base Cálculo Importação", ds, "BASE_CALCULO_IMPORTACAO");
    DBEdit36 = campo(*this, "DBEdit36", tsValores, "Despesas Aduaneiras", ds, "DESPESAS_ADUANEIRAS");
    DBEdit61 = campo(*this, "DBEdit61", tsValores, "Imposto Importação", ds, "VALOR_IMPOSTO_IMPORTACAO");
    DBEdit64 = campo(*this, "DBEdit64", tsValores, "IOF", ds, "IOF");

    rgTipoIntermediador = create<ui::DbRadioGroup>("rgTipoIntermediador", tsIntermediador, "Tipo Intermediador");
    rgTipoIntermediador->setItems(
        {"Importação por conta própria", "Importação por conta e ordem", "Importação por encomenda"});
    // The stored value is the item's position plus one: "Importação por conta e ordem" is at index
    // 1 and stores "2". rgTipoIntermediadorClick tests the index, not the stored value, so
    // reordering the items changes which types show the intermediary.
    rgTipoIntermediador->values = {"1", "2", "3"};
    rgTipoIntermediador->setDataSource(ds);
    rgTipoIntermediador->setDataField("IMPORT_TIPO_INTERMEDIADOR");
    lbIntermediador = create<ui::Label>("lbIntermediador", tsIntermediador, "Intermediador");
    // No caption is passed because the label is a member of its own, lbIntermediador, which
    // rgTipoIntermediadorClick has to show and hide together with the field.
    DBIntermediador = campo(*this, "DBIntermediador", tsIntermediador, nullptr, ds, "IMPORT_ID_ENTIDADE_INTER");
    b_Intermediador = create<ui::Button>("b_Intermediador", tsIntermediador, "...");
    DBTxtIntermediador = create<ui::Label>("DBTxtIntermediador", tsIntermediador, "");
    rgViaTransporteIntermediador =
        create<ui::DbRadioGroup>("rgViaTransporteIntermediador", tsIntermediador, "Via Transporte");
    rgViaTransporteIntermediador->setItems({"Marítima", "Fluvial", "Lacustre", "Aérea", "Postar", "Ferroviária",
                                            "Rodoviária", "Conduto / Rede Transmissão", "Meios Próprios",
                                            "Entrada / Saída Ficta", "Courier", "Em mãos", "Por reboque"});
    // Here too the value is the index plus one, so "Aérea", at index 3, stores "4". "Marítima" has
    // to stay first, since rgViaTransporteIntermediadorClick recognises it by index 0.
    rgViaTransporteIntermediador->values = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"};
    rgViaTransporteIntermediador->columns = 2;
    rgViaTransporteIntermediador->setDataSource(ds);
    rgViaTransporteIntermediador->setDataField("TPVIA_TRANSPORTE_INTERMEDIARIO");
    lbValorAdicionalRenovacao = create<ui::Label>("lbValorAdicionalRenovacao", tsIntermediador,
                                                  "Valor Adicional Renovação M. Mercante");
    DBEValorAdicionalRenovacao =
        campo(*this, "DBEValorAdicionalRenovacao", tsIntermediador, nullptr, ds, "IMPORT_VALOR_ADICIONAL_RENOV");
    // The additional value belongs to sea transport, so label and field start hidden until
    // rgViaTransporteIntermediadorClick finds that choice.
    lbValorAdicionalRenovacao->setVisible(false);
    DBEValorAdicionalRenovacao->setVisible(false);

    Q_Adicao = create<data::Query>("Q_Adicao");
    // The supplier's name and code come from subqueries with MIN rather than a join: an entity
    // with two supplier rows still gives one line per addition, and the subquery cannot fail by
    // returning two rows. The two MINs are taken separately, so with several suppliers the name
    // and the code may come from different rows.
    Q_Adicao->sql = {"/*PRG #1757*/ SELECT A.*,",
                     "       (SELECT MIN(F.RAZAO_SOCIAL) FROM KALDO_MAT.FORNECEDOR F",
                     "         WHERE F.ID_ENTIDADE = A.CODIGO_FABRICANTE) RAZAO_SOCIAL_FABRICANTE,",
                     "       (SELECT MIN(F.CODIGO_FORNECEDOR) FROM KALDO_MAT.FORNECEDOR F",
                     "         WHERE F.ID_ENTIDADE = A.CODIGO_FABRICANTE) CODIGO_FORNECEDOR",
                     "  FROM KALDO_MAT.ITEM_ENTRADA_ADICAO A",
                     " WHERE A.SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada",
                     " ORDER BY A.NUMERO_ADICAO"};
    Upd_Adiciao = create<data::UpdateSql>("Upd_Adiciao");
    // Only columns of ITEM_ENTRADA_ADICAO are written; the two that the select works out from
    // FORNECEDOR are read and not stored here.
    Upd_Adiciao->insertSql = {"/*PRG #1757*/ INSERT INTO KALDO_MAT.ITEM_ENTRADA_ADICAO (ID_ITEM_ENTRADA_ADICAO,",
                              "       SEQUENCIAL_ITEM_ENTRADA, NUMERO_ADICAO, CODIGO_FABRICANTE, DESCONTO)",
                              " VALUES (:ID_ITEM_ENTRADA_ADICAO, :SEQUENCIAL_ITEM_ENTRADA, :NUMERO_ADICAO,",
                              "         :CODIGO_FABRICANTE, :DESCONTO)"};
    // The OLD_ parameter carries the key as it was read, so the row is found by its stored
    // identity. SEQUENCIAL_ITEM_ENTRADA is not in the SET list, hence an edit cannot move an
    // addition to another item.
    Upd_Adiciao->modifySql = {"/*PRG #1757*/ UPDATE KALDO_MAT.ITEM_ENTRADA_ADICAO SET NUMERO_ADICAO = :NUMERO_ADICAO,",
                              "       CODIGO_FABRICANTE = :CODIGO_FABRICANTE, DESCONTO = :DESCONTO",
                              " WHERE ID_ITEM_ENTRADA_ADICAO = :OLD_ID_ITEM_ENTRADA_ADICAO"};
    Upd_Adiciao->deleteSql = {"/*PRG #1757*/ DELETE FROM KALDO_MAT.ITEM_ENTRADA_ADICAO",
                              " WHERE ID_ITEM_ENTRADA_ADICAO = :OLD_ID_ITEM_ENTRADA_ADICAO"};
    Q_Adicao->setUpdateObject(Upd_Adiciao);
    // With cached updates a post changes the row in memory, and the statements of Upd_Adiciao run
    // when the updates are applied.
    Q_Adicao->setCachedUpdates(true);
    DS_Adicao = create<data::DataSource>("DS_Adicao");
    DS_Adicao->setDataSet(Q_Adicao);
    SpeedButton12 = create<ui::Button>("SpeedButton12", tsAdicao, "Adiciona");
    SpeedButton13 = create<ui::Button>("SpeedButton13", tsAdicao, "Modifica");
    SpeedButton14 = create<ui::Button>("SpeedButton14", tsAdicao, "Exclui");
    cxGrid2 = create<ui::Grid>("cxGrid2", tsAdicao);
    cxGrid2->setAlign(ui::Align::Client);
    cxGrid2->setDataSource(DS_Adicao);
    // The grid only shows the additions; they are changed through the form that the three buttons
    // call.
    cxGrid2->view()->readOnly = true;
    cxGrid2->addColumn("NUMERO_ADICAO", "Número Adição");
    cxGrid2->addColumn("CODIGO_FABRICANTE", "Código Fabricante");
    cxGrid2->addColumn("DESCONTO", "Desconto");
    // Made after DS_Adicao because it takes that source as an argument. The unique_ptr keeps it
    // alive for the handlers below and destroys it with the window or when CriaImportacao assigns
    // another.
    F_NotaEntradaDetalheItemAdicao_Novo = std::make_unique<TF_NotaEntradaDetalheItemAdicao_Novo>(nullptr, DS_Adicao);

    // The format is set again at each opening, on the field found at that moment, and is skipped
    // when the column is absent. The zeros in the mask make a discount of 0 appear with two
    // decimals instead of blank.
    Q_Adicao->afterOpen = [](data::Dataset& d) {
        if (data::Field* c = d.findField("DESCONTO")) c->setDisplayFormat("###,###,##0.00");
    };
    // A new addition gets its key at insertion, before the user fills in anything, and the same
    // item number that AbreAdicoes binds to the query, so it belongs to the list on screen.
    Q_Adicao->afterInsert = [this](data::Dataset& d) {
        d.fieldByName("ID_ITEM_ENTRADA_ADICAO").setValue(Value(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_ITEM_ENTRADA_ADICAO")));
        d.fieldByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
    };
    // Last check before an addition is posted: it needs a number and a manufacturer. With number 3
    // and no manufacturer the first test passes and the second refuses.
    Q_Adicao->beforePost = [this](data::Dataset& d) {
        auto recusa = [this](const char* texto) {
            ui::messageDlg(texto, ui::MsgType::Warning, {ui::Button_OK});
            if (F_NotaEntradaDetalheItemAdicao_Novo->canFocus()) F_NotaEntradaDetalheItemAdicao_Novo->setFocus();
            // The exception leaves beforePost, so the post does not go on and a row failing both
            // tests shows only the first message.
            throw rtl::Abort();
        };
        if (d.fieldByName("NUMERO_ADICAO").asString().empty()) recusa("O campo número adição deve ser informado!");
        if (d.fieldByName("CODIGO_FABRICANTE").isNull()) recusa("Código do Fabricante inválido ou não informado!");
    };

    // Gives an edit the keyboard shortcut of its search button. The button pointer is copied into
    // the handler, so the button must already exist when f3 is called and must live as long as the
    // edit.
    auto f3 = [](ui::Button* b) {
        return [b](int& key, ui::ShiftState) {
            // The enabled test keeps the key from opening a search whose button is disabled.
            if (key == 114 && b->enabled()) b->click();
        };
    };
    // Handlers are attached once the controls exist. Those capturing this read the member when the
    // event fires, whereas f3 takes the button's pointer right here.
    B_UF_Desembaracao->onClick = [this] { B_UF_DesembaracaoClick(); };
    DBEdit66->onExit = [this] { DBEdit66Exit(); };
    DBEdit66->onKeyDown = f3(B_UF_Desembaracao);
    B_exportador->onClick = [this] { B_exportadorClick(); };
    DBEdtExportador->onExit = [this] { DBEdtExportadorExit(); };
    DBEdtExportador->onKeyDown = f3(B_exportador);
    b_Intermediador->onClick = [this] { b_IntermediadorClick(); };
    DBIntermediador->onExit = [this] { DBIntermediadorExit(); };
    DBIntermediador->onKeyDown = f3(b_Intermediador);
    rgTipoIntermediador->onClick = [this] { rgTipoIntermediadorClick(); };
    rgViaTransporteIntermediador->onClick = [this] { rgViaTransporteIntermediadorClick(); };
    SpeedButton12->onClick = [this] { SpeedButton12Click(); };
    SpeedButton13->onClick = [this] { SpeedButton13Click(); };
    SpeedButton14->onClick = [this] { SpeedButton14Click(); };
    // A double click calls the method directly and not the button, which is why SpeedButton13Click
    // tests enabled() itself.
    cxGrid2->onDblClick = [this] { SpeedButton13Click(); };
    PopupMenuAdicao = create<ui::Menu>("PopupMenuAdicao");
    Adiciona4 = PopupMenuAdicao->addItem("Adiciona4", "Adiciona", ui::key::Insert);
    Modifica4 = PopupMenuAdicao->addItem("Modifica4", "Modifica", ui::key::Enter);
    Exclui4 = PopupMenuAdicao->addItem("Exclui4", "Exclui", ui::shortCut(ui::key::Delete, ui::ssCtrl));
    cxGrid2->setPopupMenu(PopupMenuAdicao);
    // The menu entries go through the buttons, so disabling a button also disables its menu entry
    // and shortcut.
    Adiciona4->onClick = [this] { if (SpeedButton12->enabled()) SpeedButton12->click(); };
    Modifica4->onClick = [this] { if (SpeedButton13->enabled()) SpeedButton13->click(); };
    Exclui4->onClick = [this] { if (SpeedButton14->enabled()) SpeedButton14->click(); };
}

// Shows the additions of the current item; to be called whenever the window moves to another item,
// since the parameter is read once per opening.
void TF_Nota_Entrada_Detalhe_Item_Novo::AbreAdicoes() {
    // The query is closed first so that the new parameter value is used by a fresh execution.
    Q_Adicao->close();
    Q_Adicao->paramByName("sequencial_item_entrada").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
    Q_Adicao->open();
    MostraDescricoesImportacao();
}

// Fills the three descriptive captions without writing to the item, so it can also run on a record
// that is not being edited.
void TF_Nota_Entrada_Detalhe_Item_Novo::MostraDescricoesImportacao() {
    // the item's lookup text when the list carries it, else looked up by the stored code
    auto mostra = [this](ui::Label* rotulo, const char* campo, const std::function<std::string()>& busca) {
        // Only a missing column leads to a search. A column that is present but empty gives an
        // empty caption and busca is not called.
        data::Field* c = item().findField(campo);
        rotulo->setCaption(c ? c->asString() : busca());
    };
    // A column that the item list lacks counts as a null code, so the searches below need no test
    // of their own for it.
    auto codigo = [this](const char* campo) {
        data::Field* c = item().findField(campo);
        return c ? c->value() : Value();
    };
    mostra(DBText17, "UF_DESEMBARACO_DESCRICAO", [&] {
        Value uf = codigo("UF_DESEMBARACO");
        // Without a state there is nothing to search for, and the caption is left empty.
        if (uf.isNull()) return std::string();
        // The condition leaves out the state "EX", exactly as in DBEdit66Exit, so opening and
        // editing an item show the same name.
        Value nome = U_KALDO::RetornaCampo("KALDO_MAT.ESTADO", "NOME", "UF", "UF <> 'EX'", uf);
        return nome.isNull() ? std::string() : data::valueAsString(nome);
    });
    mostra(DBTxtEsportador, "RAZAO_FORNECEDOR_EXPORTADOR",
           [&] { return purchases::FornecedorAtivo(codigo("CODIGO_FORNECEDOR_EXPORTADOR")).razaoSocial; });
    mostra(DBTxtIntermediador, "NOME_INTERMEDIADOR",
           [&] { return purchases::NomeEntidade(codigo("IMPORT_ID_ENTIDADE_INTER")); });
}

// Keeps caption and item in step: a null text empties the label and also puts null in the
// description field.
void TF_Nota_Entrada_Detalhe_Item_Novo::descreve(ui::Label* rotulo, const char* campo, const Value& texto) {
    rotulo->setCaption(texto.isNull() ? std::string() : data::valueAsString(texto));
    // The caption changes in any state, but the field is written only if the list has it and the
    // item is being edited.
    if (data::Field* c = item().findField(campo); c && editando()) c->setValue(texto);
}

// Focus goes to the edit before the search opens, so the user comes back to the field that the
// choice fills.
void TF_Nota_Entrada_Detalhe_Item_Novo::B_UF_DesembaracaoClick() {
    if (DBEdit66->canFocus()) DBEdit66->setFocus();
    Value v = purchases::PesquisaUfDesembaraco(this);
    // A null result means nothing was chosen, and the code already in the item stays as it is.
    if (v.isNull() || !editando()) return;
    f("UF_DESEMBARACO").setValue(v);
    // A value set by code does not pass through the edit's exit event, so the method is called
    // here to refresh the state's name.
    DBEdit66Exit();
}

// Needs no editing test of its own, since descreve changes only the caption when the item is not
// being edited.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit66Exit() {
    std::string uf = f("UF_DESEMBARACO").asString();
    if (uf.empty()) {
        descreve(DBText17, "UF_DESEMBARACO_DESCRICAO", Value());
        return;
    }
    descreve(DBText17, "UF_DESEMBARACO_DESCRICAO",
             U_KALDO::RetornaCampo("KALDO_MAT.ESTADO", "NOME", "UF", "UF <> 'EX'", Value(uf)));
}

// Works as the state search does: focus, choice, code into the item, then the exit method for
// whatever depends on the code.
void TF_Nota_Entrada_Detalhe_Item_Novo::B_exportadorClick() {
    if (DBEdtExportador->canFocus()) DBEdtExportador->setFocus();
    Value v = purchases::PesquisaFornecedorAtivo(this);
    if (v.isNull() || !editando()) return;
    f("CODIGO_FORNECEDOR_EXPORTADOR").setValue(v);
    DBEdtExportadorExit();
}

// Derives two things from the exporter's code: the name shown and the entity id stored beside it.
// Both have to change with the code, otherwise the item would pair one supplier's code with
// another's entity.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdtExportadorExit() {
    if (!editando()) return;
    purchases::Fornecedor e = purchases::FornecedorAtivo(f("CODIGO_FORNECEDOR_EXPORTADOR").value());
    descreve(DBTxtEsportador, "RAZAO_FORNECEDOR_EXPORTADOR", e.encontrado ? Value(e.razaoSocial) : Value());
    // A code that is not found clears the entity id, while the typed code stays in its own field.
    if (e.encontrado)
        f("ID_ENTIDADE_EXPORTADOR").setValue(e.idEntidade);
    else
        f("ID_ENTIDADE_EXPORTADOR").clear();
}

// The chosen value is an entity id, not a supplier code, and is resolved by DBIntermediadorExit.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_IntermediadorClick() {
    if (DBIntermediador->canFocus()) DBIntermediador->setFocus();
    Value v = purchases::PesquisaEntidade(this);
    if (v.isNull() || !editando()) return;
    f("IMPORT_ID_ENTIDADE_INTER").setValue(v);
    DBIntermediadorExit();
}

// Looks up the entity's name and rejects an id that does not exist. The flag achou, not the text,
// decides, so an entity with an empty name still counts as found.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBIntermediadorExit() {
    if (!editando()) return;
    bool achou = false;
    std::string nome = purchases::NomeEntidade(f("IMPORT_ID_ENTIDADE_INTER").value(), &achou);
    descreve(DBTxtIntermediador, "NOME_INTERMEDIADOR", achou ? Value(nome) : Value());
    // An unknown id is removed from the item, so the field ends up holding an id that was found or
    // null. A field already null is not touched.
    if (!achou && !f("IMPORT_ID_ENTIDADE_INTER").isNull()) f("IMPORT_ID_ENTIDADE_INTER").clear();
}

// Shows the intermediary's controls for the types that involve a third party and empties the
// intermediary for the others.
void TF_Nota_Entrada_Detalhe_Item_Novo::rgTipoIntermediadorClick() {
    int i = rgTipoIntermediador->itemIndex();
    // Index 1 (stored "2") and index 2 (stored "3") need an intermediary; index 0 does not, and
    // neither does having no choice.
    bool terceiro = i == 1 || i == 2;
    for (ui::Control* c : std::initializer_list<ui::Control*>{lbIntermediador, DBIntermediador, b_Intermediador,
                                                              DBTxtIntermediador})
        c->setVisible(terceiro);
    // Switching between the two third-party types keeps the intermediary already entered.
    if (terceiro || !editando()) return;
    descreve(DBTxtIntermediador, "NOME_INTERMEDIADOR", Value());
    if (!f("IMPORT_ID_ENTIDADE_INTER").isNull()) f("IMPORT_ID_ENTIDADE_INTER").clear();
}

// Shows the additional value only for index 0, "Marítima", and puts 0 in it for any other way of
// transport, so a hidden field does not keep an old amount.
void TF_Nota_Entrada_Detalhe_Item_Novo::rgViaTransporteIntermediadorClick() {
    bool maritima = rgViaTransporteIntermediador->itemIndex() == 0;
    DBEValorAdicionalRenovacao->setVisible(maritima);
    lbValorAdicionalRenovacao->setVisible(maritima);
    if (!maritima && editando()) poe("IMPORT_VALOR_ADICIONAL_RENOV", 0);
}

// An addition refers to its item by number, so an item under edit is stored before the addition's
// form opens.
void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton12Click() {
    if (editando()) {
        Grava();
        // If saving left the item in browse state, it is put back into edit so that the user can
        // go on changing it.
        if (item().state() == data::DatasetState::Browse) item().edit();
    }
    // Tested after Grava, so it goes by the button's state once the item has been saved.
    if (SpeedButton12->enabled()) F_NotaEntradaDetalheItemAdicao_Novo->NovoRegistro(*Q_Adicao);
}

// Also reached by double click, so the disabled state is honoured here and not just by the button.
void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton13Click() {
    if (SpeedButton13->enabled()) F_NotaEntradaDetalheItemAdicao_Novo->AlteraRegistro(*Q_Adicao);
}

// Like the change above, this works on the current row of Q_Adicao and leaves the item itself
// unsaved.
void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton14Click() {
    if (SpeedButton14->enabled()) F_NotaEntradaDetalheItemAdicao_Novo->ExcluiRegistro(*Q_Adicao, true, ui::Result_Yes);
}
