/*
 * Turns what the user picks in a dialog into a WHERE clause and a sort for a query that the caller
 * owns. One dialog edits the criterion as free text and returns a finished SQL text; the other
 * edits it as rows of a cached query and rewrites the caller's query itself. Both put typed values
 * into named parameters and try the SQL on a test query with a false condition added before
 * accepting it. The caller's own parameters are saved first and bound again by name. Two small
 * parameter forms complete the set.
 */
#include "framework/bases/U_Filtro.h"

#include <algorithm>

#include "framework/bases/Clausulas.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

// ---------------------------------------------------------------- parameter dialogs

TFilter5::TFilter5(ui::Component* owner) : ui::Form(owner) {
    setCaption("Filter5");
    setKeyPreview(true);
    ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
    SpeedButton2 = create<ui::Button>("SpeedButton2", ToolBar1, "&OK");
    SpeedButton1 = create<ui::Button>("SpeedButton1", ToolBar1, "&Cancela");
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    onKeyPress = [this](char32_t& k) { FormKeyPress(k); };
}

// Focus is taken off the control being edited before the result is set, so leaving that control
// happens while the form is still open.
void TFilter5::SpeedButton2Click() {
    setActiveControl(nullptr);
    setModalResult(ui::Result_OK);
}

void TFilter5::SpeedButton1Click() {
    setActiveControl(nullptr);
    setModalResult(ui::Result_Cancel);
}

// Enter moves through a grid's cells first and goes on to the next control only when
// moveToNextCell finds no further cell. The key is zeroed on both paths so the focused control
// does not process it as well.
void TFilter5::FormKeyPress(char32_t& key) {
    if (key != U'\r' || !activeControl()) return;
    if (activeControl()->moveToNextCell()) {
        key = 0;
        return;
    }
    key = 0;
    // A failure to move the focus is dropped here; the key has already been consumed and the focus
    // is left to the form.
    try {
        selectNext(activeControl());
    } catch (const std::exception&) {
    }
}

TFilter::TFilter(ui::Component* owner) : ui::Form(owner) {
    setCaption("Filter");
    borderStyle = ui::BorderStyle::Single;
    setKeyPreview(true);
    ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
    B_OK = create<ui::Button>("B_OK", ToolBar1, "&OK");
    B_Cancela = create<ui::Button>("B_Cancela", ToolBar1, "&Cancela");
    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { B_CancelaClick(); };
    onKeyPress = [this](char32_t& k) { FormKeyPress(k); };
}

void TFilter::B_OKClick() { close(); }
void TFilter::B_CancelaClick() { close(); }

void TFilter::FormKeyPress(char32_t& key) { enterAsTab(key, true); }

// ---------------------------------------------------------------- shared

void CriaQueryCriterio(data::Query& q, data::UpdateSql& upd) {
    // The query returns no rows and touches no table; the RPAD widths set how much each column can
    // hold, for example 30 characters for CAMPO. OPERADOR stands before the two values, and
    // CopiaCriterios depends on that order.
    q.sql = {"SELECT RPAD(' ', 2) CONECTOR, RPAD(' ', 30) CAMPO, RPAD(' ', 15) OPERADOR, RPAD(' ', 40) VALOR1, "
             "RPAD(' ', 40) VALOR2",
             "  FROM DUAL", " where 1 = 0"};
    // The three statements are plain comments, there only so the query accepts edits. With cached
    // updates on, the criteria rows live in memory and are gone when the query closes.
    upd.modifySql = {"/* inserido para permitir alterar */"};
    upd.insertSql = {"/* inserido para permitir inserir */"};
    upd.deleteSql = {"/* inserido para permitir excluir */"};
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
}

// Reopening empties destino, so its old criteria are replaced and not added to; an inactive origem
// therefore leaves it open and empty. origem ends up past its last row.
void CopiaCriterios(data::Dataset& origem, data::Dataset& destino) {
    destino.close();
    destino.open();
    if (!origem.active()) return;
    origem.first();
    while (!origem.eof()) {
        destino.append();
        // Fields are copied by position. In the dialog a change of OPERADOR clears the values, so
        // it has to be copied before VALOR1 and VALOR2, as the column order of CriaQueryCriterio
        // ensures.
        for (int i = 0; i < origem.fieldCount() && i < destino.fieldCount(); ++i)
            destino.field(i).setValue(origem.field(i).value());
        origem.next();
        destino.post();
    }
}

