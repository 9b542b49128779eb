/*
 * Runs a modal search over SQL supplied by the caller and returns the chosen value or values as
 * strings. Open maps the query's fields onto a fixed set of grid columns, fills the combos and
 * shows the dialog; showing it starts a first search, and Pesquisa then rebuilds the SQL with a
 * filter each time the user searches. parametrosPesquisa carries the request through these steps,
 * and its multiple-selection switch decides whether the current row or the rows with SEL equal to
 * 1 are returned.
 */
#include <algorithm>

#include "framework/bases/Clausulas.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

namespace {
// The order matters: Open selects entry DefaultOperator - 1, so a default of 3 picks "Contendo".
// The text itself is what PredicadoPesquisa receives as the operator.
const std::vector<std::string> operadores = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
}

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(ui::Component* owner) : ui::Form(owner) {
    setName("F_PesquisaGlobal5Report");
    setCaption("Pesquisa ");
    ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
    B_OK = create<ui::Button>("B_OK", ToolBar1, "&OK");
    B_Cancela = create<ui::Button>("B_Cancela", ToolBar1, "&Cancela");
    B_Localiza = create<ui::Button>("B_Localiza", ToolBar1, "&Localizar");
    B_Localiza->setHint("Localiza um registro");
    B_Localiza->setEnabled(false);
    Panel1 = create<ui::Panel>("Panel1", this);
    ComboBox1 = create<ui::ComboBox>("ComboBox1", Panel1);
    ComboBox1->style = ui::ComboStyle::DropDownList;
    ComboBox2 = create<ui::ComboBox>("ComboBox2", Panel1);
    ComboBox2->style = ui::ComboStyle::DropDownList;
    ComboBox2->setItems(operadores);
    Word_Search = create<ui::Edit>("Word_Search", Panel1);
    Word_Search->autoSelect = true;   // the last search text is selected: typing replaces it
    RadioMaiuscula = create<RadioButton>("RadioMaiuscula", Panel1, "&Maiúsculas");
    RadioMinuscula = create<RadioButton>("RadioMinuscula", Panel1, "Mi&núsculas");
    RadioIdentico = create<RadioButton>("RadioIdentico", Panel1, "&Idêntico");
    RadioMaiuscula->setChecked(true);
    pnlAtivo = create<ui::Panel>("pnlAtivo", this);
    chkAtivos = create<ui::CheckBox>("chkAtivos", pnlAtivo, "Ativos");
    chkAtivos->setChecked(true);
    chkInativos = create<ui::CheckBox>("chkInativos", pnlAtivo, "Inativos");
    pnlMultiplasSelecao = create<ui::Panel>("pnlMultiplasSelecao", this);
    pnlMultiplasSelecao->setAlign(ui::Align::Bottom);
    b_SelecionarTodos = create<ui::Button>("b_SelecionarTodos", pnlMultiplasSelecao);
    b_SelecionarTodos->setHint("Selecionar Todos");
    b_DesmarcarTodos = create<ui::Button>("b_DesmarcarTodos", pnlMultiplasSelecao);
    b_DesmarcarTodos->setHint("Desmarcar Todos");
    b_InverterSelecao = create<ui::Button>("b_InverterSelecao", pnlMultiplasSelecao);
    b_InverterSelecao->setHint("Inverter Seleção");

    Query = create<data::Query>("Query");
    UPD_Query = create<data::UpdateSql>("UPD_Query");
    // Ticking a row edits and posts SEL. Cached updates and statements that are bare SQL comments
    // keep that change in the fetched rows, away from the tables.
    UPD_Query->modifySql = {"/* marcas apenas em memória */"};
    UPD_Query->insertSql = {"/* marcas apenas em memória */"};
    UPD_Query->deleteSql = {"/* marcas apenas em memória */"};
    Query->setCachedUpdates(true);
    Query->setUpdateObject(UPD_Query);
    DataSource1 = create<data::DataSource>("DataSource1", Query);
    cxGrid1 = create<ui::Grid>("cxGrid1", this);
    cxGrid1DBTableView1 = create<ui::GridView>("cxGrid1DBTableView1");
    cxGrid1->setView(cxGrid1DBTableView1);
    cxGrid1DBTableView1->setDataSource(DataSource1);
    grdColunSelecionado = cxGrid1DBTableView1->addColumn("", "", "grdColunSelecionado");
    grdColunSelecionado->kind = ui::ColumnKind::CheckBox;
    // Open addresses Colunas by position: 0 is the tick column, 1 to 9 take data fields and 10 is
    // the active-flag column. Adding a column out of this order would shift the fields shown.
    Colunas.push_back(grdColunSelecionado);
    for (int i = 2; i <= 10; ++i) {
        ui::GridColumn* c = cxGrid1DBTableView1->addColumn("", "", "cxGrid1DBTableView1Column" + std::to_string(i));
        c->readOnly = true;
        Colunas.push_back(c);
    }
    grdAtivo = cxGrid1DBTableView1->addColumn("", "", "grdAtivo");
    grdAtivo->visible = false;
    Colunas.push_back(grdAtivo);
    cxGrid1DBTableView1->onCustomDrawCell = [this](ui::CellDraw& c) { desenha(c); };

    PopupMenu1 = create<ui::Menu>("PopupMenu1");
    Localizar1 = PopupMenu1->addItem("Localizar1", "&Localizar", ui::key::F3);
    OK1 = PopupMenu1->addItem("OK1", "OK", ui::key::Enter);
    Cancela1 = PopupMenu1->addItem("Cancela1", "Cancela", ui::key::Escape);
    setPopupMenu(PopupMenu1);
    PopupMenu2 = create<ui::Menu>("PopupMenu2");
    Localizar2 = PopupMenu2->addItem("Localizar2", "Localizar", ui::key::Enter);
    Word_Search->setPopupMenu(PopupMenu2);

    B_OK->onClick = [this] { setModalResult(ui::Result_OK); };
    B_Cancela->onClick = [this] { setModalResult(ui::Result_Cancel); };
    OK1->onClick = [this] { B_OK->click(); };
    Cancela1->onClick = [this] { B_Cancela->click(); };
    B_Localiza->onClick = [this] { Pesquisa(); };
    Localizar1->onClick = [this] { Pesquisa(); };
    Localizar2->onClick = [this] {
        Pesquisa();
        // Pesquisa sets the OK result itself when it finds a single row, so the focus moves to the
        // grid only while the dialog is still open.
        if (modalResult() == ui::Result_None && cxGrid1->canFocus()) cxGrid1->setFocus();
    };
    Word_Search->onChange = [this] { B_Localiza->setEnabled(!Word_Search->text().empty()); };
    chkAtivos->onClick = [this] {
        // onShow sets both boxes itself; mostrando_ keeps that from starting a search before they
        // have their final state.
        if (!mostrando_) Pesquisa();
    };
    chkInativos->onClick = [this] {
        if (!mostrando_) Pesquisa();
    };
    b_SelecionarTodos->onClick = [this] { Marca(1); };
    b_DesmarcarTodos->onClick = [this] { Marca(0); };
    b_InverterSelecao->onClick = [this] { Marca(-1); };
    cxGrid1DBTableView1->onDblClick = [this] {
        if (!Query->active() || Query->isEmpty()) return;
        // In this mode Open collects the rows with SEL 1, so the clicked row is ticked first. Rows
        // ticked earlier are returned with it.
        if (parametrosPesquisa.utilizaMultiplasSelecao) {
            Query->edit();
            Query->fieldByName("SEL").setInteger(1);
            Query->post();
        }
        setModalResult(ui::Result_OK);
    };
    // Each showing starts with active records only and searches at once with whatever text
    // Word_Search holds. If that leaves one row, the OK result is set right here, without a choice
    // by the user.
    onShow = [this] {
        if (Word_Search->canFocus()) Word_Search->setFocus();
        mostrando_ = true;
        chkInativos->setChecked(false);
        chkAtivos->setChecked(true);
        mostrando_ = false;
        Pesquisa();
    };
}

