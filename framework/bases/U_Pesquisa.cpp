/*
 * Runs the modal lookup dialogs: a caller supplies SQL, the user narrows the rows, and a value of
 * the chosen row comes back. In TF_PesquisaGlobal5 and TF_PesquisaGlobal2, abre wraps the SQL and
 * adds two marker lines, Pesquisa rewrites what stands between the markers, and reabre binds the
 * values and reopens. TF_PesquisaGlobal leaves the condition in the caller's SQL and binds only a
 * pattern to its WordSearch parameter. A title click rewrites the ORDER BY and reopens the query.
 * The dialogs are kept and reused, so Open closes their query on the way out.
 */
#include "framework/bases/U_Pesquisa.h"

#include <algorithm>

#include "framework/bases/Clausulas.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {
// Stores the new dialog in the global pointer itself, so later calls, and code that reads the
// pointer directly, get the same instance. The application owns it; callers must not delete it.
template <class T> T& instancia(T*& global) {
    if (!global) global = new T(ui::application());
    return *global;
}
} // namespace

TF_PesquisaGlobal5& PesquisaGlobal5() { return instancia(F_PesquisaGlobal5); }
TF_PesquisaGlobal2& PesquisaGlobal2() { return instancia(F_PesquisaGlobal2); }
TF_PesquisaGlobal& PesquisaGlobal() { return instancia(F_PesquisaGlobal); }

RadioButton::RadioButton(ui::Component* owner) : ui::CheckBox(owner) {}

void RadioButton::setState(ui::CheckState s) {
    // The others are unchecked before this one is checked, so two are never on together through
    // this path. Unchecking passes straight through, which means a group can end up with none
    // checked.
    if (s == ui::CheckState::Checked && parent())
        for (ui::Control* c : parent()->controls())
            if (auto* r = dynamic_cast<RadioButton*>(c); r && r != this && r->checked())
                r->ui::CheckBox::setState(ui::CheckState::Unchecked);
    ui::CheckBox::setState(s);
}

namespace {
// The order matters: DefaultOperator is a position in these lists counted from 1, and the two
// lists start differently. The number 3 selects "Contendo" in the first and "Finalizado" in the
// second.
const std::vector<std::string> operadores5 = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
const std::vector<std::string> operadores2 = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
} // namespace

std::string PredicadoPesquisa(const std::string& operador, const std::string& valor, std::string& bind) {
    const std::string op = bases::OperadorPesquisa(operador);
    // Thrown before `bind` is touched, so a refused operator leaves the previously bound value in
    // place.
    if (op.empty()) throw rtl::Exception("Selecione um operador da lista para a pesquisa!");
    std::string v = rtl::trim(valor);
    // For the value " ana ", "Contendo" binds "%ana%", "Iniciado" binds "ana%" and "Finalizado"
    // binds "%ana"; the comparison operators bind the trimmed text as it is. An empty value leaves
    // only the percent signs.
    bind = operador == "Contendo"     ? "%" + v + "%"
           : operador == "Iniciado"   ? v + "%"
           : operador == "Finalizado" ? "%" + v
                                      : v;
    return op + " :" + TF_PesquisaGlobalBase::Parametro;
}