namespace {
// Takes a copy of the query's parameters, which is needed because the SQL text is about to be
// replaced.
std::vector<ParametroFiltro> guardaParametros(data::Query& q) {
    std::vector<ParametroFiltro> r;
    for (int i = 0; i < q.paramCount(); ++i) {
        data::QueryParam& p = q.params()[i];
        r.push_back({p.value(), p.name(), p.dataType()});
    }
    return r;
}

// Binds by name and skips names that q does not have. The list may therefore hold more than the
// SQL uses, such as a value whose expression the user has since cleared from the criterion.
void poeParametros(data::Query& q, const std::vector<ParametroFiltro>& ps) {
    for (const ParametroFiltro& p : ps)
        if (data::QueryParam* qp = q.params().find(p.nome)) {
            qp->setDataType(p.tipo);
            qp->setValue(p.valor);
        }
}

// Prefix of the parameters that carry the values typed at the operator buttons.
const char kValorDigitado[] = "PFILTRO_VALOR_";

// A typed number: Brazilian ("1.234,5") or with a point for decimals ("1234.5").
bool numeroDigitado(const std::string& texto, double& v) {
    // The point-decimal reading is tried only when the usual one fails, so a text that both could
    // read keeps the usual meaning.
    if (rtl::tryStrToFloat(texto, v)) return true;
    rtl::FormatSettings fs = rtl::brazilianFormatSettings();
    fs.decimalSeparator = '.';
    fs.thousandSeparator = ',';
    return rtl::tryStrToFloat(texto, v, fs);
}

// The criteria grid's operators and their SQL: no other operator reaches the criterion.
struct OperadorCriterio {
    const char *nome, *sql;
};
// The names are stored in the OPERADOR field and compared literally in monta, in the click
// handlers and in the OPERADOR change event, so renaming one means changing those too. Three names
// share LIKE; monta tells them apart by where it puts the percent sign.
const OperadorCriterio kOperadores[] = {
    {"CONTENDO", "LIKE"}, {"DENTRO", "IN"}, {"DIFERENTE", "<>"}, {"ENTRE", "BETWEEN"},
    {"FINALIZADO", "LIKE"}, {"IGUAL", "="}, {"INICIADO", "LIKE"}, {"MAIOR", ">"},
    {"MAIOR IGUAL", ">="}, {"MENOR", "<"}, {"MENOR IGUAL", "<="}, {"NULO", "IS NULL"}};

// The comparison is exact, and null means the name is not in the table; monta then refuses the
// row.
const char* sqlDoOperador(const std::string& nome) {
    for (const OperadorCriterio& o : kOperadores)
        if (nome == o.nome) return o.sql;
    return nullptr;
}

// A refused criterion: the dialog's message and the reason; the dialog stays open.
[[noreturn]] void recusaFiltro(const std::string& motivo) {
    ui::messageDlg("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r" + motivo,
                   ui::MsgType::Error, ui::Buttons_OK);
    // Abort leaves B_OKClick before it sets the modal result. In a hidden run there is no dialog
    // to stay in, so the exception passes through Filtro and reaches whoever asked for the filter.
    throw rtl::Abort();
}
} // namespace

// ---------------------------------------------------------------- criterion builder