std::string TF_PesquisaGlobal5Report::Predicado(const std::string& operador, const std::string& valor) {
    return PredicadoPesquisa(operador, valor, valor_);
}

// Wraps the caller's SQL as derived table T so that a filter can name its output columns, aliases
// and computed ones included. Pesquisa later finds the two marker lines again and puts its WHERE
// clause between them.
void TF_PesquisaGlobal5Report::MontaConsulta() {
    Query->close();
    Query->sql = {"SELECT T.*  FROM (", parametrosPesquisa.Sql, ") T ", bases::MarcaWhere, bases::MarcaOrderBy};
    Query->open();
}

void TF_PesquisaGlobal5Report::Pesquisa() {
    // Further down, both boxes clear would take the same branch as both ticked and drop the
    // situation filter. The case is stopped here, before the current rows are replaced.
    if (pnlAtivo->visible() && !chkAtivos->checked() && !chkInativos->checked()) {
        ui::messageDlg("Informe uma das situações, \"Ativo\" ou \"Inativo\" !", ui::MsgType::Information,
                       ui::Buttons_OK);
        return;
    }
    ui::BusyCursor espera;
    // Starting again from the bare query discards the previous filter and gives ConfereCampo an
    // open query before the column name enters the SQL text.
    MontaConsulta();
    std::string valor = Word_Search->text();
    std::string campo = ComboBox1->text();
    bases::ConfereCampo(*Query, campo);
    std::string expr;
    // Text and column are brought to the same case: "ana" under the upper-case option becomes
    // "ANA" and is compared with Upper of the column. The last option compares both as they stand.
    if (RadioMaiuscula->checked()) {
        valor = rtl::upperAccents(valor);
        expr = "Upper(" + bases::Aspas(campo) + ")";
    } else if (RadioMinuscula->checked()) {
        valor = rtl::lowerAccents(valor);
        expr = "Lower(" + bases::Aspas(campo) + ")";
    } else {
        expr = bases::Aspas(campo);
    }
    std::vector<std::string> l = Query->sql.lines();
    int w = bases::UltimaLinhaCom(Query->sql, bases::MarcaWhere);
    int o = bases::UltimaLinhaCom(Query->sql, bases::MarcaOrderBy);
    // Clears everything from the WHERE marker up to the ORDER BY marker, then writes the marker
    // back followed by the new clause. Predicado has to run before the parameter is bound below,
    // because valor_ passes through it.
    if (o > w) l.erase(l.begin() + w, l.begin() + o);
    l.insert(l.begin() + w, {bases::MarcaWhere, "WHERE " + expr + " " + Predicado(ComboBox2->text(), valor)});
    if (pnlAtivo->visible()) {
        const std::string& a = parametrosPesquisa.nomeCampoAtivo;
        // One ticked box adds a test such as AND ATIVO = 1, and two ticked boxes add an empty
        // line. The test goes at the very end and continues the WHERE clause inserted above, so it
        // depends on that clause being there.
        if (chkAtivos->checked() && !chkInativos->checked()) l.push_back(" AND " + a + " = 1 ");
        else if (chkInativos->checked() && !chkAtivos->checked()) l.push_back(" AND " + a + " = 0 ");
        else l.push_back("");
    }
    Query->close();
    Query->sql = l;
    Query->paramByName(TF_PesquisaGlobalBase::Parametro).setString(valor_);
    Query->open();
    if (Query->isEmpty()) return;
    Query->first();
    // With multiple selection this closes the dialog although nothing is ticked; Open allows for
    // it by taking a lone row without looking at SEL.
    if (Query->recordCount() == 1) setModalResult(ui::Result_OK);
}