namespace {

// The field expression and the value by the case option.
std::string expressao(const std::string& campo, std::string& valor, bool maiuscula, bool minuscula) {
    // Both sides of the comparison must be converted the same way, so `valor` is changed in place
    // along with the expression. With neither option set, field and value are compared as they
    // stand.
    if (maiuscula) {
        valor = rtl::upperAccents(valor);
        return "Upper(" + bases::Aspas(campo) + ")";
    }
    if (minuscula) {
        valor = rtl::lowerAccents(valor);
        return "Lower(" + bases::Aspas(campo) + ")";
    }
    return bases::Aspas(campo);
}

// Puts the condition line between the markers, replacing an earlier one.
void poeCondicao(data::Query& q, const std::string& condicao) {
    std::vector<std::string> l = q.sql.lines();
    int w = bases::UltimaLinhaCom(q.sql, bases::MarcaWhere);
    int o = bases::UltimaLinhaCom(q.sql, bases::MarcaOrderBy);
    // Without a WHERE marker the condition goes before the ORDER BY marker, or at the end when
    // that is absent too.
    if (w < 0) w = o < 0 ? int(l.size()) : o;
    if (o > w) l.erase(l.begin() + w, l.begin() + o);
    l.insert(l.begin() + w, {bases::MarcaWhere, condicao});
    q.close();
    q.sql = l;
}

// Cuts the text from the ORDER BY marker on, so the new order replaces the old one while the
// search condition before it survives. The order is ascending on every click.
void ordenaPorTitulo(data::Query& q, const std::string& campo) {
    ui::BusyCursor espera;
    std::vector<std::string> l = q.sql.lines();
    int o = bases::UltimaLinhaCom(q.sql, bases::MarcaOrderBy);
    if (o >= 0) l.resize(size_t(o));
    l.push_back(bases::MarcaOrderBy);
    l.push_back("ORDER BY " + bases::Aspas(campo));
    data::Strings s;
    std::vector<std::pair<std::string, data::Value>> ps;
    // The values are saved before the text is replaced and put back by name afterwards, so the
    // sorted list still answers the same search.
    for (int i = 0; i < q.paramCount(); ++i) ps.emplace_back(q.params()[i].name(), q.params()[i].value());
    q.close();
    q.sql = l;
    for (auto& [n, v] : ps)
        if (auto* p = q.params().find(n)) p->setValue(v);
    q.open();
}

// Enter means OK in the first menu and search in the second, so the control that has the focus
// decides what the key does.
void menuPesquisa(ui::Form& f, ui::Menu*& m1, ui::Menu*& m2, ui::MenuItem*& loc, ui::MenuItem*& ok,
                  ui::MenuItem*& cancela, ui::MenuItem*& loc2, const char* cap1, const char* cap2) {
    m1 = f.create<ui::Menu>("PopupMenu1");
    loc = m1->addItem("Localizar1", cap1, ui::key::F3);
    ok = m1->addItem("OK1", "OK", ui::key::Enter);
    cancela = m1->addItem("Cancela1", "Cancela", ui::key::Escape);
    f.setPopupMenu(m1);
    m2 = f.create<ui::Menu>("PopupMenu2");
    loc2 = m2->addItem("Localizar2", cap2, ui::key::Enter);
}
} // namespace

// ---------------------------------------------------------------- current dialogs

TF_PesquisaGlobalBase::TF_PesquisaGlobalBase(ui::Component* owner, bool atual) : ui::Form(owner), atual_(atual) {
    setCaption("Pesquisa ");
    ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
    B_OK = create<ui::Button>("B_OK", ToolBar1, "&OK");
    B_Cancela = create<ui::Button>("B_Cancela", ToolBar1, "&Cancela");
    Panel1 = create<ui::Panel>("Panel1", this);
    ComboBox1 = create<ui::ComboBox>("ComboBox1", Panel1);
    ComboBox1->style = ui::ComboStyle::DropDownList;
    ComboBox2 = create<ui::ComboBox>("ComboBox2", Panel1);
    ComboBox2->style = ui::ComboStyle::DropDownList;
    ComboBox2->setItems(atual ? operadores5 : operadores2);
    Word_Search = create<ui::Edit>("Word_Search", Panel1);
    Word_Search->autoSelect = true;   // the last search text is selected: typing replaces it
    RadioMaiuscula = create<RadioButton>("RadioMaiuscula", Panel1, "&Maiúsculas");
    RadioMinuscula = create<RadioButton>("RadioMinuscula", Panel1, "Mi&núsculas");
    RadioIdentico = create<RadioButton>("RadioIdentico", Panel1, "&Idêntico");
    RadioMaiuscula->setChecked(true);
    Query = create<data::Query>("Query");
    DataSource1 = create<data::DataSource>("DataSource1", Query);
    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    menuPesquisa(*this, PopupMenu1, PopupMenu2, Localizar1, OK1, Cancela1, Localizar2,
                 atual ? "&Localizar" : "&Pesquisar", atual ? "Localizar" : "&Localizar");
    DBGrid1->setPopupMenu(PopupMenu1);
    (atual ? static_cast<ui::Control*>(Word_Search) : Panel1)->setPopupMenu(PopupMenu2);
    B_OK->onClick = [this] { setModalResult(ui::Result_OK); };
    B_Cancela->onClick = [this] { setModalResult(ui::Result_Cancel); };
    OK1->onClick = [this] { B_OK->click(); };
    Cancela1->onClick = [this] { B_Cancela->click(); };
    Localizar1->onClick = [this] { Pesquisa(); };
    // Pesquisa may already have closed the dialog by accepting a single row; the focus moves to
    // the grid only while the choice is still open.
    Localizar2->onClick = [this] {
        Pesquisa();
        if (modalResult() == ui::Result_None && DBGrid1->canFocus()) DBGrid1->setFocus();
    };
    DBGrid1->onDblClick = [this] { B_OK->click(); };
    DBGrid1->view()->onDblClick = [this] { B_OK->click(); };
    DBGrid1->view()->onTitleClick = [this](ui::GridColumn* c) { Ordena(c); };
    // Covers the reopening by a title click, which keeps the existing columns. reabre has to hide
    // the column again because it creates its columns only after the query has opened.
    Query->afterOpen = [this](data::Dataset&) {
        if (!atual_) return;
        for (ui::GridColumn* c : DBGrid1->columns())
            if (rtl::upper(c->fieldName) == "ROWID") c->visible = false;
    };
}

