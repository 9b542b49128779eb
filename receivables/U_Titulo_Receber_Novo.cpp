/*
 * Runs the list of receivable titles: searching, marking rows, issuing boletos, printing,
 * exporting and reopening a settled title. The controls only hold the criteria; the query's event
 * before opening turns them into SQL, so a reopening from any place follows the same filter. The
 * detail window works on this same query, so its inserts and edits pass through the insert, edit
 * and post events here, where defaults are filled and the title is validated. Ticking a row is a
 * post on that query as well, and vSelecao is the shared flag that keeps it apart from a real
 * change of the title.
 */
#include "receivables/U_Titulo_Receber_Novo.h"

#include <cmath>
#include <filesystem>

#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "billing/Faturar.h"
#include "payables/ListaTitulos.h"
#include "payables/Regras.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/EmpenhoTitulo.h"
#include "receivables/RegrasTituloReceber.h"
#include "receivables/TituloReceberSql.h"
#include "receivables/U_Rel_DivergenciaHomologacao.h"
#include "receivables/U_Rel_TituloReceber.h"
#include "framework/bases/U_Preview.h"
#include "platform/files/Folders.h"
#include "platform/report/Output.h"
#include "receivables/U_Titulo_Receber_Inconsistencias.h"
#include "receivables/U_EdocImpressaoBoleto.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

// Set by the constructor, so the latest window created is the one found here. The inconsistencies
// window reads the key of the current title through it.
TF_Titulo_Receber_Novo* F_Titulo_Receber_Novo = nullptr;

