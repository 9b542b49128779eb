/*
 * Builds the window shared by the title lists and prepares its main query for a search. The
 * Cria... steps make the controls, and PreencheEmpresas then loads the company list. For a search,
 * AtribuiPesquisa copies the company and the check boxes into the parameters of MainTable,
 * IniciaAbertura turns the given SQL blocks off and sets the day and the user, and AtivaSituacao
 * reads the state parameters back to turn on the blocks they choose. AtivaSituacao therefore has
 * to come after both. ConfereDataEmissao and erro end the running step by throwing Abort after
 * their message.
 */
#include "payables/ListaTitulos.h"

#include <cmath>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "payables/Regras.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

namespace pagar {

// Each condition sits inside an SQL comment until its block is switched on, so by default these
// lines filter nothing. CRITERIO-D finds settled titles by comparing DATA_BAIXA with a far-past
// date, which a null never satisfies. The parentheses in CRITERIO-F keep its OR from loosening the
// conditions around it.
const std::vector<std::string>& CriteriosSituacao() {
    static const std::vector<std::string> linhas = {
        "   /*CRITERIO-A(R) AND T.DATA_BAIXA IS NULL CRITERIO-A(R)*/",
        "   /*CRITERIO-B(R) AND T.DATA_VENCIMENTO >= ::HOJE CRITERIO-B(R)*/",
        "   /*CRITERIO-C(R) AND T.DATA_VENCIMENTO < ::HOJE CRITERIO-C(R)*/",
        "   /*CRITERIO-D(R) AND T.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY') CRITERIO-D(R)*/",
        "   /*CRITERIO-F(R) AND (T.DATA_VENCIMENTO >= ::HOJE OR T.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY')) "
        "CRITERIO-F(R)*/",
        "   /*CRITERIO-U(R) AND T.USUARIO_CRIACAO = ::USUARIO CRITERIO-U(R)*/",
        "   /*CRITERIO-E(R) AND T.CODIGO_EMPRESA = ::EMPRESA CRITERIO-E(R)*/",
    };
    return linhas;
}

void AtivaSituacao(data::Query& q) {
    auto texto = [&](const char* p) {
        const data::Value v = q.paramByName(p).value();
        return v.isNull() ? std::string() : data::valueAsString(v);
    };
    // No block comes back when the three states are all "S", all "N" or when one is null; the
    // query then shows titles of every state, provided the blocks of the last search were switched
    // off before.
    auto blocos = BlocosSituacao(texto("ABERTO"), texto("LIQUIDADO"), texto("VENCIDO"));
    if (!blocos.empty()) U_KALDO::AtivaBlocoSQL(q, blocos, true);
}

} // namespace pagar

// ---- the list window

void TF_ListaTitulos::CriaPainelEmpresa() {
    Panel1 = create<ui::Panel>("Panel1", this);
    Panel1->setAlign(ui::Align::Top);
    Label1 = create<ui::Label>("Label1", Panel1, "Empresa");
    Combo_Empresa = create<ui::ComboBox>("Combo_Empresa", Panel1);
    Combo_Empresa->style = ui::ComboStyle::DropDownList;
    CheckBox1 = create<ui::CheckBox>("CheckBox1", Panel1, "Abertos");
    CheckBox1->setChecked(true);
    CheckBox2 = create<ui::CheckBox>("CheckBox2", Panel1, "Liquidados");
    CheckBox3 = create<ui::CheckBox>("CheckBox3", Panel1, "Vencidos");
}

void TF_ListaTitulos::CriaPainelPesquisa(const std::vector<std::string>& itens) {
    PanelPesquisa = create<ui::Panel>("PanelPesquisa", this);
    PanelPesquisa->setAlign(ui::Align::Top);
    Label2 = create<ui::Label>("Label2", PanelPesquisa, "Campo");
    ComboBox1 = create<ui::ComboBox>("ComboBox1", PanelPesquisa);
    ComboBox1->style = ui::ComboStyle::DropDownList;
    ComboBox1->setItems(itens);
    // ComboBox2 gets no items here: the operators depend on the chosen field and come from the
    // list's own ComboBox1Change.
    ComboBox1->onSelect = [this] { ComboBox1Change(); };
    Label3 = create<ui::Label>("Label3", PanelPesquisa, "Operador");
    ComboBox2 = create<ui::ComboBox>("ComboBox2", PanelPesquisa);
    ComboBox2->style = ui::ComboStyle::DropDownList;
    Word_Search = create<ui::Edit>("Word_Search", PanelPesquisa);
}