// Opens the dialog's query and lists it under a column per field: the text changes from
// call to call, and so do the columns.
static void abreComColunas(data::Query& q, ui::Grid& grade) {
    while (!grade.columns().empty()) grade.view()->removeColumn(grade.columns().back());
    q.open();
    // Comes after the open because the columns are made from the fields of the query just opened.
    grade.view()->createAllColumns();
}

// Leaves the value to bind in valor_, where reabre picks it up; it must therefore run before
// reabre.
std::string TF_PesquisaGlobalBase::Predicado(const std::string& operador, const std::string& valor) {
    return PredicadoPesquisa(operador, valor, valor_);
}

// Expects the SQL text to be final, since parameters are looked up in it by name. Those not found
// are skipped: the first opening has no search condition yet and so no search parameter.
void TF_PesquisaGlobalBase::reabre() {
    Query->close();
    if (auto* p = Query->params().find(Parametro)) p->setString(valor_);
    for (const auto& [nome, v] : Valores)
        if (auto* p = Query->params().find(nome)) p->setValue(v);
    abreComColunas(*Query, *DBGrid1);
    if (atual_)
        for (ui::GridColumn* c : DBGrid1->columns())
            if (rtl::upper(c->fieldName) == "ROWID") c->visible = false;
}

void TF_PesquisaGlobalBase::Pesquisa() {
    ui::BusyCursor espera;
    std::string valor = Word_Search->text();
    // The field name becomes part of the SQL text and cannot be bound like the value, so it goes
    // through ConfereCampo first.
    bases::ConfereCampo(*Query, ComboBox1->text());
    // Must be a statement of its own before Predicado is called: it converts the case of `valor`,
    // and Predicado has to bind the converted text.
    std::string expr = expressao(ComboBox1->text(), valor, RadioMaiuscula->checked(), RadioMinuscula->checked());
    std::string cond = "WHERE " + expr + " " + Predicado(ComboBox2->text(), valor);
    poeCondicao(*Query, cond);
    reabre();
    // The older dialog stops here and leaves the choice to the user, even with one row.
    if (!atual_ || Query->isEmpty()) return;
    Query->first();
    // A single match is taken as the answer, and the dialog closes as if OK had been pressed.
    if (Query->recordCount() == 1) setModalResult(ui::Result_OK);
}

void TF_PesquisaGlobalBase::Ordena(ui::GridColumn* Column) { ordenaPorTitulo(*Query, Column->fieldName); }