TF_FiltroGlobal::TF_FiltroGlobal(ui::Component* owner) : ui::Form(owner) {
    // Builds the dialog and wires it; the caller still has to fill SQL_MAINTABLE, the criterion,
    // the extra condition and the sort before calling Filtro. OK sets no modal result of its own:
    // B_OKClick does so once the SQL has passed its test.
    setCaption("Filtro");
    borderStyle = ui::BorderStyle::Dialog;
    ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
    B_OK = create<ui::Button>("B_OK", ToolBar1, "&OK");
    B_Cancela = create<ui::Button>("B_Cancela", ToolBar1, "&Cancela");
    PageControl1 = create<ui::PageControl>("PageControl1", this);
    TabCriterio = create<ui::TabSheet>("TabCriterio", PageControl1, "Critério de Seleção");
    TabClassificacao = create<ui::TabSheet>("TabClassificacao", PageControl1, "Classificação");
    create<ui::Label>("Label1", TabCriterio, "Campos disponíveis");
    ListFieldWhere = create<ui::ComboBox>("ListFieldWhere", TabCriterio);
    ListFieldWhere->style = ui::ComboStyle::DropDownList;
    create<ui::Label>("Label2", TabCriterio, "Critério");
    MemoWhere = create<ui::Memo>("MemoWhere", TabCriterio);
    B_Limpar = create<ui::Button>("B_Limpar", TabCriterio, "&Limpar");
    B_Restaurar = create<ui::Button>("B_Restaurar", TabCriterio, "&Restaurar");
    Operadores = create<ui::GroupBox>("Operadores", TabCriterio, "Operadores");
    auto botao = [this](const char* nome, const char* cap, const char* hint) {
        ui::Button* b = create<ui::Button>(nome, Operadores, cap);
        if (*hint) b->setHint(hint);
        return b;
    };
    B_Igual = botao("B_Igual", "=", "Igual");
    B_Diferente = botao("B_Diferente", "<>", "Diferente");
    B_Menor = botao("B_Menor", "<", "Menor");
    B_Maior = botao("B_Maior", ">", "Maior");
    B_MenorIgual = botao("B_MenorIgual", "<=", "Menor ou Igual");
    B_MaiorIgual = botao("B_MaiorIgual", ">=", "Maior ou Igual");
    B_AbreP = botao("B_AbreP", "(", "Abre Parênteses");
    B_FechaP = botao("B_FechaP", ")", "Fecha Parênteses");
    B_E = botao("B_E", "E", "");
    B_OU = botao("B_OU", "OU", "");
    B_Iniciado = botao("B_Iniciado", "Iniciado por", "");
    B_Contendo = botao("B_Contendo", "Contendo", "");
    B_Finalizado = botao("B_Finalizado", "Finalizado por", "");
    B_Periodo = botao("B_Periodo", "Período", "");
    PageControl1->setActivePage(TabCriterio);
    create<ui::Label>("Label3", TabClassificacao, "Campos disponíveis");
    ListFieldOrder = create<ui::ComboBox>("ListFieldOrder", TabClassificacao);
    ListFieldOrder->style = ui::ComboStyle::DropDownList;
    create<ui::Label>("Label4", TabClassificacao, "Classificar por");
    ListFieldOrderSelect = create<ui::ComboBox>("ListFieldOrderSelect", TabClassificacao);
    ListFieldOrderSelect->style = ui::ComboStyle::DropDownList;
    B_Adiciona = create<ui::Button>("B_Adiciona", TabClassificacao, "&Adiciona >>");
    B_Remove = create<ui::Button>("B_Remove", TabClassificacao, "<< &Remove");
    ckDesc = create<ui::CheckBox>("ckDesc", TabClassificacao, "Decrescente");
    Query1 = create<data::Query>("Query1");

    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { setModalResult(ui::Result_Cancel); };
    B_Limpar->onClick = [this] { MemoWhere->setText(""); };
    B_Restaurar->onClick = [this] { MemoWhere->setText(StrWhere); };
    // Each comparison button builds its text before anything is appended. If the user cancels the
    // prompt the text is empty and acrescenta ignores it; if the value is invalid an exception
    // skips the append, so the memo never gets half an expression.
    B_Igual->onClick = [this] { acrescenta(Expressao("Valor igual a", "=")); };
    B_Diferente->onClick = [this] { acrescenta(Expressao("Diferente de", "<>")); };
    B_Menor->onClick = [this] { acrescenta(Expressao("Menor que", "<")); };
    B_Maior->onClick = [this] { acrescenta(Expressao("Maior que", ">")); };
    B_MenorIgual->onClick = [this] { acrescenta(Expressao("Menor ou igual a", "<=")); };
    B_MaiorIgual->onClick = [this] { acrescenta(Expressao("Maior ou igual a", ">=")); };
    B_AbreP->onClick = [this] { acrescenta(" ( "); };
    B_FechaP->onClick = [this] { acrescenta(" ) "); };
    B_E->onClick = [this] { acrescenta(" AND "); };
    B_OU->onClick = [this] { acrescenta(" OR "); };
    B_Iniciado->onClick = [this] { acrescenta(ExpressaoLike(1)); };
    B_Contendo->onClick = [this] { acrescenta(ExpressaoLike(2)); };
    B_Finalizado->onClick = [this] { acrescenta(ExpressaoLike(3)); };
    B_Periodo->onClick = [this] {
        if (ListFieldWhere->itemIndex() < 0) {
            ui::messageDlg("Selecione um campo disponível!", ui::MsgType::Error, ui::Buttons_OK);
            return;
        }
        std::string v1, v2;
        if (!ui::inputQuery(B_Periodo->caption(), "Valor Inicial", v1)) return;
        if (!ui::inputQuery(B_Periodo->caption(), "Valor Final", v2)) return;
        // Both values are asked for before either becomes a parameter, so cancelling the second
        // prompt leaves no trace. Separate declarations fix the order: the initial value gets the
        // lower parameter number.
        std::string a = FormataValor(v1), b = FormataValor(v2);
        acrescenta(" " + bases::Aspas(ListFieldWhere->text()) + " BETWEEN " + a + " AND " + b);
    };
    B_Adiciona->onClick = [this] { B_AdicionaClick(); };
    B_Remove->onClick = [this] { B_RemoveClick(); };
    ListFieldOrder->onDblClick = [this] { B_AdicionaClick(); };
    ListFieldOrderSelect->onDblClick = [this] { B_RemoveClick(); };
}

void TF_FiltroGlobal::acrescenta(const std::string& s) {
    if (!s.empty()) MemoWhere->setText(MemoWhere->text() + s);
}

// Stores the value under a new name and returns the reference to put in the SQL. The list already
// holds the query's parameters, including those of an earlier filter, so numbering goes on from
// the highest suffix found: with PFILTRO_VALOR_1 and PFILTRO_VALOR_3 present the new one is
// PFILTRO_VALOR_4. Reusing a number would change the value of an older condition.
std::string TF_FiltroGlobal::ParametroDigitado(const data::Value& valor, data::FieldType tipo) {
    int n = 0;
    const size_t tam = sizeof kValorDigitado - 1;
    for (const ParametroFiltro& p : ParametersValues)
        if (rtl::sameText(p.nome.substr(0, tam), kValorDigitado))
            n = std::max(n, rtl::strToIntDef(p.nome.substr(tam), 0));
    std::string nome = kValorDigitado + std::to_string(n + 1);
    ParametersValues.push_back({valor, nome, tipo});
    ParametersCount = int(ParametersValues.size());
    return ":" + nome;
}

