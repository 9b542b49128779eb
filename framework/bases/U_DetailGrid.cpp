/*
 * Runs the life of a record window: open it on a table to insert, edit or consult, save or delete
 * inside a transaction, and settle pending changes on closing. The opening methods set MainTable
 * first, since the later steps work on it, then block in showModal. Button and menu handlers lead
 * to Grava, which posts and applies the cached updates; a failure puts the row back in edit mode
 * and keeps the window open. The flag atual_ selects between the two window variants, which differ
 * in look, shortcuts and the moment ExecutaOnExit runs.
 */
#include "framework/bases/U_DetailGrid.h"

#include "framework/bases/Clausulas.h"
#include "framework/routines/SqlTexto.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Driver.h"

namespace {

// Makes the change (the record's checks run there, with their boxes, before anything is
// written), then applies the table's updates in the open transaction or in one of its own,
// calling onCommit before the commit; on failure rolls back, restores the window's state and
// rethrows.
template <class Change, class Restore>
void aplicaEmTransacao(data::Query& tabela, const std::function<void(bool)>& onCommit, bool exclusao, Change muda,
                       Restore restaura) {
    // A transaction already open is joined, and it is also committed or rolled back here, together
    // with whatever its opener did in it.
    data::Database& db = tabela.database();
    try {
        muda();
        if (!db.inTransaction()) db.startTransaction();
        tabela.applyUpdates();
        // Runs after the updates are applied but before the commit, so an exception from the
        // handler undoes the whole save.
        if (onCommit) onCommit(exclusao);
        if (db.transactionActive()) db.commit();
    } catch (...) {
        if (db.transactionActive()) db.rollback();
        // Comes after the rollback and before the rethrow, so the caller receives the error with
        // the dataset already usable again.
        restaura();
        throw;
    }
    // Reached only when nothing failed: the cached changes must survive a failed attempt so that
    // the user can save again.
    tabela.commitUpdates();
}

// A push button of the window's body (not on a toolbar): consult mode leaves it alone.
bool botaoDeTexto(const ui::Button* b) {
    // Walks up the whole parent chain, so a button nested in a panel on a toolbar still counts as
    // a toolbar button.
    if (b->kind() != ui::ButtonKind::Push) return false;
    for (const ui::Control* p = b->parent(); p; p = p->parent())
        if (dynamic_cast<const ui::ToolBar*>(p)) return false;
    return true;
}

}  // namespace

TF_DetailGridBase::TF_DetailGridBase(ui::Component* owner, bool atual) : ui::Form(owner), atual_(atual) {
    // Lets the form see keys before the focused control does, which FormKeyPress needs to treat
    // Enter as Tab.
    setKeyPreview(true);
    position = ui::FormPosition::ScreenCenter;
    borderStyle = atual ? ui::BorderStyle::Single : ui::BorderStyle::Sizeable;
    maximizeIcon = false;
    ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
    ToolBar1->setAlign(ui::Align::Top);
    B_Novo = create<ui::Button>("B_Novo", ToolBar1, "&Novo");
    B_Grava = create<ui::Button>("B_Grava", ToolBar1, "&Grava");
    B_Sair = create<ui::Button>("B_Sair", ToolBar1, "&Sair");
    B_Novo->setHint(atual ? "Gravar e inserir um registro" : "Grava e insere um novo registro");
    B_Grava->setHint(atual ? "Gravar e fechar a tela" : "Grava e fecha a tela");
    B_Sair->setHint(atual ? "Fechar a janela" : "Fechar a tela");
    PopupMenu1 = create<ui::Menu>("PopupMenu1");
    Novo1 = PopupMenu1->addItem("Novo1", "&Novo", ui::key::Insert);
    Grava1 = PopupMenu1->addItem("Grava1", "&Grava", ui::shortCut('S', ui::ssCtrl));
    Sair1 = PopupMenu1->addItem("Sair1", "&Sair", ui::key::Escape);
    setPopupMenu(PopupMenu1);
    PopupMenu2 = create<ui::Menu>("PopupMenu2");
    Adiciona1 = PopupMenu2->addItem("Adiciona1", "&Adiciona", ui::key::Insert);
    // Enter alone opens the grid row in one variant; the other needs Alt+Enter.
    Modifica1 = PopupMenu2->addItem("Modifica1", "&Modifica",
                                    atual ? ui::key::Enter : ui::shortCut(ui::key::Enter, ui::ssAlt));
    Exclui1 = PopupMenu2->addItem("Exclui1", "&Exclui", ui::shortCut(ui::key::Delete, ui::ssCtrl));
    siLang = create<ui::Translator>(atual ? "siLang_F_DetailGrid5" : "siLang_F_DetailGrid2");
    siLang->addString("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    siLang->addString("IDS_1", {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?",
                                "Do you save record?"});

    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    Novo1->onClick = [this] { Novo1Click(); };
    Grava1->onClick = [this] { Grava1Click(); };
    Sair1->onClick = [this] { Sair1Click(); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    onKeyPress = [this](char32_t& k) { FormKeyPress(k); };
}