data::Value TF_PesquisaGlobalBase::abre(const std::string& SQL, int ResultField, int DefaultField,
                                        int DefaultOperator, pgStyle Style, const std::string& OrderField) {
    Query->close();
    // The caller's SQL becomes a subquery, so a search can filter on its result columns by name
    // whatever clauses it has inside. The markers start out adjacent, and poeCondicao later puts
    // the condition between them.
    std::vector<std::string> l = {"SELECT * FROM (", SQL, ")", bases::MarcaWhere, bases::MarcaOrderBy};
    if (!OrderField.empty()) l.push_back("ORDER BY " + bases::Aspas(rtl::trim(OrderField)));
    Query->sql = l;
    // Opens the full list without a condition. This must precede the filling of ComboBox1, whose
    // items are the fields of the open query.
    reabre();
    bool busca = Style == pgWordSearch;
    Panel1->setVisible(busca);
    Localizar1->enabled = busca;
    if (busca) {
        std::vector<std::string> campos = Query->fieldNames();
        ComboBox1->setItems(campos);
        // Field positions count from 1 and the combo box from 0, so a DefaultField of 0 selects
        // nothing.
        ComboBox1->setItemIndex(DefaultField - 1);
        if (atual_) {
            auto it = std::find_if(campos.begin(), campos.end(),
                                   [](const std::string& c) { return rtl::upper(c) == "ROWID"; });
            if (it != campos.end()) {
                // Taking ROWID out shifts the fields behind it. With ROWID, A, B and a
                // DefaultField of 3, sel is 2 and r is 0, so the selection becomes 1 and still
                // points at B. If ROWID itself was the default, nothing is selected. ResultField
                // is not shifted, because it counts the query's fields, ROWID included.
                int r = int(it - campos.begin());
                int sel = ComboBox1->itemIndex();
                campos.erase(it);
                ComboBox1->setItems(campos);
                ComboBox1->setItemIndex(sel == r ? -1 : sel > r ? sel - 1 : sel);
            }
        }
        ComboBox2->setItemIndex(DefaultOperator - 1);
    }
    // Tells the onShow of TF_PesquisaGlobal5 whether the focus belongs in the search text or in
    // the grid.
    setTag(busca ? 1 : 0);
    data::Value r;
    // The destructor also runs when showModal throws, so the caller's values do not reach the next
    // Open. The result is read into r before the query closes.
    struct Fecha {
        data::Query* q;
        std::vector<std::pair<std::string, data::Value>>& valores;
        ~Fecha() {
            q->close();
            valores.clear();
        }
    } fecha{Query, Valores};
    // Cancelling, an empty list or a ResultField outside 1 to the field count all give the default
    // Value.
    if (showModal() == ui::Result_OK && Query->active() && !Query->isEmpty() && ResultField >= 1 &&
        ResultField <= Query->fieldCount())
        r = Query->field(ResultField - 1).value();
    return r;
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(ui::Component* owner) : TF_PesquisaGlobalBase(owner, true) {
    setName("F_PesquisaGlobal5");
    B_Localiza = create<ui::Button>("B_Localiza", ToolBar1, "&Localizar");
    B_Localiza->setHint("Localiza um registro");
    B_Localiza->setEnabled(false);
    B_Localiza->onClick = [this] { Pesquisa(); };
    // Only the button waits for text; F3 calls Pesquisa even with an empty search text.
    Word_Search->onChange = [this] { B_Localiza->setEnabled(!Word_Search->text().empty()); };
    onShow = [this] {
        if (tag() == 1 && Word_Search->canFocus()) Word_Search->setFocus();
        else if (DBGrid1->canFocus()) DBGrid1->setFocus();
    };
}

data::Value TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style, const std::string& OrderField) {
    // The button sits on the toolbar, so hiding Panel1 in abre does not hide it.
    B_Localiza->setVisible(Style == pgWordSearch);
    return abre(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(ui::Component* owner) : TF_PesquisaGlobalBase(owner, false) {
    setName("F_PesquisaGlobal2");
    B_Pesquisa = create<ui::Button>("B_Pesquisa", Panel1, "&Pesquisar");
    B_Pesquisa->onClick = [this] { Pesquisa(); };
    // Zeroing the key marks it as handled, so the grid does not act on Enter as well.
    DBGrid1->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::Enter) {
            k = 0;
            B_OK->click();
        }
    };
    onShow = [this] {
        if (Word_Search->canFocus()) Word_Search->setFocus();
    };
}

data::Value TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style) {
    return abre(SQL, ResultField, DefaultField, DefaultOperator, Style, {});
}