namespace {

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

// These three helpers turn null into zero or empty text. A MAX over no rows gives null, for
// instance, and inteiro makes it 0, so the caller compares it like a stored 0.
long long inteiro(const Value& v) { return v.isNull() ? 0 : data::valueAsInteger(v); }
double num(const Value& v) { return v.isNull() ? 0 : data::valueAsFloat(v); }
std::string texto(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

// Amounts shown with two decimals after each opening. A name the result does not have is skipped,
// so the list may hold more fields than the query returns.
constexpr const char* kValores[] = {"VALOR", "VALOR_CONVERTIDO", "VALOR_CANCELADO", "VALOR_RECEBIDO",
                                    "VALOR_LUCRO_PERDA", "ABATIMENTO", "DESCONTO", "MULTA", "VALOR_ATUALIZADO",
                                    "VALOR_ABERTO", "VALOR_RECEBIDO_GRID", "VALOR_TOTAL_CONVERTIDO",
                                    "VALOR_ATUALIZADO_DOLAR", "VALOR_ABERTO_DOLAR"};
// Rates need four decimals: a daily interest of 0.0333 would show as 0.03 with the format of the
// amounts.
constexpr const char* kTaxas[] = {"MORA_DIARIA", "VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"};

} // namespace

TF_Titulo_Receber_Novo::TF_Titulo_Receber_Novo(ui::Component* owner) : TF_ListaTitulos(owner) {
    setName("F_Titulo_Receber_Novo");
    setCaption("Títulos a Receber");
    F_Titulo_Receber_Novo = this;

    B_Exportar = create<ui::Button>("B_Exportar", ToolBar1, "E&xportar");
    B_Boleto = create<ui::Button>("B_Boleto", ToolBar1, "&Boleto");
    B_Reabertura = create<ui::Button>("B_Reabertura", ToolBar1, "&Reabertura");

    CriaPainelEmpresa();
    chkOpcoesFiltragem = create<ui::CheckBox>("chkOpcoesFiltragem", Panel1, "Opções de filtragem");

    CriaPainelPesquisa(receber::kCamposPesquisa);
    ComboBox2->setItems({"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>", "Entre"});
    PanelPeriodo = create<ui::Panel>("PanelPeriodo", PanelPesquisa);
    PanelPeriodo->setVisible(false);
    DataInicial = create<ui::DateEdit>("DataInicial", PanelPeriodo);
    Label4 = create<ui::Label>("Label4", PanelPeriodo, "a");
    DataFinal = create<ui::DateEdit>("DataFinal", PanelPeriodo);
    CriaCaixasPesquisa("&Maiúsculas", "Minúsc&ulas", "I&dêntico");

    Q_Titulo_Receber = create<data::Query>("Q_Titulo_Receber", "Data_Base");
    Q_Titulo_Receber->sql = receber::SqlTituloReceber();
    Upd_Titulo_Receber = create<data::UpdateSql>("Upd_Titulo_Receber");
    Upd_Titulo_Receber->modifySql = receber::SqlAlteraTituloReceber();
    Upd_Titulo_Receber->insertSql = receber::SqlInsereTituloReceber();
    Upd_Titulo_Receber->deleteSql = receber::SqlExcluiTituloReceber();
    // With cached updates a post stays in memory until applyUpdates sends it through the three
    // statements above, and commitUpdates then clears the cache. Code that needs the row in the
    // database at once, such as AmarraNotaSaida, has to call both.
    Q_Titulo_Receber->setCachedUpdates(true);
    Q_Titulo_Receber->setUpdateObject(Upd_Titulo_Receber);
    DS_Titulo_Receber = create<data::DataSource>("DS_Titulo_Receber", Q_Titulo_Receber);
    MainTable = Q_Titulo_Receber;

    CriaEmpresas("4049", "NOME");

    pnlSelecao = create<ui::Panel>("pnlSelecao", this);
    pnlSelecao->setAlign(ui::Align::Bottom);
    btnSelecionarTodos = create<ui::Button>("btnSelecionarTodos", pnlSelecao, "Selecionar Todos");
    btnDesmarcarTodos = create<ui::Button>("btnDesmarcarTodos", pnlSelecao, "Desmarcar Todos");
    btnInverterSelecao = create<ui::Button>("btnInverterSelecao", pnlSelecao, "Inverter Seleção");

    CriaGrade(DS_Titulo_Receber, {
             {"check", "Gerar"},
             {"CHAVE", "Chave"},
             {"CODIGO_EMPRESA", "Empresa"},
             {"NUMERO_TITULO", "Número"},
             {"CODIGO_ESPECIE", "Espécie"},
             {"FAVORECIDO", "Favorecido"},
             {"NOME_FANTASIA_CLIENTE", "Nome Fantasia"},
             {"DATA_EMISSAO", "Emissão"},
             {"DATA_VENCIMENTO", "Vencimento"},
             {"CIFRA", "Moeda"},
             {"VALOR", "Valor"},
             {"VALOR_ABERTO", "Valor Aberto"},
             {"VALOR_ATUALIZADO", "Valor Atualizado"},
             {"VALOR_RECEBIDO_GRID", "Valor Recebido"},
             {"DATA_BAIXA", "Liquidação"},
             {"NUMERO_TITULO_BANCO", "Nº Título Banco"},
             {"GERADO", "Boleto Gerado"},
             {"DESCRICAO_EMPENHO", "Empenho"},
             {"NOTA_SAIDA", "Nota Saída"},
             {"RAZAO_SOCIAL_REPRESENTANTE", "Agente"},
             {"DESCRICAO_SITUACAO_APROVACAO", "Situação Aprovação"}});
    ui::GridView* v = DBGrid1->view();
    v->onCustomDrawCell = [this](ui::CellDraw& c) { DBGrid1DrawColumnCell(c); };
    v->onSortingChanged = [this] { DBGrid1SortingChanged(); };
    v->onCellClick = [this](int linha, ui::GridColumn* c) { DBGrid1CellClick(linha, c); };
    // Only the grid's caption is shortened. Word_SearchExit compares the text of the search combo
    // with "Boleto Gerado", so the name of the search field has to stay as it is.
    v->columnByFieldName("GERADO")->setCaption("Gerado");
    v->columnByFieldName("check")->kind = ui::ColumnKind::CheckBox;   // ticked by the cell click below

    CriaMenuPesquisa();
    Exportar1 = PopupMenu1->addItem("Exportar1", "Exportar");
    Exportar1->onClick = [this] { B_Exportar->click(); };

    // The rules hang on the query's events and not on the buttons, so an opening, insert or post
    // started by the detail window goes through them too.
    Q_Titulo_Receber->beforeOpen = [this](data::Dataset&) { Q_Titulo_ReceberBeforeOpen(); };
    Q_Titulo_Receber->afterOpen = [this](data::Dataset&) { Q_Titulo_ReceberAfterOpen(); };
    Q_Titulo_Receber->afterInsert = [this](data::Dataset&) { Q_Titulo_ReceberAfterInsert(); };
    Q_Titulo_Receber->afterEdit = [this](data::Dataset&) { Q_Titulo_ReceberAfterEdit(); };
    Q_Titulo_Receber->beforePost = [this](data::Dataset&) { Q_Titulo_ReceberBeforePost(); };
    Q_Titulo_Receber->afterPost = [this](data::Dataset&) { Q_Titulo_ReceberAfterPost(); };
    B_Pesquisa->onClick = [this] { B_PesquisaClick(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Exportar->onClick = [this] { B_ExportarClick(); };
    B_Boleto->onClick = [this] { B_BoletoClick(); };
    B_Print->onClick = [this] { B_ImprimeClick(); };
    B_Reabertura->onClick = [this] { B_ReaberturaClick(); };
    B_Reabertura->setVisible(false);
    B_Reabertura->setEnabled(false);
    btnSelecionarTodos->onClick = [this] { btnSelecionarTodosClick(); };
    btnDesmarcarTodos->onClick = [this] { btnDesmarcarTodosClick(); };
    btnInverterSelecao->onClick = [this] { btnInverterSelecaoClick(); };
    Combo_Empresa->onSelect = [this] { Combo_EmpresaSelect(); };
    // The pointer is captured by value because the loop variable no longer exists when a click
    // comes. It tells EstadoClick which box has just changed.
    for (ui::CheckBox* c : {CheckBox1, CheckBox2, CheckBox3}) c->onClick = [this, c] { EstadoClick(c); };
    Word_Search->onExit = [this] { Word_SearchExit(); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    created();
}

TF_Titulo_Receber_Novo::~TF_Titulo_Receber_Novo() {
    // A later window may have taken the pointer over; clearing it then would cut that window off
    // from the inconsistencies window.
    if (F_Titulo_Receber_Novo == this) F_Titulo_Receber_Novo = nullptr;
}

void TF_Titulo_Receber_Novo::FormCreate() {
    TF_EntryGridBase::FormCreate();
    ConsultaParametrosCobranca = false;
    id_adiantamento_fornecedor = 0;
    // The detail window is created once and reused. It receives the list's own query as its main
    // table, so it edits the current row of the list and not a copy.
    F_Titulo_Receber_Novo_Detalhe = new TF_Titulo_Receber_Novo_Detalhe(this, this);
    F_Titulo_Receber_Novo_Detalhe->MainTable = Q_Titulo_Receber;
    // Keeps the SQL text before a search has changed it. B_PesquisaClick returns to this copy, so
    // it must be taken ahead of the first opening.
    sql_anterior = Q_Titulo_Receber->text();
    PreencheEmpresas();
    // Company 0 stands for all companies: B_ImprimeClick prints it as "<Todas>" and the opening
    // leaves the company criterion off for it.
    Q_Empresa->locate("CODIGO_EMPRESA", Value(0));
    U_KALDO::LimpaClausulaIn(33);
}

void TF_Titulo_Receber_Novo::FormShow() {
    vSelecao = false;
    // The sort, the search field, its text and both dates are reset before the search below,
    // because the opening reads them from these controls. A sort left from an earlier showing
    // would otherwise still order the list.
    OrdenacaoCxGrid.clear();
    ComboBox1->setItemIndex(0);
    ComboBox1Change();
    const rtl::DateTime hoje = U_KALDO::ServerDateTime();
    DataInicial->setDate(hoje);
    DataFinal->setDate(hoje);
    chkOpcoesFiltragem->setChecked(false);
    B_PesquisaClick();
    TF_EntryGrid2::FormShow();
    ComboBox2->setItemIndex(0);
    consulta = false;
    if (ui::GridColumn* c = DBGrid1->view()->columnByFieldName("DESCRICAO_EMPENHO")) c->setCaption("Empenho");
    setWindowState(ui::WindowState::Maximized);
}

// Stores the invoice and the order that the next saved title is tied to. Call it before the
// insert: the events after insert and before post already ask whether an invoice is being served,
// and AmarraNotaSaida uses the stored pair after the post.
void TF_Titulo_Receber_Novo::ServeNotaSaida(const Value& notaSaida, const Value& pedido) {
    notaSaida_ = notaSaida;
    pedido_ = pedido;
}

// ---- search

void TF_Titulo_Receber_Novo::B_PesquisaClick() {
    ui::BusyCursor espera;
    // The text is normalized here too, since a search can start while the cursor is still in the
    // field and its exit event has not run.
    if (!rtl::trim(Word_Search->text()).empty()) Word_SearchExit();
    vSelecao = false;
    Q_Titulo_Receber->close();
    // The previous opening activated criteria blocks and replaced the order marker inside the SQL
    // text. Starting again from the saved text keeps those edits from piling up from one search to
    // the next.
    Q_Titulo_Receber->sql.setText(sql_anterior);
    AtribuiPesquisa();
    Q_Titulo_Receber->open();
}

// Q_Empresa is moved along with the combo because a new title takes its company from the current
// row of that query. The EMPRESA parameter is what the opening tests: 0 leaves the company
// criterion off, another code switches it on.
void TF_Titulo_Receber_Novo::Combo_EmpresaSelect() {
    Q_Empresa->locate("CODIGO_EMPRESA", Value(EmpresaEscolhida()));
    Q_Titulo_Receber->close();
    Q_Titulo_Receber->paramByName("EMPRESA").setValue(Value(EmpresaEscolhida()));
    Q_Titulo_Receber->open();
}

// The three states never end all unchecked.
void TF_Titulo_Receber_Novo::EstadoClick(ui::CheckBox* caixa) {
    // While one box is still checked there is nothing to do. When the last one is unchecked,
    // another is checked in its place: CheckBox1 hands over to CheckBox2, and either of the other
    // two hands over to CheckBox1.
    if (caixa->checked() || CheckBox1->checked() || CheckBox2->checked() || CheckBox3->checked()) return;
    (caixa == CheckBox1 ? CheckBox2 : CheckBox1)->setChecked(true);
}

void TF_Titulo_Receber_Novo::ComboBox1Change() {
    // The text typed for the previous field is dropped, as it may not fit the type of the new one:
    // a client's name left there would be converted to a number when a numeric field is searched.
    Word_Search->setText("");
    Word_Search->setVisible(true);
    PanelPeriodo->setVisible(false);
    const int i = ComboBox1->itemIndex();
    ComboBox2->setItems(receber::OperadoresCampo(i));
    ComboBox2->setItemIndex(0);
    // The test for a negative index comes first because -1, the value with nothing selected, would
    // turn into a huge position once converted to size_t. A period field hides the text box and
    // shows the two dates, both starting at the server's day.
    if (i >= 0 && receber::kCamposPesquisa[size_t(i)].tipo == receber::TipoCampo::Periodo) {
        const rtl::DateTime hoje = U_KALDO::ServerDateTime();
        DataInicial->setDate(hoje);
        DataFinal->setDate(hoje);
        Word_Search->setVisible(false);
        PanelPeriodo->setVisible(true);
    }
}

void TF_Titulo_Receber_Novo::Word_SearchExit() {
    if (ComboBox1->text() != "Boleto Gerado") return;
    const std::string n = receber::NormalizaGerado(Word_Search->text());
    // Written back only when it differs, so a text that is already normalized is not set again.
    if (n != Word_Search->text()) Word_Search->setText(n);
}

// The database does the sorting: the sorted columns become pairs of field and descending flag,
// such as VALOR with true and CHAVE with false, and the list is reopened with the order made from
// them. When no column is sorted any more, the last order stays in force.
void TF_Titulo_Receber_Novo::DBGrid1SortingChanged() {
    std::vector<std::pair<std::string, bool>> colunas;
    for (ui::GridColumn* c : DBGrid1->view()->sortedColumns())
        colunas.emplace_back(c->fieldName, c->sortOrder() == ui::SortOrder::Descending);
    if (!colunas.empty()) OrdenacaoCxGrid = receber::Ordenacao(colunas);
    Q_Titulo_Receber->close();
    Q_Titulo_Receber->open();
}

// Every opening, whoever opens it: the criteria of the user, the company, the states or the
// key, the searched field and the order.
void TF_Titulo_Receber_Novo::Q_Titulo_ReceberBeforeOpen() {
    data::Query& q = *Q_Titulo_Receber;
    const std::string usuario = IniciaAbertura(receber::CriteriosPesquisa());
    Value ve = valor({"/*PRG #4049*/ SELECT MAX(VISUALIZAR_TITULO_RECEBER) FROM KALDO_RH.FUNCIONARIO",
                      " WHERE USERNAME = :USUARIO"},
                     {{"USUARIO", Value(usuario)}});
    // MAX returns one row even for a user without an employee record, with a null that inteiro
    // reads as 0. Such a user and one whose flag is 0 both get the user criterion; a nonzero flag
    // leaves it off.
    if (inteiro(ve) == 0) U_KALDO::AtivaBlocoSQL(q, {"CRITERIO-U"}, true);
    if (inteiro(q.paramByName("EMPRESA").value()) != 0) U_KALDO::AtivaBlocoSQL(q, {"CRITERIO-E"}, true);
    // A nonzero CHAVE takes the place of the three state boxes, which are not applied in that
    // opening. The search field and its text are still considered further down.
    if (num(q.paramByName("CHAVE").value()) != 0) {
        U_KALDO::AtivaBlocoSQL(q, {"CRITERIO-01"}, true);
        // Position 3 is "=" in the operator list set by the constructor. A field with a shorter
        // list keeps its choice, since the position would not exist there.
        if (ComboBox2->items().size() > 3) ComboBox2->setItemIndex(3);
        q.sql = receber::AplicaOperador(q.sql.lines(), "CRITERIO-01", "=");
    } else {
        pagar::AtivaSituacao(q);
    }
    const int campo = ComboBox1->itemIndex();
    const bool periodo = campo >= 0 && receber::kCamposPesquisa[size_t(campo)].tipo == receber::TipoCampo::Periodo;
    if (!Word_Search->text().empty() && campo >= 0 && !periodo) {
        const receber::CampoPesquisa& c = receber::kCamposPesquisa[size_t(campo)];
        const std::string tag = pagar::BlocoCampo(campo);
        const std::string operador = ComboBox2->text();
        U_KALDO::AtivaBlocoSQL(q, {tag}, true);
        q.sql = receber::AplicaOperador(q.sql.lines(), tag, operador);
        // GERADO is passed as identical whatever the case boxes say, because Word_SearchExit has
        // already brought its text to the form the search expects.
        const pagar::Caixa caixa = std::string(c.parametro) == "GERADO" ? pagar::Caixa::Identica : CaixaEscolhida();
        const std::string v = pagar::ValorPesquisa(Word_Search->text(), caixa, operador);
        data::QueryParam& p = q.paramByName(c.parametro);
        // The parameter gets the type of the searched field. For NumeroOuZero an unreadable text
        // does not stop the search: "abc" becomes 0 and the query looks for 0.
        switch (c.tipo) {
        case receber::TipoCampo::Numero: p.setFloat(rtl::strToFloat(v)); break;
        case receber::TipoCampo::NumeroOuZero: p.setFloat(rtl::strToFloatDef(v, 0)); break;
        case receber::TipoCampo::Data: p.setDate(rtl::strToDate(v)); break;
        default: p.setString(v); break;
        }
    }
    if (periodo) {
        U_KALDO::AtivaBlocoSQL(q, {"CRITERIO-21"}, true);
        // Only the day goes to the query. The dates are filled from the server's date and time; if
        // 14:30 were kept in the first date, a title stored at midnight of that same day could
        // fall before the start of the period.
        q.paramByName("DATA_INICIAL").setDate(DataInicial->dateOr().dateOnly());
        q.paramByName("DATA_FINAL").setDate(DataFinal->dateOr().dateOnly());
    }
    // A reopening that does not restore the saved text, such as the one after a grid sort, still
    // carries the ORDER BY of the previous opening. The marker has to be back in the text before
    // the new order can replace it.
    q.sql = receber::GaranteMarcadorOrdenacao(q.sql.lines());
    // without a sort of the grid the titles come in the order of their keys, on either engine
    // (a key is never null: NULLS FIRST lets the embedded engine walk the keys in their order
    // instead of sorting the rows)
    U_KALDO::SubstituiTextoSQL(q, "/*ORDENACAO*/",
                               " ORDER BY " + (OrdenacaoCxGrid.empty() ? std::string("CHAVE NULLS FIRST") : OrdenacaoCxGrid));
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterOpen() {
    for (const char* c : kValores)
        if (data::Field* f = Q_Titulo_Receber->findField(c)) f->setDisplayFormat(",0.00");
    for (const char* c : kTaxas)
        if (data::Field* f = Q_Titulo_Receber->findField(c)) f->setDisplayFormat(",0.0000");
}

// ---- the record

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterInsert() {
    data::Query& q = *Q_Titulo_Receber;
    auto campo = [&](const char* n) -> data::Field& { return q.fieldByName(n); };
    // The key is drawn from the sequence at the insert and not at the post, so the detail window
    // can refer to the title before it is stored. An insert that is given up leaves a gap in the
    // numbers.
    campo("CHAVE").setValue(Value(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_TITULO_RECEBER")));
    campo("SEQUENCIAL_TITULO_RECEBER").setValue(campo("CHAVE").value());
    // the company of the company list's current row (the one chosen, or the first row of a caller
    // that reopened the list), else the current company
    const Value escolhida = Q_Empresa->active() && !Q_Empresa->eof() ? Q_Empresa->fieldValue("CODIGO_EMPRESA") : Value();
    // Both a null code and 0, which stands for all companies, fall back to the current company,
    // because a title must belong to one.
    campo("CODIGO_EMPRESA").setValue(num(escolhida) != 0 ? escolhida : U_KALDO::CurrentCompany());
    campo("CODIGO_EMPRESA_LOCAL").setValue(campo("CODIGO_EMPRESA").value());
    // Has to follow the two assignments above, as the detail window reacts as if the clerk had
    // just left the local company field. It is skipped when the title is made for an invoice.
    if (!ServeNotaSaida() && F_Titulo_Receber_Novo_Detalhe) F_Titulo_Receber_Novo_Detalhe->EmpresaLocalExit();
    // A new title starts as origin "D", manual and pending approval. A caller may change the
    // origin before posting; MANUAL is then worked out again from it in the event before the post.
    campo("ORIGEM").setString("D");
    campo("MANUAL").setValue(Value(1));
    campo("SITUACAO_APROVACAO").setString("P");
    campo("DESCRICAO_SITUACAO_APROVACAO").setString("Pendente");
    campo("CODIGO_INDICE").setValue(valor({"/*PRG #4049*/ SELECT CODIGO_INDICE FROM KALDO_FIS.EMPRESA",
                                           " WHERE CODIGO_EMPRESA = :E"},
                                          {{"E", campo("CODIGO_EMPRESA").value()}}));
    campo("DATA_EMISSAO").setDateTime(rtl::date());
    // The species with the highest code is the default. With an empty table both fields stay
    // blank, and the species' sequential number is looked up only when the title is posted.
    auto especie = abre({"/*PRG #4049*/ SELECT CODIGO_ESPECIE, DESCRICAO FROM KALDO_FIN.ESPECIE_TITULO",
                         " WHERE CODIGO_ESPECIE = (SELECT MAX(CODIGO_ESPECIE) FROM KALDO_FIN.ESPECIE_TITULO)"});
    if (!especie->isEmpty()) {
        campo("CODIGO_ESPECIE").setValue(especie->field(0).value());
        campo("DESCRICAO_ESPECIE_TITULO").setValue(especie->field(1).value());
    }
    campo("VALOR_FECHAMENTO_CAMBIO").setFloat(0);
    auto cifra = abre({"/*PRG #4049*/ SELECT I.CIFRA FROM KALDO.CONFIG_KALDO C",
                       "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = C.MOEDA_NACIONAL"});
    if (!cifra->isEmpty()) campo("CIFRA_MOEDA_NACIONAL").setValue(cifra->field(0).value());
    // the bank's number of a new title is "." where the column holds text; the stand-in keeps
    // it as a number, so a new title has none until its boleto numbers it
    if (campo("NUMERO_TITULO_BANCO").dataType() == data::FieldType::String) campo("NUMERO_TITULO_BANCO").setString(".");
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterEdit() {
    if (F_Titulo_Receber_Novo_Detalhe) F_Titulo_Receber_Novo_Detalhe->AjustaItensOrigemEdicao();
}

// The issue date is checked only while a title of origin "D" is being inserted and
// DiasEmissaoTituloAvulso is above zero. In an edit, or for another origin, ValidaDataEmissao
// returns without doing anything.
bool TF_Titulo_Receber_Novo::habilitarDataEmissao(data::Dataset& dataSet) {
    return dataSet.state() == data::DatasetState::Insert && dataSet.fieldByName("ORIGEM").asString() == "D" &&
           DiasEmissaoTituloAvulso() > 0;
}

void TF_Titulo_Receber_Novo::ValidaDataEmissao() {
    if (!habilitarDataEmissao(*Q_Titulo_Receber)) return;
    ConfereDataEmissao(Q_Titulo_Receber->fieldByName("DATA_EMISSAO"));
    if (F_Titulo_Receber_Novo_Detalhe) F_Titulo_Receber_Novo_Detalhe->TravaDataEmissao();
}

// The accounting item of the title: a revenue or non-operating group, and under the unified
// chart of accounts a usable account of the company with its cost object.
void TF_Titulo_Receber_Novo::ValidaContaContabil() {
    data::Query& q = *Q_Titulo_Receber;
    TF_Titulo_Receber_Novo_Detalhe* d = F_Titulo_Receber_Novo_Detalhe;
    // True only when the detail window exists, which is why the code after the unified branch uses
    // d without testing it again.
    const bool unificado = d && d->plano_contas_unificado == 1;
    const Value empenho = q.fieldByName("CODIGO_EMPENHO").value();
    const std::string tipo = receber::TipoGrupoEmpenho(empenho);
    if (tipo != "R" && tipo != "I")
        erro(unificado ? "A Conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !"
                       : "O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !");
    // The obligatory cost object is asked for only on insertion, so this check does not stop a
    // later edit of an older title that was saved without one.
    const bool inserindo = q.state() == data::DatasetState::Insert;
    const bool objetoObrigatorio = d && inteiro(d->ParametroFinanceiro("OBRIGATORIO_OBJETO_CUSTO")) == 1;
    const bool objetoVazio = q.fieldByName("CODIGO_OBJETO_CUSTO").isNull();
    if (!unificado) {
        if (inserindo && objetoObrigatorio && objetoVazio) erro("Objeto de Custo Obrigatório", ui::MsgType::Information);
        return;
    }
    // Must come before Q_ContaContabil is read, since the checks below rely on the account found
    // for the title's CODIGO_EMPENHO.
    d->verifica_conta_contabil(texto(empenho));
    data::Query& conta = *d->Q_ContaContabil;
    if (!conta.isEmpty() && inteiro(conta.fieldByName("POSSUI_OBJETO_CUSTO").value()) >= 1) {
        if (inserindo && objetoObrigatorio && q.fieldByName("CODIGO_OBJETO_CUSTO").isNull())
            erro("Objeto de Custo Obrigatório", ui::MsgType::Information);
        // Counts the title's cost object only if it is active and linked to this account. An empty
        // object matches nothing, so the count is 0 and the title is refused here even if the
        // parameter does not make the object obligatory.
        Value permitido = valor({"/*PRG #4049*/ SELECT COUNT(*) FROM KALDO_GER.OBJETO_CUSTO O",
                                 "  JOIN KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO ON CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                                 " WHERE O.CODIGO_OBJETO_CUSTO = :O AND O.ATIVO = 1 AND CO.CODIGO_CONTA_CONTABIL = :C"},
                                {{"O", q.fieldByName("CODIGO_OBJETO_CUSTO").value()},
                                 {"C", conta.fieldByName("CODIGO_CONTA_CONTABIL").value()}});
        if (inteiro(permitido) == 0)
            erro("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
    }
    // An account without a cost centre keeps no cost object: the one chosen is cleared and the
    // title goes on, without a message.
    if (!conta.isEmpty() && inteiro(conta.fieldByName("POSSUI_CENTRO_CUSTO").value()) == 0 &&
        !q.fieldByName("CODIGO_OBJETO_CUSTO").isNull())
        q.fieldByName("CODIGO_OBJETO_CUSTO").clear();
    if (empenho.isNull()) return;
    if (!receber::ContaContabilValida(empenho, q.fieldByName("CODIGO_EMPRESA").value()))
        erro("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
             "configurá-la no cadastro de Plano de Contas! ");
}

// A title that reimburses a supplier advance may not take the reimbursements past it.
void TF_Titulo_Receber_Novo::ValidaAdiantamento() {
    data::Query& q = *Q_Titulo_Receber;
    const Value chave = q.fieldByName("CHAVE").value();
    Value proprio = valor({"/*PRG #4049*/ SELECT MAX(ID_ADIANTAMENTO_FORNECEDOR) FROM KALDO_FIN.ADIANTAMENTO_RESARCIMENTO",
                           " WHERE SEQUENCIAL_TITULO_RECEBER = :T"},
                          {{"T", chave}});
    // A link already stored for the title wins over the id set for it beforehand. An id of 0 means
    // the title reimburses no advance and ends the check; the id is set back to 0 after each saved
    // title, so that the next one does not inherit it.
    if (!proprio.isNull()) id_adiantamento_fornecedor = num(proprio);
    if (id_adiantamento_fornecedor == 0) return;
    // The sum leaves out the title being saved, because its stored value may be out of date and
    // the new one is passed on its own. If the other titles add up to 700 and this one goes from
    // 200 to 350, the rule receives 700 and 350, not 900 and 350.
    auto a = abre({"/*PRG #4049*/ SELECT A.VALOR_ADIANTAMENTO, TO_CHAR(A.DATA_CRIACAO, 'DD/MM/YYYY') DATA_CRIACAO,",
                   "       NVL((SELECT SUM(V.VALOR_PAGO) FROM KALDO_MAT.VENCIMENTOS_NOTA V",
                   "             WHERE V.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR), 0) VALOR_PAGO,",
                   "       NVL((SELECT SUM(ROUND(T.VALOR, 2)) FROM KALDO_FIN.ADIANTAMENTO_RESARCIMENTO R",
                   "              JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
                   "             WHERE R.ID_ADIANTAMENTO_FORNECEDOR = A.ID_ADIANTAMENTO_FORNECEDOR",
                   "               AND R.SEQUENCIAL_TITULO_RECEBER <> :T), 0) TOTAL_TITULO",
                   "  FROM KALDO_FIN.ADIANTAMENTO_FORNECEDOR A WHERE A.ID_ADIANTAMENTO_FORNECEDOR = :A"},
                  {{"T", chave}, {"A", Value(id_adiantamento_fornecedor)}});
    if (a->isEmpty()) return;
    receber::Adiantamento ad;
    ad.valorAdiantamento = num(a->fieldByName("VALOR_ADIANTAMENTO").value());
    ad.dataCriacao = texto(a->fieldByName("DATA_CRIACAO").value());
    ad.valorPago = num(a->fieldByName("VALOR_PAGO").value());
    ad.totalTitulo = num(a->fieldByName("TOTAL_TITULO").value());
    if (auto recusa = receber::RessarcimentoExcedido(num(q.fieldByName("VALOR").value()), ad))
        erro(*recusa, ui::MsgType::Information);
}

// An inactive client, issuer or agent is refused.
void TF_Titulo_Receber_Novo::ValidaEntidade(const char* campoCodigo, const char* campoNome, const char* tabela,
                                            const char* quem) {
    data::Query& q = *Q_Titulo_Receber;
    const Value codigo = q.fieldByName(campoCodigo).value();
    // A code of zero or null, or a blank name, means the title has no such party, and nothing is
    // checked.
    if (num(codigo) == 0 || rtl::trim(q.fieldByName(campoNome).asString()).empty()) return;
    // Client and issuer are both looked up by CODIGO_CLIENTE, since the issuer is a row of the
    // client table too; only the agent's table has a key of its own.
    const std::string chave = std::string(tabela) == "KALDO_FIN.REPRESENTANTE" ? "CODIGO_REPRESENTANTE" : "CODIGO_CLIENTE";
    Value entidade = U_KALDO::RetornaCampo(tabela, "ID_ENTIDADE", chave, "", codigo);
    // A record without an entity is refused with the same message as an inactive one.
    if (entidade.isNull() || U_KALDO::EntidadeAtiva(data::valueAsInteger(entidade)) != 1)
        erro(std::string("Atenção! Esse ") + quem +
             " encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberBeforePost() {
    data::Query& q = *Q_Titulo_Receber;
    auto campo = [&](const char* n) -> data::Field& { return q.fieldByName(n); };
    // A post that only ticks a row must not validate the title. The changed value is not enough as
    // a sign: a box ticked and unticked again is back at its old value, and then only vSelecao
    // tells this post from a real edit.
    if (campo("check").value() != campo("check").oldValue() || vSelecao) return;
    const bool inserindo = q.state() == data::DatasetState::Insert;
    TF_Titulo_Receber_Novo_Detalhe* d = F_Titulo_Receber_Novo_Detalhe;
    // On insertion MANUAL follows the origin: 1 for "D" and 0 for any other, whatever the insert
    // event had put there.
    if (inserindo) campo("MANUAL").setValue(Value(campo("ORIGEM").asString() == "D" ? 1 : 0));
    campo("SEQUENCIAL_ESPECIE_TITULO")
        .setValue(valor({"/*PRG #4049*/ SELECT MAX(SEQUENCIAL_ESPECIE_TITULO) FROM KALDO_FIN.ESPECIE_TITULO",
                         " WHERE CODIGO_ESPECIE = :C"},
                        {{"C", campo("CODIGO_ESPECIE").value()}}));
    // The company may have been changed since the window was opened, so its parameters are read
    // again before the validations below use them.
    if (d) d->ReabreParametrosEmpresa();
    // Origin "F" belongs to billing. A new title may carry it only while an invoice is being
    // served; editing an existing one of that origin is allowed.
    if (inserindo && !ServeNotaSaida() && campo("ORIGEM").asString() == "F")
        erro("Não é possível incluir títulos com a Origem Faturamento!", ui::MsgType::Information);
    // The description is rebuilt at every validated post: the client's name when there is a
    // client, otherwise the description of the title's CODIGO_EMPENHO. A text typed by hand does
    // not survive.
    if (campo("CODIGO_CLIENTE").isNull())
        campo("DESCRICAO_TITULO").setValue(U_KALDO::RetornaCampo("KALDO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", "",
                                                                 campo("CODIGO_EMPENHO").value()));
    else
        campo("DESCRICAO_TITULO").setValue(U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "",
                                                                 campo("CODIGO_CLIENTE").value()));
    ValidaContaContabil();
    // B_BoletoClick later reads this copy of the charge type and refuses a title whose type is not
    // "CO", so it has to follow the charge species at each post.
    campo("TIPO_COBRANCA").setValue(U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_COBRANCA", "TIPO", "ID_ESPECIE_COBRANCA", "",
                                                          campo("ID_ESPECIE_COBRANCA").value()));
    if (d) {
        d->ValidaContaCorrente();
        d->MostraCorrespondente(!campo("SEQ_CONTA_CORRESPONDENTE").isNull());
    }
    ValidaAdiantamento();
    ValidaEntidade("CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "KALDO_FIN.CLIENTE", "Cliente");
    ValidaEntidade("CODIGO_CLIENTE_EMITENTE", "EMITENTE", "KALDO_FIN.CLIENTE", "Emitente");
    ValidaEntidade("CODIGO_REPRESENTANTE", "RAZAO_SOCIAL_REPRESENTANTE", "KALDO_FIN.REPRESENTANTE", "Agente");
    ValidaDataEmissao();
    // Titles of other origins than "F" take their creator and creation date as approver and
    // approval date, but only where these are blank, so an approval already recorded is kept.
    if (campo("ORIGEM").asString() != "F") {
        if (rtl::trim(campo("USUARIO_APROVA").asString()).empty() && !campo("USUARIO_CRIACAO").asString().empty())
            campo("USUARIO_APROVA").setValue(campo("USUARIO_CRIACAO").value());
        if (campo("DATA_APROVA").isNull() && !campo("DATA_CRIACAO").isNull())
            campo("DATA_APROVA").setValue(campo("DATA_CRIACAO").value());
    }
}

// The title saved for an invoice of the billing side is tied to it and to its order.
void TF_Titulo_Receber_Novo::AmarraNotaSaida() {
    // The title goes to the database first, because the relationship row written next refers to
    // its key.
    Q_Titulo_Receber->applyUpdates();
    Q_Titulo_Receber->commitUpdates();
    // Updates first and inserts only when no row was touched, so saving the same title again for
    // the same invoice changes its order and adds no second row. This matters because
    // ProrrogaVencimento may post the title once more and bring control back here.
    U_KALDO::detail::executa(
        {"/*PRG #4049*/ BEGIN",
         "  UPDATE KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER SET SEQUENCIAL_PEDIDO = :PEDIDO",
         "   WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA AND SEQUENCIAL_TITULO_RECEBER = :TITULO;",
         "  IF SQL%ROWCOUNT = 0 THEN",
         "    INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (ID_RELACIONAMENTO_TITULO_RECEB,",
         "           SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA)",
         "    VALUES (KALDO_FIN.SQ_RELACIONAMENTO_TITULO_RECEB.NEXTVAL, :TITULO, :PEDIDO, :NOTA);",
         "  END IF;",
         "END;"},
        {{"PEDIDO", pedido_}, {"NOTA", notaSaida_}, {"TITULO", Q_Titulo_Receber->fieldByName("CHAVE").value()}});
}

// A due date that is no working day moves to the next one, and the title is written again.
void TF_Titulo_Receber_Novo::ProrrogaVencimento() {
    data::Query& q = *Q_Titulo_Receber;
    if (q.fieldByName("DATA_VENCIMENTO").isNull()) return;
    Value prorrogado = valor({"/*PRG #4049*/ SELECT KALDO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(:EMPRESA, :VENCIMENTO)",
                              "  FROM DUAL"},
                             {{"EMPRESA", q.fieldByName("CODIGO_EMPRESA_LOCAL").value()},
                              {"VENCIMENTO", q.fieldByName("DATA_VENCIMENTO").value()}});
    // The whole days are compared, so a difference in the time alone, such as 45000.0 against
    // 45000.5, does not move the date. This test also ends the repetition: the post below fires
    // the event after post, which calls this method again, and by then the date is already a
    // working day.
    if (prorrogado.isNull() ||
        std::floor(data::valueAsDateTime(prorrogado).value) == std::floor(q.fieldByName("DATA_VENCIMENTO").asDateTime().value))
        return;
    // The title is normally back in browse state after its post; calling edit is needed only then,
    // and a record already being changed is left in its state.
    if (q.state() == data::DatasetState::Browse) q.edit();
    q.fieldByName("DATA_VENCIMENTO").setValue(prorrogado);
    q.post();
    q.applyUpdates();
    q.commitUpdates();
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterPost() {
    // Clears vSelecao on each way out, the early return and an exception included. The flag
    // therefore covers a single post, and code that ticks several rows has to set it again for
    // each one.
    struct Limpa {
        bool& v;
        ~Limpa() { v = false; }
    } limpa{vSelecao};
    if (vSelecao) return;
    id_adiantamento_fornecedor = 0;
    data::Query& q = *Q_Titulo_Receber;
    // Comes before the due date is moved, so the title is already stored and tied when
    // ProrrogaVencimento posts it again.
    if (ServeNotaSaida()) AmarraNotaSaida();
    TF_Titulo_Receber_Novo_Detalhe* d = F_Titulo_Receber_Novo_Detalhe;
    if (d) {
        if (inteiro(U_KALDO::ConfigValue("utiliza_replicacao_dados")) == 1 && !q.fieldByName("CODIGO_EMPRESA").isNull())
            d->TravaEmpresa();
        d->LembraContaCorrente();
    }
    ProrrogaVencimento();
}

// ---- toolbar

void TF_Titulo_Receber_Novo::B_NovoClick() {
    // The detail window is reused, so the button is set on each call: open for a new title here,
    // closed for an existing one in B_AlteraClick.
    F_Titulo_Receber_Novo_Detalhe->b_parcela->setEnabled(true);
    F_Titulo_Receber_Novo_Detalhe->NovoRegistro(*Q_Titulo_Receber);
}

void TF_Titulo_Receber_Novo::B_AlteraClick() {
    if (!Q_Titulo_Receber->active() || Q_Titulo_Receber->isEmpty()) return;
    F_Titulo_Receber_Novo_Detalhe->b_parcela->setEnabled(false);
    F_Titulo_Receber_Novo_Detalhe->AlteraRegistro(*Q_Titulo_Receber);
}

void TF_Titulo_Receber_Novo::B_ExcluiClick() {
    if (!Q_Titulo_Receber->active() || Q_Titulo_Receber->isEmpty()) return;
    F_Titulo_Receber_Novo_Detalhe->ExcluiRegistro(*Q_Titulo_Receber);
}

void TF_Titulo_Receber_Novo::DBGrid1DrawColumnCell(ui::CellDraw& c) {
    c.fontColor = ui::clBlack;
    c.brush = c.dataRow % 2 == 1 ? ui::rgb(241, 240, 237) : ui::clWhite;
    // A selected cell returns early so that its navy and white are not replaced by the colours
    // CorVencimento gives for the due date.
    if (c.selected) {
        c.brush = ui::clNavy;
        c.fontColor = ui::clWhite;
        return;
    }
    CorVencimento(c);
}

// ---- operations on the rows

// A click on the check cell of a row checks or unchecks it; a click on the "Gerado" cell of
// a title whose boletos failed shows why.
void TF_Titulo_Receber_Novo::DBGrid1CellClick(int, ui::GridColumn* coluna) {
    if (!coluna || !Q_Titulo_Receber->active() || Q_Titulo_Receber->isEmpty()) return;
    if (coluna->fieldName == "GERADO") {
        if (Q_Titulo_Receber->fieldByName("GERADO").asString() == "Não" &&
            Q_Titulo_Receber->fieldByName("QTDE_INCONSISTENCIAS").asInteger() > 0)
            MostraInconsistencias();
        return;
    }
    if (coluna->fieldName != "check") return;
    // Set before the post, so the validations are skipped and the title's own rules are not run
    // for a tick. The event after the post clears it.
    vSelecao = true;
    data::Query& q = *Q_Titulo_Receber;
    q.edit();
    q.fieldByName("check").setValue(Value(q.fieldByName("check").asInteger() == 1 ? 0 : 1));
    q.post();
}

// Ticks every row with modo 1, unticks with 0 and inverts with -1, where a row at 1 goes to 0 and
// the others go to 1. Afterwards the cursor stands on the first row, not on the one it was on
// before.
void TF_Titulo_Receber_Novo::MarcaLinhas(int modo) {
    data::Query& q = *Q_Titulo_Receber;
    if (!q.active()) return;
    ui::BusyCursor espera;
    for (q.first(); !q.eof(); q.next()) {
        // Has to be inside the loop, because each post clears the flag. On a row already at the
        // wanted value the check field does not change, and without the flag that post would run
        // the full validation of the title.
        vSelecao = true;
        const int atual = int(q.fieldByName("check").asInteger());
        q.edit();
        q.fieldByName("check").setValue(Value(modo < 0 ? (atual == 1 ? 0 : 1) : modo));
        q.post();
    }
    q.first();
}

void TF_Titulo_Receber_Novo::btnSelecionarTodosClick() { MarcaLinhas(1); }
void TF_Titulo_Receber_Novo::btnDesmarcarTodosClick() { MarcaLinhas(0); }
void TF_Titulo_Receber_Novo::btnInverterSelecaoClick() { MarcaLinhas(-1); }

// Adds one row per reason, so a title may have several; the sequence numbers give the order in
// which the inconsistencies window lists them. Nothing is committed here: B_BoletoClick does it
// before it waits for the clerk and at its end.
void TF_Titulo_Receber_Novo::InsereInconsistencia(const Value& sequencial_titulo_receber, const std::string& msg) {
    U_KALDO::detail::executa({"/*PRG #4049*/ INSERT INTO KALDO_FIN.TITULO_RECEB_INCONSISTENCIA",
                              "       (ID_TITULO_RECEB_INCONSISTENCIA, SEQUENCIAL_TITULO_RECEBER, MENSAGEM)",
                              "VALUES (KALDO_FIN.SQ_TITULO_RECEB_INCONSISTENCIA.NEXTVAL, :TITULO, :MSG)"},
                             {{"TITULO", sequencial_titulo_receber}, {"MSG", Value(msg)}});
}

// The boletos of the checked titles: new ones through the title window, existing ones
// viewed or printed again with the choices made for the first; a title that cannot have its
// boleto gets the reason as an inconsistency and the batch goes on.
void TF_Titulo_Receber_Novo::B_BoletoClick() {
    data::Query& q = *Q_Titulo_Receber;
    if (!q.active()) return;
    int marcados = 0;
    BoletosNovos = 0;
    // every row of the grid, in the order it shows them
    const std::vector<int> linhas = DBGrid1->view()->displayRows();
    for (int r : linhas) {
        // The grid's rows count from 0 and the record numbers from 1.
        q.setRecNo(r + 1);
        if (q.fieldByName("check").asInteger() != 1) continue;
        ++marcados;
        // Separates the titles without a boleto, handled together by GeraBoletosLote, from those
        // that have one, handled in the second loop. The count is known before the confirmation,
        // and nothing has been changed if the clerk answers no.
        if (q.fieldByName("QTDE_BOLETOS").asString() == "0") ++BoletosNovos;
    }
    if (marcados == 0) {
        ui::messageDlg("Nenhum título foi selecionado.", ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    const std::string s = marcados > 1 ? "s" : "";
    if (ui::messageDlg("Confirma a geração do" + s + " boleto" + s + " do" + s + " Título" + s + " selecionado" + s + "?",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    TF_Titulo_Receber_Novo_Detalhe& janela = *F_Titulo_Receber_Novo_Detalhe;
    // Its destructor ends the batch on every way out from here, an exception included: it turns
    // the batch flag off, commits, reopens the list and releases the grid. Errors of the commit or
    // the reopening are swallowed, as an exception leaving a destructor would end the program, and
    // endUpdate stands after the try so that the grid is released even then.
    struct Fim {
        TF_Titulo_Receber_Novo& l;
        TF_Titulo_Receber_Novo_Detalhe& j;
        ~Fim() {
            j.ImpressaoBoletoPelaTelaTituloReceber = false;
            try {
                data::Database::byName("Data_Base").commitActive();   // the reasons recorded included
                l.Q_Titulo_Receber->close();
                l.Q_Titulo_Receber->open();
            } catch (const std::exception&) {
            }
            l.DBGrid1->view()->endUpdate();
        }
    } fim{*this, janela};
    DBGrid1->view()->beginUpdate();
    janela.lote.vMostrouTelaImpressaoBoleto = false;
    janela.lote.vErroHomologacao = false;
    if (BoletosNovos > 0) {
        janela.ImpressaoBoletoPelaTelaTituloReceber = true;
        janela.FormShow();
        // Both values are set once more after FormShow, so the batch starts with them whatever the
        // showing of the window has left.
        janela.lote.vErroHomologacao = false;
        janela.ImpressaoBoletoPelaTelaTituloReceber = true;
        janela.GeraBoletosLote();
        janela.ImpressaoBoletoPelaTelaTituloReceber = false;
    }
    for (int r : linhas) {
        q.setRecNo(r + 1);
        janela.ImpressaoBoletoPelaTelaTituloReceber = true;
        if (q.fieldByName("check").asInteger() != 1 || q.fieldByName("QTDE_BOLETOS").asString() == "0") continue;
        const Value titulo = q.fieldByName("CHAVE").value();
        try {
            // Reasons from an earlier attempt are removed first, so that what remains for the
            // title comes from this run. They go even when the title is refused again, because the
            // new reason is written afterwards.
            U_KALDO::detail::executa(
                {"DELETE FROM KALDO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE SEQUENCIAL_TITULO_RECEBER = :T"}, {{"T", titulo}});
            if (rtl::trim(q.fieldByName("TIPO_COBRANCA").asString()) != "CO") {
                InsereInconsistencia(titulo, "Somente é permitido gerar boletos para títulos de Espécie Cobrança do Tipo "
                                             "Cobrança!");
                continue;
            }
            if (!q.fieldByName("DATA_BAIXA").isNull()) {
                InsereInconsistencia(titulo, "Não é permitido gerar boleto de títulos liquidados!");
                continue;
            }
            // The first title that gets this far opens the dialog, and the choices made in it stay
            // in janela.lote. With titles 10, 11 and 12 the dialog appears for 10, while 11 and 12
            // go straight to the boleto, shown or printed according to ImprimeVisualiza.
            if (!janela.lote.vMostrouTelaImpressaoBoleto) {
                ui::Released<TF_Titulo_Receber_Novo_Detalhe_Boleto> d(new TF_Titulo_Receber_Novo_Detalhe_Boleto(this, &janela.lote));
                d->ImpressaoBoletoPelaTelaTituloReceber = true;
                d->setSequencialTitulo(data::valueAsFloat(titulo));
                d->HabilitaDesabilitaComponentes(BoletosNovos > 0);
                // the reasons written so far are stored before the dialog waits for the clerk
                data::Database::byName("Data_Base").commitActive();
                d->showModal();
                // Set only after the dialog has closed normally. If it fails, the reason is
                // recorded for that title and the next one opens the dialog again.
                janela.lote.vMostrouTelaImpressaoBoleto = true;
            } else {
                // nor does its preview
                data::Database::byName("Data_Base").commitActive();
                ui::Released<TF_eDocImpressaoBoleto> motor(new TF_eDocImpressaoBoleto(this));
                motor->ImpressaoBoletoPelaTelaTituloReceber = true;
                motor->Empresa = q.fieldByName("CODIGO_EMPRESA").asFloat();
                motor->ImprimeBoletoGerado(data::valueAsFloat(titulo), janela.lote.ImprimeVisualiza == "V");
            }
        } catch (const std::exception& e) {
            InsereInconsistencia(titulo, e.what());
        }
    }
    // the reasons recorded are stored before the clerk is told them
    data::Database::byName("Data_Base").commitActive();
    if (janela.lote.vErroHomologacao) {
        ui::Released<TF_Rel_DivergenciaHomologacao> r(new TF_Rel_DivergenciaHomologacao(this));
        r->Pr_ImprimeDivergenciaHomologacao();
    }
}

// "Listagem de Títulos a Receber" of the listed titles, in the report viewer.
void TF_Titulo_Receber_Novo::B_ImprimeClick() {
    ui::Released<TF_Rel_Titulo_Receber> rel(new TF_Rel_Titulo_Receber(this, *Q_Titulo_Receber));
    rel->Abertos = CheckBox1->checked();
    rel->Liquidados = CheckBox2->checked();
    rel->Vencidos = CheckBox3->checked();
    rel->Usuario = rtl::trim(U_KALDO::UsuarioAtual());
    rel->Empresa = EmpresaEscolhida() == 0 ? std::string("<Todas>") : Combo_Empresa->text();
    // The report reads the same query the grid shows, so the grid is frozen while the cursor runs
    // through the rows. The guard below releases it even if the preview fails.
    DBGrid1->view()->beginUpdate();
    struct Libera {
        ui::Grid* g;
        ~Libera() { g->view()->endUpdate(); }
    } libera{DBGrid1};
    // With a sort chosen in the grid the list is read again, so that the rows are printed in that
    // order, which the opening puts into the SQL.
    if (!OrdenacaoCxGrid.empty() && Q_Titulo_Receber->active()) {
        Q_Titulo_Receber->close();
        Q_Titulo_Receber->open();
    }
    ui::Released<TF_Preview> preview(new TF_Preview(this));
    preview->Execute(rel->ppR_Titulo_Receber);
}

// GeraArquivo chooses the result: 1 stores the report as a PDF with the title, any other value
// shows it in the viewer. When the title has no data, only 0 tells the clerk; the other values
// return in silence.
void TF_Titulo_Receber_Novo::GeraRelatorio(double Chave, rtl::DateTime Data, int GeraArquivo) {
    ui::Released<TF_Rel_Titulo_Receber_Manual> rel(new TF_Rel_Titulo_Receber_Manual(this));
    data::Query& q = *rel->Q_RelatorioTituloReceber;
    if (!rel->Abre(Chave, Data)) {
        if (GeraArquivo == 0)
            ui::messageDlg("Não Existe dados para ser impresso.", ui::MsgType::Information, ui::Buttons_OK);
        return;
    }
    if (GeraArquivo != 1) {
        ui::Released<TF_Preview> preview(new TF_Preview(this));
        preview->Execute(rel->ppR_TituloReceberManual);
        q.close();
        return;
    }
    const std::string nome = q.fieldByName("ARQUIVO").asString() + ".PDF";
    // written apart from the working folder, and removed whatever the database answers
    const std::filesystem::path caminho = files::tempFolder() / nome;
    // Removes the file on every exit. The form of remove that takes an error code is used because
    // a destructor must not throw, so a file that cannot be deleted is simply left behind.
    struct Apaga {
        std::filesystem::path p;
        ~Apaga() {
            std::error_code ec;
            std::filesystem::remove(p, ec);
        }
    } apaga{caminho};
    // The PDF has to be completely written before the next statement reads it back as the value to
    // be stored.
    report::exportPdf(rel->ppR_TituloReceberManual.run(), caminho.string());
    // Replaces the report of a title that already has an attachment row and creates the row
    // otherwise, so a title is given no second one. The block commits by itself, which also makes
    // permanent any change still pending in the same transaction.
    U_KALDO::detail::executa({"BEGIN",
                              "  UPDATE KALDO_FIN.TITULO_RECEBER_ANEXO SET NOME_RELATORIO = :NOME, RELATORIO_APROVACAO = :ARQUIVO",
                              "   WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE;",
                              "  IF SQL%ROWCOUNT = 0 THEN",
                              "    INSERT INTO KALDO_FIN.TITULO_RECEBER_ANEXO (ID_TITULO_RECEBER_ANEXO, SEQUENCIAL_TITULO_RECEBER,",
                              "           NOME_RELATORIO, RELATORIO_APROVACAO)",
                              "    VALUES (KALDO_FIN.SQ_TITULO_RECEBER_ANEXO.NEXTVAL, :CHAVE, :NOME, :ARQUIVO);",
                              "  END IF;",
                              "  COMMIT;",
                              "END;"},
                             {{"NOME", Value(nome)}, {"ARQUIVO", Value(files::readFile(caminho))}, {"CHAVE", Value(Chave)}});
}

void TF_Titulo_Receber_Novo::MostraInconsistencias() {
    ui::Released<TF_Titulo_Receber_Inconsistencias> v(new TF_Titulo_Receber_Inconsistencias(this));
    v->showModal();
}

// The listed titles as comma-separated text.
void TF_Titulo_Receber_Novo::B_ExportarClick() {
    ui::SaveDialog d(nullptr);
    if (!d.execute()) return;
    if (rtl::trim(d.fileName).empty()) {
        ui::messageDlg("ATENÇÃO: Escolha um arquivo de saída válido !", ui::MsgType::Error, ui::Buttons_OK);
        return;
    }
    data::Query& q = *Q_Titulo_Receber;
    if (!q.active() || q.isEmpty()) {
        ui::messageDlg("Não há dados para serem gerados !", ui::MsgType::Information, ui::Buttons_OK);
        return;
    }
    auto texto = [&](const char* c) { return q.fieldByName(c).displayText(); };
    // Amounts are written with a decimal point, because the comma separates the columns: 1234.5
    // formatted as "1234,50" goes out as "1234.50". A null amount becomes 0.00.
    auto valor = [&](const char* c) {
        const data::Field& f = q.fieldByName(c);
        return U_KALDO::SubstituiTexto(rtl::formatFloat("0.00", f.isNull() ? 0 : f.asFloat()), ",", ".");
    };
    std::string saida = "Empresa ,Chave ,Espécie ,Titulo ,Descrição ,Cliente ,Empenho ,Emissão ,Vencimento ,"
                        "Vencimento Original ,Valor ,Data Baixa ,Valor Baixa ,Tipo Baixa, Espécie Cobrança \r\n";
    for (q.first(); !q.eof(); q.next()) {
        for (const char* c : {"CODIGO_EMPRESA", "CHAVE", "CODIGO_ESPECIE", "NUMERO_TITULO", "DESCRICAO_TITULO",
                              "CODIGO_CLIENTE", "CODIGO_EMPENHO", "DATA_EMISSAO", "DATA_VENCIMENTO",
                              "DATA_VENCIMENTO_ORIGINAL"})
            saida += texto(c) + ",";
        saida += valor("VALOR") + "," + texto("DATA_BAIXA") + "," + valor("VALOR_RECEBIDO") + "," +
                 texto("CODIGO_TIPO_BAIXA") + ", " + texto("DESCRICAO_ESPECIE_COBRANCA") + "\r\n";
    }
    q.last();
    // The extension is added to the chosen name, so "titulos" becomes titulos.csv. The text is
    // built in memory and converted to Windows-1252 as a whole, so the file is written in one go.
    files::writeTextFile(d.fileName + ".csv", rtl::toWindows1252(saida));
    ui::messageDlg("Arquivo gerado !", ui::MsgType::Information, ui::Buttons_OK);
}

// A settled title reopened as a new one that takes its values.
void TF_Titulo_Receber_Novo::B_ReaberturaClick() {
    if (!Q_Titulo_Receber->active() || Q_Titulo_Receber->isEmpty()) return;
    const Value usuario(static_cast<long long>(U_KALDO::CodigoUsuario()));
    // The species, the row of values and the old key are all read before the insert, because from
    // then on the query's current record is the new, empty title.
    const std::string especie = Q_Titulo_Receber->fieldByName("CODIGO_ESPECIE").asString();
    auto t = abre({"/*PRG #4049*/ SELECT NUMERO_TITULO, CODIGO_CLIENTE, CODIGO_EMPENHO, DATA_VENCIMENTO,",
                   "       DATA_VENCIMENTO_ORIGINAL, VALOR, MULTA, MORA_DIARIA, DESCONTO, DATA_DESCONTO, ABATIMENTO, DESPESAS,",
                   "       NUMERO_TITULO_BANCO, CODIGO_EMPRESA_ORIGEM, CODIGO_REPRESENTANTE, COMISSAO, TERMO_RESPONSABILIDADE,",
                   "       SEQUENCIAL_ESPECIE_TITULO",
                   "  FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE"},
                  {{"CHAVE", Q_Titulo_Receber->fieldByName("CHAVE").value()}});
    if (t->isEmpty()) return;
    const Value anterior = Q_Titulo_Receber->fieldByName("CHAVE").value();
    data::Query& q = *Q_Titulo_Receber;
    // Fires the insert event, which gives the new title its own key and the defaults. The copy has
    // to come after it, or those defaults would overwrite the values taken from the old title.
    q.insert();
    for (const char* c : {"CODIGO_CLIENTE", "CODIGO_EMPENHO", "DATA_VENCIMENTO", "DATA_VENCIMENTO_ORIGINAL", "VALOR",
                          "MULTA", "MORA_DIARIA", "DESCONTO", "ABATIMENTO", "DESPESAS", "NUMERO_TITULO_BANCO",
                          "CODIGO_EMPRESA_ORIGEM", "CODIGO_REPRESENTANTE", "COMISSAO", "TERMO_RESPONSABILIDADE",
                          "SEQUENCIAL_ESPECIE_TITULO"})
        q.fieldByName(c).setValue(t->fieldByName(c).value());
    // The new number is the old one with a suffix, so 4521 becomes 4521-1 and reopening that one
    // gives 4521-1-1.
    q.fieldByName("NUMERO_TITULO").setString(t->fieldByName("NUMERO_TITULO").asString() + "-1");
    if (!t->fieldByName("DATA_DESCONTO").isNull()) q.fieldByName("DATA_DESCONTO").setValue(t->fieldByName("DATA_DESCONTO").value());
    q.fieldByName("CODIGO_ESPECIE").setString(especie);
    q.fieldByName("SEQUENCIAL_TITULO_ANTERIOR").setValue(anterior);
    q.fieldByName("DATA_REABERTURA").setDateTime(rtl::date());
    q.fieldByName("DATA_EMISSAO").setDateTime(rtl::date());
    q.fieldByName("ORIGEM").setString("D");
    q.fieldByName("USUARIO_REABERTURA").setValue(usuario);
    // Replaces the company set by the insert event: a reopened title belongs to the current
    // company, not to the one chosen in the list.
    q.fieldByName("CODIGO_EMPRESA").setValue(U_KALDO::CurrentCompany());
    // Nothing has been posted yet. The record goes to the detail window still in insertion, and
    // the validations before the post run when it is saved there.
    F_Titulo_Receber_Novo_Detalhe->AlteraRegistro(q);
}