TF_DetailGrid5::TF_DetailGrid5(ui::Component* owner) : TF_DetailGridBase(owner, true) {}
TF_DetailGrid2::TF_DetailGrid2(ui::Component* owner) : TF_DetailGridBase(owner, false) {}

void TF_DetailGridBase::FormCreate() {
    // Empty handlers as a starting point; PassoNaGravacao later chains onto whatever OnCommit
    // holds.
    OnCommit = [](bool) {};
    OnCancel = [] {};
    if (atual_) FirstTabField = activeControl();
    else SavedObjectsCount = 0;
}

// Also called by B_NovoClick after each save, which brings the focus back to the first field for
// the next record. Only the variant without atual_ swallows a failure to set the focus.
void TF_DetailGridBase::FormShow() {
    if (!FirstTabField) return;
    if (atual_) {
        if (FirstTabField->canFocus()) FirstTabField->setFocus();
        return;
    }
    try {
        if (FirstTabField->enabled() && FirstTabField->canFocus()) FirstTabField->setFocus();
    } catch (const std::exception&) {
    }
}

void TF_DetailGridBase::FormKeyPress(char32_t& key) { enterAsTab(key, true); }

void TF_DetailGridBase::LePermissoes() {
    bases::Permissoes p = bases::LePermissoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

void TF_DetailGridBase::HabilitaNovo() {
    B_Novo->setEnabled(!NO_Insert);
    Novo1->enabled = !NO_Insert;
}

// Undoes what FormActivate locked. Slot 0 holds the show handler and controls start at slot 1; a
// count of 0 means nothing is saved, and returning early then keeps the current onShow from being
// overwritten.
void TF_DetailGridBase::RestauraControles() {
    if (SavedObjectsCount <= 0) return;
    onShow = SavedObjects[0].OnShow;
    for (int i = 1; i < SavedObjectsCount; ++i) {
        TSavedObject& s = SavedObjects[size_t(i)];
        if (s.SavedClass == "Button") static_cast<ui::Button*>(s.SavedObject)->setEnabled(s.Enabled);
        else if (s.SavedClass == "MenuItem") static_cast<ui::MenuItem*>(s.SavedObject)->enabled = s.Enabled;
        else if (s.SavedClass == "Grid") static_cast<ui::Grid*>(s.SavedObject)->setReadOnly(s.ReadOnly);
    }
    SavedObjectsCount = 0;
}

// Cancels a row left in insert or edit mode once the window is gone; a dataset in another state is
// left alone.
void TF_DetailGridBase::fechaPendente() {
    if (MainTable && (MainTable->state() == data::DatasetState::Insert ||
                      MainTable->state() == data::DatasetState::Edit))
        MainTable->cancel();
}

void TF_DetailGridBase::NovoRegistro(data::Query& MTable) {
    MainTable = &MTable;
    LePermissoes();
    // An earlier read-only opening may have left controls locked. Restoring must come before
    // HabilitaNovo, or the saved states would overwrite the permission just applied to B_Novo.
    RestauraControles();
    SaveObjectsNow = false;
    somenteLeitura_ = false;
    HabilitaNovo();
    Novo();
    mostraEFecha();
}

void TF_DetailGridBase::AlteraRegistro(data::Query& MTable) {
    MainTable = &MTable;
    LePermissoes();
    RestauraControles();
    HabilitaNovo();
    // Only arms the lock: FormActivate disables the controls once the window becomes active. The
    // row still enters edit mode, and fechaPendente cancels it afterwards.
    SaveObjectsNow = NO_Update;
    somenteLeitura_ = NO_Update;
    Altera();
    mostraEFecha();
}

void TF_DetailGridBase::mostraEFecha() {
    // a window refused while opening leaves no pending row behind either
    try {
        showModal();
    } catch (...) {
        fechaPendente();
        throw;
    }
    fechaPendente();
}

void TF_DetailGridBase::ConsultaRegistro(data::Query& MTable) {
    MainTable = &MTable;
    bool g = B_Grava->enabled(), n = B_Novo->enabled(), g1 = Grava1->enabled, n1 = Novo1->enabled;
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->enabled = false;
    Novo1->enabled = false;
    somenteLeitura_ = true;
    // Restores the controls on every way out, including an exception from showModal. With atual_
    // they regain their former states, otherwise all four are enabled.
    struct Volta {
        TF_DetailGridBase* w;
        bool g, n, g1, n1, atual;
        ~Volta() {
            w->somenteLeitura_ = false;
            w->B_Grava->setEnabled(atual ? g : true);
            w->B_Novo->setEnabled(atual ? n : true);
            w->Grava1->enabled = atual ? g1 : true;
            w->Novo1->enabled = atual ? n1 : true;
        }
    } volta{this, g, n, g1, n1, atual_};
    showModal();
}

// Activation can happen many times during one opening, so the flag limits the locking to the
// first.
void TF_DetailGridBase::FormActivate() {
    if (!SaveObjectsNow) return;
    SavedObjects[0] = TSavedObject{};
    SavedObjects[0].OnShow = onShow;
    onShow = nullptr;
    SavedObjectsCount = 1;
    for (ui::Component* c : components()) {
        if (SavedObjectsCount >= int(SavedObjects.size())) break;   // the table is full: the rest stays
        TSavedObject s;
        s.SavedObject = c;
        s.SavedClass = c->className();
        // Subclasses of Button do not match isExactly and keep their state. B_Sair, like Sair1
        // below, stays usable so the window can still be closed.
        if (c->isExactly<ui::Button>() && c != B_Sair && !botaoDeTexto(static_cast<ui::Button*>(c))) {
            auto* b = static_cast<ui::Button*>(c);
            s.Enabled = b->enabled();
            b->setEnabled(false);
        } else if (c->isExactly<ui::MenuItem>() && c != Sair1) {
            auto* m = static_cast<ui::MenuItem*>(c);
            s.Enabled = m->enabled;
            m->enabled = false;
        } else if (c->isExactly<ui::Grid>()) {
            auto* g = static_cast<ui::Grid*>(c);
            s.ReadOnly = g->readOnly();
            g->setReadOnly(true);
        } else {
            continue;
        }
        // Controls that were not touched never get here, so the used slots stay contiguous for
        // RestauraControles.
        SavedObjects[size_t(SavedObjectsCount++)] = s;
    }
    // Without this, the next activation would record the disabled states as the originals.
    SaveObjectsNow = false;
}

void TF_DetailGridBase::Novo() { MainTable->insert(); }

// Also the recovery step of Grava: if post succeeded but applying failed, the row returns to edit
// mode; if post itself failed, it is still being edited and nothing happens.
void TF_DetailGridBase::Altera() {
    if (MainTable->state() != data::DatasetState::Edit && MainTable->state() != data::DatasetState::Insert)
        MainTable->edit();
}

// The open row is cancelled first, then the changes already cached, and only then is OnCancel
// told.
void TF_DetailGridBase::Cancela() {
    if (MainTable->state() == data::DatasetState::Edit || MainTable->state() == data::DatasetState::Insert)
        MainTable->cancel();
    MainTable->cancelUpdates();
    if (OnCancel) OnCancel();
}

void TF_DetailGridBase::Grava() {
    // A window opened read-only never writes.
    if (somenteLeitura_) throw rtl::Abort();
    // The other variant does this in its callers instead, before Grava.
    if (!atual_) ExecutaOnExit();
    aplicaEmTransacao(*MainTable, OnCommit, false, [this] { MainTable->post(); }, [this] { Altera(); });
}

void TF_DetailGridBase::Exclui(data::Query& MTable) {
    MainTable = &MTable;
    // If the deletion fails, Cancela brings the row back by dropping the cached change, and
    // OnCancel runs too.
    aplicaEmTransacao(MTable, OnCommit, true, [&] { MTable.deleteRecord(); }, [this] { Cancela(); });
}

// Retorno matters only when Pergunta is false: it then stands in for the answer, and anything but
// Yes skips the deletion.
void TF_DetailGrid5::ExcluiRegistro(data::Query& MTable, bool Pergunta, ui::ModalResult Retorno) {
    if (Pergunta) Retorno = ui::messageDlg(siLang->string("IDS_0"), ui::MsgType::Confirmation, ui::Buttons_YesNo);
    if (Retorno != ui::Result_Yes) return;
    Exclui(MTable);
}

void TF_DetailGrid2::ExcluiRegistro(data::Query& MTable) {
    if (ui::messageDlg("Deseja excluir registro?", ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    Exclui(MTable);
}

// Makes the active control finish its edit before a save, because a toolbar or menu click need not
// move the focus. The exit handler is detached while the focus leaves and then called once by
// hand, so its exception reaches the caller and stops the save.
void TF_DetailGridBase::ExecutaOnExit() {
    ui::Control* c = activeControl();
    if (!c) return;
    bool dadoEdit = dynamic_cast<ui::DataAware*>(c) && c->isA<ui::Edit>();
    if (!dadoEdit && !atual_) return;
    ui::Notify h;
    if (dadoEdit) {
        h = c->onExit;
        c->onExit = nullptr;
    }
    // Puts the handler and the focus back even when the handler throws. Focus errors are swallowed
    // because an exception escaping a destructor would end the program.
    struct Volta {
        ui::Control* c;
        ui::Notify* h;
        ~Volta() {
            if (h) c->onExit = *h;
            try {
                if (c->canFocus() && !c->focused()) c->setFocus();
            } catch (const std::exception&) {
            }
        }
    } volta{c, dadoEdit ? &h : nullptr};
    setActiveControl(nullptr);
    if (dadoEdit && h) h();
}

// Each step depends on the one before: if Grava throws, no new row is inserted and the user stays
// on the failed record.
void TF_DetailGridBase::B_NovoClick() {
    if (atual_) ExecutaOnExit();
    Grava();
    Novo();
    if (onShow) onShow();
}

void TF_DetailGridBase::B_GravaClick() {
    if (atual_) ExecutaOnExit();
    Grava();
    close();
}

// While this object lives, the step runs after the earlier OnCommit handler and inside the same
// transaction, so an exception from it rolls the save back.
TF_DetailGridBase::PassoNaGravacao::PassoNaGravacao(TF_DetailGridBase& janela, std::function<void()> passo)
    : onCommit_(janela.OnCommit), antes_(janela.OnCommit) {
    onCommit_ = [antes = antes_, passo = std::move(passo)](bool exclusao) {
        if (antes) antes(exclusao);
        passo();
    };
}

// Nested steps must end in reverse order of creation, since each puts back the handler it found.
TF_DetailGridBase::PassoNaGravacao::~PassoNaGravacao() { onCommit_ = std::move(antes_); }

void TF_DetailGridBase::FormClose(ui::CloseAction& action) {
    if (!MainTable || NO_Update || somenteLeitura_) return;
    bool editando = MainTable->state() == data::DatasetState::Insert || MainTable->state() == data::DatasetState::Edit;
    // Has to precede the tests below, so that text still being typed counts as a change.
    if (atual_ && editando) ExecutaOnExit();
    if (!MainTable->cachedUpdates()) return;
    bool alterado = MainTable->updatesPending() || U_KALDO::RegistroAlterado(MainTable);
    // a change only to columns the save does not write (the list's tick in a grid) is none
    if (alterado && MainTable->updateObject() && MainTable->state() != data::DatasetState::Insert)
        alterado = MainTable->changesToWrite();
    if (!alterado) return;
    std::string pergunta = atual_ ? siLang->string("IDS_1") : "Dados alterados. Deseja gravar o registro?";
    ui::ModalResult r = ui::messageDlg(pergunta, ui::MsgType::Confirmation, ui::Buttons_YesNoCancel);
    if (r == ui::Result_Yes) {
        try {
            Grava();
        } catch (const rtl::Abort&) {
            // An abort carries no message; the window just stays open.
            action = ui::CloseAction::None;
        } catch (const std::exception& e) {
            // The window stays open and the error is shown by the installed handler, or passed on
            // when there is none.
            action = ui::CloseAction::None;
            if (!ui::exceptionHandler()) throw;
            ui::exceptionHandler()(e);
        }
    } else if (r == ui::Result_No) {
        Cancela();
    } else {
        action = ui::CloseAction::None;
    }
}

// A grid not fed by a query ignores the click. Passing true adds a WHERE marker whenever no ORDER
// BY marker was cut.
void TF_DetailGrid5::CliqueTitulo(ui::GridColumn* Column) {
    data::Query* q = bases::QueryDaGrade(Column->view());
    if (!q) return;
    bases::OrdenaPorCampo(*q, Column->fieldName, true);
}