// ---------------------------------------------------------------- oldest dialog

TF_PesquisaGlobal::TF_PesquisaGlobal(ui::Component* owner) : ui::Form(owner) {
    setName("F_PesquisaGlobal");
    setCaption("Pesquisa ");
    ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
    B_OK = create<ui::Button>("B_OK", ToolBar1, "&OK");
    B_Cancela = create<ui::Button>("B_Cancela", ToolBar1, "&Cancela");
    Panel1 = create<ui::Panel>("Panel1", this);
    Label1 = create<ui::Label>("Label1", Panel1, "Modo de Pesquisa:");
    Word_Search = create<ui::Edit>("Word_Search", Panel1);
    RadioButton1 = create<RadioButton>("RadioButton1", Panel1, "Conteúdo");
    RadioButton1->setHint("Considera o conteúdo do campo para executar a pesquisa");
    RadioButton2 = create<RadioButton>("RadioButton2", Panel1, "Iniciado por");
    RadioButton2->setHint("Considera o início do campo para executar a pesquisa");
    RadioButton3 = create<RadioButton>("RadioButton3", Panel1, "Finalizado por");
    RadioButton3->setHint("Considera o final do campo para executar a pesquisa");
    RadioButton1->setChecked(true);
    B_Pesquisa = create<ui::Button>("B_Pesquisa", Panel1, "&Pesquisar");
    Query = create<data::Query>("Query");
    DataSource1 = create<data::DataSource>("DataSource1", Query);
    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    PopupMenu1 = create<ui::Menu>("PopupMenu1");
    Pesquisar1 = PopupMenu1->addItem("Pesquisar1", "&Pesquisar", ui::key::F3);
    OK1 = PopupMenu1->addItem("OK1", "OK", ui::key::Enter);
    Cancela1 = PopupMenu1->addItem("Cancela1", "Cancela", ui::key::Escape);
    DBGrid1->setPopupMenu(PopupMenu1);
    setPopupMenu(PopupMenu1);
    PopupMenu2 = create<ui::Menu>("PopupMenu2");
    Localizar1 = PopupMenu2->addItem("Localizar1", "&Localizar", ui::key::Enter);
    Panel1->setPopupMenu(PopupMenu2);
    B_OK->onClick = [this] { setModalResult(ui::Result_OK); };
    B_Cancela->onClick = [this] { setModalResult(ui::Result_Cancel); };
    OK1->onClick = [this] { B_OK->click(); };
    Cancela1->onClick = [this] { B_Cancela->click(); };
    Pesquisar1->onClick = [this] { Pesquisa(); };
    B_Pesquisa->onClick = [this] { Pesquisa(); };
    Localizar1->onClick = [this] {
        Pesquisa();
        if (DBGrid1->canFocus()) DBGrid1->setFocus();
    };
    DBGrid1->view()->onTitleClick = [this](ui::GridColumn* c) { OrdenaGridAlternado(DBGrid1, c); };
    // a double click on a row picks it, as in the other search dialogs
    DBGrid1->view()->onDblClick = [this] { B_OK->click(); };
    onShow = [this] { FormShow(); };
}

// The typed text is converted to upper case, so the caller's SQL has to compare it with upper-case
// data. "jo" becomes "JO%" for RadioButton2, "%JO" for RadioButton3 and "%JO%" otherwise. SQL
// without a WordSearch parameter is left alone.
void TF_PesquisaGlobal::ligaParametro() {
    std::string t = rtl::trim(rtl::upperAccents(Word_Search->text()));
    std::string v = RadioButton2->checked() ? t + "%" : RadioButton3->checked() ? "%" + t : "%" + t + "%";
    if (auto* p = Query->params().find("WordSearch")) p->setString(v);
}

void TF_PesquisaGlobal::FormShow() {
    Pesquisar1->enabled = WordSearch;
    // Emptied before ligaParametro runs, so the pattern bound for the first listing holds only
    // percent signs and not the text of an earlier search.
    Word_Search->setText("");
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        if (Word_Search->canFocus()) Word_Search->setFocus();
        ligaParametro();
    }
    Query->close();
    abreComColunas(*Query, *DBGrid1);
}