// The type of the field chosen in ListFieldWhere decides how the text is read; without a query or
// a matching field it is bound as a string. A date or number that cannot be read is reported and
// aborts the click, before a parameter is added.
std::string TF_FiltroGlobal::FormataValor(const std::string& valor) {
    data::Field* f = MTable ? MTable->findField(ListFieldWhere->text()) : nullptr;
    data::FieldType tipo = f ? f->dataType() : data::FieldType::String;
    switch (tipo) {
    case data::FieldType::Date:
    case data::FieldType::DateTime: {
        rtl::DateTime d;
        if (!rtl::tryStrToDate(rtl::trim(valor), d)) {
            ui::messageDlg("Data Inválida!\n\rEstilo válido : DD/MM/AAAA", ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
        // The time part is dropped, so the comparison value is the start of the typed day.
        return ParametroDigitado(d.dateOnly(), data::FieldType::DateTime);
    }
    case data::FieldType::Integer:
    case data::FieldType::Float:
    case data::FieldType::Currency: {
        double v = 0;
        if (!numeroDigitado(rtl::trim(valor), v)) {
            ui::messageDlg("Número Inválido!\n\rInforme somente algarismos, com vírgula para os decimais.",
                           ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
        // Integer and currency fields are bound as Float too, since the typed text may have
        // decimals.
        return ParametroDigitado(v, data::FieldType::Float);
    }
    default: return ParametroDigitado(valor, data::FieldType::String);
    }
}

std::string TF_FiltroGlobal::Expressao(const std::string& titulo, const std::string& operador) {
    if (ListFieldWhere->itemIndex() < 0) {
        ui::messageDlg("Selecione um campo disponível!", ui::MsgType::Error, ui::Buttons_OK);
        return {};
    }
    std::string v;
    if (!ui::inputQuery(titulo, titulo, v) || v.empty()) return {};
    return " " + bases::Aspas(ListFieldWhere->text()) + " " + operador + " " + FormataValor(v);
}

// The percent sign goes into the parameter's value and not into the SQL. For "ana", option 1 gives
// "ana%", option 2 "%ana%" and option 3 "%ana". The value is bound as a string whatever the
// field's type is.
std::string TF_FiltroGlobal::ExpressaoLike(int opcao) {
    if (ListFieldWhere->itemIndex() < 0) throw rtl::Exception("Nenhum campo foi selecionado !");
    ui::Button* b = opcao == 1 ? B_Iniciado : opcao == 2 ? B_Contendo : B_Finalizado;
    std::string v;
    if (!ui::inputQuery(b->caption(), b->caption(), v) || v.empty()) return {};
    v = rtl::trim(v);
    std::string padrao = opcao == 1 ? v + "%" : opcao == 2 ? "%" + v + "%" : "%" + v;
    return " " + bases::Aspas(ListFieldWhere->text()) + " like " + ParametroDigitado(padrao, data::FieldType::String);
}

// Joins the chosen sort fields into one line that SetOrdemCommaText can split again. An item with
// a space, comma or quote is quoted, so NOME and DATA desc become NOME,"DATA desc"; the descending
// mark ends up inside the quotes and B_OKClick moves it out.
std::string TF_FiltroGlobal::OrdemCommaText() const {
    std::string r;
    for (const std::string& s : ListFieldOrderSelect->items()) {
        if (!r.empty()) r += ",";
        if (s.find_first_of(" ,\"") != std::string::npos) r += bases::Aspas(s);
        else r += s;
    }
    return r;
}

// Reads the format of OrdemCommaText back into the list. Inside quotes a comma belongs to the item
// and a doubled quote stands for one; an unquoted item runs to the next comma. Empty items are
// dropped, so an empty text clears the sort.
void TF_FiltroGlobal::SetOrdemCommaText(const std::string& texto) {
    std::vector<std::string> itens;
    size_t i = 0;
    while (i < texto.size()) {
        std::string item;
        if (texto[i] == '"') {
            ++i;
            while (i < texto.size()) {
                if (texto[i] == '"') {
                    if (i + 1 < texto.size() && texto[i + 1] == '"') item += '"', i += 2;
                    else {
                        ++i;
                        break;
                    }
                } else item += texto[i++];
            }
            while (i < texto.size() && texto[i] != ',') ++i;
        } else {
            while (i < texto.size() && texto[i] != ',') item += texto[i++];
        }
        ++i;
        if (!item.empty()) itens.push_back(item);
    }
    ListFieldOrderSelect->setItems(itens);
}

// Returns the SQL to run. Cancelling returns the query's present text, which filtra recognises as
// no change. MTable has to be set first, because the button handlers and B_OKClick look up the
// fields through it.
std::string TF_FiltroGlobal::Filtro(data::Query& MainTable, bool Oculto) {
    MTable = &MainTable;
    ParametersValues = guardaParametros(MainTable);
    ParametersCount = int(ParametersValues.size());
    std::vector<std::string> campos = MainTable.fieldNames();
    ListFieldWhere->setItems([&] {
        auto c = campos;
        std::sort(c.begin(), c.end());
        return c;
    }());
    std::vector<std::string> ordem;
    for (const std::string& c : campos) {
        const auto& sel = ListFieldOrderSelect->items();
        // A field already chosen for sorting, ascending or with the desc mark, is not offered a
        // second time.
        if (std::find(sel.begin(), sel.end(), c) == sel.end() &&
            std::find(sel.begin(), sel.end(), c + " desc") == sel.end())
            ordem.push_back(c);
    }
    std::sort(ordem.begin(), ordem.end());
    ListFieldOrder->setItems(ordem);
    // Kept for the restore button, which brings back the criterion as it was when the dialog
    // started.
    StrWhere = MemoWhere->text();
    if (Oculto) {
        // The hidden run takes the same path as the OK button, checks and test included. A refusal
        // throws, so the next line is reached only with a finished ResultCommand.
        B_OKClick();
        return ResultCommand;
    }
    if (showModal() == ui::Result_OK) return ResultCommand;
    return MainTable.text();
}

// Checks the criterion and the sort, composes the final SQL in ResultCommand and opens a variant
// of it as a test. The modal result comes last, so the dialog closes only with SQL that the
// database has accepted.
void TF_FiltroGlobal::B_OKClick() {
    std::string criterio = rtl::trim(MemoWhere->text());
    std::string extra = rtl::trim(CONDICAO_EXTRA);
    // The clerk's criterion and sort run only over the list's own fields.
    const std::vector<std::string> campos = MTable ? MTable->fieldNames() : std::vector<std::string>{};
    if (std::string motivo = bases::CriterioRecusado(criterio, campos); !motivo.empty()) recusaFiltro(motivo);
    // Works on a copy, because the desc mark is cut off to compare the bare field name.
    for (std::string s : ListFieldOrderSelect->items()) {
        if (s.size() > 5 && s.substr(s.size() - 5) == " desc") s.resize(s.size() - 5);
        if (std::find(campos.begin(), campos.end(), s) == campos.end())
            recusaFiltro("\"" + s + "\" não é um campo da lista para classificar.");
    }
    std::string C;
    // Each part gets its own parentheses, so an OR typed by the user cannot escape the extra
    // condition: A = 1 OR B = 2 with the extra C = 3 becomes (A = 1 OR B = 2) AND (C = 3).
    if (!criterio.empty() && !extra.empty()) C = "(" + MemoWhere->text() + ") AND (" + CONDICAO_EXTRA + ")";
    else if (!criterio.empty()) C = "(" + MemoWhere->text() + ")";
    else if (!extra.empty()) C = "(" + CONDICAO_EXTRA + ")";
    std::string O;
    if (!ListFieldOrderSelect->items().empty())
        O = rtl::stringReplace(rtl::trim(OrdemCommaText()), " desc\"", "\" desc", rtl::ReplaceAll | rtl::IgnoreCase);
    // The list's SQL is wrapped as a subquery, so the criterion can name its result columns,
    // calculated ones included, whatever clauses it already has.
    std::string base = "SELECT * FROM ( " + SQL_MAINTABLE + ") X";
    std::string cond = C.empty() ? "" : " where " + rtl::trim(C);
    ResultCommand = base + cond;
    // The marker goes in front of the sort so that a later title sort can find this clause and cut
    // it off.
    if (!O.empty()) ResultCommand += bases::MarcaOrderBy + " order by " + O;

    Query1->close();
    // The false condition lets the database check the names, the syntax and the parameters without
    // returning rows. It can simply be added with AND, because the whole criterion is already in
    // parentheses.
    std::string teste = base + (C.empty() ? " where 1 = 0" : cond + " and 1 = 0");
    if (!O.empty()) teste += bases::MarcaOrderBy + " order by " + O;
    Query1->sql.setText(teste);
    // Has to follow setText, since the values are looked up among the parameters of the new text.
    poeParametros(*Query1, ParametersValues);
    try {
        Query1->open();
        Query1->close();
    } catch (const std::exception& e) {
        recusaFiltro(e.what());
    }
    setModalResult(ui::Result_OK);
}

// Moves the selected field to the end of the sort list, so the order of adding is the sort's
// priority. The direction is taken from ckDesc at that moment and stored as a suffix of the item.
void TF_FiltroGlobal::B_AdicionaClick() {
    int i = ListFieldOrder->itemIndex();
    if (i < 0) return;
    std::vector<std::string> de = ListFieldOrder->items();
    std::vector<std::string> para = ListFieldOrderSelect->items();
    para.push_back(de[size_t(i)] + (ckDesc->checked() ? " desc" : ""));
    de.erase(de.begin() + i);
    ListFieldOrder->setItems(de);
    ListFieldOrderSelect->setItems(para);
}

void TF_FiltroGlobal::B_RemoveClick() {
    int i = ListFieldOrderSelect->itemIndex();
    if (i < 0) return;
    std::vector<std::string> de = ListFieldOrderSelect->items();
    std::vector<std::string> para = ListFieldOrder->items();
    std::string s = de[size_t(i)];
    // Cuts the five characters of the mark, so "DATA desc" goes back to the available fields as
    // "DATA".
    if (s.size() > 5 && s.substr(s.size() - 5) == " desc") s.resize(s.size() - 5);
    // the available fields stay sorted
    para.insert(std::upper_bound(para.begin(), para.end(), s), s);
    de.erase(de.begin() + i);
    ListFieldOrderSelect->setItems(de);
    ListFieldOrder->setItems(para);
}

// ---------------------------------------------------------------- criteria grid

TF_FiltroGlobal2::TF_FiltroGlobal2(ui::Component* owner) : ui::Form(owner) {
    // The edit controls and the grid columns are bound to the same criteria fields, so both show
    // and change the same rows. Q_Criterio is still closed when the events are attached, which
    // matters because the first open has to run afterOpen.
    setCaption("Filtro");
    borderStyle = ui::BorderStyle::Single;
    ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
    B_OK = create<ui::Button>("B_OK", ToolBar1, "&OK");
    B_Cancela = create<ui::Button>("B_Cancela", ToolBar1, "&Cancela");
    Q_Criterio = create<data::Query>("Q_Criterio", "Data_base");
    Upd_Criterio = create<data::UpdateSql>("Upd_Criterio");
    CriaQueryCriterio(*Q_Criterio, *Upd_Criterio);
    DS_Criterio = create<data::DataSource>("DS_Criterio", Q_Criterio);
    QryTeste = create<data::Query>("QryTeste");
    create<ui::Label>("Label1", this, "Critério de Seleção");
    create<ui::Label>("Label2", this, "Campo");
    create<ui::Label>("Label3", this, "Operador");
    create<ui::Label>("Label4", this, "Valor");
    DBCtrlGrid1 = create<ui::Grid>("DBCtrlGrid1", this);
    DBCtrlGrid1->setDataSource(DS_Criterio);
    // pick lists: connector, field and operator are chosen, never typed
    DBComboBox3 = create<ui::DbComboBox>("DBComboBox3", DBCtrlGrid1);
    DBComboBox3->style = ui::ComboStyle::DropDownList;
    DBComboBox3->setItems({"E", "OU"});
    DBComboBox1 = create<ui::DbComboBox>("DBComboBox1", DBCtrlGrid1);
    DBComboBox1->style = ui::ComboStyle::DropDownList;
    DBComboBox2 = create<ui::DbComboBox>("DBComboBox2", DBCtrlGrid1);
    DBComboBox2->style = ui::ComboStyle::DropDownList;
    std::vector<std::string> operadores;
    for (const OperadorCriterio& o : kOperadores) operadores.push_back(o.nome);
    DBComboBox2->setItems(operadores);
    DBEdit1 = create<ui::DbEdit>("DBEdit1", DBCtrlGrid1);
    DBEdit2 = create<ui::DbEdit>("DBEdit2", DBCtrlGrid1);
    // the connector and the second value stand under no label of their own
    ui::GridColumn* c = DBCtrlGrid1->addColumn("CONECTOR", "");
    c->setCaption("");
    c->kind = ui::ColumnKind::PickList;
    c->pickList = {"E", "OU"};
    c = DBCtrlGrid1->addColumn("CAMPO", "Campo");
    c->kind = ui::ColumnKind::PickList;
    c = DBCtrlGrid1->addColumn("OPERADOR", "Operador");
    c->kind = ui::ColumnKind::PickList;
    c->pickList = DBComboBox2->items();
    DBCtrlGrid1->addColumn("VALOR1", "Valor");
    DBCtrlGrid1->addColumn("VALOR2", "")->setCaption("");
    DBNavigator1 = create<ui::Panel>("DBNavigator1", this);
    DBNavigator1Insert = create<ui::Button>("DBNavigator1Insert", DBNavigator1, "+");
    DBNavigator1Insert->setHint("Inserir registro");
    DBNavigator1Delete = create<ui::Button>("DBNavigator1Delete", DBNavigator1, "-");
    DBNavigator1Delete->setHint("Excluir registro");
    DBNavigator1Insert->onClick = [this] { Q_Criterio->insert(); };
    DBNavigator1Delete->onClick = [this] {
        if (Q_Criterio->active() && !Q_Criterio->isEmpty()) Q_Criterio->deleteRecord();
    };
    const std::pair<ui::DataAware*, const char*> campos[] = {
        {DBComboBox3, "CONECTOR"}, {DBComboBox1, "CAMPO"}, {DBComboBox2, "OPERADOR"}, {DBEdit1, "VALOR1"},
        {DBEdit2, "VALOR2"}};
    for (auto& [c, f] : campos) {
        c->setDataSource(DS_Criterio);
        c->setDataField(f);
    }
    // A new row starts as an equality joined by E. CAMPO gets the list's first field, through
    // CampoDefault, only if it is still blank.
    Q_Criterio->onNewRecord = [this](data::Dataset& d) {
        d.fieldByName("CONECTOR").setString("E");
        d.fieldByName("OPERADOR").setString("IGUAL");
        if (rtl::trim(d.fieldByName("CAMPO").asString()).empty()) d.fieldByName("CAMPO").setString(CampoDefault);
    };
    // Attached at each open, when the field can be looked up. NULO takes no value and clears both,
    // ENTRE keeps both, and the other operators clear only VALOR2, so no hidden leftover stays in
    // the row.
    Q_Criterio->afterOpen = [this](data::Dataset& d) {
        d.fieldByName("OPERADOR").onChange = [](data::Field& f) {
            std::string op = rtl::trim(f.asString());
            if (op == "NULO") {
                f.dataSet().fieldByName("VALOR1").clear();
                f.dataSet().fieldByName("VALOR2").clear();
            } else if (op != "ENTRE") {
                f.dataSet().fieldByName("VALOR2").clear();
            }
        };
    };
    DBEdit1->onClick = [this] { DBEdit1Click(); };
    DBEdit2->onClick = [this] { DBEdit2Click(); };
    DBEdit2->onDblClick = [this] { DBEdit2Click(); };
    DBEdit2->onEnter = [this] { DBEdit2Click(); };
    B_OK->onClick = [this] { setModalResult(ui::Result_OK); };
    B_Cancela->onClick = [this] { setModalResult(ui::Result_Cancel); };
}

// The lock follows the operator of the current row, so it is worked out again at each click; only
// NULO makes the first value read-only.
void TF_FiltroGlobal2::DBEdit1Click() {
    bool nulo = Q_Criterio->active() && rtl::trim(Q_Criterio->fieldByName("OPERADOR").asString()) == "NULO";
    DBEdit1->setReadOnly(nulo);
}

// The second value can be edited only for ENTRE. It is also checked on entering the control, so
// arriving by keyboard gives the same lock as a click.
void TF_FiltroGlobal2::DBEdit2Click() {
    bool entre = Q_Criterio->active() && rtl::trim(Q_Criterio->fieldByName("OPERADOR").asString()) == "ENTRE";
    DBEdit2->setReadOnly(!entre);
}

// Appends one condition per criteria row to L and collects the values in the same order. A bad
// field or operator returns false and a bad date throws Abort; either way L and valores may be
// half filled and the caller must discard them.
bool TF_FiltroGlobal2::monta(data::Query& MTable, std::vector<std::string>& L, std::vector<Valor>& valores) {
    bool primeira = true;
    Q_Criterio->first();
    while (!Q_Criterio->eof()) {
        std::string conector = rtl::trim(Q_Criterio->fieldByName("CONECTOR").asString());
        std::string campo = rtl::trim(Q_Criterio->fieldByName("CAMPO").asString());
        std::string operador = rtl::trim(Q_Criterio->fieldByName("OPERADOR").asString());
        std::string v1 = rtl::trim(Q_Criterio->fieldByName("VALOR1").asString());
        std::string v2 = rtl::trim(Q_Criterio->fieldByName("VALOR2").asString());
        // Only the query's own fields may be named.
        data::Field* f = MTable.findField(campo);
        // The spelling has to match exactly, not just well enough for findField, because the name
        // goes into the SQL in quotes.
        if (!f || f->fieldName() != campo) {
            ui::messageDlg("Erro no Critério de Seleção!", ui::MsgType::Error, ui::Buttons_OK);
            return false;
        }
        const char* sqlOp = sqlDoOperador(operador);
        if (!sqlOp) {
            ui::messageDlg("Operador inválido no Critério de Seleção: \"" + operador +
                               "\".\rEscolha um dos operadores da lista.",
                           ui::MsgType::Error, ui::Buttons_OK);
            return false;
        }
        const std::string op = sqlOp;
        auto parametro = [&](const std::string& texto) -> std::string {
            // Numbered by the count of values so far, over all rows, so two conditions on the same
            // field never share a parameter.
            std::string nome = "PFILTRO_CRITERIO_" + std::to_string(valores.size() + 1);
            data::Value v = texto;
            if (f->dataType() == data::FieldType::Date || f->dataType() == data::FieldType::DateTime) {
                rtl::DateTime d;
                if (!rtl::tryStrToDate(texto, d)) {
                    ui::messageDlg("Data Inválida!\n\rFormato válido : DD/MM/AAAA", ui::MsgType::Error,
                                   ui::Buttons_OK);
                    throw rtl::Abort();
                }
                // Date fields compare with a real date; values for other types are bound as the
                // typed text.
                v = d;
            }
            valores.push_back({nome, v});
            return ":" + nome;
        };
        std::string parte;
        // IS NULL is already the whole condition, so parte stays empty and no parameter is made.
        if (operador == "NULO") {
        } else if (operador == "DENTRO") {
            parte = "(";
            size_t i = 0;
            bool um = true;
            // Splits at commas with one parameter for each piece: "10, 20" gives
            // (:PFILTRO_CRITERIO_1, :PFILTRO_CRITERIO_2). Running up to and including the size
            // means an empty text still makes one parameter, so the parentheses are never empty.
            while (i <= v1.size()) {
                size_t j = v1.find(',', i);
                if (j == std::string::npos) j = v1.size();
                if (!um) parte += ", ";
                parte += parametro(rtl::trim(v1.substr(i, j - i)));
                um = false;
                i = j + 1;
            }
            parte += ")";
        } else {
            std::string v = operador == "INICIADO" ? v1 + "%"
                            : operador == "FINALIZADO" ? "%" + v1
                            : operador == "CONTENDO"   ? "%" + v1 + "%"
                                                       : v1;
            parte = parametro(v);
            // Appended in a second step so the lower bound takes the lower number.
            if (operador == "ENTRE") parte += " AND " + parametro(v2);
        }
        // Marker and WHERE are written with the first row only; without criteria the query gets
        // neither. The next filter finds the marker and cuts from there.
        if (primeira) {
            L.push_back(bases::MarcaWhere);
            L.push_back("WHERE ");
        }
        // The first row's connector is ignored, and anything but OU counts as AND. The rows are
        // not grouped, so SQL precedence applies: A, then OU B, then E C means A OR (B AND C).
        std::string con = primeira ? "" : conector == "OU" ? "OR" : "AND";
        L.push_back(con + "  " + bases::Aspas(campo) + " " + op + " " + parte);
        primeira = false;
        Q_Criterio->next();
    }
    return true;
}

// Shows the dialog and, on OK, replaces the old criteria in the query's SQL while keeping its
// sort. The query is not touched until the new text has opened in the test, so the earlier exits
// leave the list as it was with the OK flag off.
void TF_FiltroGlobal2::Filtro(data::Query& MTable) {
    std::vector<std::string> campos = MTable.fieldNames();
    DBComboBox1->setItems(campos);
    // Index 1 is the CAMPO column, second in the order in which the constructor adds them.
    DBCtrlGrid1->columns()[1]->pickList = campos;
    CampoDefault = campos.empty() ? "" : campos.front();
    ParametersValues = guardaParametros(MTable);
    std::vector<std::string> L = MTable.sql.lines(), O;
    if (!Q_Criterio->active()) Q_Criterio->open();
    Q_Criterio->first();
    OK = false;
    if (showModal() != ui::Result_OK) return;
    // Ends an edit still open in the grid, so the row being typed is part of the count and of the
    // loop in monta.
    Q_Criterio->checkBrowseMode();

    data::Strings s;
    s = L;
    int b = bases::UltimaLinhaCom(s, bases::MarcaWhere);
    int n = bases::UltimaLinhaCom(s, bases::MarcaOrderBy);
    if (n > 0) {
        O.assign(L.begin() + n, L.end());
        L.resize(size_t(n));
    }
    // The size check matters because L may just have become shorter; resizing to a larger number
    // would add blank lines instead of cutting.
    if (b > 0 && size_t(b) < L.size()) L.resize(size_t(b));
    // A query without the WHERE marker may end in a clause of its own (WHERE, GROUP BY):
    // its rows are filtered from outside it.
    if (b <= 0) {
        L.insert(L.begin(), "SELECT * FROM (");
        L.push_back(") X");
    }
    std::vector<Valor> valores;
    // Tells whether monta will write a WHERE, which decides below how the test's false condition
    // is joined.
    bool temLinhas = Q_Criterio->recordCount() > 0;
    try {
        if (!monta(MTable, L, valores)) return;
    } catch (const rtl::Abort&) {
        return;
    }
    // The order counts: the query's saved parameters may include values of the previous filter
    // under the same PFILTRO_CRITERIO names, and the new ones have to overwrite them.
    auto liga = [&](data::Query& q) {
        poeParametros(q, ParametersValues);
        for (const Valor& v : valores) q.paramByName(v.nome).setValue(v.valor);
    };
    QryTeste->close();
    std::vector<std::string> teste = L;
    // With criteria the text already has its WHERE, so the condition joins with AND; without any
    // it has to open the WHERE itself.
    teste.push_back(temLinhas ? "AND 1 = 0" : "WHERE 1 = 0");
    QryTeste->sql = teste;
    bool abriu = false;
    try {
        liga(*QryTeste);
        QryTeste->open();
        abriu = true;
    } catch (const std::exception&) {
    }
    QryTeste->close();
    if (!abriu) {
        ui::messageDlg("Erro no Critério de Seleção!", ui::MsgType::Error, ui::Buttons_OK);
        return;
    }
    // The sort goes back to the end with its marker, after the new WHERE, where the next filter or
    // title sort can find it again.
    std::vector<std::string> final = L;
    final.insert(final.end(), O.begin(), O.end());
    MTable.close();
    MTable.sql = final;
    liga(MTable);
    MTable.open();
    // Set only after the query has opened, so an exception from the opening also leaves the flag
    // off and the caller keeps its old criteria.
    OK = true;
}