// Writes SEL in the rows the grid displays: 1 ticks, 0 clears and -1 inverts, since 1 - 1 gives 0
// and 1 - 0 gives 1. Rows missing from displayBookmarks keep their mark. The walk moves the
// cursor, so the user's row is restored at the end.
void TF_PesquisaGlobal5Report::Marca(int modo) {
    if (!Query->active() || Query->isEmpty()) return;
    data::Bookmark b = Query->bookmark();
    for (data::Bookmark r : cxGrid1DBTableView1->displayBookmarks()) {
        if (!Query->active()) Query->open();
        Query->gotoBookmark(r);
        Query->edit();
        data::Field& sel = Query->fieldByName("SEL");
        sel.setInteger(modo == 1 ? 1 : modo == 0 ? 0 : 1 - sel.asInteger());
        Query->post();
    }
    if (Query->bookmarkValid(b)) Query->gotoBookmark(b);
}

// Selection is tested first, so a selected inactive row is white, not red. Red applies to anything
// other than "1" in the active field, and only while the situation panel is in use.
void TF_PesquisaGlobal5Report::desenha(ui::CellDraw& c) {
    if (c.selected) {
        c.fontColor = ui::clWhite;
        c.brush = 6956042;
    } else if (pnlAtivo->visible() && valueAsString(c.valueOf(parametrosPesquisa.nomeCampoAtivo)) != "1") {
        c.fontColor = ui::clRed;
    } else {
        c.fontColor = ui::clBlack;
    }
}