void TF_ListaTitulos::CriaCaixasPesquisa(const char* maiuscula, const char* minuscula, const char* identico) {
    RadioMaiuscula = create<RadioButton>("RadioMaiuscula", PanelPesquisa, maiuscula);
    RadioMinuscula = create<RadioButton>("RadioMinuscula", PanelPesquisa, minuscula);
    RadioIdentico = create<RadioButton>("RadioIdentico", PanelPesquisa, identico);
    RadioMaiuscula->setChecked(true);
    B_Pesquisa = create<ui::Button>("B_Pesquisa", PanelPesquisa, "&Pesquisa");
    B_Pesquisa->setHint("Pesquisa (F9)");
}

// The first SELECT names the columns of the whole UNION, so `coluna` must be a valid SQL alias; it
// is kept for PreencheEmpresas to read the names by. Company 3 is listed as "(03) " and its name.
// ORDER BY 2 sorts on that text, so "<Todas>" is not bound to be the first row.
void TF_ListaTitulos::CriaEmpresas(const char* prg, const char* coluna) {
    colunaEmpresa_ = coluna;
    Q_Empresa = create<data::Query>("Q_Empresa", "Data_Base");
    Q_Empresa->sql = {std::string("/*PRG #") + prg + "*/ SELECT 0 CODIGO_EMPRESA, '<Todas>' " + coluna + " FROM DUAL",
                      " UNION ALL",
                      "SELECT E.CODIGO_EMPRESA, '(' || TO_CHAR(E.CODIGO_EMPRESA, 'FM09') || ') ' || E.RAZAO_SOCIAL",
                      "  FROM KALDO_FIS.EMPRESA E WHERE KALDO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
                      " ORDER BY 2"};
}

void TF_ListaTitulos::CriaGrade(data::DataSource* ds,
                                std::initializer_list<std::pair<const char*, const char*>> colunas) {
    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(ds);
    Grid = DBGrid1;
    ui::GridView* v = DBGrid1->view();
    v->readOnly = true;
    for (auto [campo, titulo] : colunas) v->addColumn(campo, titulo);
    v->onDblClick = [this] { B_Altera->click(); };
}

void TF_ListaTitulos::CriaMenuPesquisa() {
    Pesquisa1 = PopupMenu1->addItem("Pesquisa1", "Pesquisa", ui::key::F9);
    Pesquisa1->visible = false;
    Pesquisa1->onClick = [this] { B_Pesquisa->click(); };
}

namespace {

// Looks for code "0" by value because the sort order does not fix its position. Without such a
// code the selection stays as it is.
void escolheTodas(ui::ComboBox& c) {
    for (size_t i = 0; i < c.values.size(); ++i)
        if (c.values[i] == "0") c.setItemIndex(int(i));
}

} // namespace

void TF_ListaTitulos::PreencheEmpresas() {
    Q_Empresa->close();
    Q_Empresa->open();
    // Both vectors are filled in the same pass, so item i and values[i] belong to the same
    // company; skipping a row in just one of them would make the search use another company's
    // code. CriaEmpresas must have run before.
    std::vector<std::string> nomes, codigos;
    for (Q_Empresa->first(); !Q_Empresa->eof(); Q_Empresa->next()) {
        codigos.push_back(Q_Empresa->fieldByName("CODIGO_EMPRESA").asString());
        nomes.push_back(Q_Empresa->fieldByName(colunaEmpresa_).asString());
    }
    Combo_Empresa->setItems(nomes);
    Combo_Empresa->values = codigos;
    escolheTodas(*Combo_Empresa);
}

// A value that is not a whole number counts as 0, the same as "<Todas>".
int TF_ListaTitulos::EmpresaEscolhida() const {
    int n = 0;
    return rtl::tryStrToInt(Combo_Empresa->value(), n) ? n : 0;
}