void TF_PesquisaGlobal::Pesquisa() {
    ligaParametro();
    Query->close();
    abreComColunas(*Query, *DBGrid1);
}

// The caller sets the SQL, ResultField and WordSearch beforehand; the query is opened by FormShow
// once the dialog appears. On OK the whole row is kept in Results, so that GetResults can give the
// other columns after the query is closed.
data::Value TF_PesquisaGlobal::Open() {
    data::Value r;
    struct Fecha {
        data::Query* q;
        ~Fecha() { q->close(); }
    } fecha{Query};
    if (showModal() == ui::Result_OK && Query->active() && !Query->isEmpty()) {
        if (ResultField >= 1 && ResultField <= Query->fieldCount()) r = Query->field(ResultField - 1).value();
        Results.clear();
        for (int i = 0; i < Query->fieldCount(); ++i) Results.push_back(Query->field(i).value());
    }
    return r;
}

// Counts from 1 like ResultField; an index outside the row gives an empty Value.
data::Value TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > int(Results.size())) return {};
    return Results[size_t(index - 1)];
}

void OrdenaGridAlternado(ui::Grid* Grid, ui::GridColumn* Column) {
    ui::BusyCursor espera;
    auto* q = dynamic_cast<data::Query*>(Grid->view()->dataSet());
    // A grid whose data set is not a Query has no SQL text to rewrite and keeps its order.
    if (!q) return;
    std::string S = q->text();
    std::vector<std::pair<std::string, std::pair<data::FieldType, data::Value>>> ps;
    for (int i = 0; i < q->paramCount(); ++i)
        ps.push_back({q->params()[i].name(), {q->params()[i].dataType(), q->params()[i].value()}});
    // The keywords are found in the lower-case copy but the pieces are cut from S, so lower-casing
    // must not change the length of the text.
    std::string low = rtl::lower(S);
    size_t w = low.find("where"), o = low.find("order by");
    // Drops one line break at the end of the text, so that it does not become part of the last
    // clause.
    auto semQuebra = [&](size_t fim) {
        if (fim > 0 && fim <= S.size() && S[fim - 1] == '\n') --fim;
        return fim;
    };
    std::string head = w != std::string::npos ? S.substr(0, w) : o != std::string::npos ? S.substr(0, o) : S;
    std::string cond, atual;
    if (w != std::string::npos) {
        // Skips the five letters of "where" and the character after it; the 9 below does the same
        // for "order by".
        size_t ini = std::min(S.size(), w + 6);
        size_t fim = o != std::string::npos && o > ini ? o : semQuebra(S.size());
        cond = S.substr(ini, fim - ini);
    }
    if (o != std::string::npos) {
        size_t ini = std::min(S.size(), o + 9);
        atual = S.substr(ini, semQuebra(S.size()) - ini);
    }
    std::string quoted = bases::Aspas(Column->fieldName);
    std::string novo = head;
    if (!rtl::trim(cond).empty()) novo += " where " + rtl::trim(cond);
    // The comment written after the direction is what the next click looks for. With ascending
    // order on this column in the text the click turns to DESC; after DESC, or with another
    // column, it starts again at ASC.
    std::string direcao = S.find(" order by " + quoted + " ASC /* ORDER ASC */") != std::string::npos
                              ? " DESC /* ORDER DESC */"
                              : " ASC /* ORDER ASC */";
    if (atual != quoted) novo += " order by " + quoted + direcao;
    // Serves both the new text and the way back to the old one. The type is restored before the
    // value, for the parameters that the text still has.
    auto poe = [&](const std::string& texto) {
        q->close();
        q->sql.setText(texto);
        for (auto& [n, tv] : ps)
            if (auto* p = q->params().find(n)) {
                p->setDataType(tv.first);
                p->setValue(tv.second);
            }
    };
    poe(novo);
    try {
        q->open();
    } catch (const std::exception&) {
        ui::messageDlg("Erro no filtro!", ui::MsgType::Error, ui::Buttons_OK);
        // The old text with its old parameters is reopened so that the grid is not left empty; the
        // exception then stops the rest of the click's handling, the user having been told
        // already.
        poe(S);
        q->open();
        throw rtl::Abort();
    }
}