// Returns null both on cancel and on an exception, so a caller sees no difference between them.
// After OK, single selection gives one string, while multiple selection gives the ticked rows and
// may give an empty list.
std::unique_ptr<std::vector<std::string>> TF_PesquisaGlobal5Report::Open() {
    std::unique_ptr<std::vector<std::string>> r;
    TParametrosPesquisa& p = parametrosPesquisa;
    try {
        bool multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);
        grdColunSelecionado->visible = multi;
        if (p.nomeCampoAtivo.empty() && rtl::upper(p.Sql).find("ATIVO") != std::string::npos) p.nomeCampoAtivo = "ATIVO";
        pnlAtivo->setVisible(!p.nomeCampoAtivo.empty());
        if (!p.nomeCampoAtivo.empty()) grdAtivo->fieldName = p.nomeCampoAtivo;
        MontaConsulta();
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Localizar1->enabled = true;
        std::vector<std::string> campos = Query->fieldNames();
        int posAtivo = -1, posSel = -1;
        for (size_t i = 0; i < campos.size(); ++i) {
            if (!p.nomeCampoAtivo.empty() && rtl::upper(campos[i]) == rtl::upper(p.nomeCampoAtivo)) posAtivo = int(i);
            if (multi && rtl::upper(campos[i]) == "SEL") posSel = int(i);
            // The last column is the hidden active column; no field goes beyond it.
            size_t col = multi ? i : i + 1;
            // Field i goes to column i with multiple selection, where SEL must come first to land
            // on the tick column, and to column i + 1 otherwise. Eleven columns therefore take 11
            // fields in the first case and 10 in the second; one more ends in the null result.
            if (col >= Colunas.size()) throw rtl::Exception("too many columns");
            Colunas[col]->fieldName = campos[i];
            if (Colunas[col] != grdAtivo) Colunas[col]->visible = true;
        }
        std::vector<std::string> lista = campos;
        if (posAtivo >= 0) lista.erase(lista.begin() + posAtivo);
        // Without multiple selection, ID, NOME and ATIVO fill columns 1 to 3. The list without
        // ATIVO has 2 names, n becomes 3, and columns 3 to 9 are hidden, ATIVO's among them.
        int n = int(lista.size()) + (multi ? 0 : 1);
        for (int i = std::max(n, 0); i <= 9; ++i) Colunas[size_t(i)]->visible = false;
        if (!multi) grdColunSelecionado->visible = false;
        if (multi) grdColunSelecionado->setCaption("");
        cxGrid1DBTableView1->columnAutoWidth = lista.size() <= 3;
        if (lista.size() > 3) cxGrid1DBTableView1->bestFit();
        if (posSel >= 0) {
            auto it = std::find_if(lista.begin(), lista.end(), [](const std::string& s) { return rtl::upper(s) == "SEL"; });
            if (it != lista.end()) lista.erase(it);
        }
        ComboBox1->setItems(lista);
        // DefaultField counts from 1 in the list without the active field and SEL. Both combos
        // must be set before showModal, because onShow already searches with them.
        ComboBox1->setItemIndex(p.DefaultField - 1);
        ComboBox2->setItemIndex(p.DefaultOperator - 1);
        setTag(1);
        if (showModal() == ui::Result_OK) {
            r = std::make_unique<std::vector<std::string>>();
            if (multi) {
                Query->first();
                if (Query->recordCount() == 1) {
                    // SEL is field 0 in this mode, so the 1-based ResultField serves as the index
                    // unchanged. A ResultField of 1 reads field 1 here and field 0 in single
                    // selection.
                    r->push_back(Query->field(p.ResultField).asString());
                } else {
                    for (; !Query->eof(); Query->next())
                        if (Query->fieldByName("SEL").asInteger() == 1) r->push_back(Query->field(p.ResultField).asString());
                }
            } else {
                r->push_back(Query->field(p.ResultField - 1).asString());
            }
        }
        LimpaParametros();
        Query->close();
    } catch (const std::exception&) {
        LimpaParametros();
        Query->close();
        return nullptr;
    }
    return r;
}