void TF_ListaTitulos::AtribuiPesquisa() {
    data::Query& q = *MainTable;
    auto estado = [](ui::CheckBox* c) { return data::Value(std::string(c->checked() ? "S" : "N")); };
    q.paramByName("EMPRESA").setValue(data::Value(EmpresaEscolhida()));
    q.paramByName("CHAVE").setValue(data::Value(0));
    q.paramByName("ABERTO").setValue(estado(CheckBox1));
    q.paramByName("LIQUIDADO").setValue(estado(CheckBox2));
    q.paramByName("VENCIDO").setValue(estado(CheckBox3));
}

void TF_ListaTitulos::RestauraFiltros() {
    MainTable->close();
    MainTable->paramByName("CHAVE").setValue(data::Value(0));
    escolheTodas(*Combo_Empresa);
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(false);
    CheckBox3->setChecked(false);
    // ComboBox1Change is called directly so that the operators fit the first field before the
    // search reads them. The click comes last because the search takes its criteria from the
    // controls reset above.
    ComboBox1->setItemIndex(0);
    ComboBox1Change();
    Word_Search->setText("");
    B_Pesquisa->click();
}

pagar::Caixa TF_ListaTitulos::CaixaEscolhida() const {
    return RadioMinuscula->checked()  ? pagar::Caixa::Minuscula
           : RadioIdentico->checked() ? pagar::Caixa::Identica
                                      : pagar::Caixa::Maiuscula;
}

// Must run before any block is switched on for the new search, or it would undo that choice. HOJE
// carries no time of day, so a title due today meets ">= HOJE" at any hour and is not taken as
// overdue.
std::string TF_ListaTitulos::IniciaAbertura(const std::vector<std::string>& blocos) {
    data::Query& q = *MainTable;
    U_KALDO::AtivaBlocoSQL(q, blocos, false);
    q.paramByName("HOJE").setValue(data::Value(U_KALDO::ServerDateTime().dateOnly()));
    const std::string usuario = rtl::trim(U_KALDO::UsuarioAtual());
    q.paramByName("USUARIO").setValue(data::Value(usuario));
    return usuario;
}

// A null parameter and a value outside the 16-bit range both give 0: 30 stays 30, while 40000
// becomes 0.
int TF_ListaTitulos::DiasEmissaoTituloAvulso() {
    data::Value v = U_KALDO::detail::valor({"/*PRG #4043*/ SELECT VALOR_N FROM KALDO_FIS.PARAMETRO_CONTABIL",
                                            " WHERE NOME = 'p$dias_emissao_titulo_avulso'"});
    if (v.isNull()) return 0;
    long long n = data::valueAsInteger(v);
    if (n < -32768 || n > 32767) return 0;   // not a 16-bit whole number
    return int(n);
}

// An empty date is refused like one out of range. With 5 days and today 20/03, the message offers
// 15/03 to 20/03. The caller gets no result to test: a refusal leaves through Abort.
void TF_ListaTitulos::ConfereDataEmissao(const data::Field& emissao) {
    const int dias = DiasEmissaoTituloAvulso();
    const rtl::DateTime hoje = rtl::date();
    if (!emissao.isNull() && pagar::EmissaoPermitida(emissao.asDateTime(), hoje, dias)) return;
    ui::messageBox("Data de Emissão não permitida!\r Informe uma data entre " + rtl::dateToStr(hoje.addDays(-dias)) +
                       " e " + rtl::dateToStr(hoje),
                   "Atenção", ui::MsgType::Warning);
    throw rtl::Abort();
}

void TF_ListaTitulos::erro(const std::string& texto, ui::MsgType tipo) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

// Settled titles keep the colour they had. Whole days are compared strictly, so a title due
// yesterday turns red, while one due today or without a due date is blue.
void TF_ListaTitulos::CorVencimento(ui::CellDraw& c) {
    if (!c.valueOf("DATA_BAIXA").isNull()) return;
    const data::Value venc = c.valueOf("DATA_VENCIMENTO");
    const bool vencido = !venc.isNull() && std::floor(data::valueAsDateTime(venc).value) < std::floor(rtl::date().value);
    c.fontColor = vencido ? ui::clRed : ui::clBlue;
}
