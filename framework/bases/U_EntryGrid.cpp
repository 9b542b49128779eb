/*
 * Builds two list windows on one shared base, which creates the toolbar, the popup menu and the
 * common handlers. Showing a window reads the user's permissions, sets the buttons from them and
 * opens the main query, a step the older window can leave to its own search. Filtering and title
 * sorting both rewrite the query's SQL text and reopen it, with markers in the text showing where
 * an added clause begins. The newer window keeps its criteria as rows of a second query, the older
 * one as strings. A registry of live older windows lets a title sort update the window whose
 * filter uses that query.
 */
#include "framework/bases/U_EntryGrid.h"

#include <algorithm>
#include <set>

#include "framework/bases/Clausulas.h"
#include "framework/bases/U_Filtro.h"
#include "framework/bases/U_Listagem.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Database.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

namespace {
// Registry of the older list windows that are alive. The constructor inserts each window and
// FormDestroy erases it; an entry left behind would be a dangling pointer for ordenaAntiga, which
// walks the whole set.
std::set<TF_EntryGrid2*>& janelas2() {
    static std::set<TF_EntryGrid2*> s;
    return s;
}
} // namespace

// `atual` only picks a hint text here. B_Print and B_Filtro get their handlers in the derived
// constructors, and B_Novo gets none in either list base. Menu items click the matching button
// instead of calling the action, so both routes run the same handler.
TF_EntryGridBase::TF_EntryGridBase(ui::Component* owner, bool atual) : ui::Form(owner) {
    position = ui::FormPosition::ScreenCenter;
    ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
    ToolBar1->setAlign(ui::Align::Top);
    B_Novo = create<ui::Button>("B_Novo", ToolBar1, "&Novo");
    B_Novo->setHint("Cria um novo registro");
    B_Altera = create<ui::Button>("B_Altera", ToolBar1, "&Altera");
    B_Altera->setHint("Altera o registro corrente");
    B_Exclui = create<ui::Button>("B_Exclui", ToolBar1, "&Exclui");
    B_Exclui->setHint("Exclui o registro corrente");
    B_Filtro = create<ui::Button>("B_Filtro", ToolBar1, "&Filtro");
    B_Filtro->setHint("Filtra os dados");
    B_Print = create<ui::Button>("B_Print", ToolBar1, "&Imprime");
    B_Print->setHint("Imprime relatório de conferência");
    B_Sair = create<ui::Button>("B_Sair", ToolBar1, "&Sair");
    B_Sair->setHint(atual ? "Fechar a janela" : "Fechar a tela");
    PopupMenu1 = create<ui::Menu>("PopupMenu1");
    Novo1 = PopupMenu1->addItem("Novo1", "&Novo", ui::key::Insert);
    Altera1 = PopupMenu1->addItem("Altera1", "&Altera", ui::shortCut(ui::key::Enter, ui::ssAlt));
    Exclui1 = PopupMenu1->addItem("Exclui1", "&Exclui", ui::shortCut(ui::key::Delete, ui::ssCtrl));
    Filtro1 = PopupMenu1->addItem("Filtro1", "&Filtro", ui::shortCut('F', ui::ssCtrl));
    Imprime1 = PopupMenu1->addItem("Imprime1", "&Imprime", ui::shortCut('P', ui::ssCtrl));
    Sair1 = PopupMenu1->addItem("Sair1", "&Sair", ui::shortCut(ui::key::F4, ui::ssAlt));
    setPopupMenu(PopupMenu1);
    // B_AlteraClick and B_ExcluiClick are virtual and empty in the base, so a window supplies the
    // action by overriding them, without touching onClick.
    B_Altera->onClick = [this] { B_AlteraClick(); };
    B_Exclui->onClick = [this] { B_ExcluiClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    Novo1->onClick = [this] { Novo1Click(); };
    Altera1->onClick = [this] { Altera1Click(); };
    Exclui1->onClick = [this] { Exclui1Click(); };
    Filtro1->onClick = [this] { Filtro1Click(); };
    Imprime1->onClick = [this] { Imprime1Click(); };
    Sair1->onClick = [this] { Sair1Click(); };
    onCreate = [this] { FormCreate(); };
}

void TF_EntryGridBase::FormCreate() { U_KALDO::MarcaJanelaListaCriada(); }

void TF_EntryGridBase::LePermissoes() {
    bases::Permissoes p = bases::LePermissoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

// Takes the first grid that is set, in the order Grid, cxGridTV, cxGridBandTV, and does nothing
// when there is none. TF_Listagem serves only a plain Grid with `atual` off; the grid views go
// through TF_Listagem5 for both bases.
void TF_EntryGridBase::Imprime(bool atual, const std::string& prefixo) {
    if (!Grid && !cxGridTV && !cxGridBandTV) return;
    std::unique_ptr<TF_Relatorio_DefaultBase> rel;
    if (Grid && !atual) {
        auto* l = new TF_Listagem(nullptr);
        // rel takes ownership before the grid is read, so the listing is freed even if building it
        // throws.
        rel.reset(l);
        l->CriaRelatorio(Grid);
    } else {
        auto* l = new TF_Listagem5(nullptr);
        rel.reset(l);
        if (Grid) l->CriaRelatorio(Grid);
        else if (cxGridTV) l->CriaRelatorio(cxGridTV);
        else l->CriaRelatorioBandado(cxGridBandTV);
    }
    rel->QRLabel1().text = prefixo + caption();
    std::unique_ptr<TF_Preview> p(new TF_Preview(ui::application()));
    p->ZoomInicial = ZoomPreview::PaginaInteira;
    // Declared after p and so destroyed before it: the preview leaves the application's component
    // list first and is deleted second. In the other order the application would still hold a
    // pointer to a freed form. rel is older than both, so the report outlives its preview.
    struct Libera {
        TF_Preview* p;
        ~Libera() { ui::application()->removeComponent(p); }
    } libera{p.get()};
    p->Execute(rel->QuickRep);
}

// ---------------------------------------------------------------- current base

TF_EntryGrid5::TF_EntryGrid5(ui::Component* owner) : TF_EntryGridBase(owner, true) {
    setCaption("EntryGrid5");
    B_Localiza = create<ui::Button>("B_Localiza", ToolBar1, "&Localiza");
    B_Localiza->setHint("Localiza um registro");
    B_Pesquisa_Principal = create<ui::Button>("B_Pesquisa_Principal", ToolBar1, "&Pesquisa");
    B_Pesquisa_Principal->setVisible(false);
    B_Localiza->setTabOrder(3);
    B_Pesquisa_Principal->setTabOrder(4);
    MainTable = create<data::Query>("MainTable");
    UPD_MainTable = create<data::UpdateSql>("UPD_MainTable");
    MainTable->setCachedUpdates(true);
    MainTable->setUpdateObject(UPD_MainTable);
    DS_MainTable = create<data::DataSource>("DS_MainTable", MainTable);
    Q_Criterio_Filtro2 = create<data::Query>("Q_Criterio_Filtro2", "Data_base");
    Upd_Criterio = create<data::UpdateSql>("Upd_Criterio");
    CriaQueryCriterio(*Q_Criterio_Filtro2, *Upd_Criterio);
    siLang_F_EntryGrid5 = create<ui::Translator>("siLang_F_EntryGrid5");
    siLang_F_EntryGrid5->addString("IDS_0", {"Listagem ", "Listado", "Report"});
    MainTable->afterOpen = [this](data::Dataset& d) { MainTableAfterOpen(d); };
    MainTable->afterPost = [this](data::Dataset& d) { MainTableAfterPost(d); };
    MainTable->afterDelete = [this](data::Dataset& d) { MainTableAfterDelete(d); };
    B_Print->onClick = [this] { B_PrintClick(); };
    B_Filtro->onClick = [this] { B_FiltroClick(); };
    B_Localiza->onClick = [this] { B_LocalizaClick(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    onDestroy = [this] { FormDestroy(); };
    onKeyPress = [this](char32_t& k) { FormKeyPress(k); };
}

// The permissions must be read before MainTable opens, because its afterOpen event runs
// Ativa_Desativa_Botoes, which uses the NO_ flags. Messages are processed first so the window can
// paint before a slow query starts.
void TF_EntryGrid5::FormShow() {
    if (!Q_Criterio_Filtro2->active()) Q_Criterio_Filtro2->open();
    ui::processMessages();
    LePermissoes();
    MainTable->open();
    Ativa_Desativa_Botoes();
}

// Recomputed after each open, post and delete of MainTable. With rows and NO_Delete set, Altera
// and Print are enabled and Exclui is not; with an empty list all three are off and Novo depends
// on NO_Insert alone. NO_Update plays no part here.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    B_Novo->setEnabled(!NO_Insert);
    bool linhas = MainTable->active() && !MainTable->isEmpty();
    // A button the window has hidden keeps its state.
    auto habilita = [](ui::Button* b, bool sim) {
        if (b->visible()) b->setEnabled(sim);
    };
    habilita(B_Altera, linhas);
    habilita(B_Print, linhas);
    habilita(B_Exclui, linhas && !NO_Delete);
    // Copied last, from the buttons' final state, so a menu shortcut is enabled exactly when its
    // button is.
    Novo1->enabled = B_Novo->enabled();
    Altera1->enabled = B_Altera->enabled();
    Exclui1->enabled = B_Exclui->enabled();
    Imprime1->enabled = B_Print->enabled();
}

// The criteria rows exist only in this query's cache, so closing it forgets the filter's rows and
// the next FormShow starts with none. MainTable stays open until the window is destroyed.
void TF_EntryGrid5::FormClose(ui::CloseAction&) { Q_Criterio_Filtro2->close(); }
void TF_EntryGrid5::FormDestroy() { MainTable->close(); }

void TF_EntryGrid5::FormKeyPress(char32_t& key) { enterAsTab(key, false); }

void TF_EntryGrid5::B_LocalizaClick() { setActiveControl(nullptr); }

void TF_EntryGrid5::B_PrintClick() { Imprime(true, siLang_F_EntryGrid5->string("IDS_0")); }

// The dialog works on its own copy of the criteria. They go in before it is shown and come back
// only when its OK flag says the new filter is running, so a cancelled or refused edit leaves
// Q_Criterio_Filtro2 as it was.
void TF_EntryGrid5::B_FiltroClick() {
    F_FiltroGlobal2 = new TF_FiltroGlobal2(this);
    // Detaches the dialog from this window, deletes it and clears the member on every way out, an
    // exception included.
    struct Libera {
        TF_EntryGrid5* w;
        ~Libera() {
            w->removeComponent(w->F_FiltroGlobal2);
            delete w->F_FiltroGlobal2;
            w->F_FiltroGlobal2 = nullptr;
        }
    } libera{this};
    CopiaCriterios(*Q_Criterio_Filtro2, *F_FiltroGlobal2->Q_Criterio);
    F_FiltroGlobal2->Filtro(*MainTable);
    if (F_FiltroGlobal2->OK) CopiaCriterios(*F_FiltroGlobal2->Q_Criterio, *Q_Criterio_Filtro2);
}

void TF_EntryGrid5::CliqueTitulo(ui::GridColumn* Column) {
    data::Query* q = bases::QueryDaGrade(Column->view());
    if (q) bases::OrdenaPorCampo(*q, Column->fieldName);
}

// Sorts by the view's focused column and not by the column passed in. A column now shown ascending
// is asked for DESC; descending or unsorted gives ASC.
void TF_EntryGrid5::CliqueTituloCxGrid(ui::GridView* pGrid, ui::GridColumn*) {
    ui::GridColumn* c = pGrid->focusedColumn();
    data::Query* q = bases::QueryDaGrade(pGrid);
    if (!c || !q) return;
    bases::OrdenaPorCampo(*q, c->fieldName, false, c->sortOrder() == ui::SortOrder::Ascending ? "DESC" : "ASC");
}

// ---------------------------------------------------------------- older base

TF_EntryGrid2::TF_EntryGrid2(ui::Component* owner) : TF_EntryGridBase(owner, false) {
    setCaption("F_EntryGrid2");
    setKeyPreview(true);
    B_Print->setEnabled(false);
    Permissoes1 = PopupMenu1->addItem("N1", "-");
    // Replaces the pointer to the separator added just above, so the member ends up on the real
    // item.
    Permissoes1 = PopupMenu1->addItem("Permissoes1", "Permissões");
    B_Print->onClick = [this] { B_PrintClick(); };
    B_Filtro->onClick = [this] { B_FiltroClick(); };
    onShow = [this] { FormShow(); };
    onDestroy = [this] { FormDestroy(); };
    onKeyPress = [this](char32_t& k) { FormKeyPress(k); };
    janelas2().insert(this);
}

// SQL_INICIAL_Filtro is taken before any filter of this showing runs. filtra builds each new text
// from it, so a second filter replaces the first instead of nesting inside it. NO_Update only
// changes the caption of B_Altera, which stays usable for viewing.
void TF_EntryGrid2::FormShow() {
    if (!MainTableFiltro) MainTableFiltro = MainTable;
    if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->text();
    ui::processMessages();
    LePermissoes();
    B_Novo->setEnabled(!NO_Insert);
    B_Altera->setCaption(NO_Update ? "&Visualiza" : "&Altera");
    B_Exclui->setEnabled(!NO_Delete);
    Novo1->enabled = B_Novo->enabled();
    Altera1->enabled = B_Altera->enabled();
    Exclui1->enabled = B_Exclui->enabled();
    if (MainTable && AbreMainTableAoMostrar) MainTable->open();
}

void TF_EntryGrid2::FormDestroy() {
    janelas2().erase(this);
    if (MainTable) MainTable->close();
}

void TF_EntryGrid2::FormKeyPress(char32_t& key) {
    if (key != U'\r') return;
    key = 0;
    selectNext(activeControl());
}

void TF_EntryGrid2::B_PrintClick() { Imprime(false, "Listagem "); }

// Runs the filter dialog, visible or hidden, and reopens the query with the text it returns.
// `extra` is a condition joined to the user's own. If a hidden run is refused, an exception leaves
// from Filtro before any member or the query has changed.
void TF_EntryGrid2::filtra(const std::string& extra, bool oculto) {
    if (!MainTableFiltro) return;
    std::string T = MainTableFiltro->text();
    std::unique_ptr<TF_FiltroGlobal> f(new TF_FiltroGlobal(nullptr));
    // The dialog must be filled before Filtro runs: Filtro keeps the criterion for its restore
    // button and leaves the fields already chosen for sorting out of the available ones.
    f->SQL_MAINTABLE = SQL_INICIAL_Filtro;
    f->MemoWhere->setText(ULTIMO_CRITERIO_Filtro);
    f->CONDICAO_EXTRA = extra;
    f->SetOrdemCommaText(ULTIMO_ORDER_BY_Filtro);
    std::string R = f->Filtro(*MainTableFiltro, oculto);
    // Everything needed later is copied out here, because the dialog is freed before the query
    // reopens.
    std::vector<ParametroFiltro> ps = f->ParametersValues;
    std::string criterio = f->MemoWhere->text();
    std::string ordem = f->OrdemCommaText();
    f.reset();
    // The dialog returns the current text when cancelled, so equal texts mean there is nothing to
    // do. A newly typed value still counts as a change, since ParametroDigitado gives it a new
    // parameter name.
    if (rtl::sameText(R, T)) return;
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordem;
    // Only AplicaFiltro sets the extra condition. B_FiltroClick passes it back in, so it stays in
    // force under the filters the user builds afterwards.
    if (oculto) ULTIMA_CONDICAO_EXTRA = extra;
    ui::BusyCursor espera;
    MainTableFiltro->close();
    MainTableFiltro->sql.setText(R);
    // Values are matched by name after the text is set; a parameter that the new SQL no longer
    // mentions is skipped.
    for (const ParametroFiltro& p : ps)
        if (data::QueryParam* q = MainTableFiltro->params().find(p.nome)) {
            q->setDataType(p.tipo);
            q->setValue(p.valor);
        }
    MainTableFiltro->open();
}

void TF_EntryGrid2::B_FiltroClick() { filtra(ULTIMA_CONDICAO_EXTRA, false); }

void TF_EntryGrid2::AplicaFiltro(const std::string& Condicao) { filtra(Condicao, true); }

// Refreshes the current row from the database without reopening the list. It reads the row again
// by its key, copies the values over the cached ones and then settles the cache. If the key finds
// nothing, the row is left alone.
void TF_EntryGrid2::AtualizaValueFields(const std::string& pChaveUnica) {
    if (!MainTable || !MainTable->updateObject()) return;
    data::UpdateSql& upd = *MainTable->updateObject();
    data::Strings guardado = upd.modifySql;
    // Puts the real update statement back on every exit, so the next true save does not run the
    // placeholder set below.
    struct Volta {
        data::UpdateSql& u;
        data::Strings& s;
        ~Volta() { u.modifySql = s; }
    } volta{upd, guardado};
    data::Query q;
    q.sql = {"SELECT * FROM ( " + SQL_INICIAL_Filtro + " )", " WHERE " + pChaveUnica + " = :pChaveUnica"};
    for (int i = 0; i < q.paramCount(); ++i) {
        data::QueryParam& p = q.params()[i];
        if (rtl::sameText(p.name(), "pChaveUnica")) {
            data::Field& f = MainTable->fieldByName(pChaveUnica);
            p.setDataType(f.dataType());
            p.setValue(f.value());
        } else if (i < MainTable->paramCount()) {
            // The initial SQL comes first in a filtered text, so its parameters hold the same
            // leading positions in MainTable and can be copied by index.
            p.setDataType(MainTable->params()[i].dataType());
            p.setValue(MainTable->params()[i].value());
        }
    }
    q.open();
    if (q.isEmpty()) return;
    // The edited row needs some statement to apply. This one touches no list data, so the values
    // just read are not written back to their table.
    upd.modifySql = {"UPDATE DUAL SET DUMMY = DUMMY"};
    MainTable->edit();
    // Copies by position, which relies on both queries returning the same columns in the same
    // order.
    for (int i = 0; i < MainTable->fieldCount() && i < q.fieldCount(); ++i)
        MainTable->field(i).setValue(q.field(i).value());
    MainTable->applyUpdates();
    MainTable->commitUpdates();
}

namespace {
void ordenaAntiga(data::Query& q, const std::string& campo, bool alterna) {
    ui::BusyCursor espera;
    std::string texto = q.text();
    std::string quoted = bases::Aspas(campo);
    // Must match, character for character, the ascending line written below, or the second click
    // would not be recognised.
    std::string ultima = "ORDER BY " + quoted + " ASC /* ORDER ASC */";
    bool desc = alterna && texto.find(ultima) != std::string::npos;
    size_t m = texto.find(bases::MarcaOrderBy);
    if (m != std::string::npos) texto = texto.substr(0, m);
    else texto = "SELECT * FROM (" + texto + ") X";
    q.close();
    q.sql.setText(texto);
    q.sql.add(bases::MarcaOrderBy);
    if (!alterna) q.sql.add("ORDER BY " + quoted);
    else q.sql.add("ORDER BY " + quoted + (desc ? " DESC /* ORDER DESC */" : " ASC /* ORDER ASC */"));
    q.open();
    // The next filter dialog of these windows starts with this field as its sort.
    for (TF_EntryGrid2* w : janelas2())
        if (w->MainTableFiltro == &q) w->ULTIMO_ORDER_BY_Filtro = quoted;
}
} // namespace

void TF_EntryGrid2::OnCliqueTitulo(ui::GridColumn* Column) {
    if (data::Query* q = bases::QueryDaGrade(Column->view())) ordenaAntiga(*q, Column->fieldName, true);
}

void OrdenaGridClausula(ui::Grid*, ui::GridColumn* Column) {
    if (data::Query* q = bases::QueryDaGrade(Column->view())) ordenaAntiga(*q, Column->fieldName, false);
}
